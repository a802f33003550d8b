// Editing button pages from the sales screen and through the button edit dialog, on a store database:
// names and their uniqueness, hiding and adding, sub menus, categories, fonts, colours, five per row,
// widths, and the dialog's targeting, typed sizes, bulk resize, single and double buttons and position.
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include "pos/entry/tests/ButtonEditFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace entrytest;

// A caption may occur once on a page, apart from the back caption. The steps build on each other:
// the discount has to be checked after the rename and before the clearing, which removes it.
TEST_F(ButtonEditTest, RenamingKeepsCaptionsUniqueOnThePageExceptTheBackButton) {
  ShowButtons(4, 3);
  ExecSql(Sql(), "insert into DISCOUNT (DISCOUNTID, CAPTION, PRODUCTID, PAGE, DISC) values (-1, 'B2', 7, 4, 10)");
  // ButtonName and ButtonCaption tell the screen which button the next command is for; setting
  // them here takes the place of pressing the button.
  Cash->ButtonName = "BitBtn2";
  Cash->ButtonCaption = "B2";
  Dialogs->ExpectMessage("The Button name is already in use! Please select another");
  // "B3" belongs to BitBtn3 of the same page, so the rename is refused and the row keeps its old
  // caption.
  Cash->ChangeSubButtonName("B3");
  EXPECT_EQ(Stored("BitBtn2", 4)->caption, "B2");

  Cash->ChangeSubButtonName("Cola");
  EXPECT_EQ(Stored("BitBtn2", 4)->caption, "Cola");
  // "Go" with the button's own unchanged name is no clash.
  Cash->ButtonCaption = "Cola";
  // The name is found on the page, but on the button being renamed itself, so it must not be
  // refused.
  Cash->ChangeSubButtonName("Cola");
  EXPECT_EQ(Stored("BitBtn2", 4)->caption, "Cola");
  // The button's discount follows its new caption.
  QSqlQuery d = ExecSql(Sql(), "select CAPTION from DISCOUNT where PAGE = 4");
  ASSERT_TRUE(d.next());
  EXPECT_EQ(d.value(0).toString(), "Cola");

  for (const char* name : {"BitBtn1", "BitBtn3"}) {
    Cash->ButtonName = name;
    // Character 6 of "BitBtn1" is the digit, which gives "B1" and "B3", the captions ShowButtons
    // stored.
    Cash->ButtonCaption = QString("B") + name[6];
    Cash->SetSubbackbutton();
    // Both buttons end up with the same caption on one page, which the uniqueness rule would
    // otherwise forbid.
    EXPECT_EQ(Stored(name, 4)->caption, "<== back");
  }
  // Clearing leaves the button shown, empty, without product, as a note button; its discount goes.
  Cash->ButtonName = "BitBtn2";
  Cash->ButtonCaption = "Cola";
  Cash->ClearSubButton();
  const RStored cleared = *Stored("BitBtn2", 4);
  EXPECT_EQ(cleared.caption, "");
  EXPECT_EQ(cleared.pid, 0);
  EXPECT_EQ(cleared.visible, "true");
  EXPECT_FALSE(cleared.listPrice);
  QSqlQuery left = ExecSql(Sql(), "select count(*) from DISCOUNT");
  left.next();
  // Counts the whole table, as the row inserted at the start is the one discount expected in it.
  EXPECT_EQ(left.value(0).toInt(), 0);
}

