// The printed stock-take sheet read back as text: the count column, the cascading columns, the title
// totals, the cut names, the columns the ticks hide and the GP column and its average.
#include <gtest/gtest.h>

#include "pos/stockcounts/StockReportLayout.h"

namespace {

using stockcounts::RSheetOptions;
using stockcounts::RStockReportInput;

// Wholesale is half of retail, so a retail of 10 means a wholesale of 5. The linked flag is a
// QVariant because the tests pass it both as a bool and as the text "true".
QVariantMap Row(const QString& name, double qty, double cost, double retail, const QString& vat = "no",
                QVariant linked = false) {
  return {{"PRODUCTNAME", name}, {"QUANTITY", qty},   {"COSTPRICE", cost},    {"RETAILPRICE", retail},
          {"WHOLESALE", retail / 2}, {"VATINC", vat}, {"PLINKEDFLAG", linked}, {"SELPERKILOGRAM", "no"},
          {"CATEGORIE", "DRINKS"}, {"COMPANYNAME", "Acme Foods"}, {"BARCODE", "6001"}, {"UNIT", "each"},
          {"CASE_NOTE", "case24"}, {"PACK_NOTE", "pack6"}};
}

// Prints the rows with the given options and returns the sheet as plain text. The VAT function
// divides by 1.15, so an inclusive price of 11.5 becomes exactly 10.
QString Sheet(const RSheetOptions& o, const std::vector<QVariantMap>& rows) {
  RStockReportInput input;
  input.Options = o;
  input.CompanyName = "Corner Shop";
  input.FilterString = stockcounts::FilterText(o.Qty);
  input.Printed = QDateTime(QDate(2026, 3, 1), QTime(10, 0));
  input.ExclVat = [](double p) { return p / 1.15; };
  stockcounts::TStockReport sheet;
  return sheet.Prepare(input, rows).Text();
}

TEST(StockSheetLayout, TheCountColumnIsBlankForCountingOrCarriesTheCostTotal) {
  const std::vector<QVariantMap> rows{Row("Cola", 4, 2.5, 10)};
  RSheetOptions o;
  QString text = Sheet(o, rows);
  for (const char* s : {"Stock take form", "Corner Shop", "Ordered by: Category", "Qty all", "Counted", "Cola",
                        "Items listed", "1.00", "Sheet Name: ___"})
    EXPECT_TRUE(text.contains(s)) << s << "\n" << text.toStdString();
  // The retail price is 10 as well, so this also relies on the retail column being off unless a
  // test ticks it.
  EXPECT_FALSE(text.contains("10.00")) << "no count or cost in a blank count column";

  o.Counted = false;
  EXPECT_FALSE(Sheet(o, rows).contains("Counted"));

  o.Counted = true;
  o.ShowCostTotal = true;
  text = Sheet(o, rows);
  EXPECT_TRUE(text.contains("Cost total"));
  EXPECT_TRUE(text.contains("10.00")) << "2.5 x 4";
}

TEST(StockSheetLayout, CascadingColumnsShowCasePackAndSingleWithTheNotes) {
  RSheetOptions o;
  o.Cascade = true;
  o.Cost = o.Retail = true;
  o.QTY = false;  // the single heading shows all the same
  const QString text = Sheet(o, {Row("Cola", 4, 2.5, 10)});
  for (const char* s : {"Case", "Pack", "Single", "case24", "pack6"})
    EXPECT_TRUE(text.contains(s)) << s << "\n" << text.toStdString();
  // Cost is ticked, so the 2.50 would be printed if cascading did not take over its cell.
  EXPECT_FALSE(text.contains("2.50")) << "the cost cell gives way to the case note";
}

TEST(StockSheetLayout, LinkedAndOutOfStockProductsAreListedButNotTotalled) {
  RSheetOptions o;
  o.ShowCostTotal = true;
  o.Retail = true;
  // Only Cola counts towards the totals: cost 2.5 x 4 = 10, selling 11.5 / 1.15 x 4 = 40, GP (40 -
  // 10) / 40 = 75%. The linked pack would add 30 and 120, which leaves the GP at 75%, so it is the
  // two amounts that show it was left out. Owed would take off 9 and 18. All four rows are still
  // listed.
  const std::vector<QVariantMap> rows{Row("Cola", 4, 2.5, 11.5, "yes"), Row("Pack of cola", 2, 15, 60, "no", "true"),
                                      Row("Empty", 0, 3, 6), Row("Owed", -3, 3, 6)};
  const QString text = Sheet(o, rows);
  for (const char* s : {"Total Cost Excl VAT:  10.00", "Total Selling Excl VAT:  40.00", "GP%:  75.00", "Pack of cola",
                        "Empty", "Owed", "4.00"})
    EXPECT_TRUE(text.contains(s)) << s << "\n" << text.toStdString();

  // Every code of a product, or every location, would count it twice: no totals then.
  o.Code = stockcounts::kCodeAll;
  EXPECT_FALSE(Sheet(o, rows).contains("Total Cost Excl VAT"));
  // Put back to a single code, so that the location option alone has to suppress the totals below.
  o.Code = stockcounts::kCodeStock;
  o.Location = true;
  EXPECT_FALSE(Sheet(o, rows).contains("Total Cost Excl VAT"));
  o.Location = false;
  // With nothing in stock the selling total is 0, and the GP prints as 0 instead of dividing by
  // it.
  EXPECT_TRUE(Sheet(o, {Row("Empty", 0, 3, 6)}).contains("GP%:  0"));
}

TEST(StockSheetLayout, LongNamesAreCutAndUntickedColumnsHidden) {
  // The first 50 characters are N and the rest X, so a single X anywhere in the text means the
  // name was cut too late. No other text on the sheet may hold a capital X.
  const QString longName = QString(50, 'N') + QString(10, 'X');
  RSheetOptions o;
  o.Order = stockcounts::kSortProduct;  // "Category" would be in the order line
  o.Supplier = false;
  o.Category = false;
  o.ItemCodes = false;
  const QString text = Sheet(o, {Row(longName, 1, 1, 2)});
  EXPECT_TRUE(text.contains(QString(50, 'N')));
  EXPECT_FALSE(text.contains('X'));
  for (const char* s : {"Supplier", "Acme Foods", "Category", "DRINKS", "Code...", "6001"})
    EXPECT_FALSE(text.contains(s)) << s;

  // The same strings are looked for again with the columns ticked; without this a misspelt string
  // would pass the check for absence.
  o.Supplier = o.Category = o.ItemCodes = true;
  const QString shown = Sheet(o, {Row(longName, 1, 1, 2)});
  for (const char* s : {"Supplier", "Acme Foods", "Category", "DRINKS", "Code...", "6001"})
    EXPECT_TRUE(shown.contains(s)) << s;
}

// GP is (price - cost) / price on the price without VAT: 11.5 becomes 10, and with a cost of 5
// that is 50%. The wholesale case uses half of 10, so (5 - 4) / 5 = 20%. The free product shows 0
// in its cell, but averaging it in would give 25 instead of 50.
TEST(StockSheetLayout, GPIsWorkedOutOnlyWhereThereIsAPrice) {
  struct Case {
    const char* what;
    bool retail, wholesale;
    std::vector<QVariantMap> rows;
    QStringList cells;
    const char* average;
  } cases[] = {
      {"neither price", false, false, {Row("A", 1, 5, 10)}, {"0"}, "0.00"},
      {"retail, ex VAT", true, false, {Row("A", 1, 5, 11.5, "yes")}, {"50.00"}, "50.00"},
      {"wholesale", false, true, {Row("A", 1, 4, 10)}, {"20.00"}, "20.00"},
      // A free product has no GP and stays out of the average.
      {"retail 0 left out", true, false, {Row("A", 1, 5, 10), Row("Free", 1, 5, 0)}, {"50.00", "0"}, "50.00"},
      {"no rows", true, false, {}, {}, "0.00"},
  };
  for (const Case& c : cases) {
    RSheetOptions o;
    o.GP = true;
    o.Retail = c.retail;
    o.Wholesale = c.wholesale;
    // SheetRowGP needs the options and the VAT function only; the function must match the one in
    // Sheet() for the cells and the printed average to agree.
    RStockReportInput input;
    input.Options = o;
    input.ExclVat = [](double p) { return p / 1.15; };
    QStringList cells;
    for (const QVariantMap& r : c.rows) cells << stockcounts::SheetRowGP(input, r);
    EXPECT_EQ(cells, c.cells) << c.what;
    const QStringList lines = Sheet(o, c.rows).split('\n');
    const int at = lines.indexOf("Item AVG GP%");
    ASSERT_GE(at, 0) << c.what;
    // Searches from the label onwards, because a row's own GP cell higher up can hold the same
    // figure. The list is matched by whole lines, so "0.00" is not found inside "50.00".
    EXPECT_TRUE(lines.mid(at).contains(c.average)) << c.what << "\n" << lines.join('\n').toStdString();
  }
  RSheetOptions o;
  EXPECT_FALSE(Sheet(o, {Row("A", 1, 5, 10)}).contains("Item AVG GP%")) << "no GP column, no average";
}

}  // namespace
