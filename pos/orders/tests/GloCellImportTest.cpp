// The vending product import on a fresh store database: the four product lists made into suppliers, the
// GLOCELL categories and prepaid products, imported twice, beside ordinary products, and refused whole when
// an entry is broken; and a download through the link against the fake service.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtSql/QSqlQuery>
#include <memory>

#include "platform/Currency.h"
#include "pos/core/MainUnit.h"
#include "platform/IniFile.h"
#include "pos/orders/GloCellAPI.h"
#include "pos/orders/GloCellImport.h"
#include "pos/orders/GloCellWorker.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/FakeGloCell.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/StoreDb.h"

using testsupport::FakeGloCell;

namespace {

QString Json(const QJsonArray& a) { return QString::fromUtf8(FakeGloCell::Body(a)); }

const QJsonArray kNetworks{FakeGloCell::Network("vodacom", "Vodacom"), FakeGloCell::Network("mtn", "MTN"),
                           FakeGloCell::Network("x", "   ")};
const QJsonArray kBundles{FakeGloCell::Bundle("VOD-1GB", "Vodacom 1GB", "vodacom", 2999),
                          FakeGloCell::Bundle("MTN-50", "MTN 50MB", "mtn", 1000)};
const QJsonArray kVouchers{FakeGloCell::Voucher("CELLC-10", "Cell C R10", "Cell C", 1000)};
const QJsonArray kBills{FakeGloCell::BillProvider("CP-01", "City Power",
                                                  {{"CP-PRE", "Prepaid Power", 10, 2000.5},
                                                   {"CP-ACC", "Account Payment", "25,50", "abc"},
                                                   {"CP-FEE", "Service Fee", {}, {}}})};

const std::pair<QString, QJsonArray> kAllLists[] = {
    {"airtime", kNetworks}, {"bundle", kBundles}, {"voucher", kVouchers}, {"billPayments", kBills}};

class GloCellImportTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Vars.DB_Whouse = DbPath;
  }

  QString Import(const QString& type, const QJsonArray& list) { return Import(type, Json(list)); }
  QString Import(const QString& type, const QString& text) {
    return TGloCellAPI_Worker(QString(), QString()).Process_Products(type, text, Vars);
  }

  // The rows of a query as text lines "a|b|c", read in a transaction of their own.
  QStringList Rows(const QString& sql, const QVariantList& params = {}) {
    Db->MainTransaction.StartTransaction();
    QStringList rows;
    {
      QSqlQuery q = ExecSql(Db->QueltoDBConnection.Db(), sql, params);
      while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) {
          const QVariant v = q.value(i);
          cells << (v.isNull() ? "<null>" : v.toString());
        }
        rows << cells.join('|');
      }
    }
    Db->MainTransaction.Commit();
    return rows;
  }
  int Count(const QString& table) { return Rows("SELECT count(*) FROM " + table).value(0).toInt(); }
  void Exec(const QString& sql, const QVariantList& params = {}) {
    Db->MainTransaction.StartTransaction();
    ExecSql(Db->QueltoDBConnection.Db(), sql, params);
    Db->MainTransaction.Commit();
  }

  // Every prepaid product: name, category, price, limits, stock code and supplier with its vendor id.
  QStringList Prepaid() {
    return Rows(
        "SELECT p.PRODUCTNAME, p.CATEGORIE, cast(p.RETAILPRICE as varchar(20)), "
        "cast(p.MIN_AMOUNT as varchar(20)), cast(p.MAX_AMOUNT as varchar(20)), b.BARCODE, s.COMPANYNAME, "
        "s.SUP_VENDORID FROM PRODUCT p "
        "LEFT JOIN BARCODE b ON b.PRODUCTID = p.PRODUCTID AND b.\"TYPE\" = 'Stock C' "
        "LEFT JOIN RELATEDSUPPP r ON r.PRODUCTID = p.PRODUCTID "
        "LEFT JOIN SUPPLIER s ON s.SUPPLIERID = r.SUPPLIERID "
        "WHERE p.AIRTIME = 1 ORDER BY p.CATEGORIE, p.PRODUCTNAME");
  }

  RSystemVars Vars;
};

