/*
 * Builds the three-page purchase order window in code, connects its controls to their handlers,
 * and runs its opening, closing, page changes and keyboard. The constructor lays out pages and
 * menus before it sets the starting state; FormShow then loads settings, choices and orders, and
 * FormClose saves the settings and empties the data sets behind the grids. One instance, held in
 * frmPurchaseOrder, is made on first use by ThePurchaseOrderForm and serves the entry functions at
 * the end. Store failures in these handlers are caught as platform::Exception and shown to the
 * user, so the window stays usable.
 */
#include "pos/analysis/StockLowU.h"
#include "pos/purchasing/PurchaseOrderU.h"

#include <QtCore/QMetaObject>
#include <QtCore/QTimer>
#include <QtCore/QUuid>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FormTeardown.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "pos/analysis/NameChangeU.h"
#include "pos/catalogue/GoodsReceivedVoucher.h"
#include "pos/core/CalculatorU.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/purchasing/PurchasingWidgets.h"
#include "pos/stockservices/EditorLookups.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

// The one form of this kind: set by ThePurchaseOrderForm and cleared by the destructor, so null
// means that no form exists at the moment.
TfrmPurchaseOrder* frmPurchaseOrder = nullptr;

namespace {

using purchasing::Button;
using purchasing::Field;

// These three texts become the tab titles, and ShowInfoCaption copies the current tab's title to
// the panel at the top, so a change here shows in both places.
const char* const kCreateCaption = "Create - Purchase Order";
const char* const kOrdersCaption = "Pending - Purchase Order";
const char* const kProcessCaption = "Process - Purchase Order";

QLabel* Caption(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

// A caption and its field, the field over `span` columns.
struct RPair {
  QWidget* label;
  QWidget* field;
  int span = 1;
};
// Captions and their fields side by side along one row of a grid.
void AddRow(QGridLayout* g, int row, std::initializer_list<RPair> pairs) {
  int column = 0;
  for (const RPair& p : pairs) {
    g->addWidget(p.label, row, column);
    g->addWidget(p.field, row, column + 1, 1, p.span);
    // A pair takes one column for its caption plus the span of its field. In the entry's second
    // row the description has span 3 and fills columns 0 to 3, so the next caption lands in column
    // 4 and the one after it in column 6.
    column += 1 + p.span;
  }
}

TDBGrid* Grid(QWidget* parent, const char* name, TClientDataSet* data) {
  // The namespace must be written out here: a plain Grid would find this very function and call
  // itself without end.
  TDBGrid* g = purchasing::Grid(parent, name, data);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  return g;
}

QString NewGuid() {
  // Without a main form the identifier is made locally, in braces and upper case, so a new run has
  // one in either case.
  return MainForm ? MainForm->Get_System_Guid() : QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

}  // namespace

TfrmPurchaseOrder::TfrmPurchaseOrder(QWidget* owner) : platform::Form(owner) {
  setObjectName("frmPurchaseOrder");
  setWindowTitle("Purchase Order");
  SetPosition(poScreenCenter);
  resize(1000, 720);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(6, 4, 6, 4);
  MainMenu = new QMenuBar(this);
  root->setMenuBar(MainMenu);

  auto* top = new QHBoxLayout;
  pInfopanel = purchasing::InfoPanel(kCreateCaption, this);
  top->addWidget(pInfopanel, 1);
  btnNew = Button("New", this, "btnNew");
  btnEdit = Button("Edit", this, "btnEdit");
  btnViewSupplierInvoice = Button("View Supplier Invoice", this, "btnViewSupplierInvoice");
  btnViewOrders = Button("View Orders", this, "btnViewOrders");
  btnNext = Button("Next", this, "btnNext");
  for (QPushButton* b : {btnNew, btnEdit, btnViewSupplierInvoice, btnViewOrders, btnNext}) top->addWidget(b);
  root->addLayout(top);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setTabPosition(QTabWidget::South);
  tbCreate = new QWidget(PageControl1);
  tbOrders = new QWidget(PageControl1);
  tbProcess = new QWidget(PageControl1);
  PageControl1->addTab(tbCreate, kCreateCaption);
  PageControl1->addTab(tbOrders, kOrdersCaption);
  PageControl1->addTab(tbProcess, kProcessCaption);
  root->addWidget(PageControl1, 1);

  BuildCreatePage();
  BuildOrdersPage();
  BuildProcessPage();
  BuildMenus();
  BuildReceivingMenus();  // receiving
  BuildDocumentMenus();
  BuildImportMenus();
  BuildZraMenus();
  ConnectEntry();

  connect(btnNew, &QPushButton::clicked, this, [this] { NewOrder(); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { EditClick(); });
  connect(btnViewSupplierInvoice, &QPushButton::clicked, this, [this] { ViewSupplierInvoiceClick(); });
  connect(btnViewOrders, &QPushButton::clicked, this, [this] { ViewOrdersClick(); });
  connect(btnNext, &QPushButton::clicked, this, [this] { NextClick(); });
  // Connected after the tabs were added, because adding the first tab already makes it current and
  // would otherwise run the handler during construction.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { ShowInfoCaption(); });

  // The state of a new run.
  {
    const platform::Registry registry;
    // One stored value drives both menu checks, which must stay opposite: true, also the default
    // when nothing is stored, means totals as zero. FormClose writes it back from
    // CreateGRVTotalsZero1 alone.
    const bool zero = registry.ReadBool("General", "WHT GRV Not Total", true);
    CreateGRVTotalsZero1->setChecked(zero);
    CreateGRVTotals1->setChecked(!zero);
  }
  fOrderGrid = DBGrid1;
  fPO_ID = -1;
  fVATInc = QStringLiteral("yes");
  fUnit = QStringLiteral("unit");
  fUnique_Guid = NewGuid();
  edtItemCodes->clear();
  // The calculator hands its result to the target registered under this key, and CalculatorClick
  // names the same key, so both texts must match. Setting the text from code does not emit
  // textEdited, which is why the price recalculation is called directly.
  TCalculator::RegisterTarget("PO_cost", this, [this](const QString& a) {
    edtUnitCost->setText(a);
    PriceFieldChanged();
  });
}

TfrmPurchaseOrder::~TfrmPurchaseOrder() {
  // Taking the tabs down changes the current tab; its caption handler must not run on members already gone.
  platform::ReleaseHandlers(*this);
  // The registered callback holds a pointer to this form, so it has to go before the form does.
  TCalculator::UnregisterTarget("PO_cost");
  // The grids are child widgets and are destroyed by the base class after this class's members, so
  // without this step they would still point at data sets that are already gone.
  for (TDBGrid* g : {DBGrid1, DBGrid2, DBGrid3, gridProcess}) g->SetDataSet(nullptr);
  // The pointer is cleared only when it means this instance, so destroying another one would not
  // lose the shared form.
  if (frmPurchaseOrder == this) frmPurchaseOrder = nullptr;
}

QSqlDatabase TfrmPurchaseOrder::Db() const {
  // The main transaction is started before the connection is handed out, so a caller that gets its
  // connection here need not start one itself.
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// Runs pWork as one write unit and turns a platform::Exception into a message and false. Other
// exception types pass on to the caller. Code that continues as if the data were saved must check
// the result first.
bool TfrmPurchaseOrder::Write(const std::function<void(const QSqlDatabase&)>& pWork) {
  try {
    RunWriteUnit(pWork);
    return true;
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return false;
  }
}

double TfrmPurchaseOrder::TaxPercent() const {
  // The three rates are added, not compounded: 16, 1 and 0.5 give 17.5. Without a main form the
  // rate is 0, so VAT worked out with it is 0 as well.
  return MainForm ? MainForm->Per_Vat + MainForm->Per_Tax + MainForm->Per_Tax2 : 0;
}

// ---- the pages ----

void TfrmPurchaseOrder::BuildCreatePage() {
  auto* page = new QVBoxLayout(tbCreate);
  page->setContentsMargins(4, 4, 4, 4);
  auto* header = new QHBoxLayout;
  edtReference = Field(tbCreate, "edtReference");
  edtReference->setMaxLength(200);
  btnNewPONumber = Button("New PO Number", tbCreate, "btnNewPONumber");
  dtpCreated = new QDateEdit(tbCreate);
  dtpCreated->setObjectName("dtpCreated");
  dtpCreated->setReadOnly(true);
  dtpCreated->setDisplayFormat("dd/MM/yyyy");
  edtManEdit = Field(tbCreate, "edtManEdit");
  btnSuggestedOrder = Button("Suggested Order", tbCreate, "btnSuggestedOrder");
  btnNewProduct = Button("New Product", tbCreate, "btnNewProduct");
  header->addWidget(Caption("PO Number", tbCreate));
  header->addWidget(edtReference, 2);
  header->addWidget(btnNewPONumber);
  header->addWidget(Caption("Creation date", tbCreate));
  header->addWidget(dtpCreated, 1);
  header->addWidget(Caption("Manufacture Number (opt)", tbCreate));
  header->addWidget(edtManEdit, 1);
  header->addWidget(btnSuggestedOrder);
  header->addWidget(btnNewProduct);
  page->addLayout(header);
  tmReference = new QTimer(this);
  // The timer fires once per start, and each key release in the PO number restarts it through
  // eventFilter. Fast typing therefore leads to one timeout, 250 ms after the last key, instead of
  // one for each character.
  tmReference->setSingleShot(true);
  tmReference->setInterval(250);

  // This call creates gbAddItem, so it must come before the group box is added to the page.
  BuildEntry(tbCreate);
  page->addWidget(gbAddItem);

  DBGrid3 = Grid(tbCreate, "DBGrid3", &qCreateLines);
  // Each row begins with the name of a data set field, followed by what the user sees: heading,
  // width, alignment and decimals. The field names must match those in qCreateLines; headings can
  // change freely. Unit costs and item VAT show four decimals, as the pricing functions round
  // them, and totals show two.
  DBGrid3->Columns = {{"PRODUCTNAME", "Item name", 200},
                      {"PUNIT", "Unit", 45},
                      {"QTY", "Ordered", 65, TAlignment::taRightJustify},
                      {"UNITCOST", "Ordered Unit Cost", 110, TAlignment::taRightJustify, 4},
                      {"PERDIFF", "% Diff", 60, TAlignment::taRightJustify, 2},
                      {"COSTPRICE", "Current Unit Cost", 110, TAlignment::taRightJustify, 4},
                      {"ORDERTOTAL", "Order Total", 90, TAlignment::taRightJustify, 2},
                      {"BALANCE", "Balance (Excl)", 100, TAlignment::taRightJustify, 2},
                      {"VATINC", "VAT", 40},
                      {"BONUS", "Bonus", 55, TAlignment::taRightJustify},
                      {"CASESIZE", "Pack Size", 70, TAlignment::taRightJustify},
                      {"ITEMCODE", "Item code", 100},
                      {"STOCK_CODE", "Stock Code", 100},
                      {"EXPENSECAT", "Account", 110},
                      {"QUANTITY", "In stock", 65, TAlignment::taRightJustify},
                      {"RETAILPRICE", "Current Retail", 100, TAlignment::taRightJustify, 2},
                      {"POSTNOTE", "Note", 100},
                      {"ITEMVAT", "Item VAT", 75, TAlignment::taRightJustify, 4},
                      {"ITEMTYPE", "Item Type", 70},
                      {"MAN_REF", "Manufacture Number", 120}};
  DBGrid3->RefreshGrid();
  DBGrid3->setContextMenuPolicy(Qt::CustomContextMenu);
  page->addWidget(DBGrid3, 1);

  auto* footer = new QHBoxLayout;
  edtItems = Field(tbCreate, "edtItems", true);
  edtItemCount = Field(tbCreate, "edtItemCount", true);
  edtOrderTotalExcl = Field(tbCreate, "edtOrderTotalExcl", true);
  footer->addStretch(1);
  footer->addWidget(Caption("Items", tbCreate));
  footer->addWidget(edtItems);
  footer->addWidget(Caption("Item Count", tbCreate));
  footer->addWidget(edtItemCount);
  footer->addWidget(Caption("Order Total Excl (VAT)", tbCreate));
  footer->addWidget(edtOrderTotalExcl);
  page->addLayout(footer);

  pmLines = new QMenu(this);
  Edit1 = pmLines->addAction("Edit");
  Delete1 = pmLines->addAction("Delete");
  pmLines->addSeparator();
  ClearItemVAT1 = pmLines->addAction("Clear Item VAT");
  SetVAT1 = pmLines->addAction("Set VAT");
  // A scrolling view reports the click position relative to its viewport, so it is the viewport,
  // not the grid, that maps it to the screen. Mapping through the grid would shift the menu by the
  // size of the headers.
  connect(DBGrid3, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmLines->popup(DBGrid3->viewport()->mapToGlobal(at)); });
}

// Lays out the entry on a grid of eight columns, four pairs of caption and field to a full row,
// with the buttons in a sixth row across all of them. It creates the fields that eventFilter later
// compares by pointer, so a field added here takes part in the Enter order only when it is added
// there too.
void TfrmPurchaseOrder::BuildEntry(QWidget* page) {
  gbAddItem = new QGroupBox("Add Item", page);
  gbAddItem->setObjectName("gbAddItem");
  auto* g = new QGridLayout(gbAddItem);
  g->setContentsMargins(6, 4, 6, 4);
  g->setVerticalSpacing(3);
  dbComboSupplier = new TDBLookupBox(gbAddItem);
  dbComboSupplier->setObjectName("dbComboSupplier");
  dbComboSupplier->SetSource(stock::SupplierListSource());
  btnAddSupplier = Button("+", gbAddItem, "btnAddSupplier");
  btnAddSupplier->setToolTip("Add supplier");
  btnAddSupplier->setMaximumWidth(30);
  edtSupplierRef = Field(gbAddItem, "edtSupplierRef");
  cbPOIsACredit = new QComboBox(gbAddItem);
  cbPOIsACredit->setObjectName("cbPOIsACredit");
  cbPOIsACredit->addItems({"no", "yes"});
  cbItemType = new QComboBox(gbAddItem);
  cbItemType->setObjectName("cbItemType");
  // The order of these entries matters: code works with the index. FormShow selects 0, and
  // eventFilter treats index 2, the non-inventory item, differently by sending Enter to the
  // description instead of the "Add Item" button.
  cbItemType->addItems({"Inventory Stock Item", "Inventory Raw material - BOM", "Non-Inventory Item - Cost"});
  edtName = Field(gbAddItem, "edtName");
  edtPosFix = Field(gbAddItem, "edtPosFix");
  edtItemCodes = new QComboBox(gbAddItem);
  edtItemCodes->setObjectName("edtItemCodes");
  edtItemCodes->setEditable(true);
  // Without this, pressing Enter on a typed code would make Qt add that text to the list of
  // choices.
  edtItemCodes->setInsertPolicy(QComboBox::NoInsert);
  edtQTY = Field(gbAddItem, "edtQTY");
  edtBonus = Field(gbAddItem, "edtBonus");
  edtCase = Field(gbAddItem, "edtCase");
  edtPackPrice = Field(gbAddItem, "edtPackPrice");
  edtUnitCost = Field(gbAddItem, "edtUnitCost");
  edtDiscPer = Field(gbAddItem, "edtDiscPer");
  edtUnitVAT = Field(gbAddItem, "edtUnitVAT");
  edtOrderTotal = Field(gbAddItem, "edtOrderTotal");
  edtCategory = new QComboBox(gbAddItem);
  edtCategory->setObjectName("edtCategory");
  edtCategory->setEditable(true);
  edtCategory->setInsertPolicy(QComboBox::NoInsert);
  CatBox = new QComboBox(gbAddItem);
  CatBox->setObjectName("CatBox");
  // "type - name" reads whole.
  CatBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  CatBox->setMinimumContentsLength(12);
  edtUnitRetail = Field(gbAddItem, "edtUnitRetail");
  lbUnitOfMeasure = new QLabel("Unit of measure: UNIT", gbAddItem);
  lbUnitOfMeasure->setObjectName("lbUnitOfMeasure");
  Label8 = Caption("Unit Cost", gbAddItem);
  lbUnitRetail = Caption("Unit Retail", gbAddItem);
  lbCategory = Caption("Inventory Category", gbAddItem);

  // The supplier box and its "+" button are wrapped in one widget, because AddRow places exactly
  // one widget as the field of a pair. The zero margins keep the box in line with its neighbours.
  auto* supplier = new QWidget(gbAddItem);
  auto* supplierRow = new QHBoxLayout(supplier);
  supplierRow->setContentsMargins(0, 0, 0, 0);
  supplierRow->setSpacing(2);
  supplierRow->addWidget(dbComboSupplier, 1);
  supplierRow->addWidget(btnAddSupplier);
  const auto c = [this](const char* text) { return Caption(text, gbAddItem); };
  AddRow(g, 0, {{c("Supplier"), supplier}, {c("Reference - GRV"), edtSupplierRef}, {c("Is a credit"), cbPOIsACredit},
                {c("Item Type"), cbItemType}});
  AddRow(g, 1, {{c("Enter Description"), edtName, 3}, {c("Note - postfix"), edtPosFix},
                {c("Search Item Code"), edtItemCodes}});
  AddRow(g, 2, {{c("Quantity"), edtQTY}, {c("Bonus"), edtBonus}, {c("Pack Size"), edtCase},
                {c("Pack Price"), edtPackPrice}});
  AddRow(g, 3, {{Label8, edtUnitCost}, {c("Disc%"), edtDiscPer}, {c("VAT"), edtUnitVAT},
                {c("Item Order Total"), edtOrderTotal}});
  AddRow(g, 4, {{lbCategory, edtCategory}, {c("Account"), CatBox, 3}, {lbUnitRetail, edtUnitRetail}});

  auto* buttons = new QHBoxLayout;
  btnAddItem = Button("Add Item", gbAddItem, "btnAddItem");
  btnAddItem->setToolTip("Find products to add");
  btnAdd = Button("Add", gbAddItem, "btnAdd");
  btnAdd->setToolTip("Add Item");
  btnEditLine = Button("Edit", gbAddItem, "btnEditLine");
  btnDeleteLine = Button("Delete", gbAddItem, "btnDeleteLine");
  buttons->addWidget(btnAddItem);
  buttons->addSpacing(12);
  buttons->addWidget(lbUnitOfMeasure);
  buttons->addStretch(1);
  buttons->addWidget(btnEditLine);
  buttons->addWidget(btnDeleteLine);
  buttons->addWidget(btnAdd);
  g->addLayout(buttons, 5, 0, 1, 8);
  // The odd columns hold the fields and the even ones the captions, so spare width goes to the
  // fields.
  for (int c : {1, 3, 5, 7}) g->setColumnStretch(c, 1);
}

void TfrmPurchaseOrder::BuildOrdersPage() {
  auto* page = new QVBoxLayout(tbOrders);
  page->setContentsMargins(4, 4, 4, 4);
  auto* top = new QHBoxLayout;
  btnPeriod = Button("Period...", tbOrders, "btnPeriod");
  btnPeriod->setToolTip("Search the orders of a period");
  cbReportType = new QComboBox(tbOrders);
  cbReportType->setObjectName("cbReportType");
  cbReportType->addItems({"Request For Quote", "Purchase Order"});
  top->addWidget(btnPeriod);
  top->addWidget(Caption("Report Type", tbOrders));
  top->addWidget(cbReportType);
  BuildOrderButtons(top);  // documents
  top->addStretch(1);
  page->addLayout(top);

  // Both order lists share this column set. The processed list (other = true) also gets fill rate,
  // invoice date and type, has "Created" as its last column, and shows REFERENCE_OTHER as "Invoice
  // Number" instead of "Reference".
  const auto listColumns = [](bool other) {
    QList<TColumn> c{{"SUPPLIER", "Supplier", 170}};
    if (other) c << TColumn{"FILLRATE", "Fill Rate %", 75, TAlignment::taRightJustify, 2};
    c << TColumn{"REFERENCE", "PO Number", 90}
      << TColumn{"REFERENCE_OTHER", other ? "Invoice Number" : "Reference", 115}
      << TColumn{"STATUS", "Status", 90} << TColumn{"TOTALINC", "Total Inc", 85, TAlignment::taRightJustify, 2}
      << TColumn{"VAT", "VAT", 70, TAlignment::taRightJustify, 2} << TColumn{"CREDIT", "Credit", 50}
      << TColumn{"BOOKOUTDATE", other ? "PO Date" : "Date", 85};
    if (other) c << TColumn{"INVDATE", "Inv Date", 85};
    if (!other) c << TColumn{"DATECREATED", "Created", 155};
    c << TColumn{"ORIGIN", "Origin", 70};
    if (other) c << TColumn{"BOOKOUT_TYPE", "Type", 100} << TColumn{"DATECREATED", "Created", 155};
    return c;
  };
  DBGrid1 = Grid(tbOrders, "DBGrid1", &qPending);
  DBGrid1->Columns = listColumns(false);
  DBGrid1->RefreshGrid();
  lbOther = new QLabel("Processed - Purchase Orders", tbOrders);
  DBGrid2 = Grid(tbOrders, "DBGrid2", &qOther);
  DBGrid2->Columns = listColumns(true);
  DBGrid2->RefreshGrid();
  page->addWidget(DBGrid1, 1);
  page->addWidget(lbOther);
  page->addWidget(DBGrid2, 1);

  pmLists = new QMenu(this);
  Editreference1 = pmLists->addAction("Edit reference");
  for (TDBGrid* g : {DBGrid1, DBGrid2}) {
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    // The list is made the current one before the menu opens, so that the menu's command works on
    // the grid that was clicked. The double click and the single click below keep the same order
    // for the same reason.
    connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& at) {
      SetCurrentList(g);
      pmLists->popup(g->viewport()->mapToGlobal(at));
    });
    connect(g, &QAbstractItemView::doubleClicked, this, [this, g] {
      SetCurrentList(g);
      OpenOrderForProcessing();
    });
    connect(g, &QAbstractItemView::clicked, this, [this, g] {
      SetCurrentList(g);
      // A click in the processed list switches the report type to "Purchase Order", while a click
      // in the pending list leaves the user's choice alone. The text must be spelled exactly as in
      // the items of cbReportType, since a box that cannot be edited ignores a text it does not
      // hold.
      if (g == DBGrid2) cbReportType->setCurrentText("Purchase Order");
    });
    // The filter lets eventFilter swallow the Delete key in both lists.
    g->installEventFilter(this);
  }
  connect(Editreference1, &QAction::triggered, this, [this] { Editreference1Click(); });
  connect(btnPeriod, &QPushButton::clicked, this, [this] { PeriodClick(); });
}

// Builds the page on which an order is checked and received: invoice number and supplier, the
// lines grid, the expense and discount fields with the read-only totals, and the buttons. The menu
// and the buttons share handlers, so a change to one of those handlers affects both ways of
// starting it.
void TfrmPurchaseOrder::BuildProcessPage() {
  auto* page = new QVBoxLayout(tbProcess);
  page->setContentsMargins(4, 4, 4, 4);
  auto* head = new QHBoxLayout;
  edtSupplierRef_2 = Field(tbProcess, "edtSupplierRef_2");
  dbComboSupplier2 = new TDBLookupBox(tbProcess);
  dbComboSupplier2->setObjectName("dbComboSupplier2");
  dbComboSupplier2->SetSource(stock::SupplierListSource());
  head->addWidget(Caption("Inv Number", tbProcess));
  head->addWidget(edtSupplierRef_2, 1);
  head->addWidget(Caption("Supplier", tbProcess));
  head->addWidget(dbComboSupplier2, 2);
  page->addLayout(head);

  gridProcess = Grid(tbProcess, "gridProcess", &qProcessDetail);
  gridProcess->Columns = {{"INVDESCRIPTION", "Item name", 200},
                          {"CATEGORY", "Category", 100},
                          {"ITEMCODE", "Item code", 100},
                          {"INSTOCK", "In stock", 60, TAlignment::taRightJustify},
                          {"UNIT", "Unit", 45},
                          {"CASESIZE", "Pack Size", 65, TAlignment::taRightJustify},
                          {"QTY_ORDERED", "Ordered", 65, TAlignment::taRightJustify},
                          {"QTY", "Received", 65, TAlignment::taRightJustify},
                          {"BONUS", "Bonus", 55, TAlignment::taRightJustify},
                          {"QTY_BACKORDER", "Backorder", 70, TAlignment::taRightJustify},
                          {"CURRENTCOST", "Current Cost", 90, TAlignment::taRightJustify, 4},
                          {"PER_COST_VAR", "Diff %", 60, TAlignment::taRightJustify, 2},
                          {"UNITCOST", "Ordered Cost", 90, TAlignment::taRightJustify, 4},
                          {"ITEMCOSTTOTAL", "Cost Total", 90, TAlignment::taRightJustify, 2},
                          {"ITEMVATTOTAL", "VAT Total", 80, TAlignment::taRightJustify, 2},
                          {"ITEMTOTAL", "Total", 90, TAlignment::taRightJustify, 2},
                          {"BALANCE", "Balance", 90, TAlignment::taRightJustify, 2},
                          {"MARKUP", "Markup%", 70, TAlignment::taRightJustify},  // receiving
                          {"RETAILPRICE", "Retail Price", 85, TAlignment::taRightJustify, 2},
                          {"CURRENTPRICE", "Current Retail", 90, TAlignment::taRightJustify, 2},
                          {"VATINC", "VAT Inc", 50},
                          {"ITEMVAT", "Item VAT", 75, TAlignment::taRightJustify, 4},
                          {"EXPENSECAT", "Account", 110},
                          {"MAN_REF", "Manufacture Number", 120}};
  gridProcess->RefreshGrid();
  gridProcess->setContextMenuPolicy(Qt::CustomContextMenu);
  // Through this filter Enter in the grid recalculates the totals and the VAT of the selected
  // line, and the Delete key is swallowed. Lines are removed with the "Delete" button instead.
  gridProcess->installEventFilter(this);
  page->addWidget(gridProcess, 1);

  auto* expense = new QGridLayout;
  edtDiscount = Field(tbProcess, "edtDiscount");
  edtExpense = Field(tbProcess, "edtExpense");
  edtExpenseValue = Field(tbProcess, "edtExpenseValue");
  GoodsCatBox = new QComboBox(tbProcess);
  GoodsCatBox->setObjectName("GoodsCatBox");
  edtCostExcl = Field(tbProcess, "edtCostExcl", true);
  edtVATTotal = Field(tbProcess, "edtVATTotal", true);
  edtTotalIncl = Field(tbProcess, "edtTotalIncl", true);
  const auto c = [this](const char* text) { return Caption(text, tbProcess); };
  AddRow(expense, 0, {{c("Discount excl"), edtDiscount}, {c("Expense Description"), edtExpense},
                      {c("Value excl"), edtExpenseValue}, {c("Account"), GoodsCatBox}});
  AddRow(expense, 1, {{c("Cost excl VAT"), edtCostExcl}, {c("VAT"), edtVATTotal}, {c("Total incl VAT"), edtTotalIncl}});
  for (int column : {1, 3, 5, 7}) expense->setColumnStretch(column, 1);
  page->addLayout(expense);

  auto* buttons = new QHBoxLayout;
  btnVATCalc = Button("VAT Calc", tbProcess, "btnVATCalc");
  btnVATClear = Button("VAT Clear", tbProcess, "btnVATClear");
  btnRefreshTotals = Button("Refresh Totals", tbProcess, "btnRefreshTotals");
  btnProcessDelete = Button("Delete", tbProcess, "btnProcessDelete");
  for (QPushButton* b : {btnVATCalc, btnVATClear, btnRefreshTotals, btnProcessDelete}) buttons->addWidget(b);
  // The position of this call matters: what it adds to the row stands left of the stretch, while
  // what BuildReceiving adds afterwards stands at the right edge.
  BuildProcessButtons(buttons);  // documents
  buttons->addStretch(1);
  BuildReceiving(tbProcess, buttons);  // receiving: the option, the date, "Process Order", the editable cells
  page->addLayout(buttons);

  pmProcess = new QMenu(this);
  CalculateselectedItemVAT1 = pmProcess->addAction("Calculate selected Item VAT");
  ClearselecteditemVAT1 = pmProcess->addAction("Clear selected item VAT");
  ClearVATforallitems1 = pmProcess->addAction("Clear VAT for all items");
  pmProcess->addSeparator();
  ChangeItemCategory1 = pmProcess->addAction("Change Item Category");
  BrowseCategory1 = pmProcess->addAction("Browse Category");
  connect(gridProcess, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmProcess->popup(gridProcess->viewport()->mapToGlobal(at)); });
  // The argument tells the selected line (false) from all lines (true). The menu entry takes the
  // selected line and the button below takes the whole order; ProcessVatClear follows the same
  // convention.
  connect(CalculateselectedItemVAT1, &QAction::triggered, this, [this] { ProcessVatCalc(false); });
  connect(btnVATCalc, &QPushButton::clicked, this, [this] { ProcessVatCalc(true); });
  connect(ClearselecteditemVAT1, &QAction::triggered, this, [this] { ProcessVatClear(false); });
  connect(ClearVATforallitems1, &QAction::triggered, this, [this] { ProcessVatClear(true); });
  connect(btnVATClear, &QPushButton::clicked, this, [this] { ProcessVatClear(true); });
  connect(ChangeItemCategory1, &QAction::triggered, this, [this] { ChangeItemCategoryClick(); });
  connect(BrowseCategory1, &QAction::triggered, this, [this] { BrowseCategoryClick(); });
  connect(btnProcessDelete, &QPushButton::clicked, this, [this] { ProcessDeleteClick(); });
  connect(btnRefreshTotals, &QPushButton::clicked, this, [this] { RefreshTotalsClick(); });
  // textEdited comes only from the user's typing, not from setText. Code that fills the expense or
  // the discount itself must therefore call CalcProcessTotals afterwards, or the totals stay as
  // they were.
  connect(edtExpenseValue, &QLineEdit::textEdited, this, [this] { CalcProcessTotals(); });
  connect(edtDiscount, &QLineEdit::textEdited, this, [this] { CalcProcessTotals(); });
  dbComboSupplier2->OnClick = [this] { ProcessSupplierChosen(); };
}

