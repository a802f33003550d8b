// The scan, inventory and create pages: the three list views, their selection, totals and emptying.
#include <QtCore/QLocale>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "warehouse/MainU.h"

namespace warehouse {

namespace {

// Builds the scan, inventory and create pages and keeps three list views in step with the memory
// tables behind them. A table's rows become two-line texts through Fill, and each row carries its
// MemIndex as a tag. The check lists hold row positions, not MemIndex values, so they go stale as
// soon as rows move and are cleared after a delete or an emptying. Deleting therefore turns
// positions into tags first, changes the table, writes the caches and only then refreshes the
// view. BuildScanPages has to run before the other methods, since it creates the models and labels
// they use.
QPushButton* ListButton(const QString& caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setMinimumHeight(52);
  return b;
}

QListView* ListView(const char* name, QWidget* parent) {
  auto* v = new QListView(parent);
  v->setObjectName(name);
  // The view's own selection covers one row; ticking several rows is done through the separate
  // check lists that ItemClick changes.
  v->setSelectionMode(QAbstractItemView::SingleSelection);
  v->setUniformItemSizes(true);
  return v;
}

}  // namespace

// Pages are built first and signals connected last, because the connections use widgets from all
// three pages. Child widgets get their page as parent, so Qt deletes them with it.
void TTabbedwithNavigationForm::BuildScanPages() {
  tbScan = new QWidget;
  tbScan->setObjectName("tbScan");
  auto* outer = new QVBoxLayout(tbScan);
  outer->setContentsMargins(4, 4, 4, 4);
  tbcScanning = new QTabWidget(tbScan);
  tbcScanning->setObjectName("tbcScanning");
  tbcScanning->setStyleSheet("QTabBar::tab { min-height: 44px; min-width: 100px; }");
  outer->addWidget(tbcScanning);

  tbScan_Scan = new QWidget;
  {
    auto* l = new QVBoxLayout(tbScan_Scan);
    auto* top = new QHBoxLayout;
    SwitchScanning = new QCheckBox("Camera", tbScan_Scan);
    SwitchScanning->setObjectName("SwitchScanning");
    Switch1 = new QCheckBox("Ask quantity", tbScan_Scan);
    Switch1->setObjectName("Switch1");
    cbQTY = new QComboBox(tbScan_Scan);
    cbQTY->setObjectName("cbQTY");
    top->addWidget(SwitchScanning);
    top->addWidget(Switch1);
    top->addStretch(1);
    top->addWidget(new QLabel("Qty", tbScan_Scan));
    top->addWidget(cbQTY);
    l->addLayout(top);
    // Called between the top row and the list, because it appends its rows to this layout: the
    // call's place decides that the entry fields and the log sit above ListView2.
    BuildScanEntry(l);
    ListView2 = ListView("ListView2", tbScan_Scan);
    ListModel2 = new TListViewModel(FChecked_Scan, ListView2);
    ListView2->setModel(ListModel2);
    l->addWidget(ListView2, 1);
    Label13 = new QLabel("Item Count: 0", tbScan_Scan);
    Label13->setObjectName("Label13");
    l->addWidget(Label13);
    auto* buttons = new QHBoxLayout;
    Button2 = ListButton("Select all", "Button2", tbScan_Scan);
    Button3 = ListButton("Clear all", "Button3", tbScan_Scan);
    SpeedButton2 = ListButton("Delete", "SpeedButton2", tbScan_Scan);
    for (QPushButton* b : {Button2, Button3, SpeedButton2}) buttons->addWidget(b);
    l->addLayout(buttons);
  }
  tbcScanning->addTab(tbScan_Scan, "Scan");

  tbScan_Find = new QWidget;
  {
    auto* l = new QVBoxLayout(tbScan_Find);
    auto* top = new QHBoxLayout;
    cbInvQty = new QComboBox(tbScan_Find);
    cbInvQty->setObjectName("cbInvQty");
    top->addStretch(1);
    top->addWidget(new QLabel("Qty", tbScan_Find));
    top->addWidget(cbInvQty);
    edtInvQty = new QLineEdit("1", tbScan_Find);
    edtInvQty->setObjectName("edtInvQty");
    edtInvQty->setMaximumWidth(90);
    SpeedButton18 = ListButton("Add to scan list", "SpeedButton18", tbScan_Find);
    SpeedButton25 = ListButton("Scan", "SpeedButton25", tbScan_Find);
    // Inserted at position 0, so the button lands left of the stretch while the quantity controls
    // stay on the right.
    top->insertWidget(0, SpeedButton25);
    top->addWidget(edtInvQty);
    top->addWidget(SpeedButton18);
    l->addLayout(top);
    ListView3 = ListView("ListView3", tbScan_Find);
    ListModel3 = new TListViewModel(FChecked_Inventory, ListView3);
    ListView3->setModel(ListModel3);
    l->addWidget(ListView3, 1);
    Label14 = new QLabel("Item Count: 0", tbScan_Find);
    Label14->setObjectName("Label14");
    l->addWidget(Label14);
  }
  tbcScanning->addTab(tbScan_Find, "Inventory");

  tbScan_Create = new QWidget;
  {
    auto* l = new QVBoxLayout(tbScan_Create);
    tbcCreate = new QTabWidget(tbScan_Create);
    tbcCreate->setObjectName("tbcCreate");
    l->addWidget(tbcCreate);
    tbCreate_New = new QWidget;
    // Lays its grid on tbCreate_New and creates Switch2 to Switch4, so it must follow the creation
    // of that page and precede the loop over these switches below.
    BuildCreateEntry();
    tbcCreate->addTab(tbCreate_New, "New");
    tbCreate_List = new QWidget;
    auto* ll = new QVBoxLayout(tbCreate_List);
    ListView1 = ListView("ListView1", tbCreate_List);
    ListModel1 = new TListViewModel(FChecked, ListView1);
    ListView1->setModel(ListModel1);
    ll->addWidget(ListView1, 1);
    EditCount = new QLabel("Listed Items: 0  Item Count: 0", tbCreate_List);
    EditCount->setObjectName("EditCount");
    lbTotal = new QLabel(tbCreate_List);
    lbTotal->setObjectName("lbTotal");
    ll->addWidget(EditCount);
    ll->addWidget(lbTotal);
    auto* buttons = new QHBoxLayout;
    Button7 = ListButton("Select all", "Button7", tbCreate_List);
    Button8 = ListButton("Clear all", "Button8", tbCreate_List);
    SpeedButton5 = ListButton("Delete", "SpeedButton5", tbCreate_List);
    SpeedButton17 = ListButton("Next", "SpeedButton17", tbCreate_List);
    SpeedButton12 = ListButton("Labels", "SpeedButton12", tbCreate_List);
    for (QPushButton* b : {Button7, Button8, SpeedButton12, SpeedButton5, SpeedButton17}) buttons->addWidget(b);
    ll->addLayout(buttons);
    tbcCreate->addTab(tbCreate_List, "List");
  }
  tbcScanning->addTab(tbScan_Create, "Create");
  tbCHome->addWidget(tbScan);

  connect(Button2, &QPushButton::clicked, this, [this] { SelectAll(ListModel2, FChecked_Scan); });
  connect(Button3, &QPushButton::clicked, this, [this] { ClearAll(ListModel2, FChecked_Scan); });
  connect(Button7, &QPushButton::clicked, this, [this] { SelectAll(ListModel1, FChecked); });
  connect(Button8, &QPushButton::clicked, this, [this] { ClearAll(ListModel1, FChecked); });
  connect(SpeedButton2, &QPushButton::clicked, this, &TTabbedwithNavigationForm::DeleteScanItems);
  connect(SpeedButton5, &QPushButton::clicked, this, &TTabbedwithNavigationForm::DeleteCreateItem);
  connect(ListView1, &QListView::clicked, this, [this](const QModelIndex& i) { ItemClick(ListModel1, FChecked, i, false); });
  connect(ListView2, &QListView::clicked, this,
          [this](const QModelIndex& i) { ItemClick(ListModel2, FChecked_Scan, i, false); });
  // Passes true for one check at a time, as SpeedButton18Click adds a single product, the first
  // one checked.
  connect(ListView3, &QListView::clicked, this,
          [this](const QModelIndex& i) { ItemClick(ListModel3, FChecked_Inventory, i, true); });
  // The clicked signal fires for the user's own clicks and not for setChecked, so setting a switch
  // from code does not write the settings again.
  for (QCheckBox* s : {Switch2, Switch3, Switch4})
    connect(s, &QCheckBox::clicked, this, [this] { Guarded([this] { SaveAppSettings(); }); });
  // Has to come last: it connects the entry fields, the tabs and the buttons, all of which must
  // exist by now.
  ConnectScanEntry();
}

// Hands all rows to the model, with the MemIndex column as the source of each tag. Afterwards the
// table's cursor stands on the last row, so code that needs a certain record must locate it again
// after a refresh.
void TTabbedwithNavigationForm::Fill(TListViewModel* model, TWarehouseMemTable& table, TListViewModel::TText text) {
  model->Refill(table.AllRows(), table.FieldIndex("MemIndex"), std::move(text));
  table.Last();
}

void TTabbedwithNavigationForm::ShowCreateList() {
  TWarehouseMemTable& t = Lists.FDMemTable1;
  const int name = t.FieldIndex("PRODUCT_NAME"), qty = t.FieldIndex("QUANTITY"), stock = t.FieldIndex("STOCK_CODE"),
            cost = t.FieldIndex("COST_PRICE"), retail = t.FieldIndex("RETAIL_PRICE");
  double count = 0;
  const QLocale locale;
  // Quantities are read in the default locale, and text that is no number, zero and negative
  // values add nothing. With quantities 2, abc, -1 and 3 the count is 5, while the listed figure
  // still comes from the number of records.
  for (const QStringList& row : t.AllRows()) {
    bool ok = false;
    const double q = locale.toDouble(row.value(qty), &ok);
    if (ok && q > 0) count += q;
  }
  // The lambda copies only the column indexes, not the table reference, so it stays usable after
  // this method returns.
  Fill(ListModel1, t, [=](const QStringList& r) {
    return r.value(name).toUpper() + " QTY: " + r.value(qty) + "\n" + r.value(stock) + " Cost: " + r.value(cost) +
           " Retail:" + r.value(retail);
  });
  EditCount->setText("Listed Items: " + FloatText(t.RecordCount()) + "  Item Count: " + FloatText(count));
}

// Shows the scanned rows; the item count here is the number of records, not the sum of their
// quantities as in ShowCreateList.
void TTabbedwithNavigationForm::ShowScanList() {
  TWarehouseMemTable& t = Lists.mtStockTake;
  const int name = t.FieldIndex("PRODUCT_NAME"), code = t.FieldIndex("BAR_CODE"), qty = t.FieldIndex("QUANTITY"),
            stock = t.FieldIndex("InStock"), retail = t.FieldIndex("RETAIL_PRICE");
  Fill(ListModel2, t, [=](const QStringList& r) {
    return r.value(name).trimmed().toUpper() + " " + r.value(code) + "\nScan Qty: " + r.value(qty) +
           " In-Stock: " + r.value(stock) + " Retail: " + r.value(retail);
  });
  Label13->setText("Item Count: " + FloatText(t.RecordCount()));
}

void TTabbedwithNavigationForm::ShowProductList() {
  TWarehouseMemTable& t = Lists.mtProducts;
  const int name = t.FieldIndex("PRODUCTNAME"), retail = t.FieldIndex("RETAILPRICE"), qty = t.FieldIndex("QUANTITY");
  QList<int> codes;
  // The order is the order of preference. A row with no bar code, stock code A12 and part number
  // P7 shows A12; a row with none of the four ends in an empty code.
  for (const char* c : {"BAR_CODE", "STOCK_CODE", "PART_NUMBER", "COST_CODE"}) codes << t.FieldIndex(c);
  Fill(ListModel3, t, [=](const QStringList& r) {
    QString first;  // the row's first item code
    for (const int c : codes)
      if (!r.value(c).isEmpty()) {
        first = r.value(c);
        break;
      }
    return r.value(name).trimmed().toUpper() + "\nRetail: " + r.value(retail) + " QTY: " + r.value(qty) +
           " Code: " + first;
  });
  Label14->setText("Item Count: " + FloatText(t.RecordCount()));
}

// If building the text throws, setText is not reached and the label keeps its former totals.
void TTabbedwithNavigationForm::ShowCreateTotals() {
  Guarded([this] { lbTotal->setText(Lists.CreateTotalsText()); });
}

// Writes the caches after a row was added, then refills the view. The checks go before the refill,
// so no old position marks a row that has taken its place.
void TTabbedwithNavigationForm::SaveScanList() {
  Guarded([this] { Lists.SaveScanCaches(); });
  FChecked_Scan.clear();
  ShowScanList();
}

// Asks nothing and keeps no copy; ClickEmptyScanList does both beforehand. The table is emptied
// before the caches are saved, so they are written from the empty list.
void TTabbedwithNavigationForm::EmptyScanList() {
  Lists.mtStockTake.EmptyDataSet();
  ListModel2->Clear();
  FChecked_Scan.clear();
  Label13->setText("Item Count: 0");
  Guarded([this] { Lists.SaveScanCaches(); });
}

void TTabbedwithNavigationForm::ClickEmptyScanList() {
  if (platform::MessageDlg("WARNING! You are about to delete your entire list of Scanned Items?",
                           platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
    return;
  bool copied = false;
  Guarded([&] {
    // The flag is set only after the copy call returns, so an exception in it leaves copied false
    // and the list in place.
    Lists.SaveDeleteAllCopy(Lists.mtStockTake, kScanCache);
    copied = true;
  });
  // Without its copy the list is kept.
  if (copied) EmptyScanList();
}

void TTabbedwithNavigationForm::EmptyCreateList() {
  // The list is brought to the front before the question, so the user sees what would be deleted.
  ShowCreatePage();
  tbcCreate->setCurrentWidget(tbCreate_List);
  if (platform::MessageDlg("WARNING! You are about to delete your entire list of Created Items?",
                           platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
    return;
  bool copied = false;
  Guarded([&] {
    Lists.SaveDeleteAllCopy(Lists.FDMemTable1, kCreateCache);
    copied = true;
  });
  // As with the scan list, nothing is removed until the copy has been written.
  if (!copied) return;
  Lists.FDMemTable1.EmptyDataSet();
  ListModel1->Clear();
  FChecked.clear();
  EditCount->setText("Listed Items: 0  Item Count: 0");
  Guarded([this] { Lists.SaveCreateCaches(); });
}

// Deletes every checked row, not just the highlighted one, after one question for all of them.
void TTabbedwithNavigationForm::DeleteScanItems() {
  if (platform::MessageDlg("Would you like to delete the selected item(s)?", platform::MsgType::Information,
                           platform::mbYesNo) != platform::mrYes)
    return;
  QList<int> indexes;
  // Tags are collected before the table changes, while positions still match rows. If rows 0 and 2
  // are checked and carry tags 5 and 9, DeleteRows gets 5 and 9.
  for (int i = 0; i < ListModel2->Count(); ++i)
    if (ListModel2->Checked(i)) indexes << ListModel2->Tag(i);
  Lists.DeleteRows(Lists.mtStockTake, indexes);
  Guarded([this] { Lists.SaveScanCaches(); });
  FChecked_Scan.clear();
  ShowScanList();
}

// Works on the highlighted row of ListView1 and ignores the checks, unlike DeleteScanItems.
void TTabbedwithNavigationForm::DeleteCreateItem() {
  const QModelIndex item = ListView1->currentIndex();
  // A view can have a current index that is not selected, so both conditions are tested before a
  // row is taken for deletion.
  if (!item.isValid() || !ListView1->selectionModel()->isSelected(item)) {
    platform::ShowMessage("Please select an item to delete");
    return;
  }
  if (platform::MessageDlg("Would you like to delete the selected item: " + ListModel1->Text(item.row()),
                           platform::MsgType::Information, platform::mbYesNo) != platform::mrYes)
    return;
  // The tag must be read here, before RemoveRow takes the row out of the model; afterwards the
  // same position would belong to the next item.
  Lists.DeleteRows(Lists.FDMemTable1, {ListModel1->Tag(item.row())});
  Guarded([this] { Lists.SaveCreateCaches(); });
  ListModel1->RemoveRow(item.row());
  ShowCreateTotals();
  // Rows below the removed one moved up by one, so the old check positions no longer fit.
  FChecked.clear();
  ListModel1->ChecksChanged();
}

void TTabbedwithNavigationForm::SaveMenuClick() {
  // Set before the backup call, which thus runs with this count; SpeedButton3Click calls the same
  // backup with the count as it stands.
  Lists.fAutoSavecount = 1000;
  Lists.BackupCreateList();
  platform::ShowMessage("Saved files: " + fDoc_FilePath + "temp");
}

void TTabbedwithNavigationForm::SelectAll(TListViewModel* model, QList<int>& checked) {
  for (int i = 0; i < model->Count(); ++i)
    if (!checked.contains(i)) checked << i;
  model->ChecksChanged();
}

// Removes the positions of the model's present rows one by one, then tells the model once.
void TTabbedwithNavigationForm::ClearAll(TListViewModel* model, QList<int>& checked) {
  for (int i = 0; i < model->Count(); ++i) checked.removeAll(i);
  model->ChecksChanged();
}

// Toggles the clicked row. With onlyOne and row 2 checked, a click on row 5 leaves just 5, and a
// second click on 5 leaves nothing checked. The other lists collect any number of rows.
void TTabbedwithNavigationForm::ItemClick(TListViewModel* model, QList<int>& checked, const QModelIndex& item,
                                          bool onlyOne) {
  const int at = item.row();
  if (!item.isValid() || at >= model->Count()) return;
  if (checked.contains(at)) checked.removeAll(at);
  else {
    if (onlyOne) ClearAll(model, checked);
    checked << at;
  }
  model->ChecksChanged();
}

}  // namespace warehouse
