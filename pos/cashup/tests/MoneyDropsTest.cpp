// Money counts on a real store database: stored and read back in the table's format, a second save of the
// same count, added cash netted into the cash on hand, linking a count to its shift, which count a shift
// being viewed may edit, and the lists of the "Cash on Hand" tab.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/cashup/CashupTotals.h"
#include "pos/cashup/MoneyDrops.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/StoreDb.h"

namespace {

using namespace cashup;
using platform::Currency;

Currency M(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }
QDateTime At(int day, int hour, int minute = 0) { return QDateTime(QDate(2026, 3, day), QTime(hour, minute)); }

class MoneyDropsTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
  }
  void TearDown() override {
    platform::Clock::Reset();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  QSqlQuery Row(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    EXPECT_TRUE(q.next()) << sql.toStdString();
    return q;
  }
  // A count of the drawer saved at the given time.
  int Save(RCashDrop r, const QDateTime& when) {
    platform::Clock::SetFixed(when);
    return SaveMoneyDrop(Sql(), r);
  }
  static RCashDrop Count(const char* type, const char* status, int drawer, const char* counted) {
    RCashDrop r;
    r.CHD_TYPE = type;
    r.CHD_STATUS = status;
    r.CHD_CREGID = drawer;
    r.CHD_COUNTED = M(counted);
    return r;
  }
};

TEST_F(MoneyDropsTest, CountIsStoredAndReadBackColumnByColumn) {
  RCashDrop r;
  r.CHD_FLOATID = -1;
  r.CHD_USERID = r.CHD_SUPERVISOR = 4;
  r.CHD_CREGID = 2;
  for (size_t k = 0; k < 14; ++k) r.Amounts[k] = Currency(int(k + 1)) + M("0.0001");
  r.CHD_AMOUNTDUE = M("1200");
  r.CHD_COUNTED = M("1700.25");
  r.CHD_VARIANCE = M("-0.75");
  r.CHD_FLOAT = M("500");
  r.CHD_TYPE = "cashup";
  r.CHD_STATUS = "pending";
  r.CHD_FLOAT_INCLUDED = true;
  r.CHD_TURNOVER = M("434");
  r.CHD_SBALANCE = M("216");
  r.CHD_RECEIVED = M("-70");
  r.CHD_PAYOUT = M("-3.5");
  r.CHD_TOTAL = M("281.5");
  r.CHD_TBALANCE = M("-152.5");
  const int key = Save(r, At(10, 19));
  EXPECT_GT(key, 0);
  const RCashDrop back = LoadMoneyDrop(Sql(), key);
  EXPECT_EQ(back.CHD_ID, key);
  EXPECT_EQ(back.CHD_FLOATID, -1);
  EXPECT_EQ(back.CHD_TRANSACTIONID, -1);
  EXPECT_EQ(back.CHD_DATECREATED, At(10, 19));
  EXPECT_EQ(back.CHD_LASTUPDATED, At(10, 19));
  EXPECT_EQ(back.CHD_CREGID, 2);
  EXPECT_EQ(back.Amounts, r.Amounts);
  for (const auto& [stored, expected] : std::vector<std::pair<Currency, Currency>>{
           {back.CHD_AMOUNTDUE, r.CHD_AMOUNTDUE}, {back.CHD_COUNTED, r.CHD_COUNTED},
           {back.CHD_VARIANCE, r.CHD_VARIANCE},   {back.CHD_FLOAT, r.CHD_FLOAT},
           {back.CHD_TURNOVER, r.CHD_TURNOVER},   {back.CHD_SBALANCE, r.CHD_SBALANCE},
           {back.CHD_RECEIVED, r.CHD_RECEIVED},   {back.CHD_PAYOUT, r.CHD_PAYOUT},
           {back.CHD_TOTAL, r.CHD_TOTAL},         {back.CHD_TBALANCE, r.CHD_TBALANCE}})
    EXPECT_EQ(stored, expected);
  EXPECT_TRUE(back.CHD_FLOAT_INCLUDED);
  EXPECT_EQ(back.CHD_TYPE, "cashup");
  EXPECT_EQ(back.CHD_NOTES, "");
  // Stored as amounts with four decimals in their own columns.
  QSqlQuery q = Row("select CHD_R100, CHD_1C, CHD_CASHONHAND from CASHDROP where CHD_ID = ?", {key});
  EXPECT_EQ(Currency::FromVariant(q.value(0)), M("13.0001"));
  EXPECT_EQ(Currency::FromVariant(q.value(1)), M("1.0001"));
  EXPECT_EQ(Currency::FromVariant(q.value(2)), Currency());
  // A key without a row reads as nothing.
  const RCashDrop none = LoadMoneyDrop(Sql(), 999);
  EXPECT_EQ(none.CHD_COUNTED, Currency());
  EXPECT_EQ(none.CHD_TYPE, "");
  EXPECT_FALSE(none.CHD_FLOAT_INCLUDED);
}

