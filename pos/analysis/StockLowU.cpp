/*
 * Runs a screen with three lists, each a data set shown by its own grid. The suggested orders are
 * read directly on the main connection, while both forecasts go through Run, which hands the query
 * to a worker and fills the grid when the answer comes back. Quantities typed on a forecast row
 * are written to the data set and also to a hash, from which a later read of the same category and
 * period puts them back. Build must come first, since the other methods use its widgets, and
 * FormShow loads the lists and default periods.
 */
#include "pos/analysis/StockLowU.h"

#include <QtCore/QLocale>
#include <algorithm>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/catalogue/InventoryTotals.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/KeyboardU.h"
#include "pos/sales/SelectU.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// Gives an invalid database when the connection module does not exist, so callers need no null
// check of their own but must expect the read to fail.
QSqlDatabase MainDb() { return dmDBConnection ? dmDBConnection->QueltoDBConnection.Db() : QSqlDatabase(); }

// Zero-based row of the grid's cursor, or -1 when there is none or when it points past the records
// now in the data set.
int CurrentRow(const TDBGrid* grid) {
  const int r = grid->currentIndex().row();
  return r >= 0 && r < grid->DataSet()->RecordCount() ? r : -1;
}

// Moves the grid's cursor and the data set's record together. Out-of-range rows are clamped, so
// callers may pass one too few or too many: with 5 records, row 5 becomes 4 and the record number,
// which counts from 1, becomes 5.
void GoToRow(TDBGrid* grid, int row) {
  const int count = grid->DataSet()->RecordCount();
  if (count == 0) return;
  row = std::clamp(row, 0, count - 1);
  grid->setCurrentIndex(grid->model()->index(row, 0));
  grid->DataSet()->SetRecNo(row + 1);
}

// Builds a grid's columns from field and caption pairs, in the order given. The first is taken as
// the name column, left-aligned and 200 wide. Of the others, "Sold" would need 7 * 4 + 20 = 48 and
// gets the minimum of 70, while "Consumption Days" gets 7 * 16 + 20 = 132.
QList<TColumn> Columns(std::initializer_list<std::pair<const char*, const char*>> list) {
  QList<TColumn> out;
  bool first = true;
  for (const auto& [field, caption] : list) {
    TColumn c;
    c.FieldName = field;
    c.Caption = caption;
    // Wide enough for its caption: the figures are short.
    c.Width = first ? 200 : std::max(70, 7 * int(c.Caption.size()) + 20);
    if (!first && c.FieldName != QLatin1String("CATEGORY")) c.Alignment = TAlignment::taRightJustify;
    out << c;
    first = false;
  }
  return out;
}

// The hourglass while the list is read, back whatever happens.
struct RWaitCursor {
  // Override cursors stack up in Qt, so each one set needs its own restore; the destructor gives
  // it also when a read throws.
  RWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~RWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

TStockLowForm::TStockLowForm(QWidget* owner) : platform::Form(owner) {
  setObjectName("StockLowForm");
  setWindowTitle("Forecasting and Suggested Orders");
  Build();
  fWorker = new inventory::TTotalsWorker(this);
  const QDateTime now = platform::Clock::Now();
  fStartDate = now.addDays(-1);
  fEndDate = now;
  // 8760 hours are 365 days. FormShow sets the periods again, so these values matter to a form
  // that is never shown.
  fHStartDate = now.addSecs(-8760 * 3600);
  fHEndDate = now;
}

TStockLowForm::~TStockLowForm() = default;

void TStockLowForm::Build() {
  auto* root = new QVBoxLayout(this);
  Banner = new QLabel("Items must be considered when ordering stock", this);
  QFont f = Banner->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 2);
  Banner->setFont(f);
  root->addWidget(Banner);

