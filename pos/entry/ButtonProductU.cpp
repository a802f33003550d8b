/*
 * Shows the visible product buttons with their links in a grid and changes them one at a time or
 * for the whole filtered list. The functions in `entry` hold the SQL and work on the database
 * handed to them; most of the window's edits pass through Change, which runs them as one write
 * unit and then reads the list again. fRows keeps the rows as read, and each grid cell carries an
 * index into it, so Current and Listed find the right row even while a filter is on. Clearing a
 * button or its sub menu goes through the sales screen instead.
 */
#include "pos/entry/ButtonProductU.h"

#include <QtCore/QSortFilterProxyModel>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QKeyEvent>
#include <QtGui/QStandardItemModel>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/entry/ButtonEditU.h"
#include "pos/sales/CashRegisterUnit.h"
#include "shared/DBConnectionModU.h"

namespace entry {

namespace {

// Column names cannot be bound as parameters, so they come from this fixed list and go into the
// SQL text. A new enum value needs a case here, or the update is built with an empty column name.
const char* ColumnName(TButtonColumn column) {
  switch (column) {
    case TButtonColumn::PrintLocation: return "PRINTLOCATION";
    case TButtonColumn::PriceOnButton: return "PRICEONBUTTON";
    case TButtonColumn::ListPrice: return "LISTPRICE";
    case TButtonColumn::Hint: return "HINT";
    case TButtonColumn::PriceLocation: return "PRICELOCATION";
    case TButtonColumn::QtyLocation: return "QTYLOCATION";
    case TButtonColumn::UserAccess: return "USERACCESS";
  }
  return "";
}

// Firebird takes at most 1,500 values in one IN list.
constexpr int kKeysPerStatement = 1000;

}  // namespace

// The outer joins keep buttons without a product, discount or location price. A button with
// several matching discount rows comes back several times. LISTPRICE is turned round into
// Modifier: true gives false, while false or NULL gives true. The location's price counts only
// when it is switched on and above zero: 4.50 there replaces a product price of 5.00, but 0 leaves
// 5.00.
QList<RButtonListRow> ReadButtonList(const QSqlDatabase& db, std::optional<int> page) {
  QString sql =
      "select B.BID, B.NAME, coalesce(P.PRODUCTNAME, 'Not Linked'), B.CAPTION, B.PAGE, B.SUBMENU, B.SUBPAGENUM, "
      "B.HINT, B.IMAGEPATH, B.PRINTLOCATION, B.PRICEONBUTTON, B.USERACCESS, B.PRICELOCATION, B.QTYLOCATION, "
      "case when B.LISTPRICE then false else true end, P.PRODUCTID, P.CATEGORIE, P.UNIT, "
      "case when L.USERETAILPRICE = true and L.RETAILPRICE > 0 then L.RETAILPRICE else P.RETAILPRICE end, "
      "D.PRODUCTID, D.DISC "
      "from BUTTONS B left join PRODUCT P on P.PRODUCTID = B.PRODUCTID "
      "left join DISCOUNT D on D.PRODUCTID = B.PRODUCTID "
      "left join LOCATION L on L.TABLEID = B.PRODUCTID and L.LOCATION = B.PRICELOCATION "
      "where B.VISIBLE = 'true' and B.NAME not starting with 'Select'";
  QVariantList params;
  // Without a page the list covers the buttons of the whole table.
  if (page) {
    sql += " and B.PAGE = ?";
    params << *page;
  }
  sql += " order by B.CAPTION";
  QSqlQuery q = ExecSql(db, sql, params);
  QList<RButtonListRow> rows;
  while (q.next()) {
    RButtonListRow r;
    r.BID = q.value(0).toInt();
    r.Name = q.value(1).toString();
    r.ProductName = q.value(2).toString();
    r.Caption = q.value(3).toString();
    r.Page = q.value(4).toInt();
    r.SubMenu = q.value(5).toBool();
    // Kept as a variant, like the product, price and discount below, so that NULL stays distinct
    // from 0.
    r.SubPageNum = q.value(6);
    r.Hint = q.value(7).toString();
    r.ImagePath = q.value(8).toString();
    r.PrintLocation = q.value(9).toString();
    r.PriceOnButton = q.value(10).toBool();
    r.UserAccess = q.value(11).toBool();
    r.PriceLocation = q.value(12).toString();
    r.QtyLocation = q.value(13).toString();
    r.Modifier = q.value(14).toBool();
    r.ProductID = q.value(15);
    r.Categorie = q.value(16).toString();
    r.Unit = q.value(17).toString();
    r.RetailPrice = q.value(18);
    r.DiscPID = q.value(19);
    r.Disc = q.value(20);
    rows << r;
  }
  return rows;
}

// Writes one value to many buttons in slices: 2,500 keys make statements of 1000, 1000 and 500. An
// empty list runs nothing. The slices become a single change only through the caller's
// transaction.
void SetButtonColumn(const QSqlDatabase& db, TButtonColumn column, const QVariant& value, const QList<int>& bids) {
  for (qsizetype from = 0; from < bids.size(); from += kKeysPerStatement) {
    const QList<int> part = bids.mid(from, kKeysPerStatement);
    QStringList marks;
    // The value goes first because its mark stands before the key list in the statement.
    QVariantList params{value};
    for (int bid : part) {
      marks << "?";
      params << bid;
    }
    ExecSql(db, QString("update BUTTONS set %1 = ? where BID in (%2)").arg(ColumnName(column), marks.join(", ")),
            params);
  }
}

// An empty flag counts as false, so the first toggle of a NULL column makes it true. This fits the
// boolean columns only.
void ToggleButtonColumn(const QSqlDatabase& db, TButtonColumn column, int bid) {
  ExecSql(db, QString("update BUTTONS set %1 = not coalesce(%1, false) where BID = ?").arg(ColumnName(column)), {bid});
}

// Any other hint, or none, becomes 'waste' and is not kept: a button with the hint 'cold' goes to
// 'waste', and the next toggle leaves it empty.
void ToggleWaste(const QSqlDatabase& db, int bid) {
  // Cast, or the shorter text is padded to the longer one's length.
  ExecSql(db,
          "update BUTTONS set HINT = case when HINT = 'waste' then cast('' as varchar(150)) "
          "else cast('waste' as varchar(150)) end where BID = ?",
          {bid});
}

// Writes the location to one page, then to the pages its buttons lead to. With `levels` 3 that is
// the page itself, the pages below it and the pages below those. The falling count also ends the
// recursion when pages link in a circle.
void ExtendPrintLocation(const QSqlDatabase& db, const QString& printLocation, int subPage, int levels) {
  ExecSql(db, "update BUTTONS set PRINTLOCATION = ? where PAGE = ?", {printLocation, subPage});
  if (levels <= 1) return;
  // The page numbers are gathered before going deeper, so the query is read to its end before the
  // next level updates the same table. The navigation buttons are left out, since they lead to
  // neighbouring or parent pages. A NULL caption is read as empty text because NULL in a "not in"
  // test would drop the row.
  QList<int> below;
  QSqlQuery q = ExecSql(db,
                        "select SUBPAGENUM from BUTTONS where PAGE = ? and coalesce(CAPTION, '') not in "
                        "('next ==>', '<== back') and coalesce(SUBPAGENUM, 0) > 0",
                        {subPage});
  while (q.next()) below << q.value(0).toInt();
  for (int page : below) ExtendPrintLocation(db, printLocation, page, levels - 1);
}

// No condition at all: hidden buttons and category buttons are written as well.
void SetAllPrintLocations(const QSqlDatabase& db, const QString& printLocation) {
  ExecSql(db, "update BUTTONS set PRINTLOCATION = ?", {printLocation});
}

// The discount is found by caption, product and page, not by BID, so the caller must pass these as
// they are stored. A NULL product matches nothing and deletes nothing.
void DeleteButtonDiscount(const QSqlDatabase& db, const QString& caption, const QVariant& productId, int page) {
  ExecSql(db, "delete from DISCOUNT where CAPTION = ? and PRODUCTID = ? and PAGE = ?", {caption, productId, page});
}

// A page exists here when at least one BUTTONS row carries its number. The update runs only after
// both checks have passed, so any result but Moved means that nothing was written.
TMoveResult MoveButton(const QSqlDatabase& db, int bid, int page) {
  QSqlQuery row = ExecSql(db, "select NAME from BUTTONS where BID = ?", {bid});
  if (!row.next()) return TMoveResult::Gone;
  const QString name = row.value(0).toString();
  if (!ExecSql(db, "select first 1 BID from BUTTONS where PAGE = ?", {page}).next()) return TMoveResult::PageNotFound;
  // A page shows one button of each name: the move may not make a second.
  if (ExecSql(db, "select first 1 BID from BUTTONS where PAGE = ? and NAME = ? and BID <> ?", {page, name, bid}).next())
    return TMoveResult::NameTaken;
  ExecSql(db, "update BUTTONS set PAGE = ? where BID = ?", {page, bid});
  return TMoveResult::Moved;
}

// The names come from the stock locations and from both bill tables, so a location used on a bill
// is offered even without a LOCATION row. Blank names are left out.
QStringList LocationNames(const QSqlDatabase& db) {
  QStringList names;
  QSqlQuery q = ExecSql(db,
                        "select distinct LOCATION from (select LOCATION from LOCATION union select LOCATION from "
                        "OPENTABEL union select LOCATION from OPENTABLETEMP) where trim(coalesce(LOCATION, '')) <> '' "
                        "order by LOCATION");
  while (q.next()) names << q.value(0).toString();
  return names;
}

}  // namespace entry

