#include "datamanager/CleanupQueue.h"

#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include "datamanager/ScriptEngine.h"
#include "shared/FDConnection.h"

namespace {

// Queues key `key` of kind `kind` for this transaction: within or next to (64 keys either side) the run this
// transaction queued last of that kind, the run grows; otherwise a new row starts. The row is read again by
// its key rather than trusted from the context variable, which a rolled-back savepoint does not undo.
// Written out in each trigger: a procedure call per row would cost every write more than the queuing.
QString Queue(const char* kind, const char* key) {
  return QString(R"SQL(
    if (%2 is not null) then begin
      id = rdb$get_context('USER_TRANSACTION', 'CLEANUPQUEUE_%1');
      lo = null;
      if (id is not null) then
        select CQ_FROM, CQ_TO from CLEANUPQUEUE where CQ_ID = :id and CQ_TX = current_transaction into :lo, :hi;
      if (lo is null or %2 < lo - 64 or %2 > hi + 64) then begin
        id = gen_id(GEN_CLEANUPQUEUE_CQ_ID, 1);
        insert into CLEANUPQUEUE (CQ_ID, CQ_KIND, CQ_FROM, CQ_TO, CQ_TX) values (:id, '%1', %2, %2, current_transaction);
        said = rdb$set_context('USER_TRANSACTION', 'CLEANUPQUEUE_%1', id);
      end
      else if (%2 < lo or %2 > hi) then
        update CLEANUPQUEUE set CQ_FROM = minvalue(:lo, %2), CQ_TO = maxvalue(:hi, %2) where CQ_ID = :id;
    end)SQL")
      .arg(kind, key);
}

const char* const kQueueVariables = R"SQL(
declare id bigint;
declare lo bigint;
declare hi bigint;
declare said integer;
)SQL";

// A trigger that queues unless the transaction is the clean-up's.
QString Trigger(const char* name, const char* table, const char* events, const QString& body) {
  return QString("create or alter trigger %1 for %2 active after %3 position 90 as%4begin\n"
                 "  if (rdb$get_context('USER_TRANSACTION', 'QUELTO_CLEANUP') is null) then begin%5\n  end\nend")
      .arg(name, table, events, kQueueVariables, body);
}

// A sale is queued when its header is written or goes, when a line is written, moved, re-priced or goes,
// and when a payment goes; a sold product when it is written or a line that named it goes or names another.
QStringList Triggers() {
  return {
      Trigger("CLEANUPQUEUE_OPENTABEL", "OPENTABEL", "insert or update or delete",
              "\n  if (deleting) then begin" + Queue("S", "old.OPENTABLEID") +
                  "\n  end\n  else if (inserting or new.TOTAL is distinct from old.TOTAL or new.DISCOUNTED is distinct "
                  "from old.DISCOUNTED or new.COMMENT is distinct from old.COMMENT or new.OPENTABLEID is distinct from "
                  "old.OPENTABLEID) then begin" +
                  Queue("S", "new.OPENTABLEID") +
                  "\n    if (updating and new.OPENTABLEID is distinct from old.OPENTABLEID) then begin" +
                  Queue("S", "old.OPENTABLEID") + "\n    end\n  end"),
      Trigger("CLEANUPQUEUE_SOLDLINKS", "SOLDLINKS", "insert or update or delete",
              "\n  if (deleting) then begin" + Queue("S", "old.OPENTABLEID") + Queue("P", "old.PRODUCTSSOLDID") +
                  "\n  end\n  else begin"
                  "\n    if (inserting or new.TOTAL is distinct from old.TOTAL or new.OPENTABLEID is distinct from "
                  "old.OPENTABLEID) then begin" +
                  Queue("S", "new.OPENTABLEID") + "\n    end" +
                  "\n    if (updating and new.OPENTABLEID is distinct from old.OPENTABLEID) then begin" +
                  Queue("S", "old.OPENTABLEID") + "\n    end" +
                  "\n    if (updating and new.PRODUCTSSOLDID is distinct from old.PRODUCTSSOLDID) then begin" +
                  Queue("P", "old.PRODUCTSSOLDID") + "\n    end\n  end"),
      Trigger("CLEANUPQUEUE_PRODUCTSSOLD", "PRODUCTSSOLD", "insert or update",
              "\n  if (inserting or new.PRODUCTSSOLDID is distinct from old.PRODUCTSSOLDID) then begin" +
                  Queue("P", "new.PRODUCTSSOLDID") + "\n  end"),
      Trigger("CLEANUPQUEUE_PAYMENT", "PAYMENT", "update or delete",
              "\n  if (deleting or new.OPENTABLEID is distinct from old.OPENTABLEID) then begin" +
                  Queue("S", "old.OPENTABLEID") + "\n  end"),
  };
}

