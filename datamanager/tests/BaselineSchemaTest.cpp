// The first-release schema on its own, on an empty database: it builds, leaves out what the release
// scripts add, fills keys through its triggers and carries the rows the release scripts rely on.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "datamanager/BaselineSchema.h"
#include "datamanager/ScriptEngine.h"
#include "datamanager/StoreDatabase.h"
#include "shared/FDConnection.h"
#include "testsupport/TestEnv.h"

namespace {

// Every test gets a newly built schema in its own base.fdb and looks at it mainly through
// Firebird's system tables. Inserts made by one test therefore never shift the keys or counts
// another one expects.
class BaselineSchemaTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    CreateEmptyDatabase(Home.Path("base.fdb"));
    Connection.Database = Home.Path("base.fdb");
    Connection.Open();
    // An empty text means the script ran without an error. A failure here is fatal, so googletest
    // skips the test body instead of querying half a schema.
    ASSERT_EQ(RunScript(Connection, Transaction, BaselineSchemaScript()), "");
    // Firebird completes the creation of tables, triggers and generators at the commit, so the
    // tests' own statements run in a new transaction after it.
    Transaction.Commit();
    Transaction.StartTransaction();
  }

  // Gives the first column of every row as text. The trim is needed because the names in
  // Firebird's system tables are padded with blanks, which would break the comparisons.
  QStringList Column(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Connection.Db(), sql, params);
    QStringList out;
    while (q.next()) out << q.value(0).toString().trimmed();
    return out;
  }
  // A query without rows gives an empty string, which differs from "0", so a missing row is not
  // mistaken for a zero count.
  QString Value(const QString& sql, const QVariantList& params = {}) { return Column(sql, params).value(0); }

  // The connection is declared before the transaction that is built on it, so it is constructed
  // first and destroyed last.
  TFDConnection Connection{"baseline-test"};
  TFDTransaction Transaction{Connection};
};

// What a release script adds, renames, widens or keys must not be there yet, or that script fails.
TEST_F(BaselineSchemaTest, LeavesOutWhatReleaseScriptsAdd) {
  const struct {
    const char* table;
    const char* column;
  } added[] = {
      {"YOURINFO", "WAREHOUSE_SYNC_ID"}, {"E_REPORT", "ERP_ID"},        {"STOCKTAKES", "DATE_STOCKTAKE"},
      {"PAYMETHOD", "METHODTYPE"},       {"PRODUCT", "GUID"},           {"OPENTABLETEMP", "GUID"},
      {"EXPENSECAT", "EXP_ACCID"},       {"USERS", "UACTIVE"},          {"SOLDLINKS", "SOLDONSPECIAL"},
      {"TRANSACT", "T_DATE_TS"},         {"PRODUCTLABELS", "WHOLESALE"}, {"ACCESS", "BATCHUPDATE"},
  };
  for (const auto& a : added)
    EXPECT_EQ(Value("select count(*) from rdb$relation_fields where rdb$relation_name = ? and rdb$field_name = ?",
                    {a.table, a.column}),
              "0")
        << a.table << "." << a.column;

  // Retyped later: the old type converts and the old width is no wider than the new one.
  const struct {
    const char* table;
    const char* column;
    int type;       // RDB$FIELD_TYPE: 37 varchar, 12 date
    int maxLength;  // characters, for texts
  } retyped[] = {
      {"STOCKTAKES", "DATE", 12, 0},          {"PRODUCT", "STOCKDATE", 12, 0},        {"TRACKQTYUPDATE", "ADDDATE", 12, 0},
      {"PAYMENT", "WAYOFPAYMENT", 37, 20},   {"PAYMENTTEMP", "WAYOFPAYMENT", 37, 20}, {"EXPENSECAT", "EXPTYPE", 37, 25},
      {"PETICASH", "INVNO", 37, 30},         {"BOOKOUT", "REFERENCE", 37, 60},        {"CATEGORY", "CATEGORY", 37, 50},
      {"PRODUCTSSOLD", "CATEGORIE", 37, 50}, {"SUPPLIER", "COMPANYNAME", 37, 100},    {"SUPPLIER", "CITYPH", 37, 40},
      {"CLIENTDETAILS", "POSTALCODEPH", 37, 30}, {"CLIENTTRANS", "ORDERNUMBER", 37, 40}, {"PAYMETHOD", "METHOD", 37, 40},
  };
  for (const auto& r : retyped) {
    // The relation's row only names the field's definition; the type and length are stored in
    // rdb$fields, reached through rdb$field_source.
    QSqlQuery q = ExecSql(Connection.Db(),
                          "select f.rdb$field_type, f.rdb$character_length from rdb$relation_fields rf "
                          "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                          "where rf.rdb$relation_name = ? and rf.rdb$field_name = ?",
                          {r.table, r.column});
    // A missing column ends the test here, since there would be no row to read the type from.
    ASSERT_TRUE(q.next()) << r.table << "." << r.column;
    EXPECT_EQ(q.value(0).toInt(), r.type) << r.table << "." << r.column;
    // A maxLength of 0 marks the date columns, which have no text length to check. For
    // PAYMENT.WAYOFPAYMENT up to 20 characters pass and 21 fail.
    if (r.maxLength) {
      EXPECT_LE(q.value(1).toInt(), r.maxLength) << r.table << "." << r.column;
    }
  }

  // Constraints of all kinds are listed in this table, NOT NULL among them, so the labels table
  // must have none at all and not just no primary key.
  EXPECT_EQ(Column("select rdb$constraint_name from rdb$relation_constraints where rdb$relation_name = 'PRODUCTLABELS'"),
            QStringList()) << "a release script gives PRODUCTLABELS its key";
  EXPECT_EQ(Column("select rdb$index_name from rdb$indices where rdb$index_name starting with 'I_'"), QStringList())
      << "release scripts create their indexes by name";
  EXPECT_EQ(Column("select rdb$generator_name from rdb$generators where rdb$generator_name in "
                   "('GEN_E_REPORT_ERP_ID', 'GEN_MISALLANIOUS_MISID', 'GEN_VOSK_SYNC_LOG_VSL_ID')"),
            QStringList()) << "generators that release scripts create";
}

