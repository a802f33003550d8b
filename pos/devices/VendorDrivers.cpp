#include "pos/devices/VendorDrivers.h"

#include <QtCore/QFileInfo>

#include "platform/Paths.h"

namespace devices {

QString DriverFile(const QString& setting) {
  const QString s = setting.trimmed();
  if (s.isEmpty() || QFileInfo(s).isAbsolute() || s.contains('/')) return s;
  // Never the system's library search path, where anyone who can set LD_LIBRARY_PATH or drop a file in
  // a searched folder would choose the code the till runs.
  return platform::ProgramFile(s);
}

DriverLibrary::DriverLibrary(const QString& setting) : fLibrary(DriverFile(setting)) {
  fLoaded = !fLibrary.fileName().isEmpty() && fLibrary.load();
}

DriverLibrary::~DriverLibrary() {
  if (fLoaded) fLibrary.unload();
}

QString DriverLibrary::LoadError() const {
  return fLibrary.fileName().isEmpty() ? QStringLiteral("no driver library is set")
                                       : fLibrary.fileName() + ": " + fLibrary.errorString();
}

}  // namespace devices
