// The counter scales' PLU file as golden records and on a store, its folder handling, the product lists
// as CSV on a fixture store, and the goods-received voucher from the selected products, embedded and
// through the loopback server.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>

#include "platform/Csv.h"
#include "platform/Registry.h"
#include "pos/catalogue/GoodsReceivedVoucher.h"
#include "pos/catalogue/ProductExports.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/tests/BackOfficeFixture.h"

namespace {

using backoffice::kHolder;
using inventory::RScaleRow;
using inventory::TScaleLayout;
using platform::Currency;

// Everything in a Digi record after the name field, with no part that depends on the row. Its 124
// characters plus the 57 before it for a four-character code and two-character flag make the 181
// checked below, so changing a blank count here shifts every size in these tests.
const QString kDigiTail = "A" + QString(21, ' ') + "%{A" + QString(21, ' ') + "%}A" + QString(21, ' ') + "%[A1" +
                          QString(14, ' ') + "%]A" + QString(15, ' ') + "%~A" + QString(15, ' ');
// The SLP counterpart, 90 characters long. With the 66 before it, where the numeric fields are
// also followed by a blank, it gives the 156 checked below.
const QString kSlpTail =
    "A" + QString(23, ' ') + "%{B" + QString(22, ' ') + "%}B" + QString(22, ' ') + "%[RETAIL" + QString(8, ' ');

// The base row for the record tests: the "5" comes out as %#005, the code 1234 appears both after
// # and behind the flag in %&011234, and the empty last field becomes %$00.
RScaleRow Apples() { return {"APPLES", Currency::FromString(u"12.5"), "5", "1234", ""}; }

// Numeric fields are zero-filled on the left and keep their rightmost characters when too long:
// 1234.56 becomes 234.56, "1234" becomes 234 and "123" becomes 23. The code keeps its first four
// characters instead (98765 gives 9876) and is not padded when shorter. The name loses its outer
// blanks, is cut to the width and then filled to two characters more than it, so width 21 gives 23
// characters and width 10 gives 12.
TEST(ScaleFile, RecordsByteForByte) {
  const struct {
    const char* name;
    RScaleRow row;
    int width;
    TScaleLayout layout;
    QString expected;
  } cases[] = {
      {"APPLES, Digi", Apples(), 21, TScaleLayout::Digi,
       "#1234$012.50%#005%$00%&011234%(AAPPLES" + QString(17, ' ') + "%)" + kDigiTail},
      {"APPLES, SLP", Apples(), 21, TScaleLayout::Slp,
       "%*0 #1234 $012.50 %#005 %$00 %&011234 %(AAPPLES" + QString(17, ' ') + "%)" + kSlpTail},
      {"a long name is cut", {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", Currency(1), "", "1234", ""}, 21, TScaleLayout::Digi,
       "#1234$001.00%#000%$00%&011234%(AABCDEFGHIJKLMNOPQRSTU  %)" + kDigiTail},
      {"leading blanks go", {"   PEAR ", Currency(0), "12", "1234", "5"}, 21, TScaleLayout::Digi,
       "#1234$000.00%#012%$05%&011234%(APEAR" + QString(19, ' ') + "%)" + kDigiTail},
      {"1234.56 keeps 234.56", {"X", Currency::FromString(u"1234.56"), "1234", "1234", "123"}, 21,
       TScaleLayout::Digi, "#1234$234.56%#234%$23%&011234%(AX" + QString(22, ' ') + "%)" + kDigiTail},
      {"a two-character code", {"APPLES", Currency::FromString(u"12.5"), "5", "12", ""}, 21, TScaleLayout::Digi,
       "#12$012.50%#005%$00%&0112%(AAPPLES" + QString(17, ' ') + "%)" + kDigiTail},
      {"name width 10", {"BANANAS AND MORE", Currency(2), "5", "98765", ""}, 10, TScaleLayout::Slp,
       "%*0 #9876 $002.00 %#005 %$00 %&019876 %(ABANANAS AN  %)" + kSlpTail},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(inventory::ScaleRecord(c.row, "01", c.width, c.layout), c.expected);
  }
  // The sizes restate the layouts as plain numbers, which catches a wrong blank count even if the
  // expected strings and the tail constants were changed together.
  EXPECT_EQ(inventory::ScaleRecord(Apples(), "01", 21, TScaleLayout::Digi).size(), 181);
  EXPECT_EQ(inventory::ScaleRecord(Apples(), "01", 21, TScaleLayout::Slp).size(), 156);
  RScaleRow two = Apples();
  two.ItemCode = "12";
  // The code is written twice, so dropping two of its characters shortens the record by four, to
  // 177.
  EXPECT_EQ(inventory::ScaleRecord(two, "01", 21, TScaleLayout::Digi).size(), 181 - 2 * 2);
  EXPECT_EQ(inventory::ScaleRecord(Apples(), "1", 21, TScaleLayout::Digi).size(), 180);  // a short flag
}

// The accented name shows that the record is laid out in characters and encoded afterwards. In
// Windows-1252 È is the single byte C8, so that line is still 181 bytes; UTF-8 would need two
// bytes and make it 182.
TEST(ScaleFile, LeavesOutProductsWithoutCodeAndEndsEveryLineWithCrLfInWindows1252) {
  RScaleRow none = Apples();
  none.ItemCode.clear();
  RScaleRow accent = Apples();
  accent.ProductName = QString::fromUtf8("CRÈME");
  const QStringList lines = inventory::ScaleLines({none, accent, Apples()}, "01", 21, TScaleLayout::Digi);
  ASSERT_EQ(lines.size(), 2);
  const QByteArray bytes = inventory::ScaleFileBytes(lines);
  EXPECT_EQ(bytes.size(), 2 * (181 + 2));
  EXPECT_EQ(bytes.mid(181, 2), QByteArray("\r\n"));
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  EXPECT_TRUE(bytes.contains("CR\xC8ME"));
  // No lines give no bytes at all, not even a lone CR LF.
  EXPECT_TRUE(inventory::ScaleFileBytes({}).isEmpty());
  EXPECT_EQ(inventory::ScaleLayoutOf("SLP"), TScaleLayout::Slp);
  EXPECT_EQ(inventory::ScaleLayoutOf("digi"), TScaleLayout::Digi);
  // The layout name is matched exactly for neither layout's sake here: an unknown text simply
  // falls back to Digi.
  EXPECT_EQ(inventory::ScaleLayoutOf("other"), TScaleLayout::Digi);
}

// Gives each test a store with one supplier, a user with access and a place to record calls to the
// goods-received screen. Tests add their own products and must commit before they export.
class ExportsTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    // The switch to the private server comes before the inserts, so the fixture rows are written
    // after the move.
    if (ThroughServer()) Server = MoveToPrivateServer();
    // The voucher tests depend on this rate: a cost of 30 must give 4.5 VAT, and a cost of 2 must
    // give 0.3.
    Form->Per_Vat = 15;
    Form->The_UserID = kHolder;
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 40)", {kHolder});
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (30, 'Fresh Farms')");
    Commit();
    // Replaces the opening of the goods-received screen with a note of the name it was called
    // with. The hook is static and captures this fixture, so it must not outlive the test.
    TPurchasingScreens::ShowGoodsRecieved = [this](QWidget*, const QString& name) { Registers << name; };
  }
  void TearDown() override {
    // The screen goes first, while the base fixture it was built on is still up.
    Inventory.reset();
    // Clears the hook because its lambda points at this fixture, which is destroyed after the
    // test.
    TPurchasingScreens::ShowGoodsRecieved = nullptr;
    BackOfficeTest::TearDown();
  }
  // Read in SetUp rather than in a constructor, so an override in a derived fixture takes effect.
  virtual bool ThroughServer() const { return false; }
  // Adds a product without committing. The fixed five sell-by days are the %#005 in the scale
  // file, and the GUID is "G" plus the id, so a test can tell from an exported row which product
  // it came from even when names look alike.
  void Product(int id, const QString& name, const char* retail, const char* cost, double qty, bool perBarcode = false) {
    ExecSql(Sql(),
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, RETAILPRICE, COSTPRICE, QUANTITY, PERBARCODE, SELLBY_DAYS, "
            "GUID, VATINC, CONSIGNMENT, BOM, ONHOLD, UNIT, PLINKEDFLAG) values (?, ?, ?, ?, ?, ?, 5, ?, 'yes', 'no', "
            "'no', 'no', 'unit', false)",
            {id, name, retail, cost, qty, perBarcode, QStringLiteral("G%1").arg(id)});
  }
  // Adds a code without checking that the product exists, which lets tests plant codes of products
  // that are gone. Where order matters, the order of these calls is the stored order.
  void Code(int pid, const QString& type, const QString& code) {
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, \"TYPE\", BARCODE) values (-1, ?, ?, ?)",
            {pid, type, code});
  }
  // Builds a new screen and drops the previous one, so references from an earlier call become
  // invalid. The new screen is constructed before the old one is destroyed; a test that wants the
  // old one gone first resets Inventory itself.
  TViewPForm& Screen() {
    Inventory = std::make_unique<TViewPForm>();
    return *Inventory;
  }
  // A file that cannot be opened gives a marker text, so a missing file cannot pass for an empty
  // one.
  QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // Splits on CR LF and skips empty parts, so the line end after the last row adds no row. A
  // quoted field containing CR LF would be torn apart, so test data must not hold one.
  QList<QStringList> Csv(const QString& path) {
    QList<QStringList> rows;
    for (const QString& line : QString::fromUtf8(ReadAll(path)).split("\r\n", Qt::SkipEmptyParts))
      rows << platform::SplitCsvLine(line);
    return rows;
  }
  QString Path(const QString& name) { return Home.Path(name); }

  testsupport::ScopedDialogs Dialogs;
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  std::unique_ptr<TViewPForm> Inventory;
  // Names passed to the goods-received hook, one entry per call. An empty list means that the
  // screen was not opened.
  QStringList Registers;
};

