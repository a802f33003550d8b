/*
 * Runs the dialog that links a product to one button of a sale page and edits that button's
 * settings. The constructor builds the widgets and loads the lists; Prepare then reads the button
 * that fCash names by ButtonName and PageNum. Selecting a grid row only changes ButtonID, fRetail
 * and the labels, while OKButtonClick makes the link through fCash.SetButtonName. The Set and
 * Clear buttons each write one BUTTONS column through WriteButtonColumn, which commits at once.
 * The row, category and search field are kept in fCash, so the next dialog opens where this one
 * was left.
 */
#include "pos/sales/ProductUnit.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QCheckBox>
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

#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/ButtonPagesHooks.h"
#include "pos/entry/QuestionU.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/DiscountU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

QString NotAvailable() { return QStringLiteral("N\\A"); }

QSqlDatabase Db() { return TSaleLifecycle::Db(); }

// One button row commits alone; after the discount window, a read-only refresh.
void Commit() {
  if (MainForm) MainForm->CommitWork();
}

}  // namespace

// Wraps the text in % for a "contains" match and puts a backslash before each backslash, % and _
// in it, so 5%_a becomes %5\%\_a%. This works only in a LIKE that declares the backslash as its
// escape character, as FilterProducts does.
QString ContainsPattern(const QString& text) {
  QString escaped;
  for (const QChar c : text) {
    if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) escaped += QLatin1Char('\\');
    escaped += c;
  }
  return "%" + escaped + "%";
}

