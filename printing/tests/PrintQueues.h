#pragma once
// Printers for the export tests: PDF queues in a folder of their own (QUELTO_PRINT_QUEUES), the jobs
// each received read back as text, and the real library loaded by its file name.

#include <QtCore/QDir>
#include <QtCore/QLibrary>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "testsupport/ScopedEnv.h"
#include "testsupport/TestEnv.h"

namespace printworks::testing {

class PrintQueues {
public:
  // The queues, and the one the system takes as its default (none when empty).
  explicit PrintQueues(const QStringList& names, const QString& defaultQueue = {})
      : fEnv("QUELTO_PRINT_QUEUES", fDir.path().toUtf8()) {
    for (const QString& name : names) QDir(fDir.path()).mkdir(name);
    if (!defaultQueue.isEmpty()) {
      QFile file(fDir.filePath("default"));
      if (file.open(QIODevice::WriteOnly)) file.write(defaultQueue.toUtf8());
    }
  }
  // The text of each job the queue received, in order.
  QStringList Jobs(const QString& queue) const {
    QStringList texts;
    const QDir dir(fDir.filePath(queue));
    for (const QString& file : dir.entryList({"*.pdf"}, QDir::Files, QDir::Name))
      texts << testsupport::PdfText(dir.filePath(file));
    return texts;
  }
  QString Folder() const { return fDir.path(); }

private:
  QTemporaryDir fDir;
  ::ScopedEnv fEnv;
};

// The built library, loaded by name as its callers load it.
class RealPrintworks {
public:
  RealPrintworks() : fLibrary(testsupport::SimLibrary("Printworks")) {}
  template <typename Fn>
  Fn Export(const char* name) {
    if (!fLibrary.isLoaded() && !fLibrary.load()) ADD_FAILURE() << fLibrary.errorString().toStdString();
    auto fn = reinterpret_cast<Fn>(fLibrary.resolve(name));
    if (!fn) ADD_FAILURE() << "no export " << name;
    return fn;
  }

private:
  QLibrary fLibrary;
};

}  // namespace printworks::testing
