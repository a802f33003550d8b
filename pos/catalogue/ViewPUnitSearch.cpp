// The inventory screen's searches: the search modes, re-running the current one after a change, the
// supplier view, the field and category searches, the stock-take and credit filters, the column sort and
// the item-code look-up.
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/catalogue/PBarCodeU.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// Asks the connection module at each call instead of keeping a handle, so a statement uses the
// connection the module holds at that moment. dmDBConnection must exist before the first call.
QSqlDatabase Store() { return dmDBConnection->QueltoDBConnection.Db(); }

// Holds the wait cursor for the life of a scope, so early returns and exceptions give the old one
// back. Qt stacks override cursors, which lets CatAllButtonClick hold one while UpdateCellClick,
// called from it, adds and removes its own.
struct RCursor {
  RCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~RCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// A combo box that asks for its entries when it first drops down, so that the screen opens without
// reading every category of the store.
class TLazyComboBox : public QComboBox {
public:
  using QComboBox::QComboBox;
  // Runs at every drop-down, not just the first, so the function put here has to decide for itself
  // whether there is anything left to fill.
  std::function<void()> BeforePopup;
  void showPopup() override {
    if (BeforePopup) BeforePopup();
    QComboBox::showPopup();
  }
};

}  // namespace

// Needs the item-code edit from BuildSearchControls, the grid and the main menu to exist already,
// as it uses all three straight away.
void TViewPForm::BuildSearchMenus() {
  // Watched once the grid exists: the screen's event filter looks at it.
  ItemCodeEdit->installEventFilter(this);
  DBGrid1->horizontalHeader()->setSectionsClickable(true);
  connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { DBGrid1TitleClick(column); });

  QMenu* stocktake = MainMenu->addMenu("Stocktake");
  QMenu* counted = stocktake->addMenu("Counted Items");
  // Paired by position with inventory::CountedConditions(): Show All Not Counted stands at index 3
  // here and stores the condition at index 3 there. A caption added, removed or moved needs the
  // same change in that list.
  const QStringList captions{"Show All Marked As Counted", "Items Counted With Qty <= 0",
                             "Items Counted With Qty >= 1", "Show All Not Counted", "Items Not Counted With Qty >= 1"};
  for (int i = 0; i < captions.size(); ++i)
    connect(counted->addAction(captions[i]), &QAction::triggered, this, [this, i] {
      CountedQueryString = inventory::CountedConditions()[i];
      RunCountedFilter();
    });
  connect(stocktake->addAction("View Stocktake"), &QAction::triggered, this, [this] { btnStockTakeClick(); });
  connect(stocktake->addAction("Deleted Stock"), &QAction::triggered, this, [this] { Productsdeleted1Click(); });
  QMenu* credits = MainMenu->addMenu("Credits");
  connect(credits->addAction("Outstanding Credits"), &QAction::triggered, this, [this] { OutS_Credits(); });
}

