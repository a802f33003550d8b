// A card transaction over the card-payment REST service against a scripted peer on 127.0.0.1: the bodies the
// till posts, what each kind of reply makes of the card, the reversal of a payment that got no answer, and
// one run over https with the test certificates.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "pos/payments/Innervation.h"
#include "pos/payments/Innervation_InfoU.h"
#include "testsupport/FakeHttpPeer.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/TestEnv.h"

namespace {

using platform::Currency;
using testsupport::FakeHttpPeer;

// Takes amounts as text, so that values such as 0.05 reach the till as written and do not pass
// through a binary fraction.
Currency M(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

const QString kCard = "/tjpos/v1/card";
const QString kReverse = "/tjpos/v1/reverse";
// The amount is in cents: 125 means 1.25. It differs on purpose from the 2.00 that the reply test
// asks for, so the test can tell which of the two ends up on the receipt. The UTI entry of the
// data list becomes the receipt's UUID.
const QByteArray kApproved =
    R"({"response_code":"00","response_text":"APPROVED","amount":125,"tran":"PUR","card":"************1234",)"
    R"("card_name":"VISA","authID":"A1B2","tsi":"E800","tvr":"0000008000","aid":"A0000000031010",)"
    R"("data":[{"key":"RRN","value":"r1"},{"key":"UTI","value":"uti-77"}]})";

class TJPayTest : public testsupport::ProgramFolderTest {
protected:
  // Log() below reads the day log by this date, so the fixed day and the file name have to agree.
  void SetUp() override { platform::Clock::SetFixed(QDateTime(QDate(2026, 12, 19), QTime(10, 0))); }
  void TearDown() override { platform::Clock::Reset(); }

  // The host argument is the peer's whole base URL, so the port stays empty. The store name
  // contains a quotation mark, which makes every body compared in this file a check of JSON
  // escaping as well.
  std::unique_ptr<TInnervation_Class> Make(const QString& host, const QString& type, const char* amount,
                                           const char* cash = "0", int timeOut = 3000) {
    return std::make_unique<TInnervation_Class>("Transaction Junction", "", "", M(amount), M(cash), "INV9", "M1",
                                                "T1", type, host, "", timeOut, "POS1", "ST\"1", "CH1", true);
  }
  std::unique_ptr<TInnervation_Class> Pay(const QString& host, const QString& type, const char* amount,
                                          const char* cash = "0", int timeOut = 3000) {
    auto t = Make(host, type, amount, cash, timeOut);
    // The global is set just for the run and cleared before the owner is returned. Tests that
    // start a reversal afterwards set it again where they need it.
    CurrentInnervation = t.get();
    t->ProcessPayment();
    CurrentInnervation = nullptr;
    return t;
  }
  QString Log() const { return Home.ReadFile("Quel_TR_Log/Quel_TR_Log19122026.log"); }
};

struct RBodyCase {
  const char* Name;
  const char* Type;
  const char* Amount;
  const char* Cash;
  const char* Body;  // %1 stands for the reference
};

// The bodies are compared as text, so their spacing counts. Amounts are in cents: 9.00 is sent as
// 900, and 0.05 of cash as 5. The cash field appears in the two cash-back kinds and is absent from
// the refund and the payment. The type is accepted in lower case too.
const RBodyCase kBodies[] = {
    {"RefundHasNoCash", "Refund", "1.25", "0",
     R"({   "tran": "20",    "amount": 125,    "reference": "%1",    "pos": "POS1",    "store": "ST\"1",    )"
     R"("chain": "CH1"  } )"},
    {"PosCashBackCarriesTheCash", "pos cash back", "9.00", "5.00",
     R"({   "tran": "60",    "amount": 900,    "reference": "%1",    "pos": "POS1",    "store": "ST\"1",    )"
     R"("chain": "CH1",    "cash" : 500  } )"},
    {"BelowOneIsAJsonNumber", "Payment", "0.50", "0",
     R"({   "tran": "10",    "amount": 50,    "reference": "%1",    "pos": "POS1",    "store": "ST\"1",    )"
     R"("chain": "CH1"  } )"},
    {"CashBackIsSeventy", "Cash Back", "20.00", "0.05",
     R"({   "tran": "70",    "amount": 2000,    "reference": "%1",    "pos": "POS1",    "store": "ST\"1",    )"
     R"("chain": "CH1",    "cash" : 5  } )"},
};

// Gives GoogleTest the case name to print instead of the struct's bytes.
void PrintTo(const RBodyCase& c, std::ostream* os) { *os << c.Name; }

class TJBodyTest : public TJPayTest, public ::testing::WithParamInterface<RBodyCase> {};

