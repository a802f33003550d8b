#pragma once
// A product's stock history, assembled when asked for from every place where stock moves: posted stock
// sheets, goods received, sold lines of both sale tables, modifiers sold with an order and recipe
// components booked for sold lines. Each function returns only the statement; the caller binds SDate and
// EDate (and ProductName where the text has it) and opens it.

#include <QtCore/QString>

namespace stock {

// The sheet types whose posted lines move stock.
inline constexpr const char* kMovingSheetTypes =
    "'qtyUpdate', 'qtyStockTake', 'Consumption', 'WriteOff', 'Damage', 'Wastage', 'Leftover', 'Manufacture', "
    "'stockTransfer'";

// The movement list: productname, trandate, refnumber, productid, StocktakeID, adjust ("in"/"out"),
// quantity, origin and the running Balance by trandate (rows of one date share one balance). Dates are
// compared on calendar days; with pByName only the product named ProductName, whatever the case.
QString StockMoveDetailSql(bool pByName);
// One row, "quantity": what came in less what went out for the product named ProductName between the two
// moments; null when nothing moved.
QString StockMoveQtySql();
// The same for every product at once: one row per product name, "productname" lower-cased and
// "quantity", for the products that moved between the two moments.
QString StockMoveQtyByNameSql();
// One row, "trandate": the latest movement of any product between the two moments; no row when none.
QString LastStockMoveDateSql();

}  // namespace stock
