#pragma once
// The kitchen order box of the open sale as data: rows of the 17 ORDERS columns with the selected row,
// how a line enters it (merging, "#"-lines under their product, gaps), the print location of a line,
// and the corrections (clearing, compacting, reconciling with the sale after a void, taking a modifier
// off). No widgets: the sales screen's Order_Box and Confirmed_Box show one each.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

#include "pos/entry/EntryHooks.h"
#include "pos/sales/SaleRecords.h"

namespace platform {
class Registry;
}

namespace orders {

// Columns, in the order of the ORDERS table the rows are written to.
enum EOrderColumn {
  cQty = 0,
  cDescription = 1,
  cTimeOrdered = 2,
  cPID = 3,
  cPrintLocation = 4,
  cBID = 5,
  cInsPID = 6,
  cInsQty = 7,
  cInsAdjCost = 8,
  cInsAdjRetail = 9,
  cInsMPName = 10,
  cInsMCost = 11,
  cInsMLinkedProd = 12,
  cInsMUnit = 13,
  cInsMCategory = 14,
  cInsGroup = 15,
  cInsOwnerPID = 16,
};
inline constexpr int kOrderColumns = 17;

inline constexpr const char* kDoNotPrint = "do not print";
inline constexpr const char* kKitchen = "kitchen";
inline constexpr const char* kRemoveAll = "remove all";

// The details of a modifier answer's product that a row carries.
struct RInsProduct {
  QString Name;
  QString Cost = QStringLiteral("0");
  QString Unit;
  QString Category;
};

class TOrderBox {
public:
  // A box starts with one empty row, selected.
  TOrderBox();

  QList<QStringList> Rows;
  int Selected = 0;
  // Set by every change; the order rows are written to the store while it is set.
  bool SaveOrders = false;

  int RowCount() const { return int(Rows.size()); }
  QString Cell(int row, int col) const;
  void SetCell(int row, int col, const QString& text);
  // Columns 1, 2 and 3 all empty.
  bool IsEmptyRow(int row) const;
  // Columns 1, 2 and 3 all filled.
  bool IsCompleteRow(int row) const;
  bool IsHashRow(int row) const { return IsHashLine(Cell(row, cDescription)); }
  static bool IsHashLine(const QString& description) { return description.contains(QLatin1Char('#')); }
  void ClearRow(int row);
  void RemoveRow(int row);
  // A new empty row directly below `row` (the rows below move down one place).
  void InsertOrderRow(int row);
  // Empties the box to one empty row.
  void Clear();
  // The box ends with an empty row.
  void EnsureEmptyLastRow();
  bool HasSelection() const { return Selected >= 0 && Selected < RowCount(); }

  // Writes or merges one line. `group` and `location` are those of the line as its caller settled them;
  // `product` fills the modifier answer's columns. Returns the row written or merged (now selected).
  int AddLine(const ROrderBoxRow& line, const QString& group, const QString& location, const RInsProduct& product);

  // Clears the "#"-rows of the line in `row`: the rows after it with a product id and a description that
  // begins with a blank, up to the next line of its own.
  void ClearModifierRows(int row);
  // Moves the rows up past empty rows at the top (at most 22 in one call).
  void CompactOrderBox();
};

// Brings the rows of `group` in line with the sale after a void or correction, or with "remove all"
// clears every row. Works on a copy and puts it in place whole; on a refusal `box` is unchanged and the
// refusal's text is returned (empty on success).
QString RemoveFromOrderBox(TOrderBox& box, const TOrderBox& confirmed, const TProductsSold& sale,
                           const QString& group, bool keepLines);

// The remove button on a "#"-row: its modifier comes off the sale (the first one of that name on any
// line; the add-on leaves the price only when the price covers it) and the row leaves the box.
void RemoveModifierRow(TOrderBox& box, int row, TProductsSold& sale);

// The sale line that "Modifier" re-asks for the product in `pidText`: the last one with that product;
// none when the text is no whole number or no line has it.
std::optional<int> LineToReask(const TProductsSold& sale, const QString& pidText);

// What a typed note becomes: nullopt when it is refused (a "," or "!"), else the text trimmed and without
// "#" (possibly empty, which adds nothing).
std::optional<QString> CleanNote(const QString& typed);

// The settings that choose a line's print location.
struct RKitchenSettings {
  bool DefaultPrintKitchen = false;
  bool KitchenPrompt = false;
  bool KitchenPromptForce = false;
  static RKitchenSettings Read(const platform::Registry& registry);
};

// The print location of a line from its button (bid, or -1), product id text and caption, with the
// location prompt (asked only while the prompt is on; empty means no answer). `locationQtyAdjust` may
// become the stock location set for that print location ("Slip" "qty_loc_<location>").
QString GetButtonKitchenLocation(const QSqlDatabase& db, const platform::Registry& registry,
                                 const RKitchenSettings& settings, const std::function<QString()>& prompt,
                                 int pButtonID, const QString& pPID, const QString& pButtonCaption,
                                 QString& pLocationQtyAdjust);

// The product details of a modifier answer; empty ones with cost "0" when the product is gone.
RInsProduct ReadInsProduct(const QSqlDatabase& db, int pid);

// The location text shown for product `pid`, or nullopt when it has none.
std::optional<QString> ProductLocation(const QSqlDatabase& db, int pid);

}  // namespace orders
