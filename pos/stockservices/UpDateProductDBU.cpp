// The stock item editor: the form, its menus and toolbar, its life cycle and its keys.
#include "pos/stockservices/UpDateProductDBU.h"

#include <QtGui/QActionGroup>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FormTeardown.h"
#include "platform/WaitCursor.h"
#include "pos/core/CalculatorU.h"
#include "pos/core/DBGrid.h"
#include "pos/core/DM2U.h"
#include "pos/core/DM4.h"
#include "pos/core/DMUnit.h"
#include "pos/core/DMod6U.h"
#include "pos/stockservices/EditorLookups.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBUWidgets.h"

// Null until an editor is fully built, and again once that editor is destroyed.
TUpProdDBForm* UpProdDBForm = nullptr;

using namespace updprod;

// The order of the steps matters. All panels, tabs and menus are built first, then the event
// filter goes onto every focusable child, then the remaining handlers are connected, and
// FormCreate fills the boxes last. A control created after the filter loop would miss the Escape
// and Enter handling.
TUpProdDBForm::TUpProdDBForm(QWidget* owner) : platform::Form(owner, Qt::Window) {
  setObjectName("UpProdDBForm");
  setWindowTitle("Add edit stock or enter invoice details");
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(4, 0, 4, 4);
  root->setSpacing(2);
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName("MainMenu1");
  root->setMenuBar(MainMenu1);
  BuildToolBar();
  root->addWidget(ToolBar1);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName("TabSheet1");
  TabSheet2 = new QWidget;
  TabSheet2->setObjectName("TabSheet2");
  TabSheet3 = new QWidget;
  TabSheet3->setObjectName("TabSheet3");
  PageControl1->addTab(TabSheet1, "Products...");
  PageControl1->addTab(TabSheet2, "Supplier...");
  PageControl1->addTab(TabSheet3, "Batch");
  root->addWidget(PageControl1, 1);

  BuildProductPanel();
  BuildGoodsPanel();
  BuildDetailsPanel();
  fProductsLayout = new QGridLayout(TabSheet1);
  fProductsLayout->setContentsMargins(2, 2, 2, 2);
  fProductsLayout->setSpacing(4);
  ArrangePanels();
  // The tab's own width decides the arrangement, so its resize events are watched. A plain QWidget
  // has no focus policy, and the loop further down would skip it.
  TabSheet1->installEventFilter(this);
  BuildSupplierTab();
  BuildBatchTab();
  BuildMenus();

  // The export grid: hidden, it only carries rows to the CSV export.
  DBGrid1 = new TDBGrid(this);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->hide();

  ConnectProductPanel();
  ConnectCodesAndCategories();
  ConnectBatchTab();
  // The batch list is read each time its tab comes to the front, not while the form is being
  // built.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
    if (PageControl1->currentWidget() == TabSheet3) RefreshBatchList();
  });
  // Every control sees the screen's keys first: Escape closes, Enter moves on.
  for (QWidget* w : findChildren<QWidget*>())
    if (w->focusPolicy() != Qt::NoFocus) w->installEventFilter(this);
  // Installed after the screen's filter: the price fields see their own keys first.
  ConnectPrices();
  ConnectSupplierTab();
  ConnectInvoiceLine();
  ConnectInvoiceHeader();
  ConnectMenus();

  resize(1000, 666);
  FormCreate();
  // Only a whole editor is the global one: FormCreate may stop an opener that cannot read the store.
  UpProdDBForm = this;
}

TUpProdDBForm::~TUpProdDBForm() {
  // The invoice header's focus handlers would otherwise check the invoice number while the widgets go.
  platform::ReleaseHandlers(*this);
  // If another editor has become the global one in the meantime, its pointer is left alone.
  if (UpProdDBForm == this) UpProdDBForm = nullptr;
  // Calculator targets are known by name, not by owner, so they are taken back here and the
  // calculator keeps none that belong to a form that is gone.
  for (const char* target : {"Update_Cost", "Update_G_Unit_Cost", "GR_Cost"}) TCalculator::UnregisterTarget(target);
}

