// Reading the two services' order lists: order numbers in the service's form, the detail boxes of a JSON
// and an XML order, status replies and the methods of an order document.
#include <gtest/gtest.h>

#include "pos/orders/OnlineOrderReply.h"
#include "pos/orders/tests/OnlineOrderFixtures.h"

namespace {

using namespace onlineorders;

struct RFormatCase {
  const char* type;
  const char* text;
  const char* expected;
};

// A "caselot" number comes back as "O" and six digits: "42" has no digits after an "O", so the
// whole text is read as the number and padded to O000042. Empty text and text that yields no
// number both end as O000001. An "onlineorder" number comes back unchanged, empty text included.
TEST(OnlineOrderNumber, TakesTheFormOfTheIntegrationType) {
  const RFormatCase cases[] = {
      {"caselot", "O1234567", "O234567"},   // seven digits after "O", the last six of ten
      {"caselot", "O12345678", "O234567"},  // only positions 2 to 8 are read
      {"caselot", "42", "O000042"},
      {"caselot", "", "O000001"},
      {"caselot", "   ", "O000001"},
      {"caselot", "abc", "O000001"},
      {"caselot", "O12a", "O000001"},       // neither the digits after "O" nor the whole text is a number
      {"caselot", "O", "O000001"},
      {"onlineorder", "O1234567", "O1234567"},
      {"onlineorder", "42", "42"},
      {"onlineorder", "", ""},
      {"onlineorder", "abc", "abc"},
  };
  for (const RFormatCase& c : cases)
    EXPECT_EQ(SetOrderToCorrectFormat(c.type, c.text), c.expected) << c.type << " \"" << c.text << "\"";
}

// Amounts are shown with two decimals whether the reply gives them as text or as a number:
// "123.455" becomes 123.46 and 82.955 becomes 82.96. Item names and codes are trimmed.
TEST(OnlineOrderDetails, AJsonOrderFillsTheThreeBoxes) {
  RDetailBoxes boxes;
  ASSERT_TRUE(JsonOrderDetails(fixtures::kJsonTwoOrders, "1001", boxes));
  EXPECT_EQ(boxes.Order, (QStringList{"Order: 1001", "2026-12-27 18:02", "Corner Deli", "deli.example", "Thandi Nkosi",
                                      "0821234567", "Online", "Delivery", "Ring twice", "123.46", "Received",
                                      "Thandi Nkosi"}));
  // The item price is the item's total as it stands, not divided by the quantity: two Flat Whites
  // at 40.5 show 40.50 on both lines.
  EXPECT_EQ(boxes.Items, (QStringList{"2 Flat White", "Item Price: 40.50", "Total: 40.50", "Item Code: FW1",
                                      "1.5 Bagel", "Item Price: 82.96", "Total: 82.96", "Item Code: BG2"}));
  // The telephone is a field of the order, not of deliveryAddress, yet it closes this box as well
  // as standing in the first.
  EXPECT_EQ(boxes.Address,
            (QStringList{"Acme", "1 Long St", "Unit 4", "Cape Town", "Western Cape", "0821234567"}));
}

TEST(OnlineOrderDetails, AnXmlOrderShowsLabelsAndDecodedCodes) {
  RDetailBoxes boxes;
  ASSERT_TRUE(XmlOrderDetails(fixtures::kXmlOneOrder, "O000042", boxes));
  // The first child is skipped; only the three names themselves are decoded, not an "oua_" one.
  EXPECT_EQ(boxes.Order, (QStringList{"order id: O000042", "order status: Completed",
                                      "order payment method: 7 is not defined", "order delivery method: Collection",
                                      "order status: 4", "buyer name: Ann Dube"}));
  // The children of billingAddress go to this box, with no line for the element itself.
  EXPECT_EQ(boxes.Address, (QStringList{"address1: 5 Hill Rd", "city: Lusaka"}));
  // Each items block ends with an empty line, the last one too, and a cancelled product is listed
  // like the others.
  EXPECT_EQ(boxes.Items, (QStringList{"is product cancelled: 0", "product name: Maize Meal 10kg",
                                      "product quantity: 2", "", "is product cancelled: 1",
                                      "product name: Cooking Oil", "product quantity: 1", ""}));
}

// Decoding ignores letter case but needs the whole name: "oua_order_delivery_method" keeps its
// bare 1. A code without a meaning, or one that is no number, is shown with "is not defined"
// instead of failing the order.
TEST(OnlineOrderDetails, CodesAndLabels) {
  const struct {
    const char* name;
    const char* text;
    const char* shown;
  } values[] = {
      {"order_payment_method", "1", "C.O.D"},      {"order_payment_method", "5", "Online"},
      {"ORDER_STATUS", "3", "Awaiting Payment"},   {"order_status", "0", "0 is not defined"},
      {"order_status", "x", "x is not defined"},   {"order_delivery_method", "3", "3 is not defined"},
      {"oua_order_delivery_method", "1", "1"},     {"product_name", "7", "7"},
  };
  for (const auto& v : values) EXPECT_EQ(DecodeOrderValue(v.name, v.text), v.shown) << v.name << "=" << v.text;
  EXPECT_EQ(OrderFieldLabel("oua_order_status"), "order status");
  EXPECT_EQ(OrderFieldLabel("selprod_sku"), "selprod sku");
  EXPECT_EQ(OrderFieldLabel("OUA_total"), "OUA total");  // letter case counts
}

TEST(OnlineOrderDetails, NoMatchLeavesTheBoxesAndAnUnreadableReplyFails) {
  // Each box starts with a marker entry, so a search that finds no order must leave it in place;
  // clearing the boxes before a match would lose it.
  RDetailBoxes boxes{{"kept"}, {"kept"}, {"kept"}};
  // The number is compared exactly, letter case included.
  EXPECT_FALSE(XmlOrderDetails(fixtures::kXmlOneOrder, "o000042", boxes));
  EXPECT_FALSE(JsonOrderDetails(fixtures::kJsonTwoOrders, "999", boxes));
  EXPECT_EQ(boxes.Order, QStringList{"kept"});
  EXPECT_THROW(XmlOrderDetails("<orders><total", "1", boxes), EOrderReply);
  EXPECT_THROW(JsonOrderDetails("not json", "1", boxes), EOrderReply);
  // More orders stated than listed: the missing one is a failure, not an empty order.
  EXPECT_THROW(JsonOrderDetails(R"({"total_orders":3,"orders":[{"order_id":"1"}]})", "2", boxes), EOrderReply);
  // An amount that is no number.
  EXPECT_THROW(JsonOrderDetails(R"({"total_orders":1,"orders":[{"order_id":"1","total":"abc"}]})", "1", boxes),
               EOrderReply);
  // The number goes into the box before the total is read, so the throw on "abc" leaves it behind
  // and the marker is gone. After EOrderReply a caller can't rely on what the boxes hold.
  EXPECT_EQ(boxes.Order.first(), "Order: 1") << "the boxes may be partly filled";
}

// An object needs both a status and a description to count; a lone status does not. The text is
// the two joined by a space, with a numeric status written out: 401 gives "401 Unauthorised".
TEST(OnlineOrderReply, StatusRepliesAreRecognised) {
  const struct {
    const char* reply;
    bool status;
    const char* text;
  } cases[] = {
      {R"({"status":"error","description":"Invalid key"})", true, "error Invalid key"},
      {R"( {"status":401,"description":"Unauthorised"} )", true, "401 Unauthorised"},
      {R"({"status":"ok"})", false, ""},
      {R"({"total_orders":0,"orders":[]})", false, ""},
      {"<orders/>", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    QString text;
    EXPECT_EQ(ReadReplyStatus(c.reply, text), c.status) << c.reply;
    EXPECT_EQ(text, c.text) << c.reply;
  }
}

TEST(OnlineOrderReply, TheMethodsOfAnOrderDocument) {
  const auto doc = [](const QString& methods) {
    return "<?xml version=\"1.0\"?><orders><total_records>1</total_records><order><n>1</n><order_id>7</order_id>" +
           methods + "</order></orders>";
  };
  // The first arg() fills the delivery code, the second the payment code.
  const QString both =
      "<order_delivery_method>%1</order_delivery_method><order_payment_method>%2</order_payment_method>";
  // Codes in the document count from 1, the results from 0: delivery 2 and payment 5 give 1 and 4.
  // Codes outside the range, such as 9 or 0, give the position after the last known one: 2 for
  // delivery, 5 for payment.
  const struct {
    QString reply;
    bool matched;
    int delivery, payment;
  } read[] = {
      {doc(both.arg(1).arg(1)), true, 0, 0},
      {doc(both.arg(2).arg(5)), true, 1, 4},
      {doc(both.arg(9).arg(0)), true, 2, 5},  // other whole numbers: "Not defined"
  };
  for (const auto& r : read) {
    const RProcessMethods m = ReadProcessMethods(r.reply, "7");
    EXPECT_EQ(m.Matched, r.matched);
    EXPECT_EQ(m.Delivery, r.delivery) << r.reply.toStdString();
    EXPECT_EQ(m.Payment, r.payment) << r.reply.toStdString();
  }
  EXPECT_FALSE(ReadProcessMethods(doc(both.arg(1).arg(1)), "8").Matched);
  EXPECT_FALSE(ReadProcessMethods(doc("<order_delivery_method>x</order_delivery_method>"), "8").Matched)
      << "only the matching order is read";
  // In the matching order a missing payment method or a method that is no number throws, as does a
  // reply that is not XML; an unknown whole number does not.
  for (const QString& bad : {doc("<order_delivery_method>1</order_delivery_method>"), doc(both.arg("one").arg(1)),
                             QString("{\"orders\":[]}")})
    EXPECT_THROW(ReadProcessMethods(bad, "7"), EOrderReply) << bad.toStdString();
}

}  // namespace
