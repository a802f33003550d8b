/*
 * Turns database rows into the cash-flow profit and loss grid in two stages. GetTotalSales runs
 * three grouped queries and adds their rows into twelve month records, finding the month by a
 * running month number. LayOutIncomeStatement then works only on those records: it derives the
 * totals, gross and nett profit and VAT, and writes them as text cells. BuildIncomeStatement
 * chains the two. Rows below the expense heading move down with the number of expense categories,
 * so their positions are all computed from that count.
 */
#include "pos/accounting/IncomeModel.h"

#include <QtSql/QSqlQuery>

#include "pos/accounting/BalanceSheet.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace accounting {

namespace {

// Used where a reversal may be stored with either sign, so that only its size counts.
Currency Abs(Currency c) { return c < Currency() ? -c : c; }

// Numbers months without a gap at New Year: December 2023 gives 24288 and January 2024 gives
// 24289. It must stay the same formula as MonthOf, because the two results are subtracted from
// each other.
int MonthKey(const QDate& d) { return d.year() * 12 + d.month(); }

// "extract(year) * 12 + extract(month)" of a column, the key the grouped queries give each month.
QString MonthOf(const QString& pColumn) {
  return QString("extract(year from %1) * 12 + extract(month from %1)").arg(pColumn);
}

const QStringList kShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString Money(Currency c) { return TBalanceSheetGrid::Number(c.ToDouble()); }

QString Percent(Currency pPart, Currency pWhole) {
  // A zero whole would divide by zero, so it gives a fixed text. Otherwise 25 of 200 gives
  // "12.50%".
  if (pWhole.IsZero()) return QStringLiteral("0.00%");
  return QString::number(pPart.ToDouble() / pWhole.ToDouble() * 100, 'f', 2) + "%";
}

}  // namespace

// Names are matched exactly here, case included, so "Rent" and "RENT" become two entries;
// LayOutIncomeStatement merges them later. The name is trimmed only for the blank test and is
// stored as given.
void AddMonthExpense(QList<RExpenseType>& pList, const QString& pName, Currency pAmount, Currency pVat) {
  if (pName.trimmed().isEmpty()) return;
  bool found = false;
  for (RExpenseType& e : pList)
    if (e.Description == pName) {
      e.Amount += pAmount;
      e.VAT += pVat;
      found = true;
    }
  if (!found) pList << RExpenseType{pName, pAmount, pVat};
}

