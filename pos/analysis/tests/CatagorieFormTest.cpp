// The "Product Category" screen on a real store: it opens repaired and on the node asked for, its name
// prompt refuses what an add may not take, edits ask first and check right 40, the Delete key never
// deletes through a grid, the other lists open for choosing with their own menus, and it fits the till's
// displays.
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <gtest/gtest.h>

#include "pos/analysis/CatagorieU.h"
#include "pos/analysis/tests/CategoryFixture.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace cattest;

// Builds a small category tree in a real store and drives the category screen over it by calling
// its public handlers. The tree is FOOD with BREAD (holding RYE) and CAKES, and DRINKS with SODA.
// A test opens the screen through Open, scripts the dialogs it expects before it runs a command,
// then checks both what the screen shows and what the store holds. The ids kept in the fields let
// a test follow a node after its name has changed.
class CatagorieFormTest : public CategoryTest {
protected:
  void SetUp() override {
    CategoryTest::SetUp();
    // Parents come before their children, because a child takes its parent's id: RYE needs Bread,
    // which needs Food.
    Food = Node("FOOD", 1);
    Drinks = Node("DRINKS", 1);
    Bread = Node("BREAD", 2, Food);
    Node("CAKES", 2, Food);
    Rye = Node("RYE", 3, Bread);
    Soda = Node("SODA", 2, Drinks);
    Commit();
  }
  void TearDown() override {
    // The screen goes first, while the store it reads from is still set up.
    Screen.reset();
    CategoryTest::TearDown();
  }
  TCatagorieForm& Open(const QString& mode = "category", const QString& startUp = {}) {
    // The new screen is built before the old one is destroyed by the assignment. A reference from
    // an earlier Open dangles from then on.
    Screen = std::make_unique<TCatagorieForm>();
    // The mode and the start-up name are set before show, so they are in place when the screen
    // opens.
    Screen->MakerString = mode;
    Screen->StartUpQuery = startUp;
    Screen->resize(1000, 640);
    Screen->show();
    QCoreApplication::processEvents();
    return *Screen;
  }
  int Food = 0, Drinks = 0, Bread = 0, Rye = 0, Soda = 0;
  std::unique_ptr<TCatagorieForm> Screen;
};

TEST_F(CatagorieFormTest, OpensOnTheSubCategoryAskedForWithItsThreeLevelsChosen) {
  // The name is given in lower case and still finds RYE. Its parents BREAD and FOOD become the
  // current category and department.
  TCatagorieForm& f = Open("category", "rye");
  EXPECT_EQ(f.windowTitle(), "Product categories...");
  EXPECT_EQ(f.CurrentDepartment(), Food);
  EXPECT_EQ(f.CurrentCategory(), Bread);
  EXPECT_EQ(f.CurrentSubCategory(), Rye);
  EXPECT_EQ(f.CatTransferName, "RYE");
  // A click on another department lists its categories; a category's click chooses it.
  f.DBGrid2CellClick(0);  // DRINKS sorts before FOOD
  EXPECT_EQ(f.CurrentDepartment(), Drinks);
  // DRINKS holds just SODA, while FOOD would give two rows, so a count of 1 proves that the list
  // changed.
  EXPECT_EQ(f.MainList.RecordCount(), 1);
  f.DBGrid1CellClick(0);
  EXPECT_EQ(f.CatTransferName, "SODA");
  EXPECT_EQ(f.GridClicked, 1);
}

