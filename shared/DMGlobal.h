#pragma once
// The master-data export: products, barcodes, buttons, categories, suppliers, discounts, modifiers, users
// and rights, locations, recipes, combos and the company row, written as SQL INSERT statements, one text
// file per table, into one zip archive ".PBF" that any store database can replay. It reads through a
// connection of its own, so the main transaction is left alone.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

#include "shared/FDConnection.h"

// How a column's value is written.
enum class TExportValueKind { Bare, Quoted, Date, Time, DateTime };

class TDM_Global {
public:
  TDM_Global();
  ~TDM_Global();

  // The caller sets its Database to the current database path and opens it.
  TFDConnection QueltoDBConnection{"DM_Global"};
  TFDTransaction MainTransaction{QueltoDBConnection};

  void DataModuleCreate();
  // Writes pFolder + "DDMMYYYYHHMMSS.PBF" with the 20 tables' statements and returns its name; pMessage
  // becomes "Sync completed successfully". An error throws (platform::Exception) after the text files are
  // removed; a partly written archive is removed too.
  QString ExportMasterData(const QString& pFolder, QString& pMessage);
  // Writes one table's statements to pFolder/TABLE.txt (CR LF line ends, UTF-8); returns the file name.
  QString ExportTableScript(const QString& pTable, const QString& pFolder);
  // The statements of one table, one per row, in the table's natural order.
  QStringList BuildInsertScript(const QString& pTable);

  // LEFT, NAME, PAGE and SIZE (any case) in double quotes; other names as they are.
  static QString SqlColumnName(const QString& pName);
  // One value as the statements carry it; an empty text is NULL.
  static QString SqlValue(const QVariant& pValue, TExportValueKind pKind);

  // The tables of the archive, in entry order.
  static const QStringList& ExportTables();
  // Columns a table's statements leave out: the users' access codes never leave the store.
  static QStringList LeftOutColumns(const QString& pTable);

  // Calls pLine with each statement of the table.
  void ForEachInsert(const QString& pTable, const std::function<void(const QString&)>& pLine);

  // Told before each table (tables done, all tables) and once at the end.
  std::function<void(int pDone, int pTotal)> Progress;
};

extern TDM_Global* DM_Global;
