// The item code and price imports on a real store: codes added, moved and replaced per kind, prices set with
// their sheet lines, and every line's fate in the response file beside the source.
#include <QtCore/QDir>
#include <QtCore/QThread>
#include <QtSql/QSqlQuery>
#include <atomic>
#include <gtest/gtest.h>

#include "platform/Csv.h"
#include "platform/Currency.h"
#include "pos/analysis/CodeImports.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace {

using platform::Currency;

// Gives each test a store with two products and three codes, writes the import as a CSV file, runs
// ImportProductItemCodes or ImportProductRetail on it, and compares the tables and the response
// file with what each line should have done. Retail prices start at 20 for Maize Meal and 45 for
// Cooking Oil, which later expectations build on. The setup is committed before an import runs,
// and the reading helpers start a transaction first, so checks see what the import left behind.
// Imports with failed lines show a message, which a test has to announce to Dialogs beforehand.
class CodeImportsTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
    Form = std::make_unique<TMainForm>();
    MainForm = Form.get();
    Form->theApplocation = Home.Folder();
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, GUID, CATEGORIE, QUANTITY, COSTPRICE, RETAILPRICE, VATINC) "
        "values (1, 'Maize Meal', '{AAAA-1}', 'Grocery', 5, 10, 20, 'yes')");
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, GUID, CATEGORIE, QUANTITY, COSTPRICE, RETAILPRICE, VATINC) "
        "values (2, 'Cooking Oil', '{BBBB-2}', 'Grocery', 10, 30, 45, 'yes')");
    Sql("insert into BARCODE (BARCODEID, PRODUCTID, \"TYPE\", BARCODE) values (-1, 1, 'Bar C', '600100')");
    Sql("insert into BARCODE (BARCODEID, PRODUCTID, \"TYPE\", BARCODE) values (-1, 1, 'Stock C', 'MM-1')");
    Sql("insert into BARCODE (BARCODEID, PRODUCTID, \"TYPE\", BARCODE) values (-1, 2, 'Part N', 'OIL-P')");
    Commit();
  }
  // The form goes before the base class takes the store down, and MainForm is cleared so that it
  // does not point to the destroyed form.
  void TearDown() override {
    Form.reset();
    MainForm = nullptr;
    StoreDbTest::TearDown();
  }
  QSqlQuery Sql(const QString& sql, const QVariantList& params = {}) {
    return ExecSql(Db->QueltoDBConnection.Db(), sql, params);
  }
  // Starts a transaction because the import may have ended the last one. No row gives a null
  // value, which toInt turns into 0.
  QVariant Scalar(const QString& sql, const QVariantList& params = {}) {
    Db->MainTransaction.StartTransaction();
    QSqlQuery q = Sql(sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  QString File(const QString& header, const QStringList& lines) {
    const QString path = Home.Folder() + "import.csv";
    platform::WriteCsvFile(path, QStringList{header} + lines);
    return path;
  }
  // "TYPE=CODE" of a product, in key order.
  QStringList Codes(int pid) {
    Db->MainTransaction.StartTransaction();
    QSqlQuery q = Sql("select \"TYPE\" || '=' || BARCODE from BARCODE where PRODUCTID = ? order by BARCODEID", {pid});
    QStringList out;
    while (q.next()) out << q.value(0).toString();
    return out;
  }
  // Joins the fields again without quotes, so expected lines are written as plain text even where
  // a field was quoted in the file.
  static QStringList Lines(const QString& file) {
    QStringList out;
    for (const platform::CsvRecord& r : platform::ReadCsvFile(file)) out << r.Fields.join(",");
    return out;
  }
  QString Money(const char* sql, int pid) { return Currency::FromVariant(Scalar(sql, {pid})).ToString(); }

  testsupport::ScopedDialogs Dialogs;
  std::unique_ptr<TMainForm> Form;
};

// ---- item codes ----

TEST_F(CodeImportsTest, ItemCodeLayoutsAddMoveAndReplaceCodes) {
  const QString expecting = " Expecting Bar C or Stock C or Part N or Cost C";
  const struct {
    const char* what;
    // False takes one code and its kind from each line. True takes codes from the columns after
    // the name: of the kind in type or, when type is empty, in the fixed order Bar C, Stock C,
    // Part N, Cost C, repeated four times.
    bool perColumn;
    const char* type;
    QStringList lines;
    // Can be 0 although a code was not stored, as in the last case, where S-1 stays, the overlong
    // code stops the line and S-3 is not reached.
    int errors;
    QStringList maize, oil;  // the codes afterwards
    // The count follows the work done, not the lines read: one line with two part numbers gives
    // two empty entries, and a full fixed line gives one per kind, thus four. A star at the end
    // stands for a message whose text comes from the driver.
    QStringList responses;   // the lines after the three header lines
  } cases[] = {
      {"a type in another letter case", false, "", {"Maize Meal,X1,bar c,"}, 1,
       {"Bar C=600100", "Stock C=MM-1"}, {"Part N=OIL-P"}, {"Type not valid: bar c" + expecting}},
      {"an unknown kind for every line", true, "Barcode", {"Maize Meal,X1", "Cooking Oil,X2"}, 2,
       {"Bar C=600100", "Stock C=MM-1"}, {"Part N=OIL-P"},
       {"Type not valid: Barcode" + expecting, "Type not valid: Barcode" + expecting}},
      {"a GUID clears that product's codes first", false, "",
       {"Cooking Oil,7001,Bar C,{aaaa-1}", "Maize Meal,NEW-1,Stock C,"}, 0, {"Stock C=NEW-1"},
       {"Part N=OIL-P", "Bar C=7001"}, {"", ""}},
      {"a bar code moves to the product named", false, "", {"Cooking Oil,600100,Bar C,"}, 0, {"Stock C=MM-1"},
       {"Part N=OIL-P", "Bar C=600100"}, {""}},
      {"a product keeps the last part number", true, "Part N", {"Cooking Oil,P-1,P-2"}, 0,
       {"Bar C=600100", "Stock C=MM-1"}, {"Part N=P-2"}, {"", ""}},
      {"an unknown product", true, "Cost C", {"Rice,B1"}, 1, {"Bar C=600100", "Stock C=MM-1"}, {"Part N=OIL-P"},
       {"Rice,Not Found, For type Cost C"}},
      {"fixed columns replace each kind, empty ones delete", true, "",
       {"Maize Meal,,S-1,,C-1,,S-2,,,,,,,,,,"}, 0, {"Stock C=S-1", "Stock C=S-2", "Cost C=C-1"}, {"Part N=OIL-P"},
       {"", "", "", ""}},
      {"a short fixed line fails at its first missing column", true, "", {"Maize Meal,B-9,S-9,P-9,C-9,,,,,,,,,B-8"}, 1,
       {"Stock C=MM-1", "Bar C=B-9", "Bar C=B-8"}, {"Part N=OIL-P"},
       {"", "Maize Meal,The line has no column 15"}},
      // A code too long for its column cannot be stored ("*": the driver's message follows).
      {"a kind that cannot be stored ends the line, the kinds before it kept", true, "",
       {"Maize Meal,B-1," + QString(300, 'x') + ",P-1,C-1,,,,,,,,,,,,"}, 1, {"Stock C=MM-1", "Bar C=B-1"},
       {"Part N=OIL-P"}, {"", "Maize Meal,*"}},
      {"a code per column that cannot be stored ends the line's codes quietly", true, "Stock C",
       {"Cooking Oil,S-1," + QString(300, 'x') + ",S-3"}, 0, {"Bar C=600100", "Stock C=MM-1"},
       {"Part N=OIL-P", "Stock C=S-1"}, {""}},
  };
  // In the fixed layout each kind is handled across its columns before the next begins. The short
  // line has 14 fields: Bar C uses columns 2, 6, 10 and 14, so B-9 and B-8 are stored. Stock C
  // needs 3, 7, 11 and 15, fails on 15 and leaves MM-1 in place; P-9 and C-9 are not reached.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases commit their changes to the codes, so each starts from the same three rows again.
    Sql("delete from BARCODE");
    Sql("insert into BARCODE (BARCODEID, PRODUCTID, \"TYPE\", BARCODE) values (-1, 1, 'Bar C', '600100')");
    Sql("insert into BARCODE (BARCODEID, PRODUCTID, \"TYPE\", BARCODE) values (-1, 1, 'Stock C', 'MM-1')");
    Sql("insert into BARCODE (BARCODEID, PRODUCTID, \"TYPE\", BARCODE) values (-1, 2, 'Part N', 'OIL-P')");
    Commit();
    if (c.errors > 0) Dialogs->ExpectMessage("Errors found: ");
    const analysis::TLineImportResult r =
        analysis::ImportProductItemCodes(File("Name,Code,Type,Guid", c.lines), c.perColumn, c.type);
    EXPECT_EQ(r.Errors, c.errors);
    // With a GUID the cleared product and the receiving one can differ: {aaaa-1} matches Maize
    // Meal despite its letter case and removes 600100 and MM-1, while 7001 goes to Cooking Oil,
    // the name on the line. The next line then gives Maize Meal NEW-1.
    EXPECT_EQ(Codes(1), c.maize);
    EXPECT_EQ(Codes(2), c.oil);
    const QStringList response = Lines(r.ResponseFile);
    ASSERT_EQ(response.size(), 3 + c.responses.size());
    EXPECT_EQ(response[0], "Import log file for fileName: import.csv");
    EXPECT_TRUE(response[1].startsWith("Date: "));
    EXPECT_EQ(response[2], QString("Record count: %1").arg(c.lines.size()));
    for (qsizetype i = 0; i < c.responses.size(); ++i) {
      const QString& expected = c.responses[i];
      if (expected.endsWith('*'))
        EXPECT_TRUE(response[3 + i].startsWith(expected.chopped(1))) << response[3 + i].toStdString();
      else
        EXPECT_EQ(response[3 + i], expected);
    }
    EXPECT_EQ(QFileInfo(r.ResponseFile).fileName(), "ItemCodeUpdateResponse.csv");
  }
}

