// Moving nodes of the category tree on a real store, as the screen does it: arm on a row, click another;
// every pair the tree takes, the pairs it does not, and any No leave the rows as the table says. A failure
// part-way through a move leaves every row as it was. The product panel gives department-only products a
// category, and the re-link panel puts a stray sub-category under a category.
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "pos/analysis/CatagorieU.h"
#include "pos/analysis/tests/CategoryFixture.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace cattest;

// Each node as "type/parent/department", by name.
using TSnapshot = QMap<QString, QString>;

// Each test works on the same small tree: FOOD holds BREAD (with RYE under it) and CAKES,
// BEVERAGES holds DRINKS. A move is played as Open, Arm on the source, Goto the target, then Click
// on it with the expected question scripted, and Snapshot tells what the table holds afterwards.
class CategoryTransferTest : public CategoryTest {
protected:
  void SetUp() override {
    CategoryTest::SetUp();
    BuildTree();
  }
  void TearDown() override {
    // The form goes before the base fixture takes down the database that its datasets read.
    Screen.reset();
    CategoryTest::TearDown();
  }
  void BuildTree() {
    // Called again for each case of the table test, so it drops any open form before the rows
    // under it are deleted. Rebuilt nodes draw new ids from the generator, so tests find them by
    // name.
    Screen.reset();
    ExecSql(Sql(), "delete from CATEGORY");
    const int food = Node("FOOD", 1), beverages = Node("BEVERAGES", 1);
    const int bread = Node("BREAD", 2, food);
    Node("CAKES", 2, food);
    Node("RYE", 3, bread);
    Node("DRINKS", 2, beverages);
    // A refused edit rolls back the main transaction, and uncommitted fixture rows would go with
    // it.
    Commit();
  }
  // Joins the table to itself twice, so ids come out as names and snapshots of rebuilt trees can
  // be compared. RYE reads "3/BREAD/FOOD"; a department has parent 0, which matches no row, so
  // FOOD reads "1//FOOD".
  TSnapshot Snapshot() {
    TSnapshot s;
    QSqlQuery q = ExecSql(Sql(),
                          "select C.CATEGORY, C.CATTYPE, coalesce(P.CATEGORY, ''), coalesce(G.CATEGORY, '') from "
                          "CATEGORY C left join CATEGORY P on P.CATEGORYID = C.SUBID left join CATEGORY G on "
                          "G.CATEGORYID = C.CATGROUP");
    while (q.next())
      s[q.value(0).toString()] = QString("%1/%2/%3").arg(q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
    return s;
  }
  TCatagorieForm& Open() {
    Screen = std::make_unique<TCatagorieForm>();
    Screen->MakerString = "category";
    Screen->resize(1000, 640);
    Screen->show();
    // Lets the pending show and layout events run before a test clicks or asks which panels are
    // visible.
    QCoreApplication::processEvents();
    return *Screen;
  }
  // Goes to a node through the look-up box, which never drops an armed transfer.
  void Goto(const QString& name) {
    Screen->CatBox->setCurrentIndex(Screen->CatBox->findText(name));
    Screen->CatBoxClick();
  }
  // The grid numbers do not follow the levels: departments are in DBGrid2, categories in DBGrid1.
  TDBGrid* GridOf(int type) { return type == 1 ? Screen->DBGrid2 : type == 2 ? Screen->DBGrid1 : Screen->DBGrid3; }
  // Clicks the row of `name` in the grid of its level, as the user does.
  void Click(const QString& name, int type) {
    TClientDataSet* data = GridOf(type)->DataSet();
    int row = -1;
    // Record numbers start at 1 and grid rows at 0, so record 3 is clicked as row 2. The search
    // runs to the end and leaves the dataset on its last record; only the row number tells the
    // handler what was clicked.
    for (int r = 1; r <= data->RecordCount(); ++r) {
      data->SetRecNo(r);
      if (data->FieldText("CATEGORY") == name) row = r - 1;
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so later checks still
    // run and may fail as a consequence. The same holds for the one in Arm.
    ASSERT_GE(row, 0) << name.toStdString() << " is not listed";
    if (type == 1) Screen->DBGrid2CellClick(row);
    if (type == 2) Screen->DBGrid1CellClick(row);
    if (type == 3) Screen->DBGrid3CellClick(row);
  }
  void Arm(const QString& name, int type) {
    Goto(name);
    // The script must exist before the handler runs, because the message comes up inside that
    // call. It ends with Arm, so the caller opens its own for the question the drop asks.
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("To transfer this category name \"" + name + "\", please select the category name to "
                           "transfer to.");
    if (type == 1) Screen->DepartMentGridExecute();
    if (type == 2) Screen->CategoryGridExecute();
    if (type == 3) Screen->SupCatGridExecute();
    ASSERT_TRUE(Screen->TransferFlag);
  }
  std::unique_ptr<TCatagorieForm> Screen;
};

TEST_F(CategoryTransferTest, EachDropMovesWhatTheTreeTakesAndNothingElse) {
  const struct {
    const char* what;
    const char* source;
    int sourceType;
    const char* target;
    int targetType;
    int answer;          // 0: the drop is refused before any question
    // Empty together with mrYes means a pair that is asked about but not taken, such as BREAD onto
    // DRINKS, which belongs to another department.
    TSnapshot changes;   // the rows that differ afterwards
  } cases[] = {
      {"department into department", "FOOD", 1, "BEVERAGES", 1, platform::mrYes,
       {{"BREAD", "2/BEVERAGES/BEVERAGES"}, {"CAKES", "2/BEVERAGES/BEVERAGES"}, {"RYE", "3/BREAD/BEVERAGES"}}},
      {"department into department, No", "FOOD", 1, "BEVERAGES", 1, platform::mrNo, {}},
      {"category onto a category of another department", "BREAD", 2, "DRINKS", 2, platform::mrYes, {}},
      {"category under a category of its department", "CAKES", 2, "BREAD", 2, platform::mrYes,
       {{"CAKES", "3/BREAD/FOOD"}}},
      {"category under a category, No", "CAKES", 2, "BREAD", 2, platform::mrNo, {}},
      {"category with sub-categories under a category", "BREAD", 2, "CAKES", 2, 0, {}},
      {"category to another department, its sub-category too", "BREAD", 2, "BEVERAGES", 1, platform::mrYes,
       {{"BREAD", "2/BEVERAGES/BEVERAGES"}, {"RYE", "3/BREAD/BEVERAGES"}}},
      {"category to its own department", "BREAD", 2, "FOOD", 1, platform::mrYes, {}},
      {"sub-category to a department", "RYE", 3, "BEVERAGES", 1, platform::mrYes, {{"RYE", "2/BEVERAGES/BEVERAGES"}}},
      {"sub-category to a department, No", "RYE", 3, "BEVERAGES", 1, platform::mrNo, {}},
      {"department onto a category", "FOOD", 1, "DRINKS", 2, platform::mrYes, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BuildTree();
    TSnapshot expected = Snapshot();
    // Laying the changes over the full snapshot also catches a row that moved when it should not.
    // For CAKES onto BREAD, "2/FOOD/FOOD" becomes "3/BREAD/FOOD" and the other five nodes must
    // stay equal.
    for (auto i = c.changes.cbegin(); i != c.changes.cend(); ++i) expected[i.key()] = i.value();
    Open();
    Arm(c.source, c.sourceType);
    // Click finds only rows its grid lists at the moment, and DRINKS is not listed while a FOOD
    // node is current.
    Goto(c.target);
    {
      testsupport::ScopedDialogs dialogs;
      if (c.answer == 0)
        dialogs->ExpectMessage(QString(c.source) + " has sub categories of its own and cannot become a sub category.");
      else
        dialogs->ExpectMessage(QString("Add %1 category, to %2 Continue?").arg(c.source, c.target), c.answer);
      Click(c.target, c.targetType);
    }
    // Yes, No and a refusal all end the transfer, so the next click cannot move anything.
    EXPECT_FALSE(Screen->TransferFlag);
    EXPECT_EQ(Snapshot(), expected);
  }
  // The emptied department stays, and the screen lists the moved rows under their new department.
  BuildTree();
  Open();
  Arm("FOOD", 1);
  Goto("BEVERAGES");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Add FOOD category, to BEVERAGES Continue?", platform::mrYes);
    Click("BEVERAGES", 1);
  }
  // DRINKS plus the moved BREAD and CAKES; RYE is a sub-category and is not counted here.
  EXPECT_EQ(Screen->MainList.RecordCount(), 3);
  // FOOD's own row matches because a department carries its own id in CATGROUP, hence 1 and not 0.
  EXPECT_EQ(Scalar("select count(*) from CATEGORY where SUBID = (select CATEGORYID from CATEGORY where CATEGORY = "
                   "'FOOD') or CATGROUP = (select CATEGORYID from CATEGORY where CATEGORY = 'FOOD')")
                .toInt(),
            1)
      << "only FOOD itself";
}

TEST_F(CategoryTransferTest, TheArmedRowItselfAsksNothingAndStaysArmed) {
  Open();
  Arm("BREAD", 2);
  {
    testsupport::ScopedDialogs dialogs;  // nothing is asked
    Click("BREAD", 2);
  }
  EXPECT_TRUE(Screen->TransferFlag);
  // Unarmed, a click is only a click; without right 40 nothing is armed.
  Screen->TransferFlag = false;
  // BREAD is still the current row, so only the missing right, with its prompt left unanswered,
  // can keep the flag down.
  Form->The_UserID = backoffice::kNobody;
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectInput(Prompt(40), std::nullopt);
  Screen->CategoryGridExecute();
  EXPECT_FALSE(Screen->TransferFlag);
}

TEST_F(CategoryTransferTest, AFailurePartWayThroughADepartmentMoveLeavesEveryRowAsItWas) {
  // The store refuses the second step of the move (a node's parent changing) after the first has run.
  ExecSql(Sql(), "create exception E_INJECTED 'injected failure'");
  Commit();
  // An update that touches only CATGROUP passes, so the first step succeeds. Without a rollback
  // BREAD would be left as "2/FOOD/BEVERAGES". "is distinct from" also compares nulls properly.
  ExecSql(Sql(),
          "create trigger T_INJECT for CATEGORY active before update position 0 as begin "
          "if (new.SUBID is distinct from old.SUBID) then exception E_INJECTED; end");
  Commit();
  const TSnapshot before = Snapshot();
  Open();
  Arm("FOOD", 1);
  Goto("BEVERAGES");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Add FOOD category, to BEVERAGES Continue?", platform::mrYes);
    dialogs->ExpectMessage("injected failure");
    Click("BEVERAGES", 1);
  }
  EXPECT_FALSE(Screen->TransferFlag);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Screen->MainList.RecordCount(), 1) << "BEVERAGES still lists DRINKS only";
}

