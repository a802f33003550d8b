// The shared sales reports on a real store: rows, totals, drawer and period handling of the items-sold,
// modifiers, category and turnover reports, their preview, PDF and printer output, and the cash-up's
// commands that make them.
#include <QtCore/QFile>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "pos/analysis/SharedReportsU.h"
#include "pos/analysis/StockAllU.h"
#include "pos/analysis/StockLowRU.h"
#include "pos/stockcounts/StockListReports.h"
#include "pos/analysis/tests/SharedReportsFixture.h"
#include "pos/cashup/CashOffU.h"
#include "pos/core/Unattended.h"
#include "testsupport/TestEnv.h"

namespace {

using namespace sharedreports;

QDateTime From(QDate d) { return QDateTime(d, QTime(0, 0)); }
QDateTime To(QDate d) { return QDateTime(d, QTime(23, 59, 59, 999)); }

// The rows of a report's data set as "name|value|value" lines, in order.
QStringList RowsOf(const TClientDataSet& d, const QStringList& fields) {
  QStringList out;
  for (int r = 0; r < d.RecordCount(); ++r) {
    QStringList cells;
    for (const QString& f : fields) cells << platform::Currency::FromVariant(d.Value(r, d.FieldIndex(f))).ToString();
    out << cells.join('|');
  }
  return out;
}
QStringList NamedRowsOf(const TClientDataSet& d, const QString& name, const QStringList& fields) {
  QStringList out;
  const QStringList values = RowsOf(d, fields);
  for (int r = 0; r < d.RecordCount(); ++r) out << d.Value(r, d.FieldIndex(name)).toString() + "|" + values[r];
  return out;
}

class SharedReportsDMTest : public SharedReportsTest {
protected:
  void SetUp() override {
    SharedReportsTest::SetUp();
    Form->InstalledPrinters = [] { return QStringList{"Nowhere"}; };
    platform::Registry().WriteString("Slip", "thermal", "Nowhere");
  }
  TSharedReportsDM& DM() { return SharedReportsDM(); }
};

TEST_F(SharedReportsDMTest, ItemsSoldPerPeriodDrawerAndFilter) {
  const TUnattendedWork quiet(*Form);
  struct RCase {
    const char* Name;
    QDate Day;
    QString Drawer;
    bool PerDrawer;
    QString Filter;
    QStringList Rows;  // name|quantity|amount|GP%
    const char* Total;
    const char* DrawerText;
  };
  const QList<RCase> cases = {
      // The credit note lowers quantity, amount and cost; the next day's header does not matter, its line's date does.
      {"the day", kDay, "3", false, "", {"COLA|4|40|42.5", "PIE|2|60|54.01"}, "100.00", "ALL"},
      {"one drawer", kDay, "3", true, "", {"COLA|1|10|42.46", "PIE|1|30|54.01"}, "40.00", "Drawer 3"},
      {"blank drawer is every drawer", kDay, " ", true, "", {"COLA|4|40|42.5", "PIE|2|60|54.01"}, "100.00", "ALL"},
      {"a filter", kDay, "", false, "PRODUCTNAME = 'COLA'", {"COLA|4|40|42.5"}, "40.00", "ALL"},
      // A later call without a filter shows every row again.
      {"no filter after one", kDay, "", false, "", {"COLA|4|40|42.5", "PIE|2|60|54.01"}, "100.00", "ALL"},
      {"no sales", kDay.addDays(20), "", false, "", {}, "0.00", "ALL"},
  };
  for (const RCase& c : cases) {
    DM().PrintItemsSold(c.Drawer, From(c.Day), To(c.Day), false, c.PerDrawer, QString(), nullptr, c.Filter);
    EXPECT_EQ(NamedRowsOf(DM().qItems_Sold, "PRODUCTNAME", {"QUANTITYSOLD", "SELPRICE", "GP_P"}), c.Rows) << c.Name;
    EXPECT_EQ(DM().GetSoldTotalText(), c.Total) << c.Name;
    EXPECT_EQ(DM().frxUserDataSet2GetValue("drawer").toString(), c.DrawerText) << c.Name;
    const QString text = DM().LastReport.Text();
    EXPECT_TRUE(text.contains("Total: " + QString(c.Total))) << c.Name << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(c.DrawerText)) << c.Name;
    EXPECT_TRUE(text.endsWith("End")) << c.Name;
  }
  // The layout: a product's name, then its units, amount and GP%.
  DM().PrintItemsSold("3", From(kDay), To(kDay), false, true);
  const QStringList lines = DM().LastReport.TextLines();
  const qsizetype cola = lines.indexOf("COLA");
  ASSERT_GE(cola, 0) << lines.join('\n').toStdString();
  EXPECT_EQ(lines.mid(cola + 1, 2), (QStringList{"1.00 Units", platform::Currency(10).FormatCurrency()}));
  EXPECT_EQ(lines.value(cola + 3), "42.46 %");
  EXPECT_TRUE(lines.contains("Item Name"));

