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

// The clock is fixed to this moment for each test, and other literals repeat it: the file stamp
// 29122026_102030, the text 29 Dec 2026 10:20:30 in kDescription and the order date 2026-12-29.
// Change them together.
const QDateTime kNow(QDate(2026, 12, 29), QTime(10, 20, 30));
using RFields = std::map<int, QString>;

// A transaction-file line of a scanner (quoted where the device quotes).
QString ScanLine(const RFields& fields) {
  // One empty text per column comes first, so a column the map leaves out still takes its place
  // between the commas. Keys must be valid column numbers below kColumnCount, as they index this
  // list directly.
  QStringList texts;
  for (int i = 0; i < TC::kColumnCount; ++i) texts << QString();
  for (const auto& [column, value] : fields) texts[column] = value;
  QStringList values;
  for (const QString& v : texts) values << TC::FileValue(v);
  return values.join(u',');
}
// Lines end in CR LF, the last one too. With no lines the result is the header and its line end
// alone, which is what the HeaderOnly cases upload.
QByteArray FileOf(const QString& header, const QStringList& lines) {
  return (QStringList{header} + lines).join("\r\n").toUtf8() + "\r\n";
}
QByteArray ScanFile(const QList<RFields>& lines) {
  QStringList out;
  for (const RFields& f : lines) out << ScanLine(f);
  return FileOf(TC::HeaderLine(), out);
}

// Fixture shared by all the import, search and staff tests. A test first writes its extra rows,
// then calls StartServer, uploads through a client, and reads the outcome back through the
// fixture's own database connection and from the log file.
class ScannerImportTest : public LocalServerTest {
public:
  void Sql(const QString& sql, const QVariantList& params = {}) { Exec(sql, params); }
  // Every row of the query, its values joined by "|".
  QStringList Rows(const QString& sql, const QVariantList& params = {}) {
    QStringList rows;
    // Each call reads in a transaction of its own, so a check made after an upload does not reuse
    // one opened before the server wrote its rows.
    Own().Db().transaction();
    {
      // The inner block destroys the query before the commit below, so no open cursor outlives its
      // transaction.
      QSqlQuery q = ExecSql(Own().Db(), sql, params);
      while (q.next()) {
        QStringList values;
        // A null column becomes an empty text here, so null and empty look the same in the
        // expected rows, as in "Cheese||Dairy".
        for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
        rows << values.join(u'|');
      }
    }
    Own().Db().commit();
    return rows;
  }
  int Count(const QString& sql, const QVariantList& params = {}) { return Column(sql, params).value(0).toInt(); }
  // QUANTITYTOTAL is set one above QUANTITY so that a check can tell which column was copied: Cola
  // with 100 has a total of 101. Every product costs 4 and retails at 10, the figures behind the
  // amounts expected further down.
  void AddProduct(int id, const QString& guid, const QString& name, double qty, const QString& category = "Drinks") {
    Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, GUID, QUANTITY, QUANTITYTOTAL, UNIT, VATINC, CATEGORIE, "
         "COSTPRICE, RETAILPRICE) values (?, ?, ?, ?, ?, 'unit', 'yes', ?, 4, 10)",
         {id, name, guid, qty, qty + 1, category});
  }
  // The type text decides which field a code is reported in: "Bar C" comes back from the item
  // search as BAR_CODE and "Stock C" as STOCK_CODE.
  void AddCode(int id, int product, const QString& type, const QString& code) {
    Exec("insert into BARCODE (BARCODEID, PRODUCTID, \"TYPE\", BARCODE) values (?, ?, ?, ?)", {id, product, type, code});
  }

protected:
  // The base set-up runs first because the inserts below need its database. The clock is fixed
  // here, before any test starts the server, so the stamps in file names and descriptions are
  // known in advance.
  void SetUp() override {
    LocalServerTest::SetUp();
    platform::Clock::SetFixed(kNow);
    AddProduct(9001, "{P-1}", "Cola", 100);
    AddProduct(9002, "{P-2}", "Cheese", 50, "Dairy");
    AddCode(9101, 9001, "Bar C", "600100");
    AddCode(9102, 9001, "Stock C", "ST-COLA");
  }
  // The fixed clock is static state, not part of the fixture, so it is reset here; otherwise later
  // tests in the same process would still run at kNow.
  void TearDown() override {
    platform::Clock::Reset();
    LocalServerTest::TearDown();
  }
  // The client is created and used inside the OffThread call, and the server's reply text is
  // returned. goodsRef has a different use for each type: it ends up in the stock take's
  // description, as the order's REFERENCE, or as the INVOICENO of goods-received lines. vat is
  // passed as text, so a rate that is no number can be sent too.
  QString Upload(const QByteArray& bytes, const QString& type, const QString& goodsRef = {}, bool goods = false,
                 const QString& vat = {}, const QString& name = "scan.csv") {
    return OffThread([&] {
      const ServerMethodClient client(Endpoint());
      QString ref;
      return Proxy(&client).Upload_CSV_Data(Password, type, name, "WH-Alpha", type, bytes, goods, goodsRef, vat,
                                            UserID, ref);
    });
  }
  // The log's name is the fixed stamp followed by the uploaded file's name, so two uploads in one
  // test need different names to have separate logs. A log that cannot be opened reads as empty
  // text, which makes the caller's contains check fail.
  QString LogText(const QString& name = "scan.csv") {
    QFile log(Home.Path("dataImport/LogFile_29122026_102030" + name));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
  }
};

