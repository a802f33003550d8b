// The product finder on a real store database: every search and the rows it lists, the search timer,
// the columns each mode hides, the cell colours, the status line and detail panels, the openers, a lost
// server, and the cloud catalogue through a fake cloud service on loopback.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtGui/QStandardItemModel>
#include <QtSql/QSqlField>
#include <QtSql/QSqlQuery>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <gtest/gtest.h>

#include "datamanager/SupplierNameOrder.h"
#include "pos/catalogue/FinderCellPainter.h"
#include "pos/catalogue/Unit1.h"
#include "pos/entry/ModifierHooks.h"
#include "pos/entry/QuestionU.h"
#include "pos/entry/ScanHooks.h"
#include "pos/promotions/SpecialSettingsU.h"
#include "pos/sales/SelectU.h"
#include "pos/entry/tests/EntryFixture.h"
#include "pos/promotions/DiscProductU.h"
#include "pos/sales/PasswordU.h"
#include "pos/settings/SelectDateU.h"
#include "shared/uEncrypt.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScopedEnv.h"

namespace {

using entrytest::RProduct;

// Gives each test a freshly seeded store: two suppliers, two categories and six products, of which
// product 3 is on hold, so the plain list has five rows. The names are picked to tell the searches
// apart: 1 and 2 start with "apple" in different case, while 5 contains it without starting with
// it. Tests add their own rows, call Commit, then Open the finder and read it through Names,
// Hidden or Form.
class FinderTest : public entrytest::EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (30, 'Fresh Farms')");
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (31, 'Brewers Ltd')");
    for (const char* c : {"DRINKS", "FOOD"}) ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY) values (-1, ?)", {c});
    Product({.id = 1, .name = "Apple Juice", .retail = "25.0000", .qty = 5, .category = "DRINKS", .supplier = false,
             .stockCode = "AJ-1", .barCode = "6001"});
    Product({.id = 2, .name = "apple pie", .qty = 2, .supplier = false});
    Product({.id = 3, .name = "Banana", .supplier = false, .onHold = "yes"});
    Product({.id = 4, .name = "O'Brien's Stout", .category = "DRINKS", .supplier = false, .barCode = "60099"});
    // This bar code is exactly 20 characters long, so a longer typed code matches it once it is
    // cut to 20.
    Product({.id = 5, .name = "Pineapple", .supplier = false, .barCode = "12345678901234567890"});
    Product({.id = 6, .name = "Cheese", .supplier = false, .perBarcode = true, .barCode = "12345"});
    // The suggested order is the maximum less the quantity: 10 - 2 = 8 here, which makes product 2
    // the one row of the "Suggested Order" search. Its March date also puts it in the range the
    // date search picks.
    ExecSql(Sql(), "update PRODUCT set MAX_QTY = 10, PRODUCTDATE = '2026-03-02' where PRODUCTID = 2");
    ExecSql(Sql(), "update PRODUCT set PRODUCTDATE = '2026-01-15' where PRODUCTID = 6");
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 5, 'Cost C', 'BIN-7')");
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, 4, 31)");
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, 1, 31)");
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, 2, 30)");
    // Describes a price barcode: the flag 21, five digits of product code, five of price. The test
    // code 2112345012349 splits into 21, 12345, 01234 and a last digit 9, and 12345 is the bar
    // code of product 6.
    ExecSql(Sql(), "insert into PERBARCODE (PERBARCODEID, FLAG, CODESIZE, PRICESIZE, BARTYPE) values (-1, '21', 5, 5, 'price')");
    Commit();
  }
  // The form goes first, while the database and the hooks it may use are still there. The hooks
  // are static or global and outlive the fixture, and a test may have set one to a lambda that
  // refers to its local variables, so each is cleared before the next test runs.
  void TearDown() override {
    Form.reset();
    TPriceListHooks::ShowItemCodes = nullptr;
    TScanHooks::ProductFinder = nullptr;
    TScanHooks::ButtonPageFinder = nullptr;
    TModifierHooks::ShowProductFinder = nullptr;
    TSpecialSettingsForm::ShowProductFinder = nullptr;
    SelectLinks.ShowPriceListForm = nullptr;
    EntryTest::TearDown();
  }
  // Ends the transaction holding the writes made so far and starts the next one at once, so later
  // statements again have an open transaction to run in.
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  // Replaces any earlier finder with a new one. The mode callback runs before show(), so flags
  // such as AddProductFlag and a preset SearchOn are in place when the form opens. The reference
  // returned is good until Form is reset or Open is called again.
  TPriceListForm& Open(const std::function<void(TPriceListForm&)>& mode = {}) {
    Form = std::make_unique<TPriceListForm>();
    if (mode) mode(*Form);
    Form->show();
    QApplication::processEvents();
    return *Form;
  }
  // Lists the names in the order of the grid's rows. It covers the rows read so far, which for a
  // long list is the first page and not the whole result.
  QStringList Names() const {
    QStringList names;
    for (int r = 0; r < Form->Rows().Count(); ++r) names << Form->Rows().Value(r, "PRODUCTNAME").toString();
    return names;
  }
  // Replaces the whole text in one step and presses Return, which runs the search at once, so
  // callers can read the rows straight after without waiting for the search timer.
  static void Enter(QLineEdit* box, const QString& text) {
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
  }
  // Setting the index from code does not make Qt emit activated, which is kept for a choice made
  // by the user, so it is emitted by hand. The text must be one of the box's entries: findText
  // gives -1 otherwise and the box ends up with no choice.
  static void Choose(QComboBox* box, const QString& text) {
    box->setCurrentIndex(box->findText(text));
    emit box->activated(box->currentIndex());
  }
  // Looks the column up by its field name, as the position may differ with the saved layout. A
  // field that has no column counts as not hidden.
  bool Hidden(const QString& field) const {
    for (int i = 0; i < Form->DBGrid1->Columns.size(); ++i)
      if (Form->DBGrid1->Columns[i].FieldName == field) return Form->DBGrid1->isColumnHidden(i);
    return false;
  }
  // Null until Open is called, so Names and Hidden need an Open before them. Resetting it destroys
  // the window.
  std::unique_ptr<TPriceListForm> Form;
};

