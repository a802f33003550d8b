// ElectroLine loyalty against a fake service on loopback: the requests as sent, the replies as read, the
// till's slip text and reward fields, and the retry of failed sale reports on a real store database.
#include <QtCore/QJsonArray>
#include <QtCore/QLocale>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/core/WriteUnit.h"
#include "pos/documents/SlipFieldFeed.h"
#include "pos/payments/LoyaltyLog.h"
#include "pos/payments/Loyalty_ElectroLineU.h"
#include "pos/payments/tests/PaymentsFixture.h"
#include "testsupport/FakeElectroLine.h"

using platform::Currency;
using testsupport::FakeElectroLine;

namespace {

// Balance code the tests use for the reward. A balance under this code is expected to fill
// gEL_RedeemVoucher_Bal and gEL_Voucher_Code, and its slip line has an "R" before the amount,
// which "Points" and "Bonus" do not.
constexpr const char* kVoucher = "Kestrova Loyalty Reward Voucher";
constexpr const char* kCell = "0821234567";

// The description and the name get the same text. An empty code is the default, so a test that
// checks productCode against the description is checking the fallback for a line without a code.
RProductDetails Line(const QString& desc, int qty, double retail, double disc = 0, const QString& code = {},
                     int pid = 7) {
  RProductDetails l;
  l.P_DescArray = desc;
  l.P_NameArray = desc;
  l.Q_Array = qty;
  l.P_RealRetail = retail;
  l.P_Discount = disc;
  l.P_SCode = code;
  l.PID_Array = pid;
  return l;
}

class ElectroLineTest : public paymentstest::PaymentsTest {
protected:
  // The settings file must name the fake's address and CA file before a request starts, so the
  // fake is created first and its address written afterwards.
  void SetUp() override {
    PaymentsTest::SetUp();
    InstallElectroLine();
    Service = std::make_unique<FakeElectroLine>(Certificates);
    platform::IniFile ini(Home.Path("files/settings.ini"));
    // The setting ends in a slash while the paths the tests compare begin with one. Joining the
    // two must leave a single slash, or the path checks fail.
    ini.WriteString("ElectroLine", "URL", Service->BaseUrl() + "/");
    ini.WriteString("ElectroLine", "cafile", Certificates.CaFile());
    MainForm->fElectroniclineActive = true;
    // The key holds a space, a plus, a slash and an equals sign, so any URL encoding on its way
    // into the header would show as a mismatch.
    MainForm->fElectroniclineAuth.AuthKey = "pk 1+2/3=";
    // The id and GUID of the open sale come back as requestId and transactionId in the sale
    // report, which the test of the open sale checks.
    Cash->opentable_ID_Var = 321;
    Cash->opentable_ID_GUID = "{GUID-321}";
    Cash->opentable_INVDate = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
  }
  // The hook object and the default locale outlive the fixture. Without this reset, the German
  // locale one test sets would change how numbers are written in the tests after it.
  void TearDown() override {
    TLoyaltyHooks::ElectroLine = {};
    QLocale::setDefault(QLocale::c());
    PaymentsTest::TearDown();
  }
  // One request straight through the service's thread; its results once its handler has run.
  struct RResult {
    // Values are taken out inside the handler, so a test does not touch the request object
    // afterwards. ConfirmCancel is "success" or "fail" when the reply carried a verdict, and empty
    // when none could be read.
    bool Success = false;
    QString Message, ConfirmCancel;
    QList<R_balances> Balances;
    double Amount = 0, AmountPaid = 0;
  };
  // Goes past the till: nothing here reads or sets MainForm, so these tests see the service class
  // alone. The key and member are built here and not taken from the open sale.
  RResult Request(const QString& kind, const QString& cell, const T_Loyalty_EL_POS_Items& items = {}) {
    R_Token_EL_Auth auth;
    auth.Token = "pk 1+2/3=";
    R_EL_Member member;
    member.cell_number = cell;
    member.email = "ann@example.com";
    RResult r;
    bool done = false;
    // The handler runs for failures too, including a kind that is not known and a request that is
    // never sent. Otherwise the wait below would run to its limit and fail the test.
    T_Loyalty_ElectroLine::Start(auth, member, {}, kind, items, [&](T_Loyalty_ElectroLine& t) {
      r = {t.gSuccess, t.gMessage, t.gConfirmCancel, t.gEL_Response.balances, t.gEL_Response.amount,
           t.gEL_Response.amountPaid};
      done = true;
    });
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns one. After a timeout the caller gets the default result,
    // with Success false.
    EXPECT_TRUE(paymentstest::WaitFor([&] { return done; }, 40000));
    return r;
  }
  // The till's inquiry, waited for as the customer loyalty screen waits.
  void Inquire(const QString& cell) {
    TLoyaltyHooks::ElectroLine.Start(cell);
    ASSERT_TRUE(paymentstest::WaitFor([] { return !TLoyaltyHooks::ElectroLine.Busy(); }, 40000));
  }
  // Waits for both the busy flag and the thread pointer, since a test may start the next request
  // straight after. An ASSERT in a helper ends the helper, not the test that called it.
  void WaitTill() {
    ASSERT_TRUE(paymentstest::WaitFor([] { return !MainForm->gEL_Bussy && !MainForm->fELThread; }, 40000));
  }
  // The retry has its own thread pointer, apart from fELThread of the till's inquiries and sales,
  // so WaitTill would not wait for it.
  void WaitRetry() { ASSERT_TRUE(paymentstest::WaitFor([] { return !MainForm->fELRetryThread; }, 40000)); }
  // Two lines that differ where the bodies differ: the first has no code and a quoted word in its
  // description, the second has a code, a negative price and no discount.
  static T_Loyalty_EL_POS_Items SaleItems() {
    R_POS_Item_EL a;
    a.code = "";
    a.description = "Tea \"Earl\" Grey";
    a.quantity = 2;
    a.price = Currency::FromString(u"12.5");
    a.price_Disc = Currency::FromString(u"7.5");
    a.PID = 41;
    // Order totals, number and GUID sit on the items, though a body holds them once. The copy
    // below gives both items the same values, so it does not matter which item they are read from.
    a.order_total = a.gross_order_total = Currency::FromString(u"1234.5");
    a.order_Inv = 321;
    a.order_GUID = "{G-1}";
    a.order_ValueCode = "Loyalty Points";
    R_POS_Item_EL b = a;
    b.code = "6001";
    b.description = "Bread";
    b.quantity = 1;
    b.price = Currency::FromString(u"-3");
    b.price_Disc = Currency();
    b.PID = 42;
    return {a, b};
  }
  // Sets what the path answers from now on. One reply serves several calls: the test with two
  // queued rows sets it once and has both rows accepted.
  void Reply(const QString& path, const QByteArray& body, int status = 200) { Service->SetReply(path, {status, body}); }
  // Returns copies in the order the requests arrived, so a test can index them to check which sale
  // went first, and later requests do not alter a list already taken.
  QList<FakeElectroLine::Call> CallsTo(const QString& path) {
    QList<FakeElectroLine::Call> calls;
    for (const auto& c : Service->Calls())
      if (c.Path == path) calls.append(c);
    return calls;
  }

