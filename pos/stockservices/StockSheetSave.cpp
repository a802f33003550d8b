// A list of products saved as one stock sheet, written in one unit off the screen's thread.
#include "pos/stockservices/StockSheetSave.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "pos/core/WriteUnit.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DataSet.h"
#include "shared/FDConnection.h"
#include "shared/ItemCode.h"

namespace stock {

using platform::Currency;

namespace {

// Products read per statement: well inside Firebird's limit on the values of an IN list.
constexpr int kChunk = 400;
// Lines sent per flush of the line writer: its batch statement is prepared once per flush.
constexpr int kFlushEvery = 4800;
// Lists longer than this read every product at once.
constexpr int kWholeStoreFrom = 4000;

// Null quantities count as 0 throughout the save.
double Num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// The columns a row is read by, found once per shape.
struct RColumns {
  // -1 marks a column that the data set does not have. Grids of different shapes can thus be read
  // by the same code, each absent number giving 0.
  int ProductID = -1, TrackQtyID = -1, Quantity = -1, QuantityTotal = -1, Variance = -1, Single = -1, Pack = -1,
      Case = -1, Note = -1;
  // QSqlRecord::indexOf ignores case, so the spelling of the names here need not match the
  // statement's.
  explicit RColumns(const QSqlRecord& r)
      : ProductID(r.indexOf("ProductID")),
        TrackQtyID(r.indexOf("TRACKQTYID")),
        Quantity(r.indexOf("Quantity")),
        QuantityTotal(r.indexOf("QuantityTotal")),
        Variance(r.indexOf("Variance")),
        Single(r.indexOf("QTY_SINGLE")),
        Pack(r.indexOf("QTY_PACK")),
        Case(r.indexOf("QTY_CASE")),
        Note(r.indexOf("USER_NOTE")) {}
  static double Real(const QSqlRecord& r, int i) { return i < 0 ? 0.0 : Num(r.value(i)); }
  RSheetGridRow Row(const QSqlRecord& r) const {
    RSheetGridRow row;
    row.ProductID = ProductID < 0 ? 0 : r.value(ProductID).toInt();
    if (TrackQtyID >= 0) {
      bool ok = false;
      const int id = r.value(TrackQtyID).toInt(&ok);
      // A null or non-numeric key becomes -1. Without the column the field keeps the default of
      // RSheetGridRow.
      row.TrackQtyID = ok && !r.value(TrackQtyID).isNull() ? id : -1;
    }
    row.Quantity = Real(r, Quantity);
    row.QuantityTotal = Real(r, QuantityTotal);
    row.Variance = Real(r, Variance);
    row.QtySingle = Real(r, Single);
    row.QtyPack = Real(r, Pack);
    row.QtyCase = Real(r, Case);
    if (Note >= 0) row.UserNote = r.value(Note).toString();
    return row;
  }
};

// Gives one placeholder per value, so 3 gives "?,?,?".
QString Places(qsizetype n) {
  QStringList places;
  places.reserve(n);
  for (qsizetype i = 0; i < n; ++i) places << QStringLiteral("?");
  return places.join(',');
}

// The products as the store holds them: those of the ids, or with no ids every product (for a long list, one
// pass over each table instead of many look-ups). With pStock also their location totals (one grouped
// statement) and item codes.
QHash<int, RListedProduct> ReadProducts(const QSqlDatabase& db, const QList<int>& ids, bool pStock) {
  // An empty id list means every product, not none, so a caller with nothing to look up must not
  // call this. Ids that the store lacks are simply absent from the result, which is how
  // WriteSheetRows finds missing products.
  QHash<int, RListedProduct> products;
  QVariantList params;
  for (int id : ids) params << id;
  auto where = [&](const char* column) {
    return ids.isEmpty() ? QString() : QString(" where %1 in (%2)").arg(column, Places(ids.size()));
  };
  // The item code is the ninth column and is selected only with pStock; the read of column 8 below
  // depends on the same flag.
  QSqlQuery p = ExecSql(db,
                        "select PRODUCTID, PRODUCTNAME, CATEGORIE, COSTPRICE, RETAILPRICE, VATINC, QUANTITYTOTAL, QUANTITY" +
                            (pStock ? ", " + ItemCodeSql("PRODUCT.PRODUCTID") : QString()) + " from PRODUCT" +
                            where("PRODUCTID"),
                        params);
  while (p.next()) {
    RListedProduct r;
    r.Name = p.value(1).toString();
    r.Category = p.value(2).toString();
    r.Cost = Currency::FromVariant(p.value(3));
    r.Retail = Currency::FromVariant(p.value(4));
    r.VatInc = p.value(5).toString();
    r.QuantityTotal = Num(p.value(6));
    // Starts as the main store's quantity; the LOCATION sums are added further down. With 5 in the
    // main store and locations of 2 and 3 the total becomes 10. Without pStock it stays at 5.
    r.LocationTotal = Num(p.value(7));
    if (pStock) r.ItemCode = p.value(8).toString();
    products.insert(p.value(0).toInt(), r);
  }
  p.finish();
  if (!pStock || products.isEmpty()) return products;
  QSqlQuery l = ExecSql(db, "select TABLEID, sum(QUANTITY) from LOCATION" + where("TABLEID") + " group by TABLEID",
                        params);
  while (l.next()) {
    // Location rows of products not read above are passed over.
    auto it = products.find(l.value(0).toInt());
    if (it != products.end()) it->LocationTotal += Num(l.value(1));
  }
  return products;
}

}  // namespace

// The snapshot flag outranks the type, so a transfer sheet saved as a snapshot is treated as a
// snapshot. Types not named here fall under Other.
TSheetKind SheetKindOf(const QString& pST_Type, bool pTakeSnapShot) {
  if (pTakeSnapShot) return TSheetKind::Snapshot;
  if (pST_Type == QLatin1String("stockTransfer")) return TSheetKind::Transfer;
  if (pST_Type == QLatin1String("qtyStockTake") || pST_Type == QLatin1String("adjStockTake") ||
      pST_Type == QLatin1String("snapShotItems"))
    return TSheetKind::Counted;
  return TSheetKind::Other;
}

// Returns plain values that no longer depend on the data set, so that they can be handed to
// another thread. pEvery is called along the way, every 500 rows of a query or after each page, to
// let the caller do something during a long copy.
QList<RSheetGridRow> CopySheetRows(TDataSet& pDataSet, const std::function<void()>& pEvery) {
  QList<RSheetGridRow> rows;
  if (auto* query = dynamic_cast<TFDQuery*>(&pDataSet)) {
    // One walk of the statement, from its first row.
    query->Refresh();
    const RColumns columns(query->Record());
    while (!query->Eof()) {
      rows << columns.Row(query->Record());
      if (pEvery && rows.size() % 500 == 0) pEvery();
      query->Next();
    }
    query->Refresh();
    return rows;
  }
  // Any other data set in pages.
  if (!pDataSet.Active()) pDataSet.Open();
  constexpr int kPage = 5000;
  // A short or empty page ends the loop: 12000 rows come as 5000, 5000 and 2000, while 10000 rows
  // need a third, empty page to show the end.
  for (qint64 first = 0;; first += kPage) {
    const QList<QSqlRecord> page = pDataSet.Page(first, kPage);
    if (page.isEmpty()) break;
    const RColumns columns(page.first());
    for (const QSqlRecord& r : page) rows << columns.Row(r);
    if (pEvery) pEvery();
    if (page.size() < kPage) break;
  }
  if (auto* table = dynamic_cast<TFDTable*>(&pDataSet)) table->First();
  return rows;
}

// Gives the two quantities for CalculateQtyVar, in its order: the quantity to set, then the
// quantity it was. No value means that the variance is not calculated at all.
std::optional<std::pair<double, double>> VarianceCallOf(TSheetKind pKind, const RSheetGridRow& pRow) {
  switch (pKind) {
    case TSheetKind::Snapshot:
      return std::nullopt;
    case TSheetKind::Transfer:
      // A transfer is valued on the quantity moved alone, so the quantity before is taken as 0.
      return std::pair{pRow.QuantityTotal, 0.0};
    case TSheetKind::Counted:
    case TSheetKind::Other: {
      const double was = pKind == TSheetKind::Counted ? pRow.Quantity : 0.0;
      // A row left at 0 is no count: its variance is 0.
      if (pRow.QuantityTotal != 0) return std::pair{pRow.QuantityTotal, was};
      // Passing the same number twice leaves no difference: a counted row with 8 before and a
      // total of 0 gives 8 and 8, and a row of kind Other gives 0 and 0.
      return std::pair{was, was};
    }
  }
  return std::nullopt;
}

// Builds the line from the row, the product as stored and the variance already worked out; it
// reads no database. Snapshots return early because they take their quantities from the product
// and not from the row.
RStockChange SheetLineOf(TSheetKind pKind, const RSheetGridRow& pRow, const RListedProduct& pProduct,
                         const RQtyVariance& pVariance, int pSheet, bool pUpdate) {
  RStockChange line;
  line.ProductID = pRow.ProductID;
  line.StockTakeID = pSheet;
  line.TrackQtyID = pRow.TrackQtyID;
  line.ProductName = pProduct.Name;
  line.Category = pProduct.Category;
  // Old and new prices are the same and PriceUpdate is off, since saving a sheet records
  // quantities and changes no price.
  line.ProdCostOld = line.ProdCostNew = pProduct.Cost;
  line.ProdRetailOld = line.ProdRetailNew = pProduct.Retail;
  line.PriceUpdate = false;
  line.VatInc = pProduct.VatInc;
  line.OTID_LINK = -1;
  line.QTY_PALLET = 0;
  if (pKind == TSheetKind::Snapshot) {
    const double l = pProduct.LocationTotal;
    line.ItemCode = pProduct.ItemCode;
    line.QTY = line.QTYold = l;
    line.QTYT = line.QTYTold = pProduct.QuantityTotal;
    line.QtyVAR = 0;
    // Stock at or below 0 is given no value: 4 units at 2.50 make 10.00, while -4 units make 0.
    line.CostPrice = l > 0 ? pProduct.Cost * Currency::FromDouble(l) : Currency();
    // Set whatever pUpdate says, so that a snapshot saved again onto its sheet refreshes a
    // product's line; WriteSheetRows clears the flag where there is no line yet.
    line.UpdateInSheet = true;
    return line;
  }
  line.ItemCode = pVariance.ItemCode;
  line.CostPrice = Currency::FromDouble(pVariance.CostValue);
  line.CostNeg = Currency::FromDouble(pVariance.CostNeg);
  line.CostPos = Currency::FromDouble(pVariance.CostPos);
  line.Note = pRow.UserNote;
  line.UpdateInSheet = pUpdate;
  line.QTYT = pRow.QuantityTotal;
  line.QTYold = pRow.Quantity;
  switch (pKind) {
    case TSheetKind::Transfer:
      // For a transfer QuantityTotal is the amount moved: 3 moved onto 10 gives QTY 13, QTYT 3 and
      // QTYold 10. QTYTold is the product's stored total, and the variance is the row's own, not
      // the calculated one.
      line.QTY = pRow.QuantityTotal + pRow.Quantity;
      line.QTYTold = pProduct.QuantityTotal;
      line.QtyVAR = pRow.Variance;
      break;
    case TSheetKind::Counted:
      // The count replaces the quantity: 7 counted where 10 stood gives 7 in QTY and QTYT, and 10
      // in both old fields.
      line.QTY = pRow.QuantityTotal;
      line.QTYTold = pRow.Quantity;
      line.QtyVAR = pVariance.Variance;
      break;
    default:
      // Here the variance is added to the quantity before: a variance of 5 on 10 gives QTY 15.
      line.QTY = pVariance.Variance + pRow.Quantity;
      line.QTYTold = pRow.Quantity;
      line.QtyVAR = pVariance.Variance;
      break;
  }
  // A transfer leaves the single, pack and case counts at the line's defaults.
  if (pKind != TSheetKind::Transfer) {
    line.QTY_SINGLE = pRow.QtySingle;
    line.QTY_PACK = pRow.QtyPack;
    line.QTY_CASE = pRow.QtyCase;
  }
  return line;
}

// Runs through the rows in chunks: look up the products, calculate each variance, build the line
// and hand it to the services, which hold it for batched writing. An unknown product is reported
// in the result and does not stop the others. Nothing is committed here.
RSheetSaveResult WriteSheetRows(TOffThreadUnit& pUnit, const QList<RSheetGridRow>& pRows, const RSheetSave& pSave) {
  RSheetSaveResult result;
  TStockServices services(pUnit.Connection, pUnit.Transaction);
  services.UserID = pSave.UserID;
  // A sheet id of -1 asks for a new sheet, made inside this unit so that it shares the transaction
  // of its lines.
  result.SheetID = pSave.SheetID == -1 ? pSave.MakeSheet(pUnit) : pSave.SheetID;
  const QSqlDatabase db = pUnit.Db();
  const bool snapshot = pSave.Kind == TSheetKind::Snapshot;
  // Only a product with a line on the sheet already, or one written earlier in this run, can have its
  // line updated; every other line is added without looking for one.
  QSet<int> onSheet;
  // A sheet just made has no lines, and a save that neither updates nor is a snapshot never looks
  // for one, so both are spared the query.
  if (pSave.SheetID != -1 && (pSave.Update || snapshot)) {
    QSqlQuery q = ExecSql(db, "select distinct PRODUCTID from TRACKQTYUPDATE where STOCKTAKEID = ?", {result.SheetID});
    while (q.next()) onSheet.insert(q.value(0).toInt());
  }
  QSet<int> written;
  services.HoldLines();
  const qint64 total = pRows.size();
  // A long list reads the store in one pass; a short one only its own products.
  const bool whole = pRows.size() > kWholeStoreFrom;
  // Exactly 4000 rows still go chunk by chunk; from 4001 the whole store is read once and shared
  // by all chunks.
  const QHash<int, RListedProduct> everyProduct = whole ? ReadProducts(db, {}, snapshot) : QHash<int, RListedProduct>();
  QHash<int, RListedProduct> chunkProducts;
  for (qsizetype start = 0; start < pRows.size(); start += kChunk) {
    const qsizetype end = std::min<qsizetype>(pRows.size(), start + kChunk);
    // The ids are made distinct so that a product on several rows takes up one place in the IN
    // list. A chunk has at least one row, so this list cannot be empty and be taken for the whole
    // store.
    QList<int> ids;
    QSet<int> seen;
    for (qsizetype i = start; i < end; ++i)
      if (!seen.contains(pRows[i].ProductID)) {
        seen.insert(pRows[i].ProductID);
        ids << pRows[i].ProductID;
      }
    if (!whole) chunkProducts = ReadProducts(db, ids, snapshot);
    const QHash<int, RListedProduct>& products = whole ? everyProduct : chunkProducts;
    for (qsizetype i = start; i < end; ++i) {
      const RSheetGridRow& row = pRows[i];
      const auto product = products.constFind(row.ProductID);
      if (product == products.constEnd()) {
        // Rows are reported counted from 1.
        result.Missing << std::pair{int(i + 1), row.ProductID};
      } else {
        RQtyVariance variance;
        if (const auto call = VarianceCallOf(pSave.Kind, row))
          CalculateQtyVar(db, row.ProductID, call->first, call->second, variance.CostValue, variance.CostNeg,
                          variance.CostPos, variance.Variance, variance.ItemCode);
        RStockChange line = SheetLineOf(pSave.Kind, row, *product, variance, result.SheetID, pSave.Update);
        // With pUpdate, a product on two rows of a new sheet is inserted by the first row and
        // updated by the second. Without it a sheet that is no snapshot gets a line for each row.
        if (line.UpdateInSheet && !onSheet.contains(row.ProductID) && !written.contains(row.ProductID))
          line.UpdateInSheet = false;
        written.insert(row.ProductID);
        services.TrackQTYUpdate(line);
        ++result.Lines;
      }
      pUnit.Progress(i + 1, total);
    }
    // The flush size must stay a multiple of the chunk size for this test to work as meant: 4800
    // is twelve chunks of 400. Lines of an unfinished batch wait for ReleaseLines.
    if (end % kFlushEvery == 0) services.FlushLines();
  }
  // Must come before the return, as lines still held have not been written and their errors would
  // not reach the caller.
  services.ReleaseLines();
  return result;
}

// Names the first 20 rows and counts the others, which keeps the message readable: 23 missing rows
// list 20 and end with "and 3 more".
QString ProductNotFoundText(const QList<std::pair<int, int>>& pMissing) {
  QStringList rows;
  constexpr int kShown = 20;
  for (int i = 0; i < pMissing.size() && i < kShown; ++i)
    rows << QString("row %1 (product %2)").arg(pMissing[i].first).arg(pMissing[i].second);
  QString text = "Product not found!\n" + rows.join(", ");
  if (pMissing.size() > kShown) text += QString(" and %1 more").arg(pMissing.size() - kShown);
  return text;
}

}  // namespace stock
