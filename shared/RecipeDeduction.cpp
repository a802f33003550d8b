/*
 * Carries a product's stock change through its recipes, down to the components and up to the
 * packs. DeductRecipeStock settles the stock place, writes the sale's trace row, walks the
 * components, then the packs. The trace row's key goes into the log rows, so the trace has to come
 * first. Single moves gather their log rows in the call and hand them to the stock-change log at
 * the end, while batched main-store moves insert theirs in the statement that moves the stock.
 * Prepared statements are cached per call, or across calls when the caller shares its cache.
 */
#include "shared/RecipeDeduction.h"

#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "shared/ConnectionMemory.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"
#include "shared/GlobalFunctionsU.h"

namespace {

const QString kMainStore = QStringLiteral("MAIN STORE");

// A database null counts as 0, so a product without a quantity joins the arithmetic as empty
// stock.
double Num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

}  // namespace

// Trimmed and compared in upper case, so " Main Store " matches. An empty name does not match;
// DeductRecipeStock turns that into the main store itself.
bool IsMainStore(const QString& location) { return location.trimmed().toUpper() == kMainStore; }

// Call it from inside a catch block only: the bare throw passes on the exception being handled
// with its own type, and with none in flight it would end the program.
void RethrowStockError(const platform::Exception& e) {
  if (IsUpdateConflict(e.Message())) throw EStockConflict(e.Message());
  throw;
}

// ---- prepared statements ----

void TStatements::Prepare(const char* sql) {
  // The cache is keyed by the address of the text, not its content. A statement built at run time
  // must therefore stay in one unchanged buffer for as long as the cache lives, as the QByteArray
  // members here do.
  auto& slot = fQueries[sql];
  if (slot) return;
  slot = std::make_unique<QSqlQuery>(fDb);
  slot->setForwardOnly(true);
  if (!slot->prepare(QString::fromLatin1(sql))) {
    // The failed query is moved out before its slot is emptied, so its error can still be reported
    // and a later call prepares the statement afresh.
    QSqlQuery failed = std::move(*slot);
    slot.reset();
    ThrowStatementFailure(fDb, failed, QString::fromLatin1(sql));
  }
}

QSqlQuery& TStatements::Run(const char* sql, const QVariantList& params) {
  Prepare(sql);
  QSqlQuery& q = *fQueries[sql];
  // Closes the result of the previous run. Whoever still reads rows of the same statement loses
  // them, which is why callers copy what they need before they run it again.
  q.finish();
  for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
  if (!q.exec()) {
    // Every prepared statement goes with a lost link.
    QSqlQuery failed = std::move(q);
    // Every reference Run has handed out dies here, not just the one of the failing statement.
    fQueries.clear();
    ThrowStatementFailure(fDb, failed, QString::fromLatin1(sql));
  }
  return q;
}

// ---- stock-change log ----

TStockChangeLog::TStockChangeLog(const TFDConnection& connection) : fConnection(connection) {}

// Writes nothing itself: rows still held need their Release, or a Flush, while the object lives.
TStockChangeLog::~TStockChangeLog() = default;

// The result is true whenever it returns, as failure is an exception. Between Hold and Release the
// row is merely kept, so a database error shows up at the Release instead of here.
bool TStockChangeLog::SaveTrackQtyUpdate(const RStockChange& row) {
  Save({row});
  return true;
}

// Holds nest by count; the rows are written when the outermost one is released.
void TStockChangeLog::Hold() { ++fHold; }

void TStockChangeLog::Release() {
  // With two holds open the first Release takes the count from 2 to 1 and returns; the second
  // reaches 0 and writes. The count has to be 0 before Save runs, or Save would put the rows back
  // among the kept ones.
  if (fHold > 0 && --fHold > 0) return;
  QList<RStockChange> rows;
  rows.swap(fPending);
  Save(rows);
}

void TStockChangeLog::Flush() {
  if (fPending.isEmpty()) return;
  QList<RStockChange> rows;
  rows.swap(fPending);
  // The hold is lifted for the moment of writing, since Save would otherwise keep the rows again.
  // It is restored on both ways out, so the caller's later Release still matches its Hold.
  const int hold = std::exchange(fHold, 0);
  try {
    Save(rows);
  } catch (...) {
    fHold = hold;
    throw;
  }
  fHold = hold;
}

