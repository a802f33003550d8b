#pragma once
// The bar charts of the management summary (Qt Charts, kept to one file).
#include <QtGui/QColor>
#include <QtWidgets/QWidget>
#include <utility>
#include <vector>

QWidget* NewSummaryChart(QWidget* parent, const QString& title);
// Bars of (label, value), in order.
void DrawSummaryChart(QWidget* chart, const std::vector<std::pair<QString, double>>& bars, const QColor& color);
