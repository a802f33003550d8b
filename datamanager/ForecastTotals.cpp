#include "datamanager/ForecastTotals.h"

#include <QtCore/QStringList>
#include <functional>
#include <QtSql/QSqlQuery>

#include "datamanager/KeptTotals.h"
#include "datamanager/ScriptEngine.h"
#include "shared/FDConnection.h"

namespace {

using kepttotals::RSaleTables;
using kepttotals::kSaleTables;

// One sold line's share (sign 1) or its removal (sign -1); sales of other states and lines without a
// product or time count nowhere.
const char kAddProcedure[] =
    "create or alter procedure FORECAST_SOLD_ADD (P_PID integer, P_S timestamp, P_CM type of column "
    "OPENTABEL.COMMENT, P_Q double precision, P_SIGN smallint) as\n"
    "begin\n"
    "  if (P_PID is null or P_S is null or P_CM is null) then exit;\n"
    "  if (not (P_CM in ('closed', 'credit'))) then exit;\n"
    "  insert into FORECASTSOLD (FS_ID, FS_PRODUCTID, FS_DAY, FS_HOUR, FS_QTY, FS_LINES) values (gen_id(G_FORECASTSOLD, "
    "1), :P_PID, cast(:P_S as date), extract(hour from :P_S), :P_SIGN * iif(:P_CM = 'credit', -coalesce(:P_Q, 0), coalesce(:P_Q, 0)), :P_SIGN);\n"
    "end";

enum class ERow { Header, Links, Products };

// The sold lines a row of `kind` (its values prefixed `x`) takes part in, each added with `sign`.
QString JoinsOfRow(ERow kind, const RSaleTables& t, const QString& x, int sign) {
  const QString add = QString("execute procedure FORECAST_SOLD_ADD(:pid, :s, :cm, :q, %1);\n").arg(sign);
  switch (kind) {
    // Nested single-table reads, each through its key or index: a join here may be planned with a scan
    // of a whole sale table for every row written.
    case ERow::Header:
      return QString("if (%1COMMENT in ('closed', 'credit') and %1INVDATESTAMP is not null) then\n"
                     "for select QUANTITY, PRODUCTSSOLDID from %2 where OPENTABLEID = %1OPENTABLEID into :q, :psid do\n"
                     "for select PRODUCTID from %3 where PRODUCTSSOLDID = :psid into :pid do begin\n"
                     " s = %1INVDATESTAMP; cm = %1COMMENT;\n")
                 .arg(x, t.Links, t.Products) +
             add + "end\n";
    case ERow::Links:
      return QString("for select INVDATESTAMP, COMMENT from %1 where OPENTABLEID = %2OPENTABLEID and COMMENT in "
                     "('closed', 'credit') into :s, :cm do\n"
                     "for select PRODUCTID from %3 where PRODUCTSSOLDID = %2PRODUCTSSOLDID into :pid do begin\n"
                     " q = %2QUANTITY;\n")
                 .arg(t.Header, x, t.Products) +
             add + "end\n";
    case ERow::Products:
      return QString("if (%1PRODUCTID is not null) then\n"
                     "for select QUANTITY, OPENTABLEID from %2 where PRODUCTSSOLDID = %1PRODUCTSSOLDID into :q, :otid do\n"
                     "for select INVDATESTAMP, COMMENT from %3 where OPENTABLEID = :otid into :s, :cm do begin\n"
                     " pid = %1PRODUCTID;\n")
                 .arg(x, t.Links, t.Header) +
             add + "end\n";
  }
  return {};
}

QString Trigger(const char* table, ERow kind, const RSaleTables& t, const char* columns) {
  QStringList same;
  for (const QString& name : QString(columns).split(' '))
    same << "new." + name + " is not distinct from old." + name;
  return QString("create or alter trigger FS_%1_AIUD for %1 active after insert or update or delete position 102 as\n"
                 "declare variable pid integer;\n"
                 "declare variable s timestamp;\n"
                 "declare variable cm type of column OPENTABEL.COMMENT;\n"
                 "declare variable q double precision;\n"
                 "declare variable psid type of column PRODUCTSSOLD.PRODUCTSSOLDID;\n"
                 "declare variable otid type of column OPENTABEL.OPENTABLEID;\n"
                 "begin\n"
                 "  if (updating and %2) then exit;\n"
                 "  if (not inserting) then begin\n%3  end\n"
                 "  if (not deleting) then begin\n%4  end\n"
                 "end")
      .arg(table, same.join(" and "), JoinsOfRow(kind, t, "old.", -1), JoinsOfRow(kind, t, "new.", 1));
}

QStringList Triggers() {
  QStringList out;
  for (const RSaleTables& t : kSaleTables) {
    out << Trigger(t.Header, ERow::Header, t, "OPENTABLEID INVDATESTAMP COMMENT");
    out << Trigger(t.Links, ERow::Links, t, "OPENTABLEID PRODUCTSSOLDID QUANTITY");
    out << Trigger(t.Products, ERow::Products, t, "PRODUCTSSOLDID PRODUCTID");
  }
  return out;
}

using kepttotals::InTransaction;

}  // namespace

