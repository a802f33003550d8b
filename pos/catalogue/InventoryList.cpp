#include "pos/catalogue/InventoryList.h"

#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>
#include <QtCore/QJsonObject>
#include <QtCore/QUrl>
#include <QtSql/QSqlField>
#include <QtSql/QSqlQuery>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Numbers.h"
#include "platform/BoundedRead.h"
#include "platform/Exception.h"
#include "pos/core/MoneyHelpers.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"
#include "shared/FDConnection.h"

namespace inventory {

using platform::Currency;

namespace {

// Every column of the list. The cast values come first under the plain names; the table's own values
// keep theirs with "_1", as the grid has always named them.
const char* kColumns = R"SQL(select cast(P.COSTPRICE as decimal(10,3)) as COSTPRICE,
 cast(P.RETAILPRICE as decimal(10,3)) as RETAILPRICE, cast(P.QUANTITY as decimal(10,3)) as QUANTITY,
 R.OR_SET_TO, R.OR_REMAIN,
 (select first 1 distinct K.MAKETYPE from MAKE K where K.PRODUCTID = P.PRODUCTID) as MAKETYPE,
 P.PRODUCTID, P.CATEGORIE, P.PRODUCTNAME, P.INVDESCRIPTION, P.UNIT, P.GUID, P.BRAND, P.MODEL, P.COLOUR,
 P."SIZE", P.FLAVOUR, P.ATT_1, P.ATT_2, P.ATT_3, P.ATT_4, P.SERIALNUMBER, P.CONSIGNMENT, P.QLOWWARNING,
 P.SELPERKILOGRAM, P.VATINC, P.BOM, P.ONHOLD, P.SOLDNEGATIVE, P.DISALLOWRETURN, P.EXCHANGEITEM, P.PERBARCODE,
 P.PLINKEDFLAG, P.ALLOWCLIENTDISC, P.MODIFIERCOST, P.PRODUCTDATE, P.INVDATE, P.STOCKDATE, P.LOGDATE,
 P.DATESOLD, P.MAKERID, P.PRICEID, P.SPECIALID, P.CASESIZE, P.AIRTIME, P.SELLBY_DAYS, P.USEBY_DAYS,
 P.COSTPRICE as COSTPRICE_1, P.RETAILPRICE as RETAILPRICE_1, P.SPECIALPRICE, P.SPECIALCOST, P.OTHER, P.OTHER2,
 P.WHOLESALE, P.LAST_COST, P.LAST_AVGCOST, P.MIN_AMOUNT, P.MAX_AMOUNT, P.BASEGP, P.RRP_1, P.RRP_2,
 P.QUANTITY as QUANTITY_1, P.QUANTITYTOTAL, P.QLOWINDICATOR, P.MAXDISCOUNT, P.MINMARKUP, P.CREDITQTY, P.LOGQTY,
 P.VOLUME_CONSTRAINT, P.MIN_QTY, P.MAX_QTY, P.ORDER_QTY, M.MAKERID as MAKERID_1, M.PRODUCER,
 (select first 1 B.BARCODE from BARCODE B where B.PRODUCTID = P.PRODUCTID and B."TYPE" = 'Bar C'
  order by B.BARCODEID) as BAR_CODE,
 (select first 1 B.BARCODE from BARCODE B where B.PRODUCTID = P.PRODUCTID and B."TYPE" = 'Stock C'
  order by B.BARCODEID) as STOCK_CODE,
 (select first 1 B.BARCODE from BARCODE B where B.PRODUCTID = P.PRODUCTID and B."TYPE" = 'Part N'
  order by B.BARCODEID) as PART_NUMBER,
 (select first 1 B.BARCODE from BARCODE B where B.PRODUCTID = P.PRODUCTID and B."TYPE" = 'Cost C'
  order by B.BARCODEID) as COST_CODE,
 iif(P.RETAILPRICE = 0, 0, cast((P.SPECIALPRICE - P.RETAILPRICE) / P.RETAILPRICE * 100 as decimal(15,2)))
  as PER_RETAIL_VAR,
 )SQL";

// The product's whole holding: its own quantity and its location quantities.
const char* kLocationTotal =
    "cast(coalesce((select sum(coalesce(L.QUANTITY, 0)) from LOCATION L where L.TABLEID = P.PRODUCTID), 0) "
    "+ coalesce(P.QUANTITY, 0) as decimal(15,3))";

const char* kJoins =
    " left join MAKER M on P.MAKERID = M.MAKERID"
    " left join ORDERSREMAIN R on R.OR_PID = P.PRODUCTID and R.OR_ACTIVE = true";

// Below base GP: the base GP above the current GP on the price without VAT and taxes. The tax share
// (rate / (100 + rate)) is bound; a price that nets to nothing counts as GP 0.
const char* kBelowBaseGP =
    "cast(P.BASEGP as decimal(10,2)) > iif(P.RETAILPRICE = 0, 0, "
    "iif(iif(P.VATINC = 'no', P.RETAILPRICE, cast(P.RETAILPRICE - P.RETAILPRICE * cast(? as double precision) "
    "as decimal(10,2))) = 0, 0, "
    "cast((iif(P.VATINC = 'no', P.RETAILPRICE, cast(P.RETAILPRICE - P.RETAILPRICE * cast(? as double precision) "
    "as decimal(10,2))) - P.COSTPRICE) / "
    "iif(P.VATINC = 'no', P.RETAILPRICE, cast(P.RETAILPRICE - P.RETAILPRICE * cast(? as double precision) "
    "as decimal(10,2))) * 100 as decimal(10,2))))";

int IdNumber(const QString& text, const char* what) {
  const std::optional<int> n = platform::WholeNumber(text);
  if (!n) throw platform::Exception(QString("The %1 \"%2\" is no number.").arg(what, text));
  return *n;
}

// The fields a filter may name, and the expression each stands for.
const QMap<QString, QString>& FilterExpressions() {
  static const QMap<QString, QString> map = [] {
    QMap<QString, QString> m{{"COSTPRICE", "P.COSTPRICE"},       {"RETAILPRICE", "P.RETAILPRICE"},
                             {"QUANTITY", "P.QUANTITY"},         {"PRODUCER", "M.PRODUCER"},
                             {"LOCATIONTOTAL", kLocationTotal}};
    for (const char* f : {"CATEGORIE", "PRODUCTNAME", "INVDESCRIPTION", "UNIT", "BRAND", "MODEL", "COLOUR", "FLAVOUR",
                          "ATT_1", "ATT_2", "ATT_3", "ATT_4", "SERIALNUMBER", "CONSIGNMENT", "QLOWWARNING",
                          "SELPERKILOGRAM", "VATINC", "BOM", "ONHOLD", "SOLDNEGATIVE", "DISALLOWRETURN",
                          "EXCHANGEITEM", "SPECIALPRICE", "SPECIALCOST", "PRODUCTID", "PERBARCODE", "PLINKEDFLAG"})
      m.insert(f, QString("P.") + f);
    m.insert("SIZE", "P.\"SIZE\"");
    return m;
  }();
  return map;
}

bool BooleanField(const QString& field) {
  return field == QLatin1String("PERBARCODE") || field == QLatin1String("PLINKEDFLAG");
}

bool TextField(const QString& field) {
  static const QStringList numbers{"COSTPRICE", "RETAILPRICE", "QUANTITY", "LOCATIONTOTAL", "SPECIALPRICE",
                                   "SPECIALCOST", "PRODUCTID"};
  return !numbers.contains(field) && !BooleanField(field);
}

}  // namespace

