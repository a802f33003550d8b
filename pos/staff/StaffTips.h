#pragma once
// The tips of a period for the staff pages and the payslip: card tips (a non-cash payment above the sale's
// total) and cash tips (the tip column of cash payments), of one drawer or of every drawer (0). They run
// the cash-up's own statement (cashup::TipTotalsSql), so a slip and a cash-up never differ. Database
// errors throw platform::Exception.

#include <QtCore/QDateTime>

#include "platform/Currency.h"

class TFDQuery;

namespace staff {

// Each runs the tip statement on the caller's scratch query: the query is closed and given the statement
// and its values first, and is left open on its one row.
platform::Currency CardTipTotal(int pDrawer, TFDQuery& pQuery, const QDateTime& pStart, const QDateTime& pEnd);
platform::Currency CashTipTotal(int pDrawer, TFDQuery& pQuery, const QDateTime& pStart, const QDateTime& pEnd);

}  // namespace staff
