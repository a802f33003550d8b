// The product file import on a real store database through the real P_INSERTPRODUCT: a template file
// creating and updating products, the refusals, force delete, lines in error, the log file, progress,
// the main menu's handler, and the removal of duplicate products.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <map>

#include "platform/Csv.h"
#include "platform/Currency.h"
#include "platform/TextFile.h"
#include "pos/analysis/ProductImport.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/Mutator.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace {

using analysis::TProductImportOutcome;

// The 56 column names of the template, in file order. Their number matches the default count of
// Line, and a position here, counted from 0, is the value used in Col, so inserting a column means
// renumbering what follows it in Col too.
const QString kHeader =
    "PRODUCT_NAME,INV_DESCRIPTION,UNIT,SOLD_QTY_UNIT,CONSIGNMENT,VAT_INC,COST_PRICE,RETAIL_PRICE,WHOLE_SALE,OTHER,"
    "RRP,QUANTITY,QUANTITY_VARIANCE,QTY_LOW_WARNING,QTY_LOW_INDICATOR,MAXDISCOUNT,MINMARKUP,BAR_CODE,STOCK_CODE,"
    "PART_NUMBER,COST_CODE,PRODUCT_GROUP,PRODUCT_CATEGORY,PRODUCT_SUB_CATEGORY,PRODUCT_MAKE,SUPPLIER,"
    "QTY_UPDATE_SKIP,NEW_PRODUCT_NAME,BOM,NOTE,PERBARCODE,LOCATION_1,LOC_QTY_1,SYSTEMID,OTHER2,CASESIZE,MIN_QTY,"
    "MAX_QTY,ORDER_QTY,MIN_AMOUNT,MAX_AMOUNT,SELLBY_DAYS,USEBY_DAYS,UPDATE_IMAGE_SKIP,IMAGE_PATH_URL,BRAND,MODEL,"
    "COLOUR,SIZE,FLAVOUR,ATT_1,ATT_2,ATT_3,ATT_4,SPECIALPRICE,SPECIALCOST";

// Template columns the tests fill.
enum Col {
  // Values are zero-based positions in kHeader, written out because the gaps between them are
  // columns left blank. RETAIL_PRICE, for example, is the eighth name there and so has the value
  // 7.
  cName = 0,
  cUnit = 2,
  cVatInc = 5,
  cCost = 6,
  cRetail = 7,
  cQuantity = 11,
  cVariance = 12,
  cBarCode = 17,
  cStockCode = 18,
  cGroup = 21,
  cCategory = 22,
  cSubCategory = 23,
  cMake = 24,
  cSupplier = 25,
  cQtyUpdateSkip = 26,
  cNewName = 27,
  cNote = 29,
  cLocation = 31,
  cLocQty = 32,
  cSystemId = 33,
  cCaseSize = 35,
  // The first column past the 45 fields a line must have (positions 0 to 44), so a line that ends
  // earlier than this can still be imported.
  cBrand = 45,
  cModel = 46,
  cSpecialPrice = 54,
};

// One template line of `count` fields, blank but for `values`; fields are quoted where they need it.
QString Line(const std::map<int, QString>& values, int count = 56) {
  // Fields are built by position from 0 to count - 1. A value whose key is count or higher is left
  // out, and a missing key gives an empty field, so Line({}, 55) is just 54 commas.
  QStringList fields;
  for (int i = 0; i < count; ++i) {
    QString f = values.count(i) ? values.at(i) : QString();
    // A comma, quote or line break inside a value would otherwise split the field or the record,
    // so such a value is wrapped in quotes and its own quotes are doubled. Beef, minced becomes
    // "Beef, minced" with the quotes as part of the line.
    if (f.contains(',') || f.contains('"') || f.contains('\n') || f.contains('\r'))
      f = '"' + f.replace("\"", "\"\"") + '"';
    fields << f;
  }
  return fields.join(',');
}