const QStringList& CountedConditions() {
  static const QStringList texts{" P.STOCKDATE is not null ", " P.STOCKDATE is not null and P.QUANTITY <= 0 ",
                                 " P.STOCKDATE is not null and P.QUANTITY >= 1 ", " P.STOCKDATE is null ",
                                 " P.STOCKDATE is null and P.QUANTITY >= 1 ",
                                 " P.STOCKDATE is null and P.QUANTITY <= 0 "};
  return texts;
}

bool FilterableField(const QString& field) { return FilterExpressions().contains(field.toUpper()); }

RStatement RProductList::Rows() const {
  return {QString::fromLatin1(kColumns) + kLocationTotal + " as LOCATIONTOTAL " + From + OrderBy, Params};
}

RStatement RProductList::Count() const { return {"select count(*) " + From, Params}; }

RProductList ProductList(const RListArgs& a, const RListContext& c, const std::optional<RFilter>& filter) {
  RProductList list;
  QStringList where;
  QVariantList& params = list.Params;
  // Base: a later choice replaces an earlier one.
  QString from = QString(" from PRODUCT P") + kJoins;
  if (!a.ItemCode.isEmpty()) {
    from = QString(" from BARCODE BC join PRODUCT P on P.PRODUCTID = BC.PRODUCTID") + kJoins;
  }
  if (!a.SupplierID.isEmpty()) {
    from = QString(" from RELATEDSUPPP RS join SUPPLIER S on RS.SUPPLIERID = S.SUPPLIERID "
                   "join PRODUCT P on RS.PRODUCTID = P.PRODUCTID") + kJoins;
  }
  if (!a.PriceID.isEmpty()) {
    where << "P.PRICEID = ?";
    params << IdNumber(a.PriceID, "price group");
  }
  if (!a.SpecialID.isEmpty()) {
    where << "P.SPECIALID = ?";
    params << IdNumber(a.SpecialID, "special group");
  }
  if (!a.EcomStatus.isEmpty()) {
    where << "P.ATT_1 = ?";
    params << a.EcomStatus;
  }
  if (!a.NamePattern.isEmpty()) {
    where << "lower(P.PRODUCTNAME) like lower(?)";
    params << a.NamePattern.toLower();
  }
  // With an item code and a supplier the supplier's base has no code rows: the code must still match.
  // The code's start is taken as typed (no wild cards), through the index on the lower-cased code.
  if (!a.ItemCode.isEmpty()) {
    if (!a.SupplierID.isEmpty()) {
      where << "exists (select 1 from BARCODE BC where BC.PRODUCTID = P.PRODUCTID and lower(BC.BARCODE) starting "
               "with ?)";
    } else {
      where << "lower(BC.BARCODE) starting with ?";
    }
    params << a.ItemCode.toLower();
  }
  if (!a.ByDate.isEmpty()) {
    where << "P.PRODUCTDATE >= ? and P.PRODUCTDATE <= ?";
    params << c.SDate.date() << c.EDate.date();
  }
  if (!a.CreditQty.isEmpty()) {
    where << "P.CREDITQTY > ?";
    params << IdNumber(a.CreditQty, "credit quantity");
  }
  if (!a.SupplierID.isEmpty()) {
    where << "RS.SUPPLIERID = ?";
    params << IdNumber(a.SupplierID, "supplier");
  }
  if (!a.CategoryID.isEmpty()) {
    const int id = IdNumber(a.CategoryID, "category");
    if (a.CategoryKind == QLatin1String("1")) {
      where << "P.CATEGORIE in (select CT.CATEGORY from CATEGORY CT where CT.CATGROUP = ?)";
      params << id;
    } else {
      where << "P.CATEGORIE in (select CT.CATEGORY from CATEGORY CT where CT.SUBID = ? or CT.CATEGORYID = ?)";
      params << id << id;
    }
  }
  if (!c.Counted.isEmpty()) {
    if (!CountedConditions().contains(c.Counted))
      throw platform::Exception("The stock-take condition is not one of the program's.");
    where << c.Counted.trimmed();
  }
  if (!a.BelowBaseGP.isEmpty()) {
    where << kBelowBaseGP;
    const double share = c.TaxRate / (100 + c.TaxRate);
    params << share << share << share;
  }
  if (filter) {
    const QString field = filter->Field.toUpper();
    if (!FilterExpressions().contains(field))
      throw platform::Exception("The list cannot be filtered on \"" + filter->Field + "\".");
    static const QStringList ops{"=", "<>", "<", ">", "<=", ">="};
    const QString op = filter->Op.trimmed();
    if (!ops.contains(op)) throw platform::Exception("\"" + filter->Op + "\" is no comparison.");
    const QString expr = FilterExpressions().value(field);
    if (BooleanField(field)) {
      const QString v = filter->Value.trimmed().toLower();
      if (v != QLatin1String("true") && v != QLatin1String("false"))
        throw platform::Exception("\"" + filter->Value + "\" is neither true nor false.");
      where << expr + " " + op + " ?";
      params << (v == QLatin1String("true"));
    } else if (TextField(field)) {
      if (op == QLatin1String("=") && !filter->Exact) {
        where << "lower(" + expr + ") starting with ?";
        params << filter->Value.toLower();
      } else {
        where << "lower(" + expr + ") " + op + " ?";
        params << filter->Value.toLower();
      }
    } else {
      bool ok = false;
      const double v = filter->Value.trimmed().toDouble(&ok);
      if (!ok) throw platform::Exception("\"" + filter->Value + "\" is no number.");
      where << expr + " " + op + " ?";
      params << v;
    }
  }
  list.From = from + (where.isEmpty() ? QString() : " where " + where.join(" and "));
  list.Base = from;
  list.Where = where.join(" and ");
  const bool needsMake = filter && filter->Field.compare("PRODUCER", Qt::CaseInsensitive) == 0;
  list.TotalBase = QString(from).replace(
      kJoins, needsMake ? QStringLiteral(" left join MAKER M on P.MAKERID = M.MAKERID") : QString());
  list.TotalWhere = where.join(" and ");
  list.TotalFrom = list.TotalBase + (where.isEmpty() ? QString() : " where " + list.TotalWhere);
  // A phrase anywhere in the name cannot narrow an index: the products are read in store order and the
  // few found sorted ("|| ''" keeps the name's order), rather than every product fetched in name order.
  const bool phrase = a.NamePattern.startsWith('%');
  const QString byName = phrase ? "P.PRODUCTNAME || ''" : "P.PRODUCTNAME";
  if (!a.ByDate.isEmpty())
    list.OrderBy = " order by P.PRODUCTDATE, P.PRODUCTNAME, P.PRODUCTID";
  else if (c.OrderByCategory)
    list.OrderBy = " order by " + QString(phrase ? "P.CATEGORIE || ''" : "P.CATEGORIE") + ", P.PRODUCTNAME, P.PRODUCTID";
  else
    list.OrderBy = " order by " + byName + ", P.CATEGORIE, P.PRODUCTID";
  // A price or special group's few products are found through their group's index and sorted, not
  // looked for along the whole name index: an expression as the first key keeps that index out of the plan.
  if ((!a.PriceID.isEmpty() || !a.SpecialID.isEmpty()) && a.ByDate.isEmpty())
    list.OrderBy = c.OrderByCategory ? " order by P.CATEGORIE || '', P.PRODUCTNAME, P.PRODUCTID"
                                     : " order by P.PRODUCTNAME || '', P.CATEGORIE, P.PRODUCTID";
  return list;
}

