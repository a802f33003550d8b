// Price, markup and profit arithmetic: the main form's services with the store's rates and the company's
// VAT registration as stored, and the made-products query run on the store.
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <gtest/gtest.h>

#include "pos/stockservices/PriceArithmetic.h"
#include "pos/stockservices/tests/EditorFixture.h"

namespace {

using platform::Currency;
using editortest::EditorDbTest;

class PriceArithmeticTest : public EditorDbTest {
protected:
  // The registration is stored, not passed: the form's services take it from the store, so it must
  // be written before the call that depends on it. This is an update, which does nothing if row 1
  // does not exist yet.
  void Registered(bool yes) {
    Exec("update YOURINFO set VATREG = ? where YOURKEY = 1", {yes ? "yes" : "no"});
    Commit();
  }
};

TEST_F(PriceArithmeticTest, MarkupCostAndProfitAtFifteenPercentRegisteredOrNot) {
  Form->Per_Vat = 15;
  Form->Per_Tax = Form->Per_Tax2 = 0;
  // Registered, 115 / 1.15 = 100 is compared with 50; not registered, 115 is compared with 50 x
  // 1.15 = 57.50. Both are 100 %. An empty flag leaves the VAT out, 65 on 50 = 130 %. A cost or
  // retail of 0 gives 0.000, not a division by zero or -100 %.
  const struct {
    const char* what;
    double retail, cost;
    const char* vat;
    const char* markupRegistered;
    const char* markupNotRegistered;
  } markups[] = {
      {"VAT taken out, or put on the cost: the same markup", 115, 50, "yes", "100.000", "100.000"},
      {"no VAT", 150, 100, "no", "50.000", "50.000"},
      {"an empty flag is without VAT for the markup", 115, 50, "", "130.000", "130.000"},
      {"cost 0", 115, 0, "yes", "0.000", "0.000"},
      {"retail 0, any cost", 0, 80, "yes", "0.000", "0.000"},
      {"a loss", 80, 100, "no", "-20.000", "-20.000"},
  };
  for (bool registered : {true, false}) {
    Registered(registered);
    for (const auto& c : markups) {
      SCOPED_TRACE(std::string(c.what) + (registered ? ", registered" : ", not registered"));
      EXPECT_EQ(Form->Get_Markup(c.retail, c.cost, c.vat), registered ? c.markupRegistered : c.markupNotRegistered);
    }
    // The cost for a markup does not depend on the registration.
    EXPECT_EQ(Form->Get_Cost(Currency(115), Currency(100), "yes"), "50.000");
    EXPECT_EQ(Form->Get_Cost(Currency(150), Currency(50), "no"), "100.000");
    EXPECT_EQ(Form->Get_Cost(Currency(150), Currency(), "no"), "150.000") << "no markup: the price itself";
    EXPECT_EQ(Form->Get_Cost(Currency(), Currency(100), "yes"), "0.000");
  }

  // Registered, 115 / 1.15 - 60 = 40. Not registered, 115 - 60 x 1.15 = 46, which is again 40 % of
  // 115. A discount lowers the retail first, and the percentage is taken of the lowered price: 90
  // - 60 = 30, and 30 / 90 = 33.33 %. An empty flag means VAT here, unlike in Get_Markup.
  const struct {
    const char* what;
    bool registered;
    const char* vat;
    const char* disc;
    double retail, cost;
    const char* profit;
    const char* percent;
  } profits[] = {
      {"registered: the retail without VAT less the cost", true, "yes", "", 115, 60, "40.00", "40.00"},
      {"not registered: the retail less the cost with VAT", false, "yes", "", 115, 60, "46.00", "40.00"},
      {"an empty flag counts as with VAT for the profit", true, "", "", 115, 60, "40.00", "40.00"},
      {"no VAT", true, "no", "", 100, 60, "40.00", "40.00"},
      {"10 % discount", true, "no", "10", 100, 60, "30.00", "33.33"},
      {"a blank discount is none", true, "no", "  ", 100, 60, "40.00", "40.00"},
      {"retail 0 gives 0 and 0", true, "yes", "", 0, 60, "0", "0"},
      {"no profit", true, "no", "", 60, 60, "0.00", "0.00"},
  };
  for (const auto& c : profits) {
    SCOPED_TRACE(c.what);
    Registered(c.registered);
    // New strings for each case, so a result left over from the previous one cannot pass. Retail 0
    // gives a bare "0", while a computed profit of nothing reads "0.00".
    QString profit, percent;
    Form->SetProfitEdit(profit, percent, c.vat, c.disc, c.retail, c.cost);
    EXPECT_EQ(profit, c.profit);
    EXPECT_EQ(percent, c.percent);
  }
  QString profit, percent;
  EXPECT_THROW(Form->SetProfitEdit(profit, percent, "no", "ten", 100, 60), platform::Exception)
      << "a discount that is no number reaches the caller";
}

// With a discount, the cost is rounded to six decimals before the multiplication and the result
// again after it. With 0 % nothing is rounded.
TEST_F(PriceArithmeticTest, DiscountsAndSurchargesRoundAsTheScreensExpect) {
  const struct {
    double cost, disc, qty, expected;
  } lineCosts[] = {
      {1.2345678, 10, 2, 2.222222},          // 1.234568 x 2 = 2.469136, less 10 % = 2.2222224
      {1.2345678, 0, -3, 1.2345678 * 3},     // no discount: unrounded, the sign of the quantity dropped
      {100, 12.5, 1, 87.5},
  };
  for (const auto& c : lineCosts) EXPECT_DOUBLE_EQ(Form->GetDiscountP_excl(c.cost, c.disc, c.qty), c.expected);
  // 9.99 x 1.15 = 11.4885 is rounded to the cent. The 0 % case below stays at 9.9999 and does not
  // become 10.00.
  EXPECT_DOUBLE_EQ(Form->AddPerP(Currency::FromString(u"9.99"), 15, 1), 11.49);
  EXPECT_DOUBLE_EQ(Form->AddPerP(Currency::FromString(u"3.3333"), 0, 3), 3.3333 * 3) << "0 %: the plain product";
}

// Bread is only an ingredient and must not be listed. The sandwich has two recipe lines but one
// row. Juice comes first although it was added last, so the rows are ordered by name and not by
// key.
TEST_F(PriceArithmeticTest, MadeProductsQueryListsRecipesWithProfitOnTheRetailWithoutVat) {
  Form->Per_Vat = 15;
  Add({1, "Sandwich", "40.0000", "115.0000"});
  Add({2, "Bread", "2.0000", "5.0000", "no"});
  Add({3, "Juice", "10.0000", "0.0000", "no", "unit", false, "no", "BAKERY", {}});
  // PRODUCTID is the product being made, PRODUCTLINK the one that goes into it.
  Exec("insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE) values (1, 1, 2, 2, 'units')");
  Exec("insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE) values (2, 1, 2, 1, 'units')");
  Exec("insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE) values (3, 3, 2, 1, 'units')");
  const QString sql = Form->Get_Make_Q_SQL();
  EXPECT_FALSE(sql.contains("15.00")) << "the VAT percentage is a bound parameter";
  // The statement takes a single bound value, the VAT percentage.
  QSqlQuery q = ExecSql(Sql(), sql, {Form->Per_Vat});
  QList<QSqlRecord> rows;
  while (q.next()) rows << q.record();
  // Stops the test on a wrong count, because the rows are read by index below.
  ASSERT_EQ(rows.size(), 2) << "one row per made product";
  EXPECT_EQ(rows[0].value("PRODUCTNAME").toString(), "Juice");
  EXPECT_EQ(Currency::FromVariant(rows[0].value("GPPER")), Currency()) << "retail 0: GP% 0";
  EXPECT_EQ(rows[1].value("PRODUCTNAME").toString(), "Sandwich");
  EXPECT_EQ(rows[1].value("COMPANYNAME").toString(), "ACME FOODS");
  EXPECT_EQ(rows[1].value("SUPPLIERID").toInt(), editortest::kAcme);
  // The cost is the sandwich's own 40, not the sum of its ingredients, which would be 3 x 2 = 6.
  // The GP % is 60 of the 100 without VAT.
  EXPECT_EQ(Currency::FromVariant(rows[1].value("PROFIT")), Currency(60)) << "115 without VAT is 100, less 40";
  EXPECT_EQ(Currency::FromVariant(rows[1].value("GPPER")), Currency(60));
  EXPECT_EQ(rows[1].value("VATINC").toString(), "yes");
}

}  // namespace
