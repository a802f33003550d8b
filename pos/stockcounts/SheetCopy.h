#pragma once
// Copies, undo sheets and resets of stock sheets, without widgets: the lines a copy or an undo writes onto
// its new sheet, the one-statement copy of a stocktake correction, the resets of the quantity at stock take,
// the cancel of every pending count, and the item-count tag a branch document carries. Each writes on the
// given connection's transaction and commits nothing: the screen runs it in one write unit.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

namespace stockcounts {

// Where the quantity at stock take of a product is read: the Main Store is its own quantity, any other
// location its LOCATION rows of that (upper-cased) name.
struct RStockPlace {
  bool MainStore = true;
  QString Location;
};
// The quantity at stock take of each product, and its current name; products that are gone are absent.
struct RProductNow {
  QString Name;
  double Quantity = 0;
};
QHash<int, RProductNow> ProductsNow(const QSqlDatabase& pDb, const QList<int>& pProductIDs, const RStockPlace& pPlace);

// One row of the line list a copy or an undo starts from.
struct RCopyRow {
  int ProductID = 0;
  double Counted = 0;   // QUANTITYTOTAL
  double QtyAtST = 0;   // QTYST, the line's quantity at stock take
  double Variance = 0;  // THEQTYVAR, the variance the line recorded
};
enum class TCopyKind {
  Plain,     // "Repeat" and the counts: nothing counted yet
  Transfer,  // a branch transfer or request: the counts travel as the variance
  Undo,      // the recorded variance reversed from the stock of now
};
// Writes a line on pSheet for each row whose product still exists and has no line there yet (the first row
// of a product wins); returns the lines written. Keys come from the line table's generator.
int CopyLinesToSheet(const QSqlDatabase& pDb, int pSheet, const QList<RCopyRow>& pRows, TCopyKind pKind,
                     const RStockPlace& pPlace, int pUserID);
// Every line of pOldSheet copied onto pNewSheet in one statement, its count becoming the quantity at stock
// take and the variance; returns the lines written.
int CopyLinesForAdjustment(const QSqlDatabase& pDb, int pOldSheet, int pNewSheet, int pUserID);

// The sheet's (first) line of the product takes the quantity at stock take pQuantity as its count and its
// quantity before; with pZeroVariance its variance becomes 0, otherwise it is kept. False when the sheet
// has no line of the product.
bool ResetQtyAtStockTake(const QSqlDatabase& pDb, int pSheet, int pProductID, double pQuantity, bool pZeroVariance);

// Every pending count (stock takes, corrections, wastage and write-offs) that is no template becomes
// "Canceled"; returns how many.
int CancelAllPendingCounts(const QSqlDatabase& pDb);

// The most recently posted completed stock take; -1 when there is none.
int LastCompletedStockTake(const QSqlDatabase& pDb);

// The item count a branch document's other reference carries (its text between the first two "|", up to
// the first ":"); false and 0 when it carries none.
bool ItemCountFromReference(const QString& pText, int& pCount);

}  // namespace stockcounts
