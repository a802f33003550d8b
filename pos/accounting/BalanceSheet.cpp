#include "pos/accounting/BalanceSheet.h"

#include <algorithm>

#include <QtCore/QLocale>
#include <QtCore/QMap>
#include <QtSql/QSqlQuery>

#include "datamanager/BookMonthTotals.h"
#include "pos/accounting/MoneyAccounts.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace accounting {

RBalanceSheetPeriod GetBalanceSheetPeriod(int pYear, int pMonth) {
  const RMonthWindow w = TwelveMonthWindow(pYear, pMonth);
  return {QDateTime(w.From, QTime(0, 0)), QDateTime(w.To, QTime(23, 59, 59, 999))};
}

double VariancePercent(Currency pThisValue, Currency pPreviousValue) {
  if (pPreviousValue.IsZero()) return 0;
  return (pThisValue.ToDouble() - pPreviousValue.ToDouble()) / pPreviousValue.ToDouble() * 100;
}

namespace {

Currency Abs(Currency c) { return c < Currency() ? -c : c; }
Currency R2(Currency c) { return c.Rounded(2); }

struct RPair {
  Currency Total, Vat;
};

// A day range, both ends whole.
struct RDays {
  QDate From, To;
};

QVariantList Stamps(const RDays& d) {
  return {QDateTime(d.From, QTime(0, 0)), QDateTime(d.To.addDays(1), QTime(0, 0))};
}

// Two columns read together: the previous year's window (0) and this year's (1). A window query tags each
// row with its window (-1: in neither); a cumulative query with 1 for rows up to the previous window's end,
// which the previous column takes and this column takes with the rest.
struct RTwoWindows {
  RDays Prev, This;
  QDate Start;  // the books' first day, for the cumulative figures
};

// "iif(...) as W" over a date or time-stamp column, with the window bounds it needs.
QString WindowOf(const QString& pColumn) {
  return QString("iif(%1 between ? and ?, 0, iif(%1 between ? and ?, 1, -1))").arg(pColumn);
}
// The same over a time stamp, each window from its first day's midnight up to the midnight after its last.
QString WindowOfDays(const QString& pColumn) {
  return QString("iif(%1 >= ? and %1 < ?, 0, iif(%1 >= ? and %1 < ?, 1, -1))").arg(pColumn);
}
QVariantList DayBounds(const RTwoWindows& w) { return {w.Prev.From, w.Prev.To, w.This.From, w.This.To}; }
QVariantList MidnightBounds(const RTwoWindows& w) {
  return Stamps(w.Prev) + Stamps(w.This);
}
QDate FirstDay(const RTwoWindows& w) { return std::min(w.Prev.From, w.This.From); }

// ---- the kept monthly sums of the books ----

int MonthOf(const QDate& d) { return d.year() * 12 + d.month(); }
const QDate kNoDay = QDate::fromString(QStringLiteral(QUELTO_BOOK_NO_DAY), Qt::ISODate);

// Folds the rows that ended transactions added into one per key, so that the sums read stay few. It runs in
// a transaction of its own that commits at once: the tills never write those rows, and a key that another
// reader is folding at the same moment is left as it is for the next time.
void FoldBookMonths(const QSqlDatabase& db) {
  static const QString block =
      "execute block as\n"
      "declare variable k smallint;\ndeclare variable dy date;\ndeclare variable m integer;\n"
      "declare variable c integer;\ndeclare variable w varchar(20);\ndeclare variable s bigint;\n"
      "declare variable t numeric(18,4);\ndeclare variable v numeric(18,4);\n"
      "declare variable st numeric(18,4);\ndeclare variable sv numeric(18,4);\n"
      "begin\n"
      "  in autonomous transaction do\n"
      "  for select BM_KIND, BM_DAY, BM_MONTH, BM_CAT, BM_WAY from BOOKMONTHS where BM_KIND > 0 "
      "group by 1, 2, 3, 4, 5 having count(*) > 1 into :k, :dy, :m, :c, :w do begin\n"
      "    t = 0; v = 0;\n"
      "    for select BM_SLOT, BM_TOTAL, BM_VAT from BOOKMONTHS where BM_KIND = :k and BM_DAY = :dy and "
      "BM_MONTH = :m and BM_CAT = :c and BM_WAY = :w into :s, :st, :sv do begin\n"
      "      delete from BOOKMONTHS where BM_KIND = :k and BM_DAY = :dy and BM_MONTH = :m and BM_CAT = :c and "
      "BM_WAY = :w and BM_SLOT = :s;\n"
      "      t = t + st; v = v + sv;\n"
      "    end\n"
      "    if (t <> 0 or v <> 0) then insert into BOOKMONTHS (BM_KIND, BM_DAY, BM_MONTH, BM_CAT, BM_WAY, BM_SLOT, "
      "BM_TOTAL, BM_VAT) values (:k, :dy, :m, :c, :w, current_transaction, :t, :v);\n"
      "    when any do begin end\n"
      "  end\n"
      "end";
  // Run unprepared: the block's variables are not parameters.
  QSqlQuery q(db);
  if (!q.exec(block)) ThrowStatementFailure(db, q, block);
}

// The kept sums of one kind over both windows' months: (window, category, way, total, VAT).
QSqlQuery KeptWindows(const QSqlDatabase& db, const RTwoWindows& w, int pKind) {
  return ExecSql(db,
                 "select W, BM_CAT, BM_WAY, sum(BM_TOTAL), sum(BM_VAT) from (select iif(BM_MONTH between ? and ?, 0, "
                 "iif(BM_MONTH between ? and ?, 1, -1)) as W, BM_CAT, BM_WAY, BM_TOTAL, BM_VAT from BOOKMONTHS where "
                 "BM_KIND = ? and BM_DAY = ? and BM_MONTH between ? and ?) group by 1, 2, 3",
                 {MonthOf(w.Prev.From), MonthOf(w.Prev.To), MonthOf(w.This.From), MonthOf(w.This.To), pKind, kNoDay,
                  MonthOf(FirstDay(w)), MonthOf(w.This.To)});
}

// The kept sums of one kind from the books' first day to the end of this window, tagged 1 up to the end of
// the previous one: (tag, category, way, total, VAT). Whole months come from their month rows; when the books
// start within a month, that month's days from the first day on come from its day rows.
QSqlQuery KeptCumulative(const QSqlDatabase& db, const RTwoWindows& w, int pKind) {
  const QDate firstWhole = w.Start.day() == 1 ? w.Start : QDate(w.Start.year(), w.Start.month(), 1).addMonths(1);
  const QDate daysFrom = std::max(w.Start, kNoDay.addDays(1)), daysTo = std::min(firstWhole.addDays(-1), w.This.To);
  return ExecSql(db,
                 "select C, BM_CAT, BM_WAY, sum(BM_TOTAL), sum(BM_VAT) from (select iif(BM_MONTH <= ?, 1, 0) as C, "
                 "BM_CAT, BM_WAY, BM_TOTAL, BM_VAT from BOOKMONTHS where BM_KIND = ? and BM_DAY = ? and BM_MONTH "
                 "between ? and ? union all select iif(BM_DAY <= ?, 1, 0), BM_CAT, BM_WAY, BM_TOTAL, BM_VAT from "
                 "BOOKMONTHS where BM_KIND = ? and BM_DAY between ? and ?) group by 1, 2, 3",
                 {MonthOf(w.Prev.To), pKind, kNoDay, MonthOf(firstWhole), MonthOf(w.This.To), w.Prev.To, pKind,
                  daysFrom, daysTo});
}

QString Key(const QVariant& v) { return v.toString().trimmed().toLower(); }

// Sums by (column tag, key): the tag in the first column, the key in the second, the sums after.
using RTagged = QMap<std::pair<int, QString>, RPair>;
// The same from rows whose key is in column pKey, the sums after it.
RTagged Sums(QSqlQuery q, int pKey = 1) {
  RTagged sums;
  while (q.next()) {
    RPair& p = sums[{q.value(0).toInt(), Key(q.value(pKey))}];
    p.Total += Currency::FromVariant(q.value(pKey + 1));
    p.Vat += Currency::FromVariant(q.value(pKey + 2));
  }
  return sums;
}
RTagged Tagged(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  return Sums(ExecSql(db, sql, params));
}

// A cumulative column: the previous one holds the rows tagged 1, this one every row.
RPair Cumulative(const RTagged& sums, int pColumn, const QString& pKey) {
  RPair p = sums.value({1, pKey});
  if (pColumn == 1) {
    p.Total += sums.value({0, pKey}).Total;
    p.Vat += sums.value({0, pKey}).Vat;
  }
  return p;
}

// The ledger side of one account type in one window: its supplier-invoice lines with the credit note flag,
// and its cash book rows with the direction. A credit note pairs with a "debit", an invoice with a
// "credit". The types that are money paid in or out leave out the cash-book rows of supplier payments.
struct RLedgerSide {
  RPair Credit;  // invoices (CNote "no") and "credit" rows
  RPair Debit;   // credit notes (CNote "yes") and "debit" rows
};
const char* const kLedgerTypes = "'INCOME', 'EXPENSE', 'STOCK', 'EQUITY', 'LONG TERM LIABILITIES'";
const char* const kWithoutPayments = "'EXPENSE', 'EQUITY', 'LONG TERM LIABILITIES'";

// Every ledger side of both windows, keyed by window and type. The cash book comes from its kept sums by
// month and category; the supplier payments among its rows are summed from the payments and taken off again
// for the types that leave them out.
QMap<std::pair<int, QString>, RLedgerSide> LedgerSides(const QSqlDatabase& db, const RTwoWindows& w, bool pKept) {
  QMap<int, QString> typeOf;
  QSqlQuery categories = ExecSql(
      db, QString("select EXPENSECATID, EXPTYPE from EXPENSECAT where EXPTYPE in (%1)").arg(kLedgerTypes));
  while (categories.next()) typeOf.insert(categories.value(0).toInt(), categories.value(1).toString().trimmed());
  QStringList withoutPayments = QString(kWithoutPayments).remove('\'').split(", ");
  QMap<std::pair<int, QString>, RLedgerSide> sides;
  // Rows of (window, type or category, direction, total, VAT); pSign -1 takes them off.
  const auto add = [&](QSqlQuery q, bool pByCategory, int pSign) {
    while (q.next()) {
      const int window = q.value(0).toInt();
      if (window < 0) continue;
      QString type = q.value(1).toString().trimmed();
      if (pByCategory) {
        const auto found = typeOf.constFind(q.value(1).toInt());
        if (found == typeOf.constEnd()) continue;
        type = *found;
        if (pSign < 0 && !withoutPayments.contains(type)) continue;
      }
      RLedgerSide& side = sides[{window, type}];
      const QString way = Key(q.value(2));
      RPair* p = way == "no" || way == "credit" ? &side.Credit : way == "yes" || way == "debit" ? &side.Debit : nullptr;
      if (!p) continue;
      const Currency total = Currency::FromVariant(q.value(3)), vat = Currency::FromVariant(q.value(4));
      p->Total += pSign < 0 ? -total : total;
      p->Vat += pSign < 0 ? -vat : vat;
    }
  };
  add(ExecSql(db,
              "select W, EXPTYPE, CREDITNOTE, sum(TOTAL), sum(VAT) from (select " + WindowOfDays("G.DATERECEIVED") +
                  " as W, E.EXPTYPE, G.CREDITNOTE, coalesce(G.TOTAL, 0) + coalesce(G.VAT, 0) as TOTAL, "
                  "coalesce(G.VAT, 0) as VAT from GOODSRECIEVED G join EXPENSECAT E on E.EXPENSECATID = "
                  "G.EXPENSECATID where E.EXPTYPE in (" + kLedgerTypes + ") and G.DATERECEIVED >= ? and "
                  "G.DATERECEIVED < ?) group by 1, 2, 3",
              MidnightBounds(w) + QVariantList{QDateTime(FirstDay(w), QTime(0, 0)),
                                               QDateTime(w.This.To.addDays(1), QTime(0, 0))}),
      false, 1);
  const QString book = "select W, EXPENSECATID, PAYMENT, sum(AMOUNT), sum(VAT) from (select " + WindowOf("T.T_DATE") +
                       " as W, T.EXPENSECATID, T.PAYMENT, coalesce(T.AMOUNT, 0) as AMOUNT, coalesce(T.VAT, 0) as VAT "
                       "from %1 where T.T_DATE between ? and ?%2) group by 1, 2, 3";
  const QVariantList params = DayBounds(w) + QVariantList{FirstDay(w), w.This.To};
  add(pKept ? KeptWindows(db, w, kBookCash) : ExecSql(db, book.arg("TRANSACT T", " and T.EXPENSECATID is not null"), params),
      true, 1);
  add(ExecSql(db,
              book.arg("(select distinct TRANSACTID from GOODSDEBIT) D join TRANSACT T on T.TRANSACTID = D.TRANSACTID",
                       ""),
              params),
      true, -1);
  return sides;
}

struct RColumnReads {
  RTagged AccountSales[2];  // client-account sales by (cumulative tag, comment): [0] "debit", [1] "credit"
  RTagged ClientPaid, SupplierLines, SupplierPaid;  // cumulative
  RTagged Sales, StockLines;                        // by window
  QMap<std::pair<int, QString>, RLedgerSide> Ledger;
};

// Sale headers of both tables with a client-account transaction of each state, from their kept sums or from
// the transactions.
void ReadAccountSales(const QSqlDatabase& db, const RTwoWindows& w, RColumnReads& r, bool pKept) {
  QString parts;
  QVariantList params;
  for (const char* table : {"OPENTABEL", "OPENTABLETEMP"}) {
    parts += QString("%1select iif(C.STATUS = 'debit', %3, %4) as STATE, iif(O.OPENTABLEDATE <= ?, 1, 0) as C, "
                     "O.COMMENT, O.TOTAL, O.TABLEVAT from (select distinct OPENTABLEID, STATUS from CLIENTTRANS where "
                     "STATUS in ('debit', 'credit')) C join %2 O on O.OPENTABLEID = C.OPENTABLEID where "
                     "O.OPENTABLEDATE between ? and ?")
                 .arg(parts.isEmpty() ? "" : " union all ", table)
                 .arg(kBookAccountDebit)
                 .arg(kBookAccountCredit);
    params << w.Prev.To << w.Start << w.This.To;
  }
  QSqlQuery q = pKept ? KeptCumulative(db, w, kBookAccountSales)
                      : ExecSql(db,
                                "select C, STATE, COMMENT, sum(coalesce(TOTAL, 0)), sum(coalesce(TABLEVAT, 0)) from (" +
                                    parts + ") group by 1, 2, 3",
                                params);
  while (q.next()) {
    RPair& p = r.AccountSales[q.value(1).toInt() == kBookAccountDebit ? 0 : 1][{q.value(0).toInt(), Key(q.value(2))}];
    p.Total += Currency::FromVariant(q.value(3));
    p.Vat += Currency::FromVariant(q.value(4));
  }
}

RColumnReads ReadColumns(const QSqlDatabase& db, const RTwoWindows& w, bool pKept) {
  RColumnReads r;
  ReadAccountSales(db, w, r, pKept);
  // Client-account payments not from a credit account, by direction: the amounts with what came off the
  // account balance, and the discounts.
  r.ClientPaid = Sums(pKept ? KeptCumulative(db, w, kBookClientPaid)
                           : ExecSql(db,
                                     "select iif(cast(T.T_DATE as date) <= ?, 1, 0), 0, T.PAYMENT, "
                                     "sum(coalesce(P.AMOUNT, 0) + coalesce(P.FROMACCBALANCE, 0)), "
                                     "sum(coalesce(P.DISCOUNT, 0)) from CLIENTPAYMENT P join TRANSACT T on "
                                     "T.TRANSACTID = P.TRANSACTID where cast(T.T_DATE as date) between ? and ? and "
                                     "P.CREDITACC = 'no' group by 1, 2, 3",
                                     {w.Prev.To, w.Start, w.This.To}),
                     2);
  // Supplier invoice lines by credit note flag, credit notes by their size whatever sign they were stored with.
  const QString lines = "select %1, CREDITNOTE, sum(iif(CREDITNOTE = 'yes', abs(coalesce(TOTAL, 0)), "
                        "coalesce(TOTAL, 0))), sum(iif(CREDITNOTE = 'yes', abs(coalesce(VAT, 0)), coalesce(VAT, 0))) "
                        "from GOODSRECIEVED where DATERECEIVED >= ? and DATERECEIVED < ?%2 group by 1, 2";
  r.SupplierLines = Tagged(db, lines.arg("iif(DATERECEIVED < ?, 1, 0)", ""),
                           {QDateTime(w.Prev.To.addDays(1), QTime(0, 0)), QDateTime(w.Start, QTime(0, 0)),
                            QDateTime(w.This.To.addDays(1), QTime(0, 0))});
  // The stock lines, those not booked to a ledger account, by window.
  r.StockLines = Tagged(db, lines.arg(WindowOfDays("DATERECEIVED"), " and coalesce(EXPENSECATID, 0) <= 0"),
                        MidnightBounds(w) + QVariantList{QDateTime(FirstDay(w), QTime(0, 0)),
                                                         QDateTime(w.This.To.addDays(1), QTime(0, 0))});
  // Supplier payments by direction: the amounts with their discounts.
  r.SupplierPaid = Tagged(db,
                          "select iif(T.T_DATE <= ?, 1, 0), T.PAYMENT, sum(coalesce(T.AMOUNT, 0) + "
                          "coalesce(D.DISCOUNT, 0)), 0 from GOODSDEBIT D join TRANSACT T on T.TRANSACTID = "
                          "D.TRANSACTID where T.T_DATE between ? and ? group by 1, 2",
                          {w.Prev.To, w.Start, w.This.To});
  // Sales of both tables by window and comment.
  if (pKept) {
    r.Sales = Sums(KeptWindows(db, w, kBookSales), 2);
  } else {
    QString parts;
    QVariantList params;
    for (const char* table : {"OPENTABEL", "OPENTABLETEMP"}) {
      parts += QString("%1select %2 as W, COMMENT, TOTAL, TABLEVAT from %3 where INVDATESTAMP >= ? and INVDATESTAMP < ?")
                   .arg(parts.isEmpty() ? "" : " union all ", WindowOfDays("INVDATESTAMP"), table);
      params << MidnightBounds(w) << QDateTime(FirstDay(w), QTime(0, 0)) << QDateTime(w.This.To.addDays(1), QTime(0, 0));
    }
    r.Sales = Tagged(db,
                     "select W, COMMENT, sum(coalesce(TOTAL, 0)), sum(coalesce(TABLEVAT, 0)) from (" + parts +
                         ") group by 1, 2",
                     params);
  }
  r.Ledger = LedgerSides(db, w, pKept);
  return r;
}

Currency ControlClients(const RColumnReads& r, int c) {
  const Currency s = R2(Cumulative(r.AccountSales[0], c, "closed").Total) -
                     R2(Cumulative(r.AccountSales[1], c, "credit").Total);
  const RPair in = Cumulative(r.ClientPaid, c, "debit"), out = Cumulative(r.ClientPaid, c, "credit");
  const Currency discounts = in.Vat - out.Vat;
  const Currency payments = in.Total - out.Total;
  return s - discounts - payments;
}

// What the store owes its suppliers: invoices less credit notes less what was paid out net of refunds, each
// taken by its size whatever sign it was stored with.
Currency ControlSuppliers(const RColumnReads& r, int c) {
  const RPair invoice = Cumulative(r.SupplierLines, c, "no"), credit = Cumulative(r.SupplierLines, c, "yes");
  const Currency invoices = R2(invoice.Total) + R2(invoice.Vat);
  const Currency credits = R2(credit.Total + credit.Vat);
  const Currency refunds = R2(Cumulative(r.SupplierPaid, c, "debit").Total),
                 payments = R2(Cumulative(r.SupplierPaid, c, "credit").Total);
  return invoices - Abs(credits) - (Abs(payments) - Abs(refunds));
}

// VAT on sales and other income: credited sales and income reversals count against it.
Currency VatOutput(const RColumnReads& r, int c) {
  const Currency v = r.Sales.value({c, "closed"}).Vat - r.Sales.value({c, "credit"}).Vat;
  const RLedgerSide income = r.Ledger.value({c, "INCOME"});
  return v - Abs(income.Credit.Vat) + Abs(income.Debit.Vat);
}

// One window's VAT on expenses and purchases, less what credit notes took back.
Currency VatInputMovements(const RColumnReads& r, int c) {
  const RLedgerSide expenses = r.Ledger.value({c, "EXPENSE"}), other = r.Ledger.value({c, "STOCK"});
  return expenses.Credit.Vat - expenses.Debit.Vat + r.StockLines.value({c, "no"}).Vat -
         Abs(r.StockLines.value({c, "yes"}).Vat) + other.Credit.Vat - Abs(other.Debit.Vat);
}

Currency StockOnHand(const QSqlDatabase& db, const RDays& d) {
  QSqlQuery q = ExecSql(db,
                        "select first 1 TOTALCOST from STOCKHOLDING where DATECAPTURED >= ? and DATECAPTURED < ? "
                        "order by DATECAPTURED desc",
                        Stamps(d));
  return q.next() ? Currency::FromVariant(q.value(0)) : Currency();
}

// Every bank account but the cash account, in account order, with its balances of the window's months.
QList<std::pair<QString, Currency>> BankBalances(const QSqlDatabase& db, const RDays& d) {
  QSqlQuery q = ExecSql(db,
                        "select A.BANKACCID, A.ACCNAME, (select sum(coalesce(OPENBALANCE, 0) + "
                        "coalesce(CLOSINGBALANCE, 0)) from (select distinct R.\"YEAR\", R.\"MONTH\", R.OPENBALANCE, "
                        "R.CLOSINGBALANCE from BANKRECON R where R.ACCID = A.BANKACCID and R.TYPE = 'bank' and "
                        "R.\"YEAR\" * 12 + R.\"MONTH\" between ? and ?)) from BANKACC A where A.BANKACCID <> ? "
                        "order by A.BANKACCID",
                        {d.From.year() * 12 + d.From.month(), d.To.year() * 12 + d.To.month(), kCashAccount});
  QList<std::pair<QString, Currency>> banks;
  while (q.next()) banks.append({q.value(1).toString(), Currency::FromVariant(q.value(2))});
  return banks;
}

// Money put in less money taken out over every category of the type.
Currency OwnersSide(const RColumnReads& r, int c, const QString& pType) {
  const RLedgerSide side = r.Ledger.value({c, pType});
  return side.Debit.Total - side.Credit.Total;
}

// The store keeps the books' monthly sums once its upkeep has counted them.
bool HasBookMonths(const QSqlDatabase& db) {
  return ExecSql(db, "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'BOOKMONTHS'").next() &&
         ExecSql(db, "select 1 from BOOKMONTHS where BM_KIND = 0").next();
}

RBalanceSheetResult Calculate(const QSqlDatabase& db, const QDate& pSystemStart, int pYear, int pMonth, bool pKept) {
  RBalanceSheetResult r;
  r.ThisYear = GetBalanceSheetPeriod(pYear, pMonth);
  r.PrevYear = GetBalanceSheetPeriod(pYear - 1, pMonth);
  const QDate start = pSystemStart.isValid() ? pSystemStart : QDate(1900, 1, 1);
  const RBalanceSheetPeriod* windows[] = {&r.PrevYear, &r.ThisYear};
  // Figures of each column, previous year first; the bank accounts after the fixed lines.
  struct RColumn {
    Currency Clients, Suppliers, VatOut, VatIn, Stock, Cash, Equity, LongTerm;
    QList<std::pair<QString, Currency>> Banks;
  } columns[2];
  Currency vatInput;  // runs on from the previous year into this year, as the ledger carries it
  const RTwoWindows two{{r.PrevYear.Start.date(), r.PrevYear.End.date()},
                        {r.ThisYear.Start.date(), r.ThisYear.End.date()},
                        start};
  const RColumnReads reads = ReadColumns(db, two, pKept);
  for (int c = 0; c < 2; ++c) {
    const RBalanceSheetPeriod& p = *windows[c];
    const RDays window{p.Start.date(), p.End.date()};
    RColumn& col = columns[c];
    col.Clients = ControlClients(reads, c);
    col.Suppliers = ControlSuppliers(reads, c);
    col.VatOut = VatOutput(reads, c);
    vatInput += VatInputMovements(reads, c);
    col.VatIn = vatInput;
    col.Stock = StockOnHand(db, window);
    col.Cash = CombinedTotal(db, {window.From, window.To}, "pett");
    col.Banks = BankBalances(db, window);
    col.Equity = OwnersSide(reads, c, "EQUITY");
    col.LongTerm = OwnersSide(reads, c, "LONG TERM LIABILITIES");
  }
  const auto add = [&](const QString& pDescription, const QString& pType, Currency pThis, Currency pPrevious) {
    r.Lines << RBalanceSheet{QString(), pDescription, pThis, pPrevious, VariancePercent(pThis, pPrevious), pType};
  };
  const RColumn &prev = columns[0], &cur = columns[1];
  add("Control Clients", "CAssets", cur.Clients, prev.Clients);
  add("Control Suppliers", "CLiabilities", cur.Suppliers, prev.Suppliers);
  add("VAT Output", "CLiabilities", cur.VatOut, prev.VatOut);
  add("VAT Input", "CAssets", cur.VatIn, prev.VatIn);
  add("Stock On Hand", "CAssets", cur.Stock, prev.Stock);
  add("Cash On Hand", "CAssets", cur.Cash, prev.Cash);
  for (int k = 0; k < prev.Banks.size(); ++k)
    add(prev.Banks[k].first, "CAssets", k < cur.Banks.size() ? cur.Banks[k].second : Currency(), prev.Banks[k].second);
  add("Equity", "Equity", cur.Equity, prev.Equity);
  add("Long Term Liabilities", "LTLiabilities", cur.LongTerm, prev.LongTerm);
  return r;
}

}  // namespace

