#pragma once
// Stock of a sale's lines: taken out when the tender makes the final save of a finished sale (direction
// -1), put back when a closed sale is loaded again for change (direction 1). One line moves the product's
// own stock (product row or location), books waste on the day's write-off sheet, moves its batch, hands the
// movement to the recipe deduction, takes the stock of its active modifiers and starts an automatic
// production run when the product's formula asks for one.
//
// Everything runs in the caller's transaction, the stock-change log rows, the recipe trace and the day's
// write-off sheet included, so all of it commits with the sale's final save or not at all. A concurrent
// till's change of the same stock row surfaces as EStockConflict: the caller rolls back and runs the save
// again.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <map>
#include <memory>

#include "pos/core/RecipeDeduction.h"
#include "pos/sales/OpenSale.h"
#include "shared/UserTypes.h"

class TDataSet;

// The production services of the main form that an automatic production run calls.
struct RAutoManufacture {
  // Writes the run and its bill from the formula's lines; an error text, empty on success.
  std::function<QString(TDataSet* pFrom_BOM, const QString& pManNumber, int pPID, int pFormID,
                        const QString& pFormName, const QString& pNotes, const QString& pDescription,
                        bool pMultipleItems, double pProduceCost, double pProduceQuantiy, double pGPT,
                        double pMarkupT, double pValueT)>
      UpdateManufactureTables;
  // Produces the made product from the run's lines; true when produced.
  std::function<bool(const QString& pProductName, double pRetailPrice, double pUnitCost, int p_PID,
                     TDataSet* pFormula, double pProduceQuantiy, bool pMultipleItems, bool pMultipleUnique,
                     const QString& pManNumber, const QString& pMemo, const QString& pManDesc,
                     bool pUpdateItemCost, double pProduceCost, double pGPT, double pMarkupT, double pValueT,
                     bool pPrompt)>
      ManufactureItem;
};

class TStockDeduction {
public:
  TStockDeduction(TFDConnection& connection, TFDTransaction& transaction, TStockChangeLog& log);

  // The signed-in user, for the log.
  int UserID = 0;
  // "QtyAdjuFromLocation" of "CReg" and "BatchTracking" of "General"; read from the registry when made.
  bool QtyAdjuFromLocation = false;
  bool gBatchTracking = false;
  RAutoManufacture Manufacture;

  // Deduct_Sale_Stock for every line of the sale: direction -1 takes stock out (the final save), 1 puts it
  // back (a closed sale reopened). Lines with no catalogue product (negative ids) are skipped. A run of
  // lines whose products are plain (no recipe, pack, location, waste, batch, modifier or automatic
  // production) moves in one statement with their recipe traces; the rest go line by line, in order.
  void DeductSale(const TOpenSale& sale, int pDirection);

  // The stock routine of one line. pQty is minus the line quantity on sale, the quantity on reload;
  // pWriteOffQty the line's write-off quantity as stored (negative for waste).
  void Deduct_Sale_Stock(const TOpenSale& sale, int pDirection, int pPID, int pQty, int pWriteOffQty,
                         double pWeight, const QString& pWeighed, int pBatchID, int pIndex,
                         const QList<RModifier>& pModifiers, const QString& pLocation);

  // The movement of one product for the sale, through the recipe deduction (components and packs).
  void Sale_Product_Qty(int pOpentable_ID, int pProductIDBeingUpdated, double pQtySold, const QString& pLocation,
                        int pSTID);

  // Adds pQty to the product's "Batch Credit" batch, making the batch when it has none.
  void Add_Batch_Credit(int pPID, double pQty);

  // The id of the day's write-off sheet ("WriteOff ddmmyyyy"), made when missing.
  int WriteOffSheetID(const QString& pFromLocation);

  TRecipeDeduction& Recipes() { return fRecipes; }

private:
  struct RProductRow;
  struct RProductFacts;
  struct RPlainLine;
  QHash<int, RProductFacts> ReadFacts(const QList<int>& pids);
  bool TakesStockTurn();
  void LockInProductOrder(const QList<int>& pids);
  // The turn, the lock and the plain lines in one statement, for a sale of at most 32 products whose lines
  // are all plain and fit one statement; false when it failed other than by a conflict (nothing done).
  bool LockAndMovePlainLines(const TOpenSale& sale, const QList<int>& pids, const QList<RPlainLine>& lines);
  static double Move(const TOpenSale& sale, int pDirection, int index);
  bool IsPlainLine(const TOpenSale& sale, int index, int pDirection, const RProductFacts& facts, double move) const;
  void DeductPlainLines(const TOpenSale& sale, int pDirection, const QList<RPlainLine>& lines);
  void DeductLine(const TOpenSale& sale, int pDirection, int index);
  std::pair<QStringList, QString> PlainLinesParts(int count);
  const char* PlainLinesSql(int count);
  const char* LockAndPlainSql(bool turn, int count);
  static QVariantList PlainParams(const TOpenSale& sale, const QList<RPlainLine>& lines, int from, int count,
                                  int places);
  TStatements& Sql();
  bool ReadProduct(int pid, RProductRow& row);
  double MoveMainStock(int pid, double delta, bool deductible, double& oldQty);
  void TouchDateSold(int pid);
  void Deduct_Modifier_Stock(const RModifier& m, double D, const QString& pLocation, bool locationStock,
                             int sheetId, const RProductRow& product);
  void AutoManufacture(int pPID);
  QSqlDatabase Db() const { return fConnection.Db(); }

  TFDConnection& fConnection;
  TFDTransaction& fTransaction;
  TStockChangeLog& fLog;
  TRecipeDeduction fRecipes;
  // The statements of the sale being deducted, shared by its lines (DeductSale), else of one line.
  std::unique_ptr<TStatements> fSql;
  std::map<int, QByteArray> fPlainLinesSql;  // by the number of lines
  std::map<int, QByteArray> fLockAndPlainSql;  // by the number of lines, negative without the turn
};
