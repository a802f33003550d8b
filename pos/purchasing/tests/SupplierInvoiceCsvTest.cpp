// Supplier invoices imported from an accounting package's CSV file through the register, on a fixture store:
// the log file read back whole, the lines and suppliers written, the file and right checks, a second import
// of the same file, and a database failure on one line.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <gtest/gtest.h>

#include "platform/Paths.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/purchasing/tests/GoodsRegisterFixture.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace goodsregister;

const char* const kHeader = "AccNo,Supplier,Date,InvoiceNo,Ref,Description,Tax,Kind,Category,Blank,Amount";

class SupplierCsvTest : public GoodsRegisterTest {
protected:
  void SetUp() override {
    GoodsRegisterTest::SetUp();
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 37)", {backoffice::kHolder});
    // New lines and suppliers take keys above the fixture's.
    RaiseGeneratorToHighestKey(Sql(), "GOODSRECIEVED", "GOODSID");
    RaiseGeneratorToHighestKey(Sql(), "SUPPLIER", "SUPPLIERID");
    // The store's system category STOCK is 9.
    ExecSql(Sql(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT) values (961, 'Purchases')");
    Commit();
  }
  void TearDown() override {
    delete GoodsRecievedForm;
    GoodsRecievedForm = nullptr;
    GoodsRegisterTest::TearDown();
  }
  QString File(const QString& name, const QStringList& lines) {
    const QString path = Dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((lines.join("\r\n") + "\r\n").toUtf8());
    return path;
  }
  // Runs the import as the register's command does; the summary it shows is checked by its start.
  void Import(const QString& path, const QString& summary) {
    TGoodsRecievedForm f;
    f.DoFormShow();
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(summary);
    f.ImportSupplierInvoiceCSV(path);
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  static QString Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("(missing)");
  }
  // The imported lines, in key order.
  QStringList Imported() {
    QStringList out;
    QSqlQuery q = ExecSql(Sql(),
                          "select g.GOODSID, s.COMPANYNAME, g.INVOICENO, g.PORTGROUP, g.CREDITNOTE, g.TOTAL, g.VAT, "
                          "g.COSTPRICE, g.EXPENSECATID, g.DATERECEIVED, g.POSTDATE, g.STATUS, g.UPLOAD, g.PRODUCTID, "
                          "g.CATEGORYID, g.QUANTITY, g.USERID, g.PRODUCTNAME, g.FWTM, g.CREDITFLAG from GOODSRECIEVED g "
                          "join SUPPLIER s on s.SUPPLIERID = g.SUPPLIERID where g.PORTSTATUS = 'IMPORT' order by g.GOODSID");
    while (q.next()) {
      QStringList cells;
      for (int i : {1, 2, 3, 4}) cells << q.value(i).toString();
      for (int i : {5, 6, 7}) cells << platform::Currency::FromVariant(q.value(i)).Format(2);
      cells << q.value(8).toString() << q.value(9).toDateTime().toString("yyyy-MM-dd HH:mm:ss");
      EXPECT_EQ(q.value(10).toDateTime(), q.value(9).toDateTime());
      EXPECT_EQ(q.value(11).toString(), "complete");
      EXPECT_TRUE(q.value(12).toBool()) << "no stock to post";
      EXPECT_EQ(q.value(13).toInt(), 0);
      EXPECT_EQ(q.value(14).toInt(), -1);
      EXPECT_EQ(q.value(15).toDouble(), 1.0);
      EXPECT_EQ(q.value(16).toInt(), backoffice::kHolder);
      EXPECT_EQ(q.value(17).toString(), "Creditor Import 20/03/2026 10:30:00");
      EXPECT_EQ(q.value(18).toString() + q.value(19).toString(), "savno");
      out << cells.join('|');
    }
    return out;
  }
  QList<int> ImportedIds() {
    QList<int> ids;
    QSqlQuery q = ExecSql(Sql(), "select GOODSID from GOODSRECIEVED where PORTSTATUS = 'IMPORT' order by GOODSID");
    while (q.next()) ids << q.value(0).toInt();
    return ids;
  }
  QTemporaryDir Tmp;
  QDir Dir{Tmp.path()};
};

