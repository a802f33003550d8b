#pragma once
// Stock sheets found by name or made, for every program that writes sheet lines (the till's stock
// services, the cloud import): one sheet per name, however many tills ask for it at once.

#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>

namespace stock {

// A stock sheet as FindOrMakeStockSheet makes it when its name is new.
struct RStockSheet {
  QString Type;
  QString Status;  // "Pending", "Complete", "Canceled"
  QString Name;
  QString FromLocation, ToLocation, OutLocation;
  QString Description;
  bool IsTemplate = false;
};

// The sheet named pSheet.Name (trimmed), the first by key when there are several. When there is none, every
// sheet not locked yet is locked and the sheet is made (locked itself only as a snapshot, locations upper
// case, a new GUID), its key from pNewKey. Sheets are made one at a time: the company row is taken first, so
// a second connection asking for the same new name waits for the first and then meets an update conflict,
// finding the first one's sheet when its write unit runs again. Writes on db's transaction, commits nothing.
int FindOrMakeStockSheet(const QSqlDatabase& db, const RStockSheet& pSheet, const std::function<qint64()>& pNewKey);

// pName (trimmed), or when a sheet holds it already the name with " 2", " 3" and so on after it: the first
// one no sheet holds. Takes the sheet lock of FindOrMakeStockSheet first, so the name stays free for this
// transaction's sheet. For a sheet that must be a new one (a snapshot), never another's.
QString FreeStockSheetName(const QSqlDatabase& db, const QString& pName);

// True for the kinds of a snapshot of the stock ("snapShotAll", "snapShotItems").
bool IsSnapshotSheet(const QString& pType);

}  // namespace stock
