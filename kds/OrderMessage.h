#pragma once
// The kitchen-order message: one JSON object on one line, sent by the till for every kitchen order,
// cancellation and customer bill, and forwarded by a display when a cook completes the order.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <optional>
#include <vector>

namespace kds {

// One item of a message, with the message's header values again.
struct ROrder_Details {
  QString status, instruction, resend, cancel, servedby, orderdate, OrderNo;
  QString Product;
  int ModifierCount = 0;
  QStringList ModifierList;
  QString CustBill;
  QString Price;
  QString Quantity;
};

struct RParsedOrder {
  // "customerbill" for a customer bill, else empty; set even when the rest cannot be read.
  QString Type;
  // The items in order; one element of header values only for an order without items. Empty when the
  // message cannot be shown (not JSON, a required key missing, a value of the wrong kind).
  std::vector<ROrder_Details> Lines;
};

RParsedOrder ParseOrderMessage(const QString& pJson);

// The fixed sample order of the Test buttons; resend and cancel ("true"/"false") set its status and
// instruction as the till does.
QString SampleOrder(const QString& resend = "false", const QString& cancel = "false");

}  // namespace kds
