// POS data of one store taken into another: the export of a store replays into a fresh one with its
// products, buttons and staff while this store keeps its stock and its staff's codes; a file whose text
// is anything but the export's plain INSERTs is refused whole, with nothing changed.
#include "platform/Registry.h"
#include "shared/DMGlobal.h"
#include "pos/sync/PosDataImport.h"
#include "pos/sync/tests/SyncImportFixture.h"

namespace {

using namespace synctest;

// These tests run the import form against POS data archives and then read the store back to see
// what changed. The archives come from a second store's export, from hand-written INSERT texts
// zipped on the spot, or from the fake cloud. Setup rows go in through the till's own connection
// and are committed at once, because the checks read through a separate connection that sees
// committed rows only. The dialog text expected is scripted before each import, since the import
// raises it while it runs.
class PosDataImportTest : public SyncImportTest {
protected:
  // A query that returns no row gives an invalid QVariant, which toInt turns into 0, so use it for
  // counts and not to tell a missing row from a zero.
  int Count(const QString& sql, const QVariantList& params = {}) { return Store(sql, params).toInt(); }
  // Runs on the till's own connection and commits, so that Store's separate reader can see the
  // row; a new transaction is then opened for whatever the form does next.
  void Exec(const QString& sql, const QVariantList& params = {}) {
    ExecSql(Db->QueltoDBConnection.Db(), sql, params);
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
};

TEST_F(PosDataImportTest, AnotherStoresExportArrivesWholeAndThisStoreKeepsItsStockAndCodes) {
  // The other store: a product and a button of its own, a user with a code, and stock this store has not.
  const QString other = Home.Path("other.fdb");
  testsupport::CopyTemplateStoreDatabase(other);
  {
    // The connection and its transaction live in this block alone, so they are gone before the
    // export below opens the same database file.
    TFDConnection c("other-store");
    c.Database = other;
    c.Open();
    TFDTransaction t(c);
    t.StartTransaction();
    // 880001 exists in the other store only, while 880002 will exist in both; the 99 on each makes
    // any stock carried over easy to spot.
    ExecSql(c.Db(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY) values (880001, 'Exported Pie', 99)");
    ExecSql(c.Db(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY) values (880002, 'Both Stores', 99)");
    ExecSql(c.Db(), "insert into BUTTONS (BID, \"NAME\") values (880001, 'Pie Button')");
    ExecSql(c.Db(), "insert into USERS (USERID, FIRSTNAME, USERKEY) values (880001, 'Other Staff', 'other-code')");
    t.Commit();
  }
  QString file;
  {
    TDM_Global module;
    module.QueltoDBConnection.Database = other;
    module.QueltoDBConnection.Open();
    QString message;
    file = module.ExportMasterData(Home.Path("dataImport/"), message);
  }
  // This store: stock on a product both stores know, and a user's code.
  const int known = 880002;
  // Same id and name as the other store's row but with 7 instead of 99, so the figure left after
  // the import tells whose stock was kept.
  Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY) values (?, 'Both Stores', 7)", {known});
  const int user = Store("select min(USERID) from USERS").toInt();
  Exec("update USERS set USERKEY = 'kept-code' where USERID = ?", {user});
  // Set before the import because the checks below expect the other store's staff to arrive too.
  platform::Registry().WriteBool("ButtonImport", "Users", true);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Sync completed successfully");
    EXPECT_TRUE(Form->ImportPosDataFile(file, false));
  }
  // The pie had 99 in the other store and is new here, so it must start from 0.
  EXPECT_EQ(Count("select count(*) from PRODUCT where PRODUCTNAME = 'Exported Pie' and QUANTITY = 0"), 1)
      << "its stock is the other store's, not this one's";
  EXPECT_EQ(Count("select count(*) from BUTTONS where \"NAME\" = 'Pie Button'"), 1);
  EXPECT_EQ(Count("select count(*) from PRODUCT where PRODUCTID = ? and QUANTITY = 7", {known}), 1);
  EXPECT_EQ(Count("select count(*) from USERS where USERID = ? and USERKEY = 'kept-code'", {user}), 1);
  EXPECT_EQ(Count("select count(*) from USERS where FIRSTNAME = 'Other Staff' and USERKEY is null"), 1)
      << "the export carries no codes";
  // A step of 0 reads the generator without moving it. It has to have climbed into the range of
  // the imported ids, or products created later would be numbered from below them and could run
  // into them.
  EXPECT_GE(Store("select gen_id(GEN_PRODUCT_PRODUCTID, 0) from RDB$DATABASE").toLongLong(), 880001);
}

TEST_F(PosDataImportTest, AnythingButTheExportsPlainInsertsIsRefusedWhole) {
  // A correct row that goes first into every bad archive. An import that kept the good entries and
  // dropped the bad ones would leave this category behind.
  const QByteArray category = "INSERT INTO CATEGORY (CATEGORYID , CATEGORY  ) VALUES ( 990001 , 'ONLY'  );\r\n";
  // This statement is acceptable by itself, so where it is reused the refusal comes from what was
  // added: the DELETE after it, or the entry name it is filed under.
  const QByteArray product = "INSERT INTO PRODUCT (PRODUCTID , PRODUCTNAME  ) VALUES ( 990001 , 'X'  );";
  const struct {
    const char* why;
    // The name inside the zip. It matters as much as the text, because an INSERT must name the
    // same table as its entry.
    QString entry;
    QByteArray text;
  } cases[] = {
      {"a second statement", "PRODUCT.txt", product + " DELETE FROM USERS;"},
      {"another table's name", "PRODUCT.txt", "INSERT INTO USERS (USERID , FIRSTNAME  ) VALUES ( 990001 , 'X'  );"},
      {"a name that climbs", "../PRODUCT.txt", product},
      {"a function call", "PRODUCT.txt",
       "INSERT INTO PRODUCT (PRODUCTID , PRODUCTNAME  ) VALUES ( gen_id(GEN_PRODUCT_PRODUCTID, 1) , 'X'  );"},
      {"a sub-select", "PRODUCT.txt",
       "INSERT INTO PRODUCT (PRODUCTID , PRODUCTNAME  ) VALUES ( 990001 , (select first 1 USERKEY from USERS)  );"},
      {"a table not of the export", "CLIENTDETAILS.txt", "INSERT INTO CLIENTDETAILS (CLIENTID  ) VALUES ( 990001  );"},
      {"a column the table has not", "PRODUCT.txt", "INSERT INTO PRODUCT (PRODUCTID , NO_SUCH  ) VALUES ( 990001 , 'X'  );"},
      {"a user's code", "USERS.txt", "INSERT INTO USERS (USERID , USERKEY  ) VALUES ( 990001 , 'X'  );"},
      {"a value its column cannot hold", "PRODUCT.txt", "INSERT INTO PRODUCT (PRODUCTID , PRODUCTNAME  ) VALUES ( 'abc' , 'X'  );"},
      {"a text left open", "PRODUCT.txt", "INSERT INTO PRODUCT (PRODUCTID , PRODUCTNAME  ) VALUES ( 990001 , 'X  );"},
  };
  platform::Registry().WriteBool("ButtonImport", "Users", true);
  // Committed before the counts are taken, so it belongs to the baseline; it would go missing if
  // an import emptied PRODUCT and did not put it back.
  Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (990100, 'Stays')");
  const int categories = Count("select count(*) from CATEGORY");
  const int products = Count("select count(*) from PRODUCT");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Home.WriteBytes("bad.zip", testsupport::MakeZip({{"CATEGORY.txt", category}, {c.entry, c.text}}));
    {
      testsupport::ScopedDialogs dialogs;
      dialogs->ExpectMessage("Please try again. Error Loading");
      EXPECT_FALSE(Form->ImportPosDataFile(Home.Path("bad.zip"), false));
    }
    EXPECT_EQ(Count("select count(*) from CATEGORY"), categories) << "nothing of the file is kept";
    EXPECT_EQ(Count("select count(*) from PRODUCT"), products);
    // Two cases try to add this user, one through PRODUCT.txt and one through USERS.txt with a
    // code.
    EXPECT_EQ(Count("select count(*) from USERS where USERID = 990001"), 0);
  }
  // A file that does not exist is reported with its own message, not with the loading error of the
  // cases above.
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("POS data file not found");
  EXPECT_FALSE(Form->ImportPosDataFile(Home.Path("missing.zip"), false));
}

// Before the take-in the whole stock is kept on a snapshot sheet; afterwards every product holds what it
// had, and a pack in step with its component follows it under the recipes taken in (its stale count goes,
// the component is not moved a second time), while a "units" recipe keeps its own count.
TEST_F(PosDataImportTest, TheStockIsSnapshotFirstAndPacksFollowTheirComponentAfterwards) {
  // The counts are picked so that each rule gives a different figure: 48 cans at 24 a tray make 2
  // trays, not the 5 recorded, and at 2 a punch would make 24 punches, not the 3 recorded.
  Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY) values (880101, 'Loose Can', 48)");
  Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY) values (880102, 'Can Tray', 5)");
  Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY) values (880103, 'Can Punch', 3)");
  Home.WriteBytes("recipes.zip",
                 testsupport::MakeZip({{"MAKE.txt",
                                        "INSERT INTO MAKE (LINKID , PRODUCTID , PRODUCTLINK , QUANTITY , MAKETYPE  ) "
                                        "VALUES ( 1 , 880102 , 880101 , 24 , 'consists'  );\r\n"
                                        "INSERT INTO MAKE (LINKID , PRODUCTID , PRODUCTLINK , QUANTITY , MAKETYPE  ) "
                                        "VALUES ( 2 , 880103 , 880101 , 2 , 'units'  );\r\n"}}));
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Sync completed successfully");
    ASSERT_TRUE(Form->ImportPosDataFile(Home.Path("recipes.zip"), false));
  }
  // Correcting the tray from 5 to 2 must not be booked against the cans; at 24 a tray that would
  // shift them by 3 x 24 = 72.
  EXPECT_EQ(Store("select QUANTITY from PRODUCT where PRODUCTID = 880101").toDouble(), 48);
  EXPECT_EQ(Store("select QUANTITY from PRODUCT where PRODUCTID = 880102").toDouble(), 2) << "48 cans make 2 trays";
  EXPECT_EQ(Store("select QUANTITY from PRODUCT where PRODUCTID = 880103").toDouble(), 3);

  EXPECT_EQ(Count("select count(*) from STOCKTAKES where STOCKTAKE starting with 'Stock holding prior to button "
                  "import ' and STOCKTAKE_TYPE = 'snapShotAll' and PROCESS_STATUS = 'Complete'"),
            1);
  const int sheet = Store("select max(STOCKTAKEID) from STOCKTAKES where STOCKTAKE_TYPE = 'snapShotAll'").toInt();
  // The tray reads 5 here and 2 in PRODUCT, which shows the sheet was written before the packs
  // were recalculated.
  EXPECT_EQ(Store("select QTY from TRACKQTYUPDATE where STOCKTAKEID = ? and PRODUCTID = 880102", {sheet}).toDouble(), 5)
      << "the tray's count as it stood before";
  // The sheet covers every product, including those the recipe file never mentions.
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE where STOCKTAKEID = ?", {sheet}),
            Count("select count(*) from PRODUCT"));

  // A file refused whole leaves no snapshot behind either.
  const int sheets = Count("select count(*) from STOCKTAKES");
  Home.WriteBytes("bad.zip", testsupport::MakeZip({{"MAKE.txt", "DELETE FROM MAKE;"}}));
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Please try again. Error Loading");
  EXPECT_FALSE(Form->ImportPosDataFile(Home.Path("bad.zip"), false));
  EXPECT_EQ(Count("select count(*) from STOCKTAKES"), sheets);
}

// The cloud's POS data lands in temp/, is copied to "PosImport.zip" and taken in.
TEST_F(PosDataImportTest, TheCloudsPosDataIsDownloadedThenTakenIn) {
  Serve(testsupport::MakeZip({{"BUTTONS.txt", "INSERT INTO BUTTONS (BID , \"NAME\"  ) VALUES ( 770001 , 'Cloud Button'  );"}}));
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Sync completed successfully");
    Form->ReceivePOSDataFromVosk(true);
    // Waiting runs the event loop, which lets the download go on. It stays inside the block so
    // that the scripted dialog is still in place when the import reports.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form->PosDataRunning(); }, 60000));
  }
  const auto calls = Peer->CallsOf("Export_CSV_Data");
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].Sent.at(0).toString(), "pos full");
  // One row in the whole table: the buttons taken in replace the list and are not added to it.
  EXPECT_EQ(Count("select count(*) from BUTTONS"), 1);
  EXPECT_EQ(Count("select count(*) from BUTTONS where \"NAME\" = 'Cloud Button'"), 1);
  EXPECT_TRUE(QFile::exists(Home.Path("temp/PosImport.zip")));
}

}  // namespace
