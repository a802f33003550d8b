// The month's till: Casey clocks in through the clock form and the till sells over three days of the
// clock (cash, card, a weighed line, a recipe product, a cappuccino sent to QueltoKDS and completed there, a
// sale on a client's account, a voucher) and Sam refunds a loaf; then the local server, the tablet till and
// the warehouse app's stock scan (StoreMonthDevices.cpp). Every sale is checked against the rows stored and
// noted for the later steps.
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtNetwork/QTcpServer>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTabWidget>

#include "platform/Clock.h"
#include "platform/Currency.h"
#include "platform/Registry.h"
#include "kds/MainU.h"
#include "pos/clients/ClientLinkU.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/StartUpUnit.h"
#include "pos/entry/PerKgU.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/InputKeyU.h"
#include "pos/sales/KeyboardU.h"
#include "pos/sales/PasswordU.h"
#include "pos/sales/SelectU.h"
#include "pos/staff/ClockInU.h"
#include "pos/tender/TenderForm.h"
#include "pos/tender/TenderOptionU.h"
#include "pos/tests/StoreMonth.h"
#include "pos/tests/StoreMonthTill.h"
#include "testsupport/TestEnv.h"

using platform::Currency;
using tillwalk::ButtonIn;
using tillwalk::Click;
using tillwalk::Shown;
using tillwalk::Type;
using tillwalk::Walk;

