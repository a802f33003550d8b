// The till slip's content: the header, every kind of sale line under every setting that changes its text,
// width or amount, the totals block, the VAT-class sums and the payments block of a presented bill.
#include <QtCore/QLocale>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "pos/documents/SlipText.h"
#include "pos/documents/tests/SlipTestLines.h"
#include "pos/sales/OpenSale.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/StoreDb.h"

using platform::Currency;

namespace {

using namespace slipfixture;

// A stored sale of a VAT-registered shop at 15% VAT, with its totals rebuilt from the lines.
void Fill(TOpenSale& sale, const QList<Line>& lines, bool vatRegistered = true) {
  // The lines are appended, so the sale must be new. Tests that need other tax rates or a sale
  // discount set Settings and DiscountTotal first, so both are in place when AddAllToList runs at
  // the end.
  sale.VATReg = vatRegistered ? "yes" : "no";
  sale.fVatTag = vatRegistered ? "#" : "";
  sale.gCurrency.TheSymbol = "R";
  sale.PhysicalAddress = "12 Main Road";
  sale.Building = "Suite 4";
  sale.CityPH = "Cape Town";
  sale.PostalCodePH = "8001";
  sale.Tel = "021 555 0100";
  sale.email = "shop@example.com";
  sale.NewTableFlag = false;
  sale.opentable_ID_Var = 77;
  sale.TableDate = QDate(2026, 3, 9);
  sale.TableTime = QTime(14, 5, 7);
  for (const Line& l : lines) sale.ProductsSold << Make(l);
  sale.AddAllToList();
}

// The slip as it prints: header labels that are enabled, then quantity, description and amount side by
// side, then the totals columns. The layout wraps a description row longer than `wrap` onto up to three
// more lines; the columns must stay level.
QString Render(const TSlipContent& s, int wrap, bool header = true) {
  // Just the description rows need cutting here: MakeSlip leaves a long text whole but already
  // puts the blank rows into qrQty and PriceT_M. Once the text is cut, the three lists should be
  // equally long.
  QStringList products;
  for (const QString& row : s.ProductMemo) {
    const QString t = row.trimmed();
    int extra = 0;
    // Counts how many of the limits at 1, 2 and 3 times wrap the trimmed text exceeds. With 25
    // characters and a wrap of 10, 25 passes 10 and 20 but not 30, so there are two extra rows;
    // exactly 10 characters give none.
    for (int k = 1; k <= 3; ++k) extra += t.size() > k * wrap ? 1 : 0;
    for (int k = 0; k < extra; ++k) products << t.mid(k * wrap, wrap);
    // The last piece takes all that is left, since there are at most three breaks: 21 characters
    // at a wrap of 3 end in a row of 12. A row that fits keeps its leading spaces, which indent
    // stock codes and serial numbers.
    products << (extra ? t.mid(extra * wrap) : row);
  }
  QStringList out;
  if (header) {
    out << s.LogoLabel << s.LocationLabel;
    if (s.LoCation2Enabled) out << s.LoCation2Label.split("\r\n");
    if (s.Tel_Enabled) out << s.Tel_Label;
    if (s.WebEnabled) out << s.WebLabel;
    out << s.DateLabel;
  }
  out << "--";
  // A mismatch is reported but Render goes on; value() below gives an empty string past the end,
  // so a short column shows as a gap in the text instead of an index out of range.
  EXPECT_EQ(products.size(), s.qrQty.size());
  EXPECT_EQ(products.size(), s.PriceT_M.size());
  for (int i = 0; i < products.size(); ++i)
    out << QString("%1 %2 %3").arg(s.qrQty.value(i), 2).arg(products[i], -28).arg(s.PriceT_M.value(i), 9);
  out << "--";
  EXPECT_EQ(s.TotalsMemo.size(), s.PriceTotals_Memo.size());
  for (int i = 0; i < s.TotalsMemo.size(); ++i)
    out << QString("%1 %2").arg(s.TotalsMemo[i], -20).arg(s.PriceTotals_Memo.value(i), 10);
  for (QString& l : out) {
    while (l.endsWith(' ')) l.chop(1);
  }
  return out.join('\n');
}

class SlipTextTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    // US English fixes the comma in 1,234.50 and the month-first date 3/9/26, whatever locale the
    // machine has. The fixed clock shows on the slip of a new sale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    platform::Clock::SetFixed(QDateTime(QDate(2026, 12, 17), QTime(20, 30, 5)));
  }
  void TearDown() override {
    // Both are global to the process and would leak into the tests that follow; this also undoes a
    // locale that a test sets itself.
    platform::Clock::Reset();
    QLocale::setDefault(QLocale::c());
  }
};

