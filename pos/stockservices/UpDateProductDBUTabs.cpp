// The stock item editor's "Supplier..." and "Batch" tabs.
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/UpDateProductDBUWidgets.h"
#include "pos/stockservices/frameBatch.h"

using namespace updprod;

// Builds the supplier tab inside TabSheet2: the supplier list and name on top, four groups of
// fields side by side, then the buttons. It only creates and places the controls and wires two
// buttons. ConnectSupplierTab uses these pointers for the rest of the wiring, so it has to run
// after this method.
void TUpProdDBForm::BuildSupplierTab() {
  auto* area = new QScrollArea(TabSheet2);
  area->setObjectName("SupplierScroll");
  // The panel follows the width of the tab, and scroll bars appear only once the tab is smaller
  // than the panel's minimum size.
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  auto* p = new QWidget;
  p->setObjectName("SupplierPanel");
  area->setWidget(p);
  auto* outer = new QVBoxLayout(TabSheet2);
  outer->setContentsMargins(2, 2, 2, 2);
  outer->addWidget(area);

  auto* v = new QVBoxLayout(p);
  v->setContentsMargins(6, 6, 6, 6);
  auto* list = new QGridLayout;
  // The box is created without rows; ReopenSupplierList gives it the same source as CompNameBox
  // and SuppBox. Its key is the supplier's id, which EditCompBoxClick loads and Button6Click
  // passes on for renaming.
  EditCompBox = Lookup(p, "EditCompBox");
  EditCompBox->setMaxVisibleItems(25);
  Button6 = Button(p, "Button6", "<- edit", "Rename the supplier");
  list->addWidget(Cap(p, "lbEditComp", "List of suppliers"), 0, 0);
  list->addWidget(EditCompBox, 0, 1);
  list->addWidget(Button6, 0, 2);
  // Caption and colour match what SetSupplierNameMode(true) sets, so the tab starts out ready for
  // a new supplier. Change them in both places together.
  NameLabel = Cap(p, "NameLabel", "NEW supplier name");
  NameLabel->setStyleSheet("color: red;");
  CompNameEdit = Edit(p, "CompNameEdit", 220);
  list->addWidget(NameLabel, 1, 0);
  list->addWidget(CompNameEdit, 1, 1, 1, 2);
  list->setColumnStretch(1, 1);
  v->addLayout(list);

  auto* columns = new QHBoxLayout;
  // Adds a titled box to the row of columns and returns its grid for `field` to fill. Each box
  // gets the same stretch, and column 1 of the grid takes the spare width, so the inputs grow and
  // the captions don't.
  const auto group = [&](const QString& title, const char* name) {
    auto* box = new QGroupBox(title, p);
    box->setObjectName(QLatin1String(name));
    auto* g = new QGridLayout(box);
    g->setVerticalSpacing(2);
    g->setColumnStretch(1, 1);
    columns->addWidget(box, 1);
    return g;
  };
  const auto field = [&](QGridLayout* g, const QString& caption, QWidget* w) {
    // The row is read once, before the caption goes in, because adding the caption already raises
    // rowCount(). An empty grid reports one row, so the first field lands in row 1 and row 0 stays
    // empty. The eight fields of the Account group fill rows 1 to 8; rowCount() is then 9, and the
    // stretch set further down goes to the empty row 9.
    const int r = g->rowCount();
    g->addWidget(Cap(p, "", caption), r, 0);
    g->addWidget(w, r, 1);
  };

  QGridLayout* account = group("Account", "SupplierAccount");
  // A line edit added to these groups is neither loaded, saved nor limited in length until
  // TabFields lists it too, and Enter reaches it only through the chain in ConnectSupplierTab.
  field(account, "Supplier code", SCodeEdit = Edit(p, "SCodeEdit"));
  // The order of the entries matters: ShowYesNo picks index 0 for a stored "yes" and index 1 for
  // "no", while SupplierFromTab saves the text shown. Translating or reordering the entries would
  // break one or the other.
  field(account, "VAT Reg?", VATBox = Combo(p, "VATBox", {"yes", "no"}));
  field(account, "VAT Number", VatRegEdit = Edit(p, "VatRegEdit"));
  field(account, "Co Reg No", CoRegEdit = Edit(p, "CoRegEdit"));
  // Despite its name this is a yes/no box, saved as TypeOfAcc. The bank account's type is the
  // separate AccTypeEdit below. Saving is refused while nothing is chosen here.
  field(account, "Creditor Acc", TypeEdit = Combo(p, "TypeEdit", {"yes", "no"}));
  field(account, "Acc No", AccNoEdit = Edit(p, "AccNoEdit"));
  // Free text on screen; on saving, anything that is not a whole number is replaced by 31.
  field(account, "Statement day", StEdit = Edit(p, "StEdit"));
  edtConsignment = Edit(p, "edtConsignment");
  // The input and its "%" label share one grid cell through this holder. The sign is only a label,
  // so SupplierFromTab reads the bare text of edtConsignment.
  auto* consignment = new QWidget(p);
  auto* ch = new QHBoxLayout(consignment);
  ch->setContentsMargins(0, 0, 0, 0);
  ch->addWidget(edtConsignment, 1);
  ch->addWidget(Cap(p, "lbConsignmentPer", "%"));
  field(account, "Consignment", consignment);

  QGridLayout* contact = group("Contact", "SupplierContact");
  field(contact, "Phone Number", PhoneEdit = Edit(p, "PhoneEdit"));
  field(contact, "Fax Number", FaxEdit = Edit(p, "FaxEdit"));
  field(contact, "Mobile Number", MobileEdit = Edit(p, "MobileEdit"));
  field(contact, "E Mail Address", EmailEdit = Edit(p, "EmailEdit"));
  field(contact, "Web Address", WebEdit = Edit(p, "WebEdit"));
  field(contact, "Contact", ContactEdit = Edit(p, "ContactEdit"));

  QGridLayout* bank = group("Bank details", "SupplierBank");
  field(bank, "Account Name (TA)", BAccNameEdit = Edit(p, "BAccNameEdit"));
  field(bank, "Bank Name", BNameEdit = Edit(p, "BNameEdit"));
  field(bank, "Account Type", AccTypeEdit = Edit(p, "AccTypeEdit"));
  field(bank, "Account Number", AccNumEdit = Edit(p, "AccNumEdit"));
  field(bank, "Branch Code", BCodeEdit = Edit(p, "BCodeEdit"));

  // Enter runs through the groups in the order they are built here, account, contact, bank and
  // address, and goes from the country back to the phone number.
  QGridLayout* address = group("Address", "SupplierAddress");
  field(address, "Physical Address", CompAddEdit = Edit(p, "CompAddEdit"));
  field(address, "Building", BuildingEdit = Edit(p, "BuildingEdit"));
  field(address, "City", CityPHEdit = Edit(p, "CityPHEdit"));
  field(address, "Postal Code", PCPHEdit = Edit(p, "PCPHEdit"));
  field(address, "Postal Address", PostalEdit = Edit(p, "PostalEdit"));
  field(address, "City", CityPAEdit = Edit(p, "CityPAEdit"));
  field(address, "Postal Code", PCPAEdit = Edit(p, "PCPAEdit"));
  field(address, "State", StateEdit = Edit(p, "StateEdit"));
  field(address, "Zip Code", ZipEdit = Edit(p, "ZipEdit"));
  field(address, "Country", CountryEdit = Edit(p, "CountryEdit"));
  // The rows stay at the top of their group.
  for (QGridLayout* g : {account, contact, bank, address}) g->setRowStretch(g->rowCount(), 1);
  // This is the whole scrolled panel, with the supplier list and the buttons, not just the four
  // groups. Hiding or disabling it affects them all.
  SupplierDetailsPanel = p;
  v->addLayout(columns);

  auto* buttons = new QHBoxLayout;
  Button4 = Button(p, "Button4", "Add new supplier");
  AddCompButton = Button(p, "AddCompButton", "&Save");
  Button1 = Button(p, "Button1", "Export", "Export the list of suppliers");
  buttons->addWidget(Button4);
  buttons->addWidget(AddCompButton);
  buttons->addWidget(Button1);
  buttons->addStretch();
  v->addLayout(buttons);
  v->addStretch();
  // Only these two buttons are wired here. Button1 and Button6 are connected in
  // ConnectSupplierTab; a second connection in either place would run the handler twice per click.
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  connect(AddCompButton, &QPushButton::clicked, this, [this] { AddCompButtonClick(); });
}

