/*
 * Reads the lines of stock sheets and presents them as a table that can be filtered and sorted and
 * in which a new selling price can be typed. The caller binds and runs one of the statements,
 * THistoryRows::Load copies the result into memory, and THistoryView lies over it as a proxy with
 * one filter and one sort field. The loaded fields vary with the statement while the grid columns
 * are a fixed list; the two meet by field name. Filters, sorting and totals work with row numbers
 * of THistoryRows, not of the view. Typed prices live in those rows only, so the next Load drops
 * them.
 */
#include "pos/stockcounts/StockHistory.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "platform/Dialogs.h"
#include "pos/stockservices/StockReports.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace stockcounts {

namespace {

// These three lists decide how Load stores a column and how it is aligned, formatted and sorted.
// Names must be in upper case, because Load upper-cases a field name before looking it up. It asks
// kMoney first, then kNumbers, then kTexts; a column in none of them, such as ADDDATE, becomes
// Other and keeps the type the driver gave it.
const QStringList kNumbers = {"QTYVAR", "QTY", "QTYOLD", "QTYT", "QTYTOLD", "QUANTITY", "QTY_SINGLE",
                              "QTY_PACK", "QTY_CASE", "QTY_PALLET", "COUNT_1", "COUNT_2", "COUNT_3", "COUNT_4",
                              "COUNT_5", "PER_RETAIL_VAR", "PER_COST_VAR", "GP"};
const QStringList kMoney = {"COSTPRICE", "COSTNEG", "COSTPOS", "PRODCOSTOLD", "PRODCOSTNEW", "PRODRETAILOLD",
                            "PRODRETAILNEW", "SETRETAIL"};
const QStringList kTexts = {"DONEBY", "STOCKTAKE", "STOCKTAKE_TYPE", "PROCESS_STATUS", "GUID", "MOVED_TO",
                            "MOVED_FROM", "MOVED_OUT", "DESCRIPTION", "TEMPLATE_TYPE", "PRODUCTNAME", "ITEMCODE",
                            "CATEGORY", "RETAILTYPE", "VATINC", "NOTES", "USER_NOTE", "SINGLE_NOTE", "PACK_NOTE",
                            "CASE_NOTE", "PALLE_NOTE", "ST_ADJ_TYPE"};

// In SQL a null on either side of || makes the whole text null, so DONEBY is null for a user with
// only one name filled in, and for a line whose user row is gone.
const char* const kDoneBy = "(USERS.FIRSTNAME || ' ' || USERS.LASTNAME) as DONEBY";

// Quoting by hand works because the kinds are fixed words without an apostrophe; one that
// contained an apostrophe would break the statement.
QString Kinds() {
  QStringList quoted;
  for (const QString& kind : DateListKinds()) quoted << "'" + kind + "'";
  return quoted.join(", ");
}

// A number as the list shows it; none for an empty cell.
QVariant Shown(const QVariant& v, int decimals) {
  if (v.isNull() || !v.isValid()) return {};
  return QLocale().toString(v.toDouble(), 'f', decimals);
}

}  // namespace

// The kinds HistoryDateSql lists. A kind left out here, as "adjStockTake" and "stockRequest" are,
// doesn't appear in the list by date, though HistorySheetSql still shows such a sheet, as it
// doesn't filter on kind.
const QStringList& DateListKinds() {
  static const QStringList kinds = {"qtyUpdate", "qtyStockTake", "WriteOff",    "Leftover",
                                    "Damage",    "Wastage",      "Consumption", "stockTransfer"};
  return kinds;
}

