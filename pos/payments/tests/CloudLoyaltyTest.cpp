// The till's side of the cloud loyalty against a fake service: look-up, account creation, redeem and load
// behind the wait window, the replies' status, and the loyalty discount line.
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTimer>
#include <gtest/gtest.h>

#include "pos/payments/tests/PaymentsFixture.h"
#include "pos/documents/SlipFieldFeed.h"
#include "pos/sales/InfoU.h"
#include "pos/sales/KeyboardU.h"
#include "testsupport/LayoutCheck.h"
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

using platform::Currency;
using testsupport::FakeLoyaltyService;

namespace {

// A look-up reply. Amounts are cents written as text, so "1455" is expected as 14.55 and "305"
// points as 3.05. The available balance is the sum of giftCard 1250, changeBanked 5 and voucher
// 200; the points are not part of it.
QJsonObject BalanceElement() {
  return {{"giftLoadThreshold", "5000"}, {"bankYourChangeThreshold", "1000"}, {"status", "active"},
          {"cardType", "Gold Card"},     {"cardNumber", "0821234567"},       {"cardUID", "UID-7"},
          {"memberName", "Ann Lee"},     {"birthDate", "1990-01-02"},        {"giftCard", "1250"},
          {"points", "305"},             {"changeBanked", "5"},              {"discountVoucher", "0"},
          {"voucher", "200"},            {"availableBalance", "1455"},       {"availableBefore", "1455"},
          {"printMsg", "Thanks"},        {"operatorDisplay", "op"},          {"customerDisplay", "cu"}};
}

// The reply to a redeem of 250: availableBefore 1455 less 250 leaves availableBalance 1205, which
// is again 1000 + 5 + 200. The balances carry the suffix _bal here, and fields such as memberName
// and giftLoadThreshold are absent.
QJsonObject RedeemElement() {
  return {{"status", "done"},          {"cardType", "Gold Card"},         {"cardNumber", "0821234567"},
          {"cardUID", "UID-7"},        {"reversal", "no"},                {"giftCard_bal", "1000"},
          {"points_bal", "305"},       {"changeBanked_bal", "5"},         {"discountVoucher_bal", "0"},
          {"voucher_bal", "200"},      {"availableBalance", "1205"},      {"availableBefore", "1455"},
          {"printMsg", "Redeemed"},    {"operatorDisplay", "op2"},        {"customerDisplay", "Left: 12.05"}};
}

class CloudLoyaltyTest : public paymentstest::PaymentsTest {
protected:
  // Each test starts with its own fake service, written into the settings file as the loyalty
  // address, with the integration on and a sale numbered 321, which the logged rows must repeat.
  void SetUp() override {
    PaymentsTest::SetUp();
    Service = std::make_unique<FakeLoyaltyService>(Certificates);
    paymentstest::PointLoyaltyAt(Home.Path("files/settings.ini"), Service->BaseUrl(), Certificates.CaFile());
    MainForm->fLoyaltyActive = true;
    MainForm->fLoyaltyAuth = {"secret-token", "api-user"};
    Cash->opentable_ID_Var = 321;
  }
  void TearDown() override {
    // Redeem points Info_Form at a window on its own stack, so the pointer is dropped before the
    // base class tears down.
    Info_Form = nullptr;
    PaymentsTest::TearDown();
  }
  // The path is compared with case, so "/LoyaltyRedeem" and "/loyaltyredeem" would count as
  // different calls.
  QList<FakeLoyaltyService::Call> CallsTo(const QString& path) {
    QList<FakeLoyaltyService::Call> calls;
    for (const auto& c : Service->Calls())
      if (c.Path == path) calls.append(c);
    return calls;
  }
  // The look-up as the customer loyalty screen runs it: started, then waited for.
  void LookUp(const QString& number) {
    TLoyaltyHooks::QueltoLoyalty.Start(number);
    // A look-up that never starts is not busy, so this returns at once for it. A failed assertion
    // leaves only this helper, not the test that called it.
    ASSERT_TRUE(paymentstest::WaitFor([] { return !TLoyaltyHooks::QueltoLoyalty.Busy(); }));
  }
  // Redeem or load with the wait window, as the tender does it; the window's outcome.
  bool Redeem(const QString& kind, const RSubmitData& data) {
    TInfo_Form box;
    // The window must be known before the call starts, since the end of the call is what closes it
    // and sets its outcome. When RedeemCard refuses to start there is nothing to wait for, so the
    // window is never shown.
    Info_Form = &box;
    if (!MainForm->RedeemCard(kind, data, true)) return false;
    box.ExecModal();
    Info_Form = nullptr;
    return box.fTran_WasSuccess;
  }
  // Waits long enough for the account creation's half second to pass.
  void Settle(int ms = 900) {
    // The full time always passes, because several tests must show that something does not happen.
    // The 900 ms leave a margin over the half second; after that a call already under way is
    // allowed to end. The timer has to be single-shot, or isActive would stay true.
    QTimer wait;
    wait.setSingleShot(true);
    wait.start(ms);
    paymentstest::WaitFor([&] { return !wait.isActive(); });
    paymentstest::WaitFor([] { return !MainForm->fQueltoLoyaltyThread; });
  }
  // Declared before Service, so on destruction the service goes first and the certificates it was
  // built with go after it.
  testsupport::TestCertificates Certificates;
  std::unique_ptr<FakeLoyaltyService> Service;
};

TEST_F(CloudLoyaltyTest, TheIntegrationRowGivesTheCredentialsOnlyWhenActive) {
  ExecSql(Sql(), "insert into INTEGRATION (INT_ID, INT_NAME, INT_ACTIVE, INT_SETTING1_VALUE, INT_SETTING2_VALUE) "
                 "values (-1, 'queltoLoyalty', false, 'u1', 'k1')");
  // SetUp filled in credentials; without emptying them the check for an empty key could not hold.
  MainForm->fLoyaltyAuth = {};
  EXPECT_FALSE(MainForm->IsIntegrationActive("queltoLoyalty"));
  EXPECT_TRUE(MainForm->fLoyaltyAuth.AuthKey.isEmpty());
  ExecSql(Sql(), "update INTEGRATION set INT_ACTIVE = true where INT_NAME = 'queltoLoyalty'");
  // The question has a side effect: a yes also copies the row's first setting into AuthUser and
  // the second into AuthKey.
  EXPECT_TRUE(MainForm->IsIntegrationActive("queltoLoyalty"));
  EXPECT_EQ(MainForm->fLoyaltyAuth.AuthUser, "u1");
  EXPECT_EQ(MainForm->fLoyaltyAuth.AuthKey, "k1");
}

// A reply without a status counts as good, and "OK" is accepted in either case. Any other status
// becomes the error text, followed by the description or, without one, by a standard phrase. An
// empty reply gives the standard phrase alone.
TEST_F(CloudLoyaltyTest, TheReplyStatusDecidesBetweenAnErrorTextAndReadingTheReply) {
  const QByteArray element = QJsonDocument(QJsonArray{BalanceElement()}).toJson(QJsonDocument::Compact);
  struct Case {
    QByteArray reply;
    const char* error;
  };
  const Case cases[] = {
      {R"({"response":)" + element + "}", ""},
      {R"({"status":"OK","response":)" + element + "}", ""},
      {R"({"status":"ok","response":)" + element + "}", ""},
      {R"({"status":"Declined","description":"Card blocked"})", "Declined Card blocked"},
      {R"({"status":"Declined"})", "Declined unable to process request"},
      {"", "unable to process request"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.toStdString());
    RLoyaltyBalance balance;
    // A value from an earlier look-up must be gone afterwards, on success as well as on error, so
    // the record has to be reset before it is filled.
    balance.merchantId = "left over";
    EXPECT_EQ(MainForm->LoyaltyGetBal(QString::fromUtf8(c.reply), balance, 5, "test"), c.error);
    EXPECT_TRUE(balance.merchantId.isEmpty());
    EXPECT_EQ(balance.cardNumber, QString(c.error).isEmpty() ? "0821234567" : "");
  }
  // "test" logs nothing.
  EXPECT_EQ(LoyaltyRows(), 0);
  QString message;
  // Only the top level is searched, so a status nested in another object is not found.
  EXPECT_FALSE(MainForm->GetResponseStatus("status", R"({"x":{"status":"OK"}})", message));
  // The caller names the key, and a status that is a number is handed over as text.
  EXPECT_TRUE(MainForm->GetResponseStatus("Status", R"({"Status":7})", message));
  EXPECT_EQ(message, "7");

  // A reply that cannot be read.
  Dialogs->ExpectMessage("Error - please see system response");
  RLoyaltyBalance balance;
  // The status is fine but the element lacks most of its fields. The user is told, the caller gets
  // the standard error text, and no row is written although the last argument is not "test" this
  // time.
  EXPECT_EQ(MainForm->LoyaltyGetBal(R"({"status":"OK","response":[{"cardType":"Gold"}]})", balance, 5, ""),
            "unable to process request");
  EXPECT_EQ(LoyaltyRows(), 0);
}

// Follows one found card through all the places it must reach: the request, the sale's balance
// record, the main form's voucher fields and the log row.
TEST_F(CloudLoyaltyTest, AFoundCardFillsTheSaleAndLogsAPendingRow) {
  Service->SetReply("/LoyaltyGetBalance", {200, FakeLoyaltyService::OkReply(BalanceElement())});
  LookUp(" 0821234567 ");
  const auto calls = CallsTo("/LoyaltyGetBalance");
  ASSERT_EQ(calls.size(), 1);
  // The request carries its data as the first element of a "detail" array and the credentials in a
  // separate "auth" object. The spaces typed around the number are gone by then.
  const QJsonObject detail = calls[0].Json.value("detail").toArray().first().toObject();
  EXPECT_EQ(detail.value("cardNumber").toString(), "0821234567");
  EXPECT_EQ(calls[0].Json.value("auth").toObject().value("token").toString(), "secret-token");

  const RLoyaltyBalance& b = Cash->fLoyaltyBalance;
  // The balance record holds amounts as text with two decimals, already converted from cents: 1455
  // to "14.55", 5000 to "50.00".
  EXPECT_EQ(b.availableBalance, "14.55");
  EXPECT_EQ(b.points, "3.05");
  EXPECT_EQ(b.giftLoadThreshold, "50.00");
  EXPECT_EQ(b.customerDisplay, "cu");
  EXPECT_DOUBLE_EQ(MainForm->gQuelto_RedeemVoucher_Bal, 14.55);
  EXPECT_EQ(MainForm->gQuelto_Voucher_Code, "0821234567");
  EXPECT_EQ(MainForm->gQuelto_Voucher_Type, "Gold Card");

  const QSqlRecord r = Row("select * from INT_LOYALTY");
  EXPECT_EQ(r.value("ILO_TRANTYPE").toString(), "LoyaltyGetBalance");
  // A look-up is logged as pending, while a redeem or load is logged as complete.
  EXPECT_EQ(r.value("ILO_STATUS").toString(), "pending");
  EXPECT_EQ(r.value("ILO_OPENTABLEID").toInt(), 321);
  EXPECT_EQ(r.value("ILO_CARDTYPE").toString(), "Gold Card");
  EXPECT_EQ(r.value("ILO_CARD_GUID").toString(), "UID-7");
  EXPECT_EQ(r.value("ILO_BIRTHDATE").toString(), "1990-01-02");
  EXPECT_EQ(Currency::FromVariant(r.value("ILO_AVAILABLEBALANCE")), Currency::FromString(u"14.55"));
  EXPECT_EQ(Currency::FromVariant(r.value("ILO_LOADTHRESHOLD")), Currency(50));
  // The small value checks the leading zero: 5 cents must be stored as 0.05, not 0.5 or 5.
  EXPECT_EQ(Currency::FromVariant(r.value("ILO_CHANGEBANKED")), Currency::FromString(u"0.05"));
  // A look-up has no references of its own, so the column stays null.
  EXPECT_TRUE(r.value("ILO_REF_1").isNull());

  // Waits past the half second in which an account would be opened, to show that a known card
  // opens none.
  Settle();
  EXPECT_TRUE(CallsTo("/loyaltyadd").isEmpty());
}

TEST_F(CloudLoyaltyTest, ACardTheServiceDoesNotKnowGetsExactlyOneAccountHalfASecondLater) {
  Service->SetReply("/LoyaltyGetBalance", {200, R"({"status":"NotFound","description":"No such card"})"});
  Service->SetReply("/loyaltyadd", {200, R"({"status":"OK"})"});
  // Leftovers of an earlier customer. A failed look-up must wipe them, or the old balance could be
  // spent on this sale.
  MainForm->gQuelto_RedeemVoucher_Bal = 9;
  MainForm->gQuelto_Voucher_Code = "old";
  LookUp("0829999999");
  EXPECT_EQ(MainForm->gQuelto_RedeemVoucher_Bal, 0);
  EXPECT_TRUE(MainForm->gQuelto_Voucher_Code.isEmpty());
  // The look-up only arms the timer; the add call must not have gone out yet.
  EXPECT_TRUE(MainForm->tmLoadLoyalty->isActive());
  EXPECT_TRUE(CallsTo("/loyaltyadd").isEmpty());
  Settle();
  const auto adds = CallsTo("/loyaltyadd");
  ASSERT_EQ(adds.size(), 1);
  const QJsonObject d = adds[0].Json.value("detail").toArray().first().toObject();
  EXPECT_EQ(d.value("cardNumber").toString(), "0829999999");
  EXPECT_EQ(d.value("reversal").toString(), "no");
  EXPECT_EQ(d.value("redeem_amount").toString(), "0");
  EXPECT_EQ(d.value("giftCard").toString(), "0");
  EXPECT_EQ(d.value("ref1").toString(), "POS Create");
  // toInt gives 0 for a text too, so the type is checked first: startPoints is a JSON number,
  // while the amounts above are texts.
  EXPECT_TRUE(d.value("startPoints").isDouble());
  EXPECT_EQ(d.value("startPoints").toInt(), 0);
  EXPECT_EQ(LoyaltyRows(), 0);
  // Together with the first wait, 1500 ms have passed since the look-up. A timer that kept
  // repeating would have sent a second add by now.
  Settle(600);
  EXPECT_EQ(CallsTo("/loyaltyadd").size(), 1);
}

TEST_F(CloudLoyaltyTest, ALookUpThatCouldNotReachTheServiceCreatesNoAccount) {
  // With the service gone, the look-up gets no answer at all. That says nothing about the card, so
  // it must not be taken for an unknown one.
  Service.reset();
  LookUp("0829999999");
  EXPECT_FALSE(MainForm->tmLoadLoyalty->isActive());
  // The service comes back before the wait, so an add sent late would be received and counted. The
  // settings are written again because the new instance has its own address.
  Service = std::make_unique<FakeLoyaltyService>(Certificates);
  paymentstest::PointLoyaltyAt(Home.Path("files/settings.ini"), Service->BaseUrl(), Certificates.CaFile());
  Settle();
  EXPECT_TRUE(Service->Calls().isEmpty());
  EXPECT_TRUE(MainForm->gQuelto_Voucher_Code.isEmpty());
}

TEST_F(CloudLoyaltyTest, ALookUpWithoutANumberOrWithTheIntegrationOffSendsNothing) {
  // A number of spaces only counts as no number.
  LookUp("   ");
  MainForm->fLoyaltyActive = false;
  LookUp("0821234567");
  Settle(100);
  // Calls covers all paths, so this rules out an add as well as a look-up.
  EXPECT_TRUE(Service->Calls().isEmpty());
}

// Each pass sends one request and checks the window's outcome, the sale's redeem list, the request
// and the new log row.
TEST_F(CloudLoyaltyTest, RedeemAndLoadWaitBehindTheWindowAndLogTheirRows) {
  Service->SetReply("/LoyaltyRedeem", {200, FakeLoyaltyService::OkReply(RedeemElement())});
  Service->SetReply("/loyaltyload", {200, FakeLoyaltyService::OkReply(RedeemElement())});
  RSubmitData d;
  d.Card_number = " 0821234567 ";
  d.Redeem_Amount = "250";
  // The two references must reach ILO_REF_1 and ILO_REF_2 unchanged.
  d.Ref_1 = "OTID:321";
  d.Ref_2 = "CID:4";
  struct Case {
    const char* kind;
    const char* path;
    bool listEmptied;
  };
  // The kind is told apart by case: "loyaltyredeem" and "LoyaltyRedeem" go to the same path, but
  // only the first empties the sale's list of redeems. A load leaves the list alone too.
  const Case cases[] = {
      {"loyaltyredeem", "/LoyaltyRedeem", true},
      {"LoyaltyRedeem", "/LoyaltyRedeem", false},
      {"loyaltyload", "/loyaltyload", false},
  };
  int rows = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Refilled on each pass, since the first kind empties it and the later ones must be seen to
    // keep it.
    Cash->fRedeemArray = {d};
    EXPECT_TRUE(Redeem(c.kind, d));
    EXPECT_TRUE(MainForm->fLoyaltyRedeemSuccess);
    EXPECT_EQ(Cash->fRedeemArray.isEmpty(), c.listEmptied);
    const auto sent = Service->Calls().last();
    EXPECT_EQ(sent.Path, c.path);
    EXPECT_EQ(sent.Json.value("detail").toArray().first().toObject().value("cardNumber").toString(), "0821234567");
    EXPECT_EQ(LoyaltyRows(), ++rows);
    // The rows add up over the passes, so the highest ILO_ID is the one just written.
    const QSqlRecord r = Row("select * from INT_LOYALTY order by ILO_ID desc");
    // The row keeps the kind as the caller spelt it, not the path it was sent to.
    EXPECT_EQ(r.value("ILO_TRANTYPE").toString(), c.kind);
    EXPECT_EQ(r.value("ILO_STATUS").toString(), "complete");
    EXPECT_EQ(r.value("ILO_OPENTABLEID").toInt(), 321);
    EXPECT_EQ(r.value("ILO_REF_1").toString(), "OTID:321");
    EXPECT_EQ(r.value("ILO_REF_2").toString(), "CID:4");
    // The balances are read from the _bal fields, in cents: 1000 gives 10, 1205 gives 12.05.
    EXPECT_EQ(Currency::FromVariant(r.value("ILO_GIFTCARD")), Currency(10));
    EXPECT_EQ(Currency::FromVariant(r.value("ILO_AVAILABLEBALANCE")), Currency::FromString(u"12.05"));
    EXPECT_EQ(Currency::FromVariant(r.value("ILO_AVAILABLEBEFORE")), Currency::FromString(u"14.55"));
    // The redeem reply has no member name and no load threshold; such columns must be null, not
    // empty or zero.
    EXPECT_TRUE(r.value("ILO_MEMBERNAME").isNull());
    EXPECT_TRUE(r.value("ILO_LOADTHRESHOLD").isNull());
    // The sale takes over the new display text, so what is shown after a redeem comes from this
    // reply.
    EXPECT_EQ(Cash->fLoyaltyBalance.customerDisplay, "Left: 12.05");
  }
}

