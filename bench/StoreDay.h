#pragma once
// A busy store on one Firebird server: several tills, each a process of its own with its own connection and
// drawer, ring up and complete the same mix of sales at once (20 scanned lines, cash, card or split, a
// refund every 20 sales, a pay-out every 50, the best sellers shared by all). Afterwards the store is
// checked against what every till says it did: each sale whole, each product's stock exact, each drawer's
// cash-up totals its own, and every shift closed.
#include <QtCore/QDateTime>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <vector>

#include "platform/Currency.h"

class TFDConnection;

namespace storeday {

using platform::Currency;

// Products 1..kBestSellers sell on every till.
inline constexpr int kBestSellers = 10;
inline constexpr int kLinesPerSale = 20;
inline constexpr int kRefundEvery = 20;
inline constexpr int kPayOutEvery = 50;
inline constexpr int kStartQuantity = 100000;
inline const Currency kPayOut = Currency(7);
inline const Currency kSplitCard = Currency(50);

// The scanned code of a product.
QString Barcode(int pProduct);

// Fills a store with `pProducts` products, each with its scan code and kStartQuantity in stock. Commits.
void FillProducts(const QSqlDatabase& db, int pProducts);

// What one till did, as it reports it.
struct RTillSale {
  int Id = 0;
  QString Kind;                  // "cash", "card", "split" or "refund"
  Currency Total;                // as the till showed it (a refund's amount is positive)
  double CompletionMs = 0;
  QMap<int, int> Lines;          // product -> quantity scanned
  Currency Cash() const;         // the cash part (a refund's cash out is positive)
  Currency Card() const;
};
struct RTillReport {
  int Till = 0;
  std::vector<RTillSale> Sales;  // completed sales and refunds
  std::vector<int> PayOuts;      // TRANSACTIDs, kPayOut each
  QStringList Failures;          // what went wrong at the till
  int Retries = 0;               // units run again after an update conflict
  double WallMs = 0;             // from "go" to the last sale
  double CpuMs = 0;              // the till process's own processor time (user and system) in that span
  double ScanMs = 0;             // of the wall time: scanning and storing the lines, before the tender
  double CompletionMs = 0;       // of the wall time: completions
};

// The till process: `args` are the program's arguments after "--till". It connects, makes its sales
// screen, prints "ready", waits for a line on standard input, sells and writes its report file. Returns
// the exit code.
int RunTill(const QStringList& args);

// One run of `pTills` till processes of `pProgram` against the server database `pConnection`, each
// selling `pSales` times in a store of `pProducts`. Each till's folder lies below `pDir`.
struct RDayResult {
  std::vector<RTillReport> Tills;
  double WallMs = 0;             // from "go" to the last till's end
  QStringList Failures;          // tills that did not start, report or end cleanly
  int SalesCount() const;
  double SalesPerSecond() const;
  double CompletionPercentile(double p) const;
  int Retries() const;
  double TillCpuMs() const;      // all tills together
  double ScanMs() const;
  double CompletionMs() const;
};
RDayResult RunDay(const QString& pProgram, const QString& pConnection, const QString& pDir, int pTills, int pSales,
                  int pProducts);

// What the store holds against what the tills say.
struct RDayCheck {
  QStringList Lost;              // sales, lines, payments or pay-outs not as the till left them
  QStringList StockMismatch;     // products whose stock is not start - sold + refunded
  QStringList Drawers;           // cash-up totals or closed shifts not the drawer's own
  bool Ok() const { return Lost.isEmpty() && StockMismatch.isEmpty() && Drawers.isEmpty(); }
  QString Summary(int pMax = 20) const;
};
// Checks every sale, line, payment and pay-out and every product's stock on `db` (in a transaction of the
// caller's) against the reports.
RDayCheck CheckDay(const QSqlDatabase& db, const RDayResult& pDay, int pProducts);
// Each till's drawer: its cash-up totals since `pStart` (or its last closed shift) against its own report,
// then its shift closed and the closed shift's records checked. Adds to `pCheck`; commits each close.
void CloseAndCheckDrawers(TFDConnection& pConnection, const RDayResult& pDay, const QDateTime& pStart,
                          RDayCheck& pCheck);

}  // namespace storeday
