// The GloCell vending link against a fake of the service on loopback (HTTPS, the test certificate
// authority): what each request kind puts on the wire, the till's four buy bodies, how every kind of answer
// or failure is read, and the log files.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <map>
#include <memory>

#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "pos/orders/GloCellAPI.h"
#include "testsupport/FakeGloCell.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/TestEnv.h"

using testsupport::FakeGloCell;

namespace {

struct ROutcome {
  bool done = false;
  QString message, response;
  RRQ_Response reply;
  RSystemVars vars;
};

template <class F>
bool WaitFor(F done, int ms = 40000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Every field of a reply record by name, so that a case states only what differs from a cleared record.
std::map<QString, QString> Fields(const RRQ_Response& r) {
  return {{"StatusCode", QString::number(r.StatusCode)},
          {"error", r.error},
          {"resp_message", r.resp_message},
          {"path", r.path},
          {"reference", r.reference},
          {"vend_Name", r.vend_Name},
          {"requestID", r.requestID},
          {"vendorId", r.vendorId},
          {"sup_vendorId", r.sup_vendorId},
          {"mobileNumber", r.mobileNumber},
          {"amount", QString::number(r.amount)},
          {"OpentableID", QString::number(r.OpentableID)},
          {"ServiceProvider", r.ServiceProvider},
          {"AccountHolder", r.AccountHolder},
          {"AmountDue", QString::number(r.AmountDue)},
          {"Fee", QString::number(r.Fee)},
          {"TenderType", r.TenderType},
          {"PinDescription", r.PinDescription},
          {"Pin", r.Pin},
          {"VendorReference", r.VendorReference}};
}

constexpr int kSale = 4711;

std::map<QString, QString> Cleared(std::map<QString, QString> changed, int opentable = kSale) {
  RRQ_Response r;
  r.OpentableID = opentable;
  std::map<QString, QString> all = Fields(r);
  for (const auto& [k, v] : changed) all[k] = v;
  return all;
}

RRequest SaleRequest() {
  RRequest r;
  r.requestID = "SR-77";
  r.vendorId = "MTN";
  r.sup_vendorId = "CITYPOWER-ZA";
  r.ItemCode = "VOD-R10";
  r.mobileNumber = "0821234567";
  r.amount = 1000;
  r.pos_tranReference = "4711";
  r.pos_deviceId = "CR3";
  r.pos_consumerAcc = "0821234567";
  r.OpentableID = kSale;
  return r;
}

class GloCellAPITest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    platform::IniFile(Home.Path("files/settings.ini")).WriteString("GloCell", "cafile", Certificates.CaFile());
    Tokens.AccessURL = Service.BaseUrl();
    Tokens.AuthToken = "k3y+/= \xC3\xA4-secret";
    Vars.ProviderID = 17;
    Vars.request = SaleRequest();
  }
  void TearDown() override { platform::Clock::Reset(); }

  ROutcome Run(const QString& kind, const QString& logFolder = "<temp>") {
    auto outcome = std::make_shared<ROutcome>();
    TGloCellAPI_Thread::Start(kind, Tokens, Vars, logFolder == "<temp>" ? LogFolder() : logFolder, QString(),
                              [outcome](TGloCellAPI_Thread& t) {
                                outcome->message = t.GetMessage();
                                outcome->response = t.GetResponse();
                                outcome->reply = t.Get_RQ_Response();
                                outcome->vars = t.SystemVars();
                                outcome->done = true;
                              });
    EXPECT_TRUE(WaitFor([&] { return outcome->done; })) << kind.toStdString();
    return *outcome;
  }
  QString LogFolder() const { return Home.Path("temp"); }
  QStringList Logs() const { return QDir(LogFolder()).entryList(QDir::Files, QDir::Name); }

  testsupport::TestCertificates Certificates;
  FakeGloCell Service{Certificates};
  RAPITokens Tokens;
  RSystemVars Vars;
};

