#include "pos/core/UpdateArchive.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#include <zip.h>

namespace {

struct ZipCloser {
  void operator()(zip_t* zip) const { zip_discard(zip); }
};
struct EntryCloser {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

QString ZipError(zip_t* zip) { return QString::fromUtf8(zip_strerror(zip)); }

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

// Writes entry `index` to a new file beside `target`; the reads check the entry's CRC at its end.
QString Stage(zip_t* zip, zip_uint64_t index, const QString& target, std::vector<Staged>& staged, QStringList& made) {
  const QString folder = QFileInfo(target).absolutePath();
  if (!MakeFolder(folder, made)) return "cannot create the folder " + folder;
  if (QFileInfo(target).isDir()) return target + " is a folder";
  QTemporaryFile out(folder + "/." + QFileInfo(target).fileName() + ".update-XXXXXX");
  out.setAutoRemove(false);
  if (!out.open()) return "cannot write beside " + target + ": " + out.errorString();
  staged.push_back({out.fileName(), target});
  std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(zip, index, 0));
  if (!entry) return ZipError(zip);
  std::vector<char> buffer(65536);
  zip_int64_t n;
  while ((n = zip_fread(entry.get(), buffer.data(), buffer.size())) > 0)
    if (out.write(buffer.data(), n) != n) return "cannot write beside " + target + ": " + out.errorString();
  if (n < 0) return QString::fromUtf8(zip_file_strerror(entry.get()));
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
  int error = 0;
  std::unique_ptr<zip_t, ZipCloser> zip(
      zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!zip) {
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    result.Error = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return result;
  }
  const QDir root(folder);
  std::vector<Staged> staged;
  QStringList made;
  const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  for (zip_int64_t i = 0; i < count && result.Error.isEmpty(); ++i) {
    const char* raw = zip_get_name(zip.get(), zip_uint64_t(i), 0);
    if (!raw) {
      result.Error = ZipError(zip.get());
      break;
    }
    const QString name = QString::fromUtf8(raw).replace('\\', '/');
    const QString cleaned = QDir::cleanPath(name);
    if (name.isEmpty() || QDir::isAbsolutePath(name) || cleaned == ".." || cleaned.startsWith("../") ||
        name.contains(QChar(0))) {
      result.Skipped << name;
      continue;
    }
    if (name.endsWith('/')) {
      if (!MakeFolder(root.filePath(cleaned), made)) result.Error = "cannot create the folder " + root.filePath(cleaned);
      continue;
    }
    const QString problem = Stage(zip.get(), zip_uint64_t(i), root.filePath(cleaned), staged, made);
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