TEST_P(TJBodyTest, PostsTheBodyOfItsKind) {
  const RBodyCase& c = GetParam();
  FakeHttpPeer peer;
  // The response code by itself is enough for a success; text, amount and card details may be
  // missing.
  peer.SetReply(kCard, {200, R"({"response_code":"00"})"});
  const auto t = Pay(peer.BaseUrl(), c.Type, c.Amount, c.Cash);
  // ASSERT, because the next line takes the first call and there must be one.
  ASSERT_EQ(peer.Calls().size(), 1);
  const FakeHttpPeer::Call call = peer.Calls()[0];
  EXPECT_EQ(call.Method, "POST");
  EXPECT_EQ(call.Path, kCard);
  EXPECT_EQ(call.Headers.value("accept"), "application/json");
  EXPECT_EQ(call.Headers.value("content-type"), "application/json");
  // The transaction keeps its reference in braces and sends it without them. That leaves 36
  // characters: 32 hexadecimal digits and 4 hyphens.
  const QString reference = TInnervation_Class::StripBraces(t->Ref_GUID());
  EXPECT_EQ(reference.size(), 36);
  // The reference is new for each transaction, so it is put into the expected text for %1. The
  // line end belongs to the body.
  EXPECT_EQ(QString::fromUtf8(call.Body), QString::fromUtf8(c.Body).arg(reference) + "\r\n");
  EXPECT_FALSE(call.Json.isEmpty()) << "the body is valid JSON";
  EXPECT_TRUE(t->IsSuccess());
}

INSTANTIATE_TEST_SUITE_P(Kinds, TJBodyTest, ::testing::ValuesIn(kBodies),
                         [](const auto& info) { return std::string(info.param.Name); });

struct RReplyCase {
  const char* Name;
  // Status and body, then optionally a delay and whether the connection is dropped without an
  // answer.
  FakeHttpPeer::Reply Reply;
  bool Paid;
  const char* Message;
  const char* Code;
  // May differ from Message: for NotJson the cashier reads a TJ Error while the receipt says "Time
  // Out".
  const char* ReceiptDesc;
  bool Reversed;  // the reversal check posts a reversal
};

// A reversal follows exactly where no response code was read. A decline with 05 is a definite
// answer and is not reversed. A 500 is not paid even though its body says 00: its code stays empty
// and it is reversed.
const RReplyCase kReplies[] = {
    {"ApprovedSetsTheServicesAmount", {200, kApproved}, true, "APPROVED", "00", "APPROVED", false},
    {"DeclinedKeepsTheServicesText",
     {200, R"({"response_code":"05","response_text":"DO NOT HONOUR"})"}, false, "DO NOT HONOUR", "05",
     "DO NOT HONOUR", false},
    {"ServerErrorWithABody", {500, R"({"response_code":"00"})"}, false, "TJ Error: unable to read response.", "",
     "Time Out", true},
    {"NotJson", {200, "<html>gateway</html>"}, false, "TJ Error: unable read response", "", "Time Out", true},
    {"NoResponseCode", {200, R"({"response_text":"x"})"}, false, "TJ Error: unable read response", "", "x", true},
    {"SilencePastTheTimeOut", {200, kApproved, 1500}, false,
     "TJ Error: unable to read response. Possible time out or no internet", "", "Time Out", true},
    {"DroppedConnection", {200, {}, 0, true}, false,
     "TJ Error: unable to read response. Possible time out or no internet", "", "Time Out", true},
};

void PrintTo(const RReplyCase& c, std::ostream* os) { *os << c.Name; }

class TJReplyTest : public TJPayTest, public ::testing::WithParamInterface<RReplyCase> {};

// Runs in two steps, the payment and then the reversal check on the same transaction, since the
// second depends on what the first left behind.
TEST_P(TJReplyTest, OnlyAnApprovalPays) {
  const RReplyCase& c = GetParam();
  FakeHttpPeer peer;
  peer.SetReply(kCard, c.Reply);
  peer.SetReply(kReverse, {200, R"({"response_code":"00","reference":"rev-1"})"});
  // The time-out of 500 is shorter than the 1500 the peer waits in SilencePastTheTimeOut, so that
  // answer comes too late.
  auto t = Pay(peer.BaseUrl(), "Payment", "2.00", "0", 500);
  EXPECT_EQ(t->IsSuccess(), c.Paid);
  EXPECT_EQ(t->GetMessage(), c.Message);
  EXPECT_EQ(t->ResponseCode(), c.Code);
  EXPECT_EQ(t->GetReceipt().ResponseDesc, c.ReceiptDesc);
  EXPECT_EQ(t->GetReceipt().Ref_GUID, t->Ref_GUID());
  EXPECT_FALSE(t->WaitWindow()->isVisible());
  if (c.Paid) {
    EXPECT_EQ(t->Get_EFTAmount(), M("1.25")) << "the service's amount, not the one asked";
    const RInnerReceipt r = t->GetReceipt();
    EXPECT_EQ(r.EFTAmount, "1.25");
    EXPECT_EQ(r.TranType, "PURCHASE");
    EXPECT_EQ(r.UUID, "uti-77");
    EXPECT_EQ(r.CardName, "VISA");
    EXPECT_EQ(r.AuthRef, "A1B2");
    EXPECT_EQ(r.EMV_AID, "A0000000031010");
  } else {
    // Without an approval the amount asked for stands.
    EXPECT_EQ(t->Get_EFTAmount(), M("2.00"));
  }

  // Copied before the reversal check, so that the comparison below uses the payment's reference
  // whatever the check does to the transaction.
  const QString paymentRef = TInnervation_Class::StripBraces(t->Ref_GUID());
  CurrentInnervation = t.get();
  t->DoReversalCheck();
  CurrentInnervation = nullptr;
  // The worker exists just when a reversal was started, so after an approval or a decline the
  // pointer must be null.
  ASSERT_EQ(t->ReversalWorker() != nullptr, c.Reversed);
  if (c.Reversed) {
    EXPECT_EQ(t->GetRequestType(), "Reverse");
    // The worker ends while this thread handles its events, so the loop has to keep pumping them.
    // The limit of 10000 ms turns a reversal that hangs into a failure.
    QElapsedTimer wait;
    wait.start();
    while (t->ReversalWorker() && wait.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(t->ReversalWorker(), nullptr) << "the reversal ended";
    const auto calls = peer.Calls();
    // One payment and one reversal: the reversal must not be posted twice.
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[1].Path, kReverse);
    EXPECT_EQ(calls[1].Json.value("original_reference").toString(), paymentRef);
    const QString reversalRef = calls[1].Json.value("reference").toString();
    EXPECT_EQ(reversalRef.size(), 36);
    // The reversal has a reference of its own and names the payment in original_reference.
    EXPECT_NE(reversalRef, paymentRef);
    EXPECT_EQ(QString::fromUtf8(calls[1].Body),
              R"({   "reference": ")" + reversalRef + R"(",    "original_reference": ")" + paymentRef + "\"  } \r\n");
    EXPECT_FALSE(t->IsSuccess()) << "a reversal never makes the card paid";
    EXPECT_TRUE(Log().contains("Revers_TJ_Thread.gResponse Reverse"));
  } else {
    EXPECT_EQ(peer.Calls().size(), 1);
  }
}

