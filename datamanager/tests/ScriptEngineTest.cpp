// The script engine on every text form the schema history uses, on a real embedded database.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "datamanager/ReleaseScripts.h"
#include "datamanager/SchemaHistory.h"
#include "datamanager/ScriptEngine.h"
#include "shared/FDConnection.h"
#include "testsupport/TestEnv.h"

namespace {

// Tests the path of a schema script from text to database: how it is cut into statements, whether
// it changes data, how its statements run, and how a list of release scripts is applied. The
// splitting tests need only text; ScriptRunTest gives the others an empty database with a
// connection and a transaction of its own. The helper here makes a split script comparable: a
// commit is shown as a mark, and other statements have their white space reduced to single blanks,
// so the cases fix where statements begin and end, not their layout.
QStringList Texts(const QString& script) {
  QStringList out;
  for (const ScriptStatement& s : SplitScript(script))
    out << (s.kind == ScriptStatement::Commit ? QString("<commit>") : s.text.simplified());
  return out;
}

// Scripts that change rows run once per store; schema-only scripts (procedures whose bodies update rows
// included) may run again.
TEST(SplitScript, ScriptsThatChangeDataAreTold) {
  // The procedure and the trigger contain UPDATE, DELETE and INSERT in their bodies but change no
  // rows when they are created. An EXECUTE BLOCK looks much the same but runs at once, so it
  // counts as changing data. The cases also cover lower case, a comment before the statement and a
  // changed terminator.
  const struct {
    const char* script;
    bool changesData;
  } cases[] = {
      {"ALTER TABLE TRANSACT ADD TEMP_1 VARCHAR(6);\nCOMMIT;", false},
      {"CREATE INDEX I_A ON A (X);", false},
      {"CREATE OR ALTER PROCEDURE P AS BEGIN UPDATE A SET X = 1; DELETE FROM B; END", false},
      {"SET TERM ^^ ;\nCREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN INSERT INTO B VALUES (1); END^^", false},
      {"-- fills a copy\nUPDATE TRANSACT SET TEMP_1 = PAYMENT;", true},
      {"insert into ACCESS (USERID, ACCESSNUMBER) select USERID, 67 from USERS;", true},
      {"delete from X;", true},
      {"set term #;\nexecute block as begin update A set X = 1; end#\nset term ;#", true},
  };
  for (const auto& c : cases) EXPECT_EQ(ScriptChangesData(c.script), c.changesData) << c.script;
  // The same question put to real release scripts, so that a change to the rule is measured
  // against the texts that stores receive.
  for (int n : {191, 192, 193, 21, 109}) EXPECT_TRUE(ScriptChangesData(ReleaseScriptText(n))) << n;
  for (int n : {190, 405, 453}) EXPECT_FALSE(ScriptChangesData(ReleaseScriptText(n))) << n;
}

TEST(SplitScript, EveryTextForm) {
  // A SET TERM line changes the terminator and is not a statement itself. Without one, the end of
  // a procedure has to be found by nesting: in that case the text 'END;' and the word BEGIN in
  // quotes do not count, the END of CASE belongs to CASE, and only the outer END closes the
  // statement, although no semicolon follows it.
  const struct {
    const char* name;
    const char* script;
    QStringList statements;
  } cases[] = {
      {"plain statements",
       "CREATE INDEX I_A ON A (X);\n-- a note; with a semicolon\nCREATE INDEX I_B ON B (Y);",
       {"CREATE INDEX I_A ON A (X)", "CREATE INDEX I_B ON B (Y)"}},
      {"SET TERM ^^ and back, repeated",
       "SET TERM ^^ ;\nALTER TABLE A ADD C1 INTEGER^^\nSET TERM ^^ ;\nEXECUTE BLOCK AS BEGIN x = 1; END^^\nSET TERM ; ^^\nCOMMIT;",
       {"ALTER TABLE A ADD C1 INTEGER", "EXECUTE BLOCK AS BEGIN x = 1; END", "<commit>"}},
      {"set term # with one block",
       "set term #;\nexecute block as declare variable i integer; begin i = 1; end#\nset term ;#",
       {"execute block as declare variable i integer; begin i = 1; end"}},
      {"procedure without a terminator change",
       "CREATE OR ALTER PROCEDURE P (A INTEGER) RETURNS (B VARCHAR(10)) AS\n"
       "DECLARE VARIABLE S VARCHAR(10) = 'END;';\nBEGIN\n  B = CASE WHEN A > 0 THEN 'x' ELSE 'y' END;\n"
       "  IF (A = 1) THEN BEGIN B = 'BEGIN'; END\n  SUSPEND;\nEND\nCommit;",
       {"CREATE OR ALTER PROCEDURE P (A INTEGER) RETURNS (B VARCHAR(10)) AS DECLARE VARIABLE S VARCHAR(10) = 'END;'; "
        "BEGIN B = CASE WHEN A > 0 THEN 'x' ELSE 'y' END; IF (A = 1) THEN BEGIN B = 'BEGIN'; END SUSPEND; END",
        "<commit>"}},
      {"a trigger switched off is a plain statement",
       "ALTER TRIGGER T_X INACTIVE;\nUPDATE A SET X = 'a;b';",
       {"ALTER TRIGGER T_X INACTIVE", "UPDATE A SET X = 'a;b'"}},
      {"COLLATE NONE dropped outside quotes",
       "ALTER TABLE A ADD N VARCHAR(20) COLLATE NONE;",
       {"ALTER TABLE A ADD N VARCHAR(20)"}},
      {"last statement without terminator", "COMMIT WORK;\nUPDATE A SET X = 1", {"<commit>", "UPDATE A SET X = 1"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Texts(c.script), c.statements) << c.name;
}

// Works on an empty database file of its own, not on a store, so the tables and sequences a test
// finds are those its own scripts made.
class ScriptRunTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    // The file has to exist before the connection can open it.
    CreateEmptyDatabase(Home.Path("s.fdb"));
    Connection.Database = Home.Path("s.fdb");
    Connection.Open();
  }
  // Counts the rows of a table and leaves the transaction open. The name is joined into the text
  // because a table name cannot be bound.
  int Count(const QString& table) {
    Transaction.StartTransaction();
    QSqlQuery q = ExecSql(Connection.Db(), "select count(*) from " + table);
    q.next();
    return q.value(0).toInt();
  }
  // The order of these two members matters: members are constructed in the order they are
  // declared, and the transaction takes the connection.
  TFDConnection Connection{"script-run"};
  TFDTransaction Transaction{Connection};
};

TEST_F(ScriptRunTest, CommitInsideAScriptLetsLaterStatementsUseNewTables) {
  // The COMMIT has to come before the first insert, since Firebird lets a table be used only once
  // its creation is committed. The script also mixes three terminators and has a semicolon inside
  // a quoted value.
  const QString script =
      "CREATE SEQUENCE GEN_T_ID;\n"
      "CREATE TABLE T (ID INTEGER NOT NULL, NAME VARCHAR(20) COLLATE NONE, CONSTRAINT PK_T PRIMARY KEY (ID));\n"
      "SET TERM ^^ ;\n"
      "CREATE TRIGGER TRIG_T FOR T ACTIVE BEFORE INSERT POSITION 0 AS BEGIN\n"
      "  IF (NEW.ID IS NULL OR NEW.ID = -1) THEN NEW.ID = GEN_ID(GEN_T_ID, 1); END^^\n"
      "SET TERM ; ^^\n"
      "COMMIT;\n"
      "INSERT INTO T (ID, NAME) VALUES (-1, 'a;b');\n"
      "set term #;\n"
      "execute block as declare variable i integer = 0; begin while (i < 3) do begin insert into T (NAME) values ('x'); i = i + 1; end end#\n"
      "set term ;#\n";
  EXPECT_EQ(RunScript(Connection, Transaction, script), "");
  // The inserts come after the script's last COMMIT, so the test commits them itself.
  Transaction.Commit();
  // One row from the plain insert and three from the loop, which runs for i = 0, 1 and 2. The loop
  // gives no ID, so its rows depend on the trigger filling the primary key.
  EXPECT_EQ(Count("T"), 4);
}

TEST_F(ScriptRunTest, FirstFailingStatementStopsTheScriptAndEarlierWorkStays) {
  // The failure lies between two good inserts: the first shows that earlier work is kept, the last
  // that nothing runs after the error.
  const QString script =
      "CREATE TABLE T (ID INTEGER NOT NULL);\nCOMMIT;\nINSERT INTO T (ID) VALUES (1);\n"
      "INSERT INTO NO_SUCH_TABLE (ID) VALUES (2);\nINSERT INTO T (ID) VALUES (3);";
  // The error comes back as text and is not thrown, and it names the table that was missing.
  const QString error = RunScript(Connection, Transaction, script);
  EXPECT_TRUE(error.contains("NO_SUCH_TABLE")) << error.toStdString();
  // The transaction is left open after the failure, so the caller decides about the uncommitted
  // work. The commit here keeps the row with ID 1.
  EXPECT_TRUE(Transaction.Active());
  Transaction.Commit();
  EXPECT_EQ(Count("T"), 1) << "the statement before the failure stays done, the one after never ran";
}

TEST_F(ScriptRunTest, FailedReleaseScriptIsNamedAndTheRunGoesOn) {
  // Stands in for the texts of the release scripts. Script 10 fails on a missing table, 16 and 17
  // would each leave a sequence as a trace, and any other number has no text.
  const auto texts = [](int n) -> QString {
    switch (n) {
      case 10: return "CREATE INDEX I_X ON NO_SUCH_TABLE (ID);";
      case 16: return "CREATE SEQUENCE GEN_SIXTEEN;";
      case 17: return "CREATE SEQUENCE GEN_SEVENTEEN;";
      default: return {};
    }
  };
  const std::vector<ApplyListEntry> list = {{10, "3.0.0.04"}, {16, "3.0.0.09"}, {17, "3.0.0.02"}, {5, "3.0.0.10"}};
  const QList<ScriptFailure> failures = ApplyReleaseScripts(Connection, Transaction, list, "3.0.0.02", true, {}, texts);
  ASSERT_EQ(failures.size(), 2);
  EXPECT_EQ(failures[0].Number, 10);
  EXPECT_EQ(FailureText(failures[0]).section('\n', 0, 0), "Error applying script: R10");
  EXPECT_TRUE(failures[0].Message.contains("NO_SUCH_TABLE"));
  // A due script without a text is reported as a failure of its own, so it cannot be passed over
  // unnoticed.
  EXPECT_EQ(failures[1].Number, 5);
  EXPECT_EQ(failures[1].Message, "Not applied release script: R5");
  Transaction.StartTransaction();
  // The system flag leaves out Firebird's own generators, and trim removes the blanks that pad
  // names in the system tables.
  QSqlQuery q = ExecSql(Connection.Db(), "select trim(rdb$generator_name) from rdb$generators where rdb$system_flag = 0");
  QStringList made;
  while (q.next()) made << q.value(0).toString();
  EXPECT_EQ(made, QStringList{"GEN_SIXTEEN"}) << "16 ran after 10 failed; 17 was not due at 3.0.0.02";
}

TEST(ApplyLists, RetailAndProviderOrder) {
  const auto& retail = RetailApplyList();
  // Stops the test here if the list is empty, because front() and back() on an empty vector are
  // undefined.
  ASSERT_FALSE(retail.empty());
  EXPECT_EQ(retail.front().Number, 8);
  EXPECT_EQ(retail.back().Number, 453);
  EXPECT_STREQ(retail.back().Tag, "3.4.84.0");
  // 404 comes twice, the second time right after 406 at 3.4.54.0.
  std::vector<std::pair<int, std::string>> around;
  // Records the script before each 404 together with the tag of that 404. The list starts with 8,
  // so a 404 always has an entry before it.
  for (size_t i = 0; i < retail.size(); ++i)
    if (retail[i].Number == 404) around.push_back({retail[i - 1].Number, retail[i].Tag});
  EXPECT_EQ(around, (std::vector<std::pair<int, std::string>>{{403, "3.4.51.0"}, {406, "3.4.54.0"}}));
  // Scripts that belong to the provider's database must not reach a retail store. These seven are
  // all in the provider list below.
  for (int providerOnly : {13, 19, 22, 23, 28, 56, 96})
    for (const auto& e : retail) EXPECT_NE(e.Number, providerOnly);
  std::vector<int> provider;
  for (const auto& e : ProviderApplyList()) provider.push_back(e.Number);
  // The whole list is compared, so its order is fixed as well as its content.
  EXPECT_EQ(provider, (std::vector<int>{8, 13, 16, 17, 19, 22, 23, 27, 28, 56, 96}));
}

}  // namespace
