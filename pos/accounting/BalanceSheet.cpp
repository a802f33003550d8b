#include "pos/accounting/BalanceSheet.h"

#include <QtCore/QLocale>
#include <QtCore/QMap>
#include <QtSql/QSqlQuery>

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

// Sums of two columns keyed by the first column, trimmed and in lower case.
QMap<QString, RPair> Keyed(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  QSqlQuery q = ExecSql(db, sql, params);
  QMap<QString, RPair> sums;
  while (q.next()) {
    RPair& p = sums[q.value(0).toString().trimmed().toLower()];
    p.Total += Currency::FromVariant(q.value(1));
    p.Vat += Currency::FromVariant(q.value(2));
  }
  return sums;
}

// Sale headers of both tables whose client-account transaction has pState, by the header's comment.
QMap<QString, RPair> AccountSales(const QSqlDatabase& db, const RDays& d, const QString& pState) {
  QString parts;
  for (const char* table : {"OPENTABEL", "OPENTABLETEMP"})
    parts += QString("%1select O.COMMENT, O.TOTAL, O.TABLEVAT from %2 O where O.OPENTABLEDATE between ? and ? and "
                     "exists (select 1 from CLIENTTRANS C where C.OPENTABLEID = O.OPENTABLEID and C.STATUS = ?)")
                 .arg(parts.isEmpty() ? "" : " union all ", table);
  return Keyed(db, "select COMMENT, sum(TOTAL), sum(TABLEVAT) from (" + parts + ") group by COMMENT",
               {d.From, d.To, pState, d.From, d.To, pState});
}

// Client-account payments not from a credit account, by direction: the amounts with what came off the
// account balance, and the discounts.
QMap<QString, RPair> ClientPayments(const QSqlDatabase& db, const RDays& d) {
  return Keyed(db,
               "select T.PAYMENT, sum(coalesce(P.AMOUNT, 0) + coalesce(P.FROMACCBALANCE, 0)), "
               "sum(coalesce(P.DISCOUNT, 0)) from CLIENTPAYMENT P join TRANSACT T on T.TRANSACTID = P.TRANSACTID "
               "where cast(T.T_DATE as date) between ? and ? and P.CREDITACC = 'no' group by T.PAYMENT",
               {d.From, d.To});
}

// Supplier invoice lines by credit note flag, credit notes by their size whatever sign they were stored with;
// pStockOnly keeps the lines not booked to a ledger account.
QMap<QString, RPair> SupplierInvoices(const QSqlDatabase& db, const RDays& d, bool pStockOnly) {
  return Keyed(db,
               QString("select CREDITNOTE, sum(iif(CREDITNOTE = 'yes', abs(coalesce(TOTAL, 0)), coalesce(TOTAL, 0))), "
                       "sum(iif(CREDITNOTE = 'yes', abs(coalesce(VAT, 0)), coalesce(VAT, 0))) from GOODSRECIEVED "
                       "where DATERECEIVED >= ? and DATERECEIVED < ?%1 group by CREDITNOTE")
                   .arg(pStockOnly ? " and coalesce(EXPENSECATID, 0) <= 0" : ""),
               Stamps(d));
}

// Supplier payments by direction: the amounts with their discounts.
QMap<QString, RPair> SupplierPayments(const QSqlDatabase& db, const RDays& d) {
  return Keyed(db,
               "select T.PAYMENT, sum(coalesce(T.AMOUNT, 0) + coalesce(D.DISCOUNT, 0)), 0 from GOODSDEBIT D "
               "join TRANSACT T on T.TRANSACTID = D.TRANSACTID where T.T_DATE between ? and ? group by T.PAYMENT",
               {d.From, d.To});
}

// The ledger side of one account type: its supplier-invoice lines with the credit note flag, and its cash
// book rows with the direction. A credit note pairs with a "debit", an invoice with a "credit". pNoPayments
// leaves out the cash-book rows of supplier payments.
struct RLedgerSide {
  RPair Credit;  // invoices (CNote "no") and "credit" rows
  RPair Debit;   // credit notes (CNote "yes") and "debit" rows
};

