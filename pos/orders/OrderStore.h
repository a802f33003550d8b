#pragma once
// The kitchen order lines of a sale in the store (table ORDERS): the order box written as the sale's
// unsent lines, both boxes loaded back, the remaining portions of the products sent, and what a send hands
// the kitchen besides (the reprint marks of the sent lines, the client's order text). No widgets.

#include <QtCore/QDateTime>
#include <QtGui/QPolygon>
#include <QtCore/QRect>
#include <QtSql/QSqlDatabase>

#include "pos/orders/OrderBox.h"

namespace orders {

// The sale the lines belong to.
struct ROrderSale {
  int OpenTableId = 0;
  QString TableNumber;
};

// Replaces the sale's unsent lines by the box's lines (rows with a description, top to bottom), stored
// with `sent`. Runs in the caller's transaction, so that a failure part way leaves the stored lines as
// they were once the caller rolls back. A cell that is no number where the column wants one is stored
// empty; the line itself is kept.
void WriteOrderBox(const QSqlDatabase& db, const TOrderBox& box, const ROrderSale& sale, bool sent,
                   const QDateTime& startedAt);

// The sale's unsent lines as the order box shows them, and its sent lines as the confirmed box shows
// them, each in the order they were written.
struct ROrderBoxes {
  TOrderBox Order;
  TOrderBox Confirmed;
};
ROrderBoxes LoadOrderBoxes(const QSqlDatabase& db, const ROrderSale& sale);

// Lowers the remaining portions of each product line of the box by its quantity ("#"-lines and rows
// without a product are left out). In the caller's transaction.
void LowerPortions(const QSqlDatabase& db, const TOrderBox& box);

// A click on a sent line: marks it for a reprint, or takes the mark off. "#"-lines cannot be marked;
// false when nothing changed.
bool ToggleReprintMark(TOrderBox& confirmed, int row);
// The mark's cell: column 0 holding a single blank.
bool IsReprintMark(const QString& qtyCell);
// The red triangle drawn in a marked cell, pointing right.
QPolygon ReprintTriangle(const QRect& cell);

// The text of the SMS that tells the client the order: company, table, then each line of the box.
QString ClientOrderText(const QString& company, const QString& tableNumber, const TOrderBox& box);

// The rows of a cancel ticket for a voided line: the order box's and the confirmed box's (with a second
// row for the reason when one was given).
struct RCancelRows {
  QList<QStringList> Order;
  QList<QStringList> Confirmed;
};
RCancelRows CancelTicketRows(const QString& qty, const QString& itemName, const QString& reason,
                             const QString& printer, const QString& time);

}  // namespace orders
