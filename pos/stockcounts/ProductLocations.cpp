/*
 * Turns what the locations dialog asks for into SQL on LOCATION and the tables that repeat a
 * location's name, and lays out the printed list. Names pass through StoredLocationName before
 * they are stored or looked up, so adding, renaming and finding agree on one spelling. Reads use
 * the connection the caller hands in, while writes open their own unit and use the connection it
 * gives them. Price and flag changes share two helpers: Changed for one statement whose row count
 * matters, EachRow for a list of rows. CountAtLocation also leans on the main form, which supplies
 * the sheet, the quantity update and the sheet's lines.
 */
#include "pos/stockcounts/ProductLocations.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "pos/core/DBGrid.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/StockServices.h"
#include "shared/ConnectionMemory.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"
#include "shared/FDConnection.h"

namespace stockcounts {

using platform::Currency;

// Blanks go before the cut, so leading ones don't use up the 20 characters: "  back room shelf
// number 12" becomes "BACK ROOM SHELF NUMB".
QString StoredLocationName(const QString& pName) { return pName.trimmed().toUpper().left(20); }

bool IsMainStoreName(const QString& pName) { return pName.trimmed().compare("Main Store", Qt::CaseInsensitive) == 0; }

bool IsReservedLocationName(const QString& pName) {
  return IsMainStoreName(pName) || pName.trimmed().compare("Vosk", Qt::CaseInsensitive) == 0;
}

QString ReservedNameText(const QString& pName) { return pName + " is a reserved name and can not be used."; }

// The union drops names that occur in more than one table, and the outer filter drops null and
// blank ones, so sales without a location add no empty entry.
QStringList StockLocationNames(const QSqlDatabase& db) {
  QSqlQuery q = ExecSql(db,
                        "select L from (select LOCATION as L from LOCATION union select LOCATION from OPENTABEL "
                        "union select LOCATION from OPENTABLETEMP) where trim(coalesce(L, '')) <> '' order by 1");
  QStringList names;
  while (q.next()) names << q.value(0).toString();
  return names;
}

// The inner join leaves out rows whose product no longer exists. RETAILPRICE is chosen by amount
// alone, not by USERETAILPRICE: a location price of 0 or null with a product price of 12.5 lists
// 12.500, whatever the flag says.
QString LocationViewSql(TLocationView pView) {
  // Prices with three decimals, wide enough for any price the store holds.
  QString sql =
      "select L.RACKID, L.TABLEID, L.LOCATION, P.PRODUCTNAME, L.QUANTITY, cast(iif(coalesce(L.RETAILPRICE, 0) > 0, "
      "L.RETAILPRICE, P.RETAILPRICE) as decimal(18, 3)) RETAILPRICE, cast(P.RETAILPRICE as decimal(18, 3)) BASEPRICE, "
      "L.USERETAILPRICE, L.QUANTITYADDED, L.LASTUPDATED from LOCATION L join PRODUCT P on P.PRODUCTID = L.TABLEID";
  switch (pView) {
    case TLocationView::All:
      return sql + " order by L.LOCATION, P.PRODUCTNAME";
    case TLocationView::Product:
      return sql + " where L.TABLEID = ? order by L.LOCATION";
    // Falls to the last return, so the function returns a statement on every path. That statement
    // compares LOCATION exactly, case included, so its parameter has to be the name as stored.
    case TLocationView::Location:
      break;
  }
  return sql + " where L.LOCATION = cast(? as varchar(20)) order by P.PRODUCTNAME";
}

// The column is upper-cased and the argument normalised, so a row kept in mixed case is still
// found. The cut to 20 characters also keeps the argument within the cast.
bool HasLocation(const QSqlDatabase& db, int pProductID, const QString& pLocation) {
  QSqlQuery q = ExecSql(db, "select first 1 1 from LOCATION where TABLEID = ? and upper(LOCATION) = cast(? as varchar(20))",
                        {pProductID, StoredLocationName(pLocation)});
  return q.next();
}

QString KnownLocation(const QSqlDatabase& db, const QString& pLocation) {
  QSqlQuery q = ExecSql(db, "select first 1 LOCATION from LOCATION where upper(LOCATION) = cast(? as varchar(20))",
                        {StoredLocationName(pLocation)});
  // Gives back the row's own spelling, which can differ in case from what was asked for; the
  // location view needs that exact spelling.
  return q.next() ? q.value(0).toString() : QString();
}

// Reserved and blank names are not tested here, so callers have to ask IsReservedLocationName
// first. The returned name may differ from the one typed, and is the one to look up afterwards.
QString AddToLocation(int pProductID, const QString& pLocation) {
  const QString name = StoredLocationName(pLocation);
  RunWriteUnit([&](const QSqlDatabase& db) {
    // Looked up on the unit's own connection, so the test and the insert belong to the same
    // transaction.
    if (HasLocation(db, pProductID, name)) return;
    // Serves only to tell GetNextGenValue which table the new RACKID is for.
    TFDTable table(QStringLiteral("LOCATION"), &dmDBConnection->QueltoDBConnection);
    ExecSql(db,
            "insert into LOCATION (RACKID, TABLEID, LOCATION, RETAILPRICE, USERETAILPRICE) values (?, ?, ?, 0, false)",
            {dmDBConnection->GetNextGenValue(&table, false), pProductID, name});
  });
  return name;
}

bool RenameLocation(const QString& pOld, const QString& pNew) {
  const QString name = StoredLocationName(pNew);
  // The new name is normalised before the comparison, so "Shelf a" for "SHELF A" writes nothing,
  // and neither does a long name whose first 20 characters equal the old one.
  if (name.compare(pOld.trimmed(), Qt::CaseInsensitive) == 0) return false;
  RunWriteUnit([&](const QSqlDatabase& db) {
    // New name first, old name second: the order of the two placeholders in each statement below.
    const QVariantList values{name, pOld.trimmed().toUpper()};
    // The old name is compared at up to 60 characters, not cut to 20, so a longer name already
    // stored can still be matched and renamed.
    ExecSql(db, "update LOCATION set LOCATION = ? where upper(LOCATION) = cast(? as varchar(60))", values);
    ExecSql(db, "update BUTTONS set PRICELOCATION = ? where upper(PRICELOCATION) = cast(? as varchar(60))", values);
    ExecSql(db, "update BUTTONS set QTYLOCATION = ? where upper(QTYLOCATION) = cast(? as varchar(60))", values);
    // A pending sheet keeps counting where it counted.
    ExecSql(db, "update STOCKTAKES set MOVED_FROM = ? where PROCESS_STATUS = 'Pending' and upper(MOVED_FROM) = "
                "cast(? as varchar(60))",
            values);
    ExecSql(db, "update STOCKTAKES set MOVED_TO = ? where PROCESS_STATUS = 'Pending' and upper(MOVED_TO) = "
                "cast(? as varchar(60))",
            values);
  });
  return true;
}

// Works row by row: read the product, lock and read the location row, work out the difference,
// apply it, then write the sheet's line. The same pCounted is used for each row, so selecting
// three rows and entering 5 counts 5 at each of them.
int CountAtLocation(const QList<RLocationRow>& pRows, const QString& pSheetLocation, double pCounted,
                    const QString& pReason) {
  // Thrown before the unit starts, so nothing has been written at this point.
  if (!MainForm) throw platform::Exception(QStringLiteral("Stock can not be counted without the main form."));
  int sheet = -1;
  RunWriteUnit([&](const QSqlDatabase& db) {
    const QDateTime now = platform::Clock::Now();
    // The sheet is made before the loop because its number goes into each line. It is made even
    // when pRows is empty or all its rows turn out to be gone.
    sheet = MainForm->Get_StockTake_ID("qtyStockTake", "Complete",
                                       pSheetLocation + " stock adjustments " +
                                           QLocale::c().toString(now, QStringLiteral("dd MMM yyyy hh:mm:ss")),
                                       pSheetLocation, QString(), QString(), QString(), false, -1);
    TPreparedStatements sql(db);
    for (const RLocationRow& row : pRows) {
      QSqlQuery& p = sql.Exec("select PRODUCTNAME, CATEGORIE, QUANTITYTOTAL, COSTPRICE, RETAILPRICE, VATINC from "
                              "PRODUCT where PRODUCTID = ?",
                              {row.ProductID});
      if (!p.next()) continue;
      const QString name = p.value(0).toString(), category = p.value(1).toString(), vat = p.value(5).toString();
      const double total = p.value(2).toDouble();
      const Currency cost = Currency::FromVariant(p.value(3)), retail = Currency::FromVariant(p.value(4));
      // The values are copied out first, since a finished query can no longer be read.
      p.finish();
      // Against what the row holds now, whatever another till booked since it was listed.
      QSqlQuery& l = sql.Exec("select QUANTITY from LOCATION where RACKID = ? and TABLEID = ? with lock",
                              {row.RackID, row.ProductID});
      // A row deleted since it was listed is passed over. For one that is found, the select's lock
      // lasts until the transaction ends, so no other till can change the quantity between this
      // read and the update.
      if (!l.next()) continue;
      const double held = l.value(0).toDouble();
      l.finish();
      double value = 0, costN = 0, costP = 0, variance = 0;
      QString code;
      // Fills value, costN, costP, variance and code by reference. A count of 7 against 10 held is
      // a difference of 3 to come off the row.
      stock::CalculateQtyVar(db, row.ProductID, pCounted, held, value, costN, costP, variance, code);
      double after = 0;
      // Takes the variance and not the count, and names the row's location so that the change
      // lands there.
      MainForm->UpdateProduct_Location_QTY(after, row.ProductID, variance, row.Location, true);
      sql.Exec("update PRODUCT set LOGDATE = ? where PRODUCTID = ?", {now, row.ProductID});
      // The calculated amounts are doubles; they are brought to four decimals before they are
      // stored.
      const auto money = [](double v) { return Currency::FromDouble(v).Rounded(4); };
      // Cost and retail are each passed twice with the same value, as a count changes no price.
      // The total is the product's own quantity as read above.
      MainForm->TrackQTYUpdate(pCounted, pCounted, held, total, variance, row.ProductID, sheet, -1, name, category,
                               code, QString(), money(value), money(costN), money(costP), cost, cost, retail, retail,
                               false, false, vat, -1, 0, 0, 0, 0, pReason, false);
    }
  });
  return sheet;
}

namespace {

// The count tells callers whether the row was still there: 0 means that no row matched the keys.
int Changed(const QString& sql, const QVariantList& values) {
  int rows = 0;
  RunWriteUnit([&](const QSqlDatabase& db) { rows = ExecSql(db, sql, values).numRowsAffected(); });
  return rows;
}

// pSet is pasted into the statement, so pass fixed text only and put data in pValues. Its
// placeholders stand before the keys, hence the order: "USERETAILPRICE = ?" runs with the flag,
// then RACKID, then TABLEID. A row that is gone matches nothing and doesn't stop the others.
void EachRow(const QList<RLocationRow>& pRows, const QString& pSet, const QVariantList& pValues) {
  RunWriteUnit([&](const QSqlDatabase& db) {
    TPreparedStatements sql(db);
    for (const RLocationRow& row : pRows)
      sql.Exec("update LOCATION set " + pSet + " where RACKID = ? and TABLEID = ?",
               QVariantList(pValues) << row.RackID << row.ProductID);
  });
}

}  // namespace

// Price and flag change in one statement, so a new price is never stored with its use still
// switched off.
bool SetLocationPrice(const RLocationRow& pRow, Currency pPrice) {
  return Changed("update LOCATION set RETAILPRICE = ?, USERETAILPRICE = true where RACKID = ? and TABLEID = ?",
                 {pPrice.Rounded(4).ToVariant(), pRow.RackID, pRow.ProductID}) > 0;
}

// Flipped in the database from its current value, not from what the grid shows. A null flag counts
// as false and becomes true.
bool ToggleUseLocationPrice(const RLocationRow& pRow) {
  return Changed("update LOCATION set USERETAILPRICE = not coalesce(USERETAILPRICE, false) where RACKID = ? and "
                 "TABLEID = ?",
                 {pRow.RackID, pRow.ProductID}) > 0;
}

// Zero stands for no location price, because the view only takes amounts above 0.
void SetToBasePrice(const QList<RLocationRow>& pRows) { EachRow(pRows, "RETAILPRICE = 0", {}); }

void SetUseLocationPrice(const QList<RLocationRow>& pRows, bool pUse) {
  EachRow(pRows, "USERETAILPRICE = ?", {pUse});
}

platform::PreparedReport StockPerLocationReport(const TClientDataSet& pRows) {
  platform::Report report;
  report.name = QStringLiteral("TLocationReport");
  report.jobTitle = QStringLiteral("Stock per location");
  report.page.width = 215.9;  // Letter
  report.page.height = 279.4;
  report.page.printIfEmpty = true;
  // Returns the new object by reference, so the caller can still set its alignment or switch off
  // expressions.
  const auto text = [](platform::ReportBand& band, const QString& name, double left, double width,
                       const QString& value, bool bold) -> platform::ReportObject& {
    platform::ReportObject& o = band.AddMemo(name, left, 0.5, width, 5, value);
    o.font.pointSize = bold ? 9 : 8;
    o.font.bold = bold;
    return o;
  };
  platform::ReportBand& title = report.AddBand("Title", platform::ReportBandType::PageHeader, 12);
  platform::ReportObject& caption = title.AddMemo("TitleLabel", 0, 0, 190, 8, QStringLiteral("Stock per location"));
  caption.allowExpressions = false;
  caption.font.pointSize = 14;
  caption.font.bold = true;
  platform::ReportBand& head = report.AddBand("ColumnHeader", platform::ReportBandType::Header, 7);
  head.frame.sides = platform::FrameBottom;
  platform::ReportBand& detail = report.AddBand("Detail", platform::ReportBandType::MasterData, 5.5);
  detail.dataSource = QStringLiteral("Rows");
  detail.header = QStringLiteral("ColumnHeader");
  // The widths add up to 190, the width of the title. A new column needs room taken from the
  // others, and its field added to the rows built below.
  const struct {
    const char *heading, *field;
    double width;
    bool right;
  } columns[] = {{"Location", "LOCATION", 30, false},         {"Item Name", "PRODUCTNAME", 62, false},
                 {"Retail Price", "RETAILPRICE", 22, true},   {"Qty Added", "QUANTITYADDED", 20, true},
                 {"Last updated", "LASTUPDATED", 36, false}, {"In Stock", "QUANTITY", 20, true}};
  double left = 0;
  for (const auto& c : columns) {
    platform::ReportObject& h = text(head, QString(c.field) + "Head", left, c.width - 1, c.heading, true);
    h.allowExpressions = false;
    // The bracketed field is an expression filled in for each row; headings have expressions
    // switched off so that they print as written.
    platform::ReportObject& d = text(detail, QString(c.field) + "Text", left, c.width - 1, QString("[%1]").arg(c.field),
                                     false);
    if (c.right) h.hAlign = d.hAlign = platform::ReportHAlign::Right;
    left += c.width;
  }
  // A column missing from the data set gives a null value, which the formatting below turns into
  // blank text or 0.00.
  const auto value = [&pRows](int row, const char* field) {
    const int i = pRows.FieldIndex(field);
    return i < 0 ? QVariant() : pRows.Value(row, i);
  };
  // Null prints as blank, not as 0. Twelve significant digits hide binary remainders: 0.1 + 0.2
  // prints as 0.3.
  const auto number = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 12); };
  platform::ReportListDataSource rows;
  for (int row = 0; row < pRows.RecordCount(); ++row) {
    const QVariant at = value(row, "LASTUPDATED");
    rows.AddRow({{"LOCATION", value(row, "LOCATION").toString()},
                 {"PRODUCTNAME", value(row, "PRODUCTNAME").toString()},
                 {"RETAILPRICE", QString::asprintf("%2.2f", value(row, "RETAILPRICE").toDouble())},
                 {"QUANTITYADDED", number(value(row, "QUANTITYADDED"))},
                 {"LASTUPDATED", at.isNull() ? QString() : QLocale::c().toString(at.toDateTime(), "dd/MM/yyyy hh:mm")},
                 {"QUANTITY", number(value(row, "QUANTITY"))}});
  }
  // The report gets a pointer to a local list, so Prepare has to run before this function returns.
  report.SetDataSource("Rows", &rows);
  return report.Prepare();
}

}  // namespace stockcounts
