// The button pages on a tablet file: missing rows made on the way, page numbers, the back history, and
// what a press hands to the order.
#include "platform/IniFile.h"
#include "warehouse/tablet/tests/ButtonsFixture.h"

namespace {

using namespace tablettest;
using warehouse::TButtonTab;

// Shows and presses the button pages, then compares the rows in BUTTONS with the faces on the
// screen and with what Order received. Pages are stored on first showing: 24 Select buttons for a
// menu page, 65 BitBtn buttons for an item page. A test that changes a row with Set has to have
// the page built again, by ShowMenu, Build_Item_Page or a press that opens it, before the face
// follows. Messages and input boxes are announced to Dialogs ahead of the press that raises them.
TEST_F(ButtonsTest, AnEmptyTableGetsTheTwentyFourMenuRowsWithOnlyTheFirstShown) {
  Pages->ShowMenu();
  ASSERT_EQ(Rows(1), 24);
  for (int i = 1; i <= 24; ++i) {
    const QString name = QStringLiteral("Select%1").arg(i);
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(Col(name, 1, "CAPTION"), QStringLiteral("Category%1").arg(i));
    EXPECT_EQ(Col(name, 1, "VISIBLE"), i == 1 ? "true" : "false");
    EXPECT_EQ(Col(name, 1, "SIZE"), "18");
    EXPECT_EQ(Col(name, 1, "LISTPRICE"), "true");
    EXPECT_EQ(Face(name).Text, QStringLiteral("Category%1").arg(i));
    EXPECT_EQ(Face(name).Visible, i == 1);
  }
  EXPECT_EQ(Count("select count(distinct BID) from BUTTONS"), 24) << "each row its own key";
  // The editor state follows the last visible button of the page.
  EXPECT_EQ(Pages->fEdit_btName, "Select1");
  EXPECT_EQ(Pages->btNameEdit, "Category1");
  Pages->ShowMenu();
  EXPECT_EQ(Rows(1), 24) << "a second showing adds nothing";
}

// Only BitBtn1 starts visible, with an inviting caption; the other 64 are stored hidden under
// numbered captions, such as P3 Pro7 for button 7 of page 3. The info line takes its text from the
// menu button that leads here, Select3 with the caption Category3.
TEST_F(ButtonsTest, TheFirstOpeningOfItemPageThreeMakesItsSixtyFiveRows) {
  OpenItemPage(3);
  EXPECT_EQ(Pages->ActiveTab, TButtonTab::Items);
  ASSERT_EQ(Count("select count(*) from BUTTONS where PAGE = 3 and NAME like 'BitBtn%'"), 65);
  EXPECT_EQ(Col("BitBtn1", 3, "CAPTION"), "Click to edit");
  EXPECT_EQ(Col("BitBtn1", 3, "VISIBLE"), "true");
  EXPECT_EQ(Col("BitBtn7", 3, "CAPTION"), "P3 Pro7");
  EXPECT_EQ(Col("BitBtn65", 3, "CAPTION"), "P3 Pro65");
  EXPECT_EQ(Count("select count(*) from BUTTONS where PAGE = 3 and VISIBLE = 'true' and NAME like 'BitBtn%'"), 1);
  EXPECT_EQ(Col("BitBtn7", 3, "BOLD"), "true");
  EXPECT_EQ(Col("BitBtn7", 3, "SIZE"), "10");
  EXPECT_TRUE(Face("BitBtn1").Visible);
  EXPECT_FALSE(Face("BitBtn2").Visible);
  EXPECT_EQ(Face("BitBtn2").Text, "P3 Pro2");
  EXPECT_TRUE(Face("BitBtn2").Bold);
  EXPECT_EQ(Pages->lbInfo, "Category: Category3");
}

// Each menu page covers 24 item pages, so button 5 of menu page 2 leads to 24 + 5 = 29. Page 5
// must stay without rows: it would be filled if the menu page were left out of the sum.
TEST_F(ButtonsTest, OnMenuPageTwoTheFifthButtonOpensPageTwentyNine) {
  Pages->SelectPage = 2;
  Pages->ShowMenu();
  EXPECT_EQ(Rows(2), 24);
  Press("Select5");
  EXPECT_EQ(Pages->PageNum, 29);
  EXPECT_EQ(Rows(29), 65);
  EXPECT_EQ(Col("BitBtn2", 29, "CAPTION"), "P29 Pro2");
  EXPECT_EQ(Rows(5), 0);
}

TEST_F(ButtonsTest, BackLeadsFromASubMenuToItsPageAndFromThereToTheMenu) {
  // Opened once so that page 5 has rows for the Set calls to change; the later press on Select5
  // shows it with the new captions.
  OpenItemPage(5);
  Set("BitBtn2", 5, "CAPTION", "<== back");
  Set("BitBtn2", 5, "VISIBLE", "true");
  Set("BitBtn3", 5, "CAPTION", "Drinks");
  Set("BitBtn3", 5, "VISIBLE", "true");
  Set("BitBtn3", 5, "SUBMENU", "TRUE");
  // A sub-menu button names its target page itself, so 140 is not worked out from the button's
  // number.
  Set("BitBtn3", 5, "SUBPAGENUM", 140);
  Pages->ShowMenu();
  Press("Select5");

  Press("BitBtn2");
  EXPECT_EQ(Pages->ActiveTab, TButtonTab::MainMenu) << "back from an item page of the menu";

  Press("Select5");
  Press("BitBtn3");
  ASSERT_EQ(Pages->PageNum, 140);
  EXPECT_EQ(Rows(140), 65);
  EXPECT_EQ(Pages->ActiveTab, TButtonTab::Items);
  Set("BitBtn2", 140, "CAPTION", "<== back");
  Set("BitBtn2", 140, "VISIBLE", "true");
  int page = 140;
  // Page 140 is already on the screen, so it is built again to make its new back button visible
  // and pressable.
  Pages->Build_Item_Page(page, nullptr);

  Press("BitBtn2");
  EXPECT_EQ(Pages->PageNum, 5) << "back from the sub-menu";
  EXPECT_EQ(Pages->ActiveTab, TButtonTab::Items);
  EXPECT_EQ(Face("BitBtn3").Text, "Drinks");

  Press("BitBtn2");
  EXPECT_EQ(Pages->ActiveTab, TButtonTab::MainMenu) << "and from there to the menu";
  // Back and sub-menu buttons only navigate; none of the presses above may have entered a sale
  // line.
  EXPECT_TRUE(Order.lines.empty());
}

// The caption decides before the button's number does. Without that, Select3 would open item page
// 3, which the count of BitBtn rows rules out. The same button carries a different caption on each
// menu page, so its text also shows which page is up.
TEST_F(ButtonsTest, NavigationCaptionsOnTheMenuSwitchMenuPages) {
  Pages->ShowMenu();
  Set("Select3", 1, "CAPTION", "NEXT ==>");
  Set("Select3", 1, "VISIBLE", "true");
  Pages->ShowMenu();
  Press("Select3");
  EXPECT_EQ(Pages->SelectPage, 2);
  EXPECT_EQ(Pages->ActiveTab, TButtonTab::MainMenu);
  EXPECT_EQ(Rows(2), 24) << "menu page 2 made on its first showing";
  EXPECT_EQ(Count("select count(*) from BUTTONS where NAME like 'BitBtn%'"), 0) << "no item page opened";
  Set("Select3", 2, "CAPTION", "<== back");
  Set("Select3", 2, "VISIBLE", "true");
  Pages->ShowMenu();
  Press("Select3");
  EXPECT_EQ(Pages->SelectPage, 1);
  EXPECT_EQ(Face("Select3").Text, "NEXT ==>");
}

// The whole word false, in whatever case, hides a button. An empty value, no, 0 and the cut-off
// fals all leave it shown, so a damaged or missing value never makes a button disappear.
TEST_F(ButtonsTest, OnlyFalseInAnyCaseHidesAButton) {
  const struct {
    const char* visible;
    bool shown;
  } cases[] = {{"FALSE", false}, {"False", false}, {"false", false}, {"true", true},
               {"", true},       {"no", true},     {"0", true},       {"fals", true}};
  Pages->ShowMenu();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.visible);
    Set("Select2", 1, "VISIBLE", QString::fromLatin1(c.visible));
    Pages->ShowMenu();
    EXPECT_EQ(Face("Select2").Visible, c.shown);
  }
}

