// The sales screen's sending and saving of kitchen orders: the order box stored as the sale's unsent lines
// at every save point, both boxes loaded back, "Send Order" and "Do Not Send", re-sending or cancelling a
// sent line, the reprint marks, the bill's "Print", and the tickets and display messages of every send
// through the kitchen outbox, stored with the lines they send.
#include <QtCore/QJsonObject>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/core/WriteUnit.h"
#include "pos/devices/TillFlags.h"
#include "pos/documents/SalePrinting.h"
#include "pos/orders/KitchenOutbox.h"
#include "pos/orders/OrderGrid.h"
#include "pos/orders/OrderSending.h"
#include "pos/orders/OrderStore.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/RemoveProductU.h"
#include "shared/OrderSnapshot.h"

using orders::TOrderBox;

namespace {

// How often the waiting orders are tried again.
constexpr int kOutboxRetryMs = 30000;

// Draws the reprint mark over the confirmed box's quantity cells.
class TConfirmedDelegate : public QStyledItemDelegate {
public:
  // Keeps a reference to the form, which therefore has to outlive the delegate.
  TConfirmedDelegate(TCashForm& cash, QObject* parent) : QStyledItemDelegate(parent), fCash(cash) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The normal cell is painted first so that the mark lies on top of it.
    QStyledItemDelegate::paint(painter, option, index);
    fCash.Confirmed_BoxDrawCell(*painter, option.rect, index.row(), index.column());
  }

private:
  TCashForm& fCash;
};

// Without a CheckAccess callback every right counts as held.
bool Right(TCashForm& cash, int right) { return !cash.Env.CheckAccess || cash.Env.CheckAccess(right); }

// Gates both directions: while this tab is hidden, Display_order loads nothing and SaveOrsendorder
// does not write the box, though it still stores jobs it was given.
bool MenuShown(const TCashForm& cash) {
  return cash.PageControl && cash.PageControl->isTabVisible(cash.PageControl->indexOf(cash.TabSheet2));
}

// The pair that the stored lines are read and written by. Callers fill an empty ServerTableNum
// with "1" before they ask for it.
orders::ROrderSale SaleOf(const TCashForm& cash) { return {cash.opentable_ID_Var, cash.ServerTableNum}; }

// A row with a blank description does not count, so a box of blank rows is treated as empty.
bool HasLine(const TOrderBox& box) {
  for (int r = 0; r < box.RowCount(); ++r)
    if (!box.Cell(r, orders::cDescription).trimmed().isEmpty()) return true;
  return false;
}

// The send's jobs from the boxes as they stand and the till's settings.
orders::RKitchenPlan Plan(TCashForm& cash, bool preview, bool resend, bool cancel, const QString& printer) {
  // Only gathers and plans; nothing is stored or printed until the jobs reach StorePlan and the
  // outbox delivers them. Both boxes go in as they are now, so this must run before a save or
  // reload changes them.
  orders::RKitchenSend s;
  s.Order = cash.Order_Box->Box();
  s.Confirmed = cash.Confirmed_Box->Box();
  // Rows count from 1 here: grid row 0 becomes 1, and -1, no selection, becomes 0.
  s.Row = cash.Confirmed_Box->SelectedRow() + 1;
  s.Preview = preview;
  s.Resend = resend;
  s.Cancel = cancel;
  s.Printer = printer;
  s.TakeOut = cash.TakeOut;
  s.TableNumber = cash.ServerTableNum;
  // For a take-out order its text stands in for the till's location.
  s.Location = !cash.TakeOut.isEmpty() ? cash.TakeOut : cash.Get_POSLocation();
  s.Waiter = cash.ServerName;
  s.TableTime = QDateTime(cash.TableDate, cash.TableTime);
  s.TableDate = QDateTime(cash.TableDate, QTime(0, 0));
  s.OpenTableId = cash.opentable_ID_Var;
  s.Patrons = cash.SaleState.gPatronNumber;
  s.CreditNote = cash.gCreditDetails.CreditFlag;
  s.Now = platform::Clock::Now();
  // Without a main form the display, printer and split settings keep the defaults of RKitchenSend.
  if (MainForm) {
    s.KdsLocation = MainForm->Read_CRegLocation();
    s.KdsActive = MainForm->KDS_Active();
    s.DisablePrinter = MainForm->DisableKitchenPrinter();
    s.OrderSplit = RegReadBool(platform::Registry(), "Slip", "OrderSplit");
    // Lists the displays that have an address: with addresses for 1 and 3 the list is 1, 3.
    for (int d = 1; d <= 3; ++d)
      if (!MainForm->KDS_IP(d).isEmpty()) s.Displays << d;
  }
  return orders::PlanKitchenSend(s);
}