// Fixture with a main form working on Db and a second connection, Reader, on the same database
// file. Tests write through Db and read back through Reader, so an expectation on stored rows also
// proves that the import committed them.
class ProductImportTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    // AddProduct and the import run inside this transaction of the main connection. It is started
    // before the form is created, since the form's CommitWork is what makes their rows visible to
    // Reader.
    Db->MainTransaction.StartTransaction();
    Form = std::make_unique<TMainForm>();
    // Import_ProductFile and RunImportProductsMenu are given no form or database, so the global
    // main form has to be set before a test calls them.
    MainForm = Form.get();
    Reader.Database = DbPath;
    Reader.Open();
  }
  void TearDown() override {
    // The global is cleared before the form it points to is destroyed, so it does not dangle.
    // Reader is closed before the base class takes down its part, so no second connection is still
    // open on the database then.
    MainForm = nullptr;
    Form.reset();
    Reader.Close();
    StoreDbTest::TearDown();
  }

  // Writes a file below the program folder from its lines; returns its path.
  QString WriteCsv(const QString& relative, const QStringList& lines) {
    const QString path = Home.Path(relative);
    // The folder is created first, because opening a file for writing does not create missing
    // folders such as data or Backlog.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // Lines end in CR LF, the last one included, and the text is UTF-8 without a byte-order mark.
    f.write((lines.join("\r\n") + "\r\n").toUtf8());
    return path;
  }
  QStringList ReadLines(const QString& path) {
    QFile f(path);
    // A file that can't be opened gives an empty list, as an empty file does, so callers check the
    // size before they index into the result.
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    // Splitting at the final line feed leaves one empty entry behind it, which is dropped so that
    // the size is the number of lines. A CR would stay on its line, so the exact comparisons in
    // the tests hold only for a log with bare line feeds.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }
  // A product written straight into the table and committed.
  void AddProduct(int id, const QString& name, const QVariant& guid = QVariant(), double quantity = 0) {
    // LOGDATE is filled here so that a later null in it can only come from an import. The default
    // guid is an SQL null, which is different from the empty string that some tests pass.
    ExecSql(Db->QueltoDBConnection.Db(),
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, GUID, QUANTITY, RETAILPRICE, LOGDATE) "
            "values (?, ?, ?, ?, 5, current_timestamp)",
            {id, name, guid, quantity});
    // A fatal assertion in a helper ends only the helper, not the test that called it; the failure
    // is still recorded.
    ASSERT_TRUE(Form->CommitWork());
  }
  // What another program sees: only committed rows.
  QSqlQuery Committed(const QString& sql, const QVariantList& params = {}) { return ExecSql(Reader.Db(), sql, params); }
  // Returns the first column of the first row. Without a row the result is an invalid QVariant,
  // which reads as an empty string or 0.
  QVariant One(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = Committed(sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  // Rows come in the order the query gives them, so a query for several rows needs an order by, or
  // a sort as in ProductNames. A null reads as an empty string.
  QStringList Column(const QString& sql, const QVariantList& params = {}) {
    QStringList values;
    QSqlQuery q = Committed(sql, params);
    while (q.next()) values << q.value(0).toString();
    return values;
  }
  // Names of the committed products, sorted.
  QStringList ProductNames() {
    QStringList names = Column("select PRODUCTNAME from PRODUCT");
    // QStringList sorts case-sensitively by character code, capitals before small letters, so
    // expected lists must be written in that order whatever the database collation is.
    names.sort();
    return names;
  }

  std::unique_ptr<TMainForm> Form;
  // Separate from the connection behind Db, so it does not see that connection's uncommitted
  // changes.
  TFDConnection Reader{"reader"};
};

TEST_F(ProductImportTest, TemplateFileCreatesAndUpdatesProductsWithTheirLinks) {
  // The GUID and the opening stock of 10 are what the second file line relies on: it finds the row
  // by SYSTEMID and changes the stock by its variance.
  AddProduct(500, "Cola", "COLA-GUID", 10);
  const QString file = WriteCsv(
      "data/stock.csv",
      {kHeader,
       Line({{cName, "Milk 1L"}, {cVatInc, "yes"}, {cCost, "8.5"}, {cRetail, "1 250.50"}, {cQuantity, "12"},
             {cBarCode, "6001"}, {cStockCode, "mlk1"}, {cGroup, "Food"}, {cCategory, "Dairy"},
             {cSubCategory, "Milk"}, {cMake, "Clover"}, {cSupplier, "Dairy Co"}, {cQtyUpdateSkip, "no"},
             {cNote, "Keep cold"}, {cLocation, "back room"}, {cLocQty, "7"}, {cCaseSize, "6"},
             {cBrand, "Clover"}, {cModel, "Full cream"}}),
       Line({{cName, "cola"}, {cSystemId, "cola-guid"}, {cNewName, "Cola 330ml"}, {cRetail, "12.50"},
             {cQuantity, "99"}, {cVariance, "5"}, {cQtyUpdateSkip, "NO"}, {cSupplier, "Dairy Co"},
             {cGroup, "Drinks"}}),
       Line({{cName, "Beef, minced"}, {cUnit, "kg"}, {cRetail, "1\u00A0089.99"}, {cGroup, "Food"},
             {cCategory, "Butchery"}, {cQtyUpdateSkip, "NO"}, {cQuantity, "3.25"}})});

  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Number of records processed 3\n Number of lines not imported 0");
  // Starts at a value that no record count can have, so a Start that was not called can't be
  // mistaken for a count of 0.
  int started = -1;
  QList<int> steps;
  int finished = 0;
  analysis::TImportProgress progress;
  progress.Start = [&](const QString& caption, int maximum) {
    EXPECT_EQ(caption, "Import file: " + file);
    started = maximum;
  };
  progress.Step = [&](int position) { steps << position; };
  progress.Finish = [&] { ++finished; };
  QString log;
  ASSERT_TRUE(analysis::Import_ProductFile(file, false, &log, progress));
  EXPECT_EQ(started, 3);
  // Positions count from 1 and reach the maximum given to Start, and Finish comes exactly once.
  EXPECT_EQ(steps, (QList<int>{1, 2, 3}));
  EXPECT_EQ(finished, 1);

  // New product: prices, stock, flags, codes, make, supplier, category tree, note, location, attributes.
  QSqlQuery p = Committed(
      "select PRODUCTID, CATEGORIE, RETAILPRICE, COSTPRICE, QUANTITY, VATINC, UNIT, SELPERKILOGRAM, CASESIZE, "
      "BRAND, MODEL, GUID, LOGDATE from PRODUCT where PRODUCTNAME = 'Milk 1L'");
  ASSERT_TRUE(p.next());
  const int milk = p.value(0).toInt();
  // The product carries its deepest category level, the sub-category, in upper case.
  EXPECT_EQ(p.value(1).toString(), "MILK");
  // The blank used as thousands separator in "1 250.50" is removed before the price is read,
  // giving 1250.50.
  EXPECT_EQ(platform::Currency::FromVariant(p.value(2)), platform::Currency::FromString(u"1250.50"));
  EXPECT_EQ(platform::Currency::FromVariant(p.value(3)), platform::Currency::FromString(u"8.5"));
  EXPECT_DOUBLE_EQ(p.value(4).toDouble(), 12);
  EXPECT_EQ(p.value(5).toString(), "yes");
  // The UNIT field was left blank, so the new product gets the default unit and is not sold per
  // kilogram.
  EXPECT_EQ(p.value(6).toString(), "unit");
  EXPECT_EQ(p.value(7).toString(), "no");
  EXPECT_EQ(p.value(8).toInt(), 6);
  EXPECT_EQ(p.value(9).toString(), "Clover");
  EXPECT_EQ(p.value(10).toString(), "Full cream");
  // The line had no SYSTEMID, so the new product must have been given a GUID during the import.
  EXPECT_FALSE(p.value(11).toString().isEmpty());
  EXPECT_FALSE(p.value(12).isNull());
  // One row per kind of code. The stock code mlk1 is stored in upper case, and sorting by the
  // joined text makes the order of the two rows definite.
  EXPECT_EQ(Column("select \"TYPE\" || '=' || BARCODE from BARCODE where PRODUCTID = ? order by 1", {milk}),
            (QStringList{"Bar C=6001", "Stock C=MLK1"}));
  EXPECT_EQ(One("select M.PRODUCER from MAKER M join PRODUCT P on P.MAKERID = M.MAKERID where P.PRODUCTID = ?",
                {milk}).toString(), "CLOVER");
  EXPECT_EQ(Column("select S.COMPANYNAME from RELATEDSUPPP R join SUPPLIER S on S.SUPPLIERID = R.SUPPLIERID "
                   "where R.PRODUCTID = ?", {milk}), QStringList{"Dairy Co"});
  EXPECT_EQ(One("select NOTE from DESCRIPTION where TABLEID = ?", {milk}).toString(), "Keep cold");
  QSqlQuery loc = Committed("select LOCATION, QUANTITY from LOCATION where TABLEID = ?", {milk});
  ASSERT_TRUE(loc.next());
  EXPECT_EQ(loc.value(0).toString(), "BACK ROOM");
  EXPECT_DOUBLE_EQ(loc.value(1).toDouble(), 7);
  // The tree: group FOOD, its category DAIRY, and the sub-category MILK below that.
  QSqlQuery tree = Committed(
      "select G.CATTYPE, G.SUBID, C.CATTYPE, C.SUBID, C.CATGROUP, S.CATTYPE, S.SUBID, S.CATGROUP, G.CATEGORYID, "
      "C.CATEGORYID from CATEGORY G, CATEGORY C, CATEGORY S "
      "where G.CATEGORY = 'FOOD' and C.CATEGORY = 'DAIRY' and S.CATEGORY = 'MILK'");
  ASSERT_TRUE(tree.next());
  const int food = tree.value(8).toInt(), dairy = tree.value(9).toInt();
  // CATTYPE is the level in the tree, 1 to 3, and SUBID is the key of the parent, 0 at the top.
  // CATGROUP holds the key of the top group on both lower levels, so for MILK the parent is DAIRY
  // but the group is FOOD.
  EXPECT_EQ(tree.value(0).toInt(), 1);
  EXPECT_EQ(tree.value(1).toInt(), 0);
  EXPECT_EQ(tree.value(2).toInt(), 2);
  EXPECT_EQ(tree.value(3).toInt(), food);
  EXPECT_EQ(tree.value(4).toInt(), food);
  EXPECT_EQ(tree.value(5).toInt(), 3);
  EXPECT_EQ(tree.value(6).toInt(), dairy);
  EXPECT_EQ(tree.value(7).toInt(), food);

  // Existing product found by its GUID (SYSTEMID upper-cased as the file passes it): renamed, repriced,
  // stock moved by the variance, linked to the supplier, and still one row.
  QSqlQuery cola = Committed("select PRODUCTNAME, RETAILPRICE, QUANTITY, CATEGORIE from PRODUCT where PRODUCTID = 500");
  ASSERT_TRUE(cola.next());
  EXPECT_EQ(cola.value(0).toString(), "Cola 330ml");
  EXPECT_EQ(platform::Currency::FromVariant(cola.value(1)), platform::Currency::FromString(u"12.5"));
  // 10 in stock plus the variance of 5 gives 15. The 99 in QUANTITY is not taken over for this
  // existing product.
  EXPECT_DOUBLE_EQ(cola.value(2).toDouble(), 15);
  // The line names a group but no category, so the product is put in a category made from the
  // group name with _CAT added.
  EXPECT_EQ(cola.value(3).toString(), "DRINKS_CAT");
  EXPECT_EQ(One("select count(*) from RELATEDSUPPP where PRODUCTID = 500").toInt(), 1);
  // Two file lines name this supplier. The second must link to the row that the first one created
  // and not add another.
  EXPECT_EQ(One("select count(*) from SUPPLIER where COMPANYNAME = 'Dairy Co'").toInt(), 1);

  // A quoted name with a comma; "kg" upper-cased for the procedure, which makes it sold per kilogram; a
  // non-breaking space inside a price dropped.
  QSqlQuery beef = Committed("select UNIT, SELPERKILOGRAM, RETAILPRICE, QUANTITY from PRODUCT "
                             "where PRODUCTNAME = 'Beef, minced'");
  ASSERT_TRUE(beef.next());
  EXPECT_EQ(beef.value(0).toString(), "kg");
  EXPECT_EQ(beef.value(1).toString(), "yes");
  EXPECT_EQ(platform::Currency::FromVariant(beef.value(2)), platform::Currency::FromString(u"1089.99"));
  // For a new product QUANTITY is the opening stock, unlike for Cola above, and fractions are
  // kept.
  EXPECT_DOUBLE_EQ(beef.value(3).toDouble(), 3.25);
  EXPECT_EQ(ProductNames(), (QStringList{"Beef, minced", "Cola 330ml", "Milk 1L"}));

  const QStringList lines = ReadLines(QFileInfo(file).absolutePath() + "/LogFile_stock.csv");
  // Three heading lines, one line for each of the three records and the closing count.
  ASSERT_EQ(lines.size(), 7);
  EXPECT_EQ(lines[0], "Import log file for fileName: stock.csv");
  // The time of the run varies, so only the label is compared.
  EXPECT_TRUE(lines[1].startsWith("Date: "));
  EXPECT_EQ(lines[2], "Record count: 3");
  // The log repeats the line as it stands in the file, before cleaning: the price still has its
  // blank and the stock code its small letters.
  EXPECT_EQ(lines[3], "Success " + Line({{cName, "Milk 1L"}, {cVatInc, "yes"}, {cCost, "8.5"}, {cRetail, "1 250.50"},
                                         {cQuantity, "12"}, {cBarCode, "6001"}, {cStockCode, "mlk1"},
                                         {cGroup, "Food"}, {cCategory, "Dairy"}, {cSubCategory, "Milk"},
                                         {cMake, "Clover"}, {cSupplier, "Dairy Co"}, {cQtyUpdateSkip, "no"},
                                         {cNote, "Keep cold"}, {cLocation, "back room"}, {cLocQty, "7"},
                                         {cCaseSize, "6"}, {cBrand, "Clover"}, {cModel, "Full cream"}}));
  EXPECT_TRUE(lines[4].startsWith("Success cola,"));
  EXPECT_TRUE(lines[5].startsWith("Success \"Beef, minced\","));
  EXPECT_EQ(lines[6], "Number of records not imported: 0");
  EXPECT_EQ(log, QFileInfo(file).absolutePath() + "/LogFile_stock.csv");
}

TEST_F(ProductImportTest, RefusedFilesChangeNothingAndWriteNoLog) {
  AddProduct(500, "Cola", "COLA-GUID");
  // A line that would import without error, so a refusal can only be due to the path.
  const QString good = Line({{cName, "Tea"}});
  const struct {
    const char* name;
    QString relative;  // empty: no file is written
    QString path;
    QString message;
    TProductImportOutcome outcome;
  } cases[] = {
      {"missing file", {}, Home.Path("data/none.csv"), "File was not found", TProductImportOutcome::FileNotFound},
      {"not .csv", "data/stock.txt", {}, "The file type is not correct", TProductImportOutcome::WrongFileType},
      {"folder named Backlog", "Backlog/stock.csv", {}, "File name not allowed - name or folder contains word log",
       TProductImportOutcome::NameNotAllowed},
      {"a log file of an earlier import", "data/LogFile_stock.csv", {},
       "File name not allowed - name or folder contains word log", TProductImportOutcome::NameNotAllowed},
  };
  // Force delete is tried as well because it would do the most damage if a refusal came too late:
  // the file names only Tea, so Cola would be removed.
  for (bool force : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (force ? " with force delete" : ""));
      // Only the missing-file case has an empty relative path. It uses its fixed path and writes
      // nothing, so the file really is absent.
      const QString path = c.relative.isEmpty() ? c.path : WriteCsv(c.relative, {kHeader, good});
      testsupport::ScopedDialogs dialogs;
      dialogs->ExpectMessage(c.message);
      const analysis::TImportServices services{[&] { return Form->CommitWork(); }, {}};
      // ImportProductFile is called directly, with the form's commit passed in, because its result
      // holds the outcome and the log path, which are checked one by one here.
      const analysis::TProductImportResult r = analysis::ImportProductFile(*Db, services, path, force);
      EXPECT_EQ(r.Outcome, c.outcome);
      EXPECT_TRUE(r.LogFile.isEmpty());
      EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath() + "/LogFile_" + QFileInfo(path).fileName()));
      EXPECT_EQ(ProductNames(), QStringList{"Cola"});
      // The import mark of every product stays as it was.
      EXPECT_EQ(One("select count(*) from PRODUCT where LOGDATE is null").toInt(), 0);
    }

  // Upper-case extension is fine.
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Number of records processed 1");
  EXPECT_TRUE(analysis::Import_ProductFile(WriteCsv("data/STOCK.CSV", {kHeader, good}), false));
  EXPECT_EQ(ProductNames(), (QStringList{"Cola", "Tea"}));
}

