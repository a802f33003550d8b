#pragma once
// The bar charts of the management summary (Qt Charts, kept to one file).
#include <QtGui/QColor>
#include <QtWidgets/QWidget>
#include <functional>
#include <utility>
#include <vector>

QWidget* NewSummaryChart(QWidget* parent, const QString& title);
// Bars of (label, value), in order; a click on a bar hands its index to pOnClick.
void DrawSummaryChart(QWidget* chart, const std::vector<std::pair<QString, double>>& bars, const QColor& color,
                      std::function<void(int)> pOnClick = {});
