// Page "2: Printing" of the settings editor: the receipt and invoice settings, the installed printers with
// their right-click assignment, the kitchen, bar, order-label and label printers; the invoice header and
// statement date of page "1: Company"; the tabs "KDS" and "Loyalty QR code" of page "7. Integration".
#include <QtCore/QFileInfo>
#include <functional>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ProgramPictures.h"
#include "pos/entry/ButtonProductU.h"
#include "pos/settings/PrintingSettings.h"
#include "pos/settings/ProgramOptionU.h"
#include "shared/DBConnectionModU.h"

using namespace options;

// Builds the printing controls in code, ties them to settings by name, refills them when shown and
// carries a chosen printer into a field. BuildPrintingPage needs the pages, their grid layouts,
// Button5 and CutBox1 to exist already, because it rearranges them; ShowPrintingPage then works on
// the widgets built here and expects the bound values to be loaded. Menu actions end in
// AssignPrinter, which copies the selected name of ListBox1 into the field named by the action.
// The two label file buttons take another path: they hand their choice straight to MainForm. Qt
// parents own the widgets, so nothing is deleted by hand.
void TProgramOptionForm::BuildPrintingPage() {
  QWidget* page = Pages[pgPrinting];
  // One name serves both as the object name and as the key given to Bind, so changing a name in
  // the tables below changes which setting the box is tied to, not just how the widget is found.
  const auto box = [this](const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(name);
    Bind(b, name);
    return b;
  };
  // Returns the edit it was given, so the call can be wrapped around Edit inside an addWidget or
  // addRow. Only the maximum is set; the layout may still make the field narrower.
  const auto narrow = [](QLineEdit* e, int width) {
    e->setMaximumWidth(width);
    return e;
  };

  // ---- the installed printers, the help button and the store's locations ----
  auto* printers = new QGroupBox("Installed printers", page);
  auto* printersLayout = new QGridLayout(printers);
  ListBox1 = new QListWidget(printers);
  ListBox1->setObjectName("ListBox1");
  ListBox1->setToolTip("Use mouse right click to allocate printer");
  // Without this policy the list would not emit customContextMenuRequested, and the assignment
  // menu connected further down would never open.
  ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  FindStockItem = new QPushButton("?", printers);
  FindStockItem->setObjectName("FindStockItem");
  FindStockItem->setToolTip("How to assign a printer");
  FindStockItem->setMaximumWidth(32);
  cbLocBar = new QListWidget(printers);
  cbLocBar->setObjectName("cbLocBar");
  cbLocBar->setToolTip("The names to type into \"Location Qty Deduct\"");
  printersLayout->addWidget(new QLabel("Right click to assign", printers), 0, 0);
  printersLayout->addWidget(FindStockItem, 0, 1);
  printersLayout->addWidget(ListBox1, 1, 0, 1, 2);
  printersLayout->addWidget(new QLabel("System Locations", printers), 2, 0, 1, 2);
  printersLayout->addWidget(cbLocBar, 3, 0, 1, 2);
  printersLayout->setRowStretch(1, 2);
  printersLayout->setRowStretch(3, 1);

  // ---- the receipt ----
  auto* receipt = new QGroupBox("Receipt (slip)", page);
  auto* receiptLayout = new QGridLayout(receipt);
  auto* printerFields = new QFormLayout;
  printerFields->addRow("Receipt (slip) printer (used to open cash drawer)", Edit(row::ReceiptPrinter, receipt));
  printerFields->addRow("Invoice (large) printer", Edit(row::InvoicePrinter, receipt));
  receiptLayout->addLayout(printerFields, 0, 0, 1, 2);
  const std::pair<const char*, const char*> boxes[] = {
      {"VATBox", "Prices on slip Excl VAT"},      {"StockBox", "Show item code"},
      {"InvoiceBox", "Invoice for Restaurant"},   {"DiscBox", "Show Disc %"},
      {"PrintSlipBox", "Always print receipt"},   {"TPBox", "Only show total"},
      {"DPromptBox", "Display invoice prompt"},   {"SlipShowBox", "Show image"},
      {"PromptBox", "Print Prompt YES"},          {"cbShowVAT", "Show VAT"},
      {"cbTaxes", "Show Taxes on receipt"},       {"SlipUnitPBox", "Show Unit Price"},
      {"cbShowCost", "Show Cost and Profit"},     {"cbNewSlip", "New"},
      {"cbPrintClientSlip", "Print Client Payment Slip"}};
  int i = 0;
  for (const auto& [name, caption] : boxes) {
    // Fills two columns from row 1, as row 0 holds the printer fields: i = 0 lands in row 1,
    // column 0, and i = 3 in row 2, column 1. The order of the table is therefore the order on
    // screen.
    receiptLayout->addWidget(box(name, caption, receipt), 1 + i / 2, i % 2);
    ++i;
  }
  // The first row below the boxes, with an odd count rounded up. The 15 boxes end in row 8 (i =
  // 14, 1 + 14 / 2), and 1 + 16 / 2 gives 9. A box added to the table moves the number fields down
  // by itself.
  const int numbersRow = 1 + (i + 1) / 2;
  auto* numbers = new QGridLayout;
  const std::pair<const char*, const char*> fields[] = {
      {"edtSlipNo", "No of slips to print on close"},   {"MargEdit", "Receipt left margin"},
      {"edtCashupMargRight", "Cashup right margin"},    {"TotalSfitEdit", "Custom receipt shift \"Total\" (*0)"},
      {"PWrapLengthEdit", "Product line display wrap length"}, {"PLengthEdit", "Max product name length"}};
  i = 0;
  for (const auto& [name, caption] : fields) {
    // Each entry takes two grid columns, the caption and then its edit. For i = 3 that is row 1,
    // with the caption in column 2 and the edit in column 3.
    numbers->addWidget(new QLabel(caption, receipt), i / 2, (i % 2) * 2);
    numbers->addWidget(narrow(Edit(name, receipt), 56), i / 2, (i % 2) * 2 + 1);
    ++i;
  }
  receiptLayout->addLayout(numbers, numbersRow, 0, 1, 2);
  // The empty row under the numbers takes the spare height, so the boxes stay packed at the top.
  receiptLayout->setRowStretch(numbersRow + 1, 1);

  // ---- the invoices ----
  auto* invoices = new QGroupBox("Invoices", page);
  auto* invoiceLayout = new QVBoxLayout(invoices);
  InvGroup = new QGroupBox("Invoice - default type", invoices);
  InvGroup->setObjectName(row::InvGroup);
  auto* kinds = new QVBoxLayout(InvGroup);
  // The buttons get no object names, so inside the group only their order and caption tell them
  // apart. They are created before Bind is called, so the group is complete when it is bound.
  for (const char* caption : {"Cash slip - receipt printer", "A4 page - office printer", "Dot matrix or other printer"})
    kinds->addWidget(new QRadioButton(caption, InvGroup));
  Bind(InvGroup, row::InvGroup);
  invoiceLayout->addWidget(InvGroup);
  invoiceLayout->addWidget(box("InvBox", "Prompt to print either large A4 or Receipt", invoices));
  invoiceLayout->addWidget(box("A4DiscBox", "A4 page invoice show discount", invoices));
  invoiceLayout->addWidget(box("InvA4PriceIncl", "A4 Page invoice list Price Incl VAT", invoices));
  invoiceLayout->addWidget(box("InvDiscBox", "Invoice for dot matrix show discount", invoices));
  auto* dotMatrix = new QFormLayout;
  dotMatrix->addRow("Products per Page", narrow(Edit(row::ProductsPerPage, invoices), 72));
  dotMatrix->addRow("Page Length (mm)", narrow(Edit(row::PageLength, invoices), 72));
  dotMatrix->addRow("Top Margin", narrow(Edit("TopMEdit", invoices), 72));
  invoiceLayout->addLayout(dotMatrix);
  invoiceLayout->addStretch();

  // ---- the kitchen, bar, order-label and label printers ----
  pcPrinters = new QTabWidget(page);
  pcPrinters->setObjectName("pcPrinters");
  for (const char* tab : {"Kitchen", "Bar"}) {
    auto* w = new QWidget(pcPrinters);
    w->setObjectName(QString(tab) + "Tab");
    auto* grid = new QGridLayout(w);
    const char* const heads[] = {"Printer", "User Descriptions", "Copies", "Location Qty Deduct"};
    for (int c = 0; c < 4; ++c) grid->addWidget(new QLabel(heads[c], w), 0, c + 1);
    // Row 0 holds the headings. The counter moves only for slots that belong to this tab, so
    // skipped slots leave no gaps.
    int r = 1;
    for (const RPrinterSlot& s : PrinterSlots()) {
      // Compares the text, not the pointers. A slot's Tab must spell "Kitchen" or "Bar" exactly,
      // including case; a slot with another value would appear on neither tab.
      if (QLatin1String(s.Tab) != QLatin1String(tab)) continue;
      grid->addWidget(new QLabel(s.Caption, w), r, 0);
      grid->addWidget(Edit(s.Printer, w), r, 1);
      grid->addWidget(Edit(s.Name, w), r, 2);
      grid->addWidget(narrow(Edit(s.Copies, w), 48), r, 3);
      grid->addWidget(Edit(s.Location, w), r, 4);
      ++r;
    }
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(4, 2);
    // After the loop r is the first unused row, which takes the spare height and keeps the slots
    // at the top.
    grid->setRowStretch(r, 1);
    pcPrinters->addTab(w, tab);
  }
  {
    auto* w = new QWidget(pcPrinters);
    w->setObjectName("OrderLabelsTab");
    auto* grid = new QGridLayout(w);
    grid->addWidget(new QLabel("Printer", w), 0, 1);
    grid->addWidget(new QLabel("Copies", w), 0, 2);
    int r = 1;
    for (const ROrderLabelSlot& s : OrderLabelSlots()) {
      grid->addWidget(new QLabel(s.Caption, w), r, 0);
      grid->addWidget(Edit(s.Edit, w), r, 1);
      grid->addWidget(narrow(Edit(s.Copies, w), 48), r, 2);
      ++r;
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(r, 1);
    pcPrinters->addTab(w, "Order Labels");
  }
  {
    auto* w = new QWidget(pcPrinters);
    w->setObjectName("LabelPrinterTab");
    auto* grid = new QGridLayout(w);
    grid->addWidget(new QLabel("Label Printer", w), 0, 0);
    grid->addWidget(Edit(row::LabelPrinter, w), 0, 1, 1, 2);
    Button13 = new QPushButton("Label File", w);
    Button13->setObjectName("Button13");
    Button14 = new QPushButton("Label List File", w);
    Button14->setObjectName("Button14");
    grid->addWidget(Button13, 1, 1);
    grid->addWidget(Button14, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
    pcPrinters->addTab(w, "Label Printer");
  }

  // The counters' "Print options" and the hardware page's slip commands join this page's layout.
  auto* grid = qobject_cast<QGridLayout*>(page->layout());
  QWidget* slipCommands = CutBox1->parentWidget();
  // removeWidget only takes the widget out of the layout; it is neither deleted nor hidden. Both
  // widgets must leave the grid before they are added to the nested columns, otherwise two layouts
  // would manage them.
  grid->removeWidget(Button5);
  grid->removeWidget(slipCommands);
  grid->setColumnStretch(1, 0);
  grid->setRowStretch(1, 0);
  auto* left = new QVBoxLayout;
  left->addWidget(printers, 1);
  left->addWidget(Button5);
  auto* right = new QVBoxLayout;
  right->addWidget(invoices);
  right->addWidget(slipCommands);
  // The printer list spans both rows on the left. Receipt and invoices share row 0, and the
  // printer tabs run beneath both of them in row 1.
  grid->addLayout(left, 0, 0, 2, 1);
  grid->addWidget(receipt, 0, 1);
  grid->addLayout(right, 0, 2);
  grid->addWidget(pcPrinters, 1, 1, 1, 2);
  grid->setColumnStretch(0, 2);
  grid->setColumnStretch(1, 5);
  grid->setColumnStretch(2, 4);
  grid->setRowStretch(1, 1);

  // ---- the assignment menu ----
  PrinterMenu = new QMenu(ListBox1);
  PrinterMenu->setObjectName("PrinterMenu");
  // Makes a menu action that writes to the named field and then brings the given tab forward. The
  // lambda captures the name as a QString by value, since the action fires long after this
  // function has returned. A null tab is for fields that sit directly on the page, where there is
  // no tab to switch to.
  const auto item = [this](QMenu* menu, const char* name, const QString& caption, const char* field, QWidget* tab) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    const QString target = field;
    connect(a, &QAction::triggered, this, [this, target, tab] { AssignPrinter(target, tab); });
    return a;
  };
  // These indexes rest on the order of the addTab calls above: Kitchen, Bar, Order Labels, Label
  // Printer. A tab inserted between them would make the menu open the wrong one unless the numbers
  // follow.
  QWidget* kitchenTab = pcPrinters->widget(0);
  QWidget* barTab = pcPrinters->widget(1);
  QWidget* labelsTab = pcPrinters->widget(2);
  QWidget* labelTab = pcPrinters->widget(3);
  ReceiptPrinter1 = item(PrinterMenu, "ReceiptPrinter1", "Receipt printer", row::ReceiptPrinter, nullptr);
  InvoicePrinter1 = item(PrinterMenu, "InvoicePrinter1", "Invoice printer", row::InvoicePrinter, nullptr);
  PrinterMenu->addSeparator();
  QMenu* kitchens = PrinterMenu->addMenu("Kitchen Printers");
  // Kitchen and bar printers share one run of field names. The kitchen uses KitchenEdit,
  // KitchenEdit3 and KitchenEdit5, the bar the even numbers, so "Bar Printer 2" writes to
  // KitchenEdit4. The number in a caption is not the number of the field.
  Kitchenprinter1 = item(kitchens, "Kitchenprinter1", "Kitchen Printer 1", "KitchenEdit", kitchenTab);
  KitchenPrinter22 = item(kitchens, "KitchenPrinter22", "Kitchen Printer 2", "KitchenEdit3", kitchenTab);
  KitchenPrinter31 = item(kitchens, "KitchenPrinter31", "Kitchen Printer 3", "KitchenEdit5", kitchenTab);
  QMenu* bars = PrinterMenu->addMenu("Bar Printers");
  Kitchenprinter21 = item(bars, "Kitchenprinter21", "Bar Printer 1", "KitchenEdit2", barTab);
  BarPrinter21 = item(bars, "BarPrinter21", "Bar Printer 2", "KitchenEdit4", barTab);
  BarPrinter31 = item(bars, "BarPrinter31", "Bar Printer 3", "KitchenEdit6", barTab);
  QMenu* orders = PrinterMenu->addMenu("Order Printer");
  OrderPrinter11 = item(orders, "OrderPrinter11", "Order Printer 1", "OrderLabelEdit_1", labelsTab);
  OrderPrinter21 = item(orders, "OrderPrinter21", "Order Printer 2", "OrderLabelEdit_2", labelsTab);
  OrderPrinter31 = item(orders, "OrderPrinter31", "Order Printer 3", "OrderLabelEdit_3", labelsTab);
  PrinterMenu->addSeparator();
  LabelPrinter1 = item(PrinterMenu, "LabelPrinter1", "Label Printer", row::LabelPrinter, labelTab);
  // For a scrolling view the signal reports the position in viewport coordinates, so it is mapped
  // through the viewport and not the list itself. popup returns at once; the assignment happens
  // later, when an action is triggered.
  connect(ListBox1, &QListWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PrinterMenu->popup(ListBox1->viewport()->mapToGlobal(at)); });
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
  connect(FindStockItem, &QPushButton::clicked, this, &TProgramOptionForm::FindStockItemClick);
  connect(Button13, &QPushButton::clicked, this, &TProgramOptionForm::Button13Click);
  connect(Button14, &QPushButton::clicked, this, &TProgramOptionForm::Button14Click);

  // ---- page "1: Company": the invoice header and the client statement date ----
  auto* documents = new QGroupBox("Invoices and statements", Pages[pgCompany]);
  auto* documentsLayout = new QFormLayout(documents);
  edtTaxHeader = Edit(row::TaxHeader, documents);
  STBox = new QComboBox(documents);
  STBox->setObjectName(row::StatementDate);
  // Only the two usual choices are offered here; ShowPrintingPage adds a third entry when the
  // stored value is something else.
  STBox->addItems({"25", "last"});
  Bind(STBox, row::StatementDate);
  auto* statement = new QHBoxLayout;
  statement->addWidget(STBox);
  statement->addWidget(new QLabel("day of each month", documents), 1);
  documentsLayout->addRow("Default Invoice Header", edtTaxHeader);
  documentsLayout->addRow("Client statement date", statement);
  // Under the cloud link, beside the addresses.
  if (auto* company = qobject_cast<QGridLayout*>(Pages[pgCompany]->layout())) {
    // itemAtPosition gives null for an empty cell, hence the check. A widget found there is moved
    // into a new column above the documents group, and the column then takes over the cell, so the
    // two do not overlap.
    QLayoutItem* item = company->itemAtPosition(1, 1);
    QWidget* cloud = item ? item->widget() : nullptr;
    auto* column = new QVBoxLayout;
    if (cloud) {
      company->removeWidget(cloud);
      column->addWidget(cloud);
    }
    column->addWidget(documents);
    column->addStretch();
    company->addLayout(column, 1, 1);
  }

  // ---- page "7. Integration": the kitchen displays and the loyalty QR code ----
  KDSTab = new QWidget(IntegrationPages);
  KDSTab->setObjectName("KDSTab");
  auto* kds = new QVBoxLayout(KDSTab);
  auto* displays = new QGroupBox("Kitchen displays", KDSTab);
  auto* displaysLayout = new QGridLayout(displays);
  const char* const defaults[] = {"(default 209)", "(default 208)", "(default 207)"};
  for (int d = 0; d < 3; ++d) {
    // The fields come in pairs, address first and port second: d = 1 reads entries 2 and 3 and is
    // labelled "Display 2". The table needs at least six entries in that order.
    const RDisplayField& ip = DisplayFields()[2 * d];
    const RDisplayField& port = DisplayFields()[2 * d + 1];
    displaysLayout->addWidget(new QLabel(QString("Display %1").arg(d + 1), displays), d, 0);
    displaysLayout->addWidget(new QLabel("KDS IP:", displays), d, 1);
    displaysLayout->addWidget(narrow(Edit(ip.Row, displays), 160), d, 2);
    displaysLayout->addWidget(new QLabel("KDS PORT:", displays), d, 3);
    displaysLayout->addWidget(narrow(Edit(port.Row, displays), 72), d, 4);
    // The default is only a caption beside the fields; nothing here writes it into them.
    displaysLayout->addWidget(new QLabel(defaults[d], displays), d, 5);
  }
  displaysLayout->setColumnStretch(6, 1);
  kds->addWidget(displays);
  auto* switches = new QGroupBox("Sending", KDSTab);
  auto* switchesLayout = new QVBoxLayout(switches);
  switchesLayout->addWidget(box("cbKDS_Active", "KDS Active", switches));
  switchesLayout->addWidget(box("cbKDSOld", "Old Method", switches));
  switchesLayout->addWidget(box("cbDisableKitchPrinter", "Disable Kitchen Printer", switches));
  switchesLayout->addWidget(box("cbCustDisplay", "Customer Display Active", switches));
  kds->addWidget(switches);
  kds->addStretch();
  IntegrationPages->addTab(KDSTab, "KDS");
  // Among the loyalty services' tabs, where the page has room for it.
  auto* qr = new QWidget(OrdersPages);
  qr->setObjectName("LoyaltyQRTab");
  auto* qrLayout = new QVBoxLayout(qr);
  qrLayout->addWidget(box("cbQRCode", "Enable Loyalty QR Code On Slip", qr));
  qrLayout->addStretch();
  OrdersPages->addTab(qr, "Loyalty QR code");
}

