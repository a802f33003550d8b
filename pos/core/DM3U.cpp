/*
 * Hands the member tables to the base class, which looks them up by name, binds them to the store
 * connection and closes them.
 */
#include "pos/core/DM3U.h"

TDataModule3* DataModule3 = nullptr;

TDataModule3::TDataModule3(QObject* owner) : TQueltoDataModule(owner, "TDataModule3") {
  AddTable(MakeTable, "MakeTable");
  AddTable(ExtraVatTable, "ExtraVatTable");
  AddTable(TipTable, "TipTable");
  AddTable(FloatInTillTable, "FloatInTillTable");
  AddTable(Payment_Table, "Payment_Table");
  AddTable(PaymentTemp, "PaymentTemp");
  AddTable(CASHUPTOTALS, "CASHUPTOTALS");
  DataModuleCreate();
}
