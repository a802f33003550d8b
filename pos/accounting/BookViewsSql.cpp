// The views of the back-office book: their statements, layouts and captions, the sales and stock rows of
// the ledger-account views, and the petty-cash searches. Every statement binds its values; a period is
// read as whole days, by the day columns directly and by a time stamp from the first day's start to the
// start of the day after the last, so that the date indexes serve them.
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>

#include "pos/accounting/BookViews.h"
#include "shared/DBConnectionModU.h"

namespace accounting {

using platform::Currency;

namespace {

QString ShortDate(const QDate& pDate) { return QLocale().toString(pDate, QLocale::ShortFormat); }

// The start of the first day and of the day after the last, for time-stamp columns.
QVariant DayStart(const QDate& pDate) { return QDateTime(pDate, QTime(0, 0)); }

// One row per cash-book row or supplier-invoice line of a ledger account, as the ledger-account views and
// the account details list them. Petty-cash entries give a cash-book row its invoice number and supplier.
// The first entry is found among the row's own entries ("+ 0": not by walking every entry in key order).
const char* const kCashBookRows = R"SQL(select -1 as GOODSID,
  (select PC.INVNO from PETICASH PC
   where PC.PETIID = (select min(P1.PETIID + 0) from PETICASH P1 where P1.TRANSACTID = T.TRANSACTID)) as INVOICENO,
  (select ES.SUPPLIER from PETICASH PC join EXPENSESUPP ES on ES.EXPENSESUPPID = PC.SUPPLIERID
   where PC.PETIID = (select min(P1.PETIID + 0) from PETICASH P1 where P1.TRANSACTID = T.TRANSACTID)) as SUPPLIER,
  E.EXPENSECAT, E.EXPTYPE, E.EXPENSECATID, T.PAYMENT, T.DESCRIPTION, T.T_DATE, T.USERID, T.TRANSACTID,
  coalesce(T.AMOUNT, 0) as AMT, coalesce(T.VAT, 0) as TAX
 from TRANSACT T join EXPENSECAT E on E.EXPENSECATID = T.EXPENSECATID
 where T.T_DATE >= ? and T.T_DATE <= ?)SQL";
const char* const kInvoiceLineRows = R"SQL(select G.GOODSID, G.INVOICENO, S.COMPANYNAME, E.EXPENSECAT, E.EXPTYPE,
  E.EXPENSECATID, trim(case when G.CREDITNOTE = 'no' then 'debit' else 'credit' end), G.PRODUCTNAME,
  cast(G.DATERECEIVED as date), G.USERID, -1, coalesce(G.TOTAL, 0) + coalesce(G.VAT, 0), coalesce(G.VAT, 0)
 from GOODSRECIEVED G join EXPENSECAT E on E.EXPENSECATID = G.EXPENSECATID
 left join SUPPLIER S on S.SUPPLIERID = G.SUPPLIERID
 where G.DATERECEIVED >= ? and G.DATERECEIVED < ?)SQL";

// The same two sources summed per ledger account and payment direction, in cents; the cash book's rows are
// taken to the cent one by one first.
const char* const kCashBookSums = R"SQL(select E.EXPENSECATID, E.EXPENSECAT, E.EXPTYPE, T.PAYMENT,
  cast(coalesce(T.AMOUNT, 0) as numeric(15,2)) as AMT, cast(coalesce(T.VAT, 0) as numeric(15,2)) as TAX
 from TRANSACT T join EXPENSECAT E on E.EXPENSECATID = T.EXPENSECATID
 where T.T_DATE >= ? and T.T_DATE <= ?)SQL";
const char* const kInvoiceLineSums = R"SQL(select E.EXPENSECATID, E.EXPENSECAT, E.EXPTYPE,
  trim(case when G.CREDITNOTE = 'no' then 'debit' else 'credit' end), coalesce(G.TOTAL, 0) + coalesce(G.VAT, 0),
  coalesce(G.VAT, 0)
 from GOODSRECIEVED G join EXPENSECAT E on E.EXPENSECATID = G.EXPENSECATID
 where G.DATERECEIVED >= ? and G.DATERECEIVED < ?)SQL";

