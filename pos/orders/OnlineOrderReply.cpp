/*
 * Turns the text of an online-order reply, XML or JSON, into order numbers, display lines and
 * method indexes. The detail functions parse the reply afresh on each call, look the order up by
 * its order_id and then format its fields, so no state is kept between calls. A reply that cannot
 * be read, or lacks something required, throws EOrderReply, while an order that is simply not in
 * the list is reported through the return value. Callers have to handle both outcomes.
 */
#include "pos/orders/OnlineOrderReply.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <cmath>
#include <optional>

#include "platform/Currency.h"
#include "platform/Numbers.h"

namespace onlineorders {

namespace {

// "O" and the last six characters of the number written with at least ten digits.
QString OrderForm(qint64 pNumber) {
  // Padding to ten digits guarantees six characters to cut: 42 becomes 0000000042 and gives
  // "O000042". Longer numbers lose their front, so 1234567 gives "O234567".
  const QString digits = QString::number(pNumber < 0 ? -pNumber : pNumber).rightJustified(10, QLatin1Char('0'));
  const QString ten = pNumber < 0 ? QLatin1Char('-') + digits : digits;
  return QLatin1Char('O') + ten.right(6);
}

// Text of a JSON value whichever way the sender typed it, so 12 and "12" read alike. Whole numbers
// are written without exponent or decimals, and the 1e15 bound keeps the cast well inside qint64.
// Null, a missing member, an array and an object all give empty text.
QString ValueText(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isDouble()) {
    const double d = v.toDouble();
    if (std::floor(d) == d && std::fabs(d) < 1e15) return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
  }
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return {};
}

QJsonObject ReadObject(const QString& pReply) {
  QString error;
  const QJsonDocument doc = platform::ReadJson(pReply, &error, ReplyLimits());
  // Valid JSON that is not an object, such as a bare array, is refused too; the parser's error
  // text is added only when there is one.
  if (!error.isEmpty() || !doc.isObject())
    throw EOrderReply(QStringLiteral("The reply is no JSON order list") + (error.isEmpty() ? QString() : ": " + error));
  return doc.object();
}

// An amount of the order list: a decimal number in the program's format, rounded to four decimals and
// shown with two.
QString Amount(const QJsonObject& pObject, const QString& pMember) {
  const QString text = JsonText(pObject, pMember);
  const std::optional<platform::Currency> value = platform::Currency::Parse(text);
  if (!value) throw EOrderReply("\"" + pMember + "\" is no amount: " + text);
  return value->Format(2);
}

// Returns the first match as a pointer into pRoot, so the tree must outlive it. An order without
// order_id that stands before the match makes XmlOrderId throw and ends the search.
const RXmlElement* FindXmlOrder(const RXmlElement& pRoot, const QString& pOrderNumber) {
  for (const RXmlElement* order : XmlOrders(pRoot))
    if (XmlOrderId(*order) == pOrderNumber) return order;
  return nullptr;
}

// "label: value" for a leaf element.
QString FieldLine(const RXmlElement& pLeaf) {
  return OrderFieldLabel(pLeaf.Name) + QStringLiteral(": ") + DecodeOrderValue(pLeaf.Name, pLeaf.Text);
}

}  // namespace

// For type "onlineorder", in any letter case, the text passes through unchanged. Otherwise the
// result has the form "O" plus six characters: "O000123" is read as 123 and written back the same,
// "57" gives "O000057", and blank text counts as 1. Text that is no whole number gives "O000001".
QString SetOrderToCorrectFormat(const QString& pType, const QString& pText) {
  if (pType.compare(QLatin1String("onlineorder"), Qt::CaseInsensitive) == 0) return pText;
  if (pText.startsWith(QLatin1Char('O')))
    if (const std::optional<qint64> n = platform::WholeNumber<qint64>(pText.mid(1, 7))) return OrderForm(*n);
  const QString text = pText.trimmed().isEmpty() ? QStringLiteral("1") : pText;
  if (const std::optional<qint64> n = platform::WholeNumber<qint64>(text)) return OrderForm(*n);
  return QStringLiteral("O000001");
}

