// The main form's services and access rights on a real store database: commit, the company row, the
// error and trace log, order numbers, printer roles, the temp-folder clean-up, and CheckAccess.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace {

struct LogRow {
  QString log, method, oldValue, newValue;
  int user;
};

class ServicesTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
    Form = std::make_unique<TMainForm>();
    Reader.Database = DbPath;
    Reader.Open();
  }
  void TearDown() override {
    Form.reset();
    Reader.Close();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Main() { return Db->QueltoDBConnection.Db(); }
  // What another program sees: only committed rows.
  QSqlQuery Committed(const QString& sql, const QVariantList& params = {}) { return ExecSql(Reader.Db(), sql, params); }
  std::vector<LogRow> Log() {
    std::vector<LogRow> rows;
    QSqlQuery q = Committed("select ERRORLOG, ERP_METHOD, ERP_OLDVALUE, ERP_NEWVALUE, ERP_USERID from E_REPORT order by ERP_ID");
    while (q.next())
      rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                      q.value(4).toInt()});
    return rows;
  }
  // Makes every commit of a transaction that set FAIL_COMMIT fail, as a commit refused by the server.
  void RefuseCommitsThatAsk() {
    TFDConnection ddl("ddl");
    ddl.Database = DbPath;
    ddl.Open();
    ExecSql(ddl.Db(), "create exception E_TEST_COMMIT 'commit refused'");
    ExecSql(ddl.Db(),
            "create trigger T_TEST_COMMIT active on transaction commit as begin "
            "if (rdb$get_context('USER_TRANSACTION', 'FAIL_COMMIT') = '1') then exception E_TEST_COMMIT; end");
    // Database triggers are read when a connection attaches.
    Db->MainTransaction.Rollback();
    ASSERT_TRUE(Db->QueltoDBConnection.Reconnect());
    Db->MainTransaction.StartTransaction();
  }
  void AskToFailCommit() {
    ExecSql(Main(), "execute block as declare r int; begin r = rdb$set_context('USER_TRANSACTION', 'FAIL_COMMIT', '1'); end");
  }

  std::unique_ptr<TMainForm> Form;
  TFDConnection Reader{"reader"};
};

TEST_F(ServicesTest, CommitWorkAlwaysLeavesAnOpenTransaction) {
  Db->MainTransaction.Commit();
  ASSERT_FALSE(Db->MainTransaction.Active());
  EXPECT_TRUE(Form->CommitWork());  // nothing to commit: only starts one
  EXPECT_TRUE(Db->MainTransaction.Active());

  ExecSql(Main(), "update YOURINFO set COMPANY = 'Shop' where YOURKEY = 1");
  EXPECT_FALSE(Committed("select 1 from YOURINFO where COMPANY = 'Shop'").next());
  EXPECT_TRUE(Form->CommitWork());
  EXPECT_TRUE(Db->MainTransaction.Active());
  EXPECT_TRUE(Committed("select 1 from YOURINFO where COMPANY = 'Shop'").next());
}

TEST_F(ServicesTest, AFailedCommitIsReportedAndRolledBack) {
  RefuseCommitsThatAsk();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("could not be saved");
  ExecSql(Main(), "update YOURINFO set COMPANY = 'Lost' where YOURKEY = 1");
  AskToFailCommit();
  EXPECT_FALSE(Form->CommitWork());
  EXPECT_TRUE(Db->MainTransaction.Active());
  EXPECT_FALSE(Committed("select 1 from YOURINFO where COMPANY = 'Lost'").next());
  // The new transaction works and commits.
  ExecSql(Main(), "insert into USERS (USERID, FIRSTNAME) values (77, 'Kept')");
  EXPECT_TRUE(Form->CommitWork());
  EXPECT_TRUE(Committed("select 1 from USERS where FIRSTNAME = 'Kept'").next());
  const auto log = Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].log.startsWith("Commit failed")) << log[0].log.toStdString();
}

