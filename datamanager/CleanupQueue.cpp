#include "datamanager/CleanupQueue.h"

#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include "shared/FDConnection.h"

namespace {

// Queues key K of kind KIND for this transaction: within or next to (64 keys either side) the run this
// transaction queued last of that kind, the run grows; otherwise a new row starts. The row is read again by
// its key rather than trusted from the context variable, which a rolled-back savepoint does not undo.
const char* const kAddProcedure = R"SQL(create or alter procedure CLEANUPQUEUE_ADD (KIND char(1), K bigint) as
declare id bigint;
declare lo bigint;
declare hi bigint;
declare ctx varchar(20);
declare said integer;
begin
  if (k is null) then exit;
  if (rdb$get_context('USER_TRANSACTION', 'QUELTO_CLEANUP') = '1') then exit;
  ctx = 'CLEANUPQUEUE_' || kind;
  id = rdb$get_context('USER_TRANSACTION', ctx);
  if (id is not null) then begin
    select CQ_FROM, CQ_TO from CLEANUPQUEUE where CQ_ID = :id and CQ_TX = current_transaction into :lo, :hi;
    if (row_count = 1) then begin
      if (k >= lo and k <= hi) then exit;
      if (k >= lo - 64 and k <= hi + 64) then begin
        update CLEANUPQUEUE set CQ_FROM = minvalue(:lo, :k), CQ_TO = maxvalue(:hi, :k) where CQ_ID = :id;
        exit;
      end
    end
  end
  id = gen_id(GEN_CLEANUPQUEUE_CQ_ID, 1);
  insert into CLEANUPQUEUE (CQ_ID, CQ_KIND, CQ_FROM, CQ_TO, CQ_TX) values (:id, :kind, :k, :k, current_transaction);
  said = rdb$set_context('USER_TRANSACTION', ctx, id);
end)SQL";

// A sale is queued when its header is written or goes, when a line is written, moved, re-priced or goes,
// and when a payment goes; a sold product when it is written or a line that named it goes or names another.
const char* const kTriggers[] = {
    R"SQL(create or alter trigger CLEANUPQUEUE_OPENTABEL for OPENTABEL active after insert or update or delete
position 90 as
begin
  if (deleting) then execute procedure CLEANUPQUEUE_ADD('S', old.OPENTABLEID);
  else if (inserting) then execute procedure CLEANUPQUEUE_ADD('S', new.OPENTABLEID);
  else if (new.OPENTABLEID is distinct from old.OPENTABLEID) then begin
    execute procedure CLEANUPQUEUE_ADD('S', old.OPENTABLEID);
    execute procedure CLEANUPQUEUE_ADD('S', new.OPENTABLEID);
  end
  else if (new.TOTAL is distinct from old.TOTAL or new.DISCOUNTED is distinct from old.DISCOUNTED or
           new.COMMENT is distinct from old.COMMENT) then
    execute procedure CLEANUPQUEUE_ADD('S', new.OPENTABLEID);
end)SQL",
    R"SQL(create or alter trigger CLEANUPQUEUE_SOLDLINKS for SOLDLINKS active after insert or update or delete
position 90 as
begin
  if (inserting) then execute procedure CLEANUPQUEUE_ADD('S', new.OPENTABLEID);
  else if (deleting) then begin
    execute procedure CLEANUPQUEUE_ADD('S', old.OPENTABLEID);
    execute procedure CLEANUPQUEUE_ADD('P', old.PRODUCTSSOLDID);
  end
  else begin
    if (new.OPENTABLEID is distinct from old.OPENTABLEID) then begin
      execute procedure CLEANUPQUEUE_ADD('S', old.OPENTABLEID);
      execute procedure CLEANUPQUEUE_ADD('S', new.OPENTABLEID);
    end
    else if (new.TOTAL is distinct from old.TOTAL) then execute procedure CLEANUPQUEUE_ADD('S', new.OPENTABLEID);
    if (new.PRODUCTSSOLDID is distinct from old.PRODUCTSSOLDID) then
      execute procedure CLEANUPQUEUE_ADD('P', old.PRODUCTSSOLDID);
  end
end)SQL",
    R"SQL(create or alter trigger CLEANUPQUEUE_PRODUCTSSOLD for PRODUCTSSOLD active after insert or update
position 90 as
begin
  if (inserting or new.PRODUCTSSOLDID is distinct from old.PRODUCTSSOLDID) then
    execute procedure CLEANUPQUEUE_ADD('P', new.PRODUCTSSOLDID);
