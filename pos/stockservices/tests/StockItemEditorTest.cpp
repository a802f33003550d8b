// The stock item editor on a real store: how each caller opens it, the keys, the product panel's states,
// loading a product by the product box and by an item code or scale barcode, a new product's codes, the
// category boxes, the BOM mode, the look-up boxes that read pages, the option file, and its pictures.
#include <QtCore/QFile>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabWidget>
#include <functional>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/analysis/CatagorieU.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/DMUnit.h"
#include "pos/core/GlowButton.h"
#include "pos/stockservices/EditorLookups.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/tests/EditorFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using editortest::kAcme;
using editortest::kBeta;
using editortest::kClerk;
using editortest::kNobody;
using stock::REditorOpening;
using stock::TEditorCaller;

// Drives the stock item editor's widgets and handlers on a real store and compares what the panel,
// the shared state and the option file hold afterwards. A typical test stores products with Add
// and Commit, opens the form through Shown, loads a product through Choose and then presses keys
// or triggers actions. The opener tests go through OpenStockItemEditor instead, and their checks
// run inside the modal callback. Expected messages are declared before the action that raises
// them, on a ScopedDialogs object that lives for one block or loop pass. The clock stands at 31
// May 2024, so a date that defaults to today is predictable.
class StockItemEditorTest : public editortest::EditorDbTest {
protected:
  void SetUp() override {
    EditorDbTest::SetUp();
    platform::Clock::SetFixed(QDateTime(QDate(2024, 5, 31), QTime(10, 0)));
  }
  void TearDown() override {
    // Undone before the base class tears down, the reverse of SetUp; a clock left fixed would
    // carry over into whatever test runs next in the process.
    platform::Clock::Reset();
    EditorDbTest::TearDown();
  }
  // The editor as the capture-invoice path prepares it, shown and active.
  std::unique_ptr<TUpProdDBForm> Shown(TEditorCaller caller = TEditorCaller::CaptureInvoice) {
    auto f = std::make_unique<TUpProdDBForm>();
    stock::PrepareStockItemEditor(*f, {caller});
    f->resize(1024, 740);
    f->show();
    f->activateWindow();
    // Qt reports a focus widget only for an active window, so the focus checks would fail without
    // this wait. EXPECT is used because ASSERT cannot return from a function that gives a value.
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    return f;
  }
  // The product on the panel as chosen in the two boxes.
  void Choose(TUpProdDBForm& f, int supplier, int product) {
    // The supplier goes first, because a product is looked up among the products of the chosen
    // supplier. SetKeyValue only sets the box; the Click call runs the handler that reads and
    // loads, as a user's choice would.
    f.CompNameBox->SetKeyValue(supplier);
    f.CompNameBoxClick();
    f.ProductBox->SetKeyValue(product);
    f.ProductBoxClick();
  }
  static QWidget* Focused() { return QApplication::focusWidget(); }
  static QStringList VisibleTabs(const TUpProdDBForm& f) {
    QStringList tabs;
    for (int i = 0; i < f.PageControl1->count(); ++i)
      if (f.PageControl1->isTabVisible(i)) tabs << f.PageControl1->tabText(i);
    return tabs;
  }
};

