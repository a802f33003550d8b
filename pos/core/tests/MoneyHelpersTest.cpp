// The main form's money helpers: VAT and the two further taxes added and removed, discounted lines,
// rounding of halves and truncation to cents (in double arithmetic, as slips and ledgers were built),
// pack sizes, month bounds and the lock date.
#include <QtSql/QSqlQuery>
#include <cmath>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Exception.h"
#include "pos/core/MainUnit.h"
#include "pos/core/MoneyHelpers.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

struct Rates {
  double vat, tax, service;
};

class MoneyHelpersTest : public ::testing::Test {
protected:
  TMainForm& Form(Rates r) {
    fForm.Per_Vat = r.vat;
    fForm.Per_Tax = r.tax;
    fForm.Per_Tax2 = r.service;
    return fForm;
  }

private:
  TMainForm fForm;
};

TEST_F(MoneyHelpersTest, VatAndTaxesAddedAndRemoved) {
  const struct {
    Rates rates;
    double price;
    int qty;
    double incl, excl;
  } cases[] = {
      {{15, 0, 0}, 100, 1, 115, 100 - 100 * (15.0 / 115)},
      {{15, 0, 0}, 115, 1, 132.25, 100},
      {{15, 0, 0}, 10, 3, 34.5, 30 - 30 * (15.0 / 115)},
      {{15, 2, 10}, 10, 3, 38.1, 30 - 30 * (27.0 / 127)},
      {{15, 2, 10}, 127, 1, 161.29, 100},
      {{0, 0, 0}, 19.99, 2, 39.98, 39.98},  // no VAT: the amount unchanged
      {{15, 0, 0}, 0, 5, 0, 0},
      {{15, 0, 0}, -115, 1, -132.25, -100},  // refunds keep their sign
      {{15, 0, 0}, 115, -2, -264.5, -200},
      {{15, 0, 0}, 115, 0, 0, 0},
      {{14, 0, 0}, 114, 1, 129.96, 100},
      {{7.5, 0, 0}, 107.5, 1, 115.5625, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("rates %1/%2/%3 price %4 qty %5")
                     .arg(c.rates.vat).arg(c.rates.tax).arg(c.rates.service).arg(c.price).arg(c.qty).toStdString());
    TMainForm& f = Form(c.rates);
    EXPECT_DOUBLE_EQ(f.PInclVAT(c.price, c.qty), c.incl);
    EXPECT_DOUBLE_EQ(f.PExclVAT(c.price, c.qty), c.excl);
    EXPECT_EQ(f.PExcl_VAT_Tax(c.price, c.qty), f.PExclVAT(c.price, c.qty));
  }
  // Nothing is rounded on the way: a third of a cent stays.
  EXPECT_NEAR(Form({15, 0, 0}).PInclVAT(0.01 / 3, 1), 0.0115 / 3, 1e-15);
}

TEST_F(MoneyHelpersTest, CeilRoundUpHalvesAwayFromZero) {
  const struct {
    double num;
    int places;
    double expected;
  } cases[] = {
      {0.125, 2, 0.13},  {-0.125, 2, -0.13}, {1.23, 0, 1},   {2.5, 0, 3},      {-2.5, 0, -3},
      {1.255, 2, 1.25},  // 125.49999999999999 in double: not 1.26
      {1.005, 2, 1.00},  {2.675, 2, 2.68},   {0.5, 0, 1},    {-0.5, 0, -1},    {0.4999, 0, 0},
      {1.2345, 3, 1.235}, {1.23449, 3, 1.234}, {7.0000005, 6, 7.000001}, {99.999, 2, 100},
  };
  TMainForm& f = Form({15, 0, 0});
  for (const auto& c : cases) EXPECT_EQ(f.CeilRound_Up(c.num, c.places), c.expected) << c.num << " @" << c.places;
}

TEST_F(MoneyHelpersTest, RoundTo2dpTruncateCutsTowardsZero) {
  const struct {
    double value, expected;
  } cases[] = {
      {9.999, 9.99}, {1.15, 1.14},  // 114.99999999999999 in double
      {1.239, 1.23}, {-1.239, -1.23}, {1.235, 1.23}, {-0.005, 0}, {0.01, 0.01}, {100, 100}, {0, 0},
  };
  TMainForm& f = Form({15, 0, 0});
  for (const auto& c : cases) EXPECT_EQ(f.RoundTo2dpTruncate(c.value), c.expected) << c.value;
}

