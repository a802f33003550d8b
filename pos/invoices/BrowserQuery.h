#pragma once
// The invoice browser's list of sale headers of a period, read from the current-period tables and the
// permanent ones at once: one select per set joined by "union all", the current-period arm first, newest
// number first. Every value of the filter is a bound parameter; the check lists are fixed texts chosen by
// an enum, so nothing typed or chosen ever becomes part of the statement.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <optional>

#include "platform/Currency.h"

namespace invoices {

// The ready-made check lists of the browser's "View" menu.
enum class TCheckList {
  None,
  PaymentAsBarcode,    // "Payment received as barcode": a payment above 50000
  PaymentIsZero,       // "Payment is Zero"
  PaymentOutstanding,  // "Payment Outstanding": payments that add up to less than the sale's total
  ItemPriceAsBarcode,  // "Item price set as barcode": a sold line above 50000
  WaitingPayments,     // "Waiting Payments": no payment row at all
  VatIsZero,           // "VAT is zero": no VAT on a sale of some value
};

struct RTotalRange {
  platform::Currency From, To;
};

struct RBrowserFilter {
  QDateTime StartDate, EndDate;  // on INVDATESTAMP, both ends included
  // "" lists "closed" and "credit"; "open", "closed", "credit", "quote", "pfinv" and "laybuy" that state
  // alone; any other text leaves the state free.
  QString RadioString;
  TCheckList CheckList = TCheckList::None;
  std::optional<RTotalRange> Total;
  std::optional<int> UserID;
  // T-numbers, each piece as typed (blanks kept); none: no condition.
  std::optional<QStringList> TNumbers;
  // A way of payment ("Cash"); every payment row of that way lists the sale once.
  std::optional<QString> WayOfPayment;
  // Drawer 1 to 20.
  std::optional<int> Drawer;
};

// The states the browser selects by, as the radio buttons set them.
bool IsBrowserState(const QString& state);

// "12,34,56" -> "12", "34", "56": split at each comma, nothing trimmed.
QStringList TNumberPieces(const QString& box);

class BrowserQuery {
public:
  explicit BrowserQuery(const RBrowserFilter& filter);
  const QString& Sql() const { return fSql; }
  const QVariantList& Params() const { return fParams; }

private:
  QString Arm(bool permanent);
  RBrowserFilter fFilter;
  QString fSql;
  QVariantList fParams;
};

}  // namespace invoices
