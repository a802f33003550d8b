// The stock movement screen: its controls, the counts and period, the summary and detail, the other tabs
// and the filters.
#include "pos/stockcounts/StockReconU.h"

#include <QtCore/QPointer>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/StockValuation.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

using stockcounts::RRows;

// Quantities come as exact decimal texts; the grids, filters and exports take them as numbers.
const QStringList& NumberFields() {
  // Fields named here are right-aligned by Columns and turned into doubles by ShowRows. A quantity
  // field left out, as ADJUST is, stays as it was read and left-aligned. The list is built once,
  // on the first call.
  static const QStringList fields = {"OPENINGSTOCK", "RECEIVED", "IBT_IN",     "IBT_OUT",   "ADJUSTED",
                                     "WRITEOFF",     "LEFTOVER", "DAMAGE",     "WASTAGE",   "CONSUMPTION",
                                     "MANUFACTURE",  "ITEMSOLD", "THEORETICAL", "CLOSING",  "VARIANCE",
                                     "ADJSUM",       "INSTOCK",  "QUANTITY",   "BALANCE",   "QUANTITYSOLD"};
  return fields;
}

// One grid column in short form. Width may be left out of a brace list and is then 70, so
// {"RECEIVED", "RECEIVED"} gives a column 70 wide.
struct RCol {
  const char* Field;
  const char* Caption;
  int Width = 70;
};

// Turns the short column lists into grid columns. Alignment follows from the field name alone:
// QUANTITY is set to the right, PRODUCTNAME keeps the default.
QList<TColumn> Columns(std::initializer_list<RCol> pCols) {
  QList<TColumn> out;
  for (const RCol& c : pCols) {
    TColumn t;
    t.FieldName = c.Field;
    t.Caption = c.Caption;
    t.Width = c.Width;
    if (NumberFields().contains(c.Field)) t.Alignment = TAlignment::taRightJustify;
    out << t;
  }
  return out;
}

const QColor kLime(Qt::green), kYellow(Qt::yellow);

}  // namespace