// Petty-cash entries with their cash-book row; `%1` adds the entry's key column, `%2` is the condition and
// `%3` joins the row: "+ 0" on the row's key when a period chooses the rows first.
const char* const kPettyEntries = R"SQL(select T.T_DATE, E.EXPENSECAT, T.EXPENSECATID, PC.SUPPLIERID, ES.SUPPLIER,
  U.FIRSTNAME, U.LASTNAME,%1 T.TRANSACTID, PC.INVNO, PC.DESCRIPTION, PC.MONEYFROMDRAW, T.PAYMENT, M.METHOD, PC.USERID,
  sum(coalesce(PC.AMOUNT, 0)) as TOTINC, sum(coalesce(PC.VAT, 0)) as VAT,
  sum(coalesce(PC.AMOUNT, 0) - coalesce(PC.VAT, 0)) as TOTAL
 from PETICASH PC join TRANSACT T on %3 left join USERS U on U.USERID = PC.USERID
 left join EXPENSESUPP ES on ES.EXPENSESUPPID = PC.SUPPLIERID left join EXPENSECAT E on E.EXPENSECATID = T.EXPENSECATID
 left join PAYMETHOD M on M.PAYMETHODID = T.METHODID
 where %2
 group by T.T_DATE, E.EXPENSECAT, T.EXPENSECATID, PC.SUPPLIERID, ES.SUPPLIER, U.FIRSTNAME, U.LASTNAME,%1 T.TRANSACTID,
  PC.INVNO, PC.DESCRIPTION, PC.MONEYFROMDRAW, T.PAYMENT, M.METHOD, PC.USERID
 order by E.EXPENSECAT, T.T_DATE, PC.DESCRIPTION)SQL";

// The cash-up's cash-book rows (CASH FLOW accounts), one by one or per account; `%1` is the money account
// condition.
const char* const kCashUpDetails = R"SQL(select E.EXPENSECAT, T.EXPENSECATID, T.TRANSACTID, T.PAYMENT, M.METHOD,
  T.T_DATE, T.DESCRIPTION, T.USERID, sum(coalesce(T.AMOUNT, 0)) as TOTINC,
  sum(coalesce(T.AMOUNT, 0) - coalesce(T.VAT, 0)) as TOTAL, sum(coalesce(T.VAT, 0)) as VAT
 from TRANSACT T join EXPENSECAT E on E.EXPENSECATID = T.EXPENSECATID left join PAYMETHOD M on M.PAYMETHODID = T.METHODID
 where T.T_DATE >= ? and T.T_DATE <= ? and E.EXPTYPE = ? and T.CASHUP = 'yes'%1
 group by E.EXPENSECAT, T.EXPENSECATID, T.TRANSACTID, T.PAYMENT, M.METHOD, T.T_DATE, T.DESCRIPTION, T.USERID
 order by E.EXPENSECAT, T.T_DATE)SQL";
const char* const kCashUpGrouped = R"SQL(select T.EXPENSECATID, E.EXPENSECAT, E.EXPTYPE, T.PAYMENT,
  sum(coalesce(T.AMOUNT, 0)) as TOTINC, sum(coalesce(T.AMOUNT, 0) - coalesce(T.VAT, 0)) as TOTAL,
  sum(coalesce(T.VAT, 0)) as VAT
 from TRANSACT T join EXPENSECAT E on E.EXPENSECATID = T.EXPENSECATID
 where T.T_DATE >= ? and T.T_DATE <= ? and E.EXPTYPE = ?%1
 group by T.EXPENSECATID, E.EXPENSECAT, E.EXPTYPE, T.PAYMENT order by E.EXPENSECAT, T.PAYMENT)SQL";

