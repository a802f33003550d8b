// Staging products for the exchange file through a database server: a lost server is told as such with
// nothing staged, and the export run again once it is back stages every row once.
#include <gtest/gtest.h>

#include "pos/purchasing/ExchangeFile.h"
#include "pos/purchasing/tests/ExchangeFixture.h"
#include "pos/purchasing/tests/GoodsRegisterFixture.h"
#include "shared/FDConnection.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

class ExchangeExportServerTest : public goodsregister::GoodsRegisterTest {
protected:
  void SetUp() override {
    GoodsRegisterTest::SetUp();
    ExecSql(Sql(), "update PRODUCT set CATEGORIE = 'BAKERY' where PRODUCTID in (1, 2)");
    for (auto [id, product] : {std::pair{1, 1}, {2, 2}})
      ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (?, ?, 1)", {id, product});
    exchangetest::RaiseStoreKeys(Sql());
    Commit();
    Server = MoveToPrivateServer();
    Path = Server->ServerPath(DbPath);
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  QString Path;
};

TEST_F(ExchangeExportServerTest, ALostServerStagesNothingAndTheRetryStagesEveryRowOnce) {
  testsupport::ScopedDialogs dialogs;
  Server->Kill();
  // "Unable to export file." with the lost link's reason.
  dialogs->ExpectMessage(QString::fromLatin1(kLostLinkMessage));
  EXPECT_FALSE(Form->ExportProducts({1, 2}));
  EXPECT_EQ(dialogs->Pending(), 0u);

  Server->Restart();
  EXPECT_EQ(stocktest::CommittedOn(Path, "select count(*) from PORTITEMS").toInt(), 0);
  dialogs->ExpectSaveFile(QString());  // cancelled: the staged rows stay for the next export
  EXPECT_TRUE(Form->ExportProducts({1, 2}));
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(stocktest::CommittedOn(Path, "select count(*) from PORTITEMS where PORTGROUP = 'PRODUCTS EXPORTED'").toInt(), 2);
}

}  // namespace
