#pragma once
// Set-up writes on a scratch store that BulkFill does not cover: writes made without waiting for the disk
// at every page (a change every row gets, the sweep after it), and a table's plain indexes off while it is
// filled where the only trigger reading it does so through its primary key. The store's write mode and
// indexes are put back afterwards, so that what a benchmark then measures runs on what it had.
#include <functional>

#include "bench/BulkFill.h"

namespace benchstore {

// Runs `work` (which starts and commits its own transactions on `connection`) with async writes, and then
// puts forced writes back when they were on, also when `work` throws. An embedded attachment keeps the
// write mode it was opened with, so the connection is opened again after each change: else the fill would
// still wait for the disk, and the measured runs after it would not.
inline void WithAsyncWrites(TFDConnection& connection, const std::function<void()>& work) {
  const bool forced = bulkfill::ForcedWrites(connection);
  if (!forced) return work();
  const DbCredentials credentials = StoreDbCredentials(connection.Database);
  const auto mode = [&](bool on) {
    connection.Close();
    FbSetForcedWrites(connection.Database, on, credentials);
    connection.Open();
  };
  mode(false);
  try {
    work();
  } catch (...) {
    mode(true);
    throw;
  }
  mode(true);
}

// Runs `work` with `table`'s active plain (non-constraint) indexes inactive, and makes them active again
// afterwards, also when `work` throws. BulkFill keeps every index of a table that a trigger reads; this is
// for a table read only through its primary key (PRODUCT: the supplier-link name key looks its product up
// by PRODUCTID), whose constraint indexes stay on.
inline void WithPlainIndexesOff(TFDConnection& connection, const QString& table, const std::function<void()>& work) {
  QStringList indexes;
  {
    TFDTransaction t(connection);
    t.StartTransaction();
    indexes = bulkfill::Column(connection.Db(),
                               "select RDB$INDEX_NAME from RDB$INDICES i where RDB$RELATION_NAME = ? and "
                               "coalesce(RDB$SYSTEM_FLAG, 0) = 0 and coalesce(RDB$INDEX_INACTIVE, 0) = 0 and "
                               "not exists (select 1 from RDB$RELATION_CONSTRAINTS c where c.RDB$INDEX_NAME = "
                               "i.RDB$INDEX_NAME)",
                               {table});
    t.Commit();
  }
  QStringList off, on;
  for (const QString& index : indexes) {
    off << QString("alter index %1 inactive").arg(index);
    on << QString("alter index %1 active").arg(index);
  }
  bulkfill::Ddl(connection, off);
  try {
    work();
  } catch (...) {
    try {
      bulkfill::Ddl(connection, on);
    } catch (...) {
    }
    throw;
  }
  bulkfill::Ddl(connection, on);
}

}  // namespace benchstore
