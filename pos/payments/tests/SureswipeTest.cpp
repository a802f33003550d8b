// A card transaction against a Sureswipe terminal on 127.0.0.1 (the fake of testsupport): the framed
// messages the till sends, and for each way the terminal can answer whether the card counts as paid, the
// message for the cashier and the card receipt.
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/payments/Innervation.h"
#include "pos/payments/Innervation_InfoU.h"
#include "testsupport/FakeSureswipe.h"
#include "testsupport/TestEnv.h"

namespace {

using platform::Currency;
using testsupport::FakeSureswipe;
using Step = FakeSureswipe::Step;

// The time-out handed to each transaction, in milliseconds like the elapsed time it is compared
// with. The case ApprovalAfterTheTimeOut pauses 1500 before it answers, so this value must stay
// below that or the approval would arrive in time.
constexpr int kTimeOut = 1000;
const QString kSession = FakeSureswipe::kSession;

// Builds the expected frame: six digits of length, padded with zeros, then the text. The count
// leaves out the six digits themselves, and toLatin1 gives one byte per character, so characters
// and bytes agree. "ERROR" becomes "000005ERROR".
QByteArray Framed(const QString& m) { return QByteArray::number(m.size()).rightJustified(6, '0') + m.toLatin1(); }

class SureswipeTest : public testsupport::ProgramFolderTest {
protected:
  // The fixed day decides the name of the day log: 19 December 2026 gives Quel_TR_Log19122026.log,
  // which Log() reads. Change the two together.
  void SetUp() override { platform::Clock::SetFixed(QDateTime(QDate(2026, 12, 19), QTime(10, 0))); }
  void TearDown() override { platform::Clock::Reset(); }

