// Closing the main form: refusals while work runs, what a close saves and clears, and the closing of the
// shared tables.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "pos/core/DMUnit.h"
#include "pos/core/DMod6U.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace {

// Counting replaces the sales screen's done step, so a test can see that a close was passed on to
// it without that screen being there.
class TClosingMainForm : public TMainForm {
public:
  int DoneClicks = 0;
  void CashForm_DoneButtonClick() override { ++DoneClicks; }
};

// The fixture opens the data modules and the main transaction before it builds the form, and
// points the global MainForm at it, so that a close finds the tables, the transaction and the form
// it works on. Tests then set busy slots or flags on the form and call close or one of its query
// methods.
class ShutdownTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    // A failed assertion here ends SetUp, and the test body is then skipped. TearDown still runs,
    // with Form empty, which reset accepts.
    ASSERT_TRUE(CreateApplicationDataModules(Modules));
    Db->MainTransaction.StartTransaction();
    Form = std::make_unique<TClosingMainForm>();
    MainForm = Form.get();
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp: the form first, then the data modules whose tables
    // it uses, then the database.
    Form.reset();
    MainForm = nullptr;
    Modules.Modules.clear();
    StoreDbTest::TearDown();
  }

  TApplicationDataModules Modules;
  std::unique_ptr<TClosingMainForm> Form;
  QObject Request;  // stands for a running cloud request
};

const QString kClosing = "Quelto Point Of Sale closing connections, please wait a moment\nBusy: ";

TEST_F(ShutdownTest, RunningRequestRefusesTheCloseNamingTheLastBusySlot) {
  struct Case {
    // The slots are given as pointers to members, so a table of cases can name them without a form
    // and the loop applies them to the current one.
    std::vector<QPointer<QObject> TMainForm::*> busy;
    QString named;
  };
  // With two slots busy, the form's own checking order decides which is named, not the order in
  // this list: the first case names its second entry, the third case its first.
  const Case cases[] = {
      {{&TMainForm::fManageCon_products, &TMainForm::fManageCon_5}, "fManageCon_5"},
      {{&TMainForm::fManageCon_CallBack}, "fManageCon_CallBack"},
      {{&TMainForm::fManageCon_purchaseOrder, &TMainForm::fManageCon_users}, "fManageCon_purchaseOrder"},
      {{&TMainForm::fManageCon_database}, "fManageCon_database"},
  };
  for (const Case& c : cases) {
    for (auto slot : c.busy) (*Form).*slot = &Request;
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(kClosing + c.named);
    // The form is shown first, because the test also checks that a refused close leaves it on the
    // screen.
    Form->show();
    EXPECT_FALSE(Form->close()) << c.named.toStdString();
    // Comparing the complete text also catches anything added after the slot's name.
    EXPECT_EQ(dialogs->Messages().value(0), kClosing + c.named);
    EXPECT_TRUE(Form->isVisible());
    // The slots are freed again, otherwise the next case would find them busy too and could name
    // the wrong one.
    for (auto slot : c.busy) (*Form).*slot = nullptr;
  }
}

TEST_F(ShutdownTest, CashUpCheckIgnoresTheDatabaseUploadOnlyWhenAsked) {
  Form->fManageCon_database = &Request;
  QString message;
  // The second argument leaves out the database upload: with true the busy slot is passed over,
  // with false it refuses and is named in the message.
  EXPECT_TRUE(Form->CloseQuery_CheckCashup(message, true));
  EXPECT_FALSE(Form->CloseQuery_CheckCashup(message, false));
  EXPECT_EQ(message, "Busy: fManageCon_database");
  EXPECT_TRUE(Form->CloseQueryCheck(message, true));

  // The upload is still running here, so this shows that the flag excuses that slot alone: another
  // busy slot still refuses.
  Form->fQueltoSendNotify_3 = &Request;
  EXPECT_FALSE(Form->CloseQuery_CheckCashup(message, true));
  EXPECT_EQ(message, "Busy: fQueltoSendNotify_3");
}

TEST_F(ShutdownTest, FinishedRequestNoLongerBlocks) {
  // The slot is a QPointer, which turns null when its object is deleted. A request that frees
  // itself thus releases the close without anyone clearing the slot.
  auto* request = new QObject;
  Form->fManageCon_GRV = request;
  QString message;
  EXPECT_FALSE(Form->CloseQueryCheck(message, false));
  delete request;  // the request ended and freed itself
  EXPECT_TRUE(Form->CloseQueryCheck(message, false));
}