RBalanceSheetResult CalculateBalanceSheet(const QSqlDatabase& db, const QDate& pSystemStart, int pYear, int pMonth) {
  const bool kept = HasBookMonths(db);
  if (kept) FoldBookMonths(db);
  return Calculate(db, pSystemStart, pYear, pMonth, kept);
}

RBalanceSheetResult CountBalanceSheet(const QSqlDatabase& db, const QDate& pSystemStart, int pYear, int pMonth) {
  return Calculate(db, pSystemStart, pYear, pMonth, false);
}

// ---- the grid ----

QString TBalanceSheetGrid::Number(double pValue) {
  static const QLocale locale(QLocale::English, QLocale::UnitedStates);
  return locale.toString(pValue, 'f', 2);
}

QStringList& TBalanceSheetGrid::Row(int pRow) {
  while (Rows.size() <= pRow) Rows << QStringList(5);
  return Rows[pRow];
}

void TBalanceSheetGrid::AddBlankRow() { Row(Next++) = QStringList(5); }

void TBalanceSheetGrid::AddHeading(const QString& pText) { Row(Next++)[0] = pText; }

void TBalanceSheetGrid::AddBalanceSheetSection(const QString& pType, const QString& pTotalCaption, Currency& pThisSum,
                                               Currency& pPreviousSum) {
  Currency thisSum, previousSum;
  for (const RBalanceSheet& l : Lines) {
    if (l.BalSheetType != pType) continue;
    Row(Next++) = {l.AccNo, l.Description, Number(l.ThisYear.ToDouble()), Number(l.PreviousYear.ToDouble()),
                   Number(l.Variance)};
    thisSum += l.ThisYear;
    previousSum += l.PreviousYear;
  }
  AddBalanceSheetTotal(pTotalCaption, thisSum, previousSum, true);
  pThisSum += thisSum;
  pPreviousSum += previousSum;
}

