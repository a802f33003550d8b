// Vetro loyalty against a fake service on loopback: each request as sent, each reply as read, the till's
// summary lines and sale state, and the pending transactions and their confirmation on a real store.
#include <QtCore/QJsonArray>
#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/core/WriteUnit.h"
#include "pos/documents/SlipFieldFeed.h"
#include "pos/payments/LoyaltyLog.h"
#include "pos/payments/Loyalty_VetroU.h"
#include "pos/payments/tests/PaymentsFixture.h"
#include "pos/documents/ReOpenTableU.h"
#include "pos/sales/CreditNote.h"
#include "pos/sales/KeyboardU.h"
#include "pos/sales/RemoveProductU.h"
#include "testsupport/FakeVetro.h"

using platform::Currency;
using testsupport::FakeVetro;

namespace {

constexpr const char* kCell = "0821234567";
// Holds characters with a meaning of their own in a query: a raw "&" would end the parameter and a
// raw "+" may be read as a space. The next constant is the same token percent-encoded, with the
// space as %20.
constexpr const char* kToken = "tok+en&1/ =";
constexpr const char* kTokenQuery = "api_token=tok%2Ben%261%2F%20%3D";

// A sale line with the fields these tests use. Description and name are the same text, which
// matters because the till finds its own lines by names such as "Loyalty Points". A negative
// retail price makes the line reduce the sale.
RProductDetails Line(const QString& desc, int qty, double retail, const QString& code = {}, double disc = 0) {
  RProductDetails l;
  l.P_DescArray = l.P_NameArray = desc;
  l.Q_Array = qty;
  l.P_RealRetail = retail;
  l.P_Discount = disc;
  l.P_SCode = code;
  l.PID_Array = 7;
  return l;
}

// Total, gross, reference and date belong to the whole order although each item carries them;
// BodiesAreSentInTheServicesLayout shows which item supplies them.
R_POS_Item Item(const QString& code, const QString& desc, const QString& qty, const QString& price,
                const QString& total, const QString& gross, const QString& ref, QDate date) {
  return {code, desc, qty, price, total, gross, ref, date};
}

class VetroTest : public paymentstest::PaymentsTest {
protected:
  void SetUp() override {
    // The base builds the till, so it runs before anything here touches MainForm or Cash. The
    // service follows, because its address goes into the settings.
    PaymentsTest::SetUp();
    InstallVetro();
    Service = std::make_unique<FakeVetro>(Certificates);
    platform::IniFile ini(Home.Path("files/settings.ini"));
    ini.WriteString("Vetro", "URL", Service->BaseUrl() + "/");
    // The fake answers over https with a certificate from the test authority. Without this entry
    // each request would fail before it reached the service.
    ini.WriteString("Vetro", "cafile", Certificates.CaFile());
    MainForm->fVetroLoyaltyActive = true;
    MainForm->fVetroLoyaltyAuth = {"api@store.example", "pw", kToken, "ST01"};
    // The open sale that the pending rows point to: AnEarnAndARedemptionLeaveTheirPendingRows
    // looks for 321 in ILO_OPENTABLEID.
    Cash->opentable_ID_Var = 321;
    Cash->opentable_INVDate = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
  }
  void TearDown() override {
    // The poll is stopped first, so that it cannot start a request while the till is being taken
    // down. The hooks are static and outlive the test; left in place they would lead the next test
    // into this one's till. The base comes last because it owns what is used here.
    MainForm->tmLoyaltyCheck->stop();
    TLoyaltyHooks::Vetro = {};
    TLoyaltyHooks::VetroLoyalty_Reg = nullptr;
    TLoyaltyHooks::VetroHasMember = nullptr;
    TRemoveHooks::VetroCancelVoucher = nullptr;
    TReopenHooks::VetroLoyalty_GetMember = nullptr;
    TCreditNoteHooks::VetroLoyalty_GetMember = nullptr;
    // TheSummaryLinesCountTenCrownsAUnit changes the default locale of the whole process, so it is
    // set back for whatever runs next.
    QLocale::setDefault(QLocale::c());
    PaymentsTest::TearDown();
  }
  // One request straight through the service's thread; the thread once its handler has run.
  struct RResult {
    // The fields of the service thread that the tests compare, copied out so that they can be read
    // after the request has ended.
    bool Success = false;
    int Status = 0;
    QString Message, ConfirmCancel;
    R_Response Response;
  };
  // Goes past the till: no busy flag, no summary lines and no pending row, just the request and
  // how its reply was read. The password contains a quotation mark to check the escaping of the
  // log-in body.
  RResult Request(const QString& kind, const R_Member& member, const T_Loyalty_POS_Items& items = {}) {
    R_Token_Auth auth{"api@store.example", "p\"w", kToken, "ST01"};
    RResult r;
    bool done = false;
    // The result is copied inside the handler, the one place where this code holds the thread. The
    // flag is set last, so the wait below ends with a complete result.
    T_Loyalty_Vetro::Start(auth, member, kind, items, [&](T_Loyalty_Vetro& t) {
      r = {t.gSuccess, t.gStatusCode, t.gMessage, t.gConfirmCancel, t.gLoyalty_Response};
      done = true;
    });
    EXPECT_TRUE(paymentstest::WaitFor([&] { return done; }, 30000));
    return r;
  }
  static R_Member Member(const QString& cell = kCell) {
    R_Member m;
    m.cell_number = cell;
    m.store_code = "ST01";
    return m;
  }
  // The two items differ in every order field: the first has totals 1.00 and 2.00, reference 1 and
  // a date in 2020, the last 150.00, 200.00, 321 and 2026-12-01. A body therefore shows which item
  // the order fields were taken from. The first has no code and a description with quotation
  // marks.
  static T_Loyalty_POS_Items Items() {
    const QDate date(2026, 12, 1);
    return {Item("", "Tea \"Earl\" Grey", "2", "12.50", "1.00", "2.00", "1", QDate(2020, 1, 1)),
            Item("6001", "Bread", "1", "30.00", "150.00", "200.00", "321", date)};
  }
  void Reply(const QString& kind, const QString& segment, const QByteArray& body, int status = 200) {
    Service->SetReply(FakeVetro::PathOf(kind, segment), {status, body});
  }
  // Waits for both the flag and the thread. A voucher cancellation leaves the flag off while its
  // request is out, so the flag alone would end the wait too early there.
  void WaitTill() {
    ASSERT_TRUE(paymentstest::WaitFor([] { return !MainForm->gVetroBussy && !MainForm->fVetroThread; }, 30000));
  }
  // Ordered by ILO_ID, so that the index in the list follows the order in which the rows were
  // written.
  QList<QSqlRecord> VetroRows() {
    QList<QSqlRecord> rows;
    QSqlQuery q = ExecSql(Sql(), "select * from INT_LOYALTY where ILO_CARDTYPE = 'vetroLoyalty' order by ILO_ID");
    while (q.next()) rows.append(q.record());
    return rows;
  }
  // Writes a row as a finished earn or redemption would leave it and returns its id, for tests
  // that start at the confirmation. The kind decides which confirmation is sent, and the guid is
  // the transaction id or voucher code in its address.
  int Pending(const QString& guid, const QString& kind = "vetro_earn_loyalty") {
    loyaltylog::RRow r;
    r.TranType = kind;
    r.Status = "pending";
    r.OpentableID = 321;
    r.Created = platform::Clock::Now();
    r.CardType = "vetroLoyalty";
    r.CardGuid = guid;
    int id = 0;
    RunWriteUnit([&](const QSqlDatabase& db) { id = loyaltylog::Insert(db, r); });
    return id;
  }
  // The status with ILO_REF_3, where the confirmation's message or the count of unread answers is
  // kept.
  std::pair<QString, QString> State(int row) {
    const QSqlRecord r = Row("select ILO_STATUS, ILO_REF_3 from INT_LOYALTY where ILO_ID = ?", {row});
    return {r.value(0).toString(), r.value(1).toString()};
  }
  // One turn of the confirmation poll, waited for.
  void Poll() {
    // Calls the timer's handler directly, so that a test decides how many turns are taken and does
    // not depend on the interval.
    MainForm->tmLoyaltyCheckTimer();
    WaitTill();
  }

