/*
 * Works out what clients owe by summing sales and payments per day and kind in SQL, then sorting
 * those rows into date ranges in memory. Ageing does the sorting for both GetTotals and
 * GetTotalsAll, so one client and the whole list go through the same arithmetic. Sales come from
 * OPENTABEL and OPENTABLETEMP through CLIENTTRANS, payments from CLIENTPAYMENT with their
 * direction taken from TRANSACT. The all-time totals need no day rows and let SQL add up the
 * amounts. AccountLine turns a finished ageing into the status shown for the account.
 */
#include "pos/clients/ClientTotals.h"

#include <QtSql/QSqlQuery>
#include <map>
#include <vector>

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "pos/core/RegistrySettings.h"
#include "pos/cashup/SupplierPayment.h"
#include "shared/FDConnection.h"

namespace clients {

namespace {

// A payment from the account balance has no cash-book row (TRANSACTID 0) but is money the client handed
// over all the same: it counts as received. A payment whose cash-book row is missing counts nowhere.
const char* const kPaymentDirection =
    "case when P.TRANSACTID = 0 then 'debit' else TR.PAYMENT end";

// Credit totals pass through here so that a credit note lowers the debt whichever sign its total
// is stored with: -20 and 20 both count as 20.
Currency Abs(Currency c) { return c < Currency() ? -c : c; }
Currency R2(Currency c) { return c.Rounded(2); }

// One grouped row of a client's sales: the day of the stamp, the kind and its total.
struct RSaleDay {
  QDate Day;
  QString Comment;
  // Not rounded yet. Two rows can carry the same day and kind, one from each sale table, so
  // readers must add rows up and not look for a single one.
  Currency Total;
};
// One grouped row of a client's payments.
struct RPaymentDay {
  // Down is the day the payment is allocated to, Received the day it came in. A null date in the
  // database arrives invalid, and Within then leaves the row out of any reckoning by that date.
  QDate Down, Received;
  // True for money received, which lowers the debt; false for money paid out, which raises it
  // again.
  bool Debit = false;
  // Kept as stored; NetPayments applies the sign from Debit.
  Currency Amount, Discount;
};

// The client's charged sales and credit notes of both sale tables, summed per day and kind.
std::vector<RSaleDay> SaleDays(const QSqlDatabase& db, int cid) {
  // Status and comment are tested as a pair, so a credit note counts only through its credit row
  // and the other kinds only through their debit row. The cast drops the time of day, which lets
  // one group hold a whole day.
  const QString one =
      "select cast(O.INVDATESTAMP as date), O.COMMENT, sum(O.TOTAL) from CLIENTTRANS T join %1 O on "
      "O.OPENTABLEID = T.OPENTABLEID where T.CLIENTID = ? and ((O.COMMENT in ('closed', 'laybuy', 'open') and "
      "T.STATUS = 'debit') or (O.COMMENT = 'credit' and T.STATUS = 'credit')) group by 1, 2";
  // "union all" keeps both halves even when they return identical rows; a plain "union" would
  // merge two equal day totals into one and lose money. Each half has its own placeholder, hence
  // the client twice.
  QSqlQuery q = ExecSql(db, one.arg("OPENTABEL") + " union all " + one.arg("OPENTABLETEMP"), {cid, cid});
  std::vector<RSaleDay> rows;
  while (q.next()) rows.push_back({q.value(0).toDate(), q.value(1).toString(), Currency::FromVariant(q.value(2))});
  return rows;
}

// The same rows for every client at once, by client.
std::map<int, std::vector<RSaleDay>> AllSaleDays(const QSqlDatabase& db) {
  // The conditions must stay the same as in SaleDays, or the list and the single client would show
  // different balances.
  const QString one =
      "select T.CLIENTID, cast(O.INVDATESTAMP as date), O.COMMENT, sum(O.TOTAL) from CLIENTTRANS T join %1 O on "
      "O.OPENTABLEID = T.OPENTABLEID where (O.COMMENT in ('closed', 'laybuy', 'open') and T.STATUS = 'debit') or "
      "(O.COMMENT = 'credit' and T.STATUS = 'credit') group by 1, 2, 3";
  QSqlQuery q = ExecSql(db, one.arg("OPENTABEL") + " union all " + one.arg("OPENTABLETEMP"));
  std::map<int, std::vector<RSaleDay>> rows;
  // The halves of the union are not sorted together, so a client's rows may arrive in two places;
  // appending by key gathers them.
  while (q.next())
    rows[q.value(0).toInt()].push_back(
        {q.value(1).toDate(), q.value(2).toString(), Currency::FromVariant(q.value(3))});
  return rows;
}

std::map<int, std::vector<RPaymentDay>> AllPaymentDays(const QSqlDatabase& db) {
  // The left join keeps payments with TRANSACTID 0, which an inner join would drop for want of a
  // cash-book row. The coalesce calls matter because null plus a number is null in SQL, which
  // would lose the amount of a row with just one of the two columns filled.
  QSqlQuery q = ExecSql(db,
                        QStringLiteral("select P.CLIENTID, P.DOWNDATE, P.DATERECEIVED, %1, sum(coalesce(P.AMOUNT, 0) + "
                                       "coalesce(P.FROMACCBALANCE, 0)), sum(coalesce(P.DISCOUNT, 0)) from "
                                       "CLIENTPAYMENT P left join TRANSACT TR on TR.TRANSACTID = P.TRANSACTID where "
                                       "P.CREDITACC = 'no' group by 1, 2, 3, 4")
                            .arg(QLatin1String(kPaymentDirection)));
  std::map<int, std::vector<RPaymentDay>> rows;
  while (q.next()) {
    const QString dir = q.value(3).toString();
    // A missing cash-book row gives a null direction, read here as an empty string, and the
    // payment is skipped. Without this test it would be taken for money paid out, since Debit
    // would be false.
    if (dir != QLatin1String("debit") && dir != QLatin1String("credit")) continue;
    rows[q.value(0).toInt()].push_back({q.value(1).toDate(), q.value(2).toDate(), dir == QLatin1String("debit"),
                                        Currency::FromVariant(q.value(4)), Currency::FromVariant(q.value(5))});
  }
  return rows;
}

std::vector<RPaymentDay> PaymentDays(const QSqlDatabase& db, int cid) {
  // Same sums and filter as AllPaymentDays for one client; a change to either query belongs in
  // both.
  QSqlQuery q = ExecSql(db,
                        QStringLiteral("select P.DOWNDATE, P.DATERECEIVED, %1, sum(coalesce(P.AMOUNT, 0) + "
                                       "coalesce(P.FROMACCBALANCE, 0)), sum(coalesce(P.DISCOUNT, 0)) from "
                                       "CLIENTPAYMENT P left join TRANSACT TR on TR.TRANSACTID = P.TRANSACTID where "
                                       "P.CLIENTID = ? and P.CREDITACC = 'no' group by 1, 2, 3")
                            .arg(QLatin1String(kPaymentDirection)),
                        {cid});
  std::vector<RPaymentDay> rows;
  while (q.next()) {
    const QString dir = q.value(2).toString();
    if (dir != QLatin1String("debit") && dir != QLatin1String("credit")) continue;
    rows.push_back({q.value(0).toDate(), q.value(1).toDate(), dir == QLatin1String("debit"),
                    Currency::FromVariant(q.value(3)), Currency::FromVariant(q.value(4))});
  }
  return rows;
}

// Both ends are included. An invalid first date means no lower bound, while an invalid day is
// never inside.
bool Within(const QDate& d, const QDate& first, const QDate& last) {
  return d.isValid() && (!first.isValid() || d >= first) && d <= last;
}

// Net payments and discounts of the rows whose date (allocated or received) lies in the period.
std::pair<Currency, Currency> NetPayments(const std::vector<RPaymentDay>& rows, const QDate& first,
                                          const QDate& last, bool byDownDate) {
  Currency amount, discount;
  for (const RPaymentDay& p : rows) {
    // The date chosen can move a payment between periods: one received on 2 April but allocated to
    // 10 March counts in March by Down and in April by Received.
    if (!Within(byDownDate ? p.Down : p.Received, first, last)) continue;
    // Receiving 100 and paying back 30 gives 70. Rounding waits until the whole period is summed.
    amount += p.Debit ? p.Amount : -p.Amount;
    discount += p.Debit ? p.Discount : -p.Discount;
  }
  return {R2(amount), R2(discount)};
}

Currency Scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  QSqlQuery q = ExecSql(db, sql, params);
  // Adds up all rows because a union of two sums returns one row per sale table.
  Currency total;
  while (q.next()) total += Currency::FromVariant(q.value(0));
  return total;
}

// The all-time total of the client's sales of one kind and status, both sale tables.
Currency SalesTotal(const QSqlDatabase& db, int cid, const char* comment, const char* status) {
  const QString one =
      "select sum(O.TOTAL) from CLIENTTRANS T join %1 O on O.OPENTABLEID = T.OPENTABLEID where T.CLIENTID = ? "
      "and T.STATUS = ? and O.COMMENT = ?";
  const QString c = QString::fromLatin1(comment), s = QString::fromLatin1(status);
  // The values follow the placeholders, client, status, comment, once per table; the function's
  // own parameters have comment before status.
  return R2(Scalar(db, one.arg("OPENTABEL") + " union all " + one.arg("OPENTABLETEMP"), {cid, s, c, cid, s, c}));
}

}  // namespace

