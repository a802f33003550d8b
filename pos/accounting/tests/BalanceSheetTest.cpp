// The balance sheet on a fixture book of two years whose every figure is known: the windows, each line
// against the figure worked out by hand from the rows, the grid's sections and totals, an empty store, and
// the tab's "Calculate".
#include <QtCore/QLocale>
#include <gtest/gtest.h>

#include "pos/accounting/BalanceSheet.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/accounting/tests/BookFixture.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using accounting::RBalanceSheet;
using platform::Currency;

Currency M(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

TEST(BalanceSheetPeriod, TwelveCalendarMonthsEndingWithTheMonth) {
  const struct {
    int year, month;
    QDate start, end;
  } cases[] = {
      {2024, 3, {2023, 4, 1}, {2024, 3, 31}},
      {2024, 12, {2024, 1, 1}, {2024, 12, 31}},
      {2024, 2, {2023, 3, 1}, {2024, 2, 29}},  // leap year
      {2023, 2, {2022, 3, 1}, {2023, 2, 28}},
  };
  for (const auto& c : cases) {
    const accounting::RBalanceSheetPeriod p = accounting::GetBalanceSheetPeriod(c.year, c.month);
    EXPECT_EQ(p.Start, QDateTime(c.start, QTime(0, 0))) << c.year << "-" << c.month;
    EXPECT_EQ(p.End, QDateTime(c.end, QTime(23, 59, 59, 999))) << c.year << "-" << c.month;
  }
}

TEST(BalanceSheetPeriod, VariancePercent) {
  EXPECT_DOUBLE_EQ(accounting::VariancePercent(M("150"), M("100")), 50);
  EXPECT_DOUBLE_EQ(accounting::VariancePercent(M("-50"), M("100")), -150);
  EXPECT_DOUBLE_EQ(accounting::VariancePercent(M("123"), M("0")), 0);
}

class BalanceSheetTest : public backoffice::BackOfficeTest {
protected:
  static constexpr int kYear = 2026, kMonth = 3;  // this year: Apr 2025 - Mar 2026; previous: Apr 2024 - Mar 2025

  void Transact(int id, QDate date, const char* amount, const char* vat, const char* payment, int category) {
    ExecSql(Sql(),
            "insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID, "
            "DESCRIPTION, USERID, CASHUP) values (?, ?, ?, ?, ?, 7, ?, 2, 'fixture', 10, 'no')",
            {id, date, amount, vat, payment, category});
  }
  void Sale(const char* table, int id, const char* comment, QDate date, const char* total, const char* vat,
            const char* accountStatus = nullptr) {
    ExecSql(Sql(),
            QString("insert into %1 (OPENTABLEID, COMMENT, INVDATESTAMP, OPENTABLEDATE, TOTAL, TABLEVAT, USERID) "
                    "values (?, ?, ?, ?, ?, ?, 10)")
                .arg(table),
            {id, comment, QDateTime(date, QTime(12, 0)), date, total, vat});
    if (accountStatus)
      ExecSql(Sql(), "insert into CLIENTTRANS (TRANSACTIONID, OPENTABLEID, CLIENTID, STATUS) values (?, ?, 1, ?)",
              {id, id, accountStatus});
  }
  void Invoice(int id, QDate date, const char* creditNote, int category, const char* total, const char* vat) {
    ExecSql(Sql(),
            "insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID, EXPENSECATID, CREDITNOTE, PRODUCTNAME, "
            "DATERECEIVED, USERID, TOTAL, VAT) values (?, 'INV', 601, ?, ?, 'Beans', ?, 10, ?, ?)",
            {id, category, creditNote, QDateTime(date, QTime(9, 0)), total, vat});
  }
  void Recon(int id, const char* type, int account, int year, int month, const char* open, const char* close) {
    ExecSql(Sql(),
            "insert into BANKRECON (BANKRECON, TYPE, ACCID, \"YEAR\", \"MONTH\", OPENBALANCE, CLOSINGBALANCE) "
            "values (?, ?, ?, ?, ?, ?, ?)",
            {id, type, account, year, month, open, close});
  }

  void WriteBook() {
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (601, 'Alpha Foods')");
    for (const auto& [id, name] : std::initializer_list<std::pair<int, const char*>>{{2, "FNB Cheque"}, {3, "Savings"}})
      ExecSql(Sql(), "update or insert into BANKACC (BANKACCID, ACCNAME, BALANCE) values (?, ?, 0) matching (BANKACCID)",
              {id, name});
    const struct {
      int id;
      const char *name, *type;
    } categories[] = {{801, "Owner loan", "EQUITY"},        {802, "Capital", "EQUITY"},
                      {803, "Bank loan", "LONG TERM LIABILITIES"}, {804, "Rent in", "INCOME"},
                      {805, "Cleaning", "EXPENSE"},         {806, "Supplier payments", "EXPENSE"}};
    for (const auto& c : categories)
      ExecSql(Sql(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, VAT, FIXED, EXPTYPE) values (?, ?, 'no', 'no', ?)",
              {c.id, c.name, c.type});
    // Previous year. Client account: 115 sold, 23 credited, 40 + 10 from the balance paid with 2 discount.
    Sale("OPENTABEL", 1, "closed", {2024, 6, 10}, "115", "15", "debit");
    Sale("OPENTABEL", 2, "credit", {2024, 7, 1}, "23", "3", "credit");
    Sale("OPENTABLETEMP", 3, "closed", {2024, 8, 1}, "230", "30");  // a cash sale: VAT only
    Transact(1, {2024, 9, 1}, "50", "0", "debit", 804);
    ExecSql(Sql(), "insert into CLIENTPAYMENT (PAYMENTID, AMOUNT, FROMACCBALANCE, DISCOUNT, CLIENTID, TRANSACTID, "
                   "CREDITACC) values (1, 40, 10, 2, 1, 1, 'no')");
    // ...which is also income of 50 without VAT; rent received with 7.5 VAT.
    Transact(2, {2024, 9, 5}, "57.5", "7.5", "debit", 804);
    // Suppliers: 200 + 30 invoiced, a 40 + 6 credit note, 100 paid with 5 discount (its VAT is not input VAT).
    Invoice(1, {2024, 6, 5}, "no", 0, "200", "30");
    Invoice(2, {2024, 6, 20}, "yes", 0, "40", "6");
    Transact(3, {2024, 7, 15}, "100", "13", "credit", 806);
    ExecSql(Sql(), "insert into GOODSDEBIT (GOODSDEBIT, SUPPLIERID, TRANSACTID, DISCOUNT) values (1, 601, 3, 5)");
    Transact(4, {2024, 10, 1}, "115", "15", "credit", 805);  // an expense with 15 VAT
    // Two equity categories both count; the loan on the long-term side.
    Transact(5, {2024, 11, 1}, "1000", "0", "debit", 801);
    Transact(6, {2024, 11, 2}, "500", "0", "debit", 802);
    Transact(7, {2024, 11, 3}, "200", "0", "credit", 801);
    Transact(8, {2024, 11, 4}, "2000", "0", "debit", 803);
    ExecSql(Sql(), "insert into STOCKHOLDING (STHID, TOTALCOST, DATECAPTURED) values (1, 1000, '2024-12-31 10:00')");
    ExecSql(Sql(), "insert into STOCKHOLDING (STHID, TOTALCOST, DATECAPTURED) values (2, 1200, '2025-02-01 10:00')");
    Recon(1, "pett", 1, 2025, 3, "10", "20");
    Recon(2, "bank", 2, 2025, 3, "100", "400");
    Recon(3, "bank", 2, 2024, 3, "7777", "0");  // before the previous window
    // This year: 345 more on account, 300 + 45 invoiced, a credit note stored negative, income VAT reversed.
    Sale("OPENTABEL", 4, "closed", {2025, 5, 1}, "345", "45", "debit");
    Invoice(3, {2025, 7, 1}, "no", 0, "300", "45");
    Invoice(4, {2025, 6, 1}, "yes", 0, "-20", "-3");
    Transact(9, {2025, 8, 1}, "11.5", "1.5", "credit", 804);
    Transact(10, {2025, 9, 1}, "500", "0", "credit", 803);
    ExecSql(Sql(), "insert into STOCKHOLDING (STHID, TOTALCOST, DATECAPTURED) values (3, 1500, '2026-03-31 10:00')");
    ExecSql(Sql(), "insert into STOCKHOLDING (STHID, TOTALCOST, DATECAPTURED) values (4, 3000, '2026-04-01 00:00')");
    Recon(4, "pett", 1, 2026, 1, "5", "15");
    Recon(5, "bank", 2, 2025, 12, "400", "600");
    Recon(6, "bank", 2, 2026, 4, "9999", "0");  // after the window
    Commit();
  }

  accounting::RBalanceSheetResult Calculate() {
    return accounting::CalculateBalanceSheet(Sql(), QDate(2024, 1, 1), kYear, kMonth);
  }
};

TEST_F(BalanceSheetTest, EachLineIsTheFigureOfTheRows) {
  WriteBook();
  const accounting::RBalanceSheetResult r = Calculate();
  EXPECT_EQ(r.ThisYear.Start.date(), QDate(2025, 4, 1));
  EXPECT_EQ(r.PrevYear.End.date(), QDate(2025, 3, 31));
  const struct {
    const char *description, *type, *thisYear, *previousYear;
  } expected[] = {
      // 115 + 345 - 23 - 2 discount - 50 paid, from the system start.
      {"Control Clients", "CAssets", "385", "40"},
      // 230 + 345 invoiced - 46 - 23 credited - 105 paid.
      {"Control Suppliers", "CLiabilities", "401", "79"},
      // Sales VAT 45 - 3 + income 7.5; this year 45 - 1.5 reversed.
      {"VAT Output", "CLiabilities", "43.5", "49.5"},
      // 15 + 30 - 6, then 45 - 3 more.
      {"VAT Input", "CAssets", "81", "39"},
      {"Stock On Hand", "CAssets", "1500", "1200"},
      {"Cash On Hand", "CAssets", "20", "30"},
      {"FNB Cheque", "CAssets", "1000", "500"},
      {"Savings", "CAssets", "0", "0"},
      {"Equity", "Equity", "0", "1300"},
      {"Long Term Liabilities", "LTLiabilities", "-500", "2000"},
  };
  ASSERT_EQ(r.Lines.size(), std::size(expected));
  for (int i = 0; i < r.Lines.size(); ++i) {
    const RBalanceSheet& l = r.Lines[i];
    SCOPED_TRACE(l.Description.toStdString());
    EXPECT_EQ(l.Description, expected[i].description);
    EXPECT_EQ(l.BalSheetType, expected[i].type);
    EXPECT_EQ(l.ThisYear, M(expected[i].thisYear));
    EXPECT_EQ(l.PreviousYear, M(expected[i].previousYear));
    EXPECT_DOUBLE_EQ(l.Variance, accounting::VariancePercent(l.ThisYear, l.PreviousYear));
    EXPECT_TRUE(l.AccNo.isEmpty());
  }
  // The same books give the same sheet.
  EXPECT_EQ(Calculate().Lines, r.Lines);
}

// Cell text of the grid row whose first or second column reads pCaption.
QStringList RowOf(const QList<QStringList>& rows, const QString& pCaption) {
  for (const QStringList& row : rows)
    if (row.value(0) == pCaption || row.value(1) == pCaption) return row;
  return {};
}

double Num(const QString& text) { return QLocale(QLocale::English, QLocale::UnitedStates).toDouble(text); }

TEST_F(BalanceSheetTest, TheGridBalances) {
  WriteBook();
  const QList<QStringList> rows = accounting::TBalanceSheetGrid::Build(Calculate().Lines, "2026", "2025");
  EXPECT_EQ(rows[0], (QStringList{"Account No", "Description", "2026", "2025", "Variance %"}));
  EXPECT_EQ(RowOf(rows, "FNB Cheque"), (QStringList{"", "FNB Cheque", "1,000.00", "500.00", "100.00"}));
  // Assets 385 + 81 + 1500 + 20 + 1000 this year, 40 + 39 + 1200 + 30 + 500 the year before.
  EXPECT_EQ(RowOf(rows, "Total Assets").mid(2, 2), (QStringList{"2,986.00", "1,809.00"}));
  EXPECT_EQ(RowOf(rows, "Total Current Assets").mid(2, 2), (QStringList{"2,986.00", "1,809.00"}));
  // Liabilities and equity: 401 + 43.5 - 500 + 0; 79 + 49.5 + 2000 + 1300, every equity category counted.
  EXPECT_EQ(RowOf(rows, "Total Liabilities").mid(2, 2), (QStringList{"-55.50", "3,428.50"}));
  EXPECT_EQ(RowOf(rows, "Total Equity").mid(2, 2), (QStringList{"0.00", "1,300.00"}));
  for (int column : {2, 3})
    EXPECT_DOUBLE_EQ(Num(RowOf(rows, "Total Assets")[column]),
                     Num(RowOf(rows, "Total Liabilities")[column]) + Num(RowOf(rows, "Nett Profit")[column]))
        << column;
}

TEST_F(BalanceSheetTest, AnEmptyStoreShowsEveryHeadingAtZero) {
  const accounting::RBalanceSheetResult r = Calculate();
  for (const RBalanceSheet& l : r.Lines) {
    EXPECT_TRUE(l.ThisYear.IsZero() && l.PreviousYear.IsZero() && l.Variance == 0) << l.Description.toStdString();
    EXPECT_NE(l.Description, "Cash") << "the cash account is never a bank line";
  }
  const QList<QStringList> rows = accounting::TBalanceSheetGrid::Build(r.Lines, "2026", "2025");
  QStringList captions;
  for (const QStringList& row : rows) captions << row[0];
  QStringList shown;
  for (const QString& c : captions)
    if (!c.isEmpty()) shown << c;
  EXPECT_EQ(shown, (QStringList{"Account No", "Current Assets", "Total Current Assets", "Fixed Assets",
                                "Total Fixed Assets", "Nett Profit", "Total Assets", "Current Liabilities",
                                "Total Current Liabilities", "Long Term Liabilities", "Total Long term Liabilities",
                                "Equity", "Total Equity", "Total Liabilities"}));
  // The Fixed Assets heading is followed at once by its total.
  const int fixed = int(captions.indexOf("Fixed Assets"));
  EXPECT_EQ(captions.value(fixed + 1), "Total Fixed Assets");
  for (const char* total : {"Total Assets", "Nett Profit", "Total Liabilities"})
    EXPECT_EQ(RowOf(rows, total).mid(2), (QStringList{"0.00", "0.00", "0.00"})) << total;
}

// The client account counts each sale once however many account rows it has, from the books' first day on:
// a sale before the start, a sale of each year, one credited, one on two rows and one in the current sales.
TEST_F(BalanceSheetTest, ClientAccountSalesCountOnceEachFromTheStart) {
  Sale("OPENTABEL", 1, "closed", {2023, 12, 31}, "999", "0", "debit");  // before the start
  Sale("OPENTABEL", 2, "closed", {2024, 1, 1}, "100", "13", "debit");
  ExecSql(Sql(), "insert into CLIENTTRANS (TRANSACTIONID, OPENTABLEID, CLIENTID, STATUS) values (90, 2, 1, 'debit')");
  Sale("OPENTABLETEMP", 3, "closed", {2025, 3, 31}, "50", "6.52", "debit");
  Sale("OPENTABEL", 4, "credit", {2025, 4, 1}, "20", "0", "credit");
  Sale("OPENTABLETEMP", 5, "closed", {2026, 3, 31}, "7", "0", "debit");
  Sale("OPENTABEL", 6, "closed", {2026, 4, 1}, "888", "0", "debit");  // after the window
  Commit();
  const accounting::RBalanceSheetResult r = Calculate();
  ASSERT_FALSE(r.Lines.isEmpty());
  EXPECT_EQ(r.Lines[0].Description, "Control Clients");
  EXPECT_EQ(r.Lines[0].PreviousYear, M("150"));
  EXPECT_EQ(r.Lines[0].ThisYear, M("137")) << "150 - 20 + 7";
}

// A store with more ledger categories than one "in" list takes gives the same lines as the fixture book,
// and rows of categories outside the ledger count nowhere.
TEST_F(BalanceSheetTest, ManyLedgerCategoriesAndOtherRowsLeaveTheFiguresAsTheyAre) {
  WriteBook();
  const QList<RBalanceSheet> expected = Calculate().Lines;
  ExecSql(Sql(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, VAT, FIXED, EXPTYPE) values "
                 "(899, 'Till float', 'no', 'no', 'CASH FLOW')");
  Transact(50, {2025, 5, 1}, "230", "30", "credit", 899);
  Commit();
  EXPECT_EQ(Calculate().Lines, expected);
  ExecSql(Sql(),
          "execute block as declare i integer = 0; begin while (i < 1600) do begin "
          "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, VAT, FIXED, EXPTYPE) "
          "values (5000 + :i, 'Spare ' || :i, 'no', 'no', 'EXPENSE'); i = i + 1; end end");
  Commit();
  EXPECT_EQ(Calculate().Lines, expected);
  Transact(51, {2025, 5, 2}, "23", "3", "credit", 6100);  // an expense of one of the many categories
  Commit();
  const QList<RBalanceSheet> withExpense = Calculate().Lines;
  ASSERT_EQ(withExpense.size(), expected.size());
  EXPECT_EQ(withExpense[3].Description, "VAT Input");
  EXPECT_EQ(withExpense[3].ThisYear, expected[3].ThisYear + M("3"));
}

TEST_F(BalanceSheetTest, CalculateFillsTheTab) {
  WriteBook();
  TPeticashTableForm form;
  form.cbMonth->setCurrentIndex(kMonth - 1);
  form.YearEdit->setValue(kYear);
  form.Button5->click();
  EXPECT_EQ(form.gBalanceSheet, Calculate().Lines);
  EXPECT_TRUE(form.Label16->text().startsWith("2026 Period: From ")) << form.Label16->text().toStdString();
  EXPECT_TRUE(form.Label17->text().startsWith("2025 Period: From "));
  ASSERT_GT(form.sgBalanceSheet->rowCount(), 20);
  EXPECT_EQ(form.sgBalanceSheet->item(0, 2)->text(), "2026");
  bool seen = false;
  for (int r = 0; r < form.sgBalanceSheet->rowCount(); ++r)
    if (form.sgBalanceSheet->item(r, 1) && form.sgBalanceSheet->item(r, 1)->text() == "Control Clients") {
      EXPECT_EQ(form.sgBalanceSheet->item(r, 2)->text(), "385.00");
      seen = true;
    }
  EXPECT_TRUE(seen);
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    ASSERT_TRUE(booktest::ShowOnDisplay(form, size));
    // Showing the screen puts the boxes on the financial year end; the sheet is for the fixture's month.
    form.cbMonth->setCurrentIndex(kMonth - 1);
    form.YearEdit->setValue(kYear);
    form.Button5->click();
    form.PageControl2->setCurrentWidget(form.TabSheet2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(form));
    if (size == QSize(1024, 768)) testsupport::Screenshot(form, "balance-sheet");
  }
}

}  // namespace
