// The finder's hand-off on a real store database: each mode hands the chosen products to the screen that
// opened the finder. The sales screen, the specials editor and the modifier editor are the real ones; the
// screens of later versions are stand-ins of their receivers.
#include <QtCore/QPointer>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include "pos/catalogue/FinderReceivers.h"
#include "pos/catalogue/Unit1.h"
#include "pos/entry/QuestionU.h"
#include "pos/entry/tests/ModifierFixture.h"
#include "pos/promotions/SpecialSettingsU.h"
#include "pos/sales/KeyboardU.h"

namespace {

using entrytest::RProduct;

// Stand-ins of the screens other issues build: each records what it was handed.
class MakeScreen : public QWidget, public TMakeFormReceiver {};
class ManufactureScreen : public QWidget, public TfrmManufactureReceiver {};
// The finder fills the edt fields of the receiver and then calls AddItemToPO, which joins what
// they hold at that moment into one text. Later lines overwrite the fields, so Lines is the only
// record of the earlier ones.
class PurchaseOrderScreen : public QWidget, public TfrmPurchaseOrderReceiver {
public:
  QStringList Lines;  // name | quantity | unit cost | VAT | item codes (selected)
  QStringList VatCalls;
  // Leaves the marker "calc" instead of a sum, so a line shows whether its VAT came from this
  // call. The apricots, whose price has no VAT included, end up with 0 although the call was made
  // for them too.
  void CalcCostAndVAT(const QString& pVATInc) override {
    VatCalls << pVATInc;
    edtUnitVAT = "calc";
  }
  int AccountResets = 0;
  void RestGLAcc() override { ++AccountResets; }
  // The number in brackets is the index of the chosen code: "BIN-1,6001,AJ-1(2)" means AJ-1 is
  // chosen, and "(-1)" after an empty list means the product has no codes.
  void AddItemToPO(bool) override {
    Lines << edtName + "|" + edtQTY + "|" + edtUnitCost + "|" + edtUnitVAT + "|" + edtItemCodes.join(",") + "(" +
                 QString::number(edtItemCodesIndex) + ")";
  }
};

class SupplierInvoiceScreen : public QWidget, public TUpProdDBFormReceiver {
public:
  QList<int> Taken;
  void TakeSupplierProduct(int pProductID) override { Taken << pProductID; }
};
class StockTakeScreen : public QWidget, public TfrmStockTakeReceiver {
public:
  QStringList Calls;
  // Folds the arguments into one text in the order they arrive, so a single comparison checks them
  // together. The flags print as 1 or 0.
  bool Add_DbGridToStockTake(bool pPrompt, const QList<int>& pProductIDs, int pSTID, const QDateTime& pStockTakeDate,
                             const QString& pLocation, bool pGetQty, const QString& pNotes,
                             bool pStockTakeNoQty) override {
    QStringList ids;
    for (int id : pProductIDs) ids << QString::number(id);
    Calls << QString("%1 [%2] %3 %4 %5 %6 %7 %8")
                 .arg(pPrompt)
                 .arg(ids.join(","))
                 .arg(pSTID)
                 .arg(pStockTakeDate.toString("yyyy-MM-dd"))
                 .arg(pLocation)
                 .arg(pGetQty)
                 .arg(pNotes)
                 .arg(pStockTakeNoQty);
    return true;
  }
};
class InventoryScreen : public QWidget, public TViewPFormReceiver {
public:
  QList<int> Listed;
  int Located = 0;
  // Answers true and notes the product only when it is in Listed. The false answer is what leads
  // the finder to its "not found in the current view" message.
  bool LocateProduct(int pProductID) override {
    if (!Listed.contains(pProductID)) return false;
    Located = pProductID;
    return true;
  }
};

constexpr int kSeller = 13;  // holds right 73, selling through the finder

class HandOffTest : public modifiertest::ModifierTest {
protected:
  // Sets up three products that differ where the modes do: the juice has codes, stock and VAT
  // included, the apricots are sold by the kg with neither codes nor VAT, and the tart has no
  // supplier and is made to a recipe. All three names start with "ap", the default search.
  void SetUp() override {
    ModifierTest::SetUp();
    tillfixture::AddTillUser(Sql(), {kSeller, "Sol", "3333", {73}, true});
    Product({.id = 1, .name = "Apple Juice", .retail = "25.0000", .cost = "12.5000", .qty = 5, .category = "drinks", .stockCode = "AJ-1", .barCode = "6001"});
    Product({.id = 2, .name = "Apricots", .retail = "18.0000", .cost = "9.0000", .vatInc = "no", .selPerKg = "yes",
             .unit = "kg"});
    Product({.id = 3, .name = "Apple Tart", .supplier = false});
    // The numbers behind later results: a maximum of 12 less 5 in stock suggests an order of 7,
    // and a case of 6 at 12.50 costs 75.00.
    ExecSql(Sql(), "update PRODUCT set MAX_QTY = 12, CASESIZE = 6 where PRODUCTID = 1");
    // A case size of 0 is the edge case: the purchase order has to show it as 1.
    ExecSql(Sql(), "update PRODUCT set CASESIZE = 0 where PRODUCTID = 2");
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 1, 'Cost C', 'BIN-1')");
    // The tart is made to a recipe.
    ExecSql(Sql(), "insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, MAKETYPE, QUANTITY) values (-1, 3, 1, 'units', 1)");
    Commit();
    MainForm->CashFormVis = true;
    SignIn(kSeller);
  }
  // The finder goes first, while the screens and the database it uses still exist. Deleting is
  // harmless when an owner has already taken it along, as the QPointer is null by then.
  void TearDown() override {
    delete Finder.data();
    EntryTest::TearDown();
  }
  // Starts a new transaction at once, so a test can go on reading and writing. Rows have to be
  // committed before another connection can see them.
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  // The finder opened by `owner` in the mode `mode` sets, listing the products whose names start so.
  TPriceListForm& Open(QWidget* owner, const std::function<void(TPriceListForm&)>& mode, const QString& search = "ap") {
    delete Finder.data();
    Finder = new TPriceListForm(owner);
    mode(*Finder);
    Finder->show();
    QApplication::processEvents();
    Finder->FindEdit->setText(search);
    QTest::keyClick(Finder->FindEdit, Qt::Key_Return);
    return *Finder;
  }
  // Looks the row up by name so that the tests do not depend on the grid's order. A name that is
  // not listed gives -1, which makes an invalid index.
  int RowOf(const QString& name) const {
    for (int r = 0; r < Finder->Rows().Count(); ++r)
      if (Finder->Rows().Value(r, "PRODUCTNAME").toString() == name) return r;
    return -1;
  }
  // In Qt's views this can select the row as well as make it current, so tests that want a current
  // row without a selection call clearSelection afterwards.
  void Current(const QString& name) { Finder->DBGrid1->setCurrentIndex(Finder->Rows().index(RowOf(name), 0)); }
  // Adds the rows one by one in the order given. The purchase order test relies on that order, as
  // its lines follow the picking and not the grid.
  void Select(const QStringList& names) {
    Finder->DBGrid1->clearSelection();
    for (const QString& n : names)
      Finder->DBGrid1->selectionModel()->select(Finder->Rows().index(RowOf(n), 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // The touch keyboard, asked `caption`, answers `answer` (nullopt: cancelled).
  void Keyboard(const QString& caption, std::optional<QString> answer, const QString& preset = {}) {
    // Captures by value, because the keyboard opens only after this helper has returned and its
    // arguments are gone.
    Dialogs->ExpectModal("TfrmKeyboard", [=](platform::Form& f) {
      auto& k = static_cast<TfrmKeyboard&>(f);
      EXPECT_EQ(k.windowTitle(), caption);
      if (!preset.isEmpty()) {
        EXPECT_EQ(k.Edit1->text(), preset);
      }
      if (!answer) return int(platform::mrCancel);
      k.Edit1->setText(*answer);
      return int(platform::mrOk);
    });
  }
  // Returns the first column of the first row, so it serves for keys and ids as well as counts. A
  // result of -1 means the query gave no row.
  qint64 Count(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0).toLongLong() : -1;
  }
  // The finder belongs to its opener, as at the till: a stand-in screen that goes takes it along.
  QPointer<TPriceListForm> Finder;
};

TEST_F(HandOffTest, ASaleTakesTheProductWhenTheRightAndEveryAnswerAllowIt) {
  const struct {
    const char* name;
    int user;
    bool exchange;
    QString search;
    std::function<void()> dialogs;
    int lines;
    // Whether the finder is still on the screen afterwards. It closes after a sale and also after
    // a cancelled quantity, but stays open after a refused right, a cancelled exchange reason or
    // an empty grid.
    bool finderOpen;
  } cases[] = {
      {"sold with its quantity", kSeller, false, "apple j",
       [this] { Keyboard("Quantity?", "2"); }, 1, false},
      {"right 73 refused", entrytest::kCasey, false, "apple j",
       [this] {
         // Casey does not hold right 73, so another user is asked to authorise. The nullopt
         // cancels that prompt, and only then does the refusal appear.
         Dialogs->ExpectInput("may authorise", std::nullopt);
         Dialogs->ExpectMessage("You are not allowed to sell via lookup");
       },
       0, true},
      {"exchange reason cancelled", kSeller, true, "apple j",
       [this] { Keyboard("Item Exchange", std::nullopt, "Item Exchange"); }, 0, true},
      {"exchange with its reason", kSeller, true, "apple j",
       [this] {
         // The reason is asked before the quantity. In the case above, cancelling the reason means
         // the quantity is not asked at all.
         Keyboard("Item Exchange", "Wrong size");
         Keyboard("Quantity?", "1");
       },
       1, false},
      {"quantity cancelled", kSeller, false, "apple j",
       [this] { Keyboard("Quantity?", std::nullopt); }, 0, false},
      {"an empty grid", kSeller, false, "zzz", [] {}, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The sales screen is shared by the cases, so lines sold in the one before would be counted
    // again.
    Cash->ProductsSold.clear();
    SignIn(c.user);
    Open(Cash.get(), [&](TPriceListForm& f) {
      f.AddProductFlag = true;
      f.gExchangeProduct = c.exchange;
    }, c.search);
    c.dialogs();
    Finder->Add_The_Product();
    ASSERT_EQ(int(Cash->ProductsSold.size()), c.lines);
    if (c.lines > 0) {
      EXPECT_EQ(Cash->ProductsSold[0].PID_Array, 1);
    }
    EXPECT_EQ(Finder->isVisible(), c.finderOpen);
    // Nothing may be left waiting: a question that was expected but not asked would otherwise go
    // unnoticed.
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
  SignIn(kSeller);
}

TEST_F(HandOffTest, OnTheScanPageTheSaleShowsThePriceAndOffItTheLineStillCarriesTheProductsName) {
  Cash->PageControl->setCurrentWidget(Cash->TabSheet14);
  Open(Cash.get(), [](TPriceListForm& f) { f.AddProductFlag = true; }, "apple j");
  Keyboard("Quantity?", "3");
  Finder->Add_The_Product();
  EXPECT_EQ(Cash->ButtonPriceLabel->text(), Cash->gCurrency.TheSymbol + "25.00");
  EXPECT_EQ(Cash->PInfoLabel->text(), "Apple Juice  " + Cash->gCurrency.TheSymbol + "25.00");
  // This is the stock set up for the juice, not the 3 just asked for.
  EXPECT_EQ(Cash->QTYLabel->text(), "5");
  // A product on its standing discount shows the discounted price.
  ExecSql(Sql(), "insert into DISCOUNT (DISCOUNTID, PRODUCTID, CAPTION, PAGE, DISC) values (-1, 1, 'Discounted', 0, 10)");
  Commit();
  Open(Cash.get(), [](TPriceListForm& f) { f.AddProductFlag = true; }, "apple j");
  // The quantity is cancelled, yet the labels checked below have changed: the screen shows the
  // product and its price before it asks how many.
  Keyboard("Quantity?", std::nullopt);
  Finder->Add_The_Product();
  EXPECT_EQ(Cash->ButtonNameLabel->text(), "Apple Juice (Disc)");
  // 25.00 less the 10 percent discount is 22.50.
  EXPECT_EQ(Cash->ButtonPriceLabel->text(), Cash->gCurrency.TheSymbol + "22.50");
  // Off the scan page the caption is not the last button's: the line is named after the product.
  Cash->PageControl->setCurrentWidget(Cash->TabSheet1);
  // A leftover caption that must not find its way into the order line.
  Cash->ButtonNameLabel->setText("Last Button");
  Cash->ProductsSold.clear();
  // Has to start before the sale, since the check below reads the last recorded row.
  RecordOrderBox();
  Open(Cash.get(), [](TPriceListForm& f) { f.AddProductFlag = true; }, "apple j");
  Keyboard("Quantity?", "1");
  Finder->Add_The_Product();
  ASSERT_EQ(Cash->ProductsSold.size(), 1);
  ASSERT_FALSE(OrderRows.isEmpty());
  EXPECT_EQ(OrderRows.last().Desc, "Apple Juice");
  // "CloseAddProduct" off: the finder stays for the next product.
  Reg.WriteBool("CReg", "CloseAddProduct", false);
  Open(Cash.get(), [](TPriceListForm& f) { f.AddProductFlag = true; }, "apple j");
  Keyboard("Quantity?", "1");
  Finder->Add_The_Product();
  EXPECT_TRUE(Finder->isVisible());
}

TEST_F(HandOffTest, AButtonPageTakesUpTo64Products) {
  for (int i = 1; i <= 65; ++i)
    entrytest::AddButton(Sql(), {.name = QString("BitBtn%1").arg(i), .page = 1, .pid = 1,
                                 .caption = QString("Old %1").arg(i)});
  // Apple 00 to Apple 61 are 62 products; with the juice, the apricots and the tart, 65 names
  // start with "ap", one more than a page takes.
  for (int i = 0; i < 62; ++i)
    Product({.id = 100 + i, .name = QString("Apple %1").arg(i, 2, 10, QChar('0')), .supplier = false});
  Commit();
  Cash->PageNum = 1;
  // No selection: said, nothing replaced.
  Open(Cash.get(), [](TPriceListForm& f) { f.AddCregButtons = true; });
  Finder->DBGrid1->clearSelection();
  Dialogs->ExpectMessage("Select one or more products by holding the \"Ctrl\" or \"Shift\" button \r\n and the mouse.");
  Finder->Add_The_Product();
  // 65 rows: refused with the count.
  Finder->SelectAll();
  ASSERT_EQ(Finder->SelectedGridRows().size(), 65);
  Dialogs->ExpectMessage("A maximum of 64 products is allowed. You have selected 65");
  Finder->Add_The_Product();
  // The old captions are all still there, so neither the empty selection nor the refused one
  // touched the page.
  EXPECT_EQ(Count("select count(*) from BUTTONS where PAGE = 1 and CAPTION starting with 'Old'"), 65);
  // 64 rows replace the page: BitBtn1 .. BitBtn64 in grid order, the 65th hidden.
  Finder->DBGrid1->selectionModel()->select(Finder->Rows().index(64, 0),
                                            QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
  // The replacement is confirmed with Yes first; the second message comes once the buttons are
  // written.
  Dialogs->ExpectMessage("All the displayed buttons will be replaced with your selected list.", platform::mrYes);
  Dialogs->ExpectMessage("Button(s) added");
  Finder->Add_The_Product();
  Commit();
  EXPECT_EQ(Count("select count(*) from BUTTONS where PAGE = 1 and VISIBLE = 'true'"), 64);
  EXPECT_EQ(Count("select PRODUCTID from BUTTONS where PAGE = 1 and NAME = 'BitBtn1'"),
            Finder->Rows().Value(0, "PRODUCTID").toInt());
  EXPECT_EQ(Count("select count(*) from BUTTONS where PAGE = 1 and NAME = 'BitBtn64' and CAPTION = ?",
                  {Finder->Rows().Value(63, "PRODUCTNAME")}),
            1);
  // The button beyond the 64 keeps its row and is only made invisible.
  EXPECT_EQ(Count("select count(*) from BUTTONS where PAGE = 1 and NAME = 'BitBtn65' and VISIBLE = 'false'"), 1);
}

TEST_F(HandOffTest, PurchaseOrderLinesTakeTheirQuantityCostVatAndCodes) {
  PurchaseOrderScreen po;
  // This text is handed on to CalcCostAndVAT, which is why VatCalls holds "yes" for both lines.
  po.SupplierVATReg = "yes";
  Open(&po, [](TPriceListForm& f) { f.PurchaseOrder = true; });
  // Several rows: no questions, the lines in the order the rows were picked; the juice's suggested order
  // (12 - 5), the apricots' 0 becomes 1.
  Select({"Apricots", "Apple Juice"});
  Finder->Add_The_Product();
  // The juice is ordered at 12 - 5 = 7, and its VAT field still holds what CalcCostAndVAT left.
  // The apricots have no maximum to order up to, so their quantity is raised to 1.
  EXPECT_EQ(po.Lines, (QStringList{"Apricots|1.000|9.00|0|(-1)", "Apple Juice|7.000|12.50|calc|BIN-1,6001,AJ-1(2)"}));
  EXPECT_EQ(po.VatCalls, (QStringList{"yes", "yes"}));
  EXPECT_EQ(po.AccountResets, 2);  // the stock account before each line
  // The field holds the juice's case size because the juice was the last line added.
  EXPECT_EQ(po.edtCase, "6");
  EXPECT_EQ(po.Label8, "price per unit");
  EXPECT_TRUE(Finder->isVisible());

  // Nothing selected: the current row, with its quantity and cost asked.
  po.Lines.clear();
  Current("Apricots");
  // Making the row current may also have selected it, and a selected row would be added without
  // the questions.
  Finder->DBGrid1->clearSelection();
  // The third argument is the text the keyboard must already show: the suggested quantity here and
  // the stored cost in the next one, both with three decimals. The finished line carries the cost
  // with two.
  Keyboard("Enter qty?", "2.5", "1.000");
  Keyboard("Update Cost?", "8.75", "9.000");
  Finder->Add_The_Product();
  EXPECT_EQ(po.Lines, QStringList{"Apricots|2.500|8.75|0|(-1)"});
  EXPECT_EQ(po.edtCase, "1");  // its case size of 0
  EXPECT_EQ(po.lbUnitOfMeasure, "Unit of measure: KG");

  // One recipe row: said and skipped.
  po.Lines.clear();
  Select({"Apple Tart"});
  Dialogs->ExpectMessage("Recipe item can not be added to PO");
  Finder->Add_The_Product();
  EXPECT_TRUE(po.Lines.isEmpty());
  // Among others it is skipped without a word.
  Select({"Apple Tart", "Apricots"});
  Finder->Add_The_Product();
  EXPECT_EQ(po.Lines, QStringList{"Apricots|1.000|9.00|0|(-1)"});
}

TEST_F(HandOffTest, LinkAndFormulaModesTakeOneProductOnly) {
  MakeScreen make;
  ManufactureScreen manufacture;
  // Asks for the cost per unit of the case: 12.50 / 6 gives the 2.08 checked at the end, while the
  // label shows the whole case at 75.00.
  manufacture.cbDivCost = true;
  const struct {
    const char* name;
    QWidget* owner;
    std::function<void(TPriceListForm&)> mode;
  } cases[] = {
      {"item to link", &make, [](TPriceListForm& f) { f.LinkFlag = true; }},
      {"formula item", &manufacture, [](TPriceListForm& f) { f.ManufactureFlag = true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.owner, c.mode);
    Current("Apple Juice");
    Select({"Apple Juice", "Apricots"});
    Dialogs->ExpectMessage("Select only one product");
    Finder->Add_The_Product();
    EXPECT_TRUE(Finder->isVisible());
    // Both receivers are checked in both cases, so a product handed to the wrong screen would show
    // up too.
    EXPECT_EQ(make.PLINKID + manufacture.fBOM_ID, 0);
  }
  Open(&make, [](TPriceListForm& f) { f.LinkFlag = true; });
  Current("Apricots");
  Select({"Apricots"});
  Finder->Add_The_Product();
  EXPECT_EQ(make.PLINKID, 2);
  EXPECT_EQ(make.lb_Cost, "Cost Price 9.00");
  EXPECT_EQ(make.Label_2 + "/" + make.Label6, "QTY in kg/per kg");
  EXPECT_TRUE(make.QFlag);
  EXPECT_FALSE(Finder->isVisible());

  Open(&manufacture, [](TPriceListForm& f) { f.ManufactureFlag = true; });
  Current("Apple Juice");
  Finder->DBGrid1->clearSelection();
  Finder->Add_The_Product();
  EXPECT_EQ(manufacture.fBOM_ID, 1);
  EXPECT_EQ(manufacture.lb_Cost, "Cost Price 75.00");  // a case of 6 at 12.50
  EXPECT_EQ(manufacture.edtCost, "2.08");              // the cost divided by the case
  EXPECT_EQ(manufacture.Label_2 + "/" + manufacture.Label6, "QTY/per unit");
}

TEST_F(HandOffTest, ToppingsAreRewrittenWithANewKeyAndAlwaysEndWithDone) {
  MakeScreen make;
  // The toppings are for the tart, which SetUp already links to the juice by a recipe row.
  make.PID = 3;
  Open(&make, [](TPriceListForm& f) { f.TopingsFlag = true; });
  // Nothing selected: nothing written, still "Done".
  Finder->DBGrid1->clearSelection();
  Dialogs->ExpectMessage("Done");
  Finder->Add_The_Product();
  // The one row is that recipe link, untouched by the run without a selection.
  EXPECT_EQ(Count("select count(*) from MAKE where PRODUCTID = 3"), 1);
  const qint64 oldKey = Count("select LINKID from MAKE where PRODUCTID = 3 and PRODUCTLINK = 1");

  Select({"Apple Juice", "Apricots"});
  Dialogs->ExpectMessage("Done");
  Finder->Add_The_Product();
  Commit();
  // The juice's link is the same row, rewritten as a topping with a new key; the apricots are added.
  EXPECT_EQ(Count("select count(*) from MAKE where PRODUCTID = 3"), 2);
  const qint64 newKey = Count("select LINKID from MAKE where PRODUCTID = 3 and PRODUCTLINK = 1");
  EXPECT_NE(newKey, oldKey);
  // Both rows have to carry the complete set of topping values, so the rewritten recipe link may
  // keep none of its old ones, such as its 'units' type.
  EXPECT_EQ(Count("select count(*) from MAKE where PRODUCTID = 3 and TOPINGSFLAG and ZEROPRICE and DISPLAYFLAG and "
                  "MAKETYPE = 'consists' and PERKG = 'no' and COSTPRICE = 0 and QUANTITY = 1"),
            2);
  EXPECT_TRUE(Finder->isVisible());
}

TEST_F(HandOffTest, SpecialsAndModifiersTakeTheProductFromTheRealEditors) {
  TSpecialSettingsForm specials;
  specials.show();
  Open(&specials, [](TPriceListForm& f) { f.SpecialSearch = true; });
  Current("Apricots");
  Finder->Add_The_Product();
  EXPECT_EQ(specials.DBLookupComboBox3->currentData().toInt(), 2);
  EXPECT_EQ(specials.DBLookupComboBox4->currentData().toInt(), 2);
  EXPECT_FALSE(Finder->isVisible());
  Open(&specials, [](TPriceListForm& f) { f.SpecialSearch_2 = true; });
  Current("Apple Juice");
  Finder->Add_The_Product();
  EXPECT_EQ(specials.cbGroupItems->currentData().toInt(), 1);
  // Choosing a product for the group box empties the single product's box, which still held the
  // apricots from the search before.
  EXPECT_EQ(specials.DBLookupComboBox3->currentIndex(), -1);

  // The only question in the table, so it is the one the new option has to be stored under.
  const qint64 qid = modifiertest::AddQuestion(Sql(), "Extras");
  Commit();
  TQuestionForm questions;
  questions.PID = -1;
  questions.show();
  Open(&questions, [](TPriceListForm& f) { f.AddModifier = true; });
  Current("Apple Juice");
  // The four prompts come in this order, and their answers land in QTY, COST, RETAIL and OPTIONS.
  Dialogs->ExpectInput("Enter item quantity?", "2");
  Dialogs->ExpectInput("Enter excl cost adjustment?", "20.00");
  Dialogs->ExpectInput("Enter retail price adjustment?", "5");
  Dialogs->ExpectInput("Enter Description", "Juice x2");
  Finder->Add_The_Product();
  Commit();
  EXPECT_EQ(Count("select count(*) from QOPTION where QID = ? and OPTIONS = 'Juice x2' and PID = 1 and QTY = 2 and "
                  "COST = 20 and RETAIL = 5",
                  {qid}),
            1);
  // A quantity that is no number ends it without a word.
  Dialogs->ExpectInput("Enter item quantity?", "two");
  Finder->Add_The_Product();
  Commit();
  EXPECT_EQ(Count("select count(*) from QOPTION where QID = ?", {qid}), 1);
}

TEST_F(HandOffTest, SupplierInvoiceStockSheetAndInventoryGetTheProductThroughTheirReceivers) {
  SupplierInvoiceScreen invoice;
  Open(&invoice, [](TPriceListForm& f) { f.GRVAdd = true; });
  Current("Apricots");
  Finder->Add_The_Product();
  EXPECT_EQ(invoice.Taken, QList<int>{2});
  EXPECT_FALSE(Finder->isVisible());

  StockTakeScreen sheet;
  Open(&sheet, [](TPriceListForm& f) {
    f.StockTakeFlag = true;
    f.fLocation = "BAR";
  });
  Select({"Apple Juice", "Apricots"});
  // No sheet chosen: nothing.
  Finder->Add_The_Product();
  EXPECT_TRUE(sheet.Calls.isEmpty());
  EXPECT_FALSE(sheet.fSaveFlag);
  // The chosen sheet: its number comes back as the 7 in the recorded call.
  sheet.dblkcbbStockNameBox = 7;
  sheet.DATE_STOCKTAKE = QDateTime(QDate(2026, 4, 1), QTime(8, 0));
  sheet.STOCKTAKE_TYPE = "Stock Take";
  Finder->Add_The_Product();
  // Read from the left: prompting on, products 1 and 2, sheet 7, its date, the finder's location,
  // asking for quantities on, the sheet's type as the notes, and the flag for no quantity off.
  EXPECT_EQ(sheet.Calls, QStringList{"1 [1,2] 7 2026-04-01 BAR 1 Stock Take 0"});
  EXPECT_TRUE(sheet.fSaveFlag);
  EXPECT_TRUE(Finder->isVisible());

  InventoryScreen inventory;
  // Only the juice is in the list, so the apricots further down take the failing path.
  inventory.Listed = {1};
  Open(&inventory, [](TPriceListForm& f) { f.ViewProduct = true; });
  Current("Apple Juice");
  Finder->Add_The_Product();
  EXPECT_EQ(inventory.Located, 1);
  Current("Apricots");
  Dialogs->ExpectMessage("Item was not found in the current view. Try selecting View All");
  Finder->Add_The_Product();
  EXPECT_TRUE(Finder->isVisible());
}

TEST_F(HandOffTest, ScreensOfLaterVersionsSaySoAndBookOutChecksItsQuantity) {
  // The sales screen is opened in purchase order mode although it takes no order lines, so the
  // finder says that the screen is not available.
  Open(Cash.get(), [](TPriceListForm& f) { f.PurchaseOrder = true; });
  Dialogs->ExpectMessage(TMainForm::ScreenNotAvailableText("Purchase Order"));
  Finder->Add_The_Product();
  // Book-out: the quantity asked is checked, then the list is read again where it was.
  Open(Cash.get(), [](TPriceListForm& f) { f.Book_Out_Flag = true; });
  Current("Apricots");
  Keyboard("Enter stock move qty?", "abc", "1");
  Dialogs->ExpectMessage("Quantity \"abc\" not allowed!");
  Finder->Add_The_Product();
  // Unlike "abc", a negative number is accepted without the refusal.
  Keyboard("Enter stock move qty?", "-4", "1");
  Finder->Add_The_Product();
  EXPECT_EQ(Finder->Rows().Value(Finder->CurrentRow(), "PRODUCTNAME").toString(), "Apricots");
}

}  // namespace

namespace {

// A till whose server goes away while the finder is open.
class HandOffLostServerTest : public HandOffTest {
protected:
  // The base runs first, so its products are already in the database when it moves. The server is
  // private to the test, so it can be killed and restarted.
  void SetUp() override {
    HandOffTest::SetUp();
    Server = MoveToPrivateServer();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(HandOffLostServerTest, ToppingsWithoutTheServerAreEachToldAndWrittenOnceItIsBack) {
  MakeScreen make;
  make.PID = 3;
  Open(&make, [](TPriceListForm& f) { f.TopingsFlag = true; });
  Select({"Apple Juice", "Apricots"});
  Server->Kill();
  // One message for each of the two toppings: the first failure does not stop the second attempt,
  // and "Done" still ends the run.
  Dialogs->ExpectMessage("An error prevented the adding of the products");
  Dialogs->ExpectMessage("An error prevented the adding of the products");
  Dialogs->ExpectMessage("Done");
  Finder->Add_The_Product();
  Server->Restart();
  // The next try connects again and writes both, the juice's link rewritten rather than doubled.
  Dialogs->ExpectMessage("Done");
  Finder->Add_The_Product();
  Commit();
  EXPECT_EQ(Count("select count(*) from MAKE where PRODUCTID = 3"), 2);
  EXPECT_EQ(Count("select count(*) from MAKE where PRODUCTID = 3 and TOPINGSFLAG"), 2);
}

}  // namespace

namespace {

TEST_F(HandOffLostServerTest, ASaleWithoutTheServerIsToldAndTheFinderStaysForAnotherTry) {
  Open(Cash.get(), [](TPriceListForm& f) { f.AddProductFlag = true; }, "apple j");
  Server->Kill();
  // No quantity is expected here: the lost link is noticed before the keyboard would open.
  Dialogs->ExpectMessage(kLostLinkMessage);
  Finder->Add_The_Product();
  EXPECT_TRUE(Cash->ProductsSold.isEmpty());
  EXPECT_TRUE(Finder->isVisible());
  Server->Restart();
  Keyboard("Quantity?", "1");
  Finder->Add_The_Product();
  EXPECT_EQ(Cash->ProductsSold.size(), 1);
}

}  // namespace
