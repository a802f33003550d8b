// The "System transactions" tab: the book's selectors, the grid, the summary bar, the filters, the
// searches and the CSV export.
#include <QtCore/QLocale>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>

#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/core/MainUnit.h"

using platform::Currency;

namespace {

// The views of the three selectors by item; 0 for their header and blank items, which choose nothing.
constexpr int kQuickViews[] = {2, 2, 0, 26, 26, 0, 27, 27, 0, 29, 29};
// Runs parallel to the items of ViewBox in BuildBookTab, so both must change together. Item 3,
// "Cash only", is a header and gives 0; item 4, its "Group" line, gives view 12 and item 5, its
// "Details" line, gives view 1.
constexpr int kCashupViews[] = {32, 28, 0, 0, 12, 1, 0, 0, 13, 5, 0, 0, 30, 31, 0};
// Runs parallel to the items of TraBox. Item 0, "Bank:", gives 0, item 1 gives view 22, and item
// 12, the last one, gives view 20.
constexpr int kTransactionViews[] = {0, 22, 19, 23, 0, 0, 24, 18, 25, 0, 0, 21, 20};
// The fields of the text filter's list.
const char* const kFilterFields[] = {"ExpenseCat", "Supplier", "Description", "Method", "Payment", "Amount"};

// The array's length is taken from its type, so each table is checked against its own size. An
// index of -1, which a combo box has with nothing selected, gives 0 like any index past the end.
template <size_t N>
int ViewOf(const int (&pViews)[N], int pItem) {
  return pItem >= 0 && pItem < int(N) ? pViews[pItem] : 0;
}

// Rounds to cents as Currency before turning the amount into a double, so the double is only used
// for formatting.
QString MoneyText(Currency c) {
  const QLocale locale;
  return locale.toCurrencyString(c.Rounded(2).ToDouble(), locale.currencySymbol(), 2);
}

// A read-only amount box. A QLineEdit has no clicked signal, so ConnectBook puts an event filter
// on the boxes made here.
QLineEdit* Figure(QWidget* parent, const char* name, const QString& hint = QString()) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(true);
  e->setAlignment(Qt::AlignRight);
  e->setToolTip(hint);
  e->setMinimumWidth(110);
  return e;
}

TAdvGlowButton* Go(QWidget* parent, const char* name) {
  auto* b = new TAdvGlowButton("Go", parent);
  b->setObjectName(name);
  b->setMinimumSize(48, 28);
  return b;
}

// The size policy makes the width follow the minimum of 18 characters and not the longest item, so
// long names in a list can't stretch the tab.
QComboBox* Box(QWidget* parent, const char* name, const QStringList& items = {}) {
  auto* b = new QComboBox(parent);
  b->setObjectName(name);
  b->addItems(items);
  b->setMinimumContentsLength(18);
  b->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  return b;
}

}  // namespace

