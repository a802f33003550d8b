#pragma once
// "files/setup.ini" of the program folder: the database profiles and the paths every program of the
// suite starts from.
//
// Layout: [General] and [General1] .. [General100] are the profiles ("Name", "db", "default", "version",
// "netFile"; Booleans "1"/"0"); [StartUp] "db" and "version" the database chosen at the last log-on;
// [ClientTerminal] "Server" the server database of a client terminal.

#include <QtCore/QList>
#include <QtCore/QString>

// Full name of files/setup.ini in the program folder.
QString SetupIniFileName();
// [StartUp] "db": the store database this terminal opens at start.
QString StartUpDatabasePath();
// [ClientTerminal] "Server": the server database a client terminal takes shared keys and master data from.
QString ClientTerminalServerPath();
// Writes [ClientTerminal] "Server", only when files/setup.ini exists; false when it does not.
bool SetClientTerminalServerPath(const QString& path);

// ---- database profiles ----

inline constexpr int kLastProfileSection = 100;
inline constexpr const char* kMainProfileName = "Quelto POS Main";

// "General" for 0, "General" + n for the numbered profiles.
QString ProfileSection(int section);
// The program's own database: program folder + "db/QUELTOPOS.FDB".
QString DefaultDatabasePath();

// Makes the folder "files" of the program folder; platform::Exception "Cannot create <folder>files/" when
// it cannot.
void EnsureSetupIniFolder();
// Creates files/setup.ini with its two profiles (the main database, default, and the restaurant demo)
// unless it exists; then gives "General" the main profile's name (and makes it default) when it has none.
void CheckSetupIni(const QString& version);

// One entry of the log-in list: its own section, so that a gap left by a removed profile shifts nothing.
struct RDbProfile {
  int Section = 0;
  QString Name;
};
// The profiles in list order ("General", then every numbered section with a name) and the list position of
// the default one (-1 when none is). Without the file: the main profile alone, selected.
QList<RDbProfile> ReadProfiles(int* defaultPosition = nullptr);

QString ProfileName(int section, const QString& def);
QString ProfileDatabase(int section, const QString& def);
void SetProfileName(int section, const QString& name);
void SetProfileDatabase(int section, const QString& path);
// Makes `section` the one default profile.
void SetDefaultProfile(int section);
// Writes a new profile into the first numbered section without a name and returns it; -1 when all are
// taken. With `makeDefault` every other profile stops being default; without it "General" becomes default.
int AddProfile(const QString& path, const QString& name, bool makeDefault);
// Empties the profile's section (its number stays free for the next new profile) and stamps the version.
void RemoveProfile(int section, const QString& version);
// [StartUp] "db" and "version"; throws platform::IniError when the file cannot be written.
void WriteStartUpDatabase(const QString& path, const QString& version);

// ---- database paths ----

// The server of a server path ("SHOP-PC" of "SHOP-PC/3050:C:\db\QUELTOPOS.FDB"); empty for a local path.
QString DatabaseServerName(const QString& path);
// "host/port" or "host" of a server path; empty for a local path.
QString DatabaseServerPart(const QString& path);
// The file path as the database's host sees it: all after "host/port:" of a server path, a local path as is.
QString DatabaseLocalPart(const QString& path);
// `address` + "/3050:" + the local part of `path`; the local part alone when the address is blank.
QString DatabasePathOnServer(const QString& address, const QString& path);
