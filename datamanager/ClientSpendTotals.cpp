#include "datamanager/ClientSpendTotals.h"

#include <QtCore/QStringList>
#include <QtSql/QSqlQuery>

#include "datamanager/KeptTotals.h"
#include "datamanager/ScriptEngine.h"
#include "shared/FDConnection.h"

// --- Client spend totals (the voucher entitlement of the client search) ---
// The entitlement sums a client's sales (one per join of a client transaction and a sale header) and its
// "Loyalty Voucher" lines (one per join of those with a sold-line link and a sold product), each before
// and from a cut-off day. Each change of one of those rows merges the difference it makes into the
// client's all-time row and into the row of the sale's day; the reader takes the all-time row and the days
// from the cut-off on, and the days before it as the difference.
//
// Rows are kept per transaction (CS_SLOT), as the loyalty totals are, so that two tills saving sales of one
// client never write one row; rows of ended transactions are folded into the current one now and then.
namespace {

using kepttotals::RSaleTables;
using kepttotals::kSaleTables;

const char kVoucher[] = "'Loyalty Voucher'";
const char kNoDay[] = "date '1800-01-01'";  // the day of the all-time rows

// A sale's spend from its state and total: as the entitlement has always counted it.
QString SpendOf(const QString& comment, const QString& total) {
  return QString("coalesce(case when %1 in ('closed', 'laybuy', 'open') then %2 when %1 = 'credit' then -abs(%2) "
                 "else 0 end, 0)")
      .arg(comment, total);
}
QString Signed(const QString& comment, const QString& value) {
  return QString("iif(%1 = 'credit', -coalesce(%2, 0), coalesce(%2, 0))").arg(comment, value);
}

// Adds to this transaction's row of the client, the day kind (:whole, :sday), :P_KIND and :name.
QString MergeOwnRow(const QString& t, const QString& q, const QString& n) {
  return "merge into CLIENTSPEND r using RDB$DATABASE on r.CS_CLIENTID = :P_CID and r.CS_WHOLE = :whole and "
         "r.CS_DAY = :sday and r.CS_KIND = :P_KIND and r.CS_NAME = :name and r.CS_SLOT = current_transaction "
         "when matched then update set CS_TOTAL = r.CS_TOTAL + " + t + ", CS_QTY = r.CS_QTY + " + q +
         ", CS_LINES = r.CS_LINES + " + n +
         " when not matched then insert (CS_CLIENTID, CS_WHOLE, CS_DAY, CS_KIND, CS_NAME, CS_SLOT, CS_TOTAL, CS_QTY, "
         "CS_LINES) values (:P_CID, :whole, :sday, :P_KIND, :name, current_transaction, " + t + ", " + q + ", " + n + ");\n";
}

// The difference into one row, then the rows of ended transactions of that row folded into this one's; a
// fold that meets another till folding the same rows leaves them to the next.
QString AddToRow() {
  return MergeOwnRow(":P_TOTAL", ":P_QTY", ":P_N") +
         "  if ((select count(*) from CLIENTSPEND where CS_CLIENTID = :P_CID and CS_WHOLE = :whole and CS_DAY = :sday "
         "and CS_KIND = :P_KIND and CS_NAME = :name and CS_SLOT <> current_transaction) >= 4) then begin\n"
         "    t = 0; q = 0; n = 0;\n"
         "    for select CS_SLOT, CS_TOTAL, CS_QTY, CS_LINES from CLIENTSPEND where CS_CLIENTID = :P_CID and "
         "CS_WHOLE = :whole and CS_DAY = :sday and CS_KIND = :P_KIND and CS_NAME = :name and CS_SLOT <> "
         "current_transaction into :slot, :st, :sq, :sn do begin\n"
         "      delete from CLIENTSPEND where CS_CLIENTID = :P_CID and CS_WHOLE = :whole and CS_DAY = :sday and "
         "CS_KIND = :P_KIND and CS_NAME = :name and CS_SLOT = :slot;\n"
         "      t = t + st; q = q + sq; n = n + sn;\n"
         "    end\n    " +
         MergeOwnRow(":t", ":q", ":n") +
         "    when any do begin end\n"
         "  end\n";
}

QString AddProcedure() {
  return QString("create or alter procedure CLIENT_SPEND_ADD (P_CID integer, P_S timestamp, P_KIND smallint, "
                 "P_NAME varchar(150) character set UTF8, P_TOTAL numeric(18,4), P_QTY double precision, "
                 "P_N integer) as\n"
                 "declare variable whole smallint;\n"
                 "declare variable sday date;\n"
                 "declare variable name varchar(150) character set UTF8;\n"
                 "declare variable slot bigint;\n"
                 "declare variable t numeric(18,4);\n"
                 "declare variable q double precision;\n"
                 "declare variable n integer;\n"
                 "declare variable st numeric(18,4);\n"
                 "declare variable sq double precision;\n"
                 "declare variable sn integer;\n"
                 "begin\n"
                 "  if (P_CID is null or P_S is null) then exit;\n"
                 "  name = coalesce(P_NAME, '');\n"
                 "  whole = 1; sday = %1;\n") .arg(kNoDay) +
         AddToRow() + "  whole = 0; sday = cast(P_S as date);\n" + AddToRow() + "end";
}

const char kVariables[] = "declare variable cid integer;\n"
                          "declare variable otid integer;\n"
                          "declare variable psid integer;\n"
                          "declare variable s timestamp;\n"
                          "declare variable cm varchar(20) character set UTF8;\n"
                          "declare variable tot numeric(18,4);\n"
                          "declare variable q double precision;\n"
                          "declare variable lt numeric(18,4);\n"
                          "declare variable pname varchar(150) character set UTF8;\n"
                          "declare variable d varchar(150) character set UTF8;\n";

// With :cid, :s, :cm (and :tot) in hand.
QString AddSpend(int sign) {
  return QString("execute procedure CLIENT_SPEND_ADD(:cid, :s, 0, '', %1 * %2, 0, 0);\n").arg(sign).arg(SpendOf(":cm", ":tot"));
}
// With :cid, :s, :cm, :q, :lt, :pname and :d in hand.
QString AddVoucher(int sign) {
  return QString("if (d = %1) then execute procedure CLIENT_SPEND_ADD(:cid, :s, iif(:pname is null, 2, 1), :pname, "
                 "%2 * %3, %2 * %4, %2);\n")
      .arg(kVoucher)
      .arg(sign)
      .arg(Signed(":cm", ":lt"), Signed(":cm", ":q"));
}
QString ClientsOf(const QString& otid, const QString& body) {
  return "for select CLIENTID from CLIENTTRANS where OPENTABLEID = " + otid +
         " and CLIENTID is not null into :cid do begin\n" + body + "end\n";
}
QString LinesOf(const RSaleTables& t, const QString& otid, const QString& body) {
  return QString("for select PRODUCTSSOLDID, QUANTITY, TOTAL from %1 where OPENTABLEID = %2 into :psid, :q, :lt do\n"
                 "for select PRODUCTNAME, INVDESCRIPTION from %3 where PRODUCTSSOLDID = :psid into :pname, :d do begin\n")
             .arg(t.Links, otid, t.Products) +
         body + "end\n";
}

enum class ERow { Client, Header, Links, Products };

// The joins a row of `kind` (values prefixed `x`) takes part in, each added with `sign`.
QString JoinsOfRow(ERow kind, const RSaleTables* t, const QString& x, int sign) {
  switch (kind) {
    case ERow::Client: {
      QString out = "if (" + x + "CLIENTID is not null) then begin\n cid = " + x + "CLIENTID;\n";
      for (const RSaleTables& both : kSaleTables)
        out += QString("for select INVDATESTAMP, COMMENT, TOTAL from %1 where OPENTABLEID = %2 into :s, :cm, :tot do "
                       "begin\n")
                   .arg(both.Header, x + "OPENTABLEID") +
               AddSpend(sign) + LinesOf(both, x + "OPENTABLEID", AddVoucher(sign)) + "end\n";
      return out + "end\n";
    }
    case ERow::Header:
      // A change of the total alone leaves the voucher lines as they were.
      return "begin\n s = " + x + "INVDATESTAMP; cm = " + x + "COMMENT; tot = " + x + "TOTAL;\n" +
             ClientsOf(x + "OPENTABLEID", AddSpend(sign) + "if (P_LINES = 1) then begin\n" +
                                              LinesOf(*t, x + "OPENTABLEID", AddVoucher(sign)) + "end\n") +
             "end\n";
    case ERow::Links:
      return "begin\n q = " + x + "QUANTITY; lt = " + x + "TOTAL;\n" +
             ClientsOf(x + "OPENTABLEID",
                       QString("for select INVDATESTAMP, COMMENT from %1 where OPENTABLEID = %2 into :s, :cm do\n"
                               "for select PRODUCTNAME, INVDESCRIPTION from %3 where PRODUCTSSOLDID = %4 into :pname, "
                               ":d do begin\n")
                               .arg(t->Header, x + "OPENTABLEID", t->Products, x + "PRODUCTSSOLDID") +
                           AddVoucher(sign) + "end\n") +
             "end\n";
    case ERow::Products:
      // Only a voucher line counts: any other product row is left at once.
      return "if (" + x + "INVDESCRIPTION = " + kVoucher + ") then begin\n pname = " + x + "PRODUCTNAME; d = " + x +
             "INVDESCRIPTION;\n" +
             QString("for select OPENTABLEID, QUANTITY, TOTAL from %1 where PRODUCTSSOLDID = %2 into :otid, :q, :lt do\n")
                 .arg(t->Links, x + "PRODUCTSSOLDID") +
             ClientsOf(":otid", QString("for select INVDATESTAMP, COMMENT from %1 where OPENTABLEID = :otid into :s, :cm "
                                        "do begin\n")
                                        .arg(t->Header) +
                                    AddVoucher(sign) + "end\n") +
             "end\n";
  }
  return {};
}

struct RKeptTable {
  const char* Table;
  ERow Kind;
  const RSaleTables* Tables;  // null: both
  const char* Columns;        // the columns that change what the row counts
  const char* LinesColumns;   // of those, the ones that change its voucher lines (a header's)
};

QStringList Trigger(const RKeptTable& k) {
  QStringList params, args, same, lines;
  for (const QString& name : QString(k.Columns).split(' ')) {
    const QString type = QString("type of column %1.%2").arg(k.Table, name);
    params << "O_" + name + " " + type << "N_" + name + " " + type;
    args << "old." + name << "new." + name;
    same << "new." + name + " is not distinct from old." + name;
  }
  for (const QString& name : QString(k.LinesColumns).split(' ', Qt::SkipEmptyParts))
    lines << "new." + name + " is distinct from old." + name;
  const bool header = k.Kind == ERow::Header;
  const QString procedure =
      QString("create or alter procedure CS_%1_ROW (%2, P_OLD smallint, P_NEW smallint%3) as\n%4"
              "begin\n"
              "  if (P_OLD = 1) then %5"
              "  if (P_NEW = 1) then %6"
              "end")
          .arg(k.Table, params.join(", "), header ? ", P_LINES smallint" : "", kVariables,
               JoinsOfRow(k.Kind, k.Tables, ":O_", -1), JoinsOfRow(k.Kind, k.Tables, ":N_", 1));
  const QString trigger =
      QString("create or alter trigger CS_%1_AIUD for %1 active after insert or update or delete position 101 as\n"
              "begin\n"
              "  if (updating and %2) then exit;\n"
              "  execute procedure CS_%1_ROW(%3, iif(inserting, 0, 1), iif(deleting, 0, 1)%4);\n"
              "end")
          .arg(k.Table, same.join(" and "), args.join(", "),
               header ? ", iif(inserting or deleting or " + lines.join(" or ") + ", 1, 0)" : QString());
  return {procedure, trigger};
}

QStringList Triggers() {
  const RSaleTables* cur = &kSaleTables[0];
  const RSaleTables* perm = &kSaleTables[1];
  const char* header = "OPENTABLEID INVDATESTAMP COMMENT TOTAL";
  const char* headerLines = "OPENTABLEID INVDATESTAMP COMMENT";
  const char* links = "OPENTABLEID PRODUCTSSOLDID QUANTITY TOTAL";
  const char* products = "PRODUCTSSOLDID PRODUCTNAME INVDESCRIPTION";
  const RKeptTable kept[] = {{"CLIENTTRANS", ERow::Client, nullptr, "CLIENTID OPENTABLEID", ""},
                             {"OPENTABLETEMP", ERow::Header, cur, header, headerLines},
                             {"OPENTABEL", ERow::Header, perm, header, headerLines},
                             {"SOLDLINKSTEMP", ERow::Links, cur, links, ""},
                             {"SOLDLINKS", ERow::Links, perm, links, ""},
                             {"PRODUCTSSOLDTEMP", ERow::Products, cur, products, ""},
                             {"PRODUCTSSOLD", ERow::Products, perm, products, ""}};
  QStringList out;
  for (const RKeptTable& k : kept) out << Trigger(k);
  return out;
}

// Every client's joins at once, for the seed: client, day, kind, name, total, quantity, lines.
QString AllRows() {
  QStringList parts;
  for (const RSaleTables& t : kSaleTables) {
    parts << QString("select c.CLIENTID as CID, cast(o.INVDATESTAMP as date) as SDAY, 0 as KIND, cast('' as varchar(150) "
                     "character set UTF8) as NAME, cast(%1 as numeric(18,4)) as T, cast(0 as double precision) as Q, 0 as "
                     "N from CLIENTTRANS c join %2 o on o.OPENTABLEID = c.OPENTABLEID where c.CLIENTID is not null and "
                     "o.INVDATESTAMP is not null")
                 .arg(SpendOf("o.COMMENT", "o.TOTAL"), t.Header);
    parts << QString("select c.CLIENTID, cast(o.INVDATESTAMP as date), iif(p.PRODUCTNAME is null, 2, 1), "
                     "coalesce(p.PRODUCTNAME, ''), %1, %2, 1 from CLIENTTRANS c join %3 o on o.OPENTABLEID = "
                     "c.OPENTABLEID join %4 l on l.OPENTABLEID = o.OPENTABLEID join %5 p on p.PRODUCTSSOLDID = "
                     "l.PRODUCTSSOLDID where c.CLIENTID is not null and o.INVDATESTAMP is not null and "
                     "p.INVDESCRIPTION = %6")
                 .arg(Signed("o.COMMENT", "l.TOTAL"), Signed("o.COMMENT", "l.QUANTITY"), t.Header, t.Links, t.Products,
                      kVoucher);
  }
  return parts.join(" union all ");
}

}  // namespace

