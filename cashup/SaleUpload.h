#pragma once
// Moving a closed sale out of the current-period tables (OPENTABLETEMP, SOLDLINKSTEMP, PRODUCTSSOLDTEMP,
// PAYMENTTEMP) into the permanent ones (OPENTABEL, SOLDLINKS, PRODUCTSSOLD, PAYMENT), with its VAT and its
// lines' amounts without VAT worked out again at the store's rate on the way.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"
#include "platform/Exception.h"

namespace cashuptool {

// Which link tables a recalculation covers: both, or only the current-period lines (a sale on its way
// out, whose number may belong to another sale in the permanent tables).
enum class TSaleLines { Both, CurrentPeriod };

// Amount x Quantity less the VAT it holds at Rate percent.
double ExclFromIncl(double Amount, int Quantity, double Rate);
// The line totals of the sale's VAT-inclusive lines; 0 when there are none or the sum is negative.
double SumVatIncTotal(const QSqlDatabase& db, int SaleID, TSaleLines lines = TSaleLines::Both);
// EXCL of every line of the sale: its total without VAT when its product is VAT-inclusive, else its total.
void RecalcLinkExcl(const QSqlDatabase& db, int SaleID, double Rate, TSaleLines lines = TSaleLines::Both);

// The store's VAT: the company row's "VAT" percentage and the factor of VAT in a VAT-inclusive amount.
struct RStoreVat {
  bool Set = false;         // a VAT text is stored
  double Rate = 15;         // percent
  double Vat = 15.0 / 115;  // Rate / (Rate + 100)
};
// Reads the company row; a text that is no number throws.
RStoreVat ReadStoreVat(const QSqlDatabase& db);

// The sale's VAT at the store's rate, after writing its lines' EXCL. Changed is true when it differs from
// TableVat at four decimals; with no VAT stored for the store, or no sale number, TableVat unchanged.
platform::Currency RecalcSaleVAT(const QSqlDatabase& db, const RStoreVat& vat, platform::Currency Total,
                                 platform::Currency TableVat, platform::Currency Discounted, int SaleID,
                                 bool& Changed, TSaleLines lines = TSaleLines::Both);

// The sale is no longer in the current-period tables: another run moved it.
class ESaleGone : public platform::Exception {
public:
  using platform::Exception::Exception;
};

// The whole move of current-period sale N under the number NewID, on the caller's transaction: claims the
// sale (its current-period header must still be there), writes the permanent header, product rows, lines
// and payments with new keys, points the sale's voids at the new product rows and deletes the
// current-period rows. Every failure throws; the caller rolls the transaction back. Lines whose product
// row is missing move with product key -1 and are named in `problems`.
void MoveSale(const QSqlDatabase& db, const RStoreVat& vat, int NewID, int N, QStringList& problems);

// Points the voids of product row OldPID at NewPID; a failure throws, named "updateVoidTable : ".
void updateVoidTable(const QSqlDatabase& db, qint64 OldPID, qint64 NewPID);

// The stand-alone cash-up's move of one sale at a time on the main connection.
class TSaleUpload {
public:
  // What the run shows in its log window, line by line.
  QStringList Memo;
  // Error rows written since the last reset.
  int gErrorcount = 0;

  // Moves current-period sale N under NewID (N itself in a first attempt) as one unit: true when it has
  // moved and is committed; false when nothing of it moved (the reason in Memo and in the error rows).
  bool Upload_Tables(int NewID, int N);
  // One error row (E_REPORT) in a unit of its own; a failure goes to Memo only.
  void LogCashupError(const QString& text);
};

}  // namespace cashuptool
