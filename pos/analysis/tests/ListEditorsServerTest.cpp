// The flat lists through a database server, as at a back-office PC beside the tills: two PCs adding the
// same ledger account or make at once leave one row, the later one told the name exists; a server lost
// part-way through an add leaves no row and the next try adds it.
#include <QtCore/QThread>
#include <gtest/gtest.h>
#include <atomic>

#include "pos/analysis/ListEditors.h"
#include "pos/analysis/tests/CategoryFixture.h"
#include "pos/stockservices/tests/StockFixture.h"
#include "shared/FDConnection.h"

namespace {

using namespace cattest;

class ListEditorsServerTest : public CategoryTest {
protected:
  void SetUp() override {
    CategoryTest::SetUp();
    Server = MoveToPrivateServer();
    Path = Server->ServerPath(DbPath);
  }
  int Committed(const QString& sql) { return stocktest::CommittedOn(Path, sql).toInt(); }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  QString Path;
};

TEST_F(ListEditorsServerTest, TwoPcsAddingTheSameNameLeaveOneRow) {
  const struct {
    const char* list;
    std::function<void(const QSqlDatabase&)> add;
    const char* count;
  } cases[] = {
      {"ledger account", [](const QSqlDatabase& db) { listedit::AddAccount(db, "RENT", "EXPENSE", -1, "yes"); },
       "select count(*) from EXPENSECAT where upper(EXPENSECAT) = 'RENT'"},
      {"make", [](const QSqlDatabase& db) { listedit::AddMake(db, "ACME"); },
       "select count(*) from MAKER where upper(PRODUCER) = 'ACME'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    // The other PC adds the name and holds its transaction a while; this one adds it meanwhile.
    std::atomic<bool> held{false};
    std::string otherError;
    std::unique_ptr<QThread> other(QThread::create([&] {
      try {
        auto till = testsupport::OpenTill(Path);
        RunWriteUnit(till->QueltoDBConnection, till->MainTransaction, [&](const QSqlDatabase& db) {
          c.add(db);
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
    QString refused;
    try {
      Edit(c.add);
    } catch (const listedit::EListRefused& e) {
      refused = e.Message();
    }
    other->wait(60000);
    EXPECT_EQ(otherError, "");
    EXPECT_EQ(refused, QString(c.list == std::string("make") ? "ACME" : "RENT") + " already exists!");
    EXPECT_EQ(Committed(c.count), 1);
  }
}

TEST_F(ListEditorsServerTest, AServerLostMidAddLeavesNoRowAndTheNextTryAddsIt) {
  // Another PC holds the company row, so the add waits for its turn; then the server goes.
  stocktest::TOtherTill holder(Path, "update YOURINFO set COMPANY = COMPANY where YOURKEY = 1", 5000);
  holder.Start();
  std::unique_ptr<QThread> killer(QThread::create([this] {
    QThread::msleep(800);
    Server->Kill();
  }));
  killer->start();
  EXPECT_THROW(Edit([](const QSqlDatabase& db) { listedit::AddSupplier(db, "HARBOUR FISH"); }), ELinkLost);
  killer->wait();
  EXPECT_NE(holder.Finish(), "") << "the other till lost its link too";
  Server->Restart();
  EXPECT_EQ(Committed("select count(*) from SUPPLIER where COMPANYNAME = 'HARBOUR FISH'"), 0);

  Edit([](const QSqlDatabase& db) { listedit::AddSupplier(db, "HARBOUR FISH"); });
  EXPECT_EQ(Committed("select count(*) from SUPPLIER where COMPANYNAME = 'HARBOUR FISH' and STDATE = '31'"), 1);
}

}  // namespace
