// Branch transfers and requests: the list of their sheets and documents, and the link of a client to a branch.
#include "pos/stockcounts/BranchTransfers.h"

#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace stockcounts {

// Gives one row for each pairing of a sheet with a document, so a sheet with two documents shows
// twice.
QList<RBranchRow> ReadBranchList(const QSqlDatabase& pDb, const QDateTime& pStart, const QDateTime& pEnd) {
  // The document conditions stand in the join and not in the where clause; moved there, they would
  // drop sheets that have no document. The bounds are whole days: a start at 18:00 still includes
  // that morning. Distinct folds rows that are equal in all fields, as when two clients of the
  // same name carry one warehouse id. The sort goes by position: 1 is the sheet date and 17 is
  // BOOKOUTID.
  QSqlQuery q = ExecSql(
      pDb,
      "select distinct s.DATE_STOCKTAKE, s.PROCESS_TIMESTAMP, b.SUPPLIER, b.STATUS, "
      "trim(coalesce(c.COMPANY, '') || ' ' || coalesce(c.FIRSTNAME, '') || ' ' || coalesce(c.LASTNAME, '')), "
      "b.STATUS_BRANCH, s.DESCRIPTION, b.REFERENCE, s.STOCKTAKE, coalesce(b.VAT_TOTAL, 0) + coalesce(b.COST_TOTAL, 0), "
      "s.STOCKTAKE_TYPE, b.REFERENCE_OTHER, s.PROCESS_STATUS, s.STOCKTAKEID, b.BOOKOUTDATE, b.DATECREATED, "
      "b.BOOKOUTID from STOCKTAKES s "
      "left join BOOKOUT b on b.STOCKTAKEID = s.STOCKTAKEID and b.BOOKOUT_TYPE in ('branch transfer', "
      "'branch request', 'vosk transfer', 'vosk request') and b.ORIGIN in ('pos transfer', 'pos request', "
      "'app transfer', 'vosk transfer', 'vosk request') "
      "left join CLIENTDETAILS c on c.WH_GUID = b.TO_WH "
      "where s.STOCKTAKE_TYPE in ('stockTransfer', 'stockRequest') and cast(s.DATE_STOCKTAKE as date) between ? and ? "
      "and s.HIDESTOCKTAKE = false order by 1 desc, 17",
      {pStart.date(), pEnd.date()});
  QList<RBranchRow> rows;
  while (q.next()) {
    RBranchRow r;
    r.DATE_STOCKTAKE = q.value(0).toDateTime();
    r.PROCESS_TIMESTAMP = q.value(1).toDateTime();
    r.SUPPLIER = q.value(2).toString();
    r.STATUS = q.value(3).toString();
    r.CLIENT = q.value(4).toString();
    r.STATUS_BRANCH = q.value(5).toString();
    r.DESCRIPTION = q.value(6).toString();
    r.REFERENCE = q.value(7).toString();
    r.STOCKTAKE = q.value(8).toString();
    // A missing document and one worth nothing both arrive as 0; BOOKOUTID tells them apart.
    r.TRANSFERTOTAL = q.value(9).toDouble();
    r.STOCKTAKE_TYPE = q.value(10).toString();
    r.REFERENCE_OTHER = q.value(11).toString();
    r.PROCESS_STATUS = q.value(12).toString();
    r.STOCKTAKEID = q.value(13).toInt();
    r.BOOKOUTDATE = q.value(14).toDateTime();
    r.DATECREATED = q.value(15).toDateTime();
    // A null would turn into 0, which reads like a real id, so it is mapped to -1.
    r.BOOKOUTID = q.value(16).isNull() ? -1 : q.value(16).toInt();
    rows << r;
  }
  return rows;
}

