/*
 * Reads the text of one order message into item lines, and builds a sample message in the same
 * format. ParseOrderMessage settles bill or order first, then the header keys, then the items,
 * turning values into text through Text and, where a key must be there, Required. Each item line
 * starts as a copy of the header, so any line can serve for the header's values. Lines are
 * gathered apart and handed over last, so a message that fails midway yields none of them.
 */
#include "kds/OrderMessage.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include "platform/BoundedRead.h"

namespace kds {

namespace {

// The text form of a JSON value: a string's characters, a number as written; nullopt for other kinds.
std::optional<QString> Text(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isDouble()) {
    const double d = v.toDouble();
    // Whole numbers lose the fraction: 2216.0 gives 2216. Others keep up to 15 digits, which
    // prints 4.99 without its binary rounding; 2.50 comes out as 2.5.
    if (d == double(qint64(d))) return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
  }
  if (v.isBool()) return QString(v.toBool() ? "true" : "false");
  return std::nullopt;
}

std::optional<QString> Required(const QJsonObject& o, const char* key) {
  if (!o.contains(QLatin1String(key))) return std::nullopt;
  return Text(o.value(QLatin1String(key)));
}

}  // namespace

RParsedOrder ParseOrderMessage(const QString& pJson) {
  RParsedOrder out;
  const QJsonDocument doc = platform::ReadJson(pJson);
  if (!doc.isObject()) return out;
  const QJsonObject o = doc.object();
  QString bill = "no";
  if (o.contains("customerbill")) {
    const auto t = Text(o.value("customerbill"));
    if (t && !t->isEmpty()) bill = *t;
  }
  // Set before the checks that can fail, because the receiver keeps a bill even when Lines is
  // empty.
  if (bill == QLatin1String("yes")) out.Type = "customerbill";

  ROrder_Details header;
  // tableno must be present like the others, but its null pointer means the value is not stored.
  const std::pair<const char*, QString*> keys[] = {
      {"orderno", &header.OrderNo}, {"tableno", nullptr},          {"status", &header.status},
      {"instruction", &header.instruction}, {"resend", &header.resend}, {"cancel", &header.cancel},
      {"servedby", &header.servedby}, {"orderdate", &header.orderdate}};
  for (const auto& [key, field] : keys) {
    const auto t = Required(o, key);
    if (!t) return out;
    if (field) *field = *t;
  }
  header.CustBill = bill;
  if (!o.value("order_items").isArray()) return out;
  const QJsonArray items = o.value("order_items").toArray();
  std::vector<ROrder_Details> lines;
  for (const QJsonValue& item : items) {
    if (!item.isObject()) return out;
    const QJsonObject i = item.toObject();
    const auto name = Required(i, "name");
    if (!name) return out;
    ROrder_Details line = header;
    line.Product = *name;
    // Unlike the name, a missing or unreadable price or quantity does not reject the message: it
    // becomes empty text or "0".
    line.Price = i.contains("price") ? Text(i.value("price")).value_or(QString()) : QString();
    line.Quantity = i.contains("quantity") ? Text(i.value("quantity")).value_or("0") : "0";
    lines.push_back(line);
  }
  if (lines.empty()) lines.push_back(header);
  out.Lines = std::move(lines);
  return out;
}

QString SampleOrder(const QString& resend, const QString& cancel) {
  QString status = "new", instruction = "please prepare";
  // cancel counts only together with resend; cancel alone leaves the order "new".
  if (resend == QLatin1String("true") && cancel == QLatin1String("true")) {
    status = "CANCEL";
    instruction = "**CANCEL ORDER**";
  } else if (resend == QLatin1String("true")) {
    status = "RE-SEND";
    instruction = "CONFIRM PREPARATION";
  }
  QJsonArray items;
  const std::tuple<const char*, const char*, int> rows[] = {
      {"Burger", "item", 3}, {"# With Cheese", "modifier", 3}, {"Pizza", "item", 2}};
  for (const auto& [name, type, quantity] : rows)
    items.append(QJsonObject{{"id", 236}, {"name", name}, {"product_id", 1807}, {"itemtype", type}, {"quantity", quantity}});
  const QJsonObject order{{"orderno", 2216},
                          {"tableno", 2216},
                          {"status", status},
                          {"instruction", instruction},
                          {"terminal", "Till 1"},
                          {"location", "Main Store"},
                          {"servedby", "SERVED BY: Sample Cook"},
                          {"orderdate", "2020-12-01T06:17:48"},
                          {"senddate", "2020-12-01T06:17:48"},
                          {"timesent", "2020-12-01T06:17:48"},
                          {"posversion", "0.0.0.1"},
                          {"resend", resend},
                          {"cancel", cancel},
                          {"itemcount", "2"},
                          {"device", "2"},
                          {"order_items", items}};
  // The compact form has no line feeds. The receiver ends a message at the first one, so an
  // indented form would be cut up.
  return QString::fromUtf8(QJsonDocument(order).toJson(QJsonDocument::Compact));
}

}  // namespace kds
