// The inventory's label commands on a real store database: the label list (one entry per name, codes by
// type, a selection written off the screen's thread, cleared for every reader through the loopback server),
// labels through a stand-in of the printing library, and the A4 label report read back from its PDF with
// its Code 39 decoded.
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUuid>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "shared/FDConnection.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/TestEnv.h"
#include "pos/catalogue/tests/InventoryScreenTest.h"

namespace {

// One constant for two places would not be needed here; it keeps the quotes and the backslash
// escapes of the long text out of the test that expects it.
const char* const kSelectProducts =
    "Select one or more products. By holding the \"Ctrl\\Shift\" button and using the mouse.";

// The three products differ in stock and in codes so that each code type is missing somewhere.
// Croissant has a stock code and a barcode, Bagel two part numbers and a cost code, Muffin a stock
// code and a part number. Changing a code or a quantity here shifts the expected lists of several
// tests at once.
class InventoryLabelsTest : public backoffice::BackOfficeTest {
protected:
  // The move to the private server comes before the first insert, so the products are written
  // where the tests then read them. The final commit matters because the label commands and
  // ListedElsewhere() may work on other connections, which see committed rows only.
  void SetUp() override {
    BackOfficeTest::SetUp();
    if (ThroughServer()) Server = MoveToPrivateServer();
    // The quantities 12, 0 and -3 are the label counts that the by-quantity test expects, and 12
    // is also the count proposed for a single Croissant label.
    Product(1, "Croissant", "12.5", "11", "12");
    Product(2, "Bagel", "8", "7.5", "0");
    Product(3, "Muffin", "20", "18", "-3");
    Code(1, "Stock C", "CRS-1");
    Code(1, "Bar C", "600123");
    // Bagel gets two part numbers. The tests expect the one inserted first, PB-2, and none of them
    // accepts PB-2b.
    Code(2, "Part N", "PB-2");
    Code(2, "Part N", "PB-2b");
    Code(2, "Cost C", "BIN4");
    // The lower-case letters are deliberate: plain Code 39 has none, so this code can only be read
    // back from the report in the extended mode that Decode39() turns on.
    Code(3, "Stock C", "muf 3");
    Code(3, "Part N", "PM-3");
    Commit();
    Log = Home.Path("printworks.log");
    qputenv("QUELTO_PRINTWORKS_LOG", Log.toUtf8());
  }
  // LabelReportOutput is static and the tests put lambdas there that refer to their own local
  // variables, so it is emptied before anything else happens. The form is destroyed only once its
  // running totals have ended, and before the base class takes the store away.
  void TearDown() override {
    TViewPForm::LabelReportOutput = nullptr;
    // The test of the long selection calls the label list function directly and never opens the
    // form, so there may be nothing to wait for.
    if (Inventory) {
      QTRY_COMPARE_WITH_TIMEOUT(Inventory->TotalsRunning(), 0, 20000);
      Inventory.reset();
    }
    BackOfficeTest::TearDown();
  }
  // SetUp() asks this, not a constructor, so the answer of a derived class is already in force.
  virtual bool ThroughServer() const { return false; }
  // OTHER 5, OTHER2 4.25 and the description "<name> each" are the same for all products; the
  // report test looks for them as "W2: 5.00", "W3: 4.25" and "Bagel each". The quantity is written
  // to both QUANTITY and QUANTITYTOTAL.
  void Product(int id, const QString& name, const char* retail, const char* wholesale, const char* qty) {
    ExecSql(Sql(),
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, GUID, CATEGORIE, RETAILPRICE, WHOLESALE, "
            "OTHER, OTHER2, COSTPRICE, VATINC, QUANTITY, QUANTITYTOTAL, CONSIGNMENT, BOM, ONHOLD, UNIT, PLINKEDFLAG) "
            "values (?, ?, ?, ?, 'BAKERY', ?, ?, 5, 4.25, 2, 'yes', ?, ?, 'no', 'no', 'no', 'unit', false)",
            {id, name, name + " each", "G" + QString::number(id), retail, wholesale, qty, qty});
  }
  void Code(int pid, const QString& type, const QString& code) {
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, \"TYPE\", BARCODE) values (-1, ?, ?, ?)",
            {pid, type, code});
  }
  // Showing the form and ViewAllProducts() are each followed by a wait, so no count of totals is
  // still running when a test starts to select rows. The reference stays good until TearDown() or
  // the next call, since Inventory owns the form.
  TViewPForm& Shown() {
    Inventory = std::make_unique<TViewPForm>();
    Inventory->resize(1024, 740);
    Inventory->show();
    QApplication::processEvents();
    WaitTotals();
    Inventory->ViewAllProducts();
    WaitTotals();
    return *Inventory;
  }
  void WaitTotals() { QTRY_COMPARE_WITH_TIMEOUT(Inventory->TotalsRunning(), 0, 20000); 
  }
  void Select(const QList<int>& pids) { inventorytest::Select(*Inventory, pids); }
  // NoUpdate moves the current row without touching the selection, so a test can set the two
  // apart. A product that is not in the grid fails the test here instead of passing an invalid
  // index on.
  void MakeCurrent(int pid) {
    const int row = Inventory->Rows().RowOf(pid);
    ASSERT_GE(row, 0);
    Inventory->DBGrid1->selectionModel()->setCurrentIndex(Inventory->Rows().index(row, 0),
                                                          QItemSelectionModel::NoUpdate);
  }
  // The open transaction is ended first so that the query runs in a new one and sees what was
  // committed meanwhile on another connection. Cells are joined by '|', and a null looks the same
  // as an empty text: "Croissant|BAKERY||CRS-1" has nothing in its third column.
  QStringList Column(const QString& sql) {
    Form->CommitWork();
    QStringList out;
    QSqlQuery q = ExecSql(Sql(), sql);
    while (q.next()) {
      QStringList cells;
      for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
      out << cells.join('|');
    }
    Commit();
    return out;
  }
  // Returns the label lines of the first "json=" line in the log. A log that does not exist gives
  // an empty array, which is how the refusal test sees that nothing reached the library.
  QJsonArray Printed() const {
    QFile f(Log);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // The prefix "json=" is five characters long, hence mid(5) to get at the document itself.
    for (const QByteArray& line : f.readAll().split('\n'))
      if (line.startsWith("json="))
        return QJsonDocument::fromJson(line.mid(5)).object().value("printInfo").toArray();
    return {};
  }
  // toString() turns a missing key, and also a JSON number, into an empty text. The counts
  // therefore match "12" or "-3" only if they were written as JSON strings.
  static QStringList Member(const QJsonArray& lines, const char* key) {
    QStringList out;
    for (const QJsonValue& v : lines) out << v.toObject().value(key).toString();
    return out;
  }
  // The label list's entries as another till reads them: its own connection, its own transaction.
  int ListedElsewhere() {
    // Qt keeps database connections by name, so a fresh name per call lets one test count several
    // times without disturbing an earlier connection or the form's own.
    TFDConnection other("other_" + QUuid::createUuid().toString(QUuid::WithoutBraces));
    other.Database = Db->QueltoDBConnection.Database;
    other.ReadCommitted = true;
    other.Open();
    TFDTransaction t(other);
    t.StartTransaction();
    QSqlQuery q = ExecSql(other.Db(), "select count(*) from PRODUCTLABELS");
    // No row gives -1, a count that no test expects, so a failed read cannot pass for an empty
    // list.
    const int count = q.next() ? q.value(0).toInt() : -1;
    // The query is finished before the commit, so that no open cursor is left when its transaction
    // ends.
    q.finish();
    t.Commit();
    other.Close();
    return count;
  }
  // The stub is copied into the test's home under the name libPrintworks.so. QFile::copy does not
  // overwrite, so a second call in one test would fail the assertion.
  void InstallLibrary() {
    ASSERT_TRUE(QFile::copy(testsupport::SimLibrary("quelto_printworks_stub"), Home.Path("libPrintworks.so")));
    Form->Set_LabelFile("/labels/shelf.lbl");
    Form->Set_LabelPrinter("Zebra");
  }

