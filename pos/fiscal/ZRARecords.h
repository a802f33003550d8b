#pragma once
// What the ZRA link sends and reads besides sales and items: branch users and customers, purchases, stock
// movements and import declarations. Every value is a text as the caller formatted it, except the two
// Booleans; raw positions must already be JSON literals.

#include <QtCore/QList>
#include <QtCore/QString>

struct R_ZAR_USER {
  QString UserID, UserName, Adrs;
  bool Active = false;
  QString CreatedBy;
};

struct R_Branch_Customer {
  QString custNo, custTpin, custNm, adrs, email, faxNo, telNo;
  bool useYn = false;
  QString remark;
};
using TBranch_Customer = QList<R_Branch_Customer>;

// One line of a purchase; `qtyUnitCdv` is the quantity unit code.
struct R_ZRA_Purchase_Item {
  QString itemSeq, itemCd, itemClsCd, itemNm, bcd, pkgUnitCd, pkg, qtyUnitCdv, qty, prc, splyAmt, dcRt, dcAmt,
      taxTyCd, vatCatCd, iplCatCd, tlCatCd, exciseCatCd, exciseTxCatCd, vatTaxblAmt, exciseTaxblAmt, iplTaxblAmt,
      tlTaxblAmt, taxblAmt, taxAmt, vatAmt, iplAmt, tlAmt, exciseTxAmt, totAmt;
};
using TZRA_Purchase_Item = QList<R_ZRA_Purchase_Item>;

// A purchase the store reports.
struct R_ZRA_Purchase_Save {
  QString tpin, bhfId, invcNo, orgInvcNo, spplrTpin, spplrBhfId, spplrNm, spplrInvcNo, regTyCd, pchsTyCd, rcptTyCd,
      pmtTyCd, pchsSttsCd, cfmDt, pchsDt, cnclReqDt, cnclDt, totItemCnt, totTaxblAmt, totTaxAmt, totAmt, remark,
      regrNm, regrId, modrNm, modrId;
  TZRA_Purchase_Item itemList;
};

// A supplier's sale to the store as the authority lists it.
struct R_ZRA_Purchase {
  QString spplrTpin, spplrNm, spplrBhfId, spplrInvcNo, rcptTyCd, pmtTyCd, cfmDt, salesDt, stockRlsDt, totItemCnt,
      totTaxblAmt, totTaxAmt, totAmt, remark;
  TZRA_Purchase_Item itemList;
};
using TZRA_Purchase = QList<R_ZRA_Purchase>;

// One line of a stock movement; `InStock` is the item's stock level after the movement.
struct R_ZRA_StockPurchase_Item {
  QString itemSeq, itemCd, itemClsCd, itemNm, pkgUnitCd, qtyUnitCd, qty, prc, splyAmt, taxblAmt, vatCatCd, taxAmt,
      totAmt, totDcAmt, pkg, InStock;
};
using TZRA_StockPurchase_Item = QList<R_ZRA_StockPurchase_Item>;

// A stock movement: `sarNo` its number, `sarTyCd` its movement type, `ocrnDt` its date as "yyyymmdd".
struct R_ZRA_StockPurchase {
  QString tpin, bhfId, sarNo, orgSarNo, regTyCd, custTpin, custNm, custBhfId, sarTyCd, ocrnDt, totItemCnt,
      totTaxblAmt, totTaxAmt, totAmt, remark, regrId, regrNm, modrNm, modrId;
  TZRA_StockPurchase_Item itemList;
};

// The store's decision on one line of an import declaration.
struct R_ZRA_ImportedList {
  QString itemSeq, hsCd, itemClsCd, itemCd, imptItemSttsCd, remark, modrNm, modrId;
};

// One line of an import declaration, with the decisions sent back in `ItemList`.
struct R_ZRA_ImportedItem {
  QString taskCd, dclDe, itemSeq, dclNo, hsCd, itemNm, imptItemsttsCd, orgnNatCd, exptNatCd, pkg, pkgUnitCd, qty,
      qtyUnitCd, totWt, netWt, spplrNm, agntNm, invcFcurAmt, invcFcurCd, invcFcurExcrt;
  QList<R_ZRA_ImportedList> ItemList;
};
using TZRA_ImportedItem = QList<R_ZRA_ImportedItem>;

struct R_Branches {
  QString tin, bhfId, bhfNm, bhfSttsCd, prvncNm, dstrtNm, sctrNm, locDesc, mgrNm, mgrTelNo, mgrEmail, hqYn;
};
using TZRA_Branches = QList<R_Branches>;