void TViewPForm::BuildSearchControls(QWidget* page, QGridLayout* grid) {
  auto* category = new TLazyComboBox(page);
  category->BeforePopup = [this] {
    // FillCategoryLists raises the flag as its last step, so a read that fails leaves it down and
    // the next drop-down tries again. LoadCategoryBoxes lowers it after the categories were
    // edited.
    if (!fCategoriesFilled) FillCategoryLists();
  };
  CategoryBox = category;
  CategoryBox->setObjectName("CategoryBox");
  CategoryBox->setEditable(true);
  // Text typed and confirmed with Enter is used for the search but does not become an entry of the
  // list.
  CategoryBox->setInsertPolicy(QComboBox::NoInsert);
  CategoryBox->setMinimumWidth(150);
  auto* department = new TLazyComboBox(page);
  // One fill serves both boxes, so whichever drops down first fills the other as well.
  department->BeforePopup = category->BeforePopup;
  DepartmentBox = department;
  DepartmentBox->setMinimumWidth(120);
  cbGroupBy = new QCheckBox("View grouped by Department, category and sub category", page);
  cbGroupBy->setChecked(true);
  auto* catGo = new QPushButton("Category", page);
  ItemCodeEdit = new QLineEdit(page);
  ItemCodeEdit->setObjectName("ItemCodeEdit");
  ItemCodeEdit->setPlaceholderText("Item code");
  grid->addWidget(new QLabel("Category", page), 0, 0);
  grid->addWidget(CategoryBox, 0, 1);
  grid->addWidget(catGo, 0, 2);
  grid->addWidget(new QLabel("Department", page), 0, 3);
  grid->addWidget(DepartmentBox, 0, 4);
  grid->addWidget(cbGroupBy, 1, 0, 1, 3);
  grid->addWidget(new QLabel("Item code", page), 1, 3);
  grid->addWidget(ItemCodeEdit, 1, 4);

  // The activated signal comes only from a choice by the user. FillCategoryLists and
  // SpeedButton2Click can therefore set the box from code without starting a search.
  connect(CategoryBox, qOverload<int>(&QComboBox::activated), this, [this] { CatAllButtonClick(); });
  connect(catGo, &QPushButton::clicked, this, [this] { CatAllButtonClick(); });
  connect(FieldBox, qOverload<int>(&QComboBox::activated), this, [this] { FieldBoxChange(); });
  connect(FieldSearchEdit, &QLineEdit::returnPressed, this, [this] { FindName(); });
  connect(ItemCodeEdit, &QLineEdit::returnPressed, this, [this] { GetBCode(); });
}

// ---- re-running the current search ----

void TViewPForm::sortSearch() {
  // Stays 0 when the current position cannot be read. The list is still run again then, only
  // without going back to a row.
  int recNo = 0;
  bool failed = false;
  try {
    recNo = RememberRecNo();
  } catch (const std::exception&) {
    failed = true;
  }
  if (MainForm) MainForm->RefreshAllTables();
  // Raised just for the time of RerunMode. fStockTotalsAsked is cleared here and read afterwards,
  // so the stock value totals are shown once at the end, and only if something asked for them
  // meanwhile.
  fDeferTotals = true;
  fStockTotalsAsked = false;
  // Mode 15 and any unknown mode list nothing again. A list that cannot be read (the server gone) is
  // said, and the rows shown stay.
  try {
    RerunMode();
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromLocal8Bit(e.what()));
  }
  // Reached after a failed run too, because both handlers above only report the error. The flag
  // must not stay up beyond this run.
  fDeferTotals = false;
  // The test of fHoldTotals keeps a second run within the quarter second from starting another
  // timer. Passing the screen as the timer's context drops the call if the screen is destroyed
  // first.
  if (DBGrid1->viewport()->isVisible() && !fHoldTotals) {
    fHoldTotals = true;
    QTimer::singleShot(250, this, [this] { ReleaseTotals(); });
  }
  ShowGridTotals();
  if (fStockTotalsAsked) ShowStockValueTotals();
  // Mode 13 is the column sort, which finds its product again by id in SortByColumn. Going back to
  // a record number would move off that product, since the order may have changed.
  if (failed || recNo < 1 || SearchInt == 13) return;
  try {
    ReturnToRecNo(recNo);
  } catch (const std::exception&) {
  }
}

void TViewPForm::OwnedSearch(int pMode) {
  // The code-start, category-tab and phrase searches (ViewPUnitPanel.cpp, ViewPUnitSetup.cpp).
  if (pMode == 7) return FindByItemCode();
  if (pMode == 12) return SpeedButton2Click();
  if (pMode == 14) return PhraseSearch();
  if (pMode == 8) return ShowGroupView(true, fViewedPriceGroup);
  if (pMode == 9) return ShowGroupView(false, fViewedSpecialGroup);
  static const QMap<int, QString> screens{{7, "Item code search"},     {8, "Price group search"},
                                          {9, "Special group search"}, {11, "Items sold report"},
                                          {12, "Department search"},   {14, "Product name search"}};
  // Mode 11 comes this far and is named "Items sold report"; a number without an entry in the
  // table is named "Search".
  TMainForm::ScreenNotAvailable(screens.value(pMode, "Search"));
}

