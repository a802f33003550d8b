/*
 * Declares TDMod9, a data module with its tables as direct members, and the global pointer DMod9.
 */
#pragma once
// Application data module DMod9: shared table data sets and named queries on the store connection.

#include "pos/core/DataModuleBase.h"

class TDMod9 : public TQueltoDataModule {
  Q_OBJECT
public:
  explicit TDMod9(QObject* owner = nullptr);

  // The text in braces is the database table name and can differ from the member name:
  // FDTIntegration stands for "Integration". Table() searches by the name given to AddTable.
  TFDTable TrackFDetail{"TrackFDetail"};
  TFDTable TrackFmount{"TrackFMount"};
  TFDTable TrackFpriceLIst{"TrackFPriceList"};
  TFDTable CregName{"CregName"};
  TFDTable Br_Rent{"BrRent"};
  TFDTable QoptionTable{"QOption"};
  TFDTable QproductTable{"QProduct"};
  TFDTable QSoldTable{"QSold"};
  TFDTable ProductLabels{"ProductLabels"};
  TFDTable SpecialPriceCat{"SpecialPriceCat"};
  TFDTable perbarcode{"PerBarcode"};
  TFDTable Air_Time{"AirTime"};
  TFDTable PortItems{"PortItems"};
  TFDTable StockTakes{"StockTakes"};
  TFDTable MonthlyBalance{"MonthlyBalance"};
  TFDTable BranchClients{"BranchClients"};
  TFDTable Branch{"Branch"};
  TFDTable Vosk_SyncLog{"VOSK_SYNC_LOG"};
  TFDTable QPRODUCTLINK{"QPRODUCTLINK"};
  TFDTable FDTIntegration{"Integration"};
  TFDTable FDTIntegration_Log{"Integration_Log"};
  TFDTable Combos{"Combos"};
  TFDTable TRANSENT{"TRANSENT"};

};

// Null until CreateApplicationDataModules() reaches its last step, and null again once the modules
// are being freed.
extern TDMod9* DMod9;