// The plan's jobs and counters, in the caller's write unit.
void StorePlan(const QSqlDatabase& db, int otid, const QList<orders::RKitchenJob>& jobs, int counts,
               const QString& counter) {
  // Must run inside a write unit, so that jobs and print counters are kept or dropped together.
  // The counter goes up by one per round, so a plan with Counts 2 raises it twice.
  orders::StoreJobs(db, jobs);
  for (int i = 0; i < counts; ++i) devices::AddToPrintCounter(db, otid, counter);
}

}  // namespace

// Called at the end of BuildOrderControls. The waiting label and "Print Again" start hidden and
// are shown by ShowKitchenWaiting when the outbox has something to tell.
void TCashForm::BuildSendControls() {
  auto* tab = static_cast<QVBoxLayout*>(OrderTab->layout());
  auto* row = new QHBoxLayout;
  btnSendOrder = new TAdvGlowButton("Send Order", OrderTab);
  btnSendOrder->setObjectName("btnSendOrder");
  btnADVQty = new TAdvGlowButton("Do Not Send", OrderTab);
  btnADVQty->setObjectName("btnADVQty");
  for (TAdvGlowButton* b : {btnSendOrder, btnADVQty}) {
    b->setMinimumHeight(40);
    row->addWidget(b);
  }
  tab->addLayout(row);
  KitchenWaitingLabel = new QLabel(OrderTab);
  KitchenWaitingLabel->setObjectName("KitchenWaitingLabel");
  KitchenWaitingLabel->setWordWrap(true);
  KitchenWaitingLabel->setStyleSheet("color: #b00000;");
  KitchenWaitingLabel->setVisible(false);
  btnKitchenAgain = new TAdvGlowButton("Print Again", OrderTab);
  btnKitchenAgain->setObjectName("btnKitchenAgain");
  btnKitchenAgain->setVisible(false);
  auto* waiting = new QHBoxLayout;
  waiting->addWidget(KitchenWaitingLabel, 1);
  waiting->addWidget(btnKitchenAgain);
  tab->addLayout(waiting);

  AdvGlowButton36 = new TAdvGlowButton("Print", InvoiceTab);
  AdvGlowButton36->setObjectName("AdvGlowButton36");
  AdvGlowButton36->setMinimumHeight(40);
  static_cast<QVBoxLayout*>(InvoiceTab->layout())->addWidget(AdvGlowButton36);

  // A view does not take ownership of its item delegate, so the box is made its parent to have it
  // freed.
  Confirmed_Box->setItemDelegateForColumn(orders::cQty, new TConfirmedDelegate(*this, Confirmed_Box));
  Confirmed_Box->OnClick = [this] { Confirmed_BoxMouseUp(); };

  KitchenOutbox = new orders::TKitchenOutbox(this);
  // ShowKitchenWaiting uses the timer created just below, so no delivery may be started between
  // these lines.
  KitchenOutbox->OnChanged = [this] { ShowKitchenWaiting(); };
  KitchenOutbox->ShowMessage = [](const QString& text) { platform::ShowMessage(text); };
  tmKitchenOutbox = new QTimer(this);
  // Only the interval is set. ShowKitchenWaiting starts the timer once orders are waiting and
  // stops it when none are.
  tmKitchenOutbox->setInterval(kOutboxRetryMs);
  connect(tmKitchenOutbox, &QTimer::timeout, this, [this] { KitchenOutbox->DeliverPending(); });

  connect(btnSendOrder, &QPushButton::clicked, this, [this] { btnSendOrderClick(); });
  connect(btnADVQty, &QPushButton::clicked, this, [this] { btnADVQtyClick(); });
  connect(AdvGlowButton36, &QPushButton::clicked, this, [this] { AdvGlowButton36Click(); });
  connect(btnKitchenAgain, &QPushButton::clicked, this, [this] { btnKitchenAgainClick(); });
}

// ---- storing and loading ----

