#pragma once
// The link to the Zambia Revenue Authority's smart-invoice service: one JSON document per HTTP POST,
// one worker thread per request. The thread posts its request's document (one per element for
// "SaveItem"), logs each request and reply in the log folder, and leaves the outcome in its result fields
// for the creator's termination handler. It shows nothing, writes no database rows and never throws to
// its creator.

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QThread>
#include <functional>
#include <map>
#include <optional>

#include "pos/fiscal/IntegrationRecords.h"
#include "pos/fiscal/ZRARecords.h"

// An item as the authority registers it; every value a text as the caller formatted it.
struct R_ZRA_InventoryItem {
  QString itemCd, itemClsCd, itemTyCd, itemNm, itemStdNm, orgnNatCd, pkgUnitCd, qtyUnitCd, vatCatCd, iplCatCd,
      tlCatCd, exciseTxCatCd, btchNo, bcd, dftPrc, addInfo, sftyQty, isrcAplcbYn, useYn, regrNm, regrId, modrNm,
      modrId;
};
using TInventoryItemsZRA = QList<R_ZRA_InventoryItem>;

// An item class of the authority's class list.
struct R_ZRA_ClassCodes {
  QString itemClsCd, itemClsNm, itemClsLvl, taxTyCd, mjrTgYn, useYn;
};
using TClassCodes = QList<R_ZRA_ClassCodes>;

// The sale-level values of a reported sale or credit note; every element of the sale carries the same.
// Numbers are texts already in the document's format; invDate is the one date-time.
struct R_ZambiaZRA_Submit_Header {
  QString rfdRsnCd, orgInvcNo, cisInvcNo, custTpin, custNm, rcptTyCd, pmtTyCd;
  QDateTime invDate;
  QString TotalInc, exclTotal, VATTotal, VATPer, invcAdjustReason, taxAmtTot, taxblAmtA, taxblAmtB, taxblAmtC1,
      taxblAmtC2, taxblAmtC3, taxblAmtD, taxblAmtRvat, taxblAmtE, currencyTyCd, exchangeRt, destnCountryCd;
};

// One reported line of a sale, its numbers as texts in the document's format.
struct R_ZambiaZRA_POS_Items {
  QString itemCd, itemNm, bcd, pkgUnitCd, qtyUnitCd, qty, prc, splyAmt, dcRt, dcAmt, vatCatCd, vatTaxblAmt, vatAmt,
      totAmt;
};

// One element of a request's array; a request reads only the parts it sends.
struct R_ZambiaZRA_POS {
  R_ZRA_InventoryItem InventoryItem;  // "SaveItem", "saveStockMaster": every element
  R_ZambiaZRA_Submit_Header TranHeader;  // "SubmitSale": element 0's, the same in every element
  R_ZambiaZRA_POS_Items PosItems;        // "SubmitSale": one element per line
  R_ZAR_USER BranchUser;                 // "SaveBranchUser": element 0's
  R_Branch_Customer Branch_Customer;     // "saveBrancheCustomers", "selectCustomer": element 0's
  R_ZRA_Purchase_Save Purchase;          // "savePurchase": element 0's
  R_ZRA_StockPurchase StockPurchase;     // "saveStockItems": element 0's
  R_ZRA_ImportedItem ImportItems;        // "updateImportItems": element 0's
};
using TPosLinesZRA = QList<R_ZambiaZRA_POS>;

// The outcome of one exchange.
struct RZRAOutcome {
  bool Success = false;
  int StatusCode = 0;
  QString Message;
  QString Response;
};

// The documents the link sends.
enum class TZRADocument {
  Device,           // device identification
  Selection,        // what changed since lastReqDt
  Customer,         // one customer's TPIN
  Sale,
  Item,             // one element's item
  BranchUser,
  BranchCustomer,
  Purchase,
  StockItems,       // a stock movement
  StockMasterAfterItems,  // the remaining quantities of the stock movement's items
  StockMaster,      // the remaining quantity of every element's item
  ImportDecisions,
};

class T_ZambiaZRA_Thread : public QThread {
  Q_OBJECT
public:
  // The log folder is the program folder's "temp/" in normal use; empty: no logs.
  T_ZambiaZRA_Thread(const QString& pRequest, const R_ZambiaZRA_Auth& pAuth, const TPosLinesZRA& pPOSLines,
                     const QString& pLogFilesPath, const QString& pParam_1, const QString& pParam_2);
  ~T_ZambiaZRA_Thread() override;

  // Makes the thread, attaches its handler and starts it. The handler runs on the creator's thread with
  // the thread that ended; the thread frees itself after the handler has returned.
  static T_ZambiaZRA_Thread* Start(const QString& pRequest, const R_ZambiaZRA_Auth& pAuth,
                                   const TPosLinesZRA& pPOSLines, const QString& pLogFilesPath,
                                   const QString& pParam_1, const QString& pParam_2,
                                   std::function<void(T_ZambiaZRA_Thread&)> pOnTerminate);

