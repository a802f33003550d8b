#include "warehouse/tablet/TabletServices.h"

#include "platform/Dialogs.h"
#include "warehouse/MainU.h"
#include "warehouse/tablet/PosForm.h"

namespace warehouse {

namespace {

// A database fault is said plainly; it never leaves the event loop.
template <typename F>
void Guarded(F&& work) {
  try {
    work();
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromStdString(e.what()));
  }
}

}  // namespace

TTabletServices::TTabletServices() = default;
TTabletServices::~TTabletServices() = default;

void TTabletServices::OpenTouchPOS(const RTabletHandOver& h) {
  DM1.fQueltoProduct = h.fQueltoProduct;
  DM1.fQueltoSyncID = h.fQueltoSyncID;
  DM1.fWindowsConn = h.fWindowsConn;
  DM1.f_VoskConn = h.f_VoskConn;
  DM1.fWindowsConn_Port = h.fWindowsConn_Port;
  DM1.f_VoskConn_Port = h.f_VoskConn_Port;
  DM1.fUserID = h.fUserID;
  DM1.fUserName = h.fUserName;
  DM1.f_Applocation = h.f_Applocation;
  if (!PosForm) PosForm = std::make_unique<TPosForm>(DM1);
  TPosForm& f = *PosForm;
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

void TTabletServices::Run(const QString& pCaption) {
  if (RunTabletScreen(pCaption)) return;
  if (pCaption == QLatin1String("Update POS DB") && DM1.Connected()) {
    Guarded([&] { DM1.CheckForDbUpdate(true); });
    return;
  }
  IWarehouseServices::Run(pCaption);
}

}  // namespace warehouse