void TfrmPurchaseOrder::BuildMenus() {
  QMenu* file = MainMenu->addMenu("File");
  QMenu* zra = file->addMenu("Zambia - ZRA");
  UpdateMasterFileInOut1 = zra->addAction("Update Master File In\\Out");
  file->addSeparator();
  Exit1 = file->addAction("Exit");
  QMenu* options = MainMenu->addMenu("Options");
  Editinventoryitemname1 = options->addAction("Edit inventory item name");
  Supplier1 = options->addAction("Supplier...");
  QMenu* price = options->addMenu("Price Update");
  // No handler is connected to this action here: the check mark itself is the setting, read from
  // its file in FormShow and written back in FormClose.
  FixMarkup1 = price->addAction("Fix markup when updating cost");
  FixMarkup1->setCheckable(true);
  QMenu* settings = options->addMenu("Settings");
  QMenu* wht = settings->addMenu("WHT - warehouse transfer");
  CreateGRVTotalsZero1 = wht->addAction("Create GRV With Totals As Zero");
  CreateGRVTotals1 = wht->addAction("Create GRV With Totals");
  // The two actions are checkable but not in an exclusive group, so Qt would let both be on or
  // both be off. GRVTotalsClick keeps them opposite.
  CreateGRVTotalsZero1->setCheckable(true);
  CreateGRVTotals1->setCheckable(true);
  Calculator1 = options->addAction("Calculator");
  QMenu* category = MainMenu->addMenu("Category");
  CategoryChange1 = category->addAction("Change Item Category");
  CategoryBrowse1 = category->addAction("Browse Category");

  connect(UpdateMasterFileInOut1, &QAction::triggered, this, [this] { UpdateMasterFileInOut1Click(); });
  connect(Exit1, &QAction::triggered, this, [this] { close(); });
  connect(Editinventoryitemname1, &QAction::triggered, this, [this] { Editinventoryitemname1Click(); });
  connect(Supplier1, &QAction::triggered, this, [this] { AddSupplierClick(); });
  connect(CreateGRVTotalsZero1, &QAction::triggered, this, [this] { GRVTotalsClick(true); });
  connect(CreateGRVTotals1, &QAction::triggered, this, [this] { GRVTotalsClick(false); });
  connect(Calculator1, &QAction::triggered, this, [this] { CalculatorClick(); });
  connect(CategoryChange1, &QAction::triggered, this, [this] { ChangeItemCategoryClick(); });
  connect(CategoryBrowse1, &QAction::triggered, this, [this] { BrowseCategoryClick(); });
}