RCalculated CalcFields(const QVariant& retail, const QVariant& cost, const QVariant& quantity, const QString& vatInc,
                       double taxRate) {
  RCalculated r;
  const Currency s = Currency::FromVariant(retail), c = Currency::FromVariant(cost);
  const double q = quantity.isNull() ? 0.0 : quantity.toDouble();
  if (q != 0) {
    const Currency qty = Currency::FromDouble(q);
    r.Value = s * qty;
    r.CostValue = c * qty;
  }
  // The grid's own GP, unlike the report fields' (Get_GP): none without a cost, VAT and taxes both taken
  // out of an inclusive price, three decimals.
  if (s.ToDouble() == 0 || c.ToDouble() == 0) return r;
  double net = s.ToDouble();
  if (vatInc == QLatin1String("yes")) net = money::ExclVat(net, 1, taxRate);
  if (net == 0) return r;
  const double gp = std::round((net - c.ToDouble()) / net * 100 * 10000) / 10000;
  r.Gp = std::round(gp * 1000) / 1000;
  return r;
}

QColor RowColour(const QSqlRecord& row, const RRowColours& colours) {
  const auto text = [&](const char* f) { return row.value(f).toString(); };
  QColor c;
  if (text("BOM") == QLatin1String("yes")) c = colours.Quelto;
  if (row.value("PLINKEDFLAG").toBool()) c = Qt::yellow;
  if (text("MAKETYPE") == QLatin1String("consists")) c = QColor(0, 255, 0);
  if (text("ONHOLD") == QLatin1String("yes")) c = Qt::red;
  if (text("CONSIGNMENT") == QLatin1String("yes")) c = colours.Totals;
  if (text("UNIT") == QLatin1String("uos")) c = QColor(192, 192, 192);
  if (text("ATT_2").toLower() == QLatin1String("discontinued")) c = QColor(255, 192, 203);
  return c;
}

QList<int> ShiftRange(int& anchor, int clicked) {
  QList<int> marked;
  while (anchor != clicked) {
    marked << anchor;
    anchor += anchor < clicked ? 1 : -1;
  }
  return marked;
}

stock::RStockValue CostSellingInList(const QSqlDatabase& db, const RProductList& list, const QString& sellingColumn,
                                     double taxRate) {
  const QString column = sellingColumn.trimmed().toUpper();
  if (!stock::IsSellingPriceColumn(column))
    throw platform::Exception("Stock cannot be valued at \"" + sellingColumn + "\".");
  // The list shows the cost and the retail price at three decimals: valued as shown.
  const QString sell = column == QLatin1String("RETAILPRICE") ? "cast(P.RETAILPRICE as decimal(10,3))" : "P." + column;
  // The listed rows' own quantities, then their location rows, each in one pass: a row's value is linear
  // in its holding, so the two add up to its value at its whole holding.
  const QString shownCost = "cast(P.COSTPRICE as decimal(10,3))";
  const QString own = "select count(*), " + stock::ShownTotalColumns(shownCost, sell, "P.QUANTITY") + list.TotalFrom;
  const QString located = "select 0, " + stock::ShownTotalColumns(shownCost, sell, "LQ.QUANTITY") +
                          " from LOCATION LQ, " + list.TotalBase.mid(list.TotalBase.indexOf("from ") + 5) +
                          " where LQ.TABLEID = P.PRODUCTID" +
                          (list.TotalWhere.isEmpty() ? QString() : " and " + list.TotalWhere);
  QVariantList params = list.Params;
  params += list.Params;
  QSqlQuery q = ExecSql(db, own + " union all " + located, params);
  return stock::ShownTotalsOfRows(q, taxRate);
}

