// The "Management Summary" tab: the period's business figures over all drawers, its two bar charts, and
// the summary, corrections and products-per-hour reports.
#include <QtCore/QLocale>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>

#include "platform/Dialogs.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/ManagementSummary.h"
#include "pos/cashup/SummaryCharts.h"
#include "pos/clients/ViewClientU.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/SelectDateU.h"
#include "pos/stockservices/PinfoU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "pos/purchasing/GoodsRecievedU.h"

using platform::Currency;
using platform::ReportBandType;
using platform::ReportHAlign;

namespace {

// Starts the main transaction before handing out the connection, so the computing functions that
// receive it need not do so.
QSqlDatabase StoreDb() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// A field that cannot be read comes back empty. For "VATReg" that has a consequence:
// RefreshSummary then treats the company as not registered for VAT.
QString CompanyField(const char* field) {
  if (!MainForm) return QString();
  try {
    return MainForm->Get_CompInfo(field);
  } catch (const std::exception&) {
    return QString();
  }
}

bool Allowed(int pRight) { return !MainForm || MainForm->CheckAccess(pRight, MainForm->The_UserID, true); }

QString Text(Currency c) { return c.Format(2); }

// The groups of the tab: box name and caption, in order.
struct RBox {
  // Serves as the widget's object name and as its key in SummaryBoxes, so it must be unique across
  // the four groups and match the names used in RefreshSummary.
  const char* Name;
  const char* Caption;
};
// The position in the list is the row on screen. BuildSummaryTab places its small buttons by row
// number (0, 7, 9, 10 and 11 here), so a box inserted in between shifts them to the wrong figure.
const RBox kSales[] = {{"edtSumSale", "Gross Sales Incl"},        {"edtSumInvCount", "Cust Count"},
                       {"edtSumItemCount", "Item Count"},         {"edtSumBasket", "Avg Cust Spend"},
                       {"edtSumAvgItemPrice", "Avg Item Price"},  {"edtGrossSalesExcl", "Gross Sales Excl"},
                       {"edtCostOfSale", "Cost Of Sales"},        {"edtSumProfit", "Gross Profit Value"},
                       {"edtSumGP", "Gross Profit GP%"},          {"edtSumClientOwing", "Clients Owing"},
                       {"edtSumSupplierOwing", "Suppliers Owing"}, {"edtSumSupplierPurchase", "Purchases Inc VAT"}};
// Rows 0 and 2 carry buttons too. The purchases figure is shown as the net one, and the supplier
// invoice box is that net less the credit notes: a net of 900 with credit notes of -100 shows
// 1000.
const RBox kStock[] = {{"edtSumStockHolding", "Stock holding"},    {"edtStockClose", "Closing Holding"},
                       {"edtStockOpen", "Opening Stock"},          {"edtSupPurchase", "Supplier Invoice"},
                       {"edtSupCredit", "Supplier Credits"},       {"edtSupPurchase_2", "Net Purchases"},
                       {"edtCostOfSale_2", "Cost Of Sales"},       {"edtMoveClose", "**Closing Stock"},
                       {"edtOperatingCost", "Operating Cost"},     {"edtGrossSalesExcl_2", "Gross Sales Excl"},
                       {"edtOpProfit", "Operating Profit"},        {"edtOperatingGP", "Operating GP%"}};
// The first seven boxes are filled through the type table below; the manufacture and transfer
// boxes have their own fields in the summary.
const RBox kMovement[] = {{"edtConsumption", "Consumption"},           {"edtqtyUpdate", "Qty Adjust"},
                          {"edtThePendingQtyUpdate", "Stock Take"},    {"edtThe_StockWriteOff", "Write Off"},
                          {"edtThe_StockLeftover", "Leftover"},        {"edtThe_StockDamage", "Damage"},
                          {"edtThe_StockWastage", "Wastage"},          {"edtThe_StockMan_In", "Manufacture In"},
                          {"edtThe_StockMan_Out", "Manufacture Out"},  {"edtThe_StockTransfer_In", "Transfer In"},
                          {"edtThe_StockTransfer_Out", "Transfer Out"}};
// The total box is the sum of the three above it, worked out in RefreshSummary.
const RBox kCorrections[] = {{"edtCorrectVoid_C", "Corrections"}, {"edtCorrectVoid", "Voids"},
                             {"edtCorrectWastage", "Wastage"},     {"edtCorrectTotal", "Total"}};

// The stock-sheet type behind each movement box.
const std::pair<const char*, const char*> kMovementTypes[] = {
    {"Consumption", "edtConsumption"}, {"qtyUpdate", "edtqtyUpdate"},   {"qtyStockTake", "edtThePendingQtyUpdate"},
    {"WriteOff", "edtThe_StockWriteOff"}, {"Leftover", "edtThe_StockLeftover"}, {"Damage", "edtThe_StockDamage"},
    {"Wastage", "edtThe_StockWastage"}};

// A report of caption and value lines under a title, the company and the period.
platform::PreparedReport TwoColumnReport(const QString& title, const QStringList& head,
                                         const std::vector<std::pair<QString, QString>>& lines) {
  platform::Report r;
  r.name = title;
  r.jobTitle = title;
  // The band grows with its heading lines: two of them, company and period, give 8 + 5 * 2 = 18.
  auto& t = r.AddBand("Title", ReportBandType::ReportTitle, 8 + 5 * double(head.size()));
  auto& m = t.AddMemo("TitleMemo", 0, 0, 190, 7, title);
  m.font.bold = true;
  m.font.pointSize = 12;
  // Square brackets mark an expression in a memo, as in "[C]" below, so they are switched off here
  // and a company name containing brackets prints as it is.
  for (int i = 0; i < head.size(); ++i)
    t.AddMemo("Head" + QString::number(i), 0, 8 + 5 * i, 190, 5, head[i]).allowExpressions = false;
  std::vector<QVariantMap> rows;
  for (const auto& [caption, value] : lines) rows.push_back({{"C", caption}, {"V", value}});
  // The report holds only a pointer to this local source, so Prepare must run before the function
  // returns, as it does in the last line.
  platform::ReportListDataSource source(rows);
  // The band repeats for each row, with C as the caption and V as the value.
  auto& d = r.AddBand("Lines", ReportBandType::MasterData, 5);
  d.dataSource = "Lines";
  d.AddMemo("Caption", 0, 0, 110, 5, "[C]");
  d.AddMemo("Value", 110, 0, 60, 5, "[V]").hAlign = ReportHAlign::Right;
  r.SetDataSource("Lines", &source);
  r.AddBand("End", ReportBandType::Summary, 7).AddMemo("EndMemo", 0, 1, 190, 5, "==END==");
  return r.Prepare();
}

}  // namespace

