#pragma once
// What the stock item editor's menu commands read and write, apart from the widgets: the product note,
// the lines of the document on the invoice panel, the average received cost, the barcode layouts of the
// "Barcode flags" dialog and the fixed list of packaging units. Reads and writes run on the connection
// given; the callers hold the transaction (a write unit for the writes). Database errors reach the caller.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "platform/Currency.h"

namespace stock {

// --- The product note (DESCRIPTION, TABLEID = the product) ---
// The note of the product's row; nullopt when the product has none.
std::optional<QString> ProductNote(const QSqlDatabase& db, int pProductID);
// Changes the note of the product's row, or inserts the row with a key from the table's generator.
void StoreProductNote(const QSqlDatabase& db, int pProductID, const QString& pNote);

// The product of that name: exactly as given, or ignoring letter case; nullopt when there is none.
std::optional<int> ProductIdByName(const QSqlDatabase& db, const QString& pName, bool pIgnoreCase);
// True when the product has a recipe or link row.
bool HasLinkRows(const QSqlDatabase& db, int pProductID);
// Sets the product's "has links" flag.
void SetLinkedFlag(const QSqlDatabase& db, int pProductID);

// --- The document on the invoice panel ---
struct RDocumentLine {
  qint64 GoodsID = 0;
  int ProductID = 0;
  QString ProductName;
  double Quantity = 0;
};
// The lines of the document of that number (ignoring letter case) that are credit notes or not as the
// credit box says ("yes"/"no"), in the order captured.
QList<RDocumentLine> DocumentLines(const QSqlDatabase& db, const QString& pNumber, const QString& pCreditNote);

// The plain average of the cost prices of every goods-received line of the product; nullopt without one.
std::optional<double> AverageReceivedCost(const QSqlDatabase& db, int pProductID);

// --- The frame construction's picture line ---
// The code a picture line carries: the stock code, else the barcode, else the part number (each trimmed).
QString FramePictureCode(const QString& pStockCode, const QString& pBarcode, const QString& pPartNumber);
// The shop print total after adding the retail: the retail alone when the total is empty or no number.
QString AddToPrintTotal(const QString& pTotal, platform::Currency pRetail);

// --- Barcode layouts (PERBARCODE) ---
struct RNewBarcodeFlag {
  QString Flag, CodeSize, PriceSize;
  bool Weight = false;  // "Weight Size" chosen
};
// Why the layout cannot be added ("Enter barcode flag", ...); nullopt when it may be.
std::optional<QString> CheckBarcodeFlag(const QSqlDatabase& db, const RNewBarcodeFlag& pFlag);
// Adds a checked layout with a key from the table's generator; returns the key.
int InsertBarcodeFlag(const QSqlDatabase& db, const RNewBarcodeFlag& pFlag);
// Deletes the layout; false when it was not there.
bool DeleteBarcodeFlag(const QSqlDatabase& db, int pPerBarcodeID);

// --- Packaging units ---
// The entries of the "Packaging Unit" list: the code, a space, the name and description.
const QStringList& PackagingUnits();
// The code of an entry: its text up to the first space.
QString PackagingUnitCode(const QString& pEntry);

}  // namespace stock
