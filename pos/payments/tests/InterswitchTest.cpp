// A card transaction against an Interswitch terminal at the other end of a socat pty (the fake of
// testsupport): the request on the line, the prompt before it, and what each reply makes of the payment.
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <thread>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/payments/Innervation.h"
#include "pos/payments/Innervation_InfoU.h"
#include "pos/payments/frmPaymentPrompU.h"
#include "pos/core/GlowButton.h"
#include "testsupport/FakeInterswitch.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"

namespace {

using platform::Currency;
using testsupport::FakeInterswitch;

// Runs TInnervation_Class payments against a FakeInterswitch whose replies are scripted as steps,
// then reads the result, the receipt, the message and the day's log. ProcessPayment opens a modal
// prompt, so a test has to queue the answer to it before the payment starts. The fixture fixes the
// clock, on which the log's file name depends, and Run publishes the payment as CurrentInnervation
// only while it is in progress. One parameterised suite takes the same flow through a table of
// replies, and the last test checks the rule for a whole reply on plain texts, with no terminal.
constexpr int kTimeOut = 3000;

class InterswitchTest : public testsupport::ProgramFolderTest {
protected:
  // The date has to agree with the file name in Log(): 19 December 2026 gives
  // Quel_TR_Log19122026.log.
  void SetUp() override { platform::Clock::SetFixed(QDateTime(QDate(2026, 12, 19), QTime(10, 0))); }
  // The fixed time belongs to the whole process, so it would carry over into the tests that run
  // next.
  void TearDown() override { platform::Clock::Reset(); }

  // The prompt answered by `option` and `key`.
  void Prompt(const QString& option, const QString& key) {
    // The lambda runs later, when the payment opens the form, so it takes option and key by value;
    // strings made from literals for a plain Prompt(...) call are gone by then.
    Dialogs->ExpectModal("TfrmPaymentPrompt", [=](platform::Form& f) {
      auto& prompt = dynamic_cast<TfrmPaymentPrompt&>(f);
      prompt.cbPaymentOption->setCurrentText(option);
      prompt.edtUserKey->setText(key);
      // click() runs the button's handler before it returns, so ModalResult() already holds the
      // outcome on the next line.
      prompt.Ok_ButtonClick->click();
      return prompt.ModalResult();
    });
  }
  // A payment of 12.50 after the prompts scripted so far.
  std::unique_ptr<TInnervation_Class> Run(FakeInterswitch& terminal) {
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(terminal.Ready());
    auto t = std::make_unique<TInnervation_Class>("Interswitch", "", "", Currency::FromString(u"12.50"), Currency(),
                                                  "INV4711", "MERCH01", "TERM0001", "Payment", terminal.DevicePath(),
                                                  "", kTimeOut, "", "", "", true);
    // The global is a bare pointer and the caller owns the payment, so it is cleared again before
    // t is handed over and cannot point at a destroyed object.
    CurrentInnervation = t.get();
    t->ProcessPayment();
    CurrentInnervation = nullptr;
    return t;
  }
  std::unique_ptr<TInnervation_Class> Pay(FakeInterswitch& terminal, const QString& option, const QString& key) {
    Prompt(option, key);
    return Run(terminal);
  }
  QString Log() const { return Home.ReadFile("Quel_TR_Log/Quel_TR_Log19122026.log"); }

