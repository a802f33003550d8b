#pragma once
// A product's recipe or cascade rows in MAKE as the recipe editor changes them (each change one write
// unit), the recipe cost, and the lists of the products-and-links screen: the made products with their
// profit, the products that use an item, every link, and the weighed-recipe check.
//
// A link may never close a loop, however long: the stock and cost walks follow links four levels deep
// and would deduct or roll the same product more than once. Adding a link locks both products' rows, so
// two tills linking the same products take turns and the second sees what the first wrote.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

#include "platform/Currency.h"

class TClientDataSet;

namespace stock {

inline constexpr const char* kCircularLinking = "Circular linking not allowed!";
inline constexpr const char* kQuantityHint = "Only enter a quantity, like 60 or 123";
inline constexpr const char* kLinkedToOneItem = "The product can only be linked to one item";
inline constexpr const char* kLinkToSelf = "Linking the product to itself is not allowed";

// The two kinds the editor writes.
inline constexpr const char* kCascade = "consists";
inline constexpr const char* kRecipe = "units";

// A typed quantity of a component: a positive number ("." as the decimal point); nullopt otherwise, as the
// cost per unit is the typed cost divided by it.
std::optional<double> RecipeQuantity(const QString& text);
// The pack deduct quantity as stored: trimmed, and "1" for an empty text or "0".
QString PackQtyText(const QString& text);

// True when `component` is made, at any depth, of `product` (or is it): linking it into `product` would
// close a loop.
bool ClosesLinkLoop(const QSqlDatabase& db, int product, int component);

// Sum of COSTPRICE x QUANTITY over the product's rows; 0 without rows.
platform::Currency LinkedUnitCost(const QSqlDatabase& db, int product);
bool HasLinks(const QSqlDatabase& db, int product);
// The MAKETYPE of the product's first row; empty without rows.
QString FirstLinkType(const QSqlDatabase& db, int product);

// One component as the editor adds it.
struct RRecipeComponent {
  int ProductID = 0;    // the product made of it
  int ComponentID = 0;  // the component
  QString Quantity;     // as typed
  platform::Currency Cost;  // the cost of that quantity
  bool PerKg = false;
  QString MakeType = kRecipe;
  QString Note;
  bool Pack = false;
  QString PackQty;
};

// Adds the component, or replaces the quantity and cost of its row when it is already listed, and marks the
// product linked, in one write unit. The refusal's message (nothing written), or empty when written.
// platform::Exception when the store could not be written (nothing written).
QString AddRecipeComponent(const RRecipeComponent& c);
// The same on the caller's transaction, with the new row's key from `nextKey`.
QString AddRecipeComponentOn(const QSqlDatabase& db, const RRecipeComponent& c, const std::function<qint64()>& nextKey);

enum class TRemoveResult { Removed, NotFound };
// Deletes the row; the product's PLINKEDFLAG is cleared when it was its last one.
TRemoveResult RemoveRecipeComponent(int product, int linkId);

// Changes of one row (false: the row is gone). The pack quantity goes through PackQtyText.
bool StoreRecipePack(int linkId, bool pack, const QString& packQty);
bool StoreRecipeNote(int linkId, const QString& note);
bool SetRecipeUpdateCost(int linkId, bool on);
bool ToggleRecipeListOnInvoice(int linkId);

// "Done" outside the stock item editor, in one write unit: the product's cost becomes its recipe's cost
// (only when it has rows) and PLINKEDFLAG follows the rows; then the cost is rolled through the links
// (`roll`, the main form's cost roll). A product without rows rolls its own cost, so the packs made of it
// keep theirs. The cost rolled.
platform::Currency FinishRecipe(int product, const std::function<void(int, platform::Currency)>& roll);
// "Done" with the editor open: the editor saved the cost; only PLINKEDFLAG follows the rows.
void MarkLinked(int product);

// ---- the products-and-links lists ----

// Rows of a statement, read whole (off the screen's thread, then handed to a TClientDataSet).
struct RRows {
  QStringList Fields;
  QList<QVariantList> Rows;
};
RRows ReadRows(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {},
               const std::function<void(int)>& progress = {});
void LoadRows(TClientDataSet& data, const RRows& rows);

// The made products, one row per product, by name: the columns of the main list, with its profit on the
// retail price without VAT at the one parameter, the VAT percentage, and PERKGQTY, the sum of its weighed
// components' quantities. One pass over MAKE grouped by product; the rest is joined by key.
QString MadeProductsSql();
// The same rows read for the list, in the same order (name without trailing blanks, then key).
RRows ReadMadeProducts(const QSqlDatabase& db, double vatPercent);
// The same columns for the products that use the item (parameters: the item, VAT percentage), only those
// bought from a supplier.
QString ProductsUsingSql();
// The components of one product (parameter: the product), in key order, with RQTY, the quantity times the
// cost to two decimals.
QString ComponentsSql();
// Every link: the made product, the quantity, the component's name as LINKEDITEM and the row's key, in no
// order; ArrangeLinks puts them in the order of the made-products list (`made`), each with its made
// product's name as PRODUCTNAME (the columns PRODUCTNAME, QUANTITY, LINKEDITEM, PRODUCTID, LINKID).
QString AllLinksSql();
RRows ArrangeLinks(const RRows& links, const TClientDataSet& made);

// The weighed products with links (SELPERKILOGRAM "yes") whose weighed components do not add up to 1, by
// name, read in one statement.
QStringList WeighedOutOfFormat(const QSqlDatabase& db);

}  // namespace stock