TEST_F(ButtonsTest, AProductButtonSellsAndANoteButtonGoesToTheKitchenOrderOnly) {
  OpenItemPage(3);
  Set("BitBtn1", 3, "CAPTION", "Coffee");
  Set("BitBtn1", 3, "PRODUCTID", 17);
  Set("BitBtn1", 3, "PRICELOCATION", "Bar");
  Set("BitBtn2", 3, "CAPTION", "No sugar");
  Set("BitBtn2", 3, "VISIBLE", "true");
  Set("BitBtn2", 3, "LISTPRICE", "false");
  // The price is looked up by location and product together, here Bar and 17, and the sale line
  // must carry that 12.50.
  Order.locationPrices["Bar/17"] = platform::Currency::FromString(u"12.50");
  int page = 3;
  Pages->Build_Item_Page(page, nullptr);

  Press("BitBtn1");
  ASSERT_EQ(Order.lines.size(), 1u);
  const auto& line = Order.lines[0];
  EXPECT_EQ(line.pid, 17);
  EXPECT_EQ(line.qty, 1);
  EXPECT_EQ(line.price, platform::Currency::FromString(u"12.50"));
  EXPECT_EQ(line.stockCode, "SC17");
  EXPECT_EQ(line.caption, "Coffee");
  // The line carries the key of the button's row, compared as text because Col returns a string.
  EXPECT_EQ(QString::number(line.buttonId), Col("BitBtn1", 3, "BID"));

  Press("BitBtn2");
  EXPECT_EQ(Order.lines.size(), 1u) << "a note adds no sale line";
  ASSERT_EQ(Order.kitchen.size(), 1u);
  // A button without a product and with LISTPRICE false is a note. Its caption goes to the kitchen
  // with the # mark in front and product 0, and the sale lines stay at one.
  EXPECT_EQ(Order.kitchen[0].desc, "  # No sugar");
  EXPECT_EQ(Order.kitchen[0].qty, 1);
  EXPECT_EQ(Order.kitchen[0].pid, "0");
  EXPECT_EQ(QString::number(Order.kitchen[0].buttonId), Col("BitBtn2", 3, "BID"));
  EXPECT_EQ(Pages->lbInfo, "No sugar");
}

