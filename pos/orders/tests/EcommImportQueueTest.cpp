// The online shop's product import queue on a fresh store: the import file from a category tree and a
// product list in the shop's shape (golden bytes in Windows-1252 with CR LF), the category map file, the
// zip and its member, the queued VOSK_SYNC_LOG row written as the database user "appserver", and the
// product lists that give one row, no row or no job at all.
#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/ZipArchive.h"
#include "pos/orders/EcommIntegrationAPI.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

// The ids come as a number and as a string, and both must match a product's category. The comma in
// "Tanks, Large" has to disappear, since the expected files say "Tanks Large".
const QString kTree = R"({"id": 2, "name": "Default Category", "children_data": [
  {"id": 15, "name": "Tanks, Large"}, {"id": "16", "name": "Food"}]})";

// The row the import layout gives a product: 39 fields under the header and 15 more.
QString Row(const QString& name, const QString& price, const QString& qty, const QString& sku,
            const QString& category) {
  // The text holds 43 fields and the eleven commas add 11 empty ones, 54 in all. Name fills the
  // first two columns, and the SKU goes to STOCK_CODE while BAR_CODE stays empty.
  return QStringLiteral("\"%1\",\"%1\",unit,no,no,yes,0,\"%2\",0,0,0,%3,,no,0,0,0,,\"%4\",,,MAIN,\"%5\",,,Supplier,yes,"
                        ",no,,no,,,,0,0,0,0,0,0,0,0,0")
             .arg(name, price, qty, sku, category) +
         QString(11, QLatin1Char(','));
}

// Price and category are pasted in as raw JSON, so a caller can pass a number, a quoted string or
// even further members. The colour attribute comes first so that the category must be found by its
// code, not its position. The second category id, "1", is in none of the trees used here.
QString Product(const QString& name, const QString& sku, const QString& price, const QString& category,
                const QString& extra = {}) {
  return QStringLiteral(R"({"name": "%1", "sku": "%2", "regular_price": %3,
    "custom_attributes": [{"attribute_code": "colour", "value": "red"},
                          {"attribute_code": "category_ids", "value": [%4, "1"]}]%5})")
      .arg(name, sku, price, category, extra);
}

class EcommImportQueueTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    // The milliseconds matter: the archive's name and the row's transaction date keep them, while
    // the names of the import files stop at seconds.
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89)));
    Home.WriteFile("files/settings.ini", "[Ecomm]\nAppServerPassword=Qu3lt0ap\n");
    QDir().mkpath(Home.Path("logs"));
    QDir().mkpath(Home.Path("queue"));
  }
  void TearDown() override {
    platform::Clock::Reset();
    StoreDbTest::TearDown();
  }
  // Runs one import for provider 12, user 7 and warehouse 3 with a new worker. The returned text
  // must be empty even when the list is not JSON or the job cannot be queued, so the tests judge a
  // run by its files and rows.
  void Run(const QString& categories, const QString& products, const QString& database = {}) {
    TEcommAPI_Worker worker(Home.Path("logs"), Home.Path("queue"), false);
    QString message;
    EXPECT_EQ(worker.Process_UpdateInsertProducts(categories, 12, 7, 3, "WH-SYNC-9", products, message,
                                                  database.isEmpty() ? DbPath : database),
              QString());
    platform::Clock::Advance(1000);  // the next run's files get names of their own
  }
  QStringList Files(const QString& folder) const {
    return QDir(Home.Path(folder)).entryList(QDir::Files, QDir::Name);
  }
  QByteArray Bytes(const QString& path) const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The data rows of the newest import file.
  QStringList DataRows() {
    // The names differ only in their time here, so the last in name order is the newest.
    const QStringList files = Files("logs").filter("Products_To_Insert");
    // The marker keeps "no import file" apart from an empty result, which means a file with the
    // header alone.
    if (files.isEmpty()) return {"no file"};
    QStringList lines = QString::fromLatin1(Bytes(Home.Path("logs/" + files.last()))).split("\r\n");
    // Splitting after a final CR LF leaves an empty last piece; it goes first, then the header.
    lines.removeLast();  // after the last CR LF
    lines.removeFirst();
    return lines;
  }
  // The worker's row is written through another connection. Committing and starting again gives
  // the count a transaction that began after the run, so it can see that row.
  int Jobs() {
    Db->MainTransaction.StartTransaction();
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(Db->QueltoDBConnection.Db(), "select count(*) from VOSK_SYNC_LOG where VSL_JOB_NAME = 'products'");
    // A count query that yields no row gives -1, which cannot pass for an empty queue.
    return q.next() ? q.value(0).toInt() : -1;
  }
};