// Bind the sheet id, then the price-line flag, then the first and last day if pInPeriod. The
// rounded QTYVAR, QTY and QTYOLD stand ahead of TRACKQTYUPDATE.*, which brings the same names
// again: Load gives the plain name to the first of them, so the grid shows the rounded ones. A
// null PRICEUPDATE counts as a quantity line.
QString HistorySheetSql(bool pInPeriod) {
  QString sql = QString("select %1, STOCKTAKES.*, cast(TRACKQTYUPDATE.QTYVAR as decimal(10,3)) as QTYVAR, "
                        "cast(TRACKQTYUPDATE.QTY as decimal(10,3)) as QTY, cast(TRACKQTYUPDATE.QTYOLD as "
                        "decimal(10,3)) as QTYOLD, TRACKQTYUPDATE.* from STOCKTAKES join TRACKQTYUPDATE on "
                        "TRACKQTYUPDATE.STOCKTAKEID = STOCKTAKES.STOCKTAKEID left join USERS on USERS.USERID = "
                        "TRACKQTYUPDATE.USERID where STOCKTAKES.STOCKTAKEID = ? and "
                        "coalesce(TRACKQTYUPDATE.PRICEUPDATE, false) = ?")
                    .arg(kDoneBy);
  // A sheet without a process time is placed by its stock-take date. Casting to date makes both
  // end days count in full: a sheet processed at 18:00 on the last day is still inside the period.
  if (pInPeriod)
    sql += " and cast(coalesce(STOCKTAKES.PROCESS_TIMESTAMP, STOCKTAKES.DATE_STOCKTAKE) as date) between "
           "cast(? as date) and cast(? as date)";
  return sql + " order by TRACKQTYUPDATE.PRODUCTNAME, TRACKQTYUPDATE.ADDDATE desc";
}

// Bind the first moment, the last moment and the price-line flag. Unlike the period of
// HistorySheetSql this compares full timestamps, so the last moment must carry the end of the day
// if that day is to count in full. Sheets without a process time drop out. In the ordering, desc
// applies to PRODUCTNAME alone; date and sheet name ascend.
QString HistoryDateSql() {
  // The alias keeps the plain column name, by which Load finds the column's kind and the grid its
  // value; without it the cast would come back under another name.
  const auto qty = [](const char* f) { return QString("cast(T.%1 as decimal(15,3)) as %1").arg(f); };
  const QStringList columns = {
      "T.TRACKQTYID", "T.ADDDATE",       "T.ADDTIME",       "T.PRODUCTID",     "T.USERID",      qty("QTY"),
      qty("QTYT"),    qty("QTYOLD"),     qty("QTYTOLD"),    "T.STOCKTAKEID",   "T.PRODUCTNAME", "T.ITEMCODE",
      qty("QTYVAR"),  "T.COSTPRICE",     "T.COSTNEG",       "T.COSTPOS",       qty("QUANTITY"), "T.CATEGORY",
      "T.PRODCOSTOLD", "T.PRODCOSTNEW",  "T.PRODRETAILOLD", "T.PRODRETAILNEW", "T.PRICEUPDATE", "T.RETAILTYPE",
      "T.VATINC",     "T.NOTES",         "T.OTID_LINK",     "T.USER_NOTE",     "T.QTY_SINGLE",  qty("QTY_PACK"),
      qty("QTY_CASE"), qty("QTY_PALLET"), "T.SINGLE_NOTE",  "T.PACK_NOTE",     "T.CASE_NOTE",   "T.PALLE_NOTE"};
  return QString("select %1, STOCKTAKES.*, %2 from STOCKTAKES join TRACKQTYUPDATE T on T.STOCKTAKEID = "
                 "STOCKTAKES.STOCKTAKEID left join USERS on USERS.USERID = T.USERID where "
                 "STOCKTAKES.PROCESS_TIMESTAMP >= ? and STOCKTAKES.PROCESS_TIMESTAMP <= ? and "
                 "coalesce(T.PRICEUPDATE, false) = ? and STOCKTAKES.PROCESS_STATUS = 'Complete' and "
                 "STOCKTAKES.STOCKTAKE_TYPE in (%3) order by STOCKTAKES.DATE_STOCKTAKE, STOCKTAKES.STOCKTAKE, "
                 "T.PRODUCTNAME desc")
      .arg(kDoneBy, columns.join(", "), Kinds());
}

// Quantity lines and price lines of one sheet are summed apart, with the same flag rule as the
// line statements, so the totals match the lines listed for that flag.
QString HistoryTotalsSql() {
  return "select sum(COSTNEG), sum(COSTPOS), sum(PRODCOSTNEW * QTY) from TRACKQTYUPDATE where STOCKTAKEID = ? and "
         "coalesce(PRICEUPDATE, false) = ?";
}

RHistoryTotals SheetTotals(const QSqlDatabase& pDb, int pSheet, bool pPriceLines) {
  QSqlQuery q = ExecSql(pDb, HistoryTotalsSql(), {pSheet, pPriceLines});
  RHistoryTotals totals;
  if (q.next()) {
    totals.Losses = Currency::FromVariant(q.value(0));
    totals.Gains = Currency::FromVariant(q.value(1));
    totals.CostInStock = Currency::FromVariant(q.value(2));
  }
  return totals;
}

