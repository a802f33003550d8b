// The frame construction screen's products: the products a saved job makes, listed on the "Edit product"
// page, edited there and generated from the job's pictures and the hand-written list of "Save...".
#include <QtCore/QEvent>
#include <algorithm>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "platform/Registry.h"
#include "pos/analysis/CatagorieU.h"
#include "pos/analysis/NameChangeU.h"
#include "pos/catalogue/PBarCodeU.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/CalculatorU.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/core/WriteUnit.h"
#include "pos/framing/FPDetailU.h"
#include "pos/framing/FramingStore.h"
#include "pos/framing/FramePricing.h"
#include "pos/framing/FramedProducts.h"
#include "pos/framing/FramesU.h"
#include "pos/stockservices/ItemCodes.h"
#include "pos/stockservices/LinkFormU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;
using platform::MsgType;

namespace {

// The order must match both the select list in Refresh_grid and the titles in BuildProductPage,
// since the same number indexes the grid, the query and the title table. kCols is 11, so the
// query's fields 11 and 12 lie just past the visible columns.
enum Col { cJob, cName, cSell, cCost, cQty, cInv, cVat, cConsign, cCategory, cMaker, cSupplier, kCols };

using framing::Store;

// Passed as a function to the cost default and the page check. Without a main form the price comes
// back unchanged, VAT still in it.
double ExclVat(double price) { return MainForm ? MainForm->PExclVAT(price, 1) : price; }

// Gives an empty string when there is no main form, which Generate_prod's id lambda then turns
// into -1.
QString CompInfo(const char* field) { return MainForm ? MainForm->Get_CompInfo(QString::fromLatin1(field)) : QString(); }

std::shared_ptr<TLookupSource> Source(const char* select, const char* text, const char* key) {
  return std::make_shared<TSqlLookupSource>(TSqlLookupSource::RStatement{
      QString::fromLatin1(select), QString::fromLatin1(text), QString::fromLatin1(key), QString(), {}, false});
}

// Entering and Enter on the page's fields: the defaults a field takes when entered empty, and Enter moving
// on along the page as the clerk types a product in.
class TProductFieldFilter : public QObject {
public:
  // The form becomes the QObject parent and so owns the filter. The two callbacks use the form's
  // fields, so the filter must not outlive it.
  TProductFieldFilter(TFramesMainForm* form, std::function<void(QObject*)> entered, std::function<bool(QObject*)> enter)
      : QObject(form), fEntered(std::move(entered)), fEnter(std::move(enter)) {}
  // Returns true, which stops the event, only for an Enter that the callback has dealt with. Other
  // events go on to the field.
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The focus event is not consumed: the field still has to receive it to become active, with
    // its default already filled in.
    if (event->type() == QEvent::FocusIn) fEntered(watched);
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Covers the main key and the one on the number pad, which Qt reports as different keys.
      if ((key == Qt::Key_Return || key == Qt::Key_Enter) && fEnter(watched)) return true;
    }
    return false;
  }

private:
  std::function<void(QObject*)> fEntered;
  std::function<bool(QObject*)> fEnter;
};

// A table cell that was never given an item returns null from item(), so it reads here as an empty
// string.
QString Cell(const QTableWidget* grid, int row, int col) {
  const QTableWidgetItem* item = grid->item(row, col);
  return item ? item->text() : QString();
}

}  // namespace

// ---- The pages ----

void TFramesMainForm::AddProductList(QWidget* page, QGridLayout* grid, int row) {
  // Takes four rows of the caller's grid, from row to row + 3, so the caller must keep these free.
  // Both totals are read-only because Refresh_grid and Get_Total write them.
  PDescMemo = new QPlainTextEdit(page);
  PDescMemo->setObjectName("PDescMemo");
  PDescMemo->setPlaceholderText("List the products you want generated...");
  PNumEdit = new QLineEdit(page);
  PNumEdit->setObjectName("PNumEdit");
  PNumEdit->setReadOnly(true);
  ProdTotalEdit = new QLineEdit(page);
  ProdTotalEdit->setObjectName("ProdTotalEdit");
  ProdTotalEdit->setReadOnly(true);
  Button5 = new QPushButton("Generate Products", page);
  Button5->setObjectName("Button5");
  grid->addWidget(new QLabel("List the products you want generated...", page), row, 0, 1, 3);
  grid->addWidget(PDescMemo, row + 1, 0, 1, 3);
  grid->addWidget(new QLabel("No of productslinked to FC", page), row + 2, 0);
  grid->addWidget(PNumEdit, row + 2, 1);
  grid->addWidget(new QLabel("Product TOTAL", page), row + 3, 0);
  grid->addWidget(ProdTotalEdit, row + 3, 1);
  grid->addWidget(Button5, row + 3, 2);
  connect(Button5, &QPushButton::clicked, this, [this] { Generate_prod(); });
}

