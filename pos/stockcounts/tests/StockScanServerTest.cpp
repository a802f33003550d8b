// The scanner-file import through a Firebird server: another till counting the same line meanwhile, and
// the server gone during the import.
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QDesktopServices>
#include <atomic>

#include "pos/stockcounts/tests/SheetFixture.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

using namespace sheettest;

// The log is never opened in a viewer here.
class TUrlSink : public QObject {
  Q_OBJECT
public slots:
  // QDesktopServices calls this slot by the name handed to setUrlHandler, so its name and QUrl
  // parameter must agree with the string "Open" in SetUp.
  void Open(const QUrl&) {}
};

class StockScanServerTest : public SheetTest {
protected:
  void SetUp() override {
    SheetTest::SetUp();
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (1, 1, 'Bar C', '6001')");
    Header({1, "Count"});
    Line({10, 1, 1, 5, 1.0});
    Commit();
    QDesktopServices::setUrlHandler("file", &Sink, "Open");
    File = Folder.filePath("scan.csv");
    QFile f(File);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("6001,2\n");
  }
  void TearDown() override {
    QDesktopServices::unsetUrlHandler("file");
    SheetTest::TearDown();
  }
  double Committed() {
    auto till = testsupport::OpenTill(Path);
    till->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(till->QueltoDBConnection.Db(), "select QTY from TRACKQTYUPDATE where TRACKQTYID = 10");
    const double value = q.next() ? q.value(0).toDouble() : -1;
    q.finish();
    till->MainTransaction.Commit();
    return value;
  }
  TUrlSink Sink;
  // SetUp fills File; Path is set by each test once the database has moved to its server, and must
  // be set before Committed() is called.
  QString Path, File;
  QTemporaryDir Folder;
};

TEST_F(StockScanServerTest, AnotherTillsCountOnTheLineIsKeptAndTheImportAddsToIt) {
  auto server = MoveToPrivateServer();
  Path = server->ServerPath(DbPath);
  TfrmStockTake& s = Open(1);
  // Set only after the other till's update has run, so the import starts while that row is changed
  // but not yet committed.
  std::atomic<bool> held{false};
  std::unique_ptr<QThread> other(QThread::create([&] {
    auto till = testsupport::OpenTill(Path);
    till->MainTransaction.StartTransaction();
    ExecSql(till->QueltoDBConnection.Db(), "update TRACKQTYUPDATE set QTY = 7 where TRACKQTYID = 10");
    held = true;
    // Keeps the transaction open long enough for the import to reach the locked row.
    QThread::msleep(500);
    till->MainTransaction.Commit();
  }));
  other->start();
  while (!held) QThread::msleep(10);
  s.ImportScannerFile(File);
  other->wait();
  // The import has to add to the stored figure: 7 + 2 = 9. Working from the 1 the sheet was opened
  // with would give 3 and lose the other till's count.
  EXPECT_DOUBLE_EQ(Committed(), 9) << "their 7 and the file's 2";
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(StockScanServerTest, AnImportWhileTheServerIsGoneStoresNothingSaysSoAndRunsAgainLater) {
  auto server = MoveToPrivateServer();
  Path = server->ServerPath(DbPath);
  TfrmStockTake& s = Open(1);
  // The sheet is already open, so the connection is lost under the import and not while the screen
  // loads.
  server->Kill();
  Dialogs->ExpectMessage("The connection to the database server was lost.");
  Dialogs->ExpectMessage("Errors found: ");
  const QString log = s.ImportScannerFile(File);
  EXPECT_EQ(Dialogs->Pending(), 0u);
  QFile f(log);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains("The import stopped and nothing was stored"));
  server->Restart();
  EXPECT_DOUBLE_EQ(Committed(), 1);

  // The same screen is used again without being reopened. The seeded 1 plus the file's 2 makes 3;
  // anything kept from the failed run would show here as a higher count.
  s.ImportScannerFile(File);
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_DOUBLE_EQ(Committed(), 3);
}

}  // namespace

#include "StockScanServerTest.moc"