// Page 6 starts with buttons 1 to 3 shown, so the lowest hidden button is known before each
// adding.
TEST_F(ButtonEditTest, HidingAndAddingButtonsOfThePage) {
  ShowButtons(6, 3);
  Cash->ButtonName = "BitBtn2";
  Cash->HideSubbButton();
  EXPECT_EQ(Stored("BitBtn2", 6)->visible, "false");
  EXPECT_TRUE(PB(2)->isHidden());
  // "Add a button" shows the first hidden one again.
  Cash->Addabutton1Click();
  EXPECT_EQ(Stored("BitBtn2", 6)->visible, "true");
  Cash->Addabutton1Click();
  // Button 2 is back by now, so the next hidden one in order is button 4.
  EXPECT_EQ(Stored("BitBtn4", 6)->visible, "true");

  // With every button shown nothing changes; out of edit mode neither.
  ExecSql(Sql(), "update BUTTONS set VISIBLE = 'true' where PAGE = 6");
  Dialogs->ExpectMessage("Every button of page 6 is in use: remove or clear one to make room.");
  Cash->Addabutton1Click();
  // A page has 65 product buttons, and a full page gets no further row.
  EXPECT_EQ(Count("PAGE = 6 and VISIBLE = 'true'"), 65);

  Dialogs->ExpectMessage("Hide all the buttons?", platform::mrNo);
  Cash->Hideall1Click();
  // Answering No must leave all 65 shown; the same command answered Yes then hides them all.
  EXPECT_EQ(Count("PAGE = 6 and VISIBLE = 'false'"), 0);
  Dialogs->ExpectMessage("Hide all the buttons?", platform::mrYes);
  Cash->Hideall1Click();
  EXPECT_EQ(Count("PAGE = 6 and VISIBLE = 'false'"), 65);
  Cash->g_ButtonEdit = false;
  Cash->Addabutton1Click();
  // All 65 buttons are hidden and could be shown, so a count of 0 proves that leaving edit mode
  // blocks the command.
  EXPECT_EQ(Count("PAGE = 6 and VISIBLE = 'true'"), 0);
}

// New page numbers are expected 66 above the highest page in the table, whichever page the button
// itself is on.
TEST_F(ButtonEditTest, ANewSubMenuTakesThePageAfterTheHighestAndKeepsAnOldLinkOnRequest) {
  ShowButtons(7, 2);
  // Makes 120 the highest page, so the new sub menu has to become 120 + 66 = 186.
  ExecSql(Sql(), "insert into BUTTONS (BID, NAME, PAGE, CAPTION, VISIBLE) values (-1, 'BitBtn1', 120, 'far', 'true')");
  Cash->fLastPageNum = {1};
  Cash->ButtonName = "BitBtn2";
  Cash->Createsubmenu();
  EXPECT_EQ(Cash->PageNum, 186);
  // The page left behind is appended to the trail, after the entry that was already there.
  EXPECT_EQ(Cash->fLastPageNum, (QList<int>{1, 7}));
  const RStored b = *Stored("BitBtn2", 7);
  EXPECT_TRUE(b.subMenu);
  EXPECT_EQ(b.subPage, 186);
  EXPECT_EQ(b.hint, "This button contains a sub menu");
  EXPECT_EQ(Count("PAGE = 186"), 65);
  // The new page gets its full set of rows at once, but one button is shown as the place to start
  // editing.
  EXPECT_EQ(Count("PAGE = 186 and VISIBLE = 'true'"), 1);
  EXPECT_EQ(PB(1)->text(), "Click to edit");

  // Again on the same button: the old link is kept when asked to, else the new page is linked.
  const struct {
    int answer;
    int page;
  } cases[] = {{platform::mrYes, 186}, {platform::mrNo, 252}};
  // The second case also shows that keeping the link made no page: had the first one added page
  // 252, the new page here would be 318.
  for (const auto& c : cases) {
    // Creating a sub menu leaves the screen on that page, so the test has to go back to page 7
    // before each round.
    Cash->PageNum = 7;
    Dialogs->ExpectMessage("This button links to page: 186. Do you want to keep this link?", c.answer);
    Cash->Createsubmenu();
    EXPECT_EQ(Cash->PageNum, c.page);
    EXPECT_EQ(Stored("BitBtn2", 7)->subPage, c.page);
    // After the No case the link is 252; it is put back to 186 because the clearing steps below
    // expect that number.
    ExecSql(Sql(), "update BUTTONS set SUBPAGENUM = 186 where NAME = 'BitBtn2' and PAGE = 7");
  }

  // Clearing the sub menu keeps the page number; clearing the sub page drops it.
  Cash->PageNum = 7;
  Cash->Clearsubmenu();
  EXPECT_FALSE(Stored("BitBtn2", 7)->subMenu);
  EXPECT_EQ(Stored("BitBtn2", 7)->subPage, 186);
  EXPECT_EQ(Stored("BitBtn2", 7)->hint, "");
  Cash->Clearsubpage();
  EXPECT_EQ(Stored("BitBtn2", 7)->subPage, 0);

  // Links to an existing page: a sub-menu button or a selling button that opens the page after its sale.
  EXPECT_TRUE(Cash->ChangeSubButtonIndex("B2", 120));
  EXPECT_TRUE(Stored("BitBtn2", 7)->subMenu);
  // Both kinds of link keep their page in SUBPAGENUM; SUBMENU alone tells them apart, so this call
  // has to switch it off.
  EXPECT_TRUE(Cash->ChangeSubPageButtonIndex("B2", 186));
  EXPECT_FALSE(Stored("BitBtn2", 7)->subMenu);
  EXPECT_EQ(Stored("BitBtn2", 7)->subPage, 186);
  Cash->ButtonName = "BitBtn64";
  ExecSql(Sql(), "delete from BUTTONS where NAME = 'BitBtn64' and PAGE = 7");
  // Without a row for the button there is nothing to link, and the call reports that with false.
  EXPECT_FALSE(Cash->ChangeSubButtonIndex("x", 120));
}

