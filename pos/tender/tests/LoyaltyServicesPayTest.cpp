// PAY through the tender with Vetro, ElectroLine, Infinity and the cloud loyalty at their fakes: each
// service's success, failure, bypass and refund, the gift cards loaded at tender, and all four services on
// one sale completing it once.
#include <QtCore/QFile>
#include <QtWidgets/QLineEdit>

#include "pos/tender/tests/LoyaltyPostingsFixture.h"

using platform::Currency;
using testsupport::FakeElectroLine;
using testsupport::FakeInfinity;
using testsupport::FakeLoyaltyService;
using testsupport::FakeVetro;
using namespace tender;

namespace {

// Shown after the message of a failed Vetro posting. Answering No leaves the bypass flag false,
// and Yes sets it for this sale.
constexpr const char* kBypassVetro = "Vetro Loyalty Error. Would you like to bypass Vetro for now?";
// The same question for Infinity. One test answers it No after Vetro has already settled the sale,
// and the sale then completes all the same.
constexpr const char* kBypassInfinity = "Infinity Loyalty Error. Would you like to bypass Infinity for now?";

// A test sets the service flags and scripts its replies and dialogs before calling a helper that
// presses PAY, because the whole press runs inside the helper and would otherwise meet an
// unprepared fake.
class ServicePayTest : public tendertest::ServicePostingsTest {
protected:
  // Two of product 1 (20.00) with cash typed, then PAY, waited for.
  TTenderModel& PayTwenty() {
    // The two units come to 20.00 together, so the cash typed below covers the sale exactly. The
    // test with four services splits the same total into 5 and 15.
    Scan(1, 2);
    TTenderModel& m = Open();
    m.SetFieldText(tCash, "20");
    Press(m);
    return m;
  }
  // Returns once the press has settled, so a test can read its results straight away. ASSERT_TRUE
  // needs a void function and leaves only this one: after a timeout the calling test still runs
  // on.
  void Press(TTenderModel& m) {
    m.Pay_ButtonClick();
    ASSERT_TRUE(Settled(m));
  }
  // A refund: 20.00 given back on a credit note.
  TTenderModel& Refund() {
    // The negative retail price is what takes the total below zero when one unit is scanned.
    Product({.id = 3, .name = "Returned goods", .retail = "-20.0000", .cost = "-20.0000"});
    Scan(3);
    Cash->gCreditDetails.CreditFlag = true;
    // Guards the premise of the refund test. With a total of zero or more the test would be
    // looking at an ordinary sale.
    EXPECT_LT(Cash->TheTotalSales, Currency()) << Total().toStdString();
    TTenderModel& m = Open();
    m.WayOfPayBoxClick(2);  // nothing typed: the card takes the negative total
    // Queued before Press because the question comes up during the press itself.
    Dialogs->ExpectMessage("Print credit note?", platform::mrNo);
    Press(m);
    return m;
  }
  // Adds the line straight to the sale without a product scan. The card number goes into
  // P_Serial_Num, and a load whose Card_number has no such line on the sale is skipped at PAY.
  void GiftCardLine(const QString& card) {
    RProductDetails d;
    d.P_DescArray = d.P_NameArray = "Gift card";
    d.P_Serial_Num = card;
    d.Q_Array = 1;
    Cash->ProductsSold << d;
  }
  // The amount is a string of cents, so "1250" is 12.50. Ref_1 is not set here, yet the request
  // sent to the cloud carries the sale's reference.
  static RSubmitData Load(const QString& card, const QString& cents) {
    RSubmitData e;
    e.Card_number = card;
    e.CardType = "Gift Card";
    // Both fields take the amount because the cloud request sends both, as redeem_amount and
    // giftCard.
    e.Redeem_Amount = e.Gift = cents;
    e.Reversal = "no";
    return e;
  }
  // The default segment suits the requests addressed by the member's cell number. A confirm is
  // addressed by its transaction id, such as "t-1", which has to be passed.
  QString VetroPath(const QString& kind, const QString& segment = kCell) { return FakeVetro::PathOf(kind, segment); }
};

// --- Vetro ---

TEST_F(ServicePayTest, VetroEarnsConfirmsAndReadsTheMemberBeforeTheOneCompletion) {
  MainForm->fVetroLoyaltyActive = true;
  // Scripts the earn, its confirm and the member read in one call. The id given here is the one
  // the confirm path must carry.
  VetroEarns("t-1");
  TTenderModel& m = PayTwenty();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  // The lists are compared in order and in full, so a missing confirm, a repeated earn or a member
  // read that comes too early breaks the test.
  EXPECT_EQ(VetroPaths(), (QStringList{VetroPath("earnPoints"), VetroPath("confirm", "t-1"), VetroPath("getMember")}));
  EXPECT_EQ(Completions, 1);
  EXPECT_TRUE(m.OK_Done);
}

// Redeeming runs as a transaction of its own, with its confirm and member read, before the earn
// starts. The two ids keep the confirms apart.
TEST_F(ServicePayTest, VetroPointsAreRedeemedConfirmedAndThenEarned) {
  MainForm->fVetroLoyaltyActive = true;
  // A redemption is set up in two places: the points held by MainForm and a "Loyalty Points" line
  // on the sale.
  MainForm->gVetroRedeem_Points = Currency(5);
  LoyaltyLine("Loyalty Points");
  VetroReply("redeemPoints", kCell, FakeVetro::TransactionReply("t-1", 50, 5, "Redeemed"));
  // The confirm of the redemption is scripted by itself, since VetroEarns below covers just the
  // transaction "t-2".
  VetroReply("confirm", "t-1", FakeVetro::ConfirmReply(true, "Confirmed"));
  VetroEarns("t-2");
  TTenderModel& m = PayTwenty();
  EXPECT_EQ(VetroPaths(), (QStringList{VetroPath("redeemPoints"), VetroPath("confirm", "t-1"), VetroPath("getMember"),
                                       VetroPath("earnPoints"), VetroPath("confirm", "t-2"), VetroPath("getMember")}));
  EXPECT_EQ(Completions, 1);
  EXPECT_TRUE(m.OK_Done);
}

// Takes three presses on one open sale: the bypass declined, the bypass accepted, and the press
// that completes.
TEST_F(ServicePayTest, AFailedVetroEarnOffersTheBypassAndABypassedSaleCompletesWithoutVetro) {
  MainForm->fVetroLoyaltyActive = true;
  // The message in the 422 reply is shown to the cashier first and the bypass question follows, so
  // each failing press needs two scripted dialogs.
  VetroReply("earnPoints", kCell, FakeVetro::MessageReply("Member not found"), 422);
  Scan(1, 2);
  TTenderModel& m = Open();
  m.SetFieldText(tCash, "20");
  // Declined: the sale stays open and PAY can be pressed again.
  Dialogs->ExpectMessage("Member not found");
  Dialogs->ExpectMessage(kBypassVetro, platform::mrNo);
  Press(m);
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(Completions, 0);
  EXPECT_TRUE(m.PayEnabled);
  // Declining must not leave the flag set, or the next press would skip Vetro without the cashier
  // having agreed. The flag belongs to this sale's Cash.
  EXPECT_FALSE(LoyaltyByPass(*Cash).gVetro_ByPass);
  // Taken: this press still stops; the next completes without asking Vetro again.
  Dialogs->ExpectMessage("Member not found");
  Dialogs->ExpectMessage(kBypassVetro, platform::mrYes);
  Press(m);
  EXPECT_EQ(Completions, 0);
  EXPECT_TRUE(LoyaltyByPass(*Cash).gVetro_ByPass);
  // No dialog is scripted for this press, as the bypass taken before it leaves nothing to ask.
  Press(m);
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(Completions, 1);
  EXPECT_TRUE(m.OK_Done);
  // One earn from each of the first two presses. The third adds none, which shows that the bypass
  // was honoured.
  EXPECT_EQ(Vetro->CallsTo(VetroPath("earnPoints")).size(), 2);
}

// --- ElectroLine ---

TEST_F(ServicePayTest, ElectroLineEarnsOnTheSaleAndAFailedEarnIsQueuedForTheRetry) {
  // Covers the accepted earn: one request, and no row marked for a retry. The refused earn is in
  // the next test.
  MainForm->fElectroniclineActive = true;
  // Acceptance is the text "True" in the body. A refusal also arrives with HTTP status 200, so the
  // status alone does not tell them apart.
  ElectroLine->SetReply(FakeElectroLine::UpdateSalePath(), {200, FakeElectroLine::ReplyBody("True", "", {})});
  TTenderModel& m = PayTwenty();
  EXPECT_EQ(ElectroLineCalls(FakeElectroLine::UpdateSalePath()), 1);
  EXPECT_EQ(Completions, 1);
  EXPECT_TRUE(m.OK_Done);
  EXPECT_EQ(LoyaltyRows("ILO_REF_3 = 'fail - retry'"), 0);
}

// Unlike Vetro and Infinity, a refused earn here asks no bypass question. The refusal is shown, a
// pending row takes over the posting, and the same press completes the sale.
TEST_F(ServicePayTest, AFailedElectroLineEarnCompletesTheSaleAndQueuesItsRetry) {
  MainForm->fElectroniclineActive = true;
  ElectroLine->SetReply(FakeElectroLine::UpdateSalePath(),
                        {200, FakeElectroLine::ReplyBody("False", "Account blocked", {})});
  Dialogs->ExpectMessage("Electronicline: Account blocked");
  TTenderModel& m = PayTwenty();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(Completions, 1);
  EXPECT_TRUE(m.OK_Done);
  // The row must carry the member's number and this sale's open table id, which tie the retry to
  // its sale. Exactly one row is expected, so a doubled entry is caught as well as a missing one.
  EXPECT_EQ(LoyaltyRows(QString("ILO_TRANTYPE = 'EL_EarnPoints' and ILO_STATUS = 'pending' and ILO_REF_3 = "
                                "'fail - retry' and ILO_CARDNUMBER = '%1' and ILO_OPENTABLEID = %2")
                            .arg(kCell)
                            .arg(Cash->opentable_ID_Var)),
            1);
}

// Redeeming a voucher takes the place of the earn, so the update-sale path must see no call on
// this sale.
TEST_F(ServicePayTest, AnElectroLineVoucherIsRedeemedAndLoggedWithoutAnEarn) {
  MainForm->fElectroniclineActive = true;
  // These three values come back in the log row checked below: 15 as ILO_POINTS, 40 as
  // ILO_AVAILABLEBALANCE and the code as ILO_REF_3.
  MainForm->gEL_Redeem_Voucher = 15;
  MainForm->gEL_RedeemVoucher_Bal = 40;
  MainForm->gEL_Voucher_Code = "Kestrova Loyalty Reward Voucher";
  LoyaltyLine("Loyalty Points");
  ElectroLine->SetReply(FakeElectroLine::RedemptionPath(), {200, FakeElectroLine::ReplyBody("True", "", {})});
  TTenderModel& m = PayTwenty();
  EXPECT_EQ(ElectroLineCalls(FakeElectroLine::RedemptionPath()), 1);
  EXPECT_EQ(ElectroLineCalls(FakeElectroLine::UpdateSalePath()), 0);
  EXPECT_EQ(Completions, 1);
  EXPECT_TRUE(m.OK_Done);
  // The status is 'complete', whereas a refused earn leaves a 'pending' row.
  EXPECT_EQ(LoyaltyRows("ILO_TRANTYPE = 'el_redeem_voucher' and ILO_STATUS = 'complete' and ILO_POINTS = 15 and "
                        "ILO_AVAILABLEBALANCE = 40 and ILO_REF_3 = 'Kestrova Loyalty Reward Voucher'"),
            1);
}

// With the service bypassed, points on the sale could not be redeemed, so PAY refuses until their
// line is gone. After that the sale completes with no ElectroLine request.
TEST_F(ServicePayTest, ABypassedElectroLineRefusesItsPointsAndOtherwiseCompletesWithoutARequest) {
  MainForm->fElectroniclineActive = true;
  LoyaltyByPass(*Cash).gEL_ByPass = true;
  Scan(1, 2);
  // Added after the scan so that it is the last line, which removeLast relies on further down. The
  // other order would take away the product.
  LoyaltyLine("Loyalty Points");
  TTenderModel& m = Open();
  m.SetFieldText(tCash, "20");
  Dialogs->ExpectMessage("To continue remove loyalty points or vouchers applied.");
  Press(m);
  EXPECT_EQ(Completions, 0);
  EXPECT_TRUE(m.PayEnabled);
  Cash->ProductsSold.removeLast();
  // The cash typed before the refusal still counts, so nothing is entered again for this press.
  Press(m);
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(Completions, 1);
  // Covers both presses: the refused one did not contact the service either.
  EXPECT_TRUE(ElectroLine->Calls().isEmpty());
}

// --- Infinity ---

TEST_F(ServicePayTest, InfinityRewardsTheSaleOrRedeemsTheAllocatedAmount) {
  MainForm->fInfinityActive = true;
  // Both operations would be answered OK, so a redemption sent by mistake would not show as an
  // error. The list of operations is what reveals it.
  Infinity->SetResult("uploadBatch", InfinityStatus("OK"));
  Infinity->SetResult("redeemTransaction", InfinityStatus("OK"));
  TTenderModel& m = PayTwenty();
  EXPECT_EQ(InfinityOperations(), QStringList{"uploadBatch"});
  EXPECT_EQ(Completions, 1);
  EXPECT_TRUE(m.OK_Done);
}

// With an amount to redeem and a loyalty line on the sale, redeemTransaction is sent and
// uploadBatch is not.
TEST_F(ServicePayTest, AnInfinityRedemptionTakesThePlaceOfTheReward) {
  MainForm->fInfinityActive = true;
  MainForm->gInfinity_Redeem = 9.5;
  LoyaltyLine("Loyalty Points");
  Infinity->SetResult("redeemTransaction", InfinityStatus("OK"));
  TTenderModel& m = PayTwenty();
  EXPECT_EQ(InfinityOperations(), QStringList{"redeemTransaction"});
  EXPECT_EQ(Completions, 1);
  EXPECT_TRUE(m.OK_Done);
}

// Accepting the bypass does not complete the sale within the same press. It sets the flag and
// stops, and the next press goes through without Infinity.
TEST_F(ServicePayTest, AFailedInfinityRewardOffersTheBypassAndABypassedSaleCompletesWithoutInfinity) {
  MainForm->fInfinityActive = true;
  Infinity->SetResult("uploadBatch", InfinityStatus("Error", "Offline"));
  Scan(1, 2);
  TTenderModel& m = Open();
  m.SetFieldText(tCash, "20");
  Dialogs->ExpectMessage("Offline");
  Dialogs->ExpectMessage(kBypassInfinity, platform::mrYes);
  Press(m);
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(Completions, 0);
  EXPECT_TRUE(m.PayEnabled);
  EXPECT_TRUE(LoyaltyByPass(*Cash).gInfinity_ByPass);
  Press(m);
  EXPECT_EQ(Completions, 1);
  // Still the single call from the first press. A second entry would mean that the bypass was
  // ignored.
  EXPECT_EQ(InfinityOperations(), QStringList{"uploadBatch"});
}

TEST_F(ServicePayTest, AnInfinityGiftLoadSendsTheAmountInRandsNotCents) {
  MainForm->fInfinityActive = true;
  Infinity->SetResult("giftLoad", InfinityStatus("OK"));
  Scan(1, 2);
  GiftCardLine("7700000000001");
  // The first load matches the gift card line. The second names a card that is not on the sale and
  // must not be sent.
  Cash->fLoadArray = {Load("7700000000001", "1250"), Load("7700000000999", "500")};
  TTenderModel& m = Open();
  m.SetFieldText(tCash, "20");
  Press(m);
  const auto calls = Infinity->Calls();
  // One call in total also means that no uploadBatch went out for this sale. The assertion has to
  // stop the test here because calls[0] is read next.
  ASSERT_EQ(calls.size(), 1) << "the load without its card on the sale is skipped";
  EXPECT_EQ(calls[0].Operation, "giftLoad");
  // 1250 cents divided by 100 gives 12.5, written without a trailing zero. Sending the cents
  // unchanged would load a hundred times the amount.
  EXPECT_TRUE(calls[0].Param("giftTrxVOXml").contains("<giftLoadAmount>12.5</giftLoadAmount>"))
      << calls[0].Param("giftTrxVOXml").toStdString();
  EXPECT_TRUE(calls[0].Param("giftTrxVOXml").contains("<cardNumber>7700000000001</cardNumber>"));
  EXPECT_EQ(Completions, 1);
}

// --- Refunds: nothing is earned on money given back, and nothing stops the refund ---

TEST_F(ServicePayTest, ARefundCompletesOnceWithoutARequestToAnyService) {
  // The services are switched on so that an empty call list comes from the refund and not from a
  // service being off.
  MainForm->fVetroLoyaltyActive = MainForm->fElectroniclineActive = MainForm->fInfinityActive = true;
  TTenderModel& m = Refund();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  // The list is exact, so a bypass question or a service error during the refund would show up
  // here.
  EXPECT_EQ(Dialogs->Messages(), QStringList{"Print credit note?"});
  EXPECT_EQ(Completions, 1);
  EXPECT_TRUE(m.OK_Done);
  EXPECT_TRUE(Vetro->Calls().isEmpty());
  EXPECT_TRUE(ElectroLine->Calls().isEmpty());
  EXPECT_TRUE(Infinity->Calls().isEmpty());
  EXPECT_EQ(LoyaltyRows("ILO_REF_3 = 'fail - retry'"), 0);
}

// --- The cloud loyalty's gift cards at tender ---

QJsonObject LoadElement(const QString& card) {
  // Balances are strings of cents. Only the card number varies, and the four-service test changes
  // cardType to reuse this element as a redemption reply.
  return {{"status", "done"},      {"cardType", "Gift Card"},    {"cardNumber", card},         {"cardUID", "UID-9"},
          {"reversal", "no"},      {"giftCard_bal", "1250"},     {"points_bal", "0"},          {"changeBanked_bal", "0"},
          {"discountVoucher_bal", "0"}, {"voucher_bal", "0"},    {"availableBalance", "1250"}, {"availableBefore", "0"},
          {"printMsg", "Loaded"},  {"operatorDisplay", "op"},    {"customerDisplay", "cu"}};
}

// Of the three loads one is sent: the second has no card line on the sale and the third is for
// zero, though its card is there.
TEST_F(ServicePayTest, TheGiftCardsSoldAreLoadedInCentsAndOnlyWithTheirCardOnTheSale) {
  MainForm->fLoyaltyActive = true;
  Service->SetReply("/loyaltyload", {200, FakeLoyaltyService::OkReply(LoadElement("5550001112"))});
  Scan(1, 2);
  GiftCardLine("5550001112");
  Cash->fLoadArray = {Load("5550001112", "1250"), Load("5550009999", "500"), Load("5550001112", "0")};
  ASSERT_TRUE(Cash->addProduct(false, false));  // the sale as the cashier left it before PAY
  TTenderModel& m = Open();
  m.SetFieldText(tCash, "20");
  Press(m);
  const auto loads = CallsTo("/loyaltyload");
  ASSERT_EQ(loads.size(), 1);
  const QJsonObject d = loads[0].Json.value("detail").toArray().at(0).toObject();
  EXPECT_EQ(d.value("cardNumber").toString(), "5550001112");
  // The cloud takes the amount in cents as it stands, unlike Infinity, which is sent 12.5 for the
  // same load.
  EXPECT_EQ(d.value("redeem_amount").toString(), "1250");
  EXPECT_EQ(d.value("giftCard").toString(), "1250");
  EXPECT_EQ(d.value("ref1").toString(), "OTID:" + QString::number(Cash->opentable_ID_Var));
  EXPECT_TRUE(m.LoyaltyLoadSuccess);
  // The skipped loads are cleared along with the sent one, so none stays behind for a later press.
  EXPECT_TRUE(Cash->fLoadArray.isEmpty());
  EXPECT_EQ(Completions, 1);
}

// Two gift cards sold: the loads go to the cloud one after the other, each from the end of the one before,
// with PAY disabled throughout (a second press meanwhile starts nothing); the sale completes once after
// the last.
TEST_F(ServicePayTest, TheGiftCardLoadsWaitOneAfterTheOtherWithPayDisabled) {
  MainForm->fLoyaltyActive = true;
  // The checks between the two loads depend on this reply taking time. It answers both requests
  // and names the first card each time, so the order is judged from the requests.
  Service->SetReply("/loyaltyload", {200, FakeLoyaltyService::OkReply(LoadElement("5550001112")), 400});
  Scan(1, 2);
  GiftCardLine("5550001112");
  GiftCardLine("5550003334");
  Cash->fLoadArray = {Load("5550001112", "1250"), Load("5550003334", "500")};
  ASSERT_TRUE(Cash->addProduct(false, false));
  TTenderModel& m = Open();
  m.SetFieldText(tCash, "20");
  // Pressed directly because Press would wait for the end, and the state in between could no
  // longer be seen.
  m.Pay_ButtonClick();
  EXPECT_TRUE(m.PressWaiting());
  EXPECT_FALSE(m.PayEnabled);
  ASSERT_TRUE(paymentstest::WaitFor([&] { return CallsTo("/loyaltyload").size() == 1; }));
  m.Pay_ButtonClick();
  EXPECT_FALSE(m.PayEnabled);
  EXPECT_EQ(Completions, 0);
  // The second request may appear only after the first has been answered, and the press counts as
  // waiting until the second is answered too.
  ASSERT_TRUE(paymentstest::WaitFor([&] { return CallsTo("/loyaltyload").size() == 2; }));
  EXPECT_TRUE(m.PressWaiting()) << "the second load is still answering";
  ASSERT_TRUE(Settled(m));
  EXPECT_EQ(Dialogs->Pending(), 0u);
  const auto loads = CallsTo("/loyaltyload");
  // Two cards and two requests: the extra press in the middle added none.
  ASSERT_EQ(loads.size(), 2);
  EXPECT_EQ(loads[0].Json.value("detail").toArray().at(0).toObject().value("cardNumber").toString(), "5550001112");
  EXPECT_EQ(loads[1].Json.value("detail").toArray().at(0).toObject().value("redeem_amount").toString(), "500");
  EXPECT_TRUE(m.LoyaltyLoadSuccess);
  EXPECT_TRUE(Cash->fLoadArray.isEmpty());
  EXPECT_EQ(Completions, 1);
  EXPECT_TRUE(m.OK_Done);
}

TEST_F(ServicePayTest, AGiftCardThatCouldNotBeLoadedIsSaidAndTheSaleGoesOn) {
  MainForm->fLoyaltyActive = true;
  // The refusal comes with HTTP status 200. The cashier sees status and description joined,
  // "Declined Card blocked", and then which card was not loaded.
  Service->SetReply("/loyaltyload", {200, R"({"status":"Declined","description":"Card blocked"})"});
  Scan(1, 2);
  GiftCardLine("5550001112");
  Cash->fLoadArray = {Load("5550001112", "1250")};
  TTenderModel& m = Open();
  m.SetFieldText(tCash, "20");
  Dialogs->ExpectMessage("Declined Card blocked");
  Dialogs->ExpectMessage("5550001112 could not be loaded");
  Press(m);
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_FALSE(m.LoyaltyLoadSuccess);
  // The failed load is dropped as well and is not kept for another press.
  EXPECT_TRUE(Cash->fLoadArray.isEmpty());
  EXPECT_EQ(Completions, 1);
}

TEST_F(ServicePayTest, AGiftCardPaidForOnItsOwnIsLoadedOnlyForItsAmount) {
  MainForm->fLoyaltyActive = true;
  Service->SetReply("/loyaltyload", {200, FakeLoyaltyService::OkReply(LoadElement("5550001112"))});
  // Marks the payment as one for a gift card by itself. In this mode the amount tendered has to
  // match the load, and the form asks to be closed at the end.
  Cash->SaleState.Process_GiftCard_Payment = 1;
  Cash->fLoadArray = {Load("5550001112", "1250")};
  Scan(2);  // the card's 12.50, paid by card
  TTenderModel& m = Open();
  // 10.00 is 1000 cents and the load asks for 1250, so the press is refused before anything
  // reaches the cloud.
  m.SetFieldText(tCard, "10");
  Dialogs->ExpectMessage("Tender amount does not list requested load amount");
  // The refusal comes within the click, so its results are checked at once without waiting.
  m.Pay_ButtonClick();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_TRUE(CallsTo("/loyaltyload").isEmpty());
  EXPECT_TRUE(Cash->fLoadArray.isEmpty()) << "the loads end with the refusal";
  EXPECT_FALSE(m.LoyaltyLoadSuccess);

  // Put back because the refusal emptied the list. This time 12.50 equals the 1250 cents of the
  // load.
  Cash->fLoadArray = {Load("5550001112", "1250")};
  m.SetFieldText(tCard, "12.50");
  m.Pay_ButtonClick();
  EXPECT_TRUE(m.PressWaiting());
  ASSERT_TRUE(Settled(m));
  EXPECT_TRUE(m.PayEnabled);
  ASSERT_EQ(CallsTo("/loyaltyload").size(), 1);
  EXPECT_EQ(CallsTo("/loyaltyload")[0].Json.value("detail").toArray().at(0).toObject().value("redeem_amount").toString(),
            "1250");
  EXPECT_TRUE(m.LoyaltyLoadSuccess);
  EXPECT_TRUE(m.CloseRequested);
}

// --- All four on one sale ---

// Vetro settled the sale; Infinity failing afterwards is said and logged, and the sale still completes.
TEST_F(ServicePayTest, AServiceFailingAfterAnotherSettledTheSaleDoesNotLeaveItOpen) {
  // Vetro posts first and succeeds. After that even the answer No to Infinity's bypass must not
  // hold the sale, unlike a sale where Infinity is the only service.
  MainForm->fVetroLoyaltyActive = MainForm->fInfinityActive = true;
  VetroEarns("t-1");
  Infinity->SetResult("uploadBatch", InfinityStatus("Error", "Offline"));
  Scan(1, 2);
  TTenderModel& m = Open();
  m.SetFieldText(tCash, "20");
  Dialogs->ExpectMessage("Offline");
  Dialogs->ExpectMessage(kBypassInfinity, platform::mrNo);
  Press(m);
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(Completions, 1);
  EXPECT_TRUE(m.OK_Done);
  // The failure leaves one row in E_REPORT, so it can still be traced once the sale is closed.
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERRORLOG = 'Infinity' and ERP_METHOD = 'PostBeforeCompletion'"),
            1);
}

