// The button editor on a tablet file: every command stored at once, rows hidden and never lost.
#include "warehouse/tablet/tests/ButtonsFixture.h"

namespace {

using namespace tablettest;
using warehouse::TButtonTab;

// Adds the steps these tests repeat: renaming through the name box and the save command, and
// counting a page's visible item buttons.
class EditorTest : public ButtonsTest {
protected:
  void Rename(const QString& caption) {
    Pages->btNameEdit = caption;
    Pages->SaveButtonsClick();
  }
  int VisibleItems(int page) {
    // The name filter matters on page 1, where the menu's Select rows carry the same page number.
    // SQLite compares with = by case, so a 'TRUE' would not be counted.
    return Count("select count(*) from BUTTONS where PAGE = ? and VISIBLE = 'true' and NAME like 'BitBtn%'", {page});
  }
};

// One command has to change the stored row, the button on screen and the editor's selection
// together, so all three are checked.
TEST_F(EditorTest, AddButtonRevealsTheFirstHiddenButtonAndOffersItsCaption) {
  OpenItemPage(3);
  StartEditing();
  Pages->Image17Click();
  EXPECT_EQ(Col("BitBtn2", 3, "VISIBLE"), "true");
  EXPECT_TRUE(Face("BitBtn2").Visible);
  EXPECT_EQ(Pages->btNameEdit, "P3 Pro2");
  EXPECT_EQ(Pages->fEdit_btName, "BitBtn2");
  EXPECT_EQ(Pages->fEdit_GButtonMenu, 1);

  // Makes all 65 rows visible straight in the table, so that the next command finds no hidden
  // button to reveal.
  DM.Exec("update BUTTONS set VISIBLE = 'true' where PAGE = 3");
  DM.CommitWork();
  Pages->Image17Click();
  EXPECT_EQ(VisibleItems(3), 65) << "nothing hidden: nothing changes";
  EXPECT_EQ(Rows(3), 65);
}

// BitBtn2 is hidden with "FALSE" in capitals. The command must pass over it, leave its value as it
// is, and reveal BitBtn3 instead.
TEST_F(EditorTest, OnlyALowerCaseFalseIsRevealed) {
  OpenItemPage(4);
  Set("BitBtn2", 4, "VISIBLE", "FALSE");
  StartEditing();
  Pages->Image17Click();
  EXPECT_EQ(Col("BitBtn2", 4, "VISIBLE"), "FALSE");
  EXPECT_EQ(Col("BitBtn3", 4, "VISIBLE"), "true");
  EXPECT_EQ(Pages->btNameEdit, "P4 Pro3");
}

// Captions are compared without regard to case, and "<== back" is exempt in either spelling. The
// check covers the captions visible on the page, as the hidden button's caption at the end shows.
TEST_F(EditorTest, ARenameToACaptionShownOnThePageIsRefusedExceptBack) {
  OpenItemPage(3);
  StartEditing();
  Pages->Image17Click();  // BitBtn2 selected
  const struct {
    const char* caption;
    bool stored;
  } cases[] = {{"CLICK TO EDIT", false}, {"click to edit", false}, {"<== back", true},
               {"Espresso", true},       {"espresso", false},      {"<== BACK", true}};
  // The cases run in order on the same button and build on each other: "espresso" is refused
  // because "Espresso" has just been stored on BitBtn2 itself.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    const QString before = Col("BitBtn2", 3, "CAPTION");
    if (!c.stored) Dialogs->ExpectMessage("The Button name is already in use! Please select another");
    Rename(c.caption);
    EXPECT_EQ(Col("BitBtn2", 3, "CAPTION"), c.stored ? QString::fromLatin1(c.caption) : before);
    if (c.stored) {
      EXPECT_EQ(Face("BitBtn2").Text, c.caption);
    }
  }
  // A hidden button's caption is free.
  Pages->Set_Edit_State(1, 1, 3, 1, "P3 Pro9", "BitBtn1");
  Rename("P3 Pro9");
  EXPECT_EQ(Col("BitBtn1", 3, "CAPTION"), "P3 Pro9");
}