// While the category tab is shown, PageNum is the number of the category button and SelectPage the
// menu whose rows are used: PageNum 3 on menu 1 means row Select3 with PAGE 1.
TEST_F(ButtonEditTest, CategoryNamesHidingAddingAndTheBackButton) {
  Cash->PageControl->setCurrentWidget(Cash->TabSheet2);
  Cash->AddsetupButtons();
  ExecSql(Sql(), "update BUTTONS set VISIBLE = 'true', CAPTION = 'Drinks' where NAME = 'Select2' and PAGE = 1");
  ExecSql(Sql(), "update BUTTONS set VISIBLE = 'true', CAPTION = 'TOP SELLERS' where NAME = 'Select3' and PAGE = 1");
  // Written in lower case while the caption is in capitals, so the match between setting and
  // category must ignore case.
  Reg.WriteString("Buttons", "UpsellButtons", "top sellers");
  Cash->AddsetupButtons();

  Cash->PageNum = 3;
  Dialogs->ExpectMessage("The Button name is already in use! Please select another");
  // "Drinks" is the caption of Select2 on the same menu, so Select3 may not take it.
  Cash->SetCatButtonName("Drinks");
  EXPECT_EQ(Stored("Select3", 1)->caption, "TOP SELLERS");
  // Renaming the top-sellers category renames the top-sellers setting with it.
  Cash->PageNum = 3;
  Cash->SetCatButtonName("Best");
  EXPECT_EQ(Stored("Select3", 1)->caption, "Best");
  EXPECT_EQ(MainForm->Buttons_GetName(), "Best");
  EXPECT_EQ(CB(3)->text(), "Best");

  Cash->PageNum = 2;
  Cash->RemoveCategory();
  EXPECT_EQ(Stored("Select2", 1)->visible, "false");
  // Select2 was hidden a moment ago and is the first hidden category, so adding brings back that
  // one.
  Cash->AddCategory();
  EXPECT_EQ(Stored("Select2", 1)->visible, "true");
  ExecSql(Sql(), "update BUTTONS set VISIBLE = 'true' where PAGE = 1 and NAME starting with 'Select'");
  Cash->AddCategory();
  // With all 33 categories shown, adding one more must not create a row.
  EXPECT_EQ(Count("PAGE = 1 and NAME starting with 'Select' and VISIBLE = 'true'"), 33);
  // On menu 2 the missing rows are made visible as they are added.
  ExecSql(Sql(), "delete from BUTTONS where PAGE = 2 and NAME starting with 'Select'");
  Cash->SelectPage = 2;
  Cash->AddCategory();
  EXPECT_EQ(Count("PAGE = 2 and NAME starting with 'Select'"), 33);
  EXPECT_EQ(Stored("Select1", 2)->visible, "true");
  EXPECT_FALSE(Stored("Select1", 2)->listPrice);

  Cash->gSelectedButton = CB(4);
  Cash->SelectPage = 1;
  // Menu 1 refuses a back button; the same button number on menu 2 accepts it.
  Dialogs->ExpectMessage("Back button can not be set for this menu");
  Cash->Setasbackbutton();
  Cash->SelectPage = 2;
  Cash->Setasbackbutton();
  EXPECT_EQ(Stored("Select4", 2)->caption, "<== back");
}

