// The job pricing without a window: the three matrices on a real store, the glass rules, the totals, the
// discount pair and the mount arithmetic.
#include <gtest/gtest.h>

#include "pos/core/MoneyHelpers.h"
#include "pos/framing/FramePricing.h"
#include "pos/framing/tests/FramingFixture.h"

namespace {

using platform::Currency;

// Turns the text in a test table into an exact amount, so an expected value such as "112" never
// passes through a double.
Currency C(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

// The two VAT callbacks that FrameTotals and DiscountAmountText take, fixed at 15 percent. The
// expected figures below hang on that rate: 200 carries 30 of VAT, and 200 less a discount of 20
// carries 27 on 180.
framing::RTaxes Vat15() {
  return {[](double p, int q) { return money::InclVat(p, q, 15); },
          [](double r, double d, double q) { return money::DiscountedInclVat(r, d, q, 15); }};
}

// Used by the tests that need Sql(). The glass, totals and mount tests further down are plain
// TESTs, since they work on values alone.
class FramePricingTest : public framingtest::FramingDbTest {};

// The lists are compared in order as well as content. Key columns and UNITEDCM must stay out,
// because whatever is listed here can be used as a code.
TEST_F(FramePricingTest, TheCodesAreTheColumnsOfEachMatrix) {
  EXPECT_EQ(framing::CodeColumns(Sql(), framing::kMoldingWidth), (QStringList{"M10", "M20"}));
  EXPECT_EQ(framing::CodeColumns(Sql(), framing::kPriceCode), (QStringList{"P1"}));
  EXPECT_EQ(framing::CodeColumns(Sql(), framing::kMaterials), (QStringList{"GLASS", "BOARD"}));
}

// A moulding lookup turns united cm into the size at which the price is then looked up: M10 at 100
// gives 112. Get_Price tries that size and then the one 5 higher, so 105 finds the row at 110,
// while 112 finds nothing until there is a row at 117. Materials get no second try: 95 gives 0
// although there is a row at 100.
TEST_F(FramePricingTest, EachLookupReadsItsOwnRowAndColumn) {
  const struct {
    const char* name;
    const char* extraSql;  // run first
    // Held as a function so that the lookup runs after extraSql and not while the table is being
    // built.
    std::function<Currency()> price;
    const char* expected;
  } cases[] = {
      {"moulding M10 at 100 is priced at 112", nullptr, [&] { return Currency(framing::Get_molding(Sql(), "M10", 100)); }, "112"},
      {"moulding M20 at 100 is priced at 100", nullptr, [&] { return Currency(framing::Get_molding(Sql(), "M20", 100)); }, "100"},
      {"no moulding row at 101", nullptr, [&] { return Currency(framing::Get_molding(Sql(), "M10", 101)); }, "0"},
      {"a NULL cell is no moulding", nullptr, [&] { return Currency(framing::Get_molding(Sql(), "M20", 90)); }, "0"},
      {"price at 112: no row there nor at 117", nullptr, [&] { return framing::Get_Price(Sql(), "P1", 112); }, "0"},
      {"price at 110 itself", nullptr, [&] { return framing::Get_Price(Sql(), "P1", 110); }, "160"},
      {"price at 105 takes the row at 110", nullptr, [&] { return framing::Get_Price(Sql(), "P1", 105); }, "160"},
      {"a row at 117 prices 112", "insert into PRICECODE (PRICECODEID, UNITEDCM, P1) values (4, 117, 200)",
       [&] { return framing::Get_Price(Sql(), "P1", 112); }, "200"},
      {"a row at 112 comes before the one at 117",
       "insert into PRICECODE (PRICECODEID, UNITEDCM, P1) values (5, 112, 190)",
       [&] { return framing::Get_Price(Sql(), "P1", 112); }, "190"},
      {"glass at 100", nullptr, [&] { return framing::get_materials(Sql(), "GLASS", 100); }, "40"},
      {"board at 100", nullptr, [&] { return framing::get_materials(Sql(), "BOARD", 100); }, "25"},
      {"no material row at 95, and no try at 100", nullptr, [&] { return framing::get_materials(Sql(), "BOARD", 95); }, "0"},
      {"a code in other letter case names its column", nullptr, [&] { return framing::get_materials(Sql(), "board", 100); }, "25"},
      {"the key column is no code", nullptr, [&] { return framing::get_materials(Sql(), "MATERIALSID", 100); }, "0"},
      {"UNITEDCM is no code", nullptr, [&] { return framing::Get_Price(Sql(), "UNITEDCM", 100); }, "0"},
      {"a moulding code is no price code", nullptr, [&] { return framing::Get_Price(Sql(), "M10", 100); }, "0"},
      {"a code that would change the statement", nullptr,
       [&] { return framing::get_materials(Sql(), "GLASS\" from RDB$DATABASE union select 99 \"", 100); }, "0"},
      {"a code that closes the statement", nullptr,
       [&] { return Currency(framing::Get_molding(Sql(), "M10 from MOLDINGWIDTH; --", 100)); }, "0"},
  };
  // The order of the cases matters, because inserted rows stay for the later ones. The row at 117
  // first makes 112 cost 200; the row then added at 112 itself must win with 190.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.extraSql) Exec(c.extraSql);
    EXPECT_EQ(c.price(), C(c.expected));
  }
  // The codes containing quotes, a union or a semicolon expect 0, just like an unknown code.
  // MATERIALS must also still hold its single row afterwards.
  EXPECT_EQ(Scalar("select count(*) from MATERIALS").toInt(), 1) << "nothing reached the tables";
}

// Blank input gives a message but is not an error, so a caller can tell a missing entry from a
// wrong one. Spaces around a number are ignored, and a decimal such as 10.5 is refused, not
// rounded.
TEST_F(FramePricingTest, UnitedCmIsAWholeNumber) {
  EXPECT_EQ(framing::CheckUnitedCm("  ").Message, "Please enter United CM!");
  EXPECT_FALSE(framing::CheckUnitedCm("").IsError);
  EXPECT_EQ(framing::CheckUnitedCm("10.5").Message, "Only enter integer Values for United CM!");
  EXPECT_TRUE(framing::CheckUnitedCm("abc").IsError);
  EXPECT_EQ(framing::CheckUnitedCm(" 100 ").Value, 100);
}

// Floating needs two pieces of glass and a single mount one. The lines to add are the shortfall
// and stop at 0: three pieces when floating gives 0, not -1. The warning covers both directions,
// too few and too many, and is empty when the count is right.
TEST(FrameGlass, LinesToAddAndWarnings) {
  const struct {
    int existing;
    bool floatBetween;
    int add;
    const char* warning;
  } cases[] = {
      {0, true, 2, "Glass has not been added!"},
      {1, true, 1, "You need to add 1 more \"Glass\" to your listed!"},
      {2, true, 0, ""},
      {3, true, 0, "There are more than 2 peaces of Glass listed!"},
      {0, false, 1, "Glass has not been added!"},
      {1, false, 0, ""},
      {2, false, 0, "There are more than 1 peaces of Glass listed!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.existing << (c.floatBetween ? " floating" : " single"));
    EXPECT_EQ(framing::GlassLinesToAdd(c.existing, c.floatBetween), c.add);
    EXPECT_EQ(framing::GlassWarning(c.existing, c.floatBetween), QString::fromUtf8(c.warning));
  }
  EXPECT_TRUE(framing::IsGlass("glass"));
  // The count is 1 out of three lines: "GLASS " with a trailing space does not match, even though
  // its type is GLASS.
  EXPECT_EQ(framing::CountGlass({{"GLASS", "GLASS", "40.00"}, {"GLASS ", "GLASS", "40.00"}, {"BOARD", "", "1"}}), 1);
}

// Worked through for quantity 3: the picture's 500 is left out, so the sum is 200; VAT adds 30;
// the shop print of 500 joins after VAT to make 730 per frame, and three frames make 2190.
TEST(FrameTotals, PicturesAreListedButNotCountedAndPrintComesAfterVat) {
  // The empty line and the one holding a single space stand for unused grid rows, which must add
  // nothing to the sum.
  const QList<framing::RComponentLine> lines = {
      {"SUNSET", "PICTURE", "500.00"}, {"P1/M10 OAK", "MOULDINGS", "200.00"}, {"", "", ""}, {" ", "", ""}};
  const struct {
    const char* name;
    const char *disc, *discP, *print, *qty;
    const char *sum, *net, *vat, *perFrame, *all;
    // A blank and an invalid quantity both give the total of one frame, 730, so only this state
    // tells them apart.
    framing::RFrameTotals::TQty qtyState;
    bool printInvalid, showNew;
  } cases[] = {
      {"quantity 3", "", "", "500.00", "3", "200", "200", "30", "730", "2190", framing::RFrameTotals::QtyWhole, false, false},
      {"quantity blank", "", "", "500.00", "", "200", "200", "30", "730", "730", framing::RFrameTotals::QtyBlank, false, false},
      {"quantity abc", "", "", "500.00", "abc", "200", "200", "30", "730", "730", framing::RFrameTotals::QtyInvalid, false, false},
      {"discount 20 and 10 %", "20.00", "10.00", "", "1", "200", "180", "27", "207", "207", framing::RFrameTotals::QtyWhole, false, true},
      {"discount not money counts 0", "x", "", "", "1", "200", "200", "30", "230", "230", framing::RFrameTotals::QtyWhole, false, false},
      {"print not money", "", "", "5,00", "1", "200", "200", "30", "230", "230", framing::RFrameTotals::QtyWhole, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The discount amount decides and the percentage is not taken off as well: 200 less 20 is 180,
    // plus 27 VAT is 207. A print amount that is not money adds nothing but sets PrintInvalid.
    const framing::RFrameTotals t = framing::FrameTotals(lines, c.disc, c.discP, c.print, c.qty, Vat15());
    EXPECT_EQ(t.Sum, C(c.sum));
    EXPECT_EQ(t.Net, C(c.net));
    EXPECT_EQ(t.Vat, C(c.vat));
    EXPECT_EQ(t.TotValue, C(c.perFrame));
    EXPECT_EQ(t.AllTotal, C(c.all));
    EXPECT_EQ(t.Qty, c.qtyState);
    EXPECT_EQ(t.PrintInvalid, c.printInvalid);
    EXPECT_EQ(t.ShowNewTotal, c.showNew);
  }
}

// Each field is worked out from the other: 20.00 of 200 is 10.00 percent, and 10 percent of 200 is
// 20.00. A total of 0 gives an empty percentage, as there is nothing to divide by. A blank entry
// gives a blank, but a percentage that is no number gives 0.00.
TEST(FrameTotals, TheDiscountPairAndARoundingThatDoublesWouldMiss) {
  EXPECT_EQ(framing::DiscountPercentText("20.00", C("200")), "10.00");
  EXPECT_EQ(framing::DiscountPercentText("20.00", Currency()), "") << "a discount on total 0 clears Disc %";
  EXPECT_EQ(framing::DiscountPercentText("", C("200")), "");
  EXPECT_EQ(framing::DiscountAmountText("10", C("200"), Vat15()), "20.00");
  EXPECT_EQ(framing::DiscountAmountText("", C("200"), Vat15()), "");
  EXPECT_EQ(framing::DiscountAmountText("abc", C("200"), Vat15()), "0.00");
  // Many lines of 0.10: summed as currency, never through doubles.
  QList<framing::RComponentLine> dimes;
  // 0.10 has no exact binary form, so a thousand additions in doubles would drift away from the
  // 100 expected here.
  for (int i = 0; i < 1000; ++i) dimes.append({"PIN", "EXTRA", "0.10"});
  EXPECT_EQ(framing::FrameTotals(dimes, "", "", "", "1", Vat15()).Sum, C("100"));
}

// Across adds columns 2 and 4, down adds columns 3 and 5: 5 + 7 is 12.0 and 6 + 8 is 14.0. The
// results go into columns 6 and 7.
TEST(FrameMount, AcrossAndDownAndTheirErrors) {
  framing::TMountCells cells(20, QStringList(8));
  cells[1] = {"", "ARTWORK SIZE", "5", "6", "7", "8", "", ""};
  cells[2] = {"1", "WHITE", "-1", "", "2.5", "", "", ""};
  ASSERT_TRUE(framing::MountAcrossDown(cells, 1));
  EXPECT_EQ(cells[1][6], "12.0");
  EXPECT_EQ(cells[1][7], "14.0");
  // Row 2 is filled too although row 1 is the selected one, and the sign of a border is dropped:
  // -1 and 2.5 give 3.5.
  EXPECT_EQ(cells[2][6], "3.5");
  EXPECT_EQ(cells[2][7], "") << "a zero down leaves the cell as it was";
  // The total runs over the across and down cells of the rows: 12.0 + 14.0 + 3.5.
  EXPECT_EQ(framing::MountTotal(cells, 1), "29.5");
  cells[3] = {"2", "", "x", "", "", "", "", ""};
  EXPECT_FALSE(framing::MountAcrossDown(cells, 3));
  EXPECT_EQ(cells[3].mid(2, 4), QStringList(4)) << "the selected row's borders are blanked";
  cells[4][6] = "wide";
  // A result cell that is not a number gives no total at all, rather than a partial one, and the
  // cell is emptied.
  EXPECT_EQ(framing::MountTotal(cells, 4), std::nullopt);
  EXPECT_EQ(cells[4][6], "");
}

}  // namespace
