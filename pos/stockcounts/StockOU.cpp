/*
 * Runs the dialog that chooses what goes on a stock sheet and prints or previews it. Box, from 1
 * to 5, says which pick list the Add, Remove, Clear, Save and Load commands work on, and SelectBox
 * keeps it in step with the print choice. Showing fills the pickers and the saved lists; PrintOut
 * then chooses a list and a report by the print choice. Most reads run on a worker through
 * ReadOffThread, while widgets are read and reports built on the form's side, and the finished
 * report goes to Output. Ticks that PrintOut forces on are remembered in Temp, Temp2 and Temp3 for
 * PrintListSheet to put back.
 */
#include "pos/stockcounts/StockOU.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "pos/analysis/LinkReportU.h"
#include "pos/analysis/StockAllU.h"
#include "pos/core/DBGrid.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockcounts/StockListReports.h"
#include "pos/stockcounts/StockReportLayout.h"
#include "pos/stockcounts/StockReportParts.h"
#include "pos/stockcounts/StockSheets.h"
#include "pos/stockservices/EditorLookups.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using namespace stockcounts;

namespace {

const char* kFilter = "TXT (*.txt)|*.txt|All (*.*)|*.*";

struct RBoxText {
  const char* panel;
  int printChoice;
  const char* plural;  // in the confirmations
  const char* file;
  const char* title;   // of the file dialogs, after "Save " / "Load "
};
// Indexed by Box - 1, so the order must match the cases in List and AddClick: Box 3 reads the
// third row, Category. The printChoice value is the index that SelectBox sets in PrintGroup.
const RBoxText kBoxes[] = {
    {"Supplier", kPrintSupplier, "Companies", "Companies.txt", "Companies"},
    {"Product", kPrintProduct, "Products", "Products.txt", "Products"},
    {"Category", kPrintCategory, "Categories", "Categories.txt", "Categories"},
    {"Product Links", kPrintProductLinks, "Product Links", "ProductLinks.txt", "Product Links"},
    {"Product Make", kPrintProductMake, "Product Makes", "ProductLinks.txt", "Product Makes"},
};

QStringList Items(const QListWidget* pList) {
  QStringList out;
  for (int i = 0; i < pList->count(); ++i) out << pList->item(i)->text();
  return out;
}

void SetItems(QListWidget* pList, const QStringList& pItems) {
  pList->clear();
  pList->addItems(pItems);
}

// The position of an item is its value: Options and PrintOut compare currentIndex with constants,
// so adding or moving a text means changing those constants as well.
QComboBox* Choice(QWidget* owner, const QStringList& items, int index) {
  auto* c = new QComboBox(owner);
  c->addItems(items);
  c->setCurrentIndex(index);
  return c;
}

// Starts the main transaction before handing out the form's own connection, for the category
// picker and the product links. Reads on the worker use the connection of their own unit instead.
QSqlDatabase Store() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

QString FilesFolder() { return platform::ProgramFile("files"); }

// The company name the prints head with, read with their rows on the worker's connection.
QString Company(const QSqlDatabase& pDb) {
  // Without a row of key 1 the name is empty and the read still succeeds.
  QSqlQuery q = ExecSql(pDb, "select COMPANY from YOURINFO where YOURKEY = 1");
  return q.next() ? q.value(0).toString() : QString();
}

}  // namespace

namespace stockcounts {

// Returns one entry per line that is not blank. Lines may end in LF or CRLF, and spaces inside or
// around a name are kept: "Bolt", a blank line and "Nut " give "Bolt" and "Nut ". A file that
// cannot be opened throws, which LoadClick shows and Showing passes over.
QStringList ReadSelectionFile(const QString& pFileName) {
  QFile f(pFileName);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(("Cannot read " + pFileName).toStdString());
  QStringList out;
  for (QString line : platform::DecodeText(f.readAll()).Text.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    if (!line.trimmed().isEmpty()) out << line;
  }
  return out;
}

// Ends every line with CRLF, the last one too; ReadSelectionFile skips the empty piece this leaves
// after the final break. An empty list would still write one line break, but SaveClick turns such
// a list away first.
void WriteSelectionFile(const QString& pFileName, const QStringList& pLines) {
  platform::WriteFileWhole(pFileName, platform::EncodeText(pLines.join("\r\n") + "\r\n", platform::TextEncoding::Utf8));
}

}  // namespace stockcounts