// ---- showing and closing ----

void TfrmPurchaseOrder::FormShow() {
  // Loading is split into separate blocks so that one failure does not stop the rest: if the
  // markup setting cannot be read, its file name is shown and the accounts, categories and orders
  // are still loaded.
  try {
    FixMarkup1->setChecked(purchasing::ReadFixedMarkup(purchasing::ProductGRFile()));
  } catch (const std::exception&) {
    platform::ShowMessage(purchasing::ProductGRFile());
  }
  try {
    // These steps share one block, so when the accounts cannot be read the item type and the
    // categories are left as they were, and the user sees one message rather than several.
    FillAccounts();
    cbItemType->setCurrentIndex(0);
    FillCategories();
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  const QDateTime now = platform::Clock::Now();
  // Each showing starts again with the last 40 days, whatever period was chosen before. On 10
  // December this runs from 31 October to 11 December; the extra day at the end leaves room for
  // orders made later today.
  sDate = now.addDays(-40);
  eDate = now.addDays(1);
  GetOrders();
  dtpCreated->setDate(now.date());
  PageControl1->setTabText(0, kCreateCaption);
  PageControl1->setTabText(1, kOrdersCaption);
  PageControl1->setTabText(2, kProcessCaption);
  // Uses StartIndex, which ShowPurchaseOrder sets before it shows the form.
  ApplyStartPage();
  cbPOIsACredit->setCurrentIndex(0);
  ApplyItemType();
}

void TfrmPurchaseOrder::FormClose() {
  // Stopped first, so that a key typed just before closing cannot trigger its delayed lookup once
  // the data sets below have been emptied.
  tmReference->stop();
  try {
    platform::Registry().WriteBool("General", "WHT GRV Not Total", CreateGRVTotalsZero1->isChecked());
  } catch (const std::exception&) {
    // the settings file is the user's own: a failed save keeps the old value
  }
  // The grids stay attached and simply have nothing to show. FormShow fetches the orders again the
  // next time the window opens.
  qCreateLines.SetData({}, {});
  qPending.SetData({}, {});
  qOther.SetData({}, {});
  qProcessDetail.SetData({}, {});
  try {
    purchasing::WriteFixedMarkup(purchasing::ProductGRFile(), FixMarkup1->isChecked());
  } catch (const std::exception&) {
    platform::ShowMessage(purchasing::ProductGRFile());
  }
  if (MainForm) {
    // The flag is raised on every close, without checking whether anything changed. A failure is
    // shown to the user, but the window still closes.
    MainForm->SaveStockHolding = true;
    try {
      MainForm->Save_Stock_Holding(false);
    } catch (const platform::Exception& e) {
      ShowStoreReadFailure(e);
    }
  }
}

// Start page 2 opens the create page and any other value opens the orders. The caption is set
// explicitly because Qt sends no change signal when the wanted page is already the current one.
void TfrmPurchaseOrder::ApplyStartPage() {
  PageControl1->setCurrentWidget(StartIndex == 2 ? tbCreate : tbOrders);
  ShowInfoCaption();
}

void TfrmPurchaseOrder::ShowInfoCaption() { pInfopanel->setText(PageControl1->tabText(PageControl1->currentIndex())); }

// Moves through the pages in a ring: forward from create to orders to process and back to create,
// backward the other way round. The last branch of each direction serves the process page.
void TfrmPurchaseOrder::MovePage(bool pForward) {
  QWidget* now = PageControl1->currentWidget();
  QWidget* next = nullptr;
  if (pForward) next = now == tbCreate ? tbOrders : now == tbOrders ? tbProcess : tbCreate;
  else next = now == tbCreate ? tbProcess : now == tbOrders ? tbCreate : tbOrders;
  PageControl1->setCurrentWidget(next);
  ShowInfoCaption();
}

void TfrmPurchaseOrder::NextClick() {
  // From the orders page the next step depends on the chosen order, so the move is left to
  // OpenOrderForProcessing. On the other two pages the button only turns the page.
  if (PageControl1->currentWidget() == tbOrders) OpenOrderForProcessing();
  else MovePage(true);
}

void TfrmPurchaseOrder::ViewOrdersClick() {
  PageControl1->setCurrentWidget(tbOrders);
  ShowInfoCaption();
  GetOrders();
}

void TfrmPurchaseOrder::ViewSupplierInvoiceClick() { GoodsReceived1Click(); }

void TfrmPurchaseOrder::CloudImportDone() {
  // A hidden window is left alone, as FormShow loads the orders anyway when it is next opened. A
  // visible one jumps to the orders page, whatever page the user was on.
  if (!isVisible()) return;
  PageControl1->setCurrentWidget(tbOrders);
  ShowInfoCaption();
  GetOrders();
}

// Sees the events of the watched widgets before they do. Returning true consumes an event, so the
// widget never receives it; whatever is not handled here goes on to the base class. In an editable
// combo box the keys reach its inner line edit, which is why both the box and its lineEdit are
// compared below.
bool TfrmPurchaseOrder::eventFilter(QObject* watched, QEvent* event) {
  // Each key in the PO number loads its order once more a moment later.
  if (event->type() == QEvent::KeyRelease && watched == edtReference) tmReference->start();
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The grids are read-only: the Delete key does nothing there.
    if (key->key() == Qt::Key_Delete && qobject_cast<TDBGrid*>(watched)) return true;
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      // Enter in the PO number is passed on to the field itself and moves no focus.
      if (watched == edtReference) return false;
      auto* w = qobject_cast<QWidget*>(watched);
      // The entry's Enter order.
      QWidget* next = nullptr;
      // Enter leads from category to quantity, bonus, pack size, pack price, unit cost and VAT,
      // and in the VAT field it adds the line. Unit retail leads to the account, which adds the
      // line as well. Description and note lead to the item code, where Enter starts the lookup.
      // Discount and item order total have no place in this chain.
      bool add = false;
      if (w == edtName || w == edtPosFix) next = edtItemCodes;
      else if (w == edtItemCodes || w == edtItemCodes->lineEdit()) {
        LookUpItemCode();
        return true;
      } else if (w == edtCase) next = edtPackPrice;
      else if (w == edtPackPrice) next = edtUnitCost;
      else if (w == edtUnitCost) next = edtUnitVAT;
      else if (w == edtUnitVAT || w == CatBox) add = true;
      else if (w == edtQTY) next = edtBonus;
      else if (w == edtBonus) next = edtCase;
      else if (w == edtCategory || w == edtCategory->lineEdit()) next = edtQTY;
      else if (w == edtUnitRetail) next = CatBox;
      else if (w == cbItemType || w == cbPOIsACredit)
        next = cbItemType->currentIndex() == 2 ? static_cast<QWidget*>(edtName) : btnAddItem;
      else if (w == gridProcess) {
        CalcProcessTotals();
        ProcessVatCalc(false);
        return true;
      }
      if (add) {
        AddButtonClick();
        return true;
      }
      // A widget without a successor leaves next null, and its Enter then falls through to the
      // base class as an ordinary key.
      if (next) {
        next->setFocus();
        return true;
      }
    }
  }
  if (event->type() == QEvent::MouseButtonDblClick && (watched == edtUnitCost || watched == edtUnitVAT)) {
    CalculatorClick();
    return true;
  }
  return platform::Form::eventFilter(watched, event);
}

