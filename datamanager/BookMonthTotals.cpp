#include "datamanager/BookMonthTotals.h"

#include <QtCore/QStringList>
#include <QtSql/QSqlQuery>

#include "datamanager/KeptTotals.h"
#include "datamanager/ScriptEngine.h"
#include "shared/FDConnection.h"

// --- Monthly sums of the books (the balance sheet) ---
// Each change of a cash-book row, a client payment, a client transaction or a sale header merges the
// difference it makes into the sums of its month (and day, for the kinds kept per day), walking the joins
// from the row that changed by index look-ups, so that the cost of a change stays that of its own rows.
// A transaction adds to rows of its own slot only: no till ever waits on another's row, and the rows of a
// transaction become fixed when it commits, until a reader folds them.
namespace {

const char kNoDay[] = "date '" QUELTO_BOOK_NO_DAY "'";
const char* const kHeaders[] = {"OPENTABLETEMP", "OPENTABEL"};
const char kAccountStates[] = "('debit', 'credit')";

QString StateOf(const QString& status) {
  return QString("iif(%1 = 'debit', %2, %3)").arg(status).arg(kBookAccountDebit).arg(kBookAccountCredit);
}

// Adds to this transaction's row of the key (:P_KIND, :dy, :m, :P_CAT, :way).
QString MergeOwnRow() {
  return "merge into BOOKMONTHS r using RDB$DATABASE on r.BM_KIND = :P_KIND and r.BM_DAY = :dy and r.BM_MONTH = :m "
         "and r.BM_CAT = :P_CAT and r.BM_WAY = :way and r.BM_SLOT = current_transaction "
         "when matched then update set BM_TOTAL = r.BM_TOTAL + :P_TOTAL, BM_VAT = r.BM_VAT + :P_VAT "
         "when not matched then insert (BM_KIND, BM_DAY, BM_MONTH, BM_CAT, BM_WAY, BM_SLOT, BM_TOTAL, BM_VAT) "
         "values (:P_KIND, :dy, :m, :P_CAT, :way, current_transaction, :P_TOTAL, :P_VAT);\n";
}

QString AddProcedure() {
  return QString("create or alter procedure BOOK_MONTH_ADD (P_KIND smallint, P_DAY date, P_DAILY smallint, "
                 "P_CAT integer, P_WAY varchar(20), P_TOTAL numeric(18,4), P_VAT numeric(18,4)) as\n"
                 "declare variable m integer;\n"
                 "declare variable dy date;\n"
                 "declare variable way varchar(20);\n"
                 "begin\n"
                 "  if (P_DAY is null or P_CAT is null or (P_TOTAL = 0 and P_VAT = 0)) then exit;\n"
                 "  m = extract(year from P_DAY) * 12 + extract(month from P_DAY);\n"
                 "  way = coalesce(P_WAY, '');\n"
                 "  dy = %1;\n")
             .arg(kNoDay) +
         MergeOwnRow() + "  if (P_DAILY = 1) then begin\n    dy = P_DAY;\n    " + MergeOwnRow() + "  end\nend";
}

struct RKept {
  const char* Table;
  const char* Columns;  // the columns that change what the row adds
  const char* Variables;
  QString (*Side)(const QString& x, const QString& sign);  // the additions of the row whose values are `x`
};

QString Add(int kind, const QString& day, int daily, const QString& category, const QString& way,
            const QString& total, const QString& vat) {
  return QString("execute procedure BOOK_MONTH_ADD(%1, %2, %3, %4, %5, %6, %7);\n")
      .arg(kind)
      .arg(day)
      .arg(daily)
      .arg(category, way, total, vat);
}

QString CashSide(const QString& x, const QString& sign) {
  return Add(kBookCash, x + "T_DATE", 0, x + "EXPENSECATID", x + "PAYMENT", sign + "coalesce(" + x + "AMOUNT, 0)",
             sign + "coalesce(" + x + "VAT, 0)") +
         "  for select coalesce(AMOUNT, 0) + coalesce(FROMACCBALANCE, 0), coalesce(DISCOUNT, 0) from CLIENTPAYMENT "
         "where TRANSACTID = " + x + "TRANSACTID and CREDITACC = 'no' into :t, :v do\n    " +
         Add(kBookClientPaid, x + "T_DATE", 1, "0", x + "PAYMENT", sign + ":t", sign + ":v");
}

QString PaymentSide(const QString& x, const QString& sign) {
  return "if (" + x + "CREDITACC = 'no') then\n" +
         "  for select T_DATE, PAYMENT from TRANSACT where TRANSACTID = " + x + "TRANSACTID into :dt, :pay do\n    " +
         Add(kBookClientPaid, ":dt", 1, "0", ":pay",
             sign + "(coalesce(" + x + "AMOUNT, 0) + coalesce(" + x + "FROMACCBALANCE, 0))",
             sign + "coalesce(" + x + "DISCOUNT, 0)");
}

// The sale states the balance sheet reads of the sales kind: a save of an open sale, the most frequent write
// of a till, adds nothing there.
const char kReadSaleStates[] = "('closed', 'credit')";

QString HeaderSide(const QString& x, const QString& sign) {
  const QString total = sign + "coalesce(" + x + "TOTAL, 0)", vat = sign + "coalesce(" + x + "TABLEVAT, 0)";
  return "  if (lower(trim(" + x + "COMMENT)) in " + kReadSaleStates + ") then\n    " +
         Add(kBookSales, "cast(" + x + "INVDATESTAMP as date)", 0, "0", x + "COMMENT", total, vat) +
         "  if (" + x + "OPENTABLEDATE is not null) then\n" +
         "  for select distinct " + StateOf("STATUS") + " from CLIENTTRANS where OPENTABLEID = " + x +
         "OPENTABLEID and STATUS in " + kAccountStates + " into :st do\n    " +
         Add(kBookAccountSales, x + "OPENTABLEDATE", 1, ":st", x + "COMMENT", total, vat);
}

// A sale counts once per account state however many client transactions of that state it has: the first
// row of a state adds it, the last one to go takes it off.
QString ClientSide(const QString& x, const QString& sign) {
  const bool adding = sign.isEmpty();
  QString out = "if (" + x + "OPENTABLEID is not null and " + x + "STATUS in " + kAccountStates + " and " +
                (adding ? QString("(select count(*) from CLIENTTRANS where OPENTABLEID = %1OPENTABLEID and STATUS = "
                                  "%1STATUS) = 1")
                              .arg(x)
                        : QString("not exists (select 1 from CLIENTTRANS where OPENTABLEID = %1OPENTABLEID and STATUS "
                                  "= %1STATUS)")
                              .arg(x)) +
                ") then begin\n";
  for (const char* header : kHeaders)
    out += QString("  for select OPENTABLEDATE, COMMENT, coalesce(TOTAL, 0), coalesce(TABLEVAT, 0) from %1 where "
                   "OPENTABLEID = %2OPENTABLEID into :dy, :cm, :t, :v do\n    ")
               .arg(header, x) +
           Add(kBookAccountSales, ":dy", 1, StateOf(x + "STATUS"), ":cm", sign + ":t", sign + ":v");
  return out + "end\n";
}

QStringList Triggers() {
  const char* amounts = "declare variable t numeric(18,4);\ndeclare variable v numeric(18,4);\n";
  const RKept kept[] = {
      {"TRANSACT", "TRANSACTID T_DATE EXPENSECATID PAYMENT AMOUNT VAT", amounts, CashSide},
      {"CLIENTPAYMENT", "TRANSACTID AMOUNT FROMACCBALANCE DISCOUNT CREDITACC",
       "declare variable dt date;\ndeclare variable pay type of column TRANSACT.PAYMENT;\n", PaymentSide},
      {"OPENTABLETEMP", "OPENTABLEID INVDATESTAMP OPENTABLEDATE COMMENT TOTAL TABLEVAT", "declare variable st smallint;\n",
       HeaderSide},
      {"OPENTABEL", "OPENTABLEID INVDATESTAMP OPENTABLEDATE COMMENT TOTAL TABLEVAT", "declare variable st smallint;\n",
       HeaderSide},
      {"CLIENTTRANS", "OPENTABLEID STATUS",
       "declare variable dy date;\ndeclare variable cm type of column OPENTABEL.COMMENT;\n"
       "declare variable t numeric(18,4);\ndeclare variable v numeric(18,4);\n",
       ClientSide},
  };
  QStringList out;
  for (const RKept& k : kept) {
    QStringList same;
    for (const QString& name : QString(k.Columns).split(' '))
      same << "new." + name + " is not distinct from old." + name;
    out << QString("create or alter trigger BM_%1_AIUD for %1 active after insert or update or delete position 102 as\n"
                   "%2begin\n"
                   "  if (updating and %3) then exit;\n"
                   "  if (not inserting) then begin\n%4  end\n"
                   "  if (not deleting) then begin\n%5  end\n"
                   "end")
               .arg(k.Table, k.Variables, same.join(" and "), k.Side("old.", "-"), k.Side("new.", ""));
  }
  return out;
}

// Every row's additions at once, for the seed: kind, day, kept per day, category, way, total, VAT.
QString AllRows() {
  QStringList parts;
  parts << QString("select %1 as K, T_DATE as D, 0 as DAILY, EXPENSECATID as CAT, cast(coalesce(PAYMENT, '') as "
                   "varchar(20)) as WAY, cast(coalesce(AMOUNT, 0) as numeric(18,4)) as T, cast(coalesce(VAT, 0) as "
                   "numeric(18,4)) as V from TRANSACT where T_DATE is not null and EXPENSECATID is not null")
               .arg(kBookCash);
  for (const char* header : kHeaders) {
    parts << QString("select %1, cast(INVDATESTAMP as date), 0, 0, coalesce(COMMENT, ''), coalesce(TOTAL, 0), "
                     "coalesce(TABLEVAT, 0) from %2 where INVDATESTAMP is not null and lower(trim(COMMENT)) in %3")
                 .arg(kBookSales)
                 .arg(header, kReadSaleStates);
    parts << QString("select %1, O.OPENTABLEDATE, 1, C.ST, coalesce(O.COMMENT, ''), coalesce(O.TOTAL, 0), "
                     "coalesce(O.TABLEVAT, 0) from (select distinct OPENTABLEID, %2 as ST from CLIENTTRANS where "
                     "STATUS in %3) C join %4 O on O.OPENTABLEID = C.OPENTABLEID where O.OPENTABLEDATE is not null")
                 .arg(kBookAccountSales)
                 .arg(StateOf("STATUS"), kAccountStates, header);
  }
  parts << QString("select %1, T.T_DATE, 1, 0, coalesce(T.PAYMENT, ''), coalesce(P.AMOUNT, 0) + "
                   "coalesce(P.FROMACCBALANCE, 0), coalesce(P.DISCOUNT, 0) from CLIENTPAYMENT P join TRANSACT T on "
                   "T.TRANSACTID = P.TRANSACTID where P.CREDITACC = 'no' and T.T_DATE is not null")
               .arg(kBookClientPaid);
  return "select K, D, DAILY, CAT, WAY, T, V, extract(year from D) * 12 + extract(month from D) as M from (" +
         parts.join(" union all ") + ")";
}

// Whether every trigger in the store is the one Triggers() makes.
bool TriggersCurrent(TFDConnection& connection) {
  for (const QString& made : Triggers()) {
    const QString name = made.section(' ', 4, 4);
    QSqlQuery q = ExecSql(connection.Db(), "select RDB$TRIGGER_SOURCE from RDB$TRIGGERS where RDB$TRIGGER_NAME = ?",
                          {name});
    const QString source = q.next() ? q.value(0).toString().trimmed() : QString();
    if (source.isEmpty() || !made.endsWith(source)) return false;
  }
  return true;
}

}  // namespace