// The stock code 1234 is taken although the bar code was stored before it, the cost code 7 fills
// %$07, and the stored flag 21 precedes the code in %&211234. Product 2 drops out for want of a
// code, product 3 because it is not marked per barcode even though it has one.
TEST_F(ExportsTest, ScaleFileFromTheStoreTakesTheFirstCodeByTypeAndTheFlag) {
  ExecSql(Sql(), "insert into PERBARCODE (PERBARCODEID, FLAG) values (-1, '21')");
  Product(1, "APPLES", "12.5", "5", 0, true);
  Code(1, "Bar C", "600100");
  Code(1, "Stock C", "1234");
  Code(1, "Cost C", "7");
  Product(2, "NO CODE", "1", "1", 0, true);
  Product(3, "NOT WEIGHED", "1", "1", 0, false);
  Code(3, "Stock C", "9999");
  Commit();
  platform::Registry().WriteString("General", "ScaleOutPut", Home.Folder() + "scale");
  QDir().mkpath(Home.Folder() + "scale");
  Dialogs->ExpectMessage("File Saved: ");
  Screen().ExportScaleFile(true, "digi");
  EXPECT_EQ(ReadAll(Home.Folder() + "scale/4custa.prn"),
            ("#1234$012.50%#005%$07%&211234%(AAPPLES" + QString(17, ' ') + "%)" + kDigiTail + "\r\n").toLatin1());
}