TEST_F(MoneyHelpersTest, NearlyEqualWithinTolerance) {
  const struct {
    double a, b, tolerance;
    bool equal;
  } cases[] = {
      {10, 10, 0, true},    {10, 10.05, 0.1, true}, {10.05, 10, 0.1, true}, {10, 10.2, 0.1, false},
      {-5, -5.09, 0.1, true}, {-5, 5, 0.1, false},
      {1.0, 1.5, 0.5, true},  // exactly the tolerance
      {1.0, 1.1, 0.1, false},  // the double difference is 0.10000000000000009
  };
  for (const auto& c : cases) EXPECT_EQ(NearlyEqual(c.a, c.b, c.tolerance), c.equal) << c.a << " " << c.b;
}

TEST_F(MoneyHelpersTest, DiscountTakenOffTheAmountWithoutVat) {
  const struct {
    Rates rates;
    double retail, disc, qty, expected;
  } cases[] = {
      {{15, 0, 0}, 115, 10, -2, 207},   // 100 x 2 less 10 % = 180, plus VAT; the sign of qty dropped
      {{15, 0, 0}, 115, 10, 2, 207},
      {{15, 0, 0}, 12.5, 0, 3, 37.5},   // no discount: no VAT step
      {{15, 0, 0}, 12.5, 0, -3, 37.5},
      {{15, 0, 0}, 0.1, 0, 3, 0.1 * 3},  // untouched double product, not rounded
      {{15, 0, 0}, 115, 100, 1, 0},
      {{0, 0, 0}, 100, 10, 1, 90},
      {{15, 2, 10}, 127, 10, 1, 114.3},
      {{15, 0, 0}, 9.99, 15, 3, 25.474501},  // 8.686957 x 3 = 26.060871; less 15 % = 22.15174; plus VAT
      {{15, 0, 0}, -115, 10, 1, -103.5},
  };
  for (const auto& c : cases) {
    TMainForm& f = Form(c.rates);
    EXPECT_DOUBLE_EQ(f.GetDiscountP(c.retail, c.disc, c.qty), c.expected)
        << c.retail << " less " << c.disc << "% x " << c.qty;
  }
}