// Rows are written in list order. A run of kBatchRows new rows goes out as one statement; a row
// that updates a sheet line needs its own lookup and is written singly.
void TStockChangeLog::Save(const QList<RStockChange>& rows) {
  if (rows.isEmpty()) return;
  // While held, the rows join the end of the kept list and the database is not touched.
  if (fHold > 0) {
    fPending << rows;
    return;
  }
  const QSqlDatabase db = fConnection.Db();
  TStatements sql(db);
  for (qsizetype i = 0; i < rows.size();) {
    // Decided anew at each position. Of 30 new rows, 0 to 11 and 12 to 23 go as batches and 24 to
    // 29 one by one. With 13 rows of which the first updates a sheet line, row 0 is written alone
    // and 1 to 12 form a batch.
    bool batch = i + kBatchRows <= rows.size();
    for (qsizetype j = i; batch && j < i + kBatchRows; ++j) batch = !rows[j].UpdateInSheet;
    if (batch) {
      WriteBatch(sql, db, rows.constData() + i);
      i += kBatchRows;
    } else {
      Write(sql, db, rows[i]);
      ++i;
    }
  }
}

QString TStockChangeLog::Generator(const QSqlDatabase& db) {
  if (fGenerator.isEmpty()) {
    // The key generator by the naming rule of the table's first column, found once per log instead of
    // once per row.
    QSqlQuery q = ExecSql(db,
                          "select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = "
                          "'TRACKQTYUPDATE' order by rdb$field_position rows 1");
    // The system tables pad names with blanks, hence the trim in the select; no row at all means
    // the table does not exist.
    if (!q.next()) throw EDatabaseError("GEN: Table not found: 'TRACKQTYUPDATE'");
    const QString column = q.value(0).toString();
    q.finish();
    QString generator = "GEN_TRACKQTYUPDATE_" + column;
    QSqlQuery g = ExecSql(db, "select 1 from rdb$generators where rdb$generator_name = ?", {generator});
    // A name may have 31 characters. The prefix takes 19, so a column name longer than 12 falls
    // back to the short form, as does a generator that does not exist.
    if (generator.size() > 31 || !g.next()) generator = "GEN_" + column;
    // The name is pasted into SQL text, where no parameter can stand, so it must be a plain
    // identifier.
    if (!IsSqlIdentifier(generator)) throw EDatabaseError("Invalid generator name '" + generator + "'");
    fGenerator = generator;
  }
  return fGenerator;
}

// Built on first use and then left alone, because its address is the key of the prepared statement
// in TStatements.
const char* TStockChangeLog::InsertSql(const QSqlDatabase& db) {
  if (fInsertSql.isEmpty()) {
    const QString generator = Generator(db);
    fInsertSql = QString("insert into TRACKQTYUPDATE (TRACKQTYID, NOTES, QTYOLD, QTYTOLD, USER_NOTE, STOCKTAKEID, "
                         "ADDDATE, ADDTIME, USERID, PRODUCTID, QTY, QTYT, PRODUCTNAME, CATEGORY, ITEMCODE, QTYVAR, "
                         "COSTPRICE, COSTNEG, COSTPOS, QUANTITY, PRODCOSTOLD, PRODCOSTNEW, PRODRETAILOLD, PRODRETAILNEW, "
                         "PRICEUPDATE, RETAILTYPE, VATINC, OTID_LINK, QTY_SINGLE, QTY_PACK, QTY_CASE, QTY_PALLET) values "
                         "(gen_id(%1, 1), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                         "?, ?, ?, ?, ?)")
                     .arg(generator)
                     .toLatin1();
  }
  return fInsertSql.constData();
}