// Builds the whole screen in code and connects it, without reading the database. The count lists
// stay empty until FormShow calls ResetMovementPeriod. Start values are mostly set before the
// signals are connected, so they set off no handler; the dates, set last, are guarded by fLoading.
TfrmStockRecon::TfrmStockRecon(QWidget* owner) : platform::Form(owner) {
  setObjectName("TfrmStockRecon");
  setWindowTitle("Stock Movement");
  auto* root = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  root->setMenuBar(menu);
  QMenu* file = menu->addMenu("File");
  CSVExport1 = file->addAction("CSV Export");
  QMenu* print = menu->addMenu("Print");
  PrintSummary1 = print->addAction("Movement Summary");
  QMenu* options = menu->addMenu("Options");
  ReCalculate1 = options->addAction("Re Calculate Movement");
  BulkRecalculate1 = options->addAction("Bulk Recalculate");
  Snapshot1 = menu->addAction("Create Qty Snapshot");
  History1 = menu->addAction("Movement History Reports");
  Hide1 = menu->addAction("Hide");

  auto* top = new QGridLayout;
  cbOpenBalance = new QComboBox(this);
  cbCloseBalance = new QComboBox(this);
  for (QComboBox* b : {cbOpenBalance, cbCloseBalance}) {
    b->setMinimumWidth(260);
    // Sizes the box by its minimum length and not by its longest entry, so a long count name does
    // not widen the form.
    b->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  }
  dp_Start = new QDateEdit(this);
  dp_End = new QDateEdit(this);
  for (QDateEdit* d : {dp_Start, dp_End}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat("dd MMM yyyy");
  }
  btnSummary = new QPushButton("Movement Summary", this);
  btnEmail = new QPushButton("Email", this);
  top->addWidget(new QLabel("Start Date", this), 0, 0);
  top->addWidget(dp_Start, 0, 1);
  top->addWidget(new QLabel("Opening Stock Take", this), 0, 2);
  top->addWidget(cbOpenBalance, 0, 3);
  top->addWidget(btnSummary, 0, 4);
  top->addWidget(new QLabel("End Date", this), 1, 0);
  top->addWidget(dp_End, 1, 1);
  top->addWidget(new QLabel("Closing Stock Take", this), 1, 2);
  top->addWidget(cbCloseBalance, 1, 3);
  top->addWidget(btnEmail, 1, 4);
  top->setColumnStretch(3, 1);
  root->addLayout(top);

  auto* middle = new QHBoxLayout;
  Pages = new QTabWidget(this);
  middle->addWidget(Pages, 1);
  MemoPanel = new QWidget(this);
  auto* memoLayout = new QVBoxLayout(MemoPanel);
  memoLayout->setContentsMargins(0, 0, 0, 0);
  Memo = new QPlainTextEdit(MemoPanel);
  Memo->setReadOnly(true);
  Memo->setFixedWidth(220);
  memoLayout->addWidget(Memo);
  middle->addWidget(MemoPanel);
  root->addLayout(middle, 1);
  Progress = new QProgressBar(this);
  Progress->setVisible(false);
  root->addWidget(Progress);

  // Builds one tab with a button row above a read-only grid, and hands tab, grid and row back
  // through its reference parameters. The grid is given the address of a data set that is a member
  // of the form; the destructor has to undo that link.
  const auto page = [this](const QString& caption, QWidget*& tab, TDBGrid*& grid, TClientDataSet& data,
                           QHBoxLayout*& bar) {
    tab = new QWidget(Pages);
    auto* l = new QVBoxLayout(tab);
    bar = new QHBoxLayout;
    l->addLayout(bar);
    grid = new TDBGrid(tab);
    grid->SetDataSet(&data);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->addWidget(grid, 1);
    Pages->addTab(tab, caption);
  };
  // Shared by all pages: each call of page replaces it with the new tab's row. Widgets for a tab
  // must therefore be added before the next call of page, or they land in the wrong tab.
  QHBoxLayout* bar = nullptr;
  page("Summary", SummaryTab, SummaryGrid, SummaryRows, bar);
  cbQtyField = new QComboBox(SummaryTab);
  cbQtyField->addItems({"", "OPENINGSTOCK", "RECEIVED", "ITEMSOLD", "IBT_IN", "IBT_OUT", "MANUFACTURE", "WRITEOFF",
                        "LEFTOVER", "DAMAGE", "WASTAGE", "CONSUMPTION", "ADJUSTED", "CLOSING", "ADJSUM", "SUPPLIER",
                        "ITEMCODE", "BARCODE", "CATEGORY"});
  // With "<>" and "0" below, the filter starts as ADJSUM <> 0, so a first press of Go asks for the
  // products that were adjusted. The field's change handler is not connected yet, so these three
  // values are set one by one here.
  cbQtyField->setCurrentText("ADJSUM");
  cbQtyOperator = new QComboBox(SummaryTab);
  cbQtyOperator->addItems({"=", "<>", ">", "<", ">= ", "<="});
  cbQtyOperator->setCurrentText("<>");
  edtQtyValue = new QLineEdit("0", SummaryTab);
  edtQtyValue->setMaximumWidth(100);
  auto* go = new QPushButton("Go", SummaryTab);
  auto* rest = new QPushButton("Rest", SummaryTab);
  edtSummaryProduct = new QLineEdit(SummaryTab);
  edtSummaryProduct->setPlaceholderText("Product");
  btnSummaryDetail = new QPushButton("Summary Detail", SummaryTab);
  bar->addWidget(new QLabel("Qty Filter", SummaryTab));
  for (QWidget* w : std::initializer_list<QWidget*>{cbQtyField, cbQtyOperator, edtQtyValue, go, rest})
    bar->addWidget(w);
  bar->addWidget(edtSummaryProduct, 1);
  bar->addWidget(btnSummaryDetail);
  // The first text is the field in the rows, the second only the heading. Colours and filters go
  // by the field: the column headed ACTUAL is CLOSING, and SOLD is ITEMSOLD.
  SummaryGrid->Columns = Columns(
      {{"PRODUCTNAME", "PRODUCTNAME", 180}, {"CATEGORY", "CATEGORY", 100}, {"OPENINGSTOCK", "OPENING"},
       {"RECEIVED", "RECEIVED"},           {"IBT_IN", "IBT IN"},            {"IBT_OUT", "IBT_OUT"},
       {"ADJUSTED", "STOCK ADJ"},          {"WRITEOFF", "WRITEOFF"},        {"LEFTOVER", "LEFTOVER"},
       {"DAMAGE", "DAMAGE"},               {"WASTAGE", "WASTAGE"},          {"CONSUMPTION", "CONSUMPTION"},
       {"MANUFACTURE", "MANUFACTURE"},     {"ITEMSOLD", "SOLD"},            {"THEORETICAL", "THEORETICAL"},
       {"CLOSING", "ACTUAL"},              {"VARIANCE", "VARIANCE"},        {"ADJSUM", "ADJ SUM"},
       {"SUPPLIER", "SUPPLIER", 120},      {"BARCODE", "BARCODE", 100},     {"ITEMCODE", "ITEMCODE", 100}});

  page("Movement Detail", DetailTab, DetailGrid, DetailRows, bar);
  edtMoveForPeriod = new QLineEdit(DetailTab);
  auto* refresh = new QPushButton("Refresh", DetailTab);
  auto* refreshAll = new QPushButton("Refresh Details", DetailTab);
  auto* search = new QPushButton("Search Product", DetailTab);
  btnMovementReport = new QPushButton("Movement Report", DetailTab);
  bar->addWidget(new QLabel("Filter On Product", DetailTab));
  bar->addWidget(edtMoveForPeriod, 1);
  for (QWidget* w : std::initializer_list<QWidget*>{refresh, refreshAll, search, btnMovementReport}) bar->addWidget(w);
  DetailGrid->Columns = Columns({{"PRODUCTNAME", "PRODUCTNAME", 180},
                                 {"TRANDATE", "TRANDATE", 140},
                                 {"REFNUMBER", "REFNUMBER", 160},
                                 {"ADJUST", "MOVE", 50},
                                 {"QUANTITY", "MOVEMENT"},
                                 {"ORIGIN", "ORIGIN", 100},
                                 {"BALANCE", "QTY ON HAND", 90}});
  // Qt builds the right-click menu from the actions added to the grid, so adding DetailExport1
  // below is all it takes to show it.
  DetailGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  DetailExport1 = new QAction("Export To CSV", DetailGrid);
  DetailGrid->addAction(DetailExport1);

  // Adds a product box and a Refresh button to the row that bar points to at the moment of the
  // call, so it has to follow directly on the page call of the same tab.
  const auto filtered = [this, &bar](QWidget* tab, QLineEdit*& edit, const std::function<void()>& refreshWith) {
    edit = new QLineEdit(tab);
    edit->setPlaceholderText("Product");
    auto* button = new QPushButton("Refresh", tab);
    bar->addWidget(edit, 1);
    bar->addWidget(button);
    connect(button, &QPushButton::clicked, this, refreshWith);
  };
  page("Opening Stock", OpeningTab, OpeningGrid, OpeningRows, bar);
  filtered(OpeningTab, edtOpeningFilter, [this] { RefreshOpening(); });
  OpeningGrid->Columns = Columns({{"STOCKTAKEID", "ID", 60},
                                  {"DATE_STOCKTAKE", "DATE", 140},
                                  {"STOCKTAKE", "NAME", 200},
                                  {"STOCKTAKE_TYPE", "TYPE", 100},
                                  {"DESCRIPTION", "DESCRIPTION", 200}});
  page("Received", ReceivedTab, ReceivedGrid, ReceivedRows, bar);
  filtered(ReceivedTab, edtReceivedFilter, [this] { RefreshReceived(); });
  ReceivedGrid->Columns = Columns({{"DATERECEIVED", "DATERECEIVED", 140},
                                   {"POSTDATE", "POSTDATE", 140},
                                   {"INVOICENO", "INVOICENO", 100},
                                   {"PRODUCTNAME", "PRODUCTNAME", 180},
                                   {"QUANTITY", "QUANTITY"},
                                   {"CREDITNOTE", "CREDITNOTE"}});
  page("Adjusted", AdjustedTab, AdjustedGrid, AdjustedRows, bar);
  filtered(AdjustedTab, edtAdjustedFilter, [this] { RefreshAdjusted(); });
  AdjustedGrid->Columns = Columns({{"ADJUSTDATE", "ADJUSTDATE", 140},
                                   {"PRODUCTNAME", "PRODUCTNAME", 180},
                                   {"ADJUSTED", "ADJUSTED"},
                                   {"STOCKTAKE", "STOCKTAKE", 180},
                                   {"STOCKTAKE_TYPE", "TYPE", 100},
                                   {"DATE_STOCKTAKE", "DATE_STOCKTAKE", 140},
                                   {"DESCRIPTION", "DESCRIPTION", 180}});
  page("Items Sold", SoldTab, SoldGrid, SoldRows, bar);
  filtered(SoldTab, edtSoldFilter, [this] { RefreshSold(); });
  SoldGrid->Columns = Columns({{"CATEGORY", "CATEGORY", 120},
                               {"PRODUCTNAME", "PRODUCTNAME", 200},
                               {"QUANTITYSOLD", "Items Sold", 90},
                               {"ORIGIN", "ORIGIN", 100}});
  for (TDBGrid* g : {SummaryGrid, DetailGrid, OpeningGrid, ReceivedGrid, AdjustedGrid, SoldGrid}) g->RefreshGrid();

  // Colours: counts in the theme colour, a closing count that is not the stock now in red.
  SummaryGrid->CellColour = [this](int row, const QString& f) -> std::optional<QColor> {
    // Red applies only when the two quantities differ by more than 0.0005, which absorbs rounding
    // in doubles: 12 against 12.0003 counts as equal, 12 against 11.999 is red. An empty value
    // counts as 0. When they agree, the cell falls through to the colour of the counts below.
    if (f == "CLOSING") {
      const int i = SummaryRows.FieldIndex("INSTOCK"), c = SummaryRows.FieldIndex("CLOSING");
      if (i >= 0 && c >= 0 && std::abs(SummaryRows.Value(row, i).toDouble() - SummaryRows.Value(row, c).toDouble()) > 0.0005)
        return QColor(Qt::red);
    }
    // The theme colour lives on the main form; the fixed colour stands in when there is no main
    // form.
    if (f == "OPENINGSTOCK" || f == "CLOSING") return MainForm ? MainForm->The_CL_Quelto : QColor(0xFB, 0xAD, 0x17);
    if (f == "RECEIVED" || f == "ITEMSOLD") return kLime;
    static const QStringList yellow = {"IBT_IN",  "IBT_OUT", "MANUFACTURE", "WRITEOFF", "LEFTOVER",
                                       "DAMAGE",  "WASTAGE", "CONSUMPTION", "ADJUSTED", "ADJSUM"};
    if (yellow.contains(f)) return kYellow;
    return std::nullopt;
  };
  // The field name is ignored, so a row has one colour across all its columns, chosen by its
  // origin. The origin is put in lower case first, so the texts compared here must be lower case
  // too.
  DetailGrid->CellColour = [this](int row, const QString&) -> std::optional<QColor> {
    const int o = DetailRows.FieldIndex("ORIGIN");
    const QString origin = o < 0 ? QString() : DetailRows.Value(row, o).toString().toLower();
    if (origin == "qtystocktake") return MainForm ? MainForm->The_CL_Quelto : QColor(0xFB, 0xAD, 0x17);
    if (origin == "sold" || origin == "recipe" || origin == "modifier") return kLime;
    if (origin == "supplier") return QApplication::palette().color(QPalette::Button);
    if (origin == "stocktransfer") return kYellow;
    return std::nullopt;
  };

  connect(btnSummary, &QPushButton::clicked, this, [this] { btnSummaryClick(); });
  connect(btnEmail, &QPushButton::clicked, this, [this] { btnEmailClick(); });
  connect(CSVExport1, &QAction::triggered, this, [this] { CSVExport1Click(); });
  connect(PrintSummary1, &QAction::triggered, this, [this] { PrintMovementSummary(); });
  connect(ReCalculate1, &QAction::triggered, this, [this] { ReCalculateMovement(); });
  connect(BulkRecalculate1, &QAction::triggered, this, [this] { BulkRecalculate(); });
  connect(Snapshot1, &QAction::triggered, this, [this] { Snapshot1Click(); });
  connect(History1, &QAction::triggered, this, [this] { History1Click(); });
  connect(Hide1, &QAction::triggered, this, [this] { MemoPanel->setVisible(false); });
  connect(DetailExport1, &QAction::triggered, this, [this] { DetailExport1Click(); });
  connect(btnMovementReport, &QPushButton::clicked, this, [this] { OpenMovementDocument(); });
  connect(DetailGrid, &QAbstractItemView::doubleClicked, this, [this] { OpenMovementDocument(); });
  // A click copies the product of the row into the box, ready for Refresh. setText does not emit
  // textEdited, so the click does not filter the rows shown.
  connect(DetailGrid, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
    const int f = DetailRows.FieldIndex("PRODUCTNAME");
    if (f >= 0 && i.isValid()) edtMoveForPeriod->setText(DetailRows.Value(i.row(), f).toString());
  });
  // A blank name would read the movements of all products; this button ignores it and leaves that
  // to Refresh Details, which clears the box on purpose.
  connect(refresh, &QPushButton::clicked, this, [this] {
    if (!edtMoveForPeriod->text().trimmed().isEmpty()) RunMovementDetail();
  });
  connect(refreshAll, &QPushButton::clicked, this, [this] {
    edtMoveForPeriod->clear();
    RunMovementDetail();
  });
  connect(search, &QPushButton::clicked, this, [this] { SearchProductClick(); });
  connect(btnSummaryDetail, &QPushButton::clicked, this, [this] { SummaryDetailClick(); });
  connect(go, &QPushButton::clicked, this, [this] { QtyFilterGo(); });
  // Clearing the box from code emits no textEdited, so the filter has to be switched off
  // separately. The field, operator and value of the quantity filter stay as they are for the next
  // Go.
  connect(rest, &QPushButton::clicked, this, [this] {
    edtSummaryProduct->clear();
    SummaryRows.SetFiltered(false);
  });
  // Presets operator and value to suit the field. CATEGORY takes "=" and the category of the
  // current summary row, or an empty value when there is no such row; every other field goes back
  // to <> 0. Nothing is filtered until Go is pressed.
  connect(cbQtyField, &QComboBox::currentTextChanged, this, [this](const QString& f) {
    if (f == "CATEGORY") {
      cbQtyOperator->setCurrentText("=");
      // RecNo counts from 1 and Value from 0, so record 1 is row 0; the result is below 0 when
      // there is no current record.
      const int row = SummaryRows.RecNo() - 1, c = SummaryRows.FieldIndex("CATEGORY");
      edtQtyValue->setText(row >= 0 && c >= 0 ? SummaryRows.Value(row, c).toString() : QString());
    } else {
      cbQtyOperator->setCurrentText("<>");
      edtQtyValue->setText("0");
    }
  });
  // Narrows the summary to the category of the row double-clicked. The filter boxes above the grid
  // are not changed to match.
  connect(SummaryGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
    const int c = SummaryRows.FieldIndex("CATEGORY");
    if (c >= 0 && i.isValid()) FilterOn(SummaryRows, "CATEGORY", "=", SummaryRows.Value(i.row(), c).toString());
  });
  // Filters a tab's rows as the user types, without reading the database again. The data set is
  // captured by reference, which holds only because each one passed below is a member of the form
  // and not a local.
  const auto productFilter = [this](QLineEdit* edit, TClientDataSet& data) {
    connect(edit, &QLineEdit::textEdited, this, [this, &data](const QString& t) { FilterOn(data, "PRODUCTNAME", "=", t); });
  };
  productFilter(edtSummaryProduct, SummaryRows);
  productFilter(edtOpeningFilter, OpeningRows);
  productFilter(edtReceivedFilter, ReceivedRows);
  productFilter(edtAdjustedFilter, AdjustedRows);
  productFilter(edtSoldFilter, SoldRows);
  // The detail box filters only while the user types in it; the buttons run the detail from it.
  connect(edtMoveForPeriod, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (edtMoveForPeriod->hasFocus()) FilterOn(DetailRows, "PRODUCTNAME", "=", t);
  });
  for (QDateEdit* d : {dp_Start, dp_End})
    connect(d, &QDateEdit::dateChanged, this, [this] {
      // Each change of a date reloads both count lists and so drops the chosen counts. Code that
      // sets both dates itself raises fLoading and loads once afterwards.
      if (!fLoading) LoadSheetLists();
    });
  connect(Pages, &QTabWidget::currentChanged, this, [this](int index) {
    // An empty list means that no summary has been run since the last reset. A run that found no
    // sheets leaves "(-200)" here, which is not empty, so it does not bring up this message.
    if (Pages->widget(index) == AdjustedTab && gSTID_Adjust.isEmpty() && !fLoading)
      platform::ShowMessage("You need to run movement report for period before you can view this tab");
  });

  const QDate today = platform::Clock::Now().date();
  // Keeps the two setDate calls from querying the database while the form is still being built.
  fLoading = true;
  dp_Start->setDate(today);
  dp_End->setDate(today);
  fLoading = false;
  resize(1000, 700);
}