QString UploadAnswer(const QString& answer) {
  if (answer.isEmpty()) return {};
  QString error;
  const QJsonDocument doc = platform::ReadJson(answer, &error);
  if (!error.isEmpty()) return {};
  if (!doc.isObject()) throw platform::Exception("The online store's answer is not a JSON object: " + answer);
  const QJsonObject o = doc.object();
  if (o.value("status").toString().toUpper() != QLatin1String("OK")) return {};
  const QJsonValue response = o.value("response");
  return response.isString() ? response.toString() : QString();
}

QString EncodedPicture(const QByteArray& bytes) {
  const QByteArray b64 = bytes.toBase64();
  QByteArray lines;
  for (qsizetype i = 0; i < b64.size(); i += 76) {
    if (i) lines += "\r\n";
    lines += b64.mid(i, 76);
  }
  return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(lines)));
}

QList<TColumn> DefaultColumns() {
  const auto L = TAlignment::taLeftJustify;
  const auto R = TAlignment::taRightJustify;
  struct C {
    const char* field;
    const char* title;
    int width;
    TAlignment align;
    int decimals;
  };
  static const C cols[] = {
      {"CATEGORIE", "Category", 110, L, -1},         {"PRODUCTNAME", "Product Name", 220, L, -1},
      {"QUANTITY", "Main Store Qty", 105, R, -1},    {"LOCATIONTOTAL", "Total Holding Qty", 120, R, -1},
      {"COSTPRICE", "Cost Price", 80, R, 2},         {"RETAILPRICE", "Retail Price", 80, R, 2},
      {"CostValue", "Cost Value", 85, R, 2},         {"value", "Retail Value", 85, R, 2},
      {"gp", "GP%", 60, R, -1},                      {"BaseGP", "Base GP %", 70, R, 2},
      {"BOM", "BOM", 40, L, -1},                     {"CONSIGNMENT", "Consignment", 80, L, -1},
      {"WHOLESALE", "Wholesale 1", 80, R, 2},        {"OTHER", "Wholesale 2", 80, R, 2},
      {"OTHER2", "Wholesale 3", 80, R, 2},           {"RRP_1", "RRP", 70, R, 2},
      {"QLOWWARNING", "Qty Warn", 60, L, -1},        {"QUANTITYTOTAL", "Qty Added", 70, R, -1},
      {"DATESOLD", "Date Last sold", 120, L, -1},    {"INVDATE", "Invoice Date", 85, L, -1},
      {"PRODUCTDATE", "PRODUCTDATE", 85, L, -1},     {"INVDESCRIPTION", "Invoice description", 160, L, -1},
      {"UNIT", "UNIT", 45, L, -1},                   {"SELPERKILOGRAM", "Sold per qty", 75, L, -1},
      {"CASESIZE", "Case Size", 65, R, -1},          {"SPECIALCOST", "Special Cost", 80, R, 2},
      {"PER_RETAIL_VAR", "Special Disc%", 85, R, -1}, {"SPECIALPRICE", "Special Retail", 85, R, 2},
      {"CREDITQTY", "Credits O/S", 75, R, -1},       {"STOCKDATE", "Counted", 85, L, -1},
      {"VATINC", "Incl VAT", 60, L, -1},             {"QLOWINDICATOR", "Low Ind", 60, R, -1},
      {"PRODUCER", "Product Makes", 110, L, -1},     {"ALLOWCLIENTDISC", "Allow Client Disc", 100, L, -1},
      {"VOLUME_CONSTRAINT", "Volume Constraint", 110, R, -1}, {"PRODUCTID", "PID", 55, R, -1},
      {"ONHOLD", "On Hold", 60, L, -1},              {"BAR_CODE", "Barcode", 110, L, -1},
      {"STOCK_CODE", "Item code", 90, L, -1},        {"PART_NUMBER", "Part number", 90, L, -1},
      {"COST_CODE", "Bin Location", 90, L, -1},      {"SOLDNEGATIVE", "Sold On Neg Qty", 95, L, -1},
      {"MODIFIERCOST", "Modifier Cost", 85, L, -1},  {"GUID", "GUID", 120, L, -1},
      {"BRAND", "BRAND", 80, L, -1},                 {"MODEL", "MODEL", 80, L, -1},
      {"COLOUR", "COLOUR", 70, L, -1},               {"SIZE", "SIZE", 60, L, -1},
      {"FLAVOUR", "FLAVOUR", 70, L, -1},             {"ATT_1", "Ecom Status", 85, L, -1},
      {"ATT_2", "Status", 85, L, -1},                {"ATT_3", "VAT Rate", 70, L, -1},
      {"ATT_4", "ATT_4", 70, L, -1},                 {"OR_SET_TO", "Limit Orders", 85, R, -1},
      {"OR_REMAIN", "Ord Qty Remain", 95, R, -1},
  };
  QList<TColumn> list;
  for (const C& c : cols) list << TColumn{c.field, c.title, c.width, c.align, c.decimals};
  return list;
}

const QStringList& SearchFields() {
  static const QStringList fields{"PRODUCTNAME",  "QUANTITY",       "RETAILPRICE", "COSTPRICE",     "SPECIALPRICE",
                                  "SPECIALCOST",  "UNIT",           "SELPERKILOGRAM", "PERBARCODE", "CONSIGNMENT",
                                  "BOM",          "ONHOLD",         "PLINKEDFLAG", "VATINC",        "SOLDNEGATIVE",
                                  "LOCATIONTOTAL", "QLOWWARNING",   "DISALLOWRETURN", "EXCHANGEITEM", "BRAND",
                                  "MODEL",        "COLOUR",         "SIZE",        "FLAVOUR",       "STATUS",
                                  "VAT RATE"};
  return fields;
}

