// The fuel settlement hand-off against a forecourt controller on loopback, on a real store database: each
// answer on the row of its own transaction, "complete" only for the controller's settlement of that
// transaction, also with two settlements running at once, a port that is no number and a controller that
// cannot be reached.
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/Exception.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/orders/ForecourtThread.h"
#include "testsupport/FakeForecourt.h"

namespace {

using namespace backoffice;
using testsupport::FakeForecourt;

// The columns a settlement may change, read back as text. The defaulted equality compares the
// three together, so one EXPECT_EQ covers a whole row.
struct RFuelRow {
  QString Response, Status, TblStatus;
  bool operator==(const RFuelRow&) const = default;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of RFuelRow. Without it a failed comparison would print raw bytes instead of the three texts.
void PrintTo(const RFuelRow& r, std::ostream* os) {
  *os << "{" << r.Response.toStdString() << ", " << r.Status.toStdString() << ", " << r.TblStatus.toStdString() << "}";
}
// The state SetUp inserts. A row that still equals it was not touched by a settlement. A null
// response would compare equal too, because a null QString equals an empty one.
const RFuelRow kOpen{"", "view", "pending"};

// Gives a test two open transactions and a controller on loopback. Settlements end through the
// main thread's event loop, so a test starts one, waits in Settled() and only then reads the rows.
class FuelSettlementTest : public BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    // Two rows, so that a test settling one can show that the other stayed as it was.
    for (const char* id : {"T-1", "T-2"})
      ExecSql(Sql(),
              "insert into INT_FUEL (ILF_ID, ILF_TRANTYPE, ILF_OPENTABLEID, ILF_TRANSACTIONID, ILF_STATUS, "
              "ILF_TBL_STATUS, ILF_RESPONSE) values (-1, 'fuel_ulvvar', 12, ?, 'view', 'pending', '')",
              {QString(id)});
    // Committed, so that the rows can be seen outside this transaction as well.
    Commit();
    // Controller is a member and already exists when SetUp runs, so its port is known here. The
    // setting holds the port as text, which is what lets a later test put in something that is no
    // number.
    Form->fFuel_Ulvvar = {"127.0.0.1", QString::number(Controller.Port())};
  }
  void TearDown() override {
    // No worker may outlive the test's main form.
    EXPECT_TRUE(Settled());
    // Runs even when the wait above failed, because that check is an EXPECT and not an ASSERT,
    // which would return first.
    BackOfficeTest::TearDown();
  }
  // Waits until every settlement has ended and its completion has run.
  bool Settled() {
    // qWaitFor keeps processing events while it waits, which a plain sleep would not do, so work
    // queued for the main thread gets its turn. It returns true as soon as the list is empty and
    // false after 10 seconds.
    return QTest::qWaitFor([&] { return Form->fForecourt_Interfaces.isEmpty(); }, 10000);
  }
  RFuelRow Row(const QString& id) {
    // Ends the open transaction, so the select below starts in a fresh one and is not held to an
    // older view of the table.
    Commit();
    QSqlQuery q = ExecSql(
        Sql(), "select ILF_RESPONSE, ILF_STATUS, ILF_TBL_STATUS from INT_FUEL where ILF_TRANSACTIONID = ?", {id});
    // A missing row comes back as a value no expectation uses, so the comparison fails with a
    // readable text rather than by reading an empty result.
    if (!q.next()) return {"(no row)", "", ""};
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
  }
  // The error log entries of the settlement method, oldest first. The commit serves the same
  // purpose as in Row().
  QStringList Logged() {
    Commit();
    QStringList rows;
    QSqlQuery q = ExecSql(Sql(), "select ERRORLOG from E_REPORT where ERP_METHOD = 'SettleFuel' order by ERP_ID");
    while (q.next()) rows << q.value(0).toString();
    return rows;
  }
  // As a fixture member it is destroyed after TearDown, so the controller is still there while
  // TearDown waits for the last settlement.
  FakeForecourt Controller;
};

