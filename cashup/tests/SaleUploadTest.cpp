// Moving closed sales into the permanent sale tables on a real store: the VAT and EXCL worked out again,
// what moves and what stays, a taken number, and failures that leave every row as it was.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "cashup/SaleUpload.h"
#include "cashup/tests/SaleRows.h"
#include "platform/Clock.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/StoreDb.h"

namespace {

using namespace salerows;
using namespace cashuptool;
using platform::Currency;

// Later than kEdited, so LASTUPDATE shows whether a move stamped the header again or copied the
// old time.
const QDateTime kNow(QDate(2026, 3, 11), QTime(6, 0));

// Runs each test at a fixed clock time with a store VAT of 15 percent. A transaction is open from
// SetUp on, and the tests write their rows through Sql() inside it.
class SaleUploadTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    platform::Clock::SetFixed(kNow);
    Db->MainTransaction.StartTransaction();
    ExecSql(Sql(), "update YOURINFO set VAT = 15 where YOURKEY = 1");
    Commit();
  }
  void TearDown() override {
    // The fixed time is set on the class itself, not on this fixture, so it would carry over into
    // later tests if it were not reset here.
    platform::Clock::Reset();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  // Makes the rows written so far permanent and opens the next transaction at once, so the
  // statements that follow have one to run in. Tests call it before Upload_Tables, so the rows
  // they set up are already committed when a move fails.
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  // Gives the first column of the first row. Without a row it returns an invalid QVariant, which
  // toInt turns into 0, so use Count where a missing row must be told from a zero.
  QVariant One(const QString& sql, const QVariantList& args = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, args);
    return q.next() ? q.value(0) : QVariant();
  }
  TSaleUpload Upload;
};

