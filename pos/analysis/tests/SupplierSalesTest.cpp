// Sales per location and per sales person, per supplier and the consignment commission, the supplier
// relinking and the resets of past sold lines, read and written on the fixture store.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "pos/analysis/SupplierSales.h"
#include "pos/analysis/tests/SupplierSalesFixture.h"

namespace {

using namespace suppliersales;

class SupplierSalesQueryTest : public SupplierSalesTest {
protected:
  // Each row as the named fields' texts joined by "|" (an empty field for NULL).
  QStringList Rows(const analysis::TItemsSoldQuery& q, const QStringList& fields) {
    const analysis::RItemsSold sold = analysis::ReadItemsSold(Store(), q);
    QStringList out;
    for (const QVariantList& row : sold.Rows) {
      QStringList cells;
      for (const QString& f : fields) {
        const QVariant v = row.value(sold.Fields.indexOf(f));
        cells << (v.isNull() ? QString() : v.toString());
      }
      out << cells.join("|");
    }
    return out;
  }
  QStringList SoldCategories(const char* table) {
    QStringList out;
    QSqlQuery q = ExecSql(Store(), QString("select PRODUCTSSOLDID, PRODUCTNAME, CATEGORIE, PRODUCTID, SUPPID from %1 "
                                           "order by PRODUCTSSOLDID")
                                       .arg(table));
    while (q.next())
      out << QString("%1 %2 %3 %4 %5")
                 .arg(q.value(0).toInt())
                 .arg(q.value(1).toString(), q.value(2).toString())
                 .arg(q.value(3).toInt())
                 .arg(q.value(4).toInt());
    return out;
  }
};

const QStringList kLocationFields{"LOCATION", "QUANTITYSOLD", "TOTALSOLD", "SOLDEXCLPRICE", "COSTPRICE", "GP", "GP_P"};

TEST_F(SupplierSalesQueryTest, SalesPerLocation) {
  struct RCase {
    const char* Why;
    QDate From, To;
    int User;
    QStringList Rows;
  };
  const QList<RCase> cases = {
      // BAR: 3 COLA and 1 PIE less the credit note of 2 COLA; the sale without a location is the Main Store;
      // the open sale counts nowhere.
      {"both days, every user", kDay1, kDay2, -1,
       {"BAR|2|270|270|108|162|60", "DECK|5|80|80|32|48|60", "Main Store|3|750|750|300|450|60"}},
      // Ann's lines of both table sets: BAR is closed period and credit note, DECK current period.
      {"Ann only", kDay1, kDay2, kAnn, {"BAR|2|270|270|108|162|60", "DECK|5|80|80|32|48|60"}},
      {"Bob only, not Cy's line in his sale", kDay1, kDay2, kBob, {"Main Store|2|500|500|200|300|60"}},
      // A location whose lines have no exclusive amount: no GP%, not a division fault.
      {"KIOSK's day", kDay3, kDay3, -1, {"KIOSK|1|5|0|0|0|"}},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.Why);
    const auto q = analysis::BuildLocationSummarySQL(QDateTime(c.From, QTime(0, 0)), QDateTime(c.To, QTime(23, 59)),
                                                     false, c.User);
    EXPECT_EQ(Rows(q, kLocationFields), c.Rows);
  }
  // With categories as a second key.
  const auto q = analysis::BuildLocationSummarySQL(Start(), End(), true, -1);
  EXPECT_EQ(Rows(q, {"LOCATION", "CATEGORY", "QUANTITYSOLD"}),
            QStringList({"BAR|DRINKS|1", "BAR|FOOD|1", "DECK|FOOD|4", "DECK|MISC|1", "Main Store|DRINKS|3"}));
}