// One sale with its settings and the slip and class sums it must give. The fields with a default
// may be left off, but just from the end: a case that sets saleDiscount must also spell out
// vatRegistered, tax1 and tax2.
struct SlipCase {
  const char* name;
  QList<Line> lines;
  RSlipSettings settings;
  const char* golden;
  const char* exempted;
  const char* taxable;
  const char* zeroRated;
  bool vatRegistered = true;
  double tax1 = 0, tax2 = 0;
  const char* saleDiscount = "0";
  bool showCase = false;
};

RSlipSettings With(std::function<void(RSlipSettings&)> change) {
  RSlipSettings s;
  change(s);
  return s;
}

// A plain description is cut to CharCount characters, 20 by default, so "Phone Charger Deluxe
// Edition" ends at "deluxe". ShowDisc takes 8 away: 20 leaves the 12 of "sparkling wa". That makes
// small counts special: 8 would leave no width and gives 28, 5 would leave a negative one and
// gives empty text. A count of 0 stands for 20. Stock codes are cut to the same width. An airtime
// line prints no serial number.
TEST_F(SlipTextTest, GoldenSlipsForEachKindOfLineAndSetting) {
  // A line discount comes off the price first: 20.00 less 10% is 18.00, times 3 is 54.00. Prices
  // with VAT contain 15/115 of it, so 234.99 gives 30.65, and a sale discount lowers the taxable
  // amount before that: (82.75 - 5.00) * 15/115 is 10.14. SlipExclVAT divides all three taxes out
  // together: 130.00 / 1.30 is 100.00 at 15, 5 and 10 percent. A reversal line has a negative
  // quantity and a negative price, yet counts as -50.00, not as their positive product.
  const QList<SlipCase> cases = {
      {"plain lines of a VAT-registered shop, unit prices shown",
       {L("Coca-Cola 330ml").Qty(2).Price(12.5).Code("600100"),
        L("Brown Bread").Price(15).Vat("no").Rate("zero"),
        L("Maize Meal 5KG").Price(1234.5).Vat("no").Rate("exempted"),
        L("Cancelled line").Qty(0).Price(99),
        L("Phone Charger Deluxe Edition").Price(199.99).Serial("SN123"),
        L("Airtime R10").Price(10).Serial("PIN999").Airtime(1)},
       With([](RSlipSettings& s) { s.ShowUnitPrice = true; }),
       R"(Quelto Test Shop
12 MAIN ROAD SUITE 4
CAPE TOWN
8001
TEL 021 555 0100
shop@example.com
Opened at 14:05:07 3/9/26
--
 2 @12.50 coca-cola 330ml           25.00
      600100
 1 #brown bread                     15.00
 1 #maize meal 5kg               1,234.50
 1 phone charger deluxe            199.99
      SN:SN123
 1 airtime r10                      10.00
--
VAT                      R30.65
TOTAL                  R1484.49)",
       "1234.5", "234.99", "15"},
      {"a shop that is not VAT-registered prints no tag and takes no VAT",
       {L("Coca-Cola 330ml").Qty(2).Price(12.5),
        L("Maize Meal 5KG").Price(50).Rate("exempted")},
       RSlipSettings(), R"(--
 2 coca-cola 330ml                  25.00
 1 maize meal 5kg                   50.00
--
VAT                       R0.00
TOTAL                    R75.00)", "50", "0", "25", false},
      {"discounts with their percentages, narrower descriptions, a sale discount",
       {L("Sparkling Water").Qty(3).Price(20).Disc("yes").Discount(10),
        L("Loose Tomatoes").Price(25).Disc("yes").Discount(5).Weighed(true).Weight(1.25).Unit("kg"),
        L("Rice 2kg").Qty(2).Price(30).Vat("no").Rate("zero").Disc("yes").Discount(20),
        L("Biltong").Price(80).Vat("no").Rate("zero").Disc("yes").Discount(10).Weighed(true).Weight(0.5).Unit("kg"),
        L("Gum").Price(5).Disc("yes")},
       With([](RSlipSettings& s) { s.ShowDisc = true; s.ShowUnitPrice = true; }), R"(--
 3 @18.00 sparkling wa 10.0%        54.00
 1 1.25kg Loose Tomato 5.0%         23.75
 2 @24.00 #rice 2kg 20.0%           48.00
 1 #0.50kg biltong 10.0%            72.00
 1 gum                               5.00
--
VAT                      R10.14
TOTAL                   R202.75
**DISCOUNT**              R5.00
NEW-TOTAL               R197.75)", "0", "82.75", "120", true, 0, 0,
       "5"},
      {"prices without VAT: weighed, unit-priced and discounted VAT lines; non-VAT lines as they are",
       {L("Fresh Salmon Fillet").Price(172.5).Weighed(true).Weight(0.75).Unit("kg"),
        L("Coffee Beans").Qty(2).Price(115),
        L("Tea").Price(23).Disc("yes").Discount(10),
        L("Bread").Price(15).Vat("no").Rate("zero")},
       With([](RSlipSettings& s) { s.SlipExclVAT = true; s.ShowUnitPrice = true; }), R"(--
 1 0.75kg fresh salmon             150.00
 2 @100.00 coffee beans            200.00
 1 tea                              18.00
 1 #bread                           15.00
--
VAT                      R55.20
SUB-TOTAL               R383.00
TOTAL                   R438.20)", "0", "368", "15"},
      {"prices without VAT with consumption tax and service charge",
       {L("Steak").Price(130)},
       With([](RSlipSettings& s) { s.SlipExclVAT = true; }), R"(--
 1 steak                           100.00
--
SUB-TOTAL               R100.00
Consumption Tax           R5.00
Service Charge Tax       R10.00
VAT                      R15.00
TOTAL                   R130.00)", "0", "100", "0", true, 5, 10},
      {"prices without VAT, tax lines off, a sale discount",
       {L("Steak").Price(115)},
       With([](RSlipSettings& s) { s.SlipExclVAT = true; s.SlipShowVAT = false; }), R"(--
 1 steak                           100.00
--
SUB-TOTAL               R101.96
**DISCOUNT**             R15.00
NEW-TOTAL               R100.00)", "0", "100", "0", true, 0,
       0, "15"},
      {"tax lines off, prices with VAT",
       {L("Steak").Price(115)},
       With([](RSlipSettings& s) { s.SlipShowVAT = false; }), R"(--
 1 steak                           115.00
--
TOTAL                   R115.00)", "0", "115", "0"},
      {"CharCount 8 with discounts shown gives 28 characters",
       {L("A Very Long Product Description Here").Code("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")},
       With([](RSlipSettings& s) { s.ShowDisc = true; s.CharCount = 8; }), R"(--
 1 a very long product descript     10.00
      ABCDEFGHIJKLMNOPQRSTUVWXYZ01
--
VAT                       R1.30
TOTAL                    R10.00)", "0", "10", "0"},
      {"CharCount 5 with discounts shown leaves descriptions, codes and serials empty",
       {L("Widget").Code("W1").Serial("S1")},
       With([](RSlipSettings& s) { s.ShowDisc = true; s.CharCount = 5; }), R"(--
 1                                  10.00

      SN:
--
VAT                       R1.30
TOTAL                    R10.00)", "0", "10", "0"},
      {"CharCount 0 gives 20; stock codes off",
       {L("A Very Long Product Description Here").Code("W1")},
       With([](RSlipSettings& s) { s.CharCount = 0; s.ShowSCode = false; }), R"(--
 1 a very long product              10.00
--
VAT                       R1.30
TOTAL                    R10.00)", "0", "10", "0"},
      {"a row longer than the wrap count levels the other columns",
       {L("abcdefghijklmnopqrstuvwxy"), L("short")},
       With([](RSlipSettings& s) { s.CharCount = 30; s.CharWrapCount = 10; }), R"(--
 1 abcdefghij                       10.00
   klmnopqrst
   uvwxy
 1 short                            10.00
--
VAT                       R2.61
TOTAL                    R20.00)", "0", "20", "0"},
      {"cases shown",
       {L("Cola 6-pack").Qty(5).Price(60).CaseSize(2), L("Loose").Price(1)},
       RSlipSettings(), R"(--
 5 cola 6-pack Cases 2.50          300.00
 1 loose                             1.00
--
VAT                      R39.26
TOTAL                   R301.00)", "0", "301", "0", true, 0, 0, "0", true},
      {"a voided item's reversal line prints and counts negative",
       {L("Burger").Qty(2).Price(50), L("Burger").Qty(-1).Price(-50),
        L("Chips").Qty(-1).Price(-20).Vat("no").Rate("zero").Disc("yes").Discount(10)},
       RSlipSettings(), R"(--
 2 burger                          100.00
-1 burger                          -50.00
-1 #chips                          -18.00
--
VAT                       R4.17
TOTAL                    R32.00)", "0", "50", "-18"},
  };

  // c must stay a reference into cases: the header is compared for the first case alone, which is
  // recognised by its address, and a copy would not match.
  for (const SlipCase& c : cases) {
    SCOPED_TRACE(c.name);
    TOpenSale sale;
    sale.Settings = RSaleSettings::FromRates(15, c.tax1, c.tax2);
    sale.Settings.gShowCase = c.showCase;
    sale.DiscountTotal = Money(c.saleDiscount);
    Fill(sale, c.lines, c.vatRegistered);
    TSlipText slip(sale);
    slip.CompanyName = "Quelto Test Shop";
    slip.MakeSlip(false, c.settings);
    // The header is the same on every slip; the first golden shows it.
    const bool header = &c == &cases.first();
    EXPECT_EQ(Render(slip.Slip, c.settings.CharWrapCount, header).toStdString(), std::string(c.golden));
    // The class sums do not appear in the slip's text, so they are checked apart. They are taken
    // before the sale discount: 82.75 stays taxable with 5.00 off. Under SlipExclVAT gbTaxable is
    // net. An unregistered shop has nothing taxable; its standard-rated 25.00 counts as
    // zero-rated.
    EXPECT_EQ(slip.VatClasses.gbExempted, Money(c.exempted));
    EXPECT_EQ(slip.VatClasses.gbTaxable, Money(c.taxable));
    EXPECT_EQ(slip.VatClasses.gbZeroRated, Money(c.zeroRated));
  }
}

}  // namespace