// Builds the widgets first, then the layout, then the signals and the event filter, since each
// step uses the pointers set by the one before. The page is created without a parent, and the
// caller has to place it.
QWidget* TFramesMainForm::BuildProductPage() {
  auto* page = EditProductSheet = new QWidget;
  auto* root = new QVBoxLayout(page);
  auto* grid = new QGridLayout;
  auto edit = [page](const char* name) {
    auto* e = new QLineEdit(page);
    e->setObjectName(name);
    return e;
  };
  auto combo = [page](const char* name, const QStringList& items) {
    auto* c = new QComboBox(page);
    c->setObjectName(name);
    c->addItems(items);
    // addItems selects the first entry of an empty box by itself. Going back to -1 leaves the box
    // blank, so an untouched box is not read as a choice.
    c->setCurrentIndex(-1);
    return c;
  };
  auto button = [page](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, page);
    b->setObjectName(name);
    return b;
  };
  CompNameBox = new TDBLookupBox(page);
  CompNameBox->setObjectName("CompNameBox");
  MakeBox = new TDBLookupBox(page);
  MakeBox->setObjectName("MakeBox");
  MakerButton = button("MakerButton", "&Make");
  CatDBComboBox = combo("CatDBComboBox", {});
  CatDBComboBox->setMaxVisibleItems(15);
  Button6 = button("Button6", "&Category");
  VatComboBox = combo("VatComboBox", {"yes", "no"});
  ConBox = combo("ConBox", {"no", "yes"});
  ConBox->setCurrentIndex(0);
  ProductNameEdit = edit("ProductNameEdit");
  InvoiceEdit = edit("InvoiceEdit");
  SCBarEdit = edit("SCBarEdit");
  SCSCEdit = edit("SCSCEdit");
  SCCostCEdit = edit("SCCostCEdit");
  KostPriceEdit = edit("KostPriceEdit");
  RetailPriceEdit = edit("RetailPriceEdit");
  AddEdit = edit("AddEdit");
  LinkEdit = edit("LinkEdit");
  UpdateProductButton = button("UpdateProductButton", "&SAVE Product Details");
  Button7 = button("Button7", "Refresh");
  Button9 = button("Button9", "NEW");
  Button10 = button("Button10", "Edit Name");
  const struct {
    const char* caption;
    QWidget* field;
    QWidget* extra;
  } rows[] = {{"Select Supplier to represent product", CompNameBox, nullptr},
              {"Make / Artist", MakeBox, MakerButton},
              {"Category", CatDBComboBox, Button6},
              {" VAT?", VatComboBox, nullptr},
              {"Consignment?", ConBox, nullptr},
              {"Product/framing name", ProductNameEdit, nullptr},
              {"Invoice description", InvoiceEdit, nullptr},
              {"Bar code", SCBarEdit, nullptr},
              {"Stock Code", SCSCEdit, nullptr},
              {"Cost Code", SCCostCEdit, nullptr},
              {"Cost (excl VAT)", KostPriceEdit, nullptr},
              {"Selling Price (incl VAT)", RetailPriceEdit, nullptr},
              {"Qty in Stock", AddEdit, nullptr},
              {"Link to product id ", LinkEdit, nullptr}};
  // Two fields share each grid row, and each field takes three columns: label, field, optional
  // button. For example VAT is entry 3, so it goes to row 3 / 2 = 1, with its label in column 3
  // and its box in column 4.
  int r = 0;
  for (const auto& row : rows) {
    grid->addWidget(new QLabel(row.caption, page), r / 2, (r % 2) * 3);
    grid->addWidget(row.field, r / 2, (r % 2) * 3 + 1);
    if (row.extra) grid->addWidget(row.extra, r / 2, (r % 2) * 3 + 2);
    ++r;
  }
  // Columns 1 and 4 hold the fields of the left and the right half, so these two take up the spare
  // width.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(4, 1);
  root->addLayout(grid);
  auto* commands = new QHBoxLayout;
  for (QPushButton* b : {UpdateProductButton, Button7, Button9, Button10}) commands->addWidget(b);
  commands->addStretch();
  root->addLayout(commands);

  DBGrid1 = new QTableWidget(0, kCols, page);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->verticalHeader()->hide();
  // Needs one entry for each value of Col before kCols, in the same order. The loop below runs to
  // kCols whatever the length of this table, so a new column has to be added in both places.
  const struct {
    const char* title;
    int width;
  } columns[] = {{"FC No", 52},       {"Product Name", 385}, {"Sell Price", 79}, {"Cost Price", 76},
                 {"QTY", 39},         {"Inv description", 143}, {"VatInc", 39}, {"ConsignMent", 68},
                 {"Category", 100},   {"Make/Artist", 100},  {"Supplier", 306}};
  for (int c = 0; c < kCols; ++c) {
    DBGrid1->setHorizontalHeaderItem(c, new QTableWidgetItem(columns[c].title));
    DBGrid1->setColumnWidth(c, columns[c].width);
  }
  QFont bold = DBGrid1->horizontalHeaderItem(cName)->font();
  bold.setBold(true);
  DBGrid1->horizontalHeaderItem(cName)->setFont(bold);
  root->addWidget(DBGrid1, 1);
  DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto popup = [this](const QString& caption, const char* name, void (TFramesMainForm::*handler)()) {
    auto* a = new QAction(caption, DBGrid1);
    a->setObjectName(name);
    DBGrid1->addAction(a);
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return a;
  };
  EditName1 = popup("Edit Name", "EditName1", &TFramesMainForm::EditNameClick);
  RemoveFromConstruction1 =
      popup("Remove from construction", "RemoveFromConstruction1", &TFramesMainForm::RemoveFromConstructionClick);
  DeleteProduct1 = popup("Delete Product", "DeleteProduct1", &TFramesMainForm::DeleteProductClick);


  // Switches the questions on before saving. Generate_prod runs the same save with Pro_prompt off,
  // and the flag decides how an existing product name is treated.
  connect(UpdateProductButton, &QPushButton::clicked, this, [this] {
    Pro_prompt = true;
    if (Save_Prod_Details()) Get_Prod_Details();
  });
  connect(Button7, &QPushButton::clicked, this, [this] { RefreshProductClick(); });
  // Starts an empty product page. With ProdS_Flag lowered, a following Refresh does not ask
  // whether to save.
  connect(Button9, &QPushButton::clicked, this, [this] {
    Clear_all();
    ProdS_Flag = false;
  });
  connect(Button10, &QPushButton::clicked, this, [this] { EditNameClick(); });
  connect(MakerButton, &QPushButton::clicked, this, [this] { MakerButtonClick(); });
  connect(Button6, &QPushButton::clicked, this, [this] { CategoryButtonClick(); });
  // cellClicked comes from the mouse only. When the code moves the current row, as Refresh_grid
  // does, this does not fire, so Get_Prod_Details calls Load_Prod_details itself.
  connect(DBGrid1, &QTableWidget::cellClicked, this, [this] { Load_Prod_details(); });
  CompNameBox->OnClick = [this] { ProductEdited(); };
  // Connected after the boxes have had their starting values, so building the page does not count
  // as an edit. Later fills by the code do fire these signals, which is why Clear_all and
  // Load_Prod_details raise fLoadingProduct around them.
  for (QComboBox* c : {CatDBComboBox, VatComboBox, ConBox})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { ProductEdited(); });
  for (QLineEdit* e : {ProductNameEdit, SCBarEdit, SCSCEdit, SCCostCEdit, KostPriceEdit, RetailPriceEdit, AddEdit})
    connect(e, &QLineEdit::textChanged, this, [this] { ProductEdited(); });
  QAction* clearMaker = new QAction("Clear...", MakeBox);
  MakeBox->setContextMenuPolicy(Qt::ActionsContextMenu);
  MakeBox->addAction(clearMaker);
  connect(clearMaker, &QAction::triggered, this, [this] { MakeBox->Clear(); });

  // This list serves twice: it is the path that Enter follows through the page, and it names the
  // widgets that get the filter. A field left out of it gets neither its default nor the Enter
  // handling.
  const QList<QWidget*> order{CompNameBox, MakeBox,     CatDBComboBox, VatComboBox,   ConBox,
                              ProductNameEdit, InvoiceEdit, SCBarEdit, SCSCEdit,      SCCostCEdit,
                              KostPriceEdit,   RetailPriceEdit, AddEdit, LinkEdit};
  auto* filter = new TProductFieldFilter(
      this,
      [this](QObject* w) {
        if (w == ProductNameEdit && ProductNameEdit->text().isEmpty() && FC_NO == 0)
          platform::MessageDlg("You need to save the frame construction", MsgType::Confirmation, platform::mbOK);
        // Entering the invoice description copies the product name, but only into an empty field,
        // so text that is already there stays.
        if (w == InvoiceEdit && InvoiceEdit->text().isEmpty()) InvoiceEdit->setText(ProductNameEdit->text());
        // The default stock code is the shop's prefix followed by the job number: with a prefix of
        // "F", job 120 gives "F120". An unsaved job has number 0, so there is nothing to build a
        // code from and the clerk is told to save first.
        if (w == SCSCEdit && SCSCEdit->text().isEmpty()) {
          if (FC_NO != 0)
            SCSCEdit->setText(CompInfo("FCPrefix") + QString::number(FC_NO));
          else
            platform::MessageDlg("You need to save the frame construction first", MsgType::Confirmation, platform::mbOK);
        }
        // The name put in Cal_Focus must be the one registered with TCalculator::RegisterTarget
        // below. It is set on every entry, while the default cost is filled in only when the field
        // is empty.
        if (w == KostPriceEdit) {
          if (MainForm) MainForm->Cal_Focus = "frame_cost";
          if (KostPriceEdit->text().isEmpty()) KostPriceEdit->setText(framing::DefaultCost(G_total, P_Tot, ExclVat).Format(2));
        }
        if (w == RetailPriceEdit) {
          if (MainForm) MainForm->Cal_Focus = "frame_retail";
          // The default selling price is the job's total as displayed, copied as text from
          // TotalEdit.
          if (RetailPriceEdit->text().isEmpty()) RetailPriceEdit->setText(TotalEdit->text());
        }
        if (w == AddEdit && AddEdit->text().isEmpty()) AddEdit->setText("1");
      },
      [this, order](QObject* w) {
        // The link is the last field, so Enter there presses the save button and takes the same
        // route as a mouse click, questions included.
        if (w == LinkEdit) {
          UpdateProductButton->click();
          return true;
        }
        // The cast holds because the filter is installed only on widgets from this list. Enter in
        // KostPriceEdit, at position 10, moves on to RetailPriceEdit at 11. A widget that is not
        // found keeps its own Enter handling.
        const qsizetype at = order.indexOf(static_cast<QWidget*>(w));
        if (at < 0 || at + 1 >= order.size()) return false;
        // Moving the focus raises FocusIn on the next field, so its default is filled in as the
        // clerk arrives. Repeated Enter therefore fills the empty fields one after another.
        order[at + 1]->setFocus();
        return true;
      });
  for (QWidget* w : order) w->installEventFilter(filter);
  // Leaving a price field ends the calculator's hold on it.
  for (QLineEdit* e : {KostPriceEdit, RetailPriceEdit})
    connect(e, &QLineEdit::editingFinished, this, [] {
      if (MainForm) MainForm->Cal_Focus.clear();
    });
  TCalculator::RegisterTarget("frame_cost", this, [this](const QString& a) { KostPriceEdit->setText(a); });
  TCalculator::RegisterTarget("frame_retail", this, [this](const QString& a) { RetailPriceEdit->setText(a); });
  return page;
}