// ---- prices ----

TEST_F(CodeImportsTest, PriceLinesSetThePricesOfTheProductTheyFind) {
  const QString header = "Name,Price,Code,x,Wholesale,Other,Other2,RRP1,RRP2";
  // Response lines show formatted currency, so the expected text comes from the same formatter
  // instead of a fixed string.
  const auto money = [](const char* v) { return Currency::FromString(QString(v)).FormatCurrency(); };
  const struct {
    const char* what;
    // special sets SPECIALPRICE in place of the retail price; wholesale writes WHOLESALE in
    // addition to it.
    bool special, wholesale;
    const char* line;
    int product;
    const char* retail;     // the product's retail price afterwards
    const char* specialP;   // and its special price
    const char* wholesaleP; // and its wholesale price
    // 1 when the retail price was written, even to the same 20 as in the wholesale case; 0 for a
    // price match and for a special price alone.
    int sheetLines;
    // Name, outcome, new price, old price and code. For a special price the old price shown is the
    // retail one: 15 against 20.
    QString response;
  } cases[] = {
      {"retail set", false, false, "Maize Meal,25,,,,,,,", 1, "25", "0", "0", 1,
       "Maize Meal,price updated," + money("25") + "," + money("20") + ","},
      {"the same price", false, false, "Maize Meal,20,,,,,,,", 1, "20", "0", "0", 0,
       "Maize Meal,price match," + money("20") + "," + money("20") + ","},
      {"the same price with wholesale still writes", false, true, "Maize Meal,20,,,7,,,,", 1, "20", "0", "7", 1,
       "Maize Meal,price updated," + money("20") + "," + money("20") + ","},
      {"a part number finds its product", false, false, "Other Name,50,oil-p,,,,,,", 2, "50", "0", "0", 1,
       "Other Name,price updated," + money("50") + "," + money("45") + ",oil-p"},
      {"an unknown code falls back to the name", false, false, "Cooking Oil,51,NOPE,,,,,,", 2, "51", "0", "0", 1,
       "Cooking Oil,price updated," + money("51") + "," + money("45") + ",NOPE"},
      {"special only leaves retail", true, false, "Maize Meal,15,,,,,,,", 1, "20", "15", "0", 0,
       "Maize Meal,price updated," + money("15") + "," + money("20") + ","},
      {"blank wholesale columns give 0", false, true, "Maize Meal,26,,,,,,,", 1, "26", "0", "0", 1,
       "Maize Meal,price updated," + money("26") + "," + money("20") + ","},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // WHOLESALE starts at 3 so that a blank column's 0 can be told from a value left alone, and
    // SPECIALCOST at 0 so that the cost price copied into it shows.
    Sql("update PRODUCT set RETAILPRICE = case PRODUCTID when 1 then 20 else 45 end, SPECIALPRICE = 0, "
        "SPECIALCOST = 0, WHOLESALE = 3");
    Commit();
    const analysis::TPriceImportResult r =
        analysis::ImportProductRetail(File(header, {c.line}), c.special, c.wholesale);
    EXPECT_EQ(r.Errors, 0);
    // The sheet exists even when the line changes nothing, as with the price match.
    ASSERT_GT(r.StockTakeID, 0);
    EXPECT_EQ(Money("select RETAILPRICE from PRODUCT where PRODUCTID = ?", c.product), c.retail);
    EXPECT_EQ(Money("select SPECIALPRICE from PRODUCT where PRODUCTID = ?", c.product), c.specialP);
    if (c.wholesale) EXPECT_EQ(Money("select WHOLESALE from PRODUCT where PRODUCTID = ?", c.product), c.wholesaleP);
    if (c.special)
      EXPECT_EQ(Money("select SPECIALCOST from PRODUCT where PRODUCTID = ?", c.product),
                Money("select COSTPRICE from PRODUCT where PRODUCTID = ?", c.product));
    EXPECT_EQ(Scalar("select count(*) from TRACKQTYUPDATE where STOCKTAKEID = ?", {r.StockTakeID}).toInt(),
              c.sheetLines);
    if (c.sheetLines == 1) {
      QSqlQuery line = Sql("select PRODUCTID, QTYVAR, PRODRETAILOLD, PRODRETAILNEW, PRICEUPDATE from TRACKQTYUPDATE "
                           "where STOCKTAKEID = ?",
                           {r.StockTakeID});
      ASSERT_TRUE(line.next());
      EXPECT_EQ(line.value(0).toInt(), c.product);
      EXPECT_EQ(line.value(1).toDouble(), 0.0);
      EXPECT_EQ(Currency::FromVariant(line.value(3)).ToString(), c.retail);
      EXPECT_TRUE(line.value(4).toBool());
    }
    const QStringList response = Lines(r.ResponseFile);
    ASSERT_EQ(response.size(), 4);
    EXPECT_EQ(response[3], c.response);
  }
}