// Item page 1 and menu page 1 share the page number 1 in the table, so the check for a used name
// has to tell the two grids apart by more than the page. A clash within the menu is still refused.
TEST_F(EditorTest, MenuAndItemButtonsOfPageOneDoNotBlockEachOthersNames) {
  OpenItemPage(1);
  StartEditing();
  Pages->Image17Click();  // BitBtn2 of item page 1
  Rename("category1");
  EXPECT_EQ(Col("BitBtn2", 1, "CAPTION"), "category1") << "the menu's Category1 is on another grid";

  Pages->HomeImageClick();
  Pages->Image17Click();  // Select2 of menu page 1
  EXPECT_EQ(Pages->fEdit_btName, "Select2");
  Dialogs->ExpectMessage("The Button name is already in use! Please select another");
  Rename("CATEGORY1");
  EXPECT_EQ(Col("Select2", 1, "CAPTION"), "Category2");
  Rename("Drinks");
  EXPECT_EQ(Col("Select2", 1, "CAPTION"), "Drinks");
  EXPECT_EQ(Face("Select2").Text, "Drinks");
  EXPECT_EQ(Pages->ActiveTab, TButtonTab::MainMenu);
}

// The new page's number is written to the button that opens it, and the editor moves to the new
// page with its first button selected.
TEST_F(EditorTest, SetSubmenuMakesAPageAboveEveryPageAndReusesItTheSecondTime) {
  OpenItemPage(5);
  StartEditing();
  Pages->Image17Click();  // BitBtn2
  Pages->Image19Click();
  EXPECT_EQ(Col("BitBtn2", 5, "SUBMENU"), "true");
  EXPECT_EQ(Col("BitBtn2", 5, "HINT"), "This button contains a sub menu");
  EXPECT_EQ(Col("BitBtn2", 5, "SUBPAGENUM"), "71") << "highest page 5 plus 66";
  EXPECT_EQ(Col("BitBtn2", 5, "PRODUCTID"), "0");
  EXPECT_EQ(Pages->PageNum, 71);
  EXPECT_EQ(Rows(71), 65);
  EXPECT_EQ(Face("BitBtn1").Text, "Click to edit");
  EXPECT_EQ(Pages->fEdit_btName, "BitBtn1");
  EXPECT_EQ(Pages->fEdit_GPageNum, 71);

  // Selects page 5's button again while page 71 is showing. The second command must follow the
  // stored 71; a page made anew would have a higher number, which the last count would find.
  Pages->Set_Edit_State(1, 1, 5, 1, "P5 Pro2", "BitBtn2");
  Pages->Image19Click();
  EXPECT_EQ(Col("BitBtn2", 5, "SUBPAGENUM"), "71");
  EXPECT_EQ(Pages->PageNum, 71);
  EXPECT_EQ(Count("select count(*) from BUTTONS where PAGE > 71"), 0);
}

// A new sub-menu page shows one button, so removing that one empties it. The button on page 5 must
// then lose its link, page number and hint, yet stay visible under its own caption.
TEST_F(EditorTest, RemovingTheLastButtonOfASubMenuTurnsItsButtonBackAndShowsThePageBefore) {
  OpenItemPage(5);
  StartEditing();
  Pages->Image17Click();
  Pages->Image19Click();  // BitBtn2 of page 5 opens page 71, BitBtn1 of 71 selected
  ASSERT_EQ(Pages->PageNum, 71);
  Press("BitBtn1");
  Pages->Image22Click();
  EXPECT_EQ(Col("BitBtn1", 71, "VISIBLE"), "false");
  EXPECT_EQ(Rows(71), 65) << "hidden, not deleted";
  EXPECT_EQ(Col("BitBtn2", 5, "SUBMENU"), "false");
  EXPECT_EQ(Col("BitBtn2", 5, "SUBPAGENUM"), "0");
  EXPECT_EQ(Col("BitBtn2", 5, "HINT"), "");
  EXPECT_EQ(Pages->PageNum, 5);
  EXPECT_TRUE(Face("BitBtn2").Visible);
  EXPECT_EQ(Face("BitBtn2").Text, "P5 Pro2");
}

