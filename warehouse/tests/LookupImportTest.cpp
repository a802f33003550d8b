// Product data from files: the look-up file of the "Create" page, the products file (CSV or zip) into the
// product list and the tablet database, "Load Local" without POS sync, "Reports", and the pool load of a
// downloaded POS package.
#include <QtCore/QThreadPool>
#include <QtSql/QSqlQuery>

#include "testsupport/ZipFiles.h"
#include "warehouse/LookupImport.h"
#include "warehouse/tablet/TabletServices.h"
#include "warehouse/tests/WarehouseFixture.h"

namespace {

using testsupport::ZipFileEntry;

// The real tablet services with only ShowReports replaced: it records the printer target and
// active flag it is handed, so a test can compare what the form passed on.
struct TabletAndReports : warehouse::TTabletServices {
  std::vector<std::pair<QString, bool>> reports;
  void ShowReports(const QString& target, bool active) override { reports.push_back({target, active}); }
};

// A products line: 34 values, the named positions set.
QString Line(const std::map<int, QString>& values) {
  // Positions missing from the map become empty values, and a key outside 0 to 33 is silently
  // ignored. Nothing is quoted here, so a value holding a comma must bring its own quotes or it
  // would shift the values after it.
  QStringList v;
  for (int i = 0; i < warehouse::kProductFileValues; ++i) v << (values.count(i) ? values.at(i) : QString());
  return v.join(',');
}

// The titles COL0 to COL33 match no field name, yet the imports below fill the right columns:
// values are taken by position, not by title.
const QString kHeader = [] {
  QStringList h;
  for (int i = 0; i < warehouse::kProductFileValues; ++i) h << QString("COL%1").arg(i);
  return h.join(',');
}();

// Each test gets a form wired to a tablet database of its own. Form is declared after Tablet and
// so is destroyed first, because it was started with a pointer to Tablet.
class LookupImportTest : public whtest::WarehouseTest {
protected:
  void SetUp() override {
    WarehouseTest::SetUp();
    WriteSettings("[Settings]\nVoskSync=0\nPOSSync=1\n[Printer]\nTarget=BT:07\nActive=1\n");
    Form = Start(&Tablet);
    Tablet.Attach(Form.get());
    Tablet.MakeTabletConnection(Doc("QueltoPosData.sqlite"));
    ASSERT_TRUE(Tablet.DM1.Connected());
  }
  // A task begun by SendInThread may still be running when a test ends. Waiting here, before the
  // members are destroyed, keeps it from using a form or tablet that is gone.
  void TearDown() override { QThreadPool::globalInstance()->waitForDone(); }
  QString WriteDoc(const QString& name, const QByteArray& bytes) {
    Home.WriteBytes("Documents/Quelto WH Docs/" + name, bytes);
    return Doc(name);
  }
  // Every line ends in CR LF, so an empty string in the list becomes a blank line in the file.
  QString Products(const QStringList& lines) { return WriteDoc("products.csv", lines.join("\r\n").toUtf8() + "\r\n"); }
  // Values come back as the text the list holds, in row order, so "1234.50" keeps its last zero
  // here although the tablet gives 1234.5.
  QStringList Column(const QString& column) {
    QStringList out;
    warehouse::TWarehouseMemTable& t = Form->Lists.mtProducts;
    for (int r = 0; r < t.RecordCount(); ++r) out << t.Row(r).value(t.FieldIndex(column));
    return out;
  }
  QVariant Tablet1(const QString& sql, const QVariantList& params = {}) { return Tablet.DM1.Scalar(sql, params); }

