#pragma once
// The repair of closed sales whose lines no longer add up to their header: a balancing line for the
// difference and a cash payment for a sale that has none. Writes on the caller's transaction and commits
// nothing, so that a clean-up and its repair commit as one unit. Database errors reach the caller.
#include <QtCore/QList>
#include <functional>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"

namespace accounting {

struct RInvoiceRepair {
  int OpenTableID = 0;
  platform::Currency Balance;  // the balancing line's total; zero when only a payment was added
  bool PaymentAdded = false;
};

// pVatDivisor: 1 plus the store's tax rates as a fraction (1.15 for 15 %) when the company is VAT
// registered, else 1; the balancing line's cost and VAT-exclusive amount are its total divided by it.
QList<RInvoiceRepair> RepairInvoices(const QSqlDatabase& db, double pVatDivisor, int pUserID);

struct RCleanup {
  int Gone = 0;  // sold lines and sold products deleted
  QList<RInvoiceRepair> Repairs;
};

// The orphan clean-up of what the store queued since the last one (datamanager/CleanupQueue.h), each key
// looked at as it stands now: sold lines whose sale header is gone and lines without a sale, with their sold
// products once no line names them; queued sold products no line names; then the repair above of the
// queued sales only. The queue rows it handled go with it. Writes on the caller's transaction and commits
// nothing; what another till has not committed yet it neither sees nor touches.
RCleanup CleanUpQueued(const QSqlDatabase& db, double pVatDivisor, int pUserID);

}  // namespace accounting

class TMainForm;

namespace accounting {

// A repair's writes on the unit's connection: pVatDivisor and the user as RepairInvoices takes them.
using TInvoiceRepairWork = std::function<QList<RInvoiceRepair>(const QSqlDatabase& db, double pVatDivisor, int pUserID)>;

// The repair's question.
inline constexpr const char* kRepairQuestion = "Continue to correct missing items on invoice?";

// A repair as the main form runs it: with pPrompt it first asks kRepairQuestion (No: nothing is written,
// false); then RunInvoiceRepair with pPrompt.
bool AskAndRepairInvoices(TMainForm& pForm, bool pPrompt, const QString& pFailure, const TInvoiceRepairWork& pWork);
// The repair once its question was answered: pWork in one write unit (with whatever else the caller's unit
// writes), an error-log row for each sale changed and, with pShow, "Checks completed". A failure is logged
// (pFailure and the error) and, with pShow, shown; nothing is written then and the result is false.
bool RunInvoiceRepair(TMainForm& pForm, bool pShow, const QString& pFailure, const TInvoiceRepairWork& pWork);

}  // namespace accounting
