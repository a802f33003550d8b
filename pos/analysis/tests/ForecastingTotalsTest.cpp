// The sold quantities the store keeps for the forecasts: after every kind of change to the sales they give
// the same figures per product, day and hour as a count of the sold lines, whether the rows the tills added
// are folded into the products' histories yet or not; a store with sales gets them counted once; and two
// tills selling one product through the loopback server neither wait for nor fail on each other or on a
// forecast folding that product meanwhile.
#include <QtCore/QThread>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include <functional>

#include "datamanager/ForecastTotals.h"
#include "pos/analysis/Forecasting.h"
#include "pos/analysis/ForecastingSold.h"
#include "pos/analysis/tests/ForecastingFixture.h"
#include "shared/DBConnectionModU.h"

namespace {

using namespace forecasting;
using analysis::RCategorySold;
using analysis::RForecastRows;

int Count(const QSqlDatabase& db, const QString& sql) {
  QSqlQuery q = ExecSql(db, sql);
  return q.next() ? q.value(0).toInt() : -1;
}

QString Text(const RCategorySold& sold) {
  QStringList out;
  for (const QVariantList& p : sold.Products) {
    QStringList hours;
    for (const analysis::RSoldHour& h : sold.Sold.value(p.at(0).toInt()))
      hours << QString("%1 %2h %3 x%4").arg(h.Day.toString(Qt::ISODate)).arg(h.Hour).arg(h.Qty, 0, 'f', 4).arg(h.Lines);
    out << p.at(1).toString() + ": " + hours.join(", ");
  }
  return out.join("; ");
}

// Periods around the fixture's days: each day alone, both, and a wide one.
void ExpectKeptEqualsCount(const QSqlDatabase& db, const QString& category) {
  const struct {
    QDate start, end;
  } periods[] = {{kDay1, kDay1}, {kDay2, kDay2}, {kDay1, kDay2}, {kDay1.addDays(-60), kDay2.addDays(60)}};
  for (const auto& p : periods) {
    SCOPED_TRACE(QString("%1 to %2").arg(p.start.toString(Qt::ISODate), p.end.toString(Qt::ISODate)).toStdString());
    const QString counted = Text(analysis::CountCategorySold(db, category, p.start, p.end, true));
    // The first read folds what the tills added; the second reads the folded histories alone.
    EXPECT_EQ(Text(analysis::ReadCategorySold(db, category, p.start, p.end, true)), counted);
    EXPECT_EQ(Text(analysis::ReadCategorySold(db, category, p.start, p.end, true)), counted);
  }
}

class ForecastingTotalsTest : public ForecastingTest {
protected:
  int Count(const QString& sql) { return ::Count(Store(), sql); }
};

TEST_F(ForecastingTotalsTest, TheKeptFiguresEqualACountOfTheSoldLinesAfterEveryChange) {
  const struct {
    const char* step;
    std::function<void()> change;
  } steps[] = {
      {"the fixture's sales as the tills saved them", [] {}},
      {"a sale of both periods, one line of a product twice",
       [&] {
         Sale(102, "closed", QDateTime(kDay1, QTime(18, 5)));
         Line(102, kWater, 1.5);
         Sale(205, "closed", QDateTime(kDay2, QTime(10, 59)));
         Line(205, kCola, 2);
         Line(205, kCola, 0.25);
       }},
      {"a refund of a sold product", [&] {
         Sale(206, "credit", QDateTime(kDay2, QTime(10, 40)));
         Line(206, kCola, 1, "credit");
       }},
      {"the open sale closed", [&] { Sql("update OPENTABLETEMP set COMMENT = 'closed' where OPENTABLEID = 204"); }},
      {"a sale voided", [&] { Sql("update OPENTABLETEMP set COMMENT = 'void' where OPENTABLEID = 202"); }},
      {"a line taken off a sale", [&] {
         Sql("delete from SOLDLINKSTEMP where OPENTABLEID = 205 and QUANTITY = 2");
       }},
      {"a line's quantity changed", [&] { Sql("update SOLDLINKS set QUANTITY = 5 where OPENTABLEID = 101 and QUANTITY = 2"); }},
      {"a sale re-dated to another day and hour",
       [&] { Sql("update OPENTABLETEMP set INVDATESTAMP = ? where OPENTABLEID = 201", {QDateTime(kDay1, QTime(9, 45))}); }},
      {"a sold line moved to another product",
       [&] { Sql("update PRODUCTSSOLDTEMP set PRODUCTID = ? where PRODUCTID = ? and PRODUCTSSOLDID in (select PRODUCTSSOLDID "
                 "from SOLDLINKSTEMP where OPENTABLEID = 206)", {kWater, kCola}); }},
      {"a line moved to another sale", [&] {
         Sql("update SOLDLINKSTEMP set OPENTABLEID = 203 where OPENTABLEID = 205");
       }},
      {"a sale without a time", [&] {
         Sale(207, "closed", QDateTime());
         Line(207, kCola, 3);
       }},
      {"a credit turned back into a sale", [&] { Sql("update OPENTABLETEMP set COMMENT = 'closed' where OPENTABLEID = 206"); }},
      {"the current period moved to the permanent tables",
       [&] {
         Sql("insert into OPENTABEL (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT, DISCOUNTED) "
             "select OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT, DISCOUNTED from OPENTABLETEMP");
         Sql("insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, VATINC, DISCOUNT, "
             "DISC, UNIT) select PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, VATINC, DISCOUNT, DISC, "
             "UNIT from PRODUCTSSOLDTEMP");
         Sql("insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, COMMENT, USERID, "
             "INVDATE) select PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, COMMENT, USERID, INVDATE "
             "from SOLDLINKSTEMP");
         Sql("delete from SOLDLINKSTEMP");
         Sql("delete from PRODUCTSSOLDTEMP");
         Sql("delete from OPENTABLETEMP");
       }},
      {"a sold product's row deleted", [&] {
         Sql("delete from PRODUCTSSOLD where PRODUCTSSOLDID in (select PRODUCTSSOLDID from SOLDLINKS where OPENTABLEID = 102)");
       }},
      {"a sale deleted with its lines", [&] {
         Sql("delete from SOLDLINKS where OPENTABLEID = 101");
         Sql("delete from OPENTABEL where OPENTABLEID = 101");
       }},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.change();
    ExpectKeptEqualsCount(Store(), "DRINKS");
    ExpectKeptEqualsCount(Store(), "FOOD");
    Commit();
    ExpectKeptEqualsCount(Store(), "DRINKS");
  }
  // The reads folded every row of the products they read; the figures come from the histories.
  EXPECT_EQ(Count("select count(*) from FORECASTSOLD"), 0);
  ASSERT_GT(Count("select count(*) from FORECASTHISTORY"), 0);
  analysis::RPerDayFilter all;
  all.SoldOnly = false;
  const RForecastRows before = analysis::ReadPerDay(Store(), "DRINKS", kDay1.addDays(-60), kDay2, all);
  Sql("delete from FORECASTHISTORY");
  const RForecastRows after = analysis::ReadPerDay(Store(), "DRINKS", kDay1.addDays(-60), kDay2, all);
  const int sold = before.Fields.indexOf("SOLD");
  double total = 0;
  for (const QVariantList& r : before.Rows) total += std::abs(r.at(sold).toDouble());
  EXPECT_GT(total, 0);
  for (const QVariantList& r : after.Rows) EXPECT_EQ(r.at(sold).toDouble(), 0);
}

// The kept figures are read in stored order and put in name order here: the same order as the store's
// own for names that differ in case, accents, blanks and digits.
TEST_F(ForecastingTotalsTest, ProductsComeInTheStoresNameOrder) {
  int id = 700;
  for (const char* name : {"cola", "Cola ", "Cola", "\xc3\x84pfel", "Zed", "Cola\t", "10 Pack", "9 Pack", "Cola"})
    Product(id++, name, "DRINKS", 1);
  for (bool byName : {true, false}) {
    SCOPED_TRACE(byName ? "by name" : "by id");
    QStringList kept, counted;
    for (const QVariantList& p : analysis::ReadCategorySold(Store(), "DRINKS", kDay1, kDay2, byName).Products)
      kept << p.at(0).toString();
    for (const QVariantList& p : analysis::CountCategorySold(Store(), "DRINKS", kDay1, kDay2, byName).Products)
      counted << p.at(0).toString();
    EXPECT_EQ(kept, counted);
  }
}

TEST_F(ForecastingTotalsTest, AStoreWithSalesGetsItsTotalsCountedOnceFromThem) {
  // A store of before the kept totals.
  QStringList drops;
  for (const char* table : {"OPENTABLETEMP", "OPENTABEL", "SOLDLINKSTEMP", "SOLDLINKS", "PRODUCTSSOLDTEMP", "PRODUCTSSOLD"})
    drops << QString("drop trigger FS_%1_AIUD").arg(table);
  drops << "drop procedure FORECAST_SOLD_ADD" << "drop table FORECASTSOLD" << "drop table FORECASTHISTORY";
  for (const QString& drop : drops) {
    Sql(drop);
    Commit();
  }
  Sale(208, "closed", QDateTime(kDay2, QTime(20, 0)));
  Line(208, kJuice, 4);
  Db->MainTransaction.Commit();
  EXPECT_TRUE(EnsureForecastTotals(Db->QueltoDBConnection, Db->MainTransaction));
  EXPECT_FALSE(EnsureForecastTotals(Db->QueltoDBConnection, Db->MainTransaction));
  Db->MainTransaction.StartTransaction();
  ExpectKeptEqualsCount(Store(), "DRINKS");
  ExpectKeptEqualsCount(Store(), "FOOD");
  // And kept from then on.
  Sale(209, "credit", QDateTime(kDay1, QTime(8, 0)));
  Line(209, kCola, 1, "credit");
  ExpectKeptEqualsCount(Store(), "DRINKS");
}

using ForecastingTotalsServerTest = ForecastingTest;

// Till A's sale of Cola stays open while till B sells Cola and a forecast folds Cola's rows: B and the
// forecast finish without waiting for A, nothing fails, and once A commits its sale is counted too.
TEST_F(ForecastingTotalsServerTest, TwoTillsSellingOneProductNeitherWaitNorFail) {
  // Every connection through the server from here on.
  Db->MainTransaction.Commit();
  Db->QueltoDBConnection.Close();
  const QString path = testsupport::LoopbackFirebird::Instance().ServerPath(DbPath);
  std::unique_ptr<TdmDBConnection> a = testsupport::OpenTill(path);
  const auto sale = [](const QSqlDatabase& db, int id, int line, double quantity) {
    ExecSql(db, "insert into OPENTABLETEMP (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT, "
                "DISCOUNTED) values (?, ?, ?, 'closed', 1, 0, 0, 0)",
            {id, kDay2, QDateTime(kDay2, QTime(11, 0))});
    ExecSql(db, "insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, VATINC, "
                "DISCOUNT, DISC, UNIT) values (?, ?, 'Cola', 'Cola', 'DRINKS', 'yes', 'no', 0, 'unit')",
            {line, kCola});
    ExecSql(db, "insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, COMMENT, "
                "USERID, INVDATE) values (?, ?, ?, ?, 10, 10, 0, 'closed', 1, ?)",
            {line, id, line, quantity, kDay2});
  };
  a->MainTransaction.StartTransaction();
  sale(a->QueltoDBConnection.Db(), 301, 3010, 2);
  QString error;
  bool done = false;
  QThread* other = QThread::create([&] {
    try {
      std::unique_ptr<TdmDBConnection> b = testsupport::OpenTill(path);
      b->MainTransaction.StartTransaction();
      sale(b->QueltoDBConnection.Db(), 302, 3020, 5);
      b->MainTransaction.Commit();
      std::unique_ptr<TdmDBConnection> forecast = testsupport::OpenTill(path);
      forecast->MainTransaction.StartTransaction();
      analysis::ReadCategorySold(forecast->QueltoDBConnection.Db(), "DRINKS", kDay1, kDay2, true);
      forecast->MainTransaction.Commit();
      done = true;
    } catch (const std::exception& e) {
      error = QString::fromUtf8(e.what());
    }
  });
  other->start();
  // A is still open: the other till and the forecast must not need it to end.
  const bool finished = other->wait(30000);
  a->MainTransaction.Commit();
  if (!finished) other->wait(60000);
  delete other;
  EXPECT_TRUE(finished) << "the other till or the forecast waited for till A";
  EXPECT_EQ(error, QString());
  EXPECT_TRUE(done);
  a->MainTransaction.StartTransaction();
  const QSqlDatabase db = a->QueltoDBConnection.Db();
  // B's row was folded, A's (committed after that fold began) was left for the next read.
  EXPECT_EQ(Count(db, QString("select count(*) from FORECASTSOLD where FS_PRODUCTID = %1").arg(kCola)), 1);
  ExpectKeptEqualsCount(db, "DRINKS");
  analysis::RPerDayFilter all;
  const RForecastRows rows = analysis::ReadPerDay(db, "DRINKS", kDay2, kDay2, all);
  ASSERT_FALSE(rows.Rows.isEmpty());
  EXPECT_EQ(rows.Rows.first().at(rows.Fields.indexOf("SOLD")).toDouble(), 5 + 2 + 5);
  a->MainTransaction.Commit();
}

}  // namespace
