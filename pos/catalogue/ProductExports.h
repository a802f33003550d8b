#pragma once
// The counter scales' PLU file "4custa.prn" and the product lists the inventory screen exports as CSV:
// the records as plain functions of their rows, and the one statement behind each list.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"

namespace inventory {

// One product sold by price- or weight-embedded barcode.
struct RScaleRow {
  QString ProductName;
  platform::Currency RetailPrice;
  QString SellByDays;  // as text; empty when unset
  QString ItemCode;    // the first code by type order; empty: no record
  QString WtQty;       // the first 'Cost C' code
};

enum class TScaleLayout { Digi, Slp };
// "slp" (any case) is the SLP layout; anything else Digi.
TScaleLayout ScaleLayoutOf(const QString& pLayout);

// One record of the file, without its line end; pNameWidth is the registry's `4CustProdName`.
QString ScaleRecord(const RScaleRow& pRow, const QString& pFlag, int pNameWidth, TScaleLayout pLayout);
// The records of the rows that have an item code, in their order.
QStringList ScaleLines(const QList<RScaleRow>& pRows, const QString& pFlag, int pNameWidth, TScaleLayout pLayout);
// The file's bytes: Windows-1252, every line (the last too) ended by CR LF.
QByteArray ScaleFileBytes(const QStringList& pLines);
// The products with `PERBARCODE` true, in the database's order, and the flag of the first `PERBARCODE` row.
QList<RScaleRow> ReadScaleRows(const QSqlDatabase& db, QString& pFlag);

// The CSV lists of the product exports.
enum class TProductList { RetailPrices, Quantities, SpecialPrices, ItemCodeRows, ItemCodesGrouped, Cascade, ButtonLinks };
struct RProductListInfo {
  QString Title;
  QString FileName;
};
RProductListInfo ProductListInfo(TProductList pList);
// The one statement of the list; its column names are the CSV's column titles (the grouped item codes'
// statement reads the codes one per row, laid out in columns by ReadProductList).
QString ProductListSql(TProductList pList);
struct RProductListRows {
  QStringList Fields;
  QList<QVariantList> Rows;
};
// The list as the CSV shows it: its column titles and its rows, read by its one statement.
RProductListRows ReadProductList(const QSqlDatabase& db, TProductList pList);

}  // namespace inventory