void TCashOffForm::BuildSummaryTab() {
  auto* v = new QVBoxLayout(TabManagement);
  v->setContentsMargins(4, 4, 4, 4);
  v->setSpacing(3);
  auto* groups = new QHBoxLayout;
  // Builds one group from its table and registers each box in SummaryBoxes, which RefreshSummary
  // fills and the reports read. The layout is returned so that buttons can be added to it.
  const auto group = [this, groups](const QString& title, const auto& boxes) {
    auto* box = new QGroupBox(title, TabManagement);
    auto* g = new QGridLayout(box);
    g->setVerticalSpacing(1);
    g->setContentsMargins(4, 2, 4, 2);
    int r = 0;
    for (const RBox& b : boxes) {
      auto* e = new QLineEdit(box);
      e->setObjectName(b.Name);
      e->setReadOnly(true);
      e->setAlignment(Qt::AlignRight);
      e->setFixedWidth(84);
      SummaryBoxes[b.Name] = e;
      auto* caption = new QLabel(b.Caption, box);
      // This caption is kept because RefreshSummary rewrites it with the date of the holding, and
      // the printed summary takes it from the label.
      if (QLatin1String(b.Name) == QLatin1String("edtSumStockHolding")) lbStockHolding = caption;
      g->addWidget(caption, r, 0, Qt::AlignRight);
      g->addWidget(e, r++, 1);
    }
    groups->addWidget(box);
    return g;
  };
  QGridLayout* sales = group("Sales", kSales);
  QGridLayout* stock = group("Stock", kStock);
  group("Stock Movement", kMovement);
  QGridLayout* corrections = group("Corrections", kCorrections);
  btnSummaryRefresh = new TAdvGlowButton("Refresh", TabManagement);
  btnPrintSummary = new TAdvGlowButton("Print", TabManagement);
  // Printing stays off until a refresh, since the reports read the boxes and LastSummary, which
  // are empty before that.
  btnPrintSummary->setEnabled(false);
  // The four corrections boxes take rows 0 to 3, so the buttons go below them in rows 5 and 6, and
  // the stretch in row 7 keeps everything at the top.
  corrections->addWidget(btnSummaryRefresh, 5, 0, 1, 2);
  corrections->addWidget(btnPrintSummary, 6, 0, 1, 2);
  corrections->setRowStretch(7, 1);
  v->addLayout(groups);
  v->addStretch(1);
  // Built along with this tab because one RefreshSummary fills both, and it needs the grids,
  // charts and hour box of the other tab to exist.
  BuildTop10Tab();

  // The small buttons beside the figures open the screens behind them.
  const auto side = [this](QGridLayout* g, int row, std::function<void()> handler) {
    auto* b = new TAdvGlowButton("...", TabManagement);
    b->setFixedSize(26, 22);
    g->addWidget(b, row, 2);
    // The handler is copied into the connection, as it has to outlive this method, and an
    // exception from the screen it opens ends in a message rather than in Qt's event loop.
    connect(b, &QPushButton::clicked, this, [this, handler] {
      try {
        handler();
      } catch (const std::exception& e) {
        ShowError("The command failed.", e);
      }
    });
  };
  side(sales, 0, [this] { PageControl1->setCurrentWidget(TabSold); });
  side(sales, 7, [this] { AnalyseProducts1Click(); });
  side(sales, 9, [] {
    if (Allowed(32)) clients::ShowViewClients();
  });
  // Suppliers owing and purchases share one screen, so both rows get the same handler.
  const auto suppliers = [this] { purchasing::ShowGoodsRecievedModal(this, QString()); };
  side(sales, 10, suppliers);
  side(sales, 11, suppliers);
  // Tests right 20 before opening the form, which lives on the stack and is gone once the modal
  // call returns.
  const auto holding = [this] {
    if (!Allowed(20)) return;
    TPinfoForm form(this);
    form.ShowModal();
  };
  side(stock, 0, holding);
  side(stock, 2, holding);
  // Asks for a period first, so this button can change the dates of the whole form and not only of
  // this tab.
  connect(btnSummaryRefresh, &QPushButton::clicked, this, [this] {
    try {
      DoPeriodTotals(true);
    } catch (const std::exception& e) {
      ShowError("The summary could not be computed.", e);
    }
  });
  connect(btnPrintSummary, &QPushButton::clicked, this, [this] {
    try {
      PrintSummaryReports(false);
    } catch (const std::exception& e) {
      ShowError("The summary could not be printed.", e);
    }
  });
}

