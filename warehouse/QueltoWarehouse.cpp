// QueltoWarehouse, the warehouse scanning app for the store's tablets and scanners.
#include <QtWidgets/QApplication>

#include "platform/Dialogs.h"
#include "platform/TerminationSignals.h"
#include "warehouse/MainU.h"
#include "warehouse/tablet/TabletServices.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName("QueltoWarehouse");
  platform::Dialogs::Install(platform::MakeQtDialogs());
  // A stop signal ends through the normal close, which keeps the settings page's values.
  platform::OnTerminationSignal([] { QApplication::quit(); });
  warehouse::TTabletServices tablet;
  warehouse::TTabbedwithNavigationForm form(&tablet);
  tablet.Attach(&form);
  platform::ShowMaximisedOn(form, nullptr);
  return app.exec();
}