bool TCashForm::SaveOrsendorder(bool SendOr) {
  // The jobs of a send that prints go with the lines they send.
  std::optional<QList<orders::RKitchenJob>> jobs;
  int counts = 0;
  bool staged = false;
  // Jobs come from one of two places. Print_Order may have staged them before this save, and those
  // win; otherwise a sending save with tickets due plans them now, while the box still holds the
  // lines about to be sent.
  if (fStagedJobs) {
    jobs = fStagedJobs;
    counts = fStagedCounts;
    staged = true;
  } else if (SendOr && fTicketsDueSet) {
    const orders::RKitchenPlan plan = Plan(*this, false, false, false, fTicketsDue);
    jobs = plan.Jobs;
    counts = plan.Counts;
  }
  // Both requests are used up here, before anything can return or fail. Left standing, they would
  // make a later save store the same tickets again.
  fStagedJobs.reset();
  fTicketsDueSet = false;
  fLastSaveFailed = false;
  const TOrderBox box = Order_Box->Box();
  // The box is written only when its tab is shown, the table is not a new one, the sale has an id
  // and the box has changes.
  const bool write = MenuShown(*this) && !NewTableFlag && opentable_ID_Var != 0 && box.SaveOrders;
  // Jobs alone are reason enough to go on, even when the box itself needs no writing.
  if (!write && !jobs) return false;
  // The boxes load a sale without a table number as table "1": its lines are stored under it too.
  if (ServerTableNum.isEmpty()) ServerTableNum = QStringLiteral("1");
  const orders::ROrderSale sale = SaleOf(*this);
  const QDateTime started = platform::Clock::Now();
  try {
    // Lines, portions, jobs and counter form one write unit. Split up, a failure in between could
    // mark lines as sent with no ticket waiting for them, or leave a ticket for lines still
    // unsent.
    RunWriteUnit([&](const QSqlDatabase& db) {
      if (write) orders::WriteOrderBox(db, box, sale, SendOr, started);
      if (jobs) {
        orders::LowerPortions(db, box);
        StorePlan(db, sale.OpenTableId, *jobs, counts, QStringLiteral("ORDERSENDCOUNT"));
      }
    });
  } catch (const platform::Exception& e) {
    // Nothing of the save stands: the stored lines are as they were and the box keeps its changes.
    fLastSaveFailed = true;
    fSendStored = false;
    platform::ShowMessage("The order could not be saved: " + e.Message());
    return false;
  }
  // Cleared after the unit has succeeded; any earlier, a failed write would leave changes that no
  // later save picks up.
  if (write) SetSaveOrders(false);
  // Remembers whose lines the box holds. Display_order compares this with the current sale before
  // it keeps unsaved lines.
  fOrderBoxOTID = sale.OpenTableId;
  fOrderBoxTable = sale.TableNumber;
  if (jobs) {
    // Staged jobs were asked for before the save, so no print step follows and they are delivered
    // here. For the others fSendStored tells the coming Print_Order that they are already stored.
    if (staged) {
      KitchenOutbox->DeliverPending();
      UserLabel->setText(ServerName);
    } else {
      fSendStored = true;  // the print that follows delivers them
    }
  }
  // Tells whether the box was written, not whether the save succeeded: a save that stored only
  // jobs returns false too.
  return write;
}

void TCashForm::ClearOrderGrids() {
  Order_Box->Change([](TOrderBox& b) { b.Clear(); });
  Confirmed_Box->Change([](TOrderBox& b) { b.Clear(); });
}

void TCashForm::Display_order() {
  if (!MenuShown(*this)) return;
  if (ServerTableNum.isEmpty()) ServerTableNum = QStringLiteral("1");
  // Lines of this sale not saved yet stay in the box (a re-pricing reloads the boxes of the same sale).
  const TOrderBox unsaved = Order_Box->Box();
  // All four conditions are needed. Unsaved lines of table "5" survive a reload of the same sale
  // on table "5", but are dropped when the form has moved to table "6", where they would join the
  // wrong order.
  const bool keep = unsaved.SaveOrders && HasLine(unsaved) && fOrderBoxOTID == opentable_ID_Var &&
                    fOrderBoxTable == ServerTableNum;
  // Emptied before the read, so that a failed read does not leave another sale's lines on screen.
  ClearOrderGrids();
  orders::ROrderBoxes boxes;
  try {
    boxes = orders::LoadOrderBoxes(TSaleLifecycle::Db(), SaleOf(*this));
  } catch (const platform::Exception& e) {
    // After a failed read only the unsaved lines return; the confirmed box stays empty.
    if (keep) Order_Box->SetBox(unsaved);
    platform::ShowMessage("The kitchen order could not be read: " + e.Message());
    return;
  }
  // Set after a successful read, so the two fields do not name a sale whose lines were not loaded.
  fOrderBoxOTID = opentable_ID_Var;
  fOrderBoxTable = ServerTableNum;
  Order_Box->SetBox(keep ? unsaved : boxes.Order);
  Confirmed_Box->SetBox(boxes.Confirmed);
  ShowKitchenWaiting();
}