  // Declared before Service, which is built from it. Members are destroyed in reverse order, so
  // the service goes before its certificates.
  testsupport::TestCertificates Certificates;
  std::unique_ptr<FakeElectroLine> Service;
};

// --- The service ---

TEST_F(ElectroLineTest, EachKindGoesToItsPathWithTheKeyHeadersAndTheCellAsOneSegment) {
  // Unescaped, the slash would split the cell into two segments, the question mark would start a
  // query and the hash a fragment. Escaped they are %2F, %3F and %23, so "3#4" ends the path as
  // "3%234".
  const QString cell = "08/12?3#4";
  struct Case {
    const char* kind;
    QByteArray method;
    QString path;
  };
  const Case cases[] = {
      {"GetUserLoyaltyPoints", "GET", FakeElectroLine::PointsPath(cell)},
      {"BalanceInquiry", "GET", FakeElectroLine::BalancePath(cell)},
      {"UpdateSale", "POST", FakeElectroLine::UpdateSalePath()},
      {"Redemption", "POST", FakeElectroLine::RedemptionPath()},
  };
  // The loop compares requests with the fake's own path helper, so this literal pins the helper
  // itself. Without it, a wrong path shared by both sides would pass.
  EXPECT_EQ(FakeElectroLine::BalancePath(cell),
            "/ElP.Application.Loyalty/Loyalty/api/User/BalanceInquiry/08%2F12%3F3%234");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Recorded calls add up over the loop, so each pass compares with the count before it. Exactly
    // one more also rules out a repeated request.
    const qsizetype before = Service->Calls().size();
    // The lines are handed over for the GET kinds too, which must still send an empty body.
    Request(c.kind, cell, SaleItems());
    const auto calls = Service->Calls();
    ASSERT_EQ(calls.size(), before + 1);
    const auto& call = calls.last();
    EXPECT_EQ(call.Method, c.method);
    EXPECT_EQ(call.Path, c.path);
    EXPECT_EQ(call.Headers.value("accept"), "application/json");
    EXPECT_EQ(call.Headers.value("privatekey"), "pk 1+2/3=");
    EXPECT_EQ(call.Body.isEmpty(), c.method == "GET");
    if (c.method == "POST") {
      EXPECT_EQ(call.Headers.value("content-type"), "application/json");
    }
  }
  // A kind the service does not know sends nothing.
  const qsizetype before = Service->Calls().size();
  // The kind is matched with its case: "balanceinquiry" is not "BalanceInquiry". The result is a
  // failure with an empty message, unlike a failed known kind, whose message names the kind.
  const RResult r = Request("balanceinquiry", cell);
  EXPECT_EQ(Service->Calls().size(), before);
  EXPECT_FALSE(r.Success);
  EXPECT_TRUE(r.Message.isEmpty());
}

TEST_F(ElectroLineTest, BothBodiesAreSentExactlyWithPointNumbersWhateverTheLocale) {
  // German writes 12.5 as "12,5", and a comma inside a JSON number breaks the body. Both bodies
  // must therefore be formatted without regard to the default locale.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  Request("UpdateSale", kCell, SaleItems());
  Request("Redemption", kCell, SaleItems());
  const auto sale = CallsTo(FakeElectroLine::UpdateSalePath());
  const auto redeem = CallsTo(FakeElectroLine::RedemptionPath());
  ASSERT_EQ(sale.size(), 1);
  ASSERT_EQ(redeem.size(), 1);
  // Compared byte by byte, so key order and spacing count. The total is a quoted string with two
  // decimals (1234.5 becomes "1234.50"), while line prices are bare numbers. The line without a
  // code sends its description as productCode, and the cell serves as accountId, mobileNumber and
  // externalId.
  EXPECT_EQ(sale[0].Body,
            R"({"requestId":"321","transactionId":"{G-1}","accountId":"0821234567",)"
            R"("amount":{"valueCode":"Loyalty Points","enteredAmount":"1234.50"},"basketItems":[)"
            R"({"productCode":"Tea \"Earl\" Grey","categoryCode":"","qty":2,"price":12.50,"discountedPrice":7.50,)"
            R"("description":"Tea \"Earl\" Grey","itemId":41,"parentItemId":0,"loyaltyMultiplier":1},)"
            R"({"productCode":"6001","categoryCode":"","qty":1,"price":-3.00,"discountedPrice":0.00,)"
            R"("description":"Bread","itemId":42,"parentItemId":0,"loyaltyMultiplier":1}],)"
            R"("customerInfo":{"mobileNumber":"0821234567","email":"ann@example.com","externalId":"0821234567",)"
            R"("nickname":"","cvvEnabled":false}})");
  // A redemption differs from a sale report in more than its path. The total is a bare number, an
  // empty code stays empty, and categoryCode, discountedPrice and itemId are fixed at "0", 0 and 0
  // whatever the item holds. It has no transactionId or customerInfo and ends with
  // commitTransaction.
  EXPECT_EQ(redeem[0].Body,
            R"({"requestId":"321","accountId":"0821234567","amount":{"valueCode":"Loyalty Points",)"
            R"("enteredAmount":1234.50},"basketItems":[)"
            R"({"productCode":"","categoryCode":"0","qty":2,"price":12.50,"discountedPrice":0,)"
            R"("description":"Tea \"Earl\" Grey","itemId":0,"parentItemId":0},)"
            R"({"productCode":"6001","categoryCode":"0","qty":1,"price":-3.00,"discountedPrice":0,)"
            R"("description":"Bread","itemId":0,"parentItemId":0}],"commitTransaction":true})");
  EXPECT_FALSE(sale[0].Json.isEmpty()) << "the body must be JSON";
  EXPECT_FALSE(redeem[0].Json.isEmpty());
}

