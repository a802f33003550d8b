// The tender's payment devices: PAY with a scripted card payment behind the till's one card interface,
// the cash recycler on our simulator, and the remote card request received on a loopback UDP socket.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QUdpSocket>
#include <QtSql/QSqlQuery>

#include "pos/cashup/CashOffice.h"
#include "pos/core/MainUnit.h"
#include "pos/tender/AddPayBroadcast.h"
#include "pos/tender/tests/TenderFixture.h"

using platform::Currency;
using namespace tender;

namespace {

// Parses a literal into money, so "20" and "20.00" compare equal where amounts are meant and not
// field texts.
Currency M(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

// One call of the card interface as the tender made it. Amount includes the cash back: 25 typed on
// a sale of 20 is recorded as 25 with 5 cash back.
struct RCharge {
  Currency Amount, CashBack;
  QString Invoice, Type;
};

// The card interface and the recycler driver are both replaced through static hooks, and a test
// steers them by the protected members. TearDown has to undo both, or the next test would call
// into a destroyed fixture.
class TenderDevicesTest : public tendertest::TenderTest {
protected:
  void SetUp() override {
    TenderTest::SetUp();
    Reg.WriteBool("CReg", "AllCash", true);
    cashoffice::THooks::DoEFTPayment = [this](int, const QDateTime&, Currency amount, Currency cashBack,
                                              const QString& invoice, const QString& type, QString& message,
                                              Currency& tendered) {
      // Recorded before the decision, so a declined attempt counts as a charge as well.
      Charges.push_back({amount, cashBack, invoice, type});
      if (!Approve) {
        message = "DECLINED 05";
        return false;
      }
      // Reports the asked amount as approved unless a test has set another one.
      tendered = ApproveAs.value_or(amount);
      return true;
    };
  }
  void TearDown() override {
    cashoffice::THooks::DoEFTPayment = nullptr;
    // Puts back the factory from before the test, as the scripted one captures this fixture.
    TCashGuard_Connection::DriverFactory = fSavedFactory;
    TenderTest::TearDown();
  }
  // Rings up and stores the sale as the sales screen does before the tender when an integration reads it.
  tender::TTenderModel& OpenStored(int apples) {
    Scan(1, apples);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(Cash->addProduct(false, false));
    Cash->UpdateTableFlag = false;
    EXPECT_GT(Cash->opentable_ID_Var, 0);
    return Open();
  }
  // The cash recycler on, this till logged in on the simulator.
  TCashGuardSimulator& Recycler(bool logIn = true) {
    TCashGuard_Connection::DriverFactory = [this] {
      auto sim = std::make_unique<TCashGuardSimulator>();
      // The connection owns the simulator; this pointer only watches it and is dead once the
      // connection is reset.
      Sim = sim.get();
      return sim;
    };
    MainForm->fCashGuard = true;
    MainForm->Set_CashGuard_Terminal_Active(true);
    MainForm->fCashGuardAuth.Host_IP = "127.0.0.1";
    MainForm->fCashGuardAuth.Host_PORT = "3101";
    QString response;
    if (logIn) EXPECT_TRUE(MainForm->CashGuard_Terminal()->Make_CG_Connection(response)) << response.toStdString();
    else MainForm->CashGuard_Terminal();
    return *Sim;
  }

  std::vector<RCharge> Charges;
  bool Approve = true;
  // Empty means that the approved amount is the one asked for.
  std::optional<Currency> ApproveAs;
  TCashGuardSimulator* Sim = nullptr;

private:
  // Initialised when the fixture is constructed, hence before a test can replace the factory.
  std::function<std::unique_ptr<TCashGuardDriver>()> fSavedFactory = TCashGuard_Connection::DriverFactory;
};

// One press of PAY on a sale of 20.00: what is typed and allowed, and what must follow. CardAfter
// is compared as text, so its decimals matter: "25" is still what was typed, "25.00" was written
// by the tender.
struct RCardCase {
  const char* Name;
  const char* Card;                     // typed into the card field of a sale of 20.00
  std::vector<const char*> Settings;    // "CReg" values switched on
  bool Approve;
  std::vector<const char*> Messages;
  int Charged;                          // card transactions made
  const char* Type;                     // of the transaction
  const char* CashBack;
  bool Paid;
  const char* CardAfter;
};

// In the over-tender cases 25 is typed on 20.00 and the settings alone decide: refused and set
// back to 20.00, charged with 25 - 20 = 5 cash back, or refused with the typed text kept. A
// decline counts one charge but leaves the sale unpaid.
const RCardCase kCards[] = {
    {"ExactAmountIsCharged", "20", {}, true, {}, 1, "Payment", "0", true, "20.00"},
    {"OverTenderRefusedByCardMaxMatchInv", "25", {"CardMaxMatchInv"}, true,
     {"You are not allowed to set tender more than invoice amount"}, 0, "", "", false, "20.00"},
    {"OverTenderIsPosCashBack", "25", {"POSCashBack"}, true, {}, 1, "Pos Cash Back", "5", true, "25.00"},
    {"OverTenderWithoutCashBack", "25", {}, true, {"Pos cash back not allowed"}, 0, "", "", false, "25"},
    {"ShortCardIsNotCharged", "15", {}, true, {"The Tendered Amount Is Not Enough!"}, 0, "", "", false, "15"},
    {"DeclineLeavesTheSaleUnpaid", "20", {}, false, {"DECLINED 05"}, 1, "Payment", "0", false, "20"},
};

// GoogleTest finds this by the argument's namespace and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const RCardCase& c, std::ostream* os) { *os << c.Name; }

class TenderCardTest : public TenderDevicesTest, public ::testing::WithParamInterface<RCardCase> {};

TEST_P(TenderCardTest, PayChargesTheTypedCardAmount) {
  const RCardCase& c = GetParam();
  // Settings are written before the form opens, so it makes no difference whether they are read
  // then or at the press.
  for (const char* s : c.Settings) Reg.WriteBool("CReg", s, true);
  // With this on, the card amount goes to the card interface. The recycler tests leave it off, and
  // their card amounts are taken as typed.
  MainForm->fInnerTActie = true;
  Approve = c.Approve;
  TTenderModel& m = OpenStored(2);
  m.SetFieldText(tCard, c.Card);
  for (const char* text : c.Messages) Dialogs->ExpectMessage(text);
  m.Pay_ButtonClick();
  // A message still waiting here was expected but not shown.
  EXPECT_EQ(Dialogs->Pending(), 0u);
  // Fatal, because the checks below read Charges[0].
  ASSERT_EQ(int(Charges.size()), c.Charged);
  if (c.Charged) {
    EXPECT_EQ(Charges[0].Type, c.Type);
    EXPECT_EQ(Charges[0].Amount, M(c.Card));
    EXPECT_EQ(Charges[0].CashBack, M(c.CashBack));
    EXPECT_EQ(Charges[0].Invoice, QString::number(Cash->opentable_ID_Var));
  }
  EXPECT_EQ(m.OK_Done, c.Paid);
  EXPECT_EQ(m.gCloseFlag, c.Paid);
  EXPECT_EQ(m.Fields[tCard].Text, c.CardAfter);
  // PAY must be usable again after every outcome, or a declined or refused card would leave the
  // cashier stuck.
  EXPECT_TRUE(m.PayEnabled);
  // Once a charge was tried the flag must be set, even when it was declined; without a charge this
  // check asks nothing.
  EXPECT_TRUE(m.gCardPayment || c.Charged == 0);
}

// The case names become part of the test names, so they must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Card, TenderCardTest, ::testing::ValuesIn(kCards),
                         [](const auto& info) { return std::string(info.param.Name); });

// The card is approved for 25 on a sale of 20.00, then PreventTip stops the press before the sale
// is closed. The approved amount has to survive in the model, so that the next press finishes the
// sale without going to the card again.
TEST_F(TenderDevicesTest, AnApprovedCardIsNotChargedAgainByTheNextPress) {
  Reg.WriteBool("CReg", "POSCashBack", true);
  Reg.WriteBool("Slip", "PreventTip", true);  // stops the press after the card, as a till setting would
  MainForm->fInnerTActie = true;
  Scan(1, 2);
  TTenderModel& m = Open();
  m.SetFieldText(tCard, "25");
  Dialogs->ExpectMessage("You are not allowed to give change on this tender type");
  m.Pay_ButtonClick();
  ASSERT_EQ(Charges.size(), 1u);
  ASSERT_FALSE(m.OK_Done);
  EXPECT_EQ(m.gApprovedCard, M("25"));

  // Lifts the block while the form and its field stay as they were, so only the remembered
  // approval can prevent a second charge.
  Reg.WriteBool("Slip", "PreventTip", false);
  m.Pay_ButtonClick();
  EXPECT_EQ(Charges.size(), 1u) << "the approved amount is not charged a second time";
  EXPECT_TRUE(m.OK_Done);
}

TEST_F(TenderDevicesTest, AnotherAmountAfterAnApprovalIsNotChargedOnTop) {
  Reg.WriteBool("CReg", "POSCashBack", true);
  Reg.WriteBool("Slip", "PreventTip", true);
  MainForm->fInnerTActie = true;
  Scan(1, 2);
  TTenderModel& m = Open();
  m.SetFieldText(tCard, "25");
  Dialogs->ExpectMessage("You are not allowed to give change on this tender type");
  m.Pay_ButtonClick();
  ASSERT_EQ(Charges.size(), 1u);

  Reg.WriteBool("Slip", "PreventTip", false);
  // Differs from the approved 25. Neither 30 nor the missing 5 may go to the card: the press is
  // refused and the field returns to the approved amount.
  m.SetFieldText(tCard, "30");
  Dialogs->ExpectMessage("A card payment of 25.00 is already approved for this sale. Take the rest with another tender.");
  m.Pay_ButtonClick();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(Charges.size(), 1u) << "the card holder was charged once";
  EXPECT_FALSE(m.OK_Done);
  EXPECT_EQ(m.Fields[tCard].Text, "25.00");

  // The field now matches the approval again, so this press closes the sale with the single charge
  // made before.
  m.Pay_ButtonClick();
  EXPECT_EQ(Charges.size(), 1u);
  EXPECT_TRUE(m.OK_Done);
}

TEST_F(TenderDevicesTest, TheCardRowWithNothingTypedAsksForTheTotal) {
  MainForm->fInnerTActie = true;
  ApproveAs = M("20.00");
  Scan(1, 2);
  TTenderModel& m = Open();
  // Picks the card row without typing. The amount asked for must then come from the sale, two
  // units at 10.00, and the approved amount is written into the field.
  m.WayOfPayBoxClick(2);
  m.Pay_ButtonClick();
  ASSERT_EQ(Charges.size(), 1u);
  EXPECT_EQ(Charges[0].Amount, M("20"));
  EXPECT_EQ(m.Fields[tCard].Text, "20.00");
  EXPECT_TRUE(m.OK_Done);
}

TEST_F(TenderDevicesTest, ARefundIsChargedAsRefundWhateverCameBefore) {
  MainForm->fInnerTActie = true;
  Scan(1, 2);
  TTenderModel& m = Open();
  // A stale type from before: the refund must be decided by the credit flag and not by what this
  // member still holds.
  m.fEftPaymentType = "Payment";  // an earlier attempt of this form
  Cash->gCreditDetails.CreditFlag = true;
  const auto approved = TTenderServices::CardTerminal->GetCardPayment(m, M("20"));
  // Cleared before the assertion, so a failure does not leave the sale marked as a credit.
  Cash->gCreditDetails.CreditFlag = false;
  ASSERT_TRUE(approved);
  ASSERT_EQ(Charges.size(), 1u);
  EXPECT_EQ(Charges[0].Type, "Refund");
}

// The recycler works in cents. Of 100.00 the card takes 60, so 40.00 is due and the call must say
// 4000, although 5000 was presented and the cash field shows 50.00. Asking for the field's amount
// would lose the 10.00 change.
TEST_F(TenderDevicesTest, TheRecyclerIsAskedForTheCashDueNotTheCashField) {
  TCashGuardSimulator& sim = Recycler();
  TTenderModel& m = OpenStored(10);
  ASSERT_EQ(Total(), "100.00");
  m.SetFieldText(tCard, "60");  // no card terminal: taken as typed
  sim.Present(5000);
  m.Pay_ButtonClick();
  EXPECT_EQ(m.Fields[tCash].Text, "50.00") << "the cash field shows what was presented";
  EXPECT_EQ(sim.Calls.last(), QString("amountDue 4000 %1").arg(Cash->opentable_ID_Var));
  EXPECT_TRUE(m.OK_Done);
}

TEST_F(TenderDevicesTest, TheRecyclerStopsThePressWhenItCannotSettle) {
  // The sale is 40.00, so 5000 presented would be enough in each case that has it. "NotEnough" is
  // refused because of the result code 4, and "NoChange" because 1000 cents, the 10.00 of change,
  // could not be paid out.
  struct {
    const char* Name;
    bool LogIn;
    int Presented;
    int Result, NotPaid;
    const char* Message;
  } cases[] = {
      {"NotLoggedIn", false, 5000, 0, 0, "Please log in to your cash card terminal before you coninue"},
      {"NothingPresented", true, 0, 0, 0, "Cash Guard - Enter cash tender amount"},
      {"NotEnough", true, 5000, 4, 0, "Cash Inserted Is Not Enough"},
      {"NoChange", true, 5000, 0, 1000, "Change not available: 10\r\namountDueCG: Success"},
  };
  // Stored once and shared: no case may close the sale, so the next one can open it again.
  OpenStored(4);
  for (const auto& c : cases) {
    TCashGuardSimulator& sim = Recycler(c.LogIn);
    sim.Results.insert("amountDueCG", c.Result);
    sim.NotPaid = c.NotPaid;
    TTenderModel& m = Open();
    // Presented after the form is open and before the press, as the press reads what lies in the
    // recycler.
    sim.Present(c.Presented);
    Dialogs->ExpectMessage(c.Message);
    m.Pay_ButtonClick();
    EXPECT_EQ(Dialogs->Pending(), 0u) << c.Name;
    EXPECT_FALSE(m.OK_Done) << c.Name;
    EXPECT_FALSE(m.gCloseFlag) << c.Name;
    // Drops the connection and its simulator, so the next case builds a new one through the
    // factory with no login or results left over. `sim` must not be used after this.
    MainForm->fCashGuard_Connection.reset();
  }
}

TEST_F(TenderDevicesTest, ARefundIsPaidOutAndNonCashOverTheSaleNeedsOverpayment) {
  TCashGuardSimulator& sim = Recycler();
  TTenderModel& m = OpenStored(4);
  m.SetFieldText(tCash, "40");
  Cash->gCreditDetails.CreditFlag = true;
  // Calls the service directly, without PAY. On a credit the amount goes out with its sign turned:
  // 40.00 becomes -4000.
  EXPECT_TRUE(TTenderServices::CashRecycler->Pay(m));
  Cash->gCreditDetails.CreditFlag = false;
  EXPECT_EQ(sim.Calls.last(), QString("amountDue -4000 %1").arg(Cash->opentable_ID_Var));

  m.SetFieldText(tCard, "45");
  // PAY is not pressed here, so the totals have to be brought up to date by hand after the field
  // was changed.
  m.RecalcTenderTotals();
  Dialogs->ExpectMessage("Please enter exact tender amount");
  EXPECT_FALSE(TTenderServices::CashRecycler->Pay(m));
  // With overpayment allowed the surplus of the card is paid out in cash: 45 - 40 = 5.00, sent as
  // -500.
  MainForm->Set_CashGuard_Terminal_OverPay(true);
  EXPECT_TRUE(TTenderServices::CashRecycler->Pay(m));
  EXPECT_EQ(sim.Calls.last(), QString("amountDue -500 %1").arg(Cash->opentable_ID_Var));

  Dialogs->ExpectMessage("Return Cash: The cash changer is busy");
  sim.Results.insert("regretCG", 1);
  TTenderServices::CashRecycler->ReturnInsertedCash(m);
  // With the terminal switched off, returning the cash must stop at its own message and not reach
  // the recycler.
  MainForm->Set_CashGuard_Terminal_Active(false);
  Dialogs->ExpectMessage("Terminal is not active for Cash Guard");
  TTenderServices::CashRecycler->ReturnInsertedCash(m);
}

TEST_F(TenderDevicesTest, SendPaymentBroadcastsTheRequestForFiveSeconds) {
  QUdpSocket device;
  // Port 0 lets the system pick a free port; the till is then told which one through its settings.
  ASSERT_TRUE(device.bind(QHostAddress::LocalHost, 0));
  Reg.WriteString("CReg", "AddPayAddress", "127.0.0.1");
  Reg.WriteInteger("CReg", "AddPayPort", device.localPort());
  Scan(1, 2);
  TTenderModel& m = Open();  // not stored yet: the request stores it

  Dialogs->ExpectMessage("Addpay terminal not set");
  // The two refusals are tried first, and the check below shows that neither put a datagram on the
  // socket.
  TTenderServices::OnlinePayments->SendPayment(m);
  MainForm->fOnlinePayAuth.Terminal = "T";
  Cash->gCreditDetails.CreditFlag = true;
  Dialogs->ExpectMessage("Can not be used with credits - please do manually");
  TTenderServices::OnlinePayments->SendPayment(m);
  Cash->gCreditDetails.CreditFlag = false;
  EXPECT_FALSE(device.hasPendingDatagrams());

  TTenderServices::OnlinePayments->SendPayment(m);
  EXPECT_FALSE(m.SendPaymentEnabled);
  // A UUID without braces: 32 hex digits and 4 hyphens.
  ASSERT_EQ(m.gAddPayUID.size(), 36);
  QSqlQuery q = ExecSql(Sql(), "select UID_1 from OPENTABLETEMP where OPENTABLEID = ?", {Cash->opentable_ID_Var});
  ASSERT_TRUE(q.next());
  // The sale carries the same identifier as the request, which is what lets a payment be matched
  // to it.
  EXPECT_EQ(q.value(0).toString(), m.gAddPayUID);

  QElapsedTimer t;
  t.start();
  int received = 0;
  qint64 last = 0;
  // Runs past the five seconds on purpose, to see that sending stops. Events must be processed in
  // between, or the sending would not go on.
  while (t.elapsed() < 5600) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    while (device.hasPendingDatagrams()) {
      const QNetworkDatagram d = device.receiveDatagram();
      // The amount is sent in cents: two units are 20.00, hence 2000.
      EXPECT_EQ(d.data(), "addpayPayment|T|" + m.gAddPayUID.toLatin1() + "|2000");
      ++received;
      last = t.elapsed();
    }
  }
  // Five seconds at 25 ms make 200. The lower bound is far below that, so a slow machine does not
  // fail the test.
  EXPECT_GT(received, 100) << "about one every 25 ms";
  EXPECT_LE(received, 202);
  // Leaves 300 ms for late timers and late reading.
  EXPECT_LT(last, 5300) << "nothing after five seconds";
  EXPECT_TRUE(m.SendPaymentEnabled);
}

