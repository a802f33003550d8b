#pragma once
// What the stock adjustments history changes, without widgets: the corrections of sheets and lines (names,
// flags, lines moved out of a sheet, losses and gains worked out again or cleared, a snapshot's date), and
// the price commands (the walk back up to each product's highest recorded selling price, old prices
// restored, typed selling prices). Each writes on db's open transaction, the caller's one write unit, and
// commits nothing; none changes a quantity in stock. Database errors reach the caller.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"

namespace stock {
class TStockServices;
}

namespace stockcounts {

// --- Sheets ---
// False when there is no such sheet.
bool RenameSheet(const QSqlDatabase& db, int pSheet, const QString& pName);
bool ShowSheetAgain(const QSqlDatabase& db, int pSheet);
bool UnlockSheet(const QSqlDatabase& db, int pSheet);
// Locks every sheet; the number of sheets it locked.
int LockAllSheets(const QSqlDatabase& db);

// The sheet removed lines gather on.
inline constexpr const char* kReplacedSheet = "Replaced on stocktake";
struct RRemovedLine {
  bool Found = false;
  int FromSheet = -1;  // the sheet the line was on
  int ToSheet = -1;    // "Replaced on stocktake", made on first use
  QString ProductName;
};
// Moves one line to the "Replaced on stocktake" sheet.
RRemovedLine RemoveLineFromSheet(stock::TStockServices& services, const QSqlDatabase& db, int pTrackQtyID);

// --- Losses and gains ---
// The loss or gain of a variance at a cost: QTYVAR x PRODCOSTNEW to four places (ties to even); a value
// below 0 is a loss (CostNeg), any other a gain (CostPos), so zero goes to CostPos.
struct RLossGain {
  platform::Currency CostNeg, CostPos;
};
RLossGain LossGainOf(double pQtyVar, platform::Currency pCost);
// Works out the loss and gain of each stored line again from its own QTYVAR and PRODCOSTNEW; lines that are
// gone are skipped. The number of lines written.
int RecalculateLossAndGain(const QSqlDatabase& db, const QList<int>& pTrackQtyIDs);

// A line as "Reset - Zero Qty" found it, for its audit row.
struct RResetLine {
  int TrackQtyID = 0;
  double QTYT = 0;
  double QTY = 0;
};
// Sets QTYT, QTYOLD and QTYTOLD of each stored line to its QTY and clears its variance, loss and gain;
// lines that are gone are skipped. The lines as they were.
QList<RResetLine> ResetLinesToZeroVariance(const QSqlDatabase& db, const QList<int>& pTrackQtyIDs);

// "Reset Qty VAR": the lines of every "qtyStockTake" sheet whose count is what they held (QTY = QTYT and
// QTYTOLD = QTYOLD). How many sheets have such lines, and clearing their variance, loss and gain (the
// number of lines).
int QtyVarResetSheets(const QSqlDatabase& db);
int ResetQtyVar(const QSqlDatabase& db);

// --- Snapshots ---
struct RSnapshotSheet {
  bool Found = false;  // a "snapShotAll" sheet of that key (the kind without letter case)
  QString Name;
  QDateTime Date;  // its DATE_STOCKTAKE
};
RSnapshotSheet SnapshotSheet(const QSqlDatabase& db, int pSheet);
// The snapshot's date and calculation date, and the date of each of its lines.
void SetSnapshotDate(const QSqlDatabase& db, int pSheet, const QDateTime& pDate);

// --- Prices ---
// The day's price-update sheet, made on first use: "Price updates DD/MM/YYYY", "priceUpdate", "Complete",
// at the Main Store.
int PriceSheetOf(stock::TStockServices& services, const QDate& pDay);

// One step of the walk back up to the highest recorded selling price: a price some line of the product
// holds (the higher of its old and new selling price) above the product's price.
struct RRevertStep {
  int ProductID = 0;
  QString ProductName;
  platform::Currency Current;
  platform::Currency High;
};
// Over every line of every sheet, price and quantity lines alike; by product name, then price upwards.
QList<RRevertStep> RevertSteps(const QSqlDatabase& db);
struct RPriceRun {
  int Changed = 0;        // price lines written, one per change
  QList<int> Missing;     // products that are gone
};
// Takes each product up through its higher recorded prices in ascending order, re-reading its price before
// each step and skipping a step that would not raise it, with a price line on the day's sheet for each and
// the product's LOGDATE stamped.
RPriceRun RevertToHighestPrices(stock::TStockServices& services, const QSqlDatabase& db, const QDateTime& pNow);

// The price a restore or a typed update puts on one product.
struct RPriceChange {
  int ProductID = 0;
  platform::Currency Price;
};
enum class TRestoredPrice { Retail, Cost };
// Puts each product's price back (its selling price or its cost, in the order given), with a price line for
// each change; a product already at that price is left without a line.
RPriceRun RestorePrices(stock::TStockServices& services, const QSqlDatabase& db, const QList<RPriceChange>& pRows,
                        TRestoredPrice pKind, const QDateTime& pNow);
// Typed selling prices: each product gets its price and a price line carrying its item code.
RPriceRun ApplyTypedPrices(stock::TStockServices& services, const QSqlDatabase& db,
                           const QList<RPriceChange>& pRows, const QDateTime& pNow);

}  // namespace stockcounts
