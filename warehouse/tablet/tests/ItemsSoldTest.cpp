// The items-sold upload of the tablet against the fake cloud on 127.0.0.1 over TLS with the test
// authority: the job log's seed, the status check of a pending job, an unknown job, what is taken and what
// not, one job at a time, the job's date, and the CSV itself against a golden file.
#include <QtCore/QBuffer>
#include <QtCore/QJsonArray>
#include <QtTest/QTest>

#include "platform/Clock.h"
#include "platform/ZipArchive.h"
#include "shared/ConnectionThreadU.h"
#include "shared/InstallationSecrets.h"
#include "shared/ServerProxyU.h"
#include "shared/uEncrypt.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/ScriptedDialogs.h"
#include "warehouse/tablet/ItemsSoldUpload.h"
#include "warehouse/tablet/tests/TabletDbFixture.h"

namespace {

using testsupport::FakeServerMethodPeer;

// SetUp registers this account with the fake cloud and writes it to User.dat. Tests that want a
// refusal keep the user and store a different key.
const QString kUser = QStringLiteral("ann@example.com");
const QString kKey = QStringLiteral("k-1234");
// The clock is pinned here so that job dates can be compared exactly, for example with
// Stamp(kNow.addDays(-10)).
const QDateTime kNow(QDate(2026, 3, 15), QTime(12, 0, 0));
const char* const kUpload = "SyncWithWarehouse";
const char* const kStatus = "Check_SyncJob_Status";

// Goes through the same function as the tablet's own stamps, so dates the tests insert and dates
// they expect have one text form.
QString Stamp(const QDateTime& at) { return warehouse::TabletStamp(at); }

// The job runs in the background: a test prepares rows, calls Check_Status_andSync, and must see
// WaitIdle return true before it reads the job log, the calls at the peer or the temp folder.
class ItemsSoldTest : public tablettest::TabletDbTest {
protected:
  void SetUp() override {
    TabletDbTest::SetUp();
    platform::Clock::SetFixed(kNow);
    MakeInstallationSecrets();
    Peer = testsupport::FakeCloudPeer(Certificates);
    // From here on the peer turns away calls with another key; the refusal tests rely on that.
    Peer->RequireAccount(kUser, kKey);
    // Names the authority behind the peer's certificate, which the TLS connection to the peer
    // needs in order to be accepted.
    Home.WriteFile("files/settings.ini", "[server]\ncafile=" + Certificates.CaFile() + "\n");
    // The key is stored scrambled, and has to unscramble to the one given to RequireAccount or the
    // uploads are refused.
    Home.WriteFile("config/Quelto/User.dat", "[user]\nuser1=" + kUser + "\nread1=1\n[settings]\nset1=" +
                                                 ScrambleText(kKey, UserKeyScrambleKey(), 0, 5) + "\n");
    DM.f_VoskConn = "localhost";
    // The port is known once the peer runs. A test that replaces the peer has to set it again.
    DM.f_VoskConn_Port = QString::number(Peer->Port());
    // Ends up as VSL_USER of an uploaded job, which tells it from the seed row written with user
    // 1.
    DM.fUserID = 7;
    DM.Exec("update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-1' where MYINFOID = 1");
    DM.CommitWork();
  }
  void TearDown() override {
    // A job still running would go on using the database, the peer and the fixed clock while the
    // test is taken down.
    EXPECT_TRUE(WaitIdle());
    // The fixed time is set through a static call and would otherwise carry over into the next
    // test.
    platform::Clock::Reset();
  }
  // qWaitFor keeps the event loop running while it polls, and the job's completion needs that
  // loop; a plain sleep would wait in vain. After 30 seconds it gives false, so a stuck job fails
  // the test and does not hang it.
  bool WaitIdle() { return QTest::qWaitFor([this] { return !DM.ItemsSoldJobRunning(); }, 30000); }

