// Each node's stock account, reporting group, cash-off flag and ZRA class, edited on the category screen
// over a real store: the GL picker's three ways out, the group prompt that a blank answer leaves alone, the
// cash-off toggle, and the class list filtered as typed that shows only while the ZRA link is on.
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "pos/analysis/CatagorieU.h"
#include "pos/analysis/GLPickerU.h"
#include "pos/analysis/tests/CategoryFixture.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"

namespace {

using namespace cattest;

// Edits the attributes of category nodes on the screen and checks each result in the store, in the
// grid or in both. Most tests work on BREAD, which SetUp gives an account, a group and a class,
// while RYE gets a class code missing from the class list. Open decides whether the ZRA link is on
// before it builds the screen. Edits that ask something run against dialogs scripted beforehand,
// and Pick does this for the modal GL picker. Of reads the stored value and Shown the displayed
// one, so a test can tell a missed save from a grid that was not refreshed.
constexpr int kBakeryStock = 9001, kGeneralStock = 9002, kBankAccount = 9003;

// The node ids, the starting account, the group and the class codes set here are the values the
// tests expect to find, so changing one changes their expected results.
class CategoryAttributesTest : public CategoryTest {
protected:
  void SetUp() override {
    CategoryTest::SetUp();
    Food = Node("FOOD", 1);
    Bread = Node("BREAD", 2, Food);
    Rye = Node("RYE", 3, Bread);
    for (const auto& [id, name, type] : {std::tuple{kBakeryStock, "STOCK BAKERY", "CURRENT ASSETS"},
                                         std::tuple{kGeneralStock, "STOCK GENERAL", "CURRENT ASSETS"},
                                         std::tuple{kBankAccount, "CHEQUE ACCOUNT", "BANK"}})
      ExecSql(Sql(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, VAT, FIXED, EXPTYPE) values (?, ?, 'no', 'no', ?)",
              {id, name, type});
    // Gives BREAD a starting account and group, so that a cancelled edit can be told from one that
    // emptied the value.
    ExecSql(Sql(), "update CATEGORY set STOCK_ACC = ?, GROUPEDBY = 'BAKERY' where CATEGORYID = ?", {kGeneralStock, Bread});
    for (const auto& [code, description] : {std::pair{"50202200", "BEVERAGE ALCOHOLIC"},
                                            std::pair{"50202300", "BEVERAGE SOFT"}, std::pair{"50181900", "BAKERY GOODS"}})
      ExecSql(Sql(), "insert into ZRACLSLIST (ZRC_ID, ZRC_CODE, ZRC_DESCRIPTION, ZRC_TYPE) values (-1, ?, ?, '2')",
              {code, description});
    ExecSql(Sql(), "update CATEGORY set CLASSIFICATION = '50181900' where CATEGORYID = ?", {Bread});
    // This code matches no row of the class list, which the test of the class edits needs for its
    // empty case.
    ExecSql(Sql(), "update CATEGORY set CLASSIFICATION = 'NOTLISTED' where CATEGORYID = ?", {Rye});
    Commit();
  }
  void TearDown() override {
    Screen.reset();
    // The flag lives outside the screen and Open may have switched it on, so it is put back off
    // once the screen is gone.
    Form->ZAR_Active = false;
    CategoryTest::TearDown();
  }
  TCatagorieForm& Open(bool zra = false) {
    // Set before the screen is built, so that the screen finds the link's state in place from the
    // start.
    Form->ZAR_Active = zra;
    Screen = std::make_unique<TCatagorieForm>();
    Screen->MakerString = "category";
    Screen->StartUpQuery = "BREAD";
    Screen->resize(1024, 768);
    Screen->show();
    QCoreApplication::processEvents();
    return *Screen;
  }
  // A column name cannot be bound as a parameter, so it is put into the text, while the id is
  // bound.
  QVariant Of(int id, const char* column) {
    return Scalar(QString("select %1 from CATEGORY where CATEGORYID = ?").arg(column), {id});
  }
  // What the categories grid shows in a column for BREAD.
  QString Shown(const char* field) {
    TClientDataSet& list = Screen->MainList;
    // The search moves the list's own cursor and leaves it on BREAD when found. A missing row
    // gives a text of its own, since an empty string is a valid result for a cleared account.
    for (list.First(); !list.Eof(); list.Next())
      if (list.FieldText("CATEGORY") == "BREAD") return list.FieldText(field);
    return "(not listed)";
  }
  // Answers the GL picker of the next stock-account edit.
  void Pick(const std::function<void(TfrmGLPicker&)>& work) {
    testsupport::ScopedDialogs dialogs;
    // The callback runs while the edit below waits for the picker. It holds work by reference,
    // which is valid because the edit ends before Pick returns.
    dialogs->ExpectModal("TfrmGLPicker", [&](platform::Form& form) {
      form.show();
      QCoreApplication::processEvents();
      // The cast is unchecked and relies on the class name expected above.
      work(static_cast<TfrmGLPicker&>(form));
      // The result is the same whichever button work clicked, yet Cancel and Ok must end
      // differently. The outcome therefore has to come from the click itself.
      return platform::mrOk;
    });
    Screen->EditNodeStockAccount(Bread);
  }
  int Food = 0, Bread = 0, Rye = 0;
  std::unique_ptr<TCatagorieForm> Screen;
};

TEST_F(CategoryAttributesTest, TheGLPickerSetsClearsOrLeavesTheStockAccountThatPurchaseLinesStartFrom) {
  Open();
  EXPECT_EQ(Shown("STOCK_ACC"), "STOCK GENERAL");
  // The cases run in order on one store, each starting from what the last one left: 9002 stays
  // through the first two, Ok makes it 9001, and Clear then has an account to remove.
  const struct {
    const char* what;
    std::function<void(TfrmGLPicker&)> work;
    // The STOCK_ACC expected afterwards, where -1 means no account.
    int stored;
    const char* shown;
  } cases[] = {
      {"Cancel", [](TfrmGLPicker& p) { p.Button2->click(); }, kGeneralStock, "STOCK GENERAL"},
      {"the window's button", [](TfrmGLPicker& p) { p.close(); }, kGeneralStock, "STOCK GENERAL"},
      {"Ok on an account",
       [](TfrmGLPicker& p) {
         // findData returns -1 when no entry carries the id, so the account of type BANK is not
         // offered at all.
         EXPECT_EQ(p.CatBox->findData(kBankAccount), -1) << "money accounts are not stock accounts";
         p.SetKeyValue(kBakeryStock);
         EXPECT_EQ(p.CatBox->currentText(), "CURRENT ASSETS - STOCK BAKERY");
         p.Button1->click();
       },
       kBakeryStock, "STOCK BAKERY"},
      {"Clear",
       [](TfrmGLPicker& p) {
         // An account is chosen first, so that Clear is shown to win over a selection.
         p.SetKeyValue(kBakeryStock);
         p.Button3->click();
       },
       -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Pick(c.work);
    EXPECT_EQ(Of(Bread, "STOCK_ACC").toInt(), c.stored);
    EXPECT_EQ(Shown("STOCK_ACC"), c.shown);
    // A purchase line for a product of BREAD starts from the node's account, or the caller's default.
    EXPECT_EQ(Form->GetGLAccountForCat(7, "BREAD"), c.stored > 0 ? c.stored : 7);
  }
}

TEST_F(CategoryAttributesTest, TheTreeWithItsSidePanelsFitsEveryTillDisplayAndTheGLPickerOpensOverIt) {
  Product("Apple pie", "FOOD");
  // This node is of level 3 but hangs directly on the department FOOD, with no category between
  // them. It and the product filed under FOOD are stored before the screen opens with both side
  // panels.
  ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP, CASHOFFCAT) values (-1, 'STRAY', 3, ?, ?, "
                 "false)", {Food, Food});
  Commit();
  TCatagorieForm& f = Open(true);
  ASSERT_TRUE(f.Panel1->isVisible() && f.Panel4->isVisible());
  testsupport::ShowOnEveryDisplay(f, QSize(1000, 640), "category-tree-panels");
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  // Stops here when there is no such display, since the lines below use the pointer.
  ASSERT_NE(screen, nullptr);
  f.setScreen(screen);
  f.setGeometry(screen->availableGeometry());
  f.show();
  QCoreApplication::processEvents();
  Pick([&](TfrmGLPicker& p) {
    p.SetKeyValue(kBakeryStock);
    p.adjustSize();
    // Grabbing a window takes only that window, and the picker is a window of its own. Its picture
    // is therefore painted over the screen's, centred: a 400 pixel dialog on a 1024 pixel screen
    // starts at 312.
    QImage picture = Screen->grab().toImage();
    {
      // The inner block ends the painter before the picture is saved.
      QPainter painter(&picture);
      const QPixmap dialog = p.grab();
      painter.drawPixmap((picture.width() - dialog.width()) / 2, (picture.height() - dialog.height()) / 2, dialog);
    }
    EXPECT_TRUE(picture.save(testsupport::ScreenshotFolder() + "/category-gl-picker.png"));
    p.Button2->click();
  });
}

TEST_F(CategoryAttributesTest, EditGroupKeepsTheGroupOnABlankAnswerAndTheCashOffFlagTogglesAfterAsking) {
  Open();
  // The accepted answer has to stay last, because each round expects the prompt to start from
  // BAKERY and this one changes the group to SNACKS.
  const struct {
    std::optional<QString> answer;
    const char* stored;
  } groups[] = {{QString("   "), "BAKERY"}, {std::nullopt, "BAKERY"}, {QString("snacks"), "SNACKS"}};
  for (const auto& g : groups) {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput("Enter new name", g.answer);
    Screen->EditNodeGroup(Bread);
    // The recorded value is the text the prompt offered, not the answer given.
    EXPECT_EQ(dialogs->ShownDialogs().back().value, "BAKERY") << "the prompt starts from the group";
    EXPECT_EQ(Of(Bread, "GROUPEDBY").toString(), g.stored);
  }
  {
    // The store's refusal of a group too long for its column reaches the user; nothing changes.
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput("Enter new name", QString(21, 'g'));
    dialogs->ExpectMessage("The categories could not be changed");
    Screen->EditNodeGroup(Bread);
  }
  EXPECT_EQ(Of(Bread, "GROUPEDBY").toString(), "SNACKS");
  EXPECT_EQ(Shown("GROUPEDBY"), "SNACKS");

  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Enable cash off category?", platform::mrNo);
    Screen->Setcashoff1Click();
  }
  EXPECT_FALSE(Of(Bread, "CASHOFFCAT").toBool());
  {
    // Three toggles go on, off and on again. The first word of the question follows the flag
    // stored by the toggle before, so a command that only ever set the flag would fail at the
    // second one.
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Enable cash off category?", platform::mrYes);
    Screen->Setcashoff1Click();
    dialogs->ExpectMessage("Disable cash off category?", platform::mrYes);
    Screen->Setcashoff1Click();
    dialogs->ExpectMessage("Enable cash off category?", platform::mrYes);
    Screen->Setcashoff1Click();
  }
  EXPECT_TRUE(Of(Bread, "CASHOFFCAT").toBool());
}