// Builds the statement anew from what the screen remembers: fArgs, the context, the optional
// filter and, while fSortActive is set, the column sort. Callers therefore change fFilter first
// and call this second, and after an exception they have to put the filter right themselves.
void TViewPForm::ReopenList() {
  inventory::RProductList list = inventory::ProductList(fArgs, Context(), fFilter);
  if (fSortActive) inventory::SortBy(list, forColumnSearch, fSortAscending);
  fRows->Open(list);
  ReadyGrid();
}

// Builds the same statement as ReopenList but opens it at the given product and returns the row
// that OpenAt reports, so the two must stay alike in how they filter and sort.
int TViewPForm::ReopenListAt(int pProductID) {
  inventory::RProductList list = inventory::ProductList(fArgs, Context(), fFilter);
  if (fSortActive) inventory::SortBy(list, forColumnSearch, fSortAscending);
  const int row = fRows->OpenAt(list, pProductID);
  ReadyGrid();
  return row;
}

// This is a switch, not a counter: the first call with true lets the grid paint again, even when
// an outer caller had turned painting off.
void TViewPForm::SetGridControls(bool pEnabled) { DBGrid1->setUpdatesEnabled(pEnabled); }

void TViewPForm::ResetFilter1Click() {
  // Without a filter there is nothing to take away, so the list is not read again.
  if (!fFilter) return;
  fFilter.reset();
  try {
    ReopenList();
  } catch (const std::exception&) {
  }
}

// ---- the supplier view after a change ----

void TViewPForm::UpdateCellClick() {
  const RCursor cursor;
  // Dropped before the list opens, so that an earlier field or category search does not go on
  // narrowing the supplier's products.
  fFilter.reset();
  int recNo = 0;
  try {
    recNo = RememberRecNo();
  } catch (const std::exception&) {
  }
  // With no supplier chosen the box has no valid data, and the list is asked for with "-1".
  const QVariant id = Comp_ComboBox->currentData();
  SetSortLabel("Sorted by supplier");
  OpenProductList(QString::number(id.isValid() ? id.toInt() : -1));
  rbPerSupplier->setChecked(true);
  SetProductLabel();
  ShowGridTotals();
  if (recNo > 0) ReturnToRecNo(recNo);
}

// ---- the field search ----

void TViewPForm::FieldBoxChange() {
  FieldSearchEdit->clear();
  // The value filled in for yes/no fields and the like: choosing STATUS puts "discontinued" in the
  // edit, while a field without an entry leaves it empty. The keys are matched with regard to
  // case, so they must be spelled as in FieldBox.
  static const QMap<QString, QString> presets{{"CONSIGNMENT", "yes"}, {"BOM", "yes"},         {"QLOWWARNING", "yes"},
                                              {"ONHOLD", "yes"},      {"PLINKEDFLAG", "true"}, {"STATUS", "discontinued"}};
  FieldSearchEdit->setText(presets.value(FieldBox->currentText()));
}

