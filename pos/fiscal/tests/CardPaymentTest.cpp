// Card payment at the till on a real store with a scripted terminal: the amount checks, the busy refusal,
// test mode, approved and declined attempts with their receipt rows and slips, a receipt row that cannot
// be stored after the card was charged, the receipt's text from the rendered PDF, and reprints.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "platform/Report.h"
#include "pos/core/MainUnit.h"
#include "pos/fiscal/CardPayment.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"

using fiscal::TCardPaymentHooks;
using platform::Currency;

namespace {

// What the scripted terminal answers.
struct TerminalScript {
  // The defaults describe an approved Visa payment, so a test sets only the fields that differ;
  // assigning a fresh TerminalScript() goes back to them.
  bool Approve = true;
  QString Message;           // GetMessage
  QString ResponseCode = "00";
  QString ResponseDesc = "APPROVED";
  QString CardNumber = "4111111111111111";
  QString AuthRef = "A1";
  bool ReplyAmount = true;   // the reply carries the amount, else the prefilled receipt stands
};

// Plays the terminal for one payment: the constructor fills the receipt from the request,
// ProcessPayment lays the scripted answer over it, and the getters hand out the result. It works
// on its own copy of the script, so changing the fixture's Script affects only payments started
// afterwards.
class ScriptedTerminal : public fiscal::TCardTransaction {
public:
  ScriptedTerminal(const fiscal::RCardRequest& r, const TerminalScript& s, std::function<void()> during,
                   bool& reversalChecked)
      : fRequest(r), fScript(s), fDuring(std::move(during)), fReversalChecked(reversalChecked) {
    // The terminal class prefills the receipt so that a failed attempt still has a whole row.
    fReceipt.TranType = r.Type.toUpper();
    fReceipt.MerchantID = r.Merchant;
    fReceipt.TerminalID = r.Terminal;
    fReceipt.MerchantRef = r.InvoiceNumber;
    // Both amounts are text with two decimals, so 12.5 is held as "12.50". Only EFTAmount can be
    // emptied later by the script.
    fReceipt.EFTAmount = fReceipt.TenderAmount = r.Amount.Format(2);
    fReceipt.CashBack = r.POSCashBack;
  }
  void ProcessPayment() override {
    // Runs the test's callback while the payment is in progress and before an answer is filled in.
    // The check matters because calling an empty std::function throws.
    if (fDuring) fDuring();
    fReceipt.ResponseCode = fScript.ResponseCode;
    fReceipt.ResponseDesc = fScript.ResponseDesc;
    // Card details are set on approval only, so a declined attempt keeps them empty and its stored
    // row is expected to have an empty card number and PAN.
    if (fScript.Approve) {
      fReceipt.CardNumber = fScript.CardNumber;
      fReceipt.PAN = fScript.CardNumber;
      fReceipt.CardName = "VISA";
      fReceipt.AuthRef = fScript.AuthRef;
      fReceipt.EMV_AID = "A0000000031010";
      fReceipt.UUID = "UTI-1";
    }
    // Takes away the prefilled amount as well, leaving TenderAmount as the only amount in the
    // receipt; the declined case still expects 12.50 in its row.
    if (!fScript.ReplyAmount) fReceipt.EFTAmount.clear();
  }
  bool IsSuccess() const override { return fScript.Approve; }
  Currency Get_EFTAmount() const override { return fRequest.Amount; }
  QString GetRequestType() const override { return fRequest.Type; }
  QString GetMessage() const override { return fScript.Message; }
  RInnerReceipt GetReceipt() const override { return fReceipt; }
  void DoReversalCheck() override { fReversalChecked = true; }

private:
  fiscal::RCardRequest fRequest;
  TerminalScript fScript;
  std::function<void()> fDuring;
  // Refers to the fixture's flag, because the transaction is gone by the time a test looks at the
  // outcome.
  bool& fReversalChecked;
  RInnerReceipt fReceipt;
};

struct Printed {
  QString Printer;
  QString Text;
};

// Runs the real payment form against the store, with the terminal, the printer and the preview
// replaced through TCardPaymentHooks. What passes through the hooks is collected in Requests,
// Prints and Previews for the tests to compare with the stored rows.
class CardPaymentTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
    Form = std::make_unique<TMainForm>();
    // A fixed printer list keeps the outcome independent of the machine running the test. The
    // registry value below names one of these printers, and the slips are expected on it.
    Form->InstalledPrinters = [] { return QStringList{"PDF", "Star_TSP100"}; };
    platform::Registry().WriteString("Slip", "thermal", "Star_TSP100");
    Form->fInnerAuth.IntType = "Sureswipe";
    Form->fInnerAuth.Merchant_No = "M-77";
    Form->fInnerAuth.Terminal = "T-9";
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop', PHYSICALADDRESS = '1 Main Road', TEL = '011 555' "
                   "where YOURKEY = 1");
    // Called once per payment that reaches the terminal, so the size of Requests shows how many
    // did. Script and During are read at that moment and must be set before Pay.
    TCardPaymentHooks::MakeTransaction = [this](const fiscal::RCardRequest& r) {
      Requests.push_back(r);
      return std::make_unique<ScriptedTerminal>(r, Script, During, ReversalChecked);
    };
    // The report is turned into text inside the call, so nothing has to hold on to it after the
    // hook returns.
    TCardPaymentHooks::Print = [this](const platform::PreparedReport& report, const QString& printer) {
      Prints.push_back({printer, PdfOf(report)});
    };
    TCardPaymentHooks::Preview = [this](const platform::PreparedReport& report) {
      Previews.push_back(PdfOf(report));
    };
  }
  void TearDown() override {
    // The hooks capture this fixture and must be cleared before it is destroyed. The form goes
    // next, while the store it works on is still there.
    TCardPaymentHooks::Reset();
    Form.reset();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  QString PdfOf(const platform::PreparedReport& report) {
    // The counter gives each PDF its own name, receipt1.pdf, receipt2.pdf and so on, so a later
    // slip cannot overwrite an earlier one.
    const QString file = Home.Path("receipt" + QString::number(++fPdfs) + ".pdf");
    report.SavePdf(file);
    return testsupport::PdfText(file);
  }
  bool Pay(Currency amount, QString& message, Currency& tendered, int sale = 41, const QString& invoice = "INV41") {
    // The date is fixed and has one-digit hours, minutes and seconds, so lost zero padding would
    // show: the slip must read 20261224 090507.
    return Form->DoEFTPayment(sale, QDateTime(QDate(2026, 12, 24), QTime(9, 5, 7)), amount, Currency(), invoice,
                              "Payment", message, tendered);
  }
  int Rows() {
    QSqlQuery q = ExecSql(Sql(), "select count(*) from INT_RECEIPT");
    q.next();
    return q.value(0).toInt();
  }
  // Lists the titles found on the printed slips in printing order. An approved payment gives
  // MERCHANT COPY, CUSTOMER COPY; a slip without a known title adds nothing, so tests check the
  // number of prints separately where it matters.
  QStringList Copies() const {
    QStringList out;
    for (const Printed& p : Prints)
      for (const char* title : {"MERCHANT COPY", "CUSTOMER COPY", "CANCEL"})
        if (p.Text.contains(title)) out << title;
    return out;
  }

  std::unique_ptr<TMainForm> Form;
  testsupport::ScopedDialogs Dialogs;
  TerminalScript Script;
  std::function<void()> During;
  bool ReversalChecked = false;
  std::vector<fiscal::RCardRequest> Requests;
  std::vector<Printed> Prints;
  QStringList Previews;
  int fPdfs = 0;
};