TEST_F(ElectroLineTest, RepliesAreReadIntoTheResults) {
  struct Case {
    const char* name;
    const char* kind;
    FakeElectroLine::Reply reply;
    bool success;
    // Empty for an accepted request even when the service sent a text: the case that answers "ok"
    // expects no message.
    QString message;
    // Tells a refusal from a reply without a verdict: "fail" when isSuccessful was read as false,
    // empty when the body was not JSON, lacked that key or never came.
    QString confirm;
    // Expected balance codes in reply order. Reading stops at the first balance whose amount is no
    // number: of Points 5, Bad "x" and Late 1, only Points is kept, and the request still counts
    // as a success.
    QStringList codes;
    double amount = 0, paid = 0;
  };
  const QString path = FakeElectroLine::BalancePath(kCell);
  // The verdict may be the text "True", "true" or "False", or a JSON false. The HTTP status does
  // not decide: the 500 reply is read like any other and its own message is passed on. A refusal
  // without a message key gets the generic "unable to" text, while an empty body and a missing
  // reply share the time-out text.
  const Case cases[] = {
      {"refused", "BalanceInquiry", {200, FakeElectroLine::ReplyBody("False", "Member not found", {})},
       false, "Member not found", "fail", {}},
      {"refused without a message", "UpdateSale", {200, R"({"isSuccessful":false})"},
       false, "Electronicline Error: unable to UpdateSale response", "fail", {}},
      {"true without balances", "BalanceInquiry", {200, FakeElectroLine::ReplyBody("true", "ok", {})},
       true, "", "success", {}},
      {"three balances in order", "BalanceInquiry",
       {200, FakeElectroLine::ReplyBody("True", "", {{"Points", 120}, {kVoucher, 25}, {"Bonus", 0.5}})},
       true, "", "success", {"Points", kVoucher, "Bonus"}},
      {"a balance that cannot be read ends the list", "BalanceInquiry",
       {200, R"({"isSuccessful":"True","balances":[{"valueCode":"Points","amount":"5","difference":"0",)"
             R"("exchangeRate":"1"},{"valueCode":"Bad","amount":"x","difference":"0","exchangeRate":"1"},)"
             R"({"valueCode":"Late","amount":"1","difference":"0","exchangeRate":"1"}]})"},
       true, "", "success", {"Points"}},
      {"a redemption's amounts", "Redemption",
       {200, FakeElectroLine::ReplyBody("True", "", {{kVoucher, 5}}, std::pair{20.0, 20.0})},
       true, "", "success", {kVoucher}, 20, 20},
      {"not JSON", "BalanceInquiry", {200, "<html>gateway</html>"},
       false, "Electronicline Error: unable to BalanceInquiry response", "", {}},
      {"no isSuccessful", "BalanceInquiry", {200, R"({"message":"hello"})"},
       false, "Electronicline Error: unable to BalanceInquiry response", "", {}},
      {"an error status with a message", "BalanceInquiry",
       {500, FakeElectroLine::ReplyBody("False", "Server fault", {})}, false, "Server fault", "fail", {}},
      {"an empty answer", "BalanceInquiry", {200, ""},
       false, "Electronicline Response Error: BalanceInquiry Possible time out or no internet", "", {}},
      {"no reply", "BalanceInquiry", {200, "", 0, true},
       false, "Electronicline Response Error: BalanceInquiry Possible time out or no internet", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString kind = c.kind;
    // Any kind other than the two named is taken to be a redemption, so a case with
    // GetUserLoyaltyPoints needs its own branch here, or its reply is set on the wrong path.
    const QString p = kind == "BalanceInquiry" ? path
                      : kind == "UpdateSale"   ? FakeElectroLine::UpdateSalePath()
                                               : FakeElectroLine::RedemptionPath();
    Service->SetReply(p, c.reply);
    const RResult r = Request(kind, kCell, SaleItems());
    EXPECT_EQ(r.Success, c.success);
    EXPECT_EQ(r.Message, c.message);
    EXPECT_EQ(r.ConfirmCancel, c.confirm);
    QStringList codes;
    for (const R_balances& b : r.Balances) codes << b.valueCode;
    EXPECT_EQ(codes, c.codes);
    EXPECT_DOUBLE_EQ(r.Amount, c.amount);
    EXPECT_DOUBLE_EQ(r.AmountPaid, c.paid);
    // Just the case with three balances gets here, which keeps indexes 1 and 2 within the list.
    // The 0.5 shows that fractions survive the reading.
    if (codes.size() == 3) {
      EXPECT_DOUBLE_EQ(r.Balances[1].amount, 25);
      EXPECT_DOUBLE_EQ(r.Balances[2].amount, 0.5);
    }
  }
}

// Both POST kinds need at least one line. With an empty list the handler still runs, with the
// generic error for the kind, such as "unable to UpdateSale response". Tests of the till therefore
// put a line on the sale before they expect a request.
TEST_F(ElectroLineTest, ASaleRequestWithoutLinesIsNotSent) {
  for (const char* kind : {"UpdateSale", "Redemption"}) {
    SCOPED_TRACE(kind);
    const RResult r = Request(kind, kCell, {});
    EXPECT_FALSE(r.Success);
    EXPECT_EQ(r.Message, QString("Electronicline Error: unable to %1 response").arg(kind));
  }
  EXPECT_TRUE(Service->Calls().isEmpty());
}

TEST_F(ElectroLineTest, AServiceWhoseCertificateIsNotTrustedGetsNoRequest) {
  // Without the CA file the TLS handshake with the fake fails, so no HTTP request is made. The
  // caller sees the same text as for a lost connection. The setting is changed after SetUp and
  // must still take effect.
  platform::IniFile(Home.Path("files/settings.ini")).WriteString("ElectroLine", "cafile", "");
  const RResult r = Request("BalanceInquiry", kCell);
  EXPECT_FALSE(r.Success);
  EXPECT_EQ(r.Message, "Electronicline Response Error: BalanceInquiry Possible time out or no internet");
  EXPECT_TRUE(Service->Calls().isEmpty());
}

// The private key goes only to an https address or to this machine's loopback.
TEST_F(ElectroLineTest, ANonHttpsAddressGetsNoKey) {
  // Plain http to another host, another scheme, and no scheme at all. The expected message names
  // the setting, which sets this refusal apart from a failed connection, whose text speaks of a
  // time-out.
  for (const char* url : {"http://loyalty.example.test/", "ftp://loyalty.example.test/", "loyalty.example.test/"}) {
    SCOPED_TRACE(url);
    platform::IniFile(Home.Path("files/settings.ini")).WriteString("ElectroLine", "URL", url);
    const RResult r = Request("BalanceInquiry", kCell);
    EXPECT_FALSE(r.Success);
    EXPECT_EQ(r.Message, "Electronicline Error: the service address (URL of section ElectroLine in "
                         "files/settings.ini) must be an https address");
  }
  EXPECT_TRUE(Service->Calls().isEmpty());
}

// --- The till ---

TEST_F(ElectroLineTest, AnInquiryFillsTheSlipTextAndTheRewardVoucher) {
  // Three balances with the voucher in the middle, so the reward must be found by its code and not
  // by its place in the list.
  Reply(FakeElectroLine::BalancePath(kCell),
        FakeElectroLine::ReplyBody("True", "", {{"Points", 120}, {kVoucher, 25}, {"Bonus", 2.5}}));
  Inquire(kCell);
  EXPECT_TRUE(MainForm->gEL_Success);
  EXPECT_EQ(MainForm->gEL_LoyaltyCell, kCell);
  // One line for each balance, in reply order: code, space, amount. Amounts carry no padding, so
  // 25 prints as "R25" and 2.5 as "2.5". The text begins with a line break because it is appended
  // to other text.
  const QString text = "\nRewards Program\nPoints 120\nKestrova Loyalty Reward Voucher R25\nBonus 2.5";
  EXPECT_EQ(MainForm->gEL_Slip.comment, text);
  EXPECT_EQ(MainForm->gEL_Slip.balance, text);
  EXPECT_DOUBLE_EQ(MainForm->gEL_RedeemVoucher_Bal, 25);
  EXPECT_EQ(MainForm->gEL_Voucher_Code, kVoucher);

  // The slip prints the text while the last request succeeded, else the notice.
  TSlipFieldFeed feed(*Cash);
  FillSlipElectroLine(feed.Integrations);
  // Only the end is compared, since the memo may hold other text before the loyalty part.
  EXPECT_TRUE(feed.Value("CommentMemo").toString().endsWith(text));
  Reply(FakeElectroLine::BalancePath(kCell), FakeElectroLine::ReplyBody("False", "", {}));
  // The refusal has an empty message, so no box is expected. The slip must now show the notice
  // although an earlier inquiry of the same sale succeeded.
  Inquire(kCell);
  EXPECT_FALSE(MainForm->gEL_Success);
  FillSlipElectroLine(feed.Integrations);
  EXPECT_TRUE(feed.Value("CommentMemo").toString().endsWith(
      "Rewards Program Temporarily Unavailable. Accumulated Points Will Reflect by End of the Day."));

  // A new sale starts without the member.
  TCashFormHooks::ResetLoyaltyState(*Cash);
  // If these fields stayed, the next customer's slip and redemption could use the previous
  // member's cell and voucher.
  EXPECT_TRUE(MainForm->gEL_Slip.comment.isEmpty());
  EXPECT_TRUE(MainForm->gEL_LoyaltyCell.isEmpty());
  EXPECT_DOUBLE_EQ(MainForm->gEL_RedeemVoucher_Bal, 0);
  EXPECT_TRUE(MainForm->gEL_Voucher_Code.isEmpty());
}

TEST_F(ElectroLineTest, TheLoyaltyScreenShowsTheAnswerAndSkipsTheClientSearchOnACardWithABalance) {
  Reply(FakeElectroLine::BalancePath("77001"), FakeElectroLine::ReplyBody("True", "", {{"Points", 40}}));
  Reply(FakeElectroLine::BalancePath("77002"), FakeElectroLine::ReplyBody("False", "Member not found", {}));
  TfrmCustomerLoyalty form;
  form.show();
  QApplication::processEvents();
  // Makes the form's search ask the loyalty service first. The client search is skipped when the
  // card has a balance.
  form.Do_EL_LoyaltyChecks = true;
  form.EDTCELL->setText("77001");
  // Returns after the answer has arrived: the checks below read the label straight away, without a
  // wait of their own.
  form.DoClientSearch();
  EXPECT_FALSE(form.gNotaVoucher);
  EXPECT_EQ(form.fClientID, -1) << "the client search did not run";
  EXPECT_TRUE(form.lb_Info->text().endsWith(" \n\nRewards Program\nPoints 40")) << form.lb_Info->text().toStdString();
  // A refused inquiry says why on the screen, not in a box.
  MainForm->EL_Loyalty_GetMember("77002");
  // EL_Loyalty_GetMember only starts the request, unlike the form's search, so the test has to
  // wait before it reads the label.
  WaitTill();
  EXPECT_TRUE(form.lb_Info->text().endsWith(" \nElectronicline: Member not found")) << form.lb_Info->text().toStdString();
}

TEST_F(ElectroLineTest, RewardFieldsAreSetOnlyByAnInquiryOrARedemptionWithABalance) {
  struct Case {
    const char* kind;
    double voucher;
    bool set;
  };
  const Case cases[] = {
      {"BalanceInquiry", 25, true}, {"Redemption", 25, true}, {"UpdateSale", 25, false}, {"BalanceInquiry", 0, false}};
  // Both sale kinds need a product line to be sent. The "Loyalty Points" line gives the redemption
  // an amount to ask for.
  Cash->ProductsSold << Line("Tea", 1, 50) << Line("Loyalty Points", 1, -10);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.voucher));
    // Marker values, set anew for each case. Where the fields must stay alone, 7 and "before" have
    // to survive. An inquiry with a voucher of 0 must therefore leave the old values, not write 0.
    MainForm->gEL_RedeemVoucher_Bal = 7;
    MainForm->gEL_Voucher_Code = "before";
    // The same body goes on all three paths, so a different outcome can come only from the kind of
    // request or the voucher amount.
    const QByteArray body = FakeElectroLine::ReplyBody("True", "", {{kVoucher, c.voucher}});
    Reply(FakeElectroLine::BalancePath(kCell), body);
    Reply(FakeElectroLine::UpdateSalePath(), body);
    Reply(FakeElectroLine::RedemptionPath(), body);
    if (QString(c.kind) == "BalanceInquiry") MainForm->EL_Loyalty_GetMember(kCell);
    else if (QString(c.kind) == "Redemption") MainForm->EL_RedeemPoints(kCell);
    else MainForm->EL_EarnPoints(kCell);
    WaitTill();
    // Holds for all four cases: a sale report or a zero voucher leaves the reward fields alone
    // without counting as a failure.
    EXPECT_TRUE(MainForm->gEL_Success);
    EXPECT_DOUBLE_EQ(MainForm->gEL_RedeemVoucher_Bal, c.set ? c.voucher : 7);
    EXPECT_EQ(MainForm->gEL_Voucher_Code, c.set ? QString(kVoucher) : QString("before"));
  }
}

