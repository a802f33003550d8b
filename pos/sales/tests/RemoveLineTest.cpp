// Taking quantity off the sale's lines: void, correction and waste, "REMOVE ALL", removal by item code,
// and the refusals that leave the lines as they were.
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include "pos/core/GlowButton.h"
#include "pos/sales/tests/SaleCommandFixture.h"

using namespace salecommandtest;

namespace {

// Each pass sells three Cokes and a Pie, removes some Coke through RemoveSaleItem and then checks
// the result three times: in memory, in the database tables and after loading the sale again. The
// dialogs are queued first and answered while RemoveSaleItem runs.
TEST_F(SaleCommandTest, VoidWasteAndCorrectionAreStoredAndLoadedBack) {
  struct RCase {
    const char* name;
    bool correction, waste;
    // A pointer to member, so that one lambda can click a different button for each case.
    TAdvGlowButton* TRemoveForm::*button;
    const char* qty;     // null: no quantity prompt
    const char* reason;  // null: no reason prompt
    // The line keeps removed quantities as negative numbers: 3 sold less 2 voided leaves q 1 and
    // voidQ -2.
    int q, voidQ, writeOff;
    const char* why;
  };
  // Waste is a void that is written off too, so both counts are -2, while a plain void leaves
  // writeOff at 0. The correction asks nothing: it takes one unit (3 becomes 2) and stores a fixed
  // reason.
  const RCase cases[] = {
      {"void", false, false, &TRemoveForm::VoidButton, "2", "Dropped", 1, -2, 0, "Void:Dropped"},
      {"waste", false, true, &TRemoveForm::WasteButton, "2", "Spilt", 1, -2, -2, "Wastage:Spilt"},
      {"correction", true, false, &TRemoveForm::CorrectionButton, nullptr, nullptr, 2, -1, 0,
       "Correction:Correction Start Over"},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewSale();
    Scan(kCoke, 3);
    Scan(kPie, 1);
    // The lambda runs inside RemoveSaleItem below. A failing ASSERT in it leaves only the lambda,
    // not the test; the form then closes without a removal and the checks after the call fail as
    // well.
    RemoveForm([&](TRemoveForm& r) {
      // Waste offers only its own button; the list starts with "REMOVE ALL".
      EXPECT_EQ(r.VoidButton->isHidden(), c.waste);
      EXPECT_EQ(r.CorrectionButton->isHidden(), c.waste);
      ASSERT_EQ(r.ListBox1->count(), 3);
      EXPECT_EQ(r.ListBox1->item(0)->text(), "REMOVE ALL");
      EXPECT_TRUE(r.ListBox1->item(1)->text().startsWith("3   Coke   "));
      // Row 0 is "REMOVE ALL", so the first line of the sale, Lines()[0], stands in row 1.
      r.ListBox1->setCurrentRow(1);
      (r.*c.button)->click();
    });
    // Quantity is asked before the reason, and both use the same keyboard form, so these two must
    // be queued in this order.
    if (c.qty) Keyboard(c.qty);
    if (c.reason) Keyboard(c.reason);
    ASSERT_TRUE(Cash->RemoveSaleItem(false, c.correction, c.waste));

    const RProductDetails coke = Lines()[0];
    EXPECT_EQ(coke.Q_Array, c.q);
    EXPECT_EQ(coke.P_VoidQ_Array, c.voidQ);
    EXPECT_EQ(coke.P_WriteOff_Q_Array, c.writeOff);
    EXPECT_EQ(coke.P_Void_String, c.why);
    EXPECT_EQ(Lines()[1].P_VoidQ_Array, 0);
    // The removal ends with a save point: stored, totals and void row included.
    EXPECT_FALSE(Cash->UpdateTableFlag);
    // Nothing here calls Store(), so a number other than 0 shows that the removal itself stored
    // the sale.
    const int id = Cash->opentable_ID_Var;
    ASSERT_NE(id, 0);
    // Void and waste leave 10 * 1 + 25 = 35, the correction 10 * 2 + 25 = 45.
    EXPECT_EQ(platform::Currency::FromVariant(Value("select TOTAL from OPENTABLETEMP where OPENTABLEID = ?", {id})),
              platform::Currency(10 * c.q + 25));
    // VOIDTABLE holds the quantities as positive numbers, the reverse of the line's sign: voidQ -2
    // is stored as 2. The last next() proves that one removal writes a single row.
    QSqlQuery v = ExecSql(Sql(), "select QUANTITY, WRITEOFF, WHY from VOIDTABLE where OPENTABLEID = ?", {id});
    ASSERT_TRUE(v.next());
    EXPECT_EQ(v.value(0).toDouble(), -c.voidQ);
    EXPECT_EQ(v.value(1).toDouble(), -c.writeOff);
    EXPECT_EQ(v.value(2).toString(), c.why);
    EXPECT_FALSE(v.next());

    Load(id);
    ASSERT_EQ(Lines().size(), 2);
    EXPECT_EQ(Lines()[0].Q_Array, c.q);
    EXPECT_EQ(Lines()[0].P_VoidQ_Array, c.voidQ);
    EXPECT_EQ(Lines()[0].P_WriteOff_Q_Array, c.writeOff);
    EXPECT_EQ(Lines()[0].P_Void_String, c.why);
  }
}

// The form is driven directly here, without RemoveSaleItem, so that gJustExit can be read after
// the click: true when nothing was removed, false after a removal.
TEST_F(SaleCommandTest, RefusedRemovalsLeaveTheLinesAsTheyWere) {
  struct RCase {
    const char* name;
    bool onScreenCredits;  // the line was wholly reversed by an earlier removal
    const char* qty;       // null: no quantity prompt
    bool keyboardOk;
    const char* message;   // null: none
  };
  // The first three quantities are refused with a message, a cancelled keyboard without one. For
  // the reversed line the refusal comes before a quantity is asked, hence its null qty.
  const RCase cases[] = {
      {"more than sold", false, "5", true, "You can only remove: 3"},
      {"not a number", false, "x", true, "Only real values allowed, greater than zero"},
      {"negative", false, "-1", true, "Only real values allowed, greater than zero"},
      {"keyboard cancelled", false, "1", false, nullptr},
      {"reversed already", true, nullptr, true, "You can not remove more items than what was sold."},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewSale();
    Scan(kCoke, 3);
    // With OnScreenCredits on, removing 3 adds a second line of -3 to the sale, which leaves
    // nothing more to remove from the first. The setting goes back to "0" so that the removal
    // under test, and the next case, run without it.
    if (c.onScreenCredits) {
      Reg.WriteString("General", "OnScreenCredits", "1");
      TRemoveForm first(*Cash);
      first.DoOnShow();
      first.ListBox1->setCurrentRow(1);
      Keyboard("3");
      Keyboard("Wrong item");
      first.VoidButton->click();
      ASSERT_FALSE(first.gJustExit);
      ASSERT_EQ(Lines().size(), 2);
      EXPECT_EQ(Lines()[1].Q_Array, -3);
      Reg.WriteString("General", "OnScreenCredits", "0");
    }
    // Copied after the preparation above, so that in the reversed case the -3 line belongs to the
    // expected state.
    const TProductsSold before = Cash->ProductsSold;
    TRemoveForm form(*Cash);
    form.DoOnShow();
    form.ListBox1->setCurrentRow(1);
    if (c.qty) Keyboard(c.qty, c.keyboardOk);
    if (c.message) Dialogs->ExpectMessage(c.message);
    form.VoidButton->click();
    EXPECT_TRUE(form.gJustExit);
    // The sizes must match before the loop, which uses the same index on both lists.
    ASSERT_EQ(Cash->ProductsSold.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
      EXPECT_EQ(Lines()[i].Q_Array, before[i].Q_Array);
      EXPECT_EQ(Lines()[i].P_VoidQ_Array, before[i].P_VoidQ_Array);
    }
  }
}

TEST_F(SaleCommandTest, RemoveAllTakesEveryLineWithAQuantity) {
  struct RCase {
    const char* name;
    int user;
    bool silent;  // a correction: no reason asked, no right 11
  };
  // The void runs as Sam, who has right 11 from the fixture. Robin does the correction to show
  // that it works without that right.
  for (const RCase& c : {RCase{"void by Sam", entrytest::kSam, false}, RCase{"correction by Robin", kRobin, true}}) {
    SCOPED_TRACE(c.name);
    NewSale();
    Scan(kCoke, 2);
    Scan(kPie, 1);
    Scan(kChips, 1);
    Cash->ProductsSold[2].Q_Array = 0;  // a line brought to nothing has no entry
    SignIn(c.user);
    TRemoveForm form(*Cash);
    // Set before the form is shown. A note here suppresses the reason prompt, but the lines get
    // the fixed text "Void:Void Item From Bill" and not the note.
    if (c.silent) form.gSilentNote = "Correction";
    form.DoOnShow();
    // "REMOVE ALL", Coke and Pie; the Chips line with quantity 0 is left out.
    ASSERT_EQ(form.ListBox1->count(), 3);
    form.ListBox1->setCurrentRow(0);
    if (!c.silent) Keyboard("Customer left");
    Dialogs->ExpectMessage("Remove all products from invoice", platform::mrYes);
    form.VoidButton->click();
    EXPECT_FALSE(form.gJustExit);
    // Both group fields carry this marker in place of a modifier group.
    EXPECT_EQ(form.Mod_GUID_Group, "remove all");
    EXPECT_EQ(form.Mod_GUID_Removed, "remove all");
    EXPECT_EQ(Lines()[0].Q_Array, 0);
    // Each line loses its whole quantity without a quantity prompt: 2 gives -2, 1 gives -1, and
    // the empty Chips line stays at 0.
    EXPECT_EQ(Lines()[0].P_VoidQ_Array, -2);
    EXPECT_EQ(Lines()[1].P_VoidQ_Array, -1);
    EXPECT_EQ(Lines()[2].P_VoidQ_Array, 0);
    EXPECT_EQ(Lines()[0].P_Void_String, c.silent ? "Void:Void Item From Bill" : "Void:Customer left");
    // Robin would otherwise still be signed in for whatever follows the loop's pass.
    SignIn(entrytest::kSam);
  }
}

TEST_F(SaleCommandTest, RemovalByItemCodeRebuildsAndStoresTheSale) {
  Scan(kCoke, 3);
  Scan(kPie, 1);
  RemoveForm([](TRemoveForm& r) {
    r.BarcodeEdit->setText(kCokeCode);
    r.SCanStockCode();
  });
  // On this path the count comes from an input box instead of the touch keyboard; the reason still
  // uses the keyboard. One Coke stays, so the total is 10 + 25 = 35.
  Dialogs->ExpectInput("Remove?", QString("2"));
  Keyboard("Scanned twice");
  CodeAccepted();
  ASSERT_TRUE(Cash->RemoveSaleItem(false, false, false));
  EXPECT_EQ(Lines()[0].Q_Array, 1);
  EXPECT_EQ(Lines()[0].P_VoidQ_Array, -2);
  EXPECT_EQ(Lines()[0].P_Void_String, "Void:Scanned twice");
  // The screen shows the new total at once, and the store holds it.
  EXPECT_EQ(Cash->Display.ToTalEdit, "35.00");
  EXPECT_EQ(platform::Currency::FromVariant(
                Value("select TOTAL from OPENTABLETEMP where OPENTABLEID = ?", {Cash->opentable_ID_Var})),
            platform::Currency(35));
}

TEST_F(SaleCommandTest, ItemCodesNotOnTheSaleAreToldAndCleared) {
  Scan(kCoke, 1);
  struct RCase {
    const char* code;
    QStringList messages;
  };
  // The first code belongs to Chips, a known product that is not on this sale. The second matches
  // no product and gives both messages, in this order.
  const RCase cases[] = {
      {"6001000000502", {"Item not in list"}},
      {"999", {"Item code not found", "Item not in list"}},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.code);
    TRemoveForm form(*Cash);
    form.DoOnShow();
    form.BarcodeEdit->setText(c.code);
    for (const QString& m : c.messages) Dialogs->ExpectMessage(m);
    form.SCanStockCode();
    // The edit is emptied so that the next code does not join on to the refused one.
    EXPECT_TRUE(form.BarcodeEdit->text().isEmpty());
    EXPECT_TRUE(form.gJustExit);
    EXPECT_EQ(Lines()[0].Q_Array, 1);
  }
  // A count below nothing would add items.
  TRemoveForm form(*Cash);
  form.DoOnShow();
  form.BarcodeEdit->setText(kCokeCode);
  Dialogs->ExpectInput("Remove?", QString("-2"));
  Dialogs->ExpectMessage("Remove Quantity \"-2\" not allowed!");
  form.SCanStockCode();
  // Taking off -2 would have turned 1 into 1 + 2 = 3.
  EXPECT_EQ(Lines()[0].Q_Array, 1);
}

