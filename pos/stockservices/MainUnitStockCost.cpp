// The main form's cost services and audit rows: a new cost rolled through recipes and modifier options,
// the cost-above-retail check, and the rows kept before a product or supplier-invoice line changes.
#include <QtCore/QMetaObject>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/ProductRows.h"
#include "pos/stockservices/StockServices.h"

void TMainForm::Make_Update_Product_Cost(int pProductIDBeingUpdated, platform::Currency pNewCostPrice) {
  const QStringList warnings = StockServices().Make_Update_Product_Cost(pProductIDBeingUpdated, pNewCostPrice);
  // Shown once the screen's posting is over: no other till waits on this one's rows while a warning is
  // open, and a posting run again after another till's change warns once.
  bool added = false;
  for (const QString& w : warnings)
    if (!fCostWarnings.contains(w)) {
      fCostWarnings << w;
      added = true;
    }
  if (added) QMetaObject::invokeMethod(this, &TMainForm::ShowCostWarnings, Qt::QueuedConnection);
}

void TMainForm::ShowCostWarnings() {
  const QStringList warnings = std::exchange(fCostWarnings, {});
  for (const QString& w : warnings) platform::MessageDlg(w, platform::MsgType::Warning, platform::mbOK);
}

void TMainForm::Update_Mod_Cost(int pProdID, platform::Currency pCost) { StockServices().Update_Mod_Cost(pProdID, pCost); }

bool TMainForm::PriceCheck(const QString& pName, double pCost, double pRetail, const QString& pVat, bool pPrompt) {
  if (Retail_biggerCost(pRetail, pCost, pVat, false)) return true;
  if (pPrompt) {
    const auto money = [](double v) { return QString::number(v, 'f', 2); };
    const QString text =
        entry::IsYes(pVat)
            ? pName + " cost price is more than the retail price " + money(pRetail) + " Retail price Excl Vat " +
                  money(pRetail - pRetail * Vat)
            : pName + " cost price " + money(pCost) + " is more than the retail price " + money(pRetail);
    platform::MessageDlg(text, platform::MsgType::Warning, platform::mbOK);
  }
  return false;
}

void TMainForm::Track_Product(int PID, int SID, const QString& pTranType, const QString& pNewName) {
  StockServices().Track_Product(PID, SID, pTranType, pNewName);
}

void TMainForm::TrackInvoice(int GID, bool Replace) { StockServices().TrackInvoice(GID, Replace); }