const QList<RBranchColumn>& BranchColumns() {
  // Built at the first call and kept, so the returned reference stays valid. A field added here
  // needs its own line in BranchValue, or its column stays blank.
  static const QList<RBranchColumn> columns = {
      {"DATE_STOCKTAKE", "DATE", 150},      {"PROCESS_TIMESTAMP", "PROCESSED", 150},
      {"SUPPLIER", "FROM", 180},            {"STATUS", "FROM STATUS", 125},
      {"CLIENT", "RECEIVING", 150},         {"STATUS_BRANCH", "RECEIVE STATUS", 125},
      {"DESCRIPTION", "DESCRIPTION", 300},  {"REFERENCE", "REFERENCE", 300},
      {"STOCKTAKE", "NAME", 300},           {"TRANSFERTOTAL", "TRANSFERTOTAL", 300},
      {"STOCKTAKE_TYPE", "STOCKTAKE_TYPE", 120}, {"REFERENCE_OTHER", "REFERENCE_OTHER", 200},
  };
  return columns;
}

// Answers for the fields in BranchColumns. Other names, even real members such as STOCKTAKEID,
// give an invalid value.
QVariant BranchValue(const RBranchRow& r, const QString& f) {
  if (f == QLatin1String("DATE_STOCKTAKE")) return r.DATE_STOCKTAKE;
  if (f == QLatin1String("PROCESS_TIMESTAMP")) return r.PROCESS_TIMESTAMP;
  if (f == QLatin1String("SUPPLIER")) return r.SUPPLIER;
  if (f == QLatin1String("STATUS")) return r.STATUS;
  if (f == QLatin1String("CLIENT")) return r.CLIENT;
  if (f == QLatin1String("STATUS_BRANCH")) return r.STATUS_BRANCH;
  if (f == QLatin1String("DESCRIPTION")) return r.DESCRIPTION;
  if (f == QLatin1String("REFERENCE")) return r.REFERENCE;
  if (f == QLatin1String("STOCKTAKE")) return r.STOCKTAKE;
  // A sheet without a document shows a blank total instead of 0.
  if (f == QLatin1String("TRANSFERTOTAL")) return r.BOOKOUTID < 0 ? QVariant() : QVariant(r.TRANSFERTOTAL);
  if (f == QLatin1String("STOCKTAKE_TYPE")) return r.STOCKTAKE_TYPE;
  if (f == QLatin1String("REFERENCE_OTHER")) return r.REFERENCE_OTHER;
  return {};
}

bool BranchLinked(const QSqlDatabase& pDb, const QString& pBranchID) {
  return ExecSql(pDb, "select first 1 1 from CLIENTDETAILS where WH_GUID = ?", {pBranchID}).next();
}

// Tries the warehouse id first, then the company name, and creates a client only when both fail,
// so a repeated call with the same id ends at the first step.
TBranchLink LinkBranch(const QSqlDatabase& pDb, const QString& pWarehouseName, const QString& pBranchID, int pUserID) {
  if (BranchLinked(pDb, pBranchID)) return TBranchLink::AlreadyLinked;
  const QDateTime now = platform::Clock::Now();
  // When several clients share the name, the lowest CLIENTID is taken.
  QSqlQuery named = ExecSql(pDb, "select first 1 CLIENTID from CLIENTDETAILS where COMPANY = ? order by CLIENTID",
                            {pWarehouseName});
  if (named.next()) {
    const int id = named.value(0).toInt();
    named.finish();
    // A warehouse id the client carried before is replaced.
    ExecSql(pDb, "update CLIENTDETAILS set WH_GUID = ?, LASTUPDATED = ? where CLIENTID = ?", {pBranchID, now, id});
    return TBranchLink::LinkedExisting;
  }
  named.finish();
  // The key is drawn before the insert because the statement binds it as a value.
  const qint64 id = TdmDBConnection::GetNextGenValue("CLIENTDETAILS", pDb);
  ExecSql(pDb,
          "insert into CLIENTDETAILS (CLIENTID, GUID, COMPANY, WH_GUID, TEL, DATEOFBIRTH, USERID, VIEWADDRESS, "
          "PRICECAT, APPLYVOLUME, APPLYLOYALTY, LASTUPDATED) values (?, ?, ?, ?, '021', ?, ?, 0, 1, true, true, ?)",
          {id, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), pWarehouseName, pBranchID, now.date(),
           pUserID, now});
  return TBranchLink::Created;
}

}  // namespace stockcounts
