#include "pos/accounting/InvoiceRepair.h"

#include <QtCore/QDateTime>
#include <QtSql/QSqlQuery>
#include <algorithm>
#include <cmath>
#include <map>

#include "shared/FDConnection.h"

namespace accounting {

using platform::Currency;

namespace {

struct RUnbalanced {
  int Id;
  Currency Difference;
  QVariant Stamp;
  QVariant User;
};

}  // namespace

namespace {

struct RUnpaid {
  int Id;
  Currency Total;
};

// A balancing line for each sale that does not add up, then a cash payment of its total for each sale
// without one; both lists in key order.
QList<RInvoiceRepair> Repair(const QSqlDatabase& db, double pVatDivisor, int pUserID,
                             const QList<RUnbalanced>& unbalanced, const QList<RUnpaid>& unpaid) {
  QList<RInvoiceRepair> repairs;
  for (const RUnbalanced& u : unbalanced) {
    const Currency excl = Currency::FromDouble(u.Difference.ToDouble() / (pVatDivisor > 0 ? pVatDivisor : 1));
    QSqlQuery key = ExecSql(db, "select gen_id(GEN_PRODUCTSSOLD_PRODUCTSSOLDID, 1) from RDB$DATABASE");
    key.next();
    const qint64 soldId = key.value(0).toLongLong();
    key.finish();
    ExecSql(db,
            "insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, COSTPRICE, "
            "VATINC, UNIT, DISC, INVDESCRIPTION) values (?, -1, 'Balance Invoice', 'MISCELLANEOUS', ?, ?, 'yes', "
            "'unit', 0, 'Balance Invoice')",
            {soldId, u.Difference.ToVariant(), excl.ToVariant()});
    const QDateTime stamp = u.Stamp.toDateTime();
    ExecSql(db,
            "insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, SELLTIME, "
            "INVDATE, COMMENT, USERID) values (gen_id(GEN_SOLDLINKS_PSLINKID, 1), ?, ?, 1, ?, ?, ?, ?, ?, 'closed', ?)",
            {u.Id, soldId, u.Difference.ToVariant(), excl.ToVariant(), excl.ToVariant(),
             stamp.isValid() ? QVariant(stamp) : QVariant(), stamp.isValid() ? QVariant(stamp.date()) : QVariant(),
             u.User.isNull() ? QVariant(pUserID) : u.User});
    repairs.append({u.Id, u.Difference, false});
  }
  for (const auto& [id, total] : unpaid) {
    ExecSql(db,
            "insert into PAYMENT (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT) values "
            "(gen_id(GEN_PAYMENT_PAYMENTID, 1), ?, ?, 'Cash')",
            {id, total.ToVariant()});
    auto it = std::find_if(repairs.begin(), repairs.end(), [id](const RInvoiceRepair& r) { return r.OpenTableID == id; });
    if (it != repairs.end()) it->PaymentAdded = true;
    else repairs.append({id, Currency(), true});
  }
  return repairs;
}

}  // namespace

QList<RInvoiceRepair> RepairInvoices(const QSqlDatabase& db, double pVatDivisor, int pUserID) {
  // The header total is its lines less the sale discount; under half a cent is rounding, not a gap. Each
  // sale sums its own lines through their index: grouping the join sorted every sold line of the store.
  QList<RUnbalanced> unbalanced;
  {
    QSqlQuery q = ExecSql(db,
                          "select OPENTABLEID, TOTAL, DISCOUNTED, LINES, INVDATESTAMP, USERID from (select "
                          "o.OPENTABLEID, o.TOTAL, coalesce(o.DISCOUNTED, 0) DISCOUNTED, coalesce((select sum(l.TOTAL) "
                          "from SOLDLINKS l where l.OPENTABLEID = o.OPENTABLEID), 0) LINES, o.INVDATESTAMP, o.USERID "
                          "from OPENTABEL o where o.COMMENT = 'closed') where abs(coalesce(TOTAL, 0) - (LINES - "
                          "DISCOUNTED)) >= 0.005 order by OPENTABLEID");
    while (q.next()) {
      const Currency lines = Currency::FromVariant(q.value(3)) - Currency::FromVariant(q.value(2));
      unbalanced.append({q.value(0).toInt(), Currency::FromVariant(q.value(1)) - lines, q.value(4), q.value(5)});
    }
  }
  QList<RUnpaid> unpaid;
  {
    QSqlQuery q = ExecSql(db,
                          "select o.OPENTABLEID, coalesce(o.TOTAL, 0) from OPENTABEL o where o.COMMENT = 'closed' and "
                          "not exists (select 1 from PAYMENT p where p.OPENTABLEID = o.OPENTABLEID) "
                          "order by o.OPENTABLEID");
    while (q.next()) unpaid.append({q.value(0).toInt(), Currency::FromVariant(q.value(1))});
  }
  return Repair(db, pVatDivisor, pUserID, unbalanced, unpaid);
}

namespace {

// One pass over the queue, each row deleted as it is handled, the whole in the caller's transaction. The
// context variable keeps the triggers from queuing what this transaction deletes or repairs: it looks at
// the sold products of the lines it deletes itself. A sale's lines are probed for their header one by one,
// so that a header another till committed meanwhile keeps them. Returns a row per queued closed sale that
// does not add up or has no payment (R_KIND 'R'), then the count of rows deleted (R_KIND 'G').
const char* const kCleanUpQueued = R"SQL(execute block returns (R_KIND char(1), R_ID integer, R_TOTAL numeric(18,4),
  R_DISCOUNT numeric(18,4), R_LINES numeric(18,4), R_STAMP timestamp, R_USER integer, R_PAID smallint,
  R_GONE integer) as
declare kind char(1);
declare lo bigint;
declare hi bigint;
declare t integer;
declare p integer;
declare said integer;
begin
  said = rdb$set_context('USER_TRANSACTION', 'QUELTO_CLEANUP', '1');
  R_GONE = 0;
  R_KIND = 'R';
  for select PRODUCTSSOLDID from SOLDLINKS where OPENTABLEID is null into :p as cursor n do begin
    delete from SOLDLINKS where current of n;
    R_GONE = R_GONE + 1;
    if (p is not null and not exists (select 1 from SOLDLINKS where PRODUCTSSOLDID = :p)) then begin
      delete from PRODUCTSSOLD where PRODUCTSSOLDID = :p;
      R_GONE = R_GONE + row_count;
    end
  end
  for select CQ_KIND, CQ_FROM, CQ_TO from CLEANUPQUEUE into :kind, :lo, :hi as cursor q do begin
    if (kind = 'S') then begin
      for select OPENTABLEID, PRODUCTSSOLDID from SOLDLINKS where OPENTABLEID between :lo and :hi into :t, :p
          as cursor c do
        if (not exists (select 1 from OPENTABEL where OPENTABLEID = :t)) then begin
          delete from SOLDLINKS where current of c;
          R_GONE = R_GONE + 1;
          if (p is not null and not exists (select 1 from SOLDLINKS where PRODUCTSSOLDID = :p)) then begin
            delete from PRODUCTSSOLD where PRODUCTSSOLDID = :p;
            R_GONE = R_GONE + row_count;
          end
        end
      for select OPENTABLEID, coalesce(TOTAL, 0), coalesce(DISCOUNTED, 0), INVDATESTAMP, USERID from OPENTABEL
          where OPENTABLEID between :lo and :hi and COMMENT = 'closed'
          into :R_ID, :R_TOTAL, :R_DISCOUNT, :R_STAMP, :R_USER do begin
        R_LINES = coalesce((select sum(TOTAL) from SOLDLINKS where OPENTABLEID = :R_ID), 0);
        R_PAID = iif(exists (select 1 from PAYMENT where OPENTABLEID = :R_ID), 1, 0);
        if (R_PAID = 0 or abs(R_TOTAL - (R_LINES - R_DISCOUNT)) >= 0.005) then suspend;
      end
    end
    else if (kind = 'P') then
      for select PRODUCTSSOLDID from PRODUCTSSOLD where PRODUCTSSOLDID between :lo and :hi into :p as cursor s do
        if (not exists (select 1 from SOLDLINKS where PRODUCTSSOLDID = :p)) then begin
          delete from PRODUCTSSOLD where current of s;
          R_GONE = R_GONE + 1;
        end
    delete from CLEANUPQUEUE where current of q;
  end
  R_KIND = 'G';
  R_ID = null;
  suspend;
end)SQL";

}  // namespace

