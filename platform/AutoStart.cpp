/*
 * Turns a value name into the path of a desktop entry file, then writes, deletes or looks for that
 * file; its presence is the only state, so setting and querying both go through AutoStartFile.
 */
#include "platform/AutoStart.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>

namespace platform {

QString AutoStartFile(const QString& name) {
  QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (folder.isEmpty()) folder = QDir::homePath() + "/.config";
  QString file = name;
  file.replace(QRegularExpression("[^A-Za-z0-9_.]"), "-");
  return folder + "/autostart/" + file + ".desktop";
}

bool SetRunAtLogOn(const QString& name, const QString& program, bool on) {
  const QString file = AutoStartFile(name);
  // Removing an entry that is not there counts as success.
  if (!on) return !QFile::exists(file) || QFile::remove(file);
  if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return false;
  // The path is quoted as the desktop entry format asks, so blanks and quotes in it stay one argument.
  QString exec = program;
  // Backslashes go first: done later, the ones added before quotes, backticks and dollar signs
  // would be doubled too.
  exec.replace("\\", "\\\\").replace("\"", "\\\"").replace("`", "\\`").replace("$", "\\$");
  out.write(("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=\"" + exec + "\"\n").toUtf8());
  // An earlier failed write also makes commit return false.
  return out.commit();
}

bool RunsAtLogOn(const QString& name) { return QFile::exists(AutoStartFile(name)); }

}  // namespace platform
