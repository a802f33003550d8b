// The back-office book on the fixture month: every view's rows, grouping, layout and totals, the sales and
// stock rows of the ledger-account views, the summary bar's rules, the row position kept by a rebuild, the
// typed filters and the petty-cash searches.
#include <gtest/gtest.h>

#include "pos/accounting/BookViews.h"
#include "pos/accounting/tests/BookFixture.h"

namespace {

using accounting::BookViews;
using accounting::MoneyOf;
using accounting::RBookFilter;
using accounting::TFilterOutcome;
using booktest::kFrom;
using booktest::kTo;
using platform::Currency;

// Expected amounts are parsed from decimal text, so a total such as 22.5 is compared as an exact
// Currency and not as a floating-point number.
Currency M(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

// GoogleTest builds a new fixture object for each test, so the view, filter, period and pending
// sales check held in Book never carry over from one test to the next. Within a test they do carry
// over, and several tests rely on that.
class BookViewsTest : public booktest::BookTest {
protected:
  // Book is a member and so already constructed when this runs; the base set-up goes first, then
  // the period is set, since a view can be shown straight after this.
  void SetUp() override {
    BookTest::SetUp();
    Book.StartDate = QDateTime(kFrom, QTime(0, 0));
    // The end is the last millisecond of kTo, so the period takes in the whole of its last day and
    // not just midnight.
    Book.EndDate = QDateTime(kTo, QTime(23, 59, 59, 999));
  }
  // A column of every row on show, as text.
  QStringList Column(const QString& field) const {
    // Values come back in the order of the rows on show, so comparing a whole column with a list
    // checks the sorting as well as the content.
    QStringList values;
    const int f = Book.CDataSet.FieldIndex(field);
    for (int row = 0; row < Book.CDataSet.RecordCount(); ++row) {
      const QVariant v = Book.CDataSet.Value(row, f);
      // Money is written with two decimals whatever its scale, which is why expected cells read
      // "230.00" while expected totals, compared as Currency, may read "230". Other types use
      // their plain text.
      values << (v.metaType() == QMetaType::fromType<Currency>() ? MoneyOf(v).Format(2) : v.toString());
    }
    return values;
  }
  // update_Grid takes no argument and builds the view that SortInt names, so SortInt has to be set
  // first. A later bare update_Grid builds the same view again.
  void Show(int sortInt) {
    Book.SortInt = sortInt;
    Book.update_Grid();
  }
  BookViews Book;
};

// The figures of the views tie together, which helps when fixture rows change. The sales, stock,
// expense and "Cash off - All grouped" views split up the full ledger summary: rows 1 + 0 + 4 + 3
// = 8, credit 0 + 0 + 1150 + 20 = 1170, debit 50 + 0 + 100 + 350 = 500, VAT on debit 7.5 + 0 + 15
// + 45 = 67.5. The stock view is empty here because Load_PL_AsPer is not called in this test.
TEST_F(BookViewsTest, EveryViewListsGroupsAndTotalsItsRows) {
  const struct {
    int sortInt;
    bool details;  // the quick view's "category details"
    const char* caption;
    const char* kind;
    const char* layout;
    bool editable;
    int rows;
    const char* field;  // a column and its first row's value
    const char* first;
    const char *credit, *debit, *vatCredit, *vatDebit;  // totals excluding VAT
  } cases[] = {
      {2, false, "Ledger Account Summary: all", "cash_flow", "all_cat", false, 8, "ExpenseCat", "BANK CHARGES", "1170",
       "500", "22.5", "67.5"},
      {2, true, "Ledger Details: all", "detail", "detail_cat", true, 11, "Description", "Cashup drawer 1", "1170", "500",
       "22.5", "67.5"},
      {26, false, "Ledger Account Summary: sales", "cash_flow", "all_cat", false, 1, "ExpenseCat", "INCOME OTHER", "0",
       "50", "0", "7.5"},
      {27, false, "Ledger Account Summary: stock", "cash_flow", "all_cat", false, 0, "ExpenseCat", "", "0", "0", "0",
       "0"},
      {29, false, "Ledger Account Summary: expense", "cash_flow", "all_cat", false, 4, "ExpenseCat", "BANK CHARGES",
       "1150", "100", "22.5", "15"},
      {3, false, "Category details: EXPENSE - GENERAL EXPENSES", "detail", "detail_cat", true, 4, "INVOICENO", "INV-7",
       "130", "100", "19.5", "15"},
      {4, false, "Supplier: Corner Shop", "cash_flow", "detail_cat", true, 3, "InvNo", "INV-7", "110", "50", "16.5",
       "7.5"},
      {10, false, "Expenses for creditors", "creditor", "all_goods", false, 2, "CreditNote", "no", "23", "115", "0", "0"},
      {11, false, "Creditors Expense details", "creditor", "detail_goods", true, 2, "InvoiceNo", "S-100", "23", "115",
       "0", "0"},
      {32, false, "Cash off - All grouped", "cash_flow", "all_cat", false, 3, "ExpenseCat", "CASH SALES", "20", "350",
       "0", "45"},
      {28, false, "Cash off - All details", "cash_flow", "detail_cat", false, 3, "Description", "Cashup drawer 1", "20",
       "300", "0", "45"},
      {12, false, "Cash off - Cash grouped", "cash_flow", "all_cat", false, 1, "TotInc", "230.00", "0", "200", "0",
       "30"},
      {1, false, "Cash off - Cash details", "cash_flow", "detail_cat", false, 1, "Description", "Cashup drawer 1", "0",
       "200", "0", "30"},
      // The grouped cash-up views count every row of their account, the detail views the cash-up's only.
      {13, false, "Cash off - Bank grouped", "cash_flow", "all_cat", false, 2, "ExpenseCat", "CASH SALES", "0", "150",
       "0", "15"},
      {5, false, "Cash off - Bank details", "cash_flow", "detail_cat", false, 1, "Description", "Cashup card", "0",
       "100", "0", "15"},
      {30, false, "Cash off - Other grouped", "cash_flow", "all_cat", false, 1, "ExpenseCat", "FROM CASH DRAWER", "20",
       "0", "0", "0"},
      {31, false, "Cash off - Other details", "cash_flow", "detail_cat", false, 1, "Description", "Float out", "20", "0",
       "0", "0"},
      {22, false, "Group bank payments", "detail", "group_col", false, 3, "Method", "Bank Charges", "20", "200", "3",
       "22.5"},
      {19, false, "Bank details grouped", "cash_flow", "all_cat", false, 2, "ExpenseCat", "BANK CHARGES", "20", "50",
       "3", "7.5"},
      {23, false, "Bank details", "detail", "all_col", true, 2, "Supplier", "The Bank", "20", "50", "3", "7.5"},
      {24, false, "Group cash payments", "detail", "group_col", false, 2, "Amount", "126.50", "110", "200", "16.5",
       "30"},
      {18, false, "Cash details grouped", "cash_flow", "all_cat", false, 1, "TotInc", "126.50", "110", "0", "16.5", "0"},
      {25, false, "Cash details", "detail", "all_col", true, 2, "Description", "Cleaning stuff", "110", "0", "16.5",
       "0"},
      {21, false, "Pay methods grouped", "detail", "group_col", false, 6, "Method", "Bank Charges", "1150", "400",
       "19.5", "52.5"},
      {20, false, "Detailed transaction list", "detail", "all_col", true, 4, "Description", "Cleaning stuff", "130",
       "50", "19.5", "7.5"},
  };
  // The category view (3) and the supplier view (4) build nothing without a choice, so both
  // choices are made before the loop. They do not narrow the other views: the full summary has 8
  // rows with or without them.
  Book.CatID = 44;
  Book.CatText = "EXPENSE - GENERAL EXPENSES";
  Book.SuppID = 501;
  Book.SuppText = "Corner Shop";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    // One Book runs through all the cases, so the flag is written each time and before Show;
    // otherwise the "Ledger Details" case would leave details switched on for the cases after it.
    Book.gPLDetails = c.details;
    Show(c.sortInt);
    EXPECT_EQ(Book.Caption, c.caption);
    EXPECT_EQ(Book.infostr, c.kind);
    EXPECT_EQ(Book.print_Str, c.layout);
    EXPECT_EQ(Book.CanEditFlag, c.editable);
    EXPECT_EQ(Book.Layout.size(), 13);
    // A wrong row count ends the test here, with the categories found in the message, since the
    // first value and the totals below would mean little on the wrong rows.
    ASSERT_EQ(Book.CDataSet.RecordCount(), c.rows) << Column("ExpenseCat").join("|").toStdString();
    // value(0) gives an empty string for an empty list, so the stock case with no rows passes with
    // "" and needs no branch of its own.
    EXPECT_EQ(Column(c.field).value(0), c.first);
    const accounting::RBookTotals t = Book.SetTotal_Edits(true);
    EXPECT_EQ(t.Credit, M(c.credit));
    EXPECT_EQ(t.Debit, M(c.debit));
    EXPECT_EQ(t.VatCredit, M(c.vatCredit));
    EXPECT_EQ(t.VatDebit, M(c.vatDebit));
  }
}

// Rows are grouped by account and by direction together, so an account with money both ways takes
// two rows, as GENERAL EXPENSES does at indexes 4 and 5. The mid(4, 2) calls below pick out that
// pair and depend on the sorted order checked first.
TEST_F(BookViewsTest, LedgerSummaryGroupsPerAccountAndDirection) {
  Show(2);
  EXPECT_EQ(Column("ExpenseCat"), QStringList({"BANK CHARGES", "CASH SALES", "CREDIT CARD SALES", "FROM CASH DRAWER",
                                               "GENERAL EXPENSES", "GENERAL EXPENSES", "INCOME OTHER", "SALARY"}));
  // General expenses paid: two petty-cash rows and the credit note of an invoice; received: the invoice.
  EXPECT_EQ(Column("Payment").mid(4, 2), QStringList({"credit", "debit"}));
  // The paid side is 115.00 + 11.50 from petty cash and 23.00 from the credit note, 149.50 in all;
  // without VAT that is 130.00, and 19.50 is the VAT. Credit and debit are not netted against each
  // other.
  EXPECT_EQ(Column("TotInc").mid(4, 2), QStringList({"149.50", "115.00"}));
  EXPECT_EQ(Column("Total").mid(4, 2), QStringList({"130.00", "100.00"}));
  EXPECT_EQ(Column("VAT").mid(4, 2), QStringList({"19.50", "15.00"}));
  EXPECT_EQ(Column("ExpType").value(1), "CASH FLOW");
}

// Rows with a negative EXPENSECATID are the sales and stock rows, which do not come from ledger
// entries. They appear once Load_PL_AsPer has filled the arrays for the period and a view has been
// built after it; loading alone does not change the grid.
TEST_F(BookViewsTest, SalesAndStockRowsFollowThePeriodChoiceAndSkipZeros) {
  Show(2);
  EXPECT_FALSE(Column("EXPENSECATID").contains("-11"));  // no period chosen yet
  Book.Load_PL_AsPer();
  // The dates are formatted with the same locale call the descriptions are expected to follow, so
  // the test does not depend on the regional settings of the machine.
  const QString dates =
      QLocale().toString(kFrom, QLocale::ShortFormat) + " to " + QLocale().toString(kTo, QLocale::ShortFormat);
  // Cash sales have a space before the colon, while the credits and stock texts below have none,
  // so this prefix cannot be shared with them.
  const QString period = " : From " + dates;
  EXPECT_EQ(Book.gSalesAsPerPL[0].Category, "Cash Sales");
  EXPECT_EQ(Book.gSalesAsPerPL[0].Description, "Cash Sales" + period);
  EXPECT_EQ(Book.gSalesAsPerPL[2].Category, "Debtors");
  EXPECT_EQ(Book.gSalesAsPerPL[1].Description, "Cash Sales Credits: From " + dates);
  EXPECT_TRUE(Book.gSalesAsPerPL[3].Category.isEmpty());  // no credited account sale
  EXPECT_EQ(Book.gStockAsPerPL[0].Description, "Goods received: From " + dates);
  EXPECT_EQ(Book.gStockAsPerPL[1].Description, "Goods credited: From " + dates);

  const struct {
    int sortInt;
    bool details;
    QStringList keys;  // the rows below zero, in order
  } cases[] = {
      {2, false, {"-11", "-1111", "-2222", "-33", "-44"}},
      {2, true, {"-11", "-1111", "-2222", "-33", "-44"}},
      {26, false, {"-11", "-1111", "-2222"}},
      {27, false, {"-33", "-44"}},
      {29, false, {}},
  };
  // The summary and the details show the same five keys, the sales view its three, the stock view
  // its two and the expense view none, so the split holds for these rows too.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sortInt << (c.details ? " details" : ""));
    Book.gPLDetails = c.details;
    Show(c.sortInt);
    QStringList keys;
    // toInt gives 0 for text that is not a number, so such a cell is not mistaken for one of the
    // negative keys.
    for (const QString& k : Column("EXPENSECATID"))
      if (k.toInt() < 0) keys << k;
    EXPECT_EQ(keys, c.keys);
  }
  // Each row carries the totals as the profit and loss counts them; in the details its key twice more.
  Book.gPLDetails = true;
  // The last case above left the expense view on show with details off, so both the flag and the
  // view are set again.
  Show(2);
  // The extra rows stand after the ledger entries: 11 detail rows plus 5 make 16, so the first of
  // them is at index 11.
  const int first = Book.CDataSet.RecordCount() - 5;
  // The order on show is not that of gSalesAsPerPL: Debtors, index 2 there, comes before the cash
  // sales credits, index 1. Directions are also the reverse of the ledger entries, where money
  // received is a debit: here sales are credits and goods received are debits.
  const struct {
    const char *category, *totInc, *total, *vat, *payment, *type;
  } rows[] = {{"Cash Sales", "230.00", "200.00", "30.00", "credit", "INCOME"},
              {"Debtors", "115.00", "100.00", "15.00", "credit", "INCOME"},
              {"Cash Sales", "23.00", "20.00", "3.00", "debit", "INCOME"},
              {"GOODS RECEIVED", "230.00", "200.00", "30.00", "debit", "STOCK"},
              {"GOODS RECEIVED", "46.00", "40.00", "6.00", "credit", "STOCK"}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(rows[i].category);
    EXPECT_EQ(Column("ExpenseCat")[first + i], rows[i].category);
    EXPECT_EQ(Column("TotInc")[first + i], rows[i].totInc);
    EXPECT_EQ(Column("Total")[first + i], rows[i].total);
    EXPECT_EQ(Column("VAT")[first + i], rows[i].vat);
    EXPECT_EQ(Column("Payment")[first + i], rows[i].payment);
    EXPECT_EQ(Column("ExpType")[first + i], rows[i].type);
    EXPECT_EQ(Column("GOODSID")[first + i], Column("EXPENSECATID")[first + i]);
    EXPECT_EQ(Column("TransactID")[first + i], Column("EXPENSECATID")[first + i]);
  }
  EXPECT_EQ(Column("Description")[first + 3], "Goods received: From " + dates);
}

