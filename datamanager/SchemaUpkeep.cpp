#include "datamanager/SchemaUpkeep.h"

#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include "datamanager/IndexStep.h"
#include "datamanager/CleanupQueue.h"
#include "shared/FDConnection.h"

int RepairSalesWithoutUser(TFDConnection& connection, TFDTransaction& transaction) {
  transaction.StartTransaction();
  try {
    QSqlQuery u = ExecSql(connection.Db(), "select min(USERID) from USERS");
    const QVariant lowest = u.next() ? u.value(0) : QVariant();
    u.finish();
    int changed = 0;
    if (!lowest.isNull()) {
      for (const char* table : {"OPENTABLETEMP", "OPENTABEL"})
        changed += ExecSql(connection.Db(), QString("update %1 set USERID = ? where USERID = 0").arg(table), {lowest})
                       .numRowsAffected();
    }
    transaction.Commit();
    return changed;
  } catch (...) {
    transaction.Rollback();
    throw;
  }
}

int EnsureKeyGenerators(TFDConnection& connection, TFDTransaction& transaction) {
  // Tables whose keys were once taken as the highest plus one; a generator lets two tills add rows at once.
  static const char* const kTables[][2] = {{"PAYMETHOD", "PAYMETHODID"}};
  int made = 0;
  for (const auto& [table, column] : kTables) {
    const QString generator = QString("GEN_%1_%2").arg(table, column);
    transaction.StartTransaction();
    try {
      const bool exists =
          ExecSql(connection.Db(), "select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = ?", {generator}).next();
      if (!exists) {
        ExecSql(connection.Db(), "create sequence " + generator);
        transaction.Commit();
        transaction.StartTransaction();
        ++made;
      }
      // Never behind the keys already used.
      ExecSql(connection.Db(), QString("execute block as\n"
                                       "declare variable i bigint;\n"
                                       "begin\n"
                                       "  select coalesce(max(%2), 0) from %1 into :i;\n"
                                       "  if (i > gen_id(%3, 0)) then i = gen_id(%3, i - gen_id(%3, 0));\n"
                                       "end")
                                   .arg(table, column, generator));
      transaction.Commit();
    } catch (...) {
      transaction.Rollback();
      throw;
    }
  }
  return made;
}

bool EnsureFiscalQueue(TFDConnection& connection, TFDTransaction& transaction) {
  transaction.StartTransaction();
  try {
    if (ExecSql(connection.Db(), "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'FISCALQUEUE'").next()) {
      transaction.Commit();
      return false;
    }
    // Reports to a tax authority that wait for its link: the exact document first built, sent again as it
    // stands until a checked answer takes the row away.
    for (const char* ddl : {"create table FISCALQUEUE (\n"
                            "  FQ_ID integer not null primary key,\n"
                            "  FQ_AUTHORITY varchar(25) not null,\n"
                            "  FQ_KIND varchar(25) not null,\n"
                            "  FQ_SOURCE integer not null,\n"
                            "  FQ_DOCUMENT blob sub_type text not null,\n"
                            "  FQ_STATE varchar(10) default 'waiting' not null,\n"
                            "  FQ_ATTEMPTS integer default 0 not null,\n"
                            "  FQ_LASTERROR varchar(500),\n"
                            "  FQ_CREATED timestamp,\n"
                            "  FQ_CLAIMED timestamp)",
                            "create sequence GEN_FISCALQUEUE_FQ_ID",
                            "create index I_FISCALQUEUE_STATE on FISCALQUEUE (FQ_STATE)",
                            "create index I_FISCALQUEUE_SOURCE on FISCALQUEUE (FQ_SOURCE)"}) {
      ExecSql(connection.Db(), ddl);
      transaction.Commit();
      transaction.StartTransaction();
    }
    transaction.Commit();
    return true;
  } catch (...) {
    transaction.Rollback();
    throw;
  }
}

