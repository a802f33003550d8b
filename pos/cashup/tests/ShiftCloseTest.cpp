// The database side of closing a shift: the cash-book posting of the till receipts, the guarded insert of
// the shift row (two tills through the loopback server), the VAT worked out again, the period check of the
// recalculation and the user an unattended close is recorded under.
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <gtest/gtest.h>

#include "datamanager/IndexStep.h"
#include "pos/cashup/CashBook.h"
#include "pos/cashup/ShiftClose.h"
#include "pos/cashup/tests/CashupDay.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

using namespace cashupday;
using platform::Currency;

class ShiftCloseTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
  }
  QSqlDatabase Sql() const { return Db->QueltoDBConnection.Db(); }
  QVariant Scalar(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
};

// Methods of the store: 1 Cash, 2 Credit Card, 7 Bank Transfer; 40 is a second method named "Cash".
TEST_F(ShiftCloseTest, TillReceiptsChangeOnlyTheCashAndCardTakings) {
  ExecSql(Sql(), "insert into PAYMETHOD (PAYMETHODID, METHOD) values (40, 'Cash')");
  const TTill receipts[] = {
      {1, 1, At(9), 1, "credit", "100.00", false, "client pays cash"},
      {2, 1, At(10), 1, "debit", "30.00", false, "cash paid out to a client"},
      {3, 1, At(11), 1, "credit", "-5.00", false, "negative amount counts by its size"},
      {4, 1, At(12), 2, "credit", "40.00", false, "client pays by card"},
      {5, 1, At(13), 2, "debit", "15.00", false, "card refund"},
      {6, 1, At(14), 7, "credit", "500.00", false, "bank transfer: no card takings"},
      {7, 1, At(15), 40, "credit", "77.00", false, "a method named Cash that is not method 1"},
      {8, 1, At(21), 1, "credit", "1000.00", false, "after the shift"},
  };
  for (const TTill& t : receipts) AddTill(Sql(), t);
  cashup::RCashBookFigures f;
  f.T_Cash = 200;
  f.T_CC = 50;
  f.T_CH = 1;
  f.T_bank = 2;
  f.T_Voucher = 3;
  f.T_SnapScan = 4;
  f.T_Zapper = 5;
  f.T_RoomCharge = 6;
  f.arUserTenders = {{"Mobile", Currency(7), Currency()}, {"Gift", Currency(8), Currency()}};
  const auto postings = cashup::CashBookPostings(Sql(), f, kShiftStart, kShiftEnd);
  EXPECT_DOUBLE_EQ(f.T_Cash, 200 + 100 - 30 + 5);
  EXPECT_DOUBLE_EQ(f.T_CC, 50 + 40 - 15);
  QStringList order;
  for (const auto& p : postings) order << p.Category + "=" + p.Amount.Format(2);
  EXPECT_EQ(order.join(", "),
            "CASH SALES=275.00, CREDIT CARD SALES=75.00, Mobile=7.00, Gift=8.00, SNAPSCAN SALES=4.00, "
            "ZAPPER SALES=5.00, ROOM CHARGE=6.00, CHEQUE SALES=1.00, BANK TRANSFER SALES=2.00, VOUCHER SALES=3.00");
}

TEST_F(ShiftCloseTest, PostingLandsInTheMonthOfTheShiftStartAndMakesCategoriesOnce) {
  const QDateTime start(QDate(2026, 1, 31), QTime(22, 0));
  const std::vector<cashup::RCashBookPosting> postings{{"CASH SALES", Currency(100)}, {"VOUCHER SALES", Currency()}};
  cashup::PostToCashBook(Sql(), postings, start);
  cashup::PostToCashBook(Sql(), {{"cash sales", Currency::FromString(u"20.50")}}, start);
  EXPECT_EQ(Currency::FromVariant(Scalar("select CLOSINGBALANCE from BANKRECON where TYPE = 'pett' and ACCID = 1 "
                                         "and \"MONTH\" = 1 and \"YEAR\" = 2026")),
            Currency::FromString(u"120.50"));
  EXPECT_EQ(Scalar("select count(*) from BANKRECON where \"MONTH\" = 2").toInt(), 0);
  EXPECT_EQ(Scalar("select count(*) from EXPENSECAT where upper(EXPENSECAT) = 'CASH SALES'").toInt(), 1);
  EXPECT_EQ(Scalar("select EXPTYPE from EXPENSECAT where EXPENSECAT = 'VOUCHER SALES'").toString(), "CASH FLOW");
}

TEST_F(ShiftCloseTest, VatIsWorkedOutFromTheVatableLinesShareOfWhatWasPaid) {
  WriteDay(Sql());
  // Sale 103: 230.00 paid for lines of 151.00, all VAT-able; add a sale with a zero-rated line.
  AddSale(Sql(), {130, false, 1, "closed", "100.00", "99.00", "0", kAnn, At(18)});
  AddLine(Sql(), {130, false, 30, "Tea", "DRINKS", 1, 0, "57.50", "57.50", "0", "closed", kAnn});
  AddLine(Sql(), {130, false, 31, "Bread", "BAKERY", 1, 0, "42.50", "42.50", "0", "closed", kAnn});
  ExecSql(Sql(), "update PRODUCTSSOLDTEMP set VATINC = 'no' where PRODUCTSSOLDID = 31");
  ExecSql(Sql(), "update OPENTABLETEMP set TABLEVAT = 1 where OPENTABLEID = 103");
  const auto sales = cashup::SalesOfPeriod(Sql(), kShiftStart, kShiftEnd);
  cashup::DoVATCalcs(Sql(), sales, 15);
  EXPECT_EQ(Currency::FromVariant(Scalar("select TABLEVAT from OPENTABLETEMP where OPENTABLEID = 103")),
            Currency::FromString(u"30.00"));
  EXPECT_EQ(Currency::FromVariant(Scalar("select TABLEVAT from OPENTABLETEMP where OPENTABLEID = 130")),
            Currency::FromString(u"7.50"));
  // The next day's sale is outside the period and keeps its VAT.
  EXPECT_EQ(Currency::FromVariant(Scalar("select TABLEVAT from OPENTABLETEMP where OPENTABLEID = 109")),
            Currency::FromString(u"65.22"));
}