void TCashOffForm::BuildTop10Tab() {
  auto* v = new QVBoxLayout(TabTop10);
  v->setContentsMargins(4, 4, 4, 4);
  v->setSpacing(3);
  auto* lists = new QHBoxLayout;
  // Makes a read-only table that selects whole rows; the last column takes up the spare width.
  const auto grid = [this](const QStringList& columns) {
    auto* g = new QTableWidget(0, int(columns.size()), TabTop10);
    g->setHorizontalHeaderLabels(columns);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
  };
  auto* topBox = new QGroupBox("Top 10", TabTop10);
  auto* tv = new QVBoxLayout(topBox);
  TopTenGrid = grid({"Product", "Qty", "Unit Cost", "Unit Excl", "Total Cost", "Total Retail", "GP", "GP%"});
  TopTenGrid->setObjectName("TopTenGrid");
  tv->addWidget(TopTenGrid);
  // The top ten's eight columns take the room they need; the hour's two the rest.
  lists->addWidget(topBox, 5);
  auto* hourBox = new QGroupBox("Sold Per Hour", TabTop10);
  auto* hv = new QVBoxLayout(hourBox);
  auto* pick = new QHBoxLayout;
  pick->addWidget(new QLabel("Hour", hourBox));
  HourBox = new QComboBox(hourBox);
  HourBox->setObjectName("HourBox");
  HourBox->setMinimumWidth(90);
  pick->addWidget(HourBox);
  pick->addStretch(1);
  hv->addLayout(pick);
  HourProductsGrid = grid({"Product", "Qty"});
  HourProductsGrid->setObjectName("HourProductsGrid");
  hv->addWidget(HourProductsGrid);
  lists->addWidget(hourBox, 2);
  v->addLayout(lists, 1);
  auto* charts = new QHBoxLayout;
  HourChartView = NewSummaryChart(TabTop10, "Sales per hour");
  DayChartView = NewSummaryChart(TabTop10, "Sales per day");
  for (QWidget* c : {HourChartView, DayChartView}) {
    c->setMinimumHeight(120);
    charts->addWidget(c);
  }
  v->addLayout(charts, 1);
  // This signal also fires when code changes the index. A click on a chart bar relies on that, and
  // RefreshSummary has to block it while refilling the box.
  connect(HourBox, &QComboBox::currentIndexChanged, this, [this] { ShowHourProducts(); });
}