TEST_F(ProductImportTest, ForceDeleteRemovesProductsTheFileDoesNotName) {
  AddProduct(500, "Cola", "COLA-GUID", 4);
  AddProduct(501, "Old stock");
  AddProduct(502, "Sugar");
  AddProduct(503, "Salt", "SALT-GUID");
  // Cola is named by GUID and updated, and Bread is new. Old stock is the one product that no line
  // names, neither by name nor by SYSTEMID.
  const QString file = WriteCsv(
      "data/stock.csv",
      {kHeader, Line({{cName, "Cola"}, {cSystemId, "COLA-GUID"}, {cRetail, "7"}}),
       // Rejected by the procedure, and failing on a price: both still name their products, which stay.
       Line({{cName, "Sugar"}, {cUnit, "BAG"}}), Line({{cName, "x"}, {cSystemId, "SALT-GUID"}, {cCost, "R5"}}),
       Line({{cName, "Bread"}})});
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Number of records processed 4\n Number of lines not imported 2");
  ASSERT_TRUE(analysis::Import_ProductFile(file, true));
  // Salt stays although its line failed and calls it x, because the SYSTEMID still identifies it.
  // Sugar stays by its name, and only Old stock is gone.
  EXPECT_EQ(ProductNames(), (QStringList{"Bread", "Cola", "Salt", "Sugar"}));
  // The line left the quantity fields blank, which must leave the stock of 4 alone and not set it
  // to 0.
  EXPECT_DOUBLE_EQ(One("select QUANTITY from PRODUCT where PRODUCTID = 500").toDouble(), 4);

  // A file of its header only deletes every product.
  dialogs->ExpectMessage("Number of records processed 0\n Number of lines not imported 0");
  const QString empty = WriteCsv("data/empty.csv", {kHeader});
  ASSERT_TRUE(analysis::Import_ProductFile(empty, true));
  EXPECT_TRUE(ProductNames().isEmpty());
  // The first two log lines, file name and date, are skipped; with no records the count and the
  // closing line follow directly.
  EXPECT_EQ(ReadLines(Home.Path("data/LogFile_empty.csv")).mid(2),
            (QStringList{"Record count: 0", "Number of records not imported: 0"}));
}

