// The scanner's stock counts, purchase orders and product lists uploaded through a real client on loopback
// TLS, through the store's own procedures; and the item search and staff list the devices ask for.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtSql/QSqlRecord>
#include <gtest/gtest.h>

#include <map>

#include "localserver/ServerMethodsUnit.h"
#include "localserver/tests/LocalServerFixture.h"
#include "platform/Clock.h"
#include "platform/Currency.h"
#include "shared/TransactionCsv.h"

namespace {

using namespace localservertest;
using localserver::TServerMethods1;
using Proxy = LocalServerProxyU::TServerMethods1Client;
namespace TC = TransactionCsv;

const QDateTime kNow(QDate(2026, 12, 29), QTime(10, 20, 30));
using RFields = std::map<int, QString>;

// A transaction-file line of a scanner (quoted where the device quotes).
QString ScanLine(const RFields& fields) {
  QStringList texts;
  for (int i = 0; i < TC::kColumnCount; ++i) texts << QString();
  for (const auto& [column, value] : fields) texts[column] = value;
  QStringList values;
  for (const QString& v : texts) values << TC::FileValue(v);
  return values.join(u',');
}
QByteArray FileOf(const QString& header, const QStringList& lines) {
  return (QStringList{header} + lines).join("\r\n").toUtf8() + "\r\n";
}
QByteArray ScanFile(const QList<RFields>& lines) {
  QStringList out;
  for (const RFields& f : lines) out << ScanLine(f);
  return FileOf(TC::HeaderLine(), out);
}

class ScannerImportTest : public LocalServerTest {
public:
  void Sql(const QString& sql, const QVariantList& params = {}) { Exec(sql, params); }
  // Every row of the query, its values joined by "|".
  QStringList Rows(const QString& sql, const QVariantList& params = {}) {
    QStringList rows;
    Own().Db().transaction();
    {
      QSqlQuery q = ExecSql(Own().Db(), sql, params);
      while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
        rows << values.join(u'|');
      }
    }
    Own().Db().commit();
    return rows;
  }
  int Count(const QString& sql, const QVariantList& params = {}) { return Column(sql, params).value(0).toInt(); }
  void AddProduct(int id, const QString& guid, const QString& name, double qty, const QString& category = "Drinks") {
    Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, GUID, QUANTITY, QUANTITYTOTAL, UNIT, VATINC, CATEGORIE, "
         "COSTPRICE, RETAILPRICE) values (?, ?, ?, ?, ?, 'unit', 'yes', ?, 4, 10)",
         {id, name, guid, qty, qty + 1, category});
  }
  void AddCode(int id, int product, const QString& type, const QString& code) {
    Exec("insert into BARCODE (BARCODEID, PRODUCTID, \"TYPE\", BARCODE) values (?, ?, ?, ?)", {id, product, type, code});
  }

protected:
  void SetUp() override {
    LocalServerTest::SetUp();
    platform::Clock::SetFixed(kNow);
    AddProduct(9001, "{P-1}", "Cola", 100);
    AddProduct(9002, "{P-2}", "Cheese", 50, "Dairy");
    AddCode(9101, 9001, "Bar C", "600100");
    AddCode(9102, 9001, "Stock C", "ST-COLA");
  }
  void TearDown() override {
    platform::Clock::Reset();
    LocalServerTest::TearDown();
  }
  QString Upload(const QByteArray& bytes, const QString& type, const QString& goodsRef = {}, bool goods = false,
                 const QString& vat = {}, const QString& name = "scan.csv") {
    return OffThread([&] {
      const ServerMethodClient client(Endpoint());
      QString ref;
      return Proxy(&client).Upload_CSV_Data(Password, type, name, "WH-Alpha", type, bytes, goods, goodsRef, vat,
                                            UserID, ref);
    });
  }
  QString LogText(const QString& name = "scan.csv") {
    QFile log(Home.Path("dataImport/LogFile_29122026_102030" + name));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
  }
};

QString Answer(int processed, int failed) {
  return QString("Number of records processed %1\r\n Number of lines not imported %2").arg(processed).arg(failed);
}

// ---- stock counts ----

RFields Counted(const QString& name, const QString& qty, const QString& guid = "{ST-NEW}",
              const QString& purpose = "stocktake") {
  return {{TC::GUID, guid}, {TC::PRODUCT_NAME, name}, {TC::QUANTITY, qty}, {TC::PURPOSE, purpose}};
}

