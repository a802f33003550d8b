#pragma once
// Purchase documents brought in from outside: a supplier's 19-column order file checked and converted for
// the request thread's import, and the purchases the ZRA holds for the store filed as pending documents.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"
#include "pos/fiscal/ZRARecords.h"

namespace purchasing {

// A chosen order file is refused above this size, before it is read.
constexpr qint64 kPurchaseFileMaxBytes = 32 * 1024 * 1024;

enum class TPOFileResult { Converted, Missing, Empty, BadHeader, TooLarge, NotConverted };
struct RPOFileConversion {
  TPOFileResult Result = TPOFileResult::Missing;
  QString Converted;  // "IMPORT_PO.csv" beside the chosen file
};
// Checks the file (quotes removed, 19 header fields) and writes "IMPORT_PO.csv" beside it: the header as
// "GUID," + header + ",ITEMGUID", each line as pGuid + "," + line + ",". Nothing is written for a refused
// file.
RPOFileConversion ConvertPurchaseOrderFile(const QString& pFile, const QString& pGuid);
// What the buyer is told of a refused file.
QString POFileMessage(TPOFileResult pResult);

// A ZRA time stamp read by its character positions (yyyy?MM?dd?hh?mm?ss); pNow when they make no valid
// date and time.
QDateTime ParseZRADateTime(const QString& pText, const QDateTime& pNow);

// The line's unit cost excluding VAT and its VAT per unit, from the item's line amounts.
platform::Currency ZraUnitCost(const R_ZRA_Purchase_Item& pItem);
platform::Currency ZraUnitVat(const R_ZRA_Purchase_Item& pItem);

struct RZraImportOutcome {
  int Imported = 0;
  int Skipped = 0;  // imported before
};
// Files each purchase not imported before as a pending "zra order" document with its supplier (made when
// missing), inside the caller's write unit. platform::Exception names a purchase whose amounts are no
// numbers.
RZraImportOutcome ImportZraPurchases(const QSqlDatabase& db, const TZRA_Purchase& pPurchases, int pUserID,
                                     const QDateTime& pNow);

}  // namespace purchasing
