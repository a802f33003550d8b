#pragma once
// Item codes of a product (table BARCODE: barcodes, stock codes, part numbers, cost codes) and the
// layouts of barcodes that carry a price or a weight (table PERBARCODE). The main form's services
// (Store_BarCode, Remove_BarCode, Get_BarcodePrice) put their questions and messages around these.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "platform/Currency.h"

namespace stock {

// One PERBARCODE row.
struct RBarcodeLayout {
  int PerBarcodeID = 0;
  QString Flag;       // the two leading characters
  int CodeSize = 0;   // characters of the product code, from the third on
  int PriceSize = 0;  // characters of the value, ending before the check digit
  QString BarType;    // "price" or "weight"
};

// The layouts in table order.
QList<RBarcodeLayout> ReadBarcodeLayouts(const QSqlDatabase& db);

// A barcode taken apart after its layout.
struct RDecodedBarcode {
  QString Code;                  // the product-code part; empty when the text is no such barcode
  QString Type = "price";        // the layout's BARTYPE once a value was read
  std::optional<platform::Currency> Value;  // the embedded price, or the weight in kilograms
  bool BadValue = false;         // the value characters are no number (the code part still stands)
};

// Splits `barcode` by the first layout whose flag equals its first two characters (trimmed, case kept).
// Texts without a 13th character (or a blank one) and texts without a layout give an empty code. With
// `secondTry` a code size of 5 is read as 4 and 4 as 5. The check digit is not verified.
RDecodedBarcode DecodeBarcode(const QList<RBarcodeLayout>& layouts, const QString& barcode, bool secondTry);

// Display names of the code kinds in messages: "Bar C" is "Barcode" and so on; other kinds as they are.
QString CodeKindName(const QString& kind);

// What Store_BarCode has to decide before it writes.
enum class TStoreCheck { Store, Empty, AlreadyThere, Duplicate };
TStoreCheck CheckNewCode(const QSqlDatabase& db, const QString& code, const QString& kind, int productId);

// Writes a checked code: the product's LOGDATE, then the old row changed (or, without one, a new row).
void WriteCode(const QSqlDatabase& db, const QString& oldCode, const QString& code, const QString& kind,
               int productId);

// The stored code of the row to delete: the exact row, else the product's first code of that kind.
struct RCodeRow {
  int BarcodeID = 0;
  QString Code;
};
std::optional<RCodeRow> FindCodeToRemove(const QSqlDatabase& db, const QString& kind, int productId,
                                         const QString& code);
void DeleteCode(const QSqlDatabase& db, int barcodeId);

}  // namespace stock
