#include "pos/sales/StockDeduction.h"

#include <QtCore/QScopeGuard>
#include <QtSql/QSqlQuery>
#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/RegistrySettings.h"
#include "pos/stockservices/Manufacturing.h"
#include "pos/stockservices/StockServices.h"
#include "datamanager/SchemaUpkeep.h"
#include "shared/ConnectionMemory.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"
#include "shared/StatementBatches.h"

namespace {

double Num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

}  // namespace

// What the sale's stock needs to know of a product before its lines move: whether its lines can go in
// the batch of plain lines.
struct TStockDeduction::RProductFacts {
  // No recipe of its own, no pack made of it, no automatic production.
  bool Plain = false;
  bool Deductible = false;  // for a plain product: its unit is not "uos"
};

struct TStockDeduction::RPlainLine {
  int PID = 0;
  double Move = 0;  // the line's movement with its waste, as Deduct_Sale_Stock works it out
  bool Deductible = false;
  int Index = 0;
  bool Plain = true;  // false: the line moves the long way, through its own stock routine
};

namespace {

// Products read in one statement (a shorter list is filled with nulls), and plain lines moved in one
// statement: sixteen or four at a time, the rest one by one. The stock rows are locked in one statement
// for nearly every sale. Statements are prepared before the rows are locked, so that from the lock to the
// commit, while other tills selling these products wait, only a few round trips run.
constexpr int kFactsBatch = 8;
constexpr int kLockBatch = 32;
// A run of more than sixteen plain lines moves in one statement of this many, the places left over null
// (an update of no product moves nothing): one round trip fewer while other tills wait on these rows.
constexpr int kPlainRun = 32;

// The statement's places and the lines it moves when `left` plain lines are still to go.
std::pair<int, int> PlainBatch(qsizetype left) {
  if (left > kStatementBatches[0]) return {kPlainRun, int(std::min<qsizetype>(left, kPlainRun))};
  const int n = StatementBatch(left);
  return {n, n};
}

// The turn and the lock of a sale's stock rows, as a block's inputs and body: P0 to P31 are the products
// in product order, nulls after the last. Locks, not updates: after its wait a read-committed lock takes
// the row as the other sale committed it, where an update would fail as a conflict.
std::pair<QStringList, QString> LockParts(bool turn) {
  QStringList inputs, places;
  for (int i = 0; i < kLockBatch; ++i) {
    inputs << QString("P%1 integer = ?").arg(i);
    places << QString(":P%1").arg(i);
  }
  QString body;
  if (turn)
    body = QString("  T = gen_id(GEN_STOCKTURN, 1);\n"
                   "  select ST_SLOT from STOCKTURN where ST_SLOT = mod(:T, %1) with lock into :S;\n"
                   "  select ST_SLOT from STOCKTURN where ST_SLOT = mod(:T - 1, %1) with lock into :S;\n")
               .arg(kStockTurnSlots);
  body += QString("  for select PRODUCTID from PRODUCT where PRODUCTID in (%1) order by PRODUCTID with lock "
                  "into :P do begin end\n")
              .arg(places.join(", "));
  return {inputs, body};
}
constexpr const char* kLockDeclarations = "declare T bigint;\ndeclare S smallint;\ndeclare P integer;\n";

const QByteArray& LockSql(bool turn) {
  static const auto make = [](bool t) {
    const auto [inputs, body] = LockParts(t);
    return QString("execute block (%1)\nas\n%2begin\n%3end").arg(inputs.join(", "), QString(kLockDeclarations), body).toLatin1();
  };
  static const QByteArray withTurn = make(true), withoutTurn = make(false);
  return turn ? withTurn : withoutTurn;
}

// The lock statement's products from `from` on, nulls after the last.
QVariantList LockParams(const QList<int>& sorted, int from) {
  QVariantList params;
  for (int i = 0; i < kLockBatch; ++i)
    params << (from + i < sorted.size() ? QVariant(sorted[from + i]) : QVariant(QMetaType(QMetaType::Int)));
  return params;
}

// The places of the one statement that takes a sale's turn, rows and plain lines: the fewest of 1, 4, 16 or
// 32 that hold them all, the rest null.
int FoldPlaces(qsizetype lines) {
  if (lines <= 1) return 1;
  if (lines <= 4) return 4;
  if (lines <= kStatementBatches[0]) return kStatementBatches[0];
  return kPlainRun;
}

// Whether the store keeps the sales' turns at its stock (made by the schema upkeep).
bool HasStockTurns(const QSqlDatabase& db) {
  return LearntOfConnection(db, QStringLiteral("stock turns"), [&db] {
           return QVariant(ExecSql(db, "select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_STOCKTURN'").next());
         })
      .toBool();
}

}  // namespace