TEST_F(ServicesTest, TraceSurvivesTheRollbackOfItsSavePoint) {
  Form->The_UserID = 7;
  ExecSql(Main(), "update YOURINFO set COMPANY = 'Half' where YOURKEY = 1");
  EXPECT_TRUE(Form->LogError("Journey", -1, "addProduct", "0", "19.99"));
  // The trace committed nothing of the save point.
  EXPECT_FALSE(Committed("select 1 from YOURINFO where COMPANY = 'Half'").next());
  Db->MainTransaction.Rollback();
  EXPECT_FALSE(Committed("select 1 from YOURINFO where COMPANY = 'Half'").next());
  const auto log = Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].log, "Journey");
  EXPECT_EQ(log[0].method, "addProduct");
  EXPECT_EQ(log[0].oldValue, "0");
  EXPECT_EQ(log[0].newValue, "19.99");
  EXPECT_EQ(log[0].user, 7);
}

TEST_F(ServicesTest, LogErrorNeverBreaksTheCaller) {
  // Long texts are cut to their columns instead of losing the row.
  EXPECT_TRUE(Form->LogError("Journey", 3, QString(200, 'm'), "a", "b"));
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].method, QString(150, 'm'));
  // A log the database refuses gives false, no exception, and the next row gets a free key.
  {
    TFDConnection ddl("ddl");
    ddl.Database = DbPath;
    ddl.Open();
    ExecSql(ddl.Db(), "create exception E_TEST_LOG 'refused'");
    ExecSql(ddl.Db(), "create trigger T_TEST_LOG for E_REPORT before insert as begin "
                      "if (new.ERRORLOG = 'refuse') then exception E_TEST_LOG; end");
  }
  EXPECT_FALSE(Form->LogError("refuse", 3, "x"));
  EXPECT_TRUE(Form->LogError("after", 3, "x"));
  const auto log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].log, "after");
  EXPECT_TRUE(Db->MainTransaction.Active());
}

// While a batch is open the trace waits in memory and goes out in one transaction when the outermost batch
// closes; an error goes out at once, after the trace that led to it. Every row keeps the time of its call.
TEST_F(ServicesTest, TraceOfABatchIsWrittenWhenItCloses) {
  const QDateTime start(QDate(2024, 5, 6), QTime(9, 0));
  platform::Clock::SetFixed(start);
  const auto times = [&] {
    QStringList t;
    QSqlQuery q = Committed("select ERRORTIME from E_REPORT order by ERP_ID");
    while (q.next()) t << q.value(0).toDateTime().toString("HH:mm:ss");
    return t;
  };
  Form->BeginLogBatch();
  EXPECT_TRUE(Form->LogError("Journey", 3, "first"));
  Form->BeginLogBatch();  // a nested batch joins the outer one
  platform::Clock::Advance(1000);
  EXPECT_TRUE(Form->LogError("Journey", 3, "second"));
  Form->EndLogBatch();
  EXPECT_TRUE(Log().empty()) << "nothing is written before the outermost batch closes";

  platform::Clock::Advance(1000);
  EXPECT_TRUE(Form->LogError("Sale not saved", 3, "error"));
  ASSERT_EQ(Log().size(), 3u) << "an error takes the waiting trace with it";
  platform::Clock::Advance(1000);
  EXPECT_TRUE(Form->LogError("Journey", 3, "after the error"));
  EXPECT_EQ(Log().size(), 3u);
  platform::Clock::Advance(5000);
  Form->EndLogBatch();

  std::vector<QString> methods;
  for (const LogRow& row : Log()) methods.push_back(row.method);
  EXPECT_EQ(methods, (std::vector<QString>{"first", "second", "error", "after the error"}));
  EXPECT_EQ(times(), (QStringList{"09:00:00", "09:00:01", "09:00:02", "09:00:03"}));
  Form->EndLogBatch();  // one close too many does nothing
  EXPECT_TRUE(Form->LogError("Journey", 3, "alone"));
  EXPECT_EQ(Log().size(), 5u) << "without a batch each row is written at once";
  platform::Clock::Reset();
}

