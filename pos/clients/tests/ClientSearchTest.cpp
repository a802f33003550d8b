// The client on the sale: walk-in defaults, the client look-up, and the spend-based voucher entitlement,
// as numbers and on a store with sales in both sale tables.
#include "pos/clients/ClientSearch.h"
#include "pos/clients/tests/ClientFixture.h"

using namespace clients;
using namespace clienttest;

namespace {

// Checks the loyalty arithmetic in two layers. The EntitlementTest cases feed hand-made spend
// figures through GetVoucherBucket and then ComputeEntitlement, with no store and a fixed time, so
// each expected number can be worked out by hand. The ClientSearchTest cases write clients and
// sales to a store, commit them, and go through SearchForClient, which has to find the client
// before there is any spend to report. The last test calls ReadClientSpend directly, to see the
// raw sums on each side of a cut-off.
const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0));
const REntitlementTexts kTexts{"R", "Corner Shop"};

// The bucket is the spend that earns one voucher and goes into Buy_Qty; the voucher's worth goes
// into Free_Qty. An accessId of -1 switches the rule off. In the message AAA stands for the amount
// still to spend and vvv for the voucher's worth, so 300 to go gives "Spend R300.00 more at Corner
// Shop for R50.00".
promotions::RCombos VoucherRule(int bucket, int voucher, int accessId = 0) {
  promotions::RCombos r;
  r.Trigger_Type = "Disc Voucher";
  r.Buy_Qty = bucket;
  r.Free_Qty = voucher;
  r.AccessID = accessId;
  r.Sms = "Spend AAA more at {your company} for vvv";
  r.Send_SMS = true;
  return r;
}

