#pragma once
// Application data module DataModule3: shared table data sets and named queries on the store connection.

#include "pos/core/DataModuleBase.h"

class TDataModule3 : public TQueltoDataModule {
  Q_OBJECT
public:
  explicit TDataModule3(QObject* owner = nullptr);

  TFDTable MakeTable{"Make"};
  TFDTable ExtraVatTable{"ExtraVat"};
  TFDTable TipTable{"Tip"};
  TFDTable FloatInTillTable{"FloatInTill"};
  TFDTable Payment_Table{"Payment"};
  TFDTable PaymentTemp{"PaymentTemp"};
  TFDTable CASHUPTOTALS{"CASHUPTOTALS"};

};

extern TDataModule3* DataModule3;