// Only builds the widgets and sets the form's fields; nothing reacts yet. ConnectBook must run
// after it, because it uses nearly all of these pointers. The layouts and parents own the widgets.
QWidget* TPeticashTableForm::BuildBookTab() {
  auto* tab = new QWidget(this);
  tab->setObjectName("TabSheet1");
  auto* column = new QVBoxLayout(tab);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(4);

  auto* top = new QHBoxLayout;
  auto* quick = new QGroupBox("Quick view", tab);
  auto* q = new QGridLayout(quick);
  // The order of the items matters twice: each index is looked up in kQuickViews, and
  // FixedBoxChange relies on the repeating pattern of per category, details, blank.
  FixedBox = Box(quick, "FixedBox",
                 {" - All, per category", " - All, category details", "", " - Sales, per category",
                  " - Sales, category details", "", " - Stock, per category", " - Stock, category details", "",
                  " - Expense, per category", " - Expense, category details"});
  SpeedButton3 = Go(quick, "SpeedButton3");
  InOutBox = Box(quick, "InOutBox", {"View All", "Credits only", "Debits only"});
  q->addWidget(FixedBox, 0, 0);
  q->addWidget(SpeedButton3, 0, 1);
  q->addWidget(InOutBox, 1, 0);
  top->addWidget(quick);

  PageControl1 = new QTabWidget(tab);
  PageControl1->setObjectName("PageControl1");
  const auto page = [this](const char* name, const char* caption) {
    QWidget* w = AddPage(PageControl1, name, caption);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(4, 4, 4, 4);
    return std::pair{w, g};
  };
  // One line of a page: its label (none for an empty text), its box and its "Go".
  const auto line = [](QGridLayout* g, const char* label, QWidget* box, QWidget* go = nullptr) {
    // An empty QGridLayout already reports one row, so the first line goes into row 1 and each
    // further line below it.
    const int r = g->rowCount();
    if (*label) g->addWidget(new QLabel(label, box->parentWidget()), r, 0);
    g->addWidget(box, r, 1);
    if (go) g->addWidget(go, r, 2);
  };
  auto [search, sg] = page("SearchPage", "Search by");
  SearchPage = search;
  SuppBox = Box(search, "SuppBox");
  SuppGo = Go(search, "SuppGo");
  FindEdit = new QLineEdit(search);
  FindEdit->setObjectName("FindEdit");
  DescEdit = new QLineEdit(search);
  DescEdit->setObjectName("DescEdit");
  line(sg, "Supplier", SuppBox, SuppGo);
  line(sg, "Invoice No", FindEdit);
  line(sg, "Description", DescEdit);

  auto [category, cg] = page("CategoryPage", "Filter by Category");
  CategoryPage = category;
  CatBox = Box(category, "CatBox");
  CatBox->setMaxVisibleItems(15);
  CatGo = Go(category, "CatGo");
  // Runs parallel to kFilterFields: item 3, "Pay method", filters on Method and item 4, "Status",
  // on Payment.
  SearchBox = Box(category, "SearchBox", {"Catagory", "Supplier", "Description", "Pay method", "Status", "Amount"});
  // Starts with no field chosen, so that Button3Click can ask for one before it filters.
  SearchBox->setCurrentIndex(-1);
  FilterEdit = new QLineEdit(category);
  FilterEdit->setObjectName("FilterEdit");
  Button3 = Go(category, "Button3");
  line(cg, "Category", CatBox, CatGo);
  line(cg, "Filter on", SearchBox);
  line(cg, "Find", FilterEdit, Button3);

  auto [cashup, ug] = page("CashupPage", "Cashup Totals");
  CashupPage = cashup;
  ViewBox = Box(cashup, "ViewBox",
                {"All grouped", "View all details", "", "Cash only", "  Group  ==> Cash", "  Details ==> Cash", "",
                 "Bank only", "  Group  ==> Bank", "  Details ==> Bank", "", "Other (Account)", "  Group  ==> Other",
                 "  Details ==> Other", ""});
  ViewGo = Go(cashup, "ViewGo");
  line(ug, "", ViewBox, ViewGo);
  // Stretches the row after the last one used, which keeps the single selector at the top of the
  // page.
  ug->setRowStretch(ug->rowCount(), 1);

  auto [transactions, tg] = page("TransPage", "Transactions");
  TransPage = transactions;
  TraBox = Box(transactions, "TraBox",
               {"Bank:", "Payment  - Grouped", "Category - Grouped", "Category - Details", "", "Cash:",
                "Payment  - Grouped", "Category - Grouped", "Category - Details", "", "Bank & Cash:",
                "Payments - Grouped", "Category  - Details"});
  TraGo = Go(transactions, "TraGo");
  line(tg, "", TraBox, TraGo);
  tg->setRowStretch(tg->rowCount(), 1);
  top->addWidget(PageControl1, 1);

  AdvGlowButton3 = new TAdvGlowButton("Period", tab);
  AdvGlowButton3->setObjectName("AdvGlowButton3");
  AdvGlowButton3->setToolTip("Select date");
  AdvGlowButton3->setMinimumSize(80, 40);
  top->addWidget(AdvGlowButton3, 0, Qt::AlignTop);
  column->addLayout(top);

  auto* captionRow = new QHBoxLayout;
  Button4 = new TAdvGlowButton("undo", tab);
  Button4->setObjectName("Button4");
  Button4->setMinimumSize(60, 26);
  Info_label2 = new QLabel(Book.Caption, tab);
  Info_label2->setObjectName("Info_label2");
  QFont bold = Info_label2->font();
  bold.setBold(true);
  Info_label2->setFont(bold);
  captionRow->addWidget(Button4);
  captionRow->addWidget(Info_label2, 1);
  column->addLayout(captionRow);

  DBGrid1 = new TDBGrid(tab);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Needed for the grid to send customContextMenuRequested, which ConnectBook uses to open
  // EditMenu.
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  DBGrid1->verticalHeader()->hide();
  // The grid is given the address of the book's dataset, so every view is shown by refilling this
  // one dataset and refreshing the grid.
  DBGrid1->SetDataSet(&Book.CDataSet);
  column->addWidget(DBGrid1, 1);
  // The actions added here fill the form's fields, so BuildMenuMap keeps them and only puts them
  // in its own order. ConnectBook connects them, since BuildMenuMap does not connect items it
  // finds.
  EditMenu = new QMenu(DBGrid1);
  ViewDetails1 = EditMenu->addAction("View details");
  ViewDetails1->setObjectName("ViewDetails1");
  EditMenu->addSeparator();
  Selectallrows1 = EditMenu->addAction("Select all rows");
  Selectallrows1->setObjectName("Selectallrows1");
  ExporttoCSV1 = EditMenu->addAction("Export to CSV");
  ExporttoCSV1->setObjectName("ExporttoCSV1");

  auto* summary = new QGridLayout;
  Label9 = new QLabel("Credit ( IN )", tab);
  Label10 = new QLabel("Debit ( OUT )", tab);
  Label11 = new QLabel("NETT Total ( IN - OUT )", tab);
  Label12 = new QLabel("VAT ( IN - OUT )", tab);
  C_Edit = Figure(tab, "C_Edit", "Received");
  D_Edit = Figure(tab, "D_Edit", "Spent");
  DifEdit = Figure(tab, "DifEdit");
  VATEdit = Figure(tab, "VATEdit");
  VATBox = new QCheckBox("Totals excl VAT", tab);
  VATBox->setObjectName("VATBox");
  VATBox->setChecked(true);
  int at = 0;
  // Each label sits above its box in the same column, as the column number is raised only after
  // the box is placed. After four pairs it is 4: VATBox goes into column 4 and the stretch into
  // column 5.
  for (auto [label, edit] : {std::pair{Label9, C_Edit}, {Label10, D_Edit}, {Label11, DifEdit}, {Label12, VATEdit}}) {
    summary->addWidget(label, 0, at);
    summary->addWidget(edit, 1, at++);
  }
  summary->addWidget(VATBox, 1, at);
  summary->setColumnStretch(at + 1, 1);
  column->addLayout(summary);

  DateLabel = new QLabel(tab);
  DateLabel->setObjectName("DateLabel");
  DateLabel->setToolTip("Select date");
  column->addWidget(DateLabel);
  return tab;
}

