#pragma once
// One product's quantity on hand explained without widgets: its quantity updates, the period that starts
// at the last of them (or at the product's logged quantity), and the sums of what was sold, credited,
// received, returned, removed and deleted in that period. Nothing here writes.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>

#include "pos/stockcounts/StockRecon.h"

namespace stockcounts {

// Days from StartDate to EndDate inclusive, and on each of them the times from From to To inclusive.
struct RQtyPeriod {
  QDate StartDate, EndDate;
  QTime From{0, 0}, To{23, 59, 59};
};

struct RQtyUpdate {
  QVariant ID;
  double QtyOld = 0, Qty = 0;
  QDateTime AddDate, AddTime;
  QString FirstName, LastName;
};
// The product's quantity-update lines, by AddDate and AddTime, with who wrote them.
QList<RQtyUpdate> QtyUpdates(const QSqlDatabase& pDb, int pPID);

struct RQtyFigures {
  double Start = 0, Sold = 0, Credits = 0, Received = 0, Returned = 0, Removed = 0, DelInv = 0, DelCre = 0;
  // Removed and deleted quantities are shown only.
  double Calculated() const { return Start - Returned + Credits + Received - Sold; }
};
// The sums of the period (Start is left as given).
void QtySums(const QSqlDatabase& pDb, int pPID, const RQtyPeriod& pPeriod, RQtyFigures& pFigures);

// The product's LOGDATE, LOGQTY and QUANTITY; Found false when there is no such product.
struct RQtyProduct {
  bool Found = false;
  QDateTime LogDate;
  double LogQty = 0, Quantity = 0;
};
RQtyProduct QtyProduct(const QSqlDatabase& pDb, int pPID);

// The figures and period of a product from its last update, or from its log without one, to pToday.
struct RQtyHistory {
  RQtyPeriod Period;
  RQtyFigures Figures;
  RQtyProduct Product;
  QList<RQtyUpdate> Updates;
};
RQtyHistory ProductQtyHistory(const QSqlDatabase& pDb, int pPID, const QDate& pToday, const QDate& pSystemStart);
// The period "View" on update pRow gives: from that update to the next one, or to today after the last.
RQtyPeriod UpdatePeriod(const QList<RQtyUpdate>& pUpdates, int pRow, const QDate& pToday);

// The "Deleted invoices" and "Deleted products" lists.
RRows DeletedInvoiceLines(const QSqlDatabase& pDb, int pPID);
RRows DeletedProducts(const QSqlDatabase& pDb);

}  // namespace stockcounts
