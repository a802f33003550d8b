/*
 * Moves a sale's kitchen lines between the in-memory boxes and table ORDERS, keyed by the open
 * table's id and the table number. WriteOrderBox clears the unsent rows and inserts the box's
 * lines in row order, and LoadOrderBoxes reads both boxes back in that same order. LowerPortions
 * takes the sent quantities off ORDERSREMAIN. The remaining functions touch no database: they
 * toggle and draw reprint marks and build the client's text and cancel rows. No transaction is
 * opened here, so the caller has to hold one around the writes.
 */
#include "pos/orders/OrderStore.h"

#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Currency.h"
#include "shared/FDConnection.h"

namespace orders {

namespace {

// A whole number, or null for a cell that holds none (the line is kept; the column stays empty).
QVariant WholeOrNull(const QString& cell) {
  // "12 " gives 12, while "" and "1.5" give a null that still carries the Int type for the bind.
  bool ok = false;
  const int v = cell.trimmed().toInt(&ok);
  return ok ? QVariant(v) : QVariant(QMetaType(QMetaType::Int));
}

// The cell's own text when it is a number (money keeps its decimals exactly), else null.
QVariant NumberOrNull(const QString& cell) {
  // The conversion is only a test: its result is dropped and the trimmed text is bound, so "12.50"
  // does not pass through a double.
  bool ok = false;
  cell.trimmed().toDouble(&ok);
  return ok ? QVariant(cell.trimmed()) : QVariant(QMetaType(QMetaType::QString));
}

QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Money columns come back as the driver's text of a double; shown as the shortest exact text.
QString Money(const QVariant& v) {
  // A text of "12.5000" becomes "12.5" and "3.0000" becomes "3". Zeros are cut only after a point
  // was found, so a plain "100" keeps its own.
  if (v.isNull()) return QString();
  const platform::Currency c = platform::Currency::FromVariant(v);
  QString s = c.Format(4);
  if (s.contains('.')) {
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
  }
  return s;
}

QString Real(const QVariant& v) {
  // Fifteen significant digits hide the binary noise of a double: 0.30000000000000004 is shown as
  // 0.3.
  if (v.isNull()) return QString();
  return QString::number(v.toDouble(), 'g', 15);
}

QString TimeText(const QVariant& v) {
  // A value that converts to no valid date and time is shown as its own text instead of being
  // lost.
  const QDateTime at = v.toDateTime();
  return at.isValid() ? at.toString(QStringLiteral("HH:mm:ss")) : v.toString();
}

QString Quantity(const QVariant& v) {
  // Only a plain "0" is blanked; any other text, blanks included, is returned untrimmed.
  const QString q = Text(v);
  return q.trimmed() == QLatin1String("0") ? QString() : q;
}

}  // namespace

void WriteOrderBox(const QSqlDatabase& db, const TOrderBox& box, const ROrderSale& sale, bool sent,
                   const QDateTime& startedAt) {
  // Must run before the inserts, or it would delete the lines just written with sent = false. Rows
  // already sent stay, so a write with sent = true adds to them and takes the place of the unsent
  // ones.
  ExecSql(db, "delete from ORDERS where INVNUMBER = ? and TABLENUMBER = ? and ORDERSENT = false",
          {sale.OpenTableId, sale.TableNumber});
  // Values are bound by position, so a new column needs its place in the column list, the question
  // marks and the value list alike. The sequence numbers the rows as they are inserted, and
  // LoadOrderBoxes sorts by that number.
  const QString insert =
      "insert into ORDERS (ORDERINDEX, QTY, TIMEORDERED, DESCRIPTION, PID, TABLENUMBER, INVNUMBER, ORDERSENT, "
      "PRINTLOCATION, BID, INS_PID, INS_QTY, INS_ADJ_COST, INS_ADJ_RETAIL, INS_M_PNAME, INS_M_COST, "
      "INS_M_LINKEDPROD, INS_M_UNIT, INS_M_CATEGORY, INS_GROUP, INS_LASTUPDATED, INS_OWNER_PID) "
      "values (next value for GEN_ORDERS_ORDERINDEX, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  for (int r = 0; r < box.RowCount(); ++r) {
    // This also drops the empty last row that LoadOrderBoxes adds to a box.
    if (box.Cell(r, cDescription).trimmed().isEmpty()) continue;
    const auto c = [&](int col) { return box.Cell(r, col); };
    // Every line gets the same startedAt as its order time, whatever its own time cell shows; only
    // the last-updated time is taken per row.
    ExecSql(db, insert,
            {c(cQty), startedAt, c(cDescription), WholeOrNull(c(cPID)), sale.TableNumber, sale.OpenTableId,
             sent ? QStringLiteral("true") : QStringLiteral("false"), c(cPrintLocation), WholeOrNull(c(cBID)),
             WholeOrNull(c(cInsPID)), NumberOrNull(c(cInsQty)), NumberOrNull(c(cInsAdjCost)),
             NumberOrNull(c(cInsAdjRetail)), c(cInsMPName), NumberOrNull(c(cInsMCost)), c(cInsMLinkedProd),
             c(cInsMUnit), c(cInsMCategory), c(cInsGroup), platform::Clock::Now(), WholeOrNull(c(cInsOwnerPID))});
  }
}

