// Infinity rewards against a fake SOAP service on loopback: the calls and documents as sent, the replies
// as read, the till's state, log rows, messages and slip text after each outcome, and the day-end batch
// chosen from a real store database.
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QUrl>
#include <QtCore/QXmlStreamReader>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/core/WriteUnit.h"
#include "pos/documents/SlipFieldFeed.h"
#include "pos/payments/InfinityLoyalty.h"
#include "pos/payments/Loyalty_InfinityU.h"
#include "pos/payments/tests/PaymentsFixture.h"
#include "pos/settings/SelectDateU.h"
#include "testsupport/FakeInfinity.h"
#include "testsupport/TestEnv.h"

using platform::Currency;
using testsupport::FakeInfinity;

namespace {

// The member card used through most of the tests; gift loads that must leave the member alone use
// a different number.
constexpr const char* kCard = "6001112223334";
// Holds an ampersand and angle brackets, so it comes back equal from the service only when the
// request escapes it properly.
constexpr const char* kPassword = "pa&ss<word>";
// The frozen moment of the whole fixture. It shows up as "01122026" in a look-up's birth date and
// as "2026-12-01 10:15:30 SAST" in a day-end row.
const QDateTime kNow(QDate(2026, 12, 1), QTime(10, 15, 30));

// Builds one sale line. The description also serves as the name, and a line without a code keeps
// an empty one, as the stamps in ThreeLineSale do.
RProductDetails Line(const QString& desc, int qty, double retail, double disc, const QString& vat, int pid,
                     double cost, const QString& cat, const QString& code = {}) {
  RProductDetails l;
  l.P_DescArray = l.P_NameArray = desc;
  l.Q_Array = qty;
  l.P_RealRetail = retail;
  l.P_Discount = disc;
  l.P_SoldWith_VAT_Array = vat;
  l.PID_Array = pid;
  l.P_CostArray = cost;
  l.P_CatArray = cat;
  l.P_SCode = code;
  return l;
}

// Reads an expected document from the source tree. A file that cannot be opened is reported here
// by name and yields empty text, so the caller's comparison will normally fail too.
QString Golden(const QString& name) {
  QFile f(testsupport::SourceFolder() + "/pos/payments/tests/golden/" + name);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
  return QString::fromUtf8(f.readAll());
}

// A balance reply of the service.
QString Balance(const QString& status, const QString& available, const QString& override = "false",
                const QString& message = {}) {
  // Amounts are in cents: an available balance of "995" is read as 9.95 and the threshold "50000"
  // as 500.00, while the empty threshold stays empty. The texts mix "#br", "<br>" and "=" because
  // the slip, the log and the loyalty screen each treat these marks differently.
  return FakeInfinity::Document({{"status", status},
                                 {"message", message},
                                 {"cardNumber", kCard},
                                 {"memberName", "Ann Smith"},
                                 {"printMsg", "Print=me"},
                                 {"operatorDisplay", "Welcome#brAnn"},
                                 {"customerDisplay", "Hi<br> Ann=#brBalance 12.50"},
                                 {"requestOverride", override},
                                 {"availableBalance", available},
                                 {"giftLoadThreshold", "50000"},
                                 {"bankYourChangeThreshold", ""},
                                 {"securityToken", "TOK-9"}});
}
// A reply without token, balance or member name. It answers the operations that only succeed or
// fail, and also serves as a refused look-up.
QString Status(const QString& status, const QString& message = {}, const QString& printMsg = {}) {
  return FakeInfinity::Document({{"status", status}, {"message", message}, {"printMsg", printMsg}});
}

// Joins a till from the payments fixture with a fake service of its own for each test. Tests go in
// either through the till's methods on MainForm, followed by WaitTill, or straight to the request
// class with Request.
class InfinityTest : public paymentstest::PaymentsTest {
protected:
  // The base fixture comes first, because the home folder, database and forms used below belong to
  // it. The clock is frozen before a request can put a time into a document.
  void SetUp() override {
    PaymentsTest::SetUp();
    InstallInfinity();
    platform::Clock::SetFixed(kNow);
    Service = std::make_unique<FakeInfinity>(Certificates);
    platform::IniFile ini(Home.Path("files/settings.ini"));
    // The host is written with a trailing slash, yet the calls are expected at exactly kPath, so
    // joining host and path must not double the slash.
    ini.WriteString("Infinity", "Host", Service->Host() + "/");
    ini.WriteString("Infinity", "Namespace", FakeInfinity::kNamespace);
    // The test authority has to be named here. With this setting empty the https connection is
    // refused and no request reaches the service.
    ini.WriteString("Infinity", "cafile", Certificates.CaFile());
    ini.WriteString("CReg", "CRegID", "4");
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Kestrel Stores' where YOURKEY = 1");
    MainForm->CommitWork();
    MainForm->fInfinityActive = true;
    // The last two values are told apart on the wire: a look-up sends M-77 as archStoreCode, a
    // day-end row sends ST-5. R_Inf_Token_Auth in Request takes the same two in the opposite
    // order.
    MainForm->fInfinityAuth = {"inf-user", kPassword, "M-77", "ST-5"};
    // This sale number is expected in the log rows of rewards, redemptions and gift loads;
    // look-ups log 0 instead.
    Cash->opentable_ID_Var = 321;
    Cash->opentable_ID_GUID = "{GUID-321}";
    Cash->opentable_INVDate = QDateTime(QDate(2026, 12, 1), QTime(9, 5, 7));
  }
  // Hooks, default locale and clock are process-wide, so they are put back here for the next test.
  // Some tests switch to the German locale and rely on this to undo it.
  void TearDown() override {
    TLoyaltyHooks::Infinity = {};
    QLocale::setDefault(QLocale::c());
    platform::Clock::Reset();
    PaymentsTest::TearDown();
  }
  // The three-line sale of the reward document.
  void ThreeLineSale() {
    // The figures agree with the lines: 2 x 115 = 230, 23 less 10 percent = 20.70 and 3 x 5 = 15
    // make 265.70. The two lines with VAT come to 250.70, of which 15/115 is 32.70. The first name
    // needs XML escaping and the last line has no code.
    Cash->ProductsSold = {Line("Fish & <Chips>", 2, 115, 0, "yes", 41, 50, "FOOD", "F1"),
                          Line("Bread", 1, 23, 10, "yes", 42, 8.5, "BAKERY", "6001"),
                          Line("Stamps", 3, 5, 0, "no", 43, 5, "POST")};
    Cash->TheTotalSales = Currency::FromString(u"265.70");
    Cash->DiscountTotal = Currency::FromString(u"5.70");
    Cash->Table_Vat = Currency::FromString(u"32.70");
  }
  void OneLineSale() {
    // The VAT of 5.2174 is 40 x 15 / 115 rounded to four places.
    Cash->ProductsSold = {Line("Tea", 1, 40, 0, "yes", 44, 10, "DRINKS", "T1")};
    Cash->TheTotalSales = Currency::FromString(u"40");
    Cash->DiscountTotal = Currency();
    Cash->Table_Vat = Currency::FromString(u"5.2174");
  }
  void WaitTill() {
    // Both conditions are needed: the till must be idle and its thread gone before state, log rows
    // or messages are checked. A timeout ends only this helper, so the calling test still runs on
    // into its own checks.
    ASSERT_TRUE(paymentstest::WaitFor([] { return !MainForm->gInfinityBussy && !MainForm->gInfinityThread; }, 40000));
  }
  // One request straight through the service's thread; what its handler found.
  struct RResult {
    // Holds copies of what the handler saw, so that a test can compare them after the request
    // object is done.
    bool Success = false;
    QString Message, Status, Response;
    R_Inf_Response Reply;
  };
  // Goes around the till's methods and hands the request its credentials, member, items and
  // day-end rows directly. This lets tests send combinations the till would not, such as an
  // unknown kind or a reward without a line.
  RResult Request(const QString& kind, const R_Inf_Member& member, const T_Loyalty_Inf_POS_Items& items = {},
                  const T_Loyalty_Inf_DayEnd& dayEnd = {}) {
    const R_Inf_Token_Auth auth{"INF", "inf-user", kPassword, "ST-5", "M-77"};
    RResult r;
    bool done = false;
    // The handler writes to the locals r and done by reference, so this method must not return
    // before it has run; the wait below sees to that.
    T_Loyalty_Infinity::Start(auth, member, {}, kind, items, dayEnd, [&](T_Loyalty_Infinity& t) {
      r = {t.gSuccess, t.gMessage, t.gStatusCode, t.gResponse, t.SystemResponse()};
      // Set last, so the wait cannot end before the result has been copied.
      done = true;
    });
    EXPECT_TRUE(paymentstest::WaitFor([&] { return done; }, 40000));
    return r;
  }
  static R_Inf_Member Member() {
    // The amount is text in cents: "950" stands for the 9.5 that the till's own redemption tests
    // pass as a number.
    R_Inf_Member m;
    m.card_number = kCard;
    m.last_name = "Smith";
    m.dob = QDate(2026, 12, 1);
    m.redeem.InvNumber = "321";
    m.redeem.redeem_amount = "950";
    return m;
  }
  static T_Loyalty_Inf_POS_Items OneItem() {
    // One line is enough to get a reward or redemption sent; with an empty list neither calls the
    // service.
    R_POS_Inf_Item i;
    i.description = "Tea";
    i.quantity = "1";
    i.order_date = kNow;
    return {i};
  }
  QList<FakeInfinity::Call> CallsOf(const QString& operation) {
    QList<FakeInfinity::Call> calls;
    // Keeps the order of arrival, so last() is the newest call of that operation and value(0) the
    // first.
    for (const auto& c : Service->Calls())
      if (c.Operation == operation) calls.append(c);
    return calls;
  }
  struct RLogRow {
    QString TranType, Status, CardType, CardNumber, CardGuid, MemberName, Ref1;
    // Starts at -1 so that an expected row with no sale number given cannot match a look-up's 0 by
    // accident.
    int OpentableID = -1;
    QString Points, Balance;
  };
  QList<RLogRow> LogRows() {
    QList<RLogRow> rows;
    // The optional texts are coalesced, so null and empty compare alike. The amounts pass through
    // Currency and come out without trailing zeros, for example "12.5". Ordering by ILO_ID keeps
    // the result stable.
    QSqlQuery q = ExecSql(Sql(), "select ILO_TRANTYPE, ILO_STATUS, coalesce(ILO_CARDTYPE, ''), "
                                 "coalesce(ILO_CARDNUMBER, ''), coalesce(ILO_CARD_GUID, ''), "
                                 "coalesce(ILO_MEMBERNAME, ''), coalesce(ILO_REF_1, ''), ILO_OPENTABLEID, ILO_POINTS, "
                                 "ILO_AVAILABLEBALANCE from INT_LOYALTY order by ILO_ID");
    while (q.next())
      rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                   q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toInt(),
                   Currency::FromVariant(q.value(8)).ToString(), Currency::FromVariant(q.value(9)).ToString()});
    return rows;
  }

  // Declared before the service that is built with it, and therefore destroyed after it.
  testsupport::TestCertificates Certificates;
  std::unique_ptr<FakeInfinity> Service;
};

