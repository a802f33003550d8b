/*
 * Passes the warehouse app's tablet calls on to one order database object, DM1, and to one sale
 * screen that is built on first use. Opening the sale copies the caller's settings into DM1, then
 * gets the screen, fills its fields and shows it. Several database calls run inside a wrapper that
 * turns an exception into a message box, and some do nothing while the database is not connected.
 * The database path given at connection time is kept for the later schema update.
 */
#include "warehouse/tablet/TabletServices.h"

#include "platform/Dialogs.h"
#include "warehouse/MainU.h"
#include "warehouse/tablet/PosForm.h"

namespace warehouse {

namespace {

// A database fault is said plainly; it never leaves the event loop.
template <typename F>
void Guarded(F&& work) {
  // The fault ends here, so a caller learns the outcome only through a captured variable that the
  // work sets, as guid and closed do below.
  try {
    work();
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromStdString(e.what()));
  }
}

}  // namespace

// Defined here rather than in the header because destroying the unique_ptr member needs the
// complete TPosForm type.
TTabletServices::TTabletServices() = default;
TTabletServices::~TTabletServices() = default;

// Callers run this before SaleScreen, so a form built over DM1 in the same call finds the new
// settings in place.
void TTabletServices::TakeHandOver(const RTabletHandOver& h) {
  DM1.fQueltoProduct = h.fQueltoProduct;
  DM1.fQueltoSyncID = h.fQueltoSyncID;
  DM1.fWindowsConn = h.fWindowsConn;
  DM1.f_VoskConn = h.f_VoskConn;
  DM1.fWindowsConn_Port = h.fWindowsConn_Port;
  DM1.f_VoskConn_Port = h.f_VoskConn_Port;
  DM1.fUserID = h.fUserID;
  DM1.fUserName = h.fUserName;
  DM1.f_Applocation = h.f_Applocation;
}

TPosForm& TTabletServices::SaleScreen() {
  if (!PosForm) {
    PosForm = std::make_unique<TPosForm>(DM1);
    // Both callbacks look PosForm up on each call. False means the screen is not showing and its
    // connection was left alone.
    DM1.fSaleScreenClose = [this] {
      if (!PosForm || !PosForm->isVisible()) return false;
      PosForm->CloseDbConnection();
      return true;
    };
    DM1.fSaleScreenOpen = [this] {
      if (!PosForm || !PosForm->isVisible()) return false;
      PosForm->OpenDbConnection();
      return true;
    };
  }
  return *PosForm;
}

void TTabletServices::OpenTouchPOS(const RTabletHandOver& h) {
  TakeHandOver(h);
  TPosForm& f = SaleScreen();
  // These assignments run for a screen that is already showing too, so a repeated call refreshes
  // its settings before it is raised.
  f.TableNumber = 0;
  f.AskUserRef = h.AskUserRef;
  f.RealTimeSync = h.RealTimeSync;
  f.fSyncVosk_or_POS = h.fSyncVosk_or_POS;
  f.PrintTarget = h.PrintTarget;
  f.Print_Active = h.Print_Active;
  f.SelectPage = 1;
  f.SetUserID(h.fUserID);
  f.fMoveKey = h.fMoveKey;
  f.fMoveDevice = h.fMoveDevice;
  f.fMoveAddress = h.fMoveAddress;
  f.g_ButtonEdit = false;
  // Already open: brought to the front with its order as it stands.
  if (f.isVisible()) {
    f.raise();
    f.activateWindow();
    return;
  }
  platform::ShowMaximisedOn(f, DM1.fMainForm);
}

void TTabletServices::MakeTabletConnection(const QString& pDatabaseFile) {
  // Stored before the attempt because Guarded swallows a failure and Run still needs the path.
  fDatabaseFile = pDatabaseFile;
  Guarded([&] { DM1.Make_Connection(pDatabaseFile); });
}

void TTabletServices::StoreSaleReference(const QString& pInvRef, const QString& pRef) {
  if (DM1.Connected()) Guarded([&] { DM1.StoreSaleReference(pInvRef, pRef); });
}

void TTabletServices::CommitTabletWork() {
  if (DM1.Connected()) Guarded([&] { DM1.CommitWork(); });
}

QString TTabletServices::SyncWithServer(const QString& pButtonFile) {
  QString message;
  DM1.SyncWithServer(message, pButtonFile);
  return message;
}

void TTabletServices::CheckForDbUpdate() {
  // A call made while the items-sold job runs is dropped, not queued.
  if (DM1.Connected() && !DM1.ItemsSoldJobRunning()) Guarded([&] { DM1.CheckForDbUpdate(false); });
}

void TTabletServices::Check_Status_andSync(const RTabletHandOver& pConnection, const QString& pType,
                                           const QString& pWarehouseID) {
  // The same nine fields as in TakeHandOver; a new connection setting has to be added in both
  // places.
  DM1.fQueltoProduct = pConnection.fQueltoProduct;
  DM1.fQueltoSyncID = pConnection.fQueltoSyncID;
  DM1.fWindowsConn = pConnection.fWindowsConn;
  DM1.fWindowsConn_Port = pConnection.fWindowsConn_Port;
  DM1.f_VoskConn = pConnection.f_VoskConn;
  DM1.f_VoskConn_Port = pConnection.f_VoskConn_Port;
  DM1.fUserID = pConnection.fUserID;
  DM1.fUserName = pConnection.fUserName;
  DM1.f_Applocation = pConnection.f_Applocation;
  DM1.Check_Status_andSync(pType, pWarehouseID);
}

QString TTabletServices::Submit_Vosk_Job(const QString& pStatus, const QString& pResponse, const QString& pJob) {
  // Without a tablet connection the base class handles the job.
  if (!DM1.Connected()) return IWarehouseServices::Submit_Vosk_Job(pStatus, pResponse, pJob);
  QString guid;
  Guarded([&] {
    try {
      guid = DM1.Submit_Vosk_Job(pStatus, pResponse, pJob);
      DM1.CommitWork();
    } catch (...) {
      // Undoes the job and clears its ID, so the caller gets an empty string; the rethrow lets
      // Guarded show the message.
      DM1.Rollback();
      guid.clear();
      throw;
    }
  });
  return guid;
}

bool TTabletServices::CloseTabletDatabase() {
  if (DM1.DatabaseFile().isEmpty()) return false;
  bool closed = false;
  Guarded([&] {
    // A running items-sold job keeps the connection; its committed work still goes into the file below.
    if (DM1.Connected() && !DM1.ItemsSoldJobRunning()) {
      DM1.CommitWork();
      DM1.DataModuleDestroy();
      closed = true;
    }
    // What the log holds goes into the file itself, so that the file alone is the whole database.
    QSqlDatabase db = OpenTabletConnection(DM1.DatabaseFile(), QStringLiteral("backup-"));
    // The name is read while the handle is valid. Qt wants no open handle left when a connection
    // is removed, hence the close and the empty assignment before removeDatabase.
    const QString name = db.connectionName();
    // TRUNCATE waits for other users of the file and cuts the log to zero length; PASSIVE copies
    // what it can without blocking a job that still holds the connection.
    QSqlQuery(db).exec(closed ? QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")
                              : QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
  });
  return closed;
}

void TTabletServices::Run(const QString& pCaption) {
  if (pCaption == QLatin1String("Update POS DB")) {
    UpdatePOSDB(fDatabaseFile);
    return;
  }
  IWarehouseServices::Run(pCaption);
}

}  // namespace warehouse