// Updates the line of the stock sheet when the row asks for it and one is found; in every other
// case it inserts a new row.
void TStockChangeLog::Write(TStatements& sql, const QSqlDatabase& db, const RStockChange& row) {
  const QDateTime now = platform::Clock::Now();
  qint64 key = -1;
  bool update = false;
  if (row.UpdateInSheet) {
    // Ordered by an expression, so that the sheet and product index finds the line instead of a walk through
    // every line of the product in key order.
    QString find = "select first 1 TRACKQTYID, NOTES from TRACKQTYUPDATE where STOCKTAKEID = ? and PRODUCTID = ?";
    QVariantList params{row.StockTakeID, row.ProductID};
    // With a line key the exact line must match sheet and product too. Without one, the product's
    // line with the lowest key on that sheet is taken.
    if (row.TrackQtyID >= 1) {
      find += " and TRACKQTYID = ?";
      params << row.TrackQtyID;
    }
    QSqlQuery q = ExecSql(db, find + " order by TRACKQTYID + 0", params);
    if (q.next()) {
      key = q.value(0).toLongLong();
      update = true;
      // A line's own note stays once it has one.
      if (q.value(1).toString().isEmpty())
        ExecSql(db, "update TRACKQTYUPDATE set NOTES = ? where TRACKQTYID = ?", {row.Note, key});
    }
  }
  // The thirty values in the column order shared by the update and the insert. A new column has to
  // be added at the same place in both texts and here, and in the batch statements, which list the
  // columns on their own.
  const QVariantList values{row.QTYold,
                            row.QTYTold,
                            row.Note,
                            row.StockTakeID,
                            now,
                            now,
                            row.UserID,
                            row.ProductID,
                            row.QTY,
                            row.QTYT,
                            row.ProductName,
                            row.Category,
                            row.ItemCode,
                            row.QtyVAR,
                            row.CostPrice.ToVariant(),
                            row.CostNeg.ToVariant(),
                            row.CostPos.ToVariant(),
                            row.QTY,
                            row.ProdCostOld.ToVariant(),
                            row.ProdCostNew.ToVariant(),
                            row.ProdRetailOld.ToVariant(),
                            row.ProdRetailNew.ToVariant(),
                            row.PriceUpdate,
                            row.RetailType,
                            row.VatInc,
                            row.OTID_LINK,
                            row.QTY_SINGLE,
                            row.QTY_PACK,
                            row.QTY_CASE,
                            row.QTY_PALLET};
  // The update leaves NOTES out, since the lookup above has already dealt with it; the key comes
  // last for the where clause.
  if (update) {
    QVariantList params = values;
    params << key;
    ExecSql(db,
            "update TRACKQTYUPDATE set QTYOLD = ?, QTYTOLD = ?, USER_NOTE = ?, STOCKTAKEID = ?, ADDDATE = ?, "
            "ADDTIME = ?, USERID = ?, PRODUCTID = ?, QTY = ?, QTYT = ?, PRODUCTNAME = ?, CATEGORY = ?, ITEMCODE = ?, "
            "QTYVAR = ?, COSTPRICE = ?, COSTNEG = ?, COSTPOS = ?, QUANTITY = ?, PRODCOSTOLD = ?, PRODCOSTNEW = ?, "
            "PRODRETAILOLD = ?, PRODRETAILNEW = ?, PRICEUPDATE = ?, RETAILTYPE = ?, VATINC = ?, OTID_LINK = ?, "
            "QTY_SINGLE = ?, QTY_PACK = ?, QTY_CASE = ?, QTY_PALLET = ? where TRACKQTYID = ?",
            params);
    return;
  }
  // NOTES stands ahead of the shared values in the insert, so the note is bound twice: here and as
  // USER_NOTE.
  QVariantList params{row.Note};
  params << values;
  sql.Run(InsertSql(db), params);
}

// ---- locations ----

double UpdateLocationQty(const QSqlDatabase& db, int pid, double qty, const QString& location, bool pAdd) {
  // Rows are compared in upper case and new ones stored that way, so one place does not get two
  // rows through spelling.
  const QString name = location.trimmed().toUpper();
  const QDateTime now = platform::Clock::Now();
  try {
    // Adding is done by the server on the quantity it holds at that moment, with null as 0. Both
    // forms have exactly one parameter, so the same value list fits either.
    const QString set = pAdd ? "round(coalesce(QUANTITY, 0) + ?, 3)" : "?";
    QSqlQuery u = ExecSql(db,
                          "update LOCATION set LASTUPDATED = ?, QUANTITY = " + set +
                              ", QUANTITYADDED = ? where TABLEID = ? and upper(LOCATION) = ?",
                          {now, qty, qty, pid, name});
    // No row was touched, so the product has no stock at this place yet. Adding to nothing and
    // setting give the same quantity, so one insert serves both modes.
    if (u.numRowsAffected() < 1) {
      const qint64 key = NextGeneratorValue("LOCATION", db);
      ExecSql(db,
              "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY, QUANTITYADDED, LASTUPDATED) "
              "values (?, ?, ?, round(?, 3), ?, ?)",
              {key, pid, name, qty, qty, now});
    }
    QSqlQuery r = ExecSql(db, "select sum(QUANTITY) from LOCATION where TABLEID = ? and upper(LOCATION) = ?",
                          {pid, name});
    return r.next() ? Num(r.value(0)) : 0.0;
  } catch (const platform::Exception& e) {
    // Does not return: it throws in either case, so the function needs no result after the
    // handler.
    RethrowStockError(e);
  }
}