TEST_F(FuelSettlementTest, TheControllersSettlementLandsOnTheRowOfItsTransaction) {
  Form->SettleFuel("T-1");
  // Read before anything processes events, so the settlement must still be listed. The wait
  // follows in the next line.
  EXPECT_EQ(Form->fForecourt_Interfaces.size(), 1) << "the hand-off returns at once";
  ASSERT_TRUE(Settled());
  // The whole list is compared, so a second request, a different id or a missing line end would
  // fail here.
  EXPECT_EQ(Controller.Requests(), QList<QByteArray>({T_Forecourt_Interface::RequestText("Settlement", "T-1") + "\r\n"}));
  EXPECT_EQ(Row("T-1"), (RFuelRow{"Transaction settled", "complete", "complete"}));
  EXPECT_EQ(Row("T-2"), kOpen);
  EXPECT_TRUE(Logged().isEmpty());
}

// Anything but "Transaction settled" for the asked id is a failure, recorded with what came back; the row
// is not complete and can be settled again.
struct RFailCase {
  // Becomes the last part of the test's name, so it may hold only letters and digits and must
  // differ from case to case.
  const char* Name;
  // Receives the request and returns the steps the controller then plays. An empty vector is a
  // different case from null: the port is open but no reply is written.
  std::function<std::vector<FakeForecourt::Step>(const QByteArray&)> Answer;  // null: the port is closed
  // For example "CONNECTION ERROR! *" accepts a text that starts with "CONNECTION ERROR! ", while
  // a value without the star must match in full.
  QString Response;  // what the row records; a trailing "*" takes any rest
};

void PrintTo(const RFailCase& c, std::ostream* os) { *os << c.Name; }

// Joins the fixture with the failure cases, so each case starts on freshly inserted rows.
class FuelSettlementFails : public FuelSettlementTest, public ::testing::WithParamInterface<RFailCase> {};