  // Declared before the service, which is built from it, so that it is destroyed after it.
  testsupport::TestCertificates Certificates;
  std::unique_ptr<FakeVetro> Service;
};

// --- The service ---

TEST_F(VetroTest, EachKindGoesToItsMethodAndAddressWithSegmentsAndTokenEncoded) {
  // Cell, token and voucher code each contain a space and a slash. A slash left as it is would
  // split the segment in two, so "08 12/3" has to arrive as 08%2012%2F3.
  const QString cell = "08 12/3";
  R_Member m = Member(cell);
  m.confirmToken = "tx 9/1";
  m.voucherCode = "V 7/8";
  struct Case {
    const char* kind;
    QByteArray method;
    QString path;
    // Whether the request carries a body; confirmations and cancellations are complete with their
    // address, even those sent by POST or PUT.
    bool body;
  };
  const Case cases[] = {
      {"login", "POST", "/api/auth/login/", true},
      {"addMember", "POST", "/api/loyalty/member/store", true},
      {"getMember", "GET", "/api/loyalty/member/get/08%2012%2F3", false},
      {"earnPoints", "POST", "/api/loyalty/transaction/earn/08%2012%2F3", true},
      {"redeemPoints", "POST", "/api/loyalty/transaction/redeem/08%2012%2F3", true},
      {"confirm", "POST", "/api/loyalty/transaction/confirm/tx%209%2F1", false},
      {"cancel", "POST", "/api/loyalty/transaction/cancel/tx%209%2F1", false},
      {"redeemVoucher", "POST", "/api/voucher/redeem", true},
      {"confirmVoucher", "PUT", "/api/voucher/confirm/V%207%2F8", false},
      {"cancelVoucher", "PUT", "/api/voucher/cancel/V%207%2F8", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Picks the segment by the kind's name. The voucher test comes first, since confirmVoucher and
    // cancelVoucher also start with "c" and would otherwise get the transaction's token. What
    // remains uses the cell.
    EXPECT_EQ(FakeVetro::PathOf(c.kind, QString(c.kind).contains("oucher") ? m.voucherCode
                                        : QString(c.kind).startsWith("c")  ? m.confirmToken
                                                                           : cell),
              c.path);
    // The service is shared by all turns of the loop, so each kind is measured by the growth of
    // the call list. One request must add exactly one call.
    const qsizetype before = Service->Calls().size();
    Request(c.kind, m, Items());
    const auto calls = Service->Calls();
    ASSERT_EQ(calls.size(), before + 1);
    const auto& call = calls.last();
    EXPECT_EQ(call.Method, c.method);
    EXPECT_EQ(call.Path, c.path);
    // The log-in is the one kind without the token in its query.
    EXPECT_EQ(call.Query, QString(c.kind) == "login" ? QString() : QString(kTokenQuery));
    EXPECT_EQ(call.Headers.value("accept"), "application/json");
    EXPECT_EQ(!call.Body.isEmpty(), c.body);
    if (c.body) {
      EXPECT_EQ(call.Headers.value("content-type"), "application/json");
      EXPECT_TRUE(call.Body.endsWith("}\r\n"));
      EXPECT_FALSE(call.Json.isEmpty()) << "the body must be JSON";
    }
  }
  // A kind the service does not know sends nothing.
  const qsizetype before = Service->Calls().size();
  // Differs from getMember in one capital letter, so kinds are matched exactly as written.
  EXPECT_FALSE(Request("getmember", m).Success);
  EXPECT_EQ(Service->Calls().size(), before);
}

TEST_F(VetroTest, BodiesAreSentInTheServicesLayout) {
  R_Member m = Member();
  m.first_name = "Ann \"A\"";
  m.last_name = "Lee";
  // A date of blanks counts as missing and is sent as null, like the gender that was not set. The
  // second addMember below fills both and sends them as text.
  m.dob = "  ";
  m.redeem = "123.40";
  m.voucherCode = "V1";
  Request("addMember", m);
  m.dob = "1990-02-03";
  m.gender = "F";
  Request("addMember", m);
  Request("earnPoints", m, Items());
  Request("redeemPoints", m, Items());
  Request("redeemVoucher", m, Items());
  Request("login", m);
  // Returns the body of the i-th request of a kind, so the two addMember requests can be told
  // apart. A request that was not sent gives an empty body, and the comparison fails instead of
  // reading past the list.
  const auto body = [&](const QString& kind, int i = 0) {
    const auto calls = Service->CallsTo(FakeVetro::PathOf(kind, kCell));
    return calls.size() > i ? calls[i].Body : QByteArray();
  };
  EXPECT_EQ(body("addMember"), R"({"first_name":"Ann \"A\"","last_name":"Lee","cell_number":"0821234567",)"
                               R"("store_code":"ST01","dob":null,"gender":null})"
                               "\r\n");
  EXPECT_EQ(body("addMember", 1), R"({"first_name":"Ann \"A\"","last_name":"Lee","cell_number":"0821234567",)"
                                  R"("store_code":"ST01","dob":"1990-02-03","gender":"F"})"
                                  "\r\n");
  // A blank code takes the description; the order fields come from the last line.
  const QByteArray lines = R"("line_items":[{"code":"Tea \"Earl\" Grey","description":"Tea \"Earl\" Grey",)"
                           R"("quantity":"2","price":"12.50"},{"code":"6001","description":"Bread",)"
                           R"("quantity":"1","price":"30.00"}],"order_total":"150.00","gross_order_total":"200.00",)"
                           R"("order_reference":"321","order_date":"2026-12-01"})";
  EXPECT_EQ(body("earnPoints"), R"({"store_code":"ST01",)" + lines + "\r\n");
  // The same lines and order fields as an earn, with the points in front of them. Points are sent
  // as text with two decimals.
  EXPECT_EQ(body("redeemPoints"), R"({"store_code":"ST01","redeem_points":"123.40",)" + lines + "\r\n");
  EXPECT_EQ(body("redeemVoucher"), R"({"store_code":"ST01","cell":"0821234567","voucher_code":"V1",)" + lines + "\r\n");
  // The quotation mark in the password must be escaped, or the body would end the string early and
  // be no JSON.
  EXPECT_EQ(body("login"), R"({"email":"api@store.example","password":"p\"w"})"
                           "\r\n");
}

