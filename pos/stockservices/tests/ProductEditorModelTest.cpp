// The stock item editor's model without its window: the panel's state through a load and a new product,
// the next free item code, the category tree behind the boxes, the product chosen for an item code, and the
// option file read and written back.
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "pos/stockservices/ProductEditorModel.h"
#include "pos/stockservices/tests/EditorFixture.h"

namespace {

using editortest::EditorDbTest;
using editortest::kAcme;
using editortest::kBeta;

// Adds nothing to its base: the database behind Sql(), the program folder Home and the helpers Add
// and Exec come from EditorDbTest, and the subclass gives the suite its own name.
class ProductEditorModelTest : public EditorDbTest {};

TEST_F(ProductEditorModelTest, PanelIsExistingAfterALoadAndNewAfterANewProduct) {
  // Two "Bar C" rows are given on purpose: Bar_1 must take 600123 and pass over 600999. No row is
  // of the kind shown in Bar_3, so that field must come out empty instead of taking a neighbour's
  // code.
  Add({7, "Rye Bread", "11.5000", "23.0000", "yes", "unit", false, "no", "BREAD", {kAcme},
       {{"Bar C", "600123"}, {"Stock C", "RYE"}, {"Bar C", "600999"}, {"Cost C", "A-4"}}});
  stock::TProductPanel panel;
  EXPECT_TRUE(panel.New_Prod);
  // An edit is signalled before the load, so the Update_Save check further down covers a panel
  // that was already touched and not just a fresh one.
  panel.Changed();
  const std::optional<QSqlRecord> row = stock::ReadProductRecord(Sql(), 7);
  ASSERT_TRUE(row);
  const stock::RItemCodes codes = stock::ReadItemCodes(Sql(), 7);
  const stock::RProductView v = stock::MakeProductView(*row, codes, std::nullopt);
  panel.Loaded(v.Codes, v.CostValue, v.RetailValue);
  EXPECT_FALSE(panel.New_Prod);
  EXPECT_FALSE(panel.Update_Save);
  EXPECT_EQ(panel.Bar_1, "600123") << "the first code of a kind";
  EXPECT_EQ(panel.Bar_2, "RYE");
  EXPECT_EQ(panel.Bar_3, "");
  EXPECT_EQ(panel.Bar_4, "A-4");
  EXPECT_DOUBLE_EQ(panel.Curr1, 11.5);
  EXPECT_DOUBLE_EQ(panel.Curr2, 23);
  EXPECT_DOUBLE_EQ(panel.gProdCost, 11.5);
  // The texts differ in their decimals: the cost keeps the four it was stored with, the retail
  // price 23.0000 is cut to two, and the quantity shows three. Quantity and low-stock level are
  // not among the arguments of Add above; they come from the fixture's side.
  EXPECT_EQ(v.Cost, "11.5000");
  EXPECT_EQ(v.Retail, "23.00");
  EXPECT_EQ(v.Quantity, "12.500");
  EXPECT_EQ(v.QLow, "4") << "the low-stock level shows while its warning is on";
  EXPECT_EQ(v.Disc, "0") << "no standing discount";
  EXPECT_EQ(v.Category, "BREAD");

  // The panel is touched again so that NewProduct has to reset a loaded and edited panel, codes
  // and amounts included.
  panel.Changed();
  panel.NewProduct();
  EXPECT_TRUE(panel.New_Prod);
  EXPECT_FALSE(panel.Update_Save);
  // The joined text is empty only when each of the four code fields is.
  EXPECT_EQ(panel.Bar_1 + panel.Bar_2 + panel.Bar_3 + panel.Bar_4, "");
  EXPECT_EQ(panel.Curr1 + panel.Curr2 + panel.gProdCost, 0);
}

TEST_F(ProductEditorModelTest, UnitsAndVatClassesLoadByTheirStoredColumns) {
  // The current index matters just for a unit the list does not know: "box" leaves 3 at 3 and 2 at
  // 2. For known units it is overruled, as "unit" with 3 gives 0. The barcode flag is read in any
  // case, and it moves "kg" from 1 to 4 and "unit" from 0 to 5.
  const struct {
    const char* unit;
    const char* perBarcode;
    int current, expected;
  } units[] = {{"unit", "FALSE", 3, 0}, {"kg", "false", 3, 1}, {"l", "FALSE", 0, 2},  {"m", "FALSE", 0, 3},
               {"kg", "true", 0, 4},    {"kg", "TRUE", 0, 4},  {"unit", "True", 0, 5}, {"uos", "FALSE", 0, 6},
               {"box", "FALSE", 3, 3},  {"box", "TRUE", 2, 2}};
  for (const auto& c : units) {
    SCOPED_TRACE(std::string(c.unit) + "/" + c.perBarcode);
    EXPECT_EQ(stock::UnitIndexOnLoad(c.unit, c.perBarcode, c.current), c.expected);
  }
  // Ties the index 4 expected above to the entry the user sees. Caption is a C string, so the text
  // has to be compared with STREQ; EXPECT_EQ would compare pointers.
  EXPECT_STREQ(stock::UnitsOfSale()[4].Caption, "per Barcode (kg)");
  // The VAT flag is looked at before the class text: "yes" gives 0 even with "exports" beside it.
  // Otherwise the text decides, and both an empty text and "standard" give 1. An empty flag counts
  // like "no", so "mtv" still gives 7.
  const struct {
    const char* vatInc;
    const char* att3;
    int expected;
  } classes[] = {{"yes", "exports", 0}, {"no", "", 1}, {"no", "exempted", 2}, {"no", "turnover tax", 8},
                 {"", "mtv", 7},        {"no", "standard", 1}};
  for (const auto& c : classes) EXPECT_EQ(stock::VatClassOnLoad(c.vatInc, c.att3), c.expected) << c.att3;
  // The way back from a class to the stored flag: index 0 and the unset index -1 give "yes", while
  // a later class such as 5 gives "no".
  EXPECT_EQ(stock::VatFlagOf(0), "yes");
  EXPECT_EQ(stock::VatFlagOf(-1), "yes") << "no class chosen";
  EXPECT_EQ(stock::VatFlagOf(5), "no");
}

TEST_F(ProductEditorModelTest, NextItemCodeIsTheLargestNumericCodeOfItsKindPlusOne) {
  // The codes are compared as numbers: 000123 is 123 and beats 99, so the next one is 124.
  // Compared as text, 99 would be the largest and the answer 100.
  Add({1, "A", "1", "2", "yes", "unit", false, "no", "BAKERY", {kAcme},
       {{"Bar C", "000123"}, {"Bar C", "99"}, {"Bar C", "12A"}, {"Stock C", "500"}, {"Part N", "P-1"}}});
  EXPECT_EQ(stock::NextItemCode(Sql(), "Bar C"), 124) << "12A does not count; the leading zeros are lost";
  EXPECT_EQ(stock::NextItemCode(Sql(), "Stock C"), 501) << "each kind counts only its own codes";
  EXPECT_EQ(stock::NextItemCode(Sql(), "Part N"), std::nullopt) << "no numeric code: none";
  EXPECT_EQ(stock::NextItemCode(Sql(), "Cost C"), std::nullopt);
  // Twenty-five nines are far beyond the 19 digits a signed 64-bit number can hold. The error must
  // reach the caller, because a wrapped or cut value could be handed out as a free code.
  Exec("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 1, 'Cost C', ?)",
       {QString(25, '9')});
  EXPECT_THROW(stock::NextItemCode(Sql(), "Cost C"), EDatabaseError) << "too long for a 64-bit number";
}

TEST_F(ProductEditorModelTest, CategoryBoxesFollowTheTreeAndTheFirstRowOfANameDecides) {
  const QList<stock::RCategoryRow> rows = stock::ReadCategories(Sql());
  // An id of 0 means that nothing is chosen on that level. The names are matched in any case:
  // "bread" finds BREAD, with 4 as its own id, 2 for BAKERY above it and 1 for FOOD at the top.
  const struct {
    const char* name;
    int dep, cat, sub;
    const char* department;
    const char* category;
    const char* subCategory;
    const char* gCategory;
  } cases[] = {
      {"bread", 1, 2, 4, "FOOD", "BAKERY", "BREAD", "BREAD"},
      {"Dairy", 1, 3, 0, "FOOD", "DAIRY", "", "DAIRY"},
      {"FOOD", 1, 0, 0, "FOOD", "", "", "FOOD"},
      {"Snacks", 6, 0, 0, "SNACKS", "", "", "SNACKS"},  // the department comes first in the table
      {"Unknown", 0, 0, 0, "", "", "", ""},
      {"", 0, 0, 0, "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const stock::RCategoryIds ids = stock::CategoryIdsByName(rows, c.name);
    EXPECT_EQ(ids.Department, c.dep);
    EXPECT_EQ(ids.Category, c.cat);
    EXPECT_EQ(ids.SubCategory, c.sub);
    // The ids found by name are fed straight into the boxes, so each case checks the whole way
    // from a product's stored category name to what the editor shows.
    const stock::RCategoryBoxes b = stock::FillCategoryBoxes(rows, ids.Department, ids.Category, ids.SubCategory);
    // The department list is the same for each case, even for an unknown name, and it is in
    // alphabetical order, unlike the children further down.
    EXPECT_EQ(b.Departments, QStringList({"DRINKS", "FOOD", "SNACKS"}));
    EXPECT_EQ(b.Department, c.department);
    EXPECT_EQ(b.Category, c.category);
    EXPECT_EQ(b.SubCategory, c.subCategory);
    // gCategory is the name of the deepest level chosen: ids 1, 2, 4 give BREAD, 1, 3, 0 give
    // DAIRY, 1, 0, 0 give FOOD, and three zeros give an empty text.
    EXPECT_EQ(b.gCategory, c.gCategory);
  }
  EXPECT_EQ(stock::FillCategoryBoxes(rows, 1, 2, 4).Categories, QStringList({"BAKERY", "DAIRY"}));
  EXPECT_EQ(stock::ChildrenOf(rows, "drinks"), QStringList({"SNACKS", "JUICE"})) << "stored order";
  // A known category without children gives an empty list, whereas an unknown name gives no list
  // at all. Callers can tell the two apart.
  EXPECT_EQ(stock::ChildrenOf(rows, "Juice"), QStringList());
  EXPECT_EQ(stock::ChildrenOf(rows, "Nothing"), std::nullopt);
}

TEST_F(ProductEditorModelTest, ACodeOfSeveralProductsPicksTheOneLinkedToTheSupplier) {
  Add({1, "Apple Juice", "1", "2", "yes", "unit", false, "no", "JUICE", {kBeta}, {{"Bar C", "777"}}});
  Add({2, "Banana Juice", "1", "2", "yes", "unit", false, "no", "JUICE", {kAcme}, {{"Stock C", "777"}}});
  Add({3, "Cherry Juice", "1", "2", "yes", "unit", false, "no", "JUICE", {}, {{"Bar C", "888"}}});
  Add({4, "Held", "1", "2", "yes", "unit", false, "no", "JUICE", {kAcme}, {{"Bar C", "999"}, {"Cost C", "555"}}});
  Exec("update PRODUCT set ONHOLD = 'yes' where PRODUCTID = 4");
  // The same text counts whichever of the searched kinds it is stored under: product 1 has 777 as
  // "Bar C" and product 2 as "Stock C".
  EXPECT_EQ(stock::ProductsWithCode(Sql(), "777"), QList<int>({1, 2}));
  EXPECT_EQ(stock::ProductsWithCode(Sql(), "999"), QList<int>()) << "a product on hold is not found";
  EXPECT_EQ(stock::ProductsWithCode(Sql(), "555"), QList<int>()) << "nor a cost code";

  stock::RCodeChoice c = stock::ChooseCodeProduct(Sql(), {1, 2}, kAcme);
  EXPECT_TRUE(c.Several);
  EXPECT_EQ(c.Outcome, stock::RCodeChoice::Found);
  EXPECT_EQ(c.ProductID, 2);
  EXPECT_EQ(c.SupplierID, kAcme);
  EXPECT_TRUE(c.ChosenSupplier);
  // The ids are passed in reverse to show that "last" means the last of the list, not the highest
  // id: with {2, 1} the choice is 1.
  c = stock::ChooseCodeProduct(Sql(), {2, 1}, 99);
  EXPECT_EQ(c.ProductID, 1) << "none linked to the supplier: the last one, with its own first supplier";
  EXPECT_EQ(c.SupplierID, kBeta);
  EXPECT_FALSE(c.ChosenSupplier);
  c = stock::ChooseCodeProduct(Sql(), stock::ProductsWithCode(Sql(), "888"), kAcme);
  EXPECT_EQ(c.Outcome, stock::RCodeChoice::NoSupplier);
}

TEST_F(ProductEditorModelTest, OptionFileKeepsItsKeysSectionsAndOrderAndMissingKeysTakeTheirDefaults) {
  const QDate today(2024, 5, 31);
  {
    // A file of an older version: no "InvForRestaurant", no "Fixedmarkup".
    Home.WriteFile("files/ProductGR.ini", "[Supplier]\r\nDate=15/04/2024\r\nSupplierID=2\r\ninvoice=INV-7\r\n"
                                          "Fixedcost=0\r\nInvForRetail=1\r\n[Product]\r\nNext_Bar=1\r\n");
    const stock::REditorOptions o = stock::ReadEditorOptions(platform::IniFile(stock::EditorOptionsFile()), today);
    EXPECT_EQ(o.Date, QDate(2024, 4, 15));
    EXPECT_EQ(o.SupplierID, 2);
    EXPECT_EQ(o.Invoice, "INV-7");
    EXPECT_EQ(o.Linked, "0");
    EXPECT_FALSE(o.Fixedcost);
    EXPECT_TRUE(o.InvForRetail);
    EXPECT_TRUE(o.InvForRestaurant) << "missing: Restaurant";
    EXPECT_FALSE(o.Fixedmarkup) << "missing: the markup is not fixed";
    EXPECT_TRUE(o.Next_Bar);
    EXPECT_EQ(o.CreditBox, 1);
    EXPECT_TRUE(o.Enternewstock);
    EXPECT_TRUE(o.PrompBox);
  }
  {
    Home.WriteFile("files/ProductGR.ini", "[Supplier]\r\nDate=someday\r\n");
    EXPECT_EQ(stock::ReadEditorOptions(platform::IniFile(stock::EditorOptionsFile()), today).Date, today);
    EXPECT_EQ(stock::ReadEditorOptions(platform::IniFile(stock::EditorOptionsFile()), today).SupplierID, -1);
  }
  // The write must start without a file, so that the key order checked below comes from
  // WriteEditorOptions and not from lines already there.
  QFile::remove(Home.Path("files/ProductGR.ini"));
  stock::REditorOptions o;
  o.Date = QDate(2024, 2, 29);
  o.SupplierID = 1;
  o.Invoice = "A 1";
  o.Fixedmarkup = true;
  o.Next_CostCode = true;
  o.UpdateBox = false;
  {
    // The block ends the IniFile's life before the file is read back below.
    platform::IniFile ini(stock::EditorOptionsFile());
    stock::WriteEditorOptions(ini, o, true);
  }
  // Splitting at either kind of line end and dropping empty lines limits the check to the
  // sections, the keys, their values and their order.
  EXPECT_EQ(Home.ReadFile("files/ProductGR.ini").split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts),
            QStringList({"[Supplier]", "Date=29/02/2024", "SupplierID=1", "invoice=A 1", "Linked=0", "bookin=0",
                         "CreditBox=1", "ViewSuppBox=0", "Fixedcost=1", "InvForRetail=0", "InvForRestaurant=1",
                         "HideCase=0", "HideCost=0", "[Product]", "Fixedmarkup=1", "Next_Bar=0", "Next_PartNo=0",
                         "Next_ItemCode=0", "Next_CostCode=1", "Itempriceupdate=0", "Enternewstock=1",
                         "StockandInv=0", "PrompBox=1", "UpdateBox=0"}));
  const stock::REditorOptions back = stock::ReadEditorOptions(platform::IniFile(stock::EditorOptionsFile()), today);
  EXPECT_EQ(back.Date, o.Date);
  EXPECT_EQ(back.SupplierID, 1);
  EXPECT_EQ(back.Invoice, "A 1");
  EXPECT_TRUE(back.Fixedmarkup);
  EXPECT_TRUE(back.Next_CostCode);
  EXPECT_FALSE(back.UpdateBox);

  // Without an invoice supplier the remembered one stays.
  o.SupplierID = -1;
  {
    platform::IniFile ini(stock::EditorOptionsFile());
    stock::WriteEditorOptions(ini, o, false);
  }
  // The file of the first write is still in place, and its SupplierID=1 is what must survive the
  // write with -1.
  EXPECT_EQ(stock::ReadEditorOptions(platform::IniFile(stock::EditorOptionsFile()), today).SupplierID, 1);
}

TEST_F(ProductEditorModelTest, CostAboveRetailWarnsOnlyBeyondTenCents) {
  // VAT of 15 percent makes up 15/115 of a price that includes it, so 115 holds 15 of VAT and
  // leaves 100. A cost of 110 is then above 100 by more than 0.1 and warns, while 100.05 does not.
  // With the flag "no" the retail price is compared as it is: 20.5 against 20 warns, 20.05 does
  // not.
  const stock::RTaxRates rates{15, 0, 0};
  const double share = 15.0 / 115.0;
  const struct {
    double cost, retail;
    const char* vat;
    bool bom;
    const char* warning;
  } cases[] = {
      {110, 115, "yes", false, "The cost price is more than the retail price! Retail price Excl Vat 100.00"},
      {100.05, 115, "yes", false, ""},  // within 0.1 of the 100.00 without VAT
      {110, 115, "yes", true, ""},      // a BOM product never warns
      {20.5, 20, "no", false, "The cost price is more than the retail price!"},
      {20.05, 20, "no", false, ""},
      {50, 0, "no", false, ""},  // no retail price yet
  };
  for (const auto& c : cases)
    EXPECT_EQ(stock::CostAboveRetailWarning(c.cost, c.retail, c.vat, c.bom, rates, share), c.warning) << c.cost;
}

}  // namespace