// Whole division picks the band: 45 days gives 1, 150 gives 5, and 200 gives 6, which is clamped
// to 5. Negative ages end at 0.
int AgeIndex(int pAgeDays) { return std::clamp(pAgeDays / 30, 0, 5); }

// Passes no system start and then clears the first date of band 5, so the listing reaches back
// without limit even where GetTotals was given a start date.
RAgeRange AgePeriod(const QDate& pStDate, int pAgeDays) {
  const int band = AgeIndex(pAgeDays);
  const cashup::RPeriod p = cashup::BandPeriod(pStDate, band, QDate());
  return {band == 5 ? QDate() : p.First, p.Last};
}

namespace {

// Fills two views of each band from the same sales: the balance due counts payments by allocation
// date, the movement by the date received. Rows dated outside all six periods enter no figure, not
// even DTotal.
RClientAgeing Ageing(const std::vector<RSaleDay>& sales, const std::vector<RPaymentDay>& payments,
                     const QDate& StDate, const QDate& pSystemStart) {
  RClientAgeing a;
  std::array<Currency*, 6> due = {&a.CurTotal, &a.Day30, &a.Day60, &a.Day90, &a.Day120, &a.Day150};
  // Index for index the partner of the array above. The current period has no movement field, so
  // its slot is null and must be tested before use.
  std::array<Currency*, 6> moved = {nullptr, &a.Day30_T, &a.Day60_T, &a.Day90_T, &a.Day120_T, &a.Day150_T};
  for (int band = 0; band < 6; ++band) {
    cashup::RPeriod p = cashup::BandPeriod(StDate, band, pSystemStart);
    // Without a start date the oldest period reaches back to the beginning.
    if (band == 5 && !pSystemStart.isValid()) p.First = QDate();
    Currency closed, laybuy, open, credit;
    for (const RSaleDay& s : sales) {
      if (!Within(s.Day, p.First, p.Last)) continue;
      // The queries let through four kinds only, so the last branch can take whatever is left as a
      // credit note. A new kind added to the SQL needs its own branch here.
      if (s.Comment == QLatin1String("closed")) closed += s.Total;
      else if (s.Comment == QLatin1String("laybuy")) laybuy += s.Total;
      else if (s.Comment == QLatin1String("open")) open += s.Total;
      else credit += s.Total;
    }
    // Each kind is rounded before adding, and the order shows in the cents: 10.004 and 5.004 give
    // 10.00 + 5.00 = 15.00, while rounding their sum would give 15.01.
    const Currency debits = R2(closed) + R2(laybuy) + R2(open);
    const Currency credits = Abs(R2(credit));
    // With debits of 100, credits of 20, 50 allocated and a discount of 5, the band owes 100 - 20
    // - 50 - 5 = 25. A band overpaid by its allocations goes negative and lowers DTotal.
    const auto [allocated, allocatedDisc] = NetPayments(payments, p.First, p.Last, true);
    const auto [received, receivedDisc] = NetPayments(payments, p.First, p.Last, false);
    *due[size_t(band)] = debits - credits - allocated - allocatedDisc;
    a.DTotal += *due[size_t(band)];
    if (moved[size_t(band)]) *moved[size_t(band)] = debits - credits - received - receivedDisc;
  }
  return a;
}

}  // namespace

