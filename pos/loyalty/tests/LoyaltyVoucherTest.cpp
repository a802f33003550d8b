// What a client earned under the voucher rules, on a real store, and putting it and the outside services'
// balances on the open sale through the customer loyalty screen.
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include "pos/clients/ClientScreensLinks.h"
#include "pos/clients/ClientTill.h"
#include "pos/core/MainUnit.h"
#include "pos/loyalty/LoyaltyVouchers.h"
#include "pos/loyalty/tests/LoyaltyFixture.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/KeyboardU.h"

namespace {

using platform::Currency;
using promotions::RCombos;

Currency C(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

// Shared ground for the tests: three priced products, one client, and short ways to record past
// sales, build a rule and run the calculation. Bread and Milk share the fixture's default
// category, which the tests address as FOOD; Soap sits in HOME and shows whether a category rule
// reaches too far.
class VoucherTest : public loyaltytest::LoyaltyTest {
protected:
  void SetUp() override {
    LoyaltyTest::SetUp();
    Product({.id = 101, .name = "Bread", .retail = "10.0000", .cost = "6.0000"});
    Product({.id = 102, .name = "Milk", .retail = "20.0000", .cost = "12.0000"});
    Product({.id = 103, .name = "Soap", .retail = "5.0000", .cost = "3.0000", .category = "HOME"});
    Ann = Client("Ann", "Bee", "0821234567");
  }
  // One sale of the client with one line: product `pid` (negated for a discount line), described `desc`.
  void Line(int sale, bool permanent, const QDateTime& at, int pid, const QString& name, double qty,
            const QString& desc = {}, double voucherWeight = 1) {
    // Picks the table set, so a test can spread a client's history over both. The sale number also
    // serves as line and link id, so each call within a test needs a number of its own.
    const QString header = permanent ? "OPENTABEL" : "OPENTABLETEMP";
    const QString links = permanent ? "SOLDLINKS" : "SOLDLINKSTEMP";
    const QString products = permanent ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP";
    ExecSql(Sql(), "insert into " + header + " (OPENTABLEID, INVDATESTAMP, COMMENT, TOTAL) values (?, ?, 'closed', 10)",
            {sale, at});
    ExecSql(Sql(),
            "insert into " + products +
                " (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, VOUCHERWEIGTH) values (?, ?, ?, ?, ?)",
            {sale, pid, name, desc.isEmpty() ? name : desc, voucherWeight});
    // The total is a fixed 10 whatever the product and quantity. Expected rewards follow the
    // product prices instead, as with a free Milk paying 20.
    ExecSql(Sql(),
            "insert into " + links +
                " (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, INVDATE) values (?, ?, ?, ?, 10, ?)",
            {sale, sale, sale, qty, at.date()});
    ExecSql(Sql(), "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS) values (-1, ?, ?, 'debit')",
            {Ann, sale});
  }
  // Trigger and reward are the same product. The rule type decides what `freeQty` means: a number
  // of free items for "Free Item", an amount of money for "Disc Voucher".
  static RCombos ByProduct(const QString& type, const QString& product, int buy, int buyTo, int freeQty) {
    RCombos r;
    r.Trigger_Type = type;
    r.Trigger_Index = r.Free_Index = promotions::kKindProduct;
    r.Trigger_Prod = r.Free_Prod = product;
    r.Buy_Qty = buy;
    r.Buy_To = buyTo;
    r.Free_Qty = freeQty;
    return r;
  }
  static RCombos ByCategory(const QString& type, const QString& cat, int buy, int buyTo) {
    RCombos r;
    r.Trigger_Type = type;
    r.Trigger_Index = r.Free_Index = promotions::kKindCategory;
    r.Trigger_Cat = r.Free_Cat = QStringList{cat};
    r.Buy_Qty = buy;
    r.Buy_To = buyTo;
    return r;
  }
  // Runs the calculation for Ann into a fresh list, so calls do not add up, and leaves the date of
  // her last reward in LastDate. Wholesale prices are invented here, but the discount arithmetic
  // is the main form's own, so MainForm must exist.
  QList<RVoucher> Earned(const promotions::TComboArray& rules, const QString& kind = "Loyalty Discount",
                         const loyalty::RBucketFigures& bucket = {}) {
    loyalty::RVoucherEnv env;
    // Zero means no price in that group: Bread has only the first, Milk only the third.
    env.GetWholesalePrice = [](int pid, double& w1, double& w2, double& w3) {
      w1 = pid == 101 ? 8 : 0;
      w2 = 0;
      w3 = pid == 102 ? 15 : 0;
    };
    env.GetDiscountP = [](double retail, double disc, double qty) { return MainForm->GetDiscountP(retail, disc, qty); };
    QList<RVoucher> out;
    loyalty::LoadVoucherDetail(Sql(), rules, Ann, kind, bucket, env, out, LastDate);
    return out;
  }
  int Ann = 0;
  QDateTime LastDate;
  const QDateTime T0{QDate(2026, 3, 1), QTime(9, 0)};
};

struct RExpect {
  Currency Amount;
  QString Product;
  int VWeight;
};

// On a size mismatch ASSERT_EQ leaves only this helper, which protects the indexing below; the
// calling test carries on. Cost and Product_ID are not compared.
void ExpectVouchers(const QList<RVoucher>& got, const QList<RExpect>& want, const QString& kind) {
  ASSERT_EQ(got.size(), want.size());
  for (int i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].Amount, want[i].Amount) << i;
    EXPECT_EQ(got[i].Product, want[i].Product) << i;
    EXPECT_EQ(got[i].VWeight, want[i].VWeight) << i;
    EXPECT_EQ(got[i].DiscDesc, kind) << i;
  }
}

