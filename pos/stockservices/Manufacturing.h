#pragma once
// Production runs: a run written from a formula's lines (MANUFACTURE and MANUFACTURE_BOM), produced on a
// "Manufacture" stock sheet (the made product in, its components out, one numbered product per piece of a
// unique run), and purchase orders linked to runs (PO_LINK).
//
// Everything here reads and writes on the current transaction of the stock services' connection and
// commits nothing: the caller's write unit (a screen's RunWriteUnit, a sale's final save) holds all of a
// run. No dialogs: the main form asks its questions before it calls Produce.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

#include "platform/Currency.h"

class TDataSet;
class TFDConnection;
class TFDTransaction;

namespace stock {

class TStockServices;

// One formula line as the apply-formula step hands it over.
struct RFormulaLine {
  QString ProductName;
  int ProductID = -1;
  double Qty = 0;  // per unit made
  platform::Currency FormulaCost;
  QString Type;
};

// The run's own columns as UpdateManufactureTables and Produce write them.
struct RRunHeader {
  QString ManNumber;
  int ProductID = 0;
  int FormulaID = 0;
  QString FormulaName;
  QString Notes, Description;
  bool Yield = false;  // the formula's quantities are for the whole batch
  platform::Currency ProduceCost;
  double Quantity = 0;
  platform::Currency GP, Markup, Retail;
};

// One run line as Produce books it out.
struct RRunLine {
  int ProductID = 0;
  double Qty = 0;
};

// What Produce needs beyond the run's columns.
struct RProduction {
  RRunHeader Run;
  int RunID = 0;  // the MANUFACTURE row, found beforehand
  QList<RRunLine> Lines;
  bool Unique = false;        // a yield run making one product per piece
  bool UpdateItemCost = false;
  double UnitCost = 0;        // one unit (plain run) or the whole batch (yield run)
  // A unique run numbers its new products from Code + 1 and gives each that "Stock C" code; without
  // codes the products are numbered 1, 2, ...
  std::optional<qint64> Code;
  int SupplierID = 0;  // the made product's first supplier, linked to each new product
};

// The made product as the checks before a run read it.
struct RMadeProduct {
  int ProductID = 0;
  QString Name;
  QString VatInc;
  QString Bom;
  platform::Currency RetailPrice;
};

// The lines of formula :FID, in the order they were added: the component's name, current cost and stock
// (a cost line, product -1, has its own text and cost), its quantity, its cost in the formula
// (FORMULACOST, none when its product is gone), the formula's total of those (FORMULA_COST_TOTAL) and the
// line's share of it (PER_COST). The screen and the sale's automatic run read the same lines.
inline constexpr const char* kFormulaLinesSql =
    "select L.*, cast(iif(L.FORMULA_COST_TOTAL = 0, 0, cast(L.FORMULACOST as double precision) / "
    "L.FORMULA_COST_TOTAL * 100) as decimal(18,4)) as PER_COST from (select B.FBOM_ID, B.FBOM_PRODUCTID as PRODUCTID, B.FBOM_TYPE, "
    "iif(B.FBOM_PRODUCTID = -1, B.FBOM_DESCRIPTION, P.PRODUCTNAME) as PRODUCTNAME, "
    "cast(iif(B.FBOM_PRODUCTID = -1, B.FBOM_COST, P.COSTPRICE) as decimal(15,4)) as COSTPRICE, "
    "cast(iif(B.FBOM_PRODUCTID = -1, 0, P.QUANTITY) as decimal(18,4)) as QUANTITY, "
    "cast(B.FBOM_QTY as decimal(18,4)) as FBOM_QTY, upper(P.UNIT) as UNIT, "
    "cast(B.FBOM_QTY * iif(B.FBOM_PRODUCTID = -1, B.FBOM_COST, P.COSTPRICE) as decimal(15,4)) as FORMULACOST, "
    "cast(sum(cast(B.FBOM_QTY * iif(B.FBOM_PRODUCTID = -1, B.FBOM_COST, P.COSTPRICE) as decimal(15,4))) over () "
    "as decimal(18,4)) as FORMULA_COST_TOTAL "
    "from FORMULA_BOM B left join PRODUCT P on P.PRODUCTID = B.FBOM_PRODUCTID where B.FBOM_FOR_ID = :FID) L "
    "order by L.FBOM_ID";

// The run numbered :Ref (exactly) with its lines; a run without lines still gives one row. A product line
// costs its actual quantity at the product's current cost; a cost line its stored cost scaled from the
// planned to the actual quantity, so that editing the actual quantity never compounds it (MANBOMCOST).
inline constexpr const char* kRunLinesSql =
    "select M.MAN_NOTES, M.MAN_DESCRIPTION, B.MBOM_ID, M.MAN_FOR_ID, B.MBOM_PID as PRODUCTID, B.MBOM_TYPE, "
    "M.MAN_PRODUCTID, M.MAN_YIELD, B.MBOM_QTY, cast(M.MAN_VALUE as decimal(15,4)) as MAN_VALUE, "
    "cast(M.MAN_QTY as decimal(15,4)) as MAN_QTY, cast(B.MBOM_ACTUAL as decimal(15,4)) as MBOM_ACTUAL, "
    "cast(B.MBOM_QTYVAR as decimal(15,4)) as MBOM_QTYVAR, "
    "iif(B.MBOM_PID = -1, B.MBOM_PNAME, P.PRODUCTNAME) as PRODUCTNAME, "
    "cast(iif(B.MBOM_PID = -1, B.MBOM_COST, P.COSTPRICE) as decimal(15,4)) as COSTPRICE, "
    "cast(iif(B.MBOM_PID = -1, 0, P.QUANTITY) as decimal(18,4)) as QUANTITY, upper(P.UNIT) as UNIT, "
    "cast(iif(B.MBOM_PID = -1, iif(B.MBOM_QTY = 0, B.MBOM_COST, B.MBOM_COST * B.MBOM_ACTUAL / B.MBOM_QTY), "
    "B.MBOM_ACTUAL * P.COSTPRICE) as decimal(15,4)) as MANBOMCOST "
    "from MANUFACTURE M left join MANUFACTURE_BOM B on B.MBOM_MAN_ID = M.MAN_ID "
    "left join PRODUCT P on P.PRODUCTID = B.MBOM_PID where M.MAN_REFERENCE = :Ref order by B.MBOM_ID";

// The next run number: "MAN" and one more than the highest number among the references that are "MAN"
// followed by digits only ("MAN10001" on a store without one). Read along the reference index.
QString NextManReference(const QSqlDatabase& db);
// The run of that number, letter case aside (the first by key); 0 when there is none.
int FindRunID(const QSqlDatabase& db, const QString& pManNumber);

// Reads a formula data set ("ProductName", "ProductID", "FBOM_QTY", "FormulaCost", "FBOM_TYPE") or a run
// data set ("productid", "MBOM_QTY") from its current row to its end. Throws for a data set of another
// kind or without those columns.
QList<RFormulaLine> ReadFormulaLines(TDataSet* pData);
QList<RRunLine> ReadRunLines(TDataSet* pData);

class TManufacturing {
public:
  TManufacturing(TStockServices& services, TFDConnection& connection, TFDTransaction& transaction);