// Works only on the rows already in HourProducts and runs no query. The table is emptied first, so
// with no hour selected it stays empty.
void TCashOffForm::ShowHourProducts() {
  HourProductsGrid->setRowCount(0);
  if (HourBox->currentIndex() < 0) return;
  const int hour = HourBox->currentData().toInt();
  int row = 0;
  // The busiest ten of the hour; the list comes busiest first within each hour.
  for (const cashup::RProductsPerHourRow& p : HourProducts) {
    if (p.Hour != hour) continue;
    // Only rows of the chosen hour are counted, so this stops after ten of that hour, however many
    // rows of other hours came before.
    if (row == 10) break;
    HourProductsGrid->insertRow(row);
    auto* qty = new QTableWidgetItem(QString::number(p.Quantity, 'f', 2));
    qty->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    HourProductsGrid->setItem(row, 0, new QTableWidgetItem(p.ProductName));
    // The row number is raised in the last use of the row, after both cells are placed. The table
    // takes ownership of the items.
    HourProductsGrid->setItem(row++, 1, qty);
  }
}

// An unknown name gives an empty text, while the setter in RefreshSummary throws for one.
QString TCashOffForm::SummaryBox(const QString& pName) const {
  const auto it = SummaryBoxes.find(pName);
  return it == SummaryBoxes.end() ? QString() : it->second->text();
}

// Runs the cash-up totals and then this tab for the same period. With pAsk the user picks the
// period; without it the form's current dates are used again.
void TCashOffForm::DoPeriodTotals(bool pAsk) {
  fuserClicked = false;
  CoffFilter = QStringLiteral("NA");
  // The picked dates go into local copies, so cancelling the picker leaves the form's period and
  // figures as they were.
  QDateTime start = StartDate, end = EndDate;
  if (pAsk) {
    TSelectDateForm picker(this);
    if (picker.ShowModal() == platform::mrCancel || !picker.StartDate.isValid()) return;
    start = picker.StartDate;
    end = picker.EndDate;
  }
  // Must come before RefreshSummary, which takes no dates and reads StartDate and EndDate from the
  // form.
  RunPeriodTotals(start, end);
  RefreshSummary();
}

