#include "datamanager/BankBatchUpkeep.h"

#include "datamanager/ScriptEngine.h"

bool EnsureBankBatchLines(TFDConnection& connection, TFDTransaction& transaction) {
  return MakeOnce(connection, transaction, "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'BANKBATCHLINE'",
                  [](const std::function<void(const QString&)>& ddl) {
                    // The key is the line's own: a second till posting the same line meets it and writes nothing.
                    ddl("create table BANKBATCHLINE (\n"
                        "  BBL_KEY varchar(38) not null primary key,\n"
                        "  BBL_TRANSACTID integer,\n"
                        "  BBL_BANKACCID integer,\n"
                        "  BBL_POSTED timestamp)");
                  });
}
