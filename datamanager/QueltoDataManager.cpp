// QueltoDataManager: brings the store database's schema up to the release the point-of-sale program needs.
#include <QtWidgets/QApplication>

#include "datamanager/MainU.h"
#include "platform/Dialogs.h"
#include "platform/TerminationSignals.h"
#include "shared/FDConnection.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::Dialogs::Install(platform::MakeQtDialogs());
  KeepDatabaseConnectionsOnTerminationSignals();
  TfrmMain form;
  platform::OnTerminationSignal([&form] { form.close(); });
  form.show();
  return app.exec();
}