// Call once, after BuildBookTab; a second call would connect everything twice and run each handler
// twice.
void TPeticashTableForm::ConnectBook() {
  const auto on = [this](auto* sender, auto signal, void (TPeticashTableForm::*run)()) {
    connect(sender, signal, this, [this, run] { (this->*run)(); });
  };
  // The signal activated comes only when the user picks an item, even the same one again. Calls of
  // setCurrentIndex in the handlers below therefore start no further view or filter. The "Go"
  // buttons run the same handlers for the item already chosen.
  on(FixedBox, qOverload<int>(&QComboBox::activated), &TPeticashTableForm::FixedBoxChange);
  on(SpeedButton3, &QPushButton::clicked, &TPeticashTableForm::FixedBoxChange);
  on(InOutBox, qOverload<int>(&QComboBox::activated), &TPeticashTableForm::InOutBoxChange);
  on(ViewBox, qOverload<int>(&QComboBox::activated), &TPeticashTableForm::ViewBoxChange);
  on(ViewGo, &QPushButton::clicked, &TPeticashTableForm::ViewBoxChange);
  on(TraBox, qOverload<int>(&QComboBox::activated), &TPeticashTableForm::TraBoxChange);
  on(TraGo, &QPushButton::clicked, &TPeticashTableForm::TraBoxChange);
  on(SuppBox, qOverload<int>(&QComboBox::activated), &TPeticashTableForm::SuppBoxClick);
  on(SuppGo, &QPushButton::clicked, &TPeticashTableForm::SuppBoxClick);
  on(CatBox, qOverload<int>(&QComboBox::activated), &TPeticashTableForm::CatBoxClick);
  on(CatGo, &QPushButton::clicked, &TPeticashTableForm::CatBoxClick);
  on(Button3, &QPushButton::clicked, &TPeticashTableForm::Button3Click);
  on(Button4, &QPushButton::clicked, &TPeticashTableForm::Button4Click);
  on(VATBox, &QCheckBox::clicked, &TPeticashTableForm::VATBoxClick);
  on(AdvGlowButton3, &QPushButton::clicked, &TPeticashTableForm::AdvGlowButton3Click);
  on(ViewDetails1, &QAction::triggered, &TPeticashTableForm::ViewDetails1Click);
  on(Selectallrows1, &QAction::triggered, &TPeticashTableForm::Selectallrows1Click);
  on(ExporttoCSV1, &QAction::triggered, &TPeticashTableForm::ExporttoCSV1Click);
  connect(DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { DBGrid1CellClick(i.row()); });
  // Grid rows count from 0 and records from 1, so row 0 becomes record 1. The connection is made
  // to the selection model the grid has at this moment; setting another model on the grid would
  // need it made again.
  connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& now) { Book.CDataSet.SetRecNo(now.row() + 1); });
  connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { DBGrid1TitleClick(column); });
  connect(DBGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { EditMenu->popup(DBGrid1->viewport()->mapToGlobal(at)); });
  // Labels and line edits have no clicked signal, and the search boxes need their keys watched, so
  // their events pass through the form's event filter.
  for (QWidget* w : std::initializer_list<QWidget*>{C_Edit, D_Edit, DifEdit, VATEdit, Label9, Label10, Label11, Label12,
                                                    DateLabel, FindEdit, DescEdit, FilterEdit, SearchBox})
    w->installEventFilter(this);
}

