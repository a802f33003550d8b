// Renaming categories through a database server, as at a back-office PC beside the tills: two PCs renaming
// the same node leave one name that the node and its products agree on; a server lost mid-rename leaves
// nothing half-renamed and the next try works.
#include <QtCore/QThread>
#include <gtest/gtest.h>
#include <atomic>

#include "pos/analysis/tests/CategoryFixture.h"
#include "pos/stockservices/tests/StockFixture.h"
#include "shared/FDConnection.h"

namespace {

using namespace cattest;

class CategoryTreeServerTest : public CategoryTest {
protected:
  void SetUp() override {
    CategoryTest::SetUp();
    Food = Node("FOOD", 1);
    Snacks = Node("SNACKS", 2, Food);
    for (const char* name : {"Crisps", "Nuts", "Popcorn"}) Product(name, "SNACKS");
    Sold("PRODUCTSSOLD", "SNACKS");
    Sold("PRODUCTSSOLDTEMP", "SNACKS");
    Commit();
    Server = MoveToPrivateServer();
    Path = Server->ServerPath(DbPath);
  }
  QVariant Committed(const QString& sql) { return stocktest::CommittedOn(Path, sql); }
  // The names the products and sold lines carry, as another till reads them.
  QString CarriedNames() {
    return Committed("select list(distinct CATEGORIE) from (select CATEGORIE from PRODUCT union all select CATEGORIE "
                     "from PRODUCTSSOLD union all select CATEGORIE from PRODUCTSSOLDTEMP)")
        .toString();
  }
  int Food = 0, Snacks = 0;
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  QString Path;
};

TEST_F(CategoryTreeServerTest, TwoPcsRenamingTheSameNodeLeaveOneConsistentName) {
  // The other PC renames SNACKS to CRISPS and holds its transaction a while; this one renames it to CHIPS.
  std::atomic<bool> held{false};
  std::string otherError;
  std::unique_ptr<QThread> other(QThread::create([&] {
    try {
      auto till = testsupport::OpenTill(Path);
      RunWriteUnit(till->QueltoDBConnection, till->MainTransaction, [&](const QSqlDatabase& db) {
        cattree::RenameNode(db, Snacks, "SNACKS", "Crisps", kNow);
        held = true;
        QThread::msleep(700);
      });
    } catch (const std::exception& e) {
      otherError = e.what();
    }
    held = true;
  }));
  other->start();
  while (!held) QThread::msleep(10);
  bool refused = false;
  try {
    Edit([&](const QSqlDatabase& db) { cattree::RenameNode(db, Snacks, "SNACKS", "Chips", kNow); });
  } catch (const platform::Exception&) {
    refused = true;
  }
  other->wait(60000);
  EXPECT_EQ(otherError, "");
  EXPECT_TRUE(refused) << "the second rename saw the node renamed under it";
  const QString name = Committed("select CATEGORY from CATEGORY where CATEGORYID = " + QString::number(Snacks)).toString();
  EXPECT_EQ(name, "CRISPS");
  EXPECT_EQ(CarriedNames(), name);
  EXPECT_EQ(Committed("select count(*) from CATEGORY where CATEGORY in ('CHIPS', 'SNACKS')").toInt(), 0);
}

TEST_F(CategoryTreeServerTest, AServerLostMidRenameLeavesNothingHalfRenamedAndTheNextTryWorks) {
  // A till holds one of the products, so the rename waits there with the node renamed; the server goes.
  stocktest::TOtherTill holder(Path, "update PRODUCT set QUANTITY = 1 where PRODUCTNAME = 'Nuts'", 5000);
  holder.Start();
  std::unique_ptr<QThread> killer(QThread::create([this] {
    QThread::msleep(800);
    Server->Kill();
  }));
  killer->start();
  EXPECT_THROW(Edit([&](const QSqlDatabase& db) { cattree::RenameNode(db, Snacks, "SNACKS", "Chips", kNow); }),
               ELinkLost);
  killer->wait();
  EXPECT_NE(holder.Finish(), "") << "the other till lost its link too";
  Server->Restart();
  EXPECT_EQ(Committed("select CATEGORY from CATEGORY where CATEGORYID = " + QString::number(Snacks)).toString(), "SNACKS");
  EXPECT_EQ(CarriedNames(), "SNACKS");

  Edit([&](const QSqlDatabase& db) { cattree::RenameNode(db, Snacks, "SNACKS", "Chips", kNow); });
  EXPECT_EQ(Committed("select CATEGORY from CATEGORY where CATEGORYID = " + QString::number(Snacks)).toString(), "CHIPS");
  EXPECT_EQ(CarriedNames(), "CHIPS");
}

}  // namespace
