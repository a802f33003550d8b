#include "datamanager/IndexStep.h"

#include <QtSql/QSqlQuery>

#include "shared/FDConnection.h"

const std::vector<RSpeedIndex>& SpeedIndexes() {
  static const std::vector<RSpeedIndex> indexes = {
      // Product entry: the item code of a product, its discounts, its batches, a location by name.
      {"I_BARCODE_PID", "BARCODE", "(PRODUCTID)"},
      {"I_DISCOUNT_PID", "DISCOUNT", "(PRODUCTID)"},
      {"I_DISCOUNT_CAPTION", "DISCOUNT", "(CAPTION, PAGE)"},
      {"I_PRODUCTBATCH_PID", "PRODUCTBATCH", "(PRODUCTID)"},
      {"I_LOCATION_NAME", "LOCATION", "COMPUTED BY (UPPER(LOCATION))"},
  };
  return indexes;
}

QString ApplyIndexStep(TFDConnection& connection, TFDTransaction& transaction) {
  for (const RSpeedIndex& index : SpeedIndexes()) {
    try {
      transaction.StartTransaction();
      const bool exists =
          ExecSql(connection.Db(), "select 1 from RDB$INDICES where RDB$INDEX_NAME = ?", {index.Name}).next();
      if (!exists)
        ExecSql(connection.Db(),
                QString("CREATE INDEX %1 ON %2 %3").arg(index.Name, index.Table, index.Definition));
      transaction.Commit();
    } catch (const EDatabaseError& e) {
      transaction.Rollback();
      return QString("Index %1: %2").arg(index.Name, e.Message());
    }
  }
  return QString();
}