// A save's trace runs to a hundred rows and more: they are written several to a statement, and every row
// keeps its place, its time and its values, however many there are.
TEST_F(ServicesTest, ALongTraceIsWrittenWholeAndInOrder) {
  const QDateTime start(QDate(2024, 5, 6), QTime(9, 0));
  platform::Clock::SetFixed(start);
  for (const int n : {1, 16, 37}) {
    ExecSql(Main(), "delete from E_REPORT");
    ASSERT_TRUE(Form->CommitWork());
    Form->BeginLogBatch();
    for (int i = 0; i < n; ++i) {
      platform::Clock::Advance(1000);
      // An empty old value and a long text among them.
      EXPECT_TRUE(Form->LogError("Journey", i, QStringLiteral("step %1").arg(i), i % 5 == 0 ? QString() : QString::number(i),
                                 QString(i == 7 ? 150 : 3, QLatin1Char('x'))));
    }
    Form->EndLogBatch();
    const std::vector<LogRow> rows = Log();
    ASSERT_EQ(rows.size(), size_t(n));
    QSqlQuery q = Committed("select ERRORTIME from E_REPORT order by ERP_ID");
    for (int i = 0; i < n; ++i) {
      const LogRow& r = rows[size_t(i)];
      EXPECT_EQ(r.log, "Journey");
      EXPECT_EQ(r.method, QStringLiteral("step %1").arg(i)) << n << " rows";
      EXPECT_EQ(r.oldValue, i % 5 == 0 ? QString() : QString::number(i));
      EXPECT_EQ(r.newValue, QString(i == 7 ? 150 : 3, QLatin1Char('x')));
      EXPECT_EQ(r.user, i);
      ASSERT_TRUE(q.next());
      EXPECT_EQ(q.value(0).toDateTime(), start.addSecs(1 + i + (n == 1 ? 0 : n == 16 ? 1 : 17)));
    }
  }
  platform::Clock::Reset();
}

// The trace of a batch can ride in the commit of the save unit it belongs to: committed, it is there once;
// when that commit fails, the log connection writes it once, in its order, with the error row after it.
TEST_F(ServicesTest, TraceWrittenIntoASaveUnitIsKeptOnceWhateverItsCommitDoes) {
  RefuseCommitsThatAsk();
  testsupport::ScopedDialogs dialogs;
  for (const bool commitFails : {false, true}) {
    SCOPED_TRACE(commitFails ? "the commit fails" : "the commit goes through");
    ExecSql(Main(), "delete from E_REPORT");
    ExecSql(Main(), "update YOURINFO set COMPANY = 'Shop' where YOURKEY = 1");
    ASSERT_TRUE(Form->CommitWork());
    Form->BeginLogBatch();
    EXPECT_TRUE(Form->LogError("Journey", 3, "first"));
    EXPECT_TRUE(Form->LogError("Journey", 3, "second"));
    ExecSql(Main(), "update YOURINFO set COMPANY = 'Unit' where YOURKEY = 1");
    Form->WriteLogBatchInto(Main());
    EXPECT_TRUE(Log().empty()) << "the trace waits for the unit's commit";
    if (commitFails) {
      AskToFailCommit();
      dialogs->ExpectMessage("could not be saved");
    }
    const bool committed = Form->CommitWork();
    EXPECT_EQ(committed, !commitFails);
    Form->LogBatchUnitEnded(committed);
    EXPECT_TRUE(Form->LogError("Journey", 3, "after"));
    Form->EndLogBatch();

    std::vector<QString> methods;
    for (const LogRow& row : Log()) methods.push_back(row.method);
    if (commitFails) {
      // The failed commit's own error row went out at once, with the trace before it.
      EXPECT_EQ(methods, (std::vector<QString>{"first", "second", "CommitWork", "after"}));
    } else {
      EXPECT_EQ(methods, (std::vector<QString>{"first", "second", "after"}));
    }
    EXPECT_EQ(Committed("select 1 from YOURINFO where COMPANY = 'Unit'").next(), !commitFails);
  }
}

