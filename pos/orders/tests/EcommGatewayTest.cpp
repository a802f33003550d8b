// The e-commerce gateway worker against a gateway and a shop on loopback over HTTPS with the test
// certificate authority: every action's document as it goes on the wire, the answers and failures that
// give an empty reply, the local gateway on 127.0.0.1:9001, the link-products error log, and the direct
// shop call with its status handling.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QtCore/QTimer>

#include "platform/Clock.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/orders/EcommIntegrationAPI.h"
#include "testsupport/FakeHttpPeer.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/TestEnv.h"

using testsupport::FakeHttpPeer;

namespace {

// The same constant goes into the settings file and into the expected auth member, so a match
// proves that the worker sent the configured token.
const QString kToken = QStringLiteral("0A1B2C3D4E5F60718293A4B5C6D7E8F90A1B2C3D4E5F60718293A4B5C6D7E8F9ABCD");
// It ends in a slash because the tests append the bare action path to it.
const QString kBase = QStringLiteral("/quelto/rest/EcommAPI/");

// The member is written out as text because QJsonObject would sort its keys, while the bodies are
// compared character by character. The ids are those the calls pass, 12 and -1 twice, and they
// travel as strings. The warehouse sync id belongs to the delete, create-or-update and image
// upload documents; elsewhere the member is absent rather than empty.
QString Auth(bool withSync) {
  return QStringLiteral("\"auth\":{\"provider\":\"12\",\"userId\":\"-1\",\"warehouseId\":\"-1\",") +
         (withSync ? QStringLiteral("\"warehouseSyncId\":\"WH-77\",") : QString()) + "\"token\":\"" + kToken + "\"}";
}

// Runs a TLS gateway on loopback and points the program's settings at it. A test builds its worker
// after the settings it needs are on disk, and judges the outcome both by the returned text and by
// the calls the gateway recorded.
class EcommGatewayTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    // The gateway has to exist before the settings are written, since UseCa reads the port from
    // it.
    Gateway = std::make_unique<FakeHttpPeer>(&Certificates);
    UseCa(Certificates.CaFile());
  }
  void UseCa(const QString& caFile) {
    Home.WriteFile("files/settings.ini", QStringLiteral("[Ecomm]\nhost=localhost:%1/\ntoken=%2\ncafile=%3\n")
                                             .arg(Gateway->Port())
                                             .arg(kToken, caFile));
  }
  // Every path of the gateway answers with the action it was sent.
  void AnswerEveryPath(FakeHttpPeer& peer, int status = 200) {
    // The handler echoes the request member it received, so the reply itself shows which action
    // arrived. It captures the status by value because it runs after this function has returned. A
    // test that wants another answer on one of these paths must set it after this call.
    for (const char* path : {"SetEcommProductQty", "SetEcommProductPriceV2", "SetEcommProductPrice",
                             "GetEcommVoskProductVar", "DeleteProduct", "GetCreateUpdateProduct", "UploadImage",
                             "GetEcommVoskProduct", "GetEcommProduct", "GetLinkProducts", "GetEcommProducts"})
      peer.SetHandler(kBase + path, [status](const FakeHttpPeer::Call& call) {
        return FakeHttpPeer::Reply{status, "{\"status\":\"OK\",\"was\":\"" +
                                               call.Json.value("request").toString().toUtf8() + "\"}"};
      });
  }
  // Declared before the gateway, which is constructed with its address, so that members destroyed
  // in reverse order take the gateway down first.
  testsupport::TestCertificates Certificates;
  std::unique_ptr<FakeHttpPeer> Gateway;
};

// One action of the worker and what it must put on the wire. The name is also the request value
// the gateway echoes, so it serves as trace label and as part of the expected reply.
struct RActionCase {
  const char* name;
  // A std::function lets lambdas that capture the sync id stand in one table with those that
  // capture nothing.
  std::function<QString(TEcommAPI_Worker&)> call;
  const char* path;
  QString body;
};

