// QueltoMakeStore PATH [--replace]: creates a new store database (used by "./quelto run" for the
// demo store and by the build for the tests' template database).
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <cstdio>

#include "datamanager/StoreDatabase.h"
#include "platform/Exception.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  const bool replace = args.removeAll("--replace") > 0;
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: QueltoMakeStore PATH [--replace]\n");
    return 2;
  }
  const QString path = args.first();
  if (replace && QFile::exists(path) && !QFile::remove(path)) {
    std::fprintf(stderr, "QueltoMakeStore: cannot replace %s\n", qPrintable(path));
    return 1;
  }
  try {
    int lastPercent = -1;
    CreateStoreDatabase(path, [&](int done, int total, const QString&) {
      const int percent = total ? done * 100 / total : 100;
      if (percent / 10 != lastPercent / 10) std::fprintf(stderr, "  %3d%%\n", percent);
      lastPercent = percent;
    });
  } catch (const platform::Exception& e) {
    std::fprintf(stderr, "QueltoMakeStore: %s\n", qPrintable(e.Message()));
    QFile::remove(path);
    return 1;
  }
  std::printf("store database created: %s\n", qPrintable(path));
  return 0;
}
