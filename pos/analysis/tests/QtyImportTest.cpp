// The quantity import on a real store: quantities set or added, found by item code before name, each change
// a line of the run's stock sheet, the ZRA mark only while that link is on, and every line's fate in the
// response file.
#include <QtCore/QDir>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Csv.h"
#include "pos/analysis/QtyImport.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace {

// Runs the quantity import against a store of three products and reads the result back from both
// the database and the response file. SetUp commits the products and two item codes; a test then
// writes its lines with File, passes the path to ImportProductQty and looks up quantities, stock
// sheet lines or the mark through Scalar. The tests share the import's result record, whose
// StockTakeID leads to the run's sheet and whose ResponseFile names the file to read. Rows must be
// committed before the import is called, as SetUp and the table-driven test do.
class QtyImportTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
    Form = std::make_unique<TMainForm>();
    MainForm = Form.get();
    Form->theApplocation = Home.Folder();
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, QUANTITYTOTAL, COSTPRICE, VATINC) "
        "values (1, 'Maize Meal', 'Grocery', 5, 5, 10, 'yes')");
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, QUANTITYTOTAL, COSTPRICE, VATINC) "
        "values (2, 'Cooking Oil', 'Grocery', 10, 10, 20, 'yes')");
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, QUANTITYTOTAL, COSTPRICE, VATINC) "
        "values (3, 'Sunflower Oil 2L', 'Grocery', 1, 1, 30, 'yes')");
    // Only products 1 and 3 get a code, so Cooking Oil can be found by its name alone.
    Sql("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (1, 1, 'Stock C', 'ZM0001')");
    Sql("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (2, 3, 'Stock C', 'ZM0003')");
    Commit();
  }
  void TearDown() override {
    // The form goes before the base class's TearDown runs, and MainForm, which does not own it, is
    // cleared so that it does not dangle.
    Form.reset();
    MainForm = nullptr;
    StoreDbTest::TearDown();
  }
  QSqlQuery Sql(const QString& sql, const QVariantList& params = {}) {
    return ExecSql(Db->QueltoDBConnection.Db(), sql, params);
  }
  // Gives the first column of the first row. Without a row the result is an invalid QVariant,
  // which reads as 0 or an empty text, so a missing row looks the same as a zero quantity.
  QVariant Scalar(const QString& sql, const QVariantList& params = {}) {
    Db->MainTransaction.StartTransaction();
    QSqlQuery q = Sql(sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  // Opens the next transaction at once, so that Sql can be called straight after it.
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  // Each call writes the same path, replacing the lines of the run before.
  QString File(const QStringList& lines) {
    const QString path = Home.Folder() + "qty.csv";
    platform::WriteCsvFile(path, QStringList{"PRODUCTNAME,QUANTITY,ITEMCODE,COUNTED"} + lines);
    return path;
  }

  testsupport::ScopedDialogs Dialogs;
  std::unique_ptr<TMainForm> Form;
};

TEST_F(QtyImportTest, EachLineSetsOrAddsTheQuantityOfTheProductItFinds) {
  const struct {
    const char* what;
    const char* line;
    // True adds the line's quantity to the stock, false puts it in its place: with 5 in stock, -2
    // added gives 3.
    bool variance;
    int product;      // the product changed (0: none)
    double quantity;  // its quantity afterwards
    // Name, outcome, quantity as written in the import line, then code; an added -2 is reported as
    // -2, not as the new 3.
    const char* response;
  } cases[] = {
      {"set", "Maize Meal,12,,", false, 1, 12, "Maize Meal,qty updated,12,"},
      {"added", "Maize Meal,-2,,", true, 1, 3, "Maize Meal,qty updated,-2,"},
      {"blank sets 0", "Maize Meal,,,", false, 1, 0, "Maize Meal,qty updated,,"},
      {"blank adds nothing", "Maize Meal, ,,", true, 1, 5, "Maize Meal,qty updated,,"},
      {"a blank as thousands separator", "Maize Meal,1 200,,", false, 1, 1200, "Maize Meal,qty updated,1 200,"},
      {"the name in another letter case", "MAIZE MEAL,7,,", false, 1, 7, "MAIZE MEAL,qty updated,7,"},
      {"the code wins over the name", "Cooking Oil,4,zm0003,", false, 3, 4, "Cooking Oil,qty updated,4,zm0003"},
      {"a name with a comma, quoted", "\"Sunflower Oil 2L\",2.5,,", true, 3, 3.5, "Sunflower Oil 2L,qty updated,2.5,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from 5, 10 and 1 again, whatever the case before it left.
    Sql("update PRODUCT set QUANTITY = case PRODUCTID when 1 then 5 when 2 then 10 else 1 end, "
        "QUANTITYTOTAL = case PRODUCTID when 1 then 5 when 2 then 10 else 1 end");
    Commit();
    // Read ahead of the import, because the sheet holds the difference: setting 1200 over 5 must
    // give a QTYVAR of 1195.
    const double before = Scalar("select QUANTITY from PRODUCT where PRODUCTID = ?", {c.product}).toDouble();
    const analysis::TQtyImportResult r = analysis::ImportProductQty(File({c.line}), c.variance, QString());
    EXPECT_EQ(r.Errors, 0);
    ASSERT_GT(r.StockTakeID, 0);
    EXPECT_DOUBLE_EQ(Scalar("select QUANTITY from PRODUCT where PRODUCTID = ?", {c.product}).toDouble(), c.quantity);
    EXPECT_DOUBLE_EQ(Scalar("select QUANTITYTOTAL from PRODUCT where PRODUCTID = ?", {c.product}).toDouble(), c.quantity);
    // The other two products must keep their stock: 10 + 1 = 11 beside product 1, 5 + 10 = 15
    // beside product 3.
    EXPECT_EQ(Scalar("select sum(QUANTITY) from PRODUCT where PRODUCTID <> ?", {c.product}).toDouble(),
              c.product == 1 ? 11 : (c.product == 3 ? 15 : 0));
    // One line of the run's sheet, with the variance.
    EXPECT_EQ(Scalar("select count(*) from TRACKQTYUPDATE where STOCKTAKEID = ?", {r.StockTakeID}).toInt(), 1);
    EXPECT_DOUBLE_EQ(Scalar("select QTYVAR from TRACKQTYUPDATE where STOCKTAKEID = ?", {r.StockTakeID}).toDouble(),
                     c.quantity - before);
    const QList<platform::CsvRecord> response = platform::ReadCsvFile(r.ResponseFile);
    // Three records precede the first line's result, so one imported line makes four; stopping
    // here keeps the index 3 below in range.
    ASSERT_EQ(response.size(), 4);
    EXPECT_EQ(response[3].Fields.join(","), c.response);
  }
  EXPECT_EQ(Scalar("select STOCKTAKE_TYPE || '/' || PROCESS_STATUS || '/' || MOVED_FROM from STOCKTAKES "
                   "where STOCKTAKE starting with 'Product qty import '")
                .toString(),
            "qtyUpdate/Complete/MAIN STORE");
}

TEST_F(QtyImportTest, LinesNotTakenUpAreCountedAndReported) {
  Dialogs->ExpectMessage("Errors found: " + QDir(Home.Folder()).filePath("QTYImportResponse.csv"));
  // The good line comes last, so its 10 + 3 = 13 also shows that the three rejected lines before
  // it do not end the run.
  const analysis::TQtyImportResult r = analysis::ImportProductQty(
      File({"Rice,4,,", "Maize Meal,4", "Maize Meal,four,,", "Cooking Oil,3,,"}), true, QString());
  EXPECT_EQ(r.Errors, 3);
  EXPECT_DOUBLE_EQ(Scalar("select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 5);
  EXPECT_DOUBLE_EQ(Scalar("select QUANTITY from PRODUCT where PRODUCTID = 2").toDouble(), 13);
  QStringList lines;
  // Fields.value(1) gives an empty text for a record with fewer than two fields, so short leading
  // records do no harm; mid(3) then drops those three.
  for (const platform::CsvRecord& rec : platform::ReadCsvFile(r.ResponseFile)) lines << rec.Fields.value(1);
  EXPECT_EQ(lines.mid(3), (QStringList{"Error product not found", "The line has fewer than three fields",
                                       "'four' is not a valid quantity", "qty updated"}));
}

TEST_F(QtyImportTest, TheImportedMarkIsSetOnlyWhileTheZRALinkIsOn) {
  // The link is off first on purpose: both runs use the same product, and a mark set by the first
  // would still be there when the second expects none.
  for (const bool active : {false, true}) {
    SCOPED_TRACE(active ? "link on" : "link off");
    Form->ZAR_Active = active;
    analysis::ImportProductQty(File({"Maize Meal,1,,"}), true, "imported");
    EXPECT_EQ(Scalar("select coalesce(COLOUR, '') from PRODUCT where PRODUCTID = 1").toString(),
              active ? "imported" : "");
  }
}

}  // namespace
