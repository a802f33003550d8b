#include "pos/accounting/InvoiceRepair.h"

#include <QtCore/QDateTime>
#include <QtSql/QSqlQuery>
#include <algorithm>
#include <cmath>
#include <map>

#include "shared/DBConnectionModU.h"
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
    const qint64 soldId = TdmDBConnection::GetNextGenValue("PRODUCTSSOLD", db);
    ExecSql(db,
            "insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, COSTPRICE, "
            "VATINC, UNIT, DISC, INVDESCRIPTION) values (?, -1, 'Balance Invoice', 'MISCELLANEOUS', ?, ?, 'yes', "
            "'unit', 0, 'Balance Invoice')",
            {soldId, u.Difference.ToVariant(), excl.ToVariant()});
    const QDateTime stamp = u.Stamp.toDateTime();
    ExecSql(db,
            "insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, SELLTIME, "
            "INVDATE, COMMENT, USERID) values (?, ?, ?, 1, ?, ?, ?, ?, ?, 'closed', ?)",
            {TdmDBConnection::GetNextGenValue("SOLDLINKS", db), u.Id, soldId, u.Difference.ToVariant(), excl.ToVariant(), excl.ToVariant(),
             stamp.isValid() ? QVariant(stamp) : QVariant(), stamp.isValid() ? QVariant(stamp.date()) : QVariant(),
             u.User.isNull() ? QVariant(pUserID) : u.User});
    repairs.append({u.Id, u.Difference, false});
  }
  for (const auto& [id, total] : unpaid) {
    ExecSql(db,
            "insert into PAYMENT (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT) values (?, ?, ?, 'Cash')",
            {TdmDBConnection::GetNextGenValue("PAYMENT", db), id, total.ToVariant()});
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

RCleanup CleanUpQueued(const QSqlDatabase& db, double pVatDivisor, int pUserID) {
  RCleanup done;
  // Two queue rows may name one sale: each sale is repaired once, in key order.
  std::map<int, RUnbalanced> unbalanced;
  std::map<int, Currency> unpaid;
  {
    // The pass over the queue is the store's own procedure (datamanager/CleanupQueue.h), compiled once.
    QSqlQuery q = ExecSql(db, "select R_KIND, R_ID, R_TOTAL, R_DISCOUNT, R_LINES, R_STAMP, R_USER, R_PAID, R_GONE "
                              "from CLEANUPQUEUE_CHECK");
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
  if (lines.isEmpty() && payments.isEmpty()) return done;
  // The repair's own lines and payments add up: they are not queued for the next run.
  ExecSql(db, "select rdb$set_context('USER_TRANSACTION', 'QUELTO_CLEANUP', '1') from RDB$DATABASE").next();
  done.Repairs = Repair(db, pVatDivisor, pUserID, lines, payments);
  ExecSql(db, "select rdb$set_context('USER_TRANSACTION', 'QUELTO_CLEANUP', null) from RDB$DATABASE").next();
  return done;
}

}  // namespace accounting