// Per payment method and direction; `%1` is the money account condition. The VAT comes along so that the
// summary bar can show amounts without it.
const char* const kPaymentsGrouped = R"SQL(select M.PAYMETHODID, M.METHOD, T.PAYMENT, sum(coalesce(T.AMOUNT, 0)) as AMOUNT,
  sum(coalesce(T.VAT, 0)) as VAT
 from TRANSACT T join PAYMETHOD M on M.PAYMETHODID = T.METHODID
 where T.T_DATE >= ? and T.T_DATE <= ?%1
 group by M.PAYMETHODID, M.METHOD, T.PAYMENT order by M.METHOD, T.PAYMENT)SQL";

// Cash-book rows of one money account that have a petty-cash entry with its expense supplier, a ledger
// account and a payment method: per account and direction, or one by one. The period's rows come first, by
// their date ("+ 0" keeps the entries from being read whole to find their rows by key).
const char* const kEntriesFrom = R"SQL( from TRANSACT T join PETICASH P on P.TRANSACTID = T.TRANSACTID + 0
 join EXPENSESUPP S on S.EXPENSESUPPID = P.SUPPLIERID join EXPENSECAT E on E.EXPENSECATID = T.EXPENSECATID
 join PAYMETHOD M on M.PAYMETHODID = T.METHODID
 where T.T_DATE >= ? and T.T_DATE <= ?)SQL";

// Supplier-invoice lines booked to a ledger account: per account and credit-note flag, or per invoice.
const char* const kCreditors = R"SQL(select G.EXPENSECATID, E.EXPENSECAT, G.CREDITNOTE,
  sum(coalesce(G.TOTAL, 0)) + sum(coalesce(G.VAT, 0)) as TOTINC
 from GOODSRECIEVED G join EXPENSECAT E on E.EXPENSECATID = G.EXPENSECATID
 where G.DATERECEIVED >= ? and G.DATERECEIVED < ?
 group by G.EXPENSECATID, E.EXPENSECAT, G.CREDITNOTE order by E.EXPENSECAT, G.CREDITNOTE)SQL";
const char* const kCreditorInvoices = R"SQL(select G.EXPENSECATID, E.EXPENSECAT, G.INVOICENO, G.USERID, G.DATERECEIVED,
  S.COMPANYNAME, G.CREDITNOTE, sum(coalesce(G.TOTAL, 0)) + sum(coalesce(G.VAT, 0)) as TOTINC
 from GOODSRECIEVED G join EXPENSECAT E on E.EXPENSECATID = G.EXPENSECATID left join SUPPLIER S on S.SUPPLIERID = G.SUPPLIERID
 where G.DATERECEIVED >= ? and G.DATERECEIVED < ? and G.EXPENSECATID = ?
 group by G.EXPENSECATID, E.EXPENSECAT, G.INVOICENO, G.USERID, G.DATERECEIVED, S.COMPANYNAME, G.CREDITNOTE
 order by E.EXPENSECAT, G.DATERECEIVED, G.INVOICENO)SQL";

// The period's sales per sale type: sales without a client-account transaction are cash sales. The state
// word is compared as an expression so that the period's time-stamp index alone is read, not every sale of
// that state.
const char* const kSalesPerType = R"SQL(select SALETYPE, sum(TOTAL) as TOTAL, sum(TABLEVAT) as TABLEVAT from (
 select trim(case when exists (select 1 from CLIENTTRANS C where C.OPENTABLEID = O.OPENTABLEID) then 'Debtors'
   else 'Cash Sales' end) as SALETYPE, coalesce(O.TOTAL, 0) as TOTAL, coalesce(O.TABLEVAT, 0) as TABLEVAT
  from OPENTABEL O where O.INVDATESTAMP >= ? and O.INVDATESTAMP <= ? and O.COMMENT || '' = ?
 union all
 select trim(case when exists (select 1 from CLIENTTRANS C where C.OPENTABLEID = O.OPENTABLEID) then 'Debtors'
   else 'Cash Sales' end), coalesce(O.TOTAL, 0), coalesce(O.TABLEVAT, 0)
  from OPENTABLETEMP O where O.INVDATESTAMP >= ? and O.INVDATESTAMP <= ? and O.COMMENT || '' = ?
) group by SALETYPE order by SALETYPE)SQL";
// Stock goods received: supplier-invoice lines booked to no ledger account.
const char* const kStockReceived = R"SQL(select sum(coalesce(TOTAL, 0)) as TOTAL, sum(coalesce(VAT, 0)) as VAT
 from GOODSRECIEVED where DATERECEIVED >= ? and DATERECEIVED < ? and CREDITNOTE = ? and coalesce(EXPENSECATID, 0) <= 0)SQL";

