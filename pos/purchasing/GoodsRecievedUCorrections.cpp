// The register's corrections of captured lines: edit and delete one line, delete every shown line, the
// till-money flag, the bulk date and number changes, costs set from an invoice, marking a period complete,
// the serial-number editor and the product audit. Each change is one write unit; its questions come first.
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/analysis/GoodsAddU.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/purchasing/RegisterCorrections.h"
#include "pos/stockservices/DeletedPU.h"
#include "pos/stockservices/SNFU.h"
#include "pos/stockservices/StockServices.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;
using platform::MsgType;

namespace {

// Corrects captured goods lines from the menus, the tool bar and the grid's own commands. A
// typical handler checks the right with MayCorrect, refuses views that HeaderView reports, asks
// its questions, checks the months with MonthsOpen and hands a lambda to RunCorrection. Row
// numbers and line ids are taken from GoodsData before the write, because the refresh afterwards
// sorts the list again. ReturnToRow does the light refresh; AfterStockChange wraps it with totals,
// look-ups and the capture screen when stock has moved.
struct RHourglass {
  RHourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~RHourglass() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void TGoodsRecievedForm::AddCorrectionCommands() {
  // The widget passed as where is the action's parent as well as its place, so a menu or the grid
  // deletes its own actions. Having the form as receiver ends the connection when the form goes.
  const auto item = [this](QWidget* where, const QString& caption, void (TGoodsRecievedForm::*run)()) {
    auto* a = new QAction(caption, where);
    connect(a, &QAction::triggered, this, run);
    where->addAction(a);
    return a;
  };
  ToolBar1->addAction("Edit invoice item", this, [this] { ToolButton5Click(); });
  QMenu* edit = TopMenu("Edit");
  item(edit, "Edit invoice item", &TGoodsRecievedForm::EditGoods1Click);
  item(edit, "Delete goods from invoice", &TGoodsRecievedForm::Delete1Click);
  item(edit, "Delete all displayed", &TGoodsRecievedForm::Empty1Click);
  item(edit, "Payed from Cash Drawer \"no\"", &TGoodsRecievedForm::SetAllFromTill);
  item(edit, "Change All Inv Dates", &TGoodsRecievedForm::ChangeDates1Click);
  item(edit, "Change All Post Dates", &TGoodsRecievedForm::ChangeAllPostDates1Click);
  item(edit, "Change All Inv No", &TGoodsRecievedForm::ChangeAllInvNo1Click);
  item(edit, "Mark Invoices as - Complete", &TGoodsRecievedForm::SetVoskStatusComplete1Click);
  item(edit, "Serial number", &TGoodsRecievedForm::EditSerialNumber1Click);
  QMenu* advance = TopMenu("Advance");
  item(advance, "Set Product Cost Price", &TGoodsRecievedForm::SetProductCostPrice1Click);
  item(advance, "Upload invoice", &TGoodsRecievedForm::Uploadinvoice2Click);
  QMenu* reports = TopMenu("Reports");
  item(reports, "Deleted items", &TGoodsRecievedForm::Deleteditems1Click);
  item(reports, "Send report to Vosk", &TGoodsRecievedForm::SendToVosk1Click);

  item(GoodsGrid, "Edit", &TGoodsRecievedForm::Edit2Click);
  item(GoodsGrid, "Delete", &TGoodsRecievedForm::Delete2Click);
  item(GoodsGrid, "Delete All Listed", &TGoodsRecievedForm::EmptyList1Click);
  // Adding menuAction() to the grid does not hand over the menu, so the grid is made its parent
  // here to keep it alive and delete it later.
  auto* gridAdvance = new QMenu("Advance", GoodsGrid);
  item(gridAdvance, "Upload invoice", &TGoodsRecievedForm::Uploadinvoice2Click);
  GoodsGrid->addAction(gridAdvance->menuAction());
  item(GoodsGrid, "Send To Vosk", &TGoodsRecievedForm::SendToVosk2Click);
  item(GoodsGrid, "Set Status To Complete - Vosk sync", &TGoodsRecievedForm::StatusToCompleted1Click);
}

// Only Yes counts as consent. No, Cancel or any other result is a refusal, so callers can offer
// three buttons and still test one bool.
bool TGoodsRecievedForm::Asked(const QString& pText, MsgType pType, platform::MsgButtons pButtons) {
  return platform::MessageDlg(pText, pType, pButtons) == platform::mrYes;
}

// While either flag is set, the deletions, the till flag, the bulk changes and the cost update all
// refuse to run, since they work on single goods lines.
bool TGoodsRecievedForm::HeaderView() const { return St.PostFlag || St.TotalFlag; }

// Gives the ids in shown order, without removing duplicates. A data set that has no GoodsID column
// gives an empty list rather than a failure.
QList<qint64> TGoodsRecievedForm::ShownLineIDs() const {
  QList<qint64> ids;
  const int f = GoodsData.FieldIndex("GoodsID");
  if (f < 0) return ids;
  for (int row = 0; row < GoodsData.RecordCount(); ++row) ids << GoodsData.Value(row, f).toLongLong();
  return ids;
}

// Call this before anything else in a correction: besides the right, it proves that MainForm and
// dmDBConnection exist, and later steps use both without testing again. A failed check is shown to
// the user and counts as a refusal.
bool TGoodsRecievedForm::MayCorrect(int pRight) {
  if (!MainForm || !dmDBConnection) return false;
  try {
    // Started first: after a lost server the connection is opened again here.
    dmDBConnection->MainTransaction.StartTransaction();
    return MainForm->CheckAccess(pRight, MainForm->The_UserID, true);
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("The access right could not be checked. Nothing was changed."), e);
    return false;
  }
}

// True means the write unit ended without an exception. On false the user has already seen pWhat
// with the failure, so callers add no message of their own.
bool TGoodsRecievedForm::RunCorrection(const QString& pWhat, const std::function<void(const QSqlDatabase&)>& pWork) {
  try {
    RunWriteUnit(pWork);
    return true;
  } catch (const std::exception& e) {
    ShowFailure(pWhat, e);
    return false;
  }
}

// False covers both a closed month and a failed read, and the user has been told in either case,
// so callers simply stop. pNewDate is given only when the correction moves lines to another date.
bool TGoodsRecievedForm::MonthsOpen(const QList<qint64>& pIDs, const std::optional<QDateTime>& pNewDate,
                                    bool pPostDate) {
  bool open = false;
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    open = purchasing::LinesInOpenMonths(dmDBConnection->QueltoDBConnection.Db(), pIDs, MainForm->Get_LockDate(),
                                         pNewDate, pPostDate);
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("The invoice lines could not be read. Nothing was changed."), e);
    return false;
  }
  if (!open) platform::MessageDlg(purchasing::kMonthClosedMessage, MsgType::Warning, platform::mbOK);
  return open;
}

