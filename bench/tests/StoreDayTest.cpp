// Tills as processes of their own selling at once through the loopback server: nothing any till completed
// is lost or doubled, every stock figure and drawer is exact, and the checks name what differs when a
// write is missing.
#include <QtCore/QDateTime>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "bench/StoreDay.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/InstallationSecrets.h"
#include "testsupport/StoreDb.h"

namespace {

using namespace storeday;

constexpr int kProducts = 400;

class StoreDayTest : public testsupport::StoreDbTest {
protected:
  // Fills the fresh store and hands it to the server: the tills reach it there, as at a store.
  void SetUp() override {
    StoreDbTest::SetUp();
    MakeInstallationSecrets();
    Db->MainTransaction.StartTransaction();
    FillProducts(Db->QueltoDBConnection.Db(), kProducts);
    Db->MainTransaction.Commit();
    Db->QueltoDBConnection.Close();
    Connection = testsupport::LoopbackFirebird::Instance().ServerPath(DbPath);
    Store = std::make_unique<TFDConnection>("store_day_test");
    Store->Database = Connection;
    Store->Open();
  }
  void TearDown() override {
    Store->Close();
    Store.reset();
    StoreDbTest::TearDown();
  }
  RDayResult Day(int tills, int sales) {
    Start = QDateTime::currentDateTime().addSecs(-1);
    return RunDay(testsupport::BinFolder() + "/../bench/bench_store_day", Connection, Home.Path("tills"), tills, sales, kProducts);
  }
  RDayCheck Check(const RDayResult& day) {
    TFDTransaction t(*Store);
    t.StartTransaction();
    RDayCheck c = CheckDay(Store->Db(), day, kProducts);
    t.Commit();
    return c;
  }

  QString Connection;
  QDateTime Start;
  std::unique_ptr<TFDConnection> Store;
};

TEST_F(StoreDayTest, TwoTillsSellingTheSameBestSellersLoseNothingAndCloseTheirOwnDrawers) {
  const RDayResult day = Day(2, 50);
  ASSERT_TRUE(day.Failures.isEmpty()) << qPrintable(day.Failures.join("\n"));
  ASSERT_EQ(day.Tills.size(), 2u);
  for (const RTillReport& t : day.Tills) {
    EXPECT_EQ(t.Sales.size(), 50u) << "till " << t.Till;
    EXPECT_EQ(std::count_if(t.Sales.begin(), t.Sales.end(), [](const RTillSale& s) { return s.Kind == "refund"; }), 2)
        << "till " << t.Till;
    EXPECT_EQ(t.PayOuts.size(), 1u) << "till " << t.Till;
    // The time split comes back from the till's own process: its processor time and the scanning and
    // completing within its wall time, the completions the sum of its sales' own.
    double completions = 0;
    for (const RTillSale& s : t.Sales) completions += s.CompletionMs;
    EXPECT_GT(t.CpuMs, 0) << "till " << t.Till;
    EXPECT_GT(t.ScanMs, 0) << "till " << t.Till;
    EXPECT_NEAR(t.CompletionMs, completions, 1.0) << "till " << t.Till;
    EXPECT_LE(t.ScanMs + t.CompletionMs, t.WallMs) << "till " << t.Till;
  }
  EXPECT_DOUBLE_EQ(day.TillCpuMs(), day.Tills[0].CpuMs + day.Tills[1].CpuMs);
  RDayCheck check = Check(day);
  EXPECT_TRUE(check.Ok()) << qPrintable(check.Summary(50));
  CloseAndCheckDrawers(*Store, day, Start, check);
  EXPECT_TRUE(check.Drawers.isEmpty()) << qPrintable(check.Drawers.join("\n"));
  // Each drawer has its one closed shift.
  TFDTransaction t(*Store);
  t.StartTransaction();
  QSqlQuery q = ExecSql(Store->Db(), "select CREGNAMEID, count(*) from FLOATINTILL group by 1 order by 1");
  for (int drawer = 1; drawer <= 2; ++drawer) {
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), drawer);
    EXPECT_EQ(q.value(1).toInt(), 1);
  }
  EXPECT_FALSE(q.next());
  q.finish();
  t.Commit();
}

// A write gone missing or doubled after the tills are done: each check names it, and nothing else.
TEST_F(StoreDayTest, TheChecksNameAMissingOrDoubledWrite) {
  const RDayResult day = Day(1, 20);
  ASSERT_TRUE(day.Failures.isEmpty()) << qPrintable(day.Failures.join("\n"));
  ASSERT_EQ(day.Tills.size(), 1u);
  const RTillReport& till = day.Tills[0];
  ASSERT_EQ(till.Sales.size(), 20u);
  ASSERT_TRUE(Check(day).Ok()) << qPrintable(Check(day).Summary());
  const RTillSale& sale = till.Sales[4];
  const RTillSale& refund = till.Sales[19];
  ASSERT_EQ(refund.Kind, "refund");
  const int product = sale.Lines.firstKey();

  struct Case {
    const char* fault;
    QString sql;
    QVariantList params;
    QString lost, stock;  // a piece of what each list must say; empty: the list stays empty
  };
  const Case cases[] = {
      {"a payment row gone", "delete from PAYMENTTEMP where OPENTABLEID = ?", {sale.Id},
       QStringLiteral(" %1: payments 0.00").arg(sale.Id), {}},
      {"a line gone with its stock", "delete from SOLDLINKSTEMP where OPENTABLEID = ? and PRODUCTSSOLDID in "
       "(select PRODUCTSSOLDID from PRODUCTSSOLDTEMP where PRODUCTID = ?)", {sale.Id, product},
       QStringLiteral(" %1: lines").arg(sale.Id), {}},
      {"a stock change lost", "update PRODUCT set QUANTITY = QUANTITY + 1 where PRODUCTID = ?", {product}, {},
       QStringLiteral("product %1").arg(product)},
      {"a refund's stock counted twice", "update PRODUCT set QUANTITY = QUANTITY + 1 where PRODUCTID = ?",
       {refund.Lines.firstKey()}, {}, QStringLiteral("product %1").arg(refund.Lines.firstKey())},
      {"a sale left open", "update OPENTABLETEMP set COMMENT = 'open' where OPENTABLEID = ?", {sale.Id}, "state open", {}},
      {"a sale no till made", "insert into OPENTABLETEMP (OPENTABLEID, CREGNAMEID, COMMENT, TOTAL) values (?, 1, 'closed', 10)",
       {900000}, "sale 900000", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    TFDTransaction t(*Store);
    t.StartTransaction();
    ExecSql(Store->Db(), c.sql, c.params);
    const RDayCheck check = CheckDay(Store->Db(), day, kProducts);
    t.Rollback();
    if (c.lost.isEmpty())
      EXPECT_TRUE(check.Lost.isEmpty()) << qPrintable(check.Lost.join("; "));
    else
      EXPECT_TRUE(check.Lost.join("; ").contains(c.lost)) << qPrintable(check.Lost.join("; "));
    if (c.stock.isEmpty())
      EXPECT_TRUE(check.StockMismatch.isEmpty()) << qPrintable(check.StockMismatch.join("; "));
    else
      EXPECT_TRUE(check.StockMismatch.join("; ").contains(c.stock)) << qPrintable(check.StockMismatch.join("; "));
  }
}

}  // namespace
