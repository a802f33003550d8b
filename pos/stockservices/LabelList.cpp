/*
 * Keeps the label print list and finds or creates the category for an item class. PutOnLabelList
 * tries an update and inserts when no row was hit. CategoryForClass goes through several lookups
 * and inserts a category only at the end, when each of them has left that way open.
 */
#include "pos/stockservices/LabelList.h"

#include <QtSql/QSqlQuery>
#include <optional>

#include "shared/FDConnection.h"

namespace stock {

void PutOnLabelList(const QSqlDatabase& db, const RLabelEntry& e, const QDateTime& now) {
  const QString name = e.ProductName.trimmed();
  // The order must match both the column list of the update and that of the insert, since the
  // values are bound by position.
  const QVariantList values{name,        e.Category, e.ItemCode, e.StockCode, e.Barcode, e.CostCode,
                            e.Retail,    e.Wholesale, e.Other,   now.date(),  now.time()};
  const char* columns = "PRODUCTNAME = ?, CATEGORY = ?, ITEMCODE = ?, STOCKCODE = ?, BARCODE = ?, COSTCODE = ?, "
                        "RETAILPRICE = ?, WHOLESALE = ?, OTHER = ?, DATEADDED = ?, TIMEADDED = ?";
  // The name is bound twice: first as the new PRODUCTNAME, so a changed letter case is stored, and
  // once more at the end for the search.
  QSqlQuery u = ExecSql(db, QString("update PRODUCTLABELS set ") + columns + " where lower(PRODUCTNAME) = lower(?)",
                        values + QVariantList{name});
  if (u.numRowsAffected() > 0) return;
  ExecSql(db,
          "insert into PRODUCTLABELS (PRODUCTNAME, CATEGORY, ITEMCODE, STOCKCODE, BARCODE, COSTCODE, RETAILPRICE, "
          "WHOLESALE, OTHER, DATEADDED, TIMEADDED) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          values);
}

const QStringList& PriceCategoryNames() {
  // Built on the first call and kept, so the returned reference stays valid. A name put in between
  // would shift the numbers of those after it.
  static const QStringList names{"Retail", "Wholesale 1", "Wholesale 2", "Wholesale 3", "Cost Plus %", "Cost",
                                 "No Charge"};
  return names;
}

namespace {

std::optional<QString> ClassifiedCategory(const QSqlDatabase& db, const QString& code) {
  QSqlQuery q = ExecSql(db, "select first 1 CATEGORY from CATEGORY where CLASSIFICATION = ? order by CATEGORYID", {code});
  if (q.next()) return q.value(0).toString();
  return std::nullopt;
}

}  // namespace

QString CategoryForClass(const QSqlDatabase& db, const QString& categoryName, const QString& code, bool* created) {
  // Set before the first return, so the caller's flag is defined on every path; a null pointer is
  // accepted.
  if (created) *created = false;
  const QString start = categoryName.isEmpty() && !code.isEmpty() ? code : categoryName;
  QSqlQuery cls = ExecSql(db, "select first 1 ZRC_DESCRIPTION from ZRACLSLIST where ZRC_CODE = ?", {code});
  // A code that ZRACLSLIST does not list may still have a category classified with it, but none is
  // created for it.
  if (!cls.next()) return ClassifiedCategory(db, code).value_or(start);
  const QString description = cls.value(0).toString();
  cls.finish();
  if (description.trimmed().isEmpty()) return start;
  if (const std::optional<QString> found = ClassifiedCategory(db, code)) return *found;
  QSqlQuery main = ExecSql(db, "select first 1 CATEGORYID from CATEGORY where upper(CATEGORY) = 'MAIN' order by CATEGORYID");
  if (!main.next()) return start;
  const int mainId = main.value(0).toInt();
  main.finish();
  // Cut before trimming, so a blank at the cut does not stay at the end of the name.
  const QString name = description.left(40).trimmed().toUpper();
  // Storing the code in CLASSIFICATION lets the next call for this class find the category instead
  // of adding a second one.
  ExecSql(db,
          "insert into CATEGORY (CATEGORYID, CATEGORY, CASHOFFCAT, CATTYPE, SUBID, CATGROUP, GROUPEDBY, CLASSIFICATION) "
          "values (-1, ?, false, 2, ?, ?, '', ?)",
          {name, mainId, mainId, code});
  if (created) *created = true;
  return name;
}

}  // namespace stock
