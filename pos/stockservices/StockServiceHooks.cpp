#include "pos/stockservices/StockServiceHooks.h"

#include "pos/core/MainUnit.h"
#include "pos/sales/SelectU.h"
#include "pos/tender/TenderModel.h"

namespace stock {

void InstallStockServiceHooks() {
  tender::TTenderHooks::SettleFuel = [](tender::TTenderModel&, const QString& transactionId) {
    if (MainForm) MainForm->SettleFuel(transactionId);
  };
  SelectLinks.GetfloatDate = [] { return !MainForm || MainForm->GetfloatDate(); };
}

}  // namespace stock
