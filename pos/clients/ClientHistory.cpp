/*
 * Builds the sales summary per client, the queries for product history and client notes, and the
 * renaming of a sold product. Invoices live in two parallel sets of tables, a permanent one and
 * one with TEMP in its names, so sales are read from both and a rename is written to both. The
 * summary is added up in memory and returned as finished rows, while the two history functions
 * hand back an executed query for the caller to walk through. Only the rename writes, in a unit of
 * its own.
 */
#include "pos/clients/ClientHistory.h"

#include <algorithm>
#include <map>

#include "pos/core/WriteUnit.h"
#include "shared/FDConnection.h"

namespace clients {

namespace {

// COMPANY, FIRSTNAME and LASTNAME, each a blank when null, joined by single spaces and trimmed.
const char* kClientName =
    "trim(coalesce(d.COMPANY, ' ') || ' ' || coalesce(d.FIRSTNAME, ' ') || ' ' || coalesce(d.LASTNAME, ' '))";

}  // namespace

// Counts completed months only. From 15 March 2023 to 14 May 2024 the calendar gives 14, but day
// 14 is before day 15, so the result is 13. An invalid date or an end before the start gives 0.
int WholeMonths(const QDate& pFrom, const QDate& pTo) {
  if (!pFrom.isValid() || !pTo.isValid()) return 0;
  int m = (pTo.year() - pFrom.year()) * 12 + (pTo.month() - pFrom.month());
  if (pTo.day() < pFrom.day()) --m;
  return std::max(0, m);
}

// Whoever displays the rows must put the values in this order.
QStringList SalesSummaryTitles() {
  return {"CLIENT",     "Cell",           "Register Date",  "Months a Client", "Total Spend",    "Total Invoices",
          "Avg Month Spend", "Avg Basket", "Last Invoice", "Spend For Date",  "No Of Invoices", "Total Vouchers",
          "Voucher Count"};
}

// Gathers totals by client id first, from invoices and then vouchers, and only afterwards reads
// the client details to complete the rows. pStart and pEnd limit just the "for date" figures;
// spend, invoice count, vouchers and last invoice cover all time.
std::vector<RSalesSummaryRow> LoadSalesSummary(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd,
                                               const QString& pVoucherDesc, const QDate& pToday) {
  std::map<int, RSalesSummaryRow> byClient;
  // One grouped pass over the invoice headers of each table, each header found by its key.
  for (const char* table : {"OPENTABEL", "OPENTABLETEMP"}) {
    // Closed invoices add to amount and count, credits subtract from both, and any other comment
    // adds nothing. abs makes a credit negative whichever sign it is stored with: closed 500 and
    // 300 with a credit of 100 give a spend of 700 and a count of 1. The period is bound twice
    // because amount and count each test it, and "between" includes both ends.
    QSqlQuery q = ExecSql(
        db,
        QStringLiteral(
            "select t.CLIENTID, "
            "sum(case h.COMMENT when 'closed' then h.TOTAL when 'credit' then -abs(h.TOTAL) else 0 end), "
            "sum(case h.COMMENT when 'closed' then 1 when 'credit' then -1 else 0 end), "
            "sum(case when h.INVDATESTAMP between ? and ? then (case h.COMMENT when 'closed' then h.TOTAL "
            "  when 'credit' then -abs(h.TOTAL) else 0 end) else 0 end), "
            "sum(case when h.INVDATESTAMP between ? and ? then (case h.COMMENT when 'closed' then 1 "
            "  when 'credit' then -1 else 0 end) else 0 end), "
            "max(h.INVDATESTAMP) "
            "from %1 h join CLIENTTRANS t on t.OPENTABLEID = h.OPENTABLEID group by t.CLIENTID")
            .arg(QLatin1String(table)),
        {pStart, pEnd, pStart, pEnd});
    while (q.next()) {
      // Creates an empty row on first sight of a client and finds the same one for the second
      // table, so the figures are added and not overwritten.
      RSalesSummaryRow& r = byClient[q.value(0).toInt()];
      r.ClientID = q.value(0).toInt();
      r.TotalSpend += Currency::FromVariant(q.value(1));
      r.TotalInvoices += q.value(2).toInt();
      r.SpendForDate += Currency::FromVariant(q.value(3));
      r.NoOfInvoices += q.value(4).toInt();
      const QDateTime last = q.value(5).toDateTime();
      // Keeps the later date of the two tables; the validity test lets the first one in.
      if (!r.LastInvoice.isValid() || last > r.LastInvoice) r.LastInvoice = last;
    }
  }
  // Voucher lines: the few products of that description (through their index), then their lines; the
  // "+ 0" keeps the optimiser from walking every line to find them.
  for (const char* suffix : {"", "TEMP"}) {
    QSqlQuery q = ExecSql(
        db,
        QStringLiteral("select t.CLIENTID, sum(abs(l.TOTAL)), sum(abs(l.QUANTITY)) from PRODUCTSSOLD%1 p "
                       "join SOLDLINKS%1 l on l.PRODUCTSSOLDID = p.PRODUCTSSOLDID + 0 "
                       "join CLIENTTRANS t on t.OPENTABLEID = l.OPENTABLEID "
                       "where p.INVDESCRIPTION = ? group by t.CLIENTID")
            .arg(QLatin1String(suffix)),
        {pVoucherDesc});
    while (q.next()) {
      const auto it = byClient.find(q.value(0).toInt());
      // Vouchers are only added to clients already found through an invoice header, so this pass
      // has to follow the one above.
      if (it == byClient.end()) continue;
      it->second.TotalVouchers += Currency::FromVariant(q.value(1));
      it->second.VoucherCount += q.value(2).toDouble();
    }
  }
  std::vector<RSalesSummaryRow> rows;
  QSqlQuery d = ExecSql(db, QStringLiteral("select d.CLIENTID, %1, d.CELL, d.STARTDATE from CLIENTDETAILS d")
                                .arg(QLatin1String(kClientName)));
  while (d.next()) {
    const auto it = byClient.find(d.value(0).toInt());
    // Clients without invoices are left out, and so are those whose credits cancel their sales
    // exactly, such as 200 sold and 200 credited. A negative total stays in.
    if (it == byClient.end() || it->second.TotalSpend.IsZero()) continue;
    RSalesSummaryRow r = it->second;
    r.Client = d.value(1).toString();
    r.Cell = d.value(2).toString();
    r.RegisterDate = d.value(3).toDate();
    r.Months = WholeMonths(r.RegisterDate, pToday);
    // In the first month there is no whole month to divide by, so the average is the full spend.
    // For example, 1200 over 4 months gives 300.
    r.AvgMonthSpend = r.Months == 0 ? r.TotalSpend : r.TotalSpend / Currency(r.Months);
    // The basket is the spend per invoice over the same (all-time) span.
    r.AvgBasket = r.TotalInvoices > 0 ? r.TotalSpend / Currency(r.TotalInvoices) : Currency();
    rows.push_back(std::move(r));
  }
  // Highest spend first; clients with equal spend keep the order in which they were read.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const RSalesSummaryRow& a, const RSalesSummaryRow& b) { return a.TotalSpend > b.TotalSpend; });
  return rows;
}

// Joins the permanent and the TEMP sales into one result with a row for each sold line. The client
// name is filled in first; the remaining placeholders then receive the table names of each half.
QSqlQuery ProductHistoryQuery(const QSqlDatabase& db, int pClientID, bool pAll) {
  const QString select = QStringLiteral(
                             "select %1 as CLIENT, h.OPENTABLEDATE, l.QUANTITY, p.PRODUCTNAME, p.CATEGORIE, "
                             "p.RETAILPRICE, p.COSTPRICE, p.DISC, h.OPENTABLEID, d.CELL, d.TEL, d.TYPEOFBUSINESS, "
                             "coalesce(u.FIRSTNAME, '') || ' ' || coalesce(u.LASTNAME, '') as SALESREP, "
                             "p.PRODUCTSSOLDID from CLIENTTRANS t "
                             "join %2 h on h.OPENTABLEID = t.OPENTABLEID "
                             "join SOLDLINKS%3 l on l.OPENTABLEID = h.OPENTABLEID "
                             "join PRODUCTSSOLD%3 p on p.PRODUCTSSOLDID = l.PRODUCTSSOLDID "
                             "join CLIENTDETAILS d on d.CLIENTID = t.CLIENTID "
                             "left join USERS u on u.USERID = t.REPID")
                             .arg(QLatin1String(kClientName));
  const QString where = pAll ? QString() : QStringLiteral(" where t.CLIENTID = ?");
  const QString permanent = select.arg(QStringLiteral("OPENTABEL"), QString()) + where;
  const QString current = select.arg(QStringLiteral("OPENTABLETEMP"), QStringLiteral("TEMP")) + where;
  QVariantList params;
  // The client filter stands in both halves of the union, so its id is bound twice; with pAll
  // there is no placeholder and nothing may be bound.
  if (!pAll) params << pClientID << pClientID;
  // "union all" keeps sold lines that look alike, where a plain union would merge them. The sort
  // goes by column position: client, newest date first, then product name.
  return ExecSql(db, permanent + " union all " + current + " order by 1, 2 desc, 4", params);
}

// The condition and its parameter both depend on pAll and must stay in step, or the number of
// bound values no longer matches the text. Newest notes come first.
QSqlQuery ClientNotesQuery(const QSqlDatabase& db, int pClientID, bool pAll) {
  return ExecSql(db,
                 QStringLiteral("select %1 as CLIENT, n.CN_DATECREATED, d.ACCNUMBER, d.CLIENTID as SYSTEMID, n.CN_NOTE "
                                "from CLIENTNOTE n join CLIENTDETAILS d on d.CLIENTID = n.CN_CLIENTID%2 "
                                "order by n.CN_DATECREATED desc")
                     .arg(QLatin1String(kClientName), pAll ? QString() : QStringLiteral(" where n.CN_CLIENTID = ?")),
                 pAll ? QVariantList() : QVariantList{pClientID});
}

// The caller need not say which set of tables holds the sale: both are updated, and an update
// whose id matches no row changes nothing. The invoice's LASTUPDATE is stamped in the same unit as
// the new name, so the two belong to one write.
void RenameSoldProduct(int pProductsSoldID, int pOpenTableID, const QString& pName, const QDateTime& pNow) {
  RunWriteUnit([&](const QSqlDatabase& db) {
    for (const char* t : {"PRODUCTSSOLD", "PRODUCTSSOLDTEMP"})
      ExecSql(db, QStringLiteral("update %1 set PRODUCTNAME = ? where PRODUCTSSOLDID = ?").arg(QLatin1String(t)),
              {pName, pProductsSoldID});
    for (const char* t : {"OPENTABEL", "OPENTABLETEMP"})
      ExecSql(db, QStringLiteral("update %1 set LASTUPDATE = ? where OPENTABLEID = ?").arg(QLatin1String(t)),
              {pNow, pOpenTableID});
  });
}

}  // namespace clients