ROrderBoxes LoadOrderBoxes(const QSqlDatabase& db, const ROrderSale& sale) {
  ROrderBoxes boxes;
  for (const bool sent : {false, true}) {
    // The rows in the order they were written: a "#"-line belongs to the row above it.
    QSqlQuery q = ExecSql(db,
                          QString("select QTY, DESCRIPTION, TIMEORDERED, PID, PRINTLOCATION, BID, INS_PID, INS_QTY, "
                                  "INS_ADJ_COST, INS_ADJ_RETAIL, INS_M_PNAME, INS_M_COST, INS_M_LINKEDPROD, "
                                  "INS_M_UNIT, INS_M_CATEGORY, INS_GROUP, INS_OWNER_PID from ORDERS "
                                  "where INVNUMBER = ? and TABLENUMBER = ? and ORDERSENT = %1 order by ORDERINDEX")
                              .arg(sent ? "true" : "false"),
                          {sale.OpenTableId, sale.TableNumber});
    TOrderBox& box = sent ? boxes.Confirmed : boxes.Order;
    box.Rows.clear();
    while (q.next()) {
      QStringList row(kOrderColumns);
      row[cQty] = Quantity(q.value(0));
      row[cDescription] = Text(q.value(1));
      row[cTimeOrdered] = TimeText(q.value(2));
      row[cPID] = Text(q.value(3));
      row[cPrintLocation] = Text(q.value(4));
      row[cBID] = Text(q.value(5));
      // Sent rows leave the product cells empty. ToggleReprintMark uses cInsPID of such a row for
      // its own text, so a freshly loaded row starts without it.
      if (!sent) {
        row[cInsPID] = Text(q.value(6));
        row[cInsQty] = Real(q.value(7));
        row[cInsAdjCost] = Money(q.value(8));
        row[cInsAdjRetail] = Money(q.value(9));
        row[cInsMPName] = Text(q.value(10));
        row[cInsMCost] = Money(q.value(11));
        row[cInsMLinkedProd] = Text(q.value(12));
        row[cInsMUnit] = Text(q.value(13));
        row[cInsMCategory] = Text(q.value(14));
        row[cInsOwnerPID] = Text(q.value(16));
      } else {
        // Keeps a second copy of the quantity, because marking a row for reprint overwrites cQty.
        row[cInsQty] = row[cQty];
      }
      row[cInsGroup] = Text(q.value(15));
      box.Rows << row;
    }
    // The extra empty row means a box has at least one row even when the query finds none, so
    // Selected = 0 points at a real row.
    box.Rows << QStringList(kOrderColumns);
    box.Selected = 0;
    box.SaveOrders = false;
  }
  return boxes;
}