TEST_F(ElectroLineTest, ARedemptionNamesTheClientsCellAndADifferentCard) {
  struct Case {
    QString cell, card, tail;
  };
  // The cell is trimmed before it is compared with the card: in the second case it has spaces
  // around the same digits, and the card is not named again. A differing card gets a part of its
  // own, an empty cell drops the customer part, and with both empty nothing follows the balances.
  const Case cases[] = {
      {"0831112222", "", "\nCustomer Redemption \n0831112222"},
      {" 0831112222 ", "0831112222", "\nCustomer Redemption \n0831112222"},
      {"0831112222", "CARD-9", "\nCustomer Redemption \n0831112222\nVoucher Redemption \nCARD-9"},
      {"", "CARD-9", "\nVoucher Redemption \nCARD-9"},
      {"", "", ""},
  };
  Cash->ProductsSold << Line("Tea", 1, 50);
  Reply(FakeElectroLine::RedemptionPath(), FakeElectroLine::ReplyBody("True", "", {{"Points", 3}}));
  for (const Case& c : cases) {
    SCOPED_TRACE((c.cell + "/" + c.card).toStdString());
    // The cell passed to EL_RedeemPoints is the account asked for. The names on the slip come from
    // the client details set here, so the two differ on purpose of the check.
    Cash->gClientDetails.ClientCell = c.cell;
    Cash->gClientDetails.Client_Card = c.card;
    MainForm->EL_RedeemPoints(kCell);
    WaitTill();
    EXPECT_EQ(MainForm->gEL_Slip.comment, "\nRewards Program\nPoints 3" + c.tail);
  }
}

