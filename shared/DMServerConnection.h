#pragma once
// The server data module: a client terminal's second connection, to the store database of the server PC.
// Created on demand into one global variable, used and freed by the same caller.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

#include "shared/FDConnection.h"

class TDMServer {
public:
  TDMServer();
  ~TDMServer();

  TFDConnection QueltoDBServer;
  // The server database in Firebird form (host, optional port, path); set by every user after creation.
  QString fServerPath;

  void DataModuleCreate();
  void DataModuleDestroy();
  // Connects and checks the server's company row (YourKey 1). pMessage gets the outcome: the server's
  // database version when pPrompt is set, else empty on success, or the reason of the failure.
  bool MakeTheConnection(QString& pMessage, bool pPrompt);
  void CloseTheConnection();
  // Replaces this terminal's master data with the server's: checks the connection, the database versions
  // and that the server is another database, copies the master tables and raises the local generators to
  // the copied keys. The main transaction's work is committed first; the copy runs on a connection and in
  // a transaction of its own and commits whole. True with "Sync completed successfully"; false with the
  // reason when a check fails (nothing local changed). A database error during the copy rolls the whole
  // copy back and throws EDatabaseError; the main transaction is open again in every case.
  bool SyncWithServer(QString& pMessage);
  // Told before each table is copied (its name, the tables done, all tables) and once at the end.
  std::function<void(const QString& pTable, int pDone, int pTotal)> Progress;

  // The master tables copied, in order.
  static const QStringList& SyncTables();
};

extern TDMServer* DMServer;
