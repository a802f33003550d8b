// The cash-flow profit and loss statement on a fixture year: the month columns of a financial year, sales,
// other income, stock and expense categories month by month with their totals, empty months, twin and blank
// category names, GP % without sales, and the VAT rows.
#include <gtest/gtest.h>

#include <QtCore/QFileInfo>

#include "platform/Spreadsheet.h"
#include "pos/accounting/IncomeModel.h"
#include "pos/accounting/IncomeOptionU.h"
#include "pos/accounting/IncomeU.h"
#include "pos/accounting/QIncomeU.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"

namespace {

using accounting::RIncomeStatement;

TEST(IncomeStatementLayout, MonthColumnsOfTheFinancialYear) {
  const struct {
    int firstMonth;
    const char *first, *last;
    int endYear;
  } cases[] = {{1, "Jan 26", "Dec 26", 2026}, {3, "Mar 26", "Feb 27", 2027}, {12, "Dec 26", "Nov 27", 2027}};
  for (const auto& c : cases) {
    const RIncomeStatement s = accounting::LayOutIncomeStatement({}, 2026, c.firstMonth, false);
    EXPECT_EQ(s.Cell(1, 0), c.first);
    EXPECT_EQ(s.Cell(12, 0), c.last);
    EXPECT_EQ(s.Cell(13, 0), "TOTALS");
    EXPECT_EQ(s.StartFinYear, 2026);
    EXPECT_EQ(s.EndFinYear, c.endYear);
    EXPECT_EQ(s.Title, " 2026 Cash flow profit and loss");
    // No categories: the grid still has its 27 rows, every month cell empty.
    EXPECT_EQ(s.Cells.size(), 27);
    EXPECT_EQ(s.Cell(1, 2), "");
    EXPECT_EQ(s.Cell(13, 2), "0.00");
  }
}

TEST(IncomeStatementLayout, MonthExpensesOfOneName) {
  QList<accounting::RExpenseType> list;
  accounting::AddMonthExpense(list, "Rent", platform::Currency::FromString(u"10"), platform::Currency());
  accounting::AddMonthExpense(list, "   ", platform::Currency::FromString(u"99"), platform::Currency());
  accounting::AddMonthExpense(list, "Rent", platform::Currency::FromString(u"5"), platform::Currency::FromString(u"1"));
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list[0].Amount, platform::Currency::FromString(u"15"));
  EXPECT_EQ(list[0].VAT, platform::Currency::FromString(u"1"));
}

class IncomeStatementTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    const QSqlDatabase db = Sql();
    ExecSql(db, "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (601, 'Alpha Foods')");
    const struct {
      int id;
      const char *name, *type;
    } categories[] = {{801, "Cleaning", "EXPENSE"}, {802, "cleaning", "EXPENSE"}, {803, "Rent", "EXPENSE"},
                      {804, "  ", "EXPENSE"},      {805, "Rent in", "INCOME"},   {806, "Supplier payments", "EXPENSE"}};
    for (const auto& c : categories)
      ExecSql(db, "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, VAT, FIXED, EXPTYPE) values (?, ?, 'no', 'no', ?)",
              {c.id, c.name, c.type});
    const struct {
      int id;
      QDate date;
      const char *amount, *vat, *payment;
      int category;
    } book[] = {
        {1, {2026, 3, 6}, "115", "15", "credit", 801},  {2, {2026, 3, 7}, "23", "3", "credit", 802},
        {3, {2026, 3, 10}, "57.5", "7.5", "debit", 805}, {4, {2026, 5, 1}, "1000", "0", "credit", 803},
        {5, {2026, 3, 9}, "50", "0", "credit", 804},     {6, {2026, 3, 20}, "300", "0", "credit", 806},
        {7, {2027, 3, 1}, "999", "0", "credit", 803},  // after the year
    };
    for (const auto& r : book)
      ExecSql(db,
              "insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID, "
              "DESCRIPTION, USERID, CASHUP) values (?, ?, ?, ?, ?, 7, ?, 2, 'fixture', 10, 'no')",
              {r.id, r.date, r.amount, r.vat, r.payment, r.category});
    // The supplier payment is no expense.
    ExecSql(db, "insert into GOODSDEBIT (GOODSDEBIT, SUPPLIERID, TRANSACTID, DISCOUNT) values (1, 601, 6, 0)");
    const struct {
      int id;
      const char* credit;
      QDateTime received;
      const char *total, *vat;
    } lines[] = {{1, "no", {{2026, 3, 3}, {9, 0}}, "200", "30"},
                 {2, "yes", {{2026, 3, 31}, {23, 0}}, "40", "6"},
                 {3, "no", {{2026, 6, 2}, {9, 0}}, "100", "15"}};
    for (const auto& l : lines)
      ExecSql(db,
              "insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID, EXPENSECATID, CREDITNOTE, PRODUCTNAME, "
              "DATERECEIVED, USERID, TOTAL, VAT) values (?, 'S', 601, 0, ?, 'Beans', ?, 10, ?, ?)",
              {l.id, l.credit, l.received, l.total, l.vat});
    const struct {
      const char* table;
      int id;
      const char* comment;
      QDateTime at;
      const char *total, *vat;
    } sales[] = {
        {"OPENTABEL", 1, "closed", {{2026, 3, 2}, {10, 0}}, "230", "30"},
        {"OPENTABLETEMP", 2, "credit", {{2026, 3, 31}, {23, 59}}, "23", "3"},
        {"OPENTABLETEMP", 3, "open", {{2026, 3, 5}, {12, 0}}, "50", "6.52"},
        {"OPENTABEL", 4, "closed", {{2026, 2, 28}, {23, 59}}, "999", "0"},  // before the year
    };
    for (const auto& s : sales)
      ExecSql(db,
              QString("insert into %1 (OPENTABLEID, COMMENT, INVDATESTAMP, OPENTABLEDATE, TOTAL, TABLEVAT, USERID) "
                      "values (?, ?, ?, ?, ?, ?, 10)")
                  .arg(s.table),
              {s.id, s.comment, s.at, s.at.date(), s.total, s.vat});
    Commit();
  }
};