// The order of the calls is the order of the buttons from left to right. Only ToolButton8 gets its
// click handler here.
void TUpProdDBForm::BuildToolBar() {
  ToolBar1 = new QWidget(this);
  ToolBar1->setObjectName("ToolBar1");
  auto* bar = new QHBoxLayout(ToolBar1);
  bar->setContentsMargins(0, 2, 0, 2);
  bar->setSpacing(2);
  // The button pointer comes in by reference, so one call both sets the form's member and places
  // the button on the bar.
  const auto tool = [&](TAdvGlowButton*& b, const char* name, const char* picture, const char* hint) {
    b = Picture(ToolBar1, name, picture, QLatin1String(hint), 34);
    bar->addWidget(b);
  };
  const auto separator = [&] { bar->addSpacing(10); };
  tool(ToolButton8, "ToolButton8", "new-product", "New product");
  tool(ToolButton11, "ToolButton11", "new-invoice", "New invoice");
  tool(ToolButton12, "ToolButton12", "invoices", "Invoice...");
  separator();  // ToolButton15
  tool(ToolButton9, "ToolButton9", "description", "Description");
  tool(ToolButton5, "ToolButton5", "discount", "Discount");
  tool(ToolButton3, "ToolButton3", "location", "Location");
  tool(ToolButton2, "ToolButton2", "item-codes", "Stock codes");
  separator();  // ToolButton10
  tool(TBProp, "TBProp", "link-products", "Link products...");
  tool(ToolButton1, "ToolButton1", "calculator", "Calculator");
  separator();  // ToolButton4
  tool(PaymentButton, "PaymentButton", "pay-invoice", "Make payment for captured invoice");
  tool(ToolButton6, "ToolButton6", "print-label", "Print Label");
  separator();  // ToolButton7
  tool(ToolButton14, "ToolButton14", "move-stock", "Move Stock");
  bar->addStretch();  // ToolButton13
  connect(ToolButton8, &QPushButton::clicked, this, [this] { ToolButton8Click(); });
}