namespace {

TEST_F(SlipTextTest, HeaderOfANewSaleAndOfAShopWithoutCityOrTelephone) {
  TOpenSale sale;
  Fill(sale, {L("Tea")});
  sale.NewTableFlag = true;
  // Without a city the second address block is off, although the postal code from Fill is still
  // there.
  sale.CityPH.clear();
  sale.Tel.clear();
  sale.email.clear();
  sale.Website = "www.example.com";
  TSlipText slip(sale);
  slip.CompanyName = "Quelto Test Shop";
  slip.MakeSlip(false, RSlipSettings());
  EXPECT_EQ(slip.Slip.LogoLabel, "Quelto Test Shop");
  EXPECT_EQ(slip.Slip.LocationLabel, "12 MAIN ROAD SUITE 4");
  EXPECT_FALSE(slip.Slip.LoCation2Enabled);
  EXPECT_FALSE(slip.Slip.Tel_Enabled);
  EXPECT_TRUE(slip.Slip.WebEnabled);
  EXPECT_EQ(slip.Slip.WebLabel, "www.example.com");
  EXPECT_EQ(slip.Slip.DateLabel, "Opened at 8:30:05 PM 12/17/26") << "the clock's time and date for a new sale";

  // The slip reads the sale at each MakeSlip, so changes made after its construction show, and the
  // enable flags are set anew in both directions.
  sale.Website.clear();
  sale.CityPH = "Durban";
  sale.PostalCodePH = "  ";
  slip.MakeSlip(false, RSlipSettings());
  EXPECT_FALSE(slip.Slip.WebEnabled);
  EXPECT_TRUE(slip.Slip.LoCation2Enabled);
  EXPECT_EQ(slip.Slip.LoCation2Label, "DURBAN") << "a blank postal code adds nothing";
}

TEST_F(SlipTextTest, AnEmptyOrCancelledSaleGivesHeaderAndTotalsOnly) {
  TOpenSale sale;
  // A line cancelled by a quantity of 0 adds neither a row nor an amount, with or without VAT.
  Fill(sale, {L("Tea").Qty(0), L("Bread").Qty(0).Vat("no")});
  TSlipText slip(sale);
  // Leftovers that MakeSlip must clear; otherwise a slip object used twice would print the last
  // sale's rows and carry its sums on.
  slip.Slip.ProductMemo << "left from the last slip";
  slip.Slip.CustomerMemo << "old customer";
  slip.VatClasses.gbTaxable = 5;
  slip.MakeSlip(false, RSlipSettings());
  EXPECT_TRUE(slip.Slip.ProductMemo.isEmpty());
  EXPECT_TRUE(slip.Slip.CustomerMemo.isEmpty());
  EXPECT_EQ(slip.Slip.TotalsMemo, QStringList({"VAT", "TOTAL"}));
  EXPECT_EQ(slip.Slip.PriceTotals_Memo, QStringList({"R0.00", "R0.00"}));
  EXPECT_TRUE(slip.VatClasses.gbTaxable.IsZero());
}

TEST_F(SlipTextTest, LineAmountsFollowTheLocaleSeparators) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  TOpenSale sale;
  Fill(sale, {L("Fernseher").Price(1234.5).Disc("yes").Discount(12.5)});
  TSlipText slip(sale);
  slip.MakeSlip(false, With([](RSlipSettings& s) { s.ShowDisc = true; }));
  // 1234.50 less 12.5% is 1080.1875, which rounds to 1.080,19; the percentage takes the decimal
  // comma too.
  EXPECT_EQ(slip.Slip.ProductMemo, QStringList({"fernseher 12,5%"}));
  EXPECT_EQ(slip.Slip.PriceT_M, QStringList({"1.080,19"}));
  EXPECT_EQ(slip.Slip.PriceTotals_Memo.last(), "R1080,19") << "totals carry no thousands separator";
}