TEST_F(CodeImportsTest, PriceLinesNotTakenUpAreCountedAndReportedAndEachRunHasOneSheet) {
  const QString header = "Name,Price,Code,x,Wholesale,Other,Other2,RRP1,RRP2";
  // A code whose product is gone finds nothing, without trying the name.
  Sql("insert into BARCODE (BARCODEID, PRODUCTID, \"TYPE\", BARCODE) values (9, 99, 'Bar C', 'GONE')");
  Commit();
  Dialogs->ExpectMessage("Errors found: " + QDir(Home.Folder()).filePath("RetailImportResponse.csv"));
  const analysis::TPriceImportResult r = analysis::ImportProductRetail(
      File(header, {"Maize Meal,25,", "Rice,5,,,,,,,", "Maize Meal,five,,,,,,,", "Maize Meal,9,GONE,,,,,,",
                    "Cooking Oil,46,,,,,,,"}),
      false, false);
  EXPECT_EQ(r.Errors, 4);
  EXPECT_EQ(Money("select RETAILPRICE from PRODUCT where PRODUCTID = ?", 1), "20");
  EXPECT_EQ(Money("select RETAILPRICE from PRODUCT where PRODUCTID = ?", 2), "46");
  const QStringList response = Lines(r.ResponseFile).mid(3);
  ASSERT_EQ(response.size(), 5);
  // The comma at the end adds an empty field, which brings this line to three.
  EXPECT_EQ(response[0], "Maize Meal,The line has 3 fields, nine are needed");
  EXPECT_EQ(response[1], "Rice,Error product not found," + Currency::FromDouble(5).FormatCurrency() + ",0,");
  EXPECT_EQ(response[2], "Maize Meal,'five' is not a valid price");
  EXPECT_TRUE(response[3].startsWith("Maize Meal,Error product not found,")) << response[3].toStdString();
  EXPECT_TRUE(response[4].startsWith("Cooking Oil,price updated,"));

  // A file of only its header still makes the run's sheet.
  const int sheets = Scalar("select count(*) from STOCKTAKES where STOCKTAKE starting with 'Update Product Price '").toInt();
  const analysis::TPriceImportResult empty = analysis::ImportProductRetail(File(header, {}), false, true);
  // A later run gets a sheet of its own with a higher key, though there was no line to record.
  EXPECT_GT(empty.StockTakeID, r.StockTakeID);
  EXPECT_EQ(Scalar("select count(*) from STOCKTAKES where STOCKTAKE starting with 'Update Product Price '").toInt(),
            sheets + 1);
  EXPECT_EQ(Scalar("select STOCKTAKE_TYPE || '/' || PROCESS_STATUS from STOCKTAKES where STOCKTAKEID = ?",
                   {empty.StockTakeID})
                .toString(),
            "qtyUpdate/Complete");
}