// Builds the menu bar and pop-up menus, storing most actions in members so that other methods can
// read and switch them. The connections stand at the end because they need actions that already
// exist.
void TUpProdDBForm::BuildMenus() {
  const auto item = [](QMenu* menu, QAction*& a, const char* name, const QString& caption) {
    a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
  };
  // The starting state is set before anything is connected. setChecked does not emit triggered
  // either, so a default never runs an option's handler.
  const auto check = [&](QMenu* menu, QAction*& a, const char* name, const QString& caption, bool on) {
    item(menu, a, name, caption)->setCheckable(true);
    a->setChecked(on);
  };
  File1 = MainMenu1->addMenu("File");
  item(File1, New1, "New1", "New/Clear All");
  File1->addSeparator();
  item(File1, Exit1, "Exit1", "Exit");

  Edit1 = MainMenu1->addMenu("Edit");
  item(Edit1, Productname1, "Productname1", "Product name");
  item(Edit1, Description1, "Description1", "Description");
  item(Edit1, Location1, "Location1", "Location");
  item(Edit1, Discount1, "Discount1", "Discount");
  item(Edit1, Stockcodes1, "Stockcodes1", "Stock codes");
  item(Edit1, Serialnumber1, "Serialnumber1", "Serial number");
  Edit1->addSeparator();
  item(Edit1, Category1, "Category1", "Category");
  item(Edit1, Make1, "Make1", "Make");
  item(Edit1, GLAccount1, "GLAccount1", "GL Account");
  Edit1->addSeparator();
  item(Edit1, Transferproduct1, "Transferproduct1", "Transfer product");
  item(Edit1, Linkproduct1, "Linkproduct1", "Link product");
  item(Edit1, SetMAXDiscount1, "SetMAXDiscount1", "Set MAX Discount");
  item(Edit1, Lockmonth1, "Lockmonth1", "Lock month");
  Edit1->addSeparator();
  item(Edit1, DeleteProduct1, "DeleteProduct1", "Delete Product");

  View1 = MainMenu1->addMenu("View");
  item(View1, ShowHideProductDetails1, "ShowHideProductDetails1", "Show\\Hide Product Details");
  item(View1, Productlinks1, "Productlinks1", "Product links");
  item(View1, Listallproducts1, "Listallproducts1", "List all products");
  item(View1, Linkedtosupplier1, "Linkedtosupplier1", "linked to supllier...");
  item(View1, Viewlabellist1, "Viewlabellist1", "View label list");
  View1->addSeparator();
  item(View1, Goodsreceived1, "Goodsreceived1", "Goods received");
  item(View1, Profitandloss1, "Profitandloss1", "Profit and loss");
  item(View1, Expenses1, "Expenses1", "Expenses");
  item(View1, Calculator1, "Calculator1", "Calculator");

  Options1 = MainMenu1->addMenu("Options");
  Whenupdatingprice1 = Options1->addMenu("When updating price");
  check(Whenupdatingprice1, Fixedmarkup1, "Fixedmarkup1", "Fix the markup when changing the cost", false);
  check(Whenupdatingprice1, Fixedcost1, "Fixedcost1", "Fix the cost when changing retail price", true);
  check(Options1, PrompBox, "PrompBox", "Prompt product update", true);
  check(Options1, UpdateBox, "UpdateBox", "Update product retail and cost when adding an invoice", true);
  Autocreateproductcodes1 = Options1->addMenu("Auto create product codes");
  check(Autocreateproductcodes1, Barcode1, "Barcode1", "Barcode", false);
  check(Autocreateproductcodes1, PartNo1, "PartNo1", "Part No", false);
  check(Autocreateproductcodes1, ItemCode1, "ItemCode1", "Item Code", false);
  check(Autocreateproductcodes1, CostCode1, "CostCode1", "Cost Code", false);
  Focusyourcursor1 = Options1->addMenu("Focus your cursor...");
  check(Focusyourcursor1, Itempriceupdate1, "Itempriceupdate1", "Return to \"Item search\"", false);
  check(Focusyourcursor1, Enternewstock, "Enternewstock", "Return to Product name", true);
  check(Focusyourcursor1, StockandInv, "StockandInv",
        "Combine entering new stock items && updating invoice details", false);
  Invoicecapturedefaultto1 = Options1->addMenu("Invoice capture default to");
  check(Invoicecapturedefaultto1, Retail1, "Retail1", "Retail", false);
  check(Invoicecapturedefaultto1, Rest1, "Rest1", "Restaurant", true);
  auto* capture = new QActionGroup(this);
  // Optional exclusivity lets the clerk switch off the active choice too, leaving neither Retail
  // nor Restaurant checked; a plain exclusive group would not allow that.
  capture->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  capture->addAction(Retail1);
  capture->addAction(Rest1);
  GoodsReceiveHide1 = Options1->addMenu("Goods Receive Hide");
  check(GoodsReceiveHide1, HideCaseQty1, "HideCaseQty1", "Hide Case Qty", false);
  check(GoodsReceiveHide1, Hide2, "Hide2", "Hide Other Cost and Disc", false);
  check(Options1, Bookinproducts1, "Bookinproducts1", "Book in products", false);
  item(Options1, Move1, "Move1", "Move");

  Invoice1 = MainMenu1->addMenu("Invoice");
  item(Invoice1, ViewInvoice1, "ViewInvoice1", "View Invoice");
  item(Invoice1, Makepayment1, "Makepayment1", "Make payment");
  item(Invoice1, Clearsaveddetails1, "Clearsaveddetails1", "Clear saved details");

  Help1 = MainMenu1->addMenu("Help");
  QMenu* inventory = Help1->addMenu("Inventory Control");
  item(inventory, AddorEdit1, "AddorEdit1", "Add or Edit");
  item(inventory, CreateSupplier1, "CreateSupplier1", "Create Supplier");
  item(Help1, GoodsReceiving1, "GoodsReceiving1", "Goods Receiving");

  // Pop-up menus of the fields.
  menItemCode = new QMenu(this);
  item(menItemCode, Getnextvalue1, "Getnextvalue1", "Get next value");
  PopupMenu1 = new QMenu(this);
  item(PopupMenu1, Category2, "Category2", "Category");
  item(PopupMenu1, Clear1, "Clear1", "Clear");
  CatMenu = new QMenu(this);
  item(CatMenu, AddMake1, "AddMake1", "Add Make");
  item(CatMenu, Cashflow1, "Cashflow1", "Cash flow");
  item(CatMenu, Clear2, "Clear2", "Clear...");
  ProdMenu1 = new QMenu(this);
  // The field pop-ups borrow captions from the menu bar, so they come after it. Each gets an
  // action of its own: triggering it does not trigger the menu bar's action of the same name.
  ProdMenu1->addAction(Productname1->text());
  CalMenu = new QMenu(this);
  CalMenu->addAction(Calculator1->text());
  pmBatchDetails = new QMenu(this);
  // These five actions get no member and no object name. Code that needs one has to find it
  // through the menu, by place or caption, so their order and wording matter.
  for (const char* caption : {"Add", "Edit", "Set Active or Not", "Set QTY", "Remove"}) pmBatchDetails->addAction(caption);

  connect(New1, &QAction::triggered, this, [this] { ToolButton8Click(); });
  connect(Exit1, &QAction::triggered, this, [this] { close(); });
  connect(Listallproducts1, &QAction::triggered, this, [this] { List_ALL_Products(); });
  connect(ShowHideProductDetails1, &QAction::triggered, this, [this] { ShowHideProductDetails(); });
  connect(Category1, &QAction::triggered, this, [this] { CategoryScreen(); });
  connect(Make1, &QAction::triggered, this, [this] { MakeScreen(); });
  // Each option's effect where this screen shows it now; the three cursor options exclude each other.
  connect(Rest1, &QAction::triggered, this, [this] { SetRestaurantCaptions(); });
  connect(Retail1, &QAction::triggered, this, [this] { SetRetailCaptions(); });
  // triggered comes for switching on and off alike, and these handlers do not pass the new state
  // on.
  connect(HideCaseQty1, &QAction::triggered, this, [this] { ApplyHideCaseQty(); });
  connect(Hide2, &QAction::triggered, this, [this] { ApplyHideOtherCostAndDisc(); });
  // Each handler captures its own copy of this list, which therefore outlives the method.
  const QList<QAction*> cursor{Itempriceupdate1, Enternewstock, StockandInv};
  for (QAction* a : cursor)
    connect(a, &QAction::triggered, this, [a, cursor](bool on) {
      // Only switching on clears the others: choosing StockandInv unchecks Enternewstock, while
      // unchecking the active option leaves all three off. The setChecked calls emit no triggered,
      // so the handlers do not set each other off.
      if (on)
        for (QAction* other : cursor)
          if (other != a) other->setChecked(false);
    });
}

