// The stock adjustments history: the form, its controls and menus, the sheet list and the date list, the
// filters, the sort and the totals.
#include "pos/stockcounts/StockTakeViewU.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableView>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/SelectDateU.h"
#include "pos/stockcounts/StockSheets.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using namespace stockcounts;
using platform::Currency;

namespace {

// Shows the history of stock adjustments by sheet or by period, with filters, sorting and totals.
// Most commands pass through Safely to LoadSheetList or DateQuery, which fill Rows from the store;
// View filters and sorts those rows for the grid. gStockTakeByDate and gCombinedStoT choose the
// kind of list, StartDate and Enddate bound it, and gSortInt records the last action so that
// RefreshList can repeat it. fListIsSheet tells whether the totals are read from the store or
// added up from the rows in View. The mode and period must therefore be set before a list is
// loaded, and the totals taken after it.
QString MoneyText(Currency c) {
  const QLocale locale;
  return locale.toCurrencyString(c.Rounded(2).ToDouble(), locale.currencySymbol(), 2);
}

// Drops the time, so a period that ends at 23:59:59.999 is shown by its day alone.
QString ShortDate(const QDateTime& d) { return QLocale().toString(d.date(), QLocale::ShortFormat); }

// A command of the screen: a failure to read the store is said, never thrown past the screen.
template <typename F>
void Safely(F&& work) {
  try {
    work();
  } catch (const std::exception& e) {
    platform::ShowMessage("The stock adjustments could not be read.\n" + Reason(e));
  }
}

// Clears a flag however the work ends.
class TFlagOn {
public:
  // Keeps a reference, so the flag must outlive this object. The destructor writes false whatever
  // the flag held before, so two of these on one flag must not be nested.
  explicit TFlagOn(bool& flag) : fFlag(flag) { fFlag = true; }
  ~TFlagOn() { fFlag = false; }
  TFlagOn(const TFlagOn&) = delete;
  TFlagOn& operator=(const TFlagOn&) = delete;

private:
  bool& fFlag;
};

QLineEdit* TotalBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setReadOnly(true);
  box->setAlignment(Qt::AlignRight);
  box->setMinimumWidth(110);
  return box;
}

