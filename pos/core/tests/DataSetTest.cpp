// Table and query data sets over the store database: keyed moves, locate, editing, paging, and statements
// that outlive a commit.
#include <gtest/gtest.h>

#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"
#include "testsupport/StoreDb.h"

namespace {

// Checks that table and query objects keep their place, values and errors straight while the
// shared main transaction is committed under them. SetUp attaches the member table to the
// fixture's connection and transaction but leaves it closed, so a test can insert rows or choose
// an index order before Open. Fill supplies rows whose expected order can be worked out by hand,
// and Commit ends and restarts the transaction between two steps. Queries are built inside the
// tests that need them and join the same transaction.
class DataSetTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Table.Connection = &Db->QueltoDBConnection;
    Table.Transaction = &Db->MainTransaction;
    Table.Name = "CatTable";
  }
  // Categories "C1".."Cn" with GROUPEDBY alternating "a"/"b".
  void Fill(int n) {
    // Odd numbers go to group a and even ones to b: Fill(5) gives C1, C3, C5 in a and C2, C4 in b.
    for (int i = 1; i <= n; ++i)
      ExecSql(Db->QueltoDBConnection.Db(), "insert into CATEGORY (CATEGORY, GROUPEDBY) values (?, ?)",
              {QString("C%1").arg(i), i % 2 ? "a" : "b"});
  }
  // Starts a new transaction at once, because the data sets go on using MainTransaction after the
  // commit.
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  TFDTable Table{"Category"};
};

TEST_F(DataSetTest, WalksTheTableInKeyOrderBothWays) {
  Fill(5);
  Table.Open();
  EXPECT_EQ(Table.KeyField(), "CATEGORYID");
  QStringList seen;
  for (; !Table.Eof(); Table.Next()) seen << Table.FieldByName("CATEGORY").AsString();
  EXPECT_EQ(seen, QStringList({"C1", "C2", "C3", "C4", "C5"}));
  // Bof turns true only when Prior steps past the first row, so the backward loop still visits C1.
  Table.Last();
  seen.clear();
  for (; !Table.Bof(); Table.Prior()) seen << Table.FieldByName("CATEGORY").AsString();
  EXPECT_EQ(seen, QStringList({"C5", "C4", "C3", "C2", "C1"}));
  EXPECT_EQ(Table.RecordCount(), 5);
}

TEST_F(DataSetTest, AnEmptyTableOpensAtEofWithItsColumns) {
  Table.Open();
  EXPECT_TRUE(Table.Eof());
  EXPECT_TRUE(Table.IsEmpty());
  EXPECT_TRUE(Table.FieldByName("CATEGORY").IsNull());
  EXPECT_THROW(Table.Edit(), std::exception);
  EXPECT_EQ(Table.RecordCount(), 0);
}

TEST_F(DataSetTest, IndexFieldsOrderTheRowsAheadOfTheKey) {
  Fill(5);
  Table.SetIndexFieldNames("GROUPEDBY");
  Table.Open();
  QStringList seen;
  for (; !Table.Eof(); Table.Next()) seen << Table.FieldByName("CATEGORY").AsString();
  EXPECT_EQ(seen, QStringList({"C1", "C3", "C5", "C2", "C4"}));
  // Page takes a zero-based offset and a row limit: in C1, C3, C5, C2, C4 the row at offset 3 is
  // C2.
  EXPECT_EQ(Table.Page(1, 3).size(), 3);
  EXPECT_EQ(Table.Page(3, 10).value(0).value("CATEGORY").toString(), "C2");
}

TEST_F(DataSetTest, LocateFindsTheFirstMatchAndKeepsTheRecordWhenNoneMatches) {
  Fill(4);
  Table.Open();
  ASSERT_TRUE(Table.Locate("GROUPEDBY", "b"));
  EXPECT_EQ(Table.FieldByName("CATEGORY").AsString(), "C2");
  ASSERT_TRUE(Table.Locate(QStringList{"GROUPEDBY", "CATEGORY"}, {"a", "C3"}));
  EXPECT_EQ(Table.FieldByName("CATEGORY").AsString(), "C3");
  EXPECT_FALSE(Table.Locate("CATEGORY", "nope"));
  EXPECT_EQ(Table.FieldByName("CATEGORY").AsString(), "C3");
  EXPECT_TRUE(Table.Locate("CLASSIFICATION", QVariant())) << "a null value matches null";
  // A column name is an identifier of the table, never SQL.
  EXPECT_THROW(Table.Locate("CATEGORY = CATEGORY or 1", "x"), std::exception);
  // The quotes are part of the value sought, so the text matches no category instead of widening
  // the condition.
  EXPECT_FALSE(Table.Locate("CATEGORY", "C1' or '1'='1"));
}

