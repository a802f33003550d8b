#pragma once
// A benchmark's own store: a connection open on a private copy of the template database
// (testsupport::CopyTemplateStoreDatabase).
#include <QtCore/QFile>
#include <QtCore/QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/BenchServer.h"
#include "datamanager/IndexStep.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/StoreDb.h"

namespace benchstore {

// A connection named `name` open on the database `database` (a file or a server's connection string).
inline std::unique_ptr<TdmDBConnection> OpenStore(const QString& database, const QString& name) {
  auto db = std::make_unique<TdmDBConnection>(nullptr, name);
  db->QueltoDBConnection.Database = database;
  db->QueltoDBConnection.Open();
  return db;
}

// A connection named `name` on a copy of the store file of `from` at `path`: a filled store copied instead of
// filled again. `from` is closed while its file is copied, so that the copy holds every page it wrote, and is
// open again afterwards when it was open before. A file that cannot be copied ends the run.
inline std::unique_ptr<TdmDBConnection> OpenCopyOf(TdmDBConnection& from, const QString& path, const QString& name) {
  TFDConnection& source = from.QueltoDBConnection;
  const bool wasOpen = source.Connected();
  source.Close();
  QFile::remove(path);
  const bool copied = QFile::copy(source.Database, path);
  if (wasOpen) source.Open();
  if (!copied) {
    std::fprintf(stderr, "could not copy the store %s to %s\n", qPrintable(source.Database), qPrintable(path));
    std::abort();
  }
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return OpenStore(path, name);
}

// A connection named `name` on a fresh copy of the template database at `path`, with the updater's
// indexes in place as a store in use has them (what the index step did goes to standard error).
// `asyncWrites`: the scratch copy without forced writes, so that a fill of a million rows is bound by the
// work and not by the disk's flushes.
inline std::unique_ptr<TdmDBConnection> OpenIndexedCopy(const QString& path, const QString& name,
                                                        bool asyncWrites = false) {
  testsupport::CopyTemplateStoreDatabase(path);
  if (asyncWrites) benchserver::RunTool("gfix", {"-user", "SYSDBA", "-write", "async", path});
  auto db = OpenStore(path, name);
  const QString indexes = ApplyIndexStep(db->QueltoDBConnection, db->MainTransaction);
  if (!indexes.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(indexes));
  return db;
}

// Runs `block`, a statement taking a first and a last row number, over the rows `first` to `last`, 50,000
// rows a transaction, so that a fill of a million rows never holds one huge transaction.
inline void FillInBlocks(TdmDBConnection& db, const char* block, int first, int last) {
  for (int from = first; from <= last; from += 50000) {
    db.MainTransaction.StartTransaction();
    ExecSql(db.QueltoDBConnection.Db(), block, {from, std::min(last, from + 49999)});
    db.MainTransaction.Commit();
  }
}

}  // namespace benchstore
