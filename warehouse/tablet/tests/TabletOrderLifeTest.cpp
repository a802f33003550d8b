// The open order's life on the tablet: rates, user and rights, a new order, the edit guard and loading a
// stored order.
#include "warehouse/tablet/tests/TabletOrderFixture.h"

namespace {

using platform::Currency;
using tablettest::TabletOrderTest;

// Vat and Tax1 hold the tax share of an inclusive amount, rate / (100 + rate), so 14 gives 14/114;
// Per_Vat and Per_Tax hold the plain percentage. A VAT that is empty, null or not a number becomes
// 15, while an unreadable second tax or service charge becomes 0. A readable "0" must stay 0, so
// the fallback can not be decided by testing the value for zero.
TEST_F(TabletOrderTest, RatesThatDoNotReadFallBackWithoutAWord) {
  struct RCase {
    QVariant vat, tax, service;
    double Vat, Per_Vat, Tax1, Per_Tax, Per_ServiceCharge;
  };
  const std::vector<RCase> cases{
      {"abc", "", "", 15.0 / 115, 15, 0, 0, 0},
      {"0", "0", "0", 0, 0, 0, 0, 0},
      {"", "x", "10", 15.0 / 115, 15, 0, 0, 10},
      {"14", "5", "", 14.0 / 114, 14, 5.0 / 105, 5, 0},
      {QVariant(), QVariant(), QVariant(), 15.0 / 115, 15, 0, 0, 0},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.vat.toString().toStdString());
    Rates(c.vat, c.tax, c.service);
    EXPECT_DOUBLE_EQ(Order.Vat, c.Vat);
    EXPECT_DOUBLE_EQ(Order.Per_Vat, c.Per_Vat);
    EXPECT_DOUBLE_EQ(Order.Tax1, c.Tax1);
    EXPECT_DOUBLE_EQ(Order.Per_Tax, c.Per_Tax);
    EXPECT_DOUBLE_EQ(Order.Per_ServiceCharge, c.Per_ServiceCharge);
  }
  // With no row left to read, SetVatVars must still end at 15 percent and a VATReg of "yes", the
  // same rate as for an unreadable value.
  DM.Exec("delete from YOURINFO");
  Order.SetVatVars();
  EXPECT_DOUBLE_EQ(Order.Per_Vat, 15);
  EXPECT_EQ(Order.VATReg, "yes");
}

// User 7 holds right 2 and nothing else, so the answers for right 49 and for user 8 separate the
// two modes: cloud mode grants without a matching ACCESS row, local mode needs one for that user
// and that right.
TEST_F(TabletOrderTest, RightsAreAskedOfTheLocalUserOnlyOutsideCloudMode) {
  DM.Exec("insert into ACCESS (ACCESSID, USERID, ACCESSNUMBER) values (1, 7, 2)");
  EXPECT_EQ(Order.The_UserID, -1) << "cloud mode";
  EXPECT_EQ(Order.ServerName, "Tablet User");
  EXPECT_TRUE(Order.CheckAccess(49, 8, true)) << "cloud mode grants every right";

  // The mode is switched before NewT because the user id and the server name are taken on when an
  // order starts.
  Order.fSyncVosk_or_POS = false;
  Order.NewT(false);
  EXPECT_EQ(Order.The_UserID, 7);
  EXPECT_EQ(Order.ServerName, "Ann Lee");
  // A granted check leaves its user in The_UserVoidID. The removal test in TabletOrderSaveTest.cpp
  // sets the same field before a save and finds its value as USERID in VOIDTABLE.
  EXPECT_TRUE(Order.CheckAccess(2, 7, true));
  EXPECT_EQ(Order.The_UserVoidID, 7);
  // The third argument decides about the prompt: with true a refusal shows one message, with false
  // it is just the return value.
  Dialogs->ExpectMessage("User access is required");
  EXPECT_FALSE(Order.CheckAccess(49, 7, true));
  EXPECT_EQ(Dialogs->Messages(), QStringList({"User access is required"})) << "once per check";
  EXPECT_FALSE(Order.CheckAccess(2, 8, false)) << "asked without a prompt";
}

// Outside cloud mode a user id of -1 makes NewT itself close the order, through the same flag that
// a closed stored order sets. Tapping and saving then refuse with the ordinary "closed" message
// and need no check of the user.
TEST_F(TabletOrderTest, WithoutALocalUserTheNewOrderIsBlocked) {
  Product(1, "Cola", "18.50", "9.00");
  Order.fSyncVosk_or_POS = false;
  DM.fUserID = -1;
  Dialogs->ExpectMessage("Set the system user in settings before you continue");
  Order.NewT(false);
  EXPECT_TRUE(Order.TranClosedForEditing);
  // A tap without a table number is refused as well, so one is set here to make sure that the
  // refusal comes from the closed flag.
  Order.ServerTableNum = "T1";
  Dialogs->ExpectMessage("Transaction is closed and can not be edited");
  Tap(1);
  EXPECT_TRUE(Order.ProductsSold.isEmpty());
  Dialogs->ExpectMessage("Transaction is closed and can not be edited");
  EXPECT_FALSE(Order.SaveButton(true));
  // A user set in the settings: the next new order is open again.
  DM.fUserID = 7;
  Order.NewT(false);
  EXPECT_FALSE(Order.TranClosedForEditing);
}