TEST_F(SaleUploadTest, VatAndExclAtTheStoresRate) {
  struct LineCase {
    const char* total;
    bool vatInc;
  };
  // storedVat is the VAT handed in as the header's present value, vat is the expected result at
  // four decimals, and changed says whether the two count as different.
  struct Case {
    const char* name;
    std::vector<LineCase> lines;
    const char* total;
    const char* discounted;
    const char* storedVat;
    const char* vat;
    bool changed;
  };
  // VAT is 15/115 of the VAT-inclusive lines after the discount. With a discount, (115 - 11.50) *
  // 15 / 115 = 13.50. Lines of 200 are capped at total plus discount, 115, which gives 15.
  // Inclusive lines of 10 less a discount of 20 would fall below zero, so the VAT is 0. A stored
  // 15.00001 equals 15.0000 at four decimals and counts as unchanged.
  const Case cases[] = {
      {"one VAT-inclusive line", {{"115.00", true}}, "115.00", "0", "0", "15.0000", true},
      {"a sale discount", {{"115.00", true}}, "103.50", "11.50", "0", "13.5000", true},
      {"VAT-inclusive lines above total plus discount", {{"200.00", true}}, "115.00", "0", "0", "15.0000", true},
      {"a discount above the VAT-inclusive lines", {{"10.00", true}, {"50.00", false}}, "40.00", "20.00", "3",
       "0.0000", true},
      {"no VAT-inclusive line", {{"80.00", false}}, "80.00", "0", "5", "0.0000", true},
      {"equal at four decimals", {{"115.00", true}}, "115.00", "0", "15.00001", "15.0000", false},
  };
  const RStoreVat vat = ReadStoreVat(Sql());
  ASSERT_TRUE(vat.Set);
  // The rate is kept as the share of VAT within an inclusive amount, about 0.1304, not as 0.15 on
  // top of an exclusive one.
  EXPECT_DOUBLE_EQ(vat.Vat, 15.0 / 115);
  int sale = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++sale;
    // Each case gets its own sale number, and its keys start at ten times that number: sale 101
    // uses 1010 onwards. Up to ten lines per case therefore fit without meeting the next case's
    // keys. The same number serves as line key and product key, since they live in different
    // tables.
    int link = sale * 10;
    for (const LineCase& l : c.lines) {
      Product(Sql(), link, "Milk", l.vatInc);
      Line(Sql(), link, sale, link, l.total);
      ++link;
    }
    // Starts as true, so the false expected in the last case has to be written by the call.
    bool changed = true;
    const Currency stored = Currency::FromString(QString::fromLatin1(c.storedVat));
    // No header row is written for these sales; total, stored VAT and discount come in as
    // arguments, and just the lines and their products are read from the store.
    const Currency got = RecalcSaleVAT(Sql(), vat, Currency::FromString(QString::fromLatin1(c.total)), stored,
                                       Currency::FromString(QString::fromLatin1(c.discounted)), sale, changed);
    EXPECT_EQ(got.Rounded(4).Format(4), c.vat);
    EXPECT_EQ(changed, c.changed);
    if (!c.changed) {
      EXPECT_EQ(got, stored) << "returned unchanged";
    }
    // Each line's EXCL: without VAT when VAT-inclusive, else its total.
    QSqlQuery q = ExecSql(Sql(), "select TOTAL, EXCL from SOLDLINKSTEMP where OPENTABLEID = ? order by PSLINKID", {sale});
    for (const LineCase& l : c.lines) {
      ASSERT_TRUE(q.next());
      const double total = q.value(0).toDouble(), excl = q.value(1).toDouble();
      // EXCL depends on the line alone, not on the sale's discount or the cap: the 115.00 line
      // gives 100 in the discount case too, and the 200.00 line gives 173.913.
      EXPECT_DOUBLE_EQ(excl, l.vatInc ? RoundTo(total * 100 / 115, 4) : total) << l.total;
    }
  }
  // 1.125 is exact in binary, so this is a true tie. It must round away from zero in both
  // directions; rounding half to even would give 1.12.
  EXPECT_EQ(RoundTo(1.125, 2), 1.13);
  EXPECT_EQ(RoundTo(-1.125, 2), -1.13);
  // Two at 115 make 230 with VAT, and 230 * 100 / 115 is 200 without it.
  EXPECT_DOUBLE_EQ(ExclFromIncl(115, 2, 15), 200);

  // No VAT stored for the store, or no sale number: nothing is worked out.
  bool changed = true;
  // Marks every line with an EXCL of 1, so a recalculation that wrote to any line with another
  // result shows up in the count below.
  ExecSql(Sql(), "update SOLDLINKSTEMP set EXCL = 1");
  EXPECT_EQ(RecalcSaleVAT(Sql(), vat, Currency(115), Currency(7), Currency(), 0, changed), Currency(7));
  // Sale 101 still has its line from the first case, so the default RStoreVat is the reason
  // nothing is worked out here. The stored 7 comes back as it was handed in.
  EXPECT_EQ(RecalcSaleVAT(Sql(), RStoreVat{}, Currency(115), Currency(7), Currency(), 101, changed), Currency(7));
  EXPECT_FALSE(changed);
  EXPECT_EQ(One("select count(*) from SOLDLINKSTEMP where EXCL <> 1").toInt(), 0);
}