TEST_F(ProductImportTest, LinesInErrorAreLoggedAndTheOthersImport) {
  // Two names that differ only in case. The file line cola matches both rows, which is what makes
  // its import fail.
  AddProduct(500, "Cola");
  AddProduct(501, "COLA");
  // 44 fields is one short of the required 45, the nearest count that is refused.
  const QString shortLine = Line({{cName, "Short"}}, 44);
  const QString badPrice = Line({{cName, "Pricey"}, {cRetail, "R12.50"}});
  const QString badUnit = Line({{cName, "Odd"}, {cUnit, "box"}});
  const QString twice = Line({{cName, "cola"}});
  // 151 characters is more than the name can hold, so the database reports a truncation, which
  // must end up in the log and not stop the import.
  const QString longName = Line({{cName, QString(151, 'n')}});
  // 46 fields, so the line ends right after BRAND. The ten columns behind it are missing, which is
  // allowed, and the brand must still be stored.
  const QString partial = Line({{cName, "Partial"}, {cBrand, "Acme"}}, 46);
  const QString bareCase = Line({{cName, "Bare"}, {cCaseSize, "2.5"}});
  // The quote is never closed, so the reader takes the commas and the rest of the file as one
  // field. The line has to be the last one, or it would swallow those after it.
  const QString lastOpen = "\"Unclosed," + Line({}, 55);
  // Eleven records, with the empty string counted as one. First, Partial and Last import, which
  // leaves the eight errors announced in the message.
  const QString file = WriteCsv("data/stock.csv", {kHeader, Line({{cName, "First"}}), shortLine, "", badPrice, badUnit,
                                                   twice, longName, partial, bareCase, Line({{cName, "Last"}}), lastOpen});
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Number of records processed 11\n Number of lines not imported 8");
  QString logFile;
  // The call returns true although lines failed: errors in lines are reported in the message and
  // the log, not in the return value.
  ASSERT_TRUE(analysis::Import_ProductFile(file, false, &logFile));

  // Cola and COLA stop every call for that name; the duplicate removal at the end takes the higher key.
  EXPECT_EQ(ProductNames(), (QStringList{"Cola", "First", "Last", "Partial"}));
  EXPECT_EQ(One("select BRAND from PRODUCT where PRODUCTNAME = 'Partial'").toString(), "Acme");

  const QStringList lines = ReadLines(logFile);
  // 3 heading lines, 3 successes, 8 errors of two lines each and the closing count make 23. The
  // check is fatal because fixed positions are read below.
  ASSERT_EQ(lines.size(), 23) << lines.join("\n").toStdString();
  EXPECT_EQ(lines[2], "Record count: 11");
  EXPECT_EQ(lines[3], "Success " + Line({{cName, "First"}}));
  const QStringList errors[] = {
      {shortLine, "Exception Error: The line has 44 fields, 45 are needed"},
      {"", "Exception Error: The line has 0 fields, 45 are needed"},
      {badPrice, "Exception Error: 'R12.50' is not a valid number for RETAILPRICE"},
      {badUnit, "Error Description: UNIT IS NOT VALID -> BOX"},
  };
  // Each error takes two log lines, the file line and then the reason, so error i starts at 4 + 2
  // * i. The fourth, the bad unit, is at 10 and 11.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[4 + 2 * i], "Error for import line: " + errors[i][0]);
    EXPECT_EQ(lines[5 + 2 * i], errors[i][1]);
  }
  EXPECT_EQ(lines[12], "Error for import line: " + twice);
  EXPECT_TRUE(lines[13].startsWith("Exception Error: ")) << lines[13].toStdString();
  // The reason comes from the database, so only a telling part of its wording is compared, without
  // regard to case.
  EXPECT_TRUE(lines[13].contains("multiple rows", Qt::CaseInsensitive)) << lines[13].toStdString();
  EXPECT_EQ(lines[14], "Error for import line: " + longName);
  EXPECT_TRUE(lines[15].contains("truncation", Qt::CaseInsensitive)) << lines[15].toStdString();
  EXPECT_EQ(lines[16], "Success " + partial);
  EXPECT_EQ(lines[17], "Error for import line: " + bareCase);
  EXPECT_EQ(lines[18], "Exception Error: '2.5' is not a valid number for CASESIZE");
  EXPECT_EQ(lines[19], "Success " + Line({{cName, "Last"}}));
  EXPECT_EQ(lines[20], "Error for import line: " + lastOpen);
  EXPECT_EQ(lines[21], "Exception Error: The line has 1 fields, 45 are needed");
  EXPECT_EQ(lines[22], "Number of records not imported: 8");
}