void ReseedBookMonthTotals(TFDConnection& connection, TFDTransaction& transaction) {
  transaction.StartTransaction();
  try {
    const QString insert = "insert into BOOKMONTHS (BM_KIND, BM_DAY, BM_MONTH, BM_CAT, BM_WAY, BM_SLOT, BM_TOTAL, "
                           "BM_VAT) ";
    ExecSql(connection.Db(), "delete from BOOKMONTHS");
    ExecSql(connection.Db(), insert + "select K, " + kNoDay + ", M, CAT, WAY, 0, sum(T), sum(V) from (" + AllRows() +
                                 ") group by K, M, CAT, WAY having sum(T) <> 0 or sum(V) <> 0");
    ExecSql(connection.Db(), insert + "select K, D, M, CAT, WAY, 0, sum(T), sum(V) from (" + AllRows() +
                                 ") where DAILY = 1 group by K, D, M, CAT, WAY having sum(T) <> 0 or sum(V) <> 0");
    // The mark that the sums are counted, committed with them.
    ExecSql(connection.Db(), insert + "values (0, " + kNoDay + ", 0, 0, '', 0, 0, 0)");
    transaction.Commit();
  } catch (...) {
    transaction.Rollback();
    throw;
  }
}

bool EnsureBookMonthTotals(TFDConnection& connection, TFDTransaction& transaction) {
  bool tableMissing = false;
  transaction.StartTransaction();
  try {
    if (StoreHas(connection, "select 1 from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'BM_CLIENTTRANS_AIUD'") &&
        StoreHas(connection, "select 1 from BOOKMONTHS where BM_KIND = 0")) {
      const bool current = TriggersCurrent(connection);
      transaction.Commit();
      if (current) return false;
      // Triggers of an earlier release: they add what these add and more that nobody reads, so the sums
      // counted stand and only the triggers are made again.
      kepttotals::RunEachCommitted(connection, transaction, Triggers());
      return true;
    }
    tableMissing = !StoreHas(connection, "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'BOOKMONTHS'");
    transaction.Commit();
  } catch (...) {
    transaction.Rollback();
    throw;
  }
  QStringList ddl;
  // The month rows lead with the no-day mark, so a month range and a day range each read only their own rows.
  if (tableMissing)
    ddl << "create table BOOKMONTHS (\n"
           "  BM_KIND smallint not null,\n"
           "  BM_DAY date not null,\n"
           "  BM_MONTH integer not null,\n"
           "  BM_CAT integer not null,\n"
           "  BM_WAY varchar(20) not null,\n"
           "  BM_SLOT bigint not null,\n"
           "  BM_TOTAL numeric(18,4) not null,\n"
           "  BM_VAT numeric(18,4) not null,\n"
           "  constraint PK_BOOKMONTHS primary key (BM_KIND, BM_DAY, BM_MONTH, BM_CAT, BM_WAY, BM_SLOT))";
  // A run stopped before the seed's mark is made again whole.
  ddl << AddProcedure() << Triggers();
  kepttotals::RunEachCommitted(connection, transaction, ddl);
  // Counted after the triggers are in place, so that no row written meanwhile is missed.
  ReseedBookMonthTotals(connection, transaction);
  return true;
}