TEST_F(ServicePayTest, AllFourServicesOnOneSaleCompleteItOnce) {
  MainForm->fLoyaltyActive = MainForm->fVetroLoyaltyActive = MainForm->fElectroniclineActive =
      MainForm->fInfinityActive = true;
  Cash->gClientDetails.ClientID = 7;
  Cash->Env.ClientRepID = -1;
  Cash->Env.ClientBranchID = -1;
  // The slip is filed under the number found here and the counter then moves on, so slip 3 must
  // exist and the next number is 4.
  MainForm->SlipNumber = 3;
  // A cloud voucher of 5.00 used as tender, as the loyalty tender form took it.
  TfrmLoyaltyTender form(*Cash);
  frmLoyaltyTender = &form;
  // The same 5.00 stands in three places that must agree: this total, the voucher record's "500"
  // cents and the voucher field of the tender.
  form.Model.gTotalTendred = Currency(5);
  RSubmitData voucher;
  voucher.Card_number = "0827654321";
  voucher.CardType = "Voucher";
  // A voucher carries its amount in Voucher, where a gift card uses Gift.
  voucher.Redeem_Amount = voucher.Voucher = "500";
  voucher.Reversal = "no";
  Cash->fRedeemArray = {voucher};
  QJsonObject redeemed = LoadElement("0827654321");
  redeemed["cardType"] = "Voucher";
  Service->SetReply("/LoyaltyRedeem", {200, FakeLoyaltyService::OkReply(redeemed)});
  VetroEarns("t-1");
  ElectroLine->SetReply(FakeElectroLine::UpdateSalePath(), {200, FakeElectroLine::ReplyBody("True", "", {})});
  Infinity->SetResult("uploadBatch", InfinityStatus("OK"));

  Scan(1, 2);
  TTenderModel& m = Open();
  // 5 in vouchers and 15 in cash make up the 20.00 of the sale and account for the two payment
  // rows expected below.
  m.SetFieldText(tVoucher, "5");
  m.SetFieldText(tCash, "15");
  Press(m);
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(CallsTo("/LoyaltyRedeem").size(), 1);
  EXPECT_EQ(Vetro->CallsTo(VetroPath("earnPoints")).size(), 1);
  EXPECT_EQ(ElectroLineCalls(FakeElectroLine::UpdateSalePath()), 1);
  EXPECT_EQ(InfinityOperations(), QStringList{"uploadBatch"});
  EXPECT_EQ(Completions, 1);
  ASSERT_TRUE(m.OK_Done);
  const int id = Cash->opentable_ID_Var;
  EXPECT_EQ(StoredSales(), 1);
  EXPECT_EQ(Payments(id).size(), 2) << "one row per tender used, once";
  EXPECT_EQ(Count("select count(*) from CLIENTTRANS where OPENTABLEID = ?", {id}), 1);
  EXPECT_TRUE(QFile::exists(SlipFile(3)));
  EXPECT_EQ(MainForm->SlipNumber, 4) << "one slip kept";
  // A late second completion of the same sale writes nothing more.
  TTenderServices::Completion->Do_Done(m);
  // The second completion must leave both the payment rows and the slip counter as they were.
  EXPECT_EQ(Payments(id).size(), 2);
  EXPECT_EQ(MainForm->SlipNumber, 4);
}

}  // namespace

