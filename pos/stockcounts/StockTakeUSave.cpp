// The Stock Adjustments screen: saving the line list, the resets and bulk counts, and the header commands
// (rename, note, hide, unlock, cancel all pending, clear, the ZRA report).
#include <QtCore/QCoreApplication>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockcounts/SheetCopy.h"
#include "pos/stockcounts/StockTakeU.h"
#include "pos/stockservices/StockSheetSave.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using namespace stockcounts;

namespace {

// When the connection says its link is lost, the fixed lost-link text replaces the exception's own
// reason. Callers put their own first sentence before it, such as "Nothing was changed."
QString Failure(const std::exception& e) {
  return dmDBConnection->QueltoDBConnection.LinkLost() ? QString::fromLatin1(kLostLinkMessage) : Reason(e);
}

bool Yes(const QString& pText) {
  return platform::MessageDlg(pText, platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes;
}

}  // namespace

// Returns true when the command must stop, and has then already told the user, so callers just
// return.
bool TfrmStockTake::RefuseInCountOnly() {
  if (!CountOnly) return false;
  platform::ShowMessage("Function not allowed in count only mode");
  return true;
}

// Copies the line list into plain rows in list order, one per line, so a product that stands on
// two lines gives two rows. The numbers come from the list as it stands, so an open cell edit must
// be posted first, as SaveSheet does.
QList<stock::RSheetGridRow> TfrmStockTake::SaveRows() const {
  QList<stock::RSheetGridRow> rows;
  for (int i = 0; i < FDQuery1->Count(); ++i) {
    stock::RSheetGridRow r;
    r.ProductID = FDQuery1->Value(i, "PRODUCTID").toInt();
    r.TrackQtyID = FDQuery1->Value(i, "TRACKQTYID").toInt();
    r.Quantity = FDQuery1->Number(i, "QUANTITY");
    r.QuantityTotal = FDQuery1->Number(i, "QUANTITYTOTAL");
    r.Variance = FDQuery1->Number(i, "Variance");
    r.QtySingle = FDQuery1->Number(i, "QTY_SINGLE");
    r.QtyPack = FDQuery1->Number(i, "QTY_PACK");
    r.QtyCase = FDQuery1->Number(i, "QTY_CASE");
    r.UserNote = FDQuery1->Value(i, "USER_NOTE").toString();
    rows << r;
  }
  return rows;
}

// Must name the same controls as EnableSheetControls. A control listed here alone would stay off
// after the first save.
void TfrmStockTake::DisableSheetControls() {
  for (QWidget* w : std::initializer_list<QWidget*>{btnTransferList, btnSnapshot, btnNew, btnSave, btnCountSheet,
                                                    btnMovementSummary, btnPrintTransfer, btnAddItems, btnRemoveItem,
                                                    btnZeroQty, btnRepeat, btnResendTransfers, cb_Stock_Take,
                                                    cbStockNameBox, cbLocationFrom, cbLocationTo, btnClear, edtScan})
    w->setEnabled(false);
}

// Turns the controls on whatever state they had before, since DisableSheetControls remembers
// nothing.
void TfrmStockTake::EnableSheetControls() {
  for (QWidget* w : std::initializer_list<QWidget*>{btnTransferList, btnSnapshot, btnNew, btnSave, btnCountSheet,
                                                    btnMovementSummary, btnPrintTransfer, btnAddItems, btnRemoveItem,
                                                    btnZeroQty, btnRepeat, btnResendTransfers, cb_Stock_Take,
                                                    cbStockNameBox, cbLocationFrom, cbLocationTo, btnClear, edtScan})
    w->setEnabled(true);
}

// The order matters: the open edit is posted, the header check runs in its own write unit, then
// the rows are copied and handed to Save_In_Stock. A refusal or failure on the way returns with
// fSaveFlag untouched, so the sheet still counts as unsaved.
void TfrmStockTake::SaveSheet() {
  if (dblkcbbStockNameBox == -1) {
    platform::ShowMessage("Please create new stock take first");
    return;
  }
  if (!FDQuery1->PostEditing() || !MainForm) return;
  bool editable = false;
  // Read once, so that the header check and the saving of the lines work with the same kind.
  const QString kind = SheetKindFromScreen();
  try {
    // With true as its sixth argument the check also takes the kind and the locations from the
    // screen, so it runs inside a write unit. The resets pass false and empty texts and call it
    // outside one.
    RunWriteUnit([&](const QSqlDatabase&) {
      editable = MainForm->CanEdit_StockTake(dblkcbbStockNameBox, DATE_STOCKTAKE, FromLocation(), ToLocation(),
                                             OutLocation(), true, kind, QString());
    });
  } catch (const std::exception& e) {
    platform::ShowMessage("The stock sheet was not saved.\n" + Failure(e));
    return;
  }
  // Posted or cancelled by another till meanwhile: the sheet stays as it was, the changes unsaved.
  if (!editable || FDQuery1->Count() == 0) return;
  // Copied before processEvents below, so what is saved is the list as it stood here, whatever
  // waiting events do to it.
  const QList<stock::RSheetGridRow> rows = SaveRows();
  // Its destructor puts the screen back on every way out, including an exception thrown by
  // Save_In_Stock. It is declared before the wait cursor, so the cursor goes first and the
  // controls come back after it.
  struct Restore {
    TfrmStockTake& Form;
    ~Restore() {
      Form.AdvGlowButton10->setEnabled(true);
      Form.lbCategory->setText("Category Stock Take");
      Form.CatDBComboBox->show();
      Form.EnableSheetControls();
    }
  } restore{*this};
  platform::WaitCursor cursor;
  AdvGlowButton10->setEnabled(false);
  lbCategory->setText("...saving stocktake please wait...");
  CatDBComboBox->hide();
  DisableSheetControls();
  // Lets the label and the greyed buttons be painted before the save occupies this thread. The
  // controls are off by now, so a waiting click on Save cannot start a second one.
  QCoreApplication::processEvents();
  int sheet = -1;
  // Just a true result clears the unsaved mark. After false, a change of tab or closing the screen
  // tries the save again.
  if (MainForm->Save_In_Stock(sheet, rows, ProgressBar1, "Stock take saved at", kind, "Pending", false,
                              dblkcbbStockNameBox, true))
    fSaveFlag = false;
}

// --- Resets and bulk counts ---

void TfrmStockTake::ResetQtyAtST(bool pCurrentRowOnly) {
  if (FDQuery1->Count() == 0) {
    platform::ShowMessage("There is no data to process");
    return;
  }
  // The status is compared exactly, and a missing header is refused with the same message as a
  // sheet that is no longer pending.
  const RSheetHeader* sheet = CurrentSheet();
  if (!sheet || sheet->PROCESS_STATUS != QLatin1String("Pending")) {
    platform::ShowMessage("Stock take can not be edited");
    return;
  }
  if (!MainForm) return;
  try {
    // A gate before the question: false leaves without a message, and an exception is shown.
    if (!MainForm->CanEdit_StockTake(dblkcbbStockNameBox, DATE_STOCKTAKE, {}, {}, {}, false, {}, {})) return;
  } catch (const std::exception& e) {
    platform::ShowMessage(Failure(e));
    return;
  }
  if (!Yes("QT@ST will be set to current stock holding? : " + sheet->STOCKTAKE)) return;
  const int id = dblkcbbStockNameBox;
  const QModelIndex current = DBGrid1->currentIndex();
  // The line is remembered by its TRACKQTYID and not its row number, because the reload below may
  // put it in another row. With no current row it is -1.
  const int line = current.isValid() ? FDQuery1->Value(current.row(), "TRACKQTYID").toInt() : -1;
  // The whole-list case adds one entry per line without removing duplicates: lines for products 7,
  // 7 and 9 give three entries, and product 7 is reset twice with the same figure.
  QList<int> products;
  if (pCurrentRowOnly) {
    if (!current.isValid()) return;
    products << FDQuery1->Value(current.row(), "PRODUCTID").toInt();
  } else {
    for (int i = 0; i < FDQuery1->Count(); ++i) products << FDQuery1->Value(i, "PRODUCTID").toInt();
  }
  RStockPlace place{FromIsMainStore(), FromLocation()};
  try {
    platform::WaitCursor cursor;
    // Reading the stock and resetting all products share one write unit, which is what lets the
    // message below say that nothing was changed when a later product fails.
    RunWriteUnit([&](const QSqlDatabase& db) {
      const QHash<int, RProductNow> now = ProductsNow(db, products, place);
      // A product that ProductsNow did not return gets the Quantity of a default RProductNow, as
      // QHash::value does for a missing key.
      for (int pid : products)
        stockcounts::ResetQtyAtStockTake(db, id, pid, now.value(pid).Quantity, pCurrentRowOnly);
    });
  } catch (const std::exception& e) {
    platform::ShowMessage("Nothing was changed.\n" + Failure(e));
    return;
  }
  // The reset is stored by now, so a failed reload is kept quiet and not reported as a failed
  // reset. If the line is no longer in the list, the cursor is left where the reload put it.
  try {
    RefreshStockTakes(id, lLastFilter);
    LoadSheetLines();
    if (const int row = FDQuery1->RowOfLine(line); row >= 0) DBGrid1->setCurrentIndex(FDQuery1->index(row, 0));
  } catch (const std::exception&) {
  }
}

void TfrmStockTake::ResetQTST1Click() { ResetQtyAtST(true); }

void TfrmStockTake::ResetQtStockTake1Click() {
  if (RefuseInCountOnly()) return;
  ResetQtyAtST(false);
}

// Shared by the three bulk counts. pCount gives the new count for a row number, and pAsk adds a
// second question before saving. Answering No there leaves the new counts in the list without
// saving them here.
void TfrmStockTake::SetAllCounted(const QString& pConfirm, const std::function<double(int)>& pCount, bool pAsk) {
  if (FDQuery1->Count() == 0 || dblkcbbStockNameBox == -1 || !MainForm) return;
  try {
    if (!MainForm->CanEdit_StockTake(dblkcbbStockNameBox, DATE_STOCKTAKE, {}, {}, {}, false, {}, {})) return;
  } catch (const std::exception& e) {
    platform::ShowMessage(Failure(e));
    return;
  }
  if (!Yes(pConfirm)) return;
  // Each row through the line list, so that its posting rules hold for every row.
  for (int row = 0; row < FDQuery1->Count(); ++row) {
    // pCount reads the row before SetValue changes it, and each row is visited once, so the
    // inverting caller turns 5 into -5 and does not undo itself.
    FDQuery1->SetValue(row, "QUANTITYTOTAL", pCount(row));
    FDQuery1->Post(row);
  }
  if (pAsk && !Yes("Save changes?")) return;
  SaveSheet();
}

void TfrmStockTake::SetallcountedtoQtyST1Click() {
  if (RefuseInCountOnly()) return;
  SetAllCounted("All displayed items counted will be set to Qty @ ST. Continue?",
                [this](int row) { return FDQuery1->Number(row, "QUANTITY"); }, true);
}

// CURRENTINSTOCK is the figure loaded with the list and is not read again from the store, so
// Refresh first if stock has moved since.
void TfrmStockTake::SetallcountedtoInStock1Click() {
  if (RefuseInCountOnly()) return;
  SetAllCounted("All displayed items counted will be set to In Stock. Continue?",
                [this](int row) { return FDQuery1->Number(row, "CURRENTINSTOCK"); }, true);
}

// Passes false for pAsk, so the counts are saved straight after the one confirmation. Running it
// again brings the old counts back: 12 becomes -12, then 12.
void TfrmStockTake::InvertQtyCountedXby11Click() {
  SetAllCounted("All displayed items counted will be inverted (multiply by -1). Continue?",
                [this](int row) { return -FDQuery1->Number(row, "QUANTITYTOTAL"); }, false);
}

// --- The header ---

void TfrmStockTake::RenameStockTake1Click() {
  const RSheetHeader* sheet = CurrentSheet();
  if (!sheet) return;
  QString name = sheet->STOCKTAKE;
  // The box opens with the present name. A cancelled box and a name of nothing but spaces both
  // leave the sheet as it is.
  if (!platform::Dialogs::Instance().InputQuery("Name change", "Enter new name", name) || name.trimmed().isEmpty())
    return;
  const int id = dblkcbbStockNameBox;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      // Trimmed first and cut second, so outer spaces do not use up the 150 characters. A name of
      // 160 characters keeps its first 150.
      ExecSql(db, "update STOCKTAKES set STOCKTAKE = ? where STOCKTAKEID = ?", {name.trimmed().left(150), id});
    });
    RefreshStockTakes(id, lLastFilter);
  } catch (const std::exception& e) {
    platform::ShowMessage("The name was not changed.\n" + Failure(e));
  }
}