TEST_F(CategoryTransferTest, DoTransferGivesTheSelectedDepartmentProductsTheChosenCategory) {
  for (const char* name : {"Apple pie", "Bun", "Scone"}) Product(name, "FOOD");
  Product("Juice", "BEVERAGES");
  Product("Loaf", "BREAD");
  Commit();
  TCatagorieForm& f = Open();
  ASSERT_TRUE(f.Panel1->isVisible());
  // The three FOOD products and Juice carry a department's name; Loaf already has the category
  // BREAD and is left out.
  EXPECT_EQ(f.FDQuery1.RecordCount(), 4);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Select one or more products. By holding the \"Ctrl\\Shift\" button and using the mouse.");
    f.Button1Click();
  }
  // A click on a product fills the edits; Filter keeps and selects its department's products.
  f.DBGrid4CellClick(0);
  EXPECT_EQ(f.edtTransferName->text(), "Juice");
  // The click filled in Juice's details, so the department is typed over before filtering.
  f.edtTransferCat->setText("FOOD");
  f.Button3Click();
  EXPECT_EQ(f.FDQuery1.RecordCount(), 3);
  EXPECT_EQ(f.DBGrid4->SelectedRows.size(), 3);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Select the Category you will be transferring to - then click Do Transfer");
    f.Button1Click();
    dialogs->ExpectMessage("You need to select a Category to transfer to");
    f.Button2Click();
  }
  Goto("DRINKS");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("The selected products category will be changed to :DRINKS Continue?", platform::mrNo);
    f.Button2Click();
  }
  // Column sorts its values, so this shows how many products carry each name, not which product
  // has which.
  EXPECT_EQ(Column("PRODUCT", "CATEGORIE"), (QStringList{"BEVERAGES", "BREAD", "FOOD", "FOOD", "FOOD"}));
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("The selected products category will be changed to :DRINKS Continue?", platform::mrYes);
    f.Button2Click();
  }
  EXPECT_EQ(Column("PRODUCT", "CATEGORIE"), (QStringList{"BEVERAGES", "BREAD", "DRINKS", "DRINKS", "DRINKS"}));
  // Products start with kEarlier as LOGDATE and the clock is fixed at kNow, so exactly the three
  // moved rows were stamped.
  EXPECT_EQ(Scalar("select count(*) from PRODUCT where LOGDATE = ?", {kNow}).toInt(), 3);
  EXPECT_EQ(f.FDQuery1.RecordCount(), 1) << "only Juice is left to re-home";
}

