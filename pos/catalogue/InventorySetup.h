#pragma once
// What the inventory screen's category tab, its Movement tab and its toolbar work out without widgets:
// the categories one level below a named one, which category the tab's Go lists, moving products to a
// category in one write, the name proposed for a new stock sheet, and the screens the toolbar and the
// tabs open, each a seam that says plainly it is not available in this version until its screen is built.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <functional>

class TViewPForm;

namespace inventory {

// The upper-case names of the CATEGORY rows whose parent (SUBID) is the row named `parent` (any case),
// in table order; empty when `parent` is blank or no row has that name.
QStringList ChildCategories(const QSqlDatabase& db, const QString& parent);

// The category the tab's Go lists: the sub-category when one is chosen, else the category, else the
// department, else the all-categories box's text.
QString CategoryToShow(const QString& sub, const QString& category, const QString& department, const QString& all);

// Gives every product of `ids` the category `category` as written and the change stamp `at`, in one
// write unit: all or none. Returns the number of products changed (missing ones are skipped).
int SetProductsCategory(const QList<int>& ids, const QString& category, const QDateTime& at);

// "Stocktake on 05 Mar 2024 18:15:00".
QString ProposedStockSheetName(const QDateTime& at);

// The screens the inventory opens that are not part of this version. Unset, each says so; tests set them
// to record what was asked.
struct TInventoryScreens {
  // The category form `TCatagorieForm` with MakerString "category": the chosen category's key as text,
  // empty when none was chosen.
  static std::function<QString(TViewPForm&)> ChooseCategory;
  // The same form for editing the categories.
  static std::function<void(TViewPForm&)> EditCategories;
  // The stock-sheet editor `TfrmStockTake`, modal, without owner.
  static std::function<void(TViewPForm&)> ShowStockTake;
  // The product location form `TLocationForm` for a product, modal.
  static std::function<void(TViewPForm&, int pProductID)> ShowLocations;
  // `TStockTakeViewF.Show_STID_Report` of a sheet, with the quantity variance.
  static std::function<void(TViewPForm&, int pSTID)> ShowStockTakeReport;
  // The move-stock form `TBookoutform` ("Move stock"), modal.
  static std::function<void(TViewPForm&)> ShowBookOut;
  // The cloud service's pending jobs of this terminal, asked at once.
  static std::function<void(TViewPForm&)> PollCloudJobs;
};

}  // namespace inventory