TEST_F(StockItemEditorTest, EachCallerOpensItsTabsWithItsPresets) {
  // Linked to kBeta alone, so an opening that passes product 5 without a supplier must find kBeta
  // through the product's links.
  Add({5, "Croissant", "5.2000", "12.0000", "yes", "unit", false, "no", "BAKERY", {kBeta}});
  // One row for each way in. The columns after the opening are what the form must hold once
  // prepared: tabs, current tab, caption, CompID, New_Prod, and whether the invoice and the
  // framing parts are there. The double click passes kBeta and still expects CompID 0, since
  // CompID is filled for the supplier command.
  const struct {
    const char* what;
    REditorOpening opening;
    QStringList tabs;
    const char* current;
    const char* caption;
    int compId;
    bool newProduct;
    bool invoicePanels;
    bool framing;
  } cases[] = {
      {"home screen Add Supplier", {TEditorCaller::AddSupplier}, {"Supplier..."}, "Supplier...", "Suppliers", 0, true,
       true, false},
      {"inventory supplier command", {TEditorCaller::InventorySupplier, 0, kBeta}, {"Supplier...", "Batch"},
       "Supplier...", "Add edit stock or enter invoice details", kBeta, true, true, false},
      {"inventory supplier command, none chosen", {TEditorCaller::InventorySupplier}, {"Supplier...", "Batch"},
       "Supplier...", "Add edit stock or enter invoice details", 0, true, true, false},
      {"inventory product command", {TEditorCaller::InventoryProduct, 5}, {"Products...", "Batch"}, "Products...",
       "Add edit stock or enter invoice details", 0, false, true, false},
      {"inventory double click", {TEditorCaller::InventoryProduct, 5, kBeta, true}, {"Products...", "Batch"},
       "Products...", "Add edit stock or enter invoice details", 0, false, false, false},
      {"inventory with an empty grid", {TEditorCaller::InventoryProduct}, {"Products...", "Batch"}, "Products...",
       "Add edit stock or enter invoice details", 0, true, true, false},
      {"Capture Invoice", {TEditorCaller::CaptureInvoice}, {"Products...", "Batch"}, "Products...",
       "Add edit stock or enter invoice details", 0, true, true, false},
      {"frame construction Add Picture", {TEditorCaller::FramePicture}, {"Products...", "Batch"}, "Products...",
       "Add edit stock or enter invoice details", 0, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::ScopedDialogs dialogs;
    bool seen = false;
    // Runs while OpenStockItemEditor is inside the modal call, the span in which UpProdDBForm
    // points at the form. The flag proves that the checks ran at all.
    dialogs->ExpectModal("TUpProdDBForm", [&](platform::Form& shown) {
      auto& f = static_cast<TUpProdDBForm&>(shown);
      seen = true;
      EXPECT_EQ(UpProdDBForm, &f) << "reachable while open";
      EXPECT_EQ(VisibleTabs(f), c.tabs);
      EXPECT_EQ(f.PageControl1->tabText(f.PageControl1->currentIndex()), c.current);
      EXPECT_EQ(f.windowTitle(), c.caption);
      EXPECT_EQ(f.CompID, c.compId);
      EXPECT_EQ(f.New_Prod, c.newProduct);
      EXPECT_FALSE(f.Update_Save);
      // isHidden() tells whether the part itself was hidden. isVisible() would be false for
      // everything here, because the window is not shown until further down.
      EXPECT_EQ(!f.GoodsScroll->isHidden(), c.invoicePanels);
      EXPECT_EQ(!f.FrameB->isHidden(), c.framing);
      EXPECT_EQ(!f.PMediumBox->isHidden(), c.framing);
      EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
      // A product key of 0 means that the grid was empty; that row expects a NEW panel and has
      // nothing to compare here.
      if (c.opening.Caller == TEditorCaller::InventoryProduct && c.opening.ProductID) {
        EXPECT_EQ(f.CompNameBox->Text(), "BETA SUPPLIES") << "the product's first supplier";
        EXPECT_EQ(f.SuppBox->KeyInt(), kBeta);
        EXPECT_EQ(f.ProductBox->Text(), "Croissant");
        EXPECT_EQ(f.GProdBox->KeyInt(), 5);
        EXPECT_EQ(f.KostPriceEdit->text(), "5.2000");
      }
      if (c.opening.Caller != TEditorCaller::AddSupplier && c.tabs.contains("Products...")) {
        EXPECT_EQ(f.UnitBox->currentIndex(), 0);
        EXPECT_EQ(f.Prod_Label->text(), c.newProduct ? "NEW" : "Product");
      }
      f.show();
      // Lets the show events be handled first, as the menus and the toolbar are compared in their
      // shown state.
      QCoreApplication::processEvents();
      // Shown on the supplier tab, the product menus and the toolbar are gone.
      const bool supplierTab = f.PageControl1->currentWidget() == f.TabSheet2;
      EXPECT_EQ(f.File1->menuAction()->isVisible(), !supplierTab);
      EXPECT_EQ(f.Invoice1->menuAction()->isVisible(), !supplierTab);
      EXPECT_TRUE(f.Help1->menuAction()->isVisible());
      EXPECT_EQ(f.ToolBar1->isVisible(), !supplierTab);
      if (supplierTab) {
        // A new supplier starts VAT registered and a creditor; a chosen one shows what it holds.
        EXPECT_EQ(f.VATBox->currentText(), c.compId == kBeta ? "no" : "yes");
        EXPECT_EQ(f.TypeEdit->currentText(), c.compId == kBeta ? "no" : "yes");
        EXPECT_EQ(f.CompNameEdit->text(), c.compId == kBeta ? "BETA SUPPLIES" : "Enter new supplier name here");
      }
      return platform::mrCancel;
    });
    // True even though the callback answers mrCancel: it means that the editor was opened.
    EXPECT_TRUE(stock::OpenStockItemEditor(c.opening));
    EXPECT_TRUE(seen);
    EXPECT_EQ(UpProdDBForm, nullptr) << "freed after it closed";
  }
}

TEST_F(StockItemEditorTest, OpenersCheckTheirRight) {
  // A user without the rights, so the opener has to ask for someone who may authorise.
  Form->The_UserID = kNobody;
  const struct {
    TEditorCaller caller;
    int right;
  } cases[] = {{TEditorCaller::CaptureInvoice, 40}, {TEditorCaller::InventoryProduct, 40},
               {TEditorCaller::InventorySupplier, 40}, {TEditorCaller::FramePicture, 20}};
  for (const auto& c : cases) {
    testsupport::ScopedDialogs dialogs;
    // The nullopt stands for an input that is cancelled. The opener must then give false, and no
    // modal form is declared for these rows.
    dialogs->ExpectInput("Enter a user code that may authorise: " + TMainForm::Get_AccessName(c.right), std::nullopt);
    EXPECT_FALSE(stock::OpenStockItemEditor({c.caller})) << c.right;
  }
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TUpProdDBForm", [](platform::Form&) { return platform::mrCancel; });
  EXPECT_TRUE(stock::OpenStockItemEditor({TEditorCaller::AddSupplier})) << "adding a supplier needs no right";
}

TEST_F(StockItemEditorTest, EscapeClosesAndEnterMovesAlongThePanel) {
  auto f = Shown();
  // Focuses a field, presses Enter in it and gives the widget that has the focus afterwards.
  const auto enter = [&](QWidget* from) {
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Return);
    return Focused();
  };
  // Pairs and not one continuous walk: each starts from a focus set by the test. That is why
  // several fields can lead to SCBarEdit, and why QLow_Edit appears both as a target and as a
  // start.
  const struct {
    QWidget* from;
    QWidget* to;
  } chain[] = {
      {f->ProductBox, f->ProductNameEdit}, {f->ProductNameEdit, f->INvoiceEdit}, {f->edBatchQTY, f->INvoiceEdit},
      {f->INvoiceEdit, f->DepCatBox},     {f->DepCatBox, f->CategoryBox},       {f->CategoryBox, f->SubCatBox},
      {f->SubCatBox, f->MakeBox},         {f->MakeBox, f->VAT_Combo_Box},       {f->cbBOM, f->UnitBox},
      {f->UnitBox, f->ProdCaseEdit},      {f->ConBox, f->QLow_Edit},            {f->QLow_Edit, f->SCBarEdit},
      {f->edtQtyMin, f->SCBarEdit},       {f->edtQtyMax, f->SCBarEdit},         {f->edtQtyReorder, f->SCBarEdit},
      {f->edtSellBy, f->SCBarEdit},       {f->edtUseBy, f->SCBarEdit},          {f->SCBarEdit, f->SCPartNumEdit},
      {f->SCPartNumEdit, f->SCSCEdit},    {f->SCSCEdit, f->SCCostCEdit},        {f->ProductDate, f->MaxD_Edit},
  };
  for (const auto& step : chain) {
    // A widget on a tab that is not current cannot take the focus, so the tab holding the start
    // field is brought forward first.
    if (step.from == f->edBatchQTY) f->PageControl1->setCurrentWidget(f->TabSheet3);
    else f->PageControl1->setCurrentWidget(f->TabSheet1);
    EXPECT_EQ(enter(step.from), step.to) << step.from->objectName().toStdString();
  }
  // A non-stock item has no case: the unit box moves to the cost; the date without the discount fields.
  f->PageControl1->setCurrentWidget(f->TabSheet1);
  // The same Enter went to ProdCaseEdit in the chain above; with this unit that field is hidden
  // and must be skipped.
  f->UnitBox->setCurrentIndex(stock::kNonStockUnit);
  EXPECT_FALSE(f->ProdCaseEdit->isVisible());
  EXPECT_EQ(enter(f->UnitBox), f->KostPriceEdit);
  // With both discount fields hidden, Enter on the date has to pass over MaxD_Edit, its target in
  // the chain, and reach SerialBox.
  f->MaxD_Edit->hide();
  f->Disc_Edit->hide();
  EXPECT_EQ(enter(f->ProductDate), f->SerialBox);

  // Entering a quantity field shows the unit of sale afresh.
  f->UnitBox->setCurrentIndex(0);
  {
    // Blocking the signals changes the unit without running the box's handler, so the labels still
    // show the old, empty text. Only then does the focus change below prove that entering the
    // field refreshes them.
    const QSignalBlocker quiet(f->UnitBox);
    f->UnitBox->setCurrentIndex(1);
  }
  EXPECT_EQ(f->lbRetailUnit->text(), "");
  f->edtQtyReorder->setFocus();
  EXPECT_EQ(f->lbRetailUnit->text(), "per 1kg");
  EXPECT_EQ(f->lbCostUnit->text(), "per 1kg");

  // Enter in the supplier box opens that supplier's products in the product box and drops its list down.
  Add({5, "Croissant", "5.2000", "12.0000", "yes", "unit", false, "no", "BAKERY", {kAcme}});
  f->CompNameBox->SetKeyValue(kAcme);
  f->CompNameBox->setFocus();
  // One key press has to do three things: read the supplier's products, open the list, and move
  // the focus to the product box.
  QTest::keyClick(f->CompNameBox, Qt::Key_Return);
  EXPECT_TRUE(f->ProductBox->view()->isVisible());
  EXPECT_EQ(f->ProductBox->ListModel().Loaded(), 1);
  f->ProductBox->hidePopup();
  EXPECT_EQ(Focused(), f->ProductBox);

  QTest::keyClick(f->SCBarEdit, Qt::Key_Escape);
  EXPECT_FALSE(f->isVisible()) << "Escape anywhere closes the editor";
}

