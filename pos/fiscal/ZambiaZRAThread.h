#pragma once
// The Zambian revenue authority's smart-invoice requests (ZRA): the records a request carries and the
// one way to start one. The request itself is not in this version: until it comes, a started request
// ends at once with gSuccess false and a message that says so, through the same termination handler.

#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

#include "pos/fiscal/IntegrationRecords.h"

// An inventory item as the authority registers it; every field is text.
struct R_ZRA_InventoryItem {
  QString itemCd, itemClsCd, itemTyCd, itemNm, itemStdNm, orgnNatCd, pkgUnitCd, qtyUnitCd, vatCatCd, iplCatCd,
      tlCatCd, exciseTxCatCd, btchNo, bcd, addInfo, dftPrc, sftyQty, isrcAplcbYn, useYn, regrNm, regrId, modrNm,
      modrId;
};

// One line of a request; a product registration fills only its inventory item.
struct R_ZambiaZRA_POS {
  R_ZRA_InventoryItem InventoryItem;
};
using TPosLinesZRA = QList<R_ZambiaZRA_POS>;

// What a request left behind, for its termination handler.
struct RZraThreadOutcome {
  bool gSuccess = false;
  QString gMessage;
};

class T_ZambiaZRA_Thread {
public:
  using TDone = std::function<void(const RZraThreadOutcome&)>;
  using TStart = std::function<void(const QString& pKind, const R_ZambiaZRA_Auth& pAuth, const TPosLinesZRA& pLines,
                                    const QString& pLogFolder, const QString& pData1, const QString& pData2,
                                    TDone pDone)>;
  // Starts request pKind with copies of the records; pDone runs on the user interface thread when it
  // has ended, and must not rely on the screen that started it still being open.
  static void Create(const QString& pKind, const R_ZambiaZRA_Auth& pAuth, const TPosLinesZRA& pLines,
                     const QString& pLogFolder, const QString& pData1, const QString& pData2, TDone pDone);
  // The request worker; empty in this version. Tests put a recording one here.
  static TStart Start;
};
