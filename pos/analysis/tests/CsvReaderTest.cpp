// The CSV reader: quoting, empty lines and fields, line ends, a quote never closed, and the encodings a
// file may come in.
#include <gtest/gtest.h>

#include "platform/Csv.h"

namespace {

// Feeds short texts to ReadCsvRecords and compares the split Fields, the Raw text and the starting
// Line of the records, then gives DecodeTextFile one text in seven encodings. Splitting works on
// text already decoded, so the two steps are tested apart. In a case, records and raw run in
// parallel: entry i of both belongs to record i.
struct SplitCase {
  const char* name;
  QString text;
  QList<QStringList> records;
  QStringList raw;
};

TEST(CsvReaderTest, SplitsRecords) {
  const SplitCase cases[] = {
      {"plain fields keep their blanks", "a, b ,c\n", {{"a", " b ", "c"}}, {"a, b ,c"}},
      {"quoted comma and doubled quote", "\"x,y\",\"say \"\"hi\"\"\"\n", {{"x,y", "say \"hi\""}},
       {"\"x,y\",\"say \"\"hi\"\"\""}},
      {"comma at the end gives an empty field", "a,\n", {{"a", ""}}, {"a,"}},
      {"empty line gives no fields", "a\n\nb", {{"a"}, {}, {"b"}}, {"a", "", "b"}},
      {"CR LF, CR and LF all end lines", "a\r\nb\rc\nd", {{"a"}, {"b"}, {"c"}, {"d"}}, {"a", "b", "c", "d"}},
      {"quoted line break stays in the field", "\"one\ntwo\",3\nnext", {{"one\ntwo", "3"}, {"next"}},
       {"\"one\ntwo\",3", "next"}},
      {"text after the closing quote joins the field", "\"ab\"cd,e", {{"abcd", "e"}}, {"\"ab\"cd,e"}},
      {"a quote inside a field is literal", "ab\"c,d", {{"ab\"c", "d"}}, {"ab\"c,d"}},
      {"a quote never closed ends with its line", "a\n\"open,x\nb,c\n", {{"a"}, {"open,x"}, {"b", "c"}},
       {"a", "\"open,x", "b,c"}},
      {"no final line break", "a,b", {{"a", "b"}}, {"a,b"}},
      {"empty text has no records", "", {}, {}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QList<platform::CsvRecord> records = platform::ReadCsvRecords(c.text);
    // The case's lists are indexed by i below, so a wrong count has to stop the test. An empty
    // line counts as a record with no fields, while a line break at the very end adds no record.
    ASSERT_EQ(records.size(), c.records.size());
    for (int i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].Fields, c.records[i]) << "record " << i;
      EXPECT_EQ(records[i].Raw, c.raw[i]) << "record " << i;
    }
  }
}

TEST(CsvReaderTest, NumbersRecordsByTheirFirstLine) {
  const QList<platform::CsvRecord> records = platform::ReadCsvRecords("h\r\n\"a\r\nb\"\r\n\r\nc\r\n");
  ASSERT_EQ(records.size(), 4);
  EXPECT_EQ(records[0].Line, 1);
  EXPECT_EQ(records[1].Line, 2);
  EXPECT_EQ(records[2].Line, 4);
  EXPECT_EQ(records[3].Line, 5);
}

TEST(CsvReaderTest, DecodesByByteOrderMarkElseUtf16ByItsZerosElseUtf8ElseWindows1252) {
  const QString text = QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC");  // "Café €"
  QByteArray utf16le("\xFF\xFE", 2);
  // Low byte first, so the euro sign U+20AC becomes AC 20. It has no zero byte; the other
  // characters have a zero high byte, whose position gives away the byte order once the mark is
  // cut off.
  for (QChar c : text) utf16le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
  QByteArray utf16be("\xFE\xFF", 2);
  for (QChar c : text) utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
      {"UTF-8 without BOM", text.toUtf8()},
      {"UTF-16 LE", utf16le},
      {"UTF-16 BE", utf16be},
      {"UTF-16 LE without BOM", utf16le.mid(2)},
      {"UTF-16 BE without BOM", utf16be.mid(2)},
      {"Windows-1252", QByteArray("Caf\xE9 \x80")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::DecodeTextFile(c.bytes), text);
  }
}

}  // namespace