RLedgerSide LedgerSide(const QSqlDatabase& db, const RDays& d, const QString& pType, bool pNoPayments) {
  const QMap<QString, RPair> goods =
      Keyed(db,
            "select G.CREDITNOTE, sum(coalesce(G.TOTAL, 0) + coalesce(G.VAT, 0)), sum(coalesce(G.VAT, 0)) from "
            "GOODSRECIEVED G join EXPENSECAT E on E.EXPENSECATID = G.EXPENSECATID where E.EXPTYPE = ? and "
            "G.DATERECEIVED >= ? and G.DATERECEIVED < ? group by G.CREDITNOTE",
            QVariantList{pType} + Stamps(d));
  const QMap<QString, RPair> book =
      Keyed(db,
            QString("select T.PAYMENT, sum(coalesce(T.AMOUNT, 0)), sum(coalesce(T.VAT, 0)) from TRANSACT T join "
                    "EXPENSECAT E on E.EXPENSECATID = T.EXPENSECATID where E.EXPTYPE = ? and T.T_DATE between ? "
                    "and ?%1 group by T.PAYMENT")
                .arg(pNoPayments ? " and not exists (select 1 from GOODSDEBIT D where D.TRANSACTID = T.TRANSACTID)"
                                 : ""),
            {pType, d.From, d.To});
  RLedgerSide side;
  side.Credit = {goods.value("no").Total + book.value("credit").Total, goods.value("no").Vat + book.value("credit").Vat};
  side.Debit = {goods.value("yes").Total + book.value("debit").Total, goods.value("yes").Vat + book.value("debit").Vat};
  return side;
}

Currency ControlClients(const QSqlDatabase& db, const RDays& d) {
  const Currency s = R2(AccountSales(db, d, "debit").value("closed").Total) -
                     R2(AccountSales(db, d, "credit").value("credit").Total);
  const QMap<QString, RPair> paid = ClientPayments(db, d);
  const Currency discounts = paid.value("debit").Vat - paid.value("credit").Vat;
  const Currency payments = paid.value("debit").Total - paid.value("credit").Total;
  return s - discounts - payments;
}

// What the store owes its suppliers: invoices less credit notes less what was paid out net of refunds, each
// taken by its size whatever sign it was stored with.
Currency ControlSuppliers(const QSqlDatabase& db, const RDays& d) {
  const QMap<QString, RPair> lines = SupplierInvoices(db, d, false);
  const Currency invoices = R2(lines.value("no").Total) + R2(lines.value("no").Vat);
  const Currency credits = R2(lines.value("yes").Total + lines.value("yes").Vat);
  const QMap<QString, RPair> paid = SupplierPayments(db, d);
  const Currency refunds = R2(paid.value("debit").Total), payments = R2(paid.value("credit").Total);
  return invoices - Abs(credits) - (Abs(payments) - Abs(refunds));
}

// VAT on sales and other income: credited sales and income reversals count against it.
Currency VatOutput(const QSqlDatabase& db, const RBalanceSheetPeriod& p) {
  QString parts;
  for (const char* table : {"OPENTABEL", "OPENTABLETEMP"})
    parts += QString("%1select COMMENT, TOTAL, TABLEVAT from %2 where INVDATESTAMP between ? and ?")
                 .arg(parts.isEmpty() ? "" : " union all ", table);
  const QMap<QString, RPair> sales = Keyed(
      db, "select COMMENT, sum(coalesce(TOTAL, 0)), sum(coalesce(TABLEVAT, 0)) from (" + parts + ") group by COMMENT",
      {p.Start, p.End, p.Start, p.End});
  const Currency v = sales.value("closed").Vat - sales.value("credit").Vat;
  const RLedgerSide income = LedgerSide(db, {p.Start.date(), p.End.date()}, "INCOME", false);
  return v - Abs(income.Credit.Vat) + Abs(income.Debit.Vat);
}

// One window's VAT on expenses and purchases, less what credit notes took back.
Currency VatInputMovements(const QSqlDatabase& db, const RDays& d) {
  const RLedgerSide expenses = LedgerSide(db, d, "EXPENSE", true);
  const QMap<QString, RPair> stock = SupplierInvoices(db, d, true);
  const RLedgerSide other = LedgerSide(db, d, "STOCK", false);
  return expenses.Credit.Vat - expenses.Debit.Vat + stock.value("no").Vat - Abs(stock.value("yes").Vat) +
         other.Credit.Vat - Abs(other.Debit.Vat);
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
Currency OwnersSide(const QSqlDatabase& db, const RDays& d, const QString& pType) {
  const RLedgerSide side = LedgerSide(db, d, pType, true);
  return side.Debit.Total - side.Credit.Total;
}

}  // namespace

RBalanceSheetResult CalculateBalanceSheet(const QSqlDatabase& db, const QDate& pSystemStart, int pYear, int pMonth) {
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
  for (int c = 0; c < 2; ++c) {
    const RBalanceSheetPeriod& p = *windows[c];
    const RDays window{p.Start.date(), p.End.date()}, cumulative{start, p.End.date()};
    RColumn& col = columns[c];
    col.Clients = ControlClients(db, cumulative);
    col.Suppliers = ControlSuppliers(db, cumulative);
    col.VatOut = VatOutput(db, p);
    vatInput += VatInputMovements(db, window);
    col.VatIn = vatInput;
    col.Stock = StockOnHand(db, window);
    col.Cash = CombinedTotal(db, {window.From, window.To}, "pett");
    col.Banks = BankBalances(db, window);
    col.Equity = OwnersSide(db, window, "EQUITY");
    col.LongTerm = OwnersSide(db, window, "LONG TERM LIABILITIES");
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
