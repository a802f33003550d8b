// The online shop's product documents: golden texts of a simple product, a variable product with its
// variations, products without attributes, escaped names and colours, and the numbers and prices they carry,
// each also read back by a JSON parser; and the three category levels from a fresh store database.
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include <functional>

#include "pos/orders/EcomProducts.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

using platform::Currency;

namespace {

// Prices and quantity are passed as text, just as they reach the builders. The name is the same
// for all, so a different name in a document comes from the caller's argument or from brand and
// model.
REcomProduct Product(const QString& sku, const QString& price, const QString& special, const QString& qty,
                     const QString& colour = {}, const QString& size = {}, const QString& image = {}) {
  REcomProduct p;
  p.pName = "Shop Tee";
  p.pSku = sku;
  p.pPrice = price;
  p.pspecial = special;
  p.qty = qty;
  p.pColor = colour;
  p.pSize = size;
  p.pImage = image;
  return p;
}

// Checks that the text is valid JSON and returns its top object. A parse error is recorded as a
// failure with the text itself, and the test goes on with an empty object.
QJsonObject Parsed(const QString& text) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << " in " << text.toStdString();
  return doc.object();
}

// Three products of one variable product: Red and red are one option, S and M two.
QList<REcomProduct> ThreeTees() {
  REcomProduct a = Product("TEE-R-S", "12.50", "10.00", "3", "Red", "S", "https://img.test/r.png");
  // Brand, model, categories and image are set on the first product alone. The parent's name "Acme
  // Tee" and its three categories can therefore only come from that one.
  a.pBrand = "Acme";
  a.pModel = "Tee";
  a.Cat1 = "Clothing";
  a.Cat2 = "Shirts";
  a.Cat3 = "Tees";
  // The three colours "Red", "red" and " Red " become one option on the parent, in the first
  // spelling, once blanks and case are ignored. The variations keep each spelling as entered. The
  // second product has no quantity, which goes out as 0.
  return {a, Product("TEE-r-M", "12.50", "", "", "red", "M"), Product("TEE-R-M", "13.00", "", "1", " Red ", "M")};
}

// The document is built by a function, so the work happens inside the loop, where the trace names
// the case if something fails.
struct RGolden {
  const char* name;
  std::function<QString()> build;
  QString expected;
};