QString ApplyUpkeepSteps(TFDConnection& connection, TFDTransaction& transaction, const ProgressFn& progress) {
  const QString indexes = ApplyIndexStep(connection, transaction, [&progress](const QString& skipped) {
    if (progress) progress(1, 4, "index step: " + skipped);
  });
  if (progress) progress(1, 4, "index step: " + (indexes.isEmpty() ? QStringLiteral("done") : indexes));
  if (!indexes.isEmpty()) return indexes;
  try {
    const int repaired = RepairSalesWithoutUser(connection, transaction);
    if (progress) progress(2, 4, QString("repair: %1 sales without a user given the lowest user").arg(repaired));
  } catch (const EDatabaseError& e) {
    return "Repair of sales without a user: " + e.Message();
  }
  try {
    const int made = EnsureKeyGenerators(connection, transaction);
    if (progress) progress(3, 4, QString("keys: %1 key generators made").arg(made));
  } catch (const EDatabaseError& e) {
    return "Key generators: " + e.Message();
  }
  try {
    const bool made = EnsureFiscalQueue(connection, transaction);
    if (progress) progress(4, 4, made ? QStringLiteral("fiscal queue made") : QStringLiteral("fiscal queue: done"));
  } catch (const EDatabaseError& e) {
    return "Fiscal queue: " + e.Message();
  }
  try {
    const bool made = EnsureKitchenOutbox(connection, transaction);
    if (progress) progress(4, 4, made ? QStringLiteral("kitchen outbox made") : QStringLiteral("kitchen outbox: done"));
  } catch (const EDatabaseError& e) {
    return "Kitchen outbox: " + e.Message();
  }
  try {
    const int added = EnsureSyncJobColumns(connection, transaction);
    if (progress) progress(4, 4, added > 0 ? QString("sync job columns: %1 added").arg(added)
                                           : QStringLiteral("sync job columns: done"));
  } catch (const EDatabaseError& e) {
    return "Sync job columns: " + e.Message();
  }
  // --- Loyalty totals ---
  try {
    const bool made = EnsureLoyaltyTotals(connection, transaction);
    if (progress) progress(4, 4, made ? QStringLiteral("loyalty totals made") : QStringLiteral("loyalty totals: done"));
  } catch (const EDatabaseError& e) {
    return "Loyalty totals: " + e.Message();
  }
  // The queue of what the orphan clean-up checks next.
  try {
    const bool made = EnsureCleanupQueue(connection, transaction);
    if (progress) progress(4, 4, made ? QStringLiteral("clean-up queue made") : QStringLiteral("clean-up queue: done"));
  } catch (const EDatabaseError& e) {
    return "Clean-up queue: " + e.Message();
  }
  return QString();
}

bool EnsureKitchenOutbox(TFDConnection& connection, TFDTransaction& transaction) {
  transaction.StartTransaction();
  try {
    if (ExecSql(connection.Db(), "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'KITCHENOUTBOX'").next()) {
      transaction.Commit();
      return false;
    }
    // One row per ticket call or display message of a send, written with the lines it sends; delivered in
    // order and marked done, or kept to be tried again or shown to the cashier.
    for (const char* ddl : {"create table KITCHENOUTBOX (\n"
                            "  KO_ID integer not null primary key,\n"
                            "  KO_OTID integer not null,\n"
                            "  KO_TABLENUMBER varchar(20),\n"
                            "  KO_KIND varchar(10) not null,\n"
                            "  KO_TARGET varchar(20) not null,\n"
                            "  KO_PAYLOAD blob sub_type text not null,\n"
                            "  KO_STATE varchar(10) default 'pending' not null,\n"
                            "  KO_ATTEMPTS integer default 0 not null,\n"
                            "  KO_LASTERROR varchar(500),\n"
                            "  KO_CREATED timestamp,\n"
                            "  KO_CLAIMED timestamp,\n"
                            "  KO_DONE timestamp)",
                            "create sequence GEN_KITCHENOUTBOX_KO_ID",
                            "create index I_KITCHENOUTBOX_STATE on KITCHENOUTBOX (KO_STATE, KO_ID)"}) {
      ExecSql(connection.Db(), ddl);
      transaction.Commit();
      transaction.StartTransaction();
    }
    transaction.Commit();
    return true;
  } catch (...) {
    transaction.Rollback();
    throw;
  }
}