// ---- recipe deduction ----

const char* const TRecipeDeduction::kDropNewestTrace =
    "delete from TRACK_RECIPE where TRP_ID = (select max(TRP_ID) from TRACK_RECIPE where TRP_OPENTABLEID = ? and "
    "TRP_PRODUCTID = ?)";

// The state of one DeductRecipeStock call, handed through the walks. Q is the signed change, L the
// settled stock place, R the key of the trace row or -1, and Log the rows of the single moves. Sql
// points to the caller's shared cache or to OwnSql, which ends with the call.
struct TRecipeDeduction::RCall {
  int UserID = 0;
  int P = 0;
  double Q = 0;
  int SaleID = 0;
  QString L;
  int StockSheetID = -1;
  QString Note;
  int R = -1;
  QList<RStockChange> Log;
  TStatements* Sql = nullptr;
  std::unique_ptr<TStatements> OwnSql;
};

TRecipeDeduction::TRecipeDeduction(TFDConnection& connection, TFDTransaction& transaction, TStockChangeLog& log)
    : fConnection(connection), fTransaction(transaction), fLog(log) {
  QtyAdjustFromLocation = platform::Registry().ReadBool("CReg", "QtyAdjuFromLocation", false);
}

QString TRecipeDeduction::ValidStockLocation(const QString& name) {
  // A row of any product counts. When the product itself has none at that place, UpdateLocationQty
  // creates it.
  QSqlQuery q = ExecSql(Db(), "select first 1 1 from LOCATION where upper(LOCATION) = ?", {name.trimmed().toUpper()});
  return q.next() ? name : kMainStore;
}

QList<TRecipeDeduction::RLink> TRecipeDeduction::PacksOf(RCall& call, int component) {
  // Only pack links: a "formula" or an ordinary recipe that uses the component is no pack of it.
  QList<RLink> links;
  // The left join also brings the component's own stock, which tells WalkPacks whether a pack has
  // to be opened. A component without a product row reads as 0 and opens none.
  QSqlQuery& q = call.Sql->Run(
                        "select M.PRODUCTID, M.QUANTITY, M.PACK, M.PACKQTY, P.QUANTITY from MAKE M "
                        "left join PRODUCT P on P.PRODUCTID = M.PRODUCTLINK "
                        "where M.PRODUCTLINK = ? and (upper(M.MAKETYPE) = 'CONSISTS' or M.PACK) order by M.LINKID",
                        {component});
  while (q.next())
    links.append({q.value(0).toInt(), component, Num(q.value(1)), q.value(2).toBool(), Num(q.value(3)),
                  Num(q.value(4))});
  // The list is complete before it is returned, because WalkPacks calls this again while it goes
  // through the links, and that runs the same cached statement.
  return links;
}

