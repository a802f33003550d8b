// The application data modules: made in their order on the store connection, and the main form's
// refresh services over their tables.
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "pos/core/DM2U.h"
#include "pos/core/DM3U.h"
#include "pos/core/DM4.h"
#include "pos/core/DMUnit.h"
#include "pos/core/DMod5U.h"
#include "pos/core/DMod6U.h"
#include "pos/core/DMod7U.h"
#include "pos/core/DMod8U.h"
#include "pos/core/Dmod4U.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

// Checks that the data modules are created together on the open store connection, can be freed
// with tables open, and leave nothing behind when creation fails. The fixture builds them in
// SetUp, after the base class has prepared the store database, and the holder owns them while
// globals such as DataModule1 and DMod9 point at the same objects. The derived fixture adds a main
// form and rows changed behind open tables, so a test can tell by "Old" or "New" whether the
// refresh reached a table.
class DataModulesTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    ASSERT_TRUE(CreateApplicationDataModules(Modules));
  }
  TApplicationDataModules Modules;
};

TEST_F(DataModulesTest, NineModulesInTheirOrderWithEveryTableOnTheMainTransaction) {
  QStringList order;
  for (const auto& m : Modules.Modules) order << m->ClassName();
  EXPECT_EQ(order, QStringList({"TDataModule1", "TDataModule2", "TDataModule3", "TDMod4", "TDMod5", "TDMod6",
                                "TDMod7", "TDMod8", "TDMod9"}));
  // The global is a plain pointer to the last module the holder owns, so it is only usable while
  // the holder keeps that module.
  EXPECT_EQ(DMod9, Modules.Modules.back().get());
  int tables = 0;
  for (const auto& m : Modules.Modules) {
    for (TFDTable* t : m->Tables()) {
      ++tables;
      EXPECT_EQ(t->Transaction, &Db->MainTransaction) << t->Name.toStdString();
      EXPECT_FALSE(t->Active()) << "creating a module opens nothing";
      // Every table exists in a new store database and yields its key.
      t->Open();
      EXPECT_FALSE(t->KeyField().isEmpty()) << t->Name.toStdString();
    }
  }
  // One term per module in creation order, 98 tables in all; adding or removing a table in a
  // module means changing its term here.
  EXPECT_EQ(tables, 17 + 4 + 7 + 9 + 5 + 9 + 7 + 17 + 23);
  EXPECT_EQ(DataModule1->Table("ProductTabel"), &DataModule1->ProductTabel);
  EXPECT_EQ(DMod9->perbarcode.IndexFieldNames(), "PERBARCODEID");
  // The key look-up builds its generator name from the table name as the program writes it.
  EXPECT_GT(Db->GetNextGenValue(&DataModule1->OpenTableTemp, false), 0);
  // The first module still has its tables open from the loop above, so this shows that the destroy
  // step itself closes them.
  Modules.Modules.front()->DataModuleDestroy();
  EXPECT_FALSE(DataModule1->ProductTabel.Active());
}

// Each module closes its tables while they still exist, whoever frees it and in whatever order.
TEST_F(DataModulesTest, EveryModuleIsFreedWithItsTablesOpen) {
  // Returns the table count so the caller can also prove that a module has tables; with none, the
  // test would pass without having opened anything.
  const auto openAll = [](TQueltoDataModule& m) {
    for (TFDTable* t : m.Tables()) t->Open();
    return m.Tables().size();
  };
  for (const auto& m : Modules.Modules) EXPECT_GT(openAll(*m), 0) << m->ClassName().toStdString();
  // Front to back: the opposite of the holder's own order.
  while (!Modules.Modules.empty()) Modules.Modules.erase(Modules.Modules.begin());

  auto owner = std::make_unique<QObject>();
  const QList<TQueltoDataModule*> owned = {new TDataModule1(owner.get()), new TDataModule2(owner.get()),
                                           new TDataModule3(owner.get()), new TDMod4(owner.get()),
                                           new TDMod5(owner.get()),       new TDMod6(owner.get()),
                                           new TDMod7(owner.get()),       new TDMod8(owner.get()),
                                           new TDMod9(owner.get())};
  for (TQueltoDataModule* m : owned) openAll(*m);
  // Counts direct children only: nine means the modules registered with the owner and nothing else
  // did, so a table parented to the owner would raise the count.
  EXPECT_EQ(owner->children().size(), 9);
  // Freed as the owner's children.
  owner.reset();
}

TEST_F(DataModulesTest, AModuleThatCannotBeMadeLeavesNoneBehind) {
  // The modules from SetUp have to go first, otherwise the null checks on the globals below would
  // find those instead of the result of the failed creation.
  Modules.Modules.clear();
  TdmDBConnection* connection = dmDBConnection;
  dmDBConnection = nullptr;
  TApplicationDataModules holder;
  QList<int> made;
  EXPECT_FALSE(CreateApplicationDataModules(holder, [&](int i) { made << i; }));
  // Put back before the checks, because the fixture's later clean-up runs with this global too.
  dmDBConnection = connection;
  // The callback reports progress by index; an empty list shows that creation failed before the
  // first module was reported.
  EXPECT_TRUE(made.isEmpty());
  EXPECT_TRUE(holder.Modules.empty());
  EXPECT_EQ(DataModule1, nullptr);
  EXPECT_EQ(DMod9, nullptr);
}

