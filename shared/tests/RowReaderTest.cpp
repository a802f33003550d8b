// Rows read past the driver, on the real embedded store: every kind of value as the store holds it, the
// same rows as the driver reads, a row that fails midway, a server that stops, and a column it cannot read.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "shared/DBConnectionModU.h"
#include "shared/RowReader.h"
#include "testsupport/StoreDb.h"

namespace {

class RowReaderTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
  }
  void TearDown() override {
    // A case that loses its server has no transaction left to end.
    if (Db->QueltoDBConnection.Connected()) Db->MainTransaction.Rollback();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Store() const { return Db->QueltoDBConnection.Db(); }
};

TEST_F(RowReaderTest, EveryKindOfValueReadsAsTheStoreHoldsIt) {
  const struct {
    const char* Expression;
    const char* Text;
    bool Null;
    qint64 Int;
    double Double;
  } cases[] = {
      {"cast('Rye, \"dark\"' as varchar(40))", "Rye, \"dark\"", false, 0, 0},
      {"cast('Crème brûlée €' as varchar(20))", "Crème brûlée €", false, 0, 0},
      {"cast('' as varchar(5))", "", false, 0, 0},
      {"cast(null as varchar(5))", "", true, 0, 0},
      {"cast(-12345 as integer)", "-12345", false, -12345, -12345},
      {"cast(-32000 as smallint)", "-32000", false, -32000, -32000},
      {"cast(9007199254740993 as bigint)", "9007199254740993", false, 9007199254740993LL, 9007199254740992.0},
      {"cast(-10.5 as numeric(15, 4))", "-10.5000", false, -10, -10.5},
      {"cast(0.0001 as numeric(15, 4))", "0.0001", false, 0, 0.0001},
      {"cast(-0.05 as numeric(18, 2))", "-0.05", false, 0, -0.05},
      // Beyond a double's exact digits: the text keeps every one.
      {"cast(12345678901234.5678 as numeric(18, 4))", "12345678901234.5678", false, 12345678901234, 12345678901234.5678},
      {"cast(null as numeric(15, 4))", "", true, 0, 0},
      {"cast(3.5 as float)", "3.5", false, 3, 3.5},
      {"cast(-1e30 as double precision)", "-1e+30", false, 0, -1e30},
      {"true", "true", false, 1, 1},
      {"false", "false", false, 0, 0},
  };
  QStringList columns;
  for (const auto& c : cases) columns << c.Expression;
  const QString sql = "select " + columns.join(", ") + " from RDB$DATABASE";
  QSqlQuery q = ExecSql(Store(), sql);
  TRowReader reader(Store(), q, sql);
  ASSERT_EQ(reader.Columns(), int(std::size(cases)));
  TRawRows rows = reader.NewRows();
  ASSERT_TRUE(reader.Next(rows));
  EXPECT_FALSE(reader.Next(rows)) << "one row only";
  ASSERT_EQ(rows.Rows(), 1u);
  TRawRow row;
  row.Read(rows, 0);
  for (int c = 0; c < int(std::size(cases)); ++c) {
    const auto& x = cases[c];
    SCOPED_TRACE(x.Expression);
    EXPECT_EQ(row.IsNull(c), x.Null);
    EXPECT_EQ(row.Text(c).toStdString(), x.Text);
    EXPECT_DOUBLE_EQ(row.Double(c), x.Double);
    if (QByteArray(x.Expression).contains("double")) continue;  // a huge double has no integer
    EXPECT_EQ(row.Int(c), x.Int);
  }
}

