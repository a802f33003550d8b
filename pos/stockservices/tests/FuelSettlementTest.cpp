// The fuel settlement hand-off against a stand-in for the forecourt controller, on a real store database:
// each answer on the row of its own transaction, also with two settlements running at once, a worker of
// another request kind, a port that is no number and a settlement the controller never answered.
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

#include "platform/Exception.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/orders/ForecourtThread.h"
#include "pos/stockservices/tests/FakeForecourt.h"

namespace {

using namespace backoffice;
using fueltest::TControllerScript;
using fueltest::TFakeForecourt;

struct RFuelRow {
  QString Response, Status, TblStatus;
  bool operator==(const RFuelRow&) const = default;
};
void PrintTo(const RFuelRow& r, std::ostream* os) {
  *os << "{" << r.Response.toStdString() << ", " << r.Status.toStdString() << ", " << r.TblStatus.toStdString() << "}";
}
const RFuelRow kOpen{"", "view", "pending"};

class FuelSettlementTest : public BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    for (const char* id : {"T-1", "T-2"})
      ExecSql(Sql(),
              "insert into INT_FUEL (ILF_ID, ILF_TRANTYPE, ILF_OPENTABLEID, ILF_TRANSACTIONID, ILF_STATUS, "
              "ILF_TBL_STATUS, ILF_RESPONSE) values (-1, 'fuel_ulvvar', -1, ?, 'view', 'pending', '')",
              {QString(id)});
    Commit();
    Form->fFuel_Ulvvar = {"10.0.0.5", "4000"};
    T_Forecourt_Interface::NewWorker = [s = Script](const QString& host, int port, const QString& kind,
                                                    const QString& id) -> T_Forecourt_Interface* {
      s->Requests << QString("%1:%2 %3 %4").arg(host).arg(port).arg(kind, id);
      return new TFakeForecourt(host, port, kind, id, s);
    };
  }
  void TearDown() override {
    // No worker may outlive the test's main form.
    for (const char* id : {"T-1", "T-2"}) Script->Release(id);
    EXPECT_TRUE(Settled());
    T_Forecourt_Interface::NewWorker = nullptr;
    BackOfficeTest::TearDown();
  }
  // Waits until every settlement has ended and its completion has run.
  bool Settled() {
    return QTest::qWaitFor([&] { return Form->fForecourt_Interfaces.isEmpty(); }, 10000);
  }
  RFuelRow Row(const QString& id) {
    Commit();
    QSqlQuery q = ExecSql(
        Sql(), "select ILF_RESPONSE, ILF_STATUS, ILF_TBL_STATUS from INT_FUEL where ILF_TRANSACTIONID = ?", {id});
    if (!q.next()) return {"(no row)", "", ""};
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
  }
  QStringList Logged() {
    Commit();
    QStringList rows;
    QSqlQuery q = ExecSql(Sql(), "select ERRORLOG from E_REPORT where ERP_METHOD = 'SettleFuel' order by ERP_ID");
    while (q.next()) rows << q.value(0).toString();
    return rows;
  }
  std::shared_ptr<TControllerScript> Script = std::make_shared<TControllerScript>();
};

TEST_F(FuelSettlementTest, TheControllersAnswerLandsOnTheRowOfItsTransaction) {
  Form->SettleFuel("T-1");
  EXPECT_EQ(Script->Requests, QStringList({"10.0.0.5:4000 Settlement T-1"}));
  EXPECT_EQ(Form->fForecourt_Interfaces.size(), 1) << "the hand-off returns at once";
  EXPECT_EQ(Row("T-1"), kOpen);
  Script->Release("T-1");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Row("T-1"), (RFuelRow{"Settled T-1", "complete", "complete"}));
  EXPECT_EQ(Row("T-2"), kOpen);
  EXPECT_TRUE(Logged().isEmpty());
}