// Computes the summary once and spreads it over the boxes, both charts, the top ten and the hour
// list. The derived figures, such as averages, profit and percentages, are worked out here.
void TCashOffForm::RefreshSummary() {
  fSummaryShownFor = {StartDate, EndDate};
  // The flag is raised just before the call, and the holding is saved before the summary is
  // computed.
  if (MainForm) {
    MainForm->SaveStockHolding = true;
    MainForm->Save_Stock_Holding(false);
  }
  cashup::RSummarySettings settings;
  // Without a main form the rate falls back to 15 percent.
  settings.Per_Vat = MainForm ? MainForm->Per_Vat : 15;
  settings.VatRegistered = CompanyField("VATReg").compare("yes", Qt::CaseInsensitive) == 0;
  btnPrintSummary->setEnabled(true);
  const cashup::RManagementSummary s = cashup::ComputeManagementSummary(StoreDb(), StartDate, EndDate, settings);
  // Kept for the reports, which need the top ten and the void list; neither of these is held in a
  // box.
  LastSummary = s;
  if (DiscountEdit->text().isEmpty()) DiscountEdit->setText(Text(Currency()));
  // at() throws for a name that is not in the four tables, so a misspelt box shows up at the first
  // refresh instead of staying blank.
  const auto set = [this](const char* name, const QString& text) { SummaryBoxes.at(name)->setText(text); };
  // Dividing by zero gives zero: 1500 over 60 customers is 25.00, and a period without customers
  // shows 0.00.
  const auto ratio = [](Currency a, double b) { return Text(b == 0 ? Currency() : Currency::FromDouble(a.ToDouble() / b)); };
  set("edtSumSale", Text(s.GrossSalesIncl));
  set("edtSumInvCount", QString::number(s.CustCount));
  set("edtSumItemCount", QString::number(s.ItemCount, 'f', 2));
  set("edtSumBasket", ratio(s.GrossSalesIncl, s.CustCount));
  set("edtSumAvgItemPrice", ratio(s.GrossSalesIncl, s.ItemCount));
  // Profit uses sales without VAT: sales of 1000 and a cost of 650 give 350, a GP of 35 percent.
  // With no sales the percentage is set to zero rather than divided.
  const Currency profit = s.SalesExcl - s.Cost;
  set("edtSumProfit", Text(profit));
  set("edtSumGP", s.SalesExcl.IsZero() ? Text(Currency()) : Text(Currency::FromDouble(profit.ToDouble() / s.SalesExcl.ToDouble() * 100)));
  set("edtSumClientOwing", Text(s.ClientOwing));
  set("edtSumSupplierOwing", Text(s.SupplierOwing));
  set("edtSumSupplierPurchase", Text(s.PurchasesIncVat));
  set("edtSumStockHolding", Text(s.StockHoldingBefore));
  // The caption names the date of the holding only when there is an amount and a valid date;
  // otherwise it returns to the plain wording, so no earlier date is left standing.
  lbStockHolding->setText(!s.StockHoldingBefore.IsZero() && s.StockHoldingDate.isValid()
                              ? "Stock @ " + QLocale::c().toString(s.StockHoldingDate, "dd MM yyyy")
                              : QStringLiteral("Stock holding"));
  set("edtStockClose", Text(s.ClosingHolding));
  set("edtStockOpen", Text(s.OpeningStock));
  set("edtSupPurchase", Text(s.Purchases - s.CreditNotes));
  set("edtSupCredit", Text(s.CreditNotes));
  set("edtSupPurchase_2", Text(s.Purchases));
  set("edtGrossSalesExcl", Text(s.SalesExcl));
  set("edtGrossSalesExcl_2", Text(s.SalesExcl));
  set("edtCostOfSale", Text(s.Cost));
  set("edtCostOfSale_2", Text(-s.Cost));
  // All movement boxes are zeroed first, because the loop below writes only the types found in
  // this period; the others would keep the amounts of the refresh before.
  for (const RBox& b : kMovement) set(b.Name, Text(Currency()));
  for (const auto& [type, box] : kMovementTypes)
    if (const auto it = s.Movements.find(type); it != s.Movements.end()) set(box, Text(it->second));
  set("edtThe_StockMan_In", Text(s.ManufactureIn));
  set("edtThe_StockMan_Out", Text(s.ManufactureOut));
  set("edtThe_StockTransfer_In", Text(s.TransferIn));
  set("edtThe_StockTransfer_Out", Text(s.TransferOut));
  set("edtMoveClose", Text(s.CalculatedClosing));
  // Operating cost is purchases plus the fall in stock: purchases of 400, opening 1000 and closing
  // 900 give 500. Sales of 800 then leave a profit of 300. When stock has grown, the difference is
  // negative and lowers the cost.
  const Currency operatingCost = s.Purchases + (s.OpeningStock - s.CalculatedClosing);
  const Currency operatingProfit = s.SalesExcl - operatingCost;
  set("edtOperatingCost", Text(operatingCost));
  set("edtOpProfit", Text(operatingProfit));
  // The sales figure is read back from its box, so the percentage rests on the amount as shown
  // with two decimals. 300 on 800 gives 37.50; text that does not parse, or a zero, gives 0.00.
  const auto excl = Currency::Parse(SummaryBox("edtGrossSalesExcl"));
  set("edtOperatingGP", !excl || excl->IsZero()
                            ? Text(Currency())
                            : Text(Currency::FromDouble(operatingProfit.ToDouble() / excl->ToDouble() * 100)));
  set("edtCorrectVoid_C", Text(s.Corrections));
  set("edtCorrectVoid", Text(s.Voids));
  set("edtCorrectWastage", Text(s.Wastage));
  set("edtCorrectTotal", Text(s.Voids + s.Wastage + s.Corrections));
  // The hourly bars and the entries of HourBox both come from s.Hours in the same order, which is
  // why a bar's index can be used directly as the box's index. Sorting or filtering one of them
  // alone would pick the wrong hour.
  std::vector<std::pair<QString, double>> hours, days;
  for (const auto& h : s.Hours) hours.emplace_back(QString::number(h.Key), h.Total.ToDouble());
  for (const auto& d : s.Days) days.emplace_back(QString::number(d.Key), d.Total.ToDouble());
  // A bar of the hourly chart picks its hour's products.
  DrawSummaryChart(HourChartView, hours, Qt::blue, [this](int pIndex) { HourBox->setCurrentIndex(pIndex); });
  DrawSummaryChart(DayChartView, days, Qt::darkGreen);

  // "Sold Per Hour - Top 10": the period's top ten and each hour's products.
  TopTenGrid->setRowCount(int(s.TopTen.size()));
  for (int i = 0; i < int(s.TopTen.size()); ++i) {
    const cashup::RTopSeller& t = s.TopTen[size_t(i)];
    const QStringList cells{t.ProductName,      QString::number(t.Quantity, 'f', 2), Text(t.UnitCost),
                            Text(t.UnitRetailExcl), Text(t.TotalCost),            Text(t.TotalRetail),
                            Text(t.GP),          Text(t.GPPercent)};
    // Column 0 is the product name and stays left-aligned; the others are numbers and go to the
    // right.
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      TopTenGrid->setItem(i, c, item);
    }
  }
  TopTenGrid->resizeColumnsToContents();
  // Loaded before the hour box is filled, as ShowHourProducts at the end filters this list.
  HourProducts = cashup::ProductsPerHour(StoreDb(), StartDate, EndDate);
  // Clearing and refilling the box would otherwise redraw the product table at each change of
  // index. The block lasts to the end of the method and silences the final selection too, so
  // ShowHourProducts is called by hand.
  const QSignalBlocker block(HourBox);
  HourBox->clear();
  // Hour 9 is shown as "09:00" but stored as the number 9, which ShowHourProducts compares with
  // the hour of each row.
  for (const auto& h : s.Hours) HourBox->addItem(QString("%1:00").arg(h.Key, 2, 10, QChar('0')), h.Key);
  // A period without sales hours leaves no selection, and the product table then stays empty.
  HourBox->setCurrentIndex(HourBox->count() > 0 ? 0 : -1);
  ShowHourProducts();
}