// Test names are built from the case names, which must stay unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Replies, TJReplyTest, ::testing::ValuesIn(kReplies),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TJPayTest, AReversalOutlivesTheCallerFreeingItsTransaction) {
  FakeHttpPeer peer;
  peer.SetReply(kCard, {200, {}, 0, true});
  // The reply is held back by 400, so the transaction is freed below while the service has not
  // answered yet.
  peer.SetReply(kReverse, {200, R"({"response_code":"00","reference":"rev-9"})", 400});
  auto t = Pay(peer.BaseUrl(), "Payment", "3.00", "0", 3000);
  ASSERT_FALSE(t->IsSuccess());
  t->DoReversalCheck();
  // The global pointer shows that the reversal is running; without this check the rest would prove
  // nothing about a reversal in flight.
  ASSERT_NE(Revers_TJ_Thread, nullptr);
  t.reset();  // the caller frees the transaction while the reversal is still out
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_EQ(peer.Calls().size(), 2);
  const QString log = Log();
  EXPECT_TRUE(log.contains("Revers_TJ_Thread.gResponse Reverse"));
  // The amount must reach the log although the transaction that held it is gone, so the reversal
  // has to carry its own copy.
  EXPECT_TRUE(log.contains("Reverse Amount: 3.00 Response Code: 00"));
}

TEST_F(TJPayTest, OverHttpsAgainstTheTestAuthority) {
  // Declared before the peer, which gets a pointer to it, and therefore destroyed after it.
  testsupport::TestCertificates tls;
  FakeHttpPeer peer(&tls);
  peer.SetReply(kCard, {200, kApproved});
  // The test authority has to be in the settings before the payment connects; the second half
  // clears the same key.
  platform::IniFile(Home.Path("files/settings.ini")).WriteString("server", "cafile", tls.CaFile());
  const auto t = Pay(peer.BaseUrl(), "Payment", "1.25");
  EXPECT_TRUE(t->IsSuccess()) << t->GetMessage().toStdString();
  ASSERT_EQ(peer.Calls().size(), 1);

  // The same service with a certificate no configured authority signed is refused.
  platform::IniFile(Home.Path("files/settings.ini")).WriteString("server", "cafile", "");
  const auto refused = Pay(peer.BaseUrl(), "Payment", "1.25");
  EXPECT_FALSE(refused->IsSuccess());
  // Still the one call from before: the connection fails at the certificate, so no payment data
  // reaches the peer.
  EXPECT_EQ(peer.Calls().size(), 1);
}

// Codes and words map to the same names, and words match in any case ("pur", "Ret"). An unknown
// code is kept behind "TranType ", and an empty one leaves that prefix alone.
TEST(TJTranTypeNameTest, NamesCodesAndWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"10", "PURCHASE"}, {"pur", "PURCHASE"}, {"Ret", "REFUND"}, {"giftcard", "GIFTCARD"},
      {"25", "GIFTCARD RELOAD"}, {"60", "CASH BACK"}, {"70", "CASH WITHDRAWAL"}, {"85", "DIGITAL VOUCHER"},
      {"99", "TranType 99"}, {"", "TranType "}};
  for (const auto& [code, name] : cases) EXPECT_EQ(TInnervation_Class::TJTranTypeName(code), name) << code;
}

}  // namespace