TEST_F(DataSetTest, AppendEditPostAndDeleteWriteThroughKeyedStatements) {
  Table.Open();
  Table.Append();
  Table.FieldByName("CATEGORY") = "Bread";
  Table.FieldByName("GROUPEDBY") = "a";
  Table.Post();
  const int key = Table.FieldByName("CATEGORYID").AsInteger();
  EXPECT_GT(key, 0) << "the posted row, with the key its trigger gave, is current";
  EXPECT_EQ(Table.FieldByName("CATEGORY").AsString(), "Bread");

  Table.Append();
  Table.FieldByName("CATEGORY") = "Milk";
  Table.Post();

  ASSERT_TRUE(Table.Locate("CATEGORYID", key));
  Table.Edit();
  Table.FieldByName("CATEGORY") = "Rolls";
  Table.Post();
  EXPECT_EQ(Table.FieldByName("CATEGORY").AsString(), "Rolls");
  EXPECT_EQ(Table.FieldByName("GROUPEDBY").AsString(), "a") << "unchanged columns keep their value";

  Table.Edit();
  Table.FieldByName("CATEGORY") = "Cake";
  Table.Cancel();
  EXPECT_EQ(Table.FieldByName("CATEGORY").AsString(), "Rolls");

  // Rolls has the lower key, so deleting it makes Milk current; deleting Milk then leaves no row.
  Table.Delete();
  EXPECT_EQ(Table.FieldByName("CATEGORY").AsString(), "Milk") << "the next row becomes current";
  Table.Delete();
  EXPECT_TRUE(Table.IsEmpty());
  EXPECT_EQ(Table.RecordCount(), 0);
  EXPECT_THROW(Table.FieldByName("CATEGORY") = "x", std::exception) << "not in edit state";
  EXPECT_THROW(Table.FieldByName("NOSUCH"), std::exception);
}

TEST_F(DataSetTest, StatementsWorkAcrossCommitsOfTheMainTransaction) {
  Fill(3);
  Table.Open();
  // The table stays open over the commit and keeps its place on C1, so Next reaches C2.
  Commit();
  Table.Next();
  EXPECT_EQ(Table.FieldByName("CATEGORY").AsString(), "C2");
  Table.Edit();
  Table.FieldByName("CATEGORY") = "Two";
  Table.Post();
  Commit();
  Table.Refresh();
  EXPECT_EQ(Table.FieldByName("CATEGORY").AsString(), "Two");

  TFDQuery q(&Db->QueltoDBConnection);
  q.Transaction = &Db->MainTransaction;
  // T stands twice in the text but is one parameter, set once and found without regard to case.
  // With the value a it selects C1 and C3 by group, since no category is itself called a.
  q.SQL = "select CATEGORY from CATEGORY where GROUPEDBY = :T or CATEGORY = :T order by CATEGORYID";
  EXPECT_EQ(q.ParamNames(), QStringList{"T"});
  q.SetParam("t", "a");
  q.Open();
  Commit();
  q.Refresh();
  QStringList seen;
  for (; !q.Eof(); q.Next()) seen << q.FieldByName("CATEGORY").AsString();
  EXPECT_EQ(seen, QStringList({"C1", "C3"}));
  EXPECT_EQ(q.RecordCount(), 2);
  EXPECT_EQ(q.Page(1, 5).size(), 1);
  EXPECT_THROW(q.SetParam("Nope", 1), std::exception);
}

TEST_F(DataSetTest, AFaultWhileReadingRowsIsAnErrorNotAnEmptyList) {
  TFDQuery q(&Db->QueltoDBConnection);
  q.Transaction = &Db->MainTransaction;
  // Firebird checks the cast only when the row is fetched.
  q.SQL = "select cast(:Text as varchar(2)) as SHORTTEXT from RDB$DATABASE";
  q.SetParam("Text", "too long");
  EXPECT_THROW(q.Open(), EDatabaseError);
  // Closing after the failed fetch lets the same query object run again with a value that fits in
  // two characters.
  q.Close();
  q.SetParam("Text", "ok");
  q.Open();
  EXPECT_EQ(q.FieldByName("SHORTTEXT").AsString(), "ok");
}

TEST_F(DataSetTest, TableAndQueryNamesAreCheckedIdentifiers) {
  EXPECT_THROW(TFDTable("Category; drop table Product"), std::exception);
  EXPECT_THROW(Table.SetIndexFieldNames("GROUPEDBY desc"), std::exception);
  // This name is well formed, so it passes the identifier check and the failure comes from the
  // database at Open.
  TFDTable missing("NoSuchTable", &Db->QueltoDBConnection);
  EXPECT_THROW(missing.Open(), EDatabaseError);
  // Places are listed in order, with repeats and their own spelling. The quoted :x and the
  // commented :c are no parameters, and the line break ends the comment, so the last :A counts
  // again.
  EXPECT_EQ(SqlParamPlaces("select ':x' from T where a = :A and b = :b -- :c\n and c = :A"),
            QStringList({"A", "b", "A"}));
}

}  // namespace
