#include "pos/purchasing/RunReversal.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <cmath>

#include "pos/stockservices/Manufacturing.h"
#include "pos/stockservices/StockServices.h"
#include "shared/FDConnection.h"

namespace manufacturing {

RReverseResult ReverseRun(stock::TStockServices& pServices, TFDConnection& pConnection, TFDTransaction& pTransaction,
                          const RReverseRequest& pRun) {
  pTransaction.StartTransaction();
  const QSqlDatabase db = pConnection.Db();
  RReverseResult result;
  // The claim comes first: a second press, or another till reversing the same run, waits here for the first
  // and then finds it reversed, so that the stock goes back once.
  QSqlQuery claim = ExecSql(db,
                            "update MANUFACTURE set MAN_STATUS = 'reversed', MAN_LASTUPDATED = ? where MAN_ID = ? and "
                            "MAN_STATUS = 'produced' returning MAN_ID, MAN_QTY, MAN_YIELD, MAN_PRODUCTID",
                            {pRun.At, pRun.RunID});
  // An update that finds no row still answers one row, of nulls.
  if (!claim.next() || claim.value(0).isNull()) return result;
  const double qty = claim.value(1).isNull() ? 0.0 : claim.value(1).toDouble();
  const bool yield = claim.value(2).toBool();
  const QVariant made = claim.value(3);
  claim.finish();
  result.Reversed = true;

  result.SheetID = pServices.Get_StockTake_ID(
      {QStringLiteral("Manufacture"), QStringLiteral("Complete"),
       "Stock Manufacture reverse: " + QLocale::c().toString(pRun.At, QStringLiteral("dd/MM/yyyy hh:mm:ss")),
       QStringLiteral("Main Store"), QString(), QString(), QString(), false},
      0);

  stock::TManufacturing runs(pServices, pConnection, pTransaction);
  runs.UserID = pRun.UserID;
  QList<std::pair<int, double>> lines;
  QSqlQuery q = ExecSql(db, "select MBOM_PID, MBOM_QTY from MANUFACTURE_BOM where MBOM_MAN_ID = ? order by MBOM_ID",
                        {pRun.RunID});
  while (q.next())
    if (!q.value(0).isNull() && q.value(0).toInt() != -1)
      lines << std::pair{q.value(0).toInt(), q.value(1).isNull() ? 0.0 : q.value(1).toDouble()};
  q.finish();
  for (const auto& [pid, planned] : lines) {
    const double back = yield ? std::fabs(planned) : std::fabs(planned) * qty;
    if (runs.BookQuantity(result.SheetID, pid, back, pRun.At)) ++result.ComponentsBooked;
  }
  if (!made.isNull()) result.MadeProductBooked = runs.BookQuantity(result.SheetID, made.toInt(), -qty, pRun.At);
  runs.StampPosted(result.SheetID);
  return result;
}

int CorrectRounding(const QSqlDatabase& db, int pRunID) {
  // The run's own formula line of the same product (a cost line: of the same text), the newest first.
  const char* const kLine =
      "from FORMULA_BOM F where F.FBOM_FOR_ID = (select MAN_FOR_ID from MANUFACTURE where MAN_ID = B.MBOM_MAN_ID) "
      "and F.FBOM_PRODUCTID = B.MBOM_PID and (B.MBOM_PID <> -1 or upper(F.FBOM_DESCRIPTION) = upper(B.MBOM_PNAME))";
  QSqlQuery repaired = ExecSql(
      db,
      QString("update MANUFACTURE_BOM B set B.MBOM_QTY = (select first 1 B.MBOM_COST / iif(coalesce(F.FBOM_COST, 0) = 0, "
              "1, F.FBOM_COST) %1 order by F.FBOM_ID desc) where B.MBOM_MAN_ID = ? and B.MBOM_QTY = 0 and "
              "B.MBOM_COST is not null and exists (select 1 %1)")
          .arg(QLatin1String(kLine)),
      {pRunID});
  const int count = repaired.numRowsAffected();
  repaired.finish();
  ExecSql(db, "update MANUFACTURE_BOM set MBOM_ACTUAL = MBOM_QTY, MBOM_QTYVAR = 0 where MBOM_MAN_ID = ? and MBOM_ACTUAL = 0",
          {pRunID});
  return count;
}

}  // namespace manufacturing