TEST_F(ShiftCloseTest, RecalculationPeriodsAreChecked) {
  const QDateTime d(QDate(2026, 3, 1), QTime(10, 0));
  const struct {
    QDateTime start, end;
    const char* error;
  } cases[] = {
      {d, d.addSecs(-3600), ""},  // the same day, the end earlier in it
      {d, d.addDays(30), ""},
      {d, d.addDays(-1), "Start date can not be bigger than the end date"},
      {d, d.addDays(366), "The period can not be longer than 366 days"},
      {QDateTime(), d, "The period has no valid start or end"},
  };
  for (const auto& c : cases) EXPECT_EQ(cashup::CheckRecalcPeriod(c.start, c.end), c.error) << c.error;
}

TEST_F(ShiftCloseTest, UnattendedCloseHasAUserOfItsOwnThatCannotSignIn) {
  ExecSql(Sql(), "insert into USERS (USERID, FIRSTNAME, LASTNAME, UACTIVE) values (3, 'Low', 'Est', true)");
  const int id = cashup::SystemUserID(Sql());
  EXPECT_NE(id, 3);
  EXPECT_EQ(cashup::SystemUserID(Sql()), id);
  EXPECT_EQ(Scalar("select FIRSTNAME || ' ' || LASTNAME from USERS where USERID = ?", {id}).toString(),
            "System Unattended close");
  EXPECT_FALSE(Scalar("select coalesce(UACTIVE, false) from USERS where USERID = ?", {id}).toBool());
}

// Two tills close the same shift through the server: the second insert waits for the first till's commit
// and is then refused by the unique key; only one shift row exists.
TEST_F(ShiftCloseTest, TwoTillsClosingTheSameShiftOneSucceedsTheOtherIsTold) {
  const QString local = Home.Path("server.fdb");
  testsupport::CopyTemplateStoreDatabase(local);
  const QString path = testsupport::LoopbackFirebird::Instance().ServerPath(local);
  TdmDBConnection tillA(nullptr, "close_till_a");
  tillA.QueltoDBConnection.Database = path;
  tillA.QueltoDBConnection.Open();
  ASSERT_EQ(ApplyIndexStep(tillA.QueltoDBConnection, tillA.MainTransaction), QString());
  tillA.MainTransaction.StartTransaction();
  WriteDay(tillA.QueltoDBConnection.Db());
  tillA.MainTransaction.Commit();
  tillA.MainTransaction.StartTransaction();
  const int newest = cashup::NewestShiftNumber(tillA.QueltoDBConnection.Db(), 1);

  cashup::RShiftRow row;
  row.CregNameID = 1;
  row.ShiftDate = row.ShiftTime = row.StartShift = kShiftStart;
  row.EndShift = kShiftEnd;
  row.UserID = kAnn;
  const int closedByA = cashup::RecordClosedShift(tillA.QueltoDBConnection.Db(), row, newest);

  QString outcomeB;
  QThread* tillB = QThread::create([&] {
    try {
      TFDConnection connection("close_till_b_" + QUuid::createUuid().toString(QUuid::WithoutBraces));
      connection.Database = path;
      connection.Open();
      TFDTransaction transaction(connection);
      transaction.StartTransaction();
      try {
        cashup::RShiftRow mine = row;
        mine.UserID = kBen;
        cashup::RecordClosedShift(connection.Db(), mine, newest);
        transaction.Commit();
        outcomeB = "closed";
      } catch (const cashup::EShiftClosedAlready& e) {
        transaction.Rollback();
        outcomeB = e.Message();
      }
      connection.Close();
    } catch (const std::exception& e) {
      outcomeB = QString("error: ") + e.what();
    }
  });
  tillB->start();
  // Till B has read the same newest shift and now waits on till A's row.
  QThread::msleep(800);
  tillA.MainTransaction.Commit();
  ASSERT_TRUE(tillB->wait(60000));
  delete tillB;
  EXPECT_EQ(outcomeB, "Seems this cashup has been closed already. Please close this screen before doing a cashup");
  tillA.MainTransaction.StartTransaction();
  QSqlQuery q = ExecSql(tillA.QueltoDBConnection.Db(),
                        "select FLOATID, USERID from FLOATINTILL where CREGNAMEID = 1 and STARTSHIFT = ?", {kShiftStart});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), closedByA);
  EXPECT_EQ(q.value(1).toInt(), kAnn);
  EXPECT_FALSE(q.next());
  q.finish();
  tillA.MainTransaction.Commit();
  tillA.QueltoDBConnection.Close();
}

}  // namespace