void TRecipeDeduction::DeductRecipeStock(int userId, int P, double Q, int saleId, const QString& location,
                                         int stockSheetId, int /*stockSheetLineId*/, const QString& note) {
  RCall call;
  call.UserID = userId;
  call.P = P;
  call.Q = Q;
  call.SaleID = saleId;
  call.StockSheetID = stockSheetId;
  call.Note = note;
  fTransaction.StartTransaction();
  if (fShared) {
    call.Sql = fShared;
  } else {
    call.OwnSql = std::make_unique<TStatements>(Db());
    call.Sql = call.OwnSql.get();
  }
  try {
    call.L = location;
    // Without per-location stock, or without a name, the main-store quantity moves. A name that no
    // LOCATION row carries ends up there as well.
    if (location.trimmed().isEmpty() || !QtyAdjustFromLocation) call.L = kMainStore;
    else if (!IsMainStore(call.L)) call.L = ValidStockLocation(call.L);

    // Comes before the walks, as every log row they write carries this key in OTID_LINK. Without a
    // sale it stays -1.
    call.R = saleId >= 1 ? LogRecipeTrack(call) : -1;

    // The type on the product's first link stands for the whole recipe; the types of the other
    // links are not looked at when components move.
    QSqlQuery& made = call.Sql->Run("select first 1 MAKETYPE from MAKE where PRODUCTID = ? order by LINKID", {P});
    if (made.next()) {
      const QString type = made.value(0).toString();
      // A manufacturing formula is produced, not consumed on sale: nothing else moves.
      if (type == QLatin1String("formula")) return;
      made.finish();
      WalkComponents(call, type);
    } else {
      made.finish();
    }
    // Runs for products without a recipe of their own too, as they can still be the content of a
    // pack.
    WalkPacksOf(call);
  } catch (const platform::Exception& e) {
    // The rows of what was done go with it, whichever way the caller ends the transaction.
    try {
      // A second error while writing these rows is swallowed, so that the caller gets the one that
      // stopped the walk.
      fLog.Save(call.Log);
    } catch (const platform::Exception&) {
    }
    // The inner handler has ended by now, so the bare throw passes on the first error, with its
    // conflict type intact.
    if (dynamic_cast<const EStockConflict*>(&e)) throw;
    RethrowStockError(e);
  }
  fLog.Save(call.Log);
}

void TRecipeDeduction::WalkPacksOf(RCall& call) {
  {
    QSqlQuery& pack = call.Sql->Run(
        "select first 1 MAKETYPE from MAKE where PRODUCTLINK = ? and upper(MAKETYPE) = 'CONSISTS' order by LINKID",
        {call.P});
    if (pack.next()) {
      const QString type = pack.value(0).toString();
      pack.finish();
      // The type is some spelling of "CONSISTS" here, so it never equals "units" and linked
      // products are not held back in the pack walk.
      WalkPacks(call, call.P, 1.0, 1, type);
    }
  }
}

void TRecipeDeduction::WalkComponents(RCall& call, const QString& type) {
  // The whole tree, four levels down, in one statement: each component with the product of the link
  // quantities above it times Q. A pack link moves nothing itself but its components still do.
  QList<QPair<int, double>> moves;
  {
    // With Q = -2, a link quantity of 3 and one of 0.5 below it, the components move by -6 and -3.
    // The level bound also ends a recipe that contains itself. A component reached by two branches
    // comes back twice and gets two moves. The casts give the parameter a type and make FACTOR a
    // double from the first level on.
    QSqlQuery& q = call.Sql->Run(
        "with recursive TREE (COMPONENT, FACTOR, PACK, LVL) as ("
        " select PRODUCTLINK, cast(QUANTITY as double precision) * cast(? as double precision), PACK, 1"
        " from MAKE where PRODUCTID = ?"
        " union all"
        " select M.PRODUCTLINK, T.FACTOR * M.QUANTITY, M.PACK, T.LVL + 1 from MAKE M join TREE T on"
        " M.PRODUCTID = T.COMPONENT where T.LVL < 4)"
        " select COMPONENT, FACTOR, PACK from TREE",
        {call.Q, call.P});
    while (q.next())
      if (!q.value(2).toBool()) moves << qMakePair(q.value(0).toInt(), Num(q.value(1)));
  }
  // A long recipe on the main store moves in batches; what is left, and a short recipe, component by
  // component (a batch costs more to prepare than it saves on a few).
  qsizetype next = 0;
  // Batches do main-store moves only, since a named place also needs its LOCATION row changed. The
  // result is the index of the first move still to be made, 0 when nothing was batched.
  if (IsMainStore(call.L)) next = AddMainStoreQty(call, moves, type);
  for (; next < moves.size(); ++next) AddProductQty(call, moves[next].first, moves[next].second, type);
}

namespace {

// Components moved by one statement of the batch.
constexpr int kComponentBatch = 32;

}  // namespace

