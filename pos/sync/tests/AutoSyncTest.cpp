// The automatic sync and the cloud's jobs against the fake cloud on 127.0.0.1: the timers with automatic
// sync off and on, the sync's guards, what each sync type sends and asks for through both sync
// interfaces, and the jobs of a poll, each run once.
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtSql/QSqlRecord>

#include "platform/Clock.h"
#include "pos/cashup/tests/CashupDay.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/Unattended.h"
#include "pos/core/StartUpUnit.h"
#include "pos/fiscal/FIRSBill.h"
#include "pos/sales/SelectU.h"
#include "pos/sync/CloudJobs.h"
#include "pos/sync/TerminalCheckIn.h"
#include "pos/sync/tests/UploadFixture.h"
#include "testsupport/TestEnv.h"

namespace {

using namespace uploadtest;
using cloudsync::TImportKind;

// Fixture for the syncs and polls of the main form. It adds the application's data modules, two
// terminal rows and helpers to UploadTest: ChangeEveryKind makes rows to send, PollReplies and
// Poll feed jobs to the form, WaitSync waits for the background work, and Uploaded, Downloaded and
// JobRows read back what happened.
class AutoSyncTest : public UploadTest {
protected:
  // The other PC's row has the lower YT_ID on purpose: a poll that took the first row would call
  // itself BACKROOM instead of TILL-1. The second row's id comes from ThisMachineId with the
  // form's own file, so it is the same id the form finds for itself.
  void SetUp() override {
    UploadTest::SetUp();
    ASSERT_TRUE(CreateApplicationDataModules(Modules));
    // The first interface's uploads are answered by this call; without a reply set here the V1
    // cases would have no answer to go on.
    Peer->Reply("SyncWithWarehouse_V2", {"queued", "Job received"});
    // This PC's own terminal row: the poll names itself by it.
    Sql({"insert into YTERMINALS (YT_ID, YT_GUID, YT_MACHINEID, YT_IP, YT_PCNAME) values (1, 'T-OTHER', 'other-pc', "
         "'10.0.0.9', 'BACKROOM')",
         "insert into YTERMINALS (YT_ID, YT_GUID, YT_MACHINEID, YT_IP, YT_PCNAME) values (2, 'T-MINE', ?, '10.0.0.5', "
         "'TILL-1')"},
        {{}, {cloudsync::ThisMachineId(Form->MachineIdFile)}});
  }
  void TearDown() override {
    // The fixed time is global, so a test that set it would otherwise pass it on to the next one.
    platform::Clock::Reset();
    // Form can be null when a test that restarts the till stops between dropping the old form and
    // making the new one.
    if (Form) {
      EXPECT_TRUE(WaitSync());
      Form->User_SignInCheck->stop();
    }
    // The modules go while the base fixture is still up, the reverse of the order in SetUp.
    Modules.Modules.clear();
    UploadTest::TearDown();
  }
  // True once the sync, the poll, the imports and the uploads have all ended, false after 60
  // seconds. They have to be checked together, because a poll can start uploads of its own that
  // outlast it.
  bool WaitSync() {
    return QTest::qWaitFor([this] { return !Form->AutoSyncRunning() && !Form->CallBackRunning() &&
                                           !Form->AnyCloudImportRunning() && WaitUploads(0); },
                           60000);
  }
  // The data sets that went up through the interface in use, and the packages asked for.
  QStringList Uploaded(bool v2) {
    // The second interface is read from the jobs the cloud accepted, the first from the calls it
    // received, where the data set type is the argument at index 3. Both lists are cumulative, so
    // callers compare with an earlier size or count.
    QStringList kinds;
    if (v2)
      for (const auto& job : Sync->AcceptedJobs()) kinds << job.DataSetType;
    else
      for (const auto& call : Peer->CallsOf("SyncWithWarehouse_V2")) kinds << call.Sent.at(3).toString();
    return kinds;
  }
  // Downloads are asked for through the same call whichever interface the uploads use, so there is
  // no v2 switch here.
  QStringList Downloaded() {
    QStringList packages;
    for (const auto& call : Peer->CallsOf("Export_CSV_Data")) packages << call.Sent.at(0).toString();
    return packages;
  }
  // One changed row of each kind the sync types name, stamped a moment ago.
  void ChangeEveryKind(int key) {
    // Stamped one second back; with the 1200 ms wait at the end, the rows are over two seconds old
    // when a sync looks for them. The key is worked into each row's identity, so 901 gives CL-901,
    // S-901, P-901 and "Tea 901", and an accepted upload can be traced to its round.
    const QDateTime at = QDateTime::currentDateTime().addSecs(-1);
    Sql({"insert into TRANSACT (TRANSACTID, AMOUNT, DESCRIPTION, TENDERPAYMENT, TDATESTAMP) values (?, 40, 'Milk', "
         "true, ?)",
         "insert into CLIENTDETAILS (CLIENTID, FIRSTNAME, LASTNAME, GUID, LASTUPDATED) values (?, 'Ann', 'Lee', ?, ?)",
         "insert into OPENTABLETEMP (OPENTABLEID, GUID, TOTAL, TABLEVAT, COMMENT, LOCATION, INVDATESTAMP, LASTUPDATE) "
         "values (?, ?, 10, 1.3, 'closed', 'Main', current_timestamp, ?)",
         "insert into PRODUCT (PRODUCTID, GUID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, SELPERKILOGRAM, "
         "CONSIGNMENT, VATINC, COSTPRICE, RETAILPRICE, WHOLESALE, OTHER, RRP_1, QUANTITY, QLOWWARNING, QLOWINDICATOR, "
         "MAXDISCOUNT, MINMARKUP, BOM, PERBARCODE, OTHER2, CASESIZE, BRAND, SPECIALPRICE, LOGDATE) values (?, ?, ?, "
         "'box', 'TEAS', 'unit', 'no', 'no', 'yes', 4.5, 12.99, 10, 11, 13.5, 7, 'yes', 2, 10, 5, 'no', false, 9.25, "
         "6, 'Leafy', 0, ?)",
         "insert into TRACKPRODUCT (PTRACKID, PRODUCTID, PRODUCTNAME, PRODUCTNAMEOLD, TTYPE, TRANTIMESTAMP, DUSERID) "
         "values (?, 5, 'Chai', 'Tea', 'rename', ?, 1)"},
        {{key, at},
         {key, QString("CL-%1").arg(key), at},
         {key, QString("S-%1").arg(key), at},
         {key, QString("P-%1").arg(key), QString("Tea %1").arg(key), at},
         {key, at}});
    // Past the margin that keeps a running transaction's rows for the next upload.
    QTest::qWait(1200);
  }
  // A Nigerian bill waiting to be sent whose code no longer matches: one resend marks it failed, without
  // any line to the fiscal service.
  int StaleFirsBill(int key) {
    // The key serves as both TRS_ID and TRS_OPENTABLEID, and is returned so that the caller can
    // look up the bill's status.
    Sql({"insert into TRANSENT (TRS_ID, TRS_OPENTABLEID, TRS_TYPE, TRS_STATUS, TRS_UID_1, TRS_QR_CODE, "
         "TRS_PAYMENTTYPE, TRS_TOTAL, TRS_VAT, TRS_VAT_AMOUNT, TRS_TAX, TRS_TAX_AMOUNT, TRS_TAX2, TRS_TAX2_AMOUNT, "
         "TRS_TRAN_DATE) values (?, ?, ?, 'offline', '0123456789abcdef0123456789abcdef', 'offline link', 'C', 20, 1.4, "
         "18.6, 0, 0, 0, 0, '2024-03-05T09:07:03')"},
        {{key, key, QString::fromLatin1(kFIRSType)}});
    return key;
  }
  // Everything comes back as text, so counts are compared with "0" or "1".
  QString Scalar(const QString& sql, const QVariantList& params = {}) {
    return Read(sql, params).toString();
  }
  // The reply stays in place for later polls until it is set again, which is how the tests let the
  // cloud return the same list twice. The record id matters too: a job counts as already run only
  // under the same one.
  void PollReplies(const QString& recordId, const QString& jobs) {
    Sync->SetReply(FakeSyncService::kCallbackPath,
                   {200, FakeSyncService::Ok({{"record_id", recordId}, {"message", jobs}})});
  }
  // PerformServerCallBack only starts the poll; the effects of its jobs can be checked after
  // WaitSync. A failed ASSERT here leaves this helper but not the test that called it.
  void Poll() {
    Form->PerformServerCallBack();
    ASSERT_TRUE(Form->CallBackRunning()) << "the poll started";
    ASSERT_TRUE(WaitSync());
  }
  // Uses a connection of its own, so it sees what the background jobs committed. The 'Job : '
  // prefix keeps out the log rows of ordinary uploads, and the order by VSL_ID gives the jobs in
  // the order they were logged.
  QStringList JobRows() {
    QStringList rows;
    TFDConnection reader("autosync-jobs");
    reader.Database = DbPath;
    reader.Open();
    QSqlQuery q = ExecSql(reader.Db(), "select VSL_JOB_NAME, VSL_STATUS from VOSK_SYNC_LOG where VSL_JOB_NAME "
                                       "starting with 'Job : ' order by VSL_ID");
    while (q.next()) rows << q.value(0).toString() + "|" + q.value(1).toString();
    return rows;
  }
  // Filled in SetUp and emptied in TearDown before the base fixture closes down.
  TApplicationDataModules Modules;
};

// Runs the same round twice, with key 901 while automatic sync is off and key 902 while it is on.
// Polls and uploads may happen only in the second round, but the stale bill must be marked failed
// in both.
TEST_F(AutoSyncTest, TheTimersPollAndSyncOnlyWithAutomaticSyncOnAndResendTheBillsOnEveryTick) {
  // The timers' real periods, 2 minutes and 2 minutes 50 seconds, are checked before the loop
  // shortens them.
  EXPECT_EQ(Form->Server_CallBack->interval(), 120000);
  EXPECT_EQ(Form->Vosk_Sync_Timer->interval(), 170000);
  PollReplies("rec-1", "");
  Form->FIRS_Active = true;
  const struct {
    const char* why;
    bool on;
  } cases[] = {{"automatic sync off", false}, {"automatic sync on", true}};
  int key = 900;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ++key;
    Form->fAutoSyncActive = c.on;
    // Stopped at the start of each round, so that finding it active later proves a tick of this
    // round started it.
    Form->User_SignInCheck->stop();
    ChangeEveryKind(key);
    const int bill = StaleFirsBill(key);
    // Counted before the timers start, so only calls of this round decide the result.
    const qsizetype polls = Sync->CallsOf(FakeSyncService::kCallbackPath).size();
    const qsizetype uploads = Uploaded(true).size();
    for (QTimer* t : {Form->Server_CallBack, Form->Vosk_Sync_Timer}) {
      // At 30 ms the ticks come within the test instead of after minutes.
      t->setInterval(30);
      t->start();
    }
    if (c.on) {
      EXPECT_TRUE(QTest::qWaitFor([&] {
        return Sync->CallsOf(FakeSyncService::kCallbackPath).size() > polls && Uploaded(true).size() > uploads;
      }, 30000));
    } else {
      // Nothing can be waited for when nothing should happen, so the timers get 500 ms, time for
      // about sixteen ticks, to show that they send nothing.
      QTest::qWait(500);
    }
    // Both timers stop before the wait; otherwise new ticks would keep starting work and WaitSync
    // might not find a quiet moment.
    Form->Server_CallBack->stop();
    Form->Vosk_Sync_Timer->stop();
    ASSERT_TRUE(WaitSync());
    EXPECT_EQ(Sync->CallsOf(FakeSyncService::kCallbackPath).size() > polls, c.on);
    EXPECT_EQ(Uploaded(true).size() > uploads, c.on);
    EXPECT_EQ(Form->User_SignInCheck->isActive(), c.on) << "the sync tick restarts the sign-in reminder";
    EXPECT_EQ(Scalar("select TRS_STATUS from TRANSENT where TRS_ID = ?", {bill}), "fail") << "the bill resend ran";
  }
  // Row 901 was left unsent by the first round and goes together with 902, so two changed rows
  // make one "payout list" upload.
  EXPECT_EQ(Uploaded(true).count("payout list"), 1) << "the rows of both rounds went once, with the first sync";
}