TEST_F(CodeImportsTest, AFailureAfterThePriceChangeLeavesNeitherThePriceNorItsSheetLine) {
  Sql("create exception E_PRICE_REFUSED 'price refused'");
  Commit();
  // Fires after the row is updated, so the new price is already written when the error comes and
  // has to be undone. The value 77 limits the failure to the first line; 48 passes.
  Sql("create trigger T_PRICE_REFUSE for PRODUCT after update as begin "
      "if (new.RETAILPRICE = 77) then exception E_PRICE_REFUSED; end");
  Commit();
  Dialogs->ExpectMessage("Errors found: ");
  const analysis::TPriceImportResult r = analysis::ImportProductRetail(
      File("Name,Price,Code,x,Wholesale,Other,Other2,RRP1,RRP2", {"Maize Meal,77,,,,,,,", "Cooking Oil,48,,,,,,,"}),
      false, false);
  EXPECT_EQ(r.Errors, 1);
  EXPECT_EQ(Money("select RETAILPRICE from PRODUCT where PRODUCTID = ?", 1), "20");
  // The run's sheet itself remains, since the second line still belongs to it; what must be
  // missing is product 1's entry.
  EXPECT_EQ(Scalar("select count(*) from TRACKQTYUPDATE where STOCKTAKEID = ? and PRODUCTID = 1", {r.StockTakeID}).toInt(), 0);
  EXPECT_EQ(Money("select RETAILPRICE from PRODUCT where PRODUCTID = ?", 2), "48") << "the next line goes on";
  EXPECT_TRUE(Lines(r.ResponseFile).value(3).contains("price refused"));
}

