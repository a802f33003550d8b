/*
 * Reads and stores manufacturing formulas with their lines, looks up and updates production runs,
 * and works out the figures of the made product. Formula functions go by key, while run functions
 * take the number the user knows, and those that update a run first turn it into an id and report
 * a missing run to the caller. Nothing is kept between calls, and no transaction is begun or
 * committed here, so grouping several writes is up to the caller. The figure functions at the end
 * calculate from their arguments and return display text.
 */
#include "pos/purchasing/ManufactureRecords.h"

#include <QtSql/QSqlQuery>
#include <cmath>

#include "pos/core/DBGrid.h"
#include "pos/stockservices/Manufacturing.h"
#include "shared/FDConnection.h"

namespace manufacturing {

using platform::Currency;

namespace {

// Null counts as zero, so a line without a quantity does not disturb a sum.
double Num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

QVariant Money(Currency c) { return c.ToVariant(); }

// The run of that number, letter case aside; 0 when there is none.
int RunID(const QSqlDatabase& db, const QString& pManNumber) { return stock::FindRunID(db, pManNumber); }

}  // namespace

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3. Trailing zeros
// are dropped, and from 1e15 upwards the text switches to exponent form.
QString PlainNumber(double pValue) { return QString::number(pValue, 'g', 15); }

// ---- formulas ----

std::optional<RFormula> ReadFormula(const QSqlDatabase& db, int pFormulaID) {
  // The fields below are read by position, so a change to this column list has to be followed
  // there.
  QSqlQuery q = ExecSql(db,
                        "select FOR_ID, FOR_NAME, FOR_NOTES, FOR_PRODUCTID, FOR_AUTOMAN, FOR_AUTOMAN_QTY, "
                        "FOR_TRIGGERALWAYS, FOR_TRIGGERQTY from FORMULA where FOR_ID = ?",
                        {pFormulaID});
  if (!q.next()) return std::nullopt;
  RFormula f;
  f.ID = q.value(0).toInt();
  f.Name = q.value(1).toString();
  f.Notes = q.value(2).toString();
  // A formula without a product is -1 in memory. SaveFormulaSettings writes that -1 back, so a
  // null does not survive a save.
  f.ProductID = q.value(3).isNull() ? -1 : q.value(3).toInt();
  f.AutoMan = q.value(4).toBool();
  // A null leaves the optional empty, which keeps "not set" apart from a stored 0. The trigger
  // quantity works the same way.
  if (!q.value(5).isNull()) f.AutoManQty = q.value(5).toDouble();
  f.TriggerAlways = q.value(6).toBool();
  if (!q.value(7).isNull()) f.TriggerQty = q.value(7).toDouble();
  return f;
}

// Upper and lower case count as the same name. The cast gives the placeholder a type, which
// lower() alone would not. All formulas are searched, so one that is being renamed also finds its
// own name.
bool FormulaNameUsed(const QSqlDatabase& db, const QString& pName) {
  return ExecSql(db, "select first 1 1 from FORMULA where lower(FOR_NAME) = lower(cast(? as varchar(60)))",
                 {pName.left(kFormulaNameLength)})
      .next();
}

int CreateFormula(const QSqlDatabase& db, const QString& pName, int pUserID, const QDateTime& pAt) {
  // The trigger gives the key; the row says which.
  QSqlQuery q = ExecSql(db,
                        "insert into FORMULA (FOR_ID, FOR_USERID, FOR_CREATED, FOR_NAME) values (-1, ?, ?, ?) "
                        "returning FOR_ID",
                        {pUserID, pAt, pName});
  // Without a returned row there is no key to hand back, so this is raised as an error and not
  // returned as a number that could pass for an id.
  if (!q.next()) throw platform::Exception("The new formula was not stored.");
  return q.value(0).toInt();
}

void RenameFormula(const QSqlDatabase& db, int pFormulaID, const QString& pName) {
  ExecSql(db, "update FORMULA set FOR_NAME = ? where FOR_ID = ?", {pName, pFormulaID});
}

// There is no condition: all formulas change at once, and the earlier mixed case cannot be brought
// back from the table.
void SetFormulaNameCase(const QSqlDatabase& db, bool pUpper) {
  ExecSql(db, pUpper ? "update FORMULA set FOR_NAME = upper(FOR_NAME)" : "update FORMULA set FOR_NAME = lower(FOR_NAME)");
}

void DeleteFormula(const QSqlDatabase& db, int pFormulaID) {
  ExecSql(db, "delete from FORMULA where FOR_ID = ?", {pFormulaID});
}

// Saves everything ReadFormula reads except the name, which RenameFormula handles. Notes are cut
// to 250 characters. An unset automatic quantity is stored as 1 and an unset trigger quantity as
// 0, so both come back as set values on the next read.
void SaveFormulaSettings(const QSqlDatabase& db, const RFormula& pFormula) {
  ExecSql(db,
          "update FORMULA set FOR_NOTES = ?, FOR_PRODUCTID = ?, FOR_AUTOMAN = ?, FOR_AUTOMAN_QTY = ?, "
          "FOR_TRIGGERALWAYS = ?, FOR_TRIGGERQTY = ? where FOR_ID = ?",
          {pFormula.Notes.left(250), pFormula.ProductID, pFormula.AutoMan, pFormula.AutoManQty.value_or(1),
           pFormula.TriggerAlways, pFormula.TriggerQty.value_or(0), pFormula.ID});
}

void LoadFormulaLines(const QSqlDatabase& db, int pFormulaID, TClientDataSet& pLines) {
  QSqlQuery q = ExecSql(db, stock::kFormulaLinesSql, {pFormulaID});
  pLines.LoadFrom(q);
}

// Lines costing 10.00 and 5.00 with quantities 2 and 1 give "15.00", "3.0000" and a unit cost of
// "5.0000". A column missing from the data set leaves its sum at zero.
RFormulaTotals FormulaTotals(const TClientDataSet& pLines) {
  RFormulaTotals t;
  const int cost = pLines.FieldIndex("FORMULACOST");
  const int qty = pLines.FieldIndex("FBOM_QTY");
  for (int row = 0; row < pLines.RecordCount(); ++row) {
    if (cost >= 0) t.Cost += Currency::FromVariant(pLines.Value(row, cost));
    if (qty >= 0) t.Qty += Num(pLines.Value(row, qty));
  }
  t.CostText = t.Cost.Format(2);
  t.QtyText = QString::number(t.Qty, 'f', 4);
  // An empty formula, or one whose quantities cancel out, has no unit cost; the fixed "0" avoids a
  // division by zero.
  t.UnitCostText = t.Qty == 0 ? QStringLiteral("0") : QString::number(t.Cost.ToDouble() / t.Qty, 'f', 4);
  return t;
}

// Returns true when an existing line was replaced and false when one was added. Product -1 marks a
// cost line, which is recognised by its text: "Labour" replaces "labour" in the same formula. The
// row lock lasts until the transaction ends, so the call has to run inside one that also covers
// the write.
bool WriteFormulaLine(const QSqlDatabase& db, const RFormulaLineEntry& e) {
  const bool costLine = e.ProductID == -1;
  const QString description = e.Description.trimmed().left(60);
  // One till at a time changes a formula's lines: another adding the same item meanwhile waits, and its
  // unit's next try finds this line and replaces it rather than adding a second.
  ExecSql(db, "select FOR_ID from FORMULA where FOR_ID = ? with lock", {e.FormulaID}).next();
  // The formula's own line of that product, or its cost line of that text: a cost line never takes the
  // place of a product's line of the same name.
  QSqlQuery found = costLine ? ExecSql(db,
                                       "select FBOM_ID from FORMULA_BOM where FBOM_FOR_ID = ? and FBOM_PRODUCTID = -1 "
                                       "and lower(FBOM_DESCRIPTION) = lower(cast(? as varchar(60))) order by FBOM_ID",
                                       {e.FormulaID, description})
                             : ExecSql(db,
                                       "select FBOM_ID from FORMULA_BOM where FBOM_FOR_ID = ? and FBOM_PRODUCTID = ? "
                                       "order by FBOM_ID",
                                       {e.FormulaID, e.ProductID});
  // Rounded once, before the branch, so an updated line and a new one store the same four
  // decimals.
  const Currency cost = e.Cost.Rounded(4);
  // If several lines match, the one with the lowest id is updated and the others stay as they are.
  if (found.next()) {
    const int line = found.value(0).toInt();
    // The id is copied out first because the result cannot be read after finish(), which closes
    // the open cursor before the same table is written.
    found.finish();
    ExecSql(db,
            "update FORMULA_BOM set FBOM_LASTUPDATED = ?, FBOM_QTY = ?, FBOM_DESCRIPTION = ?, FBOM_COST = ? "
            "where FBOM_ID = ?",
            {e.At, e.Qty, e.Description.left(60), Money(cost), line});
    return true;
  }
  found.finish();
  ExecSql(db,
          "insert into FORMULA_BOM (FBOM_ID, FBOM_FOR_ID, FBOM_CREATED, FBOM_PRODUCTID, FBOM_QTY, FBOM_DESCRIPTION, "
          "FBOM_TYPE, FBOM_COST) values (-1, ?, ?, ?, ?, ?, ?, ?)",
          {e.FormulaID, e.At, e.ProductID, e.Qty, description, QString::fromLatin1(costLine ? kVariableCost : kFixedCost),
           Money(cost)});
  return false;
}

void DeleteFormulaLine(const QSqlDatabase& db, int pFormulaLineID) {
  ExecSql(db, "delete from FORMULA_BOM where FBOM_ID = ?", {pFormulaLineID});
}

// ---- production runs ----

void LoadRunLines(const QSqlDatabase& db, const QString& pManNumber, TClientDataSet& pLines) {
  // The number is cut to 15 characters, the width used for run numbers in the other lookups here.
  QSqlQuery q = ExecSql(db, stock::kRunLinesSql, {pManNumber.left(15)});
  pLines.LoadFrom(q);
}

void LoadPOLinks(const QSqlDatabase& db, const QString& pManNumber, TClientDataSet& pLinks) {
  // The inner join leaves out links whose order is not in BOOKOUT. The type condition keeps the
  // result to manufacturing links, as other links could carry the same reference text. The casts
  // fix both amounts at four decimals.
  QSqlQuery q = ExecSql(db,
                        "select L.POL_PO_REF, B.DATE_DUE, B.STATUS, B.CREDIT, L.POL_LINK_REF, B.LASTUPDATED, "
                        "cast(B.COST_TOTAL as decimal(15,4)) as COST_TOTAL, cast(B.VAT_TOTAL as decimal(15,4)) as "
                        "VAT_TOTAL from PO_LINK L join BOOKOUT B on B.REFERENCE = L.POL_PO_REF where "
                        "L.POL_LINK_REF = ? and L.POL_TYPE = ? order by B.STATUS, B.DATE_DUE",
                        {pManNumber.left(15), QStringLiteral("MAN")});
  pLinks.LoadFrom(q);
}

// An unknown formula gives an empty name and no error.
QString FormulaName(const QSqlDatabase& db, int pFormulaID) {
  QSqlQuery q = ExecSql(db, "select FOR_NAME from FORMULA where FOR_ID = ?", {pFormulaID});
  return q.next() ? q.value(0).toString() : QString();
}

// Zero can mean a run without lines or no such run; RunStatus tells the two apart.
int RunLineCount(const QSqlDatabase& db, const QString& pManNumber) {
  QSqlQuery q = ExecSql(db,
                        "select count(*) from MANUFACTURE M join MANUFACTURE_BOM B on B.MBOM_MAN_ID = M.MAN_ID where "
                        "upper(M.MAN_REFERENCE) = upper(cast(? as varchar(15)))",
                        {pManNumber.left(15)});
  return q.next() ? q.value(0).toInt() : 0;
}

// No value means the run does not exist. An empty text means it was found but has no status, or
// its row was gone by the second query.
std::optional<QString> RunStatus(const QSqlDatabase& db, const QString& pManNumber) {
  const int run = RunID(db, pManNumber);
  if (!run) return std::nullopt;
  QSqlQuery q = ExecSql(db, "select MAN_STATUS from MANUFACTURE where MAN_ID = ?", {run});
  return q.next() ? q.value(0).toString() : QString();
}

// Turns a typed number into its stored spelling: "man12" comes back as "MAN12" if the run was
// saved that way. A number without a run is returned as typed.
QString StoredRunNumber(const QSqlDatabase& db, const QString& pManNumber) {
  const int run = RunID(db, pManNumber);
  if (!run) return pManNumber;
  QSqlQuery q = ExecSql(db, "select MAN_REFERENCE from MANUFACTURE where MAN_ID = ?", {run});
  return q.next() ? q.value(0).toString() : pManNumber;
}

// A reversed run counts as complete just like a produced one. Letter case is ignored, but the
// whole text must match, so an empty status is not complete.
bool RunIsComplete(const QString& pStatus) {
  return pStatus.compare(QLatin1String("produced"), Qt::CaseInsensitive) == 0 ||
         pStatus.compare(QLatin1String("reversed"), Qt::CaseInsensitive) == 0;
}

// With 10 planned, 12 used and a cost price of 2.50, the variance becomes 2 and the cost 30.0000;
// using 9 gives a variance of -1. A line with product -1 keeps its cost, as there is no price to
// look up. The values replace earlier ones, so posting again corrects a line and does not add to
// it. The actual quantity is bound three times, ahead of the line id.
void PostActual(const QSqlDatabase& db, int pRunLineID, double pActual) {
  // One statement: the actual quantity, its variance and a product line's cost at today's cost price (kept
  // when the product is gone).
  ExecSql(db,
          "update MANUFACTURE_BOM set MBOM_ACTUAL = ?, MBOM_QTYVAR = ? - MBOM_QTY, MBOM_COST = iif(MBOM_PID = -1, "
          "MBOM_COST, coalesce(cast(cast(? as double precision) * (select P.COSTPRICE from PRODUCT P where P.PRODUCTID = MBOM_PID) as "
          "decimal(15,4)), MBOM_COST)) where MBOM_ID = ?",
          {pActual, pActual, pActual, pRunLineID});
}

void DeleteRunLine(const QSqlDatabase& db, int pRunLineID) {
  ExecSql(db, "delete from MANUFACTURE_BOM where MBOM_ID = ?", {pRunLineID});
}

// False means that no run has this number and nothing was written. The notes are bound as UTF-8
// bytes, while the description goes in as text cut to 60 characters.
bool SaveRunDescription(const QSqlDatabase& db, const QString& pManNumber, const QString& pNotes,
                        const QString& pDescription, const QDateTime& pAt) {
  const int run = RunID(db, pManNumber);
  if (!run) return false;
  ExecSql(db, "update MANUFACTURE set MAN_LASTUPDATED = ?, MAN_NOTES = ?, MAN_DESCRIPTION = ? where MAN_ID = ?",
          {pAt, pNotes.toUtf8(), pDescription.left(60), run});
  return true;
}

bool SaveRunProduct(const QSqlDatabase& db, const QString& pManNumber, int pProductID, const QDateTime& pAt) {
  const int run = RunID(db, pManNumber);
  if (!run) return false;
  ExecSql(db, "update MANUFACTURE set MAN_PRODUCTID = ?, MAN_LASTUPDATED = ? where MAN_ID = ?", {pProductID, pAt, run});
  return true;
}

// Stores the figures as handed over and recalculates nothing, so the caller has to work them out
// from the same quantity it passes in.
bool SaveRunFigures(const QSqlDatabase& db, const QString& pManNumber, const RRunFigures& f, const QDateTime& pAt) {
  const int run = RunID(db, pManNumber);
  if (!run) return false;
  ExecSql(db,
          "update MANUFACTURE set MAN_LASTUPDATED = ?, MAN_VALUE = ?, MAN_QTY = ?, MAN_GP = ?, MAN_MARKUP = ?, "
          "MAN_RETAIL = ? where MAN_ID = ?",
          {pAt, Money(f.Value), f.Quantity, Money(f.GP), Money(f.Markup), Money(f.Retail), run});
  return true;
}

// ---- figures of the made product ----

std::optional<RMadeProduct> ReadMadeProduct(const QSqlDatabase& db, int pProductID) {
  // The casts bring both prices to four decimals before they are read into Currency.
  QSqlQuery q = ExecSql(db,
                        "select PRODUCTNAME, QUANTITY, cast(COSTPRICE as decimal(15,4)), cast(RETAILPRICE as "
                        "decimal(15,4)), VATINC, UNIT from PRODUCT where PRODUCTID = ?",
                        {pProductID});
  if (!q.next()) return std::nullopt;
  RMadeProduct p;
  p.ProductID = pProductID;
  p.Name = q.value(0).toString();
  // A product without a stored quantity is reported as having 0.
  p.Quantity = Num(q.value(1));
  p.Cost = Currency::FromVariant(q.value(2));
  p.Retail = Currency::FromVariant(q.value(3));
  p.VatInc = q.value(4).toString();
  p.Unit = q.value(5).toString();
  return p;
}

// The percentage is taken on the selling price: retail 100 and cost 60 give "40.00". When a price
// without tax is passed it replaces the retail price, so 80 with the same cost gives "25.00".
QString ProductGP(Currency pRetail, Currency pCost, std::optional<double> pRetailExcl) {
  const double retail = pRetailExcl ? *pRetailExcl : pRetail.ToDouble();
  // A NaN is not equal to 0, so the second test is needed to keep it, and infinity, out of the
  // division.
  if (retail == 0 || !std::isfinite(retail)) return QStringLiteral("0");
  return QString::number((retail - pCost.ToDouble()) / retail * 100, 'f', 2);
}

// With pYield the cost passed in is that of the whole batch: 50 for 20 units gives a produce cost
// of 50 and a CostText of "2.5000" per unit. Otherwise it is a unit cost: 2.50 times 20 also gives
// 50, but CostText then shows the full "50.0000".
RProductionTotals ProductionTotals(Currency pUnitCost, double pQty, bool pYield, double pRetailExcl) {
  RProductionTotals t;
  if (pYield) {
    t.ProduceCost = pUnitCost;
    t.CostText = QString::number(pQty == 0 ? 0.0 : pUnitCost.ToDouble() / pQty, 'f', 4);
  } else {
    t.ProduceCost = Currency::FromDouble(pUnitCost.ToDouble() * pQty);
    t.CostText = t.ProduceCost.Format(4);
  }
  const double value = pRetailExcl * pQty;
  // Read back from the Currency amount, so the percentages rest on the cost as it is reported and
  // not on the raw product of the multiplication.
  const double cost = t.ProduceCost.ToDouble();
  t.RetailText = QString::number(value, 'f', 2);
  t.TotalCostText = t.ProduceCost.Format(2);
  // At a price of 4 for 20 units the value is 80; against a cost of 50 the profit is "37.50" per
  // cent of the value and the markup "60.00" per cent of the cost. Value and cost are both
  // divisors, so if either is zero both texts are "0.00".
  if (pQty != 0 && value != 0 && cost != 0) {
    t.GPText = QString::number((value - cost) / value * 100, 'f', 2);
    t.MarkupText = QString::number((value - cost) / cost * 100, 'f', 2);
  } else {
    t.GPText = t.MarkupText = QStringLiteral("0.00");
  }
  return t;
}

}  // namespace manufacturing
