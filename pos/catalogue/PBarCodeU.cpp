// The item-code editor: its lists, its commands and the check digit of retail codes.
#include "pos/catalogue/PBarCodeU.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QItemSelectionModel>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/WaitCursor.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/EditorLookups.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

// ---- the check digit ----

QString CheckRetailCode(const QString& code, const QString& type) {
  // A type other than these two takes the EAN 13 path, so a misspelt type is checked as twelve
  // digits rather than refused.
  const bool upc = type == QLatin1String("UPC A");
  const bool ean8 = type == QLatin1String("EAN 8");
  // A UPC A code is summed as an EAN 13 code with a 0 in front, so one set of weights serves both.
  // "03600029145" becomes "003600029145", whose sum 16 + 3 * 14 = 58 gives check digit 2, and the
  // result is "036000291452".
  const QString text = upc ? "0" + code : code;
  const int n = ean8 ? 7 : 12;
  // The length counts the added 0: twelve characters here mean eleven typed ones for UPC A. EAN 13
  // needs twelve typed and EAN 8 seven.
  if (text.size() < n) return QString();
  int sum = 0;
  for (int i = 1; i <= n; ++i) {
    const QChar c = text.at(i - 1);
    // The range test admits the ASCII digits alone. QChar::isDigit would also accept digits of
    // other scripts, for which the subtraction of '0' below gives no value from 0 to 9.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
      platform::ShowMessage("Only enter integer numbers!");
      return QString();
    }
    const int digit = c.unicode() - '0';
    const bool odd = i % 2 == 1;
    // Positions count from 1. The weights alternate so that the last summed digit weighs 3 in both
    // lengths: position 7 is odd for EAN 8, position 12 is even for the others.
    sum += digit * (ean8 ? (odd ? 3 : 1) : (odd ? 1 : 3));
  }
  // The outer remainder turns 10 into 0 when the sum is a multiple of ten. For "400638133393" the
  // sum is 20 + 3 * 23 = 89, so the check digit is 10 - 9 = 1.
  const int check = (10 - sum % 10) % 10;
  return (upc ? text.mid(1, n - 1) : text.left(n)) + QString::number(check);
}

