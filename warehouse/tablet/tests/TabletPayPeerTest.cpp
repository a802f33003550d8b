// A tablet sale paid with the print switch on, against a scripted local server: the slip goes to the
// store's printer with the tender and change, and the closed sale is handed over in real time.
#include <QtTest/QTest>

#include "shared/LocalServerEndpoint.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "warehouse/tablet/PosForm.h"
#include "warehouse/tablet/TenderUnit.h"
#include "warehouse/tablet/tests/TabletOrderFixture.h"
#include "warehouse/tests/WarehouseFixture.h"

namespace {

class TabletPayPeerTest : public whtest::WarehouseTest {
protected:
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
    tablettest::AddProduct(DM, 1, "Platter", "150.00", "40.00");
    DM.CommitWork();
    Pos = std::make_unique<warehouse::TPosForm>(DM);
    Pos->fSyncVosk_or_POS = false;
    Pos->RealTimeSync = true;
    Pos->Print_Active = true;
    Pos->show();
  }
  void TearDown() override {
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

TEST_F(TabletPayPeerTest, APaidSalePrintsItsSlipWithTheChangeAndGoesToTheStore) {
  Pos->ServerTableNum = "T1";
  Pos->Add_Product_To_Sale(1, 1, -1, "", "Platter", 1);
  Pos->PayImage->click();
  warehouse::TTenderForm& f = warehouse::TTenderForm::Of(*Pos);
  ASSERT_TRUE(f.Switch5->isChecked()) << "the print switch follows the printer setting";
  f.Tender.fFocused = "cash";
  for (const char* k : {"2", "0", "0"}) f.KeypadPress(k);
  Dialogs->ExpectMessage("Sale Closed");
  f.PayButton->click();
  const int id = Pos->previous_opentable_ID;
  ASSERT_NE(id, 0);
  const auto slips = Calls("Print_DLL_App_Receipt", 1);
  ASSERT_EQ(slips.size(), 1);
  EXPECT_EQ(slips[0].Sent[2].toString(), "Quelto Cafe");
  EXPECT_TRUE(slips[0].Sent[6].toString().contains("Platter 150.00")) << slips[0].Sent[6].toString().toStdString();
  const QString totals = slips[0].Sent[7].toString();
  EXPECT_TRUE(totals.contains("Tender: " + platform::Currency(200).FormatCurrency())) << totals.toStdString();
  EXPECT_TRUE(totals.contains("Change: " + platform::Currency(50).FormatCurrency())) << totals.toStdString();
  const auto uploads = Calls("Upload_CSV_Data", 1);
  ASSERT_EQ(uploads.size(), 1);
  EXPECT_EQ(uploads[0].Sent[4].toString(), "pos");
  EXPECT_TRUE(Pos->NewTableFlag);
}

}  // namespace
