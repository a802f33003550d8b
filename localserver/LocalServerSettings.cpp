/*
 * Answers each question about the server's settings from an IniFile made for that call, so no
 * state is kept here between calls. Both port getters share PortValue, and the cloud host is found
 * through a chain of fallbacks.
 */
#include "localserver/LocalServerSettings.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "shared/CloudHosts.h"
#include "shared/SetupIni.h"

namespace localserver {

namespace {

platform::IniFile Settings() { return platform::IniFile(SettingsFileName()); }

// The number is read as uint and checked before it is narrowed: 65746 cast straight to quint16
// would turn into 210. Empty text, 0, a negative number or one above 65535 gives def.
quint16 PortValue(const QString& text, quint16 def) {
  bool ok = false;
  const uint port = text.trimmed().toUInt(&ok);
  return ok && port > 0 && port <= 65535 ? quint16(port) : def;
}

}  // namespace

QString SettingsFileName() { return platform::ProgramFile("files/Settings.ini"); }

quint16 ServerPort() { return PortValue(Settings().ReadString("LocalServer", "Port", {}), kDefaultServerPort); }

bool BroadcastSetting() {
  return Settings().ReadString("LocalServer", "Broadcast", "no").trimmed().compare("yes", Qt::CaseInsensitive) == 0;
}

void SetBroadcastSetting(bool on) {
  Settings().WriteString("LocalServer", "Broadcast", on ? QStringLiteral("yes") : QStringLiteral("no"));
}

QString CloudServerHost() {
  const platform::IniFile ini = Settings();
  const QString host = ini.ReadString("Server", "ip", {}).trimmed();
  if (!host.isEmpty()) return host;
  // Reached only without an "ip" entry. The test looks in the working directory of the process, so
  // the folder the server is started from can change the answer.
  if (QFileInfo::exists(QDir::current().filePath("PeltaPOS.exe")))
    return ini.ReadString("LocalServer", "PartnerCloudHost", kPartnerCloudHost);
  return ini.ReadString("LocalServer", "CloudHost", kMakerCloudHost);
}

quint16 CloudServerPort() { return PortValue(Settings().ReadString("Server", "port", {}), kCloudPort); }

QString CurrentDBPath() { return StartUpDatabasePath(); }

QString ImportFolder() { return platform::ProgramFolder() + "dataImport/"; }
QString TempFolder() { return platform::ProgramFolder() + "temp/"; }
QString LogFolder() { return platform::ProgramFolder() + "log/"; }

}  // namespace localserver
