// Settings that reach the store database's company, user and product columns: the company row written
// from the global settings file, the signed-in user's own cash register and the list of products whose
// cost is above their retail price. These need the store schema's YOURINFO company columns,
// USERS.CREG_NAME and PRODUCT.COSTPRICE/UNIT.
#include <gtest/gtest.h>

#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "platform/Currency.h"
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "pos/core/GlobalSettingsFile.h"
#include "pos/core/MainUnit.h"
#include "pos/core/SettingsFiles.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

// The fixture pairs the store database of the base class with a main form. A test passes settings
// text to Apply, which writes it to the settings file and has the form read it, and then compares
// the company row through Company or a query of its own.
class SettingsStoreSchemaTest : public testsupport::StoreDbTest {
 protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    // The first field of a settings line is a branch id, and the tests write WH-1 there. The row
    // must carry the same id, otherwise their lines would count as another branch's and set
    // nothing.
    Exec("update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-1' where YOURKEY = 1");
    fForm = std::make_unique<TMainForm>();
  }
  void TearDown() override {
    // The form goes before the base class takes its part down, so it does not outlive the database
    // set up ahead of it.
    fForm.reset();
    StoreDbTest::TearDown();
  }
  QSqlQuery Exec(const QString& sql, const QVariantList& params = {}) {
    return ExecSql(Db->QueltoDBConnection.Db(), sql, params);
  }
  // The company columns the file can set, as text.
  QMap<QString, QString> Company() {
    QSqlQuery q = Exec("select * from YOURINFO where YOURKEY = 1");
    // Without a company row the result is an empty map, so a lookup gives an empty text instead of
    // failing.
    if (!q.next()) return {};
    QMap<QString, QString> out;
    for (const TCompanyKey& k : GlobalCompanyKeys()) {
      const QVariant v = q.value(k.Column);
      // VAT is compared as an amount: going through Currency gives "16" however the driver would
      // write the column's number.
      out.insert(k.Column, QString(k.Column) == "VAT" ? platform::Currency::FromVariant(v).ToString() : v.toString());
    }
    return out;
  }
  bool Apply(const QString& text) {
    Home.WriteFile("files/settings.config", text);
    return fForm->Set_GlobalSetting(Home.Path("files/settings.config"));
  }
  TMainForm& Form() { return *fForm; }

 private:
  std::unique_ptr<TMainForm> fForm;
};

TEST_F(SettingsStoreSchemaTest, EveryCompanyKeySetsItsColumn) {
  // A line has eight fields: the branch, x, the word company, three empty ones, the key and the
  // value. The last line belongs to WH-2 and repeats cname; if the branch were not checked, "Other
  // Branch" would replace "Moon Market".
  ASSERT_TRUE(
      Apply("WH-1,x,company,,,,cname,Moon Market\n"
            "WH-1,x,company,,,,cvat,4100000001\n"
            "WH-1,x,company,,,,creg,2019/000001/07\n"
            "WH-1,x,company,,,,lic1,L1\n"
            "WH-1,x,company,,,,lic2,L2\n"
            "WH-1,x,company,,,,lic3,L3\n"
            "WH-1,x,company,,,,cweb,moon.example\n"
            "WH-1,x,company,,,,cemail,shop@moon.example\n"
            "WH-1,x,company,,,,ccell,0821234567\n"
            "WH-1,x,company,,,,cvatreg,YES\n"
            "WH-1,x,company,,,,cvatper,16\n"
            "WH-1,x,company,,,,street,1 Main Road\n"
            "WH-1,x,company,,,,building,Unit 4\n"
            "WH-1,x,company,,,,city,Durban\n"
            "WH-1,x,company,,,,postalcode,4001\n"
            "WH-1,x,company,,,,tell,0311234567\n"
            "WH-1,x,company,,,,fax,0317654321\n"
            "WH-1,x,company,,,,ccost,yes\n"
            "WH-2,x,company,,,,cname,Other Branch\n"));
  // The whole map is compared, so a key added to GlobalCompanyKeys needs a line in the file above
  // and an entry here. The file's YES is expected back as yes: the flag is stored in lower case.
  const QMap<QString, QString> expected = {
      {"COMPANY", "Moon Market"},
      {"VATREGNO", "4100000001"},
      {"COREGNO", "2019/000001/07"},
      {"LIQUORLICENSE", "L1"},
      {"LIQUORLICENSE_2", "L2"},
      {"LIQUORLICENSE_3", "L3"},
      {"WEBADDRESS", "moon.example"},
      {"EMAIL", "shop@moon.example"},
      {"CELL", "0821234567"},
      {"VATREG", "yes"},
      {"VAT", "16"},
      {"PHYSICALADDRESS", "1 Main Road"},
      {"BUILDING", "Unit 4"},
      {"CITYPH", "Durban"},
      {"POSTALCODEPH", "4001"},
      {"TEL", "0311234567"},
      {"FAX", "0317654321"},
      {"COST", "yes"},
  };
  EXPECT_EQ(Company(), expected);
}