QPushButton* NewButton(const QString& caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

TStockTakeViewF::TStockTakeViewF(QWidget* parent) : platform::Form(parent) {
  setObjectName("StockTakeViewF");
  setWindowTitle("Stock adjustments");
  resize(1000, 680);
  Rows = new THistoryRows(this);
  // Without a MainForm, the colour and VAT fraction stay as THistoryRows set them.
  if (MainForm) {
    Rows->ThemeColour = MainForm->The_CL_Quelto;
    Rows->VatFraction = MainForm->Vat;
  }
  View = new THistoryView(Rows, this);

  auto* root = new QVBoxLayout(this);
  MainMenu = new QMenuBar(this);
  root->setMenuBar(MainMenu);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("Find Stock Adjustments", this));
  StockTakeBox = new QComboBox(this);
  StockTakeBox->setObjectName("StockTakeBox");
  StockTakeBox->setMinimumWidth(300);
  StockTakeBox->setMaxVisibleItems(20);
  StockTakeBox->setContextMenuPolicy(Qt::CustomContextMenu);
  top->addWidget(StockTakeBox, 1);
  MovementButton = NewButton("Movement Detail Search", "MovementButton", this);
  PriceChangeButton = NewButton("Price Change", "PriceChangeButton", this);
  top->addWidget(MovementButton);
  top->addWidget(PriceChangeButton);
  root->addLayout(top);

  auto* filters = new QHBoxLayout;
  filters->addWidget(new QLabel("Field to filter", this));
  FieldBox = new QComboBox(this);
  FieldBox->setObjectName("FieldBox");
  FieldBox->addItems(FilterFields());
  filters->addWidget(FieldBox);
  filters->addWidget(new QLabel("Filter", this));
  OperatorBox = new QComboBox(this);
  OperatorBox->setObjectName("OperatorBox");
  OperatorBox->addItems(FilterOperators());
  filters->addWidget(OperatorBox);
  filters->addWidget(new QLabel("search", this));
  SearchBox = new QComboBox(this);
  SearchBox->setObjectName("SearchBox");
  SearchBox->setEditable(true);
  SearchBox->addItems(FilterSuggestions());
  SearchBox->setMinimumWidth(120);
  filters->addWidget(SearchBox);
  FilterButton = NewButton("Filter", "FilterButton", this);
  filters->addWidget(FilterButton);
  filters->addStretch(1);
  UndoButton = NewButton("Undo", "UndoButton", this);
  UndoButton->setToolTip("Undo filter");
  filters->addWidget(UndoButton);
  root->addLayout(filters);

  auto* finds = new QHBoxLayout;
  finds->addWidget(new QLabel("Item code", this));
  ItemCodeEdit = new QLineEdit(this);
  ItemCodeEdit->setObjectName("ItemCodeEdit");
  finds->addWidget(ItemCodeEdit);
  GoButton = NewButton("Go", "GoButton", this);
  finds->addWidget(GoButton);
  finds->addSpacing(20);
  finds->addWidget(new QLabel("Filter on Product", this));
  ProductEdit = new QLineEdit(this);
  ProductEdit->setObjectName("ProductEdit");
  ProductEdit->setMinimumWidth(220);
  finds->addWidget(ProductEdit, 1);
  SearchButton = NewButton("Search", "SearchButton", this);
  finds->addWidget(SearchButton);
  root->addLayout(finds);

  DateLabel = new QLabel(this);
  DateLabel->setObjectName("DateLabel");
  QFont bold = DateLabel->font();
  bold.setBold(true);
  DateLabel->setFont(bold);
  root->addWidget(DateLabel);

  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->setModel(View);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
  // Sorting goes through SortByColumn and View, not through the table's own sorting, so the header
  // sections must stay clickable to send sectionClicked.
  DBGrid1->setSortingEnabled(false);
  DBGrid1->horizontalHeader()->setSectionsClickable(true);
  DBGrid1->verticalHeader()->setDefaultSectionSize(22);
  const QList<RHistoryColumn>& columns = HistoryGridColumns();
  // The widths can be set only once the model is in place, because before that the header has no
  // sections to resize.
  for (int i = 0; i < columns.size(); ++i) DBGrid1->setColumnWidth(i, columns[i].Width);
  root->addWidget(DBGrid1, 1);

  auto* totals = new QHBoxLayout;
  LossEdit = TotalBox(this, "LossEdit");
  GainEdit = TotalBox(this, "GainEdit");
  NettEdit = TotalBox(this, "NettEdit");
  CostEdit = TotalBox(this, "CostEdit");
  const std::pair<const char*, QLineEdit*> boxes[] = {
      {"Losses", LossEdit}, {"Gains", GainEdit}, {"NETT", NettEdit}, {"Cost of products in stock", CostEdit}};
  for (const auto& [caption, box] : boxes) {
    totals->addWidget(new QLabel(caption, this));
    totals->addWidget(box);
  }
  totals->addStretch(1);
  // These two buttons are never shown; they hold the price mark. Having the same parent makes them
  // exclusive, so checking one unchecks the other.
  QtyCheck = new QRadioButton("View qty updates", this);
  PriceCheck = new QRadioButton("View price changes", this);
  QtyCheck->hide();
  PriceCheck->hide();
  totals->addWidget(QtyCheck);
  totals->addWidget(PriceCheck);
  root->addLayout(totals);

  BuildMenus();
  BuildReportMenus();

  // activated is sent only when the user picks an entry, so filling the box or choosing a sheet in
  // code does not load a list.
  connect(StockTakeBox, &QComboBox::activated, this, [this] { Safely([this] { LoadSheetList(); }); });
  connect(StockTakeBox, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The menu can live on the stack because exec returns only after it has closed.
    QMenu popup(this);
    connect(popup.addAction("Edit name"), &QAction::triggered, this, [this] { Safely([this] { EditName(); }); });
    popup.exec(StockTakeBox->mapToGlobal(at));
  });
  connect(MovementButton, &QPushButton::clicked, this, [this] { Safely([this] { MovementDetailSearch(); }); });
  connect(PriceChangeButton, &QPushButton::clicked, this, [this] { Safely([this] { ViewPriceUpdates(); }); });
  connect(FilterButton, &QPushButton::clicked, this, [this] { Safely([this] { FilterClick(); }); });
  connect(SearchBox->lineEdit(), &QLineEdit::returnPressed, this, [this] { Safely([this] { FilterClick(); }); });
  connect(GoButton, &QPushButton::clicked, this, [this] { Safely([this] { ItemCodeClick(); }); });
  connect(ItemCodeEdit, &QLineEdit::returnPressed, this, [this] { Safely([this] { ItemCodeClick(); }); });
  connect(SearchButton, &QPushButton::clicked, this, [this] { Safely([this] { ProductSearchClick(); }); });
  connect(ProductEdit, &QLineEdit::returnPressed, this, [this] { Safely([this] { ProductSearchClick(); }); });
  connect(UndoButton, &QPushButton::clicked, this, [this] { Safely([this] { UndoFilter(); }); });
  connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { SortByColumn(column); });
  connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& index) {
    // A row number in the grid counts filtered and sorted rows, so it has to be mapped back before
    // Rows is asked for the text.
    if (index.isValid()) ProductEdit->setText(Rows->Text(View->mapToSource(index).row(), "PRODUCTNAME"));
  });

  // Must come last: it sets the filter boxes and the price mark and fills the sheet box, all of
  // which have to exist by now.
  ApplyCreationDefaults();
}

