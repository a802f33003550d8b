// The transaction file's writer and reader: what each kind of value becomes in a line and what reads back,
// the width check, the date time zero, and shorter files of older devices.
#include <QtCore/QLocale>
#include <gtest/gtest.h>

#include <functional>

#include "platform/Csv.h"
#include "platform/Exception.h"
#include "shared/TransactionCsv.h"

namespace {

namespace TC = TransactionCsv;

// Fills transaction rows, has TTransactionTable turn them into lines, and reads such lines back
// through ReadTransactionText. Each writer case sets one field and then compares both the raw
// field in the line and the value read back, so a writer and a reader that err in the same way
// still fail. The other tests call the table, the number and stamp functions and the two readers
// directly. One of them changes the process-wide default QLocale and has to put it back.
struct RWriterCase {
  const char* name;
  std::function<void(TC::RRow&)> set;
  TC::TColumn column;
  QString inLine;  // the value as the line carries it
  QString readBack;
};

// GoogleTest finds this by argument-dependent lookup, so it stays in the namespace of RWriterCase;
// without it a failing case would be shown as raw bytes.
void PrintTo(const RWriterCase& c, std::ostream* os) { *os << c.name; }

class WriterCases : public ::testing::TestWithParam<RWriterCase> {};

// The line's fields as the file's own quoting splits them.
QStringList RawFields(const QString& line) {
  QStringList fields;
  QString field;
  bool quoted = false;
  for (const QChar c : line) {
    // The quote itself stays in the field, since the cases compare the text with its quoting. A
    // doubled quote toggles twice and so changes nothing: in "12"" Pizza" the state goes on, off,
    // on, off.
    if (c == u'"') quoted = !quoted;
    if (c == u',' && !quoted) {
      fields << field;
      field.clear();
    } else {
      field += c;
    }
  }
  // No comma follows the last field, so it is added here.
  return fields << field;
}

TEST_P(WriterCases, ValueInTheLineAndReadBack) {
  const RWriterCase& c = GetParam();
  TC::RRow row;
  row.GUID = "{S-1}";
  row.PURPOSE = "pos";
  c.set(row);
  TC::TTransactionTable table;
  table.AddRow(row.Texts());
  const QStringList lines = table.Lines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], TC::HeaderLine());
  const QStringList raw = RawFields(lines[1]);
  ASSERT_EQ(raw.size(), TC::kColumnCount) << lines[1].toStdString();
  EXPECT_EQ(raw[c.column], c.inLine);
  const TC::RTransactionFile read = TC::ReadTransactionText(lines.join("\r\n") + "\r\n");
  ASSERT_EQ(read.Rows.size(), 1);
  EXPECT_EQ(read.Rows[0][c.column], c.readBack);
  EXPECT_EQ(read.Rows[0][TC::GUID], "{S-1}");
  EXPECT_EQ(read.Rows[0][TC::EDITCOUNTER], "0") << "the columns after it stay in place";
}