// ---- the window ----

namespace {

using entry::RButtonListRow;
using entry::TButtonColumn;

// The `field` text is what the filter box is matched against, and the order of the table must be
// the order of the texts in Cells. SUBPAGENUM stands in it twice; a search by field name finds the
// first.
struct TGridColumn {
  const char* field;
  const char* title;
};
// The grid's columns, in order.
const TGridColumn kColumns[] = {
    {"PAGE", "Page"},
    {"CAPTION", "Button"},
    {"SUBMENU", "Is a Submenu"},
    {"SUBPAGENUM", "Sub Page"},
    {"LISTPRICE", "Modifier"},
    {"RETAILPRICE", "Button Price"},
    {"PRICEONBUTTON", "Price On Button"},
    {"PRINTLOCATION", "Print Location"},
    {"PRICELOCATION", "Price Location"},
    {"QTYLOCATION", "Qty Location"},
    {"USERACCESS", "Need Access"},
    {"PRODUCTNAME", "Links to Product"},
    {"HINT", "Hint"},
    {"DISC", "Apply % Disc"},
    {"SUBPAGENUM", "Links to Page"},
    {"CATEGORIE", "Category"},
    {"UNIT", "Unit"},
    {"IMAGEPATH", "Image"},
};
// Holds the row's index in fRows. It is set on each cell, so any cell of a filtered row leads back
// to its data.
constexpr int kRowRole = Qt::UserRole + 1;

QString YesNo(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }

// A missing price shows as blank, which keeps it apart from a real price of 0.00.
QString Money(const QVariant& v) {
  if (v.isNull()) return {};
  return platform::Currency::FromVariant(v).Format(2);
}

QList<QStandardItem*> Cells(const RButtonListRow& r, int index) {
  const QStringList texts{QString::number(r.Page), r.Caption, YesNo(r.SubMenu), r.SubPageNum.toString(),
                          YesNo(r.Modifier), Money(r.RetailPrice), YesNo(r.PriceOnButton), r.PrintLocation,
                          r.PriceLocation, r.QtyLocation, YesNo(r.UserAccess), r.ProductName, r.Hint,
                          r.Disc.isNull() ? QString() : r.Disc.toString(), r.SubPageNum.toString(), r.Categorie,
                          r.Unit, r.ImagePath};
  // The first match decides the colour: a submenu button without a product gets the submenu
  // colour, not red. Fixed colours stand in while there is no main form.
  QColor background;
  if (r.Caption == QLatin1String("next ==>") || r.Caption == QLatin1String("<== back")) background = QColor(128, 128, 128);
  else if (r.SubMenu) background = MainForm ? MainForm->The_CL_Quelto : QColor(0xFB, 0xAD, 0x17);
  else if (!r.Modifier) background = MainForm ? MainForm->The_CL_Totals : QColor(0xF0, 0xC8, 0x91);
  else if (r.ProductName.toLower() == QLatin1String("not linked")) background = Qt::red;
  QList<QStandardItem*> cells;
  for (int c = 0; c < texts.size(); ++c) {
    auto* item = new QStandardItem(texts[c]);
    item->setEditable(false);
    // The button caption (1) and the product name (11) stay left-aligned, the rest is centred.
    if (c != 1 && c != 11) item->setTextAlignment(Qt::AlignCenter);
    if (background.isValid()) item->setBackground(background);
    item->setData(index, kRowRole);
    cells << item;
  }
  return cells;
}

// A read-only end of what the list read: its changes committed in their own units.
void Commit() {
  // Without a main form the connection's own transaction is committed directly; with neither there
  // is nothing to end.
  if (MainForm) MainForm->CommitWork();
  else if (dmDBConnection) dmDBConnection->MainTransaction.Commit();
}

}  // namespace

