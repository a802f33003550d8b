// The master-data export: how values and names are written, an archive whose statements another store
// database replays into the same master data (less the users' access codes), and a store of many
// products (bench_master_data exports one of 50,000).
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <gtest/gtest.h>
#include <zip.h>

#include "datamanager/ScriptEngine.h"
#include "platform/Clock.h"
#include "shared/DMGlobal.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

// The entries of a zip archive, in order, with their text.
QList<QPair<QString, QString>> ReadArchive(const QString& path) {
  // The list stays empty when the archive cannot be opened, so a caller has to assert the entry
  // names or their number before it indexes into the result.
  QList<QPair<QString, QString>> entries;
  int error = 0;
  zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
  if (!zip) return entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    zip_stat_t st;
    // The name in st belongs to the open archive, so it is copied into a QString before the
    // archive is given up below.
    zip_stat_index(zip, zip_uint64_t(i), 0, &st);
    // An EXPECT, because gtest's ASSERT macros return without a value and this function returns a
    // list.
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE) << st.name;
    // The size in st is the uncompressed length, so one read fills the whole buffer.
    QByteArray bytes(qsizetype(st.size), '\0');
    zip_file_t* f = zip_fopen_index(zip, zip_uint64_t(i), 0);
    // A table without rows is a zero-length entry; it is still listed, with an empty text, and
    // nothing is read for it.
    if (st.size > 0) zip_fread(f, bytes.data(), st.size);
    zip_fclose(f);
    entries << qMakePair(QString::fromUtf8(st.name), QString::fromUtf8(bytes));
  }
  // Ends the archive without writing anything back, after each entry's file has been closed.
  zip_discard(zip);
  return entries;
}

TEST(MasterDataExportValueTest, WritesValuesAndNamesAsStatementsNeedThem) {
  // Emptiness is judged before quotes are taken out: an empty text becomes NULL, while a lone
  // quote is stripped to nothing and still written as the literal ''. Date and time parts carry no
  // leading zeros except the milliseconds, so 09:05:03.007 becomes 9:5:3.007. A value that cannot
  // be read as its kind becomes NULL.
  const struct {
    const char* name;
    QVariant value;
    TExportValueKind kind;
    QString text;
  } cases[] = {
      {"empty text", QString(""), TExportValueKind::Quoted, "NULL"},
      {"null", QVariant(), TExportValueKind::Bare, "NULL"},
      {"a lone quote", QString("'"), TExportValueKind::Quoted, "''"},
      {"quotes removed", QString("O'Brien's"), TExportValueKind::Quoted, "'OBriens'"},
      {"statement in a value", QString("x'); delete from USERS; --"), TExportValueKind::Quoted, "'x); delete from USERS; --'"},
      {"number bare", QString("12.3456"), TExportValueKind::Bare, "12.3456"},
      {"large integer quoted", QString("9000000000"), TExportValueKind::Quoted, "'9000000000'"},
      {"date without leading zeros", QDate(2026, 3, 5), TExportValueKind::Date, "'2026-3-5'"},
      {"time keeps three millisecond digits", QTime(9, 5, 3, 7), TExportValueKind::Time, "'9:5:3.007'"},
      {"time stamp", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58, 120)), TExportValueKind::DateTime,
       "'2026-12-31 23:59:58.120'"},
      {"no date", QString("soon"), TExportValueKind::Date, "NULL"},
      {"null date", QVariant(QMetaType(QMetaType::QDate)), TExportValueKind::Date, "NULL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TDM_Global::SqlValue(c.value, c.kind), c.text);
  }
  // Reserved words are quoted in the letter case they came in, and only as whole names: SIZE is
  // quoted, SIZES is not.
  for (const char* name : {"LEFT", "name", "Page", "SIZE"}) EXPECT_EQ(TDM_Global::SqlColumnName(name), '"' + QString(name) + '"');
  EXPECT_EQ(TDM_Global::SqlColumnName("SIZES"), "SIZES");
}