void TBalanceSheetGrid::AddBalanceSheetTotal(const QString& pCaption, Currency pThisValue, Currency pPreviousValue,
                                             bool pWithTotalPrefix, int pRow) {
  const int row = pRow < 0 ? Next++ : pRow;
  Row(row) = {pWithTotalPrefix ? "Total " + pCaption : pCaption, QString(), Number(pThisValue.ToDouble()),
              Number(pPreviousValue.ToDouble()), Number(VariancePercent(pThisValue, pPreviousValue))};
}

QList<QStringList> TBalanceSheetGrid::Build(const QList<RBalanceSheet>& pLines, const QString& pThisYearTitle,
                                            const QString& pPreviousYearTitle) {
  TBalanceSheetGrid g(pLines);
  g.Row(0) = {"Account No", "Description", pThisYearTitle, pPreviousYearTitle, "Variance %"};
  Currency assets, prevAssets, liabilities, prevLiabilities;
  g.AddBlankRow();
  g.AddHeading("Current Assets");
  g.AddBalanceSheetSection("CAssets", "Current Assets", assets, prevAssets);
  g.AddBlankRow();
  g.AddHeading("Fixed Assets");
  g.AddBalanceSheetSection("FAssets", "Fixed Assets", assets, prevAssets);
  g.AddBlankRow();
  const int nettProfitRow = g.Next, totalAssetsRow = g.Next + 1;
  for (int i = 0; i < 3; ++i) g.AddBlankRow();
  g.AddHeading("Current Liabilities");
  g.AddBalanceSheetSection("CLiabilities", "Current Liabilities", liabilities, prevLiabilities);
  g.AddBlankRow();
  g.AddHeading("Long Term Liabilities");
  g.AddBalanceSheetSection("LTLiabilities", "Long term Liabilities", liabilities, prevLiabilities);
  g.AddBlankRow();
  g.AddHeading("Equity");
  g.AddBalanceSheetSection("Equity", "Equity", liabilities, prevLiabilities);
  g.AddBlankRow();
  g.AddBalanceSheetTotal("Liabilities", liabilities, prevLiabilities, true);
  // What the assets hold beyond the liabilities and equity is the period's nett profit.
  g.AddBalanceSheetTotal("Nett Profit", assets - liabilities, prevAssets - prevLiabilities, false, nettProfitRow);
  g.AddBalanceSheetTotal("Assets", assets, prevAssets, true, totalAssetsRow);
  g.Rows.resize(g.Next);
  return g.Rows;
}

}  // namespace accounting