// --- The service ---

TEST_F(InfinityTest, EachRequestCallsItsOperationWithItsPartsInOrder) {
  // Reward and redemption need sale lines, since without them they make no call at all.
  ThreeLineSale();
  for (const char* op : {"loginGetBalance", "uploadBatch", "redeemTransaction", "giftLoad", "uploadDailySalesBatch"})
    Service->SetResult(op, Status("OK"));
  struct Case {
    std::function<void()> start;
    QString operation;
    QStringList parts;
  };
  // The part names are compared as a list, so a changed order fails just as a missing part does. A
  // redemption identifies itself by the token alone; the other operations carry the user name and
  // password.
  const Case cases[] = {
      {[] { MainForm->Infinity_GetMember(kCard); }, "loginGetBalance",
       {"sourceId", "username", "password", "cardNumber", "birthDate", "idNumber", "surname", "archStoreCode"}},
      {[] { MainForm->InfinityLoyalty_EarnPoints(kCard); }, "uploadBatch",
       {"sourceId", "username", "password", "batchXml"}},
      {[] {
         // Set by hand because the plain OK given to the earlier look-up holds no token. The same
         // value is looked for in the sent redemption further down.
         MainForm->gInfinityToken = "TOK-1";
         MainForm->InfinityLoyalty_RedeemPoints(kCard, 9.5);
       },
       "redeemTransaction", {"token", "trxXmlRequest"}},
      {[] { MainForm->InfinityLoyalty_GiftLoad("7700000000001", 50); }, "giftLoad",
       {"sourceId", "username", "password", "giftTrxVOXml"}},
      {[] { MainForm->InfinityDayEnd(false, kNow, kNow, 0); }, "uploadDailySalesBatch",
       {"sourceId", "username", "password", "dailySalesBatchXML"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation.toStdString());
    c.start();
    // Waiting out each request before the next one starts makes the last recorded call belong to
    // the current case.
    WaitTill();
    const auto calls = Service->Calls();
    ASSERT_FALSE(calls.isEmpty());
    const FakeInfinity::Call& call = calls.last();
    EXPECT_TRUE(call.Soap);
    EXPECT_EQ(call.Path, FakeInfinity::kPath);
    EXPECT_EQ(call.Query, "wsdl");
    // The header has to be present and hold two quote characters, meaning an empty quoted action,
    // rather than an empty value.
    EXPECT_EQ(call.Headers.value("soapaction"), "\"\"");
    EXPECT_TRUE(call.Headers.value("content-type").startsWith("text/xml")) << call.Headers.value("content-type").data();
    EXPECT_EQ(call.Namespace, FakeInfinity::kNamespace);
    EXPECT_EQ(call.Operation, c.operation);
    QStringList parts;
    for (const auto& p : call.Parameters) parts << p.first;
    EXPECT_EQ(parts, c.parts);
    // Picks out the operations that carry credentials; the redemption's list starts with the token
    // and is skipped.
    if (c.parts.first() == "sourceId") {
      EXPECT_EQ(call.Param("sourceId"), "INF");
      EXPECT_EQ(call.Param("username"), "inf-user");
      // Compared after the service has parsed the envelope, so the special characters must have
      // survived escaping and reading.
      EXPECT_EQ(call.Param("password"), kPassword);
    }
  }
  const auto balance = CallsOf("loginGetBalance");
  ASSERT_EQ(balance.size(), 1);
  EXPECT_EQ(balance[0].Param("cardNumber"), kCard);
  EXPECT_EQ(balance[0].Param("birthDate"), "01122026") << "today's date as ddmmyyyy";
  EXPECT_EQ(balance[0].Param("archStoreCode"), "M-77");
  EXPECT_EQ(CallsOf("redeemTransaction").value(0).Param("token"), "TOK-1");

  // Nothing of the exchange is written to the program folder.
  QDirIterator files(Home.Path(""), QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    // The text searched for is the tail of kPassword in its plain form.
    QFile f(files.next());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("ss<word>")) << f.fileName().toStdString();
  }
}

