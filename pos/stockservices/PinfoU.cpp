/*
 * Shows what the stock is worth: four blocks of current totals at a chosen price basis, and a grid
 * with a bar chart of saved stock holdings between two dates. Construction ends in FormCreate,
 * which saves a holding; FormShow then sets the month's dates and loads the history followed by
 * the totals. Later the date picker reloads only the history and the price box only the totals.
 * Failures while reading go through ShowError to Tell, and the flag fLostTold, which a successful
 * read resets, keeps a lost connection from being reported repeatedly. Printing takes its figures
 * from the texts on the screen.
 */
#include "pos/stockservices/PinfoU.h"

#include <QtCore/QLocale>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ProgramPictures.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// The two arrays run in parallel: the position of a caption in ComboBox1 selects the column at the
// same position. A new entry has to go into both at the same place, and the bound in
// SellingPriceColumn has to grow with them.
const char* const kBases[] = {"Retail Price", "Wholesale Price", "OtherPrice"};
const char* const kColumns[] = {"RETAILPRICE", "WHOLESALE", "OTHER"};

QString Amount(platform::Currency c) { return c.Format(2); }
QString Percent(double p) { return QString::number(p, 'f', 2); }

// Restoring in the destructor covers early returns and exceptions as well. Qt keeps override
// cursors on a stack, so every set needs its own restore.
struct RWaitCursor {
  RWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~RWaitCursor() { QApplication::restoreOverrideCursor(); }
};

TAdvGlowButton* ToolButton(const QString& caption, const char* picture, QWidget* parent) {
  auto* b = new TAdvGlowButton(caption, parent);
  pictures::ShowOnButton(*b, picture);
  b->setMinimumSize(caption.isEmpty() ? 64 : 110, 58);
  return b;
}

}  // namespace