// The ledger rows of kCashBookRows and kInvoiceLineRows, each with its extra condition, as one list.
QString LedgerRows(const QString& pCash, const QString& pGoods, bool pCents, const QString& pOrder) {
  const QString money = pCents ? QStringLiteral("cast(AMT as numeric(15,2)) as TOTINC, cast(TAX as numeric(15,2)) as VAT, "
                                                "cast(AMT - TAX as numeric(15,2)) as TOTAL")
                               : QStringLiteral("AMT as TOTINC, TAX as VAT, AMT - TAX as TOTAL");
  return "select GOODSID, INVOICENO, SUPPLIER, EXPENSECAT, EXPTYPE, EXPENSECATID, PAYMENT, DESCRIPTION, T_DATE, "
         "USERID, TRANSACTID, " +
         money + " from (\n" + kCashBookRows + pCash + "\n union all\n" + kInvoiceLineRows + pGoods + "\n) order by " +
         pOrder;
}

// The cash-up views' kinds 1 to 3 are money accounts, kind 4 all of them.
QString AccountCondition(int pKind) { return pKind == 4 ? QString() : QStringLiteral(" and T.ACCID = ?"); }

// The cash-up views read the CASH FLOW accounts of the period, of one money account unless kind 4.
QVariantList CashUpParams(const RBookPeriod& p, int pKind) {
  QVariantList params{p.From, p.To, QStringLiteral("CASH FLOW")};
  if (pKind != 4) params << pKind;
  return params;
}

const char* KindName(int pKind) {
  switch (pKind) {
    case 1: return "Cash";
    case 2: return "Bank";
    case 3: return "Other";
    default: return "All";
  }
}

}  // namespace

// ---- ledger-account views ----

void BookViews::ShowAllPLCat(const QString& pView, bool pDetail) {
  if (pDetail) {
    Set_Details_l();
    CanEditFlag = true;
    Set_Cat_Detail();
    Caption = "Ledger Details: " + pView;
    show_method = true;
  } else {
    Caption = "Ledger Account Summary: " + pView;
    Set_CashFlow_l();
    SetAllCatGrid();
    show_method = false;
  }
  QString type;
  if (pView == QLatin1String("sales")) type = QStringLiteral("INCOME");
  else if (pView == QLatin1String("stock")) type = QStringLiteral("STOCK");
  else if (pView == QLatin1String("expense")) type = QStringLiteral("EXPENSE");
  const QString condition = type.isEmpty() ? QString() : QStringLiteral(" and E.EXPTYPE = ?");
  const RBookPeriod p = Period();
  QVariantList params{p.From, p.To};
  if (!type.isEmpty()) params << type;
  params << DayStart(p.From) << DayStart(p.To.addDays(1));
  if (!type.isEmpty()) params << type;
  QString sql;
  if (pDetail) {
    sql = LedgerRows(condition, condition, false, QStringLiteral("T_DATE, EXPENSECAT, TRANSACTID, GOODSID"));
  } else {
    // The summary has no order of its own; by account it reads best.
    sql = QString("select EXPENSECATID, EXPENSECAT, EXPTYPE, PAYMENT, cast(sum(AMT) as numeric(15,2)) as TOTINC, "
                  "cast(sum(TAX) as numeric(15,2)) as VAT, cast(sum(AMT - TAX) as numeric(15,2)) as TOTAL from (\n") +
          kCashBookSums + condition + "\n union all\n" + kInvoiceLineSums + condition +
          "\n) group by EXPENSECATID, EXPENSECAT, EXPTYPE, PAYMENT order by EXPENSECAT, PAYMENT";
  }
  Show_Query(sql, params);
  Add_PL_AsPer_Rows(pView, pDetail);
}

