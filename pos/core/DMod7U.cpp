#include "pos/core/DMod7U.h"

TDMod7* DMod7 = nullptr;

TDMod7::TDMod7(QObject* owner) : TQueltoDataModule(owner, "TDMod7") {
  AddTable(ExpenseCat, "ExpenseCat");
  AddTable(Expense_Supp, "Expense_Supp");
  AddTable(Trans_Act, "Trans_Act");
  AddTable(BankAcc, "BankAcc");
  AddTable(PayMethod, "PayMethod");
  AddTable(ImportDataTable, "ImportDataTable", "IMP_ID");
  AddTable(CASHDROP, "CASHDROP");
  DataModuleCreate();
}
