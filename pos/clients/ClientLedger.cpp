/*
 * Turns a query description into one SQL statement, reads the result into plain rows, and offers
 * those rows to totals and grid models. LoadTransactions and LoadPayments both build a where text
 * and a parameter list side by side, so the values must be appended in the order in which their
 * question marks appear. SetTotals and PaymentTotal add up rows already loaded and do not touch
 * the database. The two models take over a row vector through SetRows and draw titles and cell
 * texts from a static column table.
 */
#include "pos/clients/ClientLedger.h"

#include <QtSql/QSqlQuery>

#include "shared/FDConnection.h"

namespace clients {

namespace {

Currency Abs(Currency c) { return c < Currency() ? -c : c; }

// The period condition on a date column; a range without a start has no lower bound.
QString Period(const char* column, const QDate& start, QVariantList& params) {
  // Adds the start value to params but not the end: the caller appends the end after this call,
  // whichever form came back. A range from 1 to 31 March gives "between ? and ?" with two values;
  // without a start it is "<= ?" with the end alone.
  if (!start.isValid()) return QStringLiteral("%1 <= ?").arg(QLatin1String(column));
  params << start;
  return QStringLiteral("%1 between ? and ?").arg(QLatin1String(column));
}

// A missing date shows as an empty cell.
QString Day(const QDate& d) { return d.isValid() ? d.toString("yyyy-MM-dd") : QString(); }

}  // namespace

// The test is on the first three letters and is case-sensitive: "WHI1023" is returned as it is,
// while table "12" of sale 4711 gives "4711".
QString StInvRef(const QString& pTableNumber, int pOpenTableID) {
  static const QStringList kWholesale = {"WHI", "WHC", "WHT", "WHQ", "WHP"};
  if (kWholesale.contains(pTableNumber.left(3))) return pTableNumber;
  return QString::number(pOpenTableID);
}

std::vector<RTransRow> LoadTransactions(const QSqlDatabase& db, const RTransQuery& q) {
  // Sales charged to an account may still be in the current period's table: both tables are read.
  QString from = QStringLiteral("CLIENTTRANS T join %1 O on O.OPENTABLEID = T.OPENTABLEID");
  QString where;
  QVariantList params;
  switch (q.Kind) {
    // A sale with a null COMMENT is kept: "is distinct from" treats null as different from 'Void',
    // where "<>" would drop the row.
    case RTransQuery::AllClients:
      where = Period("O.OPENTABLEDATE", q.Start, params) + " and O.COMMENT is distinct from 'Void'";
      params << q.End;
      break;
    case RTransQuery::OneClient:
    case RTransQuery::Statement:
      // The client's question mark comes first in the text, so its value goes in before Period
      // adds the start.
      params << q.ID;
      where = "T.CLIENTID = ? and " + Period("O.OPENTABLEDATE", q.Start, params);
      params << q.End;
      if (q.Kind == RTransQuery::Statement) where += " and O.COMMENT in ('closed', 'credit')";
      break;
    case RTransQuery::Invoice:
      where = "T.OPENTABLEID = ?";
      params << q.ID;
      break;
    // Starts from the payment's links, so a payment spread over three sales lists those three; the
    // dates of the query play no part.
    case RTransQuery::ForPayment:
      from = "CLIENTDOWNPAYMENT D join %1 O on O.OPENTABLEID = D.OPENTABLEID join CLIENTTRANS T on "
             "T.OPENTABLEID = O.OPENTABLEID";
      where = "D.PAYMENTID = ?";
      params << q.ID;
      break;
  }
  // The %1 still in the text is the sale table, filled in once for each half of the union. The
  // column positions here are the ones the loop below reads by number and "order by 6, 4" sorts
  // by: the sale's date, then its number.
  const QString one = "select cast(O.TOTAL as numeric(15, 2)), O.INVDATESTAMP, O.TABLENUMBER, O.OPENTABLEID, "
                      "O.COMMENT, O.OPENTABLEDATE, T.CLIENTID, T.ORDERNUMBER, T.STATUS, T.TRANSACTIONID, T.REPID, "
                      "T.BRANCHID from " +
                      from + " where " + where;
  // Both halves carry the same conditions, so the parameter list is given twice.
  QSqlQuery r = ExecSql(db, one.arg("OPENTABEL") + " union all " + one.arg("OPENTABLETEMP") + " order by 6, 4",
                        params + params);
  std::vector<RTransRow> rows;
  while (r.next()) {
    RTransRow t;
    t.Total = Currency::FromVariant(r.value(0));
    t.Stamp = r.value(1).toDateTime();
    t.TableNumber = r.value(2).toString();
    t.OpenTableID = r.value(3).toInt();
    t.Comment = r.value(4).toString();
    t.Date = r.value(5).toDate();
    t.ClientID = r.value(6).toInt();
    t.OrderNumber = r.value(7).toString();
    t.Status = r.value(8).toString();
    t.TransactionID = r.value(9).toInt();
    t.RepID = r.value(10).toInt();
    t.BranchID = r.value(11).toInt();
    t.StInvRef = StInvRef(t.TableNumber, t.OpenTableID);
    rows.push_back(std::move(t));
  }
  return rows;
}

std::vector<RPaymentRow> LoadPayments(const QSqlDatabase& db, const RPaymentQuery& q) {
  QString where;
  QVariantList params;
  // The default order; the cases that look up a reference, a sale or a user replace it with one
  // that leaves the reference out.
  QString order = QStringLiteral("P.DATERECEIVED, P.REFERENCE, P.PAYMENTID");
  switch (q.Kind) {
    case RPaymentQuery::AllByReceived:
      where = Period("P.DATERECEIVED", q.Start, params);
      params << q.End;
      break;
    case RPaymentQuery::AllByDown:
      where = Period("P.DOWNDATE", q.Start, params);
      params << q.End;
      break;
    case RPaymentQuery::ClientByDown:
      params << q.ID;
      where = "P.CLIENTID = ? and " + Period("P.DOWNDATE", q.Start, params);
      params << q.End;
      break;
    case RPaymentQuery::Reference:
      where = "P.REFERENCE = ?";
      params << q.Text;
      order = "P.DATERECEIVED, P.PAYMENTID";
      break;
    case RPaymentQuery::ForSale:
      where = "P.PAYMENTID in (select D.PAYMENTID from CLIENTDOWNPAYMENT D where D.OPENTABLEID = ?)";
      params << q.ID;
      order = "P.DATERECEIVED, P.PAYMENTID";
      break;
    case RPaymentQuery::ByUser:
      where = Period("P.DATERECEIVED", q.Start, params) + " and P.USERID = ?";
      // Unlike the client's case, the user's condition follows the period, so the id is appended
      // last.
      params << q.End << q.ID;
      order = "P.DATERECEIVED, P.PAYMENTID";
      break;
  }
  // A payment from the account balance has no cash-book row (TRANSACTID 0) and is listed as received
  // money by the balance's own method (9); a payment whose cash-book row is missing is not listed.
  QSqlQuery r = ExecSql(
      db,
      "select P.PAYMENTID, P.CLIENTID, P.TRANSACTID, P.DOWNDATE, P.DATERECEIVED, cast(P.AMOUNT as numeric(15, 2)), "
      "P.FROMACCBALANCE, cast(P.DISCOUNT as numeric(15, 2)), cast(P.DISC as numeric(15, 2)), P.REASON, "
      "P.REFERENCE, M.METHOD, case when P.TRANSACTID = 0 then 'debit' else TR.PAYMENT end, E.EXPENSECAT, "
      "C.ACCNUMBER, P.CREDITACC, U.FIRSTNAME, U.LASTNAME, P.PAYMENTPOSTED from CLIENTPAYMENT P "
      "left join TRANSACT TR on TR.TRANSACTID = P.TRANSACTID and P.TRANSACTID <> 0 "
      "left join PAYMETHOD M on M.PAYMETHODID = case when P.TRANSACTID = 0 then 9 else TR.METHODID end "
      "left join EXPENSECAT E on E.EXPENSECATID = TR.EXPENSECATID "
      "left join USERS U on U.USERID = P.USERID left join CLIENTDETAILS C on C.CLIENTID = P.CLIENTID "
      "where (P.TRANSACTID = 0 or TR.TRANSACTID is not null) and " +
          where + " order by " + order,
      params);
  std::vector<RPaymentRow> rows;
  while (r.next()) {
    // The numbers follow the select list above: a column inserted there shifts those after it
    // here.
    RPaymentRow p;
    p.PaymentID = r.value(0).toInt();
    p.ClientID = r.value(1).toInt();
    p.TransactID = r.value(2).toInt();
    p.DownDate = r.value(3).toDate();
    p.DateReceived = r.value(4).toDate();
    p.Amount = Currency::FromVariant(r.value(5));
    p.FromAccBalance = Currency::FromVariant(r.value(6));
    p.Discount = Currency::FromVariant(r.value(7));
    p.Disc = Currency::FromVariant(r.value(8));
    p.Reason = r.value(9).toString();
    p.Reference = r.value(10).toString();
    p.Method = r.value(11).toString();
    p.Payment = r.value(12).toString();
    p.ExpenseCat = r.value(13).toString();
    p.AccNumber = r.value(14).toString();
    p.CreditAcc = r.value(15).toString();
    p.FirstName = r.value(16).toString();
    p.LastName = r.value(17).toString();
    p.Posted = r.value(18).toDateTime();
    rows.push_back(std::move(p));
  }
  return rows;
}

// Amounts count by size, whatever their sign: closed 300, open -50 and credit -80 give invoices of
// 350, credits of 80 and a total of 270.
RTransTotals SetTotals(const std::vector<RTransRow>& rows) {
  RTransTotals t;
  for (const RTransRow& r : rows) {
    if (r.Comment == QLatin1String("closed") || r.Comment == QLatin1String("open")) t.Invoices += Abs(r.Total);
    else if (r.Comment == QLatin1String("credit")) t.Credits += Abs(r.Total);
  }
  return t;
}

// A payment from the account balance was loaded as 'debit', so it lowers the result: a credit of
// 500 and a debit of 200 give Paid 300. Empty tells a list without rows from one whose amounts
// cancel out.
RPaymentTotals PaymentTotal(const std::vector<RPaymentRow>& rows) {
  RPaymentTotals t;
  t.Empty = rows.empty();
  for (const RPaymentRow& r : rows) {
    const bool add = r.Payment == QLatin1String("credit");
    t.Paid += add ? r.FromAccBalance + r.Amount : -(r.FromAccBalance + r.Amount);
    t.Disc += add ? r.Discount : -r.Discount;
  }
  return t;
}

// Adds one entry to each of the six lists, so that line n of the report is entry n in all of them.
// A column with nothing to show still needs an empty string; skipping it would shift the later
// lines of that column.
void RStatementLines::SetBottom(const QString& DAns, const QString& InvAns, const QString& OrdAns,
                                const QString& DebAns, const QString& CreAns, const QString& AmoAns) {
  Dates << DAns;
  Invoices << InvAns;
  Orders << OrdAns;
  Debits << DebAns;
  Credits << CreAns;
  Amounts << AmoAns;
}

// ---- the grids ----

const std::vector<RLedgerColumn<RTransRow>>& TTransModel::Columns() {
  // The position in this table is the grid's column number. The lambdas capture nothing, which
  // lets them convert to the plain function pointers of RLedgerColumn. Amounts leave as text with
  // two decimals, so sorting on the displayed values would compare text, not numbers.
  static const std::vector<RLedgerColumn<RTransRow>> cols = {
      {"OPENTABLEID", "System Number", [](const RTransRow& r) -> QVariant { return r.OpenTableID; }},
      {"TOTAL", "Total", [](const RTransRow& r) -> QVariant { return r.Total.Format(2); }},
      {"COMMENT", "Comment", [](const RTransRow& r) -> QVariant { return r.Comment; }},
      {"STATUS", "Status", [](const RTransRow& r) -> QVariant { return r.Status; }},
      {"OPENTABLEDATE", "Date", [](const RTransRow& r) -> QVariant { return Day(r.Date); }},
      {"ORDERNUMBER", "Order Number", [](const RTransRow& r) -> QVariant { return r.OrderNumber; }},
      {"CLIENTID", "Client ID", [](const RTransRow& r) -> QVariant { return r.ClientID; }},
      {"STINVREF", "Invoice No", [](const RTransRow& r) -> QVariant { return r.StInvRef; }},
  };
  return cols;
}

const std::vector<RLedgerColumn<RPaymentRow>>& TPaymentModel::Columns() {
  // DISC is held as Currency and so shows two decimals like the amounts. A payment without a
  // posting time gives an empty cell, since an invalid QDateTime formats as empty text.
  static const std::vector<RLedgerColumn<RPaymentRow>> cols = {
      {"DOWNDATE", "For period", [](const RPaymentRow& r) -> QVariant { return Day(r.DownDate); }},
      {"AMOUNT", "AMOUNT", [](const RPaymentRow& r) -> QVariant { return r.Amount.Format(2); }},
      {"DATERECEIVED", "Received", [](const RPaymentRow& r) -> QVariant { return Day(r.DateReceived); }},
      {"REASON", "Description", [](const RPaymentRow& r) -> QVariant { return r.Reason; }},
      {"REFERENCE", "REFERENCE", [](const RPaymentRow& r) -> QVariant { return r.Reference; }},
      {"METHOD", "METHOD", [](const RPaymentRow& r) -> QVariant { return r.Method; }},
      {"PAYMENT", "Status", [](const RPaymentRow& r) -> QVariant { return r.Payment; }},
      {"DISCOUNT", "DISCOUNT", [](const RPaymentRow& r) -> QVariant { return r.Discount.Format(2); }},
      {"DISC", "Disc %", [](const RPaymentRow& r) -> QVariant { return r.Disc.Format(2); }},
      {"EXPENSECAT", "Cash flow cat", [](const RPaymentRow& r) -> QVariant { return r.ExpenseCat; }},
      {"ACCNUMBER", "Account No", [](const RPaymentRow& r) -> QVariant { return r.AccNumber; }},
      {"CREDITACC", "CREDITACC", [](const RPaymentRow& r) -> QVariant { return r.CreditAcc; }},
      {"FIRSTNAME", "First name", [](const RPaymentRow& r) -> QVariant { return r.FirstName; }},
      {"LASTNAME", "Last name", [](const RPaymentRow& r) -> QVariant { return r.LastName; }},
      {"PAYMENTPOSTED", "Posted",
       [](const RPaymentRow& r) -> QVariant { return r.Posted.toString("yyyy-MM-dd hh:mm"); }},
      {"CLIENTID", "Client ID", [](const RPaymentRow& r) -> QVariant { return r.ClientID; }},
  };
  return cols;
}

// The reset brackets the swap so that attached views drop their old indexes; replacing fRows
// outside it would leave them pointing at rows that may be gone.
void TTransModel::SetRows(std::vector<RTransRow> rows) {
  beginResetModel();
  fRows = std::move(rows);
  endResetModel();
}

QVariant TTransModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  // There is no range check here: the index must belong to the rows of the latest SetRows.
  return Columns()[size_t(index.column())].Value(fRows[size_t(index.row())]);
}

QVariant TTransModel::headerData(int section, Qt::Orientation o, int role) const {
  // Vertical headers get no value, so row headers stay blank.
  if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
  return QLatin1String(Columns()[size_t(section)].Title);
}

// Takes the vector by value and moves it on, so a caller that moves its rows in causes no copy.
void TPaymentModel::SetRows(std::vector<RPaymentRow> rows) {
  beginResetModel();
  fRows = std::move(rows);
  endResetModel();
}

QVariant TPaymentModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return Columns()[size_t(index.column())].Value(fRows[size_t(index.row())]);
}

QVariant TPaymentModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
  return QLatin1String(Columns()[size_t(section)].Title);
}

}  // namespace clients
