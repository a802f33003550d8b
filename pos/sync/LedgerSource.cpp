/*
 * Derives double-entry ledger postings from sales, supplier invoice lines and the cash book, in
 * SQL that the server evaluates. CommonTables prepares the source rows as named subqueries,
 * Postings turns each into signed debit and credit branches, and PostingsSql adds the amounts, the
 * running balance and the order. SourceRows reads that result directly, while BuildPeriod replaces
 * the period in GENERALLEDGER with it and checks that it balances. StoredRows reads the table back
 * into the same row type. The table key ties the postings of one source record together, and both
 * balance checks group by it.
 */
#include "pos/sync/LedgerSource.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "platform/Clock.h"
#include "platform/Exception.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace ledger {

using platform::Currency;

namespace {

// The period's sale headers of both sets (closed sales and credit notes), their amounts signed so that a
// credit note is negative, with what the customer paid (signed the same way) and the sale's client.
QString SaleHeaders(const QString& pHeads, const QString& pPays) {
  // The condition names the header's alias O. It also works inside the payment subquery, which
  // sees the outer O, so payments take their sign from their sale.
  const QString credit = QStringLiteral("O.COMMENT = 'credit'");
  const auto signedMoney = [&](const QString& column) {
    // abs() makes the stored sign of a credit note irrelevant: 115 and -115 both become -115. A
    // closed sale keeps its sign, and null counts as 0.
    return QStringLiteral("case when %1 then -abs(coalesce(%2, 0)) else coalesce(%2, 0) end").arg(credit, column);
  };
  // The table name in TK keeps the two sets apart, as the same id may occur in both:
  // "OPENTABEL:17" and "OPENTABLETEMP:17" are different sales. The longer prefix takes 14 of the
  // 25 characters. CLIENT comes from the sale's first CLIENTTRANS row, as the company or, when
  // that is blank, the first and last name.
  return QStringLiteral(
             "select cast('%1:' || O.OPENTABLEID as varchar(25)) as TK, O.OPENTABLEID as ID, O.OPENTABLEDATE as D, "
             "case when %3 then 1 else 0 end as CN, %4 as T, %5 as V, "
             "coalesce((select sum(%6) from %2 P where P.OPENTABLEID = O.OPENTABLEID), 0) as PAID, "
             "(select first 1 left(trim(coalesce(nullif(trim(CD.COMPANY), ''), coalesce(CD.FIRSTNAME, '') || ' ' || "
             "coalesce(CD.LASTNAME, ''))), 65) from CLIENTTRANS CT join CLIENTDETAILS CD on CD.CLIENTID = CT.CLIENTID "
             "where CT.OPENTABLEID = O.OPENTABLEID order by CT.TRANSACTIONID) as CLIENT "
             "from %1 O where O.COMMENT in ('closed', 'credit') and O.OPENTABLEDATE >= :Sdate and "
             "O.OPENTABLEDATE <= :Edate")
      .arg(pHeads, pPays, credit, signedMoney("O.TOTAL"), signedMoney("O.TABLEVAT"),
           QStringLiteral("case when %1 then -abs(coalesce(P.TOTAL, 0)) else coalesce(P.TOTAL, 0) end").arg(credit));
}

// Each payment row of the period's sales of one set.
QString SalePayments(const QString& pHeads, const QString& pPays) {
  // SH holds the headers of both sets, so the prefix test limits the join to the set that pPays
  // belongs to. Without it, sale 17 of one set would also pick up the payments of sale 17 of the
  // other.
  return QStringLiteral(
             "select H.TK, H.ID, H.D, H.CN, H.CLIENT, P.WAYOFPAYMENT as WAY, "
             "case when H.CN = 1 then -abs(coalesce(P.TOTAL, 0)) else coalesce(P.TOTAL, 0) end as PT "
             "from SH H join %2 P on P.OPENTABLEID = H.ID where H.TK starting with '%1:'")
      .arg(pHeads, pPays);
}

// The texts are SQL expressions, not values, which is why fixed words carry their own quotes.
// Postings fills the members by position, so their order here must match its lists. Seq numbers
// the branches within one entry type and decides their order within a posting.
struct RCols {
  QString Account, Type, Date, Reference, Description, S, Rate = "0", VatAmount = "0", VatMain = "null",
                                                                     Debtor = "null", Creditor = "null", Key,
                                                                     Entry;
  int Seq;
};

// A text cut to its column, without the blanks a choice among fixed words pads it with; a bare null typed
// as the column.
QString Text(const QString& pValue, int pWidth) {
  if (pValue == QLatin1String("null")) return QStringLiteral("cast(null as varchar(%1))").arg(pWidth);
  return QStringLiteral("cast(left(trim(%1), %2) as varchar(%2))").arg(pValue).arg(pWidth);
}

// One branch of the postings: S is the signed amount, debits positive.
QString Branch(const RCols& c, const QString& pFrom) {
  // The places are filled in several steps, the first nine and then the rest. An expression
  // containing "%" and a digit would be taken for a place by a later step, so none may have one.
  // pFrom may bring its own where clause.
  return QStringLiteral(
             "select %1 as ACCOUNT, %2 as GLTYPE, "
             "cast(%3 as date) as TXDATE, %4 as REFERENCE, "
             "%5 as DESCRIPTION, cast(%6 as numeric(18, 4)) as S, "
             "cast(%7 as numeric(18, 4)) as VATRATE, cast(%8 as numeric(18, 4)) as VATAMOUNT, "
             "%9 as VATMAIN, %10 as DEBTOR, "
             "%11 as CREDITOR, cast(%12 as varchar(25)) as TABLEKEY, "
             "cast('%13' as varchar(6)) as ENTRYTYPE, %14 as SEQ from %15")
      .arg(Text(c.Account, 55), Text(c.Type, 25), c.Date, Text(c.Reference, 100), Text(c.Description, 150), c.S,
           c.Rate, c.VatAmount, Text(c.VatMain, 25))
      .arg(Text(c.Debtor, 65), Text(c.Creditor, 65), c.Key, c.Entry)
      .arg(c.Seq)
      .arg(pFrom);
}

// H.T includes the VAT, so it is taken off first: a total of 115 with 15 VAT gives 15 * 100 / 100
// = 15.00. A net amount of 0 turns into null through nullif and ends as rate 0 instead of a
// division error.
const char* const kSaleRate = "coalesce(cast(H.V * 100 / nullif(H.T - H.V, 0) as numeric(18, 2)), 0)";
// G.X is already without VAT, so it is the base as it stands: 30 VAT on 200 gives 15.00.
const char* const kLineRate = "coalesce(cast(G.V * 100 / nullif(G.X, 0) as numeric(18, 2)), 0)";
// C.A includes the VAT, as a sale's total does. C.VP is 0 for rows that carry no VAT of their own,
// and so is their rate.
const char* const kBookRate = "coalesce(cast(C.VP * 100 / nullif(C.A - C.VP, 0) as numeric(18, 2)), 0)";

// The branches of one table key must add up to zero. A sale of 115 with 15 VAT, paid with 120 in
// cash, gives Sales -100, VAT Output -15, Cash 120 and change -5. A credit note runs through the
// same branches with its signs turned round.
QString Postings() {
  const QString saleDesc = "case when H.CN = 1 then 'Credit note' else 'Sale' end";
  const QString saleRef = "cast(H.ID as varchar(20))";
  QStringList branches;
  // Sales: the amount without VAT to "Sales" (it carries the output VAT for the VAT views), the VAT to
  // "VAT Output", each payment to its money account or the client's account, and what was paid beyond
  // the total (a card's tip or cash back, given out of the drawer) back out of "Cash".
  branches << Branch({"'Sales'", "'INCOME'", "H.D", saleRef, saleDesc, "-(H.T - H.V)", kSaleRate, "H.V",
                      "'VAT Output'", "H.CLIENT", "null", "H.TK", "SALE", 1},
                     "SH H");
  branches << Branch({"'VAT Output'", "'CURRENT LIABILITIES'", "H.D", saleRef, saleDesc, "-H.V", kSaleRate, "0",
                      "null", "H.CLIENT", "null", "H.TK", "SALE", 2},
                     "SH H");
  // The way of payment is compared without regard to case or blanks. Whatever is neither cash nor
  // account is booked to the bank account with id 2, or to "Bank" when that has no name.
  branches << Branch({"case upper(trim(P.WAY)) when 'CASH' then 'Cash' when 'ACCOUNT' then 'Debtors' else "
                      "coalesce((select ACCNAME from BANKACC where BANKACCID = 2), 'Bank') end",
                      "case upper(trim(P.WAY)) when 'CASH' then 'CASH ON HAND' when 'ACCOUNT' then "
                      "'CONTROL CLIENTS' else 'BANK' end",
                      "P.D", "cast(P.ID as varchar(20))", "P.WAY", "P.PT", "0", "0", "null", "P.CLIENT", "null",
                      "P.TK", "SALE", 3},
                     "SP P");
  // Only payment beyond the total is evened out here. A sale paid short of its total gets no such
  // row, so its debits and credits differ and BuildPeriod refuses the period.
  branches << Branch({"'Cash'", "'CASH ON HAND'", "H.D", saleRef, "'Change'", "-(H.PAID - H.T)", "0", "0", "null",
                      "H.CLIENT", "null", "H.TK", "SALE", 4},
                     "SH H where (H.CN = 0 and H.PAID > H.T) or (H.CN = 1 and H.PAID < H.T)");
  // Supplier invoice lines: the line's ledger account and "VAT Input" against the supplier's account.
  branches << Branch({"G.ACC", "G.ACCTYPE", "G.D", "G.INVOICENO", "G.DESCR", "G.X", kLineRate, "G.V",
                      "'VAT Input'", "null", "G.SUPPLIER", "G.TK", "GRV", 1},
                     "GR G");
  branches << Branch({"'VAT Input'", "'CURRENT LIABILITIES'", "G.D", "G.INVOICENO", "G.DESCR", "G.V", kLineRate,
                      "0", "null", "null", "G.SUPPLIER", "G.TK", "GRV", 2},
                     "GR G");
  // The supplier is credited with the net amount and the VAT together: a line of 200 with 30 VAT
  // gives 200, 30 and -230. On a credit note all three change sign.
  branches << Branch({"'Creditors'", "'CONTROL SUPPLIERS'", "G.D", "G.INVOICENO", "G.DESCR", "-(G.X + G.V)", "0",
                      "0", "null", "null", "G.SUPPLIER", "G.TK", "GRV", 3},
                     "GR G");
  // Cash book: the ledger account (or the client's or supplier's account of a payment) with its VAT split
  // out, against the money account.
  branches << Branch({"C.CATACC", "C.CATTYPE", "C.D", "C.REF", "C.DESCR", "C.CS * (C.A - C.VP)", kBookRate,
                      "case when C.INC = 1 then -C.CS * C.VP else C.CS * C.VP end",
                      "case when C.VP <> 0 then C.VATACC end", "C.DEBTOR", "C.CREDITOR", "C.TK", "CASHB", 1},
                     "CB C");
  branches << Branch({"C.VATACC", "'CURRENT LIABILITIES'", "C.D", "C.REF", "C.DESCR", "C.CS * C.VP", kBookRate, "0",
                      "null", "C.DEBTOR", "C.CREDITOR", "C.TK", "CASHB", 2},
                     "CB C");
  // Money in of 115 with 15 VAT has C.CS = -1, which gives the category account -100, the VAT
  // account -15 and the money account 115. Money out has C.CS = 1 and gives 100, 15 and -115.
  branches << Branch({"C.MONEYACC", "C.MONEYTYPE", "C.D", "C.REF", "C.DESCR", "-C.CS * C.A", "0", "0", "null",
                      "C.DEBTOR", "C.CREDITOR", "C.TK", "CASHB", 3},
                     "CB C");
  // "union all" is needed because equal rows are real postings: two card payments of 50 on one
  // sale look the same, and a plain union would keep just one.
  return branches.join(QStringLiteral(" union all "));
}

QString CommonTables() {
  // The end is tested as "before the next day", so goods received at 18:00 on the last day still
  // count. A line without a known expense category goes to "Purchases" as an expense. Each line
  // has its own table key and therefore balances by itself.
  const QString goods = QStringLiteral(
      "GR as (select cast('GOODSRECIEVED:' || G.GOODSID as varchar(25)) as TK, cast(G.DATERECEIVED as date) as D, "
      "G.INVOICENO, G.PRODUCTNAME as DESCR, "
      "case when upper(G.CREDITNOTE) = 'YES' then -abs(coalesce(G.TOTAL, 0)) else coalesce(G.TOTAL, 0) end as X, "
      "case when upper(G.CREDITNOTE) = 'YES' then -abs(coalesce(G.VAT, 0)) else coalesce(G.VAT, 0) end as V, "
      "coalesce(E.EXPENSECAT, 'Purchases') as ACC, coalesce(upper(trim(E.EXPTYPE)), 'EXPENSE') as ACCTYPE, "
      "S.COMPANYNAME as SUPPLIER from GOODSRECIEVED G "
      "left join EXPENSECAT E on E.EXPENSECATID = G.EXPENSECATID and G.EXPENSECATID > 0 "
      "left join SUPPLIER S on S.SUPPLIERID = G.SUPPLIERID "
      "where G.DATERECEIVED >= :Sdate and G.DATERECEIVED < dateadd(1 day to cast(:Edate as date)))");
  // A cash-book row: money in ("debit") or out of its money account. A journal (pay method 17) has no
  // money account: its leg books the account itself on its own side, against "Suspense", which its
  // other leg clears. The cash-up's rows repeat the till's takings, which the sales already carry.
  const QString gd = QStringLiteral("(select first 1 %1 from GOODSDEBIT GD where GD.TRANSACTID = T.TRANSACTID)");
  // Like the template before it, this gives null when the transaction has no such row, which lets
  // the coalesce for REF go on to the petty cash number and finally to the transaction's id.
  const QString cp = QStringLiteral("(select first 1 %1 from CLIENTPAYMENT CP where CP.TRANSACTID = T.TRANSACTID)");
  // The name is put together as in SaleHeaders. The two must stay alike, or one client's sales and
  // payments would appear under different debtors.
  const QString client = "(select first 1 left(trim(coalesce(nullif(trim(CD.COMPANY), ''), coalesce(CD.FIRSTNAME, "
                         "'') || ' ' || coalesce(CD.LASTNAME, ''))), 65) from CLIENTPAYMENT CP join CLIENTDETAILS "
                         "CD on CD.CLIENTID = CP.CLIENTID where CP.TRANSACTID = T.TRANSACTID)";
  const QString supplier = "(select first 1 S.COMPANYNAME from GOODSDEBIT GD join SUPPLIER S on S.SUPPLIERID = "
                           "GD.SUPPLIERID where GD.TRANSACTID = T.TRANSACTID)";
  // The supplier test comes first in the case expressions below, so a transaction with both kinds
  // of rows is booked to "Creditors".
  const QString isSupplier = QString("exists (select 1 from GOODSDEBIT GD where GD.TRANSACTID = T.TRANSACTID)");
  const QString isClient = QString("exists (select 1 from CLIENTPAYMENT CP where CP.TRANSACTID = T.TRANSACTID)");
  // Whatever is not "debit", null included, counts as money out.
  const QString dir = "case when lower(trim(T.PAYMENT)) = 'debit' then 1 else -1 end";
  const QString journal = "coalesce(T.METHODID, 0) = 17";
  // VP stays 0 for supplier and client payments, so the whole amount settles their account; VAT is
  // split off only where the expense category says "YES". An account id below 1 or a bank account
  // that is not found ends in "Suspense". The coalesce around CASHUP matters, because comparing
  // null with 'yes' is not true and would drop the row.
  const QString cash = QStringLiteral(
      "CB as (select cast('TRANSACT:' || T.TRANSACTID as varchar(25)) as TK, T.T_DATE as D, "
      "coalesce(%1, %2, (select first 1 PC.INVNO from PETICASH PC where PC.TRANSACTID = T.TRANSACTID), "
      "cast(T.TRANSACTID as varchar(20))) as REF, T.DESCRIPTION as DESCR, coalesce(T.AMOUNT, 0) as A, "
      "case when %3 then %4 else -(%4) end as CS, "
      "case when not %5 and not %6 and upper(E.VAT) = 'YES' then coalesce(T.VAT, 0) else 0 end as VP, "
      "case when %5 then 'Creditors' when %6 then 'Debtors' else coalesce(E.EXPENSECAT, 'Suspense') end as CATACC, "
      "case when %5 then 'CONTROL SUPPLIERS' when %6 then 'CONTROL CLIENTS' else "
      "coalesce(upper(trim(E.EXPTYPE)), 'SUSPENSE') end as CATTYPE, "
      "case when upper(trim(E.EXPTYPE)) = 'INCOME' then 1 else 0 end as INC, "
      "case when upper(trim(E.EXPTYPE)) = 'INCOME' then 'VAT Output' else 'VAT Input' end as VATACC, "
      "case when %3 or coalesce(T.ACCID, -1) < 1 then 'Suspense' when T.ACCID = 1 then 'Cash' else "
      "coalesce(B.ACCNAME, 'Suspense') end as MONEYACC, "
      "case when %3 or coalesce(T.ACCID, -1) < 1 then 'SUSPENSE' when T.ACCID = 1 then 'CASH ON HAND' else "
      "case when B.ACCNAME is null then 'SUSPENSE' else 'BANK' end end as MONEYTYPE, "
      "case when %6 then %7 end as DEBTOR, case when %5 then %8 end as CREDITOR "
      "from TRANSACT T left join EXPENSECAT E on E.EXPENSECATID = T.EXPENSECATID "
      "left join BANKACC B on B.BANKACCID = T.ACCID "
      "where T.T_DATE >= :Sdate and T.T_DATE <= :Edate and coalesce(T.CASHUP, '') <> 'yes')")
                           .arg(gd.arg("GD.REFERENCE"), cp.arg("CP.REFERENCE"), journal, dir, isSupplier, isClient,
                                client, supplier);
  // The sales lie in two pairs of tables, and heads and payments must be passed as the matching
  // pair.
  const QString heads = "OPENTABEL", pays = "PAYMENT", tempHeads = "OPENTABLETEMP", tempPays = "PAYMENTTEMP";
  return QStringLiteral("with SH as (%1 union all %2), SP as (%3 union all %4), %5, %6 ")
      .arg(SaleHeaders(heads, pays), SaleHeaders(tempHeads, tempPays), SalePayments(heads, pays),
           SalePayments(tempHeads, tempPays), goods, cash);
}

// These words must equal the entry types given in Postings, or the filter finds nothing. An empty
// text would mean all three sources to PostingsSql.
const char* EntryOf(TSource pSource) {
  switch (pSource) {
    case TSource::Sales: return "SALE";
    case TSource::Purchases: return "GRV";
    case TSource::CashBook: return "CASHB";
  }
  return "";
}

Currency Money(const QSqlRecord& r, const char* name) { return Currency::FromVariant(r.value(name)); }

// The statement's named places as positional values.
QVariantList PeriodParams(const QString& pSql, const QDate& pStart, const QDate& pEnd) {
  QVariantList params;
  // One value goes in for each place SqlParamPlaces lists, in its order. Any name other than
  // "Sdate" gets the end date, so a statement with further parameters cannot use this function.
  for (const QString& name : SqlParamPlaces(pSql))
    params << (name.compare(QLatin1String("Sdate"), Qt::CaseInsensitive) == 0 ? pStart : pEnd);
  return params;
}

// BuildPeriod pairs these columns with its select list by position, so a column added or moved
// here must be added or moved there too.
const char* const kColumns = "GL_TABLEKEY, GL_ACCOUNT, GL_GLTYPE, GL_TXDATE, GL_REFERENCE, GL_DESCRIPTION, GL_AMOUNT, "
                             "GL_DEBIT, GL_CREDIT, GL_ENTRYTYPE, GL_DC, GL_VATRATE, GL_VATAMOUNT, GL_VATMAIN, "
                             "GL_DEBTOR, GL_CREDITOR, GL_REPORT_TYPE, GL_ACC_BALANCE";

}  // namespace

