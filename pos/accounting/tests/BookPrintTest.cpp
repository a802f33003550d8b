// Printing the back office's book: the two layouts' running VAT, the columns each grid layout binds, the
// files of the accounting export (PDF and spreadsheet, ":" dropped from the name) and the balance sheet's
// row source.
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Spreadsheet.h"
#include "pos/accounting/MoneyReports.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/accounting/PettyReportDetails.h"
#include "pos/accounting/PettyReportU.h"
#include "pos/accounting/tests/BookFixture.h"

namespace {

using booktest::kFrom;
using booktest::kTo;
using platform::Currency;

// A view of the book as the grid holds it: Description, VAT and Payment, money as money.
TClientDataSet View(std::initializer_list<std::tuple<const char*, const char*, const char*>> rows) {
  // Amount is set to ten times the VAT, so the two money columns hold different figures and one
  // cannot pass for the other in a printed page.
  TClientDataSet set;
  QList<QVariantList> data;
  for (const auto& [description, vat, payment] : rows)
    data << QVariantList{description, accounting::MoneyValue(Currency::FromString(QString::fromLatin1(vat))), payment,
                         accounting::MoneyValue(Currency::FromString(QString::fromLatin1(vat)) * 10)};
  // The names have to stand in the same order as the values of each row above.
  set.SetData({"Description", "VAT", "Payment", "Amount"}, data);
  return set;
}

// The running VAT's caption and figure as the last page shows them; empty when it is not shown.
QString FooterVAT(const platform::PreparedReport& report) {
  // The search matches whole lines, so "VAT" does not stop at "VAT TOTAL" itself. Taking the last
  // "VAT TOTAL" leads to the final page, and the line after the next "VAT" is the figure. If a
  // caption is missing or nothing follows it, the result is empty.
  const QStringList lines = report.TextLines();
  const qsizetype totals = lines.lastIndexOf("VAT TOTAL");
  const qsizetype at = totals < 0 ? -1 : lines.indexOf("VAT", totals);
  return at < 0 || at + 1 >= lines.size() ? QString() : lines[at + 1];
}

// The three rows give 15 + 15 - 5 = 25 and the two rows 15 - 5 = 10. Payment is spelt credit,
// CREDIT and Credit, so the sign must not depend on upper or lower case.
TEST(BookReportTest, TheRunningVATCountsCreditsUpAndDebitsDownOnBothLayouts) {
  const TClientDataSet three = View({{"Paper", "15", "credit"}, {"Ink", "15", "CREDIT"}, {"Refund", "5", "debit"}});
  const TClientDataSet two = View({{"Paper", "15", "Credit"}, {"Refund", "5", "debit"}});
  const struct {
    bool detail;
    const TClientDataSet* rows;
    const char* field;  // VATText's binding
    QString shown;      // "" when the figure and its caption are hidden
  } cases[] = {
      {true, &three, "VAT", Currency::FromString(u"25").FormatCurrency()},
      {false, &two, "VAT", Currency::FromString(u"10").FormatCurrency()},
      // The layouts' own binding "Vat" is not the field "VAT": no running figure.
      {true, &three, "Vat", ""},
      {false, &two, "Vat", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.detail ? "detail " : "expenses ") + c.field);
    std::unique_ptr<TBookReport> report;
    if (c.detail) report = std::make_unique<TPettyDetailReport>();
    else report = std::make_unique<TPettyReport>();
    // The "Vat" cases make no call, so that the binding the layout brings with it is the one
    // tested.
    if (QString(c.field) != "Vat") report->Bind("VATText", c.field);
    const platform::PreparedReport printed = report->Prepare(*c.rows);
    EXPECT_EQ(FooterVAT(printed), c.shown);
    // The rows themselves are printed even where the running figure is hidden.
    EXPECT_TRUE(printed.Text().contains("Refund"));
  }
}

// With rows and the layout's own binding the figure is hidden, as the test above shows. Without
// rows it stays, as the plain "0" of the layout and not as formatted money.
TEST(BookReportTest, AnEmptyViewPrintsOnePageWithTheLayoutsZero) {
  for (bool detail : {true, false}) {
    std::unique_ptr<TBookReport> report;
    if (detail) report = std::make_unique<TPettyDetailReport>();
    else report = std::make_unique<TPettyReport>();
    const platform::PreparedReport printed = report->Prepare(View({}));
    EXPECT_EQ(printed.PageCount(), 1);
    EXPECT_EQ(FooterVAT(printed), "0") << detail;
  }
}