void ReseedClientSpendTotals(TFDConnection& connection, TFDTransaction& transaction) {
  transaction.StartTransaction();
  try {
    ExecSql(connection.Db(), "delete from CLIENTSPEND");
    ExecSql(connection.Db(),
            "insert into CLIENTSPEND (CS_CLIENTID, CS_WHOLE, CS_DAY, CS_KIND, CS_NAME, CS_SLOT, CS_TOTAL, CS_QTY, "
            "CS_LINES) select CID, 0, SDAY, KIND, NAME, 0, sum(T), sum(Q), sum(N) from (" + AllRows() +
                ") group by CID, SDAY, KIND, NAME");
    ExecSql(connection.Db(),
            QString("insert into CLIENTSPEND (CS_CLIENTID, CS_WHOLE, CS_DAY, CS_KIND, CS_NAME, CS_SLOT, CS_TOTAL, "
                    "CS_QTY, CS_LINES) select CS_CLIENTID, 1, %1, CS_KIND, CS_NAME, 0, sum(CS_TOTAL), sum(CS_QTY), "
                    "sum(CS_LINES) from CLIENTSPEND where CS_WHOLE = 0 group by CS_CLIENTID, CS_KIND, CS_NAME")
                .arg(kNoDay));
    transaction.Commit();
  } catch (...) {
    transaction.Rollback();
    throw;
  }
}

