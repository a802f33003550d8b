#pragma once
// A store file filled with async writes still has pages the system has not written; flushed before anything
// is timed, their write-back does not fall into the timed work's synchronous writes.
#include <QtCore/QFile>
#include <QtCore/QString>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace benchstore {

inline void FlushToDisk(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || ::fsync(file.handle()) != 0) {
    std::fprintf(stderr, "cannot flush %s to disk\n", qPrintable(path));
    std::abort();
  }
}

}  // namespace benchstore