TEST_F(SupplierCsvTest, EachLineBecomesOneSummaryLineAndTheLogSaysWhatWasRefused) {
  const QStringList lines = {
      kHeader,
      "ACC-9,Gamma Traders,05/03/2026,G-1,,,,1,Purchases,,115.00",
      ",acme foods,06/03/2026,CN-5,,,,cr,Purchases,,50",
      // The quoted comma splits: the number is "X" and every later column moves one on.
      ",ACME FOODS,07/03/2026,\"X,9\",,,,0,Purchases,,12.5",
      ",Beta Supplies,08/03/2026,B-2,,,,1,No such account,,",
      "ACC-0,Gamma Traders,08/03/2026,G-2,,,,1,Purchases,, 2 300.00",
      ",,08/03/2026,E-1,,,,,,,10",
      ",Beta Supplies,08/03/2026,,,,,,,,10",
      ",Beta Supplies,2026-03-08,B-3,,,,,,,10",
      ",Beta Supplies,31/02/2026,B-4,,,,,,,10",
  };
  const QString path = File("invoices.csv", lines);
  Import(path, "Number of records processed 9\n Number of lines not imported 4\nLog file: " +
                   Dir.filePath("LogFile_invoices.csv"));

  EXPECT_EQ(Read(Dir.filePath("LogFile_invoices.csv")).split("\r\n"),
            (QStringList{"Import log file for fileName: invoices.csv", "Date: 20/03/2026 10:30:00", "Record count: 9",
                         "Success " + lines[1], "Success " + lines[2], "Success " + lines[3], "Success " + lines[4],
                         "Success " + lines[5],
                         "Error for import line: " + lines[6], "Error Description: Supplier name can not be blank",
                         "Error for import line: " + lines[7], "Error Description: Invoice number can not be blank",
                         "Error for import line: " + lines[8], "Error Description: Date Format is not correct - dd/mm/yyyy",
                         "Error for import line: " + lines[9], "Error Description: Date Format is not correct - dd/mm/yyyy",
                         "Number of records not imported: 4", ""}));
  EXPECT_EQ(Form->Opened, QStringList{QUrl::fromLocalFile(Dir.filePath("LogFile_invoices.csv")).toString()});

  EXPECT_EQ(Imported(), (QStringList{
                            "Gamma Traders|G-1|G-1|no|100.00|15.00|100.00|961|2026-03-05 13:13:13",
                            "ACME FOODS|CN-5|CN-5|yes|50.00|0.00|50.00|961|2026-03-06 13:13:13",
                            "ACME FOODS|X|X|no|0.00|0.00|0.00|9|2026-03-07 13:13:13",
                            "BETA SUPPLIES|B-2|B-2|no|0.00|0.00|0.00|9|2026-03-08 13:13:13",
                            "Gamma Traders|G-2|G-2|no|2000.00|300.00|2000.00|961|2026-03-08 13:13:13",
                        }));
  // The supplier is made once, from the first line that names it.
  QSqlQuery s = ExecSql(Sql(), "select ACCNUMBER, VATREG, TYPEOFACC, STDATE, coalesce(PHONE, '') || coalesce(EMAIL, '') "
                               "from SUPPLIER where upper(COMPANYNAME) = 'GAMMA TRADERS'");
  ASSERT_TRUE(s.next());
  EXPECT_EQ(s.value(0).toString() + "|" + s.value(1).toString() + "|" + s.value(2).toString() + "|" +
                s.value(3).toString() + "|" + s.value(4).toString(),
            "ACC-9|yes|no|25|");
  EXPECT_FALSE(s.next());
  EXPECT_EQ(Count("select count(*) from SUPPLIER"), 3);
}

