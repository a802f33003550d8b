// A till killed (kill -9) while it closes a shift, at random moments, many times over: every shift is
// afterwards either closed whole (its row, totals, money count, counted tenders, sales' VAT and cash book)
// or still open with nothing of the close stored. Each run closes a drawer of its own in a store database
// the closing program opens embedded, so the kill also stops the database engine in the middle.
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <iostream>
#include <random>

#include "pos/cashup/tests/CashupDay.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

using namespace cashupday;
using platform::Currency;

constexpr int kFirstDrawer = 101;
constexpr int kKills = 36;
constexpr int kSales = 8;

class ShiftCloseKillTest : public testsupport::StoreDbTest {
protected:
  QSqlDatabase Sql() const { return Db->QueltoDBConnection.Db(); }
  QVariant Scalar(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  // Drawer d: its last shift ended at 08:00; it sold kSales times two lines in cash since, with the VAT
  // stored as 0; its money count (1.00 short) and counted cash wait for the shift.
  void PrepareDrawer(int d) {
    ExecSql(Sql(), "update or insert into CREGNAME (CREGNAMEID, NAME) values (?, ?) matching (CREGNAMEID)", {d, "Till " + QString::number(d)});
    ExecSql(Sql(), "insert into FLOATINTILL (FLOATID, CREGNAMEID, STARTSHIFT, ENDSHIFT) values (?, ?, ?, ?)",
            {1000 + d, d, At(8, 0, 9), At(8)});
    for (int i = 1; i <= kSales; ++i) {
      const int sale = d * 100 + i, line = d * 1000 + 2 * i;
      AddSale(Sql(), {sale, false, d, "closed", "23.00", "0", "0", kAnn, At(9, i)});
      AddLine(Sql(), {sale, false, line, "Bread", "BAKERY", 1, 0, "11.50", "11.50", "4.00", "closed", kAnn});
      AddLine(Sql(), {sale, false, line + 1, "Milk", "DAIRY", 1, 0, "11.50", "11.50", "4.00", "closed", kAnn});
      AddPayment(Sql(), sale, {sale, false, "Cash", "23.00", "0"});
    }
    ExecSql(Sql(), "update PRODUCTSSOLDTEMP set UNIT = 'unit' where PRODUCTSSOLDID between ? and ?",
            {d * 1000, d * 1000 + 999});
    ExecSql(Sql(), "insert into CASHDROP (CHD_ID, CHD_FLOATID, CHD_TRANSACTIONID, CHD_CREGID, CHD_TYPE, CHD_STATUS, "
                   "CHD_COUNTED, CHD_AMOUNTDUE, CHD_VARIANCE, CHD_DATECREATED) values (?, -1, -1, ?, 'cashup', "
                   "'pending', 483, 184, -1, ?)",
            {d, d, At(19)});
    ExecSql(Sql(), "insert into CASHUPDETAILS (CDT_ID, CDT_CREGNAMEID, CDT_FLOATIDID, CDT_SHIFTSTART, CDT_SHIFTEND, "
                   "CDT_GROUP, CDT_DESCRIPTION, CDT_USERVALUE) values (?, ?, -1, ?, ?, 'tender types', 'Cash', 183)",
            {d, d, At(8), At(19)});
  }
  // Runs the closing program for drawer d; with a delay it is killed that long after it began the close.
  QString Close(int d, int killAfterMs) {
    QProcess p;
    p.start(testsupport::BinFolder() + "/quelto_test_shift_closer",
            {DbPath, QString::number(d), At(8).toString(Qt::ISODateWithMs), At(20).toString(Qt::ISODateWithMs),
             QString::number(kAnn)});
    if (!p.waitForStarted(10000)) return "not started";
    QByteArray out;
    while (!out.contains("ready\n") && p.state() == QProcess::Running) {
      p.waitForReadyRead(100);
      out += p.readAllStandardOutput();
    }
    if (killAfterMs >= 0) {
      QThread::msleep(ulong(killAfterMs));
      p.kill();
    }
    p.waitForFinished(30000);
    out += p.readAllStandardOutput();
    return QString::fromUtf8(out + p.readAllStandardError()).trimmed();
  }
};

TEST_F(ShiftCloseKillTest, EveryShiftIsClosedWholeOrStillOpenWhenTheTillIsKilledClosingIt) {
  Db->MainTransaction.StartTransaction();
  ExecSql(Sql(), "insert into USERS (USERID, FIRSTNAME, LASTNAME, UACTIVE) values (?, 'Ann', 'Smith', true)", {kAnn});
  for (int d = kFirstDrawer; d <= kFirstDrawer + kKills; ++d) PrepareDrawer(d);
  ExecSql(Sql(), "select gen_id(GEN_FLOATINTILL_FLOATID, 5000), gen_id(GEN_CASHDROP_CHD_ID, 1000), "
                 "gen_id(GEN_CASHUPDETAILS_CDT_ID, 1000) from RDB$DATABASE")
      .next();
  Db->MainTransaction.Commit();
  // The closing program opens the store embedded: this process lets go of it meanwhile.
  Db->QueltoDBConnection.Close();

  // One close left to finish shows how long a close takes; the kills fall within that and a little past.
  const QString first = Close(kFirstDrawer, -1).section('\n', -1);
  ASSERT_TRUE(first.startsWith("closed ")) << first.toStdString();
  const int took = std::max(5, first.section(' ', 2, 2).toInt());
  std::random_device seed;
  const unsigned s = seed();
  std::mt19937 random(s);
  std::uniform_int_distribution<int> delay(0, took + took / 3);
  std::cout << "close takes " << took << " ms; seed " << s << "\n";
  for (int d = kFirstDrawer + 1; d <= kFirstDrawer + kKills; ++d) {
    const QString out = Close(d, delay(random));
    EXPECT_TRUE(out.contains("ready")) << d << ": " << out.toStdString();
  }

  Db->QueltoDBConnection.Open();
  Db->MainTransaction.StartTransaction();
  int closed = 0, open = 0;
  Currency cashBook;
  for (int d = kFirstDrawer; d <= kFirstDrawer + kKills; ++d) {
    SCOPED_TRACE("drawer " + std::to_string(d));
    const int shifts = Scalar("select count(*) from FLOATINTILL where CREGNAMEID = ? and STARTSHIFT = ?", {d, At(8)}).toInt();
    ASSERT_LE(shifts, 1);
    const int id = Scalar("select FLOATID from FLOATINTILL where CREGNAMEID = ? and STARTSHIFT = ?", {d, At(8)}).toInt();
    const QString count = Scalar("select CHD_FLOATID || ' ' || CHD_STATUS from CASHDROP where CHD_ID = ?", {d}).toString();
    const int detail = Scalar("select CDT_FLOATIDID from CASHUPDETAILS where CDT_ID = ?", {d}).toInt();
    const int totals = Scalar("select count(*) from CASHUPTOTALS where CUT_CREGNAMEID = ?", {d}).toInt();
    const int withVat = Scalar("select count(*) from OPENTABLETEMP where CREGNAMEID = ? and TABLEVAT <> 0", {d}).toInt();
    if (shifts == 1) {
      ++closed;
      EXPECT_EQ(count, QString::number(id) + " counted");
      EXPECT_EQ(detail, id);
      EXPECT_EQ(Scalar("select count(*) from CASHUPTOTALS where CUT_FLOATIDID = ? and CUT_ACTUALAMOUNT = 183", {id}).toInt(), 1);
      EXPECT_EQ(totals, 1);
      EXPECT_EQ(withVat, kSales);
      EXPECT_EQ(Currency::FromVariant(Scalar("select DIFFERENCE from FLOATINTILL where FLOATID = ?", {id})), Currency(-1));
      cashBook += Currency(183);
    } else {
      ++open;
      EXPECT_EQ(count, "-1 pending");
      EXPECT_EQ(detail, -1);
      EXPECT_EQ(totals, 0);
      EXPECT_EQ(withVat, 0);
    }
  }
  std::cout << closed << " shifts closed, " << open << " still open\n";
  EXPECT_GT(open, 0) << "some kills fell in the middle of a close";
  // The cash book holds the counted cash of the closed shifts and nothing of the others.
  EXPECT_EQ(Currency::FromVariant(Scalar("select sum(CLOSINGBALANCE) from BANKRECON where TYPE = 'pett'")), cashBook);
  Db->MainTransaction.Commit();
}

}  // namespace
