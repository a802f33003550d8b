// The online-order link against an HTTPS service on loopback: the bodies and header lines as they arrive,
// the order list's framing, the kinds that send nothing, and the failures it reports.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <gtest/gtest.h>

#include "pos/orders/CaselotU.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/FakeZraService.h"
#include "testsupport/TestEnv.h"

using testsupport::FakeZraService;

namespace {

// Both kinds of request share the configured base: online orders go to kBase + "/GetOnlineOrder",
// marketplace calls to paths under kSeller.
constexpr const char* kBase = "/quelto/rest/VoskAPI";
constexpr const char* kSeller = "/quelto/rest/VoskAPI/ws/rest/v1/mscanner/seller";

struct ROutcome {
  QString Message, Response, OrderNo;
};

// Gives each test its own HTTPS service on a free port and a settings file that points at it. A
// test sets the reply for a path, sends one request through Run and then looks at what the service
// received.
class CaselotLinkTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    Service = std::make_unique<FakeZraService>(&Certificates);
    PointAt(QStringLiteral("https://localhost:%1").arg(Service->Port()) + kBase);
  }
  // Writes the whole settings file anew. Tests call it midway and count on the next request
  // reading the new address.
  void PointAt(const QString& url) {
    Home.WriteFile("files/settings.ini", "[Caselot]\nURL=" + url + "\nUser=market-user\nPassword=" + kPassword +
                                             "\ncafile=" + Certificates.CaFile() + "\n");
  }
  // One request, waited for as the UI thread's completion handler sees it.
  ROutcome Run(const QString& type, const QString& request, const QString& first = {}, const QString& second = {},
               const TProductArray& products = {}, const TOrderUpdate& update = {}) {
    ROutcome out;
    bool done = false;
    // The QPointer turns null when the thread object is deleted, so the loop below waits for the
    // handler and for the freeing. It turns the event loop itself, as both need it, and gives up
    // after 30 seconds so that a hang ends as a failed check.
    QPointer<TCaselot_Thread> thread =
        TCaselot_Thread::Start(type, Auth, update, request, first, second, products, [&](TCaselot_Thread& t) {
          // Copied out inside the handler, because the thread object is gone when Run returns.
          out = {t.GetMessage(), t.GetResponse(), t.GetUpdateOrderNo()};
          done = true;
        });
    QElapsedTimer clock;
    clock.start();
    while ((!done || thread) && clock.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(done);
    EXPECT_TRUE(thread.isNull()) << "the thread frees itself after its handler";
    return out;
  }
  FakeZraService::Request Only() {
    const QList<FakeZraService::Request> requests = Service->Requests();
    EXPECT_EQ(requests.size(), 1);
    // value(0) gives a default request when the list is empty, so the test fails on its checks and
    // does not crash. ASSERT_EQ cannot be used in a function that returns a value.
    return requests.value(0);
  }
  static constexpr const char* kPassword = "6f1c2d3e-4a5b-6c7d-8e9f-0a1b2c3d4e5f";
  testsupport::TestCertificates Certificates;
  std::unique_ptr<FakeZraService> Service;
  // Key first, then user: the tests expect the first in "token" and X-AUTH-KEY, the second in
  // "user" and X-AUTH-USER, so a swap would show.
  RCaselotAuth Auth{"key-K1", "user-U1"};
};

