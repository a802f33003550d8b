#pragma once
// The local server's settings and folders, read afresh at every use: files/Settings.ini beside the program
// ("Server" cloud host and port, "LocalServer" port and broadcast), the database profile of
// files/setup.ini, and the folders dataImport, temp and log.

#include <QtCore/QString>

namespace localserver {

inline constexpr quint16 kDefaultServerPort = 210;
inline constexpr quint16 kCloudPort = 211;
inline constexpr quint16 kBroadcastPort = 5321;
inline constexpr int kCloudConnectTimeoutMs = 6000;

QString SettingsFileName();
// [LocalServer] "Port"; 210 when absent or not a port number.
quint16 ServerPort();
// [LocalServer] "Broadcast" is "yes"; written as "yes"/"no".
bool BroadcastSetting();
void SetBroadcastSetting(bool on);
// [Server] "ip"; when empty, the partner edition's default host when PeltaPOS.exe lies in the current
// folder, else the standard one ([LocalServer] "PartnerCloudHost" and "CloudHost", defaulting to the
// suite's two cloud hosts).
QString CloudServerHost();
// [Server] "port" as the till keeps it; 211 when absent.
quint16 CloudServerPort();
// [StartUp] "db" of files/setup.ini; empty when the file is missing.
QString CurrentDBPath();
// The program folder plus "dataImport/", "temp/" and "log/".
QString ImportFolder();
QString TempFolder();
QString LogFolder();

}  // namespace localserver
