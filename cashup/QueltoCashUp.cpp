// QueltoCashUp, the stand-alone cash-up the till starts after a shift close.
#include <QtWidgets/QApplication>
#include <memory>

#include "cashup/MainU.h"
#include "platform/Dialogs.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName("QueltoCashUp");
  // One copy per PC: a second start ends at once, without a window.
  platform::SingleInstance instance("MyAppName");
  try {
    if (!instance.TryAcquire()) return 0;
  } catch (const std::exception&) {
    return 0;
  }
  platform::Dialogs::Install(platform::MakeQtDialogs());
  KeepDatabaseConnectionsOnTerminationSignals();
  TdmDBConnection connection;
  dmDBConnection = &connection;
  int result = 0;
  {
    std::unique_ptr<cashuptool::TMainForm> form;
    // A stop during a start-up message ends the program; during a run it ends after the current sale.
    bool ending = false;
    platform::OnTerminationSignal([&] {
      ending = true;
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      if (form) form->close();
    });
    form = std::make_unique<cashuptool::TMainForm>();
    form->FormCreate();
    if (!form->Ended() && !ending) {
      form->showMinimized();
      result = app.exec();
    }
  }
  dmDBConnection = nullptr;
  return result;
}