QList<RIncomeMonth> GetTotalSales(const QSqlDatabase& db, const QDate& pFirstMonth) {
  QList<RIncomeMonth> months(12);
  const QDate end = pFirstMonth.addMonths(12);
  const int first = MonthKey(pFirstMonth);
  // Maps a query's month key to its record. With a year starting in April 2024 (24292), January
  // 2025 (24301) gives index 9. A null or foreign key falls outside 0 to 11 and gives nullptr,
  // which each reading loop must test.
  const auto at = [&](const QVariant& key) -> RIncomeMonth* {
    const int i = key.toInt() - first;
    return i >= 0 && i < 12 ? &months[i] : nullptr;
  };
  // The range is half open: a sale late on the last day counts, one at midnight of the next year's
  // first day does not.
  const QDateTime from(pFirstMonth, QTime(0, 0)), to(end, QTime(0, 0));
  // Sales: closed less credited, both sale tables.
  QString parts;
  // Each table adds two placeholders, which is why the range is bound twice below. "union all"
  // keeps rows that happen to be equal; a plain union would drop them and lose sales.
  for (const char* table : {"OPENTABEL", "OPENTABLETEMP"})
    parts += QString("%1select %2 as YM, COMMENT, TOTAL, TABLEVAT from %3 where INVDATESTAMP >= ? and INVDATESTAMP < ?")
                 .arg(parts.isEmpty() ? "" : " union all ", MonthOf("INVDATESTAMP"), table);
  QSqlQuery q = ExecSql(db,
                        "select YM, COMMENT, sum(coalesce(TOTAL, 0)), sum(coalesce(TABLEVAT, 0)) from (" + parts +
                            ") group by YM, COMMENT",
                        {from, to, from, to});
  while (q.next()) {
    RIncomeMonth* m = at(q.value(0));
    // SQL groups by the raw text, so spellings that differ in case or padding arrive as separate
    // rows. They are normalised here and added up in the same slots.
    const QString comment = q.value(1).toString().trimmed().toLower();
    if (!m || (comment != "closed" && comment != "credit")) continue;
    const Currency total = Currency::FromVariant(q.value(2)), vat = Currency::FromVariant(q.value(3));
    if (comment == "closed") {
      // TOTAL includes VAT here: a closed total of 115 with VAT 15 adds 100 to slot 0 and 15 to
      // slot 1. A credit takes the same parts off again.
      m->Sales[0] += total - vat;
      m->Sales[1] += vat;
    } else {
      m->Sales[0] -= total - vat;
      m->Sales[1] -= vat;
    }
  }
  // Income, expenses and other stock of the ledger: supplier-invoice lines by credit note flag, cash-book
  // rows by direction. A credit note goes with a "debit" row, an invoice with a "credit" row. Supplier
  // payments are not expenses.
  q = ExecSql(db,
              "select YM, EXPTYPE, EXPENSECAT, SIDE, sum(TOTAL), sum(VAT) from ("
              "select " + MonthOf("G.DATERECEIVED") + " as YM, E.EXPTYPE, E.EXPENSECAT, "
              "iif(G.CREDITNOTE = 'yes', 'debit', iif(G.CREDITNOTE = 'no', 'credit', '')) as SIDE, "
              "coalesce(G.TOTAL, 0) + coalesce(G.VAT, 0) as TOTAL, coalesce(G.VAT, 0) as VAT from GOODSRECIEVED G "
              "join EXPENSECAT E on E.EXPENSECATID = G.EXPENSECATID where E.EXPTYPE in ('INCOME', 'EXPENSE', "
              "'STOCK') and G.DATERECEIVED >= ? and G.DATERECEIVED < ? union all "
              "select " + MonthOf("T.T_DATE") + ", E.EXPTYPE, E.EXPENSECAT, T.PAYMENT, coalesce(T.AMOUNT, 0), "
              "coalesce(T.VAT, 0) from TRANSACT T join EXPENSECAT E on E.EXPENSECATID = T.EXPENSECATID "
              "where E.EXPTYPE in ('INCOME', 'EXPENSE', 'STOCK') and T.T_DATE >= ? and T.T_DATE < ? and "
              "(E.EXPTYPE <> 'EXPENSE' or not exists (select 1 from GOODSDEBIT D where D.TRANSACTID = T.TRANSACTID))"
              ") group by YM, EXPTYPE, EXPENSECAT, SIDE order by YM, EXPTYPE, SIDE, EXPENSECAT",
              {from, to, pFirstMonth, end});
  while (q.next()) {
    RIncomeMonth* m = at(q.value(0));
    const QString type = q.value(1).toString(), side = q.value(3).toString().trimmed().toLower();
    if (!m || (side != "debit" && side != "credit")) continue;
    // The query adds VAT to the supplier-invoice lines so that both sources deliver a total
    // including VAT, and total - vat is the net amount for either.
    const Currency total = Currency::FromVariant(q.value(4)), vat = Currency::FromVariant(q.value(5));
    const bool in = side == "debit";
    if (type == "INCOME") {
      // Income grows with a debit row and shrinks with a credit row. The reversing side goes
      // through Abs, so -100 and 100 both take off 100. Its VAT joins the VAT of sales in slot 1.
      m->Sales[2] += in ? total - vat : -Abs(total - vat);
      m->Sales[1] += in ? vat : -Abs(vat);
    } else if (type == "STOCK") {
      // Stock runs the other way round from income: credit rows add to purchases and debit rows
      // reduce them. The VAT shares slot 5 with the stock invoices read below.
      m->Sales[6] += in ? -Abs(total - vat) : total - vat;
      m->Sales[5] += in ? -Abs(vat) : vat;
    } else if (in) {
      // A refund lowers the category. Total 115 with VAT 15 books -100 and -15, and so does -115
      // with -15.
      AddMonthExpense(m->Expenses, q.value(2).toString(), -(Abs(total) - Abs(vat)), -Abs(vat));
    } else {
      AddMonthExpense(m->Expenses, q.value(2).toString(), total - vat, vat);
    }
  }
  // Stock invoices, not booked to a ledger account; credit notes by their size.
  q = ExecSql(db,
              "select YM, CREDITNOTE, sum(TOTAL), sum(VAT) from (select " + MonthOf("DATERECEIVED") +
                  " as YM, CREDITNOTE, coalesce(TOTAL, 0) as TOTAL, coalesce(VAT, 0) as VAT from GOODSRECIEVED "
                  "where DATERECEIVED >= ? and DATERECEIVED < ? and coalesce(EXPENSECATID, 0) <= 0) "
                  "group by YM, CREDITNOTE",
              {from, to});
  while (q.next()) {
    RIncomeMonth* m = at(q.value(0));
    const QString note = q.value(1).toString().trimmed().toLower();
    if (!m || (note != "yes" && note != "no")) continue;
    const Currency total = Currency::FromVariant(q.value(2)), vat = Currency::FromVariant(q.value(3));
    // TOTAL is used as it stands, without taking VAT off, because in this table it excludes VAT.
    m->Sales[4] += note == "no" ? total : -Abs(total);
    m->Sales[5] += note == "no" ? vat : -Abs(vat);
  }
  return months;
}