// The first number counts every data line read, failed ones included: Answer(2, 1) means two
// lines, one of which was not imported.
QString Answer(int processed, int failed) {
  return QString("Number of records processed %1\r\n Number of lines not imported %2").arg(processed).arg(failed);
}

// ---- stock counts ----

RFields Counted(const QString& name, const QString& qty, const QString& guid = "{ST-NEW}",
              const QString& purpose = "stocktake") {
  // The default GUID is in capitals while the stored one is expected as "{st-new}", so each case
  // using it also checks the lower-casing. Tests pass an empty GUID for lines after the first.
  return {{TC::GUID, guid}, {TC::PRODUCT_NAME, name}, {TC::QUANTITY, qty}, {TC::PURPOSE, purpose}};
}

// One upload and the state expected after it. counts covers only the stock take the file names,
// while stockTakes covers the whole table, so a case also shows that the other stock takes were
// left alone.
struct RStockCase {
  const char* name;
  QList<RFields> lines;
  QString reply;
  QStringList counts;       // PRODUCTID|QTY of the rows of the file's stock take
  QStringList stockTakes;   // GUID|PROCESS_STATUS|STOCKTAKE of every stock take
};
// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const RStockCase& c, std::ostream* os) { *os << c.name; }

class StockTakeCases : public ScannerImportTest, public ::testing::WithParamInterface<RStockCase> {};

// Holds only for uploads whose reference is "SHELF-4", as the description is built from the
// reference and the fixed clock.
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
  // The stock take is looked up by the first data line's GUID in lower case. A header-only file
  // has no first line: value(0) then gives an empty map and at() is not reached. The key must be
  // an empty text rather than null, because comparing with NULL in SQL matches no row and
  // NoGuidStartsANewOne looks for a blank GUID.
  const QString guid = NotNullText(c.lines.value(0).count(TC::GUID) ? c.lines[0].at(TC::GUID).toLower() : QString());
  EXPECT_EQ(Rows("select T.PRODUCTID, T.QTY from TRACKQTYUPDATE T join STOCKTAKES S on S.STOCKTAKEID = "
                 "T.STOCKTAKEID where S.GUID = ? order by T.PRODUCTID", {guid}),
            c.counts);
  // The query below has no ordering, so both lists are sorted before they are compared. Duplicates
  // still count, so a stock take created twice would show.
  QStringList expected = c.stockTakes;
  expected.sort();
  QStringList found = Rows("select GUID, PROCESS_STATUS, STOCKTAKE from STOCKTAKES");
  found.sort();
  EXPECT_EQ(found, expected);
}

// The table as the three inserts leave it. A refused file must leave exactly this, and a new stock
// take adds one row to it. GuidMatchedInLowerCase lists its rows itself, since the upload replaces
// the text "old" of the matched row with the new description.
const QStringList kBefore{"{st-low}|Pending|old", "{ST-UP}|Pending|upper", "{st-done}|Complete|done"};

// The first data line's GUID and purpose decide for the whole file, so later lines leave the GUID
// blank and still join the same stock take. A repeated product overwrites its count instead of
// adding to it: 5 and then 7 leaves 7, not 12. An unknown product costs only its own line, even
// when it is the line that carries the GUID. A completed stock take, another purpose or an empty
// file is answered with a message, and nothing is written.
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
        // No GUID names no stock take: a new one, never another file's.
        RStockCase{"NoGuidStartsANewOne", {Counted("Cola", "4", "")}, Answer(1, 0), {"9001|4"},
                   kBefore + QStringList{"|Pending|" + kDescription}},
        RStockCase{"CompleteIsRefused", {Counted("Cola", "1", "{ST-DONE}")},
                   "Stock Take can not be edited. Status: Complete", {}, kBefore},
        RStockCase{"NotAStockCount", {Counted("Cola", "1", "{ST-NEW}", "pos")},
                   "Import file is not in righ format. Expected type: stocktake", {}, kBefore},
        RStockCase{"HeaderOnly", {}, "There is no information to process", {}, kBefore}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScannerImportTest, ACountRowCarriesTheProductsVarianceCostsAndCode) {
  StartServer();
  // A count of 90.5 against a stock of 100 gives the variance -9.5. At a cost of 4 the counted
  // stock is worth 362, the shortage -38, and the surplus column stays 0. The old total is 101
  // because of AddProduct. Cola has two codes, and the count row takes the barcode 600100, not the
  // stock code.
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
  // The record count stands directly before the first line's result, and the count of failed lines
  // closes the log.
  EXPECT_TRUE(log.contains("Record count: 1\r\nSuccess ")) << log.toStdString();
  EXPECT_TRUE(log.endsWith("Number of records not imported: 0\r\n")) << log.toStdString();
}