TEST_F(SupplierCsvTest, AFileWithOnlyItsHeaderImportsNothing) {
  const QString path = File("empty.CSV", {kHeader});
  {
    // File > Import > "Import" picks the file.
    TGoodsRecievedForm f;
    f.DoFormShow();
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectOpenFile(path).ExpectMessage("Number of records processed 0\n Number of lines not imported 0\n");
    f.findChild<QAction*>("Import2")->trigger();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(Read(Dir.filePath("LogFile_empty.CSV")),
            "Import log file for fileName: empty.CSV\r\nDate: 20/03/2026 10:30:00\r\nRecord count: 0\r\n"
            "Number of records not imported: 0\r\n");
  EXPECT_TRUE(Imported().isEmpty());
}

TEST_F(SupplierCsvTest, AFileThatCannotBeImportedIsToldAndNothingIsWritten) {
  const QString csv = File("lines.csv", {kHeader, ",ACME FOODS,05/03/2026,Q-1,,,,0,Purchases,,10"});
  const QString text = File("lines.txt", {kHeader, ",ACME FOODS,05/03/2026,Q-1,,,,0,Purchases,,10"});
  const struct {
    const char* what;
    QString file;
    int user;
    QString message;  // empty: the access prompt, declined
  } cases[] = {
      {"missing file", Dir.filePath("gone.csv"), backoffice::kHolder, "File was not found"},
      {"not a CSV name", text, backoffice::kHolder, "The file type is not correct"},
      {"no right 37", csv, backoffice::kNobody, {}},
  };
  for (const auto& c : cases) {
    Form->The_UserID = c.user;
    TGoodsRecievedForm f;
    f.DoFormShow();
    testsupport::ScopedDialogs dialogs;
    if (c.message.isEmpty()) dialogs->ExpectInput(Prompt(37), std::nullopt);
    else dialogs->ExpectMessage(c.message);
    f.ImportSupplierInvoiceCSV(c.file);
    EXPECT_EQ(dialogs->Pending(), 0u) << c.what;
    EXPECT_TRUE(Imported().isEmpty()) << c.what;
    EXPECT_FALSE(QFile::exists(Dir.filePath("LogFile_lines.csv"))) << c.what;
  }
}

TEST_F(SupplierCsvTest, ARepeatedImportCorrectsItsOwnLinesAndNeverACapturedStockLine) {
  const QVariantList captured = Rows("select * from GOODSRECIEVED where GOODSID in (1, 2) order by GOODSID").value(0) +
                                Rows("select * from GOODSRECIEVED where GOODSID in (1, 2) order by GOODSID").value(1);
  // INV-1 of ACME FOODS is a captured invoice of two stock lines.
  Import(File("a.csv", {kHeader, ",ACME FOODS,05/03/2026,INV-1,,,,0,Purchases,,30", ",BETA SUPPLIES,06/03/2026,R-1,,,,CR,,,10"}),
         "Number of records processed 2\n Number of lines not imported 0");
  const QList<int> first = ImportedIds();
  ASSERT_EQ(first.size(), 2);
  EXPECT_FALSE(first.contains(1) || first.contains(2));

  Import(File("a.csv", {kHeader, ",acme foods,05/03/2026,inv-1,,,,0,Purchases,,40", ",Beta Supplies,07/03/2026,R-1,,,,0,,,12"}),
         "Number of records processed 2\n Number of lines not imported 0");
  EXPECT_EQ(ImportedIds(), first) << "the same keys, corrected in place";
  EXPECT_EQ(Imported(), (QStringList{"ACME FOODS|inv-1|inv-1|no|40.00|0.00|40.00|961|2026-03-05 13:13:13",
                                     "BETA SUPPLIES|R-1|R-1|no|12.00|0.00|12.00|9|2026-03-07 13:13:13"}));
  const QVariantList after = Rows("select * from GOODSRECIEVED where GOODSID in (1, 2) order by GOODSID").value(0) +
                             Rows("select * from GOODSRECIEVED where GOODSID in (1, 2) order by GOODSID").value(1);
  EXPECT_EQ(after, captured) << "the captured stock lines stay as they were";
}

TEST_F(SupplierCsvTest, ALineTheDatabaseRefusesIsLoggedAndTheOthersStay) {
  ExecSql(Sql(), "create exception E_CSV_INJECTED 'injected failure'");
  Commit();
  ExecSql(Sql(), "create trigger T_CSV_INJECTED for GOODSRECIEVED before insert or update as begin "
                 "if (new.INVOICENO = 'F-3') then exception E_CSV_INJECTED; end");
  Commit();
  const QStringList lines = {kHeader, ",ACME FOODS,05/03/2026,F-1,,,,0,Purchases,,1",
                             ",ACME FOODS,05/03/2026,F-2,,,,0,Purchases,,2", ",New Supplier,05/03/2026,F-3,,,,0,Purchases,,3",
                             ",ACME FOODS,05/03/2026,F-4,,,,0,Purchases,,4"};
  Import(File("f.csv", lines), "Number of records processed 4\n Number of lines not imported 1");
  const QStringList log = Read(Dir.filePath("LogFile_f.csv")).split("\r\n");
  ASSERT_EQ(log.size(), 10) << log.join("\n").toStdString();
  EXPECT_EQ(log[5], "Error for import line: " + lines[3]);
  EXPECT_TRUE(log[6].startsWith("Exception Error: ") && log[6].contains("injected failure")) << log[6].toStdString();
  EXPECT_EQ(log[7], "Success " + lines[4]);
  EXPECT_EQ(log[8], "Number of records not imported: 1");
  QStringList numbers;
  for (const QString& l : Imported()) numbers << l.section('|', 1, 1);
  EXPECT_EQ(numbers, (QStringList{"F-1", "F-2", "F-4"}));
  EXPECT_EQ(Count("select count(*) from GOODSRECIEVED where INVOICENO is null"), 0) << "no half-written line";
  EXPECT_EQ(Count("select count(*) from SUPPLIER where COMPANYNAME = 'New Supplier'"), 0) << "its supplier went with it";
}

TEST_F(SupplierCsvTest, AMissingStockCategoryIsToldOnceAndTheLinesAreKept) {
  ExecSql(Sql(), "update EXPENSECAT set EXPENSECAT = 'STOCK OLD' where EXPENSECATID = 9");
  Commit();
  const QString path = File("s.csv", {kHeader, ",ACME FOODS,05/03/2026,M-1,,,,0,Unknown,,1",
                                      ",ACME FOODS,05/03/2026,M-2,,,,0,Unknown,,2", ",ACME FOODS,05/03/2026,M-3,,,,0,Purchases,,3"});
  TGoodsRecievedForm f;
  f.DoFormShow();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Please restart the program as the following system category is missing: STOCK")
      .ExpectMessage("Number of records processed 3\n Number of lines not imported 0");
  f.ImportSupplierInvoiceCSV(path);
  EXPECT_EQ(dialogs->Pending(), 0u);
  QStringList accounts;
  for (const QString& l : Imported()) accounts << l.section('|', 1, 1) + ":" + l.section('|', 7, 7);
  EXPECT_EQ(accounts, (QStringList{"M-1:-1", "M-2:-1", "M-3:961"}));
}

TEST_F(SupplierCsvTest, TheLogGoesToTheUserFolderWhenItCannotBeWrittenBesideTheFile) {
  // A folder where the log file would be: it cannot be written there.
  ASSERT_TRUE(Dir.mkdir("LogFile_b.csv"));
  const QString fallback = platform::UserDataFolder() + "LogFile_b.csv";
  Import(File("b.csv", {kHeader, ",ACME FOODS,05/03/2026,L-1,,,,0,Purchases,,1"}),
         "Number of records processed 1\n Number of lines not imported 0\nLog file: " + fallback);
  EXPECT_TRUE(Read(fallback).startsWith("Import log file for fileName: b.csv\r\n"));
  EXPECT_EQ(Form->Opened, QStringList{QUrl::fromLocalFile(fallback).toString()});
}

}  // namespace
