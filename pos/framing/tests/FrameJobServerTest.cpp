// A framing job saved while the database server goes away, through the loopback server: the server dies
// after the questions, before the writes; nothing of the job is written, the edited job keeps its number,
// and once the server is back the retry saves the job whole.
#include <QtSql/QSqlQuery>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "pos/framing/FGoosU.h"
#include "pos/framing/QuickFindU.h"
#include "pos/framing/tests/FrameJobFixture.h"
#include "shared/FDConnection.h"

namespace {

// Answers Yes to every question; at the first one that names `killAt` it ends the server first.
class KillingDialogs : public testsupport::ScriptedDialogs {
public:
  std::function<void()> Kill;
  QString KillAt;
  int MessageDlg(const QString& text, platform::MsgType, platform::MsgButtons) override {
    Seen << text;
    if (Kill && text.contains(KillAt)) {
      Kill();
      Kill = nullptr;
    }
    return platform::mrYes;
  }
  void ShowMessage(const QString& text) override { Seen << text; }
  QStringList Seen;
};

class FrameJobServerTest : public framingtest::FrameJobTest {
protected:
  void SetUp() override {
    FrameJobTest::SetUp();
    Server = MoveToPrivateServer();
  }
  void TearDown() override {
    FrameJobTest::TearDown();
    Server.reset();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(FrameJobServerTest, AServerLostMidSaveWritesNothingAndTheRetrySavesWhole) {
  auto f = Job();
  auto* dialogs = new KillingDialogs;
  auto previous = platform::Dialogs::Install(std::unique_ptr<platform::Dialogs>(dialogs));
  ASSERT_TRUE(f->Save_Frame_con());
  const int job = f->FC_NO;
  ASSERT_GT(job, 0);
  f->ClearSGrid();
  f->AddToSGrid("ash", "", "", "", "MOULDING", "", framingtest::Money("90"), 0);
  dialogs->KillAt = "EDIT FC No: ";
  dialogs->Kill = [this] { Server->Kill(); };
  dialogs->Seen.clear();
  EXPECT_FALSE(f->Save_Frame_con());
  EXPECT_EQ(dialogs->Seen.size(), 2) << "the question, then what went wrong: " << dialogs->Seen.join("\n").toStdString();
  EXPECT_EQ(f->FC_NO, job) << "the edited job keeps its number";
  EXPECT_TRUE(f->Save_Flag);
  Server->Restart();
  dialogs->Seen.clear();
  EXPECT_TRUE(f->Save_Frame_con()) << dialogs->Seen.join("\n").toStdString();
  EXPECT_EQ(f->FC_NO, job);
  platform::Dialogs::Install(std::move(previous));
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Scalar("select count(*) from FDETAIL").toInt(), 1) << "no second job";
  EXPECT_EQ(Scalar("select list(DESCRIPTION) from FPRICELIST where ORDERNUMID = ?", {job}).toString(), "ASH");
  EXPECT_EQ(Scalar("select count(*) from FMOUNT where ORDERNUMID = ?", {job}).toInt(), 1);
  EXPECT_EQ(Scalar("select count(*) from TRACKFPRICELIST").toInt(), 1) << "one copy of the replaced line, once";
  EXPECT_EQ(Scalar("select count(*) from TRACKFMOUNT").toInt(), 1);
}

TEST_F(FrameJobServerTest, AGoodsReceivedNoteLostMidSaveWritesNothingAndTheRetrySavesWhole) {
  TFrameGRForm f;
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  f.NameBox->SetKeyValue(1);
  f.NameBox->OnClick();
  f.ReceiveBox->setCurrentText("WORKSHOP");
  f.ToBox->setCurrentText("MALL SHOP");
  for (const char* line : {"oil painting", "print"}) {
    f.DescEdit->setText(line);
    f.AmountEdit->setText("12.50");
    f.AddLine();
  }
  auto* dialogs = new KillingDialogs;
  auto previous = platform::Dialogs::Install(std::unique_ptr<platform::Dialogs>(dialogs));
  dialogs->KillAt = "Save 'NEW' Goods receive note?";
  dialogs->Kill = [this] { Server->Kill(); };
  EXPECT_FALSE(f.SaveNote());
  EXPECT_EQ(dialogs->Seen.size(), 2) << dialogs->Seen.join("\n").toStdString();
  EXPECT_EQ(f.NoteNumber(), 0);
  EXPECT_TRUE(f.HasChanges());
  Server->Restart();
  EXPECT_TRUE(f.SaveNote()) << dialogs->Seen.join("\n").toStdString();
  platform::Dialogs::Install(std::move(previous));
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Scalar("select count(*) from FGRNOTE").toInt(), 1);
  EXPECT_EQ(Scalar("select count(*) from FGRNDESC where GRNOTEID = ?", {f.NoteNumber()}).toInt(), 2);
}

// Two tills save one job at the same moment: the other till holds its own version of the job's rows while
// this till saves. This till's save waits for it, then replaces that version whole (the later save wins),
// with an audit copy of every row it replaced; no half of either save is left.
TEST_F(FrameJobServerTest, TwoTillsSavingOneJobAtOnceLeaveOneWholeJob) {
  auto f = Job();
  auto* dialogs = new KillingDialogs;
  auto previous = platform::Dialogs::Install(std::unique_ptr<platform::Dialogs>(dialogs));
  ASSERT_TRUE(f->Save_Frame_con());
  const int job = f->FC_NO;
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();

  std::atomic<bool> holding{false};
  std::thread otherTill([&] {
    TFDConnection other("framing-other-till");
    other.Database = Db->QueltoDBConnection.Database;
    other.Open();
    QSqlDatabase b = other.Db();
    b.transaction();
    ExecSql(b, "update FDETAIL set SPECIAL = 'the other till' where ORDERNUMID = ?", {job});
    ExecSql(b, "delete from FPRICELIST where ORDERNUMID = ?", {job});
    ExecSql(b, "insert into FPRICELIST (PLIST, ORDERNUMID, DESCRIPTION, TYPE, TOTAL, PRODUCTID) "
               "values (9001, ?, 'WALNUT', 'MOULDING', 95, '0')",
            {job});
    holding = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    b.commit();
  });
  while (!holding) std::this_thread::yield();
  f->ClearSGrid();
  f->AddToSGrid("ash", "", "", "", "MOULDING", "", framingtest::Money("90"), 0);
  f->SpecialMemo->setPlainText("this till");
  const bool saved = f->Save_Frame_con();
  otherTill.join();
  platform::Dialogs::Install(std::move(previous));
  ASSERT_TRUE(saved) << dialogs->Seen.join("\n").toStdString();
  EXPECT_EQ(f->FC_NO, job);
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Scalar("select count(*) from FDETAIL").toInt(), 1);
  EXPECT_EQ(Scalar("select SPECIAL from FDETAIL where ORDERNUMID = ?", {job}).toString(), "this till");
  EXPECT_EQ(Scalar("select list(DESCRIPTION) from FPRICELIST where ORDERNUMID = ?", {job}).toString(), "ASH");
  EXPECT_EQ(Scalar("select list(DESCRIPTION) from TRACKFPRICELIST").toString(), "WALNUT")
      << "the other till's line, replaced by this save, has its audit copy";
  EXPECT_EQ(Scalar("select count(*) from FMOUNT where ORDERNUMID = ?", {job}).toInt(), 1);
}