namespace {

// The postings of all three sources (pEntry empty) or of one, in the order the build stores them.
QString PostingsSql(const QString& pEntry) {
  // The balance is summed before the entry type filter applies, so a query for one source still
  // shows balances that include the others. It starts from zero at the period's first day, as
  // earlier postings are not read. Zero amounts are dropped, such as the VAT of a sale without
  // any. An S of -100 becomes amount 100, debit 0, credit 100 and "C".
  return CommonTables() +
         QStringLiteral(
             "select Q.ACCOUNT as Account, Q.GLTYPE as GLType, Q.TXDATE as TXDate, Q.REFERENCE as Reference, "
             "Q.DESCRIPTION as Description, abs(Q.S) as Amount, case when Q.S > 0 then Q.S else 0 end as Debit, "
             "case when Q.S < 0 then -Q.S else 0 end as Credit, Q.ENTRYTYPE as EntryType, "
             "cast(case when Q.S > 0 then 'D' else 'C' end as varchar(2)) as DC, Q.VATRATE as VATRate, "
             "Q.VATAMOUNT as VATAmount, Q.VATMAIN as VATMain, Q.DEBTOR as Debtor, Q.CREDITOR as Creditor, "
             "Q.TABLEKEY as TableKey, cast(case when Q.GLTYPE in ('INCOME', 'EXPENSE') then 'PL' else 'BS' end "
             "as varchar(15)) as GL_REPORT_TYPE, Q.BAL as GL_ACC_BALANCE from (select P.*, sum(P.S) over "
             "(partition by P.ACCOUNT order by P.TXDATE, P.TABLEKEY, P.SEQ) as BAL from (%1) P where P.S <> 0) Q "
             "%2 order by case Q.ENTRYTYPE when 'SALE' then 1 when 'GRV' then 2 else 3 end, Q.TXDATE, Q.TABLEKEY, "
             "Q.SEQ, Q.ACCOUNT")
             .arg(Postings(), pEntry.isEmpty() ? QString() : QStringLiteral("where Q.ENTRYTYPE = '%1'").arg(pEntry));
}

}  // namespace