// The row is deleted while its button is still on the screen, so the press has to look the row up
// again and cannot rely on what was drawn.
TEST_F(ButtonsTest, AButtonWhoseRowIsGoneSaysTheProductIsNotAvailable) {
  OpenItemPage(3);
  DM.Exec("delete from BUTTONS where NAME = 'BitBtn1' and PAGE = 3");
  DM.CommitWork();
  Dialogs->ExpectMessage("Product not available!");
  Press("BitBtn1");
  EXPECT_EQ(Pages->lbInfo, "Product not assigned");
  EXPECT_TRUE(Order.lines.empty());
}

TEST_F(ButtonsTest, WithoutAskingEveryPressTakesTheNextReference) {
  Pages->ShowMenu();
  for (const char* expected : {"1", "2", "3"}) {
    Press("Select1");
    EXPECT_EQ(Order.ref, expected);
  }
  // The counter stands at 3 here, and an order being edited keeps its reference, so this press
  // must not move it to 4.
  StartEditing();
  Press("Select1");
  EXPECT_EQ(Order.ref, "3") << "editing does not advance the number";
}

TEST_F(ButtonsTest, WhenAskingAPressWithoutAReferenceDoesNothing) {
  Order.ask = true;
  Pages->ShowMenu();
  // std::nullopt stands for a cancelled box and the empty QString further down for one confirmed
  // with nothing in it. Both must leave page 4 without rows and the page number at 1.
  Dialogs->ExpectInput("Reference", std::nullopt);
  Press("Select4");
  EXPECT_EQ(Pages->PageNum, 1);
  EXPECT_EQ(Rows(4), 0);
  Dialogs->ExpectInput("Reference", QString());
  Press("Select4");
  EXPECT_EQ(Rows(4), 0) << "an empty answer is no reference";
  Dialogs->ExpectInput("Reference", QStringLiteral("T7"));
  Press("Select4");
  EXPECT_EQ(Order.ref, "T7");
  EXPECT_EQ(Pages->PageNum, 4);
  // No input is announced for this press: T7 is still the order's reference, so the box must not
  // come up again.
  Press("Select5");
  EXPECT_EQ(Pages->PageNum, 5) << "asked once per order";
}