// Through a database server: another till holds a product the import reaches and then commits its own
// change; that line runs again on a fresh transaction, the line before it stays, and both tills' changes
// are kept, each price with one sheet line.
TEST_F(CodeImportsTest, APriceLineStoppedByAnotherTillRunsAgainAndKeepsBothChanges) {
  const std::unique_ptr<testsupport::PrivateFirebird> server = MoveToPrivateServer();
  std::atomic<bool> holding{false};
  std::string otherFailure;
  QThread* other = QThread::create([&] {
    try {
      // Opened inside the thread because a Qt database connection may be used only in the thread
      // that created it.
      TFDConnection till("code_imports_other_till");
      till.Database = server->ServerPath(DbPath);
      till.Open();
      TFDTransaction t(till);
      t.StartTransaction();
      ExecSql(till.Db(), "update PRODUCT set QUANTITY = QUANTITY + 1 where PRODUCTID = 2");
      // Set after the update, so the row of Cooking Oil is held by the time the import starts.
      holding = true;
      // Keeps the change uncommitted long enough for the import to run into it at its second line.
      QThread::msleep(600);
      t.Commit();
      till.Close();
    } catch (const std::exception& e) {
      otherFailure = e.what();
      // Also set on failure; without it the main thread would wait for ever. The failure text is
      // checked after the thread has ended.
      holding = true;
    }
  });
  other->start();
  while (!holding) QThread::msleep(10);
  const analysis::TPriceImportResult r = analysis::ImportProductRetail(
      File("Name,Price,Code,x,Wholesale,Other,Other2,RRP1,RRP2", {"Maize Meal,21,,,,,,,", "Cooking Oil,47,,,,,,,"}),
      false, false);
  // The thread uses local variables of this test, so it has to end before they are read or go
  // away.
  other->wait(30000);
  delete other;
  ASSERT_EQ(otherFailure, "");
  EXPECT_EQ(r.Errors, 0);
  EXPECT_EQ(Money("select RETAILPRICE from PRODUCT where PRODUCTID = ?", 1), "21");
  EXPECT_EQ(Money("select RETAILPRICE from PRODUCT where PRODUCTID = ?", 2), "47");
  // 10 from the setup plus the other till's 1: the price update must not write back an old
  // quantity.
  EXPECT_EQ(Scalar("select QUANTITY from PRODUCT where PRODUCTID = 2").toDouble(), 11.0) << "the other till's change";
  // One entry per product shows that the repeated line did not keep a second sheet entry from its
  // first attempt. The price text carries four decimals, which are cut off, so 21.0000 reads 21.
  EXPECT_EQ(Scalar("select list(PRODUCTID || ':' || PRODRETAILNEW) from (select PRODUCTID, PRODRETAILNEW from "
                   "TRACKQTYUPDATE where STOCKTAKEID = ? order by PRODUCTID)",
                   {r.StockTakeID})
                .toString()
                .remove(".0000"),
            "1:21,2:47");
}

}  // namespace