QString SourceSql(TSource pSource) { return PostingsSql(QString::fromLatin1(EntryOf(pSource))); }

// Serves both the computed and the stored rows, which is why StoredRows renames its columns to
// these names. Qt matches them without regard to case, but a name that is missing yields an empty
// value and no error.
RLedgerRow RowFromRecord(const QSqlRecord& r) {
  RLedgerRow row;
  row.Account = r.value("ACCOUNT").toString();
  row.GLType = r.value("GLTYPE").toString();
  row.TXDate = r.value("TXDATE").toDate();
  row.Reference = r.value("REFERENCE").toString();
  row.Description = r.value("DESCRIPTION").toString();
  row.Amount = Money(r, "AMOUNT");
  row.Debit = Money(r, "DEBIT");
  row.Credit = Money(r, "CREDIT");
  row.EntryType = r.value("ENTRYTYPE").toString();
  row.DC = r.value("DC").toString();
  row.VATRate = Money(r, "VATRATE");
  row.VATAmount = Money(r, "VATAMOUNT");
  row.VATMain = r.value("VATMAIN").toString();
  row.Debtor = r.value("DEBTOR").toString();
  row.Creditor = r.value("CREDITOR").toString();
  row.TableKey = r.value("TABLEKEY").toString();
  row.ReportType = r.value("GL_REPORT_TYPE").toString();
  row.Balance = Money(r, "GL_ACC_BALANCE");
  return row;
}

