// The Stock Adjustments screen: adding and removing items, the category stock take and the menus' own
// commands.
#include <QtCore/QCoreApplication>
#include <QtSql/QSqlQuery>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <set>

#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/catalogue/Unit1.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockcounts/StockTakeU.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using namespace stockcounts;

namespace {

// Used for the product look-ups, which run inside the transaction started here. Deletes and
// updates go through RunWriteUnit.
QSqlDatabase Store() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// What a failed unit tells the user: a lost server as such, else the unit's own reason.
QString UnitFailure(const std::exception& e) {
  // Looks at the connection as it is now, so it should be called straight from the catch, before
  // anything else uses the connection.
  return dmDBConnection->QueltoDBConnection.LinkLost() ? QString::fromLatin1(kLostLinkMessage) : Reason(e);
}

}  // namespace

// Collects the rows in a set, which removes duplicates and sorts them: rows 7, 2 and 5 come back
// as 2, 5, 7. A grid without a model has no selection model and gives an empty list.
QList<int> TfrmStockTake::SelectedRows() const {
  std::set<int> rows;
  if (DBGrid1->selectionModel())
    for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows()) rows.insert(i.row());
  return QList<int>(rows.begin(), rows.end());
}

void TfrmStockTake::AddItemsClick() {
  if (fSaveFlag) SaveSheet();
  // -1 means no sheet is chosen. One is started first, and if it is still -1 afterwards none was
  // made and there is nothing to add to.
  if (dblkcbbStockNameBox == -1) {
    StartNewSheet({}, false);
    if (dblkcbbStockNameBox == -1) return;
  }
  if (!MainForm) return;
  bool editable = false;
  try {
    RunWriteUnit([&](const QSqlDatabase&) {
      // Here the check gets the places and kind shown on the screen and runs in a write unit;
      // removing and zeroing pass empty values and false. If the unit throws, the finder is never
      // opened.
      editable = MainForm->CanEdit_StockTake(dblkcbbStockNameBox, DATE_STOCKTAKE, FromLocation(), ToLocation(),
                                             OutLocation(), true, SheetKindFromScreen(), QString());
    });
  } catch (const std::exception& e) {
    platform::ShowMessage(UnitFailure(e));
    return;
  }
  if (!editable) return;
  {
    // The finder is gone before the lines are read again, and they are read however it was closed.
    TPriceListForm finder(this);
    finder.fLocation = FromLocation();
    finder.AddProductFlag = false;
    finder.StockTakeFlag = true;
    finder.StockTakeNoQty = CountOnly;
    finder.ShowModal();
  }
  try {
    LoadSheetLines();
  } catch (const std::exception& e) {
    platform::ShowMessage(Reason(e));
  }
  PageControl1->setCurrentIndex(0);
  // Edits still pending are saved even with AutoSave1 off.
  if (AutoSave1->isChecked() || fSaveFlag) SaveSheet();
}

// Turns product IDs into rows with name and note and hands them to Add_SheetProducts, whose result
// it returns. Any failed look-up returns false before a single product has been added.
bool TfrmStockTake::Add_DbGridToStockTake(bool pPrompt, const QList<int>& pProductIDs, int pSTID,
                                          const QDateTime& /*pStockTakeDate*/, const QString& pLocation,
                                          bool pGetQty, const QString& pNotes, bool /*pStockTakeNoQty*/) {
  if (pProductIDs.isEmpty()) {
    platform::ShowMessage("Select one or more products by holding the \"Ctrl\" button \r\n and using the mouse.");
    return false;
  }
  if (!MainForm) return false;
  QList<stock::RSheetProduct> rows;
  try {
    const QSqlDatabase db = Store();
    for (int pid : pProductIDs) {
      stock::RSheetProduct row;
      row.ProductID = pid;
      QSqlQuery q = ExecSql(db, "select PRODUCTNAME from PRODUCT where PRODUCTID = ?", {pid});
      // An ID with no product record keeps an empty name but still goes into the list.
      if (q.next()) row.ProductName = q.value(0).toString();
      row.Notes = pNotes;
      rows << row;
    }
  } catch (const std::exception& e) {
    platform::ShowMessage(Reason(e));
    return false;
  }
  return MainForm->Add_SheetProducts(pPrompt, rows, pSTID, pLocation, pGetQty);
}