void TfrmStockTake::SetNote1Click() {
  if (dblkcbbStockNameBox == -1) {
    platform::ShowMessage("Select stock take name or create new one");
    return;
  }
  // Starts empty and does not show a note stored earlier. The text travels as the last argument of
  // CanEdit_StockTake, where the other commands pass an empty one.
  QString note;
  if (!platform::Dialogs::Instance().InputQuery("Notes", "Add note or comment", note) || !MainForm) return;
  const int id = dblkcbbStockNameBox;
  try {
    RunWriteUnit([&](const QSqlDatabase&) {
      MainForm->CanEdit_StockTake(id, DATE_STOCKTAKE, FromLocation(), ToLocation(), OutLocation(), true,
                                  SheetKindFromScreen(), note);
    });
    RefreshStockTakes(id, lLastFilter);
  } catch (const std::exception& e) {
    platform::ShowMessage("The note was not stored.\n" + Failure(e));
  }
}

// Sets a flag on the header row and deletes nothing, so the sheet and its lines stay in the store.
void TfrmStockTake::Hide1Click() {
  const RSheetHeader* sheet = CurrentSheet();
  if (!sheet || !Yes("Hide stock take: " + sheet->STOCKTAKE)) return;
  const int id = dblkcbbStockNameBox;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      ExecSql(db, "update STOCKTAKES set HIDESTOCKTAKE = true where STOCKTAKEID = ?", {id});
    });
    // The choice is dropped before the reload, so the commands that test for -1 no longer act on
    // the hidden sheet, even if the reload fails.
    dblkcbbStockNameBox = -1;
    RefreshStockTakes(-1, lLastFilter);
    LoadSheetLines();
  } catch (const std::exception& e) {
    platform::ShowMessage("The sheet was not hidden.\n" + Failure(e));
  }
}

