// The kitchen-order message as the display reads it.
#include <gtest/gtest.h>

#include "kds/OrderMessage.h"

namespace {

using kds::ParseOrderMessage;

// Glues the message together as text, so the caller keeps it valid: extra stands right before
// "order_items" and must be empty or end with its own comma, and items must be a whole JSON array.
// Cases that need another heading change the finished text with replace().
QString Order(const QString& extra, const QString& items = R"([{"name":"Burger","quantity":"2","price":"5.00"}])") {
  return R"({"orderno":"TABLE NO: 7","tableno":"7","servedby":"SERVED BY: Ann","orderdate":"05/03/2026 INV 12",)"
         R"("status":  "Sit In","instruction":"please prepare","resend":"false","cancel":"false",)" +
         extra + R"("order_items":)" + items + "}";
}

// Each row is one message with what the parser must make of it, and shown stands for "at least one
// line came back". Rows with shown false leave the other columns empty, because the loop stops
// before it compares them.
TEST(OrderMessageTest, WhatTheDisplayReadsOfAMessage) {
  struct Case {
    const char* name;
    QString json;
    bool shown;
    QString type, product, quantity, price, orderNo;
  };
  const Case cases[] = {
      {"a kitchen order", Order(""), true, "", "Burger", "2", "5.00", "TABLE NO: 7"},
      {"a customer bill", Order(R"("customerbill":"yes",)"), true, "customerbill", "Burger", "2", "5.00", "TABLE NO: 7"},
      {"\"Yes\" is no bill", Order(R"("customerbill":"Yes",)"), true, "", "Burger", "2", "5.00", "TABLE NO: 7"},
      {"a number as orderno", QString(Order("")).replace(R"("orderno":"TABLE NO: 7")", R"("orderno":2216)"), true, "",
       "Burger", "2", "5.00", "2216"},
      {"no items: the heading alone", Order("", "[]"), true, "", "", "", "", "TABLE NO: 7"},
      {"no tableno", QString(Order("")).replace(R"("tableno":"7",)", ""), false, "", "", "", "", ""},
      {"an item without name", Order("", R"([{"quantity":"1"}])"), false, "", "", "", "", ""},
      {"an item without quantity or price", Order("", R"([{"name":"Tea"}])"), true, "", "Tea", "0", "", "TABLE NO: 7"},
      {"a number as quantity", Order("", R"([{"name":"Tea","quantity":3,"price":0}])"), true, "", "Tea", "3", "0",
       "TABLE NO: 7"},
      {"an escaped letter", Order("", R"([{"name":"Caf\u00e9"}])"), true, "", "Café", "0", "", "TABLE NO: 7"},
      {"a letter the line made \"?\"", Order("", R"([{"name":"Caf?"}])"), true, "", "Caf?", "0", "", "TABLE NO: 7"},
      {"not JSON", "TABLE 7 please", false, "", "", "", "", ""},
      {"a bill that cannot be read is still a bill", R"({"customerbill":"yes"})", false, "customerbill", "", "", "",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const kds::RParsedOrder p = ParseOrderMessage(c.json);
    // Type is compared before the shown check, so that a bill without readable lines must still
    // report "customerbill".
    EXPECT_EQ(p.Type, c.type);
    // ASSERT and not EXPECT, since the checks below index Lines[0]. A failure here ends the whole
    // test, later rows included.
    ASSERT_EQ(!p.Lines.empty(), c.shown);
    if (!c.shown) continue;
    ASSERT_EQ(p.Lines.size(), 1u);
    EXPECT_EQ(p.Lines[0].Product, c.product);
    EXPECT_EQ(p.Lines[0].Quantity, c.quantity);
    EXPECT_EQ(p.Lines[0].Price, c.price);
    EXPECT_EQ(p.Lines[0].OrderNo, c.orderNo);
    // Order() gives each row the same status and date. The two blanks before "Sit In" in its text
    // lie outside the quotes and must not reach the value.
    EXPECT_EQ(p.Lines[0].status, "Sit In");
    EXPECT_EQ(p.Lines[0].orderdate, "05/03/2026 INV 12");
    EXPECT_EQ(p.Lines[0].ModifierCount, 0);
  }
}

// The sample's modifier comes back as a line of its own, marked "# ", so the three lines are not
// three dishes.
TEST(OrderMessageTest, TheSampleOrder) {
  const kds::RParsedOrder p = ParseOrderMessage(kds::SampleOrder());
  ASSERT_EQ(p.Lines.size(), 3u);
  EXPECT_EQ(p.Lines[0].OrderNo, "2216");
  EXPECT_EQ(p.Lines[1].Product, "# With Cheese");
  EXPECT_EQ(p.Lines[2].Quantity, "2");
  EXPECT_EQ(p.Lines[0].status, "new");
  EXPECT_EQ(p.Lines[0].CustBill, "no");
  // Columns are resend, cancel, then the expected status and instruction. With both flags "true"
  // the cancel wins: "CANCEL" and not "RE-SEND".
  const std::tuple<const char*, const char*, const char*, const char*> rules[] = {
      {"true", "true", "CANCEL", "**CANCEL ORDER**"},
      {"true", "false", "RE-SEND", "CONFIRM PREPARATION"},
      {"false", "false", "new", "please prepare"}};
  for (const auto& [resend, cancel, status, instruction] : rules) {
    const kds::RParsedOrder s = ParseOrderMessage(kds::SampleOrder(resend, cancel));
    ASSERT_FALSE(s.Lines.empty());
    EXPECT_EQ(s.Lines[0].status, status);
    EXPECT_EQ(s.Lines[0].instruction, instruction);
  }
}

}  // namespace
