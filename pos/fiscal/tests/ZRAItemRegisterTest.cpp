// ZRA item classes and the authority's item register on a real store against the fake service: the class
// file, loading and exporting the class list, uploading products and importing the authority's items.
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "pos/core/MainUnit.h"
#include "pos/fiscal/ZRAClassCodes.h"
#include "pos/fiscal/ZRAItemRegister.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "pos/fiscal/tests/ZraStoreTest.h"
#include "testsupport/FakeZraService.h"
#include "testsupport/ScriptedDialogs.h"

using testsupport::FakeZraService;

namespace {

using zratest::WaitFor;

constexpr const char* kClassPath = "/itemClass/selectItemsClass";
constexpr const char* kSaveItemPath = "/items/saveItem";
constexpr const char* kItemListPath = "/items/selectItems";


// A file that can't be opened reads as a null string, so a missing file fails a text comparison
// instead of stopping the test. Without the Text flag line ends stay as written, which lets the
// tests compare "\r\n" exactly.
QString FileText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

// The assertion returns from this helper only; the calling test runs on after a failed open. The
// file is closed when f goes out of scope, so the bytes are written out before the code under test
// opens it.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// The store, service and dialogs come from the base fixture; this class adds a fixed clock and
// short ways to fill and read the tables. The tests commit their rows before they call the code
// under test.
class ZRAItemRegisterTest : public zratest::ZraStoreTest {
protected:
  void SetUp() override {
    ZraStoreTest::SetUp();
    // File names are built from this time as day, month, year, hour, minute and second: 3 December
    // 2026, 09:05:07 becomes 03122026090507.
    platform::Clock::SetFixed(QDateTime(QDate(2026, 12, 3), QTime(9, 5, 7)));
  }
  // The class list as "code|description|type" rows in key order; a null value shows as "<null>".
  QStringList ClassList() {
    Db->MainTransaction.StartTransaction();
    QStringList rows;
    QSqlQuery q = Sql("select ZRC_CODE, ZRC_DESCRIPTION, ZRC_TYPE from ZRACLSLIST order by ZRC_ID");
    while (q.next()) {
      QStringList f;
      // Nulls are marked so that they can't pass for empty texts: a row expected as "10101501||"
      // proves that two empty strings were stored, not two nulls.
      for (int i = 0; i < 3; ++i) f << (q.value(i).isNull() ? QString("<null>") : q.value(i).toString());
      rows << f.join('|');
    }
    return rows;
  }
  // The default type is what makes the old row of the load tests read "OLD|Old class|1".
  void AddClass(const QString& code, const QString& description, const QString& type = "1") {
    Sql("insert into ZRACLSLIST (ZRC_ID, ZRC_CODE, ZRC_DESCRIPTION, ZRC_TYPE) values (-1, ?, ?, ?)",
        {code, description, type});
  }
  // Keys from the generator, as the category screen takes them.
  void Category(const QString& name, const QVariant& classification = QVariant()) {
    // Without a classification the invalid QVariant is stored as null. The upload test uses this
    // for "Loose", whose products are sent with the category name as their class.
    Sql("insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP, CLASSIFICATION) values (-1, ?, 2, 0, 0, ?)",
        {name, classification});
  }
  // The tests fill this by position, so a field added or moved in the middle shifts the values
  // after it. In {3, "Potatoes", "Grocery", "kg", "no", "ZA", "", "no", "exempted", 12.5} the "ZA"
  // is the flavour, "exempted" is Att3 and 12.5 the retail price.
  struct RProduct {
    int Id;
    QString Name{}, Category{}, Unit = "unit", Bom = "no", Flavour{}, Size{}, VatInc = "yes", Att3{};
    double Retail = 10, Low = 2;
  };
  // Empty flavour, size and Att3 are stored as nulls, like fields left blank. The quantity of 4
  // and cost of 6 are the same for all products, and the download test counts on both: 6 appears
  // in its golden file and 4 must survive the import.
  void Product(const RProduct& p) {
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, BOM, FLAVOUR, \"SIZE\", VATINC, ATT_3, "
        "RETAILPRICE, QLOWINDICATOR, QUANTITY, QUANTITYTOTAL, COSTPRICE) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 4, 4, 6)",
        {p.Id, p.Name, p.Category, p.Unit, p.Bom, p.Flavour.isEmpty() ? QVariant() : QVariant(p.Flavour),
         p.Size.isEmpty() ? QVariant() : QVariant(p.Size), p.VatInc, p.Att3.isEmpty() ? QVariant() : QVariant(p.Att3),
         p.Retail, p.Low});
  }
  // Keys rise with the order of the calls, from 1001 on. The download test needs that order, since
  // it adds two "Bar C" codes to one product and expects the later one.
  void Code(int product, const QString& code, const QString& type) {
    Sql("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (?, ?, ?, ?)", {++fRow, product, type, code});
  }