// Bread reaches 4 units only if both table sets are read, since sale 1 is permanent and sale 2
// temporary. A rule that needs 5 pays nothing.
TEST_F(VoucherTest, EachTriggerTypePaysWhatTheClientsPurchasesEarned) {
  // Bread 1 + 3 (two sales, both periods), Milk 3, Soap 2 (another category).
  Line(1, true, T0, 101, "Bread", 1);
  Line(2, false, T0.addDays(1), 101, "Bread", 3);
  Line(3, false, T0.addDays(2), 102, "Milk", 3);
  Line(4, true, T0.addDays(3), 103, "Soap", 2);
  Commit();
  auto discBy = [](RCombos r, double disc) { r.Price_Disc = disc; return r; };
  auto fixedAt = [](RCombos r, double price) { r.FixedPricep = price; return r; };
  auto sliding = [](RCombos r) { r.SlidingScale = true; return r; };
  auto group = [](RCombos r, const QString& g) { r.Price_Group = g; return r; };
  // How some Bread amounts arise from 4 units at 10: a 10% discount within the range 3 to 5 pays
  // on 4 - 3 + 1 = 2 units, so 2. A fixed price of 7 from 1 unit saves 3 on 4 units, so 12; with
  // the sliding scale the range 3 to 5 also pays on all 4. Wholesale 1 at 8 saves 2 on 4 units, so
  // 8. The second wholesale price is zero and pays nothing, not the full retail price.
  const struct {
    const char* name;
    RCombos rule;
    QList<RExpect> want;
  } cases[] = {
      // Two entries of the first candidate, weighted by the buy quantity.
      {"free item", ByProduct("Free Item", "bread", 3, 0, 2), {{C("10"), "Bread", 3}, {C("10"), "Bread", 3}}},
      {"free item not yet earned", ByProduct("Free Item", "Bread", 5, 0, 1), {}},
      // Free count 4 (Bread), then 7 with Milk: Bread on 4 - 2 units, Milk beyond 5 on |5 - 3 + 1| = 3 units.
      {"price disc beyond buy-to", discBy(ByCategory("Price Disc", "food", 3, 5), 10),
       {{C("3"), "Bread", 1}, {C("6"), "Milk", 1}}},
      {"price disc within the range", discBy(ByProduct("Price Disc", "Bread", 3, 5, 1), 10), {{C("2"), "Bread", 1}}},
      {"sliding scale beyond buy-to", sliding(discBy(ByCategory("Price Disc", "FOOD", 3, 5), 10)), {}},
      {"sliding scale within range", sliding(fixedAt(ByProduct("Fixed Price", "Bread", 3, 5, 1), 7)),
       {{C("12"), "Bread", 1}}},
      {"fixed price", fixedAt(ByProduct("Fixed Price", "Bread", 1, 10, 1), 7), {{C("12"), "Bread", 1}}},
      {"price group wholesale 1", group(ByProduct("Price Group", "Bread", 1, 10, 1), "Wholesale 1"),
       {{C("8"), "Bread", 1}}},
      {"price group without a group price", group(ByProduct("Price Group", "Bread", 1, 10, 1), "wholesale 2"), {}},
  };
  // Rules run one at a time, because a later rule can replace what an earlier one paid.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectVouchers(Earned({c.rule}), c.want, "Loyalty Discount");
  }
  EXPECT_FALSE(LastDate.isValid());  // never rewarded: the whole history counted
}