// Every row is a credit with a VAT of 1, so the running VAT at the foot of a page must equal the
// number of rows printed up to there.
TEST(BookReportTest, EveryPageFooterOfTheDetailLayoutShowsTheVATOfTheRowsPrintedSoFar) {
  TClientDataSet set;
  QList<QVariantList> data;
  for (int i = 0; i < 60; ++i)
    data << QVariantList{QString("Row %1").arg(i), accounting::MoneyValue(Currency::FromString(u"1")), "credit"};
  set.SetData({"Description", "VAT", "Payment"}, data);
  TPettyDetailReport report;
  report.Bind("VATText", "VAT");
  const platform::PreparedReport printed = report.Prepare(set);
  // On a single page the running figure and the total would be the same, so the test needs a
  // second page to prove anything.
  ASSERT_GT(printed.PageCount(), 1);
  // Counted across the pages and not reset, since the figure runs on from page to page.
  int printedRows = 0;
  for (const platform::PreparedPage& page : printed.pages) {
    QString figure;
    // The bound is written as i + 1 because the figure is read from the following item.
    // Subtracting 1 from the size would wrap around on a page without items.
    for (size_t i = 0; i + 1 < page.items.size(); ++i) {
      if (page.items[i].lines.value(0).startsWith("Row ")) ++printedRows;
      // A later match replaces an earlier one, so the last "VAT" on the page counts, which is the
      // one in the footer.
      if (page.items[i].lines.value(0) == "VAT") figure = page.items[i + 1].lines.value(0);
    }
    // The count is turned into money by multiplying with Scale, the raw units of one whole. After
    // 40 rows, for example, the footer has to show 40 formatted as currency.
    EXPECT_EQ(figure, Currency::FromRaw(printedRows * Currency::Scale).FormatCurrency());
  }
  // No row may be lost or printed twice at a page break.
  EXPECT_EQ(printedRows, 60);
}

// ---- the screen's print command ----

class BookPrintTest : public booktest::BookTest {
protected:
  // The screen is opened after the book is written and the clock is fixed, so its first view
  // already rests on both.
  void SetUp() override {
    BookTest::SetUp();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    f = std::make_unique<TPeticashTableForm>();
    f->show();
    QCoreApplication::processEvents();
    booktest::ShowTheMonth(*f);
  }
  // The form is destroyed first, while the store it reads from and the fixed clock are still
  // there.
  void TearDown() override {
    f.reset();
    platform::Clock::Reset();
    BookTest::TearDown();
  }
  // Sets the view's two fields directly instead of going through the boxes. update_Grid then fills
  // the data set from them, so it has to come last.
  void Show(int sortInt, bool details) {
    f->gPLDetails = details;
    f->SortInt = sortInt;
    f->update_Grid();
  }
  QString Printed() { return f->MakeBookReport()->Prepare(f->Book.CDataSet).Text(); }
  std::unique_ptr<TPeticashTableForm> f;
};

// One print command writes both files from the view on the screen. The test compares the
// spreadsheet with the grid row by row, but checks the PDF just by its first bytes.
TEST_F(BookPrintTest, TheSalesDetailViewIsWrittenAsPdfAndSpreadsheetNamedWithoutTheColon) {
  Show(26, true);
  ASSERT_EQ(f->Info_label2->text(), "Ledger Details: sales");
  ASSERT_GT(f->Book.CDataSet.RecordCount(), 0);
  // With this flag set, PrintReport writes files and lists them in SavedFiles.
  f->fSavePDF = true;
  f->PrintReport(false);
  // The name "x" is a filler: the call is made to learn the export folder, and path() drops the
  // name again.
  const QString folder = QFileInfo(Form->ExportAccountingFiles("x", false)).path();
  ASSERT_EQ(f->SavedFiles, QStringList({folder + "/Ledger Details sales.pdf", folder + "/Ledger Details sales.xls"}));
  QFile pdf(f->SavedFiles[0]);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
  // The spreadsheet holds the printed columns over the grid's rows.
  const QList<QStringList> sheet = platform::LoadSpreadsheet(f->SavedFiles[1]);
  const TClientDataSet& rows = f->Book.CDataSet;
  // The extra row holds the column captions. This is an ASSERT because the loop below reads row r
  // + 1 and would otherwise run past the end.
  ASSERT_EQ(sheet.size(), rows.RecordCount() + 1);
  const int description = int(sheet[0].indexOf("Description"));
  const int vat = int(sheet[0].indexOf("VAT"));
  // indexOf gives -1 for a missing caption, so the test stops here before that is used as a
  // column.
  ASSERT_GE(description, 0);
  ASSERT_GE(vat, 0);
  for (int r = 0; r < rows.RecordCount(); ++r) {
    EXPECT_EQ(sheet[r + 1][description], rows.Value(r, rows.FieldIndex("Description")).toString());
    // Money is written with two decimals, so the grid's value is formatted the same way before the
    // comparison.
    EXPECT_EQ(sheet[r + 1][vat], accounting::MoneyOf(rows.Value(r, rows.FieldIndex("VAT"))).Format(2));
  }
}

