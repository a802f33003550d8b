#include "pos/catalogue/ProductFinder.h"

#include <QtSql/QSqlField>

#include <limits>

#include "datamanager/ProductCodes.h"
#include "platform/Exception.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/ProductRowSql.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"
#include "shared/FDConnection.h"

namespace finder {

namespace {

QString NamedSql(const char* module, const char* name) {
  for (const RNamedQuery& q : NamedQueryCatalogue())
    if (qstrcmp(q.Module, module) == 0 && qstrcmp(q.Name, name) == 0) return QString::fromUtf8(q.SQL);
  throw platform::Exception(QStringLiteral("%1.%2 is not a named query").arg(module, name));
}

// A data-module statement with its ":name" places made "?" and their values in place order, so that a
// filter can wrap it with places of its own.
RStatement Positional(const QString& sql, const QHash<QString, QVariant>& values) {
  RStatement s;
  for (int i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    if (c == '\'' || c == '"') {
      const int end = sql.indexOf(c, i + 1);
      const int stop = end < 0 ? int(sql.size()) : end + 1;
      s.Sql += sql.mid(i, stop - i);
      i = stop - 1;
    } else if (c == ':' && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == '_')) {
      int j = i + 1;
      while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == '_' || sql[j] == '$')) ++j;
      const QString name = sql.mid(i + 1, j - i - 1).toUpper();
      if (!values.contains(name)) throw platform::Exception("No value for the place :" + name);
      s.Sql += '?';
      s.Params << values.value(name);
      i = j - 1;
    } else {
      s.Sql += c;
    }
  }
  return s;
}

// The product list's columns for the finder's own searches: the same row, with the product's first code of
// each kind read from its row of PRODUCTCODES, kept packed by the store, in one column that the rows unpack
// (kPackedCodes). The make look-ups walk I_MAKE_PID_LINKID and I_MAKE_LINK_LINKID in key order, each behind
// one probe of its index (most products are in no make row); the pack and the case are read only for a
// product that is a part of a make row at all, in one packed column (kPackedLinks, each part "1" and its text
// or "0" for none). The rows are made in a derived table (kInnerColumns, its FROM and WHERE and ORDER BY
// after it) whose quantity, with its locations, the outer list (kOuterColumns) reads once for the quantity
// and once for the suggested order.
const QString kInnerColumns = QStringLiteral(
    "P.PRODUCTID, P.PRODUCTNAME, P.INVDESCRIPTION, P.CATEGORIE, P.CASESIZE, P.COSTPRICE, P.VATINC, P.UNIT,\n"
    " P.WHOLESALE, P.OTHER, P.OTHER2, P.RETAILPRICE, P.SELPERKILOGRAM, P.ATT_2,\n"
    " P.ATT_4, P.BOM, P.PLINKEDFLAG, P.ONHOLD, P.CONSIGNMENT, P.MAX_QTY,\n"
    " " QUELTO_PRODUCT_QUANTITY_SQL " as QUANTITY,\n"
    " (select C.PC_PACKED from PRODUCTCODES C where C.PC_PRODUCTID = P.PRODUCTID) as PACKEDCODES,\n"
    " case when exists (select 1 from MAKE E where E.PRODUCTID = P.PRODUCTID) then\n"
    "  (select first 1 M.MAKETYPE from MAKE M where M.PRODUCTID = P.PRODUCTID order by M.LINKID) end as MAKETYPE,\n"
    " case when exists (select 1 from MAKE G where G.PRODUCTLINK = P.PRODUCTID) then\n"
    "  coalesce('1' || (select first 1 M.USER_NOTE from MAKE M where upper(M.MAKETYPE) = 'CONSISTS' and\n"
    "   M.PRODUCTLINK = P.PRODUCTID order by M.LINKID), '0') || ascii_char(31) ||\n"
    "  coalesce('1' || (select first 1 C.USER_NOTE from MAKE C where upper(C.MAKETYPE) = 'CONSISTS' and C.PRODUCTLINK =\n"
    "   (select first 1 M.PRODUCTID from MAKE M where upper(M.MAKETYPE) = 'CONSISTS' and M.PRODUCTLINK = P.PRODUCTID\n"
    "    and exists (select 1 from MAKE X where X.PRODUCTLINK = M.PRODUCTID and upper(X.MAKETYPE) = 'CONSISTS')\n"
    "    order by M.LINKID)\n"
    "   order by C.LINKID), '0') end as PACKEDLINKS");