TEST_F(EcommGatewayTest, EachActionPostsItsDocumentWithMembersInOrder) {
  AnswerEveryPath(*Gateway);
  const QString sync = QStringLiteral("WH-77");
  // The bodies pin details a parsed comparison would miss: member order, a quote sent as \" and a
  // slash as \/. Image data keeps its percent escapes as passed. Delete takes the same arguments
  // as create-or-update but sends neither the variation nor the address, and the empty last
  // argument of the v2 price call has no member in its document.
  const RActionCase cases[] = {
      {"bulkqtyupdate", [](TEcommAPI_Worker& w) { return w.API_SetQtyBatchUpate(12, -1, -1, "[{\"sku\":\"A1\",\"qty\":3}]"); },
       "SetEcommProductQty",
       "{\"request\":\"bulkqtyupdate\",\"update\":[{\"sku\":\"A1\",\"qty\":3}],\"product\":\"woocommerce\",\"sku\":\"\","
       "\"qty\":\"\"," + Auth(false) + "}"},
      {"setproductqty", [](TEcommAPI_Worker& w) { return w.API_SetProductQty(12, -1, -1, "SKU\"1/2", "4.5"); },
       "SetEcommProductQty",
       "{\"request\":\"setproductqty\",\"product\":\"woocommerce\",\"sku\":\"SKU\\\"1\\/2\",\"qty\":\"4.5\"," +
           Auth(false) + "}"},
      {"setproductprice_v2", [](TEcommAPI_Worker& w) { return w.API_SetProductPrice_v2(12, -1, -1, "A1", "sale", ""); },
       "SetEcommProductPriceV2",
       "{\"request\":\"setproductprice_v2\",\"type\":\"sale\",\"product\":\"woocommerce\",\"sku\":\"A1\"," +
           Auth(false) + "}"},
      {"setproductprice", [](TEcommAPI_Worker& w) { return w.API_SetProductPrice(12, -1, -1, "A1", "19.99"); },
       "SetEcommProductPrice",
       "{\"request\":\"setproductprice\",\"product\":\"woocommerce\",\"sku\":\"A1\",\"regular_price\":\"19.99\"," +
           Auth(false) + "}"},
      {"getvarproductvosk", [](TEcommAPI_Worker& w) { return w.API_GetVoskVariableProducts(12, -1, -1, "A1"); },
       "GetEcommVoskProductVar",
       "{\"request\":\"getvarproductvosk\",\"product\":\"woocommerce\",\"sku\":\"A1\"," + Auth(false) + "}"},
      {"deleteproduct", [sync](TEcommAPI_Worker& w) { return w.API_DeleteProduct(12, -1, -1, sync, "Ym9keQ==", "dmFy", "products/5"); },
       "DeleteProduct",
       "{\"request\":\"deleteproduct\",\"product\":\"woocommerce\",\"submit_body\":\"Ym9keQ==\"," + Auth(true) + "}"},
      {"createupdate",
       [sync](TEcommAPI_Worker& w) { return w.API_UpdateCreateProduct(12, -1, -1, sync, "Ym9keQ==", "dmFy", "products/5"); },
       "GetCreateUpdateProduct",
       "{\"request\":\"createupdate\",\"product\":\"woocommerce\",\"submit_body\":\"Ym9keQ==\",\"submit_variation\":"
       "\"dmFy\",\"submit_url\":\"products\\/5\"," + Auth(true) + "}"},
      {"uploadimage", [sync](TEcommAPI_Worker& w) { return w.API_UploadImage(12, -1, -1, sync, "aW1n%2B%3D", "shoe \"red\".png"); },
       "UploadImage",
       "{\"request\":\"uploadimage\",\"product\":\"voskstorage\",\"submit_image\":\"aW1n%2B%3D\",\"submit_name\":"
       "\"shoe \\\"red\\\".png\"," + Auth(true) + "}"},
      {"getproductvosk", [](TEcommAPI_Worker& w) { return w.API_GetVoskProduct(12, -1, -1, "A1"); }, "GetEcommVoskProduct",
       "{\"request\":\"getproductvosk\",\"product\":\"woocommerce\",\"sku\":\"A1\"," + Auth(false) + "}"},
      {"getproduct", [](TEcommAPI_Worker& w) { return w.API_GetProduct(12, -1, -1, "A1"); }, "GetEcommProduct",
       "{\"request\":\"getproduct\",\"product\":\"woocommerce\",\"sku\":\"A1\"," + Auth(false) + "}"},
      {"linkproducts", [](TEcommAPI_Worker& w) { return w.API_GetLinkProducts(12, -1, -1); }, "GetLinkProducts",
       "{\"request\":\"linkproducts\",\"product\":\"woocommerce\"," + Auth(false) + "}"},
      {"getproductlist", [](TEcommAPI_Worker& w) { return w.API_GetProductList(12, -1, -1); }, "GetEcommProducts",
       "{\"request\":\"getproductlist\",\"product\":\"woocommerce\"," + Auth(false) + "}"},
  };
  for (const RActionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The gateway's list of calls grows through the whole loop, so a case is measured by the
    // difference: exactly one request for one action.
    const qsizetype before = Gateway->Calls().size();
    TEcommAPI_Worker worker("", "", false);
    EXPECT_EQ(c.call(worker), QStringLiteral("{\"status\":\"OK\",\"was\":\"%1\"}").arg(c.name));
    // A copy of the list, which keeps the reference to its last element valid for the checks
    // below.
    const auto calls = Gateway->Calls();
    // This must be an ASSERT, because last() on an empty list is undefined.
    ASSERT_EQ(calls.size(), before + 1);
    const FakeHttpPeer::Call& call = calls.last();
    EXPECT_EQ(call.Method, "POST");
    EXPECT_EQ(call.Path, kBase + c.path);
    EXPECT_EQ(call.Headers.value("content-type"), "application/json");
    EXPECT_EQ(QString::fromUtf8(call.Body), c.body);
    QJsonParseError error;
    // Parsing as well guards against a mistake shared by the expected text and the sent text, such
    // as a missing escape that makes both invalid JSON.
    QJsonDocument::fromJson(call.Body, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  }
}

TEST_F(EcommGatewayTest, BatchUpdateTravelsAsJsonAndAnythingElseIsRefusedUnsent) {
  AnswerEveryPath(*Gateway);
  TEcommAPI_Worker worker("", "", false);
  // Blanks around the array are accepted.
  EXPECT_FALSE(worker.API_SetQtyBatchUpate(12, -1, -1, " [{\"sku\":\"A1\",\"qty\":3},{\"sku\":\"B2\",\"qty\":0}] ").isEmpty());
  ASSERT_EQ(Gateway->Calls().size(), 1);
  // The update has to arrive as a real array, not as a string holding JSON; the two entries and
  // their order must survive.
  const QJsonValue update = Gateway->Calls().first().Json.value("update");
  ASSERT_TRUE(update.isArray());
  EXPECT_EQ(update.toArray().size(), 2);
  EXPECT_EQ(update.toArray().at(1).toObject().value("sku").toString(), "B2");

  // Each of these would break the document or smuggle members of its own into it.
  for (const char* bad : {"", "[{\"sku\":\"A1\"", "1],\"token\":\"x\",\"y\":[2", "sku=A1", "{} {}"}) {
    // The texts cover nothing at all, a cut-off array, a text that is not JSON and two values in a
    // row. The third would become three well-formed members if it were merely wrapped in brackets:
    // [1],"token":"x","y":[2].
    SCOPED_TRACE(bad);
    EXPECT_EQ(worker.API_SetQtyBatchUpate(12, -1, -1, bad), QString());
  }
  // Still the one call from the accepted batch, so the refusals happened before anything was sent.
  EXPECT_EQ(Gateway->Calls().size(), 1);
}

TEST_F(EcommGatewayTest, FailuresGiveAnEmptyReply) {
  struct RCase {
    const char* name;
    FakeHttpPeer::Reply reply;
  };
  // An error status empties the reply even when its body is good JSON, so the caller cannot tell
  // these failures apart by the returned text. The fourth member of a reply, when true, drops the
  // connection instead of answering.
  const RCase cases[] = {
      {"not found", {404, "{\"status\":\"missing\"}"}},
      {"server error", {500, "{\"status\":\"ERROR\"}"}},
      {"unauthorised", {401, "denied"}},
      {"connection dropped", {200, "", 0, true}},
      // An answer of 100 MB is not read.
      {"an answer over its limit", {200, QByteArray(100 * 1024 * 1024, ' ')}},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    Gateway->SetReply(kBase + "GetEcommProduct", c.reply);
    TEcommAPI_Worker worker("", "", false);
    EXPECT_EQ(worker.API_GetProduct(12, -1, -1, "A1"), QString());
  }
  // Five cases and five calls: a failed request, the dropped connection included, is not sent a
  // second time.
  EXPECT_EQ(Gateway->Calls().size(), 5);
}

TEST_F(EcommGatewayTest, GatewayOfAnotherAuthorityOrWithoutHostIsNotTalkedTo) {
  AnswerEveryPath(*Gateway);
  // The settings now trust an authority that did not sign the gateway's certificate. The TLS
  // handshake therefore fails before a request can be written, which is why no call is recorded at
  // the end.
  testsupport::TestCertificates stranger;
  UseCa(stranger.CaFile());
  {
    TEcommAPI_Worker worker("", "", false);
    EXPECT_EQ(worker.API_GetProduct(12, -1, -1, "A1"), QString());
  }
  // A settings file with a token but no host: the worker has no address to call and must answer
  // empty rather than fall back to another gateway.
  Home.WriteFile("files/settings.ini", "[Ecomm]\ntoken=" + kToken + "\n");
  {
    TEcommAPI_Worker worker("", "", false);
    EXPECT_EQ(worker.API_GetProductList(12, -1, -1), QString());
  }
  EXPECT_TRUE(Gateway->Calls().isEmpty());
}

TEST_F(EcommGatewayTest, LocalGatewayIsReachedOverPlainHttpOnPort9001) {
  AnswerEveryPath(*Gateway);
  // The local port is fixed, so another process may hold it. The peer's constructor then throws,
  // and the test is skipped instead of reported as a failure. Passing no certificates makes this
  // peer speak plain HTTP.
  std::unique_ptr<FakeHttpPeer> local;
  try {
    local = std::make_unique<FakeHttpPeer>(nullptr, TEcommAPI_Worker::kLocalPort);
  } catch (const std::exception&) {
    GTEST_SKIP() << "port 9001 is taken on this machine";
  }
  AnswerEveryPath(*local);
  // The last constructor argument selects the local gateway. The settings still name the TLS one,
  // so the check that it received nothing shows that the flag wins over the configured host.
  TEcommAPI_Worker worker("", "", true);
  EXPECT_EQ(worker.GatewayUrl("GetEcommProducts"), "http://127.0.0.1:9001/quelto/rest/EcommAPI/GetEcommProducts");
  EXPECT_EQ(worker.API_GetProductList(12, -1, -1), "{\"status\":\"OK\",\"was\":\"getproductlist\"}");
  ASSERT_EQ(local->Calls().size(), 1);
  EXPECT_EQ(local->Calls().first().Path, kBase + "GetEcommProducts");
  // The local gateway gets the configured token in the same auth member.
  EXPECT_EQ(local->Calls().first().Json.value("auth").toObject().value("token").toString(), kToken);
  EXPECT_TRUE(Gateway->Calls().isEmpty());
}

TEST_F(EcommGatewayTest, FailedLinkProductsLeavesALogWithoutTheToken) {
  // The log's name carries provider and time to the second, so the clock is fixed: 5 March 2024,
  // 09:07:03, for provider 12 gives 12_05_03_2024_09_07_03.
  platform::Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
  Gateway->SetReply(kBase + "GetLinkProducts", {503, "busy"});
  QTemporaryDir logs;
  struct RCase {
    const char* name;
    QString folder;     // what the worker is given
    QString expected;  // where the log lands
  };
  const RCase cases[] = {
      {"its own folder", logs.path(), logs.path()},
      {"no folder: the program's temp folder", "", Home.Path("temp")},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    TEcommAPI_Worker worker(c.folder, "", false);
    EXPECT_EQ(worker.API_GetLinkProducts(12, -1, -1), QString());
    QFile log(c.expected + "/API_GetLinkProducts12_05_03_2024_09_07_03.csv");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // The log holds the address, the status and a blank line, ended with CR LF. The gateway's
    // answer, "busy", is not copied into it.
    EXPECT_EQ(text, QStringLiteral("https://localhost:%1/quelto/rest/EcommAPI/GetLinkProducts\r\nHTTP status 503\r\n\r\n")
                        .arg(Gateway->Port()));
    EXPECT_FALSE(text.contains(kToken));
  }
  // A call that succeeds, and a failing call of another action, leave no log.
  AnswerEveryPath(*Gateway);
  // Set after AnswerEveryPath, which would otherwise put a successful answer on this path.
  Gateway->SetHandler(kBase + "GetEcommProducts", [](const FakeHttpPeer::Call&) { return FakeHttpPeer::Reply{500, ""}; });
  // A fresh folder, so the logs of the cases above cannot disturb the check that it stays empty.
  QTemporaryDir quiet;
  TEcommAPI_Worker worker(quiet.path(), "", false);
  EXPECT_FALSE(worker.API_GetLinkProducts(12, -1, -1).isEmpty());
  EXPECT_EQ(worker.API_GetProductList(12, -1, -1), QString());
  EXPECT_TRUE(QDir(quiet.path()).entryList(QDir::Files).isEmpty());
  platform::Clock::Reset();
}

TEST_F(EcommGatewayTest, InventoryPictureUploadGoesOffTheScreensThreadToTheGateway) {
  // The third member of the reply holds it back for 400 ms, long enough for a blocked thread to
  // show.
  Gateway->SetHandler(kBase + "UploadImage", [](const FakeHttpPeer::Call&) {
    return FakeHttpPeer::Reply{200, R"({"status":"OK","response":"https://cdn.test/apple.png"})", 400};
  });
  int ticks = 0;
  QTimer painter;
  // This timer fires on the test's own thread, and so counts up only while that thread's event
  // loop runs. At 50 ms a tick the delay leaves room for about eight; asking for three tolerates a
  // slow machine.
  QObject::connect(&painter, &QTimer::timeout, [&ticks] { ++ticks; });
  painter.start(50);
  // User and warehouse ids are left unset here, yet the document must carry -1 for both, as the
  // expected auth member shows.
  REcommImageUpload upload;
  upload.ProviderID = 12;
  upload.WarehouseSyncID = "WH-77";
  upload.Picture = "aW1n%2B%3D";
  upload.FileName = "apple.png";
  // The inventory screen reaches the gateway through this hook; the test checks that it is set
  // before calling it, and builds no worker of its own.
  ASSERT_TRUE(TViewPForm::API_UploadImage);
  EXPECT_EQ(TViewPForm::API_UploadImage(upload), R"({"status":"OK","response":"https://cdn.test/apple.png"})");
  EXPECT_GE(ticks, 3);  // the screen's thread went on while the gateway took its time
  ASSERT_EQ(Gateway->Calls().size(), 1);
  EXPECT_EQ(QString::fromUtf8(Gateway->Calls().first().Body),
            "{\"request\":\"uploadimage\",\"product\":\"voskstorage\",\"submit_image\":\"aW1n%2B%3D\","
            "\"submit_name\":\"apple.png\"," + Auth(true) + "}");
}

// Adds a shop beside the gateway. The shop calls take address, key and secret from Tokens, which a
// test may change before calling.
class EcommShopTest : public EcommGatewayTest {
protected:
  void SetUp() override {
    EcommGatewayTest::SetUp();
    Shop = std::make_unique<FakeHttpPeer>(&Certificates);
    Tokens.AccessURL = Shop->BaseUrl();
    Tokens.Key = "ck_live_123";
    // The colon is deliberate test data: Basic authentication splits at the first colon, so a
    // secret may contain one while a key may not.
    Tokens.Secret = "cs_secret:456";
  }
  std::unique_ptr<FakeHttpPeer> Shop;
  REcommTokens Tokens;
};

TEST_F(EcommShopTest, DirectCallHandsBackTheBodyAndTheStatus) {
  struct RCase {
    const char* name;
    FakeHttpPeer::Reply reply;
    QString result, message;
  };
  // Status 200 leaves the message empty. Another status is reported as its number, even the
  // successful 201, and the body is still handed back. Without an answer the result is empty and
  // the message is a fixed text.
  const RCase cases[] = {
      {"updated", {200, "{\"id\":55}"}, "{\"id\":55}", ""},
      {"created elsewhere", {201, "{\"id\":56}"}, "{\"id\":56}", "201"},
      {"refused with a body", {400, "{\"code\":\"woocommerce_rest_invalid\"}"}, "{\"code\":\"woocommerce_rest_invalid\"}", "400"},
      {"no answer", {200, "", 0, true}, "", "system response is not valid"},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    Shop->SetReply("/wp-json/wc/v3/products/55", c.reply);
    TEcommAPI_Worker worker("", "", false);
    // Starts non-empty, so the 200 case passes only if the call clears what an earlier one left
    // there.
    QString message = "left over";
    EXPECT_EQ(worker.Ecomm_Woo_Update_Product("products/55", "{\"regular_price\":\"9.99\"}", message, Tokens), c.result);
    EXPECT_EQ(message, c.message);
  }
  ASSERT_EQ(Shop->Calls().size(), 4);
  const FakeHttpPeer::Call call = Shop->Calls().first();
  EXPECT_EQ(call.Method, "POST");
  EXPECT_EQ(call.Query, QString());  // key and secret never in the address
  EXPECT_EQ(call.Headers.value("authorization"), "Basic " + QByteArray("ck_live_123:cs_secret:456").toBase64());
  EXPECT_EQ(call.Headers.value("accept"), "application/json");
  EXPECT_EQ(call.Headers.value("content-type"), "application/json");
  // The text was passed without a line end, and one CR LF was added.
  EXPECT_EQ(call.Body, "{\"regular_price\":\"9.99\"}\r\n");
}

TEST_F(EcommShopTest, BodyLinesEndInCrLfAndAnEmptyBodySendsNoContent) {
  Shop->SetReply("/wp-json/wc/v3/products/7", {200, "{}"});
  TEcommAPI_Worker worker("", "", false);
  QString message;
  // The input mixes LF and CR LF. All three lines must end in one CR LF: the existing pair is not
  // doubled, and the final LF gains no blank line after it. The accented letter goes out as UTF-8.
  worker.Ecomm_Woo_Update_Product("products/7", "{\n\"name\":\"Caf\u00e9\"\r\n}\n", message, Tokens);
  worker.Ecomm_Woo_Update_Product("products/7", "", message, Tokens);
  ASSERT_EQ(Shop->Calls().size(), 2);
  EXPECT_EQ(Shop->Calls().at(0).Body, QString("{\r\n\"name\":\"Caf\u00e9\"\r\n}\r\n").toUtf8());
  EXPECT_TRUE(Shop->Calls().at(1).Body.isEmpty());
  // The default of "0" accepts both a missing length header and an explicit zero.
  EXPECT_EQ(Shop->Calls().at(1).Headers.value("content-length", "0"), "0");
  EXPECT_FALSE(Shop->Calls().at(1).Headers.contains("content-type"));
  EXPECT_EQ(message, "");
}

TEST_F(EcommShopTest, ShopAddressWithoutTlsIsRefusedUnsent) {
  // A peer without certificates, so its address is plain http. It has a good answer ready, which
  // means an empty result can come only from the refusal.
  FakeHttpPeer plain;
  plain.SetReply("/wp-json/wc/v3/products/7", {200, "{}"});
  Tokens.AccessURL = plain.BaseUrl();
  TEcommAPI_Worker worker("", "", false);
  QString message;
  EXPECT_EQ(worker.Ecomm_Woo_Update_Product("products/7", "{}", message, Tokens), QString());
  EXPECT_EQ(message, "The shop address must start with https://");
  EXPECT_TRUE(plain.Calls().isEmpty());
}

}  // namespace