RClientAgeing GetTotals(const QSqlDatabase& db, int CID, const QDate& StDate, const QDate& pSystemStart) {
  return Ageing(SaleDays(db, CID), PaymentDays(db, CID), StDate, pSystemStart);
}

std::map<int, RClientAgeing> GetTotalsAll(const QSqlDatabase& db, const QDate& StDate, const QDate& pSystemStart) {
  const std::map<int, std::vector<RSaleDay>> sales = AllSaleDays(db);
  const std::map<int, std::vector<RPaymentDay>> payments = AllPaymentDays(db);
  // Shared empty lists stand in for a client with only sales or only payments, so Ageing can take
  // a reference in either case.
  static const std::vector<RSaleDay> noSales;
  static const std::vector<RPaymentDay> noPayments;
  std::map<int, RClientAgeing> all;
  for (const auto& [cid, rows] : sales) {
    const auto p = payments.find(cid);
    all[cid] = Ageing(rows, p != payments.end() ? p->second : noPayments, StDate, pSystemStart);
  }
  // Clients with payments but no sales were missed by the loop above; those already handled are
  // left out to avoid overwriting their result.
  for (const auto& [cid, rows] : payments)
    if (!sales.count(cid)) all[cid] = Ageing(noSales, rows, StDate, pSystemStart);
  return all;
}

