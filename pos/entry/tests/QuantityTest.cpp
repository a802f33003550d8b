// The QTY buttons, the quantity-or-batch prompt of the product finder, re-pricing a sale at a price level,
// wholesale and location prices, a button's stock location and price caption, the miscellaneous item and
// the page trail of "<== back".
#include <QtWidgets/QTabWidget>

#include "pos/entry/tests/EntryFixture.h"
#include "pos/sales/KeyboardU.h"
#include "pos/sales/MiscU.h"
#include "pos/stockservices/frmProductBatch.h"

using namespace entrytest;
using platform::Currency;

namespace {

// Each test drives the sales form through Cash. Dialog answers are registered before the click or
// call that opens the dialog, because that call finishes only once the modal has been answered; an
// expectation placed after the click would come too late.
class QuantityTest : public EntryTest {
protected:
  // Registers the answer to the next TfrmKeyboard prompt; std::nullopt stands for Cancel and
  // leaves the edit at its preset. The handler captures caption and answer by copy because it runs
  // when the form opens, after this function has returned.
  void ExpectKeyboard(const QString& caption, std::optional<QString> answer) {
    Dialogs->ExpectModal("TfrmKeyboard", [caption, answer](platform::Form& f) {
      auto& keyboard = static_cast<TfrmKeyboard&>(f);
      EXPECT_EQ(keyboard.windowTitle(), caption);
      EXPECT_EQ(keyboard.Edit1->text(), "1");  // the preset
      if (!answer) return int(platform::mrCancel);
      keyboard.Edit1->setText(*answer);
      return int(platform::mrOk);
    });
  }
};

TEST_F(QuantityTest, QtyButtonSetsTheNextPressQuantity) {
  Product({.id = 300, .name = "Bun"});
  Button({.name = "BitBtn1", .pid = 300, .caption = "Bun"});
  const struct {
    std::optional<QString> typed;
    const char* caption;
    // Value expected in qtyMultiply after the button; 0 means nothing is pending and the next
    // press sells 1.
    int pending;
  } cases[] = {{QString("3"), "QTY 3", 3}, {QString("abc"), "QTY Not Valid", 0}, {std::nullopt, "QTY Clear", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    // Drops the line sold in the previous pass, so that each pass can expect exactly one line.
    Cash->setArrayLength(-1);
    // A leftover 9 makes the reset visible: after "abc" or Cancel the pending quantity must be 0,
    // not the old 9.
    Cash->SaleState.qtyMultiply = 9;
    ExpectKeyboard("Quantity?", c.typed);
    // Only the unreadable entry raises a message. A cancelled prompt holds no value, so it
    // compares unequal to "abc" and registers none.
    if (c.typed == QString("abc")) Dialogs->ExpectMessage("Value entred is not valid");
    Cash->AdvGlowButton27->click();
    EXPECT_EQ(Cash->Menue_Panel->text(), c.caption);
    EXPECT_EQ(Cash->SaleState.qtyMultiply, c.pending);
    // The page passes the pending quantity, or 1; the press clears it.
    Press("BitBtn1", "Bun", Cash->SaleState.qtyMultiply > 0 ? Cash->SaleState.qtyMultiply : 1);
    ASSERT_EQ(Lines().size(), 1);
    EXPECT_EQ(Lines()[0].Q_Array, c.pending > 0 ? c.pending : 1);
    EXPECT_EQ(Cash->SaleState.qtyMultiply, 0);
  }
}

TEST_F(QuantityTest, QtyOnTheScanTabSwitchesTheStickyScanQuantity) {
  // The same QTY button acts differently by tab: with this one current the click toggles
  // gScanQtySticky and opens no keyboard, so none is registered for the first two clicks.
  Cash->PageControl->setCurrentWidget(Cash->TabSheet14);
  Cash->AdvGlowButton37->click();
  EXPECT_TRUE(Cash->gScanQtySticky);
  EXPECT_EQ(Cash->Menue_Panel->text(), "Sticky QTY: Scan Item");
  EXPECT_EQ(Cash->AdvGlowButton40->Appearance().ColorMirror, TColorToQColor(1551867));
  Cash->AdvGlowButton37->click();
  EXPECT_FALSE(Cash->gScanQtySticky);
  EXPECT_EQ(Cash->Menue_Panel->text(), "Sticky QTY disabled");
  EXPECT_EQ(Cash->AdvGlowButton37->Appearance().ColorMirror, QColor(Qt::white));
  // Without the sticky setting the scan tab asks like any other.
  Reg.WriteBool("CReg", "ScanQtySticky", false);
  // The changed setting takes effect at the next click on the form that is already open, and the
  // typed 2 becomes the pending quantity.
  ExpectKeyboard("Quantity?", QString("2"));
  Cash->AdvGlowButton37->click();
  EXPECT_EQ(Cash->SaleState.qtyMultiply, 2);
}

// The sign is dropped and the size decides whether to ask: 50 and -50 pass straight through as 50,
// while 51 and -51 need a confirmation. Refused, fractional, blank and cancelled entries all
// return false with quantity 0, but only the fractional one shows an error.
TEST_F(QuantityTest, QuantityPromptOfTheFinder) {
  const struct {
    std::optional<QString> typed;
    int confirm;  // "Item count ... Continue?" answer, 0 when not asked
    const char* message;
    bool result;
    int qty;
  } cases[] = {
      {QString("51"), platform::mrOk, nullptr, true, 51},    {QString("51"), platform::mrNo, nullptr, false, 0},
      {QString("50"), 0, nullptr, true, 50},                 {QString("-50"), 0, nullptr, true, 50},
      {QString("-7"), 0, nullptr, true, 7},                  {QString("-51"), platform::mrOk, nullptr, true, 51},
      {QString("2.5"), 0, "Quantity \"2.5\" not allowed!", false, 0},
      {QString("  "), 0, nullptr, false, 0},                 {std::nullopt, 0, nullptr, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.value_or("(cancelled)").toStdString());
    ExpectKeyboard("Quantity?", c.typed);
    // The question repeats the text as typed, so -51 is asked as "Item count -51 Continue?"
    // although 51 is returned. Dereferencing typed is valid because each row with a confirm value
    // also has a text.
    if (c.confirm) Dialogs->ExpectMessage("Item count " + *c.typed + " Continue?", c.confirm);
    if (c.message) Dialogs->ExpectMessage(c.message);
    // Quantity and batch start with values no case expects, so the checks below prove that both
    // are overwritten, on failure as well as on success.
    int qty = -1;
    RBatch batch{3, "old", {}, 1};
    EXPECT_EQ(Cash->GetQTY_and_BatchDetails("Bun", 300, qty, batch), c.result);
    EXPECT_EQ(qty, c.qty);
    EXPECT_EQ(batch.BatchID, -1);
  }
}

TEST_F(QuantityTest, BatchChoiceKeepsTheBatchQuantityAndSellsItsWholePart) {
  Product({.id = 310, .name = "Yoghurt"});
  Product({.id = 311, .name = "Butter"});
  // The batch that expires later gets the lower id and is inserted first, so neither id order nor
  // insertion order could pass for expiry order.
  ExecSql(Sql(), "insert into PRODUCTBATCH (BATCHID, PRODUCTID, DESCRIPTION, QTY, EXPIRYDATE, ACTIVEBATCH) values "
                 "(1, 310, 'LATE', 30, '2031-01-01', true)");
  ExecSql(Sql(), "insert into PRODUCTBATCH (BATCHID, PRODUCTID, DESCRIPTION, QTY, EXPIRYDATE, ACTIVEBATCH) values "
                 "(2, 310, ' EARLY ', 12.5, '2030-06-01', true)");
  ExecSql(Sql(), "insert into PRODUCTBATCH (BATCHID, PRODUCTID, DESCRIPTION, QTY, EXPIRYDATE, ACTIVEBATCH) values "
                 "(3, 311, 'GONE', 4, '2030-01-01', false)");
  MainForm->gBatchTracking = true;
  Dialogs->ExpectModal("TfProductBatch", [](platform::Form& f) {
    // Plays the user who picks the first row: the chosen batch is handed back through the dialog's
    // fields, with fAllIsOk set besides the mrOk result.
    auto& d = static_cast<TfProductBatch&>(f);
    EXPECT_EQ(d.windowTitle(), "Batch details");
    EXPECT_EQ(d.ProductName(), "Yoghurt");
    // ASSERT_EQ would not compile here, since it returns void from a lambda that returns int.
    EXPECT_EQ(d.Rows().size(), 2);
    EXPECT_EQ(d.Rows()[0].BatchID, 2);  // the batch that expires first comes first
    // Sum over both active batches: 30 + 12.5.
    EXPECT_DOUBLE_EQ(d.ProductQTY(), 42.5);
    d.BatchNo = d.Rows()[0].Description;
    d.BatchID = d.Rows()[0].BatchID;
    d.BatchExDate = d.Rows()[0].ExpiryDate;
    d.BatchQTY = d.Rows()[0].QTY;
    d.fAllIsOk = true;
    return int(platform::mrOk);
  });
  int qty = 0;
  RBatch batch;
  ASSERT_TRUE(Cash->GetQTY_and_BatchDetails("Yoghurt", 310, qty, batch));
  // 12.5 in the batch gives 12 to sell, while BatchQTY keeps the fraction. The blanks stored
  // around EARLY are gone from BatchNo.
  EXPECT_EQ(qty, 12);
  EXPECT_DOUBLE_EQ(batch.BatchQTY, 12.5);
  EXPECT_EQ(batch.BatchID, 2);
  EXPECT_EQ(batch.BatchNo, "EARLY");
  EXPECT_EQ(batch.BatchExDate, QDate(2030, 6, 1));

  // Cancelled: no quantity and no batch.
  Dialogs->ExpectModal("TfProductBatch", [](platform::Form&) { return int(platform::mrAbort); });
  // qty and batch still hold the earlier choice, so BatchID going from 2 to -1 shows that
  // cancelling clears it.
  EXPECT_FALSE(Cash->GetQTY_and_BatchDetails("Yoghurt", 310, qty, batch));
  EXPECT_EQ(batch.BatchID, -1);

  // Only inactive batches: the plain quantity prompt.
  ExpectKeyboard("Quantity?", QString("4"));
  EXPECT_TRUE(Cash->GetQTY_and_BatchDetails("Butter", 311, qty, batch));
  EXPECT_EQ(qty, 4);
}

// Each level name selects one product price, which is divided by the currency rate: wholesale_3
// takes other2, so 6 at rate 2 gives 3. Repricing also removes the line's discount and special
// mark.
TEST_F(QuantityTest, RecalcRetailRepricesAtALevel) {
  Product({.id = 320, .name = "Soap", .wholesale = "8.0000", .other = "0", .other2 = "6.0000"});
  Product({.id = 321, .name = "Rice", .wholesale = "7.0000", .other = "5.0000", .selPerKg = "yes", .unit = "kg"});
  Product({.id = 322, .name = "Ham", .wholesale = "7.0000", .other = "5.0000", .perBarcode = true});
  ExecSql(Sql(), "update PRODUCT set RRP_1 = 11 where PRODUCTID = 320");
  // Builds a line at 10 that already carries a discount and a special mark, so that both a
  // repriced and an untouched line can be recognised.
  const auto line = [](int pid, const char* spkg) {
    RProductDetails l;
    l.PID_Array = pid;
    l.Q_Array = 1;
    l.P_RealRetail = l.P_WTotalArray = 10;
    l.P_Discount = 10;
    l.P_DiscArray = "yes";
    l.P_Special = "TRUE";
    l.P_SPKGArray = spkg;
    return l;
  };
  // In the last row the capital W matches no level, so the price is still 10, yet the discount and
  // special mark are cleared as for a repriced line.
  const struct {
    const char* level;
    double rate;
    double soap;
    bool soapRepriced;
  } cases[] = {
      {"wholesale_1", 1, 8, true}, {"wholesale_2", 1, 10, false},  // OTHER 0 leaves the line alone
      {"wholesale_3", 2, 3, true}, {"rrp_1", 1, 11, true},         {"Wholesale_1", 1, 10, true},  // names compare exactly
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Cash->setArrayLength(-1);
    Cash->gCurrency.TheRate = c.rate;
    // Only the first line may change. The others are sold by weight, priced by barcode, or have a
    // negative product id, and must stay at 10 at every level.
    Cash->ProductsSold = {line(320, "no"), line(321, "yes"), line(322, "no"), line(-5, "no")};
    Cash->RecalcRetail(c.level);
    const RProductDetails& soap = Cash->ProductsSold[0];
    EXPECT_DOUBLE_EQ(soap.P_RealRetail, c.soap);
    EXPECT_DOUBLE_EQ(soap.P_WTotalArray, c.soap);
    if (c.soapRepriced) {
      EXPECT_NEAR(soap.P_WTotalExclArray, c.soap / 1.15, 1e-9);  // the amount without VAT follows
    }
    EXPECT_DOUBLE_EQ(soap.P_Discount, c.soapRepriced ? 0 : 10);
    EXPECT_EQ(soap.P_Special, c.soapRepriced ? "FALSE" : "TRUE");
    if (c.soapRepriced) {
      // The line's first wholesale price is refreshed whichever level was chosen; with wholesale_3
      // at rate 2 it is 4.
      EXPECT_DOUBLE_EQ(soap.P_Wholesale1, 8 / c.rate);
    }
    for (int i = 1; i < 4; ++i) EXPECT_DOUBLE_EQ(Cash->ProductsSold[i].P_RealRetail, 10);  // weighed, barcode, misc
  }
}

TEST_F(QuantityTest, WholesaleAndLocationPrices) {
  Product({.id = 330, .name = "Oil", .retail = "20.0000", .wholesale = "16.0000", .other = "14.0000",
           .other2 = "12.0000"});
  double w1 = -1, w2 = -1, w3 = -1;
  Cash->gCurrency.TheRate = 2;
  Cash->GetWholesalePrice(330, w1, w2, w3);
  EXPECT_DOUBLE_EQ(w1, 8);
  EXPECT_DOUBLE_EQ(w2, 7);
  EXPECT_DOUBLE_EQ(w3, 6);
  // An unknown product sets all three outputs to 0 instead of leaving the 8, 7 and 6 from the call
  // before.
  Cash->GetWholesalePrice(999, w1, w2, w3);
  EXPECT_EQ(w1 + w2 + w3, 0);

  ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, RETAILPRICE, USERETAILPRICE) values "
                 "(-1, 330, 'BAR', 0, true)");
  ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, RETAILPRICE, USERETAILPRICE) values "
                 "(-1, 330, 'DECK', 18, true)");
  ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, RETAILPRICE, USERETAILPRICE) values "
                 "(-1, 330, 'YARD', 18, false)");
  // A price of -1 means the location supplies none: its flag is off, the name is empty or there is
  // no such row. BAR has the flag but price 0, so the product's retail price of 20 is used, and
  // "bar" finds it despite the case. The rate is still 2 here, yet these prices are not divided by
  // it.
  const struct {
    const char* location;
    const char* price;
  } cases[] = {{"bar", "20"}, {"DECK", "18"}, {"YARD", "-1"}, {"", "-1"}, {"NOWHERE", "-1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    EXPECT_EQ(Cash->Get_LocationPrice(c.location, 330), Currency::FromString(QString(c.price)));
  }
}

