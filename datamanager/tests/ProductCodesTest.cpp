// The first item codes the store keeps per product: after every kind of change to the codes, and for a
// store older than them, they are what a fresh look at the codes finds; two tills writing codes of one
// product at once never leave them behind the codes.
#include <QtCore/QThread>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include <functional>

#include "datamanager/ProductCodes.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/StoreDb.h"

namespace {

// Products whose kept codes differ from a fresh look at their codes, as "id: kept | fresh".
QStringList Stale(const QSqlDatabase& db) {
  // The full join keeps rows that exist on one side only: a product with codes but no kept row,
  // and a kept row whose product has no codes left. "Is distinct from" counts null against a value
  // as a difference, where "<>" would drop such a row.
  QSqlQuery q = ExecSql(db, "select coalesce(C.PC_PRODUCTID, F.PRODUCTID), C.PC_PACKED, F.PACKED from PRODUCTCODES C "
                            "full join (select D.PRODUCTID, " QUELTO_PRODUCT_PACKED_CODES_SQL("D.PRODUCTID")
                            " as PACKED from (select distinct PRODUCTID from BARCODE where PRODUCTID is not null) D) F "
                            "on F.PRODUCTID = C.PC_PRODUCTID where C.PC_PACKED is distinct from F.PACKED order by 1");
  QStringList stale;
  while (q.next()) stale << q.value(0).toString() + ": " + q.value(1).toString() + " | " + q.value(2).toString();
  return stale;
}

class ProductCodesTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
    for (int id : {1, 2, 3}) ExecSql(Sql(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (?, ?)", {id, QString("P%1").arg(id)});
    Code(10, 1, "Bar C", "600100");
    Code(11, 1, "Stock C", "S-1");
    Code(12, 2, "Bar C", "600200");
    Commit();
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  // Opens a new transaction at once, so a test body can go on running statements after it; SetUp
  // leaves one open in the same way.
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  void Code(int id, int product, const char* type, const char* code) {
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (?, ?, ?, ?)", {id, product, type, code});
  }
  QString Kept(int product) {
    QSqlQuery q = ExecSql(Sql(), "select PC_PACKED from PRODUCTCODES where PC_PRODUCTID = ?", {product});
    return q.next() ? q.value(0).toString() : QString("none");
  }
};

TEST_F(ProductCodesTest, TheKeptCodesAreAFreshLookAfterEveryChange) {
  // The changes run in order on one store and build on each other. Key 9 first goes ahead of key
  // 10 as product 1's "Bar C", then key 10 becomes 5 and leads again. Key 12 moves to product 3,
  // so deleting product 2's codes removes just key 100000.
  const struct {
    const char* change;
    std::function<void()> run;
  } changes[] = {
      {"a second code of a kind with a lower key", [&] { Code(9, 1, "Bar C", "EARLIER"); }},
      {"a code of a kind with a key of more digits", [&] { Code(100000, 2, "Part N", "PN-2"); }},
      {"a code's text", [&] { ExecSql(Sql(), "update BARCODE set BARCODE = 'S-1B' where BARCODEID = 11"); }},
      {"a code's kind", [&] { ExecSql(Sql(), "update BARCODE set TYPE = 'Cost C' where BARCODEID = 11"); }},
      {"a code's key", [&] { ExecSql(Sql(), "update BARCODE set BARCODEID = 5 where BARCODEID = 10"); }},
      {"a code moved to another product", [&] { ExecSql(Sql(), "update BARCODE set PRODUCTID = 3 where BARCODEID = 12"); }},
      {"a code without a text", [&] { Code(13, 3, "Stock C", nullptr); }},
      {"a code without a product", [&] { ExecSql(Sql(), "update BARCODE set PRODUCTID = null where BARCODEID = 13"); }},
      {"the last code of a product deleted", [&] { ExecSql(Sql(), "delete from BARCODE where PRODUCTID = 2"); }},
      {"every code deleted", [&] { ExecSql(Sql(), "delete from BARCODE"); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    c.run();
    // Compared before the commit, so the kept codes must already follow the change inside the
    // transaction that made it.
    EXPECT_EQ(Stale(Sql()), QStringList());
    Commit();
  }
  // "none" means that no row is left for the product, which is stricter than a row without codes.
  EXPECT_EQ(Kept(1), "none");
}

TEST_F(ProductCodesTest, TheFirstCodeOfEachKindIsPackedInItsPlace) {
  Code(9, 1, "Cost C", "BIN-1");
  // Kinds are told apart by position, not by name: key 10 with its text, key 11 with its text, an
  // empty third place, then key 9. The empty place keeps its separator, or "BIN-1" would be read
  // as the third kind.
  EXPECT_EQ(Kept(1), QString("20000000010600100") + QChar(31) + "20000000011S-1" + QChar(31) + QChar(31) +
                         "20000000009BIN-1");
  EXPECT_EQ(Kept(3), "none");
}

TEST_F(ProductCodesTest, AStoreOlderThanTheKeptCodesGetsThemOnceFromItsCodes) {
  // The trigger goes first because Firebird refuses to drop a table that a trigger still uses.
  for (const char* ddl : {"drop trigger BARCODE_PRODUCTCODES", "drop table PRODUCTCODES"}) {
    ExecSql(Sql(), ddl);
    Commit();
  }
  Code(20, 3, "Part N", "PN-3");
  Commit();
  EXPECT_TRUE(EnsureProductCodes(Db->QueltoDBConnection, Db->MainTransaction));
  EXPECT_FALSE(EnsureProductCodes(Db->QueltoDBConnection, Db->MainTransaction));
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Stale(Sql()), QStringList());
  // A code added after the build shows that later changes are followed too, not just the codes
  // found at the start.
  Code(21, 3, "Bar C", "600300");
  EXPECT_EQ(Stale(Sql()), QStringList());
}

class ProductCodesServerTest : public testsupport::ProgramFolderTest {};

// Till A writes a code of a product while till B, on a worker, writes another of the same product: B
// waits for A, is told its write met A's and stores nothing, and stores its code when it tries again.
TEST_F(ProductCodesServerTest, TwoTillsWritingCodesOfOneProductAtOnce) {
  const QString local = Home.Path("server.fdb");
  testsupport::CopyTemplateStoreDatabase(local);
  const QString path = testsupport::LoopbackFirebird::Instance().ServerPath(local);
  std::unique_ptr<TdmDBConnection> a = testsupport::OpenTill(path);
  const QSqlDatabase db = a->QueltoDBConnection.Db();
  for (const bool hadCodes : {false, true}) {
    SCOPED_TRACE(hadCodes ? "the product had codes" : "the product's first codes");
    const int product = hadCodes ? 2 : 1;
    a->MainTransaction.StartTransaction();
    ExecSql(db, "update or insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (?, 'P') matching (PRODUCTID)", {product});
    if (hadCodes) ExecSql(db, "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 2, 'Part N', 'OLD')");
    a->MainTransaction.Commit();
    a->MainTransaction.StartTransaction();
    ExecSql(db, "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, ?, 'Bar C', 'FROM-A')", {product});
    // If B's first try went through, the worker would return with firstError empty and secondError
    // still "not tried", and both expectations below would fail.
    QString firstError, secondError = "not tried";
    QThread* other = QThread::create([&] {
      // Opened inside the worker because a Qt database connection may be used only from the thread
      // that created it.
      std::unique_ptr<TdmDBConnection> b = testsupport::OpenTill(path);
      const QSqlDatabase bdb = b->QueltoDBConnection.Db();
      for (QString* error : {&firstError, &secondError}) {
        try {
          *error = QString();
          b->MainTransaction.StartTransaction();
          ExecSql(bdb, "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, ?, 'Stock C', 'FROM-B')",
                  {product});
          b->MainTransaction.Commit();
          return;
        } catch (const std::exception& e) {
          *error = QString::fromUtf8(e.what());
          b->MainTransaction.Rollback();
        }
      }
    });
    other->start();
    // Gives B time to reach its insert while A's is still uncommitted; A's commit then ends B's
    // wait.
    QThread::msleep(500);
    a->MainTransaction.Commit();
    ASSERT_TRUE(other->wait(60000));
    // Deleted only after the wait has succeeded, since destroying a running QThread aborts the
    // program.
    delete other;
    EXPECT_NE(firstError, "");
    EXPECT_EQ(secondError, "");
    a->MainTransaction.StartTransaction();
    EXPECT_EQ(Stale(db), QStringList());
    QSqlQuery q = ExecSql(db, "select count(*) from BARCODE where PRODUCTID = ? and BARCODE in ('FROM-A', 'FROM-B')", {product});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    q.finish();
    a->MainTransaction.Commit();
  }
}

}  // namespace