void BookViews::Add_PL_AsPer_Rows(const QString& pView, bool pDetail) {
  if (pView == QLatin1String("sales") || pView == QLatin1String("all")) {
    Add_PL_AsPer_Row(-11, gSalesAsPerPL[0], pDetail);
    Add_PL_AsPer_Row(-1111, gSalesAsPerPL[2], pDetail);
    Add_PL_AsPer_Row(-2222, gSalesAsPerPL[1], pDetail);
    Add_PL_AsPer_Row(-22, gSalesAsPerPL[3], pDetail);
  }
  if (pView == QLatin1String("stock") || pView == QLatin1String("all")) {
    Add_PL_AsPer_Row(-33, gStockAsPerPL[0], pDetail);
    Add_PL_AsPer_Row(-44, gStockAsPerPL[1], pDetail);
  }
  ShowRows();
}

void BookViews::Add_PL_AsPer_Row(int pKey, const RPLTotals& pTotals, bool pDetail) {
  if ((pTotals.AmountExcl + pTotals.VAT).IsZero()) return;
  QVariantList row(fFields.size());
  const auto set = [&](const char* field, const QVariant& value) {
    for (int i = 0; i < fFields.size(); ++i)
      if (fFields[i].compare(QLatin1String(field), Qt::CaseInsensitive) == 0) row[i] = value;
  };
  // Keys below zero: no supplier-invoice line or cash-book row has them, so the row cannot be edited.
  set("EXPENSECATID", pKey);
  set("ExpenseCat", pTotals.Category);
  set("TotInc", MoneyValue(pTotals.Amount));
  set("VAT", MoneyValue(pTotals.VAT));
  set("Total", MoneyValue(pTotals.AmountExcl));
  set("Payment", pTotals.Status);
  set("ExpType", pTotals.PLType);
  if (pDetail) {
    set("Description", pTotals.Description);
    set("GOODSID", pKey);
    set("TransactID", pKey);
  }
  fRows << row;
}

void BookViews::Load_PL_AsPer() {
  const QString from = ShortDate(StartDate.date()), to = ShortDate(EndDate.date());
  const auto sales = [&](const QString& comment) {
    QList<RPLTotals> types;
    QSqlQuery q = ExecSql(Db(), kSalesPerType, {StartDate, EndDate, comment, StartDate, EndDate, comment});
    while (q.next()) {
      RPLTotals t;
      t.Category = q.value(0).toString();
      t.Amount = Currency::FromVariant(q.value(1));
      t.VAT = Currency::FromVariant(q.value(2));
      t.AmountExcl = t.Amount - t.VAT;
      t.PLType = QStringLiteral("INCOME");
      types << t;
    }
    return types;
  };
  const QList<RPLTotals> closed = sales(QStringLiteral("closed"));
  const QList<RPLTotals> credits = sales(QStringLiteral("credit"));
  gSalesAsPerPL.fill(RPLTotals());
  const auto fill = [&](RPLTotals& entry, const RPLTotals& from_, const QString& status, const QString& what) {
    entry = from_;
    entry.Status = status;
    entry.Description = from_.Category + what + from + " to " + to;
  };
  if (!closed.isEmpty()) fill(gSalesAsPerPL[0], closed[0], QStringLiteral("credit"), QStringLiteral(" : From "));
  if (closed.size() == 2) fill(gSalesAsPerPL[2], closed[1], QStringLiteral("credit"), QStringLiteral(" : From "));
  if (!credits.isEmpty()) fill(gSalesAsPerPL[1], credits[0], QStringLiteral("debit"), QStringLiteral(" Credits: From "));
  if (credits.size() == 2) fill(gSalesAsPerPL[3], credits[1], QStringLiteral("debit"), QStringLiteral(" Credits: From "));

  const RBookPeriod p = Period();
  const auto stock = [&](RPLTotals& entry, const QString& creditNote, const QString& status, const QString& what) {
    QSqlQuery q = ExecSql(Db(), kStockReceived, {DayStart(p.From), DayStart(p.To.addDays(1)), creditNote});
    entry = RPLTotals();
    if (q.next()) {
      entry.AmountExcl = Currency::FromVariant(q.value(0));
      entry.VAT = Currency::FromVariant(q.value(1));
    }
    entry.Category = QStringLiteral("GOODS RECEIVED");
    entry.Amount = entry.AmountExcl + entry.VAT;
    entry.Status = status;
    entry.PLType = QStringLiteral("STOCK");
    entry.Description = what + from + " to " + to;
  };
  stock(gStockAsPerPL[0], QStringLiteral("no"), QStringLiteral("debit"), QStringLiteral("Goods received: From "));
  stock(gStockAsPerPL[1], QStringLiteral("yes"), QStringLiteral("credit"), QStringLiteral("Goods credited: From "));
}