TProductForm::TProductForm(TCashForm* cash) : platform::Form(cash, Qt::Dialog), fCash(*cash) {
  setWindowTitle("Add product to Button");
  SetPosition(poOwnerFormCenter);
  auto* root = new QVBoxLayout(this);

  auto* find = new QHBoxLayout;
  cbSearchField = new QComboBox(this);
  edtSearch = new QLineEdit(this);
  edtSearch->setPlaceholderText("Search");
  cbCategory = new QComboBox(this);
  btnShowAll = new QPushButton("&Show All Products", this);
  find->addWidget(new QLabel("Search on", this));
  find->addWidget(cbSearchField);
  find->addWidget(edtSearch, 1);
  find->addWidget(new QLabel("Category", this));
  find->addWidget(cbCategory);
  find->addWidget(btnShowAll);
  root->addLayout(find);

  ProductGrid = new QTableWidget(0, 5, this);
  ProductGrid->setHorizontalHeaderLabels({"Product", "Retail price", "Sold per qty unit", "Category", "ID"});
  // The hidden column carries the product id of each row. ShowLinkStatus and DefineModifiers read
  // it from there, so its position must stay 4.
  ProductGrid->setColumnHidden(4, true);
  ProductGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  ProductGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  ProductGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ProductGrid->verticalHeader()->setVisible(false);
  ProductGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int c = 1; c <= 3; ++c) ProductGrid->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  root->addWidget(ProductGrid, 1);

  auto* button = new QGroupBox("Button", this);
  auto* grid = new QGridLayout(button);
  edtButtonName = new QLineEdit(button);
  btnSetName = new QPushButton("Set Name", button);
  lblProductName = new QLabel(NotAvailable(), button);
  lblPrice = new QLabel(NotAvailable(), button);
  cbShowPrice = new QCheckBox("Show price on button", button);
  cbModifier = new QComboBox(button);
  cbModifier->addItems({"no", "yes"});
  btnSetModifier = new QPushButton("Set", button);
  cbPriceLocation = new QComboBox(button);
  btnSetPriceLocation = new QPushButton("Set", button);
  btnClearPriceLocation = new QPushButton("Clear", button);
  cbPrintLocation = new QComboBox(button);
  for (const char* name : kPrintLocationNames) cbPrintLocation->addItem(name);
  btnSetPrintLocation = new QPushButton("Set", button);
  btnClearPrintLocation = new QPushButton("Clear", button);
  edtDiscPrice = new QLineEdit(button);
  edtDiscPrice->setReadOnly(true);
  edtDisc = new QLineEdit(button);
  edtDisc->setReadOnly(true);
  lblDiscPercent = new QLabel("0%", button);
  DisButton = new QPushButton("Set...", button);
  btnDefineProduct = new QPushButton("Define For Product", button);
  btnDefineGlobal = new QPushButton("Define Global", button);
  int row = 0;
  grid->addWidget(new QLabel("Button name", button), row, 0);
  grid->addWidget(edtButtonName, row, 1, 1, 2);
  grid->addWidget(btnSetName, row++, 3);
  grid->addWidget(new QLabel("Product", button), row, 0);
  grid->addWidget(lblProductName, row, 1);
  grid->addWidget(lblPrice, row, 2);
  grid->addWidget(cbShowPrice, row++, 3);
  grid->addWidget(new QLabel("Is Modifier", button), row, 0);
  grid->addWidget(cbModifier, row, 1);
  grid->addWidget(btnSetModifier, row++, 2);
  grid->addWidget(new QLabel("Price Per Location", button), row, 0);
  grid->addWidget(cbPriceLocation, row, 1);
  grid->addWidget(btnSetPriceLocation, row, 2);
  grid->addWidget(btnClearPriceLocation, row++, 3);
  grid->addWidget(new QLabel("Send Order To", button), row, 0);
  grid->addWidget(cbPrintLocation, row, 1);
  grid->addWidget(btnSetPrintLocation, row, 2);
  grid->addWidget(btnClearPrintLocation, row++, 3);
  grid->addWidget(new QLabel("Discounted", button), row, 0);
  grid->addWidget(edtDiscPrice, row, 1);
  auto* disc = new QHBoxLayout;
  disc->addWidget(edtDisc);
  disc->addWidget(lblDiscPercent);
  grid->addLayout(disc, row, 2);
  grid->addWidget(DisButton, row++, 3);
  grid->addWidget(new QLabel("Modifiers", button), row, 0);
  grid->addWidget(btnDefineProduct, row, 1);
  grid->addWidget(btnDefineGlobal, row++, 2);
  root->addWidget(button);

  StatusLine = new QLabel(this);
  StatusLine->setWordWrap(true);
  root->addWidget(StatusLine);
  auto* bottom = new QHBoxLayout;
  OKButton = new QPushButton("Link Product to Button", this);
  CloseButton = new QPushButton("Close", this);
  bottom->addStretch();
  bottom->addWidget(OKButton);
  bottom->addWidget(CloseButton);
  root->addLayout(bottom);
  SetCancelButton(CloseButton);
  resize(860, 640);

  connect(edtSearch, &QLineEdit::textChanged, this, [this](const QString& text) { FilterProducts(text); });
  // The activated signal comes from a user's choice only. LoadLists and ShowAllClick can therefore
  // set the index from code without starting another query through CategoryChanged.
  connect(cbCategory, &QComboBox::activated, this, [this] { CategoryChanged(); });
  connect(btnShowAll, &QPushButton::clicked, this, [this] { ShowAllClick(); });
  connect(ProductGrid, &QTableWidget::currentCellChanged, this, [this](int r) { ShowLinkStatus(r); });
  connect(ProductGrid, &QTableWidget::cellDoubleClicked, this, [this] { OKButtonClick(); });
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
  connect(btnSetName, &QPushButton::clicked, this, [this] { SetNameClick(); });
  connect(edtButtonName, &QLineEdit::returnPressed, this, [this] { SetNameClick(); });
  connect(btnSetPrintLocation, &QPushButton::clicked, this, [this] { SetPrintLocation(false); });
  connect(btnClearPrintLocation, &QPushButton::clicked, this, [this] { SetPrintLocation(true); });
  connect(btnSetPriceLocation, &QPushButton::clicked, this, [this] { SetPriceLocation(false); });
  connect(btnClearPriceLocation, &QPushButton::clicked, this, [this] { SetPriceLocation(true); });
  // The clicked signal is not sent by setChecked, so Prepare can show the stored state without
  // writing it back to the button.
  connect(cbShowPrice, &QCheckBox::clicked, this, [this] { ShowPriceClick(); });
  connect(btnSetModifier, &QPushButton::clicked, this, [this] { SetModifierClick(); });
  connect(DisButton, &QPushButton::clicked, this, [this] { DisButtonClick(); });
  connect(btnDefineProduct, &QPushButton::clicked, this, [this] { DefineModifiers(false); });
  connect(btnDefineGlobal, &QPushButton::clicked, this, [this] { DefineModifiers(true); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { close(); });

  // This comes last because it fills the widgets made above, and because restoring the remembered
  // row relies on the connected currentCellChanged to run ShowLinkStatus.
  LoadLists();
}