TEST_F(CloudLoyaltyTest, AFailedRedeemClosesTheWindowAsAFailureAndLogsNothing) {
  RSubmitData d;
  d.Card_number = "0821234567";
  d.Redeem_Amount = "250";
  Service->SetReply("/LoyaltyRedeem", {200, R"({"status":"Declined","description":"Not enough"})"});
  // The text is the status and the description joined by a space, as in the look-up.
  Dialogs->ExpectMessage("Declined Not enough");
  EXPECT_FALSE(Redeem("loyaltyredeem", d));
  EXPECT_FALSE(MainForm->fLoyaltyRedeemSuccess);

  // The second failure has no reply at all; it too must close the window, or ExecModal would never
  // return.
  Service.reset();
  Dialogs->ExpectMessage("Server Error: ");
  EXPECT_FALSE(Redeem("loyaltyredeem", d));
  EXPECT_EQ(LoyaltyRows(), 0);

  // Nothing starts without a card or an amount.
  Dialogs->ExpectMessage("Please ennter card number");
  // These calls are refused before a request is made, so no window is needed and the last argument
  // is false.
  RSubmitData blank;
  blank.Card_number = " ";
  blank.Redeem_Amount = "250";
  EXPECT_FALSE(MainForm->RedeemCard("loyaltyredeem", blank, false));
  Dialogs->ExpectMessage("Redeem redeem amount not set");
  // The amount is left unset while the card number is good, so only the amount check can refuse
  // the call.
  RSubmitData noAmount;
  noAmount.Card_number = "0821234567";
  EXPECT_FALSE(MainForm->RedeemCard("loyaltyredeem", noAmount, false));
}

