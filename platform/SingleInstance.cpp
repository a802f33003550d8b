#include "platform/SingleInstance.h"

#include <QtCore/QLockFile>
#include <stdexcept>

#include "platform/Paths.h"

namespace platform {

SingleInstance::SingleInstance(const QString& name) {
  // Windows mutex names may carry a namespace ("Global\..."); a file name cannot hold the separator.
  QString fileName = name;
  fileName.replace('\\', '_').replace('/', '_');
  fFileName = RuntimeFolder() + '/' + fileName + ".lock";
  fLock = std::make_unique<QLockFile>(fFileName);
  // Held for the life of the program: never stale by age, only when its process is gone.
  fLock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::TryAcquire() {
  if (fLock->isLocked()) return true;
  if (fLock->tryLock(0)) return true;
  if (fLock->error() == QLockFile::LockFailedError) return false;
  throw std::runtime_error("cannot create the lock file " + fFileName.toStdString());
}

QString SingleInstance::LockFileName() const { return fFileName; }

}  // namespace platform