// `cash` must not be null, as it is dereferenced at once and kept as a reference. It is also the
// Qt parent, so the dialog is destroyed together with the sales screen at the latest.
TButtonForm::TButtonForm(TCashForm* cash) : platform::Form(cash, Qt::Dialog), fCash(*cash) {
  setObjectName("ButtonForm");
  setWindowTitle("Products located on Buttons");
  SetPosition(poOwnerFormCenter);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);
  MainMenu = new QMenuBar(this);
  outer->setMenuBar(MainMenu);
  auto* body = new QHBoxLayout;
  outer->addLayout(body, 1);

  auto* side = new QVBoxLayout;
  body->addLayout(side);
  edtPage = new QLineEdit("1", this);
  edtPage->setObjectName("edtPage");
  Button1 = new QPushButton("<--", this);
  Button2 = new QPushButton("View Page", this);
  Button3 = new QPushButton("View All", this);
  side->addWidget(new QLabel("Page", this));
  side->addWidget(edtPage);
  side->addWidget(Button1);
  side->addWidget(Button2);
  side->addWidget(Button3);
  side->addWidget(new QLabel("Filter by", this));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  // These must be spelled like the `field` names in kColumns, as FindEditChange looks the column
  // up by this text; an unknown name would filter on the caption.
  for (const char* c : {"CAPTION", "PRODUCTNAME", "CATEGORIE", "PRINTLOCATION", "PRICELOCATION", "PRICEONBUTTON",
                        "QTYLOCATION"})
    ComboBox1->addItem(c);
  // Starts without a choice, which makes the first typing in the search field open this box.
  ComboBox1->setCurrentIndex(-1);
  side->addWidget(ComboBox1);
  side->addWidget(new QLabel("Search", this));
  FindEdit = new QLineEdit(this);
  FindEdit->setObjectName("FindEdit");
  side->addWidget(FindEdit);
  LocationPanel = new QWidget(this);
  auto* loc = new QVBoxLayout(LocationPanel);
  loc->setContentsMargins(0, 8, 0, 0);
  loc->addWidget(new QLabel("Location", LocationPanel));
  LocBox = new QComboBox(LocationPanel);
  LocBox->setObjectName("LocBox");
  loc->addWidget(LocBox);
  BitBtn4 = new QPushButton("Set Price", LocationPanel);
  BitBtn5 = new QPushButton("Clear Price", LocationPanel);
  loc->addWidget(BitBtn4);
  loc->addWidget(BitBtn5);
  side->addWidget(LocationPanel);
  side->addStretch(1);
  for (QWidget* w : std::initializer_list<QWidget*>{edtPage, Button1, Button2, Button3, ComboBox1, FindEdit})
    w->setFixedWidth(150);

  Rows = new QStandardItemModel(this);
  QStringList titles;
  for (const TGridColumn& c : kColumns) titles << c.title;
  Rows->setHorizontalHeaderLabels(titles);
  // The search filters the loaded rows, so that the actions on listed rows act on what is shown.
  Filtered = new QSortFilterProxyModel(this);
  Filtered->setSourceModel(Rows);
  Filtered->setFilterCaseSensitivity(Qt::CaseInsensitive);
  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->setModel(Filtered);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->verticalHeader()->hide();
  QFont bold = DBGrid1->horizontalHeader()->font();
  bold.setBold(true);
  DBGrid1->horizontalHeader()->setFont(bold);
  // Needed for the grid to send the request signal that BuildMenus connects to the popup menu.
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  body->addWidget(DBGrid1, 1);

  connect(Button1, &QPushButton::clicked, this, [this] { BackClick(); });
  connect(Button2, &QPushButton::clicked, this, [this] { ViewPageClick(); });
  connect(edtPage, &QLineEdit::returnPressed, this, [this] { ViewPageClick(); });
  connect(Button3, &QPushButton::clicked, this, [this] { ViewAllClick(); });
  connect(DBGrid1, &QTableView::doubleClicked, this, [this] { GridDblClick(); });
  connect(FindEdit, &QLineEdit::textChanged, this, [this] { FindEditChange(); });
  connect(BitBtn4, &QPushButton::clicked, this, [this] { PriceAtLocation(false); });
  connect(BitBtn5, &QPushButton::clicked, this, [this] { LocBox->setCurrentIndex(-1); });
  BuildMenus();
  resize(1000, 620);
}