namespace itemcodes {

namespace {

// The column names are a contract: the grid's columns, the report's fields and the Value() calls
// look them up by name. TYPE keeps the stored type while TYPEDESC is for display. The inner join
// leaves out a code without a product; the left join keeps products without a maker. The text ends
// in a space because the where clauses are appended directly.
const QString kColumns = QStringLiteral(
    "select B.BARCODEID, B.PRODUCTID, B.\"TYPE\", "
    "case when B.\"TYPE\" = 'Cost C' then 'Bin' else B.\"TYPE\" end as TYPEDESC, B.BARCODE, P.PRODUCTNAME, "
    "P.INVDESCRIPTION, P.CATEGORIE, P.RETAILPRICE, P.COSTPRICE, P.QUANTITY, P.SELPERKILOGRAM, P.UNIT, "
    "M.PRODUCER as MAKER "
    "from BARCODE B join PRODUCT P on P.PRODUCTID = B.PRODUCTID left join MAKER M on M.MAKERID = P.MAKERID ");
// BARCODEID comes last as the tie-breaker, so rows alike in the other columns keep a settled
// order. The leading space separates it from whatever it is appended to.
const QString kAllOrder = QStringLiteral(" order by B.PRODUCTID, B.\"TYPE\", B.BARCODE, P.CATEGORIE, B.BARCODEID");

}  // namespace

finder::RStatement CodesOfProduct(int productId) {
  return {kColumns + "where B.PRODUCTID = ? order by B.BARCODEID", {productId}};
}

// The comparison is exact, with no upper() as in the prefix lists, so the caller passes the code
// in upper case. Several products may share a code, hence the order by product name.
finder::RStatement CodesEqualTo(const QString& code) {
  return {kColumns + "where B.BARCODE = ? order by P.PRODUCTNAME, B.BARCODEID", {code}};
}

finder::RStatement AllCodes() { return {kColumns + kAllOrder, {}}; }

// Both sides are upper-cased to ignore letter case, and "starting with" takes % and _ literally,
// where "like" would read them as wildcards. The text is bound as a parameter, so quotes in it do
// no harm to the statement.
finder::RStatement CodesStartingWith(const QString& text) {
  return {kColumns + "where upper(B.BARCODE) starting with upper(?)" + kAllOrder, {text}};
}

finder::RStatement CodesOfCategory(const QString& category) {
  return {kColumns + "where upper(P.CATEGORIE) starting with upper(?)" + kAllOrder, {category}};
}

// The union also drops a category found in both tables, so it is offered once. The sort goes by
// position because it applies to the combined result.
finder::RStatement Categories() {
  return {"select CATEGORY as CATEGORIE from CATEGORY where CATEGORY is not null union "
          "select distinct CATEGORIE from PRODUCT where CATEGORIE is not null order by 1",
          {}};
}

std::optional<QString> WithoutLeading(const QString& code, const QString& prefix) {
  // The empty prefix is refused first: a code starts with the empty text, so the rewrite would
  // otherwise go on and merely upper-case it.
  if (prefix.isEmpty() || !code.startsWith(prefix, Qt::CaseInsensitive)) return std::nullopt;
  // One occurrence is cut per call: prefix "0" turns "0012" into "012", and a second run is needed
  // to reach "12".
  const QString rest = code.mid(prefix.size()).toUpper();
  // A code made empty would be no code at all: it stays as it is.
  if (rest.trimmed().isEmpty()) return std::nullopt;
  return rest;
}

std::optional<QString> WithLeading(const QString& code, const QString& leading, const QString& startsWith) {
  // The match is made on the code as stored, before upper-casing: with leading "9" and start "a",
  // "ab1" becomes "9AB1" but "AB1" is left alone.
  if (startsWith.isEmpty() || !code.startsWith(startsWith, Qt::CaseSensitive)) return std::nullopt;
  return (leading + code).toUpper();
}

int RewriteCodes(const QList<RShownCode>& codes, const std::function<std::optional<QString>(const QString&)>& rewrite,
                 const std::function<void(int done, int total)>& progress) {
  int changed = 0;
  // All updates share one write unit, so a long list is not committed code by code. The count is
  // set to zero inside the body, which keeps it right even if the body is run again.
  RunWriteUnit([&](const QSqlDatabase& db) {
    changed = 0;
    int done = 0;
    for (const RShownCode& shown : codes) {
      // The counter advances only when a callback was given, since the && stops before it
      // otherwise. A list of 450 codes reports at 200 and 400 and not at its end, so the caller
      // has to finish its own display.
      if (progress && ++done % 200 == 0) progress(done, int(codes.size()));
      const std::optional<QString> code = rewrite(shown.Code);
      // A rewrite that declines a code, or gives back the same text, costs no statement and is not
      // counted.
      if (!code || *code == shown.Code) continue;
      // A code another till changed or deleted meanwhile is left as it is now.
      QSqlQuery q = ExecSql(db, "update BARCODE set BARCODE = ? where BARCODEID = ? and BARCODE = ?",
                            {*code, shown.BarcodeID, shown.Code});
      // Zero rows means the code no longer matched. Qt returns -1 when the number is unknown,
      // which this test does not count as a change either.
      changed += q.numRowsAffected() > 0 ? 1 : 0;
    }
  });
  return changed;
}

// This only lays out the report and binds it to `rows`; the rows are read when the caller prepares
// it, so the data source must still exist then.
platform::Report StockCodeReport(const QString& company, const QDateTime& made, platform::ReportDataSource* rows) {
  platform::Report report;
  report.name = QStringLiteral("TStockCReport");
  report.jobTitle = QStringLiteral("Stock Code Report");
  platform::ReportBand& header = report.AddBand("PageHeader", platform::ReportBandType::PageHeader, 24);
  platform::ReportObject& title = header.AddMemo("Title", 0, 0, 110, 8, "Stock Code Report");
  title.font.bold = true;
  title.font.pointSize = 14;
  title.allowExpressions = false;
  platform::ReportObject& when = header.AddMemo("Made", 110, 0, 80, 6, made.toString("dd/MM/yyyy hh:mm:ss"));
  when.hAlign = platform::ReportHAlign::Right;
  when.allowExpressions = false;
  platform::ReportObject& name = header.AddMemo("Company", 0, 9, 190, 6, company);
  // Expressions are off for the header texts, so square brackets in a company name are printed as
  // they are. The data band below relies on them being on for its "[Codes.FIELD]" memos.
  name.allowExpressions = false;
  // These four arrays run in parallel: one index is one column in the header and in the data band.
  // A new column needs an entry in each, and both loops' bound of 5 and the price's index 3 have
  // to follow.
  const char* captions[] = {"Product", "Type", "Stock Code", "Price", "Category"};
  const char* fields[] = {"PRODUCTNAME", "TYPE", "BARCODE", "RETAILPRICE", "CATEGORIE"};
  // Each column ends one unit before the next begins, as with 0 + 69 and 70. The last ends at 160
  // + 30 = 190, the width of the company line.
  const double left[] = {0, 70, 90, 135, 160};
  const double width[] = {69, 19, 44, 24, 30};
  for (int i = 0; i < 5; ++i) {
    platform::ReportObject& c = header.AddMemo(QString("Caption%1").arg(i), left[i], 17, width[i], 6, captions[i]);
    c.font.bold = true;
    c.allowExpressions = false;
    if (i == 3) c.hAlign = platform::ReportHAlign::Right;
  }
  platform::ReportBand& data = report.AddBand("MasterData", platform::ReportBandType::MasterData, 6);
  data.dataSource = QStringLiteral("Codes");
  for (int i = 0; i < 5; ++i) {
    platform::ReportObject& f =
        data.AddMemo(QString("Field%1").arg(i), left[i], 0, width[i], 5, QString("[Codes.%1]").arg(fields[i]));
    if (i == 3) f.hAlign = platform::ReportHAlign::Right;
  }
  // The name must equal the data band's dataSource and the prefix in its field expressions; the
  // three are tied together by this text alone.
  report.SetDataSource("Codes", rows);
  return report;
}

}  // namespace itemcodes

// ---- the editor ----

namespace {

QPushButton* Button(const QString& caption, QWidget* parent, const char* name) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  // Qt turns autoDefault on for buttons placed in a dialog, where Enter can then press one. With
  // it off, Enter is left to the moves and commands in eventFilter.
  b->setAutoDefault(false);
  return b;
}

