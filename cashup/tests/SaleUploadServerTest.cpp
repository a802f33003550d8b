// Two cash-up runs moving the same sale at once through the loopback server: one moves it, the other
// changes nothing.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <future>
#include <thread>

#include "cashup/SaleUpload.h"
#include "cashup/tests/SaleRows.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

using namespace salerows;
using namespace cashuptool;

class SaleUploadServerTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    const QString local = Home.Path("server.fdb");
    testsupport::CopyTemplateStoreDatabase(local);
    Path = testsupport::LoopbackFirebird::Instance().ServerPath(local);
    Main = std::make_unique<TdmDBConnection>(nullptr, "upload_main");
    dmDBConnection = Main.get();
    Main->QueltoDBConnection.Database = Path;
    Main->QueltoDBConnection.Open();
    Main->MainTransaction.StartTransaction();
    const QSqlDatabase db = Main->QueltoDBConnection.Db();
    ExecSql(db, "update YOURINFO set VAT = 15 where YOURKEY = 1");
    Header(db, 21, "115.00", "0", "0");
    Product(db, 210, "Milk", true);
    Line(db, 2100, 21, 210, "115.00");
    Payment(db, 80, 21, "Cash", "115.00");
    Main->MainTransaction.Commit();
    Main->MainTransaction.StartTransaction();
  }
  void TearDown() override {
    dmDBConnection = nullptr;
    Main.reset();
  }
  QString Path;
  std::unique_ptr<TdmDBConnection> Main;
};

TEST_F(SaleUploadServerTest, TwoRunsMovingOneSaleMoveItOnce) {
  // The other run claims the sale and holds its unit open while this one tries.
  std::promise<void> claimed;
  std::promise<void> tried;
  std::thread other([&] {
    TdmDBConnection c(nullptr, "upload_other");
    c.QueltoDBConnection.Database = Path;
    c.QueltoDBConnection.Open();
    c.MainTransaction.StartTransaction();
    QStringList problems;
    MoveSale(c.QueltoDBConnection.Db(), ReadStoreVat(c.QueltoDBConnection.Db()), 21, 21, problems);
    claimed.set_value();
    // This run waits on the claimed header; the other commits after a moment.
    tried.get_future().wait_for(std::chrono::milliseconds(500));
    c.MainTransaction.Commit();
    c.QueltoDBConnection.Close();
  });
  claimed.get_future().wait();
  TSaleUpload upload;
  const bool moved = upload.Upload_Tables(21, 21);
  tried.set_value();
  other.join();
  EXPECT_FALSE(moved);
  // It waited for the other run, tried again and found the sale gone.
  EXPECT_TRUE(upload.Memo.join("\n").contains("Upload_Tables : Sale 21 is no longer in the current period"))
      << upload.Memo.join("\n").toStdString();

  const QSqlDatabase db = Main->QueltoDBConnection.Db();
  Main->MainTransaction.Commit();
  Main->MainTransaction.StartTransaction();
  EXPECT_EQ(Count(db, "select count(*) from OPENTABEL where OPENTABLEID = 21"), 1);
  EXPECT_EQ(Count(db, "select count(*) from SOLDLINKS where OPENTABLEID = 21"), 1);
  EXPECT_EQ(Count(db, "select count(*) from PRODUCTSSOLD"), 1);
  EXPECT_EQ(Count(db, "select count(*) from PAYMENT where OPENTABLEID = 21"), 1);
  EXPECT_EQ(Count(db, "select count(*) from OPENTABLETEMP"), 0);
  EXPECT_EQ(Count(db, "select count(*) from SOLDLINKSTEMP"), 0);
  // And the run that lost says so without a half-written row.
  EXPECT_EQ(upload.Upload_Tables(21, 21), false);
}

}  // namespace