void TfrmStockTake::Unlock1Click() {
  if (RefuseInCountOnly()) return;
  const RSheetHeader* sheet = CurrentSheet();
  if (!sheet || !MainForm) return;
  // Unlocking lets a sheet another till holds be changed here: a correction's right, and asked first.
  if (!MainForm->CheckAccess(86, MainForm->The_UserID, true)) return;
  if (!Yes("Unlock stock take: " + sheet->STOCKTAKE + "?")) return;
  const int id = dblkcbbStockNameBox;
  // Copied now, because the log line is written after the write unit and should not depend on the
  // pointer from CurrentSheet.
  const QString name = sheet->STOCKTAKE;
  bool unlocked = false;
  try {
    RunWriteUnit([&](const QSqlDatabase&) {
      unlocked = MainForm->CanEdit_StockTake(id, DATE_STOCKTAKE, FromLocation(), ToLocation(), OutLocation(), true,
                                             SheetKindFromScreen(), QString());
    });
  } catch (const std::exception& e) {
    platform::ShowMessage("The sheet was not unlocked.\n" + Failure(e));
    return;
  }
  if (!unlocked) return;
  // Reached after the unit has ended without an exception and the check said yes, so refused or
  // failed attempts are not logged as unlocked.
  MainForm->LogError("Stock sheet unlocked: " + name, -1, "Unlock1Click", QString::number(id));
  try {
    RefreshStockTakes(id, lLastFilter);
  } catch (const std::exception&) {
  }
  platform::ShowMessage("Done");
}

