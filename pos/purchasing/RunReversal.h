#pragma once
// Reversing a produced run and repairing a run's rounded line quantities, free of widgets. Each writes on
// the current transaction of the connection it is given and commits nothing: the caller runs it as one
// write unit, so that a reversal is booked whole or not at all.

#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>

class TFDConnection;
class TFDTransaction;

namespace stock {
class TStockServices;
}

namespace manufacturing {

inline constexpr const char* kCannotReverse = "Production run can not be reversed";

struct RReverseRequest {
  int RunID = 0;
  QDateTime At;     // every LOGDATE and the run's MAN_LASTUPDATED
  int UserID = 0;   // written on the sheet's lines
};

struct RReverseResult {
  bool Reversed = false;  // false: the run was not "produced" (another till may have reversed it), nothing written
  int SheetID = 0;
  int ComponentsBooked = 0;  // lines whose product went back into stock
  bool MadeProductBooked = false;
};

// Claims the run first ("produced" becomes "reversed" in one statement), then on a "Manufacture" sheet puts
// each line's quantity back (the planned quantity once for a yield run, times the run's quantity otherwise;
// cost lines and products gone are skipped) and takes the run's quantity of the made product out.
RReverseResult ReverseRun(stock::TStockServices& pServices, TFDConnection& pConnection, TFDTransaction& pTransaction,
                          const RReverseRequest& pRun);

// The run's lines stored with quantity 0 get their line cost divided by the cost of the same line in the
// run's own formula (1 when that costs nothing); a line the formula no longer has keeps its 0. Then every
// line of the run with actual quantity 0 takes its quantity as actual and no variance. Returns the lines
// whose quantity was repaired.
int CorrectRounding(const QSqlDatabase& db, int pRunID);

}  // namespace manufacturing
