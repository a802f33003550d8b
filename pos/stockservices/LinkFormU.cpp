/*
 * Shows the made products in DBGrid1, the components of the selected one in DBGrid2 and the links
 * in DBGrid3. Reload fetches the main list and the links away from the screen's thread, then fills
 * Make_ProductQuery and AllLinks on it. DBGrid1 switches between Make_ProductQuery and
 * FindMakeQuery, so filtering and printing ask the grid for its current dataset. A selected row
 * passes its product to ProductBox, from which ShowComponents and Button3Click read it. fReadings
 * and fLoading keep overlapping readings apart.
 */
#include "pos/stockservices/LinkFormU.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QSplitter>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/analysis/LinkReportU.h"
#include "pos/core/InvoicePrinter.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/ButtonPages.h"
#include "pos/stockservices/EditorLookups.h"
#include "pos/stockservices/MakeFormU.h"
#include "pos/stockservices/RecipeLinks.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

std::function<QString()> TLinkForm::InventoryProductName;

namespace {

// The store for a read; a link lost before connects again here.
QSqlDatabase Db() {
  // For reads on the screen's thread. A Qt database connection belongs to the thread that opened
  // it, so the reading in Reload uses the one handed to it.
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// Without a main form the percentage falls back to 15.
double VatPercent() { return MainForm ? MainForm->Per_Vat : 15.0; }

TColumn Col(const char* field, const char* caption, int width, int decimals = -1) {
  TColumn c;
  c.FieldName = field;
  c.Caption = caption;
  c.Width = width;
  c.Decimals = decimals;
  // Giving decimals, even 0, marks a number column and aligns it right; the default of -1 leaves
  // the alignment alone.
  if (decimals >= 0) c.Alignment = TAlignment::taRightJustify;
  return c;
}

QList<TColumn> ProductColumns() {
  return {Col("PRODUCTNAME", "Product Name", 200), Col("COSTPRICE", "Cost", 70, 2),
          Col("PROFIT", "GP Profit", 75, 2),       Col("GPPER", "GP %", 60, 2),
          Col("RETAILPRICE", "Retail", 70, 2),     Col("SELPERKILOGRAM", "per Qty Unit", 95),
          Col("CATEGORIE", "Category", 110),       Col("COMPANYNAME", "Supplier", 130)};
}

// Does nothing for a row outside the model, so callers can ask for row 0 of an empty list.
void SelectRow(TDBGrid* grid, int row) {
  if (!grid->model() || row < 0 || row >= grid->model()->rowCount()) return;
  grid->setCurrentIndex(grid->model()->index(row, 0));
}

}  // namespace

// Builds the widgets first and connects them last, so nothing set during the build reaches a
// handler. Qt's parent links own the widgets, while the datasets are members that the grids merely
// point to.
TLinkForm::TLinkForm(QWidget* owner) : platform::Form(owner) {
  setObjectName("LinkForm");
  setWindowTitle("Products and their links");
  SetPosition(poOwnerFormCenter);
  resize(1010, 700);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(6, 0, 6, 6);

  MainMenu1 = new QMenuBar(this);
  QMenu* file = MainMenu1->addMenu("File");
  Printpreview1 = file->addAction("Print preview");
  Exit1 = file->addAction("Exit");
  QMenu* options = MainMenu1->addMenu("Options");
  Undofilter1 = options->addAction("Undo filter");
  Inte1 = options->addAction("Integrity test");
  root->setMenuBar(MainMenu1);

  auto* top = new QGridLayout;
  ProductNameBox = new TDBLookupBox(this);
  ProductNameBox->setObjectName("ProductNameBox");
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->addItems({"View All", "One to One", "Recipes"});
  Button1 = new QPushButton("Filter", this);
  Button1->setObjectName("Button1");
  FindEdit = new QLineEdit(this);
  FindEdit->setObjectName("FindEdit");
  top->addWidget(new QLabel("Check if Linked", this), 0, 0);
  top->addWidget(ProductNameBox, 1, 0);
  top->addWidget(new QLabel("Type", this), 0, 1);
  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(ComboBox1, 1);
  filterRow->addWidget(Button1);
  top->addLayout(filterRow, 1, 1);
  top->addWidget(new QLabel("Filter On Product", this), 0, 2);
  top->addWidget(FindEdit, 1, 2);
  top->setColumnStretch(0, 3);
  top->setColumnStretch(1, 2);
  top->setColumnStretch(2, 3);
  root->addLayout(top);

  ListLabel = new QLabel("Products with links", this);
  ListLabel->setObjectName("ListLabel");
  ListLabel->setStyleSheet("font-weight: bold;");
  root->addWidget(ListLabel);

  auto* split = new QSplitter(Qt::Horizontal, this);
  DBGrid1 = new TDBGrid(split);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->Columns = ProductColumns();
  DBGrid1->SetDataSet(&Make_ProductQuery);
  auto* right = new QWidget(split);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* recipes = new QLabel(" Recipes", right);
  recipes->setStyleSheet("font-weight: bold;");
  rightLayout->addWidget(recipes);
  DBGrid2 = new TDBGrid(right);
  DBGrid2->setObjectName("DBGrid2");
  DBGrid2->Columns = {Col("QUANTITY", "Quantity", 65), Col("PRODUCTNAME", "Product Name", 130),
                      Col("PERKG", "per Qty Unit", 95), Col("CATEGORIE", "Category", 80),
                      Col("COSTPRICE", "Cost", 60, 2)};
  DBGrid2->SetDataSet(&Link_Query);
  rightLayout->addWidget(DBGrid2, 1);
  auto* all = new QLabel(" All links", right);
  all->setStyleSheet("font-weight: bold;");
  rightLayout->addWidget(all);
  DBGrid3 = new TDBGrid(right);
  DBGrid3->setObjectName("DBGrid3");
  DBGrid3->Columns = {Col("PRODUCTNAME", "Item", 150), Col("QUANTITY", "Qty", 50), Col("LINKEDITEM", "Linked Item", 150)};
  DBGrid3->SetDataSet(&AllLinks);
  // Several rows must be selectable here, because ExportLinksClick selects them all before the
  // export.
  DBGrid3->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DBGrid3->setContextMenuPolicy(Qt::ActionsContextMenu);
  ExportToCSV1 = new QAction("Export To CSV", this);
  DBGrid3->addAction(ExportToCSV1);
  rightLayout->addWidget(DBGrid3, 1);
  split->addWidget(DBGrid1);
  split->addWidget(right);
  // The factors go by position in the splitter: 0 is DBGrid1, 1 the column with the two smaller
  // grids.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  root->addWidget(split, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel("Product Name", this));
  ProductBox = new TDBLookupBox(this);
  ProductBox->setObjectName("ProductBox");
  ProductBox->setMinimumWidth(300);
  bottom->addWidget(ProductBox, 1);
  Button3 = new QPushButton("Open Recipe Link Form", this);
  Button3->setObjectName("Button3");
  Button2 = new QPushButton("Print", this);
  Button2->setObjectName("Button2");
  for (QPushButton* b : {Button3, Button2}) {
    b->setMinimumHeight(36);
    bottom->addWidget(b);
  }
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  // An equal minimum and maximum turns the bar into a busy indicator; a reading reports no
  // progress.
  ProgressBar1->setRange(0, 0);
  ProgressBar1->setMaximumWidth(160);
  ProgressBar1->setVisible(false);
  bottom->addWidget(ProgressBar1);
  root->addLayout(bottom);

  ProductNameBox->OnClick = [this] { ProductNameBoxClick(); };
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(FindEdit, &QLineEdit::textChanged, this, [this] { FindEditChange(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { PrintClick(); });
  connect(Printpreview1, &QAction::triggered, this, [this] { PrintClick(); });
  connect(Exit1, &QAction::triggered, this, [this] { close(); });
  connect(Undofilter1, &QAction::triggered, this, [this] { UndoFilterClick(); });
  connect(Inte1, &QAction::triggered, this, [this] { Inte1Click(); });
  connect(ExportToCSV1, &QAction::triggered, this, [this] { ExportLinksClick(); });
  // The signal comes from the mouse only. Code that selects a row therefore calls DBGrid1CellClick
  // itself afterwards.
  connect(DBGrid1, &QTableView::clicked, this, [this] { DBGrid1CellClick(); });
  // Esc closes, and Delete is kept from every control: nothing on this screen deletes.
  installEventFilter(this);
  // Keys go to the focused control and not first to the form, so each child needs the filter. This
  // has to follow the creation of the widgets, as later ones would not be covered.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Reload sets a single override cursor however many readings overlap, so one restore is enough
// here.
TLinkForm::~TLinkForm() {
  // A reading that ends after the screen went is dropped with its results.
  if (fLoading) QApplication::restoreOverrideCursor();
  // The dataset members are destroyed before the base class deletes the child widgets; without
  // this the grids would still point at them in between.
  for (TDBGrid* g : {DBGrid1, DBGrid2, DBGrid3}) g->SetDataSet(nullptr);
}

// Qt sends ShortcutOverride ahead of KeyPress for the same key. Delete is swallowed in both, while
// Esc closes on KeyPress alone, so that one stroke does not call close() twice. Delete is
// therefore dead in the text boxes as well, where Backspace still works.
bool TLinkForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Delete) return true;
    if (key == Qt::Key_Escape && event->type() == QEvent::KeyPress) {
      close();
      return true;
    }
  }
  return platform::Form::eventFilter(watched, event);
}

// Also run by UndoFilterClick, so it must stand being repeated on an open form. The row search
// waits in the callback because the list is not filled until the reading is in. The name has to
// match exactly, letter case included; if it is empty or not found, the first row stays selected.
void TLinkForm::FormShow() {
  ProductNameBox->SetSource(stock::AllProductsSource());
  ProductBox->SetSource(stock::AllProductsSource());
  Reload([this] {
    if (Prod_View && InventoryProductName) {
      const QString name = InventoryProductName();
      const int field = Make_ProductQuery.FieldIndex("PRODUCTNAME");
      for (int row = 0; !name.isEmpty() && row < Make_ProductQuery.RecordCount(); ++row)
        if (Make_ProductQuery.Value(row, field).toString() == name) {
          SelectRow(DBGrid1, row);
          break;
        }
    }
    DBGrid1CellClick();
    DBGrid1->setFocus();
  });
}

// Starts a reading and returns at once; the lists still hold their former rows at that point. Work
// that needs the new rows belongs in `then`. Calls may overlap, and only the newest one fills the
// lists.
void TLinkForm::Reload(std::function<void()> then, bool allLinks) {
  const int reading = ++fReadings;
  // Set for the first of several overlapping readings only, which keeps it in balance with the
  // single restore at the end.
  if (!fLoading) QApplication::setOverrideCursor(Qt::BusyCursor);
  fLoading = true;
  ProgressBar1->setVisible(true);
  // Both lambdas share these buffers: the reading fills them and the finishing step copies them
  // into the form's datasets. The reading thus never touches a dataset that a grid is showing.
  auto made = std::make_shared<stock::RRows>();
  auto links = std::make_shared<stock::RRows>();
  // Taken here, on the screen's thread, so that the reading need not touch MainForm.
  const double vat = VatPercent();
  entry::ReadOffThread(
      this,
      [made, links, vat, allLinks](const QSqlDatabase& db) {
        *made = stock::ReadMadeProducts(db, vat);
        if (!allLinks) return;
        // A private dataset holding the rows just read, because Make_ProductQuery belongs to the
        // screen and may still hold older ones.
        TClientDataSet order;
        stock::LoadRows(order, *made);
        *links = stock::ArrangeLinks(stock::ReadRows(db, stock::AllLinksSql()), order);
      },
      [this, made, links, reading, then, allLinks](const QString& error) {
        // If reading 2 starts while 1 is running, fReadings is 2 when 1 ends, and 1 leaves here.
        // Cursor, bar and fLoading stay as they are for reading 2 to reset.
        if (reading != fReadings) return;  // a newer reading is on its way
        fLoading = false;
        ProgressBar1->setVisible(false);
        QApplication::restoreOverrideCursor();
        // After an error the datasets keep their earlier rows and `then` is skipped, but OnLoaded
        // is still called.
        if (!error.isEmpty()) {
          platform::MessageDlg("The products and their links could not be read.\n" + error + "\nPlease try again.",
                               platform::MsgType::Error, platform::mbOK);
        } else {
          stock::LoadRows(Make_ProductQuery, *made);
          if (allLinks) {
            stock::LoadRows(AllLinks, *links);
            DBGrid3->RefreshGrid();
          }
          // Puts the main list back even if the products using an item were on show, and selects
          // its first row. `then` comes after it so that it can move the selection.
          ShowMainList();
          if (then) then();
        }
        if (OnLoaded) OnLoaded();
      });
}

// The row is selected before DBGrid1CellClick runs, since that reads the grid's current row to
// load the components.
void TLinkForm::ShowList(TClientDataSet* list) {
  DBGrid1->SetDataSet(list);
  DBGrid1->RefreshGrid();
  SelectRow(DBGrid1, 0);
  DBGrid1CellClick();
}

void TLinkForm::ShowMainList() {
  ListLabel->setText("Products with links");
  ShowList(&Make_ProductQuery);
}

void TLinkForm::DBGrid1CellClick() {
  TClientDataSet* list = DBGrid1->DataSet();
  if (!list || list->IsEmpty()) {
    // With no product to show, the components of the former one must not stay in view.
    Link_Query.SetData({}, {});
    DBGrid2->RefreshGrid();
    return;
  }
  const QModelIndex i = DBGrid1->currentIndex();
  // Falls back to the first row when none is current or the list has become shorter than the
  // current index.
  const int row = i.isValid() && i.row() < list->RecordCount() ? i.row() : 0;
  // Must come before ShowComponents, which takes the product from ProductBox and not from the
  // grid.
  ProductBox->SetKeyValue(list->Value(row, list->FieldIndex("PRODUCTID")));
  ShowComponents();
}

void TLinkForm::ShowComponents() {
  try {
    stock::LoadRows(Link_Query, stock::ReadRows(Db(), stock::ComponentsSql(), {ProductBox->KeyInt()}));
  } catch (const platform::Exception& e) {
    // Emptied on failure, or the previous product's components would appear to belong to the new
    // one. The refresh below runs in both cases.
    Link_Query.SetData({}, {});
    ShowStoreReadFailure(e);
  }
  DBGrid2->RefreshGrid();
}

// Fills FindMakeQuery and leaves Make_ProductQuery loaded, so the main list can come back without
// depending on this search. A key below zero ends it without a message. If the read fails, the
// return comes before the label and grid change, and the former list stays on show.
void TLinkForm::ProductNameBoxClick() {
  const int item = ProductNameBox->KeyInt();
  if (item < 0) return;
  try {
    // Lives inside the try block, so it is gone before the catch block shows its message.
    platform::WaitCursor wait;
    stock::LoadRows(FindMakeQuery, stock::ReadRows(Db(), stock::ProductsUsingSql(), {item, VatPercent()}));
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return;
  }
  ListLabel->setText("Products that use " + ProductNameBox->Text());
  ShowList(&FindMakeQuery);
}

void TLinkForm::Button1Click() {
  if (!MainForm || !DBGrid1->DataSet()) return;
  // Indexed by the position in ComboBox1, so both lists must keep the same order: "One to One" is
  // 1 and gives "consists", "Recipes" is 2 and gives "units". Position 0, or -1 for no choice,
  // passes an empty field name, as UndoFilterClick does.
  static const char* const kTypes[] = {"", "consists", "units"};
  const int type = ComboBox1->currentIndex();
  MainForm->Filter_Grid(type <= 0 ? QString() : QStringLiteral("MAKETYPE"), "=", kTypes[std::max(0, type)],
                        DBGrid1->DataSet(), false);
  DBGrid1->RefreshGrid();
  SelectRow(DBGrid1, 0);
  DBGrid1CellClick();
}

// Runs on each change of the text and filters whichever list DBGrid1 shows. An emptied box passes
// no field name. As the rows change under the selection, the first row is selected again and its
// components are read from the store.
void TLinkForm::FindEditChange() {
  if (!MainForm || !DBGrid1->DataSet()) return;
  const QString text = FindEdit->text();
  MainForm->Filter_Grid(text.isEmpty() ? QString() : QStringLiteral("PRODUCTNAME"), "=", text, DBGrid1->DataSet(),
                        false);
  DBGrid1->RefreshGrid();
  SelectRow(DBGrid1, 0);
  DBGrid1CellClick();
}

void TLinkForm::Button3Click() {
  if (!MainForm || !MainForm->CheckAccess(40, MainForm->The_UserID, true)) return;
  const int product = ProductBox->KeyInt();
  if (product < 0) {
    platform::ShowMessage("Please select a product");
    return;
  }
  {
    // The inner block destroys the recipe form before the lists are read again.
    TMakeForm form(this);
    form.PID = product;
    form.ShowModal();
  }
  // Rereads whether or not a recipe was changed. The main list returns with its first row
  // selected, not the product just edited.
  Reload([this] { DBGrid1CellClick(); });
}

// Prints the list DBGrid1 currently shows, which may be the products using one item instead of the
// main list.
void TLinkForm::PrintClick() {
  TClientDataSet* list = DBGrid1->DataSet();
  if (!list || list->IsEmpty()) {
    platform::ShowMessage("Nothing To Print");
    return;
  }
  TLinkReport report;
  report.DataSet = list;
  report.DateLabel = platform::Clock::Now().toString("dd/MM/yyyy hh:mm");
  report.Title = QStringLiteral("QueltoReceipt");
  report.PrinterName = core::InvoicePrinterName();
  // Declared outside the try block so the preview opens after the wait cursor has gone, and not
  // within the error handling for the read.
  platform::PreparedReport prepared;
  try {
    platform::WaitCursor wait;
    prepared = report.Prepare(Db());
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return;
  }
  prepared.ShowPreview();
}

void TLinkForm::UndoFilterClick() {
  if (MainForm) {
    // Either dataset may carry a filter, whichever is on show, so both are reset.
    MainForm->Filter_Grid(QString(), "=", QString(), &Make_ProductQuery, false);
    MainForm->Filter_Grid(QString(), "=", QString(), &FindMakeQuery, false);
  }
  // Without the block, clear() would run FindEditChange, which filters and reads components that
  // FormShow is about to replace. ComboBox1 needs none, as no handler is connected to it.
  FindEdit->blockSignals(true);
  FindEdit->clear();
  FindEdit->blockSignals(false);
  ComboBox1->setCurrentIndex(0);
  FormShow();
}

// Checks in two stages: first the weighed components that are out of format, then the costs
// through CheckProducts. The second stage is reached only if the read succeeded and the user
// answered Yes for each name found.
void TLinkForm::Inte1Click() {
  if (platform::MessageDlg("This will check that linked products being sold per Qty Unit, has the right format! "
                           "Continue?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  platform::WaitCursor wait;
  // The whole list again, whatever the screen shows or filters.
  if (MainForm) MainForm->Filter_Grid(QString(), "=", QString(), &Make_ProductQuery, false);
  FindEdit->blockSignals(true);
  FindEdit->clear();
  FindEdit->blockSignals(false);
  ShowMainList();
  QStringList outOfFormat;
  try {
    // Every made product's weighed components, as stored now, in one statement.
    outOfFormat = stock::WeighedOutOfFormat(Db());
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return;
  }
  // One question per name. With three names and No to the second, the third is not shown and the
  // cost check does not run either.
  for (const QString& name : outOfFormat) {
    if (platform::MessageDlg(name + " is not in the right format, quantity of products sold per kg, meter or liter "
                                    "needs to be equal to 1! Continue",
                             platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes) {
      platform::ShowMessage("No further checks were done!");
      return;
    }
  }
  if (!MainForm) return;
  // Has its own handler because the first stage is already complete here, and the message should
  // name the cost check as the part that failed.
  try {
    if (MainForm->CheckProducts()) platform::ShowMessage("No problems was found");
  } catch (const platform::Exception& e) {
    platform::MessageDlg("The cost check could not be done.\n" + e.Message(), platform::MsgType::Error, platform::mbOK);
  }
}

// Exports the whole of DBGrid3 whatever rows were selected before. The order matters: the rows are
// selected and ClearCSVBOX runs before the export, and the file is saved only if ExportToCSV
// returned true.
void TLinkForm::ExportLinksClick() {
  if (!MainForm) return;
  MainForm->SelectAllRows(DBGrid3);
  MainForm->ClearCSVBOX();
  if (MainForm->ExportToCSV(DBGrid3, "LinkedItems", false, QString())) MainForm->SaveCSV_FILE("LinkedItems.csv");
}
