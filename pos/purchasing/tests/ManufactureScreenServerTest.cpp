// The Manufacture screen's writes through a database server of the test's own: a run another till produces
// meanwhile is not booked a second time, a server lost half-way leaves no sheet and the run pending until it
// answers again, when the run is produced once, and two tills adding one item to a formula keep one line.
#include <QtCore/QThread>
#include <atomic>

#include "pos/core/WriteUnit.h"
#include "pos/purchasing/tests/ManufactureFixture.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

using namespace manufacturescreen;

class ManufactureScreenServerTest : public ManufactureScreenTest {
protected:
  void SetUp() override {
    ManufactureScreenTest::SetUp();
    Run("MAN10001", kCake, {{kEggs, "Eggs", 4, "10.0000"}, {kFlour, "Flour", 0.5, "12.0000"}});
    Server = MoveToPrivateServer();
    Path = Server->ServerPath(DbPath);
  }
  QVariant Committed(const QString& sql) { return stocktest::CommittedOn(Path, sql); }
  int CommittedSheets() {
    return Committed("select count(*) from STOCKTAKES where STOCKTAKE_TYPE = 'Manufacture'").toInt();
  }
  double CommittedQty(int pid) {
    return Committed(QString("select QUANTITY from PRODUCT where PRODUCTID = %1").arg(pid)).toDouble();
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
};

TEST_F(ManufactureScreenServerTest, ARunAnotherTillProducesMeanwhileIsNotBookedAgain) {
  auto f = ReadyToMake("2");
  // The other till produces the run (its two cakes booked in) and commits while this one books.
  stocktest::TOtherTill other(Path,
                              QString("execute block as begin update MANUFACTURE set MAN_STATUS = 'produced' where "
                                      "MAN_REFERENCE = 'MAN10001'; update PRODUCT set QUANTITY = QUANTITY + 2 where "
                                      "PRODUCTID = %1; end")
                                  .arg(kCake),
                              600);
  other.Start();
  Dialogs->ExpectMessage("Would you like to produce 2 Cake?", platform::mrYes)
      .ExpectMessage("MAN10001 production is complete, start a new one");
  f->ManufactureClick();
  EXPECT_EQ(other.Finish(), "");
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(CommittedSheets(), 0);
  EXPECT_DOUBLE_EQ(CommittedQty(kCake), 2) << "the other till's cakes only";
  EXPECT_DOUBLE_EQ(CommittedQty(kEggs), 100);
  EXPECT_DOUBLE_EQ(CommittedQty(kFlour), 100);
  EXPECT_EQ(f->PageControl1->currentWidget(), f->tsHistory);
}

TEST_F(ManufactureScreenServerTest, AServerLostHalfWayLeavesTheRunPendingAndTheNextTryProducesItOnce) {
  auto f = ReadyToMake("2");
  // Another till holds the run, so this one waits inside its unit when the server goes.
  stocktest::TOtherTill other(
      Path, "update MANUFACTURE set MAN_LASTUPDATED = current_timestamp where MAN_REFERENCE = 'MAN10001'", 3000);
  other.Start();
  std::unique_ptr<QThread> cable(QThread::create([this] {
    QThread::msleep(700);
    Server->Kill();
  }));
  cable->start();
  Dialogs->ExpectMessage("Would you like to produce 2 Cake?", platform::mrYes).ExpectMessage(kLostLinkMessage);
  f->ManufactureClick();
  cable->wait(60000);
  other.Finish();  // its commit fails with the server gone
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

TEST_F(ManufactureScreenServerTest, TwoTillsAddingOneItemToAFormulaAtOnceKeepOneLine) {
  const int formula = Formula("Cake mix", kCake);
  const auto eggs = [&](double qty) {
    return manufacturing::RFormulaLineEntry{formula, kEggs, "Eggs", M("2.5"), qty, platform::Clock::Now()};
  };
  std::atomic<bool> held{false};
  std::string error;
  // The other till adds 4 eggs and keeps its transaction open a moment.
  std::unique_ptr<QThread> till(QThread::create([&] {
    try {
      auto other = testsupport::OpenTill(Path);
      other->MainTransaction.StartTransaction();
      manufacturing::WriteFormulaLine(other->QueltoDBConnection.Db(), eggs(4));
      held = true;
      QThread::msleep(400);
      other->MainTransaction.Commit();
    } catch (const std::exception& e) {
      error = e.what();
      held = true;
    }
  }));
  till->start();
  while (!held) QThread::msleep(10);
  bool replaced = false;
  RunWriteUnit([&](const QSqlDatabase& db) { replaced = manufacturing::WriteFormulaLine(db, eggs(6)); });
  till->wait(60000);
  EXPECT_EQ(error, "");
  EXPECT_TRUE(replaced) << "this till waited for the other and replaced its line";
  EXPECT_EQ(Committed(QString("select count(*) from FORMULA_BOM where FBOM_FOR_ID = %1").arg(formula)).toInt(), 1);
  EXPECT_DOUBLE_EQ(Committed(QString("select FBOM_QTY from FORMULA_BOM where FBOM_FOR_ID = %1").arg(formula)).toDouble(), 6);
}

}  // namespace
