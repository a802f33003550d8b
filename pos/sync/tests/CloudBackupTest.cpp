// The store database's backups: the cloud backup as one job of the data set "database" through the fake
// sync interface (kept once through a line lost before or after the cloud took it, its zip gone only once
// confirmed), the refusal of a server's database, the delayed backup, the local backup and restore (never
// over a file that is there) and the initial sync's requests.
#include <QtCore/QDir>
#include <QtCore/QDirIterator>

#include "platform/Clock.h"
#include "pos/core/StartUpUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/sync/CloudBackup.h"
#include "pos/sync/tests/UploadFixture.h"
#include "shared/FirebirdServices.h"
#include "shared/ServerMethodChannel.h"
#include "shared/SetupIni.h"
#include "testsupport/ZipFiles.h"

namespace {

using namespace uploadtest;

const char* const kCountedTables[] = {"PRODUCT", "BARCODE", "USERS", "ACCESS", "CLIENTDETAILS", "YOURINFO"};

class CloudBackupTest : public UploadTest {
protected:
  // Every zip below "db backup".
  QStringList Zips() const {
    QStringList out;
    QDirIterator it(Home.Path("db backup"), {"*.zip"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) out << it.next();
    return out;
  }
  QString MonthFolder() const { return cloudsync::BackupMonthFolder(Home.Folder(), platform::Clock::Date()); }
  static QList<int> Counts(const QString& database) {
    TFDConnection reader("backup-count-reader");
    reader.Database = database;
    reader.Open();
    QList<int> counts;
    for (const char* table : kCountedTables) {
      QSqlQuery q = ExecSql(reader.Db(), QStringLiteral("select count(*) from %1").arg(table));
      counts << (q.next() ? q.value(0).toInt() : -1);
    }
    return counts;
  }
  QList<RRow> BackupJobs() {
    QList<RRow> out;
    for (const RRow& r : Log())
      if (r.Name == "UPLOAD : DATABASE") out << r;
    return out;
  }
  void GiveRight(int right, int user = 1) {
    Sql({"update or insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?) matching (USERID, ACCESSNUMBER)"},
        {{user, right}});
    Form->The_UserID = user;
  }
};

// A line lost before the cloud took the backup, and one lost after: the job stays with its zip, the next
// backup run settles it under its GUID (sent again only when the cloud lacks it) and the zip goes once
// confirmed. The zip's backup restores into a database with the store's row counts.
TEST_F(CloudBackupTest, TheBackupGoesOnceUnderItsGuidThroughALostLineAndRestoresWhole) {
  struct RCase {
    const char* Name;
    int DropBefore, DropAfter;
  };
  int client = 7000;
  for (const RCase c : {RCase{"lost before the cloud took it", 1, 0}, RCase{"lost after the cloud took it", 0, 1}}) {
    SCOPED_TRACE(c.Name);
    ++client;
    Sql({"insert into CLIENTDETAILS (CLIENTID, FIRSTNAME, LASTNAME, GUID, LASTUPDATED) values (?, 'Bea', 'Backup', "
         "'CL-B-' || ?, current_timestamp)"},
        {{client, client}});
    const QList<int> before = Counts(DbPath);
    Sync->DropUploads(c.DropBefore, c.DropAfter);
    ASSERT_TRUE(Form->StartCloudBackup(false));
    ASSERT_TRUE(WaitUploads());
    const QStringList zips = Zips();
    ASSERT_EQ(zips.size(), 1) << "one zip of the backup";
    EXPECT_TRUE(zips[0].startsWith(MonthFolder())) << zips[0].toStdString();
    const QList<RRow> jobs = BackupJobs();
    ASSERT_FALSE(jobs.isEmpty());
    const RRow first = jobs.last();
    EXPECT_EQ(first.Status, "PENDING") << "not confirmed: the line was lost";
    EXPECT_EQ(first.File, zips[0]);
    QFile file(zips[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray package = file.readAll();
    file.close();

    // The kept zip holds a consistent copy of the store.
    const cloudsync::RRestoreResult restored = cloudsync::RestoreBackup(zips[0], DbPath);
    ASSERT_TRUE(restored.Error.isEmpty()) << restored.Error.toStdString();
    EXPECT_EQ(Counts(restored.Database), before);
    QFile::remove(restored.Database);

    // The next backup settles the old job first, then sends a new one.
    ASSERT_TRUE(Form->StartCloudBackup(false));
    ASSERT_TRUE(WaitUploads());
    int sentOfFirst = 0;
    for (const auto& job : Sync->AcceptedJobs()) {
      EXPECT_EQ(job.DataSetType, "database");
      EXPECT_EQ(job.Sent, 1) << "no backup arrives twice";
      if (job.Guid == first.Guid) {
        ++sentOfFirst;
        EXPECT_EQ(job.Package, package) << "the same file under the same GUID";
      }
    }
    EXPECT_EQ(sentOfFirst, 1);
    for (const RRow& r : BackupJobs()) EXPECT_EQ(r.Status, "SUCCESS") << r.Guid.toStdString();
    EXPECT_TRUE(Zips().isEmpty()) << "each zip goes once the cloud confirmed it";
  }
}

// A till stopped once its backup's zip and job were written, before anything went: the next backup run
// sends that zip under that job's GUID, once, before its own.
TEST_F(CloudBackupTest, ABackupLeftByAStoppedTillGoesUnderItsOwnGuid) {
  const cloudsync::RDatabaseBackup left = cloudsync::BackupDatabase(DbPath, Home.Folder(), platform::Clock::Date());
  ASSERT_TRUE(left.Error.isEmpty()) << left.Error.toStdString();
  cloudsync::RSyncJob job;
  RunWriteUnit([&](const QSqlDatabase& db) {
    const QDateTime now = QDateTime::currentDateTime();
    job = cloudsync::RecordJob(db, TUploadKind::Database, false, now, left.Archive, 1, now);
  });
  QFile file(left.Archive);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray package = file.readAll();
  file.close();

  ASSERT_TRUE(Form->StartCloudBackup(false));
  ASSERT_TRUE(WaitUploads());
  const auto jobs = Sync->AcceptedJobs();
  ASSERT_EQ(jobs.size(), 2) << "the one left, then today's own";
  EXPECT_EQ(jobs[0].Guid, job.Guid);
  EXPECT_EQ(jobs[0].Package, package);
  for (const auto& j : jobs) EXPECT_EQ(j.Sent, 1);
  EXPECT_TRUE(Zips().isEmpty());
}

// A till on a server's database never backs it up: said, and nothing is made or sent.
TEST_F(CloudBackupTest, AServersDatabaseIsRefusedAndNothingIsSent) {
  auto server = MoveToPrivateServer();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Please backup your server").ExpectMessage("Please backup your server");
  Form->Cloudbackup();
  Form->LocalBackup1Click();
  EXPECT_FALSE(Form->UploadRunning(TUploadKind::Database));
  EXPECT_FALSE(Form->LocalBackupRunning());
  EXPECT_TRUE(Zips().isEmpty());
  EXPECT_TRUE(Sync->CallsOf(FakeSyncService::kUploadPath).isEmpty());
  EXPECT_TRUE(BackupJobs().isEmpty());
  const cloudsync::RDatabaseBackup b = cloudsync::BackupDatabase(Db->QueltoDBConnection.Database, Home.Folder(),
                                                                 platform::Clock::Date());
  EXPECT_EQ(b.Error, "Please backup your server");
  EXPECT_TRUE(b.Archive.isEmpty());
}

// The delayed backup after the daily summary: one backup per start of the timer.
TEST_F(CloudBackupTest, TheDelayedBackupRunsOnce) {
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("The backup was sent to the Vosk");
  Form->tmWaitForBackup->start();
  Form->tmWaitForBackupTimer();
  EXPECT_FALSE(Form->tmWaitForBackup->isActive());
  ASSERT_TRUE(WaitUploads());
  const auto jobs = Sync->AcceptedJobs();
  ASSERT_EQ(jobs.size(), 1);
  EXPECT_EQ(jobs[0].DataSetType, "database");
  EXPECT_EQ(jobs[0].Sent, 1);
  EXPECT_TRUE(Zips().isEmpty());
}

// The local backup is kept and not sent; its restore makes a new database beside it, never over a file of
// the target's name, and the next start may open it.
TEST_F(CloudBackupTest, ALocalBackupIsKeptAndRestoresBesideItselfNeverOverAFile) {
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("The backup was saved as");
  Form->LocalBackup1Click();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Form->LocalBackupRunning(); }, 60000));
  ASSERT_EQ(Zips().size(), 1);
  const QString zip = Zips()[0];
  const QList<int> atBackup = Counts(DbPath);
  EXPECT_EQ(Form->fLastLocalBackup, zip);
  EXPECT_TRUE(Sync->CallsOf(FakeSyncService::kUploadPath).isEmpty()) << "a local backup is not sent";
  EXPECT_TRUE(BackupJobs().isEmpty());