struct RStockCase {
  const char* name;
  QList<RFields> lines;
  QString reply;
  QStringList counts;       // PRODUCTID|QTY of the rows of the file's stock take
  QStringList stockTakes;   // GUID|PROCESS_STATUS|STOCKTAKE of every stock take
};
void PrintTo(const RStockCase& c, std::ostream* os) { *os << c.name; }

class StockTakeCases : public ScannerImportTest, public ::testing::WithParamInterface<RStockCase> {};

const QString kDescription = "App Scan: SHELF-4 29 Dec 2026 10:20:30";

TEST_P(StockTakeCases, TheStockTakeAndItsCountRows) {
  const RStockCase& c = GetParam();
  // A pending count stored in lower case, one in upper case, and a completed one.
  Sql("insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, GUID, PROCESS_STATUS, STOCKTAKE_TYPE) values "
      "(701, 'old', '{st-low}', 'Pending', 'qtyStockTake')");
  Sql("insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, GUID, PROCESS_STATUS, STOCKTAKE_TYPE) values "
      "(702, 'upper', '{ST-UP}', 'Pending', 'qtyStockTake')");
  Sql("insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, GUID, PROCESS_STATUS, STOCKTAKE_TYPE) values "
      "(703, 'done', '{st-done}', 'Complete', 'qtyStockTake')");
  StartServer();
  EXPECT_EQ(Upload(ScanFile(c.lines), "stockTake", "SHELF-4"), c.reply);
  const QString guid = c.lines.value(0).count(TC::GUID) ? c.lines[0].at(TC::GUID).toLower() : QString();
  EXPECT_EQ(Rows("select T.PRODUCTID, T.QTY from TRACKQTYUPDATE T join STOCKTAKES S on S.STOCKTAKEID = "
                 "T.STOCKTAKEID where S.GUID = ? order by T.PRODUCTID", {guid}),
            c.counts);
  QStringList expected = c.stockTakes;
  expected.sort();
  EXPECT_EQ(Rows("select GUID, PROCESS_STATUS, STOCKTAKE from STOCKTAKES order by GUID"), expected);
}

const QStringList kBefore{"{st-low}|Pending|old", "{ST-UP}|Pending|upper", "{st-done}|Complete|done"};