TEST_F(GloCellAPITest, EveryKindSendsItsMethodPathQueryAndHeaders) {
  RRequest& r = Vars.request;
  r.mobileNumber = "+27 82/12&3";
  r.vendorId = QString::fromUtf8("MTN \xC3\x84");
  r.ItemCode = "B=10";
  r.meterNumber = "0415 99";
  r.amount = 1500;
  r.freebasicelectricity = true;
  Vars.jsonPayload = "{\n  \"a\": 1\n}";
  const QString mobile = "mobilenumber=%2B27%2082%2F12%263", vendor = "vendorid=MTN%20%C3%84";
  struct Case {
    const char* kind;  // some written in another letter case: kinds are matched without it
    const char* method;
    const char* path;
    QString query;
  };
  const Case cases[] = {
      {"airtimeHash", "GET", "/mobile/airtime/hashes", ""},
      {"airtimeinfo", "GET", "/mobile/airtime/info", "amount=1500&" + mobile + "&" + vendor},
      {"airtimeProducts", "GET", "/mobile/airtime/products", ""},
      {"airtimeSale", "GET", "/mobile/airtime/sales", mobile + "&requestid=SR-77"},
      {"ARITIMEBUY", "POST", "/mobile/airtime/sales", ""},
      {"bundleHash", "GET", "/mobile/bundle/hashes", ""},
      {"bundleInfo", "GET", "/mobile/bundle/info", mobile + "&productid=B%3D10&" + vendor},
      {"bundleProducts", "GET", "/mobile/bundle/products", ""},
      {"bundleSale", "GET", "/mobile/bundle/sales", mobile + "&requestid=SR-77"},
      {"bundleBuy", "POST", "/mobile/bundle/sales", ""},
      {"billProducts", "GET", "/billpayment/products", "requestid=SR-77"},
      {"BillPayments", "POST", "/billpayment/sales", ""},
      {"voucherHash", "GET", "/voucher/hashes", ""},
      {"voucherProducts", "GET", "/voucher/products", ""},
      {"voucherSale", "GET", "/voucher/sales", "requestid=SR-77"},
      {"voucherBuy", "POST", "/voucher/sales", ""},
      {"voucherdelete", "DELETE", "/voucher/sales", "requestid=SR-77"},
      {"electricityInfo", "GET", "/electricity/info", "amount=1500&freebasicelectricity=true&meternumber=0415%2099"},
      {"electricitySale", "GET", "/electricity/sales", "meternumber=0415%2099&requestid=SR-77"},
      {"electricityBuy", "POST", "/electricity/sales", ""},
      {"electricityDelete", "DELETE", "/electricity/sales", "requestid=SR-77"},
  };
  for (const Case& c : cases) Service.SetReply(c.path, {200, QByteArray()});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const int before = Service.Calls().size();
    const ROutcome o = Run(c.kind);
    const auto calls = Service.Calls();
    ASSERT_EQ(calls.size(), before + 1);
    const FakeGloCell::Call& call = calls.last();
    EXPECT_EQ(call.Method, c.method);
    EXPECT_EQ(call.Path, c.path);
    EXPECT_EQ(call.Query, c.query);
    EXPECT_EQ(call.Headers.value("apikey"), Tokens.AuthToken.toUtf8());
    EXPECT_EQ(call.Headers.value("trade-vend-channel"), "API");
    if (QByteArray(c.method) == "POST") {
      EXPECT_EQ(call.Body, "{\r\n  \"a\": 1\r\n}\r\n");
      EXPECT_EQ(call.Headers.value("content-type"), "application/json");
    } else {
      EXPECT_TRUE(call.Body.isEmpty());
    }
    EXPECT_EQ(o.message, "");
    EXPECT_EQ(o.vars.request.requestID, "SR-77");
  }

  // A kind that is no kind sends nothing and leaves the reply record cleared.
  const int before = Service.Calls().size();
  const ROutcome o = Run("aritimeBuyNow");
  EXPECT_EQ(Service.Calls().size(), before);
  EXPECT_EQ(Fields(o.reply), Cleared({}));
  EXPECT_EQ(o.message, "");
}

