#include "pos/clients/ClientTotals.h"

#include <QtSql/QSqlQuery>
#include <vector>

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "pos/cashup/SupplierPayment.h"
#include "shared/FDConnection.h"

namespace clients {

namespace {

// A payment from the account balance has no cash-book row (TRANSACTID 0) but is money the client handed
// over all the same: it counts as received. A payment whose cash-book row is missing counts nowhere.
const char* const kPaymentDirection =
    "case when P.TRANSACTID = 0 then 'debit' else TR.PAYMENT end";

Currency Abs(Currency c) { return c < Currency() ? -c : c; }
Currency R2(Currency c) { return c.Rounded(2); }

// One grouped row of a client's sales: the day of the stamp, the kind and its total.
struct RSaleDay {
  QDate Day;
  QString Comment;
  Currency Total;
};
// One grouped row of a client's payments.
struct RPaymentDay {
  QDate Down, Received;
  bool Debit = false;
  Currency Amount, Discount;
};

// The client's charged sales and credit notes of both sale tables, summed per day and kind.
std::vector<RSaleDay> SaleDays(const QSqlDatabase& db, int cid) {
  const QString one =
      "select cast(O.INVDATESTAMP as date), O.COMMENT, sum(O.TOTAL) from CLIENTTRANS T join %1 O on "
      "O.OPENTABLEID = T.OPENTABLEID where T.CLIENTID = ? and ((O.COMMENT in ('closed', 'laybuy', 'open') and "
      "T.STATUS = 'debit') or (O.COMMENT = 'credit' and T.STATUS = 'credit')) group by 1, 2";
  QSqlQuery q = ExecSql(db, one.arg("OPENTABEL") + " union all " + one.arg("OPENTABLETEMP"), {cid, cid});
  std::vector<RSaleDay> rows;
  while (q.next()) rows.push_back({q.value(0).toDate(), q.value(1).toString(), Currency::FromVariant(q.value(2))});
  return rows;
}

std::vector<RPaymentDay> PaymentDays(const QSqlDatabase& db, int cid) {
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

bool Within(const QDate& d, const QDate& first, const QDate& last) {
  return d.isValid() && (!first.isValid() || d >= first) && d <= last;
}

// Net payments and discounts of the rows whose date (allocated or received) lies in the period.
std::pair<Currency, Currency> NetPayments(const std::vector<RPaymentDay>& rows, const QDate& first,
                                          const QDate& last, bool byDownDate) {
  Currency amount, discount;
  for (const RPaymentDay& p : rows) {
    if (!Within(byDownDate ? p.Down : p.Received, first, last)) continue;
    amount += p.Debit ? p.Amount : -p.Amount;
    discount += p.Debit ? p.Discount : -p.Discount;
  }
  return {R2(amount), R2(discount)};
}

Currency Scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  QSqlQuery q = ExecSql(db, sql, params);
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
  return R2(Scalar(db, one.arg("OPENTABEL") + " union all " + one.arg("OPENTABLETEMP"), {cid, s, c, cid, s, c}));
}

}  // namespace

void GetStatmentDates(const QDate& pStDate, QDate& pSDate, QDate& pEDate) {
  cashup::GetStatmentDates(pStDate, pSDate, pEDate);
}

int AgeIndex(int pAgeDays) { return std::clamp(pAgeDays / 30, 0, 5); }

RAgeRange AgePeriod(const QDate& pStDate, int pAgeDays) {
  const int band = AgeIndex(pAgeDays);
  const cashup::RPeriod p = cashup::BandPeriod(pStDate, band, QDate());
  return {band == 5 ? QDate() : p.First, p.Last};
}

RClientAgeing GetTotals(const QSqlDatabase& db, int CID, const QDate& StDate, const QDate& pSystemStart) {
  RClientAgeing a;
  const std::vector<RSaleDay> sales = SaleDays(db, CID);
  const std::vector<RPaymentDay> payments = PaymentDays(db, CID);
  std::array<Currency*, 6> due = {&a.CurTotal, &a.Day30, &a.Day60, &a.Day90, &a.Day120, &a.Day150};
  std::array<Currency*, 6> moved = {nullptr, &a.Day30_T, &a.Day60_T, &a.Day90_T, &a.Day120_T, &a.Day150_T};
  for (int band = 0; band < 6; ++band) {
    cashup::RPeriod p = cashup::BandPeriod(StDate, band, pSystemStart);
    // Without a start date the oldest period reaches back to the beginning.
    if (band == 5 && !pSystemStart.isValid()) p.First = QDate();
    Currency closed, laybuy, open, credit;
    for (const RSaleDay& s : sales) {
      if (!Within(s.Day, p.First, p.Last)) continue;
      if (s.Comment == QLatin1String("closed")) closed += s.Total;
      else if (s.Comment == QLatin1String("laybuy")) laybuy += s.Total;
      else if (s.Comment == QLatin1String("open")) open += s.Total;
      else credit += s.Total;
    }
    const Currency debits = R2(closed) + R2(laybuy) + R2(open);
    const Currency credits = Abs(R2(credit));
    const auto [allocated, allocatedDisc] = NetPayments(payments, p.First, p.Last, true);
    const auto [received, receivedDisc] = NetPayments(payments, p.First, p.Last, false);
    *due[size_t(band)] = debits - credits - allocated - allocatedDisc;
    a.DTotal += *due[size_t(band)];
    if (moved[size_t(band)]) *moved[size_t(band)] = debits - credits - received - receivedDisc;
  }
  return a;
}

Currency Get_DownTotal(const QSqlDatabase& db, Currency& DiscPrice, int cid, const QDate& pFirst,
                       const QDate& pLast) {
  const std::vector<RPaymentDay> rows = PaymentDays(db, cid);
  const auto [amount, discount] = NetPayments(rows, pFirst, pLast, true);
  DiscPrice = discount;
  return amount;
}

Currency GetTTotal(const QSqlDatabase& db, int pClientID) { return SalesTotal(db, pClientID, "closed", "debit"); }

Currency GetCreditTotal(const QSqlDatabase& db, int pClientID) {
  return SalesTotal(db, pClientID, "credit", "credit");
}

Currency DownPayMentTotal(const QSqlDatabase& db, int pClientID) {
  return R2(Scalar(db,
                   QStringLiteral("select sum(case when %1 = 'debit' then abs(coalesce(P.AMOUNT, 0)) else "
                                  "-abs(coalesce(P.AMOUNT, 0)) end) from CLIENTPAYMENT P left join TRANSACT TR on "
                                  "TR.TRANSACTID = P.TRANSACTID where P.CLIENTID = ?")
                       .arg(QLatin1String(kPaymentDirection)),
                   {pClientID}));
}

Currency DiscPayMentTotal(const QSqlDatabase& db, int pClientID) {
  return R2(Scalar(db, "select sum(DISCOUNT) from CLIENTPAYMENT where CLIENTID = ?", {pClientID}));
}

QDate GetStatementDate(const QDate& pToday, const QString& pStatementDay) {
  if (pStatementDay.trimmed() == QLatin1String("25")) {
    const QDate month = pToday.day() > 25 ? pToday.addMonths(1) : pToday;
    return QDate(month.year(), month.month(), 25);
  }
  return QDate(pToday.year(), pToday.month(), pToday.daysInMonth());
}

QDate GetStatementDate() {
  return GetStatementDate(platform::Clock::Date(), platform::Registry().ReadString("Statement", "Clients", "25"));
}

RAccountLine AccountLine(int pDayAccount, Currency pCreditLimit, const QString& pStatus, const RClientAgeing& a) {
  RAccountLine line;
  line.Terms = QString::number(pDayAccount) + " Days";
  // Only the periods from the client's terms back are overdue.
  std::optional<Currency> overdue;
  switch (pDayAccount) {
    case 30: overdue = a.Day30 + a.Day60 + a.Day90 + a.Day120 + a.Day150; break;
    case 60: overdue = a.Day60 + a.Day90 + a.Day120 + a.Day150; break;
    case 90: overdue = a.Day90 + a.Day120 + a.Day150; break;
    case 120: overdue = a.Day120 + a.Day150; break;
    case 150: overdue = a.Day150; break;
    default: break;
  }
  if (overdue && *overdue > Currency()) line = {"Settle Account", true, line.Terms};
  else if (pCreditLimit < a.DTotal) line = {"Credit Limit reached", true, line.Terms};
  else if (pStatus == QLatin1String("Closed")) line = {"Closed", true, line.Terms};
  else line = {"Account Open", false, line.Terms};
  return line;
}

}  // namespace clients
