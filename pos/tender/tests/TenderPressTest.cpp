// The PAY press: its outcomes for the amounts and settings a till meets, the routing between a cash sale,
// a client sale and the chooser, and one completion per press even when a step answers later.
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include "pos/cashup/CashOffice.h"
#include "platform/Clock.h"
#include "pos/cashup/DrawerMovements.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/SlipPrinting.h"
#include "pos/devices/tests/DeviceTestSupport.h"
#include "pos/entry/ScanHooks.h"
#include "pos/sales/SelectU.h"
#include "pos/orders/ForecourtThread.h"
#include "pos/stockservices/StockServiceHooks.h"
#include "pos/tender/TenderOptionU.h"
#include "pos/tender/tests/TenderFixture.h"
#include "testsupport/FakeForecourt.h"

using platform::Currency;
using namespace tender;

namespace {

// One row of the outcome table: what is typed, which settings are on, which dialogs appear and how
// the press ends. Members left out of a row keep their empty defaults, and an empty label or
// change means that this text isn't checked for that row.
struct RPayCase {
  const char* name;
  std::vector<std::pair<TTender, QString>> texts;
  std::vector<const char*> settings;  // "Section/Value" switched on
  // Text and answer of each dialog, in the order in which the press shows them.
  std::vector<std::pair<QString, int>> dialogs;
  // Decides five checks at once: the done flag, both closing flags, the number of stored sales,
  // and whether a refusal has left the database alone.
  bool done;
  QString label = {};
  QString change = {};
  QString mail = {};
  // Adds a user tender type to the store, so that the user field is offered and can lack a choice.
  bool userTypes = false;
};

// GoogleTest looks this function up by its name and prints a failing case with it; without it the
// struct would appear as raw bytes.
void PrintTo(const RPayCase& c, std::ostream* os) { *os << c.name; }

// Combines the till fixture with the table row, so each row gets its own store and till.
class PayOutcome : public tendertest::TenderTest, public ::testing::WithParamInterface<RPayCase> {};

// A sale of 20.00; the cash row is selected; AllCash keeps the chooser away.
TEST_P(PayOutcome, Outcome) {
  const RPayCase& c = GetParam();
  Reg.WriteBool("CReg", "AllCash", true);
  // "Slip/PreventTip" becomes section Slip and value PreventTip. The settings are written before
  // the tender is opened, so they hold for the opening as well as for the press.
  for (const char* s : c.settings) {
    const QStringList parts = QString::fromLatin1(s).split('/');
    Reg.WriteBool(parts[0], parts[1], true);
  }
  if (c.userTypes)
    ExecSql(Sql(), "insert into PAYMETHOD (PAYMETHODID, METHOD, METHODTYPE) values (40, 'Staff Meal', 'user')");
  Scan(1, 2);
  ASSERT_EQ(Total(), "20.00");
  TTenderModel& m = Open();
  // No recalculation follows, so the press has to work out the totals from the raw texts itself.
  for (const auto& [t, text] : c.texts) m.Fields[t].Text = text;
  m.edt_Mail = c.mail;
  // The answers are queued first because the dialogs come up inside the press.
  for (const auto& [text, answer] : c.dialogs) Dialogs->ExpectMessage(text, answer);

  m.Pay_ButtonClick();

  // Catches a dialog that was expected but never shown; the outcome alone would not reveal it.
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(m.OK_Done, c.done);
  EXPECT_EQ(m.CloseRequested, c.done);
  EXPECT_EQ(m.gCloseFlag, c.done);
  EXPECT_EQ(StoredSales(), c.done ? 1 : 0) << "a refused press stores nothing";
  // Holds after a refusal as well as after a finished sale: no path may leave the button off.
  EXPECT_TRUE(m.PayEnabled) << "PAY is back for the next press";
  if (!c.label.isEmpty()) {
    EXPECT_EQ(m.gCHANGELabel, c.label);
  }
  if (!c.change.isEmpty()) {
    EXPECT_EQ(m.ChangeEdit, c.change);
  }
}

const int Yes = platform::mrYes, No = platform::mrNo, Ok = platform::mrOk;

// The rows sit on both sides of each limit. 100000.00 asks nothing and one cent more asks.
// 10000019.00 less the sale of 20.00 is 9999999.00 of change, which passes, while one cent more is
// refused even after Yes. Card 25 leaves 5.00 as a tip, but card 15 with cash 10 leaves the same
// 5.00 as change, because cash is part of it. The last row adds up to exactly 20. The names become
// test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Tender, PayOutcome,
    ::testing::Values(
        RPayCase{"NothingTypedFillsTheTotal", {}, {}, {}, true, "CHANGE", "R0.00"},
        RPayCase{"ExactlyOneHundredThousandAsksNothing", {{tCash, "100000.00"}}, {}, {}, true, "CHANGE", "R99980.00"},
        RPayCase{"OneCentMoreAsksAndNoStops", {{tCash, "100000.01"}}, {}, {{"Continue?", No}}, false},
        RPayCase{"LargestChangePasses", {{tCash, "10000019.00"}}, {}, {{"Continue?", Yes}}, true, "CHANGE"},
        RPayCase{"OneCentMoreChangeIsRefused",
                 {{tCash, "10000019.01"}},
                 {},
                 {{"Continue?", Yes}, {"Tender amount is not allowed", Ok}},
                 false},
        RPayCase{"CardChangeWithPreventTipIsRefused",
                 {{tCard, "25"}},
                 {"Slip/PreventTip"},
                 {{"You are not allowed to give change on this tender type", Ok}},
                 false},
        RPayCase{"AnyCashAllowsChangeWithPreventTip", {{tCard, "15"}, {tCash, "10"}}, {"Slip/PreventTip"}, {}, true,
                 "CHANGE", "R5.00"},
        RPayCase{"CardOverTenderIsATip", {{tCard, "25"}}, {}, {}, true, "TIP", "R5.00"},
        RPayCase{"ShortTender", {{tCash, "19.99"}}, {}, {{"The Tendered Amount Is Not Enough!", Ok}}, false},
        RPayCase{"InvalidEmail", {{tCash, "20"}}, {}, {{"Email address is not valid", Ok}}, false, {}, {}, "not an address"},
        RPayCase{"ForceTenderAmountWithNothingTyped", {}, {"CReg/ForceTenderAmount"}, {}, false},
        RPayCase{"UserTenderWithoutAType", {{tCash, "20"}, {tUser, "5"}}, {}, {{"Select a tender type", Ok}}, false,
                 {}, {}, {}, true},
        RPayCase{"EveryTypeAtOnce",
                 {{tCash, "1"}, {tCard, "2"}, {tCheque, "3"}, {tBank, "4"}, {tSnapScan, "5"}, {tZapper, "5"}},
                 {},
                 {},
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

class TenderPressTest : public tendertest::TenderTest {};

// With a total of -20.00 and an empty card field, the press fills in the whole negative total. The
// shown amounts still count nothing as tendered: 0.00 less -20.00 gives R20.00.
TEST_F(TenderPressTest, ARefundWithNothingTypedFillsTheNegativeTotal) {
  Reg.WriteBool("CReg", "AllCash", true);
  Scan(1, 2);
  Cash->ToTalEdit->setText("-20.00");  // what a credit note shows
  TTenderModel& m = Open();
  // Selects the card row, so the fill goes to the card field and not to cash.
  m.WayOfPayBoxClick(2);
  ASSERT_TRUE(m.Tender_Press());
  EXPECT_EQ(m.Fields[tCard].Text, "-20.00");
  EXPECT_EQ(m.Amount_Edit, "R0.00");
  EXPECT_EQ(m.ChangeEdit, "R20.00");
  EXPECT_TRUE(m.OK_Done);
}

TEST_F(TenderPressTest, ADiscountAboveTheSaleIsRefused) {
  Reg.WriteBool("CReg", "AllCash", true);
  Scan(1, 2);
  TTenderModel& m = Open();
  m.Fields[tCash].Text = "20";
  // 25 is more than the sale of 20.00 and is refused. The limit itself is allowed, as the second
  // press with 20 shows on the same open tender.
  Cash->DiscountTotal = Currency(25);
  Dialogs->ExpectMessage("Discount is not allowed");
  m.Pay_ButtonClick();
  EXPECT_FALSE(m.OK_Done);
  Cash->DiscountTotal = Currency(20);
  m.Pay_ButtonClick();
  EXPECT_TRUE(m.OK_Done) << "a discount as large as the sale is allowed";
}

TEST_F(TenderPressTest, PaymentReferencesAreAskedAndRefusedWhenBlank) {
  Reg.WriteBool("CReg", "AllCash", true);
  Reg.WriteBool("CReg", "Ref_TID", true);
  Reg.WriteBool("CReg", "ForcePayReference", true);
  Scan(1, 2);
  // Another sale already carries the reference "R-77".
  ExecSql(Sql(), "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, REFERENCE) "
                 "values (-1, 999, 'Cash', 5, 'R-77')");
  TTenderModel& m = Open();
  m.Fields[tCash].Text = "20";
  // The terminal ID is asked for before the reference. Blanks alone count as nothing entered, and
  // that ends the press before the reference question is reached.
  Dialogs->ExpectInput("Enter Terminal ID", QString("  "));
  Dialogs->ExpectMessage("TID can not be blank");
  m.Pay_ButtonClick();
  EXPECT_FALSE(m.OK_Done);
  Dialogs->ExpectInput("Enter Terminal ID", QString("T9"));
  // Typed in lower case, yet it matches the stored "R-77": the search for a used reference ignores
  // case. The message names 999, the sale that holds it.
  Dialogs->ExpectInput("Enter reference number", QString("r-77"));
  Dialogs->ExpectMessage("Reference number is linked to Inv 999");
  m.Pay_ButtonClick();
  EXPECT_FALSE(m.OK_Done);
  // The terminal ID is kept although the press was refused, but the next press asks for it again.
  EXPECT_EQ(m.fRef_TID, "T9");
  Dialogs->ExpectInput("Enter Terminal ID", QString("T9"));
  // The blanks around the reference are trimmed before it is kept.
  Dialogs->ExpectInput("Enter reference number", QString(" R-78 "));
  m.Pay_ButtonClick();
  EXPECT_TRUE(m.OK_Done);
  EXPECT_EQ(m.fPaymentReference, "R-78");
}

TEST_F(TenderPressTest, PayRoutesBetweenCashSaleClientSaleAndTheChooser) {
  Scan(1, 2);
  TTenderModel& m = Open();
  m.Fields[tCash].Text = "20";

  // Neither Client nor AllCash: the chooser asks; Exit does nothing.
  Dialogs->ExpectModal("TTenderOptionForm", [](platform::Form& f) {
    static_cast<TTenderOptionForm&>(f).ExitButton->click();
    return platform::mrCancel;
  });
  m.Pay_ButtonClick();
  EXPECT_FALSE(m.OK_Done);
  EXPECT_EQ(StoredSales(), 0);

  // Text in the account field goes to the client sale whatever the settings say.
  Reg.WriteBool("CReg", "AllCash", true);
  // AllCash would send the press to the cash sale; text in the account field takes precedence over
  // it.
  m.Fields[tAccount].Text = "20";
  m.Fields[tCash].Text.clear();
  Dialogs->ExpectMessage("\"Client sale\" is not available in this version.");
  m.Pay_ButtonClick();
  EXPECT_FALSE(m.OK_Done);
  // The flag must be down again after the refusal, or the next press would still look like a
  // client sale.
  EXPECT_FALSE(m.ClientSale);

  // An account amount with change due is refused before the client picker.
  m.Fields[tAccount].Text = "25";
  // AccountEnter is called directly here, without a press, so the totals are brought up to date
  // first: 25 against 20.00 leaves 5.00 of change.
  m.RecalcTenderTotals();
  Dialogs->ExpectMessage("Amount tendred in account field is to big");
  m.AccountEnter();

  // Enter in a switched-off field does nothing.
  m.Fields[tAccount].Text.clear();
  // The cash covers the sale, so only the switched-off cheque field can be what stops Enter.
  m.Fields[tCash].Text = "20";
  m.Fields[tCheque].ReadOnly = true;
  m.FieldKeyDown(tCheque, kKeyEnter);
  EXPECT_FALSE(m.OK_Done);

  // With Client on and no client on the sale, PAY completes a cash sale; so does the chooser's Cash Sale.
  Reg.WriteBool("CReg", "AllCash", false);
  Reg.WriteBool("CReg", "Client", true);
  m.FocusField(tCash);
  m.Pay_ButtonClick();
  EXPECT_TRUE(m.OK_Done);
  // One sale in total: none of the refused presses above has stored anything.
  EXPECT_EQ(StoredSales(), 1);
}

TEST_F(TenderPressTest, TheChooserKeepsTheModeOnARefusedRight) {
  TTenderOptionForm chooser(Cash.get());
  chooser.show();
  // Set by hand to show that hiding keeps the flag and that the next showing clears it.
  chooser.CancelFlag = true;
  chooser.hide();
  chooser.show();
  EXPECT_FALSE(chooser.CancelFlag) << "showing clears the flags";
  // Casey holds neither right 62 nor 77 and nobody authorises.
  Cash->SaleState.Process_ClientPayment = 0;
  // No code is entered at the authorisation prompt, so the right is refused. The mode must stay 0
  // and the chooser must stay open for another choice.
  Dialogs->ExpectInput("User Code", std::nullopt);
  chooser.RefundButton->click();
  EXPECT_EQ(Cash->SaleState.Process_ClientPayment, 0);
  EXPECT_FALSE(chooser.ClientFlag);
  EXPECT_TRUE(chooser.isVisible());
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent delivers the key before it returns, so the flag can be checked at once.
  QApplication::sendEvent(&chooser, &esc);
  EXPECT_TRUE(chooser.CancelFlag);
  EXPECT_EQ(Cash->SaleState.Process_ClientPayment, 0);
  // Sam may receive client payments.
  chooser.show();
  SignIn(entrytest::kSam);
  // The right is one row in ACCESS. With right 62 the button asks for no user code, hence no
  // scripted input here.
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 62)", {entrytest::kSam});
  chooser.ReceiveButton->click();
  // A granted choice sets both: the chooser's flag for its caller and the mode on the sales
  // screen.
  EXPECT_TRUE(chooser.ClientFlag);
  EXPECT_EQ(Cash->SaleState.Process_ClientPayment, 1);
}

TEST_F(TenderPressTest, APaidFuelSaleSettlesEveryPumpTransactionOnIt) {
  // The hook is static and is replaced below. This object keeps the earlier one and puts it back
  // in its destructor, which also runs when an ASSERT leaves the test early.
  struct TRestore {
    std::function<void(TTenderModel&, const QString&)> Hook = TTenderHooks::SettleFuel;
    ~TRestore() { TTenderHooks::SettleFuel = Hook; }
  } restore;
  stock::InstallStockServiceHooks();
  testsupport::FakeForecourt controller;
  MainForm->fFuel_Ulvvar_Active = true;
  // Points the till at the fake controller's port on this machine.
  MainForm->fFuel_Ulvvar = {"127.0.0.1", QString::number(controller.Port())};
  Reg.WriteBool("CReg", "AllCash", true);
  Scan(1, 2);
  // Two pumps' transactions were put on the sale the till will store as 700; a third is on another sale.
  ExecSql(Sql(), "alter sequence GEN_OPENTABLETEMP_OPENTABLEID restart with 699");
  for (const auto& [id, sale] : {std::pair{"F-1", 700}, {"F-2", 700}, {"F-3", 701}})
    ExecSql(Sql(),
            "insert into INT_FUEL (ILF_ID, ILF_TRANTYPE, ILF_OPENTABLEID, ILF_TRANSACTIONID, ILF_STATUS, "
            "ILF_TBL_STATUS, ILF_RESPONSE) values (-1, 'fuel_ulvvar', ?, ?, 'view', 'pending', '')",
            {sale, QString(id)});
  TTenderModel& m = Open();
  m.Fields[tCash].Text = "20";
  m.Pay_ButtonClick();
  ASSERT_TRUE(m.OK_Done);
  ASSERT_EQ(Cash->opentable_ID_Var, 700);
  // Settling goes on after the press has returned. The wait pumps events until no forecourt job is
  // left and gives up after 10 seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return MainForm->fForecourt_Interfaces.isEmpty(); }, 10000));
  QStringList settled = controller.Settled();
  // Sorted because the order in which the two settlements arrive doesn't matter.
  settled.sort();
  EXPECT_EQ(settled, QStringList({"F-1", "F-2"}));
  MainForm->CommitWork();
  QSqlQuery q = ExecSql(Sql(), "select ILF_TRANSACTIONID, ILF_RESPONSE, ILF_STATUS from INT_FUEL order by 1");
  QStringList rows;
  while (q.next()) rows << q.value(0).toString() + " " + q.value(1).toString() + " " + q.value(2).toString();
  // F-3 belongs to sale 701, so it keeps its status "view" and its empty response, which is why
  // two blanks stand in its row.
  EXPECT_EQ(rows, QStringList({"F-1 Transaction settled complete", "F-2 Transaction settled complete", "F-3  view"}));
}

// A hand-off that answers later, as a tax-authority record does.
class THeldFiscal : public TTenderFiscal {
public:
  // Keeps the ticket and gives no answer. The press therefore stays waiting until the test calls
  // Resume on the ticket, at a moment of its own choosing.
  void SendSale(TTenderModel&, const QString& authority, const TPressTicket& ticket) override {
    Authorities << authority;
    Tickets.push_back(ticket);
  }
  QStringList Authorities;
  std::vector<TPressTicket> Tickets;
};

class TCountingCompletion : public TTenderCompletion {
public:
  explicit TCountingCompletion(int& count) : fCount(count) {}
  // Counts the call and then runs the real completion, so that the sale is finished as usual and
  // OK_Done can be checked.
  void Do_Done(TTenderModel& model) override {
    ++fCount;
    TTenderCompletion::Do_Done(model);
  }

private:
  // A reference to the test's own counter, since TTenderServices owns this object and the test
  // keeps no pointer to it.
  int& fCount;
};

TEST_F(TenderPressTest, OnePressOneCompletionWhenTheHandOffAnswersLater) {
  Reg.WriteBool("CReg", "AllCash", true);
  // Makes the press hand the sale to the fiscal service, under the authority name "ZRA".
  MainForm->ZAR_Active = true;
  auto* fiscal = new THeldFiscal;
  // The service now owns the object. The plain pointer stays usable for the test body, because the
  // services are reset only in TearDown.
  TTenderServices::Fiscal.reset(fiscal);
  int completions = 0;
  TTenderServices::Completion = std::make_unique<TCountingCompletion>(completions);
  Scan(1, 2);
  TTenderModel& m = Open();
  m.Fields[tCash].Text = "20";

  m.Pay_ButtonClick();
  ASSERT_EQ(fiscal->Tickets.size(), 1u);
  EXPECT_EQ(fiscal->Authorities, QStringList{"ZRA"});
  // The press has returned but isn't over: the ticket is still to be answered.
  EXPECT_FALSE(m.PayEnabled) << "PAY stays off while the record is sent";
  EXPECT_TRUE(m.PressWaiting());
  // A second press while the first waits starts nothing.
  m.Pay_ButtonClick();
  m.FieldKeyDown(tCash, kKeyEnter);
  EXPECT_EQ(fiscal->Tickets.size(), 1u);

  // The record failed: the press ends, the saved sale stays open and PAY may be pressed again.
  const TPressTicket first = fiscal->Tickets[0];
  first.Resume(false);
  EXPECT_TRUE(m.PayEnabled);
  EXPECT_EQ(completions, 0);
  // The sale is stored before the hand-off, so it is still there after the record has failed.
  EXPECT_EQ(StoredSales(), 1);

  m.Pay_ButtonClick();
  ASSERT_EQ(fiscal->Tickets.size(), 2u);
  // A late answer meant for the first press reaches nobody.
  first.Resume(true);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(m.PayEnabled);
  fiscal->Tickets[1].Resume(true);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(m.OK_Done);
  // The same ticket again: its press has ended, so the answer must change nothing.
  fiscal->Tickets[1].Resume(true);
  EXPECT_EQ(completions, 1) << "an answer counts once";
  EXPECT_EQ(StoredSales(), 1) << "the second press saved the same sale again";

  // An answer after the form has gone is dropped.
  const TPressTicket orphan = fiscal->Tickets[1];
  // Destroys the model while a ticket for it still exists; Resume has to notice that and not touch
  // it.
  Model.reset();
  orphan.Resume(true);
  EXPECT_EQ(completions, 1);
}

TEST_F(TenderPressTest, IntegrationsOfLaterWorkSayTheyAreNotAvailable) {
  Reg.WriteBool("CReg", "AllCash", true);
  Scan(1, 2);
  {
    // The refusal comes inside the press, so the sale must stay unfinished and PAY must be usable
    // again.
    MainForm->fLoyaltyActive = true;
    TTenderModel& m = Open();
    m.Fields[tCash].Text = "20";
    Dialogs->ExpectMessage("\"Loyalty postings\" is not available in this version.");
    m.Pay_ButtonClick();
    EXPECT_FALSE(m.OK_Done);
    EXPECT_TRUE(m.PayEnabled);
    // Switched off again so that the next block meets the card terminal and not the loyalty
    // refusal.
    MainForm->fLoyaltyActive = false;
  }
  {
    MainForm->fInnerTActie = true;
    TTenderModel& m = Open();
    // Nothing is typed on the card row, which would otherwise let the press fill in the total of
    // 20.00.
    m.WayOfPayBoxClick(2);
    Dialogs->ExpectMessage("\"Card terminal\" is not available in this version.");
    m.Pay_ButtonClick();
    EXPECT_FALSE(m.OK_Done);
    EXPECT_TRUE(m.Fields[tCard].Text.isEmpty()) << "no amount without the terminal's approval";
  }
}

TEST_F(TenderPressTest, AClientPaymentIsCheckedBeforeItIsRecorded) {
  // Set before opening: the tender now takes a client's payment, and no product is rung up for it.
  Cash->SaleState.Process_ClientPayment = 1;
  TTenderModel& m = Open();
  // Exactly 10,000.00 needs no confirmation; the reference keyboard then asks.
  m.Fields[tCash].Text = "10000.00";
  // Closing the keyboard without a reference doesn't stop the payment; the press goes on to the
  // next message.
  Dialogs->ExpectModal("TfrmKeyboard", [](platform::Form&) { return platform::mrCancel; });
  Dialogs->ExpectMessage("\"Receive client payments\" is not available in this version.");
  m.Pay_ButtonClick();
  // One cent above the limit of 10000.00 brings up the question, and No ends the press before the
  // keyboard.
  m.Fields[tCash].Text = "10000.01";
  Dialogs->ExpectMessage("Continue?", platform::mrNo);
  m.Pay_ButtonClick();
  // The cash field still holds 10000.01, yet "Continue?" isn't scripted for this press: the
  // account refusal comes first.
  m.Fields[tAccount].Text = "5";
  Dialogs->ExpectMessage("Account tender type is not accepted");
  m.Pay_ButtonClick();
  m.Fields[tAccount].Text.clear();
  m.Fields[tCash].Text.clear();
  Dialogs->ExpectMessage("Please enter amount");
  m.Pay_ButtonClick();

  // The recorded payment's summary becomes the receipt's lines and total.
  const RClientPaymentReceipt r =
      ClientPaymentReceipt("Thandi Mokoena\\\\n150.00::Cash\\\\\\n50.5::Credit Card\\\\\\nbroken\\\\n9::Cheque\\");
  // The first part is the client's name, and each "amount::type" after it is turned round into
  // "type : amount". "broken" has no such pair; neither it nor the cheque of 9 behind it makes a
  // line.
  EXPECT_EQ(r.Description, "Thandi Mokoena\r\nCash : 150.00\r\nCredit Card : 50.5\r\n");
  // 150.00 + 50.5; the cheque isn't in the sum either.
  EXPECT_EQ(r.Total, Currency::FromString(u"200.50"));
}

// A client payment taken at the tender prints its receipt through the cash office's pay-out slip, with
// what the client owes afterwards.
TEST_F(TenderPressTest, AClientPaymentPrintsItsReceiptWithTheBalance) {
  // Listens on a port as a thermal printer would, so the printed bytes can be compared.
  devicetests::RawPortListener printer;
  Reg.WriteString("Slip", "thermal", printer.Target());
  // Installs the hooks through which the tender prints a pay-out slip. They are static, so the
  // test clears them below.
  cashoffice::InstallCashOffice();
  // A closed sale of 120, tied to client 77 by the CLIENTTRANS row, is what the client owes.
  ExecSql(Sql(), "insert into OPENTABLETEMP (OPENTABLEID, COMMENT, TOTAL) values (900, 'closed', 120)");
  ExecSql(Sql(), "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID) values (9900, 77, 900)");
  Cash->gClientDetails.ClientID = 77;
  Cash->SaleState.Process_ClientPayment = 1;
  // Records nothing and hands back a ready summary, so the balance on the slip depends only on the
  // rows above.
  tender::TTenderHooks::ReceiveClientPayment = [](TTenderModel&, const QString&, bool debit, QString& summary) {
    EXPECT_TRUE(debit);
    summary = "Acme Builders\\\\n50.00::Cash\\";
    return true;
  };
  // The time is printed on the slip, so the clock has to stand still for the expected bytes to
  // match.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 6, 1), QTime(11, 0)));
  TTenderModel& m = Open();
  m.Fields[tCash].Text = "50.00";
  Dialogs->ExpectModal("TfrmKeyboard", [](platform::Form&) { return platform::mrCancel; });
  m.Pay_ButtonClick();
  // Taken before the hooks are cleared; the press has to have printed by then.
  const QByteArray slip = printer.NextJob();
  tender::TTenderHooks::ReceiveClientPayment = nullptr;
  tender::TTenderHooks::PrintPayOutSlip = nullptr;
  SelectLinks.ShowPayOutForm = nullptr;
  TScanHooks::BitBtnOld51Click = nullptr;
  // The slip of this till's drawer, the cashier, the amount, the client's lines, "RECEIVED" and the 120.00
  // the client's sale leaves owing.
  const auto expected = [](const char* balance) {
    // Builds the same report with a chosen balance and renders it to printer bytes, so one helper
    // serves both comparisons.
    return SlipRasterBytes(cashup::PayOutSlipReport(platform::Clock::Now(), 1, entrytest::kCasey, Currency::FromString(u"50.00"),
                                                    "Acme Builders\r\nCash : 50.00\r\n", QString(), "debit",
                                                    Currency::FromString(QString::fromLatin1(balance)))
                               .Prepare());
  };
  EXPECT_FALSE(slip.isEmpty());
  EXPECT_TRUE(slip == expected("120.00")) << "the receipt with the balance";
  // Shows that the comparison is sharp enough: a slip that differs only in its balance must not
  // match.
  EXPECT_FALSE(slip == expected("0")) << "the balance line is on it";
  // The fixed time is global and would otherwise reach later tests.
  platform::Clock::Reset();
}

TEST_F(TenderPressTest, ASaleSavedOnShowingTheTenderMustBeClosedFirst) {
  // Set before the tender opens, since it concerns a sale that is saved at that moment.
  Cash->gSaveOnShowTender = true;
  Reg.WriteBool("CReg", "AllCash", true);
  Scan(1, 2);
  TTenderModel& m = Open();
  Dialogs->ExpectMessage("Please close the sale");
  // Closing is refused while the sale is unpaid. After the finished press the same call returns
  // true.
  EXPECT_FALSE(m.FormCloseQuery());
  m.Fields[tCash].Text = "20";
  m.Pay_ButtonClick();
  EXPECT_TRUE(m.FormCloseQuery());
  // The place of the form is kept unless it was dragged (nearly) off the screen.
  m.Left = 900;
  m.Top = 30;
  // The two coordinates are judged separately on a screen of 1024 by 768: Left 900 is too close to
  // the right edge and isn't stored, so the default of -1 is read back, while Top 30 is kept.
  m.FormClose(1024, 768);
  EXPECT_EQ(Reg.ReadInteger("CReg", "TenderLeft", -1), -1);
  EXPECT_EQ(Reg.ReadInteger("CReg", "TenderTop", -1), 30);
}

}  // namespace