  auto* commands = new QHBoxLayout;
  root->addLayout(commands);
  Button1 = new QPushButton("Forecasting Per Day", this);
  Button4 = new QPushButton("Forecasting Per Hour", this);
  Button3 = new QPushButton("Suggested Order", this);
  BitBtn2 = new QPushButton("&Print", this);
  BitBtn3 = new QPushButton("Pre&view", this);
  CloseButton = new QPushButton("Close", this);
  for (QPushButton* b : {Button1, Button4, Button3}) commands->addWidget(b);
  commands->addStretch(1);
  Progress = new QProgressBar(this);
  // An empty range makes the bar show activity without a percentage, as the length of a read is
  // not known.
  Progress->setRange(0, 0);
  Progress->setVisible(false);
  Progress->setMaximumWidth(160);
  commands->addWidget(Progress);
  for (QPushButton* b : {BitBtn2, BitBtn3, CloseButton}) commands->addWidget(b);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { close(); });

  PageControl1 = new QTabWidget(this);
  root->addWidget(PageControl1, 1);
  BuildSuggestedTab();
  BuildForecastTab();
  setMinimumSize(900, 600);
  resize(1000, 680);
}

void TStockLowForm::BuildSuggestedTab() {
  TabSheet1 = new QWidget(PageControl1);
  PageControl1->addTab(TabSheet1, "Suggested Order");
  auto* l = new QVBoxLayout(TabSheet1);
  auto* top = new QHBoxLayout;
  l->addLayout(top);
  auto* group = new QGroupBox(TabSheet1);
  auto* gl = new QHBoxLayout(group);
  ProductGroup = new QButtonGroup(this);
  const QStringList captions{"All products", "Per supplier"};
  for (int i = 0; i < captions.size(); ++i) {
    auto* r = new QRadioButton(captions[i], group);
    // The ids are the list positions, and ReadSuggested relies on 1 being "Per supplier".
    ProductGroup->addButton(r, i);
    gl->addWidget(r);
  }
  ProductGroup->button(0)->setChecked(true);
  connect(ProductGroup, &QButtonGroup::idClicked, this, [this] { GetGridInfo(); });
  top->addWidget(group);
  Comp_ComboBox = new QComboBox(TabSheet1);
  Comp_ComboBox->setMinimumWidth(260);
  top->addWidget(new QLabel("Supplier", TabSheet1));
  top->addWidget(Comp_ComboBox);
  // The activated signal comes only from a choice by the user, so filling the box in
  // LoadCategories does not start a read.
  connect(Comp_ComboBox, &QComboBox::activated, this, [this] { Comp_ComboBoxChange(); });
  ViewGroup = new QGroupBox("View..", TabSheet1);
  auto* vl = new QHBoxLayout(ViewGroup);
  auto* views = new QButtonGroup(this);
  int id = 0;
  for (const char* c : {"Stock Codes", "Bar Codes", "Part Numbers"}) {
    auto* r = new QRadioButton(c, ViewGroup);
    views->addButton(r, id++);
    vl->addWidget(r);
  }
  connect(views, &QButtonGroup::idClicked, this, [this] { GetGridInfo(); });
  ViewGroup->setVisible(false);
  top->addWidget(ViewGroup);
  top->addStretch(1);
  AdvGlowButton17 = new QPushButton("Send", TabSheet1);
  AdvGlowButton17->setToolTip("Send totals to Vosk");
  top->addWidget(AdvGlowButton17);
  connect(AdvGlowButton17, &QPushButton::clicked, this, [this] { AdvGlowButton17Click(); });

  DBGrid1 = new TDBGrid(TabSheet1);
  DBGrid1->SetDataSet(&Stock_Low_Q);
  DBGrid1->Columns = Columns({{"PRODUCTNAME", "Product Name"},
                              {"INSTOCK", "In Stock"},
                              {"QTYLOW", "Qty Warning"},
                              {"MIN_QTY", "Min Qty"},
                              {"MAX_QTY", "Max Qty"},
                              {"SUGGESTEDORDER", "Suggested Order"}});
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Lets eventFilter see the grid's keys before the grid itself does.
  DBGrid1->installEventFilter(this);
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  l->addWidget(DBGrid1, 1);
  PopupMenu1 = new QMenu(this);
  const auto add = [this](QMenu* m, const QString& caption, std::function<void()> run) {
    QAction* a = m->addAction(caption);
    // The callback is copied into the connection, so it outlives this method and goes with the
    // action or the form.
    connect(a, &QAction::triggered, this, [run] { run(); });
    return a;
  };
  QtyInStock1 = add(PopupMenu1, "Qty In Stock", [this] { QtyInStock1Click(); });
  QtyLowIndicator1 = add(PopupMenu1, "Qty Low Indicator", [this] { QtyLowIndicator1Click(); });
  QtyWarnNo1 = add(PopupMenu1, "Qty Warn \"no\"", [this] { QtyWarnNo1Click(); });
  SelectAllRows1 = add(PopupMenu1, "Select all rows", [this] {
    if (MainForm) MainForm->SelectAllRows(DBGrid1);
  });
  ExportToCSV1 = add(PopupMenu1, "Export to CSV", [this] { ExportToCSV1Click(); });
  connect(DBGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
}

void TStockLowForm::BuildForecastTab() {
  TabSheet2 = new QWidget(PageControl1);
  PageControl1->addTab(TabSheet2, "Forecasting");
  auto* l = new QVBoxLayout(TabSheet2);
  auto* top = new QGridLayout;
  l->addLayout(top);
  DBLookupComboBox1 = new QComboBox(TabSheet2);
  DBLookupComboBox1->setMinimumWidth(220);
  cbPerHour = new QComboBox(TabSheet2);
  // Entry h stands at index h, which lets FormShow pick the current hour by index. The box is
  // editable, so its text can be something other than these numbers.
  for (int h = 0; h <= 24; ++h) cbPerHour->addItem(QString::number(h));
  cbPerHour->setEditable(true);
  top->addWidget(new QLabel("Category", TabSheet2), 0, 0);
  top->addWidget(DBLookupComboBox1, 0, 1);
  top->addWidget(new QLabel("Hour", TabSheet2), 0, 2);
  top->addWidget(cbPerHour, 0, 3);
  AdvGlowButton2 = new QPushButton("Set", TabSheet2);
  AdvGlowButton21 = new QPushButton("Previous", TabSheet2);
  AdvGlowButton22 = new QPushButton("Next", TabSheet2);
  AdvGlowButton3 = new QPushButton("Refresh", TabSheet2);
  AdvGlowButton18 = new QPushButton("Send", TabSheet2);
  AdvGlowButton18->setToolTip("Send totals to Vosk");
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {AdvGlowButton2, AdvGlowButton21, AdvGlowButton22, AdvGlowButton3, AdvGlowButton18})
    buttons->addWidget(b);
  top->addLayout(buttons, 0, 4);
  CheckBox1 = new QCheckBox("Only view items sold for period", TabSheet2);
  // Ticked before the toggled signal is connected further down; the other way round, building the
  // tab would start a per-day read with no worker yet.
  CheckBox1->setChecked(true);
  CheckBox2 = new QCheckBox("Only view for items in stock", TabSheet2);
  top->addWidget(CheckBox1, 1, 0, 1, 2);
  top->addWidget(CheckBox2, 1, 2, 1, 2);
  auto* days = new QHBoxLayout;
  edtDays = new QLineEdit(TabSheet2);
  edtDaysLess = new QLineEdit(TabSheet2);
  edtDays->setMaximumWidth(60);
  edtDaysLess->setMaximumWidth(60);
  days->addWidget(new QLabel("More than", TabSheet2));
  days->addWidget(edtDays);
  days->addWidget(new QLabel("days of stock", TabSheet2));
  days->addSpacing(16);
  days->addWidget(new QLabel("Less than", TabSheet2));
  days->addWidget(edtDaysLess);
  days->addWidget(new QLabel("days of stock", TabSheet2));
  days->addStretch(1);
  top->addLayout(days, 2, 0, 1, 5);
  lbPeriod = new QLabel(TabSheet2);
  l->addWidget(lbPeriod);
  connect(AdvGlowButton2, &QPushButton::clicked, this, [this] { AdvGlowButton2Click(); });
  connect(AdvGlowButton21, &QPushButton::clicked, this, [this] { AdvGlowButton21Click(); });
  connect(AdvGlowButton22, &QPushButton::clicked, this, [this] { AdvGlowButton22Click(); });
  connect(AdvGlowButton3, &QPushButton::clicked, this, [this] { AdvGlowButton3Click(); });
  connect(AdvGlowButton18, &QPushButton::clicked, this, [this] { AdvGlowButton17Click(); });
  // A change of either box reads the per-day list again, whichever forecast tab is in front.
  for (QCheckBox* c : {CheckBox1, CheckBox2}) connect(c, &QCheckBox::toggled, this, [this] { RunPerDay(); });

  PageControl2 = new QTabWidget(TabSheet2);
  l->addWidget(PageControl2, 1);
  TabSheet3 = new QWidget(PageControl2);
  TabSheet4 = new QWidget(PageControl2);
  PageControl2->addTab(TabSheet3, "Per Day");
  PageControl2->addTab(TabSheet4, "Per Hour");
  DBGrid2 = new TDBGrid(TabSheet3);
  DBGrid2->SetDataSet(&PerDayQ);
  DBGrid2->Columns = Columns({{"PRODUCTNAME", "Product Name"},
                              {"SOLD", "Sold"},
                              {"SOLDPERDAY", "Sold / Day"},
                              {"INSTOCK", "In Stock"},
                              {"NEWORDER", "Order"},
                              {"DAYSREMAINING", "Days Remain"},
                              {"WEEKSREMAINING", "Weeks Remain"},
                              {"DAYDIFF", "Consumption Days"},
                              {"CATEGORY", "Category"}});
  (new QVBoxLayout(TabSheet3))->addWidget(DBGrid2);
  DBGrid3 = new TDBGrid(TabSheet4);
  DBGrid3->SetDataSet(&PerHourQ);
  DBGrid3->Columns = Columns({{"PRODUCTNAME", "Product Name"},
                              {"PERHOUR", "Hour"},
                              {"ACTIAL", "Actual"},
                              {"FORECAST", "Forecast"},
                              {"NEWORDER", "Produce"},
                              {"AVGPERHOUR", "Avg Per Hour"},
                              {"SOLD", "Sold For Period"},
                              {"OVERDAYS", "Days"},
                              {"DIFF", "Difference"},
                              {"THEBUFFER", "Buffer"},
                              {"CATEGORY", "Category"}});
  (new QVBoxLayout(TabSheet4))->addWidget(DBGrid3);
  for (TDBGrid* g : {DBGrid2, DBGrid3}) {
    // Cells are not edited in place: a quantity has to pass through AdvGlowButton2Click, which
    // checks it and remembers it for the next refresh.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->installEventFilter(this);
  }
  DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupMenu2 = new QMenu(this);
  ExportToCSV2 = PopupMenu2->addAction("Export To CSV");
  connect(ExportToCSV2, &QAction::triggered, this, [this] { ExportToCSV2Click(); });
  connect(DBGrid2, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu2->popup(DBGrid2->viewport()->mapToGlobal(at)); });
}