TEST_F(ShutdownTest, WorkersAndTheSalesScreenRefuseTheClose) {
  Form->show();
  {
    // Each block raises one flag and lowers it before the next, so that a refusal can be put down
    // to that flag alone.
    Form->f_Build_GL_SyncThread_Running = true;
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Quelto Point Of Sale is busy building your ledger. Please wait.");
    EXPECT_FALSE(Form->close());
    Form->f_Build_GL_SyncThread_Running = false;
  }
  {
    Form->f_Snapshot_Thread_Running = true;
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Quelto Point Of Sale running a product snapshot please wait\n");
    EXPECT_FALSE(Form->close());
    Form->f_Snapshot_Thread_Running = false;
  }
  {
    // An open sales screen refuses the close without a message: the close runs the done step once.
    Form->CashFormVis = true;
    testsupport::ScopedDialogs dialogs;
    EXPECT_FALSE(Form->close());
    EXPECT_EQ(Form->DoneClicks, 1) << "the sales screen's done step runs instead";
    EXPECT_TRUE(dialogs->Messages().isEmpty());
    Form->CashFormVis = false;
  }
  EXPECT_TRUE(Form->isVisible());
}

TEST_F(ShutdownTest, CloseSavesTheSettingsCommitsAndClearsTheTempFolder) {
  // The slip number is changed in memory only; finding 417 in the registry afterwards shows that
  // the close wrote it.
  Form->SlipNumber = 417;
  Home.WriteFile("temp/keep.txt", "x");
  Home.WriteFile("temp/run.LOG", "x");
  Home.WriteFile("temp/slip.pdf", "x");
  Home.WriteFile("temp/sub/old.zip", "x");
  // This runs in the main transaction opened by SetUp and is left uncommitted, so it is up to the
  // close to keep it.
  ExecSql(Db->QueltoDBConnection.Db(), "update YOURINFO set COMPANY = 'Closed Shop' where YOURKEY = 1");
  TFDTable& users = DataModule1->UserTable;
  users.Open();
  DMod6->Table("YourInfo")->Open();

  testsupport::ScopedDialogs dialogs;
  Form->show();
  EXPECT_TRUE(Form->close());

  platform::Registry r;
  EXPECT_EQ(r.ReadString("Slip", "SlipNumber", ""), "417");
  EXPECT_EQ(r.ReadString("Program", "Location", ""), Home.Folder());
  // Folders are listed too, so a leftover sub would show. The text file and the log stay, the log
  // in spite of its upper-case ending, while slip.pdf and sub with its zip are gone.
  QStringList left = QDir(Home.Path("temp")).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
  left.sort();
  EXPECT_EQ(left, QStringList({"keep.txt", "run.LOG"}));
  EXPECT_FALSE(users.Active());
  EXPECT_FALSE(DMod6->Table("YourInfo")->Active());

  // A second connection sees committed data only. The main one would also show its own pending
  // change and prove nothing.
  TFDConnection reader("reader");
  reader.Database = DbPath;
  reader.Open();
  QSqlQuery q = ExecSql(reader.Db(), "select COMPANY from YOURINFO where YOURKEY = 1");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "Closed Shop") << "the close commits the main transaction";
}

TEST_F(ShutdownTest, CloseAllTablesClosesEveryTableOfTheDataModules) {
  int opened = 0;
  for (const auto& module : Modules.Modules)
    for (TFDTable* table : module->Tables()) {
      try {
        table->Open();
        // Reached only if Open did not throw, so tables missing from this schema are left out of
        // the sum below.
        ++opened;
      } catch (const EDatabaseError&) {
        // A table this schema does not have stays closed.
      }
    }
  testsupport::ScopedDialogs dialogs;  // a name no module has would show "DB could not be closed"
  Form->Close_All_Tables();
  QStringList stillOpen;
  for (const auto& module : Modules.Modules)
    for (TFDTable* table : module->Tables())
      if (table->Active()) stillOpen << module->ClassName() + "." + table->Name;
  // The 79 shared tables close; the few tables the screens keep to themselves are left to them.
  EXPECT_EQ(opened - stillOpen.size(), 79) << "still open: " << stillOpen.join(", ").toStdString();
  // The sum does not tell which tables closed, so two of them are checked by name.
  EXPECT_FALSE(stillOpen.contains("TDataModule1.UserTable"));
  EXPECT_FALSE(stillOpen.contains("TDMod9.SpecialPriceCat"));
}

}  // namespace
