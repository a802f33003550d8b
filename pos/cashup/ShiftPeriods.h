#pragma once
// A drawer's current shift: it begins where the drawer's last closed shift ended (or, for a drawer that
// never closed one, at its first sale) and runs to the present. Periods belong to a drawer, never to a
// cashier. Reads only; works in the caller's transaction on `db`.

#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "platform/Currency.h"

namespace cashup {

struct RShiftStart {
  QDateTime COff_Date;
  int LastFloatID = 0;  // the shift row it was taken from; 0 for a drawer's first shift
};

// The start of the drawer's current shift (Get_Last_cashOff); nullopt when the drawer has neither a shift
// row nor a sale in the current period.
std::optional<RShiftStart> CurrentShiftStart(const QSqlDatabase& db, int pDrawer);

// Whether the drawer has anything to cash off since its shift began (ShiftHasActivity): closed sales and
// cash pay-outs since then, or an expected cash on the screen that is not zero.
bool ShiftHasActivity(const QSqlDatabase& db, int pDrawer, const QDateTime& pFrom, const QDateTime& pNow,
                      platform::Currency pShownExpectedCash);

// Days from start to end rounded up; a clock set a whole day or more behind the last shift gives below 0.
int PeriodDays(const QDateTime& pStart, const QDateTime& pEnd);

}  // namespace cashup
