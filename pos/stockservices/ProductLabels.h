#pragma once
// Shelf and product labels: the code a label shows, and the label data handed to the printing library
// as one JSON text ({"printInfo":[{...},...]}, every value a string, no white space). The rows come
// from the calling screen's grid as plain records; what the grid lacks is read per product.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "platform/Currency.h"

namespace stock {

// One product row of a calling grid.
struct RLabelRow {
  int ProductID = 0;
  QString ProductName, InvDescription, Brand, Model, Colour, Size, Flavour;
  platform::Currency RetailPrice, SpecialPrice;
  QString Quantity;  // as the grid shows it (QuantityText)
};

// What a printing command sees of its grid: whether it lists rows, its current row, and its selected
// rows in the order of its selection list.
struct RLabelGrid {
  int RowCount = 0;
  std::optional<RLabelRow> Current;
  QList<RLabelRow> Selected;
};

// The product's row as a grid of the product list shows it; nullopt when there is no such product.
std::optional<RLabelRow> ReadLabelRow(const QSqlDatabase& db, int productId);

// A quantity as text: 12 is "12", 2.5 is "2.5", null is "".
QString QuantityText(const QVariant& quantity);
// The label count proposed for a row: its quantity when that is a whole number above 0, else "1".
QString ProposedLabelCount(const QString& quantity);

// The code of the product's first BARCODE row of that type; empty when there is none.
QString ProdBarcodeType(const QSqlDatabase& db, int productId, const QString& type);
// The code a label shows when no type is asked: the first "Stock C", else "Part N", else "Cost C", else
// "Bar C"; empty when the product has none of them.
QString ProdBarcode(const QSqlDatabase& db, int productId);

// One label line: the grid row with what is read from the store for it.
struct RLabelLine {
  RLabelRow Row;
  QString ItemCode, CompanyName, SellByDays, UseByDays, Description;
  QString Count;  // "DB_Rec_Count"
};
// Reads the sell-by and use-by days, the first supplier's name, the description note and the code
// (of `codeType`, or the automatic choice when it is empty).
RLabelLine ReadLabelLine(const QSqlDatabase& db, const RLabelRow& row, const QString& codeType, const QString& count);

// The label data. A single line puts "companyName" after "FLAVOUR"; selected rows put it after
// "itemProduct".
QString LabelJson(const QList<RLabelLine>& lines, bool singleLine, const QString& currency);
// A JSON string literal of `text`.
QString JsonText(const QString& text);

}  // namespace stock
