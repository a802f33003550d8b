/*
 * Shows the payment form on top of TClientPaymentModel: the widgets hold what the user types, the
 * model does the sums, and Pull and Push copy between the two. A typical action pulls the boxes,
 * lets the model work and pushes the results back, with fPushing set during programmed changes so
 * that handlers stay quiet. Guarded shows a failure to the user, or passes it on when the form
 * runs inside a caller's unit. Saving goes through the model's checks, the prompts and then the
 * posting, either in a write unit of its own or in the caller's, where the slip waits in
 * AfterCommit.
 */
#include "pos/clients/ClientPaymentU.h"

#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/cashup/CashOffice.h"
#include "pos/cashup/DrawerMovements.h"
#include "pos/clients/ClientTotals.h"
#include "pos/clients/ViewClientU.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace clients {

namespace {

// Oldest first, with the total last. ShowAgeAnalysis fills its values in this same order, and
// eventFilter turns a box position into a period index, so the three must change together.
const char* const kAgeCaptions[] = {"150 Days & over", "120-150 Days", "90-120 Days", "60-90 Days",
                                    "30-60 Days",      "Current",      "TOTAL"};
// Newest first, the reverse of the age captions. The position in this list is the period index the
// model works with.
const char* const kPeriods[] = {"Current", "30-60 Days", "60-90 Days", "90-120 Days", "120-150 Days",
                                "150 Days & over"};
// Runs parallel to kPeriods: period index 2, "60-90 Days", hands 60 to the model's AddAccDays.
const int kPeriodDays[] = {0, 30, 60, 90, 120, 150};

QSqlDatabase Db() { return dmDBConnection->QueltoDBConnection.Db(); }

QLineEdit* Box(QWidget* parent, bool readOnly, const QString& text = QString()) {
  auto* e = new QLineEdit(text, parent);
  e->setReadOnly(readOnly);
  return e;
}

// What a failure of the store says to the user: its own message (a lost server's asks to try again once it
// answers; a statement's failure carries no statement).
void ShowFailure(const std::exception& e) {
  const auto* own = dynamic_cast<const platform::Exception*>(&e);
  platform::MessageDlg(own ? own->Message() : QString::fromLocal8Bit(e.what()), platform::MsgType::Error,
                       platform::mbOK);
}

// Wraps a slot so that an exception ends in a message box instead of escaping into Qt's event
// loop, which does not support that. The generic arguments accept whatever the signal passes and
// drop it.
template <class F>
auto Safe(F f) {
  return [f = std::move(f)](auto&&...) {
    try {
      f();
    } catch (const std::exception& e) {
      ShowFailure(e);
    }
  };
}

}  // namespace

