#pragma once
// Each new online order becomes an open sale of the store: its products are read from the poll's reply,
// found in the store by name, written as a transaction file of sale and kitchen-order rows, and handed to
// the local application server, which opens the sale with its kitchen order. The outcome is logged in
// INTEGRATION_LOG with the reply as the order document, and the integration's last order number moves on
// only over orders that are handled, so an order that failed comes again with the next poll.
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <array>
#include <functional>

#include "platform/Currency.h"

class TMainForm;

namespace tillorder {

using platform::Currency;

// One product of the order being processed.
struct RProducts {
  QString ProductName;
  Currency RetailPrice;
  double Quantity = 0;
  QString SKU;
  bool Canceled = false;
};

// What reading an order's products gave: the products, and the status lines and message the window shows.
struct RExtracted {
  bool Ok = false;
  QList<RProducts> Products;
  QStringList StatusLines;
  QString Message;
};

// The products of order `pOrderNo` in a poll reply: the marketplace's XML list for "caselot", the JSON
// list of the online-order service for any other type.
RExtracted ExtractOrderProducts(const QString& pReply, const QString& pOrderNo, const QString& pType);

// The store's product of that name (stock::FindProductByName): its GUID and id as texts, both empty when no
// product has the name.
struct RFoundProduct {
  QString GUID;
  QString ProductID;
};
RFoundProduct FoundProduct(const QSqlDatabase& db, const QString& pName);

// A column of the order-row table: its name and width (0 for the running row number).
struct RColumn {
  const char* Name;
  int Width;
};
inline constexpr int kColumns = 45;
const std::array<RColumn, kColumns>& Columns();
// The width of TABLENUMBER: an order number and type longer than this cannot be given to the server.
inline constexpr int kTableNumberWidth = 20;

// The order rows of one order (the in-memory table `mtStockTake`), in the order they were added.
class TOrderScanTable {
public:
  // Empties the table.
  void ClearOrderScanTable();
  // Adds a row of the 44 values of the columns after MemIndex (GUID first; its own value is replaced by
  // the GUID rule): the first row of an order takes the order's GUID and starts the running number at 0,
  // a later row takes the GUID of the row before it, and a kitchen-order ("orders") row an empty one.
  // Values longer than their column are cut to its width.
  bool AddOrderScanRow(QStringList pValues, const QString& pOrderGuid);
  // The "pos" (sale line) and "orders" (kitchen-order line) row of a product.
  static QStringList SaleRow(const RProducts& p, const QString& pTableNumber, const QString& pTimeStamp,
                             const RFoundProduct& pFound);
  static QStringList KitchenRow(const RProducts& p, const QString& pTableNumber, const QString& pTimeStamp,
                                const QString& pGroupGuid);

  int RowCount() const { return int(fRows.size()); }
  // A row's 45 values, MemIndex first.
  const QStringList& Row(int i) const { return fRows.at(i); }
  qint64 RunningIndex() const { return fGlobal_Scan_Index; }

  // The transaction file: the header, then the rows from the last added to the first, each value's commas
  // turned into points and quoted when it holds a blank, a control character or a quote; CR LF lines.
  QStringList CsvLines() const;
  // The scan cache in our own JSON layout: {"columns": [...], "rows": [[...], ...]}.
  QByteArray CacheJson() const;

private:
  QList<QStringList> fRows;
  qint64 fGlobal_Scan_Index = 0;
};

// "DD/MM/YYYY hh:mm:ss.zzz" cut to 20 characters, as the rows' TIMESTAMP and VOIDDATE take it.
QString RowTimeStamp(const QDateTime& pAt);
// A quantity as the file writes it: a point, no thousands separators, no trailing zeros ("1.5", "2").
QString DecimalText(double pValue);

// How one order ended.
enum class TOrderOutcome {
  Created,        // the local server opened the sale
  Exists,         // the local server already holds it
  Refused,        // the local server answered with another text
  TooLong,        // the order number and type do not fit the table number
  NotRead,        // the products could not be read; nothing was sent
  Unreachable,    // the local server did not answer; nothing was sent or logged
  Failed,         // the connection or the call failed; nothing was logged
};

struct ROrderResult {
  TOrderOutcome Outcome = TOrderOutcome::NotRead;
  QStringList StatusLines;  // for the window's status line, in order
  QString Message;          // a message box, when there is one
  QString FileToShow;       // the transaction file to open for the user (a new refusal)
  QString CsvPath;          // the file that was written
  QString Error;            // the failure of a Failed order
};
// An order that lets the last order number move on.
inline bool Handled(TOrderOutcome o) { return o == TOrderOutcome::Created || o == TOrderOutcome::Exists; }

// What processing needs from the till, read on the screen's thread before the work starts.
struct RSettings {
  QString Host;          // the local application server
  int Port = 0;
  QString Password;      // the local server's client password; never logged or shown
  QString WarehouseID;   // "WAREHOUSE_SYNC_ID" of the company information
  QString WorkFolder;    // the program's temp folder, with its separator
  int ConnectTimeoutMs = 4000;
  int CallTimeoutMs = 30000;
};

// The till's values: the local server's address of the integration register, its client password, the
// company's warehouse id and the program's temp folder. On the screen's thread.
RSettings TillSettings(TMainForm& pMain);

// One order, on the connection `db`, inside a unit the caller commits: the rows, the two cache files, the
// transaction file, the upload and the log rows. `pMoveLastOrder`: this order may move the integration's
// last order number (no earlier order of the poll failed). Throws nothing: a store error or a lost
// connection is a Failed result whose writes the caller rolls back.
ROrderResult ProcessOnlineOrder(const QSqlDatabase& db, const RSettings& pSettings, const QString& pReply,
                                const QString& pOrderNo, const QString& pType, bool pMoveLastOrder);

// The orders of one poll, taken one after the other as the window reads them, each its own unit of work
// off the screen's thread while the screen keeps painting. The last order number moves on over the run of
// handled orders and stops at the first that is not; an unreachable server or a failed call ends the run.
class TOrderRun {
public:
  TOrderRun(RSettings pSettings, QString pReply, QString pType);
  // Takes the next order; nothing once the run has ended.
  ROrderResult Take(const QString& pOrderNo);
  // The last order number the run moved to; empty when it did not move.
  const QString& LastHandled() const { return fLastHandled; }
  bool Ended() const { return fEnded; }

private:
  RSettings fSettings;
  QString fReply, fType, fLastHandled;
  bool fMoving = true;
  bool fEnded = false;
};

// A whole poll's orders through one run; `pProgress` gets the number done after each.
struct RPollResult {
  QList<ROrderResult> Orders;
  QString LastHandled;
  bool Ended = false;
};
RPollResult ProcessOnlineOrders(const RSettings& pSettings, const QString& pReply, const QStringList& pOrderNos,
                                const QString& pType, const std::function<void(int done, int total)>& pProgress);

// Opens the transaction file for the user; tests replace it.
extern std::function<void(const QString& path)> ShowFile;
// Whether the local server answers at all (a TCP connect within the settings' time-out); tests replace it.
extern std::function<bool(const RSettings&)> ServerReachable;

}  // namespace tillorder