// Each showing starts from fresh periods: the last day for the daily forecast, and up to a year
// back for the hourly one. The suggested orders are read at once, but the forecasts wait for the
// user, since Run needs a category.
void TStockLowForm::FormShow() {
  const QDateTime now = platform::Clock::Now();
  fStartDate = now.addDays(-1);
  fEndDate = now;
  GetGridInfo();
  PageControl1->setCurrentWidget(TabSheet2);
  LoadCategories();
  cbPerHour->setCurrentIndex(now.time().hour());
  fHStartDate = now.addSecs(-8760 * 3600);
  fHEndDate = now;
  try {
    const QDateTime first = analysis::FirstSaleTime(MainDb());
    // Only ever shortens the period. With a first sale 90 days ago the start moves up to it; an
    // older first sale leaves the year as it is.
    if (first.isValid() && first > fHStartDate) fHStartDate = first;
  } catch (const platform::Exception&) {
    // Without the first sale the year back stands.
  }
  ShowHourPeriod();
}

void TStockLowForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  platform::Form::keyPressEvent(event);
}

// Handles keys ahead of the three grids. Delete is swallowed on all of them, so the grid never
// acts on it; Enter opens the quantity entry on the two forecast grids and passes through on the
// suggested orders, which have no typed quantity.
bool TStockLowForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == DBGrid1 || watched == DBGrid2 || watched == DBGrid3)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Delete) return true;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched != DBGrid1) {
      AdvGlowButton2Click();
      return true;
    }
  }
  return platform::Form::eventFilter(watched, event);
}