// The till's "Vosk Sync" as the program installs it: the sync and the job poll at once.
TEST_F(AutoSyncTest, TheTillsVoskSyncSyncsAndPollsAtOnce) {
  // Puts the form's sync behind SelectLinks.CloudSync, the link the sales screen calls.
  TMainForm::InstallAutoSync();
  ASSERT_TRUE(SelectLinks.CloudSync);
  ChangeEveryKind(901);
  PollReplies("rec-1", "");
  SelectLinks.CloudSync();
  // Both flags are checked before any waiting, which shows that the one call started the two jobs
  // side by side.
  EXPECT_TRUE(Form->AutoSyncRunning());
  EXPECT_TRUE(Form->CallBackRunning());
  ASSERT_TRUE(WaitSync());
  EXPECT_EQ(Sync->CallsOf(FakeSyncService::kCallbackPath).size(), 1);
  EXPECT_TRUE(Uploaded(true).contains("payout list"));
  // The links are global; cleared so that later tests do not call into this test's form.
  SelectLinks = {};
}

// Each row of the table sets up one state, calls DoAutoSync and checks whether it started, what it
// said and where, and whether it tried to sign in. The last two rows are the only ones that start.
TEST_F(AutoSyncTest, TheGuardsComeInTheirOrder) {
  static const char kNoSyncId[] = "This store has no Vosk Sync ID: nothing was sent.";
  ChangeEveryKind(901);
  struct RCase {
    const char* why;
    const char* version;
    bool signedIn, syncId, autoSignIn, unattended;
    bool started;
    const char* said;  // shown, or on the home screen when unattended
    bool signsIn;      // tries to sign in with the remembered account
  };
  // Version 1 needs a signed-in terminal, while version 2 starts without one; both need the cloud
  // id. Automatic sign-in does not rescue the sync that asked for it: that call is still refused
  // with the message, and only a sign-in attempt is made. An unattended version 2 sync without a
  // cloud id is refused without a word.
  const RCase cases[] = {
      {"version 1, not signed in", "V1", false, true, false, false, false, "please sign terminal in to sync data",
       false},
      {"version 1, not signed in, automatic sign-in", "V1", false, true, true, false, false,
       "please sign terminal in to sync data", true},
      {"version 1, not signed in, nobody there", "V1", false, true, false, true, false,
       "please sign terminal in to sync data", false},
      {"version 1, signed in, no cloud id", "V1", true, false, false, false, false, kNoSyncId, false},
      {"version 2, not signed in, no cloud id", "V2", false, false, false, false, false, kNoSyncId, false},
      {"version 2, no cloud id, nobody there", "V2", false, false, false, true, false, "", false},
      {"version 2, not signed in", "V2", false, true, false, false, true, "", false},
      {"version 1, signed in", "V1", true, true, false, false, true, "", false},
  };
  // Stands in as the home screen, since unattended messages are written to its InfoPanel.
  ChoiceForm = new TChoiceForm;
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.why);
    platform::Registry().WriteString("General", "Vosk_Sync_Version_2", c.version);
    Sql({"update YOURINFO set WAREHOUSE_SYNC_ID = ? where YOURKEY = 1"}, {{c.syncId ? "WH-1" : ""}});
    SetSignedIn(c.signedIn);
    Form->gAuto_Sign_In = c.autoSignIn;
    // Emptied for each case, so a text from the case before cannot pass for this one's.
    ChoiceForm->InfoPanel->setText("");
    const qsizetype signIns = Peer->CallsOf("AuthMessage").size();
    bool started = false;
    {
      testsupport::ScopedDialogs dialogs;
      // A dialog is expected only with somebody there; in the unattended cases the same text must
      // turn up on the home screen.
      if (*c.said && !c.unattended) dialogs->ExpectMessage(c.said);
      // Marks the work as unattended for this inner block only, so the next case starts from its
      // own setting.
      const TUnattendedWork unattended(*Form, c.unattended);
      started = Form->DoAutoSync("clients");
    }
    EXPECT_EQ(started, c.started);
    if (c.unattended) {
      EXPECT_EQ(ChoiceForm->InfoPanel->text(), c.said);
    }
    // The sign-in runs in the background, so it has to be over before its AuthMessage calls are
    // counted.
    EXPECT_TRUE(WaitIdle());
    EXPECT_EQ(Peer->CallsOf("AuthMessage").size() > signIns, c.signsIn);
    if (started) {
      EXPECT_TRUE(Form->AutoSyncRunning());
      // A running sync refuses even a different type: "syncAll" is not queued behind "clients".
      EXPECT_FALSE(Form->DoAutoSync("syncAll")) << "a second sync while the first runs";
      ASSERT_TRUE(WaitSync());
      EXPECT_FALSE(Form->AutoSyncRunning());
    }
  }
  EXPECT_FALSE(Form->DoAutoSync("everything")) << "an unknown type";
  // Deleted and set to null, because the pointer is global and outlives the test.
  delete ChoiceForm;
  ChoiceForm = nullptr;
}