// Prints the texts of the boxes rather than computing again, so the paper agrees with the screen.
// It needs a RefreshSummary beforehand.
platform::PreparedReport TCashOffForm::ManagementSummaryReport() const {
  std::vector<std::pair<QString, QString>> lines;
  // One loop can take both tables only because they have the same length, twelve boxes each, and
  // so the same array type. Adding a box to just one of them stops this from compiling; the other
  // two tables have their own loops for that reason.
  for (const auto* group : {&kSales, &kStock})
    for (const RBox& b : *group)
      lines.emplace_back(QLatin1String(b.Name) == QLatin1String("edtSumStockHolding") ? lbStockHolding->text()
                                                                                         : QString(b.Caption),
                         SummaryBox(b.Name));
  for (const RBox& b : kMovement) lines.emplace_back(b.Caption, SummaryBox(b.Name));
  for (const RBox& b : kCorrections) lines.emplace_back(b.Caption, SummaryBox(b.Name));
  // An empty pair prints as a blank line between the sections.
  lines.emplace_back("", "");
  lines.emplace_back("TOP TEN", "");
  // Twelve sold for 480 at a GP of 62.5 percent reads "x12.00" after the name and "480.00  GP
  // 62.50%" in the value column.
  for (const auto& t : LastSummary.TopTen)
    lines.emplace_back(t.ProductName + "  x" + QString::number(t.Quantity, 'f', 2),
                       t.TotalRetail.Format(2) + "  GP " + t.GPPercent.Format(2) + "%");
  // The C locale keeps the period's format the same whatever language the machine is set to.
  const QString period = QLocale::c().toString(StartDate, "dd/MM/yyyy hh:mm") + " - " +
                         QLocale::c().toString(EndDate, "dd/MM/yyyy hh:mm");
  return TwoColumnReport("Management Summary", {CompanyField("Company"), period}, lines);
}