TEST_F(ProductImportTest, NumberFieldsAreCleanedOfBlanksAndSigns) {
  // A blank field counts as 0, and blanks, non-breaking spaces and the euro sign are dropped, but
  // letters stay, so R12.50 is refused later as a number. The literals are split after the hex
  // escapes because a following digit would be read as part of the escape.
  const struct {
    QString field, clean;
  } cases[] = {
      {"", "0"}, {"   ", "0"}, {" 1 250.50 ", "1250.50"}, {"R12.50", "R12.50"},
      {QString::fromUtf8("\xE2\x82\xAC" "5"), "5"}, {QString::fromUtf8("1\xC2\xA0" "000"), "1000"},
  };
  for (const auto& c : cases) EXPECT_EQ(analysis::CleanNumberField(c.field), c.clean) << c.field.toStdString();
  // Only the blanks at both ends go; the one between the words stays.
  EXPECT_EQ(analysis::CleanStringField("  a b  "), "a b");
  EXPECT_EQ(analysis::CleanStringField("   "), "");
}

// The rows cover names equal but for case, a shared GUID, null GUIDs and empty-string GUIDs. A run
// takes one row from a group, so a group of three needs two runs.
TEST_F(ProductImportTest, RemoveProductDupsTakesTheHighestKeyOfEachGroupOncePerRun) {
  AddProduct(10, "Cola", "G-COLA");
  AddProduct(12, "COLA", "G-COLA");
  AddProduct(20, "Tea");
  AddProduct(21, "TEA");
  AddProduct(22, "tea");
  AddProduct(30, "Nameless one");
  AddProduct(31, "Nameless two");
  AddProduct(40, "Blank one", "");
  AddProduct(41, "Blank two", "");
  AddProduct(50, "Shared one", "G-SHARED");
  AddProduct(51, "Shared two", "G-SHARED");
  // The removal is given its commit as a function. Without that commit, Reader would still see the
  // deleted rows.
  const auto commit = [&] { return Form->CommitWork(); };

  // By name, 12 and 22 go. By GUID, 41 goes because two empty strings are a group, and 51 as the
  // higher key of G-SHARED; 30 and 31 have null GUIDs and stay.
  analysis::RemoveProductDups(*Db, commit);
  // The name pass took COLA (so the GUID group of Cola is gone too) and one tea; nulls are no group.
  EXPECT_EQ(Column("select PRODUCTID from PRODUCT order by PRODUCTID"),
            (QStringList{"10", "20", "21", "30", "31", "40", "50"}));
  // Only the names Tea and TEA are still a group, so this run takes 21 and nothing else.
  analysis::RemoveProductDups(*Db, commit);
  EXPECT_EQ(Column("select PRODUCTID from PRODUCT order by PRODUCTID"), (QStringList{"10", "20", "30", "31", "40", "50"}));
}