TStockOForm::TStockOForm(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("TStockOForm");
  setWindowTitle("Stock sheet options");
  SetPosition(poOwnerFormCenter);
  auto* root = new QHBoxLayout(this);

  auto* lists = new QGridLayout;
  // Takes the list by reference to the member pointer, because the widget is created here, while
  // the picker is passed by value and must exist before the call. Three groups go on a row, so
  // column 4 lands on the second row in the second place.
  const auto listColumn = [&](int col, const char* caption, QWidget* picker, QListWidget*& list, int box) {
    auto* group = new QGroupBox(caption, this);
    auto* v = new QVBoxLayout(group);
    list = new QListWidget(group);
    v->addWidget(picker);
    v->addWidget(list, 1);
    lists->addWidget(group, col / 3, col % 3);
    // Pressing a row makes its list the current one, so that Remove acts on the list the user has
    // just touched.
    connect(list, &QListWidget::itemPressed, this, [this, box] { SelectBox(box); });
  };
  ComBox = new TDBLookupBox(this);
  ProductBox = new TDBLookupBox(this);
  CatComboBox = new QComboBox(this);
  // Being editable, it lets the user add a category that is not among the loaded ones; AddClick
  // takes whatever text stands in it.
  CatComboBox->setEditable(true);
  LinkPBox = new TDBLookupBox(this);
  MakeBox = new TDBLookupBox(this);
  listColumn(0, "Print supplier", ComBox, CompBox, 1);
  listColumn(1, "Print product", ProductBox, ProdBox, 2);
  listColumn(2, "Print category", CatComboBox, CatBox, 3);
  listColumn(3, "Print product links", LinkPBox, LinkBox, 4);
  listColumn(4, "Print product make", MakeBox, MakeListBox, 5);
  ComBox->OnClick = [this] { SelectBox(1); };
  ProductBox->OnClick = [this] { SelectBox(2); };
  // The activated signal comes from the user's choice and not from code, so filling the box in
  // Showing does not switch the current list.
  connect(CatComboBox, &QComboBox::activated, this, [this] { SelectBox(3); });
  LinkPBox->OnClick = [this] { SelectBox(4); };
  MakeBox->OnClick = [this] { SelectBox(5); };

  auto* buttons = new QHBoxLayout;
  const auto button = [&](const char* caption, void (TStockOForm::*slot)()) {
    auto* b = new QPushButton(caption, this);
    connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
    return b;
  };
  AddButton = button("A&dd", &TStockOForm::AddClick);
  AddAllButton = button("Add &All", &TStockOForm::AddAllClick);
  RemoveButton = button("&Remove", &TStockOForm::RemoveClick);
  ClearButton = button("&Clear", &TStockOForm::ClearClick);
  SaveButton = button("&Save...", &TStockOForm::SaveClick);
  LoadButton = button("&Load...", &TStockOForm::LoadClick);
  InfoPanel = new QLabel("Supplier", this);
  auto* left = new QVBoxLayout;
  left->addWidget(InfoPanel);
  left->addLayout(lists, 1);
  left->addLayout(buttons);
  root->addLayout(left, 1);

  auto* options = new QGridLayout;
  int row = 0;
  const auto choice = [&](const char* caption, QComboBox* box) {
    options->addWidget(new QLabel(caption, this), row, 0);
    options->addWidget(box, row++, 1);
    return box;
  };
  PrintGroup = choice("Print..", Choice(this, {"Supplier", "Product", "Category", "Product details", "Supplier details",
                                               "Product links", "Product make"}, kPrintProduct));
  OrderGroup = choice("Order by", Choice(this, {"Supplier", "Product", "Category", "Location", "Product make",
                                                "Item code"}, kSortCategory));
  QtyGroup = choice("Product Qty", Choice(this, {"All", "Qty > 0", "Qty < 0", "O/S Credits > 0", "Qty = 0"}, kQtyAll));
  CodeGroup = choice("Item codes", Choice(this, {"Bar C", "Stock C", "Part N", "Bin Location", "All", "None"}, kCodeStock));
  OptionGroup = choice("Count column", Choice(this, {"Show Counted", "Show Cost total"}, 0));
  auto* ticks = new QGridLayout;
  int tickCount = 0;
  // Ticks fill two columns in the order they are created: the third, with tickCount at 2, starts
  // the second row.
  const auto tick = [&](const char* caption, bool on) {
    auto* c = new QCheckBox(caption, this);
    c->setChecked(on);
    ticks->addWidget(c, tickCount / 2, tickCount % 2);
    ++tickCount;
    return c;
  };
  StockBox = tick("Include these item codes...", true);
  LocBox = tick("Location", false);
  CompanyBox = tick("Supplier name", false);
  CatgBox = tick("Category", true);
  CostBox = tick("Cost price", false);
  RetailBox = tick("Retail price", false);
  WholesaleBox = tick("Wholesale price", false);
  PMakeBox = tick("UNIT", true);
  GPBox = tick("GP %", false);
  QTYBox = tick("QTY", false);
  CountedBox = tick("Counted", true);
  ChekedByBox = tick("Checked by and date", false);
  cbSupp = tick("Supplier per page", false);
  cbCategorygroup = tick("List items for category group", false);
  cbBOM = tick("Only show BOM", false);
  cbCON = tick("Only show Consignment", false);
  cbCascadeColumns = tick("Cascade Columns", false);
  auto* right = new QVBoxLayout;
  right->addLayout(options);
  right->addLayout(ticks);
  right->addStretch(1);
  auto* run = new QHBoxLayout;
  PreviewButton = new QPushButton("Pre&view", this);
  PrintButton = new QPushButton("&Print", this);
  StockHoldingButton = new QPushButton("View Stock Holding", this);
  run->addWidget(StockHoldingButton);
  run->addWidget(PreviewButton);
  run->addWidget(PrintButton);
  right->addLayout(run);
  Progress = new QProgressBar(this);
  Progress->setVisible(false);
  right->addWidget(Progress);
  root->addLayout(right);
  connect(PreviewButton, &QPushButton::clicked, this, &TStockOForm::PreviewClick);
  connect(PrintButton, &QPushButton::clicked, this, &TStockOForm::PrintClick);
  connect(StockHoldingButton, &QPushButton::clicked, this, [this] {
    if (OnViewStockHolding) OnViewStockHolding();
  });

  // Changing the index in code does not raise activated, which is why SelectBox calls
  // PrintGroupClick itself.
  connect(PrintGroup, &QComboBox::activated, this, &TStockOForm::PrintGroupClick);
  connect(StockBox, &QCheckBox::clicked, this, &TStockOForm::StockBoxClick);
  // Uses toggled, not clicked, so the item code choice is also enabled or disabled when code
  // changes the tick, as the handlers below and PrintOut do.
  connect(StockBox, &QCheckBox::toggled, CodeGroup, &QWidget::setEnabled);
  connect(CodeGroup, &QComboBox::activated, this, [this](int i) {
    if (i == kCodeNone) StockBox->setChecked(false);
  });
  connect(OrderGroup, &QComboBox::activated, this, [this](int i) {
    if (i == kSortItemCode) StockBox->setChecked(true);
  });
  // Retail and wholesale prices exclude each other, though both may be off. As setChecked does not
  // raise clicked, the two handlers cannot set each other off.
  connect(RetailBox, &QCheckBox::clicked, this, [this](bool on) {
    if (on) WholesaleBox->setChecked(false);
  });
  connect(WholesaleBox, &QCheckBox::clicked, this, [this](bool on) {
    if (on) RetailBox->setChecked(false);
  });
  connect(cbCategorygroup, &QCheckBox::clicked, this, &TStockOForm::CategoryGroupClick);

  CloseTimer = new QTimer(this);
  CloseTimer->setSingleShot(true);
  CloseTimer->setInterval(200);
  connect(CloseTimer, &QTimer::timeout, this, &QWidget::close);
  // The print methods hand their reports to Output and not to Send directly, so replacing this
  // function takes the reports elsewhere without touching those methods.
  Output = [this](const platform::PreparedReport& r, bool preview) { Send(r, preview); };
  resize(1000, 700);
}