TEST_F(EcommImportQueueTest, ProductListBecomesAnImportFileZippedAndQueued) {
  // The code is 157 characters long. Its first 150 are two blanks and 148 letters, so cutting
  // there and trimming leaves the 148 expected in the file.
  const QString longSku = "  " + QString(148, 'A') + "   TAIL";
  // "1 234,5" must come out as 1234.50, and an empty regular_price gives way to price, 9.9 written
  // as 9.90. Category 99 is not in the tree and becomes Ecomm Category. Quantity is read from the
  // stock item and is 0 without one. The last product has no SKU and gets no row.
  const QString list = "{\"items\": [" +
                       Product("Big \\\"Reef\\\", Tank", "REEF-1", "\"1 234,5\"", "15",
                               R"(, "extension_attributes": {"stock_item": {"qty": 4}})") +
                       "," + Product("Cr\u00e8me Food", "FOOD-2", "\"\", \"price\": 9.9", "99") + "," +
                       Product("Long Code", longSku, "\"3\"", "\"16\"") + "," +
                       R"({"name": "No Code", "regular_price": "1", "custom_attributes": []})" + "]}";
  Run(kTree, list);

  EXPECT_EQ(Files("logs"), (QStringList{"Categories_To_Insert_PVID12_04_03_2026_05_06_07.txt",
                                        "Products_To_Insert_PVID12_04_03_2026_05_06_07.csv"}));
  // The map lists the root as well as its children, one id=name line each, in tree order.
  EXPECT_EQ(Bytes(Home.Path("logs/Categories_To_Insert_PVID12_04_03_2026_05_06_07.txt")),
            "2=Default Category\r\n15=Tanks Large\r\n16=Food\r\n");
  const QByteArray csv = Bytes(Home.Path("logs/Products_To_Insert_PVID12_04_03_2026_05_06_07.csv"));
  const QByteArray expected =
      "PRODUCT_NAME,INV_DESCRIPTION,UNIT,SOLD_QTY_UNIT,CONSIGNMENT,VAT_INC,COST_PRICE,RETAIL_PRICE,WHOLE_SALE,OTHER,"
      "RRP,QUANTITY,QUANTITY_VARIANCE,QTY_LOW_WARNING,QTY_LOW_INDICATOR,MAXDISCOUNT,MINMARKUP,BAR_CODE,STOCK_CODE,"
      "PART_NUMBER,COST_CODE,PRODUCT_GROUP,PRODUCT_CATEGORY,PRODUCT_SUB_CATEGORY,PRODUCT_MAKE,SUPPLIER,"
      "QTY_UPDATE_SKIP,NEW_PRODUCT_NAME,BOM,NOTE,PERBARCODE,LOCATION_1,LOC_QTY_1,SYSTEMID,OTHER2,CASESIZE,MIN_QTY,"
      "MAX_QTY,ORDER_QTY\r\n" +
      Row("Big Reef Tank", "1234.50", "4", "REEF-1", "Tanks Large").toLatin1() + "\r\n" +
      Row("Cr\u00e8me Food", "9.90", "0", "FOOD-2", "Ecomm Category").toLatin1() + "\r\n" +
      Row("Long Code", "3.00", "0", QString(148, 'A'), "Food").toLatin1() + "\r\n";
  EXPECT_EQ(csv, expected);
  // The accented letter must be the single byte E8; UTF-8 would take two.
  EXPECT_TRUE(csv.contains("Cr\xe8me")) << "Windows-1252, not UTF-8";
  const QStringList lines = QString::fromLatin1(csv).split("\r\n");
  EXPECT_EQ(platform::SplitCsvLine(lines[0]).size(), 39);
  EXPECT_EQ(platform::SplitCsvLine(lines[1]).size(), 54);

  // The archive holds the same bytes under a name without a folder.
  ASSERT_EQ(Files("queue"), QStringList{"ECOMP_PVID12_WHID3_04032026_050607089_products.zip"});
  // Day, month and year are followed by the time to the millisecond: 04032026_050607089 is 4 March
  // 2026, 05:06:07.089.
  const QString archive = Home.Path("queue/ECOMP_PVID12_WHID3_04032026_050607089_products.zip");
  platform::ZipReader zip(archive);
  const QList<platform::ZipEntry> entries = zip.Entries();
  ASSERT_EQ(entries.size(), 1);
  EXPECT_EQ(entries[0].Name, "ECOMP_PVID12_WHID3_04032026_050607089_products.csv");
  QBuffer member;
  member.open(QIODevice::WriteOnly);
  zip.Extract(entries[0], member, 1 << 20);
  EXPECT_EQ(member.data(), csv);

  // One pending job for the processor, written through the database user of the queue.
  ASSERT_EQ(Jobs(), 1);
  // Reads within the transaction that Jobs has just started, so the new row is visible.
  QSqlQuery q = ExecSql(Db->QueltoDBConnection.Db(),
                        "select VSL_ID, VSL_GUID, VSL_TRANSACTION_DATE, VSL_STATUS, VSL_SERVER_RESPONSE, VSL_USER, "
                        "VSL_PVID, VSL_BP_SYSTEMID, VSL_FILENAME, VSL_WH_SYNCID, VSL_WH_ID from VOSK_SYNC_LOG "
                        "where VSL_JOB_NAME = 'products'");
  ASSERT_TRUE(q.next());
  EXPECT_GT(q.value(0).toInt(), 0);
  // The id must be a GUID in braces with upper-case hex digits.
  EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$").match(q.value(1).toString()).hasMatch())
      << q.value(1).toString().toStdString();
  EXPECT_EQ(q.value(2).toDateTime(), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89)));
  EXPECT_EQ(q.value(3).toString(), "pending");
  EXPECT_EQ(q.value(4).toString(), "Queued to be processed");
  EXPECT_EQ(q.value(5).toInt(), 7);
  EXPECT_EQ(q.value(6).toInt(), 12);
  EXPECT_EQ(q.value(7).toString(), "10005");
  // The row stores the archive's full path, not the bare file name.
  EXPECT_EQ(q.value(8).toString(), archive);
  EXPECT_EQ(q.value(9).toString(), "WH-SYNC-9");
  EXPECT_EQ(q.value(10).toInt(), 3);
}

