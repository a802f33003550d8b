#include "datamanager/CleanupCandidates.h"

#include <QtCore/QStringList>
#include <QtSql/QSqlQuery>

#include "datamanager/ScriptEngine.h"
#include "shared/FDConnection.h"

namespace {

// Adds a candidate of kind `kind` for `key` and notes that this transaction has some.
QString Add(const char* kind, const char* key) {
  return QString("\n    insert into CLEANUPCANDIDATES (CC_KIND, CC_ID, CC_TX) values ('%1', %2, current_transaction);"
                 "\n    said = rdb$set_context('USER_TRANSACTION', 'CLEANUPCANDIDATES', '1');")
      .arg(kind, key);
}

QString Trigger(const char* name, const char* table, const char* events, const QString& body) {
  return QString("create or alter trigger %1 for %2 active after %3 position 95 as\ndeclare said integer;\nbegin%4\nend")
      .arg(name, table, events, body);
}

// A row that makes a sale more than a header: when it goes or leaves a sale, that sale may hold nothing
// now; when it joins a sale, the candidate this transaction wrote for the sale is taken away (a
// transaction that wrote none skips the look-up). A savepoint rolled back undoes both with the row.
QString SaleRowTrigger(const char* table) {
  return Trigger(qPrintable(QString("CC_%1_AIUD").arg(table)), table, "insert or update or delete",
                 "\n  if (not inserting and old.OPENTABLEID is not null and (deleting or new.OPENTABLEID is distinct "
                 "from old.OPENTABLEID)) then begin" +
                     Add("H", "old.OPENTABLEID") +
                     "\n  end"
                     "\n  if (not deleting and new.OPENTABLEID is not null and (inserting or new.OPENTABLEID is "
                     "distinct from old.OPENTABLEID) and rdb$get_context('USER_TRANSACTION', 'CLEANUPCANDIDATES') is "
                     "not null) then"
                     "\n    delete from CLEANUPCANDIDATES where CC_KIND = 'H' and CC_ID = new.OPENTABLEID and CC_TX = "
                     "current_transaction;");
}

QStringList Triggers() {
  QStringList out;
  out << Trigger("CC_OPENTABEL_AIU", "OPENTABEL", "insert or update",
                 "\n  if (new.OPENTABLEID is not null and (inserting or new.OPENTABLEID is distinct from "
                 "old.OPENTABLEID)) then begin" +
                     Add("H", "new.OPENTABLEID") + "\n  end");
  for (const char* table : {"SOLDLINKS", "MISALLANIOUS", "BEANSSOLD", "PAYMENT"}) out << SaleRowTrigger(table);
  out << Trigger("CC_PRODUCTSSOLD_AIU", "PRODUCTSSOLD", "insert or update",
                 "\n  if (new.PRODUCTSSOLDID is not null and lower(new.PRODUCTNAME) = 'balance invoice' and (inserting "
                 "or new.PRODUCTSSOLDID is distinct from old.PRODUCTSSOLDID or new.PRODUCTNAME is distinct from "
                 "old.PRODUCTNAME)) then begin" +
                     Add("B", "new.PRODUCTSSOLDID") + "\n  end");
  return out;
}

// What the triggers would have written had they always been there, less what the sales' own
// transactions took away again.
const char* const kSeed = R"SQL(insert into CLEANUPCANDIDATES (CC_KIND, CC_ID, CC_TX)
select 'H', O.OPENTABLEID, current_transaction from OPENTABEL O where O.OPENTABLEID is not null
  and not exists (select 1 from PAYMENT P where P.OPENTABLEID = O.OPENTABLEID)
  and not exists (select 1 from SOLDLINKS L where L.OPENTABLEID = O.OPENTABLEID)
  and not exists (select 1 from MISALLANIOUS M where M.OPENTABLEID = O.OPENTABLEID)
  and not exists (select 1 from BEANSSOLD B where B.OPENTABLEID = O.OPENTABLEID)
union all
select 'B', PRODUCTSSOLDID, current_transaction from PRODUCTSSOLD
  where PRODUCTSSOLDID is not null and lower(PRODUCTNAME) = 'balance invoice')SQL";

}  // namespace

void ReseedCleanupCandidates(TFDConnection& connection, TFDTransaction& transaction) {
  transaction.StartTransaction();
  try {
    ExecSql(connection.Db(), "delete from CLEANUPCANDIDATES");
    ExecSql(connection.Db(), kSeed);
    transaction.Commit();
  } catch (...) {
    transaction.Rollback();
    throw;
  }
}

bool EnsureCleanupCandidates(TFDConnection& connection, TFDTransaction& transaction) {
  // The table's description is written with the seed.
  return MakeOnce(
      connection, transaction,
      "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'CLEANUPCANDIDATES' and RDB$DESCRIPTION is not null",
      [&](const std::function<void(const QString&)>& ddl) {
        if (!StoreHas(connection, "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'CLEANUPCANDIDATES'")) {
          ddl("create table CLEANUPCANDIDATES (\n"
              "  CC_KIND char(1) not null,\n"
              "  CC_ID integer not null,\n"
              "  CC_TX bigint not null)");
          // Not unique: two tills writing a candidate of one key never meet in the index.
          ddl("create index I_CLEANUPCANDIDATES_KEY on CLEANUPCANDIDATES (CC_KIND, CC_ID)");
        }
        for (const QString& trigger : Triggers()) ddl(trigger);
        for (const char* trigger : {"CC_OPENTABEL_AIU", "CC_SOLDLINKS_AIUD", "CC_MISALLANIOUS_AIUD",
                                    "CC_BEANSSOLD_AIUD", "CC_PAYMENT_AIUD", "CC_PRODUCTSSOLD_AIU"})
          ddl(QString("grant select, insert, delete on CLEANUPCANDIDATES to trigger %1").arg(trigger));
        // Counted after the triggers are in place, so that no sale written meanwhile is missed.
        ExecSql(connection.Db(), "delete from CLEANUPCANDIDATES");
        ExecSql(connection.Db(), kSeed);
        ExecSql(connection.Db(), "comment on table CLEANUPCANDIDATES is 'What the invoice clean-ups probe; seeded'");
      });
}