// Shared by the tests of the two interfaces. It is a free function and cannot reach the fixture's
// protected helpers, so the callers hand them in as functions. Every case changes a row of each
// kind, runs one sync type and checks that exactly its kinds went up and its packages were asked
// for.
void SyncTypesSendTheirKinds(AutoSyncTest& t, bool v2, const std::function<void(int)>& change,
                             const std::function<QStringList()>& uploaded, const std::function<QStringList()>& asked,
                             TMainForm& form) {
  const QStringList everyUpload = {"items sold", "clients", "payout list", "products", "editprod"};
  const QStringList everyDownload = {"tran sync",       "vosk invoice sync", "branch invoice sync", "grv sync",
                                     "transfer sync",   "clients updated",   "products updated"};
  // Products_EditProd_Only sends just "products", while Products_EditProd sends "products" and
  // "editprod". Only syncAll asks for downloads: five uploads and seven packages.
  const struct {
    const char* type;
    QStringList uploads, downloads;
  } cases[] = {
      {"Products_EditProd_Only", {"products"}, {}},
      {"Products_EditProd", {"products", "editprod"}, {}},
      {"clients", {"clients"}, {}},
      {"products_clients_items_sold", {"products", "clients", "items sold"}, {}},
      {"syncAll", everyUpload, everyDownload},
  };
  // The bases keep the keys of the two interfaces apart: 1001 to 1005 for the second, 2001 to 2005
  // for the first.
  int key = v2 ? 1000 : 2000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // All kinds are changed even when the type names one, so a sync that sent too much would be
    // noticed. Rows a type leaves behind wait for a later case and go with that case's own rows,
    // still as one upload of their kind.
    change(++key);
    form.fSyncCashupStart = QDateTime(QDate::currentDate(), QTime(0, 0));
    form.fSyncCashupEnd = QDateTime(QDate::currentDate(), QTime(23, 59, 59));
    // The lists grow over the whole test; mid() with these sizes cuts out what this case added.
    const qsizetype up = uploaded().size(), down = asked().size();
    ASSERT_TRUE(form.DoAutoSync(c.type));
    // The lists are read right after this, so the sync may report its end only when its last
    // upload and download have been made.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.AutoSyncRunning(); }, 60000));
    QStringList sent = uploaded().mid(up), got = asked().mid(down);
    // Sorted on both sides, because the order of the kinds is not part of the rule tested here.
    sent.sort();
    got.sort();
    QStringList wantUp = c.uploads, wantDown = c.downloads;
    wantUp.sort();
    wantDown.sort();
    EXPECT_EQ(sent, wantUp);
    EXPECT_EQ(got, wantDown);
  }
  (void)t;
}