TEST_F(ScannerImportTest, AStockCountLineFailingMidWayLeavesNoHalfOfIt) {
  // The count row of cheese cannot be written: its unit, the stock take's header with it, goes whole.
  Sql("create exception E_TEST_COUNT 'count refused'");
  // Only Cheese is refused, and only when its count row is inserted, so the stock take's header
  // has been dealt with by the time the line fails.
  Sql("create trigger T_TEST_COUNT for TRACKQTYUPDATE before insert as begin if (new.PRODUCTID = 9002) then "
      "exception E_TEST_COUNT; end");
  StartServer();
  EXPECT_EQ(Upload(ScanFile({Counted("Cheese", "1"), Counted("Cola", "2", "")}), "stockTake", "S"), Answer(2, 1));
  // The Cheese line carried the GUID and was undone, and the Cola line has none of its own. The
  // stock take that Cola leaves behind still has "{st-new}", so the GUID read from the first line
  // outlives that line's rollback.
  EXPECT_EQ(Rows("select GUID from STOCKTAKES"), QStringList{"{st-new}"});
  EXPECT_EQ(Rows("select PRODUCTID, QTY from TRACKQTYUPDATE"), QStringList{"9001|2"});
  EXPECT_TRUE(LogText().contains("Exception Error: ")) << LogText().toStdString();
}