const QString kOuterColumns = QStringLiteral(
    "Q.PRODUCTID, Q.PRODUCTNAME, Q.INVDESCRIPTION, Q.CATEGORIE, Q.CASESIZE, Q.COSTPRICE, Q.VATINC, Q.UNIT,\n"
    " Q.WHOLESALE, Q.OTHER, Q.OTHER2, cast(Q.RETAILPRICE as decimal(15,2)) as RETAILPRICE, Q.SELPERKILOGRAM, Q.ATT_2,\n"
    " Q.ATT_4, Q.BOM, Q.PLINKEDFLAG, Q.ONHOLD, Q.CONSIGNMENT, Q.MAX_QTY, cast(Q.QUANTITY as decimal(10,2)) as QUANTITY,\n"
    " maxvalue(coalesce(Q.MAX_QTY, 0) - Q.QUANTITY, 0) as SUGGESTEDORDER, Q.PACKEDCODES, Q.MAKETYPE,\n"
    " Q.PACKEDLINKS");
// The finder's row over `PRODUCT P` as `from` (its FROM, WHERE and ORDER BY) lists it.
QString FinderRows(const QString& from) {
  return "select " + kOuterColumns + "\nfrom (select " + kInnerColumns + "\nfrom " + from + ") Q";
}
const QString kPackedCodes = QStringLiteral("PACKEDCODES");
const char* const kCodeFields[] = {"BAR_CODE", "STOCK_CODE", "PART_NUMBER", "COST_CODE"};
constexpr int kCodeKeyWidth = kPackedCodeKeyWidth;

const QString kPackedLinks = QStringLiteral("PACKEDLINKS");
const char* const kLinkFields[] = {"THEPACK", "THECASE"};

// The parts of a packed column, split at ascii 31 (`parts` of them; missing ones are empty).
void SplitPacked(const QString& packed, int parts, QStringView* out) {
  qsizetype from = 0;
  for (int i = 0; i < parts; ++i) {
    if (from > packed.size()) {
      out[i] = QStringView();
      continue;
    }
    qsizetype end = packed.indexOf(QChar(31), from);
    if (end < 0) end = packed.size();
    out[i] = QStringView(packed).mid(from, end - from);
    from = end + 1;
  }
}

// A statement's rows made with the packed codes the four code columns again and the packed links the pack
// and the case columns, each in its place (null for a kind the product has none of), as they are read.
class TUnpacker {
public:
  explicit TUnpacker(const QSqlRecord& shape) {
    fCodes = shape.indexOf(kPackedCodes);
    fLinks = shape.indexOf(kPackedLinks);
    for (int i = 0; i < shape.count(); ++i) {
      if (i == fCodes) {
        for (const char* name : kCodeFields) fShape.append(QSqlField(name, QMetaType(QMetaType::QString)));
      } else if (i == fLinks) {
        for (const char* name : kLinkFields) fShape.append(QSqlField(name, QMetaType(QMetaType::QString)));
      } else {
        fShape.append(shape.field(i));
      }
    }
    fShape.clearValues();
    fColumns = shape.count();
  }

  QSqlRecord Row(const QSqlQuery& q) const {
    QSqlRecord out = fShape;
    int at = 0;
    for (int i = 0; i < fColumns; ++i) {
      if (i == fCodes) {
        const QString codes = q.value(i).toString();
        QStringView parts[4];
        SplitPacked(codes, 4, parts);
        for (const QStringView part : parts) {
          if (part.size() > kCodeKeyWidth) out.setValue(at, part.mid(kCodeKeyWidth).toString());
          ++at;
        }
      } else if (i == fLinks) {
        const QVariant links = q.value(i);
        QStringView parts[2];
        const QString text = links.toString();
        if (!links.isNull()) SplitPacked(text, 2, parts);
        for (const QStringView part : parts) {
          if (part.startsWith(u'1')) out.setValue(at, part.mid(1).toString());
          ++at;
        }
      } else {
        out.setValue(at++, q.value(i));
      }
    }
    return out;
  }

private:
  int fCodes = -1, fLinks = -1, fColumns = 0;
  QSqlRecord fShape;
};

