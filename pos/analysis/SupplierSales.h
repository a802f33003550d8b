#pragma once
// The items-sold screen's views of where and by whom goods were sold and what each supplier sold and is
// owed, and the corrections that relink past sold lines to a product's current category or supplier.
// Plain statements over both sets of sale tables with every period, name and key bound; a credit line
// counts with its quantity and amounts negated. The corrections leave lines of a locked month alone.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "pos/analysis/ItemsSoldQuery.h"

namespace analysis {

// "Grouped by Location": per location ("Main Store" for a sale without one), with the category as a
// second key when `withCategory`; only the lines of `user` when it is above 0.
TItemsSoldQuery BuildLocationSummarySQL(const QDateTime& start, const QDateTime& end, bool withCategory, int user);
// "Items Per Location": per location as stored, product (`label` is "PRODUCTNAME" or "INVDESCRIPTION"),
// line state and the product's stock figures; `location` empty for every location ("Main Store" also
// takes the sales without one). `orderBy` as the screen's: 0 quantity, 1 the label, 2 quantity then label.
TItemsSoldQuery BuildLocationItemsSQL(const QDateTime& start, const QDateTime& end, const QString& label, int orderBy,
                                      int user, const QString& location);
// "User Units Per Transaction": per sales person, items of closed lines over closed sales; a person
// without a closed sale in the period has an empty figure.
TItemsSoldQuery BuildUnitsPerTransactionSQL(const QDateTime& start, const QDateTime& end);
// "Suppliers Grouped - Summary": per supplier the lines were sold under ("Supplier Removed" when gone).
TItemsSoldQuery BuildSuppliersGroupedSQL(const QDateTime& start, const QDateTime& end);
// "Commission Report - Summary": suppliers with a commission (`consignment`) or without one.
TItemsSoldQuery BuildCommissionSummarySQL(const QDateTime& start, const QDateTime& end, bool consignment);

// The file of a supplier's e-mailed statement: `folder` + "CommissionStatement_" + the supplier's name
// with only letters, digits, blanks, "-" and "_" kept + "_" + the time as "DDMMYYYY_HHMMSS" + ".pdf".
QString CommissionStatementFile(const QString& folder, const QString& supplier, const QDateTime& at);

// What a correction did: sold-product rows changed, and rows left alone because a line of theirs lies
// on or before the lock date.
struct RCorrection {
  int Changed = 0;
  int Skipped = 0;
};
// The sentence that tells how many rows of a locked month were left as they were; empty for none.
QString SkippedText(int skipped, const QDate& lockDay);

// Relinks every closed-period sold product whose supplier is not linked to its product, and whose product
// has a supplier link, to the product's first link by key. One statement; the caller's transaction.
RCorrection AutoLinkSuppliers(const QSqlDatabase& db, const QDate& lockDay);

// Relinks the sold lines of the products named `names` (without regard to case) in the period, both
// sets of tables, to the current product of that name and its category (`supplier` false) or its first
// linked supplier (`supplier` true). Names without a product, or without a supplier link, change nothing.
RCorrection ResetSoldProducts(const QSqlDatabase& db, const QStringList& names, bool supplier, const QDate& start,
                              const QDate& end, const QDate& lockDay);

// "Save to transfer table": twelve months, March 2005 to February 2006, each from its first day 00:00 to
// its last 23:59:59.999, listed as the screen lists its supplier view (`screen`, with its period replaced).
struct RTransferMonth {
  QDateTime Start, End;
  TItemsSoldQuery Query;
};
QList<RTransferMonth> TransferMonths(const TItemsSoldState& screen);
// Lists each month and writes one TRANSFERSOLD row per listed row: the month's start, the product's label
// (column `label`), the supplier, the amount without VAT, the cost and the VAT flag. The caller's
// transaction; `last` (may be null) gets the last month's list. Returns the rows written.
int SaveToTransferTable(const QSqlDatabase& db, const QList<RTransferMonth>& months, const QString& label,
                        RItemsSold* last);

}  // namespace analysis