// The data sets are members and are destroyed before the base class deletes the child grids.
// Without this the grids would for a while point at data sets that no longer exist.
TfrmStockRecon::~TfrmStockRecon() {
  for (TDBGrid* g : {SummaryGrid, DetailGrid, OpeningGrid, ReceivedGrid, AdjustedGrid, SoldGrid}) g->SetDataSet(nullptr);
}

// The connection for reads on the screen's own thread, with StartTransaction called before it is
// handed out. Reads that run through ReadOffThread take the connection of their unit instead.
QSqlDatabase TfrmStockRecon::Db() const {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// Each showing starts again from today's date and blank counts. Only the maximised flag is added,
// so other window states are kept.
void TfrmStockRecon::FormShow() {
  ResetMovementPeriod();
  setWindowState(windowState() | Qt::WindowMaximized);
}

// The STOCKTAKEID behind the chosen entry, or 0 for the blank entry, which the period rules take
// as no count.
int TfrmStockRecon::KeyOf(QComboBox* pBox) const {
  return pBox->currentText().isEmpty() ? 0 : pBox->currentData().toInt();
}

// Puts the screen back to today with no count chosen. The id lists are emptied so that the
// Adjusted tab asks for a new summary. The count lists are loaded by an explicit call at the end,
// because setDate emits no signal when the date is already today.
void TfrmStockRecon::ResetMovementPeriod() {
  gSTID_Adjust.clear();
  gSTID_WriteOff.clear();
  fLoading = true;
  Pages->setCurrentWidget(SummaryTab);
  const QDate today = platform::Clock::Now().date();
  dp_Start->setDate(today);
  dp_End->setDate(today);
  fLoading = false;
  LoadSheetLists();
}

// Fills both boxes from the same range of dates, the opening one oldest first and the closing one
// newest first. After a failed read a box whose list did not arrive holds only its blank entry.
// Both end on the blank entry, whatever was chosen before.
void TfrmStockRecon::LoadSheetLists() {
  QList<stockcounts::RReconCount> opening, closing;
  try {
    opening = stockcounts::ReconCounts(Db(), dp_Start->date(), dp_End->date(), false);
    closing = stockcounts::ReconCounts(Db(), dp_Start->date(), dp_End->date(), true);
  } catch (const platform::Exception& e) {
    if (!fUnattended) platform::ShowMessage("The stock takes could not be read.\n" + e.Message());
  }
  const auto fill = [](QComboBox* box, const QList<stockcounts::RReconCount>& counts) {
    box->clear();
    // The blank entry comes first with key 0, so index 0 means no count and KeyOf returns 0 for
    // it.
    box->addItem(QString(), 0);
    for (const auto& c : counts) box->addItem(c.Name, c.ID);
    box->setCurrentIndex(0);
  };
  fill(cbOpenBalance, opening);
  fill(cbCloseBalance, closing);
}

// Selects by id, since names may repeat. A count from outside the dates shown is added at the end,
// so it can be chosen without moving the dates. A count with ID 0 finds the blank entry and so
// clears the choice.
void TfrmStockRecon::ChooseCount(QComboBox* pBox, const stockcounts::RReconCount& pCount) {
  int i = pBox->findData(pCount.ID);
  if (i < 0) {
    pBox->addItem(pCount.Name, pCount.ID);
    i = pBox->count() - 1;
  }
  pBox->setCurrentIndex(i);
}

// Runs pRead on the connection of a unit off the screen's thread and waits for it. The callers'
// lambdas write to locals by reference, which depends on that wait. They must not touch widgets,
// which Qt allows only on the screen's thread, so callers read the boxes first and show the rows
// afterwards.
bool TfrmStockRecon::ReadOffThread(const std::function<void(const QSqlDatabase&)>& pRead) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A range of 0 to 0 makes Qt show a busy bar without a percentage, since the length of the read
  // is not known.
  Progress->setRange(0, 0);
  Progress->setVisible(true);
  btnSummary->setEnabled(false);
  const QString error = RunWriteUnitOffThreadWaiting([&](TOffThreadUnit& unit) { pRead(unit.Db()); }, {});
  // The button, bar and cursor are restored before the error is looked at, so a message box does
  // not appear under a wait cursor.
  btnSummary->setEnabled(true);
  Progress->setVisible(false);
  QApplication::restoreOverrideCursor();
  if (error.isEmpty()) return true;
  // With nobody at the screen a message box would wait for an answer that never comes, so the
  // error goes to the log instead.
  if (fUnattended) {
    if (MainForm) MainForm->LogError("Stock movement: " + error, -1, "Stock movement");
  } else {
    platform::ShowMessage("The stock movement could not be read.\n" + error);
  }
  return false;
}

