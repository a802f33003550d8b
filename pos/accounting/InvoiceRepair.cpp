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
  // The header total is its lines less the sale discount; under half a cent is rounding, not a gap.
  QList<RUnbalanced> unbalanced;
  {
    QSqlQuery q = ExecSql(db,
                          "select o.OPENTABLEID, o.TOTAL, coalesce(o.DISCOUNTED, 0), coalesce(sum(l.TOTAL), 0), "
                          "o.INVDATESTAMP, o.USERID from OPENTABEL o left join SOLDLINKS l on l.OPENTABLEID = "
                          "o.OPENTABLEID where o.COMMENT = 'closed' group by o.OPENTABLEID, o.TOTAL, o.DISCOUNTED, "
                          "o.INVDATESTAMP, o.USERID having abs(coalesce(o.TOTAL, 0) - (coalesce(sum(l.TOTAL), 0) - "
                          "coalesce(o.DISCOUNTED, 0))) >= 0.005 order by o.OPENTABLEID");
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

int DeleteOrphanSaleLines(const QSqlDatabase& db) {
  // Both anti-joins probe an index per row (SOLDLINKS by OPENTABLEID, PRODUCTSSOLD's lines by PRODUCTSSOLDID).
  QSqlQuery lines = ExecSql(db,
                            "delete from SOLDLINKS s where not exists (select 1 from OPENTABEL o where "
                            "o.OPENTABLEID = s.OPENTABLEID)");
  int gone = lines.numRowsAffected();
  QSqlQuery sold = ExecSql(db,
                           "delete from PRODUCTSSOLD p where not exists (select 1 from SOLDLINKS s where "
                           "s.PRODUCTSSOLDID = p.PRODUCTSSOLDID)");
  gone += sold.numRowsAffected();
  return gone;
}

}  // namespace accounting