void TProgramOptionForm::ShowPrintingPage() {
  // A statement date other than the two choices stays as it was stored.
  if (STBox->currentIndex() < 0) {
    STBox->addItem(Options.Value(row::StatementDate));
    STBox->setCurrentIndex(STBox->count() - 1);
  }
  // Cleared first, so showing the page again does not list the printers twice. This also drops the
  // previous selection.
  ListBox1->clear();
  ListBox1->addItems(Options.Printers);
  try {
    // Preselects the system's default printer by exact name. With no match, or after an exception,
    // no row is preselected and the page still opens.
    const QString fallback = QPrinterInfo::defaultPrinterName();
    for (int p = 0; p < ListBox1->count(); ++p)
      if (ListBox1->item(p)->text() == fallback) ListBox1->setCurrentRow(p);
  } catch (const std::exception&) {
  }
  cbLocBar->clear();
  try {
    // The names are fetched before the first one is added, so a failing query leaves the list
    // empty, not half filled. They are shown in capitals: "Bar" appears as "BAR".
    for (const QString& name : entry::LocationNames(dmDBConnection->QueltoDBConnection.Db()))
      cbLocBar->addItem(name.toUpper());
  } catch (const std::exception&) {
    // The list is only a reference for the location fields.
  }
  pcPrinters->setCurrentIndex(0);
}