// Qt reports the main key as Key_Return and the one on the keypad as Key_Enter.
bool IsEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

void Refreshed() {
  if (MainForm) MainForm->RefreshAllTables();
}

}  // namespace

TPBarcodeForm::TPBarcodeForm(QWidget* owner) : platform::Form(owner) {
  setObjectName("PBarcodeForm");
  setWindowTitle("Add/Edit item codes");
  // The columns are filled before the row model takes their address and before BuildLayout reads
  // their widths. The first text of each entry must be a column name of kColumns.
  fColumns = {{"PRODUCTNAME", "Product name", 260},
              {"TYPEDESC", "Type", 80},
              {"BARCODE", "Item code", 200},
              {"RETAILPRICE", "Retail price", 100, TAlignment::taRightJustify}};
  // The model has to exist before BuildLayout, which hands it to the grid and connects to its
  // signal.
  fRows = new finder::TFinderRows(&fColumns, this);
  BuildLayout();
  ProductBox->SetSource(stock::AllProductsSource());
  // Key -1 means no product is chosen: AddClick adds nothing for it, as it asks for a key above 0.
  ProductBox->SetKeyValue(-1);
}

void TPBarcodeForm::BuildLayout() {
  auto* outer = new QVBoxLayout(this);
  MainMenu1 = new QMenuBar(this);
  outer->setMenuBar(MainMenu1);
  QMenu* file = MainMenu1->addMenu("File");
  file->addAction("Print Preview", this, [this] { PrintCodes(false); });
  file->addAction("Print", this, [this] { PrintCodes(true); });
  file->addAction("Exit", this, [this] { close(); });
  MainMenu1->addMenu("Edit")->addAction("Edit Stock Code", this, [this] { EditClick(); });
  QMenu* options = MainMenu1->addMenu("Options");
  options->addAction("Add leading...", this, [this] { AddLeadingClick(); });
  options->addAction("Remove leading...", this, [this] { RemoveLeadingClick(); });

  auto* top = new QHBoxLayout;
  outer->addLayout(top);

  auto* codes = new QGroupBox("Stock Code Options", this);
  auto* g = new QGridLayout(codes);
  g->addWidget(new QLabel("Add item code for...", codes), 0, 0, 1, 3);
  ProductBox = new TDBLookupBox(codes);
  ProductBox->setObjectName("ProductBox");
  ProductBox->setMinimumWidth(220);
  g->addWidget(ProductBox, 1, 0, 1, 3);
  g->addWidget(ProductGoButton = Button("GO", codes, "ProductGoButton"), 1, 3);
  g->addWidget(new QLabel("Type", codes), 2, 0);
  BarBox = new QComboBox(codes);
  BarBox->setObjectName("BarBox");
  // The chosen text itself is stored as the code's type, and the query tests for 'Cost C'
  // literally, so these are data values as well as captions.
  BarBox->addItems(itemcodes::CodeTypes());
  g->addWidget(BarBox, 2, 1);
  g->addWidget(AddButton = Button("ADD", codes, "AddButton"), 2, 2);
  g->addWidget(ViewAllButton = Button("&View All", codes, "ViewAllButton"), 2, 3);
  g->addWidget(EditButton = Button("Edit", codes, "EditButton"), 3, 2);
  g->addWidget(DeleteButton = Button("Delete", codes, "DeleteButton"), 3, 3);
  g->addWidget(new QLabel("Find item code", codes), 4, 0);
  BarCodeEdit = new QLineEdit(codes);
  BarCodeEdit->setObjectName("BarCodeEdit");
  g->addWidget(BarCodeEdit, 4, 1, 1, 3);
  g->addWidget(new QLabel("Sort by..", codes), 5, 0);
  SortEdit = new QLineEdit(codes);
  SortEdit->setObjectName("SortEdit");
  g->addWidget(SortEdit, 5, 1, 1, 3);
  top->addWidget(codes, 3);

  auto* right = new QVBoxLayout;
  top->addLayout(right, 2);
  auto* verify = new QGroupBox("Verify barcode ", this);
  auto* v = new QGridLayout(verify);
  v->addWidget(new QLabel("Enter Barcode", verify), 0, 0);
  VEdit = new QLineEdit(verify);
  VEdit->setObjectName("VEdit");
  v->addWidget(VEdit, 0, 1, 1, 2);
  ComBoxType = new QComboBox(verify);
  ComBoxType->setObjectName("ComBoxType");
  // CheckRetailCode and VerifyChange compare these texts literally, so a changed caption here must
  // be changed there too.
  ComBoxType->addItems({"EAN 13", "EAN 8", "UPC A", "CODE 39"});
  v->addWidget(ComBoxType, 1, 1, 1, 2);
  StatusLabel = new QLabel("Result:", verify);
  StatusLabel->setObjectName("StatusLabel");
  v->addWidget(StatusLabel, 2, 0, 1, 3);
  v->addWidget(ViewButton = Button("V&iew", verify, "ViewButton"), 3, 1);
  v->addWidget(MakeButton = Button("&Make Barcode", verify, "MakeButton"), 3, 2);
  right->addWidget(verify);
  auto* view = new QGroupBox("View..", this);
  auto* w = new QGridLayout(view);
  w->addWidget(new QLabel("Sort By Catagorie", view), 0, 0);
  CatComboBox = new QComboBox(view);
  CatComboBox->setObjectName("CatComboBox");
  w->addWidget(CatComboBox, 0, 1);
  w->addWidget(CatGoButton = Button("GO", view, "CatGoButton"), 0, 2);
  w->setColumnStretch(1, 1);
  right->addWidget(view);

  Panel3 = new QLabel("Product Information", this);
  Panel3->setObjectName("Panel3");
  Panel3->setFrameShape(QFrame::StyledPanel);
  Panel3->setMinimumHeight(28);
  outer->addWidget(Panel3);

  DBGrid1 = new TDBGrid(this);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->Columns = fColumns;
  // The model goes in before the connection and the column widths below: setModel gives the view a
  // new selection model, and the header has no sections to size until there are columns.
  DBGrid1->setModel(fRows);
  // A new search's rows start with nothing selected, as after a reset.
  connect(fRows, &finder::TFinderRows::RowsReplaced, DBGrid1->selectionModel(), &QItemSelectionModel::clear);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->verticalHeader()->hide();
  for (int i = 0; i < fColumns.size(); ++i) DBGrid1->setColumnWidth(i, fColumns[i].Width);
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* edit = new QAction("Edit", DBGrid1);
  connect(edit, &QAction::triggered, this, [this] { EditClick(); });
  DBGrid1->addAction(edit);
  auto* remove = new QAction("Delete", DBGrid1);
  connect(remove, &QAction::triggered, this, [this] { DeleteClick(); });
  DBGrid1->addAction(remove);
  outer->addWidget(DBGrid1, 1);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->hide();
  outer->addWidget(ProgressBar1);

  // The signals are connected after the widgets are made and filled. Adding the items to
  // ComBoxType already changes its index, which would otherwise call VerifyChange before
  // StatusLabel exists.
  connect(ProductGoButton, &QPushButton::clicked, this, [this] { ProductGoClick(); });
  // The focus test lets a choice made in the box itself start a search, while a click event raised
  // with the focus elsewhere leaves the list alone.
  ProductBox->OnClick = [this] {
    if (ProductBox->hasFocus()) ProductGoClick();
  };
  connect(AddButton, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(EditButton, &QPushButton::clicked, this, [this] { EditClick(); });
  connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(ViewAllButton, &QPushButton::clicked, this, [this] { ViewAllClick(); });
  connect(CatGoButton, &QPushButton::clicked, this, [this] { CategoryClick(); });
  // Qt emits activated for the user's choice alone, so filling and clearing the box in FormShow
  // starts no search. Choosing the same category again does repeat it.
  connect(CatComboBox, &QComboBox::activated, this, [this] { CategoryClick(); });
  connect(VEdit, &QLineEdit::textChanged, this, [this] { VerifyChange(); });
  connect(ComBoxType, &QComboBox::currentIndexChanged, this, [this] { VerifyChange(); });
  connect(ViewButton, &QPushButton::clicked, this, [this] { ViewTypesClick(); });
  connect(MakeButton, &QPushButton::clicked, this, [this] { MakeBarcodeClick(); });
  connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { GridCellClick(); });
  connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { EditClick(); });
  // Ctrl+U reaches the form from every control, as with the key preview on.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  resize(1000, 700);
}

