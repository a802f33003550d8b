#pragma once
// Reading the replies of the online-order service (a JSON order list) and of the Caselot marketplace (an
// XML order list): order numbers in each service's form, the shown labels and values of an order's fields,
// the three detail boxes of one order, and the delivery and payment methods of an order document. No
// widgets here; the Online Orders window shows what these read.

#include <QtCore/QJsonArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "platform/BoundedRead.h"
#include "platform/Exception.h"

namespace onlineorders {

// A reply that cannot be read as the list it should be.
class EOrderReply : public platform::Exception {
public:
  using platform::Exception::Exception;
};

// The order number in the form the integration type uses: unchanged for "onlineorder", otherwise "O" and
// six digits.
QString SetOrderToCorrectFormat(const QString& pType, const QString& pText);

// The shown value of an XML leaf element: the texts of the payment, status and delivery codes, any other
// element's text unchanged.
QString DecodeOrderValue(const QString& pName, const QString& pText);
// The shown label of an XML element: without "oua_", "_" as blanks.
QString OrderFieldLabel(const QString& pName);

// True when the reply is a status reply ("status" and "description"); pText is then both, joined by a blank.
bool ReadReplyStatus(const QString& pReply, QString& pText);

// One element of an XML reply: its name, its text (leaf elements) and its child elements.
using RXmlElement = platform::XmlElement;
// The limits a reply is read within: the largest reply the link takes, 64 levels, 100,000 elements.
platform::ReadLimits ReplyLimits();
// The document element; EOrderReply when the text is not well-formed XML or passes the limits.
RXmlElement ReadXml(const QString& pText);
// The orders of an XML order list: the document element's children after the first (the record count).
QList<const RXmlElement*> XmlOrders(const RXmlElement& pRoot);
// An order's `order_id`; EOrderReply when it has none.
QString XmlOrderId(const RXmlElement& pOrder);

// The JSON order list: the count its "total_orders" states and its "orders" array. EOrderReply when the
// text is no JSON object or the count is not a whole number.
struct RJsonOrderList {
  int Count = 0;
  QJsonArray Orders;
};
RJsonOrderList ReadJsonOrderList(const QString& pReply);
// Order pIndex of the list; EOrderReply when the array is shorter than the count says.
QJsonObject JsonOrderAt(const RJsonOrderList& pList, int pIndex);
// A member shown as text: a string as it stands, a number as its shortest text, missing as empty.
QString JsonText(const QJsonObject& pObject, const QString& pMember);

// The three detail boxes of one order: order lines, item lines, address lines.
struct RDetailBoxes {
  QStringList Order, Items, Address;
};
// Fill the boxes from the order whose number equals pOrderNumber exactly. False, with the boxes as they
// were, when no order matches. EOrderReply when the reply cannot be read; the boxes may then be partly
// filled.
bool XmlOrderDetails(const QString& pReply, const QString& pOrderNumber, RDetailBoxes& pBoxes);
bool JsonOrderDetails(const QString& pReply, const QString& pOrderNumber, RDetailBoxes& pBoxes);

// The delivery and payment methods of an order document, as item indexes of the Online Orders window's
// combo boxes (cbDeliveryMethod, cbPaymentMethod). Matched is false when no order has the number.
// EOrderReply for a text that is no XML, a matching order lacking either method, or a method that is not
// a whole number.
struct RProcessMethods {
  bool Matched = false;
  int Delivery = -1;
  int Payment = -1;
};
RProcessMethods ReadProcessMethods(const QString& pReply, const QString& pOrderNumber);

}  // namespace onlineorders
