#pragma once
// The items-sold screen's stock views: what sales moved through modifiers and recipes, what modifiers alone
// consumed per parent product, and the dated audit of every stock transaction of a period. Plain
// statements with the period bound, run off the screen's thread.

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include "pos/analysis/ItemsSoldQuery.h"

namespace analysis {

// The movement of stock by sales: "Incl Modifiers" (sold lines, modifier options and recipe deductions)
// or "Only Via Modifiers" (which parent's modifiers consumed what); empty Text for another kind.
TItemsSoldQuery BuildMovementQuery(const QString& pKind, const QDateTime& pStart, const QDateTime& pEnd);

// Every stock transaction of the period, dated: supplier invoices and credits, completed stock sheets,
// modifier use and sold lines.
TItemsSoldQuery BuildStockAuditQuery(const QDateTime& pStart, const QDateTime& pEnd);

}  // namespace analysis
