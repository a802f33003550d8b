// The shift, cash-up totals and counted-tender rows: keys, replacing a shift's or a day's row, the second
// count of a tender, the money-count look-up and the finders.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/cashup/CashupRecords.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

using namespace cashup;
using platform::Currency;

// Calls the shift, totals and counted-tender functions directly on a store database and checks the
// keys they return and the rows they leave, which are read back with plain SQL. The fixture opens
// a transaction before the test body runs, so a test sees its own uncommitted rows. Fixed dates in
// March 2026 make stamps, periods and row matches exact. The returned key is the main evidence:
// the same key after a second save means the row was updated, a different one means a row was
// added.
QDateTime At(int day, int hour) { return QDateTime(QDate(2026, 3, day), QTime(hour, 0)); }

class CashupRecordsTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  // Returns the query already placed on its first row. EXPECT is used because gtest's ASSERT
  // cannot leave a function that returns a value, so after an empty result the caller's later
  // checks still run.
  QSqlQuery Row(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    EXPECT_TRUE(q.next()) << sql.toStdString();
    return q;
  }
  int Count(const QString& table) { return Row("select count(*) from " + table).value(0).toInt(); }
};

// The second save differs in its last time (21:00 instead of 20:00) and in its cash sales, yet has
// to land on the same row.
TEST_F(CashupRecordsTest, ShiftTotalsSavedTwiceKeepOneRowWithItsFirstGuid) {
  RCashupTotalsRow v;
  v.CashSales = Currency::FromString(u"12.35");
  platform::Clock::SetFixed(At(10, 20));
  const int first = SaveCashupTotals(Sql(), "Cashoff", "MAIN", 1, 7, v, At(10, 8), At(10, 8), At(10, 20), At(10, 20), true);
  QSqlQuery a = Row("select CUT_GUID, CUT_CREATED, CUT_LASTUPDATED from CASHUPTOTALS where CUT_ID = ?", {first});
  const QString guid = a.value(0).toString();
  // 32 hex digits, 4 hyphens and 2 braces make 38 characters.
  EXPECT_EQ(guid.size(), 38);
  EXPECT_TRUE(guid.startsWith('{'));
  // An hour passes between the saves, so the creation stamp has to stay at 20:00 while the update
  // stamp moves to 21:00.
  platform::Clock::SetFixed(At(10, 21));
  v.CashSales = Currency::FromString(u"15");
  EXPECT_EQ(SaveCashupTotals(Sql(), "Cashoff", "MAIN", 1, 7, v, At(10, 8), At(10, 8), At(10, 20), At(10, 21), true),
            first);
  EXPECT_EQ(Count("CASHUPTOTALS"), 1);
  QSqlQuery b = Row("select CUT_GUID, CUT_CREATED, CUT_LASTUPDATED, CUT_CASHSALES, CUT_TYPE, CUT_CASHEDOFF "
                    "from CASHUPTOTALS where CUT_ID = ?",
                    {first});
  EXPECT_EQ(b.value(0).toString(), guid);
  EXPECT_EQ(b.value(1).toDateTime(), At(10, 20));
  EXPECT_EQ(b.value(2).toDateTime(), At(10, 21));
  EXPECT_EQ(Currency::FromVariant(b.value(3)), Currency(15));
  EXPECT_EQ(b.value(4).toString(), "Cashoff");
  EXPECT_TRUE(b.value(5).toBool());
  EXPECT_EQ(TotalsOfShift(Sql(), 7), std::vector<int>{first});
  // The fixed time is set through a static call and not held by the fixture, so it is given back
  // here. A failed EXPECT above does not skip this line.
  platform::Clock::Reset();
}

TEST_F(CashupRecordsTest, DayTotalsKeepOneRowPerDay) {
  const RCashupTotalsRow v;
  const int a = SaveCashupTotals(Sql(), "DayTotals", "MAIN", 0, -1, v, At(10, 0), At(10, 0), At(10, 0), At(10, 23), false);
  const int b = SaveCashupTotals(Sql(), "DayTotals", "MAIN", 0, -1, v, At(10, 0), At(10, 0), At(10, 0), At(10, 23), false);
  const int c = SaveCashupTotals(Sql(), "DayTotals", "MAIN", 0, -1, v, At(11, 0), At(11, 0), At(11, 0), At(11, 23), false);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(TotalsOfDay(Sql(), QDate(2026, 3, 10)), std::vector<int>{a});
  // Another kind of row is always new.
  SaveCashupTotals(Sql(), "Other", "MAIN", 0, -1, v, At(10, 0), At(10, 0), At(10, 0), At(10, 23), false);
  SaveCashupTotals(Sql(), "Other", "MAIN", 0, -1, v, At(10, 0), At(10, 0), At(10, 0), At(10, 23), false);
  // One row shared by the first two day saves, one for the 11th and two of the other kind.
  EXPECT_EQ(Count("CASHUPTOTALS"), 4);
}

TEST_F(CashupRecordsTest, StoredFiguresCarryTheTwoDecimalsOfTheScreen) {
  RCashupFigures f;
  f.CashSales = Currency::FromString(u"12.3456");
  f.VoidTotal = Currency::FromString(u"1.005");
  f.CorrectionTotal = Currency::FromString(u"2.004");
  f.WastageTotal = Currency::FromString(u"0.125");
  const RCashupTotalsRow r = TotalsRowFromFigures(f, Currency(100));
  EXPECT_EQ(r.CashSales, Currency::FromString(u"12.35"));
  // Corrections are the three shown boxes added: 1.01 + 2.00 + 0.13.
  EXPECT_EQ(r.Corrections, Currency::FromString(u"3.14"));
  EXPECT_EQ(r.ShiftFloat, Currency(100));
}

