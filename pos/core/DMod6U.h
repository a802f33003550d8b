#pragma once
// Application data module DMod6: shared table data sets and named queries on the store connection.

#include "pos/core/DataModuleBase.h"

class TDMod6 : public TQueltoDataModule {
  Q_OBJECT
public:
  explicit TDMod6(QObject* owner = nullptr);

  TFDTable ClientDetails{"ClientDetails"};
  TFDTable ClientBank{"ClientBank"};
  TFDTable ClientAccounts{"ClientAccounts"};
  TFDTable ClientTrans{"ClientTrans"};
  TFDTable Client_PayMent{"ClientPayment"};
  TFDTable SNTable{"SNLink"};
  TFDTable YourInfo{"YourInfo"};
  TFDTable ClientDPayment{"ClientDownPayment"};
  TFDTable YTERMINALS{"YTERMINALS"};

};

extern TDMod6* DMod6;
