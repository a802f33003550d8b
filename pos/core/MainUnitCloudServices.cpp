// The cloud catalogue services the inventory and the menus call. The cloud sync link is not part of this
// version: each service says so and starts nothing.
#include "pos/core/MainUnit.h"

bool TMainForm::Send_Products_Since_Last_Sync(bool, const QString&) {
  ScreenNotAvailable("Send products to the cloud");
  return false;
}

bool TMainForm::Send_ProdEdits_Since_LastSync(bool) {
  ScreenNotAvailable("Send product changes to the cloud");
  return false;
}

bool TMainForm::SendAllProducts(bool, bool) {
  ScreenNotAvailable("Upload all products to the cloud");
  return false;
}

bool TMainForm::DoAutoSync(const QString&) {
  ScreenNotAvailable("Automatic sync");
  return false;
}

void TMainForm::Send_Branch_Transfers(bool, const QDateTime&, const QDateTime&, bool, bool, bool, const QString&) {
  ScreenNotAvailable("Send branch transfers");
}

void TMainForm::Sync1Click() { ScreenNotAvailable("Sync"); }
