#pragma once
// Application data module DMod5: shared table data sets and named queries on the store connection.

#include "pos/core/DataModuleBase.h"

class TDMod5 : public TQueltoDataModule {
  Q_OBJECT
public:
  explicit TDMod5(QObject* owner = nullptr);

  TFDTable LastClocked{"LastClocked"};
  TFDTable VoidBeans{"VoidBeans"};
  TFDTable CreditProduct{"ProductCredit"};
  TFDTable SlipDetails{"SlipDetails"};
  TFDTable Maker{"Maker"};
  // TotalIncl = VAT + Total of the row (goods-received lines).
  static void G_InvSID_NoQCalcFields(QSqlRecord& row);

};

extern TDMod5* DMod5;