TEST_F(DataModulesTest, ReopenListRefusesDeletesSilently) {
  // The refusal comes back as a false result that the caller has to check; no exception is
  // expected.
  TFDQuery* q = DataModule1->Query("ReopenTable_TempQ");
  EXPECT_FALSE(q->Delete());
}

class RefreshTest : public DataModulesTest {
protected:
  void SetUp() override {
    DataModulesTest::SetUp();
    Form = std::make_unique<TMainForm>();
    MainForm = Form.get();
    Db->MainTransaction.StartTransaction();
    ExecSql(Db->QueltoDBConnection.Db(), "insert into CATEGORY (CATEGORY) values ('Old')");
    ExecSql(Db->QueltoDBConnection.Db(), "insert into MAKER (PRODUCER) values ('Old')");
    // Both tables are opened before the updates below, so they hold "Old" while the database
    // already has "New". The updates run on the same connection and stay uncommitted, so a refresh
    // inside this transaction can see them.
    DataModule2->CatagorieTable.Open();
    DMod5->Maker.Open();
    // Another till renames both rows.
    ExecSql(Db->QueltoDBConnection.Db(), "update CATEGORY set CATEGORY = 'New'");
    ExecSql(Db->QueltoDBConnection.Db(), "update MAKER set PRODUCER = 'New'");
  }
  void TearDown() override {
    // The global is cleared before the form is destroyed, so it never points at a freed form.
    MainForm = nullptr;
    Form.reset();
    DataModulesTest::TearDown();
  }
  std::unique_ptr<TMainForm> Form;
};

TEST_F(RefreshTest, RefreshesOpenTablesAndCommits) {
  MainForm->RefreshAllTables();
  EXPECT_EQ(DataModule2->CatagorieTable.FieldByName("CATEGORY").AsString(), "New");
  EXPECT_EQ(DMod5->Maker.FieldByName("PRODUCER").AsString(), "New");
  EXPECT_FALSE(DataModule1->ProductTabel.Active()) << "closed tables stay closed";
  // The refresh commits and leaves a transaction running, so callers can go on working without
  // starting one.
  EXPECT_TRUE(Db->MainTransaction.Active());
  // Committed: a second connection sees the row.
  TdmDBConnection other(nullptr, "other");
  other.QueltoDBConnection.Database = DbPath;
  other.QueltoDBConnection.Open();
  EXPECT_TRUE(ExecSql(other.QueltoDBConnection.Db(), "select 1 from CATEGORY where CATEGORY = 'New'").next());
}

TEST_F(RefreshTest, PartnerEditionWithoutForcedSyncOnlyCommits) {
  // The owner name alone does not stop the refresh; the registry flag decides as well. With false
  // the table keeps "Old", and the same call with true brings "New".
  MainForm->gSystemOwner = "norvique";
  platform::Registry().WriteBool("CReg", "ForceVoskSync", false);
  MainForm->RefreshAllTables();
  EXPECT_EQ(DataModule2->CatagorieTable.FieldByName("CATEGORY").AsString(), "Old");
  platform::Registry().WriteBool("CReg", "ForceVoskSync", true);
  MainForm->RefreshAllTables();
  EXPECT_EQ(DataModule2->CatagorieTable.FieldByName("CATEGORY").AsString(), "New");
}

TEST_F(RefreshTest, ADatabaseErrorEndsTheRefreshSilently) {
  // OpenTableTemp refreshes before the categories; a table that went away fails its refresh.
  const QSqlDatabase db = Db->QueltoDBConnection.Db();
  ExecSql(db, "create table TMP_GONE (ID integer)");
  // The table has to be committed before it is used and dropped; this also commits the renamed
  // rows, so "Old" at the end can only come from a table that was not refreshed.
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  ExecSql(db, "insert into TMP_GONE (ID) values (1)");
  DataModule1->OpenTableTemp.SetTableName("TMP_GONE");
  // Opened while the table still exists, since the refresh passes over closed tables and the drop
  // would then go unnoticed.
  DataModule1->OpenTableTemp.Open();
  ExecSql(db, "drop table TMP_GONE");
  EXPECT_NO_THROW(MainForm->RefreshAllTables());
  // The error ends the whole refresh, not just the failing table: the categories come later and
  // keep their old row.
  EXPECT_EQ(DataModule2->CatagorieTable.FieldByName("CATEGORY").AsString(), "Old");
  EXPECT_TRUE(Db->MainTransaction.Active());
}

}  // namespace