TEST_F(FinderTest, EachSearchListsItsRows) {
  const struct {
    const char* name;
    std::function<void(TPriceListForm&)> search;
    QStringList rows;
    bool sorted;  // the search has no order of its own: compared sorted
  } cases[] = {
      {"name start, any case", [](TPriceListForm& f) { Enter(f.FindEdit, "APPLE"); },
       {"Apple Juice", "apple pie"}, false},
      {"empty name box lists all", [](TPriceListForm& f) { Enter(f.FindEdit, "  "); },
       {"Apple Juice", "apple pie", "Cheese", "O'Brien's Stout", "Pineapple"}, false},
      {"a name with an apostrophe", [](TPriceListForm& f) { Enter(f.FindEdit, "o'b"); },
       {"O'Brien's Stout"}, false},
      {"phrase, on-hold products too", [](TPriceListForm& f) { Enter(f.PhraseEdit, "ANA"); },
       {"Banana"}, true},
      {"phrase within the chosen category",
       [](TPriceListForm& f) {
         // The category is set without the activated signal, so it runs no search of its own here;
         // the phrase search then takes it into account. Apple Juice contains the phrase too but
         // is in DRINKS, so it drops out.
         f.CatDBComboBox->setCurrentIndex(f.CatDBComboBox->findText("FOOD"));
         Enter(f.PhraseEdit, "APPLE");
       },
       {"apple pie", "Pineapple"}, false},
      {"item code cut to 20 characters",
       [](TPriceListForm& f) { Enter(f.BarcodeEdit, "12345678901234567890XYZ"); }, {"Pineapple"}, false},
      {"a price barcode by its product part",
       [](TPriceListForm& f) { Enter(f.BarcodeEdit, "2112345012349"); }, {"Cheese"}, false},
      {"code start", [](TPriceListForm& f) { Enter(f.SortEdit, "aj"); }, {"Apple Juice"}, false},
      {"supplier", [](TPriceListForm& f) { Choose(f.SupplierLookup, "Brewers Ltd"); },
       {"Apple Juice", "O'Brien's Stout"}, false},
      {"by date",
       [this](TPriceListForm& f) {
         // The answer to the date picker has to be queued before ByDateClick, which opens the
         // picker and returns after it closes. The range is the whole of March 2026: product 2,
         // dated 2 March, is inside and product 6, dated 15 January, is outside.
         Dialogs->ExpectModal("TSelectDateForm", [](platform::Form& picker) {
           auto& p = static_cast<TSelectDateForm&>(picker);
           p.StartDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
           p.EndDate = QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59));
           return platform::mrOk;
         });
         f.ByDateClick();
       },
       {"apple pie"}, false},
      {"bin", [](TPriceListForm& f) { Choose(f.cbBinLocation, "BIN-7"); }, {"Pineapple"}, false},
      {"\"Suggested Order\" > 0", [](TPriceListForm& f) { f.SpeedButton1->click(); }, {"apple pie"},
       false},
  };
  // Every case gets a new form on the same data, so a category, supplier or text left by one
  // search cannot narrow the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    c.search(*Form);
    QStringList rows = Names();
    if (c.sorted) rows.sort();
    EXPECT_EQ(rows, c.rows);
    Form.reset();
  }
}