  // A sale with one line of `qty` (its link row's COMMENT `comment`), changed at `changed`.
  void Sale(int id, const QVariant& location, const QDateTime& changed, double qty = 1, const QString& comment = "closed") {
    // INVREF is id + 100, yet the tests expect the bare id in the second CSV column: Sale(1) has
    // reference 101 and shows up as "1". LASTUPDATE decides whether a sale falls into a job's
    // window.
    DM.Exec("insert into OPENTABLETEMP (OPENTABLEID, GUID, COMMENT, INVREF, TOTAL, TABLEVAT, DISCOUNTED, "
            "SALEISACREDIT, INVDATESTAMP, LASTUPDATE, LOCATION) values (?, ?, 'closed', ?, 11.5, 1.5, 0, 'False', ?, ?, ?)",
            {id, QString("G-%1").arg(id), id + 100, Stamp(changed), Stamp(changed), location});
    DM.Exec("insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, UNIT, CATEGORIE, DISC, PROD_GUID) "
            "values (?, 1, 'Cola', 'each', 'Drinks', 0, 'PG-1')",
            {id});
    DM.Exec("insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, COMMENT) "
            "values (?, ?, ?, ?, 11.5, 10, 6, ?)",
            {id, id, id, qty, comment});
    // Rows left uncommitted would not be seen through another connection to the file.
    DM.CommitWork();
  }
  // Filled by position in Jobs(), so the order of the members has to follow the select list there.
  struct RJob {
    QString Name, Guid, Date, Status, Response, User;
  };
  QList<RJob> Jobs() {
    QList<RJob> jobs;
    // Ordered by key, so the index follows the order of writing: jobs[0] is the oldest row and a
    // new upload is the last.
    QSqlQuery q = DM.Exec("select VSL_JOB_NAME, VSL_GUID, VSL_TRANSACTION_DATE, VSL_STATUS, VSL_SERVER_RESPONSE, "
                          "VSL_USER from VOSK_SYNC_LOG order by VSL_ID");
    while (q.next())
      jobs << RJob{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                   q.value(3).toString(), q.value(4).toString(), q.value(5).toString()};
    return jobs;
  }
  void Job(const QString& status, const QDateTime& at, const QString& guid) {
    // The key is the highest one plus 1, and coalesce makes it 1 in an empty log.
    // VSL_SERVER_RESPONSE stays null and reads back as empty text, which shows later whether a
    // status check has touched the row.
    DM.Exec("insert into VOSK_SYNC_LOG (VSL_ID, VSL_JOB_NAME, VSL_GUID, VSL_TRANSACTION_DATE, VSL_STATUS) "
            "values ((select coalesce(max(VSL_ID), 0) + 1 from VOSK_SYNC_LOG), 'UPLOAD : ITEMS SOLD', ?, ?, ?)",
            {guid, Stamp(at), status});
    DM.CommitWork();
  }
  // The invoice numbers the cloud received in each upload, in order.
  QList<QStringList> Uploaded() {
    QList<QStringList> all;
    for (const auto& c : Peer->CallsOf(kUpload)) {
      // Argument 6 of the upload is the zip as base64 text.
      QByteArray zip = QByteArray::fromBase64(c.Sent.at(6).toString().toLatin1());
      // The reader wants a path, so the bytes go through a file. The running number (got-0.zip,
      // got-1.zip) keeps two uploads apart.
      const QString file = Home.Path(QString("got-%1.zip").arg(all.size()));
      QFile f(file);
      f.open(QIODevice::WriteOnly);
      f.write(zip);
      f.close();
      platform::ZipReader reader(file);
      QBuffer csv;
      csv.open(QIODevice::WriteOnly);
      reader.Extract(reader.Entries().first(), csv, 1 << 20);
      QStringList ids;
      const QStringList lines = QString::fromUtf8(csv.data()).split("\r\n", Qt::SkipEmptyParts);
      // Starts at 1 to pass over the heading line. The second field is cut at plain commas, which
      // holds as long as the first field has none. An upload without sales still adds an empty
      // list, so the outer size equals the number of uploads.
      for (int i = 1; i < lines.size(); ++i) ids << lines[i].section(',', 1, 1);
      all << ids;
    }
    return all;
  }
  // A folder that does not exist gives an empty list too, so an empty result means no files and
  // not that the folder is there.
  QStringList TempFiles() { return QDir(Home.Path("Quelto WH Docs/temp")).entryList(QDir::Files); }

