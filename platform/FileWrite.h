#pragma once
// A file written whole or not at all.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace platform {

// Writes `bytes` as the whole content of `fileName`: into a temporary file in the same folder, every write
// and the sync to disk checked, then renamed over the file. A failure (a full disk, a file-size limit, a
// folder that cannot be written) throws Exception with the reason; the file keeps what it held before and
// no temporary file is left behind.
void WriteFileWhole(const QString& fileName, const QByteArray& bytes);

}  // namespace platform