TEST_F(ElectroLineTest, NothingIsSentOnACreditNoteWithoutACellOrWithTheIntegrationOff) {
  Cash->ProductsSold << Line("Tea", 1, 50);
  struct Case {
    const char* name;
    QString cell;
    bool credit, active;
  };
  // Each case breaks one condition and keeps the other two, so each is shown to stop the request
  // by itself. A cell of spaces counts as none.
  const Case cases[] = {
      {"credit note", kCell, true, true}, {"blank cell", "   ", false, true}, {"integration off", kCell, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cash->gCreditDetails.CreditFlag = c.credit;
    MainForm->fElectroniclineActive = c.active;
    MainForm->EL_EarnPoints(c.cell);
    MainForm->EL_RedeemPoints(c.cell);
    // Checked at once, without a wait: the till must decide before it marks itself busy or starts
    // a thread.
    EXPECT_FALSE(MainForm->gEL_Bussy);
    EXPECT_FALSE(MainForm->fELThread);
  }
  EXPECT_TRUE(Service->Calls().isEmpty());
}

TEST_F(ElectroLineTest, AFailedSaleReportIsShownAndClearsSuccess) {
  Cash->ProductsSold << Line("Tea", 1, 50);
  // Starts as true, so the failed report has to clear it. A value left from an earlier inquiry
  // would look like an accepted sale.
  MainForm->gEL_Success = true;
  Reply(FakeElectroLine::UpdateSalePath(), FakeElectroLine::ReplyBody("False", "Account blocked", {}));
  // Announced before the request starts, because the box appears while WaitTill is still waiting.
  Dialogs->ExpectMessage("Electronicline: Account blocked");
  MainForm->EL_EarnPoints(kCell);
  WaitTill();
  EXPECT_FALSE(MainForm->gEL_Success);
  // Without a message nothing is shown, and the tender still sees the failure.
  MainForm->gEL_Success = true;
  // The message key is present but empty, which shows nothing. A reply that lacks the key
  // altogether gets the generic error text instead.
  Reply(FakeElectroLine::UpdateSalePath(), R"({"isSuccessful":"false","message":""})");
  MainForm->EL_EarnPoints(kCell);
  WaitTill();
  EXPECT_FALSE(MainForm->gEL_Success);
}

TEST_F(ElectroLineTest, TheOpenSaleIsReportedAtItsDiscountedPricesAndTheRewardLineIsRedeemedApart) {
  // Three kinds of line: discounted without a code, undiscounted with a code, and one of quantity
  // 0, which stays on the sale but must not reach the service.
  Cash->ProductsSold << Line("Tea", 2, 100, 10, "", 41) << Line("Bread", 1, 30, 0, "6001", 42)
                     << Line("Voided", 0, 99, 0, "", 43);
  // The amount sent is the total less the discount: 210.005 - 10 = 200.005, which goes out rounded
  // to two decimals as "200.01".
  Cash->TheTotalSales = Currency::FromString(u"210.005");
  Cash->DiscountTotal = Currency::FromString(u"10");
  Reply(FakeElectroLine::UpdateSalePath(), FakeElectroLine::ReplyBody("True", "", {}));
  Reply(FakeElectroLine::RedemptionPath(), FakeElectroLine::ReplyBody("True", "", {}));
  MainForm->EL_EarnPoints(kCell);
  WaitTill();
  auto calls = CallsTo(FakeElectroLine::UpdateSalePath());
  ASSERT_EQ(calls.size(), 1);
  QJsonObject body = calls[0].Json;
  EXPECT_EQ(body.value("requestId").toString(), "321");
  EXPECT_EQ(body.value("transactionId").toString(), "{GUID-321}");
  EXPECT_EQ(body.value("amount").toObject().value("valueCode").toString(), "Loyalty Points");
  EXPECT_EQ(body.value("amount").toObject().value("enteredAmount").toString(), "200.01");
  QJsonArray basket = body.value("basketItems").toArray();
  ASSERT_EQ(basket.size(), 2) << "the voided line is not sent";
  EXPECT_EQ(basket[0].toObject().value("productCode").toString(), "Tea");
  // The price is sent with the discount already taken off, 100 - 10 = 90. The field
  // discountedPrice holds the discount of 10, not the lowered price. Bread has no discount and
  // keeps its 30.
  EXPECT_DOUBLE_EQ(basket[0].toObject().value("price").toDouble(), 90);
  EXPECT_DOUBLE_EQ(basket[0].toObject().value("discountedPrice").toDouble(), 10);
  EXPECT_EQ(basket[1].toObject().value("productCode").toString(), "6001");
  EXPECT_DOUBLE_EQ(basket[1].toObject().value("price").toDouble(), 30);

  // The reward amount goes on the sale as a "Loyalty Points" line; the redemption leaves it out and asks
  // for its amount.
  MainForm->Apply_Loyalty_EL(true, 20, false);
  ASSERT_EQ(Cash->ProductsSold.size(), 4);
  EXPECT_EQ(Cash->ProductsSold.last().P_DescArray, "Loyalty Points");
  EXPECT_DOUBLE_EQ(Cash->ProductsSold.last().P_RealRetail, -20);
  EXPECT_EQ(Cash->ProductsSold.last().P_CatArray, "CUSTOM DISCOUNT");
  MainForm->EL_RedeemPoints(kCell);
  WaitTill();
  calls = CallsTo(FakeElectroLine::RedemptionPath());
  ASSERT_EQ(calls.size(), 1);
  body = calls[0].Json;
  // A redemption that finds a "Loyalty Points" line asks for "Reward", and the line's -20 becomes
  // a positive 20.
  EXPECT_EQ(body.value("amount").toObject().value("valueCode").toString(), "Reward");
  EXPECT_DOUBLE_EQ(body.value("amount").toObject().value("enteredAmount").toDouble(), 20);
  basket = body.value("basketItems").toArray();
  // Two of the four lines go out: the voided one has no quantity, and the reward line is already
  // the amount.
  ASSERT_EQ(basket.size(), 2);
  EXPECT_EQ(basket[0].toObject().value("productCode").toString(), "") << "a redemption sends codes as they are";

  // Nothing is added without the checks, with the integration off or without an amount.
  MainForm->Apply_Loyalty_EL(false, 20, true);
  MainForm->Apply_Loyalty_EL(true, 0, true);
  MainForm->fElectroniclineActive = false;
  MainForm->Apply_Loyalty_EL(true, 20, true);
  EXPECT_EQ(Cash->ProductsSold.size(), 4);
}

// --- The retry of failed sale reports ---

class ElectroLineRetryTest : public ElectroLineTest {
protected:
  // The retail price is text because it is bound to the insert as text. The discount is not a
  // field here: StoreSale writes 5 for every line.
  struct RStoredLine {
    QString desc, cat;
    const char* retail;
    double qty;
    int pid;
  };
  // A stored sale with its lines, in the current-period tables or the permanent ones.
  void StoreSale(int id, const QList<RStoredLine>& lines, bool permanent = false) {
    // The same sale can be stored in either set of three tables, so a test can check that the
    // retry finds it in both.
    const QString h = permanent ? "OPENTABEL" : "OPENTABLETEMP", p = permanent ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP",
                  l = permanent ? "SOLDLINKS" : "SOLDLINKSTEMP";
    // Header and lines are written in one unit, so they are stored together.
    RunWriteUnit([&](const QSqlDatabase& db) {
      // The stored total is fixed and has nothing to do with the lines, which lets a test tell
      // which of the two the retry reports.
      ExecSql(db, QString("insert into %1 (OPENTABLEID, INVDATESTAMP, COMMENT, TOTAL, GUID) values (?, ?, 'closed', "
                          "'115.5', ?)").arg(h),
              {id, QDateTime(QDate(2026, 11, 30), QTime(12, 0)), QString("{G-%1}").arg(id)});
      for (const RStoredLine& s : lines) {
        // One running number serves as the key of the product row and of its link row. It runs on
        // over all sales of a test, so their lines do not collide.
        const int key = ++fKey;
        ExecSql(db, QString("insert into %1 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, "
                            "RETAILPRICE, DISC) values (?, ?, ?, ?, ?, ?, 5)").arg(p),
                {key, s.pid, s.desc, s.desc, s.cat, s.retail});
        // The quantity is kept on the link between sale and product, not on the product row, so
        // the retry needs both tables to rebuild a line.
        ExecSql(db, QString("insert into %1 (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values "
                            "(?, ?, ?, ?, 0)").arg(l),
                {key, id, key, s.qty});
      }
    });
  }
  // Writes a log row as the retry expects to find it: a sale report still pending, marked for
  // another try. Returns the row's id, with which State reads it back.
  int Queue(int saleId, const QString& card = kCell) {
    loyaltylog::RRow r;
    r.TranType = "EL_EarnPoints";
    r.Status = "pending";
    r.OpentableID = saleId;
    r.Created = platform::Clock::Now();
    r.CardType = "electronicline";
    r.CardNumber = r.CardGuid = card;
    r.Ref1 = r.Ref2 = "Earn Points";
    r.Ref3 = "fail - retry";
    int id = 0;
    // The id is assigned inside the unit and read after it, when the row has been written.
    RunWriteUnit([&](const QSqlDatabase& db) { id = loyaltylog::Insert(db, r); });
    return id;
  }
  // Status first, then the third reference text, in the order the tests compare them.
  std::pair<QString, QString> State(int row) {
    const QSqlRecord r = Row("select ILO_STATUS, ILO_REF_3 from INT_LOYALTY where ILO_ID = ?", {row});
    return {r.value(0).toString(), r.value(1).toString()};
  }
  // One run and its end. A run that finds nothing to send starts no thread, and the wait then
  // returns at once.
  void Retry() {
    MainForm->EL_EarnPoints_Processed_Failed();
    WaitRetry();
  }
  int fKey = 9000;
};

TEST_F(ElectroLineRetryTest, ARetryClosesItsRowAsTheServiceAnswers) {
  // The item code is the product's first code by kind.
  RunWriteUnit([](const QSqlDatabase& db) {
    // All three codes belong to product 41, and the body below must carry TEA-1. "Bar C" is
    // inserted before "Stock C", so it is not the order of insertion that picks the code.
    for (const auto& [type, code] : {std::pair{"Bar C", "6001"}, std::pair{"Stock C", "TEA-1"}, std::pair{"Part N", "P9"}})
      ExecSql(db, "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 41, ?, ?)", {type, code});
  });
  struct Case {
    const char* name;
    FakeElectroLine::Reply reply;
    bool permanent;
    QString status, ref3;
  };
  // No reply closes the row just like a refusal. A retry has one chance, and neither "complete"
  // nor "cancel" is picked up by a later run.
  const Case cases[] = {
      {"accepted", {200, FakeElectroLine::ReplyBody("True", "", {{"Points", 5}})}, false, "complete", "retry - complete"},
      {"accepted from the permanent tables", {200, FakeElectroLine::ReplyBody("True", "", {})}, true, "complete",
       "retry - complete"},
      {"refused", {200, FakeElectroLine::ReplyBody("False", "No member", {})}, false, "cancel", "retry - cancel"},
      {"no reply", {200, "", 0, true}, false, "cancel", "retry - cancel"},
  };
  int sale = 700;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a sale of its own, 701 to 704, so the requestId in the body shows that the
    // row just queued was sent and not an earlier one.
    ++sale;
    StoreSale(sale, {{"Tea", "DRINKS", "12.5", 2, 41}, {"Bread", "FOOD", "30", 1, 42}}, c.permanent);
    const int row = Queue(sale);
    Service->SetReply(FakeElectroLine::UpdateSalePath(), c.reply);
    Retry();
    EXPECT_EQ(State(row), std::pair(c.status, c.ref3));
    const auto calls = CallsTo(FakeElectroLine::UpdateSalePath());
    ASSERT_FALSE(calls.isEmpty());
    // Calls add up over the cases, so the last one is this case's. It is recorded even when the
    // fake gives no reply.
    const QJsonObject body = calls.last().Json;
    EXPECT_EQ(body.value("requestId").toString(), QString::number(sale));
    EXPECT_EQ(body.value("transactionId").toString(), QString("{G-%1}").arg(sale));
    EXPECT_EQ(body.value("accountId").toString(), kCell);
    // The amount is the stored total of 115.5 with two decimals. The lines would give 2 x 12.5 +
    // 30 = 55, so it is not worked out from them.
    EXPECT_EQ(body.value("amount").toObject().value("enteredAmount").toString(), "115.50");
    const QJsonArray basket = body.value("basketItems").toArray();
    ASSERT_EQ(basket.size(), 2);
    EXPECT_EQ(basket[0].toObject().value("productCode").toString(), "TEA-1");
    EXPECT_DOUBLE_EQ(basket[0].toObject().value("price").toDouble(), 12.5) << "stored prices are not discounted";
    // The stored DISC is passed on as it is, while the price beside it stays at 12.5. The open
    // sale differs: there the price is sent less its discount.
    EXPECT_DOUBLE_EQ(basket[0].toObject().value("discountedPrice").toDouble(), 5);
    EXPECT_EQ(basket[0].toObject().value("qty").toInt(), 2);
    // Product 42 has no code stored, so its text stands in, as for a line of the open sale.
    EXPECT_EQ(basket[1].toObject().value("productCode").toString(), "Bread");
  }
  // A retried row is not sent again.
  const qsizetype sent = Service->Calls().size();
  Retry();
  EXPECT_EQ(Service->Calls().size(), sent);
}