  // Declared before Peer, so the certificates outlive the peer that was started with them.
  testsupport::TestCertificates Certificates;
  std::unique_ptr<FakeServerMethodPeer> Peer;
  testsupport::ScopedDialogs Dialogs;
};

// With an empty log the run first writes a SUCCESS row dated ten days back and takes sales from
// there: the one of two days ago goes up, the one of twenty days ago does not.
TEST_F(ItemsSoldTest, TheFirstRunSeedsTenDaysBackAndUploadsThoseDaysAsAPendingJob) {
  Sale(1, "", kNow.addDays(-2));
  Sale(2, "", kNow.addDays(-20));
  DM.Check_Status_andSync("items sold", "WH-1");
  ASSERT_TRUE(WaitIdle());
  const auto jobs = Jobs();
  ASSERT_EQ(jobs.size(), 2);
  EXPECT_EQ(jobs[0].Name, "UPLOAD : ITEMS SOLD");
  EXPECT_EQ(jobs[0].Status, "SUCCESS");
  EXPECT_EQ(jobs[0].Response, "POS sync start");
  EXPECT_EQ(jobs[0].User, "1");
  EXPECT_EQ(jobs[0].Date, Stamp(kNow.addDays(-10)));
  EXPECT_EQ(jobs[1].Name, "UPLOAD : ITEMS SOLD");
  EXPECT_EQ(jobs[1].Status, "PENDING");
  EXPECT_EQ(jobs[1].Response, "Sent to Vosk");
  EXPECT_EQ(jobs[1].User, "7");
  EXPECT_TRUE(jobs[1].Guid.startsWith('{') && jobs[1].Guid == jobs[1].Guid.toUpper());
  ASSERT_EQ(Uploaded(), QList<QStringList>({{"1"}}));
  const auto call = Peer->CallsOf(kUpload).first();
  EXPECT_EQ(call.Sent.at(0).toString(), "WH-1");
  EXPECT_EQ(call.Sent.at(1).toString(), "10006");
  EXPECT_EQ(call.Sent.at(2).toString(), "3.0.0.1");
  EXPECT_EQ(call.Sent.at(3).toString(), "items sold");
  // The cloud gets the same GUID as the job row; a later status check asks for the job by it.
  EXPECT_EQ(call.Sent.at(5).toString(), jobs[1].Guid);
  EXPECT_TRUE(call.Sent.at(4).toString().endsWith("_items sold.zip"));
  EXPECT_TRUE(TempFiles().isEmpty()) << "an accepted upload leaves no zip and no CSV";
  EXPECT_TRUE(DM.Connected()) << "the main connection is open again";
}

// The window starts at the last SUCCESS and not at the pending job: the sale is two days old,
// older than {LAST} of yesterday, but newer than {SEED} of three days ago, so it is taken.
TEST_F(ItemsSoldTest, APendingJobIsCheckedFirstAndTheUploadFollowsWhateverItsState) {
  Job("SUCCESS", kNow.addDays(-3), "{SEED}");
  Job("PENDING", kNow.addDays(-1), "{LAST}");
  Sale(1, "", kNow.addDays(-2));
  // The first value becomes the status of the asked job, the second its response text.
  Peer->Reply(kStatus, {"PENDING", "Still in the queue", ""});
  Peer->Reply(kUpload, {"Processing", ""});
  DM.Check_Status_andSync("items sold", "WH-1");
  ASSERT_TRUE(WaitIdle());
  const auto calls = Peer->Calls();
  ASSERT_EQ(calls.size(), 2);
  EXPECT_EQ(calls[0].Method, kStatus);
  EXPECT_EQ(calls[0].Sent, QJsonArray({"WH-1", "{LAST}"}));
  EXPECT_EQ(calls[1].Method, kUpload);
  const auto jobs = Jobs();
  // Two prepared rows and the new upload: the status check updates {LAST} in place and adds no
  // row.
  ASSERT_EQ(jobs.size(), 3);
  EXPECT_EQ(jobs[1].Status, "PENDING");
  EXPECT_EQ(jobs[1].Response, "Still in the queue");
  EXPECT_EQ(jobs[2].Status, "PROCESSING") << "the state the cloud returns is stored upper-cased";
  EXPECT_EQ(Uploaded(), QList<QStringList>({{"1"}}));
}

// No status reply is scripted, and the peer then reports the job as unknown. The window reaches
// back to the success six days ago, so the sale of five days ago goes up although the lost job is
// newer, and the sale of seven days ago stays out.
TEST_F(ItemsSoldTest, AnUnknownJobBecomesNotFoundAndTheNextUploadStillTakesSalesSinceTheLastSuccess) {
  Job("SUCCESS", kNow.addDays(-6), "{SEED}");
  Job("PENDING", kNow.addDays(-1), "{LOST}");
  Sale(1, "", kNow.addDays(-5));
  Sale(2, "", kNow.addDays(-7));
  DM.Check_Status_andSync("items sold", "WH-1");
  ASSERT_TRUE(WaitIdle());
  const auto jobs = Jobs();
  ASSERT_EQ(jobs.size(), 3);
  EXPECT_EQ(jobs[1].Status, "NOT FOUND");
  EXPECT_EQ(jobs[1].Response, "Job not found");
  EXPECT_EQ(Uploaded(), QList<QStringList>({{"1"}}));
}

TEST_F(ItemsSoldTest, ARefusedAccountLeavesTheJobPendingAndTheZipForTheNextTry) {
  Job("SUCCESS", kNow.addDays(-3), "{SEED}");
  Sale(1, "", kNow.addDays(-2));
  // Replaces the file from SetUp, so it has to come before the job is started.
  Home.WriteFile("config/Quelto/User.dat", "[user]\nuser1=" + kUser + "\nread1=1\n[settings]\nset1=" +
                                               ScrambleText("wrong", UserKeyScrambleKey(), 0, 5) + "\n");
  DM.Check_Status_andSync("items sold", "WH-1");
  ASSERT_TRUE(WaitIdle());
  const auto jobs = Jobs();
  ASSERT_EQ(jobs.size(), 2);
  // The row looks the same as after an accepted upload without a final state; what tells the two
  // apart is the zip left in the temp folder.
  EXPECT_EQ(jobs[1].Status, "PENDING");
  EXPECT_EQ(jobs[1].Response, "Sent to Vosk");
  EXPECT_EQ(TempFiles().size(), 1);
  EXPECT_TRUE(TempFiles().value(0).endsWith("_items sold.zip"));
}

TEST_F(ItemsSoldTest, ALostConnectionKeepsTheJobPendingAndTheNextRunAsksForItBeforeUploadingAgain) {
  Job("SUCCESS", kNow.addDays(-3), "{SEED}");
  Sale(1, "", kNow.addDays(-2));
  FakeServerMethodPeer::Script drop;
  // The connection breaks during the upload, so the tablet cannot know whether the cloud took the
  // job. PENDING leaves that question to the next status check.
  drop.Drop = true;
  Peer->SetScript(kUpload, drop);
  DM.Check_Status_andSync("items sold", "WH-1");
  ASSERT_TRUE(WaitIdle());
  auto jobs = Jobs();
  ASSERT_EQ(jobs.size(), 2);
  EXPECT_EQ(jobs[1].Status, "PENDING");
  EXPECT_EQ(TempFiles().size(), 1) << "the zip stays for a look";
  // The cloud is gone altogether: the status check fails, nothing is changed and nothing uploaded.
  Peer.reset();
  DM.Check_Status_andSync("items sold", "WH-1");
  ASSERT_TRUE(WaitIdle());
  // Still the seed and the lost job: a failed status check ends the run before an upload row is
  // written.
  EXPECT_EQ(Jobs().size(), 2);
  EXPECT_EQ(Jobs()[1].Status, "PENDING");
  // Back again: the lost job is asked for first, then the same sales go up once more.
  Peer = testsupport::FakeCloudPeer(Certificates);
  // The new peer knows neither the account nor the earlier calls, so the call list below holds
  // this third run alone.
  Peer->RequireAccount(kUser, kKey);
  DM.f_VoskConn_Port = QString::number(Peer->Port());
  Peer->Reply(kUpload, {"SUCCESS", ""});
  DM.Check_Status_andSync("items sold", "WH-1");
  ASSERT_TRUE(WaitIdle());
  const auto calls = Peer->Calls();
  ASSERT_EQ(calls.size(), 2);
  EXPECT_EQ(calls[0].Method, kStatus);
  // jobs still holds the rows read after the first run, so this compares with the GUID of the lost
  // upload. The list must not be read again before this line.
  EXPECT_EQ(calls[0].Sent.at(1).toString(), jobs[1].Guid);
  EXPECT_EQ(Uploaded(), QList<QStringList>({{"1"}}));
  jobs = Jobs();
  ASSERT_EQ(jobs.size(), 3);
  // The new peer has no record of the lost job. That answer closes it, and the sale goes up again
  // under a new row.
  EXPECT_EQ(jobs[1].Status, "NOT FOUND");
  EXPECT_EQ(jobs[2].Status, "SUCCESS");
}

// Unlike an unknown job, a refused check gives no answer about the job at all. Uploading then
// could send the same sales twice, so the run stops and the row stays as it was.
TEST_F(ItemsSoldTest, ARefusedStatusCheckChangesNoRowAndUploadsNothing) {
  Job("SUCCESS", kNow.addDays(-3), "{SEED}");
  Job("PENDING", kNow.addDays(-1), "{LAST}");
  Sale(1, "", kNow.addDays(-2));
  Home.WriteFile("config/Quelto/User.dat", "[user]\nuser1=" + kUser + "\nread1=1\n[settings]\nset1=" +
                                               ScrambleText("wrong", UserKeyScrambleKey(), 0, 5) + "\n");
  DM.Check_Status_andSync("items sold", "WH-1");
  ASSERT_TRUE(WaitIdle());
  EXPECT_TRUE(Peer->CallsOf(kUpload).isEmpty());
  const auto jobs = Jobs();
  ASSERT_EQ(jobs.size(), 2);
  EXPECT_EQ(jobs[1].Status, "PENDING");
  EXPECT_TRUE(jobs[1].Response.isEmpty());
}

TEST_F(ItemsSoldTest, ASecondStartWhileOneRunsDoesNothing) {
  Job("SUCCESS", kNow.addDays(-3), "{SEED}");
  Sale(1, "", kNow.addDays(-2));
  FakeServerMethodPeer::Script slow;
  // Holds the upload open long enough for the third start to fall into it.
  slow.DelayMs = 800;
  Peer->SetScript(kUpload, slow);
  DM.Check_Status_andSync("items sold", "WH-1");
  EXPECT_TRUE(DM.ItemsSoldJobRunning());
  // Comes straight after the first start, with no event handled in between, so it meets the job at
  // its very beginning.
  DM.Check_Status_andSync("items sold", "WH-1");
  // Once this connection object exists the job has moved on, so the next start meets it in a later
  // phase than the one above.
  ASSERT_TRUE(QTest::qWaitFor([this] { return DM.fManageCon_soldItems != nullptr; }, 10000));
  DM.Check_Status_andSync("items sold", "WH-1");
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Peer->CallsOf(kUpload).size(), 1);
  // The seed and one upload; an ignored start leaves no row either.
  EXPECT_EQ(Jobs().size(), 2);
}