// The View menu's product entries.
void TFramesMainForm::AddProductMenus() {
  // Finds the menu by its exact caption, so renaming it or giving it an accelerator mark would
  // make the entries below disappear. If there is no such menu, nothing is added and the action
  // pointers are not set here.
  QMenu* view = nullptr;
  for (QAction* a : MainMenu->actions())
    if (a->menu() && a->text() == QLatin1String("View")) view = a->menu();
  if (!view) return;
  auto entry = [this, view](const QString& caption, const char* name, void (TFramesMainForm::*handler)()) {
    QAction* a = view->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return a;
  };
  ViewStock1 = entry("View Stock", "ViewStock1", &TFramesMainForm::ViewStockClick);
  StockCodes1 = entry("Stock codes", "StockCodes1", &TFramesMainForm::StockCodesClick);
  Categories1 = entry("Categories", "Categories1", &TFramesMainForm::CategoriesClick);
  ProductLinks1 = entry("Product links", "ProductLinks1", &TFramesMainForm::ProductLinksClick);
}

// Refills the list and puts the former choice back by its text. A category that no longer exists
// gives -1 from findText, which leaves the box blank. A failing query throws to the caller, and by
// then the box has been emptied.
void TFramesMainForm::FillCategoryBox() {
  const QString keep = CatDBComboBox->currentText();
  // Clearing and refilling would otherwise report index changes to ProductEdited, though the clerk
  // changed nothing.
  const QSignalBlocker block(CatDBComboBox);
  CatDBComboBox->clear();
  QSqlQuery q = ExecSql(Store(), "select CATEGORY from CATEGORY where CATEGORY is not null order by CATEGORY");
  while (q.next()) CatDBComboBox->addItem(q.value(0).toString());
  CatDBComboBox->setCurrentIndex(CatDBComboBox->findText(keep));
}

