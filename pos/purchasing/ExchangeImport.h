#pragma once
// The receiving store's side of the goods exchange file: each row creates or updates its product with its
// codes, books its quantity (a goods row through the one invoice posting, so that "Upload invoice" never
// books it again) and is stored as a supplier-invoice line marked "IMPORT". Each row is one write unit:
// a failure stops the run at that row, with the rows before it kept whole and nothing of that row written.

#include <QtCore/QDateTime>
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
};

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
  int Imported = 0;    // rows committed
  int FailedRow = -1;  // the row that stopped the run
  QString Error;       // empty when every row went in
};

// Imports `rows` in their order, the first under pFirstNumber (the number already agreed), one write unit
// per row on the connection.
RImportOutcome ImportPortItems(TFDConnection& c, TFDTransaction& t, stock::TStockServices& pServices,
                               const QList<RPortItem>& rows, const QString& pFirstNumber,
                               const RImportOptions& pOptions);

}  // namespace purchasing
