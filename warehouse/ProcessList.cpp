#include "warehouse/ProcessList.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace warehouse {

namespace {

// The executable of a process: its exe link, or (for another user's process, whose link is closed to us)
// the first word of its command line.
QString ExecutableOf(const QString& pid) {
  const QString link = QFileInfo("/proc/" + pid + "/exe").symLinkTarget();
  if (!link.isEmpty()) return link;
  QFile cmdline("/proc/" + pid + "/cmdline");
  if (!cmdline.open(QIODevice::ReadOnly)) return {};
  const QByteArray all = cmdline.read(4096);
  return QString::fromLocal8Bit(all.left(all.indexOf('\0')));
}

}  // namespace

bool IsProcessRunning(const QString& pExeName) {
  if (pExeName.isEmpty()) return false;
  const QStringList pids = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& pid : pids) {
    bool numeric = false;
    pid.toInt(&numeric);
    if (!numeric) continue;
    const QString exe = ExecutableOf(pid);
    if (exe.isEmpty()) continue;
    if (exe.compare(pExeName, Qt::CaseInsensitive) == 0 ||
        QFileInfo(exe).fileName().compare(pExeName, Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}

}  // namespace warehouse