// Builds the widgets first, connects them next and calls FormCreate last, because FormCreate
// already uses ComboBox1.
TPinfoForm::TPinfoForm(QWidget* owner) : platform::Form(owner) {
  setObjectName("PinfoForm");
  setWindowTitle("info...");
  resize(1000, 720);
  auto* root = new QVBoxLayout(this);

  auto* tools = new QHBoxLayout;
  SelectDateBtn = ToolButton(QString(), "date", this);
  SelectDateBtn->setToolTip("Select a date");
  ExportBtn = ToolButton("Export", "export", this);
  PrintBtn = ToolButton("Print", "print", this);
  ExitBtn = ToolButton("Exit", "GLB_IMG_EXIT", this);
  for (auto* b : {SelectDateBtn, ExportBtn, PrintBtn, ExitBtn}) tools->addWidget(b);
  tools->addStretch(1);
  tools->addWidget(new QLabel("Value at", this));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  for (const char* b : kBases) ComboBox1->addItem(b);
  ComboBox1->setMinimumWidth(170);
  tools->addWidget(ComboBox1);
  root->addLayout(tools);

  TotalsBox = new QGroupBox(this);
  TotalsBox->setObjectName("TotalsBox");
  auto* blocks = new QGridLayout(TotalsBox);
  // Creates one titled group of four read-only fields and stores the pointers in the given RBlock,
  // through which ShowStockValues and CostReportData reach them later.
  const auto block = [this, blocks](RBlock& b, const char* title, int row, int column) {
    b.Box = new QGroupBox(title, TotalsBox);
    auto* form = new QFormLayout(b.Box);
    form->setLabelAlignment(Qt::AlignLeft);
    const auto value = [&](const char* caption) {
      auto* e = new QLineEdit(b.Box);
      e->setReadOnly(true);
      e->setAlignment(Qt::AlignRight);
      e->setMinimumWidth(130);
      form->addRow(caption, e);
      return e;
    };
    b.CostExcl = value("Cost Total Excl VAT");
    b.SellingExcl = value("Selling Total Excl VAT");
    b.SellingIncl = value("Selling Total Incl VAT");
    b.GP = value("GP %");
    blocks->addWidget(b.Box, row, column);
  };
  block(TotalInventory, "Total Inventory", 0, 0);
  block(StockHolding, "Stock Holding", 0, 1);
  block(OnConsignment, "On Consignment", 1, 0);
  block(RawMaterial, "BOM - Raw Material", 1, 1);
  BomNote = new QLabel("**BOM items are remove from this calculation", TotalInventory.Box);
  // The cast relies on the block lambda having given this box a QFormLayout; another layout type
  // there would make it invalid.
  static_cast<QFormLayout*>(TotalInventory.Box->layout())->addRow(BomNote);
  root->addWidget(TotalsBox);

  auto* history = new QHBoxLayout;
  DBGrid1 = new TDBGrid(this);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The names must match those in Columns below, and their order must match the values that
  // LoadStockHoldingHistory puts into each row.
  History.SetData({"TOTALCOST", "GPPER", "DATECAPTURED"}, {});
  DBGrid1->SetDataSet(&History);
  DBGrid1->Columns = {{"TOTALCOST", "Stockholding", 110, TAlignment::taRightJustify},
                      {"GPPER", "GP %", 70, TAlignment::taRightJustify},
                      {"DATECAPTURED", "Date Captured", 150, TAlignment::taLeftJustify}};
  DBGrid1->RefreshGrid();
  DBGrid1->setFixedWidth(380);
  ExportToCSV1 = new QAction("Export To CSV", DBGrid1);
  DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
  DBGrid1->addAction(ExportToCSV1);
  history->addWidget(DBGrid1);

  Chart = new QChart;
  Chart->legend()->hide();
  Series = new QBarSeries;
  Bars = new QBarSet("Stockholding");
  // The series takes ownership of the bar set and the chart that of the series, so Bars and Series
  // are kept only for access and must not be deleted separately.
  Series->append(Bars);
  Chart->addSeries(Series);
  AxisX = new QBarCategoryAxis;
  // Upright dates stay readable on a month of snapshots.
  AxisX->setLabelsAngle(-90);
  AxisY = new QValueAxis;
  AxisY->setLabelFormat("%.0f");
  // The axes have to belong to the chart before the series can be attached to them, so these calls
  // precede attachAxis.
  Chart->addAxis(AxisX, Qt::AlignBottom);
  Chart->addAxis(AxisY, Qt::AlignLeft);
  Series->attachAxis(AxisX);
  Series->attachAxis(AxisY);
  ChartView = new QChartView(Chart, this);
  ChartView->setRenderHint(QPainter::Antialiasing);
  ChartView->setMinimumHeight(220);
  history->addWidget(ChartView, 1);
  root->addLayout(history, 1);

  SetCancelButton(ExitBtn);
  connect(SelectDateBtn, &QPushButton::clicked, this, [this] { SelectDateBtnClick(); });
  connect(ExportBtn, &QPushButton::clicked, this, [this] { ExportBtnClick(); });
  connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
  connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });
  // The activated signal comes only from a choice by the user, so setCurrentIndex in FormCreate
  // does not trigger a valuation. It also fires when the same entry is picked again, which
  // recalculates the totals.
  connect(ComboBox1, QOverload<int>::of(&QComboBox::activated), this, [this] { ComboBox1Change(); });
  connect(ExportToCSV1, &QAction::triggered, this, [this] { ExportToCSV1Click(); });
  FormCreate();
}

// The grid is a child widget and is deleted by the base class after the form's own members are
// gone, so it must let go of History first.
TPinfoForm::~TPinfoForm() { DBGrid1->SetDataSet(nullptr); }

void TPinfoForm::FormCreate() {
  ComboBox1->setCurrentIndex(0);
  if (!MainForm) return;
  // Opening the screen records what the stock is worth now.
  MainForm->SaveStockHolding = true;
  if (MainForm->Save_Stock_Holding(false)) return;
  // Saving reports failure by its result and not by an exception, so the connection is asked here
  // and Tell is called directly instead of ShowError.
  const bool lost = dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost();
  Tell("The stock holding could not be saved.", lost ? QString::fromLatin1(kLostLinkMessage) : QString(), lost);
}

