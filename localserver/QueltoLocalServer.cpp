// QueltoLocalServer, the store's local application server: its window and its server, beside the store
// database. "--make-certificate" makes the store's server identity once at installation and ends.
#include <QtCore/QTextStream>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <memory>

#include "localserver/PrintQueue.h"
#include "localserver/ServerCertificate.h"
#include "localserver/ServerContainerUnit.h"
#include "localserver/ServerMainUnit.h"
#include "platform/Dialogs.h"
#include "platform/TerminationSignals.h"
#include "shared/FDConnection.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (QByteArray(argv[i]) == "--make-certificate") {
      QCoreApplication app(argc, argv);
      try {
        std::printf("%s\n", localserver::MakeServerIdentity().toLocal8Bit().constData());
        return 0;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "QueltoLocalServer: %s\n", e.what());
        return 1;
      }
    }
  }
  QApplication app(argc, argv);
  app.setApplicationName("QueltoLocalServer");
  // What the printing library would show during a client's job goes to the log instead.
  platform::Dialogs::Install(localserver::WithLibraryMessageCapture(platform::MakeQtDialogs()));
  KeepDatabaseConnectionsOnTerminationSignals();
  int result = 0;
  {
    localserver::TServerMainform form;
    form.FormCreate();
    localserver::TServerContainer1 container([&form](const QString& line) { form.PopulateInfoMemo(line); });
    form.SetContainer(&container);
    platform::OnTerminationSignal([&form] { form.close(); });
    form.showMinimized();
    result = app.exec();
    container.WaitForCalls();
  }
  return result;
}