  int fRow = 1000;
};

// ---- Class codes ----

TEST_F(ZRAItemRegisterTest, TheClassFileListsTheMajorTargetFlagTwiceAndLeavesTheListAlone) {
  AddClass("OLD", "Old class");
  Commit();
  // The two classes differ in the major target flag, "N" and "Y", so a repeated column filled from
  // the wrong field would show in at least one row.
  Service.SetReply(kClassPath, FakeZraService::List("itemClsList",
                                                    {QJsonObject{{"itemClsCd", "10101501"}, {"itemClsNm", "Live cattle"},
                                                                 {"itemClsLvl", 4}, {"taxTyCd", "B"},
                                                                 {"mjrTgYn", "N"}, {"useYn", "Y"}},
                                                     QJsonObject{{"itemClsCd", "50102518"}, {"itemClsNm", "Maize"},
                                                                 {"itemClsLvl", 4}, {"taxTyCd", "A"},
                                                                 {"mjrTgYn", "Y"}, {"useYn", "Y"}}}));
  QString shown;
  // The download runs on after this call returns, and the callback delivers the path of the
  // finished file. An empty path therefore means that it is still under way.
  zra::ZambiaClassificationCodes1Click([&](const QString& f) { shown = f; });
  ASSERT_TRUE(WaitFor([&] { return !shown.isEmpty(); }));
  EXPECT_EQ(shown, Home.Folder() + "temp/ZRA_Classification_03122026090507.csv");
  EXPECT_EQ(FileText(shown),
            "itemClsCd,itemClsNm,itemClsLvl,taxTyCd,mjrTgYn,mjrTgYn,useYn\r\n"
            "10101501,Live cattle,4,B,N,N,Y\r\n"
            "50102518,Maize,4,A,Y,Y,Y\r\n");
  // Downloading writes a file and nothing else; the stored list changes through a load from a CSV
  // file.
  EXPECT_EQ(ClassList(), QStringList{"OLD|Old class|1"});
}

TEST_F(ZRAItemRegisterTest, ARefusedClassDownloadWritesNoFile) {
  Service.SetReply(kClassPath, FakeZraService::Fail("894", "Unauthorised request"));
  Dialogs->ExpectMessage("Fail: Unauthorised request");
  bool shown = false;
  zra::ZambiaClassificationCodes1Click([&](const QString&) { shown = true; });
  // The callback is not called on a refusal, so the scripted message being used up is the sign
  // that the answer has been handled. Checking earlier would pass before anything had happened.
  ASSERT_TRUE(WaitFor([&] { return Dialogs->Pending() == 0; }));
  EXPECT_FALSE(shown);
  EXPECT_TRUE(QDir(Home.Folder() + "temp").entryList({"ZRA_Classification_*"}).isEmpty());
}

