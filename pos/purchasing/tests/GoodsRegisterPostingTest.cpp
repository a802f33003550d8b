// "Upload invoice" on a fixture store: lines posted once each, line by line, whatever is pressed twice; the
// cost warning; and the hand-over to the cloud: one invoice's GUID, and the printed invoice as a
// notification to the fake cloud on 127.0.0.1.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "pos/fiscal/InvoiceNotify.h"
#include "pos/purchasing/tests/GoodsRegisterCorrectionsFixture.h"
#include "testsupport/FakeServerMethodPeer.h"

namespace {

using namespace goodsregister;
using stocktest::M;

class GoodsRegisterPostingTest : public CorrectionsTest {
protected:
  // Five lines of UP-1 not posted yet: 1 to 5 croissants at 5 each.
  void FiveUnposted() {
    // The quantities 1 to 5 add up to 15, so a stock of 20 ends at 35 when each line is posted
    // once, and a line posted twice or left out shows in the figure.
    for (int i = 1; i <= 5; ++i) Line(100 + i, "UP-1", 1, "Croissant", i, "5", false, false);
    Commit();
  }
  // Queues Yes for the first count - 1 questions and the given answer for the last one. Answer(d,
  // 3, mrNo) gives Yes, Yes, No; a count of 1 queues just the last answer.
  static void Answer(testsupport::ScriptedDialogs& d, int count, int last = platform::mrYes) {
    for (int i = 1; i < count; ++i) d.ExpectMessage("Upload Croissant cost and update the stock qty", platform::mrYes);
    d.ExpectMessage("Upload Croissant cost and update the stock qty", last);
  }
  QString Posted() {
    // The inner select sorts the rows before list() joins them, which keeps the text comparable.
    // Ids above 100 are the tests' own lines, so the fixture's rows stay out.
    return Scalar("select list(GOODSID || ':' || UPLOAD, ' ') from (select GOODSID, UPLOAD from GOODSRECIEVED "
                  "where GOODSID > 100 order by GOODSID)")
        .toString();
  }
};

TEST_F(GoodsRegisterPostingTest, NoOnTheThirdLinePostsTheFirstTwoAndAnotherPressPostsEachLineOnce) {
  FiveUnposted();
  auto f = OnInvoice("UP-1");
  ASSERT_EQ(f->GoodsData.RecordCount(), 5);
  testsupport::ScopedDialogs dialogs;
  Answer(*dialogs, 3, platform::mrNo);
  f->Uploadinvoice2Click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  // The No ends the walk: 104 and 105 are not asked for, and what was posted before it stays
  // posted.
  EXPECT_EQ(Posted(), "101:TRUE 102:TRUE 103:FALSE 104:FALSE 105:FALSE");
  EXPECT_EQ(Qty(1), 23);
  EXPECT_EQ(Scalar("select QUANTITYTOTAL from PRODUCT where PRODUCTID = 1").toDouble(), 2);
  EXPECT_EQ(Cost(1), M("5"));
  // Equality with the clock works because the fixture's clock stands still; a running one would
  // have moved on since the posting.
  EXPECT_EQ(Col("DATALASTUPDATED", 102).toDateTime(), platform::Clock::Now());
  EXPECT_EQ(Lines("NOTES", "NOTES like '%Update_Product_FromInv'").size(), 4) << "before and after, per line";

  Answer(*dialogs, 3);
  f->Uploadinvoice2Click();  // asks only for the three left
  EXPECT_EQ(Posted(), "101:TRUE 102:TRUE 103:TRUE 104:TRUE 105:TRUE");
  EXPECT_EQ(Qty(1), 35);
  f->Uploadinvoice2Click();  // nothing left: no question, nothing moves
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(Qty(1), 35);
  // Two notes for each of the five lines; the third press added none.
  EXPECT_EQ(Lines("NOTES", "NOTES like '%Update_Product_FromInv'").size(), 10);
}

TEST_F(GoodsRegisterPostingTest, ACostAboveTheRetailPriceWarnsAndIsPostedAndLinesPostedAtCaptureAreSkipped) {
  Line(101, "UP-2", 1, "Croissant", 2, "4", false, true);  // posted when it was captured
  Line(102, "UP-2", 0, "Delivery", 1, "9", false, false);   // nothing to post to
  Line(103, "UP-2", 1, "Croissant", 2, "19", false, false);  // 20 with VAT is 17.39 without
  Commit();
  auto f = OnInvoice("UP-2");
  testsupport::ScopedDialogs dialogs;
  // Three lines but one question, for 103: a line already posted and a line without a product are
  // passed over silently.
  Answer(*dialogs, 1);
  // The warning comes after the Yes and does not stop the posting; cost and stock below have both
  // changed.
  dialogs->ExpectMessage("The cost is more than the retail price: Croissant");
  f->Uploadinvoice2Click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(Qty(1), 22);
  EXPECT_EQ(Cost(1), M("19"));
  // The delivery line is skipped, not marked as posted.
  EXPECT_FALSE(Col("UPLOAD", 102).toBool());
}

TEST_F(GoodsRegisterPostingTest, PostingNeedsItsRightAndTheLinesView) {
  FiveUnposted();
  testsupport::ScopedDialogs dialogs;
  auto headers = std::make_unique<TGoodsRecievedForm>();
  headers->DoFormShow();
  // Pressed while the user still has the right, so the silence is due to the headers view and not
  // to a refusal.
  headers->Uploadinvoice2Click();  // headers: nothing to post
  auto f = OnInvoice("UP-1");
  Form->The_UserID = backoffice::kNobody;
  dialogs->ExpectInput("Enter a user code that may authorise: Edit Goods Received", std::nullopt);
  f->Uploadinvoice2Click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  // The stock is unchanged although five lines were waiting, so neither press posted anything.
  EXPECT_EQ(Qty(1), 20);
}

TEST_F(GoodsRegisterPostingTest, SendToVoskActsOnlyOnALineAndSendsThatLinesDocument) {
  testsupport::ScopedDialogs dialogs;
  QStringList sent;
  const auto upload = TGoodsRecievedForm::SendSupplierInvoice;
  // The hook is static and shared by every register in the process. It is replaced by a recorder
  // here and put back at the end, so that later tests get the real one.
  TGoodsRecievedForm::SendSupplierInvoice = [&](const QString& pGuid) { sent << pGuid; };
  auto headers = std::make_unique<TGoodsRecievedForm>();
  headers->DoFormShow();
  headers->SendToVosk2Click();  // headers: not a question asked
  auto f = OnInvoice("INV-1");
  Line(101, "UP-3", 1, "Croissant", 1, "4");
  Commit();
  auto line = OnInvoice("UP-3");
  dialogs->ExpectMessage("Send this invoice to the Vosk", platform::mrNo)
      .ExpectMessage("Send this invoice to the Vosk", platform::mrYes);
  line->SendToVosk2Click();
  line->SendToVosk2Click();
  EXPECT_EQ(sent, QStringList{"{GUID-UP-3}"}) << "only the Yes sends, that line's document";
  dialogs->ExpectMessage("Send this invoice to the Vosk", platform::mrYes)
      .ExpectMessage("Unable to read data - try to refine the search");
  f->SendToVosk2Click();  // the fixture's lines carry no GUID
  EXPECT_EQ(dialogs->Pending(), 0u);
  // The Yes was given, but without a GUID there is no document to name, so the message appears and
  // the hook is not called again.
  EXPECT_EQ(sent.size(), 1);
  TGoodsRecievedForm::SendSupplierInvoice = upload;
}

// The printed invoice goes to the cloud as a "purchaseOrder" notification and its file is deleted after.
class GoodsRegisterReportTest : public CorrectionsTest {
protected:
  void SetUp() override {
    CorrectionsTest::SetUp();
    ExecSql(Sql(), "update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-1', COMPANY = 'Corner Shop' where YOURKEY = 1");
    Commit();
    Peer = testsupport::FakeCloudPeer(Certificates);
    Peer->Reply("SendNotifications", {"-101;Sent"});
    // These settings lead the notification code to the fake peer: its port on this machine, and
    // the CA file against which the peer's test certificate can be verified.
    platform::IniFile ini(Home.Path("files/settings.ini"));
    ini.WriteString("server", "ip", "localhost");
    ini.WriteString("server", "port", QString::number(Peer->Port()));
    ini.WriteString("server", "cafile", Certificates.CaFile());
    Form->theApplocation = Home.Folder();
    fiscal::InstallNotifications();
  }
  void TearDown() override {
    // A notification still running uses the peer and the form, so it has to finish before either
    // is torn down.
    EXPECT_TRUE(QTest::qWaitFor([this] { return fiscal::TNotifications::Of(*Form).Running() == 0; }, 30000));
    Peer.reset();
    CorrectionsTest::TearDown();
  }
  // Declared before Peer and so destroyed after it; the peer is built from these certificates.
  testsupport::TestCertificates Certificates;
  std::unique_ptr<testsupport::FakeServerMethodPeer> Peer;
};

TEST_F(GoodsRegisterReportTest, TheReportIsSentAsAPurchaseOrderNotificationAndItsFileDeleted) {
  Line(101, "a/../b", 1, "Croissant", 2, "4");
  Commit();
  auto f = OnInvoice("a/../b");
  ASSERT_EQ(f->GoodsData.RecordCount(), 1);
  const QString file = f->ReportFileName();
  EXPECT_EQ(file, Home.Folder() + "temp/GoodsReceived_INVa___b_20Mar2026_103000.pdf")
      << "the typed number names no other folder";
  testsupport::ScopedDialogs dialogs;
  f->SendToVosk1Click();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Peer->CallsOf("SendNotifications").isEmpty(); }, 30000));
  // Both waits are needed, in this order. Running() is also 0 before the sending has begun, so the
  // call must be seen first; the file's deletion can be checked only after the work has ended.
  ASSERT_TRUE(QTest::qWaitFor([this] { return fiscal::TNotifications::Of(*Form).Running() == 0; }, 30000));
  const QJsonArray sent = Peer->CallsOf("SendNotifications").first().Sent;
  EXPECT_EQ(sent.at(0).toString(), "purchaseOrder");
  // The title keeps the number as typed, while the file name carries the cleaned form a___b.
  EXPECT_EQ(sent.at(1).toString(), "Corner Shop Goods received Inv a/../b");
  EXPECT_EQ(sent.at(2).toString(), " for Supplier: ACME FOODS");
  // Only the bare file name is sent, without the folder it was written to.
  EXPECT_EQ(sent.at(7).toString(), QFileInfo(file).fileName());
  EXPECT_FALSE(QFile::exists(file)) << "deleted after sending";
}

}  // namespace
