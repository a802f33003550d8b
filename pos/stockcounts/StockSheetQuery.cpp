#include "pos/stockcounts/StockSheetQuery.h"

#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "shared/FDConnection.h"

namespace stockcounts {

namespace {

// The names travel as one text of lines, so a list of thousands is one value and no name is ever part of
// the statement; a list line cannot hold a line break, so the breaks mark each name's ends exactly.
QString NameLines(const QStringList& pList) {
  QStringList names;
  for (const QString& n : pList) names << n.trimmed();
  return "\n" + names.join('\n') + "\n";
}

QString NameCondition(const QString& pColumn) {
  return "position(ascii_char(10) || trim(" + pColumn +
         ") || ascii_char(10) in cast(? as blob sub_type text character set utf8)) > 0";
}

QString QtyCondition(int pQty, const QString& pQuantity) {
  switch (pQty) {
    case kQtyAbove: return pQuantity + " > 0";
    case kQtyBelow: return pQuantity + " < 0";
    case kQtyZero: return pQuantity + " = 0";
    case kQtyCredits: return "Product.CREDITQTY > 0";
    default: return {};
  }
}

// Note columns of the product's pack (the first recipe that uses it) and of that pack's case.
const char* kNotes =
    "(select first 1 m2.USER_NOTE from MAKE m2 where m2.PRODUCTLINK = (select first 1 m1.PRODUCTID from MAKE m1 "
    "where m1.PRODUCTLINK = Product.PRODUCTID order by m1.LINKID) order by m2.LINKID) CASE_NOTE, "
    "(select first 1 m.USER_NOTE from MAKE m where m.PRODUCTLINK = Product.PRODUCTID order by m.LINKID) PACK_NOTE";

const char* kSupplierRows =
    "Supplier join RELATEDSUPPP RelatedSuppP on RelatedSuppP.SUPPLIERID = Supplier.SUPPLIERID join PRODUCT Product "
    "on RelatedSuppP.PRODUCTID = Product.PRODUCTID";

struct RBuilder {
  QStringList Where;
  QVariantList Params;  // in the order of the statement's marks
  void Add(const QString& pCondition) {
    if (!pCondition.isEmpty()) Where << pCondition;
  }
  void AddNamed(const QString& pColumn, const QStringList& pList) {
    Where << NameCondition(pColumn);
    Params << NameLines(pList);
  }
  QString WhereClause() const { return Where.isEmpty() ? QString() : " where " + Where.join(" and "); }
};

QString OrderBy(const QStringList& pKeys) { return pKeys.isEmpty() ? QString() : " order by " + pKeys.join(", "); }

}  // namespace

bool IsAddAll(const QStringList& pList) { return !pList.isEmpty() && pList.first() == QLatin1String(kAddAll); }

QString FilterText(int pQty) {
  static const char* texts[] = {"Qty all", "Qty > 0", "Qty < 0", "Outstanding credits > 0", "Qty = 0"};
  return pQty >= 0 && pQty <= kQtyZero ? texts[pQty] : texts[0];
}

QString CodeType(int pCode) {
  static const char* types[] = {"Bar C", "Stock C", "Part N", "Cost C"};
  return pCode >= kCodeBar && pCode <= kCodeBin ? types[pCode] : "";
}

QString OrderCaption(int pOrder) {
  static const char* captions[] = {"Supplier", "Product", "Category", "Location", "Product make", "Item code"};
  return pOrder >= 0 && pOrder <= kSortItemCode ? captions[pOrder] : "";
}

QString CodeCaption(int pCode) {
  static const char* captions[] = {"Bar C", "Stock C", "Part N", "Bin Location", "All", "None"};
  return pCode >= 0 && pCode <= kCodeNone ? captions[pCode] : "";
}

RSheetQuery ListSheetQuery(const RSheetOptions& o, const QStringList& pList, std::optional<int> pGroup) {
  const bool codes = o.ItemCodes;
  const QString type = codes ? CodeType(o.Code) : QString();
  const bool bySupplier = o.Supplier;
  const bool variantD = !o.Location && !o.Supplier;
  const QString quantity =
      o.Location ? "cast(coalesce(Location.QUANTITY, 0) as decimal(15,2))"
                 : "cast(coalesce(Product.QUANTITY, 0) + coalesce((select sum(coalesce(l.QUANTITY, 0)) from LOCATION l "
                   "where l.TABLEID = Product.PRODUCTID), 0) as decimal(15,2))";

  QStringList columns{quantity + " QUANTITY"};
  if (!o.ShowCostTotal) {
    if (o.Location && bySupplier) columns << "Supplier.*" << "RelatedSuppP.*" << "Product.*" << "Location.*" << "Maker.*";
    else if (o.Location) columns << "Product.*" << "Location.*" << "Maker.*";
    else if (bySupplier) columns << "Supplier.*" << "RelatedSuppP.*" << "Product.*" << "Maker.*";
    else columns << "Product.*" << "Maker.*";
    if (codes) columns << "Barcode.*";
  } else {
    if (bySupplier) columns << "Supplier.COMPANYNAME";
    columns << "Product.SELPERKILOGRAM";
    if (o.Location) columns << "Location.LOCATION";
    if (bySupplier) columns << "Product.PRODUCTID";
    columns << "Product.PRODUCTNAME" << "Product.CATEGORIE" << "Product.RETAILPRICE" << "Product.VATINC"
            << "Product.WHOLESALE" << "Product.COSTPRICE" << "Maker.PRODUCER" << "Product.CREDITQTY"
            << "Product.PLINKEDFLAG" << "Product.CONSIGNMENT" << "Product.BOM" << "Product.UNIT";
    if (codes) columns << "Barcode.BARCODE" << "Barcode.TYPE";
  }
  // The cascading columns read the notes in every shape of the sheet.
  columns << kNotes;

  RBuilder b;
  QString from = bySupplier ? QString(kSupplierRows) : QStringLiteral("PRODUCT Product");
  if (o.Location) from += " left join LOCATION Location on Product.PRODUCTID = Location.TABLEID";
  if (codes) {
    if (variantD && !type.isEmpty()) {
      // The type sits in the join so that products without such a code are still listed.
      from += " left join BARCODE Barcode on Barcode.PRODUCTID = Product.PRODUCTID and Barcode.TYPE = ?";
      b.Params << type;
    } else if (bySupplier && !o.Location) {
      from += " join BARCODE Barcode on Barcode.PRODUCTID = Product.PRODUCTID";
    } else {
      from += " left join BARCODE Barcode on Barcode.PRODUCTID = Product.PRODUCTID";
    }
  }
  from += " left join MAKER Maker on Maker.MAKERID = Product.MAKERID";

  b.Add(QtyCondition(o.Qty, quantity));
  if (variantD && codes && o.Qty != kQtyAll) b.Add("Barcode.PRODUCTID = Product.PRODUCTID");
  if (!IsAddAll(pList)) {
    switch (o.Print) {
      case kPrintSupplier: b.AddNamed("Supplier.COMPANYNAME", pList); break;
      case kPrintProduct: b.AddNamed("Product.PRODUCTNAME", pList); break;
      case kPrintCategory:
        if (pGroup) {
          b.Add("Product.CATEGORIE in (select c.CATEGORY from CATEGORY c where c.CATGROUP = ?)");
          b.Params << *pGroup;
        } else {
          b.AddNamed("Product.CATEGORIE", pList);
        }
        break;
      case kPrintProductMake: b.AddNamed("Maker.PRODUCER", pList); break;
      default: break;
    }
  }
  if (o.ConsignmentOnly) b.Add("upper(Product.CONSIGNMENT) = 'YES'");
  if (o.BOMOnly) b.Add("upper(Product.BOM) = 'YES'");
  if (codes && !type.isEmpty() && !variantD) {
    b.Add("Barcode.TYPE = ?");
    b.Params << type;
  }

  const QString company = "Supplier.COMPANYNAME", producer = "Maker.PRODUCER", category = "Product.CATEGORIE",
                name = "Product.PRODUCTNAME";
  QStringList keys;
  const auto opt = [&keys](bool on, const QString& key) {
    if (on) keys << key;
  };
  switch (o.Order) {
    case kSortSupplier:
      keys << company;
      opt(o.Unit, producer);
      opt(o.Category, category);
      break;
    case kSortProduct:
      keys << name;
      opt(o.Unit, producer);
      opt(o.Category, category);
      opt(bySupplier, company);
      break;
    case kSortCategory:
      keys << category;
      opt(o.Unit, producer);
      keys << name;
      opt(bySupplier, company);
      break;
    case kSortLocation:
      keys << "Location.LOCATION";
      opt(o.Category, category);
      opt(o.Unit, producer);
      keys << name;
      opt(bySupplier, company);
      break;
    case kSortMake:
      keys << producer;
      opt(o.Category, category);
      keys << name;
      opt(bySupplier, company);
      break;
    case kSortItemCode:
      keys << "Barcode.BARCODE";
      opt(bySupplier, company);
      keys << name;
      opt(o.Unit, producer);
      opt(o.Category, category);
      break;
    default: break;
  }
  // A supplier order without the supplier rows has nothing to sort on.
  if (!bySupplier) keys.removeAll(company);
  if (!o.Location) keys.removeAll("Location.LOCATION");
  if (!codes) keys.removeAll("Barcode.BARCODE");
  return {"select " + columns.join(", ") + " from " + from + b.WhereClause() + OrderBy(keys), b.Params};
}

std::optional<int> CategoryGroupOf(const QSqlDatabase& pDb, const QString& pCategory) {
  QSqlQuery q = ExecSql(pDb,
                        "select first 1 CATTYPE, CATGROUP, CATEGORYID from CATEGORY where upper(CATEGORY) = upper(?) "
                        "order by CATEGORYID",
                        {pCategory.trimmed()});
  if (!q.next()) return std::nullopt;
  return q.value(0).toInt() == 1 ? q.value(1).toInt() : q.value(2).toInt();
}

RSheetQuery ProductDetailsQuery(const RSheetOptions& o, int pBox, const QStringList& pList) {
  RBuilder b;
  b.Add(QtyCondition(o.Qty, "Product.QUANTITY"));
  if (!IsAddAll(pList)) {
    static const char* columns[] = {"Supplier.COMPANYNAME", "Product.PRODUCTNAME", "Product.CATEGORIE",
                                    "Product.PRODUCTNAME", "Maker.PRODUCER"};
    if (pBox >= 1 && pBox <= 5) b.AddNamed(columns[pBox - 1], pList);
  }
  QStringList keys;
  switch (o.Order) {
    case kSortSupplier: keys = {"Supplier.COMPANYNAME", "Maker.PRODUCER", "Product.CATEGORIE", "Product.PRODUCTNAME"}; break;
    case kSortProduct: keys = {"Product.PRODUCTNAME", "Product.CATEGORIE", "Maker.PRODUCER", "Supplier.COMPANYNAME"}; break;
    case kSortCategory: keys = {"Product.CATEGORIE", "Maker.PRODUCER", "Product.PRODUCTNAME"}; break;
    case kSortMake: keys = {"Maker.PRODUCER", "Product.CATEGORIE", "Product.PRODUCTNAME", "Supplier.COMPANYNAME"}; break;
    default: break;
  }
  return {"select Supplier.*, RelatedSuppP.*, Product.*, Maker.PRODUCER from " + QString(kSupplierRows) +
              " left join MAKER Maker on Maker.MAKERID = Product.MAKERID" + b.WhereClause() + OrderBy(keys),
          b.Params};
}

RSheetQuery SupplierDetailsQuery(const QStringList& pList) {
  RBuilder b;
  if (!IsAddAll(pList)) b.AddNamed("Supplier.COMPANYNAME", pList);
  return {"select * from SUPPLIER Supplier" + b.WhereClause() + " order by Supplier.COMPANYNAME", b.Params};
}

RSheetQuery ProductLinksQuery(const RSheetOptions& o, const QStringList& pList) {
  RBuilder b;
  b.Add("exists (select 1 from MAKE m where m.PRODUCTID = Product.PRODUCTID)");
  b.Add(QtyCondition(o.Qty, "Product.QUANTITY"));
  if (!IsAddAll(pList)) b.AddNamed("Product.PRODUCTNAME", pList);
  return {"select distinct Product.PRODUCTID, Product.PRODUCTNAME, Supplier.COMPANYNAME, Product.CATEGORIE, "
          "Product.SELPERKILOGRAM, Product.QUANTITY, Product.QUANTITYTOTAL, Product.QLOWWARNING, Product.QLOWINDICATOR, "
          "Product.COSTPRICE, Product.RETAILPRICE, Product.VATINC, Supplier.SUPPLIERID, Product.CREDITQTY, Product.UNIT "
          "from " + QString(kSupplierRows) + b.WhereClause() + " order by Product.PRODUCTNAME",
          b.Params};
}

std::vector<QVariantMap> ReadSheetRows(const QSqlDatabase& pDb, const RSheetQuery& pQuery) {
  QSqlQuery q = ExecSql(pDb, pQuery.Sql, pQuery.Params);
  std::vector<QVariantMap> rows;
  const QSqlRecord record = q.record();
  while (q.next()) {
    QVariantMap row;
    for (int i = 0; i < record.count(); ++i) {
      const QString name = record.fieldName(i).toUpper();
      if (!row.contains(name)) row.insert(name, q.value(i));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace stockcounts
