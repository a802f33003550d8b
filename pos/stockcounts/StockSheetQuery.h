#pragma once
// The statements behind "Stock sheet options": the count sheet in its four shapes (by supplier and/or
// location or neither), the product and supplier details and the product links. Every name of a chosen
// list is bound as a value, never written into the statement, so a name with a quote or a comma is
// matched as written.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <optional>
#include <vector>

namespace stockcounts {

// "Print.." choices.
enum SheetPrint { kPrintSupplier, kPrintProduct, kPrintCategory, kPrintProductDetails, kPrintSupplierDetails,
                  kPrintProductLinks, kPrintProductMake };
// "Order by" choices.
enum SheetOrder { kSortSupplier, kSortProduct, kSortCategory, kSortLocation, kSortMake, kSortItemCode };
// "Product Qty" choices.
enum SheetQty { kQtyAll, kQtyAbove, kQtyBelow, kQtyCredits, kQtyZero };
// Item code choices; the fourth, captioned "Bin Location", is the "Cost C" code.
enum SheetCode { kCodeBar, kCodeStock, kCodePart, kCodeBin, kCodeAll, kCodeNone };

// The choices and ticks of the options form, with their defaults.
struct RSheetOptions {
  int Print = kPrintProduct;
  int Order = kSortCategory;
  int Qty = kQtyAll;
  int Code = kCodeStock;
  bool ShowCostTotal = false;  // the count column: false "Show Counted", true "Show Cost total"
  bool ItemCodes = true;       // "Include these item codes..."
  bool Location = false, Supplier = false, Category = true, Cost = false, Retail = false, Wholesale = false;
  bool Unit = true, GP = false, QTY = false, Counted = true, CheckedBy = false;
  bool SupplierPerPage = false, CategoryGroup = false, BOMOnly = false, ConsignmentOnly = false, Cascade = false;
};

struct RSheetQuery {
  QString Sql;
  QVariantList Params;
};

inline constexpr const char* kAddAll = "Add all";
inline constexpr int kMaxSheetList = 3000;

// A list that stands for every item: its first entry is "Add all".
bool IsAddAll(const QStringList& pList);
// "Qty all", "Qty > 0", "Qty < 0", "Outstanding credits > 0" or "Qty = 0".
QString FilterText(int pQty);
// The BARCODE type of a single code choice; empty for "All" and "None".
QString CodeType(int pCode);
QString OrderCaption(int pOrder);
QString CodeCaption(int pCode);

// The count sheet for `pList` (named unless "Add all") printed by `pOptions.Print`; `pGroup` the category
// group whose categories are printed instead of the named one.
RSheetQuery ListSheetQuery(const RSheetOptions& pOptions, const QStringList& pList, std::optional<int> pGroup = {});
// The category group of the category named (without case): its CATGROUP for a group member (CATTYPE 1),
// else its own key; none when there is no such category.
std::optional<int> CategoryGroupOf(const QSqlDatabase& pDb, const QString& pCategory);
// The product list, the supplier list and the product links; `pBox` is the list the names come from
// (1 suppliers, 2 and 4 products, 3 categories, 5 makes).
RSheetQuery ProductDetailsQuery(const RSheetOptions& pOptions, int pBox, const QStringList& pList);
RSheetQuery SupplierDetailsQuery(const QStringList& pList);
RSheetQuery ProductLinksQuery(const RSheetOptions& pOptions, const QStringList& pList);

// The rows of a statement, each keyed by its column names in upper case; of two columns of one name the
// first one counts.
std::vector<QVariantMap> ReadSheetRows(const QSqlDatabase& pDb, const RSheetQuery& pQuery);

}  // namespace stockcounts
