#pragma once
// Small till settings and services that need no window: the number of slip copies, the fiscal device's
// date, saved form positions and the print counters of a sale.

#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <optional>

namespace devices {

// Copies of a slip: "SlipNoToPrint" of "Slip"; above 50 gives 1, 0 and below come back as they are.
int SlipCopies(int slipNoToPrint);

// "20240131235959" -> "2024/01/31 23:59:59", by position and unchecked.
QString ConvertVSDDate(const QString& pValue);

// Saved position of a form: "<name>_Top" and "<name>_Left" of the registry section "Forms".
void ReadFormPosition(const QString& pFormName, int& pTop, int& pLeft);
void WriteFormPosition(const QString& pFormName, int pTop, int pLeft);

// The sale counters a caller may count up, in the header table that holds the sale (OPENTABLETEMP, else
// OPENTABEL).
bool IsPrintCounterColumn(const QString& pCounter);
// Adds one to the counter (a null counts as 0) of the sale in the caller's transaction; false when the
// column is not one of the counters or no row changed. A database error throws platform::Exception.
bool AddToPrintCounter(QSqlDatabase db, int pOTID, const QString& pCounter);
// The counter of the sale, null as 0; 0 when there is no such sale or the column is not a counter.
int ReadPrintCounter(QSqlDatabase db, int pOTID, const QString& pCounter = QStringLiteral("PRINTCOUNT"));

// The user's discount limit (USERS.DISC) and first name; nullopt when there is no such user.
struct TUserDiscount {
  QString FirstName;
  double Disc = 0;
};
std::optional<TUserDiscount> UserDiscount(QSqlDatabase db, int pUserID);

}  // namespace devices