// ---- rebuilding ----

void TPeticashTableForm::update_Grid() {
  // Reads the view again from the data: it commits, hands the chosen account and supplier to Book,
  // lets Book build the view, then shows rows and totals. ShowBook alone does not read anything
  // again.
  Run([this] {
    // The hourglass ends before a failure is told.
    platform::WaitCursor wait;
    // Another till's entries show once the main transaction has committed.
    if (MainForm) MainForm->CommitWork();
    // -1 stands for no selection and is kept apart from an item whose data is 0. The supplier
    // below follows the same rule.
    Book.CatID = CatBox->currentIndex() < 0 ? -1 : CatBox->currentData().toInt();
    Book.CatText = CatBox->currentText();
    Book.SuppID = SuppBox->currentIndex() < 0 ? -1 : SuppBox->currentData().toInt();
    Book.SuppText = SuppBox->currentText();
    Book.update_Grid();
  });
  // Stands outside the block given to Run, so that the hourglass is gone before the grid and
  // totals, which may raise a message, are brought up to date.
  ShowBook();
  SetTotal_Edits();
}

// Brings the screen in line with what Book holds now: columns, rows, caption, the creditors mark,
// the credit/debit selector and the current row.
void TPeticashTableForm::ShowBook() {
  DBGrid1->ClearSelection();
  // The columns differ from view to view, so they are replaced before the grid is refreshed.
  DBGrid1->Columns = Book.Layout;
  DBGrid1->RefreshGrid();
  Info_label2->setText(Book.Caption);
  Creditors1->setChecked(Book.Creditors1);
  // Without a filter the selector must say "View All". With one it is left alone, so the choice
  // that set the filter stays visible.
  if (!Book.Filtered()) InOutBox->setCurrentIndex(0);
  // Back from record numbers to grid rows: record 1 is row 0, and record 0 gives -1, for which no
  // row is made current. NoUpdate moves the current row without selecting it.
  const int row = Book.CDataSet.RecNo() - 1;
  if (row >= 0)
    DBGrid1->selectionModel()->setCurrentIndex(DBGrid1->model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

// Book works out the totals and this method shows them. The checkbox is read on every call, so
// VATBoxClick needs nothing more than this. The message comes after the boxes are filled.
void TPeticashTableForm::SetTotal_Edits() {
  const accounting::RBookTotals t = Book.SetTotal_Edits(VATBox->isChecked());
  C_Edit->setText(MoneyText(t.Credit));
  D_Edit->setText(MoneyText(t.Debit));
  DifEdit->setText(MoneyText(t.Nett()));
  VATEdit->setText(MoneyText(t.Vat()));
  if (t.SalesCheckFailed) platform::ShowMessage("Please ensure that you saved your dayly totals via your cashup");
}

// Does not touch the totals; a caller that wants them to follow the unfiltered rows calls
// SetTotal_Edits afterwards, as Button4Click does.
void TPeticashTableForm::Clear_Filter() {
  Book.Clear_Filter();
  InOutBox->setCurrentIndex(0);
  ShowBook();
}

// SortInt holds the number of the view and must be set before update_Grid, which takes no number
// of its own.
void TPeticashTableForm::ShowView(int pSortInt) {
  SortInt = pSortInt;
  update_Grid();
}

// ---- selectors ----

void TPeticashTableForm::FixedBoxChange() {
  const int item = FixedBox->currentIndex();
  const int view = ViewOf(kQuickViews, item);
  if (view == 0) return;
  // Items 0 and 1 both give view 2, so this flag is what tells them apart: 0 % 3 is 0 and 1 % 3 is
  // 1. The same holds for 3 and 4, 6 and 7, 9 and 10. The blank items 2, 5 and 8 have already
  // returned.
  gPLDetails = item % 3 == 1;  // the "category details" items
  ShowView(view);
}

void TPeticashTableForm::ViewBoxChange() {
  const int view = ViewOf(kCashupViews, ViewBox->currentIndex());
  if (view == 0) return;
  // The quick view no longer describes what is on show, so it goes back to its first item. This
  // does not call FixedBoxChange.
  FixedBox->setCurrentIndex(0);
  ShowView(view);
}

void TPeticashTableForm::TraBoxChange() {
  const int view = ViewOf(kTransactionViews, TraBox->currentIndex());
  if (view == 0) return;
  FixedBox->setCurrentIndex(0);
  ShowView(view);
}

void TPeticashTableForm::SuppBoxClick() {
  if (SuppBox->currentText().isEmpty()) return;
  // Only the view number is passed; update_Grid reads the supplier from SuppBox itself.
  ShowView(4);
}

void TPeticashTableForm::CatBoxClick() {
  if (CatBox->currentText().isEmpty()) return;
  ShowView(3);
}

void TPeticashTableForm::ViewDetails1Click() {
  if (infostr == QLatin1String("detail")) return;
  // Opens the details of the account selected in CatBox, which DBGrid1CellClick sets from the row
  // clicked. View 3 is the one CatBoxClick shows; after the creditors view it is 11 instead.
  ShowView(Book.Creditors1 ? 11 : 3);
}

void TPeticashTableForm::Creditors1Click() { ShowView(10); }

// Clicking a row of a summary selects its account in CatBox without loading a view, ready for
// ViewDetails1Click. Detail views are left out, so a click there keeps the chosen account.
void TPeticashTableForm::DBGrid1CellClick(int pRow) {
  if (infostr == QLatin1String("detail") || Book.CDataSet.IsEmpty()) return;
  const int field = Book.CDataSet.FieldIndex("ExpenseCatID");
  if (field < 0) return;  // a view without accounts
  // An account missing from the list gives -1 from findData, which clears the selection;
  // update_Grid then passes -1 as CatID.
  CatBox->setCurrentIndex(CatBox->findData(Book.CDataSet.Value(pRow, field)));
}

void TPeticashTableForm::DBGrid1TitleClick(int pColumn) {
  if (!MainForm || pColumn < 0 || pColumn >= DBGrid1->Columns.size()) return;
  // A copy, so the caption used below does not depend on the grid's list staying unchanged during
  // the sort.
  const TColumn column = DBGrid1->Columns[pColumn];
  // The caption changes only when the sort has succeeded, and lasts until ShowBook next puts back
  // Book.Caption.
  if (MainForm->SortCustomClientDataSet(&Book.CDataSet, column.FieldName, true))
    Info_label2->setText("Grid Sorted by: " + column.Caption);
}

// ---- filters and searches ----

void TPeticashTableForm::InOutBoxChange() {
  // The creditors view is not filtered by credit or debit, so the choice has no effect there.
  if (Book.Creditors1) return;
  switch (InOutBox->currentIndex()) {
    case 1: Book.Filter({QStringLiteral("payment"), QStringLiteral("credit")}); break;
    case 2: Book.Filter({QStringLiteral("payment"), QStringLiteral("debit")}); break;
    default: Book.Clear_Filter(); break;
  }
  ShowBook();
  SetTotal_Edits();
}

void TPeticashTableForm::C_EditClick() {
  // Setting the index from code sends no activated signal, so InOutBoxChange is called by hand.
  // D_EditClick and DifEditClick do the same.
  InOutBox->setCurrentIndex(1);
  InOutBoxChange();
}

void TPeticashTableForm::D_EditClick() {
  InOutBox->setCurrentIndex(2);
  InOutBoxChange();
}

void TPeticashTableForm::DifEditClick() {
  InOutBox->setCurrentIndex(0);
  InOutBoxChange();
}

void TPeticashTableForm::Button3Click() {
  const int item = SearchBox->currentIndex();
  if (item < 0) {
    platform::ShowMessage("Select a search field!");
    SearchBox->setFocus();
    return;
  }
  // The index is in range, as -1 has returned above and both lists have six entries. After a
  // message the method still goes on and refreshes grid and totals.
  switch (Book.Filter({kFilterFields[item], FilterEdit->text()})) {
    case accounting::TFilterOutcome::NotNumber: platform::ShowMessage("Search not successfull"); break;
    case accounting::TFilterOutcome::NoField:
      platform::ShowMessage("Unable to complete search - data type not set in filter");
      break;
    default: break;
  }
  // A text filter is neither credits nor debits. ShowBook resets this selector only when no filter
  // is set, so it has to be done here.
  InOutBox->setCurrentIndex(0);
  ShowBook();
  SetTotal_Edits();
}

void TPeticashTableForm::Button4Click() {
  Clear_Filter();
  SetTotal_Edits();
}

void TPeticashTableForm::VATBoxClick() { SetTotal_Edits(); }

void TPeticashTableForm::findPettyInv() {
  const QString text = FindEdit->text();
  // The text is copied into the search function and the message, so both speak of the same number
  // even if the box changes meanwhile.
  Search(text, [this, text] { return Book.findPettyInv(text); }, "Invoice No " + text + " not found");
}

void TPeticashTableForm::findDesc() {
  const QString text = DescEdit->text();
  Search(text, [this, text] { return Book.findDesc(text); },
         "Description \"" + text + "\" was not found. The search is case sensitive!");
}

// The common path of both searches: an empty text does nothing, and the grid and totals change
// only after a find. found starts as false and becomes true only through pFind, so a search that
// does not finish leaves the screen as it was.
void TPeticashTableForm::Search(const QString& pText, const std::function<bool()>& pFind, const QString& pNotFound) {
  if (pText.isEmpty()) return;
  bool found = false;
  Run([&] { found = pFind(); });
  if (!found) {
    platform::ShowMessage(pNotFound);
    return;
  }
  ShowBook();
  SetTotal_Edits();
}

// ---- grid utilities ----

void TPeticashTableForm::Selectallrows1Click() {
  if (MainForm) MainForm->SelectAllRows(DBGrid1);
}

void TPeticashTableForm::ExporttoCSV1Click() {
  const QLocale locale;
  // The title carries the period in the short date format of the user's locale, while the file
  // name given is the same for each export.
  ExportGridToCSV(DBGrid1,
                  "Expenses, filtered " + locale.toString(StartDate.date(), QLocale::ShortFormat) + " to " +
                      locale.toString(EndDate.date(), QLocale::ShortFormat),
                  "Expenses.CSV");
}

void TPeticashTableForm::ExportGridToCSV(TDBGrid* pGrid, const QString& pTitle, const QString& pFileName) {
  if (!MainForm) return;
  // Emptied first, so that nothing from an earlier export ends up in this one. The file is saved
  // only if ExportToCSV returns true.
  MainForm->ClearCSVBOX();
  if (MainForm->ExportToCSV(pGrid, pTitle, false, QString())) MainForm->SaveCSV_FILE(pFileName);
}