INSTANTIATE_TEST_SUITE_P(
    Cases, StockTakeCases,
    ::testing::Values(
        RStockCase{"PurposeInAnyCase", {Counted("Cola", "90", "{ST-NEW}", "StockTake")}, Answer(1, 0), {"9001|90"},
                   kBefore + QStringList{"{st-new}|Pending|" + kDescription}},
        RStockCase{"GuidMatchedInLowerCase", {Counted("Cola", "90", "{ST-LOW}")}, Answer(1, 0), {"9001|90"},
                   {"{st-low}|Pending|" + kDescription, "{ST-UP}|Pending|upper", "{st-done}|Complete|done"}},
        // The stored GUID in capitals is not the file's GUID read in lower case: a new stock take.
        RStockCase{"GuidStoredInCapitalsIsAnother", {Counted("Cola", "90", "{ST-UP}")}, Answer(1, 0), {"9001|90"},
                   kBefore + QStringList{"{st-up}|Pending|" + kDescription}},
        RStockCase{"NameInOtherCase", {Counted("cOLA", "3")}, Answer(1, 0), {"9001|3"},
                   kBefore + QStringList{"{st-new}|Pending|" + kDescription}},
        RStockCase{"FirstDataLineCounted", {Counted("Cheese", "7"), Counted("Cola", "8", "")}, Answer(2, 0),
                   {"9001|8", "9002|7"}, kBefore + QStringList{"{st-new}|Pending|" + kDescription}},
        RStockCase{"TwoLinesOfOneProductLeaveTheSecondCount", {Counted("Cola", "5"), Counted("COLA", "7", "")},
                   Answer(2, 0), {"9001|7"}, kBefore + QStringList{"{st-new}|Pending|" + kDescription}},
        RStockCase{"UnknownProductNotImported", {Counted("Caviar", "1"), Counted("Cola", "2", "")}, Answer(2, 1),
                   {"9001|2"}, kBefore + QStringList{"{st-new}|Pending|" + kDescription}},
        RStockCase{"CompleteIsRefused", {Counted("Cola", "1", "{ST-DONE}")},
                   "Stock Take can not be edited. Status: Complete", {}, kBefore},
        RStockCase{"NotAStockCount", {Counted("Cola", "1", "{ST-NEW}", "pos")},
                   "Import file is not in righ format. Expected type: stocktake", {}, kBefore},
        RStockCase{"HeaderOnly", {}, "There is no information to process", {}, kBefore}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScannerImportTest, ACountRowCarriesTheProductsVarianceCostsAndCode) {
  StartServer();
  ASSERT_EQ(Upload(ScanFile({Counted("Cola", "90.5")}), "stockTake", "S"), Answer(1, 0));
  EXPECT_EQ(Rows("select USERID, QTY, QUANTITY, QTYT, QTYOLD, QTYTOLD, QTYVAR, PRODUCTNAME, CATEGORY, ITEMCODE, "
                 "COSTPRICE, COSTNEG, COSTPOS, PRODCOSTNEW, PRODRETAILOLD, PRICEUPDATE, VATINC, OTID_LINK from "
                 "TRACKQTYUPDATE"),
            QStringList{QString("%1|90.5|90.5|90.5|100|101|-9.5|Cola|Drinks|600100|362|-38|0|4|"
                                "10|false|yes|-1")
                            .arg(UserID)});
  // A count is no stock move.
  EXPECT_EQ(Column("select QUANTITY from PRODUCT where PRODUCTID = 9001").value(0).toDouble(), 100);
  EXPECT_EQ(Rows("select LOCKSTOCKTAKE, STOCKTAKE_TYPE from STOCKTAKES where GUID = '{st-new}'"),
            QStringList{"false|qtyStockTake"});
  const QString log = LogText();
  EXPECT_TRUE(log.contains("Record count: 1\r\nSuccess ")) << log.toStdString();
  EXPECT_TRUE(log.endsWith("Number of records not imported: 0\r\n")) << log.toStdString();
}

TEST_F(ScannerImportTest, AStockCountLineFailingMidWayLeavesNoHalfOfIt) {
  // The count row of cheese cannot be written: its unit, the stock take's header with it, goes whole.
  Sql("create exception E_TEST_COUNT 'count refused'");
  Sql("create trigger T_TEST_COUNT for TRACKQTYUPDATE before insert as begin if (new.PRODUCTID = 9002) then "
      "exception E_TEST_COUNT; end");
  StartServer();
  EXPECT_EQ(Upload(ScanFile({Counted("Cheese", "1"), Counted("Cola", "2", "")}), "stockTake", "S"), Answer(2, 1));
  EXPECT_EQ(Rows("select GUID from STOCKTAKES"), QStringList{"{st-new}"});
  EXPECT_EQ(Rows("select PRODUCTID, QTY from TRACKQTYUPDATE"), QStringList{"9001|2"});
  EXPECT_TRUE(LogText().contains("Exception Error: ")) << LogText().toStdString();
}

TEST_F(ScannerImportTest, AStoppedDatabaseServerFailsTheCountClearlyAndTheSameFileLaterCountsOnce) {
  CloseOwn();
  const auto server = MoveToPrivateServer();
  Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + server->ServerPath(DbPath) + "\n");
  StartServer();
  const QByteArray file = ScanFile({Counted("Cola", "5"), Counted("Cheese", "6", "")});
  auto upload = [&] {
    try {
      return Upload(file, "stockTake", "S");
    } catch (const ServerMethodError& e) {
      return "error: " + e.Detail();
    }
  };
  server->Kill();
  const QString failed = upload();
  EXPECT_TRUE(failed.startsWith("error: ")) << failed.toStdString();
  server->Restart();
  EXPECT_EQ(upload(), Answer(2, 0));
  EXPECT_EQ(upload(), Answer(2, 0));
  const auto till = testsupport::OpenTill(server->ServerPath(DbPath));
  QStringList rows;
  till->QueltoDBConnection.Db().transaction();
  {
    QSqlQuery q = ExecSql(till->QueltoDBConnection.Db(),
                          "select S.GUID || '|' || T.PRODUCTID || '|' || T.QTY from TRACKQTYUPDATE T join STOCKTAKES S "
                          "on S.STOCKTAKEID = T.STOCKTAKEID order by T.PRODUCTID");
    while (q.next()) rows << q.value(0).toString();
  }
  till->QueltoDBConnection.Db().commit();
  EXPECT_EQ(rows, (QStringList{"{st-new}|9001|5.0000000", "{st-new}|9002|6.0000000"}));
}

}  // namespace
