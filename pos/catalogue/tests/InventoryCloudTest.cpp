// The inventory's cloud catalogue commands on a real store: which cloud services each starts after its
// question (none on No), and the "vosk sync" audit rows of every product, also through the loopback server.
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenuBar>
#include <gtest/gtest.h>

#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/catalogue/tests/InventoryScreenTest.h"

namespace {

using backoffice::kHolder;

// Fixture shared by the tests below. A test inserts its products, commits them, opens the screen
// with Shown(), runs a command and then reads the result from the dialogs or from Audit().
class InventoryCloudTest : public backoffice::BackOfficeTest {
protected:
  // The base comes first because the steps after it use what it prepares. The move to a private
  // server, when wanted, is made before the user is set and before a test can open the screen. The
  // user set here is the one expected in the audit rows.
  void SetUp() override {
    BackOfficeTest::SetUp();
    if (ThroughServer()) Server = MoveToPrivateServer();
    Form->The_UserID = kHolder;
  }
  // Waits up to 20 seconds for the running totals to reach zero before the form is destroyed, and
  // destroys the form before the base is torn down. Tests that never called Shown() skip this.
  void TearDown() override {
    if (Inventory) {
      QTRY_COMPARE_WITH_TIMEOUT(Inventory->TotalsRunning(), 0, 20000);
      Inventory.reset();
    }
    BackOfficeTest::TearDown();
  }
  // Read in SetUp(), not in a constructor, so that a derived fixture's override takes effect.
  virtual bool ThroughServer() const { return false; }
  // Only the id and name vary. Nothing is committed here; the caller does that once after its last
  // product.
  void Product(int id, const QString& name) {
    ExecSql(Sql(),
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, COSTPRICE, VATINC, QUANTITY, "
            "QUANTITYTOTAL, UNIT) values (?, ?, 'FRUIT', 10, 5, 'yes', 3, 3, 'unit')",
            {id, name});
  }
  // The returned form stays owned by the fixture: the reference is good until TearDown() or
  // another call, which replaces the form. Totals are waited for so that a test starts on an idle
  // screen.
  TViewPForm& Shown() {
    Inventory = std::make_unique<TViewPForm>();
    Inventory->resize(1024, 740);
    Inventory->show();
    QApplication::processEvents();
    WaitTotals();
    return *Inventory;
  }
  void WaitTotals() { inventorytest::WaitTotals(*Inventory); }
  // Matches the object name, not the caption, and searches submenus too. Gives null when no action
  // has that name, so callers must check.
  QAction* Action(const QString& name) {
    for (QAction* a : Inventory->MainMenu->findChildren<QAction*>())
      if (a->objectName() == name) return a;
    return nullptr;
  }
  // Rows come in PTRACKID order, so comparing the whole list also checks the order of writing.
  QList<QVariantList> Audit() {
    QList<QVariantList> rows;
    QSqlQuery q = ExecSql(Sql(), "select PRODUCTID, SUPPID, TTYPE, DUSERID, PRODUCTNAME from TRACKPRODUCT order by PTRACKID");
    while (q.next()) rows << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)};
    return rows;
  }
  std::unique_ptr<TViewPForm> Inventory;
  // Null unless ThroughServer() is true. It is released with the fixture object, hence after
  // TearDown() has closed the form.
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