TEST_F(CardPaymentTest, AmountsTheTerminalMustNeverSeeAreRefusedWithoutARow) {
  const struct {
    const char* amount;
    const char* message;
  } cases[] = {{"0", "Amount is Zero"}, {"-5", "Amount is not valid"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    QString message;
    Currency tendered;
    EXPECT_FALSE(Pay(*Currency::Parse(QString(c.amount)), message, tendered));
    EXPECT_EQ(message, c.message);
  }
  // Checked after the loop, so it covers both amounts: neither may have created a transaction, a
  // row or a slip.
  EXPECT_TRUE(Requests.empty());
  EXPECT_EQ(Rows(), 0);
  EXPECT_TRUE(Prints.empty());
}

TEST_F(CardPaymentTest, TestModeApprovesWithAMessageAndNoTransactionRowOrSlip) {
  Form->fInnerAuth.TestMode = true;
  Dialogs->ExpectMessage("12.50 EFT Testing Mode - Tran Processed");
  // Starts with old text to show that the payment clears the message itself instead of leaving the
  // caller's value in place.
  QString message = "old";
  Currency tendered;
  EXPECT_TRUE(Pay(Currency::FromDouble(12.5), message, tendered));
  EXPECT_EQ(message, "");
  EXPECT_EQ(tendered, Currency::FromDouble(12.5));
  EXPECT_TRUE(Requests.empty());
  EXPECT_EQ(Rows(), 0);
  EXPECT_TRUE(Prints.empty());
}

TEST_F(CardPaymentTest, ASecondPaymentWhileOneRunsIsRefusedAsBusy) {
  // Starts as true so that the test fails if the callback is never run.
  bool inner = true;
  QString innerMessage;
  // Runs inside the first payment's ProcessPayment, so this call enters DoEFTPayment again on the
  // same form before the outer call has returned.
  During = [&] {
    Currency t;
    inner = Pay(Currency(5), innerMessage, t, 42, "INV42");
  };
  QString message;
  Currency tendered;
  EXPECT_TRUE(Pay(Currency(20), message, tendered));
  EXPECT_FALSE(inner);
  EXPECT_EQ(innerMessage, "Payment system busy, please try again");
  // Only the outer payment got as far as creating a transaction; the refused one stopped before
  // that.
  EXPECT_EQ(Requests.size(), 1u);
  // The transaction has gone with the payment: the next one runs.
  During = nullptr;
  EXPECT_TRUE(Pay(Currency(7), message, tendered, 43, "INV43"));
}

TEST_F(CardPaymentTest, ApprovedAndDeclinedAttemptsLeaveAWholeRowAndTheirSlips) {
  // Each case gives the script, then the expected result, message, row, slips and reversal check.
  // A null storedDesc stands for the shortened description that is worked out further down.
  const struct {
    const char* name;
    bool approve;
    bool replyAmount;
    QString desc;
    bool result;
    const char* message;
    const char* code;
    const char* storedDesc;
    const char* card;
    QStringList copies;
    bool reversal;
  } cases[] = {
      {"approved", true, true, "APPROVED", true, "Success EFT - Payment For Amount: 12.50", "00", "APPROVED",
       "411111******1111", {"MERCHANT COPY", "CUSTOMER COPY"}, false},
      {"declined without an amount in the reply", false, false, "DECLINED", false,
       "Transaction Was Not Processed: Card declined", "05", "DECLINED", "", {"CANCEL"}, true},
      {"a description of 150 characters", true, true, QString(99, 'x') + " " + QString(50, 'y'), true,
       "Success EFT - Payment For Amount: 12.50", "00", nullptr, "411111******1111",
       {"MERCHANT COPY", "CUSTOMER COPY"}, false},
  };
  int sale = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is shared by all the cases, so what the previous one left must be cleared first.
    Prints.clear();
    ReversalChecked = false;
    Script.Approve = c.approve;
    Script.ReplyAmount = c.replyAmount;
    Script.ResponseCode = c.code;
    Script.ResponseDesc = c.desc;
    Script.Message = c.approve ? "" : "Card declined";
    QString message;
    Currency tendered;
    // Each case gets its own sale number, starting at 101, so the query below finds just the row
    // of this attempt.
    ++sale;
    EXPECT_EQ(Pay(Currency::FromDouble(12.5), message, tendered, sale, "INV" + QString::number(sale)), c.result);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(ReversalChecked, c.reversal);
    EXPECT_EQ(Copies(), c.copies);
    for (const Printed& p : Prints) EXPECT_EQ(p.Printer, "Star_TSP100");
    QSqlQuery q = ExecSql(Sql(),
                          "select IRE_TYPE, IRE_TRANTYPE, IRE_AMOUNT, IRE_MERCHANTREF, IRE_RESPONSECODE, "
                          "IRE_RESPONSEDESC, IRE_CARDNUMBER, IRE_PAN, IRE_TERMINALID, IRE_INVDATE, IRE_ID "
                          "from INT_RECEIPT where IRE_OPENTABLEID = ?",
                          {sale});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "innervation");
    EXPECT_EQ(q.value(1).toString(), "PAYMENT");
    // Holds for the declined case too, although its reply had no EFTAmount: the row must still
    // carry the amount asked for.
    EXPECT_EQ(Currency::FromVariant(q.value(2)), Currency::FromDouble(12.5));
    EXPECT_EQ(q.value(3).toString(), "INV" + QString::number(sale));
    EXPECT_EQ(q.value(4).toString(), c.code);
    // The long description is 99 x, a space and 50 y, 150 characters in all. Only the 99 x are
    // expected in the row, without the space or any y.
    const QString expectedDesc = c.storedDesc ? QString(c.storedDesc) : QString(99, 'x');
    EXPECT_EQ(q.value(5).toString(), expectedDesc);
    // The script supplies the full number, so this shows that both card columns are masked before
    // they are stored.
    EXPECT_EQ(q.value(6).toString(), c.card);
    EXPECT_EQ(q.value(7).toString(), c.card);
    EXPECT_EQ(q.value(8).toString(), "T-9");
    EXPECT_EQ(q.value(9).toDateTime(), QDateTime(QDate(2026, 12, 24), QTime(9, 5, 7)));
    EXPECT_GT(q.value(10).toInt(), 0);
    // One attempt leaves exactly one row.
    EXPECT_FALSE(q.next());
  }
}