TEST_F(SupplierSalesQueryTest, ItemsPerLocation) {
  const QStringList fields{"LOCATION", "PRODUCTNAME", "COMMENT", "QUANTITYSOLD", "SELPRICE", "GP_P", "WEIGHT"};
  // Closed and credited lines of a product are rows of their own; the stored location stays as it is.
  EXPECT_EQ(Rows(analysis::BuildLocationItemsSQL(Start(), End(), "PRODUCTNAME", 1, -1, QString()), fields),
            QStringList({"|COLA|closed|3|750|60|3", "BAR|COLA|closed|3|750|60|3", "BAR|COLA|credit|-2|-500|60|-2",
                         "BAR|PIE|closed|1|20|60|1", "DECK|PIE|closed|4|80|60|4", "DECK|Rounding|closed|1|0||1"}));
  // The Main Store row's items are the sales without a location.
  EXPECT_EQ(Rows(analysis::BuildLocationItemsSQL(Start(), End(), "PRODUCTNAME", 0, -1, "Main Store"), fields),
            QStringList({"|COLA|closed|3|750|60|3"}));
  EXPECT_EQ(Rows(analysis::BuildLocationItemsSQL(Start(), End(), "INVDESCRIPTION", 0, kAnn, "BAR"),
                 {"INVDESCRIPTION", "COMMENT", "QUANTITYSOLD"}),
            QStringList({"COLA|closed|3", "PIE|closed|1", "COLA|credit|-2"}));
}

TEST_F(SupplierSalesQueryTest, UnitsPerTransaction) {
  // Ann: 3 + 1 + 4 items (not the rounding line) over two closed sales; her credit note counts nowhere.
  // Cy rang an item but closed no sale: an empty figure, first.
  EXPECT_EQ(Rows(analysis::BuildUnitsPerTransactionSQL(Start(), End()), {"SALESPERSON", "UNITSPERTRANSACTION"}),
            QStringList({"Cy Lee|", "Bob Jones|2", "Ann Smith|4"}));
  const QDateTime day3(kDay3, QTime(0, 0));
  EXPECT_EQ(Rows(analysis::BuildUnitsPerTransactionSQL(day3, day3.addSecs(86399)), {"SALESPERSON", "UNITSPERTRANSACTION"}),
            QStringList({"Bob Jones|1"}));
}

TEST_F(SupplierSalesQueryTest, SuppliersAndTheirCommission) {
  // A supplier deleted after its products were sold is listed by that.
  EXPECT_EQ(Rows(analysis::BuildSuppliersGroupedSQL(Start(), End()), {"COMPANYNAME", "QUANTITYSOLD", "TOTALSOLD"}),
            QStringList({"Fizz Ltd|4|1000", "Plain Bakery|5|100", "Supplier Removed|1|0"}));
  const QStringList fields{"COMPANYNAME", "COMSPER", "QUANTITYSOLD", "AVGSELLING", "TOTALSOLD", "COMMS", "DUETOSUPPLIER"};
  const QDateTime to3(kDay3, QTime(23, 59));
  // 6 COLA sold less the credit note of 2: 1,000.00 at 20 % keeps 200 and owes 800.00. Suppliers without a
  // percentage are only in the other summary, where the whole total is due.
  EXPECT_EQ(Rows(analysis::BuildCommissionSummarySQL(Start(), to3, true), fields),
            QStringList({"Fizz Ltd|20|4|250|1000|200|800"}));
  EXPECT_EQ(Rows(analysis::BuildCommissionSummarySQL(Start(), to3, false), fields),
            QStringList({"No Percent||1|5|5|0|5", "Plain Bakery|0|5|20|100|0|100", "Supplier Removed||1|0|0|0|0"}));
}

TEST_F(SupplierSalesQueryTest, TheStatementFileNameStaysInItsFolder) {
  const QDateTime at(kDay1, QTime(9, 5, 7));
  EXPECT_EQ(analysis::CommissionStatementFile("/tmp/x/temp/", "../../etc/Fizz Ltd. (Pty)/1", at),
            "/tmp/x/temp/CommissionStatement_etcFizz Ltd Pty1_14042026_090507.pdf");
  EXPECT_EQ(analysis::CommissionStatementFile("t/", "Crust_Co-2", at), "t/CommissionStatement_Crust_Co-2_14042026_090507.pdf");
}

