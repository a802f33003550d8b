// A fuel settlement whose answer comes back while the database server is gone: no exception, the
// transaction stays open and is logged, and settling it again records the answer once the server is back.
// The server is the test's own, since it is stopped and started.
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "pos/core/tests/BackOfficeFixture.h"
#include "testsupport/FakeForecourt.h"

namespace {

using testsupport::FakeForecourt;

class FuelSettlementServerTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    ExecSql(Sql(),
            "insert into INT_FUEL (ILF_ID, ILF_TRANTYPE, ILF_OPENTABLEID, ILF_TRANSACTIONID, ILF_STATUS, "
            "ILF_TBL_STATUS, ILF_RESPONSE) values (-1, 'fuel_ulvvar', 12, 'T-1', 'view', 'pending', '')");
    Commit();
    Server = MoveToPrivateServer();
    Form->fFuel_Ulvvar = {"127.0.0.1", QString::number(Controller.Port())};
  }
  void TearDown() override {
    EXPECT_TRUE(Settled());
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
  FakeForecourt Controller;
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(FuelSettlementServerTest, AnAnswerThatCannotBeRecordedLeavesTheTransactionOpenToBeSettledAgain) {
  // The controller answers late in its second, after the server is gone.
  Controller.SetScript([](const QByteArray&) {
    return std::vector{FakeForecourt::Pause(800),
                       FakeForecourt::Write(FakeForecourt::SettlementReply("T-1", "Transaction settled"))};
  });
  Form->SettleFuel("T-1");
  Server->Kill();
  ASSERT_TRUE(Settled()) << "the completion ran and ended without an exception";
  Server->Restart();
  EXPECT_EQ(Row(), "view/pending/");

  Controller.SetScript(nullptr);
  Form->SettleFuel("T-1");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Row(), "complete/complete/Transaction settled");
}

}  // namespace