// The moves of AddProductQty on the main store, each with its log row, as one statement per batch: the
// same update and the same row, one call to the server for many components.
const char* TRecipeDeduction::ComponentBatchSql() {
  // The order of the inputs is a contract with AddMainStoreQty: eleven common values, then for
  // each component its product, exact change and rounded change, 11 + 32 * 3 = 107 in all. A
  // change to the stock rule or to the log columns must be made here and in ChangeProductQty
  // alike.
  if (fComponentBatchSql.isEmpty()) {
    QStringList inputs{"NOW timestamp = ?",
                       "UNITS smallint = ?",
                       "USERID type of column TRACKQTYUPDATE.USERID = ?",
                       "STID type of column TRACKQTYUPDATE.STOCKTAKEID = ?",
                       "OTID type of column TRACKQTYUPDATE.OTID_LINK = ?",
                       "NOTE type of column TRACKQTYUPDATE.NOTES = ?",
                       "ITEMCODE type of column TRACKQTYUPDATE.ITEMCODE = ?",
                       "RETAILTYPE type of column TRACKQTYUPDATE.RETAILTYPE = ?",
                       "MONEY type of column TRACKQTYUPDATE.COSTPRICE = ?",
                       "PRICEUPDATE type of column TRACKQTYUPDATE.PRICEUPDATE = ?",
                       "COUNTS type of column TRACKQTYUPDATE.QTY_SINGLE = ?"};
    QString body;
    for (int i = 0; i < kComponentBatch; ++i) {
      inputs << QString("C%1 integer = ?").arg(i) << QString("X%1 double precision = ?").arg(i)
             << QString("R%1 double precision = ?").arg(i);
      // X moves the stock and is rounded only after the sum; R is the rounded change for the log.
      // The row_count test keeps a product that does not exist out of the log.
      body += QString(
                  "  if (C%1 is not null) then begin\n"
                  "    update PRODUCT set LOGDATE = :NOW, DATESOLD = :NOW, QUANTITY = iif(UNIT is distinct from 'uos' "
                  "and not (coalesce(PLINKEDFLAG, false) and :UNITS = 1), round(coalesce(QUANTITY, 0) + :X%1, 3), "
                  "QUANTITY) where PRODUCTID = :C%1 returning old.QUANTITY, QUANTITYTOTAL, PRODUCTNAME, CATEGORIE, "
                  "VATINC into :OQ, :QT, :PNAME, :PCAT, :PVAT;\n"
                  "    if (row_count > 0) then\n"
                  "      insert into TRACKQTYUPDATE (TRACKQTYID, NOTES, QTYOLD, QTYTOLD, USER_NOTE, STOCKTAKEID, ADDDATE, "
                  "ADDTIME, USERID, PRODUCTID, QTY, QTYT, PRODUCTNAME, CATEGORY, ITEMCODE, QTYVAR, COSTPRICE, COSTNEG, "
                  "COSTPOS, QUANTITY, PRODCOSTOLD, PRODCOSTNEW, PRODRETAILOLD, PRODRETAILNEW, PRICEUPDATE, RETAILTYPE, "
                  "VATINC, OTID_LINK, QTY_SINGLE, QTY_PACK, QTY_CASE, QTY_PALLET) values (gen_id(%2, 1), :NOTE, "
                  "coalesce(:OQ, 0), coalesce(:QT, 0), :NOTE, :STID, :NOW, :NOW, :USERID, :C%1, :R%1, :R%1, :PNAME, "
                  ":PCAT, :ITEMCODE, :R%1, :MONEY, :MONEY, :MONEY, :R%1, :MONEY, :MONEY, :MONEY, :MONEY, :PRICEUPDATE, "
                  ":RETAILTYPE, :PVAT, :OTID, :COUNTS, :COUNTS, :COUNTS, :COUNTS);\n"
                  "  end\n")
                  .arg(i)
                  .arg(fLog.Generator(Db()));
    }
    fComponentBatchSql = QString(
                             "execute block (%1)\nas\n"
                             "declare OQ type of column PRODUCT.QUANTITY;\n"
                             "declare QT type of column PRODUCT.QUANTITYTOTAL;\n"
                             "declare PNAME type of column PRODUCT.PRODUCTNAME;\n"
                             "declare PCAT type of column PRODUCT.CATEGORIE;\n"
                             "declare PVAT type of column PRODUCT.VATINC;\n"
                             "begin\n%2end")
                             .arg(inputs.join(",\n "), body)
                             .toLatin1();
  }
  return fComponentBatchSql.constData();
}