// Source is a second connection to the store file that the exporting module opens for itself:
// tests put rows in through Source and read them back through it for comparison.
class MasterDataExportTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    // The base set-up comes first, since DbPath is read right after it.
    StoreDbTest::SetUp();
    Source.Database = DbPath;
    Source.Open();
    // The archive's name is built from the clock, so a fixed time makes the name predictable.
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
  }
  void TearDown() override {
    // The clock is shared by the whole process; left fixed, it would carry over into later tests.
    platform::Clock::Reset();
    Source.Close();
    StoreDbTest::TearDown();
  }
  QString Export(TDM_Global& module, QString& message) {
    module.QueltoDBConnection.Database = DbPath;
    module.QueltoDBConnection.Open();
    return module.ExportMasterData(Home.Path("dataImport/"), message);
  }
  TFDConnection Source{"export-source"};
};

// Every row as text, quotes and empty texts as the export writes them, so both sides compare alike.
QStringList Rows(const QSqlDatabase& db, const QString& table, const QStringList& without = {}) {
  QStringList rows;
  // Sorting by the first column lines up the rows of two databases whatever order they were stored
  // in.
  QSqlQuery q = ExecSql(db, "select * from " + table + " order by 1");
  while (q.next()) {
    QStringList values;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) {
      // A null, a left-out column, an empty text and a text of nothing but quotes all end up as
      // <null>, and O'Brien's Ale becomes OBriens Ale, because the export does not keep these
      // apart.
      QString v = r.isNull(i) || without.contains(r.fieldName(i)) ? QString() : q.value(i).toString().remove('\'');
      values << r.fieldName(i) + "=" + (v.isEmpty() ? "<null>" : v);
    }
    rows << values.join('|');
  }
  return rows;
}

TEST_F(MasterDataExportTest, AnotherStoreReplaysTheArchiveIntoTheSameMasterData) {
  const QSqlDatabase db = Source.Db();
  // One row gathers the awkward cases: quotes, an empty text, fractions, a date, a time stamp with
  // milliseconds, a comma inside a text and a column named by a reserved word.
  ExecSql(db, "insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, QUANTITY, RETAILPRICE, PRODUCTDATE, "
              "DATESOLD, PLINKEDFLAG, \"SIZE\") values (7, 'O''Brien''s Ale', '', 0.1, 12.3456, '2026-03-05', "
              "'2026-03-05 09:05:03.007', true, 'Large, cold')");
  ExecSql(db, "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (3, 7, 'EAN', '6001234')");
  ExecSql(db, "insert into SPECIALPRICECAT (PRICESPECIALID, DESCRIPTION, ACTIVE, STARTDATE, STARTTIME, SPECIALPRICE) "
              "values (2, 'Happy hour', false, '2026-12-31', '17:30:00', 0.0001)");
  ExecSql(db, "insert into USERS (USERID, FIRSTNAME, USERKEY, ACCESSCODE, UACTIVE) values (5, 'Casey', 'hash-of-code', '1111', true)");
  ExecSql(db, "insert into DISCOUNT (DISCOUNTID, CAPTION, PAGE, DISC) values (4, 'Ten', 2, 10)");

  TDM_Global module;
  QString message;
  const QString file = Export(module, message);
  EXPECT_EQ(message, "Sync completed successfully");
  // 5 March 2026, 14:07:09 gives 05032026140709: day, month, year, hour, minute, second.
  EXPECT_EQ(file, Home.Path("dataImport/05032026140709.PBF"));
  // Only the archive is left.
  EXPECT_EQ(QDir(Home.Path("dataImport")).entryList(QDir::Files), QStringList{"05032026140709.PBF"});

  const auto entries = ReadArchive(file);
  QStringList names;
  for (const auto& e : entries) names << e.first;
  QStringList expected;
  for (const QString& t : TDM_Global::ExportTables()) expected << t + ".txt";
  // An ASSERT, because the code below finds a table's entry by its position in ExportTables.
  ASSERT_EQ(names, expected);
  for (const auto& e : entries) {
    if (e.second.isEmpty()) continue;
    // Each filled entry ends with a finished statement and a line break, so the entries can be
    // joined into one script.
    EXPECT_TRUE(e.second.endsWith("  );\r\n")) << e.first.toStdString();
  }
  const QString users = entries[TDM_Global::ExportTables().indexOf("USERS")].second;
  EXPECT_FALSE(users.contains("USERKEY") || users.contains("ACCESSCODE") || users.contains("hash-of-code") ||
               users.contains("1111"));
  const QString products = entries[TDM_Global::ExportTables().indexOf("PRODUCT")].second;
  EXPECT_TRUE(products.contains("\"SIZE\"")) << "SIZE is a reserved word";
  EXPECT_TRUE(products.contains("'OBriens Ale'"));
  EXPECT_TRUE(products.contains("'2026-3-5'"));

  // A fresh store without master data takes the statements as they are.
  const QString targetPath = Home.Path("db/TARGET.FDB");
  testsupport::CopyTemplateStoreDatabase(targetPath);
  TFDConnection target("export-target");
  target.Database = targetPath;
  target.Open();
  TFDTransaction work(target);
  QString script;
  // The copied template may hold rows of its own in these tables; they are deleted first so that
  // they neither clash with the replayed keys nor show up in the comparison.
  for (const QString& t : TDM_Global::ExportTables()) script += "delete from " + t + ";\n";
  for (const auto& e : entries) script += e.second;
  ASSERT_EQ(RunScript(target, work, script + "COMMIT;\n"), "");

  for (const QString& table : TDM_Global::ExportTables()) {
    SCOPED_TRACE(table.toStdString());
    const QStringList without = TDM_Global::LeftOutColumns(table);
    // The left-out columns are blanked on the source side only, so the replayed store must really
    // hold nothing in them.
    EXPECT_EQ(Rows(target.Db(), table), Rows(db, table, without));
  }
}

