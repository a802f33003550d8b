#pragma once
// The list of programs started when the user logs on (the Windows "Run" key): on Linux the desktop's
// autostart folder ($XDG_CONFIG_HOME/autostart, else ~/.config/autostart), one entry file per value name.

#include <QtCore/QString>

namespace platform {

// The entry file of a value name ("CR\Calc" becomes "CR-Calc.desktop").
QString AutoStartFile(const QString& name);
// Adds (on) or removes (off) the entry that starts `program` at log-on; false when the file could not be
// written or removed.
bool SetRunAtLogOn(const QString& name, const QString& program, bool on);
bool RunsAtLogOn(const QString& name);

}  // namespace platform