// ---- The product list ----

void TFramesMainForm::Get_Prod_Details() {
  // The order matters: the page is emptied, the grid is refilled and picks its current row, that
  // row is loaded, and the prices in the grid are added up. For a job without products nothing is
  // loaded, so the fields emptied by Clear_all stay empty.
  Clear_all();
  Refresh_grid();
  Load_Prod_details();
  Get_Total();
}

void TFramesMainForm::Clear_all() {
  // Marks the changes below as made by the code. Clearing the fields fires the signals connected
  // to ProductEdited.
  fLoadingProduct = true;
  // The lookup sources are attached on the first call only; later calls just clear the choice.
  if (!CompNameBox->HasSource()) {
    CompNameBox->SetSource(Source("select S.SUPPLIERID, S.COMPANYNAME from SUPPLIER S", "S.COMPANYNAME", "S.SUPPLIERID"));
    MakeBox->SetSource(Source("select M.MAKERID, M.PRODUCER from MAKER M", "M.PRODUCER", "M.MAKERID"));
  }
  CompNameBox->Clear();
  MakeBox->Clear();
  try {
    // A failed read is reported, and the rest of the page is cleared all the same.
    FillCategoryBox();
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  // FillCategoryBox restores the former choice, so the reset has to come after it.
  CatDBComboBox->setCurrentIndex(-1);
  for (QLineEdit* e : {ProductNameEdit, SCBarEdit, SCSCEdit, SCCostCEdit, KostPriceEdit, RetailPriceEdit, AddEdit, LinkEdit})
    e->clear();
  // No product is loaded from here on, until Load_Prod_details or a save sets the number again.
  ProID = 0;
  fLoadingProduct = false;
}

void TFramesMainForm::Refresh_grid() {
  // Read before the rows are removed, because emptying the table loses the current row.
  const int keep = DBGrid1->currentRow();
  DBGrid1->setRowCount(0);
  PNumEdit->setText("0");
  // Job number 0 stands for a job that is not saved yet. The grid and the count have already been
  // emptied, so nothing of the former job stays in view.
  if (FC_NO == 0) return;
  // The supplier is reached through inner joins, so a product without a supplier link is not
  // listed. The maker is a left join, so a product without a maker still shows, with that cell
  // blank.
  try {
    // A product with two supplier links is listed once per supplier.
    QSqlQuery q = ExecSql(Store(),
                          "select L.ORDERNUMID, P.PRODUCTNAME, P.RETAILPRICE, P.COSTPRICE, P.QUANTITY, P.INVDESCRIPTION, "
                          "P.VATINC, P.CONSIGNMENT, P.CATEGORIE, M.PRODUCER, S.COMPANYNAME, P.PRODUCTID, S.SUPPLIERID "
                          "from FPRODLINK L join PRODUCT P on P.PRODUCTID = L.PRODUCTID "
                          "join RELATEDSUPPP R on R.PRODUCTID = P.PRODUCTID "
                          "join SUPPLIER S on S.SUPPLIERID = R.SUPPLIERID "
                          "left join MAKER M on M.MAKERID = P.MAKERID "
                          "where L.ORDERNUMID = ? order by P.PRODUCTNAME",
                          {FC_NO});
    while (q.next()) {
      const int row = DBGrid1->rowCount();
      DBGrid1->insertRow(row);
      for (int c = 0; c < kCols; ++c) {
        QString text = q.value(c).toString();
        if (c == cSell || c == cCost) text = Currency::FromVariant(q.value(c)).Format(2);
        // Going through a double drops trailing zeros, so a stored 3.00 shows as 3, and an empty
        // quantity shows as 0.
        if (c == cQty) text = QString::number(q.value(c).toDouble());
        auto* item = new QTableWidgetItem(text);
        if (c == cSell || c == cCost || c == cQty) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        DBGrid1->setItem(row, c, item);
      }
      // The product and supplier numbers travel hidden on the first cell of the row, where
      // GridProduct reads them back. Without them the commands on the grid could not tell which
      // product a row stands for.
      DBGrid1->item(row, 0)->setData(Qt::UserRole, q.value(11));
      DBGrid1->item(row, 0)->setData(Qt::UserRole + 1, q.value(12));
    }
    PNumEdit->setText(QString::number(DBGrid1->rowCount()));
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  // Keeps the position, not the product: with row 4 current and three rows left, row 2 becomes
  // current, and -1 becomes 0. The test for rows is needed because std::clamp must not get an
  // upper bound below its lower one.
  if (DBGrid1->rowCount() > 0) DBGrid1->setCurrentCell(std::clamp(keep, 0, DBGrid1->rowCount() - 1), cName);
}

// Gives the current row's product number first and its supplier number second, or nothing when no
// row is current. Callers have to test for the empty result before using it.
std::optional<std::pair<int, int>> TFramesMainForm::GridProduct() const {
  const int row = DBGrid1->currentRow();
  if (row < 0 || row >= DBGrid1->rowCount() || !DBGrid1->item(row, 0)) return std::nullopt;
  return std::pair{DBGrid1->item(row, 0)->data(Qt::UserRole).toInt(), DBGrid1->item(row, 0)->data(Qt::UserRole + 1).toInt()};
}

// Fills the page from the grid's current row. The supplier is taken from the row and not from the
// product, because a product can be listed under more than one.
void TFramesMainForm::Load_Prod_details() {
  platform::WaitCursor wait;
  const std::optional<std::pair<int, int>> current = GridProduct();
  if (FC_NO != 0 && current) {
    // Keeps the fills below from passing as edits by the clerk; lowered again after the catch, so
    // a failed read does not leave it up.
    fLoadingProduct = true;
    try {
      const QSqlDatabase db = Store();
      QSqlQuery p = ExecSql(db,
                            "select PRODUCTNAME, INVDESCRIPTION, VATINC, CONSIGNMENT, COSTPRICE, RETAILPRICE, QUANTITY, "
                            "CATEGORIE, MAKERID from PRODUCT where PRODUCTID = ?",
                            {current->first});
      // If the product has gone from the store since the grid was filled, the fields are left as
      // they were.
      if (p.next()) {
        ProID = current->first;
        CompNameBox->SetKeyValue(current->second);
        ProductNameEdit->setText(p.value(0).toString());
        InvoiceEdit->setText(p.value(1).toString());
        // Whatever is not exactly "yes", an empty value included, is shown as "no".
        VatComboBox->setCurrentText(p.value(2).toString() == QLatin1String("yes") ? "yes" : "no");
        ConBox->setCurrentText(p.value(3).toString() == QLatin1String("yes") ? "yes" : "no");
        KostPriceEdit->setText(Currency::FromVariant(p.value(4)).Format(2));
        RetailPriceEdit->setText(Currency::FromVariant(p.value(5)).Format(2));
        AddEdit->setText(QString::number(p.value(6).toDouble()));
        CatDBComboBox->setCurrentIndex(CatDBComboBox->findText(p.value(7).toString()));
        // Maker number 999999 is treated like an empty one: the box is cleared instead of looking
        // it up.
        if (p.value(8).isNull() || p.value(8).toInt() == 999999)
          MakeBox->Clear();
        else
          MakeBox->SetKeyValue(p.value(8));
        // Pairs each kind of code with its field and with the member that remembers the loaded
        // value. SetBarodes later hands that value on as the code being replaced, so the kinds
        // must be spelled the same in both methods.
        const struct {
          const char* kind;
          QLineEdit* field;
          QString* loaded;
        } codes[] = {{"Bar C", SCBarEdit, &Bar1}, {"Stock C", SCSCEdit, &Bar2}, {"Cost C", SCCostCEdit, &Bar4}};
        for (const auto& c : codes) {
          // A product may hold several codes of one kind; the page shows the one with the lowest
          // BARCODEID.
          QSqlQuery b = ExecSql(db, "select first 1 BARCODE from BARCODE where PRODUCTID = ? and TYPE = ? order by BARCODEID",
                                {ProID, QString::fromLatin1(c.kind)});
          *c.loaded = b.next() ? b.value(0).toString() : QString();
          c.field->setText(*c.loaded);
        }
        QSqlQuery m = ExecSql(db, "select first 1 PRODUCTLINK from MAKE where PRODUCTID = ? order by LINKID", {ProID});
        // A product without a link shows an empty field, which the save turns into "0".
        LinkEdit->setText(m.next() ? m.value(0).toString() : QString());
      }
    } catch (const platform::Exception& e) {
      ShowStoreReadFailure(e);
    }
    fLoadingProduct = false;
  }
  // The page now shows what is stored, so Refresh has nothing to ask about.
  ProdS_Flag = false;
  if (PageControl1->currentWidget() == MenuSheet) ShowPage(1);
}

// Adds up the selling prices from the text in the grid, so it must run after Refresh_grid. Cells
// that do not parse as money are passed over.
void TFramesMainForm::Get_Total() {
  Currency total;
  for (int r = 0; r < DBGrid1->rowCount(); ++r)
    if (const std::optional<Currency> v = Currency::Parse(Cell(DBGrid1, r, cSell))) total += *v;
  // A job without products shows nothing to sell, not the last job's total.
  ProdTotalEdit->setText(total.FormatCurrency());
}

// Despite its name this gives the staff box's key as a number, not a name.
int TFramesMainForm::Get_userName() const { return StaffBox->KeyInt(0); }

// ---- The product save ----

void TFramesMainForm::FocusProductField(int field) {
  using F = framing::TProductField;
  // Dealt with first because this field lies on another page and not among the product widgets
  // below.
  if (F(field) == F::JobPage) {
    ShowPage(3);
    return;
  }
  // Both tab levels have to be switched before setFocus, since a widget on a hidden page cannot
  // take the keyboard focus at once.
  PageControl1->setCurrentWidget(TabSheet3);
  SavePageControl->setCurrentWidget(EditProductSheet);
  // Indexed by the value of framing::TProductField, so the order must follow that enum. Entry 0 is
  // null and moves no focus.
  QWidget* widgets[] = {nullptr,       CompNameBox,    ProductNameEdit, InvoiceEdit, VatComboBox, SCSCEdit,
                        CatDBComboBox, KostPriceEdit, RetailPriceEdit, AddEdit,     LinkEdit};
  if (QWidget* w = widgets[field]) w->setFocus();
}

// Decides what is to happen to the three codes and asks the clerk where needed, but writes
// nothing. The result goes into the product write, so the questions are over before it starts.
// The_PID is 0 for a new product.
QList<framing::RDecidedCode> TFramesMainForm::SetBarodes(int The_PID) {
  const QSqlDatabase db = Store();
  const bool duplicatesAllowed = RegReadBool(platform::Registry(), "General", "DuplicateItemCodes");
  QList<framing::RDecidedCode> decided;
  const struct {
    const char* kind;
    QLineEdit* field;
    QString* loaded;
  } codes[] = {{"Bar C", SCBarEdit, &Bar1}, {"Stock C", SCSCEdit, &Bar2}, {"Cost C", SCCostCEdit, &Bar4}};
  for (const auto& c : codes) {
    framing::RDecidedCode d;
    d.Kind = QString::fromLatin1(c.kind);
    // The code that was on the page when the product was loaded, empty for a new product.
    d.Replacing = *c.loaded;
    d.Code = c.field->text().trimmed();
    if (!d.Code.isEmpty()) {
      // A new product has no number yet, so -1 is passed in place of the 0.
      switch (stock::CheckNewCode(db, d.Code.toUpper(), d.Kind, The_PID != 0 ? The_PID : -1)) {
        case stock::TStoreCheck::Empty:
        case stock::TStoreCheck::AlreadyThere: break;
        case stock::TStoreCheck::Duplicate:
          // Without the setting a code another product holds is left out; with it the clerk decides.
          d.Write = duplicatesAllowed &&
                    platform::MessageDlg("The item code \"" + d.Code.toUpper() +
                                             "\" is already used! Would you like to use the item code again?",
                                         MsgType::Warning, platform::mbYesNo) == platform::mrYes;
          break;
        case stock::TStoreCheck::Store: d.Write = true; break;
      }
    } else if (The_PID != 0) {
      // An emptied field on an existing product is a request to remove its code. The row number is
      // set only after a yes, and the question is skipped when the product has no such code.
      if (const std::optional<stock::RCodeRow> row = stock::FindCodeToRemove(db, d.Kind, The_PID, QString()))
        if (platform::MessageDlg("Delete " + stock::CodeKindName(d.Kind) + " " + row->Code + " from product?",
                                 MsgType::Warning, platform::mbYesNo) == platform::mrYes)
          d.RemoveBarcodeID = row->BarcodeID;
    }
    decided << d;
  }
  return decided;
}

// Only tests whether one product may be linked to the other and shows the reason if not; it stores
// nothing. The save passes the link on when this returns true.
bool TFramesMainForm::Link_PID(int PPID, int PPLID) {
  const std::optional<framing::RProductCheck> refusal = framing::ComponentLinkRefusal(Store(), PPID, PPLID);
  if (!refusal) return true;
  if (refusal->Type == MsgType::Custom)
    platform::ShowMessage(refusal->Message);
  else
    platform::MessageDlg(refusal->Message, refusal->Type, platform::mbOK);
  return false;
}

// Saves the page as a product of the job: it gathers the fields, checks them, settles the open
// questions, writes, and reloads the page. It returns false as soon as something is refused or
// fails, leaving what was typed on the page.
bool TFramesMainForm::Save_Prod_Details() {
  framing::RProductPage page;
  // A box without text counts as no choice and gives 0 without asking for its key.
  page.SupplierID = CompNameBox->Text().isEmpty() ? 0 : CompNameBox->KeyInt(0);
  page.MakerID = MakeBox->Text().isEmpty() ? 0 : MakeBox->KeyInt(0);
  page.Category = CatDBComboBox->currentText();
  page.Vat = VatComboBox->currentText();
  // A blank consignment box is saved as "no".
  page.Consignment = ConBox->currentText().isEmpty() ? QStringLiteral("no") : ConBox->currentText();
  page.Name = ProductNameEdit->text();
  page.InvDescription = InvoiceEdit->text();
  page.BarCode = SCBarEdit->text();
  page.StockCode = SCSCEdit->text();
  page.CostCode = SCCostCEdit->text();
  page.Cost = KostPriceEdit->text();
  page.Retail = RetailPriceEdit->text();
  page.Qty = AddEdit->text();
  page.Link = LinkEdit->text();
  framing::RProductJob job;
  job.FC_NO = FC_NO;
  job.Unsaved = Save_Flag;
  job.Tot_Value = Tot_Value;
  job.Prompt = Pro_prompt;
  // Row 0 is left out. Column 0 holds the description and column 7 the product number, and rows
  // with an empty description do not count.
  for (int r = 1; r < SGrid->rowCount(); ++r)
    if (!framing::IsEmptyLine(Cell(SGrid, r, 0))) job.PriceListProductIDs << Cell(SGrid, r, 7);
  // The check calls back for its yes or no questions, and a result means the save must stop.
  // ExclVat is handed in so that the check can compare prices without VAT.
  const std::optional<framing::RProductCheck> refused =
      framing::CheckProductPage(page, job, ExclVat, [](const framing::RProductCheck& q) {
        return platform::MessageDlg(q.Message, q.Type, platform::mbYesNo) == platform::mrYes;
      });
  if (refused) {
    // A refusal by question has already been answered by the clerk, so only the others still need
    // their message. The focus goes to the offending field in both cases.
    if (!refused->Question) platform::MessageDlg(refused->Message, refused->Type, platform::mbOK);
    FocusProductField(int(refused->Focus));
    return false;
  }

  const QString name = page.Name.trimmed();
  framing::RFramedProductWrite w;
  w.Page = page;
  w.FC_NO = FC_NO;
  try {
    // Every question before the first write.
    const std::optional<framing::RNamedProduct> found = framing::FindProductByName(Store(), name);
    // A name belongs to one job at a time. If job 12 already has a product of this name, saving it
    // from job 15 stops here.
    if (found && found->Job && *found->Job != FC_NO) {
      platform::MessageDlg("The product name already points to order number " + QString::number(*found->Job),
                           MsgType::Warning, platform::mbOK);
      return false;
    }
    if (found && !found->Job && !Pro_prompt) {
      // A generation run never takes over a product of the catalogue that is not this job's.
      platform::MessageDlg("A stock product of this name exists already: " + name, MsgType::Warning, platform::mbOK);
      return false;
    }
    // Only the interactive save asks. A generation run updates a product of its own job without a
    // question, which lets the same job be generated again.
    if (found && Pro_prompt &&
        platform::MessageDlg("The product name already exist. Change product details?", MsgType::Warning,
                             platform::mbYesNo) != platform::mrYes)
      return false;
    // The codes remembered here belong to the product loaded before. Cleared, they cannot be
    // passed on as codes that the new product replaces.
    if (!found) Bar1 = Bar2 = Bar3 = Bar4 = QString();
    // The product is identified by its name, not by ProID. A name that is not found gives 0, which
    // means a new product, so typing another name over a loaded product does not rename it.
    w.ProductID = found ? found->ProductID : 0;
    w.Codes = SetBarodes(w.ProductID);
    if (LinkEdit->text().trimmed().isEmpty()) LinkEdit->setText("0");
    // Text that is not a number becomes 0.
    const int component = LinkEdit->text().trimmed().toInt();
    // A new product has no number to test against, so its link is taken as typed. A refused link
    // costs only the link: the clerk is told and the rest of the product is still saved.
    if (w.ProductID == 0 || Link_PID(w.ProductID, component))
      w.Component = component;
    else
      platform::MessageDlg("Product link was not saved", MsgType::Warning, platform::mbOK);
    w.Now = platform::Clock::Now();
    // Only a new product is given an identifier here.
    if (w.ProductID == 0 && MainForm) w.Guid = MainForm->Get_System_Guid();
    // The write gets the decisions collected above and returns the product number, which is the
    // way a new product's number becomes known.
    RunWriteUnit([&](const QSqlDatabase& db) { ProID = framing::WriteFramedProduct(db, w); });
  } catch (const platform::Exception& e) {
    // Asked only after a failure, to add the lost connection's text to the message when that was
    // the cause.
    const bool lost = dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost();
    platform::ShowMessage("Please change print name: " + ProductNameEdit->text() +
                          (lost ? "\n" + ELinkLost().Message() : QString()));
    return false;
  }
  // The codes just decided become the loaded ones, so a later save compares with these and not
  // with the older values.
  for (const framing::RDecidedCode& c : w.Codes) {
    QString& loaded = c.Kind == QLatin1String("Bar C") ? Bar1 : c.Kind == QLatin1String("Stock C") ? Bar2 : Bar4;
    loaded = c.Code;
  }
  ProdS_Flag = false;
  // The page is loaded again from the grid's current row, which replaces ProID, the remembered
  // codes and the typed values.
  Get_Prod_Details();
  return true;
}

// ---- Generation ----

bool TFramesMainForm::JobMakesProducts() const {
  // Tells whether a generation run has something to work on: a list that is not blank, or a
  // described row with a product number other than 0. The row test is the one in Generate_prod and
  // has to change along with it; a number of -1 passes both.
  if (!PDescMemo->toPlainText().trimmed().isEmpty()) return true;
  for (int r = 1; r < SGrid->rowCount(); ++r) {
    const QString pid = Cell(SGrid, r, 7).trimmed();
    if (!framing::IsEmptyLine(Cell(SGrid, r, 0)) && !pid.isEmpty() && pid != QLatin1String("0")) return true;
  }
  return false;
}

// Fills in at one go the defaults that a clerk would get by entering the empty fields one by one.
// It overwrites what is there and must come after the preset, whose Clear_all would wipe it.
void TFramesMainForm::FillProductDefaults(const QString& link, const QString& name, const QString& consignment) {
  LinkEdit->setText(link);
  ConBox->setCurrentText(consignment);
  ProductNameEdit->setText(name);
  InvoiceEdit->setText(name);
  SCSCEdit->setText(CompInfo("FCPrefix") + QString::number(FC_NO));
  KostPriceEdit->setText(framing::DefaultCost(G_total, P_Tot, ExclVat).Format(2));
  RetailPriceEdit->setText(TotalEdit->text());
  AddEdit->setText("1");
}

// Runs each described row and each listed name through the same page and save that the clerk uses.
// True means that a row or a list was worked through, whatever the single saves returned; false
// means that there was nothing to do or that a requirement was not met.
bool TFramesMainForm::Generate_prod() {
  if (MainForm) MainForm->RefreshAllTables();
  // An empty or unreadable print price counts as zero, and then no row is treated as a picture
  // below.
  const Currency shopPrint = Currency::Parse(PTEdit().trimmed()).value_or(Currency());
  // With the flag off, the save updates this job's own products without asking and refuses
  // catalogue products of the same name.
  Pro_prompt = false;
  // The run ends with the interactive save's prompts back, however it ends.
  struct RRestore {
    bool& flag;
    // Being a destructor, this also covers the early returns and an exception.
    ~RRestore() { flag = true; }
  } restore{Pro_prompt};
  // Products are stored under the job number and priced from the job, so the job must be saved and
  // have no open changes.
  if (FC_NO == 0 || Save_Flag) {
    platform::MessageDlg("You need to save the frame construction befor you can generate the products",
                         MsgType::Confirmation, platform::mbOK);
    return false;
  }
  // Text that is not a number becomes -1: " 12 " gives 12 and an empty setting gives -1. The
  // queries below then find no row, and the clerk is asked to choose.
  const auto id = [](const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : -1;
  };
  const int supplier = id(CompInfo("FPSupp"));
  const int category = id(CompInfo("FPCat"));
  QString categoryName;
  try {
    const QSqlDatabase db = Store();
    QSqlQuery s = ExecSql(db, "select 1 from SUPPLIER where SUPPLIERID = ?", {supplier});
    if (!s.next()) {
      platform::MessageDlg("Please select a supplier to represent the products you are about to generate",
                           MsgType::Information, platform::mbOK);
      platform::MessageDlg("NO product was created!", MsgType::Warning, platform::mbOK);
      // The settings form opens at once, but the run does not carry on after it; the clerk has to
      // start it again.
      TFPDetailForm details(this);
      details.ShowModal();
      return false;
    }
    QSqlQuery c = ExecSql(db, "select CATEGORY from CATEGORY where CATEGORYID = ?", {category});
    if (!c.next()) {
      platform::MessageDlg("Please select a category to represent the products you are about to generate",
                           MsgType::Information, platform::mbOK);
      platform::MessageDlg("No products were linked to this frame construction!", MsgType::Warning, platform::mbOK);
      TFPDetailForm details(this);
      details.ShowModal();
      return false;
    }
    categoryName = c.value(0).toString();
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return false;
  }
  // Each product starts from the generation defaults, not from what the last save left on the page.
  const auto preset = [&] {
    // Clear_all leaves the VAT box, the consignment box and the invoice description alone. VAT is
    // therefore set here, and FillProductDefaults sets the other two.
    Clear_all();
    CompNameBox->SetKeyValue(supplier);
    // setCurrentText on a list box selects an existing entry only, so a category missing from the
    // list, for instance after a failed refill, is added first.
    if (CatDBComboBox->findText(categoryName) < 0) CatDBComboBox->addItem(categoryName);
    CatDBComboBox->setCurrentText(categoryName);
    VatComboBox->setCurrentText("yes");
  };
  bool result = false;
  for (int r = 1; r < SGrid->rowCount(); ++r) {
    const QString description = Cell(SGrid, r, 0);
    const QString pid = Cell(SGrid, r, 7).trimmed();
    if (framing::IsEmptyLine(description) || pid.isEmpty() || pid == QLatin1String("0")) continue;
    // A row counts as a picture when its number is not -1 and the job has a print price. Number
    // "57" with a price of 20 is linked to product 57; number "-1", or a price of 0, gives a
    // product without a link.
    const bool picture = pid != QLatin1String("-1") && !shopPrint.IsZero();
    QString consignment = QStringLiteral("no");
    if (picture) {
      try {
        // A failed read is reported and the product goes on with "no".
        if (framing::IsConsignmentProduct(Store(), pid.toInt())) consignment = QStringLiteral("yes");
      } catch (const platform::Exception& e) {
        ShowStoreReadFailure(e);
      }
    }
    preset();
    FillProductDefaults(picture ? pid : QString(), description + " FRAMED", consignment);
    // The result is not looked at, so a refused product does not stop the ones after it.
    Save_Prod_Details();
    result = true;
  }
  const QString memo = PDescMemo->toPlainText();
  if (!memo.trimmed().isEmpty()) {
    // ListedProductName takes the product name from a line, and a line that yields none is
    // skipped.
    for (const QString& line : memo.split('\n')) {
      const QString name = framing::ListedProductName(line);
      if (name.isEmpty()) continue;
      preset();
      // These products link to no picture, so consignment depends on whether the job's consignment
      // note is filled in.
      FillProductDefaults(QString(), name + " FRAMED",
                          ConNoteEdit->text().trimmed().isEmpty() ? QStringLiteral("no") : QStringLiteral("yes"));
      Save_Prod_Details();
    }
    result = true;
  }
  // Brings the page back to a stored product after the presets, also when the last save was
  // refused.
  Get_Prod_Details();
  Get_Total();
  return result;
}

// ---- The grid's and the menu's commands ----

void TFramesMainForm::RemoveFromConstructionClick() {
  const std::optional<std::pair<int, int>> current = GridProduct();
  if (!current) {
    platform::MessageDlg("There is no products to remove!", MsgType::Information, platform::mbOK);
    return;
  }
  // Kept before the reload so that the neighbouring product can be made current afterwards.
  const int row = DBGrid1->currentRow();
  if (platform::MessageDlg("Remove the Product linked to this frame construction: " + Cell(DBGrid1, row, cName) +
                               "?\nPlease note, this product will still be left in your product database.\n"
                               "To Remove it completely use the delete option provided.",
                           MsgType::Information, platform::mbYesNo) == platform::mrNo)
    return;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) { framing::RemoveFromJob(db, current->first); });
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  Get_Prod_Details();
  // The products below move up by one, so the same row now holds the next one. After removing the
  // last of four rows, min(3, 2) selects row 2.
  if (DBGrid1->rowCount() > 0) DBGrid1->setCurrentCell(std::min(row, DBGrid1->rowCount() - 1), cName);
}