// Starts at the query's current row and leaves it at the end, so the query must be open and must
// be reopened to read the rows again.
QList<RLedgerRow> ReadRows(TFDQuery& pQuery) {
  QList<RLedgerRow> rows;
  for (; !pQuery.Eof(); pQuery.Next()) rows << RowFromRecord(pQuery.Record());
  return rows;
}

QList<RLedgerRow> SourceRows(const QSqlDatabase& pDb, const QDate& pStart, const QDate& pEnd) {
  // One statement for the three: their common postings are worked out once.
  const QString sql = PostingsSql(QString());
  // The parameters are worked out from the very text that is run, so values and places stay in
  // step.
  QSqlQuery q = ExecSql(pDb, sql, PeriodParams(sql, pStart, pEnd));
  QList<RLedgerRow> rows;
  while (q.next()) rows << RowFromRecord(q.record());
  return rows;
}

QStringList UnbalancedPostings(const QList<RLedgerRow>& pRows) {
  QHash<QString, Currency> difference;
  // QHash keeps no order, so the keys are noted as they first appear and reported in that order.
  QStringList order;
  for (const RLedgerRow& r : pRows) {
    if (!difference.contains(r.TableKey)) order << r.TableKey;
    // A new key starts at zero. Postings of 120 debit, 100 credit, 15 credit and 5 credit come
    // back to zero, and a key that does not is listed.
    difference[r.TableKey] += r.Debit - r.Credit;
  }
  QStringList unbalanced;
  for (const QString& key : order)
    if (!difference.value(key).IsZero()) unbalanced << key;
  return unbalanced;
}

