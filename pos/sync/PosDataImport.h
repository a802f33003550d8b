#pragma once
// The POS data of another store (its master-data export) taken into this one. The export's text files are
// never run: each statement is read as the INSERT the export writes (a table of the export, its own
// columns, literal values) and replayed with its values bound. Anything else refuses the whole file.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtSql/QSqlDatabase>

#include <functional>
#include <optional>

namespace cloudsync {

struct RInsertRow {
  QStringList Columns;  // upper case, without quotes
  QVariantList Values;  // text, or null
};

// Every statement of one entry's text, which must all insert into pTable; throws platform::Exception
// naming what is wrong (a second statement in a line, another table, a function call, an unclosed text).
QList<RInsertRow> ReadInsertScript(const QString& pText, const QString& pTable);
// The same, one row at a time as it is read: a large table's script is not held as rows.
void ForEachInsertRow(const QString& pText, const QString& pTable, const std::function<void(const RInsertRow&)>& pRow);

struct RPosDataEntry {
  QString Table;
  QList<RInsertRow> Rows;
};
struct RPosDataOptions {
  bool ImportUsers = false;     // ACCESS and USERS
  bool ImportYourInfo = false;  // YOURINFO
};
// The entries of the export file pFile worth taking in, read whole; throws platform::Exception for a file
// that is not such an export (and names the entry).
QList<RPosDataEntry> ReadPosDataFile(const QString& pFile, const RPosDataOptions& pOptions);

// Replaces each entry's table with its rows inside the caller's unit: the columns are checked against the
// table first, the users keep their stored codes, the key generators are raised to the highest keys and
// every product keeps the quantity it had here.
void ApplyPosData(const QSqlDatabase& pDb, const QList<RPosDataEntry>& pEntries);

// The components of every recipe-made product whose first recipe row is not of make type "units", once
// each: what such a product holds follows from them at the main store.
QList<int> RecipeComponentsToRework(const QSqlDatabase& pDb);

}  // namespace cloudsync