// Builds the widgets, connects them and only then loads the lists and clears the grid, because
// both of those work on widgets that must already exist.
TClientPayment::TClientPayment(QWidget* owner) : platform::Form(owner) {
  setObjectName("ClientPayment");
  setWindowTitle("Receive client payments");
  SetPosition(poScreenCenter);
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  CompBox = new QComboBox(this);
  ContactBox = new QComboBox(this);
  StatementDate = new QDateEdit(this);
  StatementDate->setCalendarPopup(true);
  for (auto [caption, w] : {std::pair<const char*, QWidget*>{"Company Name", CompBox}, {"Contact Person", ContactBox},
                            {"Statement date", StatementDate}}) {
    top->addWidget(new QLabel(caption, this));
    top->addWidget(w, w == StatementDate ? 0 : 1);
  }
  layout->addLayout(top);

  auto* ages = new QGridLayout;
  for (int i = 0; i < 7; ++i) {
    auto* caption = new QLabel(kAgeCaptions[i], this);
    caption->setObjectName(QString("AgeLabel%1").arg(i));
    AgeEdits[size_t(i)] = Box(this, true);
    ages->addWidget(caption, 0, i);
    ages->addWidget(AgeEdits[size_t(i)], 1, i);
    // The first six boxes react to a click by loading their period. The seventh, the total, has no
    // period and gets no filter.
    if (i < 6) {
      caption->installEventFilter(this);
      AgeEdits[size_t(i)]->installEventFilter(this);
    }
  }
  layout->addLayout(ages);

  auto* middle = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  TransGrid = new QTableWidget(this);
  TransGrid->setColumnCount(6);
  TransGrid->horizontalHeader()->hide();
  TransGrid->verticalHeader()->hide();
  TransGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TransGrid->setWordWrap(false);
  TransGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  TransGrid->installEventFilter(this);
  left->addWidget(TransGrid, 1);
  auto* under = new QGridLayout;
  InvTotalEdit = Box(this, true);
  PaymentsEdit = Box(this, true);
  DiscGivenEdit = Box(this, true);
  C_Box = new QComboBox(this);
  C_Box->addItems({"credit", "debit"});
  DrawerEdit = Box(this, false, "0");
  auto* typeLabel = new QLabel("Payment type", this);
  auto* drawerLabel = new QLabel("Cash Drawer", this);
  // A press on either of these captions reloads the grid; eventFilter recognises them by their
  // text.
  typeLabel->installEventFilter(this);
  drawerLabel->installEventFilter(this);
  under->addWidget(new QLabel("Inv total", this), 0, 0);
  under->addWidget(InvTotalEdit, 1, 0);
  under->addWidget(new QLabel("Payments received", this), 0, 1);
  under->addWidget(PaymentsEdit, 1, 1);
  under->addWidget(new QLabel("Discount given", this), 0, 2);
  under->addWidget(DiscGivenEdit, 1, 2);
  under->addWidget(typeLabel, 0, 3);
  under->addWidget(C_Box, 1, 3);
  under->addWidget(drawerLabel, 0, 4);
  under->addWidget(DrawerEdit, 1, 4);
  left->addLayout(under);
  middle->addLayout(left, 3);

  auto* panel = new QGroupBox("***Payment details***", this);
  auto* form = new QGridLayout(panel);
  DateReceived = new QDateEdit(panel);
  DateReceived->setCalendarPopup(true);
  MethodBox = new QComboBox(panel);
  RefEdit = Box(panel, false);
  SettleEdit = Box(panel, true);
  DiscNEdit = Box(panel, false, "0");
  DiscPEdit = Box(panel, false, "0");
  ToSettleEdit = Box(panel, true);
  DownEdit = Box(panel, false);
  PeriodBox = new QComboBox(panel);
  // Filled before the signal is connected further down, so adding the items does not trigger
  // PeriodBoxChange.
  for (const char* p : kPeriods) PeriodBox->addItem(p);
  cbFrom_Drawer = new QCheckBox("From Cash Drawer", panel);
  cbFrom_Drawer->setChecked(true);
  HalfButton = new QPushButton("&Save", panel);
  const std::pair<const char*, QWidget*> rows[] = {
      {"Date received", DateReceived}, {"Payment type", MethodBox}, {"Reference No", RefEdit},
      {"To settle", SettleEdit},       {"Disc %", DiscNEdit},       {"Discount", DiscPEdit},
      {"To Settle", ToSettleEdit},     {"Payment amount", DownEdit}, {"For period", PeriodBox}};
  int r = 0;
  for (const auto& [caption, w] : rows) {
    form->addWidget(new QLabel(caption, panel), r, 0);
    form->addWidget(w, r++, 1);
  }
  form->addWidget(cbFrom_Drawer, r++, 1);
  form->addWidget(HalfButton, r, 1);
  ClearButton = new QPushButton("&Clear All", panel);
  DeleteButton = new QPushButton("&Delete", panel);
  // Both buttons start hidden, though they are connected below. The Delete key on the grid reaches
  // DeleteEntry without them.
  ClearButton->hide();
  DeleteButton->hide();
  middle->addWidget(panel, 2);
  layout->addLayout(middle, 1);
  resize(980, 620);

  connect(HalfButton, &QPushButton::clicked, this, Safe([this] { HalfButtonClick(); }));
  connect(DownEdit, &QLineEdit::returnPressed, this, Safe([this] {
            if (!DownEdit->text().trimmed().isEmpty()) SaveDownPayment();
          }));
  // textEdited fires for typing but not for setText, so the amount Push writes into one discount
  // box does not start the calculation of the other and send the two round in a circle.
  connect(DiscNEdit, &QLineEdit::textEdited, this, Safe([this] {
            if (DiscNEdit->hasFocus()) DiscNEditChange();
          }));
  connect(DiscPEdit, &QLineEdit::textEdited, this, Safe([this] {
            if (DiscPEdit->hasFocus()) DiscPEditChange();
          }));
  // Unlike textEdited, this signal also fires when the program sets the index, so fPushing has to
  // filter out the changes made by Push.
  connect(PeriodBox, &QComboBox::currentIndexChanged, this, Safe([this] {
            if (!fPushing) PeriodBoxChange();
          }));
  // Picking a received date moves DownDate to that day as well. A period chosen afterwards
  // replaces it with the first day of that period, so the later choice wins.
  connect(DateReceived, &QDateEdit::dateChanged, this, Safe([this] {
            if (!fPushing) Model.DownDate = DateReceived->date();
          }));
  connect(StatementDate, &QDateEdit::editingFinished, this, Safe([this] {
            if (!fPushing) ShowAgeAnalysis();
          }));
  // Together with FromCashDrawer, which Pull takes from the same box, this decides the route of
  // the money: clearing the box turns both flags off, and PostClientPayment then writes a plain
  // cash-book row.
  connect(cbFrom_Drawer, &QCheckBox::clicked, this, [this](bool on) { Model.fTenderPayment = on; });
  // activated fires when the user picks an entry, not when LoadLists or StartUp changes the box,
  // so filling the lists does not restart the form.
  connect(CompBox, &QComboBox::activated, this, Safe([this] { ClientPicked(CompBox->currentData().toInt()); }));
  connect(ContactBox, &QComboBox::activated, this,
          Safe([this] { ClientPicked(ContactBox->currentData().toInt()); }));
  connect(ClearButton, &QPushButton::clicked, this, Safe([this] {
            if (platform::MessageDlg("Clear All?", platform::MsgType::Confirmation, platform::mbYesNo) ==
                platform::mrYes)
              ClearTransGrid();
          }));
  connect(DeleteButton, &QPushButton::clicked, this, Safe([this] { DeleteEntry(); }));
  // Enter walks the payment details.
  const std::pair<QLineEdit*, QWidget*> next[] = {
      {RefEdit, DiscNEdit}, {DiscNEdit, DiscPEdit}, {DiscPEdit, DownEdit}, {DrawerEdit, DownEdit}};
  for (const auto& [from, to] : next)
    connect(from, &QLineEdit::returnPressed, this, [this, to = to] {
      if (!SkipPrompts) to->setFocus();
    });
  RefEdit->installEventFilter(this);

  // FormCreate
  gOTID = 0;
  fTenderPayment = true;
  // Without a main window the register number falls back to 1. It becomes the proposed drawer,
  // which the user can overwrite.
  Model.fFromCashDrawer = MainForm ? MainForm->Read_CReg_ID() : 1;
  DrawerEdit->setText(QString::number(Model.fFromCashDrawer));
  Model.CashDrawer = DrawerEdit->text();
  MakePayMent = SkipPrompts = false;
  Guarded([this] { LoadLists(); });
  ClearTransGrid();
}

