#pragma once
// The main form's files and paths, free of any window: the terminal settings file "files/settings.ini",
// the program's own folders, the day's accounting export folder, the reach test of a TCP service and the
// list of products whose cost is above their retail price.

#include <QtCore/QDate>
#include <QtCore/QString>

#include "shared/CloudHosts.h"

class QSqlDatabase;

namespace settings {

inline constexpr const char* kDefaultCloudPort = "211";
// [server] keys of the terminal settings file beside "ip" and "port": the authorities the cloud's
// certificate is checked against ("cafile", empty: the system's) and the https address of the cloud's sync
// interface ("sync_url", no default; the sync requests fail until it is set).
inline constexpr const char* kCloudCaFileKey = "cafile";
inline constexpr const char* kCloudSyncUrlKey = "sync_url";

// The terminal settings file; "settings.ini" and "Settings.ini" are one file.
QString TerminalSettingsFileName();

// The cloud host a terminal uses when its settings file names none: the partner's host only on the
// partner edition without forced cloud sync.
QString DefaultCloudHost(const QString& systemOwner, bool forceVoskSync);

// Makes sure "temp/" and "files/" exist in `programFolder` (with its trailing "/"); throws
// platform::Exception "Cannot create " + the folder when one cannot be made.
void EnsureProgramFolders(const QString& programFolder);
// Creates the terminal settings file with [server] ip = `defaultHost` and port = "211" when it does not
// exist; false when it is missing and cannot be written.
bool EnsureTerminalSettingsFile(const QString& defaultHost);
// [server] "ip" (default `defaultHost`) for "ip", [server] "port" (default "211") for "port", empty text
// for any other key.
QString CloudServerValue(const QString& ans, const QString& defaultHost);

// The export folder of `day`: dataFolder + "temp/AccountingExport_" + DDMMYYYY.
QString AccountingExportFolder(const QString& dataFolder, const QDate& day);
// The full path of `fileName` in the day's export folder. With `deleteFolder` an existing folder is
// emptied first; a symbolic link standing in its place is removed, never followed. Only the name part of `fileName` is used, so the file stays inside the folder. Empty
// text when the folder cannot be made (`failedFolder` then names it) or the name has no file part.
QString PrepareAccountingExport(const QString& dataFolder, const QDate& day, const QString& fileName,
                                bool deleteFolder, QString& failedFolder);

// The password the local application server asks of the till's calls: "Password" of [LocalServer] in
// files/localserver.ini (keep it readable by its owner only). Never logged or shown.
QString LocalServerPassword();

// True when a TCP connection to host:port opens within `timeoutMs`; the connection is closed at once.
// Any error gives false.
bool IsTcpServiceReachable(const QString& host, int port, int timeoutMs = 4000);

// Writes the list of products whose cost plus `perVat` percent is above their retail price to `fileName`
// and returns how many were listed. Database errors throw EDatabaseError, a file that cannot be written
// platform::Exception.
int WriteCostAboveRetailFile(const QSqlDatabase& db, double perVat, const QString& fileName);

}  // namespace settings