// Sets what the screen can decide alone first, then reads the shared lists and tables inside
// GuardedRead.
void TUpProdDBForm::FormCreate() {
  // Without a main form the setting counts as off: the label reads FLAVOUR and Button5 stays
  // hidden.
  const bool zra = MainForm && MainForm->ZAR_Active;
  lbFlavour->setText(zra ? "COUNTRY" : "FLAVOUR");
  if (zra) lbColour->setText("IMPORTED");
  Button5->setVisible(zra);
  gGRV_GUID.clear();
  Inv_for_Comp = -1;
  GoodsDate->setDate(platform::Clock::Date());
  ProductDate->setDate(platform::Clock::Date());

  stock::GuardedRead([&] {
    // A read-only refresh: the screen reads what other tills committed.
    if (MainForm) MainForm->CommitWork();
    // The shared lists: the supplier boxes, every product for the invoice line.
    const auto suppliers = stock::SupplierListSource();
    // The three supplier boxes share the result of one call, so they start with the same list.
    CompNameBox->SetSource(suppliers);
    SuppBox->SetSource(suppliers);
    EditCompBox->SetSource(suppliers);
    GProdBox->SetSource(stock::AllProductsSource());
    MakeBox->SetSource(stock::MakersSource());
    GoodsCatBox->SetSource(stock::ExpenseCategoriesSource());

    // A data module that does not exist contributes a null entry, which is skipped. A table that
    // is already open is left as it is rather than opened again.
    for (TFDTable* t : {DMod4 ? &DMod4->CatTable : nullptr, DataModule2 ? &DataModule2->GoodsTable : nullptr,
                        DMod6 ? &DMod6->ClientBank : nullptr, DataModule1 ? &DataModule1->Supplier_Table : nullptr})
      if (t && !t->Active()) t->Open();
    ReloadCategories();
    FillCategoryBoxes(0, 0, 0);

    const bool registered = MainForm && MainForm->CompanyVatRegistered();
    // A missing main form counts as not registered and so passes 1.
    SetVatRate(registered ? 0 : 1);
    CompNameBox->Clear();
  });
}