TEST_F(ProductImportTest, MenuChecksTheRightPicksTheFileAndShowsTheLog) {
  const QSqlDatabase db = Db->QueltoDBConnection.Db();
  ExecSql(db, "insert into USERS (USERID, FIRSTNAME, LASTNAME, USERKEY, UACTIVE) values (7, 'A', 'B', ?, true)",
          {StoredAccessCode("7777")});
  ExecSql(db, "insert into USERS (USERID, FIRSTNAME, LASTNAME, USERKEY, UACTIVE) values (8, 'C', 'D', ?, true)",
          {StoredAccessCode("8888")});
  // Access number 20 is the right that the menu checks. User 7 gets it and user 8 does not.
  ExecSql(db, "insert into ACCESS (USERID, ACCESSNUMBER) values (7, 20)");
  ASSERT_TRUE(Form->CommitWork());
  const QString file = WriteCsv("data/stock.csv", {kHeader, Line({{cName, "Tea"}})});
  QStringList shown;
  const auto showLog = [&](const QString& log) { shown << log; };

  // Without the right (and no one authorising): no dialog, no import.
  Form->The_UserID = 8;
  // Stands in for the prompt where another user could authorise the action, and answers that
  // nobody did.
  Form->AskUserCode = [](int) { return false; };
  analysis::RunImportProductsMenu(showLog);
  EXPECT_TRUE(ProductNames().isEmpty());

  Form->The_UserID = 7;
  {
    testsupport::ScopedDialogs dialogs;
    // An empty file name is what the picker returns on cancel. The menu must then stop without
    // importing and without calling showLog.
    dialogs->ExpectOpenFile("");  // cancelled
    analysis::RunImportProductsMenu(showLog);
  }
  EXPECT_TRUE(shown.isEmpty());
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectOpenFile(file).ExpectMessage("Number of records processed 1");
    analysis::RunImportProductsMenu(showLog);
    // Fatal, because the next line reads the first dialog. That is the file picker, which comes
    // before the summary message.
    ASSERT_FALSE(dialogs->ShownDialogs().empty());
    EXPECT_EQ(dialogs->ShownDialogs()[0].text, "Product Import");
  }
  EXPECT_EQ(ProductNames(), QStringList{"Tea"});
  EXPECT_EQ(shown, QStringList{Home.Path("data/LogFile_stock.csv")});
}