// The flag stays up while the boxes are refilled, so that Pull cannot copy a half-filled selection
// into the model.
void TClientPayment::LoadLists() {
  fPushing = true;
  CompBox->clear();
  ContactBox->clear();
  QSqlQuery c = ExecSql(Db(), "select COMPANY, CLIENTID from CLIENTDETAILS order by COMPANY");
  while (c.next()) CompBox->addItem(c.value(0).toString(), c.value(1));
  QSqlQuery n = ExecSql(Db(),
                        "select trim(coalesce(COMPANY, '') || ' ' || coalesce(FIRSTNAME, '') || ' ' || "
                        "coalesce(LASTNAME, '')) as NAME, CLIENTID from CLIENTDETAILS order by 1");
  while (n.next()) ContactBox->addItem(n.value(0).toString(), n.value(1));
  MethodBox->clear();
  QSqlQuery m = ExecSql(Db(), "select PAYMETHODID, METHOD from PAYMETHOD order by METHOD");
  while (m.next()) MethodBox->addItem(m.value(1).toString(), m.value(0));
  // No method is preselected. Pull then reports MethodID 0, and CheckPayment asks for the missing
  // field instead of booking under whichever method sorts first.
  MethodBox->setCurrentIndex(-1);
  fPushing = false;
}

// Does nothing during a push, when some boxes still show old values that would overwrite the
// model's new ones. A combo box without a selection gives 0 or empty text, which the checks treat
// as not filled in.
void TClientPayment::Pull() {
  if (fPushing) return;
  Model.PaymentType = C_Box->currentText();
  Model.CashDrawer = DrawerEdit->text();
  Model.DiscP = DiscNEdit->text();
  Model.Discount = DiscPEdit->text();
  Model.Amount = DownEdit->text();
  Model.Reference = RefEdit->text();
  Model.MethodID = MethodBox->currentIndex() >= 0 ? MethodBox->currentData().toInt() : 0;
  Model.Method = MethodBox->currentIndex() >= 0 ? MethodBox->currentText() : QString();
  Model.PeriodIndex = PeriodBox->currentIndex();
  Model.FromCashDrawer = cbFrom_Drawer->isChecked();
  Model.DateReceived = DateReceived->date();
  Model.StatementDate = StatementDate->date();
  Model.Company = CompBox->currentIndex() >= 0 ? CompBox->currentText() : QString();
  Model.Contact = ContactBox->currentIndex() >= 0 ? ContactBox->currentText() : QString();
}