// pRow is a position, not a line id: after a deletion the same number can stand on a different
// line. Zero or less leaves the cursor where the sort put it.
void TGoodsRecievedForm::ReturnToRow(int pRow) {
  SortGoods();
  if (pRow > 0) GoodsData.SetRecNo(pRow);
  GoodsGrid->RefreshGrid();
  // A correction moves what the supplier owes: the age bands follow.
  Set_Totals();
}

void TGoodsRecievedForm::AfterStockChange(int pRow) {
  update_Totals();
  // The look-ups are read again; the supplier the view runs on stays chosen.
  const QVariant supplier = SupplierBox->currentData();
  FillLookUps();
  // findData gives -1 when the supplier is no longer in the refilled list, which leaves the box
  // without a selection.
  if (supplier.isValid()) SupplierBox->setCurrentIndex(SupplierBox->findData(supplier));
  ReturnToRow(pRow);
  if (MainForm) MainForm->SaveStockHolding = true;
  RecomputeCaptureTotal();
}

void TGoodsRecievedForm::RecomputeCaptureTotal() {
  if (!UpProdDBForm) return;
  try {
    UpProdDBForm->GetGoodsInv_Total();
  } catch (const std::exception&) {
    // The capture screen's total is only shown; it is read again there.
  }
}

// ---- Edit one line ----

