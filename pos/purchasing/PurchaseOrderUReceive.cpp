// The processing page's receiving: the cells the buyer corrects (each line posted and written as it is
// left), the markup column and fixed markup, "Process Order" and "Process All", the list's "Set Status"
// commands, "Update GRV Date" and the goods-received register. The store work is in PurchaseProcessing.h.
#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "pos/catalogue/GoodsReceivedVoucher.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/purchasing/PurchaseOrderU.h"
#include "pos/sales/WaitFormU.h"

using platform::Currency;

namespace {

// The cells of the processing grid the buyer may correct; the first four of them are money.
const QStringList& MoneyFields() {
  // The three lists decide both which cells BuildReceiving opens for typing and how
  // ProcessCellEdited reads them: money becomes Currency, a quantity a double, and text is kept
  // trimmed.
  static const QStringList f{"UNITCOST", "RETAILPRICE", "CURRENTPRICE", "ITEMVAT"};
  return f;
}
const QStringList& QuantityFields() {
  static const QStringList f{"QTY", "BONUS", "QTY_BACKORDER"};
  return f;
}
const QStringList& TextFields() {
  static const QStringList f{"CATEGORY", "ITEMCODE"};
  return f;
}

// Case and surrounding blanks do not matter, so " Yes " counts; a null value reads as empty text
// and is not yes.
bool IsYes(const QVariant& v) { return v.toString().trimmed().compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0; }

}  // namespace

// ---- the page's widgets and menus ----

void TfrmPurchaseOrder::BuildReceiving(QWidget* page, QBoxLayout* buttons) {
  DateTimePicker2 = new QDateEdit(page);
  DateTimePicker2->setObjectName("DateTimePicker2");
  DateTimePicker2->setDisplayFormat("dd/MM/yyyy");
  DateTimePicker2->setCalendarPopup(true);
  DateTimePicker2->setDate(platform::Clock::Date());
  cbProcess = new QComboBox(page);
  cbProcess->setObjectName("cbProcess");
  // ProcessOption casts the selected index straight to TProcessOption, so the entries must stay in
  // the order of the enum's values. An entry added here also needs the upper bound of the clamp
  // there raised.
  for (auto o : {purchasing::TProcessOption::CreateSupplierInv, purchasing::TProcessOption::Cancel,
                 purchasing::TProcessOption::Reopen})
    cbProcess->addItem(purchasing::ProcessOptionText(o));
  AdvGlowButton10 = new QPushButton("Process Order", page);
  AdvGlowButton10->setObjectName("AdvGlowButton10");
  buttons->addWidget(new QLabel("Invoice date", page));
  buttons->addWidget(DateTimePicker2);
  buttons->addWidget(new QLabel("Process", page));
  buttons->addWidget(cbProcess);
  buttons->addWidget(AdvGlowButton10);
  // The supplier's invoice number is filed in a column of 30 characters.
  edtSupplierRef_2->setMaxLength(30);

  for (TColumn& c : gridProcess->Columns)
    c.Editable = MoneyFields().contains(c.FieldName) || QuantityFields().contains(c.FieldName) ||
                 TextFields().contains(c.FieldName);
  gridProcess->RefreshGrid();
  gridProcess->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
  gridProcess->OnEditCell = [this](int row, const QString& field, const QVariant& value) {
    return ProcessCellEdited(row, field, value);
  };

  connect(AdvGlowButton10, &QPushButton::clicked, this, [this] { AdvGlowButton10Click(); });
}

void TfrmPurchaseOrder::BuildReceivingMenus() {
  pmProcess->addSeparator();
  Orderedcostupdatecurrentcost1 = pmProcess->addAction("Ordered cost - update current cost");
  QMenu* status = pmLists->addMenu("Set Status");
  SetStatustoCancel1 = status->addAction("Cancel");
  Pending1 = status->addAction("Pending");
  connect(Orderedcostupdatecurrentcost1, &QAction::triggered, this, [this] { Orderedcostupdatecurrentcost1Click(); });
  connect(SetStatustoCancel1, &QAction::triggered, this, [this] { SetStatustoCancel1Click(); });
  connect(Pending1, &QAction::triggered, this, [this] { Pending1Click(); });

  QMenu* options = nullptr;
  for (QAction* a : MainMenu->actions())
    if (a->menu() && a->text() == QLatin1String("Options")) options = a->menu();
  if (!options) options = MainMenu->addMenu("Options");
  options->addSeparator();
  ProcessAll1 = options->addAction("Process All");
  Processallorders1 = options->addAction("Process all orders");
  CorrectGRVDate1 = options->addAction("Update GRV Date");
  QMenu* view = MainMenu->addMenu("View");
  GoodsReceived1 = view->addAction("Supplier Invoice - Goods Received");
  connect(ProcessAll1, &QAction::triggered, this, [this] { ProcessAll1Click(); });
  connect(Processallorders1, &QAction::triggered, this, [this] { Processallorders1Click(); });
  connect(CorrectGRVDate1, &QAction::triggered, this, [this] { CorrectGRVDate1Click(); });
  connect(GoodsReceived1, &QAction::triggered, this, [this] { GoodsReceived1Click(); });
}