// Success follows the transport and the status, not the content: a page of HTML with 200 still
// reads as a success, with an error as its message. A caller has to look at the fields too before
// it relies on them.
TEST_F(VetroTest, RepliesAreReadPerKindAndStopAtAMissingKey) {
  struct Case {
    const char* name;
    const char* kind;
    FakeVetro::Reply reply;
    bool success;
    QString message;
    // Default to empty, so a case lists just what it expects to be filled. A field that the reply
    // should have left alone is compared with "".
    QString token{}, cell{}, balance{}, amount{}, comments{}, created{};
  };
  const QByteArray member = FakeVetro::MemberReply("m-1", kCell, 1234.5, "Welcome<br>back", "Member saved");
  // The keys are read in a fixed order and reading stops at the first one missing, but what was
  // read before is kept. The member whose data stops early keeps m-2 and 082 and has no balance;
  // the earn without created_at keeps amount 5 and comment "c". Both get the error message.
  const Case cases[] = {
      {"a member", "getMember", {200, member}, true, "", "m-1", kCell, "1234.5"},
      {"a member without data", "getMember", {200, R"({"message":"ok"})"}, true,
       "Vetro Error: unable to getMember response"},
      {"a member whose data stops early", "getMember",
       {200, R"({"data":{"id":"m-2","first_name":"Ann","last_name":"Lee","cell_number":"082"}})"}, true,
       "Vetro Error: unable to getMember response", "m-2", "082"},
      {"a registration", "addMember", {200, member}, true, "Member saved", "m-1", kCell, "1234.5"},
      {"an earn", "earnPoints", {200, FakeVetro::TransactionReply("t-1", 25, 2.5, "Earned")}, true, "", "t-1", "", "",
       "25", "Earned", "2026-12-01 09:00:00"},
      {"an earn without created_at", "earnPoints",
       {200, R"({"data":{"id":"t-2","amount":"5","currency_amount":"0.5","redeem_amount":"0","type":"earn",)"
             R"("status":"p","comments":"c","order_total":"1","gross_order_total":"1","order_reference":"1",)"
             R"("order_date":"d"}})"},
       true, "Vetro Error: unable to earnPoints response", "t-2", "", "", "5", "c"},
      {"a voucher", "redeemVoucher", {200, FakeVetro::VoucherReply("Voucher ok", 25)}, true, "Voucher ok", "", "", "",
       "25", "Voucher ok"},
      {"a null voucher value", "redeemVoucher", {200, FakeVetro::VoucherReply("ok", QJsonValue::Null)}, true, "ok",
       "", "", "", "null", "ok"},
      {"a refusal with a message", "earnPoints", {422, FakeVetro::MessageReply("Member not found")}, false,
       "Member not found"},
      {"a refusal without a message", "getMember", {500, R"({"error":1})"}, false,
       "Vetro Error: unable to getMember response"},
      {"not JSON", "getMember", {200, "<html>gateway</html>"}, true, "Vetro Error: unable to getMember response"},
      {"an empty answer", "getMember", {200, ""}, true,
       "Vetro Error: unable to getMember response. Possible time out or no internet"},
      {"no answer", "getMember", {200, "", 0, true}, false,
       "Vetro Error: unable to getMember response. Possible time out or no internet"},
      {"a log-in", "login", {200, "{}"}, true, "Success"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reply is replaced for each case, so one fake serves the table although several cases
    // share an address.
    Service->SetReply(FakeVetro::PathOf(c.kind, kCell), c.reply);
    R_Member m = Member();
    m.voucherCode = "V1";
    const RResult r = Request(c.kind, m, Items());
    EXPECT_EQ(r.Success, c.success);
    EXPECT_EQ(r.Message, c.message);
    EXPECT_EQ(r.Response.token, c.token);
    EXPECT_EQ(r.Response.member.cell_number, c.cell);
    EXPECT_EQ(r.Response.balance.balance, c.balance);
    EXPECT_EQ(r.Response.redeem.amount, c.amount);
    EXPECT_EQ(r.Response.redeem.comments, c.comments);
    EXPECT_EQ(r.Response.redeem.created_at, c.created);
    // A dropped connection has no status, which shows as 0.
    EXPECT_EQ(r.Status, c.reply.Drop ? 0 : c.reply.Status);
  }
}

TEST_F(VetroTest, AConfirmationReadsSuccessWhateverTheStatus) {
  struct Case {
    const char* name;
    QByteArray body;
    int status;
    QString outcome, message;
  };
  // The word false in any case, as a JSON value or as text, means fail; another value that is
  // present, even "yes" or 1, means success. Success is read before the message: without it the
  // outcome stays empty and the message is replaced by an error, while a missing message leaves
  // the outcome standing.
  const Case cases[] = {
      {"false", FakeVetro::ConfirmReply(false, "Already confirmed"), 200, "fail", "Already confirmed"},
      {"\"False\"", FakeVetro::ConfirmReply("False", "No"), 200, "fail", "No"},
      {"\"FALSE\" with an error status", FakeVetro::ConfirmReply("FALSE", "Gone"), 404, "fail", "Gone"},
      {"true", FakeVetro::ConfirmReply(true, "Confirmed"), 200, "success", "Confirmed"},
      {"1", FakeVetro::ConfirmReply(1, "Confirmed"), 200, "success", "Confirmed"},
      {"\"yes\"", FakeVetro::ConfirmReply("yes", "Confirmed"), 200, "success", "Confirmed"},
      {"no success", FakeVetro::MessageReply("Confirmed"), 200, "", "Vetro Error: unable to confirm response"},
      {"no message", R"({"success":true})", 200, "success", "Vetro Error: unable to confirm response"},
  };
  R_Member m = Member();
  // Both fields get the same id, so that one member serves the confirmation of a transaction and,
  // below, that of a voucher.
  m.confirmToken = m.voucherCode = "tx-1";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reply("confirm", "tx-1", c.body, c.status);
    const RResult r = Request("confirm", m);
    EXPECT_EQ(r.ConfirmCancel, c.outcome);
    EXPECT_EQ(r.Message, c.message);
    // The id comes back with the response, so the receiver can tell which transaction was
    // confirmed.
    EXPECT_EQ(r.Response.member.confirmToken, "tx-1");
  }
  Reply("confirmVoucher", "tx-1", FakeVetro::ConfirmReply(false, "Voucher used"), 200);
  const RResult v = Request("confirmVoucher", m);
  EXPECT_EQ(v.ConfirmCancel, "fail");
  EXPECT_EQ(v.Response.member.voucherCode, "tx-1");
}

TEST_F(VetroTest, NothingIsSentWithoutLinesOverPlainHttpOrToAnUntrustedCertificate) {
  // The member has no items here. The error names the kind, and the check for no calls further
  // down shows that the request was stopped before it was sent.
  for (const char* kind : {"earnPoints", "redeemPoints", "redeemVoucher"}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(Request(kind, Member()).Message, QString("Vetro Error: unable to %1 response").arg(kind));
  }
  platform::IniFile ini(Home.Path("files/settings.ini"));
  // The token travels in the address: a plain address gets nothing.
  ini.WriteString("Vetro", "URL", Service->BaseUrl().replace("https:", "http:"));
  EXPECT_FALSE(Request("getMember", Member()).Success);
  EXPECT_TRUE(Service->Calls().isEmpty());
  ini.WriteString("Vetro", "URL", Service->BaseUrl());
  // Address back to https, but no authority configured: the certificate of the fake cannot be
  // checked, and the connection ends before the address with the token is sent.
  ini.WriteString("Vetro", "cafile", "");
  const RResult r = Request("getMember", Member());
  EXPECT_FALSE(r.Success);
  EXPECT_EQ(r.Message, "Vetro Error: unable to getMember response. Possible time out or no internet");
  EXPECT_FALSE(r.Message.contains("tok")) << "the token is never part of a message";
  EXPECT_TRUE(Service->Calls().isEmpty());
}

