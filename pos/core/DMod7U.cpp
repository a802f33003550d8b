/*
 * Registers and binds the module's tables, and hands out the text of two catalogue queries without
 * running them.
 */
#include "pos/core/DMod7U.h"

#include "platform/Exception.h"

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

namespace {
// Searches the static catalogue and needs no TDMod7 instance, so it also works while DMod7 is
// null. The name must match in case, unlike in Query().
QString Statement(const char* name) {
  for (const RNamedQuery& q : NamedQueryCatalogue())
    if (qstrcmp(q.Module, "TDMod7") == 0 && qstrcmp(q.Name, name) == 0) return QString::fromUtf8(q.SQL);
  throw platform::Exception(QStringLiteral("TDMod7: no query '%1'").arg(QLatin1String(name)));
}
}  // namespace

QString TDMod7::Exp_CatSortSQL() { return Statement("Exp_CatSortQ"); }
QString TDMod7::Ex_SuppSQL() { return Statement("Ex_SuppQ"); }