TEST_F(GloCellImportTest, TheFourListsBecomeSuppliersCategoriesAndPrepaidProducts) {
  for (const auto& [type, list] : kAllLists) ASSERT_EQ(Import(type, list), "") << type.toStdString();

  EXPECT_EQ(Prepaid(), QStringList({
                           "MTN|AIRTIME|0.0000|0.0000|0.0000|mtn|MTN|",
                           "Vodacom|AIRTIME|0.0000|0.0000|0.0000|vodacom|VODACOM|",
                           "Cell C R10|AIRTIME VOUCHERS|10.0000|0.0000|0.0000|CELLC-10|CELL C|",
                           "Account Payment|BILL PAYMENTS|0.0000|25.5000|0.0000|CP-ACC|CITY POWER|CP-01",
                           "Prepaid Power|BILL PAYMENTS|0.0000|10.0000|2000.5000|CP-PRE|CITY POWER|CP-01",
                           "Service Fee|BILL PAYMENTS|0.0000|0.0000|0.0000|CP-FEE|CITY POWER|CP-01",
                           "MTN 50MB|DATA BUNDLE|10.0000|0.0000|0.0000|MTN-50|MTN|",
                           "Vodacom 1GB|DATA BUNDLE|29.9900|0.0000|0.0000|VOD-1GB|VODACOM|",
                       }));
  EXPECT_EQ(Rows("SELECT c.CATEGORY, c.CATTYPE, c.SUBID = g.CATEGORYID, c.CATGROUP = g.CATEGORYID FROM CATEGORY c "
                 "CROSS JOIN CATEGORY g WHERE g.CATEGORY = 'GLOCELL' AND (c.CATGROUP = g.CATEGORYID OR c.CATEGORYID = "
                 "g.CATEGORYID) ORDER BY c.CATTYPE, c.CATEGORY"),
            QStringList({"GLOCELL|1|false|true", "AIRTIME|2|true|true", "AIRTIME VOUCHERS|2|true|true",
                         "BILL PAYMENTS|2|true|true", "DATA BUNDLE|2|true|true"}));
  EXPECT_EQ(Rows("SELECT TYPEOFACC, STDATE, VATREG, AIRTIME FROM SUPPLIER WHERE COMPANYNAME = 'CITY POWER'"),
            QStringList({"yes|31|yes|1"}));
  EXPECT_EQ(Rows("SELECT MAKERID, UNIT, VATINC, PRICEID, BOM, GUID LIKE '{%}' FROM PRODUCT WHERE PRODUCTNAME = 'MTN'"),
            QStringList({"999999|unit|yes|-1|no|true"}));
}

TEST_F(GloCellImportTest, ImportingAgainAddsNothingAndKeepsPricesAndVendorIds) {
  const auto importAll = [&] {
    for (const auto& [type, list] : kAllLists) ASSERT_EQ(Import(type, list), "") << type.toStdString();
  };
  importAll();
  const QStringList tables = {"PRODUCT", "SUPPLIER", "CATEGORY", "BARCODE", "RELATEDSUPPP"};
  std::map<QString, int> counts;
  for (const QString& t : tables) counts[t] = Count(t);
  // The store set its own price; an airtime network named like the bill provider gives no vendor id.
  Exec("UPDATE PRODUCT SET RETAILPRICE = 35 WHERE PRODUCTNAME = 'Vodacom 1GB'");
  importAll();
  ASSERT_EQ(Import("airtime", QJsonArray{FakeGloCell::Network("cp", "city power")}), "");
  for (const QString& t : tables)
    EXPECT_EQ(Count(t), counts[t] + (t == "PRODUCT" || t == "BARCODE" || t == "RELATEDSUPPP")) << t.toStdString();
  EXPECT_EQ(Rows("SELECT cast(RETAILPRICE as varchar(20)) FROM PRODUCT WHERE PRODUCTNAME = 'Vodacom 1GB'"),
            QStringList({"35.0000"}));
  EXPECT_EQ(Rows("SELECT SUP_VENDORID FROM SUPPLIER WHERE COMPANYNAME = 'CITY POWER'"), QStringList({"CP-01"}));
  EXPECT_EQ(Rows("SELECT count(*) FROM BARCODE WHERE \"TYPE\" = 'Stock C' GROUP BY PRODUCTID HAVING count(*) > 1"),
            QStringList());
}

