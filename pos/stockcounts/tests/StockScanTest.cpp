// Scanning onto a sheet and the scanner-file import of the Stock Adjustments screen, on a real store:
// which codes find a product, what quantity each scan writes, and the import's log line by line.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

#include "pos/stockcounts/StockScan.h"
#include "pos/stockcounts/tests/SheetFixture.h"

namespace {

using namespace sheettest;

// Opening the log in the desktop's viewer is heard, never done.
class TUrlCatcher : public QObject {
  Q_OBJECT
public:
  // Shared by all cases of a test, so a case that checks the number of opened logs has to clear it
  // first.
  QList<QUrl> Opened;
public slots:
  void Open(const QUrl& url) { Opened << url; }
};

class StockScanTest : public SheetTest {
protected:
  // Each product stands for one scanning case: 4 is on hold, 5 has a retail price of 0 and 6 sells
  // at 80.00. Products 5 and 6 have five-digit codes because that is the length of the code part
  // in a price barcode.
  void SetUp() override {
    SheetTest::SetUp();
    Code(1, "Bar C", "6001");
    Code(1, "Stock C", "COLA-1");
    Code(2, "Part N", "PN-22");
    Code(3, "Cost C", "BIN-7");
    Add({4, "Held", 1, "1.0000", "5.0000"});
    ExecSql(Sql(), "update PRODUCT set ONHOLD = 'yes' where PRODUCTID = 4");
    Code(4, "Bar C", "4444");
    Add({5, "Free cheese", 0, "1.0000", "0.0000"});
    Code(5, "Bar C", "55555");
    Add({6, "Ham", 0, "10.0000", "80.0000"});
    Code(6, "Bar C", "66666");
    // Price barcodes: "21", five code digits, five price digits, a check digit.
    ExecSql(Sql(), "insert into PERBARCODE (PERBARCODEID, FLAG, CODESIZE, PRICESIZE, BARTYPE) values (1, '21', 5, 5, 'price')");
    // Sheet 1 is an open count, sheet 2 a write-off that shows the direction box at work, and
    // sheet 3 is complete and so refuses scans.
    Header({1, "Count", "qtyStockTake"});
    Header({2, "Broken", "WriteOff", "Pending", "MAIN STORE"});
    Header({3, "Done", "qtyStockTake", "Complete"});
    Commit();
    QDesktopServices::setUrlHandler("file", &Urls, "Open");
  }
  void TearDown() override {
    // The handler is registered for the whole process and points at a member of this fixture, so
    // it is removed before the fixture goes away.
    QDesktopServices::unsetUrlHandler("file");
    SheetTest::TearDown();
  }
  // Takes the next BARCODEID from fCodes, so a test may add codes without choosing a key.
  void Code(int product, const QString& type, const QString& code) {
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (?, ?, ?, ?)",
            {++fCodes, product, type, code});
  }
  // The sheet's stored lines, "product:QTY" in line order.
  QStringList Stored(int sheet) {
    // Ordering by TRACKQTYID makes the list follow the order in which lines were created. Seven
    // significant digits are just enough to keep 100000.5 whole while hiding floating-point noise
    // in values such as 0.1.
    QSqlQuery q = ExecSql(Sql(), "select PRODUCTID, QTY from TRACKQTYUPDATE where STOCKTAKEID = ? order by TRACKQTYID",
                          {sheet});
    QStringList out;
    while (q.next()) out << q.value(0).toString() + ":" + QString::number(q.value(1).toDouble(), 'g', 7);
    Commit();
    return out;
  }
  // Sets count per scan explicitly either way, since an import leaves it ticked. The status passed
  // to Open has to agree with the one SetUp stored, and only sheet 3 is complete.
  TfrmStockTake& OnSheet(int sheet, bool countPerScan = true) {
    TfrmStockTake& s = Open(sheet, sheet == 3 ? "Complete" : "Pending");
    s.cbCountPerScan->setChecked(countPerScan);
    return s;
  }
  // Each call overwrites the same scanner.txt. The QFile closes when the function returns, so the
  // content is on disk before the import opens the path.
  QString WriteFile(const QByteArray& content) {
    const QString path = Folder.filePath("scanner.txt");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
  }
  // The log ends its lines with CRLF, so splitting leaves an empty piece after the last one; only
  // that piece is dropped, and an empty line elsewhere still shows up in the comparison.
  QStringList LogLines(const QString& log) {
    QFile f(log);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << log.toStdString();
    QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }

  TUrlCatcher Urls;
  QTemporaryDir Folder;
  int fCodes = 0;
};

