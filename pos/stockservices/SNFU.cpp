/*
 * Lists SNLINK rows in a grid and adds, changes or deletes them from the boxes above it. The
 * searches all go through List, which keeps the rows in fSerials and fills the grid in the same
 * order, so a grid row number is also an index into fSerials. UpdateFields copies the current row
 * into the boxes, and the boxes supply both the search values and the new values for Add and Edit.
 * After a write the rows of the product in ProductBox are read again, so the grid shows what is
 * stored and not what was typed.
 */
#include "pos/stockservices/SNFU.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/sales/SaleLifecycle.h"
#include "pos/stockservices/EditorLookups.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// List reads these columns by position, 0 to 5, so a change of their order must be made there too.
// The inner join leaves out a serial whose product row does not exist. The text ends without a
// where clause, which List appends.
constexpr const char* kSelect =
    "select S.SNLINKID, S.SERIALNUMBER, S.INVOICENO, S.OPENTABLEID, S.PRODUCTID, P.PRODUCTNAME "
    "from SNLINK S join PRODUCT P on P.PRODUCTID = S.PRODUCTID";

QLineEdit* Edit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  return e;
}

// False once the link to the server was lost: a failed command has said so, and a list read now would
// only say it again.
bool StoreReachable() { return !(dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost()); }

QPushButton* Push(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setMinimumHeight(36);
  return b;
}

}  // namespace

TSNForm::TSNForm(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("SNForm");
  setWindowTitle("Add Serial Numbers for products");

  StockEdit = Edit(this, "StockEdit");
  ProductBox = new TDBLookupBox(this);
  ProductBox->setObjectName("ProductBox");
  ProductBox->setMinimumWidth(260);
  PointBox = new QComboBox(this);
  PointBox->setObjectName("PointBox");
  GInvEdit = Edit(this, "GInvEdit");
  TInvEdit = Edit(this, "TInvEdit");
  SNEdit = Edit(this, "SNEdit");
  Button1 = Push(this, "Button1", "&Add");
  Button2 = Push(this, "Button2", "&Edit");
  Button3 = Push(this, "Button3", "&Delete");
  Button4 = Push(this, "Button4", "&View All");
  Button5 = Push(this, "Button5", "Go");
  Button6 = Push(this, "Button6", "Go");
  Button7 = Push(this, "Button7", "&New");
  BitBtn1 = Push(this, "BitBtn1", "Close");
  SetCancelButton(BitBtn1);

  SNGrid = new QTableWidget(0, 4, this);
  SNGrid->setObjectName("SNGrid");
  SNGrid->setHorizontalHeaderLabels({"SerialNumber", "ProductName", "Goods Inv No", "Transaction Inv No"});
  SNGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  SNGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  // The cells are read-only because a typed change would reach neither fSerials nor the store;
  // changes go through the boxes and "&Edit".
  SNGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SNGrid->verticalHeader()->setVisible(false);
  // Serials and numbers read whole; the product name takes the rest.
  for (int c : {0, 2, 3}) SNGrid->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  SNGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

  auto* root = new QVBoxLayout(this);
  auto* find = new QGridLayout;
  find->addWidget(new QLabel("Stock Code", this), 0, 0);
  find->addWidget(StockEdit, 0, 1);
  find->addWidget(PointBox, 0, 2);
  find->addWidget(new QLabel("Product Name", this), 1, 0);
  find->addWidget(ProductBox, 1, 1, 1, 2);
  find->addWidget(Button4, 1, 3);
  find->setColumnStretch(1, 1);
  find->setColumnStretch(2, 1);
  root->addLayout(find);

  auto* groups = new QHBoxLayout;
  auto* goods = new QGroupBox("Goods Received", this);
  auto* gl = new QHBoxLayout(goods);
  gl->addWidget(new QLabel("Invoice No", goods));
  gl->addWidget(GInvEdit, 1);
  gl->addWidget(Button5);
  auto* sale = new QGroupBox("Transaction Inv No", this);
  auto* tl = new QHBoxLayout(sale);
  tl->addWidget(TInvEdit);
  auto* serial = new QGroupBox("Serial Number", this);
  auto* sl = new QHBoxLayout(serial);
  sl->addWidget(SNEdit, 1);
  sl->addWidget(Button6);
  groups->addWidget(goods, 2);
  groups->addWidget(sale, 1);
  groups->addWidget(serial, 2);
  root->addLayout(groups);

  auto* commands = new QHBoxLayout;
  for (QPushButton* b : {Button7, Button1, Button2, Button3}) commands->addWidget(b);
  commands->addStretch();
  commands->addWidget(BitBtn1);
  root->addLayout(commands);
  root->addWidget(SNGrid, 1);
  resize(900, 560);

  // The search fills the grid with its signals blocked, so the boxes are filled here by an
  // explicit call. When the code finds nothing, the grid keeps its old rows and its current row
  // goes into the boxes again.
  connect(StockEdit, &QLineEdit::returnPressed, this, [this] {
    FindByStockCode();
    UpdateFields();
  });
  ProductBox->OnClick = [this] { ProductBoxClick(); };
  connect(Button4, &QPushButton::clicked, this, &TSNForm::ViewAll);
  connect(GInvEdit, &QLineEdit::returnPressed, this, &TSNForm::FindByGoodsInvoice);
  connect(Button5, &QPushButton::clicked, this, &TSNForm::FindByGoodsInvoice);
  connect(TInvEdit, &QLineEdit::returnPressed, this, [this] {
    // An empty text does not convert to an integer, so Enter in an empty box searches for 0, the
    // number that Add and Edit also put in for a blank one.
    if (TInvEdit->text().isEmpty()) TInvEdit->setText("0");
    FindByTransaction();
  });
  connect(SNEdit, &QLineEdit::returnPressed, this, &TSNForm::FindBySerialNumber);
  connect(Button6, &QPushButton::clicked, this, &TSNForm::FindBySerialNumber);
  connect(Button1, &QPushButton::clicked, this, &TSNForm::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TSNForm::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TSNForm::Button3Click);
  connect(Button7, &QPushButton::clicked, this, &TSNForm::Button7Click);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
  // Both signals are needed: clicking the row that is already current, such as row 0 after a
  // search, changes no current cell and raises only cellClicked, while moving with the arrow keys
  // raises only currentCellChanged.
  connect(SNGrid, &QTableWidget::cellClicked, this, [this] { UpdateFields(); });
  connect(SNGrid, &QTableWidget::currentCellChanged, this, [this] { UpdateFields(); });

  ProductBox->SetSource(stock::AllProductsSource());
}