// A line appears only with the checks on, the integration active and an amount other than zero.
// The card type then picks the text and category: "Discount Voucher" gives a custom discount, a
// gold card a loyalty voucher. For the gold card the voucher flag changes neither.
TEST_F(CloudLoyaltyTest, TheLoyaltyDiscountLineFollowsTheCardType) {
  struct Case {
    bool doChecks, active;
    double amount;
    bool voucher;
    const char* cardType;
    const char* line;  // nullptr: no line
    const char* category;
  };
  const Case cases[] = {
      {true, true, 12.5, true, "Gold Card", "Loyalty Voucher", "LOYALTY CARD"},
      {true, true, 12.5, false, "Gold Card", "Loyalty Voucher", "LOYALTY CARD"},
      {true, true, 12.5, false, "Discount Voucher", "Loyalty Discount", "CUSTOM DISCOUNT"},
      {false, true, 12.5, false, "Gold Card", nullptr, nullptr},
      {true, false, 12.5, false, "Gold Card", nullptr, nullptr},
      {true, true, 0, false, "Gold Card", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cardType << " " << c.amount << " " << c.doChecks << c.active);
    // Emptied on each pass, so a single line found below is the one from this case.
    Cash->ProductsSold.clear();
    MainForm->fLoyaltyActive = c.active;
    MainForm->gQuelto_Voucher_Type = c.cardType;
    MainForm->Apply_Loyalty_Quelto(c.doChecks, c.amount, c.voucher, c.cardType, "0821234567");
    if (!c.line) {
      EXPECT_TRUE(Cash->ProductsSold.isEmpty());
      continue;
    }
    ASSERT_EQ(Cash->ProductsSold.size(), 1);
    const RProductDetails& l = Cash->ProductsSold.first();
    EXPECT_EQ(l.P_DescArray, c.line);
    EXPECT_EQ(l.P_CatArray, c.category);
    // The discount is a sale line with a negative price: an amount of 12.5 lowers the total by
    // 12.5.
    EXPECT_DOUBLE_EQ(l.P_RealRetail, -12.5);
  }
}

