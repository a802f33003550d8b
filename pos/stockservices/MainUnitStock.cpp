// The main form's stock postings and stock sheets: what every screen that moves stock calls.
#include "pos/core/MainUnit.h"
#include "pos/stockcounts/QtyFormU.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/StockServices.h"
#include "platform/Dialogs.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"

// Passes the form's stock postings, location quantities and sheet edits to one shared
// TStockServices, and adds the questions and messages around them. The service is built on first
// use and again when the connection object is a different one; without a connection the call
// throws. User and VAT rate are set afresh on each call, so a change of user reaches the next
// posting. A grid selection is copied into plain rows first, and those are then written to the
// sheet in one unit.
stock::TStockServices& TMainForm::StockServices() {
  if (!dmDBConnection) throw platform::Exception("The store database is not connected.");
  TFDConnection& connection = dmDBConnection->QueltoDBConnection;
  if (!fStockServices || fStockServicesConnection != &connection) {
    fStockServices = std::make_shared<stock::TStockServices>(connection, dmDBConnection->MainTransaction);
    fStockServicesConnection = &connection;
    // A client terminal takes the keys of its sheet lines from the server.
    fStockServices->NextKey = [](const QString& pTable, bool pSharedKey) {
      // The table object only carries the name that GetNextGenValue needs.
      TFDTable table(pTable);
      return dmDBConnection->GetNextGenValue(&table, pSharedKey);
    };
  }
  fStockServices->UserID = The_UserID;
  fStockServices->VatPercent = Per_Vat;
  return *fStockServices;
}

// Packs the arguments into one RStockChange and hands it to the service, whose answer is returned;
// SetQTYInStock stops its posting when that is false. Many neighbouring parameters share a type,
// so a swapped pair still compiles: check calls against the order here.
bool TMainForm::TrackQTYUpdate(double QTY, double QTYT, double oldQ, double oldQT, double QTYVar, int TPID, int STID,
                               int pTQTYID, const QString& PNAME, const QString& PCat, const QString& BarCOde,
                               const QString& RetailString, platform::Currency CPriec, platform::Currency CostN,
                               platform::Currency CostP, platform::Currency ProdCostOld, platform::Currency ProdCostNew,
                               platform::Currency ProdRetailOld, platform::Currency ProdRetailNew, bool PriceUpdate,
                               bool /*ListOnlyOne*/, const QString& pVAT, int pOTID, double pQTY_SINGLE,
                               double pQTY_PACK, double pQTY_CASE, double pQTY_PALLET, const QString& pNotes,
                               bool pUpdate) {
  RStockChange line;
  line.QTY = QTY;
  line.QTYT = QTYT;
  line.QTYold = oldQ;
  line.QTYTold = oldQT;
  line.QtyVAR = QTYVar;
  line.ProductID = TPID;
  line.StockTakeID = STID;
  line.TrackQtyID = pTQTYID;
  // Texts are cut to the line's columns: a long category or code never stops a stock posting.
  line.ProductName = PNAME.left(150);
  line.Category = PCat.left(40);
  line.ItemCode = BarCOde.left(150);
  line.RetailType = RetailString.left(20);
  // Amounts are kept to four decimals, so 2.34567 is stored in the line as 2.3457.
  line.CostPrice = CPriec.Rounded(4);
  line.CostNeg = CostN.Rounded(4);
  line.CostPos = CostP.Rounded(4);
  line.ProdCostOld = ProdCostOld.Rounded(4);
  line.ProdCostNew = ProdCostNew.Rounded(4);
  line.ProdRetailOld = ProdRetailOld.Rounded(4);
  line.ProdRetailNew = ProdRetailNew.Rounded(4);
  line.PriceUpdate = PriceUpdate;
  line.VatInc = pVAT.left(3);
  line.OTID_LINK = pOTID;
  line.QTY_SINGLE = pQTY_SINGLE;
  line.QTY_PACK = pQTY_PACK;
  line.QTY_CASE = pQTY_CASE;
  line.QTY_PALLET = pQTY_PALLET;
  line.Note = pNotes.left(250);
  line.UpdateInSheet = pUpdate;
  return StockServices().TrackQTYUpdate(line);
}

// Opens no write unit here; a caller that changes other rows with it wraps them together, as
// SetQTYInStock does. That caller passes the difference, not the new count.
void TMainForm::Make_Update_Product_Qty(int pOpentable_ID, int pProductIDBeingUpdated, double pQtySold,
                                        const QString& pLocationQtyAdjust, int pSTID, int pTQTYID,
                                        const QString& pNotes) {
  StockServices().Make_Update_Product_Qty(pOpentable_ID, pProductIDBeingUpdated, pQtySold, pLocationQtyAdjust, pSTID,
                                          pTQTYID, pNotes);
}

double TMainForm::GetStockLocQty(const QString& pLocation, int pPID) {
  return StockServices().GetStockLocQty(pLocation, pPID);
}

void TMainForm::Get_Prod_Quantities(int PID) { ShowQtyForm(PID); }

void TMainForm::ShowQtyForm(int pPID) { stockcounts::ShowQtyForm(this, pPID); }

int TMainForm::Get_StockTake_ID(const QString& pType, const QString& pStatus, const QString& ans,
                                const QString& pFromLocation, const QString& pToLocation, const QString& pOutLocation,
                                const QString& pDescription, bool pIsTemplate, int pReplaceSTID) {
  // The braces fill the sheet by position, so their order must follow the members of the service's
  // sheet type.
  return StockServices().Get_StockTake_ID(
      {pType, pStatus, ans, pFromLocation, pToLocation, pOutLocation, pDescription, pIsTemplate}, pReplaceSTID);
}