// ---- lists ----

int TPBarcodeForm::CurrentRow() const {
  const QModelIndex i = DBGrid1->currentIndex();
  if (i.isValid()) return i.row();
  // With no current cell the first row stands in, so Edit and Delete act on row 0 then. The result
  // is -1 only when the list is empty.
  return fRows->Count() > 0 ? 0 : -1;
}

int TPBarcodeForm::CurrentProductID() const {
  const int row = CurrentRow();
  return row < 0 ? 0 : fRows->Value(row, "PRODUCTID").toInt();
}

bool TPBarcodeForm::Show(const finder::RStatement& statement) {
  try {
    // The transaction is started before the rows are opened, inside the try, so a failure of
    // either is told in the same way.
    dmDBConnection->MainTransaction.StartTransaction();
    fRows->Open(statement);
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return false;
  }
  // The new rows arrive with the selection cleared, so the first one is made current here. An
  // empty list still counts as success, and callers look at Count() themselves.
  if (fRows->Count() > 0) DBGrid1->setCurrentIndex(fRows->index(0, 0));
  return true;
}

// Brings the program's tables up to date before a command reads or writes. A failure here does not
// stop the command.
void TPBarcodeForm::Refresh() {
  try {
    Refreshed();
  } catch (const platform::Exception&) {
    // The list's own read says what went wrong.
  }
}

void TPBarcodeForm::SetStatus(const QString& text, const QColor& colour) {
  Panel3->setText(text);
  Panel3->setStyleSheet(QString("color: %1;").arg(colour.name()));
}

void TPBarcodeForm::ProductInfo() {
  // The old text is recoloured first and stays in dark yellow if the row has no product name;
  // otherwise the new text replaces it in black.
  SetStatus(Panel3->text(), Qt::darkYellow);
  const int row = CurrentRow();
  const QString name = row < 0 ? QString() : fRows->Value(row, "PRODUCTNAME").toString();
  if (name.isEmpty()) return;
  QString text = name + " = " + platform::Currency::FromVariant(fRows->Value(row, "RETAILPRICE")).Format(2);
  // The flag is stored as text and compared exactly: anything other than lower-case "yes" shows
  // the price without the unit.
  if (fRows->Value(row, "SELPERKILOGRAM").toString() == QLatin1String("yes")) text += " per kilogram";
  SetStatus(text, Qt::black);
}

