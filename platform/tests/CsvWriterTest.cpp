// The CSV writer: what it quotes, the formula guard, and files that the one reader reads back unchanged.
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Csv.h"

namespace {

TEST(CsvWriterTest, QuotesOnlyWhatNeedsIt) {
  // Here field is what CsvField gives and cell what CsvCell gives; the two differ where the text
  // could be taken for a formula. The apostrophe goes in before the quoting, so @x,y ends up with
  // it inside the quotes. A sign followed by a number is left alone, decimal comma included: -3,5
  // is quoted for its comma and gets no apostrophe.
  const struct {
    QString in, field, cell;
  } cases[] = {
      {"plain", "plain", "plain"},
      {"", "", ""},
      {"a,b", "\"a,b\"", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\"", "\"two\nlines\""},
      {"cr\r", "\"cr\r\"", "\"cr\r\""},
      {" blanks kept ", " blanks kept ", " blanks kept "},
      // Formulas are made text; numbers stay numbers.
      {"=SUM(A1:A9)", "=SUM(A1:A9)", "'=SUM(A1:A9)"},
      {"+27 82 555", "+27 82 555", "'+27 82 555"},
      {"-2+3+cmd|'/C calc'!A0", "-2+3+cmd|'/C calc'!A0", "'-2+3+cmd|'/C calc'!A0"},
      {"@x,y", "\"@x,y\"", "\"'@x,y\""},
      {"\tx", "\tx", "'\tx"},
      {"-12.50", "-12.50", "-12.50"},
      {"+3", "+3", "+3"},
      {"-3,5", "\"-3,5\"", "\"-3,5\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in.toStdString());
    EXPECT_EQ(platform::CsvField(c.in), c.field);
    EXPECT_EQ(platform::CsvCell(c.in), c.cell);
  }
}

TEST(CsvWriterTest, AFileReadsBackAsWritten) {
  // The second record holds a line break inside a cell, so the file has more text lines than
  // records; a reader that split at line ends would fail the count below.
  const QList<QStringList> records{
      {"Name", "Price", "Note"},
      {"Caf\u00e9, \"Le Petit\"", "12,50", "line one\r\nline two"},
      {"", "x", "trailing,"},
      {"\"", "\n", ","},
  };
  QStringList lines;
  for (const QStringList& r : records) lines << platform::CsvLine(r);
  QTemporaryDir dir;
  // The folder sub does not exist yet: WriteCsvFile has to make it.
  const QString path = dir.filePath("sub/out.csv");
  platform::WriteCsvFile(path, lines);

  const QList<platform::CsvRecord> read = platform::ReadCsvFile(path);
  ASSERT_EQ(read.size(), records.size());
  for (int i = 0; i < records.size(); ++i) EXPECT_EQ(read[i].Fields, records[i]) << "record " << i;
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // The last record is closed by CRLF too, and the file starts without a UTF-8 byte order mark.
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
}

}  // namespace