void TStockLowForm::ShowHourPeriod() {
  // A fixed locale keeps the month names English whatever the machine's own language is.
  const QLocale en(QLocale::English);
  lbPeriod->setText("Date ranger. Start date " + en.toString(fHStartDate.date(), "dd MMM yyyy") + " End date " +
                    en.toString(fHEndDate.date(), "dd MMM yyyy"));
}

void TStockLowForm::LoadCategories() {
  // Remembered by text because clear() drops the selection. If the category is gone after the
  // reload, findText gives -1 and nothing is selected, so Run asks for a category again.
  const QString current = DBLookupComboBox1->currentText();
  DBLookupComboBox1->clear();
  try {
    DBLookupComboBox1->addItems(analysis::ProductCategories(MainDb()));
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The categories could not be read: " + e.Message());
  }
  DBLookupComboBox1->setCurrentIndex(DBLookupComboBox1->findText(current));
  // Suppliers are read only while the box is empty, so a later showing keeps both the list and the
  // choice; a failed read is tried again next time.
  if (Comp_ComboBox->count() == 0) {
    try {
      QSqlQuery q = ExecSql(MainDb(), "select SUPPLIERID, COMPANYNAME from SUPPLIER order by COMPANYNAME");
      while (q.next()) Comp_ComboBox->addItem(q.value(1).toString(), q.value(0));
    } catch (const platform::Exception&) {
      // No supplier list: "Per supplier" has nothing to choose.
    }
    // Qt selects the first entry added to an empty box. Clearing that keeps "none chosen" distinct
    // from the first supplier, which ReadSuggested depends on.
    Comp_ComboBox->setCurrentIndex(-1);
  }
}