// Highest sheet id first. The status is matched without regard to case.
QList<RHistorySheet> SheetsOfStatus(const QSqlDatabase& pDb, const QString& pStatus) {
  QSqlQuery q = ExecSql(pDb,
                        "select STOCKTAKEID, STOCKTAKE from STOCKTAKES where upper(PROCESS_STATUS) = upper(?) "
                        "order by STOCKTAKEID desc",
                        {pStatus});
  QList<RHistorySheet> sheets;
  while (q.next()) sheets.append({q.value(0).toInt(), q.value(1).toString()});
  return sheets;
}

// Sheet names may repeat: the lowest id wins. -1 when no sheet has the name.
int SheetNamed(const QSqlDatabase& pDb, const QString& pName) {
  QSqlQuery q = ExecSql(pDb, "select first 1 STOCKTAKEID from STOCKTAKES where STOCKTAKE = ? order by STOCKTAKEID",
                        {pName});
  return q.next() ? q.value(0).toInt() : -1;
}

// ---- the rows ----

const QList<RHistoryColumn>& HistoryGridColumns() {
  // Built once, on first use. The first twenty columns have captions of their own; the rest show
  // the field name at width 110. STOCKTAKEID_1 is the name Load gives to the second STOCKTAKEID,
  // the one of the line. SetRetail must stay ahead of GP, because SetTypedPrice announces its
  // change as the range from one to the other.
  static const QList<RHistoryColumn> columns = [] {
    QList<RHistoryColumn> c = {
        {"STOCKTAKE_TYPE", "Type", 90},       {"STOCKTAKE", "Description", 180},
        {"MOVED_FROM", "Location", 90},       {"CATEGORY", "Category", 100},
        {"PRODUCTNAME", "Item", 180},         {"MOVED_TO", "Moved To", 90},
        {"QTYOLD", "Qty Before", 75},         {"QUANTITY", "Set Qty To", 75},
        {"QTYVAR", "Qty VAR", 70},            {"USER_NOTE", "Note", 100},
        {"COSTNEG", "Loss", 75},              {"COSTPOS", "Gain", 75},
        {"PRODCOSTOLD", "Cost Old", 75},      {"Per_Cost_Var", "% Diff Cost", 80},
        {"PRODCOSTNEW", "Cost New", 75},      {"PRODRETAILOLD", "Selling Old", 80},
        {"Per_Retail_Var", "% Diff Retail", 85}, {"PRODRETAILNEW", "Selling New", 80},
        {"SetRetail", "Set Selling", 80},     {"GP", "GP %", 60}};
    for (const char* name :
         {"DATE_STOCKTAKE", "PROCESS_TIMESTAMP", "ADDDATE", "ADDTIME", "COSTPRICE", "QTYTOLD", "QTY", "RETAILTYPE",
          "QTYT", "ITEMCODE", "DONEBY", "LOCKSTOCKTAKE", "STOCKTAKEID", "PROCESS_STATUS", "GUID", "MOVED_OUT",
          "DESCRIPTION", "TRACKQTYID", "PRODUCTID", "USERID", "STOCKTAKEID_1", "PRICEUPDATE", "VATINC", "NOTES"})
      c.append({name, name, 110});
    return c;
  }();
  return columns;
}