// --- The till ---

TEST_F(VetroTest, TheSummaryLinesCountTenCrownsAUnit) {
  QLocale::setDefault(QLocale(QLocale::Zulu, QLocale::SouthAfrica));  // currency symbol R, decimal point
  struct Case {
    QJsonValue balance;
    QString line;
    const char* bal;
  };
  // Ten crowns are one unit of money, so 1234.5 crowns are 123.45. For 0.19 the value is 0.019:
  // the line shows it rounded as 0.02, while the amount that can be redeemed is 0.01, so no more
  // is given than the member has. A balance that is no number counts as zero.
  const Case cases[] = {
      {1234.5, "Crowns balance: 1234.50 (R123.45)", "123.45"},
      {"0.19", "Crowns balance: 0.19 (R0.02)", "0.01"},  // the balance to redeem is cut, not rounded
      {"lots", "Crowns balance: 0.00 (R0.00)", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    // Clears what the case before left, so that a line which was not rewritten cannot pass as the
    // new one.
    TCashFormHooks::ResetLoyaltyState(*Cash);
    Reply("getMember", kCell, FakeVetro::MemberReply("m-1", kCell, c.balance, "Hi"));
    MainForm->VetroLoyalty_GetMember(kCell);
    WaitTill();
    EXPECT_EQ(MainForm->gVetroSlipBalances.comment, "Torvane Royal Rewards:");
    EXPECT_EQ(MainForm->gVetroSlipBalances.balance, c.line);
    EXPECT_EQ(MainForm->gVetroSlipBalances.earned, "Crowns earned: 0.00 (R0.00)");
    EXPECT_EQ(MainForm->gVetroSlipBalances.redeem, "Crowns redeemed: 0.00 (R0.00)");
    EXPECT_EQ(MainForm->gVetroRedeem_Points_Bal, Currency::FromString(QString(c.bal)));
    EXPECT_EQ(MainForm->gVetroLoyaltyMember, kCell);
  }

  // Crowns earned on the sale, and 12.34 chosen for redemption sent as 123.40 crowns.
  Cash->ProductsSold << Line("Tea", 1, 200) << Line("Loyalty Points", 1, -12.34);
  Cash->TheTotalSales = Currency::FromString(u"187.66");
  // The service sends the amount as a number and its money value as text. The line takes both from
  // the reply: 25 crowns and 2.5, shown as R2.50.
  Reply("earnPoints", kCell, FakeVetro::TransactionReply("t-1", 25, "2.5", "Earned"));
  MainForm->VetroLoyalty_EarnPoints(kCell);
  WaitTill();
  EXPECT_EQ(MainForm->gVetroSlipBalances.earned, "Crowns earned: 25.00 (R2.50)");
  EXPECT_EQ(MainForm->gVetroSlipBalances.comment, "Earned");
  // The chosen amount is money and the service counts in crowns, so 12.34 times ten is sent as
  // 123.40.
  MainForm->gVetroRedeem_Points = Currency::FromString(u"12.34");
  Reply("redeemPoints", kCell, FakeVetro::TransactionReply("t-2", 123.4, "12.34", "Redeemed"));
  ASSERT_TRUE(MainForm->VetroLoyalty_RedeemPoints(kCell));
  WaitTill();
  const auto sent = Service->CallsTo(FakeVetro::PathOf("redeemPoints", kCell));
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].Json.value("redeem_points").toString(), "123.40");
  EXPECT_EQ(MainForm->gVetroSlipBalances.redeem, "Crowns redeemed: 123.40 (12.34)");
  EXPECT_EQ(MainForm->gVetroToken, "t-2");

  // The slip prints the summary under the sale's comment; the comment only while the steps succeeded.
  TSlipFieldFeed feed(*Cash);
  // The balance printed below is 0.00 because the last case of the table, "lots", was the last
  // look-up.
  MainForm->gVetroLoyaltySuccess = true;
  FillSlipVetro(feed.Integrations);
  EXPECT_TRUE(feed.Value("CommentMemo").toString().endsWith(
      "Redeemed\nCrowns earned: 25.00 (R2.50)\nCrowns redeemed: 123.40 (12.34)\nCrowns balance: 0.00 (R0.00)"))
      << feed.Value("CommentMemo").toString().toStdString();
  MainForm->gVetroLoyaltySuccess = false;
  FillSlipVetro(feed.Integrations);
  EXPECT_FALSE(feed.Value("CommentMemo").toString().contains("Redeemed\n"));

  // A new sale starts with nothing of this member.
  TCashFormHooks::ResetLoyaltyState(*Cash);
  // Lines, token, member and chosen amount all have to go; one left behind would be counted for
  // the next customer.
  EXPECT_TRUE(MainForm->gVetroSlipBalances.earned.isEmpty());
  EXPECT_TRUE(MainForm->gVetroToken.isEmpty());
  EXPECT_TRUE(MainForm->gVetroLoyaltyMember.isEmpty());
  EXPECT_TRUE(MainForm->gVetroRedeem_Points.IsZero());
}

TEST_F(VetroTest, ReplyMessagesAreFlatOnTheInfoLabelAndLinesInTheSummary) {
  Cash->ProductsSold << Line("Tea", 1, 50);
  TfrmCustomerLoyalty form;
  // A known start text, so that the checks below show that each message is added to the label and
  // does not replace what is there.
  form.lb_Info->setText("Info");
  frmCustomerLoyalty = &form;
  int added = 0;
  // Stands in for the step that puts the voucher on the sale, and counts how often the reply asks
  // for it.
  TLoyaltyHooks::DoVetroLoyaltyAdd = [&](TfrmCustomerLoyalty&) { ++added; };
  Reply("redeemVoucher", "", FakeVetro::VoucherReply("Voucher accepted.<br>Enjoy it.", "25.00"));
  MainForm->VetroLoyalty_Voucher(kCell, "V1");
  WaitTill();
  EXPECT_EQ(form.lb_Info->text(), "Info \nVoucher accepted.Enjoy it.");
  // The break becomes a new line in the summary, while on the label above it is taken out. The
  // value of the voucher follows as a line of its own.
  EXPECT_EQ(MainForm->gVetroSlipBalances.comment, "Voucher accepted.\nEnjoy it.\n25.00");
  EXPECT_EQ(MainForm->gVetroSlipBalances.redeem, "Voucher redeem: 25.00");
  EXPECT_EQ(MainForm->gVetroRedeemVoucher, Currency(25));
  EXPECT_EQ(MainForm->gVetroVoucherCode, "V1");
  EXPECT_EQ(added, 1);

  // A voucher without a value puts nothing on the sale.
  Reply("redeemVoucher", "", FakeVetro::VoucherReply("ok", QJsonValue::Null));
  MainForm->VetroLoyalty_Voucher(kCell, "V2");
  WaitTill();
  // The null value reads as zero. The code V2 is not kept either, so no later step can treat it as
  // redeemed.
  EXPECT_TRUE(MainForm->gVetroRedeemVoucher.IsZero());
  EXPECT_TRUE(MainForm->gVetroVoucherCode.isEmpty());
  EXPECT_EQ(added, 1);

  // A refusal whose message is "null" leaves an empty summary comment.
  MainForm->gVetroLoyaltySuccess = true;
  Reply("redeemVoucher", "", FakeVetro::MessageReply("null"), 422);
  MainForm->VetroLoyalty_Voucher(kCell, "V3");
  WaitTill();
  EXPECT_FALSE(MainForm->gVetroLoyaltySuccess);
  EXPECT_EQ(MainForm->gVetroSlipBalances.comment, "");
  // One label after three replies: the accepted voucher, "ok" without a value, and the refusal,
  // whose "null" adds an empty line.
  EXPECT_EQ(form.lb_Info->text(), "Info \nVoucher accepted.Enjoy it. \nok \n");

  // A refused look-up is shown in a box, its breaks as lines.
  Reply("getMember", kCell, FakeVetro::MessageReply("Unknown member.<br>Register first."), 404);
  // Registered before the call, because the box opens while the reply is handled.
  Dialogs->ExpectMessage("Unknown member.\nRegister first.");
  MainForm->VetroLoyalty_GetMember(kCell);
  WaitTill();
  EXPECT_TRUE(MainForm->gVetroLoyaltyMember.isEmpty());
  // The form is a local of this test, and the hook refers to its counter; both globals have to let
  // go before they end.
  frmCustomerLoyalty = nullptr;
  TLoyaltyHooks::DoVetroLoyaltyAdd = nullptr;
}