void TfrmStockTake::RemoveItemClick() {
  if (FDQuery1->Count() == 0) {
    platform::ShowMessage("There is no data to process");
    return;
  }
  if (dblkcbbStockNameBox == -1 || !MainForm) return;
  try {
    // Asked before the selection is looked at, so a sheet that may not be edited never gets as far
    // as the confirmation.
    if (!MainForm->CanEdit_StockTake(dblkcbbStockNameBox, DATE_STOCKTAKE, {}, {}, {}, false, {}, {})) return;
  } catch (const std::exception& e) {
    platform::ShowMessage(UnitFailure(e));
    return;
  }
  const QList<int> selected = SelectedRows();
  if (selected.isEmpty()) {
    platform::MessageDlg("Select one or more products by holding the \"Ctrl\" button \r\n and using the mouse.",
                         platform::MsgType::Information, platform::mbOK);
    return;
  }
  if (platform::MessageDlg("Remove selected items from stock sheet list?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  // Edits to the other lines would be lost in the reload below, so they are saved first.
  if (fSaveFlag) SaveSheet();
  // The lines as the list showed them: by sheet, product and line, so that a product listed twice loses
  // only the rows chosen.
  QList<QPair<int, int>> lines;
  for (int row : selected)
    lines << qMakePair(FDQuery1->Value(row, "PRODUCTID").toInt(), FDQuery1->Value(row, "TRACKQTYID").toInt());
  const int sheet = dblkcbbStockNameBox;
  try {
    // One unit for all the deletes, so either every chosen line goes or none does, as the failure
    // message says.
    RunWriteUnit([&](const QSqlDatabase& db) {
      for (const auto& [pid, line] : lines)
        ExecSql(db, "delete from TRACKQTYUPDATE where STOCKTAKEID = ? and PRODUCTID = ? and TRACKQTYID = ?",
                {sheet, pid, line});
    });
  } catch (const std::exception& e) {
    platform::ShowMessage("No item was removed.\n" + UnitFailure(e));
    return;
  }
  try {
    // The deletes went straight to the table, so the list has to be read again to drop the rows.
    LoadSheetLines();
  } catch (const std::exception& e) {
    platform::ShowMessage(Reason(e));
  }
}

// Sets the counted quantity of every loaded line to zero, not only of the selected ones.
void TfrmStockTake::ZeroQtyClick() {
  if (CountOnly) {
    platform::ShowMessage("Function not allowed in count only mode");
    return;
  }
  if (FDQuery1->Count() == 0 || dblkcbbStockNameBox == -1 || !MainForm) return;
  try {
    if (!MainForm->CanEdit_StockTake(dblkcbbStockNameBox, DATE_STOCKTAKE, {}, {}, {}, false, {}, {})) return;
  } catch (const std::exception& e) {
    platform::ShowMessage(UnitFailure(e));
    return;
  }
  if (platform::MessageDlg("All displayed items counted will be set to zero. Continue?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  // Each row through the line list, so that its posting rules hold for every row.
  for (int row = 0; row < FDQuery1->Count(); ++row) {
    // Setting the value changes only the row in the list. Post completes the row, and SaveSheet
    // after the loop saves the sheet.
    FDQuery1->SetValue(row, "QUANTITYTOTAL", 0.0);
    FDQuery1->Post(row);
  }
  // Saves whether or not AutoSave1 is ticked.
  SaveSheet();
}

void TfrmStockTake::TransferListClick() {
  // Saved before the user leaves the sheet's tab. The transfer list itself is not read again here.
  if (fSaveFlag) SaveSheet();
  PageControl1->setCurrentIndex(1);
}

void TfrmStockTake::RemoveDuplicateList1Click() {
  // Unlinking branches changes client records: the client editor's right.
  if (!MainForm || !MainForm->CheckAccess(32, MainForm->The_UserID, true)) return;
  if (platform::MessageDlg("Remove the branch links that no transfer uses?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  try {
    // A link still named by a transfer not yet posted stays, as does any link a move document uses.
    RunWriteUnit([](const QSqlDatabase& db) {
      // Clears only the link; the client record stays. Any move document for the client keeps it,
      // whatever its status, while one that merely names the branch as destination keeps it only
      // when pending. lower() lets "Pending" and "pending" both count.
      ExecSql(db,
              "update CLIENTDETAILS c set c.WH_GUID = null where c.WH_GUID is not null and c.WH_GUID <> '' and "
              "not exists (select 1 from BOOKOUT b where b.CLIENT_GUID = c.GUID) and "
              "not exists (select 1 from BOOKOUT b where b.TO_WH = c.WH_GUID and lower(b.STATUS) = 'pending')");
    });
  } catch (const std::exception& e) {
    platform::ShowMessage("Nothing was changed.\n" + UnitFailure(e));
    return;
  }
  // Written after the unit has succeeded, so that a failed attempt leaves no entry saying links
  // were removed.
  MainForm->LogError("Unused branch links removed", -1, "RemoveDuplicateList1Click");
  try {
    ReloadBranchLinks();
  } catch (const std::exception& e) {
    platform::ShowMessage(Reason(e));
  }
  platform::ShowMessage("Done");
}

void TfrmStockTake::CatDBComboBoxChange() {
  const QString category = CatDBComboBox->currentText();
  // An empty text means no category is chosen, so no sheet is offered.
  if (category.isEmpty() || !MainForm) return;
  if (platform::MessageDlg("New " + cb_Stock_Take->currentText() + "?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  platform::WaitCursor cursor;
  // Disabled before processEvents below, which handles waiting clicks as well as painting; a click
  // on this button then starts nothing.
  AdvGlowButton10->setEnabled(false);
  lbStatus->setText("Adding please wait...");
  // Lets the status text appear before the work that follows keeps the screen from repainting.
  QCoreApplication::processEvents();
  // Puts the button and the category label back when the method ends, on the early returns as well
  // as at the end.
  struct Restore {
    TfrmStockTake& Form;
    ~Restore() {
      Form.AdvGlowButton10->setEnabled(true);
      Form.lbCategory->setText("Category Stock Take");
    }
  } restore{*this};
  if (fSaveFlag) SaveSheet();
  CreateNewStockTake(false, category, false);
  // No sheet was made, so there is nothing to fill.
  if (dblkcbbStockNameBox == -1) return;
  // Every product of the category (a direct match), as the product list holds them.
  QList<stock::RSheetProduct> rows;
  try {
    // A product with no ONHOLD value counts as not on hold and is included. The like '%' test
    // looks idle but drops products whose name is null, since null matches no pattern.
    QSqlQuery q = ExecSql(Store(),
                          "select PRODUCTID, PRODUCTNAME from PRODUCT where CATEGORIE = ? and PRODUCTNAME like '%' "
                          "and coalesce(ONHOLD, 'no') <> 'yes' order by PRODUCTNAME",
                          {category});
    while (q.next()) {
      stock::RSheetProduct row;
      row.ProductID = q.value(0).toInt();
      row.ProductName = q.value(1).toString();
      // Each line's note carries the sheet's type.
      row.Notes = STOCKTAKE_TYPE;
      rows << row;
    }
  } catch (const std::exception& e) {
    platform::ShowMessage(Reason(e));
    return;
  }
  // A category without products leaves the new sheet empty. Otherwise the products go in without a
  // prompt, and true asks for their quantities, the same argument Add_DbGridToStockTake fills from
  // pGetQty.
  if (!rows.isEmpty()) MainForm->Add_SheetProducts(false, rows, dblkcbbStockNameBox, FromLocation(), true);
  try {
    LoadSheetLines();
  } catch (const std::exception& e) {
    platform::ShowMessage(Reason(e));
  }
  if (AutoSave1->isChecked() || fSaveFlag) SaveSheet();
}
