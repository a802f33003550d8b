#pragma once
// Stock that follows a product's stock change through its recipes: the components it is made of (four
// levels down) and the pack products that consist of it (four levels up), the per-sale recipe trace
// (TRACK_RECIPE), and the stock-change log (TRACKQTYUPDATE).
//
// Every stock change here is one statement on the caller's transaction (QUANTITY = QUANTITY + delta),
// never a value read earlier and written back, so two tills cannot overwrite each other; the caller's
// commit makes them durable, and the log rows and recipe trace with them.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <map>
#include <memory>

#include "platform/Currency.h"
#include "shared/FDConnection.h"
#include "shared/UpdateConflict.h"

// A statement that lost a race with another till's committed change of the same stock row (Firebird's
// update conflict or deadlock). Nothing was overwritten; the caller rolls its transaction back and runs
// the whole save again, which then sees the other till's stock.
class EStockConflict : public EDatabaseError {
public:
  using EDatabaseError::EDatabaseError;
};
// Rethrows a database error as EStockConflict when it is an update conflict, else as it is.
[[noreturn]] void RethrowStockError(const platform::Exception& e);

// Statements prepared once and run many times within one transaction of `db` (the driver ties a prepared
// statement to its transaction, so a cache lives no longer than that transaction). Errors throw
// EDatabaseError as ExecSql does.
class TStatements {
public:
  explicit TStatements(QSqlDatabase db) : fDb(std::move(db)) {}
  // Runs the statement (prepared on first use) with the values bound in order; the query stays valid
  // until the same statement runs again.
  QSqlQuery& Run(const char* sql, const QVariantList& params);
  // Prepares the statement now, so that its later Run is one round trip.
  void Prepare(const char* sql);

private:
  QSqlDatabase fDb;
  std::map<const char*, std::unique_ptr<QSqlQuery>> fQueries;
};

// One row of the stock-change log.
struct RStockChange {
  int UserID = 0;
  double QTY = 0;       // the new quantity
  double QTYT = 0;
  double QTYold = 0;    // the quantity before the change
  double QTYTold = 0;
  double QtyVAR = 0;    // the change
  int ProductID = 0;
  int StockTakeID = -1;  // the stock sheet, -1 for none
  int TrackQtyID = -1;   // the sheet line to update, below 1 for none
  QString ProductName;
  QString Category;
  QString ItemCode;
  QString RetailType;
  platform::Currency CostPrice, CostNeg, CostPos;
  platform::Currency ProdCostOld, ProdCostNew, ProdRetailOld, ProdRetailNew;
  bool PriceUpdate = false;
  QString VatInc;
  int OTID_LINK = -1;    // the sale, or the recipe-trace row
  double QTY_SINGLE = 0, QTY_PACK = 0, QTY_CASE = 0, QTY_PALLET = 0;
  QString Note;
  bool UpdateInSheet = false;  // update the sheet's line of this product instead of adding a row
};

// The writer of TRACKQTYUPDATE rows, in the current transaction of the connection whose stock they
// describe: a row commits or rolls back with its stock change, so the log never tells of stock that did
// not move.
class TStockChangeLog {
public:
  explicit TStockChangeLog(const TFDConnection& connection);
  ~TStockChangeLog();
  TStockChangeLog(const TStockChangeLog&) = delete;
  TStockChangeLog& operator=(const TStockChangeLog&) = delete;