// Captions are compared as whole lines with upper and lower case kept, so "Type" and "TYPE" count
// as different columns. That is how the summary can be told from the details. All cases share one
// form, so a column shown by one case must not linger in the next.
TEST_F(BookPrintTest, EachLayoutPrintsItsTitleAndColumns) {
  const struct {
    int sortInt;
    bool details;
    const char* title;
    QStringList shown, hidden;  // column captions
  } cases[] = {
      {10, false, "Creditors Expenses", {"Category", "Amount", "Credit Note"}, {"Excluding", "DESCRIPTION"}},
      {2, false, "Ledger Account Summary: all", {"Type", "Category", "Amount Excl", "Status"}, {"TYPE", "Method"}},
      {2, true, "Ledger Details: all", {"Date", "Category", "TYPE", "Description", "Method", "Excluding"}, {}},
      // A detail view without a Method column keeps the report's off.
      {28, false, "Cash off - All details", {"Date", "Category", "Description", "Status"}, {"Method"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    Show(c.sortInt, c.details);
    // The report is built anew for each case, because its title and columns follow from the view
    // the form shows at that moment.
    const QStringList lines = f->MakeBookReport()->Prepare(f->Book.CDataSet).TextLines();
    EXPECT_TRUE(lines.contains(c.title));
    for (const QString& caption : c.shown) EXPECT_TRUE(lines.contains(caption)) << caption.toStdString();
    for (const QString& caption : c.hidden) EXPECT_FALSE(lines.contains(caption)) << caption.toStdString();
  }
}

// A form that has not shown a view yet explains itself with a message. A view that was shown but
// has no rows prints nothing, writes no file and stays silent.
TEST_F(BookPrintTest, NoViewSaysNothingToPrintAndAnEmptyViewSaysNothing) {
  auto fresh = std::make_unique<TPeticashTableForm>();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Nothing to print");
    fresh->Print1->trigger();
  }
  // The expense accounts of a day without entries.
  f->StartDate = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
  f->EndDate = QDateTime(QDate(2020, 1, 1), QTime(23, 59, 59, 999));
  Show(29, false);
  // Without this check, silence from a view that did hold rows could be mistaken for the rule
  // tested here.
  ASSERT_EQ(f->Book.CDataSet.RecordCount(), 0);
  testsupport::ScopedDialogs dialogs;
  f->Preview1->trigger();
  f->fSavePDF = true;
  f->PrintReport(false);
  // Covers both the preview and the file form above, as they ran under the same dialog watcher.
  EXPECT_TRUE(dialogs->ShownDialogs().empty());
  EXPECT_TRUE(f->SavedFiles.isEmpty());
}

// Each cell holds its own row and column as text, so the printed lines tell which rows were taken.
TEST_F(BookPrintTest, TheBalanceSheetPrintsFromItsThirdRowToTheEmptyRowNumberedAsTheRowCount) {
  f->sgBalanceSheet->setRowCount(5);
  // The table widget takes ownership of the items, so they are not deleted here.
  for (int row = 0; row < 5; ++row)
    for (int column = 0; column < 5; ++column)
      f->sgBalanceSheet->setItem(row, column, new QTableWidgetItem(QString("r%1c%2").arg(row).arg(column)));
  f->Label16->setText("Feb 2026");
  f->lThisYear_End = QDateTime(QDate(2026, 2, 28), QTime(23, 59));
  f->lPrevYear_End = QDateTime(QDate(2025, 2, 28), QTime(23, 59));
  // Printing starts at this row, counted from 0, so rows 0 and 1 are left out.
  f->fPrintRow = 2;
  // Building the report moves fPrintRow on as it goes, so the start row has to be set again before
  // each print.
  const QStringList lines = f->BalanceSheetReport().TextLines();
  EXPECT_TRUE(lines.contains("Balance Sheet: Feb 2026"));
  // The year captions come from lThisYear_End and lPrevYear_End and not from the label, which just
  // supplies the title.
  EXPECT_TRUE(lines.contains("2026"));
  EXPECT_TRUE(lines.contains("2025"));
  for (int row = 0; row < 5; ++row)
    for (int column = 0; column < 5; ++column)
      EXPECT_EQ(lines.contains(QString("r%1c%2").arg(row).arg(column)), row >= 2) << row << "," << column;
  // Rows 2, 3 and 4, and the empty row 5: the cursor stops past it.
  EXPECT_EQ(f->fPrintRow, 6);
  // The file form writes the same into the day's export folder.
  f->fPrintRow = 2;
  f->PrintBalanceSheet(true);
  QFile pdf(Form->ExportAccountingFiles("BalanceSheet.pdf", false));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

TEST_F(BookPrintTest, ThePreviewShowsTheBook) {
  Show(2, true);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return platform::mrOk; });
  f->Preview1->trigger();
  // An empty queue shows that the preview window really opened, since the action alone would also
  // pass if it did nothing.
  EXPECT_EQ(dialogs->Pending(), 0u);
}

}  // namespace
