#pragma once
// Storing the open sale in the current-period sale tables at a save point, and loading a stored sale back
// into the line array. No widgets: the sales screen calls these from its methods of the same names.
//
// A save point is one unit: the header, product rows, links, voids, stock postings, client transaction,
// credit link, voucher link and header totals of one save commit together, or none of them does and the
// cashier is told. The lines' link keys and the sale number in memory then return to what they were, so
// the next save point writes the sale again.

#include <functional>
#include <memory>
#include <optional>

#include "pos/sales/SaleLifecycle.h"
#include "pos/sales/StockDeduction.h"
#include "shared/ConnectionMemory.h"

class TFDConnection;
class TStockChangeLog;

class TSaleStore {
public:
  explicit TSaleStore(TSaleLifecycle& life) : Life(life), Sale(life.Sale), Env(life.Env) {}
  ~TSaleStore();

  TSaleLifecycle& Life;
  TOpenSale& Sale;
  RSaleEnv& Env;

  // The progress bar of the screen: max (0 hides it) and position.
  std::function<void(int max)> ShowProgress;
  std::function<void(int pos)> StepProgress;

  // Writes the open sale; true when the save point committed. Open_T is kept for the callers' sake.
  // pUpdateProductDB is the tender's final save: the sale's stock leaves the shelves inside the same
  // unit, with its stock-change rows. Another till changing a row of the save meanwhile (an update
  // conflict) rolls the main transaction back and runs the whole save again on a fresh one, so work left
  // uncommitted in the main transaction before a final save must go in FinalSaveRows. A lost link to the
  // server is a failed save with its message: the sale stays in memory as before it, and the next save,
  // once the server answers again, stores it whole.
  bool addProduct(bool Open_T, bool pUpdateProductDB);
  // Rows the tender writes with its final save (payments, the closing state): run inside the save unit
  // once the sale is written, and again whenever the unit is retried. Their header update counts the
  // unit's one edit of the header (EDITCOUNTER); the save's own totals then count none.
  std::function<void()> FinalSaveRows;
  // Rows a screen links to the sale with its next save (a pump transaction put on it): run inside every
  // save unit once the sale is written, so they are stored with the sale or not at all.
  std::function<void()> SaveRows;
  // Production services for the automatic production a sale can start; empty: nothing is produced.
  RAutoManufacture Manufacture;
  // How often a save or a reopen runs again after losing a race with another till before it gives up.
  static constexpr int kStockAttempts = 5;
  // Writes the header totals of the stored sale (order sending and the order note call it on their own).
  bool UpdateOpentableCounter();
  // Writes or updates the void row of line i2 under product row PSOLDid; true when it wrote none or one.
  bool Enter_Void(int PSOLDid, int i2);
  // Loads sale opentable_ID_Var (current period, else the permanent tables) into the lines and header
  // fields; returns the stored total.
  double addArrayItemsToList(bool pUpdateProductDB);
  // Reads the stored lines of sale `id` now, into a sale of their own (this screen's sale is untouched),
  // and returns the step that puts their stock back on the shelves: run inside the unit that reopens the
  // sale, so the stock returns with the sale's new state or not at all. Load the sale afterwards without
  // moving stock.
  std::function<void()> StockBackOf(int id);
  // The lost link's message for a save that did not run: the sale stays in memory as it is.
  void ReportLostLink(const QString& detail);

private:
  // The throwing forms used inside a save point. countEdit false: the header's EDITCOUNTER is left to
  // another update of the same unit.
  void WriteHeaderTotals(bool countEdit = true);
  void WriteVoid(int PSOLDid, int i2);
  void WriteClientTransaction();
  void WriteCreditLink();
  // The product row of the period that a line shares, by its twelve columns; 0 when none.
  int FindProductRow(const RProductDetails& line);
  void StoreLines(bool pUpdateProductDB, bool& headerRefused);
  // Everything one save point writes; throws on the first failure.
  void SaveUnit(bool pUpdateProductDB);
  // The sale's stock: -1 out (final save), 1 back (reopen), on the main transaction.
  void DeductStock(int direction);
  // Puts a reopened sale's stock back as one committed unit, again after a lost stock race.
  void PutStockBack();
  // After a failure: true when the store connection's server no longer answers (the link is dropped).
  static bool LinkLost();

  // The totals a header carries; a header this save point inserted already holds them as it made them,
  // and is not written a second time while they stand.
  struct RHeaderTotals {
    int Id = 0;
    platform::Currency Total, Discounted, Vat;
    QString CountryCode, Country;
    bool operator==(const RHeaderTotals&) const = default;
  };
  RHeaderTotals HeaderTotals() const;
  std::optional<RHeaderTotals> fInsertedHeader;
  int fFirstEditCounter = 1;

  std::unique_ptr<TStockChangeLog> fStockLog;
  const TFDConnection* fStockLogFor = nullptr;

  // Statements the lines of one save point run again and again, prepared once per save attempt; the
  // new-line call of this store.
  std::unique_ptr<TPreparedStatements> fStatements;
  QString fNewLineSql;
  // numRowsAffected of a statement, run through fStatements while a save point is open.
  int RunCount(const QString& sql, const QVariantList& params);
};

// The call a save point sends for each new line on `db`'s connection (soldline): the store's procedure
// where it holds the one this till would make, else the same body as a block, prepared at every save.
QString NewLineCallSql(const QSqlDatabase& db);

// The production services a sale's automatic production run calls when its store was given none of its
// own; the stock services install them at start-up. Empty: nothing is produced.
RAutoManufacture& InstalledAutoManufacture();