// ---- the rows of the grid ----

TInventoryRows::TInventoryRows(const QList<TColumn>* columns, QObject* parent)
    : QAbstractTableModel(parent), fColumns(columns) {
  MapColumns();
}

QList<QSqlRecord> TInventoryRows::ReadPage(qint64 first, int count) const {
  TFDQuery q(&dmDBConnection->QueltoDBConnection);
  q.Transaction = &dmDBConnection->MainTransaction;
  const RStatement s = fList.Rows();
  q.SQL = s.Sql;
  q.Params = s.Params;
  return q.Page(first, count);
}

QList<TInventoryRows::RNearPart> TInventoryRows::NearParts(int productId, bool before) const {
  const RSortKey& key = fList.Key;
  QList<RNearPart> parts;
  if (key.Source.isEmpty()) return parts;
  // The product's own key, bound to the reads below: compared with a value, the key's index finds the
  // first row at once (compared with another stream's, Firebird reads and sorts the whole list).
  QSqlQuery n = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                        "select first 1 " + key.Source + " from PRODUCT P" + kJoins + " where P.PRODUCTID = ?",
                        {productId});
  if (!n.next()) return parts;
  const QVariant value = n.value(0);
  // Empty keys come first going up and last going down.
  const bool empty = value.isNull();
  const bool down = key.Descending;
  // Comparisons in the list's direction.
  const QString gt = down ? "<" : ">", ge = down ? "<=" : ">=", lt = down ? ">" : "<";
  const QString K = key.Source;
  const auto part = [&](const QString& where, const QVariantList& params, bool reversed) {
    const bool desc = down != reversed;
    const QString dir = desc ? " desc" : " asc";
    return RNearPart{where, params, " order by " + K + dir + ", P.PRODUCTID" + dir, desc};
  };
  // The keys beyond the product's, going on (after) or back (before).
  const auto beyond = [&](bool back) {
    const bool up = down == back;  // towards greater keys
    const double next = KeyStep(value, up);
    if (std::isnan(next)) return part(K + " " + (back ? lt : gt) + " ?", {value}, back);
    return part(K + " " + (up ? ">=" : "<=") + " ?", {next}, back);
  };
  // The stretches of the list to read, nearest first: each walks the key's index from the product's own
  // key: the rows of that key, then the keys beyond it, then the empty keys.
  if (!before) {
    if (!empty) {
      parts << part(K + " = ? and P.PRODUCTID " + ge + " ?", {value, productId}, false);
      parts << beyond(false);
      if (down) parts << part(K + " is null", {}, false);
    } else {
      parts << part(K + " is null and P.PRODUCTID " + ge + " ?", {productId}, false);
      if (!down) parts << part(K + " is not null", {}, false);
    }
  } else {
    if (!empty) {
      parts << part(K + " = ? and P.PRODUCTID " + lt + " ?", {value, productId}, true);
      parts << beyond(true);
      if (!down) parts << part(K + " is null", {}, true);
    } else {
      parts << part(K + " is null and P.PRODUCTID " + lt + " ?", {productId}, true);
      if (down) parts << part(K + " is not null", {}, true);
    }
  }
  return parts;
}

double TInventoryRows::KeyStep(const QVariant& value, bool up) const {
  // The next value a plain column of whole or floating-point numbers can hold: "beyond" becomes "at or
  // beyond it", a bound the key's index starts from at once (a strict bound walks every row of the key).
  static const QRegularExpression plain("^P\\.([A-Z_0-9]+)$");
  const QRegularExpressionMatch m = plain.match(fList.Key.Source);
  if (!m.hasMatch() || value.isNull()) return std::numeric_limits<double>::quiet_NaN();
  static QMutex lock;
  static QHash<QString, int> types;  // by store and column: 1 whole, 2 single, 3 double, 0 other
  const QString at = dmDBConnection->QueltoDBConnection.Database + "|" + m.captured(1);
  int type = -1;
  {
    QMutexLocker l(&lock);
    type = types.value(at, -1);
  }
  if (type < 0) {
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                          "select F.RDB$FIELD_TYPE, coalesce(F.RDB$FIELD_SCALE, 0) from RDB$RELATION_FIELDS RF join "
                          "RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE where RF.RDB$RELATION_NAME = 'PRODUCT' "
                          "and RF.RDB$FIELD_NAME = ?",
                          {m.captured(1)});
    type = 0;
    if (q.next()) {
      const int t = q.value(0).toInt(), scale = q.value(1).toInt();
      type = scale != 0 ? 0 : (t == 7 || t == 8 || t == 16) ? 1 : t == 10 ? 2 : t == 27 ? 3 : 0;
    }
    QMutexLocker l(&lock);
    types.insert(at, type);
  }
  bool ok = false;
  const double v = value.toDouble(&ok);
  if (!ok) return std::numeric_limits<double>::quiet_NaN();
  const double inf = up ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
  switch (type) {
    case 1: return up ? v + 1 : v - 1;
    case 2: return double(std::nextafter(float(v), float(inf)));
    case 3: return std::nextafter(v, inf);
    default: return std::numeric_limits<double>::quiet_NaN();
  }
}

QString TInventoryRows::KeyIndex(bool desc) const {
  // A plain column of the product with an index on it and the product id, in that direction.
  static const QRegularExpression plain("^P\\.([A-Z_0-9]+)$");
  const QRegularExpressionMatch m = plain.match(fList.Key.Source);
  if (!m.hasMatch()) return {};
  const QString column = m.captured(1);
  static QMutex lock;
  static QHash<QString, QString> found;  // by store, column and direction
  const QString store = dmDBConnection->QueltoDBConnection.Database;
  const QString at = store + "|" + column + (desc ? "|d" : "|a");
  {
    QMutexLocker l(&lock);
    if (found.contains(at)) return found.value(at);
  }
  QString name;
  QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                        "select first 1 trim(I.RDB$INDEX_NAME) from RDB$INDICES I where I.RDB$RELATION_NAME = 'PRODUCT' "
                        "and coalesce(I.RDB$INDEX_TYPE, 0) = ? and coalesce(I.RDB$INDEX_INACTIVE, 0) = 0 and "
                        "I.RDB$SEGMENT_COUNT = 2 and exists (select 1 from RDB$INDEX_SEGMENTS S where "
                        "S.RDB$INDEX_NAME = I.RDB$INDEX_NAME and S.RDB$FIELD_POSITION = 0 and S.RDB$FIELD_NAME = ?) "
                        "and exists (select 1 from RDB$INDEX_SEGMENTS S where S.RDB$INDEX_NAME = I.RDB$INDEX_NAME and "
                        "S.RDB$FIELD_POSITION = 1 and S.RDB$FIELD_NAME = 'PRODUCTID')",
                        {desc ? 1 : 0, column});
  if (q.next()) name = q.value(0).toString();
  QMutexLocker l(&lock);
  found.insert(at, name);
  return name;
}

