#pragma once
// Set-up writes on a scratch store that BulkFill does not cover: writes made without waiting for the disk
// at every page (a change every row gets, the sweep after it: WithAsyncWrites), and a table's plain indexes
// off while it is filled where the only trigger reading it does so through its primary key. The store's write mode and
// indexes are put back afterwards, so that what a benchmark then measures runs on what it had.
#include <functional>

#include "bench/BulkFill.h"

namespace benchstore {

// Runs `work` with `table`'s active plain (non-constraint) indexes inactive, and makes them active again
// afterwards, also when `work` throws. BulkFill keeps every index of a table that a trigger reads; this is
// for a table read only through its primary key (PRODUCT: the supplier-link name key looks its product up
// by PRODUCTID), whose constraint indexes stay on.
inline void WithPlainIndexesOff(TFDConnection& connection, const QString& table, const std::function<void()>& work) {
  QStringList off, on;
  {
    TFDTransaction t(connection);
    t.StartTransaction();
    bulkfill::IndexSwitch(bulkfill::PlainIndexes(connection.Db(), {table}), off, on);
    t.Commit();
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