TEST_F(SlipTextTest, PresentedBillListsSurchargesPaymentsAndWhatIsLeftToPay) {
  struct Case {
    const char* name;
    QList<RPaymentDue> payments;
    const char* discount;
    QStringList captions, amounts;
    // What MakeSlip adds to the sale's own gSlipInfo: the entries after the totals, each ended by
    // a line break, the empty ones included. VAT, TOTAL and the discount rows are not repeated
    // there.
    const char* infoCaptions;
    const char* infoAmounts;
  };
  // A payment is given as way of payment, tip and total. A surcharge carries its amount as the tip
  // and raises what is due: 100 + 10 - 50 leaves 60. The tip of 5 on the card payment changes
  // nothing: 90 - 40 - 50 leaves 0.
  const QList<Case> cases = {
      {"a surcharge and a part payment",
       {{"Cash", 0, Money("50")}, {"Surcharge", Money("10"), 0}},
       "0",
       {"VAT", "TOTAL", "Surcharge", "Total Due", "", "PAYMENT", "Cash", "", "To Pay"},
       {"R13.04", "R100.00", "R10.00", "R110.00", "", "", "R50.00", "", "R60.00"},
       "Surcharge\r\nTotal Due\r\n\r\nPAYMENT\r\nCash\r\n\r\nTo Pay\r\n",
       "R10.00\r\nR110.00\r\n\r\n\r\nR50.00\r\n\r\nR60.00\r\n"},
      {"no surcharge; two payments settle a discounted sale",
       {{"Cash", 0, Money("40")}, {"Credit Card", Money("5"), Money("50")}},
       "10",
       {"VAT", "TOTAL", "**DISCOUNT**", "NEW-TOTAL", "", "PAYMENT", "Cash", "Credit Card", "", "To Pay"},
       {"R11.74", "R100.00", "R10.00", "R90.00", "", "", "R40.00", "R50.00", "", "R0.00"},
       "\r\nPAYMENT\r\nCash\r\nCredit Card\r\n\r\nTo Pay\r\n",
       "\r\n\r\nR40.00\r\nR50.00\r\n\r\nR0.00\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TOpenSale sale;
    sale.DiscountTotal = Money(c.discount);
    Fill(sale, {L("Meal").Price(100)});
    sale.gSlipInfo.TotalsMemo = "Served by: \r\n";
    sale.gSlipInfo.PriceTotals_Memo = "Ann\r\n";
    TSlipText slip(sale);
    int askedFor = 0;
    slip.PaymentsDue = [&](int id) {
      askedFor = id;
      return c.payments;
    };
    slip.MakeSlip(true, RSlipSettings());
    EXPECT_EQ(askedFor, 77);
    EXPECT_EQ(slip.Slip.TotalsMemo, c.captions);
    EXPECT_EQ(slip.Slip.PriceTotals_Memo, c.amounts);
    EXPECT_EQ(sale.gSlipInfo.TotalsMemo, "Served by: \r\n" + QString(c.infoCaptions)) << "appended, not replaced";
    EXPECT_EQ(sale.gSlipInfo.PriceTotals_Memo, "Ann\r\n" + QString(c.infoAmounts));
  }
}

TEST_F(SlipTextTest, WithoutPaymentsTheSlipEndsAfterTheTotals) {
  TOpenSale sale;
  Fill(sale, {L("Meal").Price(100)});
  TSlipText slip(sale);
  // The return type is spelled out because an empty braced list has no type to deduce. ADD_FAILURE
  // does not stop the lambda, so it must still return a list.
  slip.PaymentsDue = [](int) -> QList<RPaymentDue> {
    ADD_FAILURE() << "payments read for a slip without them";
    return {};
  };
  slip.MakeSlip(false, RSlipSettings());
  EXPECT_EQ(slip.Slip.TotalsMemo, QStringList({"VAT", "TOTAL"}));
  EXPECT_TRUE(sale.gSlipInfo.TotalsMemo.isEmpty());
}

TEST_F(SlipTextTest, SettingsComeFromTheSlipSectionOfTheRegistry) {
  TOpenSale sale;
  Fill(sale, {L("Sparkling Water").Qty(2).Price(23).Code("600")});
  TSlipText slip(sale);
  // Without a settings argument MakeSlip reads the registry, and does so again at each call: the
  // values written below take effect on the same slip object.
  slip.MakeSlip(false);
  EXPECT_EQ(slip.Slip.ProductMemo, QStringList({"sparkling water", "   600"})) << "the defaults";
  EXPECT_EQ(slip.Slip.TotalsMemo, QStringList({"VAT", "TOTAL"}));
  EXPECT_EQ(slip.Slip.LeftMarginMm, 0);

  platform::Registry registry;
  registry.WriteBool("Slip", "ShowSCode", false);
  registry.WriteBool("Slip", "ShowUnitPrice", true);
  registry.WriteBool("Slip", "SlipExclVAT", true);
  // The lower-case section name must reach the same settings as "Slip"; if it did not, the
  // description below would keep 14 characters instead of 6.
  registry.WriteBool("slip", "ShowDisc", true);
  registry.WriteInteger("Slip", "CharCount", 14);
  registry.WriteBool("Slip", "SlipShowVAT", false);
  registry.WriteInteger("Slip", "LMargin", 5);
  slip.MakeSlip(false);
  // 23.00 / 1.15 is 20.00 without VAT. CharCount 14 less 8 for ShowDisc leaves six letters; the
  // unit price in front is not counted.
  EXPECT_EQ(slip.Slip.ProductMemo, QStringList({"@20.00 sparkl"}));
  EXPECT_EQ(slip.Slip.PriceT_M, QStringList({"40.00"}));
  EXPECT_EQ(slip.Slip.TotalsMemo, QStringList({"SUB-TOTAL", "TOTAL"}));
  EXPECT_EQ(slip.Slip.LeftMarginMm, 5);

  // With ShowDisc off again the description has 14 characters, and the unit price with its space
  // adds 7. The 21 pass the limits 3, 6 and 9, so three blank rows follow the amount.
  registry.WriteInteger("Slip", "CharWrapCount", 3);
  registry.WriteBool("Slip", "ShowDisc", false);
  slip.MakeSlip(false);
  EXPECT_EQ(slip.Slip.PriceT_M, QStringList({"40.00", "", "", ""})) << "a row of 21 characters wraps three times at 3";
}

// The payments of a sale as the store holds them: taken (PAYMENT) and staged (PAYMENTTEMP).
class SlipPaymentsDbTest : public testsupport::StoreDbTest {};

TEST_F(SlipPaymentsDbTest, PaymentsDueJoinTakenAndStagedRowsOfTheSale) {
  const QSqlDatabase db = Db->QueltoDBConnection.Db();
  Db->MainTransaction.StartTransaction();
  ExecSql(db, "insert into PAYMENT (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT, TIP) values (1, 77, 50, 'Cash', 0)");
  ExecSql(db, "insert into PAYMENT (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT, TIP) values (2, 78, 9, 'Cash', 0)");
  ExecSql(db, "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT, TIP) "
              "values (3, 77, 0, 'Surcharge', 10.5)");
  ExecSql(db, "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT) values (4, 77, 20.25, 'Voucher')");
  // Same sale, way of payment, total and tip as payment 1 but another PAYMENTID: the id does not
  // make a row distinct, so a payment both staged and taken is not subtracted twice.
  ExecSql(db, "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT, TIP) values (5, 77, 50, 'Cash', 0)");

  QList<RPaymentDue> rows = LoadPaymentsDue(db, 77);
  // The test does not rely on the order of the loaded rows; sorting by way of payment, which
  // differs in the three expected rows, gives the indexes below a fixed meaning.
  std::sort(rows.begin(), rows.end(), [](const RPaymentDue& a, const RPaymentDue& b) {
    return a.WayOfPayment < b.WayOfPayment;
  });
  ASSERT_EQ(rows.size(), 3) << "the staged copy of the cash payment counts once";
  EXPECT_EQ(rows[0].WayOfPayment, "Cash");
  EXPECT_EQ(rows[0].Total, Money("50"));
  EXPECT_EQ(rows[1].WayOfPayment, "Surcharge");
  EXPECT_EQ(rows[1].Tip, Money("10.5"));
  EXPECT_EQ(rows[2].WayOfPayment, "Voucher");
  EXPECT_EQ(rows[2].Total, Money("20.25"));
  EXPECT_TRUE(rows[2].Tip.IsZero()) << "a missing tip counts as none";

  // This fixture does not share the SetUp of SlipTextTest, so the locale is set here and reset at
  // the end.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  TOpenSale sale;
  Fill(sale, {L("Meal").Price(100)});
  TSlipText slip(sale);
  // PaymentsDue is left as constructed, so the payments come from the rows stored for sale 77, the
  // id that Fill sets.
  slip.MakeSlip(true, RSlipSettings());
  EXPECT_EQ(slip.Slip.TotalsMemo.mid(2),
            QStringList({"Surcharge", "Total Due", "", "PAYMENT", "Cash", "Voucher", "", "To Pay"}));
  // 100.00 + 10.50 surcharge - 50.00 cash - 20.25 voucher is 40.25; counting the staged cash row
  // as well would give -9.75.
  EXPECT_EQ(slip.Slip.PriceTotals_Memo.last(), "R40.25");
  QLocale::setDefault(QLocale::c());
}

}  // namespace