const QString kNotOnHold = QStringLiteral(QUELTO_PRODUCT_NOT_ON_HOLD_SQL);
const QString kByName = QStringLiteral(" " QUELTO_PRODUCT_NAME_ORDER_SQL);

}  // namespace

RStatement ProductList() { return Positional(NamedSql("TDMod6", "PriceListQ2"), {{"PNAME", "%"}}); }

RStatement NameStart(const QString& text) {
  // Firebird's own lower() on both sides, so the expression index I_PRODUCT_NAME takes the range.
  return {FinderRows("PRODUCT P where lower(P.PRODUCTNAME) starting with lower(cast(? as varchar(200))) and " +
                     kNotOnHold + kByName),
          {text}};
}

RStatement CategoryList(const QString& category, const QString& phrase) {
  QString where = "PRODUCT P where P.CATEGORIE = ? and " + kNotOnHold;
  QVariantList params{category};
  if (!phrase.isEmpty()) {
    where += " and P.PRODUCTNAME containing ?";  // any case, the phrase as it stands
    params << phrase;
  }
  return {FinderRows(where + kByName), params};
}

RStatement PhraseSearch(const QString& phrase) {
  return Positional(NamedSql("TDMod7", "ProductSearchQry"), {{"PNAME", "%" + phrase + "%"}});
}

QString ItemCodeText(const QString& typed) { return typed.toUpper().left(20); }

RStatement ItemCodeSearch(const QString& code) {
  return Positional(NamedSql("TDMod4", "Locate_BcodeQ_NotBin"), {{"BCODE", code}});
}

RStatement ItemCodeLookup(const QString& code) {
  return Positional(NamedSql("TDMod4", "Locate_Barcode_Search"), {{"BCODE", code}});
}

RStatement PriceCodeLookup(const QString& code) {
  return Positional(NamedSql("TDMod4", "LocateBcodeQ"), {{"BCODE", code}});
}

RStatement CodeStart(const QString& text) {
  return Positional(NamedSql("TDMod4", "ItemCodeMatch"), {{"BCODE", text.toLower() + "%"}});
}

RStatement SupplierList(int supplierId) {
  // The supplier's rows in their products' name order, walked along I_RELATEDSUPPP_NAMEKEY (named, as the
  // optimizer would rather read all the supplier's rows and sort them): a page reads its own rows, however
  // many products the supplier has. A product linked to the supplier twice is listed by its first link
  // (probed by product and supplier: "+ 0" keeps the key's own index, a range over every earlier row, out).
  return {FinderRows("(select first 1000000000 R.PRODUCTID from RELATEDSUPPP R where R.SUPPLIERID = ? and "
                     "not exists (select 1 from RELATEDSUPPP D where D.PRODUCTID = R.PRODUCTID and "
                     "D.SUPPLIERID = R.SUPPLIERID and D.RELATEDSUPPPID + 0 < R.RELATEDSUPPPID) "
                     "plan (R order I_RELATEDSUPPP_NAMEKEY) order by R.SUPPLIERID, R.RS_NAMEKEY, R.PRODUCTID) K "
                     "join PRODUCT P on P.PRODUCTID = K.PRODUCTID where " + kNotOnHold),
          {supplierId}};
}

RStatement ByDate(const QDateTime& start, const QDateTime& end) {
  return Positional(NamedSql("TDMod9", "ProductDateQ"), {{"SDATE", start}, {"EDATE", end}});
}

RStatement DescriptionOf(int productId) {
  return {"select first 1 NOTE from DESCRIPTION where TABLEID = ? order by DESCRIPTIONID", {productId}};
}

RStatement LocationsOf(int productId) { return Positional(NamedSql("TDMod4", "LocationQuery"), {{"TID", productId}}); }

RStatement ItemCodesOf(int productId) {
  return Positional(NamedSql("TDMod4", "ProductB_Query2"), {{"BPID", productId}});
}

RStatement LinksOf(int productId) { return Positional(NamedSql("TDataModule3", "Link_Query"), {{"PID", productId}}); }

