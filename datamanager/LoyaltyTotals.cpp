#include "datamanager/LoyaltyTotals.h"

#include <QtSql/QSqlQuery>

#include "datamanager/KeptTotals.h"
#include "datamanager/ScriptEngine.h"
#include "shared/FDConnection.h"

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

using kepttotals::RSaleTables;
using kepttotals::kSaleTables;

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
  kepttotals::RunEachCommitted(connection, transaction, ddl);
  // Counted after the triggers are in place, so that no sale saved meanwhile is missed.
  ReseedLoyaltyTotals(connection, transaction);
  return true;
}
