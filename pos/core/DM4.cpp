/*
 * Registers the member tables and binds them, which throws if the store connection module does not
 * exist yet.
 */
#include "pos/core/DM4.h"

TDMod4* DMod4 = nullptr;

TDMod4::TDMod4(QObject* owner) : TQueltoDataModule(owner, "TDMod4") {
  AddTable(SoldLinks_Table, "SoldLinks_Table");
  AddTable(AccessTable, "AccessTable");
  AddTable(BarcodeTable, "BarcodeTable");
  AddTable(ButtonTable, "ButtonTable");
  AddTable(CatTable, "CatTable");
  AddTable(DescriptionTable, "DescriptionTable");
  AddTable(LocationTable, "LocationTable");
  AddTable(SoldLinksTemp, "SoldLinksTemp");
  // STHID becomes the index field; the tables above are registered without one.
  AddTable(STOCKHOLDING, "STOCKHOLDING", "STHID");
  DataModuleCreate();
}