TStockTakeViewF::~TStockTakeViewF() = default;

QSqlDatabase TStockTakeViewF::Store() {
  // Commands run inside Safely, where a standard exception becomes a message and the command ends
  // without closing the screen.
  if (!dmDBConnection) throw platform::Exception("The store database is not connected.");
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

bool TStockTakeViewF::Yes(const QString& pQuestion, platform::MsgType pType) {
  return platform::MessageDlg(pQuestion, pType, platform::mbYesNo) == platform::mrYes;
}

void TStockTakeViewF::BuildMenus() {
  // The handler is captured by value because the connection outlives this call. Commands that need
  // an argument cannot use this helper and are connected with their own lambdas.
  const auto item = [this](QMenu* menu, const QString& caption, auto handler) {
    QAction* a = menu->addAction(caption);
    connect(a, &QAction::triggered, this, [this, handler] { Safely([this, handler] { (this->*handler)(); }); });
    return a;
  };
  QMenu* file = MainMenu->addMenu("File");
  item(file, "Update selling", &TStockTakeViewF::UpdateSelling);
  file->addSeparator();
  connect(file->addAction("Exit"), &QAction::triggered, this, [this] { close(); });

  QMenu* edit = MainMenu->addMenu("Edit");
  item(edit, "Edit name", &TStockTakeViewF::EditName);
  QMenu* shown = edit->addMenu("Show in stock take");
  item(shown, "Set Show Flag", &TStockTakeViewF::SetShowFlag);
  connect(shown->addAction("Show Complete"), &QAction::triggered, this,
          [this] { Safely([this] { SetStockTakeQuery("COMPLETE"); }); });
  connect(shown->addAction("Show Pending"), &QAction::triggered, this,
          [this] { Safely([this] { SetStockTakeQuery("PENDING"); }); });
  edit->addSeparator();
  item(edit, "Lock all", &TStockTakeViewF::LockAll);
  item(edit, "Unlock", &TStockTakeViewF::Unlock);
  item(edit, "remove from stock take", &TStockTakeViewF::RemoveFromStockTake);
  item(edit, "Re-calculate Loss and Gains", &TStockTakeViewF::Recalculate);
  item(edit, "Reset - Zero Qty", &TStockTakeViewF::ResetZeroQty);
  item(edit, "Reset Qty VAR", &TStockTakeViewF::ResetQtyVar);
  item(edit, "Set snapshot date", &TStockTakeViewF::SetSnapshotDate);
  edit->addSeparator();
  item(edit, "Revert to last know highest price", &TStockTakeViewF::RevertToHighestPrice);
  connect(edit->addAction("Restore retail price"), &QAction::triggered, this,
          [this] { Safely([this] { RestorePrice(TRestoredPrice::Retail); }); });
  connect(edit->addAction("Restore cost price"), &QAction::triggered, this,
          [this] { Safely([this] { RestorePrice(TRestoredPrice::Cost); }); });

  QMenu* view = MainMenu->addMenu("View");
  item(view, "Undo filter", &TStockTakeViewF::UndoFilter);
  item(view, "Select All", &TStockTakeViewF::SelectAll);

  QMenu* reports = MainMenu->addMenu("Reports");
  connect(reports->addAction("Variance - Loss/Gains for date"), &QAction::triggered, this,
          [this] { Safely([this] { PeriodList(kHistoryDetails); }); });
  QMenu* combine = reports->addMenu("Combine Stock Takes");
  connect(combine->addAction("Grouped by product name"), &QAction::triggered, this,
          [this] { Safely([this] { PeriodList(kHistoryByProduct); }); });
  connect(combine->addAction("Grouped by Category"), &QAction::triggered, this,
          [this] { Safely([this] { PeriodList(kHistoryByCategory); }); });
  // Unlike the two entries above, this one sets no mode: it follows gStockTakeByDate as the last
  // command left it, and so may load either the period or the chosen sheet.
  item(combine, "By date", &TStockTakeViewF::ByDateClick);
  item(reports, "View Price Updates", &TStockTakeViewF::ViewPriceUpdates);
}

// Also run by MovementDetailSearch, so it has to be fit to repeat on a used screen. It clears the
// requests that ShowOpening reads, so whoever wants an opening list must set them after
// construction and before the form is shown.
void TStockTakeViewF::ApplyCreationDefaults() {
  gSortedBY = QStringLiteral("Sorted by: Product Name, Date");
  gCombinedStoT = kHistoryDetails;
  gStockTakeByDate = false;
  gDOCalc = false;
  gPricesedUpdated = false;
  lShow_STID = -1;
  ShowVarianceDateRange = false;
  ShowPriceVarianceDateRange = false;
  SetPeriodToday();
  SetPriceMark(false);
  // Only fills in the boxes as "QTYVAR <> 0"; no row is filtered until FilterClick runs.
  FieldBox->setCurrentText("QTYVAR");
  OperatorBox->setCurrentText("<>");
  SearchBox->setCurrentText("0");
  Safely([this] { SetStockTakeQuery("COMPLETE"); });
}

void TStockTakeViewF::FormShow() {
  Safely([this] { ShowOpening(); });
}

void TStockTakeViewF::FormClose() {
  // What the list held is read again next time.
  Rows->Clear();
}

// ---- the chooser and the mark ----

void TStockTakeViewF::SetStockTakeQuery(const QString& pStatus) {
  const int chosen = ChosenSheet();
  // The sheets are read before the box is cleared, so a failed read leaves the old entries
  // standing.
  const QList<RHistorySheet> sheets = SheetsOfStatus(Store(), pStatus);
  const QSignalBlocker quiet(StockTakeBox);
  StockTakeBox->clear();
  for (const RHistorySheet& s : sheets) StockTakeBox->addItem(s.Name, s.ID);
  // The earlier choice is found again by id; if that sheet does not have the new status, nothing
  // is chosen.
  ChooseSheet(chosen);
}

void TStockTakeViewF::ChooseSheet(int pSheet) {
  const QSignalBlocker quiet(StockTakeBox);
  StockTakeBox->setCurrentIndex(pSheet < 0 ? -1 : StockTakeBox->findData(pSheet));
}

// The index is tested first because the empty data of an unchosen box would turn into 0, not into
// the -1 that stands for no sheet.
int TStockTakeViewF::ChosenSheet() const {
  return StockTakeBox->currentIndex() < 0 ? -1 : StockTakeBox->currentData().toInt();
}

QString TStockTakeViewF::ChosenSheetName() const {
  return StockTakeBox->currentIndex() < 0 ? QString() : StockTakeBox->currentText();
}

// True means price changes and false quantity changes. The mark goes into the list queries as a
// parameter and into the sheet totals.
bool TStockTakeViewF::PriceMark() const { return PriceCheck->isChecked(); }

void TStockTakeViewF::SetPriceMark(bool pPrice) {
  // The two are exclusive: switching one on switches the other off.
  (pPrice ? PriceCheck : QtyCheck)->setChecked(true);
}

// ---- the lists ----

void TStockTakeViewF::LoadRows(const QString& pSql, const QVariantList& pParams) {
  QSqlQuery q = ExecSql(Store(), pSql, pParams);
  Rows->Load(q);
}

// Loads the lines of the chosen sheet. With none chosen it says so and keeps the old rows, though
// the filter has already been cleared.
void TStockTakeViewF::LoadSheetList() {
  gStockTakeByDate = false;
  const platform::WaitCursor cursor;
  View->ClearFilter();
  FilterString = QStringLiteral("or view by date");
  const QString name = ChosenSheetName();
  if (name.trimmed().isEmpty()) {
    platform::ShowMessage("Please select a stock take group");
    return;
  }
  FilterString = "Filtered by stock take name: " + name;
  // The name alone decides between price and quantity lines, in any letter case: "PRICE UPDATES 3"
  // sets the price mark. This has to come before the parameters are built, since they carry the
  // mark.
  const bool prices = name.contains("Price updates", Qt::CaseInsensitive);
  SetPriceMark(prices);
  if (prices) FilterString = "Filtered by: " + name;
  const TFlagOn loading(gDOCalc);
  View->DropSort();
  // Kept in a local because gCombinedStoT is reset below, before the SQL text is chosen. Text and
  // parameters must agree: two values without a period, four with one.
  const bool inPeriod = gCombinedStoT == kHistorySheetInPeriod;
  QVariantList params = {ChosenSheet(), PriceMark()};
  if (inPeriod) {
    params << StartDate << Enddate;
    // Only this list is limited: the next reload of the sheet shows all its lines.
    gCombinedStoT = 0;
  }
  LoadRows(HistorySheetSql(inPeriod), params);
  // Set only after the load has succeeded, so that the flag keeps matching the rows on show if the
  // query throws.
  fListIsSheet = true;
  SheetTotals();
  gSortInt = 1;
  DateLabel->setText(FilterString);
}

// Lists the lines of the period from StartDate to Enddate for the present price mark. A filter in
// View is left alone, so a caller that wants all rows clears it first, as MovementDetailSearch
// does.
void TStockTakeViewF::DateQuery() {
  const TFlagOn loading(gDOCalc);
  View->DropSort();
  LoadRows(HistoryDateSql(), {StartDate, Enddate, PriceMark()});
  fListIsSheet = false;
  FilterString = (PriceMark() ? QStringLiteral("Filtered price updates by date: ")
                              : QStringLiteral("Filtered QTY update by date: ")) +
                 ShortDate(StartDate) + " to " + ShortDate(Enddate);
  DateLabel->setText(FilterString);
  // Adds up the rows in View, so it has to follow the load.
  WalkTotals();
  gSortInt = 2;
}

// Cancelling returns false and leaves the earlier period untouched.
bool TStockTakeViewF::PickPeriod() {
  TSelectDateForm picker(this);
  if (picker.ShowModal() == platform::mrCancel) return false;
  StartDate = picker.StartDate;
  Enddate = picker.EndDate;
  return true;
}

// The mode is set before ByDateClick, which reads gStockTakeByDate to decide on DateQuery. The
// sheet choice is dropped because the list covers a period, not one sheet.
void TStockTakeViewF::PeriodList(int pMode) {
  gCombinedStoT = pMode;
  gStockTakeByDate = true;
  ChooseSheet(-1);
  ByDateClick();
}

void TStockTakeViewF::ByDateClick() {
  if (!PickPeriod()) return;
  const platform::WaitCursor cursor;
  if (gStockTakeByDate) DateQuery();
  else LoadSheetList();
}

void TStockTakeViewF::MovementDetailSearch() {
  // Has to come before the picker, because it sets the period to today and would overwrite the
  // dates just picked. It also switches the mark to quantity changes.
  ApplyCreationDefaults();
  if (!PickPeriod()) return;
  const platform::WaitCursor cursor;
  Rows->Clear();
  View->ClearFilter();
  gCombinedStoT = kHistoryDetails;
  gStockTakeByDate = true;
  ChooseSheet(-1);
  DateQuery();
}

// Values 1 and 2 read the list from the store again; 3 and 4 apply the filter again to the rows
// already loaded. Any other value does nothing.
void TStockTakeViewF::RefreshList() {
  switch (gSortInt) {
    case 1: LoadSheetList(); break;
    case 2: DateQuery(); break;
    case 3: FilterClick(); break;
    case 4: ItemCodeClick(); break;
    default: break;
  }
}

void TStockTakeViewF::ShowOpening() {
  if (ShowVarianceDateRange) ShowStockVariance();
  if (ShowPriceVarianceDateRange) ShowPriceVariance();
  // The sheet comes last, so when a variance is asked for as well, the sheet's lines are what
  // stays on show.
  if (lShow_STID > 0) {
    gStockTakeByDate = false;
    ChooseSheet(lShow_STID);
    LoadSheetList();
  }
}

void TStockTakeViewF::StartTodaysVariance(int pMode) {
  gCombinedStoT = pMode;
  gStockTakeByDate = true;
  ChooseSheet(-1);
  SetPeriodToday();
}

void TStockTakeViewF::SetPeriodToday() {
  const QDate today = platform::Clock::Date();
  StartDate = QDateTime(today, QTime(0, 0));
  // The end is the last millisecond of the day, so an adjustment at 18:30 today falls inside the
  // period.
  Enddate = QDateTime(today, QTime(23, 59, 59, 999));
}

void TStockTakeViewF::ShowStockVariance() {
  StartTodaysVariance(kHistoryDetails);
  const platform::WaitCursor cursor;
  DateQuery();
}

// ---- filters, sort and totals ----

void TStockTakeViewF::ApplyFilter(THistoryFilter pFilter, const QString& pDescription) {
  View->SetFilter(std::move(pFilter));
  FilterString = pDescription;
  DateLabel->setText(FilterString);
  if (fListIsSheet) SheetTotals();
  else WalkTotals();
}

void TStockTakeViewF::FilterClick() {
  const RFieldFilter f = FieldFilter(FieldBox->currentText(), OperatorBox->currentText(), SearchBox->currentText());
  // An empty Accept means that the field, operator and search text make no usable filter; the
  // present filter and totals then stay as they are.
  if (!f.Accept) {
    platform::ShowMessage(f.Error);
    return;
  }
  ApplyFilter(f.Accept, f.Description);
  gSortInt = 3;
}

void TStockTakeViewF::ItemCodeClick() {
  const QString code = ItemCodeEdit->text();
  // Should several records carry the same code, the one with the lowest BARCODEID gives the
  // product.
  QSqlQuery q = ExecSql(Store(), "select first 1 PRODUCTID from BARCODE where BARCODE = ? order by BARCODEID", {code});
  if (q.next()) ApplyFilter(ProductFilter(q.value(0).toInt()), "Filtered: Item code = " + code);
  else platform::ShowMessage("Item was not found");
  gSortInt = 4;
}

// An empty text removes the filter. The totals are added up from the remaining rows even when the
// list is a sheet, unlike in ApplyFilter.
void TStockTakeViewF::ProductSearchClick() {
  const QString text = ProductEdit->text();
  View->SetFilter(text.isEmpty() ? THistoryFilter() : NameStartFilter(text));
  WalkTotals();
}

void TStockTakeViewF::UndoFilter() {
  View->ClearFilter();
  // The totals are taken after the filter is gone, since WalkTotals sees only the rows that View
  // lets through.
  if (fListIsSheet) SheetTotals();
  else WalkTotals();
}

void TStockTakeViewF::SelectAll() { DBGrid1->selectAll(); }

void TStockTakeViewF::SortByColumn(int pColumn) {
  const QString caption = View->ToggleSort(pColumn);
  // An empty caption means there is no new order to name, so the last description is kept.
  if (!caption.isEmpty()) gSortedBY = "Sorted by: " + caption;
}

// Gives the row number in Rows, not in the sorted and filtered View, or -1 when no cell is
// current.
int TStockTakeViewF::CurrentRow() const {
  const QModelIndex current = DBGrid1->currentIndex();
  return current.isValid() ? View->mapToSource(current).row() : -1;
}

void TStockTakeViewF::SheetTotals() {
  // The namespace must be written out: inside this class the plain name finds the member function
  // and hides the one in stockcounts.
  fTotals = stockcounts::SheetTotals(Store(), ChosenSheet(), PriceMark());
  ShowTotals();
}

void TStockTakeViewF::WalkTotals() {
  // Holds back repainting of the grid while the rows are walked.
  DBGrid1->setUpdatesEnabled(false);
  fTotals = stockcounts::WalkTotals(*View, fTotals);
  DBGrid1->setUpdatesEnabled(true);
  ShowTotals();
}

// Rounding to two decimals happens only in the text; fTotals keeps its values, and the nett figure
// is worked out from them, not from the rounded losses and gains.
void TStockTakeViewF::ShowTotals() {
  LossEdit->setText(MoneyText(fTotals.Losses));
  GainEdit->setText(MoneyText(fTotals.Gains));
  NettEdit->setText(MoneyText(fTotals.Nett()));
  CostEdit->setText(MoneyText(fTotals.CostInStock));
}
