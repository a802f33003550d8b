#pragma once
// Stock movements reported to the ZRA: each source document (a finished sale or credit note, a processed
// purchase document, a stock sheet, imported quantities) is registered once in ZRA_COUNTER, whose key is
// its movement number at the authority, and reported as one "saveStockItems" document followed by the
// stock levels it leaves. A report that fails waits in the fiscal queue and goes again as first built.

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

#include "pos/fiscal/ZambiaZRA.h"

class TFiscalQueue;

namespace zra {

// The kinds of source document in ZRA_COUNTER.
inline const QString kCounterSale = QStringLiteral("sale");
inline const QString kCounterPO = QStringLiteral("po");
inline const QString kCounterStockTake = QStringLiteral("stocktake");
inline const QString kCounterImported = QStringLiteral("imported");

// The fiscal queue's kinds of stock report: the movement with its stock levels, or the stock levels
// alone once the movement itself was accepted.
inline const QString kQueueStockItems = QStringLiteral("saveStockItems");
inline const QString kQueueStockMaster = QStringLiteral("saveStockMaster");

// One line of a movement as its source holds it.
struct RStockMovementLine {
  QString ItemCode, Category, Name, Unit, VatInc;
  double Qty = 0;
  double InStock = 0;  // the product's stock level now
};

struct RStockMovementSource {
  QDateTime Date;
  QString MovementCode;  // sarTyCd
  QList<RStockMovementLine> Lines;
};

// A quantity as the documents carry it: the single-precision value the store keeps, in its shortest
// decimal form with a "." ("2.5", "-3", "0.001").
QString QuantityText(double pValue);

// The reading side, on one connection's current transaction.
class TZRAStockReport {
public:
  explicit TZRAStockReport(const QSqlDatabase& pDb) : fDb(pDb) {}

  // The movement number of source `pID` of kind `pType`; nullopt while it is not registered.
  std::optional<int> MovementNumber(const QString& pType, int pID) const;

  // The lines of a sale (credit note "03", else "11"), of a purchase document ("02" unless a supplier
  // credit: "03") and of a stock sheet (the caller's code); rows without an item code are not a stock
  // sheet's lines.
  RStockMovementSource Sale(int pID) const;
  RStockMovementSource Purchase(int pID) const;
  RStockMovementSource StockSheet(int pID, const QString& pMovementCode) const;

  // The item class of a category: its CLASSIFICATION found without regard to case when that is not
  // blank, else the category name itself. Remembered for the life of this object.
  QString ItemClass(const QString& pCategory);

  // The movement document of a source under movement number `pSarNo`.
  R_ZambiaZRA_POS Element(const R_ZambiaZRA_Auth& pAuth, int pSarNo, const RStockMovementSource& pSource);

private:
  QSqlDatabase fDb;
  QHash<QString, QString> fClasses;
};

// Registers source `pID` of kind `pType` unless it is registered already, in a unit of its own, and
// returns its movement number. Two tills registering the same document meet on the unique key of
// (ZAC_TYPE_ID, ZAC_TYPE): the one that loses reads the winner's row.
int RegisterMovement(const QString& pType, int pID);

// The settings each report sends with: the link's, asking for what changed since 15 December 2023.
R_ZambiaZRA_Auth ReportSettings(const R_ZambiaZRA_Auth& pAuth);

// Sends a movement and hands the outcome to `pDone` on the caller's thread. A failed report is put in
// the fiscal queue (the movement with its stock levels, or the stock levels alone when only they
// failed) before `pDone` runs; `pDone` gets the thread that ended.
void SendStockMovement(const R_ZambiaZRA_Auth& pAuth, const R_ZambiaZRA_POS& pElement, const QString& pLogFolder,
                       const QString& pParam_1, std::function<void(T_ZambiaZRA_Thread&)> pDone);

// The fiscal queue's senders of the stock reports.
void InstallStockQueueSenders(TFiscalQueue& pQueue);

}  // namespace zra