QString TInventoryRows::WhereAnd() const {
  return fList.Where.isEmpty() ? QString(" where ") : " where (" + fList.Where + ") and ";
}

QList<int> TInventoryRows::NearIds(int productId, bool before, int count) const {
  QList<int> ids;
  // On all products, sorted on a column with its index: the index walked by plan. Left to itself,
  // Firebird may also mark every product on one side of the product id through the primary key first,
  // where the index's figures are older than the store's rows.
  static const QRegularExpression joined("\\b[MR]\\.");
  const bool plain = fList.Base == QString(" from PRODUCT P") + kJoins && !fList.Where.contains(joined);
  for (const RNearPart& part : NearParts(productId, before)) {
    if (ids.size() >= count) break;
    QVariantList params{count - int(ids.size())};
    params += fList.Params + part.Params;
    const QString index = plain ? KeyIndex(part.Desc) : QString();
    const QString sql = index.isEmpty() ? "select first ? P.PRODUCTID " + fList.Base + WhereAnd() + part.Where + part.Order
                                        : "select first ? P.PRODUCTID from PRODUCT P" + WhereAnd() + part.Where +
                                              " plan (P order " + index + ")" + part.Order;
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(), sql, params);
    while (q.next()) ids << q.value(0).toInt();
  }
  return ids;
}

QList<QSqlRecord> TInventoryRows::ReadNear(int productId, bool before, int count) const {
  QList<QSqlRecord> rows;
  if (fList.Key.Source.isEmpty() || count <= 0) return rows;
  // A page: the products' ids alone first (each stretch a short statement), then their rows in one read.
  // A long stretch (the rows above, read all at once) is read whole.
  if (count <= kMaxNearIds) {
    rows = ReadRows(NearIds(productId, before, count));
    if (before) std::reverse(rows.begin(), rows.end());
    return rows;
  }
  for (const RNearPart& part : NearParts(productId, before)) {
    if (rows.size() >= count) break;
    TFDQuery q(&dmDBConnection->QueltoDBConnection);
    q.Transaction = &dmDBConnection->MainTransaction;
    q.SQL = QString::fromLatin1(kColumns) + kLocationTotal + " as LOCATIONTOTAL " + fList.Base + WhereAnd() +
            part.Where + part.Order;
    q.Params = fList.Params + part.Params;
    rows += q.Page(0, count - int(rows.size()));
  }
  return rows;
}

QList<QSqlRecord> TInventoryRows::ReadRows(const QList<int>& ids) const {
  if (ids.isEmpty()) return {};
  QStringList marks;
  QVariantList params = fList.Params;
  for (int id : ids) {
    marks << "?";
    params << id;
  }
  TFDQuery q(&dmDBConnection->QueltoDBConnection);
  q.Transaction = &dmDBConnection->MainTransaction;
  q.SQL = QString::fromLatin1(kColumns) + kLocationTotal + " as LOCATIONTOTAL " + fList.Base + WhereAnd() +
          "P.PRODUCTID in (" +
          marks.join(", ") + ")" + fList.OrderBy;
  q.Params = params;
  return q.Page(0, std::numeric_limits<int>::max() - 1);
}

QList<TInventoryRows::RRow> TInventoryRows::Prepared(const QList<QSqlRecord>& rows) const {
  QList<RRow> out;
  out.reserve(rows.size());
  for (const QSqlRecord& row : rows) {
    RRow r{row, {}, RowColour(row, Colours)};
    try {
      r.Calc = CalcFields(row.value("RETAILPRICE"), row.value("COSTPRICE"), row.value("QUANTITY"),
                          row.value("VATINC").toString(), TaxRate);
    } catch (const std::exception& e) {
      if (OnCalcError) OnCalcError(QString::fromLocal8Bit(e.what()) + " " + row.value("PRODUCTNAME").toString());
    }
    out << r;
  }
  return out;
}

QList<QSqlRecord> TInventoryRows::ReadAfterLast(int count) const {
  // From the last row's product on, less the rows of it already read (one product can be listed twice).
  const int last = fRows.last().Record.value("PRODUCTID").toInt();
  int run = 0;
  for (int r = int(fRows.size()) - 1; r >= 0 && fRows[r].Record.value("PRODUCTID").toInt() == last; --r) ++run;
  QList<QSqlRecord> rows = ReadNear(last, false, count + run);
  int drop = 0;
  while (drop < run && drop < rows.size() && rows[drop].value("PRODUCTID").toInt() == last) ++drop;
  rows.remove(0, drop);
  return rows;
}

QList<QSqlRecord> TInventoryRows::ReadAboveFirst(int count, bool& atStart) const {
  QList<QSqlRecord> rows = ReadNear(fRows.first().Record.value("PRODUCTID").toInt(), true, count);
  atStart = rows.size() < count;
  // A full page may end inside the rows of one product listed twice: those wait for the next page.
  if (!atStart) {
    const int farthest = rows.last().value("PRODUCTID").toInt();
    int keep = int(rows.size());
    while (keep > 0 && rows[keep - 1].value("PRODUCTID").toInt() == farthest) --keep;
    if (keep > 0) rows.resize(keep);
  }
  std::reverse(rows.begin(), rows.end());
  return rows;
}

