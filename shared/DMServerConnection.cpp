#include "shared/DMServerConnection.h"

#include <QtSql/QSqlQuery>

TDMServer* DMServer = nullptr;

TDMServer::TDMServer() : QueltoDBServer("QueltoDBServer") { DataModuleCreate(); }

TDMServer::~TDMServer() { DataModuleDestroy(); }

void TDMServer::DataModuleCreate() { fServerPath.clear(); }

void TDMServer::DataModuleDestroy() { CloseTheConnection(); }

bool TDMServer::MakeTheConnection(QString& pMessage, bool pPrompt) {
  pMessage.clear();
  if (fServerPath.isEmpty()) {
    pMessage = "Server path is not set";
    return false;
  }
  try {
    QueltoDBServer.Close();
    QueltoDBServer.Database = fServerPath;
    QueltoDBServer.Open();
    QSqlQuery q = ExecSql(QueltoDBServer.Db(), "select DBVERSION from YOURINFO where YOURKEY = ?", {1});
    if (!q.next()) {
      pMessage = "Server information was not found";
      return false;
    }
    if (pPrompt) pMessage = q.value(0).toString();
    return true;
  } catch (const platform::Exception& e) {
    pMessage = e.Message();
    return false;
  }
}

void TDMServer::CloseTheConnection() {
  if (QueltoDBServer.Connected()) QueltoDBServer.Close();
}
