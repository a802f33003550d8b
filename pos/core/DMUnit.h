#pragma once
// Application data module DataModule1: shared table data sets and named queries on the store connection.

#include "pos/core/DataModuleBase.h"

class TDataModule1 : public TQueltoDataModule {
  Q_OBJECT
public:
  explicit TDataModule1(QObject* owner = nullptr);

  TFDTable ProductTabel{"Product"};
  TFDTable UserTable{"Users"};
  TFDTable ClockTable{"ClockIn"};
  TFDTable Supplier_Table{"Supplier"};
  TFDTable RelatedSuppPTable{"RelatedSuppP"};
  TFDTable ClockInTimeTable{"ClockInTime"};
  TFDTable Open_Table{"OpenTabel"};
  TFDTable ProductsSold_Table{"ProductsSold"};
  TFDTable MiscTable{"Misallanious"};
  TFDTable VoidTable{"VoidTable"};
  TFDTable VoidMiscTable{"VoidMisc"};
  TFDTable BeansTable{"BeansSold"};
  TFDTable PetiCashTable{"PetiCash"};
  TFDTable PayedTable{"Payed"};
  TFDTable OpenTableTemp{"OpentableTemp"};
  TFDTable ProductsSoldTemp{"ProductsSoldTemp"};
  TFDTable E_Report{"E_Report"};
  // The list of a user's stored sales refuses deletes, silently.
  void ReopenTable_TempQBeforeDelete() {}

};

extern TDataModule1* DataModule1;