TEST_F(CardPaymentTest, TheSlipReadsTheReceiptRowMaskedWithTheCardName) {
  QString message;
  Currency tendered;
  ASSERT_TRUE(Pay(Currency::FromDouble(12.5), message, tendered));
  ASSERT_EQ(Prints.size(), 2u);
  const QString text = Prints[0].Text;
  // The lines come from several places: the heading from YOURINFO, the IDs from the form's
  // settings, and the card details from the scripted answer.
  for (const char* line : {"Corner Shop", "1 Main Road", "011 555", "PAYMENT", "MERCHANT COPY", "Terminal ID: T-9",
                           "Date and Time: 20261224 090507", "Merchant ID: M-77", "Merchant Ref INV41",
                           "Card Number 411111******1111", "Card Name VISA", "Auth Ref A1", "AID: A0000000031010",
                           "UTI: UTI-1", "Total: 12.50", "APPROVED", "Status 00", "_________________________",
                           "Signature", "Please keep this for your records"})
    EXPECT_TRUE(text.contains(line)) << line;
  // The full number must not appear anywhere on the slip, not only be missing from the card number
  // line.
  EXPECT_FALSE(text.contains("4111111111111111"));
  EXPECT_TRUE(Prints[1].Text.contains("CUSTOMER COPY"));
}

