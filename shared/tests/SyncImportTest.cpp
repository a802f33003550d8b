// The offline package import (request type 40) on packages the tests write: what a package yields (reply,
// log, rows, files left), hostile archives refused whole with nothing written outside their folder, and
// the product and client lines as the import procedures receive them.
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

#include "platform/Csv.h"
#include "platform/Registry.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/FDConnection.h"
#include "shared/tests/CheckConnection.h"
#include "shared/InstallationSecrets.h"
#include "shared/tests/RequestRun.h"
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"
#include "testsupport/ZipFiles.h"

namespace {

using testsupport::MakeZip;
using testsupport::ZipFileEntry;

// The first line of a package is skipped as its header. Its four names need not match the number
// of columns in the lines below it.
const QString kHeader = QStringLiteral("c0,c1,c2,c3");
// A refusal is a negative code, a semicolon and a text, while a finished import replies with the
// summary. The texts are compared whole, so their spelling must stay as the import sends it.
const QString kWrongType = QStringLiteral("-427;Vosk file type not correct");
const QString kCorrupt = QStringLiteral("-504;File seems corrup");
const QString kNoCsv = QStringLiteral("-427;No info was found in zip package");

// The first number counts the failed lines as well: three lines with one failure give Summary(3,
// 1).
QString Summary(int processed, int notImported) {
  return QStringLiteral("Number of records processed %1\r\n Number of lines not imported %2").arg(processed).arg(notImported);
}

// A product line of `columns` columns: name, unit, VAT included, cost and retail price; the rest empty.
QString ProductLine(const QString& name, int columns = 45, const QString& retail = "10.00", const QString& cost = "5.00",
                    const QString& unit = "unit") {
  // The default of 45 columns is the fewest a product line may have; 44 make it fail. `columns`
  // must be at least 8 here, because the fields up to 7 are set by index.
  QStringList f(columns);
  f[0] = name;
  f[2] = unit;
  f[5] = "yes";
  f[6] = cost;
  f[7] = retail;
  return platform::CsvLine(f);
}

// A client line of `columns` columns with its identifier and names.
QString ClientLine(const QString& guid, int columns = 31, const std::function<void(QStringList&)>& more = {}) {
  // A client line needs at least 31 columns; with 30 it fails. `more` runs last, so it can fill
  // further columns or replace the names set here.
  QStringList f(columns);
  f[0] = guid;
  f[1] = "Acme Traders";
  f[6] = "Ann";
  f[7] = "Smith";
  if (more) more(f);
  return platform::CsvLine(f);
}

// Ends the last line with CRLF as well, so Csv({kHeader}) is a complete header with nothing after
// it.
QByteArray Csv(const QStringList& lines) { return (lines.join("\r\n") + "\r\n").toUtf8(); }

struct RImport {
  QString Reply;
  // Stays empty when the package is refused before a CSV was chosen, as for a wrong file type, a
  // damaged zip or a zip without a CSV.
  QString CsvPath;
};

// Each test works on its own copy of the template store below files/ and puts its packages below
// pkg/. Imports and check queries both go to StorePath when it is set and to DbPath otherwise. The
// check connection starts empty and is handed to CheckQuery with each query.
class SyncImportTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    MakeInstallationSecrets();
    DbPath = Home.Path("files/STORE.FDB");
    testsupport::CopyTemplateStoreDatabase(DbPath);
  }

  // Writes a package below pkg/ and returns its path.
  QString Package(const QString& name, const QByteArray& bytes) {
    Home.WriteBytes("pkg/" + name, bytes);
    return Home.Path("pkg/" + name);
  }
  QString Zip(const QString& name, const std::vector<ZipFileEntry>& entries) { return Package(name, MakeZip(entries)); }

  // `proc` names the stored procedure that receives the lines. Client tests pass the client
  // procedure with an account, and the recording tests pass P_RECORD to see the raw values.
  RImport Import(const QString& type, const QString& file, const QString& proc = "P_INSERTPRODUCT", int accountId = -1) {
    const synctest::RRequestRun run =
        synctest::ImportPackage(type, file, StorePath.isEmpty() ? DbPath : StorePath, 0, proc, accountId);
    return {run.Reply, run.Record.SyncInfo.file_Name_CSV};
  }

  QSqlQuery Query(const QString& sql, const QVariantList& params = {}) {
    return synctest::CheckQuery(Check, CheckTran, StorePath.isEmpty() ? DbPath : StorePath, sql, params);
  }
  QVariant Value(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = Query(sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  // Compares in capitals, so a name counts whatever case it was stored in.
  int Products(const QString& name) {
    return Value("select count(*) from PRODUCT where upper(PRODUCTNAME) = upper(?)", {name}).toInt();
  }
  // A procedure with the inputs of `like` that records every value it receives in RECORDED and accepts
  // the line: what the import passes, whatever the real procedure then does with it.
  void MakeRecordingProcedure(const QString& like) {
    // Parameter type 0 selects the inputs. The order by their number matters because the copy must
    // take its values in the same positions as the original. The names are trimmed because system
    // tables pad them with blanks.
    QSqlQuery q = Query("select trim(RDB$PARAMETER_NAME) from RDB$PROCEDURE_PARAMETERS where RDB$PROCEDURE_NAME = ? "
                        "and RDB$PARAMETER_TYPE = 0 order by RDB$PARAMETER_NUMBER",
                        {like});
    QStringList params, inserts;
    while (q.next()) {
      const QString p = q.value(0).toString();
      // Declaring each input as wide text keeps the value as it was passed, without the conversion
      // or the length check of the real parameter.
      params << p + " varchar(1000)";
      // Both %1 are replaced by the same name: for UNIT the statement stores the text 'UNIT'
      // beside the value of :UNIT.
      inserts << QString("insert into RECORDED values ('%1', :%1);").arg(p);
    }
    // Releases the select before the transaction it runs in is committed below.
    q.finish();
    ExecSql(Check->Db(), "create table RECORDED (NAME varchar(31), VAL varchar(1000))");
    // In Firebird a new table can be used only after the commit, and the procedure created next
    // inserts into it.
    CheckTran->Commit();
    CheckTran->StartTransaction();
    // Run as it stands: its ":NAME" are the procedure's own, not placeholders to bind.
    QSqlQuery ddl(Check->Db());
    // The procedure sets RESPONSESTATE to true, so the import takes each line as accepted whatever
    // its values are.
    ASSERT_TRUE(ddl.exec("create procedure P_RECORD (" + params.join(", ") +
                         ") returns (PROCRESPONSE varchar(150), RESPONSESTATE boolean) as begin " + inserts.join(' ') +
                         " RESPONSESTATE = true; end"))
        << ddl.lastError().text().toStdString();
    // Without this commit the import would not see the procedure from its own transaction.
    CheckTran->Commit();
  }
  // A parameter that received NULL and a name that was not recorded both read as null here.
  QVariant Recorded(const QString& name) { return Value("select VAL from RECORDED where NAME = ?", {name}); }
  int AllProducts() { return Value("select count(*) from PRODUCT").toInt(); }
  QString Log(const QString& csvName) { return Home.ReadFile("pkg/LogFile_" + csvName); }
  // Every file below the program folder but the store database, its files and the database engine's
  // settings the programs keep there.
  QStringList FilesOutsideStore() {
    // Collects paths relative to the program folder and sorts them, so a test can compare the
    // whole list and notice a file that should not be there as well as one that is missing.
    QStringList files;
    // Hidden and system entries are included, so that a dot file or a dangling link left behind
    // shows up too.
    QDirIterator it(Home.Folder(), QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString f = QDir(Home.Folder()).relativeFilePath(it.next());
      if (!f.startsWith("files/") && !f.startsWith("config/") && !f.startsWith("firebird/")) files << f;
    }
    files.sort();
    return files;
  }

  void TearDown() override {
    // The transaction is released before the connection it belongs to.
    CheckTran.reset();
    Check.reset();
  }

  QString DbPath;
  QString StorePath;  // another path to the same store (through a server); empty: DbPath
  std::unique_ptr<TFDConnection> Check;
  std::unique_ptr<TFDTransaction> CheckTran;
};

TEST_F(SyncImportTest, APackageYieldsItsReplyLogRowsAndLeftFiles) {
  const QByteArray oneProduct = Csv({kHeader, ProductLine("Apple")});
  struct Case {
    const char* why;
    QString type;
    // A function and not a ready path, because the package may be written only after the loop has
    // emptied pkg/ for the case.
    std::function<QString()> package;
    QString reply;
    QStringList logHas;          // empty: no log is written
    QStringList rows;            // products that must be on file afterwards
    QStringList filesLeft;       // below pkg/, sorted
    bool csvPathSet = false;
  };
  // A bare CSV is gone after its import and only the log remains, while a zip stays and loses its
  // extracted copy. Of two CSVs the first by name counts, not the first in the archive: a.csv is
  // stored after b.csv and still wins. A blank line is processed and fails, so three lines give
  // Summary(3, 1). "items sold" and "recipe file" reply with nothing and write no log, and only
  // the recipe's CSV is kept.
  const std::vector<Case> cases = {
      {"a bare CSV in capitals", "products full", [&] { return Package("data.CSV", oneProduct); }, Summary(1, 0),
       {"PRODUCTS FULL Import log file for fileName: data.CSV", "Record count: 1", "Import Header: " + kHeader,
        "Success " + ProductLine("Apple"), "Number of records not imported: 0"},
       {"Apple"}, {"pkg/LogFile_data.CSV"}, true},
      {"a text file", "products full", [&] { return Package("data.txt", oneProduct); }, kWrongType, {}, {},
       {"pkg/data.txt"}},
      {"a damaged zip", "products full", [&] { return Package("p.zip", "PK\x03\x04 not really a zip"); }, kCorrupt, {},
       {}, {"pkg/p.zip"}},
      {"a zip without a CSV", "products full", [&] { return Zip("p.zip", {{"readme.txt", "hello"}}); }, kNoCsv, {}, {},
       {"pkg/p.zip"}},
      {"a zip with two CSVs imports the first", "products full",
       [&] { return Zip("p.zip", {{"b.csv", Csv({kHeader, ProductLine("Banana")})}, {"a.csv", oneProduct}}); },
       Summary(1, 0), {"fileName: a.csv"}, {"Apple"}, {"pkg/LogFile_a.csv", "pkg/p.zip"}, true},
      {"a zip's CSV in a folder of the archive", "products full",
       [&] { return Zip("p.zip", {{"export/", {}}, {"export/data.csv", oneProduct}}); }, Summary(1, 0), {"Success "},
       {"Apple"}, {"pkg/LogFile_data.csv", "pkg/p.zip"}, true},
      {"the header alone", "products full", [&] { return Package("h.csv", Csv({kHeader})); }, Summary(0, 0),
       {"Record count: 0", "Number of records not imported: 0"}, {}, {"pkg/LogFile_h.csv"}, true},
      {"an empty file", "products full", [&] { return Package("e.csv", {}); }, Summary(0, 0), {"Record count: 0"}, {},
       {"pkg/LogFile_e.csv"}, true},
      {"a blank line between two lines", "products full",
       [&] { return Package("b.csv", Csv({kHeader, ProductLine("Apple"), "   ", ProductLine("Pear")})); },
       Summary(3, 1), {"Error for import line:    \r\nException Error: "}, {"Apple", "Pear"}, {"pkg/LogFile_b.csv"},
       true},
      {"items sold", "items sold", [&] { return Package("s.csv", oneProduct); }, "", {}, {}, {}, true},
      {"a recipe file keeps its CSV and folder", "recipe file", [&] { return Zip("r.zip", {{"recipe.csv", oneProduct}}); },
       "", {}, {}, {"pkg/r.zip", "pkg/r/recipe.csv"}, true},
      {"a type nobody imports", "mystery full",
       [&] { return Package("m.csv", Csv({kHeader, ProductLine("Apple"), ProductLine("Pear")})); }, Summary(2, 2),
       {"Error for import line: " + ProductLine("Apple") + "\r\nError Description: ", "Number of records not imported: 2"},
       {}, {"pkg/LogFile_m.csv"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Leftovers of the case before would otherwise appear in the list of files and among the logs.
    QDir(Home.Path("pkg")).removeRecursively();
    const int before = AllProducts();
    const QString package = c.package();
    const RImport r = Import(c.type, package);
    EXPECT_EQ(r.Reply, c.reply);
    EXPECT_EQ(!r.CsvPath.isEmpty(), c.csvPathSet) << r.CsvPath.toStdString();
    EXPECT_EQ(FilesOutsideStore(), c.filesLeft);
    const QStringList logs = QDir(Home.Path("pkg")).entryList({"LogFile_*"}, QDir::Files);
    if (c.logHas.isEmpty()) {
      EXPECT_TRUE(logs.isEmpty());
    } else {
      // An ASSERT, because the next line takes the first entry and needs the list to have one.
      ASSERT_EQ(logs.size(), 1);
      const QString log = Home.ReadFile("pkg/" + logs.first());
      for (const QString& part : c.logHas) EXPECT_TRUE(log.contains(part)) << part.toStdString() << "\n" << log.toStdString();
    }
    for (const QString& name : c.rows) EXPECT_EQ(Products(name), 1) << name.toStdString();
    // The total catches a product stored under a name that the case does not list, such as Banana
    // from the archive's other CSV.
    EXPECT_EQ(AllProducts(), before + int(c.rows.size()));
    // Removes the products before the next case, which expects to find exactly one of each. The
    // commit makes the removal visible to the next import.
    Query("delete from PRODUCT where upper(PRODUCTNAME) in ('APPLE', 'PEAR', 'BANANA')");
    CheckTran->Commit();
  }
}

TEST_F(SyncImportTest, NumbersLoseTheirBlanksAndAnEmptyNumberIsZeroButAQuotedCommaStaysInItsField) {
  QStringList f(45);
  // The quotes are written by hand and the fields joined plainly below; platform::CsvLine would
  // quote the quotes once more.
  f[0] = "\"Bread, brown\"";  // the quoted comma must not shift the later columns
  f[5] = "YES";
  f[6] = "";
  f[7] = " 1 250.50 ";
  f[21] = "BAKERY";
  const QString line = f.join(',');
  const RImport r = Import("products updated", Package("n.csv", Csv({kHeader, line})));
  EXPECT_EQ(r.Reply, Summary(1, 0));
  QSqlQuery q = Query("select RETAILPRICE, COSTPRICE from PRODUCT where PRODUCTNAME = ?", {"Bread, brown"});
  ASSERT_TRUE(q.next()) << Log("n.csv").toStdString();
  // " 1 250.50 " loses its outer and its inner blanks and reads as 1250.50.
  EXPECT_EQ(q.value(0).toDouble(), 1250.5);
  EXPECT_EQ(q.value(1).toDouble(), 0.0);
}

// A doubled quote inside a quoted field is one quote of the name, as RFC 4180 has it.
TEST_F(SyncImportTest, ADoubledQuoteInAQuotedFieldIsOneQuoteOfTheValue) {
  const QString line = ProductLine("12\" Pizza");
  // Makes sure the package really contains the doubled quote; otherwise the checks below would
  // test nothing.
  ASSERT_TRUE(line.startsWith("\"12\"\" Pizza\",")) << line.toStdString();
  const RImport r = Import("products updated", Package("q.csv", Csv({kHeader, line})));
  EXPECT_EQ(r.Reply, Summary(1, 0));
  EXPECT_EQ(Products("12\" Pizza"), 1) << Log("q.csv").toStdString();
  // The quote must not simply be dropped from the name either.
  EXPECT_EQ(Products("12 Pizza"), 0);
}

// Each archive but the one with the oversized CSV has a harmless a.csv or f0.csv that would import
// by itself. That nothing of it is stored shows that one bad entry, or too many, refuses the
// package as a whole.
TEST_F(SyncImportTest, HostileArchivesAreRefusedWholeAndWriteNothingOutsideTheirFolder) {
  const QByteArray good = Csv({kHeader, ProductLine("Apple")});
  // The place in the program folder that the absolute name and the link aim at.
  const QString outside = Home.Path("outside.csv");
  std::vector<ZipFileEntry> many;
  for (int i = 0; i < 10000; ++i) many.push_back({QString("f%1.csv").arg(i), good});
  const struct {
    const char* why;
    std::vector<ZipFileEntry> entries;
  } cases[] = {
      {"a name climbing with /", {{"a.csv", good}, {"../outside.csv", good}}},
      {"an absolute name", {{"a.csv", good}, {outside, good}}},
      {"a name climbing with \\", {{"a.csv", good}, {"a\\..\\..\\outside.csv", good}}},
      {"a drive", {{"a.csv", good}, {"C:\\outside.csv", good}}},
      {"a link", {{"a.csv", good}, {"x.csv", outside.toUtf8(), true}}},
      {"the CSV it reads inflating past the cap",
       {{"bomb.csv", QByteArray(TLoadThread::kPackageMaxEntryBytes + 1, '0')}, {"c.csv", good}}},
      {"10,000 entries", many},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    QDir(Home.Path("pkg")).removeRecursively();
    const QString package = Zip("p.zip", c.entries);
    const RImport r = Import("products full", package);
    EXPECT_EQ(r.Reply, kCorrupt);
    // The whole list is compared because a climbing name can land elsewhere than `outside`: from
    // the folder pkg/p, "../outside.csv" leads to pkg/outside.csv.
    EXPECT_EQ(FilesOutsideStore(), QStringList{"pkg/p.zip"});
    EXPECT_FALSE(QFile::exists(outside));
    // The folder made for extraction must be gone as well, not just emptied.
    EXPECT_FALSE(QFileInfo::exists(Home.Path("pkg/p")));
    EXPECT_EQ(Products("Apple"), 0);
  }
}

TEST_F(SyncImportTest, AnExtractedFileReplacesALinkInTheFolderInsteadOfWritingThroughIt) {
  Home.WriteFile("target.csv", "kept");
  // An archive p.zip is extracted into pkg/p. The folder is made beforehand with a link under the
  // very name the archive will write.
  QDir().mkpath(Home.Path("pkg/p"));
  ASSERT_TRUE(QFile::link(Home.Path("target.csv"), Home.Path("pkg/p/data.csv")));
  // A recipe file is used because its extracted CSV stays on disk and can be read afterwards.
  const RImport r = Import("recipe file", Zip("p.zip", {{"data.csv", "new"}}));
  EXPECT_EQ(r.Reply, "");
  // Had the import opened the existing name for writing, "new" would have gone through the link
  // into this file.
  EXPECT_EQ(Home.ReadFile("target.csv"), "kept");
  EXPECT_EQ(Home.ReadFile("pkg/p/data.csv"), "new");
}

TEST_F(SyncImportTest, ProductLinesReachTheProcedureUpperCasedWithTheirColumnsCounted) {
  const QString pear = ProductLine("Pear", 45, "10.00", "5.00", "kg");
  // Tries the column counts around the limits: 44 is one too few and fails, while 45, 55 and 56
  // pass. That makes five lines processed and one not imported.
  const RImport r = Import("products full",
                           Package("p.csv", Csv({kHeader, pear, ProductLine("Short", 44), ProductLine("Fortyfive", 45),
                                                 ProductLine("Fiftyfive", 55), ProductLine("Fiftysix", 56)})));
  EXPECT_EQ(r.Reply, Summary(5, 1));
  const QString log = Log("p.csv");
  // "Exception Error" marks a line that failed with an exception. A line the procedure itself
  // turned down is logged with "Error Description" instead.
  EXPECT_TRUE(log.contains("Error for import line: " + ProductLine("Short", 44) + "\r\nException Error: ")) << log.toStdString();
  EXPECT_EQ(Products("Short"), 0);
  for (const char* name : {"Pear", "Fortyfive", "Fiftyfive", "Fiftysix"}) EXPECT_EQ(Products(name), 1) << name;
  // "kg" passes the procedure's check of KG, and a weighed unit is sold per kilogram.
  QSqlQuery q = Query("select UNIT, SELPERKILOGRAM, VATINC from PRODUCT where PRODUCTNAME = 'Pear'");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString().toUpper(), "KG");
  EXPECT_EQ(q.value(1).toString().toLower(), "yes");
  EXPECT_EQ(q.value(2).toString().toLower(), "yes");
}

TEST_F(SyncImportTest, GovernedPricesKeepAnExistingProductsPricesButANewOneTakesTheLines) {
  // Both rounds share one store, so the names carry the setting: Old1 and New1 with governed
  // prices, Old0 and New0 without.
  for (const bool governed : {true, false}) {
    SCOPED_TRACE(governed ? "POSGovernPrice on" : "POSGovernPrice off");
    platform::Registry().WriteBool("General", "POSGovernPrice", governed);
    const QString first = "Old" + QString::number(governed);
    // This first import creates the product with the prices 10.00 and 5.00, also when prices are
    // governed, because it is new to the store.
    ASSERT_EQ(Import("products full", Package("a.csv", Csv({kHeader, ProductLine(first, 45, "10.00")}))).Reply,
              Summary(1, 0));
    // The second package offers 99.00 and 50.00 for the existing product and adds a new one. With
    // the setting on, the old product must stay at 10.00 and 5.00 while the new one still takes
    // its 7.25.
    ASSERT_EQ(Import("products updated",
                     Package("b.csv", Csv({kHeader, ProductLine(first, 45, "99.00", "50.00"),
                                           ProductLine("New" + QString::number(governed), 45, "7.25", "3.10")})))
                  .Reply,
              Summary(2, 0));
    EXPECT_EQ(Value("select RETAILPRICE from PRODUCT where PRODUCTNAME = ?", {first}).toDouble(), governed ? 10.0 : 99.0);
    EXPECT_EQ(Value("select COSTPRICE from PRODUCT where PRODUCTNAME = ?", {first}).toDouble(), governed ? 5.0 : 50.0);
    EXPECT_EQ(Value("select RETAILPRICE from PRODUCT where PRODUCTNAME = ?", {"New" + QString::number(governed)}).toDouble(),
              7.25);
  }
}

TEST_F(SyncImportTest, ClientLinesPassTheirFixedValuesAndARefusalIsLogged) {
  // An account that exists in the store; the last import of this test uses 99999 to be refused.
  const int account = Value("select min(MYINFOID) from YOURINFO").toInt();
  // Columns 33 and 34 hold the account's days and credit limit, and the limit's inner blank must
  // go: "1 500" is stored as 1500.
  const QString update = ClientLine("c-1", 37, [](QStringList& f) {
    f[32] = "COD";
    f[33] = "30";
    f[34] = "1 500";
  });
  // The lines have 31, 30 and 35 columns, and only the one with 30 is too short.
  RImport r = Import("clients full",
                     Package("c.csv", Csv({kHeader, ClientLine("c-1"), ClientLine("c-2", 30), ClientLine("c-3", 35)})),
                     "P_CLIENT_IMPORT", account);
  EXPECT_EQ(r.Reply, Summary(3, 1));
  EXPECT_TRUE(Log("c.csv").contains("Error for import line: " + ClientLine("c-2", 30) + "\r\nException Error: "));
  // Only C-3 is on file. The identifiers are stored in capitals although the lines have them in
  // small letters.
  EXPECT_EQ(Value("select count(*) from CLIENTDETAILS where GUID in ('C-2', 'C-3')").toInt(), 1);

  // A blank charge-VAT column goes over as False, with the account's other values.
  r = Import("clients updated", Package("u.csv", Csv({kHeader, update})), "P_CLIENT_IMPORT", account);
  EXPECT_EQ(r.Reply, Summary(1, 0));
  QSqlQuery q = Query("select a.CHARGEVAT, a.DAYACCOUNT, a.CREDITLIMIT from CLIENTACCOUNTS a join CLIENTDETAILS c "
            "on c.CLIENTID = a.CLIENTID where c.GUID = 'C-1'");
  ASSERT_TRUE(q.next());
  EXPECT_FALSE(q.value(0).toBool());
  EXPECT_EQ(q.value(1).toInt(), 30);
  EXPECT_EQ(q.value(2).toDouble(), 1500.0);

  // The procedure's refusal is the line's description in the log.
  r = Import("clients full", Package("x.csv", Csv({kHeader, ClientLine("c-9")})), "P_CLIENT_IMPORT", 99999);
  // A refusal by the procedure counts as a line not imported, just like an exception, but the
  // package still runs to its end.
  EXPECT_EQ(r.Reply, Summary(1, 1));
  EXPECT_TRUE(Log("x.csv").contains("Error for import line: " + ClientLine("c-9") +
                                    "\r\nError Description: Valid Account ID is required"))
      << Log("x.csv").toStdString();
}

TEST_F(SyncImportTest, AClientLineGoesOverWithItsFixedValues) {
  MakeRecordingProcedure("P_CLIENT_IMPORT");
  const QString line = ClientLine("c-1", 36, [](QStringList& f) { f[34] = "2 000"; });
  // The account 7 need not exist, because the recording procedure does not check it.
  EXPECT_EQ(Import("clients full", Package("c.csv", Csv({kHeader, line})), "P_RECORD", 7).Reply, Summary(1, 0));
  // An invalid QVariant stands for a parameter that must arrive as NULL. USERID, PRICECAT and the
  // like are not in the line: the import supplies them itself, and ACCNAMEID is the account given
  // to Import.
  const struct {
    const char* param;
    QVariant value;
  } expected[] = {
      {"UNIQUE_IDENTIFIER", "c-1"}, {"VIEWADDRESS", "1"}, {"PRICECAT", "1"}, {"CDISC", "0"}, {"ACCNAMEID", "7"},
      {"USERID", "1"},              {"CHARGEVAT", "False"}, {"CREDITLIMIT", "2000"}, {"DAYACCOUNT", "0"},
      {"WH_GUID", ""},              {"STATUS", QVariant()},
  };
  for (const auto& e : expected) {
    if (e.value.isValid())
      EXPECT_EQ(Recorded(e.param).toString(), e.value.toString()) << e.param;
    else
      EXPECT_TRUE(Recorded(e.param).isNull()) << e.param;
  }
}

TEST_F(SyncImportTest, AProductLineGoesOverUpperCasedWithItsFixedValues) {
  // The copy takes the real procedure's inputs from the store, so it follows when a parameter is
  // added there.
  MakeRecordingProcedure("P_INSERTPRODUCT");
  QStringList f(45);
  f[0] = "Pear";
  f[2] = "kg";
  f[5] = "yes";
  f[31] = "SHELF 9";  // not read: the first location is never set here
  f[33] = "abc-1";
  EXPECT_EQ(Import("products full", Package("p.csv", Csv({kHeader, f.join(',')})), "P_RECORD").Reply, Summary(1, 0));
  // Text goes over in capitals: "kg" becomes KG and "abc-1" becomes ABC-1. An empty number arrives
  // as 0, an empty group as empty text, and the parameters with an invalid QVariant as NULL.
  const struct {
    const char* param;
    QVariant value;
  } expected[] = {
      {"UNIT", "KG"},           {"VATINC", "YES"},        {"SYSTEMID", "ABC-1"}, {"PRICE_UPDATE_SKIP", "YES"},
      {"LOCATION_1", ""},       {"LOC_QTY_1", "0"},       {"COSTPRICE", "0"},    {"PRODUCT_GROUP", ""},
      {"BRAND", QVariant()},    {"SPECIALCOST", QVariant()}, {"RRP_2", QVariant()},
  };
  for (const auto& e : expected) {
    if (e.value.isValid())
      EXPECT_EQ(Recorded(e.param).toString(), e.value.toString()) << e.param;
    else
      EXPECT_TRUE(Recorded(e.param).isNull()) << e.param;
  }
}

TEST_F(SyncImportTest, ALineThatFailsLeavesNoRowAndTheNextLinesGoOn) {
  // The second line's value does not fit its parameter: the line fails in the procedure call and nothing
  // of it is kept; the lines around it are stored.
  QStringList bad(45);
  bad[0] = "Halfway";
  bad[2] = "unit";
  bad[17] = "BC-1";
  bad[44] = QString(600, 'x');  // longer than the image path a product can keep
  // The failing line stands between two good ones, so the test sees both that earlier work is kept
  // and that later lines still run.
  const RImport r = Import("products full", Package("f.csv", Csv({kHeader, ProductLine("Apple"), bad.join(','),
                                                                  ProductLine("Pear")})));
  EXPECT_EQ(r.Reply, Summary(3, 1));
  EXPECT_EQ(Products("Halfway"), 0);
  // A bar code without its product would show that part of the failed line had been kept.
  EXPECT_EQ(Value("select count(*) from BARCODE where BARCODE = 'BC-1'").toInt(), 0);
  EXPECT_EQ(Products("Apple"), 1);
  EXPECT_EQ(Products("Pear"), 1);
  EXPECT_TRUE(Log("f.csv").contains("Exception Error: "));
}

TEST_F(SyncImportTest, ALineThatFailsAfterStoringPartOfItsWorkLeavesNoRowAndTheNextLinesGoOn) {
  // The middle line has codes, a new supplier, new groups, a note and a picture: its procedure writes the
  // product and all of those before the step that fails.
  QStringList f(45);
  f[0] = "Halfway";
  f[2] = "unit";
  f[5] = "yes";
  f[7] = "10.00";
  f[17] = "HALF-BC";
  f[18] = "HALF-SC";
  f[21] = "Half group";
  f[22] = "Half cat";
  f[25] = "Half supplier";
  f[29] = "Half note";
  f[44] = "half.png";
  // The text is built before the fields are reused: Pear keeps the unit, VAT flag and price of
  // this line and gets blanks for the codes, groups, supplier and note.
  const QString half = platform::CsvLine(f);
  f[0] = "Pear";
  f[17] = f[18] = f[21] = f[22] = f[25] = f[29] = "";
  f[44] = "pear.png";  // the picture after the failed one is stored
  const QString pear = platform::CsvLine(f);
  const auto ddl = [this](const QString& sql) {
    // After the reset in the loop there is no check connection. This query opens it and its
    // transaction, so that Check->Db() below has something to work on.
    Query("select 1 from RDB$DATABASE");
    QSqlQuery q(Check->Db());
    ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    // A schema change takes effect with its commit, so without it the import would run against a
    // store without the trigger.
    CheckTran->Commit();
  };
  const struct {
    const char* why;
    std::function<void()> arrange;
    const char* failure;  // in the line's log entry, or in the reply when the whole package is refused
    bool wholeRefused = false;
  } cases[] = {
      {"the procedure's last insert breaks a key: a picture row came in with the key the generator gives next",
       [&] {
         // Adding 0 reads the generator without moving it. If it stands at 40, the planted row
         // takes 41. Apple has no picture, so the failing line is the first to draw a number, gets
         // 41 and breaks the key. Generators do not roll back, so Pear then gets 42 and is stored.
         const int next = Value("select gen_id(GEN_PRODUCT_IMAGE, 0) + 1 from RDB$DATABASE").toInt();
         Query("insert into PRODUCT_IMAGE (PRI_ID, PRI_PRODUCTID, PRI_PATH_URL, PRI_ACTIVE) values (?, -5, "
               "'copied.png', true)",
               {next});
         CheckTran->Commit();
       },
       "PK_PRODUCT_IMAGE"},
      {"the procedure ends well and the commit is refused",
       [&] {
         ddl("create exception E_REFUSED 'refused at commit'");
         // The trigger fires on commits in this store but raises only while a product named
         // Halfway exists, so the commits of the preparation itself pass.
         ddl("create trigger T_REFUSE_HALFWAY on transaction commit as begin if (exists (select 1 from PRODUCT "
             "where PRODUCTNAME = 'Halfway')) then exception E_REFUSED; end");
       },
       // The package commits as one: a refused commit keeps none of its lines.
       "refused at commit", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // The check connection must be closed before the store file under it is replaced. Each case
    // gets a fresh copy, because the planted row or the trigger would disturb the next.
    CheckTran.reset();
    Check.reset();
    testsupport::CopyTemplateStoreDatabase(DbPath);
    QDir(Home.Path("pkg")).removeRecursively();
    c.arrange();
    const RImport r = Import("products full", Package("f.csv", Csv({kHeader, ProductLine("Apple"), half, pear})));
    // Here the lines themselves went well, so the error is in the reply and not in a line's log
    // entry. Apple and Pear are lost as well because the lines share the refused commit.
    if (c.wholeRefused) {
      EXPECT_TRUE(r.Reply.startsWith("-") && r.Reply.contains(c.failure)) << r.Reply.toStdString();
      EXPECT_EQ(Products("Halfway") + Products("Apple") + Products("Pear"), 0);
      continue;
    }
    EXPECT_EQ(r.Reply, Summary(3, 1));
    const QString log = Log("f.csv");
    EXPECT_TRUE(log.contains("Error for import line: " + half + "\r\nException Error: ")) << log.toStdString();
    EXPECT_TRUE(log.contains(c.failure)) << log.toStdString();
    EXPECT_EQ(Products("Halfway"), 0);
    // One query for each kind of row the procedure writes besides the product. The last looks for
    // supplier links whose product does not exist, since a link has no name of its own to search
    // for.
    const struct {
      const char* what;
      const char* sql;
    } leftovers[] = {
        {"codes", "select count(*) from BARCODE where BARCODE in ('HALF-BC', 'HALF-SC')"},
        {"supplier", "select count(*) from SUPPLIER where upper(COMPANYNAME) = 'HALF SUPPLIER'"},
        {"groups", "select count(*) from CATEGORY where upper(CATEGORY) in ('HALF GROUP', 'HALF CAT')"},
        {"note", "select count(*) from DESCRIPTION where NOTE = 'Half note'"},
        {"picture", "select count(*) from PRODUCT_IMAGE where PRI_PATH_URL = 'half.png'"},
        {"supplier links", "select count(*) from RELATEDSUPPP r left join PRODUCT p on p.PRODUCTID = r.PRODUCTID "
                           "where p.PRODUCTID is null"},
    };
    for (const auto& l : leftovers) EXPECT_EQ(Value(l.sql).toInt(), 0) << l.what;
    EXPECT_EQ(Products("Apple"), 1);
    EXPECT_EQ(Products("Pear"), 1);
    // Joined through the product, so the picture must belong to Pear and not merely exist.
    EXPECT_EQ(Value("select count(*) from PRODUCT_IMAGE i join PRODUCT p on p.PRODUCTID = i.PRI_PRODUCTID where "
                    "p.PRODUCTNAME = 'Pear' and i.PRI_PATH_URL = 'pear.png'")
                  .toInt(),
              1);
  }
}

TEST_F(SyncImportTest, ThroughTheDatabaseServerTheImportStoresItsLines) {
  // Set before the import and the first check query, so both reach the store through the server.
  StorePath = testsupport::LoopbackFirebird::Instance().ServerPath(DbPath);
  const RImport r = Import("products full", Package("s.csv", Csv({kHeader, ProductLine("Apple"), ProductLine("Pear")})));
  EXPECT_EQ(r.Reply, Summary(2, 0));
  EXPECT_EQ(Products("Apple"), 1);
  EXPECT_EQ(Products("Pear"), 1);
}

TEST_F(SyncImportTest, AStoreServerThatIsGoneFailsTheRequestAndLeavesThePackageAsItWas) {
  // A server of the test's own, because it is killed here; the shared one serves other tests.
  testsupport::PrivateFirebird server;
  // The path is taken while the server is running and stays in use after the kill and the restart.
  StorePath = server.ServerPath(DbPath);
  server.Kill();
  const QString package = Package("s.csv", Csv({kHeader, ProductLine("Apple")}));
  const RImport r = Import("products full", package);
  EXPECT_TRUE(r.Reply.startsWith("-999;")) << r.Reply.toStdString();
  // A bare CSV is removed after a finished import. Here it must stay, since nothing of it was
  // stored and it has to be sent again.
  EXPECT_TRUE(QFile::exists(package));
  // No log is left either, as no line was processed.
  EXPECT_EQ(FilesOutsideStore(), QStringList{"pkg/s.csv"});
  // Once the server is back, the same package imports.
  server.Restart();
  EXPECT_EQ(Import("products full", package).Reply, Summary(1, 0));
  EXPECT_EQ(Products("Apple"), 1);
}

TEST_F(SyncImportTest, CsvValuesAreCleanedByTheirKind) {
  // Only the outer blanks, tabs and line ends go; the quote and the blank inside the value stay.
  EXPECT_EQ(TLoadThread::Clean_CSVValue(" \t12\" Pizza \r"), "12\" Pizza");
  // A number also loses the blanks inside it, which is how thousands are written in the packages,
  // while a string such as "a b" keeps them.
  EXPECT_EQ(TLoadThread::Typed_CSVValue(" 1 250.50 ", "number"), "1250.50");
  EXPECT_EQ(TLoadThread::Typed_CSVValue("   ", "number"), "0");
  EXPECT_EQ(TLoadThread::Typed_CSVValue("   ", "string"), "");
  EXPECT_EQ(TLoadThread::Typed_CSVValue(" a b ", "string"), "a b");
  // Zero and negative user ids become 1, and a positive id passes unchanged.
  EXPECT_EQ(TLoadThread::Valid_UserID(0), 1);
  EXPECT_EQ(TLoadThread::Valid_UserID(-5), 1);
  EXPECT_EQ(TLoadThread::Valid_UserID(7), 7);
}

}  // namespace
