#pragma once
// Corrections of stored sales from the invoice browser: a header's time, date, T-number, total, drawer,
// patrons and user, the dates of many sales at once, a sold line's name and VAT-inclusive flag, and the
// clean-ups of the permanent tables. Each writes on the caller's transaction (one write unit of the
// screen) and commits nothing; a header is looked for in the current-period table first and, where the
// command may, in the permanent one, and gets LASTUPDATE stamped. What a change replaced is handed back
// for the audit row the screen writes once the unit committed. Database errors reach the caller.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

#include "platform/Currency.h"

namespace invoices {

// Where a corrected header was found.
enum class THeaderSet { None, Current, Permanent };

struct RHeaderChange {
  THeaderSet Set = THeaderSet::None;
  QString OldValue;  // the value replaced, as text for the audit row
  bool Found() const { return Set != THeaderSet::None; }
};

// The time of a current-period sale: OPENTABLETIME, and INVDATESTAMP on the sale's day at that time.
// A sale only in the permanent table is not found.
RHeaderChange ChangeTime(const QSqlDatabase& db, int pOpenTableID, const QTime& pTime, const QDateTime& pNow);

// The day of a sale of either set: OPENTABLEDATE, and INVDATESTAMP on that day at the sale's time. The
// client payment taken with the sale follows (its dates and its cash-book row), and the cash-book amount
// moves from its old month's balance to the new month's.
RHeaderChange ChangeDate(const QSqlDatabase& db, int pOpenTableID, const QDate& pDate, const QDateTime& pNow);

// The T-number, total, patron count or user of a sale of either set; the drawer of a current-period sale.
RHeaderChange SetTableNumber(const QSqlDatabase& db, int pOpenTableID, const QString& pTableNumber,
                             const QDateTime& pNow);
RHeaderChange SetTotal(const QSqlDatabase& db, int pOpenTableID, platform::Currency pTotal, const QDateTime& pNow);
RHeaderChange SetPatrons(const QSqlDatabase& db, int pOpenTableID, int pPatrons, const QDateTime& pNow);
RHeaderChange SetServedBy(const QSqlDatabase& db, int pOpenTableID, int pUserID, const QDateTime& pNow);
RHeaderChange SetDrawer(const QSqlDatabase& db, int pOpenTableID, int pDrawer, const QDateTime& pNow);

// Every current-period sale of the list to one day, each at its own time of day; sales of the permanent
// table are left alone. The number of sales changed.
int ChangeDates(const QSqlDatabase& db, const QList<int>& pOpenTableIDs, const QDate& pDate, const QDateTime& pNow);
// Every sale of the list, in whichever set holds it, moved by pMinutes (earlier when negative): the
// moment it was opened (its day and time) and the moment it was stamped. Each sale once, however often
// it is listed. The number of headers changed.
int ShiftDates(const QSqlDatabase& db, const QList<int>& pOpenTableIDs, int pMinutes, const QDateTime& pNow);

// The proposed shift of "Add minutes": the whole minutes between the two moments, never negative.
int MinutesBetween(const QDateTime& pA, const QDateTime& pB);

// A sold line's name (its product name and invoice description) in both sets, and its sale stamped.
void RenameSoldLine(const QSqlDatabase& db, int pProductsSoldID, int pOpenTableID, const QString& pName,
                    const QDateTime& pNow);

// The VAT-inclusive flag of a sold line in both sets: the sold product's VATINC and the line's amount
// without VAT (pExclOf of its total when the flag is "yes", the total itself otherwise). The flag the line
// had, read from the set that holds it ("" for none); nullopt when neither set holds the line.
std::optional<QString> SetLineVatInc(const QSqlDatabase& db, int pPSLinkID, const QString& pFlag,
                                     const std::function<platform::Currency(platform::Currency total)>& pExclOf);
// "yes" for a flag that is not "yes", else "no".
QString ToggledVatFlag(const QString& pFlag);

// Permanent sales left "open" become "closed". The number changed.
int CloseOpenTransactions(const QSqlDatabase& db, const QDateTime& pNow);
// Permanent headers that nothing belongs to: no sold line, miscellaneous or weighed line, nor payment.
// Both clean-ups probe the candidates the store keeps for them (datamanager/CleanupCandidates.h) and take
// away the candidates that are no more. The number deleted.
int DeleteInvoiceClones(const QSqlDatabase& db);
// The permanent sold lines of products named "Balance invoice" (any case); their sold products stay.
// The number deleted.
int RemoveBalanceEntries(const QSqlDatabase& db);

}  // namespace invoices