// The cases run in this order because the first three must leave the stored size at 10; the valid
// entry comes last and changes it.
TEST_F(ButtonEditTest, FontSizesAreWholeNumbersForTheButtonOrTheSelection) {
  ShowButtons(8, 3);
  Cash->ButtonName = "BitBtn1";
  Cash->ButtonCaption = "B1";
  const struct {
    std::optional<QString> typed;
    const char* message;
    int stored;
  } cases[] = {{QString("abc"), "Only enter integer values", 10}, {QString("  "), nullptr, 10},
               {std::nullopt, nullptr, 10},                           {QString("14"), nullptr, 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.value_or("(cancel)").toStdString());
    Dialogs->ExpectInput("Set B1 Font size", c.typed);
    if (c.message) Dialogs->ExpectMessage(c.message);
    Cash->FontSizeSubb();
    EXPECT_EQ(Stored("BitBtn1", 8)->size, c.stored);
  }
  EXPECT_EQ(PB(1)->font().pointSize(), 14);

  // In move-and-resize mode every selected button takes the size.
  Cash->Moveandresize();
  // In this mode a press adds the button to the selection, and the prompt no longer names a single
  // button.
  EditPress(PB(2));
  EditPress(PB(3));
  Dialogs->ExpectInput("Font size", QString("18"));
  Cash->FontSizeSubb();
  EXPECT_EQ(Stored("BitBtn2", 8)->size, 18);
  EXPECT_EQ(Stored("BitBtn3", 8)->size, 18);
  // Button 1 was not pressed in this mode, so it keeps the 14 it got before.
  EXPECT_EQ(Stored("BitBtn1", 8)->size, 14);

  Dialogs->ExpectInput("Set Font size for all Buttons", QString("9"));
  Cash->SetAllFontSizeSubb();
  // Hidden buttons are included: three are shown on this page, yet all 65 rows take the size.
  EXPECT_EQ(Count("PAGE = 8 and SIZE = 9"), 65);
}

TEST_F(ButtonEditTest, ColoursStartFromTheRowAndGoToTheButtonOrTheWholePage) {
  ShowButtons(9, 2);
  Cash->ButtonName = "BitBtn1";
  // Colours are stored with red in the lowest byte, so 255 is pure red, as the check on the
  // button's font colour confirms.
  ColorAnswer = 255;
  Cash->ColorSubb();
  // The row had no font colour chosen yet, so the dialog is expected to open on the default one.
  EXPECT_EQ(ColorAsked, entry::kDefaultFontColor);
  EXPECT_EQ(Stored("BitBtn1", 9)->color, 255);
  EXPECT_EQ(PB(1)->FontColor(), QColor(255, 0, 0));
  Cash->Buttoncolor();
  EXPECT_EQ(Stored("BitBtn1", 9)->bcolor, 255);

  ColorAnswer = std::nullopt;  // cancelled
  Cash->AllSubbbuttoncolor();
  // A cancelled choice must change nothing: the one row found is button 1, coloured just before.
  EXPECT_EQ(Count("PAGE = 9 and BCOLOR = 255"), 1);
  ColorAnswer = 0x00FF00;
  Cash->AllSubbbuttoncolor();
  EXPECT_EQ(Count("PAGE = 9 and BCOLOR = ?", {0x00FF00}), 65);
  Cash->AllSubFontColor();
  EXPECT_EQ(Count("PAGE = 9 and COLOR = ?", {0x00FF00}), 65);
  // Guards against an update without a page condition, which would recolour the other pages too.
  EXPECT_EQ(Count("PAGE <> 9 and COLOR = ?", {0x00FF00}), 0);

  // The category's colour.
  Cash->PageControl->setCurrentWidget(Cash->TabSheet2);
  Cash->AddsetupButtons();
  // On the category tab this number picks the category, here Select1.
  Cash->PageNum = 1;
  ColorAnswer = 0x0000FF;
  Cash->ButtoncolorCat();
  EXPECT_EQ(Stored("Select1", 1)->bcolor, 0x0000FF);
}

