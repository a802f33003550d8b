#pragma once
// Corrections of stored supplier-invoice lines (GOODSRECIEVED) from the register, without widgets: a line
// removed with its stock put back and an audit copy, the bulk date and number changes, the till-money flag,
// costs set from an invoice, statuses for the cloud sync, and the lines "Upload invoice" may post.
//
// Everything here writes on the caller's transaction and commits nothing: the screen runs each correction
// in one write unit, so a line, its product and its audit rows commit together or not at all.
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "platform/Currency.h"

namespace stock {
class TStockServices;
}

namespace purchasing {

// What the line editor says of a closed month; every correction here says the same.
inline constexpr const char* kMonthClosedMessage = "The month has been closed off and purchases can not be edited!";

// False when a line of pIDs has its invoice date (with pPostDate also its post date) on or before the lock
// date, or when pNewDate is given and falls there. Lines that are gone are passed over. Reads only.
bool LinesInOpenMonths(const QSqlDatabase& db, const QList<qint64>& pIDs, const QDateTime& pLockDate,
                       const std::optional<QDateTime>& pNewDate = std::nullopt, bool pPostDate = false);

// What removing a line did.
struct RLineRemoval {
  bool Found = false;    // false: the line was gone, nothing was written
  bool Replace = false;  // the product's stock was put back (the audit row's ReplaceQty)
  double StockChange = 0;
};

// Removes line pGoodsID: when it was posted to stock (UPLOAD true) and its product is there, the product's
// quantity is put back in one statement (an invoice line takes its quantity out, a credit note puts it
// back and the credit it settled is owed again); then the audit copy and the delete. No cost changes.
RLineRemoval RemoveGoodsLine(stock::TStockServices& pServices, const QSqlDatabase& db, qint64 pGoodsID);

// Sets the invoice date (pInvoiceDate) or the post date of each line and stamps it; returns how many.
int SetLinesDate(const QSqlDatabase& db, const QList<qint64>& pIDs, bool pInvoiceDate, const QDateTime& pDate);
// Sets the invoice number of each line as given and stamps it; returns how many.
int SetLinesNumber(const QSqlDatabase& db, const QList<qint64>& pIDs, const QString& pNumber);
// The line was not paid from the till's money ("sav"); false when it is gone.
bool ClearTillMoney(const QSqlDatabase& db, qint64 pGoodsID);

// One product's cost set from an invoice line.
struct RCostFromLine {
  bool Found = false;  // false: the line names no product that is there
  QString Name;
  platform::Currency OldCost, NewCost, Retail;
  QStringList Warnings;  // products whose rolled cost came above their retail price
};
// Sets product pProductID's cost to pCost and stamps it; when the cost changed, a price-update line goes
// on the day's price-update sheet (ioSheet: that sheet, found or made on first need; -1 until then); then
// the cost is rolled through the products made from it.
RCostFromLine SetCostFromLine(stock::TStockServices& pServices, const QSqlDatabase& db, int pProductID,
                              platform::Currency pCost, int& ioSheet);

// Every line whose invoice date lies in the period (days inclusive) becomes "complete"; returns how many.
int MarkPeriodComplete(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd);
// Each line becomes "complete" and is stamped; returns how many.
int MarkLinesComplete(const QSqlDatabase& db, const QList<qint64>& pIDs);

// A line "Upload invoice" may post: not posted yet and naming a product that is there.
struct RUploadLine {
  qint64 GoodsID = 0;
  int ProductID = 0;
  QString ProductName;
  platform::Currency Cost, Retail;
};
// nullopt when the line is gone, posted already or names no product that is there. Reads only.
std::optional<RUploadLine> UploadCandidate(const QSqlDatabase& db, qint64 pGoodsID);
// Posts the line through the one posting of supplier-invoice lines and stamps it; false when another
// till posted it first. pWarnings gets the products whose rolled cost came above their retail price.
bool PostUploadLine(stock::TStockServices& pServices, const QSqlDatabase& db, const RUploadLine& pLine,
                    QStringList* pWarnings = nullptr);

// The line's GUID, the key the cloud knows the invoice by; empty when the line is gone or has none.
QString LineGuid(const QSqlDatabase& db, qint64 pGoodsID);

// A file name part made of the typed text: letters, digits, "-" and "_" kept, anything else "_".
QString FileNamePart(const QString& pText);

}  // namespace purchasing