// The form of the read for screen use: whatever ReadSuggested throws ends here as a message, so
// signal handlers can call it without a try of their own.
void TStockLowForm::GetGridInfo() {
  try {
    ReadSuggested();
  } catch (const std::exception& e) {
    // The link to the store is gone or the read failed: said, and the list stays as it was.
    const auto* pe = dynamic_cast<const platform::Exception*>(&e);
    platform::ShowMessage("The suggested orders could not be read: " +
                          (pe ? pe->Message() : QString::fromLocal8Bit(e.what())));
  }
}

void TStockLowForm::ReadSuggested() {
  // Taken before the data is replaced. A data set without fields has not been filled yet, so there
  // is no row to return to.
  const int row = Stock_Low_Q.FieldNames().isEmpty() ? -1 : CurrentRow(DBGrid1);
  // -1 stands for all products and is passed on as such when the first radio button is checked.
  int supplier = -1;
  if (ProductGroup->checkedId() == 1) {
    // Leaves before anything is touched, so the rows already shown stay until a supplier is
    // picked.
    if (Comp_ComboBox->currentIndex() < 0) return;
    supplier = Comp_ComboBox->currentData().toInt();
  }
  RWaitCursor wait;
  if (MainForm) MainForm->RefreshAllTables();
  // After a lost link the main connection opens again here, with its transaction.
  if (dmDBConnection && !dmDBConnection->MainTransaction.Active()) dmDBConnection->MainTransaction.StartTransaction();
  // The query finishes before SetData is called; if it throws, the old rows are still in the grid.
  const analysis::RForecastRows rows = analysis::ReadSuggestedOrders(MainDb(), supplier);
  Stock_Low_Q.SetData(rows.Fields, rows.Rows);
  DBGrid1->ClearSelection();
  DBGrid1->RefreshGrid();
  // Goes back to the same position, not the same product. If row 7 was current and only 5 rows
  // remain, GoToRow settles on the last one.
  if (row >= 0) GoToRow(DBGrid1, row);
}

void TStockLowForm::Comp_ComboBoxChange() {
  // Checking the button from code does not send idClicked, so the list is read once, by the call
  // below. The button has to be checked first, or ReadSuggested would still take all products.
  ProductGroup->button(1)->setChecked(true);
  GetGridInfo();
}

// Previous, Next and "Set" act on this grid; it follows the inner tab alone, whatever the outer
// one shows.
TDBGrid* TStockLowForm::VisibleForecastGrid() const {
  return PageControl2->currentWidget() == TabSheet4 ? DBGrid3 : DBGrid2;
}

// Must be called in pairs around a read. Besides greying the buttons it sets fBusy, which holds
// off starts from controls that stay enabled, such as the two check boxes.
void TStockLowForm::SetBusy(bool busy) {
  fBusy = busy;
  Progress->setVisible(busy);
  for (QPushButton* b : {Button1, Button4, AdvGlowButton3, AdvGlowButton2}) b->setEnabled(!busy);
}