struct TStockDeduction::RProductRow {
  double Quantity = 0;
  double QuantityTotal = 0;
  bool Deductible = false;
  platform::Currency CostPrice;
  platform::Currency RetailPrice;
  QString ProductName;
  QString Categorie;
  QString VatInc;
};

TStockDeduction::TStockDeduction(TFDConnection& connection, TFDTransaction& transaction, TStockChangeLog& log)
    : fConnection(connection), fTransaction(transaction), fLog(log), fRecipes(connection, transaction, log) {
  const platform::Registry registry;
  QtyAdjuFromLocation = RegReadBool(registry, "CReg", "QtyAdjuFromLocation");
  gBatchTracking = RegReadBool(registry, "General", "BatchTracking");
}

TStatements& TStockDeduction::Sql() {
  if (!fSql) {
    fSql = std::make_unique<TStatements>(Db());
    fRecipes.ShareStatements(fSql.get());
  }
  return *fSql;
}

void TStockDeduction::DeductSale(const TOpenSale& sale, int pDirection) {
  // One log transaction for the sale instead of one per line.
  fLog.Hold();
  fTransaction.StartTransaction();
  // The lines share their statements, prepared once in this transaction and dropped before it ends.
  const auto dropStatements = qScopeGuard([this] {
    fRecipes.ShareStatements(nullptr);
    fSql.reset();
  });
  try {
    QList<int> pids;
    for (const RProductDetails& line : sale.ProductsSold)
      if (line.PID_Array >= 1 && !pids.contains(line.PID_Array)) pids << line.PID_Array;
    const QHash<int, RProductFacts> facts = ReadFacts(pids);
    // The lines in their order with their moves.
    QList<RPlainLine> lines;
    bool allPlain = true;
    for (int i = 0; i < sale.ProductsSold.size(); ++i) {
      const RProductDetails& line = sale.ProductsSold[i];
      if (line.PID_Array < 1) continue;
      const auto f = facts.constFind(line.PID_Array);
      // A product that is not in the catalogue moves nothing.
      if (f == facts.constEnd()) continue;
      const double move = Move(sale, pDirection, i);
      if (IsPlainLine(sale, i, pDirection, *f, move)) {
        lines << RPlainLine{line.PID_Array, move, f->Deductible, i};
      } else {
        lines << RPlainLine{line.PID_Array, move, f->Deductible, i, false};
        allPlain = false;
      }
    }
    // Most sales: the turn, the rows and every line in one statement.
    bool moved = false;
    if (allPlain && !lines.isEmpty() && pids.size() <= kLockBatch && lines.size() <= kPlainRun) {
      Sql().Prepare(LockAndPlainSql(TakesStockTurn(), FoldPlaces(lines.size())));
      moved = LockAndMovePlainLines(sale, pids, lines);
    }
    if (!moved) {
      // The plain-line statements this sale runs, prepared while nothing is locked yet.
      {
        qsizetype plain = 0;
        const auto prepare = [&] {
          for (qsizetype left = plain; left > 0;) {
            const auto [places, count] = PlainBatch(left);
            Sql().Prepare(PlainLinesSql(places));
            left -= count;
          }
          plain = 0;
        };
        for (const RPlainLine& l : lines) {
          if (l.Plain) ++plain;
          else prepare();
        }
        prepare();
      }
      LockInProductOrder(pids);
      QList<RPlainLine> run;
      for (const RPlainLine& l : lines) {
        if (l.Plain) {
          run << l;
          continue;
        }
        // The lines before it move first, as they would line by line.
        DeductPlainLines(sale, pDirection, run);
        run.clear();
        DeductLine(sale, pDirection, l.Index);
      }
      DeductPlainLines(sale, pDirection, run);
    }
  } catch (...) {
    try {
      fLog.Release();
    } catch (const platform::Exception&) {
    }
    throw;
  }
  fLog.Release();
}