// The single lines come from LastSummary and the totals from the boxes. Both are set by the same
// refresh, so they describe one period.
platform::PreparedReport TCashOffForm::CorrectionsReport() const {
  std::vector<std::pair<QString, QString>> lines;
  for (const auto& v : LastSummary.VoidList)
    lines.emplace_back(v.StaffName + "  " + v.ProductName + "  " + v.Retail.Format(2) + " x " +
                           QString::number(v.Quantity, 'f', 2),
                       v.Total.Format(2));
  lines.emplace_back("", "");
  for (const RBox& b : kCorrections) lines.emplace_back(b.Caption, SummaryBox(b.Name));
  const QString period = QLocale::c().toString(StartDate, "dd/MM/yyyy hh:mm") + " - " +
                         QLocale::c().toString(EndDate, "dd/MM/yyyy hh:mm");
  return TwoColumnReport("Corrections", {CompanyField("Company"), period}, lines);
}

// Finds the printer for a role once and sends all the reports to it in the given order. False
// means that nothing was printed; PrintStaffSales uses this to leave out cutting the paper and
// opening the drawer.
bool TCashOffForm::PrintOnRole(const QString& pRole, const std::vector<platform::PreparedReport>& pReports) {
  int index = -1;
  QString printer;
  // The index is used directly on ListBox1, so it must lie inside the list as well as be found. In
  // silent mode the failure shows only in the return value.
  if (!MainForm || !MainForm->getOverloadedPrinterIndex(index, pRole, printer) || index < 0 ||
      index >= MainForm->ListBox1.size()) {
    if (!gSilent) platform::ShowMessage("Use program options to setup printers");
    return false;
  }
  for (const platform::PreparedReport& r : pReports) r.Print(MainForm->ListBox1[index]);
  return true;
}

void TCashOffForm::PrintSummaryReports(bool pPrint, const QString& pSummaryFile, const QString& pCorrectionsFile) {
  // Both reports are prepared before either is shown, saved or printed, so an error in the second
  // does not leave the first one out on its own.
  const platform::PreparedReport summary = ManagementSummaryReport(), corrections = CorrectionsReport();
  // A preview ignores the file names, and in silent mode nothing happens at all.
  if (!pPrint) {
    if (gSilent) return;
    summary.ShowPreview();
    corrections.ShowPreview();
    return;
  }
  // The summary's file name decides between file and paper. Once it is given nothing is printed,
  // and the corrections are saved only if they have a name of their own.
  if (!pSummaryFile.isEmpty()) {
    // Files need no printer.
    summary.SavePdf(pSummaryFile);
    if (!pCorrectionsFile.isEmpty()) corrections.SavePdf(pCorrectionsFile);
    return;
  }
  PrintOnRole("inv_p", {summary, corrections});
}

// Queries the products again for the form's period instead of using HourProducts, so it does not
// depend on a refresh of the tab. It lists every row returned, not just ten per hour.
void TCashOffForm::PrintProductsPerHour(bool pPrint, const QString& pFile) {
  std::vector<std::pair<QString, QString>> lines;
  for (const cashup::RProductsPerHourRow& r : cashup::ProductsPerHour(StoreDb(), StartDate, EndDate))
    lines.emplace_back(QString("%1:00  ").arg(r.Hour, 2, 10, QChar('0')) + r.ProductName,
                       QString::number(r.Quantity, 'f', 2));
  // Shows the dates only, although the query uses the full start and end times.
  const QString period = QLocale::c().toString(StartDate, "dd/MM/yyyy") + " - " +
                         QLocale::c().toString(EndDate, "dd/MM/yyyy");
  const platform::PreparedReport report =
      TwoColumnReport("Products Sold Per Hour", {CompanyField("Company"), period}, lines);
  if (!pPrint) {
    if (!gSilent) report.ShowPreview();
    return;
  }
  // A file name replaces printing, so this path works on a till without a printer.
  if (!pFile.isEmpty()) report.SavePdf(pFile);
  else PrintOnRole("inv_p", {report});
}