// Each piece of state is first given a value that NewT has to undo: a line with its totals, a
// discount, the credit flag, an order id and the closed flag.
TEST_F(TabletOrderTest, ANewOrderStartsEmptyAndShowsNEW) {
  Product(1, "Cola", "18.50", "9.00");
  Tap(1);
  Order.DiscountTotal = 2;
  Order.CreditFlag = true;
  Order.opentable_ID_Var = 5;
  Order.TranClosedForEditing = true;
  // TableDate comes from the clock when the order starts, so the clock is moved before NewT.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 3), QTime(9, 15, 0)));
  Order.NewT(false);
  EXPECT_TRUE(Order.ProductsSold.isEmpty());
  EXPECT_TRUE(Order.InvoiceList.isEmpty());
  EXPECT_EQ(Order.TotalLabel, "0");
  EXPECT_EQ(Order.ReferenceLabel, "NEW");
  EXPECT_EQ(Order.DiscountTotal, Currency(0));
  EXPECT_FALSE(Order.CreditFlag);
  EXPECT_FALSE(Order.TranClosedForEditing);
  EXPECT_TRUE(Order.NewTableFlag);
  EXPECT_EQ(Order.opentable_ID_Var, 0);
  EXPECT_EQ(Order.TableDate, QDate(2026, 3, 3));
  EXPECT_EQ(Order.GridsCleared, 2) << "the fixture's NewT and this one";
  Order.ServerTableNum = "   ";
  Order.Show_Reference();
  EXPECT_EQ(Order.ReferenceLabel, "NEW") << "blanks show as NEW";
  EXPECT_EQ(Order.ServerTableNum, "   ") << "but stay as entered";
  Order.ServerTableNum = "T9";
  Order.Show_Reference();
  EXPECT_EQ(Order.ReferenceLabel, "Ref: T9");
  Dialogs->ExpectInput("Reference", QString("Table 12"));
  Order.TabelNumberCheck();
  EXPECT_EQ(Order.ServerTableNum, "Table 12");
  EXPECT_EQ(Order.ReferenceLabel, "Ref: Table 12");
  // std::nullopt plays the user's cancel, as against a text that was entered.
  Dialogs->ExpectInput("Tabel Number", std::nullopt);
  Order.TabelNumberCheck();
  EXPECT_EQ(Order.ServerTableNum, "Table 12") << "a cancel changes nothing";
}

// The argument is passed by reference and is a command as well as a result. With 0 or 7 one line
// is appended and the new size is written back, so 7 gives 2 and not 7 lines. With -1 the lines,
// the invoice list and the transaction discount are all emptied.
TEST_F(TabletOrderTest, SetArrayLengthAppendsOrEmpties) {
  int n = 0;
  Order.setArrayLength(n);
  EXPECT_EQ(n, 1);
  n = 7;
  Order.setArrayLength(n);
  EXPECT_EQ(n, 2);
  Order.InvoiceList << "x";
  Order.DiscountTotal = 3;
  n = -1;
  Order.setArrayLength(n);
  EXPECT_TRUE(Order.ProductsSold.isEmpty());
  EXPECT_TRUE(Order.InvoiceList.isEmpty());
  EXPECT_EQ(Order.DiscountTotal, Currency(0));
}

// Tran_Is_Closed takes the header's id and whether to show the message. Id 0 is an order without a
// header yet and counts as open; otherwise the header's COMMENT decides.
TEST_F(TabletOrderTest, TheEditGuardRefusesClosedAndMissingOrders) {
  DM.Exec("insert into OPENTABLETEMP (OPENTABLEID, COMMENT) values (3, 'open'), (4, 'closed')");
  EXPECT_FALSE(Order.Tran_Is_Closed(0, true)) << "not stored yet";
  EXPECT_FALSE(Order.Tran_Is_Closed(3, true));
  EXPECT_FALSE(Order.TranClosedForEditing);
  EXPECT_FALSE(Order.Tran_Is_Closed(3, false));
  Dialogs->ExpectMessage("Transaction is closed and can not be edited");
  // A closed answer also sets TranClosedForEditing, and that flag outweighs the database: order 3
  // is still 'open' there, yet the check after this one refuses it.
  EXPECT_TRUE(Order.Tran_Is_Closed(4, true));
  EXPECT_TRUE(Order.TranClosedForEditing);
  EXPECT_TRUE(Order.Tran_Is_Closed(3, false)) << "blocked until the next new order";
  // NewT drops the flag, so the next answer comes from the lookup of header 9 and not from the
  // earlier refusal.
  Order.NewT(false);
  EXPECT_TRUE(Order.Tran_Is_Closed(9, false)) << "a header that is gone counts as closed";
  EXPECT_TRUE(Order.TranClosedForEditing);
}

