// The store's units, VAT rate names and flags against the tax authority's codes, both ways.
#include <gtest/gtest.h>

#include "pos/fiscal/ZRAItemMapping.h"

namespace {

struct RCase {
  const char* in;
  const char* out;
};

// A mismatch is reported and the loop goes on, so one run shows the later bad rows too. The map
// must take a single string, which is why the two-argument ZRA_GetUnit has loops of its own.
void Check(const char* what, QString (*map)(const QString&), std::initializer_list<RCase> cases) {
  for (const RCase& c : cases) EXPECT_EQ(map(c.in), c.out) << what << " of \"" << c.in << "\"";
}

// An unknown or empty unit falls back to "EA" for packaging and "U" for quantity. "kg" gives
// "P/KG" and "KG", while "KG" gets both fallbacks.
TEST(ZRAItemMappingTest, UnitsGoOutAsPackagingAndQuantityCodesMatchedExactly) {
  Check("packaging code", ZRA_GetMappedUnit,
        {{"unit", "EA"}, {"kg", "P/KG"}, {"l", "EACH"}, {"m", "EA"}, {"uos", "EA"}, {"", "EA"}, {"KG", "EA"},
         {"Kg", "EA"}, {"L", "EA"}});
  Check("quantity code", ZRA_GetMappedUnitQty,
        {{"unit", "U"}, {"kg", "KG"}, {"l", "LTR"}, {"m", "Meter"}, {"uos", "U"}, {"", "U"}, {"KG", "U"},
         {"M", "U"}});
}

// Letter case is ignored but spaces count: "Zero-Rated PO" gives C2, while "zero-rated po " with
// its trailing space falls back to A.
TEST(ZRAItemMappingTest, VatRateNamesGiveTheirTaxClassInAnyLetterCase) {
  Check("tax class", ZRA_GetVATType,
        {{"standard", "A"},
         {"Standard", "A"},
         {"mtv", "B"},
         {"EXPORTS", "C1"},
         {"zero-rated po", "C2"},
         {"Zero-Rated PO", "C2"},
         {"zero-rated", "C3"},
         {"exempted", "D"},
         {"disbursement", "E"},
         {"Reverse VAT", "RVAT"},
         {"turnover tax", "TOT"},
         // Near misses are no class of their own.
         {"zero rated po", "A"},
         {"zerorated", "A"},
         {" standard", "A"},
         {"zero-rated po ", "A"},
         {"", "A"},
         {"vat 16%", "A"}});
}

// Type "3" is decided before the packaging, so "P/KG" of type "3" is "uos" and not "kg". The type
// is not trimmed: " 3" leaves "P/KG" as "kg".
TEST(ZRAItemMappingTest, PackagingCodesComeBackAsUnitsTypeThreeBeingSoldByService) {
  const struct {
    const char* pkg;
    const char* type;
    const char* unit;
  } cases[] = {
      {"P/KG", "", "kg"},   {"p/kg", "2", "kg"},   {"P/kg", "1", "kg"},  {"P/KG", "3", "uos"},
      {"EA", "3", "uos"},   {"", "3", "uos"},      {"EA", "1", "unit"},  {"EACH", "2", "unit"},
      {"KG", "", "unit"},   {"", "", "unit"},      {"P/KG", " 3", "kg"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ZRA_GetUnit(c.pkg, c.type), c.unit) << "\"" << c.pkg << "\" of type \"" << c.type << "\"";
}

TEST(ZRAItemMappingTest, FlagsOfUnitsTaxClassesAndItemTypesCompareExactly) {
  Check("sold by quantity", ZRA_GetSOLD_QTY_UNIT,
        {{"unit", "no"}, {"uos", "no"}, {"kg", "yes"}, {"l", "yes"}, {"Unit", "yes"}, {"UOS", "yes"}, {"", "yes"}});
  Check("VAT included", ZRA_GetVAT_INC,
        {{"C3", "no"}, {"D", "no"}, {"c3", "yes"}, {"d", "yes"}, {"A", "yes"}, {"C2", "yes"}, {"", "yes"}});
  Check("bill of materials", ZRA_GetBOM, {{"1", "yes"}, {"2", "no"}, {"3", "no"}, {" 1", "no"}, {"", "no"}});
}

// "l" goes out as "EACH" and "m" as "EA"; both read back as "unit", so the original unit is lost.
// Type "2" keeps the service rule out of the way.
TEST(ZRAItemMappingTest, AUnitSentOutDoesNotAlwaysComeBackAsItself) {
  // What the authority keeps of a product: its packaging code, read back into a unit.
  const struct {
    const char* unit;
    const char* back;
  } cases[] = {{"unit", "unit"}, {"kg", "kg"}, {"l", "unit"}, {"m", "unit"}};
  for (const auto& c : cases) EXPECT_EQ(ZRA_GetUnit(ZRA_GetMappedUnit(c.unit), "2"), c.back) << c.unit;
}

}  // namespace
