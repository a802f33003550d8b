// LAN discovery of the database server: the server PC announces itself, a client till follows it to a
// new address, and checks once after the start-up that it belongs to the server's branch.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QUdpSocket>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/core/SettingsFiles.h"
#include "pos/sales/CashRegisterUnit.h"
#include "shared/ConnectionUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/SetupIni.h"

namespace {

// The right that may change the program options, the set-up of this till.
constexpr int kSetUpRight = 22;
constexpr int kDatagramLimit = 512;

}  // namespace

QUdpSocket* TMainForm::NewUdpComponent() {
  auto* socket = new QUdpSocket(this);
  socket->setObjectName("IdUDPServer_Client");
  connect(socket, &QUdpSocket::readyRead, this, &TMainForm::IdUDPServer_ClientUDPRead);
  connect(IamAServer, &QTimer::timeout, this, &TMainForm::IamAServerTimer);
  connect(tmClientCheck, &QTimer::timeout, this, &TMainForm::tmClientCheckTimer);
  return socket;
}

// ---- server PC ----

void TMainForm::IamAServerTimer() {
  IamAServer->stop();
  try {
    if (IdUDPServer_Client->state() != QAbstractSocket::UnconnectedState) IdUDPServer_Client->close();
    const QList<discovery::RTarget> targets = AnnouncementTargets ? AnnouncementTargets() : discovery::BroadcastTargets();
    if (!discovery::Announce(*IdUDPServer_Client, targets, ServerPingPort, discovery::StoreSecret(), platform::Clock::Now()))
      IdUDPServer_Client->close();
  } catch (const std::exception&) {
    IdUDPServer_Client->close();
  }
  IamAServer->start();
}

void TMainForm::BroadcastServerIP() {
  gAuto_ServerConnect = true;
  gServer_or_Client = "server";
  IdUDPServer_Client->close();
  IamAServer->start();
}

// ---- client till ----