// Puts freshly read rows into a tab. Quantities are converted in a copy before SetData, so that
// they compare as numbers: as texts "10" sorts before "9". An exact text such as "2.500" becomes
// 2.5 for display only; the caller's rows keep the text.
void TfrmStockRecon::ShowRows(TClientDataSet& pData, TDBGrid* pGrid, const RRows& pRows) {
  QList<QVariantList> rows = pRows.Rows;
  QList<int> numbers;
  for (int f = 0; f < pRows.Fields.size(); ++f)
    if (NumberFields().contains(pRows.Fields[f])) numbers << f;
  for (QVariantList& row : rows)
    for (int f : numbers)
      if (!row[f].isNull()) row[f] = row[f].toDouble();
  pData.SetData(pRows.Fields, rows);
  pData.First();
  pGrid->ClearSelection();
  pGrid->RefreshGrid();
}

// Reads the boxes, then on the worker derives the period, the sheet lists and the rows in that
// order, as the later two need the period. Results go to locals and reach the members only on
// success: a failed read keeps the previous period, lists and rows, though the memo is already
// empty.
bool TfrmStockRecon::RunMovementSummary() {
  Pages->setCurrentWidget(SummaryTab);
  Memo->clear();
  const int open = KeyOf(cbOpenBalance), close = KeyOf(cbCloseBalance);
  // Only the opening count is required. A blank closing box passes 0, and the period then runs to
  // the end of today.
  if (cbOpenBalance->currentText().isEmpty()) {
    if (!fUnattended) platform::ShowMessage("Please select opening stocktake");
    return false;
  }
  stockcounts::RReconPeriod period;
  stockcounts::RSheetLists lists;
  RRows rows;
  const QDate today = platform::Clock::Now().date();
  if (!ReadOffThread([&](const QSqlDatabase& db) {
        period = stockcounts::ReconPeriod(db, open, close, today);
        lists = stockcounts::LoadSheetLists(db, period);
        rows = stockcounts::RunMovementSummary(db, period);
      }))
    return false;
  // RefreshAdjusted binds this stored period and not the date boxes, so that tab matches the last
  // summary even if the dates have been changed since.
  Period = period;
  Memo->setPlainText(period.Memo.join('\n'));
  gSTID_Adjust = lists.Adjust;
  gSTID_WriteOff = lists.WriteOff;
  gSTID_Leftover = lists.Leftover;
  gSTID_Damage = lists.Damage;
  gSTID_Wastage = lists.Wastage;
  gSTIDConsumption = lists.Consumption;
  gSTID_Manufacture = lists.Manufacture;
  gSTID_Transfer = lists.Transfer;
  ShowRows(SummaryRows, SummaryGrid, rows);
  return true;
}