int EnsureSyncJobColumns(TFDConnection& connection, TFDTransaction& transaction) {
  static const char* const kColumns[][2] = {{"VSL_PVID", "integer"},
                                            {"VSL_BP_SYSTEMID", "varchar(20)"},
                                            {"VSL_FILENAME", "varchar(1024)"},
                                            {"VSL_WH_SYNCID", "varchar(60)"},
                                            {"VSL_WH_ID", "integer"}};
  int added = 0;
  transaction.StartTransaction();
  try {
    for (const auto& [column, type] : kColumns) {
      const bool exists = ExecSql(connection.Db(),
                                  "select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'VOSK_SYNC_LOG' "
                                  "and RDB$FIELD_NAME = ?",
                                  {QString::fromLatin1(column)})
                              .next();
      if (exists) continue;
      ExecSql(connection.Db(), QString("alter table VOSK_SYNC_LOG add %1 %2").arg(column, type));
      transaction.Commit();
      transaction.StartTransaction();
      ++added;
    }
    // The queue inserts as "appserver": the row and the key its trigger takes from the generator. Granting
    // again changes nothing.
    ExecSql(connection.Db(), "grant insert on VOSK_SYNC_LOG to user APPSERVER");
    ExecSql(connection.Db(), "grant usage on sequence GEN_VOSK_SYNC_LOG_VSL_ID to trigger TRIG_VSL_ID");
    transaction.Commit();
    return added;
  } catch (...) {
    transaction.Rollback();
    throw;
  }
}