TEST_F(CatagorieFormTest, TheNamePromptRefusesPromotionAndNamesOverFortyCharactersInEveryAdd) {
  TCatagorieForm& f = Open();
  const QStringList before = Tree();
  // Pairs a label for the failure trace with the command to run, so that the three adds share one
  // set of bad names.
  const struct {
    const char* add;
    std::function<void()> run;
  } adds[] = {{"department", [&] { f.Department1Click(); }},
              {"category", [&] { f.Category1Click(); }},
              {"sub-category", [&] { f.Subcategory1Click(); }}};
  for (const auto& a : adds) {
    // Three adds with three names make nine runs. The second name has a leading blank and mixed
    // case, so the reserved name must be recognised after trimming and whatever its case.
    for (const QString& typed : {QString("promotion"), QString(" ProMotion"), QString(41, 'x')}) {
      SCOPED_TRACE(std::string(a.add) + ": " + typed.toStdString());
      testsupport::ScopedDialogs dialogs;
      dialogs->ExpectInput("Enter name", typed);
      dialogs->ExpectInput("Group by", std::nullopt);
      // The message is chosen by length: 41 characters give the limit message, while the 9 and 10
      // characters of the other two names give the reserved one.
      dialogs->ExpectMessage(typed.size() > 40 ? "Only 40 Characters are allowed" : "Name is reserved");
      a.run();
    }
  }
  EXPECT_EQ(Tree(), before);

  // Forty characters are taken, under the current category, with its group.
  f.DBGrid2CellClick(1);
  // Row 1 of the departments is FOOD and row 0 of its categories is BREAD, so the new node goes
  // under BREAD.
  f.DBGrid1CellClick(0);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectInput("Add Category BREAD", QString(40, 'w'));
  dialogs->ExpectInput("Group by", QString("bakery"));
  f.Subcategory1Click();
  // Both answers were typed in lower case and are stored in capitals, so the query looks for forty
  // W and the result reads as BREAD's id, a slash and BAKERY.
  EXPECT_EQ(Scalar("select SUBID || '/' || GROUPEDBY from CATEGORY where CATEGORY = ?", {QString(40, 'W')}).toString(),
            QString("%1/BAKERY").arg(Bread));
  EXPECT_EQ(f.CurrentSubCategory(), Scalar("select CATEGORYID from CATEGORY where CATEGORY = ?", {QString(40, 'W')}).toInt());
}

TEST_F(CatagorieFormTest, AddingANameAnotherNodeHoldsAsksFirst) {
  // The screen opens on a department, so the category added below goes under DRINKS while the
  // existing BREAD sits under FOOD.
  TCatagorieForm& f = Open("category", "DRINKS");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput("Add Department DRINKS", QString("bread"));
    dialogs->ExpectInput("Group by", QString());
    dialogs->ExpectMessage("BREAD is already in your list. Its products and sales will belong to the new BREAD, and the "
                           "one there now becomes BREAD_0. Continue?",
                           platform::mrNo);
    f.Category1Click();
  }
  EXPECT_EQ(NameOf(Bread), "BREAD");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput("Add Department DRINKS", QString("bread"));
    dialogs->ExpectInput("Group by", QString());
    // Only the end of the question is scripted here, since the block above gives its full wording.
    dialogs->ExpectMessage("Continue?", platform::mrYes);
    f.Category1Click();
  }
  // The id is that of the old node, so this shows the old row giving up its name. The row now
  // called BREAD is the new one under DRINKS.
  EXPECT_EQ(NameOf(Bread), "BREAD_0");
  EXPECT_EQ(Scalar("select SUBID from CATEGORY where CATEGORY = 'BREAD'").toInt(), Drinks);
  EXPECT_EQ(f.CatTransferName, "BREAD");
}

TEST_F(CatagorieFormTest, RenameAndCaseChangesAskAndNeedRightFortyOrAnotherUsersCode) {
  TCatagorieForm& f = Open("category", "BREAD");
  Product("Loaf", "BREAD");
  Commit();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput("Enter new Name", QString("Bakery"));
    f.Rename1Click();
  }
  EXPECT_EQ(NameOf(Bread), "BAKERY");
  // Products refer to their category by name, so a rename has to reach them too or they would lose
  // their category.
  EXPECT_EQ(Column("PRODUCT", "CATEGORIE"), QStringList{"BAKERY"});
  EXPECT_EQ(f.CatBox->currentText(), "BAKERY");
  {
    testsupport::ScopedDialogs dialogs;
    // The command runs twice, cancelled and then confirmed.
    dialogs->ExpectMessage("Change all categories to lower case?", platform::mrCancel);
    f.Makealllowercase1Click();
    dialogs->ExpectMessage("Change all categories to lower case?", platform::mrYes);
    f.Makealllowercase1Click();
  }
  EXPECT_EQ(Column("PRODUCT", "CATEGORIE"), QStringList{"bakery"});
  // The case change also stamps the product's LOGDATE, here with the fixture's fixed time.
  EXPECT_EQ(Scalar("select count(*) from PRODUCT where LOGDATE = ?", {kNow}).toInt(), 1);

  // Without right 40 and without another user's code nothing is asked or changed.
  Form->The_UserID = backoffice::kNobody;
  // Taken after the rename and the case change, so it holds the tree as those left it.
  const QStringList before = Tree();
  for (const auto& run : std::initializer_list<std::function<void()>>{
           [&] { f.Rename1Click(); }, [&] { f.Makealluppercase1Click(); }, [&] { f.Department1Click(); },
           [&] { f.Delete1Click(); }}) {
    testsupport::ScopedDialogs dialogs;
    // The prompt for another user's code gets no answer, and it is the one dialog each of the four
    // commands is expected to show.
    dialogs->ExpectInput(Prompt(40), std::nullopt);
    run();
  }
  EXPECT_EQ(Tree(), before);
}

