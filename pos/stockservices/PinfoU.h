#pragma once
// "info...": what the stock on hand is worth at cost and at a chosen price, in four blocks (everything, on
// consignment, raw material, the shop's own stock), and the history of the stock-holding snapshots of a
// period as a list and a bar chart. Opening it takes a snapshot. The inventory cost report prints the
// blocks; the list exports as CSV.

#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>
#include <QtCore/QDateTime>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "platform/Form.h"
#include "pos/cashup/CashOfficeReports.h"
#include "pos/core/DBGrid.h"
#include "pos/core/GlowButton.h"
#include "pos/stockservices/StockValuation.h"

class TPinfoForm : public platform::Form {
  Q_OBJECT
public:
  explicit TPinfoForm(QWidget* owner = nullptr);
  ~TPinfoForm() override;

  // The period of the snapshot history.
  QDateTime StartDate, EndDate;

  // Tool bar: "Select a date", "Export", "Print", "Exit".
  TAdvGlowButton *SelectDateBtn, *ExportBtn, *PrintBtn, *ExitBtn;
  // The price basis: "Retail Price", "Wholesale Price", "OtherPrice".
  QComboBox* ComboBox1;
  // Captioned with the company name.
  QGroupBox* TotalsBox;
  struct RBlock {
    QGroupBox* Box = nullptr;
    QLineEdit *CostExcl = nullptr, *SellingExcl = nullptr, *SellingIncl = nullptr, *GP = nullptr;
  };
  RBlock TotalInventory, OnConsignment, RawMaterial, StockHolding;
  QLabel* BomNote;
  // The snapshot history: "Stockholding", "GP %", "Date Captured"; its popup "Export To CSV".
  TDBGrid* DBGrid1;
  TClientDataSet History;
  QAction* ExportToCSV1;
  QChartView* ChartView;
  QChart* Chart;
  QBarSeries* Series;
  QBarSet* Bars;
  QBarCategoryAxis* AxisX;
  QValueAxis* AxisY;

  // The valuation last shown.
  stock::RStockValue Value;

  void FormCreate();
  void LoadStockHoldingHistory();
  void ShowStockValues();
  void ComboBox1Change();
  void SelectDateBtnClick();
  void ExportBtnClick();
  void PrintBtnClick();
  void ExportToCSV1Click();
  // The price column of the chosen basis.
  QString SellingPriceColumn() const;
  // What the cost report prints: the company, the basis line and the blocks as shown.
  cashup::RCostReportData CostReportData() const;

protected:
  void FormShow() override;

private:
  void ShowError(const QString& pWhat, const std::exception& e);
  void Tell(const QString& pWhat, const QString& pWhy, bool pLost);
  bool fLostTold = false;  // a lost server was told and has not answered since
};
