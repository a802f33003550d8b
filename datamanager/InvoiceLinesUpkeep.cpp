/*
 * Runs one update of GOODSRECIEVED through MakeOnce, with the description of the UPLOAD column in
 * the system tables serving as the record that it has run.
 */
#include "datamanager/InvoiceLinesUpkeep.h"

#include <QtSql/QSqlQuery>

#include "datamanager/ScriptEngine.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

int MarkCapturedLinesPosted(TFDConnection& connection, TFDTransaction& transaction) {
  int marked = 0;
  const bool ran = MakeOnce(connection, transaction,
                            "select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'GOODSRECIEVED' and "
                            "RDB$FIELD_NAME = 'UPLOAD' and RDB$DESCRIPTION is not null",
                            [&](const std::function<void(const QString&)>&) {
                              // "is distinct from true" also takes lines whose UPLOAD is null,
                              // which "<> true" would pass over; lines whose PRODUCTID is null,
                              // zero or negative stay unmarked.
                              marked = ExecSql(connection.Db(),
                                               "update GOODSRECIEVED set UPLOAD = true where PRODUCTID > 0 and "
                                               "UPLOAD is distinct from true")
                                           .numRowsAffected();
                              // The mark commits with the lines it speaks of.
                              ExecSql(connection.Db(),
                                      "comment on column GOODSRECIEVED.UPLOAD is 'Posted to stock and cost; lines "
                                      "of earlier releases marked'");
                            });
  // Zero means the update ran and found no line to mark.
  return ran ? marked : -1;
}