TEST_F(CaselotLinkTest, TheOrderRequestGoesOutByteForByteWithoutTheMarketplaceHeaders) {
  Service->SetReply(QString(kBase) + "/GetOnlineOrder", {200, R"({"orders":[]})"});
  const ROutcome out = Run("onlineorder", "Get_Orders", "ON-0042");
  EXPECT_EQ(out.Message, "");
  EXPECT_EQ(out.Response, R"({"orders":[]})");
  const FakeZraService::Request r = Only();
  EXPECT_EQ(r.Method, "POST");
  // Compared as one text, so the order of the keys, the empty members and the missing blanks all
  // count. The first value lands in param1, and the date range is a fixed text that does not
  // depend on the day of the run.
  EXPECT_EQ(r.Body.toStdString(), std::string(R"({"request":"onlineorder","date":{"start":"01082019","end":"22082019"},)"
                               R"("detail":[{"param1":"ON-0042"}],"version":"1.0","auth":{"provider":"",)"
                               R"("user":"user-U1","password":"","token":"key-K1","sessionvalue":"","key":""}})"));
  EXPECT_EQ(r.Header("Content-Type"), "application/json");
  // Searched in the raw head, so the lines would be found however they are spaced.
  EXPECT_FALSE(r.Head.contains("X-AUTH")) << r.Head.toStdString();
  EXPECT_EQ(r.Header("Authorization"), "") << "the order service takes no Basic authentication";
}

// Only the outer pair of brackets goes, one blank for each, so the 33 characters of the first case
// stay 33. A reply without brackets and an empty one pass unchanged.
TEST_F(CaselotLinkTest, AnOrderListFramedAsAnArrayLosesItsBracketsToBlanks) {
  struct Case {
    QByteArray reply;
    QString kept;
  };
  const Case cases[] = {
      {R"([{"orderNo":"7"},{"orderNo":"8"}])", R"( {"orderNo":"7"},{"orderNo":"8"} )"},
      {R"({"orderNo":"7"})", R"({"orderNo":"7"})"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.toStdString());
    Service->SetReply(QString(kBase) + "/GetOnlineOrder", {200, c.reply});
    const ROutcome out = Run("onlineorder", "Get_Orders", "1");
    EXPECT_EQ(out.Message, "");
    EXPECT_EQ(out.Response, c.kept);
  }
  // The marketplace's own order list is kept as it came.
  Service->SetReply(QString(kSeller) + "/orders?afterId=9", {200, "[x]"});
  EXPECT_EQ(Run("caselot", "Get_Orders", "9").Response, "[x]");
}