// ---- sending ----

void TCashForm::btnSendOrderClick() { SendOrderLines(true); }
void TCashForm::btnADVQtyClick() { SendOrderLines(false); }

// Serves both buttons; "Do Not Send" takes the same path with print false, which is handed to
// The_PrintButton. If the confirmed box has the focus, the selected sent line is re-sent or
// cancelled instead and the unsent lines are left alone.
void TCashForm::SendOrderLines(bool print) {
  // The dialogues opened further down process events, so a second call could arrive while the
  // first is still running.
  if (gSendOrderBusy) return;
  if (!Right(*this, 60)) {
    platform::ShowMessage("You are not allowed to send the order");
    return;
  }
  gSendOrderBusy = true;
  btnSendOrder->setEnabled(false);
  btnADVQty->setEnabled(false);
  // The destructor runs on every way out, early returns and exceptions included, so the buttons
  // cannot stay disabled.
  struct Release {
    TCashForm& f;
    ~Release() {
      f.gSendOrderBusy = false;
      f.btnSendOrder->setEnabled(true);
      f.btnADVQty->setEnabled(true);
    }
  } release{*this};
  try {
    // Pending changes to the sale are stored first, so the order is not sent ahead of the sale it
    // belongs to.
    if (UpdateTableFlag) {
      if (!addProduct(true, false)) return;  // the store said why; nothing is sent
      UpdateTableFlag = false;
    }
    if (Confirmed_Box->hasFocus()) {
      const int r = Confirmed_Box->SelectedRow();
      // Rows with product number "0" are notes or modifiers and are not re-sent by themselves.
      if (r >= 0 && Confirmed_Box->Box().Cell(r, orders::cPID) != QLatin1String("0")) {
        Print_Order(false, true, QStringLiteral("sendorder"));
        UpdateOpentableCounter();
      }
      return;
    }
    if (!HasLine(Order_Box->Box())) {
      platform::ShowMessage("Please select what you want to send");
      return;
    }
    documents::The_PrintButton(*this, QStringLiteral("sendorder"), print);
    if (fLastSaveFailed) return;  // told; the lines stay unsent
    UpdateOpentableCounter();
    // With SendOrderNewSale() the till leaves this sale after sending. Otherwise the boxes are
    // loaded again to show the lines as they are now stored.
    if (MainForm && MainForm->SendOrderNewSale()) {
      if (MainForm->ReturnToSelect()) {
        DoneSale();
      } else {
        BitBtn604Click();
        SelectButtonClick();
      }
    } else {
      Display_order();
    }
  } catch (const std::exception& e) {
    platform::ShowMessage(QString("The order could not be sent: %1").arg(QString::fromLocal8Bit(e.what())));
  }
}