TEST_F(ElectroLineRetryTest, ASaleWithADiscountLineOrNoLinesIsCancelledWithoutARequest) {
  struct Case {
    const char* name;
    QList<RStoredLine> lines;
  };
  // A "CUSTOM DISCOUNT" or "LOYALTY CARD" line stops the report, although the sale has a product
  // line as well. The one exception is a "Loyalty Points" line, which the next test covers.
  const Case cases[] = {
      {"custom discount", {{"Tea", "DRINKS", "12.5", 1, 41}, {"Staff deal", "CUSTOM DISCOUNT", "-2", 1, -30}}},
      {"loyalty voucher", {{"Tea", "DRINKS", "12.5", 1, 41}, {"Loyalty Voucher", "LOYALTY CARD", "-5", 1, -31}}},
      {"no lines", {}},
  };
  int sale = 800;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreSale(++sale, c.lines);
    const int row = Queue(sale);
    Retry();
    // The row is closed although nothing was sent. Left pending, it would come up again on every
    // run.
    EXPECT_EQ(State(row), std::pair(QString("cancel"), QString("retry - cancel")));
  }
  EXPECT_TRUE(Service->Calls().isEmpty());
}

TEST_F(ElectroLineRetryTest, ASaleWithALoyaltyPointsLineIsRetriedAsARedemptionOfItsOtherLines) {
  // The reward line is in the same category as the staff discount above, so its text must make the
  // difference. Its -20 becomes the amount of 20, and the Tea line is the whole basket.
  StoreSale(900, {{"Tea", "DRINKS", "12.5", 2, 41}, {"Loyalty Points", "CUSTOM DISCOUNT", "-20", 1, -30}});
  const int row = Queue(900);
  Service->SetReply(FakeElectroLine::RedemptionPath(), {200, FakeElectroLine::ReplyBody("True", "", {})});
  Retry();
  EXPECT_EQ(State(row), std::pair(QString("complete"), QString("retry - complete")));
  // The row was queued as a sale report, yet the request goes to the redemption path: the lines of
  // the sale decide, not the type of the row.
  EXPECT_TRUE(CallsTo(FakeElectroLine::UpdateSalePath()).isEmpty());
  const auto calls = CallsTo(FakeElectroLine::RedemptionPath());
  ASSERT_EQ(calls.size(), 1);
  const QJsonObject body = calls[0].Json;
  EXPECT_EQ(body.value("amount").toObject().value("valueCode").toString(), "Reward");
  EXPECT_DOUBLE_EQ(body.value("amount").toObject().value("enteredAmount").toDouble(), 20);
  const QJsonArray basket = body.value("basketItems").toArray();
  ASSERT_EQ(basket.size(), 1);
  EXPECT_EQ(basket[0].toObject().value("description").toString(), "Tea");
}