TEST_F(MoneyDropsTest, SecondSaveUpdatesTheRowAndKeepsItsLinkTypeStatusAndCreation) {
  const int key = Save(Count("cashup", "pending", 1, "100"), At(10, 18));
  RCashDrop again = Count("moneydrop", "complete", 1, "150");
  again.CHD_ID = key;
  again.CHD_FLOATID = 55;
  EXPECT_EQ(Save(again, At(10, 19)), key);
  EXPECT_EQ(Row("select count(*) from CASHDROP").value(0).toInt(), 1);
  const RCashDrop back = LoadMoneyDrop(Sql(), key);
  EXPECT_EQ(back.CHD_COUNTED, M("150"));
  EXPECT_EQ(back.CHD_TYPE, "cashup");
  EXPECT_EQ(back.CHD_STATUS, "pending");
  EXPECT_EQ(back.CHD_FLOATID, -1);
  EXPECT_EQ(back.CHD_DATECREATED, At(10, 18));
  EXPECT_EQ(back.CHD_LASTUPDATED, At(10, 19));
  // A count another till has removed is an error, not a silent nothing.
  ExecSql(Sql(), "delete from CASHDROP");
  EXPECT_THROW(Save(again, At(10, 20)), EDatabaseError);
}

TEST_F(MoneyDropsTest, DropsAndAddedCashMoveTheCashOnHand) {
  ExecSql(Sql(),
          "insert into FLOATINTILL (FLOATID, CREGNAMEID, STARTSHIFT, ENDSHIFT, ACTUALAMOUNT) values (1, 1, ?, ?, ?)",
          {At(9, 8), At(9, 20), M("500").ToVariant()});
  TCashupTotals totals(Sql(), RCashupSettings{});
  EXPECT_EQ(totals.GetCashOnHand(1), M("500"));
  Save(Count("moneydrop", "complete", 1, "200"), At(10, 12));
  EXPECT_EQ(totals.GetCashOnHand(1), M("300"));
  // Added cash is stored negated, so it raises the cash on hand.
  Save(Count("addcash", "complete", 1, "-100"), At(10, 13));
  EXPECT_EQ(totals.GetCashOnHand(1), M("400"));
  // A cash-up count and another drawer's drop do not.
  Save(Count("cashup", "pending", 1, "999"), At(10, 14));
  Save(Count("moneydrop", "complete", 2, "50"), At(10, 14));
  EXPECT_EQ(totals.GetCashOnHand(1), M("400"));
  EXPECT_EQ(totals.GetCashOnHand(-1), M("350"));
}

TEST_F(MoneyDropsTest, ClosingAShiftLinksItsPendingCountAndTheDrawersTenderDetails) {
  const int pending = Save(Count("cashup", "pending", 1, "100"), At(10, 18));
  const int counted = Save(Count("cashup", "pending", 1, "100"), At(10, 18));
  ExecSql(Sql(), "update CASHDROP set CHD_STATUS = 'counted', CHD_FLOATID = 3 where CHD_ID = ?", {counted});
  const int drop = Save(Count("moneydrop", "complete", 1, "20"), At(10, 18));
  const char* detail = "insert into CASHUPDETAILS (CDT_ID, CDT_CREGNAMEID, CDT_FLOATIDID) values (?, ?, ?)";
  ExecSql(Sql(), detail, {1, 1, -1});
  ExecSql(Sql(), detail, {2, 2, -1});
  ExecSql(Sql(), detail, {3, 1, 3});
  platform::Clock::SetFixed(At(10, 20));
  EXPECT_TRUE(SaveCashDrop_Float(Sql(), pending, 9, 1, "counted", M("500")));
  // Rows that are no longer pending are left alone; the tender details are linked all the same.
  EXPECT_FALSE(SaveCashDrop_Float(Sql(), counted, 9, 1, "counted", M("1")));
  EXPECT_FALSE(SaveCashDrop_Float(Sql(), drop, 9, 1, "pending", M("1")));
  QSqlQuery a = Row("select CHD_FLOATID, CHD_STATUS, CHD_FLOAT, CHD_LASTUPDATED from CASHDROP where CHD_ID = ?", {pending});
  EXPECT_EQ(a.value(0).toInt(), 9);
  EXPECT_EQ(a.value(1).toString(), "counted");
  EXPECT_EQ(Currency::FromVariant(a.value(2)), M("500"));
  EXPECT_EQ(a.value(3).toDateTime(), At(10, 20));
  EXPECT_EQ(Row("select CHD_FLOATID from CASHDROP where CHD_ID = ?", {counted}).value(0).toInt(), 3);
  EXPECT_EQ(Row("select CHD_FLOATID, CHD_STATUS from CASHDROP where CHD_ID = ?", {drop}).value(1).toString(),
            "complete");
  QSqlQuery d = ExecSql(Sql(), "select CDT_ID, CDT_FLOATIDID from CASHUPDETAILS order by CDT_ID");
  std::vector<std::pair<int, int>> links;
  while (d.next()) links.push_back({d.value(0).toInt(), d.value(1).toInt()});
  EXPECT_EQ(links, (std::vector<std::pair<int, int>>{{1, 9}, {2, -1}, {3, 3}}));
}