void TGoodsRecievedForm::Edit2Click() {
  if (!MayCorrect(37) || GoodsData.IsEmpty()) return;
  // Outside the lines of one invoice or of a period the invoice of the row is shown instead.
  if (!St.Inv_DetailFlag || HeaderView()) {
    InvoiceDetailClick();
    return;
  }
  // The box is set to the row's supplier before the edit form opens, so that the register and the
  // line being edited agree.
  const int supplier = CurrentValue("SupplierID").toInt();
  SupplierBox->setCurrentIndex(SupplierBox->findData(supplier));
  if (MainForm) MainForm->RefreshAllTables();
  // The position is noted before the form opens and used again by ReturnToRow below. The refresh
  // runs whether or not the user changed anything.
  St.SortPointer = GoodsData.RecNo();
  ShowAddGoodsForm(CurrentValue("GoodsID").toInt());
  update();
  ReturnToRow(St.SortPointer);
  RecomputeCaptureTotal();
}

// ---- Delete one line, or every shown line ----

void TGoodsRecievedForm::Delete1Click() {
  if (!MayCorrect(37)) return;
  if (HeaderView()) {
    platform::ShowMessage("Nothing was deleted");
    return;
  }
  const int row = GoodsData.RecNo();
  // An empty list has nothing to delete, but the totals and look-ups are still refreshed, without
  // a question.
  if (GoodsData.IsEmpty()) {
    AfterStockChange(row);
    return;
  }
  // The id is read before the question and before RefreshAllTables, so the work removes the line
  // the user was asked about, wherever the cursor stands by then.
  const qint64 id = CurrentValue("GoodsID").toLongLong();
  if (!Asked("WARNING! Delete " + CurrentValue("ProductName").toString() + " from INVOICE?")) return;
  if (!MonthsOpen({id})) return;
  if (MainForm) MainForm->RefreshAllTables();
  purchasing::RLineRemoval removed;
  const bool done = RunCorrection(QStringLiteral("The invoice line was not removed."), [&](const QSqlDatabase& db) {
    removed = purchasing::RemoveGoodsLine(MainForm->StockServices(), db, id);
  });
  // A line that is not found is no exception: the unit still ends normally and the user is told
  // here. After a failure done is false, which prevents a second message.
  if (done && !removed.Found) platform::MessageDlg("The record could not be removed!", MsgType::Information, platform::mbOK);
  AfterStockChange(row);
}

void TGoodsRecievedForm::Empty1Click() {
  if (!MayCorrect(37)) return;
  if (HeaderView()) {
    platform::ShowMessage("Nothing was deleted");
    return;
  }
  if (GoodsData.IsEmpty()) {
    platform::ShowMessage("No products entries displayed");
    return;
  }
  const int row = GoodsData.RecNo();
  const QList<qint64> ids = ShownLineIDs();
  // The months are read only after a Yes. Either refusal skips the deletion but still reaches the
  // refresh at the end.
  if (Asked("Remove ALL the displayed invoice items? The product qty will be restored", MsgType::Warning) &&
      MonthsOpen(ids)) {
    if (MainForm) MainForm->RefreshAllTables();
    int missing = 0;
    // All the removals share one write unit. If the third of five lines throws, the loop ends
    // there and the whole run is reported as nothing removed.
    const bool done = RunCorrection(QStringLiteral("No invoice line was removed."), [&](const QSqlDatabase& db) {
      // The count restarts inside the work, so running the work again would not add to an earlier
      // count.
      missing = 0;
      for (qint64 id : ids)
        if (!purchasing::RemoveGoodsLine(MainForm->StockServices(), db, id).Found) ++missing;
    });
    // One message appears for each line not found: two missing out of five give two messages. A
    // failed unit gives none here.
    for (int i = 0; done && i < missing; ++i)
      platform::MessageDlg("The Record could not be removed!", MsgType::Information, platform::mbOK);
  }
  AfterStockChange(row);
}

