/*
 * Builds the JSON text messages for a kitchen display: one for an order to prepare, re-send or
 * cancel, and one that shows a customer's bill. Both write the same header keys first and then an
 * "order_items" array, whose entries all have one shape. The functions only return the text;
 * sending it is up to the caller.
 */
#include "pos/documents/KitchenMessages.h"

#include <QtCore/QLocale>

#include "platform/Currency.h"
#include "pos/documents/SlipText.h"
#include "pos/fiscal/JsonText.h"
#include "pos/orders/OrderBox.h"

namespace documents {

namespace {

using orders::TOrderBox;

// Local form without zone or milliseconds, as in 2024-03-05T14:07:09.
QString Stamp(const QDateTime& at) { return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); }

// An open table with id 57 adds " INV57"; id 0 means there is none yet and adds " NEW".
QString OrderDate(const QDate& tableDate, int openTableId) {
  return slipformat::ShortDate(tableDate) +
         (openTableId != 0 ? QStringLiteral(" INV") + QString::number(openTableId) : QStringLiteral(" NEW"));
}

// The keys up to "order_items", whose array the caller opens next.
void Header(TJsonTextWriter& w, bool bill, const QString& orderNo, const QString& serverName, const QString& orderDate,
            const QString& status, const QString& instruction, bool resend, bool cancel, const RKdsHeader& h) {
  // The flags are sent as the quoted words "true" and "false", not as JSON booleans.
  const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
  w.Quoted("customerbill", bill ? "yes" : "no");
  w.Quoted("orderno", orderNo);
  w.Quoted("tableno", orderNo);
  w.Quoted("servedby", "SERVED BY: " + serverName);
  w.Quoted("orderdate", orderDate);
  w.Quoted("senddate", Stamp(h.SendDate));
  w.Quoted("status", status);
  w.Quoted("instruction", instruction);
  w.Quoted("location", h.Location);
  w.Quoted("posversion", "0.0.0.1");
  w.Quoted("timesent", Stamp(h.TimeSent));
  w.Quoted("resend", flag(resend));
  w.Quoted("cancel", flag(cancel));
  w.Quoted("itemcount", "-1");
  w.Quoted("device", "-1");
}

// `priceJson` is the price as it goes on the line: the number 0 of an order, the quoted text of a bill.
void Item(TJsonTextWriter& w, const QString& name, const QString& location, const QString& priceJson,
          const QString& quantity) {
  w.BeginObject();
  w.Raw("id", "-1");
  w.Quoted("name", name);
  w.Quoted("location", location);
  w.Raw("product_id", "-1");
  // Written without quoting or escaping, so the caller must pass valid JSON.
  w.Raw("price", priceJson);
  w.Quoted("quantity", quantity);
  w.EndObject();
}

QString Quoted(const QString& text) { return '"' + EscapeJsonText(text) + '"'; }

void OrderRow(TJsonTextWriter& w, const TOrderBox& box, int row) {
  const QString text = box.Cell(row, orders::cDescription);
  // Blank grid rows produce no entry.
  if (text.trimmed().isEmpty()) return;
  QString name;
  if (TOrderBox::IsHashLine(text)) {
    QString modifier = text;
    // Only the first '#' is removed, and it comes back at the front: "#no onion" becomes " # no
    // onion". Any further '#' stays in the text.
    modifier.remove(modifier.indexOf('#'), 1);
    name = " # " + modifier.trimmed();
  } else {
    name = box.Cell(row, orders::cQty) + " - " + text.trimmed();
  }
  Item(w, name, box.Cell(row, orders::cPrintLocation), "0", box.Cell(row, orders::cInsQty));
}

}  // namespace

QString KdsOrderMessage(const RKdsOrder& order, const TOrderBox& orderBox, const TOrderBox& confirmedBox,
                        const RKdsHeader& header) {
  QString status, instruction;
  // Cancel counts only together with Resend; the header flag below is combined in the same way, so
  // status and flag agree.
  if (!order.Resend) {
    status = order.TakeOut.isEmpty() ? QStringLiteral("new") : order.TakeOut;
    instruction = QStringLiteral("please prepare");
  } else if (order.Cancel) {
    status = QStringLiteral("CANCEL");
    instruction = QStringLiteral("**CANCEL ORDER**");
  } else {
    status = QStringLiteral("RE-SEND");
    instruction = QStringLiteral("CONFIRM PREPARATION");
  }
  TJsonTextWriter w;
  Header(w, false, "TABLE NO: " + order.ServerTableNum, order.ServerName,
         OrderDate(order.TableDate, order.OpenTableId), status, instruction, order.Resend, order.Resend && order.Cancel,
         header);
  w.BeginArray("order_items");
  if (!order.Resend) {
    for (int r = 0; r < orderBox.RowCount(); ++r) OrderRow(w, orderBox, r);
  } else {
    // Row counts from 1, the box from 0: Row 3 reads index 2. A row out of range gives a message
    // with an empty item list.
    const int first = order.Row - 1;
    if (first >= 0 && first < confirmedBox.RowCount()) {
      OrderRow(w, confirmedBox, first);
      // The modifiers of a product are the '#' rows directly below it, so the first row without
      // one ends the item.
      for (int r = first + 1; r < confirmedBox.RowCount() && confirmedBox.IsHashRow(r); ++r)
        OrderRow(w, confirmedBox, r);
    }
  }
  w.EndArray();
  return w.Line();
}

QString KdsCustomerBill(const RKdsBill& bill, const TProductsSold& lines, const RKdsHeader& header) {
  using platform::Currency;
  TJsonTextWriter w;
  // A bill has no order number to show, so the total goes out under both "orderno" and "tableno".
  const QString total = "TOTAL: " + bill.Total;
  Header(w, true, total, bill.ServerName, OrderDate(bill.TableDate, bill.OpenTableId), "YOUR BILL", "YOUR BILL", false,
         false, header);
  w.BeginArray("order_items");
  bool any = false;
  for (const RProductDetails& line : lines) {
    if (line.Q_Array == 0) continue;
    any = true;
    if (bill.ShowModifier) {
      for (const RModifier& m : line.P_InstructArray) {
        // A modifier without a price above zero gets an empty text and not "0.00".
        const QString price = bill.ShowModPrice && m.Retail > Currency() ? m.Retail.Format(2) : QString();
        Item(w, " #" + m.Name.trimmed(), QString(), Quoted(price), QString());
      }
    }
    QString name = line.P_NameArray.trimmed();
    if (line.IsWeighed())
      name += ' ' + QString::number(line.P_WeightArray, 'g', QLocale::FloatingPointShortest) + line.U_Array;
    // The quantity is a whole number, so the three decimals can be added as text: 2 becomes
    // "2.000".
    Item(w, name, QString(), Quoted(Currency::FromDouble(line.P_WTotalArray).Format(2)),
         QString::number(line.Q_Array) + ".000");
    // An entry with empty texts follows each product and separates it from the next.
    Item(w, QString(), QString(), Quoted(QString()), QString());
  }
  w.EndArray();
  // Without a line to show, the result is an empty string, which the caller can test;
  // KdsOrderMessage returns a message in every case.
  return any ? w.Line() : QString();
}

}  // namespace documents
