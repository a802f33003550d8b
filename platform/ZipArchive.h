#pragma once
// The one zip archive reader, and a writer of one-file archives. Archives come from outside the program (downloads, updates), so each entry
// says whether it is a folder or a link, its name can be checked before anything is written, and an
// entry's bytes are counted as they inflate: the sizes in the archive's header are not trusted.

#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

#include "platform/Exception.h"

class QIODevice;

namespace platform {

struct ZipEntry {
  qint64 Index = 0;
  QString Name;  // as stored in the archive
  bool Folder = false;
  bool Link = false;  // a symbolic link (Unix attributes)
};

// A name that stays below the folder it is unpacked into, with "/" or "\" as separator: not empty, no
// absolute path or drive ("C:"), no ".." step, no NUL.
bool IsSafeZipEntryName(const QString& name);

// Writes `zipPath` holding the one file `filePath` under its own name, deflated; only a whole archive
// carries the name (an older archive of that name is replaced). Throws Exception when it cannot be written.
void ZipSingleFile(const QString& zipPath, const QString& filePath);

class ZipReader {
public:
  // Opens `path` for reading with the archive's consistency checked; throws Exception with libzip's reason.
  explicit ZipReader(const QString& path);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // Every entry in archive order; throws Exception when a name cannot be read.
  QList<ZipEntry> Entries() const;
  // Inflates the entry into `out` and returns the bytes written; throws Exception when the entry is
  // damaged (its CRC is checked at its end), when `out` cannot be written, or as soon as more than
  // `limit` bytes come.
  qint64 Extract(const ZipEntry& entry, QIODevice& out, qint64 limit) const;

private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace platform