struct RCloudCase {
  const char* Name;
  const char* Action;         // the menu item's name
  const char* Question;       // "" when the command asks nothing
  // Not used when Question is empty.
  int Answer;
  QStringList Services;       // what the cloud services said, in order: not available, or no cloud id
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RCloudCase; a failure then prints the case's name instead of raw bytes.
void PrintTo(const RCloudCase& c, std::ostream* os) { *os << c.Name; }

class CloudCommandTest : public InventoryCloudTest, public ::testing::WithParamInterface<RCloudCase> {};

// The product uploads are built: a store without a cloud id is told that nothing was sent.
const QString kReceive = "Receive cloud products",
              kNoSyncId = "This store has no Vosk Sync ID: nothing was sent.", kSync = "Sync";
const char kSendQ[] = "Would you like to send updated products to the Vosk?";
const char kUploadQ[] = "Would you like to send all your products to the Vosk?";
const char kCheckQ[] = "Check Vosk for updated products?\r\nNote - your product QTY will not be impacted.";
const char kImportQ[] = "Import all products from the Vosk?\r\nNote - your product QTY will not be impacted.";

// Must stay below the QString constants it copies: within one source file, such objects are
// initialised in order of definition.
const RCloudCase kCloudCases[] = {
    // "Sync will run in background" is not told: nothing started.
    {"ReceiveUpdatesAsksNothing", "ReceiveVoskUpdates1", "", 0, {kReceive}},
    {"SendUpdatesStartsNothingWithoutACloudId", "Sync2", "", 0, {kNoSyncId}},
    {"SendProductChangesNo", "Uploadallproductssincelastsync1", kSendQ, platform::mrNo, {}},
    {"SendProductChangesYes", "Uploadallproductssincelastsync1", kSendQ, platform::mrYes,
     {kNoSyncId, kNoSyncId, kSync}},
    {"UploadAllNo", "Uploadmyproductstothevosk1", kUploadQ, platform::mrNo, {}},
    {"UploadAllYes", "Uploadmyproductstothevosk1", kUploadQ, platform::mrYes, {kNoSyncId, kSync}},
    {"OpenSync", "Sync1", "", 0, {kSync}},
    {"SyncProductsNo", "Syncproducts1", kCheckQ, platform::mrNo, {}},
    {"SyncProductsYes", "Syncproducts1", kCheckQ, platform::mrYes, {kReceive}},
    {"AllProductsNo", "UpdateInsertAllProducts1", kImportQ, platform::mrNo, {}},
    {"AllProductsCancelled", "UpdateInsertAllProducts1", kImportQ, platform::mrCancel, {}},
    {"AllProductsYes", "UpdateInsertAllProducts1", kImportQ, platform::mrYes, {kReceive}},
};

TEST_P(CloudCommandTest, Case) {
  const RCloudCase& c = GetParam();
  Shown();
  QAction* a = Action(c.Action);
  ASSERT_NE(a, nullptr) << c.Action;
  testsupport::ScopedDialogs dialogs;
  // Tests the first character, as "" is a valid pointer. The question is queued ahead of the
  // services' messages because it is asked first.
  if (*c.Question) dialogs->ExpectMessage(c.Question, c.Answer);
  // The product download is built: signed out, it logs its job as cancelled and says nothing.
  QStringList unavailable = c.Services;
  // removeAll returns how many entries it took out, which is also the number of cancelled jobs
  // expected in the log at the end.
  const qsizetype receives = unavailable.removeAll(kReceive);
  // The sync screen asks for its own right ("Vosk Sync"), which the holder lacks: given up, it stays shut.
  for (const QString& s : unavailable) {
    // The empty optional stands for giving up the prompt. This is an input, not a message, so the
    // count below leaves it out.
    if (s == kSync) dialogs->ExpectInput("Enter a user code that may authorise: Vosk Sync", std::nullopt);
    else dialogs->ExpectMessage(s == kNoSyncId ? s : NotAvailable(s));
  }
  a->trigger();
  // Catches a message too many or too few. SendProductChangesYes lists three services, one of them
  // kSync, and asks a question: 3 - 1 + 1 = 3. OpenSync gives 1 - 1 + 0 = 0.
  EXPECT_EQ(dialogs->Messages().size(), unavailable.size() - unavailable.count(kSync) + (*c.Question ? 1 : 0))
      << dialogs->Messages().join(" | ").toStdString();
  // Also run for the No and Cancel cases, where the count must be 0: a declined command may not
  // even log a job.
  QSqlQuery jobs = ExecSql(Sql(), "select count(*) from VOSK_SYNC_LOG where VSL_JOB_NAME = 'Import : products' and "
                                  "VSL_STATUS = 'cancelled'");
  ASSERT_TRUE(jobs.next());
  EXPECT_EQ(jobs.value(0).toInt(), receives);
}

// The lambda's result becomes the test's suffix, so each Name in the table must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Inventory, CloudCommandTest, ::testing::ValuesIn(kCloudCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(InventoryCloudTest, TheMenusSitWhereTheStaffLookForThem) {
  Shown();
  QMenu* cloud = Inventory->MainMenu->findChild<QMenu*>("QueltoVosk1");
  ASSERT_NE(cloud, nullptr);
  EXPECT_EQ(cloud->title(), "Vosk - Cloud");
  QMenu* update = Inventory->MainMenu->findChild<QMenu*>("VoskSync1");
  ASSERT_NE(update, nullptr);
  EXPECT_EQ(update->title(), "Vosk Update");
  // The parent's title pins the nesting, which finding the menu by name alone would not show.
  EXPECT_EQ(qobject_cast<QMenu*>(update->parent())->title(), "Import");
}

