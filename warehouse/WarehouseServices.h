#pragma once
// What the warehouse app reaches outside its shell: the tablet till, the local server and cloud
// requests of later versions, and the system browser. Until a service is built, asking for it says
// plainly that it is not available in this version.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "warehouse/tablet/TabletHandOver.h"

namespace warehouse {

class TDM1;

// "\"Upload POS items\" is not available in this version."
QString NotAvailableText(const QString& pWhat);
// "The tablet's database could not be opened: " and the reason.
QString TabletNotOpenedText(const QString& pReason);

class IWarehouseServices {
public:
  virtual ~IWarehouseServices() = default;
  // "POS Touch": the tablet sale screen; "POS Till": the payment form in till mode.
  virtual void OpenTouchPOS(const RTabletHandOver& pHandOver);
  virtual void OpenTill(const RTabletHandOver& pHandOver);
  // Tablet database connection at start-up; silent until the tablet till is built.
  virtual void MakeTabletConnection(const QString& pDatabaseFile);
  // A request to the local server or the cloud service, or a screen of a later version, by the caption
  // of the control that asks for it.
  virtual void Run(const QString& pCaption);
  // "Update POS DB": the tablet database's forced schema check, its file pDatabaseFile opened first when it
  // is not open; when it cannot be opened the message says why.
  virtual void UpdatePOSDB(const QString& pDatabaseFile);
  // Opens a web page in the system browser.
  virtual void OpenURL(const QString& pURL);
  // The local server's answer to a tablet sale: its reference into the sale's open table. No tablet sale
  // exists until the tablet till is built, so nothing is found.
  virtual void StoreSaleReference(const QString& pInvRef, const QString& pRef);
  // Commits the tablet database's open transaction; nothing until the tablet till is built.
  virtual void CommitTabletWork();
  // Loads a downloaded button file into the tablet database; its message.
  virtual QString SyncWithServer(const QString& pButtonFile);
  // The tablet order database, or none before the tablet till is built.
  virtual TDM1* TabletDatabase();
  // "Reports": the tablet till's sale totals report, printing where the app's printer settings say.
  virtual void ShowReports(const QString& pPrintTarget, bool pPrintActive);
  // The tablet database's part of the cloud exchanges: its schema check without force, the items-sold
  // job with the app's connection values, a job row (its GUID; a GUID alone without the tablet) and the
  // close of its connection before its file is backed up (true when it was closed).
  virtual void CheckForDbUpdate();
  virtual void Check_Status_andSync(const RTabletHandOver& pConnection, const QString& pType,
                                    const QString& pWarehouseID);
  virtual QString Submit_Vosk_Job(const QString& pStatus, const QString& pResponse, const QString& pJob);
  virtual bool CloseTabletDatabase();
};

// The distinct locations of the tablet database, sorted. Throws platform::Exception when there is no open
// tablet database or the query fails.
QStringList TabletLocations(TDM1* pDb);

// The services of this version.
IWarehouseServices& DefaultWarehouseServices();

}  // namespace warehouse
