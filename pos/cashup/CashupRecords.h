#pragma once
// The stored result of cashing up a drawer: the shift rows (FLOATINTILL), the figures of a shift or a day
// (CASHUPTOTALS) and the counted value of each tender (CASHUPDETAILS); how they are written and how the
// rows of one shift are found again. Every function works in the caller's transaction on `db` and does
// not commit.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <optional>
#include <vector>

#include "platform/Currency.h"
#include "pos/cashup/CashupTotals.h"

namespace cashup {

// One FLOATINTILL row.
struct RShiftRow {
  int FLOATID = 0;
  Currency FloatForShift;
  int CregNameID = 0;
  QDateTime ShiftDate, ShiftTime, StartShift, EndShift;
  int UserID = 0;
  Currency ActualAmount, Amount, Difference;
  QString Location;
  bool CashedOff = false;
  QDateTime CashedOffDate;
};

// The zero date a shift not yet cashed off carries: 30 December 1899.
QDateTime ZeroDate();

// Inserts a shift row under a new key from GEN_FLOATINTILL_FLOATID and returns the key.
int InsertShiftRow(const QSqlDatabase& db, RShiftRow row);

// The figures of one CASHUPTOTALS row, in table order from CUT_SHIFTFLOAT.
struct RCashupTotalsRow {
  Currency ShiftFloat, ActualAmount, Difference, Amount, Discounts, Corrections, Tips, Payouts, Turnover, TVat,
      Credits, CVat, CashOnHand, CashSales, CashSales_R, CardSales, CardSales_R, Cheque, Cheque_R, Voucher,
      Voucher_R, Account, Account_R, BankEft, BankEft_R, SnapScan, SnapScan_R, Zapper, Zapper_R, RoomCharge,
      RoomCharge_R, UserTenders, UserTenders_R;
};

// The row of a cash-up as the screen shows its figures: every figure with the two decimals of its box.
RCashupTotalsRow TotalsRowFromFigures(const RCashupFigures& f, Currency shiftFloat);

// Writes one CASHUPTOTALS row (SaveCashupTotals): a "Cashoff" row replaces the row of its shift, a
// "DayTotals" row the open row of its day, keeping their key, GUID and creation time; any other row is
// new. Returns the row's key.
int SaveCashupTotals(const QSqlDatabase& db, const QString& pType, const QString& pLocation, int pDrawer,
                     int pFloatID, const RCashupTotalsRow& figures, const QDateTime& pDate,
                     const QDateTime& pShiftStart, const QDateTime& pShiftEnd, const QDateTime& pCashedOffDate,
                     bool pCashedOff);

// A value counted on the money counter for a tender while the shift runs (shift -1) or for a closed shift:
// a second count of the same tender, drawer, shift and group within the same period updates the first
// row's values; otherwise a row is added. Returns the row's key.
int SaveCountedTender(const QSqlDatabase& db, int pDrawer, int pFloatID, const QString& pTender,
                      Currency pSystemValue, Currency pUserValue, const QDateTime& pShiftStart,
                      const QDateTime& pShiftEnd);

// Finding the rows of a shift again.
std::optional<RShiftRow> LastShift(const QSqlDatabase& db, int pDrawer);
// Highest FLOATID of the drawer; 0 when it has no shift.
int NewestShiftNumber(const QSqlDatabase& db, int pDrawer);
// Shifts of the drawer that ended on a day of the period, with the closing user's name.
struct RShiftListRow {
  RShiftRow Shift;
  QString FirstName, LastName;
};
std::vector<RShiftListRow> ShiftsInPeriod(const QSqlDatabase& db, int pDrawer, const QDate& pFirst,
                                          const QDate& pLast);
std::optional<RShiftRow> ShiftByEnd(const QSqlDatabase& db, const QDateTime& pEndShift, int pDrawer);
std::vector<RShiftRow> ShiftsNotCashedOff(const QSqlDatabase& db);
// CUT_ID of the totals rows of a shift, and of the open day-totals rows of a day.
std::vector<int> TotalsOfShift(const QSqlDatabase& db, int pFloatID);
std::vector<int> TotalsOfDay(const QSqlDatabase& db, const QDate& pDay);

// The money-count row of a shift (CASHDROP): by its shift when pFloatID is above 0, else the drawer's newest
// count of the open shift; "pending" rows only unless pReopen. -1 when there is none.
int GetCashDrop_Float(const QSqlDatabase& db, int pFloatID, int pCreg, bool pReopen);

}  // namespace cashup