// Codes count from 1 and the lists from 0, so order_status "4" reads "Completed". A code outside
// its list, or one that is no number, is kept in the answer: "9" gives "9 is not defined". Fields
// other than these three come back as they are.
QString DecodeOrderValue(const QString& pName, const QString& pText) {
  static const QStringList payment = {"C.O.D", "Before delivery", "Upon collection", "By credit", "Online"};
  static const QStringList status = {"Received", "Confirmed", "Awaiting Payment", "Completed", "Cancelled"};
  static const QStringList delivery = {"Delivery", "Collection"};
  const QString name = pName.toLower();
  const QStringList* codes = name == QLatin1String("order_payment_method")    ? &payment
                             : name == QLatin1String("order_status")          ? &status
                             : name == QLatin1String("order_delivery_method") ? &delivery
                                                                              : nullptr;
  if (!codes) return pText;
  const std::optional<qint64> n = platform::WholeNumber<qint64>(pText);
  if (n && *n >= 1 && *n <= codes->size()) return codes->at(int(*n - 1));
  return pText + QStringLiteral(" is not defined");
}

// The prefix goes before the underscores turn into spaces, since "oua_" would no longer match
// afterwards: "oua_order_date" becomes "order date".
QString OrderFieldLabel(const QString& pName) {
  QString label = pName;
  label.remove(QStringLiteral("oua_"));
  label.replace(QLatin1Char('_'), QLatin1Char(' '));
  return label;
}

// Recognises a reply that is a status message and not an order list. It needs both members;
// otherwise, and for text that is no JSON object, it returns false and leaves pText untouched. A
// status of 401 with the description "Denied" gives "401 Denied".
bool ReadReplyStatus(const QString& pReply, QString& pText) {
  const QJsonDocument doc = platform::ReadJson(pReply, nullptr, ReplyLimits());
  if (!doc.isObject()) return false;
  const QJsonObject o = doc.object();
  if (!o.contains(QLatin1String("status")) || !o.contains(QLatin1String("description"))) return false;
  pText = JsonText(o, QStringLiteral("status")) + QLatin1Char(' ') + JsonText(o, QStringLiteral("description"));
  return true;
}

// The one place for the parser limits, used by the JSON and XML readers alike; it returns the
// defaults of platform::ReadLimits.
platform::ReadLimits ReplyLimits() { return {}; }

RXmlElement ReadXml(const QString& pText) {
  try {
    return platform::ReadXmlTree(pText, ReplyLimits());
  } catch (const platform::Exception& e) {
    // Rethrown as EOrderReply, so callers handle a bad XML reply the same way as a bad JSON one.
    throw EOrderReply(QStringLiteral("The reply is no XML order list: ") + e.Message());
  }
}

QList<const RXmlElement*> XmlOrders(const RXmlElement& pRoot) {
  QList<const RXmlElement*> orders;
  // Starts at 1 because the root's first child is not taken as an order: a root with three
  // children yields two. The pointers refer to pRoot's own children, so the tree must stay alive
  // and unchanged while they are used.
  for (qsizetype i = 1; i < pRoot.Children.size(); ++i) orders << &pRoot.Children[i];
  return orders;
}

QString XmlOrderId(const RXmlElement& pOrder) {
  const RXmlElement* id = pOrder.Child(QStringLiteral("order_id"));
  if (!id) throw EOrderReply(QStringLiteral("An order of the list has no order_id"));
  return id->Text;
}

RJsonOrderList ReadJsonOrderList(const QString& pReply) {
  const QJsonObject o = ReadObject(pReply);
  const QJsonValue total = o.value(QLatin1String("total_orders"));
  std::optional<qint64> count;
  // The count may come as a number or as text. A fraction such as 2.5 leaves it unset and is
  // refused below, as is a count above the int range. A missing "orders" member gives an empty
  // array, which JsonOrderAt reports once an order is asked for.
  if (total.isDouble() && std::floor(total.toDouble()) == total.toDouble()) count = qint64(total.toDouble());
  else if (total.isString()) count = platform::WholeNumber<qint64>(total.toString());
  if (!count || *count > INT32_MAX) throw EOrderReply(QStringLiteral("\"total_orders\" is no number"));
  return {int(*count), o.value(QLatin1String("orders")).toArray()};
}

// Guards against a total that promises more than the list holds: with a total of 3 and two
// entries, index 2 throws. An entry that is not an object is treated the same way.
QJsonObject JsonOrderAt(const RJsonOrderList& pList, int pIndex) {
  if (pIndex < 0 || pIndex >= pList.Orders.size() || !pList.Orders.at(pIndex).isObject())
    throw EOrderReply(QStringLiteral("The list holds fewer orders than \"total_orders\""));
  return pList.Orders.at(pIndex).toObject();
}

QString JsonText(const QJsonObject& pObject, const QString& pMember) { return ValueText(pObject.value(pMember)); }

