#include "pos/catalogue/ProductExports.h"

#include <QtCore/QHash>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <algorithm>
#include <iterator>
#include <numeric>

#include "platform/TextFile.h"
#include "shared/FDConnection.h"

namespace inventory {

namespace {

// The product's first code in the type order 'Stock C', 'Part N', 'Bar C', 'Cost C', then any other.
const char* const kItemCode =
    "(select first 1 B.BARCODE from BARCODE B where B.PRODUCTID = P.PRODUCTID order by case B.\"TYPE\" "
    "when 'Stock C' then 1 when 'Part N' then 2 when 'Bar C' then 3 when 'Cost C' then 4 else 5 end, B.BARCODEID)";

QString Right(const QString& pText, int pCount) { return pText.right(pCount); }

const QString& DigiTail() {
  static const QString tail = "A" + QString(21, ' ') + "%{A" + QString(21, ' ') + "%}A" + QString(21, ' ') + "%[A1" +
                              QString(14, ' ') + "%]A" + QString(15, ' ') + "%~A" + QString(15, ' ');
  return tail;
}

const QString& SlpTail() {
  static const QString tail =
      "A" + QString(23, ' ') + "%{B" + QString(22, ' ') + "%}B" + QString(22, ' ') + "%[RETAIL" + QString(8, ' ');
  return tail;
}

// The grouped list's code kinds, in the order their columns stand for each place 1 to 10.
const struct {
  const char* column;
  const char* type;
} kCodeKinds[] = {{"BAR_CODE_", "Bar C"}, {"STOCK_CODE_", "Stock C"}, {"PART_CODE_", "Part N"}, {"COST_CODE_", "Cost C"}};
constexpr int kCodePlaces = 10;

// Every product with its codes. The reader puts the products in name order and each product's codes in the
// order they were stored, and lays the codes out in columns: sorting the joined rows in the database spills
// every name and code to disk on a large store, and a grouped statement of forty pivots takes minutes. The
// products and the codes are read each in one pass of their table and matched here, where a join would
// look up every product's codes in the index one product at a time. The plain statement stands for the
// list where one statement is asked for.
const char* kItemCodesPlain =
    "select P.PRODUCTID, P.PRODUCTNAME, P.GUID, B.BARCODEID, B.\"TYPE\", B.BARCODE from PRODUCT P left join "
    "BARCODE B on B.PRODUCTID = P.PRODUCTID";
const char* kGroupedProducts = "select PRODUCTID, PRODUCTNAME, GUID from PRODUCT";
const char* kGroupedCodes = "select PRODUCTID, BARCODEID, \"TYPE\", BARCODE from BARCODE";

// Each product's place in the list by its id: a table indexed by id where the ids are dense (as a store's
// generated keys are), a hash otherwise, so that matching 200,000 codes to their products costs a lookup each.
class TPlaceOfId {
public:
  explicit TPlaceOfId(const QList<int>& ids) {
    if (ids.isEmpty()) return;
    const auto [low, high] = std::minmax_element(ids.cbegin(), ids.cend());
    const qint64 span = qint64(*high) - qint64(*low) + 1;
    if (span <= 4 * qint64(ids.size()) + 1024) {
      fLow = *low;
      fTable = QList<qsizetype>(qsizetype(span), -1);
      for (qsizetype i = 0; i < ids.size(); ++i) fTable[ids[i] - fLow] = i;
    } else {
      fHash.reserve(ids.size());
      for (qsizetype i = 0; i < ids.size(); ++i) fHash.insert(ids[i], i);
    }
  }
  // -1 for an id that is not listed.
  qsizetype Find(int id) const {
    if (!fTable.isEmpty()) {
      const qint64 at = qint64(id) - fLow;
      return at < 0 || at >= fTable.size() ? -1 : fTable[qsizetype(at)];
    }
    return fHash.value(id, -1);
  }

private:
  qint64 fLow = 0;
  QList<qsizetype> fTable;
  QHash<int, qsizetype> fHash;
};

RProductListRows GroupedItemCodes(const QSqlDatabase& db) {
  struct RCode {
    qint64 Id;
    int Kind;
    QVariant Code;
  };
  struct RProduct {
    int Id;
    QVariant Name, Guid;
    QString Key;
    QList<RCode> Codes;
  };
  const int kinds = int(std::size(kCodeKinds));
  QList<RProduct> products;
  QList<int> ids;
  {
    QSqlQuery q = ExecSql(db, kGroupedProducts);
    while (q.next()) {
      const int id = q.value(0).toInt();
      ids.append(id);
      products.append({id, q.value(1), q.value(2), q.value(1).toString(), {}});
    }
  }
  const TPlaceOfId at(ids);
  QSqlQuery q = ExecSql(db, kGroupedCodes);
  while (q.next()) {
    const QVariant product = q.value(0);
    if (product.isNull()) continue;
    const qsizetype found = at.Find(product.toInt());
    if (found < 0) continue;
    const QString type = q.value(2).toString();
    for (int k = 0; k < kinds; ++k)
      if (type == QLatin1String(kCodeKinds[k].type)) {
        products[found].Codes.append({q.value(1).toLongLong(), k, q.value(3)});
        break;
      }
  }
  q.finish();
  // The sort compares each product's name without its trailing blanks, worked out once per product.
  struct RPlace {
    QStringView Key;
    int Id;
    qsizetype At;
  };
  QList<RPlace> order;
  order.reserve(products.size());
  for (qsizetype i = 0; i < products.size(); ++i) order.append({platform::WithoutTrailingBlanks(products[i].Key), products[i].Id, i});
  std::sort(order.begin(), order.end(), [](const RPlace& a, const RPlace& b) {
    const int c = a.Key.compare(b.Key);
    return c != 0 ? c < 0 : a.Id < b.Id;
  });

  RProductListRows list;
  list.Fields << QStringLiteral("PRODUCTNAME");
  for (int k = 1; k <= kCodePlaces; ++k)
    for (const auto& kind : kCodeKinds) list.Fields << QLatin1String(kind.column) + QString::number(k);
  list.Fields << QStringLiteral("GUID");
  list.Rows.reserve(products.size());
  for (const RPlace& place : order) {
    RProduct& p = products[place.At];
    if (p.Codes.size() > 1)
      std::sort(p.Codes.begin(), p.Codes.end(), [](const RCode& a, const RCode& b) { return a.Id < b.Id; });
    QVariantList row(list.Fields.size());
    row[0] = p.Name;
    row[list.Fields.size() - 1] = p.Guid;
    int placed[std::size(kCodeKinds)] = {};
    for (const RCode& c : p.Codes)
      if (placed[c.Kind] < kCodePlaces) row[1 + placed[c.Kind]++ * kinds + c.Kind] = c.Code;
    list.Rows << std::move(row);
  }
  return list;
}

}  // namespace

TScaleLayout ScaleLayoutOf(const QString& pLayout) {
  return pLayout.compare(QLatin1String("slp"), Qt::CaseInsensitive) == 0 ? TScaleLayout::Slp : TScaleLayout::Digi;
}

QString ScaleRecord(const RScaleRow& pRow, const QString& pFlag, int pNameWidth, TScaleLayout pLayout) {
  const int n = std::max(0, pNameWidth);
  const QString plu = pRow.ItemCode.left(4);
  // Format always writes "." and no thousands separator, whatever the PC's locale.
  const QString price = Right("000000" + pRow.RetailPrice.Format(2), 6);
  const QString sellBy = Right("000" + pRow.SellByDays, 3);
  const QString weight = pRow.WtQty.isEmpty() ? QStringLiteral("00") : Right("000" + pRow.WtQty, 2);
  const QString flag = pFlag.left(2);
  const QString name = pRow.ProductName.left(n).trimmed().leftJustified(n + 2, ' ', true);
  if (pLayout == TScaleLayout::Slp)
    return "%*0 #" + plu + " $" + price + " %#" + sellBy + " %$" + weight + " %&" + flag + plu + " %(A" + name + "%)" +
           SlpTail();
  return "#" + plu + "$" + price + "%#" + sellBy + "%$" + weight + "%&" + flag + plu + "%(A" + name + "%)" + DigiTail();
}

QStringList ScaleLines(const QList<RScaleRow>& pRows, const QString& pFlag, int pNameWidth, TScaleLayout pLayout) {
  QStringList lines;
  for (const RScaleRow& row : pRows)
    if (!row.ItemCode.isEmpty()) lines << ScaleRecord(row, pFlag, pNameWidth, pLayout);
  return lines;
}

QByteArray ScaleFileBytes(const QStringList& pLines) {
  QByteArray bytes;
  for (const QString& line : pLines) bytes += platform::EncodeWindows1252(line) + "\r\n";
  return bytes;
}

QList<RScaleRow> ReadScaleRows(const QSqlDatabase& db, QString& pFlag) {
  pFlag.clear();
  QSqlQuery f = ExecSql(db, "select first 1 FLAG from PERBARCODE order by PERBARCODEID");
  if (f.next()) pFlag = f.value(0).toString();
  QList<RScaleRow> rows;
  QSqlQuery q = ExecSql(db, QStringLiteral("select P.PRODUCTNAME, P.RETAILPRICE, P.SELLBY_DAYS, %1 as ITEMCODE, "
                                           "(select first 1 W.BARCODE from BARCODE W where W.PRODUCTID = P.PRODUCTID "
                                           "and W.\"TYPE\" = 'Cost C' order by W.BARCODEID) as WTQTY from PRODUCT P "
                                           "where P.PERBARCODE = true")
                                .arg(QLatin1String(kItemCode)));
  while (q.next()) {
    RScaleRow r;
    r.ProductName = q.value(0).toString();
    r.RetailPrice = platform::Currency::FromVariant(q.value(1));
    r.SellByDays = q.value(2).isNull() ? QString() : q.value(2).toString();
    r.ItemCode = q.value(3).toString();
    r.WtQty = q.value(4).toString();
    rows << r;
  }
  return rows;
}

RProductListInfo ProductListInfo(TProductList pList) {
  switch (pList) {
    case TProductList::RetailPrices: return {"Product_Price", "Product_Price.csv"};
    case TProductList::Quantities: return {"Product_QTY", "Product_QTY.csv"};
    case TProductList::SpecialPrices: return {"Product_SpecialPrice", "Product_SpecialPrice.csv"};
    case TProductList::ItemCodeRows: return {"ItemCodes", "ItemCode_PerRow_Export.csv"};
    case TProductList::ItemCodesGrouped: return {"ItemCodes", "ItemCode_PerColumn_Export.csv"};
    case TProductList::Cascade: return {"Recipe_Cascade_Export", "Recipe_Cascade_Export.csv"};
    case TProductList::ButtonLinks: return {"Button_Links_Export", "Button_Links_Export.csv"};
  }
  return {};
}

QString ProductListSql(TProductList pList) {
  const QString itemCode = QLatin1String(kItemCode);
  switch (pList) {
    case TProductList::RetailPrices:
      return "select P.PRODUCTNAME, P.RETAILPRICE, " + itemCode +
             " as ITEMCODE, P.COSTPRICE, P.WHOLESALE as WHOLESALE_1, P.OTHER as WHOLESALE_2, P.OTHER2 as "
             "WHOLESALE_3, P.RRP_1, P.RRP_2 from PRODUCT P order by P.PRODUCTNAME";
    case TProductList::Quantities:
      return "select P.PRODUCTNAME, P.QUANTITY, " + itemCode +
             " as ITEMCODE, P.STOCKDATE as COUNTED from PRODUCT P order by P.PRODUCTNAME";
    case TProductList::SpecialPrices:
      return "select P.PRODUCTNAME, P.SPECIALPRICE, " + itemCode +
             " as ITEMCODE, P.SPECIALCOST from PRODUCT P where P.SPECIALPRICE <> 0 order by P.PRODUCTNAME";
    case TProductList::ItemCodeRows:
      return "select P.PRODUCTNAME, B.BARCODE, B.\"TYPE\", P.GUID from BARCODE B join PRODUCT P on P.PRODUCTID = "
             "B.PRODUCTID order by P.PRODUCTNAME, B.\"TYPE\"";
    case TProductList::ItemCodesGrouped: return kItemCodesPlain;
    case TProductList::Cascade:
      // A single: no recipe of its own, and a part of at least one 'consists' recipe. Its pack is the
      // product of the first recipe row using it, the case the product of the first row using the pack.
      // The ids go out as text, so that a missing level is empty rather than 0.
      return "select S.PRODUCTNAME as THESINGLENAME, S.PRODUCTID as THESINGLEID, 1 as THESINGLEFACTOR, "
             "PK.PRODUCTNAME as THEPACKNAME, cast(X.PACKID as varchar(12)) as THEPACKID, "
             "(select sum(M.QUANTITY) from MAKE M where M.PRODUCTID = X.PACKID) as THEPACKFACTOR, "
             "CS.PRODUCTNAME as THECASENAME, cast(X.CASEID as varchar(12)) as THECASEID, "
             "(select sum(M.QUANTITY) from MAKE M where M.PRODUCTID = X.CASEID) * "
             "(select sum(M.QUANTITY) from MAKE M where M.PRODUCTID = (select first 1 F.PRODUCTLINK from MAKE F "
             "where F.PRODUCTID = X.CASEID order by F.LINKID)) as THECASEFACTOR "
             "from (select S1.PRODUCTID as SID, "
             "(select first 1 M.PRODUCTID from MAKE M where M.PRODUCTLINK = S1.PRODUCTID order by M.LINKID) as PACKID, "
             "(select first 1 C.PRODUCTID from MAKE C where C.PRODUCTLINK = (select first 1 M.PRODUCTID from MAKE M "
             "where M.PRODUCTLINK = S1.PRODUCTID order by M.LINKID) order by C.LINKID) as CASEID "
             "from PRODUCT S1 where not exists (select 1 from MAKE O where O.PRODUCTID = S1.PRODUCTID) and exists "
             "(select 1 from MAKE U where U.PRODUCTLINK = S1.PRODUCTID and U.MAKETYPE = 'consists')) X "
             "join PRODUCT S on S.PRODUCTID = X.SID left join PRODUCT PK on PK.PRODUCTID = X.PACKID "
             "left join PRODUCT CS on CS.PRODUCTID = X.CASEID";
    case TProductList::ButtonLinks:
      return "select BID, CAPTION, RECIPETYPE, PRODUCTNAME, RETAILPRICE from (select distinct B.BID, B.CAPTION, "
             "coalesce(M.MAKETYPE, 'one to one') as RECIPETYPE, M.MAKETYPE as MT, P.PRODUCTNAME, P.RETAILPRICE "
             "from BUTTONS B left join PRODUCT P on P.PRODUCTID = B.PRODUCTID left join MAKE M on M.PRODUCTID = "
             "B.PRODUCTID where B.PRODUCTID > 0) order by MT";
  }
  return {};
}

RProductListRows ReadProductList(const QSqlDatabase& db, TProductList pList) {
  if (pList == TProductList::ItemCodesGrouped) return GroupedItemCodes(db);
  RProductListRows list;
  QSqlQuery q = ExecSql(db, ProductListSql(pList));
  q.setForwardOnly(true);
  const QSqlRecord record = q.record();
  for (int i = 0; i < record.count(); ++i) list.Fields << record.fieldName(i);
  while (q.next()) {
    QVariantList row;
    row.reserve(list.Fields.size());
    for (int i = 0; i < list.Fields.size(); ++i) row << q.value(i);
    list.Rows << row;
  }
  return list;
}

}  // namespace inventory