TEST_F(CardPaymentTest, AReprintTakesTheNewerAttemptAndASaleWithoutOneHasHeadingAndFootOnly) {
  QString message;
  Currency tendered;
  Script.Approve = false;
  Script.ResponseCode = "05";
  Script.ResponseDesc = "DECLINED";
  // The declined attempt comes first, so sale 55 ends up with two rows and the reprint has to
  // choose between them.
  Pay(Currency(30), message, tendered, 55, "INV55");
  Script = TerminalScript();
  Script.AuthRef = "NEWER";
  ASSERT_TRUE(Pay(Currency(30), message, tendered, 55, "INV55"));
  // The third argument is blank in both calls, once as spaces and once empty, and both are
  // expected in the Preview hook.
  Form->PrintEFTReceipt("MERCHANT COPY", 55, "  ", false);
  Form->PrintEFTReceipt("MERCHANT COPY", 56, "", false);
  ASSERT_EQ(Previews.size(), 2);
  EXPECT_TRUE(Previews[0].contains("Auth Ref NEWER"));
  EXPECT_TRUE(Previews[0].contains("Status 00"));
  // Sale 56 was never paid by card, so the receipt lines are left out while the title and the
  // closing text remain.
  EXPECT_FALSE(Previews[1].contains("Terminal ID"));
  EXPECT_TRUE(Previews[1].contains("MERCHANT COPY"));
  EXPECT_TRUE(Previews[1].contains("Please keep this for your records"));
}

TEST_F(CardPaymentTest, ACardChargedStaysPaidWhenItsRowCannotBeStored) {
  {
    // The trigger is created over a separate connection in its own scope, which closes before the
    // payment starts. From then on an insert into INT_RECEIPT raises the exception.
    TFDConnection ddl("ddl");
    ddl.Database = DbPath;
    ddl.Open();
    ExecSql(ddl.Db(), "create exception E_TEST_RECEIPT 'receipt refused'");
    ExecSql(ddl.Db(), "create trigger T_TEST_RECEIPT for INT_RECEIPT active before insert position 5 as "
                      "begin exception E_TEST_RECEIPT; end");
  }
  // The transaction opened in SetUp began before the trigger existed; the payment runs in a new
  // one.
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  Dialogs->ExpectMessage("The card receipt could not be stored");
  QString message;
  Currency tendered;
  // The card has been charged, so the failed insert must not turn the result into a refusal, or
  // the customer could be charged again.
  EXPECT_TRUE(Pay(Currency::FromDouble(12.5), message, tendered));
  EXPECT_EQ(tendered, Currency::FromDouble(12.5));
  EXPECT_EQ(message, "Success EFT - Payment For Amount: 12.50");
  // Both slips still print although there is no stored row to read them from.
  EXPECT_EQ(Copies(), (QStringList{"MERCHANT COPY", "CUSTOMER COPY"}));
  QSqlQuery q = ExecSql(Sql(), "select count(*) from E_REPORT where ERRORLOG starting with 'Card receipt not stored'");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST(CardNumberMask, ShowsAtMostTheFirstSixAndLastFourDigits) {
  // Digits are counted, not characters, so the spaces keep their places. With only ten digits,
  // showing six and four would reveal the whole number, so just the last four stay; a four-digit
  // input is masked completely. An already masked number comes back unchanged, so masking twice
  // does no harm.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"4111111111111111", "411111******1111"},
      {"411111******1111", "411111******1111"},
      {"4111 1111 1111 1111", "4111 11** **** 1111"},
      {"1234567890", "******7890"},
      {"1234", "****"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(fiscal::MaskCardNumber(c.in), c.out) << c.in;
}

}  // namespace