QList<RLedgerRow> StoredRows(const QSqlDatabase& pDb, const QDate& pStart, const QDate& pEnd) {
  QSqlQuery q = ExecSql(pDb,
                        "select GL_ACCOUNT as ACCOUNT, GL_GLTYPE as GLTYPE, GL_TXDATE as TXDATE, GL_REFERENCE as "
                        "REFERENCE, GL_DESCRIPTION as DESCRIPTION, GL_AMOUNT as AMOUNT, GL_DEBIT as DEBIT, GL_CREDIT "
                        "as CREDIT, GL_ENTRYTYPE as ENTRYTYPE, GL_DC as DC, GL_VATRATE as VATRATE, GL_VATAMOUNT as "
                        "VATAMOUNT, GL_VATMAIN as VATMAIN, GL_DEBTOR as DEBTOR, GL_CREDITOR as CREDITOR, GL_TABLEKEY "
                        "as TABLEKEY, GL_REPORT_TYPE, GL_ACC_BALANCE from GENERALLEDGER where GL_TXDATE >= ? and "
                        "GL_TXDATE <= ? order by GL_ID",
                        {pStart, pEnd});
  QList<RLedgerRow> rows;
  while (q.next()) rows << RowFromRecord(q.record());
  return rows;
}

// Both days are included and rows of every entry type go, whichever source they came from.
void DeletePeriod(const QSqlDatabase& pDb, const QDate& pStart, const QDate& pEnd) {
  ExecSql(pDb, "delete from GENERALLEDGER where GL_TXDATE >= ? and GL_TXDATE <= ?", {pStart, pEnd});
}