// The position in the grid, which is not the position in a loaded row; -1 when the grid has no
// such column.
int THistoryRows::GridColumn(const QString& pField) {
  const QList<RHistoryColumn>& columns = HistoryGridColumns();
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].Field.compare(pField, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

THistoryRows::THistoryRows(QObject* parent) : QAbstractTableModel(parent) {}

// Fields, kinds and the name index grow together and must stay in step, as a position found by
// name is used in both lists and in the rows. The index key is upper case, so "Per_Cost_Var" is
// stored under PER_COST_VAR.
void THistoryRows::AddField(const QString& pName, TKind pKind) {
  fFieldAt.insert(pName.toUpper(), int(fFields.size()));
  fFields << pName;
  fKinds << pKind;
}

// Expects a query that has been executed and not yet read, since rows are taken from its current
// position on. The reset brackets the whole change, so views drop their old indexes before fields
// and rows are replaced.
void THistoryRows::Load(QSqlQuery& pQuery) {
  beginResetModel();
  fFields.clear();
  fKinds.clear();
  fFieldAt.clear();
  fRows.clear();
  const QSqlRecord shape = pQuery.record();
  for (int i = 0; i < shape.count(); ++i) {
    const QString base = shape.fieldName(i).toUpper();
    QString name = base;
    // Joined tables repeat column names. The first keeps its name and later ones get a number:
    // STOCKTAKEID, then STOCKTAKEID_1, then STOCKTAKEID_2. The kind is still looked up by the bare
    // name, so QTYVAR_1 is a number just as QTYVAR is.
    for (int n = 1; fFieldAt.contains(name); ++n) name = base + "_" + QString::number(n);
    const TKind kind = kMoney.contains(base)     ? TKind::Money
                       : kNumbers.contains(base) ? TKind::Number
                       : kTexts.contains(base)   ? TKind::Text
                                                 : TKind::Other;
    AddField(name, kind);
  }
  // Marks where the query's columns end. The four fields added next have no column in the query
  // and are filled by hand for each row, in this same order.
  const int loaded = int(fFields.size());
  AddField("Per_Retail_Var", TKind::Number);
  AddField("Per_Cost_Var", TKind::Number);
  AddField("SetRetail", TKind::Money);
  AddField("GP", TKind::Number);
  const int retailOld = FieldIndex("PRODRETAILOLD"), retailNew = FieldIndex("PRODRETAILNEW");
  const int costOld = FieldIndex("PRODCOSTOLD"), costNew = FieldIndex("PRODCOSTNEW");
  while (pQuery.next()) {
    QVariantList row;
    row.reserve(fFields.size());
    // Values are read by position, because a repeated name couldn't tell its columns apart.
    for (int i = 0; i < loaded; ++i) {
      const QVariant v = pQuery.value(i);
      // A null from the driver can still carry a type. Storing an empty QVariant drops it;
      // otherwise data() would show a null boolean as "False".
      if (v.isNull()) row << QVariant();
      else if (fKinds[i] == TKind::Money) row << Currency::FromVariant(v).ToVariant();
      else if (fKinds[i] == TKind::Number) row << QVariant(v.toDouble());
      else row << v;
    }
    // A statement without the price columns gives index -1 and so a default amount here instead of
    // a read outside the row.
    const auto money = [&](int at) { return at < 0 ? Currency() : Currency::FromVariant(row[at]); };
    // Must follow the order of the AddField calls above and fill all four places, because Value()
    // indexes a row by field position without checking its length. The typed price and its GP
    // start empty.
    row << PercentChange(money(retailOld), money(retailNew)) << PercentChange(money(costOld), money(costNew))
        << QVariant() << QVariant();
    fRows << row;
  }
  endResetModel();
}

// Drops the rows but keeps the fields, so HasField and the editable flag answer as before until
// the next Load.
void THistoryRows::Clear() {
  beginResetModel();
  fRows.clear();
  endResetModel();
}

// An unknown field and a row out of range both give an empty value, so callers such as filters can
// ask for a field the current statement didn't load.
QVariant THistoryRows::Value(int pRow, const QString& pField) const {
  const int at = FieldIndex(pField);
  return at < 0 || pRow < 0 || pRow >= fRows.size() ? QVariant() : fRows[pRow][at];
}

Currency THistoryRows::Money(int pRow, const QString& pField) const { return Currency::FromVariant(Value(pRow, pField)); }

double THistoryRows::Number(int pRow, const QString& pField) const {
  const QVariant v = Value(pRow, pField);
  return v.isNull() ? 0 : v.toDouble();
}

// Sets or, with nullopt, clears the typed price together with its GP, so the two never disagree.
// False means that the row keeps what it had: the row is out of range, nothing was ever loaded, or
// the GP was refused.
bool THistoryRows::SetTypedPrice(int pRow, std::optional<Currency> pPrice) {
  const int price = FieldIndex("SetRetail"), gp = FieldIndex("GP");
  if (pRow < 0 || pRow >= fRows.size() || price < 0) return false;
  QVariantList& row = fRows[pRow];
  if (!pPrice) {
    row[price] = row[gp] = QVariant();
  } else {
    double percent = 0;
    // The profit is worked out from the line's new cost and the typed price. Only "yes" in VATINC,
    // in any case, counts as VAT included; an empty cell counts as not included.
    stock::GrossProfit(percent, Money(pRow, "PRODCOSTNEW").ToDouble(), pPrice->ToDouble(),
                       Text(pRow, "VATINC").compare("yes", Qt::CaseInsensitive) == 0, VatFraction);
    // Written as "not above zero" so that a result that isn't a number is refused too, which a
    // test for "zero or less" would let through.
    if (!(percent > 0)) {
      platform::ShowMessage("GP can not be negative");
      return false;
    }
    row[price] = pPrice->ToVariant();
    row[gp] = Currency::FromDouble(percent).Rounded(2).ToDouble();
  }
  // These are grid columns, not the field positions used above. The two cells are neighbours in
  // the grid, so one range refreshes both.
  const int first = GridColumn("SetRetail"), last = GridColumn("GP");
  emit dataChanged(index(pRow, first), index(pRow, last));
  return true;
}

// Nullopt means that no price was typed, which is different from a typed price of zero.
std::optional<Currency> THistoryRows::TypedPrice(int pRow) const {
  const QVariant v = Value(pRow, "SetRetail");
  if (v.isNull() || !v.isValid()) return std::nullopt;
  return Currency::FromVariant(v);
}

// Sorts by the stored values, not the shown texts, so 9 comes before 10. Empty cells come before
// filled ones, and two empty cells are equal; calling each less than the other would break the
// ordering the sort relies on. Both row numbers must be valid rows of this model.
bool THistoryRows::Less(int pLeft, int pRight, const QString& pField) const {
  const int at = FieldIndex(pField);
  if (at < 0) return false;
  const QVariant& a = fRows[pLeft][at];
  const QVariant& b = fRows[pRight][at];
  if (a.isNull() || b.isNull()) return a.isNull() && !b.isNull();
  switch (fKinds[at]) {
    case TKind::Money: return Currency::FromVariant(a) < Currency::FromVariant(b);
    case TKind::Number: return a.toDouble() < b.toDouble();
    case TKind::Text: return a.toString().compare(b.toString(), Qt::CaseInsensitive) < 0;
    case TKind::Other: break;
  }
  // Values that can't be ordered against each other count as "not less", as equal ones do.
  return QVariant::compare(a, b) == QPartialOrdering::Less;
}

int THistoryRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(fRows.size()); }

int THistoryRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(HistoryGridColumns().size());
}

// Two lookups are in play: the index's column picks a grid field, and that field's name picks the
// place in the row. The colour depends on the sheet's kind alone, so it is settled before the
// cell's own field matters and also fills cells whose field wasn't loaded.
QVariant THistoryRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= fRows.size()) return {};
  const QString& field = HistoryGridColumns().at(index.column()).Field;
  const int at = FieldIndex(field);
  if (role == Qt::BackgroundRole) {
    const QString kind = Text(index.row(), "STOCKTAKE_TYPE");
    if (kind == QLatin1String("qtyStockTake")) return ThemeColour;
    if (kind == QLatin1String("stockTransfer")) return QColor(Qt::yellow);
    return {};
  }
  if (role == Qt::TextAlignmentRole && at >= 0 && (fKinds[at] == TKind::Money || fKinds[at] == TKind::Number))
    return int(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  if (at < 0) return {};
  const QVariant& v = fRows[index.row()][at];
  // An editor opened on an empty cell gets an empty text, not an invalid value.
  if (role == Qt::EditRole) return v.isNull() ? QVariant(QString()) : v;
  switch (fKinds[at]) {
    case TKind::Money: return v.isNull() ? QVariant() : QVariant(Currency::FromVariant(v).Format(2));
    case TKind::Number: {
      const QString base = field.toUpper();
      // Percentages show two decimals and quantities three: 12.5 appears as 12.50 under GP and as
      // 12.500 under QTY, with the decimal point of the user's locale.
      return Shown(v, base.startsWith("PER_") || base == QLatin1String("GP") ? 2 : 3);
    }
    case TKind::Text: return v;
    case TKind::Other: break;
  }
  // What is left is of kind Other. Date-times and booleans are turned into text here; other types,
  // a plain date among them, go to the view unchanged.
  if (v.typeId() == QMetaType::QDateTime) return QLocale().toString(v.toDateTime(), QLocale::ShortFormat);
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  return v;
}

QVariant THistoryRows::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  return section < HistoryGridColumns().size() ? QVariant(HistoryGridColumns()[section].Caption) : QVariant();
}

// Only the typed price can be edited, and only once a Load has created its field.
Qt::ItemFlags THistoryRows::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() == GridColumn("SetRetail") && HasField("SetRetail"))
    f |= Qt::ItemIsEditable;
  return f;
}