// A re-send plans, stores and delivers at once. A normal print depends on where the save stands:
// after a failed save it does nothing, after a save that stored the jobs it delivers them, and
// before a save it stages them for SaveOrsendorder. In the ways that go on, the client's SMS comes
// last.
void TCashForm::Print_Order(bool PreviewFlag, bool ResendFlag, const QString& pPrinter) {
  bool cancel = false;
  if (ResendFlag) {
    const int r = Confirmed_Box->SelectedRow();
    if (r < 0 || Confirmed_Box->Box().Cell(r, orders::cDescription).isEmpty()) return;
    // "Yes" sends the line again and needs right 55, "OK" sends a cancellation, and any other
    // answer leaves without doing anything.
    const int answer = platform::MessageDlg("YES to RE-SEND\r\nOK to **CANCEL ORDER**", platform::MsgType::Confirmation,
                                            platform::mbYes | platform::mbOK | platform::mbCancel);
    if (answer == platform::mrYes) {
      if (!Right(*this, 55)) return;
    } else if (answer == platform::mrOk) {
      cancel = true;
    } else {
      return;
    }
  } else {
    // The flag is used up by this one print, so it does not block the next.
    if (fLastSaveFailed) {
      fLastSaveFailed = false;  // the save was refused and told: nothing goes to the kitchen
      return;
    }
    if (fSendStored) {
      // The save stored this send's jobs with its lines.
      fSendStored = false;
      KitchenOutbox->DeliverPending();
      UserLabel->setText(ServerName);
    } else {
      // Asked before the save: the save that follows stores these jobs with the lines.
      const orders::RKitchenPlan plan = Plan(*this, PreviewFlag, false, false, pPrinter);
      // Nothing is stored or printed yet. The next SaveOrsendorder takes these jobs, stores them
      // with the lines and delivers them.
      fStagedJobs = plan.Jobs;
      fStagedCounts = plan.Counts;
    }
  }
  if (ResendFlag) {
    const orders::RKitchenPlan plan = Plan(*this, PreviewFlag, true, cancel, pPrinter);
    try {
      // Here the plan names the counter to raise, whereas a normal send uses ORDERSENDCOUNT.
      RunWriteUnit([&](const QSqlDatabase& db) {
        StorePlan(db, opentable_ID_Var, plan.Jobs, plan.Counts, plan.Counter);
      });
    } catch (const platform::Exception& e) {
      platform::ShowMessage("The order could not be sent: " + e.Message());
      // Leaving here skips the SMS as well, so the client gets no message about a re-send that was
      // not stored.
      return;
    }
    KitchenOutbox->DeliverPending();
    UserLabel->setText(ServerName);
  }
  // The SMS to the client lists the order box's lines.
  if (!MainForm || !MainForm->SMSCustomerOrder()) return;
  // No SMS goes out without a known client, without a cell number or for a credit note.
  if (gClientDetails.ClientID == 0 || gClientDetails.ClientCell.trimmed().isEmpty() || gCreditDetails.CreditFlag) return;
  const QString cell = gClientDetails.ClientCell.trimmed();
  if (!MainForm->ValidCellNumber(cell)) return;
  const QString text = orders::ClientOrderText(MainForm->Get_CompInfo("company"), ServerTableNum, Order_Box->Box());
  if (orders::TOrderSendHooks::Send_SMSNotify)
    orders::TOrderSendHooks::Send_SMSNotify("singleSMS", cell, "Client Sale", QString::number(gClientDetails.ClientID),
                                            text.trimmed());
  else
    platform::ShowMessage("Sending the order by SMS is not available in this version");
}

// Prints a cancel ticket for an item named by the caller. The job is put together by hand instead
// of through Plan, because the ticket shows the rows built from the arguments and not the contents
// of the two boxes on screen.
void TCashForm::PrintCancelOrder(const QString& pQty, const QString& pItemName, const QString& pReason,
                                 const QString& pPrinter, bool pPreview) {
  if (!MainForm || !MainForm->PrintCancelOrder()) return;
  const orders::RCancelRows rows = orders::CancelTicketRows(
      pQty, pItemName, pReason, pPrinter, platform::Clock::Time().toString(QStringLiteral("HH:mm:ss")));
  // The snapshots are bytes, so they are carried as Base64 to fit into JSON text. The row counts
  // from 1, as in Plan.
  QJsonObject call{{"row", Confirmed_Box->SelectedRow() + 1},
                   {"preview", pPreview},
                   {"resend", true},
                   {"cancel", true},
                   {"printer", pPrinter},
                   {"table", ServerTableNum},
                   {"location", Get_POSLocation()},
                   {"waiter", ServerName},
                   {"tabletime", QDateTime(TableDate, TableTime).toString(Qt::ISODateWithMs)},
                   {"tabledate", QDateTime(TableDate, QTime(0, 0)).toString(Qt::ISODateWithMs)},
                   {"otid", opentable_ID_Var},
                   {"patrons", SaleState.gPatronNumber},
                   {"orderbox", QString::fromLatin1(ordersnapshot::Write(rows.Order).toBase64())},
                   {"confirmedbox", QString::fromLatin1(ordersnapshot::Write(rows.Confirmed).toBase64())},
                   {"mode", QString()}};
  orders::RKitchenJob job;
  job.OpenTableId = opentable_ID_Var;
  job.TableNumber = ServerTableNum;
  job.Kind = QString::fromLatin1(orders::kTicketJob);
  job.Payload = call;
  try {
    // Stored before delivery, so the ticket is already in the outbox when printing is tried.
    RunWriteUnit([&](const QSqlDatabase& db) { orders::StoreJobs(db, {job}); });
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The cancel ticket could not be printed: " + e.Message());
    return;
  }
  KitchenOutbox->DeliverPending();
}

