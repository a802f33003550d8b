#pragma once
// The two number sequences the till prints, set from the settings editor: the next order number and the
// next invoice number (the key of the next sale).

#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <optional>

namespace options {

// The highest invoice key in use: the larger of the highest key of the closed and of the current period's
// sales; 0 with no sales at all.
qint64 HighestInvoiceKey(const QSqlDatabase& db);
// The invoice generator's current value (the key of the last sale numbered).
qint64 InvoiceGeneratorValue(const QSqlDatabase& db);

// A whole number as the invoice prompt takes it (an invoice key: at most 2147483647); nullopt otherwise.
std::optional<qint64> InvoiceNumberText(const QString& text);

// Sets the invoice generator to `number` in one write unit, the highest key in use read again inside it,
// so that a sale another till made meanwhile is not numbered twice. Nothing when set; otherwise the
// refusal shown ("New Inv No can not be below current max Inv No - " and that key) and nothing changed.
std::optional<QString> SetNextInvoiceNumber(qint64 number);

}  // namespace options