void TPBarcodeForm::ProductFromCurrentRow() {
  // An empty list leaves the box as it was. So after a product's last code is deleted, the product
  // is still chosen and a new code can be added for it.
  if (fRows->Count() > 0) ProductBox->SetKeyValue(CurrentProductID());
}

// Loads further pages until the wanted row is there or none are left, then clamps. After the last
// of 50 rows is deleted, row 49 becomes row 48; a row of -1 becomes 0.
void TPBarcodeForm::GoToRow(int row) {
  if (fRows->Count() == 0) return;
  while (row >= fRows->Count() && fRows->canFetchMore({})) fRows->fetchMore({});
  DBGrid1->setCurrentIndex(fRows->index(std::clamp(row, 0, fRows->Count() - 1), 0));
}

void TPBarcodeForm::updatebox() {
  platform::WaitCursor wait;
  // A failed read has already been reported, so the status line is left alone rather than saying
  // that the product has no codes.
  if (!Show(itemcodes::CodesOfProduct(ProductBox->KeyInt()))) return;
  if (fRows->Count() > 0) ProductInfo();
  else SetStatus("No info for " + ProductBox->Text(), Qt::red);
}

void TPBarcodeForm::LocateTheBarCode(const QString& TheBarCode) {
  if (TheBarCode.isEmpty()) return;
  platform::WaitCursor wait;
  Refresh();
  const QString code = TheBarCode.toUpper();
  if (!Show(itemcodes::CodesEqualTo(code))) return;
  if (MainForm) {
    // Type and price are reset before each search, so that a plain code does not inherit the
    // embedded price of the code looked up before it.
    MainForm->Barcode_Type = QStringLiteral("price");
    MainForm->Barcode_Price = platform::Currency();
    if (fRows->Count() == 0) {
      // A price- or weight-embedded barcode is found by its product part.
      QString type;
      platform::Currency value;
      // This second try happens only when the exact search found nothing, and it passes the code
      // as given, not upper-cased. An empty part leaves the list empty and ends in the "not found"
      // status.
      const QString part = MainForm->Get_BarcodePrice(type, value, TheBarCode, false);
      MainForm->Barcode_Type = type;
      MainForm->Barcode_Price = value;
      if (!part.isEmpty() && !Show(itemcodes::CodesEqualTo(part.toUpper()))) return;
    }
  }
  if (fRows->Count() > 0) {
    ProductInfo();
    ProductFromCurrentRow();
  } else {
    SetStatus("Stock code was not found", Qt::red);
  }
}

void TPBarcodeForm::SortCodes() {
  Refresh();
  // The number tells which search made the list: 1 find, 2 product, 3 all, 4 "Sort by..", 5
  // category. The search is run anew from what its box holds now, so a text changed since the list
  // was built gives a different list.
  switch (sortOrder) {
    case 1: LocateTheBarCode(BarCodeEdit->text().toUpper()); break;
    case 2: updatebox(); break;
    case 3: ViewAllClick(); break;
    case 4: Filter_bar(); break;
    case 5: CategoryClick(); break;
    default: break;
  }
}

void TPBarcodeForm::Filter_bar() {
  sortOrder = 4;
  Refresh();
  Show(itemcodes::CodesStartingWith(SortEdit->text()));
}

QList<itemcodes::RShownCode> TPBarcodeForm::ShownCodes() {
  // The grid holds just the pages read so far. Without this a bulk edit would miss the rows nobody
  // had scrolled to.
  fRows->FetchAll();
  QList<itemcodes::RShownCode> codes;
  for (int r = 0; r < fRows->Count(); ++r)
    codes << itemcodes::RShownCode{fRows->Value(r, "BARCODEID").toInt(), fRows->Value(r, "BARCODE").toString()};
  return codes;
}