namespace storemonth {

QStringList GridLines() {
  QStringList lines;
  const QTableWidget* g = CashForm->BarcodeGrid;
  for (int r = 0; r < g->rowCount(); ++r) {
    const QTableWidgetItem* product = g->item(r, 1);
    const QTableWidgetItem* qty = g->item(r, 3);
    if (product && !product->text().isEmpty()) lines << product->text() + " x" + (qty ? qty->text() : QString());
  }
  return lines;
}

void Scan(const QString& barcode) {
  Type(CashForm->CodeEdit, barcode);
  tillwalk::Key(CashForm->CodeEdit, Qt::Key_Return);
}

double Stock(StoreMonthContext& c, const QString& name) {
  return c.Value("select QUANTITY from PRODUCT where PRODUCTNAME = ?", {name}).toDouble();
}

int LastSale(StoreMonthContext& c) {
  return c.Value("select max(OPENTABLEID) from OPENTABLETEMP where COMMENT in ('closed', 'credit')").toInt();
}

// From the home screen into the sales screen: "Point Of Sale", "Start Scan Interface", "Cash Sale 1" and
// the code; a user not clocked in today clocks in on the way.
Walk IntoTheTill(StoreMonthContext& c, QString code, QString shot) {
  tillwalk::Driver& D = c.D();
  if (!Shown<TSelectForm>()) {
    if (CashForm && CashForm->isVisible()) {
      tillwalk::Key(CashForm->CodeEdit, Qt::Key_Escape);
    } else {
      if (ChoiceForm->PageControl1->currentWidget() != ChoiceForm->TabSheet2)
        Click(ButtonIn(ChoiceForm, "Point Of Sale"));
      co_await D.Until([] { return ChoiceForm->PageControl1->currentWidget() == ChoiceForm->TabSheet2; },
                       "the invoice page");
      co_await D.Pause(200);
      Click(ButtonIn(ChoiceForm, "Start Scan Interface"));
    }
  }
  co_await D.Until([] { return Shown<TSelectForm>() != nullptr; }, "the till home menu");
  co_await D.Pause(300);
  Click(Shown<TSelectForm>()->CashSale_B);
  co_await D.Until([] { return Shown<TInputKeyForm>() != nullptr; }, "the cashier's code");
  co_await D.Pause(200);
  Type(Shown<TInputKeyForm>()->PassEdit, code);
  Click(Shown<TInputKeyForm>()->Ok_Button);
  co_await D.Until([] { return Shown<TClockInForm>() != nullptr || (!Shown<TSelectForm>() && CashForm &&
                                                                      CashForm->isVisible()); },
                   "the clock form or the sales screen");
  if (Shown<TClockInForm>()) {
    co_await D.Pause(200);
    Type(Shown<TClockInForm>()->CodeEdit, code);
    Click(Shown<TClockInForm>()->Find_Button);
    co_await D.Until([] { return Shown<TClockInForm>()->ClockIn_Button->isEnabled(); }, "the user found");
    if (!shot.isEmpty()) c.Shot(Shown<TClockInForm>(), shot);
    Click(Shown<TClockInForm>()->ClockIn_Button);
  }
  co_await D.Until([] { return !Shown<TSelectForm>() && !Shown<TInputKeyForm>() && !Shown<TClockInForm>() &&
                               CashForm && CashForm->isVisible(); },
                   "the sales screen");
  co_await D.Pause(300);
}

// The sales screen back to the home screen: Escape, the till home menu's "Exit".
Walk BackHome(StoreMonthContext& c) {
  tillwalk::Driver& D = c.D();
  if (!Shown<TSelectForm>()) tillwalk::Key(CashForm->CodeEdit, Qt::Key_Escape);
  co_await D.Until([] { return Shown<TSelectForm>() != nullptr; }, "the till home menu");
  co_await D.Pause(200);
  Click(Shown<TSelectForm>()->Exit_B);
  co_await D.Until([] { return !Shown<TSelectForm>() && !Shown<TCashForm>() && ChoiceForm->isVisible() &&
                               !QApplication::activeModalWidget(); },
                   "the home screen again");
  co_await D.Pause(300);
}

// The till home menu's "Clock In": the code, "OK", "Clock Out"; the menu stays.
Walk ClockOut(StoreMonthContext& c, QString code, QString shot) {
  tillwalk::Driver& D = c.D();
  if (!Shown<TSelectForm>()) tillwalk::Key(CashForm->CodeEdit, Qt::Key_Escape);
  co_await D.Until([] { return Shown<TSelectForm>() != nullptr; }, "the till home menu");
  co_await D.Pause(200);
  Click(Shown<TSelectForm>()->ClockIn_B);
  co_await D.Until([] { return Shown<TClockInForm>() != nullptr; }, "the clock form");
  co_await D.Pause(200);
  Type(Shown<TClockInForm>()->CodeEdit, code);
  Click(Shown<TClockInForm>()->Find_Button);
  co_await D.Until([] { return Shown<TClockInForm>()->ClockOut_Button->isEnabled(); }, "the user found, clocked in");
  if (!shot.isEmpty()) c.Shot(Shown<TClockInForm>(), shot);
  Click(Shown<TClockInForm>()->ClockOut_Button);
  co_await D.Until([] { return !Shown<TClockInForm>() && Shown<TSelectForm>(); }, "clocked out");
  co_await D.Pause(200);
}

// PAY, the amount in the tender's field, Pay, and "Cash" on the chooser. `drawer`: cash moves, so the
// till tries its drawer (COM1, which a Linux till has not) and says so.
Walk Pay(StoreMonthContext& c, RPay pay) {
  tillwalk::Driver& D = c.D();
  Click(CashForm->AdvGlowButton28);
  co_await D.Until([] { return Shown<TTenderForm>() != nullptr; }, "the tender form");
  co_await D.Pause(300);
  TTenderForm* tender = Shown<TTenderForm>();
  EXPECT_EQ(tender->DueLabel->text(), pay.Due) << pay.Shot.toStdString();
  QLineEdit* field = tender->Field(pay.Tender);
  Type(field, pay.Amount);
  co_await D.Pause(200);
  if (!pay.Shot.isEmpty()) c.Shot(tender, pay.Shot);
  c.Dialogs->ExpectMessage("Receipt?", platform::mrNo);
  Click(tender->Pay_Button);
  co_await D.Until([] { return Shown<TTenderOptionForm>() != nullptr || !Shown<TTenderForm>(); }, "how it is paid");
  if (pay.Drawer) c.Dialogs->ExpectMessage("The cash drawer did not open");
  if (Shown<TTenderOptionForm>()) Click(Shown<TTenderOptionForm>()->CashButton);
  co_await D.Until([] { return !Shown<TTenderForm>() && CashForm->isVisible(); }, "the sale paid");
  co_await D.Until([&c] { return c.Dialogs->Pending() == 0; }, "the slip and the drawer");
  co_await D.Pause(300);
}

// Checks the stored sale against what the walk rang up and paid, and notes it.
int CheckSale(StoreMonthContext& c, RMonthSale sale, const QString& lineName, double qty) {
  const int id = LastSale(c);
  sale.OpenTableId = id;
  const QSqlRecord head =
      c.Rows("select TOTAL, TABLEVAT, COMMENT, SALEISACREDIT, cast(INVDATESTAMP as date) from OPENTABLETEMP where "
             "OPENTABLEID = ?",
             {id})
          .value(0);
  EXPECT_EQ(StoreMonthContext::Abs(StoreMonthContext::Money(head.value(0))), sale.Total) << sale.Kind.toStdString();
  // VAT at 15% included in the price: a 23rd of the total, to the cent.
  EXPECT_NEAR(StoreMonthContext::Abs(StoreMonthContext::Money(head.value(1))).ToDouble(), sale.Total.ToDouble() * 15 / 115, 0.006)
      << sale.Kind.toStdString();
  EXPECT_EQ(head.value(3).toBool(), sale.Credit) << sale.Kind.toStdString();
  EXPECT_EQ(head.value(4).toDate(), sale.Day) << sale.Kind.toStdString() << " on the day of the clock";
  const QList<QSqlRecord> pay = c.Rows("select WAYOFPAYMENT, TOTAL from PAYMENTTEMP where OPENTABLEID = ?", {id});
  EXPECT_EQ(pay.size(), 1) << sale.Kind.toStdString();
  if (!pay.isEmpty()) {
    EXPECT_EQ(pay[0].value(0).toString(), sale.Tender) << sale.Kind.toStdString();
    EXPECT_EQ(StoreMonthContext::Abs(StoreMonthContext::Money(pay[0].value(1))), sale.Total) << sale.Kind.toStdString();
  }
  const QList<QSqlRecord> lines = c.Rows(
      "select p.PRODUCTNAME, l.QUANTITY, l.WEIGHT from SOLDLINKSTEMP l join PRODUCTSSOLDTEMP p on p.PRODUCTSSOLDID = "
      "l.PRODUCTSSOLDID where l.OPENTABLEID = ? and l.QUANTITY <> 0",
      {id});
  EXPECT_EQ(lines.size(), 1) << sale.Kind.toStdString();
  if (!lines.isEmpty()) {
    EXPECT_EQ(lines[0].value(0).toString(), lineName);
    const bool weighed = lines[0].value(2).toDouble() != 0;
    EXPECT_DOUBLE_EQ(weighed ? lines[0].value(2).toDouble() : std::abs(lines[0].value(1).toDouble()), qty)
        << sale.Kind.toStdString();
  }
  c.Sales << sale;
  return id;
}

}  // namespace storemonth