// Builds the grid's popup and the menu bar. The actions store just a column and a value; the row
// or the listed rows are looked up when the action is clicked, so the menus never need rebuilding
// after a reload.
void TButtonForm::BuildMenus() {
  auto* popup = new QMenu(this);
  connect(DBGrid1, &QWidget::customContextMenuRequested, this,
          [this, popup](const QPoint& at) { popup->popup(DBGrid1->viewport()->mapToGlobal(at)); });
  // `row` acts on the current row and `listed` on the rows the filter shows. With `view` true a
  // successful change also raises updateView.
  const auto row = [this](TButtonColumn c, const QVariant& v, bool view = false) {
    return [this, c, v, view] { SetForRow(c, v, view); };
  };
  const auto listed = [this](TButtonColumn c, const QVariant& v, bool view = false) {
    return [this, c, v, view] { SetForListed(c, v, view); };
  };
  const TButtonColumn print = TButtonColumn::PrintLocation;

  QMenu* dnp = popup->addMenu("Do not print");
  dnp->addAction("Selected item", this, row(print, "do not print"));
  dnp->addAction("All Items", this, listed(print, "do not print"));

  const std::pair<const char*, const char*> kitchens[] = {
      {"Kitchen 1", "kitchen"}, {"Kitchen 2", "kitchen2"}, {"Kitchen 3", "kitchen3"}, {"Kitchen All", "kitchen all"}};
  const std::pair<const char*, const char*> bars[] = {
      {"Bar 1", "bar"}, {"Bar 2", "bar2"}, {"Bar 3", "bar3"}, {"Bar All", "bar all"}};
  const std::pair<const char*, const char*> labels[] = {
      {"1", "Order_Label_1"}, {"2", "Order_Label_2"}, {"3", "Order_Label_3"}};
  // Used twice with the same entries: once for the current row and once, with `all`, for the
  // listed rows. The inner functions capture by value because they run long after these locals are
  // gone.
  const auto printMenus = [&](QMenu* menu, bool all) {
    const auto act = [this, all, print](const char* value) -> std::function<void()> {
      const QString v = value;
      return [this, all, print, v] {
        if (all) SetForListed(print, v);
        else SetForRow(print, v);
      };
    };
    QMenu* k = menu->addMenu("Kitchen Printers");
    for (const auto& [t, v] : kitchens)
      k->addAction(all && QByteArray(v) == "kitchen all" ? "All Kitchen Printers" : t, this, act(v));
    QMenu* b = menu->addMenu("Bar Printers");
    for (const auto& [t, v] : bars) b->addAction(all && QByteArray(v) == "bar all" ? "All Bar Printers" : t, this, act(v));
    QMenu* l = menu->addMenu("Order Label Printer");
    for (const auto& [t, v] : labels) l->addAction(t, this, act(v));
    menu->addAction("Kitchen and Bar", this, act("all"));
  };
  QMenu* printLocation = popup->addMenu("Print Location");
  printMenus(printLocation, false);
  QMenu* label = printLocation->addMenu("Print Location - Label");
  label->addAction("Selected item", this, row(print, "print label"));
  label->addAction("All Items", this, listed(print, "print label"));
  printMenus(popup->addMenu("All Print Locations"), true);
  popup->addAction("Extend Print Location to all sub pages", this, [this] { ExtendPrintLocationClick(); });

  QMenu* price = popup->addMenu("Show Price On Button");
  price->addAction("Toggle Price On Button - On Off", this, [this] { ToggleForRow(TButtonColumn::PriceOnButton, true); });
  price->addAction("Set Price On Button - All true", this, listed(TButtonColumn::PriceOnButton, true, true));
  price->addAction("Set Price On Button - All false", this, listed(TButtonColumn::PriceOnButton, false, true));
  QMenu* modifier = popup->addMenu("Use Button As Modifier");
  modifier->addAction("Toggle - On Off", this, [this] { ToggleForRow(TButtonColumn::ListPrice); });
  // The values look reversed because a modifier is a button whose LISTPRICE is false: "All true"
  // writes false here. The list price entries in the Edit menu write the column as it is named.
  modifier->addAction("Set - All true", this, listed(TButtonColumn::ListPrice, false));
  modifier->addAction("Set - All false", this, listed(TButtonColumn::ListPrice, true));
  QMenu* waste = popup->addMenu("Use Button As Waste Item");
  waste->addAction("Toggle Waste Button Yes or No", this, [this] { ToggleWasteClick(); });
  waste->addAction("Clear All", this, [this] { SetWasteForListed(false); });
  waste->addAction("Set All", this, [this] { SetWasteForListed(true); });
  QMenu* locPrice = popup->addMenu("Location Price");
  locPrice->addAction("Use Price At Location", this, [this] { PriceAtLocation(false); });
  locPrice->addAction("Clear Location Price", this, row(TButtonColumn::PriceLocation, QString()));
  locPrice->addAction("Use Price At Location - All True", this, [this] { PriceAtLocation(true); });
  locPrice->addAction("Use Price At Location - All False", this, listed(TButtonColumn::PriceLocation, QString()));
  QMenu* locQty = popup->addMenu("Location Qty");
  locQty->addAction("Deduct Qty At Location", this, [this] { QtyAtLocation(false); });
  locQty->addAction("Clear Qty Deduct", this, row(TButtonColumn::QtyLocation, QString()));
  locQty->addAction("Deduct Qty At Location - Set All", this, [this] { QtyAtLocation(true); });
  locQty->addAction("Clear Qty Deduct - For All", this, [this] { ClearQtyForListed(); });
  QMenu* access = popup->addMenu("User Access");
  access->addAction("Toggle User Access - On Off", this, [this] { ToggleForRow(TButtonColumn::UserAccess, true); });
  access->addAction("Set Access On Button - All true", this, listed(TButtonColumn::UserAccess, true, true));
  access->addAction("Set Access On Button - All false", this, listed(TButtonColumn::UserAccess, false, true));
  popup->addAction("Clear button", this, [this] { ClearButtonClick(); });
  popup->addAction("Clear Sub Menu", this, [this] { ClearSubMenuClick(); });
  popup->addAction("Clear Sub Page", this, [this] { ClearSubPageClick(); });
  popup->addAction("Delete discount", this, [this] { DeleteDiscountClick(); });

  QMenu* file = MainMenu->addMenu("File");
  file->addAction("Close", this, [this] { close(); });
  QMenu* edit = MainMenu->addMenu("Edit");
  edit->addAction("Clear button", this, [this] { ClearButtonClick(); });
  edit->addAction("Move Button...", this, [this] { MoveButtonClick(); });
  edit->addAction("Toggle list price", this, [this] { ToggleForRow(TButtonColumn::ListPrice); });
  edit->addAction("Make list price all TRUE", this, listed(TButtonColumn::ListPrice, true));
  edit->addAction("Make list price all FALSE", this, listed(TButtonColumn::ListPrice, false));
  edit->addAction("Set All BUTTONS Print Locations - default kitchen", this,
                  [this] { SetAllPrintLocationsClick(QString()); });
  edit->addAction("Clear All BUTTONS Print Locations - do not print", this,
                  [this] { SetAllPrintLocationsClick("do not print"); });
  QMenu* help = MainMenu->addMenu("Help");
  help->addAction("Online Help", this,
                  [] { QDesktopServices::openUrl(QUrl(HelpPageUrl("/queltoPOS/help/ButtonDetailsPage.html"))); });
  help->addAction("How to move a button", this,
                  [] { QDesktopServices::openUrl(QUrl(HelpPageUrl("/queltoPOS/help/MoveAButton.html"))); });
}