std::map<int, RClientPeriodTotal> ClientPeriodTotals(const QSqlDatabase& db, const QDate& pFirst, const QDate& pLast) {
  std::map<int, RClientPeriodTotal> all;
  // Sales dated by their stamp's day; lay-bys and open sales do not count.
  const QString one =
      "select T.CLIENTID, O.COMMENT, sum(O.TOTAL) from CLIENTTRANS T join %1 O on O.OPENTABLEID = T.OPENTABLEID "
      "where O.INVDATESTAMP >= ? and O.INVDATESTAMP < ? and ((O.COMMENT = 'closed' and T.STATUS = 'debit') or "
      "(O.COMMENT = 'credit' and T.STATUS = 'credit')) group by 1, 2";
  // The range is half open so that sales late on the last day count: for 1 to 31 March it runs
  // from 1 March 00:00 up to, but not including, 1 April 00:00.
  const QDateTime from(pFirst, QTime(0, 0)), to(pLast.addDays(1), QTime(0, 0));
  std::map<int, std::pair<Currency, Currency>> sales;
  QSqlQuery q = ExecSql(db, one.arg("OPENTABEL") + " union all " + one.arg("OPENTABLETEMP"), {from, to, from, to});
  while (q.next()) {
    // First collects closed sales, second credit notes. It adds because a client can have a row of
    // the same kind from each table.
    auto& s = sales[q.value(0).toInt()];
    (q.value(1).toString() == QLatin1String("closed") ? s.first : s.second) += Currency::FromVariant(q.value(2));
  }
  // A credit note counts as its absolute amount, as in the ageing.
  for (const auto& [cid, s] : sales) all[cid].Total = R2(s.first) - Abs(R2(s.second));
  // Payments by their cash-book day.
  QSqlQuery p = ExecSql(db,
                        "select P.CLIENTID, TR.PAYMENT, sum(coalesce(P.AMOUNT, 0) + coalesce(P.FROMACCBALANCE, 0)), "
                        "sum(coalesce(P.DISCOUNT, 0)) from CLIENTPAYMENT P join TRANSACT TR on TR.TRANSACTID = "
                        "P.TRANSACTID where P.CREDITACC = 'no' and TR.T_DATE >= ? and TR.T_DATE < ? and TR.PAYMENT "
                        "in ('debit', 'credit') group by 1, 2",
                        {from, to});
  while (p.next()) {
    // Creates a zeroed entry for a client who paid in the period but bought nothing, so the map
    // also holds clients without sales.
    RClientPeriodTotal& t = all[p.value(0).toInt()];
    const bool debit = p.value(1).toString() == QLatin1String("debit");
    t.Payments += debit ? Currency::FromVariant(p.value(2)) : -Currency::FromVariant(p.value(2));
    t.Discounts += debit ? Currency::FromVariant(p.value(3)) : -Currency::FromVariant(p.value(3));
  }
  return all;
}

