#pragma once
// Stock movement between two counts without widgets: the counts a period offers, the period a choice of
// counts gives, the sheets that moved stock in it by kind, the summary per product, the movement detail of
// one product or all, and the re-calculation of the system quantities that later counts recorded. Every
// statement binds its values; no id list is pasted into a text.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <functional>

namespace stockcounts {

// The id list of a kind when no sheet of it qualifies: an id no sheet has.
inline constexpr const char* kNoSheets = "(-200)";

// A count offered as opening or closing count.
struct RReconCount {
  int ID = 0;
  QString Name, Kind;
  QDateTime When;  // PROCESS_TIMESTAMP, else DATE_STOCKTAKE
};
// At most 50 completed sheets of the main store, of every kind but price updates and snapshots, dated by
// calendar day from pFrom to pTo; oldest first, or newest first with pNewestFirst.
QList<RReconCount> ReconCounts(const QSqlDatabase& pDb, const QDate& pFrom, const QDate& pTo, bool pNewestFirst);
// One sheet as a count (ID 0 when there is none).
RReconCount ReconCount(const QSqlDatabase& pDb, int pID);
// The count a run nobody watches opens with: the latest completed stock take or quantity snapshot of the
// main store calculated on a day before pDay; ID 0 when there is none.
RReconCount LatestCountBefore(const QSqlDatabase& pDb, const QDate& pDay);

// The period of a summary and the memo that explains it.
struct RReconPeriod {
  int OpenID = 0, CloseID = 0;
  QDateTime Start, End;
  QStringList Memo;
};
// Without an opening count there is no lower bound; without a closing count the period ends today at
// 23:59:59.999; a chosen count bounds it by its processing time.
RReconPeriod ReconPeriod(const QSqlDatabase& pDb, int pOpenID, int pCloseID, const QDate& pToday);

// The kinds of sheet the summary reads, and their column: ADJUSTED for both counts and quantity updates.
struct RReconKind {
  const char* Column;
  QStringList Kinds;
};
const QList<RReconKind>& ReconKinds();

// The qualifying sheets of some kinds: completed, of the main store, dated within the period, with a line
// that moved stock, other than the opening count; "(id, id)" highest first, or kNoSheets.
QString GetSheetIdList(const QSqlDatabase& pDb, const QStringList& pKinds, const RReconPeriod& pPeriod);
struct RSheetLists {
  QString Adjust, WriteOff, Leftover, Damage, Wastage, Consumption, Manufacture, Transfer;
};
RSheetLists LoadSheetLists(const QSqlDatabase& pDb, const RReconPeriod& pPeriod);

// The summary statement: parameters OpenID, CloseID, SDate, EDate. One row per product that moved, by
// category and name.
QString BuildMovementSummarySQL();
// The sheet lines the Adjusted tab lists: those of the period's counts and quantity updates, then those of
// its write-offs; the same parameters.
QString AdjustedLinesSQL();

struct RRows {
  QStringList Fields;
  QList<QVariantList> Rows;
  int Field(const QString& pName) const;
  QVariant Value(int pRow, const QString& pName) const;
};
RRows ReadRows(QSqlQuery& pQuery);
RRows RunMovementSummary(const QSqlDatabase& pDb, const RReconPeriod& pPeriod);

// The movement detail between two calendar days, in the order of its running balance; with a name that is
// not blank only that product's (whole name, any case).
QString MovementDetailSQL(bool pByName);
RRows RunMovementDetail(const QSqlDatabase& pDb, const QDate& pFrom, const QDate& pTo, const QString& pName);

// Re-calculation: each stock take or transfer line of the detail is made to start from the balance before
// it. Writes on pDb (the caller's unit) and returns the number of lines rewritten. The balances of the
// rows after a rewritten line follow it, as the detail read again would show them.
int RecalculateMovement(const QSqlDatabase& pDb, const RRows& pDetail);
// Every summary row whose stock now differs from its closing count, re-calculated over its own detail of
// the two days; returns the lines rewritten. pProgress (may be empty) hears each product done.
int BulkRecalculate(const QSqlDatabase& pDb, const RRows& pSummary, const QDate& pFrom, const QDate& pTo,
                    const std::function<void(int pDone, int pOf)>& pProgress = {});

}  // namespace stockcounts