TEST_F(TabletOrderTest, AStoredOrderLoadsItsLinesWithTheirRemovals) {
  DM.Exec("insert into OPENTABLETEMP (OPENTABLEID, COMMENT, TABLENUMBER, DISCOUNTED, OPENTABLEDATE, OPENTABLETIME, "
          "INVDATESTAMP, SALEISACREDIT) values (12, 'open', 'T4', 2.5, '2026-02-27 19:45:10', '2026-02-27 19:45:10', "
          "'2026-02-27 19:45:10', 'true')");
  DM.Exec("insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, UNIT, RETAILPRICE, COSTPRICE, "
          "DISCOUNT, DISC, VATINC, CATEGORIE, PROD_GUID, SUPPID, AIRTIME, INVDESCRIPTION) values "
          "(1, 5, 'Biltong', 'kg', 20, 11, 'no', null, 'yes', 'Meat', '{P5}', -1, 0, 'Biltong, beef'), "
          "(2, 6, 'Cola', 'unit', 18.5, 9, 'yes', 10, 'no', 'Drinks', '{P6}', -1, 3, 'Cola 330ml')");
  // Link 40 is sold by weight, so its 0.5 and not its quantity of 1 makes the total. Each link
  // leads to its sold product, and the link's id becomes the line's PSLinkID.
  DM.Exec("insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, WEIGHT, SOLDONSPECIAL) values "
          "(40, 12, 1, 1, 0.5, 'FALSE'), (41, 12, 2, 2, 0, 'TRUE')");
  // Removals are stored as positive numbers but held negative in the line: QUANTITY 1 and WRITEOFF
  // 1 load as -1 and -1.
  DM.Exec("insert into VOIDTABLE (VOIDID, OPENTABLEID, PRODUCTSSOLDID, WHY, QUANTITY, WRITEOFF) values "
          "(1, 12, 2, 'Spilt', 1, 1)");
  DM.Exec("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (1, 6, 'Stock C', 'COLA')");
  // Loading goes in this order: ReopenT prepares an order that is not new, the id is set,
  // addArrayItemsToList reads the header and lines, and AddAllToList builds the invoice from them.
  Order.ReopenT(false);
  EXPECT_FALSE(Order.NewTableFlag);
  Order.opentable_ID_Var = 12;
  Order.addArrayItemsToList(false);
  Order.AddAllToList(true);
  ASSERT_EQ(Order.ProductsSold.size(), 2);
  const warehouse::RProductDetails& kg = Order.ProductsSold[0];
  EXPECT_EQ(kg.P_NameArray, "Biltong") << "ordered by name";
  EXPECT_EQ(kg.P_SPKGArray, "yes");
  EXPECT_DOUBLE_EQ(kg.P_WTotalArray, 10) << "20 a kilogram times 0.5";
  EXPECT_DOUBLE_EQ(kg.P_WTotalExclArray, 10);
  EXPECT_EQ(kg.P_Discount, 0) << "an empty Disc";
  EXPECT_EQ(kg.PSLinkID, 40);
  EXPECT_EQ(kg.P_VoidQ_Array, 0);
  const warehouse::RProductDetails& cola = Order.ProductsSold[1];
  EXPECT_EQ(cola.P_SPKGArray, "no");
  EXPECT_EQ(cola.P_DiscArray, "yes");
  EXPECT_EQ(cola.P_Discount, 10);
  EXPECT_EQ(cola.P_Special, "TRUE");
  EXPECT_EQ(cola.P_VoidQ_Array, -1);
  EXPECT_EQ(cola.P_WriteOff_Q_Array, -1);
  EXPECT_EQ(cola.P_VoidString, "") << "a loaded line carries no new removal";
  // The stock code is found in BARCODE by the product's id, 6, not by the id of the sold product
  // row, 2.
  EXPECT_EQ(cola.P_SCode, "COLA");
  EXPECT_EQ(cola.P_AirTimeArray, 3);
  EXPECT_EQ(Order.ServerTableNum, "T4");
  EXPECT_EQ(Order.ReferenceLabel, "Ref: T4");
  EXPECT_EQ(Order.DiscountTotal, Currency::FromString(u"2.5"));
  EXPECT_EQ(Order.TableDate, QDate(2026, 2, 27));
  EXPECT_EQ(Order.TableTime, QTime(19, 45, 10));
  EXPECT_TRUE(Order.CreditFlag);

  // An id without a header gives a message and no lines, and the lines of the order loaded before
  // must not remain on screen.
  Order.ReopenT(false);
  Order.opentable_ID_Var = 99;
  Dialogs->ExpectMessage("Transaction not found");
  Order.addArrayItemsToList(false);
  EXPECT_TRUE(Order.ProductsSold.isEmpty());
  EXPECT_FALSE(Order.NewTableFlag) << "what ReopenT left";
}

}  // namespace