// Many rows over several batches read exactly as the driver reads them, fixed-width texts (padded to their
// bytes, as the driver gives them) included.
TEST_F(RowReaderTest, TheRowsAreTheDriversRowsInTheirOrder) {
  const QString sql =
      "select RDB$RELATION_ID, RDB$RELATION_NAME, RDB$FIELD_ID, RDB$SYSTEM_FLAG from RDB$RELATIONS order by 1";
  QStringList expected;
  {
    QSqlQuery q = ExecSql(Store(), sql);
    while (q.next())
      expected << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              q.value(3).toString()}
                      .join('|');
  }
  ASSERT_GT(expected.size(), 40);
  QSqlQuery q = ExecSql(Store(), sql);
  TRowReader reader(Store(), q, sql);
  QStringList read;
  std::vector<TRawRows> batches;
  TRawRows batch = reader.NewRows();
  while (reader.Next(batch)) {
    if (batch.Rows() == 16) batches.push_back(std::exchange(batch, reader.NewRows()));
  }
  batches.push_back(std::move(batch));
  TRawRow row;
  for (const TRawRows& b : batches)
    for (size_t r = 0; r < b.Rows(); ++r) {
      row.Read(b, r);
      read << QStringList{row.Text(0), row.Text(1), row.Text(2), row.Text(3)}.join('|');
    }
  EXPECT_EQ(read, expected);
}

TEST_F(RowReaderTest, ARowThatFailsMidwayThrowsTheStoresMessageAndKeepsTheRowsBefore) {
  const QString sql = "select RDB$RELATION_ID, 100 / (RDB$RELATION_ID - 5) from RDB$RELATIONS order by 1";
  QSqlQuery q = ExecSql(Store(), sql);
  TRowReader reader(Store(), q, sql);
  TRawRows rows = reader.NewRows();
  try {
    while (reader.Next(rows)) {
    }
    FAIL() << "a division by zero was read";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().contains("divi", Qt::CaseInsensitive)) << e.Message().toStdString();
    EXPECT_EQ(e.Statement(), sql.left(120));
  }
  ASSERT_EQ(rows.Rows(), 5u) << "relations 0 to 4";
  TRawRow row;
  row.Read(rows, 4);
  EXPECT_EQ(row.Int(1), -100);
}

// Through a database server: the rows come as the driver's, and a server that stops while rows are still
// to come fails the read as a lost link (the connection is dropped), never as the list's end.
TEST_F(RowReaderTest, ThroughAServerTheRowsComeAndAStoppedServerIsALostLink) {
  const auto server = MoveToPrivateServer();
  const QString sql = "select r.RDB$RELATION_ID, f.RDB$FIELD_NAME from RDB$RELATIONS r cross join RDB$FIELDS f";
  int expected = 0;
  {
    QSqlQuery q = ExecSql(Store(), "select count(*) from RDB$RELATIONS r cross join RDB$FIELDS f");
    ASSERT_TRUE(q.next());
    expected = q.value(0).toInt();
  }
  ASSERT_GT(expected, 10000) << "more rows than one answer of the server holds";
  {
    QSqlQuery q = ExecSql(Store(), sql);
    TRowReader reader(Store(), q, sql);
    TRawRows rows = reader.NewRows();
    while (reader.Next(rows)) {
    }
    EXPECT_EQ(int(rows.Rows()), expected);
  }
  QSqlQuery q = ExecSql(Store(), sql);
  TRowReader reader(Store(), q, sql);
  TRawRows rows = reader.NewRows();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(reader.Next(rows));
  server->Kill();
  try {
    while (reader.Next(rows)) {
    }
    FAIL() << "the rows ended with the server gone";
  } catch (const ELinkLost& e) {
    EXPECT_TRUE(e.Message().startsWith(QLatin1String(kLostLinkMessage))) << e.Message().toStdString();
  }
  EXPECT_LT(int(rows.Rows()), expected);
  EXPECT_FALSE(Db->QueltoDBConnection.Connected()) << "the lost connection is dropped";
}

TEST_F(RowReaderTest, AColumnItCannotReadIsRefusedBeforeAnyRow) {
  for (const char* sql : {"select RDB$RELATION_NAME, RDB$DESCRIPTION from RDB$RELATIONS",
                          "select current_timestamp from RDB$DATABASE"}) {
    SCOPED_TRACE(sql);
    QSqlQuery q = ExecSql(Store(), sql);
    EXPECT_THROW(TRowReader(Store(), q, sql), EDatabaseError);
  }
}

}  // namespace
