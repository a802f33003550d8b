/*
 * Makes an empty titled chart once and then fills it with bars as often as needed. Each drawing
 * clears the previous series and axes first, so the same widget can be redrawn with new figures; a
 * widget that is not a QChartView is left alone.
 */
#include "pos/cashup/SummaryCharts.h"

#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>
#include <algorithm>

QWidget* NewSummaryChart(QWidget* parent, const QString& title) {
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->legend()->hide();
  chart->setMargins(QMargins(2, 2, 2, 2));
  auto* view = new QChartView(chart, parent);
  view->setRenderHint(QPainter::Antialiasing);
  return view;
}

void DrawSummaryChart(QWidget* widget, const std::vector<std::pair<QString, double>>& bars, const QColor& color,
                      std::function<void(int)> pOnClick) {
  auto* view = qobject_cast<QChartView*>(widget);
  if (!view) return;
  QChart* chart = view->chart();
  chart->removeAllSeries();
  // removeAxis hands ownership back to the caller, so without the delete each redraw would leave
  // its old axes behind.
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
  auto* set = new QBarSet(chart->title());
  set->setColor(color);
  QStringList keys;
  // Credit notes can leave a bar below zero.
  double top = 0, bottom = 0;
  for (const auto& [label, value] : bars) {
    *set << value;
    keys << label;
    top = std::max(top, value);
    bottom = std::min(bottom, value);
  }
  if (pOnClick) QObject::connect(set, &QBarSet::clicked, set, [pOnClick](int index) { pOnClick(index); });
  auto* series = new QBarSeries;
  series->append(set);
  chart->addSeries(series);
  auto* x = new QBarCategoryAxis;
  x->append(keys);
  chart->addAxis(x, Qt::AlignBottom);
  series->attachAxis(x);
  auto* y = new QValueAxis;
  // Zero stays in range: bars of -5 and 12 give -5 to 12, and bars that are all zero give 0 to 1.
  y->setRange(bottom, top > bottom ? top : bottom + 1);
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(y);
}