void TViewPForm::FindName() {
  // With nothing to compare against, the list, the filter and the search mode all stay as they
  // are.
  if (FieldSearchEdit->text().isEmpty()) return;
  const RCursor cursor;
  const int recNo = RememberRecNo();
  SetGridControls(false);
  // Mode 2 is a stock-take or credit filter and mode 4 an earlier field search; from these the
  // search starts again from all products. From another mode the list's own arguments stay, so the
  // new filter works within them.
  if (SearchInt == 2 || SearchInt == 4) {
    ViewAllProducts();
    SearchInt = 4;
  }
  const QString chosen = FieldBox->currentText();
  if (!chosen.isEmpty()) {
    // Two entries of FieldBox are captions rather than column names: STATUS is kept in ATT_2 and
    // VAT RATE in ATT_3. Any other entry goes into the filter as it stands, so it has to be a real
    // field name.
    const QString field = chosen == QLatin1String("STATUS")     ? QStringLiteral("ATT_2")
                          : chosen == QLatin1String("VAT RATE") ? QStringLiteral("ATT_3")
                                                                : chosen;
    const inventory::RFilter filter{field, CompareBox->currentText().trimmed(), FieldSearchEdit->text()};
    // Kept because ReopenList reads fFilter itself, so the new filter must be in place before it
    // is known to work. If the statement fails, the old one returns and later re-reads do not
    // repeat the error.
    const std::optional<inventory::RFilter> before = fFilter;
    fFilter = filter;
    try {
      ReopenList();
      SetSortLabel("Name search...");
      if (recNo > 0) ReturnToRecNo(recNo);
    } catch (const platform::Exception& e) {
      fFilter = before;
      platform::ShowMessage(e.Message());
    }
  }
  SetGridControls(true);
  SearchInt = 4;
  ShowGridTotals();
  ShowStockValueTotals();
}

// ---- the category search ----

void TViewPForm::FillCategoryLists() {
  // Read before the box is cleared, as it may hold text the user typed that matches no entry.
  const QString chosen = CategoryBox ? CategoryBox->currentText() : QString();
  if (!CategoryBox) return;
  CategoryBox->clear();
  // The category table's names with the names products use, once each.
  QSqlQuery q = ExecSql(Store(),
                        "select upper(CATEGORIE) from PRODUCT where CATEGORIE is not null union "
                        "select upper(CATEGORY) from CATEGORY where CATEGORY is not null order by 1");
  QStringList names;
  while (q.next()) names << q.value(0).toString();
  CategoryBox->addItems(names);
  // Qt selects the first entry when an empty combo box is filled. The selection is taken off and
  // the earlier text put back, so that filling the list does not change what the next search looks
  // for.
  CategoryBox->setCurrentIndex(-1);
  CategoryBox->setEditText(chosen);
  DepartmentBox->clear();
  QSqlQuery d = ExecSql(Store(), "select upper(CATEGORY) from CATEGORY where CATTYPE = 1 order by 1");
  while (d.next()) DepartmentBox->addItem(d.value(0).toString());
  fCategoriesFilled = true;
}

// Works in one of two ways. With grouping ticked and a name found in CATEGORY, the list is opened
// by category id and kind. Otherwise, an empty name included, the products are filtered on the
// category name they carry themselves.
void TViewPForm::CatAllButtonClick() {
  const RCursor cursor;
  const QString name = CategoryBox->currentText().trimmed();
  std::optional<std::pair<int, int>> category;  // id to list and its kind
  if (cbGroupBy->isChecked() && !name.isEmpty()) {
    // Both sides are compared in upper case. When several rows share the name, the one with the
    // lowest CATEGORYID is taken.
    QSqlQuery q = ExecSql(Store(),
                          "select first 1 CATEGORYID, CATGROUP, CATTYPE from CATEGORY where upper(CATEGORY) = ? "
                          "order by CATEGORYID",
                          {name.toUpper()});
    if (q.next()) {
      const int type = q.value(2).toInt();
      // A department (CATTYPE 1) is listed by its CATGROUP, other kinds by their own id. A row
      // with CATEGORYID 12 and CATGROUP 3 gives 3 and 1 as a department, but 12 and 2 when its
      // CATTYPE is 2.
      category = {type == 1 ? q.value(1).toInt() : q.value(0).toInt(), type};
    }
  }
  if (category) {
    ShowStockValueTotals();
    fFilter.reset();
    SetSortLabel("Sorted by Department, Category...");
    OpenProductList({}, {}, QString::number(category->first), QString::number(category->second));
    ShowItemCount();
    SearchInt = 3;
  } else {
    const int recNo = RememberRecNo();
    SetGridControls(false);
    // Mode 11 keeps its list and its number, and the category filter is laid over it. From other
    // modes the list first goes back to the supplier or to all products, as the radio buttons say.
    if (SearchInt != 11) {
      if (rbPerSupplier->isChecked())
        UpdateCellClick();
      else if (rbAllProducts->isChecked())
        ViewAllProducts();
      SearchInt = 3;
    }
    fFilter = inventory::RFilter{"CATEGORIE", "=", name, true};
    try {
      ReopenList();
    } catch (const platform::Exception& e) {
      // Taken out again so that the next re-read does not run into the same failing filter.
      fFilter.reset();
      platform::ShowMessage(e.Message());
    }
    SetSortLabel(cbGroupBy->isChecked() ? "Sorted by Category" : "Sorted by category");
    ShowItemCount();
    if (recNo > 0) ReturnToRecNo(recNo);
    SetGridControls(true);
  }
  ShowGridTotals();
}

