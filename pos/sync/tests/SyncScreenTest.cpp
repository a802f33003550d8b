// The cloud sync screen on a fixture sync log: the period's rows only, newest first; "Send again" of an
// upload the cloud lacks sends its file once under its GUID; a background job's status text in the bar;
// no screen without right 67; and its picture at 1024 by 768.
#include <QtCore/QDir>
#include <QtWidgets/QApplication>

#include "platform/Clock.h"
#include "pos/sync/SyncVoskU.h"
#include "pos/sync/tests/UploadFixture.h"
#include "pos/settings/SelectDateU.h"
#include "testsupport/TestEnv.h"
#include "testsupport/ZipFiles.h"

namespace {

using namespace uploadtest;

class SyncScreenTest : public UploadTest {
protected:
  // A log row as the uploads and jobs leave it.
  void LogRow(int id, const QString& name, const QString& status, const QString& guid, const QDateTime& at,
              const QString& reply = {}, const QString& file = {}) {
    Sql({"insert into VOSK_SYNC_LOG (VSL_ID, VSL_JOB_NAME, VSL_GUID, VSL_TRANSACTION_DATE, VSL_STATUS, "
         "VSL_SERVER_RESPONSE, VSL_USER, VSL_LASTUPDATED, VSL_FILENAME) values (?, ?, ?, ?, ?, ?, 1, ?, ?)"},
        {{id, name, guid, at, status, reply, at, file}});
  }
  static QStringList GridJobs(const TfrmSyncVosk& form) {
    QStringList out;
    for (int r = 0; r < form.SyncGrid->rowCount(); ++r)
      out << form.SyncGrid->item(r, TfrmSyncVosk::colJob)->text() + "|" +
                 form.SyncGrid->item(r, TfrmSyncVosk::colStatus)->text();
    return out;
  }
  static void Select(TfrmSyncVosk& form, const QString& guid) {
    for (int r = 0; r < form.SyncGrid->rowCount(); ++r)
      if (form.SyncGrid->item(r, TfrmSyncVosk::colGuid)->text() == guid) form.SyncGrid->selectRow(r);
  }
};

TEST_F(SyncScreenTest, ShowsThePeriodsRowsAndSendsAFailedUploadAgainOnce) {
  // An upload whose line failed, with its package still there.
  const QString package = Home.Path("temp/failed_clients.zip");
  Home.WriteBytes("temp/failed_clients.zip", testsupport::MakeZip({{"clients.csv", "UNIQUE_IDENTIFIER\r\nG-1\r\n"}}));
  const QDateTime now = QDateTime::currentDateTime();
  // Three moments of today, a second apart, also just after midnight.
  const QDateTime base = std::max(now.addSecs(-60), QDateTime(now.date(), QTime(0, 0, 1)));
  LogRow(9001, "UPLOAD : CLIENTS", "SUCCESS", "G-OLD", base.addDays(-3), "Imported");
  LogRow(9003, "Job : terminal cleanup", "SUCCESS", "G-JOB", base);
  LogRow(9002, "UPLOAD : CLIENTS", "PENDING", "G-FAILED", base.addSecs(1), "Please check your internet connection",
         package);
  LogRow(9004, "UPLOAD : ITEMS SOLD", "SUCCESS", "G-DONE", base.addSecs(2), "Imported");
  const QDateTime today = base;

  TfrmSyncVosk form;
  form.show();
  EXPECT_EQ(form.objectName(), "frmSyncVosk");
  EXPECT_EQ(GridJobs(form), QStringList({"UPLOAD : ITEMS SOLD|SUCCESS", "UPLOAD : CLIENTS|PENDING",
                                         "Job : terminal cleanup|SUCCESS"}))
      << "today's rows, newest first";

  Select(form, "G-DONE");
  EXPECT_FALSE(form.btnSendAgain->isEnabled()) << "a confirmed upload is not sent again";
  Select(form, "G-FAILED");
  ASSERT_TRUE(form.btnSendAgain->isEnabled());
  form.btnSendAgain->click();
  ASSERT_TRUE(WaitUploads());
  form.LoadLog();
  const auto jobs = Sync->AcceptedJobs();
  ASSERT_EQ(jobs.size(), 1);
  EXPECT_EQ(jobs[0].Guid, "G-FAILED");
  EXPECT_EQ(jobs[0].DataSetType, "clients");
  EXPECT_EQ(jobs[0].Sent, 1);
  EXPECT_EQ(Sync->CallsOf(FakeSyncService::kUploadPath).size(), 1) << "one job, sent once; nothing new extracted";
  Select(form, "G-FAILED");
  EXPECT_EQ(form.SyncGrid->item(form.SyncGrid->currentRow(), TfrmSyncVosk::colStatus)->text(), "SUCCESS");
  EXPECT_FALSE(form.btnSendAgain->isEnabled());
  // Asked again anyway (another till confirmed it meanwhile): said, and nothing goes.
  QString why;
  EXPECT_FALSE(Form->ResendSyncJob("G-FAILED", &why));
  EXPECT_FALSE(why.isEmpty());
  EXPECT_EQ(Sync->CallsOf(FakeSyncService::kUploadPath).size(), 1);

  // Three days back: the older row only.
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TSelectDateForm", [&](platform::Form& f) {
    auto& picker = static_cast<TSelectDateForm&>(f);
    picker.StartDate = QDateTime(today.date().addDays(-3), QTime(0, 0));
    picker.EndDate = QDateTime(today.date().addDays(-3), QTime(23, 59, 59, 999));
    return platform::mrOk;
  });
  form.btnPeriod->click();
  EXPECT_EQ(GridJobs(form), QStringList{"UPLOAD : CLIENTS|SUCCESS"});

  // A background job's progress reaches the bar while the screen exists.
  Form->SetSyncStatusText("Uploading clients");
  EXPECT_EQ(form.StatusBar1->currentMessage(), "Uploading clients");
  ASSERT_TRUE(Form->StartCloudBackup(false));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.StatusBar1->currentMessage().contains("backup", Qt::CaseInsensitive); },
                              30000));
  ASSERT_TRUE(WaitUploads());
  EXPECT_EQ(form.StatusBar1->currentMessage(), "The backup was sent to the Vosk");

  // Its picture on today's rows, within 1024 by 768.
  form.StartDate = QDateTime(today.date(), QTime(0, 0));
  form.EndDate = QDateTime(today.date(), QTime(23, 59, 59, 999));
  form.resize(1024 - (form.frameGeometry().width() - form.width()), 768 - (form.frameGeometry().height() - form.height()));
  form.LoadLog();
  QApplication::processEvents();
  EXPECT_LE(form.frameGeometry().width(), 1024);
  EXPECT_LE(form.frameGeometry().height(), 768);
  EXPECT_TRUE(form.grab().save(QDir(testsupport::ScreenshotFolder()).filePath("sync-screen.png")));
}

// "Sync..." and the home screen's "Sync Log" need right 67: without it no screen opens.
TEST_F(SyncScreenTest, OpensOnlyWithRight67) {
  Form->The_UserID = 0;
  Form->AskUserCode = [](int right) {
    EXPECT_EQ(right, 67);
    return false;
  };
  testsupport::ScopedDialogs dialogs;
  Form->Sync1Click();  // an unexpected modal would fail the test

  Sql({"insert into ACCESS (USERID, ACCESSNUMBER) values (1, 67)"});
  Form->The_UserID = 1;
  bool shown = false;
  dialogs->ExpectModal("TfrmSyncVosk", [&](platform::Form& f) {
    shown = f.objectName() == "frmSyncVosk";
    return platform::mrCancel;
  });
  Form->Sync1Click();
  EXPECT_TRUE(shown);
}

}  // namespace
