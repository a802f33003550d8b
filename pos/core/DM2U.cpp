/*
 * Registers the four member tables under their names, then binds them and the module's queries to
 * the store connection.
 */
#include "pos/core/DM2U.h"

TDataModule2* DataModule2 = nullptr;

TDataModule2::TDataModule2(QObject* owner) : TQueltoDataModule(owner, "TDataModule2") {
  AddTable(CatagorieTable, "CatagorieTable");
  AddTable(DiscountTable, "DiscountTable");
  AddTable(GiveDiscountTable, "GiveDiscountTable");
  AddTable(GoodsTable, "GoodsTable");
  DataModuleCreate();
}
