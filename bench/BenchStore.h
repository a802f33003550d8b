#pragma once
// A benchmark's own store: a connection open on a private copy of the template database
// (testsupport::CopyTemplateStoreDatabase).
#include <QtCore/QString>
#include <memory>

#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace benchstore {

// A connection named `name` open on the database `database` (a file or a server's connection string).
inline std::unique_ptr<TdmDBConnection> OpenStore(const QString& database, const QString& name) {
  auto db = std::make_unique<TdmDBConnection>(nullptr, name);
  db->QueltoDBConnection.Database = database;
  db->QueltoDBConnection.Open();
  return db;
}

}  // namespace benchstore