TEST_F(ButtonsTest, APageWhoseRowsCannotAllBeWrittenKeepsNoneAndSaysWhy) {
  Pages->ShowMenu();
  // The insert of button 40 fails when part of the page is already written, so those rows have to
  // be rolled back too. Once the trigger is dropped, the same press makes all 65.
  DM.Exec("create trigger fail_40 before insert on BUTTONS when NEW.NAME = 'BitBtn40' "
          "begin select raise(abort, 'disk says no'); end");
  DM.CommitWork();
  Dialogs->ExpectMessage("disk says no");
  Press("Select3");
  EXPECT_EQ(Rows(3), 0) << "no half page";
  EXPECT_EQ(Pages->ActiveTab, TButtonTab::MainMenu);
  EXPECT_EQ(Pages->PageNum, 1) << "the screen stays where it was";
  DM.Exec("drop trigger fail_40");
  DM.CommitWork();
  Press("Select3");
  EXPECT_EQ(Rows(3), 65);
  EXPECT_EQ(Pages->ActiveTab, TButtonTab::Items);
}

TEST_F(ButtonsTest, TheHistoryKeepsOnePathAndBackShortensItOnlyOnTheCurrentPage) {
  auto& p = *Pages;
  p.Push_Page_History(5);
  p.Push_Page_History(9);
  p.Push_Page_History(5);
  // The second push of 5 adds nothing, because that page is already on the path. Pushing 1, the
  // menu, starts the path afresh.
  EXPECT_EQ(p.fLastPageNum, (QList<int>{5, 9}));
  p.Push_Page_History(1);
  EXPECT_EQ(p.fLastPageNum, (QList<int>{1}));
  p.fLastPageNum = {1, 5, 140};
  p.PageNum = 5;
  // The last entry is removed only if it is the current page. With {1, 5, 140} and page 5 the
  // answer is 140 and the list stays; with page 140 that entry goes and 5 is the answer. An empty
  // list gives 1.
  EXPECT_EQ(p.Get_Back_Page(), 140) << "another page: unchanged";
  EXPECT_EQ(p.fLastPageNum, (QList<int>{1, 5, 140}));
  p.PageNum = 140;
  EXPECT_EQ(p.Get_Back_Page(), 5);
  EXPECT_EQ(p.fLastPageNum, (QList<int>{1, 5}));
  p.fLastPageNum = {5};
  p.PageNum = 5;
  EXPECT_EQ(p.Get_Back_Page(), 5) << "one entry left: the page itself";
  EXPECT_TRUE(p.fLastPageNum.isEmpty());
  EXPECT_EQ(p.Get_Back_Page(), 1);
}

TEST_F(ButtonsTest, PanelModesDefaultToTheDrawerAndAreKeptPerKind) {
  const QString folder = DM.f_Applocation;
  EXPECT_EQ(warehouse::Read_Menu_Mode(folder, "item"), 3);
  EXPECT_EQ(warehouse::Read_Menu_Mode(folder, "menu"), 3);
  warehouse::Write_Menu_Mode(folder, "item", 1);
  EXPECT_EQ(warehouse::Read_Menu_Mode(folder, "item"), 1);
  EXPECT_EQ(warehouse::Read_Menu_Mode(folder, "menu"), 3);
  // Item mode is 1 by now, so the 3 shows that an unknown kind reads the menu's setting.
  EXPECT_EQ(warehouse::Read_Menu_Mode(folder, "anything"), 3) << "anything but item is the menu's";
  EXPECT_EQ(platform::IniFile(folder + "settings.ini").ReadString("Menu", "ItemMode", ""), "1");
}

}  // namespace