// Refuses to close while a document is being processed. This matters in ProcessPendingDocuments,
// which handles window events between documents, so a close request can arrive in the middle of
// its loop.
void TfrmPurchaseOrder::FormCloseQuery(bool& CanClose) { CanClose = !fProcessing; }

purchasing::TProcessOption TfrmPurchaseOrder::ProcessOption() const {
  // With nothing selected the index is -1 and clamps to 0, the first option.
  return purchasing::TProcessOption(std::clamp(cbProcess->currentIndex(), 0, 2));
}

// ---- the lines: markup, posting, writing ----

void TfrmPurchaseOrder::AddMarkupColumn() {
  // When the loaded dataset lacks MARKUP, its fields and rows are rebuilt with one more. Each row
  // gets a null at the end, which keeps the values lined up with the names. If the field is
  // already there, only the figures are worked out again.
  if (qProcessDetail.FieldIndex("MARKUP") < 0) {
    QStringList fields = qProcessDetail.FieldNames();
    QList<QVariantList> rows;
    for (int row = 0; row < qProcessDetail.RecordCount(); ++row) {
      QVariantList values;
      for (int f = 0; f < fields.size(); ++f) values << qProcessDetail.Value(row, f);
      values << QVariant();
      rows << values;
    }
    fields << "MARKUP";
    qProcessDetail.SetData(fields, rows);
  }
  for (int row = 0; row < qProcessDetail.RecordCount(); ++row) CalcLineMarkup(row);
}

void TfrmPurchaseOrder::CalcLineMarkup(int pRow) {
  const auto money = [&](const char* f) { return Currency::FromVariant(qProcessDetail.Value(pRow, qProcessDetail.FieldIndex(f))); };
  const std::optional<double> markup =
      purchasing::LineMarkup(FixMarkup1->isChecked(), money("RETAILPRICE"), money("UNITCOST"), money("CURRENTPRICE"),
                             money("CURRENTCOST"), IsYes(qProcessDetail.Value(pRow, qProcessDetail.FieldIndex("VATINC"))),
                             TaxPercent());
  if (markup) qProcessDetail.SetValue(pRow, qProcessDetail.FieldIndex("MARKUP"), *markup);
}