  // One transaction of 12.50 against the fake, run to its end.
  std::unique_ptr<TInnervation_Class> Run(FakeSureswipe& terminal, const QString& type = "Payment") {
    // The amount travels without its decimal point: 12.50 is sent as 1250 in the E0200 and E0202
    // messages. The port comes from the running fake, so the terminal must exist before the
    // transaction is built.
    auto t = std::make_unique<TInnervation_Class>("Sureswipe", "", "", Currency::FromString(u"12.50"), Currency(),
                                                  "INV4711", "MERCH01", "TERM0001", type, "127.0.0.1",
                                                  QString::number(terminal.Port()), kTimeOut, "", "", "", true);
    // A global raw pointer to the running transaction. It is cleared before the owner is handed to
    // the caller, because the caller may free the transaction at any moment and the pointer would
    // then dangle.
    CurrentInnervation = t.get();
    t->ProcessPayment();
    CurrentInnervation = nullptr;
    return t;
  }
  QString Log() const { return Home.ReadFile("Quel_TR_Log/Quel_TR_Log19122026.log"); }
};

TEST_F(SureswipeTest, SendsEachMessageFramedBehindItsLength) {
  FakeSureswipe terminal(FakeSureswipe::Approving());
  const auto t = Run(terminal, "Refund");
  // The merchant number is filled with spaces on the right to 15 characters, while the invoice
  // number is filled with zeros on the left to 12: INV4711 becomes 00000INV4711.
  const QString merchant = "MERCH01        ";
  const QList<QByteArray> expected = {
      Framed("G0800|" + merchant + "|TERM0001|"),
      Framed("E0200|" + kSession + "|||" + merchant + "|TERM0001|00000INV4711|81|1250|||||||||20|||||||"),
      Framed("E0202|00|" + kSession + "||1250||"),
      "000023G0801|SESSION000000001|",  // 23 characters behind 0, 0, 0, 0, 2, 3
  };
  terminal.MessagesOnce(int(expected.size()));
  EXPECT_EQ(terminal.Received(), expected);
  // The line above has matched the expected text with what arrived, so counting its separators
  // also pins the layout sent: an empty field lost from the long runs of bars would bring the
  // count below 24.
  EXPECT_EQ(expected[1].count('|'), 24);
  EXPECT_TRUE(t->IsSuccess());
}

// How the terminal answers, and what the till must make of it.
struct RTerminalCase {
  const char* Name;
  // What the fake does for each message type it receives. An empty list of steps means that it
  // stays silent on that type.
  FakeSureswipe::Script Script;
  bool Paid;
  QString Message;
  QStringList Sent;        // the till's messages, without the session and amount fields
  QString ReceiptCode;     // the receipt's response code
  QString ReceiptDesc;
};

// GoogleTest finds this by its name and prints the case name in a failure; without it the struct
// would be shown as raw bytes.
void PrintTo(const RTerminalCase& c, std::ostream* os) { *os << c.Name; }

// Shortens each message to its code, and a completion to its code and result, so "E0202|68|..."
// becomes "E0202:68" and "G0801|..." becomes "G0801". The code is read from the first character,
// so the messages must come without their length.
QStringList Kinds(const QStringList& messages) {
  QStringList kinds;
  for (const QString& m : messages) {
    const QString code = m.startsWith("E0202") ? ":" + m.section('|', 1, 1) : QString();
    kinds << m.left(5) + code;
  }
  return kinds;
}

// Works on its own copy of the script, so calls can be nested to change several types. The steps
// replace those of the type and are not added to them: With(With(ok, "E0202", {}), "G0801", {})
// silences both.
FakeSureswipe::Script With(FakeSureswipe::Script script, const QString& type, std::vector<Step> steps) {
  script[type] = std::move(steps);
  return script;
}

std::vector<RTerminalCase> TerminalCases() {
  using F = FakeSureswipe;
  // The base of most cases: each changes a reply or two, and what then differs from an approved
  // run is the effect of that change.
  const F::Script ok = F::Approving();
  F::RPurchase declined;
  declined.Code = "05";
  declined.Text = "DECLINED";
  const QString purchase = F::PurchaseReply();
  // Kept as framed bytes so that cases can cut it at 60 or 70, behind the six-digit length. The
  // till then knows how much is to come but has not received all of it.
  const QByteArray framedPurchase = Framed(purchase);
  // The whole conversation of an approved payment: sign-on, purchase request, completion with the
  // result, sign-off.
  const QStringList full = {"G0800", "E0200", "E0202:00", "G0801"};
  return {
      {"Approve", ok, true, "APPROVED", full, "00", "Approved"},
      {"SignOnCode08IsAccepted", With(ok, "G0800", {F::Reply(F::SignOnReply("08"))}), true, "APPROVED", full, "00",
       "Approved"},
      {"Decline05", F::Approving(declined), false, "DECLINED", {"G0800", "E0200", "E0202:05", "G0801"}, "05",
       "DECLINED"},
      // Nothing after the purchase request: the terminal is told through a completion carrying 68.
      {"Silence", With(ok, "E0200", {}), false, "Time Out", {"G0800", "E0200", "E0202:68", "G0801"}, "68",
       "Time Out"},
      {"Error", With(ok, "E0200", {F::Reply("ERROR")}), false, "The terminal reported an error",
       {"G0800", "E0200", "G0801"}, "", ""},
      {"PeerClosesBeforeThePurchaseReply", With(ok, "E0200", {F::Close()}), false,
       "The terminal closed the connection", {"G0800", "E0200"}, "", ""},
      {"PeerClosesAfterAnApproval", With(ok, "E0202", {F::Close()}), false, kCheckTerminalText,
       {"G0800", "E0200", "E0202:00"}, "00", "Approved"},
      {"ApprovalThenTimeOut", With(With(ok, "E0202", {}), "G0801", {}), false, kCheckTerminalText,
       {"G0800", "E0200", "E0202:00", "E0202:68", "G0801"}, "00", "Approved"},
      {"ApprovalAfterTheTimeOut", With(With(ok, "E0200", {F::Pause(1500), F::Reply(purchase)}), "E0202", {}), false,
       kCheckTerminalText, {"G0800", "E0200", "E0202:68", "E0202:00", "G0801"}, "00", "Time out"},
      {"HalfAReplyThenTheLinkDrops", With(ok, "E0200", {F::Raw(framedPurchase.left(60)), F::Close()}), false,
       "The terminal closed the connection", {"G0800", "E0200"}, "", ""},
      {"ReplySplitOverTwoWrites",
       With(ok, "E0200", {F::Raw(framedPurchase.left(70)), F::Pause(300), F::Raw(framedPurchase.mid(70))}), true,
       "APPROVED", full, "00", "Approved"},
      // Two replies in one write: each is handled in turn, none is lost.
      {"CompletionAndSignOffInOneWrite",
       With(With(ok, "E0202", {F::Raw(Framed(F::CompletionReply()) + Framed(F::SignOffReply()))}), "G0801", {}),
       true, "APPROVED", full, "00", "Approved"},
      {"PurchaseAndCompletionInOneWrite",
       With(With(ok, "E0200", {F::Raw(framedPurchase + Framed(F::CompletionReply()))}), "E0202", {}), true,
       "APPROVED", full, "00", "Approved"},
      // Replies the till cannot go on from end after the time-out with the sign-off.
      {"UnknownReply", With(ok, "G0800", {F::Reply("X0999|00|" + kSession + "|")}), false, "Time Out",
       {"G0800", "G0801"}, "68", "Time Out"},
      {"SignOnRefused", With(ok, "G0800", {F::Reply(F::SignOnReply("05"))}), false, "Time Out", {"G0800", "G0801"},
       "68", "Time Out"},
      {"PurchaseReplyOneFieldShort", With(ok, "E0200", {F::Reply(F::PurchaseReply(F::RPurchase(), 37))}), false,
       "Time Out", {"G0800", "E0200", "E0202:68", "G0801"}, "68", "Time Out"},
  };
}

// WithParamInterface adds GetParam() to the fixture, so the table runs with the same Run() and
// Log() as the single tests.
class SureswipeReplyTest : public SureswipeTest, public ::testing::WithParamInterface<RTerminalCase> {};

// An approval alone is not enough. In PeerClosesAfterAnApproval and ApprovalThenTimeOut the
// receipt carries 00, yet the card counts as unpaid, because the completion got no answer.
TEST_P(SureswipeReplyTest, PaidOnlyWhenApprovedAndFinished) {
  const RTerminalCase& c = GetParam();
  FakeSureswipe terminal(c.Script);
  QElapsedTimer took;
  took.start();
  const auto t = Run(terminal);
  EXPECT_LT(took.elapsed(), 5 * kTimeOut + 2000);  // every wait ends; the window closed by itself
  EXPECT_FALSE(t->WaitWindow()->isVisible());
  EXPECT_EQ(t->IsSuccess(), c.Paid);
  EXPECT_EQ(t->GetMessage(), c.Message);
  EXPECT_EQ(Kinds(terminal.MessagesOnce(int(c.Sent.size()))), c.Sent);
  const RInnerReceipt r = t->GetReceipt();
  EXPECT_EQ(r.ResponseCode, c.ReceiptCode);
  EXPECT_EQ(r.ResponseDesc, c.ReceiptDesc);
  // The amount asked for stays on the receipt and the transaction in every case, also when the
  // card was declined or the link dropped.
  EXPECT_EQ(r.EFTAmount, "12.50");
  EXPECT_EQ(t->Get_EFTAmount(), Currency::FromString(u"12.50"));
  // Goes by the receipt code and not by Paid, so the card details are also checked where an
  // approval arrived but the payment did not finish.
  if (c.ReceiptCode == "00") {
    EXPECT_EQ(r.CardNumber, "....1234");
    EXPECT_EQ(r.AuthRef, "A1B2C3");
    EXPECT_EQ(r.UUID, "UTI-7781-22");
    EXPECT_EQ(r.EMV_AID, "A0000000041010");
    EXPECT_EQ(r.EMV_TVR, "0000008000");
    EXPECT_EQ(r.EMV_TSI, "E800");
    EXPECT_EQ(r.EMV_TC, "9F2608AB12CD34EF5678");
    EXPECT_EQ(r.EMV_App, "MASTERCARD");
  }
  // The day log names the card by its last four only.
  const QString log = Log();
  // Shows first that the log was written; on an empty log the two checks below would pass without
  // proving anything.
  EXPECT_TRUE(log.contains("Write : G0800|")) << log.toStdString();
  EXPECT_FALSE(log.contains("5412751234561234"));
  // Catches any run of 13 digits or more, so a card number in another field or message fails too.
  EXPECT_FALSE(log.contains(QRegularExpression("[0-9]{13,}")));
}

// The case name becomes part of the test name, so it must be unique and hold just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Terminal, SureswipeReplyTest, ::testing::ValuesIn(TerminalCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SureswipeTest, CardNumberFieldIsMaskedInTheLogWhateverItHolds) {
  FakeSureswipe::RPurchase spaced;
  // The longest run of digits here is four, so a search for long digit runs would miss this
  // number. It has to be masked by its place in the message.
  spaced.Card = "5412 7512 3456 9876";
  FakeSureswipe terminal(FakeSureswipe::Approving(spaced));
  const auto t = Run(terminal);
  EXPECT_TRUE(t->IsSuccess());
  EXPECT_EQ(t->GetReceipt().CardNumber, "....9876");
  const QString log = Log();
  EXPECT_TRUE(log.contains("|....9876|")) << log.toStdString();
  EXPECT_FALSE(log.contains("5412 7512"));
}

