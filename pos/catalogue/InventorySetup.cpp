/*
 * Looks up and changes product categories in the store database, and defines the hooks through
 * which the inventory opens other screens. The child lookup runs on the connection its caller
 * passes, while the category change opens a write unit and works on the connection that unit
 * supplies. The other functions work on their text and date arguments alone.
 */
#include "pos/catalogue/InventorySetup.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>

#include "pos/core/WriteUnit.h"
#include "shared/FDConnection.h"

namespace inventory {

// The hooks start empty. Calling an empty std::function throws std::bad_function_call, so a caller
// has to test a hook before using it.
std::function<QString(TViewPForm&)> TInventoryScreens::ChooseCategory;
std::function<void(TViewPForm&)> TInventoryScreens::EditCategories;
std::function<void(TViewPForm&)> TInventoryScreens::ShowStockTake;
std::function<void(TViewPForm&, int)> TInventoryScreens::ShowLocations;
std::function<void(TViewPForm&, int)> TInventoryScreens::ShowStockTakeReport;
std::function<void(TViewPForm&)> TInventoryScreens::ShowBookOut;
std::function<void(TViewPForm&)> TInventoryScreens::PollCloudJobs;

QStringList ChildCategories(const QSqlDatabase& db, const QString& parent) {
  QStringList names;
  if (parent.trimmed().isEmpty()) return names;
  // Where several rows share the name, the one with the lowest CATEGORYID is taken as the parent.
  QSqlQuery p = ExecSql(db, "select first 1 CATEGORYID from CATEGORY where upper(CATEGORY) = ? order by CATEGORYID",
                        {parent.trimmed().toUpper()});
  if (!p.next()) return names;
  QSqlQuery q = ExecSql(db, "select upper(CATEGORY) from CATEGORY where SUBID = ? order by CATEGORYID",
                        {p.value(0).toInt()});
  while (q.next()) names << q.value(0).toString();
  return names;
}

QString CategoryToShow(const QString& sub, const QString& category, const QString& department, const QString& all) {
  // Text of spaces alone counts as not chosen, so sub "  " with category "Food" gives "Food".
  for (const QString* s : {&sub, &category, &department})
    if (!s->trimmed().isEmpty()) return s->trimmed();
  return all.trimmed();
}

int SetProductsCategory(const QList<int>& ids, const QString& category, const QDateTime& at) {
  int changed = 0;
  // No selection opens no write unit, and no statement with an empty "in ()" list is built.
  if (ids.isEmpty()) return changed;
  RunWriteUnit([&](const QSqlDatabase& db) {
    // Reset inside the unit, so that a body run again would not add to an earlier count.
    changed = 0;
    // One statement per slice of the selection: Firebird takes at most 1,500 values in a list.
    constexpr int kSlice = 500;
    // 1,200 ids go out as slices of 500, 500 and 200; mid() shortens the last one.
    for (qsizetype from = 0; from < ids.size(); from += kSlice) {
      const QList<int> slice = ids.mid(from, kSlice);
      QStringList marks;
      // Category and stamp come first because their marks stand before the list in the statement.
      QVariantList params{category, at};
      for (int id : slice) {
        marks << "?";
        params << id;
      }
      QSqlQuery q = ExecSql(db, "update PRODUCT set CATEGORIE = ?, LOGDATE = ? where PRODUCTID in (" +
                                    marks.join(',') + ")",
                            params);
      changed += q.numRowsAffected();
    }
  });
  return changed;
}

QString ProposedStockSheetName(const QDateTime& at) {
  // The C locale keeps the month name English whatever the machine's language.
  return "Stocktake on " + QLocale::c().toString(at, "dd MMM yyyy hh:mm:ss");
}

}  // namespace inventory