// Works out what follows from a line's edited values, in the page's dataset only. The order
// counts: the fixed markup may replace RETAILPRICE, even one just typed, before CalcLineMarkup
// reads it. Callers run RecalcBalance afterwards, since BALANCE adds up ITEMTOTAL, and
// SaveProcessLine to store the result.
void TfrmPurchaseOrder::PostProcessLine(int pRow) {
  const auto field = [&](const char* f) { return qProcessDetail.FieldIndex(f); };
  const auto value = [&](const char* f) { return qProcessDetail.Value(pRow, field(f)); };
  const Currency cost = Currency::FromVariant(value("UNITCOST")), vat = Currency::FromVariant(value("ITEMVAT"));
  // A line of a product the store does not have yet has no markup to keep: its typed price stays.
  if (FixMarkup1->isChecked() && MainForm && !value("PRODUCTCOST").isNull())
    if (const std::optional<Currency> retail = purchasing::FixedMarkupRetail(
            cost, Currency::FromVariant(value("CURRENTPRICE")), Currency::FromVariant(value("CURRENTCOST")),
            IsYes(value("VATINC")), TaxPercent(), MainForm->Per_Vat))
      qProcessDetail.SetValue(pRow, field("RETAILPRICE"), retail->ToVariant());
  // The totals as the page loads them, the pack size counted.
  const double pack = value("CASESIZE").isNull() || value("CASESIZE").toDouble() <= 0 ? 1 : value("CASESIZE").toDouble();
  // QTY counts packs. With QTY 2, CASESIZE 6, UNITCOST 10.00 and ITEMVAT 1.50 there are 12 units:
  // cost 120.00, VAT 18.00 and total 138.00. A missing, zero or negative pack size counts as 1.
  const Currency units = Currency::FromDouble(value("QTY").toDouble()) * Currency::FromDouble(pack);
  qProcessDetail.SetValue(pRow, field("ITEMCOSTTOTAL"), (units * cost).Rounded(2).ToVariant());
  qProcessDetail.SetValue(pRow, field("ITEMVATTOTAL"), (units * vat).ToVariant());
  qProcessDetail.SetValue(pRow, field("ITEMTOTAL"), (units * (cost + vat)).ToVariant());
  const Currency product = Currency::FromVariant(value("PRODUCTCOST"));
  // The change against PRODUCTCOST in percent: from 8.00 to 10.00 gives 25.00. A zero PRODUCTCOST
  // gives 0, which avoids dividing by it.
  const Currency diff = product.IsZero() ? Currency() : ((cost - product) / product * Currency(100)).Rounded(2);
  qProcessDetail.SetValue(pRow, field("PER_COST_VAR"), diff.ToVariant());
  CalcLineMarkup(pRow);
}

// BALANCE is a running total down the page: lines of 138.00 and 50.00 show 138.00 and 188.00. A
// change in one line moves the balance of the lines below it, so all rows are done again.
void TfrmPurchaseOrder::RecalcBalance() {
  const int total = qProcessDetail.FieldIndex("ITEMTOTAL"), balance = qProcessDetail.FieldIndex("BALANCE");
  Currency sum;
  for (int row = 0; row < qProcessDetail.RecordCount(); ++row) {
    sum += Currency::FromVariant(qProcessDetail.Value(row, total));
    qProcessDetail.SetValue(row, balance, sum.ToVariant());
  }
}

// Copies the values of the rows first and then writes them in a single Write call, whose result is
// returned. The line totals, PER_COST_VAR, BALANCE and MARKUP are derived on the page and are not
// passed on.
bool TfrmPurchaseOrder::SaveProcessLine(const QList<int>& pRows) {
  QList<purchasing::RProcessLineValues> lines;
  for (int row : pRows) {
    const auto value = [&](const char* f) { return qProcessDetail.Value(row, qProcessDetail.FieldIndex(f)); };
    purchasing::RProcessLineValues l;
    l.LineID = value("BOOKOUTITEM").toInt();
    l.Qty = value("QTY").toDouble();
    l.Bonus = value("BONUS").toDouble();
    l.BackOrder = value("QTY_BACKORDER").toDouble();
    l.UnitCost = Currency::FromVariant(value("UNITCOST"));
    l.Retail = Currency::FromVariant(value("RETAILPRICE"));
    l.ItemVat = Currency::FromVariant(value("ITEMVAT"));
    l.Category = value("CATEGORY").toString();
    l.ItemCode = value("ITEMCODE").toString();
    lines << l;
  }
  return Write([&](const QSqlDatabase& db) {
    for (const purchasing::RProcessLineValues& l : lines) purchasing::WriteProcessLine(db, l);
  });
}