// ---- loading ----

void TButtonForm::LoadList(const QString& page) {
  // Remembers the position, not the button, so that a reload after a change leaves the cursor near
  // where it was.
  const int keep = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
  std::optional<int> number;
  if (!page.trimmed().isEmpty()) {
    bool ok = false;
    number = page.trimmed().toInt(&ok);
    // Text that is no number empties the list too, so the list actions find no rows of the earlier
    // page to act on.
    if (!ok) {
      platform::ShowMessage("'" + page.trimmed() + "' is not a valid integer value");
      fRows.clear();
      Rows->removeRows(0, Rows->rowCount());
      return;
    }
  }
  try {
    // When the read throws, the assignment does not happen: fRows and the grid keep their old rows
    // and still match each other.
    fRows = entry::ReadButtonList(TSaleLifecycle::Db(), number);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The buttons could not be read: " + e.Message());
    return;
  }
  Rows->removeRows(0, Rows->rowCount());
  // The index stored in the cells is the position in fRows, so both must be refilled together. The
  // search filter stays in force over the new rows.
  for (int i = 0; i < fRows.size(); ++i) Rows->appendRow(Cells(fRows[i], i));
  DBGrid1->resizeColumnsToContents();
  // A shorter list pulls the position back: row 7 of a list that now has five rows becomes row 4.
  // An empty list gives -1, which SelectRow ignores.
  SelectRow(std::min(keep, Filtered->rowCount() - 1));
}

