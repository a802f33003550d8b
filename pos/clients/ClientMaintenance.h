#pragma once
// The client accounts screen's changes to the client records: deleting and merging clients, account
// status and type, letter case and price category in bulk, a payment's cash-flow category. Each change is
// one write unit: all of it is stored or none of it.

#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Currency.h"

namespace clients {

using platform::Currency;

// Why a client may not be deleted (the message to show), or nullopt when it may.
std::optional<QString> DeleteRefusal(const QSqlDatabase& db, int pClientID);
// Removes the client's details, bank, account, transactions and payments. Checks again inside the unit,
// so a sale or payment another till stored meanwhile stops the deletion with its message (platform::Exception).
void DeleteClientRows(int pClientID);

// Moves the ledger of pOldID to pNewID, hides pOldID's account and marks it "Merged". A client merged
// into itself is refused (platform::Exception) before anything is written.
void MergeClients(int pOldID, int pNewID);

// Sets the account status of the client; false when the client has no account row.
bool SetAccountStatus(int pClientID, const QString& pStatus);

// Upper or lower case of every client's company ("comp") or first and last names ("name"); only a to z
// change, so accents, commas and apostrophes stay as they are.
void SetClientCase(const QString& pWhat, bool pUpper);
QString AsciiCase(const QString& pText, bool pUpper);

// Account type and credit limit of the clients; the ids that have no account row.
std::vector<int> SetAccountType(const std::vector<int>& pClientIDs, const QString& pType, Currency pLimit);

// Price category of every client.
void SetPriceCategory(int pCategory);

// Cash-flow category of a payment's cash-book row; false when that row is missing.
bool SetExpenseCategory(int pTransactID, int pCategoryID);

// Services of other subsystems the screen calls; each empty one says it is not available in this version.
struct TClientMaintenanceHooks {
  // Deletes an invoice imported from the cloud service (only such an invoice) and commits.
  static std::function<void(int pOpentableID)> DeleteVoskInvoice;
};

}  // namespace clients