  // Without right 22 nothing is asked or restored.
  Form->AskUserCode = [](int) { return false; };
  Form->The_UserID = 0;
  Form->LocalRestore1Click();
  const QString target = cloudsync::RestoreTarget(zip);
  EXPECT_FALSE(QFile::exists(target));

  // A file of the target's name stays as it is.
  {
    QFile taken(target);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("someone's database");
  }
  GiveRight(22);
  dialogs->ExpectOpenFile(zip).ExpectMessage("was left as it is");
  Form->LocalRestore1Click();
  {
    QFile taken(target);
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), QByteArray("someone's database"));
  }
  // Nor is the database open now ever a target.
  EXPECT_TRUE(cloudsync::RestoreBackup(QFileInfo(DbPath).absolutePath() + "/x.zip", QFileInfo(DbPath).absolutePath() +
                                                                                         "/QUELTOPOS_Restore.FDB")
                  .TargetExisted);

  QFile::remove(target);
  GiveRight(22);
  CheckSetupIni(Form->TheVersion);
  SetProfileDatabase(0, DbPath);
  dialogs->ExpectOpenFile(zip)
      .ExpectMessage("Open this database when the program starts next?", platform::mrYes)
      .ExpectMessage("opens when the program starts next");
  Form->LocalRestore1Click();
  ASSERT_TRUE(QFile::exists(target));
  EXPECT_EQ(Counts(target), atBackup);
  EXPECT_EQ(StartUpDatabasePath(), target);
  EXPECT_EQ(ProfileDatabase(0, QString()), target);
}

