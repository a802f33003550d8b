#pragma once
// The connection data module: the program's one connection to the store database, its main transaction,
// new record keys from the database's generators, record counts, and the re-alignment of the generators
// of copied tables.

#include <QtCore/QObject>
#include <functional>

#include "shared/DataSet.h"
#include "shared/FDConnection.h"

class TdmDBConnection : public QObject {
  Q_OBJECT
public:
  // The global module uses the connection name "CashRegister"; others (tests, tools) pass their own.
  explicit TdmDBConnection(QObject* owner = nullptr, const QString& connectionName = QStringLiteral("CashRegister"));
  ~TdmDBConnection() override;

  TFDConnection QueltoDBConnection;
  TFDTransaction MainTransaction;
  // Stored procedures the product and button-file imports run on the main transaction.
  static constexpr const char* fButtonImport = "P_INSERTBUTTONS";
  static constexpr const char* fStoredProc = "P_INSERTPRODUCT";
  // True on a client terminal, which takes the keys of shared tables from the server database.
  bool fClient_Terminal = false;
  // Where a client terminal's server database is ("host/port:path"); reads files/setup.ini unless replaced.
  std::function<QString()> ServerPath;

  void DataModuleCreate();
  void DataModuleDestroy();

  // The next key of the table behind `pDataSet`: from the server database when both the argument and
  // fClient_Terminal are true, else from this database. -1 for a data set that is no table.
  qint64 GetNextGenValue(TDataSet* pDataSet, bool pGetServer_CientTerminal);
  // The number of rows the data set yields.
  qint64 GetDatasetRecordCount(TDataSet* pDataSet);
  // Re-aligns the generators of list 1 (master data and payments) or 2 (tables whose keys a client terminal
  // takes from the server) to the highest keys and commits; "" on success, else the error message.
  QString ResetSyncGenerators(int pNum);

  // The tables (key column) of each re-alignment list, in order.
  static const QList<QPair<QString, QString>>& SyncGeneratorList(int pNum);
};

// The one global instance, created first at start-up.
extern TdmDBConnection* dmDBConnection;

// The generator look-up of a table data set on `db`: "GEN_" + table + "_" + first column, or "GEN_" +
// first column when that is longer than 31 characters or does not exist, or GEN_TRANSACTID for a
// TRANSACTID key. Advances the generator it reads. -1 for a data set that is no table. A value the key
// column cannot hold (or below 0) throws, naming the generator; database errors reach the caller.
qint64 NextDataSetGeneratorValue(TDataSet* pDataSet, const QSqlDatabase& db);
// The same for a table given by name, without the TRANSACTID rule.
qint64 NextGeneratorValue(const QString& tableName, const QSqlDatabase& db);