// Changes the text of the control only, unlike the label file buttons, which pass their choice on
// immediately. If the name does not lead to a line edit no text is set, but the tab is still
// brought forward.
void TProgramOptionForm::AssignPrinter(const QString& pField, QWidget* pTab) {
  QListWidgetItem* selected = ListBox1->currentItem();
  // A current item is not enough: a list that receives the focus can make its first row current
  // without selecting it. Checking the selection as well keeps a printer the user never picked out
  // of the field.
  if (!selected || !selected->isSelected()) return;
  if (auto* field = qobject_cast<QLineEdit*>(Control(pField))) field->setText(selected->text());
  if (pTab) pcPrinters->setCurrentWidget(pTab);
}

void TProgramOptionForm::ListBox1DblClick() { platform::ShowMessage("Use right click to allocate printer"); }

void TProgramOptionForm::FindStockItemClick() {
  platform::ShowMessage("Use your mouse to select a printer below. Use right click to assign printer");
}

namespace {

// The file dialog on the current file, whose choice is stored at once.
void ChooseLabelFile(const QString& caption, const QString& current, const std::function<void(const QString&)>& store) {
  const QString chosen = platform::Dialogs::Instance().OpenFileName(caption, current, QString());
  // A cancelled dialog returns an empty name, and leaving here keeps the file stored before.
  if (chosen.isEmpty()) return;
  // Stored as an absolute path, so the setting does not depend on the working directory of a later
  // run.
  store(QFileInfo(chosen).absoluteFilePath());
}

}  // namespace

// Reads the current file from MainForm and writes the new one back there, bypassing the bound
// controls of this form. The setter runs only when a file was chosen.
void TProgramOptionForm::Button13Click() {
  ChooseLabelFile("Label File", MainForm->GetLabelFile(), [](const QString& f) { MainForm->Set_LabelFile(f); });
}

void TProgramOptionForm::Button14Click() {
  ChooseLabelFile("Label List File", MainForm->GetLabelListFile(),
                  [](const QString& f) { MainForm->Set_LabelListFile(f); });
}