  testsupport::ScopedDialogs Dialogs;
  // Members are destroyed in reverse order, so the form goes before the server it may be connected
  // to, and Dialogs outlives both.
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  std::unique_ptr<TViewPForm> Inventory;
  QString Log;
  ScopedEnv LogEnv{"QUELTO_PRINTWORKS_LOG", ""};
};

// ---- the label list ----

TEST_F(InventoryLabelsTest, TheCurrentProductReplacesItsEntryWrittenInOtherCaseOrBlanks) {
  // The old entry differs from "Croissant" in case and in two trailing blanks and costs 1.00. A
  // single row at 12.50 afterwards shows that it was replaced, not joined by a second entry.
  ExecSql(Sql(), "insert into PRODUCTLABELS (PRODUCTNAME, RETAILPRICE) values ('CROISSANT  ', '1.00')");
  Commit();
  TViewPForm& f = Shown();
  MakeCurrent(1);
  f.Addtolabellist1Click();
  EXPECT_EQ(Column("select PRODUCTNAME, CATEGORY, ITEMCODE, STOCKCODE, BARCODE, COSTCODE, RETAILPRICE, WHOLESALE, "
                   "OTHER from PRODUCTLABELS"),
            QStringList{"Croissant|BAKERY||CRS-1|600123||12.50|11.00|5.00"})
      << "no part number: ITEMCODE stays empty while the stock code goes to STOCKCODE";
}