TEST_F(StockItemEditorTest, PanelShowsNewOrExistingAndTheNameIsCutAt150) {
  Add({5, "Croissant", "5.2000", "12.0000"});
  Add({6, "Bagel", "3.0000", "8.0000"});
  auto f = Shown();
  EXPECT_TRUE(f->New_Prod);
  EXPECT_EQ(f->Prod_Label->text(), "NEW");
  EXPECT_TRUE(f->Prod_Label->styleSheet().contains("red"));
  EXPECT_TRUE(f->ProductNameEdit->styleSheet().contains("#FFFFE1"));
  // From here on the panel holds an existing product, so the checks that follow are of the change
  // from NEW to loaded: label, colours, flags and the batch field.
  Choose(*f, kAcme, 5);
  EXPECT_FALSE(f->New_Prod);
  EXPECT_EQ(f->Prod_Label->text(), "Product");
  EXPECT_TRUE(f->Prod_Label->styleSheet().contains("navy"));
  EXPECT_TRUE(f->ProductNameEdit->styleSheet().contains("white"));
  EXPECT_FALSE(f->Update_Save);
  EXPECT_TRUE(f->TBProp->isEnabled());
  EXPECT_EQ(f->edBatchProduct->text(), "Croissant");

  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("not allowed to be longer than 150 characters");
    // 151 characters. Setting the text is enough to raise the message, and the last character, the
    // b, is the one that goes.
    f->ProductNameEdit->setText(QString(150, 'a') + "b");
  }
  EXPECT_EQ(f->ProductNameEdit->text(), QString(150, 'a'));
  EXPECT_EQ(f->edBatchProduct->text(), QString(150, 'a'));
  EXPECT_TRUE(f->Update_Save);
  EXPECT_FALSE(f->TBProp->isEnabled()) << "no links until the product is loaded or saved again";

  // "Save", and Enter on the last code field too, ask before adding the product; No writes nothing.
  const struct {
    const char* what;
    std::function<void()> press;
  } saves[] = {
      {"the button Save", [&] { f->UpdateProductButton->click(); }},
      {"Enter on the cost code", [&] {
         f->SCCostCEdit->setFocus();
         QTest::keyClick(f->SCCostCEdit, Qt::Key_Return);
       }},
  };
  for (const auto& save : saves) {
    SCOPED_TRACE(save.what);
    testsupport::ScopedDialogs dialogs;
    // Croissant was loaded, but its name was overwritten with one that no product has, so saving
    // offers a new product. Answering No must leave both the table and the unsaved state as they
    // were.
    dialogs->ExpectMessage("Add NEW product \n" + QString(150, 'a'), platform::mrNo);
    save.press();
    EXPECT_EQ(dialogs->Messages().size(), 1);
  }
  // The cut name is 150 times the letter a, so a row written by either way of saving would be
  // counted here.
  EXPECT_EQ(Scalar("select count(*) from PRODUCT where PRODUCTNAME starting with 'aaa'").toInt(), 0);
  EXPECT_TRUE(f->Update_Save) << "nothing was saved";

  // A typed name that is no product: NEW, and the previous details go on Yes.
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Clear previous product details?", platform::mrYes);
    // The text is set and findproduct() called directly, without moving the focus out of the
    // field.
    f->ProductNameEdit->setText("Pain au chocolat");
    f->findproduct();
  }
  EXPECT_TRUE(f->New_Prod);
  EXPECT_EQ(f->ProductNameEdit->text(), "Pain au chocolat") << "the typed name stays";
  EXPECT_EQ(f->KostPriceEdit->text(), "");
  // The name of another product of the supplier loads it; the product on the panel's own name does nothing.
  f->ProductNameEdit->setText("  bagel ");
  // The blanks around the name and its letter case do not count: "  bagel " finds Bagel, and the
  // stored spelling replaces what was typed.
  f->findproduct();
  EXPECT_FALSE(f->New_Prod);
  EXPECT_EQ(f->ProductBox->KeyInt(), 6);
  EXPECT_EQ(f->ProductNameEdit->text(), "Bagel");
  // Bagel is now the product on the panel. Had findproduct() loaded it again, the stored spelling
  // would have come back in place of the capitals.
  f->ProductNameEdit->setText("BAGEL");
  f->findproduct();
  EXPECT_EQ(f->ProductNameEdit->text(), "BAGEL");
}