TEST_F(CatagorieFormTest, TheDeleteKeyInAGridAsksTheScreensQuestionsAndNeverDeletesThroughTheGrid) {
  TCatagorieForm& f = Open("category", "SODA");
  f.DBGrid1->setFocus();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Delete SODA from your category list?", platform::mrNo);
    QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
  }
  EXPECT_EQ(NameOf(Soda), "SODA");
  // A department that still has a category is refused.
  f.DBGrid2CellClick(0);
  {
    testsupport::ScopedDialogs dialogs;
    // DRINKS still has SODA because the question above was answered No. With Yes there, the
    // department would be empty and this refusal would not come.
    dialogs->ExpectMessage("Please remove sub categories");
    QTest::keyClick(f.DBGrid2, Qt::Key_Delete);
  }
  EXPECT_EQ(NameOf(Drinks), "DRINKS");
  // A free sub-category goes when the question is answered Yes.
  TCatagorieForm& g = Open("category", "RYE");
  // Open has replaced the screen, so f must not be used from here on. Row 0 is RYE, the only child
  // of BREAD.
  g.DBGrid3CellClick(0);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Delete RYE from your category list?", platform::mrYes);
    QTest::keyClick(g.DBGrid3, Qt::Key_Delete);
  }
  EXPECT_FALSE(Tree().contains("RYE"));
  EXPECT_EQ(g.SubCategories.RecordCount(), 0);
}

TEST_F(CatagorieFormTest, TheOtherListsOpenForChoosingWithTheirOwnMenus) {
  ExecSql(Sql(), "insert into MAKER (MAKERID, PRODUCER) values (5, 'ACME')");
  Commit();
  TCatagorieForm& f = Open("maker");
  EXPECT_EQ(f.windowTitle(), "Product Makes...");
  // A plain list has no levels, so the department panel and the category menu stay hidden and the
  // makes' own menu appears.
  EXPECT_TRUE(f.EditMenu->menuAction()->isVisible());
  EXPECT_TRUE(f.MakeMenu->menuAction()->isVisible());
  EXPECT_FALSE(f.CategoryMenu->menuAction()->isVisible());
  EXPECT_FALSE(f.DepPanel->isVisible());
  f.DBGrid1CellClick(0);
  // For makes the value handed back is the row's id as text, where the category mode hands back
  // the name.
  EXPECT_EQ(f.CatTransferName, "5");
  {
    testsupport::ScopedDialogs dialogs;  // the list's own question, never the grid's delete
    dialogs->ExpectMessage("Delete ACME from your list?", platform::mrNo);
    QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
  }
  EXPECT_EQ(Scalar("select count(*) from MAKER").toInt(), 1);
  // An unknown mode opens an empty list without an edit menu.
  TCatagorieForm& unknown = Open("nothing");
  EXPECT_EQ(unknown.MainList.RecordCount(), 0);
  EXPECT_FALSE(unknown.EditMenu->menuAction()->isVisible());
}

TEST_F(CatagorieFormTest, FitsEveryTillDisplay) {
  // Fills the categories of DRINKS and the sub-categories of SODA, so that the grids have several
  // rows and longer names to fit.
  for (const char* name : {"COLD DRINKS", "HOT DRINKS", "SNACKS"}) Node(name, 2, Drinks);
  for (const char* name : {"CANS", "DIET", "GLASS BOTTLES"}) Node(name, 3, Soda);
  ExecSql(Sql(), "update CATEGORY set GROUPEDBY = 'BEVERAGE' where CATGROUP = ?", {Drinks});
  Commit();
  TCatagorieForm& f = Open("category", "SODA");
  testsupport::ShowOnEveryDisplay(f, QSize(1000, 640), "category-tree");
}

}  // namespace
