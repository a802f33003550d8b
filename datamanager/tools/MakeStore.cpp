// QueltoMakeStore PATH [--replace] [--history] [--demo] [--upto VERSION]: creates a new store database (used by
// "./quelto run" for the demo store and by the build for the tests' template database). --history lists
// every release script that failed instead of stopping; --demo fills the demo store's data (its access
// codes are stored with the secret of the program folder, QUELTO_HOME). --upto makes a store of an earlier
// release (the scripts tagged up to VERSION), without forced writes, for the tests of the update.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <cstdio>

#include "datamanager/DemoStore.h"
#include "datamanager/SchemaHistory.h"
#include "datamanager/StoreDatabase.h"
#include "platform/Exception.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  const bool replace = args.removeAll("--replace") > 0;
  const bool history = args.removeAll("--history") > 0;
  const bool demo = args.removeAll("--demo") > 0;
  QString upTo;
  if (const qsizetype at = args.indexOf("--upto"); at >= 0 && at + 1 < args.size()) {
    upTo = args.at(at + 1);
    args.remove(at, 2);
  }
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: QueltoMakeStore PATH [--replace] [--history] [--demo] [--upto VERSION]\n");
    return 2;
  }
  const QString path = args.first();
  if (replace && QFile::exists(path) && !QFile::remove(path)) {
    std::fprintf(stderr, "QueltoMakeStore: cannot replace %s\n", qPrintable(path));
    return 1;
  }
  int lastPercent = -1;
  auto progress = [&](int done, int total, const QString&) {
    const int percent = total ? done * 100 / total : 100;
    if (percent / 10 != lastPercent / 10) std::fprintf(stderr, "  %3d%%\n", percent);
    lastPercent = percent;
  };
  try {
    if (!upTo.isEmpty()) {
      CreateStoreDatabaseUpTo(path, upTo);
      std::printf("store database at %s created: %s\n", qPrintable(upTo), qPrintable(path));
      return 0;
    }
    if (history) {
      const QList<ScriptFailure> failures = CreateStoreDatabaseFromHistory(path, progress);
      for (const ScriptFailure& f : failures)
        std::printf("R%d: %s\n", f.Number, qPrintable(QString(f.Message).replace('\n', ' ')));
      std::printf("%lld failed script(s)\n", static_cast<long long>(failures.size()));
      return failures.isEmpty() ? 0 : 1;
    }
    CreateStoreDatabase(path, progress);
    if (demo) {
      std::fprintf(stderr, "filling the demo store\n");
      TFDConnection connection("demo");
      connection.Database = path;
      connection.Open();
      lastPercent = -1;
      FillDemoStore(connection, StoredAccessCode, progress);
    }
  } catch (const platform::Exception& e) {
    std::fprintf(stderr, "QueltoMakeStore: %s\n", qPrintable(e.Message()));
    QFile::remove(path);
    return 1;
  }
  std::printf("store database created: %s\n", qPrintable(path));
  return 0;
}