void TPBarcodeForm::RewriteShown(const std::function<std::optional<QString>(const QString&)>& rewrite) {
  try {
    platform::WaitCursor wait;
    // The codes are copied out before the writing starts, so the rewrite works from a fixed list
    // and not from the grid's model.
    const QList<itemcodes::RShownCode> codes = ShownCodes();
    // A long list shows how far it is; the form takes no other command meanwhile.
    setEnabled(false);
    ProgressBar1->setRange(0, int(codes.size()));
    ProgressBar1->setValue(0);
    // The threshold matches the step of 200 at which RewriteCodes reports; a shorter list would
    // show a bar that never moves.
    ProgressBar1->setVisible(codes.size() > 200);
    itemcodes::RewriteCodes(codes, rewrite, [this](int done, int) {
      ProgressBar1->setValue(done);
      // Events must run for the bar to be repainted. User input is held back, not dropped, so that
      // no key or click is handled in the middle of the write unit.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The codes could not be changed: " + e.Message());
  }
  // These two lines stand after the try so that they follow a failure as well; otherwise the form
  // would stay disabled.
  ProgressBar1->hide();
  setEnabled(true);
}

platform::PreparedReport TPBarcodeForm::PreparedCodes() {
  fRows->FetchAll();
  int at = 0;
  // The callbacks hold references to locals of this method. That is why the report is prepared
  // before the return and the prepared result, not the report, is handed out.
  platform::ReportCallbackDataSource rows;
  rows.onFirst = [&] { at = 0; };
  rows.onEof = [&] { return at >= fRows->Count(); };
  rows.onNext = [&] { ++at; };
  rows.onValue = [&](const QString& field) {
    // The index is held at the last row, so a value asked for after the end was reached comes from
    // that row.
    const QVariant v = fRows->Value(std::min(at, fRows->Count() - 1), field);
    // The price is formatted here to two decimals, because the report prints a field's value as it
    // gets it.
    if (field == QLatin1String("RETAILPRICE")) return QVariant(platform::Currency::FromVariant(v).Format(2));
    return v;
  };
  const QString company = MainForm ? MainForm->Get_CompInfo("Company") : QString();
  return itemcodes::StockCodeReport(company, platform::Clock::Now(), &rows).Prepare();
}

void TPBarcodeForm::PrintCodes(bool PrintF) {
  try {
    platform::WaitCursor wait;
    const platform::PreparedReport prepared = PreparedCodes();
    if (PrintF) prepared.Print();
    else prepared.ShowPreview();
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The code list could not be printed: " + e.Message());
  }
}

// ---- commands ----

void TPBarcodeForm::FindClick() {
  sortOrder = 1;
  LocateTheBarCode(BarCodeEdit->text().toUpper());
  // The find box is left focused with its text selected, so the next typed or scanned code
  // replaces the last one.
  BarCodeEdit->setFocus();
  BarCodeEdit->selectAll();
}

void TPBarcodeForm::ProductGoClick() {
  sortOrder = 2;
  SortCodes();
}

void TPBarcodeForm::AddClick() {
  const QString type = BarBox->currentText();
  if (type.isEmpty()) {
    platform::ShowMessage("Select a code type first");
    return;
  }
  Refresh();
  const int pid = ProductBox->KeyInt();
  if (pid > 0) {
    // The product's list becomes the one SortCodes rebuilds, so that the new code is seen in it
    // after storing.
    sortOrder = 2;
    QString answer;
    if (platform::Dialogs::Instance().InputQuery("Add " + type + " for " + ProductBox->Text(), "Enter " + type,
                                                 answer) &&
        !answer.trimmed().isEmpty() && MainForm) {
      MainForm->Store_BarCode("", answer, type, pid);
      SortCodes();
    }
  }
  ProductBox->setFocus();
}

void TPBarcodeForm::EditClick() {
  platform::WaitCursor wait;
  Refresh();
  // The row number is kept because the list is rebuilt at the end, and GoToRow then returns to the
  // same place.
  const int recNo = CurrentRow();
  if (fRows->Count() > 0 && recNo >= 0 && MainForm) {
    const int barcodeId = fRows->Value(recNo, "BARCODEID").toInt();
    const int pid = fRows->Value(recNo, "PRODUCTID").toInt();
    // Both stay empty when the row has been deleted meanwhile or could not be read, and then no
    // dialog opens.
    std::optional<QString> oldType, oldCode;
    try {
      // Type and code are read again by BARCODEID, since the grid may show them as they were
      // before another till changed them.
      QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                            "select \"TYPE\", BARCODE from BARCODE where BARCODEID = ?", {barcodeId});
      if (q.next()) {
        oldType = q.value(0).toString();
        oldCode = q.value(1).toString();
      }
    } catch (const platform::Exception& e) {
      ShowStoreReadFailure(e);
    }
    if (oldCode) {
      TCodeEditForm dialog(this);
      dialog.setWindowTitle("Edit " + fRows->Value(recNo, "PRODUCTNAME").toString() + " stock code");
      dialog.DescLabel->setText("Enter New stock code");
      dialog.CodeEdit->setText(*oldCode);
      // findText gives -1 for a type the box does not offer, which leaves the box empty. The empty
      // text read back after OK then keeps the old type.
      dialog.BarBox->setCurrentIndex(dialog.BarBox->findText(*oldType));
      if (dialog.ShowModal() == platform::mrOk) {
        const QString newType = dialog.BarBox->currentText();
        const QString newCode = dialog.CodeEdit->text();
        const QString type = newType.isEmpty() ? *oldType : newType;
        MoveAndStore(barcodeId, *oldCode, *oldType, newCode, type, pid);
        // Finding the new code also sets the sort order to 1, so the SortCodes below lists that
        // code instead of the earlier list. After a cancel the earlier order still holds.
        BarCodeEdit->setText(newCode.trimmed().toUpper());
        FindClick();
      }
    }
  }
  BarCodeEdit->setFocus();
  BarCodeEdit->selectAll();
  SortCodes();
  GoToRow(recNo);
}

// Works in three steps: the row takes its new type under a save point, Store_BarCode stores the
// code, and the row is read back to decide between keeping the type and undoing it. With the type
// unchanged or the code empty, only the middle step runs.
void TPBarcodeForm::MoveAndStore(int barcodeId, const QString& oldCode, const QString& oldType, const QString& newCode,
                                 const QString& newType, int pid) {
  // Trimmed and upper-cased as the stored code is expected to be, because the check after storing
  // compares the two exactly.
  const QString code = newCode.trimmed().toUpper();
  const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
  bool moved = false;
  if (newType != oldType && !code.isEmpty()) {
    // A new type moves the code's own row: it takes the new type first (uncommitted), so that storing
    // finds it there and nowhere else; unless the product already has the old or the new code under the
    // new type.
    try {
      dmDBConnection->MainTransaction.StartTransaction();
      if (!ExecSql(db, "select 1 from BARCODE where PRODUCTID = ? and BARCODE in (?, ?) and \"TYPE\" = ? and "
                       "BARCODEID <> ?",
                   {pid, code, oldCode, newType, barcodeId})
               .next()) {
        // The save point is set after the check and before the update, so rolling back to it
        // undoes the change of type and nothing before it.
        ExecSql(db, "SAVEPOINT ITEM_CODE_TYPE");
        ExecSql(db, "update BARCODE set \"TYPE\" = ? where BARCODEID = ?", {newType, barcodeId});
        moved = true;
      }
    } catch (const platform::Exception& e) {
      platform::ShowMessage("The item code could not be stored: " + e.Message());
      return;
    }
  }
  MainForm->Store_BarCode(oldCode, newCode, newType, pid);
  if (!moved) return;
  try {
    // The row itself shows whether the store went through: both the code and the type must be the
    // new ones. Looking at the type alone would not do, since it was changed before storing.
    QSqlQuery q = ExecSql(db, "select BARCODE, \"TYPE\" from BARCODE where BARCODEID = ?", {barcodeId});
    if (q.next() && q.value(0).toString() == code && q.value(1).toString() == newType) {
      // Kept direct: storing committed the move with the code, or had nothing to write (the code was
      // unchanged) and the move, one row, commits alone.
      MainForm->CommitWork();
    } else {
      // Storing refused the new code: the row keeps its type too. A store that failed undid the move with
      // its unit already, and its save point with it.
      try {
        ExecSql(db, "ROLLBACK TO SAVEPOINT ITEM_CODE_TYPE");
      } catch (const platform::Exception&) {
      }
      // Kept direct: ends the transaction the move was undone in; nothing is left to write.
      MainForm->CommitWork();
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The item code could not be stored: " + e.Message());
  }
}

void TPBarcodeForm::DeleteClick() {
  platform::WaitCursor wait;
  Refresh();
  const int recNo = CurrentRow();
  // The stored TYPE is passed and not TYPEDESC, which reads 'Bin' for a code stored as 'Cost C'.
  if (fRows->Count() > 0 && recNo >= 0 && MainForm)
    MainForm->Remove_BarCode(fRows->Value(recNo, "TYPE").toString(), fRows->Value(recNo, "PRODUCTID").toInt(),
                             fRows->Value(recNo, "BARCODE").toString());
  SortCodes();
  // After a deletion the following row has moved up into this number and becomes the current one;
  // the product box then follows it.
  GoToRow(recNo);
  ProductFromCurrentRow();
}

void TPBarcodeForm::ViewAllClick() {
  Refresh();
  platform::WaitCursor wait;
  sortOrder = 3;
  if (!Show(itemcodes::AllCodes())) return;
  DBGrid1->setFocus();
  // Show has made the first row current, so the product box takes the product of the first code
  // listed.
  ProductFromCurrentRow();
}

void TPBarcodeForm::CategoryClick() {
  Refresh();
  platform::WaitCursor wait;
  if (!Show(itemcodes::CodesOfCategory(CatComboBox->currentText()))) return;
  // The order changes only after a good read, so a failed one leaves SortCodes rebuilding the
  // former list.
  sortOrder = 5;
}

void TPBarcodeForm::GridCellClick() {
  if (fRows->Count() == 0) return;
  ProductFromCurrentRow();
  ProductInfo();
}

void TPBarcodeForm::VerifyChange() {
  const QString type = ComBoxType->currentText();
  if (type.isEmpty()) return;
  if (type == QLatin1String("CODE 39")) {
    // CODE 39 gets no check digit here: the text is shown in upper case, and the colour of an
    // earlier result is cleared.
    StatusLabel->setText(VEdit->text().toUpper());
    StatusLabel->setStyleSheet(QString());
    return;
  }
  // This runs at each change of the text, so an EAN 13 code reads as not ok until its twelfth
  // digit. From then on the label shows the completed code: "400638133393" gives "4006381333931
  // OK".
  const QString result = CheckRetailCode(VEdit->text(), type);
  if (!result.isEmpty()) {
    StatusLabel->setText(result + " OK");
    StatusLabel->setStyleSheet("color: green;");
  } else {
    StatusLabel->setText("Stock code NOT ok");
    StatusLabel->setStyleSheet("color: red;");
  }
}

void TPBarcodeForm::ViewTypesClick() {
  TVBarcodesForm types(this);
  types.ShowModal();
}

void TPBarcodeForm::MakeBarcodeClick() {
  if (MainForm && !MainForm->StartProgram(platform::ProgramFolder() + kLabelDesignerProgram, {}))
    platform::ShowMessage(QString("Unable to start the application ") + kLabelDesignerProgram);
}

void TPBarcodeForm::UpperCaseAll() {
  if (platform::MessageDlg("Change all codes to upper case?", platform::MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    return;
  platform::WaitCursor wait;
  try {
    RunWriteUnit([](const QSqlDatabase& db) {
      // This covers the whole table, whatever the grid shows. The condition limits the write to
      // rows whose code really changes, and "is distinct from" also copes with null.
      ExecSql(db, "update BARCODE set BARCODE = upper(BARCODE) where BARCODE is distinct from upper(BARCODE)");
    });
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The codes could not be changed: " + e.Message());
  }
  SortCodes();
}

void TPBarcodeForm::RemoveLeadingClick() {
  if (fRows->Count() == 0) return;
  // The variable is both the suggestion shown in the query and its answer.
  QString prefix = QStringLiteral("0");
  if (!platform::Dialogs::Instance().InputQuery("Remove leading...", "Enter leading string to remove", prefix) ||
      prefix.trimmed().isEmpty())
    return;
  // "Displayed" means the whole current list, including pages not yet loaded, because ShownCodes
  // reads them all.
  if (platform::MessageDlg("This will remove all leading \"" + prefix + "\" from the DISPLAYED stock codes",
                           platform::MsgType::Warning, platform::mbYesNoCancel) != platform::mrYes)
    return;
  // The prefix is used as typed, spaces included; trimming served only to refuse a blank one.
  // Capturing by reference works since RewriteShown is done with the function when it returns.
  RewriteShown([&](const QString& code) { return itemcodes::WithoutLeading(code, prefix); });
  SortCodes();
}

void TPBarcodeForm::AddLeadingClick() {
  if (fRows->Count() == 0) return;
  QString leading;
  if (!platform::Dialogs::Instance().InputQuery("Leading character", "Enter leading character", leading) ||
      leading.trimmed().isEmpty())
    return;
  // The length counts spaces too, so "9" followed by a space is refused.
  if (leading.size() > 1) {
    platform::ShowMessage("Only enter 1 char at a time!");
    return;
  }
  QString startsWith;
  // Only a cancel ends the command here. An empty answer goes on to the confirmation, but
  // WithLeading matches no code with it, so nothing is changed.
  if (!platform::Dialogs::Instance().InputQuery("Add to..", "Add leading " + leading + " to", startsWith)) return;
  if (!startsWith.trimmed().isEmpty() && startsWith.size() > 1) {
    platform::ShowMessage("Only enter 1 char at a time!");
    return;
  }
  if (platform::MessageDlg("This will add a leading " + leading + " to all codes starting with " + startsWith,
                           platform::MsgType::Warning, platform::mbYesNoCancel) != platform::mrYes)
    return;
  RewriteShown([&](const QString& code) { return itemcodes::WithLeading(code, leading, startsWith); });
  SortCodes();
}

// ---- life ----

void TPBarcodeForm::FormShow() {
  platform::WaitCursor wait;
  Refresh();
  BarBox->setCurrentIndex(0);
  // The box is emptied first, as the form may be shown more than once and the categories would
  // otherwise pile up.
  CatComboBox->clear();
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(), itemcodes::Categories().Sql);
    while (q.next()) CatComboBox->addItem(q.value(0).toString());
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  // Adding the first item to an empty box selects it. Without this the box would name a category
  // that the list does not show.
  CatComboBox->setCurrentIndex(-1);
  ProductBox->setFocus();
}

// Grid and row model are children of the form, and Qt deletes those in the base class, after
// fColumns has been destroyed.
TPBarcodeForm::~TPBarcodeForm() { DBGrid1->setModel(nullptr); }

void TPBarcodeForm::FormClose() {}

void TPBarcodeForm::keyPressEvent(QKeyEvent* event) {
  // Covers a Ctrl+U that arrives while the form itself has the focus; for the controls,
  // eventFilter takes it first.
  if (event->key() == Qt::Key_U && (event->modifiers() & Qt::ControlModifier)) {
    UpperCaseAll();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  platform::Form::keyPressEvent(event);
}

bool TPBarcodeForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return platform::Form::eventFilter(watched, event);
  const auto* k = static_cast<QKeyEvent*>(event);
  if (k->key() == Qt::Key_U && (k->modifiers() & Qt::ControlModifier)) {
    UpperCaseAll();
    // Returning true ends the key's journey. Otherwise it could travel on to the form's
    // keyPressEvent and ask the same question again.
    return true;
  }
  if (watched == DBGrid1 && k->key() == Qt::Key_Delete) {
    DeleteClick();
    return true;
  }
  // False hands the key on to the control, so ordinary typing is unaffected.
  if (!IsEnter(k)) return false;
  if (watched == DBGrid1) {
    EditClick();
  } else if (watched == BarCodeEdit) {
    if (BarCodeEdit->text().trimmed().isEmpty()) return false;
    FindClick();
  } else if (watched == ProductBox) {
    // Enter leads through adding a code: from the product to the type, and from the type to the
    // ADD button.
    BarBox->setFocus();
  } else if (watched == BarBox) {
    AddButton->setFocus();
  } else if (watched == SortEdit) {
    Filter_bar();
  } else if (watched == ComBoxType) {
    VEdit->setFocus();
    VEdit->selectAll();
  } else {
    return false;
  }
  // Enter has been acted on, so the control does not get it as well; in the grid that could set
  // off a second action.
  return true;
}
