#pragma once
// Many products put on one stock sheet in one write unit, the lines as Add_PID_To_StockTake writes them.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <functional>
#include <memory>
#include <optional>

class TPreparedStatements;

namespace stock {

class TStockServices;

// The update of a sheet line's count (values: the quantity twice, the old quantity twice, the variance,
// the line's key); pAddQty adds to the count instead of setting it.
QString SheetLineUpdateSql(bool pAddQty);

// A long run of Add_PID_To_StockTake on one sheet in one write unit (the scanner-file import), writing the
// same lines: the sheet is checked once and, when editable, locked for the rest of the unit, so that no
// other till changes its state or adds a line to it under the run; its lines and the products' quantities
// are read in bulk, and each statement is prepared once. Lives inside the write unit it writes in (on db,
// the services' connection).
class TSheetRun {
public:
  TSheetRun(TStockServices& pServices, const QSqlDatabase& pDb, int pSTID);
  ~TSheetRun();
  TSheetRun(const TSheetRun&) = delete;
  TSheetRun& operator=(const TSheetRun&) = delete;

  // Reads the products' quantities at the location (as GetStockLocQty) in one go, for the adds that ask.
  void ReadStock(const QString& pLocation, const QList<int>& pPIDs);
  // The counted quantity of the product's first line on the sheet, as the line list reads it; none when
  // the product has no line or the sheet is not in the store.
  std::optional<double> Counted(int pPID);
  // Add_PID_To_StockTake on this sheet.
  bool Add(int pPID, const QString& pProductName, double pQuantity, const QString& pLocation, bool pGetQty,
           bool pForceNew, bool pUserSet, bool pAddQty);

private:
  struct RLine {
    int ID = 0;
    QVariant Qty, Var, Old;  // as stored
  };
  bool Editable();
  void ReadLines();
  const RLine* FirstLine(int pPID);
  double StockAt(const QString& pLocation, int pPID);
  TStockServices& fServices;
  std::unique_ptr<TPreparedStatements> fStatements;
  int fSTID;
  bool fLocked = false;
  bool fLinesRead = false;
  bool fSheetFound = false;
  bool fCountsQty = false;        // the sheet's counted quantity is QTY (else QTYVAR)
  QHash<int, RLine> fFirstLines;  // by product
  QSet<int> fUnread;              // products whose first line is to be read again
  QString fStockLocation;
  QHash<int, double> fStock;
};

// Runs `sql`, whose "%1" stands for a list of pChunk places, over pValues pChunk at a time through one
// statement prepared once; pFixed are bound before the list. A short last chunk repeats its last value, so
// a statement that matches a value once answers it once. pRow hears every row of every run.
void ExecInChunks(TPreparedStatements& statements, const QString& sql, const QVariantList& pFixed,
                  const QVariantList& pValues, qsizetype pChunk, const std::function<void(const QSqlQuery&)>& pRow);

}  // namespace stock