// Lays out the batch tab in TabSheet3. Nothing is read from the database here: the grid shows bare
// headers until RefreshQuery is called on BatchFrame.
void TUpProdDBForm::BuildBatchTab() {
  QWidget* p = TabSheet3;
  auto* v = new QVBoxLayout(p);
  v->setContentsMargins(6, 6, 6, 6);
  auto* top = new QHBoxLayout;
  edBatchProduct = ReadOnly(p, "edBatchProduct", 200);
  edBatchQTY = ReadOnly(p, "edBatchQTY", 80);
  top->addWidget(Cap(p, "lbBatchProduct", "Product"));
  top->addWidget(edBatchProduct, 1);
  top->addWidget(Cap(p, "lbBatchQTY", "Qty"));
  top->addWidget(edBatchQTY);
  v->addLayout(top);

  auto* view = new QHBoxLayout;
  auto* rg = new QGroupBox("View batch", p);
  rg->setObjectName("rgActiveBatch");
  auto* rh = new QHBoxLayout(rg);
  // Both radio buttons have the same parent, so Qt keeps them exclusive. Checking the first one
  // right away means there is a choice from the start.
  rbBatchActive = new QRadioButton("Active", rg);
  rbBatchActive->setObjectName("rbBatchActive");
  rbBatchActive->setChecked(true);
  rbBatchNotActive = new QRadioButton("Not Active", rg);
  rbBatchNotActive->setObjectName("rbBatchNotActive");
  rh->addWidget(rbBatchActive);
  rh->addWidget(rbBatchNotActive);
  view->addWidget(rg);
  BatchOptionsButton = Button(p, "BatchOptionsButton", "Options...");
  BatchBackButton = Button(p, "BatchBackButton", "Back", "Back to the product");
  view->addWidget(BatchOptionsButton);
  view->addWidget(BatchBackButton);
  view->addStretch();
  v->addLayout(view);

  BatchFrame = new TframeProductBatch(p);
  // Replaces the three columns the frame sets up by itself and adds the active flag. The batch
  // name stays first because the first column is the one that stretches.
  BatchFrame->SetColumns({{TframeProductBatch::colBatch, "Batch"},
                          {TframeProductBatch::colQty, "Qty"},
                          {TframeProductBatch::colExpiry, "Sell By"},
                          {TframeProductBatch::colActive, "Active"}});
  // A shortcut to the grid inside BatchFrame, which owns it; don't delete it separately.
  BatchGrid = BatchFrame->dbgrdBatchGrid;
  // Without this policy a right click would not emit customContextMenuRequested, and the menu
  // connected below would not open.
  BatchGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  v->addWidget(BatchFrame, 1);

  connect(BatchBackButton, &QPushButton::clicked, this, [this] { PageControl1->setCurrentWidget(TabSheet1); });
  connect(BatchOptionsButton, &QPushButton::clicked, this, [this] {
    // The menu is looked up at the click, so pmBatchDetails has to exist by then, not while the
    // tab is being built. popup() wants screen coordinates, hence the mapping.
    pmBatchDetails->popup(BatchOptionsButton->mapToGlobal(BatchOptionsButton->rect().center()));
  });
  // A scrolling widget reports this position relative to its viewport. Mapping it from the grid
  // itself would shift the menu by the height of the header.
  connect(BatchGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmBatchDetails->popup(BatchGrid->viewport()->mapToGlobal(at)); });
}