// A remote request whose sale cannot be marked (the server went away) is not sent: its payment could never
// be confirmed. Once the server is back the request goes out.
class SendPaymentServerTest : public TenderDevicesTest {
protected:
  void SetUp() override {
    TenderDevicesTest::SetUp();
    // What the fixture has written so far is committed before the connection closes, or it would
    // be lost when the same database is opened through the server.
    Db->MainTransaction.Commit();
    Db->QueltoDBConnection.Close();
    Server = std::make_unique<testsupport::PrivateFirebird>();
    Db->QueltoDBConnection.Database = Server->ServerPath(DbPath);
    Db->QueltoDBConnection.Open();
    Db->MainTransaction.StartTransaction();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(SendPaymentServerTest, ALostServerSendsNothing) {
  QUdpSocket device;
  ASSERT_TRUE(device.bind(QHostAddress::LocalHost, 0));
  Reg.WriteString("CReg", "AddPayAddress", "127.0.0.1");
  Reg.WriteInteger("CReg", "AddPayPort", device.localPort());
  MainForm->fOnlinePayAuth.Terminal = "T";
  // The sale is stored while the server still runs, so what fails later is the marking and not the
  // first save.
  TTenderModel& m = OpenStored(2);
  Server->Kill();
  Dialogs->ExpectMessage(kLostLinkMessage);
  // The lost link must end in the message, not in an exception that reaches the button.
  EXPECT_NO_THROW(TTenderServices::OnlinePayments->SendPayment(m));
  EXPECT_TRUE(m.SendPaymentEnabled);
  // An identifier that was never stored with the sale must not stay in the model, and the button
  // must be free for another try.
  EXPECT_TRUE(m.gAddPayUID.isEmpty());
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_FALSE(device.hasPendingDatagrams());

  Server->Restart();
  // The same model and sale are used again, without opening the form anew.
  TTenderServices::OnlinePayments->SendPayment(m);
  EXPECT_FALSE(m.SendPaymentEnabled);
  EXPECT_TRUE(m.AddPayBroadcast && m.AddPayBroadcast->Running());
  m.AddPayBroadcast.reset();  // the form goes: its broadcast with it
}

}  // namespace
