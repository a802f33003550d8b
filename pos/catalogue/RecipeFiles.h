#pragma once
// Recipes in bulk: the recipe file import (a line per ingredient, missing products made through
// P_INSERTPRODUCT, each recipe's links replaced, a log beside the file), the recipe cost recalculation
// with its list of recipes that would cost more than their retail price, modifier costs, the has-links
// flag, deleting products' recipes, and the three recipe exports and the modifier export. Plain functions
// on a database handle: the caller runs the writes as one unit and shows the messages.

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtSql/QSqlDatabase>
#include <functional>

#include "platform/Currency.h"

namespace stock {
class TStockServices;
}

namespace recipes {

// Progress of a long run: the position (1, 2, ...) of the maximum.
using TProgress = std::function<void(qint64 pPosition, qint64 pMaximum)>;

// ---- The recipe file ----

inline constexpr const char* kFileNotFound = "File was not found";
inline constexpr const char* kWrongFileType = "The file type is not correct";
inline constexpr const char* kNameNotAllowed = "File name not allowed";
// Columns a record needs: the recipe export's eighteen.
inline constexpr int kRecipeColumns = 18;

// One record of the file: a recipe and one of its ingredients.
struct RRecipeRecord {
  int Line = 0;   // 1-based line in the file
  QString Raw;    // the line as read
  QString RecipeName, LinkType, Unit, Category;
  platform::Currency RetailPrice, CostPrice;
  bool HasRecipeCost = false;  // column 6 given (not "0")
  double RecipeCost = 0;
  QString IngredientCategory, IngredientName;
  platform::Currency IngredientCost;
  QString LinkedUnit;  // column 14 as written
  double Quantity = 0;
  platform::Currency QuantityCost;  // the cost of that quantity (column 17)
};

// The file read and checked, before anything is written.
struct RRecipeFile {
  QString Path;
  QString Refusal;      // one of the three refusals above; empty when the file may be imported
  QString ReadError;    // the file could not be read
  int RecordCount = 0;  // lines less the header
  QList<RRecipeRecord> Records;
  QStringList Problems;  // "Line N: ..." for each record that cannot be read; nothing is imported then
  bool Importable() const { return Refusal.isEmpty() && ReadError.isEmpty() && Problems.isEmpty(); }
};
RRecipeFile ReadRecipeFile(const QString& pPath);

// A unit word of column 14 as the link and a new ingredient take it: "UNIT", "KG" or "L". Grams and
// millilitres become kilograms and litres, their quantity divided by 1000.
QString RecipeUnit(const QString& pWord, double& pQuantity);
// The link kind as stored: "consists" in any case as written, anything else "units".
QString RecipeLinkKind(const QString& pKind);

// The product whose trimmed name matches `pName` without regard to case; -1 when none (or no name).
void FindProductIdByName(const QSqlDatabase& db, const QString& pName, int& pProductID);

// Writes the link of `pIngredientID` in recipe `pRecipeID`, or updates it when there is one.
void SaveRecipeLink(const QSqlDatabase& db, const QString& pKind, int pRecipeID, int pIngredientID, double pQuantity,
                    platform::Currency pUnitCost, const QString& pUnit);

// What one import run did.
struct RRecipeRun {
  QStringList Log;  // the record lines of the log
  int NotImported = 0;
  QString Stopped;  // "Error: <recipe> <reason>" when a database error ended the run early
};
// Imports the checked records on `db`'s transaction (the caller's one unit): each record under a save
// point of its own, so a record that fails leaves nothing; a recipe loses its old links only when one of
// its records brings a new one.
RRecipeRun ImportRecipeRecords(const QSqlDatabase& db, const QList<RRecipeRecord>& pRecords,
                               const TProgress& pProgress = {});

// The log's lines: the head, the records' lines, the count not imported. `pFailure` (the unit failed
// whole) replaces the records' lines.
QStringList RecipeLog(const RRecipeFile& pFile, const RRecipeRun& pRun, const QString& pFailure = {});
// The log's place beside the file: "LogFile_" + its name.
QString RecipeLogPath(const QString& pPath);
// Writes the log, replacing an earlier one whole; throws platform::Exception.
void SaveRecipeLog(const QString& pPath, const QStringList& pLines);

// ---- Costs ----

inline constexpr const char* kCostMoreThanRetail = "Cost more than Retail";
inline constexpr const char* kIssuesHead = "There are issues with these items";

// Costs the product from its links (each link takes its component's cost first): "" when accepted or
// without links, else kCostMoreThanRetail and the product keeps its cost.
QString RecalculateRecipeOfProduct(const QSqlDatabase& db, stock::TStockServices& pServices, int pProductID,
                                   double pRetailPrice, double pVatPercent);

// A recipe's cost stands when it is 0 or its VAT on top stays within the retail price.
bool CostAccepted(platform::Currency pCost, double pRetailPrice, double pVatPercent);

// The listed products: a statement that gives their ids, with its parameters.
struct RListed {
  QString Sql;
  QVariantList Params;
};
struct RRecalcResult {
  QStringList Issues;  // "<name> Error: <reason>" by name, without the head line
};
// Recalculates every listed product that has links as RecalculateRecipeOfProduct does, all together in a
// few statements; then resets every has-links flag. A recipe made of a listed recipe takes its new cost.
RRecalcResult RecalculateRecipes(const QSqlDatabase& db, stock::TStockServices& pServices, const RListed& pListed,
                                 double pVatPercent, const TProgress& pProgress = {});

// PLINKEDFLAG true exactly for the products with at least one link.
void ResetRecipeFlags(const QSqlDatabase& db);
// Each product that a modifier option uses: its cost into those options. Returns how many products.
int RecalculateModifierCosts(const QSqlDatabase& db, stock::TStockServices& pServices, const TProgress& pProgress = {});
// The products' own links go (flag off, change stamp now); links that use them stay.
void DeleteRecipeItems(const QSqlDatabase& db, const QList<int>& pProducts, const TProgress& pProgress = {});

// ---- Exports ----

enum class TRecipeExport { Recipes, Cascades, RecipesAndModifiers, Modifiers };
struct RRecipeExportInfo {
  QString Title;
  QString FileName;
};
RRecipeExportInfo RecipeExportInfo(TRecipeExport pExport);
// The export's statement; a `?` for the VAT factor (a fraction: 15 % is 0.1304) where it has one.
QString RecipeExportSql(TRecipeExport pExport);
bool RecipeExportTakesVat(TRecipeExport pExport);
// Reads the export's rows: its column names and values.
void ReadRecipeExport(const QSqlDatabase& db, TRecipeExport pExport, double pVatFactor, QStringList& pColumns,
                      QList<QVariantList>& pRows);

}  // namespace recipes
