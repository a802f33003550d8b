// The loyalty business of a PAY press through the tender model: a cloud voucher used as tender, the cloud
// redemption against the fake service, the ElectroLine and Infinity steps that settle without a request,
// and one completion whatever services are on.
#include "pos/tender/tests/LoyaltyPostingsFixture.h"

#include <QtWidgets/QLabel>

#include "pos/sales/InfoU.h"

using platform::Currency;
using testsupport::FakeLoyaltyService;
using namespace tender;

namespace {

constexpr const char* kCard = "0821234567";

// A successful redemption's answer, with amounts as strings in cents. The balances fit a
// redemption of 12.50: 2250 before, less 1250, leaves 1000.
QJsonObject RedeemElement() {
  return {{"status", "done"},       {"cardType", "Gift Card"},  {"cardNumber", kCard},       {"cardUID", "UID-7"},
          {"reversal", "no"},       {"giftCard_bal", "1000"},   {"points_bal", "0"},         {"changeBanked_bal", "0"},
          {"discountVoucher_bal", "0"}, {"voucher_bal", "0"},   {"availableBalance", "1000"},
          {"availableBefore", "2250"}, {"printMsg", "Redeemed"}, {"operatorDisplay", "op"},  {"customerDisplay", "cu"}};
}

using tendertest::LoyaltyPostingsTest;

// The lookup form holds 20.00 while the voucher field says 25. Three items at 10.00 make 30.00,
// which 25 and 5 cover exactly, so the refusal comes from the mismatch and not from a short
// tender.
TEST_F(LoyaltyPostingsTest, AVoucherOtherThanTheLookedUpAmountIsRefused) {
  MainForm->fLoyaltyActive = true;
  TfrmLoyaltyTender form(*Cash);
  // The press reads the looked-up total through this global, so the form has to stay alive until
  // the press is over.
  frmLoyaltyTender = &form;
  form.Model.gTotalTendred = Currency(20);
  Scan(1, 3);
  RSubmitData e;
  e.Card_number = kCard;
  e.Redeem_Amount = "2000";
  Cash->fRedeemArray = {e};
  TTenderModel& m = Open();
  m.Fields[tVoucher].Text = "25";
  m.Fields[tCash].Text = "5";
  Dialogs->ExpectMessage("Voucher value does not match Loyalty lookup");
  m.Pay_ButtonClick();
  // Zero pending means the expected message really was shown. No wait is needed before these
  // checks, as the refusal happens within the click.
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_TRUE(m.Fields[tVoucher].Text.isEmpty());
  // The lookup is dropped together with the field's text, so a later press cannot send the refused
  // voucher.
  EXPECT_TRUE(Cash->fRedeemArray.isEmpty());
  EXPECT_FALSE(m.OK_Done);
  EXPECT_TRUE(m.PayEnabled);
  EXPECT_TRUE(CallsTo("/LoyaltyRedeem").isEmpty());
  EXPECT_EQ(StoredSales(), 0);
}

// One answer of the cloud and what must follow from it. The messages are listed in the order they
// appear, and the name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
struct RVoucherWaitCase {
  const char* name;
  QByteArray reply;
  QStringList messages;
  bool completes;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failure prints the struct's raw bytes.
void PrintTo(const RVoucherWaitCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from testing::Test, so only the parameter interface is mixed in;
// TestWithParam would bring in a second Test base.
class VoucherAtTenderWait : public LoyaltyPostingsTest, public ::testing::WithParamInterface<RVoucherWaitCase> {};

// A voucher of 5.00 taken on the loyalty tender form, used with 15.00 cash on a sale of 20.00. The press
// waits for the cloud with PAY disabled (a second press meanwhile starts nothing), and goes on
// from the answer: the sale is saved and completed once, or the voucher is cleared and PAY is enabled again
// with nothing saved.
TEST_P(VoucherAtTenderWait, ThePressGoesOnFromTheCloudsAnswer) {
  const RVoucherWaitCase& c = GetParam();
  MainForm->fLoyaltyActive = true;
  Service->SetReply("/LoyaltyRedeem", {200, c.reply, 700});
  TfrmLoyaltyTender form(*Cash);
  frmLoyaltyTender = &form;
  form.Model.gTotalTendred = Currency(5);
  RSubmitData e;
  e.Card_number = kCard;
  e.CardType = "Voucher";
  // 500 cents is the 5.00 held by the form and typed into the voucher field below, so the lookup
  // check passes and the press gets as far as the cloud.
  e.Redeem_Amount = e.Voucher = "500";
  e.Reversal = "no";
  Cash->fRedeemArray = {e};
  Scan(1, 2);
  ASSERT_TRUE(Cash->addProduct(false, false));  // the sale as the cashier left it before PAY
  // Read before PAY, so the checks before and after the answer look at the same sale whatever
  // completion does to the register's current one.
  const int id = Cash->opentable_ID_Var;
  TTenderModel& m = Open();
  m.SetFieldText(tVoucher, "5");
  m.SetFieldText(tCash, "15");
  // Queued before the press, because the dialogs open while the test is waiting for the answer.
  for (const QString& text : c.messages) Dialogs->ExpectMessage(text);
  // The wait box says what runs without holding the screen.
  TInfo_Form box;
  Info_Form = &box;
  m.Pay_ButtonClick();
  EXPECT_TRUE(box.isVisible());
  EXPECT_FALSE(box.isModal());
  EXPECT_EQ(box.lbUserInfo->text(), "...Process redeem");
  // The request leaves only as events are processed, so the test waits for the fake to record it.
  // The checks up to the second click need the answer to be still outstanding.
  ASSERT_TRUE(paymentstest::WaitFor([&] { return CallsTo("/LoyaltyRedeem").size() == 1; }));
  EXPECT_TRUE(m.PressWaiting());
  EXPECT_FALSE(m.PayEnabled);
  EXPECT_TRUE(Payments(id).isEmpty()) << "nothing is paid before the voucher is redeemed";
  // Its effect is checked after settling: still one request, at most one completion and one set of
  // payments.
  m.Pay_ButtonClick();
  ASSERT_TRUE(Settled(m));
  EXPECT_FALSE(box.isVisible());
  // The box is local to this test, so the global is reset before the box goes out of scope.
  Info_Form = nullptr;
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(CallsTo("/LoyaltyRedeem").size(), 1);
  const QJsonObject d = CallsTo("/LoyaltyRedeem")[0].Json.value("detail").toArray().at(0).toObject();
  // The reference ties the redemption to the stored sale: sale 7 would be sent as "OTID:7".
  EXPECT_EQ(d.value("ref1").toString(), "OTID:" + QString::number(id));
  EXPECT_EQ(Completions, c.completes ? 1 : 0);
  EXPECT_EQ(m.OK_Done, c.completes);
  EXPECT_TRUE(Cash->fRedeemArray.isEmpty());
  // 5.00 by voucher and 15.00 in cash pay the 20.00, giving two rows; a declined voucher leaves
  // none, not even the cash row.
  EXPECT_EQ(Payments(id).size(), c.completes ? 2 : 0) << "the voucher and the cash, once";
  if (!c.completes) {
    EXPECT_TRUE(m.PayEnabled);
    EXPECT_TRUE(m.Fields[tVoucher].Text.isEmpty());
  }
}

// A redeemed voucher shows no message. A declined one shows two: the answer's status and
// description joined by a space, then the general failure text.
INSTANTIATE_TEST_SUITE_P(
    Loyalty, VoucherAtTenderWait,
    ::testing::Values(RVoucherWaitCase{"Redeemed", FakeLoyaltyService::OkReply(RedeemElement()), {}, true},
                      RVoucherWaitCase{"Declined",
                                       R"({"status":"Declined","description":"Not enough"})",
                                       {"Declined Not enough", "The redeem transaction was not successfull"},
                                       false}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the redemption comes from MainForm's voucher values and a line on the sale, not from the
// tender form's lookup. The cash covers the two items at 10.00 in full.
TEST_F(LoyaltyPostingsTest, ACloudGiftCardIsRedeemedInCentsAndTheSaleCompletesOnce) {
  MainForm->fLoyaltyActive = true;
  Service->SetReply("/LoyaltyRedeem", {200, FakeLoyaltyService::OkReply(RedeemElement())});
  Scan(1, 2);
  MainForm->gQuelto_Voucher_Code = kCard;
  MainForm->gQuelto_Voucher_Type = "Gift Card";
  MainForm->gQuelto_Redeem_Voucher = 12.5;
  // The redemption depends on a loyalty line being on the sale; the next test shows what happens
  // once the line is removed.
  LoyaltyLine("Loyalty Points");
  TTenderModel& m = Open();
  m.Fields[tCash].Text = "20";
  m.Pay_ButtonClick();
  ASSERT_TRUE(Settled(m));
  EXPECT_EQ(Dialogs->Pending(), 0u);
  ASSERT_EQ(CallsTo("/LoyaltyRedeem").size(), 1);
  const QJsonObject d = CallsTo("/LoyaltyRedeem")[0].Json.value("detail").toArray().at(0).toObject();
  // 12.5 is sent as the string "1250", both as the total and under the field of its kind.
  EXPECT_EQ(d.value("redeem_amount").toString(), "1250");
  EXPECT_EQ(d.value("giftCard").toString(), "1250");
  // The other kinds must be sent as "0"; a key left out would read as an empty string and fail
  // here.
  for (const char* zero : {"voucher", "discountVoucher", "points", "changeBanked"})
    EXPECT_EQ(d.value(zero).toString(), "0") << zero;
  EXPECT_EQ(d.value("ref1").toString(), "OTID:" + QString::number(Cash->opentable_ID_Var));
  EXPECT_EQ(Completions, 1);
  EXPECT_TRUE(m.OK_Done);
}

TEST_F(LoyaltyPostingsTest, AFailedCloudRedemptionLeavesTheSaleOpenAndPayOn) {
  MainForm->fLoyaltyActive = true;
  Service->SetReply("/LoyaltyRedeem", {200, R"({"status":"Declined","description":"Not enough"})"});
  Scan(1, 2);
  MainForm->gQuelto_Voucher_Code = kCard;
  MainForm->gQuelto_Voucher_Type = "Voucher";
  MainForm->gQuelto_Redeem_Voucher = 5;
  LoyaltyLine("Loyalty Voucher");
  TTenderModel& m = Open();
  m.Fields[tCash].Text = "20";
  Dialogs->ExpectMessage("Declined Not enough");
  Dialogs->ExpectMessage("The redeem transaction was not successfull");
  m.Pay_ButtonClick();
  ASSERT_TRUE(Settled(m));
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(Completions, 0);
  EXPECT_TRUE(m.PayEnabled);
  // The entry built for the declined request is removed, so it is not carried into the next press.
  EXPECT_TRUE(Cash->fRedeemArray.isEmpty());
  // A cloud voucher without its line on the sale is logged and the sale goes through.
  Cash->ProductsSold.removeLast();
  // The voucher code and amount are still set and the fake would still decline, so completing now
  // shows that no redemption stood in the way.
  m.Pay_ButtonClick();
  ASSERT_TRUE(Settled(m));
  EXPECT_EQ(Completions, 1);
  // The sale leaves a trace of the skipped voucher: exactly one error row.
  EXPECT_EQ(LoyaltyRows("ILO_STATUS = 'error' and ILO_REF_3 = 'Loyalty not found'"), 1);
}

// One state of the till that a PAY press must settle by itself. completions is 0 or 1, and 0 also
// means that PAY is enabled again.
struct RSettleCase {
  const char* name;
  std::function<void(TCashForm&)> arrange;
  QStringList messages;
  int completions;
};
void PrintTo(const RSettleCase& c, std::ostream* os) { *os << c.name; }

class SettleWithoutRequest : public LoyaltyPostingsTest, public ::testing::WithParamInterface<RSettleCase> {};

// A free function, because the arrange functions below have no fixture object on which to call
// LoyaltyLine.
RProductDetails Line(const QString& desc) {
  RProductDetails d;
  d.P_DescArray = desc;
  d.Q_Array = 1;
  return d;
}

TEST_P(SettleWithoutRequest, Outcome) {
  const RSettleCase& c = GetParam();
  Scan(1, 2);
  // Runs after the scan, so its lines follow the scanned item, and before the tender opens, so the
  // tender meets the finished state.
  c.arrange(*Cash);
  TTenderModel& m = Open();
  m.Fields[tCash].Text = "20";
  for (const QString& text : c.messages) Dialogs->ExpectMessage(text);
  m.Pay_ButtonClick();
  ASSERT_TRUE(Settled(m));
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(Completions, c.completions);
  EXPECT_EQ(m.OK_Done, c.completions == 1);
  // PAY is checked only for a refused press; after a completion its state is left open.
  EXPECT_TRUE(c.completions == 1 || m.PayEnabled);
  // Service is the cloud's fake, so this covers cloud requests; the other services are judged by
  // the outcome alone.
  EXPECT_TRUE(Service->Calls().isEmpty());
  // One completion: one stored sale with one set of payment rows.
  if (c.completions == 1) {
    EXPECT_EQ(StoredSales(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Loyalty, SettleWithoutRequest,
    ::testing::Values(
        RSettleCase{"ElectroLineWithACustomDiscountEarnsNothing",
                    [](TCashForm& cash) {
                      // With the service on and a cell number known, the custom discount line lets
                      // the sale complete without a message.
                      MainForm->fElectroniclineActive = true;
                      MainForm->gEL_LoyaltyCell = kCard;
                      cash.ProductsSold << Line("CUSTOM DISCOUNT");
                    },
                    {},
                    1},
        RSettleCase{"InfinityGiftLoadWithoutItsCardOnTheSale",
                    [](TCashForm& cash) {
                      // A gift load is waiting for card 999, but the sale has no line for it, so
                      // the press is refused before anything is stored.
                      MainForm->fInfinityActive = true;
                      RSubmitData e;
                      e.Card_number = "999";
                      e.Redeem_Amount = "1000";
                      cash.fLoadArray = {e};
                    },
                    {"Gift load item not found"},
                    0},
        RSettleCase{"BypassedVetroWithItsPointsOnTheSale",
                    [](TCashForm& cash) {
                      // Bypassing the service while its points are still on the sale is a
                      // contradiction, and the cashier has to take them off first.
                      MainForm->fVetroLoyaltyActive = true;
                      MainForm->gVetroRedeem_Points = Currency(2);
                      LoyaltyByPass(cash).gVetro_ByPass = true;
                      cash.ProductsSold << Line("Loyalty Points");
                    },
                    {"To continue remove vetro loyalty points or vouchers applied."},
                    0},
        RSettleCase{"VetroPointsLineWithoutPoints",
                    [](TCashForm& cash) {
                      // The reverse mismatch: the line is there, but gVetroRedeem_Points was not
                      // set, so there are no points behind it.
                      MainForm->fVetroLoyaltyActive = true;
                      cash.ProductsSold << Line("Loyalty Points");
                    },
                    {"Please remove loyalty points and add it again"},
                    0},
        RSettleCase{"BypassedCloudWithItsVoucherOnTheSale",
                    [](TCashForm& cash) {
                      // Differs from the next case only by the voucher line; that line is what
                      // blocks the bypass.
                      MainForm->fLoyaltyActive = true;
                      MainForm->gQuelto_Voucher_Code = kCard;
                      MainForm->gQuelto_Redeem_Voucher = 5;
                      LoyaltyByPass(cash).gQuelto_ByPass = true;
                      cash.ProductsSold << Line("Loyalty Voucher");
                    },
                    {"To continue remove loyalty points or vouchers applied."},
                    0},
        RSettleCase{"BypassedCloudWithoutItsLines",
                    [](TCashForm& cash) {
                      // A code and an amount left on MainForm do not stop a bypassed sale when
                      // none of its lines is a loyalty line.
                      MainForm->fLoyaltyActive = true;
                      MainForm->gQuelto_Voucher_Code = kCard;
                      MainForm->gQuelto_Redeem_Voucher = 5;
                      LoyaltyByPass(cash).gQuelto_ByPass = true;
                    },
                    {},
                    1},
        RSettleCase{"AllFourServicesOnWithNothingToPost",
                    [](TCashForm& cash) {
                      // Each service's step has to pass the press on, and together they must still
                      // end in a single completion.
                      MainForm->fLoyaltyActive = MainForm->fVetroLoyaltyActive = MainForm->fElectroniclineActive =
                          MainForm->fInfinityActive = true;
                      // Only Vetro is bypassed; the other three go through because no voucher,
                      // cell or load has been set for them.
                      LoyaltyByPass(cash).gVetro_ByPass = true;
                    },
                    {},
                    1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