TEST_F(ItemsSoldTest, TheJobIsDatedWhenItsSalesWereReadSoASaleChangedMeanwhileGoesNextTime) {
  Job("SUCCESS", kNow.addDays(-3), "{SEED}");
  Sale(1, "", kNow.addDays(-2));
  Peer->Reply(kUpload, {"SUCCESS", ""});
  DM.Check_Status_andSync("items sold", "WH-1");
  // The extraction ends before its completion runs: the clock moves on in between.
  ASSERT_TRUE(DM.f_SoldItems_SyncThread);
  // wait() blocks this thread without handling events, so the extraction is finished while its
  // completion is still queued. Waiting with WaitIdle here would run the completion before the
  // clock moves.
  DM.f_SoldItems_SyncThread->wait();
  platform::Clock::SetFixed(kNow.addSecs(90));
  ASSERT_TRUE(WaitIdle());
  const auto jobs = Jobs();
  ASSERT_EQ(jobs.size(), 2);
  // The row was written with the clock at +90 seconds but carries the time of the read. Dated +90,
  // it would put the next window behind the sale changed at +30, and that sale would be missed.
  EXPECT_EQ(jobs[1].Date, Stamp(kNow));
  EXPECT_EQ(jobs[1].Status, "SUCCESS");
  // A sale changed after the read but before the job row was written is taken by the next job.
  Sale(2, "", kNow.addSecs(30));
  DM.Check_Status_andSync("items sold", "WH-1");
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Uploaded(), QList<QStringList>({{"1"}, {"2"}}));
}

