#pragma once
// The text files that feed the warehouse app with product data: the look-up file of the "Create" page's
// name suggestions, and the products file of the local server or the cloud (a CSV, or a zip holding one).
// Free of widgets: the main form shows what they yield.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace warehouse {

inline constexpr const char* kLookupFile = "Quelto_Warehouse_Lookup.csv";
inline constexpr const char* kLocalProductsFile = "Quelto_WHApp_Products_Local.CSV";
// A products line holds every value up to its GUID at position 33.
inline constexpr int kProductFileValues = 34;

enum class TCsvKind { String, Number };

// Trimmed; a number that is blank becomes "0", any other loses every space inside it ("1 234.50" ->
// "1234.50").
QString CleanCsvValue(const QString& pValue, TCsvKind pKind);

// The product-list columns a products line fills, by the value's position in the line.
struct RProductFileColumn {
  int Position;
  const char* Column;
  TCsvKind Kind;
};
const QList<RProductFileColumn>& ProductFileColumns();

// The lines of a text file, decoded by its byte-order mark (else UTF-8, else the Windows code page); a
// last line break does not make an empty line. Throws platform::Exception when the file cannot be read.
QStringList ReadTextLines(const QString& pPath);

// The values of one products line: split with CSV quoting, so a quoted comma stays in its value; any
// double quote left is removed.
QStringList ProductLineValues(const QString& pLine);

// The CSV file to import for pPath: the file itself, or for a zip the file of its first entry once every
// entry is unpacked beside the archive. Empty with the message to show in pError when there is none.
QString ProductFileToImport(const QString& pPath, QString& pError);

}  // namespace warehouse
