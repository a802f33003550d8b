#include "pos/accounting/InvoiceRepair.h"

#include <QtCore/QDateTime>
#include <QtSql/QSqlQuery>
#include <algorithm>
#include <cmath>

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

QList<RInvoiceRepair> RepairInvoices(const QSqlDatabase& db, double pVatDivisor, int pUserID) {
  QList<RInvoiceRepair> repairs;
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

  QList<QPair<int, Currency>> unpaid;
  {
    QSqlQuery q = ExecSql(db,
                          "select o.OPENTABLEID, coalesce(o.TOTAL, 0) from OPENTABEL o where o.COMMENT = 'closed' and "
                          "not exists (select 1 from PAYMENT p where p.OPENTABLEID = o.OPENTABLEID) "
                          "order by o.OPENTABLEID");
    while (q.next()) unpaid.append({q.value(0).toInt(), Currency::FromVariant(q.value(1))});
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

namespace {

// Orphans are found by walking both keys in index order side by side, one pass over each table, instead of
// probing an index for every row of the larger one. A row the walk takes for an orphan is probed once more
// before it goes: a sale another till commits meanwhile may have been passed by one walk and not the other.
// The walk over `child`'s rows whose `key` names no row of `parent`: the rows without a key go first, then
// every row whose key the parent table lacks. The names are this program's own tables and columns.
QString OrphanWalk(const char* child, const char* parent, const char* key) {
  return QString(R"SQL(execute block returns (GONE integer) as
declare c bigint;
declare k bigint;
declare more_keys smallint = 1;
declare children cursor for (select %3 from %1 where %3 is not null order by %3);
declare keys cursor for (select %3 from %2 where %3 is not null order by %3);
begin
  delete from %1 where %3 is null;
  GONE = row_count;
  open children;
  open keys;
  fetch keys into :k;
  if (row_count = 0) then more_keys = 0;
  while (1 = 1) do begin
    fetch children into :c;
    if (row_count = 0) then leave;
    while (more_keys = 1 and k < c) do begin
      fetch keys into :k;
      if (row_count = 0) then more_keys = 0;
    end
    if ((more_keys = 0 or k > c) and not exists (select 1 from %2 where %3 = :c)) then begin
      delete from %1 where current of children;
      GONE = GONE + 1;
    end
  end
  close keys;
  close children;
  suspend;
end)SQL")
      .arg(child, parent, key);
}

int Gone(const QSqlDatabase& db, const QString& block) {
  QSqlQuery q = ExecSql(db, block);
  return q.next() ? q.value(0).toInt() : 0;
}

}  // namespace

int DeleteOrphanSaleLines(const QSqlDatabase& db) {
  // Lines first: the sold products of the lines that went are then orphans too.
  // Lines first: a sold product is an orphan once its line has gone.
  const int lines = Gone(db, OrphanWalk("SOLDLINKS", "OPENTABEL", "OPENTABLEID"));
  return lines + Gone(db, OrphanWalk("PRODUCTSSOLD", "SOLDLINKS", "PRODUCTSSOLDID"));
}

}  // namespace accounting