// What the queue would hold had it always been there: sales with orphan lines, closed sales that do not
// add up or have no payment, sold products no line names.
QString Seed() {
  return QString(R"SQL(execute block as%1declare k bigint;
begin
  for select distinct l.OPENTABLEID from SOLDLINKS l where l.OPENTABLEID is not null and
      not exists (select 1 from OPENTABEL o where o.OPENTABLEID = l.OPENTABLEID) into :k do begin%2
  end
  for select o.OPENTABLEID from OPENTABEL o where o.COMMENT = 'closed' and (
      not exists (select 1 from PAYMENT p where p.OPENTABLEID = o.OPENTABLEID) or
      abs(coalesce(o.TOTAL, 0) - (coalesce((select sum(l.TOTAL) from SOLDLINKS l where l.OPENTABLEID = o.OPENTABLEID),
          0) - coalesce(o.DISCOUNTED, 0))) >= 0.005) order by o.OPENTABLEID into :k do begin%2
  end
  for select p.PRODUCTSSOLDID from PRODUCTSSOLD p where
      not exists (select 1 from SOLDLINKS l where l.PRODUCTSSOLDID = p.PRODUCTSSOLDID) into :k do begin%3
  end
end)SQL")
      .arg(kQueueVariables, Queue("S", ":k"), Queue("P", ":k"));
}

// A deleted line's sold product p joins the run plo..phi of nearby keys, or closes it into CLEANUPRUNS
// and starts the next; written twice into the pass below.
const char* const kJoinProductRun = R"SQL(if (p is not null) then begin
      if (plo is null or p < plo - 64 or p > phi + 64) then begin
        if (plo is not null) then
          insert into CLEANUPRUNS (CR_FROM, CR_TO) values (:plo, :phi);
        plo = p;
        phi = p;
      end
      else begin
        plo = minvalue(plo, p);
        phi = maxvalue(phi, p);
      end
    end)SQL";

// One pass over the queue, each row deleted as it is read, in the caller's transaction: first the sales,
// then the sold products, each kind's runs in key order and each key looked at once where two runs overlap.
// Within a run the lines and the headers (the sold products and the lines) are walked side by side in key
// order, as the full clean-up once walked whole tables. A row the walk takes for an orphan is deleted at
// once when a transaction older than every one still running wrote it (its header or line, written with
// it, was there when the walk began); otherwise it is probed once more, so that another till's sale
// committed meanwhile keeps its lines. What another till has not committed is neither seen nor touched.
// The sold products of the lines the pass deletes join the products' runs (in CLEANUPRUNS, private to the
// transaction). While it runs the triggers queue nothing. Returns a row per queued closed sale that does
// not add up or has no payment (R_KIND 'R'), then the count of sold lines and products deleted (R_KIND
// 'G'). The sales of a run are read by key alone: the index on COMMENT would walk every closed sale.
const char* const kCheckProcedure = R"SQL(create or alter procedure CLEANUPQUEUE_CHECK returns (R_KIND char(1),
  R_ID integer, R_TOTAL numeric(18,4), R_DISCOUNT numeric(18,4), R_LINES numeric(18,4), R_STAMP timestamp,
  R_USER integer, R_PAID smallint, R_GONE integer) as
declare qid bigint;
declare lo bigint;
declare hi bigint;
declare run_hi bigint;
declare p bigint;
declare plo bigint;
declare phi bigint;
declare said integer;
declare horizon bigint;
declare c bigint;
declare k bigint;
declare v bigint;
declare more_keys smallint;
declare lines cursor for (select OPENTABLEID, PRODUCTSSOLDID, RDB$RECORD_VERSION as V from SOLDLINKS
  where OPENTABLEID between :lo and :hi order by OPENTABLEID);
declare heads cursor for (select OPENTABLEID from OPENTABEL where OPENTABLEID between :lo and :hi
  order by OPENTABLEID);
declare sold cursor for (select PRODUCTSSOLDID, RDB$RECORD_VERSION as V from PRODUCTSSOLD
  where PRODUCTSSOLDID between :lo and :hi order by PRODUCTSSOLDID);
declare links cursor for (select PRODUCTSSOLDID from SOLDLINKS where PRODUCTSSOLDID between :lo and :hi
  order by PRODUCTSSOLDID);