  // The drawer must be a number when it is used.
  EXPECT_THROW(DM().PrintItemsSold("three", From(kDay), To(kDay), false, true), platform::Exception);
}

TEST_F(SharedReportsDMTest, ModifiersCountSoldLinesModifierLinesAndRecipeMovements) {
  const TUnattendedWork quiet(*Form);
  struct RCase {
    const char* Name;
    QString Drawer;
    bool PerDrawer;
    QStringList Rows;  // category|name|quantity
  };
  const QList<RCase> cases = {
      // The credit note's modifier is taken off; its recipe movement back into stock counts with its own sign.
      {"every drawer", "", false, {"DRINKS|COLA|4", "EXTRAS|Extra shot|1", "FOOD|PIE|2", "INGREDIENTS|SYRUP|0.25"}},
      // Drawer 3 holds the first sale and the credit note; the modifier and recipe lines of drawer 1's sale go.
      {"drawer 3", "3", true, {"DRINKS|COLA|1", "EXTRAS|Extra shot|-1", "FOOD|PIE|1", "INGREDIENTS|SYRUP|-0.25"}},
  };
  for (const RCase& c : cases) {
    DM().PrintMofifiersSold(c.Drawer, From(kDay), To(kDay), false, c.PerDrawer);
    QStringList rows;
    const TClientDataSet& d = DM().qModifiers;
    for (int r = 0; r < d.RecordCount(); ++r)
      rows << d.Value(r, d.FieldIndex("CATEGORY")).toString() + "|" + d.Value(r, d.FieldIndex("PRODUCTNAME")).toString() +
                  "|" + platform::Currency::FromVariant(d.Value(r, d.FieldIndex("QUANTITYSOLD"))).ToString();
    EXPECT_EQ(rows, c.Rows) << c.Name;
    EXPECT_TRUE(DM().LastReport.Text().contains("Qty's for all items")) << c.Name;
  }
  // A period without sales: no rows.
  DM().PrintMofifiersSold("", From(kDay.addDays(20)), To(kDay.addDays(20)), false, false);
  EXPECT_EQ(DM().qModifiers.RecordCount(), 0);
}

TEST_F(SharedReportsDMTest, TurnoverSummaryCountsCreditNotesAsInvoices) {
  const TUnattendedWork quiet(*Form);
  struct RCase {
    const char* Name;
    QDate Day;
    QStringList Rows;  // category|amount|share
    int Invoices, Patrons;
    const char* AvgInv;
    const char* AvgPatron;
  };
  const QList<RCase> cases = {
      // 50 + 30 - 10 over three invoices (the credit note is one) and three patrons; the next day's header is not in.
      {"the day", kDay, {"DRINKS|40|57.14", "FOOD|30|42.86"}, 3, 3, "23.3333", "23.3333"},
      // A turnover of 0 leaves every share at 0, whatever the categories hold.
      {"cancelled day", kCancelDay, {"DRINKS|-30|0", "FOOD|30|0"}, 2, 2, "0", "0"},
      {"no sales", kDay.addDays(20), {}, 0, 0, "0", "0"},
  };
  for (const RCase& c : cases) {
    // The drawer only names the report: the figures are every drawer's.
    DM().PrintCatturnover("3", From(c.Day), To(c.Day), false, true);
    EXPECT_EQ(NamedRowsOf(DM().qItems_Sold, "CATEGORIE", {"SELPRICE", "PEROFTURNOVER"}), c.Rows) << c.Name;
    EXPECT_EQ(DM().gInvCount, c.Invoices) << c.Name;
    EXPECT_EQ(DM().gPatCount, c.Patrons) << c.Name;
    EXPECT_EQ(DM().gInvAvg.ToString(), c.AvgInv) << c.Name;
    EXPECT_EQ(DM().gPatAvg.ToString(), c.AvgPatron) << c.Name;
    EXPECT_EQ(DM().frxUserDataSet2GetValue("drawer").toString(), "Drawer 3");
  }
  DM().PrintCatturnover("", From(kDay), To(kDay), false, false);
  const QString text = DM().LastReport.Text();
  for (const char* expected : {"Summary Report", "Customer Summary", "Patrons: 3", "Avg Per Head: 23.33",
                               "Invoice Count: 3", "Avg Invoice: 23.33", "%Turnover", "57.14", "Total: 70.00"})
    EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
  EXPECT_EQ(DM().frxUserDataSet2GetValue("InvCount").toInt(), 3);
  EXPECT_FALSE(DM().frxUserDataSet2GetValue("unknown").isValid());
}

