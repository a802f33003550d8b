#pragma once
// The receiving store's side of the goods exchange file: each row creates or updates its product with its
// codes, books its quantity (a goods row through the one invoice posting, so that "Upload invoice" never
// books it again) and is stored as a supplier-invoice line marked "IMPORT". Each row is all or nothing
// within a savepoint of its own, many rows to a commit: a row that fails is undone alone and told, and the
// run goes on. Each row's key goes in with it, so that an import run again after a lost commit or a killed
// program brings only the rows that are missing; a file imported again once its import ran through is a
// new pass, whose first invoice number takes a suffix as any repeated number does.

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>

#include "pos/purchasing/ExchangeFile.h"

class TFDConnection;
class TFDTransaction;

namespace stock {
class TStockServices;
}

namespace purchasing {

// The state of one row of the run.
struct RImportRecord {
  int SuppID = 0;
  int PID = 0;
  int CatID = 0;
  QString InvNo;  // the number the row is stored under
};

struct RImportOptions {
  bool UpdateRetail = false;
  int UserID = 0;
  double TaxPercent = 15;  // VAT and taxes a VAT-inclusive cost carries
  QDateTime Now;           // the run's time: its stock sheet is named after it
  // Called inside each row's unit after its writes (tests put a failure here).
  std::function<void(int pRow, const QSqlDatabase& db)> RowWritten;
  std::function<void(int pDone, int pTotal)> Progress;
  // How long the rows' writes run before they commit.
  int CommitEveryMs = 200;
};

// A row's key: a digest of every column the file gives it (its port key, batch and export date among them).
QString ImportRowKey(const RPortItem& pRow);

// What the store holds of the rows before a run: the pass they go in with, and the rows of it already in.
struct RImportPlan {
  QString Run;           // the import of the pass, resumed or new
  int Pass = 1;
  bool Resumed = false;  // an import of these rows that did not run through goes on
  QStringList Keys;      // per row
  QStringList Stored;    // per row: the number it is stored under in this pass; empty while it is to import
  // The numbers the pass gave the file's invoice numbers so far.
  QHash<QString, QString> Numbers;
  int AlreadyIn() const;
  // The number the row's invoice went in under in this pass; empty when none of its lines went in yet.
  QString NumberFor(int pRow, const QList<RPortItem>& pRows) const;
};

// The pass of `rows`: a new one when none of them went in yet or when the import of their last pass ran
// through, else the last pass, resumed. Reads only.
RImportPlan PlanImport(const QSqlDatabase& db, const QList<RPortItem>& rows);

// N itself when no supplier-invoice line carries it (without regard to case), else the first of N_1 ...
// N_99 that none carries; N when all are taken.
QString FreeInvoiceNumber(const QSqlDatabase& db, const QString& pNumber);

// The category under "MAIN" (both made when missing); returns pName upper-cased.
QString EnsureImportCategory(const QSqlDatabase& db, const QString& pName);

// The sheet of the run, "IMPORT  " and its time.
QString ImportSheetName(const QDateTime& pNow);

// The product side of one row: supplier, product, codes, link and stock sheet line. False when the row is
// a product export and so gets no supplier-invoice line.
bool ImportPortProduct(stock::TStockServices& pServices, const QSqlDatabase& db, const RPortItem& pRow,
                       RImportRecord& pRec, const RImportOptions& pOptions);
// Stores the row as a supplier-invoice line and posts it to its product once.
qint64 AddImportedGoodsLine(stock::TStockServices& pServices, const QSqlDatabase& db, const RPortItem& pRow,
                            const RImportRecord& pRec, const RImportOptions& pOptions);

struct RImportOutcome {
  int Imported = 0;    // rows that went in now
  int Skipped = 0;     // rows found in already
  QList<int> Failed;   // rows that did not go in, in order
  int FailedRow = -1;  // the first of them
  QString Error;       // its error; empty when every row is in
};

// Imports `rows` in their order with the pass `pPlan` (PlanImport of the same rows), the first invoice
// under pFirstNumber (the number already agreed) unless the pass gave it one already, on the connection.
// Rows of the pass found in already are passed over. Once every row is in, the pass has run through.
// Starts no transaction again afterwards.
RImportOutcome ImportPortItems(TFDConnection& c, TFDTransaction& t, stock::TStockServices& pServices,
                               const QList<RPortItem>& rows, const RImportPlan& pPlan, const QString& pFirstNumber,
                               const RImportOptions& pOptions);

}  // namespace purchasing