  testsupport::ScopedDialogs Dialogs;
};

TEST_F(InterswitchTest, ApprovedCardSendsTheRequestAndFillsTheReceipt) {
  FakeInterswitch terminal({{0, FakeInterswitch::Reply("00")}});
  // The blanks around and inside the key are dropped: " 12 34 " is on the line as 1234.
  const auto t = Pay(terminal, "Card", " 12 34 ");
  // The whole request is compared, the two empty lines before it included. "Card" goes out in
  // lower case and, unlike the other options, with the savings account.
  EXPECT_EQ(terminal.Request(),
            "\r\n\r\n<request><command>purchase</command><amount>12.50</amount><accounttype>savings</accounttype>"
            "<paymentOption>card</paymentOption><staff>1234</staff></request>");
  EXPECT_TRUE(t->IsSuccess());
  EXPECT_EQ(t->ResponseCode(), "00");
  EXPECT_EQ(t->ResponseDesc(), "Approved");
  const RInnerReceipt r = t->GetReceipt();
  EXPECT_EQ(r.ResponseCode, "00");
  EXPECT_EQ(r.ResponseDesc, "Approved");
  EXPECT_EQ(r.AuthRef, "654321");
  EXPECT_EQ(r.TranType, "CARD PAYMENT");
  // The payment was created with TERM0001, so this number does not come from the constructor's
  // argument.
  EXPECT_EQ(r.TerminalID, "2ISW0001");
  EXPECT_EQ(r.EFTAmount, "12.50");
  EXPECT_EQ(r.CardNumber, "");
  EXPECT_FALSE(t->WaitWindow()->isVisible());
  // The log keeps neither the key nor the whole card number the reply carried.
  const QString log = Log();
  // The mask has four stars whatever the key's length; the three-digit key 864 further down gives
  // the same.
  EXPECT_TRUE(log.contains("<staff>****</staff>")) << log.toStdString();
  // One check looks for the end of the key and the next for its start, so a key masked only in
  // part fails too.
  EXPECT_FALSE(log.contains("1234</staff>"));
  EXPECT_FALSE(log.contains("<staff>1234"));
}

TEST_F(InterswitchTest, OptionsOnTheLine) {
  // QR and USSD keep their capitals on the line while Paycode and Cash are lowered, and all four
  // use the default account.
  const struct {
    const char* Option;
    const char* Sent;
    const char* Account;
  } cases[] = {{"QR", "QR", "default"}, {"USSD", "USSD", "default"}, {"Paycode", "paycode", "default"},
               {"Cash", "cash", "default"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Option);
    // A new terminal for each option, so that Request() holds this payment's bytes alone.
    FakeInterswitch terminal({{0, FakeInterswitch::Reply("00", "Approved", "1", c.Option)}});
    const auto t = Pay(terminal, c.Option, "777");
    const QByteArray request = terminal.Request();
    EXPECT_TRUE(request.contains("<accounttype>" + QByteArray(c.Account) + "</accounttype><paymentOption>" +
                                 QByteArray(c.Sent) + "</paymentOption><staff>777</staff>"))
        << request.toStdString();
    EXPECT_TRUE(t->IsSuccess());
    EXPECT_EQ(t->GetReceipt().TranType, (QString(c.Option) + " PAYMENT").toUpper());
  }
}

// Replies other than a plain approval, each of which leaves the card unpaid.
struct RReplyCase {
  // Also the name of the generated test, so it must be unique and made of letters, digits and
  // underscores.
  const char* Name;
  std::vector<FakeInterswitch::Step> Answer;
  // True for ReplyInTwoPieces alone.
  bool Paid;
  // Code and Desc are what the payment reports, the Receipt pair what the receipt holds. They can
  // differ: a decline with 05 is "Response code not found" on the payment but keeps the terminal's
  // "Declined" on the receipt.
  QString Code, Desc, ReceiptCode, ReceiptDesc, Message;
};

// GoogleTest finds this by the argument's type, so it has to stand in the same namespace as
// RReplyCase; otherwise a failure prints the raw bytes of the struct.
void PrintTo(const RReplyCase& c, std::ostream* os) { *os << c.Name; }

std::vector<RReplyCase> ReplyCases() {
  // Both pieces of the split reply are cut from this one text, so left(90) and mid(90) add up to
  // exactly the whole.
  const QByteArray approve = FakeInterswitch::Reply("00");
  // Without a usable code the payment reports -1. The receipt then says ER if the reply could be
  // read or was no XML at all, and has no code after broken XML or silence. Only silence leaves a
  // message.
  return {
      {"Declined05", {{0, FakeInterswitch::Reply("05", "Declined")}}, false, "05", "Response code not found", "05",
       "Declined", ""},
      {"NoRespCode", {{0, FakeInterswitch::Reply("", "Unknown")}}, false, "-1", "Response code not found", "ER",
       "Unknown", ""},
      {"NotXml", {{0, "garbage from the line\r\n"}}, false, "-1", "Response code not found", "ER", "", ""},
      {"BrokenXml", {{0, "<transResponse><RespCode>00</RespCode><AuthCode>1</Auth></transResponse>"}}, false, "-1",
       "Response not valid", "", "", ""},
      // The first piece alone would read as a reply without a code; only the whole reply counts.
      {"ReplyInTwoPieces", {{0, approve.left(90)}, {3000, approve.mid(90)}}, true, "00", "Approved", "00",
       "Approved", ""},
      {"Silence", {}, false, "-1", "Time Out", "", "Time Out", "Time Out"},
  };
}

// The fixture is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class InterswitchReplyTest : public InterswitchTest, public ::testing::WithParamInterface<RReplyCase> {};

TEST_P(InterswitchReplyTest, OnlyAWholeApprovalPays) {
  const RReplyCase& c = GetParam();
  FakeInterswitch terminal(c.Answer);
  QElapsedTimer took;
  took.start();
  const auto t = Pay(terminal, "Card", "8642");
  EXPECT_LT(took.elapsed(), kTimeOut + 6000);  // bounded: the window closed by itself
  EXPECT_FALSE(t->WaitWindow()->isVisible());
  EXPECT_EQ(t->IsSuccess(), c.Paid);
  EXPECT_EQ(t->ResponseCode(), c.Code);
  EXPECT_EQ(t->ResponseDesc(), c.Desc);
  EXPECT_EQ(t->GetReceipt().ResponseCode, c.ReceiptCode);
  EXPECT_EQ(t->GetReceipt().ResponseDesc, c.ReceiptDesc);
  EXPECT_EQ(t->GetMessage(), c.Message);
  // Looked for as bare digits, so the key may not appear in any form, whichever way the payment
  // ended.
  EXPECT_FALSE(Log().contains("8642"));
}

INSTANTIATE_TEST_SUITE_P(Replies, InterswitchReplyTest, ::testing::ValuesIn(ReplyCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(InterswitchTest, KeyEchoedInAReplyOfTwoPiecesStaysOutOfTheLog) {
  QByteArray reply = FakeInterswitch::Reply("00");
  // The echo is put inside the root element, so the reply remains well-formed and is still an
  // approval.
  reply.replace("</transResponse>", "<staff>864</staff></transResponse>");
  // "<staff>8" is 8 characters long, so the first piece ends right after the key's first digit and
  // the second begins with "64</staff>". Neither piece holds a complete element, so masking each
  // one by itself would miss the key.
  const qsizetype cut = reply.indexOf("<staff>8") + 8;
  FakeInterswitch terminal({{0, reply.left(cut)}, {2500, reply.mid(cut)}});
  const auto t = Pay(terminal, "Card", "864");
  EXPECT_TRUE(t->IsSuccess());
  const QString log = Log();
  EXPECT_FALSE(log.contains("<staff>8")) << log.toStdString();
  EXPECT_FALSE(log.contains("864</staff>"));
  // The closing transResponse ties this mask to the reply; the request's own masked key is
  // followed by other text.
  EXPECT_TRUE(log.contains("<staff>****</staff></transResponse>"));
}

TEST_F(InterswitchTest, PromptLeftWritesNothing) {
  FakeInterswitch terminal({{0, FakeInterswitch::Reply("00")}});
  TInnervation_Class t("Interswitch", "", "", Currency(5), Currency(), "INV1", "M", "T1", "Payment",
                       terminal.DevicePath(), "", kTimeOut, "", "", "", true);
  Dialogs->ExpectModal("TfrmPaymentPrompt", [](platform::Form& f) {
    auto& prompt = dynamic_cast<TfrmPaymentPrompt&>(f);
    // A key is typed although the prompt is then left, so an entered key alone must not start the
    // payment.
    prompt.edtUserKey->setText("999");
    prompt.AdvGlowButton9->click();
    return prompt.ModalResult();
  });
  t.ProcessPayment();
  EXPECT_FALSE(t.IsSuccess());
  EXPECT_EQ(t.ResponseCode(), "-1");
  EXPECT_EQ(t.ResponseDesc(), "User cancel");
  EXPECT_EQ(t.GetMessage(), "");
  // Bytes need a moment to cross the pty; checked at once, the request could look empty merely
  // because it had not arrived yet.
  QThread::msleep(300);
  EXPECT_EQ(terminal.Request(), QByteArray());
}

TEST_F(InterswitchTest, LineCutWhileWaitingEndsUnpaid) {
  FakeInterswitch terminal({});
  // ProcessPayment blocks this thread, so the cut comes from another one. It waits until a request
  // has arrived, at most 250 times 20 ms, or 5 s, and then cuts in any case so that join()
  // returns.
  std::thread cutter([&] {
    for (int i = 0; i < 250 && terminal.Request().isEmpty(); ++i) QThread::msleep(20);
    terminal.Cut();
  });
  // Prompt and Run are called separately, because the expected message has to be queued after the
  // prompt and before the payment.
  Prompt("Card", "8642");
  Dialogs->ExpectMessage("Comport read error");
  QElapsedTimer took;
  took.start();
  const auto t = Run(terminal);
  // The thread uses terminal by reference and has to end before terminal does; destroying a thread
  // that was not joined would also end the program.
  cutter.join();
  EXPECT_LT(took.elapsed(), kTimeOut);  // the first poll after the cut ends it, before the time-out
  EXPECT_FALSE(t->IsSuccess());
  EXPECT_EQ(t->GetMessage(), "Comport read error");
  EXPECT_FALSE(t->WaitWindow()->isVisible());
}

TEST_F(InterswitchTest, PortThatCannotOpenIsAMessageNotACrash) {
  TInnervation_Class t("Interswitch", "", "", Currency(5), Currency(), "INV1", "M", "T1", "Payment",
                       Home.Path("no-such-port"), "", kTimeOut, "", "", "", true);
  Dialogs->ExpectModal("TfrmPaymentPrompt", [](platform::Form& f) {
    auto& prompt = dynamic_cast<TfrmPaymentPrompt&>(f);
    prompt.edtUserKey->setText("999");
    prompt.Ok_ButtonClick->click();
    return prompt.ModalResult();
  });
  t.ProcessPayment();
  EXPECT_FALSE(t.IsSuccess());
  // Only the fixed start is compared, since the rest of the text is not the same everywhere.
  EXPECT_TRUE(t.GetMessage().startsWith("Unable to open the card terminal's port ")) << t.GetMessage().toStdString();
}

// Blank text, a lone declaration and an unclosed root mean that more may come. Text that is not
// XML, or whose root closes over an open element, counts as whole, because further bytes could not
// mend it and waiting would only use up the time-out.
TEST(InterswitchWholeReplyTest, WaitsForTheRestOfAnXmlReply) {
  const struct {
    const char* Text;
    bool Whole;
  } cases[] = {{"", false},
               {"\r\n", false},
               {"<?xml version=\"1.0\"?>", false},
               {"<transResponse><RespCode>0", false},
               {"<transResponse><RespCode>00</RespCode></transResponse>", true},
               {"<transResponse/>", true},
               {"<other>x</other>", true},
               {"not xml", true},
               {"<a><b></a>", true}};
  for (const auto& c : cases)
    EXPECT_EQ(TInnervation_Class::IsWholeInterswitchReply(QString::fromLatin1(c.Text)), c.Whole) << c.Text;
}

}  // namespace