// With no products the two texts make the single entry; with products there is one entry for each,
// in order. The values include <, & and a negative stock to show that markup characters are
// escaped and the sign is kept.
TEST_F(CaselotLinkTest, ProductListsHoldOneEntryOfTheTwoTextsOrOneEntryPerProduct) {
  RProductRecord a, b;
  a.SKU = "SKU-1";
  a.Price = "12.50";
  a.QTY = "3";
  a.Status = "1";
  b.SKU = "A<B&C";
  b.Price = "0.99";
  b.QTY = "-2";
  b.Status = "0";
  const QByteArray head = R"(<?xml version="1.0" encoding="UTF-8"?>)";
  struct Case {
    const char* request;
    const char* path;
    TProductArray products;
    QByteArray body;
  };
  const Case cases[] = {
      {"Update_Product_Price", "/product/price", {},
       head + "<productPrice><productPriceDetails><productSKU>ONE</productSKU><basePrice>5 &amp; 6</basePrice>"
              "</productPriceDetails></productPrice>"},
      {"Update_Product_Price", "/product/price", {a, b},
       head + "<productPrice><productPriceDetails><productSKU>SKU-1</productSKU><basePrice>12.50</basePrice>"
              "</productPriceDetails><productPriceDetails><productSKU>A&lt;B&amp;C</productSKU>"
              "<basePrice>0.99</basePrice></productPriceDetails></productPrice>"},
      {"Update_Product_Stock", "/product/stock", {a, b},
       head + "<productStock><productStockDetails><productSKU>SKU-1</productSKU><stock>3</stock>"
              "</productStockDetails><productStockDetails><productSKU>A&lt;B&amp;C</productSKU><stock>-2</stock>"
              "</productStockDetails></productStock>"},
      {"Update_Product_Variantstatus", "/product/variantstatus", {b},
       head + "<productVariantStatus><productVariantStatusDetails><productSKU>A&lt;B&amp;C</productSKU>"
              "<status>0</status></productVariantStatusDetails></productVariantStatus>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request + std::to_string(c.products.size()));
    const QString path = QString(kSeller) + c.path;
    Service->SetReply(path, {200, "<ok/>"});
    // The service keeps the requests of the earlier cases, so each case counts from here.
    const qsizetype before = Service->Requests().size();
    // The same two texts go along in each case, so the bodies with products also prove that "ONE"
    // and "5 & 6" are then left out.
    const ROutcome out = Run("caselot", c.request, "ONE", "5 & 6", c.products);
    EXPECT_EQ(out.Message, "");
    EXPECT_EQ(out.Response, "<ok/>");
    const QList<FakeZraService::Request> requests = Service->Requests();
    // Stops the test here if nothing arrived, since last() must not be called on an empty list.
    ASSERT_EQ(requests.size(), before + 1);
    const FakeZraService::Request& r = requests.last();
    EXPECT_EQ(r.Method, "POST");
    EXPECT_EQ(r.Path(), path);
    EXPECT_EQ(r.Header("Content-Type"), "application/xml");
    EXPECT_EQ(r.Body.toStdString(), c.body.toStdString());
  }
}

TEST_F(CaselotLinkTest, TheMarketplaceGetsItsTwoHeaderLinesAsWrittenAndBasicAuthentication) {
  Service->SetReply(QString(kSeller) + "/product/stock", {200, "ok"});
  RProductRecord p;
  p.SKU = "S";
  p.QTY = "1";
  Run("caselot", "Update_Product_Stock", {}, {}, {p});
  const FakeZraService::Request r = Only();
  // The blank before the colon is part of what is expected, so the line is looked for in the raw
  // head with its line ends.
  EXPECT_TRUE(r.Head.contains("\r\nX-AUTH-USER : user-U1\r\n")) << r.Head.toStdString();
  EXPECT_TRUE(r.Head.contains("\r\nX-AUTH-KEY : key-K1\r\n")) << r.Head.toStdString();
  // The name and password come from the settings file, apart from the user and key in Auth that
  // fill the two header lines.
  EXPECT_EQ(r.Header("Authorization"), "Basic " + QByteArray("market-user:" + QByteArray(kPassword)).toBase64());
}

TEST_F(CaselotLinkTest, OrderUpdatesAndDatesGoToTheirAddressesWithTheValuesEncoded) {
  // In the order date, delivery, payment, status, as the body below shows.
  TOrderUpdate update{"2026-12-28", "2", "5", "6"};
  // "A/1 ?" becomes A%2F1%20%3F. Left as it is, the slash would split the path and the question
  // mark would start a query.
  Service->SetReply(QString(kSeller) + "/orders/A%2F1%20%3F", {200, "<updated/>"});
  // "Cancelled" appears nowhere in the expected body: the status sent is the "6" of the update
  // record.
  const ROutcome out = Run("caselot", "Update_Order", "A/1 ?", "Cancelled", {}, update);
  EXPECT_EQ(out.Message, "");
  EXPECT_EQ(out.Response, "<updated/>");
  // The order number comes back as it was given, not in its encoded form.
  EXPECT_EQ(out.OrderNo, "A/1 ?");
  FakeZraService::Request r = Only();
  EXPECT_EQ(r.Method, "PUT");
  EXPECT_EQ(r.Body.toStdString(), std::string(R"(<?xml version="1.0" encoding="UTF-8"?><orderData>)"
                               "<order_delivery_date>2026-12-28</order_delivery_date>"
                               "<order_delivery_method>2</order_delivery_method>"
                               "<order_payment_method>5</order_payment_method>"
                               "<order_status>6</order_status></orderData>"));
  EXPECT_TRUE(r.Head.contains("X-AUTH-USER : user-U1"));

  // The & and = are encoded as %26 and %3D, so "&x=1" stays part of the date value and does not
  // become a second parameter.
  Service->SetReply(QString(kSeller) + "/orders?placedAfter=2026-12-01%2010%3A00%26x%3D1", {200, "<orders/>"});
  EXPECT_EQ(Run("caselot", "Get_Orders_bydate", "2026-12-01 10:00&x=1").Response, "<orders/>");
  EXPECT_EQ(Service->Requests().last().Method, "GET");
  EXPECT_EQ(Service->Requests().last().Body, "");
}

// The kinds are matched by exact case, so "get_orders" is as unknown as "Unknown". The handler
// still runs for them, which Run checks.
TEST_F(CaselotLinkTest, KindsThatDoNotApplyToTheTypeSendNothingAndReportNothing) {
  RProductRecord p;
  p.SKU = "S";
  for (const char* kind : {"Update_Order", "Update_Product_Stock", "Update_Product_Price", "Get_Orders_bydate",
                           "get_orders", "Unknown"}) {
    SCOPED_TRACE(kind);
    const ROutcome out = Run("onlineorder", kind, "FIRST", "second", {p});
    EXPECT_EQ(out.Message, "");
    EXPECT_EQ(out.Response, "");
    EXPECT_EQ(out.OrderNo, "FIRST") << "the first value, whatever the kind";
  }
  // Checked once after the loop, so it covers all six kinds.
  EXPECT_TRUE(Service->Requests().isEmpty());
}

TEST_F(CaselotLinkTest, FailuresGiveServerErrorWithTheReasonAndNoReply) {
  // Refused: nothing listens on the port any more.
  const quint16 port = Service->Port();
  Service.reset();
  PointAt(QStringLiteral("https://localhost:%1").arg(port) + kBase);
  ROutcome out = Run("onlineorder", "Get_Orders", "1");
  EXPECT_TRUE(out.Message.startsWith("Server Error: ")) << out.Message.toStdString();
  EXPECT_GT(out.Message.size(), QString("Server Error: ").size()) << "the reason follows";
  EXPECT_EQ(out.Response, "");

  // An error status of the service.
  Service = std::make_unique<FakeZraService>(&Certificates);
  PointAt(QStringLiteral("https://localhost:%1").arg(Service->Port()) + kBase);
  Service->SetReply(QString(kSeller) + "/product/price", {500, "boom"});
  RProductRecord p;
  p.SKU = "S";
  out = Run("caselot", "Update_Product_Price", {}, {}, {p});
  // The text is exact: the status number is reported, while the body "boom" appears in neither the
  // message nor the response.
  EXPECT_EQ(out.Message, "Server Error: HTTP 500");
  EXPECT_EQ(out.Response, "");

  // A certificate no authority of ours signed.
  Home.WriteFile("files/settings.ini", QStringLiteral("[Caselot]\nURL=https://localhost:%1%2\n").arg(Service->Port()).arg(kBase));
  // The settings just written have no cafile line, so the test certificate's issuer is unknown and
  // the connection fails, though the service is running.
  out = Run("caselot", "Update_Product_Price", {}, {}, {p});
  EXPECT_TRUE(out.Message.startsWith("Server Error: ")) << out.Message.toStdString();
  EXPECT_EQ(out.Response, "");
}

// The key and the password go only to an https address or to this machine's loopback.
TEST_F(CaselotLinkTest, ANonHttpsAddressGetsNoSecret) {
  // Made without certificates, so it speaks plain http, next to the HTTPS service from SetUp.
  FakeZraService plain;
  const struct {
    const char* name;
    QString url;
    bool sent;
  } cases[] = {
      {"plain http to another host", "http://market.example.test/api", false},
      {"another scheme", "ftp://market.example.test/api", false},
      {"plain http on loopback", QStringLiteral("http://127.0.0.1:%1").arg(plain.Port()) + kBase, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PointAt(c.url);
    const qsizetype before = plain.Requests().size();
    const ROutcome out = Run("caselot", "Get_Orders", "9");
    // For the loopback case only the refusal text is ruled out. No reply was set for its path, so
    // nothing is said about other messages.
    EXPECT_EQ(out.Message.contains("must be an https address"), !c.sent) << out.Message.toStdString();
    // Shows that the loopback request really arrived, and that the refused addresses did not lead
    // to a request here.
    EXPECT_EQ(plain.Requests().size() > before, c.sent);
  }
  EXPECT_TRUE(Service->Requests().isEmpty());
}

}  // namespace