// Runs at every showing, not just the first, and so sets the starting choices again. What it does
// depends on the tab that is in front at that moment, which the caller has to choose beforehand.
void TUpProdDBForm::FormShow() {
  const platform::WaitCursor wait;
  // The height goes back to 666 while the width stays as the user left it; a maximised or
  // full-screen window keeps its size.
  if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) resize(width(), 666);
  // The Escape handling in eventFilter and keyPressEvent works only while this is on. FormClose
  // switches it off.
  fKeyPreview = true;
  // findText gives -1 when the entry is missing, which clears the choice. On the supplier tab the
  // "no" set here is replaced by "yes" further down.
  TypeEdit->setCurrentIndex(TypeEdit->findText("no"));
  const bool products = PageControl1->currentWidget() == TabSheet1;
  if (products) {
    StockEdit->setFocus();
    if (UnitBox->currentIndex() < 0) UnitBox->setCurrentIndex(0);
    CreditBox->setCurrentIndex(1);
    CredBox->setCurrentIndex(CredBox->findText("no"));
    ApplyGLAccountChoice();
    Date_set_flag = false;
    if (MainForm && MainForm->Frames == QLatin1String("yes")) MakeLabel->setText("Make / Artist");
  }
  // Opened on the supplier tab, the form serves as a supplier editor: five menus and the toolbar
  // disappear, and only Help stays.
  if (IsSupplierTabActive()) {
    for (QMenu* m : {File1, Edit1, View1, Options1, Invoice1}) m->menuAction()->setVisible(false);
    ToolBar1->hide();
    VATBox->setCurrentIndex(VATBox->findText("yes"));
    TypeEdit->setCurrentIndex(TypeEdit->findText("yes"));
    EditCompBox->setFocus();
  }
  // What the store holds comes after what the screen decides alone: when it cannot be read, the screen is
  // still whole and says so.
  stock::GuardedRead([&] {
    const bool average = MainForm && MainForm->Use_AvgCost();
    CostLabel->setText(average ? "Avg Cost Excl" : "Cost Excl");
    if (products) {
      ReloadCategories();
      MakeBox->SetSource(stock::MakersSource());
      GoodsCatBox->SetSource(stock::ExpenseCategoriesSource());
      GoodsCatBox->Clear();
      // FormClose calls the same method with false, also just for the products tab. The call
      // stands before the test of ViewSuppBox, so that test sees the box as the loaded options
      // leave it.
      LoadSaveOptions(true);
      if (ViewSuppBox->isChecked()) ApplyViewPerSupplier();
      ReadSupplierVatReg();
    }
    // A CompID of 0 counts as no supplier. The click handler is called by hand after the key is
    // set, as if the clerk had picked that supplier.
    if (IsSupplierTabActive() && CompID != 0) {
      EditCompBox->SetKeyValue(CompID);
      EditCompBoxClick();
    }
    ApplyUnitOfSale();
    Set_rental();
    CheckInvoiceNumber();
    if (CreditBox->currentText() == QLatin1String("yes")) {
      LinkEdit->show();
      lbLink->show();
    }
  });
}