void TSNForm::FormShow() {
  // The source is set again at each showing, so a form that is kept and reopened does not stay on
  // the one given in the constructor. The grid and the other boxes keep their contents.
  ProductBox->SetSource(stock::AllProductsSource());
  StockEdit->setFocus();
}

// `where` is joined straight onto the select, so it must begin with a space and hold only fixed
// text; the values typed by the user travel in `params` as bound parameters. An empty `where`
// lists every serial.
void TSNForm::List(const QString& where, const QVariantList& params) {
  // The rows are collected in a local list and reach fSerials only after the last one is read. A
  // failure halfway through therefore leaves both the grid and fSerials as they were, still
  // matching each other.
  QList<RSerial> rows;
  try {
    QSqlQuery q = ExecSql(TSaleLifecycle::Db(), QString::fromLatin1(kSelect) + where + " order by S.SNLINKID", params);
    while (q.next()) {
      RSerial r;
      r.SNLinkID = q.value(0).toInt();
      r.SerialNumber = q.value(1).toString();
      r.InvoiceNo = q.value(2).toString();
      r.OpentableID = q.value(3).toInt();
      r.ProductID = q.value(4).toInt();
      r.ProductName = q.value(5).toString();
      rows << r;
    }
  } catch (const EDatabaseError& e) {
    ShowStoreReadFailure(e);
    return;
  }
  fSerials = rows;
  // Blocks the grid's signals to the end of the method, including the selection of row 0 below.
  // Otherwise currentCellChanged would run UpdateFields and overwrite what the user has typed, for
  // instance the invoice number just searched for.
  const QSignalBlocker block(SNGrid);
  SNGrid->setRowCount(int(fSerials.size()));
  for (int i = 0; i < fSerials.size(); ++i) {
    const RSerial& r = fSerials[i];
    const QStringList cells{r.SerialNumber, r.ProductName, r.InvoiceNo, QString::number(r.OpentableID)};
    // The grid owns its items: setItem deletes the one that was in the cell before, and
    // setRowCount deletes those of rows that are dropped.
    for (int c = 0; c < cells.size(); ++c) SNGrid->setItem(i, c, new QTableWidgetItem(cells[c]));
  }
  if (!fSerials.isEmpty()) SNGrid->setCurrentCell(0, 0);
}

