/*
 * Brings an open store database up to what is needed beyond the numbered scripts. ApplyUpkeepSteps
 * runs the steps one after another and stops at the first that fails; the other functions are
 * steps of it or help them. The steps defined here look at the system tables or the data first and
 * change what is missing, so a later run passes over finished work. Those that handle their own
 * transaction commit it at the end, or roll back and throw on, and ApplyUpkeepSteps turns the
 * database error into the text it returns.
 */
#include "datamanager/SchemaUpkeep.h"

#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include "datamanager/BankBatchUpkeep.h"
#include "datamanager/BooksUpkeep.h"
#include "datamanager/IndexStep.h"
#include "datamanager/InvoiceLinesUpkeep.h"
#include "datamanager/ScriptEngine.h"
#include "datamanager/StoredProcedures.h"
#include "datamanager/CleanupQueue.h"
#include "datamanager/CleanupCandidates.h"
#include "datamanager/LoyaltyTotals.h"
#include "datamanager/ClientSpendTotals.h"
#include "datamanager/BookMonthTotals.h"
#include "datamanager/ForecastTotals.h"
#include "datamanager/ProductCodes.h"
#include "datamanager/SupplierNameOrder.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/SoldLineCall.h"

// Gives sales that carry user 0 the lowest user there is, in both sale tables within one
// transaction, so a failure leaves both as they were. The result is the rows changed in the two
// together: 2 in the first and 5 in the second give 7. Without users nothing is changed and 0
// comes back.
int RepairSalesWithoutUser(TFDConnection& connection, TFDTransaction& transaction) {
  transaction.StartTransaction();
  try {
    QSqlQuery u = ExecSql(connection.Db(), "select min(USERID) from USERS");
    // min over an empty USERS still gives one row, holding null, so the null test below is what
    // catches a store without users.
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

// Makes a missing generator and raises it, and an existing one as well, to the highest key held.
// With keys up to 12 in the table the generator must stand at 12 or more, or a later insert would
// meet a key already used. The result counts generators made, not those raised.
int EnsureKeyGenerators(TFDConnection& connection, TFDTransaction& transaction) {
  // Tables whose keys were once taken as the highest plus one; a generator lets two tills add rows at once.
  static const char* const kTables[][2] = {{"PAYMETHOD", "PAYMETHODID"}};
  int made = 0;
  for (const auto& [table, column] : kTables) {
    // PAYMETHOD and PAYMETHODID give GEN_PAYMETHOD_PAYMETHODID. The name is joined into the create
    // statement because SQL takes no parameter for an identifier.
    const QString generator = QString("GEN_%1_%2").arg(table, column);
    transaction.StartTransaction();
    try {
      const bool exists =
          ExecSql(connection.Db(), "select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = ?", {generator}).next();
      if (!exists) {
        ExecSql(connection.Db(), "create sequence " + generator);
        // Firebird completes DDL at commit, so the sequence is committed before it is raised. It
        // then stays even if the raising fails, and the next run finds it and raises it.
        transaction.Commit();
        transaction.StartTransaction();
        ++made;
      }
      // Never behind the keys already used.
      RaiseGeneratorToHighestKey(connection.Db(), table, column, generator);
      transaction.Commit();
    } catch (...) {
      transaction.Rollback();
      throw;
    }
  }
  return made;
}

// The table itself is the mark of this step: where FISCALQUEUE exists nothing is done. No trigger
// is made to fill FQ_ID, so an insert has to bring a key, for which the sequence is there. A row
// that names no state starts as waiting with 0 attempts, and the index on FQ_SOURCE is not unique,
// so one source may have several rows.
bool EnsureFiscalQueue(TFDConnection& connection, TFDTransaction& transaction) {
  return MakeOnce(connection, transaction, "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'FISCALQUEUE'",
                  [](const std::function<void(const QString&)>& ddl) {
                    // Reports to a tax authority that wait for its link: the exact document first built, sent again as
                    // it stands until a checked answer takes the row away.
                    for (const char* statement : {"create table FISCALQUEUE (\n"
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
                      ddl(statement);
                    }
                  });
}

namespace {

// The exchange-file rows a store has imported: a row's key (a digest of the row as the file holds it) and
// the pass it went in with, unique together, written with the row (its batch, the number the file gave its
// invoice and the one it was stored under), so that an import run again after a lost commit or a killed
// program brings each row once; a pass ends when its import ran through, and the same file imported again
// afterwards is a new pass. The last object made is the mark of the step; the tables are made anew while
// it is missing.
bool EnsureExchangeImportKeys(TFDConnection& connection, TFDTransaction& transaction) {
  // The key is the pair of row digest and pass. A digest stored under pass 1 is refused a second
  // time under pass 1 but accepted under pass 2, which is how a repeated import is told from a new
  // one. The check looks for the index because it comes last: both tables can exist after a
  // stopped run without the step being done.
  return MakeOnce(connection, transaction,
                  "select 1 from RDB$INDICES where RDB$INDEX_NAME = 'I_EXCHANGEIMPORTROW_BATCH'",
                  [](const std::function<void(const QString&)>& ddl) {
                    // recreate drops a table that is already there, so remains of a stopped run do
                    // not make these statements fail.
                    for (const char* statement : {"recreate table EXCHANGEIMPORTRUN (\n"
                                                  "  EXR_RUN varchar(38) not null primary key,\n"
                                                  "  EXR_STARTED timestamp,\n"
                                                  "  EXR_CLOSED timestamp)",
                                                  "recreate table EXCHANGEIMPORTROW (\n"
                                                  "  EXW_ROWKEY varchar(40) not null,\n"
                                                  "  EXW_PASS integer not null,\n"
                                                  "  EXW_RUN varchar(38) not null,\n"
                                                  "  EXW_BATCH varchar(100),\n"
                                                  "  EXW_FILENO varchar(100),\n"
                                                  "  EXW_INVOICENO varchar(100),\n"
                                                  "  EXW_GOODSID integer,\n"
                                                  "  EXW_IMPORTED timestamp,\n"
                                                  "  primary key (EXW_ROWKEY, EXW_PASS))",
                                                  "create index I_EXCHANGEIMPORTROW_BATCH on EXCHANGEIMPORTROW "
                                                  "(EXW_BATCH)"}) {
                      ddl(statement);
                    }
                  });
}

}  // namespace

// Returns an empty text when the steps ran through, else the failing step's name and error; the
// steps before it keep what they committed. Just EDatabaseError is turned into text, other
// exceptions go on to the caller. Progress may be an empty function, and calling one would throw,
// so it is tested before each call.
QString ApplyUpkeepSteps(TFDConnection& connection, TFDTransaction& transaction, const ProgressFn& progress) {
  // This step reports failure as text, not by throwing. What it skips comes through the callback
  // and is just passed on as progress, without ending the upkeep.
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
    // From here on the steps report 4 of 4, so the text alone tells them apart.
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
    // The column steps return how many columns were added; 0 means the table had them.
    const int added = EnsureSyncJobColumns(connection, transaction);
    if (progress) progress(4, 4, added > 0 ? QString("sync job columns: %1 added").arg(added)
                                           : QStringLiteral("sync job columns: done"));
  } catch (const EDatabaseError& e) {
    return "Sync job columns: " + e.Message();
  }
  try {
    const int added = EnsureCashupFlagColumns(connection, transaction);
    if (progress) progress(4, 4, added > 0 ? QString("cash-up flag columns: %1 added").arg(added)
                                           : QStringLiteral("cash-up flag columns: done"));
  } catch (const EDatabaseError& e) {
    return "Cash-up flag columns: " + e.Message();
  }
  try {
    const int added = EnsureStaffPaymentColumns(connection, transaction);
    if (progress) progress(4, 4, added > 0 ? QString("staff payment columns: %1 added").arg(added)
                                           : QStringLiteral("staff payment columns: done"));
  } catch (const EDatabaseError& e) {
    return "Staff payment columns: " + e.Message();
  }
  // --- Loyalty totals ---
  try {
    const bool made = EnsureLoyaltyTotals(connection, transaction);
    if (progress) progress(4, 4, made ? QStringLiteral("loyalty totals made") : QStringLiteral("loyalty totals: done"));
  } catch (const EDatabaseError& e) {
    return "Loyalty totals: " + e.Message();
  }
  // The client search's spend and voucher totals.
  try {
    const bool made = EnsureClientSpendTotals(connection, transaction);
    if (progress)
      progress(4, 4, made ? QStringLiteral("client spend totals made") : QStringLiteral("client spend totals: done"));
  } catch (const EDatabaseError& e) {
    return "Client spend totals: " + e.Message();
  }
  // The monthly sums of the books that the balance sheet reads.
  try {
    const bool made = EnsureBookMonthTotals(connection, transaction);
    if (progress)
      progress(4, 4, made ? QStringLiteral("book month totals made") : QStringLiteral("book month totals: done"));
  } catch (const EDatabaseError& e) {
    return "Book month totals: " + e.Message();
  }
  // The sold quantities the forecasts read.
  try {
    const bool made = EnsureForecastTotals(connection, transaction);
    if (progress)
      progress(4, 4, made ? QStringLiteral("forecast totals made") : QStringLiteral("forecast totals: done"));
  } catch (const EDatabaseError& e) {
    return "Forecast totals: " + e.Message();
  }
  // The turns of the sales that take stock rows.
  try {
    const bool made = EnsureStockTurns(connection, transaction);
    if (progress) progress(4, 4, made ? QStringLiteral("stock turns made") : QStringLiteral("stock turns: done"));
  } catch (const EDatabaseError& e) {
    return "Stock turns: " + e.Message();
  }
  // The queue of what the orphan clean-up checks next.
  try {
    const bool made = EnsureCleanupQueue(connection, transaction);
    if (progress) progress(4, 4, made ? QStringLiteral("clean-up queue made") : QStringLiteral("clean-up queue: done"));
  } catch (const EDatabaseError& e) {
    return "Clean-up queue: " + e.Message();
  }
  // What the invoice browser's clean-ups probe.
  try {
    const bool made = EnsureCleanupCandidates(connection, transaction);
    if (progress)
      progress(4, 4, made ? QStringLiteral("clean-up candidates made") : QStringLiteral("clean-up candidates: done"));
  } catch (const EDatabaseError& e) {
    return "Clean-up candidates: " + e.Message();
  }
  // Each supplier's products kept in name order for the finder.
  try {
    const bool made = EnsureSupplierNameOrder(connection, transaction);
    // An order made just now is not repaired in the same run. Otherwise the repair's result is
    // read by its sign: 3 means three rows put back, 0 nothing to do, and below 0 rows in use,
    // which is reported as left for the next run and is not a failure.
    const int repaired = made ? 0 : RepairSupplierNameKeys(connection, transaction);
    if (progress)
      progress(4, 4, made            ? QStringLiteral("supplier name order made")
                     : repaired > 0  ? QString("supplier name order: %1 rows put back in their names' places").arg(repaired)
                     : repaired < 0  ? QStringLiteral("supplier name order: rows in use, put right next time")
                                     : QStringLiteral("supplier name order: done"));
  } catch (const EDatabaseError& e) {
    return "Supplier name order: " + e.Message();
  }
  // Each product's first codes kept for the lists of products.
  try {
    const bool made = EnsureProductCodes(connection, transaction);
    if (progress) progress(4, 4, made ? QStringLiteral("product codes made") : QStringLiteral("product codes: done"));
  } catch (const EDatabaseError& e) {
    return "Product codes: " + e.Message();
  }
  // Document lines whose item code is longer than the release scripts' procedure takes.
  try {
    // The list names what was changed, so an empty one means nothing needed changing.
    const QStringList changed = EnsureBookOutItemCodes(connection, transaction);
    if (progress)
      progress(4, 4, changed.isEmpty() ? QStringLiteral("book-out item codes: done")
                                       : "book-out item codes: " + changed.join(QStringLiteral(", ")));
  } catch (const EDatabaseError& e) {
    return "Book-out item codes: " + e.Message();
  }
  // The books: who may open locked months, and the petty cash's reconciliation apart from its movements.
  try {
    // Two steps share one handler and so one error prefix. If the second fails, the first has
    // already reported its count.
    const int given = EnsureOpenLockedMonthsRight(connection, transaction);
    if (progress)
      progress(4, 4, given > 0 ? QString("open locked months: given to %1 users").arg(given)
                               : QStringLiteral("open locked months: done"));
    const int moved = SeparatePettyReconciliation(connection, transaction);
    if (progress)
      progress(4, 4, moved > 0 ? QString("petty-cash reconciliation: %1 months moved").arg(moved)
                               : QStringLiteral("petty-cash reconciliation: done"));
  } catch (const EDatabaseError& e) {
    return "The books: " + e.Message();
  }
  // The bank batch lines already in the books.
  try {
    const bool made = EnsureBankBatchLines(connection, transaction);
    if (progress)
      progress(4, 4, made ? QStringLiteral("bank batch lines made") : QStringLiteral("bank batch lines: done"));
  } catch (const EDatabaseError& e) {
    return "Bank batch lines: " + e.Message();
  }
  // The exchange-file rows already imported.
  try {
    const bool made = EnsureExchangeImportKeys(connection, transaction);
    if (progress)
      progress(4, 4, made ? QStringLiteral("exchange import keys made") : QStringLiteral("exchange import keys: done"));
  } catch (const EDatabaseError& e) {
    return "Exchange import keys: " + e.Message();
  }
  // Captured supplier-invoice lines of earlier releases, posted then but not marked so.
  try {
    // Zero is a count here, shown as 0 marked; a result below zero is what stands for done.
    const int marked = MarkCapturedLinesPosted(connection, transaction);
    if (progress)
      progress(4, 4, marked >= 0 ? QString("posted invoice lines: %1 marked").arg(marked)
                                 : QStringLiteral("posted invoice lines: done"));
  } catch (const EDatabaseError& e) {
    return "Posted invoice lines: " + e.Message();
  }
  // The items-sold screen's transfer table of supplier sales.
  try {
    const bool made = EnsureTransferSold(connection, transaction);
    if (progress) progress(4, 4, made ? QStringLiteral("transfer table made") : QStringLiteral("transfer table: done"));
  } catch (const EDatabaseError& e) {
    return "Transfer table: " + e.Message();
  }
  // Last: it takes the sale tables' columns as the steps before left them.
  try {
    const bool made = EnsureSaleLineProcedure(connection, transaction);
    if (progress)
      progress(4, 4, made ? QStringLiteral("sale line procedure made") : QStringLiteral("sale line procedure: done"));
  } catch (const EDatabaseError& e) {
    return "Sale line procedure: " + e.Message();
  }
  return QString();
}

// Compares the procedure held with the one the sale tables call for now, in place of a fixed mark,
// so a column added later brings a new procedure. True means it was written now; a failure rolls
// back and is thrown on.
bool EnsureSaleLineProcedure(TFDConnection& connection, TFDTransaction& transaction) {
  transaction.StartTransaction();
  try {
    const soldline::RNewLineCall call = soldline::NewLineCallOf(connection.Db());
    if (soldline::StoreHoldsProcedure(connection.Db(), call)) {
      transaction.Commit();
      return false;
    }
    ExecPsql(connection.Db(), soldline::ProcedureDdl(call));
    transaction.Commit();
    return true;
  } catch (...) {
    transaction.Rollback();
    throw;
  }
}

namespace {

// Gives the first value of the first row. -1 stands for no such column or parameter, which callers
// must keep in mind: a plain comparison with 150 takes it for too short.
int CharacterLength(TFDConnection& connection, const QString& sql) {
  QSqlQuery q = ExecSql(connection.Db(), sql);
  return q.next() ? q.value(0).toInt() : -1;
}

}  // namespace

// Makes room for item codes of 150 characters in two places, the BOOKOUTITEM column and the
// procedure's parameter. The column goes first and has its own commit, so it stays widened if the
// work on the procedure then fails and is rolled back.
QStringList EnsureBookOutItemCodes(TFDConnection& connection, TFDTransaction& transaction) {
  QStringList changed;
  transaction.StartTransaction();
  try {
    const int column = CharacterLength(connection,
                                       "select f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS r join RDB$FIELDS f "
                                       "on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE where r.RDB$RELATION_NAME = "
                                       "'BOOKOUTITEM' and r.RDB$FIELD_NAME = 'ITEMCODE'");
    // A column of 50 is widened; one of 150 or more is left alone, so a wider one is not cut back.
    // -1, no such column, has to be kept out or the alter would fail.
    if (column >= 0 && column < 150) {
      ExecSql(connection.Db(), "alter table BOOKOUTITEM alter column ITEMCODE type varchar(150)");
      transaction.Commit();
      transaction.StartTransaction();
      changed << QStringLiteral("line column widened");
    }
    QSqlQuery stored = ExecSql(connection.Db(), "select RDB$PROCEDURE_SOURCE from RDB$PROCEDURES "
                                                "where RDB$PROCEDURE_NAME = 'P_IMPORT_PURCHASE_ORDER'");
    // A store without the procedure has no document lines to write yet.
    if (stored.next()) {
      const QString source = stored.value(0).toString().trimmed();
      // The text is already copied, so the cursor on the procedure's system row can be closed
      // before the procedure is written again.
      stored.finish();
      const QString text = UpkeepProcedureText("P_IMPORT_PURCHASE_ORDER");
      const int parameter = CharacterLength(connection,
                                            "select f.RDB$CHARACTER_LENGTH from RDB$PROCEDURE_PARAMETERS p join "
                                            "RDB$FIELDS f on f.RDB$FIELD_NAME = p.RDB$FIELD_SOURCE where "
                                            "p.RDB$PROCEDURE_NAME = 'P_IMPORT_PURCHASE_ORDER' and "
                                            "p.RDB$PARAMETER_NAME = 'ITEMCODE'");
      // Firebird keeps just the body as the source, without the header, so the stored text is
      // compared with the end of the full one. Three things call for a rewrite: a parameter that
      // is short or absent, no source, or another body. The full text must end in the body without
      // trailing blanks, as the stored side is trimmed; otherwise the procedure would be written
      // again at each run.
      if (parameter < 150 || source.isEmpty() || !text.endsWith(source)) {
        ExecPsql(connection.Db(), text);
        changed << QStringLiteral("procedure brought up to date");
      }
    }
    transaction.Commit();
    return changed;
  } catch (...) {
    transaction.Rollback();
    throw;
  }
}

// KO_STATE comes before KO_ID in the index so that the rows of one state can be read in key order,
// which is the order of sending when keys come from the sequence. A new row starts as pending with
// 0 attempts unless the insert says otherwise. As with the fiscal queue, the table is the mark and
// the key has to come with the insert.
bool EnsureKitchenOutbox(TFDConnection& connection, TFDTransaction& transaction) {
  return MakeOnce(
      connection, transaction, "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'KITCHENOUTBOX'",
      [](const std::function<void(const QString&)>& ddl) {
        // One row per ticket call or display message of a send, written with the lines it sends; delivered in
        // order and marked done, or kept to be tried again or shown to the cashier.
        for (const char* statement : {"create table KITCHENOUTBOX (\n"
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
          ddl(statement);
        }
      });
}

bool EnsureStockTurns(TFDConnection& connection, TFDTransaction& transaction) {
  // The sequence is made last and marks the step done: a run stopped before it makes the table again whole.
  return MakeOnce(connection, transaction, "select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_STOCKTURN'",
                  [](const std::function<void(const QString&)>& ddl) {
                    ddl(QStringLiteral("recreate table STOCKTURN (ST_SLOT smallint not null primary key)"));
                    // Fills the slots from 0 up to one below kStockTurnSlots: a value of 4 would
                    // give 0, 1, 2 and 3. The primary key would refuse a slot twice, which is why
                    // the table is recreated empty before the loop.
                    ddl(QString("execute block as declare i smallint = 0; begin while (i < %1) do begin "
                                "insert into STOCKTURN (ST_SLOT) values (:i); i = i + 1; end end")
                            .arg(kStockTurnSlots));
                    ddl(QStringLiteral("create sequence GEN_STOCKTURN"));
                  });
}

bool EnsureTransferSold(TFDConnection& connection, TFDTransaction& transaction) {
  // Marked done by its trigger, made last: a run stopped half-way makes the table again whole.
  return MakeOnce(connection, transaction, "select 1 from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'TRIG_TRANSFERSOLD_ID'",
                  [](const std::function<void(const QString&)>& ddl) {
                    // Dropping the old table takes its triggers and rows with it, and recreating
                    // the sequence starts the numbers over for the empty table. The trigger runs
                    // before the insert and fills the key for null or -1; another value is kept,
                    // so an insert with 55 keeps 55 and does not move the sequence.
                    for (const char* statement : {"recreate table TRANSFERSOLD (\n"
                                                  "  TRANSFERSOLDID integer not null primary key,\n"
                                                  "  SOLDDATE timestamp,\n"
                                                  "  SUPPLIER varchar(200),\n"
                                                  "  PRODUCT varchar(150),\n"
                                                  "  SOLD_INC numeric(15,4),\n"
                                                  "  COST_EXC numeric(15,4),\n"
                                                  "  VAT varchar(10))",
                                                  "recreate sequence GEN_TRANSFERSOLD_TRANSFERSOLDID",
                                                  "create trigger TRIG_TRANSFERSOLD_ID for TRANSFERSOLD active before "
                                                  "insert position 0 as begin if (new.TRANSFERSOLDID is null or "
                                                  "new.TRANSFERSOLDID = -1) then new.TRANSFERSOLDID = "
                                                  "next value for GEN_TRANSFERSOLD_TRANSFERSOLDID; end"}) {
                      ddl(statement);
                    }
                  });
}

namespace {

// Both texts go into the alter statement as they stand. Name must be in capitals, as Firebird
// stores unquoted names that way: in small letters the lookup would miss a column already there
// and the alter would then fail on it.
struct RColumn {
  const char* Name;
  const char* Type;
};

// Adds each column the table lacks, each in a transaction of its own; the transaction is left active
// for the caller's further work. Returns how many were added.
int AddMissingColumns(TFDConnection& connection, TFDTransaction& transaction, const char* table,
                      std::initializer_list<RColumn> columns) {
  int added = 0;
  transaction.StartTransaction();
  for (const RColumn& c : columns) {
    const bool exists = ExecSql(connection.Db(),
                                "select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = ? and RDB$FIELD_NAME = ?",
                                {QString::fromLatin1(table), QString::fromLatin1(c.Name)})
                            .next();
    if (exists) continue;
    ExecSql(connection.Db(), QString("alter table %1 add %2 %3").arg(table, c.Name, c.Type));
    // Columns are added one at a time and committed, so a run stopped after two of five leaves
    // two, and the next adds the other three.
    transaction.Commit();
    transaction.StartTransaction();
    ++added;
  }
  return added;
}

}  // namespace

// The grants run at every call that gets past the columns, also when none was missing, so a store
// that has the columns but not the rights is put right. An error in a grant rolls back the grants;
// columns added before it are already committed and stay.
int EnsureSyncJobColumns(TFDConnection& connection, TFDTransaction& transaction) {
  try {
    const int added = AddMissingColumns(connection, transaction, "VOSK_SYNC_LOG",
                                        {{"VSL_PVID", "integer"},
                                         {"VSL_BP_SYSTEMID", "varchar(20)"},
                                         {"VSL_FILENAME", "varchar(1024)"},
                                         {"VSL_WH_SYNCID", "varchar(60)"},
                                         {"VSL_WH_ID", "integer"}});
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

// The two columns are checked separately, so a table that has the holder but not the renewal time
// gets just the second.
int EnsureCashupFlagColumns(TFDConnection& connection, TFDTransaction& transaction) {
  try {
    const int added = AddMissingColumns(connection, transaction, "YTERMINALS",
                                        {{"YT_CASHUP_HOLDER", "varchar(100)"}, {"YT_CASHUP_RENEWED", "timestamp"}});
    // AddMissingColumns leaves a transaction active even when it adds nothing, so this commit is
    // needed to end it.
    transaction.Commit();
    return added;
  } catch (...) {
    transaction.Rollback();
    throw;
  }
}

// Returns 1 when TRANSACTID was added to PAYED and 0 when it was there. The catch ends the
// transaction that the column check opened, then lets the error reach ApplyUpkeepSteps.
int EnsureStaffPaymentColumns(TFDConnection& connection, TFDTransaction& transaction) {
  try {
    const int added = AddMissingColumns(connection, transaction, "PAYED", {{"TRANSACTID", "integer"}});
    transaction.Commit();
    return added;
  } catch (...) {
    transaction.Rollback();
    throw;
  }
}