void TUpProdDBForm::FormClose() {
  // A read-only end: the screen's writes committed in their own units.
  if (MainForm) MainForm->CommitWork();
  fKeyPreview = false;
  // Closing from another tab skips this, so the options stay as they were last saved.
  if (PageControl1->currentWidget() == TabSheet1) LoadSaveOptions(false);
}

bool TUpProdDBForm::IsSupplierTabActive() const { return PageControl1->currentWidget() == TabSheet2; }

// Gives the widget only if it could take the focus, otherwise null, which FocusTo ignores.
// isVisibleTo asks whether the widget would show once its window does, so this also works before
// the form is shown; a field on a tab behind the front one counts as hidden.
QWidget* TUpProdDBForm::IfVisible(QWidget* w) {
  return w && w->isVisibleTo(w->window()) && w->isEnabled() ? w : nullptr;
}

void TUpProdDBForm::FocusTo(QWidget* w) {
  if (!w) return;
  // A field of another tab: that tab comes forward first.
  for (QWidget* tab : {TabSheet1, TabSheet2, TabSheet3})
    if (tab->isAncestorOf(w) && PageControl1->currentWidget() != tab) PageControl1->setCurrentWidget(tab);
  // The move counts as a Tab step, so leaving the product name this way still runs the look-up in
  // eventFilter, which leaves out only window and pop-up focus changes.
  w->setFocus(Qt::TabFocusReason);
  // With the old text selected, typing replaces it.
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
}

// Stores a function rather than a widget, so the target is worked out when Enter is pressed and
// can depend on what is visible then. A second call for the same field replaces the first.
void TUpProdDBForm::OnEnter(QWidget* from, std::function<QWidget*()> to) { fEnter[from] = std::move(to); }