TStockOForm::~TStockOForm() = default;

// Box 5 falls under default, as does any other number; SelectBox keeps Box between 1 and 5.
QListWidget* TStockOForm::List(int pBox) const {
  switch (pBox) {
    case 1: return CompBox;
    case 2: return ProdBox;
    case 3: return CatBox;
    case 4: return LinkBox;
    default: return MakeListBox;
  }
}

// Makes a list current and moves the print choice to match. The index is set before
// PrintGroupClick, which reads it to decide what to enable: SelectBox(4) chooses product links and
// so greys out the sheet options.
void TStockOForm::SelectBox(int pBox) {
  Box = std::clamp(pBox, 1, 5);
  InfoPanel->setText(kBoxes[Box - 1].panel);
  PrintGroup->setCurrentIndex(kBoxes[Box - 1].printChoice);
  PrintGroupClick();
}

// Enables the options that go with the print choice. It leaves Box alone, so picking "Product
// details" by hand keeps the current list, and disabled controls keep their values, which Options
// still reads.
void TStockOForm::PrintGroupClick() {
  const int choice = PrintGroup->currentIndex();
  QList<QWidget*> all{OrderGroup, QtyGroup, CodeGroup, OptionGroup, StockBox, LocBox, CompanyBox, CatgBox, CostBox,
                      RetailBox, WholesaleBox, PMakeBox, GPBox, QTYBox, CountedBox, ChekedByBox, cbSupp,
                      cbCategorygroup, cbBOM, cbCON, cbCascadeColumns};
  if (choice == kPrintSupplierDetails || choice == kPrintProductLinks) {
    for (QWidget* w : all) w->setEnabled(false);
    InfoPanel->setText(choice == kPrintSupplierDetails ? "Supplier" : "Product Links");
  } else if (choice == kPrintProductDetails) {
    for (QWidget* w : all) w->setEnabled(false);
    for (QWidget* w : QList<QWidget*>{OrderGroup, CompanyBox, CatgBox, CostBox, RetailBox}) w->setEnabled(true);
    InfoPanel->setText("Product");
  } else {
    for (QWidget* w : all) w->setEnabled(true);
    // The loop above has just enabled everything, so the item code choice must be tied to its tick
    // again.
    CodeGroup->setEnabled(StockBox->isChecked());
  }
  // Comes last because the branches above may have enabled the quantity tick, which stays off for
  // a user who may not see quantities.
  if (!AllowShowQTY) QTYBox->setEnabled(false);
}

