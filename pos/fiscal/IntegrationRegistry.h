#pragma once
// The integration register: reading one INTEGRATION row into the records of its service, the start-up
// load of every service, and the one writer of rows (tokens, the last online order number, the
// settings editor). Rows are found by name without regard to case.

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>

#include "pos/fiscal/IntegrationRecords.h"

// "-1"/"0" flags of the card terminal: a number is on unless it is zero, "true" and "false" count in any
// case of letters, anything else (the empty text too) is off.
bool IntegrationFlag(const QString& pText);

class TIntegrationRegistry {
public:
  TIntegrationRegistry(const QSqlDatabase& pDb, RIntegrationState& pState) : fDb(pDb), fState(pState) {}

  // Refreshes the local server's address, then reads the row named pIntegration: true when it exists and
  // is active, and then fills that service's records (names chosen exactly as listed; an unlisted name
  // fills nothing). An inactive "innervation" row still gives its cash-back pair. Database errors reach
  // the caller.
  bool IsIntegrationActive(const QString& pIntegration);
  // The start-up load: every service's flag, in the order that lets "onlineorder" win over "caselot";
  // the card terminal counts on this till only when its row is on too.
  void ReadAll();

private:
  QSqlDatabase fDb;
  RIntegrationState& fState;
};

// The one writer of INTEGRATION rows. Each write is one unit of work on the main connection: the row is
// found by name without regard to case, or inserted with a new key and that name, and the values are
// set. Columns: INT_IP, INT_PORT, INT_ACTIVE, INT_TOKEN, INT_SETTINGn_NAME and INT_SETTINGn_VALUE (n
// 1 to 12); any other name is refused (platform::Exception) before anything is written.
namespace integration {

void WriteRow(const QString& pName, const QList<QPair<QString, QVariant>>& pValues);
// Several rows in one unit of work, in their order: all of them are written or none.
struct RRowWrite {
  QString Name;
  QList<QPair<QString, QVariant>> Values;
};
void WriteRows(const QList<RRowWrite>& pRows);
// The same write of one row inside a unit the caller runs (a worker's own connection).
void WriteRowIn(const QSqlDatabase& db, const QString& pName, const QList<QPair<QString, QVariant>>& pValues);
// The Nigerian e-receipt link's access token, kept scrambled.
void StoreFIRSToken(const QString& pToken);
// The room-charge link's token.
void StoreRoomChargeToken(const QString& pToken);
// The last online order fetched ("LastOrderNo" of "onlineorder").
void StoreLastOrderNo(const QString& pOrderNo);

}  // namespace integration
