// The supplier payment window: its controls, the ageing and band loading, the settlement discount and the
// checks before a payment is saved.
#include "pos/cashup/DebitU.h"
#include "platform/WaitCursor.h"

#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/cashup/CashOffice.h"
#include "pos/core/MainUnit.h"
#include "pos/stockservices/StatementDates.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace {

// Starts the main transaction before handing out the connection, so the reads here that go through
// it have a transaction to run in. The result goes straight into a query or a cashup call and is
// not kept in a member.
QSqlDatabase Db() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

QLineEdit* Box(QWidget* parent, const char* name, bool readOnly) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(readOnly);
  e->setMinimumWidth(90);
  return e;
}

// The percentage DiscPEditChange passes on with the discount: VAT plus the two further taxes of
// the main form. Without a main form it is 15, so the window still works on its own.
double TaxRate() { return MainForm ? MainForm->Per_Vat + MainForm->Per_Tax + MainForm->Per_Tax2 : 15; }

}  // namespace

// Builds the controls by hand, then wires them up, and calls FormCreate last because that fills
// the boxes and grid created here. Nothing is loaded for a supplier until FormShow or a choice in
// the look-up.
TDebitForm::TDebitForm(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("DebitForm");
  setWindowTitle("Make payment for goods purchased");
  SetPosition(poOwnerFormCenter);
  resize(960, 640);
  auto* root = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("Supplier", this));
  SuppBox = new QComboBox(this);
  SuppBox->setObjectName("SuppBox");
  SuppBox->setMinimumWidth(260);
  top->addWidget(SuppBox, 1);
  Button5 = new TAdvGlowButton("Go", this);
  Button5->setMinimumSize(60, 30);
  top->addWidget(Button5);
  top->addWidget(new QLabel("Statement Date", this));
  StatementDate = new QDateEdit(this);
  StatementDate->setCalendarPopup(true);
  StatementDate->setDisplayFormat("dd/MM/yyyy");
  top->addWidget(StatementDate);
  root->addLayout(top);

  auto* ageing = new QGridLayout;
  const char* ageCaptions[] = {"150 Days & over", "120-150 Days", "90-120 Days", "60-90 Days",
                               "30-60 Days",      "Current",      "TOTAL"};
  // Columns run from the oldest band (0) to "Current" (5), with the total at 6, while the period
  // ids run the other way. Box i therefore stands for band 5 - i, both when the figures are shown
  // and when a box is clicked. The filter is set on caption and box alike, so a click on either
  // loads the band.
  for (int i = 0; i < 7; ++i) {
    AgeLabels[size_t(i)] = new QLabel(ageCaptions[i], this);
    AgeEdits[size_t(i)] = Box(this, "AgeEdit", true);
    AgeEdits[size_t(i)]->setAlignment(Qt::AlignRight);
    ageing->addWidget(AgeLabels[size_t(i)], 0, i);
    ageing->addWidget(AgeEdits[size_t(i)], 1, i);
    AgeLabels[size_t(i)]->installEventFilter(this);
    AgeEdits[size_t(i)]->installEventFilter(this);
  }
  root->addLayout(ageing);

  auto* middle = new QHBoxLayout;
  auto* listSide = new QVBoxLayout;
  InvoiceGrid = new QTableWidget(0, 4, this);
  InvoiceGrid->setObjectName("InvoiceGrid");
  InvoiceGrid->setHorizontalHeaderLabels({"Type", "INV No", "TOTAL", "DATE"});
  InvoiceGrid->verticalHeader()->setVisible(false);
  InvoiceGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  InvoiceGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  const int widths[] = {40, 150, 100, 100};
  for (int c = 0; c < 4; ++c) InvoiceGrid->setColumnWidth(c, widths[c]);
  InvoiceGrid->horizontalHeader()->setStretchLastSection(true);
  listSide->addWidget(InvoiceGrid, 1);
  auto* totals = new QGridLayout;
  InvTotalEdit = Box(this, "InvTotalEdit", true);
  PaymentsMadeEdit = Box(this, "PaymentsMadeEdit", true);
  DiscGivenEdit = Box(this, "DiscGivenEdit", true);
  PayTypeBox = new QComboBox(this);
  PayTypeBox->addItems({"credit", "debit"});
  CashDrawerEdit = Box(this, "CashDrawerEdit", false);
  PayTypeLabel = new QLabel("Payment type", this);
  CashDrawerLabel = new QLabel("Cash Drawer", this);
  // A click on either of these two captions reloads the documents of the chosen band; see
  // eventFilter.
  PayTypeLabel->installEventFilter(this);
  CashDrawerLabel->installEventFilter(this);
  totals->addWidget(new QLabel("Inv Total", this), 0, 0);
  totals->addWidget(InvTotalEdit, 0, 1);
  totals->addWidget(new QLabel("Payments made", this), 0, 2);
  totals->addWidget(PaymentsMadeEdit, 0, 3);
  totals->addWidget(new QLabel("Discount given", this), 0, 4);
  totals->addWidget(DiscGivenEdit, 0, 5);
  totals->addWidget(PayTypeLabel, 1, 0);
  totals->addWidget(PayTypeBox, 1, 1);
  totals->addWidget(CashDrawerLabel, 1, 2);
  totals->addWidget(CashDrawerEdit, 1, 3);
  listSide->addLayout(totals);
  middle->addLayout(listSide, 3);

  auto* details = new QGroupBox("Payment details", this);
  auto* d = new QGridLayout(details);
  int row = 0;
  // Puts a caption and its control on the next line of the grid. The row counter is captured by
  // reference, so the period group, check box and buttons added below carry on from where the last
  // call stopped.
  const auto add = [&](const QString& caption, QWidget* w) {
    d->addWidget(new QLabel(caption, details), row, 0);
    d->addWidget(w, row++, 1);
  };
  DatePaid = new QDateEdit(details);
  DatePaid->setCalendarPopup(true);
  DatePaid->setDisplayFormat("dd/MM/yyyy");
  add("Date Paid", DatePaid);
  PayMethodBox = new QComboBox(details);
  PayMethodBox->setObjectName("PayMethodBox");
  add("Payment Type", PayMethodBox);
  add("Reference No", RefEdit = Box(details, "RefEdit", false));
  add("To settle", SettleEdit = Box(details, "SettleEdit", true));
  add("Disc %", DiscPEdit = Box(details, "DiscPEdit", false));
  add("Discount", DiscNEdit = Box(details, "DiscNEdit", false));
  add("To Settle", ToSettleEdit = Box(details, "ToSettleEdit", true));
  add("Payment amount", AmountEdit = Box(details, "AmountEdit", false));
  auto* periods = new QGroupBox("Payment period", details);
  auto* pv = new QGridLayout(periods);
  // The button ids are the band numbers LoadStatementPeriod takes, so a button's place in the
  // array, its id and its band must stay equal.
  PeriodBox = new QButtonGroup(this);
  for (int i = 0; i < 6; ++i) {
    // "&" is no shortcut mark here.
    PeriodButtons[size_t(i)] = new QRadioButton(QString(cashup::kBandNames[size_t(i)]).replace("&", "&&"), periods);
    PeriodBox->addButton(PeriodButtons[size_t(i)], i);
    pv->addWidget(PeriodButtons[size_t(i)], i / 2, i % 2);
  }
  d->addWidget(periods, row++, 0, 1, 2);
  cbFrom_Drawer = new QCheckBox("From Cash Drawer", details);
  d->addWidget(cbFrom_Drawer, row++, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  HalfButton = new TAdvGlowButton("Save", details);
  HalfButton->setMinimumSize(100, 36);
  CloseButton = new TAdvGlowButton("Close", details);
  CloseButton->setMinimumSize(100, 36);
  buttons->addWidget(HalfButton);
  buttons->addWidget(CloseButton);
  d->addLayout(buttons, row++, 0, 1, 2);
  middle->addWidget(details, 2);
  root->addLayout(middle, 1);
  SetCancelButton(CloseButton);

  // These boxes pass their Enter key through eventFilter, which moves the focus on from field to
  // field. RefEdit also needs the filter for its default text.
  for (QWidget* w : {static_cast<QWidget*>(DatePaid), static_cast<QWidget*>(PayMethodBox),
                     static_cast<QWidget*>(RefEdit), static_cast<QWidget*>(DiscPEdit),
                     static_cast<QWidget*>(DiscNEdit), static_cast<QWidget*>(CashDrawerEdit),
                     static_cast<QWidget*>(AmountEdit)})
    w->installEventFilter(this);

  // This signal comes from the user's choice alone, not from setCurrentIndex. Filling the list or
  // calling SelectSupplier therefore reads no ageing; code that selects a supplier must call
  // SuppBoxClick itself.
  connect(SuppBox, QOverload<int>::of(&QComboBox::activated), this, [this] { SuppBoxClick(); });
  connect(Button5, &QPushButton::clicked, this, [this] { SuppBoxClick(); });
  // idClicked is not sent by setChecked, so set_radio_group can check a button without calling
  // itself again.
  connect(PeriodBox, &QButtonGroup::idClicked, this, [this](int id) { set_radio_group(id); });
  // textEdited reports typing but not setText. The two discount handlers write into each other's
  // box, and with textChanged they would keep setting each other off.
  connect(DiscPEdit, &QLineEdit::textEdited, this, [this] { DiscPEditChange(); });
  connect(DiscNEdit, &QLineEdit::textEdited, this, [this] { DiscNEditChange(); });
  // Only the user's own click changes where the money comes from.
  connect(cbFrom_Drawer, &QCheckBox::clicked, this, [this](bool checked) { fTenderPayment = checked; });
  connect(HalfButton, &QPushButton::clicked, this, [this] { HalfButtonClick(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { close(); });
  FormCreate();
}

// Puts the window into its starting state. It runs inside the constructor, so whatever an opener
// sets, such as GSID, has to be set afterwards or it is overwritten here.
void TDebitForm::FormCreate() {
  fTenderPayment = true;
  cbFrom_Drawer->setChecked(true);
  fSuccess = false;
  CashDrawerEdit->setText(QString::number(MainForm ? MainForm->Read_CReg_ID() : 1));
  const QDate today = platform::Clock::Date();
  // The last day of this month, for example 30/04 on any day in April. It only holds until a
  // supplier is chosen, when ShowSupplierAgeing puts that supplier's own statement date in its
  // place.
  StatementDate->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
  GSID = 0;
  PayTypeBox->setCurrentIndex(0);
  // A failed read is reported and the window still opens, with whatever part of the lists was
  // filled.
  try {
    ReadSuppliers();
    ReadPayMethods();
  } catch (const std::exception& e) {
    ShowError("The suppliers could not be read.", e);
  }
  DatePaid->setDate(today);
  DiscPEdit->setText("0");
  DiscNEdit->setText("0");
  AmountEdit->setText("0");
  // Also gives the grid its trailing empty row, which AddDocRow counts on.
  ClearInvoiceGrid();
}

// The result tells whether the window was opened, not whether a payment was saved: closing it
// without saving also gives true. Without a main form there is no right to check.
bool TDebitForm::Execute(int pSupplierID, QWidget* owner) {
  // Whoever opens the window, paying a supplier needs its right.
  if (MainForm && !MainForm->CheckAccess(7, MainForm->The_UserID, true)) return false;
  TDebitForm form(owner);
  form.GSID = pSupplierID;
  form.ShowModal();
  return true;
}

// A supplier that is 0 or no longer in the list leaves the look-up empty and puts the focus there.
// Otherwise the ageing is read at once, as if the user had picked the supplier.
void TDebitForm::FormShow() {
  if (GSID != 0 && SelectSupplier(GSID)) {
    SuppBoxClick();
  } else {
    SuppBox->setFocus();
  }
}

void TDebitForm::ShowError(const QString& pWhat, const std::exception& e) {
  const auto* pe = dynamic_cast<const platform::Exception*>(&e);
  // When the connection turns out to be lost, its own message replaces the text of the exception,
  // which would only describe the statement that happened to fail.
  const bool lost = dmDBConnection && dmDBConnection->QueltoDBConnection.DropIfLost();
  const QString message = lost ? QString::fromLatin1(kLostLinkMessage) : pe ? pe->Message() : QString(e.what());
  // The log entry is cut to 150 characters; the dialog below shows the message in full.
  if (MainForm) MainForm->LogError((pWhat + " " + message).left(150), -1, "TDebitForm");
  platform::MessageDlg(pWhat + "\n" + message + "\nPlease try again.", platform::MsgType::Error, platform::mbOK);
}

void TDebitForm::ReadSuppliers() {
  SuppBox->clear();
  QSqlQuery q = ExecSql(Db(), "select SUPPLIERID, COMPANYNAME from SUPPLIER order by COMPANYNAME");
  while (q.next()) SuppBox->addItem(q.value(1).toString(), q.value(0).toInt());
  // A combo box selects its first item when it is filled. Clearing the selection keeps a payment
  // from going to the first supplier by default.
  SuppBox->setCurrentIndex(-1);
}

void TDebitForm::ReadPayMethods() {
  PayMethodBox->clear();
  QSqlQuery q = ExecSql(Db(), "select PAYMETHODID, METHOD from PAYMETHOD order by PAYMETHODID");
  while (q.next()) PayMethodBox->addItem(q.value(1).toString(), q.value(0).toInt());
  // Nothing is preselected here either, so SavePayment refuses until a method is picked.
  PayMethodBox->setCurrentIndex(-1);
}

// An unlisted supplier clears the selection but leaves SID at its former value, so callers must
// look at the result.
bool TDebitForm::SelectSupplier(int pSupplierID) {
  const int index = SuppBox->findData(pSupplierID);
  SuppBox->setCurrentIndex(index);
  if (index >= 0) SID = pSupplierID;
  return index >= 0;
}

// A key that is not in the list clears the selection, since findData then gives -1.
void TDebitForm::SelectPayMethod(int pMethodID) { PayMethodBox->setCurrentIndex(PayMethodBox->findData(pMethodID)); }

void TDebitForm::SuppBoxClick() {
  if (SuppBox->currentIndex() < 0) return;
  SID = SuppBox->currentData().toInt();
  ShowSupplierAgeing();
}

// Reads the supplier's statement date and ageing into the boxes. It does not touch the document
// grid, which changes only when a band is loaded.
void TDebitForm::ShowSupplierAgeing() {
  const platform::WaitCursor wait;
  try {
    if (MainForm) MainForm->RefreshAllTables();
    const QSqlDatabase db = Db();
    // This has to come before the ageing is read, because StatementDay() takes the date back out
    // of this box.
    StatementDate->setDate(stock::NextStatementDate(db, platform::Clock::Date(), SID));
    const cashup::RAgeing a = cashup::SupplierAgeing(db, SID, StatementDay(), MainForm ? MainForm->System_StartDate : QDate());
    // Bands[0] is the current one and belongs in box 5; Bands[5], the oldest, goes into box 0.
    for (int i = 0; i < 6; ++i) AgeEdits[size_t(i)]->setText(a.Bands[size_t(5 - i)].Format(2));
    AgeEdits[6]->setText(a.Total.Format(2));
  } catch (const std::exception& e) {
    ShowError("The supplier's account could not be read.", e);
  }
}

// Entry point for the radio buttons and for clicks on the ageing boxes. A number outside 0 to 5
// checks no button and then loads no documents, but the grid is still emptied.
void TDebitForm::set_radio_group(int ans) {
  if (ans >= 0 && ans < 6) PeriodButtons[size_t(ans)]->setChecked(true);
  PeriodInt = ans;
  AccAddBClick();
}

void TDebitForm::ClearInvoiceGrid() {
  // Going to 0 rows first drops the old cells; the single row added next has no items and is the
  // empty one the grid must end with.
  InvoiceGrid->setRowCount(0);
  InvoiceGrid->setRowCount(1);
  // ShowSettlement below works SettleT out from these two, so it becomes zero as well. The
  // discount boxes keep what was typed.
  ToSettle = DownTotal = Currency();
  PaymentsMadeEdit->clear();
  DiscGivenEdit->clear();
  ShowSettlement();
}

void TDebitForm::AddDocRow(const QString& type, const QString& invNo, const QString& total, const QString& date) {
  // The new row goes before the trailing empty one.
  const int row = InvoiceGrid->rowCount() - 1;
  // With only the empty row present this inserts at 0 and pushes that row to 1. The grid must have
  // at least one row, so ClearInvoiceGrid has to run first.
  InvoiceGrid->insertRow(row);
  const QString cells[] = {type, invNo, total, date};
  for (int c = 0; c < 4; ++c) InvoiceGrid->setItem(row, c, new QTableWidgetItem(cells[c]));
}

// Reloads the chosen band. The order matters: the grid is emptied, filled, then summed from its
// cells, and only after that can the settlement be shown. PeriodBoxChange comes last and sets the
// date the payment is booked against.
void TDebitForm::AccAddBClick() {
  if (SuppBox->currentText().trimmed().isEmpty()) return;
  ClearInvoiceGrid();
  if (PeriodInt >= 0 && PeriodInt <= 5) LoadStatementPeriod(PeriodInt);
  SumToSettle();
  // LoadStatementPeriod has already shown a settlement, but before the documents were summed, so
  // it has to be shown again with the new ToSettle.
  ShowSettlement();
  PeriodBoxChange();
}

// Adds the documents of one band to the grid and takes over its payments and discount. If the read
// fails, DownTotal stays at the zero ClearInvoiceGrid gave it.
void TDebitForm::LoadStatementPeriod(int pBand) {
  const platform::WaitCursor wait;
  try {
    const cashup::RStatementBand b = cashup::LoadStatementPeriod(Db(), SID, StatementDay(), pBand);
    FirstDate = b.Period.First;
    LastDate = b.Period.Last;
    // SumToSettle parses the total back out of its cell, so the text written here must remain
    // readable by Currency::Parse.
    for (const cashup::RStatementDoc& doc : b.Docs)
      AddDocRow(doc.Type, doc.InvNo, doc.Total.ToString(), QLocale::c().toString(doc.Date, "dd/MM/yyyy"));
    DownTotal = b.DownTotal;
    PaymentsMadeEdit->setText(DownTotal.Format(2));
    DiscGivenEdit->setText(b.DiscountGiven.Format(2));
  } catch (const std::exception& e) {
    ShowError("The supplier's documents could not be read.", e);
  }
  ShowSettlement();
}

void TDebitForm::SumToSettle() {
  std::vector<cashup::RStatementDoc> docs;
  for (int r = 0; r < InvoiceGrid->rowCount(); ++r) {
    const auto* type = InvoiceGrid->item(r, 0);
    const auto* total = InvoiceGrid->item(r, 2);
    // The trailing empty row has no items and is passed over here; a total that cannot be read is
    // skipped below.
    if (!type || !total) continue;
    const std::optional<Currency> amount = Currency::Parse(total->text());
    if (!amount) continue;
    // The sum gets just type and amount; the number and date are left blank.
    docs.push_back({type->text(), QString(), *amount, QDate()});
  }
  ToSettle = cashup::SumToSettle(docs);
}

// Works out what is still open. With documents of 1000.00, payments of 300.00 and a discount of
// 50.00, SettleT is 700.00 and the box after discount shows 650.00. A discount that cannot be read
// counts as none. SettleT itself stays before discount, as both discount handlers start from it.
void TDebitForm::ShowSettlement() {
  InvTotalEdit->setText(ToSettle.Format(2));
  SettleT = ToSettle - DownTotal;
  SettleEdit->setText(SettleT.Format(2));
  const std::optional<Currency> discount = Currency::Parse(DiscNEdit->text());
  ToSettleEdit->setText((discount ? SettleT - *discount : SettleT).Format(2));
}

void TDebitForm::PeriodBoxChange() {
  const int entry = PeriodBox->checkedId();
  // With no period chosen DownDate keeps its value; if it was never set, SavePayment uses today
  // instead.
  if (entry < 0) return;
  QDate first, last;
  cashup::GetStatmentDates(StatementDay(), first, last);
  // Steps back one statement period at a time by asking for the period that holds the day before
  // the current first day. Entry 0 takes no step; entry 2 takes two, ending on the first day of
  // the second period before the statement's own.
  for (int k = 0; k < entry; ++k) cashup::GetStatmentDates(first.addDays(-1), first, last);
  DownDate = first;
}

void TDebitForm::DiscPEditChange() {
  const QString text = DiscPEdit->text().trimmed();
  // An empty box is a value still being typed, so the other boxes are left alone.
  if (text.isEmpty()) return;
  // With nothing to settle a percentage has no base, so the discount is simply 0.
  if (SettleT.IsZero()) {
    DiscNEdit->setText("0");
    ToSettleEdit->setText(SettleT.Format(2));
    return;
  }
  const std::optional<Currency> percent = Currency::Parse(text);
  if (!percent) {
    platform::ShowMessage("Only enter real values for Disc %!");
    return;
  }
  const std::optional<Currency> discount = cashup::DiscountForPercent(SettleT, percent->ToDouble(), TaxRate());
  // No discount can be given for this percentage, and the amounts already shown stay.
  if (!discount) return;
  DiscNEdit->setText(discount->Format(2));
  ToSettleEdit->setText((SettleT - *discount).Format(2));
}

void TDebitForm::DiscNEditChange() {
  const QString text = DiscNEdit->text().trimmed();
  if (text.isEmpty()) return;
  if (SettleT.IsZero()) {
    DiscPEdit->setText("0.000");
    ToSettleEdit->setText(SettleT.Format(2));
    return;
  }
  const std::optional<Currency> discount = Currency::Parse(text);
  if (!discount) {
    platform::ShowMessage("Only enter currency values for Discount!");
    return;
  }
  DiscPEdit->setText(cashup::PercentForDiscount(SettleT, *discount));
  ToSettleEdit->setText((SettleT - *discount).Format(2));
}

QStringList TDebitForm::ListedInvoices() const {
  QStringList numbers;
  for (int r = 0; r < InvoiceGrid->rowCount(); ++r) {
    const auto* item = InvoiceGrid->item(r, 1);
    // Blank is judged on the trimmed text, but the number is passed on exactly as listed, and a
    // number listed twice appears twice.
    if (item && !item->text().trimmed().isEmpty()) numbers << item->text();
  }
  return numbers;
}

// Checks the entries one by one and writes nothing until SaveSupplierPayment near the end. True
// means saved. Some refusals are silent: an empty discount box, an amount of zero or less, or a
// "no" to the question. Without pPrompt the description is not asked for, but the confirmation
// still is.
bool TDebitForm::SavePayment(bool pPrompt) {
  const QString supplier = SuppBox->currentText().trimmed();
  if (supplier.isEmpty() || SuppBox->currentIndex() < 0) {
    platform::ShowMessage("Select a supplier first");
    return false;
  }
  const QString method = PayMethodBox->currentIndex() >= 0 ? PayMethodBox->currentText() : QString();
  bool drawerOk = false;
  // A drawer that is no number stops a cash payment right here; for other methods it is caught
  // after the confirmation.
  const int drawer = CashDrawerEdit->text().trimmed().toInt(&drawerOk);
  if (method.toUpper() == QLatin1String("CASH") && !drawerOk) {
    platform::ShowMessage("Cash drawer number must be an integer 1 - 10");
    return false;
  }
  const int user = MainForm ? MainForm->The_UserID : 0;
  try {
    if (!ExecSql(Db(), "select 1 from USERS where USERID = ?", {user}).next()) {
      platform::ShowMessage("Password not valid!");
      return false;
    }
  } catch (const std::exception& e) {
    ShowError("The user could not be checked.", e);
    return false;
  }
  if (DiscPEdit->text().trimmed().isEmpty() || DiscNEdit->text().trimmed().isEmpty()) return false;
  // The percentage only has to be readable. What is saved is the discount amount, rounded to two
  // decimals.
  const std::optional<Currency> percent = Currency::Parse(DiscPEdit->text());
  const std::optional<Currency> discountText = Currency::Parse(DiscNEdit->text());
  if (!percent || !discountText) {
    platform::ShowMessage("Enter real values for discount!");
    return false;
  }
  const Currency discount = discountText->Rounded(2);
  if (AmountEdit->text().trimmed().isEmpty() || method.trimmed().isEmpty() || RefEdit->text().trimmed().isEmpty()) {
    platform::ShowMessage("All fields need to be completed");
    return false;
  }
  const std::optional<Currency> amount = Currency::Parse(AmountEdit->text());
  if (!amount) {
    platform::ShowMessage("Please only enter currency values for payment");
    AmountEdit->setFocus();
    AmountEdit->selectAll();
    return false;
  }
  if (amount->IsZero()) return false;
  if (PayMethodBox->currentIndex() < 0) {
    platform::ShowMessage("Please select the payment method");
    PayMethodBox->setFocus();
    return false;
  }
  if (PeriodBox->checkedId() < 0) {
    platform::ShowMessage("Please enter the payment period");
    PeriodButtons[0]->setFocus();
    return false;
  }
  const QString payType = PayTypeBox->currentText();
  // "debit" means money coming back from the supplier; it turns round both the question and the
  // description.
  const bool receive = payType == QLatin1String("debit");
  const QString question = receive ? "Receive " + method + " payment " + amount->Format(2) + " from " + supplier + " now?"
                                   : "Make " + method + " payment " + amount->Format(2) + " to " + supplier + " now?";
  // The default description, for example "Cash Payment To: Bakery". With pPrompt the user can
  // change it but not leave it blank.
  QString description = receive ? method + " Payment From: " + supplier : method + " Payment To: " + supplier;
  // The payment type gives the direction, not the sign, so a negative amount is refused.
  if (*amount < Currency()) return false;
  if (platform::MessageDlg(question, platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return false;
  if (pPrompt) {
    if (!platform::Dialogs::Instance().InputQuery("Description", "Enter", description)) return false;
    if (description.trimmed().isEmpty()) {
      platform::ShowMessage("Please enter a description");
      return false;
    }
  }
  if (!drawerOk) {
    // A drawer that is no number stops the save before anything is written.
    platform::ShowMessage("'" + CashDrawerEdit->text() + "' is not a valid integer value");
    return false;
  }
  cashup::RSupplierPayment p;
  // The key comes from SID but the name from the look-up. They agree as long as the selection is
  // changed through SuppBoxClick or a successful SelectSupplier.
  p.SupplierID = SID;
  p.SupplierName = supplier;
  p.Amount = *amount;
  p.Discount = discount;
  p.Reference = RefEdit->text();
  p.PaymentType = payType;
  p.MethodID = PayMethodBox->currentData().toInt();
  p.MethodName = method;
  p.FromDrawer = cbFrom_Drawer->isChecked();
  // Follows only the user's own clicks on the check box, so it can differ from FromDrawer when
  // code has set the box.
  p.TenderPayment = fTenderPayment;
  p.CashDrawer = drawer;
  p.UserID = user;
  p.DownDate = DownDate.isValid() ? DownDate : platform::Clock::Date();
  p.DatePaid = DatePaid->date();
  p.Description = description;
  p.InvoiceNos = ListedInvoices();
  const platform::WaitCursor wait;
  try {
    // Looked up before the save, so a failure here ends the attempt with no payment written.
    p.SuppliersCatID = cashoffice::GetExpenseCat("SUPPLIERS", "CONTROL SUPPLIERS");
  } catch (const std::exception& e) {
    ShowError("The payment could not be saved.", e);
    return false;
  }
  // On failure the entries and totals stay as they are, so the user can try again.
  if (!cashup::SaveSupplierPayment(p, PaymentRows)) return false;
  // With SettleT at zero the discount handlers give 0 until a band is loaded again. The ageing is
  // then read anew, so that it includes this payment.
  ToSettle = SettleT = Currency();
  ShowSupplierAgeing();
  fSuccess = true;
  return true;
}

// Returning false lets the control handle the event as usual; true swallows it. Only an Enter key
// that moved the focus or started a save is swallowed.
bool TDebitForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    for (int i = 0; i < 7; ++i)
      if (watched == AgeEdits[size_t(i)] || watched == AgeLabels[size_t(i)]) {
        // Box 0, the oldest, gives band 5 and box 5 gives band 0. The total, box 6, belongs to no
        // band and loads nothing.
        if (i < 6) set_radio_group(5 - i);
        return false;
      }
    if (watched == PayTypeLabel || watched == CashDrawerLabel) AccAddBClick();
    return false;
  }
  // Entering an empty reference box fills in the payment date, selected so that typing replaces
  // it. A reference already there is kept.
  if (event->type() == QEvent::FocusIn && watched == RefEdit && RefEdit->text().isEmpty()) {
    RefEdit->setText(QLocale::c().toString(DatePaid->date(), "dd/MM/yyyy"));
    RefEdit->selectAll();
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    QWidget* next = nullptr;
    // Enter walks from date to method, reference, percentage, discount and amount. The cash drawer
    // box joins the chain at the amount.
    if (watched == DatePaid) next = PayMethodBox;
    else if (watched == PayMethodBox) next = RefEdit;
    else if (watched == RefEdit) next = DiscPEdit;
    else if (watched == DiscPEdit) next = DiscNEdit;
    else if (watched == DiscNEdit || watched == CashDrawerEdit) next = AmountEdit;
    if (next) {
      next->setFocus();
      if (next == PayMethodBox) PayMethodBox->showPopup();
      return true;
    }
    // The amount is the last field, so Enter here does the same as the Save button.
    if (watched == AmountEdit) {
      SavePayment(true);
      return true;
    }
  }
  return false;
}