// Two teas at 100 are 200 gross, and the points line of 50 brings the total to 150. The redemption
// sends 200 as total and gross, so the points do not reduce the amount they are redeemed against.
// The earn sends 150 and 200.
TEST_F(VetroTest, ARedemptionSendsTheTotalGrossOfTheLoyaltyLinesAndAnEarnBoth) {
  Cash->ProductsSold << Line("Tea", 2, 100, "T1", 0) << Line("Loyalty Points", 1, -50, "");
  Cash->TheTotalSales = Currency::FromString(u"150");
  MainForm->gVetroRedeem_Points = Currency(50);
  Reply("redeemPoints", kCell, FakeVetro::TransactionReply("t-1", 500, 50));
  Reply("earnPoints", kCell, FakeVetro::TransactionReply("t-2", 15, "1.5"));
  ASSERT_TRUE(MainForm->VetroLoyalty_RedeemPoints(kCell));
  WaitTill();
  MainForm->VetroLoyalty_EarnPoints(kCell);
  WaitTill();
  // Reads the first request of a kind. Without a call it returns two empty texts, which makes the
  // comparison fail and keeps the index valid.
  const auto totals = [&](const QString& kind) {
    const auto calls = Service->CallsTo(FakeVetro::PathOf(kind, kCell));
    if (calls.isEmpty()) return std::pair<QString, QString>();
    return std::pair{calls[0].Json.value("order_total").toString(), calls[0].Json.value("gross_order_total").toString()};
  };
  EXPECT_EQ(totals("redeemPoints"), std::pair(QString("200.00"), QString("200.00")));
  EXPECT_EQ(totals("earnPoints"), std::pair(QString("150.00"), QString("200.00")));
  const QJsonArray lines = Service->CallsTo(FakeVetro::PathOf("earnPoints", kCell))[0].Json.value("line_items").toArray();
  // The points line is sent with the products. It has no code, so its description takes that
  // place.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[1].toObject().value("code").toString(), "Loyalty Points");
  EXPECT_EQ(lines[1].toObject().value("price").toString(), "-50.00");

  // The crowns chosen go on the sale as a "Loyalty Points" line; nothing without the checks or an amount.
  const qsizetype before = Cash->ProductsSold.size();
  // Two refusals: the first argument says whether the loyalty checks are on, and a zero amount
  // puts nothing on the sale either.
  MainForm->ApplyVetroLoyalty_Vetro(false, Currency(10), false);
  MainForm->ApplyVetroLoyalty_Vetro(true, Currency(), false);
  EXPECT_EQ(Cash->ProductsSold.size(), before);
  // With the last argument true the line is named "Loyalty Voucher". The amount goes on as a
  // negative price, so 12.5 becomes -12.5.
  MainForm->ApplyVetroLoyalty_Vetro(true, Currency::FromString(u"12.5"), true);
  ASSERT_EQ(Cash->ProductsSold.size(), before + 1);
  EXPECT_EQ(Cash->ProductsSold.last().P_DescArray, "Loyalty Voucher");
  EXPECT_DOUBLE_EQ(Cash->ProductsSold.last().P_RealRetail, -12.5);
}

TEST_F(VetroTest, OperationsStartNothingWhereTheyMustNot) {
  // A blank cell starts no look-up and leaves the busy flag alone.
  MainForm->gVetroBussy = true;
  MainForm->VetroLoyalty_GetMember("  ");
  EXPECT_TRUE(MainForm->gVetroBussy);
  // An empty token confirms nothing and releases the waiting caller.
  MainForm->Do_Loyalty_Confirm("", "vetro_earn_loyalty");
  EXPECT_FALSE(MainForm->gVetroBussy);

  // Voucher redemption on a sale without lines.
  Dialogs->ExpectMessage("First add products");
  MainForm->VetroLoyalty_Voucher(kCell, "V1");
  EXPECT_FALSE(MainForm->gVetroBussy);

  // A credit note: no voucher, redemption, earn or cancellation; look-up and registration still run.
  Cash->ProductsSold << Line("Tea", 1, 50) << Line("Loyalty Points", 1, -5);
  MainForm->gVetroRedeem_Points = Currency(5);
  Cash->gCreditDetails.CreditFlag = true;
  MainForm->VetroLoyalty_Voucher(kCell, "V1");
  EXPECT_FALSE(MainForm->VetroLoyalty_RedeemPoints(kCell));
  MainForm->VetroLoyalty_EarnPoints(kCell);
  MainForm->VetroCancelVoucher("V1");
  EXPECT_FALSE(MainForm->gVetroBussy);
  Reply("getMember", kCell, FakeVetro::MemberReply("m-1", kCell, 10));
  Reply("addMember", "", FakeVetro::MemberReply("m-1", kCell, 0));
  MainForm->VetroLoyalty_GetMember(kCell);
  WaitTill();
  MainForm->VetroLoyalty_Reg(kCell, "Ann", "Lee");
  WaitTill();
  Cash->gCreditDetails.CreditFlag = false;
  // Redemption needs crowns chosen and a "Loyalty Points" line.
  MainForm->gVetroRedeem_Points = Currency();
  EXPECT_FALSE(MainForm->VetroLoyalty_RedeemPoints(kCell));
  MainForm->gVetroRedeem_Points = Currency(5);
  // Takes off the "Loyalty Points" line, which was added last.
  Cash->ProductsSold.removeLast();
  EXPECT_FALSE(MainForm->VetroLoyalty_RedeemPoints(kCell));

  // With Vetro off only the confirmation still runs.
  MainForm->fVetroLoyaltyActive = false;
  MainForm->VetroLoyalty_GetMember(kCell);
  MainForm->VetroLoyalty_Reg(kCell, "", "");
  MainForm->VetroLoyalty_EarnPoints(kCell);
  MainForm->VetroCancelVoucher("V1");
  EXPECT_FALSE(MainForm->gVetroBussy);
  Reply("confirm", "tx-1", FakeVetro::ConfirmReply(true, "ok"));
  // Confirmations go on with Vetro off, since the transaction already exists at the service and
  // still has to be settled.
  MainForm->Do_Loyalty_Confirm("tx-1", "vetro_earn_loyalty");
  WaitTill();
  QStringList paths;
  for (const auto& c : Service->Calls()) paths << c.Path;
  // The whole list of addresses in order. Exactly three requests went out, so each refused step
  // above is also shown to have sent nothing.
  EXPECT_EQ(paths, QStringList({FakeVetro::PathOf("getMember", kCell), FakeVetro::PathOf("addMember"),
                                FakeVetro::PathOf("confirm", "tx-1")}));
}

