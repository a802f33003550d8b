#include "platform/Paths.h"

#include "platform/IniFile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <algorithm>
#include <unistd.h>

namespace platform {

namespace {

// Appends `parts` to `base` (a folder path ending in "/" or empty), matching each part that exists
// without case. Once a part does not exist, the rest are kept as written.
QString ResolveBelow(QString base, const QStringList& parts, bool trailingSlash) {
  bool matching = true;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    QString part = parts[i];
    if (matching && part != "." && part != "..") {
      const QString folder = base.isEmpty() ? QStringLiteral(".") : base;
      if (!QFileInfo::exists(base + part)) {
        // Several entries may differ only in case; take the first in name order so the choice is stable.
        const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                           QDir::NoDotAndDotDot, QDir::Name);
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const QString& entry) {
          return entry.compare(part, Qt::CaseInsensitive) == 0;
        });
        if (found != entries.end())
          part = *found;
        else
          matching = false;
      }
    }
    base += part;
    if (i + 1 < parts.size() || trailingSlash) base += '/';
  }
  return base;
}

QString ExecutableFolder() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

}  // namespace

QString ProgramFolder() {
  QString folder = qEnvironmentVariable("QUELTO_HOME");
  if (folder.isEmpty()) folder = ExecutableFolder();
  folder = QDir(folder).absolutePath();
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

QString ProgramFile(const QString& relative) {
  QString rel = relative;
  rel.replace('\\', '/');
  // "files\x" is always below the program folder, even when written "\files\x".
  const QStringList parts = rel.split('/', Qt::SkipEmptyParts);
  return ResolveBelow(ProgramFolder(), parts, rel.endsWith('/') && !parts.isEmpty());
}

QString CaFileSetting(const QString& section) {
  const QString named = IniFile(ProgramFile("files/settings.ini")).ReadString(section, "cafile", "").trimmed();
  if (named.isEmpty() || QDir::isAbsolutePath(named)) return named;
  return ProgramFile(named);
}

QString ResolveNoCase(const QString& path) {
  QString p = path;
  p.replace('\\', '/');
  if (p.isEmpty()) return p;
  const QStringList parts = p.split('/', Qt::SkipEmptyParts);
  const QString root = p.startsWith('/') ? QStringLiteral("/") : QString();
  if (parts.isEmpty()) return root.isEmpty() ? p : root;
  return ResolveBelow(root, parts, p.endsWith('/'));
}

namespace {
// Locks and sockets are private to the user.
void MakePrivateFolder(const QString& folder) {
  if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
}  // namespace

QString RuntimeFolder() {
  // Qt makes only the last level of a missing XDG_RUNTIME_DIR and otherwise falls back to /tmp.
  const QString named = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (QDir::isAbsolutePath(named)) MakePrivateFolder(named);
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath() + "/quelto-runtime-" + QString::number(::getuid());
  MakePrivateFolder(folder);
  return folder;
}

QString UserDataFolder() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty()) base = QDir::homePath() + "/.local/share";
  const QString folder = base + "/Quelto";
  MakePrivateFolder(folder);
  return folder + "/";
}

}  // namespace platform