// The same selection is answered No first and must leave the list empty, then Ok. Part numbers go
// to ITEMCODE and cost codes to COSTCODE; Bagel has no stock code or barcode, which gives the two
// gaps in "Bagel|PB-2|||BIN4".
TEST_F(InventoryLabelsTest, TheSelectionGoesOnTheListInOneUnitWithTheFirstCodeOfEachType) {
  TViewPForm& f = Shown();
  Select({2, 3});
  Dialogs->ExpectMessage("ALL the selected items will be added to the label list?", platform::mrNo);
  f.Addalltolabellist1Click();
  EXPECT_TRUE(Column("select PRODUCTNAME from PRODUCTLABELS").isEmpty());
  Dialogs->ExpectMessage("ALL the selected items will be added to the label list?", platform::mrOk);
  f.Addalltolabellist1Click();
  EXPECT_EQ(Column("select PRODUCTNAME, ITEMCODE, STOCKCODE, BARCODE, COSTCODE, RETAILPRICE, WHOLESALE, OTHER "
                   "from PRODUCTLABELS order by PRODUCTNAME"),
            (QStringList{"Bagel|PB-2|||BIN4|8.00|7.50|5.00", "Muffin|PM-3|muf 3|||20.00|18.00|5.00"}));
  EXPECT_EQ(Column("select count(*) from PRODUCTLABELS where DATEADDED is not null and TIMEADDED is not null"),
            QStringList{"2"});
}

// 21 products go in three round trips (16, 4, 1); within one, a later product of a name already on the list
// replaces that entry as it would one by one, whatever its case and outer blanks.
TEST_F(InventoryLabelsTest, ALongSelectionKeepsOneEntryPerNameInItsOrder) {
  // Product ids run 1, 2, 3 in turn and the price equals the index, so each surviving row tells
  // which product wrote it. Product 17 has id 1 + 17 % 3 = 3 and so carries Muffin's codes PM-3
  // and muf 3.
  QList<inventory::RLabelProduct> products;
  for (int i = 0; i < 21; ++i) {
    const int pid = 1 + i % 3;
    const QString name = i == 5 ? QString("  BAGEL ") : QString("Item %1").arg(i);
    products << inventory::RLabelProduct{pid, name, "CAT", QString("%1.00").arg(i), "1.00", "2.00"};
  }
  products[2].Name = "bagel";     // first of the name; product 5 replaces it in the same round trip
  products[17].Name = "Bagel";    // and product 17 from the second
  products[20].Name = "item 16";  // the last, alone, replaces an entry of the second
  // The function is called on the test's own connection, without a form, and the commit that
  // follows belongs to the test.
  inventory::PutProductsOnLabelList(Sql(), products, QDateTime(QDate(2026, 12, 28), QTime(9, 0)));
  Commit();
  EXPECT_EQ(Column("select PRODUCTNAME, RETAILPRICE, ITEMCODE, STOCKCODE from PRODUCTLABELS "
                   "where lower(PRODUCTNAME) in ('bagel', 'item 16', 'item 0') order by RETAILPRICE"),
            (QStringList{"Item 0|0.00||CRS-1", "Bagel|17.00|PM-3|muf 3", "item 16|20.00|PM-3|muf 3"}));
  // Of 21 products, numbers 2, 5 and 17 share the name bagel and 16 and 20 share item 16, which
  // leaves 21 - 2 - 1 = 18.
  EXPECT_EQ(Column("select count(*) from PRODUCTLABELS"), QStringList{"18"});
}

