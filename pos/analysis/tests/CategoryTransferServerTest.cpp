// A department move through a database server, as at a back-office PC beside the tills: a server lost
// part-way through leaves every row as it was, and the next try moves the whole department.
#include <QtCore/QThread>
#include <gtest/gtest.h>

#include "pos/analysis/CategoryTreeTransfer.h"
#include "pos/analysis/tests/CategoryFixture.h"
#include "pos/stockservices/tests/StockFixture.h"
#include "shared/FDConnection.h"

namespace {

using namespace cattest;

class CategoryTransferServerTest : public CategoryTest {
protected:
  void SetUp() override {
    CategoryTest::SetUp();
    Food = Node("FOOD", 1);
    Beverages = Node("BEVERAGES", 1);
    const int bread = Node("BREAD", 2, Food);
    Node("RYE", 3, bread);
    // A sub-category straight under FOOD that another department's group was left on: only the move's
    // second step, the change of parent, reaches it.
    ExecSql(Sql(),
            "insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP, CASHOFFCAT) values (-1, 'ODD', 3, ?, ?, "
            "false)",
            {Food, Beverages});
    Commit();
    Server = MoveToPrivateServer();
    Path = Server->ServerPath(DbPath);
  }
  QString Tree() {
    return stocktest::CommittedOn(Path,
                                  "select list(R, ',') from (select CATEGORY || ':' || CATTYPE || '/' || SUBID || '/' || "
                                  "CATGROUP as R from CATEGORY order by CATEGORY)")
        .toString();
  }
  int Food = 0, Beverages = 0;
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  QString Path;
};

TEST_F(CategoryTransferServerTest, AServerLostPartWayThroughADepartmentMoveLeavesEveryRowAsItWas) {
  const QString before = Tree();
  // Another till holds ODD, so the move waits there with its first step done; then the server goes.
  stocktest::TOtherTill holder(Path, "update CATEGORY set GROUPEDBY = 'HELD' where CATEGORY = 'ODD'", 5000);
  holder.Start();
  std::unique_ptr<QThread> killer(QThread::create([this] {
    QThread::msleep(800);
    Server->Kill();
  }));
  killer->start();
  EXPECT_THROW(Edit([&](const QSqlDatabase& db) { cattree::DropNode(db, Food, Beverages); }), ELinkLost);
  killer->wait();
  EXPECT_NE(holder.Finish(), "") << "the other till lost its link too";
  Server->Restart();
  EXPECT_EQ(Tree(), before);

  Edit([&](const QSqlDatabase& db) { cattree::DropNode(db, Food, Beverages); });
  EXPECT_EQ(stocktest::CommittedOn(Path, "select count(*) from CATEGORY where CATEGORYID <> " + QString::number(Food) +
                                             " and (SUBID = " + QString::number(Food) +
                                             " or CATGROUP = " + QString::number(Food) + ")")
                .toInt(),
            0);
  EXPECT_EQ(stocktest::CommittedOn(Path, "select SUBID from CATEGORY where CATEGORY = 'ODD'").toInt(), Beverages);
}

}  // namespace