// Checks, posts and writes one typed cell; on false the line is as it was before. An unchanged
// value returns true without a write. The order is fixed: the line's own figures, the balances
// built from them, the write, and last the page totals, which change only after the write
// succeeded.
bool TfrmPurchaseOrder::ProcessCellEdited(int pRow, const QString& pField, const QVariant& pValue) {
  if (pRow < 0 || pRow >= qProcessDetail.RecordCount()) return false;
  const int at = qProcessDetail.FieldIndex(pField);
  if (at < 0) return false;
  if (qProcessDetail.Value(pRow, qProcessDetail.FieldIndex("STATUS")).toString() != QLatin1String("pending")) {
    platform::ShowMessage(purchasing::kOrderNotEditable);
    return false;
  }
  const QString text = pValue.toString().trimmed();
  QVariant typed = text;
  if (MoneyFields().contains(pField) || QuantityFields().contains(pField)) {
    // An emptied cell counts as 0, while text that cannot be read as a number is refused with a
    // message.
    const std::optional<double> n = text.isEmpty() ? std::optional<double>(0) : platform::Number(text);
    if (!n) {
      platform::ShowMessage("'" + text + "' is not a valid number");
      return false;
    }
    typed = MoneyFields().contains(pField) ? Currency::FromDouble(*n).ToVariant() : QVariant(*n);
  }
  if (qProcessDetail.Value(pRow, at) == typed) return true;
  // The line as it was, should its write fail.
  QVariantList before;
  // All fields are kept, because posting changes the totals, the markup and maybe the retail price
  // besides the typed cell.
  for (int f = 0; f < qProcessDetail.FieldNames().size(); ++f) before << qProcessDetail.Value(pRow, f);
  qProcessDetail.SetValue(pRow, at, typed);
  PostProcessLine(pRow);
  RecalcBalance();
  if (!SaveProcessLine({pRow})) {
    for (int f = 0; f < before.size(); ++f) qProcessDetail.SetValue(pRow, f, before[f]);
    // The rows below were given balances that include the rejected total, so they are added up
    // again.
    RecalcBalance();
    return false;
  }
  CalcProcessTotals();
  return true;
}

// Posts all lines again so that the retail prices follow the costs, then writes them together.
// Nothing happens with the option unticked or with no lines. If the write fails the document is
// read again from the store, as the dataset already holds the new figures.
void TfrmPurchaseOrder::ApplyFixedMarkup() {
  if (!FixMarkup1->isChecked() || qProcessDetail.IsEmpty()) return;
  // What a processed or cancelled document received stays as it was.
  if (ProcessValue("STATUS").toString() != QLatin1String("pending")) return;
  QList<int> rows;
  for (int row = 0; row < qProcessDetail.RecordCount(); ++row) {
    PostProcessLine(row);
    rows << row;
  }
  RecalcBalance();
  CalcProcessTotals();
  if (!SaveProcessLine(rows)) ReloadProcess(GridRow(gridProcess));
  gridProcess->viewport()->update();
}

void TfrmPurchaseOrder::Orderedcostupdatecurrentcost1Click() {
  if (qProcessDetail.IsEmpty()) return;
  if (ProcessValue("STATUS").toString() != QLatin1String("pending")) {
    platform::ShowMessage(purchasing::kOrderNotEditable);
    return;
  }
  const int current = qProcessDetail.FieldIndex("CURRENTCOST"), cost = qProcessDetail.FieldIndex("UNITCOST");
  QList<int> rows;
  for (int row = 0; row < qProcessDetail.RecordCount(); ++row) {
    // CURRENTCOST is replaced before the line is posted, because PostProcessLine feeds it to both
    // the fixed markup and the MARKUP figure.
    qProcessDetail.SetValue(row, current, qProcessDetail.Value(row, cost));
    PostProcessLine(row);
    rows << row;
  }
  RecalcBalance();
  CalcProcessTotals();
  if (!SaveProcessLine(rows)) ReloadProcess(GridRow(gridProcess));
  gridProcess->viewport()->update();
}

// ---- processing ----

purchasing::RProcessOutcome TfrmPurchaseOrder::ProcessPurchaseOrder(bool pPrompt) {
  // Processes the document shown on the page, not the selected list row, so the caller has to load
  // it first. An empty page gives back a default outcome. pPrompt is true for the button and false
  // in a run over the pending documents; besides being passed on, it decides how much of the form
  // is refreshed.
  purchasing::RProcessOutcome outcome;
  if (qProcessDetail.IsEmpty()) return outcome;
  // A cell still open for typing is posted first, or its value would be missing from what is
  // processed.
  gridProcess->PostEditor();
  purchasing::RProcessRequest r;
  r.BookOutID = ProcessValue("BOOKOUTID").toInt();
  r.Option = ProcessOption();
  r.Prompt = pPrompt;
  r.SupplierInvoice = edtSupplierRef_2->text();
  r.InvoiceDate = DateTimePicker2->date();
  r.Discount = edtDiscount->text();
  r.ExpenseDescription = edtExpense->text();
  r.ExpenseValue = edtExpenseValue->text();
  r.ExpenseAccountID = GoodsCatBox->currentIndex() < 0 ? -1 : GoodsCatBox->currentData().toInt();
  r.ZeroTotalsOption = CreateGRVTotalsZero1->isChecked();
  const QString ref = ProcessValue("REFERENCE").toString();
  outcome = purchasing::ProcessPurchaseOrder(r);
  if (outcome.Written()) {
    // In a run the lists are not reloaded after a document is processed; ProcessAll1Click and
    // Processallorders1Click do that once at the end. Any other written result reloads them at
    // once.
    if (pPrompt || outcome.Result != purchasing::TProcessResult::Processed) GetOrders();
    // The commands now act on the second list, which is why ProcessPendingDocuments sets DBGrid1
    // again around each document.
    if (outcome.Result == purchasing::TProcessResult::Processed) SetCurrentList(DBGrid2);
    LoadProcessDetail(ref, r.BookOutID);
    NewOrder();
    if (pPrompt) {
      PageControl1->setCurrentWidget(tbOrders);
      ShowInfoCaption();
    }
  }
  if (MainForm) MainForm->CommitWork();
  return outcome;
}