TEST_F(StockItemEditorTest, LoadingAProductShowsItsUnitWarnsOfCostAboveRetailAndPicksItsSupplier) {
  Add({1, "Scale Cheese", "88.0000", "129.9900", "yes", "kg", true});
  Add({2, "Boxed Tea", "10.0000", "20.0000", "yes", "box"});
  // The retail price includes VAT: 115.00 is 100.00 without it, the figure in the expected
  // message. The cost of 110.00 lies above that and below 115.00, so comparing with the price
  // including VAT would miss it.
  Add({3, "Loss Leader", "110.0000", "115.0000"});
  // The cost is 0.05 above the 100.00 without VAT, within the 0.10 that is let pass.
  Add({4, "Close Call", "100.0500", "115.0000"});
  // Its cost is far above its retail price, so the silence expected below can come only from its
  // being a BOM product.
  Add({5, "Flour Blend", "150.0000", "100.0000", "yes", "unit", false, "yes"});
  // This product and the next share the code 777, one as a barcode and one as a stock code, at
  // different suppliers. The search therefore has to look across the code types and then prefer
  // the chosen supplier.
  Add({6, "Apple Juice", "5.0000", "9.0000", "yes", "unit", false, "no", "JUICE", {kBeta}, {{"Bar C", "777"}}});
  Add({7, "Banana Juice", "5.0000", "9.0000", "yes", "unit", false, "no", "JUICE", {kAcme}, {{"Stock C", "777"}}});
  Add({8, "Weighed Ham", "50.0000", "99.0000", "yes", "kg", true, "no", "DAIRY", {kAcme}, {{"Bar C", "12345"}}});
  Add({9, "Unlinked Soon", "5.0000", "9.0000", "yes", "unit", false, "no", "DAIRY", {kAcme}});
  // Codes starting with 21 carry a five-digit product code and a five-digit price. 2112345012344
  // splits into 21, 12345, 01234 and a final 4, so the product looked up is the one with code
  // 12345.
  Exec("insert into PERBARCODE (PERBARCODEID, FLAG, CODESIZE, PRICESIZE, BARTYPE) values (-1, '21', 5, 5, 'price')");
  Commit();
  auto f = Shown();
  const struct {
    const char* what;
    int product;        // chosen in the boxes; 0: the code is searched
    const char* code;
    int unitBefore;
    QStringList messages;
    int loaded;         // the product on the panel after it; 0: none (NEW)
    int unitAfter;
  } cases[] = {
      {"kg sold by barcode", 1, "", 0, {}, 1, 4},
      {"an unknown unit leaves the box", 2, "", 3, {}, 2, 3},
      {"cost above the retail without VAT", 3, "", 0,
       {"The cost price is more than the retail price! Retail price Excl Vat 100.00"}, 3, 0},
      {"within 0.10 of it", 4, "", 0, {}, 4, 0},
      {"a BOM product never warns", 5, "", 0, {}, 5, 0},
      {"a code of two products", 0, "777", 0, {"More than 1 product points to this stock code!"}, 7, 0},
      {"a scale barcode by its code part", 0, "2112345012344", 0, {}, 8, 4},
      {"a code in other letter case", 0, " 12345 ", 0, {}, 8, 4},
      {"a code nobody has", 0, "424242", 0, {"Stock code was not found!"}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case from a NEW panel. Otherwise a product left by the case before could pass
    // for the result, above all where none is to be loaded.
    f->ToolButton8Click();
    // The starting unit matters for Boxed Tea: the box has no entry for its unit, so the 3 set
    // here has to survive the load.
    f->UnitBox->setCurrentIndex(c.unitBefore);
    testsupport::ScopedDialogs dialogs;
    for (const QString& m : c.messages) dialogs->ExpectMessage(m);
    if (c.product) {
      Choose(*f, kAcme, c.product);
    } else {
      f->CompNameBox->SetKeyValue(kAcme);
      f->CompNameBoxClick();
      // One case has blanks around the code, which must be dropped for 12345 to be found.
      f->StockEdit->setText(c.code);
      f->StockEdit->setFocus();
      QTest::keyClick(f->StockEdit, Qt::Key_Return);
    }
    // The whole list is compared, so a case with no messages also proves that no warning came up.
    EXPECT_EQ(dialogs->Messages(), c.messages);
    if (c.loaded) {
      EXPECT_FALSE(f->New_Prod);
      EXPECT_EQ(f->ProductBox->KeyInt(), c.loaded);
      EXPECT_EQ(f->CompNameBox->KeyInt(), kAcme);
      EXPECT_EQ(f->UnitBox->currentIndex(), c.unitAfter);
    } else {
      EXPECT_TRUE(f->New_Prod);
    }
    // Only the search moves the focus; a product chosen in the boxes is left out of this check.
    if (!c.product && c.loaded) {
      EXPECT_EQ(Focused(), f->KostPriceEdit) << "a code found moves on to the cost";
    }
  }
  EXPECT_EQ(Form->Barcode_Type, "price");
  EXPECT_EQ(Form->Barcode_Price, platform::Currency()) << "set for the search; a plain code carries no price";

  // No product of the code at the chosen supplier: the last of them, at its own first supplier.
  Exec("update RELATEDSUPPP set SUPPLIERID = ? where PRODUCTID = 7", {kBeta});
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("More than 1 product points to this stock code!");
    // Products 6 and 7 are now both linked to kBeta, so nothing with the code 777 is left at the
    // supplier chosen here. Of the two, 7 is the one expected.
    f->CompNameBox->SetKeyValue(kAcme);
    f->CompNameBoxClick();
    f->StockEdit->setText("777");
    f->StockEdit->setFocus();
    QTest::keyClick(f->StockEdit, Qt::Key_Return);
  }
  EXPECT_EQ(f->ProductBox->KeyInt(), 7);
  EXPECT_EQ(f->CompNameBox->KeyInt(), kBeta) << "the supplier box follows";
  EXPECT_FALSE(f->New_Prod);

  // A product whose link went since the list was read is not loaded.
  f->CompNameBox->SetKeyValue(kAcme);
  f->CompNameBoxClick();
  f->ProductBox->SetKeyValue(9);
  // Taken away after the key was set and before the click, so the box still holds product 9 when
  // the handler looks for its link.
  Exec("delete from RELATEDSUPPP where PRODUCTID = 9");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(
        "This product is not linked to the current supplier. Try transferring the product to the supplier");
    f->ProductBoxClick();
  }
  EXPECT_TRUE(f->New_Prod);
  EXPECT_NE(f->ProductNameEdit->text(), "Unlinked Soon") << "the fields are not filled";
  // Without a supplier nothing is looked up.
  f->CompNameBox->Clear();
  // The supplier box was just cleared while the product box kept its key, so the click has a
  // product and no supplier to look it up with.
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("First select a company");
  f->ProductBoxClick();
}

