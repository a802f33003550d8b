#pragma once
// Application data module DMod4: shared table data sets and named queries on the store connection.

#include "pos/core/DataModuleBase.h"

class TDMod4 : public TQueltoDataModule {
  Q_OBJECT
public:
  explicit TDMod4(QObject* owner = nullptr);

  TFDTable SoldLinks_Table{"SoldLinks"};
  TFDTable AccessTable{"Access"};
  TFDTable BarcodeTable{"Barcode"};
  TFDTable ButtonTable{"Buttons"};
  TFDTable CatTable{"Category"};
  TFDTable DescriptionTable{"Description"};
  TFDTable LocationTable{"Location"};
  TFDTable SoldLinksTemp{"SoldLinksTemp"};
  TFDTable STOCKHOLDING{"STOCKHOLDING"};

};

extern TDMod4* DMod4;
