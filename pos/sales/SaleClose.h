#pragma once
// Closing a sale without widgets: the checks PAY makes before the tender opens, the client lines handed to
// the tender, the pole display's total, the loyalty vouchers a finished sale sold and the detaching of a
// modifier group's kitchen-order rows. The sales screen calls these from PayTButtonClick and its
// neighbours.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <optional>

#include "platform/Currency.h"
#include "pos/sales/SaleRecords.h"

// What PAY's first checks look at. The right, clock and users checks run only when reached, in order
// (the right check may prompt, the clock check shows its own message).
struct RPayChecks {
  bool AllowNegativeSale = false;  // "AllowNegativeSale" of "CReg"
  QString TotalText;               // ToTalEdit as shown
  QChar DecimalSeparator = QLatin1Char('.');
  std::function<bool()> MayCloseSale;  // right 61 "Process Payment", prompting
  std::function<bool()> GetfloatDate;  // false: the clock lies before the till's last cash-up
  std::function<bool()> UsersActive;   // the users table is open
};

// The outcome of PAY's first checks.
struct RPayCheckResult {
  bool Go = true;    // PAY may go on
  QString Message;   // shown when not empty
};
RPayCheckResult CheckPay(const RPayChecks& c);

// The sale total as shown (no symbol), with the program's decimal separator; nullopt when unreadable.
std::optional<platform::Currency> ReadTotalText(const QString& text, QChar decimalSeparator);

// The lines PAY puts in the tender's "Invoice/Client details": empty without a client name or for the
// name "CLIENT SALE" (any case). nameIsCell: the name is a valid cell-phone number. zraActive: the ZRA
// smart-invoice integration is on (tax payer number line).
QStringList TenderDetailLines(const RClientDetails& client, bool nameIsCell, bool zraActive);
// The lines of a client payment's tender.
QStringList ClientPaymentDetailLines(const RClientDetails& client, bool nameIsCell);

// The pole display's money line for the total text: the symbol and two decimals (fixed, no thousands
// separator); nullopt for a blank or unreadable total.
std::optional<QString> PoleTotalMoney(const QString& symbol, const QString& totalText, QChar decimalSeparator);

// The number of lines of sale otid whose product row is named "Loyalty Voucher" (current period).
int LoyaltyVouchersSold(int otid);

// UpdateOrderSent: the order rows of one modifier group leave the sale (no owner, negated sale number).
// Runs on the main transaction; the caller commits.
void DetachOrderGroup(const QString& pGUID);