end)SQL",
    R"SQL(create or alter trigger CLEANUPQUEUE_PAYMENT for PAYMENT active after update or delete position 90 as
begin
  if (deleting or new.OPENTABLEID is distinct from old.OPENTABLEID) then
    execute procedure CLEANUPQUEUE_ADD('S', old.OPENTABLEID);
end)SQL"};

// What the queue would hold had it always been there: sales with orphan lines, sold products no line
// names, closed sales that do not add up or have no payment.
const char* const kSeed = R"SQL(execute block as
declare k bigint;
begin
  for select distinct l.OPENTABLEID from SOLDLINKS l where l.OPENTABLEID is not null and
      not exists (select 1 from OPENTABEL o where o.OPENTABLEID = l.OPENTABLEID) into :k do
    execute procedure CLEANUPQUEUE_ADD('S', :k);
  for select o.OPENTABLEID from OPENTABEL o where o.COMMENT = 'closed' and (
      not exists (select 1 from PAYMENT p where p.OPENTABLEID = o.OPENTABLEID) or
      abs(coalesce(o.TOTAL, 0) - (coalesce((select sum(l.TOTAL) from SOLDLINKS l where l.OPENTABLEID = o.OPENTABLEID),
          0) - coalesce(o.DISCOUNTED, 0))) >= 0.005) order by o.OPENTABLEID into :k do
    execute procedure CLEANUPQUEUE_ADD('S', :k);
  for select p.PRODUCTSSOLDID from PRODUCTSSOLD p where
      not exists (select 1 from SOLDLINKS l where l.PRODUCTSSOLDID = p.PRODUCTSSOLDID) into :k do
    execute procedure CLEANUPQUEUE_ADD('P', :k);
end)SQL";

bool Exists(TFDConnection& connection, const char* sql) { return ExecSql(connection.Db(), sql).next(); }

// Run as it stands: a prepared statement would take the procedure's variables for parameters.
void Direct(TFDConnection& connection, const QString& sql) {
  QSqlQuery q(connection.Db());
  if (!q.exec(sql)) throw EDatabaseError(q.lastError().text() + "\n" + sql.simplified().left(120));
}

}  // namespace

bool EnsureCleanupQueue(TFDConnection& connection, TFDTransaction& transaction) {
  transaction.StartTransaction();
  try {
    // The table's description is written with the seed: a step stopped before that runs again whole.
    if (Exists(connection, "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'CLEANUPQUEUE' and "
                           "RDB$DESCRIPTION is not null")) {
      transaction.Commit();
      return false;
    }
    const auto ddl = [&](const QString& sql) {
      Direct(connection, sql);
      transaction.Commit();
      transaction.StartTransaction();
    };
    if (!Exists(connection, "select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_CLEANUPQUEUE_CQ_ID'"))
      ddl("create sequence GEN_CLEANUPQUEUE_CQ_ID");
    if (!Exists(connection, "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'CLEANUPQUEUE'"))
      ddl("create table CLEANUPQUEUE (\n"
          "  CQ_ID bigint not null primary key,\n"
          "  CQ_KIND char(1) not null,\n"
          "  CQ_FROM bigint not null,\n"
          "  CQ_TO bigint not null,\n"
          "  CQ_TX bigint not null)");
    ddl(kAddProcedure);
    for (const char* trigger : kTriggers) ddl(trigger);
    ddl("grant select, insert, update on CLEANUPQUEUE to procedure CLEANUPQUEUE_ADD");
    ddl("grant usage on sequence GEN_CLEANUPQUEUE_CQ_ID to procedure CLEANUPQUEUE_ADD");
    for (const char* trigger :
         {"CLEANUPQUEUE_OPENTABEL", "CLEANUPQUEUE_SOLDLINKS", "CLEANUPQUEUE_PRODUCTSSOLD", "CLEANUPQUEUE_PAYMENT"})
      ddl(QString("grant execute on procedure CLEANUPQUEUE_ADD to trigger %1").arg(trigger));
    ExecSql(connection.Db(), "delete from CLEANUPQUEUE");
    ExecSql(connection.Db(), kSeed);
    ExecSql(connection.Db(), "comment on table CLEANUPQUEUE is 'What the orphan clean-up checks next; seeded'");
    transaction.Commit();
    return true;
  } catch (...) {
    transaction.Rollback();
    throw;
  }
}