// ---- The till-money flag of one line ----

void TGoodsRecievedForm::SetAllFromTill() {
  // This asks for right 3, where the other corrections here ask for 37. Despite the method's name,
  // only the line under the cursor is changed.
  if (!MayCorrect(3)) return;
  if (HeaderView()) {
    platform::ShowMessage("Nothing to edit");
    return;
  }
  if (GoodsData.IsEmpty()) return;
  const int row = GoodsData.RecNo();
  const qint64 id = CurrentValue("GoodsID").toLongLong();
  if (!Asked("Set received money form Cash drawer to \"no\" for " + CurrentValue("ProductName").toString())) return;
  bool found = false;
  // A failure leaves without a refresh. A line that is not found is reported and the view is still
  // read again, as it may be out of date.
  if (!RunCorrection(QStringLiteral("The line was not changed."),
                     [&](const QSqlDatabase& db) { found = purchasing::ClearTillMoney(db, id); }))
    return;
  if (!found) platform::MessageDlg("Record could not changed!", MsgType::Information, platform::mbOK);
  update_Totals();
  ReturnToRow(row);
}

// ---- Dates and numbers of every shown line ----

void TGoodsRecievedForm::InvDateChange(bool Inv_F) {
  // Inv_F chooses the date to change: true for the receive date, false for the post date. The
  // questions, the month check and the write all follow this one flag.
  if (!MayCorrect(37) || HeaderView() || GoodsData.IsEmpty()) return;
  QDateTime date = platform::Clock::Now();
  {
    // The block limits the wait cursor: the destructor restores it on each early return and before
    // the month check can show its message.
    RHourglass wait;
    if (!Asked(Inv_F ? "Change all inv receive dates?" : "Change all Inv post dates?")) return;
    if (!MainForm->GetDate(date)) return;
    const QString text = Inv_F ? "This will change all the displayed invoice Received dates to"
                               : "This will change all the displayed invoice Post dates to";
    if (!Asked(text + " " + date.date().toString("dd MMM yyyy"), MsgType::Warning,
               platform::mbYes | platform::mbNo | platform::mbCancel))
      return;
  }
  const QList<qint64> ids = ShownLineIDs();
  // The last argument asks about post dates, so it is the reverse of Inv_F: changing receive dates
  // passes false. The new date goes along with the lines, because it has to be checked too.
  if (!MonthsOpen(ids, date, !Inv_F)) return;
  const int row = GoodsData.RecNo();
  if (RunCorrection(QStringLiteral("Select a invoice first"),
                    [&](const QSqlDatabase& db) { purchasing::SetLinesDate(db, ids, Inv_F, date); }))
    ReturnToRow(row);
}

void TGoodsRecievedForm::ChangeAllInvNo1Click() {
  if (!MayCorrect(37) || HeaderView() || GoodsData.IsEmpty()) return;
  QString number = CurrentValue("InvoiceNo").toString();
  {
    RHourglass wait;
    if (!platform::Dialogs::Instance().InputQuery("Change all Inv No...", "Enter new Inv No:", number, false)) return;
    // Trimming is only a test here: three blanks stop the change, while " ab1 " passes and is
    // stored as " AB1 ".
    if (number.trimmed().isEmpty()) return;
    // Upper case as typed: the blanks around it are kept.
    number = number.toUpper();
    if (!Asked("This will change all the displayed Invoice Numbers to " + number, MsgType::Warning,
               platform::mbYes | platform::mbNo | platform::mbCancel))
      return;
  }
  const QList<qint64> ids = ShownLineIDs();
  // No new date is passed, since a changed number leaves the lines in their months.
  if (!MonthsOpen(ids)) return;
  const int row = GoodsData.RecNo();
  if (RunCorrection(QStringLiteral("Select a invoice first"),
                    [&](const QSqlDatabase& db) { purchasing::SetLinesNumber(db, ids, number); }))
    ReturnToRow(row);
}