TEST_F(CategoryAttributesTest, WithTheZraOnTheClassListFiltersAsTypedAndFollowsTheNodeClicked) {
  TCatagorieForm& f = Open(true);
  ASSERT_TRUE(f.pnZRA->isVisible());
  ASSERT_TRUE(f.pnClassCodes->isVisible());
  ASSERT_EQ(f.qZRAClassification.RecordCount(), 3);
  // Typing bev keeps the BEV... descriptions and shows the first one's code.
  QApplication::setActiveWindow(&f);
  // An edit takes the keyboard focus only in an active window, so the window is activated first
  // and the focus is checked before typing.
  f.edtZRA_CCode->setFocus();
  ASSERT_TRUE(f.edtZRA_CCode->hasFocus());
  QTest::keyClicks(f.edtZRA_CCode, "bev");
  // Two of the three descriptions start with BEV. ALCOHOLIC sorts before SOFT, so its code is the
  // one shown.
  EXPECT_EQ(f.qZRAClassification.RecordCount(), 2);
  EXPECT_EQ(f.edtZRA_Code->text(), "50202200");
  // A node's click shows its class from the whole list; one not in the list empties both edits.
  f.DBGrid1->setFocus();
  // Calling the handler does not move the focus as a mouse click would, so the focus was moved by
  // hand. All three classes are back after the filter.
  f.DBGrid1CellClick(0);
  EXPECT_EQ(f.qZRAClassification.RecordCount(), 3);
  EXPECT_EQ(f.edtZRA_CCode->text(), "BAKERY GOODS");
  EXPECT_EQ(f.edtZRA_Code->text(), "50181900");
  // Row 0 is RYE, whose stored code is not in the list.
  f.DBGrid3CellClick(0);
  EXPECT_EQ(f.edtZRA_CCode->text(), "");
  EXPECT_EQ(f.edtZRA_Code->text(), "");

  // Set offers the list's current class; the answer is cut to fifteen characters. Remove starts empty.
  f.DBGrid1CellClick(0);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput("BAKERY GOODS", QString("1234567890123456789"));
    // The class offered comes from BREAD, clicked just before, but the edit goes to the node of
    // the grid passed in, which is RYE.
    f.SetClassificationOf(f.DBGrid3);
    EXPECT_EQ(dialogs->ShownDialogs().back().value, "50181900");
  }
  // Nineteen characters were typed and the first fifteen are stored.
  EXPECT_EQ(Of(Rye, "CLASSIFICATION").toString(), "123456789012345");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput("Remove?", QString());
    f.RemoveClassificationOf(f.DBGrid3);
    // The prompt starts empty although RYE has a code at this point, so accepting it as it stands
    // removes the code.
    EXPECT_EQ(dialogs->ShownDialogs().back().value, "");
  }
  EXPECT_EQ(Of(Rye, "CLASSIFICATION").toString(), "");

  // A new node starts its name from the class chosen and is offered its code, both asked before the add.
  f.DBGrid1CellClick(0);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput("Enter name", QString("Rolls"));
    dialogs->ExpectInput("Group by", QString());
    dialogs->ExpectInput("Classification Code", QString("50181900"));
    f.Subcategory1Click();
    // The first prompt offered the class description as a name. The typed Rolls replaced it and is
    // stored in capitals.
    EXPECT_EQ(dialogs->ShownDialogs().front().value, "BAKERY GOODS");
  }
  EXPECT_EQ(Scalar("select CLASSIFICATION || '/' || SUBID from CATEGORY where CATEGORY = 'ROLLS'").toString(),
            QString("50181900/%1").arg(Bread));
}