struct RCell {
  int column, row;
  const char* text;
};

void ExpectCells(const RIncomeStatement& s, std::initializer_list<RCell> cells) {
  for (const RCell& c : cells)
    EXPECT_EQ(s.Cell(c.column, c.row), c.text) << "column " << c.column << ", row " << c.row << " ("
                                                << s.Cell(0, c.row).toStdString() << ")";
}

TEST_F(IncomeStatementTest, TheYearMonthByMonthWithoutVat) {
  const RIncomeStatement s = accounting::BuildIncomeStatement(Sql(), 2026, 3, false);
  // Two categories: the twins share one row, the blank name is left out.
  EXPECT_EQ(s.Cells.size(), 27 + 2 * 2);
  ExpectCells(s, {
                     {0, 17, " - cleaning"}, {0, 18, " - rent"}, {0, 19, ""}, {0, 20, "Total Expenses Excl"},
                     {0, 4, ""}, {0, 5, "Total Sales Excl"}, {0, 22, "NETT Profit"}, {0, 23, "NETT %"},
                     // March: 200 - 20 credited, 50 other income, 200 - 40 stock.
                     {1, 2, "180.00"}, {1, 3, "50.00"}, {1, 5, "230.00"}, {1, 8, "160.00"}, {1, 10, "160.00"},
                     {1, 12, "70.00"}, {1, 13, "30.43%"},
                     // Both twins count: 100 + 20.
                     {1, 17, "120.00"}, {1, 18, ""}, {1, 20, "120.00"}, {1, 22, "-50.00"}, {1, 23, "-21.74%"},
                     // April has nothing.
                     {2, 2, ""}, {2, 5, ""}, {2, 8, ""}, {2, 12, ""}, {2, 13, ""}, {2, 17, ""}, {2, 22, ""},
                     // May: a category of one month.
                     {3, 18, "1,000.00"}, {3, 20, "1,000.00"}, {3, 22, "-1,000.00"}, {3, 23, ""},
                     // June: stock without sales.
                     {4, 8, "100.00"}, {4, 12, "-100.00"}, {4, 13, "0.00%"},
                     // Totals.
                     {13, 2, "180.00"}, {13, 5, "230.00"}, {13, 8, "260.00"}, {13, 12, "-30.00"}, {13, 13, "-13.04%"},
                     {13, 17, "120.00"}, {13, 18, "1,000.00"}, {13, 20, "1,120.00"}, {13, 22, "-1,150.00"},
                     {13, 23, "-500.00%"},
                 });
  // The same books give the same statement.
  EXPECT_EQ(accounting::BuildIncomeStatement(Sql(), 2026, 3, false).Cells, s.Cells);
}