TEST_F(ElectroLineRetryTest, TheOlderOfTwoRowsGoesFirstAndOneRowPerRun) {
  StoreSale(901, {{"Tea", "DRINKS", "12.5", 1, 41}});
  StoreSale(902, {{"Bread", "FOOD", "30", 1, 42}});
  // Sale 902 is queued before 901, so a run that went by sale number would send the wrong one
  // first. The declarations are evaluated from left to right, which fixes the order of the rows.
  const int older = Queue(902), newer = Queue(901);
  // A row with a card that cannot be reported. It is cancelled in the first run although it is the
  // newest, and does not use up that run's one request.
  const int unsendable = Queue(901, "12345");
  Service->SetReply(FakeElectroLine::UpdateSalePath(), {200, FakeElectroLine::ReplyBody("True", "", {})});
  Retry();
  EXPECT_EQ(State(older).first, "complete");
  // Still pending after one run, which sends a single report. The second run takes it.
  EXPECT_EQ(State(newer).first, "pending");
  EXPECT_EQ(State(unsendable), std::pair(QString("cancel"), QString("retry - cancel")));
  Retry();
  EXPECT_EQ(State(newer).first, "complete");
  const auto calls = CallsTo(FakeElectroLine::UpdateSalePath());
  ASSERT_EQ(calls.size(), 2);
  EXPECT_EQ(calls[0].Json.value("requestId").toString(), "902");
  EXPECT_EQ(calls[1].Json.value("requestId").toString(), "901");
}