qsizetype TRecipeDeduction::AddMainStoreQty(RCall& call, const QList<QPair<int, double>>& moves, const QString& type) {
  // Rounded down to whole batches: 70 moves give 70 - 6 = 64, two statements, and the caller makes
  // the last 6 singly. Below 32 moves the result is 0.
  const qsizetype batched = moves.size() - moves.size() % kComponentBatch;
  if (batched == 0) return 0;
  // Rows kept from before go in first, so that the log stays in the order the stock moved.
  fLog.Flush();
  // What a log row of AddProductQty carries besides what the update returns, bound as it binds them.
  const RStockChange blank;
  // Bound by position, so the order must be that of the first eleven inputs of ComponentBatchSql.
  const QVariantList common{platform::Clock::Now(),
                            type == QLatin1String("units") ? 1 : 0,
                            call.UserID,
                            call.StockSheetID,
                            call.R,
                            QStringLiteral("Make_Update_Product_Qty"),
                            blank.ItemCode,
                            QStringLiteral("RetailPrice"),
                            blank.CostPrice.ToVariant(),
                            blank.PriceUpdate,
                            blank.QTY_SINGLE};
  for (qsizetype from = 0; from < batched; from += kComponentBatch) {
    QVariantList params = common;
    for (qsizetype i = from; i < from + kComponentBatch; ++i) params << moves[i].first << moves[i].second << RoundTo(moves[i].second, 3);
    call.Sql->Run(ComponentBatchSql(), params);
  }
  return batched;
}

// Climbs from a component to its packs. The divisor is how many units of P one of the packs
// reached so far holds: with 48 in stock, a pack of 6 is set to 48 / 6 = 8, and a case of 4 such
// packs to 48 / (6 * 4) = 2.
void TRecipeDeduction::WalkPacks(RCall& call, int component, double divisor, int level, const QString& type) {
  double B = 0;
  {
    QSqlQuery q = ExecSql(Db(), "select QUANTITY from PRODUCT where PRODUCTID = ?", {call.P});
    if (q.next()) B = Num(q.value(0));
  }
  for (const RLink& link : PacksOf(call, component)) {
    // A pack link keeps a stock of its own and is touched only when the component is below zero.
    // With the component at -3, PackQty 1 and Quantity 12, the pack loses 1 and the component
    // rises to 9.
    if (link.Pack) {
      // The component ran out: open one pack into it.
      if (link.InStock < 0) {
        AddProductQty(call, link.Product, -link.PackQty, type);
        AddProductQty(call, component, link.Quantity, type);
      }
    } else {
      // A pack size of 0 gives no stock to divide; the link is left alone.
      if (link.Quantity == 0) continue;
      SetProductQty(call, link.Product, B / (divisor * link.Quantity), type);
    }
    // Links are followed up to level 4, which also ends a circle of packs. A zero quantity stops
    // the climb, as it would make the divisor 0 further up.
    if (level < 4 && link.Quantity != 0) WalkPacks(call, link.Product, divisor * link.Quantity, level + 1, type);
  }
}

QString TRecipeDeduction::TraceGenerator() {
  if (fTraceGenerator.isEmpty()) fTraceGenerator = DataSetGeneratorName(QStringLiteral("TRACK_RECIPE"), Db());
  return fTraceGenerator;
}

int TRecipeDeduction::LogRecipeTrack(RCall& call) {
  // A quantity of 0 takes back the newest trace of this product in the sale instead of adding one,
  // and the log rows then carry no trace key.
  if (call.Q == 0) {
    call.Sql->Run(kDropNewestTrace, {call.SaleID, call.P});
    return -1;
  }
  // The key from the table's generator in the insert itself: one statement, not two.
  if (fTraceInsertSql.isEmpty())
    fTraceInsertSql = QString("insert into TRACK_RECIPE (TRP_ID, TRP_OPENTABLEID, TRP_DATE, TRP_PRODUCTID, "
                              "TRP_QUANTITY) values (next value for %1, ?, ?, ?, ?) returning TRP_ID")
                          .arg(TraceGenerator())
                          .toLatin1();
  QSqlQuery& q = call.Sql->Run(fTraceInsertSql.constData(), {call.SaleID, platform::Clock::Now(), call.P, call.Q});
  const qint64 id = q.next() ? q.value(0).toLongLong() : -1;
  // The log rows refer to this key, so the call stops rather than go on without one.
  if (id < 0) throw EDatabaseError("No key from the generator of TRACK_RECIPE");
  return int(id);
}