TEST_F(GloCellAPITest, TheTillsBuyBodiesKeepTheirMembersInOrderWithOneBlankAfterEachColon) {
  platform::Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(14, 22, 9)));
  const QString meta =
      "  \"vendMetaData\": {\n"
      "    \"transactionRequestDateTime\": \"2024-03-05T14:22:09+00:00\",\n"
      "    \"transactionReference\": \"4711\",\n"
      "    \"vendorId\": \"4711\",\n"
      "    \"deviceId\": \"QueltoPOS_CR3\",\n"
      "    \"consumerAccountNumber\": \"0821234567\"\n"
      "  }\n"
      "}\n";
  const std::pair<const char*, QString> cases[] = {
      {"aritimeBuy",
       "{\n  \"requestId\": \"SR-77\",\n  \"vendorId\": \"vod-r10\",\n  \"mobileNumber\": \"0821234567\",\n"
       "  \"amount\": 1000,\n" +
           meta},
      {"bundleBuy",
       "{\n  \"requestId\": \"SR-77\",\n  \"vendorId\": \"mtn\",\n  \"productId\": \"vod-r10\",\n"
       "  \"mobileNumber\": \"0821234567\",\n" +
           meta},
      {"billPayments",
       "{\n  \"requestId\": \"SR-77\",\n  \"vendorId\": \"citypower-za\",\n  \"productId\": \"vod-r10\",\n"
       "  \"accountNumber\": \"0821234567\",\n  \"aeonTransactionId\": \"4711\",\n  \"amount\": 1000,\n"
       "  \"tenderType\": \"CASH\",\n  \"additionalFields\": {\n    \"additionalProp1\": \"\",\n"
       "    \"additionalProp2\": \"\",\n    \"additionalProp3\": \"\"\n  },\n" +
           meta},
      {"voucherBuy",
       "{\n  \"requestId\": \"SR-77\",\n  \"details\": [\n    {\n      \"productId\": \"VOD-R10\",\n"
       "      \"quantity\": 1\n    }\n  ],\n" +
           meta},
  };
  for (const auto& [kind, expected] : cases) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(glocell::BuyBody(kind, SaleRequest()), expected);
  }
  EXPECT_EQ(glocell::BuyBody("airtimeHash", SaleRequest()), "");
  // A customer number with quotes stays one JSON string.
  RRequest odd = SaleRequest();
  odd.mobileNumber = "08\"2";
  EXPECT_TRUE(glocell::BuyBody("aritimeBuy", odd).contains("\"mobileNumber\": \"08\\\"2\""));
}