TEST_F(ExportsTest, ScaleFolderIsUsedStoredOnceAndNeverBySelectFolder) {
  Product(1, "APPLES", "12.5", "5", 0, true);
  Code(1, "Stock C", "1234");
  Commit();
  platform::Registry reg;
  const QString chosen = Home.Folder() + "picked/mine.prn";
  QDir().mkpath(Home.Folder() + "picked");
  // "Select Folder" shows the dialog and stores nothing.
  Dialogs->ExpectSaveFile(chosen).ExpectMessage("All Items Per Barcode was exported.");
  Screen().ExportScaleFile(false, "slp");
  // An SLP record is 156 characters with a two-character flag. Without a flag it loses two, and CR
  // LF adds two again.
  EXPECT_EQ(ReadAll(chosen).size(), 156 - 2 + 2);  // no flag stored; CR LF
  EXPECT_EQ(reg.ReadString("General", "ScaleOutPut", ""), "");
  // "To Scale Folder" without a folder: the dialog once, and its folder is kept...
  Dialogs->ExpectSaveFile(chosen).ExpectMessage("All Items Per Barcode was exported.");
  Inventory->ExportScaleFile(true, "digi");
  EXPECT_EQ(reg.ReadString("General", "ScaleOutPut", ""), Home.Folder() + "picked");
  // ... so the next writes there without a dialog, replacing the file.
  QFile::remove(chosen);
  // The new name proves that the next export reads the store again instead of repeating earlier
  // content.
  ExecSql(Sql(), "update PRODUCT set PRODUCTNAME = 'PEARS'");
  Commit();
  QFile old(Home.Folder() + "picked/4custa.prn");
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  // Far longer than the new content, so a write that did not truncate the file would leave 5000
  // bytes and fail the size check.
  old.write(QByteArray(5000, 'x'));
  old.close();
  Dialogs->ExpectMessage("File Saved: " + Home.Folder() + "picked/4custa.prn");
  Inventory->ExportScaleFile(true, "digi");
  const QByteArray written = ReadAll(Home.Folder() + "picked/4custa.prn");
  EXPECT_EQ(written.size(), 181 - 2 + 2);
  EXPECT_TRUE(written.contains("PEARS"));
  // "Select Folder" with a folder stored still asks, and cancel writes nothing.
  Dialogs->ExpectSaveFile("");
  Inventory->ExportScaleFile(false, "digi");
  // Nothing pending means that the scripted save dialog was really shown, despite the stored
  // folder.
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(ExportsTest, NoProductGivesAnEmptyFileAndTheMessageAndTheNameWidthIsRead) {
  // This folder is stored with its trailing slash, while the test before ends with one stored
  // without it; both must lead to 4custa.prn inside the folder.
  platform::Registry().WriteString("General", "ScaleOutPut", Home.Folder());
  Dialogs->ExpectMessage("File Saved: ");
  Screen().ExportScaleFile(true, "digi");
  // Compares with truly empty content: the file must exist, since ReadAll would return its marker
  // for a missing one.
  EXPECT_EQ(ReadAll(Home.Folder() + "4custa.prn"), QByteArray());

  Product(1, "BANANAS AND MORE", "2", "1", 0, true);
  Code(1, "Part N", "98765");
  Commit();
  // Written after the screen was built, so the width has to be read later than construction. At
  // 10, BANANAS AND MORE is cut to BANANAS AN and followed by two blanks.
  platform::Registry().WriteInteger("Scale", "4CustProdName", 10);
  Dialogs->ExpectMessage("File Saved: ");
  Inventory->ExportScaleFile(true, "slp");
  EXPECT_EQ(ReadAll(Home.Folder() + "4custa.prn"),
            ("%*0 #9876 $002.00 %#005 %$00 %&9876 %(ABANANAS AN  %)" + kSlpTail + "\r\n").toLatin1());
}

// Runs the exports on one store, so the row counts further down depend on all the data set up
// here. A new product, code or link changes several of them.
TEST_F(ExportsTest, ProductListsAsCsv) {
  Product(1, "Apple", "12.5", "5", 3);
  for (const char* c : {"B1", "B2", "B3", "B4", "B5"}) Code(1, "Bar C", c);
  Code(1, "Stock C", "S1");
  Code(1, "Cost C", "BIN");
  Product(2, "Box of apples", "60", "25", 1);
  Product(3, "Crate of apples", "200", "90", 0);
  Product(4, "Soda", "8", "4", 10);
  ExecSql(Sql(), "update PRODUCT set SPECIALPRICE = 7, SPECIALCOST = 3 where PRODUCTID = 4");
  // Stored in reverse alphabetical order on purpose, so that sorting by code would be noticed in
  // the grouped list.
  Code(4, "Stock C", "Z9");
  Code(4, "Stock C", "A1");
  Code(99, "Bar C", "ORPHAN");  // a code left by a deleted product
  // A box is six apples; a crate four boxes and a bottle of soda.
  ExecSql(Sql(), "insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE) values (-1, 2, 1, 6, 'consists')");
  ExecSql(Sql(), "insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE) values (-1, 3, 2, 4, 'consists')");
  ExecSql(Sql(), "insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE) values (-1, 3, 4, 1, 'consists')");
  ExecSql(Sql(), "insert into BUTTONS (BID, CAPTION, PRODUCTID) values (1, 'SODA', 4)");
  ExecSql(Sql(), "insert into BUTTONS (BID, CAPTION, PRODUCTID) values (2, 'BOX', 2)");
  // A button without a product, which must not reach the list: only two button rows are expected
  // below.
  ExecSql(Sql(), "insert into BUTTONS (BID, CAPTION, PRODUCTID) values (3, 'NONE', 0)");
  Commit();
  TViewPForm& f = Screen();

  Dialogs->ExpectSaveFile(Path("grouped.csv"));
  f.ExportItemCodes(true);
  EXPECT_EQ(Dialogs->ShownDialogs().back().proposed, "ItemCode_PerColumn_Export.csv");
  QList<QStringList> rows = Csv(Path("grouped.csv"));
  // The two extra rows are the list's title and the column headings; data starts at index 2 in all
  // these files.
  ASSERT_EQ(rows.size(), 2 + 4);
  EXPECT_EQ(rows[0], QStringList{"ItemCodes"});
  const QStringList& titles = rows[1];
  // The name, ten columns for each of the four code types, and the GUID: 1 + 4 * 10 + 1.
  ASSERT_EQ(titles.size(), 42);
  EXPECT_EQ(titles.mid(0, 5), (QStringList{"PRODUCTNAME", "BAR_CODE_1", "STOCK_CODE_1", "PART_CODE_1", "COST_CODE_1"}));
  EXPECT_EQ(titles.last(), "GUID");
  const QStringList& apple = rows[2];
  EXPECT_EQ(apple[0], "Apple");
  // Goes through all ten bar code columns, so the five unused ones must be present and blank.
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(apple[titles.indexOf(QStringLiteral("BAR_CODE_%1").arg(k))], k <= 5 ? QStringLiteral("B%1").arg(k) : "");
  }
  EXPECT_EQ(apple[titles.indexOf("STOCK_CODE_1")], "S1");
  EXPECT_EQ(apple[titles.indexOf("COST_CODE_1")], "BIN");
  EXPECT_EQ(apple.last(), "G1");
  // Products in name order, each with its codes as they were stored (not in the codes' own order).
  QStringList names;
  for (const QStringList& r : rows.mid(2)) names << r[0];
  EXPECT_EQ(names, (QStringList{"Apple", "Box of apples", "Crate of apples", "Soda"}));
  EXPECT_EQ(rows[5][titles.indexOf("STOCK_CODE_1")], "Z9");
  EXPECT_EQ(rows[5][titles.indexOf("STOCK_CODE_2")], "A1");
  EXPECT_EQ(rows[3][titles.indexOf("BAR_CODE_1")], "");
  for (const QStringList& r : rows) EXPECT_FALSE(r.contains("ORPHAN"));

  Dialogs->ExpectSaveFile(Path("buttons.csv"));
  f.ExportButtonLinks1Click();
  rows = Csv(Path("buttons.csv"));
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[1], (QStringList{"BID", "CAPTION", "RECIPETYPE", "PRODUCTNAME", "RETAILPRICE"}));
  // A product without links is reported as "one to one", one with links by their make type. The
  // price is left out of the comparison.
  EXPECT_EQ(rows[2].mid(0, 4), (QStringList{"1", "SODA", "one to one", "Soda"}));
  EXPECT_EQ(rows[3].mid(0, 4), (QStringList{"2", "BOX", "consists", "Box of apples"}));

  Dialogs->ExpectSaveFile(Path("cascade.csv"));
  f.ExportSinglePackCase1Click();
  rows = Csv(Path("cascade.csv"));
  ASSERT_EQ(rows.size(), 4);  // Apple and Soda are singles
  QStringList appleRow, sodaRow;
  // Sorts the two rows by name, so the test does not depend on their order in the file.
  for (const QStringList& r : rows.mid(2)) (r[0] == "Apple" ? appleRow : sodaRow) = r;
  // After the single itself come name, id and quantity for each larger pack. The 6 is the box's
  // quantity; the 30 equals 6 times 5, where 5 is the sum of the crate's two link quantities, 4
  // and 1.
  EXPECT_EQ(appleRow, (QStringList{"Apple", "1", "1", "Box of apples", "2", "6", "Crate of apples", "3", "30"}));
  // Soda has one larger pack where Apple has two, so its row is filled with blanks to the same
  // width. Its 5 is again the crate's 4 plus 1.
  EXPECT_EQ(sodaRow, (QStringList{"Soda", "4", "1", "Crate of apples", "3", "5", "", "", ""}));

  Dialogs->ExpectSaveFile(Path("special.csv"));
  f.ExportSpecialPrices();
  rows = Csv(Path("special.csv"));
  // Only Soda has a special price, so one data row follows the two heading rows.
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[1], (QStringList{"PRODUCTNAME", "SPECIALPRICE", "ITEMCODE", "SPECIALCOST"}));
  EXPECT_EQ(rows[2][0], "Soda");

  Dialogs->ExpectSaveFile(Path("prices.csv"));
  f.ExportRetailPrices();
  rows = Csv(Path("prices.csv"));
  ASSERT_EQ(rows.size(), 6);
  EXPECT_EQ(rows[1], (QStringList{"PRODUCTNAME", "RETAILPRICE", "ITEMCODE", "COSTPRICE", "WHOLESALE_1", "WHOLESALE_2",
                                  "WHOLESALE_3", "RRP_1", "RRP_2"}));
  EXPECT_EQ(rows[2][2], "S1");  // the stock code before the barcodes

  Dialogs->ExpectSaveFile(Path("rows.csv"));
  f.ExportItemCodes(false);
  rows = Csv(Path("rows.csv"));
  // One row per code: seven for Apple and two for Soda. Products without codes give no row here,
  // and the orphan is left out.
  ASSERT_EQ(rows.size(), 2 + 9);
  EXPECT_EQ(rows[2], (QStringList{"Apple", "B1", "Bar C", "G1"}));
  // Index 8 is Apple's seventh and last row. Its stock code stands there although the cost code
  // was stored later, so the rows follow the type: five Bar C, then Cost C, then Stock C.
  EXPECT_EQ(rows[8][2], "Stock C");

  // A list without rows saves nothing, asks nothing and says so.
  ExecSql(Sql(), "update PRODUCT set SPECIALPRICE = 0");
  Commit();
  // The count includes messages, so exactly one more is the message itself; a save dialog would
  // make it two.
  const size_t shown = Dialogs->ShownDialogs().size();
  Dialogs->ExpectMessage("No rows are selected to export");
  f.ExportSpecialPrices();
  EXPECT_EQ(Dialogs->ShownDialogs().size(), shown + 1) << "no save dialog";
}