TEST_F(SaleCommandTest, RemovingOneUnitTakesExactlyTheSelectedModifierGroup) {
  Scan(kCoke, 2);
  // A modifier in use has Sold_QTY 1 and QtyAdj true; the removal is expected to reset both.
  const auto modifier = [](const char* name, const char* group) {
    RModifier m;
    m.Name = name;
    m.PID_Owner = kCoke;
    m.QtyAdj = true;
    m.Sold_QTY = 1;
    m.Group = group;
    return m;
  };
  Cash->ProductsSold[0].P_InstructArray = {modifier("No ice", "G1"), modifier("Lemon", "G1"),
                                           modifier("Large", "G2")};
  TRemoveForm form(*Cash);
  // Chosen before the form is shown. The row's text ends with G1, yet the unit removed is the one
  // of G2, so the preset group decides and not the text.
  form.Mod_GUID_Group = "G2";
  form.DoOnShow();
  EXPECT_TRUE(form.ListBox1->item(1)->text().endsWith("G1"));
  form.ListBox1->setCurrentRow(1);
  Keyboard("1");
  Keyboard("Changed order");
  form.VoidButton->click();
  ASSERT_FALSE(form.gJustExit);
  EXPECT_EQ(form.Mod_GUID_Removed, "G2");
  EXPECT_EQ(form.Mod_GUID_Group, "G2");
  // The removed group's entry stays in the array with quantity 0, so the indexes still match the
  // order built above.
  const QList<RModifier>& mods = Lines()[0].P_InstructArray;
  EXPECT_EQ(mods[0].Sold_QTY, 1);
  EXPECT_TRUE(mods[0].QtyAdj);
  EXPECT_EQ(mods[1].Sold_QTY, 1);
  EXPECT_EQ(mods[2].Sold_QTY, 0);
  EXPECT_FALSE(mods[2].QtyAdj);
  EXPECT_EQ(Lines()[0].Q_Array, 1);
}

// Store() leaves no unsaved change, so the flag still being false at the end shows that closing
// the form did not mark the sale as changed. RemoveSaleItem returns false when nothing was
// removed.
TEST_F(SaleCommandTest, ClosingTheFormWithoutARemovalChangesNothing) {
  Scan(kCoke, 2);
  Store();
  RemoveForm([](TRemoveForm& r) { r.DoneButton->click(); });
  EXPECT_FALSE(Cash->RemoveSaleItem(false, false, false));
  EXPECT_EQ(Lines()[0].Q_Array, 2);
  EXPECT_FALSE(Cash->UpdateTableFlag);
}

}  // namespace