// Keeps the tick and the code choice in agreement: ticking it while the choice is "None" moves the
// choice to "All" with a note, and unticking it sets "None". Any other choice is kept when the box
// is ticked.
void TStockOForm::StockBoxClick() {
  if (StockBox->isChecked()) {
    if (CodeGroup->currentIndex() == kCodeNone) {
      CodeGroup->setCurrentIndex(kCodeAll);
      platform::ShowMessage(
          "Please note, you will see an product entry for each item code. Thus if a product has a Stock Code and a "
          "Barcode, it will be listed twice.");
    }
  } else {
    CodeGroup->setCurrentIndex(kCodeNone);
  }
}

// A category group starts from a single named category, since PrintListSheet looks up the group of
// the first item alone. With an empty list, several names or the "add all" entry the tick is taken
// back.
void TStockOForm::CategoryGroupClick() {
  if (!cbCategorygroup->isChecked()) return;
  const QStringList cats = Items(CatBox);
  if (cats.size() == 1 && !IsAddAll(cats)) {
    platform::ShowMessage("All items and sub category items will be printed");
  } else {
    platform::ShowMessage("Only add one category");
    cbCategorygroup->setChecked(false);
  }
}

// Adds the current picker's text to its list. An "add all" entry gives way to the first named
// item, and a text already in the list, compared with letter case, is not added twice. Of the five
// lists the products alone are sorted; the others keep the order of adding.
void TStockOForm::AddClick() {
  QListWidget* list = List(Box);
  QString text;
  switch (Box) {
    case 1: text = ComBox->Text(); break;
    case 2: text = ProductBox->Text(); break;
    case 3: text = CatComboBox->currentText(); break;
    case 4: text = LinkPBox->Text(); break;
    default: text = MakeBox->Text(); break;
  }
  if (text.isEmpty()) return;
  if (IsAddAll(Items(list))) list->clear();
  if (Items(list).contains(text)) return;
  list->addItem(text);
  if (list == ProdBox) ProdBox->sortItems();
}