TEST_F(VoucherTest, ACategoryRuleDiscountsEachItemOnItsOwnRunningCount) {
  Line(1, false, T0, 101, "Bread", 4);
  Line(2, false, T0.addDays(1), 102, "Milk", 1);
  Commit();
  // Bread found first (count 4 -> 4 - 3 + 1 = 2 units), Milk at count 5 (3 units).
  RCombos r = ByCategory("Fixed Price", "FOOD", 3, 5);
  // A fixed price pays the saving per unit: Bread 10 - 9 = 1 on 2 units is 2, Milk 20 - 9 = 11 on
  // 3 units is 33.
  r.FixedPricep = 9;
  ExpectVouchers(Earned({r}), {{C("2"), "Bread", 1}, {C("33"), "Milk", 1}}, "Loyalty Discount");
  // Beyond buy-to without the sliding scale: |buy-to - buy + 1| units each.
  r.Buy_To = 4;
  // Bread at count 4 is still within 3 to 4 and Milk at 5 is past it, yet both get 4 - 3 + 1 = 2
  // units: 2 x 1 = 2 and 2 x 11 = 22.
  ExpectVouchers(Earned({r}), {{C("2"), "Bread", 1}, {C("22"), "Milk", 1}}, "Loyalty Discount");
  // A "Free Item" rule later in the list replaces what earlier rules paid.
  ExpectVouchers(Earned({r, ByProduct("Free Item", "Milk", 1, 0, 1)}), {{C("20"), "Milk", 1}}, "Loyalty Discount");
}

// Ann buys 5 Bread, is rewarded with a weight of 3, then buys 2 more. What was left of the first
// purchase is not carried over: 5 - 3 + 2 = 4 would satisfy a buy quantity of 3, but only the 2
// units after the reward count.
TEST_F(VoucherTest, OnlyPurchasesAfterTheLastLoyaltyDiscountCount) {
  Line(1, true, T0, 101, "Bread", 5);
  Line(2, true, T0.addDays(1), -101, "Bread", 1, "Loyalty Discount", 3);
  Line(3, false, T0.addDays(2), 101, "Bread", 2);
  Commit();
  EXPECT_EQ(loyalty::LastLoyaltyDate(Sql(), Ann, "Loyalty Discount"), T0.addDays(1));
  EXPECT_TRUE(Earned({ByProduct("Free Item", "Bread", 3, 0, 1)}).isEmpty());
  EXPECT_EQ(LastDate, T0.addDays(1));
  ExpectVouchers(Earned({ByProduct("Free Item", "Bread", 2, 0, 1)}), {{C("10"), "Bread", 2}}, "Loyalty Discount");
}