int BuildPeriod(const QSqlDatabase& pDb, const QDate& pStart, const QDate& pEnd,
                const std::function<void(qint64, qint64)>& pProgress) {
  // The old rows have to go first, or building a period again would double it.
  DeletePeriod(pDb, pStart, pEnd);
  // The rows go in as the server works them out, money never leaving its exact columns; their balance is
  // checked before the unit commits.
  const QString sql =
      QStringLiteral("insert into GENERALLEDGER (GL_ID, %1, GL_CREATED, GL_LASTUPDATED) select -1, TableKey, Account, "
                     "GLType, TXDate, Reference, Description, Amount, Debit, Credit, EntryType, DC, VATRate, VATAmount, "
                     "VATMain, Debtor, Creditor, GL_REPORT_TYPE, GL_ACC_BALANCE, cast(:Now as timestamp), "
                     "cast(:Now as timestamp) from (%2)")
          .arg(kColumns, PostingsSql(QString()));
  // One moment is read for both places of :Now, so a new row's created and last updated times are
  // equal.
  const QDateTime now = platform::Clock::Now();
  QVariantList params;
  for (const QString& name : SqlParamPlaces(sql))
    params << (name.compare(QLatin1String("Now"), Qt::CaseInsensitive) == 0     ? QVariant(now)
               : name.compare(QLatin1String("Sdate"), Qt::CaseInsensitive) == 0 ? QVariant(pStart)
                                                                                 : QVariant(pEnd));
  // Nothing here commits or rolls back. When the balance check below throws, the deletion and the
  // new rows are still pending, and it is up to the caller to undo them.
  QSqlQuery insert = ExecSql(pDb, sql, params);
  const int written = insert.numRowsAffected();
  // Checks the stored rows by table key and stops at the first difference. A sale of 115 with 100
  // paid has debits of 100 against credits of 115 and is named in the error.
  QSqlQuery check = ExecSql(pDb,
                            "select first 1 GL_TABLEKEY from GENERALLEDGER where GL_TXDATE >= ? and GL_TXDATE <= ? "
                            "group by GL_TABLEKEY having sum(GL_DEBIT) <> sum(GL_CREDIT)",
                            {pStart, pEnd});
  if (check.next())
    throw platform::Exception(QStringLiteral("The ledger was not built: the debits and credits of %1 differ")
                                  .arg(check.value(0).toString()));
  // A single statement writes all rows, so there are no steps in between: progress is reported
  // once, as complete, and not at all when the check fails.
  if (pProgress) pProgress(written, written);
  return written;
}

// The statement keeps its :Sdate and :Edate places, which must be given values before Open.
TLedgerSourceQuery::TLedgerSourceQuery(TSource pSource) { SQL = SourceSql(pSource); }

void TLedgerSourceQuery::Open() {
  // The connection and its transaction are set as a pair. A caller that has chosen a connection of
  // its own keeps it, and its Transaction is left alone as well.
  if (!Connection && dmDBConnection) {
    Connection = &dmDBConnection->QueltoDBConnection;
    Transaction = &dmDBConnection->MainTransaction;
  }
  TFDQuery::Open();
}

}  // namespace ledger