RCleanup CleanUpQueued(const QSqlDatabase& db, double pVatDivisor, int pUserID) {
  RCleanup done;
  // Two queue rows may name one sale: each sale is repaired once, in key order.
  std::map<int, RUnbalanced> unbalanced;
  std::map<int, Currency> unpaid;
  {
    QSqlQuery q = ExecSql(db, kCleanUpQueued);
    while (q.next()) {
      if (q.value(0).toString().trimmed() == QLatin1String("G")) {
        done.Gone = q.value(8).toInt();
        continue;
      }
      const int id = q.value(1).toInt();
      const Currency total = Currency::FromVariant(q.value(2));
      const Currency difference = total - (Currency::FromVariant(q.value(4)) - Currency::FromVariant(q.value(3)));
      if (std::abs(difference.ToDouble()) >= 0.005) unbalanced[id] = {id, difference, q.value(5), q.value(6)};
      if (q.value(7).toInt() == 0) unpaid[id] = total;
    }
  }
  QList<RUnbalanced> lines;
  for (const auto& [id, u] : unbalanced) lines.append(u);
  QList<RUnpaid> payments;
  for (const auto& [id, total] : unpaid) payments.append({id, total});
  done.Repairs = Repair(db, pVatDivisor, pUserID, lines, payments);
  // What this transaction writes after the clean-up is queued as usual.
  ExecSql(db, "select rdb$set_context('USER_TRANSACTION', 'QUELTO_CLEANUP', null) from RDB$DATABASE").next();
  return done;
}

}  // namespace accounting
