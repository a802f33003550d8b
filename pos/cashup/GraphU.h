#pragma once
// "Sales graph excl VAT": the store's net sales without VAT as bars per day, week, month, one weekday or
// one month across the years of a period, with their total, printable.

#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>
#include <QtCore/QDateTime>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <array>
#include <functional>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/cashup/SalesGraph.h"
#include "pos/core/GlowButton.h"

class TGraphForm : public platform::Form {
  Q_OBJECT
public:
  explicit TGraphForm(QWidget* owner = nullptr);

  QDateTime StartDate, EndDate;
  platform::Currency The_Total;
  int sortInt = 3;

  QChartView* ChartView;
  QChart* Chart;
  QStackedBarSeries* Series;
  // One bar set per colour: red, blue, yellow, green; a bar holds its value in its colour's set only.
  std::array<QBarSet*, 4> Sets{};
  QBarCategoryAxis* AxisX;
  QValueAxis* AxisY;
  TAdvGlowButton *BitBtn2, *BitBtn4, *BitBtn5, *BitBtn7, *BitBtn6, *BitBtn1;  // Days, Weeks, Months, Select
                                                                              // date, Print, Close
  QComboBox* DayBox;    // "Mon" .. "Sun"
  QComboBox* MonthBox;  // "January" .. "December"
  QCheckBox* MarkBox;   // "Marks"
  QLineEdit* TotalEdit;  // "Total sales (excl VAT)"
  QLineEdit* PointsPerPageEdit;  // hidden
  // The bars of the last drawing, as drawn.
  std::vector<cashup::RGraphBar> Bars;

  void FormCreate();
  void BitBtn2Click();
  void BitBtn4Click();
  void BitBtn5Click();
  void DayBoxChange();
  void MonthBoxChange();
  void BitBtn7Click();
  void BitBtn6Click();
  void MarkBoxClick();
  void SelectPeriod();
  void ShowTotal();
  void SetChartTitle();
  void ResetPaging();
  // Draws the grouping sortInt again, as its button would.
  void Redraw();

protected:
  // The graph opens on today's sales, not on an empty chart.
  void FormShow() override;

private:
  void Draw(const std::function<cashup::RGraph(const QSqlDatabase&)>& pGroup);
  void ClearBars();
  bool fShownOnce = false;
};