TEST_F(StockItemEditorTest, LoadFillsTheFieldsAndKeepsTheWorkingPrices) {
  Add({5, "Croissant", "5.2000", "12.0000", "no", "unit", false, "no", "BREAD", {kAcme},
       {{"Bar C", "600111"}, {"Part N", "P-7"}}});
  // Fills columns that Add has no arguments for, so that the fields below have something other
  // than a default to show.
  Exec("update PRODUCT set MAKERID = 2, MINMARKUP = 33.333, MAXDISCOUNT = 12.5, WHOLESALE = 11, CONSIGNMENT = 'yes', "
       "SERIALNUMBER = 'yes', ATT_4 = '6', MIN_QTY = 2, MAX_QTY = 30, SELLBY_DAYS = 3 where PRODUCTID = 5");
  Exec("insert into DISCOUNT (DISCOUNTID, PRODUCTID, CAPTION, PAGE, DISC) values (-1, 5, 'Discounted', 0, 7.5)");
  Commit();
  auto f = Shown();
  Choose(*f, kAcme, 5);
  // The product is zero rated, so the full 12.00 counts as income. Profit is 12.00 - 5.20 = 6.80,
  // markup 6.80 / 5.20 = 130.769 percent, and profit on the price 6.80 / 12.00 = 56.67 percent.
  // SCSCEdit stays empty because the product has no code of the type Stock C.
  const QList<QPair<QLineEdit*, QString>> texts{
      {f->ProductNameEdit, "Croissant"}, {f->INvoiceEdit, "Croissant"}, {f->SCBarEdit, "600111"},
      {f->SCPartNumEdit, "P-7"},         {f->SCSCEdit, ""},             {f->KostPriceEdit, "5.2000"},
      {f->RetailPriceEdit, "12.00"},     {f->WholesaleEdit, "11.00"},   {f->MinMEdit, "33.330000"},
      {f->MaxD_Edit, "12.500000"},       {f->Disc_Edit, "7.5000"},      {f->ProdCaseEdit, "6"},
      {f->IncCaseEdit, "6"},             {f->QtyEdit, "12.500"},        {f->QLow_Edit, "4"},
      {f->edtQtyMin, "2"},               {f->edtQtyMax, "30"},          {f->edtSellBy, "3"},
      {f->edtPackSize, "6"},             {f->G_CostEdit, "5.2000"},     {f->GRetailEdit, "12.00"},
      {f->MarkUpEdit, "130.769"},        {f->ProfitEdit, "6.80"},       {f->ProfitPerEdit, "56.67"},
      {f->GBonusEdit, "6"}};
  for (const auto& [box, text] : texts) EXPECT_EQ(box->text(), text) << box->objectName().toStdString();
  EXPECT_EQ(f->VAT_Combo_Box->currentText(), "No Zero Rated");
  EXPECT_EQ(f->MakeBox->Text(), "ACME");
  EXPECT_EQ(f->ConBox->currentText(), "yes");
  EXPECT_EQ(f->SerialBox->currentText(), "yes");
  EXPECT_EQ(f->cbBOM->currentText(), "no");
  // The product stores one category name, BREAD. The three boxes are filled by following it up
  // through BAKERY to FOOD.
  EXPECT_EQ(f->DepCatBox->currentText(), "FOOD");
  EXPECT_EQ(f->CategoryBox->currentText(), "BAKERY");
  EXPECT_EQ(f->SubCatBox->currentText(), "BREAD");
  EXPECT_EQ(f->gCategory, "BREAD");
  EXPECT_EQ(f->ProductDate->date(), QDate(2024, 3, 1));
  // The prices are kept as numbers beside the texts in the fields: Curr1 and gProdCost hold the
  // cost, Curr2 the retail price.
  EXPECT_DOUBLE_EQ(f->Curr1, 5.2);
  EXPECT_DOUBLE_EQ(f->Curr2, 12);
  EXPECT_DOUBLE_EQ(f->gProdCost, 5.2);
  EXPECT_EQ(f->Bar_1, "600111");
  EXPECT_EQ(f->Bar_3, "P-7");
  EXPECT_EQ(DataModule1->ProductTabel.FieldValue("PRODUCTID").toInt(), 5)
      << "the shared product table stands on the product";
  EXPECT_FALSE(f->Update_Save);
  // 5 is the product's key; its quantity is the 12.500 shown in QtyEdit.
  EXPECT_EQ(f->Set_Refreshed_Qty(), 5);

  // With the tax-authority link on, an empty country shows "ZM" and an empty size the packaging unit of
  // the product's unit; a stored one shows as it is.
  Form->ZAR_Active = true;
  // The rows without a size show how the unit decides it: kg gives P/KG, l gives EACH, and unit, m
  // and uos give EA. The last row has both values stored, and its unit kg must not replace 500G.
  const struct {
    int id;
    const char* unit;
    const char* size;
    const char* flavour;
    const char* sizeShown;
    const char* flavourShown;
  } zra[] = {{11, "unit", "", "", "EA", "ZM"},     {12, "kg", "", "", "P/KG", "ZM"}, {13, "l", "", "", "EACH", "ZM"},
             {14, "m", "", "", "EA", "ZM"},         {15, "uos", "", "", "EA", "ZM"},
             {16, "kg", "500G", "ZA", "500G", "ZA"}};
  for (const auto& c : zra) {
    SCOPED_TRACE(c.id);
    Add({c.id, QString("Zra %1").arg(c.id), "1.0000", "2.0000", "yes", c.unit});
    // nullif turns the empty strings of the table into null, so the rows without a size or flavour
    // test a column that holds nothing.
    Exec("update PRODUCT set SIZE = nullif(?, ''), FLAVOUR = nullif(?, '') where PRODUCTID = ?", {c.size, c.flavour, c.id});
    Commit();
    // Choosing the supplier again reads its products afresh, including the one just added.
    Choose(*f, kAcme, c.id);
    EXPECT_EQ(f->edtSize->text(), c.sizeShown);
    EXPECT_EQ(f->edtFavour->text(), c.flavourShown);
  }
}

TEST_F(StockItemEditorTest, NewAfterViewingAProductKeepsNoneOfItsFields) {
  Add({5, "Croissant", "5.2000", "12.0000", "no", "unit", false, "no", "BREAD", {kAcme}, {{"Bar C", "600111"}}});
  // Sets many fields that a new product would leave empty, so that one forgotten when the panel is
  // cleared shows up by its old value.
  Exec("update PRODUCT set BASEGP = 42.5, BRAND = 'Acme', MODEL = 'M1', COLOUR = 'Gold', SIZE = '80G', "
       "FLAVOUR = 'FR', ATT_4 = '6', SELLBY_DAYS = 3, MIN_QTY = 2, QLOWWARNING = 'yes', QLOWINDICATOR = 4 "
       "where PRODUCTID = 5");
  Commit();
  auto f = Shown();
  Choose(*f, kAcme, 5);
  // Proves that the values did reach the panel; without it, the empty fields below could simply
  // never have been filled.
  ASSERT_EQ(f->edtBaseGP->text(), "42.5");
  f->ToolButton8Click();
  for (QLineEdit* e : {f->ProductNameEdit, f->INvoiceEdit, f->SCBarEdit, f->KostPriceEdit, f->RetailPriceEdit,
                       f->edtBaseGP, f->edtBrand, f->edtModel, f->edtColor, f->edtSize, f->edtFavour, f->edtPackSize,
                       f->edtSellBy, f->edtUseBy, f->edtQtyMin, f->QLow_Edit, f->ProfitPerEdit})
    EXPECT_EQ(e->text(), "") << e->objectName().toStdString();
  EXPECT_EQ(f->Prod_Label->text(), "NEW");
}