// The movement of a line with its waste, as Deduct_Sale_Stock works it out.
double TStockDeduction::Move(const TOpenSale& sale, int pDirection, int index) {
  const RProductDetails& line = sale.ProductsSold[index];
  double M = pDirection < 0 ? -line.Q_Array : line.Q_Array;
  if (sale.gCreditDetails.CreditFlag) M = -M;
  if (line.P_SPKGArray == QLatin1String("yes")) M *= std::fabs(line.P_WeightArray);
  const double W = pDirection > 0 ? -double(line.P_WriteOff_Q_Array) : double(line.P_WriteOff_Q_Array);
  return M + W;
}

void TStockDeduction::DeductLine(const TOpenSale& sale, int pDirection, int index) {
  const RProductDetails& line = sale.ProductsSold[index];
  Deduct_Sale_Stock(sale, pDirection, line.PID_Array, pDirection < 0 ? -line.Q_Array : line.Q_Array,
                    line.P_WriteOff_Q_Array, line.P_WeightArray, line.P_SPKGArray, line.P_Batch.BatchID, index,
                    line.P_InstructArray, line.P_LocationQtyAdjust);
}

// A sale first takes its turn: it locks its own turn's row, then waits for the sale that took the turn before
// it to end. When that sale commits, only this one wakes, so sales are served in the order they came;
// without turns every till waiting on a row wakes at each commit and one wins at random, and a till could
// lose many times over. A snapshot transaction waits on no turn: a turn ended after it began would only be
// an update conflict.
bool TStockDeduction::TakesStockTurn() {
  return fConnection.ReadCommitted && HasStockTurns(Db());
}

// The sale's stock rows are then taken in product order before any of them changes: two tills selling the
// same products wait on each other in turn, never each holding a row that the other waits for (a deadlock,
// which the server breaks only after seconds). The lines then move in their own order. The turn and the
// first rows are one statement, prepared before: from the turn to the commit every till behind this one
// waits, so that stretch has as few round trips as it can.
void TStockDeduction::LockInProductOrder(const QList<int>& pids) {
  QList<int> sorted = pids;
  std::sort(sorted.begin(), sorted.end());
  const bool turn = !sorted.isEmpty() && TakesStockTurn();
  for (int from = 0; from < sorted.size(); from += kLockBatch) {
    const QByteArray& sql = LockSql(turn && from == 0);
    try {
      // A statement is prepared before it runs, so the turn's is; the later rows' is prepared with it.
      if (from == 0 && sorted.size() > kLockBatch) Sql().Prepare(LockSql(false).constData());
      Sql().Run(sql.constData(), LockParams(sorted, from));
    } catch (const platform::Exception& e) {
      if (IsUpdateConflict(e.Message())) throw EStockConflict(e.Message());
      throw;
    }
  }
}

bool TStockDeduction::LockAndMovePlainLines(const TOpenSale& sale, const QList<int>& pids,
                                            const QList<RPlainLine>& lines) {
  QList<int> sorted = pids;
  std::sort(sorted.begin(), sorted.end());
  const int places = FoldPlaces(lines.size());
  QVariantList params = LockParams(sorted, 0);
  params << PlainParams(sale, lines, 0, int(lines.size()), places);
  try {
    Sql().Run(LockAndPlainSql(TakesStockTurn(), places), params);
    return true;
  } catch (const platform::Exception& e) {
    if (IsUpdateConflict(e.Message())) throw EStockConflict(e.Message());
  }
  // The statement did nothing, its turn and its locks included: the rows are taken and the lines moved
  // the long way, each line's failure with its own message.
  return false;
}