// The caption changes along with the visibility, so the hidden row no longer reads as a back
// button.
TEST_F(EditorTest, RemovingABackButtonNamesItRemoved) {
  OpenItemPage(3);
  StartEditing();
  Pages->Image17Click();
  Pages->Image20Click();  // BitBtn2 becomes the page's back button
  EXPECT_EQ(Col("BitBtn2", 3, "CAPTION"), "<== back");
  // Image20Click changed the caption, so the selection is set again with the new one before the
  // removal.
  Pages->Set_Edit_State(1, 1, 3, 1, "<== back", "BitBtn2");
  Pages->Image22Click();
  EXPECT_EQ(Col("BitBtn2", 3, "CAPTION"), "Removed");
  EXPECT_EQ(Col("BitBtn2", 3, "VISIBLE"), "false");
  EXPECT_EQ(Pages->PageNum, 3) << "a visible button is left";
}

// The question is answered No first, to show that nothing is written before the answer. After Yes,
// the same position, Select3, holds "next ==>" on page 1 and "<== back" on page 2, and page 2 has
// 24 menu buttons.
TEST_F(EditorTest, LevelDownMakesTheSecondMenuPageWithItsNextAndBackPair) {
  Pages->ShowMenu();
  StartEditing();
  Press("Select3");
  Dialogs->ExpectMessage("Level down on main menu?", platform::mrNo);
  Pages->Image19Click();
  EXPECT_EQ(Rows(2), 0) << "No changes nothing";
  Dialogs->ExpectMessage("Level down on main menu?", platform::mrYes);
  Pages->Image19Click();
  EXPECT_EQ(Col("Select3", 1, "CAPTION"), "next ==>");
  EXPECT_EQ(Col("Select3", 2, "CAPTION"), "<== back");
  EXPECT_EQ(Count("select count(*) from BUTTONS where PAGE = 2 and NAME like 'Select%'"), 24);
  EXPECT_EQ(Pages->SelectPage, 1);
  EXPECT_EQ(Pages->ActiveTab, TButtonTab::MainMenu);
  EXPECT_EQ(Face("Select3").Text, "next ==>");
}

// Removing the last visible button of menu page 2 always leads back to page 1, but the way there
// is cleared only when that button was the back button itself.
TEST_F(EditorTest, RemovingTheLastMenuButtonOfPageTwoReturnsToPageOne) {
  // Which button goes last decides whether page 1's "next ==>" goes with it.
  const struct {
    const char* removed;
    const char* nextAfter;
    const char* nextVisibleAfter;
  } cases[] = {{"Select1", "next ==>", "true"}, {"Select3", "Category", "false"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.removed);
    // Both rounds use the same Pages object and file, so the rows, the editing state and the menu
    // page are put back by hand; ShowMenu then has to make the buttons anew.
    DM.Exec("delete from BUTTONS");
    DM.CommitWork();
    Pages->SetEditing(false);
    Pages->SelectPage = 1;
    Pages->ShowMenu();
    StartEditing();
    Press("Select3");
    // Shown by hand, so that the visibility checked at the end tells whether the removal hid it:
    // it stays "true" in the first round and becomes "false" in the second.
    Set("Select3", 1, "VISIBLE", "true");
    Dialogs->ExpectMessage("Level down on main menu?", platform::mrYes);
    Pages->Image19Click();
    if (QString(c.removed) == "Select3") {
      // Swaps which button of page 2 is visible, so that Select3 is the last one left in the
      // second round.
      Set("Select1", 2, "VISIBLE", "false");
      Set("Select3", 2, "VISIBLE", "true");
    }
    Pages->ShowMenu();
    Press("Select3");  // "next ==>": menu page 2
    ASSERT_EQ(Pages->SelectPage, 2);
    if (QString(c.removed) == "Select1") {
      // Menu page 1 has 24 buttons, so the first button of menu page 2 is the 25th and opens item
      // page 25.
      Press("Select1");  // opens item page 25
      EXPECT_EQ(Pages->PageNum, 25);
    } else {
      Pages->ButtonCaption = "<== back";
      // The back button is selected directly, so that no press changes the page before the
      // removal.
      Pages->Set_Edit_State(2, 2, 3, 1, "<== back", "Select3");
    }
    Pages->Image22Click();
    EXPECT_EQ(Col(c.removed, 2, "VISIBLE"), "false");
    EXPECT_EQ(Pages->SelectPage, 1);
    EXPECT_EQ(Pages->ActiveTab, TButtonTab::MainMenu);
    EXPECT_EQ(Col("Select3", 1, "CAPTION"), c.nextAfter);
    EXPECT_EQ(Col("Select3", 1, "VISIBLE"), c.nextVisibleAfter);
    if (QString(c.removed) == "Select3") {
      EXPECT_EQ(Col("Select3", 2, "CAPTION"), "Removed");
    }
  }
}