TEST_F(ScannerImportTest, ALongCountCrossesTheChannelInManyChunksAndIsSavedAsSent) {
  QList<RFields> lines;
  for (int i = 0; i < 1200; ++i) lines << Counted(i % 2 ? "Cola" : "Cheese", QString::number(i), i ? "" : "{ST-NEW}");
  const QByteArray file = ScanFile(lines);
  // Guards the test's own premise: above two chunks, the upload needs at least three. If
  // kUploadChunk grows, the number of lines must grow too.
  ASSERT_GT(file.size(), 2 * TServerMethods1::kUploadChunk);
  StartServer();
  EXPECT_EQ(Upload(file, "stockTake", "LONG"), Answer(1200, 0));
  QFile saved(Home.Path("dataImport/29122026_102030scan.csv"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // Compared inside EXPECT_TRUE so that a mismatch does not print both files in full.
  EXPECT_TRUE(saved.readAll() == file);
  EXPECT_EQ(Rows("select PRODUCTID, QTY from TRACKQTYUPDATE order by PRODUCTID"), (QStringList{"9001|1199", "9002|1198"}));
}

// ---- product lists ----

// A product file line: the product export's first 33 columns, a 4.00 widget counted 5 by default.
QString ProductLine(const RFields& more) {
  // Keys are column positions in kProductHeader: 0 the name, 2 the unit, 5 VAT included, 6 the
  // cost, 7 the retail price, 11 the quantity. The yes/no columns get a value too, while the other
  // columns stay empty unless the caller sets them.
  RFields f{{0, "Widget"}, {2, "unit"}, {3, "no"}, {4, "no"}, {5, "yes"}, {6, "4"}, {7, "10"}, {11, "5"},
            {13, "no"}, {28, "no"}, {30, "no"}};
  // The caller's fields replace the defaults. Values are joined as they are, without quoting, so
  // one containing a comma would shift the columns after it, and a key above 32 is dropped.
  for (const auto& [c, v] : more) f[c] = v;
  QStringList values;
  for (int i = 0; i <= 32; ++i) values << (f.count(i) ? f.at(i) : QString());
  return values.join(u',');
}
// The order of these 33 names must stay in step with the positions 0 to 32 used by ProductLine and
// its callers.
const QString kProductHeader =
    "PRODUCT_NAME,INV_DESCRIPTION,UNIT,SOLD_QTY_UNIT,CONSIGNMENT,VAT_INC,COST_PRICE,RETAIL_PRICE,WHOLE_SALE,OTHER,RRP,"
    "QUANTITY,QUANTITY_VARIANCE,QTY_LOW_WARNING,QTY_LOW_INDICATOR,MAXDISCOUNT,MINMARKUP,BAR_CODE,STOCK_CODE,"
    "PART_NUMBER,COST_CODE,PRODUCT_GROUP,PRODUCT_CATEGORY,PRODUCT_SUB_CATEGORY,PRODUCT_MAKE,SUPPLIER,"
    "QTY_UPDATE_SKIP,NEW_PRODUCT_NAME,BOM,NOTE,PERBARCODE,LOCATION_1,LOC_QTY_1";

// goods switches the goods-received entry on, ref becomes its invoice number and vat is the rate
// in percent as typed. An empty grv means that no goods-received line may exist at all.
struct RProductCase {
  const char* name;
  QStringList lines;
  bool goods;
  QString ref, vat;
  QString reply;
  QStringList grv;  // PRODUCTNAME|PRODUCTID is the product's (or 0)|TOTAL|VAT|COSTPRICE|QUANTITY|INVOICENO|PORTGROUP
};
void PrintTo(const RProductCase& c, std::ostream* os) { *os << c.name; }

class ProductCases : public ScannerImportTest, public ::testing::WithParamInterface<RProductCase> {};

TEST_P(ProductCases, TheProductsAndTheirGoodsReceivedLines) {
  const RProductCase& c = GetParam();
  StartServer();
  EXPECT_EQ(Upload(FileOf(kProductHeader, c.lines), "products", c.ref, c.goods, c.vat), c.reply);
  // The server assigns the product's id, so the query writes 'own' when the goods line points to
  // the product of the same name and the stored id otherwise. Without a matching product the
  // comparison is with null and also yields the stored id, which is the 0 expected for the
  // rounding line.
  EXPECT_EQ(Rows("select G.PRODUCTNAME, iif(G.PRODUCTID = P.PRODUCTID, 'own', G.PRODUCTID), G.TOTAL, G.VAT, "
                 "G.COSTPRICE, G.QUANTITY, G.INVOICENO, G.PORTGROUP from GOODSRECIEVED G left join PRODUCT P on "
                 "upper(P.PRODUCTNAME) = upper(G.PRODUCTNAME) order by G.PRODUCTNAME"),
            c.grv);
}

// The default line is 5 pieces at 4, so TOTAL is 20 and VAT is taken on that: 3 at 15 percent. A
// negative rate counts by its size and a text that is no number counts as 0. Goods lines need both
// the switch and a reference that is not blank; without them the products are still imported and
// the answer stays the same. A header-only product list answers with zero counts, unlike a stock
// count, which answers with a message.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProductCases,
    ::testing::Values(
        RProductCase{"GoodsEntry", {ProductLine({})}, true, "INV-1", "15", Answer(1, 0),
                     {"Widget|own|20|3|4|5|INV-1|GRV Import"}},
        // A rate with decimals keeps them, on the line's total: 20 at 15.5 %.
        RProductCase{"DecimalRate", {ProductLine({})}, true, "INV-1", "15.5", Answer(1, 0),
                     {"Widget|own|20|3.1|4|5|INV-1|GRV Import"}},
        RProductCase{"NegativeRateAsItsSize", {ProductLine({})}, true, "INV-1", "-15", Answer(1, 0),
                     {"Widget|own|20|3|4|5|INV-1|GRV Import"}},
        RProductCase{"RateNoNumber", {ProductLine({})}, true, "INV-1", "abc", Answer(1, 0),
                     {"Widget|own|20|0|4|5|INV-1|GRV Import"}},
        RProductCase{"BlankReferenceNoGoods", {ProductLine({})}, true, "  ", "15", Answer(1, 0), {}},
        RProductCase{"GoodsEntryOff", {ProductLine({})}, false, "INV-1", "15", Answer(1, 0), {}},
        RProductCase{"RoundingInAnyCase", {ProductLine({{0, "RoUnDiNg"}})}, true, "INV-1", "0", Answer(1, 0),
                     {"RoUnDiNg|0|20|0|4|5|INV-1|GRV Import"}},
        RProductCase{"HeaderOnly", {}, true, "INV-1", "15", Answer(0, 0), {}},
        // A line the procedure refuses fails alone.
        RProductCase{"RefusedLineAlone", {ProductLine({{2, "box"}}), ProductLine({{0, "Gadget"}})}, true, "INV-1", "0",
                     Answer(2, 1), {"Gadget|own|20|0|4|5|INV-1|GRV Import"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScannerImportTest, AProductListWritesTheProductsThroughTheStoresProcedureAndLogsEachLine) {
  StartServer();
  // Column 17 is the barcode, 21 the group and 22 the category. The second line has a unit the
  // procedure refuses, so one file yields both a success and a logged failure.
  const QByteArray file = FileOf(kProductHeader, {ProductLine({{17, "770001"}, {21, "Snacks"}, {22, "Chips"}}),
                                                  ProductLine({{0, "Bad unit"}, {2, "box"}})});
  ASSERT_EQ(Upload(file, "products", "INV-2", true, "15"), Answer(2, 1));
  EXPECT_EQ(Rows("select P.UNIT, P.COSTPRICE, P.RETAILPRICE, B.BARCODE from PRODUCT P join BARCODE B on "
                 "B.PRODUCTID = P.PRODUCTID where P.PRODUCTNAME = 'Widget'"),
            QStringList{"unit|4|10|770001"});
  // The same file again updates the goods-received line instead of adding one.
  ASSERT_EQ(Upload(file, "products", "inv-2", true, "15", "again.csv"), Answer(2, 1));
  EXPECT_EQ(Count("select count(*) from GOODSRECIEVED where PRODUCTNAME = 'Widget'"), 1);
  const QString log = LogText();
  EXPECT_TRUE(log.contains("Error for import line: Bad unit,,box,")) << log.toStdString();
  EXPECT_TRUE(log.contains("Error Description: UNIT IS NOT VALID -> BOX")) << log.toStdString();
  EXPECT_TRUE(log.endsWith("Number of records not imported: 1\r\n")) << log.toStdString();
}

TEST_F(ScannerImportTest, AGoodsReceivedLineThatFailsLeavesNoHalfOfItAndTheProductIn) {
  Sql("create exception E_TEST_GRV 'goods refused'");
  // Every goods-received insert is refused, while the product itself can still be stored.
  Sql("create trigger T_TEST_GRV for GOODSRECIEVED before insert as begin exception E_TEST_GRV; end");
  StartServer();
  // The line counts as imported because its product went in. The failed goods entry does not show
  // in the answer, only in the log checked at the end.
  EXPECT_EQ(Upload(FileOf(kProductHeader, {ProductLine({})}), "products", "INV-1", true, "15"), Answer(1, 0));
  EXPECT_EQ(Count("select count(*) from PRODUCT where PRODUCTNAME = 'Widget'"), 1);
  EXPECT_EQ(Count("select count(*) from GOODSRECIEVED"), 0);
  EXPECT_TRUE(LogText().contains("GRV Error Description: ")) << LogText().toStdString();
}

TEST_F(ScannerImportTest, AProductLineFailingInsideTheProcedureLeavesNothingOfIt) {
  // The product's code cannot be stored: the product, its supplier and categories go with it.
  Sql("create exception E_TEST_CODE 'code refused'");
  Sql("create trigger T_TEST_CODE for BARCODE before insert as begin if (new.BARCODE = 'BAD') then "
      "exception E_TEST_CODE; end");
  StartServer();
  // Counted before the upload because the test database may already hold suppliers; the check
  // afterwards is that none was added.
  const int suppliers = Count("select count(*) from SUPPLIER");
  EXPECT_EQ(Upload(FileOf(kProductHeader, {ProductLine({{17, "BAD"}, {25, "New Supplier"}, {21, "NEWGROUP"}})}),
                   "products", "INV-1", true, "15"),
            Answer(1, 1));
  EXPECT_EQ(Count("select count(*) from PRODUCT where PRODUCTNAME = 'Widget'"), 0);
  EXPECT_EQ(Count("select count(*) from SUPPLIER"), suppliers);
  EXPECT_EQ(Count("select count(*) from CATEGORY where upper(CATEGORY) = 'NEWGROUP'"), 0);
  EXPECT_EQ(Count("select count(*) from GOODSRECIEVED"), 0);
}

// ---- purchase orders ----

RFields OrderLine(const QString& prodGuid, const QString& qty, RFields more = {}) {
  // Name, code 999 and price 99 differ from the catalogue's values, so the stored row shows which
  // source was used. Entries in more replace these defaults.
  RFields f{{TC::GUID, "{PO-1}"}, {TC::TABLENUMBER, "T-5"}, {TC::PRODUCT_NAME, "Name on the scanner"},
            {TC::QUANTITY, qty}, {TC::BAR_CODE, "999"}, {TC::STATUS, "open"}, {TC::RETAIL_PRICE, "99"},
            {TC::Location, "MAIN"}, {TC::Prod_GUID, prodGuid}, {TC::User_GUID, "{U-1}"}};
  for (const auto& [c, v] : more) f[c] = v;
  return f;
}

TEST_F(ScannerImportTest, APurchaseOrderGoesThroughTheStoresProcedureWithTheCataloguesValues) {
  // The order's date goes over in English month names whatever the host's locale.
  const QLocale before;
  // The default locale applies to the whole process, and the server runs in it as well. In German
  // the month would not be written as in English, so a date formatted through the default locale
  // would show up here.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // A line without a product GUID is not this product, whose GUID is blank.
  AddProduct(9009, "", "Blank GUID", 5);
  StartServer();
  const QByteArray file =
      ScanFile({OrderLine("{P-1}", "3"), OrderLine("{P-2}", "2"),
                OrderLine("", "1", {{TC::PRODUCT_NAME, "Lemonade"}, {TC::BAR_CODE, "L1"}, {TC::RETAIL_PRICE, "7.5"}})});
  const QString reply = Upload(file, "po", "GR-7");
  // Restored before the ASSERT below, which leaves the test at once on failure and would otherwise
  // pass the German locale on to later tests.
  QLocale::setDefault(before);
  ASSERT_EQ(reply, Answer(3, 0)) << LogText().toStdString();
  // The catalogue's name, category, prices, unit and best-ranked code (stock code before barcode); none
  // for a product without codes; the file's own values for a product not in the catalogue.
  EXPECT_EQ(Rows("select PRODUCTNAME, ITEMCODE, CATEGORY, UNITCOST, UNITRETAIL, UNIT, QTY, VATINC, PRODUCT_GUID, "
                 "LOCATION, ITEMTYPE, PRODUCTID from BOOKOUTITEM order by BOOKOUTITEM"),
            (QStringList{"Cola|ST-COLA|Drinks|4|10|unit|3|yes|{P-1}|MAIN|STOCK|9001",
                         "Cheese||Dairy|4|10|unit|2|yes|{P-2}|MAIN|STOCK|9002",
                         "Lemonade|L1|MAIN|0|7.5|unit|1|yes||MAIN|STOCK|-1"}));
  EXPECT_EQ(Rows("select REFERENCE, BOOKOUT_TYPE, GUID, SUPPLIER, ORIGIN, FROM_WH, REFERENCE_OTHER, STATUS_BRANCH, "
                 "CREDIT, BOOKOUTDATE, USER_GUID, STOCKTAKEID, USERID from BOOKOUT"),
            QStringList{QString("GR-7|purchase order|{PO-1}|PO Import|app|WH-Alpha|T-5|open|no|2026-12-29|{U-1}|-1|%1")
                            .arg(UserID)});
  // The lines whose UNIQUE_JOB starts with a brace share one single value across the order.
  EXPECT_EQ(Count("select count(distinct UNIQUE_JOB) from BOOKOUTITEM where UNIQUE_JOB starting with '{'"), 1);
  // The same order again replaces its lines.
  ASSERT_EQ(Upload(file, "po", "GR-7", false, {}, "again.csv"), Answer(3, 0));
  // Three lines and one header after two uploads: had the second upload added its lines, there
  // would be six.
  EXPECT_EQ(Count("select count(*) from BOOKOUTITEM"), 3);
  EXPECT_EQ(Count("select count(*) from BOOKOUT"), 1);
}

TEST_F(ScannerImportTest, TheOrdersHeaderCarriesTheUnitCostAsItsTotal) {
  StartServer();
  // Three pieces are ordered at a unit cost of 4, and the header's COST_TOTAL is expected to be 4,
  // the same figure as on the line.
  ASSERT_EQ(Upload(ScanFile({OrderLine("{P-1}", "3")}), "po", "GR-8"), Answer(1, 0));
  EXPECT_EQ(Rows("select B.COST_TOTAL, I.UNITCOST from BOOKOUT B join BOOKOUTITEM I on I.BOOKOUTID = B.BOOKOUTID"),
            QStringList{"4|4"});
}

TEST_F(ScannerImportTest, AnOrderLineFailingOrRefusedLeavesNothingOfIt) {
  Sql("create exception E_TEST_PO 'line refused'");
  // The two lines fail in different ways: Cola by an exception raised in the database, Cheese by
  // the procedure refusing the unit set below. Each way has its own wording in the log.
  Sql("create trigger T_TEST_PO for BOOKOUTITEM before insert as begin if (new.PRODUCTNAME = 'Cola') then "
      "exception E_TEST_PO; end");
  Sql("update PRODUCT set UNIT = 'box' where PRODUCTID = 9002");
  StartServer();
  // Each line has its own order GUID, so each would create a header of its own. Neither header may
  // stay behind, and both lines count as not imported.
  EXPECT_EQ(Upload(ScanFile({OrderLine("{P-1}", "1", {{TC::GUID, "{PO-A}"}}),
                             OrderLine("{P-2}", "1", {{TC::GUID, "{PO-B}"}})}),
                   "po", "GR-9"),
            Answer(2, 2));
  EXPECT_EQ(Count("select count(*) from BOOKOUT"), 0) << "the header goes with its failed line";
  EXPECT_EQ(Count("select count(*) from BOOKOUTITEM"), 0);
  const QString log = LogText();
  EXPECT_TRUE(log.contains("Exception Error: ")) << log.toStdString();
  EXPECT_TRUE(log.contains("Error Description: Unit is not valid -> box")) << log.toStdString();
}

// ---- the item search and the staff list ----

struct RSearchCase {
  const char* name;
  QString byName, byCode;
  bool inStock;
  QStringList products;  // names in the order found
};
void PrintTo(const RSearchCase& c, std::ostream* os) { *os << c.name; }

// Adds products whose names overlap and whose stock levels all differ, so that the order of
// results is fully determined. "Cola flat" has no stock, for the in-stock filter.
class SearchCases : public ScannerImportTest, public ::testing::WithParamInterface<RSearchCase> {
protected:
  void SetUp() override {
    ScannerImportTest::SetUp();
    AddProduct(9003, "{P-3}", "Coca-Cola 330ml", 30);
    AddCode(9103, 9003, "Bar C", "ABC-55");
    AddProduct(9004, "{P-4}", "COLA ZERO", 60);
    AddProduct(9005, "{P-5}", "Cola flat", 0);
    // Each product's stock equals its number, so Bulk 25 has the most. Numbers are padded to two
    // digits, as in "Bulk 06", and Bulk() must build the names the same way.
    for (int i = 1; i <= 25; ++i) AddProduct(9100 + i, QString("{B-%1}").arg(i), QString("Bulk %1").arg(i, 2, 10, QChar('0')), i);
  }
};

// Counts down with both ends included, matching the order of falling stock: Bulk(25, 6) gives
// twenty names and Bulk(25, 10) gives sixteen.
QStringList Bulk(int from, int to) {
  QStringList names;
  for (int i = from; i >= to; --i) names << QString("Bulk %1").arg(i, 2, 10, QChar('0'));
  return names;
}

TEST_P(SearchCases, TheProductsFound) {
  const RSearchCase& c = GetParam();
  StartServer();
  // Starts with a text so that the check for an empty message proves that a successful search
  // clears it.
  QString message = "stale";
  const ServerTable rows = OffThread([&] {
    const ServerMethodClient client(Endpoint());
    return Proxy(&client).ItemSearch(Password, "WH-Alpha", UserID, c.byName, c.byCode, c.inStock, 0, message);
  });
  EXPECT_EQ(message, "");
  QStringList names;
  for (const QJsonObject& row : rows.Rows()) names << row.value("PRODUCTNAME").toString();
  EXPECT_EQ(names, c.products);
}

// Results come in falling order of stock and stop at twenty. With both texts blank these are Cola
// 100, COLA ZERO 60, Cheese 50 and Coca-Cola 30, then sixteen bulk products from 25 down to 10. A
// given code replaces the name search, so "cheese" with ABC-55 finds only the product with that
// code. Used as a pattern, "%" would match every name; as text it matches none.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchCases,
    ::testing::Values(
        RSearchCase{"CodeInLowerCase", "", "abc-55", false, {"Coca-Cola 330ml"}},
        RSearchCase{"NameAsAPartInAnyCase", "cola", "", false, {"Cola", "COLA ZERO", "Coca-Cola 330ml", "Cola flat"}},
        RSearchCase{"InStockOnly", "cola", "", true, {"Cola", "COLA ZERO", "Coca-Cola 330ml"}},
        RSearchCase{"CodeWinsOverName", "cheese", "ABC-55", false, {"Coca-Cola 330ml"}},
        RSearchCase{"UnknownCode", "", "nothing", false, {}},
        RSearchCase{"BothBlankGiveTheTwentyOfMostStock", "", "", false,
                    QStringList{"Cola", "COLA ZERO", "Cheese", "Coca-Cola 330ml"} + Bulk(25, 10)},
        RSearchCase{"TwentyFiveMatchesGiveTheTwentyOfMostStock", "bulk", "", false, Bulk(25, 6)},
        // A search text is a value, never a pattern.
        RSearchCase{"PatternCharactersAreText", "%", "", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScannerImportTest, AFoundProductCarriesItsCodesAndItsCategorysGroup) {
  // The three rows form a chain through SUBID: Soda (803) lies under DRINKS (802), which lies
  // under BEVERAGES (801). CATTYPE gives the level, 1 for a group, 2 for a category and 3 for a
  // sub-category.
  Sql("insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP) values (801, 'BEVERAGES', 1, 0, 0)");
  Sql("insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP) values (802, 'DRINKS', 2, 801, 0)");
  Sql("insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP) values (803, 'Soda', 3, 802, 801)");
  AddProduct(9004, "{P-4}", "COLA ZERO", 60, "soda");
  StartServer();
  auto search = [&](const QString& name, const QString& password, int user, QString& message) {
    return OffThread([&] {
      const ServerMethodClient client(Endpoint());
      return Proxy(&client).ItemSearch(password, "WH-Alpha", user, name, "", false, 0, message);
    });
  };
  QString message;
  const ServerTable rows = search("c", Password, UserID, message);
  // The letter "c" matches Cola, COLA ZERO and Cheese only, as the extra products of SearchCases
  // are not in this fixture. The ASSERT protects the row indexes used below.
  ASSERT_EQ(rows.RecordCount(), 3) << message.toStdString();
  // Null is written as the word "null", so unlike in Rows() it can be told from an empty text.
  // Cola's sub-category is empty, while that of Cheese, which has no category row, is null.
  auto describe = [](const QJsonObject& r) {
    QStringList v;
    for (const char* k : {"PRODUCTNAME", "WH_NAME", "Categorie", "PRODUCT_GROUP", "PRODUCT_CATEGORY",
                          "PRODUCT_SUB_CATEGORY", "BAR_CODE", "STOCK_CODE", "PART_NUMBER", "RETAILPRICE"})
      v << (r.value(k).isNull() ? "null" : r.value(k).toVariant().toString());
    v << QString::number(r.value("WHP_ID").toInt()) << QString::number(r.value("Quantity").toDouble());
    return v.join('|');
  };
  EXPECT_EQ(describe(rows.Rows()[0]), "Cola|this branch|Drinks|BEVERAGES|DRINKS||600100|ST-COLA|null|10|9001|100");
  // The product's category "soda" finds the row "Soda" whatever the case. The sub-category is
  // reported as the category row spells it, the Categorie field as the product does.
  EXPECT_EQ(describe(rows.Rows()[1]), "COLA ZERO|this branch|soda|BEVERAGES|DRINKS|Soda|null|null|null|10|9004|60");
  // No category row: the group is "MAIN", the category "CAT NA", no sub-category.
  EXPECT_EQ(describe(rows.Rows()[2]), "Cheese|this branch|Dairy|MAIN|CAT NA|null|null|null|null|10|9002|50");
  // The client check first.
  EXPECT_EQ(search("c", Password + "x", UserID, message).RecordCount(), 0);
  EXPECT_EQ(message, "Client connecting with wrong password");
  EXPECT_EQ(search("c", Password, 987654, message).RecordCount(), 0);
  EXPECT_EQ(message, "User was not found");
}

TEST_F(ScannerImportTest, TheStaffListAndTheKitchenPlaceholder) {
  Sql("insert into USERS (USERID, FIRSTNAME, LASTNAME) values (901, 'Ann', 'Lee')");
  StartServer();
  QString message = "stale";
  const QJsonValue staff = OffThread([&] {
    const ServerMethodClient client(Endpoint());
    // The warehouse id is sent in lower case and still accepted, so its case does not matter.
    // Another id gives a null value and a message instead of a list.
    return Proxy(&client).GetUsersInfo(Password, "wh-alpha", message);
  });
  EXPECT_EQ(message, "");
  ASSERT_TRUE(staff.isArray());
  EXPECT_EQ(staff.toArray().size(), Count("select count(*) from USERS"));
  // The name is the first and last name joined by a space, and USERID must arrive as a JSON
  // number, since a text "901" would not be equal.
  EXPECT_TRUE(staff.toArray().contains(QJsonObject{{"Staff", "Ann Lee"}, {"USERID", 901}}));
  const QJsonValue refused = OffThread([&] {
    const ServerMethodClient client(Endpoint());
    return Proxy(&client).GetUsersInfo(Password, "WH-Other", message);
  });
  EXPECT_TRUE(refused.isNull());
  EXPECT_EQ(message, "Device is not pared with the server - Data Warehouse ID");
  EXPECT_EQ(OffThread([&] {
              const ServerMethodClient client(Endpoint());
              return Proxy(&client).Get_KDS_Order("anything");
            }),
            "hello world");
}

TEST_F(ScannerImportTest, AStoppedDatabaseServerFailsEachUploadClearlyAndTheSameFilesLaterGoInOnce) {
  // The fixture's own connection is closed before the database moves to a server this test can
  // stop. From here on Rows() and Count() are not used; the results are read through a separate
  // connection at the end.
  CloseOwn();
  const auto server = MoveToPrivateServer();
  // Written before StartServer so that the store opens the database on the private server.
  Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + server->ServerPath(DbPath) + "\n");
  StartServer();
  struct RUpload {
    const char* type;
    QByteArray file;
    QString answer;
  };
  const QList<RUpload> uploads{
      {"stockTake", ScanFile({Counted("Cola", "5"), Counted("Cheese", "6", "")}), Answer(2, 0)},
      {"po", ScanFile({OrderLine("{P-1}", "3")}), Answer(1, 0)},
      {"products", FileOf(kProductHeader, {ProductLine({})}), Answer(1, 0)},
  };
  // Turns a thrown error into text with a prefix, so that one call serves both the failing and the
  // succeeding uploads. Goods entry and VAT rate are passed for every type, yet only the product
  // list may leave a goods-received line.
  auto upload = [&](const RUpload& u) {
    try {
      return Upload(u.file, u.type, "REF-1", true, "15");
    } catch (const ServerMethodError& e) {
      return "error: " + e.Detail();
    }
  };
  // The local server is already running and stays up; only the database server behind it goes
  // away. The later uploads therefore also show that it works again after the restart without
  // being restarted itself.
  server->Kill();
  for (const RUpload& u : uploads) {
    const QString failed = upload(u);
    EXPECT_TRUE(failed.startsWith("error: ")) << u.type << ": " << failed.toStdString();
    EXPECT_FALSE(failed.contains(testsupport::LoopbackServerPassword())) << "no secret in an answer";
  }
  server->Restart();
  // Each file goes in twice with the same answer, and the row counts below must still be those of
  // a single import.
  for (int round = 0; round < 2; ++round)
    for (const RUpload& u : uploads) EXPECT_EQ(upload(u), u.answer) << u.type;
  const auto till = testsupport::OpenTill(server->ServerPath(DbPath));
  auto rows = [&](const QString& sql) {
    QStringList found;
    till->QueltoDBConnection.Db().transaction();
    {
      QSqlQuery q = ExecSql(till->QueltoDBConnection.Db(), sql);
      while (q.next()) found << q.value(0).toString();
    }
    till->QueltoDBConnection.Db().commit();
    return found;
  };
  // Joined to text inside SQL, the quantity keeps all its decimals, so 5 reads as 5.0000000 here,
  // unlike the shorter numbers that Rows() gives.
  EXPECT_EQ(rows("select S.GUID || '|' || T.PRODUCTID || '|' || T.QTY from TRACKQTYUPDATE T join STOCKTAKES S "
                 "on S.STOCKTAKEID = T.STOCKTAKEID order by T.PRODUCTID"),
            (QStringList{"{st-new}|9001|5.0000000", "{st-new}|9002|6.0000000"}));
  EXPECT_EQ(rows("select count(*) from BOOKOUTITEM"), QStringList{"1"});
  EXPECT_EQ(rows("select count(*) || '|' || (select count(*) from GOODSRECIEVED) from PRODUCT where "
                 "PRODUCTNAME = 'Widget'"),
            QStringList{"1|1"});
}

}  // namespace