// The flag given to SetTotal_Edits decides whether Credit and Debit leave out VAT (true) or
// include it (false). The VAT figure is the same either way, as INV-7 shows: 100 or 115, with 15
// VAT both times.
TEST_F(BookViewsTest, SummaryBarRules) {
  // Before any view: zeros.
  accounting::RBookTotals t = Book.SetTotal_Edits(true);
  EXPECT_TRUE(t.Credit.IsZero() && t.Debit.IsZero() && t.Nett().IsZero() && t.Vat().IsZero());

  // One petty-cash credit of 115.00 with 15.00 VAT.
  ASSERT_TRUE(Book.findPettyInv("INV-7"));
  ASSERT_EQ(Book.CDataSet.RecordCount(), 1);
  t = Book.SetTotal_Edits(true);
  EXPECT_EQ(t.Credit, M("100"));
  EXPECT_EQ(t.Vat(), M("15"));
  t = Book.SetTotal_Edits(false);
  EXPECT_EQ(t.Credit, M("115"));
  EXPECT_EQ(t.Vat(), M("15"));
  EXPECT_EQ(t.Nett(), M("115"));

  // A view without rows leaves a pending sales check for the next view that has rows.
  Book.gCheckSalesTotal = M("999");
  Book.StartDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
  Book.EndDate = QDateTime(QDate(2026, 1, 31), QTime(23, 59, 59));
  Show(32);
  ASSERT_TRUE(Book.CDataSet.IsEmpty());
  t = Book.SetTotal_Edits(true);
  EXPECT_TRUE(t.Credit.IsZero() && t.Debit.IsZero());
  EXPECT_FALSE(t.SalesCheckFailed);
  EXPECT_EQ(Book.gCheckSalesTotal, M("999"));
  Book.StartDate = QDateTime(kFrom, QTime(0, 0));
  Book.EndDate = QDateTime(kTo, QTime(23, 59, 59));
  Show(32);
  t = Book.SetTotal_Edits(true);
  EXPECT_TRUE(t.SalesCheckFailed);
  EXPECT_TRUE(Book.gCheckSalesTotal.IsZero());
  // A sales total that equals the cash-up's nett passes, and is consumed as well.
  Book.gCheckSalesTotal = t.Nett();
  t = Book.SetTotal_Edits(true);
  EXPECT_FALSE(t.SalesCheckFailed);
  EXPECT_TRUE(Book.gCheckSalesTotal.IsZero());
}

