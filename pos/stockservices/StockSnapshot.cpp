// The stock-holding snapshot's run.
#include "pos/stockservices/StockSnapshot.h"

#include <QtCore/QLocale>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "pos/cashup/ShiftClose.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

TRunSnapshot_Thread::TRunSnapshot_Thread(QString pApplocation, int pUserID, double pTaxRate, QDateTime pStarted)
    : fApplocation(std::move(pApplocation)), fUserID(pUserID), fTaxRate(pTaxRate), fStarted(std::move(pStarted)) {}

QString TRunSnapshot_Thread::SheetName(const QString& pDescription, const QDateTime& pWhen) {
  return pDescription + " " + QLocale().toString(pWhen.date(), QLocale::ShortFormat) + " " +
         pWhen.toString(QStringLiteral("HH:mm:ss"));
}

void TRunSnapshot_Thread::Execute(TOffThreadUnit& unit) {
  SheetID = -1;
  Lines = 0;
  StockHoldingID = -1;
  QList<stock::RSheetGridRow> rows;
  {
    QSqlQuery q = ExecSql(unit.Db(), "select PRODUCTID from PRODUCT order by PRODUCTNAME");
    while (q.next()) {
      stock::RSheetGridRow row;
      row.ProductID = q.value(0).toInt();
      rows << row;
    }
  }
  SaveSnapshotSheet(unit, SheetID, rows, QStringLiteral("Cashup Snapshot"), QStringLiteral("snapShotAll"),
                    QStringLiteral("Complete"));
  // Valued in the same transaction as the sheet: both tell of one moment.
  StockHoldingID = stock::InsertStockHolding(unit.Db(), StockTotals(unit), platform::Clock::Now());
}

bool TRunSnapshot_Thread::SaveSnapshotSheet(TOffThreadUnit& unit, int& pStockTakeID,
                                            const QList<stock::RSheetGridRow>& pRows, const QString& pDescription,
                                            const QString& pST_Type, const QString& pStatus) {
  pStockTakeID = -1;
  if (pRows.isEmpty()) return false;
  stock::RSheetSave save;
  save.Kind = stock::TSheetKind::Snapshot;
  save.SheetID = -1;
  // Booked to whoever started it; an unattended snapshot to the system user, never to some real one.
  save.UserID = fUserID > 0 ? fUserID : cashup::SystemUserID(unit.Db());
  const QString name = SheetName(pDescription, fStarted);
  save.MakeSheet = [&](TOffThreadUnit& u) {
    return NewStockSheet(u, pST_Type, pStatus, name, QStringLiteral("Main Store"), {}, {}, {});
  };
  const stock::RSheetSaveResult result = stock::WriteSheetRows(unit, pRows, save);
  pStockTakeID = result.SheetID;
  Lines = result.Lines;
  return true;
}

int TRunSnapshot_Thread::NewStockSheet(TOffThreadUnit& unit, const QString& pType, const QString& pStatus,
                                       const QString& pName, const QString& pFrom, const QString& pTo,
                                       const QString& pOut, const QString& pDescription) {
  const QSqlDatabase db = unit.Db();
  const qint64 id = NextGeneratorValue("STOCKTAKES", db);
  const QDateTime now = platform::Clock::Now();
  const bool locked = pType == QLatin1String("snapShotAll") || pType == QLatin1String("snapShotItems");
  ExecSql(db,
          "insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, DATE_STOCKTAKE, DATE_CALCULATE, HIDESTOCKTAKE, GUID, "
          "LOCKSTOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, PROCESS_TIMESTAMP, MOVED_FROM, MOVED_TO, MOVED_OUT, "
          "DESCRIPTION) values (?, ?, ?, ?, false, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {id, pName.trimmed(), now, now, QUuid::createUuid().toString(QUuid::WithBraces).toUpper(), locked, pType,
           pStatus, pStatus == QLatin1String("Pending") ? QVariant(QMetaType(QMetaType::QDateTime)) : QVariant(now),
           pFrom.trimmed().toUpper(), pTo.trimmed().toUpper(), pOut.trimmed().toUpper(),
           pDescription.trimmed()});
  return int(id);
}

stock::RStockValue TRunSnapshot_Thread::StockTotals(TOffThreadUnit& unit) {
  return stock::CostSellingInStock(unit.Db(), QStringLiteral("RETAILPRICE"), fTaxRate);
}