// ---- the other views ----

void BookViews::ShowCat() {
  Set_Details_l();
  Set_Cat_Detail();
  CanEditFlag = true;
  show_method = true;
  Caption = "Category details: " + CatText;
  const RBookPeriod p = Period();
  const QString cash = QStringLiteral(" and T.EXPENSECATID = ?"), goods = QStringLiteral(" and G.EXPENSECATID = ?");
  Show_Query(LedgerRows(cash, goods, true, QStringLiteral("EXPENSECAT, T_DATE, TRANSACTID, GOODSID")),
             {p.From, p.To, CatID, DayStart(p.From), DayStart(p.To.addDays(1)), CatID});
}

void BookViews::ShowSupp() {
  Set_CashFlow_l();
  SetDetailGrid();
  CanEditFlag = true;
  Caption = "Supplier: " + SuppText;
  const RBookPeriod p = Period();
  Show_Query(QString(kPettyEntries)
                 .arg(QStringLiteral(" PC.PETIID,"), QStringLiteral("T.T_DATE >= ? and T.T_DATE <= ? and PC.SUPPLIERID = ?"),
                      QStringLiteral("PC.TRANSACTID = T.TRANSACTID + 0")),
             {p.From, p.To, SuppID});
}

void BookViews::Show_ALL_Creditors() {
  Set_Creditor_l();
  SetAllGoods();
  Caption = QStringLiteral("Expenses for creditors");
  const RBookPeriod p = Period();
  Show_Query(kCreditors, {DayStart(p.From), DayStart(p.To.addDays(1))});
}

void BookViews::Show_Detail_Creditors() {
  Set_Creditor_l();
  SetGoodsDetail();
  CanEditFlag = true;
  Caption = QStringLiteral("Creditors Expense details");
  const RBookPeriod p = Period();
  Show_Query(kCreditorInvoices, {DayStart(p.From), DayStart(p.To.addDays(1)), CatID});
}

void BookViews::CashOff_Grouped(int pKind) {
  Set_CashFlow_l();
  SetAllCatGrid();
  Caption = QStringLiteral("Cash off - %1 grouped").arg(KindName(pKind));
  Show_Query(QString(kCashUpGrouped).arg(AccountCondition(pKind)), CashUpParams(Period(), pKind));
}

void BookViews::CashOff_Details(int pKind) {
  Set_CashFlow_l();
  Set_Cat_Detail();
  Caption = QStringLiteral("Cash off - %1 details").arg(KindName(pKind));
  Show_Query(QString(kCashUpDetails).arg(AccountCondition(pKind)), CashUpParams(Period(), pKind));
}

void BookViews::Group_TraAcc() { PaymentsGrouped(2, QStringLiteral("Group bank payments")); }
void BookViews::Group_Petty() { PaymentsGrouped(1, QStringLiteral("Group cash payments")); }
void BookViews::View_Group_All() { PaymentsGrouped(0, QStringLiteral("Pay methods grouped")); }
void BookViews::Group_TraAcc_Cat() { EntriesGrouped(2, QStringLiteral("Bank details grouped")); }
void BookViews::Group_Petty_Cat() { EntriesGrouped(1, QStringLiteral("Cash details grouped")); }
void BookViews::View_TraAcc() { EntriesListed(2, QStringLiteral("Bank details")); }
void BookViews::View_Petty() { EntriesListed(1, QStringLiteral("Cash details")); }

