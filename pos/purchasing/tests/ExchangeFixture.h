#pragma once
// The register's fixture stores rows under keys of their own: the generators the import and the export
// draw from are raised past them, as the schema updater does on a store in use.
#include <QtSql/QSqlDatabase>

#include "shared/DBConnectionModU.h"

namespace exchangetest {

inline void RaiseStoreKeys(const QSqlDatabase& db) {
  const char* keys[][2] = {{"GOODSRECIEVED", "GOODSID"}, {"PRODUCT", "PRODUCTID"},   {"SUPPLIER", "SUPPLIERID"},
                           {"CATEGORY", "CATEGORYID"},   {"BARCODE", "BARCODEID"},   {"RELATEDSUPPP", "RELATEDSUPPPID"},
                           {"PORTITEMS", "PORTID"}};
  for (auto& k : keys) RaiseGeneratorToHighestKey(db, k[0], k[1]);
}

}  // namespace exchangetest
