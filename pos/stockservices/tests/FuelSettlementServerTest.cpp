// A fuel settlement whose answer comes back while the database server is gone: no exception, the
// transaction stays open and is logged, and settling it again records the answer once the server is back.
// The server is the test's own, since it is stopped and started.
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/stockservices/tests/FakeForecourt.h"

namespace {

class FuelSettlementServerTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    ExecSql(Sql(),
            "insert into INT_FUEL (ILF_ID, ILF_TRANTYPE, ILF_OPENTABLEID, ILF_TRANSACTIONID, ILF_STATUS, "
            "ILF_TBL_STATUS, ILF_RESPONSE) values (-1, 'fuel_ulvvar', 12, 'T-1', 'view', 'pending', '')");
    Commit();
    Server = MoveToPrivateServer();
    Form->fFuel_Ulvvar = {"127.0.0.1", "4000"};
    T_Forecourt_Interface::NewWorker = [s = Script](const QString& host, int port, const QString& kind,
                                                    const QString& id) -> T_Forecourt_Interface* {
      return new fueltest::TFakeForecourt(host, port, kind, id, s);
    };
  }
  void TearDown() override {
    Script->Release("T-1");
    EXPECT_TRUE(Settled());
    T_Forecourt_Interface::NewWorker = nullptr;
    BackOfficeTest::TearDown();
    Server.reset();
  }
  bool Settled() {
    return QTest::qWaitFor([&] { return Form->fForecourt_Interfaces.isEmpty(); }, 10000);
  }
  // The row as another till reads it.
  QString Row() {
    TFDConnection reader("fuel_reader");
    reader.Database = Server->ServerPath(DbPath);
    reader.Open();
    QSqlQuery q = ExecSql(reader.Db(), "select ILF_STATUS || '/' || ILF_TBL_STATUS || '/' || ILF_RESPONSE from "
                                       "INT_FUEL where ILF_TRANSACTIONID = 'T-1'");
    const QString row = q.next() ? q.value(0).toString() : QString("(no row)");
    q.finish();
    reader.Close();
    return row;
  }
  std::shared_ptr<fueltest::TControllerScript> Script = std::make_shared<fueltest::TControllerScript>();
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(FuelSettlementServerTest, AnAnswerThatCannotBeRecordedLeavesTheTransactionOpenToBeSettledAgain) {
  Form->SettleFuel("T-1");
  Server->Kill();
  Script->Release("T-1");
  ASSERT_TRUE(Settled()) << "the completion ran and ended without an exception";
  Server->Restart();
  EXPECT_EQ(Row(), "view/pending/");

  Script->Answers["T-1"] = "Approved";
  Form->SettleFuel("T-1");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Row(), "complete/complete/Approved");
}

}  // namespace