void BookViews::PaymentsGrouped(int pAccount, const QString& pCaption) {
  Set_Details_l();
  View_GroupAll_Col();
  Caption = pCaption;
  const RBookPeriod p = Period();
  QVariantList params{p.From, p.To};
  if (pAccount > 0) params << pAccount;
  Show_Query(QString(kPaymentsGrouped).arg(pAccount > 0 ? QStringLiteral(" and T.ACCID = ?") : QString()), params);
}

void BookViews::EntriesGrouped(int pAccount, const QString& pCaption) {
  Set_CashFlow_l();
  SetAllCatGrid();
  Caption = pCaption;
  const RBookPeriod p = Period();
  Show_Query(QString("select E.EXPENSECAT, T.PAYMENT, sum(coalesce(T.AMOUNT, 0)) as TOTINC, sum(coalesce(T.VAT, 0)) as VAT, "
                     "sum(coalesce(T.AMOUNT, 0) - coalesce(T.VAT, 0)) as TOTAL") +
                 kEntriesFrom + " and T.ACCID = ? group by E.EXPENSECAT, T.PAYMENT order by E.EXPENSECAT, T.PAYMENT",
             {p.From, p.To, pAccount});
}

void BookViews::EntriesListed(int pAccount, const QString& pCaption) {
  Set_Details_l();
  View_All_Col_2();
  CanEditFlag = true;
  Caption = pCaption;
  const RBookPeriod p = Period();
  Show_Query(QString("select T.T_DATE, S.SUPPLIER, T.DESCRIPTION, E.EXPENSECAT, T.AMOUNT, T.VAT, M.METHOD, T.PAYMENT, "
                     "E.EXPTYPE, T.TRANSACTID, T.EXPENSECATID, T.USERID") +
                 kEntriesFrom +
                 " and T.ACCID = ? order by T.T_DATE, S.SUPPLIER, T.DESCRIPTION, E.EXPENSECAT, T.AMOUNT, T.VAT, "
                 "M.METHOD, T.PAYMENT, E.EXPTYPE",
             {p.From, p.To, pAccount});
}

void BookViews::D_View_All() {
  Set_Details_l();
  View_All_Col_2();
  CanEditFlag = true;
  Caption = QStringLiteral("Detailed transaction list");
  const RBookPeriod p = Period();
  // The entry's own columns, its supplier's and its payment method's, with the account's name.
  Show_Query(QString("select T.T_DATE, T.PAYMENT, P.PETIID, P.TRANSACTID, P.PETTYDATE, P.PDATESTAMP, P.DESCRIPTION, "
                     "P.SUPPLIERID, P.INVNO, P.AMOUNT, P.VAT, P.FIXEDE, P.MONEYFROMDRAW, P.USERID, P.CREGNAMEID, "
                     "S.EXPENSESUPPID, S.SUPPLIER, M.PAYMETHODID, M.METHOD, E.EXPENSECAT, E.EXPTYPE, T.EXPENSECATID") +
                 kEntriesFrom + " order by T.T_DATE, S.SUPPLIER, P.DESCRIPTION, P.PETIID",
             {p.From, p.To});
}

// ---- searches ----

bool BookViews::FindEntries(const QString& pCondition, const QVariant& pValue, const QString& pCaption) {
  RRows found = Read(QString(kPettyEntries).arg(QString(), pCondition, QStringLiteral("T.TRANSACTID = PC.TRANSACTID")),
                     {pValue});
  if (found.Rows.isEmpty()) return false;
  Caption = pCaption;
  Set_CashFlow_l();
  CanEditFlag = true;
  SetDetailGrid();
  Adopt(std::move(found));
  return true;
}

bool BookViews::findPettyInv(const QString& pText) {
  if (pText.isEmpty()) return false;
  return FindEntries(QStringLiteral("PC.INVNO = ?"), pText, "Invoice: " + pText);
}