void TPinfoForm::FormShow() {
  const QDate today = platform::Clock::Date();
  // Fills the date range for the current month, which the history load on the next line reads.
  if (MainForm) MainForm->GetMonthDates(StartDate, EndDate, today.year(), today.month(), false);
  LoadStockHoldingHistory();
  ShowStockValues();
}

void TPinfoForm::Tell(const QString& pWhat, const QString& pWhy, bool pLost) {
  // Opening the screen reads three times: a server that is away is told once, not at every read.
  if (pLost && fLostTold) return;
  // An error of another kind clears the flag, so a connection lost after it is reported again.
  fLostTold = pLost;
  platform::MessageDlg(pWhat + "\n" + (pWhy.isEmpty() ? QString() : pWhy + "\n") + "Please try again.",
                       platform::MsgType::Error, platform::mbOK);
}

void TPinfoForm::ShowError(const QString& pWhat, const std::exception& e) {
  const auto* pe = dynamic_cast<const platform::Exception*>(&e);
  // A failure caused by a vanished server may arrive as another exception type, so the connection
  // is asked as well. When it is lost, the fixed message replaces the exception's own text.
  const bool lost = dynamic_cast<const ELinkLost*>(&e) ||
                    (dmDBConnection && (dmDBConnection->QueltoDBConnection.DropIfLost() ||
                                        dmDBConnection->QueltoDBConnection.LinkLost()));
  Tell(pWhat, lost ? QString::fromLatin1(kLostLinkMessage) : pe ? pe->Message() : QString::fromUtf8(e.what()), lost);
}

void TPinfoForm::LoadStockHoldingHistory() {
  RWaitCursor wait;
  // The rows are read into a local list and shown only after the read has succeeded, so an error
  // leaves the grid and chart with their previous contents.
  QList<stock::RStockHolding> rows;
  try {
    if (!dmDBConnection) return;
    dmDBConnection->MainTransaction.StartTransaction();
    rows = stock::StockHoldingHistory(dmDBConnection->QueltoDBConnection.Db(), StartDate.date(), EndDate.date());
    fLostTold = false;
  } catch (const std::exception& e) {
    ShowError("The stock holding history could not be read.", e);
    return;
  }
  QList<QVariantList> data;
  // Values enter the grid as finished text. The C locale keeps the date's form independent of the
  // computer's regional settings.
  for (const stock::RStockHolding& r : rows)
    data << QVariantList{Amount(r.TOTALCOST), Percent(r.GPPER),
                         QLocale::c().toString(r.DATECAPTURED, "dd/MM/yyyy hh:mm:ss")};
  History.SetData(History.FieldNames(), data);
  DBGrid1->ClearSelection();
  DBGrid1->RefreshGrid();

  // One bar per snapshot, the oldest first.
  Bars->remove(0, Bars->count());
  AxisX->clear();
  QStringList labels;
  // Starting both at zero keeps the base line of the bars in the range, and a negative holding
  // extends it downward.
  double high = 0, low = 0;
  // Runs backwards because the rows arrive newest first, while the chart reads from left to right
  // in time.
  for (auto r = rows.crbegin(); r != rows.crend(); ++r) {
    // The category axis keeps one of equal labels: snapshots of one day stay apart by invisible marks.
    QString label = QLocale::c().toString(r->DATECAPTURED, "dd/MM");
    while (labels.contains(label)) label += QChar(0x200B);
    labels << label;
    const double v = r->TOTALCOST.ToDouble();
    Bars->append(v);
    high = std::max(high, v);
    low = std::min(low, v);
  }
  AxisX->append(labels);
  // The tallest bar gets a tenth of headroom: 1000 gives an upper end of 1100. With no rows, or
  // with only zeros, high equals low and the range becomes 0 to 1 instead of having no height.
  AxisY->setRange(low, high > low ? high * 1.1 : low + 1);
  // Round steps read better than the snapshots' own figures.
  AxisY->applyNiceNumbers();
}

