// New record keys from the store database's generators: the naming rule and its exceptions, the short
// name only where the long one is missing, the key column's range, record counts, and the re-alignment
// of copied tables' generators.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "shared/ConnectionMemory.h"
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
  // By table name the same rule holds: one table never draws on two generators.
  EXPECT_EQ(NextGeneratorValue("TRANSACT", db()), 9);
  EXPECT_EQ(Current("GEN_TRANSACT_TRANSACTID"), 500);
}

// PAYMENT has both a long (GEN_PAYMENT_PAYMENTID) and, here, a short generator (GEN_PAYMENTID); WIDGETS
// has only a short one. The short one is read only when the long one does not exist, and a value the
// INTEGER key cannot hold is an error naming the generator.
TEST_F(GeneratorKeyTest, GeneratorsAreReadAsSixtyFourBitsAndNeverFallBack) {
  ExecSql(db(), "create sequence GEN_PAYMENTID");
  ExecSql(db(), "create table WIDGETS (WIDGETID integer not null, NAME varchar(10))");
  ExecSql(db(), "create sequence GEN_WIDGETID");
  const struct {
    const char* why;
    const char* table;
    const char* generator;  // the one set to `at`
    qint64 at;
    qint64 key;         // when no error
    const char* error;  // part of the message, or nullptr
  } cases[] = {
      {"the last key an INTEGER holds", "PAYMENT", "GEN_PAYMENT_PAYMENTID", 2147483646, 2147483647, nullptr},
      {"one past an INTEGER", "PAYMENT", "GEN_PAYMENT_PAYMENTID", 2147483647, 0,
       "GEN: GEN_PAYMENT_PAYMENTID gave 2147483648, outside the range of PAYMENT.PAYMENTID"},
      {"beyond 32 bits", "PAYMENT", "GEN_PAYMENT_PAYMENTID", 3000000000LL, 0, "GEN_PAYMENT_PAYMENTID gave 3000000001"},
      {"below zero", "PAYMENT", "GEN_PAYMENT_PAYMENTID", -10, 0, "GEN_PAYMENT_PAYMENTID gave -9"},
      {"no long generator", "WIDGETS", "GEN_WIDGETID", 5, 6, nullptr},
      {"no long generator, short one too big", "WIDGETS", "GEN_WIDGETID", 2147483647, 0, "GEN_WIDGETID gave 2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    SetGenerator("GEN_PAYMENTID", 5);
    SetGenerator(c.generator, c.at);
    if (c.error) {
      try {
        Key(c.table);
        ADD_FAILURE() << "no error";
      } catch (const platform::Exception& e) {
        EXPECT_TRUE(e.Message().contains(c.error)) << e.Message().toStdString();
      }
    } else {
      EXPECT_EQ(Key(c.table), c.key);
    }
    EXPECT_EQ(Current("GEN_PAYMENTID"), 5) << "the short generator of PAYMENT is never read";
  }

  ExecSql(db(), "drop sequence GEN_WIDGETID");
  try {
    Key("WIDGETS");
    FAIL();
  } catch (const platform::Exception& e) {
    EXPECT_EQ(e.Message(), "GEN was not found 'WIDGETS'");
  }
}

// A table's generator is learnt once per connection: a long generator made later on the same connection is
// not seen until the connection opens again, and one that went away is looked up afresh.
TEST_F(GeneratorKeyTest, GeneratorIsRememberedUntilTheConnectionOpensAgain) {
  ExecSql(db(), "create table WIDGETS (WIDGETID integer not null, NAME varchar(10))");
  ExecSql(db(), "create sequence GEN_WIDGETID");
  EXPECT_EQ(Key("WIDGETS"), 1);
  ExecSql(db(), "create sequence GEN_WIDGETS_WIDGETID");
  SetGenerator("GEN_WIDGETS_WIDGETID", 100);
  EXPECT_EQ(Key("WIDGETS"), 2) << "the remembered short generator";
  EXPECT_EQ(NextGeneratorValue("WIDGETS", db()), 3) << "by table name: the same remembered generator";

  Db->QueltoDBConnection.Close();
  Db->QueltoDBConnection.Open();
  EXPECT_EQ(Key("WIDGETS"), 101) << "a new link learns the long one";
  EXPECT_EQ(Current("GEN_WIDGETID"), 3);

  // The remembered generator is dropped by someone else: the look-up runs again and finds the short one.
  {
    TFDConnection ddl("ddl");
    ddl.Database = DbPath;
    ddl.Open();
    ExecSql(ddl.Db(), "drop sequence GEN_WIDGETS_WIDGETID");
  }
  EXPECT_EQ(Key("WIDGETS"), 4);
  EXPECT_EQ(DataSetGeneratorName("WIDGETS", db()), "GEN_WIDGETID");
  EXPECT_EQ(DataSetGeneratorName("TRANSACT", db()), "GEN_TRANSACTID");
}

TEST_F(GeneratorKeyTest, BigintKeyTakesValuesBeyond32Bits) {
  ExecSql(db(), "create table BIGKEYS (BIGKEYSID bigint not null, NAME varchar(10))");
  ExecSql(db(), "create sequence GEN_BIGKEYS_BIGKEYSID");
  SetGenerator("GEN_BIGKEYS_BIGKEYSID", 3000000000LL);
  EXPECT_EQ(Key("BIGKEYS"), 3000000001LL);
}

// A database error on the long generator reaches the caller instead of a look-up of the short one: here
// a user that may use the short generator but not the long one.
TEST_F(GeneratorKeyTest, ErrorOnTheLongGeneratorReachesTheCaller) {
  ExecSql(db(), "create sequence GEN_PAYMENTID");
  ExecSql(db(), "grant usage on sequence GEN_PAYMENTID to CLERK");
  SetGenerator("GEN_PAYMENTID", 5);
  TFDConnection clerk("clerk");
  clerk.Database = DbPath;
  clerk.UserName = "CLERK";
  clerk.Password = "unused";
  clerk.Open();
  EXPECT_THROW(NextGeneratorValue("PAYMENT", clerk.Db()), EDatabaseError);
  EXPECT_EQ(Current("GEN_PAYMENTID"), 5);
  // Once the user may use it, the long generator gives the key.
  ExecSql(db(), "grant usage on sequence GEN_PAYMENT_PAYMENTID to CLERK");
  SetGenerator("GEN_PAYMENT_PAYMENTID", 70);
  clerk.Close();
  clerk.Open();
  EXPECT_EQ(NextGeneratorValue("PAYMENT", clerk.Db()), 71);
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
  EXPECT_EQ(Current("GEN_BARCODE_BARCODEID"), 300) << "a generator past its table's keys is never lowered";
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

// Two tills raising one generator to its table's highest key while a third draws keys from it, all through
// the server: the generator is never seen below a committed key, and no key is handed out twice.
TEST_F(GeneratorKeyTest, TwoTillsRaisingAGeneratorWhileAThirdDrawsKeysNeverHandOutAUsedKey) {
  ExecSql(db(), "create table RAISEKEYS (RAISEKEYSID integer not null primary key)");
  ExecSql(db(), "create sequence GEN_RAISEKEYS_RAISEKEYSID");
  // Keys written by hand (an import, an older till) far past the generator, which stays at 0.
  ExecSql(db(), "execute block as declare i integer = 1; begin while (i <= 200) do begin "
                "insert into RAISEKEYS values (:i); i = i + 1; end end");
  Db->QueltoDBConnection.Close();
  const QString path = testsupport::LoopbackFirebird::Instance().ServerPath(DbPath);

  constexpr int kRounds = 500;
  std::mutex mutex;
  QStringList errors;
  const auto fail = [&](const QString& e) {
    const std::lock_guard lock(mutex);
    errors << e;
  };
  std::atomic<int> raisersStarted{0};
  const auto till = [&](const QString& name, const std::function<void(TFDConnection&, TFDTransaction&)>& work) {
    return std::thread([&, name, work] {
      try {
        TFDConnection c(name);
        c.Database = path;
        c.ReadCommitted = true;
        c.Open();
        TFDTransaction t(c);
        work(c, t);
        c.Close();
      } catch (const platform::Exception& e) {
        fail(name + ": " + e.Message());
      }
    });
  };
  const auto scalar = [](const QSqlDatabase& d, const QString& sql) {
    QSqlQuery q = ExecSql(d, sql);
    return q.next() ? q.value(0).toLongLong() : -1;
  };
  const auto raiser = [&](TFDConnection& c, TFDTransaction& t) {
    for (int round = 0; round < kRounds; ++round) {
      t.StartTransaction();
      RaiseGeneratorToHighestKey(c.Db(), "RAISEKEYS", "RAISEKEYSID");
      if (round == 0) ++raisersStarted;
      // The highest committed key first: every key was drawn before it was committed.
      const qint64 highest = scalar(c.Db(), "select max(RAISEKEYSID) from RAISEKEYS");
      const qint64 generator = scalar(c.Db(), "select gen_id(GEN_RAISEKEYS_RAISEKEYSID, 0) from RDB$DATABASE");
      t.Commit();
      if (generator < highest)
        fail(QString("round %1: the generator stood at %2 below the key %3").arg(round).arg(generator).arg(highest));
    }
  };
  std::thread a = till("raiser_a", raiser), b = till("raiser_b", raiser);
  std::thread drawer = till("drawer", [&](TFDConnection& c, TFDTransaction& t) {
    while (raisersStarted < 2) std::this_thread::yield();
    for (int round = 0; round < kRounds; ++round) {
      t.StartTransaction();
      const qint64 key = TdmDBConnection::GetNextGenValue("RAISEKEYS", c.Db());
      try {
        ExecSql(c.Db(), "insert into RAISEKEYS values (?)", {key});
        t.Commit();
      } catch (const platform::Exception& e) {
        t.Rollback();
        fail(QString("round %1: key %2 was handed out again: %3").arg(round).arg(key).arg(e.Message()));
      }
    }
  });
  a.join();
  b.join();
  drawer.join();
  EXPECT_TRUE(errors.isEmpty()) << errors.mid(0, 5).join('\n').toStdString();

  TFDConnection check("check");
  check.Database = path;
  check.Open();
  EXPECT_EQ(scalar(check.Db(), "select count(*) from RAISEKEYS"), 200 + kRounds);
  EXPECT_GE(scalar(check.Db(), "select gen_id(GEN_RAISEKEYS_RAISEKEYSID, 0) from RDB$DATABASE"),
            scalar(check.Db(), "select max(RAISEKEYSID) from RAISEKEYS"));
}

}  // namespace
