// The warehouse home's "POS Till" and the menu's "Reports": the tender in till mode and the sale totals.
#include "warehouse/MainU.h"
#include "warehouse/tablet/PosForm.h"
#include "warehouse/tablet/TabletServices.h"
#include "warehouse/tablet/TenderUnit.h"
#include "warehouse/tablet/reportsU.h"

namespace warehouse {

void TTabletServices::OpenTill(const RTabletHandOver& h) {
  TakeHandOver(h);
  // The quick till sells through the sale screen's order without showing the screen.
  TPosForm& pos = SaleScreen();
  pos.fSyncVosk_or_POS = h.fSyncVosk_or_POS;
  TTenderForm::Open(pos, true);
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