// Text from outside: control characters leave the product's texts, and a UTF-16 file saved without its
// byte-order mark reads as UTF-16 instead of failing line by line.
TEST_F(ProductImportTest, ControlCharactersAndUtf16FilesImportCleanly) {
  // Control characters inside words are dropped, so the name becomes Milk, while CR and LF each
  // become a blank, hence two blanks in the note. The NUL is added as a QChar because it would end
  // a plain literal. mid(2) cuts off the two-byte mark that EncodeText puts in front of UTF-16.
  const struct {
    const char* name;
    QByteArray bytes;
    QString product, note;
  } cases[] = {
      {"NUL and a line break in fields",
       (QStringList{kHeader, Line({{cName, QString("Mi") + QChar(0) + "lk\x01"}, {cNote, "two\r\nlines\x7f"}})}.join("\r\n") +
        "\r\n").toUtf8(),
       "Milk", "two  lines"},
      {"UTF-16 LE without mark",
       platform::EncodeText(kHeader + "\r\n" + Line({{cName, "Th\u00e9 vert"}, {cNote, "caf\u00e9"}}) + "\r\n",
                            platform::TextEncoding::Utf16LE).mid(2),
       "Th\u00e9 vert", "caf\u00e9"},
      {"UTF-16 BE without mark",
       platform::EncodeText(kHeader + "\r\n" + Line({{cName, "Rooibos"}}) + "\r\n", platform::TextEncoding::Utf16BE).mid(2),
       "Rooibos", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the same file. Products of earlier cases stay in the table, so every
    // case uses its own product name.
    Home.WriteBytes("data/stock.csv", c.bytes);
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Number of records processed 1\n Number of lines not imported 0");
    ASSERT_TRUE(analysis::Import_ProductFile(Home.Path("data/stock.csv"), false));
    QSqlQuery p = Committed("select PRODUCTID from PRODUCT where PRODUCTNAME = ?", {c.product});
    ASSERT_TRUE(p.next()) << ProductNames().join(" | ").toStdString();
    // max gives one row even when the product has no note, and coalesce turns its null into an
    // empty string, as the last case expects.
    EXPECT_EQ(One("select coalesce(max(NOTE), '') from DESCRIPTION where TABLEID = ?", {p.value(0)}).toString(), c.note);
  }
}

// Mutated template files: the import ends with its summary or a clear refusal, stores no control
// character, and a product no line names stays as it was.
TEST_F(ProductImportTest, MutatedFilesImportOrAreRefusedWithoutHarm) {
  // No line of the base file names this product, so its name, GUID and stock can serve as the
  // check for unwanted changes at the end.
  AddProduct(500, "Cola", "COLA-GUID", 10);
  const QByteArray base = (QStringList{kHeader, Line({{cName, "Milk 1L"}, {cRetail, "12.50"}, {cQuantity, "3"},
                                                     {cGroup, "Food"}, {cNote, "Keep cold"}}),
                                       Line({{cName, "Beef, minced"}, {cUnit, "kg"}, {cRetail, "89.99"}})}
                               .join("\r\n") + "\r\n").toUtf8();
  testsupport::Mutator mutator(2103);
  // The rounds share one database, so later inputs also meet the products that earlier ones
  // created, as updates and not only as new rows.
  for (int i = 0; i < 60; ++i) {
    const QByteArray input = mutator.Mutate(base);
    Home.WriteBytes("data/stock.csv", input);
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("");
    analysis::Import_ProductFile(Home.Path("data/stock.csv"), false);
    // value(0) gives an empty string when no message was shown, so a missing summary fails the
    // next check and does not index out of range.
    const QString shown = dialogs->Messages().value(0);
    // The counts depend on the mutation, so only the opening words are compared. The input is
    // printed in hex because it can contain bytes that do not print.
    ASSERT_TRUE(shown.startsWith("Number of records processed")) << shown.toStdString() << " for " << input.toHex().toStdString();
  }
  // Joining a null gives null in SQL, which would hide the product name from the check, so the
  // optional columns are replaced by empty strings first.
  for (const QString& text : Column("select PRODUCTNAME || coalesce(UNIT, '') || coalesce(CATEGORIE, '') from PRODUCT "
                                    "union all select NOTE from DESCRIPTION"))
    EXPECT_FALSE(std::any_of(text.cbegin(), text.cend(), platform::IsControlChar)) << text.toStdString();
  QSqlQuery cola = Committed("select PRODUCTNAME, GUID, QUANTITY from PRODUCT where PRODUCTID = 500");
  ASSERT_TRUE(cola.next());
  EXPECT_EQ(cola.value(0).toString(), "Cola");
  EXPECT_EQ(cola.value(1).toString(), "COLA-GUID");
  EXPECT_DOUBLE_EQ(cola.value(2).toDouble(), 10);
}

// The reader and the field cleaning alone, on many more inputs: no crash, and no control character in
// a cleaned field.
TEST(ProductImportFields, MutatedRecordsCleanToFieldsWithoutControlCharacters) {
  // The name has its own quotes and a comma, and the note has a line break, so Line must quote
  // both and double the inner quotes. Mutations then hit the harder paths of the reader.
  const QByteArray base = (kHeader + "\r\n" + Line({{cName, "\"Beef, minced\""}, {cNote, "two\nlines"}}) + "\r\n").toUtf8();
  testsupport::Mutator mutator(2104);
  for (int i = 0; i < 3000; ++i) {
    const QByteArray input = mutator.Mutate(base);
    // The same steps as for a real file, decoding, splitting into records and cleaning, but
    // without a database, which keeps thousands of rounds affordable.
    for (const platform::CsvRecord& record : platform::ReadCsvRecords(platform::DecodeTextFile(input)))
      for (const QString& field : record.Fields) {
        const QString clean = analysis::CleanStringField(field);
        ASSERT_FALSE(std::any_of(clean.cbegin(), clean.cend(), platform::IsControlChar)) << input.toHex().toStdString();
        // Cleaning must leave no blanks at the ends, including those that stand in for a removed
        // line break, so trimming again changes nothing.
        ASSERT_EQ(clean, clean.trimmed());
      }
  }
}

}  // namespace