// A product of the job saved from its page while the server goes away after the last question: nothing of
// it is written, the clerk is told the link was lost, and once the server is back the same save goes through.
TEST_F(FrameJobServerTest, AProductSaveLostToTheServerWritesNothingAndTheRetrySaves) {
  Exec("update YOURINFO set FPSUPP = 1, FPCAT = 2, FCPREFIX = 'FC' where YOURKEY = 1");
  Commit();
  auto f = Job();
  f->AddToSGrid("sunset", "", "", "", "PICTURE", "", platform::Currency(), -1);
  auto* dialogs = new KillingDialogs;
  auto previous = platform::Dialogs::Install(std::unique_ptr<platform::Dialogs>(dialogs));
  ASSERT_TRUE(f->Save_Frame_con());
  Db->MainTransaction.Commit();
  ASSERT_EQ(f->DBGrid1->rowCount(), 1) << dialogs->Seen.join("\n").toStdString();
  f->DBGrid1->setCurrentCell(0, 1);
  f->Load_Prod_details();
  f->RetailPriceEdit->setText("199.00");
  f->SCSCEdit->setText("NEW-CODE");
  f->LinkEdit->setText("");
  f->Pro_prompt = true;
  dialogs->KillAt = "The product name already exist";
  dialogs->Kill = [this] { Server->Kill(); };
  dialogs->Seen.clear();
  EXPECT_FALSE(f->Save_Prod_Details());
  ASSERT_FALSE(dialogs->Seen.isEmpty());
  EXPECT_TRUE(dialogs->Seen.last().startsWith("Please change print name: SUNSET FRAMED"));
  EXPECT_TRUE(dialogs->Seen.last().contains(ELinkLost().Message())) << dialogs->Seen.join("\n").toStdString();
  Server->Restart();
  dialogs->Seen.clear();
  EXPECT_TRUE(f->Save_Prod_Details()) << dialogs->Seen.join("\n").toStdString();
  platform::Dialogs::Install(std::move(previous));
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Scalar("select RETAILPRICE from PRODUCT where PRODUCTNAME = 'SUNSET FRAMED'").toInt(), 199);
  EXPECT_EQ(Scalar("select count(*) from BARCODE where BARCODE = 'NEW-CODE'").toInt(), 1);
}