void TButtonForm::SelectRow(int row) {
  if (row < 0 || row >= Filtered->rowCount()) return;
  DBGrid1->setCurrentIndex(Filtered->index(row, 0));
}

// The locations are read anew at each showing and none is selected, so one has to be chosen before
// a location action. If that read fails, the button list is still loaded.
void TButtonForm::FormShow() {
  try {
    LocBox->clear();
    LocBox->addItems(entry::LocationNames(TSaleLifecycle::Db()));
    LocBox->setCurrentIndex(-1);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The locations could not be read: " + e.Message());
  }
  fBack = edtPage->text();
  LoadList(fBack);
}

void TButtonForm::FormClose() {
  // Clearing the field with signals on would run FindEditChange, which may open the filter box on
  // a closing window. The filter is therefore reset by hand below, and the next showing starts
  // with the full list.
  FindEdit->blockSignals(true);
  FindEdit->clear();
  FindEdit->blockSignals(false);
  Filtered->setFilterFixedString(QString());
  try {
    Commit();
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The changes could not be saved: " + e.Message());
  }
}

void TButtonForm::ViewPageClick() {
  // Only pages asked for here, or shown on opening, become the way back. After viewing page 1 and
  // double-clicking on to 45 and then 52, "<--" returns to 1, not to 45.
  fBack = edtPage->text();
  LoadList(fBack);
}

void TButtonForm::BackClick() {
  edtPage->setText(fBack);
  LoadList(fBack);
}

// The page field keeps its number, so the reload after a change shows that page again instead of
// the full list.
void TButtonForm::ViewAllClick() { LoadList(QString()); }

// Follows the link of a button to its sub page; a row without a sub page does nothing.
void TButtonForm::GridDblClick() {
  const auto r = Current();
  if (!r || r->SubPageNum.isNull() || r->SubPageNum.toString().isEmpty()) return;
  edtPage->setText(r->SubPageNum.toString());
  LoadList(edtPage->text());
}

