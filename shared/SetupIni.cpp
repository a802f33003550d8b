#include "shared/SetupIni.h"

#include <QtCore/QFileInfo>

#include "platform/IniFile.h"
#include "platform/Paths.h"

QString SetupIniFileName() { return platform::ProgramFile("files/setup.ini"); }

QString StartUpDatabasePath() { return platform::IniFile(SetupIniFileName()).ReadString("StartUp", "db", QString()); }

QString ClientTerminalServerPath() {
  return platform::IniFile(SetupIniFileName()).ReadString("ClientTerminal", "Server", QString());
}

bool SetClientTerminalServerPath(const QString& path) {
  const QString file = SetupIniFileName();
  if (!QFileInfo::exists(file)) return false;
  platform::IniFile(file).WriteString("ClientTerminal", "Server", path);
  return true;
}
