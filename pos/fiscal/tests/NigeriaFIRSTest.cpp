// The Nigerian e-receipt link against the fake service over HTTPS with the test certificate authority:
// the token request byte for byte, the one token refresh after a 401, the answers that end a report, a
// post whose answer was lost, a certificate of another authority; the security code and both links; and
// the bill of a sale as its figures go on the wire.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <gtest/gtest.h>

#include <memory>

#include "platform/IniFile.h"
#include "pos/fiscal/FIRSBill.h"
#include "pos/fiscal/NigeriaFIRSU.h"
#include "testsupport/FakeFirsService.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/TestEnv.h"

using platform::Currency;
using testsupport::FakeFirsService;

namespace {

// Sends bills and token requests through T_FIRS_Thread to a FakeFirsService on this machine and
// compares both what the service received and what the thread reports. The fixture writes the
// service's address and certificate authority into settings.ini; tests that need other settings
// rewrite that file before they call Run. Run starts the thread, keeps the Qt event loop turning
// through WaitFor and returns the thread's results as one ROutcome. The security code, the links
// and the bill's figures are tested without any service.
template <class F>
bool WaitFor(F done, int ms = 30000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asked once more after the loop, so work that finishes during the last pass over the events
  // still counts even if the time is up by then.
  return done();
}

// Run fills this by position, so the fields must stay in the order of the list there. Neighbours
// often share a type, and two swapped strings or amounts would still compile.
struct ROutcome {
  bool done = false, success = false, newToken = false, answerLost = false;
  int status = 0;
  QString message, response, token, refresh, sid, uid, online, offline, payType, tranDate;
  Currency total, vat, vatBase;
  QByteArray bill;
};

// Amounts are given as text, so a value such as 0.005 reaches Currency without passing through a
// double.
Currency C(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

// Sets the three figures directly instead of through FIRSSaleAmounts, so a case can use a tax base
// that is not the total less the VAT.
RFIRSAmounts Amounts(Currency total, Currency vat, Currency vatBase) {
  RFIRSAmounts a;
  a.Total = total;
  a.Vat = vat;
  a.VatBase = vatBase;
  return a;
}

// The worked bill: a credit note of 115.00 with 15.00 VAT, on 5 March 2024 at 09:07:03.
R_FIRS_Auth WorkedAuth() {
  R_FIRS_Auth a;
  a.Secrete = "secret-1";
  a.TIN = "12345678-0001";
  a.B_Place = "LAG01";
  a.BDevice = "DEV7";
  return a;
}

// The tax base is the third amount less the VAT: 115 - 15 = 100.00. The security code expected in
// several tests belongs to this very bill, so changing its values can mean new digests there.
TPosLines WorkedBill() {
  return BuildFIRSBill(WorkedAuth(), {7.5, 0, 0}, 1001, "2024-03-05T09:07:03", "T",
                       FIRSSaleAmounts(C("115"), C("15"), C("115"), {}, {}, {}, {}, false));
}

class NigeriaFIRSTest : public testsupport::ProgramFolderTest {
protected:
  // The order matters: the base class prepares the folder that UseCa writes to, and the service
  // must exist before UseCa asks for its address. The credentials are copied from the service so
  // that its token requests match.
  void SetUp() override {
    ProgramFolderTest::SetUp();
    Service = std::make_unique<FakeFirsService>(&Certificates);
    UseCa(Certificates.CaFile());
    Auth.client_id = Service->Credentials().ClientId;
    Auth.client_secret = Service->Credentials().ClientSecret;
    Auth.UserName = Service->Credentials().UserName;
    Auth.Password = Service->Credentials().Password;
  }
  // Writes the API address with a slash added at its end, while the portal has none.
  // ANonHttpsAddressGetsNoSecret writes the same service's address without adding one, so both
  // spellings are used.
  void UseCa(const QString& caFile) {
    Home.WriteFile("files/settings.ini", "[FIRS]\napi=" + Service->BaseUrl() +
                                             "/\nportal=https://portal.test\ncafile=" + caFile + "\n");
  }
  ROutcome Run(const QString& request, const QString& token, const TPosLines& bill = WorkedBill()) {
    // The callback holds its own share of the outcome. If WaitFor gives up and Run returns, a late
    // callback still writes to live memory, and the test has already failed on the wait.
    auto out = std::make_shared<ROutcome>();
    T_FIRS_Thread::Start(request, Auth, token, bill, Home.Path("temp/"), false, [out](T_FIRS_Thread& t) {
      *out = {true, t.gSuccess, t.gNewToken, t.gAnswerLost, t.qStatusCode, t.qMessage, t.gResponse,
              t.gOAuth2_AccessToken, t.gOAuth2_RefreshToken, t.gSID, t.gUID, t.gQRCode_Online, t.gQRCode_OfLine,
              t.gPAYMENTTYPE, t.gTRS_TRAN_DATE, t.gTRS_TOTAL, t.gTRS_VAT, t.gTRS_VAT_AMOUNT, t.gBill};
    });
    EXPECT_TRUE(WaitFor([&] { return out->done; }));
    return *out;
  }

  // Declared before Service, which is given its address: members are destroyed in reverse order,
  // so the service goes first.
  testsupport::TestCertificates Certificates;
  std::unique_ptr<FakeFirsService> Service;
  R_FIRS_Token_Auth Auth;
};

// The known digests include the empty text and one of 80 characters, which is longer than MD5's
// 64-byte block and so takes more than one round of the algorithm.
TEST(FIRSSecurityCode, IsTheMd5DigestOfTheSecretAndTheBillKeys) {
  // RFC 1321's test suite.
  const struct {
    const char* text;
    const char* digest;
  } vectors[] = {{"", "d41d8cd98f00b204e9800998ecf8427e"},
                 {"abc", "900150983cd24fb0d6963f7d28e17f72"},
                 {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
                 {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
                  "57edf4a22be3c955ac49da2e2107b67a"}};
  for (const auto& v : vectors) EXPECT_EQ(firs::Md5Hex(v.text), v.digest) << v.text;

  const R_FIRS_Submit_Header h = WorkedBill().first().TranHeader;
  EXPECT_EQ(firs::SecurityCode(h), "9bc12175fefc95655d2d232d7b348ed0");
  // The offline link can be made before any answer: TIN, bill number, place, device, time, total
  // and security code, joined by "~". The online link needs the payment code that the service
  // returns.
  EXPECT_EQ(firs::OfflineLink("https://portal.test", h, firs::SecurityCode(h)),
            "https://portal.test/en/security-code-verify/12345678-0001~1001~LAG01~DEV7~2024-03-05T09:07:03~115.00~"
            "9bc12175fefc95655d2d232d7b348ed0");
  EXPECT_EQ(firs::OnlineLink("https://portal.test", "PC-1001"), "https://portal.test/en/payment-code-verify/PC-1001");
}

// The bill of a sale, field by field as it is sent.
TEST(FIRSBill, CarriesTheSalesFiguresAsTheServiceReadsThem) {
  // One-digit month, day, hour, minute and second, so that a missing leading zero would show in
  // the expected 2024-03-05T09:07:03.
  const QDateTime at(QDate(2024, 3, 5), QTime(9, 7, 3));
  struct RCase {
    const char* name;
    // With its last argument true, FIRSSaleAmounts gives negative amounts whichever sign they come
    // with: 115 and -115 both end as -115.00, and the base as -115 + 15 = -100.00.
    RFIRSAmounts amounts;
    const char* kind;
    const char* total;
    const char* vat;
    const char* vatBase;
    const char* letter;
  } cases[] = {
      {"a credit note's amounts all negative",
       FIRSSaleAmounts(C("115"), C("15"), C("115"), {}, {}, {}, {}, true), "T", "-115.00", "-15.00", "-100.00", "T"},
      {"a credit note whose amounts came negative already",
       FIRSSaleAmounts(C("-115"), C("-15"), C("-115"), {}, {}, {}, {}, true), "C", "-115.00", "-15.00", "-100.00",
       "C"},
      {"a sale", FIRSSaleAmounts(C("115"), C("15"), C("115"), {}, {}, {}, {}, false), "D", "115.00", "15.00", "100.00",
       "D"},
      {"halves away from zero", Amounts(C("0.125"), C("0.005"), C("-0.005")), "X", "0.13", "0.01", "-0.01", "O"},
      {"no grouping", Amounts(C("1234.5"), C("1234567.5"), {}), "", "1234.50", "1234567.50", "0.00", "O"},
  };
  for (const RCase& c : cases) {
    // Three different rates show which tax line each one lands in. 2.125 also has to round away
    // from zero, to 2.13.
    const R_FIRS_POS b = BuildFIRSBill(WorkedAuth(), {7.5, 2.125, 10}, 1001, FIRSBillDate(at), c.kind, c.amounts).first();
    EXPECT_EQ(b.TranHeader.total_value, c.total) << c.name;
    EXPECT_EQ(b.bill_taxes.value, c.vat) << c.name;
    EXPECT_EQ(b.bill_taxes.base_value, c.vatBase) << c.name;
    // The letter is not always the kind passed in: "X" and the empty kind both go out as "O".
    EXPECT_EQ(b.TranHeader.payment_type, c.letter) << c.name;
    EXPECT_EQ(b.TranHeader.bill_datetime, "2024-03-05T09:07:03") << c.name;
    EXPECT_EQ(b.TranHeader.tax_free, "0.00") << c.name;
    EXPECT_EQ(b.bill_taxes.rate + " " + b.bill_tax_gst.rate + " " + b.bill_tax_other.rate, "7.50 2.13 10.00") << c.name;
    // No service charge is still a line of its own.
    EXPECT_EQ(b.bill_tax_other.tax_name + " " + b.bill_tax_other.base_value + " " + b.bill_tax_other.value,
              "Service Charge 0.00 0.00")
        << c.name;
  }
  for (const char* letter : {"C", "T", "K", "D", "P", "O"}) EXPECT_EQ(firs::PaymentLetter(letter), letter);
  // The whole text has to match, in upper case: "c" and "CC" become "O" like any unknown letter.
  for (const char* other : {"X", "", "c", "CC"}) EXPECT_EQ(firs::PaymentLetter(other), "O") << other;
}

TEST_F(NigeriaFIRSTest, TheTokenRequestSendsTheFiveFormFieldsInOrder) {
  const ROutcome out = Run("token", QString());
  ASSERT_EQ(Service->TokenCalls().size(), 1);
  const FakeFirsService::Call call = Service->TokenCalls().first();
  // The user name and password are percent-encoded: "@" becomes %40, a blank %20 and "&" %26. Left
  // as it is, the "&" would end the password field early.
  EXPECT_EQ(call.Body, "client_id=client-1&client_secret=secret-1&grant_type=password&username=till%40store.ng&"
                       "password=pa%20ss%26word");
  EXPECT_EQ(call.Headers.value("content-type"), "application/x-www-form-urlencoded");
  EXPECT_TRUE(out.newToken);
  EXPECT_EQ(out.token, "tok-1");
  EXPECT_EQ(out.refresh, "ref-1");
  EXPECT_TRUE(Service->BillCalls().isEmpty());

  // A reply without a token leaves none.
  Service->QueueTokenReplies({{200, R"({"refresh_token":"r"})"}});
  const ROutcome none = Run("token", QString());
  // The status was 200, yet no new token is announced: what counts is an access token in the
  // reply, and a refresh token alone is not enough.
  EXPECT_FALSE(none.newToken);
  EXPECT_EQ(none.token, "");
  EXPECT_EQ(none.response, R"({"refresh_token":"r"})");
}

TEST_F(NigeriaFIRSTest, AnExpiredTokenIsRenewedOnceAndTheBillPostedAgainWithIt) {
  // The service now accepts only tok-current, so the first post gets a 401. The thread then
  // fetches tok-1 and posts a second time, which the service accepts.
  Service->SetValidToken("tok-current");
  const ROutcome out = Run("send", "tok-expired");
  const QList<FakeFirsService::Call> bills = Service->BillCalls();
  ASSERT_EQ(bills.size(), 2);
  EXPECT_EQ(bills[0].Headers.value("authorization"), "Bearer tok-expired");
  EXPECT_EQ(bills[1].Headers.value("authorization"), "Bearer tok-1");
  // The renewal changes the authorization header and nothing in the bill, so its time and security
  // code are the same in both posts.
  EXPECT_EQ(bills[0].Body, bills[1].Body);
  EXPECT_EQ(Service->TokenCalls().size(), 1);
  EXPECT_TRUE(out.success);
  EXPECT_TRUE(out.newToken);
  EXPECT_EQ(out.token, "tok-1");
  EXPECT_EQ(out.status, 200);
  EXPECT_EQ(out.uid, "PC-1001");
  EXPECT_EQ(out.online, "https://portal.test/en/payment-code-verify/PC-1001");

  // What went out, byte for byte: every value a string, the secret nowhere, the first two tax lines without
  // a name, a CR LF at the end.
  EXPECT_EQ(bills[0].Body,
            R"({"bill":{"vat_number":"12345678-0001","business_place":"LAG01","business_device":"DEV7",)"
            R"("bill_number":"1001","bill_datetime":"2024-03-05T09:07:03","total_value":"115.00","tax_free":"0.00",)"
            R"("payment_type":"T","security_code":"9bc12175fefc95655d2d232d7b348ed0","resend":"0"},)"
            R"("bill_taxes":[{"rate":"7.50","base_value":"100.00","value":"15.00"}],)"
            R"("bill_tax_gst":[{"rate":"0.00","base_value":"0.00","value":"0.00"}],)"
            R"("bill_tax_other":[{"tax_name":"Service Charge","rate":"0.00","base_value":"0.00","value":"0.00"}]})"
            "\r\n");
  EXPECT_EQ(bills[0].Headers.value("content-type"), "application/json");
  EXPECT_EQ(bills[0].Headers.value("accept"), "application/json");
  EXPECT_EQ(out.sid, "9bc12175fefc95655d2d232d7b348ed0");
  EXPECT_EQ(out.payType, "T");
  EXPECT_EQ(out.tranDate, "2024-03-05T09:07:03");
  EXPECT_EQ(out.total, C("115"));
  EXPECT_EQ(out.vat, C("15"));
  // The figures come back as Currency as well as text, with the base already less the VAT: 115 -
  // 15 = 100.
  EXPECT_EQ(out.vatBase, C("100"));
}

// Every answer but a 401 ends the report at its first post.
TEST_F(NigeriaFIRSTest, AnyAnswerButARefusedTokenEndsTheReportAtItsFirstPost) {
  const struct {
    const char* name;
    FakeFirsService::Reply reply;
    bool success;
    int status;
    const char* message;
    const char* uid;
    bool lost;
  } cases[] = {
      {"accepted", {200, R"({"payment_code":"PAY-9"})"}, true, 200, "", "PAY-9", false},
      {"accepted without a payment code", {200, R"({"status":"ok"})"}, true, 200, "", "", false},
      {"refused", {400, R"({"message":"Duplicate bill"})"}, false, 400, "Duplicate bill", "", false},
      {"a server fault", {503, "busy"}, false, 503, "", "", false},
      {"a dropped connection", {200, "", 0, true}, false, 0, nullptr, "", true},
  };
  // The token is good throughout, so no case can run into a 401 and its renewal.
  Service->SetValidToken("tok-good");
  int posts = 0;
  for (const auto& c : cases) {
    Service->QueueBillReplies({c.reply});
    const ROutcome out = Run("send", "tok-good");
    ++posts;
    // The service keeps its calls from case to case, so the count must grow by exactly one for
    // each; a repeated post would show here.
    EXPECT_EQ(Service->BillCalls().size(), posts) << c.name;
    EXPECT_EQ(out.success, c.success) << c.name;
    EXPECT_EQ(out.status, c.status) << c.name;
    // The dropped connection has no expected message, so its text is left unchecked.
    if (c.message) {
      EXPECT_EQ(out.message, c.message) << c.name;
    }
    EXPECT_EQ(out.uid, c.uid) << c.name;
    // An online link exists only with a payment code. The second case is still a success without
    // one, since the status decides that.
    EXPECT_EQ(out.online.isEmpty(), QString(c.uid).isEmpty()) << c.name;
    // Set when the bill reached the service but its answer did not come back. The bill may then be
    // recorded there, which a plain failure does not suggest.
    EXPECT_EQ(out.answerLost, c.lost) << c.name;
    EXPECT_FALSE(out.newToken) << c.name;
    // The security code and the offline link exist before any answer.
    EXPECT_EQ(out.sid, "9bc12175fefc95655d2d232d7b348ed0") << c.name;
    EXPECT_TRUE(out.offline.endsWith("~9bc12175fefc95655d2d232d7b348ed0")) << c.name;
  }
  EXPECT_TRUE(Service->TokenCalls().isEmpty());
}

TEST_F(NigeriaFIRSTest, ATokenStillRefusedAfterTheRenewalLeavesTheBillUnreported) {
  Service->QueueTokenReplies({{401, R"({"error":"invalid_client"})"}});
  const ROutcome out = Run("send", "");
  // The bill is posted even with an empty token. That gives a 401, the renewal is refused, and the
  // bill goes out once more before the thread gives up with the second 401.
  EXPECT_EQ(Service->BillCalls().size(), 2);
  EXPECT_EQ(Service->TokenCalls().size(), 1);
  EXPECT_FALSE(out.success);
  EXPECT_FALSE(out.newToken);
  EXPECT_EQ(out.status, 401);
}

TEST_F(NigeriaFIRSTest, AServerCertificateOfAnotherAuthorityIsRefused) {
  // A second, unrelated authority. The settings name it as the trusted one while the service still
  // presents a certificate of the first, so the connection fails before any request is sent.
  testsupport::TestCertificates stranger;
  UseCa(stranger.CaFile());
  Service->SetValidToken("tok-good");
  const ROutcome out = Run("send", "tok-good");
  EXPECT_FALSE(out.success);
  // Status 0 is also what a dropped connection gives; answerLost tells the two apart.
  EXPECT_EQ(out.status, 0);
  EXPECT_FALSE(out.answerLost);  // nothing reached the service
  EXPECT_TRUE(Service->BillCalls().isEmpty());
  EXPECT_TRUE(Service->TokenCalls().isEmpty());
}

// The token, the client secret and the password go only to an https address, or to this machine's loopback.
TEST_F(NigeriaFIRSTest, ANonHttpsAddressGetsNoSecret) {
  // Built without certificates, this one is reached over plain http on the loopback address.
  FakeFirsService plain;
  Service->SetValidToken("tok-good");
  plain.SetValidToken("tok-good");
  const struct {
    const char* name;
    QString api;
    bool sent;
  } cases[] = {
      {"plain http to another host", "http://firs.example.test", false},
      {"another scheme", "ftp://firs.example.test", false},
      {"https", Service->BaseUrl(), true},
      {"plain http on loopback", plain.BaseUrl(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Home.WriteFile("files/settings.ini", "[FIRS]\napi=" + c.api + "\nportal=https://portal.test\ncafile=" +
                                             Certificates.CaFile() + "\n");
    // Calls are summed over both services, because which one is reached depends on the case.
    const int before = int(Service->BillCalls().size() + plain.BillCalls().size());
    // Both requests are tried because each carries something secret: the bill post has the token
    // in its header, the token request has the client secret and password in its body.
    for (const char* request : {"send", "token"}) {
      const ROutcome out = Run(request, "tok-good");
      EXPECT_EQ(out.message.contains("must be an https address"), !c.sent) << request << ": " << out.message.toStdString();
    }
    EXPECT_EQ(int(Service->BillCalls().size() + plain.BillCalls().size()) > before, c.sent);
  }
}

// An answer of 100 MB is not read: the report fails with the reason.
TEST_F(NigeriaFIRSTest, AnAnswerOverItsLimitIsNotRead) {
  Service->SetValidToken("tok-good");
  Service->QueueBillReplies({{200, QByteArray(100 * 1024 * 1024, 'x')}});
  const ROutcome out = Run("send", "tok-good");
  EXPECT_FALSE(out.success);
  EXPECT_EQ(out.message, "The answer is larger than 4 MB");
  // None of the oversized answer is handed on, not even its beginning.
  EXPECT_TRUE(out.response.isEmpty());
}

TEST_F(NigeriaFIRSTest, WithoutAnApiAddressNothingIsSent) {
  // Replaces the fixture's settings with a file that has a portal but no api entry.
  Home.WriteFile("files/settings.ini", "[FIRS]\nportal=https://portal.test\n");
  const ROutcome out = Run("send", "tok");
  EXPECT_FALSE(out.success);
  EXPECT_EQ(out.message, "The FIRS API address is not set");
  EXPECT_FALSE(out.bill.isEmpty());  // built, and kept for a later send
  EXPECT_TRUE(Service->BillCalls().isEmpty());
}

}  // namespace