QDateTime At(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

TEST_F(MoneyHelpersTest, MonthStartAndEnd) {
  const QDateTime inStart = At(2020, 7, 9, 10, 11, 12, 345);
  const QDateTime inEnd = At(2020, 7, 20, 17, 30, 0, 5);
  const struct {
    int year, month;
    bool keep;
    QDateTime start, end;
  } cases[] = {
      {2024, 2, false, At(2024, 2, 1, 0, 0), At(2024, 2, 29, 23, 59, 59, 999)},
      {2023, 2, false, At(2023, 2, 1, 0, 0), At(2023, 2, 28, 23, 59, 59, 999)},
      {2000, 2, false, At(2000, 2, 1, 0, 0), At(2000, 2, 29, 23, 59, 59, 999)},  // every 400 years
      {1900, 2, false, At(1900, 2, 1, 0, 0), At(1900, 2, 28, 23, 59, 59, 999)},  // not every 100
      {2024, 4, false, At(2024, 4, 1, 0, 0), At(2024, 4, 30, 23, 59, 59, 999)},
      {2024, 12, false, At(2024, 12, 1, 0, 0), At(2024, 12, 31, 23, 59, 59, 999)},
      {2024, 1, false, At(2024, 1, 1, 0, 0), At(2024, 1, 31, 23, 59, 59, 999)},
      {2024, 2, true, At(2024, 2, 1, 10, 11, 12, 345), At(2024, 2, 29, 17, 30, 0, 5)},
      {1, 1, false, At(1, 1, 1, 0, 0), At(1, 1, 31, 23, 59, 59, 999)},
      {9999, 12, false, At(9999, 12, 1, 0, 0), At(9999, 12, 31, 23, 59, 59, 999)},
  };
  TMainForm& f = Form({15, 0, 0});
  for (const auto& c : cases) {
    QDateTime start = inStart, end = inEnd;
    f.GetMonthDates(start, end, c.year, c.month, c.keep);
    EXPECT_EQ(start, c.start) << c.year << "-" << c.month;
    EXPECT_EQ(end, c.end) << c.year << "-" << c.month;
  }
  // An impossible year or month changes nothing.
  for (const auto& [year, month] : {std::pair{0, 1}, {10000, 1}, {2024, 0}, {2024, 13}}) {
    QDateTime start = inStart, end = inEnd;
    EXPECT_THROW(f.GetMonthDates(start, end, year, month, false), platform::Exception) << year << "-" << month;
    EXPECT_EQ(start, inStart);
    EXPECT_EQ(end, inEnd);
  }
}

TEST(LockDateTest, OnlyDatesAfterTheLockDateAreOpen) {
  const QDateTime lock = At(2024, 1, 31, 23, 59, 59, 999);
  const struct {
    QDateTime date;
    bool open;
  } cases[] = {
      {lock, false},
      {lock.addMSecs(1), true},
      {lock.addMSecs(-1), false},
      {At(2024, 1, 15, 12, 0), false},
      {At(2024, 3, 1, 0, 0), true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(money::IsAfterLockDate(c.date, lock), c.open) << c.date.toString(Qt::ISODateWithMs).toStdString();
  // No company row: 63 days back from today, at midnight (across a year end and a leap day).
  EXPECT_EQ(money::DefaultLockDate(QDate(2024, 3, 1)), At(2023, 12, 29, 0, 0));
  EXPECT_EQ(money::DefaultLockDate(QDate(2024, 5, 2)), At(2024, 2, 29, 0, 0));
}

class MoneyHelpersDbTest : public testsupport::StoreDbTest {
protected:
  QSqlDatabase db() { return Db->QueltoDBConnection.Db(); }
  void TearDown() override {
    platform::Clock::Reset();
    StoreDbTest::TearDown();
  }
  TMainForm Form;
};

TEST_F(MoneyHelpersDbTest, PackSizeAndPriceOfTheLatestGoodsReceived) {
  const auto receive = [&](int goodsId, int product, const QVariant& packSize, const QVariant& packPrice) {
    ExecSql(db(), "insert into GOODSRECIEVED (GOODSID, PRODUCTID, PACKSIZE, PACKPRICE) values (?, ?, ?, ?)",
            {goodsId, product, packSize, packPrice});
  };
  receive(1, 10, 6, 30);
  receive(5, 10, 12, 55.5);  // the latest line of product 10
  receive(3, 10, 24, 99);
  receive(2, 20, 0, 7.25);   // pack size 0 counts as 1
  receive(4, 30, QVariant(), QVariant());

  const struct {
    int product;
    double size, price;
  } cases[] = {{10, 12, 55.5}, {20, 1, 7.25}, {30, 1, 0}, {99, 1, 0}};
  for (const auto& c : cases) {
    double size = -1, price = -1;
    Form.GetPackSizePrice(c.product, size, price);
    EXPECT_EQ(size, c.size) << c.product;
    EXPECT_EQ(price, c.price) << c.product;
  }
}

// NEEDS THE FULL STORE SCHEMA: the template's early schema has no YOURINFO.LOCKDATE, so this test fails
// ("Column unknown LOCKDATE") until the full schema lands.
TEST_F(MoneyHelpersDbTest, LockDateFromTheCompanyRow) {
  const QDateTime lock = At(2024, 1, 31, 23, 59, 59);
  ExecSql(db(), "update YOURINFO set LOCKDATE = ? where YOURKEY = 1", {lock});
  EXPECT_EQ(Form.Get_LockDate(), lock);
  EXPECT_FALSE(Form.Is_Date_OK(lock));
  EXPECT_TRUE(Form.Is_Date_OK(lock.addMSecs(1)));

  // A company row without a lock date locks nothing.
  ExecSql(db(), "update YOURINFO set LOCKDATE = null where YOURKEY = 1");
  EXPECT_TRUE(Form.Is_Date_OK(At(1900, 1, 1, 0, 0)));

  // No company row: today minus 63 days.
  ExecSql(db(), "delete from YOURINFO");
  platform::Clock::SetFixed(At(2024, 3, 1, 15, 0));
  EXPECT_EQ(Form.Get_LockDate(), At(2023, 12, 29, 0, 0));
  EXPECT_FALSE(Form.Is_Date_OK(At(2023, 12, 29, 0, 0)));
  EXPECT_TRUE(Form.Is_Date_OK(At(2023, 12, 29, 0, 0, 0, 1)));
}

}  // namespace