RIncomeStatement BuildIncomeStatement(const QSqlDatabase& db, int pYear, int pFirstMonth, bool pShowVat) {
  return LayOutIncomeStatement(GetTotalSales(db, QDate(pYear, pFirstMonth, 1)), pYear, pFirstMonth, pShowVat);
}

// Needs no database, so the same months can be laid out with or without VAT. The order matters:
// the month loop sets gross profit, the expense loop reduces it to nett profit, and only then can
// the nett and VAT rows be written.
RIncomeStatement LayOutIncomeStatement(const QList<RIncomeMonth>& pMonths, int pYear, int pFirstMonth,
                                       bool pShowVat) {
  RIncomeStatement s;
  s.StartFinYear = pYear;
  // A year starting in January ends in the same calendar year; one starting in April 2024 ends in
  // 2025.
  s.EndFinYear = pFirstMonth == 1 ? pYear : pYear + 1;
  s.Title = " " + QString::number(pYear) + " Cash flow profit and loss";
  QList<QStringList>& cells = s.Cells;
  // Rows are created on demand, each with a full set of blank columns, so cells can be written in
  // any order and skipped rows still exist.
  const auto put = [&cells](int column, int row, const QString& text) {
    while (cells.size() <= row) cells << QStringList(kIncomeColumns);
    cells[row][column] = text;
  };
  // Zero amounts leave the cell blank unless "always" is set, as it is for the totals column.
  const auto putMoney = [&put](int column, int row, Currency value, bool always = false) {
    if (always || !value.IsZero()) put(column, row, Money(value));
  };
  // Year totals. Index 1 to 8 hold Sales slots 0 to 7, shifted by one; 9 is gross profit, 11 total
  // expenses and 12 the VAT on expenses.
  std::array<Currency, 13> year{};
  struct RNet {
    Currency Nett, Sales, InputVat, OutputVat;
  };
  std::array<RNet, 13> net{};
  for (int j = 1; j <= 12; ++j) {
    const QDate month = QDate(pYear, pFirstMonth, 1).addMonths(j - 1);
    // This is a copy, so filling slots 3 and 7 leaves the caller's months untouched. A missing
    // month reads as all zero.
    std::array<Currency, 8> slot = pMonths.value(j - 1).Sales;
    year[1] += slot[0];
    year[3] += slot[2];
    year[5] += slot[4];
    year[7] += slot[6];
    // Without VAT these two totals stay zero, so the totals column can add them below in both
    // modes.
    if (pShowVat) {
      year[2] += slot[1];
      year[6] += slot[5];
    }
    put(j, 0, kShortMonths[month.month() - 1] + " " + QString::number(month.year() % 100).rightJustified(2, '0'));
    slot[3] = slot[0] + slot[2];
    year[4] += slot[3];
    slot[7] = slot[4] + slot[6];
    year[8] += slot[7];
    const Currency gp = slot[3] - slot[7];
    year[9] += gp;
    // Nett starts as the gross profit; the expense loop subtracts from it.
    net[j] = {gp, slot[3], pShowVat ? slot[5] : Currency(), pShowVat ? slot[1] : Currency()};
    putMoney(j, 2, slot[0]);
    // The totals column is rewritten with the running sum on each pass, and the twelfth leaves the
    // year's figure.
    putMoney(13, 2, year[1], true);
    putMoney(j, 3, slot[2]);
    putMoney(13, 3, year[3], true);
    if (pShowVat) {
      putMoney(j, 4, slot[1]);
      putMoney(13, 4, year[2], true);
      if (!slot[3].IsZero()) putMoney(j, 5, slot[3] + slot[1]);
    } else {
      putMoney(j, 5, slot[3]);
    }
    putMoney(13, 5, year[4] + year[2], true);
    // Tests the parts and not their sum: 50 received and -50 of other stock still show a zero
    // amount instead of a blank.
    if (!slot[4].IsZero() || !slot[6].IsZero()) putMoney(j, 8, slot[4] + slot[6], true);
    putMoney(13, 8, year[5] + year[7], true);
    if (pShowVat) {
      putMoney(j, 9, slot[5]);
      putMoney(13, 9, year[6], true);
      if (!slot[7].IsZero()) putMoney(j, 10, slot[7] + slot[5]);
    } else {
      putMoney(j, 10, slot[7]);
    }
    putMoney(13, 10, year[8] + year[6], true);
    putMoney(j, 12, gp);
    putMoney(13, 12, year[9], true);
    if (!gp.IsZero()) {
      // Sales of 1000 against purchases of 600 leave 400, shown as "40.00%".
      put(j, 13, Percent(gp, slot[3]));
      put(13, 13, Percent(year[9], year[4]));
    }
  }
  // The year's expense categories, in order of first appearance; names that differ only in case are one.
  QStringList categories;
  for (const RIncomeMonth& m : pMonths)
    for (const RExpenseType& e : m.Expenses)
      if (!categories.contains(e.Description, Qt::CaseInsensitive)) categories << e.Description;
  // With three categories the list fills rows 17 to 19, total expenses land on row 21 and nett
  // profit on row 23.
  const int n = int(categories.size());
  put(0, 16, "Operating Expenses");
  for (int k = 0; k < n; ++k) put(0, 17 + k, " - " + categories[k].toLower());
  if (pShowVat) put(0, 17 + n, "Total VAT");
  put(0, 18 + n, pShowVat ? "Total Expenses Incl" : "Total Expenses Excl");
  QList<Currency> categoryTotals(n);
  if (n > 0) {
    for (int j = 1; j <= 12; ++j) {
      Currency e, ev;
      for (int k = 0; k < n; ++k) {
        Currency amount, vat;
        bool any = false;
        // No early exit: a month can hold several spellings of one category, and all of them
        // belong in this row.
        for (const RExpenseType& x : pMonths.value(j - 1).Expenses)
          if (x.Description.compare(categories[k], Qt::CaseInsensitive) == 0) {
            amount += x.Amount;
            vat += x.VAT;
            any = true;
          }
        if (!any) continue;
        putMoney(j, 17 + k, amount);
        categoryTotals[k] += amount;
        e += amount;
        ev += vat;
        // Only the amount without VAT reduces profit. Rent of 1000 with VAT 150 takes 1000 off and
        // adds 150 to the input VAT.
        net[j].Nett -= amount;
        net[j].InputVat += vat;
      }
      if (pShowVat) {
        putMoney(j, 17 + n, ev);
        year[12] += ev;
        if (!e.IsZero()) putMoney(j, 18 + n, e + ev, true);
        year[11] += e + ev;
      } else {
        putMoney(j, 18 + n, e);
        year[11] += e;
      }
    }
  }
  for (int k = 0; k < n; ++k) putMoney(13, 17 + k, categoryTotals[k], true);
  if (pShowVat) putMoney(13, 17 + n, year[12], true);
  putMoney(13, 18 + n, year[11], true);
  // Nett profit: months whose nett profit is exactly 0 add to neither total.
  put(0, 20 + n, "NETT Profit");
  put(0, 21 + n, "NETT %");
  Currency nettTotal, salesTotal, outputTotal, inputTotal;
  for (int j = 1; j <= 12; ++j) {
    if (net[j].Nett.IsZero()) continue;
    nettTotal += net[j].Nett;
    salesTotal += net[j].Sales;
    putMoney(j, 20 + n, net[j].Nett, true);
    if (!net[j].Sales.IsZero()) put(j, 21 + n, Percent(net[j].Nett, net[j].Sales));
  }
  putMoney(13, 20 + n, nettTotal, true);
  // Worked out from the summed amounts, not as an average of the monthly percentages, so large
  // months weigh more.
  if (!salesTotal.IsZero()) put(13, 21 + n, Percent(nettTotal, salesTotal));
  if (pShowVat) {
    put(0, 23 + n, "Output VAT (sales)");
    put(0, 24 + n, "Input VAT (stock/exp)");
    put(0, 25 + n, "VAT Payable");
    for (int j = 1; j <= 12; ++j) {
      if (net[j].Nett.IsZero()) continue;
      outputTotal += net[j].OutputVat;
      inputTotal += net[j].InputVat;
      putMoney(j, 23 + n, net[j].OutputVat);
      putMoney(j, 24 + n, net[j].InputVat);
      // Positive when output VAT is larger: 150 against 90 gives 60. More input than output gives
      // a negative amount, and equal amounts leave the cell blank.
      if (net[j].OutputVat != net[j].InputVat) putMoney(j, 25 + n, net[j].OutputVat - net[j].InputVat, true);
    }
    putMoney(13, 23 + n, outputTotal, true);
    putMoney(13, 24 + n, inputTotal, true);
    putMoney(13, 25 + n, outputTotal - inputTotal, true);
  }
  // These rows lie above the expense block, so their numbers don't depend on the category count.
  const struct {
    int row;
    const char* caption;
  } captions[] = {{1, "Sales Revenue"},
                  {2, " - Sales (excluding VAT)"},
                  {3, " - Other (excluding VAT)"},
                  {7, "Stock"},
                  {8, " - Received (excluding VAT)"},
                  {12, "GROSS PROFIT"},
                  {13, "GP %"}};
  for (const auto& c : captions) put(0, c.row, c.caption);
  if (pShowVat) {
    put(0, 4, "Total VAT");
    put(0, 9, "Total VAT");
  }
  put(0, 5, pShowVat ? "Total Sales Incl" : "Total Sales Excl");
  put(0, 10, pShowVat ? "Total Purchased Incl" : "Total Purchased Excl");
  put(13, 0, "TOTALS");
  // Writing a cell this far down makes put create the rows before it. The row is never above the
  // VAT Payable row at 25 + n.
  put(0, 26 + 2 * n, QString());  // the grid's last row
  return s;
}

}  // namespace accounting
