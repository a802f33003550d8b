#pragma once
// The store work behind the Manufacture screen, free of widgets: the formulas and their lines, the lines,
// parts and purchase-order links of a production run, and the figures the screen shows of them. Writing a
// run from a formula and producing it are the stock services' (pos/stockservices/Manufacturing.h); this
// writes no stock.
//
// Reads and writes run on the connection they are given; the screen runs every change in one write unit.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "platform/Currency.h"

class TClientDataSet;

namespace manufacturing {

inline constexpr const char* kVariableCost = "variable cost";  // a line without a product
inline constexpr const char* kFixedCost = "fixed cost";        // a line with a product
inline constexpr int kFormulaNameLength = 60;

// --- Formulas ---

// A FORMULA row: its name and the made product with its auto-manufacture settings.
struct RFormula {
  int ID = 0;
  QString Name;
  QString Notes;
  int ProductID = -1;  // "Link to item"; -1 none
  bool AutoMan = false;
  std::optional<double> AutoManQty;  // none until first saved
  bool TriggerAlways = false;
  std::optional<double> TriggerQty;
};
std::optional<RFormula> ReadFormula(const QSqlDatabase& db, int pFormulaID);
// True when a formula has that name, letter case aside.
bool FormulaNameUsed(const QSqlDatabase& db, const QString& pName);
// A new formula of that name (as typed) made by pUserID; its key.
int CreateFormula(const QSqlDatabase& db, const QString& pName, int pUserID, const QDateTime& pAt);
void RenameFormula(const QSqlDatabase& db, int pFormulaID, const QString& pName);
// Every formula's name in capitals (pUpper) or small letters.
void SetFormulaNameCase(const QSqlDatabase& db, bool pUpper);
// The formula row only: its lines and the runs made from it stay.
void DeleteFormula(const QSqlDatabase& db, int pFormulaID);
// The made product and the auto-manufacture settings, and the notes.
void SaveFormulaSettings(const QSqlDatabase& db, const RFormula& pFormula);

// The formula's lines (the stock services' formula lines statement).
void LoadFormulaLines(const QSqlDatabase& db, int pFormulaID, TClientDataSet& pLines);

// The three totals of the formula page: "Formula Cost" (two decimals), "Formula Qty" (four) and "Unit Cost"
// (four; "0" without a quantity). A line whose product is gone counts nothing.
struct RFormulaTotals {
  platform::Currency Cost;
  double Qty = 0;
  QString CostText, QtyText, UnitCostText;
};
RFormulaTotals FormulaTotals(const TClientDataSet& pLines);

// One line as the line editor adds it: a product (ProductID) or a cost line (-1) of that description.
struct RFormulaLineEntry {
  int FormulaID = 0;
  int ProductID = -1;
  QString Description;
  platform::Currency Cost;
  double Qty = 0;
  QDateTime At;
};
// The formula's line of the same product, or for a cost line its cost line of the same description
// (letter case aside), takes the entry's quantity, description and cost and keeps its type; otherwise a
// new line. True when replaced.
bool WriteFormulaLine(const QSqlDatabase& db, const RFormulaLineEntry& pEntry);
void DeleteFormulaLine(const QSqlDatabase& db, int pFormulaLineID);

// --- Production runs ---

// The run's lines (the stock services' run lines statement), one row of nulls for a run without lines,
// none for a number that has no run.
void LoadRunLines(const QSqlDatabase& db, const QString& pManNumber, TClientDataSet& pLines);
// The purchase orders linked to the run, with their status, totals and dates.
void LoadPOLinks(const QSqlDatabase& db, const QString& pManNumber, TClientDataSet& pLinks);
// The formula's name; empty when it is gone.
QString FormulaName(const QSqlDatabase& db, int pFormulaID);
// The lines of runs of that number, letter case aside.
int RunLineCount(const QSqlDatabase& db, const QString& pManNumber);
// The status of the run of that number (letter case aside); nullopt when there is none.
std::optional<QString> RunStatus(const QSqlDatabase& db, const QString& pManNumber);
// The number as the run of that number (letter case aside) stores it; pManNumber when there is none.
QString StoredRunNumber(const QSqlDatabase& db, const QString& pManNumber);
// True for a run that "Manufacture" refuses: produced or reversed, letter case aside.
bool RunIsComplete(const QString& pStatus);

// The actual quantity of a line and its variance from the plan. A product line's cost becomes the actual
// quantity at the product's current cost; a cost line keeps its cost (the lines statement scales it).
void PostActual(const QSqlDatabase& db, int pRunLineID, double pActual);
void DeleteRunLine(const QSqlDatabase& db, int pRunLineID);

// The parts of a run the screen saves on their own, each on the run of that number (letter case aside);
// false, nothing written, when there is none.
bool SaveRunDescription(const QSqlDatabase& db, const QString& pManNumber, const QString& pNotes,
                        const QString& pDescription, const QDateTime& pAt);
bool SaveRunProduct(const QSqlDatabase& db, const QString& pManNumber, int pProductID, const QDateTime& pAt);
struct RRunFigures {
  platform::Currency Value;  // the production cost
  double Quantity = 0;
  platform::Currency GP, Markup, Retail;
};
bool SaveRunFigures(const QSqlDatabase& db, const QString& pManNumber, const RRunFigures& pFigures,
                    const QDateTime& pAt);

// --- Figures of the made product ---

struct RMadeProduct {
  int ProductID = 0;
  QString Name;
  double Quantity = 0;
  platform::Currency Cost, Retail;
  QString VatInc;
  QString Unit;
};
std::optional<RMadeProduct> ReadMadeProduct(const QSqlDatabase& db, int pProductID);

// The product's gross profit on its retail price (without VAT when pRetailExcl is given: the product's
// price includes VAT), two decimals; "0" without a retail price.
QString ProductGP(platform::Currency pRetail, platform::Currency pCost, std::optional<double> pRetailExcl);

// The "Produce" and "Production Totals" figures of quantity pQty made from lines costing pUnitCost (one
// item's, or in yield mode the whole batch's), at pRetailExcl per item without VAT.
struct RProductionTotals {
  platform::Currency ProduceCost;  // of the whole run
  QString CostText;                // "Cost" (four decimals): the run's, or in yield mode one item's
  QString RetailText, TotalCostText, GPText, MarkupText;  // two decimals
};
RProductionTotals ProductionTotals(platform::Currency pUnitCost, double pQty, bool pYield, double pRetailExcl);

// A number as the screen shows a quantity: plain, up to 15 significant digits.
QString PlainNumber(double pValue);

}  // namespace manufacturing