TEST_P(FuelSettlementFails, LeaveTheTransactionOpenWithTheAnswer) {
  const RFailCase& c = GetParam();
  if (c.Answer) {
    Controller.SetScript(c.Answer);
  } else {
    // A port nobody listens on.
    FakeForecourt gone;
    // The local controller is destroyed at the closing brace below, before SettleFuel connects.
    // Its port number was in use a moment ago, which makes it a valid number with no listener.
    Form->fFuel_Ulvvar.PORT = QString::number(gone.Port());
  }
  Form->SettleFuel("T-1");
  ASSERT_TRUE(Settled());
  const RFuelRow row = Row("T-1");
  // chopped(1) takes off the star, and what is left must be the beginning of the recorded text.
  if (c.Response.endsWith('*')) EXPECT_TRUE(row.Response.startsWith(c.Response.chopped(1))) << row.Response.toStdString();
  else EXPECT_EQ(row.Response, c.Response);
  // The recorded answer is cut to 60 characters: the case with an id of 70 characters expects
  // exactly 60 of them.
  EXPECT_LE(row.Response.size(), 60);
  // The two states part here: the row's own status becomes "fail" while the table status stays
  // "pending", so the transaction still counts as open.
  EXPECT_EQ(row.Status, "fail");
  EXPECT_EQ(row.TblStatus, "pending");
  EXPECT_EQ(Row("T-2"), kOpen);
  // ASSERT, because the next line reads the first entry and must not run on an empty list.
  ASSERT_EQ(Logged().size(), 1);
  EXPECT_TRUE(Logged()[0].startsWith("Fuel settlement of transaction T-1 failed: ")) << Logged()[0].toStdString();

  // Settled again once the controller settles it.
  Form->fFuel_Ulvvar.PORT = QString::number(Controller.Port());
  // Takes the case's script away, so the controller settles again as it does in the first test.
  // The port was set back as well, for the case that pointed it elsewhere.
  Controller.SetScript(nullptr);
  Form->SettleFuel("T-1");
  ASSERT_TRUE(Settled());
  // The second attempt replaces both the failure status and the recorded answer.
  EXPECT_EQ(Row("T-1"), (RFuelRow{"Transaction settled", "complete", "complete"}));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FuelSettlementFails,
    ::testing::Values(
        RFailCase{"RefusedResult",
                  [](const QByteArray&) {
                    // The id is the one asked for but the result is another, and the row then
                    // records an empty response. The pump's text does not appear in it.
                    return std::vector{FakeForecourt::Write(FakeForecourt::SettlementReply("T-1", "Pump 3 busy"))};
                  },
                  ""},
        RFailCase{"AnotherTransaction",
                  [](const QByteArray&) {
                    // The result is right but belongs to T-9, so it must not complete T-1. The row
                    // records the id that came back.
                    return std::vector{FakeForecourt::Write(FakeForecourt::SettlementReply("T-9", "Transaction settled"))};
                  },
                  "T-9"},
        RFailCase{"AnotherLongId",
                  [](const QByteArray&) {
                    return std::vector{FakeForecourt::Write(
                        FakeForecourt::SettlementReply(QString(70, 'x'), "Transaction settled"))};
                  },
                  QString(60, 'x')},
        RFailCase{"NoAnswer", [](const QByteArray&) { return std::vector<FakeForecourt::Step>{}; },
                  "Response read error *"},
        RFailCase{"RefusedPort", nullptr, "CONNECTION ERROR! *"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FuelSettlementTest, TwoSettlementsAtOnceEachRecordTheirOwnAnswer) {
  // The two transactions get different results, so an answer written to the wrong row would show
  // in both checks below.
  Controller.SetResult("T-2", "Declined");
  Form->SettleFuel("T-1");
  Form->SettleFuel("T-2");
  // Both are listed before the event loop runs, so the second call did not wait for the first to
  // end.
  EXPECT_EQ(Form->fForecourt_Interfaces.size(), 2);
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Row("T-1"), (RFuelRow{"Transaction settled", "complete", "complete"}));
  EXPECT_EQ(Row("T-2"), (RFuelRow{"", "fail", "pending"}));
}

TEST_F(FuelSettlementTest, APortThatIsNoNumberStartsNothing) {
  // Letters inside digits, nothing at all and a single blank: three texts that do not convert to a
  // number.
  for (const char* port : {"40a0", "", " "}) {
    SCOPED_TRACE(port);
    Form->fFuel_Ulvvar.PORT = port;
    try {
      Form->SettleFuel("T-1");
      ADD_FAILURE() << "no conversion error";
    } catch (const platform::Exception& e) {
      // The message quotes the setting as it stands, so the blank port gives a quoted blank and
      // not an empty pair of quotes.
      EXPECT_EQ(e.Message(), QString("'%1' is not a valid integer value").arg(port));
    }
  }
  // The conversion error comes before anything is started: no settlement is listed, no request
  // arrives and the row keeps its opening state.
  EXPECT_TRUE(Form->fForecourt_Interfaces.isEmpty());
  EXPECT_TRUE(Controller.RequestsOnce(1, 300).isEmpty());
  EXPECT_EQ(Row("T-1"), kOpen);
}

TEST_F(FuelSettlementTest, TheControllersAddressComesFromItsIntegrationRow) {
  // The address is stored with a blank on either side, and the check further down expects it
  // without them.
  ExecSql(Sql(),
          "insert into INTEGRATION (INT_ID, INT_NAME, INT_ACTIVE, INT_SETTING1_VALUE, INT_SETTING2_VALUE) values "
          "(40, 'fuel_ulvvar', true, ' 127.0.0.1 ', ?)",
          {QString::number(Controller.Port())});
  Commit();
  // Empties what SetUp put there, so the address and port used below can only come from the table
  // row.
  Form->fFuel_Ulvvar = {};
  Form->ReadIntegrationFlags();
  EXPECT_TRUE(Form->fFuel_Ulvvar_Active);
  EXPECT_EQ(Form->fFuel_Ulvvar.IP, "127.0.0.1");
  Form->SettleFuel("T-2");
  ASSERT_TRUE(Settled());
  // The controller's own list shows that the address read from the row was really used for the
  // connection.
  EXPECT_EQ(Controller.Settled(), QStringList({"T-2"}));
}

}  // namespace