bool BookViews::findDesc(const QString& pText) {
  if (pText.isEmpty()) return false;
  // The text as typed, quotes, percent signs and underscores included; letter case counts.
  return FindEntries(QStringLiteral("position(? in PC.DESCRIPTION) > 0"), pText, "Description: " + pText);
}

// ---- grid layouts ----

void BookViews::setGrid_Colums(int pColumn, int pWidth, const QString& pFieldName, const QString& pCaption) {
  while (Layout.size() <= pColumn) Layout << TColumn();
  TColumn& c = Layout[pColumn];
  c.FieldName = pFieldName;
  c.Caption = pCaption;
  c.Width = pWidth;
  const bool money = IsMoneyField(pFieldName);
  c.Decimals = money ? 2 : -1;
  c.Alignment = money ? TAlignment::taRightJustify : TAlignment::taLeftJustify;
}

void BookViews::SetLayout(const QString& pPrintStr, const QList<TColumn>& pColumns) {
  print_Str = pPrintStr;
  Layout.clear();
  for (int i = 0; i < 13; ++i) {
    const TColumn c = i < pColumns.size() ? pColumns[i] : TColumn{QString(), QString(), 60};
    setGrid_Colums(i, c.Width, c.FieldName, c.Caption);
  }
}

void BookViews::View_All_Col_2() {
  SetLayout("all_col", {{"T_Date", "Date", 72}, {"Supplier", "Supplier", 120}, {"Description", "Description", 200},
                        {"ExpenseCat", "Category", 150}, {"Amount", "Amount", 80}, {"Method", "Payment", 80},
                        {"Payment", "Status", 45}, {"ExpType", "Type", 80}, {"VAT", "VAT", 60}});
}

void BookViews::View_GroupAll_Col() {
  SetLayout("group_col", {{"Method", "Payment Method", 125}, {"Amount", "Amount", 108}, {"Payment", "Status", 66},
                          {"", "", 66}, {"", "", 66}});
}

void BookViews::SetDetailGrid() {
  SetLayout("detail_cat", {{"T_Date", "Date", 70}, {"Supplier", "Supplier", 100}, {"Description", "Description", 100},
                           {"ExpenseCat", "Category", 150}, {"Total", "Amount (excl)", 80}, {"VAT", "VAT", 80},
                           {"TotInc", "Amount (incl)", 80}, {"Method", "Pay Method", 80}, {"Payment", "Status", 80},
                           {"InvNo", "Inv No", 60}, {"FirstName", "Name", 67}, {"LastName", "Last Name", 67},
                           {"MoneyFromDraw", "Money F\\Draw", 100}});
}

void BookViews::SetAllCatGrid() {
  SetLayout("all_cat", {{"ExpenseCat", "Category", 150}, {"Total", "Amount (excl)", 100}, {"VAT", "VAT", 100},
                        {"TotInc", "Amount", 100}, {"Payment", "Status", 100}, {"ExpType", "Type", 80}});
}

void BookViews::Set_Cat_Detail() {
  SetLayout("detail_cat", {{"T_Date", "Date", 50}, {"ExpenseCat", "Category", 150}, {"Description", "Description", 200},
                           {"Total", "Amount (excl)", 80}, {"VAT", "VAT", 50}, {"TotInc", "Amount", 80},
                           {"Payment", "Status", 50}, {"ExpType", "Type", 100}, {"Supplier", "Supplier", 200},
                           {"INVOICENO", "Invoice", 100}});
}

void BookViews::SetAllGoods() {
  SetLayout("all_goods", {{"ExpenseCat", "Category", 150}, {"TotInc", "Amount", 100}, {"CreditNote", "Credit Note", 60}});
}

void BookViews::SetGoodsDetail() {
  SetLayout("detail_goods", {{"ExpenseCat", "Category", 150}, {"TotInc", "Amount", 100}, {"CompanyName", "Supplier", 250},
                             {"InvoiceNo", "InvNo", 80}, {"DateReceived", "Inv Date", 80},
                             {"CreditNote", "Credit Note", 60}});
}

}  // namespace accounting