void TFramesMainForm::DeleteProductClick() {
  const std::optional<std::pair<int, int>> current = GridProduct();
  if (!current) {
    platform::MessageDlg("There is no products to remove!", MsgType::Information, platform::mbOK);
    return;
  }
  const int row = DBGrid1->currentRow();
  // The deletion is left to the main form, which gets both the product and the supplier number;
  // without a main form nothing is deleted.
  if (MainForm) MainForm->del_prod(current->first, current->second, true);
  Get_Prod_Details();
  if (DBGrid1->rowCount() > 0) DBGrid1->setCurrentCell(std::min(row, DBGrid1->rowCount() - 1), cName);
}

void TFramesMainForm::EditNameClick() {
  const std::optional<std::pair<int, int>> current = GridProduct();
  if (!current) {
    platform::MessageDlg("First select a product in the grid below", MsgType::Information, platform::mbOK);
    return;
  }
  // Renaming needs its own form because the save looks products up by name and would take a
  // changed name for another product. The page is reloaded only when the form reports a change.
  if (ShowNameChange(current->first)) Get_Prod_Details();
}

void TFramesMainForm::RefreshProductClick() {
  // Answering no drops the changes, since the reload overwrites them. After a yes that could not
  // be saved the method stops, so the clerk keeps what was typed and can correct it.
  if (ProdS_Flag &&
      platform::MessageDlg("Would you like to save changes made?", MsgType::Confirmation, platform::mbYesNo) ==
          platform::mrYes &&
      !Save_Prod_Details())
    return;
  Get_Prod_Details();
}

