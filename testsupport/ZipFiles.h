#pragma once
// Zip archives written by tests with libzip, hostile ones included (names that climb, links, bombs).

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <vector>

namespace testsupport {

struct ZipFileEntry {
  QString Name;
  QByteArray Data;
  bool Link = false;    // a symbolic link to the path in Data (Unix attributes)
  bool Stored = false;  // kept uncompressed
};

// The bytes of an archive holding `entries` in that order.
QByteArray MakeZip(const std::vector<ZipFileEntry>& entries);

}  // namespace testsupport