TEST_F(GloCellAPITest, RepliesAreReadAsSalesOrErrorsByWhatTheyCarry) {
  const QByteArray error400 =
      FakeGloCell::ErrorBody(400, "Bad Request", "mobile number invalid", "/mobile/airtime/sales");
  struct Case {
    const char* name;
    const char* kind;
    const char* path;
    FakeGloCell::Reply reply;
    QString message;
    std::map<QString, QString> fields;  // what differs from a cleared record
  };
  const Case cases[] = {
      {"a 201 sale with every member",
       "aritimeBuy",
       "/mobile/airtime/sales",
       {201, FakeGloCell::Body(FakeGloCell::AirtimeSale("SR-77", 1000))},
       "",
       {{"StatusCode", "200"},
        {"resp_message", "success"},
        {"requestID", "SR-77"},
        {"reference", "REF-SR-77"},
        {"amount", "1000"},
        {"mobileNumber", "0821234567"},
        {"vend_Name", "Vodacom"},
        {"vendorId", "VR-SR-77"}}},
      {"a 200 sale that names the request and lacks the rest still went through",
       "bundleBuy",
       "/mobile/bundle/sales",
       {200, R"({"requestId":"SR-77","amount":"n/a"})"},
       "",
       {{"StatusCode", "200"}, {"resp_message", "success"}, {"requestID", "SR-77"}}},
      {"a bill payment",
       "billPayments",
       "/billpayment/sales",
       {200, FakeGloCell::Body(FakeGloCell::BillPaymentSale("SR-77", 52000))},
       "",
       {{"StatusCode", "200"},
        {"resp_message", "success"},
        {"requestID", "SR-77"},
        {"reference", "BREF-SR-77"},
        {"amount", "52000"},
        {"mobileNumber", "ACC-991"},
        {"vend_Name", "City Power"},
        {"vendorId", "BVR-SR-77"},
        {"ServiceProvider", "City of Joburg"},
        {"AccountHolder", "T. Mokoena"},
        {"AmountDue", "45000"},
        {"Fee", "350"},
        {"TenderType", "CASH"}}},
      {"a voucher with two tokens keeps the second",
       "voucherBuy",
       "/voucher/sales",
       {200, FakeGloCell::Body(FakeGloCell::VoucherSale("SR-77", 1200,
                                                        {{"1111-2222", "SN-1", "R-1"}, {"3333-4444", "SN-2", "R-2"}}))},
       "",
       {{"StatusCode", "200"},
        {"resp_message", "success"},
        {"requestID", "SR-77"},
        {"amount", "1200"},
        {"PinDescription", "Dial *136*PIN#"},
        {"Pin", "3333-4444"},
        {"VendorReference", "SN-2"},
        {"reference", "R-2"}}},
      {"a 400 answer to a POST is an error reply, not a failed exchange",
       "aritimeBuy",
       "/mobile/airtime/sales",
       {400, error400},
       "",
       {{"StatusCode", "400"},
        {"error", "Bad Request"},
        {"resp_message", "mobile number invalid"},
        {"path", "/mobile/airtime/sales"}}},
      {"a 200 sale reply without the request id is read as an error reply",
       "aritimeBuy",
       "/mobile/airtime/sales",
       {200, R"({"reference":"X"})"},
       "",
       {{"StatusCode", "500"},
        {"error", "quelto internal error"},
        {"resp_message", "unable to process error reponse"}}},
      {"an empty answer", "aritimeBuy", "/mobile/airtime/sales", {200, ""}, "", {}},
      {"a server error",
       "voucherBuy",
       "/voucher/sales",
       {503, FakeGloCell::ErrorBody(503, "Service Unavailable", "try later", "/voucher/sales")},
       "error response: 503",
       {{"StatusCode", "503"},
        {"error", "Service Unavailable"},
        {"resp_message", "try later"},
        {"path", "/voucher/sales"}}},
      {"a dropped connection", "aritimeBuy", "/mobile/airtime/sales", {200, "", 0, true}, "error response: 0", {}},
      {"a GET answered 204", "airtimeHash", "/mobile/airtime/hashes", {204, ""}, "Status Code: 204", {}},
      {"a DELETE answered 204", "voucherDelete", "/voucher/sales", {204, ""}, "Status Code: 204", {}},
      {"a GET answered 404 reads the error reply",
       "bundleInfo",
       "/mobile/bundle/info",
       {404, FakeGloCell::ErrorBody(404, "Not Found", "no such bundle", "/mobile/bundle/info")},
       "Status Code: 404",
       {{"StatusCode", "404"},
        {"error", "Not Found"},
        {"resp_message", "no such bundle"},
        {"path", "/mobile/bundle/info"}}},
      {"a status query reads an error reply even after 200",
       "voucherSale",
       "/voucher/sales",
       {200, FakeGloCell::ErrorBody(200, "", "pending", "/voucher/sales")},
       "",
       {{"StatusCode", "200"}, {"resp_message", "pending"}, {"path", "/voucher/sales"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Service.SetReply(c.path, c.reply);
    const ROutcome o = Run(c.kind);
    EXPECT_EQ(o.message, c.message);
    EXPECT_EQ(Fields(o.reply), Cleared(c.fields));
    EXPECT_EQ(o.response, QString::fromUtf8(c.reply.Body));
  }

  // A raw kind keeps the reply for GetResponse only.
  Service.SetReply("/mobile/airtime/hashes", {200, R"({"hash":"abc"})"});
  const ROutcome raw = Run("airtimeHash");
  EXPECT_EQ(raw.message, "");
  EXPECT_EQ(raw.response, R"({"hash":"abc"})");
  RRQ_Response untouched;
  EXPECT_EQ(Fields(raw.reply), Fields(untouched));
}

TEST_F(GloCellAPITest, LogsAreNamedAfterTheKindProviderAndSecondAndHoldNoKeyOrPin) {
  platform::Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(14, 22, 9)));
  Vars.jsonPayload = glocell::BuyBody("aritimeBuy", Vars.request);
  Service.SetReply("/mobile/airtime/sales", {201, FakeGloCell::Body(FakeGloCell::AirtimeSale("SR-77", 1000))});
  Run("aritimeBuy");
  const QString stamp = "_17_05_03_2024_14_22_09.txt";
  EXPECT_EQ(Logs(), QStringList({"RECEIVE_GloCell_BuyAirtime_Post" + stamp, "Send_GloCell_BuyAirtime_Post" + stamp}));
  EXPECT_EQ(QDir(LogFolder()).entryList(QDir::Files).size(), 2);
  EXPECT_TRUE(Home.ReadFile("temp/Send_GloCell_BuyAirtime_Post" + stamp).contains("\"mobileNumber\": \"0821234567\""));

  // A voucher's PIN and a reply that echoes the key never reach the disk.
  QDir(LogFolder()).removeRecursively();
  QJsonObject sale = FakeGloCell::VoucherSale("SR-77", 1200, {{"9876-5432-1098", "SN-9", "R-9"}});
  sale.insert("echo", Tokens.AuthToken);
  Service.SetReply("/voucher/sales", {200, FakeGloCell::Body(sale)});
  const ROutcome voucher = Run("voucherBuy");
  EXPECT_EQ(voucher.reply.Pin, "9876-5432-1098");
  const QString received = Home.ReadFile("temp/RECEIVE_GloCell_BuyVoucher_Post" + stamp);
  EXPECT_TRUE(received.contains("\"token\":\"****\"")) << received.toStdString();
  EXPECT_FALSE(received.contains("9876")) << received.toStdString();
  EXPECT_FALSE(received.contains("secret")) << received.toStdString();
  EXPECT_TRUE(received.contains("SN-9"));

  // Failures log under the error names: a POST's reply and a GET's.
  QDir(LogFolder()).removeRecursively();
  Service.SetReply("/mobile/airtime/sales", {500, "oops"});
  Service.SetReply("/mobile/airtime/hashes", {200, "h"});
  Service.SetReply("/voucher/hashes", {502, "bad gateway"});
  Run("aritimeBuy");
  Run("airtimeHash");
  Run("voucherHash");
  EXPECT_EQ(Logs(),
            QStringList({"ERROR_GloCell_Get_VoucherHash" + stamp, "ERROR_RECEIVE_GloCell_BuyAirtime_Post" + stamp,
                         "GloCell_Get_AirtimeHash" + stamp, "Send_GloCell_BuyAirtime_Post" + stamp}));
  EXPECT_EQ(Home.ReadFile("temp/ERROR_GloCell_Get_VoucherHash" + stamp), "bad gateway");
}

TEST_F(GloCellAPITest, WithoutALogFolderNothingIsWritten) {
  Service.SetReply("/mobile/airtime/sales", {201, FakeGloCell::Body(FakeGloCell::AirtimeSale("SR-77", 1000))});
  Service.SetReply("/mobile/airtime/hashes", {500, "down"});
  const ROutcome o = Run("aritimeBuy", "");
  Run("airtimeHash", "");
  EXPECT_EQ(o.reply.StatusCode, 200);
  QDirIterator files(Home.Folder(), QDir::Files, QDirIterator::Subdirectories);
  QStringList written;
  while (files.hasNext()) written << files.next();
  EXPECT_EQ(written.filter(".txt"), QStringList());
}

TEST_F(GloCellAPITest, ABaseAddressEndingInASlashGivesTwoSlashesBeforeThePath) {
  Tokens.AccessURL = Service.BaseUrl() + "/vend/";
  Service.SetReply("/vend//mobile/airtime/hashes", {200, "h"});
  const ROutcome o = Run("airtimeHash");
  ASSERT_FALSE(Service.Calls().isEmpty());
  EXPECT_EQ(Service.Calls().last().Path, "/vend//mobile/airtime/hashes");
  EXPECT_EQ(o.response, "h");
}

}  // namespace
