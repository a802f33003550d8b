#pragma once
// The stock-holding snapshot: a locked "snapShotAll" sheet with every product's stock over all locations
// and its cost value, and the STOCKHOLDING row of the stock's value totals, taken in the background on a
// connection of its own. Sheet, lines and totals row are one write unit: all of them or none.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include "pos/stockservices/StockSheetSave.h"
#include "pos/stockservices/StockValuation.h"

class TOffThreadUnit;

class TRunSnapshot_Thread {
public:
  // pUserID: who started it; 0 books the lines to the system user. pTaxRate: the VAT and tax percentages
  // that VAT-inclusive prices carry. pStarted names the sheet.
  TRunSnapshot_Thread(QString pApplocation, int pUserID, double pTaxRate, QDateTime pStarted);

  // The run, inside the unit (its runner commits it or rolls it back whole).
  void Execute(TOffThreadUnit& unit);

  const QString fApplocation;
  // What the last run wrote: the sheet (-1 when there were no products), its lines, the STOCKHOLDING key.
  int SheetID = -1;
  int Lines = 0;
  qint64 StockHoldingID = -1;

  // The name of a snapshot sheet: the description, a blank and the time.
  static QString SheetName(const QString& pDescription, const QDateTime& pWhen);

private:
  // The snapshot form of Save_In_Stock over the rows; false, with no sheet, when there are none.
  bool SaveSnapshotSheet(TOffThreadUnit& unit, int& pStockTakeID, const QList<stock::RSheetGridRow>& pRows,
                         const QString& pDescription, const QString& pST_Type, const QString& pStatus);
  // A new sheet through the stock services' Get_StockTake_ID, under the name or, when another sheet holds it,
  // the name numbered (FreeStockSheetName).
  int NewStockSheet(TOffThreadUnit& unit, const QString& pType, const QString& pStatus, const QString& pName,
                    const QString& pFrom, const QString& pTo, const QString& pOut, const QString& pDescription);
  // The stock's value totals (CostSellingInStock at the retail price).
  stock::RStockValue StockTotals(TOffThreadUnit& unit);

  int fUserID;
  double fTaxRate;
  QDateTime fStarted;
};