// Amount, reference, drawer, method and received date are not written back, because the model's
// calculations never change them.
void TClientPayment::Push() {
  fPushing = true;
  // setText moves the cursor to the end even for equal text. Skipping equal text keeps the cursor
  // in place in the discount box the user is typing in.
  const auto set = [](QLineEdit* e, const QString& t) {
    if (e->text() != t) e->setText(t);
  };
  set(InvTotalEdit, Model.InvTotal);
  set(PaymentsEdit, Model.PaymentsReceived);
  set(DiscGivenEdit, Model.DiscountGiven);
  set(SettleEdit, Model.ToSettleBox);
  set(ToSettleEdit, Model.ToSettleAfter);
  set(DiscNEdit, Model.DiscP);
  set(DiscPEdit, Model.Discount);
  C_Box->setCurrentText(Model.PaymentType);
  PeriodBox->setCurrentIndex(Model.PeriodIndex);
  StatementDate->setDate(Model.StatementDate);
  // One heading row plus the entries, and never fewer than two rows: an empty grid shows the
  // heading and a blank line, three entries make four rows. Entry n of the model therefore sits in
  // table row n + 1.
  TransGrid->setRowCount(int(std::max<size_t>(2, Model.Grid.size() + 1)));
  const char* const headings[] = {"Type", "INV No", "TOTAL", "ORDER No", "DATE", "T-ID"};
  const int widths[] = {80, 80, 80, 180, 80, 80};
  for (int c = 0; c < 6; ++c) {
    TransGrid->setItem(0, c, new QTableWidgetItem(headings[c]));
    TransGrid->setColumnWidth(c, widths[c]);
  }
  for (int row = 1; row < TransGrid->rowCount(); ++row) {
    const bool filled = size_t(row) <= Model.Grid.size();
    const RInvoiceGridRow g = filled ? Model.Grid[size_t(row - 1)] : RInvoiceGridRow{};
    const QString cells[] = {g.Type, g.InvNo, g.Total, g.OrderNo, g.Date, g.TID};
    for (int c = 0; c < 6; ++c) TransGrid->setItem(row, c, new QTableWidgetItem(cells[c]));
  }
  fPushing = false;
}

// Opening the form always starts it as a received payment ("debit").
void TClientPayment::FormShow() {
  fUpdateBank = true;
  AtStartUp(true);
}

// Has two modes. On its own the form starts the transaction, shows a failure and returns false.
// Inside a caller's unit it leaves the transaction alone and rethrows, so that the caller can roll
// back everything.
bool TClientPayment::Guarded(const std::function<void()>& work) {
  try {
    // A connection dropped while the server was gone opens again here, once it answers.
    if (!fInCallerUnit && dmDBConnection) dmDBConnection->MainTransaction.StartTransaction();
    work();
    return true;
  } catch (const std::exception& e) {
    if (fInCallerUnit) throw;
    // The work may have thrown while fPushing was set. Left set, it would make Pull return at
    // once, and later input would never reach the model.
    fPushing = false;
    ShowFailure(e);
    return false;
  }
}

void TClientPayment::AtStartUp(bool Credit_Debit) {
  Guarded([&] { StartUp(Credit_Debit); });
}