// The amounts differ to show which rule paid: 99 would mean the rule with AccessID -1 was used, 70
// the last one. The expected 50 is the Free_Qty of the first usable rule, paid once.
TEST_F(VoucherTest, TheSpendBucketPaysTheFirstUsableDiscVoucherRule) {
  RCombos hidden = ByProduct("Disc Voucher", "", 0, 0, 99);
  hidden.AccessID = -1;
  RCombos bucket = ByProduct("Disc Voucher", "", 100, 0, 50);
  RCombos later = ByProduct("Disc Voucher", "", 0, 0, 70);
  const promotions::TComboArray rules{hidden, bucket, later};
  ExpectVouchers(Earned(rules, "Loyalty Voucher", {.gBucketVoucher = 100, .g_BucketDiff = 250}),
                 {{C("50"), "Loyalty Voucher", 1}}, "Loyalty Voucher");
  // A smaller difference earns nothing, and the later rule is no fallback even though its buy
  // quantity is 0.
  EXPECT_TRUE(Earned(rules, "Loyalty Voucher", {.gBucketVoucher = 100, .g_BucketDiff = 200}).isEmpty());
  ExpectVouchers(Earned(rules, "Loyalty Voucher", {.gSold = 300, .gBucket = 300}), {{C("50"), "Loyalty Voucher", 1}},
                 "Loyalty Voucher");
}

TEST_F(VoucherTest, AProductCountsForACategoryThroughAModifierSoldWithIt) {
  Line(1, false, T0, 103, "Soap", 1);
  // The modifier is Bread, tied to the Soap sale by the number 1, so Soap counts for Bread's
  // category as well as its own.
  ExecSql(Sql(), "insert into QSOLD (PID, QTY, PSID, BATCHID) values (101, 1, 1, 103)");
  Commit();
  EXPECT_TRUE(loyalty::ProductInCategory(Sql(), 103, QDateTime(), "HOME"));
  EXPECT_TRUE(loyalty::ProductInCategory(Sql(), 103, QDateTime(), "FOOD"));
  // The date is a lower bound: a day after the sale, the modifier no longer counts. The invalid
  // date used above sets no bound.
  EXPECT_FALSE(loyalty::ProductInCategory(Sql(), 103, T0.addDays(1), "FOOD"));
  EXPECT_FALSE(loyalty::ProductInCategory(Sql(), 102, QDateTime(), "HOME"));
  const loyalty::RProductPrices p = loyalty::GetProductPrices(Sql(), 102);
  EXPECT_EQ(p.Retail, C("20"));
  EXPECT_EQ(p.Cost, C("12"));
}

// The screen: the hook, the label and putting the list on the sale.
class VoucherScreenTest : public VoucherTest {
protected:
  void SetUp() override {
    VoucherTest::SetUp();
    InstallLoyaltyVouchers();
    Commit();
    Form = std::make_unique<TfrmCustomerLoyalty>();
    Form->fClientID = Ann;
    // Replaces the linking of the client with a record of the call: Linked tells a save from a
    // plain link, and stays empty when the call was never made. Returning true lets the reward go
    // ahead.
    TLoyaltyHooks::PutClientOnSale = [this](TCashForm& cash, const RClientDetails& d, bool save) {
      cash.gClientDetails = d;
      Linked += save ? "save " : "link ";
      return true;
    };
  }
  void TearDown() override {
    Form.reset();
    // These hooks are static and would otherwise stay installed for the next test.
    TLoyaltyHooks::LoadVoucherDetail = nullptr;
    TLoyaltyHooks::ApplyTheVoucher = nullptr;
    TLoyaltyHooks::ApplyItems = TLoyaltyHooks::ApplyLoyaltyAndContinue = TLoyaltyHooks::DiscountVoucher = nullptr;
    TLoyaltyHooks::DoVetroLoyaltyAdd = nullptr;
    VoucherTest::TearDown();
  }
  // A loyalty line as the till holds it.
  void LoyaltyLine(const QString& desc, int qty, int voided) {
    RProductDetails d;
    d.P_DescArray = desc;
    d.Q_Array = qty;
    d.P_VoidQ_Array = voided;
    Cash->ProductsSold << d;
  }
  int LinesNamed(const QString& name) {
    int n = 0;
    for (const auto& l : Cash->ProductsSold) n += l.P_DescArray == name && l.Q_Array > 0;
    return n;
  }
  std::unique_ptr<TfrmCustomerLoyalty> Form;
  QString Linked;
};