void TfrmPurchaseOrder::AdvGlowButton10Click() {
  if (!AdvGlowButton10->isEnabled()) return;
  // The button is disabled and fProcessing set for the whole call, so a second click is ignored
  // and FormCloseQuery refuses to close meanwhile. Both are put back before the automatic sync.
  AdvGlowButton10->setEnabled(false);
  fProcessing = true;
  ProcessPurchaseOrder(true);
  fProcessing = false;
  AdvGlowButton10->setEnabled(true);
  if (MainForm && MainForm->fAutoSyncActive) MainForm->DoAutoSync("Products_EditProd");
}

QStringList TfrmPurchaseOrder::ProcessPendingDocuments(TWait_Form* pWait) {
  // The documents as listed now: processing one leaves the others where they were.
  QList<int> documents;
  const int key = qPending.FieldIndex("BOOKOUTID");
  for (int row = 0; row < qPending.RecordCount(); ++row) documents << qPending.Value(row, key).toInt();
  QStringList failed;
  fProcessing = true;
  for (int document : documents) {
    // Cancelling takes effect between documents: the one in hand is finished, and the code after
    // the loop still clears fProcessing.
    if (pWait && pWait->Cancelled()) break;
    SetCurrentList(DBGrid1);
    int row = -1;
    // The row is looked up by document number each time, as a reload of the lists may have moved
    // it: with 11, 12 and 13 listed and 11 gone, 12 is at row 0 instead of 1. A document no longer
    // in the list is skipped but still counts as a step.
    for (int r = 0; r < qPending.RecordCount() && row < 0; ++r)
      if (qPending.Value(r, key).toInt() == document) row = r;
    if (row >= 0) {
      SetGridRow(DBGrid1, row);
      LoadChosenOrder();
      const purchasing::RProcessOutcome o = ProcessPurchaseOrder(false);
      if (o.Result == purchasing::TProcessResult::Failed) failed << o.Reference + ": " + o.Message;
    }
    SetCurrentList(DBGrid1);
    if (pWait) pWait->StepIt();
    // Lets the wait window repaint and take the user's cancel. Without a wait window the run
    // cannot be stopped this way.
    QCoreApplication::processEvents();
  }
  fProcessing = false;
  return failed;
}

namespace {
QString NotProcessed(const QStringList& failed) {
  // Starts with two line breaks so that it can follow another sentence; Processallorders1Click
  // shows it alone and trims them. No failures give an empty string.
  return failed.isEmpty() ? QString() : "\n\nNot processed (still pending):\n" + failed.join('\n');
}
}  // namespace