// ---- stock-take filters and outstanding credits ----

void TViewPForm::RunCountedFilter() {
  // Mode 2 is shared with OutS_Credits and makes FindName start from all products again.
  // CountedQueryString must hold the wanted condition before this call, which the Counted Items
  // entries see to.
  SearchInt = 2;
  ShowStockValueTotals();
  ViewAllProducts();
  ShowGridTotals();
}

void TViewPForm::OutS_Credits() {
  const RCursor cursor;
  platform::MessageDlg("This will filter the displayed products to show outstanding credits",
                       platform::MsgType::Information, platform::mbOK);
  SearchInt = 2;
  // Read before the list is replaced, because afterwards the position would be that of the new
  // list.
  const int recNo = RememberRecNo();
  fFilter.reset();
  OpenProductList({}, "0");
  if (recNo > 0) ReturnToRecNo(recNo);
}

// ---- the column sort ----

void TViewPForm::DBGrid1TitleClick(int pColumn) {
  // The product is remembered rather than the row, since sorting gives it another row number.
  forColumnPos = CurrentProductID();
  SortByColumn(pColumn, !forColToggel);
}

// ReopenListAt reads the sort from the fields, so the new sort is stored first and the old one
// kept aside for a failure. The product to stay on is taken from forColumnPos, which the caller
// sets beforehand. A column number out of range is ignored.
void TViewPForm::SortByColumn(int pColumn, bool pToggle) {
  if (pColumn < 0 || pColumn >= DBGrid1->Columns.size()) return;
  const TColumn& column = DBGrid1->Columns[pColumn];
  // The direction last sorted on this field holds even after the list was read again without it, so that
  // re-applying the sort after an edit does not turn the list round.
  const bool same = forColumnSearch.compare(column.FieldName, Qt::CaseInsensitive) == 0;
  const bool ascendingNow = same && fSortAscending;
  // Toggling turns an ascending list descending and any other ascending; re-applying keeps it.
  const bool ascending = pToggle ? !(ascendingNow && fSortActive) : ascendingNow;
  const QString previousField = forColumnSearch;
  const bool previousActive = fSortActive, previousAscending = fSortAscending;
  // Called only to see whether it throws, and before any field is changed, so a click on a column
  // that cannot be sorted leaves everything as it was.
  try {
    (void)inventory::SortOrder(column.FieldName, ascending);
  } catch (const platform::Exception&) {
    return;  // a calculated column: no order of the statement
  }
  // Keeps the mode that was in force before the first sort. Sorting again while already in mode 13
  // must not overwrite it with 13.
  if (SearchInt != 13) forColumnSearchInt = SearchInt;
  SearchInt = 13;
  forColumnSearch = column.FieldName;
  fSortActive = true;
  fSortAscending = ascending;
  try {
    // Read at the product kept current: a product far down is found without reading the rows above it.
    // The grid's scrolls while it takes the new rows read nothing above them.
    fReadingAbove = true;
    ReopenListAt(forColumnPos);
    fReadingAbove = false;
  } catch (const std::exception&) {
    fReadingAbove = false;
    // The three sort fields go back together, so that the next ReopenList asks for the previous
    // order.
    forColumnSearch = previousField;
    fSortActive = previousActive;
    fSortAscending = previousAscending;
    return;
  }
  SetSortLabel("Grid Sorted by: " + column.Caption);
  fReadingAbove = true;
  LocateProduct(forColumnPos);
  fReadingAbove = false;
}