RStatement BatchesOf(int productId) {
  return Positional(NamedSql("TDMod9", "Batch_Query"), {{"PID", productId}, {"ACTIVE", true}});
}

RStatement DiscountOf(int productId) {
  return {"select first 1 DISC from DISCOUNT where CAPTION = 'Discounted' and PRODUCTID = ? and PAGE = 0 "
          "order by DISCOUNTID",
          {productId}};
}

// Read through I_BARCODE_BIN (the same expression): only the bin rows, not every item code.
RStatement BinLocations() {
  return {"select distinct case when TYPE = 'Cost C' then BARCODE end from BARCODE "
          "where (case when TYPE = 'Cost C' then BARCODE end) >= '' order by 1",
          {}};
}

std::optional<RStatement> WithQuantityFilter(const RStatement& shown, int fieldIndex, const QString& op,
                                             const QString& value) {
  static const char* const kFields[] = {"SUGGESTEDORDER", "QUANTITY"};
  if (fieldIndex < 0 || fieldIndex > 1 || !QuantityFilterOperators().contains(op)) return std::nullopt;
  bool ok = false;
  const double number = value.trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  RStatement s{"select * from (" + shown.Sql + ") F where F." + kFields[fieldIndex] + " " + op.trimmed() + " ?",
               shown.Params};
  s.Params << number;
  return s;
}

bool PassesQuantityFilter(const QSqlRecord& row, int fieldIndex, const QString& op, double value) {
  const int i = row.indexOf(fieldIndex == 0 ? "SUGGESTEDORDER" : "QUANTITY");
  if (i < 0) return false;
  bool ok = false;
  const double v = row.value(i).toString().toDouble(&ok);
  if (!ok) return false;
  const QString o = op.trimmed();
  if (o == "=") return v == value;
  if (o == "<>") return v != value;
  if (o == ">") return v > value;
  if (o == "<") return v < value;
  if (o == ">=") return v >= value;
  if (o == "<=") return v <= value;
  return false;
}

namespace {

// Where the colour rules' fields are in the rows of one statement (-1: the rows lack it).
struct RColourFields {
  int Reorder = -1, Bom = -1, Linked = -1, MakeType = -1, OnHold = -1, Consignment = -1, Unit = -1, Att2 = -1;
  explicit RColourFields(const QSqlRecord& row, const QString& reorderField = "SUGGESTEDORDER")
      : Reorder(reorderField.isEmpty() ? -1 : row.indexOf(reorderField)),
        Bom(row.indexOf("BOM")),
        Linked(row.indexOf("PLINKEDFLAG")),
        MakeType(row.indexOf("MAKETYPE")),
        OnHold(row.indexOf("ONHOLD")),
        Consignment(row.indexOf("CONSIGNMENT")),
        Unit(row.indexOf("UNIT")),
        Att2(row.indexOf("ATT_2")) {}
};

QString TextAt(const QSqlRecord& row, int i) { return i < 0 ? QString() : row.value(i).toString(); }

// The background the row's own rules give it, the last that applies; `Ruled` false when none does.
struct RRuled {
  QColor Background;
  bool Ruled = false;
};
RRuled RowRules(const QSqlRecord& row, const RColourFields& f, const RRowColours& colours) {
  RRuled r;
  const auto rule = [&r](bool applies, const QColor& colour) {
    if (!applies) return;
    r.Background = colour;
    r.Ruled = true;
  };
  rule(TextAt(row, f.Bom) == u"yes", colours.Highlight);
  rule(f.Linked >= 0 && row.value(f.Linked).toBool(), Qt::yellow);
  rule(TextAt(row, f.MakeType) == u"consists", QColor(0, 255, 0));
  rule(TextAt(row, f.OnHold) == u"yes", Qt::red);
  rule(TextAt(row, f.Consignment) == u"yes", colours.Totals);
  rule(TextAt(row, f.Unit) == u"uos", QColor(192, 192, 192));
  rule(TextAt(row, f.Att2).compare(u"discontinued", Qt::CaseInsensitive) == 0, QColor(255, 192, 203));
  return r;
}

// A row's colours, its rules read once: of its cells, and of its re-order cell, which is white on red when
// there is something to order, unless a rule of the row colours it.
struct RRowPaint {
  QColor Background, ReorderBackground, ReorderText;
};
RRowPaint RowPaint(const QSqlRecord& row, const RColourFields& f, const RRowColours& colours) {
  const RRuled ruled = RowRules(row, f, colours);
  const QVariant reorder = f.Reorder < 0 ? QVariant() : row.value(f.Reorder);
  const bool due = !reorder.isNull() && reorder.toDouble() != 0;
  const QColor background = ruled.Ruled ? ruled.Background : QColor();
  return {background, ruled.Ruled ? background : due ? QColor(Qt::red) : QColor(), due ? QColor(Qt::white) : QColor()};
}

RCellColours Colour(const QSqlRecord& row, const RColourFields& f, bool reorderCell, const RRowColours& colours) {
  const RRowPaint paint = RowPaint(row, f, colours);
  return reorderCell ? RCellColours{paint.ReorderBackground, paint.ReorderText} : RCellColours{paint.Background, {}};
}

}  // namespace

