#pragma once
// Corrections of a past sale from the invoice browser: how it was paid, the tips on its payments, and the
// cost, price, category, owner and VAT flag of its sold lines. Each works wherever the sale's rows are, in
// the current-period tables or the permanent ones, on the caller's transaction, and commits nothing: the
// screen runs each command as one write unit.
//
// A sale keeps its number when the cash-up moves it, but its lines and payments get new keys there, so a
// line or payment key names a row only together with its sale: every statement here is narrowed by both.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "platform/Currency.h"

namespace invoices {

using platform::Currency;

// The set of sale tables a sale's header is in.
enum class TSaleSet { None, CurrentPeriod, Permanent };

struct RSaleHeader {
  TSaleSet Set = TSaleSet::None;
  Currency Total;
  QString Comment;
  QDateTime InvDateStamp;
};
// The sale's header, the current-period table first.
RSaleHeader FindSale(const QSqlDatabase& db, int pOpenTableID);

// ---- Payments ----

struct RPaymentRewrite {
  int OpenTableID = 0;
  QString WayOfPayment;            // "Cash", "Credit Card", ..., "Account"
  QString Reference;               // stored only when not blank
  std::optional<Currency> Amount;  // none: the sale's total as it stands
  QDateTime Now;                   // LASTUPDATE
};

struct RPaymentRewritten {
  TSaleSet Set = TSaleSet::None;  // None: the sale is in neither set and nothing was written
  Currency Amount;
  QStringList OldRows;  // "Cash 40.00", one per payment row replaced
};

// Replaces every payment row of the sale by one row of that way and amount. The header is stamped first,
// so that two tills rewriting one sale meet there and the later one runs again on what the first left. On
// a permanent sale the old cash rows leave the petty-cash balance of the sale's month and a new cash row
// enters it, on the adding side for a closed sale and the subtracting side for any other (a credit note, a
// lay-by); other ways move nothing. A credit note's refund is marked as paid from the drawer only for cash.
RPaymentRewritten RewritePayment(const QSqlDatabase& db, const RPaymentRewrite& pRewrite);

// Clears the tip of one payment row of the sale, in whichever set it is; false when there is no such row.
bool ZeroTip(const QSqlDatabase& db, int pOpenTableID, qint64 pPaymentID);
// Clears the tip of each sale's first payment row (lowest key) in each set; its other rows keep theirs.
// Returns the rows changed.
int ResetCashTips(const QSqlDatabase& db, const QList<int>& pOpenTableIDs);

// ---- Sold lines ----

// A sold line of the line grid: its link key and the sale it is shown under.
struct RSoldLine {
  int OpenTableID = 0;
  qint64 PSLinkID = 0;
};

// The unit cost a line's cost stands for: the line cost over its quantity; 0 for a quantity of 0.
Currency DefaultUnitCost(Currency pLineCost, double pQuantity);
// The line's cost becomes the unit cost times its quantity (four decimals), its product row's cost the unit
// cost. False when the line is in neither set.
bool SetItemCost(const QSqlDatabase& db, const RSoldLine& pLine, Currency pUnitCost);
// The line's amounts, cost and weight, and its product row's price, cost and discount, become 0.
bool ResetItemToZero(const QSqlDatabase& db, const RSoldLine& pLine);
// The line leaves its sale: its sale number becomes negative, the line and its product row stay.
bool DetachLine(const QSqlDatabase& db, const RSoldLine& pLine);
// The category of the sale's product row pProductsSoldID (pProductsSoldID 0: none) and the sale's
// LASTUPDATE stamp, in both sets wherever they are. Returns the product rows changed.
int SetCategory(const QSqlDatabase& db, int pOpenTableID, qint64 pProductsSoldID, const QString& pCategory,
                const QDateTime& pNow);
// The VAT-inclusive flag of the sales' sold products as the catalogue has it now ("yes" for a product
// that was deleted); lines of product id 0 or below keep theirs. Returns the product rows changed.
int SetItemsSoldVAT(const QSqlDatabase& db, const QList<int>& pOpenTableIDs);

}  // namespace invoices