TEST(EcomProductsTest, DocumentsMatchTheirGoldenTexts) {
  // The defaults already reflect the stock, use brand and model, and send images. Only the tag has
  // to be switched on.
  REcomTabSettings all;
  all.SendTag = true;
  // The opposite set: manage_stock is false, the given name stays, and no image is sent. The tag
  // is off by default.
  REcomTabSettings none;
  none.ReflectStockQty = false;
  none.AsBrandModel = false;
  none.UpdateImage = false;

  // A special price of 0 gives no sale price.
  REcomProduct single = Product("TEE1", EcomPriceText(Currency::FromString(u"12.5")),
                                EcomSpecialPriceText(Currency::FromString(u"0")), "5");
  // The third level stays empty, and the golden text lists just two categories: an empty level
  // gets no entry.
  single.Cat1 = "Clothing";
  single.Cat2 = "Shirts";
  // It has neither brand nor model. The case that uses it has AsBrandModel on and still expects
  // the name passed in, so an empty pair must not blank the name.
  REcomProduct quoted = Product("MUG1", "4.00", "", "");
  quoted.pName = "Caf\"\u00e9 Mug";
  // No colour and no size. P1 does have an image, but the settings used with these two keep it out
  // of the documents.
  const QList<REcomProduct> plain{Product("P1", "1.00", "", "2", {}, {}, "https://img.test/p1.png"),
                                  Product("P2", "1.00", "", "2")};
  // The colours differ in case alone and contain quotes, so they test the merging of options and
  // the escaping at once: one option on the parent, two variations below it.
  const QList<REcomProduct> colours{Product("SEA-1", "2.00", "", "1", "Sea \"Blue\""),
                                    Product("SEA-2", "2.00", "", "1", "sea \"blue\"")};

  const RGolden cases[] = {
      {"one product: simple, no attributes, no suffix, a special price of 0",
       [&] {
         // "Freshwater" is passed as the tag, but the default settings do not send it, so the
         // golden text has no "tags".
         return BuildEcomProductJSON("publish", "create", "simple", "Shop Tee", single.pPrice, single.pspecial, "TEE1",
                                     "https://img.test/tee.png", "Freshwater", "5", {single}, REcomTabSettings());
       },
       R"({"name":"Shop Tee","stock_quantity":5,"manage_stock":true,"type":"simple","regular_price":"12.50",)"
       R"("sale_price":"","price":"12.50","status":"publish","sku":"TEE1","images":[{"src":"https:\/\/img.test\/tee.png"}],)"
       R"("categories":[{"id":0,"name":"Clothing"},{"id":0,"name":"Shirts"}]})"},
      {"one product with stock not reflected",
       [&] {
         // The quantity 5 is still sent when stock is not reflected; what changes is manage_stock.
         // The empty image address leaves out the whole "images" entry.
         return BuildEcomProductJSON("draft", "update", "simple", "Shop Tee", "12.50", "", "TEE1", "", "", "5",
                                     {single}, none);
       },
       R"({"name":"Shop Tee","stock_quantity":5,"manage_stock":false,"type":"simple","regular_price":"12.50",)"
       R"("sale_price":"","price":"12.50","status":"draft","sku":"TEE1",)"
       R"("categories":[{"id":0,"name":"Clothing"},{"id":0,"name":"Shirts"}]})"},
      {"three products: the variable parent",
       [&] {
         // A variable product's sku gets the ending "-parent", which keeps it apart from the
         // variation TEE-R-S. Its manage_stock is false although the settings reflect stock, as
         // the variations carry that flag instead.
         return BuildEcomProductJSON("publish", "update", "variable", "Shop Tee", "12.50", "10.00", "TEE-R-S",
                                     "https://img.test/r.png", "Freshwater", "3", ThreeTees(), all);
       },
       R"({"name":"Acme Tee","stock_quantity":3,"manage_stock":false,"type":"variable","regular_price":"12.50",)"
       R"("sale_price":"10.00","price":"12.50","status":"publish","sku":"TEE-R-S-parent","tags":[{"name":"Freshwater"}],)"
       R"("attributes":[{"visible":true,"variation":true,"name":"Color","options":["Red"]},)"
       R"({"visible":true,"variation":true,"name":"Size","options":["S","M"]}],)"
       R"("images":[{"src":"https:\/\/img.test\/r.png"}],)"
       R"("categories":[{"id":0,"name":"Clothing"},{"id":0,"name":"Shirts"},{"id":0,"name":"Tees"}]})"},
      {"three products: their variations keep red as it is",
       [&] { return BuildEcomVariationsJSON("publish", "update", ThreeTees(), all); },
       R"({"update":[{"id":0,"image":{"src":"https:\/\/img.test\/r.png"},)"
       R"("attributes":[{"name":"Color","option":"Red"},{"name":"Size","option":"S"}],)"
       R"("regular_price":"12.50","sale_price":"10.00","price":"12.50","stock_quantity":3,"status":"publish",)"
       R"("manage_stock":true,"sku":"TEE-R-S"},)"
       R"({"id":0,"attributes":[{"name":"Color","option":"red"},{"name":"Size","option":"M"}],)"
       R"("regular_price":"12.50","sale_price":"","price":"12.50","stock_quantity":0,"status":"publish",)"
       R"("manage_stock":true,"sku":"TEE-r-M"},)"
       R"({"id":0,"attributes":[{"name":"Color","option":" Red "},{"name":"Size","option":"M"}],)"
       R"("regular_price":"13.00","sale_price":"","price":"13.00","stock_quantity":1,"status":"publish",)"
       R"("manage_stock":true,"sku":"TEE-R-M"}]})"},
      {"no attributes at all: the parent",
       [&] {
         // A variable product without colours or sizes still has an empty "attributes" list, while
         // a simple product has no such entry at all. The image and tag given here are both held
         // back by the settings.
         return BuildEcomProductJSON("draft", "create", "variable", "Plain", "1.00", "", "P1", "https://img.test/p1.png",
                                     "Saltwater", "2", plain, none);
       },
       R"({"name":"Plain","stock_quantity":2,"manage_stock":false,"type":"variable","regular_price":"1.00",)"
       R"("sale_price":"","price":"1.00","status":"draft","sku":"P1-parent","attributes":[],"categories":[]})"},
      {"no attributes at all: the variations",
       [&] { return BuildEcomVariationsJSON("draft", "create", plain, none); },
       R"({"create":[{"attributes":[],"regular_price":"1.00","sale_price":"","price":"1.00","stock_quantity":2,)"
       R"("status":"draft","manage_stock":false,"sku":"P1"},)"
       R"({"attributes":[],"regular_price":"1.00","sale_price":"","price":"1.00","stock_quantity":2,)"
       R"("status":"draft","manage_stock":false,"sku":"P2"}]})"},
      {"a name with a quote and an accent, an empty quantity; brand + model empty keeps the name",
       [&] {
         return BuildEcomProductJSON("publish", "create", "simple", quoted.pName, "4.00", "", "MUG1", "", "", "",
                                     {quoted}, all);
       },
       R"({"name":"Caf\"\u00E9 Mug","stock_quantity":0,"manage_stock":true,"type":"simple","regular_price":"4.00",)"
       R"("sale_price":"","price":"4.00","status":"publish","sku":"MUG1","categories":[]})"},
      {"a colour with a quote: the parent",
       [&] {
         // The quotes inside the option must be escaped, or the string would end early and the
         // document would no longer parse.
         return BuildEcomProductJSON("publish", "create", "variable", "Sea", "2.00", "", "SEA-1", "", "", "1", colours,
                                     none);
       },
       R"({"name":"Sea","stock_quantity":1,"manage_stock":false,"type":"variable","regular_price":"2.00",)"
       R"("sale_price":"","price":"2.00","status":"publish","sku":"SEA-1-parent",)"
       R"("attributes":[{"visible":true,"variation":true,"name":"Color","options":["Sea \"Blue\""]}],"categories":[]})"},
      {"a colour with a quote: the variations",
       [&] { return BuildEcomVariationsJSON("publish", "create", colours, none); },
       R"({"create":[{"attributes":[{"name":"Color","option":"Sea \"Blue\""}],"regular_price":"2.00","sale_price":"",)"
       R"("price":"2.00","stock_quantity":1,"status":"publish","manage_stock":false,"sku":"SEA-1"},)"
       R"({"attributes":[{"name":"Color","option":"sea \"blue\""}],"regular_price":"2.00","sale_price":"",)"
       R"("price":"2.00","stock_quantity":1,"status":"publish","manage_stock":false,"sku":"SEA-2"}]})"},
  };
  for (const RGolden& c : cases) {
    SCOPED_TRACE(c.name);
    const QString text = c.build();
    EXPECT_EQ(text, c.expected);
    // The result is not needed. The call makes sure that the expected text itself is valid JSON,
    // which a comparison of two texts cannot show.
    Parsed(text);
  }
}