RCellColours CellColours(const QSqlRecord& row, const QString& fieldName, const RRowColours& colours) {
  const bool reorder = fieldName.compare("SuggestedOrder", Qt::CaseInsensitive) == 0;
  return Colour(row, RColourFields(row, reorder ? fieldName : QString()), reorder, colours);
}

QStringList HiddenFields(const RColumnRules& rules) {
  QStringList fields;
  if (!rules.CostMode) {
    fields << "COSTPRICE";
    if (!rules.ShowRetailPrice) fields << "RETAILPRICE";
    if (!rules.ShowQTY) fields << "QUANTITY";
  }
  if (!rules.StocktakeShowcost && !fields.contains("COSTPRICE")) fields << "COSTPRICE";
  return fields;
}

QString DetailsText(const RDetailsLine& line, const std::function<double(double, double)>& discounted) {
  static const QString kRefresh = QStringLiteral(" (F2 to refresh details)");
  if (line.Name.isEmpty()) return kRefresh;
  QString name = line.Name;
  platform::Currency price = line.Retail;
  if (line.DiscountPercent) {
    name += " - " + QString::number(*line.DiscountPercent) + "%";
    price = platform::Currency::FromDouble(discounted(line.Retail.ToDouble(), *line.DiscountPercent));
  }
  const QString kg = line.SellPerKilogram;
  const bool perKg = kg == "yes" || kg == "Yes" || kg == "YES";
  QString text = " " + name;
  if (line.ShowRetailPrice) text += " = " + price.Format(2);
  if (perKg) text += " per kilogram";
  return text + kRefresh;
}

QList<TColumn> DefaultColumns() {
  using A = TAlignment;
  return {{"PRODUCTNAME", "Product Name", 220, A::taLeftJustify},
          {"RETAILPRICE", "Price", 70, A::taRightJustify},
          {"WHOLESALE", "Wholesale 1", 95, A::taRightJustify},
          {"OTHER", "Wholesale 2", 95, A::taRightJustify},
          {"OTHER2", "Wholesale 3", 95, A::taRightJustify},
          {"QUANTITY", "Qty", 55, A::taRightJustify},
          {"SUGGESTEDORDER", "Re-Order", 60, A::taRightJustify},
          {"STOCK_CODE", "Stock Code", 90, A::taLeftJustify},
          {"PART_NUMBER", "Part Num", 80, A::taLeftJustify},
          {"BAR_CODE", "Barcode", 110, A::taLeftJustify},
          {"COST_CODE", "Bin Loc", 70, A::taLeftJustify},
          {"CATEGORIE", "Category", 90, A::taLeftJustify},
          {"INVDESCRIPTION", "Item Description", 160, A::taLeftJustify},
          {"WH_NAME", "Warehouse", 100, A::taLeftJustify},
          {"BOM", "BOM", 40, A::taCenter},
          {"PLINKEDFLAG", "PLINKEDFLAG", 40, A::taCenter},
          {"ONHOLD", "ONHOLD", 50, A::taCenter},
          {"CONSIGNMENT", "CONSIGNMENT", 50, A::taCenter},
          {"COSTPRICE", "Cost", 70, A::taRightJustify}};
}