// No question is scripted, only the hint, so the command has to stop before it asks for
// confirmation.
TEST_F(InventoryLabelsTest, NothingSelectedIsToldAndWritesNothing) {
  TViewPForm& f = Shown();
  Select({});
  Dialogs->ExpectMessage(kSelectProducts);
  f.Addalltolabellist1Click();
  EXPECT_TRUE(Column("select PRODUCTNAME from PRODUCTLABELS").isEmpty());
}

// Bagel comes first and would be valid alone. The empty list at the end shows that its entry is
// undone together with Muffin's.
TEST_F(InventoryLabelsTest, OneFailingEntryLeavesTheWholeSelectionOffTheList) {
  // A retail price too wide for the list's column fails the second entry.
  ExecSql(Sql(), "update PRODUCT set RETAILPRICE = 123456789012 where PRODUCTID = 3");
  Commit();
  TViewPForm& f = Shown();
  Select({2, 3});
  Dialogs->ExpectMessage("ALL the selected items will be added to the label list?", platform::mrOk);
  Dialogs->ExpectMessage("The product was not added to the label list");
  f.Addalltolabellist1Click();
  EXPECT_TRUE(Column("select PRODUCTNAME from PRODUCTLABELS").isEmpty());
}

class InventoryLabelsServerTest : public InventoryLabelsTest {
  bool ThroughServer() const override { return true; }
};

// The counts come from a second connection, so 3 proves that the entries were committed and not
// just written. Answering No must leave them, answering Yes must remove them for that other reader
// too.
TEST_F(InventoryLabelsServerTest, ClearingEmptiesTheListForEveryReader) {
  TViewPForm& f = Shown();
  Select({1, 2, 3});
  Dialogs->ExpectMessage("ALL the selected items will be added to the label list?", platform::mrOk);
  f.Addalltolabellist1Click();
  EXPECT_EQ(ListedElsewhere(), 3);
  Dialogs->ExpectMessage("Empty label list?", platform::mrNo);
  f.Clearlabellist1Click();
  EXPECT_EQ(ListedElsewhere(), 3);
  Dialogs->ExpectMessage("Empty label list?", platform::mrYes);
  f.Clearlabellist1Click();
  EXPECT_EQ(ListedElsewhere(), 0);
}

// The server has to run again before ListedElsewhere(), which opens a new connection. The two
// entries were committed before the kill and are therefore still there.
TEST_F(InventoryLabelsServerTest, AServerGoneWhileClearingIsToldAndTheListStays) {
  TViewPForm& f = Shown();
  Select({1, 2});
  Dialogs->ExpectMessage("ALL the selected items will be added to the label list?", platform::mrOk);
  f.Addalltolabellist1Click();
  Server->Kill();
  Dialogs->ExpectMessage("Empty label list?", platform::mrYes);
  Dialogs->ExpectMessage("The table could not be cleared\nThe connection to the database server was lost.");
  f.Clearlabellist1Click();
  Server->Restart();
  EXPECT_EQ(ListedElsewhere(), 2);
}