std::map<int, RClientStatus> ClientStatusTotals(const QSqlDatabase& db) {
  // Three queries fill the same map, each its own fields, and a client found by any one of them
  // gets an entry with zeros for the rest.
  std::map<int, RClientStatus> all;
  const QString one =
      "select T.CLIENTID, O.COMMENT, sum(O.TOTAL) from CLIENTTRANS T join %1 O on O.OPENTABLEID = T.OPENTABLEID "
      "where (O.COMMENT = 'closed' and T.STATUS = 'debit') or (O.COMMENT = 'credit' and T.STATUS = 'credit') "
      "group by 1, 2";
  std::map<int, std::pair<Currency, Currency>> sales;
  QSqlQuery q = ExecSql(db, one.arg("OPENTABEL") + " union all " + one.arg("OPENTABLETEMP"));
  while (q.next()) {
    auto& s = sales[q.value(0).toInt()];
    (q.value(1).toString() == QLatin1String("closed") ? s.first : s.second) += Currency::FromVariant(q.value(2));
  }
  for (const auto& [cid, s] : sales) {
    all[cid].Charged = R2(s.first);
    all[cid].Credits = Abs(R2(s.second));
  }
  // Money taken from the account balance is paid like any other.
  QSqlQuery p = ExecSql(db,
                        QStringLiteral("select P.CLIENTID, sum(case when %1 = 'debit' then abs(coalesce(P.AMOUNT, 0) + "
                                       "coalesce(P.FROMACCBALANCE, 0)) else -abs(coalesce(P.AMOUNT, 0) + "
                                       "coalesce(P.FROMACCBALANCE, 0)) end), sum(coalesce(P.DISCOUNT, 0)) from "
                                       "CLIENTPAYMENT P left join TRANSACT TR on TR.TRANSACTID = P.TRANSACTID group by 1")
                            .arg(QLatin1String(kPaymentDirection)));
  // Grouped by client alone, so there is one row each and plain assignment is enough.
  while (p.next()) {
    all[p.value(0).toInt()].Payments = R2(Currency::FromVariant(p.value(1)));
    all[p.value(0).toInt()].Disc = R2(Currency::FromVariant(p.value(2)));
  }
  QSqlQuery b = ExecSql(db, "select CLIENTID, ACCOUNTBALANCE from CLIENTACCOUNTS");
  while (b.next()) all[b.value(0).toInt()].AccBalance = Currency::FromVariant(b.value(1));
  return all;
}

Currency Get_DownTotal(const QSqlDatabase& db, Currency& DiscPrice, int cid, const QDate& pFirst,
                       const QDate& pLast) {
  // The same rows and the same allocation date as the balance due in Ageing, so both agree for
  // equal periods.
  const std::vector<RPaymentDay> rows = PaymentDays(db, cid);
  const auto [amount, discount] = NetPayments(rows, pFirst, pLast, true);
  // Overwritten, not added to; whatever the caller had in it is lost.
  DiscPrice = discount;
  return amount;
}