void TfrmStockTake::Cancelallpending1Click() {
  if (!MainForm || !MainForm->CheckAccess(86, MainForm->The_UserID, true)) return;
  if (!Yes("Cancel all pending stocktakes?")) return;
  int cancelled = 0;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) { cancelled = CancelAllPendingCounts(db); });
  } catch (const std::exception& e) {
    platform::ShowMessage("Nothing was cancelled.\n" + Failure(e));
    return;
  }
  MainForm->LogError("Pending stocktakes cancelled: " + QString::number(cancelled), -1, "Cancelallpending1Click");
  try {
    // No sheet is asked for, since the chosen one may be among those just cancelled.
    RefreshStockTakes(-1, lLastFilter);
    LoadSheetLines();
  } catch (const std::exception&) {
  }
}

// Reads the sheet list with a fixed status as its filter, where the other commands pass
// lLastFilter. Default1Click does the same for pending sheets.
void TfrmStockTake::Canceled1Click() {
  try {
    RefreshStockTakes(-1, "Canceled");
  } catch (const std::exception& e) {
    platform::ShowMessage(Failure(e));
  }
}

void TfrmStockTake::Default1Click() {
  try {
    RefreshStockTakes(-1, "Pending");
  } catch (const std::exception& e) {
    platform::ShowMessage(Failure(e));
  }
}

