// Reading bank statements into the batch: the ready-made layouts on sample files, the splitting and cleaning
// of values, the date formats, and the "Data Import" screen's templates in the store.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/accounting/frmImport.h"
#include "pos/accounting/tests/BookFixture.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace accounting;
using platform::Currency;

// Month names such as "Jan" are read by locale, so a fixed one keeps the results the same on every
// machine.
const QLocale kEnglish(QLocale::English, QLocale::UnitedKingdom);
// Given to the import as the current time; lines without a readable date get its date.
const QDateTime kNow(QDate(2026, 3, 20), QTime(10, 30));

RImportTemplate Layout(const QString& pCommand) { return {pCommand, ReadyMadeLayout(pCommand)}; }
// Builds a layout from items of name, number and format. The number is a column counted from 1, or
// a row for "Start Row"; the format matters for dates.
RImportTemplate Custom(QList<RImportItem> pItems) { return {"Own", pItems}; }

// What one statement line became.
struct RExpected {
  // Both amounts are expected without a sign: -150.00 in a single amount column becomes a payment
  // of 150, and a positive amount is received.
  QDate date;
  const char* received;
  const char* payment;
  const char* description;
  const char* reference;
};

TEST(StatementImportTest, EachLayoutReadsItsSampleFile) {
  QStringList fnbHead, debitCreditHead;
  for (int i = 1; i <= 7; ++i) fnbHead << QString("header %1,9999/99/99,77,skip me").arg(i);
  // The 999 stands in the seventh column, where this layout reads the credit, so a heading line
  // taken for data would show up as 999 received.
  for (int i = 1; i <= 16; ++i) debitCreditHead << QString("Account info line %1,,,,,,999").arg(i);
  const struct {
    const char* name;
    RImportTemplate layout;
    QStringList lines;
    // The rows the lines must give, in file order. The quoted "SHOP, TOWN" splits in two, which
    // moves =R9 into the amount column; it reads as 0 and the line is kept with both amounts 0. A
    // debit of "abc" drops its line, and so does a line too short to reach its amount column.
    QList<RExpected> rows;
  } cases[] = {
      {"Standard Bank", Layout(kStandardBank), {"HIST,20230115,x,-150.00,CARD PURCHASE,REF1"},
       {{{2023, 1, 15}, "0", "150", "CARD PURCHASE", "REF1"}}},
      {"FNB", Layout(kFnb), fnbHead + QStringList{"2023/01/15,250.00,0,DEPOSIT"},
       {{{2023, 1, 15}, "250", "0", "DEPOSIT", ""}}},
      {"debit and credit", Layout(kDebitCredit),
       debitCreditHead + QStringList{"15-Jan-2023,x,R1,RENT,x,1000.00,", "15-Jan-2023,x,R2,SALE,x,,500.00"},
       {{{2023, 1, 15}, "0", "1000", "RENT", "R1"}, {{2023, 1, 15}, "500", "0", "SALE", "R2"}}},
      {"a quoted comma splits; spreadsheet text loses = and quotes; spaced thousands",
       Custom({{0, "Description", 2, ""}, {0, "Reference", 3, ""}, {0, "Amount", 4, ""}}),
       {"x,\"SHOP, TOWN\",=\"R9\",1 250.00"}, {{kNow.date(), "0", "0", "SHOP", "TOWN"}}},
      {"spaced thousands", Custom({{0, "Description", 1, ""}, {0, "Reference", 2, ""}, {0, "Amount", 3, ""}}),
       {"LEVY,=\"R9\",-1 250.00"}, {{kNow.date(), "0", "1250", "LEVY", "R9"}}},
      {"a start row of 0 starts at the first line; blank and short lines are left out",
       Custom({{0, "Start Row", 0, ""}, {0, "Description", 1, ""}, {0, "Amount", 3, ""}}),
       {"FIRST,,5", "", "SHORT,", "SECOND,,-2"}, {{kNow.date(), "5", "0", "FIRST", ""}, {kNow.date(), "0", "2", "SECOND", ""}}},
      {"a slashed date that the format does not fit",
       Custom({{0, "Date", 1, "YYYYMMDD"}, {0, "Description", 2, ""}, {0, "Amount", 3, ""}}), {"15/01/2023,A,1"},
       {{kNow.date(), "1", "0", "A", ""}}},
      {"a dotted format reads no date",
       Custom({{0, "Date", 1, "DD.MM.YYYY"}, {0, "Description", 2, ""}, {0, "Amount", 3, ""}}),
       {"15.01.2023,A,1", "16.01.2023,B,2"}, {{kNow.date(), "1", "0", "A", ""}, {kNow.date(), "2", "0", "B", ""}}},
      {"a debit that is not a number leaves the line out",
       Custom({{0, "Description", 1, ""}, {0, "AmountDebit", 2, ""}, {0, "AmountCredit", 3, ""}}),
       {"BAD,abc,", "GOOD,0,7"}, {{kNow.date(), "7", "0", "GOOD", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own directory, removed with its file at the end of the pass.
    QTemporaryDir dir;
    const QString path = dir.filePath("statement.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.lines.join("\r\n").toUtf8() + "\r\n");
    // Closed before the import opens the same path, so that the buffered text is on disk.
    file.close();
    QList<RBatchRow> rows;
    // An empty result means success; on failure it is the message for the user.
    EXPECT_EQ(ImportStatementFile(path, c.layout, rows, kEnglish, kNow), "");
    // Must stop on a wrong count, since the loop below indexes the expected rows by the rows read.
    ASSERT_EQ(rows.size(), c.rows.size());
    for (int i = 0; i < rows.size(); ++i) {
      const RExpected& e = c.rows[i];
      EXPECT_EQ(rows[i].Date, e.date) << i;
      // Compared as money and not as text, so "150" equals 150.00.
      EXPECT_EQ(rows[i].Recieved, Currency::FromString(QString::fromLatin1(e.received))) << i;
      EXPECT_EQ(rows[i].Payment, Currency::FromString(QString::fromLatin1(e.payment))) << i;
      EXPECT_EQ(rows[i].Description, e.description) << i;
      EXPECT_EQ(rows[i].Reference, e.reference) << i;
      // The import books each line to bank charges, whatever the layout.
      EXPECT_EQ(rows[i].AccountID, kBankChargesAccount) << i;
    }
  }
  QList<RBatchRow> none;
  // A missing file is told through the returned text, and the list stays empty.
  EXPECT_EQ(ImportStatementFile("/nonexistent/statement.csv", Layout(kFnb), none, kEnglish, kNow),
            "The system is not able to find the file");
  EXPECT_TRUE(none.isEmpty());
}

TEST(StatementImportTest, DatesInTheirFormats) {
  const struct {
    const char* text;
    const char* format;
    // A date that is read comes back at midnight. Text that doesn't fit its format gives the
    // current time whole, so 31/02/2023 becomes 20 March 2026 10:30. 15/01 has no year and takes
    // 2026 from the same value.
    QDateTime expected;
  } cases[] = {
      {"20230115", "YYYYMMDD", QDate(2023, 1, 15).startOfDay()},
      {"2023/01/15", "YYYY/MM/DD", QDate(2023, 1, 15).startOfDay()},
      {"15-Jan-2023", "DD-MMM-YYYY", QDate(2023, 1, 15).startOfDay()},
      {"01/15/2023", "MM/DD/YYYY", QDate(2023, 1, 15).startOfDay()},
      {"15012023", "DDMMYYYY", QDate(2023, 1, 15).startOfDay()},
      {"15/01", "DD/MM/YYYY", QDate(2026, 1, 15).startOfDay()},  // the current year
      {"15/01/2023", "YYYYMMDD", kNow},
      {"15.01.2023", "DD.MM.YYYY", kNow},
      {"31/02/2023", "DD/MM/YYYY", kNow},
      {"", "YYYYMMDD", kNow},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseStatementDate(c.text, c.format, kEnglish, kNow), c.expected) << c.text << " " << c.format;
}

class DataImportScreenTest : public booktest::BookTest {};

TEST_F(DataImportScreenTest, ReadyMadeTemplatesAreAddedOnceAndImportIntoTheBatch) {
  platform::Clock::SetFixed(kNow);
  // The screen adds to this list of the caller's, so it is declared first and outlives the form.
  QList<RBatchRow> batch;
  TfrmImportData f(batch);
  f.Locale = kEnglish;
  f.show();
  QCoreApplication::processEvents();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput("Add new import", "My Bank");
    f.AddReadyMade(kStandardBank);
    // The same name in other letters only selects it.
    dialogs->ExpectInput("Add new import", "my bank").ExpectMessage("my bank alreay exist");
    // Offers the FNB layout under the name already taken. The five stored items counted below show
    // that nothing of it was added.
    f.AddReadyMade(kFnb);
  }
  EXPECT_EQ(f.DBLookupComboBox1->currentText(), "My Bank");
  EXPECT_EQ(f.DBGrid1->rowCount(), 5);
  // Counted from 0 here: the amount is the fourth value of a line, as in HIST,20230115,x,-150.00.
  EXPECT_EQ(f.Shown.GetColumnIndex("amount"), 3);
  EXPECT_EQ(f.Shown.GetColumnFormat("Date"), "YYYYMMDD");
  EXPECT_EQ(Scalar("select count(*) from IMPORTDATA").toInt(), 5);
  {
    testsupport::ScopedDialogs dialogs;
    // The format is asked before the number is judged, so "x7" is refused only after the second
    // question, cancelled here, and nothing is stored.
    dialogs->ExpectInput("Enter Column\\Row number", "x7").ExpectInput("Format of column?", std::nullopt)
        .ExpectMessage("Please ensure your number is an integer");
    f.AddTemplateItem("AmountDebit");
  }
  EXPECT_EQ(Scalar("select count(*) from IMPORTDATA").toInt(), 5);
  testsupport::ShowOnEveryDisplay(f, f.size(), "statement-import");

  QTemporaryDir dir;
  const QString path = dir.filePath("st.csv");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // These lines end in a plain line feed, where the sample files above use carriage return and
  // line feed; both must be read.
  file.write("HIST,20230115,x,-150.00,CARD PURCHASE,REF1\nHIST,20230116,x,20.00,REFUND,REF2\n");
  file.close();
  // Showing the screen again drops the template chosen before, so it has to be picked anew below.
  f.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(f.DBLookupComboBox1->currentIndex(), -1) << "nothing is chosen when the screen shows";
  f.DBLookupComboBox1->setCurrentIndex(0);
  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
  // sends it itself to have the template taken up.
  emit f.DBLookupComboBox1->activated(0);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectOpenFile(path);
  f.ImportClick();
  // The screen closes itself after a successful import.
  EXPECT_FALSE(f.isVisible());
  ASSERT_EQ(batch.size(), 2);
  EXPECT_EQ(batch[0].Payment, Currency(150));
  EXPECT_EQ(batch[1].Recieved, Currency(20));
  platform::Clock::Reset();
}

}  // namespace