TEST_F(IncomeStatementTest, VatRowsWhenShown) {
  const RIncomeStatement s = accounting::BuildIncomeStatement(Sql(), 2026, 3, true);
  ExpectCells(s, {
                     {0, 4, "Total VAT"}, {0, 5, "Total Sales Incl"}, {0, 10, "Total Purchased Incl"},
                     {0, 19, "Total VAT"}, {0, 20, "Total Expenses Incl"}, {0, 25, "Output VAT (sales)"},
                     {0, 26, "Input VAT (stock/exp)"}, {0, 27, "VAT Payable"},
                     // 30 - 3 on sales, 7.5 on the income; 30 - 6 on stock.
                     {1, 4, "34.50"}, {1, 5, "264.50"}, {1, 9, "24.00"}, {1, 10, "184.00"},
                     {1, 19, "18.00"}, {1, 20, "138.00"}, {1, 25, "34.50"}, {1, 26, "42.00"}, {1, 27, "-7.50"},
                     {13, 4, "34.50"}, {13, 5, "264.50"}, {13, 9, "39.00"}, {13, 19, "18.00"}, {13, 20, "1,138.00"},
                 });
}

TEST_F(IncomeStatementTest, TheScreenShowsTheStoredYearAndExportsIt) {
  Form->Write_FinYear(2026);
  Form->Write_FinMonth(3);
  TIncomeStatmentForm f;
  testsupport::ShowOnEveryDisplay(f, QSize(1000, 700), "profit-and-loss");
  EXPECT_EQ(f.windowTitle(), "Cash flow profit and loss");
  EXPECT_EQ(f.Panel1->text(), " 2026 Cash flow profit and loss");
  EXPECT_EQ(f.TheEndFinYear, 2027);
  EXPECT_EQ(f.IncomeGrid->item(0, 1)->text(), "Mar 26");
  EXPECT_EQ(f.IncomeGrid->item(17, 1)->text(), "120.00");
  // The options store the first month; the year goes back to the settings as the screen closes.
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TIncomeOptionForm", [](platform::Form& w) {
      auto& options = dynamic_cast<TIncomeOptionForm&>(w);
      EXPECT_EQ(options.MonthComboBox->currentIndex(), 2);
      options.MonthComboBox->setCurrentIndex(0);
      options.BitBtn1Click();
      return platform::mrOk;
    });
    f.Options2->trigger();
  }
  EXPECT_EQ(Form->Read_FinMonth(), 1);
  EXPECT_EQ(f.IncomeGrid->item(0, 1)->text(), "Jan 26");
  EXPECT_EQ(f.IncomeGrid->item(17, 3)->text(), "120.00");
  f.PrintIncomeStatement(true, true);
  const QString folder = QFileInfo(Form->ExportAccountingFiles("x", false)).path();
  ASSERT_EQ(f.SavedFiles, QStringList({folder + "/IncomeStatment.pdf", folder + "/IncomeStatment.xls"}));
  const QString pdf = testsupport::PdfText(f.SavedFiles[0]);
  for (const char* text : {"2026 Cash flow profit and loss", "Description", "Mar 26", "TOTALS", "GROSS PROFIT",
                           "- cleaning", "1,120.00"})
    EXPECT_TRUE(pdf.contains(text)) << text;
  EXPECT_EQ(platform::LoadSpreadsheet(f.SavedFiles[1]).value(17).value(0), " - cleaning");
  EXPECT_EQ(platform::LoadSpreadsheet(f.SavedFiles[1]).value(17).value(3), "120.00");
  f.YearEdit->setValue(2030);
  f.close();
  EXPECT_EQ(Form->Read_FinYear(), 2030);
}

TEST_F(IncomeStatementTest, ASecondPrintStartsAgainAtTheFirstRow) {
  const RIncomeStatement s = accounting::BuildIncomeStatement(Sql(), 2026, 3, false);
  accounting::TIncomeReport report;
  const QString first = report.Prepare(s, "Shop", "1/1/26").Text();
  EXPECT_TRUE(first.contains("Sales Revenue"));
  EXPECT_TRUE(first.contains("NETT Profit"));
  EXPECT_EQ(report.Prepare(s, "Shop", "1/1/26").Text(), first);
}

}  // namespace