TEST_F(MoneyDropsTest, AClosedShiftBeingViewedNeverGetsTheOpenShiftsCount) {
  const int closedOwn = Save(Count("cashup", "pending", 1, "100"), At(9, 18));
  ExecSql(Sql(), "update CASHDROP set CHD_FLOATID = 4 where CHD_ID = ?", {closedOwn});
  const int open = Save(Count("cashup", "pending", 1, "200"), At(10, 18));
  struct Case {
    int floatId, lastClosed;
    int expected;
  };
  const Case cases[] = {
      {4, 0, closedOwn},  // a closed shift with its own pending count
      {5, 0, -1},         // a closed shift without one: not the open shift's count
      {-1, 5, open},      // the open shift: its drawer's unlinked pending count
      {-1, 4, closedOwn},  // a count left pending on the last closed shift comes first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.floatId) + " after " + std::to_string(c.lastClosed));
    EXPECT_EQ(CountForShift(Sql(), c.floatId, c.lastClosed, 1), c.expected);
  }
  EXPECT_EQ(CountForShift(Sql(), -1, 0, 2), -1);
}

TEST_F(MoneyDropsTest, CashOnHandListsGoByDateAndRunTheBalance) {
  ExecSql(Sql(), "insert into USERS (USERID, FIRSTNAME, LASTNAME) values (4, 'Ann', 'Smith')");
  ExecSql(Sql(),
          "insert into FLOATINTILL (FLOATID, CREGNAMEID, STARTSHIFT, ENDSHIFT, ACTUALAMOUNT) values (1, 1, ?, ?, ?)",
          {At(9, 8), At(9, 20), M("500").ToVariant()});
  ExecSql(Sql(),
          "insert into FLOATINTILL (FLOATID, CREGNAMEID, STARTSHIFT, ENDSHIFT, ACTUALAMOUNT) values (8, 1, ?, ?, ?)",
          {At(12, 8), At(12, 20), M("900").ToVariant()});
  RCashDrop drop = Count("moneydrop", "complete", 1, "200");
  drop.CHD_USERID = 4;
  const int early = Save(drop, At(10, 12));
  const int added = Save(Count("addcash", "complete", 1, "-50"), At(10, 23, 59));
  const int afterMidnight = Save(Count("moneydrop", "complete", 1, "30"), At(11, 0, 1));
  Save(Count("moneydrop", "complete", 2, "70"), At(10, 12));
  Save(Count("moneydrop", "complete", 1, "5"), At(12, 9));

  const std::vector<RMoneyCountListRow> rows = MoneyCounts(Sql(), 1, QDate(2026, 3, 10), QDate(2026, 3, 11));
  std::vector<int> keys;
  for (const RMoneyCountListRow& r : rows) keys.push_back(r.Row.CHD_ID);
  EXPECT_EQ(keys, (std::vector<int>{afterMidnight, added, early}));
  EXPECT_EQ(rows.back().UserName, "Ann Smith");

  const std::vector<RBalanceLine> balance = RunningBalance(Sql(), 1, QDate(2026, 3, 10), QDate(2026, 3, 11));
  std::vector<std::pair<int, Currency>> running;
  for (const RBalanceLine& l : balance) running.push_back({l.Reference, l.Balance});
  // Shift 1 in, then the drops and added cash of the dates out; shift 8 ended after the period.
  EXPECT_EQ(running, (std::vector<std::pair<int, Currency>>{
                         {1, M("500")}, {early, M("300")}, {added, M("350")}, {afterMidnight, M("320")}}));
}

}  // namespace
