// The store's package into the tablet file, the staff list, and the product upkeep of the imports.
#include <QtCore/QFile>
#include <future>

#include "datamanager/DemoStore.h"
#include "platform/Currency.h"
#include "shared/DMGlobal.h"
#include "shared/DataSet.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/InstallationSecrets.h"
#include "testsupport/StoreDb.h"
#include "testsupport/ZipFiles.h"
#include "warehouse/tablet/tests/TabletDbFixture.h"

namespace {

using namespace tablettest;
using testsupport::ZipFileEntry;

class TabletLoadTest : public TabletDbTest {
protected:
  // The package goes to the same path on each call, so a later one overwrites the one before.
  QString Zip(const std::vector<ZipFileEntry>& entries) {
    const QString path = Home.Path("Quelto WH Docs/buttons.zip");
    Home.WriteBytes("Quelto WH Docs/buttons.zip", testsupport::MakeZip(entries));
    return path;
  }
  bool Sync(const QString& file, QString& message) {
    const bool ok = DM.SyncWithServer(message, file);
    DM.CommitWork();  // a fresh look at what the load committed
    return ok;
  }
  // The inner select sorts the values before they are joined, which makes the result comparable as
  // one string, such as "Pie,Tart". An empty table gives an empty string.
  QString Names(const QString& table, const QString& column) {
    return DM.Scalar("select group_concat(" + column + ", ',') from (select " + column + " from " + table +
                     " order by 1)")
        .toString();
  }
  // One insert statement as text, ended by a line break so that several can be joined into one
  // entry. The name goes between the quotes unescaped, so it must not contain an apostrophe.
  static QByteArray Product(int id, const char* name) {
    return QStringLiteral("INSERT INTO PRODUCT (PRODUCTID , PRODUCTNAME , RETAILPRICE  ) VALUES ( %1 , '%2' , 12.5  );\r\n")
        .arg(id)
        .arg(name)
        .toUtf8();
  }
  // The row 'Old' is the marker: if it is still there after a load, the table was kept; if it is
  // gone, the table was replaced.
  void SeedProduct() {
    DM.Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (1, 'Old')");
    DM.CommitWork();
  }
};

TEST_F(TabletLoadTest, TheDemoStoresPackageLoadsWhole) {
  const QString store = Home.Path("store.fdb");
  testsupport::CopyTemplateStoreDatabase(store);
  MakeInstallationSecrets();
  QStringList products, buttons;
  {
    // The block closes this connection before the module below opens the same database file.
    TFDConnection c("demo-store");
    c.Database = store;
    c.Open();
    FillDemoStore(c, StoredAccessCode);
  }
  QString file, message;
  {
    TDM_Global module;
    module.QueltoDBConnection.Database = store;
    module.QueltoDBConnection.Open();
    file = module.ExportMasterData(Home.Path("export/"), message);
    // The expected names are read from the store itself, not written out here, so the test follows
    // the demo data when that changes. The transaction only reads and is rolled back.
    TFDTransaction t(module.QueltoDBConnection);
    t.StartTransaction();
    QSqlQuery p = ExecSql(module.QueltoDBConnection.Db(), "select PRODUCTNAME from PRODUCT order by 1");
    while (p.next()) products << p.value(0).toString();
    QSqlQuery b = ExecSql(module.QueltoDBConnection.Db(), "select CAPTION from BUTTONS order by 1");
    while (b.next()) buttons << b.value(0).toString();
    t.Rollback();
  }
  // Without these two checks, an empty store would match an empty tablet file and the comparisons
  // below would prove nothing.
  ASSERT_FALSE(products.isEmpty());
  ASSERT_FALSE(buttons.isEmpty());
  ASSERT_TRUE(Sync(file, message)) << message.toStdString();
  EXPECT_EQ(message, "Sync completed successfully");
  EXPECT_EQ(Names("PRODUCT", "PRODUCTNAME"), products.join(','));
  EXPECT_EQ(Names("BUTTONS", "CAPTION"), buttons.join(','));
  EXPECT_GT(Count("select count(*) from BARCODE"), 0);
  EXPECT_GT(Count("select count(*) from USERS"), 0);
  EXPECT_EQ(Count("select count(*) from YOURINFO where YOURKEY = 1"), 1);
  // Money reads back exactly.
  QSqlQuery q = DM.Exec("select RETAILPRICE from PRODUCT where RETAILPRICE is not null limit 1");
  ASSERT_TRUE(q.next());
  // The raw amount must have no remainder below its last two digits, where an inexact floating
  // point price would show.
  EXPECT_EQ(platform::Currency::FromVariant(q.value(0)).Raw() % 100, 0);
}

TEST_F(TabletLoadTest, AnEntryReplacesItsTableAndTheStoresOwnTablesAreLeft) {
  SeedProduct();
  QString message;
  // SUPPLIER is a table the tablet file does not have. Its entry is passed over without making the
  // load fail, and no table is created for it.
  ASSERT_TRUE(Sync(Zip({{"PRODUCT.txt", Product(7, "Pie") + Product(8, "Tart")},
                        {"SUPPLIER.txt", "INSERT INTO SUPPLIER (SUPPLIERID , SUPPLIER  ) VALUES ( 1 , 'S'  );"}}),
                   message))
      << message.toStdString();
  EXPECT_EQ(message, "Sync completed successfully");
  // 'Old' is gone, so the entry's rows take the place of the earlier ones and are not merged with
  // them.
  EXPECT_EQ(Names("PRODUCT", "PRODUCTNAME"), "Pie,Tart");
  EXPECT_EQ(platform::Currency::FromVariant(DM.Scalar("select RETAILPRICE from PRODUCT where PRODUCTID = 7")).ToString(),
            platform::Currency::FromString(u"12.5").ToString());
  EXPECT_FALSE(DM.Db().tables().contains("SUPPLIER", Qt::CaseInsensitive));

  ASSERT_TRUE(Sync(Zip({{"PRODUCT.txt", ""}}), message));
  EXPECT_EQ(Count("select count(*) from PRODUCT"), 0) << "an empty entry empties its table";
}

TEST_F(TabletLoadTest, ARefusedEntryKeepsItsTableAndTheOthersStillLoad) {
  // Each case puts one bad entry beside a good BARCODE entry. Where a valid insert of product 9
  // comes before the bad statement, that insert has to be undone as well.
  const struct {
    const char* why;
    ZipFileEntry bad;
  } cases[] = {
      {"a name that climbs", {"../PRODUCT.txt", Product(9, "Climb")}},
      {"a table the file has not", {"NOSUCH.txt", "INSERT INTO NOSUCH (A  ) VALUES ( 1  );"}},
      {"a statement that is no insert", {"PRODUCT.txt", Product(9, "X") + "DROP TABLE BARCODE;\r\n"}},
      {"another table's insert", {"PRODUCT.txt", "INSERT INTO USERS (USERID  ) VALUES ( 1  );"}},
      {"a column the table has not", {"PRODUCT.txt", Product(9, "X") + "INSERT INTO PRODUCT (NOPE  ) VALUES ( 1  );"}},
      {"another extension", {"PRODUCT.sql", Product(9, "X")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // The good entry fills BARCODE in each round, so both tables are reset; otherwise a row from
    // the case before could pass for this one's result.
    DM.Exec("delete from PRODUCT");
    DM.Exec("delete from BARCODE");
    SeedProduct();
    QString message;
    // One refused entry makes the whole call return false, even though the other entry is loaded
    // and kept.
    EXPECT_FALSE(Sync(Zip({c.bad, {"BARCODE.txt", "INSERT INTO BARCODE (BARCODEID , BARCODE  ) VALUES ( 3 , '600'  );"}}),
                      message));
    // The message carries the entry's name as it stands in the package, for example
    // "../PRODUCT.txt".
    EXPECT_EQ(message, "Please try again. Error Loading " + c.bad.Name);
    EXPECT_EQ(Names("PRODUCT", "PRODUCTNAME"), "Old");
    EXPECT_EQ(Names("BARCODE", "BARCODE"), "600") << "the other entry loads";
    // The package lies in "Quelto WH Docs", so this is where "../PRODUCT.txt" would land if its
    // path were followed.
    EXPECT_FALSE(QFile::exists(Home.Path("PRODUCT.txt")));
  }
}

TEST_F(TabletLoadTest, AMissingOrBrokenPackageChangesNothing) {
  SeedProduct();
  QString message;
  EXPECT_FALSE(Sync(Home.Path("none.zip"), message));
  EXPECT_EQ(message, "POS data file not found");
  // The text starts with the letters of a zip signature but holds no archive, so the file is found
  // and then fails to load. The message gives its name without the folder.
  Home.WriteBytes("broken.zip", "PK not really a zip");
  EXPECT_FALSE(Sync(Home.Path("broken.zip"), message));
  EXPECT_EQ(message, "Please try again. Error Loading broken.zip");
  EXPECT_EQ(Names("PRODUCT", "PRODUCTNAME"), "Old");
}

TEST_F(TabletLoadTest, AWorkerLoadsOnItsOwnConnectionWhileTheScreenReads) {
  SeedProduct();
  // The screen's transaction has read: its snapshot does not stop the load.
  EXPECT_EQ(Count("select count(*) from PRODUCT"), 1);
  const QString file = Zip({{"PRODUCT.txt", Product(7, "Pie")}});
  QString message;
  // get() blocks this thread until the load is over, so the load cannot depend on the test thread
  // handling events meanwhile.
  bool ok = std::async(std::launch::async, [&] { return DM.SyncWithServer(message, file); }).get();
  EXPECT_TRUE(ok) << message.toStdString();
  // Ends the transaction that did the earlier read; the next query then starts from what the
  // worker committed.
  DM.CommitWork();
  EXPECT_EQ(Names("PRODUCT", "PRODUCTNAME"), "Pie");
}

TEST_F(TabletLoadTest, TheStaffList) {
  warehouse::TWarehouseMemTable users;
  // The result is a message for the user, and an empty string means that staff were found.
  EXPECT_EQ(DM.GetPOSUsers(users), "No users was found");
  DM.Exec("insert into USERS (USERID, FIRSTNAME) values (4, 'Ann'), (2, 'Bob')");
  EXPECT_EQ(DM.GetPOSUsers(users), "");
  ASSERT_EQ(users.RecordCount(), 2);
  // Ann was inserted first and also comes first by name, so Bob in front shows the order is by
  // USERID, 2 before 4.
  EXPECT_EQ(users.Value("Staff"), "Bob");
  EXPECT_EQ(users.Value("USERID"), "2");
}

class AddEditItemTest : public TabletDbTest {
protected:
  // Fixes the category, the amounts and the quantity, so a test names only what it varies. Of the
  // amounts, Row reads back 1.5 as the cost price and 3.1 as the retail price.
  bool Save(const QString& oldName, const QString& name, const QString& unit, const QString& bar = "",
            const QString& stock = "", const QString& guid = "") {
    return DM.AddEditItem(oldName, name, unit, bar, stock, "", "", "Food", 1.5, 2.25, 3.1, 4, guid);
  }
  QString Row(const QString& name) {
    QSqlQuery q = DM.Exec("select PRODUCTID, UNIT, SELPERKILOGRAM, COSTPRICE, RETAILPRICE, GUID, CATEGORIE, QUANTITY "
                          "from PRODUCT where PRODUCTNAME = ?",
                          {name});
    if (!q.next()) return "<none>";
    return QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                       platform::Currency::FromVariant(q.value(3)).ToString(),
                       platform::Currency::FromVariant(q.value(4)).ToString(), q.value(5).toString(),
                       q.value(6).toString(), q.value(7).toString()}
        .join('|');
  }
  // Sorted by type, then code, so the result does not depend on the order in which the codes were
  // saved.
  QString Names() {
    return DM.Scalar("select group_concat(TYPE || ':' || BARCODE, ',') from (select TYPE, BARCODE from BARCODE order by 1, 2)")
        .toString();
  }
};

TEST_F(AddEditItemTest, UnitsAndTheirPerKilogramFlag) {
  // KG, l and m are sold by measure and keep their spelling; uos is kept but is not. Anything
  // else, the empty unit included, is stored as "unit".
  const struct {
    const char* unit;
    const char* stored;
    const char* perKilogram;
  } cases[] = {{"KG", "KG", "yes"}, {"l", "l", "yes"}, {"m", "m", "yes"}, {"uos", "uos", "no"},
               {"box", "unit", "no"}, {"", "unit", "no"}};
  int id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    const QString name = QStringLiteral("Item %1").arg(++id);
    ASSERT_TRUE(Save("", name, c.unit));
    // The table starts empty, so the ids run 1, 2, 3 along with the counter. The empty place
    // between the bars is the GUID, which was not given.
    EXPECT_EQ(Row(name), QStringLiteral("%1|%2|%3|%4|%5||Food|4")
                             .arg(id)
                             .arg(c.stored, c.perKilogram, platform::Currency::FromString(u"1.5").ToString(),
                                  platform::Currency::FromString(u"3.1").ToString()));
  }
}

TEST_F(AddEditItemTest, ANameInAnyCaseUpdatesAndABlankOldNameInserts) {
  // An old name of spaces only counts as blank, so this inserts.
  ASSERT_TRUE(Save("  ", "Bread", "unit", "600", "", "G-1"));
  // "bREAD" finds Bread and renames it, so the count stays at one product.
  ASSERT_TRUE(Save("bREAD", "Brown Bread", "unit", "600"));
  EXPECT_EQ(Count("select count(*) from PRODUCT"), 1);
  EXPECT_EQ(Row("Brown Bread").section('|', 5, 5), "G-1") << "a blank GUID keeps the stored one";
  EXPECT_EQ(Count("select count(*) from BARCODE where TYPE = 'Bar C'"), 1) << "the same code is kept once";
  ASSERT_TRUE(Save("Brown Bread", "Brown Bread", "unit", "601", "S-1"));
  // Code 600 stays beside 601: saving a new code does not remove the earlier one.
  EXPECT_EQ(Names(), "Bar C:600,Bar C:601,Stock C:S-1") << "a changed code adds a row of its type";
  ASSERT_TRUE(Save("", "Rolls", "unit"));
  // The next free id: the updates above used none, so Rolls follows product 1.
  EXPECT_EQ(Row("Rolls").section('|', 0, 0), "2");
}

TEST_F(AddEditItemTest, TheProductAndItsCodesAreSavedTogetherOrNotAtAll) {
  ASSERT_TRUE(Save("", "Bread", "unit", "600"));
  // With the column renamed, writing a code fails while PRODUCT itself can still be written, which
  // would expose a product saved without its code.
  DM.Exec("ALTER TABLE BARCODE RENAME COLUMN TYPE TO KIND");
  DM.CommitWork();
  // A new product first, then a rename of an existing one: both kinds of save must throw and leave
  // no trace.
  EXPECT_THROW(Save("", "Cake", "unit", "700"), platform::Exception);
  EXPECT_THROW(Save("Bread", "Renamed", "unit", "601"), platform::Exception);
  // If a failed save had left its product change open in the transaction, this commit would make
  // it permanent and the checks below would find it.
  DM.CommitWork();
  EXPECT_EQ(Row("Cake"), "<none>");
  EXPECT_EQ(Row("Renamed"), "<none>");
  EXPECT_NE(Row("Bread"), "<none>");
}

}  // namespace
