#pragma once
// Making a new store database: the one way any program or test gets one.

#include <QtCore/QString>
#include <functional>

// Progress of long work: step done, steps in all, what is being done.
using ProgressFn = std::function<void(int done, int total, const QString& what)>;

// Creates an empty Firebird database file (UTF8, dialect 3, page size 16384) at `path` (a local path or
// "host/port:path") with the installation's administrator account, and the installation's secrets
// (files/secrets.ini) when this program folder has none. Throws EDatabaseError, also when the file exists
// already.
void CreateEmptyDatabase(const QString& path);

// Creates a new store database at `path` with the whole store schema and the version row.
void CreateStoreDatabase(const QString& path, const ProgressFn& progress = {});

// The database version a new store database carries.
QString StoreDatabaseVersion();