// The grouped list finds each code's product by its id whether the store's ids lie close together or far
// apart, leaves out a code whose product is gone even where its id falls among the listed ones, and
// orders names that differ only by trailing blanks by id.
TEST_F(ExportsTest, GroupedItemCodesMatchEachCodeToItsProductWhateverTheIds) {
  // The first case puts the orphan's id 11 between listed ids 10 and 12; the second spreads ids
  // from below zero to two thousand million. The product with the trailing blank has the higher id
  // in one case and the lower in the other, so ordering by id is tried both ways.
  const struct {
    const char* name;
    int apple, soda, sodaBlank, orphan;
  } cases[] = {
      {"ids close together, a gone product's id among them", 10, 12, 13, 11},
      {"ids far apart", -5, 2000000000, 7, 1000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both tables are emptied because the second case runs on the same store, where leftovers
    // would add rows.
    ExecSql(Sql(), "delete from BARCODE");
    ExecSql(Sql(), "delete from PRODUCT");
    Product(c.sodaBlank, "Soda ", "8", "4", 1);
    Product(c.apple, "Apple", "12.5", "5", 3);
    Product(c.soda, "Soda", "8", "4", 1);
    Code(c.soda, "Bar C", "S-BAR");
    Code(c.apple, "Stock C", "A-STOCK");
    Code(c.orphan, "Bar C", "ORPHAN");
    Code(c.sodaBlank, "Part N", "SB-PART");
    Code(c.apple, "Stock C", "A-STOCK2");
    Commit();
    Dialogs->ExpectSaveFile(Path("grouped.csv"));
    Screen().ExportItemCodes(true);
    const QList<QStringList> rows = Csv(Path("grouped.csv"));
    ASSERT_EQ(rows.size(), 2 + 3);
    const QStringList& titles = rows[1];
    // Unlike indexing, value() gives an empty text when the heading is not found, so a missing
    // column shows up as a failed comparison wherever a code is expected.
    const auto at = [&](const QStringList& row, const char* column) { return row.value(titles.indexOf(column)); };
    const int sodaFirst = std::min(c.soda, c.sodaBlank);
    EXPECT_EQ(rows[2].first(), "Apple");
    EXPECT_EQ(rows[2].last(), QStringLiteral("G%1").arg(c.apple));
    EXPECT_EQ(rows[3].last(), QStringLiteral("G%1").arg(sodaFirst));
    EXPECT_EQ(rows[4].last(), QStringLiteral("G%1").arg(std::max(c.soda, c.sodaBlank)));
    EXPECT_EQ(at(rows[2], "STOCK_CODE_1"), "A-STOCK");
    EXPECT_EQ(at(rows[2], "STOCK_CODE_2"), "A-STOCK2");
    for (const QStringList& r : rows.mid(3)) {
      // Tells the two sodas apart by GUID, since their names differ only by a blank.
      const bool blank = r.last() == QStringLiteral("G%1").arg(c.sodaBlank);
      EXPECT_EQ(at(r, "BAR_CODE_1"), blank ? "" : "S-BAR");
      EXPECT_EQ(at(r, "PART_CODE_1"), blank ? "SB-PART" : "");
    }
    for (const QStringList& r : rows) EXPECT_FALSE(r.contains("ORPHAN"));
  }
}

// Adds three products whose quantities are negative, zero and positive, and makes sure that the
// STOCK category exists. Selected, Create and Lines then carry a test from the selection through
// the dialogs to the stored lines.
class VoucherTest : public ExportsTest {
protected:
  void SetUp() override {
    ExportsTest::SetUp();
    Product(1, "Minus three", "20", "10", -3);
    Product(2, "None left", "20", "10", 0);
    Product(3, "ROUNDING", "0", "2", 1);
    if (!StockCategory())
      ExecSql(Sql(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT) values (-1, 'STOCK')");
    Commit();
  }
  // The lowest id among the categories named STOCK in any case. SetUp treats a result of 0 as no
  // such category.
  int StockCategory() {
    return Scalar("select first 1 EXPENSECATID from EXPENSECAT where upper(EXPENSECAT) = 'STOCK' order by "
                  "EXPENSECATID").toInt();
  }
  // The screen on all products with these rows selected and the supplier chosen.
  TViewPForm& Selected(const QList<int>& pids) {
    TViewPForm& f = Screen();
    // The list has to be open before the selection, because the row of each product is looked up
    // in it by id.
    f.OpenProductList();
    f.Comp_ComboBox->clear();
    f.Comp_ComboBox->addItem("Fresh Farms", 30);
    f.DBGrid1->clearSelection();
    for (int pid : pids)
      f.DBGrid1->selectionModel()->select(f.Rows().index(f.Rows().RowOf(pid), 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return f;
  }
  // Queues the answers before the click, as the dialogs come up while it runs. The confirmation
  // must repeat the reference as typed, outer blanks included.
  void Create(TViewPForm& f, const QString& reference) {
    Dialogs->ExpectInput("Enter GRV reference", reference)
        .ExpectMessage("All the selected items with there qty will be added to Fresh Farms GRV: " + reference,
                       platform::mrYes);
    f.CreateGRV1Click();
  }
  // One stored voucher line. The amounts are kept as text, so they are compared as exact decimals.
  struct RLine {
    int GoodsID, ProductID;
    QString Name, InvoiceNo, PortGroup;
    double Qty;
    QString Total, Vat;
  };
  // Sorted by name, which fixes the positions the tests use: "Minus three", "None left",
  // "ROUNDING".
  QList<RLine> Lines() {
    QList<RLine> lines;
    QSqlQuery q = ExecSql(Sql(), "select GOODSID, PRODUCTID, PRODUCTNAME, INVOICENO, PORTGROUP, QUANTITY, TOTAL, VAT "
                                 "from GOODSRECIEVED order by PRODUCTNAME");
    while (q.next())
      lines << RLine{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toString(), q.value(5).toDouble(),
                     Currency::FromVariant(q.value(6)).ToString(), Currency::FromVariant(q.value(7)).ToString()};
    return lines;
  }
};

TEST_F(VoucherTest, OneLinePerProductAndTheSameReferenceUpdatesThem) {
  TViewPForm& f = Selected({1, 2, 3});
  Create(f, " R1 ");
  // One call with an empty name: the goods-received screen was opened once.
  EXPECT_EQ(Registers, QStringList{QString()});
  const QList<RLine> lines = Lines();
  ASSERT_EQ(lines.size(), 3);
  // With a cost of 10, quantity -3 stays negative on the line while the total is 30 and the VAT
  // 15% of that, 4.5. ROUNDING is stored with product id 0 rather than its own 3.
  const struct {
    QString name;
    int pid;
    double qty;
    QString total, vat;
  } expected[] = {
      {"Minus three", 1, -3, "30", "4.5"},  // VAT on three units
      {"None left", 2, 0, "0", "0"},
      {"ROUNDING", 0, 1, "2", "0.3"},
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].name.toStdString());
    EXPECT_EQ(lines[i].Name, expected[i].name);
    EXPECT_EQ(lines[i].ProductID, expected[i].pid);
    EXPECT_EQ(lines[i].Qty, expected[i].qty);
    EXPECT_EQ(lines[i].Total, expected[i].total);
    EXPECT_EQ(lines[i].Vat, expected[i].vat);
    // The invoice number is stored without the outer blanks, the port group exactly as typed.
    EXPECT_EQ(lines[i].InvoiceNo, "R1");
    EXPECT_EQ(lines[i].PortGroup, " R1 ");
  }
  QSqlQuery h = ExecSql(Sql(), "select count(distinct GUID), min(STATUS), min(FWTM), min(SUPPLIERID), min(USERID), "
                               "min(EXPENSECATID), count(distinct DATERECEIVED), min(CATEGORYID) from GOODSRECIEVED");
  ASSERT_TRUE(h.next());
  // One distinct GUID over all three lines: they form a single voucher. The received date is
  // checked the same way below.
  EXPECT_EQ(h.value(0).toInt(), 1);
  EXPECT_EQ(h.value(1).toString(), "complete");
  EXPECT_EQ(h.value(2).toString(), "sav");
  EXPECT_EQ(h.value(3).toInt(), 30);
  EXPECT_EQ(h.value(4).toInt(), kHolder);
  EXPECT_EQ(h.value(5).toInt(), StockCategory());
  EXPECT_EQ(h.value(6).toInt(), 1);
  EXPECT_EQ(h.value(7).toInt(), -1);

  // Again under the same reference, typed in another case and without blanks: the lines are updated.
  ExecSql(Sql(), "update PRODUCT set QUANTITY = 4, COSTPRICE = 20 where PRODUCTID = 1");
  Commit();
  // Drops the first screen before the second is built; f must not be used from here on.
  Inventory.reset();
  TViewPForm& again = Selected({1, 3});
  Create(again, "r1");
  const QList<RLine> after = Lines();
  ASSERT_EQ(after.size(), 3);
  // The same GOODSID shows that the line was updated in place, not deleted and written anew. The
  // new figures are 4 units at 20, hence 80.
  EXPECT_EQ(after[0].GoodsID, lines[0].GoodsID);
  EXPECT_EQ(after[0].Qty, 4);
  EXPECT_EQ(after[0].Total, "80");
  EXPECT_EQ(after[2].GoodsID, lines[2].GoodsID);
  // "None left" was not selected the second time and stays on the voucher.
  EXPECT_EQ(after[1].GoodsID, lines[1].GoodsID);
}

TEST_F(VoucherTest, AFailureOnTheSecondLineLeavesNoLine) {
  ExecSql(Sql(), "create exception E_TEST_GRV 'refused'");
  // Committed separately, so the exception exists when the trigger that names it is created.
  Commit();
  ExecSql(Sql(), "create trigger T_TEST_GRV for GOODSRECIEVED before insert as begin if (new.PRODUCTNAME = "
                 "'None left') then exception E_TEST_GRV; end");
  Commit();
  TViewPForm& f = Selected({1, 2});
  Dialogs->ExpectInput("Enter GRV reference", "R2")
      .ExpectMessage("All the selected items", platform::mrYes)
      .ExpectMessage("The GRV was not saved, no line was written");
  f.CreateGRV1Click();
  // The trigger refuses only "None left". The line for "Minus three" is acceptable by itself, so
  // an empty table shows that the lines stand or fall together.
  EXPECT_TRUE(Lines().isEmpty());
  EXPECT_TRUE(Registers.isEmpty());
}

// Each script lists the dialogs up to the point where the creation must stop, in the order
// selection, supplier, reference, confirmation. A nullopt answer is a cancelled input and ends
// silently, whereas blanks are an accepted input and bring up a message.
TEST_F(VoucherTest, StopsBeforeWritingWithoutSelectionSupplierOrReference) {
  const struct {
    const char* name;
    QList<int> pids;
    QString supplier;
    std::function<void(testsupport::ScriptedDialogs&)> script;
  } cases[] = {
      {"no selection", {}, "Fresh Farms",
       [](testsupport::ScriptedDialogs& d) { d.ExpectMessage("Select one or more products."); }},
      {"no supplier", {1}, "  ", [](testsupport::ScriptedDialogs& d) { d.ExpectMessage("Please select a company name"); }},
      {"cancelled reference", {1}, "Fresh Farms",
       [](testsupport::ScriptedDialogs& d) { d.ExpectInput("Enter GRV reference", std::nullopt); }},
      {"blank reference", {1}, "Fresh Farms",
       [](testsupport::ScriptedDialogs& d) {
         d.ExpectInput("Enter GRV reference", "  ").ExpectMessage("Please enter GRV reference");
       }},
      {"not confirmed", {1}, "Fresh Farms",
       [](testsupport::ScriptedDialogs& d) {
         d.ExpectInput("Enter GRV reference", "R3").ExpectMessage("All the selected items", platform::mrNo);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TViewPForm& f = Selected(c.pids);
    // Changes only the text; the item keeps its supplier id 30. The "no supplier" case therefore
    // shows that a blank text is enough to stop.
    f.Comp_ComboBox->setItemText(0, c.supplier);
    c.script(*Dialogs);
    f.CreateGRV1Click();
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_TRUE(Lines().isEmpty());
  }
  // The entry sits in the pop-up's "Edit" menu.
  QMenu edit;
  Inventory->AddGRVEntry(&edit);
  EXPECT_EQ(edit.actions().value(0)->text(), "Create GRV...");
}

// The category is removed before the screen is built. One warning is scripted for two lines, and
// both must still be written, under category -1.
TEST_F(VoucherTest, WithoutTheStockCategoryWarnsOnceAndBooksToMinusOne) {
  ExecSql(Sql(), "delete from EXPENSECAT where upper(EXPENSECAT) = 'STOCK'");
  Commit();
  TViewPForm& f = Selected({1, 2});
  Dialogs->ExpectInput("Enter GRV reference", "R4")
      .ExpectMessage("All the selected items", platform::mrYes)
      .ExpectMessage("Please restart the program as the following system category is missing: STOCK");
  f.CreateGRV1Click();
  EXPECT_EQ(Scalar("select count(*) from GOODSRECIEVED where EXPENSECATID = -1").toInt(), 2);
}

// Repeats the voucher fixture with the store behind the private server, chosen during SetUp.
class VoucherServerTest : public VoucherTest {
protected:
  bool ThroughServer() const override { return true; }
};

TEST_F(VoucherServerTest, WritesTheVoucherWholeOrNotAtAllThroughTheServer) {
  TViewPForm& f = Selected({1, 2});
  Create(f, "S1");
  EXPECT_EQ(Lines().size(), 2);
  ExecSql(Sql(), "create exception E_TEST_GRV 'refused'");
  Commit();
  // The trigger acts on inserts only, so the second voucher uses a new reference: S2 has no lines
  // to update, and ROUNDING has to be inserted.
  ExecSql(Sql(), "create trigger T_TEST_GRV for GOODSRECIEVED before insert as begin if (new.PRODUCTNAME = "
                 "'ROUNDING') then exception E_TEST_GRV; end");
  Commit();
  Inventory.reset();
  TViewPForm& g = Selected({1, 3});
  Dialogs->ExpectInput("Enter GRV reference", "S2")
      .ExpectMessage("All the selected items", platform::mrYes)
      .ExpectMessage("The GRV was not saved");
  g.CreateGRV1Click();
  // Still the two lines of S1. The line for product 1 under S2 is gone as well, although the
  // trigger did not refuse it.
  EXPECT_EQ(Lines().size(), 2);
}

}  // namespace