// Every table keyed by a generator gets a key for an empty or -1 key, from the generator the naming rule
// gives; tables with seeded rows hand out keys after them.
TEST_F(BaselineSchemaTest, KeyTriggersFillEmptyAndMinusOneKeys) {
  // Reads each primary key's table, its key column through the index behind the constraint, and
  // the number of triggers on that table. The order by 1 fixes the order in which the names in
  // withoutTrigger are compared.
  QSqlQuery q = ExecSql(Connection.Db(),
                        "select trim(c.rdb$relation_name), trim(s.rdb$field_name), "
                        "(select count(*) from rdb$triggers t where t.rdb$relation_name = c.rdb$relation_name) "
                        "from rdb$relation_constraints c "
                        "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
                        "where c.rdb$constraint_type = 'PRIMARY KEY' order by 1");
  QList<QPair<QString, QString>> keyed;
  QStringList withoutTrigger;
  while (q.next()) {
    if (q.value(2).toInt() > 0) keyed << qMakePair(q.value(0).toString(), q.value(1).toString());
    else withoutTrigger << q.value(0).toString();
  }
  q.finish();
  EXPECT_EQ(withoutTrigger, QStringList({"MISALLANIOUS", "OPENTABEL", "PAYMETHOD"}))
      << "only tables whose rows come with their keys go without a key trigger";

  // The highest key among the rows the schema brings along. EXPENSECAT ends at 56, so its null key
  // must become 57 and its -1 key 58; a generator left at its start would collide with a seeded
  // row or leave a gap.
  const QHash<QString, int> lastSeeded = {{"EXPENSECAT", 56}, {"CREGNAME", 5}, {"USERS", 1}, {"BANKACC", 1}};
  for (const auto& [table, key] : keyed) {
    const int before = Value(QString("select coalesce(max(%1), 0) from %2").arg(key, table)).toInt();
    if (lastSeeded.contains(table)) {
      EXPECT_EQ(before, lastSeeded[table]) << table.toStdString();
    }
    // Only the key column is given, so this also needs every other column of these tables to
    // accept a row without a value for it.
    ExecSql(Connection.Db(), QString("insert into %1 (%2) values (null)").arg(table, key));
    ExecSql(Connection.Db(), QString("insert into %1 (%2) values (-1)").arg(table, key));
    // Only keys above the earlier maximum are read, which leaves out the seeded rows. A table that
    // was empty has before = 0 and must show 1 and 2.
    const QStringList keys = Column(QString("select %1 from %2 where %1 > ? order by 1").arg(key, table), {before});
    EXPECT_EQ(keys, QStringList({QString::number(before + 1), QString::number(before + 2)})) << table.toStdString();
  }

  // The names the program looks generators up by: the rule's long form, its short form past 31
  // characters, and the cash book's own.
  for (const char* generator : {"GEN_PRODUCT_PRODUCTID", "GEN_RELATEDSUPPP_RELATEDSUPPPID", "GEN_PRODUCTSSOLDID",
                                "GEN_PRICESPECIALID", "GEN_TRACKPRICEID", "GEN_TRANSACTID", "GEN_BOOKOUTITEM_BOOKOUTITEM"})
    EXPECT_EQ(Value("select count(*) from rdb$generators where rdb$generator_name = ?", {generator}), "1") << generator;
}

