#include "warehouse/WarehouseServices.h"

#include <QtCore/QUrl>
#include <QtCore/QUuid>
#include <QtGui/QDesktopServices>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "warehouse/tablet/DMPOS.h"

namespace warehouse {

QString NotAvailableText(const QString& pWhat) { return "\"" + pWhat + "\" is not available in this version."; }
QString TabletNotOpenedText(const QString& pReason) { return "The tablet's database could not be opened: " + pReason; }

void IWarehouseServices::OpenTouchPOS(const RTabletHandOver&) { platform::ShowMessage(NotAvailableText("POS Touch")); }
void IWarehouseServices::OpenTill(const RTabletHandOver&) { platform::ShowMessage(NotAvailableText("POS Till")); }
void IWarehouseServices::MakeTabletConnection(const QString&) {}

void IWarehouseServices::Run(const QString& pCaption) {
  if (pCaption == QLatin1String("Update POS DB")) {
    UpdatePOSDB(QString());
    return;
  }
  platform::ShowMessage(NotAvailableText(pCaption));
}

void IWarehouseServices::UpdatePOSDB(const QString& pDatabaseFile) {
  TDM1* db = TabletDatabase();
  if (!db) {
    platform::ShowMessage(TabletNotOpenedText("this program has no tablet till."));
    return;
  }
  // The items-sold upload holds the file on a connection of its own until it is done.
  if (db->ItemsSoldJobRunning()) {
    platform::ShowMessage(TabletNotOpenedText("it is busy sending the items sold; try again when that is done."));
    return;
  }
  if (!db->Connected()) {
    const QString file = pDatabaseFile.isEmpty() ? db->DatabaseFile() : pDatabaseFile;
    if (file.isEmpty()) {
      platform::ShowMessage(TabletNotOpenedText("no database file is set."));
      return;
    }
    try {
      db->Make_Connection(file);
    } catch (const std::exception& e) {
      platform::ShowMessage(TabletNotOpenedText(QString::fromStdString(e.what())));
      return;
    }
  }
  try {
    db->CheckForDbUpdate(true);
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromStdString(e.what()));
  }
}

void IWarehouseServices::StoreSaleReference(const QString&, const QString&) {}
void IWarehouseServices::CommitTabletWork() {}
QString IWarehouseServices::SyncWithServer(const QString&) { return NotAvailableText("Load From Local POS"); }
TDM1* IWarehouseServices::TabletDatabase() { return nullptr; }
void IWarehouseServices::ShowReports(const QString&, bool) { platform::ShowMessage(NotAvailableText("Reports")); }
void IWarehouseServices::CheckForDbUpdate() {}
void IWarehouseServices::Check_Status_andSync(const RTabletHandOver&, const QString&, const QString&) {
  platform::ShowMessage(NotAvailableText("Send items sold to Vosk"));
}
QString IWarehouseServices::Submit_Vosk_Job(const QString&, const QString&, const QString&) {
  return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}
bool IWarehouseServices::CloseTabletDatabase() { return false; }
void IWarehouseServices::OpenURL(const QString& pURL) { QDesktopServices::openUrl(QUrl(pURL)); }

QStringList TabletLocations(TDM1* pDb) {
  if (!pDb) throw platform::Exception("The tablet database is not connected");
  QSqlQuery q = pDb->Exec(QString::fromLatin1(tabletsql::LocationSortQuery));
  QStringList locations;
  while (q.next()) locations << q.value(0).toString();
  return locations;
}

IWarehouseServices& DefaultWarehouseServices() {
  static IWarehouseServices services;
  return services;
}

}  // namespace warehouse
