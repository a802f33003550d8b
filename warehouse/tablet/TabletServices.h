#pragma once
// The tablet till's part of the warehouse app's services: its order database, the sale references the
// local server answers, and the store's package the link thread downloads.
#include "warehouse/WarehouseServices.h"
#include "warehouse/tablet/DMPOS.h"

#include <memory>

namespace warehouse {

class TPosForm;

class TTabletServices : public IWarehouseServices {
public:
  TTabletServices();
  ~TTabletServices() override;
  TDM1 DM1;
  // The sale screen, made the first time "POS Touch" opens it and kept for the program's life.
  std::unique_ptr<TPosForm> PosForm;
  // The main form whose upload sends the tablet's sales; set once it is made.
  void Attach(TTabbedwithNavigationForm* pForm) { DM1.fMainForm = pForm; }

  // "POS Touch": hands the app's settings over and shows the sale screen.
  void OpenTouchPOS(const RTabletHandOver& pHandOver) override;
  // "POS Till": the same hand-over, and the tender in till mode over the (hidden) sale screen's order.
  void OpenTill(const RTabletHandOver& pHandOver) override;
  void MakeTabletConnection(const QString& pDatabaseFile) override;
  void StoreSaleReference(const QString& pInvRef, const QString& pRef) override;
  void CommitTabletWork() override;
  QString SyncWithServer(const QString& pButtonFile) override;
  TDM1* TabletDatabase() override { return &DM1; }
  void CheckForDbUpdate() override;
  void Check_Status_andSync(const RTabletHandOver& pConnection, const QString& pType,
                            const QString& pWarehouseID) override;
  QString Submit_Vosk_Job(const QString& pStatus, const QString& pResponse, const QString& pJob) override;
  bool CloseTabletDatabase() override;
  // "Update POS DB" after a local data load: the forced schema check, on the file the app opens.
  void Run(const QString& pCaption) override;
  // "Reports": the sale totals, printing where the app's printer settings say.
  void ShowReports(const QString& pPrintTarget, bool pPrintActive) override;

private:
  // The app's connection settings and user, as both ways into the sale hand them over.
  void TakeHandOver(const RTabletHandOver& pHandOver);
  // The sale screen, made once; the items-sold job releases its connection through it while it shows.
  TPosForm& SaleScreen();
  std::shared_ptr<class TfrmReports> Reports;
  // The file the app opens at its start, kept when that open failed too.
  QString fDatabaseFile;
};

}  // namespace warehouse