TEST_F(ZRAItemRegisterTest, ALoadReplacesTheListLineByLine) {
  // The record count takes in failed and empty lines but not the header. Three lines of which the
  // middle one is empty give records 3, failed 1 and two rows in the list.
  struct Case {
    const char* name;
    QByteArray file;
    QStringList rows;  // the list afterwards
    int records, failed;
  };
  const QByteArray header = "code,name,class\r\n";
  // Values are split at commas outside quotes, trimmed, and the first three are kept:
  // "50102518,Maize, white,4,extra" stores "white" as the type and drops the rest. A file without
  // records empties the list, but a file whose lines all fail leaves the old one standing.
  const Case cases[] = {
      {"header only empties the list", header, {}, 0, 0},
      {"an unquoted comma shifts the values", header + "50102518,Maize, white,4,extra\r\n",
       {"50102518|Maize|white"}, 1, 0},
      {"a quoted comma stays in the name", header + "50102518,\"Maize, white\",4\r\n",
       {"50102518|Maize, white|4"}, 1, 0},
      {"an empty line fails alone", header + "10101501,Cattle,4\r\n\r\n50102518,Maize,4\r\n",
       {"10101501|Cattle|4", "50102518|Maize|4"}, 3, 1},
      {"blank values are stored as empty texts", header + "  10101501 , ,  \r\n", {"10101501||"}, 1, 0},
      {"a value the column cannot hold fails its line", header + "10101501,Cattle,4\r\n" +
       QByteArray(30, '9') + ",Too long,4\r\n", {"10101501|Cattle|4"}, 2, 1},
      {"every line bad keeps the old list", header + "10101501\r\n" + QByteArray(30, '9') + ",Too long,4\r\n",
       {"OLD|Old class|1"}, 2, 2},
  };
  const QString file = Home.Folder() + "codes.csv";
  const QString log = Home.Folder() + "ClassCodeResponse.csv";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sql("delete from ZRACLSLIST");
    // The old row is put back for every case, so a list that was kept can be told from one that
    // was replaced.
    AddClass("OLD", "Old class");
    Commit();
    WriteFile(file, c.file);
    // A log left by the case before could otherwise satisfy the checks below even if this load
    // wrote none.
    QFile::remove(log);
    // Starting at -1 separates a progress that was never started from one started with a maximum
    // of 0, as the header-only file expects.
    int maximum = -1, steps = 0;
    analysis::TImportProgress progress;
    progress.Start = [&](const QString& caption, int max) {
      EXPECT_EQ(caption, "Import file: codes.csv");
      maximum = max;
    };
    progress.Step = [&](int) { ++steps; };
    Dialogs->ExpectOpenFile(file);
    if (c.failed) Dialogs->ExpectMessage("Errors found: " + log);
    zra::ZambiaCodesviaCSV1Click(progress);
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_EQ(ClassList(), c.rows);
    EXPECT_EQ(maximum, c.records);
    // A failed line takes a step as well, so the progress reaches its maximum even when lines are
    // rejected.
    EXPECT_EQ(steps, c.records);
    const QStringList logLines = FileText(log).split("\r\n", Qt::SkipEmptyParts);
    // The log holds three head lines and then one line per failure, so one failed record gives
    // four. This check is fatal because the lines are read by index below.
    ASSERT_EQ(logLines.size(), 3 + c.failed);
    EXPECT_EQ(logLines[0], "Import log file for fileName: codes.csv");
    EXPECT_TRUE(logLines[1].startsWith("Date: "));
    EXPECT_EQ(logLines[2], "Record count: " + QString::number(c.records));
    for (int i = 3; i < logLines.size(); ++i)
      EXPECT_TRUE(logLines[i].startsWith("Error classification code import: ,")) << logLines[i].toStdString();
  }
}

TEST_F(ZRAItemRegisterTest, AFileNotPickedOrMissingChangesNothing) {
  AddClass("OLD", "Old class");
  Commit();
  // An empty path stands for a dialog that was cancelled. Both loads here also run with the
  // default progress, whose callbacks are not set.
  Dialogs->ExpectOpenFile(QString());
  zra::ZambiaCodesviaCSV1Click();
  Dialogs->ExpectOpenFile(Home.Folder() + "missing.csv");
  zra::ZambiaCodesviaCSV1Click();
  EXPECT_EQ(ClassList(), QStringList{"OLD|Old class|1"});
}

TEST_F(ZRAItemRegisterTest, TheExportOffersASaveOnlyForAList) {
  Dialogs->ExpectMessage("No rows are selected to export");
  EXPECT_FALSE(zra::ZambiaClasscodestoCSV1Click());
  // The one dialog shown is the message; an empty list must be noticed before a file name is asked
  // for.
  EXPECT_EQ(Dialogs->ShownDialogs().size(), 1u) << "no save dialog";

  AddClass("50102518", "Maize, white", "4");
  AddClass("10101501", "Cattle", "4");
  Commit();
  const QString path = Home.Folder() + "saved.csv";
  Dialogs->ExpectSaveFile(path);
  EXPECT_TRUE(zra::ZambiaClasscodestoCSV1Click());
  EXPECT_EQ(Dialogs->ShownDialogs().back().proposed, "ZRA_CLASS_CODES.csv");
  const QList<platform::CsvRecord> saved = platform::ReadCsvFile(path);
  // Four records are a title line, the column names and the two classes. The name "Maize, white"
  // comes back as one field, so the export must have quoted it.
  ASSERT_EQ(saved.size(), 4);
  EXPECT_EQ(saved[0].Fields, QStringList{"ZRA_CLASS_CODES"});
  EXPECT_EQ(saved[1].Fields, (QStringList{"ZRC_CODE", "ZRC_DESCRIPTION", "ZRC_TYPE"}));
  QStringList rows{saved[2].Fields.join('|'), saved[3].Fields.join('|')};
  // Sorting keeps the test independent of the order in which the export reads the table.
  rows.sort();
  EXPECT_EQ(rows, (QStringList{"10101501|Cattle|4", "50102518|Maize, white|4"}));
}

