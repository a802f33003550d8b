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
  // The next key of table pTableName on `db`, the one look-up every new row's key comes from: the generator
  // "GEN_" + table + "_" + first column, or "GEN_" + first column when that is longer than 31 characters or
  // does not exist, and GEN_TRANSACTID for a TRANSACTID key. Advances the generator, read as 64 bits. A
  // value the key column cannot hold (or below 0) throws, naming the generator; database errors reach the
  // caller. What the catalogue said is remembered while the connection stays open.
  static qint64 GetNextGenValue(const QString& pTableName, const QSqlDatabase& db);
  // The number of rows the data set yields.
  qint64 GetDatasetRecordCount(TDataSet* pDataSet);
  // Raises the generators of list 1 (master data and payments) or 2 (tables whose keys a client terminal
  // takes from the server) to their tables' highest keys and commits; "" on success, else the error message.
  QString ResetSyncGenerators(int pNum);

  // The tables (key column) of each re-alignment list, in order.
  static const QList<QPair<QString, QString>>& SyncGeneratorList(int pNum);
};

// The one global instance, created first at start-up.
extern TdmDBConnection* dmDBConnection;

// GetNextGenValue by table name, as the services that take a table and a connection call it.
qint64 NextGeneratorValue(const QString& tableName, const QSqlDatabase& db);

// Raises pGenerator (by default "GEN_" + table + "_" + key column) to the highest pKeyColumn of pTable when
// it is below it, in one statement; a generator already past it stays. It is never lowered, not even for a
// moment, so another till drawing keys meanwhile never gets one already used. Generators are not
// transactional: the raise stands whatever becomes of the transaction it ran in.
void RaiseGeneratorToHighestKey(const QSqlDatabase& db, const QString& pTable, const QString& pKeyColumn,
                                const QString& pGenerator = QString());