TEST_F(StockItemEditorTest, NewProductTakesTheNextCodesAndGetNextValueFillsTheFocusedField) {
  // Five codes of three types. The barcodes test the choice of the highest: 000123 counts as 123
  // and beats 99, although as text 99 would sort after it, and 12A is no number.
  Add({1, "A", "1.0000", "2.0000", "yes", "unit", false, "no", "BAKERY", {kAcme},
       {{"Bar C", "000123"}, {"Bar C", "99"}, {"Bar C", "12A"}, {"Stock C", "41"}, {"Cost C", "7"}}});
  Commit();
  auto f = Shown();
  // Each checked action asks for the next code of its type when a new product is started, so all
  // four have to be set before the click.
  for (QAction* a : {f->Barcode1, f->PartNo1, f->ItemCode1, f->CostCode1}) a->setChecked(true);
  f->ToolButton8Click();
  EXPECT_EQ(f->SCBarEdit->text(), "124") << "12A does not count, the leading zeros are lost";
  EXPECT_EQ(f->SCPartNumEdit->text(), "") << "no numeric part number yet";
  EXPECT_EQ(f->SCSCEdit->text(), "42");
  EXPECT_EQ(f->SCCostCEdit->text(), "8");
  EXPECT_EQ(f->Bar_1, "") << "only put into the field; stored when the product is saved";

  // The focused field decides which type is counted. The x is overwritten with 42, one above the
  // stored 41.
  f->SCSCEdit->setText("x");
  f->SCSCEdit->setFocus();
  f->FillNextItemCode(QString());
  EXPECT_EQ(f->SCSCEdit->text(), "42");
  // There is no part number to count from, and the field is then emptied and does not keep its
  // text.
  f->SCPartNumEdit->setText("kept?");
  f->SCPartNumEdit->setFocus();
  f->FillNextItemCode(QString());
  EXPECT_EQ(f->SCPartNumEdit->text(), "") << "no numeric code of the kind empties the field";
  // The name field holds no code, so the call has no type to work on; the four texts are compared
  // before and after.
  f->ProductNameEdit->setFocus();
  const QStringList before{f->SCBarEdit->text(), f->SCSCEdit->text(), f->SCPartNumEdit->text(), f->SCCostCEdit->text()};
  f->FillNextItemCode(QString());
  EXPECT_EQ((QStringList{f->SCBarEdit->text(), f->SCSCEdit->text(), f->SCPartNumEdit->text(), f->SCCostCEdit->text()}),
            before)
      << "no code field focused: nothing changes";

  // 25 nines are all digits but far beyond a 64-bit integer, which ends at 19 digits. The code
  // cannot be counted up, so the message appears and the field keeps its text, unlike the case
  // with no numeric code at all.
  Exec("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 1, 'Cost C', ?)", {QString(25, '9')});
  f->SCCostCEdit->setText("kept");
  f->SCCostCEdit->setFocus();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Item code contains string value and can not increment");
  f->Getnextvalue1->trigger();
  EXPECT_EQ(f->SCCostCEdit->text(), "kept");
}

TEST_F(StockItemEditorTest, CategoryBoxesChooseClearAndOpenTheCategoryScreen) {
  auto f = Shown();
  EXPECT_EQ(f->DepCatBox->count(), 3);
  EXPECT_EQ(f->DepCatBox->currentIndex(), -1) << "no selection when the editor opens";
  // SNACKS is both a department and a category under DRINKS, as the list further down shows. The
  // lower-case spelling also proves that letter case does not count.
  f->SelectCategoryByName("snacks");
  EXPECT_EQ(f->DepCatBox->currentText(), "SNACKS") << "the department, first in the table, wins";
  EXPECT_EQ(f->CategoryBox->currentText(), "");
  EXPECT_EQ(f->gCategory, "SNACKS");

  f->SelectCategoryByName("Bread");
  // Selecting by name is not what is tested here; with the flag reset, only the change of
  // department can set it again.
  f->Update_Save = false;
  // Another department empties the lower boxes but keeps the product's category until one is chosen.
  f->DepCatBox->setCurrentIndex(f->DepCatBox->findText("DRINKS"));
  EXPECT_EQ(f->gCategory, "BREAD");
  EXPECT_TRUE(f->Update_Save);
  EXPECT_EQ(f->SubCatBox->count(), 0);
  const QStringList drinks{f->CategoryBox->itemText(0), f->CategoryBox->itemText(1)};
  EXPECT_EQ(drinks, QStringList({"JUICE", "SNACKS"})) << "sorted";
  f->CategoryBox->setCurrentIndex(f->CategoryBox->findText("JUICE"));
  // Choosing in the second box is what gives the product its new category; until then gCategory
  // was still BREAD.
  EXPECT_EQ(f->gCategory, "JUICE");

  // "Clear" empties the box it was opened on, only.
  f->SelectCategoryByName("Bread");
  // Stands for the menu being opened on the department box; Clear1 reads it to know which box to
  // empty.
  f->CatFocus = 1;
  f->Clear1->trigger();
  EXPECT_EQ(f->DepCatBox->currentText(), "");
  EXPECT_EQ(f->CategoryBox->currentText(), "BAKERY");
  EXPECT_EQ(f->SubCatBox->currentText(), "BREAD");
  EXPECT_EQ(f->gCategory, "BREAD");

  // The category screen opens on the product's node, and on the makes; without right 19 it does not open.
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TCatagorieForm", [](platform::Form& shown) {
      auto& screen = static_cast<TCatagorieForm&>(shown);
      // MakerString tells the shared screen which of its two kinds to show, and StartUpQuery the
      // node to start on, here the product's own category.
      EXPECT_EQ(screen.MakerString, "category");
      EXPECT_EQ(screen.StartUpQuery, "BREAD");
      return platform::mrCancel;
    });
    f->AdvGlowButton2->click();
  }
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TCatagorieForm", [](platform::Form& shown) {
      EXPECT_EQ(static_cast<TCatagorieForm&>(shown).MakerString, "maker");
      return platform::mrCancel;
    });
    f->AddMake1->trigger();
  }
  // The user changes while the editor stays open, so the right is checked when the command is used
  // and not just when the editor opens.
  Form->The_UserID = kNobody;
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectInput("Enter a user code that may authorise: " + TMainForm::Get_AccessName(19), std::nullopt);
  f->Category1->trigger();
  EXPECT_EQ(f->SubCatBox->currentText(), "BREAD");
}

