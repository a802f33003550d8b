#include "pos/invoices/HeaderCorrections.h"

#include <QtCore/QSet>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <cstdlib>

#include "pos/cashup/DrawerMovements.h"
#include "shared/FDConnection.h"

namespace invoices {

namespace {

using platform::Currency;

const char* HeaderTable(THeaderSet set) { return set == THeaderSet::Permanent ? "OPENTABEL" : "OPENTABLETEMP"; }

QString DateText(const QDate& d) { return d.isValid() ? d.toString("dd/MM/yyyy") : QString(); }
QString TimeText(const QTime& t) { return t.isValid() ? t.toString("hh:mm:ss") : QString(); }

// The header of the sale with `columns` read: the current-period table first, then the permanent one
// when `permanentToo`.
struct RHeader {
  THeaderSet Set = THeaderSet::None;
  QVariantList Values;
};

RHeader FindHeader(const QSqlDatabase& db, int id, bool permanentToo, const char* columns) {
  for (THeaderSet set : {THeaderSet::Current, THeaderSet::Permanent}) {
    if (set == THeaderSet::Permanent && !permanentToo) break;
    QSqlQuery q = ExecSql(db, QString("select %1 from %2 where OPENTABLEID = ?").arg(columns, HeaderTable(set)), {id});
    if (!q.next()) continue;
    RHeader h{set, {}};
    for (int i = 0; i < q.record().count(); ++i) h.Values << q.value(i);
    return h;
  }
  return {};
}

void UpdateHeader(const QSqlDatabase& db, THeaderSet set, int id, const QString& assignments, QVariantList values) {
  values << id;
  ExecSql(db, QString("update %1 set %2 where OPENTABLEID = ?").arg(HeaderTable(set), assignments), values);
}

// One column of the header set to a value, LASTUPDATE stamped; the old value as `oldText` makes it.
RHeaderChange SetColumn(const QSqlDatabase& db, int id, bool permanentToo, const char* column, const QVariant& value,
                        const QDateTime& now, const std::function<QString(const QVariant&)>& oldText) {
  const RHeader h = FindHeader(db, id, permanentToo, column);
  if (h.Set == THeaderSet::None) return {};
  UpdateHeader(db, h.Set, id, QString("%1 = ?, LASTUPDATE = ?").arg(column), {value, now});
  return {h.Set, oldText(h.Values.value(0))};
}

QString PlainText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The client payment taken with the sale moves to its new day, and its cash-book row with it: the
// amount leaves the old month's balance of its account and joins the new month's.
void MoveClientPayment(const QSqlDatabase& db, int id, const QDate& day) {
  QSqlQuery down = ExecSql(db, "select first 1 PAYMENTID from CLIENTDOWNPAYMENT where OPENTABLEID = ? order by DOWNID", {id});
  if (!down.next()) return;
  const int paymentId = down.value(0).toInt();
  QSqlQuery payment = ExecSql(db, "select TRANSACTID from CLIENTPAYMENT where PAYMENTID = ?", {paymentId});
  if (!payment.next()) return;
  const int transactId = payment.value(0).toInt();
  ExecSql(db, "update CLIENTPAYMENT set DOWNDATE = ?, DATERECEIVED = ? where PAYMENTID = ?", {day, day, paymentId});
  QSqlQuery book = ExecSql(db, "select ACCID, PAYMENT, AMOUNT, T_DATE from TRANSACT where TRANSACTID = ?", {transactId});
  while (book.next()) {
    const QDate was = book.value(3).toDate();
    if (was.isValid() && was.year() == day.year() && was.month() == day.month()) continue;
    const int account = book.value(0).toInt();
    const QString side = book.value(1).toString();
    const Currency amount = Currency::FromVariant(book.value(2));
    if (was.isValid()) cashup::SetAcc_NameTotal(db, account, side, "yes", amount, QDateTime(was, QTime(0, 0)));
    cashup::SetAcc_NameTotal(db, account, side, "no", amount, QDateTime(day, QTime(0, 0)));
  }
  ExecSql(db, "update TRANSACT set T_DATE = ?, T_DATE_TS = ? where TRANSACTID = ?",
          {day, QDateTime(day, QTime(0, 0)), transactId});
}

QList<int> Distinct(const QList<int>& ids) {
  QList<int> once;
  QSet<int> seen;
  for (int id : ids)
    if (id != 0 && !seen.contains(id)) {
      seen.insert(id);
      once << id;
    }
  return once;
}

}  // namespace

RHeaderChange ChangeTime(const QSqlDatabase& db, int pOpenTableID, const QTime& pTime, const QDateTime& pNow) {
  const RHeader h = FindHeader(db, pOpenTableID, false, "OPENTABLEDATE, OPENTABLETIME, INVDATESTAMP");
  if (h.Set == THeaderSet::None) return {};
  QDate day = h.Values[0].toDate();
  if (!day.isValid()) day = h.Values[2].toDateTime().date();
  UpdateHeader(db, h.Set, pOpenTableID, "OPENTABLETIME = ?, INVDATESTAMP = ?, LASTUPDATE = ?",
               {pTime, QDateTime(day, pTime), pNow});
  return {h.Set, TimeText(h.Values[1].toTime())};
}

RHeaderChange ChangeDate(const QSqlDatabase& db, int pOpenTableID, const QDate& pDate, const QDateTime& pNow) {
  const RHeader h = FindHeader(db, pOpenTableID, true, "OPENTABLEDATE, OPENTABLETIME, INVDATESTAMP");
  if (h.Set == THeaderSet::None) return {};
  QTime time = h.Values[1].toTime();
  if (!time.isValid()) time = h.Values[2].toDateTime().time();
  UpdateHeader(db, h.Set, pOpenTableID, "OPENTABLEDATE = ?, INVDATESTAMP = ?, LASTUPDATE = ?",
               {pDate, QDateTime(pDate, time.isValid() ? time : QTime(0, 0)), pNow});
  MoveClientPayment(db, pOpenTableID, pDate);
  return {h.Set, DateText(h.Values[0].toDate())};
}

RHeaderChange SetTableNumber(const QSqlDatabase& db, int pOpenTableID, const QString& pTableNumber,
                             const QDateTime& pNow) {
  return SetColumn(db, pOpenTableID, true, "TABLENUMBER", NotNullText(pTableNumber), pNow, PlainText);
}

RHeaderChange SetTotal(const QSqlDatabase& db, int pOpenTableID, Currency pTotal, const QDateTime& pNow) {
  return SetColumn(db, pOpenTableID, true, "TOTAL", pTotal.ToVariant(), pNow,
                   [](const QVariant& v) { return Currency::FromVariant(v).Format(2); });
}

RHeaderChange SetPatrons(const QSqlDatabase& db, int pOpenTableID, int pPatrons, const QDateTime& pNow) {
  return SetColumn(db, pOpenTableID, true, "PATRON", pPatrons, pNow, PlainText);
}

RHeaderChange SetServedBy(const QSqlDatabase& db, int pOpenTableID, int pUserID, const QDateTime& pNow) {
  return SetColumn(db, pOpenTableID, true, "USERID", pUserID, pNow, PlainText);
}

RHeaderChange SetDrawer(const QSqlDatabase& db, int pOpenTableID, int pDrawer, const QDateTime& pNow) {
  // Only the drawer: the sale keeps its time stamp, and so the cash-up it belongs to.
  return SetColumn(db, pOpenTableID, false, "CREGNAMEID", pDrawer, pNow, PlainText);
}

int ChangeDates(const QSqlDatabase& db, const QList<int>& pOpenTableIDs, const QDate& pDate, const QDateTime& pNow) {
  int changed = 0;
  for (int id : Distinct(pOpenTableIDs))
    changed += ExecSql(db,
                       "update OPENTABLETEMP set OPENTABLEDATE = ?, INVDATESTAMP = cast(? as date) + "
                       "coalesce(OPENTABLETIME, cast(INVDATESTAMP as time), time '00:00'), LASTUPDATE = ? "
                       "where OPENTABLEID = ?",
                       {pDate, pDate, pNow, id})
                   .numRowsAffected();
  return changed;
}

int ShiftDates(const QSqlDatabase& db, const QList<int>& pOpenTableIDs, int pMinutes, const QDateTime& pNow) {
  // The moment a sale was opened is its day and time together: moved as one, so that a sale of 00:10
  // moved back half an hour lands on the day before, and one of 10:00 stays on its day.
  static const char* kOpened = "(OPENTABLEDATE + coalesce(OPENTABLETIME, time '00:00'))";
  int changed = 0;
  for (int id : Distinct(pOpenTableIDs))
    for (THeaderSet set : {THeaderSet::Current, THeaderSet::Permanent})
      changed += ExecSql(db,
                         QString("update %1 set INVDATESTAMP = dateadd(cast(? as integer) minute to INVDATESTAMP), "
                                 "OPENTABLEDATE = cast(dateadd(cast(? as integer) minute to %2) as date), "
                                 "OPENTABLETIME = iif(OPENTABLETIME is null or OPENTABLEDATE is null, OPENTABLETIME, "
                                 "cast(dateadd(cast(? as integer) minute to %2) as time)), LASTUPDATE = ? "
                                 "where OPENTABLEID = ?")
                             .arg(HeaderTable(set), kOpened),
                         {pMinutes, pMinutes, pMinutes, pNow, id})
                     .numRowsAffected();
  return changed;
}

int MinutesBetween(const QDateTime& pA, const QDateTime& pB) {
  return int(std::llabs(pA.secsTo(pB)) / 60);
}

void RenameSoldLine(const QSqlDatabase& db, int pProductsSoldID, int pOpenTableID, const QString& pName,
                    const QDateTime& pNow) {
  for (const char* t : {"PRODUCTSSOLD", "PRODUCTSSOLDTEMP"})
    ExecSql(db, QString("update %1 set PRODUCTNAME = ?, INVDESCRIPTION = ? where PRODUCTSSOLDID = ?").arg(t),
            {pName, pName, pProductsSoldID});
  for (THeaderSet set : {THeaderSet::Permanent, THeaderSet::Current})
    UpdateHeader(db, set, pOpenTableID, "LASTUPDATE = ?", {pNow});
}

QString ToggledVatFlag(const QString& pFlag) { return pFlag == QLatin1String("yes") ? "no" : "yes"; }

std::optional<QString> SetLineVatInc(const QSqlDatabase& db, int pPSLinkID, const QString& pFlag,
                                     const std::function<Currency(Currency total)>& pExclOf) {
  struct RSet {
    const char* Links;
    const char* Sold;
  };
  std::optional<QString> was;
  for (const RSet& s : {RSet{"SOLDLINKS", "PRODUCTSSOLD"}, RSet{"SOLDLINKSTEMP", "PRODUCTSSOLDTEMP"}}) {
    QSqlQuery line = ExecSql(db,
                             QString("select L.TOTAL, L.PRODUCTSSOLDID, P.VATINC from %1 L left join %2 P on "
                                     "P.PRODUCTSSOLDID = L.PRODUCTSSOLDID where L.PSLINKID = ?")
                                 .arg(s.Links, s.Sold),
                             {pPSLinkID});
    if (!line.next()) continue;
    if (!was) was = NotNullText(line.value(2).toString());
    const Currency total = Currency::FromVariant(line.value(0));
    const Currency excl = pFlag == QLatin1String("yes") ? pExclOf(total) : total;
    const QVariant sold = line.value(1);
    ExecSql(db, QString("update %1 set EXCL = ? where PSLINKID = ?").arg(s.Links), {excl.ToVariant(), pPSLinkID});
    ExecSql(db, QString("update %1 set VATINC = ? where PRODUCTSSOLDID = ?").arg(s.Sold), {pFlag, sold});
  }
  return was;
}

int CloseOpenTransactions(const QSqlDatabase& db, const QDateTime& pNow) {
  return ExecSql(db, "update OPENTABEL set COMMENT = 'closed', LASTUPDATE = ? where COMMENT = 'open'", {pNow})
      .numRowsAffected();
}

// The candidates the store keeps for the clean-ups (CLEANUPCANDIDATES, written by its triggers) are
// probed one by one instead of walking the whole history. A candidate row that no longer names what the
// clean-up looks for goes once its writer ended before the clean-up looked (older than the oldest
// transaction still running): a sale that another till changes meanwhile keeps its own row.

int DeleteInvoiceClones(const QSqlDatabase& db) {
  // A header with anything of a sale, a line of any kind or a payment, is a real sale and stays.
  QSqlQuery q = ExecSql(
      db,
      "execute block returns (GONE integer) as declare H integer; declare HORIZON bigint; begin GONE = 0; "
      "select MON$OLDEST_ACTIVE from MON$DATABASE into :HORIZON; "
      "for select distinct CC_ID from CLEANUPCANDIDATES where CC_KIND = 'H' into :H do begin "
      "if (exists (select 1 from OPENTABEL O where O.OPENTABLEID = :H) "
      "and not exists (select 1 from PAYMENT P where P.OPENTABLEID = :H) "
      "and not exists (select 1 from SOLDLINKS L where L.OPENTABLEID = :H) "
      "and not exists (select 1 from MISALLANIOUS M where M.OPENTABLEID = :H) "
      "and not exists (select 1 from BEANSSOLD B where B.OPENTABLEID = :H)) then begin "
      "delete from OPENTABEL where OPENTABLEID = :H; GONE = GONE + row_count; end "
      "delete from CLEANUPCANDIDATES where CC_KIND = 'H' and CC_ID = :H and CC_TX < :HORIZON; "
      "end suspend; end");
  return q.next() ? q.value(0).toInt() : 0;
}

int RemoveBalanceEntries(const QSqlDatabase& db) {
  // The balancing products stay candidates while they keep their name, for lines that may name them later.
  QSqlQuery q = ExecSql(
      db,
      "execute block returns (REMOVED integer) as declare ID integer; declare HORIZON bigint; begin REMOVED = 0; "
      "select MON$OLDEST_ACTIVE from MON$DATABASE into :HORIZON; "
      "for select distinct CC_ID from CLEANUPCANDIDATES where CC_KIND = 'B' into :ID do begin "
      "if (exists (select 1 from PRODUCTSSOLD P where P.PRODUCTSSOLDID = :ID and "
      "lower(P.PRODUCTNAME) = 'balance invoice')) then begin "
      "delete from SOLDLINKS where PRODUCTSSOLDID = :ID; REMOVED = REMOVED + row_count; end "
      "else delete from CLEANUPCANDIDATES where CC_KIND = 'B' and CC_ID = :ID and CC_TX < :HORIZON; "
      "end suspend; end");
  return q.next() ? q.value(0).toInt() : 0;
}

}  // namespace invoices