void ReseedForecastTotals(TFDConnection& connection, TFDTransaction& transaction) {
  // One snapshot: a sale saved meanwhile is counted by its triggers' rows, which this delete does not see.
  InTransaction(transaction, [&] {
    ExecSql(connection.Db(), "delete from FORECASTSOLD");
    ExecSql(connection.Db(), "delete from FORECASTHISTORY");
    for (const RSaleTables& t : kSaleTables)
      ExecSql(connection.Db(),
              QString("insert into FORECASTSOLD (FS_ID, FS_PRODUCTID, FS_DAY, FS_HOUR, FS_QTY, FS_LINES) "
                      "select gen_id(G_FORECASTSOLD, 1), P, D, H, Q, N from (select p.PRODUCTID as P, "
                      "cast(h.INVDATESTAMP as date) as D, extract(hour from h.INVDATESTAMP) as H, "
                      "sum(iif(h.COMMENT = 'credit', -coalesce(l.QUANTITY, 0), coalesce(l.QUANTITY, 0))) as Q, "
                      "count(*) as N from %1 l join %2 p on p.PRODUCTSSOLDID = l.PRODUCTSSOLDID join %3 h on "
                      "h.OPENTABLEID = l.OPENTABLEID where h.COMMENT in ('closed', 'credit') and h.INVDATESTAMP is "
                      "not null and p.PRODUCTID is not null group by 1, 2, 3) x")
                  .arg(t.Links, t.Products, t.Header));
  });
}

bool EnsureForecastTotals(TFDConnection& connection, TFDTransaction& transaction) {
  auto exists = [&](const char* sql) { return ExecSql(connection.Db(), sql).next(); };
  QStringList ddl;
  bool done = false;
  InTransaction(transaction, [&] {
    done = exists("select 1 from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'FS_PRODUCTSSOLD_AIUD'");
    if (done) return;
    if (!exists("select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = 'G_FORECASTSOLD'"))
      ddl << "create sequence G_FORECASTSOLD";
    if (!exists("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'FORECASTSOLD'"))
      ddl << "create table FORECASTSOLD (\n"
             "  FS_ID bigint not null,\n"
             "  FS_PRODUCTID integer not null,\n"
             "  FS_DAY date not null,\n"
             "  FS_HOUR smallint not null,\n"
             "  FS_QTY double precision not null,\n"
             "  FS_LINES integer not null,\n"
             "  constraint PK_FORECASTSOLD primary key (FS_ID))"
          << "create index I_FORECASTSOLD_PRODUCT on FORECASTSOLD (FS_PRODUCTID)";
    if (!exists("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'FORECASTHISTORY'"))
      ddl << "create table FORECASTHISTORY (\n"
             "  FH_PRODUCTID integer not null,\n"
             "  FH_VERSION integer not null,\n"
             "  FH_DATA blob sub_type 0 not null,\n"
             "  constraint PK_FORECASTHISTORY primary key (FH_PRODUCTID))";
  });
  if (done) return false;
  ddl << kAddProcedure << Triggers();
  kepttotals::RunEachCommitted(connection, transaction, ddl);
  // Counted after the triggers are in place, so that no sale saved meanwhile is missed.
  ReseedForecastTotals(connection, transaction);
  return true;
}