// Positions are counted over existing rows and not taken from the number in the button's name, so
// a missing row leaves no hole in the grid.
TEST_F(ButtonEditTest, BulkLayoutPutsFivePerRowOverTheRowsThatExist) {
  ShowPage(10);
  ExecSql(Sql(), "delete from BUTTONS where PAGE = 10 and NAME = 'BitBtn3'");
  // The arguments are top 5, left 4, width 100, height 50, vertical gap 2, horizontal gap 3 and 12
  // buttons to show. Button 6 is the fifth with a row: 4 + 4 * 103 = 416. Button 13 is the
  // twelfth, in the third row and second column: left 107, top 5 + 2 * 52 = 109.
  Cash->ResetProductButtons(5, 4, 100, 50, 2, 3, 12);
  // Rows 1, 2, 4, 5, 6 make the first row; button 13 is the 12th with a row.
  const struct {
    int n;
    QRect bounds;
    const char* visible;
  } cases[] = {{1, {4, 5, 100, 50}, "true"},    {2, {107, 5, 100, 50}, "true"},   {4, {210, 5, 100, 50}, "true"},
               {6, {416, 5, 100, 50}, "true"},  {7, {4, 57, 100, 50}, "true"},    {13, {107, 109, 100, 50}, "true"},
               {14, {210, 109, 100, 50}, "false"}, {65, {313, 629, 100, 50}, "false"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    const RStored r = *Stored(QString("BitBtn%1").arg(c.n), 10);
    EXPECT_EQ(r.bounds, c.bounds);
    // Buttons beyond the count are hidden but still placed, so that showing one later puts it in
    // its own cell: button 65 has index 63, which is row 12, column 3, at 313, 629.
    EXPECT_EQ(r.visible, c.visible);
  }
  EXPECT_EQ(Count("PAGE = 10 and VISIBLE = 'true'"), 12);
}

TEST_F(ButtonEditTest, WidthsChangeEveryRowAndNeverGoBelowTheFloor) {
  ShowPage(11);
  Cash->PageControl->setCurrentWidget(Cash->TabSheet2);
  Cash->AddsetupButtons();
  // A narrow button close to the left edge, so that both lower limits are reached further down.
  ExecSql(Sql(), "update BUTTONS set WIDTH = 30, \"LEFT\" = 10 where NAME = 'BitBtn2' and PAGE = 11");
  Cash->PageNum = 11;
  Cash->Addtobuttonwidth1Click();
  EXPECT_EQ(Stored("BitBtn1", 11)->bounds, QRect(22, 1, 140, 60));
  EXPECT_EQ(Stored("Select1", 1)->bounds, QRect(21, 1, 220, 80));
  // One step adds 20 to the left position and to the width: 10 and 30 become 30 and 50.
  EXPECT_EQ(Stored("BitBtn2", 11)->bounds, QRect(30, 1, 50, 60));
  Cash->Removefrombuttonwidth1Click();
  Cash->Removefrombuttonwidth1Click();
  EXPECT_EQ(Stored("BitBtn1", 11)->bounds, QRect(0, 1, 100, 60));
  // Two steps back would give left -10 and width 10; the position stops at 0 and the width at the
  // floor.
  EXPECT_EQ(Stored("BitBtn2", 11)->bounds, QRect(0, 1, TCashForm::kMinButtonWidth, 60));
  // Has no page condition, so it covers the category rows as well as the product rows.
  EXPECT_EQ(Count("WIDTH < ?", {TCashForm::kMinButtonWidth}), 0);
}

// ---- the dialog ----

TEST_F(ButtonEditTest, TheDialogTargetsItsButtonAndShowsWhatItsKindAllows) {
  // The dialog remembers the button it was opened for and adapts its controls to the kind of
  // button: GButtonMenu is 1 for a product button and 2 for a category.
  ShowButtons(12, 2);
  EditPress(PB(2));
  TfrmButtonEdit* d = Cash->ButtonEditForm();
  ASSERT_TRUE(d->isVisible());
  EXPECT_EQ(d->windowTitle(), "Page: 12");
  EXPECT_EQ(d->GButtonMenu, 1);
  EXPECT_EQ(d->GButtonName, "BitBtn2");
  EXPECT_EQ(d->NameEdit->text(), "B2");
  EXPECT_EQ(d->WEdit->text(), "120");
  for (QWidget* w : std::initializer_list<QWidget*>{d->LinkButon, d->ClearButt, d->ClearSubBut, d->HideButt,
                                                    d->AllFontButt, d->AllFontColorButt, d->AllColorButt})
    EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();

  // Whatever the screen did since, Go renames the dialog's button.
  Cash->PageNum = 3;
  Cash->ButtonName = "BitBtn9";
  d->NameEdit->setText("Tea");
  d->GoButtonClick();
  EXPECT_EQ(Stored("BitBtn2", 12)->caption, "Tea");

  Cash->PageControl->setCurrentWidget(Cash->TabSheet2);
  Cash->AddsetupButtons();
  EditPress(CB(1));
  EXPECT_EQ(d->GButtonMenu, 2);
  // The same controls as above, now expected hidden, since they do not apply to a category.
  for (QWidget* w : std::initializer_list<QWidget*>{d->LinkButon, d->ClearButt, d->ClearSubBut, d->HideButt,
                                                    d->AllFontButt, d->AllFontColorButt, d->AllColorButt})
    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
  EXPECT_FALSE(d->BitBtn3->isHidden());
  Dialogs->ExpectMessage("Create a submenu from the selected button?", platform::mrYes);
  // The refusal comes after the question has been answered with Yes, so both messages have to be
  // scripted in this order.
  Dialogs->ExpectMessage("Submenu is reserved for items menu");
  d->NewSubmenuClick();
}

// Uses real mouse and key events, so the window has to be shown; calling the handlers directly
// would not prove that typing reaches the buttons.
TEST_F(ButtonEditTest, TypedSizesGoToTheSelectionKeystrokeByKeystroke) {
  ShowButtons(13, 3);
  Cash->resize(1024, 768);
  Cash->show();
  EditPress(PB(1));
  TfrmButtonEdit* d = Cash->ButtonEditForm();
  // Ticking the box turns the mode on; the two buttons chosen next are the selection.
  QTest::mouseClick(d->CheckBox1, Qt::LeftButton);
  ASSERT_TRUE(Cash->Flag_For_Drag);
  EditPress(PB(2));
  EditPress(PB(3));
  // Button 1 was pressed before the mode was on and so is not part of the selection.
  ASSERT_EQ(Cash->StretchHandle1->ChildCount(), 2);
  d->activateWindow();
  // A field can take the keyboard focus only in the active window, so the dialog is activated
  // before the focus is set.
  QApplication::setActiveWindow(d);
  d->WEdit->setFocus();
  // Selecting the old text makes the first key replace it: the field reads "9" and then "95",
  // instead of digits added to the old width.
  d->WEdit->selectAll();
  QTest::keyClicks(d->WEdit, "95");
  EXPECT_EQ(PB(2)->width(), 95);
  EXPECT_EQ(PB(3)->width(), 95);
  EXPECT_EQ(Stored("BitBtn2", 13)->bounds.width(), 95);
  EXPECT_EQ(Stored("BitBtn3", 13)->bounds.width(), 95);
  // The button outside the selection keeps its default width, although the dialog was first opened
  // on it.
  EXPECT_EQ(Stored("BitBtn1", 13)->bounds.width(), 120);

  // Unticked, the four fields place the selected button.
  QTest::mouseClick(d->CheckBox1, Qt::LeftButton);
  ASSERT_FALSE(Cash->Flag_For_Drag);
  EditPress(PB(1));
  d->LEdit->setFocus();
  d->LEdit->selectAll();
  QTest::keyClicks(d->LEdit, "40");
  // Typing in one field must leave the other three values alone: the left position alone changes.
  EXPECT_EQ(PB(1)->geometry(), QRect(40, 1, 120, 60));
  EXPECT_EQ(Stored("BitBtn1", 13)->bounds, QRect(40, 1, 120, 60));
}

// Blank fields are filled with default values before the layout runs, so clearing them is a way to
// get the standard grid back.
TEST_F(ButtonEditTest, ResizeAllRefillsBlankFieldsAndLaysOutCategoriesToo) {
  ShowButtons(14, 3);
  EditPress(PB(1));
  TfrmButtonEdit* d = Cash->ButtonEditForm();
  for (QLineEdit* e : {d->edtRTop, d->edtRLeft, d->edtRVert, d->edtRWidth, d->edtRHeigth, d->edtRHor, d->edtRCount})
    e->clear();
  d->ResizeAllClick();
  EXPECT_EQ(d->edtRTop->text(), "1");
  EXPECT_EQ(d->edtRWidth->text(), "120");
  EXPECT_EQ(d->edtRCount->text(), "65");
  // Five per row without gaps: button 6 opens the second row at top 1 + 60 = 61.
  EXPECT_EQ(Stored("BitBtn6", 14)->bounds, QRect(1, 61, 120, 60));
  EXPECT_EQ(Count("PAGE = 14 and VISIBLE = 'true'"), 65);

  d->edtRCount->setText("x");
  Dialogs->ExpectMessage("'x' is not a valid integer value");
  d->ResizeAllClick();

  Cash->PageControl->setCurrentWidget(Cash->TabSheet2);
  Cash->AddsetupButtons();
  EditPress(CB(1));
  ExecSql(Sql(), "delete from BUTTONS where PAGE = 1 and NAME = 'Select2'");
  // The count still holds the rejected "x" and has to be replaced before the next run; the fields
  // not set here keep the defaults filled in earlier.
  d->edtRCount->setText("7");
  d->edtRWidth->setText("150");
  d->ResizeAllClick();
  EXPECT_EQ(Count("PAGE = 1 and NAME starting with 'Select' and VISIBLE = 'true'"), 7);
  // Select2 has no row, so the seven shown are 1 and 3 to 8. Select7 is the sixth of them and
  // therefore starts the second row.
  EXPECT_EQ(Stored("Select8", 1)->visible, "true");
  EXPECT_EQ(Stored("Select9", 1)->visible, "false");
  EXPECT_EQ(Stored("Select7", 1)->bounds, QRect(1, 61, 150, 60));
}

TEST_F(ButtonEditTest, AddSingleOrDoubleFillsTheSubMenuWithTheVariants) {
  // "Burgers - Single" differs from the others in the part before the dash, so it must not be
  // taken for a variant of "Burger".
  for (const auto& [id, name] : {std::pair{31, "Burger - Single"}, std::pair{32, "Burger - Double"},
                                 std::pair{33, "Burger - Triple"}, std::pair{34, "Burgers - Single"}})
    Product({.id = id, .name = name});
  ShowButtons(15, 2);
  ExecSql(Sql(), "update BUTTONS set PRODUCTID = 31 where NAME = 'BitBtn2' and PAGE = 15");
  EditPress(PB(1));
  TfrmButtonEdit* d = Cash->ButtonEditForm();
  // Button 1 has no product, so there is no name to look for variants with.
  Dialogs->ExpectMessage("Button is not linked to a product");
  d->AddSingleOrDoubleClick();

  Cash->StartPage(Cash->PageNum, nullptr);
  EditPress(PB(2));
  QSqlQuery highest = ExecSql(Sql(), "select max(PAGE) from BUTTONS");
  ASSERT_TRUE(highest.next());
  // Read before the sub menu is made, because the new page itself becomes the highest one.
  const int page = highest.value(0).toInt() + 66;
  Dialogs->ExpectMessage("Create a submenu from the selected button?", platform::mrYes);
  Dialogs->ExpectMessage("Button(s) added");
  ColorAnswer = 0x00FFFF;
  d->AddSingleOrDoubleClick();
  EXPECT_EQ(Cash->PageNum, page);
  const struct {
    const char* name;
    const char* caption;
    int pid;
  } rows[] = {{"BitBtn1", "<== back", 0}, {"BitBtn2", "Burger - Double", 32}, {"BitBtn3", "Burger - Single", 31}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Stored(r.name, page)->caption, r.caption);
    EXPECT_EQ(Stored(r.name, page)->pid, r.pid);
  }
  // The colour chosen in the dialog goes to the back button of the new page.
  EXPECT_EQ(Stored("BitBtn1", page)->bcolor, 0x00FFFF);
  EXPECT_EQ(Count("PAGE = ? and VISIBLE = 'true'", {page}), 3);

  // Declining the new sub menu leaves the page as it was.
  ExecSql(Sql(), "update BUTTONS set PRODUCTID = 31, SUBMENU = false, SUBPAGENUM = 0 where NAME = 'BitBtn1' and PAGE = 15");
  Cash->PageNum = 15;
  Cash->StartPage(Cash->PageNum, nullptr);
  EditPress(PB(1));
  Dialogs->ExpectMessage("Create a submenu from the selected button?", platform::mrNo);
  d->AddSingleOrDoubleClick();
  EXPECT_EQ(Count("PAGE = 15 and VISIBLE = 'true'"), 2);
}