// With no products, Yes still ends in "Done" and leaves the audit table empty.
TEST_F(InventoryCloudTest, SyncWithPOSOnAnEmptyCatalogueWritesNothingAndSaysDone) {
  Shown();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Vosk products not in this POS will be removed.", platform::mrYes);
  dialogs->ExpectMessage("Done");
  Inventory->SyncVoskWithPOS1Click();
  EXPECT_TRUE(Audit().isEmpty());
}

class InventoryCloudServerTest : public InventoryCloudTest {
protected:
  bool ThroughServer() const override { return true; }
};

// Answers No first, then Yes. "Done" is queued only after the first click, since No should end
// silently. Were No to write rows as well, callers would find them doubled, such as six for three
// products.
void SyncEveryProduct(TViewPForm& inventory) {
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Vosk products not in this POS will be removed.", platform::mrNo);
  inventory.SyncVoskWithPOS1Click();
  dialogs->ExpectMessage("Vosk products not in this POS will be removed.", platform::mrYes);
  dialogs->ExpectMessage("Done");
  inventory.SyncVoskWithPOS1Click();
}

TEST_F(InventoryCloudTest, SyncWithPOSRecordsEveryProductOnceAfterYes) {
  // Inserted out of order on purpose: the audit is expected as 1, 2, 3, so it can't just follow
  // the order of insertion. The name is picked by id - 1, so 3 is Cherry.
  for (int id : {3, 1, 2}) Product(id, QStringList{"Apple", "Banana", "Cherry"}[id - 1]);
  Commit();
  SyncEveryProduct(Shown());
  // Drops anything left uncommitted and starts afresh, so Audit() shows only what the command
  // itself committed.
  Db->MainTransaction.Rollback();
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Audit(), (QList<QVariantList>{{1, -1, "vosk sync", kHolder, "Apple"},
                                          {2, -1, "vosk sync", kHolder, "Banana"},
                                          {3, -1, "vosk sync", kHolder, "Cherry"}}));
}

TEST_F(InventoryCloudServerTest, ARefusedRowWritesNoneAndIsToldNotDone) {
  for (int id : {1, 2, 3}) Product(id, QStringList{"Apple", "Banana", "Cherry"}[id - 1]);
  ExecSql(Sql(), "create exception E_NO_AUDIT 'audit refused'");
  // Committed on its own so that the exception exists before the trigger that names it is created.
  Commit();
  // Refuses product 3 only. Products 1 and 2 would be accepted, so an empty audit proves that one
  // refusal undoes the whole batch.
  ExecSql(Sql(), "create trigger T_NO_AUDIT for TRACKPRODUCT before insert as begin if (new.PRODUCTID = 3) then "
                 "exception E_NO_AUDIT; end");
  Commit();
  TViewPForm& inventory = Shown();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Vosk products not in this POS will be removed.", platform::mrYes);
    // Expected in place of "Done".
    dialogs->ExpectMessage("The products were not recorded for the sync; nothing was written.");
    inventory.SyncVoskWithPOS1Click();
  }
  Db->MainTransaction.Rollback();
  Db->MainTransaction.StartTransaction();
  EXPECT_TRUE(Audit().isEmpty());
}

TEST_F(InventoryCloudServerTest, SyncWithPOSThroughTheServer) {
  for (int id : {1, 2}) Product(id, QStringList{"Apple", "Banana"}[id - 1]);
  Commit();
  SyncEveryProduct(Shown());
  Db->MainTransaction.Rollback();
  Db->MainTransaction.StartTransaction();
  // Two products and one Yes give two rows; four would mean that the No had written too.
  EXPECT_EQ(Audit().size(), 2);
}

}  // namespace
