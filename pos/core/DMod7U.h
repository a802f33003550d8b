#pragma once
// Application data module DMod7: shared table data sets and named queries on the store connection.

#include "pos/core/DataModuleBase.h"

class TDMod7 : public TQueltoDataModule {
  Q_OBJECT
public:
  explicit TDMod7(QObject* owner = nullptr);

  TFDTable ExpenseCat{"ExpenseCat"};
  TFDTable Expense_Supp{"ExpenseSupp"};
  TFDTable Trans_Act{"TransAct"};
  TFDTable BankAcc{"BankAcc"};
  TFDTable PayMethod{"PayMethod"};
  TFDTable ImportDataTable{"IMPORTDATA"};
  TFDTable CASHDROP{"CASHDROP"};

  // ---- the ledger-account and supplier lists of the list editor and the GL picker ----
  // The statements of Exp_CatSortQ and Ex_SuppQ, so that a screen runs them in its own transaction.
  static QString Exp_CatSortSQL();
  static QString Ex_SuppSQL();
};

extern TDMod7* DMod7;