TEST_F(AutoSyncTest, EachSyncTypeSendsAndAsksForItsKindsThroughTheSecondInterface) {
  SetSignedIn(true);
  SyncTypesSendTheirKinds(*this, true, [this](int k) { ChangeEveryKind(k); }, [this] { return Uploaded(true); },
                          [this] { return Downloaded(); }, *Form);
}

TEST_F(AutoSyncTest, EachSyncTypeSendsAndAsksForItsKindsThroughTheFirstInterface) {
  // Must be set before the first DoAutoSync, since the setting decides which interface carries the
  // uploads.
  platform::Registry().WriteString("General", "Vosk_Sync_Version_2", "V1");
  SetSignedIn(true);
  SyncTypesSendTheirKinds(*this, false, [this](int k) { ChangeEveryKind(k); }, [this] { return Uploaded(false); },
                          [this] { return Downloaded(); }, *Form);
  // Nothing may slip through the second interface's upload path while the first is in use.
  EXPECT_TRUE(Sync->CallsOf(FakeSyncService::kUploadPath).isEmpty());
}

// Lines lost before and after the cloud took packages, then the till started again: the next sync sends
// what is pending first, and every row of every kind is in exactly one accepted upload.
TEST_F(AutoSyncTest, ASyncCutShortIsFinishedByTheNextAfterAStartAgain) {
  ChangeEveryKind(901);
  // Two uploads are lost before the cloud took them and two after. Of the five kinds of "syncAll",
  // four are therefore left PENDING and one gets through.
  Sync->DropUploads(2, 2);
  ASSERT_TRUE(Form->DoAutoSync("syncAll"));
  ASSERT_TRUE(WaitSync());
  QStringList pending;
  for (const auto& row : Log())
    if (row.Status == "PENDING") pending << row.Name;
  EXPECT_EQ(pending.size(), 4) << pending.join(", ").toStdString();
  // The old form is destroyed before the new one is made, as a restarted till would have it: what
  // the next sync knows of the pending uploads can come only from the store.
  Form.reset();
  Form = std::make_unique<cloudtest::TCloudMainForm>();
  MainForm = Form.get();
  // The new form knows nothing of the fixture, so its folder and machine id file are set again
  // before it syncs.
  Form->theApplocation = Home.Folder();
  Form->MachineIdFile = Home.Path("no-machine-id");
  // New rows on top of the pending ones: the sync has to finish the old packages and send 902
  // without sending 901 again.
  ChangeEveryKind(902);
  ASSERT_TRUE(Form->DoAutoSync("syncAll"));
  ASSERT_TRUE(WaitSync());
  const struct {
    const char* kind;
    const char* key;  // %1: the row's key
  } kinds[] = {{"payout list", "%1"}, {"clients", "CL-%1"}, {"items sold", "S-%1"}, {"products", "Tea %1"},
               {"editprod", "%1"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    const QStringList keys = AcceptedKeys(k.kind);
    // A count of 0 would mean a lost row and 2 a row sent in two packages. For "clients", for
    // example, CL-901 and CL-902 must each be found once.
    for (int key : {901, 902}) EXPECT_EQ(keys.count(QString(k.key).arg(key)), 1) << key;
  }
  // Covers the packages the cloud took although the reply was lost: they have to be settled
  // without a second sending.
  for (const auto& job : Sync->AcceptedJobs()) EXPECT_EQ(job.Sent, 1) << job.DataSetType.toStdString();
  for (const auto& row : Log()) EXPECT_EQ(row.Status, "SUCCESS") << row.Name.toStdString();
}

// A till killed (kill -9) in the middle of "syncAll", its store reached through the loopback server, and
// started again: every row of every kind is in exactly one accepted upload, none sent twice.
TEST_F(AutoSyncTest, ATillKilledDuringTheSyncSendsEveryRowOnceAfterItStartsAgain) {
  // The store is moved to a server because the child process below works on it while this test has
  // it open too.
  auto server = MoveToPrivateServer();
  ChangeEveryKind(901);
  // The cloud keeps each package and answers late: the till dies with some jobs sent and not confirmed.
  Sync->SetUploadDelay(3000);
  QProcess till;
  // A separate program plays the till, since only a real process can be killed without running any
  // of its clean-up.
  till.start(testsupport::BinFolder() + "/quelto_test_auto_syncer",
             {Db->QueltoDBConnection.Database, Home.Folder(), Form->MachineIdFile});
  ASSERT_TRUE(till.waitForStarted(10000));
  // Two upload requests must have arrived before the kill. Their answers are held back for 3
  // seconds, which leaves time to kill the till before it hears of them.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Sync->CallsOf(FakeSyncService::kUploadPath).size() >= 2; }, 60000))
      << till.readAllStandardError().toStdString();
  till.kill();
  ASSERT_TRUE(till.waitForFinished(10000));
  // The cloud keeps a package before it answers, so the two uploads count as accepted although the
  // dead till never learned it.
  const qsizetype before = Sync->AcceptedJobs().size();
  EXPECT_GE(before, 2);
  // The delay was only needed for the kill; the sync after the restart gets its answers at once.
  Sync->SetUploadDelay(0);
  // The till starts again and syncs.
  Form.reset();
  Form = std::make_unique<cloudtest::TCloudMainForm>();
  MainForm = Form.get();
  Form->theApplocation = Home.Folder();
  Form->MachineIdFile = Home.Path("no-machine-id");
  // No rows are changed after the restart, so whatever this sync sends was left over from the
  // killed one.
  ASSERT_TRUE(Form->DoAutoSync("syncAll"));
  ASSERT_TRUE(WaitSync());
  const struct {
    const char* kind;
    const char* key;  // %1: the row's key
  } kinds[] = {{"payout list", "%1"}, {"clients", "CL-%1"}, {"items sold", "S-%1"}, {"products", "Tea %1"},
               {"editprod", "%1"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    EXPECT_EQ(AcceptedKeys(k.kind).count(QString(k.key).arg(901)), 1);
  }
  // Asking about the unconfirmed jobs is what lets the new till leave accepted packages alone.
  EXPECT_FALSE(Sync->CallsOf(FakeSyncService::kCheckPath).isEmpty()) << "the dead till's jobs are asked about";
  for (const auto& job : Sync->AcceptedJobs()) EXPECT_EQ(job.Sent, 1) << job.DataSetType.toStdString();
  for (const auto& row : Log()) EXPECT_EQ(row.Status, "SUCCESS") << row.Name.toStdString();
}

// The jobs of a poll reply in the job list's own shape: each named job's effect, each job once however
// often the cloud returns it, an unknown name and bad periods refused and logged.
TEST_F(AutoSyncTest, TheJobsOfAPollRunOnceEach) {
  const QSqlDatabase db = Db->QueltoDBConnection.Db();
  // Two products of one name; the cloud names the second by name and GUID.
  ExecSql(db, "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (77, 'Acme')");
  // 701 and 702 share the name "Rooibos" and differ only in GUID, so neither a deletion by name
  // nor one that ignored a mismatch would pass. Each product also gets a supplier link, so the
  // deletion meets a row that refers to it.
  for (const auto& [id, name] : {std::pair{701, "Rooibos"}, std::pair{702, "Rooibos"}, std::pair{703, "Coffee"}}) {
    ExecSql(db, "insert into PRODUCT (PRODUCTID, PRODUCTNAME, GUID) values (?, ?, ?)",
            {id, name, QString("P-%1").arg(id)});
    ExecSql(db, "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (?, ?, 77)", {id, id});
  }
  // A sold line whose sale is gone, and a pay-out of March.
  ExecSql(db, "insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME) values (2103, 1, 'Cola')");
  // Points at sale 9999, which this test does not create; the "terminal cleanup" job is expected
  // to remove it.
  ExecSql(db, "insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values "
              "(3103, 9999, 2103, 1, 1)");
  ExecSql(db, "insert into TRANSACT (TRANSACTID, AMOUNT, DESCRIPTION, TENDERPAYMENT, TDATESTAMP) values (801, 40, "
              "'Milk', true, ?)",
          {QDateTime(QDate(2026, 3, 5), QTime(10, 0))});
  Sql({});
  // A job is its name, two dates and up to three parameters, split by semicolons. The first
  // deletion names 702 correctly; the second pairs "Coffee" with the GUID of a Rooibos; the third
  // gives a GUID without a name. Then come a cleanup without a period, a period that ends before
  // it starts (11 to 10 March), one of two years, one whose dates are words, and a job nobody
  // knows.
  const QString list = "(import delete product;;;Param1:Rooibos;Param2:P-702;)"
                       "(import delete product;;;Coffee;P-701;)"
                       "(import delete product;;;;P-703;)"
                       "(terminal cleanup;;;;;;)"
                       "(recalc cashup;11.3.2026;10.3.2026;;;;)"
                       "(payout list;1.1.2025;31.12.2026;;;;)"
                       "(items sold;soon;later;;;;)"
                       "(teleport;1;2;x;y;z;)";
  PollReplies("rec-7", list);
  Poll();
  ASSERT_TRUE(WaitUploads());
  // 702 is gone; 701 and 703 stay because the jobs aimed at them were refused.
  EXPECT_EQ(Scalar("select list(PRODUCTID) from (select PRODUCTID from PRODUCT where PRODUCTID in (701, 702, 703) "
                   "order by PRODUCTID)"),
            "701,703")
      << "only the product both name goes";
  EXPECT_EQ(Scalar("select count(*) from SOLDLINKS where PSLINKID = 3103"), "0") << "the orphan line went";
  // One row for each of the eight jobs, in the order of the list. A refused job does not stop the
  // ones after it.
  const QStringList statuses = {"Job : import delete product|SUCCESS", "Job : import delete product|REFUSED",
                                "Job : import delete product|REFUSED", "Job : terminal cleanup|SUCCESS",
                                "Job : recalc cashup|REFUSED",         "Job : payout list|REFUSED",
                                "Job : items sold|REFUSED",            "Job : teleport|NOT SUPPORTED"};
  EXPECT_EQ(JobRows(), statuses);
  EXPECT_EQ(Scalar("select count(*) from E_REPORT where ERRORLOG = 'Job teleport: NOT SUPPORTED'"), "1");
  // Two of the refused jobs, "payout list" and "items sold", would have sent data had they run.
  EXPECT_TRUE(Uploaded(true).isEmpty()) << "a refused job sends nothing";

  // The same list again, and again with one job more: only the new one runs.
  Poll();
  // Same record id with one job added. Its name is that of a refused job but its period differs, 1
  // to 10 March, so it is a new job.
  PollReplies("rec-7", list + "(payout list;1.3.2026;10.3.2026;;;;)");
  Poll();
  ASSERT_TRUE(WaitUploads());
  EXPECT_EQ(JobRows(), statuses + QStringList{"Job : payout list|SUCCESS"});
  EXPECT_EQ(Uploaded(true), QStringList{"payout list"}) << "the new job's upload, nothing of the old ones";
  // The pay-out of 5 March lies within the new period.
  EXPECT_EQ(AcceptedKeys("payout list"), QStringList{"801"});
  // Still one entry after three polls: a job that was turned down is remembered as well and is not
  // reported again.
  EXPECT_EQ(Scalar("select count(*) from E_REPORT where ERRORLOG = 'Job teleport: NOT SUPPORTED'"), "1");
}

// Both interfaces' polls: this terminal names itself by its own YTERMINALS row, not by the first one.
TEST_F(AutoSyncTest, ThePollNamesThisTerminalThroughEitherInterface) {
  PollReplies("rec-2", "(terminal cleanup;;;;;;)");
  Poll();
  const auto rest = Sync->CallsOf(FakeSyncService::kCallbackPath);
  // Fatal, because rest[0] is read next.
  ASSERT_EQ(rest.size(), 1);
  const QString restInput = rest[0].Json.value("input").toString();
  EXPECT_TRUE(restInput.contains("YT_PCNAME:TILL-1;YT_MACHINEID:")) << restInput.toStdString();
  EXPECT_TRUE(restInput.contains("YT_GUID:T-MINE;")) << restInput.toStdString();

  platform::Registry().WriteString("General", "Vosk_Sync_Version_2", "V1");
  SetSignedIn(true);
  // The first interface returns the job list first and the record id second.
  Peer->Reply("ServerCallBack", {"(terminal cleanup;;;;;;)(backup;;;;;;)", "rec-3"});
  Poll();
  const auto calls = Peer->CallsOf("ServerCallBack");
  ASSERT_EQ(calls.size(), 1);
  const QString input = calls[0].Sent.at(0).toString();
  EXPECT_TRUE(input.startsWith("(WHID:WH-1;YT_PCNAME:TILL-1;")) << input.toStdString();
  EXPECT_TRUE(input.contains("YT_GUID:T-MINE;YT_IP:10.0.0.5;)")) << input.toStdString();
  // The first "terminal cleanup" came under rec-2, the second under rec-3, so both have run and
  // are logged.
  EXPECT_EQ(JobRows(), QStringList({"Job : terminal cleanup|SUCCESS", "Job : terminal cleanup|SUCCESS",
                                    "Job : backup|SUCCESS"}))
      << "the same job of another poll record is another job";
  // The backup the job started ends before the test does.
  EXPECT_TRUE(QTest::qWaitFor([this] { return !Form->UploadRunning(cloudsync::TUploadKind::Database); }, 60000));
}

// "recalc cashup" on the day a close wrote: the totals it writes over spoiled rows are the close's own,
// and the period's cash-off totals go up once.
TEST_F(AutoSyncTest, ARecalcCashupJobGivesTheClosesTotalsAgainAndSendsThemOnce) {
  using namespace cashupday;
  // The test closes a shift for real and keeps its totals, spoils them in the database, lets the
  // job calculate them again and compares. Afterwards the same poll is repeated to show that the
  // job is not run twice.
  const QSqlDatabase db = Db->QueltoDBConnection.Db();
  WriteDay(db);
  ExecSql(db, "delete from OPENTABLETEMP where OPENTABLEID in (109, 110)");
  Sql({});
  Form->Set_CReg_ID(1, "MAIN STORE");
  // An empty handler, so the close's notifications go nowhere during the test.
  Form->ServerNotify = [](const TMainForm::RServerNotify&) {};
  platform::Registry().WriteBool("General", "BackupDaily", true);
  platform::Registry().WriteBool("CReg", "EmailSummary", false);
  // Fixed so that the close happens at the end of the day WriteDay wrote, not at today's date;
  // TearDown sets the clock free again.
  platform::Clock::SetFixed(kShiftEnd);
  {
    testsupport::ScopedDialogs dialogs;
    Form->CloseShiftSilently();
    // The close may have left these two timers running; stopped so that no tick adds work to what
    // is measured below.
    Form->Sync_Date->stop();
    Form->tmMakeBackup->stop();
    ASSERT_TRUE(WaitUploads());
  }
  // Writes each totals row as one line of name=value cells, so that two states compare as plain
  // lists. Opened anew for each call to read what is committed by then.
  const auto totals = [&] {
    TFDConnection reader("autosync-totals");
    reader.Database = DbPath;
    reader.Open();
    QSqlQuery q = ExecSql(reader.Db(), "select * from CASHUPTOTALS where CUT_TYPE in ('DayTotals', 'Cashoff') and "
                                       "CUT_DATE >= ? order by CUT_TYPE, CUT_FLOATIDID",
                          {At(0)});
    QStringList rows;
    while (q.next()) {
      const QSqlRecord r = q.record();
      QStringList cells;
      for (int i = 0; i < r.count(); ++i) {
        const QString name = r.fieldName(i).toUpper();
        // A new calculation may give a row another id and other times, so these columns are left
        // out; every other column has to match.
        if (name == "CUT_ID" || name.contains("LASTUPDATED") || name.contains("CASHEDOFF")) continue;
        cells << name + "=" + r.value(i).toString();
      }
      rows << cells.join(' ');
    }
    return rows;
  };
  const QStringList fresh = totals();
  ASSERT_EQ(fresh.size(), 2) << fresh.join("\n").toStdString();
  Sql({"update CASHUPTOTALS set CUT_TURNOVER = 1, CUT_AMOUNT = 1 where CUT_DATE >= ?"}, {{At(0)}});
  // Shows that the comparison notices the spoiled amounts; without it the equality below could
  // hold for a job that did nothing.
  ASSERT_NE(totals(), fresh);
  // The close may have sent cash-off totals itself, so only uploads after this point count for the
  // job.
  const qsizetype before = Uploaded(true).count("cashoff totals");
  // First and last day are the same: a period of one day is valid.
  PollReplies("rec-9", "(recalc cashup;10.3.2026;10.3.2026;;;;)");
  Poll();
  ASSERT_TRUE(WaitUploads());
  EXPECT_EQ(totals(), fresh);
  EXPECT_EQ(Uploaded(true).count("cashoff totals") - before, 1);
  EXPECT_EQ(JobRows(), QStringList{"Job : recalc cashup|SUCCESS"});
  // The reply is still the one of rec-9, so the job comes back and must be passed over.
  Poll();
  EXPECT_EQ(Uploaded(true).count("cashoff totals") - before, 1) << "run once";
}

}  // namespace