Currency GetTTotal(const QSqlDatabase& db, int pClientID) { return SalesTotal(db, pClientID, "closed", "debit"); }

// Keeps the sign the totals are stored with, unlike Credits of RClientStatus, which is absolute.
Currency GetCreditTotal(const QSqlDatabase& db, int pClientID) {
  return SalesTotal(db, pClientID, "credit", "credit");
}

// Sums AMOUNT alone; FROMACCBALANCE, which the ageing adds in, stays out.
Currency DownPayMentTotal(const QSqlDatabase& db, int pClientID) {
  return R2(Scalar(db,
                   QStringLiteral("select sum(case when %1 = 'debit' then abs(coalesce(P.AMOUNT, 0)) else "
                                  "-abs(coalesce(P.AMOUNT, 0)) end) from CLIENTPAYMENT P left join TRANSACT TR on "
                                  "TR.TRANSACTID = P.TRANSACTID where P.CLIENTID = ?")
                       .arg(QLatin1String(kPaymentDirection)),
                   {pClientID}));
}

Currency DiscPayMentTotal(const QSqlDatabase& db, int pClientID) {
  // SQL leaves nulls out of a sum, so no coalesce is needed. The direction of the payment plays no
  // part.
  return R2(Scalar(db, "select sum(DISCOUNT) from CLIENTPAYMENT where CLIENTID = ?", {pClientID}));
}

QDate GetStatementDate(const QDate& pToday, const QString& pStatementDay) {
  if (pStatementDay.trimmed() == QLatin1String("25")) {
    // On the 25th itself the date stays in this month. Moving a month also carries the year: 26
    // December 2024 gives 25 January 2025. From 31 January addMonths lands on the last day of
    // February, which does no harm as only year and month are used.
    const QDate month = pToday.day() > 25 ? pToday.addMonths(1) : pToday;
    return QDate(month.year(), month.month(), 25);
  }
  // Reached for any setting other than 25; 10 February 2024 gives 29 February.
  return QDate(pToday.year(), pToday.month(), pToday.daysInMonth());
}

QDate GetStatementDate() {
  return GetStatementDate(platform::Clock::Date(), RegReadText(platform::Registry(), "Statement", "Clients"));
}

RAccountLine AccountLine(int pDayAccount, Currency pCreditLimit, const QString& pStatus, const RClientAgeing& a) {
  RAccountLine line;
  line.Terms = QString::number(pDayAccount) + " Days";
  // Only the periods from the client's terms back are overdue.
  std::optional<Currency> overdue;
  // Terms outside the five listed, such as 0 or 45, leave overdue empty, and the account can then
  // never read "Settle Account".
  switch (pDayAccount) {
    case 30: overdue = a.Day30 + a.Day60 + a.Day90 + a.Day120 + a.Day150; break;
    case 60: overdue = a.Day60 + a.Day90 + a.Day120 + a.Day150; break;
    case 90: overdue = a.Day90 + a.Day120 + a.Day150; break;
    case 120: overdue = a.Day120 + a.Day150; break;
    case 150: overdue = a.Day150; break;
    default: break;
  }
  // The order sets the priority: overdue money hides a reached limit, and both hide "Closed". With
  // 60 day terms, 80 in Day30 alone is not overdue, yet it exceeds a limit of 50. Owing exactly
  // the limit still passes, as the comparison is strict.
  if (overdue && *overdue > Currency()) line = {"Settle Account", true, line.Terms};
  else if (pCreditLimit < a.DTotal) line = {"Credit Limit reached", true, line.Terms};
  else if (pStatus == QLatin1String("Closed")) line = {"Closed", true, line.Terms};
  else line = {"Account Open", false, line.Terms};
  return line;
}

}  // namespace clients
