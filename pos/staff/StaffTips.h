#pragma once
// The tips of a period for the staff pages and the payslip: card tips (a non-cash payment above the sale's
// total) and cash tips (the tip column of cash payments), of one drawer or of every drawer (0). They are the
// cash-up's own figures (cashup::TipTotals), so a slip and a cash-up never differ. Database errors throw
// platform::Exception.

#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"

namespace staff {

platform::Currency CardTipTotal(const QSqlDatabase& db, int pDrawer, const QDateTime& pStart, const QDateTime& pEnd);
platform::Currency CashTipTotal(const QSqlDatabase& db, int pDrawer, const QDateTime& pStart, const QDateTime& pEnd);

}  // namespace staff