void TFramesMainForm::ViewStockClick() {
  if (!MainForm || !MainForm->CheckAccess(20, MainForm->The_UserID, true)) return;
  // Products can be changed on the stock screen, so the list is read again afterwards.
  ShowInventoryScreen(this);
  Get_Prod_Details();
}

void TFramesMainForm::StockCodesClick() {
  if (!MainForm || !MainForm->CheckAccess(25, MainForm->The_UserID, true)) return;
  {
    // The inner block ends the form's life before the product page is read again.
    TPBarcodeForm codes(this);
    // Opens the form on the product selected in the grid, if there is one.
    if (const std::optional<std::pair<int, int>> current = GridProduct()) codes.ProductBox->SetKeyValue(current->first);
    codes.updatebox();
    codes.ShowModal();
  }
  Get_Prod_Details();
}

void TFramesMainForm::CategoriesClick() { ExtraCharges1Click(); }

void TFramesMainForm::ProductLinksClick() {
  if (MainForm) MainForm->RefreshAllTables();
  TLinkForm links(this);
  links.Prod_View = false;
  links.ShowModal();
}

void TFramesMainForm::MakerButtonClick() {
  RCatagorieChoice choice{QStringLiteral("maker"), {}, {}, {}};
  // The maker changes only when the form was confirmed with a usable key. The focus returns to the
  // box in either case.
  if (ShowCatagorieForm(choice) && choice.Key.isValid()) MakeBox->SetKeyValue(choice.Key);
  MakeBox->setFocus();
}

void TFramesMainForm::CategoryButtonClick() {
  if (!MainForm || !MainForm->CheckAccess(19, MainForm->The_UserID, true)) return;
  RCatagorieChoice choice{QStringLiteral("category"), {}, {}, {}};
  const bool chosen = ShowCatagorieForm(choice);
  try {
    // Done even when the form was cancelled, because the list may have been edited there; the
    // former choice stays if it still exists.
    FillCategoryBox();
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  // Must follow the refill, or a category just added would not be found. The key is matched as
  // text against the names in the box.
  if (chosen) CatDBComboBox->setCurrentIndex(CatDBComboBox->findText(choice.Key.toString()));
  CatDBComboBox->setFocus();
}