// ---- labels through the printing library ----

TEST_F(InventoryLabelsTest, TwoSelectedRowsForOneLabelAreRefusedWhateverTheCodeType) {
  InstallLibrary();
  TViewPForm& f = Shown();
  Select({1, 2});
  for (const char* type : {"", "Bar C", "Stock C", "Part N", "Cost C"}) {
    Dialogs->ExpectMessage("Only select one label to print");
    f.PrintLabel(type);
  }
  EXPECT_TRUE(Printed().isEmpty());
}

// Lines come out by product name, not in the order of the ids. Croissant has no part number but
// still gets its label, with an empty code.
TEST_F(InventoryLabelsTest, OneLabelPerProductWithPartNumbersPrintsThePartNumbersOfTheSelection) {
  InstallLibrary();
  TViewPForm& f = Shown();
  Select({1, 2, 3});
  Dialogs->ExpectMessage("Print the selected labels?", platform::mrYes);
  f.PrintOneLabelPerProduct("Part N");
  const QJsonArray lines = Printed();
  EXPECT_EQ(Member(lines, "itemProduct"), (QStringList{"Bagel", "Croissant", "Muffin"}));
  EXPECT_EQ(Member(lines, "itemCode"), (QStringList{"PB-2", "", "PM-3"}));
  EXPECT_EQ(Member(lines, "DB_Rec_Count"), (QStringList{"1", "1", "1"}));
}

TEST_F(InventoryLabelsTest, ByQuantityEachLabelCountIsTheRowsQuantity) {
  InstallLibrary();
  TViewPForm& f = Shown();
  Select({1, 2, 3});
  Dialogs->ExpectMessage("The number of labels will be based on the product quantity", platform::mrYes);
  f.PrintLabelsByQuantity("");
  const QJsonArray lines = Printed();
  // In name order these are Bagel, Croissant and Muffin. The quantity is handed over as it stands,
  // zero and negative values included.
  EXPECT_EQ(Member(lines, "DB_Rec_Count"), (QStringList{"0", "12", "-3"}));
  // This call prefers the stock code, so Croissant shows CRS-1 and not 600123, and Muffin muf 3
  // and not PM-3. Bagel has no stock code and falls back to its part number.
  EXPECT_EQ(Member(lines, "itemCode"), (QStringList{"PB-2", "CRS-1", "muf 3"}));
}

TEST_F(InventoryLabelsTest, OneLabelAsksTheCountProposingTheQuantity) {
  InstallLibrary();
  TViewPForm& f = Shown();
  Select({1});
  MakeCurrent(1);
  Dialogs->ExpectInput("Number of Labels?", "3");
  f.PrintLabel("Bar C");
  ASSERT_FALSE(Dialogs->ShownDialogs().empty());
  // The recorded value is what the box proposed, here Croissant's quantity 12; the 3 typed over it
  // is what reaches the library.
  EXPECT_EQ(Dialogs->ShownDialogs().back().value, "12");
  const QJsonArray lines = Printed();
  EXPECT_EQ(Member(lines, "itemCode"), QStringList{"600123"});
  EXPECT_EQ(Member(lines, "DB_Rec_Count"), QStringList{"3"});
}

// ---- the label report ----

QStringList Decode39(const QImage& page) {
  // The decoder is told to expect one brightness byte per pixel, so the page is converted first.
  // The view only points into these pixels, so gray must live as long as the view, and the row
  // length is passed because QImage may pad its rows.
  const QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
  ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                        int(gray.bytesPerLine()));
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::Code39);
  hints.setTryHarder(true);
  // Extended Code 39 writes a lower-case letter as a pair, such as +M for m. Without this mode
  // "muf 3" would come back as "+M+U+F 3".
  hints.setTryCode39ExtendedMode(true);
  hints.setMaxNumberOfSymbols(10);
  QStringList all;
  for (const ZXing::Result& r : ZXing::ReadBarcodes(view, hints))
    if (r.isValid()) all << QString::fromStdWString(r.text());
  // Sorting makes the result independent of where the decoder finds each symbol on the page.
  all.sort();
  return all;
}

