#include "pos/accounting/PetiCash.h"

#include <QtSql/QSqlQuery>

#include "pos/accounting/AccountServices.h"
#include "pos/stockservices/InvoicePosting.h"
#include "shared/DBConnectionModU.h"

namespace accounting {

using platform::Currency;

Currency ExpenseVatRate(const QSqlDatabase& db, int pCatID) {
  // ExpenseCatVAT decides whether the account carries VAT at all; the rate is then the company's.
  if (ExpenseCatVAT(db, pCatID, Currency(100)) == Currency()) return Currency();
  QSqlQuery q = ExecSql(db, "select VAT from YOURINFO where YOURKEY = 1");
  return q.next() ? Currency::FromVariant(q.value(0)) : Currency();
}

RExpenseAmounts FromExclusive(Currency pExcl, Currency pRate) {
  RExpenseAmounts a;
  a.Excl = pExcl.Rounded(2);
  a.Vat = (a.Excl * pRate / Currency(100)).Rounded(2);
  a.Incl = a.Excl + a.Vat;
  return a;
}

RExpenseAmounts FromInclusive(Currency pIncl, Currency pRate) {
  RExpenseAmounts a;
  a.Incl = pIncl.Rounded(2);
  a.Vat = (a.Incl - a.Incl * Currency(100) / (Currency(100) + pRate)).Rounded(2);
  a.Excl = a.Incl - a.Vat;
  return a;
}

RExpenseRefusal CheckExpense(const RExpense& e) {
  if (!e.Date.isValid()) return {TExpenseField::Date, QStringLiteral("Enter invoice date!")};
  if (e.InvoiceNo.trimmed().isEmpty()) return {TExpenseField::InvoiceNo, QStringLiteral("Enter invoice number!")};
  if (e.CreditNote && e.LinkToInvNo.trimmed().isEmpty())
    return {TExpenseField::LinkToInvNo, QStringLiteral("Enter invoice reference!")};
  if (e.SupplierID < 0) return {TExpenseField::Supplier, QStringLiteral("Select supplier")};
  if (e.ExpenseCatID < 0) return {TExpenseField::Account, QStringLiteral("Select the account of the expense")};
  if (e.Description.trimmed().isEmpty()) return {TExpenseField::Description, QStringLiteral("Enter description!")};
  // A credit note is a positive amount with the credit-note flag; nothing is booked for nothing.
  if (e.Excl + e.Vat <= Currency())
    return {TExpenseField::Amount, QStringLiteral("Enter the amount, more than 0.")};
  return {};
}

qint64 InsertExpense(const QSqlDatabase& db, const RExpense& e, const QString& pNewGuid) {
  stock::RGoodsLine line;
  line.NumberTyped = e.InvoiceNo.trimmed();
  line.Guid = stock::InvoiceGuid(db, line.NumberTyped, e.SupplierID);
  if (line.Guid.isEmpty()) line.Guid = pNewGuid;
  line.ProductName = e.Description.trimmed().left(150);
  line.SupplierID = e.SupplierID;
  line.CreditNote = e.CreditNote;
  line.Reference = e.CreditNote ? e.LinkToInvNo.trimmed() : QString();
  line.UserID = e.UserID;
  line.DateReceived = e.Date.startOfDay();
  line.Total = e.Excl;
  line.Vat = e.Vat;
  line.CostPrice = e.Excl;
  line.ExpenseCatID = e.ExpenseCatID;
  line.Qty = 1;
  return stock::InsertGoodsLine(db, line);
}

bool UpdateExpense(stock::TStockServices& pServices, const QSqlDatabase& db, const analysis::RStoredGoodsLine& pOpened,
                   const RExpense& e) {
  analysis::RLineCorrection l;
  l.Opened = pOpened;
  l.PID_Edit = pOpened.ProductID;
  l.OPENQTY = pOpened.Quantity;
  l.Qty_Total = pOpened.Quantity;
  l.Description = e.Description.trimmed();
  l.InvoiceNo = e.InvoiceNo.trimmed();
  // A stock line's stock was posted in its direction: it stays an invoice or a credit note.
  const bool credit = pOpened.ProductID > 0 ? pOpened.IsCredit() : e.CreditNote;
  l.CreditNote = credit ? QStringLiteral("yes") : QStringLiteral("no");
  l.LinkToInvNo = credit ? (pOpened.ProductID > 0 ? pOpened.LinkToInvNo : e.LinkToInvNo.trimmed()) : QString();
  l.SelPerKilogram = pOpened.SelPerKilogram;
  l.SupplierID = e.SupplierID;
  // The day may change; the time of day it was received stays.
  l.InvDate = QDateTime(e.Date, pOpened.DateReceived.time());
  l.ExpenseCatID = e.ExpenseCatID;
  l.UserID = e.UserID;
  l.B_ans = pOpened.Bonus;
  l.Q_ans = pOpened.Quantity - pOpened.Bonus;
  l.Net_ans = e.Excl;
  l.V_ans = e.Vat;
  // The net is the cost times the charged quantity (the bonus is free).
  if (l.Q_ans > 0) l.C_ans = Currency::FromDouble(e.Excl.ToDouble() / l.Q_ans);
  else l.C_ans = pOpened.ProductID > 0 ? pOpened.CostPrice : e.Excl;
  return analysis::SaveLineCorrection(pServices, db, l).Saved;
}

}  // namespace accounting
