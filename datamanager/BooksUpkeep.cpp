/*
 * Repairs rows of the books, each repair running as one transaction through InOneTransaction, so
 * its reads and writes commit together or not at all. Both repairs look at what the store holds
 * before inserting, so running one again straight away adds nothing and returns 0.
 */
#include "datamanager/BooksUpkeep.h"

#include <QtSql/QSqlQuery>

#include "shared/ConnectionMemory.h"
#include "shared/FDConnection.h"

namespace {

template <class TWork>
int InOneTransaction(TFDTransaction& transaction, TWork work) {
  transaction.StartTransaction();
  try {
    const int done = work();
    transaction.Commit();
    return done;
  } catch (...) {
    // A failed commit lands here too; the rethrow hands the caller the original error once the
    // work is undone.
    transaction.Rollback();
    throw;
  }
}

}  // namespace

int EnsureOpenLockedMonthsRight(TFDConnection& connection, TFDTransaction& transaction) {
  return InOneTransaction(transaction, [&] {
    const QSqlDatabase db = connection.Db();
    // A single holder is enough to stop, so a user stripped of 89 stays without it while anyone
    // else has it.
    if (ExecSql(db, "select first 1 1 from ACCESS where ACCESSNUMBER = 89").next()) return 0;
    return ExecSql(db,
                   "insert into ACCESS (USERID, ACCESSNUMBER) select distinct USERID, 89 from ACCESS "
                   "where ACCESSNUMBER = 22 and USERID is not null")
        .numRowsAffected();
  });
}

int SeparatePettyReconciliation(TFDConnection& connection, TFDTransaction& transaction) {
  // A row holds reconciliation figures when any of these is not 0.
  const auto figures = [](const QString& row) {
    return QString("(coalesce(%1OPENBALANCE, 0) <> 0 or coalesce(%1ADJUP, 0) <> 0 or coalesce(%1ADJDOWN, 0) <> 0)")
        .arg(row);
  };
  return InOneTransaction(transaction, [&] {
    const QSqlDatabase db = connection.Db();
    const QString generator = DataSetGeneratorName(QStringLiteral("BANKRECON"), db);
    // The first such row of a month is the one the screen read.
    const int moved =
        ExecSql(db, "insert into BANKRECON (BANKRECON, TYPE, \"MONTH\", \"YEAR\", OPENBALANCE, PLUS_OS_PAY, "
                    "LESS_OS_DEP, ADJUP, ADJDOWN) select gen_id(" + generator + ", 1), 'pcomp', P.\"MONTH\", "
                    "P.\"YEAR\", coalesce(P.OPENBALANCE, 0), 0, 0, coalesce(P.ADJUP, 0), coalesce(P.ADJDOWN, 0) "
                    "from BANKRECON P where P.TYPE = 'pett' and P.BANKRECON = (select min(F.BANKRECON) from "
                    "BANKRECON F where F.TYPE = 'pett' and F.\"MONTH\" = P.\"MONTH\" and F.\"YEAR\" = P.\"YEAR\" "
                    "and " + figures("F.") + ") and not exists (select 1 from BANKRECON R where R.TYPE = 'pcomp' "
                    "and R.\"MONTH\" = P.\"MONTH\" and R.\"YEAR\" = P.\"YEAR\")")
            .numRowsAffected();
    // Must follow the insert, which reads the figures cleared here. If a month's rows 5, 7 and 9
    // open with 0, 100 and 40, row 7 supplies the 100 for "pcomp", then 7 and 9 are both zeroed.
    ExecSql(db, "update BANKRECON set OPENBALANCE = 0, ADJUP = 0, ADJDOWN = 0 where TYPE = 'pett' and " + figures(""));
    return moved;
  });
}