QHash<int, TStockDeduction::RProductFacts> TStockDeduction::ReadFacts(const QList<int>& pids) {
  QHash<int, RProductFacts> facts;
  static const QByteArray sql = [] {
    QStringList places;
    for (int i = 0; i < kFactsBatch; ++i) places << "?";
    return QString("select P.PRODUCTID, P.UNIT, "
                   "iif(exists(select 1 from MAKE M where M.PRODUCTID = P.PRODUCTID), 1, 0), "
                   "iif(exists(select 1 from MAKE M where M.PRODUCTLINK = P.PRODUCTID and upper(M.MAKETYPE) = "
                   "'CONSISTS'), 1, 0), "
                   "iif(exists(select 1 from FORMULA F where F.FOR_PRODUCTID = P.PRODUCTID and F.FOR_AUTOMAN = ?), 1, 0) "
                   "from PRODUCT P where P.PRODUCTID in (%1)")
        .arg(places.join(", "))
        .toLatin1();
  }();
  for (int from = 0; from < pids.size(); from += kFactsBatch) {
    QVariantList params{true};
    for (int i = 0; i < kFactsBatch; ++i)
      params << (from + i < pids.size() ? QVariant(pids[from + i]) : QVariant(QMetaType(QMetaType::Int)));
    QSqlQuery& q = Sql().Run(sql.constData(), params);
    while (q.next()) {
      RProductFacts f;
      f.Plain = q.value(2).toInt() == 0 && q.value(3).toInt() == 0 && q.value(4).toInt() == 0;
      f.Deductible = q.value(1).toString() != QLatin1String("uos");
      facts.insert(q.value(0).toInt(), f);
    }
  }
  return facts;
}

bool TStockDeduction::IsPlainLine(const TOpenSale& sale, int index, int pDirection, const RProductFacts& facts,
                                  double move) const {
  // A sale not stored yet keeps no recipe trace; a line that moves nothing takes its trace back instead.
  if (!facts.Plain || sale.opentable_ID_Var < 1 || move == 0) return false;
  const RProductDetails& line = sale.ProductsSold[index];
  const QString& location = line.P_LocationQtyAdjust;
  if (QtyAdjuFromLocation && !location.trimmed().isEmpty() && !IsMainStore(location)) return false;
  // Waste booked on the day's sheet.
  if (line.P_NameArray != QLatin1String("rounding") && line.U_Array != QLatin1String("uos") &&
      !line.P_Void_String.isEmpty() && line.P_WriteOff_Q_Array != 0)
    return false;
  if (line.P_Batch.BatchID != -1) return false;
  // Goods coming back into a batch credit.
  if (gBatchTracking) {
    double M = pDirection < 0 ? -line.Q_Array : line.Q_Array;
    if (sale.gCreditDetails.CreditFlag) M = -M;
    if (line.P_SPKGArray == QLatin1String("yes")) M *= std::fabs(line.P_WeightArray);
    if (M > 0) return false;
  }
  for (const RModifier& m : line.P_InstructArray)
    if (m.PID >= 1 && m.PID != line.PID_Array && m.QtyAdj) return false;
  return true;
}

// The main stock and the recipe trace of plain lines of a stored sale that move stock, as Deduct_Sale_Stock
// moves them line by line: the block's inputs and its body.
std::pair<QStringList, QString> TStockDeduction::PlainLinesParts(int count) {
  QStringList inputs{"NOW timestamp = ?", "SALE integer = ?"};
  QString body;
  for (int i = 0; i < count; ++i) {
    inputs << QString("L%1 integer = ?").arg(i) << QString("D%1 smallint = ?").arg(i)
           << QString("M%1 double precision = ?").arg(i);
    body += QString(
                "  update PRODUCT set DATESOLD = :NOW, QUANTITY = iif(:D%1 = 1, round(coalesce(QUANTITY, 0) + :M%1, 3), "
                "QUANTITY) where PRODUCTID = :L%1;\n"
                "  if (row_count > 0) then\n"
                "    insert into TRACK_RECIPE (TRP_ID, TRP_OPENTABLEID, TRP_DATE, TRP_PRODUCTID, TRP_QUANTITY) "
                "values (next value for %2, :SALE, :NOW, :L%1, :M%1);\n")
                .arg(i)
                .arg(fRecipes.TraceGenerator());
  }
  return {inputs, body};
}

