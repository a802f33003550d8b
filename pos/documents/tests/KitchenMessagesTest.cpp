// The kitchen-display messages as the display reads them: parsed back as JSON, with their keys in the
// display's order, for new orders, re-sends, cancels and the customer's bill.
#include <gtest/gtest.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include "kds/OrderMessage.h"
#include "pos/documents/KitchenMessages.h"
#include "pos/orders/OrderBox.h"

namespace {

using documents::RKdsBill;
using documents::RKdsHeader;
using documents::RKdsOrder;
using orders::TOrderBox;

// Builds order boxes and bills in memory, turns them into messages with documents::KdsOrderMessage
// and documents::KdsCustomerBill, and reads the text back. Read checks the raw text first, for its
// single 7-bit line and, through KeysAt, for the order of its keys, and then parses it. The order
// has to come from the text because QJsonObject keeps its keys sorted. The tests compare values of
// the parsed object, and the accent tests also hand the text to kds::ParseOrderMessage, as the
// display would.
const QStringList kTopKeys = {"customerbill", "orderno", "tableno",  "servedby", "orderdate", "senddate",
                              "status",       "instruction", "location", "posversion", "timesent", "resend",
                              "cancel",       "itemcount", "device",   "order_items"};
const QStringList kItemKeys = {"id", "name", "location", "product_id", "price", "quantity"};

// The keys of every object at `depth` (1: the message, 3: its items), in the order written.
QList<QStringList> KeysAt(const QString& text, int depth) {
  QList<QStringList> objects;
  // Braces and brackets both count as a level, so the message is 1, the order_items array 2 and an
  // object in it 3.
  int level = 0;
  bool expectKey = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == '"') {
      qsizetype j = i + 1;
      QString s;
      for (; j < text.size() && text[j] != '"'; ++j) {
        // Steps over the backslash and takes the character after it, so an escaped quote does not
        // end the string.
        if (text[j] == '\\') ++j;
        s += text[j];
      }
      // A string is a key only when it is the first after a brace or comma. The flag then drops,
      // so the string after the colon is passed over as a value.
      if (expectKey && level == depth) objects.last() << s;
      expectKey = false;
      // Goes on behind the closing quote, so braces, brackets and commas inside a text change
      // neither the level nor the flag.
      i = j;
    } else if (c == '{' || c == '[') {
      ++level;
      if (c == '{' && level == depth) objects << QStringList();
      expectKey = c == '{';
    } else if (c == '}' || c == ']') {
      --level;
    } else if (c == ',') {
      expectKey = true;
    }
  }
  return objects;
}

// Latin-1 loses nothing on a 7-bit text, which Read checks beforehand. A text that does not parse
// fails the test and gives an empty object.
QJsonObject Parse(const QString& text) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(text.toLatin1(), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
  return doc.object();
}

// Checks what every message shares: one 7-bit line, the keys in order, ids and product ids -1.
QJsonObject Read(const QString& text) {
  EXPECT_FALSE(text.contains('\n')) << "one line";
  for (const QChar c : text) EXPECT_LT(c.unicode(), 128) << text.toStdString();
  const auto top = KeysAt(text, 1);
  EXPECT_EQ(top.size(), 1);
  // The checks above do not stop the test, so a text without an object must not reach top[0].
  if (!top.isEmpty()) {
    EXPECT_EQ(top[0], kTopKeys);
  }
  for (const QStringList& item : KeysAt(text, 3)) EXPECT_EQ(item, kItemKeys);
  const QJsonObject message = Parse(text);
  for (const QJsonValue v : message["order_items"].toArray()) {
    // The comparison includes the type: -1 has to be a number here, whereas itemcount and device
    // carry it as text.
    EXPECT_EQ(v["id"], QJsonValue(-1));
    EXPECT_EQ(v["product_id"], QJsonValue(-1));
  }
  return message;
}

QStringList Row(const QString& qty, const QString& text, const QString& location = "kitchen",
                const QString& modQty = "1") {
  // Columns not set below stay empty. modQty has a column of its own, and that is the one the
  // message gives as the quantity.
  QStringList cells(orders::kOrderColumns);
  cells[orders::cQty] = qty;
  cells[orders::cDescription] = text;
  cells[orders::cPrintLocation] = location;
  cells[orders::cInsQty] = modQty;
  return cells;
}

TOrderBox Box(const QList<QStringList>& rows) {
  TOrderBox box;
  box.Rows = rows;
  return box;
}