TEST_F(VoucherScreenTest, TheLabelShowsTheLastDiscountAndNoRulesLeaveItAlone) {
  Form->lbVoucher->setText("untouched");
  Form->LoadVoucherDetail(Ann, "Loyalty Discount");
  EXPECT_EQ(Form->lbVoucher->text(), "untouched");
  EXPECT_TRUE(Form->fVoucherDetail.isEmpty());
  Line(1, true, T0, -101, "Bread", 1, "Loyalty Discount");
  Line(2, false, T0.addDays(1), 101, "Bread", 2);
  Commit();
  Form->CombosArray = {ByProduct("Free Item", "Bread", 2, 0, 1)};
  // Goes through the hook, not the form's method, to check that InstallLoyaltyVouchers() connected
  // the two.
  TLoyaltyHooks::LoadVoucherDetail(*Form, Ann, "Loyalty Discount");
  EXPECT_EQ(Form->lbVoucher->text(), "Last Loyalty Discount: 01/03/2026 09:00:00");
  ASSERT_EQ(Form->fVoucherDetail.size(), 1);
  // The reward carries the negated product number, as discount lines do, with the product's cost.
  EXPECT_EQ(Form->fVoucherDetail[0].Product_ID, -101);
  EXPECT_EQ(Form->fVoucherDetail[0].Cost, C("6"));
  // A client never rewarded: no date on the label.
  const int bob = Client("Bob", "Cee", "0831111111");
  Commit();
  // The rules are still set, so the label is rewritten and Ann's date does not linger for another
  // client.
  Form->LoadVoucherDetail(bob, "Loyalty Discount");
  EXPECT_EQ(Form->lbVoucher->text(), "");
}

// Each condition is undone before the next is set, so every refusal has a single cause.
TEST_F(VoucherScreenTest, ApplyTheVoucherRefusesWhatMustNotBeRewarded) {
  Scan(101);
  const RVoucher v{C("10"), C("6"), "Bread", -101, 1, "Loyalty Discount"};
  Cash->gClientDetails.Client_ApplyLoyalty = true;
  // Nothing earned: nothing to add, but not a refusal.
  EXPECT_TRUE(Form->ApplyTheVoucher(true, false));
  Form->fVoucherDetail = {v};
  Cash->gCreditDetails.CreditFlag = true;
  Dialogs->ExpectMessage("Loyalty can not be applied to a Credit");
  EXPECT_FALSE(Form->ApplyTheVoucher(true, false));
  Cash->gCreditDetails.CreditFlag = false;
  Cash->gClientDetails.Client_ApplyLoyalty = false;
  EXPECT_FALSE(Form->ApplyTheVoucher(true, false));
  Cash->gClientDetails.Client_ApplyLoyalty = true;
  // The till remembers the last rewarded client by number, as text. A match makes the screen ask
  // first, and answering No counts as a refusal.
  Cash->fLastLoyalty = QString::number(Ann);
  Dialogs->ExpectMessage("Client already received loyalty voucher today. Continue?", platform::mrNo);
  EXPECT_FALSE(Form->ApplyTheVoucher(true, false));
  // This is the scanned Bread; a reward put on the sale would make it 2.
  EXPECT_EQ(LinesNamed("Bread"), 1);
  EXPECT_TRUE(Linked.isEmpty());
}