// Puts the form into its opening state for the current CID. Values go into the model first and
// reach the boxes through Push, before the first Pull; otherwise that Pull would bring the
// previous client's statement date and period back.
void TClientPayment::StartUp(bool Credit_Debit) {
  if (MainForm && !fInCallerUnit) MainForm->RefreshAllTables();
  Model.PaymentType = Credit_Debit ? "debit" : "credit";
  C_Box->setCurrentText(Model.PaymentType);
  // Driven by the till, the lists the form was made with serve.
  if (!SkipPrompts) LoadLists();
  Model.DownTotal = Currency();
  Model.ClearTransGrid();
  fPushing = true;
  DateReceived->setDate(platform::Clock::Now().date());
  fPushing = false;
  Model.DownDate = DateReceived->date();
  // When taking a payment, or when no client screen is open, the general statement date applies;
  // otherwise the form follows the date shown on the client screen.
  Model.StatementDate = MakePayMent || !ViewClientF ? GetStatementDate() : ViewClientF->StatementDate->date();
  Model.PeriodIndex = 0;
  Push();
  LoadInfo();
  if (!SkipPrompts) ShowAgeAnalysis();
  fPushing = true;
  // An unknown CID gives index -1, which leaves the box without a selection and the model with an
  // empty name.
  CompBox->setCurrentIndex(CompBox->findData(CID));
  ContactBox->setCurrentIndex(ContactBox->findData(CID));
  fPushing = false;
  // Runs after the client boxes are set, so that its Pull picks up the right names. Without
  // MakePayMent the grid stays empty until the user clicks a period.
  if (MakePayMent) set_radio_group(0);
  if (!SkipPrompts) MethodBox->setFocus();
}

void TClientPayment::LoadInfo() {
  // The client's rows are read where they are needed; nothing is held open.
}

void TClientPayment::ShowAgeAnalysis() {
  Pull();
  if (MainForm) MainForm->RefreshAllTables();
  const RClientAgeing a =
      GetTotals(Db(), CID, Model.StatementDate, MainForm ? MainForm->System_StartDate : QDate());
  // The order must match kAgeCaptions, since value i goes into the box under caption i.
  const Currency values[] = {a.Day150, a.Day120, a.Day90, a.Day60, a.Day30, a.CurTotal, a.DTotal};
  for (int i = 0; i < 7; ++i) AgeEdits[size_t(i)]->setText(values[i].Format(2));
}

// The index is set after the first Pull, which would overwrite it from the box, and pushed before
// AccAddBClick, whose own Pull reads the box again.
void TClientPayment::set_radio_group(int n) {
  Pull();
  Model.PeriodIndex = n;
  Model.PeriodInt = n;
  Push();
  AccAddBClick();
}

// Rebuilds the grid for PeriodInt in a fixed order: the listing sets DownTotal, the sum sets
// ToSettle, and the settle totals need both. With invoices of 200 and 50 already paid, the form
// shows 150 to settle. The last call sets DownDate to the start of the period in the box.
void TClientPayment::AccAddBClick() {
  Pull();
  Model.ClearTransGrid();
  Model.AddAccDays(Db(), kPeriodDays[std::clamp(Model.PeriodInt, 0, 5)], Model.StatementDate);
  Model.SumInvoices();
  Model.ShowSettleTotals();
  Push();
  PeriodBoxChange();
}

// The form's versions of the model's methods pull first, so that the Push afterwards does not
// replace text typed since the last one.
void TClientPayment::AddAccDays(int Acc_Days, const QDate& StDate) {
  Pull();
  Model.AddAccDays(Db(), Acc_Days, StDate);
  Push();
}

void TClientPayment::SumInvoices() {
  Pull();
  Model.SumInvoices();
  Push();
}

void TClientPayment::ShowSettleTotals() {
  Pull();
  Model.ShowSettleTotals();
  Push();
}

// Moves only the date the payment counts for. The grid keeps showing the period it was loaded with
// until a caption or an age box is clicked.
void TClientPayment::PeriodBoxChange() {
  Pull();
  Model.PeriodBoxChange();
}

void TClientPayment::ClearTransGrid() {
  Pull();
  Model.ClearTransGrid();
  Push();
}

void TClientPayment::AddToTransGrid(int OTID, int TID, const QString& OrNum, const QString& I_Type,
                                    Currency TableTot, const QDateTime& TrDate) {
  Model.AddToTransGrid(OTID, TID, OrNum, I_Type, TableTot, TrDate);
  Push();
}