// Covers sharing in both directions: product row 70 serves two lines of the moved sale, and row 71
// serves a line of this sale and one of sale 8. The move must give each moved line its own product
// row, yet delete an old product row just when no remaining line uses it.
TEST_F(SaleUploadTest, ASaleMovesWholeWithNewKeysAndLeavesTheCurrentPeriod) {
  Header(Sql(), 7, "115.00", "0", "0");
  Product(Sql(), 70, "Milk", true);  // shared by two lines
  Line(Sql(), 700, 7, 70, "57.50");
  Line(Sql(), 701, 7, 70, "57.50");
  Product(Sql(), 71, "Bread", false);
  Line(Sql(), 702, 8, 71, "10.00");  // another sale's line keeps its product row
  Line(Sql(), 703, 7, 71, "0");
  Void(Sql(), 1, 7, 70);
  Payment(Sql(), 50, 7, "Cash", "57.50");
  Payment(Sql(), 51, 7, "cash", "57.50");  // the same way and amount: a second real payment
  Commit();

  // The first number is the one the sale gets in the permanent tables, the second the one it has
  // in the current period. They are equal here, and differ in the test of a taken number.
  ASSERT_TRUE(Upload.Upload_Tables(7, 7)) << Upload.Memo.join("\n").toStdString();
  EXPECT_TRUE(Upload.Memo.isEmpty());

  // The header: its number, VAT worked out again, a changed VAT stamps LASTUPDATE, the rest copied.
  QSqlQuery h = ExecSql(Sql(),
                        "select INVREF, TABLEVAT, LASTUPDATE, TOTAL, USERID, CREGNAMEID, TABLENUMBER, COMMENT, PATRON, "
                        "EDITCOUNTER, GUID, SERVICECHARGE, EXR_RATE from OPENTABEL where OPENTABLEID = 7");
  ASSERT_TRUE(h.next());
  EXPECT_EQ(h.value(0).toInt(), 7);
  EXPECT_DOUBLE_EQ(h.value(1).toDouble(), 15);
  // The stored VAT was 0 and the new one is 15, so the header is stamped with the fixed clock
  // instead of keeping kEdited.
  EXPECT_EQ(h.value(2).toDateTime(), kNow);
  EXPECT_DOUBLE_EQ(h.value(3).toDouble(), 115);
  EXPECT_EQ(h.value(4).toInt(), 3);
  EXPECT_EQ(h.value(5).toInt(), 2);
  EXPECT_EQ(h.value(6).toString(), "T7");
  EXPECT_EQ(h.value(7).toString(), "closed");
  EXPECT_EQ(h.value(8).toInt(), 9);
  EXPECT_EQ(h.value(9).toInt(), 2);
  EXPECT_EQ(h.value(10).toString(), "guid-7");
  EXPECT_DOUBLE_EQ(h.value(11).toDouble(), 1.5);
  EXPECT_DOUBLE_EQ(h.value(12).toDouble(), 1.25);

  // Three lines, each with a product row of its own under new keys; the header's date, state and user.
  QSqlQuery l = ExecSql(Sql(),
                        "select L.PSLINKID, L.PRODUCTSSOLDID, L.EXCL, L.INVDATE, L.COMMENT, L.USERID, P.PRODUCTNAME, "
                        "P.VATINC, P.PROD_GUID from SOLDLINKS L join PRODUCTSSOLD P on P.PRODUCTSSOLDID = "
                        "L.PRODUCTSSOLDID where L.OPENTABLEID = 7 order by L.PSLINKID");
  // The set drops repeated product keys, so a size of 3 after three lines proves that the two Milk
  // lines no longer share a row.
  QSet<int> products;
  QStringList names;
  while (l.next()) {
    EXPECT_FALSE(QList<int>({700, 701, 703}).contains(l.value(0).toInt())) << "a new line key";
    products.insert(l.value(1).toInt());
    names << l.value(6).toString();
    EXPECT_EQ(l.value(3).toDate(), kSold.date());
    EXPECT_EQ(l.value(4).toString(), "closed");
    EXPECT_EQ(l.value(5).toInt(), 3);
    EXPECT_EQ(l.value(8).toString(), "pg");
  }
  // Rows are read by their new PSLINKID, so this order also shows that new line keys were given
  // out in the order of the old ones.
  EXPECT_EQ(names, (QStringList{"Milk", "Milk", "Bread"}));
  EXPECT_EQ(products.size(), 3);
  // Each 57.50 line gives 57.50 * 100 / 115 = 50, and the Bread line gives 0.
  EXPECT_DOUBLE_EQ(One("select sum(EXCL) from SOLDLINKS where OPENTABLEID = 7").toDouble(), 100);

  // The void points at the first new Milk row; both equal payments arrived, each once.
  const int voidProduct = One("select PRODUCTSSOLDID from VOIDTABLE where VOIDID = 1").toInt();
  EXPECT_TRUE(products.contains(voidProduct));
  EXPECT_EQ(One("select PRODUCTNAME from PRODUCTSSOLD where PRODUCTSSOLDID = ?", {voidProduct}).toString(), "Milk");
  EXPECT_EQ(Count(Sql(), "select count(*) from PAYMENT where OPENTABLEID = 7 and TOTAL = 57.5 and REFERENCE = 'ref' "
                         "and BANK = 'B1' and TIP = 0.5"),
            2);

  // Nothing of sale 7 is left; sale 8's line and the product row it shares stay.
  EXPECT_EQ(Count(Sql(), "select count(*) from OPENTABLETEMP where OPENTABLEID = 7"), 0);
  EXPECT_EQ(Count(Sql(), "select count(*) from SOLDLINKSTEMP where OPENTABLEID = 7"), 0);
  EXPECT_EQ(Count(Sql(), "select count(*) from PAYMENTTEMP"), 0);
  EXPECT_EQ(Count(Sql(), "select count(*) from PRODUCTSSOLDTEMP where PRODUCTSSOLDID = 70"), 0);
  EXPECT_EQ(Count(Sql(), "select count(*) from PRODUCTSSOLDTEMP where PRODUCTSSOLDID = 71"), 1);
  EXPECT_EQ(Count(Sql(), "select count(*) from SOLDLINKSTEMP where PSLINKID = 702"), 1);
}