void TStockLowForm::Button1Click() {
  TSelectDateForm picker(this);
  // Cancelling leaves the earlier period and the list untouched.
  if (picker.ShowModal() != platform::mrOk) return;
  fStartDate = picker.StartDate;
  fEndDate = picker.EndDate;
  RunPerDay();
  // The tabs change without waiting for the rows. They change too when Run refuses for want of a
  // category, which brings the user to the box where one is chosen; the new period is kept for
  // "Refresh".
  PageControl1->setCurrentWidget(TabSheet2);
  PageControl2->setCurrentWidget(TabSheet3);
}

void TStockLowForm::Button4Click() {
  TSelectDateForm picker(this);
  if (picker.ShowModal() != platform::mrOk) return;
  fHStartDate = picker.StartDate;
  fHEndDate = picker.EndDate;
  // Updated before the read, so the label shows the chosen period even when Run turns it down.
  ShowHourPeriod();
  RunPerHour();
  PageControl1->setCurrentWidget(TabSheet2);
  PageControl2->setCurrentWidget(TabSheet4);
}

void TStockLowForm::Button3Click() { PageControl1->setCurrentWidget(TabSheet1); }

void TStockLowForm::AdvGlowButton3Click() {
  if (PageControl2->currentWidget() == TabSheet4)
    RunPerHour();
  else
    RunPerDay();
}

void TStockLowForm::RunPerDay() { Run(false); }
void TStockLowForm::RunPerHour() { Run(true); }

// Shared path of both forecasts: checks the input, drops typed quantities that no longer apply,
// copies the settings out of the widgets and starts the worker. It returns before the rows are
// there; they arrive in the second callback.
void TStockLowForm::Run(bool perHour) {
  if (fBusy) return;
  const QString category = DBLookupComboBox1->currentText();
  if (category.isEmpty()) {
    platform::ShowMessage(perHour ? "Please select a category" : "Select a category to filter on");
    return;
  }
  // Times of day are cut off, so a period that starts and ends on the same date is accepted.
  const QDate start = (perHour ? fHStartDate : fStartDate).date();
  const QDate end = (perHour ? fHEndDate : fEndDate).date();
  if (start > end) {
    platform::ShowMessage("The start of the period is after its end. Choose the period again.");
    return;
  }
  // Typed quantities stay while the period and category do.
  const QString key = category + '\n' + start.toString(Qt::ISODate) + '\n' + end.toString(Qt::ISODate);
  // The hour box and the filters are not part of the key, so changing them keeps the typed
  // quantities. Each forecast has its own key and hash, and a new period for one leaves the
  // other's quantities alone.
  if (perHour && key != fHourKey) fHourOrders.clear();
  if (!perHour && key != fDayKey) fDayOrders.clear();
  (perHour ? fHourKey : fDayKey) = key;
  // Widget values are copied here because the read runs on another thread, where widgets must not
  // be touched.
  analysis::RPerDayFilter filter;
  filter.SoldOnly = CheckBox1->isChecked();
  filter.InStockOnly = CheckBox2->isChecked();
  filter.MoreThan = edtDays->text();
  filter.LessThan = edtDaysLess->text();
  const QString hour = cbPerHour->currentText();
  // Shared by both callbacks: the first fills it on the worker's side, the second takes the rows
  // from it. Shared ownership keeps it alive after this method has returned.
  auto answer = std::make_shared<analysis::RForecastRows>();
  SetBusy(true);
  fWorker->Run(
      [answer, perHour, category, start, end, hour, filter](const QSqlDatabase& db) {
        *answer = perHour ? analysis::ReadPerHour(db, category, start, end, hour)
                          : analysis::ReadPerDay(db, category, start, end, filter);
      },
      [this, perHour, answer](const QString& error) {
        // Comes before the error check, so a failed read also gives the buttons back.
        SetBusy(false);
        if (!error.isEmpty()) {
          platform::ShowMessage("The forecast could not be read: " + error);
          return;
        }
        // The order column is filled from the typed quantities, looked up by position here and
        // stored by field name in AdvGlowButton2Click. Column 0 must therefore stay PRODUCTID, and
        // column 2 of the hourly rows PERHOUR, or quantities would turn up on the wrong rows.
        const int order = answer->Fields.indexOf("NEWORDER");
        for (QVariantList& r : answer->Rows) {
          const int id = r[0].toInt();
          if (perHour) {
            // A row without an hour has no key to look up and keeps the order value it came with.
            if (r[2].isNull()) continue;
            // Product and hour together form the key: 30 typed for product 12 at hour 9 comes back
            // on that row only, and its other hours show 0.
            r[order] = fHourOrders.value({id, r[2].toInt()}, 0);
          } else {
            r[order] = fDayOrders.value(id, 0);
          }
        }
        // Chosen by the kind of read and not by the visible tab, which the user may have changed
        // in the meantime.
        TClientDataSet& data = perHour ? PerHourQ : PerDayQ;
        TDBGrid* grid = perHour ? DBGrid3 : DBGrid2;
        data.SetData(answer->Fields, answer->Rows);
        grid->RefreshGrid();
        GoToRow(grid, 0);
      });
}

