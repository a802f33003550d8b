#include "shared/SetupIni.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include "platform/Exception.h"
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

// ---- database profiles ----

QString ProfileSection(int section) { return section <= 0 ? QStringLiteral("General") : "General" + QString::number(section); }

QString DefaultDatabasePath() { return platform::ProgramFolder() + "db/QUELTOPOS.FDB"; }

void EnsureSetupIniFolder() {
  const QString folder = platform::ProgramFile("files");
  if (!QDir().mkpath(folder)) throw platform::Exception("Cannot create " + platform::ProgramFolder() + "files/");
}

void CheckSetupIni(const QString& version) {
  const QString fileName = SetupIniFileName();
  if (!QFileInfo::exists(fileName)) {
    EnsureSetupIniFolder();
    platform::IniFile ini(fileName);
    ini.WriteString("General", "db", DefaultDatabasePath());
    ini.WriteString("General", "Name", kMainProfileName);
    ini.WriteBool("General", "default", true);
    ini.WriteString("General", "version", version);
    ini.WriteString("General1", "db", platform::ProgramFolder() + "db/Demo1/QUELTOPOS.FDB");
    ini.WriteString("General1", "Name", "Restaurant Demo");
    ini.WriteBool("General1", "default", false);
    ini.WriteString("General1", "version", version);
  }
  platform::IniFile ini(fileName);
  if (ini.ReadString("General", "Name", QString()).isEmpty()) {
    ini.WriteString("General", "Name", kMainProfileName);
    ini.WriteBool("General", "default", true);
  }
}

QList<RDbProfile> ReadProfiles(int* defaultPosition) {
  const QString fileName = SetupIniFileName();
  if (!QFileInfo::exists(fileName)) {
    if (defaultPosition) *defaultPosition = 0;
    return {{0, kMainProfileName}};
  }
  const platform::IniFile ini(fileName);
  QList<RDbProfile> list{{0, ini.ReadString("General", "Name", kMainProfileName)}};
  int position = ini.ReadBool("General", "default", false) ? 0 : -1;
  for (int n = 1; n <= kLastProfileSection; ++n) {
    const QString section = ProfileSection(n);
    const QString name = ini.ReadString(section, "Name", QString());
    if (name.isEmpty()) continue;
    if (position < 0 && ini.ReadBool(section, "default", false)) position = int(list.size());
    list.push_back({n, name});
  }
  if (defaultPosition) *defaultPosition = position;
  return list;
}

QString ProfileName(int section, const QString& def) {
  return platform::IniFile(SetupIniFileName()).ReadString(ProfileSection(section), "Name", def);
}

QString ProfileDatabase(int section, const QString& def) {
  return platform::IniFile(SetupIniFileName()).ReadString(ProfileSection(section), "db", def);
}

void SetProfileName(int section, const QString& name) {
  platform::IniFile(SetupIniFileName()).WriteString(ProfileSection(section), "Name", name);
}

void SetProfileDatabase(int section, const QString& path) {
  platform::IniFile(SetupIniFileName()).WriteString(ProfileSection(section), "db", path);
}

namespace {

// "default" off for "General" and for every numbered profile that has a name.
void ClearDefaults(platform::IniFile& ini) {
  ini.WriteBool("General", "default", false);
  for (int n = 1; n <= kLastProfileSection; ++n)
    if (!ini.ReadString(ProfileSection(n), "Name", QString()).isEmpty()) ini.WriteBool(ProfileSection(n), "default", false);
}

}  // namespace

void SetDefaultProfile(int section) {
  platform::IniFile ini(SetupIniFileName());
  ClearDefaults(ini);
  ini.WriteBool(ProfileSection(section), "default", true);
}

int AddProfile(const QString& path, const QString& name, bool makeDefault) {
  platform::IniFile ini(SetupIniFileName());
  int free = -1;
  for (int n = 1; n <= kLastProfileSection && free < 0; ++n)
    if (ini.ReadString(ProfileSection(n), "Name", QString()).isEmpty()) free = n;
  if (free < 0) return -1;
  ini.WriteBool("General", "default", true);
  if (makeDefault) ClearDefaults(ini);
  const QString section = ProfileSection(free);
  ini.WriteString(section, "db", path);
  ini.WriteString(section, "Name", name);
  ini.WriteBool(section, "default", makeDefault);
  return free;
}

void RemoveProfile(int section, const QString& version) {
  platform::IniFile ini(SetupIniFileName());
  ini.WriteString("General", "version", version);
  const QString name = ProfileSection(section);
  ini.WriteString(name, "Name", QString());
  ini.WriteString(name, "netFile", QString());
  ini.WriteString(name, "db", QString());
  ini.WriteBool(name, "default", false);
}

void WriteStartUpDatabase(const QString& path, const QString& version) {
  platform::IniFile ini(SetupIniFileName());
  ini.WriteString("StartUp", "db", path);
  ini.WriteString("StartUp", "version", version);
}

// ---- database paths ----

namespace {

// "host/port:path" or "host:path"; a one-letter host is a Windows drive letter, a local path.
QRegularExpressionMatch MatchServerPath(const QString& path) {
  static const QRegularExpression server(R"(^([^/\\:]{2,})(/[^/\\:]+)?:(.+)$)");
  return server.match(path.trimmed());
}

}  // namespace

QString DatabaseServerName(const QString& path) {
  const auto m = MatchServerPath(path);
  return m.hasMatch() ? m.captured(1) : QString();
}

QString DatabaseServerPart(const QString& path) {
  const auto m = MatchServerPath(path);
  return m.hasMatch() ? m.captured(1) + m.captured(2) : QString();
}

QString DatabaseLocalPart(const QString& path) {
  const auto m = MatchServerPath(path);
  return m.hasMatch() ? m.captured(3) : path.trimmed();
}

QString DatabasePathOnServer(const QString& address, const QString& path) {
  const QString host = address.trimmed();
  const QString local = DatabaseLocalPart(path);
  return host.isEmpty() ? local : host + "/3050:" + local;
}