// ---- the rows ----

TFinderRows::TFinderRows(const QList<TColumn>* columns, QObject* parent)
    : QAbstractTableModel(parent), fColumns(columns) {
  MapColumns();
}

QList<QSqlRecord> TFinderRows::ReadPage(qint64 first, int count) const {
  TFDQuery q(&dmDBConnection->QueltoDBConnection);
  q.Transaction = &dmDBConnection->MainTransaction;
  q.SQL = fStatement.Sql;
  q.Params = fStatement.Params;
  // Each row made once, in the grid's shape, as it is read.
  QList<QSqlRecord> rows;
  std::optional<TUnpacker> unpacker;
  q.ForPage(first, count, [&](const QSqlQuery& query, const QSqlRecord& shape) {
    if (!unpacker) unpacker.emplace(shape);
    rows << unpacker->Row(query);
  });
  return rows;
}

void TFinderRows::Open(const RStatement& statement) {
  if (OpenIfAny(statement)) return;
  beginResetModel();
  fStatement = statement;
  fRows.clear();
  fFromStatement = true;
  fExhausted = true;
  Prepare(0);
  MapColumns();
  endResetModel();
}

bool TFinderRows::OpenIfAny(const RStatement& statement) {
  const RStatement previous = fStatement;
  fStatement = statement;
  QList<QSqlRecord> rows;
  try {
    rows = ReadPage(0);
  } catch (...) {
    fStatement = previous;
    throw;
  }
  if (rows.isEmpty()) {
    fStatement = previous;
    return false;
  }
  Replace(std::move(rows));
  fFromStatement = true;
  fExhausted = fRows.size() < kPageSize;
  return true;
}

// Rows of the same columns as those shown take their places: the grid keeps its layout and only repaints,
// where a reset would lay the grid out again (and show and hide its scroll bar) for every keystroke.
void TFinderRows::Replace(QList<QSqlRecord> rows) {
  const bool sameShape = !fRows.isEmpty() && !rows.isEmpty() && fRows.first().count() == rows.first().count() && [&] {
    const QSqlRecord& a = fRows.first();
    const QSqlRecord& b = rows.first();
    for (int i = 0; i < a.count(); ++i)
      if (a.fieldName(i) != b.fieldName(i)) return false;
    return true;
  }();
  if (!sameShape) {
    beginResetModel();
    fRows = std::move(rows);
    Prepare(0);
    MapColumns();
    endResetModel();
    return;
  }
  const int had = int(fRows.size());
  const int has = int(rows.size());
  if (has < had) {
    beginRemoveRows(QModelIndex(), has, had - 1);
    fRows.resize(has);
    fPaint.resize(has);
    endRemoveRows();
  }
  const int kept = std::min(had, has);
  if (has > had) {
    beginInsertRows(QModelIndex(), had, has - 1);
    fRows = std::move(rows);
    Prepare(0);
    endInsertRows();
  } else {
    fRows = std::move(rows);
    Prepare(0);
  }
  if (kept > 0) emit dataChanged(index(0, 0), index(kept - 1, columnCount() - 1));
  emit RowsReplaced();
}

void TFinderRows::KeepRows(const std::function<bool(const QSqlRecord&)>& keep) {
  beginResetModel();
  QList<QSqlRecord> kept;
  for (const QSqlRecord& r : fRows)
    if (keep(r)) kept << r;
  fRows = std::move(kept);
  Prepare(0);
  endResetModel();
}

void TFinderRows::SetRows(const QStringList& fields, const QList<QVariantList>& rows) {
  beginResetModel();
  fRows.clear();
  for (const QVariantList& values : rows) {
    QSqlRecord r;
    for (int i = 0; i < fields.size(); ++i) {
      QSqlField f(fields[i].toUpper(), values.value(i).metaType());
      f.setValue(values.value(i));
      r.append(f);
    }
    fRows << r;
  }
  fStatement = {};
  fFromStatement = false;
  fExhausted = true;
  Prepare(0);
  MapColumns();
  endResetModel();
}