// A job deleted from the finder while the server goes away after the question: nothing of the job is gone,
// the clerk is told, and the retry after the restart deletes it whole.
TEST_F(FrameJobServerTest, AJobDeleteLostToTheServerKeepsTheJobAndTheRetryDeletesIt) {
  auto f = Job();
  auto* dialogs = new KillingDialogs;
  auto previous = platform::Dialogs::Install(std::unique_ptr<platform::Dialogs>(dialogs));
  ASSERT_TRUE(f->Save_Frame_con());
  const int job = f->FC_NO;
  Db->MainTransaction.Commit();
  {
    TQuickfindForm finder;
    finder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&finder));
    ASSERT_EQ(finder.Jobs.RecordCount(), 1);
    dialogs->KillAt = "WARNING! DELETE";
    dialogs->Kill = [this] { Server->Kill(); };
    dialogs->Seen.clear();
    finder.DeleteJob();
    EXPECT_TRUE(dialogs->Seen.contains("The frame construction was not deleted: " + ELinkLost().Message()))
        << dialogs->Seen.join("\n").toStdString();
    Server->Restart();
    Db->MainTransaction.StartTransaction();
    EXPECT_EQ(Scalar("select count(*) from FDETAIL where ORDERNUMID = ?", {job}).toInt(), 1);
    EXPECT_EQ(Scalar("select count(*) from FPRICELIST where ORDERNUMID = ?", {job}).toInt(), 1);
    Db->MainTransaction.Commit();
    finder.ViewAll();
    dialogs->Seen.clear();
    finder.DeleteJob();
    EXPECT_EQ(dialogs->Seen.size(), 1) << dialogs->Seen.join("\n").toStdString();
  }
  platform::Dialogs::Install(std::move(previous));
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Scalar("select count(*) from FDETAIL").toInt(), 0);
  EXPECT_EQ(Scalar("select count(*) from FPRICELIST").toInt(), 0);
  EXPECT_EQ(Scalar("select count(*) from TRACKFDETAIL").toInt(), 1);
}

}  // namespace