// The position is stored in desktop coordinates, so the screen's origin is added on writing and
// expected again on reading.
TEST_F(ButtonEditTest, TheDialogOpensWhereItWasClosedAndFitsTheTill) {
  ShowButtons(16, 4);
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  const QPoint origin = screen->geometry().topLeft();
  // Stored before the dialog is first asked for, so that the position is there when it opens.
  Reg.WriteInteger("EditButton", "Left", origin.x() + 135);
  Reg.WriteInteger("EditButton", "Top", origin.y() + 195);
  TfrmButtonEdit* d = Cash->ButtonEditForm();
  d->setScreen(screen);
  EditPress(PB(1));
  QApplication::processEvents();
  EXPECT_EQ(d->pos(), origin + QPoint(135, 195));
  EXPECT_TRUE(testsupport::Fits(*d));
  testsupport::Screenshot(*d, "button-edit-dialog");
  d->move(origin + QPoint(200, 100));
  d->close();
  // Closing has to write the moved position; opening the dialog for another button then shows it
  // there.
  EXPECT_EQ(Reg.ReadInteger("EditButton", "Top", 0), origin.y() + 100);
  EXPECT_EQ(Reg.ReadInteger("EditButton", "Left", 0), origin.x() + 200);
  EditPress(PB(2));
  EXPECT_EQ(d->pos(), origin + QPoint(200, 100));
}

// A till on the loopback server: an edit is committed where another till sees it.
class ButtonEditServerTest : public ButtonEditTest {
protected:
  bool ThroughServer() const override { return true; }
};

// The second connection sees committed data only, so finding the new caption and link proves that
// the edits were committed and not just left in the first till's transaction.
TEST_F(ButtonEditServerTest, EditsReachOtherTillsThroughTheServer) {
  ShowButtons(17, 2);
  Cash->ButtonName = "BitBtn2";
  Cash->ButtonCaption = "B2";
  Cash->ChangeSubButtonName("Coffee");
  Cash->Createsubmenu();
  QSqlDatabase other = QSqlDatabase::cloneDatabase(Sql(), "other_till");
  ASSERT_TRUE(other.open());
  // Begun after the edits, so that its view of the data can include them.
  other.transaction();
  QSqlQuery q = ExecSql(other, "select CAPTION, SUBPAGENUM from BUTTONS where NAME = 'BitBtn2' and PAGE = 17");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "Coffee");
  // Creating the sub menu moved the screen to the new page, so PageNum is the number that the
  // button's row must link to.
  EXPECT_EQ(q.value(1).toInt(), Cash->PageNum);
  other.rollback();
  other.close();
}

}  // namespace