TEST_F(GloCellImportTest, AnOrdinaryProductOfTheSameNameIsLeftAsItWas) {
  Exec(
      "INSERT INTO PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, AIRTIME) VALUES (-1, 'VODACOM', 'CELL', 5, "
      "0)");
  Exec(
      "INSERT INTO BARCODE (BARCODEID, PRODUCTID, \"TYPE\", BARCODE) SELECT -1, PRODUCTID, 'Stock C', 'SHELF-9' "
      "FROM PRODUCT WHERE PRODUCTNAME = 'VODACOM'");
  ASSERT_EQ(Import("airtime", kNetworks), "");
  EXPECT_EQ(Rows("SELECT p.CATEGORIE, cast(p.RETAILPRICE as varchar(20)), p.AIRTIME, b.BARCODE FROM PRODUCT p "
                 "JOIN BARCODE b ON b.PRODUCTID = p.PRODUCTID WHERE p.PRODUCTNAME = 'VODACOM'"),
            QStringList({"CELL|5.0000|0|SHELF-9"}));
  EXPECT_EQ(Rows("SELECT p.CATEGORIE, b.BARCODE FROM PRODUCT p JOIN BARCODE b ON b.PRODUCTID = p.PRODUCTID "
                 "WHERE p.PRODUCTNAME = 'Vodacom'"),
            QStringList({"AIRTIME|vodacom"}));
}