  // The signed-in user, written on the run and on the links.
  int UserID = 0;

  // Writes the run of that reference (found without regard to case, else a new row) as "pending" and its
  // lines (each found by name within the run without regard to case, else added).
  void UpdateManufactureTables(const QList<RFormulaLine>& pLines, const RRunHeader& pRun);

  // --- Reads before a run ---
  std::optional<RMadeProduct> ReadMadeProduct(int pPID);
  // The run's MAN_ID, 0 when there is none.
  int FindRun(const QString& pManNumber);
  // The product's first supplier by link order, 0 when it has none.
  int FirstSupplier(int pPID);
  // The next numeric "Stock C" code; nullopt when the store has none.
  std::optional<qint64> NextStockCode();

  // Produces: the sheet, the run marked "produced", the made product booked in, the new products of a
  // unique run, the components booked out. A new product that cannot be made is undone alone and named
  // in pItemFailed (its name and the error) while the run goes on. Throws on any other failure (a run
  // produced or reversed already among them), with the caller's unit to roll back. Returns the sheet's id.
  int Produce(const RProduction& pRun, const std::function<void(const QString& pName, const QString& pError)>& pItemFailed);

  // --- Purchase-order links ---
  bool PurchaseOrderExists(const QString& pPONumber);
  bool RunExists(const QString& pManNumber) { return FindRun(pManNumber) != 0; }
  // Links the two numbers as typed; false when they are linked already (nothing written).
  bool AddPOLink(const QString& pPONumber, const QString& pManNumber);
  // Removes every link between the two; the number removed.
  int DelPOLink(const QString& pPONumber, const QString& pManNumber);

  // Changes the product's quantity by pDelta in one statement, its LOGDATE pAt, and books the change on
  // the sheet as production does; false when the product is not there (nothing written).
  bool BookQuantity(int pSheet, int pPID, double pDelta, const QDateTime& pAt);
  // A run's sheet is posted as it is made: LASTUPDATED takes the database's time, as a posted sheet's
  // does, so the cloud sync's marks (read in that time) take it.
  void StampPosted(int pSheet);

private:
  struct RBooked;
  // Changes the product's quantity by pDelta in one statement (and its cost when given) and books the
  // change on the sheet; false when the product is not there.
  bool Book(int pSheet, int pPID, double pDelta, std::optional<platform::Currency> pCost, bool pStockDate,
            const QDateTime& pAt);
  void BookLine(int pSheet, const RBooked& pRow, double pDelta);
  int MakeUniqueItem(int pSheet, const RProduction& pRun, const QString& pName, platform::Currency pCost);

  QSqlDatabase Db();

  TStockServices& fServices;
  TFDConnection& fConnection;
  TFDTransaction& fTransaction;
};

}  // namespace stock