TEST_F(SupplierSalesQueryTest, AutoLinkGivesUnlinkedRowsTheFirstLinkByKey) {
  analysis::RCorrection done = analysis::AutoLinkSuppliers(Store(), QDate(2026, 3, 31));
  // The PIE of sale 101 (linked to neither of its suppliers) gets Crust Co; COLA's rows are linked; the
  // current period's PIE and GIFT (no link at all) are not touched.
  EXPECT_EQ(done.Changed, 1);
  EXPECT_EQ(done.Skipped, 0);
  EXPECT_EQ(SoldCategories("PRODUCTSSOLD"),
            QStringList({"1001 COLA DRINKS 500 30", "1003 PIE FOOD 501 35", "1005 COLA DRINKS 500 30",
                         "1007 COLA DRINKS 500 30"}));
  EXPECT_EQ(Value("select SUPPID from PRODUCTSSOLDTEMP where PRODUCTID = ? and PRODUCTSSOLDID = 1009", {kPie}).toInt(),
            kPlain);
  done = analysis::AutoLinkSuppliers(Store(), QDate(2026, 3, 31));
  EXPECT_EQ(done.Changed, 0);
  EXPECT_EQ(analysis::SkippedText(done.Skipped, QDate()), QString());
}

TEST_F(SupplierSalesQueryTest, AutoLinkLeavesALockedMonthAlone) {
  const analysis::RCorrection done = analysis::AutoLinkSuppliers(Store(), kDay1);
  EXPECT_EQ(done.Changed, 0);
  EXPECT_EQ(done.Skipped, 1);
  EXPECT_EQ(Value("select SUPPID from PRODUCTSSOLD where PRODUCTSSOLDID = 1003").toInt(), kPlain);
  EXPECT_EQ(analysis::SkippedText(done.Skipped, kDay1),
            "1 sold lines dated on or before the lock date 14 Apr 2026 were left as they were.");
}

TEST_F(SupplierSalesQueryTest, ResetsFollowTheProductByNameInsideThePeriod) {
  // A PIE sold on the second day under an older product id and another spelling, and one after the period.
  Sale(103, "closed", QDateTime(kDay2, QTime(15, 0)), kAnn, "BAR");
  const int old = Line(103, kDay2, kPie, 1, "closed", kAnn, "pie", 499);
  Sale(205, "closed", QDateTime(kDay3, QTime(15, 0)), kAnn, "BAR");
  const int later = Line(205, kDay3, kPie, 1, "closed", kAnn);
  Commit();
  struct RCase {
    const char* Why;
    bool Supplier;
    QDate Lock;
    int Changed, Skipped;
    const char* Column;
    QList<QPair<int, QVariant>> After;  // sold row, value in the column
  };
  const QList<RCase> cases = {
      {"category, open period", false, QDate(2026, 3, 31), 3, 0, "CATEGORIE",
       {{1003, "BAKERY"}, {old, "BAKERY"}, {1009, "BAKERY"}, {later, "FOOD"}}},
      {"category, first day locked", false, kDay1, 1, 2, "CATEGORIE",
       {{1003, "FOOD"}, {old, "BAKERY"}, {1009, "FOOD"}, {later, "FOOD"}}},
      {"supplier, open period", true, QDate(2026, 3, 31), 3, 0, "SUPPID",
       {{1003, kCrust}, {old, kCrust}, {1009, kCrust}, {later, kPlain}}},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.Why);
    Sql("savepoint before_reset");
    const analysis::RCorrection done =
        analysis::ResetSoldProducts(Store(), {"Pie", "NO SUCH THING"}, c.Supplier, kDay1, kDay2, c.Lock);
    EXPECT_EQ(done.Changed, c.Changed);
    EXPECT_EQ(done.Skipped, c.Skipped);
    for (const auto& [row, value] : c.After) {
      const char* table = row == 1009 || row == later ? "PRODUCTSSOLDTEMP" : "PRODUCTSSOLD";
      EXPECT_EQ(Value(QString("select %1 from %2 where PRODUCTSSOLDID = ?").arg(c.Column, table), {row}).toString(),
                value.toString())
          << row;
    }
    // Relinked rows carry the product's current id.
    if (c.Skipped == 0) {
      EXPECT_EQ(Value("select PRODUCTID from PRODUCTSSOLD where PRODUCTSSOLDID = ?", {old}).toInt(), kPie);
    }
    Sql("rollback to savepoint before_reset");
  }
}

}  // namespace