TEST_F(SureswipeTest, RefusedConnectionShowsNoWindow) {
  quint16 closedPort;
  {
    // Borrows a port from a fake and lets the fake go at the end of the block, which leaves a port
    // number where nothing is expected to listen.
    FakeSureswipe gone(FakeSureswipe::Approving());
    closedPort = gone.Port();
  }
  TInnervation_Class t("Sureswipe", "", "", Currency(5), Currency(), "1", "M", "T1", "Payment", "127.0.0.1",
                       QString::number(closedPort), kTimeOut, "", "", "", true);
  t.ProcessPayment();
  EXPECT_FALSE(t.IsSuccess());
  EXPECT_EQ(t.GetMessage(), "Unable to connect to HOST : 127.0.0.1 Port : " + QString::number(closedPort));
  EXPECT_FALSE(t.WaitWindow()->isVisible());
}

TEST(SureswipeFieldsTest, FieldsCountFromTheStartOfTheBuffer) {
  // Fields are counted from 1, and the first keeps the length in front of the code. The text
  // behind 000045 is 12 characters long, so these helpers do not compare the length with the
  // content. Three bars pass a check for 3 fields and fail one for 4.
  const QString reply = "000045G0810|00|S1|";
  EXPECT_EQ(TInnervation_Class::GetField(reply, 1), "000045G0810");
  EXPECT_EQ(TInnervation_Class::GetField(reply, 3), "S1");
  EXPECT_EQ(TInnervation_Class::GetField(reply, 4), "");
  EXPECT_TRUE(TInnervation_Class::IsReplyOfType(reply, "G0810", 3));
  EXPECT_FALSE(TInnervation_Class::IsReplyOfType(reply, "G0810", 4));
  EXPECT_FALSE(TInnervation_Class::IsReplyOfType(reply, "g0810", 3));
  // The accented letter is sent as "?", one byte, so the length still fits: "G0801|S?|" has 9.
  EXPECT_EQ(TInnervation_Class::FrameTerminalMessage(QString("G0801|S\u00e9|")), QByteArray("000009G0801|S?|"));
}

}  // namespace