void TProductForm::LoadLists() {
  updateView = false;
  try {
    const QSqlDatabase db = Db();
    cbPriceLocation->clear();
    // The union drops duplicates, so a location found in several of the three tables is listed
    // once.
    QSqlQuery q = ExecSql(db,
                          "select LOCATION from LOCATION where LOCATION is not null union "
                          "select LOCATION from OPENTABEL where LOCATION is not null union "
                          "select LOCATION from OPENTABLETEMP where LOCATION is not null order by 1");
    while (q.next()) cbPriceLocation->addItem(q.value(0).toString());
    cbPriceLocation->setCurrentIndex(-1);

    cbSearchField->clear();
    q = ExecSql(db,
                "select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'PRODUCT' "
                "order by RDB$FIELD_POSITION");
    while (q.next()) cbSearchField->addItem(q.value(0).toString());
    const QString remembered = fCash.ProductFormSearchField.isEmpty() ? QStringLiteral("ProductName")
                                                                       : fCash.ProductFormSearchField;
    // Firebird keeps unquoted column names in upper case and findText is case-sensitive, hence
    // toUpper: the default ProductName is looked up as PRODUCTNAME. A name that is not found gives
    // -1, which max turns into the first entry.
    cbSearchField->setCurrentIndex(std::max(0, cbSearchField->findText(remembered.toUpper())));

    cbCategory->clear();
    // The blank first entry stands for no category filter. A remembered category that no longer
    // exists also falls back to it.
    cbCategory->addItem(QString());
    q = ExecSql(db, "select CATEGORY from CATEGORY order by CATEGORY");
    while (q.next()) cbCategory->addItem(q.value(0).toString());
    cbCategory->setCurrentIndex(std::max(0, cbCategory->findText(fCash.ProductFormCategory)));
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The lists could not be read: " + e.Message());
  }
  cbPrintLocation->setCurrentIndex(0);
  cbModifier->setCurrentText("no");
  // FilterProducts reads the category from the combo box, so the remembered category has to be
  // selected before this call.
  FilterProducts(QString());
  // The remembered value is a row position, which may be -1 or lie past the end of a list that has
  // become shorter.
  if (fCash.ProductFormRow >= 0 && fCash.ProductFormRow < ProductGrid->rowCount())
    ProductGrid->setCurrentCell(fCash.ProductFormRow, 0);
}

