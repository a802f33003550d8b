#pragma once
// "files/setup.ini" of the program folder: the database profiles and the paths every program of the
// suite starts from.

#include <QtCore/QString>

// Full name of files/setup.ini in the program folder.
QString SetupIniFileName();
// [StartUp] "db": the store database this terminal opens at start.
QString StartUpDatabasePath();
// [ClientTerminal] "Server": the server database a client terminal takes shared keys and master data from.
QString ClientTerminalServerPath();
// Writes [ClientTerminal] "Server", only when files/setup.ini exists; false when it does not.
bool SetClientTerminalServerPath(const QString& path);
