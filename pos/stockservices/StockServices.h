#pragma once
// The stock services that every screen moving stock or changing a price posts through: movement lines
// on stock sheets, the linked products that follow a quantity change, a product's quantity at a stock
// location, stock sheets found or made by name, a new cost rolled through recipes, packs and modifier
// options, and the audit rows written before a product, a supplier-invoice line or a framing job's row is
// changed.
//
// Each service writes on the current transaction of its connection and commits nothing: a screen puts
// its own stock change and these calls in one write unit (RunWriteUnit), so that the product, its lines
// and its linked products commit together or not at all. Database errors reach the caller.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

#include "platform/Currency.h"
#include "pos/core/RecipeDeduction.h"
#include "shared/StockSheets.h"

class TPreparedStatements;

namespace stock {

// One product put on a stock sheet from a grid row.
struct RSheetProduct {
  int ProductID = 0;
  QString ProductName;
  double Quantity = 0;  // the sheet quantity: the count before and the total
  QString Notes;
  bool HasCaseAndPack = false;  // the grid carries case and pack texts
  QString CaseNote, PackNote;
};

class TStockServices {
public:
  TStockServices(TFDConnection& connection, TFDTransaction& transaction);
  ~TStockServices();
  TStockServices(const TStockServices&) = delete;
  TStockServices& operator=(const TStockServices&) = delete;

  // The signed-in user, written on every line and audit row.
  int UserID = 0;
  // The store's VAT percentage, for the warning that a rolled cost lies above the retail price.
  double VatPercent = 15;
  // Statements of the caller's transaction that the cost updates of a long run go through, each prepared
  // once (the caller clears it before its transaction ends), or null.
  TPreparedStatements* Statements = nullptr;
  // A new key of a table; pSharedKey asks for the key a client terminal takes from the server. By
  // default the table's generator in this database.
  std::function<qint64(const QString& pTable, bool pSharedKey)> NextKey;

  // --- Movement lines and linked stock ---
  // Writes one TRACKQTYUPDATE line (the user is UserID); with UpdateInSheet the sheet's line of the
  // product is updated instead, when it has one.
  bool TrackQTYUpdate(RStockChange pLine);
  // Lines written between HoldLines and ReleaseLines wait and go out together, in order, through one
  // prepared statement: at FlushLines (still holding) or at ReleaseLines. Both throw as TrackQTYUpdate.
  void HoldLines();
  void FlushLines();
  void ReleaseLines();
  // Carries a signed quantity change of the product to the products linked to it by recipe and pack
  // links, with a line for each; records the recipe consumption of a sale (pOpentable_ID 1 or more).
  // The product itself is the caller's to change.
  void Make_Update_Product_Qty(int pOpentable_ID, int pProductIDBeingUpdated, double pQtySold,
                               const QString& pLocationQtyAdjust, int pSTID, int pTQTYID, const QString& pNotes);
  // The product's quantity at a location: "Main Store" (any case) is PRODUCT.QUANTITY, any other name the
  // product's LOCATION rows of that name; 0 when there is none.
  double GetStockLocQty(const QString& pLocation, int pPID);

  // --- Stock sheets ---
  // The sheet of that name, made when missing (FindOrMakeStockSheet: then every sheet not locked yet is
  // locked). With pReplaceSTID 1 or more, opens a pending "adjStockTake" copy of that sheet instead and
  // marks the old one "Replaced", its name prefixed "Adjusted ". Two tills asking at once for one new name
  // get one sheet. Every sheet of the program is found or made here.
  int Get_StockTake_ID(const RStockSheet& pSheet, int pReplaceSTID);
  // True for a "Pending" sheet that is no snapshot. Reads only.
  bool StockTakeEditable(int pSTID);
  // StockTakeEditable; an editable sheet is unlocked and, with pUpdateLoc and a from-location, given
  // the locations (upper case) and, when not blank, the type and description.
  bool CanEdit_StockTake(int pSTID, const QString& pFromLoc, const QString& pToLoc, const QString& pOutLoc,
                         bool pUpdateLoc, const QString& pSTOCKTAKE_TYPE, const QString& pDescription);
  // Puts the product on an editable sheet or changes its count there; false when the sheet may not be
  // edited. pAddQty adds to the count in one statement, so two scanners on one sheet keep both counts.
  bool Add_PID_To_StockTake(int pPID, const QString& pProductName, double pQuantity, int pSTID,
                            const QString& pLocation, bool pGetQty, bool pForceNew, bool pUserSet, bool pAddQty);
  // Puts one grid product on the sheet unless it has a line there already; with the notes
  // "Manufacture" also the bill-of-materials products of its formula. False when the product is not in
  // the store (nothing is written then).
  bool AddSheetProduct(int pSTID, const RSheetProduct& pProduct);