bool EnsureClientSpendTotals(TFDConnection& connection, TFDTransaction& transaction) {
  auto exists = [&](const char* sql) { return ExecSql(connection.Db(), sql).next(); };
  QStringList ddl;
  transaction.StartTransaction();
  try {
    if (exists("select 1 from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'CS_CLIENTTRANS_AIUD'")) {
      transaction.Commit();
      return false;
    }
    if (!exists("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'CLIENTSPEND'"))
      ddl << "create table CLIENTSPEND (\n"
             "  CS_CLIENTID integer not null,\n"
             "  CS_WHOLE smallint not null,\n"
             "  CS_DAY date not null,\n"
             "  CS_KIND smallint not null,\n"
             "  CS_NAME varchar(150) character set UTF8 not null,\n"
             "  CS_SLOT bigint not null,\n"
             "  CS_TOTAL numeric(18,4) not null,\n"
             "  CS_QTY double precision not null,\n"
             "  CS_LINES integer not null,\n"
             "  constraint PK_CLIENTSPEND primary key (CS_CLIENTID, CS_WHOLE, CS_DAY, CS_KIND, CS_NAME, CS_SLOT))";
    transaction.Commit();
  } catch (...) {
    transaction.Rollback();
    throw;
  }
  ddl << AddProcedure() << Triggers();
  kepttotals::RunEachCommitted(connection, transaction, ddl);
  // Counted after the triggers are in place, so that no sale saved meanwhile is missed.
  ReseedClientSpendTotals(connection, transaction);
  return true;
}
