// Corrections from the items-sold grid: relinking the period's sold lines of the chosen products to their
// current category or supplier, and a product's low-stock flag, level and quantity in stock.
#include <QtCore/QLocale>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "platform/Dialogs.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/analysis/SupplierSales.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

// GridMenu must exist before this runs, since the stock commands are appended to it, while the
// Edit menu is created here.
void TAnalizeProductForm::BuildCorrectionCommands(QMenuBar* bar) {
  const auto add = [this](QMenu* m, const QString& caption, std::function<void()> run) {
    QAction* a = m->addAction(caption);
    connect(a, &QAction::triggered, this, [run] { run(); });
    return a;
  };
  QMenu* edit = bar->addMenu("&Edit");
  ResetCategory1 = add(edit, "Reset Category", [this] { ResetCategory1Click(); });
  ResetSupplier1 = add(edit, "Reset Supplier", [this] { ResetSupplier1Click(); });
  GridMenu->addSeparator();
  Set1 = add(GridMenu, "Set Qty low warning \"yes\"", [this] { Set1Click(); });
  SetQtylowwarningno1 = add(GridMenu, "Set Qty low warning \"no\"", [this] { SetQtylowwarningno1Click(); });
  QtyLowIndicator1 = add(GridMenu, "Qty Low Indicator", [this] { QtyLowIndicator1Click(); });
  SetQtyInStock1 = add(GridMenu, "Set Qty In Stock", [this] { SetQtyInStock1Click(); });
}

void TAnalizeProductForm::ResetCategory1Click() { ResetSoldLines(false); }

void TAnalizeProductForm::ResetSupplier1Click() { ResetSoldLines(true); }

// Everything that can refuse comes before the write: busy screen, empty selection, the user's
// answer, access right and lock date. Only then are the names collected and handed to the write
// unit, so an early return leaves the sold lines untouched.
void TAnalizeProductForm::ResetSoldLines(bool supplier) {
  if (fBusy) return;
  if (DBGrid1->SelectedRows.isEmpty()) {
    platform::MessageDlg("Select one or more products. By holding the \"Ctrl\\Shift\" button and using the mouse.",
                         platform::MsgType::Information, platform::mbOK);
    return;
  }
  const QString question = supplier
                               ? "Reset Suppliers - Link the displayed products to current supplier for given product"
                               : "Reset Category - Link the displayed products to current category for given product";
  if (platform::MessageDlg(question + "\nContinue?", platform::MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    return;
  // Rewriting past sales needs the right to correct stock records.
  if (!MainForm) return;
  // Declared outside the try because both the write and the closing message need it.
  QDate lockDay;
  try {
    // A connection dropped after a lost link opens again here.
    if (dmDBConnection) dmDBConnection->MainTransaction.StartTransaction();
    if (!MainForm->CheckAccess(40, MainForm->The_UserID, true)) return;
    lockDay = MainForm->Get_LockDate().date();
  } catch (const platform::Exception& e) {
    platform::ShowMessage("Error : " + e.Message());
    return;
  }
  // The names first: a view without product names changes nothing.
  QStringList names;
  // Reading the names moves the dataset's cursor, so its place is kept here and restored on the
  // error path as well as the normal one.
  const int current = Rows.Bookmark();
  try {
    for (int bookmark : DBGrid1->SelectedRows)
      if (Rows.GotoBookmark(bookmark)) names << Rows.FieldValue("PRODUCTNAME").toString();
  } catch (const platform::Exception& e) {
    Rows.GotoBookmark(current);
    platform::ShowMessage("Error : " + e.Message());
    return;
  }
  Rows.GotoBookmark(current);
  // A product can stand on several selected rows. Rows showing Tea, Tea and Milk pass on just Tea
  // and Milk, so no product is handled twice.
  names.removeDuplicates();
  // Whole days are passed on; the time part of the screen's period is dropped.
  const QDate start = StartDate.date(), end = EndDate.date();
  analysis::RCorrection done;
  SetBusy(true);
  // The lambda captures by reference and done is read straight afterwards, so this call has to
  // return only after the unit has ended. Making it asynchronous would need copies and a shared
  // result.
  const QString error = RunWriteUnitOffThreadWaiting(
      [&](TOffThreadUnit& unit) {
        done = analysis::ResetSoldProducts(unit.Db(), names, supplier, start, end, lockDay);
      },
      {});
  SetBusy(false);
  // A non-empty text means the unit failed; the method leaves before CommitWork and before done is
  // used.
  if (!error.isEmpty()) {
    platform::ShowMessage("No sold lines were changed: " + error);
    return;
  }
  MainForm->CommitWork();
  // An empty text means there is nothing to tell about skipped lines, and the plain message is
  // shown.
  const QString skipped = analysis::SkippedText(done.Skipped, lockDay);
  platform::ShowMessage(skipped.isEmpty() ? QString("Items updated") : "Items updated\n" + skipped);
}

// The follow-up is stored before ProductSold starts, so it is in place whenever the new list
// arrives. The row number counts from 1, as GotoGridRow expects.
void TAnalizeProductForm::ListAgainAt(int pRowNo) {
  fAfterList = [this, pRowNo] { GotoGridRow(pRowNo); };
  ProductSold();
}

void TAnalizeProductForm::Set1Click() {
  if (Rows.IsEmpty() || !MainForm) return;
  // Taken before the change, as the position is needed again once the list has been reread.
  const int row = GridRowNo();
  MainForm->set_QLow(DBGrid1, "yes");
  ListAgainAt(row);
}

void TAnalizeProductForm::SetQtylowwarningno1Click() {
  if (Rows.IsEmpty() || !MainForm) return;
  const int row = GridRowNo();
  MainForm->set_QLow(DBGrid1, "no");
  ListAgainAt(row);
}

void TAnalizeProductForm::QtyLowIndicator1Click() {
  if (Rows.IsEmpty() || !MainForm) return;
  const int row = GridRowNo();
  MainForm->RefreshAllTables();
  // Puts the cursor back on the user's row after the refresh. set_QLowIndi receives the dataset
  // and no key, so the cursor position matters.
  Rows.SetRecNo(row);
  const int c = Rows.FieldIndex("QLOWINDICATOR");
  // Row numbers count from 1 but Value counts from 0: row 5 is read at index 4. If the view has no
  // such column, the prompt starts empty.
  QString text = c >= 0 ? Rows.Value(row - 1, c).toString() : QString();
  if (!platform::Dialogs::Instance().InputQuery("Set new Qty low indicator", "Enter New Quantity", text)) return;
  text = text.trimmed();
  // A blank entry counts as no change and ends without a message.
  if (text.isEmpty()) return;
  bool ok = false;
  // Parsed by the default locale, so the decimal sign follows it: "1,5" is one and a half under a
  // German locale.
  const double level = QLocale().toDouble(text, &ok);
  if (!ok) {
    platform::ShowMessage("'" + text + "' is not a valid floating point value");
    return;
  }
  MainForm->set_QLowIndi(&Rows, level);
  ListAgainAt(row);
}

void TAnalizeProductForm::SetQtyInStock1Click() {
  if (Rows.IsEmpty() || !MainForm) return;
  const int row = GridRowNo();
  const int c = Rows.FieldIndex("PRODUCTID");
  if (c < 0) return;
  // The list is read again only when the call reports true; otherwise the grid stays as it is.
  if (MainForm->SetQTYInStock(Rows.Value(row - 1, c).toInt(), -1, false)) ListAgainAt(row);
}
