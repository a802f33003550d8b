#pragma once
// Receiving a payment on a client account, without widgets: the invoices and credit notes of one statement
// period with what was already paid against it, the settlement discount, the checks a payment must pass and
// its posting. A posting is one unit: the money movement (a cash-book row, or a drawer movement with its
// cash-book and petty-cash rows), the CLIENTPAYMENT row, the balance taken from the account and the link to
// the till's sale commit together or not at all.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <optional>
#include <vector>

#include "platform/Currency.h"
#include "platform/Exception.h"

namespace clients {

using platform::Currency;

// The payment method that takes the money from the client's account balance.
inline constexpr int kFromAccountBalance = 9;

// The account balance no longer covers the payment (another till took from it first).
class EBalanceTooLow : public platform::Exception {
public:
  EBalanceTooLow() : platform::Exception("There is not enough money in the account balance") {}
};

// One payment as it is booked.
struct RClientPaymentPosting {
  int CID = 0, UserID = 0, MethodID = 0;
  QString Method;
  Currency Amount, SettleT, Disc, Discount;
  QDate DateReceived, DownDate;
  QString Reference;    // stored upper-cased
  QString Description;  // the payment's REASON and its cash-book description
  QString Direction = QStringLiteral("debit");  // "debit" received, "credit" paid out
  bool FromCashDrawer = true, TenderPayment = true, UpdateBank = true;
  int Drawer = 0;
  int OTID = 0;  // the till's sale, 0 for none
  QString Company, Contact;
  QString StoreCompany;   // the petty-cash supplier of a drawer movement
  int ExpenseCatID = -1;  // "CLIENTS" of type "CONTROL CLIENTS", for a payment outside the drawer
  double TaxRate = 15;    // VAT and taxes, for a drawer movement's VAT part
  int BankAcc = 1;        // the money account of a payment outside the drawer
  Currency Vat;           // the VAT of a payment outside the drawer
};

struct RPostedPayment {
  int PaymentID = 0, TransactID = 0;
  bool DrawerMovement = false;
  QString SlipDescription;  // the drawer movement's description as the slip prints it
};

// Books the payment in the caller's transaction; does not commit. EBalanceTooLow when the account balance
// no longer covers a payment from it; cashup::EAccountNotUpdated when the money account cannot be moved.
RPostedPayment PostClientPayment(const QSqlDatabase& db, const RClientPaymentPosting& p);

// Links the payment to the till's sale unless that link exists (CreditAllInv).
void CreditAllInv(const QSqlDatabase& db, int PayID, int pOTID);

// One row of the invoice grid.
struct RInvoiceGridRow {
  QString Type, InvNo, Total, OrderNo, Date, TID;
};

// What the payment form holds and computes; the form shows these values in its boxes.
class TClientPaymentModel {
public:
  int CID = -1;
  bool MakePayMent = false, SkipPrompts = false;
  int gOTID = 0;
  bool fTenderPayment = true, fUpdateBank = true;
  int fFromCashDrawer = 0;
  Currency ToSettle, DownTotal, SettleT;
  int PeriodInt = 0;
  QDate FirstDate, LastDate, DownDate, StatementDate;

  std::vector<RInvoiceGridRow> Grid;  // below the heading row
  // The boxes, as text.
  QString InvTotal, PaymentsReceived, DiscountGiven, ToSettleBox, ToSettleAfter;
  QString PaymentType = QStringLiteral("debit");  // "credit" or "debit"
  QString CashDrawer = QStringLiteral("0");
  QString DiscP = QStringLiteral("0"), Discount = QStringLiteral("0");
  QString Amount, Reference;
  int MethodID = 0;
  QString Method;
  int PeriodIndex = 0;  // "For period", -1 when none is chosen
  bool FromCashDrawer = true;
  QDate DateReceived;
  QString Company, Contact;

  // The period PeriodInt (0 current .. 5 the open-ended oldest) of pStDate into the grid, and what was
  // paid against it. Sales still open or on lay-by are not listed.
  void AddAccDays(const QSqlDatabase& db, int Acc_Days, const QDate& StDate);
  void AddToTransGrid(int OTID, int TID, const QString& OrNum, const QString& I_Type, Currency TableTot,
                      const QDateTime& TrDate);
  void ClearTransGrid();
  void SumInvoices();
  void ShowSettleTotals();
  // DownDate := the first day of the period chosen in "For period".
  void PeriodBoxChange();
  // The discount typed as a percentage or as an amount; a message when the text is not a number.
  std::optional<QString> DiscNEditChange(double pTaxRate);
  std::optional<QString> DiscPEditChange();
  // Deletes the grid row (its order number keeps the invoice number and " REMOVED").
  void DeleteGridRow(int row);

  // The checks before a payment is booked, in their order.
  struct RCheck {
    enum TResult { Stop, Refused, Go } Result = Stop;
    QString Message;                       // Refused: what to tell
    QString Question, DefaultDescription;  // Go: what to ask unless SkipPrompts
    RClientPaymentPosting Posting;         // Go: the payment, its description still to be set
  };
  RCheck CheckPayment(const QSqlDatabase& db, int pUserID) const;
};

// The first day of period pIndex (0 current .. 5) of a statement date.
QDate PeriodStart(const QDate& pStDate, int pIndex);

}  // namespace clients