TEST_F(CategoryTransferTest, LinkToCategoryPutsAStraySubCategoryUnderTheCategoryAndItsDepartment) {
  const int beverages = Scalar("select CATEGORYID from CATEGORY where CATEGORY = 'BEVERAGES'").toInt();
  // Inserted directly because Node takes a sub-category's department from its parent's SUBID,
  // which is 0 when the parent is itself a department.
  ExecSql(Sql(),
          "insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP, CASHOFFCAT) values (-1, 'STRAY', 3, ?, ?, "
          "false)",
          {beverages, beverages});
  Commit();
  TCatagorieForm& f = Open();
  ASSERT_TRUE(f.Panel4->isVisible());
  EXPECT_EQ(f.DBLookupComboBox1->currentText(), "STRAY");
  Goto("BREAD");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Link STRAY to BREAD", platform::mrNo);
    f.Button5Click();
  }
  EXPECT_EQ(Snapshot().value("STRAY"), "3/BEVERAGES/BEVERAGES");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Link STRAY to BREAD", platform::mrYes);
    f.Button5Click();
  }
  // Both links change: the parent becomes BREAD, and the department follows from BEVERAGES to
  // BREAD's own, FOOD.
  EXPECT_EQ(Snapshot().value("STRAY"), "3/BREAD/FOOD");
  EXPECT_FALSE(f.Panel4->isVisible());
  QStringList listed;
  // Read in the dataset's own order without sorting, so the comparison checks the order on screen
  // as well.
  for (f.SubCategories.First(); !f.SubCategories.Eof(); f.SubCategories.Next()) listed << f.SubCategories.FieldText("CATEGORY");
  EXPECT_EQ(listed, (QStringList{"RYE", "STRAY"}));
}

}  // namespace
