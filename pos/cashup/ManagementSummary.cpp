/*
 * Computes the figures of a management summary straight from the database: best sellers, client
 * and supplier balances, sales per hour and day, stock movement and voids.
 * ComputeManagementSummary fills one result in a fixed sequence, because the calculated closing
 * stock needs the cost of sales that the per-day step has added up. Sales queries are wrapped by
 * sales::BothPeriods, which repeats a select for two sets of tables, so their parameters are
 * passed twice. Credit notes count as negative throughout. StockHoldingAt and MovementTotals
 * supply the stock part, while ProductsPerHour is a separate listing with the same rules for
 * sales.
 */
#include "pos/cashup/ManagementSummary.h"

#include <QtSql/QSqlQuery>
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "pos/cashup/CashupTotals.h"
#include "shared/FDConnection.h"
#include "pos/sales/SalePeriods.h"

namespace cashup {

namespace {

Currency Money(const QVariant& v) { return Currency::FromVariant(v); }

// Returns the first column of the first row, or zero when the query gives no row.
Currency Sum(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  QSqlQuery q = ExecSql(db, sql, params);
  return q.next() ? Money(q.value(0)) : Currency();
}

}  // namespace

// Finds the latest stock snapshot taken up to the end of pDay. The bound is the next midnight,
// exclusive, so one taken at 23:59 on pDay still counts; of two with the same time the higher
// STHID wins. Without a snapshot the date comes back invalid, which tells "none" apart from a
// holding of zero.
std::pair<Currency, QDateTime> StockHoldingAt(const QSqlDatabase& db, const QDate& pDay) {
  QSqlQuery q = ExecSql(db,
                        "select first 1 TOTALCOST, DATECAPTURED from STOCKHOLDING where DATECAPTURED < ? "
                        "order by DATECAPTURED desc, STHID desc",
                        {QDateTime(pDay.addDays(1), QTime(0, 0))});
  if (!q.next()) return {Currency(), QDateTime()};
  return {Money(q.value(0)), q.value(1).toDateTime()};
}

RManagementSummary ComputeManagementSummary(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd,
                                            const RSummarySettings& pSettings) {
  RManagementSummary s;
  // Only the dates of the arguments count: the period is widened to whole days, from midnight to
  // the last millisecond.
  const QDateTime first(pStart.date(), QTime(0, 0)), last(pEnd.date(), QTime(23, 59, 59, 999));
  // A query on a single table takes the first list. One wrapped by BothPeriods takes the second,
  // because its placeholders appear once in each half.
  const QVariantList period{first, last};
  const QVariantList twice{first, last, first, last};

  // Top ten sellers, credit notes negative.
  {
    // Ranks by net quantity, with ties in name order. The amount without VAT is the line total *
    // 100 / (100 + rate) for products marked VATINC: at a rate of 15, 115 becomes 100. Other
    // products use a rate of 0, which leaves the total unchanged. The rate's placeholder stands in
    // the select list, ahead of the dates, hence the parameter order in each half.
    QSqlQuery q = ExecSql(db,
                          "select x.NAME, sum(x.QTY), sum(x.COST), sum(x.RETAIL), sum(x.EXCL) from (" +
                              sales::BothPeriods("select s.PRODUCTNAME, case when o.COMMENT = 'credit' then -abs(l.QUANTITY) "
                                       "else l.QUANTITY end, case when o.COMMENT = 'credit' then -1 else 1 end * "
                                       "abs(l.QUANTITY) * s.COSTPRICE, case when o.COMMENT = 'credit' then "
                                       "-abs(l.TOTAL) else l.TOTAL end, case when o.COMMENT = 'credit' then -1 else "
                                       "1 end * abs(l.TOTAL) * 100 / (100 + case when s.VATINC = 'yes' then ? else "
                                       "0 end) from $H o join $L l on l.OPENTABLEID = o.OPENTABLEID join $S s on "
                                       "s.PRODUCTSSOLDID = l.PRODUCTSSOLDID where o.COMMENT in ('closed', 'credit') "
                                       "and o.INVDATESTAMP >= ? and o.INVDATESTAMP <= ?") +
                              ") x (NAME, QTY, COST, RETAIL, EXCL) group by x.NAME order by 2 desc, 1 rows 10",
                          {pSettings.Per_Vat, first, last, pSettings.Per_Vat, first, last});
    while (q.next()) {
      RTopSeller t;
      t.ProductName = q.value(0).toString();
      t.Quantity = q.value(1).toDouble();
      t.TotalCost = Money(q.value(2)).Rounded(2);
      t.TotalRetail = Money(q.value(3)).Rounded(2);
      const Currency excl = Money(q.value(4));
      // Sales and credit notes can cancel out to a quantity of zero; the unit prices then keep
      // their initial values instead of being divided by zero.
      if (t.Quantity != 0) {
        t.UnitCost = Currency::FromDouble(t.TotalCost.ToDouble() / t.Quantity).Rounded(2);
        t.UnitRetailExcl = Currency::FromDouble(excl.ToDouble() / t.Quantity).Rounded(2);
      }
      t.GP = (excl - t.TotalCost).Rounded(2);
      // The percentage is taken on the selling price without VAT, not on cost: 100 sold at a cost
      // of 60 gives a profit of 40 and 40 percent. Where there is no net amount it is zero.
      t.GPPercent = excl.IsZero() ? Currency() : Currency::FromDouble(t.GP.ToDouble() / excl.ToDouble() * 100).Rounded(2);
      s.TopTen.push_back(t);
    }
  }

  // Client and supplier balances up to the last day.
  const Currency clientSpend =
      Sum(db,
          "select sum(x.V) from (" +
              // A client owes only what was not paid at the till: a client sale paid in full in cash or by
              // card leaves nothing on the account.
              sales::BothPeriods("select case when o.COMMENT = 'credit' then -1 when o.COMMENT in ('closed', "
                       "'open') then 1 else 0 end * (abs(o.TOTAL) - coalesce((select abs(sum(p.TOTAL)) from $P p "
                       "where p.OPENTABLEID = o.OPENTABLEID and p.WAYOFPAYMENT is distinct from 'Account'), 0)) "
                       "from CLIENTTRANS c join $H o on o.OPENTABLEID = c.OPENTABLEID where o.INVDATESTAMP <= ?") +
              ") x (V)",
          {last, last});
  // A payment marked 'debit' counts as negative, and its discount is subtracted as well, so the
  // result can be added to the spending.
  const Currency clientPaid = Sum(db,
                                  "select sum(case when t.PAYMENT = 'debit' then -abs(p.AMOUNT) else abs(p.AMOUNT) end "
                                  "- coalesce(p.DISCOUNT, 0)) from CLIENTPAYMENT p join TRANSACT t on t.TRANSACTID = "
                                  "p.TRANSACTID where t.T_DATE <= ?",
                                  {last.date()});
  // A sale of 500 with 200 paid in cash leaves 300 on the account; a debit payment of 100 with a
  // discount of 10 adds -110, so 190 is still owed.
  s.ClientOwing = clientSpend + clientPaid;
  // The value of a goods invoice with VAT: TOTAL and VAT are added, a missing one counts as zero,
  // and a credit note turns negative. The supplier balance and the purchases including VAT share
  // this text, so both value an invoice alike.
  const QString invoiceValue = "case when g.CREDITNOTE = 'yes' then -abs(coalesce(g.TOTAL, 0) + coalesce(g.VAT, 0)) "
                               "else coalesce(g.TOTAL, 0) + coalesce(g.VAT, 0) end";
  const Currency supplierSpend =
      Sum(db, "select sum(" + invoiceValue + ") from GOODSRECIEVED g where g.DATERECEIVED <= ?", {last});
  // The signs run opposite to the client side: an ordinary payment is positive here, with its
  // discount added, and is subtracted below. Invoices of 1000 and a payment of 300 with a discount
  // of 20 leave 680 owing.
  const Currency supplierPaid = Sum(db,
                                    "select sum(case when t.PAYMENT = 'debit' then -1 else 1 end * (abs(t.AMOUNT) + "
                                    "abs(coalesce(d.DISCOUNT, 0)))) from GOODSDEBIT d join TRANSACT t on "
                                    "t.TRANSACTID = d.TRANSACTID where t.T_DATE <= ?",
                                    {last.date()});
  s.SupplierOwing = supplierSpend - supplierPaid;
  s.PurchasesIncVat = Sum(db, "select sum(" + invoiceValue + ") from GOODSRECIEVED g where g.DATERECEIVED >= ? and "
                                  "g.DATERECEIVED <= ?",
                          period);

  // Sales per hour of the day; a credit note takes its money off its hour.
  {
    // The same hour of all days in the period is added together, and an hour without sales gets no
    // entry.
    QSqlQuery q = ExecSql(db,
                          "select extract(hour from x.STAMP), sum(x.TOTAL), count(*) from (" +
                              sales::BothPeriods("select o.INVDATESTAMP, case when o.COMMENT = 'credit' then "
                                       "-abs(o.TOTAL) else o.TOTAL end from $H o where o.COMMENT in ('closed', "
                                       "'credit') and o.INVDATESTAMP >= ? and o.INVDATESTAMP <= ?") +
                              ") x (STAMP, TOTAL) group by 1 order by 1",
                          twice);
    while (q.next()) s.Hours.push_back({q.value(0).toInt(), Money(q.value(1))});
  }

  // Sales per day of the month: lines less the day's discounts.
  {
    // Collects one day number's figures from two queries before any total is formed. The key is
    // the day of the month alone, so in a period over two months the 5th of both falls into one
    // entry.
    struct RDay {
      Currency Lines, Discounts, Cost, Excl;
      double Quantity = 0;
      std::set<std::pair<int, bool>> Sales;
    };
    // The map is sorted by key, which puts s.Days in ascending day order without a further sort.
    std::map<int, RDay> days;
    QSqlQuery q = ExecSql(db,
                          "select x.DAYNO, x.SALE, x.PERMANENT, x.TOTAL, x.QTY, x.COST, x.EXCL from (" +
                              sales::BothPeriods("select extract(day from o.INVDATESTAMP), o.OPENTABLEID, '$H', case when "
                                       "o.COMMENT = 'credit' then -abs(l.TOTAL) else l.TOTAL end, case when "
                                       "o.COMMENT = 'credit' then -abs(l.QUANTITY) else l.QUANTITY end, case when "
                                       "o.COMMENT = 'credit' then -1 else 1 end * abs(l.QUANTITY) * s.COSTPRICE, "
                                       "case when o.COMMENT = 'credit' then -1 else 1 end * abs(l.TOTAL) * 100 / "
                                       "(100 + case when s.VATINC = 'yes' then ? else 0 end) from $H o join $L l on "
                                       "l.OPENTABLEID = o.OPENTABLEID join $S s on s.PRODUCTSSOLDID = "
                                       "l.PRODUCTSSOLDID where o.COMMENT in ('closed', 'credit') and o.INVDATESTAMP "
                                       ">= ? and o.INVDATESTAMP <= ?") +
                              ") x (DAYNO, SALE, PERMANENT, TOTAL, QTY, COST, EXCL)",
                          {pSettings.Per_Vat, first, last, pSettings.Per_Vat, first, last});
    while (q.next()) {
      RDay& d = days[q.value(0).toInt()];
      // A sale with several lines returns several rows but enters the set once. The flag for the
      // table it came from is part of the key, so equal numbers from the two sets of tables remain
      // two sales.
      d.Sales.insert({q.value(1).toInt(), q.value(2).toString() == QLatin1String("OPENTABEL")});
      d.Lines += Money(q.value(3));
      d.Quantity += q.value(4).toDouble();
      d.Cost += Money(q.value(5));
      d.Excl += Money(q.value(6));
    }
    q.finish();
    // Discounts belong to the sale and not to its lines. Read together with the lines, the
    // discount of a three-line sale would be taken off three times.
    QSqlQuery disc = ExecSql(db,
                             "select extract(day from x.STAMP), sum(x.DISC) from (" +
                                 sales::BothPeriods("select o.INVDATESTAMP, case when o.COMMENT = 'credit' then "
                                          "-abs(coalesce(o.DISCOUNTED, 0)) else coalesce(o.DISCOUNTED, 0) end from $H "
                                          "o where o.COMMENT in ('closed', 'credit') and o.INVDATESTAMP >= ? and "
                                          "o.INVDATESTAMP <= ?") +
                                 ") x (STAMP, DISC) group by 1",
                             twice);
    while (disc.next()) days[disc.value(0).toInt()].Discounts += Money(disc.value(1));
    // Discounts are stripped of VAT only for a VAT-registered store with a rate other than zero;
    // otherwise they are subtracted in full.
    const bool exclDiscounts = pSettings.Per_Vat != 0 && pSettings.VatRegistered;
    for (const auto& [day, d] : days) {
      const Currency total = d.Lines - d.Discounts;
      s.Days.push_back({day, total});
      s.GrossSalesIncl += total;
      // Customers are counted as distinct sales, credit notes included.
      s.CustCount += int(d.Sales.size());
      s.ItemCount += d.Quantity;
      s.Cost += d.Cost;
      // At a rate of 15, a discount of 11.50 takes 10.00 off the sales without VAT.
      s.SalesExcl += d.Excl - (exclDiscounts ? Currency::FromDouble(d.Discounts.ToDouble() / (1 + pSettings.Per_Vat / 100))
                                             : d.Discounts);
    }
  }

  // Stock holding and the calculated stock movement.
  const auto before = StockHoldingAt(db, first.date().addDays(-1));
  // Both fields start from the last snapshot before the period. When there is none, they are zero
  // here and are replaced further down if a closing snapshot exists.
  s.StockHoldingBefore = s.OpeningStock = before.first;
  s.StockHoldingDate = before.second;
  s.ClosingHolding = StockHoldingAt(db, last.date()).first;
  // Purchases leave VAT out, in contrast to PurchasesIncVat, and already have the supplier credit
  // notes taken off.
  s.Purchases = Sum(db,
                    "select sum(case when g.CREDITNOTE = 'yes' then -abs(coalesce(g.TOTAL, 0)) else "
                    "coalesce(g.TOTAL, 0) end) from GOODSRECIEVED g where g.DATERECEIVED >= ? and g.DATERECEIVED <= ?",
                    period);
  // This figure is negative and is contained in Purchases, so it must not be subtracted a second
  // time.
  s.CreditNotes = Sum(db,
                      "select sum(-abs(coalesce(g.TOTAL, 0))) from GOODSRECIEVED g where g.CREDITNOTE = 'yes' and "
                      "g.DATERECEIVED >= ? and g.DATERECEIVED <= ?",
                      period);
  // Opening 1000, purchases 300 and cost of sales 400 give 900; the loop then adds the movements,
  // so wastage of -50 brings it to 850. s.Cost must be complete at this point.
  s.CalculatedClosing = s.OpeningStock + s.Purchases - s.Cost;
  for (const RMovementCost& m : MovementTotals(db, first, last)) {
    if (m.Type == QLatin1String("Manufacture") || m.Type == QLatin1String("stockTransfer")) {
      // The two-sided types are reported as separate outgoing and incoming amounts, each zero when
      // its sum has the wrong sign. The calculated closing takes both sums as they are.
      const Currency out = m.CostNeg < Currency() ? m.CostNeg : Currency();
      const Currency in = m.CostPos > Currency() ? m.CostPos : Currency();
      (m.Type == QLatin1String("Manufacture") ? s.ManufactureOut : s.TransferOut) = out;
      (m.Type == QLatin1String("Manufacture") ? s.ManufactureIn : s.TransferIn) = in;
      s.CalculatedClosing += m.CostNeg + m.CostPos;
    } else {
      // Other types are kept as one net amount. Plain assignment is enough because MovementTotals
      // returns one row for each type.
      s.Movements[m.Type] = m.CostNeg + m.CostPos;
      s.CalculatedClosing += m.CostNeg + m.CostPos;
    }
  }
  // A store with no stock snapshot before the period (a new one) did not open at nothing: its opening
  // stock is the closing holding less the period's movement, so that the figures agree with each other.
  if (!before.second.isValid()) {
    const auto closing = StockHoldingAt(db, last.date());
    if (closing.second.isValid()) {
      const Currency movement = s.CalculatedClosing - s.OpeningStock;
      // A closing holding of 850 after a movement of -100 means the store opened at 950. Without a
      // closing snapshot either, the figures stay as calculated from an opening of zero.
      s.OpeningStock = closing.first - movement;
      // The holding before the period is that opening stock: not 0.00 beside a known closing holding.
      s.StockHoldingBefore = s.OpeningStock;
      s.CalculatedClosing = closing.first;
    }
  }

  // Corrections, voids and wastage at retail; a row repeated exactly counts once.
  {
    // The left joins keep a void whose user or sold line cannot be found. The name then comes from
    // the void itself; its price also steps in where the sold line has none.
    QSqlQuery q = ExecSql(db,
                          "select distinct x.SALE, x.PRODUCT, x.WHY, x.WRITEOFF, x.QTY, x.RETAIL, x.STAFF, x.NAME "
                          "from (" +
                              sales::BothPeriods("select v.OPENTABLEID, v.PRODUCTSSOLDID, v.WHY, coalesce(v.WRITEOFF, 0), "
                                       "v.QUANTITY, coalesce(s.RETAILPRICE, v.RETAIL), u.FIRSTNAME, "
                                       "coalesce(s.PRODUCTNAME, v.PRODUCTNAME) from VOIDTABLE v join $H o on "
                                       "o.OPENTABLEID = v.OPENTABLEID left join $S s on s.PRODUCTSSOLDID = "
                                       "v.PRODUCTSSOLDID left join USERS u on u.USERID = v.USERID where "
                                       "o.INVDATESTAMP >= ? and o.INVDATESTAMP <= ?") +
                              ") x (SALE, PRODUCT, WHY, WRITEOFF, QTY, RETAIL, STAFF, NAME)",
                          twice);
    while (q.next()) {
      // ClassifyVoid divides one row's value into void, correction and wastage, and the totals
      // simply add up those parts.
      const RVoidValues v = ClassifyVoid(q.value(2).toString(), q.value(3).toDouble(), q.value(4).toDouble(),
                                         Money(q.value(5)));
      s.Voids += v.Void;
      s.Corrections += v.Correction;
      s.Wastage += v.Wastage;
      // The list shows the written-off quantity when there is one, otherwise the voided quantity.
      const double qty = q.value(3).toDouble() != 0 ? q.value(3).toDouble() : q.value(4).toDouble();
      s.VoidList.push_back({q.value(6).toString(), q.value(7).toString(), Money(q.value(5)), qty,
                            v.Void + v.Correction + v.Wastage});
    }
  }
  return s;
}

// Adds up the cost of stock movements per type, with decreases and increases apart. It counts
// completed stock takes of the listed types and leaves out rows marked as price updates. The times
// are used exactly as given, so a caller that wants whole days must pass them that way, as the
// summary does.
std::vector<RMovementCost> MovementTotals(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd) {
  std::vector<RMovementCost> rows;
  QSqlQuery q = ExecSql(db,
                        "select S.STOCKTAKE_TYPE, coalesce(sum(T.COSTNEG), 0), coalesce(sum(T.COSTPOS), 0) "
                        "from TRACKQTYUPDATE T join STOCKTAKES S on S.STOCKTAKEID = T.STOCKTAKEID "
                        "where S.PROCESS_TIMESTAMP >= ? and S.PROCESS_TIMESTAMP <= ? and T.PRICEUPDATE = ? "
                        "and S.PROCESS_STATUS = 'Complete' and S.STOCKTAKE_TYPE in ('qtyUpdate', 'qtyStockTake', "
                        "'WriteOff', 'Leftover', 'Damage', 'Wastage', 'Consumption', 'Manufacture', 'stockTransfer') "
                        "group by S.STOCKTAKE_TYPE",
                        {pStart, pEnd, false});
  while (q.next()) rows.push_back({q.value(0).toString(), Money(q.value(1)), Money(q.value(2))});
  return rows;
}

// Net quantity per product and hour of the day, over whole days. Nine o'clock on two days gives
// one figure. Rows are ordered by hour, then by largest quantity, then by name. The 'rounding'
// product is left out in any spelling of its case.
std::vector<RProductsPerHourRow> ProductsPerHour(const QSqlDatabase& db, const QDateTime& pStart,
                                                 const QDateTime& pEnd) {
  const QDateTime first(pStart.date(), QTime(0, 0)), last(pEnd.date(), QTime(23, 59, 59, 999));
  QSqlQuery q = ExecSql(db,
                        "select x.H, x.NAME, sum(x.QTY) from (" +
                            sales::BothPeriods("select extract(hour from o.INVDATESTAMP), s.PRODUCTNAME, case when o.COMMENT = "
                                     "'credit' then -abs(l.QUANTITY) else l.QUANTITY end from $H o join $L l on "
                                     "l.OPENTABLEID = o.OPENTABLEID join $S s on s.PRODUCTSSOLDID = "
                                     "l.PRODUCTSSOLDID where o.COMMENT in ('closed', 'credit') and o.INVDATESTAMP >= "
                                     "? and o.INVDATESTAMP <= ? and lower(s.PRODUCTNAME) <> 'rounding'") +
                            ") x (H, NAME, QTY) group by 1, 2 order by 1, 3 desc, 2",
                        {first, last, first, last});
  std::vector<RProductsPerHourRow> rows;
  while (q.next()) rows.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toDouble()});
  return rows;
}

}  // namespace cashup
