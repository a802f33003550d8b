#include "pos/sales/StockDeduction.h"

#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/RegistrySettings.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"

namespace {

double Num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// The formula's lines with their cost (FormulaCost); a line without a product (-1) is a cost line.
const char* kFormulaBOM =
    "select B.FBOM_ID, B.FBOM_PRODUCTID as PRODUCTID, B.FBOM_TYPE, "
    "iif(B.FBOM_PRODUCTID = -1, B.FBOM_DESCRIPTION, P.PRODUCTNAME) as PRODUCTNAME, "
    "cast(iif(B.FBOM_PRODUCTID = -1, B.FBOM_COST, P.COSTPRICE) as decimal(15,4)) as COSTPRICE, "
    "iif(B.FBOM_PRODUCTID = -1, 0, P.QUANTITY) as QUANTITY, cast(B.FBOM_QTY as decimal(18,4)) as FBOM_QTY, "
    "upper(P.UNIT) as UNIT, "
    "cast(B.FBOM_QTY * iif(B.FBOM_PRODUCTID = -1, B.FBOM_COST, P.COSTPRICE) as decimal(15,4)) as FORMULACOST "
    "from FORMULA_BOM B left join PRODUCT P on P.PRODUCTID = B.FBOM_PRODUCTID where B.FBOM_FOR_ID = :FID "
    "order by B.FBOM_ID";

// The production run's lines with their cost (ManBOMCost); a run without lines still gives one row.
const char* kFindMan =
    "select M.MAN_NOTES, M.MAN_DESCRIPTION, B.MBOM_ID, M.MAN_FOR_ID, B.MBOM_PID as PRODUCTID, B.MBOM_TYPE, "
    "M.MAN_PRODUCTID, M.MAN_YIELD, B.MBOM_QTY, cast(M.MAN_VALUE as decimal(15,4)) as MAN_VALUE, "
    "cast(M.MAN_QTY as decimal(15,4)) as MAN_QTY, cast(B.MBOM_ACTUAL as decimal(15,4)) as MBOM_ACTUAL, "
    "cast(B.MBOM_QTYVAR as decimal(15,4)) as MBOM_QTYVAR, "
    "iif(B.MBOM_PID = -1, B.MBOM_PNAME, P.PRODUCTNAME) as PRODUCTNAME, "
    "cast(iif(B.MBOM_PID = -1, B.MBOM_COST, P.COSTPRICE) as decimal(15,4)) as COSTPRICE, "
    "iif(B.MBOM_PID = -1, 0, P.QUANTITY) as QUANTITY, upper(P.UNIT) as UNIT, "
    "cast(B.MBOM_ACTUAL * iif(B.MBOM_PID = -1, B.MBOM_COST, P.COSTPRICE) as decimal(15,4)) as MANBOMCOST "
    "from MANUFACTURE M left join MANUFACTURE_BOM B on B.MBOM_MAN_ID = M.MAN_ID "
    "left join PRODUCT P on P.PRODUCTID = B.MBOM_PID where M.MAN_REFERENCE = :Ref order by B.MBOM_ID";

const char* kNextManReference =
    "select 'MAN' || (max(cast(substring(MAN_REFERENCE from 4 for 10 ) as bigint)) + 1) as MAN_REFERENCE from "
    "MANUFACTURE where substring(MAN_REFERENCE from 1 for 3 ) = 'MAN'  and substring(MAN_REFERENCE from 4 for 10 ) "
    "similar to '[0-9]*' ";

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

void TStockDeduction::DeductSale(const TOpenSale& sale, int pDirection) {
  // One log transaction for the sale instead of one per line.
  fLog.Hold();
  try {
    for (int i = 0; i < sale.ProductsSold.size(); ++i) {
      const RProductDetails& line = sale.ProductsSold[i];
      if (line.PID_Array < 1) continue;
      Deduct_Sale_Stock(sale, pDirection, line.PID_Array, pDirection < 0 ? -line.Q_Array : line.Q_Array,
                        line.P_WriteOff_Q_Array, line.P_WeightArray, line.P_SPKGArray, line.P_Batch.BatchID, i,
                        line.P_InstructArray, line.P_LocationQtyAdjust);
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
  const qint64 key = NextGeneratorValue("STOCKTAKES", Db());
  const QDateTime now = platform::Clock::Now();
  ExecSql(Db(),
          "insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, DATE_STOCKTAKE, DATE_CALCULATE, HIDESTOCKTAKE, GUID, "
          "LOCKSTOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, PROCESS_TIMESTAMP, MOVED_FROM, MOVED_TO, MOVED_OUT, "
          "DESCRIPTION, TEMPLATE_TYPE) values (?, ?, ?, ?, false, ?, false, ?, ?, ?, ?, '', '', '', '')",
          {key, name, now, now, QUuid::createUuid().toString(QUuid::WithBraces).toUpper(), QStringLiteral("WriteOff"),
           QStringLiteral("Complete"), now, pFromLocation.trimmed().toUpper()});
  return int(key);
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

  QString reference;
  {
    QSqlQuery r = ExecSql(Db(), kNextManReference);
    if (r.next()) reference = r.value(0).toString();
  }
  if (reference.isEmpty()) reference = QStringLiteral("MAN10001");

  TFDQuery formula(&fConnection);
  formula.Transaction = &fTransaction;
  formula.SQL = kFormulaBOM;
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
  run.SQL = kFindMan;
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
