#include "warehouse/tablet/TabletServices.h"

#include "platform/Dialogs.h"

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
  if (pCaption == QLatin1String("Update POS DB") && DM1.Connected()) {
    Guarded([&] { DM1.CheckForDbUpdate(true); });
    return;
  }
  IWarehouseServices::Run(pCaption);
}

}  // namespace warehouse