// A log row the save unit refuses halfway leaves none of the batch in the unit: the log connection writes
// the whole batch once after the unit's commit.
TEST_F(ServicesTest, TraceRefusedInsideASaveUnitIsWrittenOnceByTheLog) {
  {
    TFDConnection ddl("ddl");
    ddl.Database = DbPath;
    ddl.Open();
    ExecSql(ddl.Db(), "create exception E_TEST_LOG 'refused'");
    ExecSql(ddl.Db(), "create trigger T_TEST_LOG for E_REPORT before insert as begin "
                      "if (new.ERP_METHOD = 'second' and rdb$get_context('USER_TRANSACTION', 'REFUSE_LOG') = '1') "
                      "then exception E_TEST_LOG; end");
  }
  Db->MainTransaction.Rollback();
  ASSERT_TRUE(Db->QueltoDBConnection.Reconnect());
  Db->MainTransaction.StartTransaction();
  Form->BeginLogBatch();
  for (const char* method : {"first", "second", "third"}) EXPECT_TRUE(Form->LogError("Journey", 3, method));
  ExecSql(Main(), "execute block as declare r int; begin r = rdb$set_context('USER_TRANSACTION', 'REFUSE_LOG', '1'); end");
  EXPECT_FALSE(Form->WriteLogBatchInto(Main()));
  EXPECT_TRUE(Form->CommitWork());
  Form->LogBatchUnitEnded(true);
  Form->EndLogBatch();
  std::vector<QString> methods;
  for (const LogRow& row : Log()) methods.push_back(row.method);
  EXPECT_EQ(methods, (std::vector<QString>{"first", "second", "third"}));
}

TEST_F(ServicesTest, CompanyInformation) {
  EXPECT_EQ(Form->Get_CompInfo("DBVersion").isEmpty(), false);
  EXPECT_TRUE(Form->Set_CompInfo("Company", "My Shop"));
  EXPECT_EQ(Form->Get_CompInfo("Company"), "My Shop");
  EXPECT_TRUE(Committed("select 1 from YOURINFO where COMPANY = 'My Shop'").next());
  EXPECT_TRUE(Form->Set_CompInfo("SignedIn", "TRUE"));
  EXPECT_EQ(Form->Get_CompInfo("SignedIn"), "True");
  EXPECT_TRUE(Form->Set_CompInfo("SignedIn", "false"));
  EXPECT_EQ(Form->Get_CompInfo("SignedIn"), "False");
  EXPECT_TRUE(Form->Set_CompInfo("VATReg", "yes"));
  EXPECT_EQ(Form->Get_CompInfo("VATReg"), "yes");
  EXPECT_THROW(Form->Get_CompInfo("NoSuchField"), EDatabaseError);
  EXPECT_THROW(Form->Get_CompInfo("Company from USERS --"), EDatabaseError);

  // Failed writes are reported: unknown field, missing row.
  EXPECT_FALSE(Form->Set_CompInfo("NoSuchField", "x"));
  ExecSql(Main(), "delete from YOURINFO");
  EXPECT_TRUE(Form->CommitWork());
  EXPECT_EQ(Form->Get_CompInfo("Company"), "N\\A");
  EXPECT_FALSE(Form->Set_CompInfo("Company", "x"));
  const auto log = Log();
  ASSERT_EQ(log.size(), 2u);
  for (const auto& row : log) {
    EXPECT_EQ(row.method, "Set_CompInfo");
    EXPECT_TRUE(row.log.startsWith("Company information not saved")) << row.log.toStdString();
  }
}

TEST_F(ServicesTest, DoneBy) {
  ExecSql(Main(), "insert into USERS (USERID, FIRSTNAME, LASTNAME, UACTIVE) values (5, 'Ann', 'Lee', true)");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Done by Ann Lee").ExpectMessage("Information not available");
  EXPECT_EQ(Form->DoneBy(5, false), "Ann Lee");
  EXPECT_EQ(Form->DoneBy(5, true), "Ann Lee");
  EXPECT_EQ(Form->DoneBy(99, true), "N\\A");
}