// Reads the movements between the two calendar days in the date boxes, not the period of the
// counts; a blank name gives all products.
void TfrmStockRecon::RunMovementDetail() {
  const QString name = edtMoveForPeriod->text();
  const QDate from = dp_Start->date(), to = dp_End->date();
  RRows rows;
  if (!ReadOffThread([&](const QSqlDatabase& db) { rows = stockcounts::RunMovementDetail(db, from, to, name); })) return;
  // Typing in the product box may have left a filter on. It is dropped before the new rows are
  // shown, so that it cannot hide some of them. After a failed read the old rows and their filter
  // stay.
  DetailRows.SetFiltered(false);
  ShowRows(DetailRows, DetailGrid, rows);
}

// The filter itself belongs to the main form; without one the call does nothing and the rows stay
// as they are.
void TfrmStockRecon::FilterOn(TClientDataSet& pData, const QString& pField, const QString& pOp, const QString& pValue) {
  if (MainForm) MainForm->Filter_Grid(pField, pOp, pValue, &pData, false);
}

void TfrmStockRecon::QtyFilterGo() {
  const QString field = cbQtyField->currentText();
  if (field.isEmpty() || !MainForm) return;
  // One entry of the operator list carries a trailing blank, so the text is trimmed: ">= " is
  // passed on as ">=".
  MainForm->Filter_Grid(field, cbQtyOperator->currentText().trimmed(), edtQtyValue->text(), &SummaryRows, true);
}

