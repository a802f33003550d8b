/*
 * Reads and writes DISCOUNT rows on the connection it is given, and converts between percentages,
 * prices and typed digits. SetProductDiscount relies on FindProductDiscount to choose between
 * changing a row and adding one, so both see the same row. Percentages are written through
 * DiscText, which fixes their stored form, and are read back as doubles. No function here opens or
 * commits a transaction.
 */
#include "pos/promotions/ProductDiscounts.h"

#include <QtSql/QSqlQuery>
#include <cmath>

#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace discounts {

std::optional<RProductPrices> ProductPrices(const QSqlDatabase& db, int productId) {
  QSqlQuery q = ExecSql(db, "select PRODUCTNAME, RETAILPRICE, COSTPRICE, MAXDISCOUNT from PRODUCT where PRODUCTID = ?",
                        {productId});
  if (!q.next()) return std::nullopt;
  RProductPrices p;
  p.ProductID = productId;
  p.Name = q.value(0).toString();
  p.Retail = Currency::FromVariant(q.value(1));
  p.Cost = Currency::FromVariant(q.value(2));
  p.MaxDiscount = q.value(3).toDouble();
  return p;
}

std::optional<RDiscountRow> FindProductDiscount(const QSqlDatabase& db, int productId) {
  // Should a product have several product-level rows, the lowest DISCOUNTID is taken each time, so
  // the percentage read and the row later updated belong together.
  QSqlQuery q = ExecSql(db,
                        "select first 1 DISCOUNTID, DISC from DISCOUNT where CAPTION = ? and PRODUCTID = ? and PAGE = 0 "
                        "order by DISCOUNTID",
                        {QString(kProductCaption), productId});
  if (!q.next()) return std::nullopt;
  RDiscountRow r;
  r.DiscountID = q.value(0).toInt();
  r.ProductID = productId;
  r.Caption = kProductCaption;
  r.Disc = q.value(1).toDouble();
  return r;
}

void SetProductDiscount(const QSqlDatabase& db, int productId, double percent) {
  if (const auto row = FindProductDiscount(db, productId)) {
    ExecSql(db, "update DISCOUNT set DISC = ? where DISCOUNTID = ?", {DiscText(percent), row->DiscountID});
    return;
  }
  qint64 key = -1;
  // The shared connection's own key helper is used only when db is that same connection; a call on
  // another connection draws the key through db itself.
  if (dmDBConnection && dmDBConnection->QueltoDBConnection.ConnectionName() == db.connectionName()) {
    TFDTable t("DISCOUNT", &dmDBConnection->QueltoDBConnection);
    key = dmDBConnection->GetNextGenValue(&t, false);
  } else {
    key = NextGeneratorValue("DISCOUNT", db);
  }
  // Stops before the insert, so no row is ever stored under a missing key.
  if (key <= 0) throw EDatabaseError("No key from the generator of DISCOUNT");
  ExecSql(db, "insert into DISCOUNT (DISCOUNTID, PRODUCTID, DISC, CAPTION, PAGE) values (?, ?, ?, ?, 0)",
          {key, productId, DiscText(percent), QString(kProductCaption)});
}

std::optional<QString> DeleteDiscount(const QSqlDatabase& db, int discountId) {
  // The description is read before the delete, since the row cannot be read afterwards. The left
  // join keeps a row deletable when its product no longer exists; its name is then empty.
  QSqlQuery q = ExecSql(db,
                        "select D.PRODUCTID, P.PRODUCTNAME, D.CAPTION, D.PAGE, D.DISC from DISCOUNT D "
                        "left join PRODUCT P on P.PRODUCTID = D.PRODUCTID where D.DISCOUNTID = ?",
                        {discountId});
  if (!q.next()) return std::nullopt;
  const QString what = QString("Discount %1: product %2 \"%3\", caption \"%4\", page %5, %6%")
                           .arg(discountId)
                           .arg(q.value(0).toInt())
                           .arg(q.value(1).toString(), q.value(2).toString())
                           .arg(q.value(3).toInt())
                           .arg(DiscText(q.value(4).toDouble()));
  ExecSql(db, "delete from DISCOUNT where DISCOUNTID = ?", {discountId});
  return what;
}

QString DiscText(double percent) { return QString::number(percent, 'f', 4); }

// Retail 80.00 at 12.5 percent takes off 10.00 and gives 70.00.
Currency PriceAfterPercent(Currency retail, double percent) {
  const Currency off = Currency::FromDouble(retail.ToDouble() * percent / 100.0);
  return (retail - off).Rounded(4);
}

// Inverse of PriceAfterPercent: 70.00 of 80.00 is 87.5 percent, so the text is "12.5000". A price
// above retail gives a negative percentage.
std::optional<QString> PercentOfPrice(Currency price, Currency retail) {
  if (retail.IsZero()) return std::nullopt;
  return DiscText(100.0 - price.ToDouble() / retail.ToDouble() * 100.0);
}

// Each digit shifts the value one decimal place, and the division at the end sets the cents: "5"
// is 0.05. Other characters are skipped.
Currency PriceFromDigits(const QString& digits) {
  Currency value;
  for (const QChar c : digits)
    if (c.isDigit()) value = value * Currency(10) + Currency(c.digitValue());
  return value / Currency(100);
}

QList<int> ProductsWithCode(const QSqlDatabase& db, const QString& code) {
  QList<int> out;
  // Grouping returns a product once even if the code matches several of its rows; min() only makes
  // the name usable for sorting. An ONHOLD of null counts as not on hold.
  QSqlQuery q = ExecSql(db,
                        "select first 200 P.PRODUCTID, min(P.PRODUCTNAME) from BARCODE B "
                        "join PRODUCT P on P.PRODUCTID = B.PRODUCTID "
                        "where lower(B.BARCODE) = lower(?) and coalesce(P.ONHOLD, 'no') <> 'yes' "
                        "group by P.PRODUCTID order by 2, 1",
                        {code.trimmed()});
  while (q.next()) out << q.value(0).toInt();
  return out;
}

// The inner join leaves out rows whose product is gone.
const char* const kDiscountListSql = R"SQL(select D.DISCOUNTID, D.PRODUCTID, P.PRODUCTNAME, D.CAPTION, D.DISC, D.PAGE,
 P.MAXDISCOUNT, P.CATEGORIE from DISCOUNT D join PRODUCT P on P.PRODUCTID = D.PRODUCTID order by P.PRODUCTNAME, D.DISCOUNTID)SQL";

}  // namespace discounts