TEST_F(VetroTest, TheScreensReachTheServiceThroughTheirHooks) {
  // A removed voucher line cancels its voucher; nobody waits for that answer.
  TRemoveHooks::VetroCancelVoucher("V 1/2");
  // The flag stays off, so the cashier can go on while the cancellation is under way.
  EXPECT_FALSE(MainForm->gVetroBussy);
  ASSERT_TRUE(paymentstest::WaitFor([&] { return !Service->Calls().isEmpty(); }, 30000));
  EXPECT_EQ(Service->Calls().last().Method, "PUT");
  EXPECT_EQ(Service->Calls().last().Path, "/api/voucher/cancel/V%201%2F2");

  // A reopened sale, a refund's client and the loyalty screen look the member up.
  Reply("getMember", kCell, FakeVetro::MemberReply("m-1", kCell, 50));
  Reply("addMember", "", FakeVetro::MemberReply("m-1", kCell, 0, "Welcome", "Registered"));
  // Four ways into the till with the same outcome: one request and a known member. The
  // registration fills the member from its own reply and needs no look-up after it.
  const std::pair<const char*, std::function<void()>> callers[] = {
      {"reopen", [] { TReopenHooks::VetroLoyalty_GetMember(kCell); }},
      {"credit note", [] { TCreditNoteHooks::VetroLoyalty_GetMember(kCell); }},
      {"loyalty screen", [] { TLoyaltyHooks::Vetro.Start(kCell); }},
      {"registration", [] { TLoyaltyHooks::VetroLoyalty_Reg(kCell, "Ann", "Lee"); }},
  };
  for (const auto& [name, call] : callers) {
    SCOPED_TRACE(name);
    TCashFormHooks::ResetLoyaltyState(*Cash);
    // Shows that the reset took effect; otherwise the member of the turn before would satisfy the
    // check after the call.
    EXPECT_FALSE(TLoyaltyHooks::VetroHasMember());
    const qsizetype before = Service->Calls().size();
    call();
    // Busy as soon as the call returns, before a reply can have been handled, so a screen can wait
    // on it right away.
    EXPECT_TRUE(TLoyaltyHooks::Vetro.Busy());
    WaitTill();
    EXPECT_EQ(Service->Calls().size(), before + 1);
    EXPECT_TRUE(TLoyaltyHooks::VetroHasMember());
    EXPECT_EQ(MainForm->gVetroLoyaltyCell, kCell);
  }
  // From the registration, the last of the four: the message of the reply first, then the member's
  // comment.
  EXPECT_EQ(MainForm->gVetroSlipBalances.comment, "Registered\nWelcome");
  EXPECT_EQ(Service->Calls().last().Json.value("first_name").toString(), "Ann");
}

// --- Pending transactions on the store ---

TEST_F(VetroTest, AnEarnAndARedemptionLeaveTheirPendingRows) {
  Cash->ProductsSold << Line("Tea", 1, 100) << Line("Loyalty Points", 1, -10);
  Cash->TheTotalSales = Currency(90);
  MainForm->gVetroRedeem_Points = Currency(10);
  Reply("redeemPoints", kCell, FakeVetro::TransactionReply("r-77", 100, 10, "Redeemed 100"));
  Reply("earnPoints", kCell, FakeVetro::TransactionReply("e-78", "9", "0.9", "Earned 9"));
  // The redemption is waited for before the earn starts, which also fixes the order of the two
  // rows.
  ASSERT_TRUE(MainForm->VetroLoyalty_RedeemPoints(kCell));
  WaitTill();
  MainForm->VetroLoyalty_EarnPoints(kCell);
  WaitTill();
  const QList<QSqlRecord> rows = VetroRows();
  ASSERT_EQ(rows.size(), 2);
  struct Expect {
    const char* kind;
    const char* guid;
    const char* points;
    const char* money;
    const char* comments;
  };
  // Points are the crowns and the money column is their value: 100 crowns and 10. The earn sends
  // its amounts as text and must give the same kind of row.
  const Expect expect[] = {{"vetro_redeem_loyalty", "r-77", "100", "10", "Redeemed 100"},
                           {"vetro_earn_loyalty", "e-78", "9", "0.9", "Earned 9"}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(expect[i].kind);
    const QSqlRecord& r = rows[i];
    EXPECT_EQ(r.value("ILO_TRANTYPE").toString(), expect[i].kind);
    EXPECT_EQ(r.value("ILO_STATUS").toString(), "pending");
    EXPECT_EQ(r.value("ILO_CARD_GUID").toString(), expect[i].guid);
    EXPECT_EQ(r.value("ILO_OPENTABLEID").toInt(), 321);
    EXPECT_EQ(r.value("ILO_CARDNUMBER").toString(), "") << "the reply names no member";
    EXPECT_EQ(r.value("ILO_MEMBERNAME").toString(), "");
    EXPECT_EQ(Currency::FromVariant(r.value("ILO_POINTS")), Currency::FromString(QString(expect[i].points)));
    // The column named for a balance receives the money value of this transaction.
    EXPECT_EQ(Currency::FromVariant(r.value("ILO_AVAILABLEBALANCE")), Currency::FromString(QString(expect[i].money)));
    EXPECT_EQ(r.value("ILO_REF_1").toString(), "");
    EXPECT_EQ(r.value("ILO_REF_2").toString(), expect[i].comments);
    EXPECT_EQ(r.value("ILO_REF_3").toString(), "");
  }
  // The token is that of the latest transaction; the redemption's id lives on in its row.
  EXPECT_EQ(MainForm->gVetroToken, "e-78");
  EXPECT_TRUE(MainForm->tmLoyaltyCheck->isActive()) << "the handler switches the poll on";

  // A transaction whose amounts are no numbers still waits for its confirmation.
  Reply("earnPoints", kCell, FakeVetro::TransactionReply("e-79", QJsonValue::Null, "n/a"));
  MainForm->VetroLoyalty_EarnPoints(kCell);
  WaitTill();
  ASSERT_EQ(VetroRows().size(), 3);
  EXPECT_EQ(VetroRows()[2].value("ILO_CARD_GUID").toString(), "e-79");
  EXPECT_TRUE(Currency::FromVariant(VetroRows()[2].value("ILO_POINTS")).IsZero());
}