// --- Loyalty totals (the voucher-rule check) ---
// The check counts a client's sale lines after the client's last "Loyalty Discount" sale. A line counts
// once per join of a client transaction, a sale header, a sold-line link and a sold product (current and
// permanent tables alike). Each change of one of those rows merges the difference it makes into the kept
// totals, keyed by client and product, so that two tills saving sales of one client add up instead of
// overwriting each other. A later discount moves the bound forward and counts only the sales after it; the
// loss of the discount at the bound counts the client's sales again.
//
// The procedures walk the joins one table at a time from the row that changed, each step an index look-up
// by a value in hand, so the cost of a change stays that of its own sale whatever the store holds.
namespace {

struct RSaleTables {
  const char* Header;
  const char* Links;
  const char* Products;
};
constexpr RSaleTables kSaleTables[] = {{"OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP"},
                                       {"OPENTABEL", "SOLDLINKS", "PRODUCTSSOLD"}};

const char kNoBound[] = "timestamp '1899-12-30 00:00:00'";
const char kDiscount[] = "'Loyalty Discount'";

QString BoundOf(const QString& client) {
  return "coalesce((select b.LB_SINCE from LOYALTYBOUND b where b.LB_CLIENTID = " + client + "), " + kNoBound + ")";
}

// Nested look-ups that set :cid, :s (the sale's time), :pid, :pname, :d (the description), :q and :w for
// every join a row takes part in, running `body` for each. `x` is the prefix of the row's values.
enum class ESaleRow { Header, Links, Products, Client };

QString ClientsOf(const QString& otid, const QString& body) {
  return "for select CLIENTID from CLIENTTRANS where OPENTABLEID = " + otid +
         " and CLIENTID is not null into :cid do\n" + body;
}
QString ProductOf(const RSaleTables& t, const QString& psid, const QString& body) {
  return QString("for select PRODUCTID, PRODUCTNAME, INVDESCRIPTION from %1 where PRODUCTSSOLDID = %2 "
                 "into :pid, :pname, :d do\n")
             .arg(t.Products, psid) + body;
}
QString LinesOf(const RSaleTables& t, const QString& otid, const QString& body) {
  return QString("for select PRODUCTSSOLDID, QUANTITY, WEIGHT from %1 where OPENTABLEID = %2 into :psid, :q, :w do\n")
             .arg(t.Links, otid) + ProductOf(t, ":psid", body);
}
QString HeaderOf(const RSaleTables& t, const QString& otid, const QString& body) {
  return QString("for select INVDATESTAMP from %1 where OPENTABLEID = %2 into :s do\n").arg(t.Header, otid) + body;
}

QString JoinsOfRow(ESaleRow kind, const RSaleTables* t, const QString& x, const QString& body) {
  switch (kind) {
    case ESaleRow::Header:
      return "begin\n s = " + x + "INVDATESTAMP;\n" + ClientsOf(x + "OPENTABLEID", LinesOf(*t, x + "OPENTABLEID", body)) +
             "\nend\n";
    case ESaleRow::Links:
      return "begin\n q = " + x + "QUANTITY; w = " + x + "WEIGHT;\n" +
             HeaderOf(*t, x + "OPENTABLEID", ClientsOf(x + "OPENTABLEID", ProductOf(*t, x + "PRODUCTSSOLDID", body))) +
             "\nend\n";
    case ESaleRow::Products:
      return "begin\n pid = " + x + "PRODUCTID; pname = " + x + "PRODUCTNAME; d = " + x + "INVDESCRIPTION;\n" +
             QString("for select OPENTABLEID, QUANTITY, WEIGHT from %1 where PRODUCTSSOLDID = %2 into :otid, :q, :w do\n")
                 .arg(t->Links, x + "PRODUCTSSOLDID") +
             HeaderOf(*t, ":otid", ClientsOf(":otid", body)) + "\nend\n";
    case ESaleRow::Client: {
      QString out = "if (" + x + "CLIENTID is not null) then begin\n cid = " + x + "CLIENTID;\n";
      for (const RSaleTables& both : kSaleTables)
        out += HeaderOf(both, x + "OPENTABLEID", LinesOf(both, x + "OPENTABLEID", body)) + "\n";
      return out + "end\n";
    }
  }
  return {};
}

const char kVariables[] = "declare variable cid integer;\n"
                          "declare variable otid integer;\n"
                          "declare variable psid integer;\n"
                          "declare variable pid integer;\n"
                          "declare variable pname varchar(150);\n"
                          "declare variable d varchar(150);\n"
                          "declare variable q double precision;\n"
                          "declare variable w double precision;\n"
                          "declare variable s timestamp;\n";

QString Add(int sign) {
  return QString("execute procedure LOYALTY_TOTALS_ADD(:cid, :pid, :pname, :q, :w, %1, :s);").arg(sign);
}
QString OnDiscount(const char* procedure) {
  return QString("if (d = %1 and s is not null) then execute procedure %2(:cid, :s);").arg(kDiscount, procedure);
}

// A client's joins: from the client's transactions, or (`after`) from the sales after a time.
QString JoinsOfClient(const QString& client, const QString& body, const QString& after = {}) {
  QString out;
  for (const RSaleTables& t : kSaleTables) {
    if (after.isEmpty())
      out += "for select OPENTABLEID from CLIENTTRANS where CLIENTID = " + client + " into :otid do begin\n cid = " +
             client + ";\n" + HeaderOf(t, ":otid", LinesOf(t, ":otid", body)) + "\nend\n";
    else
      out += QString("for select OPENTABLEID, INVDATESTAMP from %1 where INVDATESTAMP %2 into :otid, :s do\n")
                 .arg(t.Header, after) +
             "for select CLIENTID from CLIENTTRANS where OPENTABLEID = :otid and CLIENTID = " + client +
             " into :cid do\n" + LinesOf(t, ":otid", body) + "\n";
  }
  return out;
}

// Adds to this transaction's row of :P_CID, :pid, :pname, :noname.
QString MergeOwnRow(const QString& q, const QString& w, const QString& n) {
  return "merge into LOYALTYTOTALS t using RDB$DATABASE on t.LT_CLIENTID = :P_CID and t.LT_PRODUCTID = :pid and "
         "t.LT_PRODUCTNAME = :pname and t.LT_NONAME = :noname and t.LT_SLOT = current_transaction "
         "when matched then update set LT_QTY = t.LT_QTY + " + q + ", LT_WEIGHT = t.LT_WEIGHT + " + w +
         ", LT_LINES = t.LT_LINES + " + n +
         " when not matched then insert (LT_CLIENTID, LT_PRODUCTID, LT_PRODUCTNAME, LT_NONAME, LT_SLOT, LT_QTY, "
         "LT_WEIGHT, LT_LINES) values (:P_CID, :pid, :pname, :noname, current_transaction, " + q + ", " + w + ", " + n + ");";
}

QStringList LoyaltyTotalsProcedures() {
  return {
      // One join's difference, when its sale falls after the client's bound, into this transaction's own
      // row of the client and product: two tills never write one row, so neither waits for the other nor
      // fails. Rows of transactions that have ended are folded into this one's now and then; a fold that
      // meets another till folding the same rows leaves them to the next.
      QString("create or alter procedure LOYALTY_TOTALS_ADD (P_CID integer, P_PID integer, P_PNAME varchar(150), "
              "P_Q double precision, P_W double precision, P_N integer, P_S timestamp) as\n"
              "declare variable pid integer;\n"
              "declare variable pname varchar(150);\n"
              "declare variable noname smallint;\n"
              "declare variable slot bigint;\n"
              "declare variable q double precision = 0;\n"
              "declare variable w double precision = 0;\n"
              "declare variable n integer = 0;\n"
              "declare variable sq double precision;\n"
              "declare variable sw double precision;\n"
              "declare variable sn integer;\n"
              "begin\n"
              "  if (not (P_S > %1)) then exit;\n"
              "  pid = coalesce(abs(P_PID), -1);\n"
              "  pname = coalesce(P_PNAME, '');\n"
              "  noname = iif(P_PNAME is null, 1, 0);\n"
              "  %2\n"
              "  if ((select count(*) from LOYALTYTOTALS where LT_CLIENTID = :P_CID and LT_PRODUCTID = :pid and "
              "LT_PRODUCTNAME = :pname and LT_NONAME = :noname and LT_SLOT <> current_transaction) >= 4) then begin\n"
              "    for select LT_SLOT, LT_QTY, LT_WEIGHT, LT_LINES from LOYALTYTOTALS where LT_CLIENTID = :P_CID and "
              "LT_PRODUCTID = :pid and LT_PRODUCTNAME = :pname and LT_NONAME = :noname and LT_SLOT <> "
              "current_transaction into :slot, :sq, :sw, :sn do begin\n"
              "      delete from LOYALTYTOTALS where LT_CLIENTID = :P_CID and LT_PRODUCTID = :pid and LT_PRODUCTNAME = "
              ":pname and LT_NONAME = :noname and LT_SLOT = :slot;\n"
              "      q = q + sq; w = w + sw; n = n + sn;\n"
              "    end\n"
              "    %3\n"
              "    when any do begin end\n"
              "  end\n"
              "end")
          .arg(BoundOf(":P_CID"), MergeOwnRow(":P_N * coalesce(:P_Q, 0)", ":P_N * coalesce(:P_W, 0)", ":P_N"),
               MergeOwnRow(":q", ":w", ":n")),
      // The client's totals counted again from the client's sales.
      QString("create or alter procedure LOYALTY_TOTALS_RECOUNT (P_CID integer) as\n%1"
              "declare variable since timestamp;\n"
              "begin\n"
              "%2"
              "  if (since is null) then delete from LOYALTYBOUND where LB_CLIENTID = :P_CID;\n"
              "  else update or insert into LOYALTYBOUND (LB_CLIENTID, LB_SINCE) values (:P_CID, :since) "
              "matching (LB_CLIENTID);\n"
              "  delete from LOYALTYTOTALS where LT_CLIENTID = :P_CID;\n"
              "%3"
              "end")
          .arg(kVariables,
               JoinsOfClient(":P_CID", QString("if (d = %1 and (since is null or s > since)) then since = s;").arg(kDiscount)),
               JoinsOfClient(":P_CID", Add(1))),
      // A discount of the client at P_S now counts: a later one than the bound moves it there.
      QString("create or alter procedure LOYALTY_TOTALS_GAINED (P_CID integer, P_S timestamp) as\n%1"
              "begin\n"
              "  if (P_S > %2) then begin\n"
              "    update or insert into LOYALTYBOUND (LB_CLIENTID, LB_SINCE) values (:P_CID, :P_S) matching (LB_CLIENTID);\n"
              "    delete from LOYALTYTOTALS where LT_CLIENTID = :P_CID;\n"
              "%3"
              "  end\n"
              "end")
          .arg(kVariables, BoundOf(":P_CID"), JoinsOfClient(":P_CID", Add(1), "> :P_S")),
      // A discount of the client at P_S no longer counts: when it was the bound and no other discount is at
      // that time, the client is counted again.
      QString("create or alter procedure LOYALTY_TOTALS_LOST (P_CID integer, P_S timestamp) as\n%1"
              "declare variable kept timestamp;\n"
              "declare variable other integer = 0;\n"
              "begin\n"
              "  select LB_SINCE from LOYALTYBOUND where LB_CLIENTID = :P_CID into :kept;\n"
              "  if (kept is not null and P_S < kept) then exit;\n"
              "  if (kept is not null and P_S = kept) then begin\n"
              "%2"
              "    if (other = 1) then exit;\n"
              "  end\n"
              "  execute procedure LOYALTY_TOTALS_RECOUNT(:P_CID);\n"
              "end")
          .arg(kVariables, JoinsOfClient(":P_CID", QString("if (d = %1) then other = 1;").arg(kDiscount), "= :P_S"))};
}

struct RKeptTable {
  const char* Table;
  ESaleRow Kind;
  const RSaleTables* Tables;  // null: both
  const char* Columns;        // the columns that change what the row counts, with their types
};

const char kClientColumns[] = "CLIENTID:integer OPENTABLEID:integer";
const char kHeaderColumns[] = "OPENTABLEID:integer INVDATESTAMP:timestamp";
const char kLinkColumns[] = "OPENTABLEID:integer PRODUCTSSOLDID:integer QUANTITY:float WEIGHT:float";
const char kProductColumns[] =
    "PRODUCTSSOLDID:integer PRODUCTID:integer PRODUCTNAME:varchar(150) INVDESCRIPTION:varchar(150)";

// A trigger hands its old and new row to a procedure of its own: the differences of both sides first, then
// what a discount that went or came does to the bound.
QStringList LoyaltyTotalsTrigger(const RKeptTable& k) {
  QStringList params, args, same;
  for (const QString& c : QString(k.Columns).split(' ')) {
    const QString name = c.section(':', 0, 0), type = c.section(':', 1);
    params << "O_" + name + " " + type << "N_" + name + " " + type;
    args << "old." + name << "new." + name;
    same << "new." + name + " is not distinct from old." + name;
  }
  // The bound is looked at again only when a discount line took part.
  const QString seen = QString(" if (d = %1) then discount = 1;").arg(kDiscount);
  const QString procedure =
      QString("create or alter procedure LT_%1_ROW (%2, P_OLD smallint, P_NEW smallint) as\n%3"
              "declare variable discount smallint = 0;\n"
              "begin\n"
              "  if (P_OLD = 1) then %4"
              "  if (P_NEW = 1) then %5"
              "  if (discount = 0) then exit;\n"
              "  if (P_OLD = 1) then %6"
              "  if (P_NEW = 1) then %7"
              "end")
          .arg(k.Table, params.join(", "), kVariables, JoinsOfRow(k.Kind, k.Tables, ":O_", "begin " + Add(-1) + seen + " end"),
               JoinsOfRow(k.Kind, k.Tables, ":N_", "begin " + Add(1) + seen + " end"),
               JoinsOfRow(k.Kind, k.Tables, ":O_", OnDiscount("LOYALTY_TOTALS_LOST")),
               JoinsOfRow(k.Kind, k.Tables, ":N_", OnDiscount("LOYALTY_TOTALS_GAINED")));
  const QString trigger =
      QString("create or alter trigger LT_%1_AIUD for %1 active after insert or update or delete position 100 as\n"
              "begin\n"
              "  if (updating and %2) then exit;\n"
              "  execute procedure LT_%1_ROW(%3, iif(inserting, 0, 1), iif(deleting, 0, 1));\n"
              "end")
          .arg(k.Table, same.join(" and "), args.join(", "));
  return {procedure, trigger};
}

QStringList LoyaltyTotalsTriggers() {
  const RSaleTables* cur = &kSaleTables[0];
  const RSaleTables* perm = &kSaleTables[1];
  const RKeptTable kept[] = {{"CLIENTTRANS", ESaleRow::Client, nullptr, kClientColumns},
                             {"OPENTABLETEMP", ESaleRow::Header, cur, kHeaderColumns},
                             {"OPENTABEL", ESaleRow::Header, perm, kHeaderColumns},
                             {"SOLDLINKSTEMP", ESaleRow::Links, cur, kLinkColumns},
                             {"SOLDLINKS", ESaleRow::Links, perm, kLinkColumns},
                             {"PRODUCTSSOLDTEMP", ESaleRow::Products, cur, kProductColumns},
                             {"PRODUCTSSOLD", ESaleRow::Products, perm, kProductColumns}};
  QStringList out;
  for (const RKeptTable& k : kept) out << LoyaltyTotalsTrigger(k);
  return out;
}

// Every client's joins at once, for the seed: client, product, name, quantity, weight, description, time.
QString AllJoins() {
  QStringList parts;
  for (const RSaleTables& t : kSaleTables)
    parts << QString("select c.CLIENTID as CID, abs(p.PRODUCTID) as PID, p.PRODUCTNAME as PNAME, l.QUANTITY as Q, "
                     "coalesce(l.WEIGHT, 0) as W, p.INVDESCRIPTION as D, o.INVDATESTAMP as S from CLIENTTRANS c join %1 "
                     "o on o.OPENTABLEID = c.OPENTABLEID join %2 l on l.OPENTABLEID = o.OPENTABLEID join %3 p on "
                     "p.PRODUCTSSOLDID = l.PRODUCTSSOLDID where c.CLIENTID is not null")
                 .arg(t.Header, t.Links, t.Products);
  return parts.join(" union all ");
}

// PSQL names its variables with a colon, which a prepared statement would take for parameters.
void ExecPsql(const QSqlDatabase& db, const QString& text) {
  QSqlQuery q(db);
  if (!q.exec(text)) throw EDatabaseError(q.lastError().text() + "\n" + text.simplified().left(120));
}

}  // namespace

