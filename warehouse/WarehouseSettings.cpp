#include "warehouse/WarehouseSettings.h"

#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkInterface>

#include "platform/IniFile.h"
#include "shared/InstallationSecrets.h"
#include "shared/LocalServerEndpoint.h"
#include "shared/uEncrypt.h"

#ifndef QUELTO_WH_CLOUD_HOST
#define QUELTO_WH_CLOUD_HOST "vosk.quelto.com"
#endif
#ifndef QUELTO_WH_HOME_PAGE
#define QUELTO_WH_HOME_PAGE "https://www.quelto.com"
#endif
#ifndef QUELTO_WH_PORTAL
#define QUELTO_WH_PORTAL "https://vosk.quelto.com"
#endif

namespace warehouse {

namespace {
// Marks the scrambled form of a secret, so that a plain value of an older settings file is told apart.
constexpr const char* kScrambled = "scrambled:";

QString Word(bool on) { return on ? QStringLiteral("yes") : QStringLiteral("no"); }
}  // namespace

QString DefaultCloudHost() { return QStringLiteral(QUELTO_WH_CLOUD_HOST); }
QString MakerHomePage() { return QStringLiteral(QUELTO_WH_HOME_PAGE); }
QString CloudPortalPage() { return QStringLiteral(QUELTO_WH_PORTAL); }

int TWarehouseSettings::GetUserID() const { return platform::IniFile(fFileName).ReadInteger("UserLocal", "UserID", -1); }
QString TWarehouseSettings::GetUserName() const { return platform::IniFile(fFileName).ReadString("UserLocal", "Name", ""); }

QString TWarehouseSettings::GetLocation() const {
  const QString name = GetLocationName();
  return name.trimmed().isEmpty() ? QStringLiteral("Main Store") : name;
}

QString TWarehouseSettings::GetLocationName() const { return platform::IniFile(fFileName).ReadString("Location", "Name", ""); }
void TWarehouseSettings::SaveLocation(const QString& pLocation) {
  platform::IniFile(fFileName).WriteString("Location", "Name", pLocation);
}
QString TWarehouseSettings::GetWarehouseSyncID() const { return platform::IniFile(fFileName).ReadString("Vosk", "WH_SyncID", ""); }
QString TWarehouseSettings::GetWarehouseName() const { return platform::IniFile(fFileName).ReadString("Vosk", "Warehouse", ""); }
bool TWarehouseSettings::GetVoskSync() const { return platform::IniFile(fFileName).ReadBool("Settings", "VoskSync", true); }
bool TWarehouseSettings::GetPOSSync() const { return platform::IniFile(fFileName).ReadBool("Settings", "POSSync", false); }
bool TWarehouseSettings::GetRealTimeSync() const {
  return platform::IniFile(fFileName).ReadBool("Settings", "RealTimeSync", false);
}
bool TWarehouseSettings::GetAskReference() const {
  return platform::IniFile(fFileName).ReadBool("Settings", "AskReference", false);
}
QString TWarehouseSettings::GetLocalServerPassword() const {
  return platform::IniFile(fFileName).ReadString("LocalServer", "ClientPassword", kShippedClientPassword);
}
bool TWarehouseSettings::GetPrinterActive() const { return platform::IniFile(fFileName).ReadBool("Printer", "Active", false); }
QString TWarehouseSettings::GetPrinterTarget() const { return platform::IniFile(fFileName).ReadString("Printer", "Target", ""); }
QString TWarehouseSettings::GetPrinterName() const { return platform::IniFile(fFileName).ReadString("Printer", "Name", ""); }
void TWarehouseSettings::SetVoskSync(bool on) { platform::IniFile(fFileName).WriteBool("Settings", "VoskSync", on); }
void TWarehouseSettings::SetPOSSync(bool on) { platform::IniFile(fFileName).WriteBool("Settings", "POSSync", on); }
void TWarehouseSettings::SetSync(bool vosk, bool pos) {
  platform::IniFile(fFileName).WriteStrings({{"Settings", "VoskSync", vosk ? "1" : "0"}, {"Settings", "POSSync", pos ? "1" : "0"}});
}
void TWarehouseSettings::SetRealTimeSync(bool on) { platform::IniFile(fFileName).WriteBool("Settings", "RealTimeSync", on); }
void TWarehouseSettings::SetAskReference(bool on) { platform::IniFile(fFileName).WriteBool("Settings", "AskReference", on); }
void TWarehouseSettings::SetPrinterActive(bool on) { platform::IniFile(fFileName).WriteBool("Printer", "Active", on); }

void TWarehouseSettings::SaveLocalUser(const QString& pName, int pUserID) {
  platform::IniFile(fFileName).WriteStrings({{"UserLocal", "Name", pName}, {"UserLocal", "UserID", QString::number(pUserID)}});
}

void TWarehouseSettings::SaveWarehouse(const QString& pName, const QString& pSyncID) {
  platform::IniFile(fFileName).WriteStrings({{"Vosk", "Warehouse", pName}, {"Vosk", "WH_SyncID", pSyncID}});
}

RAppSettings TWarehouseSettings::ReadAppSettings() const {
  const platform::IniFile ini(fFileName);
  // Only the exact word switches a switch on.
  auto on = [&](const char* key) { return ini.ReadString("AppSettings", key, "no") == QLatin1String("yes"); };
  RAppSettings s;
  s.PrintWhenAdd = on("PrintWhenAdd");
  s.GRV = on("GRV");
  s.QuantityAsk = on("QuantityAsk");
  s.SavedIP = on("SavedIP");
  s.GRVVAT = ini.ReadString("AppSettings", "GRVVAT", "");
  return s;
}

void TWarehouseSettings::WriteAppSettings(const RAppSettings& s) {
  platform::IniFile(fFileName).WriteStrings({{"AppSettings", "PrintWhenAdd", Word(s.PrintWhenAdd)},
                                             {"AppSettings", "GRV", Word(s.GRV)},
                                             {"AppSettings", "QuantityAsk", Word(s.QuantityAsk)},
                                             {"AppSettings", "SavedIP", Word(s.SavedIP)},
                                             {"AppSettings", "GRVVAT", s.GRVVAT}});
}

RServerSettings TWarehouseSettings::ReadServerSettings() const {
  const platform::IniFile ini(fFileName);
  return {ini.ReadString("Server", "IP", "127.0.0.1"), ini.ReadString("Server", "PORT", "210"),
          ini.ReadString("Server", "IP_Vosk", DefaultCloudHost()), ini.ReadString("Server", "PORT_Vosk", "211")};
}

void TWarehouseSettings::WriteServerSettings(const RServerSettings& s, bool withIP) {
  QList<platform::IniValue> values;
  if (withIP) values.append({"Server", "IP", s.IP});
  values.append({"Server", "PORT", s.PORT});
  values.append({"Server", "IP_Vosk", s.IP_Vosk});
  values.append({"Server", "PORT_Vosk", s.PORT_Vosk});
  platform::IniFile(fFileName).WriteStrings(values);
}

RTerminalSettings TWarehouseSettings::ReadTerminalSettings() const {
  const platform::IniFile ini(fFileName);
  RTerminalSettings s{ini.ReadString("Settings", "MoveKey", ""), ini.ReadString("Settings", "MoveDevice", ""),
                      ini.ReadString("Settings", "MoveAddress", "")};
  if (s.MoveKey.startsWith(QLatin1String(kScrambled))) {
    QString key;
    try {
      key = UnscrambleText(s.MoveKey.mid(int(strlen(kScrambled))), GeneralScrambleKey());
    } catch (const std::exception&) {
      key = UnscrambleFailure();  // this PC lacks the secrets it was scrambled with
    }
    s.MoveKey = key == UnscrambleFailure() ? QString() : key;
  }
  return s;
}

void TWarehouseSettings::WriteTerminalSettings(const RTerminalSettings& s) {
  QString key;
  if (!s.MoveKey.isEmpty()) {
    MakeInstallationSecrets();  // a device of its own has no store that made them
    key = QLatin1String(kScrambled) + ScrambleText(s.MoveKey, GeneralScrambleKey(), 0, 5);
  }
  platform::IniFile(fFileName).WriteStrings({{"Settings", "MoveKey", key},
                                             {"Settings", "MoveDevice", s.MoveDevice},
                                             {"Settings", "MoveAddress", s.MoveAddress}});
}

QString GetLocalIP() {
  for (const QHostAddress& a : QNetworkInterface::allAddresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
  return QStringLiteral("127.0.0.1");
}

}  // namespace warehouse