// ---- Upload ----

TEST_F(ZRAItemRegisterTest, TheUploadSendsOneItemPerProductAsTheTableSays) {
  Category("Grocery", "50102518");
  Category("Loose", QVariant());
  struct Case {
    RProduct product;
    QString stockCode;
    QJsonObject expected;  // fields of the sent item
  };
  // A bill of materials gives item type 1 even for a "uos" product, otherwise "uos" gives 3 and
  // other units 2. The flavour is sent as the country, with "ZM" when it is empty, and a size
  // replaces the packaging code: "BOX" goes out where the unit is "l".
  const Case cases[] = {
      {{1, "Sugar 2kg", "Grocery", "uos", "yes"}, "ZM0001",
       {{"itemCd", "ZM0001"}, {"itemTyCd", "1"}, {"itemClsCd", "50102518"}, {"orgnNatCd", "ZM"}, {"pkgUnitCd", "EA"},
        {"qtyUnitCd", "U"}, {"vatCatCd", "A"}, {"dftPrc", "10"}, {"sftyQty", "2"}}},
      {{2, "Loose rice", "Loose", "uos"}, "", {{"itemTyCd", "3"}, {"itemClsCd", "Loose"}}},
      {{3, "Potatoes", "Grocery", "kg", "no", "ZA", "", "no", "exempted", 12.5}, "",
       {{"itemTyCd", "2"}, {"orgnNatCd", "ZA"}, {"pkgUnitCd", "P/KG"}, {"qtyUnitCd", "KG"}, {"vatCatCd", "D"},
        {"dftPrc", "12.5"}}},
      {{4, "Milk 1l", "Grocery", "l", "no", "", "BOX", "no", "Zero-rated"}, "",
       {{"pkgUnitCd", "BOX"}, {"qtyUnitCd", "LTR"}, {"vatCatCd", ""}}},
      {{5, "Bread", "Grocery", "unit", "no", "", "", "no", "zero-rated"}, "", {{"vatCatCd", "C3"}}},
  };
  QList<int> selected;
  for (const Case& c : cases) {
    Product(c.product);
    if (!c.stockCode.isEmpty()) Code(c.product.Id, c.stockCode, "Stock C");
    selected.prepend(c.product.Id);  // the selection's own order, not the products'
  }
  Commit();
  Dialogs->ExpectMessage("ZRA items uploaded");
  bool refreshed = false;
  zra::ZRAZambia1Click(selected, [&] { refreshed = true; });
  ASSERT_TRUE(WaitFor([&] { return refreshed; }));
  const QList<FakeZraService::Request> sent = Service.RequestsTo(kSaveItemPath);
  ASSERT_EQ(sent.size(), 5);
  for (int i = 0; i < 5; ++i) {
    // The ids were prepended, so the selection runs 5, 4, 3, 2, 1 and the first request belongs to
    // the last case: sent[0] is compared with cases[4], the bread.
    const Case& c = cases[4 - i];
    SCOPED_TRACE(c.product.Name.toStdString());
    const QJsonObject item = sent[i].Json();
    EXPECT_EQ(item["itemNm"].toString(), c.product.Name);
    EXPECT_EQ(item["itemStdNm"].toString(), c.product.Name);
    // QJsonValue::toString gives an empty string for a number, so prices and quantities must be
    // sent as text: "12.5" passes, the number 12.5 does not.
    for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
      EXPECT_EQ(item[it.key()].toString(), it.value().toString()) << it.key().toStdString();
    EXPECT_EQ(item["useYn"].toString(), "Y");
    EXPECT_EQ(item["regrId"].toString(), "ADMIN");
  }
}

