// Many products put on one stock sheet in one write unit, as Add_PID_To_StockTake puts each, without a
// handful of statements per product: the scanner-file import of thousands of records.
#include <QtSql/QSqlQuery>

#include "pos/stockservices/SheetRun.h"

#include <algorithm>

#include "pos/stockservices/StockServices.h"
#include "shared/ConnectionMemory.h"
#include "shared/FDConnection.h"

namespace stock {

namespace {

// Products per bulk read.
constexpr qsizetype kChunk = 200;

const char* const kLineColumns = "TRACKQTYID, QTY, QTYVAR, QTYOLD";

}  // namespace

void ExecInChunks(TPreparedStatements& statements, const QString& sql, const QVariantList& pFixed,
                  const QVariantList& pValues, qsizetype pChunk, const std::function<void(const QSqlQuery&)>& pRow) {
  QStringList marks;
  for (qsizetype i = 0; i < pChunk; ++i) marks << QStringLiteral("?");
  const QString text = sql.arg(marks.join(", "));
  for (qsizetype from = 0; from < pValues.size(); from += pChunk) {
    QVariantList values = pFixed;
    const qsizetype last = std::min(pValues.size(), from + pChunk) - 1;
    for (qsizetype i = 0; i < pChunk; ++i) values << pValues[std::min(from + i, last)];
    QSqlQuery& q = statements.Exec(text, values);
    while (q.next()) pRow(q);
    q.finish();
  }
}

TSheetRun::TSheetRun(TStockServices& pServices, const QSqlDatabase& pDb, int pSTID)
    : fServices(pServices), fStatements(std::make_unique<TPreparedStatements>(pDb)), fSTID(pSTID) {}

TSheetRun::~TSheetRun() = default;

bool TSheetRun::Editable() {
  if (fLocked) return true;
  if (!fServices.CanEdit_StockTake(fSTID, {}, {}, {}, false, {}, {})) return false;
  // Held to the end of the unit, as Add_PID_To_StockTake takes it before a new line: the state just read
  // stays, and no other till adds a line meanwhile.
  QSqlQuery& lock = fStatements->Exec("select STOCKTAKEID from STOCKTAKES where STOCKTAKEID = ? with lock", {fSTID});
  lock.next();
  lock.finish();
  fLocked = true;
  return true;
}

void TSheetRun::ReadLines() {
  if (fLinesRead) return;
  Editable();
  QSqlQuery& sheet = fStatements->Exec(
      "select iif(STOCKTAKE_TYPE in ('qtyStockTake', 'adjStockTake'), 1, 0) from STOCKTAKES where STOCKTAKEID = ?",
      {fSTID});
  fSheetFound = sheet.next();
  fCountsQty = fSheetFound && sheet.value(0).toInt() == 1;
  sheet.finish();
  QHash<int, RLine> lines;
  QSqlQuery& q = fStatements->Exec(
      QString("select PRODUCTID, %1 from TRACKQTYUPDATE where STOCKTAKEID = ? order by TRACKQTYID").arg(kLineColumns),
      {fSTID});
  while (q.next()) {
    const int pid = q.value(0).toInt();
    if (!lines.contains(pid)) lines.insert(pid, {q.value(1).toInt(), q.value(2), q.value(3), q.value(4)});
  }
  q.finish();
  fFirstLines = std::move(lines);
  fUnread.clear();
  fLinesRead = true;
}

const TSheetRun::RLine* TSheetRun::FirstLine(int pPID) {
  ReadLines();
  if (fUnread.remove(pPID)) {
    // A line was added for it since: read its first line again.
    fFirstLines.remove(pPID);
    QSqlQuery& q = fStatements->Exec(QString("select first 1 %1 from TRACKQTYUPDATE where STOCKTAKEID = ? and "
                                             "PRODUCTID = ? order by TRACKQTYID")
                                         .arg(kLineColumns),
                                     {fSTID, pPID});
    if (q.next()) fFirstLines.insert(pPID, {q.value(0).toInt(), q.value(1), q.value(2), q.value(3)});
    q.finish();
  }
  const auto it = fFirstLines.constFind(pPID);
  return it == fFirstLines.constEnd() ? nullptr : &*it;
}

std::optional<double> TSheetRun::Counted(int pPID) {
  const RLine* line = FirstLine(pPID);
  if (!line || !fSheetFound) return std::nullopt;
  const QVariant counted = fCountsQty ? line->Qty : line->Var;
  return (counted.isNull() ? line->Old : counted).toDouble();
}

void TSheetRun::ReadStock(const QString& pLocation, const QList<int>& pPIDs) {
  const QString location = pLocation.trimmed().isEmpty() ? QStringLiteral("Main Store") : pLocation;
  QHash<int, double> stock;
  QVariantList ids;
  for (const int pid : pPIDs)
    if (!stock.contains(pid)) {
      stock.insert(pid, 0.0);
      ids << pid;
    }
  const auto take = [&](const QSqlQuery& q) {
    stock[q.value(0).toInt()] = q.value(1).isNull() ? 0.0 : q.value(1).toDouble();
  };
  if (IsMainStore(location))
    ExecInChunks(*fStatements, "select PRODUCTID, QUANTITY from PRODUCT where PRODUCTID in (%1)", {}, ids, kChunk,
                 take);
  else
    ExecInChunks(*fStatements,
                 "select TABLEID, cast(coalesce(sum(QUANTITY), 0) as decimal(18, 3)) from LOCATION where "
                 "upper(LOCATION) = ? and TABLEID in (%1) group by TABLEID",
                 {location.toUpper()}, ids, kChunk, take);
  fStockLocation = location;
  fStock = std::move(stock);
}

double TSheetRun::StockAt(const QString& pLocation, int pPID) {
  const auto it = fStock.constFind(pPID);
  if (pLocation == fStockLocation && it != fStock.constEnd()) return *it;
  return fServices.GetStockLocQty(pLocation, pPID);
}

bool TSheetRun::Add(int pPID, const QString& pProductName, double pQuantity, const QString& pLocation, bool pGetQty,
                    bool pForceNew, bool pUserSet, bool pAddQty) {
  if (!Editable()) return false;
  const RLine* line = pForceNew && !pAddQty ? nullptr : FirstLine(pPID);
  if (!line) {
    // A new line, as Add_PID_To_StockTake writes it (it finds none either, the sheet being held).
    fUnread.insert(pPID);
    return fServices.Add_PID_To_StockTake(pPID, pProductName, pQuantity, fSTID, pLocation, pGetQty, pForceNew,
                                          pUserSet, pAddQty);
  }
  const QString location = pLocation.trimmed().isEmpty() ? QStringLiteral("Main Store") : pLocation;
  const double old = pGetQty ? StockAt(location, pPID) : pQuantity;
  const double variance = pUserSet ? pQuantity : 0.0;
  const int id = line->ID;
  // The line as stored comes back with the update, for the next count of the product.
  QSqlQuery& q = fStatements->Exec(SheetLineUpdateSql(pAddQty) + " returning QTY, QTYVAR, QTYOLD",
                                   {pQuantity, pQuantity, old, old, variance, id});
  // An update that finds no row (the line went meanwhile) still answers one row, of nulls.
  if (q.next() && !q.value(0).isNull()) fFirstLines[pPID] = {id, q.value(0), q.value(1), q.value(2)};
  else fUnread.insert(pPID);
  q.finish();
  return true;
}

}  // namespace stock
