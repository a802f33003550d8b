// The inventory's mass price changes and price column resets, one write unit each.
#include "pos/catalogue/PriceUpdates.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include "pos/core/WriteUnit.h"
#include "pos/stockservices/StockServices.h"
#include "shared/FDConnection.h"
#include "shared/ItemCode.h"

namespace prices {

namespace {

// Products read per statement: well inside Firebird's limit on the values of an IN list.
constexpr int kChunk = 400;
// Lists longer than this read every product at once.
constexpr int kWholeStoreFrom = 4000;
// Lines sent per flush of the line writer.
constexpr int kFlushEvery = 4800;

// Three gives "?,?,?" and 0 gives an empty string, which would make an invalid IN list, so callers
// must not build a where clause from an empty id list.
QString Places(qsizetype n) {
  QStringList places;
  places.reserve(n);
  for (qsizetype i = 0; i < n; ++i) places << QStringLiteral("?");
  return places.join(',');
}

// Keeps the order and count of the ids, so that the values match the placeholders from Places one
// for one.
QVariantList Ids(const QList<int>& ids) {
  QVariantList params;
  params.reserve(ids.size());
  for (int id : ids) params << id;
  return params;
}

// The products of the ids (every product with none), with the chosen column and their item code.
QHash<int, RPriceProduct> ReadProducts(const QSqlDatabase& db, const QString& pColumn, const QList<int>& ids) {
  QHash<int, RPriceProduct> products;
  const QVariantList params = Ids(ids);
  // With no ids both the clause and the parameter list are empty, and the statement reads the
  // whole table.
  auto where = [&](const char* column) {
    return ids.isEmpty() ? QString() : QString(" where %1 in (%2)").arg(column, Places(ids.size()));
  };
  // The column name is spliced into the statement text, so it has to be a result of ColumnOf. The
  // fields below are read by position: a column added to the select shifts the indexes after it.
  QSqlQuery p = ExecSql(db,
                        "select PRODUCTID, PRODUCTNAME, CATEGORIE, VATINC, " + pColumn +
                            ", RETAILPRICE, COSTPRICE, SPECIALCOST, " + ItemCodeSql("PRODUCT.PRODUCTID") +
                            " from PRODUCT" + where("PRODUCTID"),
                        params);
  while (p.next()) {
    RPriceProduct r;
    r.ProductID = p.value(0).toInt();
    r.Name = p.value(1).toString();
    r.Category = p.value(2).toString();
    r.VatInc = p.value(3).toString();
    r.Column = Currency::FromVariant(p.value(4));
    r.Retail = Currency::FromVariant(p.value(5));
    r.Cost = Currency::FromVariant(p.value(6));
    r.SpecialCost = Currency::FromVariant(p.value(7));
    r.ItemCode = p.value(8).toString();
    products.insert(r.ProductID, r);
  }
  return products;
}

// The commands that write the special price, with the special cost on their lines.
bool OnSpecial(TPriceCommand c) { return c == TPriceCommand::SetDiscount || c == TPriceCommand::RoundSpecial; }

bool FromRetail(TPriceCommand c) {
  return c == TPriceCommand::SubtractFromRetail || c == TPriceCommand::SetDiscount;
}
bool OnMarkup(TPriceCommand c) {
  return c == TPriceCommand::SetMarkup || c == TPriceCommand::AddToMarkup || c == TPriceCommand::SubtractFromMarkup;
}

}  // namespace

// The result is one of five fixed names or empty, which is what lets UpdatePrices put it into SQL
// text. " RetailPrice " gives "RETAILPRICE".
QString ColumnOf(const QString& pName) {
  static const QStringList columns{"RETAILPRICE", "WHOLESALE", "OTHER", "OTHER2", "SPECIALPRICE"};
  const QString upper = pName.trimmed().toUpper();
  return columns.contains(upper) ? upper : QString();
}

Currency WithCents(Currency pPrice, int pCents) {
  const QString whole = pPrice.Format(2).replace(',', '.').section('.', 0, 0);
  // The cents are padded to two digits: 12.34 with 5 becomes "12.05", where unpadded text would
  // read as 12.50.
  return Currency::FromString(whole + "." + QString("%1").arg(pCents, 2, 10, QChar('0')));
}

// Works on values already read and touches no database. Each command returns from its own branch,
// so what follows the retail branch serves only the three markup commands, which start from cost.
RNewPrice NewPrice(const RPriceRule& pRule, const RPriceProduct& pProduct) {
  RNewPrice r;
  r.Old = pProduct.Column;
  const double p = pRule.Value;
  if (pRule.Command == TPriceCommand::RoundSpecial) {
    // A product without a special price is not put on special by the round-off.
    r.Changed = !r.Old.IsZero();
    r.New = r.Changed ? WithCents(r.Old, int(p)) : r.Old;
    return r;
  }
  if (pRule.Command == TPriceCommand::IncreaseByPercent) {
    const double old = pProduct.Column.ToDouble();
    // The sum is done in double and turned into Currency once, at the end: 20.00 with 10 gives
    // 22.00.
    r.New = Currency::FromDouble(old + old * p / 100);
    return r;
  }
  if (pRule.Command == TPriceCommand::SubtractFromColumn) {
    const double old = pProduct.Column.ToDouble();
    r.New = Currency::FromDouble(old - old * p / 100);
    return r;
  }
  if (FromRetail(pRule.Command)) {
    const double retail = pProduct.Retail.ToDouble();
    // Old still holds the written column's value, not retail: retail 50.00 with 20 gives 40.00
    // whatever the column held before.
    r.New = Currency::FromDouble(retail - retail * p / 100);
    return r;
  }
  // C: the cost, with VAT added for a price with VAT.
  Currency c = pProduct.Cost;
  // Only the exact text "yes" adds VAT. A cost of 10.00 at 10 percent gives C = 11.00; otherwise C
  // stays 10.00.
  if (pProduct.VatInc == QLatin1String("yes")) {
    const double cost = pProduct.Cost.ToDouble();
    c = Currency::FromDouble(cost + cost * pRule.Rates.Vat / 100);
  }
  if (pRule.Command == TPriceCommand::SetMarkup) {
    const double cd = c.ToDouble();
    r.New = Currency::FromDouble(cd + cd * p / 100);
    return r;
  }
  // M: the current markup of the column's price over the cost, as the editor shows it.
  const bool registered = pRule.VatRegistered && pProduct.VatInc == QLatin1String("yes") && !pProduct.Cost.IsZero();
  const QString markupText = stock::Get_Markup(pProduct.Column.ToDouble(), pProduct.Cost.ToDouble(), pProduct.VatInc,
                                               pRule.Rates, registered);
  // The markup comes back as text; text that does not parse counts as a markup of 0.
  const Currency m = Currency::Parse(markupText).value_or(Currency());
  const Currency a = Currency::FromDouble(pRule.Value);
  const Currency markup = pRule.Command == TPriceCommand::AddToMarkup ? m + a : m - a;
  // A markup of 30 less 30 is 0 and already stops here; Changed = false keeps UpdatePrices from
  // writing the product.
  if (pRule.Command == TPriceCommand::SubtractFromMarkup && markup <= Currency()) {
    r.New = r.Old;
    r.Changed = false;
    return r;
  }
  // Multiplying before dividing keeps digits that a markup divided by 100 first would lose to the
  // four decimals. C = 11.00 with a markup of 40 gives 15.40.
  r.New = c + c * markup / Currency(100);
  return r;
}

bool StampsStockDate(TPriceCommand pCommand) {
  return pCommand == TPriceCommand::IncreaseByPercent || pCommand == TPriceCommand::SubtractFromColumn ||
         pCommand == TPriceCommand::SubtractFromRetail;
}

QString LineNote(TPriceCommand pCommand) {
  switch (pCommand) {
    case TPriceCommand::SubtractFromColumn:
    case TPriceCommand::SubtractFromRetail:
    case TPriceCommand::SetDiscount:
    case TPriceCommand::RoundSpecial:
      return QStringLiteral("Set Special Price");
    default:
      return QString();
  }
}

QString NotChangedLine(const QString& pProductName) { return pProductName + "  was NOT changed, less than 0"; }

// Only fills the record; UpdatePrices hands it to TrackQTYUpdate.
RStockChange PriceLine(const RPriceRule& pRule, const RPriceProduct& pProduct, const RNewPrice& pPrice, int pSheet) {
  RStockChange line;
  line.ProductID = pProduct.ProductID;
  line.StockTakeID = pSheet;
  line.TrackQtyID = -1;
  line.ProductName = pProduct.Name;
  line.Category = pProduct.Category;
  line.ItemCode = pProduct.ItemCode;
  // Other commands keep the picker's spelling, such as "RetailPrice", not the upper-case name from
  // ColumnOf.
  line.RetailType = OnSpecial(pRule.Command) ? QStringLiteral("SPECIALPRICE") : pRule.Column;
  const Currency cost = OnSpecial(pRule.Command) ? pProduct.SpecialCost : pProduct.Cost;
  // Old and new cost are equal because these commands change prices only.
  line.ProdCostOld = line.ProdCostNew = cost;
  line.ProdRetailOld = pPrice.Old;
  line.ProdRetailNew = pPrice.New;
  line.PriceUpdate = true;
  line.VatInc = pProduct.VatInc;
  line.OTID_LINK = -1;
  line.Note = LineNote(pRule.Command);
  line.UpdateInSheet = false;
  return line;
}

RPriceRun UpdatePrices(TOffThreadUnit& pUnit, const RPriceRule& pRule, const QList<int>& pProducts, int pUserID,
                       const QDateTime& pNow, const QString& pSheetName) {
  RPriceRun run;
  // Returns before the sheet is looked up or made, so an empty list leaves SheetID at -1.
  if (pProducts.isEmpty()) return run;
  RPriceRule rule = pRule;
  // The copied rule is changed, not the caller's, so the read, NewPrice and PriceLine all work on
  // the special price whichever column was picked.
  if (OnSpecial(rule.Command)) rule.Column = QStringLiteral("SPECIALPRICE");
  const QString column = ColumnOf(rule.Column);
  if (column.isEmpty()) throw platform::Exception("\"" + rule.Column + "\" is no price column.");
  const QSqlDatabase db = pUnit.Db();
  // Shares the unit's connection and transaction, so the sheet and its lines are rolled back
  // together with the prices.
  stock::TStockServices services(pUnit.Connection, pUnit.Transaction);
  services.UserID = pUserID;
  const stock::RStockSheet sheet{"priceUpdate", "Complete", pSheetName, "Main Store", {}, {}, {}, false};
  run.SheetID = services.Get_StockTake_ID(sheet, -1);

  const bool stamp = StampsStockDate(rule.Command);
  // The date is the second of three parameters when stamped; without it the id moves up to second
  // place. The bindings in the loop must follow the same order.
  const QString updateSql =
      "update PRODUCT set " + column + " = ?" + (stamp ? ", STOCKDATE = ?" : "") + " where PRODUCTID = ?";
  QSqlQuery update(db);
  update.setForwardOnly(true);
  if (!update.prepare(updateSql)) ThrowStatementFailure(db, update, updateSql);
  // Lines are held from here until FlushLines or ReleaseLines sends them, so ReleaseLines has to
  // follow the last product.
  services.HoldLines();
  const qint64 total = pProducts.size();
  const bool whole = pProducts.size() > kWholeStoreFrom;
  // Above the limit one read replaces the chunk reads: 10,000 products would otherwise take 25
  // statements.
  const QHash<int, RPriceProduct> everyProduct =
      whole ? ReadProducts(db, column, {}) : QHash<int, RPriceProduct>();
  QHash<int, RPriceProduct> chunkProducts;
  for (qsizetype start = 0; start < pProducts.size(); start += kChunk) {
    // The last chunk may be short: with 1,000 products the third runs from 800 to 1,000.
    const qsizetype end = std::min<qsizetype>(pProducts.size(), start + kChunk);
    if (!whole) chunkProducts = ReadProducts(db, column, pProducts.mid(start, end - start));
    const QHash<int, RPriceProduct>& products = whole ? everyProduct : chunkProducts;
    for (qsizetype i = start; i < end; ++i) {
      // The hash has no order of its own; going through the caller's list keeps updates and lines
      // in that order. An id listed twice in one chunk is priced twice from the same read values.
      const auto product = products.constFind(pProducts[i]);
      if (product == products.constEnd()) {
        run.Missing << pProducts[i];
      } else {
        const RNewPrice price = NewPrice(rule, *product);
        if (price.Changed) {
          update.bindValue(0, price.New.ToVariant());
          if (stamp) update.bindValue(1, pNow);
          update.bindValue(stamp ? 2 : 1, product->ProductID);
          if (!update.exec()) ThrowStatementFailure(db, update, updateSql);
          ++run.Changed;
        } else if (rule.Command == TPriceCommand::RoundSpecial) {
          // Left as it was: no line either.
          pUnit.Progress(i + 1, total);
          // Skips the line and the progress call at the end of the loop, which is why progress was
          // stepped just before.
          continue;
        } else {
          // Reached only by SubtractFromMarkup. The product still gets a sheet line below, with
          // equal old and new prices.
          run.NotChanged << NotChangedLine(product->Name);
        }
        services.TrackQTYUpdate(PriceLine(rule, *product, price, run.SheetID));
      }
      pUnit.Progress(i + 1, total);
    }
    // True after every twelfth full chunk, as 4,800 is a multiple of 400; kFlushEvery must stay a
    // multiple of kChunk. For 5,000 products it flushes at 4,800 and leaves the last 200 to
    // ReleaseLines.
    if (end % kFlushEvery == 0) services.FlushLines();
  }
  services.ReleaseLines();
  return run;
}

QList<int> ResetColumns(TOffThreadUnit& pUnit, TColumnReset pReset, const QList<int>& pProducts, const QDateTime& pNow) {
  // Each variant holds exactly one placeholder, for the date; the update below relies on that.
  QString set;
  switch (pReset) {
    case TColumnReset::ResetSpecial: set = "SPECIALPRICE = 0, SPECIALCOST = 0, STOCKDATE = ?"; break;
    // A null special price is stored as 0 in OTHER2.
    case TColumnReset::Wholesale3ToSpecial: set = "OTHER2 = coalesce(SPECIALPRICE, 0), STOCKDATE = ?"; break;
    case TColumnReset::ClearWholesale3: set = "OTHER2 = 0, STOCKDATE = ?"; break;
    case TColumnReset::ResetAvgCost: set = "LAST_COST = COSTPRICE, LAST_AVGCOST = COSTPRICE, LOGDATE = ?"; break;
  }
  const QSqlDatabase db = pUnit.Db();
  QList<int> missing;
  const qint64 total = pProducts.size();
  for (qsizetype start = 0; start < pProducts.size(); start += kChunk) {
    const QList<int> ids = pProducts.mid(start, kChunk);
    const QVariantList params = Ids(ids);
    const QString in = " where PRODUCTID in (" + Places(ids.size()) + ")";
    QSet<int> found;
    // Asks first which ids exist, because the update would pass over unknown ones silently.
    // Missing ids are reported in the caller's order.
    QSqlQuery q = ExecSql(db, "select PRODUCTID from PRODUCT" + in, params);
    while (q.next()) found.insert(q.value(0).toInt());
    q.finish();
    for (int id : ids)
      if (!found.contains(id)) missing << id;
    // The date goes before the ids because the set clause precedes the IN list in the text. Ids
    // not found may stay in the list, since they match no row.
    if (!found.isEmpty()) ExecSql(db, "update PRODUCT set " + set + in, QVariantList{pNow} + params);
    // Progress moves once per chunk here: 1,000 products report 400, 800 and 1,000.
    pUnit.Progress(start + ids.size(), total);
  }
  return missing;
}

// Runs on the connection it is given, without a unit or progress. Any value but Wholesale1ToRetail
// takes the clearing branch, so a new enumerator needs a branch of its own.
void ResetCatalogue(const QSqlDatabase& pDb, TCatalogueReset pReset) {
  if (pReset == TCatalogueReset::Wholesale1ToRetail)
    ExecSql(pDb, "update PRODUCT set WHOLESALE = RETAILPRICE");
  else
    ExecSql(pDb, "update PRODUCT set WHOLESALE = 0, OTHER = 0, OTHER2 = 0");
}

}  // namespace prices