TEST_F(VetroTest, ThePollConfirmsOneRowPerRequest) {
  // Three rows, of which two may be confirmed. The voucher's kind leads to the voucher address
  // with PUT, and its code contains a space that has to be encoded.
  const int earn = Pending("e-1"), voucher = Pending("V 9", "vetro_redeem_voucher"), other = Pending("x-1");
  // A row in status saved is not waiting for a confirmation, and the poll has to pass it by.
  ExecSql(Sql(), "update INT_LOYALTY set ILO_STATUS = 'saved' where ILO_ID = ?", {other});
  MainForm->CommitWork();
  Reply("confirm", "e-1", FakeVetro::ConfirmReply(true, "Confirmed"));
  // A refused confirmation with a message of 300 characters, of which 250 fit into the column.
  Reply("confirmVoucher", "V 9", FakeVetro::ConfirmReply(false, QString(300, QChar('m'))));
  Poll();
  EXPECT_EQ(State(earn), std::pair(QString("success"), QString("Confirmed")));
  EXPECT_EQ(State(voucher).first, "pending");
  // One poll sends one request even though two rows are waiting; the timer stays on for the
  // second.
  EXPECT_EQ(Service->Calls().size(), 1);
  EXPECT_TRUE(MainForm->tmLoyaltyCheck->isActive());
  Poll();
  // The service's message is cut to its column.
  EXPECT_EQ(State(voucher), std::pair(QString("fail"), QString(250, QChar('m'))));
  ASSERT_EQ(Service->Calls().size(), 2);
  EXPECT_EQ(Service->Calls()[1].Method, "PUT");
  // No pending row: the poll stops and sends nothing.
  Poll();
  EXPECT_EQ(Service->Calls().size(), 2);
  // The poll switches itself off when nothing is left, and the next earn or redemption switches it
  // on again.
  EXPECT_FALSE(MainForm->tmLoyaltyCheck->isActive());
  EXPECT_EQ(State(other).first, "saved");

  // Vetro off: nothing is read.
  const int late = Pending("e-2");
  MainForm->fVetroLoyaltyActive = false;
  Poll();
  EXPECT_EQ(State(late).first, "pending");
  EXPECT_EQ(Service->Calls().size(), 2);
}

TEST_F(VetroTest, APendingRowWithoutATransactionIdBecomesAnError) {
  // An empty and a null id are tested apart, because a query that compares with '' would miss the
  // null.
  const int empty = Pending(""), nullGuid = Pending(QString()), real = Pending("e-1");
  // The retry date puts this row behind the other two, so the poll meets the rows without an id
  // first.
  ExecSql(Sql(), "update INT_LOYALTY set ILO_RETRYDATE = current_timestamp where ILO_ID = ?", {real});
  MainForm->CommitWork();
  Poll();
  EXPECT_EQ(State(empty).first, "error");
  EXPECT_EQ(State(nullGuid).first, "error");
  EXPECT_EQ(State(real).first, "pending");
  // Without an id there is no address to confirm at. The rows are settled in the store alone, and
  // the real one is left for the next turn.
  EXPECT_TRUE(Service->Calls().isEmpty());
  EXPECT_TRUE(MainForm->tmLoyaltyCheck->isActive()) << "the next row gets its turn";
}

TEST_F(VetroTest, AnUnreadableConfirmationStaysPendingUntilItsLastTry) {
  const int row = Pending("e-1");
  const int other = Pending("e-2");
  // The answer arrives but has no success in it, so the outcome is unknown. Neither success nor
  // fail may be stored for it.
  Reply("confirm", "e-1", "<html>busy</html>");
  Reply("confirm", "e-2", FakeVetro::ConfirmReply(true, "ok"));
  // The unread row goes behind the others.
  Poll();
  EXPECT_EQ(State(row), std::pair(QString("pending"), QString("unread 1 - Vetro Error: unable to confirm response")));
  Poll();
  EXPECT_EQ(State(other).first, "success");
  // The first poll counted unread 1 and the second went to the other row. These three bring the
  // count to 4, and the fifth unreadable answer below makes the row an error, with the message
  // stored without its count.
  for (int i = 2; i <= 4; ++i) {
    Poll();
    EXPECT_EQ(State(row), std::pair(QString("pending"),
                                    QString("unread %1 - Vetro Error: unable to confirm response").arg(i)));
  }
  Poll();
  EXPECT_EQ(State(row), std::pair(QString("error"), QString("Vetro Error: unable to confirm response")));
  const qsizetype sent = Service->Calls().size();
  Poll();
  // A row in error is out of the poll, so no sixth request is sent.
  EXPECT_EQ(Service->Calls().size(), sent);
}

TEST_F(VetroTest, ThePollLetsItsTurnPassWhileARequestRuns) {
  Pending("e-1");
  Cash->ProductsSold << Line("Tea", 1, 100);
  // The reply is delayed by 800, so the earn is still out when the poll's turn comes.
  Service->SetReply(FakeVetro::PathOf("earnPoints", kCell), {200, FakeVetro::TransactionReply("e-9", 1, "0.1"), 800});
  MainForm->VetroLoyalty_EarnPoints(kCell);
  // The handler is called without the wait that Poll() adds, since the point is what it does while
  // the till is busy. It must neither send nor switch itself off.
  MainForm->tmLoyaltyCheckTimer();
  EXPECT_TRUE(MainForm->tmLoyaltyCheck->isActive());
  WaitTill();
  EXPECT_TRUE(Service->CallsTo(FakeVetro::PathOf("confirm", "e-1")).isEmpty());
  // The earn was not disturbed and ended with its own token.
  EXPECT_EQ(MainForm->gVetroToken, "e-9");
}

TEST_F(VetroTest, EachSavePointWritesTheSavedRowsOfTheSale) {
  Cash->Env.CheckAccess = [](int) { return true; };
  Cash->New_T(true, QString());
  Cash->ProductsSold << Line("Tea", 1, 100) << Line("Loyalty Voucher", 1, -20);
  // The state that a redeemed voucher and redeemed points leave behind, set by hand so that no
  // service is needed. The step that saves the sale has to turn it into rows.
  MainForm->gVetroLoyaltyCell = kCell;
  MainForm->gVetroLoyaltyMember = kCell;
  MainForm->gVetroRedeemVoucher = Currency(20);
  MainForm->gVetroVoucherCode = "V1";
  MainForm->gVetroRedeem_Points = Currency::FromString(u"2.5");
  MainForm->gVetroToken = "r-1";
  Cash->UpdateTableFlag = true;
  Cash->ShowSale();
  Cash->BitBtn604Click();
  const QList<QSqlRecord> rows = VetroRows();
  ASSERT_EQ(rows.size(), 2);
  // The sale gets its number when it is saved, so it is read from the row. The count below proves
  // that the number belongs to a stored sale.
  const int sale = rows[0].value("ILO_OPENTABLEID").toInt();
  EXPECT_GT(sale, 0);
  EXPECT_EQ(Value("select count(*) from OPENTABLETEMP where OPENTABLEID = ?", {sale}).toInt(), 1);
  struct Expect {
    const char* kind;
    const char* guid;
    const char* amount;
    const char* ref;
  };
  // The voucher's row is written before the points' row. Both carry the cell as card number and as
  // member name, and the same text in two reference columns.
  const Expect expect[] = {{"vetro_redeem_voucher", "V1", "20", "Voucher saved"},
                           {"vetro_redeem_loyalty", "r-1", "2.5", "Points saved"}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(expect[i].kind);
    EXPECT_EQ(rows[i].value("ILO_TRANTYPE").toString(), expect[i].kind);
    EXPECT_EQ(rows[i].value("ILO_STATUS").toString(), "saved");
    EXPECT_EQ(rows[i].value("ILO_CARD_GUID").toString(), expect[i].guid);
    EXPECT_EQ(rows[i].value("ILO_CARDNUMBER").toString(), kCell);
    EXPECT_EQ(rows[i].value("ILO_MEMBERNAME").toString(), kCell);
    EXPECT_EQ(Currency::FromVariant(rows[i].value("ILO_POINTS")), Currency::FromString(QString(expect[i].amount)));
    EXPECT_EQ(rows[i].value("ILO_REF_1").toString(), expect[i].ref);
    EXPECT_EQ(rows[i].value("ILO_REF_2").toString(), expect[i].ref);
  }
}