void TfrmPurchaseOrder::ProcessAll1Click() {
  // Each document processed resets the create page; the run ends one page back from where it began.
  QWidget* page = PageControl1->currentWidget();
  {
    TWait_Form wait(this);
    wait.setWindowTitle("Extracting Information...");
    wait.InfoLable->setText("Processing PO List...");
    wait.ProgressBar1->setValue(0);
    wait.Step = 1;
    // Set before the question, so both answers have to restore it. Qt stacks override cursors, and
    // one left over would keep the whole application on the wait cursor.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    SetCurrentList(DBGrid1);
    const int n = qPending.RecordCount();
    // The range ends at 1 or more, because a progress bar from 0 to 0 shows a busy indicator
    // instead of steps.
    wait.ProgressBar1->setRange(0, std::max(n, 1));
    if (platform::MessageDlg("All transactions (" + QString::number(n) + ") will be processed -> " +
                                 cbProcess->currentText().toUpper() + ". Continue?",
                             platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes) {
      wait.show();
      const QStringList failed = ProcessPendingDocuments(&wait);
      GetOrders();
      wait.hide();
      QGuiApplication::restoreOverrideCursor();
      platform::ShowMessage("Processing is done" + NotProcessed(failed));
    } else {
      QGuiApplication::restoreOverrideCursor();
    }
  }
  gridProcess->viewport()->update();
  // MovePage starts from the current page, so the page of the beginning is restored first. This
  // also happens when the question was answered with no.
  PageControl1->setCurrentWidget(page);
  MovePage(false);
  if (MainForm && MainForm->fAutoSyncActive) MainForm->DoAutoSync("Products_EditProd");
}

void TfrmPurchaseOrder::Processallorders1Click() {
  if (qPending.IsEmpty()) return;
  if (platform::MessageDlg("Would you like to process all pending orders?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  // ProcessPurchaseOrder reads the option from this box, so it is put on the supplier invoice
  // first and stays there afterwards. Process All uses whatever is selected instead.
  cbProcess->setCurrentIndex(int(purchasing::TProcessOption::CreateSupplierInv));
  const QStringList failed = ProcessPendingDocuments(nullptr);
  GetOrders();
  if (!failed.isEmpty()) platform::ShowMessage(NotProcessed(failed).trimmed());
}

// ---- the register and the status commands ----

void TfrmPurchaseOrder::GoodsReceived1Click() {
  // The access check also applies when Pending1Click leads here.
  if (!MainForm || !MainForm->CheckAccess(7, MainForm->The_UserID, true)) return;
  TPurchasingScreens::ShowGoodsRecieved(this, QString());
}

void TfrmPurchaseOrder::CorrectGRVDate1Click() {
  if (platform::MessageDlg("Update all GRV dates related to PO imports?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  if (!Write([](const QSqlDatabase& db) { purchasing::CorrectGRVDates(db); })) return;
  platform::ShowMessage("Process Completed Successfully");
}

// Reloads the lists whether or not the status was written, so they are brought up to date after a
// failure too.
bool TfrmPurchaseOrder::SetOrderStatus(const QString& pStatus, int pBookOutID) {
  const bool written = Write([&](const QSqlDatabase& db) {
    purchasing::SetOrderStatus(db, pStatus, pBookOutID, platform::Clock::Now());
  });
  GetOrders();
  return written;
}

void TfrmPurchaseOrder::SetStatustoCancel1Click() {
  if (CurrentListRow() < 0 || !MainForm) return;
  const int document = ListValue("BOOKOUTID").toInt();
  QString status;
  try {
    // Asked from the store and not taken from the list, which may have been loaded before the
    // document was processed elsewhere.
    status = purchasing::DocumentStatus(Db(), document);
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return;
  }
  // A processed document keeps what it received; cancelling it only marks it.
  if (status == QLatin1String("processed")) {
    if (platform::MessageDlg("This purchase order was processed: its stock and its supplier invoice stay as they "
                             "are. Set its status to cancelled?",
                             platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
      return;
    TKeepSignedInUser keep(*MainForm);
    if (!MainForm->CheckAccess(purchasing::kCostRiseRight, MainForm->The_UserID, true)) return;
  }
  SetOrderStatus("cancelled", document);
}

void TfrmPurchaseOrder::Pending1Click() {
  if (CurrentListRow() < 0) return;
  const int document = ListValue("BOOKOUTID").toInt();
  const QString ref = ListValue("REFERENCE").toString(), other = ListValue("REFERENCE_OTHER").toString();
  // Set inside the unit and read after it: false means the status was changed, true that goods
  // were found and no status was written.
  bool received = false;
  // The look and the change in one unit: goods another till receives meanwhile are seen.
  if (!Write([&](const QSqlDatabase& db) {
        received = purchasing::GoodsReceivedUnder(db, ref, other) > 0;
        if (!received) purchasing::SetOrderStatus(db, "pending", document, platform::Clock::Now());
      }))
    return;
  if (!received) {
    GetOrders();
    return;
  }
  platform::MessageDlg(purchasing::kPendingBlocked, platform::MsgType::Information, platform::mbOK);
  GoodsReceived1Click();
}