void TRecipeDeduction::AddProductQty(RCall& call, int product, double x, const QString& type) {
  ChangeProductQty(call, product, x, type, false);
}

void TRecipeDeduction::SetProductQty(RCall& call, int product, double y, const QString& type) {
  ChangeProductQty(call, product, y, type, true);
}

// Moves a product's quantity by `amount`, or sets it to `amount` (a pack following its component), in one
// statement; the main-store quantity moves in the statement itself, a location's row after it.
void TRecipeDeduction::ChangeProductQty(RCall& call, int product, double amount, const QString& type, bool set) {
  const QDateTime now = platform::Clock::Now();
  const bool units = type == QLatin1String("units");
  const bool main = IsMainStore(call.L);
  // A set value is rounded here. A change stays exact, because the statement rounds the sum of old
  // stock and change.
  const double value = set ? RoundTo(amount, 3) : amount;
  // For a named location the first flag is 0 and QUANTITY keeps its value. The update still runs
  // then, for the two dates and for the fields the log row needs.
  static const char* const kSetSql =
      "update PRODUCT set LOGDATE = ?, DATESOLD = ?, QUANTITY = iif(cast(? as smallint) = 1 and UNIT is distinct "
      "from 'uos' and not (coalesce(PLINKEDFLAG, false) and cast(? as smallint) = 1), cast(? as double precision), "
      "QUANTITY) where PRODUCTID = ? returning old.QUANTITY, QUANTITYTOTAL, PRODUCTNAME, CATEGORIE, VATINC, "
      "PLINKEDFLAG, PRODUCTID";
  static const char* const kAddSql =
      "update PRODUCT set LOGDATE = ?, DATESOLD = ?, QUANTITY = iif(cast(? as smallint) = 1 and UNIT is distinct "
      "from 'uos' and not (coalesce(PLINKEDFLAG, false) and cast(? as smallint) = 1), round(coalesce(QUANTITY, 0) "
      "+ cast(? as double precision), 3), QUANTITY) where PRODUCTID = ? returning old.QUANTITY, QUANTITYTOTAL, "
      "PRODUCTNAME, CATEGORIE, VATINC, PLINKEDFLAG, PRODUCTID";
  QSqlQuery& q = call.Sql->Run(set ? kSetSql : kAddSql, {now, now, main ? 1 : 0, units ? 1 : 0, value, product});
  // An update that matches no product can still return one row of nulls, so the returned PRODUCTID
  // is what shows that a product was found.
  if (!q.next() || q.value(6).isNull()) return;
  const bool linked = q.value(5).toBool();
  RStockChange row;
  row.UserID = call.UserID;
  row.QTYold = Num(q.value(0));
  row.QTYTold = Num(q.value(1));
  // Setting logs the new quantity and its difference: from 9 to 8.33333 gives QTY 8.333 and QtyVAR
  // -0.667. Adding logs the change in all three fields, not the resulting stock.
  if (set) {
    row.QTY = row.QTYT = value;
    row.QtyVAR = RoundTo(amount - row.QTYold, 3);
  } else {
    row.QTY = row.QTYT = row.QtyVAR = RoundTo(amount, 3);
  }
  row.ProductID = product;
  row.StockTakeID = call.StockSheetID;
  row.ProductName = q.value(2).toString();
  row.Category = q.value(3).toString();
  row.RetailType = QStringLiteral("RetailPrice");
  row.VatInc = q.value(4).toString();
  row.OTID_LINK = call.R;
  // The caller's note goes with set quantities; moves carry a fixed one, the same text the batch
  // binds.
  row.Note = set ? call.Note : QStringLiteral("Make_Update_Product_Qty");
  // Everything needed from the row has been copied by now, so the cursor can close before the next
  // statement.
  q.finish();
  // The location follows the rule of the statement above: a linked product in a "units" recipe
  // does not move. Passing !set makes the quantity be added for a move and replaced for a set.
  if (!main && !(linked && units)) UpdateLocationQty(Db(), product, value, call.L, !set);
  call.Log.append(row);
}
