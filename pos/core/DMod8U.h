/*
 * Declares a data module whose tables are direct members, each built with its database table name,
 * and the global pointer to the module.
 */
#pragma once
// Application data module DMod8: shared table data sets and named queries on the store connection.

#include "pos/core/DataModuleBase.h"

class TDMod8 : public TQueltoDataModule {
  Q_OBJECT
public:
  explicit TDMod8(QObject* owner = nullptr);

  // The base class keeps plain pointers to these members, which are destroyed before it, so
  // DataModuleDestroy() has to run first.
  TFDTable Goods_Debit{"GoodsDebit"};
  TFDTable CreditorDownPay{"CreditorDownPay"};
  TFDTable BankRecon{"BankRecon"};
  TFDTable MoldingWidth{"MoldingWidth"};
  TFDTable PriceCode{"PriceCode"};
  TFDTable Materials{"Materials"};
  TFDTable FExtraC{"FExtraC"};
  TFDTable FDetail{"FDetail"};
  TFDTable FMount{"FMount"};
  TFDTable FPriceList{"FPriceList"};
  TFDTable FProdLink{"FProdLink"};
  TFDTable FGRNote{"FGRNote"};
  TFDTable FGRNDesc{"FGRNDesc"};
  TFDTable FType{"FType"};
  TFDTable TrackInvoice{"TrackInvoice"};
  TFDTable TrackProduct{"TrackProduct"};
  TFDTable TrackQTYUpdate{"TrackQTYUpdate"};

};

extern TDMod8* DMod8;