TEST_F(VoucherScreenTest, ApplyTheVoucherPutsTheListOnTheSaleOnce) {
  Scan(101);
  Form->fVoucherDetail = {{C("2.5"), C("1"), "Bread", -101, 3, "Loyalty Discount"},
                          {C("4"), C("0"), "Milk", -102, 1, "Loyalty Discount"}};
  Cash->fLastLoyalty = QString::number(Ann);
  Dialogs->ExpectMessage("Client already received loyalty voucher today. Continue?", platform::mrYes);
  EXPECT_TRUE(Form->ApplyTheVoucher(true, false));
  EXPECT_EQ(Linked, "save ");
  EXPECT_EQ(Cash->fLastLoyalty, QString::number(Ann));
  ASSERT_EQ(Lines().size(), 3);
  EXPECT_EQ(Lines()[1].P_DescArray, "Bread");
  EXPECT_EQ(Lines()[2].P_DescArray, "Milk");
  // The trace of the second reward.
  Commit();
  EXPECT_EQ(Value("select count(*) from E_REPORT where ERRORLOG = 'Client already received loyalty voucher today'")
                .toInt(),
            1);
}

// Both calls succeed and neither adds a second loyalty line. With a voided quantity of -1 the void
// stands and the quantity stays 0; once that is cleared, the same line goes back to 1.
TEST_F(VoucherScreenTest, AnExistingLoyaltyLineIsRestoredUnlessItWasVoided) {
  Scan(101);
  Form->fVoucherDetail = {{C("50"), C("0"), "Loyalty Voucher", 0, 1, "Loyalty Voucher"}};
  LoyaltyLine("Loyalty Voucher", 0, -1);
  EXPECT_TRUE(Form->ApplyTheVoucher(true, false));
  EXPECT_EQ(Lines().size(), 2);
  EXPECT_EQ(Lines()[1].Q_Array, 0);
  Cash->ProductsSold[1].P_VoidQ_Array = 0;
  Dialogs->ExpectMessage("Loyalty has been added");
  EXPECT_TRUE(Form->ApplyTheVoucher(true, false));
  EXPECT_EQ(Lines().size(), 2);
  EXPECT_EQ(Lines()[1].Q_Array, 1);
  EXPECT_TRUE(Linked.isEmpty());
}

// The keyboard of an allocation answers `amount` with OK.
void Allocate(testsupport::ScopedDialogs& dialogs, const QString& amount) {
  // `amount` is captured by value because the handler runs later, when the keyboard opens. The
  // cast relies on the form of that name being a TfrmKeyboard.
  dialogs->ExpectModal("TfrmKeyboard", [amount](platform::Form& f) {
    static_cast<TfrmKeyboard&>(f).Edit1->setText(amount);
    return platform::mrOk;
  });
}

// Two services take part in one click. The cloud takes 30, the smaller of its balance of 50 and
// the sale of 10 + 20; then 5.01 is entered against a balance of 5 and refused. The refusal has to
// clear the first allocation too, or it would remain without the loyalty being applied.
TEST_F(VoucherScreenTest, ARefusedAllocationLeavesNoAllocationOfTheClick) {
  Scan(101);
  Scan(102);  // 30.00
  MainForm->fLoyaltyActive = MainForm->fVetroLoyaltyActive = true;
  Form->Do_Quelto_LoyaltyChecks = Form->Do_Vetro_LoyaltyChecks = true;
  MainForm->gQuelto_RedeemVoucher_Bal = 50;
  MainForm->gVetroRedeem_Points_Bal = C("5");
  Allocate(Dialogs, "5.01");
  Dialogs->ExpectMessage("Amount not allowed. Try reducing allocation");
  Form->AdvGlowButton1Click();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(MainForm->gQuelto_Redeem_Voucher, 0);  // the cloud's 30 of this click went with the refusal
  EXPECT_EQ(MainForm->gVetroRedeem_Points, Currency());
  EXPECT_TRUE(Linked.isEmpty());
}