// The date is not used. With pUpdateLoc false and blank texts, as Add_SheetProducts calls it, only
// the answer matters.
bool TMainForm::CanEdit_StockTake(int pSTID, const QDateTime& /*pStockTakeDate*/, const QString& pFromLoc,
                                  const QString& pToLoc, const QString& pOutLoc, bool pUpdateLoc,
                                  const QString& pSTOCKTAKE_TYPE, const QString& pDescription) {
  return StockServices().CanEdit_StockTake(pSTID, pFromLoc, pToLoc, pOutLoc, pUpdateLoc, pSTOCKTAKE_TYPE,
                                           pDescription);
}

bool TMainForm::Add_PID_To_StockTake(int pPID, const QString& pProductName, double pQuantity, int pSTID,
                                     const QDateTime& /*pStockTakeDate*/, const QString& pLocation, bool pGetQty,
                                     bool pForceNew, bool pUserSet, bool pAddQty) {
  return StockServices().Add_PID_To_StockTake(pPID, pProductName, pQuantity, pSTID, pLocation, pGetQty, pForceNew,
                                              pUserSet, pAddQty);
}

// Turns the grid's selected rows into sheet products and passes them to Add_SheetProducts. With no
// grid, no data set or no selection it asks for one and returns false.
bool TMainForm::Add_DbGridToStockTake(bool pPrompt, TDBGrid* pDBGrid, int pSTID, const QDateTime& /*pStockTakeDate*/,
                                      const QString& pLocation, bool pGetQty, const QString& pNotes,
                                      bool /*pStockTakeNoQty*/) {
  TClientDataSet* data = pDBGrid ? pDBGrid->DataSet() : nullptr;
  if (!data || pDBGrid->SelectedRows.isEmpty()) {
    platform::ShowMessage("Select one or more products by holding the \"Ctrl\" button \r\n and using the mouse.");
    return false;
  }
  // The selected rows in the order they were selected, read once.
  QList<stock::RSheetProduct> rows;
  {
    // Puts the cursor back on its row and then turns the controls on again, in that order, so the
    // grid does not show the rows visited meanwhile. As a destructor it also runs when a field
    // read throws.
    struct Frozen {
      TClientDataSet* Data;
      int Current;
      ~Frozen() {
        Data->GotoBookmark(Current);
        Data->EnableControls();
      }
    } frozen{data, data->Bookmark()};
    data->DisableControls();
    // Case and pack notes are taken only when the data set has both fields; one alone is ignored.
    const bool casePack = data->FieldIndex("TheCase") >= 0 && data->FieldIndex("ThePack") >= 0;
    const bool named = data->FieldIndex("ProductName") >= 0;
    const bool counted = data->FieldIndex("Quantity") >= 0;
    for (int bookmark : pDBGrid->SelectedRows) {
      // A selected row that can no longer be reached is left out, and the rest still go on.
      if (!data->GotoBookmark(bookmark)) continue;
      stock::RSheetProduct row;
      row.ProductID = data->FieldValue("ProductID").toInt();
      if (named) row.ProductName = data->FieldText("ProductName");
      if (counted) row.Quantity = data->FieldValue("Quantity").toDouble();
      row.Notes = pNotes;
      row.HasCaseAndPack = casePack;
      if (casePack) {
        row.CaseNote = data->FieldText("TheCase");
        row.PackNote = data->FieldText("ThePack");
      }
      rows << row;
    }
  }

  return Add_SheetProducts(pPrompt, rows, pSTID, pLocation, pGetQty);
}

// Writes the rows to the sheet in one unit. False means the write failed; true also covers a sheet
// that cannot be edited, an answer other than yes and products that were not found, so it does not
// prove that rows were added.
bool TMainForm::Add_SheetProducts(bool pPrompt, const QList<stock::RSheetProduct>& rows, int pSTID,
                                  const QString& pLocation, bool pGetQty) {
  stock::TStockServices& services = StockServices();
  // The question comes before anything is written.
  if (!services.StockTakeEditable(pSTID)) return true;
  if (pPrompt && platform::MessageDlg("Add selected item(s) to your stock sheet?", platform::MsgType::Confirmation,
                                      platform::mbYesNo) != platform::mrYes)
    return true;

  // A blank location is the product's own stock, as for a single product.
  const QString location = pLocation.trimmed().isEmpty() ? QStringLiteral("Main Store") : pLocation.toUpper();
  QList<int> missing;
  try {
    RunWriteUnit([&](const QSqlDatabase&) {
      // The unit can be run again; without this a product missing in both runs would be reported
      // twice.
      missing.clear();
      stock::TStockServices& s = StockServices();
      // Asked again inside the unit, since the sheet may have changed while the question was open.
      if (!s.CanEdit_StockTake(pSTID, {}, {}, {}, false, {}, {})) return;
      // Each row is a copy, so the quantity read for the location below leaves the caller's list
      // as it was.
      for (stock::RSheetProduct row : rows) {
        if (pGetQty) row.Quantity = s.GetStockLocQty(location, row.ProductID);
        if (!s.AddSheetProduct(pSTID, row)) missing << row.ProductID;
      }
    });
  } catch (const platform::Exception& e) {
    LogError(("Add to stock sheet: " + e.Message()).left(150), -1, "Add_DbGridToStockTake");
    const bool lost = dmDBConnection->QueltoDBConnection.LinkLost();
    platform::MessageDlg((lost ? QString::fromLatin1(kLostLinkMessage) : e.Message()) +
                             "\nNothing was added to the stock sheet. Please try again.",
                         platform::MsgType::Error, platform::mbOK);
    return false;
  }
  // Shown after the unit has ended, so no dialog holds the write open. Two missing products give
  // two messages.
  for (int i = 0; i < missing.size(); ++i) platform::ShowMessage("Product not found!");
  return true;
}
