#pragma once
// The items-sold screen's category break-down: the period's goods received set beside its sales per
// category, per reporting group (the category master's GROUPEDBY) or per category and product, with the
// differences and the margins. Plain statements with the period bound, run off the screen's thread.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariantList>

#include "pos/analysis/ItemsSoldQuery.h"

namespace analysis {

// The six kinds of break-down ("categories", "categories_grv", "categories_Grouped", "detail",
// "detail_grv", "detail_Grouped"); any other text is not a kind.
bool IsBreakdownKind(const QString& pType);
// "detail" and "detail_grv" list per category and product in view 16; the others are view 5.
int BreakdownView(const QString& pType);
bool BreakdownHasProduct(const QString& pType);

// The break-down's statement for the period; empty Text for an unknown kind.
TItemsSoldQuery BuildBreakdownQuery(const QString& pType, const QDateTime& pStart, const QDateTime& pEnd);

// The summary panel of a break-down, from its rows.
struct RBreakdownTotals {
  double SoldIncl = 0, SoldExcl = 0, Cost = 0, Profit = 0, Items = 0;
};
RBreakdownTotals BreakdownTotals(const RItemsSold& pRows);

}  // namespace analysis