// ---- Costs from the invoice, and the period complete ----

void TGoodsRecievedForm::SetProductCostPrice1Click() {
  if (St.place != 13 || HeaderView()) {
    platform::ShowMessage("Invoice details are not displayed");
    return;
  }
  if (GoodsData.IsEmpty()) {
    platform::ShowMessage("There are not items listed");
    return;
  }
  if (!MayCorrect(37)) return;
  if (!Asked("This will set the stock item cost as per this invoice. Would you like to edit your inventory cost?",
             MsgType::Warning))
    return;
  const int product = GoodsData.FieldIndex("ProductID"), cost = GoodsData.FieldIndex("CostPrice");
  // Products and costs are copied from the shown rows before the write, so the work does not
  // depend on the grid's cursor. A product on two lines is in the list twice and is handled in
  // shown order.
  QList<QPair<int, Currency>> rows;
  for (int row = 0; row < GoodsData.RecordCount(); ++row)
    rows << QPair<int, Currency>{GoodsData.Value(row, product).toInt(), Currency::FromVariant(GoodsData.Value(row, cost))};
  QList<purchasing::RCostFromLine> done;
  if (!RunCorrection(QStringLiteral("No cost was changed."), [&](const QSqlDatabase& db) {
        // The results and the sheet value start afresh inside the work, so a repeated run would
        // carry nothing over from the one before.
        done.clear();
        int sheet = -1;
        // Rows whose product id is zero or less are passed over and give no result and no warning.
        for (const auto& [pid, c] : rows)
          if (pid > 0) done << purchasing::SetCostFromLine(MainForm->StockServices(), db, pid, c, sheet);
      }))
    return;
  // The cost is stored either way; the warnings come once the work is safe.
  for (const purchasing::RCostFromLine& c : done) {
    // The cost is compared with the retail price without VAT. If 115.00 comes to 100.00 without
    // VAT, a cost of 105.00 warns although it is below 115.00; a cost of exactly 100.00 does not.
    if (c.Found && c.NewCost.ToDouble() > MainForm->PExclVAT(c.Retail.ToDouble(), 1))
      platform::MessageDlg("The cost is more than the retail price: " + c.Name, MsgType::Warning, platform::mbOK);
    for (const QString& w : c.Warnings) platform::MessageDlg(w, MsgType::Warning, platform::mbOK);
  }
  platform::ShowMessage("Inventory was updated");
  MainForm->CommitWork();
}

void TGoodsRecievedForm::SetVoskStatusComplete1Click() {
  if (!MayCorrect(37)) return;
  if (!Asked("Set status to complete for all invoices for given date period?")) return;
  // The work covers the period held in St, not the rows on screen. The result is not needed: a
  // failure has been shown and success changes nothing in the view.
  RunCorrection(QStringLiteral("The invoices were not marked complete."), [&](const QSqlDatabase& db) {
    purchasing::MarkPeriodComplete(db, St.StartDate, St.EndDate);
  });
}

// ---- Serial numbers and the product audit ----

void TGoodsRecievedForm::EditSerialN(int pProductID) {
  if (!MayCorrect(37)) return;
  try {
    TSNForm form(this);
    // A positive id opens the editor on that product, any other value on all of them. Choosing the
    // key in code is followed by the box's click handler and UpdateFields, called by hand in that
    // order.
    if (pProductID > 0) {
      form.ProductBox->SetKeyValue(pProductID);
      form.ProductBoxClick();
      form.UpdateFields();
    } else {
      form.ViewAll();
    }
    form.ShowModal();
  } catch (const std::exception&) {
    platform::ShowMessage("No information available");
  }
}

void TGoodsRecievedForm::Deleteditems1Click() {
  try {
    // The form lives on the stack, so it is gone as soon as the modal run ends. The try block
    // covers its construction as well as its display.
    TDeletedPForm form(this);
    form.ShowModal();
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("The product audit could not be read."), e);
  }
}