using namespace storemonth;

namespace {

constexpr const char* kWhiteBread = "6001000000011";  // 18.99
constexpr const char* kMuffin = "6001000000042";      // 15.50
constexpr const char* kAmericano = "6001000000219";   // 22.00
constexpr const char* kCheddar = "6001000000080";     // 129.99 a kilogram
constexpr const char* kLatte = "6001000000233";       // 30.00, made with a fifth of a litre of milk
constexpr const char* kButter = "6001000000103";      // 64.99
constexpr const char* kRooibos = "6001000000240";     // 18.00
constexpr const char* kCappuccino = "6001000000226";  // 28.00, made in the kitchen

Walk ScanLine(StoreMonthContext& c, QString barcode) {
  tillwalk::Driver& D = c.D();
  // The waits' conditions capture pointers only: g++ 12 frees a by-value capture of an awaited temporary twice.
  const QStringList before = GridLines();
  const QStringList* was = &before;
  Scan(barcode);
  co_await D.Until([was] { return GridLines() != *was || Shown<TPerKForm>() != nullptr; }, "the scanned line");
  co_await D.Pause(300);
}

Walk ShowsTheSale(StoreMonthContext& c, QStringList expect, QString total) {
  tillwalk::Driver& D = c.D();
  const QStringList* lines = &expect;
  const QString* sum = &total;
  co_await D.Until([lines] {
    const QStringList shown = GridLines();
    for (const QString& e : *lines)
      if (!shown.contains(e)) return false;
    return true;
  }, "the sale's lines");
  co_await D.Until([sum] { return CashForm->ToTalEdit->text() == *sum; }, "the sale's total");
}

// The walks of a sale: each barcode scanned, the lines and total as expected, then `then` (its payment).
std::vector<tillwalk::Driver::Step> Ring(StoreMonthContext& c, QStringList barcodes, QStringList expect, QString total,
                                         tillwalk::Driver::Step then) {
  std::vector<tillwalk::Driver::Step> walks;
  for (const QString& b : barcodes) walks.push_back([&c, b] { return ScanLine(c, b); });
  walks.push_back([&c, expect, total] { return ShowsTheSale(c, expect, total); });
  walks.push_back(std::move(then));
  return walks;
}

Walk Weigh(StoreMonthContext& c) {
  tillwalk::Driver& D = c.D();
  Scan(kCheddar);
  co_await D.Until([] { return Shown<TPerKForm>() != nullptr; }, "the weight of the cheese");
  co_await D.Pause(200);
  Type(Shown<TPerKForm>()->GramEdit, "0.5");
  co_await D.Pause(200);
  EXPECT_EQ(Shown<TPerKForm>()->TotalEdit->text(), "65.00");
  c.Shot(Shown<TPerKForm>(), "13-weight");
  tillwalk::Key(Shown<TPerKForm>()->GramEdit, Qt::Key_Return);
  co_await D.Until([] { return !Shown<TPerKForm>() && CashForm->ToTalEdit->text() == "65.00"; }, "half a kilo");
}

// The sale on Dana's account: the total in the account's field, Pay, Dana picked in the client list.
Walk OnAccount(StoreMonthContext& c, int client) {
  tillwalk::Driver& D = c.D();
  Click(CashForm->AdvGlowButton28);
  co_await D.Until([] { return Shown<TTenderForm>() != nullptr; }, "the tender form");
  co_await D.Pause(300);
  TTenderForm* tender = Shown<TTenderForm>();
  Type(tender->AccEdit, "64.99");
  co_await D.Pause(200);
  c.Shot(tender, "15-account-tender");
  Click(tender->Pay_Button);
  co_await D.Until([] { return Shown<clients::TClientLink>() != nullptr; }, "the client list");
  co_await D.Pause(300);
  {
    clients::TClientLink* picker = Shown<clients::TClientLink>();
    QAbstractItemModel* m = picker->ClientGrid->model();
    int row = -1;
    for (int r = 0; r < m->rowCount() && row < 0; ++r)
      for (int col = 0; col < m->columnCount(); ++col)
        if (m->index(r, col).data().toString().contains("Dana")) row = r;
    WALK_REQUIRE_EQ(row >= 0, true);
    picker->ClientGrid->setCurrentIndex(m->index(row, 0));
    co_await D.Pause(200);
    c.Shot(picker, "15b-client-picked");
    c.Dialogs->ExpectMessage("Receipt?", platform::mrNo);
    Click(picker->Inv_Button);
  }
  // A sale on account is the supervisor's to allow: Sam's code.
  co_await D.Until([] { return Shown<TPassword_Form>() != nullptr; }, "the code for the account sale");
  co_await D.Pause(200);
  c.Shot(Shown<TPassword_Form>(), "15c-account-code");
  Type(Shown<TPassword_Form>()->PassEdit, "1234");
  Click(Shown<TPassword_Form>()->Ok_Button);
  co_await D.Until([] { return !Shown<TTenderForm>() && !Shown<clients::TClientLink>() && CashForm->isVisible(); },
                   "the account sale done");
  co_await D.Until([&c] { return c.Dialogs->Pending() == 0; }, "the slip asked");
  co_await D.Pause(300);
  EXPECT_EQ(c.Value("select CLIENTID from CLIENTTRANS where OPENTABLEID = ?", {LastSale(c)}).toInt(), client);
}

// "Refund 9", the invoice, Sam's code (he clocks in on the way), the loaf scanned back and paid out.
Walk Refund(StoreMonthContext& c, int invoice) {
  tillwalk::Driver& D = c.D();
  tillwalk::Key(CashForm->CodeEdit, Qt::Key_Escape);
  co_await D.Until([] { return Shown<TSelectForm>() != nullptr; }, "the till home menu");
  co_await D.Pause(200);
  Click(Shown<TSelectForm>()->Refund_B);
  co_await D.Until([] { return Shown<TfrmKeyboard>() != nullptr; }, "the invoice to credit");
  co_await D.Pause(200);
  Type(Shown<TfrmKeyboard>()->Edit1, QString::number(invoice));
  c.Dialogs->ExpectMessage("List the entire invoice?", platform::mrNo);
  Click(Shown<TfrmKeyboard>()->AdvGlowButton1);
  co_await D.Until([] { return Shown<TInputKeyForm>() != nullptr; }, "the code for the refund");
  co_await D.Pause(200);
  Type(Shown<TInputKeyForm>()->PassEdit, "1234");
  Click(Shown<TInputKeyForm>()->Ok_Button);
  co_await D.Until([] { return Shown<TClockInForm>() != nullptr; }, "the clock form for Sam");
  Type(Shown<TClockInForm>()->CodeEdit, "1234");
  Click(Shown<TClockInForm>()->Find_Button);
  co_await D.Until([] { return Shown<TClockInForm>()->ClockIn_Button->isEnabled(); }, "Sam found");
  Click(Shown<TClockInForm>()->ClockIn_Button);
  co_await D.Until([] { return !Shown<TSelectForm>() && !Shown<TInputKeyForm>() && CashForm->isVisible(); },
                   "the credit note");
  co_await D.Pause(300);
  EXPECT_TRUE(CashForm->gCreditDetails.CreditFlag);
  Scan(kWhiteBread);
  co_await D.Until([] { return GridLines().contains("White Bread Loaf 700g x1"); }, "the loaf brought back");
  c.Shot(CashForm, "17-credit-note");
  Click(CashForm->AdvGlowButton28);
  co_await D.Until([] { return Shown<TTenderForm>() != nullptr; }, "the tender of the refund");
  co_await D.Pause(300);
  Type(Shown<TTenderForm>()->CashEdit, "18.99");
  c.Dialogs->ExpectMessage("Print credit note?", platform::mrNo);
  c.Dialogs->ExpectMessage("The cash drawer did not open");
  Click(Shown<TTenderForm>()->Pay_Button);
  co_await D.Until([] { return Shown<TTenderOptionForm>() != nullptr || !Shown<TTenderForm>(); }, "the refund paid");
  if (Shown<TTenderOptionForm>()) Click(Shown<TTenderOptionForm>()->CashButton);
  co_await D.Until([] { return !Shown<TTenderForm>() && CashForm->isVisible(); }, "the refund done");
  co_await D.Pause(300);
  c.Shot(CashForm, "18-refunded");
}

// The kitchen display's order files in the shared program folder.
QStringList KitchenFiles(StoreMonthContext& c, const QString& folder) {
  return QDir(c.Home.Path("files/" + folder)).entryList(QDir::Files, QDir::Name);
}

// A cappuccino from the menu's buttons (the button panel, "Menu", the hot drinks), sent to the kitchen from
// the sales screen's "Kitchen Order" tab; the sale stays on the screen to be paid.
Walk SendToTheKitchen(StoreMonthContext& c) {
  tillwalk::Driver& D = c.D();
  Click(CashForm->AdvGlowButton1);
  co_await D.Until([] { return CashForm->ButtonPanel->isVisible(); }, "the button panel");
  Click(CashForm->MenuButton);
  co_await D.Until([] { return CashForm->PageControl->currentWidget() == CashForm->TabSheet2; }, "the category page");
  co_await D.Pause(200);
  Click(tillwalk::ButtonIn(CashForm->MainPanel, "HOT DRINKS"));
  co_await D.Until([] { return CashForm->PageControl->currentWidget() == CashForm->TabSheet1; }, "the hot drinks");
  co_await D.Pause(200);
  {
    QAbstractButton* cappuccino = nullptr;
    for (TAdvGlowButton* b : CashForm->ProductButtons)
      if (b->isVisible() && b->text() == "Cappuccino") cappuccino = b;
    if (!cappuccino) throw tillwalk::StepFailed("no product button Cappuccino");
    Click(cappuccino);
  }
  co_await D.Until([] { return GridLines().contains("Cappuccino x1"); }, "the cappuccino");
  co_await D.Pause(300);
  CashForm->RightPageControl->setCurrentWidget(CashForm->OrderTab);
  co_await D.Pause(300);
  c.Shot(CashForm, "13b-kitchen-order");
  Click(CashForm->btnSendOrder);
  co_await D.Until([&c] { return KitchenFiles(c, "kds active").size() + KitchenFiles(c, "kds incoming").size() == 1; },
                   "the order on the kitchen display", 30000);
  // The till hears that the display took it.
  co_await D.Until([] { return CashForm->KitchenOutbox->Idle() && CashForm->KitchenOutbox->WaitingText().isEmpty(); },
                   "the kitchen outbox empty", 30000);
  co_await D.Pause(300);
  c.Shot(CashForm, "13c-order-sent");
  CashForm->RightPageControl->setCurrentWidget(CashForm->InvoiceTab);
  co_await D.Pause(200);
}

// The kitchen display's board, as it opens again on the orders it keeps: the cappuccino's "Complete".
Walk CompleteInTheKitchen(StoreMonthContext& c, kds::TfrmMain* board) {
  tillwalk::Driver& D = c.D();
  co_await D.Until([board] { return board->OrderBoard.Entries().size() == 1; }, "the order on the board");
  co_await D.Pause(300);
  const kds::ROrder_Box entry = board->OrderBoard.Entries().front();
  EXPECT_TRUE(entry.The_json_Order.contains("Cappuccino")) << entry.The_json_Order.toStdString();
  c.Shot(board, "13d-kitchen-display");
  auto* complete = board->findChild<QPushButton*>(entry.The_Obj_2_Name);
  WALK_REQUIRE_EQ(complete != nullptr, true);
  Click(complete);
  co_await D.Until([board] { return board->OrderBoard.Entries().empty(); }, "the order completed");
  co_await D.Pause(300);
  c.Shot(board, "13e-kitchen-done");
}

}  // namespace