// Null when no row is current, as in an empty grid. The pointer leads into fSerials and is valid
// only until List next replaces that list, so callers must finish with it, or copy what they need,
// before listing again.
const TSNForm::RSerial* TSNForm::Current() const {
  const int row = SNGrid->currentRow();
  return row >= 0 && row < fSerials.size() ? &fSerials[row] : nullptr;
}

void TSNForm::UpdateFields() {
  const RSerial* r = Current();
  if (!r) return;
  ProductBox->SetKeyValue(r->ProductID);
  GInvEdit->setText(r->InvoiceNo);
  TInvEdit->setText(QString::number(r->OpentableID));
  SNEdit->setText(r->SerialNumber);
}

void TSNForm::FindByStockCode() {
  const QString code = StockEdit->text().toUpper();
  QList<QPair<int, QString>> products;
  try {
    // The comparison ignores case, and a product whose ONHOLD is null counts as not on hold.
    // "distinct" keeps a product with several matching BARCODE rows from appearing more than once,
    // which would also inflate the number in the message below.
    QSqlQuery q = ExecSql(TSaleLifecycle::Db(),
                          "select first 200 distinct P.PRODUCTID, P.PRODUCTNAME from BARCODE B "
                          "join PRODUCT P on P.PRODUCTID = B.PRODUCTID "
                          "where lower(B.BARCODE) = lower(?) and coalesce(P.ONHOLD, 'no') <> 'yes' "
                          "order by P.PRODUCTNAME, P.PRODUCTID",
                          {code});
    while (q.next()) products << qMakePair(q.value(0).toInt(), q.value(1).toString());
  } catch (const EDatabaseError& e) {
    ShowStoreReadFailure(e);
    return;
  }
  if (products.isEmpty()) {
    platform::ShowMessage("Stock Code not found");
    return;
  }
  if (products.size() > 1)
    platform::ShowMessage("stock code " + code + " is pointing to " + QString::number(products.size()) + " products!");
  PointBox->clear();
  // Each entry carries its product key as item data. With three products on one code, the message
  // says 3, the box offers all three by name, and the serials of the first are listed.
  for (const auto& p : products) PointBox->addItem(p.second, p.first);
  PointBox->setCurrentIndex(0);
  // The first of them, as the list shows it.
  ProductBox->SetKeyValue(products.first().first);
  ShowProductSerials();
}

void TSNForm::ProductBoxClick() { ShowProductSerials(); }

void TSNForm::ShowProductSerials() { List(" where S.PRODUCTID = ?", {ProductBox->KeyInt(0)}); }

void TSNForm::ViewAll() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // List catches a database read error itself and returns normally, so the wait cursor is taken
  // off after a failed read as well.
  List({}, {});
  QGuiApplication::restoreOverrideCursor();
}

void TSNForm::FindByGoodsInvoice() {
  if (GInvEdit->text().isEmpty()) return;
  // The typed number is put in upper case before the search: "inv-7" looks for "INV-7". The serial
  // number search does the same.
  List(" where S.INVOICENO = ?", {GInvEdit->text().toUpper()});
}

void TSNForm::FindByTransaction() {
  bool ok = false;
  // Blanks around the number are accepted, but "12a", "1.5" or an empty text sets ok to false and
  // the list stays unchanged.
  const int id = TInvEdit->text().trimmed().toInt(&ok);
  if (!ok) {
    platform::ShowMessage("Only enter integer values for Transaction Invoice");
    TInvEdit->setFocus();
    return;
  }
  List(" where S.OPENTABLEID = ?", {id});
}

