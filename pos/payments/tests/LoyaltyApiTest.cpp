// The cloud loyalty API client against a fake service on loopback, and the whole-cents texts.
#include <QtCore/QLocale>
#include <gtest/gtest.h>

#include <memory>

#include "pos/payments/LoyaltyAPI.h"
#include "pos/payments/tests/PaymentsFixture.h"
#include "testsupport/TestEnv.h"

using platform::Currency;

namespace {

// Sends requests through TLoyalty_Thread to a fake TLS service and checks the bytes posted, the
// path, and what the client reports back. The client learns the service's address and its
// certificate authority from settings.ini, so whenever a test replaces the service it has to point
// the settings at the new one before the next Run. Run pumps events until the completion callback
// has copied the thread's results into an ROutcome. The cents conversions at the end need no
// service and are repeated under several default locales.
struct ROutcome {
  bool done = false;
  QString message, response, callType;
};

class LoyaltyApiTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    // The service is started first, because the address written to the settings comes from it.
    Service = std::make_unique<testsupport::FakeLoyaltyService>(Certificates);
    paymentstest::PointLoyaltyAt(Home.Path("files/settings.ini"), Service->BaseUrl(), Certificates.CaFile());
  }
  // Runs one request to its end.
  ROutcome Run(const QString& kind, const RSubmitData& data = {}, const RLoyaltyAuth& auth = {"tok\"en/1", "user"}) {
    // Shared with the callback: if WaitFor gives up and Run returns, a late callback still writes
    // to living memory instead of a local that is gone.
    auto outcome = std::make_shared<ROutcome>();
    TLoyalty_Thread::Start(kind, data, auth, [outcome](TLoyalty_Thread& t) {
      outcome->done = true;
      outcome->message = t.GetMessage();
      outcome->response = t.GetResponse();
      outcome->callType = t.fcallType;
    });
    EXPECT_TRUE(paymentstest::WaitFor([&] { return outcome->done; }));
    return *outcome;
  }
  // Declared before Service and so destroyed after it; the service is built from these
  // certificates.
  testsupport::TestCertificates Certificates;
  std::unique_ptr<testsupport::FakeLoyaltyService> Service;
};

// The amounts all differ, so a value posted under the wrong key shows up: Discount 4 has to arrive
// as discountVoucher, Voucher 3 as voucher and Change 6 as changeBanked. Fields left unset are
// posted as empty texts, not left out.
RSubmitData Sample() {
  RSubmitData d;
  d.Card_number = "0821234567";
  d.CardType = "Voucher";
  d.Tran_GUID = "{T-1}";
  d.Reversal = "no";
  d.Redeem_Amount = "250";
  d.Gift = "100";
  d.Voucher = "3";
  d.Discount = "4";
  d.Points = "5";
  d.Change = "6";
  d.Ref_1 = "OTID:12";
  d.Ref_2 = "CID:7";
  d.Ref_3 = "a \"quoted\" ref";
  return d;
}

TEST_F(LoyaltyApiTest, EachKindPostsItsBodyWithTheKeysInOrderToItsPath) {
  // Bodies are compared as bytes, since a parsed QJsonObject sorts its keys and would hide a
  // change of order. The quote in the token is escaped, the slash is not.
  const QByteArray tail = R"(,"version":"1.0","auth":{"token":"tok\"en/1"}})";
  // The part common to redeem, load and add; the balance request has a shorter detail without
  // references or amounts.
  const QByteArray shared =
      R"("reversal":"no","ref1":"OTID:12","ref2":"CID:7","ref3":"a \"quoted\" ref","sourceid":"","username":"",)"
      R"("password":"","cardNumber":"0821234567","tranGUID":"{T-1}","cardUID":"","birthDate":"","idNumber":"",)"
      R"("surname":"","storeCode":"","redeem_amount":"250","giftCard":"100","points":"5","changeBanked":"6",)"
      R"("discountVoucher":"4","voucher":"3")";
  struct Case {
    const char* kind;
    const char* path;
    QByteArray body;
  };
  // The kind is recognised in any of these spellings and posted in lower case, while each path has
  // a fixed spelling of its own: "loyaltyredeem" goes to /LoyaltyRedeem, "LOYALTYLOAD" to
  // /loyaltyload. Only the add carries startPoints, as a number and not as text.
  const Case cases[] = {
      {"LoyaltyGetBalance", "/LoyaltyGetBalance",
       R"({"request":"loyaltygetbalance","detail":[{"sourceid":"","username":"","password":"",)"
       R"("cardNumber":"0821234567","tranGUID":"{T-1}","birthDate":"","idNumber":"","surname":"","storeCode":""}])" +
           tail},
      {"loyaltyredeem", "/LoyaltyRedeem", R"({"request":"loyaltyredeem","detail":[{)" + shared + "}]" + tail},
      {"LOYALTYLOAD", "/loyaltyload", R"({"request":"loyaltyload","detail":[{)" + shared + "}]" + tail},
      {"LoyaltyAdd", "/loyaltyadd", R"({"request":"loyaltyadd","detail":[{)" + shared + R"(,"startPoints":0}])" + tail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Service->SetReply(c.path, {200, R"({"status":"OK"})"});
    const ROutcome out = Run(c.kind, Sample());
    // Fatal, because takeLast() on an empty list is not allowed.
    ASSERT_EQ(Service->Calls().size(), 1);
    const auto call = Service->Calls().takeLast();
    EXPECT_EQ(call.Path, c.path);
    EXPECT_EQ(call.Body, c.body);
    EXPECT_TRUE(out.message.isEmpty());
    EXPECT_EQ(out.response, R"({"status":"OK"})");
    // The thread keeps the kind as the caller spelled it, not the lowered form that was posted.
    EXPECT_EQ(out.callType, c.kind);
    EXPECT_EQ(call.Json.value("detail").toArray().first().toObject().contains("startPoints"),
              QByteArray(c.kind) == "LoyaltyAdd");
    // A fresh service starts with no calls, so the count of 1 holds for each kind; its new address
    // has to go into the settings as well.
    Service = std::make_unique<testsupport::FakeLoyaltyService>(Certificates);
    paymentstest::PointLoyaltyAt(Home.Path("files/settings.ini"), Service->BaseUrl(), Certificates.CaFile());
  }
}

