// The cloud notifications on the main form's own slots against the fake cloud on 127.0.0.1 over TLS: a
// send busy on the first slot holds up neither the second nor the third, attachments that are not there
// are dropped, and a store without a cloud sync id sends nothing.
#include "pos/sync/tests/CloudFixture.h"

namespace {

using namespace cloudtest;

class CloudNotifyTest : public CloudTest {
protected:
  void SetUp() override {
    CloudTest::SetUp();
    RememberAnn();
    Home.WriteFile("temp/sold.pdf", "%PDF-1.4 sold");
    Home.WriteFile("temp/low.csv", "code,qty\n");
    Sold = Home.Path("temp/sold.pdf");
    Low = Home.Path("temp/low.csv");
  }
  QString Sold, Low;
};

TEST_F(CloudNotifyTest, ABusyFirstSlotHoldsUpNeitherTheSecondNorTheThird) {
  // The first send goes to a cloud that never answers: its slot stays busy until the reach time-out.
  testsupport::SilentPort silent;
  ASSERT_FALSE(silent.Answers()) << "the port's queue could not be filled";
  PointAt(silent.Port());
  Form->SendServerNotifyMessage("pos_itemssold", "Stock Sold", "first", Sold, "", "", "", "", false, false, false);
  Form->SendServerNotifyMessage("pos_itemssold", "Stock Sold", "queued behind it", Sold, "", "", "", "", false, false,
                                false);
  ASSERT_TRUE(Form->fQueltoSendNotify);
  EXPECT_EQ(fiscal::TNotifications::Of(*Form).GeneralWaiting(1), 1);
  // The others go to the cloud at once and are done while the first still waits.
  PointAt(Peer->Port());
  Form->SendServerNotifyMessage_2("pos_itemssold", "Items Sold", "second", Sold, "", "", "", "", false);
  Form->SendServerNotifyMessage_3("pos_stocklow", "Stock Low", "third", Low, "", "", "", "", false);
  EXPECT_TRUE(Form->fQueltoSendNotify_2);
  EXPECT_TRUE(Form->fQueltoSendNotify_3);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Form->fQueltoSendNotify_2 && !Form->fQueltoSendNotify_3; }, 4000));
  EXPECT_TRUE(Form->fQueltoSendNotify) << "the first slot is still busy";
  QStringList messages;
  for (const auto& call : Peer->CallsOf("SendNotifications")) messages << call.Sent.at(2).toString();
  messages.sort();
  EXPECT_EQ(messages, QStringList({"second", "third"}));
  // The first slot's queue goes on once its send has ended.
  ASSERT_TRUE(WaitIdle());
  EXPECT_FALSE(Form->fQueltoSendNotify);
  EXPECT_EQ(Peer->CallsOf("SendNotifications").size(), 3);
  EXPECT_EQ(Peer->CallsOf("SendNotifications").last().Sent.at(2).toString(), "queued behind it");
}

TEST_F(CloudNotifyTest, TheShortFormsSendWhatIsThereAndOnlyForACloudLinkedStore) {
  using Send = void (TMainForm::*)(const QString&, const QString&, const QString&, const QString&, const QString&,
                                   const QString&, const QString&, const QString&, bool);
  const struct {
    const char* why;
    Send send;
    const char* syncId;
    QStringList files;
    QStringList sent;  // the attachment names the cloud got; empty: nothing went out
  } cases[] = {
      {"second slot, one file missing", &TMainForm::SendServerNotifyMessage_2, "WH-1",
       {"missing.pdf", "sold.pdf", "", "low.csv"}, {"sold.pdf", "low.csv", "", ""}},
      {"third slot", &TMainForm::SendServerNotifyMessage_3, "WH-1", {"low.csv", "", "", ""}, {"low.csv", "", "", ""}},
      {"no attachment left", &TMainForm::SendServerNotifyMessage_3, "WH-1", {"missing.pdf", "", "", ""}, {}},
      {"no cloud sync id", &TMainForm::SendServerNotifyMessage_2, "", {"sold.pdf", "", "", ""}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    NewPeer();
    ASSERT_TRUE(Form->Set_CompInfo("WAREHOUSE_SYNC_ID", c.syncId));
    QStringList paths;
    for (const QString& f : c.files) paths << (f.isEmpty() ? QString() : Home.Path("temp/" + f));
    testsupport::ScopedDialogs dialogs;  // nothing is shown
    (Form.get()->*c.send)("pos_stocklow", "Subject", "Body", paths[0], paths[1], paths[2], paths[3], "", false);
    ASSERT_TRUE(WaitIdle());
    const auto calls = Peer->CallsOf("SendNotifications");
    if (c.sent.isEmpty()) {
      EXPECT_TRUE(calls.isEmpty());
      continue;
    }
    ASSERT_EQ(calls.size(), 1);
    const QJsonArray s = calls[0].Sent;
    EXPECT_EQ(s.at(0).toString(), "pos_stocklow");
    EXPECT_EQ(s.at(1).toString(), "Subject");
    EXPECT_EQ(s.at(5).toInt(), 77);
    EXPECT_EQ(s.at(6).toString(), "WH-1");
    EXPECT_EQ((QStringList{s.at(7).toString(), s.at(8).toString(), s.at(9).toString(), s.at(10).toString()}), c.sent);
    // The files are the caller's: a short form never deletes them.
    EXPECT_TRUE(QFile::exists(Sold));
    EXPECT_TRUE(QFile::exists(Low));
  }
}

}  // namespace