TEST_F(SettingsStoreSchemaTest, AFileWithSomeCompanyKeysLeavesTheOthersAsTheyAre) {
  // The columns get known values first, so that a write which also reset the keys absent from the
  // file would show up below.
  Exec("update YOURINFO set COMPANY = 'Moon Market', VAT = 15, VATREG = 'yes', TEL = '031' where YOURKEY = 1");
  ASSERT_TRUE(
      Apply("WH-1,x,company,,,,cemail,new@moon.example\n"
            "WH-1,x,company,,,,cvatreg,No thanks\n"));
  const QMap<QString, QString> c = Company();
  EXPECT_EQ(c.value("EMAIL"), "new@moon.example");
  EXPECT_EQ(c.value("VATREG"), "no") << "anything but yes is no";
  EXPECT_EQ(c.value("COMPANY"), "Moon Market");
  EXPECT_EQ(c.value("VAT"), "15");
  EXPECT_EQ(c.value("TEL"), "031");

  // A VAT key that is there but empty is 0; one that is no number is skipped and the other keys apply.
  ASSERT_TRUE(Apply("WH-1,x,company,,,,cvatper,\n"));
  EXPECT_EQ(Company().value("VAT"), "0");
  ASSERT_TRUE(Apply("WH-1,x,company,,,,cvatper,15%\nWH-1,x,company,,,,tell,999\n"));
  // VAT is still the 0 of the previous file: "15%" is not read as 15. The tell line comes after
  // the bad one, so TEL turning 999 shows that reading went on.
  EXPECT_EQ(Company().value("VAT"), "0");
  EXPECT_EQ(Company().value("TEL"), "999");
}

TEST_F(SettingsStoreSchemaTest, TheCompanyWriteCommitsAndKeepsTheMainTransactionOpen) {
  Db->MainTransaction.StartTransaction();
  ASSERT_TRUE(Apply("WH-1,x,company,,,,cname,Committed Market\n"));
  EXPECT_TRUE(Db->MainTransaction.Active());
  // The rollback is the proof of the commit: a company write still pending in the main transaction
  // would be undone here, and the old name would come back.
  Db->MainTransaction.Rollback();
  EXPECT_EQ(Company().value("COMPANY"), "Committed Market");
}

TEST_F(SettingsStoreSchemaTest, AMissingCompanyRowIsCreatedForTheNotFoundBranch) {
  Exec("delete from YOURINFO");
  // With the row gone, the WH-1 from SetUp is gone too and the branch id reads N\A, with one
  // backslash. The file's line has to start with that same text to be taken as this branch's.
  EXPECT_EQ(CompanyBranchId(*Db), "N\\A");
  ASSERT_TRUE(Apply("N\\A,x,company,,,,cemail,shop@moon.example\n"));
  QSqlQuery q = Exec("select YOURKEY, DBVERSION, VERSION, COMPANY, EMAIL, MYINFOID from YOURINFO");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 1);
  EXPECT_EQ(q.value(1).toString(), "3.0.0.1");
  EXPECT_EQ(q.value(2).toString(), "3.4.84.0");
  // The file gives just an e-mail address, so the name comes from the row's creation, as do the
  // key and both version texts.
  EXPECT_EQ(q.value(3).toString(), kPlaceholderCompanyName);
  EXPECT_EQ(q.value(4).toString(), "shop@moon.example");
  EXPECT_GT(q.value(5).toInt(), 0);
  EXPECT_FALSE(q.next());
}

TEST_F(SettingsStoreSchemaTest, ASignedInUsersOwnCashRegisterWins) {
  // Register 2 is the till's own setting, the fallback. User 501 has register 3 and gets it; user
  // 502 has 0, which counts as none, and gets 2; user 999 has no USERS row and gets 2 as well.
  platform::Registry().WriteInteger("General", "CregID", 2);
  Exec("insert into USERS (USERID, CREG_NAME) values (501, 3)");
  Exec("insert into USERS (USERID, CREG_NAME) values (502, 0)");
  const struct {
    int user;
    int expected;
  } cases[] = {{501, 3}, {502, 2}, {999, 2}};
  for (const auto& c : cases) {
    Form().The_UserID = c.user;
    EXPECT_EQ(Form().Read_CReg_ID(), c.expected) << "user " << c.user;
  }
}

TEST_F(SettingsStoreSchemaTest, ProductsWhoseCostWithVatIsAboveRetailAreListed) {
  // COSTPRICE is without VAT and RETAILPRICE with it. At 15 percent Tea costs 100 * 1.15 = 115, a
  // cent above its 114.99, so it is listed.
  Exec(
      "insert into PRODUCT (PRODUCTID, PRODUCTNAME, COSTPRICE, RETAILPRICE, UNIT) values (1, 'Tea', 100, 114.99, "
      "'each')");
  // Milk also comes to 115, exactly its retail price. Equal is not above, so it stays off the
  // list.
  Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, COSTPRICE, RETAILPRICE, UNIT) values (2, 'Milk', 100, 115, 'l')");
  Exec(
      "insert into PRODUCT (PRODUCTID, PRODUCTNAME, COSTPRICE, RETAILPRICE, UNIT) values (3, 'Rusks, \"Ouma\"', 10.5, "
      "2, 'box')");
  const QString file = Home.Path("files/CostMoreThanRetail.csv");
  EXPECT_EQ(settings::WriteCostAboveRetailFile(Db->QueltoDBConnection.Db(), 15, file), 2);
  // Count numbers the listed rows, so Rusks is 2 although its PRODUCTID is 3, and Cost is shown
  // without VAT. A name holding a comma or quotes is put in quotes, with its own quotes doubled,
  // so that it stays one CSV field.
  EXPECT_EQ(Home.ReadFile("files/CostMoreThanRetail.csv"),
            "Cost is more than the retail for the following products\n\nCount,Product Name,Cost,Retail,sold per\n"
            "1,Tea,100,114.99,each\n"
            "2,\"Rusks, \"\"Ouma\"\"\",10.5,2,box\n"
            "\ndone\n");
  Exec("delete from PRODUCT");
  EXPECT_EQ(settings::WriteCostAboveRetailFile(Db->QueltoDBConnection.Db(), 15, file), 0);
}

}  // namespace