void TFinderRows::FetchAll() {
  if (!canFetchMore(QModelIndex())) return;
  // One statement for the rest: page after page would read the skipped rows again each time.
  const QList<QSqlRecord> rest = ReadPage(fRows.size(), std::numeric_limits<int>::max() - int(fRows.size()) - 1);
  fExhausted = true;
  if (rest.isEmpty()) return;
  beginInsertRows(QModelIndex(), int(fRows.size()), int(fRows.size() + rest.size() - 1));
  const int from = int(fRows.size());
  fRows += rest;
  Prepare(from);
  endInsertRows();
}

QVariant TFinderRows::Value(int row, const QString& field) const {
  if (row < 0 || row >= fRows.size()) return QVariant();
  const int i = fRows[row].indexOf(field);
  return i < 0 ? QVariant() : fRows[row].value(i);
}

bool TFinderRows::HasField(const QString& field) const { return !fRows.isEmpty() && fRows.first().indexOf(field) >= 0; }

void TFinderRows::ColumnsChanged() {
  beginResetModel();
  MapColumns();
  endResetModel();
}

int TFinderRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(fRows.size()); }

int TFinderRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(fFieldOfColumn.size());
}

QVariant TFinderRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= fRows.size() || index.column() >= fFieldOfColumn.size()) return QVariant();
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole: {
      const int field = fFieldOfColumn[column];
      if (field < 0) return QVariant();
      const QVariant v = fRows[index.row()].value(field);
      if (!v.isNull() && fMoneyColumn[column]) {
        const std::optional<platform::Currency> money = platform::Currency::Parse(v.toString());
        if (money) return money->Format(2);
      }
      return v;
    }
    case Qt::TextAlignmentRole: {
      const TAlignment a = (*fColumns)[column].Alignment;
      return a == TAlignment::taRightJustify ? int(Qt::AlignRight | Qt::AlignVCenter)
             : a == TAlignment::taCenter     ? int(Qt::AlignCenter)
                                             : int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole: {
      const RPaint& p = fPaint[index.row()];
      const QColor c = fReorderColumn[column] ? p.ReorderBackground : p.Background;
      return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::ForegroundRole: {
      const QColor c = fReorderColumn[column] ? fPaint[index.row()].ReorderText : QColor();
      return c.isValid() ? QVariant(c) : QVariant();
    }
    default:
      return QVariant();
  }
}

void TFinderRows::Prepare(int from) {
  fPaint.resize(from);
  if (from >= fRows.size()) return;
  // The rows of one statement share their fields: found once, not per row.
  const RColourFields fields(fRows[from]);
  for (int r = from; r < fRows.size(); ++r) {
    const RRowPaint paint = RowPaint(fRows[r], fields, Colours);
    fPaint << RPaint{paint.Background, paint.ReorderBackground, paint.ReorderText};
  }
}

void TFinderRows::MapColumns() {
  static const QStringList kMoney{"RETAILPRICE", "WHOLESALE", "OTHER", "OTHER2", "COSTPRICE"};
  fFieldOfColumn.clear();
  fMoneyColumn.clear();
  fReorderColumn.clear();
  for (const TColumn& c : *fColumns) {
    fFieldOfColumn << (fRows.isEmpty() ? -1 : fRows.first().indexOf(c.FieldName));
    fMoneyColumn << kMoney.contains(c.FieldName, Qt::CaseInsensitive);
    fReorderColumn << (c.FieldName.compare("SuggestedOrder", Qt::CaseInsensitive) == 0);
  }
}

QVariant TFinderRows::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < fColumns->size())
    return (*fColumns)[section].Caption;
  return QAbstractTableModel::headerData(section, orientation, role);
}

bool TFinderRows::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && fFromStatement && !fExhausted;
}

void TFinderRows::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  QList<QSqlRecord> more;
  try {
    more = ReadPage(fRows.size());
  } catch (const platform::Exception&) {
    // Scrolling cannot show a message box: the list stops where it is and the next search reads again.
    fExhausted = true;
    return;
  }
  fExhausted = more.size() < kPageSize;
  if (more.isEmpty()) return;
  beginInsertRows(QModelIndex(), int(fRows.size()), int(fRows.size() + more.size() - 1));
  const int from = int(fRows.size());
  fRows += more;
  Prepare(from);
  endInsertRows();
}

}  // namespace finder
