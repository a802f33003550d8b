#include "warehouse/WarehouseServices.h"

#include <QtCore/QUrl>
#include <QtCore/QUuid>
#include <QtGui/QDesktopServices>

#include "platform/Dialogs.h"

namespace warehouse {

QString NotAvailableText(const QString& pWhat) { return "\"" + pWhat + "\" is not available in this version."; }

void IWarehouseServices::OpenTouchPOS(const RTabletHandOver&) { platform::ShowMessage(NotAvailableText("POS Touch")); }
void IWarehouseServices::OpenTill(const RTabletHandOver&) { platform::ShowMessage(NotAvailableText("POS Till")); }
void IWarehouseServices::MakeTabletConnection(const QString&) {}
void IWarehouseServices::Run(const QString& pCaption) { platform::ShowMessage(NotAvailableText(pCaption)); }
void IWarehouseServices::StoreSaleReference(const QString&, const QString&) {}
void IWarehouseServices::CommitTabletWork() {}
QString IWarehouseServices::SyncWithServer(const QString&) { return NotAvailableText("Load From Local POS"); }
void IWarehouseServices::ImportProductFile(const QString&) { platform::ShowMessage(NotAvailableText("Load Local")); }
void IWarehouseServices::CheckForDbUpdate() {}
void IWarehouseServices::Check_Status_andSync(const RTabletHandOver&, const QString&, const QString&) {
  platform::ShowMessage(NotAvailableText("Send items sold to Vosk"));
}
QString IWarehouseServices::Submit_Vosk_Job(const QString&, const QString&, const QString&) {
  return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}
bool IWarehouseServices::CloseTabletDatabase() { return false; }
void IWarehouseServices::OpenURL(const QString& pURL) { QDesktopServices::openUrl(QUrl(pURL)); }

IWarehouseServices& DefaultWarehouseServices() {
  static IWarehouseServices services;
  return services;
}

}  // namespace warehouse