void LowerPortions(const QSqlDatabase& db, const TOrderBox& box) {
  for (int r = 0; r < box.RowCount(); ++r) {
    bool ok = false;
    const int pid = box.Cell(r, cPID).trimmed().toInt(&ok);
    // A product id that is missing, not whole or not positive leaves the row out.
    if (!ok || pid <= 0 || box.IsHashRow(r)) continue;
    bool qtyOk = false;
    const int qty = box.Cell(r, cQty).trimmed().toInt(&qtyOk);
    if (!qtyOk || qty <= 0) continue;
    // The statement subtracts from the stored value, so two lines of one product with quantities 2
    // and 1 lower it by 3 in total. A product without an active row changes nothing.
    ExecSql(db, "update ORDERSREMAIN set OR_REMAIN = OR_REMAIN - ? where OR_PID = ? and OR_ACTIVE = true", {qty, pid});
  }
}

bool IsReprintMark(const QString& qtyCell) { return qtyCell == QLatin1String(" "); }

bool ToggleReprintMark(TOrderBox& confirmed, int row) {
  if (row < 0 || row >= confirmed.RowCount()) return false;
  const QString desc = confirmed.Cell(row, cDescription);
  if (desc.trimmed().isEmpty() || TOrderBox::IsHashLine(desc)) return false;
  // On a loaded row with quantity "2", the first click gives " " and "reprint", and the second
  // gives two empty cells. The 2 does not return to cQty; cInsQty still has it.
  const bool marked = IsReprintMark(confirmed.Cell(row, cQty));
  confirmed.SetCell(row, cQty, marked ? QString() : QStringLiteral(" "));
  confirmed.SetCell(row, cInsPID, confirmed.Cell(row, cInsPID).isEmpty() ? QStringLiteral("reprint") : QString());
  return true;
}

QPolygon ReprintTriangle(const QRect& cell) {
  // Right and bottom as the grid's cell rectangle gives them: one past the last pixel.
  const int left = cell.left(), top = cell.top(), right = cell.left() + cell.width(),
            bottom = cell.top() + cell.height();
  Q_UNUSED(left);
  // For a cell 20 high, s is 12 and d is sqrt(3 * 144) / 2, rounded to 10. The tip lies 5 left of
  // the right edge at half height, and the other two corners lie 10 further left, 6 above and 6
  // below.
  const int h = bottom - top;
  const int s = h * 6 / 10;
  const int y0 = top + h / 2;
  const int d = int(std::lround(std::sqrt(3.0 * s * s) / 2));
  QPolygon p;
  p << QPoint(right - 5, y0) << QPoint(right - 5 - d, y0 - s / 2) << QPoint(right - 5 - d, y0 + s / 2);
  return p;
}

QString ClientOrderText(const QString& company, const QString& tableNumber, const TOrderBox& box) {
  QString text = company + " \r\nYour Order: " + tableNumber + " \r\n";
  for (int r = 0; r < box.RowCount(); ++r) {
    const QString desc = box.Cell(r, cDescription);
    if (desc.trimmed().isEmpty()) continue;
    // "#"-lines go out without a quantity, under the line they belong to; other lines read like "2
    // - Soup".
    if (TOrderBox::IsHashLine(desc)) text += desc.trimmed() + " \r\n";
    else text += box.Cell(r, cQty) + " - " + desc.trimmed() + " \r\n";
  }
  return text;
}

RCancelRows CancelTicketRows(const QString& qty, const QString& itemName, const QString& reason,
                             const QString& printer, const QString& time) {
  RCancelRows rows;
  // Item "Soup" with reason "cold" gives the lines "Soup" and " #cold", both with the same
  // quantity, time and printer. A blank reason gives one line.
  QStringList lines{itemName};
  if (!reason.trimmed().isEmpty()) lines << " #" + reason;
  for (const QString& text : lines) {
    // Order rows are padded to the full column count so that every column index exists. Confirmed
    // rows stay at seven cells and end in the same "reprint" text that ToggleReprintMark sets.
    QStringList order{qty, text, time, "1", printer, "-1", QString(), "1"};
    while (order.size() < kOrderColumns) order << QString();
    rows.Order << order;
    rows.Confirmed << QStringList{qty, text, time, "1", printer, "-1", "reprint"};
  }
  return rows;
}

}  // namespace orders