const char* TStockDeduction::PlainLinesSql(int count) {
  QByteArray& sql = fPlainLinesSql[count];
  if (sql.isEmpty()) {
    const auto [inputs, body] = PlainLinesParts(count);
    sql = QString("execute block (%1)\nas\nbegin\n%2end").arg(inputs.join(",\n "), body).toLatin1();
  }
  return sql.constData();
}

// The sale's turn, the lock of its stock rows and the move of its plain lines in one statement: the only
// round trip from the turn to the commit.
const char* TStockDeduction::LockAndPlainSql(bool turn, int count) {
  QByteArray& sql = fLockAndPlainSql[turn ? count : -count];
  if (sql.isEmpty()) {
    const auto [lockInputs, lockBody] = LockParts(turn);
    const auto [plainInputs, plainBody] = PlainLinesParts(count);
    sql = QString("execute block (%1)\nas\n%2begin\n%3%4end")
              .arg((lockInputs + plainInputs).join(",\n "), QString(kLockDeclarations), lockBody, plainBody)
              .toLatin1();
  }
  return sql.constData();
}

QVariantList TStockDeduction::PlainParams(const TOpenSale& sale, const QList<RPlainLine>& lines, int from, int count,
                                          int places) {
  QVariantList params{platform::Clock::Now(), sale.opentable_ID_Var};
  for (int i = from; i < from + count; ++i) params << lines[i].PID << (lines[i].Deductible ? 1 : 0) << lines[i].Move;
  for (int i = count; i < places; ++i)
    params << QVariant(QMetaType(QMetaType::Int)) << QVariant(QMetaType(QMetaType::Int)) << QVariant(QMetaType(QMetaType::Double));
  return params;
}

void TStockDeduction::DeductPlainLines(const TOpenSale& sale, int pDirection, const QList<RPlainLine>& lines) {
  for (int from = 0; from < lines.size();) {
    const auto [places, count] = PlainBatch(lines.size() - from);
    try {
      Sql().Run(PlainLinesSql(places), PlainParams(sale, lines, from, count, places));
    } catch (const platform::Exception& e) {
      if (IsUpdateConflict(e.Message())) throw EStockConflict(e.Message());
      // The statement moved nothing: the lines go one by one, each with its own message.
      for (int i = from; i < from + count; ++i) DeductLine(sale, pDirection, lines[i].Index);
    }
    from += count;
  }
}

bool TStockDeduction::ReadProduct(int pid, RProductRow& row) {
  QSqlQuery q = ExecSql(Db(),
                        "select P.QUANTITY, P.QUANTITYTOTAL, P.UNIT, P.PLINKEDFLAG, P.COSTPRICE, P.RETAILPRICE, "
                        "P.PRODUCTNAME, P.CATEGORIE, P.VATINC, iif(exists(select 1 from MAKE M where M.PRODUCTID = "
                        "P.PRODUCTID and M.MAKETYPE = 'units'), 1, 0) from PRODUCT P where P.PRODUCTID = ?",
                        {pid});
  if (!q.next()) return false;
  row.Quantity = Num(q.value(0));
  row.QuantityTotal = Num(q.value(1));
  // A product sold "uos", or a linked product made of units, keeps its own quantity.
  row.Deductible = q.value(2).toString() != QLatin1String("uos") && !(q.value(3).toBool() && q.value(9).toInt() == 1);
  row.CostPrice = platform::Currency::FromVariant(q.value(4));
  row.RetailPrice = platform::Currency::FromVariant(q.value(5));
  row.ProductName = q.value(6).toString();
  row.Categorie = q.value(7).toString();
  row.VatInc = q.value(8).toString();
  return true;
}