// Discounts are tied to a button by caption and page. A link puts another product on the button,
// so the old caption's discount has to go; a rename keeps the product, so its discount must follow
// the new caption.
TEST_F(EditorTest, LinkingDropsTheOldCaptionsDiscountAndRenamingCarriesIt) {
  OpenItemPage(3);
  StartEditing();
  Pages->Image17Click();  // BitBtn2 "P3 Pro2"
  Pages->Image17Click();  // BitBtn3 "P3 Pro3"
  // The captions must match those of the two buttons revealed above, on page 3; otherwise neither
  // command would find a row to delete or rename.
  DM.Exec("insert into DISCOUNT (DISCOUNTID, CAPTION, PAGE, DISC) values (1, 'P3 Pro2', 3, 10), (2, 'P3 Pro3', 3, 5)");
  DM.CommitWork();

  Press("BitBtn2");
  Dialogs->ExpectMessage("CAKE assigned to button");
  Pages->LinkListProduct(true, "CAKE", 42);
  EXPECT_EQ(Col("BitBtn2", 3, "CAPTION"), "CAKE");
  EXPECT_EQ(Col("BitBtn2", 3, "PRODUCTID"), "42");
  EXPECT_EQ(Count("select count(*) from DISCOUNT where DISCOUNTID = 1"), 0);
  EXPECT_TRUE(Pages->EditButtonPanelVisible);

  Press("BitBtn3");
  Rename("Muffin");
  EXPECT_EQ(DM.Scalar("select CAPTION from DISCOUNT where DISCOUNTID = 2").toString(), "Muffin");
}

// Each case sets up a selection, runs one command and names the message it must give. The table is
// then compared with its state before the first case.
TEST_F(EditorTest, EveryRefusalSaysWhy) {
  OpenItemPage(3);
  StartEditing();
  Pages->Image17Click();  // an item button selected
  const struct {
    const char* name;
    std::function<void()> setup, action;
    const char* message;
  } cases[] = {
      {"level down on menu page 2",
       [&] {
         Pages->SelectPage = 2;
         Pages->Set_Edit_State(2, 2, 3, 1, "x", "Select3");
         // This case needs two messages in order: the question, answered Yes here, and then the
         // refusal that the loop adds. Yes must not get past the limit of the second menu page.
         Dialogs->ExpectMessage("Level down", platform::mrYes);
       },
       [&] { Pages->Image19Click(); },
       "Next button can not be set for this menu"},
      {"back pair on menu page 1", [&] { Pages->SelectPage = 1; Pages->Set_Edit_State(2, 1, 3, 1, "x", "Select3"); },
       [&] { Pages->Image20Click(); }, "Back button can not be set for this menu"},
      {"link without an item button", [&] { Pages->Set_Edit_State(2, 1, 3, 1, "x", "Select3"); },
       [&] { Pages->Image15Click(); }, "Please first click on button to link"},
      {"link onto a back button", [&] { Pages->ButtonCaption = "<== back"; Pages->Set_Edit_State(1, 1, 3, 1, "x", "BitBtn2"); },
       [&] { Pages->LinkListProduct(true, "CAKE", 1); }, "Item can not be assigend to this button: <== back"},
      {"link onto a next button", [&] { Pages->ButtonCaption = "next ==>"; },
       [&] { Pages->LinkListProduct(true, "CAKE", 1); }, "Item can not be assigend to this button: next ==>"},
      {"link with an empty name box", [&] { Pages->ButtonCaption = "P3 Pro2"; Pages->Set_Edit_State(1, 1, 3, 1, " ", "BitBtn2"); },
       [&] { Pages->LinkListProduct(true, "CAKE", 1); }, "Please select a button first"},
      {"link without a checked product", [&] { Pages->Set_Edit_State(1, 1, 3, 1, "P3 Pro2", "BitBtn2"); },
       [&] { Pages->LinkListProduct(false, "", 0); }, "Select an item to add"},
      {"link onto a menu button", [&] { Pages->Set_Edit_State(2, 1, 3, 1, "x", "Select3"); },
       [&] { Pages->LinkListProduct(true, "CAKE", 1); }, "Product can not be added to a category button"},
  };
  const int rows = Count("select count(*) from BUTTONS");
  // Joins the caption and visibility of all rows into one text, so that a change to either in any
  // row shows up. The row count beside it catches added or deleted pages.
  const QString captions = DM.Scalar("select group_concat(CAPTION || VISIBLE, '|') from BUTTONS").toString();
  // State carries over from case to case. The "next ==>" case sets only the caption and relies on
  // the BitBtn2 selection of the case before, so the order of the table must be kept.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.setup();
    Dialogs->ExpectMessage(c.message);
    c.action();
    // No expected message may be left over, which shows that the refusal was really displayed and
    // not skipped in silence.
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
  EXPECT_EQ(Count("select count(*) from BUTTONS"), rows);
  EXPECT_EQ(DM.Scalar("select group_concat(CAPTION || VISIBLE, '|') from BUTTONS").toString(), captions) << "nothing written";
}