  // "SubmitSale" with a document already built: it goes out exactly as given, so a report sent again
  // later carries the same bytes as its first attempt.
  static T_ZambiaZRA_Thread* StartSale(const R_ZambiaZRA_Auth& pAuth, const QString& pDocument,
                                       const QString& pLogFilesPath, const QString& pParam_1,
                                       std::function<void(T_ZambiaZRA_Thread&)> pOnTerminate);

  // A request whose documents were built before (a report sent again from the fiscal queue): each posts
  // exactly the text given for its kind; a kind without a text is built from the (empty) array as usual.
  static T_ZambiaZRA_Thread* StartBuilt(const QString& pRequest, const R_ZambiaZRA_Auth& pAuth,
                                        const std::map<TZRADocument, QString>& pDocuments,
                                        const QString& pLogFilesPath, const QString& pParam_1,
                                        std::function<void(T_ZambiaZRA_Thread&)> pOnTerminate);

  std::function<void(T_ZambiaZRA_Thread&)> OnTerminate;

  // The path of a request below HostAdd ("SubmitSale" gives "/trnsSales/saveSales"); the name is compared
  // exactly, case included. Empty for a name the link does not know.
  static QString PathOf(const QString& pRequest);

  QString gRequest;
  QString gResponse;
  QString gMessage;
  bool gSuccess = false;
  int gStatusCode = 0;
  TInventoryItemsZRA gInventoryItemsZRA;  // "ItemList"
  TClassCodes gClassCodes;                // "Classification"
  TZRA_Branches gZRA_Branches;            // "GetBranches"
  TBranch_Customer gBranch_Customer;      // "selectCustomer"
  TZRA_Purchase gZRA_Purchase;            // "selectTrnsPurchaseSales"
  TZRA_ImportedItem gImportedItem;        // "selectImportItems"
  // "saveStockItems": the movement itself was accepted; when gSuccess is false all the same, only its
  // stock master failed.
  bool gStockItemsSaved = false;
  // "SaveItem": each element's own outcome, in element order. gSuccess is true only when every element
  // succeeded; the other result fields are those of the first element that failed, else of the last.
  QList<RZRAOutcome> gItemResults;
  // The receipt of a sale.
  QString grcptNo, gintrlData, grcptSign, grcptdate, gsdcId, gmrcNo, gqrCodeUrl;
  // The creator's own context, handed back unchanged.
  QString gParam_1, gParam_2;

protected:
  void run() override;

private:
  void Execute();
  // One exchange; true when the reply carried result code "000".
  bool PostRequest(const QString& pPath, TZRADocument pKind, int pIndex);
  // The document's text; nullopt, with `pError` saying why, when it cannot be built.
  std::optional<QString> BuildRequestBody(TZRADocument pKind, int pIndex, QString& pError) const;
  void SaveLogFile(const QString& pTag, const QString& pText) const;

  // The reply readers: each fills its list from gResponse after result "000".
  // A sale's receipt; a reply without a receipt number or signature leaves the sale unreported.
  void ReadReceipt();
  void ReadClassCodes();
  void ReadItemList();
  void ReadBranches();
  void ReadCustomers();
  void ReadPurchases();
  void ReadImportItems();
  // The common part of every reader: "resultMsg" into gMessage and, after "000", each element of the
  // named array of "data" to `pTakeOne` in order, until it returns false. Anything missing ends the
  // reading quietly; what was read stays.
  void ReadList(const char* pArray, const std::function<bool(const QJsonObject&)>& pTakeOne);

  R_ZambiaZRA_Auth fAuth;
  TPosLinesZRA fPOSLines;
  QString fLogFilesPath;
  QString fRequest;
  QString fCaFile;
  std::map<TZRADocument, QString> fBuilt;  // documents built by the caller, by kind
};

namespace zra {

// The certificate authorities an https address is checked against: "cafile" of section "ZRA" in
// files/settings.ini (a relative path is below the program folder); empty: the system's.
QString CaFile();

// The text of a reply value: strings as they stand, numbers as their shortest text, null as empty.
QString ValueText(const QJsonValue& pValue);

// The document of a reported sale ("/trnsSales/saveSales"); nullopt, with `pError` saying why, when a
// raw value is no JSON number.
std::optional<QString> SaleDocument(const R_ZambiaZRA_Auth& pAuth, const TPosLinesZRA& pLines, QString& pError);

// The document of kind `pKind` for element `pIndex` of `pLines` (or over all elements), as the link posts
// it; nullopt, with `pError` saying why, when a raw value is no JSON literal or the array lacks the element.
std::optional<QString> Document(TZRADocument pKind, const R_ZambiaZRA_Auth& pAuth, const TPosLinesZRA& pLines,
                                int pIndex, QString& pError);

}  // namespace zra