TEST_F(CategoryAttributesTest, SetClassificationWithoutAListSaysSoAndTheZraOffNeverReadsIt) {
  {
    // The ZRA off: the panels are hidden and the list is never read, though it has rows.
    TCatagorieForm& f = Open(false);
    // The reference is kept inside this block because the second Open below destroys the screen it
    // refers to.
    EXPECT_FALSE(f.pnZRA->isVisible());
    EXPECT_FALSE(f.pnClassCodes->isVisible());
    EXPECT_TRUE(f.qZRAClassification.IsEmpty());
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("No classifications found");
    f.SetClassificationOf(f.DBGrid1);
  }
  ExecSql(Sql(), "delete from ZRACLSLIST");
  Commit();
  // The link is on this time but the table is empty, and the same message must come.
  TCatagorieForm& f = Open(true);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("No classifications found");
    f.SetClassificationOf(f.DBGrid1);
  }
  // Neither attempt touched the code that SetUp stored.
  EXPECT_EQ(Of(Bread, "CLASSIFICATION").toString(), "50181900");
}

TEST_F(CategoryAttributesTest, TheCashUpOpensTheTreeForItsCashOffCategoriesWithRightNineteen) {
  Form->The_UserID = backoffice::kNobody;
  {
    testsupport::ScopedDialogs dialogs;
    // The code prompt gets no answer and no tree is scripted after it, so the call is expected to
    // end there.
    dialogs->ExpectInput(Prompt(19), std::nullopt);
    analysis::ShowCashOffCategories();
  }
  // This user holds the right, so the tree opens without a code prompt.
  Form->The_UserID = backoffice::kHolder;
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TCatagorieForm", [](platform::Form& form) {
    EXPECT_EQ(static_cast<TCatagorieForm&>(form).MakerString, "category");
    return platform::mrOk;
  });
  analysis::ShowCashOffCategories();
}

}  // namespace