void TButtonForm::FindEditChange() {
  // Without a field to search in, the box opens and the text is not applied until it changes
  // again.
  if (ComboBox1->currentIndex() < 0) {
    ComboBox1->showPopup();
    return;
  }
  const QString text = FindEdit->text().trimmed();
  int column = 1;
  const QString field = ComboBox1->currentText();
  for (int c = 0; c < int(std::size(kColumns)); ++c)
    if (field == QLatin1String(kColumns[c].field)) {
      column = c;
      break;
    }
  Filtered->setFilterKeyColumn(column);
  // Matches any part of the text as the grid shows it: with PRICEONBUTTON chosen, "tr" keeps the
  // rows reading "True".
  Filtered->setFilterFixedString(text);
}

// Falls back to the first shown row when no row is selected, and gives nothing for an empty list.
// The result is a copy, so it stays usable after a reload has replaced fRows.
std::optional<RButtonListRow> TButtonForm::Current() const {
  if (Filtered->rowCount() == 0) return std::nullopt;
  QModelIndex at = DBGrid1->currentIndex();
  if (!at.isValid()) at = Filtered->index(0, 0);
  const int i = Filtered->data(at, kRowRole).toInt();
  if (i < 0 || i >= fRows.size()) return std::nullopt;
  return fRows[i];
}

// Returns what the filter leaves, in the order shown; rows filtered out are untouched by the
// actions on the listed rows.
QList<RButtonListRow> TButtonForm::Listed() const {
  QList<RButtonListRow> rows;
  for (int r = 0; r < Filtered->rowCount(); ++r) {
    const int i = Filtered->data(Filtered->index(r, 0), kRowRole).toInt();
    if (i >= 0 && i < fRows.size()) rows << fRows[i];
  }
  return rows;
}

// The joins can list a button more than once, so repeated keys are dropped before they go into an
// update.
QList<int> TButtonForm::ListedKeys() const {
  QList<int> keys;
  for (const RButtonListRow& r : Listed())
    if (!keys.contains(r.BID)) keys << r.BID;
  return keys;
}

// ---- changes ----

bool TButtonForm::Change(const std::function<void(const QSqlDatabase&)>& work, bool reload) {
  // A failed unit is reported and gives false, without a reload, so callers can tie further steps
  // to success.
  try {
    RunWriteUnit(work);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The buttons could not be changed: " + e.Message());
    return false;
  }
  // Reads the page in edtPage again, because a change can alter colours, captions and which rows
  // belong to the list.
  if (reload) LoadList(edtPage->text());
  return true;
}

void TButtonForm::SetForRow(TButtonColumn column, const QVariant& value, bool viewChanges) {
  const auto r = Current();
  if (!r) return;
  // The change runs before viewChanges is tested, so updateView is raised only when the write
  // succeeded.
  if (Change([&](const QSqlDatabase& db) { entry::SetButtonColumn(db, column, value, {r->BID}); }) && viewChanges)
    updateView = true;
}

void TButtonForm::SetForListed(TButtonColumn column, const QVariant& value, bool viewChanges) {
  // With nothing listed the method ends here, which avoids an empty write unit and a needless
  // reload.
  const QList<int> keys = ListedKeys();
  if (keys.isEmpty()) return;
  if (Change([&](const QSqlDatabase& db) { entry::SetButtonColumn(db, column, value, keys); }) && viewChanges)
    updateView = true;
}

void TButtonForm::ToggleForRow(TButtonColumn column, bool viewChanges) {
  const auto r = Current();
  if (!r) return;
  if (Change([&](const QSqlDatabase& db) { entry::ToggleButtonColumn(db, column, r->BID); }) && viewChanges)
    updateView = true;
}

void TButtonForm::ToggleWasteClick() {
  const auto r = Current();
  if (!r) return;
  Change([&](const QSqlDatabase& db) { entry::ToggleWaste(db, r->BID); });
}

void TButtonForm::SetWasteForListed(bool waste) {
  SetForListed(TButtonColumn::Hint, waste ? QStringLiteral("waste") : QString(), true);
}

void TButtonForm::ExtendPrintLocationClick() {
  // Each listed button passes its own print location down to its sub page. Where two of them lead
  // to the same page, the later one in the list decides. The whole run is one unit, so the list is
  // reloaded once.
  const QList<RButtonListRow> rows = Listed();
  Change([&](const QSqlDatabase& db) {
    for (const RButtonListRow& r : rows)
      if (r.SubPageNum.toInt() > 0) entry::ExtendPrintLocation(db, r.PrintLocation, r.SubPageNum.toInt());
  });
}