TEST_F(VetroTest, AConfirmationWhoseStoreIsLostKeepsItsRowAndReleasesTheTill) {
  const int row = Pending("e-1");
  // The delay of 800 leaves time to stop the store between the request and its answer.
  Service->SetReply(FakeVetro::PathOf("confirm", "e-1"), {200, FakeVetro::ConfirmReply(true, "ok"), 800});
  // The store moves to a server that this test can stop and start again.
  const auto server = MoveToPrivateServer();
  MainForm->tmLoyaltyCheckTimer();
  // Shows that the request is out before the store goes, so the answer meets a store that is gone.
  EXPECT_TRUE(MainForm->gVetroBussy);
  server->Kill();
  // The result cannot be stored, and that must not escape as an exception or leave the till busy,
  // or the cashier could not go on.
  EXPECT_NO_THROW(WaitTill());
  EXPECT_FALSE(MainForm->gVetroBussy);
  // A poll while the store is away waits for a later turn.
  EXPECT_NO_THROW(MainForm->tmLoyaltyCheckTimer());
  EXPECT_TRUE(MainForm->tmLoyaltyCheck->isActive());
  server->Restart();
  Poll();
  EXPECT_EQ(State(row), std::pair(QString("success"), QString("ok")));
  // The service was asked twice: the first answer was lost with the store, and the row, still
  // pending, was confirmed again.
  EXPECT_EQ(Service->CallsTo(FakeVetro::PathOf("confirm", "e-1")).size(), 2);
}

// Tills on one server.
class VetroServerTest : public VetroTest {
protected:
  // Makes the fixture reach the store through a server. The derived class inherits the helpers and
  // not the tests, so just the test below runs this way.
  bool ThroughServer() const override { return true; }
};

TEST_F(VetroServerTest, PendingRowsAreWrittenAndConfirmedThroughTheServer) {
  Cash->ProductsSold << Line("Tea", 1, 100);
  Reply("earnPoints", kCell, FakeVetro::TransactionReply("e-5", 10, 1));
  Reply("confirm", "e-5", FakeVetro::ConfirmReply(true, "Confirmed"));
  MainForm->VetroLoyalty_EarnPoints(kCell);
  WaitTill();
  ASSERT_EQ(VetroRows().size(), 1);
  const int row = VetroRows()[0].value("ILO_ID").toInt();
  // The row was written through the server by the reply handler and is found there by the poll, so
  // both sides must use the same store.
  Poll();
  EXPECT_EQ(State(row), std::pair(QString("success"), QString("Confirmed")));
}

// "Discount Voucher" on the loyalty screen: the Vetro voucher code asked, redeemed at the service and put
// on the sale by the reply through DoVetroLoyaltyAdd, once.
TEST_F(VetroTest, DiscountVoucherRedeemsTheVoucherTypedAndPutsItOnTheSale) {
  InstallLoyaltyVouchers();
  // The cleanup sits in a destructor, so the globals are released even when an ASSERT leaves the
  // test early; they would otherwise point at forms that are gone.
  struct TReset {
    ~TReset() {
      frmKeyboard = nullptr;
      frmCustomerLoyalty = nullptr;
      TLoyaltyHooks::LoadVoucherDetail = nullptr;
      TLoyaltyHooks::ApplyTheVoucher = nullptr;
      TLoyaltyHooks::ApplyItems = TLoyaltyHooks::ApplyLoyaltyAndContinue = TLoyaltyHooks::DiscountVoucher = nullptr;
      TLoyaltyHooks::DoVetroLoyaltyAdd = nullptr;
    }
  } reset;
  TfrmKeyboard shared;
  frmKeyboard = &shared;
  TfrmCustomerLoyalty form;
  frmCustomerLoyalty = &form;
  // Switches the voucher button to the Vetro path; the cell typed on the form is sent with the
  // voucher.
  form.Do_Vetro_LoyaltyChecks = true;
  form.EDTCELL->setText(kCell);
  // Queues one answer for the keyboard: the text typed and the button that closes it. The text is
  // captured by value, since the dialog opens after this call has returned.
  const auto answer = [&](const QString& text, int result = platform::mrOk) {
    Dialogs->ExpectModal("TfrmKeyboard", [text, result](platform::Form& f) {
      static_cast<TfrmKeyboard&>(f).Edit1->setText(text);
      return result;
    });
  };
  // Counts the voucher lines still on the sale; a line with a quantity below 1 does not count.
  const auto voucherLines = [&] {
    int n = 0;
    for (const auto& l : Cash->ProductsSold) n += l.P_DescArray == "Loyalty Voucher" && l.Q_Array >= 1;
    return n;
  };
  // No products yet, so the button ends with a message and no keyboard opens.
  Dialogs->ExpectMessage("First add products");
  form.AdvGlowButton13Click();
  Product({.id = 1, .name = "Apple", .retail = "50.0000"});
  Scan(1);
  // Cancel on either keyboard sends nothing.
  answer("ignored", platform::mrCancel);
  form.AdvGlowButton13Click();
  answer("ignored");
  // The button asks twice, and the code is taken from the second keyboard. Here the first is
  // accepted and the second cancelled; above, the first was already cancelled.
  answer("VC-7", platform::mrCancel);
  form.AdvGlowButton13Click();
  EXPECT_TRUE(Service->Calls().isEmpty());

  Reply("redeemVoucher", "", FakeVetro::VoucherReply("Voucher ok", "25.00"));
  answer("ignored");
  // Typed with blanks around it; the service must receive VC-7 without them.
  answer(" VC-7 ");
  form.AdvGlowButton13Click();
  WaitTill();
  // Every queued answer was used, so both keyboards really opened.
  EXPECT_EQ(Dialogs->Pending(), 0u);
  const auto calls = Service->CallsTo(FakeVetro::PathOf("redeemVoucher"));
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].Json.value("voucher_code").toString(), "VC-7");
  EXPECT_EQ(calls[0].Json.value("cell").toString(), kCell);
  // ASSERT, because the next line reads the last product and takes it for the voucher.
  ASSERT_EQ(voucherLines(), 1);
  EXPECT_DOUBLE_EQ(Cash->ProductsSold.last().P_RealRetail, -25);
  EXPECT_EQ(MainForm->gVetroRedeemVoucher, Currency(25));

  // With the voucher on the sale a second one is refused before anything is asked.
  answer("ignored");
  Dialogs->ExpectMessage("Voucher Applied");
  form.AdvGlowButton13Click();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  // Still the one redemption from before, so the refusal came before the service was asked.
  EXPECT_EQ(Service->CallsTo(FakeVetro::PathOf("redeemVoucher")).size(), 1);
  EXPECT_EQ(voucherLines(), 1);
}

}  // namespace
