/*
 * Connects callers that hold no main form to its stock work, by storing lambdas in the tender
 * hooks, the select links and the installed automatic-production record. Each lambda tests
 * MainForm when it is called, not when it is installed, so installing does not need the main form
 * to exist yet. Without a main form the fuel settlement does nothing and the date check answers
 * true, while both production calls throw.
 */
#include "pos/stockservices/StockServiceHooks.h"

#include "pos/core/MainUnit.h"
#include "pos/sales/SaleStore.h"
#include "pos/sales/SelectU.h"
#include "pos/tender/TenderModel.h"

namespace stock {

void InstallStockServiceHooks() {
  tender::TTenderHooks::SettleFuel = [](tender::TTenderModel&, const QString& transactionId) {
    if (MainForm) MainForm->SettleFuel(transactionId);
  };
  SelectLinks.GetfloatDate = [] { return !MainForm || MainForm->GetfloatDate(); };
  // A sale's automatic production runs inside the sale's final save.
  RAutoManufacture& production = InstalledAutoManufacture();
  production.UpdateManufactureTables = [](TDataSet* pFrom_BOM, const QString& pManNumber, int pPID, int pFormID,
                                          const QString& pFormName, const QString& pNotes, const QString& pDescription,
                                          bool pMultipleItems, double pProduceCost, double pProduceQuantiy,
                                          double pGPT, double pMarkupT, double pValueT) {
    // Thrown rather than passed over, so that the sale's save hears that nothing was produced.
    if (!MainForm) throw platform::Exception("The stock services are not available.");
    return MainForm->UpdateManufactureTables(pFrom_BOM, pManNumber, pPID, pFormID, pFormName, pNotes, pDescription,
                                             pMultipleItems, pProduceCost, pProduceQuantiy, pGPT, pMarkupT, pValueT);
  };
  // The arguments go on unchanged and in the same order. Neighbouring doubles and bools convert
  // silently, so a swapped pair would still compile; keep both lists in step when a parameter is
  // added.
  production.ManufactureItem = [](const QString& pProductName, double pRetailPrice, double pUnitCost, int p_PID,
                                  TDataSet* pFormula, double pProduceQuantiy, bool pMultipleItems,
                                  bool pMultipleUnique, const QString& pManNumber, const QString& pMemo,
                                  const QString& pManDesc, bool pUpdateItemCost, double pProduceCost, double pGPT,
                                  double pMarkupT, double pValueT, bool pPrompt) {
    if (!MainForm) throw platform::Exception("The stock services are not available.");
    return MainForm->ManufactureItemInUnit(pProductName, pRetailPrice, pUnitCost, p_PID, pFormula, pProduceQuantiy,
                                           pMultipleItems, pMultipleUnique, pManNumber, pMemo, pManDesc,
                                           pUpdateItemCost, pProduceCost, pGPT, pMarkupT, pValueT, pPrompt);
  };
}

}  // namespace stock