void ReseedLoyaltyTotals(TFDConnection& connection, TFDTransaction& transaction) {
  transaction.StartTransaction();
  try {
    ExecSql(connection.Db(), "delete from LOYALTYTOTALS");
    ExecSql(connection.Db(), "delete from LOYALTYBOUND");
    ExecSql(connection.Db(), "insert into LOYALTYBOUND (LB_CLIENTID, LB_SINCE) select CID, max(S) from (" + AllJoins() +
                                 ") where D = " + kDiscount + " and S is not null group by CID");
    ExecSql(connection.Db(),
            "insert into LOYALTYTOTALS (LT_CLIENTID, LT_PRODUCTID, LT_PRODUCTNAME, LT_NONAME, LT_SLOT, LT_QTY, "
            "LT_WEIGHT, LT_LINES) select CID, coalesce(PID, -1), coalesce(PNAME, ''), iif(PNAME is null, 1, 0), 0, "
            "coalesce(sum(Q), 0), coalesce(sum(W), 0), count(*) from (" + AllJoins() + ") u where u.S > " +
                BoundOf("u.CID") + " group by 1, 2, 3, 4");
    transaction.Commit();
  } catch (...) {
    transaction.Rollback();
    throw;
  }
}

bool EnsureLoyaltyTotals(TFDConnection& connection, TFDTransaction& transaction) {
  auto exists = [&](const char* sql) { return ExecSql(connection.Db(), sql).next(); };
  QStringList ddl;
  transaction.StartTransaction();
  try {
    if (exists("select 1 from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'LT_CLIENTTRANS_AIUD'")) {
      transaction.Commit();
      return false;
    }
    if (!exists("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'LOYALTYTOTALS'"))
      ddl << "create table LOYALTYTOTALS (\n"
             "  LT_CLIENTID integer not null,\n"
             "  LT_PRODUCTID integer not null,\n"
             "  LT_PRODUCTNAME varchar(150) not null,\n"
             "  LT_NONAME smallint not null,\n"
             "  LT_SLOT bigint not null,\n"
             "  LT_QTY double precision not null,\n"
             "  LT_WEIGHT double precision not null,\n"
             "  LT_LINES integer not null,\n"
             "  constraint PK_LOYALTYTOTALS primary key (LT_CLIENTID, LT_PRODUCTID, LT_PRODUCTNAME, LT_NONAME, LT_SLOT))";
    if (!exists("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'LOYALTYBOUND'"))
      ddl << "create table LOYALTYBOUND (\n"
             "  LB_CLIENTID integer not null primary key,\n"
             "  LB_SINCE timestamp not null)";
    transaction.Commit();
  } catch (...) {
    transaction.Rollback();
    throw;
  }
  ddl << LoyaltyTotalsProcedures() << LoyaltyTotalsTriggers();
  for (const QString& statement : ddl) {
    transaction.StartTransaction();
    try {
      ExecPsql(connection.Db(), statement);
      transaction.Commit();
    } catch (...) {
      transaction.Rollback();
      throw;
    }
  }
  // Counted after the triggers are in place, so that no sale saved meanwhile is missed.
  ReseedLoyaltyTotals(connection, transaction);
  return true;
}
