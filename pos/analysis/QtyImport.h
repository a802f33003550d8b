#pragma once
// The quantity import: a CSV file of product name, quantity and item code sets (or, as a variance, adds
// to) the stock quantity of existing products. Every change is a line of one "qtyUpdate" stock sheet made
// for the run, and each product's line and change commit together. A response file
// "QTYImportResponse.csv" beside the source tells what became of each line.

#include <QtCore/QString>

namespace analysis {

struct TQtyImportResult {
  int StockTakeID = 0;  // the run's stock sheet; 0 when none was made
  int Errors = 0;       // lines not taken up
  QString ResponseFile;
};

// The import on the store connection of the main form (TMainForm.Import_Product_Qty). A product is found
// by the line's item code (any kind, letter case aside), else by its name (letter case aside). With
// `pVariance` the quantity is added to the product's; otherwise it becomes the product's quantity. When
// `pSetImported` is not empty and the ZRA link is on, the product's COLOUR takes that mark and the sheet
// line carries the product's first 'Stock C' code, the code the ZRA report sends. Shows
// "Errors found: " with the response file when lines were not taken up.
TQtyImportResult ImportProductQty(const QString& pFileName, bool pVariance, const QString& pSetImported);

// The same, giving the stock sheet's key (0 or less when none was made).
int Import_Product_Qty(const QString& pFileName, bool pVariance, const QString& pSetImported);

}  // namespace analysis