  TabletAndReports Tablet;
  std::unique_ptr<warehouse::TTabbedwithNavigationForm> Form;
};

TEST_F(LookupImportTest, TheLookupFileOffersItsLinesBelowTheHeader) {
  QByteArray utf16("\xFF\xFE");
  // Each UTF-16 unit is written low byte first, as the FF FE mark announces: U+00D6 becomes D6 00.
  for (const QChar c : QString("Name\r\n\u00D6l, 3.10\r\n")) utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
  struct RCase {
    const char* name;
    QByteArray file;
    QStringList lines, offered;
  };
  // The lines include the header, the offered names do not. The empty file comes last, so its
  // empty lists also show that the names of the case before were replaced, not added to.
  const std::vector<RCase> cases{
      {"header only", "Name\r\n", {"Name"}, {}},
      {"two items", "Name\nBolt, 12.50\nHose\n", {"Name", "Bolt, 12.50", "Hose"}, {"Bolt, 12.50", "Hose"}},
      {"UTF-16 with its mark", utf16, {"Name", "\u00D6l, 3.10"}, {"\u00D6l, 3.10"}},
      {"empty", "", {}, {}},
  };
  Form->ShowCreatePage();
  Form->Edit1->setEditText("typed");
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteDoc(warehouse::kLookupFile, c.file);
    // An empty file loads without a message, so none is expected for it; the Pending check then
    // shows that each expected message did appear.
    if (!c.lines.isEmpty()) Dialogs->ExpectMessage("Lookup was loaded");
    Form->MasterButton->click();
    Form->ClickMenu("Import Create Lookup");
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_EQ(Form->flookupList, c.lines);
    QStringList offered;
    for (int i = 0; i < Form->Edit1->count(); ++i) offered << Form->Edit1->itemText(i);
    EXPECT_EQ(offered, c.offered);
    EXPECT_EQ(Form->Edit1->currentText(), "typed") << "the name being typed stays";
    EXPECT_FALSE(Form->MultiViewPanel->isVisible());
  }

  // Without a file the reason is shown and the suggestions stay.
  WriteDoc(warehouse::kLookupFile, "Name\nBolt\n");
  // This load sets the state that the failed import must leave alone: two lines kept, one of them
  // offered.
  Dialogs->ExpectMessage("Lookup was loaded");
  Form->ImportCreateLookup();
  QFile::remove(Doc(warehouse::kLookupFile));
  Dialogs->ExpectMessage("Cannot open file");
  Form->ImportCreateLookup();
  EXPECT_EQ(Form->flookupList, (QStringList{"Name", "Bolt"}));
  EXPECT_EQ(Form->Edit1->count(), 1);
}

TEST_F(LookupImportTest, AProductsFileFillsTheProductListAndTheTabletDatabase) {
  Form->cb_Category->setEditText("Hardware");
  // Between them the lines cover spaces around a number, a space between thousands, a blank
  // number, a quoted comma, a doubled quote, too few values, a blank line and a cost that is no
  // number. The short line is the file's fourth, counting the header, which is the 4 in the
  // message; the blank fifth line is not reported.
  const QString file = Products({
      kHeader,
      Line({{0, "Bolt"}, {2, "KG"}, {6, " 5 "}, {7, "1 234.50"}, {8, ""}, {11, "3"}, {17, "600100"}, {18, "ST-1"},
            {22, "Fixings"}, {33, "{G-1}"}}),
      Line({{0, "\"Hose, green\""}, {2, "box"}, {6, "2"}, {7, "9.99"}, {11, "1"}, {17, "\"700\"\"1\""}}),
      "Only,three,values",
      "",
      Line({{0, "Broken"}, {6, "abc"}, {7, "1"}, {11, "1"}}),
  });
  Dialogs->ExpectMessage("Product was not save. Please check input fields")
      .ExpectMessage("Products was loaded")
      .ExpectMessage("These lines have fewer than 34 values and were skipped: 4");
  Form->ImportProductFile(file);
  EXPECT_EQ(Dialogs->Pending(), 0u);

  EXPECT_EQ(Column("PRODUCTNAME"), (QStringList{"Bolt", "Hose, green", "Broken"})) << "a quoted comma stays in its value";
  EXPECT_EQ(Column("RETAILPRICE"), (QStringList{"1234.50", "9.99", "1"}));
  // The cost "abc" stays as text in the product list, while the tablet refuses that product with
  // the "not save" message. The list therefore has three rows and the tablet two.
  EXPECT_EQ(Column("COSTPRICE"), (QStringList{"5", "2", "abc"}));
  EXPECT_EQ(Column("WHOLESALE"), (QStringList{"0", "0", "0"})) << "a blank number is 0";
  EXPECT_EQ(Column("PRODUCT_CATEGORY"), (QStringList{"Fixings", "", ""}));
  EXPECT_EQ(Column("GUID"), (QStringList{"{G-1}", "", ""}));
  // The file's "700""1" is read as 700"1, and the bar code then loses the quote mark, giving 7001.
  EXPECT_EQ(Column("BAR_CODE"), (QStringList{"600100", "7001", ""}));
  // Only the step between neighbours is checked, so the numbering may start anywhere.
  const QStringList index = Column("MemIndex");
  EXPECT_EQ(index[1].toLongLong(), index[0].toLongLong() + 1);
  EXPECT_EQ(Form->ListModel3->rowCount(), 3);
  // All six lines count: the header, three products, the short line and the blank one.
  EXPECT_EQ(Form->flookupList.size(), 6) << "the file's lines feed the name suggestions";
  EXPECT_FALSE(QFile::exists(file)) << "an imported file is removed";

  warehouse::TWarehouseMemTable cache;
  cache.LoadFromFile(Doc("Quelto_WHApp_Product_Cache.JSON"));
  EXPECT_EQ(cache.RecordCount(), 3);

  // The tablet's products, committed: the file's lines but the Create page's category.
  warehouse::TDM1 other;
  // A second connection sees only committed rows, so an import that left its transaction open
  // would show nothing here.
  other.Make_Connection(Doc("QueltoPosData.sqlite"));
  QSqlQuery q = other.Exec("select PRODUCTNAME, RETAILPRICE, COSTPRICE, QUANTITY, UNIT, SELPERKILOGRAM, CATEGORIE, GUID "
                           "from PRODUCT order by PRODUCTID");
  QStringList rows;
  while (q.next()) {
    QStringList r;
    for (int i = 0; i < 8; ++i) r << q.value(i).toString();
    rows << r.join('|');
  }
  // KG is kept as the unit and sets SELPERKILOGRAM to yes, while "box" is stored as "unit" with
  // no. CATEGORIE is the form's "Hardware"; the file's own "Fixings" went to the product list
  // only.
  EXPECT_EQ(rows, (QStringList{"Bolt|1234.5|5|3|KG|yes|Hardware|{G-1}", "Hose, green|9.99|2|1|unit|no|Hardware|"}));
  // The inner select fixes the order before the codes are joined. Position 17 gives a Bar C row
  // and position 18 a Stock C row; the hose has no stock code and gets no row for it.
  EXPECT_EQ(other.Scalar("select group_concat(TYPE || '=' || BARCODE, ';') from (select TYPE, BARCODE from BARCODE "
                         "order by BARCODEID)")
                .toString(),
            "Bar C=600100;Stock C=ST-1;Bar C=7001");
}