TEST_F(CloudLoyaltyTest, ANewSaleStartsWithoutTheLastCustomersCard) {
  // Each place that can hold a card is filled, so that a field New_T leaves out shows up as a
  // failure.
  MainForm->gQuelto_RedeemVoucher_Bal = 14.55;
  MainForm->gQuelto_Redeem_Voucher = 5;
  MainForm->gQuelto_Voucher_Code = "0821234567";
  MainForm->gQuelto_Voucher_Type = "Gold Card";
  Cash->fLoyaltyBalance.cardNumber = "0821234567";
  Cash->fRedeemArray = {RSubmitData()};
  Cash->New_T(false, QString());
  EXPECT_EQ(MainForm->gQuelto_RedeemVoucher_Bal, 0);
  EXPECT_EQ(MainForm->gQuelto_Redeem_Voucher, 0);
  EXPECT_TRUE(MainForm->gQuelto_Voucher_Code.isEmpty());
  EXPECT_TRUE(MainForm->gQuelto_Voucher_Type.isEmpty());
  EXPECT_TRUE(Cash->fLoyaltyBalance.cardNumber.isEmpty());
  EXPECT_TRUE(Cash->fRedeemArray.isEmpty());
  RSlipIntegrations slip;
  // The slip is filled from the sale, so its card must be blank as well, while the integration
  // itself stays active across sales.
  FillSlipCloudLoyalty(slip, *Cash);
  EXPECT_TRUE(slip.fLoyaltyActive);
  EXPECT_TRUE(slip.fLoyaltyBalance.cardNumber.isEmpty());
}