// The initial sync asks once; No sends nothing, Yes asks for every package in its full form and sends all
// products.
TEST_F(CloudBackupTest, TheInitialSyncAsksEveryFullPackageAndSendsAllProducts) {
  SetSignedIn(true);
  Sql({"insert into PRODUCT (PRODUCTID, GUID, PRODUCTNAME, CATEGORIE, UNIT, RETAILPRICE, QUANTITY, LOGDATE) values "
       "(801, 'P-801', 'Rooibos', 'TEAS', 'unit', 12.99, 7, current_timestamp)"});
  const QByteArray empty = testsupport::MakeZip({{"package.csv", "header\r\n"}});
  Peer->Reply("Export_CSV_Data", {ServerMethodWire::Stream(empty), ServerMethodWire::LongInteger(empty.size()), ""});
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Fill this terminal from the Vosk?", platform::mrNo);
  Form->InitialSync1Click();
  EXPECT_TRUE(Peer->CallsOf("Export_CSV_Data").isEmpty());
  EXPECT_TRUE(Sync->Peer().Calls().isEmpty());

  dialogs->ExpectMessage("Fill this terminal from the Vosk?", platform::mrYes).ExpectMessage("Sync will run in background");
  Form->InitialSync1Click();
  ASSERT_TRUE(WaitUploads());
  // The staff's access follows their own download.
  ASSERT_TRUE(QTest::qWaitFor([this] { return Peer->CallsOf("Export_CSV_Data").size() >= 11; }, 60000));
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Form->AnyCloudImportRunning(); }, 60000));
  QStringList packages;
  for (const auto& call : Peer->CallsOf("Export_CSV_Data")) packages << call.Sent.at(0).toString();
  packages.sort();
  EXPECT_EQ(packages, QStringList({"branch invoice full", "clients updated", "global settings", "grv full", "pay types",
                                   "posuser full", "products full", "tran full", "transfer full", "useraccess full",
                                   "vosk invoice full"}));
  QStringList uploads;
  for (const auto& job : Sync->AcceptedJobs()) uploads << job.DataSetType;
  EXPECT_EQ(uploads, QStringList{"products"});
}

}  // namespace
