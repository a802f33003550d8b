// The demo store: products that sell by barcode at their shelf price, a page of buttons, and two users
// whose codes find them with the rights the README promises.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "datamanager/DemoStore.h"
#include "platform/Currency.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/StoreDb.h"

namespace {

class DemoStoreTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    FillDemoStore(Db->QueltoDBConnection, StoredAccessCode);
  }
  QSqlDatabase db() { return Db->QueltoDBConnection.Db(); }
  int Count(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(db(), sql, params);
    q.next();
    return q.value(0).toInt();
  }
};

TEST_F(DemoStoreTest, ProductsSellByBarcodeAtTheirShelfPrice) {
  EXPECT_EQ(Count("select count(*) from PRODUCT"), 30);
  QSqlQuery q = ExecSql(db(),
                        "select p.PRODUCTNAME, p.RETAILPRICE, p.VATINC, p.CATEGORIE from PRODUCT p join BARCODE b on "
                        "b.PRODUCTID = p.PRODUCTID where b.BARCODE = ? and b.\"TYPE\" = 'Bar C'",
                        {"6001000000226"});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "Cappuccino");
  EXPECT_EQ(platform::Currency::FromVariant(q.value(1)), platform::Currency::FromString(u"28.00"));
  EXPECT_EQ(q.value(2).toString(), "yes");
  EXPECT_EQ(q.value(3).toString(), "HOT DRINKS");
  EXPECT_EQ(Count("select count(*) from PRODUCT p where not exists (select 1 from BARCODE b where b.PRODUCTID = p.PRODUCTID)"), 0);
  // Prices include VAT at the store's standard rate, which the store is registered for.
  EXPECT_EQ(Count("select count(*) from PRODUCT where VATINC = 'yes' and ATT_3 = 'standard'"), 30);
  EXPECT_EQ(Count("select count(*) from YOURINFO where YOURKEY = 1 and VATREG = 'yes' and VAT = 15"), 1);
}

TEST_F(DemoStoreTest, EveryProductHasAButtonOnItsCategoryPage) {
  EXPECT_EQ(Count("select count(*) from BUTTONS where PAGE = 1 and NAME starting with 'Select' and SUBMENU = true"), 6);
  EXPECT_EQ(Count("select count(distinct PRODUCTID) from BUTTONS where NAME starting with 'BitBtn'"), 30);
  // The menu button of a category opens the page that holds its products.
  QSqlQuery q = ExecSql(db(),
                        "select count(*) from BUTTONS m join BUTTONS b on b.PAGE = m.SUBPAGENUM join PRODUCT p on "
                        "p.PRODUCTID = b.PRODUCTID where m.NAME starting with 'Select' and upper(p.CATEGORIE) <> upper(m.CAPTION)");
  q.next();
  EXPECT_EQ(q.value(0).toInt(), 0);
}

TEST_F(DemoStoreTest, UsersAreFoundByTheirCodesWithTheirRights) {
  const struct {
    const char* code;
    const char* firstName;
    int right;
    bool holds;
  } cases[] = {
      {"1234", "Sam", 22, true},     // supervisor: program options
      {"1234", "Sam", 61, true},
      {"1111", "Casey", 61, true},   // cashier: process payment
      {"1111", "Casey", 22, false},  // but not the program options
      {"1111", "Casey", 11, false},  // nor voids
  };
  for (const auto& c : cases) {
    QSqlQuery q = ExecSql(db(), "select USERID, FIRSTNAME, UACTIVE from USERS where USERKEY = ?", {StoredAccessCode(c.code)});
    ASSERT_TRUE(q.next()) << c.code;
    EXPECT_EQ(q.value(1).toString(), c.firstName);
    EXPECT_TRUE(q.value(2).toBool());
    EXPECT_EQ(Count("select count(*) from ACCESS where USERID = ? and ACCESSNUMBER = ?", {q.value(0), c.right}) > 0, c.holds)
        << c.firstName << " right " << c.right;
  }
  EXPECT_EQ(Count("select count(*) from USERS where USERKEY = ?", {QString("1234")}), 0) << "codes are never stored as typed";
}

// The till lets a user give a discount up to the user's limit: the supervisor any, the cashier a small one.
TEST_F(DemoStoreTest, UsersMayGiveTheDiscountsTheirRolesImply) {
  const struct {
    const char* code;
    double limit;
  } cases[] = {{"1234", 100}, {"1111", 10}};
  for (const auto& c : cases) {
    QSqlQuery q = ExecSql(db(), "select DISC from USERS where USERKEY = ?", {StoredAccessCode(c.code)});
    ASSERT_TRUE(q.next()) << c.code;
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), c.limit) << c.code;
  }
}

}  // namespace