// ---- the sent lines ----

void TCashForm::Confirmed_BoxMouseUp() {
  const int r = Confirmed_Box->SelectedRow();
  if (r < 0) return;
  // The mark lives in the quantity cell, and a second click on the same line takes it off again.
  Confirmed_Box->Change([r](TOrderBox& b) { orders::ToggleReprintMark(b, r); });
}

void TCashForm::Confirmed_BoxDrawCell(QPainter& canvas, const QRect& rect, int row, int col) {
  if (col != orders::cQty || !orders::IsReprintMark(Confirmed_Box->Box().Cell(row, orders::cQty))) return;
  // Saved and restored because the view paints its other cells with the same painter, which would
  // otherwise keep the red pen and brush.
  canvas.save();
  canvas.setPen(Qt::red);
  canvas.setBrush(Qt::red);
  canvas.drawPolygon(orders::ReprintTriangle(rect));
  canvas.restore();
}

// ---- the bill ----

void TCashForm::AdvGlowButton36Click() {
  // Up to three rights are checked: 59 to print at all, 51 when the bill has been printed before,
  // and 58 when the box still holds unsent lines. The first one missing ends the click with its
  // message.
  if (!Right(*this, 59)) {
    platform::ShowMessage("You are not allowed to print this order");
    return;
  }
  // Without a main form there is no counter to read, so the check for a repeated print is left
  // out.
  if (MainForm && MainForm->PrintCounter(opentable_ID_Var, "PRINTCOUNT") > 0 && !Right(*this, 51)) {
    platform::ShowMessage("You are not allowed to re - print the bill");
    return;
  }
  const TOrderBox& box = Order_Box->Box();
  bool unsent = false;
  // Notes count as unsent too, since their product number "0" is not blank.
  for (int r = 0; r < box.RowCount(); ++r)
    if (!box.Cell(r, orders::cPID).trimmed().isEmpty()) unsent = true;
  if (unsent && !Right(*this, 58)) {
    platform::ShowMessage("You are not allowed to print the bill before sending the order");
    return;
  }
  documents::Print_Invoice(*this, QStringLiteral("open"), MainForm ? MainForm->InvoiceHeader() : QStringLiteral("TAX INVOICE"),
                           QString(), QString(), false, false, false, false, false, false);
}

// ---- the outbox ----

void TCashForm::ShowKitchenWaiting() {
  // The outbox calls this at each change; before BuildSendControls has made the label there is
  // nothing to update.
  if (!KitchenWaitingLabel) return;
  const QString text = KitchenOutbox->WaitingText();
  KitchenWaitingLabel->setText(text);
  KitchenWaitingLabel->setVisible(!text.isEmpty());
  // Offered only while the outbox holds orders whose arrival is unknown; orders merely waiting are
  // retried by the timer.
  btnKitchenAgain->setVisible(KitchenOutbox->HasUnknown());
  // A running timer is left alone: start() would begin the 30 seconds anew, and frequent changes
  // could keep putting off the retry.
  if (text.isEmpty()) tmKitchenOutbox->stop();
  else if (!tmKitchenOutbox->isActive()) tmKitchenOutbox->start();
}

void TCashForm::btnKitchenAgainClick() {
  // Asked first because an order of unknown arrival may have been printed already and would then
  // reach the kitchen twice.
  if (platform::MessageDlg("Print the orders whose arrival is not known again, headed RE-SEND?",
                           platform::MsgType::Confirmation, platform::mbYes | platform::mbNo) != platform::mrYes)
    return;
  KitchenOutbox->PrintUnknownAgain();
  ShowKitchenWaiting();
}

// Called from InstallOrderBox. The save hook drops the result of SaveOrsendorder, so a caller
// learns of a failure through fLastSaveFailed, and the cancel ticket hook passes false for the
// preview.
void InstallOrderSending() {
  TCashFormHooks::SaveOrsendorder = [](TCashForm& cash, bool send) { cash.SaveOrsendorder(send); };
  TCashFormHooks::Print_Order = [](TCashForm& cash, bool preview, bool resend, const QString& printer) {
    cash.Print_Order(preview, resend, printer);
  };
  TEntryHooks::Display_order = [](TCashForm& cash) { cash.Display_order(); };
  TRemoveHooks::PrintCancelOrder = [](TCashForm& cash, const QString& qty, const QString& name, const QString& reason,
                                      const QString& printer) { cash.PrintCancelOrder(qty, name, reason, printer, false); };
}
