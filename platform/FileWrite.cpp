#include "platform/FileWrite.h"

#include <QtCore/QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "platform/Exception.h"

namespace platform {

void WriteFileWhole(const QString& fileName, const QByteArray& bytes) {
  // Unbuffered: a buffered QSaveFile flushes at commit without checking that every byte went out, and then
  // renames half a file over the whole one.
  QSaveFile out(fileName);
  const auto fail = [&](const QString& why) {
    out.cancelWriting();  // the temporary file goes with `out`
    throw Exception(QStringLiteral("Cannot write the file %1: %2").arg(fileName, why));
  };
  if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) fail(out.errorString());
  qint64 done = 0;
  while (done < bytes.size()) {
    const qint64 n = out.write(bytes.constData() + done, bytes.size() - done);
    if (n <= 0) fail(out.errorString());
    done += n;
  }
  // Some file systems report a full disk only when the data reaches it.
  if (::fsync(out.handle()) != 0 && errno != EINVAL && errno != EROFS)
    fail(QString::fromLocal8Bit(std::strerror(errno)));
  if (!out.commit()) throw Exception(QStringLiteral("Cannot write the file %1: %2").arg(fileName, out.errorString()));
}

}  // namespace platform
