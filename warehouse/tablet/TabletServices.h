#pragma once
// The tablet till's part of the warehouse app's services: its order database, the sale references the
// local server answers, and the store's package the link thread downloads.
#include "warehouse/WarehouseServices.h"
#include "warehouse/tablet/DMPOS.h"

namespace warehouse {

class TTabletServices : public IWarehouseServices {
public:
  TDM1 DM1;
  // The main form whose upload sends the tablet's sales; set once it is made.
  void Attach(TTabbedwithNavigationForm* pForm) { DM1.fMainForm = pForm; }

  void MakeTabletConnection(const QString& pDatabaseFile) override;
  void StoreSaleReference(const QString& pInvRef, const QString& pRef) override;
  void CommitTabletWork() override;
  QString SyncWithServer(const QString& pButtonFile) override;
  // "Update POS DB": the forced schema check.
  void Run(const QString& pCaption) override;
  TDM1* TabletDatabase() override { return &DM1; }
};

}  // namespace warehouse