void StoreMonthTill(StoreMonthContext& c) {
  // What the demo store lacks for the month: a client who buys on account, and a latte made with milk.
  const int dana = 601;
  c.Exec("insert into CLIENTDETAILS (CLIENTID, FIRSTNAME, LASTNAME, CELL, PRICECAT, GUID) values (?, 'Dana', "
         "'Client', '0821234567', 1, 'client-dana')",
         {dana});
  c.Exec("insert into CLIENTACCOUNTS (ACCOUNTID, CLIENTID, ACCOUNTTYPE, CREDITLIMIT, ACCOUNTBALANCE, STATUS) values "
         "(?, ?, '30 Days', 1000, 0, 'Active')",
         {dana, dana});
  const int latte = c.Value("select PRODUCTID from BARCODE where BARCODE = ?", {kLatte}).toInt();
  const int milk = c.Value("select PRODUCTID from PRODUCT where PRODUCTNAME = 'Full Cream Milk 1L'").toInt();
  c.Exec("insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE) values (gen_id(GEN_MAKE_LINKID, 1), "
         "?, ?, 0.2, 'units')",
         {latte, milk});
  c.Exec("update PRODUCT set PLINKEDFLAG = true where PRODUCTID = ?", {latte});
  c.Notes["client"] = dana;

  // The kitchen display, QueltoKDS, runs beside the till on loopback: the store's one display is display 1
  // at its address and port; displays 2 and 3 are set empty (not used), else they would stand unset, which
  // means "this computer" on port 209, and every order would wait for them. The plain TCP line, not the older
  // display server's call; no kitchen printer; a sent order stays on the screen to be paid (a cafe's counter).
  quint16 kdsPort = 0;
  {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    kdsPort = probe.serverPort();
  }
  c.Home.WriteFile("files/kds.ini", QString("[General]\nIP_This_Port=%1\nFont=20\nOrderWidth=270\n").arg(kdsPort));
  QProcess display;
  display.start(testsupport::BinFolder() + "/QueltoKDS", {});
  if (!display.waitForStarted(10000)) throw tillwalk::StepFailed("QueltoKDS did not start");
  {
    platform::Registry r;
    r.WriteString("Slip", "KDS_Active", "1");
    r.WriteString("Slip", "KDS_Old", "0");
    r.WriteString("Slip", "KDS_IP", "127.0.0.1");
    r.WriteString("Slip", "KDS_PORT", QString::number(kdsPort));
    r.WriteString("Slip", "KDS_IP2", "");
    r.WriteString("Slip", "KDS_IP3", "");
    r.WriteString("CReg", "DisableKitchPrinter", "1");
    r.WriteString("CReg", "SendOrderNewSale", "0");
  }
  // The till opened its first shift at the start of the month.
  c.Exec("update FLOATINTILL set STARTSHIFT = ?, ENDSHIFT = ? where STARTSHIFT > ?",
         {QDateTime(c.Day(1), QTime(7, 0)), QDateTime(c.Day(1), QTime(7, 0)), QDateTime(c.Day(1), QTime(7, 0))});

  // ---- day 2: Casey clocks in; cash and card ----
  c.SetClock(2, QTime(8, 55));
  c.FirstClockIn = platform::Clock::Now();
  c.Walk([&c] { return IntoTheTill(c, "1111", "10-clock-in"); });
  EXPECT_EQ(c.Value("select count(*) from CLOCKIN c join USERS u on u.USERID = c.USERID where u.FIRSTNAME = 'Casey' "
                    "and c.CLOCKOUTDATE is null")
                .toInt(),
            1);
  EXPECT_EQ(c.Value("select cast(min(c.CLOCKINDATE) as date) from CLOCKIN c").toDate(), c.Day(2));
  EXPECT_EQ(CashForm->UserLabel->text(), "Casey");
  c.Shot(CashForm, "11-sales-screen");

  const double breadBefore = Stock(c, "White Bread Loaf 700g");
  c.SetClock(2, QTime(9, 10));
  c.Walk(Ring(c, {kWhiteBread, kMuffin, kMuffin}, {"White Bread Loaf 700g x1", "Blueberry Muffin x2"}, "49.99",
              [&c] { return Pay(c, {tender::tCash, "49.99", "50", true, "12-cash-tender"}); }));
  // One change line: the stored sale, its two lines, the payment.
  const int cashSale = LastSale(c);
  {
    const QSqlRecord head = c.Rows("select TOTAL, TABLEVAT, cast(INVDATESTAMP as date) from OPENTABLETEMP where "
                                   "OPENTABLEID = ?",
                                   {cashSale})
                                .value(0);
    EXPECT_EQ(c.Money(head.value(0)), c.Money("49.99"));
    EXPECT_NEAR(c.Money(head.value(1)).ToDouble(), 6.52, 0.005);
    EXPECT_EQ(head.value(2).toDate(), c.Day(2));
    EXPECT_EQ(c.Value("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ? and QUANTITY <> 0", {cashSale}).toInt(),
              2);
    EXPECT_EQ(c.Money(c.Value("select sum(TOTAL) from PAYMENTTEMP where OPENTABLEID = ? and WAYOFPAYMENT = 'Cash'",
                              {cashSale})),
              c.Money("49.99"));
    EXPECT_EQ(Stock(c, "White Bread Loaf 700g"), breadBefore - 1);
    c.Sales << RMonthSale{cashSale, "cash", "Cash", c.Money("49.99"), c.Day(2), false};
  }
  c.SetClock(2, QTime(11, 30));
  c.Walk(Ring(c, {kAmericano}, {"Americano x1"}, "22.00",
              [&c] { return Pay(c, {tender::tCard, "22.00", "22", false, ""}); }));
  CheckSale(c, {0, "card", "Credit Card", c.Money("22.00"), c.Day(2), false}, "Americano", 1);
  // The clock-out leaves the till home menu open: the next day starts in the same walk.
  c.SetClock(2, QTime(17, 0));
  c.Walk({[&c] { return ClockOut(c, "1111", "12b-clock-out"); },
          // ---- day 3: a weighed line, a recipe product, a sale on account ----
          c.Check([&c] { c.SetClock(3, QTime(9, 0)); }), [&c] { return IntoTheTill(c, "1111", ""); }});
  c.SetClock(3, QTime(10, 5));
  const double cheeseBefore = Stock(c, "Cheddar Cheese");
  c.Walk({[&c] { return Weigh(c); }, [&c] { return Pay(c, {tender::tCash, "65.00", "65", true, ""}); }});
  CheckSale(c, {0, "weighed", "Cash", c.Money("65.00"), c.Day(3), false}, "Cheddar Cheese", 0.5);
  EXPECT_NEAR(Stock(c, "Cheddar Cheese"), cheeseBefore - 0.5, 1e-9);

  c.SetClock(3, QTime(10, 40));
  const double milkBefore = Stock(c, "Full Cream Milk 1L");
  const double latteBefore = Stock(c, "Cafe Latte");
  c.Walk(Ring(c, {kLatte}, {"Cafe Latte x1"}, "30.00",
              [&c] { return Pay(c, {tender::tCard, "30.00", "30", false, "14-recipe-card"}); }));
  const int recipeSale = CheckSale(c, {0, "recipe", "Credit Card", c.Money("30.00"), c.Day(3), false}, "Cafe Latte", 1);
  // The latte's milk leaves the stock; the latte itself, made to order, keeps its count.
  EXPECT_NEAR(Stock(c, "Full Cream Milk 1L"), milkBefore - 0.2, 1e-5);
  EXPECT_NEAR(Stock(c, "Cafe Latte"), latteBefore, 1e-5);
  EXPECT_GE(c.Value("select count(*) from TRACK_RECIPE where TRP_OPENTABLEID = ?", {recipeSale}).toInt(), 1);

  // Lunch: a cappuccino goes to the kitchen display and is paid by card; the kitchen completes it.
  c.SetClock(3, QTime(12, 30));
  c.Walk({[&c] { return SendToTheKitchen(c); },
          [&c] { return Pay(c, {tender::tCard, "28.00", "28", false, ""}); }});
  const int kitchenSale = CheckSale(c, {0, "kitchen", "Credit Card", c.Money("28.00"), c.Day(3), false}, "Cappuccino", 1);
  {
    // The store's rows of the order: one message to display 1, delivered, with the cappuccino; none elsewhere.
    QStringList jobs;
    QString message;
    for (const QSqlRecord& r : c.Rows("select KO_KIND, KO_TARGET, KO_STATE, KO_PAYLOAD from KITCHENOUTBOX where "
                                      "KO_OTID = ? order by KO_ID",
                                      {kitchenSale})) {
      jobs << r.value(0).toString() + " " + r.value(1).toString() + " " + r.value(2).toString();
      message = r.value(3).toString();
    }
    EXPECT_EQ(jobs, QStringList{"display 1 done"});
    EXPECT_TRUE(message.contains("Cappuccino")) << message.toStdString();
    // The order's line, stored with the sale as sent.
    QStringList orders;
    for (const QSqlRecord& r : c.Rows("select trim(DESCRIPTION), QTY, ORDERSENT from ORDERS where INVNUMBER = ?", {kitchenSale}))
      orders << r.value(0).toString() + " x" + r.value(1).toString() + (r.value(2).toBool() ? " sent" : " not sent");
    EXPECT_EQ(orders, QStringList{"Cappuccino x1 sent"});
  }
  // Back to the scan tab for the day's next sales.
  CashForm->PageControl->setCurrentWidget(CashForm->TabSheet14);
  // The display closes and opens again on the orders it keeps, where the cook completes the cappuccino.
  display.terminate();
  if (!display.waitForFinished(10000)) display.kill();
  {
    kds::TfrmMain board;
    board.StartUp.stop();
    board.resize(1000, 700);
    board.show();
    c.Walk([&c, &board] { return CompleteInTheKitchen(c, &board); });
    board.close();
  }
  EXPECT_TRUE(KitchenFiles(c, "kds active").isEmpty());
  EXPECT_TRUE(KitchenFiles(c, "kds incoming").isEmpty());
  EXPECT_EQ(c.Value("select count(*) from KITCHENOUTBOX where KO_STATE <> 'done'").toInt(), 0)
      << "nothing waits for a kitchen";

  c.SetClock(3, QTime(15, 20));
  c.Walk(Ring(c, {kButter}, {"Butter 500g x1"}, "64.99",
              [&c, dana] { return OnAccount(c, dana); }));
  CheckSale(c, {0, "account", "Account", c.Money("64.99"), c.Day(3), false}, "Butter 500g", 1);
  c.SetClock(3, QTime(17, 0));
  c.Walk({[&c] { return ClockOut(c, "1111", ""); },
          // ---- day 4: a voucher, and Sam refunds a loaf of day 2's cash sale ----
          c.Check([&c] { c.SetClock(4, QTime(9, 0)); }), [&c] { return IntoTheTill(c, "1111", ""); }});
  c.SetClock(4, QTime(9, 45));
  c.Walk(Ring(c, {kRooibos}, {"Rooibos Tea x1"}, "18.00",
              [&c] { return Pay(c, {tender::tVoucher, "18.00", "18", false, "16-voucher-tender"}); }));
  CheckSale(c, {0, "voucher", "Voucher", c.Money("18.00"), c.Day(4), false}, "Rooibos Tea", 1);

  c.SetClock(4, QTime(12, 15));
  const double breadBeforeRefund = Stock(c, "White Bread Loaf 700g");
  c.Walk([&c, cashSale] { return Refund(c, cashSale); });
  const int credit = CheckSale(c, {0, "refund", "Cash", c.Money("18.99"), c.Day(4), true}, "White Bread Loaf 700g", 1);
  EXPECT_EQ(c.Value("select LINKTOOTID from PRODUCTCREDIT where OPENTABLEID = ?", {credit}).toInt(), cashSale);
  EXPECT_EQ(Stock(c, "White Bread Loaf 700g"), breadBeforeRefund + 1);

  c.SetClock(4, QTime(12, 30));
  c.Walk({[&c] { return ClockOut(c, "1234", ""); }, c.Check([&c] { c.SetClock(4, QTime(17, 0)); }),
          [&c] { return ClockOut(c, "1111", ""); }, [&c] { return BackHome(c); }});
  c.Shot(MainForm, "19-home-after-the-till");
  c.LastClockOut = platform::Clock::Now();
  // The clock rows of the three days: Casey's one a day, Sam's for the refund, every one closed.
  const QList<QSqlRecord> clock = c.Rows(
      "select u.FIRSTNAME, cast(k.CLOCKINDATE as date), k.CLOCKOUTDATE from CLOCKIN k join USERS u on u.USERID = "
      "k.USERID order by k.CLOCKINDATE");
  QStringList rows;
  for (const QSqlRecord& r : clock)
    rows << r.value(0).toString() + " " + r.value(1).toDate().toString("d") + (r.value(2).isNull() ? " open" : "");
  EXPECT_EQ(rows, QStringList({"Casey " + c.Day(2).toString("d"), "Casey " + c.Day(3).toString("d"),
                               "Casey " + c.Day(4).toString("d"), "Sam " + c.Day(4).toString("d")}));
  c.Notes["tillSales"] = int(c.Sales.size());
}