TEST_F(SharedReportsDMTest, OutputGoesToPreviewFileOrSlipPrinter) {
  testsupport::ScopedDialogs dialogs;
  // A file asked for is written, and nothing goes to the printer (the role's printer does not exist).
  const QString pdf = Home.Path("sold.pdf");
  DM().PrintItemsSold("", From(kDay), To(kDay), true, false, pdf);
  const QString text = testsupport::PdfText(pdf);
  EXPECT_TRUE(text.contains("Items Sold")) << text.toStdString();
  EXPECT_TRUE(text.contains("COLA"));
  // Without a file it prints on the slip role's printer: this one is not installed.
  EXPECT_THROW(DM().PrintItemsSold("", From(kDay), To(kDay), true, false), platform::Exception);
  Form->InstalledPrinters = [] { return QStringList(); };
  dialogs->ExpectMessage("No printers were found on the system");
  EXPECT_THROW(DM().PrintMofifiersSold("", From(kDay), To(kDay), true, false), platform::Exception);
  // Preview: the viewer, with the file name ignored.
  QFile::remove(pdf);
  dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return platform::mrOk; });
  DM().PrintCatturnover("", From(kDay), To(kDay), false, false, nullptr, pdf);
  EXPECT_FALSE(QFile::exists(pdf));
  // An unwritable file is an error.
  EXPECT_THROW(DM().PrintItemsSold("", From(kDay), To(kDay), true, false, Home.Path("no/such/folder/x.pdf")),
               platform::Exception);
}

TEST_F(SharedReportsDMTest, CategoryReportPrintsTheCallersRowsWithItsFilter) {
  const TUnattendedWork quiet(*Form);
  TClientDataSet rows;
  rows.SetData({"CATEGORIE", "QUANTITYSOLD", "SELPRICE", "GP_P"},
               {{"DRINKS", "4.00", "40.00", "42.50"}, {"FOOD", "2.00", "60.00", "54.01"}});
  rows.SetFilter("CATEGORIE = 'FOOD'");
  rows.SetFiltered(true);
  DM().PrintCategorieSold("", From(kDay), To(kDay), false, false, &rows, QString(), "CATEGORIE = 'DRINKS'");
  EXPECT_EQ(DM().qItems_Sold.RecordCount(), 1);
  const QStringList lines = DM().LastReport.TextLines();
  EXPECT_TRUE(lines.contains("DRINKS"));
  EXPECT_FALSE(lines.contains("FOOD"));
  EXPECT_TRUE(lines.contains("4.00 Units"));
  EXPECT_TRUE(DM().LastReport.Text().contains("Total: 40.00"));
  // The caller's own data set is left as it was.
  EXPECT_EQ(rows.Filter(), "CATEGORIE = 'FOOD'");
  EXPECT_EQ(rows.RecordCount(), 1);
}

class SharedReportsCashupTest : public SharedReportsDMTest {};

TEST_F(SharedReportsCashupTest, CashupCommandsMakeTheReports) {
  testsupport::ScopedDialogs dialogs;
  Form->Set_CReg_ID(3, "MAIN STORE");
  TCashOffForm form;
  form.show();
  form.StartDate = From(kDay);
  form.EndDate = To(kDay);
  // "Email Sold Reports": both files of the drawer's shift, sent.
  std::vector<TMainForm::RServerNotify> sent;
  Form->ServerNotify = [&](const TMainForm::RServerNotify& n) { sent.push_back(n); };
  form.Time_Flag = true;
  form.SendSoldReportsToVosk1Click();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].Files.size(), 2);
  EXPECT_TRUE(testsupport::PdfText(sent[0].Files[0]).contains("Drawer"));
  EXPECT_TRUE(testsupport::PdfText(sent[0].Files[1]).contains("Qty's for all items"));
  // "Sales Summary" > "Preview": every drawer.
  dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return platform::mrOk; });
  form.MenuPath({"Report", "Sales Summary", "Preview"})->trigger();
  EXPECT_EQ(SharedReportsDM().frxUserDataSet2GetValue("drawer").toString(), "ALL");
  EXPECT_EQ(SharedReportsDM().gInvCount, 3);
  // A silent cash-up previews nothing.
  form.gSilent = true;
  form.MenuPath({"Report", "Item Sold - QTYs", "Excluding Modifiers", "Preview"})->trigger();
  EXPECT_TRUE(SharedReportsDM().LastReport.Text().contains("Items Sold"));
}

}  // namespace

