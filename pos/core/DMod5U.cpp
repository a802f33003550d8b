/*
 * Registers and binds the module's tables, and supplies a calculated-fields step that works on one
 * row at a time.
 */
#include "pos/core/DMod5U.h"

#include <QtSql/QSqlField>

#include "platform/Currency.h"

TDMod5* DMod5 = nullptr;

TDMod5::TDMod5(QObject* owner) : TQueltoDataModule(owner, "TDMod5") {
  AddTable(LastClocked, "LastClocked");
  AddTable(VoidBeans, "VoidBeans");
  AddTable(CreditProduct, "CreditProduct");
  AddTable(SlipDetails, "SlipDetails");
  AddTable(Maker, "Maker");
  DataModuleCreate();
}

void TDMod5::G_InvSID_NoQCalcFields(QSqlRecord& row) {
  const platform::Currency total =
      platform::Currency::FromVariant(row.value("VAT")) + platform::Currency::FromVariant(row.value("TOTAL"));
  // The column is appended only when absent, so a repeated run overwrites the value. VAT 15 and
  // TOTAL 100 give 115.
  if (row.indexOf("TotalIncl") < 0) row.append(QSqlField("TotalIncl", QMetaType(QMetaType::QString)));
  row.setValue("TotalIncl", total.ToVariant());
}
