#pragma once
// An expense or a supplier invoice booked straight to a ledger account: one supplier-invoice line
// (GOODSRECIEVED) with no product, its amount without VAT in TOTAL and its VAT in VAT, as the back office's
// book reads it. The VAT follows the ledger account (accounting::ExpenseCatVAT). The stores work in the
// caller's write unit and commit nothing.

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "platform/Currency.h"
#include "pos/analysis/InvoiceLineEdit.h"

namespace stock {
class TStockServices;
}

namespace accounting {

// The VAT rate (percent) an amount on ledger account pCatID carries: the company's rate when the account
// and the company charge VAT, else 0.
platform::Currency ExpenseVatRate(const QSqlDatabase& db, int pCatID);

struct RExpenseAmounts {
  platform::Currency Excl, Vat, Incl;  // two decimals; Excl + Vat = Incl
};
// From the amount without VAT: the VAT on it at pRate, to the cent.
RExpenseAmounts FromExclusive(platform::Currency pExcl, platform::Currency pRate);
// From the amount with VAT: the VAT it holds at pRate, to the cent, as ExpenseCatVAT works it out.
RExpenseAmounts FromInclusive(platform::Currency pIncl, platform::Currency pRate);

// What the expense form captured.
struct RExpense {
  QDate Date;
  QString InvoiceNo;
  bool CreditNote = false;
  QString LinkToInvNo;  // the invoice a credit note refers to
  int SupplierID = -1;
  int ExpenseCatID = -1;
  QString Description;
  platform::Currency Excl, Vat;
  int UserID = 0;
};

// Why a capture cannot be stored, for the field to go back to; empty when it can.
enum class TExpenseField { None, Date, InvoiceNo, LinkToInvNo, Supplier, Account, Description, Amount };
struct RExpenseRefusal {
  TExpenseField Field = TExpenseField::None;
  QString Message;
};
// The checks before the store, in the order the form asks them (the lock date is the caller's).
RExpenseRefusal CheckExpense(const RExpense& pExpense);

// A new line of the supplier's document of that number (its GUID, or pNewGuid for a new document); its key.
qint64 InsertExpense(const QSqlDatabase& db, const RExpense& pExpense, const QString& pNewGuid);

// The stored line pOpened as the form shows it again. A line with a product keeps its quantity and its
// cost follows the new amount; false when the line is gone. Another till's change since pOpened was read
// throws analysis::ELineChangedElsewhere before anything is written.
bool UpdateExpense(stock::TStockServices& pServices, const QSqlDatabase& db, const analysis::RStoredGoodsLine& pOpened,
                   const RExpense& pExpense);

}  // namespace accounting