// The two times are a second apart so that a mix-up of senddate (14:05:09) and timesent (14:05:10)
// shows.
RKdsHeader Header() {
  return {"MAIN STORE", QDateTime(QDate(2026, 12, 19), QTime(14, 5, 9)), QDateTime(QDate(2026, 12, 19), QTime(14, 5, 10))};
}

struct ROrderCase {
  const char* name;
  RKdsOrder order;
  QString status, instruction, resend, cancel;
  QStringList items;  // name | location | quantity
};

// Shares its name with the function under test, which is why the test calls that one as
// documents::KdsOrderMessage.
class KdsOrderMessage : public ::testing::TestWithParam<ROrderCase> {};

// Order box: two items, the second with a modifier, and the empty last row. Confirmed box: an item with
// two "#" rows, then another item with one.
const TOrderBox kOrderBox = Box({Row("1", " Burger "), Row("2", "Pizza", "bar"), Row("2", " # Extra Cheese", "bar", "2"),
                                 Row("", "")});
// RKdsOrder::Row counts these rows from 1: 2 is Steak, 6 is Dressing, the last row, and 0 is none.
const TOrderBox kConfirmed = Box({Row("1", "Soup"), Row("3", "Steak", "grill"), Row("3", " # Rare", "grill", "3"),
                                  Row("3", "#No Salt", "grill", "3"), Row("1", "Salad"), Row("1", " # Dressing")});

TEST_P(KdsOrderMessage, CarriesTheRowsAndTheStatusTheDisplayShows) {
  const ROrderCase& c = GetParam();
  // Both boxes go into each call: a new order is read from the first, a re-send from the second.
  const QJsonObject m = Read(documents::KdsOrderMessage(c.order, kOrderBox, kConfirmed, Header()));
  EXPECT_EQ(m["customerbill"], "no");
  EXPECT_EQ(m["orderno"], "TABLE NO: 12");
  EXPECT_EQ(m["tableno"], "TABLE NO: 12");
  EXPECT_EQ(m["servedby"], "SERVED BY: Thandi");
  EXPECT_EQ(m["senddate"], "2026-12-19T14:05:09");
  EXPECT_EQ(m["timesent"], "2026-12-19T14:05:10");
  EXPECT_EQ(m["location"], "MAIN STORE");
  EXPECT_EQ(m["posversion"], "0.0.0.1");
  EXPECT_EQ(m["itemcount"], "-1");
  EXPECT_EQ(m["device"], "-1");
  EXPECT_EQ(m["status"], c.status);
  EXPECT_EQ(m["instruction"], c.instruction);
  EXPECT_EQ(m["resend"], c.resend);
  EXPECT_EQ(m["cancel"], c.cancel);
  QStringList items;
  for (const QJsonValue v : m["order_items"].toArray()) {
    EXPECT_EQ(v["price"], QJsonValue(0)) << "an order's price is the number 0";
    items << v["name"].toString() + "|" + v["location"].toString() + "|" + v["quantity"].toString();
  }
  EXPECT_EQ(items, c.items);
}

RKdsOrder Order(bool resend, bool cancel, const QString& takeOut = {}, int row = 0) {
  RKdsOrder o;
  o.TakeOut = takeOut;
  o.Row = row;
  o.Resend = resend;
  o.Cancel = cancel;
  o.ServerTableNum = "12";
  o.ServerName = "Thandi";
  o.TableDate = QDate(2026, 12, 19);
  o.OpenTableId = 77;
  return o;
}

// The ordered quantity is written into the name, and the quantity field carries cInsQty: two
// pizzas are "2 - Pizza" with quantity 1, while the cheese keeps its 2. Blanks around an item's
// name are trimmed, and the empty last row gives no item.
const QStringList kNewItems = {"1 - Burger|kitchen|1", "2 - Pizza|bar|1", " # Extra Cheese|bar|2"};
// A re-send takes the chosen row and the "#" rows below it and stops at the next item, so Soup and
// Salad stay out. "#No Salt" comes out spaced like the others.
const QStringList kSteak = {"3 - Steak|grill|1", " # Rare|grill|3", " # No Salt|grill|3"};