TEST_F(MasterDataExportTest, ExportsEveryProductOfAStore) {
  // The loop runs inside the database server, so 3000 rows cost one statement instead of 3000.
  ExecSql(Source.Db(), "execute block as declare i integer = 1; begin while (i <= 3000) do begin "
                       "insert into PRODUCT (PRODUCTID, PRODUCTNAME, RETAILPRICE, QUANTITY) values (:i, 'Product ' || :i, "
                       ":i / 100.0, 3); i = i + 1; end end");
  TDM_Global module;
  int steps = 0;
  module.Progress = [&](int, int) { ++steps; };
  QString message;
  const QString file = Export(module, message);
  const auto entries = ReadArchive(file);
  // Stops here on a wrong count, since the next line takes PRODUCT's entry by its fixed position.
  ASSERT_EQ(entries.size(), 20);
  const QString products = entries[1].second;
  // One line per row, so the line breaks count the products; the check for product 3000 shows that
  // the end was not cut off.
  EXPECT_EQ(products.count("\r\n"), 3000);
  EXPECT_TRUE(products.contains("VALUES ( 3000 , 'Product 3000' ,"));
  // Progress is called once more than there are tables: 21 calls for 20 entries.
  EXPECT_EQ(steps, 21);
}

TEST_F(MasterDataExportTest, AFailedExportLeavesNoFiles) {
  ExecSql(Source.Db(), "insert into PRODUCT (PRODUCTID) values (1)");
  // The last table of the archive is gone from this database.
  ExecSql(Source.Db(), "drop table PERBARCODE");
  TDM_Global module;
  QString message;
  EXPECT_THROW(Export(module, message), platform::Exception);
  EXPECT_TRUE(message.isEmpty());
  // Neither an archive nor the text files of tables exported before the failing one may stay
  // behind.
  EXPECT_TRUE(QDir(Home.Path("dataImport")).entryList(QDir::Files).isEmpty());
}

}  // namespace
