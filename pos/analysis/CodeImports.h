#pragma once
// The inventory screen's item code and price imports. Each takes up a CSV file one line at a time, each
// product's change in a write unit of its own, and writes what became of every line to a response file
// beside the source ("ItemCodeUpdateResponse.csv", "RetailImportResponse.csv"). Neither creates products.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

#include "pos/analysis/LineImports.h"

class TPreparedStatements;

namespace analysis {

// The four kinds of item code: 'Bar C', 'Stock C', 'Part N' and 'Cost C' (letter case counts).
bool IsItemCodeType(const QString& pType);

// One product's codes of one kind, the product found by name (letter case aside). With `pReplace` the
// product's codes of that kind go first and all four codes are added, else only the first. A blank code is
// passed over; a 'Bar C' or 'Stock C' code moves from whichever row holds it; a product keeps one 'Part N'
// and one 'Cost C' code, the last added. False, with "<name>,Not Found, For type <type>" in `pResponse`,
// when no product has that name; on success the response is empty. Database errors go to the caller.
// Runs through `pSql`, on its connection's running transaction.
bool ImportItemCodeRow(TPreparedStatements& pSql, const QString& pType, const QString& pName, const QStringList& pCodes,
                       bool pReplace, QString& pResponse);

// The item code file (TMainForm.Import_Product_ItemCode): one code a line with its kind (`pPerColumn`
// false; a GUID in the fourth column clears that product's codes first), a product a line with codes of
// the kind `pType` in the further columns, or (`pType` empty) four codes of each kind in fixed columns.
TLineImportResult ImportProductItemCodes(const QString& pFileName, bool pPerColumn, const QString& pType,
                                         const TImportProgress& pProgress = {});

struct TPriceImportResult : TLineImportResult {
  int StockTakeID = 0;  // the run's "Update Product Price" sheet; 0 when none could be made
};

// One line of the price file: the product by item code of any kind (letter case aside), else by name.
// Retail changes are a price line of sheet `pSTID` and the product's change, together; the special mode
// sets the special price and cost only. False, with the "Error product not found" line, when there is no
// such product. A price that is not a number or a database error goes to the caller. Runs through `pSql`
// on the main connection's running transaction (the sheet line is written there).
bool ImportPriceRow(TPreparedStatements& pSql, int pSTID, const QStringList& pFields, bool pUpdateSpecial,
                    bool pRetailAndWholesale, QString& pResponse);

// The price file (TMainForm.Import_Product_Retail): retail only, special only (`pUpdateSpecial`), or retail
// with the wholesale and other prices (`pRetailAndWholesale`), one "qtyUpdate" stock sheet per run.
TPriceImportResult ImportProductRetail(const QString& pFileName, bool pUpdateSpecial, bool pRetailAndWholesale,
                                       const TImportProgress& pProgress = {});

// The write units of an import's lines on the main connection (RunLineUnits): each unit all or nothing, a
// failed one told to `pFailed`, a commit per batch of lines. The main transaction runs again afterwards.
void RunImportUnits(int pCount, const std::function<void(int unit, TPreparedStatements& sql)>& pWork,
                    const std::function<void(int unit, const std::exception& error)>& pFailed);

}  // namespace analysis
