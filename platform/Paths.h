#pragma once
// The program folder (the Windows program's "theApplocation") and files below it.

#include <QtCore/QString>

namespace platform {

// QUELTO_HOME when set, else the folder of the executable; always with a trailing "/".
QString ProgramFolder();

// A path below the program folder. `relative` may use "\" or "/"; each existing part is matched without
// case ("files\Settings.ini" finds "files/settings.ini"), parts that do not exist yet stay as written.
QString ProgramFile(const QString& relative);

// The same case-blind match for any path (absolute or relative to the current folder).
QString ResolveNoCase(const QString& path);

// The certificate authorities an outside service is checked against: "cafile" of `section` in
// files/settings.ini, below the program folder unless absolute; empty means the system's own.
QString CaFileSetting(const QString& section);

// The per-user data folder for files the program writes for its user (exports): "Quelto" in the user's
// data folder (XDG_DATA_HOME, else ~/.local/share), made private to the user; with a trailing "/".
QString UserDataFolder();

// The per-user runtime folder for locks and sockets (XDG_RUNTIME_DIR, else a private folder in /tmp).
QString RuntimeFolder();

}  // namespace platform
