// The money counter's rules without a window: the pairs of boxes, the count check in every mode, the
// reconciliation, the counted cash of the Cash tender, the row a save stores, and the count slip's text.
#include <gtest/gtest.h>

#include "pos/cashup/MoneyCount.h"
#include "pos/cashup/MoneyCountSlip.h"
#include "testsupport/QtPrinters.h"

namespace {

using namespace cashup;
using platform::Currency;

// Exercises TMoneyCount, the counter's state and arithmetic, and the slip built from it. A test
// sets the public fields, calls ApplyFloatChoice once the float and the cash due are in, and types
// amounts per denomination. CountTheMoney then turns these into the counted total, the check and
// the cash to bank, which RowToSave and the slip build on. Calc_Manual_Count does the separate
// reconciliation of tender lines against turnover. Most results are the texts shown in the boxes,
// so the expectations cover formatting as well as value.
Currency M(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

// Gives the position of a denomination in kDenominations, which is also its position in the
// Number, Amount and Red arrays. The name must match a table entry exactly, since the callers use
// the result as an index without testing for -1.
int Index(const char* name) {
  for (size_t k = 0; k < kDenominations.size(); ++k)
    if (QLatin1String(kDenominations[k].Name) == QLatin1String(name)) return int(k);
  return -1;
}

TEST(MoneyCountPairs, TypingOneBoxOfAPairFillsTheOther) {
  struct Case {
    const char* denomination;
    // Selects which method the case calls, TypeNumber or TypeAmount; the other box of the pair
    // must then follow by itself.
    bool number;  // typed into the number box, else the amount box
    const char* typed;
    const char* number_;
    const char* amount;
    // Set when the amount is no whole multiple of the denomination. The amount is still accepted.
    bool red;
    const char* message;
  };
  // An amount gives the number of whole pieces, rounded down: 1.55 in 50c is 3 pieces with 0.05
  // left over, so the pair turns red. A number gives the exact amount, with two decimals for coins
  // below 1 (3 x 50c = 1.50) and none from 1 upwards (7 x 10 = 70). Denominations from 1 upwards
  // refuse decimals, and 50c refuses a third decimal. Refused input empties both boxes and leaves
  // the pair unmarked.
  const Case cases[] = {
      {"50c", true, "3", "3", "1.50", false, ""},
      {"50c", false, "1.55", "3", "1.55", true, ""},
      {"50c", false, "1.555", "", "", false, "Value is not allowed!"},
      {"50c", false, "1.50", "3", "1.50", false, ""},
      {"1c", false, "0.07", "7", "0.07", false, ""},
      {"2c", false, "0.05", "2", "0.05", true, ""},
      {"20c", true, "x", "", "", false, "Only enter integer values!"},
      {"1", false, "12", "12", "12", false, ""},
      {"1", false, "1.5", "", "", false, "Only enter integer values!"},
      {"5", false, "12", "2", "12", true, ""},
      {"10", true, "7", "7", "70", false, ""},
      {"100", false, "250", "2", "250", true, ""},
      {"100", false, "200", "2", "200", false, ""},
      {"200", false, "2.5", "", "", false, "Only enter integer values!"},
      {"10", true, "", "", "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.denomination) + (c.number ? " number " : " amount ") + c.typed);
    TMoneyCount m;
    const int i = Index(c.denomination);
    // Old values are put in both boxes first, so a case passes only if typing replaces or clears
    // both of them.
    m.Number[size_t(i)] = "9";
    m.Amount[size_t(i)] = "99";
    const RPairResult r = c.number ? m.TypeNumber(i, c.typed) : m.TypeAmount(i, c.typed);
    EXPECT_EQ(r.Message, QString(c.message));
    EXPECT_EQ(m.Number[size_t(i)], QString(c.number_));
    EXPECT_EQ(m.Amount[size_t(i)], QString(c.amount));
    EXPECT_EQ(m.Red[size_t(i)], c.red);
  }
}

TEST(MoneyCountPairs, StoredAmountsShowTheirNumbersAgain) {
  TMoneyCount m;
  // The braces set all amounts to zero, so a denomination that was not stored shows "0" and not an
  // empty box.
  std::array<Currency, 14> amounts{};
  amounts[size_t(Index("50c"))] = M("1.50");
  amounts[size_t(Index("100"))] = M("250");
  amounts[size_t(Index("1c"))] = M("0.03");
  m.ShowAmounts(amounts);
  EXPECT_EQ(m.Number[size_t(Index("50c"))], "3");
  // Stored amounts keep the fraction: 250 / 100 shows 2.5, where typing 250 into the amount box
  // shows 2 and turns the pair red.
  EXPECT_EQ(m.Number[size_t(Index("100"))], "2.5");
  EXPECT_EQ(m.Number[size_t(Index("1c"))], "3");
  EXPECT_EQ(m.Number[size_t(Index("20"))], "0");
  EXPECT_EQ(m.Amount[size_t(Index("100"))], "250.00");
  // 1.50 + 250 + 0.03 = 251.53.
  EXPECT_EQ(m.AmountSum(), M("251.53"));
}

// The count check in each float choice and count mode, with and without the cash due taken off.
TEST(MoneyCountCheck, CountIsCheckedAsTheFloatChoiceAndModeSay) {
  struct Case {
    TFloatChoice choice;
    TCountMode mode;
    // When false, the cash due is not taken off, so the check shows what was counted instead of a
    // difference.
    bool showFlag;
    const char* counted;
    const char* check;
    const char* caption;
    const char* cashToBank;
  };
  using F = TFloatChoice;
  using C = TCountMode;
  // Float included, CashupCash: 1700 - 500 float - 1200 due = 0.00, and without the due 1200.00
  // remains. AllCash without the due leaves the float in as well, giving 1700.00. With the float
  // not included only the due comes off: 1700 - 1200 = 500.00. The cash to bank depends on the
  // float choice alone, so it stays 1200.00 for an included float in both modes.
  const Case cases[] = {
      // Float 500.00 and cash due 1,200.00 throughout.
      {F::Included, C::CashupCash, true, "1700", "0.00", "Cash balance", "1200.00"},
      {F::Included, C::CashupCash, true, "1600", "-100.00", "Cash is short", "1100.00"},
      {F::Included, C::CashupCash, false, "1700", "1200.00", "Cash is over", "1200.00"},
      {F::Included, C::AllCash, true, "1700", "0.00", "Cash balance", "1200.00"},
      {F::Included, C::AllCash, false, "1700", "1700.00", "Cash is over", "1200.00"},
      {F::NotIncluded, C::CashupCash, true, "1700", "500.00", "Cash is over", "1700.00"},
      {F::NotIncluded, C::AllCash, true, "1150", "-50.00", "Cash is short", "1150.00"},
      {F::NotIncluded, C::AllCash, false, "1700", "1700.00", "Cash is over", "1700.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.counted) + (c.showFlag ? " checked" : " unchecked") +
                 (c.choice == F::Included ? " float in" : " float out") + (c.mode == C::AllCash ? " all" : " cashup"));
    TMoneyCount m;
    m.FloatChoice = c.choice;
    m.CountMode = c.mode;
    m.ShowFlag = c.showFlag;
    m.gCashup_Float = M("500");
    m.gCashup_Total = M("1200");
    // Has to follow the float and cash due set above and come before the count.
    m.ApplyFloatChoice();
    // The counted total in 200s and 50c coins.
    const Currency counted = M(c.counted);
    // Dividing Raw() by 10000 gives whole units, as the 200 box takes no decimals. For 1700 it
    // gets 1650, which is no multiple of 200 but still counts in full; the 50c box supplies the
    // other 50.
    m.TypeAmount(Index("200"), QString::number((counted - M("50")).Raw() / 10000));
    m.TypeAmount(Index("50c"), "50.00");
    m.CountTheMoney();
    EXPECT_EQ(m.TotalCounted, counted.Format(2));
    EXPECT_EQ(m.CountCheck, QString(c.check));
    EXPECT_EQ(m.CheckCaption, QString(c.caption));
    EXPECT_EQ(m.CashToBank, QString(c.cashToBank));
    // OTotal is the same check as a number, where CountCheck is its text.
    EXPECT_EQ(m.OTotal, M(c.check));
  }
}

TEST(MoneyCountCheck, TipsLeftOutLowerTheCountedTotal) {
  struct Case {
    bool consider;
    const char* tips;
    const char* counted;
  };
  // Tips come off only when they are considered and can be read as an amount: 300 - 50 = 250.00.
  // An empty or unreadable text counts as zero and does not stop the save.
  const Case cases[] = {{true, "50", "250.00"}, {false, "50", "300.00"}, {true, "", "300.00"},
                        {true, "abc", "300.00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tips) + (c.consider ? " considered" : ""));
    TMoneyCount m;
    m.FloatChoice = TFloatChoice::NotIncluded;
    m.ApplyFloatChoice();
    m.TypeAmount(Index("100"), "300");
    m.ConsiderTips = c.consider;
    m.TipsLeftOut = c.tips;
    m.CountTheMoney();
    EXPECT_EQ(m.TotalCounted, QString(c.counted));
    QString bad;
    const auto row = m.RowToSave({}, bad);
    ASSERT_TRUE(row);
    // The stored total is the lowered one, so the row agrees with what the counter shows.
    EXPECT_EQ(row->CHD_COUNTED, M(c.counted));
  }
}

TEST(MoneyCountRecon, TurnoverIsReconciledFromTheTenderLines) {
  const std::vector<RTenderLine> lines{
      {"Cash", M("0"), M("119.50"), M("120.00"), M("0.50")},
      {"Credit Card", M("2.50"), M("96.50"), M("96.50"), M("0")},
  };
  struct Case {
    const char* other;
    TCountMode mode;
    const char* recon;
    const char* balance;
    const char* problem;
  };
  // The recon is the tender total plus the difference, less the payouts received, less tips, plus
  // other payouts: 216.00 + 0.50 + 70.00 - 5.00 = 281.50. The balance takes off the turnover:
  // 281.50 - 434.00 = -152.50. AllCash also takes off CashHeld: 271.50 - 434.00 - 100 = -262.50.
  // An empty text or a lone minus counts as zero, while "ten" is returned as the problem field and
  // leaves both results blank.
  const Case cases[] = {
      {"", TCountMode::CashupCash, "281.50", "-152.50", ""},
      {"-", TCountMode::CashupCash, "281.50", "-152.50", ""},
      {"10", TCountMode::CashupCash, "291.50", "-142.50", ""},
      {"-10", TCountMode::AllCash, "271.50", "-262.50", ""},
      {"ten", TCountMode::CashupCash, "", "", "Other Payouts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.other);
    TMoneyCount m;
    m.TenderLines = lines;
    m.CountMode = c.mode;
    m.CashHeld = M("100");
    m.OtherPayouts = c.other;
    m.Tips = "5";
    m.PayoutReceived = "-70.00";
    m.SystemTurnover = "434.00";
    EXPECT_EQ(m.Calc_Manual_Count(), QString(c.problem));
    // The tender totals don't depend on other payouts, so they are filled in even for the case
    // that reports a problem.
    EXPECT_EQ(m.SystemTotal, "216.00");
    EXPECT_EQ(m.UserTotal, "216.50");
    EXPECT_EQ(m.DiffTotal, "0.50");
    EXPECT_EQ(m.UnderOver, "0.50");
    EXPECT_EQ(m.TenderTypeTotal, "216.00");
    EXPECT_EQ(m.TurnoverRecon, QString(c.recon));
    EXPECT_EQ(m.Balance, QString(c.balance));
  }
}

TEST(MoneyCountRecon, CountedCashIsTheCashToBankWhateverTheTillMoved) {
  // The Cash line's system total already holds what the till paid out and received: a payment on account
  // received in cash must not be taken off the counted cash a second time.
  TMoneyCount m;
  m.CashToBank = "250.92";
  EXPECT_EQ(m.CountedCash(), M("250.92"));
  m.CashToBank = "";
  // An empty box means no cash was counted, and gives zero rather than an error.
  EXPECT_EQ(m.CountedCash(), M("0"));
  std::vector<RTillTransaction> till(3);
  till[0].Method = "Cash";
  till[0].InOUt = "out";
  till[0].Amount = M("-50");
  till[1].Method = "Cash";
  till[1].InOUt = "in";
  till[1].Amount = M("30");
  till[2].Method = "Credit Card";
  till[2].InOUt = "out";
  till[2].Amount = M("-15");
  // The signed amounts are added as they stand, whatever the method or direction: -50 + 30 - 15 =
  // -35.
  EXPECT_EQ(TMoneyCount::TillTransactionSum(till), M("-35"));
}

TEST(MoneyCountSave, EachModeStoresItsTypeStatusAndSign) {
  struct Case {
    // Added cash is a kind of money drop, so its case sets both flags.
    bool drop, add;
    const char* type;
    const char* status;
    int sign;
  };
  const Case cases[] = {{false, false, "cashup", "pending", 1},
                        {true, false, "moneydrop", "complete", 1},
                        {true, true, "addcash", "complete", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TMoneyCount m;
    m.MoneyDrop = c.drop;
    m.AddFloat = c.add;
    m.ShowFlag = true;
    m.FloatChoice = TFloatChoice::NotIncluded;
    m.gCashup_Float = M("50");
    m.gCashup_Total = M("100");
    m.ApplyFloatChoice();
    m.TypeAmount(Index("100"), "300");
    m.TypeAmount(Index("5c"), "0.25");
    m.CountTheMoney();
    m.SystemTurnover = "434.00";
    m.OtherPayouts = "-";
    QString bad;
    // The last value is the cash due to store, 120. It differs from the 100 in gCashup_Total on
    // purpose: the variance must come from the count (300.25 - 100 = 200.25) and CHD_AMOUNTDUE
    // from this argument.
    const auto row = m.RowToSave({7, -1, 2, 10, M("120")}, bad);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->CHD_TYPE, c.type);
    EXPECT_EQ(row->CHD_STATUS, c.status);
    EXPECT_EQ(row->CHD_ID, 7);
    EXPECT_EQ(row->CHD_CREGID, 2);
    EXPECT_EQ(row->CHD_USERID, 10);
    // The one user passed in fills both the user and the supervisor column.
    EXPECT_EQ(row->CHD_SUPERVISOR, 10);
    // The denominations as counted, the totals with the row's sign.
    EXPECT_EQ(row->Amounts[size_t(Index("100"))], M("300"));
    EXPECT_EQ(row->Amounts[size_t(Index("5c"))], M("0.25"));
    // Added cash turns the totals negative, here to -300.25, while the denominations above stay
    // positive.
    EXPECT_EQ(row->CHD_COUNTED, M("300.25") * Currency(c.sign));
    EXPECT_EQ(row->CHD_VARIANCE, M("200.25") * Currency(c.sign));
    EXPECT_EQ(row->CHD_AMOUNTDUE, M("120") * Currency(c.sign));
    EXPECT_EQ(row->CHD_FLOAT, M("50") * Currency(c.sign));
    EXPECT_EQ(row->CHD_TURNOVER, M("434") * Currency(c.sign));
    // The lone minus in OtherPayouts is stored as zero.
    EXPECT_EQ(row->CHD_PAYOUT, Currency());
    EXPECT_FALSE(row->CHD_FLOAT_INCLUDED);
  }
  TMoneyCount m;
  m.SystemTurnover = "4x";
  QString bad;
  // A turnover that can't be read gives no row, and the caller learns the field's name through the
  // second argument.
  EXPECT_FALSE(m.RowToSave({}, bad));
  EXPECT_EQ(bad, "System Turnover");
}

TEST(MoneyCountSlip, SlipShowsTheCountTheListsAndTheSummary) {
  TMoneyCount m;
  m.ShowFlag = true;
  m.gCashup_Float = M("100");
  m.gCashup_Total = M("419.55");
  // FloatChoice is left at its default, which includes the float, so the slip shows 519.72 -
  // 100.00 = 419.72 to bank.
  m.ApplyFloatChoice();
  for (const auto& [name, amount] : std::vector<std::pair<const char*, const char*>>{
           {"1c", "0.03"}, {"2c", "0.04"}, {"5c", "0.05"}, {"10c", "0.10"}, {"50c", "0.50"}, {"1", "2"},
           {"20", "40"}, {"100", "200"}, {"200", "277"}})
    m.TypeAmount(Index(name), amount);
  m.CountTheMoney();
  m.TenderLines = {{"Cash", M("0"), M("419.55"), M("419.72"), M("0.17")}};
  m.PayoutReceived = "-50.00";
  m.SystemTurnover = "400.00";
  // Must run before the slip is prepared, as it fills the summary: 419.55 + 0.17 + 50.00 = 469.72,
  // less the turnover of 400.00 leaves 69.72.
  m.Calc_Manual_Count();

  RMoneyCountSlipData d;
  // The slip data holds only a pointer, so the count has to outlive it.
  d.Count = &m;
  // The square brackets have to reach the slip unchanged.
  d.Context.Company = "Corner [Shop]";
  d.Context.PeriodStart = QDateTime(QDate(2026, 3, 10), QTime(8, 0));
  d.Context.PeriodEnd = QDateTime(QDate(2026, 3, 10), QTime(20, 30, 5));
  d.TenderLines = m.TenderLines;
  RTillTransaction payout;
  payout.Description = "Milk";
  payout.Method = "Cash";
  payout.InOUt = "out";
  payout.Amount = M("-50");
  d.TillTransactions = {payout};
  // The lines add up to 1205.50. The total is printed with a thousands separator, the single lines
  // without one.
  d.PromotionLines = {{"PROMOTION", "Two for one", M("1200.00")}, {"PROMOTION", "Staff", M("5.50")}};
  d.UsersWorked = {"Ann Smith", "Ben Smith"};
  d.PrintDate = QDateTime(QDate(2026, 3, 10), QTime(20, 31));
  const QString text = PrepareMoneyCountSlip(d).Text();
  const QStringList lines = text.split('\n');
  // Each text has to match a whole line of the slip, not just part of one.
  for (const char* expected :
       {"Corner [Shop]", "Money Recon", "Print Date: 10/03/2026 20:31:00", "CASH OFF NO: -1",
        "08:00:00 AM Tue 10 Mar 2026  To 08:30:05 PM Tue 10 Mar 2026", "Coins Counted", "Notes Counted",
        "1c = 0.03", "2c = 0.04", "5c = 0.05", "10c = 0.10", "50c = 0.50", "R1 = 2", "R20 = 40", "R200 = 277", "Total Counted: 519.72", "Less: Float 100.00",
        "Cash To Bank: 419.72", "Payout or Payment Received", "Milk", "-50.00", "Payouts: -50.00",
        "Tender Types Incl Payouts", "419.55", "419.72", "0.17", "Non Banking", "Two for one", "1200.00",
        "Non Banking Total", "1,205.50", "Users who worked", "Ann Smith", "Ben Smith", "Summary",
        "Tender Type Total: 419.55", "Under / Over Banking: 0.17", "Turnover Based On Recon: 469.72",
        "System Turnover: 400.00", "Balance: 69.72"})
    EXPECT_TRUE(lines.contains(QString(expected))) << expected << "\n" << text.toStdString();
}

TEST(MoneyCountSlip, TemplateListsTheDenominationsToFillIn) {
  const QStringList lines = PrepareCashupTemplate("Corner Shop").Text().split('\n');
  for (const char* expected : {"Corner Shop", "Cash-up Template", "Name:", "Cash Owed", "Cash Breakdown", "200.00 x",
                               "1.00 x"})
    EXPECT_TRUE(lines.contains(QString(expected))) << expected;
  // The template stops at 1.00; the coins below it get no line to fill in.
  EXPECT_FALSE(lines.contains("0.50 x"));
}

}  // namespace