TEST_F(CloudLoyaltyTest, TheCustomerLoyaltyScreenShowsWhatTheServiceAnswered) {
  Reg.WriteInteger("General", "CellLower", 9);
  Reg.WriteInteger("General", "CellUpper", 12);
  ExecSql(Sql(), "insert into CLIENTDETAILS (CLIENTID, FIRSTNAME, LASTNAME, CELL, PRICECAT, APPLYLOYALTY, GUID) "
                 "values (-1, 'Ann', 'Lee', '0821234567', 1, true, '{G-ANN}')");
  // The commit makes the client visible to reads in other transactions; a new transaction is
  // opened at once, so the main one is running again as before.
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  Service->SetReply("/LoyaltyGetBalance", {200, FakeLoyaltyService::OkReply(BalanceElement())});
  auto form = std::make_unique<TfrmCustomerLoyalty>();
  // Switches the screen's cloud look-up on.
  form->Do_Quelto_LoyaltyChecks = true;
  // The search is repeated for each display size, so the layout is checked with the card's text in
  // place and not just with an empty label.
  for (const QSize& size : testsupport::TillDisplays()) {
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    // Hidden first, so that the form is shown afresh on the new screen.
    form->hide();
    form->setScreen(screen);
    form->resize(1000, 720);
    form->show();
    QApplication::processEvents();
    form->EDTCELL->setText("0821234567");
    form->DoClientSearch();
    QApplication::processEvents();
    // Only the end of the label is compared. The reply's 1455 and 305 must appear as 14.55 and
    // 3.05.
    EXPECT_TRUE(form->lb_Info->text().endsWith(" \nGold Card\nAvailable: 14.55\nPoints 3.05"))
        << form->lb_Info->text().toStdString();
    // CheckFits returns its findings as a list; an empty one means that everything fits.
    EXPECT_EQ(testsupport::CheckFits(*form), QStringList()) << testsupport::SizeName(size).toStdString();
    if (size == QSize(1024, 768)) testsupport::Screenshot(*form, "CustomerLoyaltyCloudCard");
  }

  // A card the service does not know: said so, then its new account.
  Service->SetReply("/LoyaltyGetBalance", {200, R"({"status":"NotFound","description":"No such card"})"});
  Service->SetReply("/loyaltyadd", {200, R"({"status":"OK"})"});
  form->DoClientSearch();
  // The last line of the label is written only when the delayed account creation has been
  // answered, so the check has to wait for it.
  Settle();
  EXPECT_TRUE(form->lb_Info->text().endsWith(
      " \nLoyalty not found for client\nServer: NotFound No such card \nNew account created\n"))
      << form->lb_Info->text().toStdString();
  form.reset();
}