TEST_F(FuelSettlementTest, TwoSettlementsAtOnceEachRecordTheirOwnAnswer) {
  Script->Answers["T-1"] = "Declined: pump 3";
  // An answer longer than the column keeps what fits.
  Script->Answers["T-2"] = "Approved " + QString(70, 'x');
  Form->SettleFuel("T-1");
  Form->SettleFuel("T-2");
  EXPECT_EQ(Form->fForecourt_Interfaces.size(), 2);
  // The second answers first.
  Script->Release("T-2");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Form->fForecourt_Interfaces.size() == 1; }, 10000));
  EXPECT_EQ(Row("T-2"), (RFuelRow{("Approved " + QString(70, 'x')).left(60), "complete", "complete"}));
  EXPECT_EQ(Row("T-1"), kOpen);
  Script->Release("T-1");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Row("T-1"), (RFuelRow{"Declined: pump 3", "complete", "complete"}));
  EXPECT_EQ(Row("T-2").Response, ("Approved " + QString(70, 'x')).left(60));
}

TEST_F(FuelSettlementTest, AWorkerOfAnotherRequestKindLeavesTheLogAlone) {
  Script->EndAs = "Transactions";
  Form->SettleFuel("T-1");
  Script->Release("T-1");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Row("T-1"), kOpen);
  EXPECT_TRUE(Logged().isEmpty());
}

TEST_F(FuelSettlementTest, APortThatIsNoNumberStartsNothing) {
  for (const char* port : {"40a0", "", " "}) {
    SCOPED_TRACE(port);
    Form->fFuel_Ulvvar.PORT = port;
    try {
      Form->SettleFuel("T-1");
      ADD_FAILURE() << "no conversion error";
    } catch (const platform::Exception& e) {
      EXPECT_EQ(e.Message(), QString("'%1' is not a valid integer value").arg(port));
    }
  }
  EXPECT_TRUE(Script->Requests.isEmpty());
  EXPECT_TRUE(Form->fForecourt_Interfaces.isEmpty());
  EXPECT_EQ(Row("T-1"), kOpen);
}

TEST_F(FuelSettlementTest, ASettlementTheControllerNeverAnsweredStaysOpenToBeSettledAgain) {
  // The link of this version: it ends without reaching the controller.
  T_Forecourt_Interface::NewWorker = nullptr;
  Form->SettleFuel("T-1");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Row("T-1"), kOpen);
  EXPECT_EQ(Logged(), QStringList({"Fuel settlement of transaction T-1 not delivered: " +
                                   T_Forecourt_Interface::NotAvailableText()}));
  // Settled again once the controller answers.
  T_Forecourt_Interface::NewWorker = [s = Script](const QString& host, int port, const QString& kind,
                                                  const QString& id) -> T_Forecourt_Interface* {
    return new TFakeForecourt(host, port, kind, id, s);
  };
  Script->Release("T-1");
  Form->SettleFuel("T-1");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Row("T-1"), (RFuelRow{"Settled T-1", "complete", "complete"}));
}

TEST_F(FuelSettlementTest, TheControllersAddressComesFromItsIntegrationRow) {
  ExecSql(Sql(),
          "insert into INTEGRATION (INT_ID, INT_NAME, INT_ACTIVE, INT_SETTING1_VALUE, INT_SETTING2_VALUE) values "
          "(40, 'fuel_ulvvar', true, ' 192.168.7.9 ', '5001')");
  Commit();
  Form->ReadIntegrationFlags();
  EXPECT_TRUE(Form->fFuel_Ulvvar_Active);
  EXPECT_EQ(Form->fFuel_Ulvvar.IP, "192.168.7.9");
  EXPECT_EQ(Form->fFuel_Ulvvar.PORT, "5001");
  Form->SettleFuel("T-2");
  EXPECT_EQ(Script->Requests, QStringList({"192.168.7.9:5001 Settlement T-2"}));
}

}  // namespace
