#pragma once
// Keeps a program to one running copy per user: a lock file named after the mutex in the runtime folder,
// held until the process ends. A crashed holder leaves a stale lock that the next start takes over.

#include <QtCore/QString>
#include <memory>

class QLockFile;

namespace platform {

class SingleInstance {
public:
  explicit SingleInstance(const QString& name);
  ~SingleInstance();

  // True when this process now holds the lock; false when another live process does.
  // Throws std::runtime_error when the lock file cannot be created at all.
  bool TryAcquire();
  QString LockFileName() const;

private:
  QString fFileName;
  std::unique_ptr<QLockFile> fLock;
};

}  // namespace platform
