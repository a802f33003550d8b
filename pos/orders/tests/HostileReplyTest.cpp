// Readers of outside replies against hostile ones: a reply nested 100,000 levels deep, one of a million
// sibling elements or values, and one of 50 MB. Each is refused with the reader's clear error, quickly and
// within 50 MB of memory (a child process under a memory limit), and the program goes on reading good
// replies.
#include <QtCore/QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>

#include "platform/BoundedRead.h"
#include "pos/orders/ForecourtThread.h"
#include "pos/orders/OnlineOrderReply.h"
#include "pos/orders/OnlineOrderToTill.h"
#include "pos/orders/Q2BU.h"
#include "pos/tender/OnlinePaymentThread.h"
#include "testsupport/ChildRun.h"
#include "testsupport/FakeForecourt.h"

namespace {

constexpr qint64 kMemoryLimit = 50 * 1024 * 1024;

struct RBombs {
  QString Deep, Wide, Huge;
  // The same as bytes, for readers that take a reply as it came off the wire.
  QByteArray DeepBytes = Deep.toUtf8(), WideBytes = Wide.toUtf8(), HugeBytes = Huge.toUtf8();
};

QString Repeat(const char* text, int times) { return QString::fromLatin1(text).repeated(times); }

const RBombs& XmlBombs() {
  static const RBombs bombs{Repeat("<a>", 100000) + Repeat("</a>", 100000),
                            "<r>" + Repeat("<a/>", 1000000) + "</r>",
                            "<r>" + QString(50 * 1024 * 1024, QLatin1Char('x')) + "</r>"};
  return bombs;
}

const RBombs& JsonBombs() {
  static const RBombs bombs{Repeat("[", 100000) + Repeat("]", 100000), "[" + Repeat("0,", 1000000) + "0]",
                            "[\"" + QString(50 * 1024 * 1024, QLatin1Char('x')) + "\"]"};
  return bombs;
}

// One reader of outside input: what it makes of a reply, as the error it answers with ("" when it read the
// reply); the text that error must hold; a good reply it reads.
struct RReader {
  const char* Name;
  bool Xml;
  std::function<QString(const QString&, const QByteArray&)> Read;
  QString Refusal;  // held by its error for every bomb; empty: the reader's own reasons are checked
  QString Good;
};

QString OrderReplyError(const std::function<void()>& read) {
  try {
    read();
    return {};
  } catch (const onlineorders::EOrderReply& e) {
    return e.Message();
  }
}

const char* const kGoodMarketplaceList =
    "<orders><total_records>1</total_records><order><order_id>7</order_id><order_status>1</order_status></order>"
    "</orders>";
const char* const kGoodOrderList = R"({"total_orders":1,"orders":[{"order_id":"7","items":[]}]})";

std::vector<RReader> Readers() {
  return {
      {"online orders, marketplace XML", true,
       [](const QString& reply, const QByteArray&) {
         return OrderReplyError([&] {
           onlineorders::RDetailBoxes boxes;
           onlineorders::XmlOrderDetails(reply, "7", boxes);
         });
       },
       "The reply is no XML order list", kGoodMarketplaceList},
      {"online orders, order-service JSON", false,
       [](const QString& reply, const QByteArray&) { return OrderReplyError([&] { onlineorders::ReadJsonOrderList(reply); }); },
       "The reply is no JSON order list", kGoodOrderList},
      {"order to the till, marketplace XML", true,
       [](const QString& reply, const QByteArray&) { return tillorder::ExtractOrderProducts(reply, "7", "caselot").StatusLines.join("|"); },
       "Unable to read order response", kGoodMarketplaceList},
      {"order to the till, order-service JSON", false,
       [](const QString& reply, const QByteArray&) {
         return tillorder::ExtractOrderProducts(reply, "7", "onlineorder").StatusLines.join("|");
       },
       "Unable to read order response", kGoodOrderList},
      {"forecourt controller", true,
       [](const QString& reply, const QByteArray&) {
         T_Forecourt_Interface worker("127.0.0.1", 1, T_Forecourt_Interface::kView, QString());
         worker.Parse(reply);
         return worker.gMessage.startsWith("Response read error") ? worker.gMessage : QString();
       },
       "Response read error",
       "<Transactions><NumberOfTransactions>1</NumberOfTransactions><Transaction><Number>1</Number>"
       "</Transaction></Transactions>"},
      {"room-charge folios", true,
       [](const QString&, const QByteArray& bytes) {
         QList<q2b::RFolio> folios;
         return q2b::ReadRooms(bytes, folios) == q2b::RoomsRead::Unreadable ? QStringLiteral("unreadable")
                                                                                       : QString();
       },
       "unreadable", "<ActiveQuoteLinesReturn><Quotelines/></ActiveQuoteLinesReturn>"},
      {"online payment", false,
       [](const QString& reply, const QByteArray&) {
         onlinepay::RPaymentReply out;
         QString error;
         return onlinepay::ReadPaymentReplyStatus(reply, out, error) ? QString() : error;
       },
       "not a JSON object", R"({"status":"success","description":"ok"})"},
  };
}

TEST(HostileReplyTest, EachReaderRefusesBombsQuicklyWithinItsMemoryAndReadsGoodRepliesAfter) {
  for (const RReader& reader : Readers()) {
    SCOPED_TRACE(reader.Name);
    const RBombs& bombs = reader.Xml ? XmlBombs() : JsonBombs();
    const std::tuple<const char*, const QString*, const QByteArray*> cases[] = {
        {"nested 100,000 deep", &bombs.Deep, &bombs.DeepBytes},
        {"a million siblings", &bombs.Wide, &bombs.WideBytes},
        {"50 MB", &bombs.Huge, &bombs.HugeBytes}};
    for (const auto& [bomb, text, bytes] : cases) {
      SCOPED_TRACE(bomb);
      // The bombs are made before the child starts: what the child adds is the reader's own.
      const testsupport::RLimitedChildRun run = testsupport::RunInChildUnderMemoryLimit(kMemoryLimit, [&](QByteArray& out) {
        out = reader.Read(*text, *bytes).toUtf8();
        return 0;
      });
      ASSERT_EQ(run.ExitCode, 0) << "the reader did not come back";
      const QString error = QString::fromUtf8(run.Output);
      EXPECT_TRUE(error.contains(reader.Refusal)) << error.toStdString();
      EXPECT_LT(run.GrowthKb, kMemoryLimit / 1024);
      EXPECT_LT(run.Ms, 1000);
    }
    // The program goes on: a good reply still reads.
    EXPECT_EQ(reader.Read(reader.Good, reader.Good.toUtf8()), QString());
  }
}

// The shared readers give the limit a reply passed; nesting up to the limit is read.
TEST(HostileReplyTest, TheLimitsNameWhatWasPassedAndKeepWhatIsWithinThem) {
  struct RCase {
    const char* name;
    QString text;
    bool xml;
    QString error;  // "" for a text within the limits
  };
  const RCase cases[] = {
      {"XML 64 deep", Repeat("<a>", 64) + Repeat("</a>", 64), true, ""},
      {"XML 65 deep", Repeat("<a>", 65) + Repeat("</a>", 65), true, "the reply nests deeper than 64 levels"},
      {"XML 100,001 elements", "<r>" + Repeat("<a/>", 100000) + "</r>", true, "the reply holds more than 100000 elements"},
      {"XML not well-formed", "<r><a></r>", true, "Opening and ending tag mismatch"},
      {"JSON 64 deep", Repeat("[", 64) + Repeat("]", 64), false, ""},
      {"JSON 65 deep", Repeat("[", 65) + Repeat("]", 65), false, "the reply nests deeper than 64 levels"},
      {"JSON brackets inside a string", "[\"" + Repeat("[", 100) + "\"]", false, ""},
      {"JSON 100,001 values", "[" + Repeat("0,", 100000) + "0]", false, "the reply holds more than 100000 values"},
      {"JSON over 16 MB", "[\"" + QString(16 * 1024 * 1024, QLatin1Char('x')) + "\"]", false,
       "the reply is larger than 16 MB"},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    if (c.xml) {
      try {
        platform::ReadXmlTree(c.text);
      } catch (const platform::Exception& e) {
        error = e.Message();
      }
    } else {
      platform::ReadJson(c.text, &error);
    }
    if (c.error.isEmpty()) EXPECT_EQ(error, QString());
    else EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
  }
  // An element's text gathers what it holds, in document order.
  const platform::XmlElement e = platform::ReadXmlTree(QStringLiteral("<a>1<b>2<c>3</c></b>4</a>"));
  EXPECT_EQ(e.Text, "14");
  EXPECT_EQ(e.AllText(), "1423");
}

// The controller sends 50 MB within its second: the link stops reading at its limit and says so.
TEST(HostileReplyTest, AForecourtReplyOf50MbIsNotRead) {
  testsupport::FakeForecourt controller;
  const QByteArray huge = "<Transactions>" + QByteArray(50 * 1024 * 1024, 'x') + "</Transactions>\r\n";
  controller.SetScript([&](const QByteArray&) {
    return std::vector<testsupport::FakeForecourt::Step>{testsupport::FakeForecourt::Write(huge),
                                                         testsupport::FakeForecourt::Close()};
  });
  const testsupport::RLimitedChildRun run = testsupport::RunInChildUnderMemoryLimit(kMemoryLimit + 16 * 1024 * 1024, [&](QByteArray& out) {
    T_Forecourt_Interface worker("127.0.0.1", controller.Port(), T_Forecourt_Interface::kView, QString());
    worker.start();
    worker.wait();
    out = worker.gMessage.toUtf8();
    return worker.gTransactions.isEmpty() ? 0 : 1;
  });
  ASSERT_EQ(run.ExitCode, 0);
  EXPECT_EQ(QString::fromUtf8(run.Output), "Response read error the reply is larger than 4 MB");
  EXPECT_LT(run.GrowthKb, kMemoryLimit / 1024);
  EXPECT_LT(run.Ms, 1000);
}

}  // namespace