// What is taken, without the cloud.
class ItemsSoldQueryTest : public tablettest::TabletDbTest {
protected:
  QStringList Lines() {
    // The parameter is the date of the last success, the lower bound for LASTUPDATE. The first
    // line returned is the heading.
    return warehouse::ItemsSoldLines(DM.Db(), warehouse::ItemsSoldQuery(), {QStringLiteral("2026-03-01 00:00:00")});
  }
};

// The name is matched in any letter case. The null location matters because an SQL comparison with
// null is not true: a bare "not equal" test would drop those sales.
TEST_F(ItemsSoldQueryTest, VoskSalesAreNeverTakenAnEmptyOrUnsetLocationIs) {
  struct RCase {
    QVariant Location;
    bool Taken;
  };
  const std::vector<RCase> cases{{"VOSK", false}, {"vosk", false}, {"", true},
                                 {QVariant(QMetaType(QMetaType::QString)), true}, {"Bar", true}};
  QStringList expected;
  for (size_t i = 0; i < cases.size(); ++i) {
    const int id = int(i) + 1;
    // These sales have no link or product rows and still have to give a line, so the query may not
    // depend on sold items being there.
    DM.Exec("insert into OPENTABLETEMP (OPENTABLEID, GUID, LASTUPDATE, LOCATION) values (?, ?, '2026-03-05 10:00:00', ?)",
            {id, QString("G-%1").arg(id), cases[i].Location});
    if (cases[i].Taken) expected << QString::number(id);
  }
  // Older than the last success: never taken.
  DM.Exec("insert into OPENTABLETEMP (OPENTABLEID, GUID, LASTUPDATE) values (99, 'G-99', '2026-02-28 23:59:59')");
  const QStringList lines = Lines();
  QStringList taken;
  for (int i = 1; i < lines.size(); ++i) taken << lines[i].section(',', 1, 1);
  // Cases 3, 4 and 5 are expected, in that order, so the order of the lines is checked as well.
  EXPECT_EQ(taken, expected);
}