  // Writes one row (SaveTrackQtyUpdate); a database error throws.
  bool SaveTrackQtyUpdate(const RStockChange& row);
  // Writes the rows.
  void Save(const QList<RStockChange>& rows);
  // Between Hold and the matching Release, rows are kept and then written together at the Release (one
  // prepared insert for a whole sale rather than one per line). Release throws as Save does.
  void Hold();
  void Release();
  // Writes the rows kept so far, still holding: for a writer of rows of its own, whose rows must come
  // after them. Throws as Save does.
  void Flush();
  // The generator the rows take their keys from.
  QString Generator(const QSqlDatabase& db);

private:
  void Write(TStatements& sql, const QSqlDatabase& db, const RStockChange& row);
  const char* InsertSql(const QSqlDatabase& db);
  QByteArray fInsertSql;
  // New rows in runs of kBatchRows, one statement each (StockChangeLogBatch.cpp): a long sheet or a big sale
  // costs a tenth of the round trips to the server.
  static constexpr int kBatchRows = 12;
  void WriteBatch(TStatements& sql, const QSqlDatabase& db, const RStockChange* rows);
  const char* BatchSql(const QSqlDatabase& db);
  QByteArray fBatchSql;
  QString fGenerator;
  int fHold = 0;
  QList<RStockChange> fPending;
  const TFDConnection& fConnection;
};

// Adds `qty` to (pAdd) or sets the stock of product `pid` at the named location, creating the LOCATION row
// (key from its generator, name trimmed and upper case) when the product has none there. Runs on `db` in
// its current transaction. Returns the resulting quantity at the location.
double UpdateLocationQty(const QSqlDatabase& db, int pid, double qty, const QString& location, bool pAdd);

// The recipe deduction of one stock change (DeductRecipeStock), on the caller's connection and
// transaction. The caller commits.
class TRecipeDeduction {
public:
  TRecipeDeduction(TFDConnection& connection, TFDTransaction& transaction, TStockChangeLog& log);

  // "QtyAdjuFromLocation" of "CReg": stock of named locations is kept per location. Read from the
  // registry when made; tests set it.
  bool QtyAdjustFromLocation = false;

  // Statements of the caller's transaction that the calls share (the lines of one sale), or null: each
  // call prepares its own. The caller clears it before its transaction ends.
  void ShareStatements(TStatements* sql) { fShared = sql; }

  // Moves the stock of product P's recipe components by their share of Q, keeps its pack products in step,
  // traces the consumption for the sale (saleId 1 or more) and logs each adjusted product. The stock-sheet
  // line id is not used. Database errors reach the caller (an update conflict as EStockConflict).
  void DeductRecipeStock(int userId, int P, double Q, int saleId, const QString& location, int stockSheetId,
                         int stockSheetLineId, const QString& note);

  // The name when a LOCATION row carries it (upper case compared), else "MAIN STORE".
  QString ValidStockLocation(const QString& name);

  // The generator of the recipe trace's keys, and the statement that takes back a sale's newest trace of
  // a product (parameters: the sale, the product): for a caller writing traces of its own.
  QString TraceGenerator();
  static const char* const kDropNewestTrace;

private:
  struct RLink {
    int Product = 0;    // the made or pack product
    int Component = 0;
    double Quantity = 0;
    bool Pack = false;
    double PackQty = 0;
    double InStock = 0;  // the component's stock (pack walk)
  };
  struct RCall;
  QList<RLink> PacksOf(RCall& call, int component);
  void WalkComponents(RCall& call, const QString& type);
  void WalkPacksOf(RCall& call);
  void WalkPacks(RCall& call, int component, double divisor, int level, const QString& type);
  int LogRecipeTrack(RCall& call);
  void AddProductQty(RCall& call, int product, double x, const QString& type);
  // The components' moves of the main store, a batch of them in one statement with their log rows, as
  // many whole batches as there are; the number of moves made.
  qsizetype AddMainStoreQty(RCall& call, const QList<QPair<int, double>>& moves, const QString& type);
  const char* ComponentBatchSql();
  void SetProductQty(RCall& call, int product, double y, const QString& type);
  void ChangeProductQty(RCall& call, int product, double amount, const QString& type, bool set);
  QSqlDatabase Db() const { return fConnection.Db(); }

  TFDConnection& fConnection;
  TFDTransaction& fTransaction;
  TStockChangeLog& fLog;
  TStatements* fShared = nullptr;
  QByteArray fComponentBatchSql;
  QByteArray fTraceInsertSql;
  QString fTraceGenerator;
};

// True when the location name means the product row's own stock.
bool IsMainStore(const QString& location);