void TPinfoForm::ShowStockValues() {
  if (!MainForm) return;
  RWaitCursor wait;
  QString company;
  try {
    MainForm->RefreshAllTables();
    Value = MainForm->CostSellingInStock(SellingPriceColumn());
    fLostTold = false;
    company = MainForm->Get_CompInfo("Company");
  } catch (const std::exception& e) {
    ShowError("The stock could not be valued.", e);
    return;
  }
  // The title also serves as storage: CostReportData takes the company name for the printed report
  // from here.
  TotalsBox->setTitle(company);
  const stock::RValueBlocks b = stock::StockValueBlocks(Value);
  const auto fill = [](RBlock& shown, const stock::RValueBlock& v) {
    shown.CostExcl->setText(Amount(v.CostExcl));
    shown.SellingExcl->setText(Amount(v.SellingExcl));
    shown.SellingIncl->setText(Amount(v.SellingIncl));
    shown.GP->setText(Percent(v.GP));
  };
  fill(TotalInventory, b.TotalInventory);
  fill(OnConsignment, b.OnConsignment);
  fill(RawMaterial, b.RawMaterial);
  fill(StockHolding, b.StockHolding);
}

QString TPinfoForm::SellingPriceColumn() const {
  const int i = ComboBox1->currentIndex();
  // An index outside the array, such as -1 when nothing is selected, falls back to RETAILPRICE.
  return QString::fromLatin1(kColumns[i >= 0 && i < 3 ? i : 0]);
}

void TPinfoForm::ComboBox1Change() { ShowStockValues(); }

void TPinfoForm::SelectDateBtnClick() {
  TSelectDateForm picker(this);
  // Cancelling or returning without a valid start date keeps the present range and the history on
  // the screen.
  if (picker.ShowModal() == platform::mrCancel || !picker.StartDate.isValid()) return;
  StartDate = picker.StartDate;
  EndDate = picker.EndDate;
  LoadStockHoldingHistory();
}

void TPinfoForm::ExportBtnClick() {
  // Passes on the same date range that the grid and chart were loaded with.
  if (MainForm) MainForm->ExportStockHolding(false, StartDate, EndDate);
}

// Copies the displayed texts instead of valuing the stock again, so the paper agrees with the
// figures on the screen even when stock has moved since. Only the print time is taken fresh.
cashup::RCostReportData TPinfoForm::CostReportData() const {
  cashup::RCostReportData d;
  d.Company = TotalsBox->title();
  d.Basis = "Report is based on: " + ComboBox1->currentText();
  d.Printed = platform::Clock::Now();
  const auto section = [](const RBlock& b) {
    return cashup::RCostSection{b.CostExcl->text(), b.SellingExcl->text(), b.SellingIncl->text(), b.GP->text()};
  };
  d.InventoryTotal = section(TotalInventory);
  d.StockHolding = section(StockHolding);
  d.OnConsignment = section(OnConsignment);
  d.RawMaterial = section(RawMaterial);
  return d;
}

void TPinfoForm::PrintBtnClick() {
  // The guard covers collecting the data, preparing the report and showing the preview, so a
  // failure in any of them ends in a message.
  try {
    cashup::CostReport(CostReportData()).Prepare().ShowPreview();
  } catch (const std::exception& e) {
    ShowError("The report could not be shown.", e);
  }
}

void TPinfoForm::ExportToCSV1Click() {
  if (!MainForm) return;
  MainForm->SelectAllRows(DBGrid1);
  MainForm->ClearCSVBOX();
  // The file is saved only when the export reports success.
  if (MainForm->ExportToCSV(DBGrid1, "StockHolding", false, QString())) MainForm->SaveCSV_FILE("StockHolding");
}