void TSNForm::FindBySerialNumber() {
  if (SNEdit->text().isEmpty()) return;
  List(" where S.SERIALNUMBER = ?", {SNEdit->text().toUpper()});
}

void TSNForm::Button1Click() {
  if (TInvEdit->text().isEmpty()) TInvEdit->setText("0");
  const int product = ProductBox->KeyInt(0);
  // Without a serial number or a chosen product the click does nothing and shows no message.
  if (SNEdit->text().trimmed().isEmpty() || product <= 0) return;
  if (platform::MessageDlg("Add SN: " + SNEdit->text() + " for " + ProductBox->Text() + " Goods Inv No: " +
                               GInvEdit->text() + " and Transaction Inv No: " + TInvEdit->text(),
                           platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrNo)
    return;
  if (MainForm) MainForm->Add_SN(SNEdit->text(), GInvEdit->text(), TInvEdit->text(), product);
  // The result is shown by reading the product's serials again. With the connection lost that read
  // is skipped, as it would only bring a second error message.
  if (StoreReachable()) ShowProductSerials();
}

void TSNForm::Button2Click() {
  if (TInvEdit->text().isEmpty()) TInvEdit->setText("0");
  // The row to change is the grid's current one, whatever the boxes say; the boxes hold its new
  // values. After a search row 0 is current although the boxes may not show it, which is why the
  // question below repeats the new values only.
  const RSerial* r = Current();
  if (!r) {
    platform::ShowMessage("There is nothing to edit!");
    return;
  }
  if (SNEdit->text().isEmpty()) {
    platform::ShowMessage("Please enter new serial number");
    return;
  }
  const int product = ProductBox->KeyInt(0);
  if (product <= 0) return;
  if (platform::MessageDlg("New Info! SN: " + SNEdit->text() + " for " + ProductBox->Text() + " Goods Inv No: " +
                               GInvEdit->text() + " and Transaction Inv No: " + TInvEdit->text(),
                           platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrNo)
    return;
  if (MainForm) {
    // Set before the call because Edit_SN is not handed the row's product. Both values from r are
    // used before ShowProductSerials replaces the list that r points into.
    MainForm->gSerialProductID = r->ProductID;
    MainForm->Edit_SN(SNEdit->text(), GInvEdit->text(), TInvEdit->text(), r->SNLinkID);
  }
  if (StoreReachable()) ShowProductSerials();
}

void TSNForm::Button3Click() {
  const RSerial* r = Current();
  if (!r) return;
  if (platform::MessageDlg("Delete selected record?", platform::MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    return;
  // The key is copied, so the delete does not depend on r still pointing at a live row.
  const int id = r->SNLinkID;
  bool deleted = false;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      QSqlQuery q = ExecSql(db, "delete from SNLINK where SNLINKID = ?", {id});
      // No affected row means that the serial was already gone, for instance deleted at another
      // till since it was listed. That is no exception, so it is reported separately below.
      deleted = q.numRowsAffected() > 0;
    });
  } catch (const std::exception& e) {
    const auto* pe = dynamic_cast<const platform::Exception*>(&e);
    // A lost connection may arrive as ELinkLost or as another exception with the connection marked
    // as lost. Either way the lost-link message replaces the exception's own text.
    const bool lost = dynamic_cast<const ELinkLost*>(&e) ||
                      (dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost());
    platform::MessageDlg(lost ? QString::fromLatin1(kLostLinkMessage) : pe ? pe->Message() : QString::fromUtf8(e.what()),
                         platform::MsgType::Error, platform::mbOK);
    return;
  }
  if (!deleted) {
    platform::ShowMessage("Record could not be deleted");
    return;
  }
  ShowProductSerials();
}

// Empties the three text boxes but keeps the chosen product and the grid, so several serials of
// one product can be entered in a row.
void TSNForm::Button7Click() {
  GInvEdit->clear();
  TInvEdit->clear();
  SNEdit->clear();
}