// Takes the product of the current summary row into the detail box and reads its movements. The
// name must be set first, because RunMovementDetail reads it from the box. The days come from the
// date boxes, which need not match the period of the summary.
void TfrmStockRecon::SummaryDetailClick() {
  const int row = SummaryRows.RecNo() - 1, f = SummaryRows.FieldIndex("PRODUCTNAME");
  if (SummaryRows.IsEmpty() || row < 0 || f < 0) {
    platform::ShowMessage("Select a product");
    return;
  }
  edtMoveForPeriod->setText(SummaryRows.Value(row, f).toString());
  RunMovementDetail();
  Pages->setCurrentWidget(DetailTab);
}

// For statements with "?" marks: pParams must hold the values in the order of the marks. The rows
// are copied out inside the lambda, while the unit's connection is in use.
void TfrmStockRecon::ShowQuery(TClientDataSet& pData, TDBGrid* pGrid, const QString& pSql, const QVariantList& pParams) {
  RRows rows;
  if (!ReadOffThread([&](const QSqlDatabase& db) {
        QSqlQuery q = ExecSql(db, pSql, pParams);
        rows = stockcounts::ReadRows(q);
      }))
    return;
  ShowRows(pData, pGrid, rows);
}

// Shows the one count that precedes the start date. With a start of 5 March, a count calculated on
// 4 March at 23:59 qualifies and one at 00:00 on 5 March does not. Among those, the latest
// DATE_STOCKTAKE wins; on a tie the descending type puts snapShotAll before qtyStockTake.
void TfrmStockRecon::RefreshOpening() {
  ShowQuery(OpeningRows, OpeningGrid,
            "select first 1 s.STOCKTAKEID, s.DATE_STOCKTAKE, s.STOCKTAKE, s.STOCKTAKE_TYPE, s.DESCRIPTION from "
            "STOCKTAKES s where upper(s.MOVED_FROM) = 'MAIN STORE' and s.PROCESS_STATUS = 'Complete' and "
            "s.STOCKTAKE_TYPE in ('snapShotAll', 'qtyStockTake') and s.DATE_CALCULATE < ? order by "
            "s.DATE_STOCKTAKE desc, s.STOCKTAKE_TYPE desc",
            {QDateTime(dp_Start->date(), QTime(0, 0))});
}