// The first import leaves one row in both the list and the cache, so the next two show their
// effect. A file without any line empties the list but leaves the cache and the file; a header
// alone counts as a load, so the cache is rewritten with no rows and the file is removed.
TEST_F(LookupImportTest, AHeaderOnlyFileEmptiesTheListAndAnEmptyFileKeepsTheCache) {
  Dialogs->ExpectMessage("Products was loaded");
  Form->ImportProductFile(Products({kHeader, Line({{0, "Bolt"}, {7, "1"}})}));
  ASSERT_EQ(Form->Lists.mtProducts.RecordCount(), 1);

  const QString empty = WriteDoc("empty.csv", "");
  Dialogs->ExpectMessage("No info was found");
  Form->ImportProductFile(empty);
  EXPECT_EQ(Form->Lists.mtProducts.RecordCount(), 0);
  warehouse::TWarehouseMemTable cache;
  cache.LoadFromFile(Doc("Quelto_WHApp_Product_Cache.JSON"));
  EXPECT_EQ(cache.RecordCount(), 1) << "the cache is not rewritten";
  EXPECT_TRUE(QFile::exists(empty));

  Dialogs->ExpectMessage("Products was loaded");
  const QString header = Products({kHeader});
  Form->ImportProductFile(header);
  EXPECT_EQ(Form->Lists.mtProducts.RecordCount(), 0);
  cache.LoadFromFile(Doc("Quelto_WHApp_Product_Cache.JSON"));
  EXPECT_EQ(cache.RecordCount(), 0);
  EXPECT_EQ(Form->flookupList, QStringList{kHeader});
  EXPECT_FALSE(QFile::exists(header));
}