TEST_F(StockItemEditorTest, BomHidesTheSellingFieldsAndBringsThemBackWithTheirContents) {
  Add({5, "Croissant", "5.2000", "12.0000"});
  auto f = Shown();
  Choose(*f, kAcme, 5);
  // The list is checked twice, once for hiding and once for coming back, so a field missing from
  // one of the two directions is noticed.
  const QList<QWidget*> selling{f->RetailPriceEdit, f->MarkUpEdit, f->ProfitEdit, f->ProfitPerEdit, f->MinMEdit,
                                f->WholesaleEdit, f->OtherEdit, f->OtherEdit2, f->edtRRP_1, f->edtRRP_2,
                                f->edtSpecialPrice, f->edtSpecialCost, f->GRetailEdit, f->btIncVAT, f->lbRetail};
  // Loading and choosing are done; the reset makes the flag below answer for the BOM box alone.
  f->Update_Save = false;
  f->cbBOM->setCurrentIndex(1);
  EXPECT_TRUE(f->Update_Save);
  EXPECT_EQ(f->lbSoldUsed->text(), "Used");
  for (QWidget* w : selling) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  EXPECT_TRUE(f->KostPriceEdit->isVisible());
  f->cbBOM->setCurrentIndex(0);
  EXPECT_EQ(f->lbSoldUsed->text(), "Sold");
  for (QWidget* w : selling) EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
  EXPECT_EQ(f->RetailPriceEdit->text(), "12.00");
  // This product carries VAT: 12.00 without 15 percent is 10.4348, which is 100.669 percent above
  // the cost of 5.20. The figure must be the same after hiding and showing.
  EXPECT_EQ(f->MarkUpEdit->text(), "100.669");
}

TEST_F(StockItemEditorTest, ProductBoxesReadPagesAsTheyScrollAndFindByTyping) {
  // Odd numbers go to kAcme and even ones to kBeta, 65 each. A list that ignored the supplier
  // would show Prod 002 in third place.
  for (int i = 1; i <= 130; ++i)
    Add({i, QString("Prod %1").arg(i, 3, 10, QChar('0')), "1.0000", "2.0000", "yes", "unit", false, "no", "BAKERY",
         {i % 2 ? kAcme : kBeta}});
  // The 66th product of kAcme, with the name of product 1 in other letter case and a much higher
  // key, to fix the order of equal names.
  Add({200, "prod 001", "1.0000", "2.0000", "yes", "unit", false, "no", "BAKERY", {kAcme}});
  Commit();
  auto f = Shown();
  f->CompNameBox->SetKeyValue(kAcme);
  f->CompNameBoxClick();
  TDBLookupBox* box = f->ProductBox;
  box->showPopup();
  EXPECT_EQ(box->ListModel().Loaded(), 50) << "one page, not the supplier's 66 products";
  EXPECT_EQ(box->ListModel().At(0).Text, "Prod 001");
  EXPECT_EQ(box->ListModel().At(1).Text, "prod 001") << "one name in other letter case comes next, by key";
  EXPECT_EQ(box->ListModel().At(2).Text, "Prod 003") << "only the supplier's products";
  auto& model = const_cast<TLookupListModel&>(box->ListModel());
  ASSERT_TRUE(model.canFetchMore({}));
  // The second page brings the remaining 16 of the 66, after which the list has to know that it is
  // at its end.
  model.fetchMore({});
  EXPECT_EQ(box->ListModel().Loaded(), 66);
  EXPECT_FALSE(model.canFetchMore({}));
  box->hidePopup();

  // Typing picks the first product that starts so, and loads it.
  box->setFocus();
  // Prod 090 starts so too, but it belongs to kBeta; the first match at kAcme is Prod 091.
  QTest::keyClicks(box, "prod 09");
  EXPECT_EQ(box->Text(), "Prod 091");
  EXPECT_EQ(f->ProductNameEdit->text(), "Prod 091");
  QTest::keyClick(box, Qt::Key_X);  // no product starts so: refused
  EXPECT_EQ(box->Text(), "Prod 091");
  // The refused X must not stay in the typed text: with "prod 09" kept, the 5 makes "prod 095".
  QTest::keyClick(box, Qt::Key_5);
  EXPECT_EQ(box->Text(), "Prod 095");

  // Every product for the invoice line, read along the name index a page at a time; from the product it
  // shows (the one just loaded), or from the start.
  f->GProdBox->showPopup();
  EXPECT_EQ(f->GProdBox->ListModel().At(0).Text, "Prod 095");
  // This box is not bound to a supplier, so from 095 to 130 it finds 36 products, odd and even
  // alike, and that is less than a page.
  EXPECT_EQ(f->GProdBox->ListModel().Loaded(), 36);
  f->GProdBox->hidePopup();
  f->GProdBox->Clear();
  // With no product shown, the list starts from the first name, and the 131 products give a full
  // page.
  f->GProdBox->showPopup();
  EXPECT_EQ(f->GProdBox->ListModel().Loaded(), 50);
  f->GProdBox->hidePopup();
  // The page starts after the name given and does not repeat it: 50 rows after Prod 049 run from
  // Prod 050 to Prod 099. Starting on the name itself would show one row twice at each page break.
  const QList<RLookupRow> page = stock::AllProductsSource()->Page(QString(), QString("Prod 049"), false, 50);
  ASSERT_EQ(page.size(), 50);
  EXPECT_EQ(page.first().Text, "Prod 050");
  EXPECT_EQ(page.last().Text, "Prod 099");
}