// Row numbers start at 1. Row 3 of 8 is kept by a rebuild, while row 8, the last, goes back to row
// 1.
TEST_F(BookViewsTest, RebuildKeepsTheRowUnlessItWasTheLast) {
  Show(2);
  ASSERT_EQ(Book.CDataSet.RecordCount(), 8);
  Book.CDataSet.SetRecNo(3);
  Book.update_Grid();
  EXPECT_EQ(Book.CDataSet.RecNo(), 3);
  Book.CDataSet.SetRecNo(8);
  Book.update_Grid();
  EXPECT_EQ(Book.CDataSet.RecNo(), 1);
}

// 3 and 4 need a category or supplier that this test never chooses, and 99 and 0 name no view.
// RunView must report false before it touches the caption or the rows, so the summary with its 8
// rows stays on show.
TEST_F(BookViewsTest, SelectorsWithoutAChoiceBuildNothing) {
  Show(2);
  const QString caption = Book.Caption;
  for (int sortInt : {3, 4, 99, 0}) {
    EXPECT_FALSE(Book.RunView(sortInt)) << sortInt;
    EXPECT_EQ(Book.Caption, caption);
    EXPECT_EQ(Book.CDataSet.RecordCount(), 8);
  }
}

// A new filter replaces the one before it: "M" finds two rows straight after a filter that left
// none. Text is matched from its start and without regard to letter case, which is why a lone
// quote does not find "O'Brien rent" although the name contains one. Amounts are compared by
// value, so "115" finds 115.00 and "1" finds nothing. Text that is not a number also drops the
// filter in force and brings back all four rows.
TEST_F(BookViewsTest, FiltersTakeTheTextAsItStands) {
  Show(20);  // the petty-cash entries with their descriptions and amounts
  ASSERT_EQ(Book.CDataSet.RecordCount(), 4);
  const struct {
    const char* field;
    QString text;
    TFilterOutcome outcome;
    QStringList descriptions;
  } cases[] = {
      {"Description", "o'brien", TFilterOutcome::Applied, {"O'Brien rent"}},  // the quote is searched for
      {"Description", "'", TFilterOutcome::Applied, {}},
      {"Description", "M", TFilterOutcome::Applied, {"Monthly fee", "Milk"}},
      {"Supplier", "the", TFilterOutcome::Applied, {"Monthly fee"}},
      {"Payment", "DEB", TFilterOutcome::Applied, {"O'Brien rent"}},
      {"Amount", "115", TFilterOutcome::Applied, {"Cleaning stuff"}},
      {"Amount", "11.50", TFilterOutcome::Applied, {"Milk"}},
      {"Amount", "1", TFilterOutcome::Applied, {}},  // a number is matched whole
      {"Amount", "ten", TFilterOutcome::NotNumber, {"Cleaning stuff", "Monthly fee", "O'Brien rent", "Milk"}},
      {"Description", "", TFilterOutcome::Removed, {"Cleaning stuff", "Monthly fee", "O'Brien rent", "Milk"}},
      {"", "x", TFilterOutcome::Removed, {"Cleaning stuff", "Monthly fee", "O'Brien rent", "Milk"}},
      {"InvoiceNo", "x", TFilterOutcome::NoField, {"Cleaning stuff", "Monthly fee", "O'Brien rent", "Milk"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << " " << c.text.toStdString());
    EXPECT_EQ(Book.Filter({c.field, c.text}), c.outcome);
    EXPECT_EQ(Column("Description"), c.descriptions);
  }
  Book.Filter({"Payment", "credit"});
  // Totals follow the filter: this view has 50 on the debit side, and hiding its one debit row
  // brings that to zero.
  EXPECT_EQ(Book.SetTotal_Edits(true).Debit, Currency());
  Book.Clear_Filter();
  EXPECT_EQ(Book.CDataSet.RecordCount(), 4);
  EXPECT_FALSE(Book.Filtered());
}

// Unlike the filters, findDesc respects letter case and matches anywhere in the text, so "i" finds
// "Milk". "%" is an ordinary character and no wildcard, and an empty text finds nothing instead of
// everything.
TEST_F(BookViewsTest, InvoiceAndDescriptionSearches) {
  // The whole invoice number, of any date; the description's text with its letter case.
  EXPECT_TRUE(Book.findPettyInv("INV-7"));
  EXPECT_EQ(Column("InvNo"), QStringList({"INV-7"}));
  EXPECT_EQ(Book.Caption, "Invoice: INV-7");
  EXPECT_EQ(Book.infostr, "cash_flow");
  EXPECT_TRUE(Book.CanEditFlag);
  EXPECT_TRUE(Book.findPettyInv("OLD-1"));
  EXPECT_FALSE(Book.findPettyInv("INV"));
  EXPECT_EQ(Book.Caption, "Invoice: OLD-1");  // a failed search leaves the view
  EXPECT_EQ(Column("InvNo"), QStringList({"OLD-1"}));
  EXPECT_TRUE(Book.findDesc("O'Brien"));
  EXPECT_EQ(Column("Description"), QStringList({"O'Brien rent"}));
  EXPECT_EQ(Book.Caption, "Description: O'Brien");
  EXPECT_FALSE(Book.findDesc("o'brien"));
  EXPECT_FALSE(Book.findDesc("%"));
  EXPECT_FALSE(Book.findDesc(""));
  EXPECT_TRUE(Book.findDesc("i"));
  EXPECT_EQ(Column("Description"), QStringList({"Cleaning stuff", "Milk", "O'Brien rent"}));
}

// Sorted as text, "1000.00" would come before "107.50" and "23.00" after "146.50", so the expected
// order proves a comparison by value.
TEST_F(BookViewsTest, MoneySortsAsMoney) {
  Show(21);
  ASSERT_TRUE(MainForm->SortCustomClientDataSet(&Book.CDataSet, "Amount", true));
  EXPECT_EQ(Column("Amount"), QStringList({"23.00", "107.50", "115.00", "146.50", "230.00", "1000.00"}));
  // The same call on the same field again turns the order round, which puts the largest amount
  // first.
  ASSERT_TRUE(MainForm->SortCustomClientDataSet(&Book.CDataSet, "Amount", true));
  EXPECT_EQ(Column("Amount").value(0), "1000.00");
}

}  // namespace