  // --- Costs ---
  // Rolls the product's new cost (already stored in its row) through its links: a pack's cost down to
  // the products it is made of, a component's cost up to its packs or to the recipes that use it, and
  // the modifier options of each product changed. Returns the warnings of products whose cost plus VAT
  // came above their retail price.
  QStringList Make_Update_Product_Cost(int pProductIDBeingUpdated, platform::Currency pNewCostPrice);
  // Every modifier option that uses the product costs its quantity times pCost.
  void Update_Mod_Cost(int pProdID, platform::Currency pCost);

  // --- Audit rows ---
  // A snapshot of product PID in TRACKPRODUCT before it is deleted, renamed (pNewName) or overwritten;
  // nothing when the product is not there.
  void Track_Product(int PID, int SID, const QString& pTranType, const QString& pNewName);
  // The same snapshot (the name kept) of each product of pPIDs that is there, once however often its id is
  // listed, a few hundred products per statement and the statement prepared once, so that auditing a whole
  // catalogue is no query per product. pProgress, when given, hears how many of the distinct ids are done
  // after each statement. Returns the rows written.
  int Track_Products(const QList<int>& pPIDs, int SID, const QString& pTranType,
                     const std::function<void(qsizetype pDone, qsizetype pTotal)>& pProgress = {});
  // A copy of supplier-invoice line GID in TRACKINVOICE before it is deleted or changed; nothing when
  // the line is not there.
  void TrackInvoice(int GID, bool Replace);
  // Copies of the framing job detail row pOrderNumID (TRACKFDETAIL), of mount pMountID (TRACKFMOUNT) and
  // of price-list line pPList (TRACKFPRICELIST, its total and product kept as text) before the row is
  // deleted or overwritten; nothing when the id names no row.
  void TrackFDetail(int pOrderNumID);
  void TrackFMount(int pMountID);
  void TrackFPriceL(int pPList);

private:
  QSqlDatabase Db();
  int ReplaceStockTake(int pSTID);
  int SheetLine(int pSTID, int pPID);
  void LockSheet(int pSTID);
  qint64 NewLineKey();
  // Inserts a sheet line; returns its key.
  qint64 InsertSheetLine(int pSTID, int pPID, const QString& pName, double pQty, double pQtyT, double pOld,
                         double pVar, const QString& pNotes);

  struct RCostRoll;
  void WalkComponents(RCostRoll& roll, int pProduct, double pFactor, int pLevel);
  void WalkParents(RCostRoll& roll, int pComponent, double pFactor, int pLevel);
  void Update_Component_Cost(RCostRoll& roll, int pComponent, int pLinkID, double pFactor);
  void Update_Parent_Cost(RCostRoll& roll, int pParent, int pLinkID, double pFactor);
  void Update_Link_Cost(int pProductID, int pFlag);
  platform::Currency Get_Linked_Unit_Cost(int pProductID);
  void RetailCheck(RCostRoll& roll, const QVariant& pName, platform::Currency pCost, const QVariant& pRetail);

  TFDConnection& fConnection;
  TFDTransaction& fTransaction;
  TStockChangeLog fLog;
};

// The variance of one count of product pProductID at its cost price, read on db (the screen's or a
// worker's). ans is its barcode, else its first code of any kind, else empty.
void CalculateQtyVar(const QSqlDatabase& db, int pProductID, double QtyToSetTo, double QtyItWas, double& PCostPrice,
                     double& CostN, double& CostP, double& QTYVar, QString& ans);

}  // namespace stock
