/*
 * Registers the member tables, binds them together with the queries that the base constructor
 * built from the catalogue, and marks one query as refusing deletes.
 */
#include "pos/core/DMUnit.h"

TDataModule1* DataModule1 = nullptr;

TDataModule1::TDataModule1(QObject* owner) : TQueltoDataModule(owner, "TDataModule1") {
  AddTable(ProductTabel, "ProductTabel");
  AddTable(UserTable, "UserTable");
  AddTable(ClockTable, "ClockTable");
  AddTable(Supplier_Table, "Supplier_Table");
  AddTable(RelatedSuppPTable, "RelatedSuppPTable");
  AddTable(ClockInTimeTable, "ClockInTimeTable");
  AddTable(Open_Table, "Open_Table");
  AddTable(ProductsSold_Table, "ProductsSold_Table");
  AddTable(MiscTable, "MiscTable");
  AddTable(VoidTable, "VoidTable");
  AddTable(VoidMiscTable, "VoidMiscTable");
  AddTable(BeansTable, "BeansTable");
  AddTable(PetiCashTable, "PetiCashTable");
  AddTable(PayedTable, "PayedTable");
  AddTable(OpenTableTemp, "OpenTableTemp");
  AddTable(ProductsSoldTemp, "ProductsSoldTemp");
  AddTable(E_Report, "E_Report");
  DataModuleCreate();
  // Query() throws for a name the catalogue lacks, so renaming this entry there makes construction
  // of the whole module fail.
  Query("ReopenTable_TempQ")->ReadOnlyDelete = true;
}