// Compares the inner document of each operation with a stored file. This depends on the frozen
// clock and the fixed sale number, since dates and numbers are part of the bytes.
TEST_F(InfinityTest, TheDocumentsAreSentByteForByteAsTheServiceReadsThem) {
  for (const char* op : {"uploadBatch", "redeemTransaction", "giftLoad", "uploadDailySalesBatch"})
    Service->SetResult(op, Status("OK"));
  // The first day-end row. Its sale number is also its last line number, a pairing that SentRows
  // checks for batches the till builds itself.
  R_Inf_DayEnd a;
  a.NowDate = kNow;
  a.TranDate = QDateTime(QDate(2026, 11, 30), QTime(18, 20));
  a.INVNumber = a.lastLineNumber = "501";
  a.InvTotal = "100.00";
  a.Card = kCard;
  a.FloatID = "7";
  a.StoreCode = "ST-5";
  a.Void = "false";
  // Starts as a copy, so both rows share the extraction time, float and store. The account and
  // card get characters that need escaping, and the time gets seconds that are not zero.
  R_Inf_DayEnd b = a;
  b.TranDate = QDateTime(QDate(2026, 12, 1), QTime(8, 0, 5));
  b.INVNumber = b.lastLineNumber = "502";
  b.ClientAccNo = "ACC&1";
  b.InvTotal = "12.50";
  b.Card = "CARD<2>";
  struct Case {
    const char* name;
    std::function<void()> send;
    QString operation, part, golden;
  };
  // The order matters for the last check of the test: the reward and redemption put kCard into the
  // till first, and the gift loads then use another number that must not replace it.
  const Case cases[] = {
      {"a reward of three lines",
       [this] {
         ThreeLineSale();
         MainForm->InfinityLoyalty_EarnPoints(kCard);
       },
       "uploadBatch", "batchXml", "infinity_reward.xml"},
      {"a redemption of 9.5",
       [this] {
         OneLineSale();
         MainForm->gInfinityToken = "TOK-9";
         MainForm->InfinityLoyalty_RedeemPoints(kCard, 9.5);
       },
       "redeemTransaction", "trxXmlRequest", "infinity_redeem.xml"},
      {"a gift load of 50", [] { MainForm->InfinityLoyalty_GiftLoad("7700000000001", 50); }, "giftLoad",
       "giftTrxVOXml", "infinity_giftload_50.xml"},
      {"a gift load of 12.5", [] { MainForm->InfinityLoyalty_GiftLoad("7700000000001", 12.5); }, "giftLoad",
       "giftTrxVOXml", "infinity_giftload_12_5.xml"},
      {"a day end with rows", [&] { Request("DayEnd", {}, {}, {a, b}); }, "uploadDailySalesBatch",
       "dailySalesBatchXML", "infinity_dayend_rows.xml"},
      {"a day end without rows", [&] { Request("DayEnd", {}, {}, {}); }, "uploadDailySalesBatch",
       "dailySalesBatchXML", "infinity_dayend_empty.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gift load and day end each appear twice in the table, so the count is taken per case.
    // Exactly one more call is expected, which also catches a request sent twice.
    const qsizetype before = CallsOf(c.operation).size();
    c.send();
    WaitTill();
    const auto calls = CallsOf(c.operation);
    ASSERT_EQ(calls.size(), before + 1);
    // This is the part as the service decoded it from the envelope, so the document inside it can
    // be parsed by itself.
    const QString sent = calls.last().Param(c.part);
    EXPECT_EQ(sent.toStdString(), Golden(c.golden).toStdString());
    // Each document is well-formed XML on its own.
    QXmlStreamReader doc(sent);
    while (!doc.atEnd()) doc.readNext();
    // The reading loop also ends at the first error, so this check tells a finished document from
    // a broken one.
    EXPECT_FALSE(doc.hasError()) << doc.errorString().toStdString();
  }
  EXPECT_EQ(MainForm->gInfinityCard, kCard) << "a gift load leaves the member's card alone";
}

// Checks how the request class turns raw replies into results, without the till's state or log.
// The last fields of each case are expected values in the order of the struct, with an empty
// string where nothing may be read.
TEST_F(InfinityTest, RepliesAreReadIntoTheResults) {
  struct Case {
    const char* name;
    const char* kind;
    QString operation;
    FakeInfinity::Reply reply;
    bool success;
    QString status, message, balance, giftThreshold, changeThreshold, token, printMsg, memberName;
  };
  // Wraps a document as a prompt 200 answer. The number after the body is a delay in milliseconds
  // and the flag after that drops the connection without an answer.
  const auto result = [](const QString& op, const QString& doc) {
    return FakeInfinity::Reply{200, FakeInfinity::ResultEnvelope(op, doc), 0, false, "text/xml"};
  };
  const QString b = "loginGetBalance";
  // The status is accepted in any of the spellings OK, Ok and ok. A balance that is no number
  // passes through as it came. A refusal still gives up its token, but not its balance, print text
  // or member name. A status outside the response element counts as absent. A successful reward
  // replaces the service's message with a fixed text, while a gift load leaves it empty.
  const Case cases[] = {
      {"OK with cents", "GetBalance", b, result(b, Balance("OK", "995")), true, "OK", "", "9.95", "500.00", "",
       "TOK-9", "Print=me", "Ann Smith"},
      {"Ok with a balance that is no number", "GetBalance", b, result(b, Balance("Ok", "n/a")), true, "Ok", "", "n/a",
       "500.00", "", "TOK-9", "Print=me", "Ann Smith"},
      {"refused, the token still read", "GetBalance", b, result(b, Balance("Declined", "995", "false", "Card blocked")),
       false, "Declined", "Card blocked", "", "", "", "TOK-9", "", ""},
      {"no response element", "GetBalance", b, result(b, "<InfinityResponse><status>OK</status></InfinityResponse>"),
       false, "", "", "", "", "", "", "", ""},
      {"not well-formed", "GetBalance", b, result(b, "<InfinityResponse><response><status>OK</status>"), false, "", "",
       "", "", "", "", "", ""},
      {"a SOAP fault", "GetBalance", b, {500, FakeInfinity::FaultEnvelope("Server busy"), 0, false, "text/xml"}, false,
       "", "", "", "", "", "", "", ""},
      {"no answer", "GetBalance", b, {200, "", 0, true}, false, "", "", "", "", "", "", "", ""},
      {"a reward", "Reward", "uploadBatch", result("uploadBatch", Status("OK", "ignored")), true, "OK",
       "Infinity Transaction Submitted", "", "", "", "", "", ""},
      {"a redemption", "Redeem", "redeemTransaction", result("redeemTransaction", Status("OK")), true, "OK",
       "Infinity Transaction Redeemed", "", "", "", "", "", ""},
      {"a gift load", "GiftLoad", "giftLoad", result("giftLoad", Status("ok", "", "Loaded#br50")), true, "ok", "", "",
       "", "", "", "Loaded#br50", ""},
      {"a refused gift load", "GiftLoad", "giftLoad", result("giftLoad", Status("ERROR", "Card not a gift card")),
       false, "ERROR", "Card not a gift card", "", "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the reply of the previous case for this operation, so the cases do not depend on
    // each other.
    Service->SetReply(c.operation, c.reply);
    // The same member and line go with every kind, which lets the checks on the request's own data
    // below apply to all cases.
    const RResult r = Request(c.kind, Member(), OneItem());
    EXPECT_EQ(r.Success, c.success);
    EXPECT_EQ(r.Status, c.status);
    EXPECT_EQ(r.Message, c.message);
    EXPECT_EQ(r.Reply.balance.balance, c.balance);
    EXPECT_EQ(r.Reply.balance.giftLoadThreshold, c.giftThreshold);
    EXPECT_EQ(r.Reply.balance.bankChangeThreshold, c.changeThreshold);
    EXPECT_EQ(r.Reply.token, c.token);
    EXPECT_EQ(r.Reply.printMsg, c.printMsg);
    // The full name from the reply lands in first_name; last_name keeps what the request was
    // given.
    EXPECT_EQ(r.Reply.member.first_name, c.memberName);
    // The request's card, sale and amount are there for the handler whatever the outcome.
    EXPECT_EQ(r.Reply.member.card_number, kCard);
    EXPECT_EQ(r.Reply.member.last_name, "Smith");
    EXPECT_EQ(r.Reply.member.redeem.InvNumber, "321");
    // The amount was set inside the member's redeem record and is expected in the reply's own
    // redeem record as well.
    EXPECT_EQ(r.Reply.redeem.redeem_amount, "950");
  }
  // The balance in the till's own number format.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // The reply is the same 995 cents as in the first case, and only the default locale differs:
  // 9.95 there, 9,95 here.
  Service->SetResult(b, Balance("OK", "995"));
  EXPECT_EQ(Request("GetBalance", Member()).Reply.balance.balance, "9,95");
}

// Covers the failures where Message stays empty and Response tells what happened, and the requests
// that end before any call.
TEST_F(InfinityTest, AFailedRewardKeepsTheFailureAsTheReplyAndRequestsWithoutCallsSendNothing) {
  Service->SetReply("uploadBatch", {500, FakeInfinity::FaultEnvelope("Batch store down"), 0, false, "text/xml"});
  RResult r = Request("Reward", Member(), OneItem());
  EXPECT_FALSE(r.Success);
  EXPECT_TRUE(r.Message.isEmpty());
  // The fault's text is kept as the response, so the reason for a failed reward is not lost
  // although no message is set.
  EXPECT_EQ(r.Response, "Batch store down");
  // An answer of 100 MB is not read.
  Service->SetReply("uploadBatch", {200, QByteArray(100 * 1024 * 1024, ' '), 0, false, "text/xml"});
  // The body of blanks is far over the limit of 4 MB, so the call must end with its own
  // explanation rather than with the content.
  r = Request("Reward", Member(), OneItem());
  EXPECT_FALSE(r.Success);
  EXPECT_EQ(r.Response, "The answer is larger than 4 MB");
  // Taken after the two calls above, which did reach the service, so that the loop can be shown to
  // add none.
  const qsizetype sent = Service->Calls().size();
  // A reward or redemption without a line, and a kind the service does not know, call nothing.
  for (const char* kind : {"Reward", "Redeem", "getbalance", "Balance"}) {
    SCOPED_TRACE(kind);
    // The list of lines is empty for all four kinds. "Reward" and "Redeem" are stopped by that,
    // the other two by their names; "getbalance" shows that the kind is matched with upper and
    // lower case.
    r = Request(kind, Member(), {});
    EXPECT_FALSE(r.Success);
    EXPECT_TRUE(r.Message.isEmpty());
    EXPECT_TRUE(r.Response.isEmpty());
  }
  EXPECT_EQ(Service->Calls().size(), sent);
}

// The settings are changed between requests and take effect on the next one. In each part only one
// thing is wrong, so the failure can be put down to it.
TEST_F(InfinityTest, AServiceThatIsSilentUntrustedOrNotHttpsEndsAsAFailure) {
  platform::IniFile ini(Home.Path("files/settings.ini"));
  // Silent: the call gives up after the setting's seconds instead of holding the till.
  ini.WriteString("Infinity", "TimeOut", "1");
  // The answer would be a good one after 30 seconds. Request waits up to 40, so a request that
  // ignored the one-second setting would come back successful and fail the check below.
  Service->SetReply("loginGetBalance", {200, FakeInfinity::ResultEnvelope("loginGetBalance", Balance("OK", "1")),
                                        30000, false, "text/xml"});
  RResult r = Request("GetBalance", Member());
  EXPECT_FALSE(r.Success);
  EXPECT_TRUE(r.Message.isEmpty());
  // The short limit is removed and the reply made prompt, so that the next two failures cannot
  // come from the time-out.
  ini.WriteString("Infinity", "TimeOut", "");
  Service->SetResult("loginGetBalance", Balance("OK", "1"));
  // A host whose certificate the till's authorities do not vouch for gets no request.
  const qsizetype before = Service->Calls().size();
  ini.WriteString("Infinity", "cafile", "");
  r = Request("GetBalance", Member());
  EXPECT_FALSE(r.Success);
  EXPECT_EQ(Service->Calls().size(), before);
  // The credentials never go to a plain http address.
  ini.WriteString("Infinity", "cafile", Certificates.CaFile());
  // The authority is back in place and the port is the same, so the scheme is the only difference
  // left. Unlike the time-out, this failure gives a message.
  ini.WriteString("Infinity", "Host", QString("http://127.0.0.1:%1").arg(QUrl(Service->Host()).port()));
  r = Request("GetBalance", Member());
  EXPECT_FALSE(r.Success);
  EXPECT_TRUE(r.Message.contains("https")) << r.Message.toStdString();
  EXPECT_EQ(Service->Calls().size(), before);
}

// --- The till ---

TEST_F(InfinityTest, EachOutcomeSetsTheStateLogsItsRowAndShowsWhatItShould) {
  OneLineSale();
  // Longer than the log keeps: the message box must show all 300 characters, while the row holds
  // the first 250.
  const QString longMessage = QString(300, 'x');
  // The operation and document set the fake reply, and the remaining fields are what the till must
  // show afterwards.
  struct Case {
    const char* name;
    std::function<void()> start;
    QString operation, document;
    bool success;
    QString comment;  // after the request; "<kept>" when the one before stays
    QString message;  // the message box, "<none>" for none
    RLogRow row;
  };
  // These stand for "unchanged" and "no box", so an empty string in the table keeps its plain
  // meaning.
  const QString kept = "<kept>", none = "<none>";
  // The customer text "Hi<br> Ann=#brBalance 12.50" becomes "Hi<br> Ann", a line break and
  // "Balance 12.50" on the slip, but is logged as "Hi Ann=#brBalance 12.50". An override request
  // logs "complete" with the reply's token, yet counts as no success and leaves the till's token
  // alone. A refused look-up opens no box. Redeemed points are logged in cents, 950 for 9.5, and
  // gift loads as the amount itself, 12.5.
  const Case cases[] = {
      {"a balance", [] { MainForm->Infinity_GetMember(kCard); }, "loginGetBalance", Balance("OK", "1250"), true,
       "Hi<br> Ann\r\nBalance 12.50", none,
       {"infinity_getbalance", "complete", "infinityLoyalty", kCard, "TOK-9", "Ann Smith",
        "Hi Ann=#brBalance 12.50", 0, "0", "12.5"}},
      {"a balance that asks for an override", [] { MainForm->Infinity_GetMember(kCard); }, "loginGetBalance",
       Balance("OK", "7700", "True"), false, "Card now allowed or active",
       "Supervisor need to override this card to continue",
       {"infinity_getbalance", "complete", "infinityLoyalty", kCard, "TOK-9", "Ann Smith",
        "Hi Ann=#brBalance 12.50", 0, "0", "77"}},
      {"a refused balance", [] { MainForm->Infinity_GetMember(kCard); }, "loginGetBalance",
       Status("Declined", "Card blocked", "null"), false, kept, none,
       {"infinity_getbalance", "error", "infinityLoyalty", kCard, "", "", "", 0, "0", "0"}},
      {"a balance that is no number", [] { MainForm->Infinity_GetMember(kCard); }, "loginGetBalance",
       Balance("OK", "n/a"), true, "Hi<br> Ann\r\nBalance 12.50", none,
       {"infinity_getbalance", "complete", "infinityLoyalty", kCard, "TOK-9", "Ann Smith",
        "Hi Ann=#brBalance 12.50", 0, "0", "0"}},
      {"a reward, the slip text there before kept", [] { MainForm->InfinityLoyalty_EarnPoints(kCard); },
       "uploadBatch", Status("OK"), true, kept, none,
       {"infinity_reward", "complete", "infinityLoyalty", kCard, "", "", "Infinity Transaction Submitted", 321, "0",
        "0"}},
      {"a refused reward", [] { MainForm->InfinityLoyalty_EarnPoints(kCard); }, "uploadBatch",
       Status("Error", "Batch <br>refused"), false, kept, "Batch <br>refused",
       {"infinity_reward", "error", "infinityLoyalty", kCard, "", "", "Batch refused", 321, "0", "0"}},
      {"a refused reward with a long message", [] { MainForm->InfinityLoyalty_EarnPoints(kCard); }, "uploadBatch",
       Status("Error", longMessage), false, kept, longMessage,
       {"infinity_reward", "error", "infinityLoyalty", kCard, "", "", QString(250, 'x'), 321, "0", "0"}},
      {"a redemption", [] { MainForm->InfinityLoyalty_RedeemPoints(kCard, 9.5); }, "redeemTransaction", Status("OK"),
       true, "Infinity Transaction Redeemed", none,
       {"infinity_redeem", "complete", "infinityLoyalty", kCard, "", "", "Infinity Transaction Redeemed", 321, "950",
        "0"}},
      {"a refused redemption", [] { MainForm->InfinityLoyalty_RedeemPoints(kCard, 9.5); }, "redeemTransaction",
       Status("Error", "Not enough points"), false, kept, "Not enough points",
       {"infinity_redeem", "error", "infinityLoyalty", kCard, "", "", "Not enough points", 321, "950", "0"}},
      {"a gift load", [] { MainForm->InfinityLoyalty_GiftLoad(kCard, 12.5); }, "giftLoad",
       Status("OK", "", "Loaded=#br12.50"), true, "Loaded\r\n12.50", none,
       {"infinity_giftload", "complete", "infinityLoyalty", kCard, "", "", "Loaded=#br12.50", 321, "12.5", "0"}},
      {"a refused gift load", [] { MainForm->InfinityLoyalty_GiftLoad(kCard, 12.5); }, "giftLoad",
       Status("Error", "Not a gift card", "ignored"), false, kept, "Not a gift card",
       {"infinity_giftload", "error", "infinityLoyalty", kCard, "", "", "Not a gift card", 321, "12.5", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, because exactly one row is expected afterwards.
    ExecSql(Sql(), "delete from INT_LOYALTY");
    MainForm->CommitWork();
    // Known old values are planted in the slip text, token and balance, so that both a change and
    // the lack of one can be seen.
    MainForm->gInfinitySlip.comment = "before";
    MainForm->gInfinityToken = "TOK-OLD";
    MainForm->gInfinity_Redeem_Bal = 3;
    Service->SetResult(c.operation, c.document);
    // Has to be announced before the request starts, since the box opens while WaitTill is
    // running.
    if (c.message != none) Dialogs->ExpectMessage(c.message);
    c.start();
    WaitTill();
    if (c.message != none) {
      ASSERT_FALSE(Dialogs->Messages().isEmpty());
      EXPECT_EQ(Dialogs->Messages().last(), c.message) << "shown unchanged";
    }
    EXPECT_EQ(MainForm->gInfinitySuccess, c.success);
    EXPECT_EQ(MainForm->gInfinitySlip.comment, c.comment == kept ? QString("before") : c.comment);
    // Only a look-up that succeeded may replace the token and balance. The override case is a
    // look-up too, but has success false and so must keep the old ones.
    const bool balance = c.operation == "loginGetBalance" && c.success;
    EXPECT_EQ(MainForm->gInfinityToken, balance ? QString("TOK-9") : QString("TOK-OLD"));
    // Three results are possible: the planted 3 when nothing may change, 0 when the balance was no
    // number, and 12.5 from 1250 cents.
    EXPECT_DOUBLE_EQ(MainForm->gInfinity_Redeem_Bal, !balance ? 3 : c.row.Balance == "0" ? 0 : 12.5);
    const auto rows = LogRows();
    ASSERT_EQ(rows.size(), 1);
    const RLogRow& r = rows[0];
    EXPECT_EQ(r.TranType, c.row.TranType);
    EXPECT_EQ(r.Status, c.row.Status);
    EXPECT_EQ(r.CardType, c.row.CardType);
    EXPECT_EQ(r.CardNumber, c.row.CardNumber);
    EXPECT_EQ(r.CardGuid, c.row.CardGuid);
    EXPECT_EQ(r.MemberName, c.row.MemberName);
    EXPECT_EQ(r.Ref1, c.row.Ref1);
    EXPECT_EQ(r.OpentableID, c.row.OpentableID);
    EXPECT_EQ(r.Points, c.row.Points);
    EXPECT_EQ(r.Balance, c.row.Balance);
  }
}

// Follows the slip text, token and balance through one sale, from look-up to reset. A reward
// writes its text only when the slip has none, while a redemption always replaces what is there.
TEST_F(InfinityTest, ARewardAfterARedemptionKeepsTheRedemptionsSlipTextUntilTheNextSale) {
  OneLineSale();
  Service->SetResult("redeemTransaction", Status("OK"));
  Service->SetResult("uploadBatch", Status("OK"));
  Service->SetResult("loginGetBalance", Balance("OK", "1250"));
  // Supplies the token that the redemption must send and the balance of 12.5 that must outlive the
  // reset.
  MainForm->Infinity_GetMember(kCard);
  WaitTill();
  // A reward without a slip text gives it its own.
  MainForm->gInfinitySlip.comment.clear();
  MainForm->InfinityLoyalty_EarnPoints(kCard);
  WaitTill();
  EXPECT_EQ(MainForm->gInfinitySlip.comment, "Infinity Transaction Submitted");
  // The reward's text is still in place and is overwritten; the second reward then finds the
  // redemption's text and leaves it.
  MainForm->InfinityLoyalty_RedeemPoints(kCard, 9.5);
  WaitTill();
  MainForm->InfinityLoyalty_EarnPoints(kCard);
  WaitTill();
  EXPECT_EQ(MainForm->gInfinitySlip.comment, "Infinity Transaction Redeemed");
  EXPECT_EQ(CallsOf("redeemTransaction").value(0).Param("token"), "TOK-9") << "the look-up's token is sent";

  // The slip prints the text while the last request succeeded.
  TSlipFieldFeed feed(*Cash);
  FillSlipInfinity(feed.Integrations);
  // Only the end is compared, so other comment text may stand before the loyalty text.
  EXPECT_TRUE(feed.Value("CommentMemo").toString().endsWith("Infinity Transaction Redeemed"));
  Service->SetResult("uploadBatch", Status("Error", "Offline"));
  // This refusal turns the success flag off. A refused reward does not touch the slip text itself,
  // so it is the flag that keeps the text off the slip.
  Dialogs->ExpectMessage("Offline");
  MainForm->InfinityLoyalty_EarnPoints(kCard);
  WaitTill();
  // The feed is filled again because the failed reward happened after its first filling.
  FillSlipInfinity(feed.Integrations);
  EXPECT_FALSE(feed.Value("CommentMemo").toString().contains("Infinity Transaction Redeemed"));

  // A new sale starts without the member; the last balance stays until the next look-up.
  TCashFormHooks::ResetLoyaltyState(*Cash);
  EXPECT_FALSE(MainForm->gInfinitySuccess);
  EXPECT_TRUE(MainForm->gInfinitySlip.comment.isEmpty());
  EXPECT_TRUE(MainForm->gInfinityCard.isEmpty());
  EXPECT_TRUE(MainForm->gInfinityToken.isEmpty());
  // Still the 1250 cents of the look-up at the start, although card and token are gone.
  EXPECT_DOUBLE_EQ(MainForm->gInfinity_Redeem_Bal, 12.5);
}

// Each case has one reason not to start. Card, busy flag, thread and recorded calls are all
// checked, so a request that began but failed would be noticed too.
TEST_F(InfinityTest, NothingStartsForABlankCardACreditNoteOrTheIntegrationOff) {
  OneLineSale();
  Service->SetResult("loginGetBalance", Balance("OK", "100"));
  struct Case {
    const char* name;
    QString card;
    bool credit, active;
  };
  const Case cases[] = {
      {"blank card", "   ", false, true}, {"credit note", kCard, true, true}, {"integration off", kCard, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cash->gCreditDetails.CreditFlag = c.credit;
    MainForm->fInfinityActive = c.active;
    // A marker that shows whether a refused request had already taken over the card it was given.
    MainForm->gInfinityCard = "before";
    MainForm->InfinityLoyalty_EarnPoints(c.card);
    MainForm->InfinityLoyalty_RedeemPoints(c.card, 5);
    MainForm->InfinityLoyalty_GiftLoad(c.card, 5);
    // Left out for the credit note, because a look-up does start there; the end of the test shows
    // it.
    if (!c.credit) MainForm->Infinity_GetMember(c.card);
    // The day end asks only whether the integration is on.
    if (!c.active) MainForm->InfinityDayEnd(false, kNow, kNow, 0);
    // Looked at without waiting, since nothing should have been started that could be waited for.
    EXPECT_FALSE(MainForm->gInfinityBussy);
    EXPECT_FALSE(MainForm->gInfinityThread);
    EXPECT_EQ(MainForm->gInfinityCard, "before");
  }
  EXPECT_TRUE(Service->Calls().isEmpty());
  // The look-up does not care about a credit note.
  MainForm->fInfinityActive = true;
  Cash->gCreditDetails.CreditFlag = true;
  MainForm->Infinity_GetMember(kCard);
  WaitTill();
  // One call in total, so none of the cases above sent a look-up late.
  EXPECT_EQ(CallsOf("loginGetBalance").size(), 1);
  EXPECT_EQ(MainForm->gInfinityCard, kCard);
}

// The first half checks what the open loyalty screen appends to its information text, the second
// how a chosen amount enters the sale.
TEST_F(InfinityTest, TheLoyaltyScreenShowsTheOperatorTextAndTheChosenAmountBecomesADiscountLine) {
  Service->SetResult("loginGetBalance", Balance("OK", "2000"));
  TfrmCustomerLoyalty form;
  form.show();
  QApplication::processEvents();
  form.Do_InfinityLoyaltyChecks = true;
  form.lb_Info->setText("Info");
  // The blanks around the number must be trimmed, as the card is compared exactly after the
  // search.
  form.EDTCELL->setText(QString(" %1 ").arg(kCard));
  // No WaitTill follows: the search itself must not return before the reply has been read and
  // shown.
  form.DoClientSearch();
  EXPECT_EQ(MainForm->gInfinityCard, kCard);
  // From "Welcome#brAnn" the screen makes two lines, set off by a blank and a line feed. Only the
  // end is compared, since the search may add text of its own.
  EXPECT_TRUE(form.lb_Info->text().endsWith(" \nWelcome\r\nAnn")) << form.lb_Info->text().toStdString();
  // A refused look-up shows its message; any other request only a blank and a line break.
  Service->SetResult("loginGetBalance", Status("Declined", "Card#br blocked"));
  form.lb_Info->setText("Info");
  MainForm->Infinity_GetMember(kCard);
  WaitTill();
  // The label was set back to "Info", so the whole text can be compared. The request came from the
  // main form, and the open screen still showed its outcome.
  EXPECT_EQ(form.lb_Info->text(), "Info \nCard\r\n blocked");
  OneLineSale();
  Service->SetResult("uploadBatch", Status("OK"));
  form.lb_Info->setText("Info");
  MainForm->InfinityLoyalty_EarnPoints(kCard);
  WaitTill();
  EXPECT_EQ(form.lb_Info->text(), "Info \n");

  // The last argument chooses the description: false gives "Loyalty Points", true gives "Loyalty
  // Voucher". The amount is passed as positive and stored as a negative price, 12.5 becoming
  // -12.5.
  MainForm->ApplyVetroLoyalty_Inf(true, 12.5, false);
  MainForm->ApplyVetroLoyalty_Inf(true, 5, true);
  ASSERT_EQ(Cash->ProductsSold.size(), 3);
  EXPECT_EQ(Cash->ProductsSold[1].P_DescArray, "Loyalty Points");
  EXPECT_DOUBLE_EQ(Cash->ProductsSold[1].P_RealRetail, -12.5);
  EXPECT_EQ(Cash->ProductsSold[1].P_CatArray, "CUSTOM DISCOUNT");
  EXPECT_EQ(Cash->ProductsSold[2].P_DescArray, "Loyalty Voucher");
  // Nothing without the checks, with the integration off or without an amount.
  MainForm->ApplyVetroLoyalty_Inf(false, 5, true);
  MainForm->ApplyVetroLoyalty_Inf(true, 0, true);
  MainForm->fInfinityActive = false;
  MainForm->ApplyVetroLoyalty_Inf(true, 5, true);
  // Still the tea and the two discount lines, so none of the three calls above added one.
  EXPECT_EQ(Cash->ProductsSold.size(), 3);
}

// --- The day-end upload ---

class InfinityDayEndTest : public InfinityTest {
protected:
  // A closed (or other) sale in the permanent or the current-period headers, with its loyalty rows.
  void StoreSale(int id, bool permanent, const QDateTime& when, const char* total, const QString& comment,
                 const QList<QPair<QString, QString>>& loyalty, const QString& card = kCard) {
    // Sale and loyalty rows are written as one unit, so a selection cannot meet a sale whose
    // rewards are missing. The table name is put in with arg because SQL parameters can only stand
    // for values.
    RunWriteUnit([&](const QSqlDatabase& db) {
      ExecSql(db, QString("insert into %1 (OPENTABLEID, INVDATESTAMP, COMMENT, TOTAL, GUID) values (?, ?, ?, ?, ?)")
                      .arg(permanent ? "OPENTABEL" : "OPENTABLETEMP"),
              {id, when, comment, total, QString("{G-%1}").arg(id)});
      // Writes one row per pair, duplicates included; sale 604 uses this to have two completed
      // rewards.
      for (const auto& [type, status] : loyalty)
        ExecSql(db, "insert into INT_LOYALTY (ILO_ID, ILO_TRANTYPE, ILO_STATUS, ILO_OPENTABLEID, ILO_CARDNUMBER) "
                    "values (-1, ?, ?, ?, ?)",
                {type, status, id, card});
    });
  }
  // The rows of the batch as sent: number, card, total, voided; sorted, since the store imposes no order.
  QStringList SentRows() {
    const auto calls = CallsOf("uploadDailySalesBatch");
    // Keeps a batch that was not sent apart from one sent without rows, which gives an empty list.
    if (calls.isEmpty()) return {"<nothing sent>"};
    QXmlStreamReader r(calls.last().Param("dailySalesBatchXML"));
    QStringList rows;
    // Collects the fields of the current transaction until its closing element turns them into one
    // line of text.
    QHash<QString, QString> row;
    while (!r.atEnd()) {
      r.readNext();
      // The three container elements must be left out, because readElementText reports an error
      // when it meets a child element.
      if (r.isStartElement() && r.name() != QLatin1String("DailySalesTransactionVO") &&
          r.name() != QLatin1String("DailySalesBatch") && r.name() != QLatin1String("DailySalesTransactions"))
        row.insert(r.name().toString(), r.readElementText());
      // After a field has been read the reader stands on that field's own end tag, so this matches
      // only at the end of a whole transaction.
      if (r.isEndElement() && r.name() == QLatin1String("DailySalesTransactionVO")) {
        // Fields that are the same for each row are checked here and kept out of the text. The
        // close number 7 is what the test passes to InfinityDayEnd, so a test that reads rows with
        // this helper has to use it too.
        EXPECT_EQ(row.value("lastLineNumber"), row.value("transactionTrackingNumber"));
        EXPECT_EQ(row.value("storeCloseNumber"), "7");
        EXPECT_EQ(row.value("archStoreCode"), "ST-5");
        EXPECT_EQ(row.value("extractedDate"), "2026-12-01 10:15:30 SAST");
        rows << QStringList{row.value("transactionTrackingNumber"), row.value("cardNumber"),
                            row.value("transactionTotal"), row.value("transactionVoided"), row.value("transactionDate")}
                    .join(' ');
        // Without this a field missing from the next transaction would show the value of the one
        // before.
        row.clear();
      }
    }
    // A malformed document also ends the loop above, and would otherwise pass as a short batch.
    EXPECT_FALSE(r.hasError());
    rows.sort();
    return rows;
  }
  // Counts the batches logged, not the sales in them.
  int DayEndRows() { return Value("select count(*) from INT_LOYALTY where ILO_TRANTYPE = 'DayEnd'").toInt(); }

  // The period's rewarded closed sales, both tables, through the picker.
  void SelectsTheRewardedClosedSalesOfThePeriod() {
    // The totals are sent in the till's own number format, which is why 12.5 is expected as
    // "12,50" below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The first time lies inside the period set in the picker, the second on the day before it
    // starts.
    const QDateTime in(QDate(2026, 11, 30), QTime(12, 0)), out(QDate(2026, 11, 28), QTime(12, 0));
    const QPair<QString, QString> reward{"infinity_reward", "complete"};
    // Sales 601 and 602 are the plain matches, one in each table; 602 has another card and a time
    // one minute later to show that both are taken per sale.
    StoreSale(601, true, in, "100", "closed", {reward});
    StoreSale(602, false, in.addSecs(60), "12.5", "closed", {reward}, "7700000000001");
    // Left out because its reward failed.
    StoreSale(603, false, in, "9", "closed", {{"infinity_reward", "error"}});
    // Two completed rewards give two equal rows in the batch; the redemption adds none.
    StoreSale(604, true, in, "20", "closed", {reward, reward, {"infinity_redeem", "complete"}});
    // Left out because the sale is not marked closed, although its reward was completed.
    StoreSale(605, false, in, "30", "credit", {reward});
    // Left out only for its date.
    StoreSale(606, true, out, "40", "closed", {reward});
    // Left out because a look-up alone is no reward.
    StoreSale(607, false, in, "50", "closed", {{"infinity_getbalance", "complete"}});
    Service->SetResult("uploadDailySalesBatch", Status("OK"));
    // The dialog is answered in advance by setting its dates directly. They must replace the
    // moment passed to InfinityDayEnd, which would match none of the sales.
    Dialogs->ExpectModal("TSelectDateForm", [](platform::Form& f) {
      auto& picker = static_cast<TSelectDateForm&>(f);
      picker.StartDate = QDateTime(QDate(2026, 11, 29), QTime(0, 0));
      picker.EndDate = QDateTime(QDate(2026, 11, 30), QTime(23, 59, 59));
      return int(platform::mrOk);
    });
    // The first argument asks for the picker, and the 7 becomes the storeCloseNumber of each row.
    MainForm->InfinityDayEnd(true, kNow, kNow, 7);
    WaitTill();
    EXPECT_EQ(SentRows(), (QStringList{"601 6001112223334 100,00 false 2026-11-30 12:00:00 SAST",
                                       "602 7700000000001 12,50 false 2026-11-30 12:01:00 SAST",
                                       "604 6001112223334 20,00 false 2026-11-30 12:00:00 SAST",
                                       "604 6001112223334 20,00 false 2026-11-30 12:00:00 SAST"}));
    // One log row for the whole batch, however many sales it holds.
    EXPECT_EQ(DayEndRows(), 1);
    // The row belongs to no single sale, so its sale number is 0 and card and points stay empty.
    const QSqlRecord row = Row("select ILO_STATUS, ILO_OPENTABLEID, coalesce(ILO_CARDNUMBER, ''), ILO_POINTS, "
                               "ILO_AVAILABLEBALANCE from INT_LOYALTY where ILO_TRANTYPE = 'DayEnd'");
    EXPECT_EQ(row.value(0).toString(), "complete");
    EXPECT_EQ(row.value(1).toInt(), 0);
    EXPECT_EQ(row.value(2).toString(), "");
    EXPECT_TRUE(Currency::FromVariant(row.value(3)).IsZero());
  }
};

TEST_F(InfinityDayEndTest, TheBatchHoldsEveryCompletedRewardOfAClosedSaleInThePeriod) {
  SelectsTheRewardedClosedSalesOfThePeriod();
}

TEST_F(InfinityDayEndTest, ACancelledPickerKeepsTheGivenMomentAndAnEmptyBatchIsStillSentButAFailureLogsNothing) {
  // This sale would qualify, but it lies a day before the given moment. An empty batch therefore
  // shows that the cancelled picker did not widen the period.
  StoreSale(701, false, QDateTime(QDate(2026, 11, 30), QTime(12, 0)), "10", "closed",
            {{"infinity_reward", "complete"}});
  Service->SetResult("uploadDailySalesBatch", Status("OK"));
  Dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return int(platform::mrCancel); });
  MainForm->InfinityDayEnd(true, kNow, kNow, 0);
  WaitTill();
  ASSERT_EQ(CallsOf("uploadDailySalesBatch").size(), 1);
  // The same stored document as for a request given no rows directly, so the till's way to an
  // empty batch ends in the same bytes.
  EXPECT_EQ(CallsOf("uploadDailySalesBatch")[0].Param("dailySalesBatchXML").toStdString(),
            Golden("infinity_dayend_empty.xml").toStdString());
  EXPECT_EQ(DayEndRows(), 1);
  // Sent again, the same period makes a row of its own.
  MainForm->InfinityDayEnd(false, kNow, kNow, 0);
  WaitTill();
  // The second upload adds its own row and does not replace the first.
  EXPECT_EQ(DayEndRows(), 2);

  Service->SetResult("uploadDailySalesBatch", Status("Error", "Batch rejected"));
  Dialogs->ExpectMessage("Batch rejected");
  MainForm->InfinityDayEnd(false, kNow, kNow, 0);
  WaitTill();
  // Still two: a refused batch leaves no row, unlike a refused reward or redemption, which logs
  // one with the status "error".
  EXPECT_EQ(DayEndRows(), 2);
  // After a transport failure the cashier is told there was no answer, and still nothing is logged.
  const QString noAnswer = "Infinity: the service gave no answer. Try again.";
  // The connection is dropped without an answer. The request itself has no message in that case,
  // so the text shown comes from the till.
  Service->SetReply("uploadDailySalesBatch", {200, "", 0, true});
  Dialogs->ExpectMessage(noAnswer);
  MainForm->InfinityDayEnd(false, kNow, kNow, 0);
  WaitTill();
  EXPECT_EQ(DayEndRows(), 2);
  EXPECT_EQ(Dialogs->Messages().last(), noAnswer);
}

// Tills on one server: the selection and the log row through the loopback Firebird server.
class InfinityDayEndServerTest : public InfinityDayEndTest {
protected:
  // Switches the inherited fixture to the server connection; the sales, helpers and expectations
  // stay the same.
  bool ThroughServer() const override { return true; }
};

// Runs the same scenario as InfinityDayEndTest, so a failure in this one alone points to the
// server connection rather than to the selection rules.
TEST_F(InfinityDayEndServerTest, TheBatchHoldsEveryCompletedRewardOfAClosedSaleInThePeriod) {
  SelectsTheRewardedClosedSalesOfThePeriod();
}

}  // namespace