// ---- small commands ----

void TfrmPurchaseOrder::SuggestedOrderClick() { analysis::ShowStockLow(this); }

void TfrmPurchaseOrder::NewProductClick() {
  platform::MessageDlg(
      "New items will be created once the purchaser order is processed.\r\nTo start, simply add items as required",
      platform::MsgType::Information, platform::mbOK);
}

void TfrmPurchaseOrder::Editinventoryitemname1Click() {
  if (!MainForm || !MainForm->CheckAccess(40, MainForm->The_UserID, true)) return;
  if (qPending.IsEmpty()) return;
  // Without a current line the id is 0 and the rename dialog opens with product -1. The user can
  // still rename a product there, but with no order line to follow it the method ends after the
  // dialog.
  const int line = CurrentLine() >= 0 ? LineValue("BOOKOUTITEM").toInt() : 0;
  QString name;
  if (!ShowNameChange(CurrentLine() >= 0 ? LineValue("PRODUCTID").toInt() : -1, &name) || line <= 0) return;
  // The order line carries the product's name as it was ordered: it follows the rename.
  try {
    // Name and id are passed as bound values, so a name with quotes in it is stored as typed. Only
    // the one order line changes; other lines with the same product keep the name they were
    // ordered under.
    RunWriteUnit([&](const QSqlDatabase& db) {
      ExecSql(db, "update BOOKOUTITEM set PRODUCTNAME = ? where BOOKOUTITEM = ?", {name, line});
    });
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  // Also runs after a failed update, so the grid shows what the store really holds.
  ReloadOrder();
}

void TfrmPurchaseOrder::UpdateMasterFileInOut1Click() {
  const int row = CurrentListRow();
  // With no order selected, or without a main form, the command ends without a message.
  if (row < 0 || !MainForm) return;
  try {
    MainForm->DoZRAUpdate_Save_PO(ListValue("BOOKOUTID").toInt());
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
}

void TfrmPurchaseOrder::CalculatorClick() {
  if (!MainForm) return;
  // Names the target that the constructor registered. It is set before the visibility test, so it
  // takes effect even when the calculator is already open, which must not be shown a second time.
  MainForm->Cal_Focus = QStringLiteral("PO_cost");
  TCalculator& calculator = TheCalculator();
  if (!calculator.isVisible()) calculator.ShowModal();
}

void TfrmPurchaseOrder::GRVTotalsClick(bool pZero) {
  // Two exclusive checks: the one clicked is inverted, the other follows.
  QAction* clicked = pZero ? CreateGRVTotalsZero1 : CreateGRVTotals1;
  QAction* other = pZero ? CreateGRVTotals1 : CreateGRVTotalsZero1;
  // Qt has already flipped the clicked action when this runs, so the other one takes the opposite
  // of its new state. Clicking the entry that is already on turns it off and the other on.
  // setChecked does not emit triggered, so the two handlers do not call each other. The choice is
  // stored only in FormClose.
  other->setChecked(!clicked->isChecked());
}

// ---- the one form ----

TfrmPurchaseOrder& ThePurchaseOrderForm() {
  // Made on the first call and reused afterwards, with the main form as its Qt parent, which
  // deletes it along with itself. As the destructor clears the pointer, a later call would make a
  // new form rather than return a dead one.
  if (!frmPurchaseOrder) frmPurchaseOrder = new TfrmPurchaseOrder(MainForm);
  return *frmPurchaseOrder;
}

namespace purchasing {

void ShowPurchaseOrder(int pStartPage) {
  TfrmPurchaseOrder& form = ThePurchaseOrderForm();
  // Must be set before ShowModal, because the page is chosen while the form is being shown.
  form.StartIndex = pStartPage;
  form.ShowModal();
}

// Creates the form ahead of its first showing. Its constructor registers the "PO_cost" target, so
// the calculator knows it from this point on.
void InstallPurchaseOrder() { ThePurchaseOrderForm(); }

void CloudImportCompleted() {
  TfrmPurchaseOrder* form = frmPurchaseOrder;
  // An import that finishes while no form exists needs no refresh, so none is created for it.
  if (!form) return;
  // The call is queued and runs later in the event loop of the form's own thread, so the caller
  // does not wait and may be on another thread. With the form as the context object, Qt drops the
  // call if the form is destroyed before its turn comes.
  QMetaObject::invokeMethod(form, [form] { form->CloudImportDone(); }, Qt::QueuedConnection);
}

}  // namespace purchasing