// Entering exactly the balance of 12.34 is accepted. The cloud's 50 is cut to the sale's 30, not
// to 30 - 12.34 = 17.66: the other service's share does not lower its limit.
TEST_F(VoucherScreenTest, AnAllocationUpToTheBalanceIsTakenAndTheCloudIsCutToTheNetTotal) {
  Scan(101);
  Scan(102);  // 30.00
  MainForm->fInfinityActive = MainForm->fLoyaltyActive = true;
  Form->Do_InfinityLoyaltyChecks = Form->Do_Quelto_LoyaltyChecks = true;
  MainForm->gInfinity_Redeem_Bal = 12.34;
  MainForm->gQuelto_RedeemVoucher_Bal = 50;
  Allocate(Dialogs, "12.34");
  Form->AdvGlowButton1Click();
  EXPECT_DOUBLE_EQ(MainForm->gInfinity_Redeem, 12.34);
  EXPECT_DOUBLE_EQ(MainForm->gQuelto_Redeem_Voucher, 30);
  EXPECT_TRUE(Linked.startsWith("link "));
}

// "Reward" on the sales screen: the client's earned discounts through the screen's hidden loyalty window,
// put on the sale once; a second reward of the same client asks first.
TEST_F(VoucherTest, RewardPutsTheEarnedDiscountOnTheSaleWithoutShowingTheWindow) {
  clients::InstallClientScreenLinks();
  InstallLoyaltyVouchers();
  // The destructor clears the static hooks even when ASSERT_EQ leaves the test early.
  struct TReset {
    ~TReset() {
      clients::TClientTillHooks::ShowCustomerLoyalty = nullptr;
      TLoyaltyHooks::PutClientOnSale = nullptr;
      TLoyaltyHooks::LoadVoucherDetail = nullptr;
      TLoyaltyHooks::ApplyTheVoucher = nullptr;
      TLoyaltyHooks::ApplyItems = TLoyaltyHooks::ApplyLoyaltyAndContinue = TLoyaltyHooks::DiscountVoucher = nullptr;
      TLoyaltyHooks::DoVetroLoyaltyAdd = nullptr;
    }
  } reset;
  Line(900, false, T0, 101, "Bread", 3);  // a number the sale on the till does not take
  // Buy two Bread, get one free.
  ExecSql(Sql(),
          "insert into COMBOS (COM_ID, COM_GROUP, COM_TYPE, COM_TRIGERTYPE, COM_TRIGGERCATID, COM_TRIGGERPRODID, "
          "COM_FREECATID, COM_FREEPRODID, COM_BUYQTY, COM_GETQTY, COM_BUYTOQTY, COM_REMOVED, COM_ACCESSID) "
          "values (-1, -1, 'voucher', 'Free Item', 0, 101, 0, 101, 2, 1, 0, false, 0)");
  Commit();
  // Milk is scanned so that a Bread line on the sale can only be the reward.
  Scan(102);
  Cash->gClientDetails.ClientID = Ann;
  Cash->gClientDetails.Client_ApplyLoyalty = true;
  const auto rewards = [&] {
    int n = 0;
    for (const auto& l : Cash->ProductsSold) n += l.P_DescArray == "Bread" && l.Q_Array > 0;
    return n;
  };
  // The 3 Bread in the history meet the buy quantity of 2 and earn one free item.
  clients::btnLoyaltyDiscClick(*Cash);
  EXPECT_EQ(Dialogs->Pending(), 0u);
  ASSERT_EQ(rewards(), 1);
  EXPECT_LT(Cash->ProductsSold.last().P_RealRetail, 0) << "a discount line";
  EXPECT_EQ(Cash->fLastLoyalty, QString::number(Ann));
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(qobject_cast<TfrmCustomerLoyalty*>(w) && w->isVisible()) << "the window stays hidden";
  // The loyalty line on the sale is the reward given: nothing more is added, and the client is asked first.
  Dialogs->ExpectMessage("Client already received loyalty voucher today. Continue?", platform::mrNo);
  clients::btnLoyaltyDiscClick(*Cash);
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(rewards(), 1);
}

}  // namespace
