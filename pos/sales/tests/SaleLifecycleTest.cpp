// The sale's life: numbering checks, T-numbers, state words, payment rows, the till's location, the
// number label and the lock.
#include "platform/Registry.h"
#include "pos/sales/tests/SaleTestSupport.h"

using platform::Currency;
using saletest::Line;

namespace {

// Adds nothing to the shared store fixture but a suite name. The tests drive its Life object and
// read the outcome from Sale, State and the tables.
class SaleLifecycleTest : public saletest::SaleDbTest {};

// One state of the two sale tables and the answer expected of the check.
struct InvCheckCase {
  const char* name;
  bool on;
  std::vector<int> temp;  // keys in the order the rows are written
  std::vector<int> perm;
  bool passes;
};

TEST_F(SaleLifecycleTest, InvoiceNumberCheckComparesTheLowestKeys) {
  // The check passes when it is off, when either table is empty, or when the lowest current key
  // lies above the lowest permanent one. 101 against 3 passes; 4 against 10 fails, although the
  // rows written first, 300 and 100, would have passed.
  const InvCheckCase cases[] = {
      {"off", false, {1}, {100}, true},
      {"both empty", true, {}, {}, true},
      {"permanent empty", true, {5}, {}, true},
      {"current empty", true, {}, {5}, true},
      {"current after permanent", true, {120, 101}, {100, 3}, true},
      // The row written first is not the lowest: only the keys decide.
      {"current below permanent", true, {300, 4}, {100, 10}, false},
  };
  for (const InvCheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, so both tables are emptied before each.
    ExecSql(Main(), "delete from OPENTABLETEMP");
    ExecSql(Main(), "delete from OPENTABEL");
    for (int k : c.temp) ExecSql(Main(), "insert into OPENTABLETEMP (OPENTABLEID, COMMENT) values (?, 'closed')", {k});
    for (int k : c.perm) ExecSql(Main(), "insert into OPENTABEL (OPENTABLEID, COMMENT) values (?, 'closed')", {k});
    // Made anew for each case, so an expected message belongs to that case alone.
    testsupport::ScopedDialogs dialogs;
    if (!c.passes) dialogs->ExpectMessage("Please cash-off and run maintenance before you continue");
    EXPECT_EQ(Life.Check_InvNumbers(c.on), c.passes);
  }
}

TEST_F(SaleLifecycleTest, NewSaleKeepsTheTNumberItIsGiven) {
  // A leftover number shows that a new sale really goes back to 0.
  Sale.opentable_ID_Var = 41;
  Life.NewSaleState("t12");
  // The given T-number is kept as typed, in lower case and without a prefix.
  EXPECT_EQ(Sale.ServerTableNum, "t12");
  EXPECT_EQ(Sale.opentable_ID_Var, 0);
  EXPECT_TRUE(Sale.NewTableFlag);
  EXPECT_FALSE(Sale.UpdateTableFlag);
  EXPECT_TRUE(Sale.ProductsSold.isEmpty());
  EXPECT_TRUE(State.tmLockEnabled);
  EXPECT_EQ(Sale.opentable_ID_User, Env.The_UserID);
}

TEST_F(SaleLifecycleTest, AutomaticTNumberAdvancesOnceWhenTaken) {
  platform::Registry reg;
  reg.WriteString("General", "OrderPrefix", "A");
  reg.WriteString("Slip", "GlobalOrderNum", "0");
  reg.WriteInteger("Slip", "TableNumber", 7);
  // No T-number is given, so one is made from prefix and counter: "A" and 7 give "A7".
  Life.NewSaleState(QString());
  EXPECT_EQ(Sale.ServerTableNum, "A7");

  // A stored sale carries A7 and one carries A8: the next number is used without a second look.
  ExecSql(Main(), "insert into OPENTABLETEMP (OPENTABLEID, COMMENT, TABLENUMBER) values (1, 'open', 'a7')");
  ExecSql(Main(), "insert into OPENTABLETEMP (OPENTABLEID, COMMENT, TABLENUMBER) values (2, 'open', 'A8')");
  // The stored 'a7' matches "A7" despite its case, so the counter moves from 7 to 8. "A8" is then
  // used although a stored sale has it too, since the number is advanced one step and not searched
  // for.
  Life.NewSaleState(QString());
  EXPECT_EQ(Sale.ServerTableNum, "A8");
  EXPECT_EQ(reg.ReadInteger("Slip", "TableNumber", 0), 8);
  // The lookup ignores case as well: "a8" finds the stored 'A8'.
  EXPECT_TRUE(Life.TNumberIsOpen("a8"));
  EXPECT_FALSE(Life.TNumberIsOpen("A9"));
}

TEST_F(SaleLifecycleTest, ReopenKeepsTheSaleAndItsTNumber) {
  // Everything is filled in first, so the checks separate what a reopen keeps (number, T-number
  // and GUID) from what it clears (lines, credit flag and client payment).
  Sale.opentable_ID_Var = 55;
  Sale.ServerTableNum = "T4";
  Sale.opentable_ID_GUID = "G";
  Sale.ProductsSold << Line(11, "Apple", 1, 10);
  Sale.gCreditDetails.CreditFlag = true;
  State.Process_ClientPayment = 2;
  Life.ReopenState();
  EXPECT_EQ(Sale.opentable_ID_Var, 55);
  EXPECT_EQ(Sale.ServerTableNum, "T4");
  EXPECT_EQ(Sale.opentable_ID_GUID, "G");
  EXPECT_TRUE(Sale.ProductsSold.isEmpty());
  EXPECT_FALSE(Sale.NewTableFlag);
  EXPECT_FALSE(Sale.gCreditDetails.CreditFlag);
  EXPECT_EQ(State.Process_ClientPayment, 0);
  EXPECT_EQ(Sale.gCurrency.TheRate, 1);
}

TEST_F(SaleLifecycleTest, StateWordNeedsItsRightAndMovesTheLinksWithIt) {
  AddLines({Line(11, "Apple", 1, 10), Line(12, "Bread", 2, 5)});
  ASSERT_TRUE(Store.addProduct(true, false));
  const int id = Sale.opentable_ID_Var;
  // The second link is voided beforehand, as a change of the sale's state must carry along its
  // live links but leave voided ones alone.
  ExecSql(Main(), "update SOLDLINKSTEMP set COMMENT = 'void' where PSLINKID = ?", {Sale.ProductsSold[1].PSLinkID});
  Db->MainTransaction.Commit();

  QList<int> asked;
  // Refuses whatever right is asked and notes its number, which proves both the refusal and which
  // right belongs to which word.
  Env.CheckAccess = [&asked](int right) {
    asked << right;
    return false;
  };
  EXPECT_FALSE(Life.UpateOpentableComment(id, "quote"));
  EXPECT_FALSE(Life.UpateOpentableComment(id, "pfinv"));
  EXPECT_EQ(asked, (QList<int>{56, 57}));
  // A refused change leaves the stored word as it was.
  EXPECT_EQ(Value("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id}).toString(), "open");

  EXPECT_TRUE(Life.UpateOpentableComment(id, "laybuy"));
  EXPECT_EQ(asked.size(), 2);  // no right for a lay-bye
  EXPECT_EQ(Value("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id}).toString(), "laybuy");
  // Made at 1, raised to 2 by the save point and to 3 by the one change that went through; the two
  // refused ones do not count.
  EXPECT_EQ(Value("select EDITCOUNTER from OPENTABLETEMP where OPENTABLEID = ?", {id}).toInt(), 3);
  EXPECT_EQ(Value("select COMMENT from SOLDLINKSTEMP where PSLINKID = ?", {Sale.ProductsSold[0].PSLinkID}).toString(),
            "laybuy");
  EXPECT_EQ(Value("select COMMENT from SOLDLINKSTEMP where PSLINKID = ?", {Sale.ProductsSold[1].PSLinkID}).toString(),
            "void");

  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Save the transaction before updating it");
  // Neither call may change anything: the first names a sale that is not stored, the second comes
  // while no sale has a number.
  EXPECT_FALSE(Life.UpateOpentableComment(id + 100, "laybuy"));
  Sale.opentable_ID_Var = 0;
  EXPECT_FALSE(Life.UpateOpentableComment(id, "laybuy"));
}

TEST_F(SaleLifecycleTest, SurchargeIsStoredInTheTipColumn) {
  // The surcharge of 12 must end in TIP with TOTAL at 0, while the cash of 50 goes to TOTAL. The
  // terminal id " T1 " is stored trimmed and the reference "abc" in capitals.
  ASSERT_TRUE(Life.Get_LAST_PayMentID(9, Currency(12), "Surcharge", "ref", " T1 ", "Bank ", "S", Currency(1)));
  ASSERT_TRUE(Life.Get_LAST_PayMentID(9, Currency(50), "Cash", "abc", "", "", "", Currency(2)));
  // Both payment rows were written in the open transaction, so they are committed before being
  // read back.
  Db->MainTransaction.Commit();
  EXPECT_EQ(Currency::FromVariant(Value("select TOTAL from PAYMENTTEMP where WAYOFPAYMENT = 'Surcharge'")), Currency());
  EXPECT_EQ(Currency::FromVariant(Value("select TIP from PAYMENTTEMP where WAYOFPAYMENT = 'Surcharge'")), Currency(12));
  EXPECT_EQ(Value("select TID from PAYMENTTEMP where WAYOFPAYMENT = 'Surcharge'").toString(), "T1");
  EXPECT_EQ(Currency::FromVariant(Value("select TOTAL from PAYMENTTEMP where WAYOFPAYMENT = 'Cash'")), Currency(50));
  EXPECT_EQ(Value("select REFERENCE from PAYMENTTEMP where WAYOFPAYMENT = 'Cash'").toString(), "ABC");
}

TEST_F(SaleLifecycleTest, TillLocationMustExistUnlessItIsTheMainStore) {
  ExecSql(Main(), "insert into LOCATION (RACKID, TABLEID, LOCATION) values (1, 0, 'Bar')");
  // None of these spellings has a row in LOCATION; all of them mean the main store and need none.
  for (const char* main : {"", "Main Store", "MAIN store"}) {
    Life.Set_POS_Location(main);
    EXPECT_EQ(Life.Get_POSLocation(), "MAIN STORE") << main;
  }
  // The lookup ignores case, so "bar" finds 'Bar', and the location is then reported in capitals.
  Life.Set_POS_Location("bar");
  EXPECT_EQ(Life.Get_POSLocation(), "BAR");

  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("This terminal location is set to: Cellar");
  // A name without a row brings the notice and falls back to the main store, so the till is not
  // left with a location that does not exist.
  Life.Set_POS_Location("Cellar");
  EXPECT_EQ(Life.Get_POSLocation(), "MAIN STORE");
}

TEST_F(SaleLifecycleTest, HeaderOfANewSale) {
  Sale.ServerTableNum = "T9";
  Sale.TakeOut = "Drive";
  // Ten characters more than the stored 50: the save has to cut the country name and not fail on
  // it.
  Sale.gCurrency.Country = QString(60, 'x');
  AddLines({Line(11, "Apple", 1, 10)});
  ASSERT_TRUE(Store.addProduct(true, false));
  const int id = Sale.opentable_ID_Var;
  EXPECT_EQ(Value("select TABLENUMBER from OPENTABLETEMP where OPENTABLEID = ?", {id}).toString(), "T9");
  // The take-out word of the sale is what the header's LOCATION column holds.
  EXPECT_EQ(Value("select LOCATION from OPENTABLETEMP where OPENTABLEID = ?", {id}).toString(), "Drive");
  EXPECT_EQ(Value("select USERID from OPENTABLETEMP where OPENTABLEID = ?", {id}).toInt(), 1);
  EXPECT_EQ(Value("select EP_DEST_COUNTRY from OPENTABLETEMP where OPENTABLEID = ?", {id}).toString().size(), 50);
  EXPECT_FALSE(Value("select SALEISACREDIT from OPENTABLETEMP where OPENTABLEID = ?", {id}).toBool());
  EXPECT_EQ(Value("select GUID from OPENTABLETEMP where OPENTABLEID = ?", {id}).toString(), Sale.opentable_ID_GUID);
  // The GUID is kept without braces, in memory and in the row alike.
  EXPECT_FALSE(Sale.opentable_ID_GUID.contains('{'));
}

// One combination of the three flags with the caption and number it should give.
struct LabelCase {
  const char* name;
  bool tNumMode, newFlag, credit;
  const char* label;
  const char* number;
};

TEST_F(SaleLifecycleTest, NumberLabel) {
  // All three possible numbers are set to different values, so the one shown tells which source
  // was chosen: T3, 812 or 700.
  Sale.ServerTableNum = "T3";
  Sale.opentable_ID_Var = 812;
  Sale.gCreditDetails.CreditLink_OTID = 700;
  const LabelCase cases[] = {
      {"new sale", false, true, false, "Inv no:", "NEW"},
      {"stored sale", false, false, false, "Inv no:", "812"},
      {"T-number mode", true, false, false, "T-Number:", "T3"},
      {"new credit note", false, true, true, "Credit For Inv:", "700"},
      {"stored credit note", false, false, true, "Tax Credit Note:", "812"},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sale.gCreditDetails.CreditFlag = c.credit;
    // The new-sale flag is the first argument and the T-number mode the second, the reverse of
    // their order in LabelCase.
    const RTnumLabel t = Life.TnumLabel(c.newFlag, c.tNumMode);
    EXPECT_EQ(t.Label_4, c.label);
    EXPECT_EQ(t.BTN_Label, c.number);
  }
}

TEST_F(SaleLifecycleTest, LockFiresOnlyForAnEmptySaleWithTheSettingOn) {
  // The lock is armed once and ticked three times. With the setting off, or with a line in the
  // sale, it does not fire and stays armed; on the empty sale it fires and disarms itself, so it
  // does not fire again at the next tick.
  State.tmLockEnabled = true;
  EXPECT_FALSE(Life.LockTick(false));
  Sale.ProductsSold << Line(11, "Apple", 1, 10);
  EXPECT_FALSE(Life.LockTick(true));
  EXPECT_TRUE(State.tmLockEnabled);
  Sale.ProductsSold.clear();
  EXPECT_TRUE(Life.LockTick(true));
  EXPECT_FALSE(State.tmLockEnabled);
}

}  // namespace
