// The customer slip of a tablet order, the menu's Print and Sync commands and closing an order: the slip's
// texts as the print request sends them to a scripted local server.
#include <QtCore/QJsonArray>

#include "platform/Clock.h"
#include "shared/LocalServerEndpoint.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "warehouse/tablet/DMPOS.h"
#include "warehouse/tablet/TabletSlip.h"
#include "warehouse/tests/WarehouseFixture.h"

namespace {

using namespace warehouse;

struct SlipHost : ISlipHost {
  TDM1& Dm;
  int OTID = 0, Previous = 0, NewTs = 0, Saves = 0, MenusClosed = 0, CloudJobs = 0;
  bool Cloud = false, RealTime = true, Empty = false, CloudQueued = false, Busy = false;
  RSlipScreen Screen;
  explicit SlipHost(TDM1& dm) : Dm(dm) {
    Screen.TotalLabel = "40.00";
    Screen.Table_Vat = platform::Currency::FromString(u"5.22");
    Screen.ServerTableNum = "T9";
    Screen.ServerName = "Ann";
    Screen.POSLocation = "Patio";
  }
  TDM1& DM() override { return Dm; }
  bool SaveButton(bool) override { return ++Saves; }
  void NewT() override { ++NewTs; }
  int OpenTableID() const override { return OTID; }
  int PreviousOpenTableID() const override { return Previous; }
  bool LinesEmpty() const override { return Empty; }
  bool CloudMode() const override { return Cloud; }
  bool RealTimeSync() const override { return RealTime; }
  RSlipScreen& SlipScreen() override { return Screen; }
  void ShowBusy(bool on) override { Busy = on; }
  void CloseMenu() override { ++MenusClosed; }
  bool Check_Status_andSync(const QString& job, const QString&) override {
    CloudJobs += job == "items sold";
    return CloudQueued;
  }
};

class TabletSlipTest : public whtest::WarehouseTest {
protected:
  void SetUp() override {
    WarehouseTest::SetUp();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 12, 30), QTime(14, 5, 9)));
    Peer = testsupport::FakeLocalServerTls(LocalServerPasswordSetting());
    WriteSettings(QString("[Settings]\nVoskSync=0\nPOSSync=1\n[Server]\nIP=127.0.0.1\nPORT=%1\n[UserLocal]\nUserID=1\n"
                          "[AppSettings]\nSavedIP=yes\n")
                      .arg(Peer->Port()));
    Form = Start();
    DM.fMainForm = Form.get();
    DM.fUserName = "Ann Smith";
    DM.Make_Connection(Form->fDoc_FilePath + "QueltoPosData.sqlite");
    DM.Exec("update YOURINFO set COMPANY = 'Quelto Cafe', EMAIL = 'cafe@example.com', CELL = '082 555', "
            "PHYSICALADDRESS = '1 Main Road', VAT = '15' where YOURKEY = 1");
    DM.Exec("insert into USERS (USERID, FIRSTNAME) values (1, 'Ann')");
    // Order 5: 2 x Coke at 15.00 and 1 x "Tea, hot" at 10.00, not tendered yet.
    DM.Exec("insert into OPENTABLETEMP (OPENTABLEID, COMMENT, INVREF, USERID, TABLENUMBER) values (5, 'open', 0, 1, 'T9')");
    DM.Exec("insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, RETAILPRICE) values "
            "(1, 6, 'Coke', 15), (2, 7, 'Tea, hot', 10)");
    DM.Exec("insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, COMMENT) values "
            "(1, 5, 1, 2, 30, 'open'), (2, 5, 2, 1, 10, 'open')");
    DM.CommitWork();
  }
  void TearDown() override {
    Settle();
    platform::Clock::Reset();
  }
  void Settle() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->AniIndicator1->isVisibleTo(Form.get()); }, 20000));
  }
  // The slips the server received, once `count` of them came (requests run side by side).
  QList<testsupport::FakeServerMethodPeer::Call> Slips(int count) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return Peer->CallsOf("Print_DLL_App_Receipt").size() >= count; }, 20000));
    Settle();
    return Peer->CallsOf("Print_DLL_App_Receipt");
  }
  QString Comment(int id) { return DM.Scalar("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id}).toString(); }

  std::unique_ptr<testsupport::FakeServerMethodPeer> Peer;
  std::unique_ptr<TTabbedwithNavigationForm> Form;
  TDM1 DM;
  SlipHost Host{DM};
};

TEST_F(TabletSlipTest, TheSlipOfAnUntenderedOrder) {
  RTabletSlip slip;
  ASSERT_TRUE(BuildSlip(DM, 5, Host.Screen, slip));
  EXPECT_EQ(slip.ProductList, "1=2 Coke 15.00,\"1=1 Tea, hot 10.00\",");
  EXPECT_EQ(Host.Screen.TenderAmount, "Tender: 0.00") << "the header's total, which only the tender writes";
  EXPECT_EQ(Host.Screen.Change, "Change: 0");
  EXPECT_EQ(slip.Header,
            "Company=Quelto Cafe,Email=cafe@example.com,Cell=082 555,Adress=1 Main Road,Title=TAX INVOICE,"
            "Date=30/12/2026 14:05:09,Total=40.00,VAT=5.22,Amount=Tender: 0.00,Change=Change: 0,ServedBy=Ann Smith,"
            "ItemCount=3,TaxTotal=Total 40.00,TaxVAT=VAT @ 15% 5.22,InvoiceNo=5,Comment=Thank you for your support");
  // A tendered order keeps the tender's texts; the header's total is what a tendered order shows.
  DM.Exec("update OPENTABLETEMP set TOTAL = 40 where OPENTABLEID = 5");
  Host.Screen.TenderAmount.clear();
  ASSERT_TRUE(BuildSlip(DM, 5, Host.Screen, slip));
  EXPECT_EQ(Host.Screen.TenderAmount, "Tender: 40.00");
  Host.Screen.TenderAmount = "Tender: 50.00";
  Host.Screen.Change = "Change: 10.00";
  ASSERT_TRUE(BuildSlip(DM, 5, Host.Screen, slip));
  EXPECT_TRUE(slip.Header.contains(",Amount=Tender: 50.00,Change=Change: 10.00,"));
  // No company record: no header; an order without lines: no slip.
  DM.Exec("delete from YOURINFO");
  ASSERT_TRUE(BuildSlip(DM, 5, Host.Screen, slip));
  EXPECT_EQ(slip.Header, "");
  EXPECT_FALSE(BuildSlip(DM, 6, Host.Screen, slip));
}

TEST_F(TabletSlipTest, PrintSendsTheSlipOfTheOrderOrOfThePreviousOne) {
  // Nothing saved, no previous order.
  Dialogs->ExpectMessage(kSaveBeforePrinting);
  PrintCommand(Host);
  EXPECT_EQ(Host.Saves, 1) << "a save point first";
  EXPECT_EQ(Host.MenusClosed, 1);
  EXPECT_TRUE(Slips(0).isEmpty());

  Host.Previous = 5;
  Dialogs->ExpectMessage(kPrintingPrevious);
  PrintCommand(Host);
  Host.OTID = 5;
  PrintCommand(Host);
  const auto slips = Slips(2);
  ASSERT_EQ(slips.size(), 2);
  const QJsonArray& s = slips[0].Sent;
  EXPECT_EQ(s[0].toString(), kShippedClientPassword);
  EXPECT_FALSE(s[1].toBool()) << "the slip prints, it is not previewed";
  EXPECT_EQ(s[2].toString(), "Quelto Cafe");
  EXPECT_EQ(s[3].toString(), "cafe@example.com\r\n082 555\r\n1 Main Road");
  EXPECT_EQ(s[5].toString(), "30/12/2026 14:05:09");
  EXPECT_EQ(s[6].toString(), "2 Coke 15.00\r\n1 Tea, hot 10.00\r\n");
  EXPECT_EQ(s[7].toString(), "Total: 40.00\r\nVAT: 5.22\r\n\r\nTender: 0.00\r\nChange: 0");
  EXPECT_EQ(s[8].toString(), "ServedBy: Ann Smith\r\nItem Count: 3\r\nVAT @ 15% 5.22\r\nINV: 5\r\n\r\n"
                             "Thank you for your support");
  // An order without lines prints nothing.
  Host.OTID = 6;
  PrintCommand(Host);
  EXPECT_EQ(Slips(2).size(), 2);
}

TEST_F(TabletSlipTest, SyncByMode) {
  // Real time with an empty order: said, and the order and the menu stay.
  Host.Empty = true;
  Dialogs->ExpectMessage(kNothingToSync);
  EXPECT_FALSE(SyncCommand(Host));
  EXPECT_EQ(Host.NewTs, 0);
  EXPECT_EQ(Host.Saves, 0);
  // Cloud mode: the job is asked for and the order stays; said only when the job was queued.
  Host.Cloud = true;
  EXPECT_TRUE(SyncCommand(Host));
  Host.CloudQueued = true;
  Dialogs->ExpectMessage(kSentToVosk);
  EXPECT_TRUE(SyncCommand(Host));
  EXPECT_EQ(Host.CloudJobs, 2);
  EXPECT_EQ(Host.NewTs, 0);
  EXPECT_FALSE(Host.Busy);
  // Local server without real time: every closed sale not sent yet, then a new order.
  Host.Cloud = false;
  Host.RealTime = false;
  Dialogs->ExpectMessage(kSyncIsDone);
  EXPECT_TRUE(SyncCommand(Host));
  EXPECT_EQ(Host.NewTs, 1);
  EXPECT_FALSE(Host.Busy);
}

TEST_F(TabletSlipTest, OnlyAnOpenOrderCloses) {
  struct RCase {
    const char* name;
    int id;
    bool blocked, prompt, result;
    int messages;
  } cases[] = {{"open", 5, false, true, true, 0},     {"closed already", 5, false, true, false, 1},
               {"silent", 5, false, false, false, 0}, {"no order", 0, false, true, false, 0},
               {"missing", 77, false, true, false, 1}, {"blocked screen", 5, true, true, false, 1}};
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < c.messages; ++i) Dialogs->ExpectMessage(kClosedForEditing);
    EXPECT_EQ(Closed_The_Sale(DM, c.id, c.prompt, c.blocked), c.result);
  }
  EXPECT_EQ(Comment(5), "closed");
  DM.Rollback();
  EXPECT_EQ(Comment(5), "closed") << "committed";
  EXPECT_FALSE(DM.Scalar("select LASTUPDATE from OPENTABLETEMP where OPENTABLEID = 5").isNull());
}

}  // namespace
