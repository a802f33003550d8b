// The e-mailed stock movement report against the fake cloud on 127.0.0.1: the cash-off's send goes out
// with the summary attached and the file removed afterwards, only for a user who may see variance reports.
#include <QtCore/QFile>

#include "platform/Clock.h"
#include "pos/stockcounts/StockReconU.h"
#include "pos/stockservices/StockReports.h"
#include "pos/sync/tests/CloudFixture.h"

namespace {

using namespace cloudtest;

// SetUp gives both ids a USERS row but only kManager an ACCESS row, number 70, so that row is the
// one difference between the user whose report goes out and the user whose send is refused.
constexpr int kManager = 7001, kClerk = 7002;

class StockReconEmailTest : public CloudTest {
protected:
  void SetUp() override {
    CloudTest::SetUp();
    RememberAnn();
    // Today is fixed four days after the count calculated on 16 March. The report opens with the
    // latest count before the day, and without one no file would be written.
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 30)));
    const QSqlDatabase db = Db->QueltoDBConnection.Db();
    for (int user : {kManager, kClerk})
      ExecSql(db, "insert into USERS (USERID, FIRSTNAME, LASTNAME, UACTIVE) values (?, 'F', 'L', true)", {user});
    ExecSql(db, "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 70)", {kManager});
    ExecSql(db,
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, COSTPRICE, RETAILPRICE) values "
            "(1, 'Apple', 'FOOD', 20, 1, 2)");
    ExecSql(db,
            "insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, DATE_STOCKTAKE, "
            "DATE_CALCULATE, PROCESS_TIMESTAMP, MOVED_FROM) values (10, 'Monday count', 'qtyStockTake', 'Complete', "
            "'2026-03-16 09:00:00', '2026-03-16 09:00:00', '2026-03-16 09:00:00', 'MAIN STORE')");
    ExecSql(db,
            "insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, QTY, QTYOLD, QTYVAR) values "
            "(1, 10, 1, 'Apple', 20, 20, 0)");
    // The seed is committed, and a new main transaction opened at once, so the form's code starts
    // with the rows stored and a transaction running.
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    stockcounts::InstallStockRecon();
  }
  void TearDown() override {
    // The installed report screens and the fixed clock belong to the whole process; left in place,
    // they would reach the tests that run after this one.
    stock::StockReportScreens() = {};
    platform::Clock::Reset();
    CloudTest::TearDown();
  }
};

TEST_F(StockReconEmailTest, TheCashOffsSendReachesTheCloudWithTheSummaryAttached) {
  Form->The_UserID = kManager;
  testsupport::ScopedDialogs dialogs;  // nothing is shown
  const QString file = Form->EmailStockMovement(true);
  EXPECT_TRUE(file.endsWith("temp/StockMovement.CSV")) << file.toStdString();
  // The path comes back before the send is known to be over, so the recorded call and the file's
  // removal are checked only once the cloud work is idle.
  ASSERT_TRUE(WaitIdle());
  const auto calls = Peer->CallsOf("SendNotifications");
  ASSERT_EQ(calls.size(), 1);
  // The arguments are checked by position: 0 the kind of notification, 1 the subject, 2 the body
  // and 7 the attachment's name.
  const QJsonArray s = calls[0].Sent;
  EXPECT_EQ(s.at(0).toString(), "pos_stockmovement");
  EXPECT_EQ(s.at(1).toString(), "Corner Shop Stock Movement");
  EXPECT_EQ(s.at(2).toString(), "Please see attached stock movement report");
  EXPECT_EQ(s.at(7).toString(), "StockMovement.CSV");
  EXPECT_FALSE(QFile::exists(file)) << "removed once sent";
}

TEST_F(StockReconEmailTest, AUserWhoMayNotSeeVarianceReportsSendsNothing) {
  Form->The_UserID = kClerk;
  testsupport::ScopedDialogs dialogs;
  EXPECT_EQ(Form->EmailStockMovement(true), "");
  // Waiting first matters here too: a send still under way would otherwise be missed and the empty
  // list prove nothing.
  ASSERT_TRUE(WaitIdle());
  EXPECT_TRUE(Peer->CallsOf("SendNotifications").isEmpty());
  // The daily summary's run writes the file without sending, whoever is signed in.
  EXPECT_FALSE(Form->EmailStockMovement(false).isEmpty());
}

}  // namespace
