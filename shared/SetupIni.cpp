#include "shared/SetupIni.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"

QString SetupIniFileName() { return platform::ProgramFile("files/setup.ini"); }

QString StartUpDatabasePath() { return platform::IniFile(SetupIniFileName()).ReadString("StartUp", "db", QString()); }

QString ClientTerminalServerPath() {
  return platform::IniFile(SetupIniFileName()).ReadString("ClientTerminal", "Server", QString());
}