TEST_F(ServicesTest, OrderNumbers) {
  platform::Registry reg;
  QString prefix;
  reg.WriteString("General", "OrderPrefix", "T");
  EXPECT_EQ(Form->Table_Number(prefix, 0), 1);  // nothing stored yet
  EXPECT_EQ(prefix, "T");

  // The till's own count.
  reg.WriteBool("Slip", "GlobalOrderNum", false);
  reg.DeleteValue("Slip", "TableNumber");
  EXPECT_EQ(Form->Table_Number(prefix, 1), 1);
  EXPECT_EQ(Form->Table_Number(prefix, 1), 2);
  EXPECT_EQ(Form->Table_Number(prefix, 0), 2);

  // The shared generator, restarted.
  reg.WriteBool("Slip", "GlobalOrderNum", true);
  EXPECT_TRUE(Form->Set_NextOrder_GenValue(40));
  EXPECT_EQ(reg.ReadInteger("Slip", "TableNumber", 0), 40);
  EXPECT_EQ(Form->Table_Number(prefix, 1), 41);
  EXPECT_EQ(Form->Table_Number(prefix, 0), 41);

  // A generator that fails is reported, never -1.
  {
    TFDConnection ddl("ddl");
    ddl.Database = DbPath;
    ddl.Open();
    Db->MainTransaction.Commit();
    ExecSql(ddl.Db(), "drop sequence GEN_ORDERNUMBER");
    Db->MainTransaction.StartTransaction();
  }
  EXPECT_THROW(Form->Table_Number(prefix, 1), platform::Exception);
  EXPECT_EQ(reg.ReadInteger("Slip", "TableNumber", 0), 41);
  EXPECT_FALSE(Form->Set_NextOrder_GenValue(5));
  EXPECT_EQ(reg.ReadInteger("Slip", "TableNumber", 0), 41);
  const auto log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].method, "Table_Number");
  EXPECT_EQ(log[1].method, "Set_NextOrder_GenValue");
}

TEST_F(ServicesTest, PrinterRoles) {
  Form->InstalledPrinters = [] { return QStringList{"PDF", "Oki-C332", "EPSON_TM_T20"}; };
  platform::Registry reg;
  reg.WriteString("Slip", "oki", "oki-c332");
  reg.WriteString("Slip", "thermal", "Star_TSP100");
  reg.WriteString("Slip", "kitchen6", "epson_tm_t20");
  testsupport::ScopedDialogs dialogs;

  int index = -5;
  QString printer;
  EXPECT_TRUE(Form->GetPrinterIndex(index, "inv_p", printer));  // letter case does not matter
  EXPECT_EQ(index, 1);
  EXPECT_EQ(printer, "oki-c332");
  EXPECT_TRUE(Form->GetPrinterIndex(index, "kitchen6_p"));
  EXPECT_EQ(index, 2);

  // Not installed: reported, and no other printer takes its documents.
  dialogs->ExpectMessage("Star_TSP100");
  index = -5;
  EXPECT_FALSE(Form->GetPrinterIndex(index, "slip_p", printer));
  EXPECT_EQ(index, -5);
  // No printer for the role, or no such role: false, index unchanged, nothing shown.
  EXPECT_FALSE(Form->GetPrinterIndex(index, "kitchen2_p"));
  EXPECT_FALSE(Form->GetPrinterIndex(index, "label_p"));
  EXPECT_EQ(index, -5);

  Form->InstalledPrinters = [] { return QStringList(); };
  dialogs->ExpectMessage("No printers were found on the system");
  EXPECT_FALSE(Form->GetPrinterIndex(index, "inv_p"));
  EXPECT_EQ(index, 0);
}

TEST_F(ServicesTest, GuidsAndTempFolder) {
  const QString a = Form->Get_System_Guid(), b = Form->Get_System_Guid();
  EXPECT_NE(a, b);
  EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$").match(a).hasMatch());

  for (const char* f : {"temp/REPORT.TXT", "temp/x.log.old", "temp/a.tmp", "temp/sub/keep.txt", "temp/sub/b.zip",
                        "temp/empty/c.tmp"})
    Home.WriteFile(f, "x");
  TMainForm::Clear_Folder(Home.Path("temp"));
  for (const char* f : {"temp/REPORT.TXT", "temp/x.log.old", "temp/sub/keep.txt"}) EXPECT_TRUE(QFile::exists(Home.Path(f))) << f;
  for (const char* f : {"temp/a.tmp", "temp/sub/b.zip", "temp/empty"}) EXPECT_FALSE(QFileInfo::exists(Home.Path(f))) << f;
}

}  // namespace