TEST_F(StockItemEditorTest, OptionsAreReadOnShowAndWrittenOnlyWhenClosingOnTheProductTab) {
  // An option file from before "InvForRestaurant" and "Fixedmarkup" were kept.
  Home.WriteFile("files/ProductGR.ini", "[Supplier]\r\nDate=15/04/2024\r\nSupplierID=2\r\ninvoice=INV-7\r\n"
                                        "CreditBox=1\r\nFixedcost=0\r\nHideCase=1\r\n[Product]\r\nNext_Bar=1\r\n");
  {
    auto f = Shown();
    EXPECT_TRUE(f->Rest1->isChecked()) << "missing: Restaurant";
    EXPECT_FALSE(f->Retail1->isChecked());
    EXPECT_EQ(f->lbGBonus->text(), "Pack Size");
    EXPECT_FALSE(f->Fixedmarkup1->isChecked()) << "missing: the markup is not fixed";
    EXPECT_FALSE(f->Fixedcost1->isChecked());
    EXPECT_TRUE(f->Barcode1->isChecked());
    // The date in the file is day first: 15/04/2024 is 15 April.
    EXPECT_EQ(f->GoodsDate->date(), QDate(2024, 4, 15));
    EXPECT_EQ(f->SuppBox->Text(), "BETA SUPPLIES");
    // The supplier of the file goes to two places, the box on the panel and the key that the
    // invoice uses.
    EXPECT_EQ(f->Inv_for_Comp, kBeta);
    EXPECT_EQ(f->GInvEdit->text(), "INV-7");
    EXPECT_FALSE(f->CaseEdit->isVisible()) << "Hide Case Qty";
    // Choosing Retail has to switch Restaurant off and change the caption of the bonus field from
    // "Pack Size" to "Bonus Qty".
    f->Retail1->trigger();
    EXPECT_EQ(f->lbGBonus->text(), "Bonus Qty");
    EXPECT_FALSE(f->Rest1->isChecked()) << "one of the two";
    f->StockandInv->trigger();
    EXPECT_FALSE(f->Enternewstock->isChecked()) << "one cursor option at a time";
    f->GInvEdit->setText("INV-8");
    // Closing on the product tab is what writes the file; the changed invoice number and options
    // are looked for in it below.
    f->close();
  }
  const QString written = Home.ReadFile("files/ProductGR.ini");
  // Three kinds of lines: those read and kept, such as the date and the supplier, those changed in
  // this session, such as INV-8, and those the old file did not have, such as Fixedmarkup.
  for (const char* line : {"Date=15/04/2024", "SupplierID=2", "invoice=INV-8", "InvForRetail=1", "InvForRestaurant=0",
                           "StockandInv=1", "Enternewstock=0", "Fixedmarkup=0", "HideCase=1", "UpdateBox=1"})
    EXPECT_TRUE(written.contains(line)) << line;

  // Closing on the supplier tab writes nothing.
  QFile::remove(Home.Path("files/ProductGR.ini"));
  {
    // The file was removed first, so its absence after the close shows that this tab wrote
    // nothing.
    auto f = Shown(TEditorCaller::AddSupplier);
    f->close();
  }
  EXPECT_FALSE(QFile::exists(Home.Path("files/ProductGR.ini")));
  {
    auto f = Shown();
    EXPECT_EQ(f->GoodsDate->date(), QDate(2024, 5, 31)) << "no file: today";
    // -1 stands for no invoice supplier, and closing must then leave the SupplierID line out of
    // the file.
    EXPECT_EQ(f->Inv_for_Comp, -1);
    EXPECT_TRUE(f->PrompBox->isChecked());
    f->close();
  }
  EXPECT_FALSE(Home.ReadFile("files/ProductGR.ini").contains("SupplierID")) << "no invoice supplier, none written";
}

TEST_F(StockItemEditorTest, ReadsWellOnEveryTillDisplay) {
  Add({5, "Croissant", "5.2000", "12.0000", "yes", "unit", false, "no", "BREAD", {kAcme},
       {{"Bar C", "6001000000035"}}});
  Commit();
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    // The two callers show different tabs, so between them the product side and the supplier side
    // are both measured on each display.
    for (TEditorCaller caller : {TEditorCaller::CaptureInvoice, TEditorCaller::AddSupplier}) {
      TUpProdDBForm f;
      stock::PrepareStockItemEditor(f, {caller});
      f.setScreen(screen);
      // As maximised, under a title bar (the display's own maximising is not there offscreen).
      f.show();
      // The 40 pixels taken off the bottom leave room for the title bar, which a maximised window
      // would have.
      f.setGeometry(screen->availableGeometry().adjusted(0, 0, 0, -40));
      platform::KeepOnScreen(f);
      QCoreApplication::processEvents();
      // A loaded product puts real texts in the fields, so the panel is measured filled and not
      // empty.
      if (caller == TEditorCaller::CaptureInvoice) Choose(f, kAcme, 5);
      // The layout and the scroll bars settle in posted events; measuring before these are handled
      // would give the old sizes.
      QCoreApplication::processEvents();
      EXPECT_TRUE(testsupport::Fits(f));
      // The panels are read without scrolling sideways.
      for (QScrollArea* area : {f.ProdScroll, f.GoodsScroll})
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << area->objectName().toStdString();
      EXPECT_FALSE(f.ProdScroll->verticalScrollBar()->isVisible()) << "the product panel shows whole";
      // Every display is checked, but pictures are taken of this one size, one for each caller.
      if (size == QSize(1024, 768))
        testsupport::Screenshot(f, caller == TEditorCaller::AddSupplier ? "add-supplier" : "stock-item-editor-products");
      // Found by type and not from a list of names, so a button added to the toolbar later is
      // checked as well.
      for (TAdvGlowButton* b : f.ToolBar1->findChildren<TAdvGlowButton*>())
        EXPECT_FALSE(b->PictureIcon().isEmpty()) << b->toolTip().toStdString() << ": a picture of the icon table";
    }
  }
}

// On a desktop at 1024 by 768 a task bar and the window's frame take their share: the editor still fits,
// and the supplier invoice's "Check" and "Search" are not under the panel's scroll bar.
TEST_F(StockItemEditorTest, TheSupplierInvoiceFitsAFramedWindowAt1024By768) {
  Add({5, "Croissant", "5.2000", "12.0000", "yes", "unit", false, "no", "BREAD", {kAcme},
       {{"Bar C", "6001000000035"}}});
  Commit();
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  TUpProdDBForm f;
  stock::PrepareStockItemEditor(f, {TEditorCaller::CaptureInvoice});
  f.setScreen(screen);
  f.show();
  QCoreApplication::processEvents();
  Choose(f, kAcme, 5);
  EXPECT_TRUE(testsupport::FitsInFrame(f, screen));
  // The check of the frame can change the window's size, so the layout is given time to follow
  // before the buttons are measured.
  QCoreApplication::processEvents();
  // The viewport is the part of the panel inside its scroll bars, so a button that lies wholly in
  // it is covered by neither.
  const QRect shown = f.GoodsScroll->viewport()->rect();
  // The casts give the list one element type, which a braced list in a range loop needs.
  for (QWidget* b : {static_cast<QWidget*>(f.AdvGlowButton3), static_cast<QWidget*>(f.AdvGlowButton4)}) {
    // A button's own position is relative to its parent; it has to be mapped to the viewport
    // before the two rectangles can be compared.
    const QRect at(b->mapTo(f.GoodsScroll->viewport(), QPoint(0, 0)), b->size());
    EXPECT_TRUE(shown.contains(at)) << static_cast<QAbstractButton*>(b)->text().toStdString() << " at "
                                    << at.x() << "," << at.y() << " " << at.width() << "x" << at.height()
                                    << " beyond the panel's " << shown.width() << "x" << shown.height();
  }
  EXPECT_FALSE(f.GoodsScroll->horizontalScrollBar()->isVisible());
  testsupport::Screenshot(f, "stock-item-editor-invoice-framed-1024x768");
}

}  // namespace