// With no lines the VAT works out at 0, the same as the stored value, so the header must arrive
// with its old LASTUPDATE. Lines and payments are not needed for a move to succeed.
TEST_F(SaleUploadTest, AHeaderAloneMovesAndAnUnchangedVatKeepsItsStamp) {
  Header(Sql(), 9, "0", "0", "0");
  Commit();
  ASSERT_TRUE(Upload.Upload_Tables(9, 9));
  EXPECT_EQ(One("select LASTUPDATE from OPENTABEL where OPENTABLEID = 9").toDateTime(), kEdited);
  EXPECT_EQ(Count(Sql(), "select count(*) from OPENTABLETEMP"), 0);
  // Moved already: a second run changes nothing and says why.
  const QStringList before = AllRows(Sql());
  EXPECT_FALSE(Upload.Upload_Tables(9, 9));
  EXPECT_EQ(AllRows(Sql()), before);
  EXPECT_TRUE(Upload.Memo.last().contains("Sale 9 is no longer in the current period")) << Upload.Memo.last().toStdString();
}

// A missing product row does not stop the move. The line arrives with PRODUCTSSOLDID -1, and the
// run still returns true, but it adds an E_REPORT row naming the line and the product and counts
// one error.
TEST_F(SaleUploadTest, ALineWithoutItsProductRowMovesAndIsNamedInTheErrorRows) {
  Header(Sql(), 11, "20.00", "0", "0");
  Line(Sql(), 110, 11, 999, "20.00");
  Commit();
  ASSERT_TRUE(Upload.Upload_Tables(11, 11));
  EXPECT_EQ(One("select PRODUCTSSOLDID from SOLDLINKS where OPENTABLEID = 11").toInt(), -1);
  EXPECT_EQ(Count(Sql(), "select count(*) from E_REPORT where ERRORLOG containing 'line 110 has no product row 999'"), 1);
  EXPECT_EQ(Upload.gErrorcount, 1);
}