// The system's amount is passed before the counted one, so the second call stores 110 as system
// value and 108 as user value. Shift number -1 marks a count whose shift has no key yet.
TEST_F(CashupRecordsTest, SecondCountOfATenderUpdatesTheFirstRow) {
  const int a = SaveCountedTender(Sql(), 1, -1, "Cash", Currency(100), Currency(95), At(10, 8), At(10, 12));
  const int b = SaveCountedTender(Sql(), 1, -1, "Cash", Currency(110), Currency(108), At(10, 8), At(10, 12));
  EXPECT_EQ(a, b);
  QSqlQuery q = Row("select CDT_USERVALUE, CDT_SYSTEMVALUE, CDT_TYPE, CDT_GROUP, CDT_FLOATIDID from CASHUPDETAILS "
                    "where CDT_ID = ?",
                    {a});
  EXPECT_EQ(Currency::FromVariant(q.value(0)), Currency(108));
  EXPECT_EQ(Currency::FromVariant(q.value(1)), Currency(110));
  EXPECT_EQ(q.value(2).toString(), "tender types");
  EXPECT_EQ(q.value(4).toInt(), -1);
  // Another drawer, tender or period is a row of its own.
  EXPECT_NE(SaveCountedTender(Sql(), 2, -1, "Cash", Currency(1), Currency(1), At(10, 8), At(10, 12)), a);
  EXPECT_NE(SaveCountedTender(Sql(), 1, -1, "Credit Card", Currency(1), Currency(1), At(10, 8), At(10, 12)), a);
  EXPECT_NE(SaveCountedTender(Sql(), 1, -1, "Cash", Currency(1), Currency(1), At(11, 8), At(11, 12)), a);
  EXPECT_EQ(Count("CASHUPDETAILS"), 4);
}

TEST_F(CashupRecordsTest, ShiftRowsAreKeyedAndFoundAgain) {
  RShiftRow r;
  r.CregNameID = 3;
  r.StartShift = r.ShiftDate = r.ShiftTime = At(10, 8);
  r.EndShift = At(10, 20);
  r.UserID = 1;
  r.ActualAmount = Currency(100);
  r.Location = "MAIN STORE";
  const int first = InsertShiftRow(Sql(), r);
  r.StartShift = At(10, 20);
  r.EndShift = At(11, 9);
  const int second = InsertShiftRow(Sql(), r);
  EXPECT_GT(second, first);
  EXPECT_EQ(NewestShiftNumber(Sql(), 3), second);
  // A drawer without shifts gives 0 here, while LastShift gives an empty result.
  EXPECT_EQ(NewestShiftNumber(Sql(), 4), 0);
  ASSERT_TRUE(LastShift(Sql(), 3));
  EXPECT_EQ(LastShift(Sql(), 3)->FLOATID, second);
  EXPECT_EQ(LastShift(Sql(), 3)->CashedOffDate, ZeroDate());
  EXPECT_FALSE(LastShift(Sql(), 4));
  ASSERT_TRUE(ShiftByEnd(Sql(), At(10, 20), 3));
  // 20:00 on the 10th is the first shift's end and also the second one's start; only the end may
  // match.
  EXPECT_EQ(ShiftByEnd(Sql(), At(10, 20), 3)->FLOATID, first);
  // Both shifts start on the 10th, but the second ends on the 11th, so starting within the period
  // is not enough to be listed.
  EXPECT_EQ(ShiftsInPeriod(Sql(), 3, QDate(2026, 3, 10), QDate(2026, 3, 10)).size(), 1u);
  EXPECT_EQ(ShiftsInPeriod(Sql(), 3, QDate(2026, 3, 10), QDate(2026, 3, 11)).size(), 2u);
  EXPECT_EQ(ShiftsNotCashedOff(Sql()).size(), 2u);
}

TEST_F(CashupRecordsTest, MoneyCountOfAShiftOrOfTheOpenShift) {
  const char* drop = "insert into CASHDROP (CHD_ID, CHD_FLOATID, CHD_TRANSACTIONID, CHD_CREGID, CHD_TYPE, CHD_STATUS, "
                     "CHD_DATECREATED) values (?, ?, 0, ?, 'moneycount', ?, ?)";
  ExecSql(Sql(), drop, {1, 7, 1, "closed", At(10, 9)});
  ExecSql(Sql(), drop, {2, -1, 1, "pending", At(10, 10)});
  ExecSql(Sql(), drop, {3, -1, 1, "pending", At(10, 11)});
  // With the last argument true, the closed count of shift 7 is found by its own shift number.
  EXPECT_EQ(GetCashDrop_Float(Sql(), 7, 1, true), 1);
  // Only pending counts unless reopened: the shift's own count is closed, so the open shift's newest.
  EXPECT_EQ(GetCashDrop_Float(Sql(), 7, 1, false), 3);
  EXPECT_EQ(GetCashDrop_Float(Sql(), 0, 1, false), 3);
  // Here -1 is the answer for no money count at all, not the shift number stored in the pending
  // rows.
  EXPECT_EQ(GetCashDrop_Float(Sql(), 0, 2, false), -1);
}

}  // namespace
