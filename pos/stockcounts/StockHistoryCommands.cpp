#include "pos/stockcounts/StockHistoryCommands.h"

#include <QtSql/QSqlQuery>
#include <functional>
#include <optional>
#include <cmath>
#include <stdexcept>

#include "pos/core/RecipeDeduction.h"
#include "pos/stockservices/ProductSave.h"
#include "pos/stockservices/StockServices.h"
#include "shared/FDConnection.h"
#include "shared/ItemCode.h"

using platform::Currency;

namespace stockcounts {

namespace {

// An update that names one row: whether it found it.
bool Updated(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  return ExecSql(db, sql, params).numRowsAffected() > 0;
}

double Num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// A product as a price line records it.
struct RPricedProduct {
  bool Found = false;
  QString Name, Category, VatInc;
  Currency Retail, Cost;
};

RPricedProduct ReadProduct(const QSqlDatabase& db, int pProductID) {
  QSqlQuery q = ExecSql(db,
                        "select PRODUCTNAME, CATEGORIE, RETAILPRICE, COSTPRICE, VATINC from PRODUCT where "
                        "PRODUCTID = ?",
                        {pProductID});
  RPricedProduct p;
  if (!q.next()) return p;
  p.Found = true;
  p.Name = q.value(0).toString();
  p.Category = q.value(1).toString();
  p.Retail = Currency::FromVariant(q.value(2));
  p.Cost = Currency::FromVariant(q.value(3));
  p.VatInc = q.value(4).toString();
  return p;
}

// One price line of the day's sheet: quantities, loss and gain 0, the prices before and after.
void PriceLine(stock::TStockServices& services, int pSheet, int pProductID, const RPricedProduct& p,
               const QString& pRetailType, Currency pCostNew, Currency pRetailNew, const QString& pItemCode) {
  RStockChange line;
  line.ProductID = pProductID;
  line.StockTakeID = pSheet;
  line.TrackQtyID = -1;
  line.ProductName = p.Name.left(150);
  line.Category = p.Category.left(40);
  line.ItemCode = pItemCode.left(150);
  line.RetailType = pRetailType;
  line.ProdCostOld = p.Cost;
  line.ProdCostNew = pCostNew;
  line.ProdRetailOld = p.Retail;
  line.ProdRetailNew = pRetailNew;
  line.PriceUpdate = true;
  line.VatInc = p.VatInc.left(3);
  line.OTID_LINK = -1;
  services.TrackQTYUpdate(line);
}

// Lines held for one write go out together; held lines never outlive a failed unit's services.
class THeldLines {
public:
  explicit THeldLines(stock::TStockServices& services) : fServices(services) { fServices.HoldLines(); }
  void Release() {
    fReleased = true;
    fServices.ReleaseLines();
  }
  ~THeldLines() {
    if (fReleased) return;
    // The unit failed: what was held is dropped with its transaction.
    try {
      fServices.ReleaseLines();
    } catch (const std::exception&) {
    }
  }
  THeldLines(const THeldLines&) = delete;
  THeldLines& operator=(const THeldLines&) = delete;

private:
  stock::TStockServices& fServices;
  bool fReleased = false;
};

}  // namespace

// ---- sheets ----

bool RenameSheet(const QSqlDatabase& db, int pSheet, const QString& pName) {
  return Updated(db, "update STOCKTAKES set STOCKTAKE = ? where STOCKTAKEID = ?", {pName.trimmed(), pSheet});
}

bool ShowSheetAgain(const QSqlDatabase& db, int pSheet) {
  return Updated(db, "update STOCKTAKES set HIDESTOCKTAKE = false where STOCKTAKEID = ?", {pSheet});
}

bool UnlockSheet(const QSqlDatabase& db, int pSheet) {
  return Updated(db, "update STOCKTAKES set LOCKSTOCKTAKE = false where STOCKTAKEID = ?", {pSheet});
}

int LockAllSheets(const QSqlDatabase& db) {
  return ExecSql(db, "update STOCKTAKES set LOCKSTOCKTAKE = true where LOCKSTOCKTAKE is distinct from true")
      .numRowsAffected();
}

RRemovedLine RemoveLineFromSheet(stock::TStockServices& services, const QSqlDatabase& db, int pTrackQtyID) {
  RRemovedLine removed;
  QSqlQuery q = ExecSql(db, "select STOCKTAKEID, PRODUCTNAME from TRACKQTYUPDATE where TRACKQTYID = ?", {pTrackQtyID});
  if (!q.next()) return removed;
  removed.Found = true;
  removed.FromSheet = q.value(0).toInt();
  removed.ProductName = q.value(1).toString();
  const stock::RStockSheet sheet{"stockReplace", "Complete", kReplacedSheet, "Main Store", {}, {}, {}, false};
  removed.ToSheet = services.Get_StockTake_ID(sheet, -1);
  ExecSql(db, "update TRACKQTYUPDATE set STOCKTAKEID = ? where TRACKQTYID = ?", {removed.ToSheet, pTrackQtyID});
  return removed;
}

// ---- losses and gains ----

RLossGain LossGainOf(double pQtyVar, Currency pCost) {
  // In ten-thousandths, so that a tie at the fourth place goes to the even digit as it is, not as a double
  // product of two rounded numbers would put it.
  const long double raw = static_cast<long double>(pQtyVar) * static_cast<long double>(pCost.Raw());
  if (!std::isfinite(raw) || std::fabs(raw) >= 9.2e18L) throw std::overflow_error("Currency overflow");
  const Currency value = Currency::FromRaw(static_cast<int64_t>(std::nearbyint(raw)));
  RLossGain r;
  if (value < Currency()) r.CostNeg = value;
  else r.CostPos = value;
  return r;
}

int RecalculateLossAndGain(const QSqlDatabase& db, const QList<int>& pTrackQtyIDs) {
  int written = 0;
  for (int id : pTrackQtyIDs) {
    QSqlQuery q = ExecSql(db, "select QTYVAR, PRODCOSTNEW from TRACKQTYUPDATE where TRACKQTYID = ?", {id});
    if (!q.next()) continue;
    const RLossGain lg = LossGainOf(Num(q.value(0)), Currency::FromVariant(q.value(1)));
    ExecSql(db, "update TRACKQTYUPDATE set COSTNEG = ?, COSTPOS = ? where TRACKQTYID = ?",
            {lg.CostNeg.ToVariant(), lg.CostPos.ToVariant(), id});
    ++written;
  }
  return written;
}

QList<RResetLine> ResetLinesToZeroVariance(const QSqlDatabase& db, const QList<int>& pTrackQtyIDs) {
  QList<RResetLine> reset;
  for (int id : pTrackQtyIDs) {
    QSqlQuery q = ExecSql(db,
                          "update TRACKQTYUPDATE set QTYT = QTY, QTYOLD = QTY, QTYTOLD = QTY, COSTNEG = 0, "
                          "COSTPOS = 0, QTYVAR = 0 where TRACKQTYID = ? returning old.QTYT, old.QTY, TRACKQTYID",
                          {id});
    // An update that finds no row still answers one row, of nulls.
    if (!q.next() || q.value(2).isNull()) continue;
    reset.append({id, Num(q.value(0)), Num(q.value(1))});
  }
  return reset;
}

namespace {

const char* const kQtyVarLines =
    "from TRACKQTYUPDATE T where T.QTY = T.QTYT and T.QTYTOLD = T.QTYOLD and exists (select 1 from STOCKTAKES S "
    "where S.STOCKTAKEID = T.STOCKTAKEID and S.STOCKTAKE_TYPE = 'qtyStockTake')";

}  // namespace

int QtyVarResetSheets(const QSqlDatabase& db) {
  QSqlQuery q = ExecSql(db, QString("select count(distinct T.STOCKTAKEID) ") + kQtyVarLines);
  return q.next() ? q.value(0).toInt() : 0;
}

int ResetQtyVar(const QSqlDatabase& db) {
  return ExecSql(db, QString("update TRACKQTYUPDATE set QTYVAR = 0, COSTNEG = 0, COSTPOS = 0 where TRACKQTYID in "
                             "(select T.TRACKQTYID ") +
                         kQtyVarLines + ")")
      .numRowsAffected();
}

// ---- snapshots ----

RSnapshotSheet SnapshotSheet(const QSqlDatabase& db, int pSheet) {
  QSqlQuery q = ExecSql(db,
                        "select STOCKTAKE, DATE_STOCKTAKE from STOCKTAKES where STOCKTAKEID = ? and "
                        "upper(STOCKTAKE_TYPE) = 'SNAPSHOTALL'",
                        {pSheet});
  RSnapshotSheet s;
  if (!q.next()) return s;
  s.Found = true;
  s.Name = q.value(0).toString();
  s.Date = q.value(1).toDateTime();
  return s;
}

void SetSnapshotDate(const QSqlDatabase& db, int pSheet, const QDateTime& pDate) {
  ExecSql(db, "update STOCKTAKES set DATE_STOCKTAKE = ?, DATE_CALCULATE = ? where STOCKTAKEID = ?",
          {pDate, pDate, pSheet});
  ExecSql(db, "update TRACKQTYUPDATE set ADDDATE = ? where STOCKTAKEID = ?", {pDate, pSheet});
}

// ---- prices ----

int PriceSheetOf(stock::TStockServices& services, const QDate& pDay) {
  const stock::RStockSheet sheet{"priceUpdate", "Complete", stock::PriceSheetName(pDay), "Main Store", {}, {}, {},
                                 false};
  return services.Get_StockTake_ID(sheet, -1);
}

QList<RRevertStep> RevertSteps(const QSqlDatabase& db) {
  // Each half finds, through the product's index on that price, only the lines whose price lies above the
  // product's; a line's own price is the higher of its two.
  const char* const high =
      "case when coalesce(T.PRODRETAILOLD, 0) > coalesce(T.PRODRETAILNEW, 0) then T.PRODRETAILOLD else "
      "T.PRODRETAILNEW end";
  const QString half =
      QString("select P.PRODUCTID, P.PRODUCTNAME, P.RETAILPRICE, %1 as HIGHPRICE from PRODUCT P join "
              "TRACKQTYUPDATE T on T.PRODUCTID = P.PRODUCTID and T.%2 > P.RETAILPRICE")
          .arg(high);
  QSqlQuery q = ExecSql(db, half.arg("PRODRETAILNEW") + " union " + half.arg("PRODRETAILOLD") + " order by 2, 4");
  QList<RRevertStep> steps;
  while (q.next()) {
    RRevertStep s;
    s.ProductID = q.value(0).toInt();
    s.ProductName = q.value(1).toString();
    s.Current = Currency::FromVariant(q.value(2));
    s.High = Currency::FromVariant(q.value(3));
    if (s.High > s.Current) steps << s;
  }
  return steps;
}

namespace {

// A new price of one product: its selling price, or its cost with Cost.
struct RNewPrice {
  Currency Price;
  bool Cost = false;
  QString ItemCode;
};

// Walks price changes product by product: each product read as it is now (one that is gone is listed as
// missing), the day's sheet made at the first change, a price line for each change and the lines written
// together. pChange answers the new price of the pos-th product, or none to leave it as it is.
RPriceRun WalkPrices(stock::TStockServices& services, const QSqlDatabase& db, const QDateTime& pNow,
                     const QList<int>& pProducts,
                     const std::function<std::optional<RNewPrice>(qsizetype pos, const RPricedProduct& p)>& pChange) {
  RPriceRun run;
  int sheet = -1;
  THeldLines held(services);
  for (qsizetype i = 0; i < pProducts.size(); ++i) {
    const int id = pProducts[i];
    const RPricedProduct p = ReadProduct(db, id);
    if (!p.Found) {
      if (!run.Missing.contains(id)) run.Missing << id;
      continue;
    }
    const std::optional<RNewPrice> change = pChange(i, p);
    if (!change) continue;
    if (sheet < 0) sheet = PriceSheetOf(services, pNow.date());
    if (change->Cost) {
      PriceLine(services, sheet, id, p, "CostPrice", change->Price, p.Retail, change->ItemCode);
      ExecSql(db, "update PRODUCT set COSTPRICE = ?, LOGDATE = ? where PRODUCTID = ?",
              {change->Price.ToVariant(), pNow, id});
    } else {
      PriceLine(services, sheet, id, p, "RetailPrice", p.Cost, change->Price, change->ItemCode);
      ExecSql(db, "update PRODUCT set RETAILPRICE = ?, LOGDATE = ? where PRODUCTID = ?",
              {change->Price.ToVariant(), pNow, id});
    }
    ++run.Changed;
  }
  held.Release();
  return run;
}

QList<int> ProductsOf(const QList<RPriceChange>& pRows) {
  QList<int> ids;
  for (const RPriceChange& row : pRows) ids << row.ProductID;
  return ids;
}

}  // namespace

RPriceRun RevertToHighestPrices(stock::TStockServices& services, const QSqlDatabase& db, const QDateTime& pNow) {
  const QList<RRevertStep> steps = RevertSteps(db);
  QList<int> ids;
  for (const RRevertStep& step : steps) ids << step.ProductID;
  return WalkPrices(services, db, pNow, ids, [&](qsizetype i, const RPricedProduct& p) -> std::optional<RNewPrice> {
    // A product listed under another name may have gone higher already.
    if (steps[i].High <= p.Retail) return std::nullopt;
    return RNewPrice{steps[i].High, false, {}};
  });
}

RPriceRun RestorePrices(stock::TStockServices& services, const QSqlDatabase& db, const QList<RPriceChange>& pRows,
                        TRestoredPrice pKind, const QDateTime& pNow) {
  const bool cost = pKind == TRestoredPrice::Cost;
  return WalkPrices(services, db, pNow, ProductsOf(pRows),
                    [&](qsizetype i, const RPricedProduct& p) -> std::optional<RNewPrice> {
                      if ((cost ? p.Cost : p.Retail) == pRows[i].Price) return std::nullopt;
                      return RNewPrice{pRows[i].Price, cost, {}};
                    });
}

RPriceRun ApplyTypedPrices(stock::TStockServices& services, const QSqlDatabase& db,
                           const QList<RPriceChange>& pRows, const QDateTime& pNow) {
  return WalkPrices(services, db, pNow, ProductsOf(pRows), [&](qsizetype i, const RPricedProduct&) {
    return std::optional<RNewPrice>(RNewPrice{pRows[i].Price, false, ItemCode(db, pRows[i].ProductID)});
  });
}

}  // namespace stockcounts