TEST_F(EcommImportQueueTest, ProductListsOfEveryShape) {
  // In the broken tree the root and category 16 are read before the entry without an id. Category
  // 17 comes after it and is lost, so product A is filed under Food and product B under Ecomm
  // Category.
  const struct {
    const char* name;
    QString categories;
    QString products;
    QStringList rows;  // "no file": none written
    int jobs;          // jobs queued by the case
  } cases[] = {
      {"no items: the object is one product", kTree, Product("Solo", "S-1", "\"5\"", "16"),
       {Row("Solo", "5.00", "0", "S-1", "Food")}, 1},
      {"no category tree: every product under Ecomm Category", "",
       "{\"items\": [" + Product("Solo", "S-1", "5", "16") + "]}", {Row("Solo", "5.00", "0", "S-1", "Ecomm Category")}, 1},
      {"a broken tree keeps what came before the fault",
       R"({"id": 2, "name": "Root", "children_data": [{"id": 16, "name": "Food"}, {"name": "No id"}, {"id": 17, "name": "Late"}]})",
       "{\"items\": [" + Product("A", "A-1", "1", "16") + "," + Product("B", "B-1", "1", "17") + "]}",
       {Row("A", "1.00", "0", "A-1", "Food"), Row("B", "1.00", "0", "B-1", "Ecomm Category")}, 1},
      {"no product has its members: the header alone, still queued", kTree,
       R"({"items": [{"name": "x"}, {"sku": "y", "custom_attributes": [{"value": 1}], "regular_price": "1", "name": "y"}]})",
       {}, 1},
      {"not JSON: no file, no job", kTree, "{\"items\": [", {"no file"}, 0},
  };
  // The cases share one store and its queue is not emptied between them, so the count is compared
  // with a running total.
  int jobs = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Old import files are removed first; otherwise the last case, which writes none, would read
    // the rows of the case before it.
    for (const QString& f : Files("logs")) QFile::remove(Home.Path("logs/" + f));
    Run(c.categories, c.products);
    EXPECT_EQ(DataRows(), c.rows);
    jobs += c.jobs;
    EXPECT_EQ(Jobs(), jobs);
  }
}

TEST_F(EcommImportQueueTest, WithoutItsAccountOrDatabaseTheFileIsWrittenButNoJobQueued) {
  const QString list = "{\"items\": [" + Product("Solo", "S-1", "5", "16") + "]}";
  // The section is there but the queue user's password is not. The import file is written all the
  // same, so a failure at the queue does not cost the file.
  Home.WriteFile("files/settings.ini", "[Ecomm]\n");
  Run(kTree, list);
  EXPECT_EQ(Files("logs").filter("Products_To_Insert").size(), 1);
  EXPECT_EQ(Jobs(), 0);

  Home.WriteFile("files/settings.ini", "[Ecomm]\nAppServerPassword=Qu3lt0ap\n");
  Run(kTree, list, Home.Path("missing/store.fdb"));
  // Two files now, one from each run; Run moves the clock on by a second, so the second did not
  // overwrite the first.
  EXPECT_EQ(Files("logs").filter("Products_To_Insert").size(), 2);
  EXPECT_EQ(Jobs(), 0);
  // The archive may already lie on disk; it names no queued job.
  EXPECT_LE(Files("queue").size(), 1);
}

TEST_F(EcommImportQueueTest, ThroughTheDatabaseServerTheQueueLogsInAsAppserver) {
  // Held to the end of the test, because both runs and the counts need the server alive.
  const auto server = MoveToPrivateServer();
  ExecSql(Db->QueltoDBConnection.Db(), "create or alter user APPSERVER password 'Qu3lt0ap'");
  // The new user has to be committed before the worker's own connection can log in with it.
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  const QString list = "{\"items\": [" + Product("Solo", "S-1", "5", "16") + "]}";
  Run(kTree, list, server->ServerPath(DbPath));
  EXPECT_EQ(Jobs(), 1);
  // A wrong password is refused by the server: the file is there, the job is not.
  Home.WriteFile("files/settings.ini", "[Ecomm]\nAppServerPassword=wrongpwd\n");
  // The same call as before with another password in the settings. The count stays at 1, so the
  // row still there is the first run's.
  Run(kTree, list, server->ServerPath(DbPath));
  EXPECT_EQ(Files("logs").filter("Products_To_Insert").size(), 2);
  EXPECT_EQ(Jobs(), 1);
}

}  // namespace