TEST_F(ItemsSoldQueryTest, TheCsvOfAFixtureStoreMatchesTheGoldenFile) {
  QFile fixture(QStringLiteral(QUELTO_TABLET_TESTS_DIR "/fixtures/items_sold.sql"));
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  // Cuts the script at a semicolon followed by a line feed, so that pair must not occur inside a
  // text value of the fixture.
  for (const QString& sql : QString::fromUtf8(fixture.readAll()).split(";\n", Qt::SkipEmptyParts))
    if (!sql.trimmed().isEmpty()) DM.Exec(sql.trimmed());
  const QStringList lines = Lines();
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.first().split(',').size(), 53);
  // A plain split also counts commas inside a field: one such comma gives 54 parts and fails, so
  // the fixture's texts have to reach the CSV without commas.
  for (const QString& l : lines) EXPECT_EQ(l.split(',').size(), 53) << l.toStdString();
  QFile golden(QStringLiteral(QUELTO_TABLET_TESTS_DIR "/golden/items_sold.csv"));
  // With the variable set the golden file is rewritten and nothing is compared. Read the changed
  // file through and run again without the variable.
  if (qEnvironmentVariableIsSet("QUELTO_UPDATE_GOLDEN")) {
    golden.open(QIODevice::WriteOnly);
    golden.write((lines.join("\n") + "\n").toUtf8());
    return;
  }
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  EXPECT_EQ(lines, QString::fromUtf8(golden.readAll()).split('\n', Qt::SkipEmptyParts));
}

}  // namespace
