// The uploads that screens start as they close, against the fake sync interface on 127.0.0.1: the sales
// screen after a button set-up sends the tablets' master data when automatic upload is on, and a cash-up
// close sends the day's stock counts and variance once.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/tests/CashupDay.h"
#include "pos/core/DataModuleBase.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sync/tests/UploadFixture.h"

namespace {

using namespace uploadtest;

// The close handler on its own, as the screen runs it when it closes.
struct TClosingCashForm : TCashForm {
  using TCashForm::FormClose;
};

class CloseUploadsTest : public UploadTest {
protected:
  void SetUp() override {
    UploadTest::SetUp();
    ASSERT_TRUE(CreateApplicationDataModules(Modules));
  }
  void TearDown() override {
    platform::Clock::Reset();
    if (Form) {
      EXPECT_TRUE(WaitUploads());
    }
    Modules.Modules.clear();
    UploadTest::TearDown();
  }
  int Accepted(const QString& type) {
    int n = 0;
    for (const auto& job : Sync->AcceptedJobs()) n += job.DataSetType == type ? 1 : 0;
    return n;
  }
  void StockTake(int key, const QDateTime& at) {
    Sql({"insert into STOCKTAKES (STOCKTAKEID, GUID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, DATE_STOCKTAKE, "
         "LASTUPDATED) values (?, ?, 'Count', 'stockTake', 'Complete', ?, ?)",
         "insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, ITEMCODE, QTYOLD, QTY, "
         "QTYVAR, PRODCOSTNEW, PRODRETAILNEW) values (?, ?, 5, 'Tea', '6001', 10, 8, -2, 4.5, 12)"},
        {{key, QString("S-%1").arg(key), at, at}, {key, key}});
  }
  TApplicationDataModules Modules;
};

TEST_F(CloseUploadsTest, ClosingAButtonSetUpSendsThePosDataOnceOnlyWithAutomaticUploadOn) {
  const struct {
    const char* why;
    bool buttonEdit, autoUpload;
    int sent;
  } cases[] = {{"set-up, upload on", true, true, 1},
               {"set-up, upload off", true, false, 0},
               {"a sale, upload on", false, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    platform::Registry().WriteBool("ButtonImport", "AutoUpload", c.autoUpload);
    const int before = Accepted("pos data");
    {
      testsupport::ScopedDialogs dialogs;
      if (c.sent) dialogs->ExpectMessage("Data was sent to the Vosk");
      TClosingCashForm cash;
      cash.FreeOnClose = false;
      cash.g_ButtonEdit = c.buttonEdit;
      cash.FormClose();
      ASSERT_TRUE(WaitUploads());
    }
    EXPECT_EQ(Accepted("pos data") - before, c.sent);
  }
  EXPECT_TRUE(QDir(Home.Path("temp")).entryList({"*.PBF"}, QDir::Files).isEmpty()) << "the sent package goes";
}

TEST_F(CloseUploadsTest, ACashupCloseSendsTheDaysStockCountAndVarianceOnce) {
  using namespace cashupday;
  const QSqlDatabase db = Db->QueltoDBConnection.Db();
  WriteDay(db);
  ExecSql(db, "delete from OPENTABLETEMP where OPENTABLEID in (109, 110)");
  Sql({});
  StockTake(901, At(12));
  StockTake(902, At(12, 0, 9));  // the day before: not the close's
  Form->Set_CReg_ID(1, "MAIN STORE");
  Form->The_UserID = 0;
  Form->ServerNotify = [](const TMainForm::RServerNotify&) {};
  // No cash-up program and no date sync in the test: only the close's own uploads.
  platform::Registry().WriteBool("General", "BackupDaily", true);
  platform::Registry().WriteBool("CReg", "EmailSummary", false);
  platform::Clock::SetFixed(kShiftEnd);
  {
    testsupport::ScopedDialogs dialogs;
    Form->CloseShiftSilently();
    Form->Sync_Date->stop();
    Form->tmMakeBackup->stop();
    ASSERT_TRUE(WaitUploads());
  }
  EXPECT_EQ(Accepted("stocktake"), 1);
  EXPECT_EQ(Accepted("variance report"), 1);
  for (const char* kind : {"stocktake", "variance report"}) {
    QStringList keys;
    for (const auto& job : Sync->AcceptedJobs())
      if (job.DataSetType == kind) keys << Lines(job.Package).mid(1);
    EXPECT_EQ(keys.size(), 1) << kind << ": " << keys.join(" | ").toStdString();
  }
  for (const auto& row : Log())
    if (row.Name.contains("STOCKTAKE") || row.Name.contains("VARIANCE")) {
      EXPECT_EQ(row.Status, "SUCCESS") << row.Name.toStdString();
      EXPECT_TRUE(row.Name.endsWith("PERIOD")) << "a day's upload moves no mark";
    }
}

}  // namespace
