// The scan field and its log, the inventory add, the create page's form and the camera path: thin
// handlers over the plain functions of WarehouseScan.
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "warehouse/MainU.h"
#include "warehouse/PrintRequests.h"
#include "warehouse/WarehouseScan.h"

namespace warehouse {

namespace {

// Turns codes into scan list rows and form input into create list rows. A code from the scan
// field, a camera frame or an inventory pick goes through ProcessScan, which stores the found item
// in the form's fields; SpeedButton1Click then builds a row from those fields and resets them.
// SpeedButton3Click checks the create form, adds one row or a numbered run, and prints labels if
// asked. Both paths change the table first, then save the caches and refresh the view. The two
// Build methods must run before ConnectScanEntry, which uses their widgets.
QPushButton* EntryButton(const QString& caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setMinimumHeight(48);
  return b;
}

QLineEdit* EntryEdit(const char* name, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  return e;
}

QComboBox* EntryCombo(const char* name, QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->setEditable(true);
  // An editable combo box would otherwise add typed text to its list on Enter; here the text stays
  // in the edit field only.
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

}  // namespace

// Appends the scan row, the quantity row and the log to the caller's layout. The widgets are
// children of tbScan_Scan, which must therefore exist already.
void TTabbedwithNavigationForm::BuildScanEntry(QBoxLayout* page) {
  auto* scan = new QHBoxLayout;
  edtWinBarcodeScan = EntryEdit("edtWinBarcodeScan", tbScan_Scan);
  edtWinBarcodeScan->setPlaceholderText("Scan or type a code");
  SpeedButton15 = EntryButton("Find", "SpeedButton15", tbScan_Scan);
  scan->addWidget(edtWinBarcodeScan, 1);
  scan->addWidget(SpeedButton15);
  page->addLayout(scan);
  auto* add = new QHBoxLayout;
  edtQTYScan = EntryEdit("edtQTYScan", tbScan_Scan);
  edtQTYScan->setText("1");
  edtQTYScan->setMaximumWidth(90);
  SpeedButton1 = EntryButton("Add", "SpeedButton1", tbScan_Scan);
  SpeedButton16 = EntryButton("Inventory", "SpeedButton16", tbScan_Scan);
  add->addWidget(new QLabel("Scan Qty", tbScan_Scan));
  add->addWidget(edtQTYScan);
  add->addWidget(SpeedButton1, 1);
  add->addWidget(SpeedButton16);
  page->addLayout(add);
  Memo1 = new QPlainTextEdit(tbScan_Scan);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setMaximumHeight(96);
  page->addWidget(Memo1);
}

// Lays out the create form on a grid. The row counter goes up in the call that places the last
// widget of a row, so a widget added after that call lands one row lower.
void TTabbedwithNavigationForm::BuildCreateEntry() {
  QWidget* p = tbCreate_New;
  auto* g = new QGridLayout(p);
  Switch2 = new QCheckBox("Print label when adding item", p);
  Switch2->setObjectName("Switch2");
  Switch3 = new QCheckBox("GRV", p);
  Switch3->setObjectName("Switch3");
  Switch4 = new QCheckBox("Enable auto complete", p);
  Switch4->setObjectName("Switch4");
  // Auto complete starts switched on; Edit1KeyUp reads this state on each edit.
  Switch4->setChecked(true);
  edtGRV = EntryEdit("edtGRV", p);
  edtVAT = EntryEdit("edtVAT", p);
  Edit1 = EntryCombo("Edit1", p);
  Edit2 = EntryEdit("Edit2", p);
  edtRepeat = EntryEdit("edtRepeat", p);
  Edit3 = EntryEdit("Edit3", p);
  Edit6 = EntryEdit("Edit6", p);
  Edit4 = EntryEdit("Edit4", p);
  Edit5 = EntryEdit("Edit5", p);
  cb_Supplier = EntryCombo("cb_Supplier", p);
  cb_ProductGroup = EntryCombo("cb_ProductGroup", p);
  cb_Category = EntryCombo("cb_Category", p);
  SpeedButton13 = EntryButton("Next code", "SpeedButton13", p);
  SpeedButton3 = EntryButton("Add to list", "SpeedButton3", p);
  SpeedButton11 = EntryButton("Print label", "SpeedButton11", p);
  auto label = [p](const QString& caption) { return new QLabel(caption, p); };
  int row = 0;
  g->addWidget(label("Item name"), row, 0);
  g->addWidget(Edit1, row++, 1, 1, 3);
  g->addWidget(label("Item code"), row, 0);
  g->addWidget(Edit2, row, 1);
  g->addWidget(SpeedButton13, row, 2);
  g->addWidget(edtRepeat, row++, 3);
  edtRepeat->setPlaceholderText("Repeat");
  g->addWidget(label("Cost incl"), row, 0);
  g->addWidget(Edit3, row, 1);
  g->addWidget(label("Wholesale"), row, 2);
  g->addWidget(Edit6, row++, 3);
  g->addWidget(label("Retail"), row, 0);
  g->addWidget(Edit4, row, 1);
  g->addWidget(label("Quantity"), row, 2);
  g->addWidget(Edit5, row++, 3);
  g->addWidget(label("Supplier"), row, 0);
  g->addWidget(cb_Supplier, row, 1);
  g->addWidget(label("Group"), row, 2);
  g->addWidget(cb_ProductGroup, row++, 3);
  g->addWidget(label("Category"), row, 0);
  g->addWidget(cb_Category, row++, 1);
  g->addWidget(Switch2, row, 0, 1, 2);
  g->addWidget(Switch4, row++, 2, 1, 2);
  g->addWidget(Switch3, row, 0);
  g->addWidget(label("GRV Number"), row, 1);
  g->addWidget(edtGRV, row++, 2, 1, 2);
  g->addWidget(label("GRV VAT%"), row, 1);
  g->addWidget(edtVAT, row++, 2, 1, 2);
  g->addWidget(SpeedButton3, row, 0, 1, 3);
  g->addWidget(SpeedButton11, row++, 3);
  // After ten rows the counter stands at 10, one past the last used row. Giving that empty row the
  // stretch keeps the form together at the top.
  g->setRowStretch(row, 1);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
}

void TTabbedwithNavigationForm::ConnectScanEntry() {
  // Starts with no item held, so pressing Add before a scan ends in the "Scan Item First" message.
  ResetScannedItem();
  // Shared by Enter and the Find button. The text is selected afterwards, so the next scan
  // replaces it instead of being appended.
  const auto scan = [this] {
    ProcessScan(edtWinBarcodeScan->text());
    edtWinBarcodeScan->selectAll();
  };
  connect(edtWinBarcodeScan, &QLineEdit::returnPressed, this, scan);
  edtWinBarcodeScan->installEventFilter(this);
  connect(SpeedButton15, &QPushButton::clicked, this, scan);
  connect(SpeedButton1, &QPushButton::clicked, this, &TTabbedwithNavigationForm::SpeedButton1Click);
  connect(cbQTY, &QComboBox::textActivated, this, [this](const QString& v) { edtQTYScan->setText(v); });
  // Sets both quantity fields, because SpeedButton1Click reads edtQTYScan even when the item comes
  // from the inventory page.
  connect(cbInvQty, &QComboBox::textActivated, this, [this](const QString& v) {
    edtQTYScan->setText(v);
    edtInvQty->setText(edtQTYScan->text());
  });
  // Fires for typing only, not for setText, so the setText calls on this field do not come back
  // through here.
  connect(edtInvQty, &QLineEdit::textEdited, this, [this](const QString& v) { edtQTYScan->setText(v); });
  connect(SpeedButton18, &QPushButton::clicked, this, &TTabbedwithNavigationForm::SpeedButton18Click);
  connect(SpeedButton16, &QPushButton::clicked, this, [this] { tbcScanning->setCurrentWidget(tbScan_Find); });
  connect(SpeedButton25, &QPushButton::clicked, this, [this] { tbcScanning->setCurrentWidget(tbScan_Scan); });
  connect(SpeedButton17, &QPushButton::clicked, this, &TTabbedwithNavigationForm::ShowHome);
  connect(SpeedButton11, &QPushButton::clicked, this, &TTabbedwithNavigationForm::SpeedButton11Click);
  connect(SpeedButton12, &QPushButton::clicked, this, &TTabbedwithNavigationForm::SpeedButton12Click);
  // Leaving the scan page stops the camera.
  connect(tbcScanning, &QTabWidget::currentChanged, this, [this] {
    if (tbcScanning->currentWidget() != tbScan_Scan) SwitchScanning->setChecked(false);
  });
  connect(SwitchScanning, &QCheckBox::toggled, this, &TTabbedwithNavigationForm::SwitchScanningSwitch);
  connect(Switch1, &QCheckBox::toggled, this, &TTabbedwithNavigationForm::SwitchScanningSwitch);
  // Enter is taken before the combo box passes it on again, so that it runs once.
  Edit1->lineEdit()->installEventFilter(this);
  // Also limited to typing: the completion that Edit1KeyUp writes into the field does not trigger
  // it again.
  connect(Edit1->lineEdit(), &QLineEdit::textEdited, this, &TTabbedwithNavigationForm::Edit1KeyUp);
  const std::vector<std::pair<QLineEdit*, QLineEdit*>> chain{
      {Edit2, edtRepeat}, {edtRepeat, Edit3}, {Edit3, Edit6}, {Edit6, Edit4}, {Edit4, Edit5}};
  // Enter walks through the form: item code, repeat, cost, wholesale, retail, quantity. From
  // quantity it adds the item, by the connection that follows.
  for (const auto& [from, to] : chain) connect(from, &QLineEdit::returnPressed, to, [to] { to->setFocus(); });
  connect(Edit5, &QLineEdit::returnPressed, this, &TTabbedwithNavigationForm::SpeedButton3Click);
  connect(SpeedButton3, &QPushButton::clicked, this, &TTabbedwithNavigationForm::SpeedButton3Click);
  connect(SpeedButton13, &QPushButton::clicked, this, &TTabbedwithNavigationForm::SpeedButton13Click);
}

// Puts the newest line on top. The first line goes in without a line break, so the log never ends
// in an empty line.
void TTabbedwithNavigationForm::MemoLog(const QString& pLine) {
  Memo1->setPlainText(Memo1->toPlainText().isEmpty() ? pLine : pLine + "\n" + Memo1->toPlainText());
}

void TTabbedwithNavigationForm::ResetScannedItem() {
  fLastScan.clear();
  fProductName.clear();
  fItemCode.clear();
  fProd_GUID.clear();
  // Price and stock are kept as text, and "0" rather than empty text stands for no item.
  fRetailPrice = fInsTock = QStringLiteral("0");
}

bool TTabbedwithNavigationForm::FindScannedItem(const QString& pCode) {
  // The namespace is needed because this method has the same name as the plain function and hides
  // it.
  const RScannedItem item = warehouse::FindScannedItem(Lists, pCode);
  // The fields are overwritten whether or not an item was found, so nothing of the previous scan
  // remains. Callers that ignore the result, such as ProcessScan, rely on that.
  fLastScan = item.fLastScan;
  fProductName = item.fProductName;
  fItemCode = item.fItemCode;
  fRetailPrice = item.fRetailPrice;
  fInsTock = item.fInsTock;
  fProd_GUID = item.fProd_GUID;
  return item.Found;
}

// Looks up the code, logs the outcome and readies the create page's "New" tab with an empty name.
// It adds nothing to the scan list; that takes SpeedButton1Click.
void TTabbedwithNavigationForm::ProcessScan(const QString& pCode) {
  FindScannedItem(pCode);
  MemoLog(" In-Stock: " + fInsTock + " " + fProductName + " " + fLastScan);
  Edit1->setEditText({});
  tbcCreate->setCurrentWidget(tbCreate_New);
  // With "Ask quantity" on, the quantity list opens at once, and the choice made there is copied
  // into edtQTYScan.
  if (Switch1->isChecked()) {
    cbQTY->setFocus();
    cbQTY->showPopup();
  }
}

void TTabbedwithNavigationForm::SpeedButton1Click() {
  // Both tests matter: the field may hold text that was never looked up, and the item fields are
  // empty again after each successful add.
  if (edtWinBarcodeScan->text().trimmed().isEmpty() || fProductName.trimmed().isEmpty()) {
    MemoLog("Scan Item First");
    return;
  }
  if (edtQTYScan->text().isEmpty()) edtQTYScan->setText("1");
  const QString qty = edtQTYScan->text();
  MemoLog("Added: " + qty + " " + fProductName + " " + fLastScan);
  Edit5->setText(qty);
  double q = 0;
  // The amount is read only to prove that the text is a number; the row gets the text itself.
  if (!ReadAmount(qty, q)) {
    platform::ShowMessage("Qty is not valid. Try changing your decimal separator.");
    return;
  }
  RScanRow r;
  r.pName = fProductName;
  r.pProd_GUID = fProd_GUID;
  r.pItemCode = fLastScan;
  r.pType = "stocktake";
  r.pStatus = "pending";
  r.pRetailPrice = fRetailPrice;
  r.pQuantity = qty;
  r.pInsTock = fInsTock;
  r.pVOIDDATE = platform::Clock::Now();
  r.pPrompt = true;
  // A refused row leaves the caches alone and keeps the scanned item, so Add can be pressed again
  // without another scan.
  if (!Lists.AddScanToExportTable(r)) return;
  SaveScanList();
  // When the add comes from the inventory page the scan field is hidden, and the focus is left
  // where it is.
  if (edtWinBarcodeScan->isVisible()) {
    edtWinBarcodeScan->setFocus();
    edtWinBarcodeScan->selectAll();
  }
  // Forgetting the item makes each add need a scan of its own, so a second press of Add does not
  // add it twice.
  ResetScannedItem();
}

// Adds the checked product by sending it through the same path as a typed code: fill the scan
// field, ProcessScan, SpeedButton1Click. The inventory quantity is copied first, because that path
// reads edtQTYScan.
void TTabbedwithNavigationForm::SpeedButton18Click() {
  edtQTYScan->setText(edtInvQty->text());
  if (ListModel3->Count() == 0) return;
  int at = -1;
  for (int i = 0; i < ListModel3->Count() && at < 0; ++i)
    if (ListModel3->Checked(i)) at = i;
  if (at < 0) {
    platform::ShowMessage("Select an item to add");
    return;
  }
  const int tag = ListModel3->Tag(at);
  TWarehouseMemTable& p = Lists.mtProducts;
  // Finds the record by MemIndex, compared as text, since the list position says nothing about the
  // table's cursor.
  const auto locate = [&] {
    return p.Locate([&](const TWarehouseMemTable& t, int r) {
      return t.Row(r).value(t.FieldIndex("MemIndex")) == QString::number(tag);
    });
  };
  if (!locate()) return;
  const QString name = p.Value("PRODUCTNAME");
  if (platform::MessageDlg("Add " + name + " Qty: " + edtQTYScan->text() + " to Scan list?",
                           platform::MsgType::Information, platform::mbYesNo) != platform::mrYes)
    return;
  // Located again after the question, so the code is taken from this product even if the cursor
  // moved meanwhile, as Fill moves it to the last row.
  if (!locate()) return;
  const QString code = Lists.FirstItemCode();
  // A product without any item code is looked up by its name instead.
  edtWinBarcodeScan->setText(code.isEmpty() ? name : code);
  ProcessScan(edtWinBarcodeScan->text());
  SpeedButton1Click();
}

void TTabbedwithNavigationForm::SpeedButton13Click() {
  const QString code = QString::number(NextStockCode(Lists.FDMemTable1));
  Edit2->setText(code);
  platform::ShowMessage("The next available Stock Code is: " + code);
  Edit2->selectAll();
}

void TTabbedwithNavigationForm::PrepareNextStockCode() {
  const QString name = Edit1->currentText();
  // Takes everything after the first comma as the cost. "Bolt M6, 12,50" puts "12,50" into Edit3,
  // so a decimal comma survives; without a comma the cost field is left alone.
  if (const int comma = name.indexOf(u','); comma >= 0) Edit3->setText(name.mid(comma + 1).trimmed());
  SpeedButton13Click();
  // Focus is set after SpeedButton13Click, whose message would otherwise take it away from the
  // code field.
  Edit2->setFocus();
  Edit2->selectAll();
}

void TTabbedwithNavigationForm::Edit1KeyUp() {
  const QString completed = AutoComplete(flookupList, Edit1->currentText(), Switch4->isChecked());
  if (completed.isEmpty()) return;
  Edit1->setEditText(completed);
  // The cursor goes behind the completed text, so typing carries on at its end.
  Edit1->lineEdit()->setCursorPosition(int(completed.size()));
}

// Repairs or refuses the input first, then adds rows, and touches caches, list and backup only
// once rows were handled. Any early return leaves the form as it is, apart from amounts already
// set to 0.
void TTabbedwithNavigationForm::SpeedButton3Click() {
  if (Edit1->currentText().trimmed().isEmpty()) {
    platform::ShowMessage("Please enter item name");
    return;
  }
  // Empty or unreadable prices become 0 instead of stopping the add; supplier, group and category
  // below are required.
  for (QLineEdit* e : {Edit3, Edit4, Edit6}) {
    double v = 0;
    if (e->text().isEmpty() || !ReadAmount(e->text(), v)) e->setText("0");
  }
  if (Edit5->text().isEmpty() || !IsInteger(Edit5->text())) Edit5->setText("0");
  for (const auto& [box, text] : {std::pair{cb_Supplier, "Please enter supplier name"},
                                  std::pair{cb_ProductGroup, "Please enter product group"},
                                  std::pair{cb_Category, "Please enter product category"}})
    if (box->currentText().trimmed().isEmpty()) {
      platform::ShowMessage(text);
      return;
    }
  // The GRV number is demanded only while the GRV switch is on.
  if (Switch3->isChecked() && edtGRV->text().trimmed().isEmpty()) {
    platform::ShowMessage("Please enter a GRV number");
    return;
  }
  // The typed name may carry a price after a comma, which PrepareNextStockCode reads; only the
  // part before it goes into the rows.
  const QString name = NameBeforeComma(Edit1->currentText());
  RCreateRow row;
  row.Description = name;
  row.VatInc = "yes";
  row.CostPrice = AmountOrZero(CostExcludingVat(Edit3->text(), edtVAT->text()));
  row.WholesalePrice = AmountOrZero(Edit6->text());
  row.RetailPrice = AmountOrZero(Edit4->text());
  row.Quantity = Edit5->text().trimmed().toInt();
  row.Group = cb_ProductGroup->currentText();
  row.Category = cb_Category->currentText();
  row.Supplier = cb_Supplier->currentText();
  QList<RLabelItem> labels;
  bool stored = false;

  if (!edtRepeat->text().isEmpty()) {
    qint64 count = 0, first = 0;
    // The count and the first code are both needed as numbers, because the codes of a run are
    // calculated. In the single add below, the code may be any text.
    if (!IsInteger(edtRepeat->text(), &count) || !IsInteger(Edit2->text(), &first)) {
      platform::ShowMessage("When using Repeat, Item code and Repeat value must be a number");
      return;
    }
    if (count < 1) {
      platform::ShowMessage("Repeat can not be less than 1");
      return;
    }
    if (first < 1) {
      platform::ShowMessage("Item code can not be less than 1");
      return;
    }
    if (platform::MessageDlg(edtRepeat->text() + " items will be added to your list. The item code will be incremented by 1",
                             platform::MsgType::Information, platform::mbYesNo) != platform::mrYes)
      return;
    // Codes run upward from the first one. Name Bolt, code 100 and repeat 3 give "Bolt 100", "Bolt
    // 101" and "Bolt 102", with stock codes 100 to 102.
    for (qint64 n = 0; n < count; ++n) {
      const QString code = QString::number(first + n);
      row.Name = name + " " + code;
      row.StockCode = code;
      // The user has already agreed to the whole run, so the rows are added with prompting off; a
      // single item is added with it on.
      row.Prompt = false;
      // A row that is refused gets no label, and the run goes on with the next code.
      if (Lists.AddValueToExportTable(row) && Switch2->isChecked())
        labels << RLabelItem{row.Name, code, Edit4->text(), "R", "1"};
    }
    stored = true;
  } else {
    if (platform::MessageDlg("Add " + name + " to your list?", platform::MsgType::Information, platform::mbYesNo) !=
        platform::mrYes)
      return;
    row.Name = name + " " + Edit2->text();
    row.StockCode = Edit2->text();
    row.Prompt = true;
    // Here a refusal ends the method, so no label is printed and the caches stay as they were.
    if (!Lists.AddValueToExportTable(row)) return;
    // One copy: a count of 0 would print nothing for the label asked for.
    if (Switch2->isChecked()) labels << RLabelItem{name, Edit2->text(), Edit4->text(), "R", "1"};
    stored = true;
  }
  if (!stored) return;
  if (Switch2->isChecked()) {
    fJsonString = BuildLabelJson(labels);
    PrintLabels({});
  }
  // Saved before the view and the backup are brought up to date, when all rows of a run are in the
  // table.
  Guarded([this] { Lists.SaveCreateCaches(); });
  ShowCreateList();
  Lists.BackupCreateList();
  Edit1->setFocus();
  // The form keeps its values for a similar next item; with the name selected, typing replaces it.
  Edit1->lineEdit()->selectAll();
}

void TTabbedwithNavigationForm::SwitchScanningSwitch() {
  // No camera is driven in this build: codes come from the scan field or CameraFrame.
}

// Uses the first code of the frame and ignores further ones. A frame without a code changes
// nothing, so the last scanned item stays ready. The field is filled too, because
// SpeedButton1Click refuses to add while it is empty.
void TTabbedwithNavigationForm::CameraFrame(const QImage& pImage) {
  const QStringList codes = ReadBarcodes(pImage);
  if (codes.isEmpty()) return;
  edtWinBarcodeScan->setText(codes.first());
  ProcessScan(codes.first());
}

}  // namespace warehouse