TEST(EcomProductsTest, ParserReadsBackTheEscapedTexts) {
  REcomTabSettings keep;
  keep.AsBrandModel = false;
  // Chosen for the characters that need care in JSON: a backslash in the sku, quotes and a tab in
  // the colour, a slash in the size.
  QList<REcomProduct> products{Product("A\\1", "1.00", "", "1", "Sea \"Blue\"\t", "XL/2")};
  // With AsBrandModel off the brand must not show, so the name read back below is the one passed
  // in.
  products[0].pBrand = "Ignored";
  const QJsonObject product = Parsed(BuildEcomProductJSON("publish", "create", "variable", "Caf\"\u00e9 </b>", "1.00",
                                                          "", "A\\1", "", "", "1", products, keep));
  EXPECT_EQ(product.value("name").toString(), QString("Caf\"\u00e9 </b>"));
  EXPECT_EQ(product.value("sku").toString(), "A\\1-parent");
  const QJsonArray attributes = product.value("attributes").toArray();
  ASSERT_EQ(attributes.size(), 2);
  // The parent trims its options, so the tab at the end is gone here. The variation further down
  // still has it.
  EXPECT_EQ(attributes.at(0).toObject().value("options").toArray().at(0).toString(), "Sea \"Blue\"");
  EXPECT_EQ(attributes.at(1).toObject().value("options").toArray().at(0).toString(), "XL/2");
  // The status is a value, but the action becomes the name of the document's one list, so quotes
  // have to be escaped in a name as well.
  const QJsonObject variations = Parsed(BuildEcomVariationsJSON("pub\"lish", "up\"date", products, keep));
  const QJsonObject variation = variations.value("up\"date").toArray().at(0).toObject();
  EXPECT_EQ(variation.value("status").toString(), "pub\"lish");
  EXPECT_EQ(variation.value("attributes").toArray().at(0).toObject().value("option").toString(), "Sea \"Blue\"\t");
  EXPECT_FALSE(variation.contains("id"));  // only an "update" names an id
}