void TfrmStockTake::AutoSave1Click() { AutoSave1->setChecked(!AutoSave1->isChecked()); }

// Clears the Move To location by passing an empty text in its place. The box is emptied after the
// store accepted it, so after a failure it still shows the old location. Setting the text from
// code does not fire activated, so LocationChange does not run.
void TfrmStockTake::SpeedButton2Click() {
  if (dblkcbbStockNameBox == -1 || !MainForm) return;
  const QString kind = SheetKindFromScreen();
  const int id = dblkcbbStockNameBox;
  bool cleared = false;
  try {
    RunWriteUnit([&](const QSqlDatabase&) {
      cleared = MainForm->CanEdit_StockTake(id, DATE_STOCKTAKE, FromLocation(), QString(), OutLocation(), true, kind,
                                            QString());
    });
  } catch (const std::exception& e) {
    platform::ShowMessage("The location was not cleared.\n" + Failure(e));
    return;
  }
  if (!cleared) return;
  cbLocationTo->setCurrentText(QString());
  try {
    RefreshStockTakes(id, lLastFilter);
    LoadSheetLines();
  } catch (const std::exception&) {
  }
}

void TfrmStockTake::ZRAupdateQty1Click() {
  const RSheetHeader* sheet = CurrentSheet();
  if (!sheet || !MainForm) return;
  // Only a posted sheet moved stock; a pending one would be reported again at every click.
  if (sheet->PROCESS_STATUS != QLatin1String("Complete")) {
    platform::ShowMessage("Only completed stock sheets can be reported");
    return;
  }
  if (!MainForm->CheckAccess(54, MainForm->The_UserID, true)) return;
  if (!Yes("Report stock sheet " + sheet->STOCKTAKE + " to ZRA?")) return;
  const int id = dblkcbbStockNameBox;
  try {
    // The counter row goes in before the report is prepared, both for the same sheet id. If the
    // first call throws, the second is skipped.
    MainForm->Insert_ZRA_Counter("stocktake", id);
    MainForm->DoZRAUpdate_Save_StockTake("06", "stocktake", id);
  } catch (const std::exception& e) {
    platform::ShowMessage("The ZRA report could not be prepared.\n" + Failure(e));
  }
}

void TfrmStockTake::SetCalculateDate(const QDate&, const QTime&) {}