TEST_F(ElectroLineRetryTest, ARunWhileTheLastRetryIsUnansweredSendsNothingMore) {
  StoreSale(903, {{"Tea", "DRINKS", "12.5", 1, 41}});
  const int row = Queue(903);
  // The answer is held back so that the first retry is still open when the second run is started.
  Service->SetReply(FakeElectroLine::UpdateSalePath(), {200, FakeElectroLine::ReplyBody("True", "", {}), 1500});
  MainForm->EL_EarnPoints_Processed_Failed();
  // Must notice the open retry and leave. The row is still pending at this point, so a second
  // request would report the same sale twice.
  MainForm->EL_EarnPoints_Processed_Failed();
  WaitRetry();
  EXPECT_EQ(CallsTo(FakeElectroLine::UpdateSalePath()).size(), 1);
  EXPECT_EQ(State(row).first, "complete");
}

TEST_F(ElectroLineRetryTest, NothingRunsWithTheIntegrationOff) {
  StoreSale(904, {{"Tea", "DRINKS", "12.5", 1, 41}});
  // The second row would be cancelled by a run with the integration on. Here it has to stay
  // pending too, so the run must stop before it touches the log at all.
  const int row = Queue(904), unsendable = Queue(904, "1");
  MainForm->fElectroniclineActive = false;
  Retry();
  EXPECT_EQ(State(row).first, "pending");
  EXPECT_EQ(State(unsendable).first, "pending");
  EXPECT_TRUE(Service->Calls().isEmpty());
}

TEST_F(ElectroLineRetryTest, ARunWithoutTheServerLeavesTheRowQueuedForTheNextRun) {
  StoreSale(906, {{"Tea", "DRINKS", "12.5", 1, 41}});
  const int row = Queue(906);
  Service->SetReply(FakeElectroLine::UpdateSalePath(), {200, FakeElectroLine::ReplyBody("True", "", {})});
  const auto server = MoveToPrivateServer();
  server->Kill();
  // The run cannot read its row or sale without the database, so it sends nothing. The error must
  // stay inside the run and not reach its caller.
  EXPECT_NO_THROW(Retry());
  EXPECT_TRUE(Service->Calls().isEmpty());
  server->Restart();
  // Connects again without help from the test. The row was never closed, so it is still there to
  // be sent.
  Retry();
  EXPECT_EQ(CallsTo(FakeElectroLine::UpdateSalePath()).size(), 1);
  EXPECT_EQ(State(row), std::pair(QString("complete"), QString("retry - complete")));
}

TEST_F(ElectroLineRetryTest, AServerLostWhileTheAnswerIsAwaitedLeavesTheRowQueued) {
  StoreSale(907, {{"Tea", "DRINKS", "12.5", 1, 41}});
  const int row = Queue(907);
  Service->SetReply(FakeElectroLine::UpdateSalePath(), {200, FakeElectroLine::ReplyBody("True", "", {}), 1000});
  const auto server = MoveToPrivateServer();
  // The row and the sale are read and the request started while the database is up. The server
  // goes only afterwards, so what fails is storing the answer.
  MainForm->EL_EarnPoints_Processed_Failed();
  server->Kill();
  // The answer arrives with no database to record it in. The handler must still finish and release
  // its thread, or the wait would run out and no later run could start.
  EXPECT_NO_THROW(WaitRetry());
  server->Restart();
  // The next run connects again and sends the sale once more.
  Service->SetReply(FakeElectroLine::UpdateSalePath(), {200, FakeElectroLine::ReplyBody("True", "", {})});
  Retry();
  // The service gets the sale twice, because the first answer could not be stored. A row is closed
  // by a recorded answer, not by having been sent.
  EXPECT_EQ(CallsTo(FakeElectroLine::UpdateSalePath()).size(), 2);
  EXPECT_EQ(State(row), std::pair(QString("complete"), QString("retry - complete")));
}

// Tills on one server.
class ElectroLineRetryServerTest : public ElectroLineRetryTest {
protected:
  // Switches the base fixture to a database server. The tests of the parent class are not repeated
  // by this: gtest runs just those declared with this fixture's name.
  bool ThroughServer() const override { return true; }
};

// Covers the whole round once over that connection: storing the sale, queueing the row, reading
// both for the request and closing the row.
TEST_F(ElectroLineRetryServerTest, TheRetryWorksThroughTheServer) {
  StoreSale(905, {{"Tea", "DRINKS", "12.5", 1, 41}});
  const int row = Queue(905);
  Service->SetReply(FakeElectroLine::UpdateSalePath(), {200, FakeElectroLine::ReplyBody("True", "", {})});
  Retry();
  EXPECT_EQ(State(row), std::pair(QString("complete"), QString("retry - complete")));
}

}  // namespace