TEST_F(InventoryLabelsTest, ThePreviewShowsOneLabelPerSelectedProductWithItsCodeAsCode39) {
  Form->Set_LabelPrinter("Zebra");
  TViewPForm& f = Shown();
  Select({1, 2, 3});
  // Stays empty unless the report is handed over, which the assertion after the call relies on.
  std::optional<platform::PreparedReport> shown;
  bool preview = false;
  int copies = 0;
  TViewPForm::LabelReportOutput = [&](const platform::PreparedReport& r, bool p, int c) {
    shown = r;
    preview = p;
    copies = c;
  };
  // No count box is scripted: a preview goes out with one copy without asking.
  f.PrintLabelReport(true);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(preview);
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(shown->printerName, "Zebra");
  ASSERT_EQ(f.gProductPrint.size(), 3u);
  const QString pdf = testsupport::ScreenshotFolder() + "/inventory-label-report.pdf";
  shown->SavePdf(pdf);
  const QString text = testsupport::PdfText(pdf);
  for (const char* expected : {"Croissant", "Bagel each", "Muffin", "Item code: CRS-1", "Barcode: 600123",
                               "Part no: PB-2", "Bin: BIN4", "12.50", "W1: 11.00", "W2: 5.00", "W3: 4.25", "BAKERY"})
    EXPECT_TRUE(text.contains(expected)) << expected << " in\n" << text.toStdString();
  // The caption is printed for Bagel as well, although it has no item code to put after it.
  EXPECT_EQ(text.count("Item code:"), 3) << "three labels";
  shown->RenderPage(0, 110).save(testsupport::ScreenshotFolder() + "/inventory-label-report.png");
  const QImage page = shown->RenderPage(0, 300);
  // A linear code is one row of modules stretched over the whole height of its bars.
  for (const auto& item : shown->pages[0].items)
    if (item.kind == platform::PreparedItem::Kind::Barcode) {
      EXPECT_EQ(item.image.height(), 1);
    }
  EXPECT_EQ(Decode39(page), (QStringList{"CRS-1", "muf 3"})) << "the Bagel has no item code and no bars";
}

// A cancelled count box and a text that is no number both end without output; only the third run,
// with "2", hands a report over. The three labels fit on one page.
TEST_F(InventoryLabelsTest, PrintingAsksTheCopiesAndSendsThemToTheLabelPrinter) {
  Form->Set_LabelPrinter("Zebra");
  TViewPForm& f = Shown();
  Select({1, 2, 3});
  int copies = 0, pages = 0, calls = 0;
  TViewPForm::LabelReportOutput = [&](const platform::PreparedReport& r, bool p, int c) {
    ++calls;
    EXPECT_FALSE(p);
    copies = c;
    pages = r.PageCount();
  };
  Dialogs->ExpectInput("Number of Labels?", std::nullopt);
  f.PrintLabelReport(false);
  Dialogs->ExpectInput("Number of Labels?", "two");
  Dialogs->ExpectMessage("'two' is not a valid integer value");
  f.PrintLabelReport(false);
  EXPECT_EQ(calls, 0);
  Dialogs->ExpectInput("Number of Labels?", "2");
  f.PrintLabelReport(false);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(copies, 2);
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(Dialogs->ShownDialogs().back().value, "1") << "the count box starts at 1";
}

TEST_F(InventoryLabelsTest, WithoutALabelPrinterTheReportIsNotBuilt) {
  Form->Set_LabelPrinter("");
  TViewPForm& f = Shown();
  Select({1, 2});
  bool built = false;
  TViewPForm::LabelReportOutput = [&](const platform::PreparedReport&, bool, int) { built = true; };
  Dialogs->ExpectMessage("Please set printer name in program options");
  f.PrintLabelReport(true);
  EXPECT_FALSE(built);
  // The empty list shows that the command stops before it collects the selected products.
  EXPECT_TRUE(f.gProductPrint.empty());
}

}  // namespace