double TStockDeduction::MoveMainStock(int pid, double delta, bool deductible, double& oldQty) {
  QSqlQuery q = ExecSql(Db(),
                        "update PRODUCT set DATESOLD = ?, QUANTITY = iif(cast(? as smallint) = 1, "
                        "round(coalesce(QUANTITY, 0) + cast(? as double precision), 3), QUANTITY) where PRODUCTID = ? "
                        "returning old.QUANTITY, new.QUANTITY",
                        {platform::Clock::Now(), deductible ? 1 : 0, delta, pid});
  if (!q.next()) return 0;
  oldQty = Num(q.value(0));
  return Num(q.value(1));
}

void TStockDeduction::TouchDateSold(int pid) {
  ExecSql(Db(), "update PRODUCT set DATESOLD = ? where PRODUCTID = ?", {platform::Clock::Now(), pid});
}

void TStockDeduction::Deduct_Sale_Stock(const TOpenSale& sale, int pDirection, int pPID, int pQty, int pWriteOffQty,
                                        double pWeight, const QString& pWeighed, int pBatchID, int pIndex,
                                        const QList<RModifier>& pModifiers, const QString& pLocation) {
  fTransaction.StartTransaction();
  const bool credit = sale.gCreditDetails.CreditFlag;
  double M = pQty;
  if (credit) M = -M;
  if (pWeighed == QLatin1String("yes")) M *= std::fabs(pWeight);
  const double G = credit ? -1.0 : 1.0;
  // Waste stays out of stock: putting a line back reverses its write-off as well, so a reopen returns
  // exactly what the sale took.
  const double W = pDirection > 0 ? -double(pWriteOffQty) : double(pWriteOffQty);
  int sheetId = -1;

  try {
    RProductRow product;
    if (!ReadProduct(pPID, product)) return;

    // A line without a location draws on the main store.
    const bool locationStock = QtyAdjuFromLocation && !pLocation.trimmed().isEmpty() && !IsMainStore(pLocation);
    double Q0 = product.Quantity;
    if (locationStock) {
      if (product.Deductible) {
        const double now = UpdateLocationQty(Db(), pPID, M + W, pLocation, true);
        Q0 = now - (M + W);
      } else {
        QSqlQuery q = ExecSql(Db(), "select sum(QUANTITY) from LOCATION where TABLEID = ? and upper(LOCATION) = ?",
                              {pPID, pLocation.trimmed().toUpper()});
        Q0 = q.next() ? Num(q.value(0)) : 0;
      }
      TouchDateSold(pPID);
    } else {
      try {
        MoveMainStock(pPID, M + W, product.Deductible, Q0);
      } catch (const platform::Exception& e) {
        try {
          RethrowStockError(e);
        } catch (const EStockConflict&) {
          throw;
        } catch (const platform::Exception&) {
          platform::ShowMessage("Product table was not changed");
          return;
        }
      }
    }

    // Waste of the line on the day's write-off sheet.
    if (pIndex >= 0 && pIndex < sale.ProductsSold.size()) {
      const RProductDetails& line = sale.ProductsSold[pIndex];
      if (line.P_NameArray != QLatin1String("rounding") && line.U_Array != QLatin1String("uos") &&
          !line.P_Void_String.isEmpty() && line.P_WriteOff_Q_Array != 0) {
        const platform::Currency C = platform::Currency::FromDouble(W) * product.CostPrice;
        sheetId = WriteOffSheetID(pLocation);
        RStockChange row;
        row.UserID = UserID;
        row.QTY = M + Q0 + W;
        row.QTYT = W;
        row.QTYold = Q0;
        row.QTYTold = product.QuantityTotal;
        row.QtyVAR = W;
        row.ProductID = pPID;
        row.StockTakeID = sheetId;
        row.ProductName = product.ProductName;
        row.Category = product.Categorie;
        row.ItemCode = line.P_SCode;
        row.RetailType = QStringLiteral("RetailPrice");
        row.CostPrice = C;
        row.CostNeg = C;
        row.ProdCostOld = row.ProdCostNew = product.CostPrice;
        row.ProdRetailOld = row.ProdRetailNew = product.RetailPrice;
        row.VatInc = product.VatInc;
        row.Note = line.P_Void_String;
        fLog.SaveTrackQtyUpdate(row);
      }
    }

    // The batch moves by the sold part only.
    if (pBatchID != -1) {
      ExecSql(Db(), "update PRODUCTBATCH set QTY = coalesce(QTY, 0) + cast(? as double precision) where BATCHID = ?",
              {M, pBatchID});
    } else if (gBatchTracking && M > 0) {
      Add_Batch_Credit(pPID, M);
    }

    Sale_Product_Qty(sale.opentable_ID_Var, pPID, M + W, pLocation, sheetId);

    for (const RModifier& m : pModifiers) {
      if (m.PID < 1 || m.PID == pPID || !m.QtyAdj) continue;
      RProductRow modifier;
      if (!ReadProduct(m.PID, modifier)) continue;
      const double D = G * pDirection * m.INS_Qty;
      if (modifier.Deductible) Deduct_Modifier_Stock(m, D, pLocation, locationStock, sheetId, modifier);
      Sale_Product_Qty(sale.opentable_ID_Var, m.PID, D, pLocation, sheetId);
    }

    // Production follows a sale, not a credit note or a sale being put back.
    if (!credit && pDirection < 0) AutoManufacture(pPID);
  } catch (const EStockConflict&) {
    throw;
  } catch (const platform::Exception& e) {
    RethrowStockError(e);
  }
}