// The end is exclusive at midnight of the day after: 1 to 3 March reads up to, but not including,
// 4 March 00:00, so no time on the last day is lost. A credit note always counts as negative,
// whether 5 or -5 was stored, as both become -5.
void TfrmStockRecon::RefreshReceived() {
  ShowQuery(ReceivedRows, ReceivedGrid,
            "select g.DATERECEIVED, g.POSTDATE, g.INVOICENO, g.PRODUCTNAME, iif(g.CREDITNOTE = 'yes', "
            "-abs(g.QUANTITY), g.QUANTITY) QUANTITY, g.CREDITNOTE from GOODSRECIEVED g where g.POSTDATE >= ? and "
            "g.POSTDATE < ? order by g.PRODUCTNAME",
            {QDateTime(dp_Start->date(), QTime(0, 0)), QDateTime(dp_End->date().addDays(1), QTime(0, 0))});
}

void TfrmStockRecon::RefreshAdjusted() {
  if (gSTID_Adjust.isEmpty()) {
    platform::ShowMessage("You need to run movement report for period before you can view this tab");
    return;
  }
  // A copy taken on the screen's thread, so the worker does not read a member of the form.
  const stockcounts::RReconPeriod period = Period;
  RRows rows;
  if (!ReadOffThread([&](const QSqlDatabase& db) {
        QSqlQuery q(db);
        // The rows are read once from first to last, so the driver need not keep them for going
        // back. Qt wants this set before the statement is prepared.
        q.setForwardOnly(true);
        const QString sql = stockcounts::AdjustedLinesSQL();
        if (!q.prepare(sql)) ThrowStatementFailure(db, q, sql);
        q.bindValue(":SDate", period.Start);
        q.bindValue(":EDate", period.End);
        q.bindValue(":OpenID", period.OpenID);
        if (!q.exec()) ThrowStatementFailure(db, q, sql);
        rows = stockcounts::ReadRows(q);
      }))
    return;
  ShowRows(AdjustedRows, AdjustedGrid, rows);
}

void TfrmStockRecon::RefreshSold() {
  // Here the end is inclusive, so it is the last millisecond of the end date and not the next
  // midnight, as in RefreshReceived.
  const QDateTime start(dp_Start->date(), QTime(0, 0)), end(dp_End->date(), QTime(23, 59, 59, 999));
  RRows rows;
  // The text names its period in every part: bound by name, each place gets it (values bound by
  // position reach only the first place of a name).
  if (!ReadOffThread([&](const QSqlDatabase& db) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const QString sql = stock::SoldIncModRecipeSql();
        if (!q.prepare(sql)) ThrowStatementFailure(db, q, sql);
        q.bindValue(":SDate", start);
        q.bindValue(":EDate", end);
        if (!q.exec()) ThrowStatementFailure(db, q, sql);
        rows = stockcounts::ReadRows(q);
      }))
    return;
  ShowRows(SoldRows, SoldGrid, rows);
}
