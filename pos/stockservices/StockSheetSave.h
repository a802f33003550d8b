#pragma once
// A list of products saved as one stock sheet: a counted or transfer sheet, the listed products' quantities
// ("Save displayed items only") or every product's stock (the stock-holding snapshot). The caller's rows are
// copied into plain records first; the sheet and its lines are then written in one write unit off the
// screen's thread, so that a sheet is stored whole or not at all.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

#include "platform/Currency.h"
#include "pos/core/RecipeDeduction.h"

class TDataSet;
class TOffThreadUnit;

namespace stock {

// How a sheet's type turns a row into a line.
enum class TSheetKind {
  Snapshot,  // the product's stock over all locations, no variance
  Transfer,  // "stockTransfer": the variance worked out on screen
  Counted,   // "qtyStockTake", "adjStockTake", "snapShotItems": the count against the row's quantity
  Other,     // any other type: the entry added to the row's quantity
};
TSheetKind SheetKindOf(const QString& pST_Type, bool pTakeSnapShot);

// One row of the caller's list, read by column name; a column the row lacks reads as 0 (TRACKQTYID as -1).
struct RSheetGridRow {
  int ProductID = 0;
  int TrackQtyID = -1;
  double Quantity = 0;       // the quantity the product had
  double QuantityTotal = 0;  // counted or entered
  double Variance = 0;       // transfer sheets
  double QtySingle = 0, QtyPack = 0, QtyCase = 0;
  QString UserNote;
};
// The rows of a data set, first to last, leaving it on its first row. pEvery is called every few hundred
// rows (the screen processes its events there).
QList<RSheetGridRow> CopySheetRows(TDataSet& pDataSet, const std::function<void()>& pEvery = {});

// The product of a row as the store holds it.
struct RListedProduct {
  QString Name, Category, VatInc;
  platform::Currency Cost, Retail;
  double QuantityTotal = 0;
  double LocationTotal = 0;  // own quantity plus every location's (snapshot rows only)
  QString ItemCode;          // its "Bar C" code, else any code, else empty (snapshot rows only)
};

// What the variance of a count comes to (CalculateQtyVar).
struct RQtyVariance {
  double Variance = 0;
  double CostValue = 0, CostNeg = 0, CostPos = 0;
  QString ItemCode;
};

// The "set to" and "was" quantities the variance of the row is worked out for; none for a snapshot.
std::optional<std::pair<double, double>> VarianceCallOf(TSheetKind pKind, const RSheetGridRow& pRow);
// The line of one row on sheet pSheet. pVariance is the outcome of the variance call (ignored for a
// snapshot). The line's UpdateInSheet is pUpdate, always true for a snapshot.
RStockChange SheetLineOf(TSheetKind pKind, const RSheetGridRow& pRow, const RListedProduct& pProduct,
                         const RQtyVariance& pVariance, int pSheet, bool pUpdate);

// A sheet to save.
struct RSheetSave {
  TSheetKind Kind = TSheetKind::Other;
  bool Update = false;
  int SheetID = -1;  // -1: MakeSheet makes one
  int UserID = 0;    // written on every line
  // Makes the new sheet in the unit and returns its id.
  std::function<int(TOffThreadUnit& unit)> MakeSheet;
};
struct RSheetSaveResult {
  int SheetID = -1;
  int Lines = 0;
  // Rows (1-based) whose product is not in the store, with that product id; no line was written for them.
  QList<std::pair<int, int>> Missing;
};

// Writes the rows as lines of one sheet in the unit: the products are read a few hundred at a time (their
// location totals in one grouped statement), the lines go out through the stock services. Steps the
// unit's progress per row. Database errors reach the caller, which rolls the unit back.
RSheetSaveResult WriteSheetRows(TOffThreadUnit& pUnit, const QList<RSheetGridRow>& pRows, const RSheetSave& pSave);

// "Product not found!", with the rows it names.
QString ProductNotFoundText(const QList<std::pair<int, int>>& pMissing);

}  // namespace stock
