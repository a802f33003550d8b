// New record keys from the store database's generators: the naming rule and its exceptions, the fall-back
// to the short name, record counts, and the re-alignment of copied tables' generators.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

class GeneratorKeyTest : public testsupport::StoreDbTest {
protected:
  QSqlDatabase db() { return Db->QueltoDBConnection.Db(); }
  qint64 Current(const QString& generator) {
    QSqlQuery q = ExecSql(db(), "select gen_id(" + generator + ", 0) from rdb$database");
    q.next();
    return q.value(0).toLongLong();
  }
  void SetGenerator(const QString& generator, qint64 value) {
    ExecSql(db(), QString("alter sequence %1 restart with %2").arg(generator).arg(value));
  }
  qint64 Key(const QString& table) {
    TFDTable t(table, &Db->QueltoDBConnection);
    return Db->GetNextGenValue(&t, false);
  }
};

TEST_F(GeneratorKeyTest, TableNameGivesItsGenerator) {
  const struct {
    const char* table;
    const char* generator;
  } cases[] = {
      {"OpentableTemp", "GEN_OPENTABLETEMP_OPENTABLEID"},  // mixed case, asked for upper-cased
      {"PAYMENT", "GEN_PAYMENT_PAYMENTID"},
      {"PRODUCTSSOLDTEMP", "GEN_PRODUCTSSOLDID"},           // the long name would pass 31 characters
      {"TRANSACT", "GEN_TRANSACTID"},                       // a TRANSACTID key always uses GEN_TRANSACTID
  };
  for (const auto& c : cases) {
    SetGenerator(c.generator, 41);
    EXPECT_EQ(Key(c.table), 42) << c.table;
    EXPECT_EQ(Current(c.generator), 42) << c.generator;
  }
}

TEST_F(GeneratorKeyTest, TransactIdKeyNeverUsesATableNamedGenerator) {
  ExecSql(db(), "create sequence GEN_TRANSACT_TRANSACTID");
  SetGenerator("GEN_TRANSACT_TRANSACTID", 500);
  SetGenerator("GEN_TRANSACTID", 7);
  EXPECT_EQ(Key("TRANSACT"), 8);
  EXPECT_EQ(Current("GEN_TRANSACT_TRANSACTID"), 500);
  // By table name (no TRANSACTID rule) the table-named generator is the one read.
  EXPECT_EQ(NextGeneratorValue("TRANSACT", db()), 501);
}

TEST_F(GeneratorKeyTest, ValueBeyond32BitsFallsThroughToTheShortName) {
  SetGenerator("GEN_OPENTABLETEMP_OPENTABLEID", 3000000000LL);
  // No short-name generator: its database error reaches the caller.
  EXPECT_THROW(Key("OpentableTemp"), EDatabaseError);

  ExecSql(db(), "create sequence GEN_OPENTABLEID");
  SetGenerator("GEN_OPENTABLEID", 99);
  EXPECT_EQ(Key("OpentableTemp"), 100);

  SetGenerator("GEN_OPENTABLEID", 3000000000LL);
  try {
    Key("OpentableTemp");
    FAIL();
  } catch (const platform::Exception& e) {
    EXPECT_EQ(e.Message(), "GEN was not found 'OpentableTemp'");
  }
}

TEST_F(GeneratorKeyTest, MissingTableAndNonTableDataSets) {
  try {
    Key("NoSuchTable");
    FAIL();
  } catch (const platform::Exception& e) {
    EXPECT_EQ(e.Message(), "GEN: Table not found: 'NoSuchTable'");
  }
  TFDQuery query(&Db->QueltoDBConnection);
  query.SQL = "select * from PAYMENT";
  EXPECT_EQ(Db->GetNextGenValue(&query, false), -1);
  EXPECT_EQ(Current("GEN_PAYMENT_PAYMENTID"), 0) << "a query data set must not touch a generator";
  EXPECT_THROW(TFDTable("PAYMENT; drop table PAYMENT"), platform::Exception);
}

TEST_F(GeneratorKeyTest, RecordCountOfTablesAndQueries) {
  for (int i = 1; i <= 3; ++i)
    ExecSql(db(), "insert into CATEGORY (CATEGORY) values (?)", {QString("C%1").arg(i)});
  TFDTable table("CATEGORY", &Db->QueltoDBConnection);
  EXPECT_EQ(Db->GetDatasetRecordCount(&table), 3);
  TFDQuery query(&Db->QueltoDBConnection);
  query.SQL = "select * from CATEGORY where CATEGORY <> ?";
  query.Params = {"C2"};
  EXPECT_EQ(Db->GetDatasetRecordCount(&query), 2);
}

TEST_F(GeneratorKeyTest, ResetAlignsGeneratorsToTheHighestKeys) {
  Db->MainTransaction.StartTransaction();
  ExecSql(db(), "insert into PAYMENT (PAYMENTID, TOTAL) values (57, 1)");
  ExecSql(db(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (1200, 'Bread')");
  ExecSql(db(), "insert into VOIDTABLE (VOIDID) values (9)");
  Db->MainTransaction.Commit();
  SetGenerator("GEN_BARCODE_BARCODEID", 300);  // BARCODE is empty
  SetGenerator("GEN_VOIDTABLE_VOIDID", 2);

  // List 2 first, then list 1: the second call runs list 1, not list 2 again.
  EXPECT_EQ(Db->ResetSyncGenerators(2), "");
  EXPECT_EQ(Current("GEN_VOIDTABLE_VOIDID"), 9);
  EXPECT_EQ(Current("GEN_PAYMENT_PAYMENTID"), 0);
  EXPECT_EQ(Db->ResetSyncGenerators(1), "");
  EXPECT_EQ(Current("GEN_PAYMENT_PAYMENTID"), 57);
  EXPECT_EQ(Current("GEN_PRODUCT_PRODUCTID"), 1200);
  EXPECT_EQ(Current("GEN_BARCODE_BARCODEID"), 0) << "an empty table leaves its generator at 0";
  EXPECT_FALSE(Db->MainTransaction.Active()) << "the re-alignment commits";

  // New rows continue after the copied keys.
  TFDTable payment("PAYMENT", &Db->QueltoDBConnection);
  EXPECT_EQ(Db->GetNextGenValue(&payment, false), 58);
}

TEST_F(GeneratorKeyTest, ResetWithAnotherNumberRunsNothingAndCommits) {
  SetGenerator("GEN_PAYMENT_PAYMENTID", 5);
  Db->MainTransaction.StartTransaction();
  ExecSql(db(), "insert into CATEGORY (CATEGORY) values ('kept')");
  EXPECT_EQ(Db->ResetSyncGenerators(3), "");
  EXPECT_EQ(Current("GEN_PAYMENT_PAYMENTID"), 5);
  EXPECT_FALSE(Db->MainTransaction.Active());
  Db->MainTransaction.StartTransaction();
  Db->MainTransaction.Rollback();
  QSqlQuery q = ExecSql(db(), "select count(*) from CATEGORY");
  q.next();
  EXPECT_EQ(q.value(0).toInt(), 1) << "the open work was committed";
}

}  // namespace
