#pragma once
// A benchmark's own store: a connection open on a private copy of the template database
// (testsupport::CopyTemplateStoreDatabase).
#include <QtCore/QString>
#include <algorithm>
#include <memory>

#include <cstdio>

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