void TStockOForm::AddAllClick() {
  if (platform::MessageDlg(QString("Add all %1?").arg(kBoxes[Box - 1].plural), platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  // One marker entry stands for all names, so the list holds a single item however many there are
  // and stays clear of the length limit in PrintListSheet.
  SetItems(List(Box), {kAddAll});
}

void TStockOForm::RemoveClick() {
  QListWidget* list = List(Box);
  // The current row is -1 when nothing is selected. takeItem hands the item over to the caller, so
  // it has to be deleted here.
  if (list->currentRow() >= 0) delete list->takeItem(list->currentRow());
}

void TStockOForm::ClearClick() {
  if (platform::MessageDlg(QString("Clear %1?").arg(kBoxes[Box - 1].plural), platform::MsgType::Confirmation,
                           platform::mbYesNo) == platform::mrYes)
    List(Box)->clear();
}

void TStockOForm::SaveClick() {
  const RBoxText& b = kBoxes[Box - 1];
  const QStringList lines = Items(List(Box));
  if (lines.isEmpty()) {
    platform::ShowMessage(QString("Nothing to save for %1").arg(b.plural));
    return;
  }
  // Suppliers and products, boxes 1 and 2, go straight to the file dialog; the other three lists
  // ask first.
  if (Box >= 3 && platform::MessageDlg(QString("Save %1?").arg(b.title), platform::MsgType::Confirmation,
                                       platform::mbYesNo) != platform::mrYes)
    return;
  const QString file = platform::Dialogs::Instance().SaveFileName(QString("Save %1").arg(b.title),
                                                                  QDir(FilesFolder()).filePath(b.file), kFilter);
  if (file.isEmpty()) return;
  try {
    WriteSelectionFile(file, lines);
  } catch (const std::exception& e) {
    platform::ShowMessage(Reason(e));
  }
}

void TStockOForm::LoadClick() {
  const RBoxText& b = kBoxes[Box - 1];
  const QString file = platform::Dialogs::Instance().OpenFileName(QString("Load %1").arg(b.title),
                                                                  QDir(FilesFolder()).filePath(b.file), kFilter);
  if (file.isEmpty()) return;
  try {
    // The file is read completely before the list is replaced, so a failed read leaves the present
    // items in place.
    SetItems(List(Box), ReadSelectionFile(file));
  } catch (const std::exception& e) {
    platform::ShowMessage(Reason(e));
  }
}

// Copies the state of the controls into a plain value. The print methods call it before they start
// the worker, so that the worker never has to touch a widget.
RSheetOptions TStockOForm::Options() const {
  RSheetOptions o;
  o.Print = PrintGroup->currentIndex();
  o.Order = OrderGroup->currentIndex();
  o.Qty = QtyGroup->currentIndex();
  o.Code = CodeGroup->currentIndex();
  o.ShowCostTotal = OptionGroup->currentIndex() == 1;
  o.ItemCodes = StockBox->isChecked();
  o.Location = LocBox->isChecked();
  o.Supplier = CompanyBox->isChecked();
  o.Category = CatgBox->isChecked();
  o.Cost = CostBox->isChecked();
  o.Retail = RetailBox->isChecked();
  o.Wholesale = WholesaleBox->isChecked();
  o.Unit = PMakeBox->isChecked();
  o.GP = GPBox->isChecked();
  o.QTY = QTYBox->isChecked();
  o.Counted = CountedBox->isChecked();
  o.CheckedBy = ChekedByBox->isChecked();
  o.SupplierPerPage = cbSupp->isChecked();
  o.CategoryGroup = cbCategorygroup->isChecked();
  o.BOMOnly = cbBOM->isChecked();
  o.ConsignmentOnly = cbCON->isChecked();
  o.Cascade = cbCascadeColumns->isChecked();
  return o;
}

// Prepares the form in a set order: pickers, current list, saved lists, then any products handed
// over by the caller. A picker that fails to load is reported and the rest still goes on.
void TStockOForm::Showing() {
  if (!AllowShowQTY) {
    QTYBox->setChecked(false);
    QTYBox->setEnabled(false);
  }
  try {
    ComBox->SetSource(stock::SupplierListSource());
    ProductBox->SetSource(stock::AllProductsSource());
    MakeBox->SetSource(stock::MakersSource());
    // Offers the products that have at least one row in MAKE and leaves out the rest.
    LinkPBox->SetSource(std::make_shared<TSqlLookupSource>(TSqlLookupSource::RStatement{
        "select P.PRODUCTID, P.PRODUCTNAME from PRODUCT P", "P.PRODUCTNAME", "P.PRODUCTID",
        "exists (select 1 from MAKE M where M.PRODUCTID = P.PRODUCTID)", {}, true}));
    CatComboBox->clear();
    // The union takes in categories that stand on products without being in the CATEGORY table,
    // and drops duplicates between the two.
    QSqlQuery q = ExecSql(Store(),
                          "select CATEGORY from CATEGORY where CATEGORY is not null union select CATEGORIE from "
                          "PRODUCT where CATEGORIE is not null");
    while (q.next()) CatComboBox->addItem(q.value(0).toString());
    // Adding items selects the first one; clearing that keeps Add from taking a category the user
    // never chose.
    CatComboBox->setCurrentIndex(-1);
  } catch (const std::exception& e) {
    platform::ShowMessage(Reason(e));
  }
  SelectBox(1);
  const auto load = [](QListWidget* list, const char* name) {
    const QString file = platform::ProgramFile(QString("files/") + name);
    // Without a saved file the list keeps what it holds.
    if (!QFile::exists(file)) return;
    try {
      SetItems(list, ReadSelectionFile(file));
    } catch (const std::exception&) {
      // A saved list that cannot be read leaves its list empty.
    }
  };
  load(CompBox, "Companies.txt");
  // With the flag set the products come from fDbGrid below, so the saved product list is not
  // loaded.
  if (!Prod_Load_flag) load(ProdBox, "Products.txt");
  load(CatBox, "Categories.txt");
  load(LinkBox, "ProductLinks.txt");
  MakeListBox->clear();
  if (Prod_Load_flag && !fDbGrid.isEmpty()) {
    CodeGroup->setCurrentIndex(kCodeStock);
    SetItems(ProdBox, fDbGrid);
    SelectBox(2);
  }
  // Runs last, so that the preview finds the lists, the current box and the code choice already
  // set.
  if (Prod_Load_flag) PreviewClick();
}

void TStockOForm::Send(const platform::PreparedReport& pReport, bool pPreview) {
  if (pPreview) pReport.ShowPreview();
  else pReport.Print(pReport.printerName);
}

// Prints or previews what the print choice asks for. Errors thrown on the way end here as one
// "Print error" message.
void TStockOForm::PrintOut(bool pPreview) {
  FilterString = FilterText(QtyGroup->currentIndex());
  // The three ticks are remembered before the lines below force any of them on, since
  // PrintListSheet puts these values back once its read is over.
  Temp2 = StockBox->isChecked();
  Temp = CompanyBox->isChecked();
  Temp3 = CatgBox->isChecked();
  if (OrderGroup->currentIndex() == kSortItemCode) StockBox->setChecked(true);
  try {
    switch (PrintGroup->currentIndex()) {
      case kPrintSupplier: {
        CompanyBox->setChecked(true);
        const QStringList suppliers = Items(CompBox);
        if (IsAddAll(suppliers) && cbSupp->isChecked()) {
          // One report per supplier; the user's list is put back afterwards.
          QStringList names;
          if (!ReadOffThread([&names](const QSqlDatabase& db) {
                QSqlQuery q = ExecSql(db, "select COMPANYNAME from SUPPLIER order by COMPANYNAME");
                while (q.next()) names << q.value(0).toString();
              })) {
            // PrintListSheet has not run at this point, so the supplier tick is put back here.
            CompanyBox->setChecked(Temp);
            return;
          }
          for (const QString& name : names) {
            // PrintListSheet takes its names from the list widget, so the list holds one supplier
            // at a time during the loop: three suppliers mean three reads and three reports.
            SetItems(CompBox, {name});
            // Set again on each pass, because the previous PrintListSheet put the tick back to the
            // user's setting.
            CompanyBox->setChecked(true);
            bool printed = false;
            try {
              printed = PrintListSheet(pPreview, CompBox);
            } catch (...) {
              // The user's list goes back before the error travels on to the handler below, which
              // shows it.
              SetItems(CompBox, suppliers);
              throw;
            }
            // A read that failed is said once, not once per supplier.
            if (!printed) break;
          }
          SetItems(CompBox, suppliers);
        } else {
          PrintListSheet(pPreview, CompBox);
        }
        break;
      }
      case kPrintProduct: PrintListSheet(pPreview, ProdBox); break;
      case kPrintCategory:
        CatgBox->setChecked(true);
        PrintListSheet(pPreview, CatBox);
        break;
      case kPrintProductDetails: PrintProductDetails(pPreview); break;
      case kPrintSupplierDetails: PrintSupplierDetails(pPreview); break;
      case kPrintProductLinks: PrintProductLinks(pPreview); break;
      // The remaining choice is the product make, the last text in PrintGroup.
      default: PrintListSheet(pPreview, MakeListBox); break;
    }
  } catch (const std::exception& e) {
    platform::ShowMessage("Print error: " + Reason(e));
    return;
  }
  // The handler above returns first, so after a print error the form stays open.
  if (pPreview && doAutoClose) CloseTimer->start();
}

// Prints one stock sheet for the names in the list. Returns false for a list that is too long or
// empty and for a failed read, each with its own message, and true once the report has gone to
// Output.
bool TStockOForm::PrintListSheet(bool pPreview, QListWidget* pList) {
  const QStringList items = Items(pList);
  if (items.size() > kMaxSheetList) {
    platform::ShowMessage("The list is to long. Shorten it or use the \"Add All\" button.");
    return false;
  }
  if (items.isEmpty()) {
    platform::ShowMessage(pPreview ? "Nothing to Preview!" : "Nothing to Print!");
    return false;
  }
  // Ordering by location or supplier ticks the matching box before Options is read, so the query
  // is built with that field on.
  if (OrderGroup->currentIndex() == kSortLocation) LocBox->setChecked(true);
  if (OrderGroup->currentIndex() == kSortSupplier) CompanyBox->setChecked(true);
  const bool byGroup = cbCategorygroup->isChecked();
  // Taken here because the function below runs on the worker, which must not read widgets. It
  // fills group and rows by reference, which works because ReadOffThread waits for it.
  const RSheetOptions options = Options();
  std::optional<int> group;
  std::vector<QVariantMap> rows;
  const bool read = ReadOffThread([&](const QSqlDatabase& db) {
    group = byGroup ? CategoryGroupOf(db, items.first()) : std::nullopt;
    rows = ReadSheetRows(db, ListSheetQuery(options, items, group));
  });
  // Tests read as well, because a failed read also leaves group empty and would otherwise look
  // like a category without a group.
  if (byGroup && read && !group) cbCategorygroup->setChecked(false);
  // Done before the result is checked, so the user's ticks come back after a failed read too.
  StockBox->setChecked(Temp2);
  CompanyBox->setChecked(Temp);
  CatgBox->setChecked(Temp3);
  if (!read) return false;
  TStockReport sheet;
  RStockReportInput input;
  input.Options = Options();
  input.CompanyName = fCompany;
  input.FilterString = FilterString;
  input.Printed = platform::Clock::Now();
  // Without a main form the function stays empty and the report gets no VAT calculation.
  if (MainForm) input.ExclVat = [](double price) { return MainForm->PExclVAT(price, 1); };
  Output(sheet.Prepare(input, rows), pPreview);
  return true;
}

void TStockOForm::PrintProductDetails(bool pPreview) {
  // Uses the current list, whichever it is; Box goes to the query with the names because they may
  // be suppliers, categories or makes as well as products.
  const QStringList items = Items(List(Box));
  if (items.isEmpty()) {
    platform::ShowMessage(pPreview ? "Nothing to Preview!" : "Nothing to Print!");
    return;
  }
  if (OrderGroup->currentIndex() == kSortSupplier) CompanyBox->setChecked(true);
  TStockAllReport report;
  report.Printed = platform::Clock::Now();
  const RSheetQuery query = ProductDetailsQuery(Options(), Box, items);
  std::vector<QVariantMap> rows;
  if (!ReadOffThread([&](const QSqlDatabase& db) {
        rows = ReadSheetRows(db, query);
        // Read in the same unit as the rows, on the worker's connection. The report itself is
        // prepared after the wait.
        report.Discounts = analysis::StockAllDiscounts(db);
      }))
    return;
  if (MainForm) report.ExclVat = [](double price) { return MainForm->PExclVAT(price, 1); };
  // ReadOffThread sets fCompany when it succeeds, so the name is copied after the read and not
  // with the other fields above.
  report.CompanyName = fCompany;
  Output(report.Prepare(rows), pPreview);
}

void TStockOForm::PrintSupplierDetails(bool pPreview) {
  // Takes the supplier list whatever Box is, and none of the sheet options enter the query.
  const QStringList items = Items(CompBox);
  if (items.isEmpty()) {
    platform::ShowMessage(pPreview ? "No Companies to Preview!" : "No Companies to Print!");
    return;
  }
  TCompReport report;
  report.Printed = platform::Clock::Now();
  const RSheetQuery query = SupplierDetailsQuery(items);
  std::vector<QVariantMap> rows;
  if (!ReadOffThread([&](const QSqlDatabase& db) { rows = ReadSheetRows(db, query); })) return;
  report.CompanyName = fCompany;
  Output(report.Prepare(rows), pPreview);
}

void TStockOForm::PrintProductLinks(bool pPreview) {
  const QStringList items = Items(LinkBox);
  if (items.isEmpty()) {
    platform::ShowMessage(pPreview ? "Nothing to Preview!" : "Nothing to Print!");
    return;
  }
  const RSheetQuery query = ProductLinksQuery(Options(), items);
  // Unlike the other reports this one reads on the form's own connection, because Prepare takes
  // that connection too. A database error goes to the handler in PrintOut.
  QSqlDatabase db = Store();
  QSqlQuery q = ExecSql(db, query.Sql, query.Params);
  TClientDataSet data;
  data.LoadFrom(q);
  TLinkReport report;
  // The report keeps the address of the local data set, which therefore has to be filled first and
  // stay alive until Prepare has returned.
  report.DataSet = &data;
  report.DateLabel = QLocale::c().toString(platform::Clock::Now(), QStringLiteral("dd/MM/yyyy hh:mm"));
  report.Title = QStringLiteral("QueltoProducts");
  report.PrinterName = RolePrinter("inv_p");
  Output(report.Prepare(db), pPreview);
}

// Runs pRead on a worker and waits for it, then reports a failure to the user and returns false.
// pRead may write to the caller's locals but must not touch widgets. The company name is read in
// the same unit, so callers find it in fCompany after a true result.
bool TStockOForm::ReadOffThread(const std::function<void(const QSqlDatabase&)>& pRead) {
  // The form's commands stay off while the worker reads, so that no second read starts meanwhile.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A range of 0 to 0 makes the bar show activity without a percentage, as the length of the read
  // is unknown.
  Progress->setRange(0, 0);
  Progress->setVisible(true);
  for (QPushButton* b : {PreviewButton, PrintButton, StockHoldingButton}) b->setEnabled(false);
  // The worker writes to this local and not to the member; fCompany changes on the form's side and
  // keeps its old value if the read fails.
  QString company;
  const QString error = RunWriteUnitOffThreadWaiting(
      [&pRead, &company](TOffThreadUnit& unit) {
        pRead(unit.Db());
        company = Company(unit.Db());
      },
      {});
  for (QPushButton* b : {PreviewButton, PrintButton, StockHoldingButton}) b->setEnabled(true);
  Progress->setVisible(false);
  // Override cursors stack up, so the one set above needs exactly one restore. It comes before the
  // message, which then shows with the normal cursor.
  QApplication::restoreOverrideCursor();
  if (error.isEmpty()) {
    fCompany = company;
    return true;
  }
  platform::ShowMessage("The stock sheet could not be read.\n" + error);
  return false;
}