// A comma in a value becomes a point and does not come back on reading. Values here with an inner
// blank, tab, quote or line break are quoted, while 60.01 is not. double(0.1f) is about
// 0.10000000149 and must still be written as 0.1. The last argument names the tests, so the case
// names must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriterCases,
    ::testing::Values(
        RWriterCase{"CommaAndSpace", [](TC::RRow& r) { r.PRODUCT_NAME = " Bread, white "; }, TC::PRODUCT_NAME,
                    "\"Bread. white\"", "Bread. white"},
        RWriterCase{"CommaAlone", [](TC::RRow& r) { r.BAR_CODE = "60,01"; }, TC::BAR_CODE, "60.01", "60.01"},
        RWriterCase{"DoubleQuote", [](TC::RRow& r) { r.PRODUCT_NAME = "12\" Pizza"; }, TC::PRODUCT_NAME,
                    "\"12\"\" Pizza\"", "12\" Pizza"},
        RWriterCase{"QuoteWithoutBlank", [](TC::RRow& r) { r.BAR_CODE = "5\""; }, TC::BAR_CODE, "\"5\"\"\"", "5\""},
        RWriterCase{"Empty", [](TC::RRow& r) { r.VReason = ""; }, TC::VReason, "", ""},
        RWriterCase{"Tab", [](TC::RRow& r) { r.VReason = "a\tb"; }, TC::VReason, "\"a\tb\"", "a\tb"},
        RWriterCase{"LineBreak", [](TC::RRow& r) { r.INS_M_PNAME = "two\r\nlines"; }, TC::INS_M_PNAME,
                    "\"two\r\nlines\"", "two\r\nlines"},
        RWriterCase{"NoVoid", [](TC::RRow& r) { r.VOIDDATE = QDateTime(); }, TC::VOIDDATE, "30/12/1899-00-00-00",
                    "30/12/1899-00-00-00"},
        RWriterCase{"StampIsDayFirstWithHyphens",
                    [](TC::RRow& r) { r.TIMESTAMP = QDateTime(QDate(2026, 3, 4), QTime(7, 8, 9)); }, TC::TIMESTAMP,
                    "04/03/2026-07-08-09", "04/03/2026-07-08-09"},
        RWriterCase{"MoneyExact", [](TC::RRow& r) { r.Total = platform::Currency::FromString(u"1234567.8915"); },
                    TC::Total, "1234567.8915", "1234567.8915"},
        RWriterCase{"ZeroMoney", [](TC::RRow& r) { r.Discount = {}; }, TC::Discount, "0", "0"},
        RWriterCase{"SinglePrecisionPercentage", [](TC::RRow& r) { r.ProdDisc = double(0.1f); }, TC::ProdDisc, "0.1",
                    "0.1"},
        RWriterCase{"NoDiscountFlag", [](TC::RRow& r) { r.ProdHasDisc = ""; }, TC::ProdHasDisc, "no", "no"},
        RWriterCase{"ForceSync", [](TC::RRow& r) { r.ForceSync = true; }, TC::ForceSync, "yes", "yes"},
        RWriterCase{"WidestName", [](TC::RRow& r) { r.PRODUCT_NAME = QString(120, u'x'); }, TC::PRODUCT_NAME,
                    QString(120, u'x'), QString(120, u'x')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransactionCsv, AValueOverItsWidthFailsTheRowAndAddsNothingUnlessTheCallerCutsIt) {
  TC::TTransactionTable table;
  TC::RRow row;
  row.PRODUCT_NAME = QString(121, u'x');
  try {
    table.AddRow(row.Texts());
    // FAIL returns from the test, so the checks below run only after AddRow has thrown.
    FAIL() << "a name over 120 characters is refused";
  } catch (const platform::Exception& e) {
    EXPECT_TRUE(e.Message().contains("PRODUCT_NAME")) << e.Message().toStdString();
  }
  EXPECT_EQ(table.RowCount(), 0);
  // The name still has 121 characters, so the cut has two values to shorten; this one goes from 11
  // characters to 10.
  row.PURPOSE = "orders-long";
  table.AddRow(row.Texts(), TC::TTransactionTable::TOverflow::Cut);
  ASSERT_EQ(table.RowCount(), 1);
  EXPECT_EQ(table.Row(0)[TC::PRODUCT_NAME], QString(120, u'x'));
  EXPECT_EQ(table.Row(0)[TC::PURPOSE], "orders-lon");
}

TEST(TransactionCsv, NumbersAndStampsDoNotFollowTheHostsLocale) {
  // A default-constructed QLocale holds the current default, which is set again below. The checks
  // in between are EXPECT, not ASSERT, since an early return would leave the German locale to
  // later tests.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // German writes a decimal comma, which would split the number into two fields.
  EXPECT_EQ(TC::NumberText(1234.5), "1234.5");
  EXPECT_EQ(TC::TimeStamp(QDateTime(QDate(2026, 12, 1), QTime(23, 5, 0))), "01/12/2026-23-05-00");
  EXPECT_EQ(TC::ParseTimeStamp("01/12/2026-23-05-00"), QDateTime(QDate(2026, 12, 1), QTime(23, 5, 0)));
  QLocale::setDefault(before);
  EXPECT_EQ(TC::NumberText(-0.0), "0");
  EXPECT_EQ(TC::NumberText(2.0), "2");
  // Widened to double, 1.15f is about 1.14999998; passing 7 rounds that away.
  EXPECT_EQ(TC::NumberText(double(1.15f), 7), "1.15");
}

TEST(TransactionCsv, AnOlderDevicesShorterRowsReadWithEmptyTextsAndZeroNumbers) {
  // The warehouse app's scan list: the first 22 columns only; a blank line between rows.
  QStringList names = TC::HeaderLine().split(',').mid(0, 22);
  // The row has exactly 22 values, {P-9} being the last; the blank line at the end must not add a
  // second row.
  const QString text = names.join(',') + "\r\n{S-2},T1,Milk,01/12/2026-10-00-00,3,0,600,open,stock,12.5,,,,"
                                         "01/12/2026-10-00-00,0,0,0,0,0,Main,9,{P-9}\r\n\r\n";
  const TC::RTransactionFile read = TC::ReadTransactionText(text);
  EXPECT_EQ(read.Header, names);
  ASSERT_EQ(read.Rows.size(), 1);
  const QStringList& row = read.Rows[0];
  ASSERT_EQ(row.size(), TC::kColumnCount);
  EXPECT_EQ(row[TC::Prod_GUID], "{P-9}");
  EXPECT_EQ(row[TC::CLIENT_GUID], "");
  EXPECT_EQ(row[TC::Weight], "0");
  EXPECT_EQ(row[TC::QTYLOCATION], "");
  EXPECT_EQ(row[TC::Patron], "0");
  EXPECT_EQ(row[TC::ForceSync], "");
  EXPECT_EQ(row[TC::EDITCOUNTER], "0");
}

}  // namespace

TEST(TransactionCsv, TheScannerUploadsReadWithQuotesRemovedAndSplitOnEveryComma) {
  // A quoted comma splits, blanks stay inside values, a blank line is no record, CR, LF and CR LF all end one.
  const QString text = "GUID,PRODUCT_NAME\r\n\"{g-1}\",\"Cola, Zero\" , 2 \n\n  \r{g-2},Milk 1 l\r\n";
  const TC::RPlainFile read = TC::ReadQuoteStrippedText(text);
  EXPECT_EQ(read.Header, "GUID,PRODUCT_NAME");
  ASSERT_EQ(read.Rows.size(), 2);
  // The quotes go first, leaving {g-1},Cola, Zero , 2 with its final blank cut, and then each
  // comma splits: three commas give four values.
  EXPECT_EQ(read.Rows[0].Values, (QStringList{"{g-1}", "Cola", " Zero ", " 2"}));
  EXPECT_EQ(read.Rows[0].Text, "{g-1},Cola, Zero , 2");
  EXPECT_EQ(read.Rows[1].Values, (QStringList{"{g-2}", "Milk 1 l"}));
  // value() returns an empty QString past the end, where operator[] would be out of range.
  EXPECT_EQ(read.Rows[1].Values.value(9), "") << "a position past the end reads as empty";
}