// TakeOut replaces the status "new", but RE-SEND goes before it: the Resend case has Drive Thru
// set too and does not show it. Row 6 is itself a "#" row and goes out alone, without its Salad;
// row 0 still gives a message, with no items.
INSTANTIATE_TEST_SUITE_P(
    Cases, KdsOrderMessage,
    ::testing::Values(ROrderCase{"NewOrder", Order(false, false), "new", "please prepare", "false", "false", kNewItems},
                      ROrderCase{"TakeAway", Order(false, false, "Drive Thru"), "Drive Thru", "please prepare", "false",
                                 "false", kNewItems},
                      // A cancel flag without the re-send flag is still a new order.
                      ROrderCase{"CancelWithoutResend", Order(false, true), "new", "please prepare", "false", "false",
                                 kNewItems},
                      ROrderCase{"Resend", Order(true, false, "Drive Thru", 2), "RE-SEND", "CONFIRM PREPARATION", "true",
                                 "false", kSteak},
                      ROrderCase{"Cancel", Order(true, true, {}, 2), "CANCEL", "**CANCEL ORDER**", "true", "true", kSteak},
                      ROrderCase{"ResendOfTheLastRow", Order(true, false, {}, 6), "RE-SEND", "CONFIRM PREPARATION",
                                 "true", "false", {" # Dressing|kitchen|1"}},
                      ROrderCase{"ResendOfNoRow", Order(true, false, {}, 0), "RE-SEND", "CONFIRM PREPARATION", "true",
                                 "false", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KdsOrderMessageDate, ASaleWithoutIdIsNewAndOneWithAnIdNamesItsInvoice) {
  RKdsOrder o = Order(false, false);
  const QJsonObject stored = Read(documents::KdsOrderMessage(o, kOrderBox, kConfirmed, Header()));
  EXPECT_TRUE(stored["orderdate"].toString().endsWith(" INV77")) << stored["orderdate"].toString().toStdString();
  // An id of 0 marks a sale that has none yet, so the date text ends in NEW where 77 gave INV77.
  o.OpenTableId = 0;
  const QJsonObject fresh = Read(documents::KdsOrderMessage(o, kOrderBox, kConfirmed, Header()));
  EXPECT_TRUE(fresh["orderdate"].toString().endsWith(" NEW")) << fresh["orderdate"].toString().toStdString();
  EXPECT_FALSE(fresh["orderdate"].toString().contains("INV"));
}

TEST(KdsOrderMessageText, QuotesBackslashesAndAccentsArriveIntactOnA7BitLine) {
  const QString name = QString::fromUtf8("Caf\u00e9 \"Special\" \\ 50/50 \u20ac");
  const QString text = documents::KdsOrderMessage(Order(false, false), Box({Row("1", name, "bar \"2\"")}), Box({}),
                                                  Header());
  // The accented letter leaves as six plain characters: a backslash, u and four hex digits in
  // capitals.
  EXPECT_TRUE(text.contains("\\u00E9")) << text.toStdString();
  const QJsonObject m = Read(text);
  const QJsonObject item = m["order_items"].toArray().at(0).toObject();
  EXPECT_EQ(item["name"].toString(), "1 - " + name);
  EXPECT_EQ(item["location"].toString(), "bar \"2\"");
  // The kitchen display reads the line's bytes one character each.
  const kds::RParsedOrder shown = kds::ParseOrderMessage(QString::fromLatin1(text.toLatin1()));
  ASSERT_EQ(shown.Lines.size(), 1u);
  EXPECT_EQ(shown.Lines[0].Product, "1 - " + name);
  EXPECT_EQ(shown.Lines[0].status, "new");
}

// --- The customer's bill ---

RProductDetails Line(const QString& name, int qty, double total, QList<RModifier> modifiers = {}) {
  RProductDetails l;
  l.P_NameArray = name;
  l.Q_Array = qty;
  l.P_WTotalArray = total;
  l.P_InstructArray = std::move(modifiers);
  return l;
}

RModifier Modifier(const QString& name, const char* retail) {
  RModifier m;
  m.Name = name;
  m.Retail = platform::Currency::FromString(QString::fromLatin1(retail));
  return m;
}

// Total is a text of its own. The lines used below come to 45.50 + 62.50 = 108.00, yet the message
// must carry 91.00 as given.
RKdsBill Bill(bool showModifier, bool showModPrice) {
  RKdsBill b;
  b.ServerName = "Thandi";
  b.TableDate = QDate(2026, 12, 19);
  b.OpenTableId = 0;
  b.Total = "91.00";
  b.ShowModifier = showModifier;
  b.ShowModPrice = showModPrice;
  return b;
}

struct RBillCase {
  const char* name;
  bool showModifier, showModPrice;
  QStringList items;  // name | price | quantity
};

class KdsCustomerBill : public ::testing::TestWithParam<RBillCase> {};

TEST_P(KdsCustomerBill, ListsEachShownLineAfterItsModifiersAndBeforeAnEmptyItem) {
  // A weighed line shows its weight behind the name, Biltong 0.25kg, while its quantity stays the
  // count, 1.000.
  RProductDetails biltong = Line(" Biltong ", 1, 62.5);
  biltong.P_SPKGArray = "yes";
  biltong.P_WeightArray = 0.25;
  biltong.U_Array = "kg";
  const TProductsSold lines = {
      Line(" Burger ", 2, 45.5, {Modifier(" Cheese ", "5"), Modifier("Onion", "0")}),
      Line("Voided", 0, 10),
      biltong,
  };
  const QJsonObject m = Read(documents::KdsCustomerBill(Bill(GetParam().showModifier, GetParam().showModPrice), lines,
                                                        Header()));
  EXPECT_EQ(m["customerbill"], "yes");
  EXPECT_EQ(m["orderno"], "TOTAL: 91.00");
  EXPECT_EQ(m["tableno"], "TOTAL: 91.00");
  EXPECT_EQ(m["status"], "YOUR BILL");
  EXPECT_EQ(m["instruction"], "YOUR BILL");
  EXPECT_EQ(m["resend"], "false");
  EXPECT_EQ(m["cancel"], "false");
  EXPECT_TRUE(m["orderdate"].toString().endsWith(" NEW"));
  QStringList items;
  for (const QJsonValue v : m["order_items"].toArray()) {
    EXPECT_TRUE(v["price"].isString()) << "a bill's prices are texts";
    EXPECT_EQ(v["location"], "");
    items << v["name"].toString() + "|" + v["price"].toString() + "|" + v["quantity"].toString();
  }
  EXPECT_EQ(items, GetParam().items);
}

// Quantities have three decimals, and an item with empty name, price and quantity follows each
// line. Voided has quantity 0 and leaves neither a line nor an empty item.
const QStringList kBillLines = {"Burger|45.50|2.000", "||", "Biltong 0.25kg|62.50|1.000", "||"};

// ShowModPrice has no effect while modifiers are hidden, as the first case shows. Onion costs 0
// and gets an empty price even when prices are on.
INSTANTIATE_TEST_SUITE_P(
    Cases, KdsCustomerBill,
    ::testing::Values(RBillCase{"WithoutModifiers", false, true, kBillLines},
                      RBillCase{"ModifiersWithoutPrices", true, false,
                                QStringList{" #Cheese||", " #Onion||"} + kBillLines},
                      RBillCase{"ModifiersWithPrices", true, true, QStringList{" #Cheese|5.00|", " #Onion||"} + kBillLines}),
    [](const auto& info) { return std::string(info.param.name); });

// The result is an empty string both for no lines at all and for lines that all have quantity 0,
// so a caller can tell that there is nothing to send.
TEST(KdsCustomerBillEmpty, ABillWithoutALineToShowIsNoMessage) {
  EXPECT_EQ(documents::KdsCustomerBill(Bill(true, true), {}, Header()), "");
  EXPECT_EQ(documents::KdsCustomerBill(Bill(true, true), {Line("Voided", 0, 10), Line("Gone", 0, 5)}, Header()), "");
}

TEST(KdsCustomerBillText, ANameWithAQuoteAndAnAccentArrivesIntact) {
  const QString name = QString::fromUtf8("Cr\u00e8me \"Br\u00fbl\u00e9e\"");
  const QJsonObject m = Read(documents::KdsCustomerBill(Bill(true, false), {Line(name, 1, 30, {Modifier("\u00e9t\u00e9", "1")})},
                                                        Header()));
  const QJsonArray items = m["order_items"].toArray();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]["name"].toString(), QString::fromUtf8(" #\u00e9t\u00e9"));
  EXPECT_EQ(items[1]["name"].toString(), name);
  const kds::RParsedOrder shown =
      kds::ParseOrderMessage(QString::fromLatin1(documents::KdsCustomerBill(Bill(false, false), {Line(name, 1, 30)}, Header()).toLatin1()));
  EXPECT_EQ(shown.Type, "customerbill");
  // Modifiers are off in this message, so the display reads just the line and the empty item after
  // it.
  ASSERT_EQ(shown.Lines.size(), 2u);
  EXPECT_EQ(shown.Lines[0].Product, name);
  EXPECT_EQ(shown.Lines[0].Price, "30.00");
}

}  // namespace
