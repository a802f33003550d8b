/*
 * Builds and runs the query that lists a stock sheet's lines, and keeps the result as editable
 * rows behind a Qt table. Load fetches all rows before it swaps them in, and Calculate fills each
 * row's variance from the context loaded with them. Typing arrives through setData and SetValue,
 * which put the row into edit mode; Post then settles one counted figure from the competing inputs
 * and stores the five counts through WriteCounts. Field names tie the column table, the SQL
 * aliases and the rows' values together, so a renamed field has to change in all three.
 */
#include "pos/stockcounts/SheetLineList.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <cmath>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockcounts/StockSheets.h"
#include "pos/stockservices/StockMovement.h"
#include "shared/DataSet.h"
#include "shared/FDConnection.h"

namespace stockcounts {

namespace {

// The columns of the list in the statement's order, with their captions; "Variance" is worked out.
const QList<RLineColumn>& DefaultColumns() {
  // Shared default for new lists. The constructor copies it, so a caption or width set through
  // SetColumn changes that one list and leaves this table as it is.
  static const QList<RLineColumn> columns = {
      {"BAR_CODE", "Bar Code"},         {"STOCK_CODE", "Item Code"},     {"PART_NUMBER", "Part Number"},
      {"COST_CODE", "Bin Location"},    {"PRODUCTID", "PRODUCTID"},      {"PRODUCTNAME", "Item Name", 200},
      {"UNIT", "Unit"},                 {"INVDESCRIPTION", "INVDESCRIPTION"}, {"STOCKDATE", "Last Count"},
      {"CATEGORIE", "Category"},        {"USERID", "USERID"},            {"DESCRIPTION", "DESCRIPTION"},
      {"USER_NOTE", "User Note"},       {"MOVED_TO", "MOVED_TO"},        {"MOVED_FROM", "MOVED_FROM"},
      {"QTY_SINGLE", "Single"},         {"QTY_PACK", "Pack"},            {"QTY_CASE", "Case"},
      {"SINGLE_NOTE", "Type"},          {"PACK_NOTE", "Type"},           {"CASE_NOTE", "Type"},
      {"TRACKQTYID", "TRACKQTYID"},     {"COUNT_1", "Count_1"},          {"COUNT_2", "Count_2"},
      {"COUNT_3", "Count_3"},           {"COUNT_4", "Count_4"},          {"COUNT_5", "Count_5"},
      {"COSTPRICE", "Cost Price"},      {"RETAILPRICE", "Retail Price"}, {"QTYST", "QT@ST"},
      {"QUANTITY", "Quantity"},         {"NEWQUANTITY", "NEWQUANTITY"},  {"THEQTYVAR", "THEQTYVAR"},
      {"ADJUSTED", "ADJUSTED"},         {"RECEIVED", "RECEIVED"},        {"ITEMSOLD", "ITEMSOLD"},
      {"CURRENTINSTOCK", "In Stock"},   {"QUANTITYTOTAL", "Counted", 70}, {"MOVEOUT", "Move Out"},
      {"MOVEIN", "Move In"},            {"Variance", "Variance"}};
  return columns;
}

// The order matters: Post collects the values in this order and WriteCounts binds them to COUNT_1
// to COUNT_5 by position.
const QStringList kCounts = {"COUNT_1", "COUNT_2", "COUNT_3", "COUNT_4", "COUNT_5"};
const QStringList kCascade = {"QTY_SINGLE", "QTY_PACK", "QTY_CASE"};
// Typed into by the user; everything else shows what the store holds.
const QStringList kEditable = {"QUANTITYTOTAL", "MOVEOUT", "MOVEIN", "COUNT_1", "COUNT_2", "COUNT_3", "COUNT_4",
                               "COUNT_5", "QTY_SINGLE", "QTY_PACK", "QTY_CASE", "USER_NOTE"};
// Load turns these fields into doubles, SetValue takes nothing but numbers for them, and data
// shows them with three decimals. An editable field left out of this list, such as USER_NOTE,
// accepts any text.
const QStringList kQuantities = {"QTY_SINGLE", "QTY_PACK", "QTY_CASE", "COUNT_1", "COUNT_2", "COUNT_3", "COUNT_4",
                                 "COUNT_5", "QTYST", "QUANTITY", "NEWQUANTITY", "THEQTYVAR", "ADJUSTED",
                                 "RECEIVED", "ITEMSOLD", "CURRENTINSTOCK", "QUANTITYTOTAL", "MOVEOUT", "MOVEIN"};
const QStringList kMoney = {"COSTPRICE", "RETAILPRICE"};
// The kinds whose counted column is the captured quantity itself.
const QStringList kCapturedKinds = {"stockTransfer", "WriteOff", "Leftover", "Damage", "Wastage", "Consumption",
                                    "Manufacture", "stockRequest"};

// Picks the code with the lowest BARCODEID when a product has several of one type, and gives null
// when it has none. Both arguments go straight into the SQL text, so pass literals from the code,
// not input.
QString FirstCode(const char* pType, const char* pAs) {
  return QString("(select first 1 b.BARCODE from BARCODE b where b.PRODUCTID = PRODUCT.PRODUCTID and b.TYPE = '%1' "
                 "order by b.BARCODEID) %2")
      .arg(pType, pAs);
}

// Null counts as 0 in sums and comparisons, while the row itself goes on holding the null.
double ToNumber(const QVariant& pValue) { return pValue.isNull() ? 0 : pValue.toDouble(); }

}  // namespace

// Walks the places in the order they stand in the SQL, so a name used three times gives three
// values. The lookup is by upper-cased name: ":SDate" finds the key "SDATE", and a name without a
// key is bound as null.
QVariantList Bound(const QString& pSql, const QVariantMap& pValues) {
  QVariantList values;
  for (const QString& place : SqlParamPlaces(pSql)) values << pValues.value(place.toUpper());
  return values;
}

// The order clause is appended to the SQL as text, which is why it must equal one of the four
// constants. The inner select gives one row per product and is joined back to the sheet's lines,
// so a product listed on two lines shows the same in-stock and adjusted figures on both.
QString SheetLinesSql(bool pMainStore, const QString& pOrderBy) {
  if (pOrderBy != kOrderOpened && pOrderBy != kOrderCaptured && pOrderBy != kOrderProductName &&
      pOrderBy != kOrderCategory)
    throw platform::Exception("The line list cannot be ordered by \"" + pOrderBy + "\".");
  // Money and quantities as the Main Store's columns hold them, or as a location's.
  const QString money = pMainStore ? "decimal(18,4)" : "decimal(10,4)";
  const QString qty = pMainStore ? "decimal(18,3)" : "decimal(10,3)";
  // A stock take shows what was counted; the other kinds what was captured, the variance. Unwritten: the
  // quantity at stock take.
  const QString counted =
      "coalesce(iif(STOCKTAKES.STOCKTAKE_TYPE in ('qtyStockTake', 'adjStockTake'), TRACKQTYUPDATE.QTY, "
      "TRACKQTYUPDATE.QTYVAR), TRACKQTYUPDATE.QTYOLD)";
  // What the sheet itself booked inside its window, when it is complete.
  const QString booked =
      "s.PROCESS_STATUS = 'Complete' and s.DATE_CALCULATE between :SDate and :EDate and t.ADDDATE >= :SDate "
      "and s.STOCKTAKE_TYPE in ('stockTransfer', 'WriteOff', 'stockMoved', 'qtyStockTake', 'Leftover', 'Damage', "
      "'Wastage', 'Consumption', 'Manufacture')" +
      QString(pMainStore ? " and upper(s.MOVED_FROM) = cast(:Loc as varchar(60))" : "");
  // A line that fails the booked test adds 0 instead of being filtered out, so its product keeps a
  // row. Two booked lines of -2 and -3 give -5.
  const QString adjusted = "sum(iif(" + booked + ", t.QTYVAR, 0))";
  // One row per product of the sheet: what it holds now (once, however often it is listed) and what the
  // sheet booked. A location sheet lists the products kept at its location, and those it booked.
  // The sheet's lines lead (by sheet), grouped by product; the product and its location rows are read per
  // product ("|| ''": by the product's own rows, not every row of the location).
  QString inner = "select t.PRODUCTID, ";
  // The stock is read by a subselect on the grouped product, outside the sum. Joining PRODUCT and
  // summing its quantity would count it once per line.
  if (pMainStore) {
    inner += "(select p.QUANTITY from PRODUCT p where p.PRODUCTID = t.PRODUCTID) CURRENTINSTOCK, " + adjusted +
             " ADJUSTED from TRACKQTYUPDATE t join STOCKTAKES s on s.STOCKTAKEID = t.STOCKTAKEID"
             " where t.STOCKTAKEID = :STID group by t.PRODUCTID";
  } else {
    // Shared by the stock sum and the "having exists" test, so that both mean the same location
    // rows. The column is upper-cased here and the value in SheetLinesParams; the two have to stay
    // matched.
    const QString atLocation =
        "from LOCATION l where l.TABLEID = t.PRODUCTID and upper(l.LOCATION || '') = cast(:Loc as varchar(60))";
    // A sheet with a blank MOVED_FROM is taken as "Main Store", the same default SheetLinesParams
    // uses for an empty location. A product without a location row has stock 0 and is listed only
    // if one of its lines was booked.
    inner += "coalesce((select sum(l.QUANTITY) " + atLocation + "), 0) CURRENTINSTOCK, " + adjusted +
             " ADJUSTED from TRACKQTYUPDATE t join STOCKTAKES s on s.STOCKTAKEID = t.STOCKTAKEID"
             " where t.STOCKTAKEID = :STID and upper(coalesce(nullif(trim(s.MOVED_FROM), ''), 'Main Store')) = "
             "cast(:Loc as varchar(60)) group by t.PRODUCTID having exists (select 1 " +
             atLocation + ") or max(iif(" + booked + ", 1, 0)) = 1";
  }
  // The alias has to equal the Field of a column in DefaultColumns, because Load finds each value
  // by that name.
  const auto cast = [](const QString& value, const QString& type, const QString& as) {
    return "cast(" + value + " as " + type + ") " + as;
  };
  // The position in this list is free, as Load looks the columns up by name. Fields without an
  // alias rely on the plain column name in the result.
  QStringList columns = {FirstCode("Bar C", "BAR_CODE"), FirstCode("Stock C", "STOCK_CODE"),
                         FirstCode("Part N", "PART_NUMBER"), FirstCode("Cost C", "COST_CODE"),
                         "PRODUCT.PRODUCTID", "PRODUCT.PRODUCTNAME", "PRODUCT.UNIT", "PRODUCT.INVDESCRIPTION",
                         "PRODUCT.STOCKDATE", "PRODUCT.CATEGORIE", "TRACKQTYUPDATE.USERID", "STOCKTAKES.DESCRIPTION",
                         "TRACKQTYUPDATE.USER_NOTE", "STOCKTAKES.MOVED_TO", "STOCKTAKES.MOVED_FROM",
                         "TRACKQTYUPDATE.QTY_SINGLE", "TRACKQTYUPDATE.QTY_PACK", "TRACKQTYUPDATE.QTY_CASE",
                         "TRACKQTYUPDATE.SINGLE_NOTE", "TRACKQTYUPDATE.PACK_NOTE", "TRACKQTYUPDATE.CASE_NOTE",
                         "TRACKQTYUPDATE.TRACKQTYID"};
  for (const QString& count : kCounts) columns << "TRACKQTYUPDATE." + count;
  // QTYOLD is selected twice, under two names: QTYST for the comparison that colours the item
  // name, QUANTITY for the variance. Move Out and Move In split one signed figure: -5 gives Move
  // Out 5 and Move In 0, and 5 gives the reverse.
  columns << cast("PRODUCT.COSTPRICE", money, "COSTPRICE") << cast("PRODUCT.RETAILPRICE", money, "RETAILPRICE")
          << cast("TRACKQTYUPDATE.QTYOLD", qty, "QTYST") << cast("TRACKQTYUPDATE.QTYOLD", qty, "QUANTITY")
          << cast("TRACKQTYUPDATE.QTY", qty, "NEWQUANTITY") << cast("TRACKQTYUPDATE.QTYVAR", qty, "THEQTYVAR")
          << cast("A.ADJUSTED", qty, "ADJUSTED") << cast("0", qty, "RECEIVED") << cast("0", qty, "ITEMSOLD")
          << cast("A.CURRENTINSTOCK", qty, "CURRENTINSTOCK") << cast(counted, qty, "QUANTITYTOTAL")
          << cast("iif(" + counted + " < 0, abs(" + counted + "), 0)", qty, "MOVEOUT")
          << cast("iif(" + counted + " > 0, abs(" + counted + "), 0)", qty, "MOVEIN");
  // The products of the sheet lead; each finds its lines on the sheet by product and sheet.
  return "select " + columns.join(", ") + " from (" + inner +
         ") A join TRACKQTYUPDATE on TRACKQTYUPDATE.PRODUCTID = A.PRODUCTID and TRACKQTYUPDATE.STOCKTAKEID = :STID"
         " join STOCKTAKES on STOCKTAKES.STOCKTAKEID = TRACKQTYUPDATE.STOCKTAKEID"
         " join PRODUCT on PRODUCT.PRODUCTID = TRACKQTYUPDATE.PRODUCTID"
         " where TRACKQTYUPDATE.ADDDATE >= STOCKTAKES.DATE_STOCKTAKE " +
         pOrderBy;
}

// Builds the statement again to learn the order of its places, so it must get the same MainStore
// and OrderBy as the statement that is run. Location is ignored for the Main Store.
QVariantList SheetLinesParams(const RLineQuery& pQuery) {
  QString loc = pQuery.MainStore ? QString() : pQuery.Location.trimmed().toUpper();
  if (loc.isEmpty()) loc = QStringLiteral("MAIN STORE");
  return Bound(SheetLinesSql(pQuery.MainStore, pQuery.OrderBy),
               {{"STID", pQuery.SheetID}, {"LOC", loc}, {"SDATE", pQuery.WindowStart}, {"EDATE", pQuery.WindowEnd}});
}

// The two keys must match the names in the movement statement. A null date in the row gives an
// invalid time as well, so callers test isValid for both cases.
QDateTime LastMovementDate(const QSqlDatabase& pDb, const QDateTime& pFrom, const QDateTime& pTo) {
  const QString sql = stock::LastStockMoveDateSql();
  QSqlQuery q = ExecSql(pDb, sql, Bound(sql, {{"SDATE", pFrom}, {"EDATE", pTo}}));
  return q.next() ? q.value(0).toDateTime() : QDateTime();
}

// The first case that fits wins: a move or captured kind shows the counted figure itself, whatever
// the time-lapse option says. With time lapse on a complete sheet, 12 counted against 10 in stock
// gives 2; until the sheet is complete the result is 0.
double Variance(const RVarianceContext& pContext, double pCounted, double pInStock, double pQuantity) {
  // Rounds by way of the text, so the stored number equals the one displayed and a tiny remainder
  // does not colour the cell as a variance.
  const auto shown = [](double value) { return VarianceText(value).toDouble(); };
  if (pContext.LocationMove || kCapturedKinds.contains(pContext.Kind)) return shown(pCounted);
  if (pContext.TimeLapse) return pContext.Complete ? shown(pCounted - pInStock) : 0;
  return pQuantity;
}

QString VarianceText(double pValue) {
  // Infinity and NaN have no digit count: converting their logarithm to int below would be
  // undefined.
  if (!std::isfinite(pValue)) return QString::number(pValue);
  // Digits before the point; 0 or less for a value below 1.
  const int whole = pValue == 0 ? 1 : int(std::floor(std::log10(std::fabs(pValue)))) + 1;
  // The inner max stops the count of decimals from going negative: 12345.6 has five whole digits,
  // keeps no decimals and becomes "12346.0000". The clamp caps small values at four decimals.
  const int decimals = std::clamp(std::max(4, whole) - whole, 0, 4);
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(pValue * scale) / scale;
  if (rounded == 0) rounded = 0;  // no "-0.0000"
  return QString::number(rounded, 'f', 4);
}

// ---------------------------------------------------------------------------------------------------------

TSheetLineList::TSheetLineList(TFDConnection& pConnection, TFDTransaction& pTransaction, QObject* parent)
    : QAbstractTableModel(parent), fConnection(pConnection), fTransaction(pTransaction), fColumns(DefaultColumns()) {
  // The index is built once, here. Columns() hands out the list for changes, but inserting,
  // removing or reordering entries would leave this index and the rows' values pointing at the
  // wrong columns.
  for (int i = 0; i < fColumns.size(); ++i) fFieldAt.insert(fColumns[i].Field.toUpper(), i);
}

// Load and CascadeTotal both get their connection here, so the transaction is started before they
// read. WriteCounts does not use it; it writes through RunWriteUnit.
QSqlDatabase TSheetLineList::Db() {
  fTransaction.StartTransaction();
  return fConnection.Db();
}

void TSheetLineList::Load(const RLineQuery& pQuery, const RVarianceContext& pContext) {
  // Filled aside from the model, so an error while running or fetching leaves fRows, fQuery and
  // fContext as they were and no reset is begun.
  QList<RRow> rows;
  {
    QSqlQuery q = ExecSql(Db(), SheetLinesSql(pQuery.MainStore, pQuery.OrderBy), SheetLinesParams(pQuery));
    const QSqlRecord shape = q.record();
    QList<int> from;  // per column: its place in the statement, -1 for the calculated one
    for (const RLineColumn& c : fColumns) from << shape.indexOf(c.Field);
    while (q.next()) {
      RRow row;
      row.Values.reserve(fColumns.size());
      for (int i = 0; i < fColumns.size(); ++i) {
        const QVariant v = from[i] < 0 ? QVariant() : q.value(from[i]);
        const QString& field = fColumns[i].Field;
        // Quantities become doubles whatever type the driver returns, so later comparisons are
        // numeric. Null is kept, which data shows as a blank and ToNumber reads as 0.
        row.Values << ((kQuantities.contains(field) && !v.isNull()) ? QVariant(v.toDouble()) : v);
      }
      rows << row;
    }
  }
  beginResetModel();
  fQuery = pQuery;
  // Has to be set before the loop below, since Calculate reads fContext. Calculating inside the
  // reset also means that views never see a row without its variance.
  fContext = pContext;
  fRows = std::move(rows);
  for (RRow& row : fRows) Calculate(row);
  endResetModel();
}

// Query() goes back to its defaults, with SheetID -1. The variance context is left standing until
// the next Load replaces it.
void TSheetLineList::Clear() {
  beginResetModel();
  fRows.clear();
  fQuery = {};
  endResetModel();
}

// For names the code counts on: a misspelt one throws. ColumnOf is the variant for callers that
// can deal with -1.
int TSheetLineList::Field(const QString& pName) const {
  const int at = ColumnOf(pName);
  if (at < 0) throw platform::Exception("The line list has no field " + pName + ".");
  return at;
}

int TSheetLineList::ColumnOf(const QString& pField) const { return fFieldAt.value(pField.toUpper(), -1); }

QVariant TSheetLineList::Value(int pRow, const QString& pField) const { return fRows.at(pRow).Values.at(Field(pField)); }

double TSheetLineList::Number(int pRow, const QString& pField) const { return ToNumber(Value(pRow, pField)); }

int TSheetLineList::RowOfLine(int pTrackQtyID) const {
  const int at = Field("TRACKQTYID");
  for (int i = 0; i < fRows.size(); ++i)
    if (fRows[i].Values[at].toInt() == pTrackQtyID) return i;
  return -1;
}

void TSheetLineList::SetColumn(const QString& pField, const QString& pCaption, int pWidth) {
  const int at = Field(pField);
  fColumns[at].Caption = pCaption;
  fColumns[at].Width = pWidth;
  emit headerDataChanged(Qt::Horizontal, at, at);
}

// Sends no signal itself; Load wraps it in a model reset and RowChanged announces the row. If the
// calculation throws, the message is shown and the variance becomes null, so the remaining rows
// still load.
void TSheetLineList::Calculate(RRow& pRow) {
  const auto number = [&](const char* field) { return ToNumber(pRow.Values[Field(field)]); };
  QVariant variance;
  try {
    variance = Variance(fContext, number("QUANTITYTOTAL"), number("CURRENTINSTOCK"), number("QUANTITY"));
  } catch (const std::exception& e) {
    platform::ShowMessage("On Calculate: " + Reason(e));
  }
  pRow.Values[Field("Variance")] = variance;
}

// The whole row is announced, because one changed cell can alter the variance and the colour of
// the item name too.
void TSheetLineList::RowChanged(int pRow) {
  Calculate(fRows[pRow]);
  emit dataChanged(index(pRow, 0), index(pRow, columnCount() - 1));
  emit Modified();
}

void TSheetLineList::BeginEdit(int pRow) {
  RRow& row = fRows[pRow];
  // Later changes of the same row stop here; otherwise a Move In already typed would be set back
  // to 0.
  if (row.Editing) return;
  row.Editing = true;
  // The loaded moves are derived from the old count, and Post lets a move other than 0 override
  // what was typed. A line loaded with 5 holds Move In 5; without this reset, typing 8 as the
  // count would post 5 again.
  row.Values[Field("MOVEOUT")] = 0.0;
  row.Values[Field("MOVEIN")] = 0.0;
  RowChanged(pRow);
}

bool TSheetLineList::Editing(int pRow) const { return fRows.at(pRow).Editing; }

// Does not check whether the field may be edited; setData does that for the grid. Refused text
// returns false before the row enters edit mode, so the row stays untouched.
bool TSheetLineList::SetValue(int pRow, const QString& pField, const QVariant& pValue) {
  const int at = Field(pField);
  QVariant value = pValue;
  if (kQuantities.contains(fColumns[at].Field) && !value.isNull()) {
    // A blank is 0; text that is no number is refused.
    const QString text = value.toString().trimmed();
    bool ok = true;
    // Parsed with the C locale, so the decimal sign is a point whatever the user's regional
    // settings are.
    const double number = text.isEmpty() ? 0 : QLocale::c().toDouble(text, &ok);
    if (!ok) return false;
    value = number;
  }
  // Must come before the value is stored: entering edit mode clears Move Out and Move In, and
  // would wipe a figure just typed into either.
  BeginEdit(pRow);
  fRows[pRow].Values[at] = value;
  RowChanged(pRow);
  return true;
}

// With 6 singles in a pack and 4 packs in a case, 3 singles, 2 packs and 1 case give 3 + 2 x 6 + 1
// x 4 x 6 = 39. The product ID is bound last because its place stands last in the text.
std::optional<double> TSheetLineList::CascadeTotal(int pProductID, double pSingles, double pPacks, double pCases) {
  // The pack is the first product made of this one, the case the first made of the pack; a case holds its
  // own quantity of what its first recipe row links to, times that one's quantity.
  QSqlQuery q = ExecSql(
      Db(),
      "select cast(? as double precision) + cast(? as double precision) * k.PACKQTY + cast(? as double precision) * "
      "k.CASEQTY * k.CASELINKQTY from (select "
      "(select sum(m.QUANTITY) from MAKE m where m.PRODUCTID = x.PACKID) PACKQTY, "
      "(select sum(m.QUANTITY) from MAKE m where m.PRODUCTID = x.CASEID) CASEQTY, "
      "(select sum(m.QUANTITY) from MAKE m where m.PRODUCTID = (select first 1 f.PRODUCTLINK from MAKE f where "
      "f.PRODUCTID = x.CASEID order by f.LINKID)) CASELINKQTY from (select p.PACKID, (select first 1 c.PRODUCTID "
      "from MAKE c where c.PRODUCTLINK = p.PACKID order by c.LINKID) CASEID from (select (select first 1 m.PRODUCTID "
      "from MAKE m where m.PRODUCTLINK = ? order by m.LINKID) PACKID from RDB$DATABASE) p) x) k",
      {pSingles, pPacks, pCases, pProductID});
  // A missing pack or case makes its size null, and null carries through the whole sum even where
  // the typed number is 0.
  if (!q.next() || q.value(0).isNull()) return std::nullopt;
  return q.value(0).toDouble();
}

void TSheetLineList::WriteCounts(int pTrackQtyID, const QVariantList& pCounts) {
  // Counts are kept on a pending sheet's line only: a posted sheet stays as it was posted.
  RunWriteUnit([&](const QSqlDatabase& db) {
    // The status test is part of the update, so no gap lies between check and write. On a sheet
    // that is not pending the update touches no row and raises no error.
    ExecSql(db,
            "update TRACKQTYUPDATE t set COUNT_1 = ?, COUNT_2 = ?, COUNT_3 = ?, COUNT_4 = ?, COUNT_5 = ? where "
            "t.TRACKQTYID = ? and exists (select 1 from STOCKTAKES s where s.STOCKTAKEID = t.STOCKTAKEID and "
            "s.PROCESS_STATUS = 'Pending')",
            pCounts + QVariantList{pTrackQtyID});
  });
}

bool TSheetLineList::Post(int pRow) {
  // Nothing to post counts as success, so callers can call this for any row, even one out of
  // range.
  if (pRow < 0 || pRow >= fRows.size() || !fRows[pRow].Editing) return true;
  emit Modified();
  const RRow& row = fRows[pRow];
  const auto number = [&](const QString& field) { return ToNumber(row.Values[Field(field)]); };
  // From here each later source overrides the earlier: typed total, sum of the counts, Move Out,
  // Move In, then the cascade.
  double counted = number("QUANTITYTOTAL");
  double sum = 0;
  QVariantList counts;
  for (const QString& c : kCounts) {
    sum += number(c);
    counts << row.Values[Field(c)];
  }
  // Counts of 5 and 7 give 12 even when 10 was typed as the total. A sum of 0 leaves the typed
  // total in force.
  if (sum != 0) counted = sum;
  // The sign comes from the column, not from the typing: 4 or -4 in Move Out both give -4, and in
  // Move In both give 4. With both filled, Move In wins.
  if (const double out = number("MOVEOUT"); out != 0) counted = -std::fabs(out);
  if (const double in = number("MOVEIN"); in != 0) counted = std::fabs(in);
  try {
    if (number("QTY_SINGLE") != 0 || number("QTY_PACK") != 0 || number("QTY_CASE") != 0)
      counted = CascadeTotal(row.Values[Field("PRODUCTID")].toInt(), number("QTY_SINGLE"), number("QTY_PACK"),
                             number("QTY_CASE"))
                    .value_or(0);
    // Stored before the row is touched, so a failure above or here returns with the typed values
    // and edit mode intact.
    WriteCounts(row.Values[Field("TRACKQTYID")].toInt(), counts);
  } catch (const std::exception& e) {
    platform::ShowMessage("The line was not changed.\n" + Reason(e));
    return false;
  }
  // The counted total changes in the model only; the statement in WriteCounts stores just the five
  // counts.
  fRows[pRow].Values[Field("QUANTITYTOTAL")] = counted;
  fRows[pRow].Editing = false;
  RowChanged(pRow);
  return true;
}

// Post is called before ok is tested, so a failed row does not keep the rows after it from being
// posted.
bool TSheetLineList::PostEditing() {
  bool ok = true;
  for (int i = 0; i < fRows.size(); ++i)
    if (fRows[i].Editing) ok = Post(i) && ok;
  return ok;
}

int TSheetLineList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(fRows.size()); }

