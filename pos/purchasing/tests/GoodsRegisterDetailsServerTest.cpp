// The export list's "Remove" and the statement date through a database server: a server that goes away is
// a clear message with nothing changed, and the same command works once it is back.
#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/purchasing/tests/GoodsRegisterFixture.h"
#include "pos/settings/SelectDateU.h"
#include "shared/FDConnection.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace goodsregister;

class GoodsRegisterDetailsServerTest : public GoodsRegisterTest {
protected:
  void SetUp() override {
    GoodsRegisterTest::SetUp();
    ExecSql(Sql(), "update GOODSRECIEVED set PORTSTATUS = 'EXPORT' where GOODSID in (1, 2)");
    Commit();
    Server = MoveToPrivateServer();
    Path = Server->ServerPath(DbPath);
  }
  QString Committed(const QString& sql) { return stocktest::CommittedOn(Path, sql).toString().trimmed(); }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  QString Path;
};

TEST_F(GoodsRegisterDetailsServerTest, ALostServerLeavesTheLineOnTheListUntilItIsBack) {
  TGoodsRecievedForm f;
  f.DoFormShow();
  f.LoadExportList();
  ASSERT_EQ(Show(f.ExportData, {"GoodsID"}), (QStringList{"1", "2"}));
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(kLostLinkMessage);
    f.RemoveExportClick();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  // Show works with the server down because the list's rows are held in memory; the stored status
  // can be read only after Restart.
  EXPECT_EQ(Show(f.ExportData, {"GoodsID"}), (QStringList{"1", "2"})) << "the list stays as it was";
  Server->Restart();
  EXPECT_EQ(Committed("select PORTSTATUS from GOODSRECIEVED where GOODSID = 1"), "EXPORT");
  f.RemoveExportClick();
  EXPECT_EQ(Committed("select PORTSTATUS from GOODSRECIEVED where GOODSID = 1"), "NONE");
  EXPECT_EQ(Show(f.ExportData, {"GoodsID"}), QStringList{"2"});
}

TEST_F(GoodsRegisterDetailsServerTest, ALostServerKeepsTheStatementDateAsItWas) {
  TGoodsRecievedForm f;
  f.DoFormShow();
  f.SupplierBox->setCurrentIndex(f.SupplierBox->findData(kAcme));
  const QString label = f.StLabel->text();
  // The same picker answer serves both runs: 25 March is picked, and the supplier's row ends up
  // with the day alone, "25".
  const auto pick = [](platform::Form& d) {
    static_cast<TSelectDateForm&>(d).StartDate = QDateTime(QDate(2026, 3, 25), QTime(0, 0));
    return int(platform::mrOk);
  };
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    // The picker opens even with the link lost; the message follows its OK, when the day is to be
    // stored.
    dialogs->ExpectModal("TSelectDateForm", pick).ExpectMessage(kLostLinkMessage);
    f.EditStDate();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(f.StLabel->text(), label);
  Server->Restart();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TSelectDateForm", pick);
    f.EditStDate();
  }
  EXPECT_EQ(Committed("select STDATE from SUPPLIER where SUPPLIERID = 1"), "25");
}

}  // namespace