// The name-start, category and supplier searches read a product's codes, quantity, suggested order and
// recipe notes their own way: each row must say what the product list says of the same product.
TEST_F(FinderTest, EverySearchShowsAProductsCodesQuantityAndNotesAsTheListDoes) {
  // On 2 two bar codes (the first by key is shown, whatever its text), a bin code, locations and a
  // re-order level; on 4 two stock codes whose keys differ in their number of digits; a part number and no bin code on 1; 2 is a pack of 4 whose case is 1.
  for (const auto& [id, product, type, code] : std::initializer_list<std::tuple<int, int, const char*, const char*>>{
           {9000, 2, "Bar C", "A-LATER"}, {8000, 2, "Bar C", "Z-FIRST"}, {8500, 1, "Part N", "PN-1"},
           {8600, 2, "Cost C", "BIN-2"}, {100000, 4, "Stock C", "S-LATER"}, {95, 4, "Stock C", "S-FIRST"}})
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (?, ?, ?, ?)",
            {id, product, type, code});
  // The listed quantity adds the locations to the product's own stock: 2 + 3 + 1.5 = 6.5 for
  // product 2. The fraction shows up a search that rounds.
  ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (-1, 2, 'BAR', 3)");
  ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (-1, 2, 'BACK', 1.5)");
  // With 6.5 in stock, a maximum of 20 gives a suggested order of 13.5.
  ExecSql(Sql(), "update PRODUCT set MAX_QTY = 20 where PRODUCTID = 2");
  // A maximum below the stock of 5. No fixed figure is expected for this product's suggested
  // order, just the same answer from each search as from the list.
  ExecSql(Sql(), "update PRODUCT set MAX_QTY = 1 where PRODUCTID = 1");
  // These two links form a chain above product 2: the link from 4 holds its pack note, and the
  // link from 1 to 4 holds its case note. THECASE is therefore found two steps up, through the
  // pack.
  ExecSql(Sql(), "insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, MAKETYPE, USER_NOTE) values (-1, 4, 2, 'consists', 'pack')");
  ExecSql(Sql(), "insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, MAKETYPE, USER_NOTE) values (-1, 1, 4, 'consists', 'case')");
  // With these two links and the category update below, supplier 31 and category DRINKS both cover
  // products 1, 2, 4 and 5, so each of the two searches has to produce the prepared codes,
  // quantities and notes.
  ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, 5, 31)");
  ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, 2, 31)");
  ExecSql(Sql(), "update PRODUCT set CATEGORIE = 'DRINKS' where PRODUCTID in (2, 5)");
  Commit();
  // Each TFinderRows made below is given a pointer to this list, so it is declared outside the
  // lambda and outlives them.
  const QList<TColumn> columns = finder::DefaultColumns();
  const QStringList fields{"BAR_CODE", "STOCK_CODE", "PART_NUMBER", "COST_CODE", "QUANTITY",
                           "SUGGESTEDORDER", "MAKETYPE", "THEPACK", "THECASE", "PRODUCTNAME"};
  // Runs one statement in a row list of its own and returns the compared fields by product id. The
  // map is in id order, so two searches can be compared whatever order they list their rows in;
  // the order itself is not checked here. A product returned twice would keep its later row.
  auto read = [&](const finder::RStatement& statement) {
    finder::TFinderRows rows(&columns);
    rows.Open(statement);
    QMap<int, QStringList> byId;
    for (int r = 0; r < rows.Count(); ++r) {
      QStringList values;
      for (const QString& f : fields) {
        const QVariant v = rows.Value(r, f);
        // A null is written as the word, so that a search giving an empty text where the list
        // gives null is seen as a difference.
        values << (v.isNull() ? "null" : v.toString());
      }
      byId.insert(rows.Value(r, "PRODUCTID").toInt(), values);
    }
    return byId;
  };
  // The product list is the reference. The fixed values checked next make sure it is right itself,
  // before the searches are compared with it.
  const QMap<int, QStringList> list = read(finder::ProductList());
  ASSERT_EQ(list.keys(), (QList<int>{1, 2, 4, 5, 6}));
  EXPECT_EQ(list[1].mid(0, 4), (QStringList{"6001", "AJ-1", "PN-1", "null"}));
  // The keys are 95 and 100000. Compared as text, "100000" would come first and S-LATER would be
  // shown; compared as numbers, 95 is the first.
  EXPECT_EQ(list[4][1], "S-FIRST");
  // Of the two bar codes, Z-FIRST has the lower key, 8000 against 9000, and is shown although
  // A-LATER comes first by text.
  EXPECT_EQ(list[2].mid(0, 9), (QStringList{"Z-FIRST", "null", "null", "BIN-2", "6.5", "13.5", "null", "pack", "case"}));
  const struct {
    const char* name;
    finder::RStatement statement;
    QList<int> ids;
  } cases[] = {
      {"name start", finder::NameStart(""), {1, 2, 4, 5, 6}},
      {"category", finder::CategoryList("DRINKS", ""), {1, 2, 4, 5}},
      {"supplier", finder::SupplierList(31), {1, 2, 4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QMap<int, QStringList> found = read(c.statement);
    ASSERT_EQ(found.keys(), c.ids);
    for (int id : c.ids) EXPECT_EQ(found[id], list[id]) << "product " << id;
  }
}

TEST_F(FinderTest, TheListLeavesOutProductsOnHoldAndAnUnknownCodeKeepsTheGrid) {
  Open();
  EXPECT_EQ(Names(), (QStringList{"Apple Juice", "apple pie", "Cheese", "O'Brien's Stout", "Pineapple"}));
  Enter(Form->FindEdit, "pine");
  // The name search before this leaves one row, so the test can tell a grid that was kept from one
  // that was emptied or went back to the full list.
  Enter(Form->BarcodeEdit, "NO-SUCH-CODE");
  EXPECT_EQ(Form->Name_Panel->text(), "Item code not found");
  EXPECT_EQ(Form->Name_Panel->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(Names(), QStringList{"Pineapple"});
  // A code that is found must also undo the red of the failed search: the panel takes its usual
  // text and black again.
  Enter(Form->BarcodeEdit, "6001");
  EXPECT_EQ(Form->Name_Panel->text(), "Press F2 for more info");
  EXPECT_EQ(Form->Name_Panel->palette().color(QPalette::WindowText), QColor(Qt::black));
  EXPECT_EQ(Names(), QStringList{"Apple Juice"});
}

TEST_F(FinderTest, APresetSearchTakesEightCharactersAndRunsAfterTheTimer) {
  // The whole text matches no product. Cut to eight characters it is "PINEAPPL", which is
  // contained in Pineapple, so the row found below also proves that the cut text is what was
  // searched.
  Open([](TPriceListForm& f) { f.SearchOn = "PINEAPPLE XL"; });
  EXPECT_EQ(Form->PhraseEdit->text(), "PINEAPPL");
  EXPECT_EQ(Names().size(), 5);  // the list until the timer fires
  EXPECT_TRUE(QTest::qWaitFor([this] { return Names() == QStringList{"Pineapple"}; }, 2000));
}

TEST_F(FinderTest, KeysTypedWithinAQuarterSecondRunOneSearch) {
  Open();
  // Counts searches by the resets of the row model. The spy is made after Open, so the loading of
  // the first list is not counted.
  QSignalSpy searches(&Form->Rows(), &QAbstractItemModel::modelReset);
  QTest::keyClicks(Form->PhraseEdit, "apple");
  EXPECT_EQ(searches.count(), 0);
  // Longer than the quarter second the timer runs after the last key. Five keys were typed, so a
  // search per key would count five.
  QTest::qWait(400);
  EXPECT_EQ(searches.count(), 1);
  QStringList rows = Names();
  // The phrase search has no order of its own. This sort is case-sensitive, so capitals come first
  // and "apple pie" ends up after "Pineapple".
  rows.sort();
  EXPECT_EQ(rows, (QStringList{"Apple Juice", "Pineapple", "apple pie"}));
}

// The cases fix these rules: a sale hides the cost even when Showcost is on, and a purchase order
// shows it just when Showcost is on. ShowRetailPrice and ShowQTY hide their columns in a sale,
// while a purchase order shows both whatever they say.
TEST_F(FinderTest, ColumnsHiddenByModeAndSettings) {
  const struct {
    const char* name;
    std::function<void(TPriceListForm&)> mode;
    bool showCost;
    bool showRetail;
    bool showQty;
    bool cost, retail, qty;  // hidden
  } cases[] = {
      {"sale mode", [](TPriceListForm& f) { f.AddProductFlag = true; }, true, true, true, true, false, false},
      {"purchase order", [](TPriceListForm& f) { f.PurchaseOrder = true; }, true, true, true, false, false, false},
      {"purchase order without Showcost", [](TPriceListForm& f) { f.PurchaseOrder = true; }, false, true, true, true,
       false, false},
      {"sale mode without retail price and quantity", [](TPriceListForm& f) { f.AddProductFlag = true; }, true, false,
       false, true, true, true},
      {"purchase order ignores ShowRetailPrice", [](TPriceListForm& f) { f.PurchaseOrder = true; }, true, false, false,
       false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All three settings are written for each case, before the form is made, so nothing carries
    // over from the case before.
    Reg.WriteBool("Stocktake", "Showcost", c.showCost);
    Reg.WriteBool("CReg", "ShowRetailPrice", c.showRetail);
    Reg.WriteBool("CReg", "ShowQTY", c.showQty);
    Open(c.mode);
    EXPECT_EQ(Hidden("COSTPRICE"), c.cost);
    EXPECT_EQ(Hidden("RETAILPRICE"), c.retail);
    EXPECT_EQ(Hidden("QUANTITY"), c.qty);
    Form.reset();
  }
}

// Needs no store: the colours follow from the row, the field name and the two colours passed in. A
// later rule replaces the background, while the text colour stays as the last rule to set it left
// it. A re-order that is also on hold shows this, with its white text kept.
TEST(FinderColours, TheLastMatchingRuleColoursTheCell) {
  // Two colours that no fixed rule would give, so a cell showing one of them must have taken it
  // from here: the first marks a recipe, the second a consignment.
  const finder::RRowColours colours{QColor(1, 2, 3), QColor(4, 5, 6)};
  // Builds a record with just the named fields. Most of the rows below lack the fields of the
  // other rules, so CellColours must also cope with a row that does not have them.
  auto row = [](std::initializer_list<std::pair<const char*, QVariant>> values) {
    QSqlRecord r;
    for (const auto& [name, value] : values) {
      QSqlField f(name, value.metaType());
      f.setValue(value);
      r.append(f);
    }
    return r;
  };
  const struct {
    const char* name;
    QSqlRecord row;
    const char* field;
    // An invalid QColor means that no rule set this colour and the cell keeps the grid's own.
    QColor background, text;
  } cases[] = {
      {"plain", row({{"PRODUCTNAME", "x"}, {"SUGGESTEDORDER", 0}}), "SUGGESTEDORDER", QColor(), QColor()},
      {"re-order", row({{"SUGGESTEDORDER", 3}}), "SuggestedOrder", Qt::red, Qt::white},
      {"re-order, other column", row({{"SUGGESTEDORDER", 3}}), "PRODUCTNAME", QColor(), QColor()},
      {"recipe", row({{"BOM", "yes"}}), "PRODUCTNAME", QColor(1, 2, 3), QColor()},
      {"linked", row({{"PLINKEDFLAG", true}}), "PRODUCTNAME", Qt::yellow, QColor()},
      {"consists", row({{"MAKETYPE", "consists"}}), "PRODUCTNAME", QColor(0, 255, 0), QColor()},
      {"consignment", row({{"CONSIGNMENT", "yes"}}), "PRODUCTNAME", QColor(4, 5, 6), QColor()},
      {"unit of sale", row({{"UNIT", "uos"}}), "PRODUCTNAME", QColor(192, 192, 192), QColor()},
      {"discontinued on hold is pink", row({{"ONHOLD", "yes"}, {"ATT_2", "Discontinued"}}), "PRODUCTNAME",
       QColor(255, 192, 203), QColor()},
      {"on hold re-order keeps white text", row({{"SUGGESTEDORDER", 2}, {"ONHOLD", "yes"}}), "SUGGESTEDORDER", Qt::red,
       Qt::white},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const finder::RCellColours got = finder::CellColours(c.row, c.field, colours);
    EXPECT_EQ(got.Background, c.background);
    EXPECT_EQ(got.Text, c.text);
  }
}

TEST_F(FinderTest, ADiscontinuedProductOnHoldShowsPinkInThePhraseSearch) {
  // Written in capitals here and in other case in the neighbouring tests: the match on this text
  // must not depend on case. Product 3 is on hold, so it takes the phrase search to list it.
  ExecSql(Sql(), "update PRODUCT set ATT_2 = 'DISCONTINUED' where PRODUCTID = 3");
  Commit();
  Open();
  Enter(Form->PhraseEdit, "banana");
  ASSERT_EQ(Names(), QStringList{"Banana"});
  EXPECT_EQ(Form->Rows().data(Form->Rows().index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 192, 203));
}

// What the grid paints: the selected row in the highlight, a row's own colour behind its text, the text.
TEST_F(FinderTest, TheGridPaintsTheSelectionTheRowColoursAndTheText) {
  ExecSql(Sql(), "update PRODUCT set ATT_2 = 'discontinued' where PRODUCTID = 2");
  Commit();
  Open();
  Enter(Form->FindEdit, "apple");
  ASSERT_EQ(Names(), (QStringList{"Apple Juice", "apple pie"}));
  QApplication::processEvents();
  // visualRect answers in the viewport's coordinates, so its points can be used directly as pixels
  // of an image grabbed from the viewport, as long as the screen has a device pixel ratio of 1.
  const QImage shown = Form->DBGrid1->viewport()->grab().toImage();
  const QRect selected = Form->DBGrid1->visualRect(Form->Rows().index(0, 0));
  const QRect pink = Form->DBGrid1->visualRect(Form->Rows().index(1, 0));
  const QPoint blank(pink.right() - 10, pink.center().y());  // right of the name's text
  // The search left row 0 selected, so a point in it clear of any text shows the highlight.
  EXPECT_EQ(shown.pixelColor(blank.x(), selected.center().y()),
            Form->DBGrid1->palette().color(QPalette::Active, QPalette::Highlight));
  EXPECT_EQ(shown.pixelColor(blank), QColor(255, 192, 203));
  // Counts dark pixels in the first 60 columns of the cell. The pink has a lightness of about 223,
  // so anything under 100 belongs to the text.
  int inked = 0;
  for (int x = pink.left(); x < pink.left() + 60; ++x)
    for (int y = pink.top(); y <= pink.bottom(); ++y)
      if (shown.pixelColor(x, y).lightness() < 100) ++inked;
  EXPECT_GT(inked, 20) << "the name is drawn on its colour";
  // The lines between cells: under each row and right of each column, none where there are no rows.
  const QColor line = shown.pixelColor(blank.x(), pink.bottom());
  EXPECT_NE(line, QColor(255, 192, 203));
  EXPECT_EQ(shown.pixelColor(pink.right(), pink.center().y()), line);
  EXPECT_EQ(shown.pixelColor(blank.x(), selected.bottom()), line);
  // Eight pixels below the last row, on the x of the column line: the plain base colour shows that
  // the line stops with the rows.
  EXPECT_EQ(shown.pixelColor(pink.right(), pink.bottom() + 8),
            Form->DBGrid1->palette().color(QPalette::Active, QPalette::Base));
  // The current cell of a grid that has the focus is framed.
  Form->activateWindow();
  // Painting the frame depends on the focus, so the window is activated first and the events are
  // processed before the second grab.
  Form->DBGrid1->setFocus();
  QApplication::processEvents();
  const QImage focused = Form->DBGrid1->viewport()->grab().toImage();
  const QColor frame = Form->DBGrid1->palette().color(QPalette::Active, QPalette::Highlight).darker(150);
  // The colours are compared as 8-bit values. darker() works at a finer precision than a pixel of
  // the image holds, so comparing the QColor objects could fail on rounding alone.
  EXPECT_EQ(focused.pixelColor(selected.center().x(), selected.top()).rgb(), frame.rgb());
  EXPECT_EQ(focused.pixelColor(selected.left(), selected.center().y()).rgb(), frame.rgb());
}

// A text shown again is blitted from an image of it: the grid must look exactly as when its glyphs were
// drawn in place, for every ink, alignment (a right-aligned text falls within a pixel), font and the
// selection.
TEST(FinderCellPainter, AGridPaintedAgainLooksAsItDidTheFirstTime) {
  // Declared before the grid so that it is destroyed after it. The six rows give each column texts
  // of different widths.
  QStandardItemModel model(6, 3);
  const char* const names[] = {"Apple Juice", "apple pie", "Banana (yellow)", "Jelly beans, 1 kg", "W", "Fig"};
  for (int r = 0; r < 6; ++r) {
    model.setItem(r, 0, new QStandardItem(names[r]));
    auto* price = new QStandardItem(QString::number(r * 7.37 + 0.05, 'f', 2));
    price->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    model.setItem(r, 1, price);
    auto* code = new QStandardItem(QString("60000%1").arg(r * 311));
    code->setTextAlignment(Qt::AlignCenter);
    model.setItem(r, 2, code);
  }
  // One cell with its own background, one with its own background and ink, and one in bold: the
  // same text painter must keep them apart when it reuses an image.
  model.item(1, 0)->setBackground(QColor(255, 192, 203));
  model.item(2, 1)->setBackground(Qt::red);
  model.item(2, 1)->setForeground(Qt::white);
  QFont bold;
  bold.setBold(true);
  model.item(3, 0)->setFont(bold);
  TDBGrid grid;
  // The grid is its parent and frees it. setItemDelegate does not take ownership, so without the
  // parent it would have to be deleted by hand.
  auto* painter = new finder::TFinderCellPainter(&grid);
  painter->PaintCellsOf(grid);
  grid.setItemDelegate(painter);
  grid.setModel(&model);
  grid.setColumnWidth(0, 75);  // "Jelly beans, 1 kg" is cut short
  grid.setColumnWidth(1, 63);
  grid.resize(300, 220);
  grid.selectRow(4);
  // The first painting, with the texts drawn for the first time, is the picture the later ones are
  // held against.
  const QImage drawn = grid.viewport()->grab().toImage();
  for (int again = 0; again < 2; ++again) {
    SCOPED_TRACE(again);
    const QImage shown = grid.viewport()->grab().toImage();
    // Checked before the loop, which reads both images at the same coordinates.
    ASSERT_EQ(shown.size(), drawn.size());
    int differ = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (shown.pixel(x, y) != drawn.pixel(x, y)) ++differ;
    EXPECT_EQ(differ, 0);
  }
  // The texts are there at all: the first row's name is inked.
  const QRect name = grid.visualRect(model.index(0, 0));
  // Two blank pictures would also be equal, so this makes sure that there was text to compare.
  int inked = 0;
  for (int x = name.left(); x <= name.right(); ++x)
    for (int y = name.top(); y <= name.bottom(); ++y)
      if (drawn.pixelColor(x, y).lightness() < 100) ++inked;
  EXPECT_GT(inked, 20);
}

TEST_F(FinderTest, TheStatusLineNamesThePriceTheDiscountAndTheKilogram) {
  // Ten percent off the retail price of 25.00 gives the 22.50 of the "discounted" case.
  ExecSql(Sql(), "insert into DISCOUNT (DISCOUNTID, PRODUCTID, CAPTION, PAGE, DISC) values (-1, 1, 'Discounted', 0, 10)");
  ExecSql(Sql(), "update PRODUCT set SELPERKILOGRAM = 'Yes', RETAILPRICE = 40 where PRODUCTID = 6");
  Commit();
  const struct {
    const char* name;
    const char* search;
    bool showRetail;
    QString text;
  } cases[] = {
      {"plain", "pine", true, " Pineapple = 10.00 (F2 to refresh details)"},
      {"discounted", "apple j", true, " Apple Juice - 10% = 22.50 (F2 to refresh details)"},
      {"per kilogram", "chee", true, " Cheese = 40.00 per kilogram (F2 to refresh details)"},
      {"per kilogram without the price", "chee", false, " Cheese per kilogram (F2 to refresh details)"},
      {"without the price", "pine", false, " Pineapple (F2 to refresh details)"},
      {"no product", "zzz", true, " (F2 to refresh details)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reg.WriteBool("CReg", "ShowRetailPrice", c.showRetail);
    Open();
    Enter(Form->FindEdit, c.search);
    // The search alone does not write this line; F2 does. With no row found it still answers,
    // leaving out name and price.
    QTest::keyClick(Form->FindEdit, Qt::Key_F2);
    EXPECT_EQ(Form->Name_Panel->text(), c.text);
    Form.reset();
  }
}

TEST_F(FinderTest, ProductDetailsOpenThePanelsThatHaveRows) {
  // Product 1 gets one row for each of the description, location and link panels. Product 5 has
  // none of these, so going from one to the other shows the panels both opening and closing.
  ExecSql(Sql(), "insert into DESCRIPTION (DESCRIPTIONID, TABLEID, NOTE) values (-1, 1, 'Cold pressed')");
  ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (-1, 1, 'BAR', 4)");
  ExecSql(Sql(), "insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE) values (-1, 1, 2, 1, 'link')");
  Commit();
  Open();
  Enter(Form->FindEdit, "apple j");
  QTest::keyClick(Form->FindEdit, Qt::Key_F2);
  EXPECT_TRUE(Form->DLPanel->isVisible());
  EXPECT_TRUE(Form->DescPanel->isVisible());
  EXPECT_EQ(Form->DescPanel->findChild<QLabel*>("DescNote")->text(), "Cold pressed");
  ASSERT_TRUE(Form->LocPanel->isVisible());
  EXPECT_EQ(Form->LocationGrid->DataSet()->FieldText("LOCATION"), "BAR");
  ASSERT_TRUE(Form->StockPanel->isVisible());
  // The two codes of product 1 from the setup: bar code 6001 and stock code AJ-1.
  EXPECT_EQ(Form->ItemCodeGrid->DataSet()->RecordCount(), 2);
  ASSERT_TRUE(Form->LinkPanel->isVisible());
  EXPECT_EQ(Form->LinkGrid->DataSet()->FieldText("PRODUCTNAME"), "apple pie");
  // The quantity counts the product's locations.
  EXPECT_EQ(Form->Rows().Value(0, "QUANTITY").toDouble(), 9);
  Enter(Form->FindEdit, "pine");
  QTest::keyClick(Form->FindEdit, Qt::Key_F2);
  EXPECT_FALSE(Form->DescPanel->isVisible());
  EXPECT_FALSE(Form->LocPanel->isVisible());
  EXPECT_FALSE(Form->LinkPanel->isVisible());
  // This panel stays open because Pineapple has codes of its own.
  EXPECT_TRUE(Form->StockPanel->isVisible());
}

TEST_F(FinderTest, TheSalesScreenOpensTheFinderOnTheTypedCode) {
  InstallProductFinder();
  QStringList shown;
  bool saleMode = false;
  // The handler stands in for the user while the modal form is open. It shows the form itself and
  // copies what it needs into local variables, as the form belongs to the opener and is not kept
  // for the checks after the call.
  Dialogs->ExpectModal("TPriceListForm", [&](platform::Form& f) {
    auto& finder = static_cast<TPriceListForm&>(f);
    finder.show();
    saleMode = finder.AddProductFlag && !finder.gExchangeProduct;
    // Read straight after show(), with no wait: a code typed on the sales screen is searched as
    // the finder opens, unlike a preset SearchOn, which waits for the timer.
    for (int r = 0; r < finder.Rows().Count(); ++r) shown << finder.Rows().Value(r, "PRODUCTNAME").toString();
    return platform::mrOk;
  });
  TScanHooks::ProductFinder(*Cash, false, "60099");
  EXPECT_TRUE(saleMode);
  EXPECT_EQ(shown, QStringList{"O'Brien's Stout"});
}

TEST_F(FinderTest, TheGridReadsAPageAtATimeAndSelectAllTakesEveryRow) {
  // 120 products on top of the five listed ones make 125 rows, more than one page. The numbers are
  // padded to three digits so that name order is number order.
  for (int i = 0; i < 120; ++i)
    Product({.id = 100 + i, .name = QString("Spice %1").arg(i, 3, 10, QChar('0')), .supplier = false});
  Commit();
  Open();
  EXPECT_EQ(Form->Rows().Count(), finder::TFinderRows::kPageSize);
  // Asks for the next page directly, as a view does when it is scrolled to its end.
  Form->Rows().fetchMore(QModelIndex());
  // The five seeded products come before the spices, so row 5 is "Spice 000" and the row at index
  // n is spice n - 5. The first row of the second page must continue there, with no row skipped or
  // repeated.
  EXPECT_EQ(Form->Rows().Value(finder::TFinderRows::kPageSize, "PRODUCTNAME").toString(),
            QString("Spice %1").arg(finder::TFinderRows::kPageSize - 5, 3, 10, QChar('0')));
  // Selecting everything has to read the remaining pages first, or the selection would stop at the
  // rows already read.
  Form->SelectAll();
  EXPECT_EQ(Form->Rows().Count(), 125);
  EXPECT_EQ(Form->SelectedGridRows().size(), 125);
  EXPECT_FALSE(Form->Rows().canFetchMore(QModelIndex()));
}

// A search whose rows have the columns of those shown puts them in their places (fewer, more, as many):
// the grid's rows follow the list's and nothing of the earlier rows stays selected.
TEST_F(FinderTest, ANewSearchsRowsTakeThePlacesOfTheShownOnesWithNothingLeftSelected) {
  for (int i = 0; i < 30; ++i)
    Product({.id = 100 + i, .name = QString("Spice %1").arg(i, 3, 10, QChar('0')), .supplier = false});
  Commit();
  Open();
  // Calls the search directly and lets the events run, so the grid has caught up with the row list
  // before it is checked.
  auto search = [&](const QString& text) {
    Form->FindEdit->setText(text);
    Form->NameStartSearch();
    QApplication::processEvents();
  };
  // The number of rows the view itself believes it has. It follows the model's signals, so it
  // would differ from Rows().Count() if rows changed without being announced.
  auto viewRows = [&] { return Form->DBGrid1->verticalHeader()->count(); };
  search("Spice");
  Form->SelectAll();
  ASSERT_EQ(Form->Rows().Count(), 30);
  search("apple");
  EXPECT_EQ(Names(), QStringList({"Apple Juice", "apple pie"}));
  EXPECT_EQ(viewRows(), 2);
  // After a name search the first row is the one selected; none of the 30 rows selected before may
  // remain.
  EXPECT_EQ(Form->SelectedGridRows(), QList<int>{0});
  EXPECT_EQ(Form->DBGrid1->model()->data(Form->Rows().index(1, 0)).toString(), "apple pie");
  // Matches "Spice 010" to "Spice 019", ten rows, so the list grows from two.
  search("Spice 01");
  EXPECT_EQ(Form->Rows().Count(), 10);
  EXPECT_EQ(viewRows(), 10);
  EXPECT_EQ(Form->Rows().Value(9, "PRODUCTNAME").toString(), "Spice 019");
  EXPECT_EQ(Form->SelectedGridRows(), QList<int>{0});
  // The quantity filter sets no current row of its own: the list it shows starts with none selected.
  Form->DBGrid1->selectRow(4);
  Form->cbQtyFilter->setCurrentIndex(1);
  // The entry is found by its sign, as its full text may hold more. With a limit of 0 the ten rows
  // all stay, which makes this the case of as many rows as before, where the selection of row 4
  // could most easily be left behind.
  Form->FBox2->setCurrentIndex(Form->FBox2->findText(">=", Qt::MatchContains));
  Form->edtSearch->setText("0");
  Form->QuantityFilter();
  EXPECT_EQ(Form->Rows().Count(), 10);
  EXPECT_TRUE(Form->SelectedGridRows().isEmpty());
  // With nothing selected CurrentRow still answers 0, so it cannot be used to tell whether a row
  // is selected.
  EXPECT_EQ(Form->CurrentRow(), 0);
}

TEST_F(FinderTest, SavedColumnsComeBackUntilTheyAreReset) {
  Open();
  Form->DBGrid1->Columns[0].Caption = "Name";
  Form->DBGrid1->Columns[0].Width = 300;
  Form->SaveColumnsClick();
  const QString file = Home.Path("files/PriceGrid.ini");
  ASSERT_TRUE(QFile::exists(file));
  Form.reset();
  Open();
  // The saved layout has to reach three places: the column itself, the width in the grid and the
  // header text given by the row model.
  EXPECT_EQ(Form->DBGrid1->Columns[0].Caption, "Name");
  EXPECT_EQ(Form->DBGrid1->columnWidth(0), 300);
  EXPECT_EQ(Form->Rows().headerData(0, Qt::Horizontal).toString(), "Name");
  // Both messages are queued before the click, in the order in which they are expected. The reset
  // removes the file, and the default columns come with the next opening.
  Dialogs->ExpectMessage("You need to reopen this window for the columns to reset");
  Dialogs->ExpectMessage("Close screen and reopen to see default column order");
  Form->ResetColumnsClick();
  EXPECT_FALSE(QFile::exists(file));
}

TEST_F(FinderTest, ItemCodesAndDiscountsNeedTheirRights) {
  // Gives Sam the two rights this test needs. The cashier signed in at the start has no such rows
  // from here, so the same button can be tried without and then with the right.
  for (int right : {25, 26}) ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {entrytest::kSam, right});
  Commit();
  // Plays a password form in which a valid code was entered. It has to be queued again before each
  // protected action, since each one asks anew, even when the cashier has the right.
  auto codeFound = [](platform::Form& f) {
    static_cast<TPassword_Form&>(f).UserFound = true;
    return platform::mrOk;
  };
  QList<int> edited;
  // The hook refers to a local list. TearDown clears it, so no later call can reach the list once
  // the test has ended.
  TPriceListHooks::ShowItemCodes = [&](TPriceListForm&, int pid) { edited << pid; };
  Open();
  Enter(Form->FindEdit, "pine");
  // A cashier without the right is asked for a code that may authorise it, and gives up.
  Dialogs->ExpectModal("TPassword_Form", codeFound);
  // No value stands for a cancelled input box. The editor must then not open, which the empty list
  // below shows.
  Dialogs->ExpectInput("may authorise", std::nullopt);
  Form->ItemCodesClick();
  EXPECT_TRUE(edited.isEmpty());
  SignIn(entrytest::kSam);
  Dialogs->ExpectModal("TPassword_Form", codeFound);
  Form->ItemCodesClick();
  // Product 5 is Pineapple, the row the search left current.
  EXPECT_EQ(edited, QList<int>{5});
  int discounted = 0;
  Dialogs->ExpectModal("TPassword_Form", codeFound);
  Dialogs->ExpectModal("TDiscPForm", [&](platform::Form& f) {
    discounted = static_cast<TDiscPForm&>(f).ProductID();
    return platform::mrOk;
  });
  Form->DiscountClick();
  EXPECT_EQ(discounted, 5);
}

TEST_F(FinderTest, EachOpenerSetsItsMode) {
  InstallProductFinder();
  TQuestionForm questions;
  TSpecialSettingsForm specials;
  TSelectForm menu;
  // Each opener must set its own flags and leave the neighbouring ones off. The last case has none
  // set: the menu opens the finder for looking up alone.
  const struct {
    const char* name;
    std::function<void()> open;
    std::function<bool(const TPriceListForm&)> mode;
  } cases[] = {
      {"sales screen, exchange", [this] { TScanHooks::ProductFinder(*Cash, true, QString()); },
       [](const TPriceListForm& f) { return f.AddProductFlag && f.gExchangeProduct; }},
      {"button page", [this] { TScanHooks::ButtonPageFinder(*Cash); },
       [](const TPriceListForm& f) { return f.AddCregButtons && !f.AddProductFlag; }},
      {"modifier questions", [&] { TModifierHooks::ShowProductFinder(questions); },
       [](const TPriceListForm& f) { return f.AddModifier; }},
      {"single-item special", [&] { TSpecialSettingsForm::ShowProductFinder(specials, false); },
       [](const TPriceListForm& f) { return f.SpecialSearch && !f.SpecialSearch_2; }},
      {"group item", [&] { TSpecialSettingsForm::ShowProductFinder(specials, true); },
       [](const TPriceListForm& f) { return f.SpecialSearch_2 && !f.SpecialSearch; }},
      {"till home menu, look-up only", [&] { SelectLinks.ShowPriceListForm(menu); },
       [](const TPriceListForm& f) {
         return !f.AddProductFlag && !f.AddCregButtons && !f.AddModifier && !f.SpecialSearch && !f.SpecialSearch_2;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts false, so a case whose opener shows no finder fails as well. The flags are read
    // inside the handler, while the finder is open.
    bool right = false;
    Dialogs->ExpectModal("TPriceListForm", [&](platform::Form& f) {
      right = c.mode(static_cast<TPriceListForm&>(f));
      return platform::mrOk;
    });
    c.open();
    EXPECT_TRUE(right);
  }
}

TEST_F(FinderTest, FitsEveryTillDisplay) {
  ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (-1, 1, 'BAR', 4)");
  // With 5 in stock and 4 at BAR the maximum of 12 suggests an order of 3, so the sizes are tried
  // with a coloured cell and an open location panel.
  ExecSql(Sql(), "update PRODUCT set MAX_QTY = 12 where PRODUCTID = 1");
  Commit();
  Open();
  for (const QSize& size : testsupport::TillDisplays()) {
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    // Hidden while it moves, so that it is laid out afresh for the new screen when it is shown.
    Form->hide();
    Form->setScreen(screen);
    // Leaves 20 pixels across and 60 down, up to a size of 1000 by 700. A display of 1024 by 768
    // gives the full 1000 by 700, one of 800 by 600 gives 780 by 540.
    Form->resize(std::min(1000, size.width() - 20), std::min(700, size.height() - 60));
    Form->show();
    // F2 opens the detail panels of the current product, so the fit is checked with them taking up
    // room.
    QTest::keyClick(Form->FindEdit, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(*Form)) << testsupport::SizeName(size).toStdString();
    if (size == QSize(1024, 768)) testsupport::Screenshot(*Form, "ProductFinder-1024x768");
  }
}

// ---- a till on a server ----

class FinderServerTest : public FinderTest {
protected:
  bool ThroughServer() const override { return true; }
};

TEST_F(FinderServerTest, AProductAnotherTillAddedIsFoundByTheNextSearch) {
  Open();
  Enter(Form->FindEdit, "pine");
  ASSERT_EQ(Names(), QStringList{"Pineapple"});
  // Another till adds a product; the finder sees it once its list reads again.
  Product({.id = 7, .name = "Pine Nuts", .supplier = false});
  Commit();
  Enter(Form->FindEdit, "pine");
  // "Pine Nuts" comes first because a space sorts before a letter.
  EXPECT_EQ(Names(), (QStringList{"Pine Nuts", "Pineapple"}));
}

// The supplier's list is in its products' name order, any case, without products on hold and with a
// product linked twice listed once; it follows a rename and a link moved to another product, written by
// another till through the server, and a stock update leaves it as it is.
TEST_F(FinderServerTest, TheSupplierListFollowsItsProductsNamesAndLinks) {
  // Product 1 already has a link to supplier 31 from the setup, so it is now linked twice and must
  // be listed once. Product 3 is on hold and must not appear yet.
  for (int product : {5, 3, 1, 2})
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, ?, 31)", {product});
  Commit();
  Open();
  auto list = [&] {
    Choose(Form->SupplierLookup, "Brewers Ltd");
    return Names();
  };
  EXPECT_EQ(list(), (QStringList{"Apple Juice", "apple pie", "O'Brien's Stout", "Pineapple"}));
  // The new name moves product 5 from last place to first. The stock update beside it touches a
  // listed product without changing its place.
  ExecSql(Sql(), "update PRODUCT set PRODUCTNAME = 'aardvark ale' where PRODUCTID = 5");
  ExecSql(Sql(), "update PRODUCT set QUANTITY = 40 where PRODUCTID = 4");
  Commit();
  EXPECT_EQ(list(), (QStringList{"aardvark ale", "Apple Juice", "apple pie", "O'Brien's Stout"}));
  // Moving the link takes O'Brien's Stout off the list and puts Cheese on it. The next update
  // renames Banana and takes it off hold, so its link, there from the start, begins to show.
  ExecSql(Sql(), "update RELATEDSUPPP set PRODUCTID = 6 where PRODUCTID = 4 and SUPPLIERID = 31");
  ExecSql(Sql(), "update PRODUCT set PRODUCTNAME = 'Zest', ONHOLD = 'no' where PRODUCTID = 3");
  Commit();
  EXPECT_EQ(list(), (QStringList{"aardvark ale", "Apple Juice", "apple pie", "Cheese", "Zest"}));
  // The keys the list walks are the names it shows.
  QSqlQuery q = ExecSql(Sql(), "select count(*) from RELATEDSUPPP R join PRODUCT P on P.PRODUCTID = R.PRODUCTID "
                               "where R.RS_NAMEKEY is distinct from lower(P.PRODUCTNAME)");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 0);
}

// A link written on one till while another renames its product takes the name the product had: the list
// shows it in the old name's place until the upkeep writes its key again.
TEST_F(FinderServerTest, ALinkWrittenDuringARenameIsPutInItsPlaceByTheUpkeep) {
  for (int product : {1, 2})
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, ?, 31)", {product});
  Commit();
  // Left uncommitted on purpose: the link takes its key from the name "Cheese", and the other
  // till's transaction cannot see the link to correct it.
  ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, 6, 31)");
  bool renamed = false;
  // The second till runs in a thread of its own and opens, uses and closes its connection there,
  // as a Qt database connection may be used just by the thread that made it.
  QThread* other = QThread::create([&] {
    std::unique_ptr<TdmDBConnection> b = testsupport::OpenTill(Db->QueltoDBConnection.Database);
    b->MainTransaction.StartTransaction();
    ExecSql(b->QueltoDBConnection.Db(), "update PRODUCT set PRODUCTNAME = 'Aged Cheese' where PRODUCTID = 6");
    b->MainTransaction.Commit();
    renamed = true;
  });
  other->start();
  // Waiting for the thread to end also makes it safe to read renamed afterwards without a lock.
  ASSERT_TRUE(other->wait(60000));
  delete other;
  ASSERT_TRUE(renamed);
  // Committed after the rename, so the link enters the store with a key that no longer matches its
  // product.
  Commit();
  Open();
  auto list = [&] {
    Choose(Form->SupplierLookup, "Brewers Ltd");
    return Names();
  };
  // Aged Cheese stands between "apple pie" and "O'Brien's Stout", which is where "cheese" belongs.
  EXPECT_EQ(list(), (QStringList{"Apple Juice", "apple pie", "Aged Cheese", "O'Brien's Stout"}));
  // Returns how many keys it wrote: one for the stale link, then zero when it is run again, so
  // repeating it changes nothing.
  EXPECT_EQ(RepairSupplierNameKeys(Db->QueltoDBConnection, Db->MainTransaction), 1);
  EXPECT_EQ(list(), (QStringList{"Aged Cheese", "Apple Juice", "apple pie", "O'Brien's Stout"}));
  EXPECT_EQ(RepairSupplierNameKeys(Db->QueltoDBConnection, Db->MainTransaction), 0);
}

// A till whose server goes away while the finder is open.
class FinderLostServerTest : public FinderTest {
protected:
  // The store is moved after it has been seeded. The server is this test's own, so it can be
  // killed and restarted without disturbing the others.
  void SetUp() override {
    FinderTest::SetUp();
    Server = MoveToPrivateServer();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(FinderLostServerTest, ASearchWithoutTheServerIsToldAndKeepsTheGridAndTheNextOneConnectsAgain) {
  Open();
  Enter(Form->FindEdit, "pine");
  ASSERT_EQ(Names(), QStringList{"Pineapple"});
  Server->Kill();
  // Queued before the search, because the message comes up while the search runs.
  Dialogs->ExpectMessage(kLostLinkMessage);
  Enter(Form->FindEdit, "apple");
  EXPECT_EQ(Names(), QStringList{"Pineapple"});
  Dialogs->ExpectMessage(kLostLinkMessage);
  Enter(Form->BarcodeEdit, "6001");
  EXPECT_EQ(Names(), QStringList{"Pineapple"});
  // The finder stays open and is not told of the restart; the next search has to make the
  // connection again by itself.
  Server->Restart();
  Enter(Form->FindEdit, "apple");
  EXPECT_EQ(Names(), (QStringList{"Apple Juice", "apple pie"}));
}

// ---- the cloud catalogue ----

class FinderCloudTest : public FinderTest {
protected:
  void SetUp() override {
    FinderTest::SetUp();
    ExecSql(Sql(), "update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-1' where YOURKEY = 1");
    Commit();
    Peer = testsupport::FakeCloudPeer(Certificates);
    Peer->RequireAccount("ann@example.com", "k-1234");
    Peer->Reply("AuthMessage", {"-101;Welcome Ann"});
    Home.WriteFile("files/settings.ini", QStringLiteral("[server]\nip=localhost\nport=%1\ncafile=%2\n")
                                             .arg(Peer->Port())
                                             .arg(Certificates.CaFile()));
    Home.WriteFile("config/Quelto/User.dat",
                   "[user]\nuser1=ann@example.com\nread1=1\n[provider]\nproviderID=77\n[settings]\nset1=" +
                       ScrambleText("k-1234", UserKeyScrambleKey(), 0, 5) + "\n");
  }
  void Search(const QString& text) {
    Form->edtVosk->setText(text);
    QTest::keyClick(Form->edtVosk, Qt::Key_Return);
  }
  void WaitForReply() { EXPECT_TRUE(QTest::qWaitFor([this] { return !Form->CloudSearchBusy(); }, 30000)); }
  static QJsonArray Catalogue() {
    // ServerMessage, then the table.
    return {"", QJsonArray{QJsonObject{{"PRODUCTNAME", "Rooibos Tea"}, {"RETAILPRICE", "42.50"}, {"WH_NAME", "Main"}},
                           QJsonObject{{"PRODUCTNAME", "Rusks"}, {"RETAILPRICE", "30.00"}, {"WH_NAME", "Branch"}}}};
  }
  QString Cell(int row, const QString& field) const { return Form->Rows().Value(row, field).toString(); }
  ScopedEnv Config{"XDG_CONFIG_HOME", Home.Path("config").toUtf8()};
  testsupport::TestCertificates Certificates;
  std::unique_ptr<testsupport::FakeServerMethodPeer> Peer;
};

TEST_F(FinderCloudTest, TheCloudsProductsFillTheGridAndTheHandOffRefusesThem) {
  Peer->Reply("ItemSearch", Catalogue());
  Open();
  Form->cbVoskQty->setChecked(true);
  Search("roo");
  EXPECT_TRUE(Form->CloudSearchBusy());
  EXPECT_TRUE(Form->ActivityIndicator1->isVisible());
  WaitForReply();
  EXPECT_EQ(Names(), (QStringList{"Rooibos Tea", "Rusks"}));
  EXPECT_EQ(Cell(0, "RETAILPRICE"), "42.50");
  EXPECT_EQ(Cell(1, "WH_NAME"), "Branch");
  EXPECT_TRUE(Form->fVoskProducts);
  EXPECT_FALSE(Form->ActivityIndicator1->isVisible());
  // A cloud product is not in this store: the sale gets nothing.
  Form->AddProductFlag = true;
  Form->DBGrid1->setCurrentIndex(Form->Rows().index(0, 0));
  Dialogs->ExpectMessage("Vosk products can not be added at this stage");
  QTest::keyClick(Form->DBGrid1, Qt::Key_Return);
  EXPECT_TRUE(Cash->ProductsSold.isEmpty());
  const auto calls = Peer->CallsOf("ItemSearch");
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].User, "ann@example.com");
  EXPECT_EQ(calls[0].Sent[0].toString(), "roo");
  EXPECT_EQ(calls[0].Sent[3].toInt(), 77);
  // Only a name-start or phrase search shows the store's own products to the hand-off again.
  Form->ViewAll();
  EXPECT_TRUE(Form->fVoskProducts);
  Enter(Form->FindEdit, "apple");
  EXPECT_FALSE(Form->fVoskProducts);
}

TEST_F(FinderCloudTest, WithoutACloudIdTheFinderOffersTheProgramOptions) {
  ExecSql(Sql(), "update YOURINFO set WAREHOUSE_SYNC_ID = '' where YOURKEY = 1");
  Commit();
  Open();
  Dialogs->ExpectMessage("Before you can search the Vosk, you must obtain a Vosk ID\r\nPlease do so via the Program "
                         "Options\r\nWould you like to open Program Options now?",
                         platform::mrNo);
  Search("roo");
  EXPECT_FALSE(Form->CloudSearchBusy());
  EXPECT_TRUE(Peer->Calls().isEmpty());
}

TEST_F(FinderCloudTest, ASecondSearchWaitsForTheFirst) {
  Peer->SetScript("ItemSearch", {.Reply = Catalogue(), .DelayMs = 800});
  Open();
  Search("roo");
  Dialogs->ExpectMessage("Search is still busy");
  Search("rus");
  WaitForReply();
  EXPECT_EQ(Peer->CallsOf("ItemSearch").size(), 1);
  EXPECT_EQ(Names().size(), 2);
}

TEST_F(FinderCloudTest, ARefusedOrFailedReplyLeavesTheGrid) {
  Open();
  Enter(Form->FindEdit, "pine");
  Peer->RequireAccount("ann@example.com", "another-key");
  Dialogs->ExpectMessage("Unable to authenticate User");
  Search("roo");
  WaitForReply();
  EXPECT_EQ(Names(), QStringList{"Pineapple"});
  EXPECT_FALSE(Form->fVoskProducts);
  // A service that cannot be reached says so; the grid stays too.
  Peer.reset();
  Dialogs->ExpectMessage("");
  Search("roo");
  WaitForReply();
  EXPECT_EQ(Names(), QStringList{"Pineapple"});
}

TEST_F(FinderCloudTest, AFinderFreedMidSearchDropsTheReply) {
  Peer->SetScript("ItemSearch", {.Reply = Catalogue(), .DelayMs = 500});
  Open();
  Search("roo");
  ASSERT_TRUE(Form->CloudSearchBusy());
  Form.reset();
  QTest::qWait(1500);
  EXPECT_EQ(Peer->CallsOf("ItemSearch").size(), 1);
}

}  // namespace