namespace {

// The store on a server of its own, which the test can stop.
class ServicePayLostServerTest : public ServicePayTest {
protected:
  // Moves the database prepared by the base fixture to a private server. The open transaction is
  // committed before the connection closes, the path changes while it is closed, and a new
  // transaction is started for the tests to work in.
  void SetUp() override {
    ServicePayTest::SetUp();
    Db->MainTransaction.Commit();
    Db->QueltoDBConnection.Close();
    Server = std::make_unique<testsupport::PrivateFirebird>();
    Db->QueltoDBConnection.Database = Server->ServerPath(DbPath);
    Db->QueltoDBConnection.Open();
    Db->MainTransaction.StartTransaction();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

// The server goes away while ElectroLine answers: the retry row cannot be written, which is said; the sale
// stays open and PAY once the server is back completes it once.
TEST_F(ServicePayLostServerTest, APostingThatCannotBeStoredIsSaidAndThePressCanBeRepeated) {
  MainForm->fElectroniclineActive = true;
  // The reply has to be slow enough for the server to be stopped while the request is still out.
  ElectroLine->SetReply(FakeElectroLine::UpdateSalePath(),
                        {200, FakeElectroLine::ReplyBody("False", "Account blocked", {}), 1500});
  Scan(1, 2);
  TTenderModel& m = Open();
  m.SetFieldText(tCash, "20");
  // Set before Press because the timer fires from the event loop that runs while the press waits.
  QTimer::singleShot(300, [this] { Server->Kill(); });
  Dialogs->ExpectMessage("Electronicline: Account blocked");
  Dialogs->ExpectMessage("The loyalty posting could not be stored");
  // The database error has to reach the cashier as a message. An exception leaving the press would
  // break the till's flow.
  EXPECT_NO_THROW(Press(m));
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(Completions, 0);
  EXPECT_FALSE(m.OK_Done);
  EXPECT_TRUE(m.PayEnabled);

  Server->Restart();
  // The earn is now accepted, so no retry row is needed for the sale to complete.
  ElectroLine->SetReply(FakeElectroLine::UpdateSalePath(), {200, FakeElectroLine::ReplyBody("True", "", {})});
  // Allows two presses at most and stops as soon as one completes the sale, so Completions must be
  // 1 whichever press did it.
  for (int i = 0; i < 2 && !m.OK_Done; ++i) {
    // The first press after the outage may only find the connection gone and say so.
    if (i == 1) Dialogs->ExpectMessage("");
    Press(m);
  }
  EXPECT_EQ(Completions, 1);
  EXPECT_TRUE(m.OK_Done);
}

}  // namespace
