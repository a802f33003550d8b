// The forecourt link against a controller on loopback: the request lines on the wire, the reply lines of
// one second and what is read from them, and a controller that cannot be reached.
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "pos/orders/ForecourtThread.h"
#include "testsupport/FakeForecourt.h"

namespace {

using testsupport::FakeForecourt;
using testsupport::RForecourtTransaction;
using Steps = std::vector<FakeForecourt::Step>;

// What the caller reads from a finished worker.
struct ROutcome {
  // Tells whether the request was written, not whether the answer was usable: a controller that
  // stays silent still gives true, with the reason in Message.
  bool Success = false;
  QString Message, Response;
  QList<R_TransAction> Transactions;
};

// Runs one request to its end. The completion copies the worker's fields while the worker still
// exists, and done is set after the copy, so the wait ends with a full outcome. If nothing
// completes within 10 seconds, the expectation fails and the outcome keeps its defaults.
ROutcome Ask(quint16 port, const QString& kind, const QString& id = QString()) {
  ROutcome out;
  bool done = false;
  T_Forecourt_Interface::Create("127.0.0.1", port, kind, id, nullptr, [&](T_Forecourt_Interface& w) {
    out = {w.gSuccess, w.gMessage, w.GetResponse(), w.gTransactions};
    done = true;
  });
  // Waiting this way keeps the event loop running, so a completion delivered through it can
  // arrive.
  EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
  // The worker frees itself after its completion.
  QTest::qWait(20);
  return out;
}

// The values follow the field order that AViewReadsEveryTransactionInOrder lists, from number to
// transaction id. Quantity times unit price gives the amount: 40 x 21.5 = 860.00.
const RForecourtTransaction kPump3{"17", "10:42", "2026/12/28", "3", "860.00", "UNLEADED 95", "U95", "40",
                                   "21.5", "Thabo", "TX-0017"};
// Here 20.5 x 21 = 430.50. The pump number 13 contains the 3 of the other sample, and every field
// but the date differs, so a mix-up would show.
const RForecourtTransaction kPump13{"18", "10:44", "2026/12/28", "13", "430.50", "DIESEL", "D50", "20.5",
                                    "21", "Lindi", "TX-0018"};

// Compares whole lines, blanks and the final CR LF included. Each Ask finishes before the next one
// starts, so the view request is first and the settlement second.
TEST(ForecourtThreadTest, WritesEachRequestAsOneLineOfItsExactText) {
  FakeForecourt controller;
  Ask(controller.Port(), "ViewTransactions");
  Ask(controller.Port(), "Settlement", "TX<&>\"7");
  const QList<QByteArray> got = controller.RequestsOnce(2);
  ASSERT_EQ(got.size(), 2);
  EXPECT_EQ(got[0],
            "<?xml version=\"1.0\" encoding=\"utf-8\"?> <TransactionsRequest   RequestType=\"ViewTransactions\">   "
            "<PumpNumber /> </TransactionsRequest> \r\n");
  // The id stays the element's text whatever it holds.
  EXPECT_EQ(got[1],
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>   <TransactionsRequest     RequestType=\"Settlement\">     "
            "<TransactionID>TX&lt;&amp;&gt;&quot;7</TransactionID>   </TransactionsRequest> \r\n");
  // Reading the id back undoes the escaping and must give the text that was passed in.
  EXPECT_EQ(FakeForecourt::SettleIdOf(got[1]), "TX<&>\"7");
}

TEST(ForecourtThreadTest, AViewReadsEveryTransactionInOrder) {
  FakeForecourt controller;
  controller.Hold(kPump3);
  controller.Hold(kPump13);
  const ROutcome out = Ask(controller.Port(), "ViewTransactions");
  EXPECT_TRUE(out.Success);
  EXPECT_EQ(out.Message, "");
  ASSERT_EQ(out.Transactions.size(), 2);
  const R_TransAction& t = out.Transactions[0];
  // All eleven fields are compared in one list, so two swapped values fail even when each was read
  // correctly.
  EXPECT_EQ(QStringList({t.trNumber, t.trTime, t.trDate, t.trPumpNumber, t.trAmount, t.trDescription, t.trProductCode,
                         t.trQuantity, t.trUnitPrice, t.trAttendant, t.trTransactionID}),
            QStringList({"17", "10:42", "2026/12/28", "3", "860.00", "UNLEADED 95", "U95", "40", "21.5", "Thabo",
                         "TX-0017"}));
  EXPECT_EQ(out.Transactions[1].trTransactionID, "TX-0018");
  // Each line as it came, ended by CR LF.
  EXPECT_EQ(out.Response, QString::fromUtf8(FakeForecourt::ViewReply({kPump3, kPump13})));
}

// Replies as they may come; the tail "</Transactions>" of GetResponse is the link's own when missing.
struct RReplyCase {
  const char* Name;
  // What the controller does after a request: writes and pauses in order. An empty list means that
  // it says nothing.
  Steps Answer;
  QString Message;  // a trailing "*" takes any rest
  QStringList Ids;  // the transactions read
  QString ResponseEnd;
};

// GoogleTest finds this overload through the type's namespace and prints the case's name instead
// of its raw bytes.
void PrintTo(const RReplyCase& c, std::ostream* os) { *os << c.Name; }

class ForecourtReplies : public ::testing::TestWithParam<RReplyCase> {};

// The request is written in every case, so Success stays true and the kind of reply shows in
// Message, in the ids read and in the end of Response.
TEST_P(ForecourtReplies, AreReadAsTheControllerMeantThem) {
  const RReplyCase& c = GetParam();
  FakeForecourt controller;
  controller.SetScript([&](const QByteArray&) { return c.Answer; });
  const ROutcome out = Ask(controller.Port(), "ViewTransactions");
  EXPECT_TRUE(out.Success) << "the request was written";
  // "Response read error *" is cut to "Response read error " and compared as a prefix; a message
  // without the star must match in full.
  if (c.Message.endsWith('*')) EXPECT_TRUE(out.Message.startsWith(c.Message.chopped(1))) << out.Message.toStdString();
  else EXPECT_EQ(out.Message, c.Message);
  QStringList ids;
  for (const R_TransAction& t : out.Transactions) ids << t.trTransactionID;
  EXPECT_EQ(ids, c.Ids);
  EXPECT_TRUE(out.Response.endsWith(c.ResponseEnd)) << out.Response.toStdString();
}

// Cuts at the last closing tag, which also drops the CR LF after it. The link then adds the bare
// tag, so a completed reply ends in "</Transactions>" without a line break.
QByteArray WithoutClosing(const QByteArray& reply) { return reply.left(reply.lastIndexOf("</Transactions>")); }

// In LinesAfterTheSecondIgnored the reply announces 2 transactions, but the second is written
// after 1500 ms, beyond the link's one second, so just TX-0017 is read, without a message. In
// ACountThatIsNoNumber the count "two" stops the reading although a transaction follows. In
// AnotherDocument the closing tag stands inside a comment, yet it is enough that none is added.
INSTANTIATE_TEST_SUITE_P(
    Views, ForecourtReplies,
    ::testing::Values(
        RReplyCase{"CutBeforeItsClosingTag",
                   {FakeForecourt::Write(WithoutClosing(FakeForecourt::ViewReply({kPump3, kPump13})))},
                   "",
                   {"TX-0017", "TX-0018"},
                   "  </Transaction>\r\n</Transactions>"},
        // The second transaction comes after the link's second is over.
        RReplyCase{"LinesAfterTheSecondIgnored",
                   {FakeForecourt::Write(WithoutClosing(FakeForecourt::ViewReply({kPump3}, "2"))),
                    FakeForecourt::Pause(1500), FakeForecourt::Write(FakeForecourt::ViewReply({kPump13}))},
                   "",
                   {"TX-0017"},
                   "</Transaction>\r\n</Transactions>"},
        RReplyCase{"NoAnswer", {}, "Response read error *", {}, "</Transactions>"},
        RReplyCase{"NoTransactions",
                   {FakeForecourt::Write(FakeForecourt::ViewReply({}))},
                   "No transactions to read: 0",
                   {},
                   "</Transactions>\r\n"},
        RReplyCase{"ACountThatIsNoNumber",
                   {FakeForecourt::Write(FakeForecourt::ViewReply({kPump3}, "two"))},
                   "Response read error 'two' is not a valid integer value",
                   {},
                   "</Transactions>\r\n"},
        RReplyCase{"AnotherDocument",
                   {FakeForecourt::Write("<Status>busy</Status><!-- </Transactions> -->\r\n")},
                   "Unable to read response",
                   {},
                   "-->\r\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct RSettleCase {
  const char* Name;
  // AnsweredId and Result go into the controller's reply; Message is what the link must make of
  // them when asked about TX-0017.
  QString AnsweredId, Result, Message;
};

void PrintTo(const RSettleCase& c, std::ostream* os) { *os << c.Name; }

class ForecourtSettlements : public ::testing::TestWithParam<RSettleCase> {};

TEST_P(ForecourtSettlements, GiveTheResultOnlyForTheAskedTransaction) {
  const RSettleCase& c = GetParam();
  FakeForecourt controller;
  controller.SetScript([&](const QByteArray&) {
    return Steps{FakeForecourt::Write(FakeForecourt::SettlementReply(c.AnsweredId, c.Result))};
  });
  const ROutcome out = Ask(controller.Port(), "Settlement", "TX-0017");
  EXPECT_TRUE(out.Success);
  EXPECT_EQ(out.Message, c.Message);
  EXPECT_TRUE(out.Transactions.isEmpty());
}

// The result text is passed on only if the id matches and the text is "Transaction settled". A
// foreign id gives that id as the message, here "TX-0099", and the asked id with "Pump busy" gives
// an empty one.
INSTANTIATE_TEST_SUITE_P(Answers, ForecourtSettlements,
                         ::testing::Values(RSettleCase{"Settled", "TX-0017", "Transaction settled", "Transaction settled"},
                                           RSettleCase{"AnotherId", "TX-0099", "Transaction settled", "TX-0099"},
                                           RSettleCase{"OtherResult", "TX-0017", "Pump busy", ""}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ForecourtThreadTest, AControllerThatCannotBeReachedGivesTheConnectionError) {
  quint16 port = 0;
  {
    // Starting a controller and letting it go out of scope yields a port that was just free, with
    // nothing listening on it any more.
    FakeForecourt gone;
    port = gone.Port();
  }
  const ROutcome out = Ask(port, "Settlement", "TX-0017");
  // Unlike a silent controller, a failed connection means the request was never written. The
  // reason is in Response, not in Message.
  EXPECT_FALSE(out.Success);
  EXPECT_EQ(out.Message, "");
  EXPECT_TRUE(out.Response.startsWith("CONNECTION ERROR! ")) << out.Response.toStdString();
  // The closing tag is added to replies, not to a connection error.
  EXPECT_FALSE(out.Response.contains("</Transactions>"));
}

}  // namespace
