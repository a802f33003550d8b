#pragma once
// Application data module DataModule2: shared table data sets and named queries on the store connection.

#include "pos/core/DataModuleBase.h"

class TDataModule2 : public TQueltoDataModule {
  Q_OBJECT
public:
  explicit TDataModule2(QObject* owner = nullptr);

  TFDTable CatagorieTable{"Category"};
  TFDTable DiscountTable{"Discount"};
  TFDTable GiveDiscountTable{"GiveDiscount"};
  TFDTable GoodsTable{"GoodsRecieved"};

};

extern TDataModule2* DataModule2;
