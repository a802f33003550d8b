#pragma once
// Scan capture and item entry without widgets: the look-up of a scanned code in the product list, the
// amounts as the device's regional settings write them, the create page's names, costs and codes, upload
// file names, and codes read from a camera frame or a photo.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include "warehouse/WarehouseLists.h"

namespace warehouse {

// A number as the device writes it (its decimal separator, no group separators); false when it is not one.
bool ReadAmount(const QString& text, double& value);
// The same, 0 when empty or unreadable.
double AmountOrZero(const QString& text);
bool IsInteger(const QString& text, qint64* value = nullptr);

// What a scanned code found.
struct RScannedItem {
  QString fLastScan, fProductName = QStringLiteral("Not Listed"), fItemCode, fRetailPrice = QStringLiteral("0"),
                     fInsTock = QStringLiteral("0"), fProd_GUID;
  bool Found = false;
};
// Looks the code up in the product list by its codes, then by name (ignoring case); a hit by name stores
// the product's first code. Leaves the product list on the hit.
RScannedItem FindScannedItem(TWarehouseLists& lists, const QString& code);

// The trimmed text before the first comma; the whole text, as it is, when there is none.
QString NameBeforeComma(const QString& text);
// The cost without its VAT, with exactly 4 decimals: 115 at 15 gives 100.0000.
QString CostExcludingVat(const QString& costIncl, const QString& vatPercent);
// One more than the largest stock code of the create list that is a whole number; 1 when none is.
qint64 NextStockCode(TWarehouseMemTable& createList);
// The first look-up line holding the typed text (lower case), only when it is exactly 3 characters and
// the switch is on; empty when nothing is to be completed.
QString AutoComplete(const QStringList& lookup, const QString& typed, bool enabled);

// "<folder><prefix>DDMMYYHHMMSS.csv"; a name already there gets "_1", "_2"... before ".csv", so that an
// upload never replaces another still waiting for its answer.
QString UploadFileName(const QString& folder, const QString& prefix, const QDateTime& at);

// The codes of the barcodes in an image, in the order zxing-cpp finds them.
QStringList ReadBarcodes(const QImage& image);

}  // namespace warehouse