TEST_F(GloCellImportTest, ABrokenEntryRollsTheWholeListBack) {
  ASSERT_EQ(Import("airtime", kNetworks), "");
  const int products = Count("PRODUCT"), suppliers = Count("SUPPLIER"), categories = Count("CATEGORY");
  QJsonObject noName = FakeGloCell::Bundle("B3", "x", "vodacom", 100);
  noName.remove("name");
  QJsonObject noProductId = kBills.at(0).toObject();
  QJsonArray billProducts = noProductId.value("products").toArray();
  QJsonObject third = billProducts.at(2).toObject();
  third.remove("productId");
  billProducts.replace(2, third);
  noProductId.insert("products", billProducts);
  struct Case {
    const char* name;
    const char* type;
    QString list;
    const char* says;
  };
  const Case cases[] = {
      {"a bundle without a name", "bundle", Json({kBundles.at(0), kBundles.at(1), noName}), "has no \"name\""},
      {"a price that is no whole number", "voucher",
       Json({FakeGloCell::Voucher("V1", "Ok", "New Vendor", 100),
             FakeGloCell::Voucher("V2", "Bad", "New Vendor", 29.99)}),
       "not a whole number"},
      {"a bill product without its id", "billPayments", Json({noProductId}), "has no \"productId\""},
      {"an element that is no object", "bundle", Json({kBundles.at(0), 7}), "no object"},
      {"a reply that is no list", "bundle", R"({"error":"x"})", "not a JSON array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString said = Import(c.type, c.list);
    EXPECT_TRUE(said.startsWith("The product list was not imported: ")) << said.toStdString();
    EXPECT_TRUE(said.contains(c.says)) << said.toStdString();
    EXPECT_EQ(Count("PRODUCT"), products);
    EXPECT_EQ(Count("SUPPLIER"), suppliers);
    EXPECT_EQ(Count("CATEGORY"), categories);
  }
}

TEST_F(GloCellImportTest, ADownloadedListIsImportedAndAFailedOneIsNot) {
  testsupport::TestCertificates certificates;
  FakeGloCell service(certificates);
  platform::IniFile(Home.Path("files/settings.ini")).WriteString("GloCell", "cafile", certificates.CaFile());
  RAPITokens tokens{"key-1", service.BaseUrl()};
  const auto run = [&](const QString& kind) {
    auto message = std::make_shared<std::optional<QString>>();
    auto status = std::make_shared<int>(-1);
    TGloCellAPI_Thread::Start(kind, tokens, Vars, Home.Path("temp"), QString(),
                              [message, status](TGloCellAPI_Thread& t) {
                                *message = glocell::ImportMessage(t);
                                *status = t.Get_RQ_Response().StatusCode;
                              });
    QElapsedTimer timer;
    timer.start();
    while (!message->has_value() && timer.elapsed() < 40000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(message->has_value());
    return std::pair{message->value_or(QString()), *status};
  };

  service.SetReply("/billpayment/products",
                   {404, FakeGloCell::ErrorBody(404, "Not Found", "no list", "/billpayment/products")});
  EXPECT_EQ(run("billProducts"), std::pair(QString("GloCell: Not Found"), 404));
  service.SetReply("/mobile/bundle/products", {500, ""});
  EXPECT_EQ(run("bundleProducts"), std::pair(QString("GloCell: error response: 500"), 0));
  EXPECT_EQ(Count("PRODUCT WHERE AIRTIME = 1"), 0);

  service.SetReply("/mobile/bundle/products", {200, FakeGloCell::Body(kBundles)});
  EXPECT_EQ(run("bundleProducts"), std::pair(QString("GloCell Function Is Complete"), 0));
  EXPECT_EQ(Count("PRODUCT WHERE AIRTIME = 1"), 2);

  service.SetReply("/voucher/products", {200, R"([{"id":"V1"}])"});
  const auto [said, code] = run("voucherProducts");
  EXPECT_TRUE(said.startsWith("GloCell: The product list was not imported: ")) << said.toStdString();
  EXPECT_EQ(Count("PRODUCT WHERE AIRTIME = 1"), 2);
}

TEST_F(GloCellImportTest, TheSettingsImportUsesTheTypedAddressTheStoreAndItsProvider) {
  testsupport::TestCertificates certificates;
  FakeGloCell service(certificates);
  platform::IniFile(Home.Path("files/settings.ini")).WriteString("GloCell", "cafile", certificates.CaFile());
  Home.WriteFile("config/Quelto/User.dat", "[provider]\nproviderID=77\n");
  ScopedEnv config{"XDG_CONFIG_HOME", Home.Path("config").toUtf8()};
  auto form = std::make_unique<TMainForm>();
  MainForm = form.get();
  form->The_UserID = 5;
  service.SetReply("/voucher/products", {200, FakeGloCell::Body(kVouchers)});

  EXPECT_EQ(glocell::StartProductImport("voucherSale", service.BaseUrl(), "k", {}), nullptr);
  std::optional<QString> said;
  ASSERT_NE(glocell::StartProductImport("voucherProducts", "  " + service.BaseUrl() + " ", " key-1\t",
                                        [&said](const QString& m) { said = m; }),
            nullptr);
  EXPECT_EQ(form->fGloCellAuth.AccessURL, service.BaseUrl());
  EXPECT_EQ(form->fGloCellAuth.AuthToken, "key-1");
  QElapsedTimer timer;
  timer.start();
  while (!said && timer.elapsed() < 40000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(said.value_or("<none>"), "GloCell Function Is Complete");
  ASSERT_FALSE(service.Calls().isEmpty());
  EXPECT_EQ(service.Calls().last().Headers.value("apikey"), "key-1");
  EXPECT_EQ(QDir(Home.Path("temp")).entryList({"GloCell_Get_VoucherProducts_77_*.txt"}, QDir::Files).size(), 1)
      << QDir(Home.Path("temp")).entryList(QDir::Files).join(" ").toStdString();
  EXPECT_EQ(Rows("SELECT PRODUCTNAME FROM PRODUCT WHERE AIRTIME = 1"), QStringList({"Cell C R10"}));
  MainForm = nullptr;
}

// Through a database server, as the tills of a store reach it: the import connects with the installation's
// administrator account, and a refused account is told without the password and writes nothing.
TEST_F(GloCellImportTest, OnADatabaseServerTheImportUsesTheInstallationsAccount) {
  Vars.DB_Whouse = testsupport::LoopbackFirebird::Instance().ServerPath(DbPath);
  // The server opens the file: the test reads through it too.
  Db->MainTransaction.Rollback();
  Db->QueltoDBConnection.Close();
  Db->QueltoDBConnection.Database = Vars.DB_Whouse;
  Db->QueltoDBConnection.Open();
  ASSERT_EQ(Import("billPayments", kBills), "");
  EXPECT_EQ(Count("PRODUCT WHERE AIRTIME = 1"), 3);

  Home.WriteFile("files/firebird.ini", "[Firebird]\nUser=SYSDBA\nPassword=wrong-pass-917\n");
  const QString said = Import("bundle", kBundles);
  EXPECT_TRUE(said.startsWith("The product list was not imported: ")) << said.toStdString();
  EXPECT_FALSE(said.contains("wrong-pass-917"));
  EXPECT_EQ(Count("PRODUCT WHERE AIRTIME = 1"), 3);
}

}  // namespace