void TInventoryRows::Prepend(const QList<QSqlRecord>& rows) {
  if (rows.isEmpty()) return;
  QList<RRow> more = Prepared(rows);
  beginInsertRows(QModelIndex(), 0, int(more.size()) - 1);
  more += fRows;
  fRows = std::move(more);
  endInsertRows();
}

void TInventoryRows::Append(const QList<QSqlRecord>& rows) {
  if (rows.isEmpty()) return;
  const int from = int(fRows.size());
  QList<RRow> more = Prepared(rows);
  beginInsertRows(QModelIndex(), from, from + int(more.size()) - 1);
  fRows += more;
  endInsertRows();
}

void TInventoryRows::Open(const RProductList& list) {
  const RProductList previous = fList;
  fList = list;
  const int shown = RowsShown ? RowsShown() : 0;
  const int first = shown > 0 ? std::min(kPageSize, shown + 1) : kPageSize;
  QList<QSqlRecord> rows;
  try {
    rows = ReadPage(0, first);
  } catch (...) {
    fList = previous;
    throw;
  }
  beginResetModel();
  fRows = Prepared(rows);
  fOpen = true;
  fAtStart = true;
  fExhausted = fRows.size() < first;
  MapColumns();
  endResetModel();
}

void TInventoryRows::Clear() {
  beginResetModel();
  fRows.clear();
  fOpen = false;
  fExhausted = true;
  fAtStart = true;
  endResetModel();
}

int TInventoryRows::FetchAbove() {
  if (fAtStart || fRows.isEmpty()) return 0;
  QList<QSqlRecord> above;
  bool atStart = false;
  try {
    above = ReadAboveFirst(kPageSize, atStart);
  } catch (const std::exception&) {
    return 0;  // scrolling shows no message: the next scroll or search reads again
  }
  fAtStart = atStart;
  Prepend(above);
  return int(above.size());
}

bool TInventoryRows::FetchTo(int row) {
  // A row's number counts from the list's first row: the rows above a stretch come first.
  if (row >= fRows.size() && !fAtStart) {
    QList<QSqlRecord> above;
    bool atStart = false;
    try {
      above = ReadAboveFirst(std::numeric_limits<int>::max() - 1, atStart);
    } catch (const std::exception&) {
      return false;
    }
    fAtStart = true;
    Prepend(above);
  }
  // Far beyond the rows read: the rest up to it in one read, not a statement per page.
  if (row >= fRows.size() + kPageSize && canFetchMore(QModelIndex())) {
    const int want = ((row + 1 - int(fRows.size()) + kPageSize - 1) / kPageSize) * kPageSize;
    QList<QSqlRecord> more;
    try {
      more = fList.Key.Source.isEmpty() || fRows.isEmpty() ? ReadPage(fRows.size(), want) : ReadAfterLast(want);
    } catch (const std::exception&) {
      fExhausted = true;
      return false;
    }
    fExhausted = more.size() < want;
    Append(more);
  }
  while (row >= fRows.size() && canFetchMore(QModelIndex())) fetchMore(QModelIndex());
  return row < fRows.size();
}

int TInventoryRows::Window(int productId) {
  // A screenful each way (a page when nothing is shown), their rows in one read.
  const int shown = RowsShown ? RowsShown() : 0;
  const int each = shown > 0 ? std::min(kPageSize, shown + 1) : kPageSize;
  const QList<int> from = NearIds(productId, false, each);
  if (from.isEmpty() || from.first() != productId) {
    // Not listed; or listed, and its key did not compare equal once read back: then from the top.
    QVariantList params = fList.Params;
    params << productId;
    const QString listed = "select first 1 1 " + fList.Base + WhereAnd() + "P.PRODUCTID = ?";
    if (!ExecSql(dmDBConnection->QueltoDBConnection.Db(), listed, params).next()) return -1;
    throw platform::Exception("The product's place in the list was not found.");
  }
  QList<int> ids = NearIds(productId, true, each);
  const bool atStart = ids.size() < each;
  std::reverse(ids.begin(), ids.end());
  const QList<QSqlRecord> rows = ReadRows(ids + from);
  int at = 0;
  while (at < rows.size() && rows[at].value("PRODUCTID").toInt() != productId) ++at;
  if (at >= rows.size()) throw platform::Exception("The product's place in the list was not found.");
  beginResetModel();
  fOpen = true;
  fAtStart = atStart;
  fExhausted = from.size() < each;
  fRows = Prepared(rows);
  MapColumns();
  endResetModel();
  return at;
}

int TInventoryRows::OpenAt(const RProductList& list, int productId) {
  if (!list.Key.Source.isEmpty() && productId > 0) {
    const RProductList previous = fList;
    fList = list;
    try {
      const int at = Window(productId);
      if (at >= 0) return at;
    } catch (const std::exception&) {
    }
    fList = previous;
  }
  Open(list);
  return RowOf(productId);
}

int TInventoryRows::RowOf(int productId) {
  for (int r = 0; r < fRows.size(); ++r)
    if (fRows[r].Record.value("PRODUCTID").toInt() == productId) return r;
  if (!fOpen) return -1;
  if (!fList.Key.Source.isEmpty()) {
    // Sorted on one key: the rows near the product, nothing before them.
    try {
      return Window(productId);
    } catch (const std::exception&) {
      // Read on from the top below.
    }
  }
  // Not read yet: its place in the list's order, then the rows up to it.
  if (!fExhausted && fAtStart) {
    try {
      QVariantList params = fList.Params;
      params << productId;
      QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                            "select min(RN_) from (select P.PRODUCTID as PID_, row_number() over (" + fList.OrderBy +
                                ") as RN_ " + fList.From + ") where PID_ = ?",
                            params);
      if (!q.next() || q.value(0).isNull()) return -1;
      const int at = q.value(0).toInt() - 1;
      if (at >= 0 && FetchTo(at) && fRows[at].Record.value("PRODUCTID").toInt() == productId) return at;
    } catch (const std::exception&) {
      // Read on page by page below.
    }
  }
  for (int r = 0;; ++r) {
    if (r >= fRows.size() && !FetchTo(r)) return -1;
    if (fRows[r].Record.value("PRODUCTID").toInt() == productId) return r;
  }
}