namespace {

using platform::Currency;

TEST_F(SharedReportsDMTest, ProductReportComputedColumns) {
  Sql("insert into DISCOUNT (DISCOUNTID, PRODUCTID, DISC, PAGE, CAPTION) values (1, 7, 12.5, 0, 'Discounted')");
  Sql("insert into DISCOUNT (DISCOUNTID, PRODUCTID, DISC, PAGE, CAPTION) values (2, 8, 5, 1, 'Discounted')");
  Sql("insert into DISCOUNT (DISCOUNTID, PRODUCTID, DISC, PAGE, CAPTION) values (3, 9, 7, 0, 'Special')");
  Commit();
  const QHash<int, QString> discounts = analysis::StockAllDiscounts(BackOfficeTest::Sql());
  // Only the "Discounted" row of page 0 counts; no row is "0.00".
  for (const auto& [product, disc] : std::vector<std::pair<int, const char*>>{{7, "12.50"}, {8, "0.00"}, {9, "0.00"}, {10, "0.00"}})
    EXPECT_EQ(analysis::DiscLabelPrint(discounts, product), disc) << product;

  struct RCase {
    const char* Name;
    const char* Retail;
    const char* Cost;
    const char* VatInc;
    const char* Excl;  // retail without VAT
    const char* Profit;
    const char* Markup;
  };
  const QList<RCase> cases = {
      {"VAT inclusive uses the price without VAT", "115", "50", "yes", "100", "50.00", "100.00"},
      {"VAT exclusive uses the retail price", "115", "50", "no", "100", "56.52", "130.00"},
      {"retail 0", "0", "10", "no", "0", "0.00", "-100.00"},
      {"cost 0", "100", "0", "yes", "86.9565", "100.00", "0.00"},
      {"no profit", "50", "50", "no", "50", "0.00", "0.00"},
  };
  for (const RCase& c : cases) {
    const Currency retail = Currency::FromString(QString(c.Retail)), cost = Currency::FromString(QString(c.Cost)),
                   excl = Currency::FromString(QString(c.Excl));
    EXPECT_EQ(analysis::ProfitLabelPrint(retail, cost, c.VatInc, excl), c.Profit) << c.Name;
    EXPECT_EQ(analysis::MarkupLabelPrint(retail, cost, c.VatInc, excl), c.Markup) << c.Name;
  }

  // The product report prints them beside the bound columns.
  stockcounts::TStockAllReport report;
  report.Discounts = discounts;
  report.ExclVat = [](double price) { return price / 1.15; };
  const platform::PreparedReport prepared = report.Prepare(
      {{{"PRODUCTID", 7}, {"PRODUCTNAME", "Cola"}, {"RETAILPRICE", "115"}, {"COSTPRICE", "50"}, {"VATINC", "yes"}}});
  const QStringList lines = prepared.TextLines();
  for (const char* expected : {"Product Report", "Disc%", "Profit%", "Markup%", "12.50", "50.00", "100.00"})
    EXPECT_TRUE(lines.contains(expected)) << expected << "\n" << lines.join('\n').toStdString();
}

}  // namespace

namespace {

TEST_F(SharedReportsDMTest, SupplierAndStockLowLayouts) {
  // The supplier list: the address parts one per line under their heading.
  stockcounts::TCompReport suppliers;
  const QStringList list = suppliers
                               .Prepare({{{"COMPANYNAME", "Acme"},
                                          {"PHYSICALADDRESS", "1 Main Road"},
                                          {"CITYPH", "Lusaka"},
                                          {"POSTALADDRESS", "PO Box 9"},
                                          {"VATREGNO", "V123"},
                                          {"PHONE", "555"}}})
                               .TextLines();
  for (const char* expected : {"Suppliers", "Company", "Physical Address", "Postal Address", "VAT Reg No", "Co Reg No",
                               "Acme", "1 Main Road", "Lusaka", "PO Box 9", "V123", "555"})
    EXPECT_TRUE(list.contains(expected)) << expected << "\n" << list.join('\n').toStdString();

  // The stock-low report: each bound detail text from its field, an unbound one empty.
  TStockLowR low;
  low.CompanyName = "The Shop";
  low.Printed = QDateTime(QDate(2026, 5, 4), QTime(9, 0));
  low.SetField("P_Name", "PRODUCTNAME");
  low.SetField("InStock", "QUANTITY");
  low.SetField("SuggestedOrder", "ORDERQTY");
  TClientDataSet rows;
  rows.SetData({"PRODUCTNAME", "QUANTITY", "ORDERQTY"}, {{"Milk", "2", "10"}, {"Bread", "1", "6"}});
  const QStringList lines = low.Prepare(rows).TextLines();
  for (const char* expected : {"Stock Low Report", "The Shop", "04/05/2026", "Suggested Order", "Milk", "Bread", "10"})
    EXPECT_TRUE(lines.contains(expected)) << expected << "\n" << lines.join('\n').toStdString();
  EXPECT_FALSE(lines.join('\n').contains("[MinQty]"));
}

}  // namespace