bool TMainForm::StartServerListener() {
  if (IdUDPServer_Client->state() != QAbstractSocket::UnconnectedState) IdUDPServer_Client->close();
  // Shared, so that the log-in form of this program may listen on the same port.
  if (IdUDPServer_Client->bind(QHostAddress::AnyIPv4, ServerPingPort,
                               QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
    return true;
  LogError("Cannot listen for the server on UDP port " + QString::number(ServerPingPort) + ": " +
               IdUDPServer_Client->errorString(),
           -1, "StartServerListener");
  return false;
}

void TMainForm::WaitForServerBroadcast(int pTimeout) {
  const QString path = GetCurrentDBPath();
  if (!IsServerPath(path)) return;
  gServer_IP = DatabaseServerName(path);
  if (!StartServerListener()) return;
  // Pumps messages, so that the announcement is handled during the wait.
  QElapsedTimer waited;
  waited.start();
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(20);
  connect(&poll, &QTimer::timeout, &loop, [&] {
    if (gServer_or_Client_found || waited.elapsed() >= pTimeout) loop.quit();
  });
  poll.start();
  loop.exec();
}

void TMainForm::FindMyServer() {
  gAuto_ServerConnect = true;
  gServer_or_Client = "client";
  gServer_or_Client_Message = true;
  StartServerListener();
}

bool TMainForm::SaleIsOpen() const {
  return CashForm && (!CashForm->ProductsSold.isEmpty() || CashForm->UpdateTableFlag);
}

void TMainForm::IdUDPServer_ClientUDPRead() {
  // A question to the user pumps messages; the datagrams that come meanwhile wait for this one.
  if (fReadingAnnouncement) return;
  fReadingAnnouncement = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{fReadingAnnouncement};

  while (IdUDPServer_Client->hasPendingDatagrams()) {
    const QNetworkDatagram datagram = IdUDPServer_Client->receiveDatagram(kDatagramLimit);
    if (gServer_or_Client != QLatin1String("client")) continue;
    bool ipv4 = false;
    const QHostAddress sender(datagram.senderAddress().toIPv4Address(&ipv4));
    if (!ipv4 || sender.isNull()) continue;
    const QString address = sender.toString();
    const discovery::TAnnouncement kind =
        discovery::ReadAnnouncement(datagram.data(), sender, discovery::StoreSecret(), platform::Clock::Now());
    if (kind == discovery::TAnnouncement::None) continue;
    if (kind == discovery::TAnnouncement::Unsigned) {
      // Every announcement of this store is signed: a plain one is nobody to ask a user about. Once an
      // hour per sender is enough to show it in the log.
      const QDateTime now = platform::Clock::Now();
      const auto logged = fUnsignedLogged.constFind(address);
      if (logged == fUnsignedLogged.cend() || logged->secsTo(now) >= 3600 || now < *logged) {
        fUnsignedLogged.insert(address, now);
        LogError("Server announcement ignored: it is not signed with this store's secret", -1,
                 "IdUDPServer_ClientUDPRead", gServer_IP, address);
      }
      continue;
    }
    if (kind == discovery::TAnnouncement::Forged) {
      if (!fRefusedServers.contains(address)) {
        fRefusedServers << address;
        LogError("Server announcement refused: its proof does not hold", -1, "IdUDPServer_ClientUDPRead", gServer_IP,
                 address);
      }
      continue;
    }

    gServer_or_Client_found = true;
    if (gServer_or_Client_Message) {
      gServer_or_Client_Message = false;
      platform::ShowMessage("Server found: " + address);
    }
    if (address == gServer_IP) {
      fPendingServer.clear();
      continue;
    }
    if (kind == discovery::TAnnouncement::Unproven && address != fPendingServer) {
      if (fDeclinedServers.contains(address)) continue;
      // Only a user may vouch for it: not before the database is open, nor in the middle of a sale.
      if (!dmDBConnection || !dmDBConnection->QueltoDBConnection.Connected() || SaleIsOpen()) continue;
      bool accepted = false;
      {
        // A supervisor's code vouches for the server and signs nobody in.
        const TKeepSignedInUser kept(*this);
        accepted = platform::MessageDlg("A database server answered from " + address +
                                            ", but it cannot prove that it is this store's server.\n"
                                            "Move this till to the server at " + address + "?",
                                        platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes &&
                   CheckAccess(kSetUpRight, The_UserID, true);
      }
      if (!accepted) {
        fDeclinedServers << address;
        continue;
      }
    }
    SwitchDatabaseServer(address);
  }
}

bool TMainForm::SwitchDatabaseServer(const QString& pHost) {
  if (SaleIsOpen()) {
    fPendingServer = pHost;
    return false;
  }
  TFDConnection& connection = dmDBConnection->QueltoDBConnection;
  const bool wasConnected = connection.Connected();
  if (wasConnected && dmDBConnection->MainTransaction.Active()) {
    try {
      // Committed on purpose: the old server keeps the till's work before the till leaves it.
      dmDBConnection->MainTransaction.Commit();
    } catch (const platform::Exception& e) {
      // Work the old server still could take waits for it; on a server that is gone it is lost either way.
      const QString old = DatabaseServerPart(connection.Database);
      const QString host = old.section('/', 0, 0);
      const int port = old.contains('/') ? old.section('/', 1).toInt() : 3050;
      if (host.isEmpty() || settings::IsTcpServiceReachable(host, port, 1000)) {
        LogError("The till stays on its server: its work is not committed (" + e.Message() + ")", -1,
                 "SwitchDatabaseServer", gServer_IP, pHost);
        fPendingServer = pHost;
        return false;
      }
    }
  }
  SetDBServerIP(pHost);
  dmDBConnection->MainTransaction.Reset();
  connection.Close();
  connection.Database = GetCurrentDBPath();
  LogError("The till moved to the database server " + pHost, -1, "SwitchDatabaseServer", gServer_IP, pHost);
  gServer_IP = pHost;
  fPendingServer.clear();
  if (wasConnected) {
    try {
      connection.Open();
      dmDBConnection->MainTransaction.StartTransaction();
    } catch (const platform::Exception&) {
      // The next database access reports it.
    }
  }
  return true;
}

void TMainForm::SetDBServerIP(const QString& pAddress) {
  platform::IniFile ini(SetupIniFileName());
  const QString old = ini.ReadString("StartUp", "db", DefaultDatabasePath());
  const QString path = DatabasePathOnServer(pAddress, old);
  ini.WriteString("General", "db", path);
  ini.WriteString("StartUp", "db", path);
}

// ---- branch check ----

void TMainForm::tmClientCheckTimer() {
  tmClientCheck->stop();
  platform::Registry registry;
  const QString terminal = RegReadText(registry, "CReg", "terminal").trimmed();
  QString branch;
  try {
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(), "select WAREHOUSE_SYNC_ID from YOURINFO where YOURKEY = 1");
    if (q.next()) branch = q.value(0).toString().trimmed();
  } catch (const platform::Exception&) {
    EndProgramNow();
    return;
  }
  if (!terminal.isEmpty() && terminal == branch) return;
  try {
    platform::MessageDlg("You need to sign in this terminal in before you can connect to your server",
                         platform::MsgType::Information, platform::mbOK);
    LogError("User Force Sign", The_UserID, "Client Link To Server");
    DoUserSignIn(true);
    platform::MessageDlg("Set your branch name", platform::MsgType::Information, platform::mbOK);
    QString chosen;
    SelectWarehouse(chosen);
    if (chosen.isEmpty() || chosen != branch) {
      platform::MessageDlg("This branch does not match the server", platform::MsgType::Information, platform::mbOK);
      EndProgramNow();
      return;
    }
    registry.WriteString("CReg", "terminal", chosen);
  } catch (const std::exception&) {
    EndProgramNow();
  }
}

bool TMainForm::SelectWarehouse(QString& pWarehouseSyncId) {
  pWarehouseSyncId.clear();
  RWarehouseChoice choice;
  if (ShowWarehousePicker(LoadPath("ip"), LoadPath("port"), choice) && choice.Listed) pWarehouseSyncId = choice.SyncID;
  return !pWarehouseSyncId.isEmpty();
}

void TMainForm::SetCloudProviderID(const QString& pProductID, const QString& pProviderID) {
  bool ok = false;
  const int id = pProviderID.trimmed().toInt(&ok);
  if (!ok) {
    // The cloud's list handed back something else: keep the provider the account had.
    platform::ShowMessage("The warehouse's provider id \"" + pProviderID + "\" is not a number; it was not stored.");
    return;
  }
  try {
    TManageConnection(pProductID, FileVersionText(QCoreApplication::applicationFilePath())).setProviderID(id);
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
  }
}

void TMainForm::EndProgramNow() {
  try {
    dmDBConnection->MainTransaction.Reset();
    dmDBConnection->QueltoDBConnection.Close();
  } catch (const std::exception&) {
  }
  QCoreApplication::exit(0);
}
