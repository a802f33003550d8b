// A till running one automatic "syncAll" in a process of its own, for the test that kills it in the
// middle: quelto_test_auto_syncer STORE PROGRAM-FOLDER MACHINE-ID-FILE. The settings, the registry and the
// remembered account are those of the environment it inherits. It prints "ready" right before the sync
// and "done" once every kind has ended.
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 4) {
    std::fprintf(stderr, "usage: quelto_test_auto_syncer STORE PROGRAM-FOLDER MACHINE-ID-FILE\n");
    return 2;
  }
  try {
    TdmDBConnection db;
    dmDBConnection = &db;
    db.QueltoDBConnection.Database = args[1];
    db.QueltoDBConnection.Open();
    db.MainTransaction.StartTransaction();
    TMainForm form;
    MainForm = &form;
    form.theApplocation = args[2];
    form.MachineIdFile = args[3];
    std::printf("ready\n");
    std::fflush(stdout);
    if (!form.DoAutoSync(QStringLiteral("syncAll"))) {
      std::fprintf(stderr, "the sync did not start\n");
      return 3;
    }
    QElapsedTimer waited;
    waited.start();
    while (form.AutoSyncRunning() && waited.elapsed() < 120000) app.processEvents(QEventLoop::AllEvents, 50);
    std::printf("done\n");
    std::fflush(stdout);
    return form.AutoSyncRunning() ? 1 : 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
