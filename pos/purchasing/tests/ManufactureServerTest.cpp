// "Manufacture" on the screen through a database server of the test's own: a run another till produces
// meanwhile is not booked a second time, and a server lost half-way leaves no sheet and the run pending
// until it answers again, when the run is produced once.
#include <QtCore/QThread>
#include <atomic>

#include "pos/purchasing/tests/ManufactureFixture.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

using namespace manufacturescreen;

class ManufactureServerTest : public ManufactureScreenTest {
protected:
  void SetUp() override {
    ManufactureScreenTest::SetUp();
    Run("MAN10001", kCake, {{kEggs, "Eggs", 4, "10.0000"}, {kFlour, "Flour", 0.5, "12.0000"}});
    Server = MoveToPrivateServer();
    Path = Server->ServerPath(DbPath);
  }
  // What another till reads once the units are over.
  QVariant Committed(const QString& sql) {
    auto till = testsupport::OpenTill(Path);
    till->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(till->QueltoDBConnection.Db(), sql);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.finish();
    till->MainTransaction.Rollback();
    return v;
  }
  int CommittedSheets() {
    return Committed("select count(*) from STOCKTAKES where STOCKTAKE_TYPE = 'Manufacture'").toInt();
  }
  double CommittedQty(int pid) {
    return Committed(QString("select QUANTITY from PRODUCT where PRODUCTID = %1").arg(pid)).toDouble();
  }
  // Another till runs `sql` on the run and keeps its transaction open for pHoldMs before it commits.
  std::unique_ptr<QThread> OtherTill(const QStringList& sql, int pHoldMs) {
    std::unique_ptr<QThread> t(QThread::create([this, sql, pHoldMs] {
      try {
        auto other = testsupport::OpenTill(Path);
        other->MainTransaction.StartTransaction();
        for (const QString& s : sql) ExecSql(other->QueltoDBConnection.Db(), s);
        Held = true;
        QThread::msleep(pHoldMs);
        other->MainTransaction.Commit();
      } catch (const std::exception& e) {
        OtherFailure = e.what();
        Held = true;
      }
    }));
    t->start();
    while (!Held) QThread::msleep(10);
    return t;
  }
  std::unique_ptr<TfrmManufacture> ReadyToMake(const QString& qty) {
    auto f = Shown();
    f->edtManNumber->setText("MAN10001");
    f->LoadRun("MAN10001");
    Type(f->edtQuantity, qty);
    return f;
  }

  std::unique_ptr<testsupport::PrivateFirebird> Server;
  QString Path;
  std::atomic<bool> Held{false};
  std::string OtherFailure;
};

TEST_F(ManufactureServerTest, ARunAnotherTillProducesMeanwhileIsNotBookedAgain) {
  auto f = ReadyToMake("2");
  // The other till produces the run (its two cakes booked in) and commits while this one books.
  auto other = OtherTill({"update MANUFACTURE set MAN_STATUS = 'produced' where MAN_REFERENCE = 'MAN10001'",
                          QString("update PRODUCT set QUANTITY = QUANTITY + 2 where PRODUCTID = %1").arg(kCake)},
                         600);
  Dialogs->ExpectMessage("Would you like to produce 2 Cake?", platform::mrYes)
      .ExpectMessage("MAN10001 production is complete, start a new one");
  f->ManufactureClick();
  other->wait(60000);
  EXPECT_EQ(OtherFailure, "");
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(CommittedSheets(), 0);
  EXPECT_DOUBLE_EQ(CommittedQty(kCake), 2) << "the other till's cakes only";
  EXPECT_DOUBLE_EQ(CommittedQty(kEggs), 100);
  EXPECT_DOUBLE_EQ(CommittedQty(kFlour), 100);
  EXPECT_EQ(f->PageControl1->currentWidget(), f->tsHistory);
}

TEST_F(ManufactureServerTest, AServerLostHalfWayLeavesTheRunPendingAndTheNextTryProducesItOnce) {
  auto f = ReadyToMake("2");
  // Another till holds the run, so this one waits inside its unit when the server goes.
  auto other = OtherTill({"update MANUFACTURE set MAN_LASTUPDATED = current_timestamp where MAN_REFERENCE = "
                          "'MAN10001'"},
                         3000);
  std::unique_ptr<QThread> cable(QThread::create([this] {
    QThread::msleep(700);
    Server->Kill();
  }));
  cable->start();
  Dialogs->ExpectMessage("Would you like to produce 2 Cake?", platform::mrYes).ExpectMessage(kLostLinkMessage);
  f->ManufactureClick();
  cable->wait(60000);
  other->wait(60000);
  EXPECT_EQ(Dialogs->Pending(), 0u);
  Server->Restart();
  EXPECT_EQ(CommittedSheets(), 0);
  EXPECT_EQ(Committed("select MAN_STATUS from MANUFACTURE where MAN_REFERENCE = 'MAN10001'").toString(), "pending");
  EXPECT_DOUBLE_EQ(CommittedQty(kCake), 0);
  EXPECT_DOUBLE_EQ(CommittedQty(kEggs), 100);

  // Once the server answers: produced once, on one sheet.
  f->edtManNumber->setText("MAN10001");
  f->LoadRun("MAN10001");
  Type(f->edtQuantity, "2");
  Dialogs->ExpectMessage("Would you like to produce 2 Cake?", platform::mrYes);
  f->ManufactureClick();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(CommittedSheets(), 1);
  EXPECT_EQ(Committed("select MAN_STATUS from MANUFACTURE where MAN_REFERENCE = 'MAN10001'").toString(), "produced");
  EXPECT_DOUBLE_EQ(CommittedQty(kCake), 2);
  EXPECT_DOUBLE_EQ(CommittedQty(kEggs), 92);
  EXPECT_DOUBLE_EQ(CommittedQty(kFlour), 99);
}

}  // namespace
