// The warehouse home's "POS Till" and the menu's "Reports": the tender in till mode and the sale totals.
#include "warehouse/MainU.h"
#include "warehouse/tablet/PosForm.h"
#include "warehouse/tablet/TabletServices.h"
#include "warehouse/tablet/TenderUnit.h"
#include "warehouse/tablet/reportsU.h"

namespace warehouse {

void TTabletServices::OpenTill(const RTabletHandOver& h) {
  DM1.fQueltoProduct = h.fQueltoProduct;
  DM1.fQueltoSyncID = h.fQueltoSyncID;
  DM1.fWindowsConn = h.fWindowsConn;
  DM1.f_VoskConn = h.f_VoskConn;
  DM1.fWindowsConn_Port = h.fWindowsConn_Port;
  DM1.f_VoskConn_Port = h.f_VoskConn_Port;
  DM1.fUserID = h.fUserID;
  DM1.fUserName = h.fUserName;
  DM1.f_Applocation = h.f_Applocation;
  // The quick till sells through the sale screen's order without showing the screen.
  if (!PosForm) PosForm = std::make_unique<TPosForm>(DM1);
  PosForm->fSyncVosk_or_POS = h.fSyncVosk_or_POS;
  TTenderForm::Open(*PosForm, true);
}

void TTabletServices::ShowReports(const QString& pPrintTarget, bool pPrintActive) {
  if (PosForm) {
    PosForm->PrintTarget = pPrintTarget;
    PosForm->Print_Active = pPrintActive;
  }
  if (!Reports) Reports = std::make_shared<TfrmReports>(DM1);
  TPosForm* pos = PosForm.get();
  Reports->PrintCashUp = [pos](QListWidget* pList, platform::Currency pTotal) {
    if (pos) pos->PrintCashUp(pList, pTotal);
  };
  if (Reports->isVisible()) Reports->hide();
  platform::ShowMaximisedOn(*Reports, DM1.fMainForm);
}

}  // namespace warehouse
