// The supplier-invoice CSV import through a database server: another till changing a line at the same moment
// is waited for; a server that goes away after the second line keeps the lines written before it, logs the
// others as not imported, and the same file imported again once the server is back corrects those two lines
// in place and adds the rest.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "pos/purchasing/SupplierInvoiceCsv.h"
#include "pos/purchasing/tests/GoodsRegisterFixture.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

using namespace goodsregister;

class SupplierCsvServerTest : public GoodsRegisterTest {
protected:
  void SetUp() override {
    GoodsRegisterTest::SetUp();
    // New lines and suppliers take keys above the fixture's.
    RaiseGeneratorToHighestKey(Sql(), "GOODSRECIEVED", "GOODSID");
    RaiseGeneratorToHighestKey(Sql(), "SUPPLIER", "SUPPLIERID");
    Commit();
    Server = MoveToPrivateServer();
  }
  QList<int> ImportedIds() {
    Db->MainTransaction.StartTransaction();
    QList<int> ids;
    QSqlQuery q = ExecSql(Sql(), "select GOODSID from GOODSRECIEVED where PORTSTATUS = 'IMPORT' order by GOODSID");
    while (q.next()) ids << q.value(0).toInt();
    return ids;
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  QTemporaryDir Tmp;
};

TEST_F(SupplierCsvServerTest, ALostServerKeepsTheLinesBeforeItAndTheSameFileFinishesTheJob) {
  const QString path = QDir(Tmp.path()).filePath("lost.csv");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("Acc,Supplier,Date,No,,,,Kind,Cat,,Amount\r\n"
          ",ACME FOODS,05/03/2026,S-1,,,,0,,,1\r\n"
          ",ACME FOODS,05/03/2026,S-2,,,,0,,,2\r\n"
          ",ACME FOODS,05/03/2026,S-3,,,,0,,,3\r\n"
          ",New Supplier,05/03/2026,S-4,,,,0,,,4\r\n");
  f.close();

  purchasing::RCsvImportContext context;
  context.UserID = 1;
  context.Now = platform::Clock::Now();
  context.ExclVat = [](double a) { return a; };
  context.LineDone = [this](int line, int) {
    if (line == 2) Server->Kill();
  };
  const purchasing::RCsvImportOutcome lost = purchasing::ImportSupplierInvoiceFile(path, Tmp.path(), context);
  EXPECT_EQ(lost.Refused, 2) << lost.Log.join("\n").toStdString();
  ASSERT_EQ(lost.Log.size(), 10);
  for (int i : {6, 8}) EXPECT_EQ(lost.Log[i], "Exception Error: " + QString::fromLatin1(kLostLinkMessage));
  EXPECT_TRUE(lost.Log[7].startsWith("Error for import line: ,New Supplier"));
  EXPECT_EQ(lost.LogFile, QDir(Tmp.path()).filePath("LogFile_lost.csv")) << "the log is written without the server";

  Server->Restart();
  const QList<int> before = ImportedIds();
  ASSERT_EQ(before.size(), 2);
  context.LineDone = {};
  const purchasing::RCsvImportOutcome again = purchasing::ImportSupplierInvoiceFile(path, Tmp.path(), context);
  EXPECT_EQ(again.Refused, 0) << again.Log.join("\n").toStdString();
  const QList<int> after = ImportedIds();
  ASSERT_EQ(after.size(), 4);
  EXPECT_EQ(after.mid(0, 2), before) << "the lines written before the loss are corrected, not doubled";
  EXPECT_EQ(Count("select count(*) from SUPPLIER where COMPANYNAME = 'New Supplier'"), 1);
}

TEST_F(SupplierCsvServerTest, AnotherTillEditingTheLineMeanwhileIsWaitedForAndTheImportWins) {
  const QString path = QDir(Tmp.path()).filePath("busy.csv");
  const auto write = [&](const char* amount) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray("Acc,Supplier,Date,No,,,,Kind,Cat,,Amount\r\n,ACME FOODS,05/03/2026,B-1,,,,0,,,") + amount + "\r\n");
  };
  purchasing::RCsvImportContext context;
  context.UserID = 1;
  context.Now = platform::Clock::Now();
  write("10");
  ASSERT_EQ(purchasing::ImportSupplierInvoiceFile(path, Tmp.path(), context).Refused, 0);
  const QList<int> ids = ImportedIds();
  ASSERT_EQ(ids.size(), 1);
  Db->MainTransaction.Commit();

  // The other till holds its change of that line while the import corrects it.
  stocktest::TOtherTill other(Server->ServerPath(DbPath),
                              "update GOODSRECIEVED set TOTAL = 99 where GOODSID = " + QString::number(ids[0]), 400);
  other.Start();
  write("12");
  const purchasing::RCsvImportOutcome busy = purchasing::ImportSupplierInvoiceFile(path, Tmp.path(), context);
  EXPECT_EQ(other.Finish(), "");
  EXPECT_EQ(busy.Refused, 0) << busy.Log.join("\n").toStdString();
  EXPECT_EQ(ImportedIds(), ids);
  EXPECT_EQ(platform::Currency::FromVariant(Scalar("select TOTAL from GOODSRECIEVED where GOODSID = ?", {ids[0]})).Format(2),
            "12.00");
}

}  // namespace