// "Discount Voucher": the code typed is looked up with the cloud loyalty, and "Apply Loyalty And Continue"
// puts its balance on the sale, cut to the sale's total.
TEST_F(CloudLoyaltyTest, DiscountVoucherLooksTheCodeUpAndItsBalanceIsAppliedUpToTheSale) {
  // Sets up the hooks through which the screen reaches the voucher code; they are global and
  // outlive the test unless they are reset.
  InstallLoyaltyVouchers();
  // A destructor does the clean-up, so it also happens when a failed ASSERT leaves the test early.
  // Later tests would otherwise find hooks still set and frmKeyboard pointing at a destroyed form.
  struct TReset {
    ~TReset() {
      frmKeyboard = nullptr;
      TLoyaltyHooks::LoadVoucherDetail = nullptr;
      TLoyaltyHooks::ApplyTheVoucher = nullptr;
      TLoyaltyHooks::ApplyItems = TLoyaltyHooks::ApplyLoyaltyAndContinue = TLoyaltyHooks::DiscountVoucher = nullptr;
      TLoyaltyHooks::DoVetroLoyaltyAdd = nullptr;
    }
  } reset;
  TfrmKeyboard shared;
  frmKeyboard = &shared;
  auto form = std::make_unique<TfrmCustomerLoyalty>();
  form->Do_Quelto_LoyaltyChecks = true;
  Product({.id = 1, .name = "Apple", .retail = "10.0000"});
  Scan(1);
  // Marks the sale's client as one to whom loyalty applies.
  Cash->gClientDetails.Client_ApplyLoyalty = true;
  Service->SetReply("/LoyaltyGetBalance", {200, FakeLoyaltyService::OkReply(BalanceElement())});
  // Stands in for the user at the keyboard form: types the code with spaces around it and
  // confirms. The request below must carry it trimmed.
  Dialogs->ExpectModal("TfrmKeyboard", [](platform::Form& f) {
    static_cast<TfrmKeyboard&>(f).Edit1->setText(" VC-9 ");
    return platform::mrOk;
  });
  form->AdvGlowButton13Click();
  // Nothing left pending shows that the keyboard form was really opened.
  EXPECT_EQ(Dialogs->Pending(), 0u);
  const auto calls = CallsTo("/LoyaltyGetBalance");
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].Json.value("detail").toArray().first().toObject().value("cardNumber").toString(), "VC-9");
  EXPECT_DOUBLE_EQ(MainForm->gQuelto_RedeemVoucher_Bal, 14.55);

  // The balance of 14.55 on a sale of 10.00: 10.00 goes on the sale.
  form->AdvGlowButton1Click();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  // The smaller of balance and total is used: of 14.55 and 10.00 that is 10.00, so the sale cannot
  // fall below zero.
  EXPECT_DOUBLE_EQ(MainForm->gQuelto_Redeem_Voucher, 10);
  // The apple and the discount line.
  ASSERT_EQ(Cash->ProductsSold.size(), 2);
  EXPECT_DOUBLE_EQ(Cash->ProductsSold.last().P_RealRetail, -10);
  form.reset();
}