TEST(EcomProductsTest, QuantitiesAreNumbersAndPricesTwoDecimals) {
  // A comma counts as a decimal point, blanks around the number are dropped, and padding zeros go,
  // so "5.0000" gives 5. Text that is no finite number gives 0: "inf" would otherwise break the
  // document, as JSON has no such number.
  const struct {
    const char* qty;
    const char* json;
  } quantities[] = {{"", "0"}, {"  ", "0"}, {" 7 ", "7"}, {"2.5", "2.5"}, {"1,5", "1.5"}, {"-3", "-3"},
                    {"abc", "0"}, {"5.0000", "5"}, {"inf", "0"}};
  for (const auto& c : quantities) {
    SCOPED_TRACE(c.qty);
    EXPECT_EQ(EcomJsonQuantity(c.qty), c.json);
    const QString doc = BuildEcomVariationsJSON("publish", "create", {Product("Q", "1.00", "", c.qty)}, {});
    // isDouble is true for a JSON number and false for a quoted one, so this fails if the quantity
    // is ever sent as a string.
    EXPECT_TRUE(Parsed(doc).value("create").toArray().at(0).toObject().value("stock_quantity").isDouble());
  }
  // A special price is blank for zero and below, and the test is made on the amount before
  // rounding: 0.0001 is above zero and so gives "0.00", not an empty text. 9.999 rounds up to
  // 10.00. The separator replaces the point, as in "12,50".
  const struct {
    const char* amount;
    QChar separator;
    const char* price;
    const char* special;
  } prices[] = {{"12.5", '.', "12.50", "12.50"}, {"0", '.', "0.00", ""},     {"-1", '.', "-1.00", ""},
                {"9.999", '.', "10.00", "10.00"}, {"12.5", ',', "12,50", "12,50"}, {"0.0001", '.', "0.00", "0.00"}};
  for (const auto& c : prices) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(EcomPriceText(Currency::FromString(QString::fromLatin1(c.amount)), c.separator), c.price);
    EXPECT_EQ(EcomSpecialPriceText(Currency::FromString(QString::fromLatin1(c.amount)), c.separator), c.special);
  }
}

class EcomCategoriesTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
    // SUBID names the category one level up: Tees points to Shirts (9102) and Shirts to Clothing
    // (9101). Tees also has Clothing as its CATGROUP. Odd has type 0, which is none of the three
    // levels, and Orphan points to 9999, for which no row is inserted here.
    const struct {
      int id;
      const char* name;
      int type, sub, group;
    } rows[] = {{9101, "Ecom Clothing", 1, 0, 0},
                {9102, "Ecom Shirts", 2, 9101, 0},
                {9103, "Ecom Tees", 3, 9102, 9101},
                {9104, "Ecom Odd", 0, 0, 0},
                {9105, "Ecom Orphan", 2, 9999, 0}};
    for (const auto& r : rows)
      ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP) values (?, ?, ?, ?, ?)",
              {r.id, QString::fromUtf8(r.name), r.type, r.sub, r.group});
  }
  // The same connection the rows were inserted on, so the look-ups see them without a commit.
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
};

TEST_F(EcomCategoriesTest, LevelsFollowTheCategoryType) {
  // Type 1 fills the first level, type 2 the first two, type 3 all three. A type 0 category goes
  // under MAIN, just like a name without a row, but Orphan gets an empty group because its row was
  // found and its parent was not. "ecom tees" shows that case matters, and the name with quotes is
  // compared as plain text.
  const struct {
    const char* category;
    REcomCategories levels;
  } cases[] = {
      {"Ecom Clothing", {"Ecom Clothing", "", ""}},
      {"Ecom Shirts", {"Ecom Clothing", "Ecom Shirts", ""}},
      {"Ecom Tees", {"Ecom Clothing", "Ecom Shirts", "Ecom Tees"}},
      {"Ecom Odd", {"MAIN", "Ecom Odd", ""}},
      {"Ecom Orphan", {"", "Ecom Orphan", ""}},
      {"Ecom Nowhere", {"MAIN", "Ecom Nowhere", ""}},
      {"ecom tees", {"MAIN", "ecom tees", ""}},
      {"x' or '1'='1", {"MAIN", "x' or '1'='1", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.category);
    const REcomCategories got = GetEcomCategories(Sql(), QString::fromUtf8(c.category));
    EXPECT_EQ(got.Group, c.levels.Group);
    EXPECT_EQ(got.Category, c.levels.Category);
    EXPECT_EQ(got.SubCategory, c.levels.SubCategory);
  }
}

TEST_F(EcomCategoriesTest, CategoryWithoutARowIsFiledUnderMain) {
  const REcomCategories levels = GetEcomCategories(Sql(), "Ecom Nowhere");
  REcomProduct p = Product("N1", "1.00", "", "1");
  // The levels map in order from the widest to the narrowest. For a name without a row that is
  // "MAIN", the name itself and an empty third level.
  p.Cat1 = levels.Group;
  p.Cat2 = levels.Category;
  p.Cat3 = levels.SubCategory;
  const QJsonObject doc = Parsed(BuildEcomProductJSON("publish", "create", "simple", "N", "1.00", "", "N1", "", "", "1",
                                                      {p}, REcomTabSettings()));
  // The empty third level adds no entry, so two categories remain. Comparing the parsed list in
  // compact form checks their content and order without the rest of the document.
  EXPECT_EQ(QJsonDocument(doc.value("categories").toArray()).toJson(QJsonDocument::Compact),
            R"([{"id":0,"name":"MAIN"},{"id":0,"name":"Ecom Nowhere"}])");
}

}  // namespace