void TStockDeduction::Deduct_Modifier_Stock(const RModifier& m, double D, const QString& pLocation, bool locationStock,
                                            int sheetId, const RProductRow& product) {
  if (locationStock) {
    UpdateLocationQty(Db(), m.PID, D, pLocation, true);
    TouchDateSold(m.PID);
    return;
  }
  double oldQty = product.Quantity;
  const double newQty = MoveMainStock(m.PID, D, true, oldQty);
  RStockChange row;
  row.UserID = UserID;
  row.QTY = row.QTYT = newQty;
  row.QTYold = oldQty;
  row.QTYTold = product.QuantityTotal;
  row.QtyVAR = D;
  row.ProductID = m.PID;
  row.StockTakeID = sheetId;
  row.ProductName = product.ProductName;
  row.Category = product.Categorie;
  row.RetailType = QStringLiteral("RetailPrice");
  row.CostPrice = product.CostPrice;
  row.ProdCostOld = row.ProdCostNew = product.CostPrice;
  row.ProdRetailOld = row.ProdRetailNew = product.RetailPrice;
  row.VatInc = product.VatInc;
  fLog.SaveTrackQtyUpdate(row);
}

void TStockDeduction::Sale_Product_Qty(int pOpentable_ID, int pProductIDBeingUpdated, double pQtySold,
                                       const QString& pLocation, int pSTID) {
  fRecipes.QtyAdjustFromLocation = QtyAdjuFromLocation;
  fRecipes.DeductRecipeStock(UserID, pProductIDBeingUpdated, pQtySold, pOpentable_ID, pLocation, pSTID, -1, QString());
}

void TStockDeduction::Add_Batch_Credit(int pPID, double pQty) {
  QSqlQuery u = ExecSql(Db(),
                        "update PRODUCTBATCH set QTY = coalesce(QTY, 0) + cast(? as double precision) where BATCHID = "
                        "(select first 1 BATCHID from PRODUCTBATCH where PRODUCTID = ? and DESCRIPTION = ? order by "
                        "BATCHID)",
                        {pQty, pPID, QStringLiteral("Batch Credit")});
  if (u.numRowsAffected() > 0) return;
  const qint64 key = NextGeneratorValue("PRODUCTBATCH", Db());
  ExecSql(Db(),
          "insert into PRODUCTBATCH (BATCHID, DESCRIPTION, EXPIRYDATE, PRODUCTID, ACTIVEBATCH, QTY) values (?, ?, ?, ?, "
          "?, ?)",
          {key, QStringLiteral("Batch Credit"), QDate(1899, 12, 30), pPID, true, pQty});
}