TEST_F(LookupImportTest, AnArchiveIsImportedByItsFirstEntryAndOneThatClimbsIsRefusedWhole) {
  const QByteArray csv = (kHeader + "\r\n" + Line({{0, "Bolt"}, {7, "1"}}) + "\r\n").toUtf8();
  struct RCase {
    const char* name;
    std::vector<ZipFileEntry> entries;
    QString message;
    int rows;
    bool unpacked;  // stock.csv left beside the archive
  };
  // In the folder case the first entry is no file, so nothing is imported, yet sub/stock.csv has
  // been unpacked as stock.csv without its folder. In the climbing case the good first entry is
  // not written either: one refused entry stops the whole archive.
  const std::vector<RCase> cases{
      {"one CSV", {{"stock.csv", csv}}, "Products was loaded", 1, false},
      {"first entry a folder", {{"sub/", ""}, {"sub/stock.csv", csv}}, "File was not found", 0, true},
      {"climbing name", {{"stock.csv", csv}, {"../outside.csv", csv}}, "The archive holds an entry that may not be unpacked", 0, false},
      {"a link", {{"stock.csv", "/etc/passwd", true}}, "The archive holds an entry that may not be unpacked", 0, false},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder case leaves stock.csv behind and the first case leaves a row. Without clearing
    // both, the refused archives would seem to have unpacked or imported something.
    QFile::remove(Doc("stock.csv"));
    Form->Lists.mtProducts.EmptyDataSet();
    const QString zip = WriteDoc("stock.zip", testsupport::MakeZip(c.entries));
    Dialogs->ExpectMessage(c.message);
    Form->ImportProductFile(zip);
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_EQ(Form->Lists.mtProducts.RecordCount(), c.rows);
    EXPECT_TRUE(QFile::exists(zip)) << "the archive stays";
    EXPECT_EQ(QFile::exists(Doc("stock.csv")), c.unpacked) << "imported, or never written";
    // One level above the archive's folder is where "../outside.csv" would land.
    EXPECT_FALSE(QFile::exists(Documents + "/outside.csv"));
  }

  // Another type is refused; a file that is not there does nothing.
  Dialogs->ExpectMessage("File type not correct");
  Form->ImportProductFile(WriteDoc("stock.txt", csv));
  Form->ImportProductFile(Doc("none.csv"));
}

TEST_F(LookupImportTest, LoadLocalNeedsPOSSyncAndReportsGetThePrinterSettings) {
  // The form was started with POSSync=1; the rewritten settings apply to it without a restart.
  WriteSettings("[Settings]\nVoskSync=1\nPOSSync=0\n[Printer]\nTarget=BT:07\nActive=1\n");
  Dialogs->ExpectMessage("POS sync must be enabled. App is set to sync with Vosk only");
  Form->ClickMenu("Load Local");
  // The indicator shows while a request is under way. isVisibleTo asks about it relative to the
  // form, so the answer does not depend on the form itself being on screen.
  EXPECT_FALSE(Form->AniIndicator1->isVisibleTo(Form.get())) << "nothing was asked of the server";

  Form->MasterButton->click();
  Form->ClickMenu("Reports");
  EXPECT_FALSE(Form->MultiViewPanel->isVisible());
  ASSERT_EQ(Tablet.reports.size(), 1u);
  EXPECT_EQ(Tablet.reports[0], (std::pair<QString, bool>{"BT:07", true}));
}

TEST_F(LookupImportTest, APOSPackageLoadsOnAPoolTaskAndAnswersOnTheMainThread) {
  const QString zip = WriteDoc("pos.zip", testsupport::MakeZip({{"PRODUCT.txt",
                                                                 "INSERT INTO PRODUCT (PRODUCTID , PRODUCTNAME  ) "
                                                                 "VALUES ( 4 , 'Pie'  );\r\n"}}));
  bool done = false;
  Qt::HANDLE doneOn = nullptr;
  Dialogs->ExpectMessage("Sync completed successfully");
  // The callback notes its thread, which must be the test's own. Both variables are captured by
  // reference, so the test has to wait for the callback before it returns.
  Form->SendInThread(zip, [&] {
    done = true;
    doneOn = QThread::currentThreadId();
  });
  // qWaitFor keeps the event loop running, which a callback handed to the main thread needs in
  // order to arrive; a plain blocking wait would hold it up.
  ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
  EXPECT_EQ(doneOn, QThread::currentThreadId());
  EXPECT_FALSE(QFile::exists(zip));
  // Ends any transaction open on this connection, so the following read starts afresh and finds
  // the row from the package.
  Tablet.DM1.CommitWork();
  EXPECT_EQ(Tablet1("select PRODUCTNAME from PRODUCT where PRODUCTID = 4").toString(), "Pie");

  // A package that fails says so; without a callback nothing is shown.
  const QString broken = WriteDoc("broken.zip", "PK not a zip");
  done = false;
  Dialogs->ExpectMessage("Please try again. Error Loading broken.zip");
  Form->SendInThread(broken, [&] { done = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
  Form->SendInThread(WriteDoc("quiet.zip", "PK not a zip"), {});
  // With no callback to wait for, the test waits for the pool to finish, then runs the event loop
  // briefly so that anything posted to the main thread is handled before the check. The package is
  // removed although it failed to load.
  QThreadPool::globalInstance()->waitForDone();
  QTest::qWait(50);
  EXPECT_FALSE(QFile::exists(Doc("quiet.zip")));
}

}  // namespace