// Rebuilds the whole grid from one query. The two conditions are optional and joined with "and";
// the values are bound by position, so params must be filled in the same order as where. With
// neither condition every product is listed. Upper-casing both sides makes the name match ignore
// case.
void TProductForm::FilterProducts(const QString& text) {
  const QString typed = text.trimmed();
  const QString category = cbCategory->currentText();
  QString sql = "select PRODUCTID, PRODUCTNAME, RETAILPRICE, SELPERKILOGRAM, CATEGORIE from PRODUCT";
  QStringList where;
  QVariantList params;
  // The typed text is a value, never part of the statement; its own % and _ match themselves.
  if (!typed.isEmpty()) {
    where << "upper(PRODUCTNAME) like upper(?) escape '\\'";
    params << ContainsPattern(typed);
  }
  if (!category.isEmpty()) {
    where << "CATEGORIE = ?";
    params << category;
  }
  if (!where.isEmpty()) sql += " where " + where.join(" and ");
  sql += " order by PRODUCTNAME";
  // ShowLinkStatus reads the cells of the current row without testing for missing items, so it
  // must not run while rows are being removed or are only partly filled. Blocking the signals also
  // means that filtering alone leaves ButtonID and the labels as they were.
  ProductGrid->blockSignals(true);
  ProductGrid->setRowCount(0);
  try {
    QSqlQuery q = ExecSql(Db(), sql, params);
    int r = 0;
    while (q.next()) {
      ProductGrid->insertRow(r);
      ProductGrid->setItem(r, 0, new QTableWidgetItem(q.value(1).toString()));
      ProductGrid->setItem(r, 1, new QTableWidgetItem(platform::Currency::FromVariant(q.value(2)).Format(2)));
      ProductGrid->setItem(r, 2, new QTableWidgetItem(q.value(3).toString()));
      ProductGrid->setItem(r, 3, new QTableWidgetItem(q.value(4).toString()));
      // The query returns the id first, but it goes into the hidden last column, so query and grid
      // positions differ here.
      ProductGrid->setItem(r, 4, new QTableWidgetItem(q.value(0).toString()));
      ++r;
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The products could not be read: " + e.Message());
  }
  // Placed after the catch so that the grid answers to selections again even when the query
  // failed.
  ProductGrid->blockSignals(false);
}

void TProductForm::CategoryChanged() {
  fCash.ProductFormCategory = cbCategory->currentText();
  FilterProducts(edtSearch->text());
}

void TProductForm::ShowAllClick() {
  // Clearing the line would otherwise send textChanged and run a query with the old category. With
  // the signal blocked, the list is read once, after both filters are reset.
  edtSearch->blockSignals(true);
  edtSearch->clear();
  edtSearch->blockSignals(false);
  cbCategory->setCurrentIndex(0);
  fCash.ProductFormCategory.clear();
  FilterProducts(QString());
}

// Makes the row's product the current one and says what linking would do; nothing is written to
// the database. ButtonID holds a product id, not the id of a button. A row outside the grid, such
// as the -1 sent when there is no current cell, leaves everything unchanged.
void TProductForm::ShowLinkStatus(int row) {
  if (row < 0 || row >= ProductGrid->rowCount()) return;
  ButtonID = ProductGrid->item(row, 4)->text().toInt();
  const QString name = ProductGrid->item(row, 0)->text();
  // The price is taken from the cell's formatted text, so fRetail carries the value as shown in
  // the grid, not the one stored in PRODUCT.
  fRetail = platform::Currency::FromString(ProductGrid->item(row, 1)->text()).ToDouble();
  const QString price = fCash.gCurrency.TheSymbol + platform::Currency::FromDouble(fRetail).Format(2);
  lblProductName->setText(name);
  lblPrice->setText(price);
  const QString caption = fCash.ButtonCaption.isEmpty() ? QStringLiteral("No Name") : fCash.ButtonCaption;
  StatusLine->setText("Add " + name + ",  Price =   " + price + " To \"" + caption + "\" Button");
}

// Stands in for an empty caption, so the question in OKButtonClick and the comparison before it
// have a name to work with.
QString TProductForm::OldCaption() const {
  return fCash.ButtonCaption.isEmpty() ? QStringLiteral("No Name") : fCash.ButtonCaption;
}

// Loads the stored state of the button and returns false when there is nothing to edit: no such
// button, a submenu button, or a failed read. The missing button is the one case without a
// message. Pass the same form the constructor got, because CheckDisc at the end reads caption and
// page from fCash.
bool TProductForm::Prepare(TCashForm& cash) {
  // Resetting first keeps values of an earlier button from showing when the read below stops
  // early.
  for (QLabel* l : {lblProductName, lblPrice}) l->setText(NotAvailable());
  for (QLineEdit* e : {edtButtonName, edtDisc, edtDiscPrice}) e->setText(NotAvailable());
  cbModifier->setCurrentText("no");
  cbShowPrice->setChecked(false);
  try {
    const QSqlDatabase db = Db();
    QSqlQuery q = ExecSql(db,
                          "select first 1 CAPTION, PRODUCTID, PRICEONBUTTON, SUBMENU, LISTPRICE, PRICELOCATION, "
                          "PRINTLOCATION from BUTTONS where NAME = ? and PAGE = ? order by BID",
                          {cash.ButtonName, cash.PageNum});
    if (!q.next()) return false;
    cbShowPrice->setChecked(q.value(2).toBool());
    if (q.value(3).toBool()) {
      platform::MessageDlg("Button is linked to a submenu", platform::MsgType::Information, platform::mbOK);
      return false;
    }
    edtButtonName->setText(q.value(0).toString());
    // LISTPRICE has the opposite sense of the combo box: true means "no", false means "yes".
    // SetModifierClick writes it with the same inversion, so the two must change together.
    cbModifier->setCurrentText(q.value(4).toBool() ? "no" : "yes");
    const int pid = q.value(1).toInt();
    const QString priceLocation = q.value(5).toString();
    const QString printLocation = q.value(6).toString();
    QSqlQuery p = ExecSql(db, "select PRODUCTNAME, RETAILPRICE from PRODUCT where PRODUCTID = ?", {pid});
    cbPrintLocation->setCurrentIndex(0);
    // A button whose product is not found still counts as prepared. Its labels stay at N\A and
    // ButtonID is not touched, so a product can then be chosen in the grid.
    if (p.next()) {
      ButtonID = pid;
      fRetail = platform::Currency::FromVariant(p.value(1)).ToDouble();
      const QString price = cash.gCurrency.TheSymbol + platform::Currency::FromDouble(fRetail).Format(2);
      lblPrice->setText(price);
      edtDiscPrice->setText(price);
      lblProductName->setText(p.value(0).toString());
      // A location missing from the list gives -1, which leaves the box without a selection.
      cbPriceLocation->setCurrentIndex(cbPriceLocation->findText(priceLocation));
      for (int i = 0; i < 6; ++i)
        if (printLocation == QLatin1String(kPrintLocationCodes[i])) cbPrintLocation->setCurrentIndex(i);
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The button could not be read: " + e.Message());
    return false;
  }
  // Runs after fRetail is set, since that is the price shown when the button has no discount.
  CheckDisc();
  return true;
}

// Finds the discount by caption and page, not by the button's NAME. That is why it runs again
// after a rename or a new link: another caption can match another row, or none. The lowest
// DISCOUNTID wins when several match.
void TProductForm::CheckDisc() {
  try {
    const QSqlDatabase db = Db();
    QSqlQuery d = ExecSql(db, "select first 1 PRODUCTID, DISC from DISCOUNT where CAPTION = ? and PAGE = ? order by DISCOUNTID",
                          {fCash.ButtonCaption, fCash.PageNum});
    // Without a discount row the plain price is shown: an fRetail of 12.5 appears as 12.50 after
    // the currency symbol, with NO and 0%.
    if (!d.next()) {
      edtDiscPrice->setText(fCash.gCurrency.TheSymbol + platform::Currency::FromDouble(fRetail).Format(2));
      edtDisc->setText("NO");
      lblDiscPercent->setText("0%");
      return;
    }
    const double disc = d.value(1).toDouble();
    // The price comes from the product named in the discount row, which need not be the one
    // fRetail belongs to.
    QSqlQuery p = ExecSql(db, "select RETAILPRICE from PRODUCT where PRODUCTID = ?", {d.value(0).toInt()});
    if (!p.next()) {
      lblDiscPercent->setText(NotAvailable());
      return;
    }
    lblDiscPercent->setText(QString::number(disc, 'f', 2) + "%");
    const double retail = platform::Currency::FromVariant(p.value(0)).ToDouble();
    // Without a main form there is no discount calculation, and the undiscounted price is shown
    // beside the percentage.
    const double price = MainForm ? MainForm->GetDiscountP(retail, disc, 1) : retail;
    edtDiscPrice->setText(fCash.gCurrency.TheSymbol + platform::Currency::FromDouble(price).Format(2));
    edtDisc->setText("YES");
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The button discount could not be read: " + e.Message());
  }
}

// Links the selected product in steps that can each stop it: a row must be selected, a product
// already on the page must be confirmed, and a new name must be accepted or declined. Nothing is
// written before SetButtonName, so leaving earlier keeps the button as it was.
void TProductForm::OKButtonClick() {
  const int row = ProductGrid->currentRow();
  if (row >= 0) {
    // Prepare also sets ButtonID, so it may still belong to the button's old product. Reading the
    // row again makes sure the id that gets linked is the selected one.
    ShowLinkStatus(row);
    edtButtonName->setText(ProductGrid->item(row, 0)->text());
  }
  if (row < 0 || ButtonID <= 0) {
    platform::ShowMessage("Select a product");
    return;
  }
  const QString product = ProductGrid->item(row, 0)->text();
  try {
    // Only visible buttons of this page whose NAME starts with BitBtn are considered, and one
    // match is enough to ask.
    QSqlQuery q = ExecSql(Db(),
                          "select first 1 CAPTION from BUTTONS where PRODUCTID = ? and PAGE = ? and VISIBLE = 'true' "
                          "and NAME starting with 'BitBtn'",
                          {ButtonID, fCash.PageNum});
    if (q.next() &&
        platform::MessageDlg("The Product " + product + " is already assigned to the " + q.value(0).toString() +
                                 " button! Do you want to continue?",
                             platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
      return;
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The buttons could not be read: " + e.Message());
    return;
  }
  if (edtButtonName->text().trimmed().isEmpty()) edtButtonName->setText(product);
  const QString old = OldCaption();
  QString caption = edtButtonName->text();
  bool changes = false;
  // For a button "Tea" and a product "Coffee", Yes links the product and renames the button to
  // "Coffee". No links it too but passes "Tea" on with changes false. Cancel returns without
  // linking.
  if (caption != old) {
    const int answer = platform::MessageDlg("Change name \"" + old + "\" to \"" + caption + "\"?",
                                            platform::MsgType::Confirmation, platform::mbYesNoCancel);
    if (answer == platform::mrYes) {
      changes = true;
    } else {
      edtButtonName->setText(fCash.ButtonCaption);
      if (answer != platform::mrNo) return;
      caption = old;
    }
  }
  // On failure the line goes back to the caption held by fCash, so it does not show a name the
  // button never got.
  if (!fCash.SetButtonName(caption, QString::number(ButtonID), changes, false)) {
    edtButtonName->setText(fCash.ButtonCaption);
    return;
  }
  edtButtonName->setText(fCash.ButtonCaption);
  lblProductName->setText(product);
  // Set before CheckDisc, which normally replaces it. The value remains when the discount row
  // names a product that cannot be found, as CheckDisc then changes only the percentage.
  edtDiscPrice->setText(lblPrice->text());
  CheckDisc();
  // The button editor shows the button just linked.
  if (TButtonPageHooks::EditButton && fCash.g_ButtonEdit)
    if (QObject* button = fCash.T1Panel->findChild<QObject*>(fCash.ButtonName, Qt::FindDirectChildrenOnly))
      fCash.EditButtonExecute(button);
}

void TProductForm::SetNameClick() {
  const QString name = edtButtonName->text();
  if (name.trimmed().isEmpty()) {
    platform::ShowMessage("Enter button name");
    return;
  }
  if (platform::MessageDlg("Replace button name " + fCash.ButtonCaption + " with this one " + name + "?",
                           platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes) {
    // The empty product id marks this as a change of name alone; OKButtonClick passes the id in
    // the same place.
    fCash.SetButtonName(name, QString(), true, false);
    edtButtonName->setText(fCash.ButtonCaption);
  }
  // Runs after a No as well, which only reads the discount of the unchanged caption again.
  CheckDisc();
}

// Writes one column of the button and commits, returning true only when a row was changed. The
// column name becomes part of the statement, because a name cannot be a bound parameter, so
// callers must pass a fixed literal and never entered text. The value itself is bound.
bool TProductForm::WriteButtonColumn(const char* column, const QVariant& value) {
  try {
    QSqlQuery q = ExecSql(Db(), QString("update BUTTONS set %1 = ? where NAME = ? and PAGE = ?").arg(column),
                          {value, fCash.ButtonName, fCash.PageNum});
    if (q.numRowsAffected() <= 0) {
      platform::ShowMessage("Button was not found");
      return false;
    }
    Commit();
    return true;
  } catch (const platform::Exception& e) {
    // Ends the failed transaction so that no part of this write is carried into a later commit.
    if (dmDBConnection) dmDBConnection->MainTransaction.Rollback();
    platform::ShowMessage("The button could not be saved: " + e.Message());
    return false;
  }
}

// The combo box was filled from kPrintLocationNames, and its index picks the code to store from
// kPrintLocationCodes. Both arrays must therefore keep the same order and length. Clearing, or
// having nothing selected, writes an empty code.
void TProductForm::SetPrintLocation(bool clear) {
  const int i = cbPrintLocation->currentIndex();
  const QString code = clear || i < 0 ? QString() : QString::fromLatin1(kPrintLocationCodes[i]);
  if (WriteButtonColumn("PRINTLOCATION", code) && clear) platform::ShowMessage("Button print location was cleared");
}

void TProductForm::SetPriceLocation(bool clear) {
  // The box is emptied before the write, so it stays without a selection even if saving fails.
  if (clear) cbPriceLocation->setCurrentIndex(-1);
  WriteButtonColumn("PRICELOCATION", clear ? QString() : cbPriceLocation->currentText());
}

void TProductForm::ShowPriceClick() {
  // The box has already changed when clicked arrives, so isChecked is the new state. The flag goes
  // up only after a successful write and is reset by LoadLists.
  if (WriteButtonColumn("PRICEONBUTTON", cbShowPrice->isChecked())) updateView = true;
}

void TProductForm::SetModifierClick() {
  WriteButtonColumn("LISTPRICE", cbModifier->currentText() == QLatin1String("no"));
}

// Reads the product from the stored button rather than from the grid, so a row that is selected
// but not yet linked has no effect on the discount. A button without a product is refused. Caption
// and page are passed along because CheckDisc finds the discount by them.
void TProductForm::DisButtonClick() {
  RDiscountButton button;
  try {
    const QSqlDatabase db = Db();
    QSqlQuery q = ExecSql(db, "select first 1 PRODUCTID from BUTTONS where NAME = ? and PAGE = ? order by BID",
                          {fCash.ButtonName, fCash.PageNum});
    if (!q.next()) {
      platform::ShowMessage("Button was not found");
      return;
    }
    QSqlQuery p = ExecSql(db, "select PRODUCTID, PRODUCTNAME, RETAILPRICE, COSTPRICE from PRODUCT where PRODUCTID = ?",
                          {q.value(0).toInt()});
    if (!p.next()) {
      platform::ShowMessage("First add a product to the button");
      return;
    }
    button.ProductID = p.value(0).toInt();
    button.ProductName = p.value(1).toString();
    button.Retail = platform::Currency::FromVariant(p.value(2));
    button.Cost = platform::Currency::FromVariant(p.value(3));
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The button could not be read: " + e.Message());
    return;
  }
  button.Caption = fCash.ButtonCaption;
  button.Page = fCash.PageNum;
  button.Symbol = fCash.gCurrency.TheSymbol;
  TDiscountForm form(this, button);
  form.ShowModal();
  // Runs however the window was closed. The commit comes before CheckDisc so that the discount is
  // read in a new transaction.
  Commit();
  CheckDisc();
}

void TProductForm::FormClose() {
  // LoadLists of the next dialog reads these three fields back from fCash, which outlives this
  // form.
  fCash.ProductFormRow = ProductGrid->currentRow();
  fCash.ProductFormCategory = cbCategory->currentText();
  fCash.ProductFormSearchField = cbSearchField->currentText();
}

// Enter moves the focus on instead of closing anything: from the search field box to the search
// line, from there or the category to the grid, and in the grid it links the product. Typing a
// name and pressing Enter twice thus links the first match if no row was selected. Each handled
// key returns early, so the base form does not act on it too.
void TProductForm::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (edtSearch->hasFocus() && (enter || event->key() == Qt::Key_Down)) {
    ProductGrid->setFocus();
    // Selecting a row sends currentCellChanged, which sets ButtonID and the status line for the
    // first product.
    if (ProductGrid->currentRow() < 0 && ProductGrid->rowCount() > 0) ProductGrid->setCurrentCell(0, 0);
    return;
  }
  if (enter && cbCategory->hasFocus()) {
    ProductGrid->setFocus();
    return;
  }
  if (enter && cbSearchField->hasFocus()) {
    edtSearch->setFocus();
    return;
  }
  if (enter && ProductGrid->hasFocus()) {
    OKButtonClick();
    return;
  }
  Form::keyPressEvent(event);
}

// Opens the question editor for the product in ButtonID or, with pGlobal, for all products. Only
// the first needs a product, which may come from Prepare or from a selected row.
void TProductForm::DefineModifiers(bool pGlobal) {
  if (!pGlobal && ButtonID <= 0) {
    platform::ShowMessage("Select a product first");
    return;
  }
  // The product's own questions, or every product's; its options may become buttons of the page.
  TQuestionForm questions(this);
  questions.PID = pGlobal ? -1 : ButtonID;
  // The label is the fallback for a product that the current filter hides. If a grid row carries
  // the same id, its name is used instead, so title and PID agree.
  QString name = lblProductName->text();
  for (int r = 0; r < ProductGrid->rowCount(); ++r)
    if (ProductGrid->item(r, 4)->text().toInt() == ButtonID) name = ProductGrid->item(r, 0)->text();
  questions.NameLabel->setText(pGlobal ? QStringLiteral("Global View") : name);
  questions.SelectAllButton->setVisible(true);
  questions.CreateButtonsButton->setVisible(true);
  questions.ShowModal();
}
