#pragma once
// The tablet's sale screen in real-time mode against a scripted local server over TLS: the app started on
// its settings, a fresh tablet file with the company, one user and the test's products, the screen shown.
#include <QtTest/QTest>

#include "platform/Clock.h"
#include "shared/LocalServerEndpoint.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "warehouse/tablet/PosForm.h"
#include "warehouse/tablet/tests/TabletOrderFixture.h"
#include "warehouse/tests/WarehouseFixture.h"

namespace tablettest {

class SaleScreenPeerTest : public whtest::WarehouseTest {
protected:
  // The test's own products and buttons, put in before the screen opens.
  virtual void AddStock() = 0;

  void SetUp() override {
    WarehouseTest::SetUp();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 2), QTime(12, 0, 0)));
    Peer = testsupport::FakeLocalServerTls(LocalServerPasswordSetting());
    WriteSettings(QString("[Settings]\nVoskSync=0\nPOSSync=1\n[Server]\nIP=127.0.0.1\nPORT=%1\n[UserLocal]\n"
                          "UserID=1\nName=Ann Lee\n[AppSettings]\nSavedIP=yes\n")
                      .arg(Peer->Port()));
    App = Start();
    DM.fMainForm = App.get();
    DM.f_Applocation = App->fDoc_FilePath;
    DM.fUserID = 1;
    DM.fUserName = "Ann Lee";
    DM.Make_Connection(App->fDoc_FilePath + "QueltoPosData.sqlite");
    DM.Exec("update YOURINFO set VAT = 15, COMPANY = 'Quelto Cafe' where YOURKEY = 1");
    DM.Exec("insert into USERS (USERID, FIRSTNAME) values (1, 'Ann')");
    AddStock();
    DM.CommitWork();
    Pos = std::make_unique<warehouse::TPosForm>(DM);
    Pos->fSyncVosk_or_POS = false;
    Pos->RealTimeSync = true;
  }
  void TearDown() override {
    // The last hand-over finishes before the screen goes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !App->AniIndicator1->isVisibleTo(App.get()); }, 20000));
    Pos.reset();
    platform::Clock::Reset();
  }
  QList<testsupport::FakeServerMethodPeer::Call> Calls(const QString& method, int count) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return Peer->CallsOf(method).size() >= count; }, 20000));
    return Peer->CallsOf(method);
  }

  std::unique_ptr<testsupport::FakeServerMethodPeer> Peer;
  std::unique_ptr<warehouse::TTabbedwithNavigationForm> App;
  warehouse::TDM1 DM;
  std::unique_ptr<warehouse::TPosForm> Pos;
};

}  // namespace tablettest