void TStockLowForm::AdvGlowButton21Click() {
  TDBGrid* g = VisibleForecastGrid();
  // With no current row this asks for row -2, which GoToRow turns into the first.
  GoToRow(g, CurrentRow(g) - 1);
}

void TStockLowForm::AdvGlowButton22Click() {
  TDBGrid* g = VisibleForecastGrid();
  // With no current row this gives -1 + 1 = 0, the first row; on the last row it stays there.
  GoToRow(g, CurrentRow(g) + 1);
}

// Asks for a quantity for the current row of the visible forecast, stores it and moves on. Reached
// from the "Set" button and from Enter in either forecast grid.
void TStockLowForm::AdvGlowButton2Click() {
  TDBGrid* grid = VisibleForecastGrid();
  TClientDataSet& data = *grid->DataSet();
  // Falls back to the first row when none is current, and to -1 when the list is empty.
  const int row = CurrentRow(grid) >= 0 ? CurrentRow(grid) : (data.IsEmpty() ? -1 : 0);
  if (row < 0) return;
  const int orderField = data.FieldIndex("NEWORDER");
  const bool perHour = grid == DBGrid3;
  // A product listed without hourly figures has no hour to produce for.
  if (perHour && data.Value(row, data.FieldIndex("PERHOUR")).isNull()) return;
  // The application's keyboard form is used when there is one. Otherwise a temporary one is held
  // here until the method ends, as its edit text is still read after it closes.
  std::unique_ptr<TfrmKeyboard> own;
  TfrmKeyboard* keyboard = frmKeyboard;
  if (!keyboard) {
    own = std::make_unique<TfrmKeyboard>(this);
    keyboard = own.get();
  }
  keyboard->gSetValue = data.Value(row, orderField).toString();
  keyboard->setWindowTitle("Set " + data.Value(row, data.FieldIndex("PRODUCTNAME")).toString() + " Qty");
  keyboard->ShowModal();
  const QString text = keyboard->Edit1->text().trimmed();
  // An empty entry changes nothing and keeps the cursor on the row.
  if (text.isEmpty()) return;
  int quantity = 0;
  if (!analysis::WholeNumber(text, quantity)) {
    platform::ShowMessage("Enter the quantity as a whole number");
    return;
  }
  // Written in two places: the data set for the grid to show now, and the hash below because the
  // next read replaces every row of the data set.
  data.SetValue(row, orderField, quantity);
  const int id = data.Value(row, data.FieldIndex("PRODUCTID")).toInt();
  if (perHour)
    fHourOrders[{id, data.Value(row, data.FieldIndex("PERHOUR")).toInt()}] = quantity;
  else
    fDayOrders[id] = quantity;
  grid->RefreshGrid();
  // Moving down lets a whole list be filled by repeated Enter and typing; on the last row the
  // cursor stays.
  GoToRow(grid, row + 1);
}

namespace analysis {

// The form lives on the stack, which works because ShowModal returns only after it is closed.
void ShowStockLow(QWidget* owner) {
  TStockLowForm form(owner);
  form.ShowModal();
}

// Has to run before the menu's link is used. The menu that opens the screen becomes its owner.
void InstallStockLow() {
  SelectLinks.ShowForecast = [](TSelectForm& menu) { ShowStockLow(&menu); };
}

// FormShow does not run here, so no suppliers or categories are loaded and the list covers all
// products, the choice Build leaves checked. An exception from the read passes through to the
// caller, and the form is destroyed on the way.
void MailStockLowUnseen() {
  TStockLowForm form;
  form.MailTheStockLowReport();
}

}  // namespace analysis