// Emptying the cell clears the price and its GP. False leaves the earlier price in place, whether
// the text was no price or SetTypedPrice refused it.
bool THistoryRows::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || index.column() != GridColumn("SetRetail")) return false;
  const QString text = value.toString().trimmed();
  if (text.isEmpty()) return SetTypedPrice(index.row(), std::nullopt);
  std::optional<Currency> price = Currency::Parse(text);
  // Second attempt for a price typed with the locale's own decimal sign: where that is a comma,
  // "12,50" is read as "12.50".
  if (!price) price = Currency::Parse(QString(text).replace(QLocale().decimalPoint(), "."));
  if (!price) {
    platform::ShowMessage("\"" + text + "\" is not a price");
    return false;
  }
  return SetTypedPrice(index.row(), price);
}

// ---- filters ----

const QStringList& FilterFields() {
  static const QStringList fields = {"QTY", "QTYVAR", "ProductName", "Category", "RetailType"};
  return fields;
}

const QStringList& FilterOperators() {
  // The entry with a trailing blank is matched all the same, as FieldFilter trims both the offered
  // operator and the chosen one before comparing.
  static const QStringList operators = {">", "<", "<>", "=", ">= ", "<="};
  return operators;
}

const QStringList& FilterSuggestions() {
  static const QStringList values = {"Retail", "Wholesale", "Other"};
  return values;
}

namespace {

// The outcome of a comparison (-1, 0, 1) under an operator.
bool Holds(const QString& op, int order) {
  if (op == QLatin1String("=")) return order == 0;
  if (op == QLatin1String("<>")) return order != 0;
  if (op == QLatin1String("<")) return order < 0;
  if (op == QLatin1String(">")) return order > 0;
  if (op == QLatin1String("<=")) return order <= 0;
  return order >= 0;  // ">="
}

}  // namespace

// Returns either Error, with no Accept set, or Accept together with the Description, so test Error
// before handing Accept to the view.
RFieldFilter FieldFilter(const QString& pField, const QString& pOperator, const QString& pValue) {
  RFieldFilter f;
  const QString op = pOperator.trimmed();
  QString field;
  // Takes over the spelling of the list, so the comparisons below can be exact even if the caller
  // wrote "productname".
  for (const QString& offered : FilterFields())
    if (offered.compare(pField.trimmed(), Qt::CaseInsensitive) == 0) field = offered;
  if (field.isEmpty()) {
    f.Error = "\"" + pField + "\" can not be filtered on";
    return f;
  }
  bool known = false;
  for (const QString& offered : FilterOperators()) known = known || offered.trimmed() == op;
  if (!known) {
    f.Error = "\"" + pOperator + "\" is not a filter";
    return f;
  }
  const QString value = pValue.trimmed();
  if (field == QLatin1String("QTY") || field == QLatin1String("QTYVAR")) {
    bool ok = false;
    // The plain notation is tried first, so "2.5" means two and a half under any locale; the
    // user's own notation is only asked if that fails.
    double number = QLocale::c().toDouble(value, &ok);
    if (!ok) number = QLocale().toDouble(value, &ok);
    if (!ok) {
      f.Error = "Enter a number to filter " + field + " on";
      return f;
    }
    f.Accept = [field, op, number](const THistoryRows& rows, int row) {
      const QVariant v = rows.Value(row, field);
      // A line without a quantity passes no operator, not even "<>"; read as a number it would
      // count as 0 and slip through "< 1".
      if (v.isNull() || !v.isValid()) return false;
      const double x = v.toDouble();
      return Holds(op, x < number ? -1 : x > number ? 1 : 0);
    };
    f.Description = "Filtered: " + field + " " + op + " " + value;
    return f;
  }
  const QString column = field == QLatin1String("ProductName") ? "PRODUCTNAME"
                         : field == QLatin1String("Category")  ? "CATEGORY"
                                                               : "RETAILTYPE";
  // Upper and lower case are alike for all operators. With "=", the value "bev" finds "Beverages";
  // the ordering operators compare the whole text, so "<" with "C" finds "Beverages" too. A null
  // text passes none.
  f.Accept = [column, op, value](const THistoryRows& rows, int row) {
    const QVariant v = rows.Value(row, column);
    if (v.isNull() || !v.isValid()) return false;
    const QString text = v.toString();
    // "=" and "<>" match the start of the text, as a value with a trailing "*" does.
    if (op == QLatin1String("=")) return text.startsWith(value, Qt::CaseInsensitive);
    if (op == QLatin1String("<>")) return !text.startsWith(value, Qt::CaseInsensitive);
    return Holds(op, text.compare(value, Qt::CaseInsensitive));
  };
  const QString what = field == QLatin1String("ProductName") ? "Product name "
                       : field == QLatin1String("Category")  ? "Category name "
                                                             : "On retail type ";
  f.Description = "Filtered: " + what + op + " " + value;
  return f;
}