TEST_F(BaselineSchemaTest, CarriesTheRowsReleaseScriptsRelyOn) {
  EXPECT_EQ(Column("select MYINFOID || ':' || YOURKEY || ':' || DBVERSION from YOURINFO"), QStringList{"1:1:3.0.0.01"});

  // Sorted by key, and the keys are checked to run from 1 to 18, so list position n holds method n
  // + 1: position 6 is method 7. value() gives an empty string past the end, so a short list fails
  // the comparison without a crash.
  const QStringList methods = Column("select METHOD from PAYMETHOD order by PAYMETHODID");
  EXPECT_EQ(Column("select PAYMETHODID from PAYMETHOD order by 1").join(','),
            "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18");
  EXPECT_EQ(methods.value(0), "Cash");
  EXPECT_EQ(methods.value(1), "Credit Card");
  EXPECT_EQ(methods.value(2), "Cheque");
  EXPECT_EQ(methods.value(6), "Bank Transfer");
  EXPECT_EQ(Column("select NAME from CREGNAME order by CREGNAMEID"),
            QStringList({"CDrawer01", "CDrawer02", "CDrawer03", "CDrawer04", "CDrawer05"}));

  // Each condition must find exactly one row, written as key and type. 'ASSET' and 'ASSETS' are
  // two separate types here, with keys 46 and 47, so neither may be folded into the other.
  const struct {
    const char* where;
    const char* expected;
  } ledger[] = {
      {"EXPENSECAT = 'CREDITORS'", "45:CASH FLOW"}, {"EXPENSECAT = 'DEBTORS'", "56:CASH FLOW"},
      {"EXPENSECATID = 33", "33:EXPENSE"},          {"EXPENSECATID = 44", "44:EXPENSE"},
      {"EXPTYPE = 'ASSET'", "46:ASSET"},            {"EXPTYPE = 'ASSETS'", "47:ASSETS"},
      {"EXPENSECAT = 'STOCK'", "9:STOCK"},
  };
  for (const auto& l : ledger)
    EXPECT_EQ(Column(QString("select EXPENSECATID || ':' || EXPTYPE from EXPENSECAT where %1").arg(l.where)),
              QStringList{l.expected})
        << l.where;
  EXPECT_EQ(Column("select count(*) from EXPENSECAT where EXPENSECAT in "
                   "('CASH ON HAND', 'EQUITY', 'LONG TERM LIABILITIES', 'SUSPENSE ACCOUNT')"),
            QStringList{"0"}) << "rows that release scripts insert";

  // After the grants of the release scripts the administrator holds every right once.
  ASSERT_EQ(Column("select USERID from USERS"), QStringList{"1"});
  // Stands in for the grants of the release scripts by adding these seven rights to every user.
  for (int right : {58, 59, 60, 61, 67, 73, 77})
    ExecSql(Connection.Db(), "insert into ACCESS (USERID, ACCESSNUMBER) select USERID, ? from USERS", {right});
  // 1 to 88 without the three left out makes 85 rights, so the schema itself has to bring 78. The
  // lists are compared with their duplicates, so a right that the schema already grants and the
  // loop adds again would fail the test.
  QStringList expected;
  for (int right = 1; right <= 88; ++right)
    if (right != 16 && right != 38 && right != 81) expected << QString::number(right);
  EXPECT_EQ(Column("select ACCESSNUMBER from ACCESS where USERID = 1 order by ACCESSNUMBER"), expected);

  // A system flag of 0 picks out the procedures that are not Firebird's own, so any further
  // procedure in the schema fails this check.
  EXPECT_EQ(Column("select rdb$procedure_name from rdb$procedures where rdb$system_flag = 0"),
            QStringList{"P_INSERTBUTTONS"});
}

}  // namespace