begin
  said = rdb$set_context('USER_TRANSACTION', 'QUELTO_CLEANUP', '1');
  -- Rows written by transactions older than every one still running were there before this pass
  -- began, and so was the header or line written with them: they need no second look.
  select MON$OLDEST_ACTIVE from MON$DATABASE into :horizon;
  R_GONE = 0;
  R_KIND = 'R';
  for select PRODUCTSSOLDID from SOLDLINKS where OPENTABLEID is null into :p as cursor n do begin
    delete from SOLDLINKS where current of n;
    R_GONE = R_GONE + 1;
    %1
  end
  for select CQ_ID, CQ_FROM, CQ_TO from CLEANUPQUEUE where CQ_KIND = 'S' order by CQ_FROM into :qid, :lo, :hi do begin
    delete from CLEANUPQUEUE where CQ_ID = :qid;
    if (run_hi is not null and lo <= run_hi) then lo = run_hi + 1;
    if (lo <= hi) then begin
      run_hi = hi;
      -- The run's lines and headers walked side by side in key order; a line that looks orphaned and may
      -- have been committed while the walk went on is probed once more.
      open lines;
      open heads;
      more_keys = 1;
      fetch heads into :k;
      if (row_count = 0) then more_keys = 0;
      while (1 = 1) do begin
        fetch lines into :c, :p, :v;
        if (row_count = 0) then leave;
        while (more_keys = 1 and k < c) do begin
          fetch heads into :k;
          if (row_count = 0) then more_keys = 0;
        end
        if ((more_keys = 0 or k > c) and
            (v < horizon or not exists (select 1 from OPENTABEL where OPENTABLEID = :c))) then begin
        delete from SOLDLINKS where current of lines;
        R_GONE = R_GONE + 1;
        %1
        end
      end
      close heads;
      close lines;
      for select OPENTABLEID, coalesce(TOTAL, 0), coalesce(DISCOUNTED, 0), INVDATESTAMP, USERID from OPENTABEL
          where OPENTABLEID between :lo and :hi and COMMENT || '' = 'closed'
          into :R_ID, :R_TOTAL, :R_DISCOUNT, :R_STAMP, :R_USER do begin
        R_LINES = coalesce((select sum(TOTAL) from SOLDLINKS where OPENTABLEID = :R_ID), 0);
        R_PAID = iif(exists (select 1 from PAYMENT where OPENTABLEID = :R_ID), 1, 0);
        if (R_PAID = 0 or abs(R_TOTAL - (R_LINES - R_DISCOUNT)) >= 0.005) then suspend;
      end
    end
  end
  if (plo is not null) then insert into CLEANUPRUNS (CR_FROM, CR_TO) values (:plo, :phi);
  run_hi = null;
  for select CQ_ID, CQ_FROM, CQ_TO from CLEANUPQUEUE where CQ_KIND = 'P' union all
      select cast(null as bigint), CR_FROM, CR_TO from CLEANUPRUNS order by 2 into :qid, :lo, :hi do begin
    if (qid is not null) then delete from CLEANUPQUEUE where CQ_ID = :qid;
    if (run_hi is not null and lo <= run_hi) then lo = run_hi + 1;
    if (lo <= hi) then begin
      run_hi = hi;
      -- The run's sold products and the lines naming them walked side by side, as the sales above.
      open sold;
      open links;
      more_keys = 1;
      fetch links into :k;
      if (row_count = 0) then more_keys = 0;
      while (1 = 1) do begin
        fetch sold into :c, :v;
        if (row_count = 0) then leave;
        while (more_keys = 1 and k < c) do begin
          fetch links into :k;
          if (row_count = 0) then more_keys = 0;
        end
        if ((more_keys = 0 or k > c) and
            (v < horizon or not exists (select 1 from SOLDLINKS where PRODUCTSSOLDID = :c))) then begin
          delete from PRODUCTSSOLD where current of sold;
          R_GONE = R_GONE + 1;
        end
      end
      close links;
      close sold;
    end
  end
  delete from CLEANUPRUNS;
  said = rdb$set_context('USER_TRANSACTION', 'QUELTO_CLEANUP', null);
  R_KIND = 'G';
  R_ID = null;
  suspend;
end)SQL";

}  // namespace

bool EnsureCleanupQueue(TFDConnection& connection, TFDTransaction& transaction) {
  // The table's description is written with the seed.
  return MakeOnce(
      connection, transaction,
      "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'CLEANUPQUEUE' and RDB$DESCRIPTION is not null",
      [&](const std::function<void(const QString&)>& ddl) {
        if (!StoreHas(connection, "select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_CLEANUPQUEUE_CQ_ID'"))
          ddl("create sequence GEN_CLEANUPQUEUE_CQ_ID");
        if (!StoreHas(connection, "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'CLEANUPQUEUE'"))
          ddl("create table CLEANUPQUEUE (\n"
              "  CQ_ID bigint not null primary key,\n"
              "  CQ_KIND char(1) not null,\n"
              "  CQ_FROM bigint not null,\n"
              "  CQ_TO bigint not null,\n"
              "  CQ_TX bigint not null)");
        for (const QString& trigger : Triggers()) ddl(trigger);
        // The runs of sold products whose lines the pass deleted, kept by the pass for its last step.
        if (!StoreHas(connection, "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'CLEANUPRUNS'"))
          ddl("create global temporary table CLEANUPRUNS (CR_FROM bigint not null, CR_TO bigint not null) "
              "on commit delete rows");
        ddl(QString(kCheckProcedure).arg(kJoinProductRun));
        // Whoever writes a sale writes its queue rows through the triggers.
        for (const char* trigger :
             {"CLEANUPQUEUE_OPENTABEL", "CLEANUPQUEUE_SOLDLINKS", "CLEANUPQUEUE_PRODUCTSSOLD", "CLEANUPQUEUE_PAYMENT"}) {
          ddl(QString("grant select, insert, update on CLEANUPQUEUE to trigger %1").arg(trigger));
          ddl(QString("grant usage on sequence GEN_CLEANUPQUEUE_CQ_ID to trigger %1").arg(trigger));
        }
        ExecSql(connection.Db(), "delete from CLEANUPQUEUE");
        ExecPsql(connection.Db(), Seed());
        ExecSql(connection.Db(), "comment on table CLEANUPQUEUE is 'What the orphan clean-up checks next; seeded'");
      });
}