bool XmlOrderDetails(const QString& pReply, const QString& pOrderNumber, RDetailBoxes& pBoxes) {
  const RXmlElement root = ReadXml(pReply);
  const RXmlElement* order = FindXmlOrder(root, pOrderNumber);
  // pBoxes is cleared only after the order is found, so a false return leaves the caller's boxes
  // as they were.
  if (!order) return false;
  pBoxes = {};
  // The order's first child is skipped, so it never appears among the lines.
  for (qsizetype i = 1; i < order->Children.size(); ++i) {
    const RXmlElement& child = order->Children[i];
    if (child.IsLeaf()) {
      pBoxes.Order << FieldLine(child);
    } else if (child.Name == QLatin1String("billingAddress") || child.Name == QLatin1String("items")) {
      QStringList& box = child.Name == QLatin1String("items") ? pBoxes.Items : pBoxes.Address;
      for (const RXmlElement& field : child.Children)
        if (field.IsLeaf()) box << FieldLine(field);
      // The empty line closes each items element, which keeps consecutive ones apart in the box.
      if (child.Name == QLatin1String("items")) box << QString();
    }
    // Any other nested element is not shown.
  }
  return true;
}

bool JsonOrderDetails(const QString& pReply, const QString& pOrderNumber, RDetailBoxes& pBoxes) {
  const RJsonOrderList list = ReadJsonOrderList(pReply);
  std::optional<QJsonObject> order;
  // Stops at the first match, so a total that is too high is noticed only when the search runs
  // past the last entry.
  for (int i = 0; i < list.Count && !order; ++i) {
    const QJsonObject o = JsonOrderAt(list, i);
    if (JsonText(o, QStringLiteral("order_id")) == pOrderNumber) order = o;
  }
  if (!order) return false;
  const auto text = [&](const char* member) { return JsonText(*order, QString::fromLatin1(member)); };
  pBoxes = {};
  const QString buyer = text("firstname") + QLatin1Char(' ') + text("lastname");
  // The lines are positional: a missing text member still adds an empty line, while an amount that
  // cannot be read throws. Together with the buyer's name added again below, the box always gets
  // twelve lines.
  pBoxes.Order << QStringLiteral("Order: ") + text("order_id") << text("order_date") << text("store_name")
               << text("store_url") << buyer << text("telephone") << text("payment_method") << text("delivery_terms")
               << text("order_user_comments") << Amount(*order, QStringLiteral("total")) << text("order_status");
  // Each item adds four lines. A missing "items" member reads as an empty array and adds none.
  for (const QJsonValue& v : order->value(QLatin1String("items")).toArray()) {
    const QJsonObject item = v.toObject();
    const QString total = Amount(item, QStringLiteral("total"));
    pBoxes.Items << JsonText(item, QStringLiteral("quantity")) + QLatin1Char(' ') +
                        JsonText(item, QStringLiteral("name")).trimmed()
                 << QStringLiteral("Item Price: ") + total << QStringLiteral("Total: ") + total
                 << QStringLiteral("Item Code: ") + JsonText(item, QStringLiteral("itemcode")).trimmed();
  }
  pBoxes.Order << buyer;
  const QJsonObject address = order->value(QLatin1String("deliveryAddress")).toObject();
  for (const char* member : {"shipping_company", "shipping_address_1", "shipping_address_2", "shipping_city",
                             "province_name"})
    pBoxes.Address << JsonText(address, QString::fromLatin1(member));
  pBoxes.Address << text("telephone");
  return true;
}

RProcessMethods ReadProcessMethods(const QString& pReply, const QString& pOrderNumber) {
  const RXmlElement root = ReadXml(pReply);
  RProcessMethods methods;
  const RXmlElement* order = FindXmlOrder(root, pOrderNumber);
  // The default result is returned for an order that is not in the list, so callers must look at
  // Matched before using the indexes.
  if (!order) return methods;
  const RXmlElement* delivery = order->Child(QStringLiteral("order_delivery_method"));
  const RXmlElement* payment = order->Child(QStringLiteral("order_payment_method"));
  if (!delivery || !payment) throw EOrderReply(QStringLiteral("The order lacks its delivery or payment method"));
  const std::optional<qint64> d = platform::WholeNumber<qint64>(delivery->Text), p = platform::WholeNumber<qint64>(payment->Text);
  if (!d || !p) throw EOrderReply(QStringLiteral("A method of the order is no number"));
  methods.Matched = true;
  // Codes from 1 become indexes from 0, and the index after the last known one stands for any
  // other code: delivery 2 gives 1 and 7 gives 2, payment 3 gives 2 and 9 gives 5.
  methods.Delivery = *d == 1 ? 0 : *d == 2 ? 1 : 2;
  methods.Payment = *p >= 1 && *p <= 5 ? int(*p - 1) : 5;
  return methods;
}

}  // namespace onlineorders