void TButtonForm::PriceAtLocation(bool all) {
  // The location box has no selection after opening, so this also stops an action chosen before
  // any location was picked.
  if (LocBox->currentIndex() < 0 || LocBox->currentText().isEmpty()) {
    platform::ShowMessage("Please select price location first");
    return;
  }
  if (all) SetForListed(TButtonColumn::PriceLocation, LocBox->currentText());
  else SetForRow(TButtonColumn::PriceLocation, LocBox->currentText());
}

void TButtonForm::QtyAtLocation(bool all) {
  if (LocBox->currentIndex() < 0 || LocBox->currentText().isEmpty()) {
    platform::ShowMessage("Please select location first");
    return;
  }
  if (!all) {
    SetForRow(TButtonColumn::QtyLocation, LocBox->currentText());
    return;
  }
  // Only the form for the whole list asks first; a single row is set at once.
  if (platform::MessageDlg("Deduct Qty At Location For ALL Buttons : " + LocBox->currentText(),
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  SetForListed(TButtonColumn::QtyLocation, LocBox->currentText());
}

void TButtonForm::ClearQtyForListed() {
  if (platform::MessageDlg("Clear Deduct Qty ALL Buttons?", platform::MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    return;
  SetForListed(TButtonColumn::QtyLocation, QString());
}

void TButtonForm::ClearButtonClick() {
  const auto r = Current();
  if (!r) return;
  if (platform::MessageDlg("Clear the " + r->Caption + " button?", platform::MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    return;
  // The sales screen empties the button on the row's own page, then shows its own page again.
  const int shown = fCash.PageNum;
  fCash.ButtonName = r->Name;
  fCash.ButtonCaption = r->Caption;
  fCash.PageNum = r->Page;
  fCash.SetButtonName(QString(), QString(), false, false);
  // The sales screen's page number was borrowed for the call and must be put back, or the screen
  // would go on working with the page of the cleared button.
  fCash.PageNum = shown;
  // Needed only when the button lay on another page than the one the sales screen had open.
  if (shown != r->Page) fCash.StartPage(fCash.PageNum, nullptr);
  LoadList(edtPage->text());
}

void TButtonForm::ClearSubMenuClick() {
  fCash.Clearsubmenu();
  LoadList(edtPage->text());
}

void TButtonForm::ClearSubPageClick() {
  fCash.Clearsubpage();
  LoadList(edtPage->text());
}

void TButtonForm::DeleteDiscountClick() {
  const auto r = Current();
  if (!r) return;
  if (platform::MessageDlg("Remove the discount for " + r->ProductName + " from the " + r->Caption + " button",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  // The values come from the row as it was listed; for a button without a product the number is
  // NULL and no discount is removed.
  Change([&](const QSqlDatabase& db) { entry::DeleteButtonDiscount(db, r->Caption, r->ProductID, r->Page); });
}

void TButtonForm::MoveButtonClick() {
  const auto r = Current();
  if (!r) return;
  QString answer;
  // Cancelling ends silently, while an empty answer or one that is no whole number gets a message.
  // Spaces around the number are dropped, so " 12 " counts as 12.
  if (!platform::Dialogs::Instance().InputQuery(r->Caption, "New Page Number", answer)) return;
  if (answer.trimmed().isEmpty()) {
    platform::ShowMessage("Please enter a page number");
    return;
  }
  bool ok = false;
  const int page = answer.trimmed().toInt(&ok);
  if (!ok) {
    platform::ShowMessage("'" + answer.trimmed() + "' is not a valid integer value");
    return;
  }
  if (platform::MessageDlg("Would you like to move " + r->Caption + " to page " + answer + "?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  // Filled by the function passed to Change. Gone has no message of its own: the reload below
  // simply shows the list without that button.
  entry::TMoveResult result = entry::TMoveResult::Gone;
  // Reloading is held back here so that the message about the result comes before the list is read
  // again.
  if (!Change([&](const QSqlDatabase& db) { result = entry::MoveButton(db, r->BID, page); }, false)) return;
  if (result == entry::TMoveResult::PageNotFound) platform::ShowMessage("Page was not found");
  else if (result == entry::TMoveResult::NameTaken)
    platform::ShowMessage("Page " + QString::number(page) + " already has a button " + r->Name +
                          ": move or clear that one first");
  LoadList(edtPage->text());
}

// Reaches the whole table, whatever page or filter the grid shows.
void TButtonForm::SetAllPrintLocationsClick(const QString& printLocation) {
  Change([&](const QSqlDatabase& db) { entry::SetAllPrintLocations(db, printLocation); });
}

void TButtonForm::keyPressEvent(QKeyEvent* event) {
  // Delete asks the same question as the "Clear button" menu entry. A text field with the focus
  // uses the key for its own text first, so it does not get here from there.
  if (event->key() == Qt::Key_Delete) {
    ClearButtonClick();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  platform::Form::keyPressEvent(event);
}