TEST_F(StockScanTest, EveryKindOfCodeFindsItsProductAndAProductOnHoldIsNotFound) {
  struct Case {
    const char* code;
    bool written;
    QStringList lines;
  } cases[] = {
      {"cola-1", true, {"1:1"}},   // an item code, any case
      {"PN-22", true, {"2:1"}},    // a part number
      {"BIN-7", true, {"3:1"}},    // a bin code
      {"4444", false, {}},         // on hold
      {"99999", false, {}},        // nothing
      // The whole code counts: one that merely starts with a known code finds nothing.
      {"COLA-1-AND-MORE-THAN-TWENTY", false, {}},
  };
  // Lines are deleted and the sheet is opened afresh for each code, so "1:1" means this scan wrote
  // the line and an empty list means it wrote nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ExecSql(Sql(), "delete from TRACKQTYUPDATE");
    Commit();
    TfrmStockTake& s = OnSheet(1);
    EXPECT_EQ(s.ScanItem(c.code, 1), c.written);
    EXPECT_EQ(Stored(1), c.lines);
  }
}

TEST_F(StockScanTest, CountPerScanAddsOneEachTimeAndTheQuantityPromptGuardsLargeFigures) {
  TfrmStockTake& s = OnSheet(1);
  // The three scans share one line that grows to 3; a line per scan would read "1:1" three times.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(s.ScanItem("6001", 1));
  EXPECT_EQ(Stored(1), QStringList{"1:3"});
  EXPECT_TRUE(s.fSaveFlag);

  s.cbCountPerScan->setChecked(false);
  // The cases run on one line and build on each other. A typed figure replaces the count instead
  // of adding to it, so 3 becomes 100000, and a refused or unreadable entry leaves the previous
  // figure standing. The question is asked above 100000, not at it.
  struct Case {
    QString typed;
    std::optional<int> confirm;  // the answer to the large-quantity question, when asked
    bool written;
    QString stored;
  } cases[] = {
      {"100000", std::nullopt, true, "1:100000"},
      {"100000.5", platform::mrNo, false, "1:100000"},
      {"100000.5", platform::mrYes, true, "1:100000.5"},
      {"lots", std::nullopt, false, "1:100000.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // The prompt proposes the stock over all locations.
    Dialogs->ExpectInput("Enter Quantity", c.typed);
    if (c.confirm) Dialogs->ExpectMessage("Please confirm the stock take qty -> 100000.5 Continue?", *c.confirm);
    EXPECT_EQ(s.ScanItem("6001", 1), c.written);
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_EQ(Stored(1), QStringList{c.stored});
  }
  // No value comes back from the prompt, so the scan reports that nothing was written.
  Dialogs->ExpectInput("Enter Quantity", std::nullopt);
  EXPECT_FALSE(s.ScanItem("6001", 1));
}

TEST_F(StockScanTest, PriceBarcodesWriteALineEachWithTheirQuantityAndDirection) {
  // "21" + code 66666 + price 00800 (8.00) + check digit: Ham at 80.00 gives 0.1.
  const QString ham = "2166666008001";
  // Reads as "21", code 55555, price 00400 (4.00) and a check digit. With a retail price of 0
  // there is nothing to divide by, so the quantity is 0.
  const QString cheese = "2155555004001";
  TfrmStockTake& s = OnSheet(1);
  ASSERT_TRUE(s.ScanItem(ham, 1));
  ASSERT_TRUE(s.ScanItem(ham, 1));
  ASSERT_TRUE(s.ScanItem(cheese, 1));  // retail 0: a line of 0
  ASSERT_TRUE(s.ScanItem("6001", 1));
  ASSERT_TRUE(s.ScanItem("6001", 1));
  // Two scans of the ham label stay two lines of 0.1, while two scans of the plain code 6001 end
  // up in one line of 2.
  EXPECT_EQ(Stored(1), (QStringList{"6:0.1", "6:0.1", "5:0", "1:2"}));
  QSqlQuery q = ExecSql(Sql(), "select QTYVAR from TRACKQTYUPDATE where STOCKTAKEID = 1 and PRODUCTID = 6");
  ASSERT_TRUE(q.next());
  EXPECT_NEAR(q.value(0).toDouble(), 0.1, 1e-6) << "the scanned quantity is the line's variance";
  q.finish();
  Commit();

  // A write-off counts out unless the direction box says in: then the quantity is negative.
  TfrmStockTake& w = OnSheet(2);
  EXPECT_EQ(w.cbMoveItem->currentIndex(), 0);
  ASSERT_TRUE(w.ScanItem(ham, 1));
  // The label is the same as before; only the sign of its 0.1 changes with the box.
  w.cbMoveItem->setCurrentIndex(1);
  ASSERT_TRUE(w.ScanItem(ham, 1));
  EXPECT_EQ(Stored(2), (QStringList{"6:0.1", "6:-0.1"}));
  // A price barcode without a value writes nothing.
  EXPECT_FALSE(w.ScanItem("2166666000001", 1));
}

TEST_F(StockScanTest, ASheetThatCannotBeEditedTakesNoScanAndTheImportLogsAFailure) {
  TfrmStockTake& s = OnSheet(3);
  EXPECT_FALSE(s.ScanItem("6001", 1));
  EXPECT_EQ(Stored(3), QStringList{});
  Dialogs->ExpectMessage("Errors found: ");
  const QString log = s.ImportScannerFile(WriteFile("6001,2\r\n"));
  // The first three log lines are the file name, the date and the record count, so the records
  // begin at index 3.
  EXPECT_EQ(LogLines(log).mid(3), QStringList{"Fail,6001,2"});

  // No sheet at all: said once, and every record fails.
  Screen.reset();
  TfrmStockTake& none = MakeScreen();
  Dialogs->ExpectMessage("Please create of select stock sheet name");
  EXPECT_FALSE(none.ScanItem("6001", 1));
  // Queued once although the file has two records: the missing sheet may be reported a single time
  // per import, before the closing error message.
  Dialogs->ExpectMessage("Please create of select stock sheet name");
  Dialogs->ExpectMessage("Errors found: ");
  EXPECT_EQ(LogLines(none.ImportScannerFile(WriteFile("6001,2\n55555,1\n"))).mid(3),
            (QStringList{"Fail,6001,2", "Fail,55555,1"}));
}

TEST_F(StockScanTest, TheImportLogsEachRecordAsTheFileHasIt) {
  // The file's bytes are given exactly, line ends included, because the record count is checked
  // against the number of newlines. The stored lines are joined with blanks, and an empty string
  // means no line was written.
  struct Case {
    const char* name;
    QByteArray file;
    QStringList records;  // the log from its fourth line
    QString stored;
    bool errors;
  } cases[] = {
      {"a header line is an error", "Code,Count\n6001,2\n", {"'Count' is not a valid number", "Success,6001,2"},
       "1:2", true},
      {"blanks inside the count are dropped", "6001,1 2\n", {"Success,6001,12"}, "1:12", false},
      {"an empty count counts 0", "6001,\n", {"Success,6001,0"}, "1:0", false},
      {"an empty code is skipped", " ,5\n6001,1\n\"6001\",\"2\"\n", {"Success,6001,1", "Success,6001,2"}, "1:3",
       false},
      {"a line without a count is an error", "6001\n", {"The line has no count: 6001"}, "", true},
      {"an unknown code fails", "ZZZ,1\n", {"Fail,ZZZ,1"}, "", true},
      {"an empty file", "", {}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExecSql(Sql(), "delete from TRACKQTYUPDATE");
    Commit();
    // Starts with count per scan off, so finding it ticked afterwards proves that the import
    // switched it on. No quantity prompt is queued either: the counts come from the file.
    TfrmStockTake& s = OnSheet(1, false);
    if (c.errors) Dialogs->ExpectMessage("Errors found: " + Folder.filePath("StockScanResponse.csv"));
    Urls.Opened.clear();
    const QString log = s.ImportScannerFile(WriteFile(c.file));
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_TRUE(s.cbCountPerScan->isChecked()) << "the import leaves count per scan on";
    const QStringList lines = LogLines(log);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "Import log file for fileName: scanner.txt");
    EXPECT_EQ(lines[1], "Date: 20/03/2026 10:30:00");
    // Counts lines of the file, not logged records. The file with a blank code has three lines and
    // logs two records, yet its count is 3.
    EXPECT_EQ(lines[2], "Record count: " + QString::number(c.file.count('\n')));
    EXPECT_EQ(lines.mid(3), c.records);
    EXPECT_EQ(Stored(1).join(" "), c.stored);
    // The viewer is asked for the log only when something went wrong; a clean import, or an empty
    // file, opens nothing.
    EXPECT_EQ(Urls.Opened.size(), c.errors ? 1 : 0);
  }
}

TEST_F(StockScanTest, APriceBarcodeWithoutANumberGoesOnAtNothingAndIsLoggedWithoutAMessageBox) {
  TfrmStockTake& s = OnSheet(1);
  Dialogs->ExpectMessage("Errors found: ");
  // The price digits hold the letter O in place of two zeros. The code part 66666 still finds Ham,
  // so a line is written at 0, the log shows 0 instead of the file's 1, and the next record is
  // imported as usual.
  const QString log = s.ImportScannerFile(WriteFile("21666660O8O01,1\n6001,4\n"));
  EXPECT_EQ(LogLines(log).mid(3), (QStringList{"Barcode price not valid,21666660O8O01,0", "Success,6001,4"}));
  EXPECT_EQ(Stored(1), (QStringList{"6:0", "1:4"}));
}

// A "string" field loses the blanks around it. A "number" field also loses blanks inside it and
// the stray accented letter, and becomes "0" when nothing is left, which is why an empty count
// imports as 0.
TEST(StockScanFields, ImportFieldsAreCleanedByKind) {
  struct Case {
    QString raw, kind, clean;
  } cases[] = {
      {"  6001 ", "string", "6001"}, {"1 2", "number", "12"},      {"", "number", "0"},
      {"\t3\r\n", "number", "3"},    {"4\u00e9", "number", "4"},   {" ", "number", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(stockcounts::CleanImportField(c.raw, c.kind), c.clean) << c.raw.toStdString();
  EXPECT_TRUE(stockcounts::IsWeighedUnit("kg"));
  // The unit is compared with its case, so "KG" does not count as weighed.
  EXPECT_FALSE(stockcounts::IsWeighedUnit("KG"));
}

}  // namespace

#include "StockScanTest.moc"