// Finds the column by its field name, as its position in the grid is not stored. If no column
// shows the field, nothing is sorted.
void TViewPForm::ReapplyColumnSort() {
  for (int c = 0; c < DBGrid1->Columns.size(); ++c)
    if (DBGrid1->Columns[c].FieldName == forColumnSearch) {
      SortByColumn(c, false);
      return;
    }
}

// ---- the item-code look-up ----

void TViewPForm::GetBCode() {
  const QString code = ItemCodeEdit->text().trimmed();
  if (!code.isEmpty()) {
    bool found = false;
    {
      const RCursor cursor;
      found = FindItemCode(code);
    }
    if (found) {
      DBGrid1->setFocus();
    } else {
      ItemCodeEdit->setFocus();
      // The code stays visible but selected, so the next one typed replaces it.
      ItemCodeEdit->selectAll();
    }
  }
  ShowGridTotals();
}

// Tries the whole code first, then the part Get_BarcodePrice takes from it, and lets the user pick
// when several rows match. True means that the product is the current one in the all-products
// list; each failure has been told to the user here.
bool TViewPForm::FindItemCode(const QString& pCode) {
  // Turns the grid's painting on again at every way out, exceptions included.
  struct RControls {
    TViewPForm* f;
    ~RControls() { f->SetGridControls(true); }
  } controls{this};
  SetGridControls(false);
  if (MainForm) MainForm->RefreshAllTables();
  const QString code = pCode.toUpper();
  // Ids come in order of BARCODEID, at most 200 of them. A product whose ONHOLD is null is still
  // found, because "is distinct from" treats null as a value, where a plain "<>" would drop the
  // row.
  const auto lookUp = [](const QString& c) {
    QList<int> ids;
    // Without regard to case, through the index on the lower-cased code.
    QSqlQuery q = ExecSql(Store(),
                          "select first 200 P.PRODUCTID from BARCODE B join PRODUCT P on P.PRODUCTID = B.PRODUCTID "
                          "where lower(B.BARCODE) = ? and P.ONHOLD is distinct from 'yes' order by B.BARCODEID",
                          {c.toLower()});
    while (q.next()) ids << q.value(0).toInt();
    return ids;
  };
  QList<int> ids = lookUp(code);
  QString type = "price";
  platform::Currency price;
  if (ids.isEmpty() && MainForm) {
    // Asked only when the whole code is unknown, so a code stored in full wins over one that is
    // taken apart. An empty part leaves the list empty and ends in the message below.
    const QString part = MainForm->Get_BarcodePrice(type, price, code, false);
    if (!part.isEmpty()) ids = lookUp(part.toUpper());
  }
  const QString notFound = "Item code \"" + pCode + "\" was not found";
  if (ids.isEmpty()) {
    platform::ShowMessage(notFound);
    return false;
  }
  // The match with the lowest BARCODEID, which also stands when the user answers No to the
  // question that follows.
  int pid = ids.first();
  if (ids.size() > 1 &&
      platform::MessageDlg("More than one product is linked to this item code. View these products?",
                           platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes) {
    TPBarcodeForm picker(this);
    picker.LocateTheBarCode(code);
    picker.ShowModal();
    pid = picker.CurrentProductID();
  }
  // The product may lie outside the supplier or search shown at the moment, so all products are
  // listed before it is looked for.
  rbAllProducts->setChecked(true);
  ViewAllProducts();
  if (pid <= 0 || !LocateProduct(pid)) {
    platform::ShowMessage(notFound);
    return false;
  }
  SetProductLabel();
  return true;
}
