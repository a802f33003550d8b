/*
 * Defines TDMod9 and its global DMod9, whereas TDMod4 has its code in DM4.cpp. The constructor
 * registers the tables and then binds them.
 */
#include "pos/core/Dmod4U.h"

TDMod9* DMod9 = nullptr;

TDMod9::TDMod9(QObject* owner) : TQueltoDataModule(owner, "TDMod9") {
  AddTable(TrackFDetail, "TrackFDetail");
  AddTable(TrackFmount, "TrackFmount");
  AddTable(TrackFpriceLIst, "TrackFpriceLIst");
  AddTable(CregName, "CregName");
  AddTable(Br_Rent, "Br_Rent");
  AddTable(QoptionTable, "QoptionTable");
  AddTable(QproductTable, "QproductTable");
  AddTable(QSoldTable, "QSoldTable");
  // The third argument sets the index field that orders the rows; tables registered without it get
  // none here.
  AddTable(ProductLabels, "ProductLabels", "PRODUCTNAME");
  AddTable(SpecialPriceCat, "SpecialPriceCat");
  AddTable(perbarcode, "perbarcode", "PERBARCODEID");
  AddTable(Air_Time, "Air_Time");
  AddTable(PortItems, "PortItems");
  AddTable(StockTakes, "StockTakes");
  AddTable(MonthlyBalance, "MonthlyBalance");
  AddTable(BranchClients, "BranchClients");
  AddTable(Branch, "Branch");
  AddTable(Vosk_SyncLog, "Vosk_SyncLog", "VSL_ID");
  AddTable(QPRODUCTLINK, "QPRODUCTLINK");
  AddTable(FDTIntegration, "FDTIntegration");
  AddTable(FDTIntegration_Log, "FDTIntegration_Log");
  AddTable(Combos, "Combos");
  AddTable(TRANSENT, "TRANSENT");
  // Binds what has been registered above, so new AddTable calls belong before this line.
  DataModuleCreate();
}
