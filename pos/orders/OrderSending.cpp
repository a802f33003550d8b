/*
 * Turns one request to send an order into a list of jobs for kitchen displays and ticket printers,
 * without sending anything itself. The two channels are decided independently, displays first, and
 * each one used raises Counts by one however many jobs it adds. Counter names the count that
 * belongs to a first send or a resend.
 */
#include "pos/orders/OrderSending.h"

#include "pos/documents/KitchenMessages.h"
#include "shared/OrderSnapshot.h"

namespace orders {

// Starts out empty, and calling an empty std::function throws, so it has to be assigned or tested
// before a call.
std::function<void(const QString&, const QString&, const QString&, const QString&, const QString&)>
    TOrderSendHooks::Send_SMSNotify;

namespace {

// A box normally ends with an empty row, so the row count alone does not tell whether there is
// something to send.
bool HasLine(const TOrderBox& box) {
  for (int r = 0; r < box.RowCount(); ++r)
    if (!box.Cell(r, cDescription).isEmpty()) return true;
  return false;
}

// Base64 turns the snapshot's bytes into plain ASCII, so they fit into a JSON string unchanged.
QString Snapshot(const TOrderBox& box) { return QString::fromLatin1(ordersnapshot::Write(box.Rows).toBase64()); }

}  // namespace

RKitchenPlan PlanKitchenSend(const RKitchenSend& s) {
  RKitchenPlan plan;
  plan.Counter = s.Resend ? QStringLiteral("ORDERRESENDCOUNT") : QStringLiteral("ORDERSENDCOUNT");
  const auto job = [&](const char* kind, const QString& target, const QJsonObject& payload) {
    RKitchenJob j;
    j.OpenTableId = s.OpenTableId;
    j.TableNumber = s.TableNumber;
    j.Kind = QString::fromLatin1(kind);
    j.Target = target;
    j.Payload = payload;
    return j;
  };
  if (!s.CreditNote && s.KdsActive) {
    // Row counts from 1 here while box rows count from 0: Row 1 means confirmed row 0, and Row 0
    // is no line. A resend looks at that one confirmed line, a first send at the whole unsent box.
    const bool something = s.Resend ? (s.Row >= 1 && s.Row <= s.Confirmed.RowCount() &&
                                       !s.Confirmed.Cell(s.Row - 1, cDescription).isEmpty())
                                    : HasLine(s.Order);
    if (something) {
      documents::RKdsOrder order;
      order.TakeOut = s.TakeOut;
      order.Row = s.Row;
      order.Resend = s.Resend;
      order.Cancel = s.Cancel;
      order.ServerTableNum = s.TableNumber;
      order.ServerName = s.Waiter;
      order.TableDate = s.TableDate.date();
      order.OpenTableId = s.OpenTableId;
      documents::RKdsHeader header;
      header.Location = s.KdsLocation;
      header.SendDate = s.Now;
      header.TimeSent = s.Now;
      const QString message = documents::KdsOrderMessage(order, s.Order, s.Confirmed, header);
      // The displays share one message, built once, but each gets a job of its own with its number
      // as the target.
      for (int display : s.Displays) plan.Jobs << job(kDisplayJob, QString::number(display), {{"message", message}});
      ++plan.Counts;
    }
  }
  // Credit notes and boxes without lines are not held back here, unlike for the displays.
  if (!s.DisablePrinter) {
    QJsonObject call{{"row", s.Row},
                     {"preview", s.Preview},
                     {"resend", s.Resend},
                     {"cancel", s.Cancel},
                     {"printer", s.Printer},
                     {"table", s.TableNumber},
                     {"location", s.Location},
                     {"waiter", s.Waiter},
                     {"tabletime", s.TableTime.toString(Qt::ISODateWithMs)},
                     {"tabledate", s.TableDate.toString(Qt::ISODateWithMs)},
                     {"otid", s.OpenTableId},
                     {"patrons", s.Patrons},
                     {"orderbox", Snapshot(s.Order)},
                     {"confirmedbox", Snapshot(s.Confirmed)},
                     {"mode", QString()}};
    plan.Jobs << job(kTicketJob, QString(), call);
    if (s.OrderSplit) {
      // The first job already holds its own copy of the payload, so its mode stays empty when this
      // one is changed.
      call["mode"] = QStringLiteral("per item");
      plan.Jobs << job(kTicketJob, QStringLiteral("per item"), call);
    }
    // Counts once for both tickets: displays and a split print together give 2, not 3.
    ++plan.Counts;
  }
  return plan;
}

}  // namespace orders