// A spend of 1200 over a bucket of 500 earns two whole vouchers. The amount still to spend aims at
// the voucher after those received: 500 * (1 + 1) - 1200 = -200 with one received, 500 * (2 + 1) -
// 1200 = 300 with two. A negative amount therefore means that a voucher is already waiting.
TEST(EntitlementTest, BucketArithmeticAndTexts) {
  const struct {
    const char* name;
    double spend, received;
    bool applyLoyalty;
    double available, stillToSpend;
    QStringList infoHas, infoLacks;
    QString sms;
  } cases[] = {
      {"one voucher out of two earned", 1200, 1, true, 1, -200,
       {"1 Free loyalty vouchers available", "1 loyalty voucher(s) received"}, {"Spend"},
       "Thank you for your purchase at Corner Shop. You have a FREE loyalty voucher worth R50.00 of Corner Shop "
       "products!"},
      {"both vouchers received", 1200, 2, true, 0, 300,
       {" Spend R300.00 to receive your FREE loyalty voucher worth R50.00", "2 loyalty voucher(s) received"},
       {"Free loyalty vouchers available"}, "Spend R300.00 more at Corner Shop for R50.00"},
      {"loyalty off: numbers only, raw template", 1200, 2, false, 0, 300, {}, {"Spend", "received"},
       "Spend AAA more at {your company} for vvv"},
      {"no spend yet: a whole bucket to go", 0, 0, true, 0, 500, {"Spend R500.00"}, {"received"},
       "Spend R500.00 more at Corner Shop for R50.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    promotions::TComboArray rules{VoucherRule(500, 50)};
    const RVoucherBucket terms = GetVoucherBucket(rules, kNow);
    RClientFound f;
    // With loyalty off the numbers are still worked out, but no line is added to the info text and
    // the message keeps its placeholders.
    f.pApplyLoyalty = c.applyLoyalty;
    f.pInfo = "Found Client ";
    RClientSpend spend;
    spend.SoldBefore = c.spend;
    spend.VouchersBefore = c.received;
    ComputeEntitlement(terms, spend, kNow, kTexts, f);
    EXPECT_EQ(f.pGetVoucher_Count, c.available);
    EXPECT_EQ(f.p_BucketDiff, c.stillToSpend);
    EXPECT_EQ(f.pBucket, 500);
    EXPECT_EQ(f.pBucketVoucher, 50);
    for (const QString& s : c.infoHas) EXPECT_TRUE(f.pInfo.contains(s)) << f.pInfo.toStdString();
    for (const QString& s : c.infoLacks) EXPECT_FALSE(f.pInfo.contains(s)) << f.pInfo.toStdString();
    EXPECT_EQ(f.gSmsLoyaltyDisVoucher, c.sms);
  }
}

// The spend of 1200 would earn two vouchers at a bucket of 500, so the zero count and the
// unchanged info text come from the rule being off, not from a lack of spend.
TEST(EntitlementTest, SwitchedOffRuleGivesNoBucketAndNoLines) {
  promotions::TComboArray rules{VoucherRule(500, 50, -1)};
  const RVoucherBucket terms = GetVoucherBucket(rules, kNow);
  EXPECT_EQ(terms.pBucket, 0);
  RClientFound f;
  f.pInfo = "Found Client ";
  RClientSpend spend;
  spend.SoldBefore = 1200;
  ComputeEntitlement(terms, spend, kNow, kTexts, f);
  EXPECT_EQ(f.pInfo, "Found Client ");
  EXPECT_EQ(f.pGetVoucher_Count, 0);
}

TEST(EntitlementTest, NewTermsCarryTheOldSpendOverFromTheirStartDate) {
  promotions::RCombos rule = VoucherRule(500, 50);
  // The _1 fields hold the terms that take over on StartDate_1. That day lies before kNow, so the
  // new terms are already in force and the old ones serve only to value the earlier spend.
  rule.Buy_Qty_1 = 1000;
  rule.Free_Qty_1 = 120;
  rule.StartDate_1 = QDate(2026, 3, 1);
  promotions::TComboArray rules{rule};
  const RVoucherBucket terms = GetVoucherBucket(rules, kNow);
  EXPECT_TRUE(terms.pHasNewBucket);
  // The rule keeps its own terms: the next search reads the same ones.
  EXPECT_EQ(rules[0].Buy_Qty, 500);
  EXPECT_EQ(rules[0].Free_Qty, 50);
  // The cut-off is the midnight that begins the start date, so spend is split by whole days.
  EXPECT_EQ(EntitlementCutOff(terms, kNow), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
  RClientFound f;
  RClientSpend spend;
  spend.SoldBefore = 700;  // one old voucher earned, 200 carried
  spend.VouchersBefore = 1;
  spend.SoldAfter = 900;
  ComputeEntitlement(terms, spend, kNow, kTexts, f);
  // X = 1.4 - 1 = 0.4 carried; E2 = 0.9; G = 1.3: one voucher under the new terms.
  EXPECT_EQ(f.pGetVoucher_Count, 1);
  // The voucher is worth the new 120 although part of the spend behind it was made under the old
  // terms, and the reported spend is the 900 after the cut-off without the 700 before it.
  EXPECT_EQ(f.pBucketVoucher, 120);
  EXPECT_EQ(f.pSold, 900);
  // (1000 * 1 - 900) - (700 - 500).
  EXPECT_EQ(f.p_BucketDiff, -100);
}

// Three clients whose data overlap on purpose: Bob's card looks like the start of a cell number,
// and the company's card is only the first word of its name. A look-up that tries the wrong field,
// or matches part of a card, then finds the wrong client.
class ClientSearchTest : public ClientTest {
protected:
  void SetUp() override {
    ClientTest::SetUp();
    Client({.id = 1, .first = "Ann", .last = "Lee", .cell = "0821234567", .email = "ann@x.co", .card = "CARD1"});
    Client({.id = 2, .first = "Bob", .last = "Ng", .cell = "0831111111", .email = "bob@x.co", .card = "0829"});
    Client({.id = 3, .company = "Acme Ltd", .cell = "0841111111", .email = "acme@x.co", .card = "Acme"});
    Commit();
  }
  // Builds new rules and an empty result for each call, so nothing carries over between cases.
  // Tests that need to keep the rules or preset the result call SearchForClient themselves.
  RClientFound Search(const RClientSearch& in) {
    promotions::TComboArray rules{VoucherRule(500, 50)};
    RClientFound out;
    SearchForClient(Sql(), in, rules, kTexts, out);
    return out;
  }
};

// Each case fills the fields so that a different order of look-ups would give another id. The name
// search runs only when the e-mail field has text too, which is why "Acme Ltd" alone finds nobody
// while "acme ltd" with "x" finds client 3.
TEST_F(ClientSearchTest, LookUpOrder) {
  const struct {
    const char* name;
    RClientSearch in;
    int found;
  } cases[] = {
      {"a valid cell number", {.pCell = "0821234567"}, 1},
      {"the cell number wins over another client's e-mail", {.pCell = "0821234567", .pEmail = "bob@x.co"}, 1},
      {"a cell number that fails the check is tried as a card", {.pCell = "0829"}, 2},
      {"a card", {.pCard = "CARD1"}, 1},
      {"an e-mail in any case", {.pEmail = "BOB@X.CO"}, 2},
      {"a name in the cell field is searched only as a card", {.pCell = "Acme Ltd"}, 0},
      {"a name with an e-mail text searches the names", {.pCell = "acme ltd", .pEmail = "x"}, 3},
      {"the client id overrides every other look-up", {.pThisClientID = 3, .pCell = "0821234567"}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Search(c.in).pClientID, c.found);
  }
}

TEST_F(ClientSearchTest, FoundClientGivesDetailsAndNotFoundSaysSo) {
  // No client has this number, so the id stays 0 and the info text tells the user to add one.
  RClientFound none = Search({.pCell = "0899999999"});
  EXPECT_EQ(none.pClientID, 0);
  EXPECT_EQ(none.pInfo, "No info was found.\r\nClick add to capture new client");

  RClientFound ann = Search({.pCell = "0821234567", .pClearDetails = true});
  EXPECT_EQ(ann.pClientID, 1);
  // Only the start is compared, because the loyalty lines are added to the same text after the
  // name.
  EXPECT_TRUE(ann.pInfo.startsWith("Found Client \r\n Ann Lee\r\n ")) << ann.pInfo.toStdString();
  EXPECT_EQ(ann.pAddName, "Ann Lee");
  EXPECT_EQ(ann.pAddEmail, "ann@x.co");
  EXPECT_EQ(ann.pCardNo, "CARD1");
  // Without the details the price level stays retail.
  EXPECT_EQ(Search({.pCell = "0821234567"}).pAddName, "");
}

// The same rules searched again (the loyalty screen and the end of the sale keep theirs): each search
// reports the terms in force today, before and after new terms start.
TEST_F(ClientSearchTest, RepeatedSearchesReportTheTermsInForceToday) {
  // Thirty days back puts the sale before both start dates in the table. Under the old terms 500 -
  // 300 leaves 200 to spend; under the new ones the carried 300 leaves 1000 - 300 = 700.
  Sale(101, 1, "300", "closed", platform::Clock::Now().addDays(-30));
  Commit();
  const struct {
    const char* name;
    QDate newTermsFrom;
    double bucket, voucher, stillToSpend;
  } cases[] = {
      {"new terms from next month", QDate(2026, 4, 1), 500, 50, 200},
      // The 300 spent before the start is carried over into the new bucket.
      {"new terms since last week", QDate(2026, 3, 3), 1000, 120, 700},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    promotions::RCombos rule = VoucherRule(500, 50);
    rule.Buy_Qty_1 = 1000;
    rule.Free_Qty_1 = 120;
    rule.StartDate_1 = c.newTermsFrom;
    promotions::TComboArray rules{rule};
    // The second pass uses the same rules array. If a search wrote the new terms into the rule,
    // the next one would start from a bucket of 1000 and value the old spend wrongly.
    for (int search = 1; search <= 2; ++search) {
      SCOPED_TRACE(search);
      RClientFound out;
      SearchForClient(Sql(), {.pThisClientID = 1}, rules, kTexts, out);
      EXPECT_EQ(out.pBucket, c.bucket);
      EXPECT_EQ(out.pBucketVoucher, c.voucher);
      EXPECT_EQ(out.p_BucketDiff, c.stillToSpend);
    }
    EXPECT_EQ(rules[0].Buy_Qty, 500);
  }
}

// Without the details flag the search tells who the client is and leaves the caller's discount alone.
TEST_F(ClientSearchTest, TheDiscountChangesOnlyWithTheDetails) {
  Client({.id = 4, .first = "Dee", .last = "Disc", .cell = "0851111111", .disc = "7.5"});
  Commit();
  const struct {
    const char* name;
    RClientSearch in;
    double discount;
  } cases[] = {
      {"found, details not asked", {.pCell = "0851111111"}, 12.5},
      {"not found", {.pCell = "0899999999"}, 12.5},
      {"found with the details", {.pCell = "0851111111", .pClearDetails = true}, 7.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    promotions::TComboArray rules{VoucherRule(500, 50)};
    RClientFound out;
    // The preset differs both from the client's 7.5 and from zero, so a discount that was
    // overwritten or cleared can't pass for one left alone.
    out.pDiscount = 12.5;
    SearchForClient(Sql(), c.in, rules, kTexts, out);
    EXPECT_EQ(out.pDiscount, c.discount);
  }
}

// The sum is 900, which is one whole bucket of 500 and so one voucher. Credit notes are stored as
// positive totals and subtracted, lay-bys and open sales count as spend, and the void sale and the
// other client's 5000 are left out.
TEST_F(ClientSearchTest, SpendCountsBothTablesCreditNotesAndTodaysSales) {
  const QDateTime today = platform::Clock::Now().addSecs(-3600);
  Sale(101, 1, "700", "closed", today.addDays(-30), true);
  Sale(102, 1, "300", "laybuy", today.addDays(-2));
  Sale(103, 1, "150", "credit", today, true);
  Sale(104, 1, "200", "credit", today);
  Sale(105, 1, "999", "void", today);
  Sale(106, 1, "250", "open", today);  // today: before tomorrow's cut-off
  Sale(107, 2, "5000", "closed", today);
  Commit();
  const RClientFound f = Search({.pThisClientID = 1});
  EXPECT_EQ(f.pSold, 700 + 300 - 150 - 200 + 250);
  EXPECT_EQ(f.pGetVoucher_Count, 1);
}

TEST_F(ClientSearchTest, DefaultsFollowTheTillsPriceGroup) {
  const struct {
    const char* group;
    int cat;
  } cases[] = {{"PriceGroup0", 1}, {"PriceGroup1", 2}, {"PriceGroup2", 3}, {"PriceGroup3", 4}, {"other", 1}};
  for (const auto& c : cases) {
    // The price group is read from the till's settings when the defaults are set, so it has to be
    // written before the call. A group that isn't known gives category 1, the same as PriceGroup0.
    Reg.WriteString("CReg", "PriceGroup", c.group);
    RClientDetails d;
    d.ClientID = 9;
    d.Client_Name = "Ann";
    d.ClientAddress = "x";
    // Without the flag the id and the address are cleared but the name stays; the second call,
    // with the flag, also replaces the name with the walk-in one.
    SetClientDefaults(d, false);
    EXPECT_EQ(d.Client_Price_Cat, c.cat) << c.group;
    EXPECT_EQ(d.ClientID, 0);
    EXPECT_EQ(d.ClientAddress, "");
    EXPECT_EQ(d.Client_Name, "Ann");  // kept without the reset flag
    SetClientDefaults(d, true);
    EXPECT_EQ(d.Client_Name, "CLIENT SALE");
  }
}

}  // namespace

// Spend and voucher lines either side of new terms' start date, read in one pass per kind: each side keeps
// its own sums and its own last voucher group.
TEST_F(ClientSearchTest, SpendAndVoucherLinesSplitAtTheCutOff) {
  const QDateTime cutOff(QDate(2026, 3, 1), QTime(0, 0));
  Sale(201, 1, "600", "closed", cutOff.addDays(-20), true);
  Sale(202, 1, "400", "closed", cutOff.addDays(4));
  Sale(203, 1, "100", "credit", cutOff.addSecs(60));
  Sale(204, 2, "900", "closed", cutOff.addDays(2));
  // Writes a voucher line as a product row and a link row that share one id. The description marks
  // the line as a voucher, while the product name decides which group it falls in.
  const auto line = [&](bool permanent, int id, int otid, const char* name, double qty, const char* total) {
    ExecSql(Sql(),
            QStringLiteral("insert into %1 (PRODUCTSSOLDID, PRODUCTNAME, INVDESCRIPTION) values (?, ?, 'Loyalty Voucher')")
                .arg(permanent ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP"),
            {id, name});
    ExecSql(Sql(),
            QStringLiteral("insert into %1 (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values (?, ?, ?, ?, ?)")
                .arg(permanent ? "SOLDLINKS" : "SOLDLINKSTEMP"),
            {id, otid, id, qty, total});
  };
  // Two names before the cut-off make two groups. The result is that of the last one, quantity 1
  // and total -5, and not the sum of both, which would be 2 and -55.
  line(true, 501, 201, "Loyalty Voucher", 1, "-50");
  line(true, 502, 201, "Loyalty Voucher 2", 1, "-5");
  line(false, 503, 202, "Loyalty Voucher", 2, "-20");
  line(false, 504, 204, "Loyalty Voucher", 7, "-70");  // another client's
  Commit();
  const RClientSpend s = ReadClientSpend(Sql(), 1, cutOff);
  EXPECT_EQ(s.SoldBefore, 600);
  // The credit note is dated one minute after the cut-off, so it lowers the later side to 300 and
  // leaves the earlier 600 alone.
  EXPECT_EQ(s.SoldAfter, 400 - 100);
  EXPECT_EQ(s.VouchersBefore, 1);
  EXPECT_EQ(s.VoucherTotalBefore, -5);  // the last group before the cut-off
  EXPECT_EQ(s.VouchersAfter, 2);
  EXPECT_EQ(s.VoucherTotalAfter, -20);
}
