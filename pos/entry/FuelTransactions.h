#pragma once
// The store's log of forecourt pump transactions (INT_FUEL): storing each controller transaction once,
// the open list, a transaction's link to a sale and the outcome of its settlement. No widgets: the fuel
// pumps screen and the main form's settlement call these.

#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"
#include "pos/orders/ForecourtThread.h"

namespace fuel {

// The transactions still to be put on a sale or settled; settled ones and those on a sale are left out.
extern const char* const kOpenSql;
extern const char* const kAllSql;
// ILF_RESPONSE holds 60 characters.
constexpr int kResponseLength = 60;

// Inserts the transaction as a new "pending" row with status "view"; false when a row of its
// transaction id is stored already (by this till or another). A number that cannot be read throws
// platform::Exception with the conversion error and stores nothing.
bool StoreFuelTransaction(const QSqlDatabase& db, const R_TransAction& t);

// Records a settlement's outcome on its own transaction's row: "complete" only for the controller's
// "Transaction settled" (pPaidSale: the paid sale's settlement, which also completes ILF_TBL_STATUS);
// anything else is "fail" with the answer, and the row stays open to be settled again. pResponse is cut
// to the column.
void SetFuelStatus(const QSqlDatabase& db, const QString& pTransactionID, const QString& pResponse, bool pSettled,
                   bool pPaidSale);
// The outcome of a finished settlement worker: its answer, or the error line of a request that never
// reached the controller.
QString SettlementResponse(const T_Forecourt_Interface& pWorker);

// The sale a transaction is on (0: open; -1 when no row has the id).
int SaleOf(const QSqlDatabase& db, const QString& pTransactionID);
// Puts the transaction on sale pOpenTableID; false when it is on another sale already.
bool LinkToSale(const QSqlDatabase& db, const QString& pTransactionID, int pOpenTableID);

// The sale line's description: "P/No:3 UNLEADED 95 @21.5/L 40.000L ".
QString FuelLineDescription(const QString& pPump, const QString& pDescription, const QString& pUnitPrice,
                            double pQuantity);

}  // namespace fuel
