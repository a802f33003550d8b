// The upload of Brenmoor's files from the main form to a real OpenSSH server: what goes up, what is kept
// for the next upload when a file does not, and what the store is told.
#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/fiscal/BrenmoorExport.h"
#include "pos/orders/SFTPUploadU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/uEncrypt.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/SshServer.h"
#include "testsupport/StoreDb.h"

namespace {

using testsupport::TestSshServer;

// Fixture with a test SSH server, the registry settings for the upload, and one sale and one
// product in stock. Upload starts the export on the form and waits; the tests then compare the
// server's folder (Remote), the files still on the till (Local) and the scripted messages.
class BrenmoorUploadTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp here, before the base is set up. TearDown runs all the same
    // and has to cope with that.
    if (const QString why = TestSshServer::SkipReason(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    StoreDbTest::SetUp();
    Server = std::make_unique<TestSshServer>();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 12, 28), QTime(18, 0)));
    platform::Registry reg;
    reg.WriteString("FTPDump", "FTPBrenmoor", "1");
    reg.WriteString("FTPDump", "FTPHost", "127.0.0.1");
    reg.WriteString("FTPDump", "FTPPort", QString::number(Server->Port()));
    reg.WriteString("FTPDump", "FTPUserName", TestSshServer::kUser);
    // Stored scrambled, as the upload expects to find it; a plain password here would not log in.
    reg.WriteString("FTPDump", "FTPPassword", ScrambleText(TestSshServer::kPassword, GeneralScrambleKey(), 3, 5));
    reg.WriteString("FTPDump", "FTPBranch", "BR07");
    reg.WriteString("FTPDump", "FTPBranch_Number", "0042");
    Db->MainTransaction.StartTransaction();
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY) values (1, 'Maize', 3)");
    Sql("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (1, 1, 'Bar C', '6001001')");
    Sale(101, QTime(9, 0));
    // Makes the rows permanent before the form exists, so the upload does not depend on this
    // transaction.
    Commit();
    Form = std::make_unique<TMainForm>();
    MainForm = Form.get();
    // The export folder and the file of known host keys lie under this folder, which keeps each
    // test's files apart.
    Form->theApplocation = Home.Folder();
  }
  void TearDown() override {
    // Uploads still under way must end before the form they report to is destroyed. Form is null
    // after a skip.
    if (Form) Wait();
    Form.reset();
    MainForm = nullptr;
    platform::Clock::Reset();
    // Server is created right after the base SetUp, so it tells whether there is anything for the
    // base to take down.
    if (Server) StoreDbTest::TearDown();
  }
  QSqlQuery Sql(const QString& sql, const QVariantList& params = {}) {
    return ExecSql(Db->QueltoDBConnection.Db(), sql, params);
  }
  // Opens the next transaction at once, so Sql can be called at any time; changes reach the upload
  // only after this.
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  void Sale(int id, const QTime& at) {
    Sql("insert into OPENTABLETEMP (OPENTABLEID, INVDATESTAMP, COMMENT, USERID, TOTAL, DISCOUNTED, GUID) "
        "values (?, ?, 'closed', 1, 10, 0, ?)",
        {id, QDateTime(Shift(), at), "G" + QString::number(id)});
    Sql("insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, DISC) values (?, 1, 'Maize', 0)", {id});
    Sql("insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL) "
        "values (?, ?, ?, 1, 10, 8.62)",
        {id, id, id});
  }
  // The day of the sales. The fixed clock, which names the files, starts on the same day but is
  // moved on in one test.
  QDate Shift() const { return QDate(2026, 12, 28); }
  void Upload() {
    Form->UploadBrenmoorSales(QDateTime(Shift(), QTime(0, 0)), QDateTime(Shift(), QTime(23, 59, 59)));
    Wait();
  }
  // Runs the event loop instead of sleeping, so that the form can handle the end of an upload and
  // show its message meanwhile.
  void Wait() {
    const QDeadlineTimer deadline(60000);
    while (Form->BrenmoorUploadsPending() > 0 && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // A failed ASSERT leaves only this helper; the calling test goes on and reports its own checks
    // as well.
    ASSERT_EQ(Form->BrenmoorUploadsPending(), 0);
  }
  // The marker tells a file that never arrived from one that arrived empty.
  QByteArray Remote(const QString& name) const {
    QFile f(Server->UploadFolder() + "/" + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // Files in the export folder come first, then those kept for the next upload, marked with
  // "unsent/".
  QStringList Local() const {
    QStringList files;
    const QString root = Form->BrenmoorExportFolder();
    for (const QString& f : QDir(root).entryList(QDir::Files, QDir::Name)) files << f;
    for (const QString& f : brenmoor::KeptFiles(root)) files << "unsent/" + QFileInfo(f).fileName();
    return files;
  }

  std::unique_ptr<TestSshServer> Server;
  std::unique_ptr<TMainForm> Form;
  testsupport::ScopedDialogs Dialogs;
  const QString SalesName = "FRQ_VMI_VTA_BR07_28122026.TXT";
  const QString StockName = "FRQ_VMI_INV_BR07_28122026.TXT";
};

TEST_F(BrenmoorUploadTest, BothFilesGoUpAndLeaveNothingBehind) {
  Upload();
  EXPECT_TRUE(Remote(SalesName).startsWith("00;BR07;28/12/2026;09:00:00;0042T000000101;"))
      << Remote(SalesName).toStdString() << Server->Log().toStdString();
  EXPECT_TRUE(Remote(StockName).startsWith("BR07;003;6001001;3;20261228\r\n"));
  // Once uploaded, a file is removed from the till, from both folders.
  EXPECT_TRUE(Local().isEmpty()) << Local().join(", ").toStdString();
  EXPECT_TRUE(Form->gBrenmoorNotUploaded.isEmpty());
}

TEST_F(BrenmoorUploadTest, SwitchedOffWritesAndUploadsNothing) {
  // Changed after the form was created, so the switch has to be read when the upload is called.
  platform::Registry().WriteString("FTPDump", "FTPBrenmoor", "0");
  // Called directly and not through Upload, to see that nothing was even queued.
  Form->UploadBrenmoorSales(QDateTime(Shift(), QTime(0, 0)), QDateTime(Shift(), QTime(23, 59, 59)));
  EXPECT_EQ(Form->BrenmoorUploadsPending(), 0);
  EXPECT_TRUE(Local().isEmpty());
  EXPECT_EQ(Remote(SalesName), "<missing>");
}

TEST_F(BrenmoorUploadTest, FilesOfARefusedServerAreKeptAndGoFirstNextTime) {
  // The first contact, in which the server's host key becomes known to the store.
  Upload();
  const QByteArray firstSales = Remote(SalesName);
  // The server was replaced: its host key differs, and nothing goes to it.
  Server->RestartWithNewHostKey();
  // Tells the two stock files of the same name apart: the first upload wrote 3, the next one
  // writes 4.
  Sql("update PRODUCT set QUANTITY = 4");
  Commit();
  Dialogs->ExpectMessage("Your files could not be loaded to FTP. Please inform your service provider\nNot uploaded: " +
                         SalesName + ", " + StockName);
  Upload();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(Local(), QStringList({"unsent/" + SalesName, "unsent/" + StockName}));
  // Still the quantity of the first upload, so the refused server received nothing.
  EXPECT_EQ(Remote(StockName), "BR07;003;6001001;3;20261228\r\n");
  // A manual export of the same day does not touch the kept files.
  EXPECT_FALSE(Form->Custom_Export_Stock().isEmpty());
  EXPECT_EQ(Local(), QStringList({StockName, "unsent/" + SalesName, "unsent/" + StockName}));
  // The manual export would otherwise remain in the folder and spoil the last check, which expects
  // it to be empty.
  QFile::remove(Form->BrenmoorExportFolder() + StockName);

  // The store trusts the new server; the next day's upload takes the kept files along, first.
  QFile::remove(SFTPKnownHostsFile(Home.Folder()));
  // The new day gives new file names, so the kept files of the 28th and those of the 29th can be
  // told apart on the server.
  platform::Clock::SetFixed(QDateTime(Shift().addDays(1), QTime(18, 0)));
  Upload();
  // The kept file with quantity 4 has now replaced the one with 3, and it still bears the date on
  // which it was written.
  EXPECT_EQ(Remote(StockName), "BR07;003;6001001;4;20261228\r\n");
  EXPECT_EQ(Remote(SalesName), firstSales);
  EXPECT_EQ(Remote("FRQ_VMI_INV_BR07_29122026.TXT"), "BR07;003;6001001;4;20261229\r\n");
  EXPECT_TRUE(Local().isEmpty()) << Local().join(", ").toStdString();
}

TEST_F(BrenmoorUploadTest, SecondFileFailingIsNamedAndKept) {
  // A folder of the same name blocks the stock file on the server, while the sales file can still
  // go up.
  ASSERT_TRUE(QDir(Server->UploadFolder()).mkdir(StockName));
  Dialogs->ExpectMessage("Not uploaded: " + StockName);
  Upload();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_TRUE(Remote(SalesName).startsWith("00;BR07;"));
  // Only the file that failed is kept; the sales file is gone from the till.
  EXPECT_EQ(Local(), QStringList{"unsent/" + StockName});
  EXPECT_EQ(Form->gBrenmoorNotUploaded, QStringList{StockName});
}

}  // namespace