int TSheetLineList::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(fColumns.size()); }

QVariant TSheetLineList::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= fRows.size()) return {};
  const RRow& row = fRows[index.row()];
  const QString& field = fColumns[index.column()].Field;
  const QVariant& value = row.Values[index.column()];
  switch (role) {
    case Qt::DisplayRole:
      if (value.isNull()) return QString();
      if (field == QLatin1String("Variance")) return QString::number(value.toDouble(), 'f', 4);
      if (kQuantities.contains(field)) return QString::number(value.toDouble(), 'f', 3);
      return value.toString();
    case Qt::EditRole:
      // The stored value, not the rounded display text, so opening an editor does not cut off
      // decimals.
      return value;
    case Qt::BackgroundRole:
    // Both roles share the same tests, which keeps the text readable: black on yellow for a
    // changed name, white on red for a variance.
    case Qt::ForegroundRole: {
      // The name when the count differs from the quantity at stock take; a variance other than 0.
      const bool changed = field == QLatin1String("PRODUCTNAME") &&
                           ToNumber(row.Values[Field("QUANTITYTOTAL")]) != ToNumber(row.Values[Field("QTYST")]);
      const bool variance = field == QLatin1String("Variance") && !value.isNull() && value.toDouble() != 0;
      if (role == Qt::ForegroundRole) return changed ? QColor(Qt::black) : variance ? QColor(Qt::white) : QVariant();
      if (changed) return QColor(Qt::yellow);
      if (variance) return QColor(Qt::red);
      if (field == QLatin1String("QUANTITYTOTAL") || field == QLatin1String("MOVEIN") ||
          field == QLatin1String("MOVEOUT"))
        return ThemeColour;
      if (kCascade.contains(field) || kCounts.contains(field)) return QColor(Qt::green);  // lime
      if (field == QLatin1String("CASE_NOTE") || field == QLatin1String("PACK_NOTE")) return QColor(0xA6, 0xCA, 0xF0);
      return {};
    }
    case Qt::TextAlignmentRole:
      if (kQuantities.contains(field) || kMoney.contains(field) || field == QLatin1String("Variance"))
        return int(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    default:
      return {};
  }
}

// The column width travels as the size hint. Vertical headers get nothing.
QVariant TSheetLineList::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= fColumns.size()) return {};
  if (role == Qt::DisplayRole) return fColumns[section].Caption;
  if (role == Qt::SizeHintRole) return QSize(fColumns[section].Width, 20);
  return {};
}

Qt::ItemFlags TSheetLineList::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (kEditable.contains(fColumns[index.column()].Field)) f |= Qt::ItemIsEditable;
  return f;
}

bool TSheetLineList::setData(const QModelIndex& index, const QVariant& value, int role) {
  // The flags are tested again because code can call setData directly, without the check a view
  // makes before it opens an editor.
  if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  return SetValue(index.row(), fColumns[index.column()].Field, value);
}

}  // namespace stockcounts
