// The cash-up totals through the loopback Firebird server, computed on a worker thread with its own
// connection while a till writes, as the close, the recalculation and the reports run them.
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <gtest/gtest.h>

#include "pos/cashup/CashupRecords.h"
#include "pos/cashup/CashupTotals.h"
#include "pos/cashup/ManagementSummary.h"
#include "pos/cashup/MoneyDrops.h"
#include "pos/cashup/MultCurrRepU.h"
#include "pos/cashup/tests/CashupDay.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

using namespace cashupday;
using platform::Currency;

// Runs the cash-up computations over real server connections, where a transaction on one
// connection must not see what another has not committed. A test copies the template database into
// its own folder and opens it through the loopback server's path. In the two tests about
// visibility a till commits a day's records, then leaves further writes open while a second
// connection computes. The remaining test closes the connection first and checks how the failure
// is reported.
class CashupServerTest : public testsupport::ProgramFolderTest {};

TEST_F(CashupServerTest, WorkerThreadComputesTheShiftOnItsOwnConnection) {
  const QString local = Home.Path("server.fdb");
  testsupport::CopyTemplateStoreDatabase(local);
  const QString path = testsupport::LoopbackFirebird::Instance().ServerPath(local);
  TdmDBConnection till(nullptr, "cashup_till");
  till.QueltoDBConnection.Database = path;
  till.QueltoDBConnection.Open();
  till.MainTransaction.StartTransaction();
  WriteDay(till.QueltoDBConnection.Db());
  till.MainTransaction.Commit();
  // A sale the till has not committed yet is not part of what the worker reads.
  till.MainTransaction.StartTransaction();
  // If this sale were counted, its 99.00 would lift the sales total from 468.50 to 567.50.
  AddSale(till.QueltoDBConnection.Db(), {120, false, 1, "closed", "99.00", "0", "0", kAnn, At(18)});

  cashup::RCashupFigures figures;
  QString error;
  // The lambda captures path, figures and error by reference, so the test thread leaves them alone
  // until the wait below has succeeded.
  QThread* worker = QThread::create([&] {
    try {
      // The connection is made inside the thread because Qt allows an SQL connection to be used
      // only in the thread that created it. The UUID keeps its name apart from other connections.
      TFDConnection connection("cashup_worker_" + QUuid::createUuid().toString(QUuid::WithoutBraces));
      connection.Database = path;
      connection.Open();
      TFDTransaction transaction(connection);
      transaction.StartTransaction();
      cashup::RCashupSelection sel = DrawerShift();
      cashup::TCashupTotals(connection.Db(), cashup::RCashupSettings{}).updateTotals(sel, figures);
      transaction.Commit();
      connection.Close();
    } catch (const std::exception& e) {
      // An exception leaving the thread function would end the whole program, so its text is
      // carried out and checked on the test thread.
      error = QString::fromUtf8(e.what());
    }
  });
  worker->start();
  ASSERT_TRUE(worker->wait(60000));
  // Deleted only after the wait reported the end, because destroying a QThread that is still
  // running aborts the program.
  delete worker;
  EXPECT_EQ(error, "");
  EXPECT_EQ(figures.SalesTotal, Currency::FromString(u"468.50"));
  EXPECT_EQ(figures.ExpectedCash, Currency::FromString(u"119.50"));
  // Drops the open sale and ends the till's transaction before its connection closes.
  till.MainTransaction.Rollback();
  till.QueltoDBConnection.Close();
}

TEST_F(CashupServerTest, LostConnectionIsAnErrorAndLeavesTheFiguresAsTheyWere) {
  const QString local = Home.Path("server.fdb");
  testsupport::CopyTemplateStoreDatabase(local);
  TdmDBConnection db(nullptr, "cashup_lost");
  db.QueltoDBConnection.Database = testsupport::LoopbackFirebird::Instance().ServerPath(local);
  db.QueltoDBConnection.Open();
  // The handle is taken while the connection is open. Copies of a QSqlDatabase share one
  // connection, so closing it below also closes this one.
  const QSqlDatabase sql = db.QueltoDBConnection.Db();
  db.QueltoDBConnection.Close();
  cashup::RCashupFigures figures;
  // A value other than zero shows whether a failed computation cleared or partly filled the
  // caller's figures.
  figures.SalesTotal = Currency(5);
  cashup::RCashupSelection sel = DrawerShift();
  EXPECT_THROW(cashup::TCashupTotals(sql, {}).updateTotals(sel, figures), EDatabaseError);
  EXPECT_EQ(figures.SalesTotal, Currency(5));
}

TEST_F(CashupServerTest, SummaryAndListsReadOnlyWhatOtherTillsCommitted) {
  const QString local = Home.Path("summary.fdb");
  testsupport::CopyTemplateStoreDatabase(local);
  const QString path = testsupport::LoopbackFirebird::Instance().ServerPath(local);
  TdmDBConnection office(nullptr, "cashup_office"), till(nullptr, "cashup_other_till");
  for (TdmDBConnection* c : {&office, &till}) {
    c->QueltoDBConnection.Database = path;
    c->QueltoDBConnection.Open();
  }
  till.MainTransaction.StartTransaction();
  WriteDay(till.QueltoDBConnection.Db());
  till.MainTransaction.Commit();
  // Another till voids a line and takes dollars but has not committed yet.
  till.MainTransaction.StartTransaction();
  // One unit at a retail price of 50: once committed, it raises the voids from 102.00 to 152.00.
  ExecSql(till.QueltoDBConnection.Db(),
          "insert into VOIDTABLE (VOIDID, OPENTABLEID, PRODUCTSSOLDID, WHY, QUANTITY, WRITEOFF, RETAIL) "
          "values (20, 103, 5, 'Void: late', 1, 0, 50)");
  ExecSql(till.QueltoDBConnection.Db(),
          "insert into EXCHANGE_PAYMENT (EXP_ID, EXP_CURRENCY, EXP_RATE, EXP_INV, EXP_WAYOFPAY, EXP_AMOUNT) "
          "values (20, 'USD', 18.5, 103, 'Cash', 100)");

  office.MainTransaction.StartTransaction();
  const QSqlDatabase db = office.QueltoDBConnection.Db();
  const auto summary = cashup::ComputeManagementSummary(db, At(0), At(23), cashup::RSummarySettings{});
  EXPECT_EQ(summary.Voids, Currency::FromString(u"102.00"));
  const auto tenders = cashup::MultiCurrencyTenders(db, kShiftStart, kShiftEnd);
  EXPECT_EQ(tenders.size(), 2u);
  const auto onHand = cashup::CashOnHandPerDrawer(db);
  // ASSERT, since the next check indexes the list.
  ASSERT_EQ(onHand.size(), 2u);
  EXPECT_EQ(onHand[0].CashIn - onHand[0].CashDrop, Currency::FromString(u"180.00"));
  office.MainTransaction.Commit();

  till.MainTransaction.Commit();
  // A new transaction begins after the till's commit. One opened earlier could go on reading its
  // old snapshot and still report 102.00.
  office.MainTransaction.StartTransaction();
  EXPECT_EQ(cashup::ComputeManagementSummary(db, At(0), At(23), cashup::RSummarySettings{}).Voids,
            Currency::FromString(u"152.00"));
  office.MainTransaction.Commit();
}

}  // namespace