TEST_F(SaleUploadTest, ATakenNumberFailsAndTheSecondAttemptMovesUnderANewOne) {
  // Another sale already stands under 12 in the permanent tables, with a line whose EXCL must stay.
  ExecSql(Sql(), "insert into OPENTABEL (OPENTABLEID, TOTAL) values (12, 1)");
  ExecSql(Sql(), "insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTNAME, VATINC) values (5000, 'Old', 'yes')");
  // The EXCL of 7 is deliberately not what the rate gives; 115 with VAT included would be 100. If
  // the move recalculated lines by the taken number in the permanent tables, this value would
  // change.
  ExecSql(Sql(), "insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, TOTAL, EXCL) values (9000, 12, 5000, 115, 7)");
  Header(Sql(), 12, "115.00", "0", "0");
  Product(Sql(), 120, "Milk", true);
  Line(Sql(), 1200, 12, 120, "115.00");
  Payment(Sql(), 60, 12, "Card", "115.00");
  Commit();
  const QStringList before = AllRows(Sql());

  EXPECT_FALSE(Upload.Upload_Tables(12, 12));
  EXPECT_EQ(AllRows(Sql()), before) << "the first attempt leaves every row, EXCL included";
  // The space after 12 in the pattern keeps longer numbers such as 120 from matching.
  EXPECT_EQ(Count(Sql(), "select count(*) from E_REPORT where ERRORLOG starting 'CASH UP ERROR Inv no 12 '"), 1);

  // Both attempts failing: the sale stays wholly where it was.
  ExecSql(Sql(), "insert into OPENTABEL (OPENTABLEID, TOTAL) values (13, 1)");
  Commit();
  // A new picture is needed because the header 13 just inserted is itself one of the rows AllRows
  // lists.
  const QStringList taken = AllRows(Sql());
  EXPECT_FALSE(Upload.Upload_Tables(13, 12));
  EXPECT_EQ(AllRows(Sql()), taken);

  // Number 14 is free, so the sale that failed under 12 and 13 now moves whole. This also shows
  // that the failed attempts left it in a state that can still be moved.
  ASSERT_TRUE(Upload.Upload_Tables(14, 12)) << Upload.Memo.join("\n").toStdString();
  // INVREF keeps the number from the current period, so the sale can be traced back to 12 although
  // its key is now 14.
  EXPECT_EQ(One("select INVREF from OPENTABEL where OPENTABLEID = 14").toInt(), 12);
  EXPECT_DOUBLE_EQ(One("select TABLEVAT from OPENTABEL where OPENTABLEID = 14").toDouble(), 15);
  EXPECT_EQ(Count(Sql(), "select count(*) from SOLDLINKS where OPENTABLEID = 14 and EXCL = 100"), 1);
  EXPECT_EQ(Count(Sql(), "select count(*) from PAYMENT where OPENTABLEID = 14"), 1);
  EXPECT_DOUBLE_EQ(One("select EXCL from SOLDLINKS where PSLINKID = 9000").toDouble(), 7);
  EXPECT_EQ(Count(Sql(), "select count(*) from OPENTABLETEMP"), 0);
}

// Makes the database refuse the payment, so the move breaks off partway. The header, lines,
// products and the void's product reference must all be back as they were, which AllRows checks in
// one comparison.
TEST_F(SaleUploadTest, AFaultAfterTheLinesLeavesEveryRowAsItWas) {
  ExecSql(Sql(), "create exception E_PAYMENT_REFUSED 'payment refused'");
  // The exception is committed before the trigger is created, because the trigger's body refers to
  // it by name.
  Commit();
  ExecSql(Sql(), "create trigger T_REFUSE_PAYMENT for PAYMENT before insert as begin exception E_PAYMENT_REFUSED; end");
  Commit();
  Header(Sql(), 15, "115.00", "0", "0");
  Product(Sql(), 150, "Milk", true);
  Line(Sql(), 1500, 15, 150, "115.00");
  Void(Sql(), 2, 15, 150);
  Payment(Sql(), 70, 15, "Cash", "115.00");
  Commit();
  const QStringList before = AllRows(Sql());
  EXPECT_FALSE(Upload.Upload_Tables(15, 15));
  EXPECT_EQ(AllRows(Sql()), before);
  EXPECT_TRUE(Upload.Memo.first().startsWith("Upload_Tables : ")) << Upload.Memo.first().toStdString();
  // The error row must outlast the undoing of the sale's own changes, and it carries the
  // database's message.
  EXPECT_EQ(Count(Sql(), "select count(*) from E_REPORT where ERRORLOG containing 'payment refused'"), 1);
}

}  // namespace