TEST_F(ZRAItemRegisterTest, TheUploadNamesEveryRefusedItem) {
  Category("Grocery", "50102518");
  for (int i = 1; i <= 3; ++i) Product({i, QString("Item %1").arg(i), "Grocery"});
  Commit();
  struct Case {
    const char* name;
    QList<FakeZraService::Reply> replies;
    QString message;
  };
  // A refusal doesn't stop the upload: in the second case item 3 is still sent after item 1
  // failed. The prefix appears once, followed by one line for each refused item.
  const Case cases[] = {
      {"the second refused", {FakeZraService::Ok(), FakeZraService::Fail("910", "Duplicate item code"), FakeZraService::Ok()},
       "ZRA Upload Failed: Item 2: Duplicate item code"},
      {"the first and the last refused",
       {FakeZraService::Fail("910", "Duplicate item code"), FakeZraService::Ok(), FakeZraService::Fail("899", "Bad unit")},
       "ZRA Upload Failed: Item 1: Duplicate item code\nItem 3: Bad unit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The replies are used in order, one per item, so their positions match the selection {1, 2,
    // 3}.
    Service.QueueReplies(kSaveItemPath, c.replies);
    Dialogs->ExpectMessage(c.message);
    bool done = false;
    zra::ZambiaExportUpdateZRA1Click({1, 2, 3}, [&] { done = true; });
    ASSERT_TRUE(WaitFor([&] { return done; }));
    EXPECT_EQ(Dialogs->Messages().back(), c.message);
  }
}

TEST_F(ZRAItemRegisterTest, AnUploadWithoutASelectionSendsNothing) {
  Dialogs->ExpectMessage("Select one or more products. By holding the \"Ctrl\\Shift\" button and using the mouse.");
  // With nothing selected there is no thread to return, and the null result comes with a message
  // and no request.
  EXPECT_EQ(zra::ZRAZambia1Click({}), nullptr);
  EXPECT_TRUE(Service.Requests().isEmpty());
}

// ---- Download ----

QJsonObject Item(const QString& code, const QString& cls, const QString& type, const QString& name,
                 const QString& pkg, const QString& vat, const QJsonValue& price) {
  // The quantity unit is "U" even for the item packed as "P/KG", so the "kg" in the golden file
  // can come only from the packaging code. The country is fixed too, and turns up as the flavour
  // "ZM" of the new products.
  return QJsonObject{{"itemCd", code},   {"itemClsCd", cls}, {"itemTyCd", type}, {"itemNm", name},
                     {"itemStdNm", name}, {"orgnNatCd", "ZM"}, {"pkgUnitCd", pkg}, {"qtyUnitCd", "U"},
                     {"vatCatCd", vat},   {"iplCatCd", ""},   {"exciseTxCatCd", ""}, {"btchNo", ""},
                     {"bcd", ""},         {"dftPrc", price},  {"addInfo", ""},  {"sftyQty", 0}, {"useYn", "Y"}};
}

TEST_F(ZRAItemRegisterTest, TheDownloadWritesTheGoldenFileAndImportsIt) {
  // The install path holds the letters "log": the program's own file is imported all the same.
  Form->theApplocation = Home.Folder() + "blog/";
  // The items reach their category by different ways: through the matching product, the class
  // list, a category's classification, or the bare class code when neither knows it.
  Category("Grocery", "50102518");
  Category("Main");
  Category("Pulses, dry", "70000001");
  AddClass("10101501", "Live cattle");
  // A key above the generator's, which the import's new products take.
  Product({900, "Maize Meal Super 10kg", "Grocery", "unit", "no", "ZA", "BG", "yes", "standard", 120.5});
  Code(900, "6009876", "Bar C");
  Code(900, "OLD-SC", "Stock C");
  Code(900, "PN-1", "Part N");
  Code(900, "CC-1", "Cost C");
  Code(900, "6009877", "Bar C");  // the last of a type wins
  Commit();
  // The first name is matched to product 900 after trimming and without its comma and quotes: "
  // Maize Meal, \"Super\" 10kg " becomes "Maize Meal Super 10kg". Its price of 99 gives way to the
  // store's 120.5, while its item code ZM0001 replaces the stock code OLD-SC.
  Service.SetReply(kItemListPath,
                   FakeZraService::List("itemList", {Item("ZM0001", "50102518", "2", " Maize Meal, \"Super\" 10kg ", "EA", "A", 99),
                                                     Item("ZM0002", "10101501", "2", "Heifer", "EA", "C3", 4500),
                                                     Item("", "70000001", "1", "Beans mix", "P/KG", "D", 30.25),
                                                     Item("ZM0004", "99999999", "3", "Airtime", "EA", "E", 5)}));
  bool shown = false;
  Dialogs->ExpectMessage("Number of records processed");
  zra::ZambiaZRAItems1Click({}, [&] { shown = true; });
  ASSERT_TRUE(WaitFor([&] { return shown; }));
  const QString file = Home.Folder() + "blog/temp/ZRA_Import_03122026090507.csv";
  const QString golden =
      QStringLiteral(
          "PRODUCT_NAME,INV_DESCRIPTION,UNIT,SOLD_QTY_UNIT,CONSIGNMENT,VAT_INC,COST_PRICE,RETAIL_PRICE,WHOLE_SALE,OTHER,RRP,"
          "QUANTITY,QUANTITY_VARIANCE,QTY_LOW_WARNING,QTY_LOW_INDICATOR,MAXDISCOUNT,MINMARKUP,BAR_CODE,STOCK_CODE,"
          "PART_NUMBER,COST_CODE,PRODUCT_GROUP,PRODUCT_CATEGORY,PRODUCT_SUB_CATEGORY,PRODUCT_MAKE,SUPPLIER,"
          "QTY_UPDATE_SKIP,NEW_PRODUCT_NAME,BOM,NOTE,PERBARCODE,LOCATION_1,LOC_QTY_1,SYSTEMID,OTHER2,CASESIZE,MIN_QTY,"
          "MAX_QTY,ORDER_QTY,MIN_AMOUNT,MAX_AMOUNT,SELLBY_DAYS,USEBY_DAYS,UPDATE_IMAGE_SKIP,IMAGE_PATH_URL,BRAND,MODEL,"
          "COLOUR,SIZE,FLAVOUR,ATT_1,ATT_2,ATT_3,ATT_4,SPECIALPRICE,SPECIALCOST\r\n") +
      // An existing product: its prices, codes, size, flavour and VAT type; the authority's item code.
      "Maize Meal Super 10kg,Maize Meal Super 10kg,unit,no,no,yes,6,120.5,,,,0,0,no,0,0,0,6009877,ZM0001,PN-1,CC-1,"
      "Main,Grocery,,,ZRA ERP Import,yes,,no,,no,,,,,,,,,,,,,,,,,,BG,ZA,,,standard,,,,\r\n"
      // No product, a listed class without category: made under MAIN; the authority's price.
      "Heifer,Heifer,unit,no,no,no,,4500,,,,0,0,no,0,0,0,,ZM0002,,,Main,LIVE CATTLE,,,ZRA ERP Import,yes,,no,,no,,,,,"
      ",,,,,,,,,,,,,EA,ZM,,,zero-rated,,,,\r\n"
      // No product, an unlisted class that classifies a category (whose name needs quoting); a kit.
      "Beans mix,Beans mix,kg,yes,no,no,,30.25,,,,0,0,no,0,0,0,,,,,Main,\"Pulses, dry\",,,ZRA ERP Import,yes,,yes,,no,"
      ",,,,,,,,,,,,,,,,,P/KG,ZM,,,exempted,,,,\r\n"
      // An unknown class stays the category.
      "Airtime,Airtime,uos,no,no,yes,,5,,,,0,0,no,0,0,0,,ZM0004,,,Main,99999999,,,ZRA ERP Import,yes,,no,,no,,,,,,,,,,"
      ",,,,,,,,EA,ZM,,,disbursement,,,,\r\n";
  EXPECT_EQ(FileText(file), golden);

  // Imported: the new products with the authority's prices, the existing one's stock untouched.
  EXPECT_EQ(Scalar("select QUANTITY from PRODUCT where PRODUCTID = 900").toDouble(), 4);
  // A count of one shows that the import found the existing product by name and did not add a
  // second one.
  EXPECT_EQ(Scalar("select count(*) from PRODUCT where PRODUCTNAME = 'Maize Meal Super 10kg'").toInt(), 1);
  EXPECT_EQ(Scalar("select RETAILPRICE from PRODUCT where PRODUCTNAME = 'Heifer'").toDouble(), 4500);
  // The import stores category names in upper case, so "Pulses, dry" from the file is found as
  // "PULSES, DRY" on the new product.
  EXPECT_EQ(Scalar("select CATEGORIE from PRODUCT where PRODUCTNAME = 'Heifer'").toString(), "LIVE CATTLE");
  EXPECT_EQ(Scalar("select CATEGORIE from PRODUCT where PRODUCTNAME = 'Beans mix'").toString(), "PULSES, DRY");
  EXPECT_EQ(Scalar("select UNIT from PRODUCT where PRODUCTNAME = 'Beans mix'").toString(), "kg");
  EXPECT_EQ(Scalar("select B.BARCODE from BARCODE B join PRODUCT P on P.PRODUCTID = B.PRODUCTID "
                   "where P.PRODUCTNAME = 'Airtime' and B.TYPE = 'Stock C'")
                .toString(),
            "ZM0004");
}

TEST_F(ZRAItemRegisterTest, ARefusedDownloadWritesAndImportsNothing) {
  Service.SetReply(kItemListPath, FakeZraService::Fail("001", "No records found"));
  T_ZambiaZRA_Thread* thread = zra::ZambiaZRAItems1Click({}, [] { ADD_FAILURE() << "imported"; });
  ASSERT_NE(thread, nullptr);
  ASSERT_TRUE(WaitFor([&] { return !Service.RequestsTo(kItemListPath).isEmpty(); }));
  // The condition is never true, so this waits out its full time and the result is ignored. A
  // refusal here shows no message and calls nothing back, which leaves no event to wait for.
  WaitFor([] { return false; }, 500);  // the answer handled
  EXPECT_TRUE(QDir(Home.Folder() + "temp").entryList({"ZRA_Import_*"}).isEmpty());
  EXPECT_TRUE(Dialogs->ShownDialogs().empty());
}

// ---- Through the server ----

class ZRAItemRegisterServerTest : public ZRAItemRegisterTest {
protected:
  // The tests of this class use the same helpers and checks, but over the server connection that
  // the base fixture sets up.
  bool ThroughServer() const override { return true; }
};

TEST_F(ZRAItemRegisterServerTest, ALoadThroughTheServerReplacesTheList) {
  AddClass("OLD", "Old class");
  Commit();
  const QString file = Home.Folder() + "codes.csv";
  // Lines end in "\n" alone here, unlike the "\r\n" of the other load test; both kinds are
  // accepted.
  WriteFile(file, "code,name,class\n10101501,Cattle,4\n50102518,Maize,4\n");
  const zra::RClassLoadResult r = zra::LoadClassCodes(file);
  EXPECT_TRUE(r.Replaced);
  EXPECT_EQ(r.Loaded, 2);
  EXPECT_EQ(ClassList(), (QStringList{"10101501|Cattle|4", "50102518|Maize|4"}));
}

TEST_F(ZRAItemRegisterTest, ALostServerKeepsTheOldListAndTheRetryLoads) {
  AddClass("OLD", "Old class");
  Commit();
  // The test owns this server and can stop it without touching the one that other tests use.
  const std::unique_ptr<testsupport::PrivateFirebird> server = MoveToPrivateServer();
  const QString file = Home.Folder() + "codes.csv";
  WriteFile(file, "code,name,class\n10101501,Cattle,4\n50102518,Maize,4\n");
  analysis::TImportProgress progress;
  // The kill comes from inside the load, when progress reports 2, so whatever had been changed by
  // then must not be kept.
  progress.Step = [&](int line) {
    if (line == 2) server->Kill();
  };
  Dialogs->ExpectOpenFile(file);
  Dialogs->ExpectMessage(kLostLinkMessage);
  zra::ZambiaCodesviaCSV1Click(progress);
  // The server has to be running again before the list can be read, and the old row proves that
  // the broken load left no trace.
  server->Restart();
  EXPECT_EQ(ClassList(), QStringList{"OLD|Old class|1"});
  Dialogs->ExpectOpenFile(file);
  // The retry goes without the progress object, whose step would kill the server again. The lost
  // connection must not keep the next load from working.
  zra::ZambiaCodesviaCSV1Click();
  EXPECT_EQ(ClassList(), (QStringList{"10101501|Cattle|4", "50102518|Maize|4"}));
}

}  // namespace