// A button's location counts only if LOCATION has a row for it, compared without regard to case
// and returned in capitals. Otherwise the button falls back to MAIN STORE, and the quantity at an
// unknown location is 0.
TEST_F(QuantityTest, StockLocationOfAButton) {
  ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (-1, 1, 'bar', 3)");
  const int bar = Button({.name = "BitBtn1", .qtyLocation = "bar"});
  const int lost = Button({.name = "BitBtn2", .qtyLocation = "cellar"});
  const int plain = Button({.name = "BitBtn3"});
  EXPECT_EQ(Cash->Get_QtyLocation(bar), "BAR");
  EXPECT_EQ(Cash->Get_QtyLocation(lost), "MAIN STORE");
  EXPECT_EQ(Cash->Get_QtyLocation(plain), "MAIN STORE");
  EXPECT_DOUBLE_EQ(Cash->Get_LocationQty("BAR", 1), 3);
  EXPECT_DOUBLE_EQ(Cash->Get_LocationQty("CELLAR", 1), 0);
}

TEST_F(QuantityTest, ButtonCaptionWithPrice) {
  Product({.id = 340, .name = "Pie", .retail = "12.0000", .cost = "5.0000", .wholesale = "9.5000"});
  ExecSql(Sql(), "insert into ORDERSREMAIN (OR_ID, OR_PID, OR_REMAIN, OR_ACTIVE) values (1, 340, 3.7, true)");
  // The client's price category picks the base: 1 retail, 2 wholesale, 5 cost plus ClientDisc, so
  // 5.00 becomes 5.50. Category 7 shows 0.00. The discount row turns 12.00 into 10.80 and the
  // remaining count is then left out; without it, 3.7 remaining shows as 3.
  const struct {
    int cat;
    bool discountRow;
    const char* caption;
  } cases[] = {
      {1, false, "Pie  (3 left @ R12.00)"},
      {1, true, "Pie  (R10.80)"},
      {2, false, "Pie  (R9.50)"},
      {5, false, "Pie  (R5.50)"},  // cost plus 10 %
      {7, false, "Pie  (R0.00)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    // Clears the row added by the second case, which would otherwise carry over into the later
    // ones.
    ExecSql(Sql(), "delete from DISCOUNT");
    if (c.discountRow)
      ExecSql(Sql(), "insert into DISCOUNT (DISCOUNTID, PRODUCTID, CAPTION, PAGE, DISC) values (-1, 340, 'Pie', 4, 10)");
    Cash->gClientDetails.Client_Price_Cat = c.cat;
    Cash->gClientDetails.ClientDisc = 10;
    EXPECT_EQ(Cash->Get_ButtonPriceCaption("Pie", 340, 4), c.caption);
  }
  // A product that is not found leaves the caption without any price.
  EXPECT_EQ(Cash->Get_ButtonPriceCaption("Gone", 999, 4), "Gone");
}

TEST_F(QuantityTest, MiscellaneousItem) {
  // With MiscOnly set the click ends in a message and the item form does not open.
  Cash->MiscOnly = true;
  Dialogs->ExpectMessage("Enter amount at scan point");
  Cash->MiscButton->click();
  Cash->MiscOnly = false;
  Dialogs->ExpectInput("User Code", std::nullopt);
  Cash->MiscButton->click();  // Casey lacks right 30
  SignIn(kSam);
  Dialogs->ExpectModal("TMiscForm", [](platform::Form& f) {
    auto& misc = static_cast<TMiscForm&>(f);
    misc.Edit1->setText("12.50");
    misc.Edit2->setText("Delivery");
    misc.DoOnShow();
    misc.Curr1 = Currency::FromString(u"12.50");
    misc.OkButtonClick();
    return int(platform::mrOk);
  });
  Cash->MiscButton->click();
  // A single line after three clicks also proves that the MiscOnly click and the cancelled user
  // code sold nothing.
  ASSERT_EQ(Lines().size(), 1);
  EXPECT_EQ(Lines()[0].P_DescArray, "Delivery");
}

TEST_F(QuantityTest, PageTrailAndCaptionWithoutPrice) {
  Cash->fLastPageNum = {1};
  Cash->PageNum = 5;
  EXPECT_EQ(Cash->Get_LastPageNum(), 1);
  Cash->Set_LastPageNum(5);
  // Reading at page 80 returns 5 and leaves it in the trail. Reading at page 5 returns it once
  // more and takes it out, so the next read gives 1 and going back does not stick on the current
  // page.
  Cash->PageNum = 80;
  EXPECT_EQ(Cash->fLastPageNum, (QList<int>{1, 5}));
  EXPECT_EQ(Cash->Get_LastPageNum(), 5);
  Cash->PageNum = 5;
  EXPECT_EQ(Cash->Get_LastPageNum(), 5);
  EXPECT_EQ(Cash->fLastPageNum, QList<int>{1});
  EXPECT_EQ(Cash->Get_LastPageNum(), 1);
  // Going to page 0 or 1 starts the trail afresh at {1}.
  for (int p : {0, 1}) {
    Cash->fLastPageNum = {1, 7};
    Cash->Set_LastPageNum(p);
    EXPECT_EQ(Cash->fLastPageNum, QList<int>{1});
  }
  // Recording the same page twice in a row adds it once.
  Cash->Set_LastPageNum(5);
  Cash->Set_LastPageNum(5);
  EXPECT_EQ(Cash->fLastPageNum, (QList<int>{1, 5}));

  // Only a trailing price in brackets is removed, with the blank before it; other brackets such as
  // (1.5kg) or (large) stay. When nothing but the price is there, it is kept and just trimmed, so
  // the caption does not become empty.
  const struct {
    const char* in;
    const char* out;
  } captions[] = {{"Coke (R 12.50)", "Coke"}, {"Pie (1.5kg) (R 20.00)", "Pie (1.5kg)"}, {"Burger (large)", "Burger (large)"},
                  {" (R 1.00)", "(R 1.00)"}, {"<== BACK (R 0.00)", "<== BACK"}};
  for (const auto& c : captions) EXPECT_EQ(TCashForm::StripCaptionPrice(c.in), c.out) << c.in;
}

}  // namespace