int TStockDeduction::WriteOffSheetID(const QString& pFromLocation) {
  const QString name = "WriteOff " + platform::Clock::Date().toString("ddMMyyyy");
  QSqlQuery q = ExecSql(Db(),
                        "select first 1 STOCKTAKEID from STOCKTAKES where STOCKTAKE = ? and STOCKTAKE_TYPE = ? order by "
                        "STOCKTAKEID",
                        {name, QStringLiteral("WriteOff")});
  if (q.next()) return q.value(0).toInt();
  q.finish();
  // Made through the stock services, under their sheet lock: a stock count asking for the same name at
  // once finds this sheet instead of making a second.
  stock::TStockServices services(fConnection, fTransaction);
  services.UserID = UserID;
  return services.Get_StockTake_ID({QStringLiteral("WriteOff"), QStringLiteral("Complete"), name, pFromLocation,
                                    QString(), QString(), QString(), false},
                                   -1);
}

void TStockDeduction::AutoManufacture(int pPID) {
  QSqlQuery f = ExecSql(Db(),
                        "select FOR_AUTOMAN,FOR_ID,FOR_NAME,FOR_AUTOMAN_QTY,FOR_PRODUCTID,FOR_TRIGGERALWAYS,"
                        "FOR_TRIGGERQTY  from FORMULA where FOR_PRODUCTID = ? and FOR_AUTOMAN = ?",
                        {pPID, true});
  if (!f.next() || !f.value(0).toBool()) return;
  const int formulaId = f.value(1).toInt();
  const QString formulaName = f.value(2).toString();
  const double quantity = Num(f.value(3));
  const bool always = f.value(5).toBool();
  const double triggerQty = Num(f.value(6));
  f.finish();
  RProductRow product;
  if (!ReadProduct(pPID, product)) return;
  if (!always && !(triggerQty > product.Quantity)) return;
  // Production belongs to the stock services; without them nothing is produced.
  if (!Manufacture.UpdateManufactureTables || !Manufacture.ManufactureItem) return;

  const QString reference = stock::NextManReference(Db());

  TFDQuery formula(&fConnection);
  formula.Transaction = &fTransaction;
  formula.SQL = stock::kFormulaLinesSql;
  formula.SetParam("FID", formulaId);
  formula.Open();
  platform::Currency produceCost;
  for (; !formula.Eof(); formula.Next()) produceCost = platform::Currency::FromVariant(formula.FieldValue("FORMULACOST"));
  formula.Close();
  formula.Open();

  const QString message =
      Manufacture.UpdateManufactureTables(&formula, reference, pPID, formulaId, formulaName, "Auto Manufacture",
                                          "Auto Manufacture", false, produceCost.ToDouble(), 1.0, 0, 0, 0);
  if (!message.isEmpty()) platform::ShowMessage(message);

  TFDQuery run(&fConnection);
  run.Transaction = &fTransaction;
  run.SQL = stock::kRunLinesSql;
  run.SetParam("Ref", reference);
  run.Open();
  platform::Currency unitCost;
  for (; !run.Eof(); run.Next()) unitCost += platform::Currency::FromVariant(run.FieldValue("MANBOMCOST"));
  run.Close();
  run.Open();
  Manufacture.ManufactureItem(product.ProductName, product.RetailPrice.ToDouble(), unitCost.ToDouble(), pPID, &run,
                              quantity, false, false, reference, "Auto Manufacture", "Auto Manufacture", true,
                              produceCost.ToDouble(), 0, 0, 0, false);
  formula.Close();
  run.Close();
}
