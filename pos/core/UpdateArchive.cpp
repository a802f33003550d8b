#include "pos/core/UpdateArchive.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/ZipArchive.h"

namespace {

// An unpacked entry waiting beside its target.
struct Staged {
  QString Temp;
  QString Target;
};

void RemoveStaged(const std::vector<Staged>& staged) {
  for (const Staged& s : staged) QFile::remove(s.Temp);
}

// Makes `folder` and notes the folders that were not there, deepest last, so a refusal can take them away.
bool MakeFolder(const QString& folder, QStringList& made) {
  QStringList missing;
  for (QString f = QDir::cleanPath(folder); !QFileInfo::exists(f); f = QFileInfo(f).absolutePath()) {
    missing.prepend(f);
    if (QFileInfo(f).absolutePath() == f) break;
  }
  const bool ok = QDir().mkpath(folder);
  made << missing;
  return ok;
}

// Writes the entry to a new file beside `target`; the reads check the entry's CRC at its end.
QString Stage(const platform::ZipReader& zip, const platform::ZipEntry& entry, const QString& target,
              std::vector<Staged>& staged, QStringList& made) {
  const QString folder = QFileInfo(target).absolutePath();
  if (!MakeFolder(folder, made)) return "cannot create the folder " + folder;
  if (QFileInfo(target).isDir()) return target + " is a folder";
  QTemporaryFile out(folder + "/." + QFileInfo(target).fileName() + ".update-XXXXXX");
  out.setAutoRemove(false);
  if (!out.open()) return "cannot write beside " + target + ": " + out.errorString();
  staged.push_back({out.fileName(), target});
  try {
    zip.Extract(entry, out, std::numeric_limits<qint64>::max());
  } catch (const platform::Exception& e) {
    return e.Message();
  }
  if (!out.flush()) return "cannot write beside " + target + ": " + out.errorString();
  // The new file takes the rights of the one it replaces; a new one gets the usual rights.
  const QFileDevice::Permissions rights = QFileInfo::exists(target)
                                              ? QFile::permissions(target)
                                              : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup | QFileDevice::ReadOther;
  out.setPermissions(rights);
  out.close();
  return {};
}

}  // namespace

TUpdateInstall InstallUpdateArchive(const QString& archive, const QString& folder) {
  TUpdateInstall result;
  std::unique_ptr<platform::ZipReader> zip;
  QList<platform::ZipEntry> entries;
  try {
    zip = std::make_unique<platform::ZipReader>(archive);
    entries = zip->Entries();
  } catch (const platform::Exception& e) {
    result.Error = e.Message();
    return result;
  }
  const QDir root(folder);
  std::vector<Staged> staged;
  QStringList made;
  for (const platform::ZipEntry& entry : entries) {
    if (!result.Error.isEmpty()) break;
    const QString name = QString(entry.Name).replace('\\', '/');
    if (!platform::IsSafeZipEntryName(name)) {
      result.Skipped << name;
      continue;
    }
    const QString cleaned = QDir::cleanPath(name);
    if (entry.Folder) {
      if (!MakeFolder(root.filePath(cleaned), made)) result.Error = "cannot create the folder " + root.filePath(cleaned);
      continue;
    }
    const QString problem = Stage(*zip, entry, root.filePath(cleaned), staged, made);
    if (!problem.isEmpty()) result.Error = name + ": " + problem;
  }
  if (!result.Error.isEmpty()) {
    RemoveStaged(staged);
    for (auto f = made.crbegin(); f != made.crend(); ++f) QDir().rmdir(*f);
    return result;
  }
  // Every entry is whole beside its target: now each replaces its target in one step.
  for (size_t i = 0; i < staged.size(); ++i) {
    if (std::rename(QFile::encodeName(staged[i].Temp).constData(), QFile::encodeName(staged[i].Target).constData()) != 0) {
      result.Error = "cannot replace " + staged[i].Target + ": " + QString::fromLocal8Bit(std::strerror(errno));
      RemoveStaged({staged.begin() + qsizetype(i), staged.end()});
      return result;
    }
  }
  result.Installed = true;
  return result;
}
