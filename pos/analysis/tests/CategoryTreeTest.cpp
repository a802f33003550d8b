// The category tree on a real store, without a window: the repairs made as it opens, the name rules of an
// add, and adds, renames, deletes and case changes with the products and sales that carry the names.
#include <gtest/gtest.h>

#include "pos/analysis/tests/CategoryFixture.h"

namespace {

using namespace cattest;
using cattree::ECategoryRefused;

// Builds a small tree with Node, runs a cattree call inside Edit, and reads the tables back. A
// node's SUBID is its parent's key and its CATGROUP its department's key, while products and sold
// lines carry the category's name as text. A rename of a category therefore has to reach those
// rows too, and an add or rename onto a taken name has to move the old holder aside first. Refused
// edits throw ECategoryRefused out of Edit, after which several tests look for an unchanged node
// or tree.
class CategoryTreeTest : public CategoryTest {};

// MAIN and Main count as one department because their upper-case forms agree. Neither of the two
// is kept: the repair makes a node with a new key and points both sets of children to it.
TEST_F(CategoryTreeTest, MainDuplicatesMergeIntoOneNewMainWithAllTheirChildren) {
  const int upper = Node("MAIN", 1), mixed = Node("Main", 1), food = Node("FOOD", 1);
  const int bread = Node("BREAD", 2, upper), milk = Node("MILK", 2, mixed), fruit = Node("FRUIT", 2, food);
  // A third level is needed to tell the two links apart: RYE and SKIM must keep their SUBID while
  // their CATGROUP moves to the new department.
  const int rye = Node("RYE", 3, bread), skim = Node("SKIM", 3, milk);
  // A category whose group was never set takes its own key.
  ExecSql(Sql(), "update CATEGORY set CATGROUP = 0 where CATEGORYID = ?", {fruit});
  Edit([](const QSqlDatabase& db) { cattree::RepairMainDepartment(db); });

  EXPECT_EQ(Scalar("select count(*) from CATEGORY where upper(CATEGORY) = 'MAIN'").toInt(), 1);
  const int main = Scalar("select CATEGORYID from CATEGORY where CATEGORY = 'MAIN'").toInt();
  EXPECT_NE(main, upper);
  EXPECT_NE(main, mixed);
  EXPECT_EQ(Scalar("select CATTYPE || '/' || SUBID || '/' || CATGROUP from CATEGORY where CATEGORYID = ?", {main}).toString(),
            QString("1/0/%1").arg(main));
  for (int category : {bread, milk})
    EXPECT_EQ(Scalar("select SUBID || '/' || CATGROUP from CATEGORY where CATEGORYID = ?", {category}).toString(),
              QString("%1/%1").arg(main));
  // Sub-categories stay under their category and take the new department as group.
  EXPECT_EQ(Scalar("select SUBID || '/' || CATGROUP from CATEGORY where CATEGORYID = ?", {rye}).toString(),
            QString("%1/%2").arg(bread).arg(main));
  EXPECT_EQ(Scalar("select SUBID || '/' || CATGROUP from CATEGORY where CATEGORYID = ?", {skim}).toString(),
            QString("%1/%2").arg(milk).arg(main));
  EXPECT_EQ(Scalar("select count(*) from CATEGORY where CATGROUP = 99999").toInt(), 0);
  // FRUIT sits under FOOD, yet its zero group becomes FRUIT's own key and not FOOD's.
  EXPECT_EQ(Scalar("select CATGROUP from CATEGORY where CATEGORYID = ?", {fruit}).toInt(), fruit);
}

TEST_F(CategoryTreeTest, OneMainWithCategoriesStaysAndDepartmentsBecomeTheirOwnGroup) {
  const int main = Node("MAIN", 1), other = Node("DRINKS", 1);
  Node("BREAD", 2, main);
  ExecSql(Sql(), "update CATEGORY set SUBID = 7, CATGROUP = 3 where CATEGORYID = ?", {other});
  // Taken after DRINKS was given the wrong links, so it records 7 and 3. The last check compares
  // against these damaged values.
  const QStringList before = Column("CATEGORY", "CATEGORYID || CATEGORY || SUBID || CATGROUP");
  Edit([](const QSqlDatabase& db) { cattree::SetDepartmentsOwnGroup(db); });
  EXPECT_EQ(Scalar("select SUBID || '/' || CATGROUP from CATEGORY where CATEGORYID = ?", {other}).toString(),
            QString("0/%1").arg(other));
  // Puts the damage back to match the snapshot. Without it the comparison would fail on DRINKS,
  // which the first repair has just set to 0 and its own key.
  ExecSql(Sql(), "update CATEGORY set SUBID = 7, CATGROUP = 3 where CATEGORYID = ?", {other});
  Edit([](const QSqlDatabase& db) { cattree::RepairMainDepartment(db); });
  EXPECT_EQ(Column("CATEGORY", "CATEGORYID || CATEGORY || SUBID || CATGROUP"), before);
}

TEST_F(CategoryTreeTest, AnAddRefusesThePromotionNameAndNamesOverFortyCharacters) {
  const struct {
    QString typed;
    QString refusal;
  } cases[] = {
      {"promotion", "Name is reserved"},
      {"  Promotion ", "Name is reserved"},
      {"PROMOTION", "Name is reserved"},
      {QString(41, 'A'), "Only 40 Characters are allowed"},
      {QString(40, 'a'), ""},
      {" promotions", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // NewName prepares the typed text before the rules see it, so blanks at the ends and letter
    // case do not help a reserved name through. The match is on the whole name: promotions, with
    // its extra s, is accepted. The length limit lies between 40 characters, accepted, and 41,
    // refused.
    EXPECT_EQ(cattree::RefuseNewName(cattree::NewName(c.typed)), c.refusal);
  }
  EXPECT_THROW(Edit([](const QSqlDatabase& db) { cattree::AddNode(db, cattree::ctDepartment, "PROMOTION", "", 0); }),
               ECategoryRefused);
  Edit([](const QSqlDatabase& db) { cattree::AddNode(db, cattree::ctDepartment, QString(40, 'A'), "", 0); });
  EXPECT_EQ(Tree(), QStringList{QString(40, 'A')});
}

// Products join to nodes by name. Once the old BREAD becomes BREAD_0, Loaf's BREAD finds the new
// node, and its department changes from FOOD to BAKERY.
TEST_F(CategoryTreeTest, AddingANameAnotherDepartmentHoldsMovesTheOldNodeAsideAndItsProductsFollowTheName) {
  const int food = Node("FOOD", 1), bakery = Node("BAKERY", 1);
  const int oldBread = Node("BREAD", 2, food);
  Product("Loaf", "BREAD");
  int added = 0;
  Edit([&](const QSqlDatabase& db) { added = cattree::AddNode(db, cattree::ctCategory, "BREAD", "baked", bakery); });
  EXPECT_EQ(NameOf(oldBread), "BREAD_0");
  EXPECT_EQ(Scalar("select SUBID from CATEGORY where CATEGORYID = ?", {oldBread}).toInt(), food);
  EXPECT_EQ(Scalar("select CATTYPE || '/' || SUBID || '/' || CATGROUP || '/' || GROUPEDBY from CATEGORY where CATEGORYID = ?",
                   {added}).toString(),
            QString("2/%1/%1/BAKED").arg(bakery));
  EXPECT_EQ(Scalar("select d.CATEGORY from PRODUCT p join CATEGORY c on c.CATEGORY = p.CATEGORIE "
                   "join CATEGORY d on d.CATEGORYID = c.CATGROUP where p.PRODUCTNAME = 'Loaf'").toString(),
            "BAKERY");

  // A sub-category's group is its category's department.
  int rye = 0;
  Edit([&](const QSqlDatabase& db) { rye = cattree::AddNode(db, cattree::ctSubCategory, "RYE", "", added); });
  EXPECT_EQ(Scalar("select SUBID || '/' || CATGROUP from CATEGORY where CATEGORYID = ?", {rye}).toString(),
            QString("%1/%2").arg(added).arg(bakery));
  // A category needs a department as parent, a sub-category a category.
  EXPECT_THROW(Edit([&](const QSqlDatabase& db) { cattree::AddNode(db, cattree::ctCategory, "X", "", added); }),
               ECategoryRefused);
  EXPECT_THROW(Edit([&](const QSqlDatabase& db) { cattree::AddNode(db, cattree::ctSubCategory, "X", "", food); }),
               ECategoryRefused);
}

TEST_F(CategoryTreeTest, WithEveryFreeNameTakenAnAddOrRenameIsRefusedAndNoSecondNodeHasTheName) {
  const int food = Node("FOOD", 1);
  Node("X", 2, food);
  // Takes the eleven names X_0 to X_10, so the add below finds no free name to move the old X to.
  for (int i = 0; i <= 10; ++i) Node("X_" + QString::number(i), 2, food);
  const int other = Node("Y", 2, food);
  const QStringList before = Tree();
  EXPECT_THROW(Edit([&](const QSqlDatabase& db) { cattree::AddNode(db, cattree::ctCategory, "X", "", food); }),
               ECategoryRefused);
  // The typed x clashes with X although the letter case differs. The third argument is the name
  // the caller last saw, here still right, so the refusal comes from the clash.
  EXPECT_THROW(Edit([&](const QSqlDatabase& db) { cattree::RenameNode(db, other, "Y", "x", kNow); }), ECategoryRefused);
  EXPECT_EQ(Tree(), before);
}

TEST_F(CategoryTreeTest, ARenameCarriesTheNameToProductsSoldLinesAndWeighedLines) {
  const int food = Node("FOOD", 1);
  const int snacks = Node("SNACKS", 2, food);
  Product("Crisps", "SNACKS");
  Product("Nuts", "snacks");  // products follow whatever their letter case
  Product("Apple", "FRUIT");
  for (const char* table : {"PRODUCTSSOLD", "PRODUCTSSOLDTEMP"}) {
    Sold(table, "SNACKS");
    Sold(table, "Snacks");  // sold lines follow only the node's name as it is
  }
  Beans("SNACKS");
  Beans("Fruit");
  Edit([&](const QSqlDatabase& db) { cattree::RenameNode(db, snacks, "SNACKS", "Chips", kNow); });

  EXPECT_EQ(Tree(), (QStringList{"CHIPS", "FOOD"}));
  EXPECT_EQ(Column("PRODUCT", "CATEGORIE"), (QStringList{"CHIPS", "CHIPS", "FRUIT"}));
  EXPECT_EQ(Scalar("select count(*) from PRODUCT where LOGDATE = ?", {kNow}).toInt(), 2);
  for (const char* table : {"PRODUCTSSOLD", "PRODUCTSSOLDTEMP"})
    EXPECT_EQ(Column(table, "CATEGORIE"), (QStringList{"CHIPS", "Snacks"})) << table;
  // Weighed lines receive the new name as typed, Chips, where the node and the products get CHIPS.
  EXPECT_EQ(Column("BEANSSOLD", "CATEGORY"), (QStringList{"Chips", "Fruit"}));
}

TEST_F(CategoryTreeTest, ARenameOfLetterCaseOnlyKeepsTheNodeAndAnotherNodesNameMerges) {
  const int food = Node("FOOD", 1);
  const int snacks = Node("SNACKS", 2, food), sweets = Node("SWEETS", 2, food);
  Product("Crisps", "SNACKS");
  Product("Toffee", "SWEETS");
  Edit([&](const QSqlDatabase& db) { cattree::RenameNode(db, snacks, "SNACKS", "Snacks", kNow); });
  // In upper case the new name equals the node's own, which must not count as a clash. Otherwise
  // the node could be moved aside for itself and end as SNACKS_0.
  EXPECT_EQ(NameOf(snacks), "SNACKS");
  EXPECT_EQ(Tree(), (QStringList{"FOOD", "SNACKS", "SWEETS"}));

  // Renaming onto another node's name: that node moves aside, the renamed one takes both nodes' products.
  Edit([&](const QSqlDatabase& db) { cattree::RenameNode(db, sweets, "SWEETS", "snacks", kNow); });
  EXPECT_EQ(NameOf(sweets), "SNACKS");
  EXPECT_EQ(NameOf(snacks), "SNACKS_0");
  // Toffee is rewritten from SWEETS to SNACKS. Crisps keeps SNACKS because moving a node aside
  // does not carry its products along, so both now belong to the renamed node.
  EXPECT_EQ(Column("PRODUCT", "CATEGORIE"), (QStringList{"SNACKS", "SNACKS"}));
}

TEST_F(CategoryTreeTest, ADepartmentRenameTouchesNoProductAndAStaleRenameIsRefused) {
  const int food = Node("FOOD", 1);
  Node("BREAD", 2, food);
  Product("Loaf", "BREAD");
  Sold("PRODUCTSSOLD", "BREAD");
  Edit([&](const QSqlDatabase& db) { cattree::RenameNode(db, food, "FOOD", "Groceries", kNow); });
  EXPECT_EQ(NameOf(food), "GROCERIES");
  EXPECT_EQ(Column("PRODUCT", "CATEGORIE"), QStringList{"BREAD"});
  // The earlier stamp still being there shows that the product row was not rewritten, which the
  // unchanged name alone would not prove.
  EXPECT_EQ(Scalar("select count(*) from PRODUCT where LOGDATE = ?", {kEarlier}).toInt(), 1);
  EXPECT_EQ(Column("PRODUCTSSOLD", "CATEGORIE"), QStringList{"BREAD"});
  // Renamed on another till since this screen read it.
  EXPECT_THROW(Edit([&](const QSqlDatabase& db) { cattree::RenameNode(db, food, "FOOD", "Deli", kNow); }),
               ECategoryRefused);
  EXPECT_EQ(NameOf(food), "GROCERIES");
}

TEST_F(CategoryTreeTest, ADeleteIsRefusedWhileAnythingStillNamesTheNode) {
  const int food = Node("FOOD", 1);
  const int bread = Node("BREAD", 2, food);
  const struct {
    const char* name;
    // Inserts the one row that names the node. The letter case varies, because a name in another
    // case still blocks the delete.
    std::function<void()> names;
    QString refusal;
  } cases[] = {
      {"a current-period sold line", [&] { Sold("PRODUCTSSOLDTEMP", "bread"); }, "Category linked to products sold"},
      {"a closed sold line", [&] { Sold("PRODUCTSSOLD", "Bread"); }, "Category linked to products sold"},
      {"a weighed line", [&] { Beans("BREAD"); }, "Category linked to products sold"},
      {"a product", [&] { Product("Loaf", "bread"); },
       "Category linked to products listed. Transfer these products first."},
  };
  EXPECT_EQ(cattree::CanDeleteCategory(Sql(), food), "Please remove sub categories");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the four tables so that the case's own row is the sole cause of the refusal.
    for (const char* table : {"PRODUCT", "PRODUCTSSOLD", "PRODUCTSSOLDTEMP", "BEANSSOLD"})
      ExecSql(Sql(), QString("delete from %1").arg(QLatin1String(table)));
    c.names();
    EXPECT_EQ(cattree::CanDeleteCategory(Sql(), bread), c.refusal);
    // DeleteNode makes the check itself and throws, so a caller cannot get past it by not asking
    // CanDeleteCategory first.
    EXPECT_THROW(Edit([&](const QSqlDatabase& db) { cattree::DeleteNode(db, bread); }), ECategoryRefused);
    EXPECT_EQ(NameOf(bread), "BREAD");
  }
  ExecSql(Sql(), "delete from PRODUCT");
  Edit([&](const QSqlDatabase& db) { cattree::DeleteNode(db, bread); });
  EXPECT_EQ(Tree(), QStringList{"FOOD"});
  EXPECT_EQ(cattree::CanDeleteCategory(Sql(), bread), "Category Not found");
}

TEST_F(CategoryTreeTest, MakeAllLowerCaseStampsEveryProductAndLeavesWeighedLines) {
  const int food = Node("FOOD", 1);
  Node("Bread", 2, food);
  ExecSql(Sql(), "update CATEGORY set GROUPEDBY = 'Baked'");
  Product("Loaf", "Bread");
  // No node is called misc, and it is in lower case already, yet the product is stamped in the
  // first pass and becomes MISC in the second.
  Product("Odd", "misc");
  Sold("PRODUCTSSOLD", "BREAD");
  Sold("PRODUCTSSOLDTEMP", "Bread");
  Beans("BREAD");
  Edit([](const QSqlDatabase& db) { cattree::ChangeCaseOfAll(db, false, kNow); });
  EXPECT_EQ(Tree(), (QStringList{"bread", "food"}));
  EXPECT_EQ(Column("CATEGORY", "GROUPEDBY"), (QStringList{"baked", "baked"}));
  EXPECT_EQ(Column("PRODUCT", "CATEGORIE"), (QStringList{"bread", "misc"}));
  EXPECT_EQ(Scalar("select count(*) from PRODUCT where LOGDATE = ?", {kNow}).toInt(), 2);
  EXPECT_EQ(Column("PRODUCTSSOLD", "CATEGORIE"), QStringList{"bread"});
  EXPECT_EQ(Column("PRODUCTSSOLDTEMP", "CATEGORIE"), QStringList{"bread"});
  EXPECT_EQ(Column("BEANSSOLD", "CATEGORY"), QStringList{"BREAD"});
  Edit([](const QSqlDatabase& db) { cattree::ChangeCaseOfAll(db, true, kNow); });
  EXPECT_EQ(Tree(), (QStringList{"BREAD", "FOOD"}));
  EXPECT_EQ(Column("PRODUCT", "CATEGORIE"), (QStringList{"BREAD", "MISC"}));
}

TEST_F(CategoryTreeTest, AFailureAfterTheNodesRenameLeavesNodeProductsAndSoldLinesAsTheyWere) {
  const int food = Node("FOOD", 1);
  const int snacks = Node("SNACKS", 2, food);
  Product("Crisps", "SNACKS");
  Sold("PRODUCTSSOLD", "SNACKS");
  Sold("PRODUCTSSOLDTEMP", "SNACKS");
  // Commits the starting rows, so undoing the failed edit returns to them instead of removing them
  // as well.
  Commit();
  // The sold lines' update fails once the node and the products are written.
  ExecSql(Sql(), "create exception E_TEST_FAIL 'injected failure'");
  Commit();
  // Fires for each row the rename updates in this table, so the SNACKS line added above is needed.
  // Without a matching row the rename would go through.
  ExecSql(Sql(), "create trigger T_TEST_FAIL for PRODUCTSSOLDTEMP before update as begin exception E_TEST_FAIL; end");
  Commit();
  EXPECT_THROW(Edit([&](const QSqlDatabase& db) { cattree::RenameNode(db, snacks, "SNACKS", "CHIPS", kNow); }),
               platform::Exception);
  EXPECT_EQ(NameOf(snacks), "SNACKS");
  EXPECT_EQ(Column("PRODUCT", "CATEGORIE"), QStringList{"SNACKS"});
  EXPECT_EQ(Scalar("select count(*) from PRODUCT where LOGDATE = ?", {kEarlier}).toInt(), 1);
  EXPECT_EQ(Column("PRODUCTSSOLD", "CATEGORIE"), QStringList{"SNACKS"});
  EXPECT_EQ(Column("PRODUCTSSOLDTEMP", "CATEGORIE"), QStringList{"SNACKS"});
}

}  // namespace