TEST_F(LoyaltyApiTest, AnUnknownKindSendsNothing) {
  // Close to "LoyaltyGetBalance" but not a kind. The callback still comes, or Run would report a
  // time-out, and it brings neither a message nor a response.
  const ROutcome out = Run("LoyaltyBalance", Sample());
  EXPECT_TRUE(out.message.isEmpty());
  EXPECT_TRUE(out.response.isEmpty());
  EXPECT_TRUE(Service->Calls().isEmpty());
}

TEST_F(LoyaltyApiTest, FailuresOfTheExchangeComeBackAsServerErrors) {
  // A refusing status.
  Service->SetReply("/LoyaltyGetBalance", {500, "token tok\"en/1 refused"});
  // The service's reply repeats the token, which shows that the body of a refusal is not passed on
  // in the message.
  ROutcome out = Run("LoyaltyGetBalance", Sample());
  EXPECT_TRUE(out.message.startsWith("Server Error: ")) << out.message.toStdString();
  EXPECT_TRUE(out.response.isEmpty());
  EXPECT_FALSE(out.message.contains("tok")) << "the token must not reach the cashier";

  // A service whose certificate our authority did not sign.
  testsupport::TestCertificates strangers;
  Service = std::make_unique<testsupport::FakeLoyaltyService>(strangers);
  // The service now uses the strangers' certificate while the settings still name our authority,
  // so the connection fails before any request is posted.
  paymentstest::PointLoyaltyAt(Home.Path("files/settings.ini"), Service->BaseUrl(), Certificates.CaFile());
  out = Run("LoyaltyGetBalance", Sample());
  EXPECT_TRUE(out.message.startsWith("Server Error: "));
  EXPECT_TRUE(Service->Calls().isEmpty());

  Service = std::make_unique<testsupport::FakeLoyaltyService>(Certificates);
  // A stopped service.
  const QString url = Service->BaseUrl();
  // The service was started only to obtain a real address; once it is stopped, nothing answers
  // there.
  Service.reset();
  paymentstest::PointLoyaltyAt(Home.Path("files/settings.ini"), url, Certificates.CaFile());
  out = Run("LoyaltyRedeem", Sample());
  EXPECT_TRUE(out.message.startsWith("Server Error: ")) << out.message.toStdString();
  EXPECT_TRUE(out.response.isEmpty());
}

TEST(LoyaltyCents, AmountsAndCentsConvertExactlyWhateverTheLocale) {
  struct ToCents {
    const char* amount;
    const char* cents;
  };
  // The text has at least three digits, so 0 becomes "000" and 0.05 becomes "005"; a third decimal
  // is rounded, 1234.567 giving "123457".
  const ToCents toCents[] = {{"2.5", "250"}, {"0", "000"}, {"-2.5", "-250"}, {"1234.567", "123457"}, {"0.05", "005"}};
  struct ToAmount {
    const char* cents;
    const char* amount;
  };
  // Not a full inverse: only plain digits are read, so "-250", "2.50", "12ab" and blanks all give
  // 0, although a negative amount does convert to "-250". Fewer than three digits are fine, "5"
  // being 0.05.
  const ToAmount toAmount[] = {{"5", "0.05"}, {"250", "2.5"}, {"", "0"}, {"   ", "0"}, {"12ab", "0"},
                               {"-250", "0"}, {"123457", "1234.57"}, {"0", "0"}, {"2.50", "0"}};
  // German and French write a decimal comma, so a conversion that used the default locale would
  // fail here.
  for (const char* locale : {"en_US", "de_DE", "fr_FR"}) {
    SCOPED_TRACE(locale);
    QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
    for (const ToCents& c : toCents)
      EXPECT_EQ(AmountToCentsText(Currency::FromString(QString(c.amount))), c.cents) << c.amount;
    for (const ToAmount& c : toAmount)
      EXPECT_EQ(CentsTextToAmount(c.cents), Currency::FromString(QString(c.amount))) << c.cents;
  }
  // The default locale belongs to the whole process and would otherwise stay French for later
  // tests.
  QLocale::setDefault(QLocale::c());
}

}  // namespace
