#pragma once
// The Vetro transactions that wait in INT_LOYALTY for their confirmation. The functions work on the
// transaction the caller runs them in (a RunWriteUnit); database errors reach the caller.

#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <optional>

namespace vetrolog {

// A confirmation whose reply could not be read is asked this many times in all, then given up.
constexpr int kConfirmTries = 5;

struct RPending {
  QString ILO_CARD_GUID, ILO_TRANTYPE;
};
// The pending Vetro row whose turn it is: rows asked again after an unreadable reply come last.
std::optional<RPending> FirstPending(const QSqlDatabase& db);
// Pending Vetro rows without a transaction id cannot be confirmed: "error".
void MarkUnidentified(const QSqlDatabase& db);
// The outcome of a confirmation ("success" or "fail", or empty for a reply that could not be read) on
// the pending rows of its token, with the service's message cut to its column. Unread rows stay pending,
// counted in ILO_REF_3, until the last try makes them "error".
void ConfirmOutcome(const QSqlDatabase& db, const QString& pToken, const QString& pOutcome, const QString& pMessage);

}  // namespace vetrolog
