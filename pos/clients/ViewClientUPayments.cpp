// The accounts screen's payment commands: receiving, allocating, re-dating, splitting and removing
// payments, linking a sale to a client and correcting ledger rows. Every change is one unit.
#include <QtCore/QLocale>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/clients/ClientPaymentU.h"
#include "pos/clients/PaymentEdits.h"
#include "pos/clients/ViewClientU.h"
#include "pos/core/CalculatorU.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/invoices/OpenTU.h"
#include "pos/sales/KeyboardU.h"
#include "pos/tender/SaleCompletion.h"

namespace clients {

// Turns clicks on the client, ledger and payment grids into database work. A command takes the
// marked row, copies out what it needs, asks the user, and lets a free function write inside one
// unit; the lists are then read again so the screen shows what was stored. Allocation spans
// several clicks, so the half picked first waits in gInoviceAllocation or gPaymentAllocation until
// the other grid is clicked. Screens of other modules are reached through hooks, which are tested
// before they are called because they may be empty.
std::function<void(int)> TViewClientHooks::OpenInvoice = [](int sale) { invoices::OpenInvoiceBrowserOn(sale); };
std::function<void()> TViewClientHooks::ImportVoskPayments;

namespace {

// One unit of writes; a failure is told, nothing of it is written, and false comes back.
bool Unit(const std::function<void(const QSqlDatabase&)>& work) {
  // Only platform::Exception becomes a message and false; other exception types pass through to
  // the caller. Work that simply returns counts as success, so a caller that must know whether a
  // row was hit carries its own found flag out of the lambda.
  try {
    RunWriteUnit(work);
    return true;
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
    return false;
  }
}

// The value goes in as the proposed text and comes back as typed, which is why callers test
// trimmed() for a blank answer. They take false as a silent stop.
bool Ask(const QString& caption, const QString& prompt, QString& value) {
  return platform::Dialogs::Instance().InputQuery(caption, prompt, value, false);
}

bool Yes(const QString& text, platform::MsgType type = platform::MsgType::Confirmation) {
  return platform::MessageDlg(text, type, platform::mbYesNo) == platform::mrYes;
}

// Right 63 "Back Office Payment", asked of every command that books or changes a payment.
bool MayChangePayments() { return !MainForm || MainForm->CheckAccess(63, MainForm->The_UserID, true); }

int User() { return MainForm ? MainForm->The_UserID : 0; }

// The text is quoted back without outer spaces: typing 12a gives '12a' is not a valid integer
// value.
QString NotInteger(const QString& text) { return QString("'%1' is not a valid integer value").arg(text.trimmed()); }

}  // namespace

// Without a current cell the first listed row is taken; null comes back only when the filter lists
// nothing. The grid shows the filter, so the index is mapped back: with the first two ledger rows
// filtered out, grid row 0 is Trans.Rows()[2]. The pointer goes into that list and must not be
// used after a reload.
const RTransRow* TViewClientF::SelectedTrans() const {
  if (TransFilter.rowCount() == 0) return nullptr;
  QModelIndex i = TransGrid->currentIndex();
  if (!i.isValid()) i = TransFilter.index(0, 0);
  return &Trans.Rows()[size_t(TransFilter.mapToSource(i).row())];
}

// Falls back to the first row like SelectedTrans, but this grid shows the model directly, so the
// row number needs no mapping. Callers copy PaymentID before they prompt or reload.
const RPaymentRow* TViewClientF::SelectedPayment() const {
  if (Payments.rowCount() == 0) return nullptr;
  QModelIndex i = PaymentGrid->currentIndex();
  if (!i.isValid()) i = Payments.index(0, 0);
  return &Payments.Rows()[size_t(i.row())];
}

void TViewClientF::PaymentRecieved2Click() {
  if (Clients.rowCount() == 0 || SelectedRow() < 0) {
    platform::ShowMessage("Select a client first");
    return;
  }
  if (!MayChangePayments()) return;
  if (MainForm) MainForm->RefreshAllTables();
  const QModelIndex row = ClientGrid->currentIndex();
  {
    TClientPayment form(this);
    form.CID = SelectedClientID();
    form.ShowModal();
  }
  repaint();
  AccStatusOk();
  UpdateClientGrid();
  // Only the position survives the reload, so the client marked now need not be the one marked
  // before. A position past the new end is skipped.
  if (row.isValid() && row.row() < ClientFilter.rowCount()) ClientGrid->setCurrentIndex(ClientFilter.index(row.row(), 0));
}

// All checks that only read come first: text to number, number to sale, then the question. The
// unit is opened only for a sale that was found and a link the user agreed to.
void TViewClientF::Caption1Click() {
  if (Clients.rowCount() == 0 || SelectedRow() < 0) {
    platform::ShowMessage("Select a client first");
    return;
  }
  if (!MayChangePayments()) return;
  QString text;
  if (!Ask("Invoice number", "Link Invoice to client", text)) return;
  const std::optional<int> sale = SaleNumber(text);
  if (!sale) {
    platform::ShowMessage(NotInteger(text));
    return;
  }
  const std::optional<RSaleHead> head = FindSale(Db(), *sale);
  if (!head) {
    platform::ShowMessage("Invoice not found");
    return;
  }
  const QString status = LinkStatus(head->Comment);
  const int client = SelectedClientID();
  if (!Yes("Link invoice " + QString::number(*sale) + " to a Client " + Clients.Field(SelectedRow(), "COMPANY")))
    return;
  Unit([&](const QSqlDatabase& db) { LinkInvoiceToClient(db, *sale, client, status); });
}

// The old reference is offered for editing; a cancelled prompt or a blank answer leaves it alone.
// The list is read again only if the unit went through and EditReference reported a hit.
void TViewClientF::EditReference1Click() {
  const RPaymentRow* p = SelectedPayment();
  if (!p) return;
  const int id = p->PaymentID;
  QString text = p->Reference;
  if (!Ask("Reference Edit", "New Reference", text) || text.trimmed().isEmpty()) return;
  bool found = false;
  if (!Unit([&](const QSqlDatabase& db) { found = EditReference(db, id, text); }) || !found) return;
  DateSearch(false);
}

void TViewClientF::EditDescription1Click() {
  const RPaymentRow* p = SelectedPayment();
  if (!p) return;
  const int id = p->PaymentID;
  QString text = p->Reason;
  if (!Ask("Description", "Enter", text) || text.trimmed().isEmpty()) return;
  bool found = false;
  if (!Unit([&](const QSqlDatabase& db) { found = EditDescription(db, id, text); }) || !found) return;
  DateSearch(false);
}

// Two kinds of no are told apart. A failed unit has already shown its message in Unit; a refusal
// comes back as text from a unit that ended normally and is shown here. The ledger is read again
// only if neither happened.
void TViewClientF::ChangeOrderNumber1Click() {
  const RTransRow* t = SelectedTrans();
  if (!t) return;
  const QModelIndex row = TransGrid->currentIndex();
  const int transaction = t->TransactionID, client = t->ClientID;
  QString text = t->OrderNumber;
  if (Ask("Order Number", "Enter New", text) && !text.trimmed().isEmpty()) {
    std::optional<QString> refused;
    if (Unit([&](const QSqlDatabase& db) { refused = ChangeOrderNumber(db, transaction, client, text); })) {
      if (refused) platform::ShowMessage(*refused);
      else TransSearch();
    }
  }
  if (row.isValid() && row.row() < TransFilter.rowCount()) TransGrid->setCurrentIndex(TransFilter.index(row.row(), 0));
}

void TViewClientF::TransGridDblClick() {
  const QModelIndex row = TransGrid->currentIndex();
  if (MainForm && !MainForm->CheckAccess(9, MainForm->The_UserID, true)) return;
  const RTransRow* t = SelectedTrans();
  if (!t) {
    platform::ShowMessage("There are not transactions to view.");
    return;
  }
  if (MainForm) MainForm->RefreshAllTables();
  const int sale = t->OpenTableID;
  // Calling an empty std::function throws, hence the test. The ledger is read again and the old
  // position marked whether or not the hook was there.
  if (TViewClientHooks::OpenInvoice) TViewClientHooks::OpenInvoice(sale);
  TransSearch();
  AccStatusOk();
  if (row.isValid() && row.row() < TransFilter.rowCount()) TransGrid->setCurrentIndex(TransFilter.index(row.row(), 0));
}

void TViewClientF::VoskPayments1Click() {
  if (!Yes("Would you like import Client Payments from the Vosk?")) return;
  if (!TViewClientHooks::ImportVoskPayments) {
    TMainForm::ScreenNotAvailable("Vosk Payments");
    return;
  }
  TViewClientHooks::ImportVoskPayments();
}

void TViewClientF::Exportinvoice1Click() {
  const RTransRow* t = SelectedTrans();
  if (!t) {
    platform::MessageDlg("No data available", platform::MsgType::Information, platform::mbOK);
    return;
  }
  if (!tender::TCompletionHooks::ExportInvoice) {
    TMainForm::ScreenNotAvailable("Export invoice");
    return;
  }
  // The second argument says whether the row is a credit. The comparison is exact, so "Credit"
  // with a capital counts as no.
  tender::TCompletionHooks::ExportInvoice(t->OpenTableID, t->Comment == QLatin1String("credit"));
}

void TViewClientF::Button4Click() {
  TfrmKeyboard keyboard(this);
  keyboard.setWindowTitle("Search");
  if (keyboard.ShowModal() == platform::mrOk) FindEdit->setText(keyboard.Edit1->text());
}

void TViewClientF::Button5Click() {
  NameBox->setCurrentIndex(0);
  FindEdit->clear();
  UpdateClientGrid();
  AccStatusOk();
}

void TViewClientF::ToolButton1Click() { TheCalculator().ShowModal(); }

// ---- allocation ----

void TViewClientF::AllocateButtonClick() {
  platform::ShowMessage("Select an invoice or payment to allocate");
  // Arms one click: the next one on either grid takes its row as the first half of the allocation
  // and switches this off again.
  gDoAllocation = true;
}

void TViewClientF::AllocatePayment1Click() {
  const RTransRow* t = SelectedTrans();
  if (!t) return;
  gInoviceAllocation = QString::number(t->OpenTableID);
  platform::ShowMessage("Now select the payment to allocate to invoice: " + gInoviceAllocation);
}

void TViewClientF::Selectinvoice1Click() {
  const RPaymentRow* p = SelectedPayment();
  if (!p) return;
  platform::ShowMessage("Now select the invoice to allocate to payment");
  gPaymentAllocation = QString::number(p->PaymentID);
}

// An armed click stores the invoice and ends there. An ordinary click with a payment waiting opens
// the allocation: with payment 45 picked first, a click on the row of sale 1201 proposes 1201 for
// payment 45.
void TViewClientF::TransGridCellClick() {
  if (gDoAllocation) {
    AllocatePayment1Click();
    gDoAllocation = false;
    return;
  }
  if (const RTransRow* t = SelectedTrans(); t && !gPaymentAllocation.isEmpty()) {
    AllocateToInvoice(QString::number(t->OpenTableID));
    gPaymentAllocation.clear();
  }
  ShowSelectionSums();
}

// The other direction: with invoice 1201 waiting, a click on a payment row proposes 1201, and
// since gPaymentAllocation is empty the marked payment is the one allocated.
void TViewClientF::PaymentGridCellClick() {
  if (gDoAllocation) {
    Selectinvoice1Click();
    gDoAllocation = false;
    return;
  }
  ShowSelectionSums();
  if (!gInoviceAllocation.isEmpty() && Payments.rowCount() > 0) AllocateToInvoice(gInoviceAllocation);
}

// Both directions end here. The payment gets the date stamp of the invoice the user confirms,
// which may be another than the one proposed.
void TViewClientF::AllocateToInvoice(const QString& pProposal) {
  QString text = pProposal;
  if (!Ask("Invoice Number", "Enter Invoice Number", text) || text.trimmed().isEmpty()) return;
  const std::optional<int> sale = SaleNumber(text);
  const std::optional<RSaleHead> head = sale ? FindSale(Db(), *sale) : std::nullopt;
  // An invoice that is not there keeps the side picked first for the next try.
  if (!head) return;
  int payment = 0;
  // A payment picked in advance wins over the marked row. 0 means there is neither, and then no
  // unit is run.
  if (!gPaymentAllocation.isEmpty()) payment = gPaymentAllocation.toInt();
  else if (const RPaymentRow* p = SelectedPayment()) payment = p->PaymentID;
  bool found = false;
  // The clients:: prefix is needed: inside the class the plain name means this method, not the
  // function that writes.
  if (payment != 0 && Unit([&](const QSqlDatabase& db) { found = clients::AllocateToInvoice(db, payment, head->InvDateStamp); }) &&
      found) {
    DateSearch(false);
    AccStatusOk();
  }
  gInoviceAllocation.clear();
  gPaymentAllocation.clear();
}

void TViewClientF::PostToDate(bool pAllocation) {
  const RPaymentRow* p = SelectedPayment();
  if (!p || !MayChangePayments()) return;
  const int id = p->PaymentID;
  QDateTime date;
  if (!MainForm || !MainForm->GetDate(date)) return;
  if (!Yes(pAllocation ? "Change Payment Post date now?" : "Change Payment receive date now?",
           platform::MsgType::Warning))
    return;
  bool found = false;
  try {
    // RunWriteUnit is called directly instead of through Unit, so a platform::Exception shows the
    // fixed text below and not its own message.
    RunWriteUnit([&](const QSqlDatabase& db) { found = clients::PostToDate(db, id, date, pAllocation); });
  } catch (const platform::Exception&) {
    platform::ShowMessage("Select a payment first");
    return;
  }
  if (!found) return;
  DateSearch(false);
  if (pAllocation) AccStatusOk();
}

// Splits off part of a payment and dates that part by an invoice. An entry that leads to no sale
// does not stop the command: the part then takes today's date and the whole amount is proposed.
void TViewClientF::SplitPayment1Click() {
  const RPaymentRow* p = SelectedPayment();
  if (!p || !MayChangePayments()) return;
  const int id = p->PaymentID;
  const Currency amount = p->Amount;
  if (amount.IsZero()) {
    platform::ShowMessage("Amount is zero");
    return;
  }
  QDateTime downDate = platform::Clock::Now();
  Currency proposed = amount;
  QString invoice;
  if (!Ask("Invoice Number", "Enter Invoice Number", invoice) || invoice.trimmed().isEmpty()) return;
  if (const std::optional<int> sale = SaleNumber(invoice))
    if (const std::optional<RSaleHead> head = FindSale(Db(), *sale)) {
      downDate = head->InvDateStamp;
      // The proposal is the smaller of payment and invoice total: 500 against an invoice of 320
      // proposes 320, while 200 against 320 stays 200.
      if (amount > head->Total) proposed = head->Total;
    }
  QString text = proposed.Format(2);
  if (!Ask("Split Payment", "Enter allocation amount", text) || text.trimmed().isEmpty()) return;
  const RSplitAmount x = CheckSplitAmount(amount, text);
  if (!x.Message.isEmpty()) {
    platform::ShowMessage(x.Message);
    return;
  }
  if (!Yes("Allocate amount: " + x.X.Format(2) + " for date: " + QLocale().toString(downDate.date(), QLocale::ShortFormat)))
    return;
  Unit([&](const QSqlDatabase& db) { SplitPayment(db, id, x.X, downDate.date(), User()); });
  DateSearch(false);
  AccStatusOk();
}

// Reads the payment first so that the question can name its amount, then removes it in a unit that
// reports what it took out. The log is written from that report after the unit, so a failed
// removal leaves no entry.
void TViewClientF::Removepayment1Click() {
  const RPaymentRow* p = SelectedPayment();
  if (!p || !MayChangePayments()) return;
  const int row = PaymentGrid->currentIndex().row();
  const int id = p->PaymentID;
  const std::optional<RRemovedPayment> found = PaymentToRemove(Db(), id);
  if (!found) return;
  if (!Yes("Remove client payment, amount " + found->Amount.Format(2) + "?")) return;
  RRemovedPayment removed;
  if (!Unit([&](const QSqlDatabase& db) { removed = RemovePayment(db, id); })) return;
  if (MainForm && removed.Found) {
    const int user = User();
    MainForm->LogError("Remove Client Payment CID: " + QString::number(removed.ClientID) + " Amount: " +
                           removed.Amount.Format(2) + " Date: " + removed.DateReceived.toString("yyyy-MM-dd") + " " +
                           QString::number(user),
                       user, QString(), QString(), QString());
    for (const auto& [payment, client] : removed.Links)
      MainForm->LogError("Delete client payment", user, "Removepayment1Click",
                         "PID " + QString::number(payment) + " CID " + QString::number(client), QString());
  }
  DateSearch(false);
  AccStatusOk();
  // The payment that moved up into the freed position becomes current. After removing row 3 of
  // rows 0 to 3 the count is 3, the test fails and no row is set.
  if (row >= 0 && row < Payments.rowCount()) PaymentGrid->setCurrentIndex(Payments.index(row, 0));
}

}  // namespace clients