// The null test matters because an empty cell would convert to 0 and so match a product id of 0.
THistoryFilter ProductFilter(int pProductID) {
  return [pProductID](const THistoryRows& rows, int row) {
    const QVariant v = rows.Value(row, "PRODUCTID");
    return !v.isNull() && v.toInt() == pProductID;
  };
}

THistoryFilter NameStartFilter(const QString& pText) {
  return [pText](const THistoryRows& rows, int row) {
    return rows.Text(row, "PRODUCTNAME").startsWith(pText, Qt::CaseInsensitive);
  };
}

// ---- the view ----

THistoryView::THistoryView(THistoryRows* pRows, QObject* parent) : QSortFilterProxyModel(parent), fRows(pRows) {
  setDynamicSortFilter(false);
  setSourceModel(pRows);
}

// Replaces the earlier filter rather than adding to it; an empty function lists all rows again.
void THistoryView::SetFilter(THistoryFilter pFilter) {
  fFilter = std::move(pFilter);
  invalidateFilter();
}

// Row numbers of THistoryRows in the order shown, hidden rows left out. Translate this way before
// calling Money, Text or SetTypedPrice, since the view's own row numbers point to other lines as
// soon as it is sorted or filtered.
QList<int> THistoryView::ListedRows() const {
  QList<int> rows;
  rows.reserve(rowCount());
  for (int i = 0; i < rowCount(); ++i) rows << mapToSource(index(i, 0)).row();
  return rows;
}

// The first call on a column sorts it ascending, the second descending, the third ascending again;
// another column starts ascending. Returns the caption, also when the field isn't loaded and
// nothing was sorted, and an empty text for a column outside the grid.
QString THistoryView::ToggleSort(int pColumn) {
  const QList<RHistoryColumn>& columns = HistoryGridColumns();
  if (pColumn < 0 || pColumn >= columns.size()) return {};
  const RHistoryColumn& column = columns[pColumn];
  if (!fRows->HasField(column.Field)) return column.Caption;
  // Must run before fSortField is overwritten, because it compares the new column with the
  // previous one.
  fDescending = fSortField.compare(column.Field, Qt::CaseInsensitive) == 0 && !fDescending;
  fSortField = column.Field;
  // Field and direction have to be set by now: lessThan goes by fSortField, not by the column
  // passed here.
  sort(pColumn, fDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
  return column.Caption;
}

void THistoryView::DropSort() {
  fSortField.clear();
  fDescending = false;
  // Column -1 tells the Qt proxy to go back to the order of the source, which is the order the
  // statement delivered.
  sort(-1);
}

bool THistoryView::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
  return !fFilter || fFilter(*fRows, sourceRow);
}

bool THistoryView::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  return fRows->Less(left.row(), right.row(), fSortField);
}

// Adds up losses and gains over the listed lines only, so a filter changes them: lines with
// COSTNEG 5 and 7 give Losses 12, and 5 once the second is hidden. The cost in stock isn't
// recalculated but carried over from pLast, so it doesn't follow the filter.
RHistoryTotals WalkTotals(const THistoryView& pView, const RHistoryTotals& pLast) {
  RHistoryTotals totals;
  totals.CostInStock = pLast.CostInStock;
  for (int row : pView.ListedRows()) {
    totals.Losses += pView.Rows().Money(row, "COSTNEG");
    totals.Gains += pView.Rows().Money(row, "COSTPOS");
  }
  return totals;
}

// The change in percent of the old amount, rounded to two decimals: 80 to 100 gives 20 * 100 / 80
// = 25, and 100 to 80 gives -20. An old amount of zero gives 0, whatever the new one is, since
// there is nothing to divide by.
double PercentChange(Currency pOld, Currency pNew) {
  if (pOld.IsZero()) return 0;
  return ((pNew - pOld) * Currency(100) / pOld).Rounded(2).ToDouble();
}

}  // namespace stockcounts