// Called once while the form is built and then on every resize of the tab. The width of the
// invoice line's column is worked out each time, but the grid is rebuilt only when the layout
// changes between wide and narrow.
void TUpProdDBForm::ArrangePanels() {
  // Side by side where there is room; on a narrower display the invoice details go under the invoice line.
  const bool wide = TabSheet1->width() >= kWideProductsTab;
  // The invoice line is never read sideways: its column is as wide as the line, and its scroll bar
  // beside it when it scrolls, so "Check" and "Search" stay in sight.
  const QSize line = GoodsPanel->minimumSizeHint();
  const bool scrolls = !wide && GoodsScroll->height() < line.height() + 2;
  GoodsScroll->setMinimumWidth(line.width() + (scrolls ? GoodsScroll->verticalScrollBar()->sizeHint().width() : 0));
  // fArranged marks the first call. Without it, a first layout that happened to match the initial
  // fWide would never be placed.
  if (fArranged && wide == fWide) return;
  fArranged = true;
  fWide = wide;
  // Takes the panels out of the grid only; the widgets and their contents live on and are added
  // again below.
  for (QWidget* w : {static_cast<QWidget*>(ProdScroll), static_cast<QWidget*>(GoodsScroll), Panel1})
    fProductsLayout->removeWidget(w);
  // Stretch factors belong to the grid, not to the widgets. Left over from the wide layout, the
  // factor of column 2 would keep room for a column that is now empty.
  for (int i = 0; i < 3; ++i) {
    fProductsLayout->setColumnStretch(i, 0);
    fProductsLayout->setRowStretch(i, 0);
  }
  // Under each other, the line shows whole where the display has the room and scrolls on a short one (a
  // framed window at 1024 by 768); the details take what is left.
  GoodsScroll->setMinimumHeight(wide ? 0 : std::min(line.height() + 2, kShortInvoiceLine));
  // Spare width is shared 11 to 8 to 6. Of 1000 pixels that is 440, 320 and 240, as far as the
  // panels' minimum widths allow.
  if (wide) {
    fProductsLayout->addWidget(ProdScroll, 0, 0);
    fProductsLayout->addWidget(GoodsScroll, 0, 1);
    fProductsLayout->addWidget(Panel1, 0, 2);
    fProductsLayout->setColumnStretch(0, 11);
    fProductsLayout->setColumnStretch(1, 8);
    fProductsLayout->setColumnStretch(2, 6);
  } else {
    // The product panel spans both rows on the left. Row 1 alone gets a stretch, so extra height
    // goes to the details and not to the invoice line.
    fProductsLayout->addWidget(ProdScroll, 0, 0, 2, 1);
    fProductsLayout->addWidget(GoodsScroll, 0, 1);
    fProductsLayout->addWidget(Panel1, 1, 1);
    fProductsLayout->setColumnStretch(0, 11);
    fProductsLayout->setColumnStretch(1, 8);
    fProductsLayout->setRowStretch(1, 1);
  }
}

// Sees events before the watched control does. Returning true swallows the event; all other cases
// fall through to the base class, so the control still gets them.
bool TUpProdDBForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TabSheet1 && event->type() == QEvent::Resize) ArrangePanels();
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the number pad carries the keypad modifier, which is masked out so that it counts
    // as plain. Shift+Enter or Ctrl+Escape are left to the control.
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && key->key() == Qt::Key_Escape && fKeyPreview) {
      close();
      return true;
    }
    if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      // A control without an entry in fEnter keeps Enter for itself.
      const auto chain = fEnter.find(watched);
      if (chain != fEnter.end()) {
        // If the chain yields no widget, the focus stays where it is, but the key is still
        // swallowed.
        FocusTo(chain->second());
        return true;
      }
    }
  }
  // A label has no click signal, so the release of the mouse button over it stands in for one.
  if (watched == AddLabel && event->type() == QEvent::MouseButtonRelease) {
    TBPropClick();
    return true;
  }
  // Entering an empty invoice description starts it from the product name.
  if (watched == INvoiceEdit && event->type() == QEvent::FocusIn && INvoiceEdit->text().isEmpty())
    INvoiceEdit->setText(ProductNameEdit->text());
  if (event->type() == QEvent::FocusIn &&
      (watched == QLow_Edit || watched == edtQtyMin || watched == edtQtyMax || watched == edtQtyReorder ||
       watched == edtSellBy || watched == edtUseBy)) {
    // The focus branches do not return, so the field still receives its own focus event.
    ApplyUnitOfSale();
    Set_rental();
  }
  if (event->type() == QEvent::FocusOut && (watched == ProductNameEdit || watched == edBatchProduct ||
                                           watched == edBatchQTY)) {
    // Leaving the name box, not a message box taking the window for a moment.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Opening a field's context menu, for example, takes the focus with the pop-up reason; the
    // look-up would then run while the clerk is still in the field.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) findproduct();
  }
  return platform::Form::eventFilter(watched, event);
}

// Catches Escape when it reaches the form itself, which the filter loop leaves out because it
// covers only children. Unlike the filter, it does not look at modifier keys.
void TUpProdDBForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && fKeyPreview) {
    close();
    return;
  }
  platform::Form::keyPressEvent(event);
}
