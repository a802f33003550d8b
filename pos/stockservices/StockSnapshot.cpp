// The stock-holding snapshot's run.
#include "pos/stockservices/StockSnapshot.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "pos/cashup/ShiftClose.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/StockServices.h"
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
  // A snapshot is a sheet of its own, made under the sheet lock every sheet takes: a second snapshot of the
  // same second is numbered after the first instead of sharing its sheet or its name.
  stock::TStockServices services(unit.Connection, unit.Transaction);
  services.UserID = fUserID;
  const QString name = stock::FreeStockSheetName(unit.Db(), pName);
  return services.Get_StockTake_ID({pType, pStatus, name, pFrom, pTo, pOut, pDescription, false}, -1);
}

stock::RStockValue TRunSnapshot_Thread::StockTotals(TOffThreadUnit& unit) {
  return stock::CostSellingInStock(unit.Db(), QStringLiteral("RETAILPRICE"), fTaxRate);
}