// The store on a server of its own, which the test can stop.
class CloudLoyaltyServerTest : public CloudLoyaltyTest {
protected:
  void SetUp() override {
    CloudLoyaltyTest::SetUp();
    // Moved after the base set-up, which leaves the store in place to be moved. A private server
    // can be killed without touching the tests that share the usual one.
    Server = MoveToPrivateServer();
  }
  void TearDown() override {
    // The base class lets go of the store while its server still exists; the server goes last.
    CloudLoyaltyTest::TearDown();
    Server.reset();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(CloudLoyaltyServerTest, AFoundCardWhoseRowCannotBeStoredIsToldAndOpensNoSecondAccount) {
  Service->SetReply("/LoyaltyGetBalance", {200, FakeLoyaltyService::OkReply(BalanceElement())});
  // The service still answers and knows the card; only the write of the log row can fail.
  Server->Kill();
  Dialogs->ExpectMessage("Error - please see system response");
  LookUp("0821234567");
  // A failed write must not be mistaken for an unknown card, which would open a second account for
  // a customer who has one.
  EXPECT_FALSE(MainForm->tmLoadLoyalty->isActive());
  Settle();
  EXPECT_TRUE(CallsTo("/loyaltyadd").isEmpty());
  // The card is not taken into the sale either, so no card is in use without its row.
  EXPECT_TRUE(MainForm->gQuelto_Voucher_Code.isEmpty());

  // With the server back the next look-up is logged.
  Server->Restart();
  LookUp("0821234567");
  EXPECT_EQ(MainForm->gQuelto_Voucher_Code, "0821234567");
  // One row in all: the failed look-up left nothing behind, and the second one was stored once.
  EXPECT_EQ(LoyaltyRows(), 1);
}

}  // namespace