// The tax rate is the sum of the three rates of the main window, or 15 without one; SavePayment
// uses the same rule for the posting.
void TClientPayment::DiscNEditChange() {
  Pull();
  const std::optional<QString> refused =
      Model.DiscNEditChange(MainForm ? MainForm->Per_Vat + MainForm->Per_Tax + MainForm->Per_Tax2 : 15);
  Push();
  if (refused) platform::ShowMessage(*refused);
}

void TClientPayment::DiscPEditChange() {
  Pull();
  const std::optional<QString> refused = Model.DiscPEditChange();
  Push();
  if (refused) platform::ShowMessage(*refused);
}

void TClientPayment::DeleteEntry() {
  // Table row 0 is the heading, so the model's row is one less. The heading gives -1 and no
  // selection gives -2, and both are turned away below, as is an entry already removed, before the
  // user is asked.
  const int row = TransGrid->currentRow() - 1;
  if (row < 0 || row >= int(Model.Grid.size()) || Model.Grid[size_t(row)].Type.isEmpty()) return;
  if (platform::MessageDlg("Delete selected entry?", platform::MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    return;
  Pull();
  Model.DeleteGridRow(row);
  Push();
}

// Compares without regard to case and takes the first match. If nothing matches, the current
// selection stays and the result is false.
bool TClientPayment::SelectMethod(const QString& pName) {
  for (int i = 0; i < MethodBox->count(); ++i)
    if (MethodBox->itemText(i).toUpper() == pName.toUpper()) {
      MethodBox->setCurrentIndex(i);
      return true;
    }
  return false;
}

// Restarts the form for the picked client, which also brings the other name box in line and resets
// the period and the totals.
void TClientPayment::ClientPicked(int pClientID) {
  if (fPushing) return;
  CID = pClientID;
  FormShow();
}

// The result stays false when the work throws and Guarded has shown the failure. In a caller's
// unit the exception passes through instead.
bool TClientPayment::SaveDownPayment() {
  bool saved = false;
  Guarded([&] { saved = SavePayment(); });
  return saved;
}

bool TClientPayment::SavePayment() {
  Pull();
  const int user = MainForm ? MainForm->The_UserID : 0;
  TClientPaymentModel::RCheck check = Model.CheckPayment(Db(), user);
  // Inside the caller's unit a refusal undoes the whole unit.
  if (fInCallerUnit && check.Result == TClientPaymentModel::RCheck::Refused) throw platform::Exception(check.Message);
  if (check.Result == TClientPaymentModel::RCheck::Refused) {
    platform::ShowMessage(check.Message);
    // The focus depends on the opening words of CheckPayment's messages: "Please only" leads to
    // the amount box, "Please enter the" to the period box. Rewording those messages means
    // changing this test too.
    if (!SkipPrompts && (check.Message.startsWith("Please only") || check.Message.startsWith("Please enter the")))
      (check.Message.startsWith("Please only") ? static_cast<QWidget*>(DownEdit) : PeriodBox)->setFocus();
    return false;
  }
  // A Stop gives no message and, unlike a refusal, does not throw inside a caller's unit; the
  // caller learns of it from the false result alone.
  if (check.Result == TClientPaymentModel::RCheck::Stop) return false;
  RClientPaymentPosting& p = check.Posting;
  // With the prompts skipped, the default description that CheckPayment already put into the
  // posting is used. Otherwise a No, a cancelled input or a blank description ends here, before
  // anything is written.
  if (!SkipPrompts) {
    if (platform::MessageDlg(check.Question, platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
      return false;
    QString description = check.DefaultDescription;
    if (!platform::Dialogs::Instance().InputQuery("Description", "Enter", description, false)) return false;
    if (description.trimmed().isEmpty()) {
      platform::ShowMessage("Please enter a description");
      return false;
    }
    p.Description = description;
  }
  if (MainForm && !fInCallerUnit) MainForm->RefreshAllTables();
  platform::WaitCursor wait;
  // Fills in the fields CheckPayment left at their defaults, before either way of posting uses
  // them.
  p.ExpenseCatID = cashoffice::GetExpenseCat("CLIENTS", "CONTROL CLIENTS");
  p.StoreCompany = MainForm ? MainForm->Get_CompInfo("Company") : QString();
  p.TaxRate = MainForm ? MainForm->Per_Vat + MainForm->Per_Tax + MainForm->Per_Tax2 : 15;
  RPostedPayment posted;
  // Posts into the caller's transaction without committing. The slip is handed to AfterCommit
  // because the unit can still fail, and the lambda copies p and posted, since these locals are
  // gone by the time it runs.
  if (fInCallerUnit) {
    posted = PostClientPayment(Db(), p);
    if (posted.DrawerMovement && p.TenderPayment)
      AfterCommit << [p, posted] {
        cashup::PrintPayOutSlip(platform::Clock::Now(), p.Drawer, p.UserID, p.Amount, posted.SlipDescription,
                                QString(), p.Direction, 1, Currency());
      };
    Model.ToSettle = Model.SettleT = Currency();
    return true;
  }
  // posted is assigned anew on each run, so after a repeat it holds the ids of the run that was
  // stored. A platform::Exception such as EBalanceTooLow is shown here; other exceptions go on to
  // Guarded in SaveDownPayment.
  try {
    // Another till's change of the same balance runs the whole posting again.
    RunWriteUnit([&](const QSqlDatabase& db) { posted = PostClientPayment(db, p); });
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
    return false;
  }
  // Printed after the write unit has returned, so a posting that was rolled back leaves no slip.
  if (posted.DrawerMovement && p.TenderPayment)
    cashup::PrintPayOutSlip(platform::Clock::Now(), p.Drawer, p.UserID, p.Amount, posted.SlipDescription, QString(),
                            p.Direction, 1, Currency());
  Model.ToSettle = Model.SettleT = Currency();
  // Booked: a failure to show the new totals says so and leaves the payment as it is.
  Guarded([this] {
    if (!SkipPrompts) {
      LoadInfo();
      ShowAgeAnalysis();
    }
    // A read-only refresh: the posting committed in its unit.
    if (MainForm) MainForm->CommitWork();
  });
  return true;
}

void TClientPayment::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  platform::Form::keyPressEvent(event);
}

bool TClientPayment::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    for (int i = 0; i < 6; ++i) {
      // Box i stands for period index 5 - i: box 0, "150 Days & over", loads index 5 and box 5,
      // "Current", loads index 0. Returning false lets the press carry on to the widget.
      const bool caption = watched->objectName() == QString("AgeLabel%1").arg(i);
      if (caption || watched == AgeEdits[size_t(i)]) {
        // The boxes run from the oldest period to the current one.
        Guarded([&] { set_radio_group(5 - i); });
        return false;
      }
    }
    // Matched by text, so a changed caption must be changed here as well. The details panel has
    // another "Payment type" label, but no filter is installed on it and its clicks never arrive
    // here.
    if (auto* label = qobject_cast<QLabel*>(watched);
        label && (label->text() == "Payment type" || label->text() == "Cash Drawer")) {
      Guarded([&] { AccAddBClick(); });
      return false;
    }
  }
  // The key counts as handled even when the user answers No, so the table does not process it too.
  if (watched == TransGrid && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    Safe([this] { DeleteEntry(); })();
    return true;
  }
  // Offers the received date as the reference when the box is entered empty, because a payment
  // without a reference is refused. The text is selected, so typing replaces it.
  if (watched == RefEdit && event->type() == QEvent::FocusIn && !SkipPrompts && RefEdit->text().isEmpty()) {
    RefEdit->setText(QLocale().toString(DateReceived->date(), QLocale::ShortFormat));
    RefEdit->selectAll();
  }
  return platform::Form::eventFilter(watched, event);
}

// The client and the mode are set before the form is shown, because StartUp reads both to choose
// the statement date and whether to load the current period.
void ShowClientPayment(int pClientID, bool pMakePayMent) {
  TClientPayment form;
  form.CID = pClientID;
  form.MakePayMent = pMakePayMent;
  form.ShowModal();
}

// True means that the form was opened, not that a payment was booked. Without a main window there
// is no user to check, and the form opens directly.
bool ReceiveClientPayment(int pClientID) {
  if (MainForm && !MainForm->CheckAccess(63, MainForm->The_UserID, true)) return false;
  ShowClientPayment(pClientID, true);
  return true;
}

}  // namespace clients
