// The request thread's links: the reachability check, the server-method channel to the cloud server, the
// opening step and the thread's own store connection.
#include <QtCore/QAtomicInteger>
#include <QtCore/QDir>
#include <QtNetwork/QTcpSocket>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ServerProxyU.h"

namespace {

// The channel's wait for a connection and for each call (the cloud link's "Connection Timeout").
constexpr int kConnectionTimeoutMs = 30000;

}  // namespace

QString TLoadThread::CloudCaFile() { return platform::CaFileSetting("server"); }

bool TLoadThread::Check_TCPConnection() {
  QTcpSocket probe;
  probe.connectToHost(fServer.IP, fServer.Port);
  const bool connected = probe.waitForConnected(kReachTimeoutMs);
  probe.abort();
  return connected;
}

ServerMethodEndpoint TLoadThread::Endpoint() const {
  ServerMethodEndpoint endpoint;
  endpoint.HostName = fServer.IP;
  endpoint.Port = fServer.Port;
  endpoint.Tls = true;
  endpoint.CaFile = fCaFile;
  endpoint.User = fUserName;
  endpoint.Password = fPassword;
  endpoint.ConnectTimeoutMs = kConnectionTimeoutMs;
  endpoint.CallTimeoutMs = kConnectionTimeoutMs;
  return endpoint;
}

QString TLoadThread::Get_AuthMessage() {
  ServerProxyU::TServerMethods1Client proxy(fSQLConnection.get());
  return proxy.AuthMessage();
}

void TLoadThread::OpenStoreConnection() {
  static QAtomicInteger<int> serial = 0;
  fDataConnection = std::make_unique<TFDConnection>(QStringLiteral("CloudRequest%1").arg(serial.fetchAndAddRelaxed(1)));
  fDataConnection->Database = fThreadType.Database.Path;
  // Without an account of its own the request uses the installation's store account.
  if (!fThreadType.Database.UserName.isEmpty()) {
    fDataConnection->UserName = fThreadType.Database.UserName;
    fDataConnection->Password = fThreadType.Database.Password;
  }
  fDataConnection->Open();
  fTranCommit = std::make_unique<TFDTransaction>(*fDataConnection);
}