// A sub-menu needs a new page and a change to the button that opens it. When one write fails,
// neither may remain, and the editor has to stay on its page and selection.
TEST_F(EditorTest, AFailedWriteRollsBackTheCommandAndShowsTheDatabasesMessage) {
  OpenItemPage(5);
  StartEditing();
  Pages->Image17Click();
  // The trigger rejects just the update that marks a button as a sub-menu. It is committed before
  // the command runs, because SQLite would otherwise undo the trigger together with the command's
  // rollback.
  DM.Exec("create trigger no_sub before update on BUTTONS when NEW.SUBMENU = 'true' "
          "begin select raise(abort, 'the tablet file refused'); end");
  DM.CommitWork();
  Dialogs->ExpectMessage("the tablet file refused");
  Pages->Image19Click();
  EXPECT_EQ(Rows(71), 0) << "no sub-menu page";
  // The column may hold null or 0 for a button without a sub-menu; both read as 0 here.
  EXPECT_EQ(Col("BitBtn2", 5, "coalesce(SUBPAGENUM, 0)"), "0");
  EXPECT_EQ(Pages->PageNum, 5);
  EXPECT_EQ(Pages->fEdit_btName, "BitBtn2");
  DM.Exec("drop trigger no_sub");
  DM.CommitWork();
  // The page number is again 71, so the failed attempt used up none.
  Pages->Image19Click();
  EXPECT_EQ(Pages->PageNum, 71) << "the same command again goes through";
}

// The two buttons are given different data, one a product ID and the other LISTPRICE "false", so
// that both the order lines and the kitchen notes are put to the test. The selection must follow
// the last press.
TEST_F(EditorTest, WhileEditingAPressSelectsAndNeitherSellsNorNotes) {
  OpenItemPage(3);
  Set("BitBtn1", 3, "PRODUCTID", 5);
  Set("BitBtn2", 3, "LISTPRICE", "false");
  Set("BitBtn2", 3, "VISIBLE", "true");
  StartEditing();
  Press("BitBtn1");
  Press("BitBtn2");
  EXPECT_TRUE(Order.lines.empty());
  EXPECT_TRUE(Order.kitchen.empty());
  EXPECT_EQ(Pages->ButtonName, "BitBtn2");
  EXPECT_EQ(Pages->fEdit_btName, "BitBtn2");
  EXPECT_EQ(Pages->btNameEdit, "P3 Pro2");
}

}  // namespace