QVariant TInventoryRows::Value(int row, const QString& field) const {
  if (row < 0 || row >= fRows.size()) return QVariant();
  const RRow& r = fRows[row];
  if (field == QLatin1String("value")) return r.Calc.Value.ToVariant();
  if (field == QLatin1String("CostValue")) return r.Calc.CostValue.ToVariant();
  if (field == QLatin1String("gp")) return r.Calc.Gp;
  const int i = r.Record.indexOf(field);
  return i < 0 ? QVariant() : r.Record.value(i);
}

void TInventoryRows::MapColumns() {
  fFieldOfColumn.clear();
  fCalcOfColumn.clear();
  fDecimals.clear();
  for (const TColumn& c : *fColumns) {
    const QString f = c.FieldName;
    const int calc = f.compare("value", Qt::CaseInsensitive) == 0       ? 1
                     : f.compare("CostValue", Qt::CaseInsensitive) == 0 ? 2
                     : f.compare("gp", Qt::CaseInsensitive) == 0        ? 3
                                                                        : 0;
    fCalcOfColumn << calc;
    fFieldOfColumn << (fRows.isEmpty() || calc ? -1 : fRows.first().Record.indexOf(f));
    fDecimals << c.Decimals;
  }
}

void TInventoryRows::ColumnsChanged() {
  beginResetModel();
  MapColumns();
  endResetModel();
}

int TInventoryRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(fRows.size()); }
int TInventoryRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(fColumns->size());
}

QVariant TInventoryRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= fRows.size() || index.column() >= fFieldOfColumn.size()) return {};
  const int column = index.column();
  const RRow& row = fRows[index.row()];
  switch (role) {
    case Qt::DisplayRole: {
      switch (fCalcOfColumn[column]) {
        case 1: return row.Calc.Value.Format(2);
        case 2: return row.Calc.CostValue.Format(2);
        case 3: return QString::number(row.Calc.Gp, 'f', 3);
        default: break;
      }
      const int field = fFieldOfColumn[column];
      if (field < 0) return {};
      const QVariant v = row.Record.value(field);
      if (v.isNull()) return {};
      if (fDecimals[column] >= 0) return Currency::FromVariant(v).Format(fDecimals[column]);
      if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
      if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 12);
      return v;
    }
    case Qt::FontRole:
      if ((*fColumns)[column].FieldName.compare("PRODUCTNAME", Qt::CaseInsensitive) == 0) {
        QFont f;
        f.setBold(true);
        return f;
      }
      return {};
    case Qt::TextAlignmentRole: {
      const TAlignment a = (*fColumns)[column].Alignment;
      return a == TAlignment::taRightJustify ? int(Qt::AlignRight | Qt::AlignVCenter)
             : a == TAlignment::taCenter     ? int(Qt::AlignCenter)
                                             : int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
      return row.Colour.isValid() ? QVariant(row.Colour) : QVariant();
    default:
      return {};
  }
}

QVariant TInventoryRows::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < fColumns->size())
    return (*fColumns)[section].Caption;
  return QAbstractTableModel::headerData(section, orientation, role);
}

bool TInventoryRows::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && fOpen && !fExhausted;
}

void TInventoryRows::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  QList<QSqlRecord> more;
  try {
    // A sorted list reads on after its last row by the key: a stretch's place in the list is not counted.
    more = fList.Key.Source.isEmpty() || fRows.isEmpty() ? ReadPage(fRows.size(), kPageSize) : ReadAfterLast(kPageSize);
  } catch (const std::exception&) {
    // Scrolling cannot show a message: the list stops here and the next search reads again.
    fExhausted = true;
    return;
  }
  fExhausted = more.size() < kPageSize;
  Append(more);
}

}  // namespace inventory

namespace inventory {

namespace {
QString SortSource(const QString& field) {
  const QString f = field.trimmed().toUpper();
  static const QStringList calculated{"VALUE", "COSTVALUE", "GP"};
  bool known = false;
  if (!calculated.contains(f))
    for (const TColumn& c : DefaultColumns()) known = known || c.FieldName.compare(f, Qt::CaseInsensitive) == 0;
  if (!known) throw platform::Exception("The list cannot be sorted by \"" + field + "\".");
  // By the column's source, not its alias: ordered by an alias, Firebird works out every column of every
  // row before sorting, the look-ups of each row's codes and holdings too; by the source only the one.
  static const QMap<QString, QString> sources = [] {
    QMap<QString, QString> m{{"LOCATIONTOTAL", kLocationTotal},
                             {"PER_RETAIL_VAR", "iif(P.RETAILPRICE = 0, 0, (P.SPECIALPRICE - P.RETAILPRICE) / "
                                                "P.RETAILPRICE * 100)"},
                             {"PRODUCER", "M.PRODUCER"},
                             {"OR_SET_TO", "R.OR_SET_TO"},
                             {"OR_REMAIN", "R.OR_REMAIN"},
                             {"SIZE", "P.\"SIZE\""}};
    const QList<std::pair<const char*, const char*>> codes{
        {"BAR_CODE", "Bar C"}, {"STOCK_CODE", "Stock C"}, {"PART_NUMBER", "Part N"}, {"COST_CODE", "Cost C"}};
    for (const auto& [alias, type] : codes)
      m.insert(alias, QString("(select first 1 B.BARCODE from BARCODE B where B.PRODUCTID = P.PRODUCTID and "
                              "B.\"TYPE\" = '%1' order by B.BARCODEID)")
                          .arg(type));
    return m;
  }();
  return sources.value(f, "P." + f);
}
}  // namespace

// The product id follows the key's direction, so that one index on both serves either.
QString SortOrder(const QString& field, bool ascending) {
  const QString dir = ascending ? "asc" : "desc";
  return QString(" order by %1 %2, P.PRODUCTID %2").arg(SortSource(field), dir);
}

void SortBy(RProductList& list, const QString& field, bool ascending) {
  list.OrderBy = SortOrder(field, ascending);
  list.Key = {SortSource(field), !ascending};
}

}  // namespace inventory
