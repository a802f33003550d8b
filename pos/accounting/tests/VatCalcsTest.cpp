// The VAT of listed sales worked out again: the share of a sale that carries VAT, and the store's sales in
// both sets rewritten only where their VAT differs at four decimals.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Currency.h"
#include "pos/accounting/VatCalcs.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/StoreDb.h"

namespace {

TEST(VatCalcsTest, TheVatASaleHolds) {
  // The part of a VAT-inclusive amount that is VAT at 15%: 115 * 15 / 115 = 15.
  const double share = 15.0 / 115;
  const struct {
    const char* what;
    // lines is the sum of the VAT-inclusive lines before discount, total is what the sale came to
    // after it. In the discount case 115 - 11.5 = 103.5, and 103.5 * 15 / 115 = 13.5.
    double lines, total, discounted, vat;
  } cases[] = {
      {"all lines VAT-inclusive", 115, 115, 0, 15},
      {"half the sale VAT-inclusive", 57.5, 115, 0, 7.5},
      {"a discount comes off the VAT-inclusive lines", 115, 103.5, 11.5, 13.5},
      {"lines above the total with its discount: the whole total", 230, 115, 0, 15},
      {"a discount above the VAT-inclusive lines: never below 0", 10, 100, 20, 0},
      {"no VAT-inclusive line", 0, 115, 0, 0},
      {"lines that add up below 0 count as none", -20, 115, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The result is an unrounded double, so it is compared within a tiny margin; rounding to four
    // decimals shows only in the stored sales.
    EXPECT_NEAR(accounting::VatOfSale(c.lines, c.total, c.discounted, share), c.vat, 1e-9);
  }
}

// Writes sales straight into the store's tables, lets DoVATCalcs work on them and reads TABLEVAT
// back, all on one connection.
class DoVATCalcsTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    // Opened after the base has set up the store, so the sales, the recalculation and the reading
    // back share one transaction.
    Db->MainTransaction.StartTransaction();
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  void Exec(const QString& sql, const QVariantList& params = {}) { ExecSql(Sql(), sql, params); }
  // A sale of either set (below 200 permanent) with one line per amount, VAT-inclusive or not.
  void Sale(int id, const char* total, const char* discounted, const char* vat,
            const QList<QPair<const char*, bool>>& lines) {
    // The id alone picks the set: 101 goes to the permanent tables, 201 and 1000 to the temporary
    // ones.
    const bool permanent = id < 200;
    Exec(QString("insert into %1 (OPENTABLEID, COMMENT, TOTAL, DISCOUNTED, TABLEVAT) values (?, 'closed', ?, ?, ?)")
             .arg(permanent ? "OPENTABEL" : "OPENTABLETEMP"),
         {id, total, discounted, vat});
    for (const auto& [amount, vatInc] : lines) {
      // One running number keys both the sold product and its link, so lines of different sales in
      // a test never collide.
      const int key = ++fKey;
      Exec(QString("insert into %1 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, VATINC) values (?, 1, 'X', ?)")
               .arg(permanent ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP"),
           {key, vatInc ? "yes" : "no"});
      // The VATINC flag stands on the sold product and the amount on its link, so the
      // VAT-inclusive sum needs both rows.
      Exec(QString("insert into %1 (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values (?, ?, ?, 1, ?)")
               .arg(permanent ? "SOLDLINKS" : "SOLDLINKSTEMP"),
           {key, id, key, amount});
    }
  }
  // Looks in both sets, as a test uses an id in one of them only. Four decimals match the
  // precision DoVATCalcs compares at; "none" means the sale isn't there.
  QString Vat(int id) {
    QSqlQuery q = ExecSql(Sql(),
                          "select TABLEVAT from OPENTABLETEMP where OPENTABLEID = ? union all "
                          "select TABLEVAT from OPENTABEL where OPENTABLEID = ?",
                          {id, id});
    return q.next() ? platform::Currency::FromVariant(q.value(0)).Format(4) : QString("none");
  }
  int fKey = 0;
};

TEST_F(DoVATCalcsTest, RewritesOnlyTheSalesWhoseVatDiffersAtFourDecimals) {
  Sale(101, "115", "0", "1", {{"100", true}, {"15", true}});     // permanent, wrong
  Sale(102, "115", "0", "15", {{"115", true}});                  // right already
  Sale(103, "100", "0", "7", {{"50", true}, {"50", false}});     // half VAT-inclusive
  // VatOfSale counts lines below 0 as none, yet a sale whose total is negative too must keep its
  // sign: -23 * 15 / 115 = -3.
  Sale(104, "-23", "0", "-1", {{"-23", true}});                  // a credit note stored negative
  Sale(201, "103.5", "11.5", "0", {{"115", true}});              // current period, discounted
  Sale(202, "10", "0", "1.3043", {{"10", true}});                // 1.30434... stored at four decimals
  Sale(203, "50", "0", "2", {{"50", false}});                    // no VAT-inclusive line
  // Sale 999 is gone; 101 is listed twice (two of its payments matched a filter).
  const int changed = accounting::DoVATCalcs(Sql(), {101, 102, 103, 104, 201, 202, 203, 999, 101}, "15");
  // 101, 103, 104, 201 and 203 change. 102 and 202 are right already, 999 is passed over without
  // an error, and the second 101 isn't counted again.
  EXPECT_EQ(changed, 5);
  const QList<QPair<int, const char*>> expected{{101, "15.0000"}, {102, "15.0000"}, {103, "6.5217"},
                                                {104, "-3.0000"}, {201, "13.5000"}, {202, "1.3043"},
                                                {203, "0.0000"}};
  for (const auto& [id, vat] : expected) EXPECT_EQ(Vat(id), vat) << id;

  // Another rate; the company's rate when none is given.
  EXPECT_EQ(accounting::DoVATCalcs(Sql(), {102}, " 10 "), 1);
  EXPECT_EQ(Vat(102), "10.4545");
  Exec("update YOURINFO set VAT = '15' where YOURKEY = 1");
  EXPECT_EQ(accounting::DoVATCalcs(Sql(), {102}, ""), 1);
  EXPECT_EQ(Vat(102), "15.0000");
  // Text that is no number and a rate below 0 both throw, and the sale keeps its VAT.
  for (const char* bad : {"abc", "-5"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(accounting::DoVATCalcs(Sql(), {102}, bad), accounting::EVatPercent);
  }
  EXPECT_EQ(Vat(102), "15.0000");
}

TEST_F(DoVATCalcsTest, ListsLongerThanOneStatementAreWorkedOutWhole) {
  QList<int> ids;
  // Ids from 1000 all land in the temporary set, which is the table counted below.
  for (int id = 1000; id < 1250; ++id) {
    Sale(id, "115", "0", "0", {{"115", true}});
    ids << id;
  }
  EXPECT_EQ(accounting::DoVATCalcs(Sql(), ids, "15"), 250);
  QSqlQuery q = ExecSql(Sql(), "select count(*) from OPENTABLETEMP where TABLEVAT = 15");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 250);
  // The second run finds each VAT right and rewrites nothing, so the result counts changes and not
  // the sales looked at.
  EXPECT_EQ(accounting::DoVATCalcs(Sql(), ids, "15"), 0);
}

}  // namespace
