// The cloud packages the till takes in, against the fake cloud on 127.0.0.1 over TLS: what each getter
// asks for and logs, the cloud's refusals, one take-in per kind at a time, a package that fails to land
// leaving the store as it was and taken in whole at the next start, the global settings, the deletion of
// a cloud invoice and the screens that reach the getters.
#include <QtCore/QFile>

#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "pos/accounting/InvoiceRepair.h"
#include "pos/clients/AddClientU.h"
#include "pos/clients/ViewClientU.h"
#include "pos/core/StartUpUnit.h"
#include "pos/loyalty/CustomerLoyaltyU.h"
#include "pos/sync/SyncImportHooks.h"
#include "pos/sync/tests/SyncImportFixture.h"

namespace {

using namespace synctest;

// These tests start the till's cloud downloads through the form or the screens' hooks, let them
// end, and then check three places: the calls the fake cloud received, the job row in
// VOSK_SYNC_LOG and the rows or files left in the store. A start only launches the work, so
// WaitImports has to come before any check of its result. The reply must be scripted on the peer
// before the start. The failure tests go on to Import_PendingPackages, which works from pending
// job rows and their saved files without a new download.
class SyncGetterTest : public SyncImportTest {};

TEST_F(SyncGetterTest, EachGetterAsksForItsPackageUnderItsJob) {
  using Start = std::function<bool(TMainForm&)>;
  // Each row pairs a start with the package name the cloud must see and the job it is logged
  // under. The goods received row passes "other" and expects "grv sync", so a mode that is not
  // "full" is accepted there and asks for the changes.
  const struct {
    const char* why;
    // Returns whether the take-in was started; the pay types row supplies true itself through the
    // comma operator.
    Start start;
    const char* package;
    const char* job;
    const char* file;  // the end of the download's name
  } cases[] = {
      {"transactions full", [](TMainForm& f) { return f.Get_Vosk_Transactions(false, "full"); }, "tran full",
       "Import : transactions", "_vosk_tran_import.zip"},
      {"transactions since the last sync", [](TMainForm& f) { return f.Get_Vosk_Transactions(false, "sync"); },
       "tran sync", "Import : transactions", "_vosk_tran_import.zip"},
      {"cloud invoices", [](TMainForm& f) { return f.Get_VoskInv(false, "full"); }, "vosk invoice full",
       "Import : vosk invoice", "_vosk_invoice_import.zip"},
      {"cloud invoices changed", [](TMainForm& f) { return f.Get_VoskInv(false, "sync"); }, "vosk invoice sync",
       "Import : vosk invoice", "_vosk_invoice_import.zip"},
      {"branch invoices", [](TMainForm& f) { return f.Get_Vosk_Branch_Transaction(false, "full"); },
       "branch invoice full", "Import : branch invoice", "_branch_invoice_import.zip"},
      {"goods received", [](TMainForm& f) { return f.Get_Vosk_GRV(false, "other"); }, "grv sync", "Import : grv",
       "_grv_import.zip"},
      {"transfers", [](TMainForm& f) { return f.Get_BranchTransfers(false, "full"); }, "transfer full",
       "Import : transfer", "_transfer_import.zip"},
      {"clients", [](TMainForm& f) { return f.Import_Updated_Clients(false); }, "clients updated",
       "Import : clients updated", "_clients_updated_vosk_import.zip"},
      {"products full", [](TMainForm& f) { return f.Import_VoskProducts("full", false, false); }, "products full",
       "Import : products", "_products_vosk_import.zip"},
      {"products updated", [](TMainForm& f) { return f.Import_VoskProducts("updated", false, false); },
       "products updated", "Import : products", "_products_vosk_import.zip"},
      {"pay types", [](TMainForm& f) { return f.Import_PayTypes(false), true; }, "pay types", "Import : pay types",
       "_paytypes_import.zip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Each case gets a new peer so that exactly one call can be expected below; the reply is
    // scripted after it because Serve sets it on the current peer.
    NewPeer();
    // A header with no lines under it is a complete package: the job succeeds with 0 processed and
    // 0 not imported.
    Serve(Zip("header\r\n"));
    ASSERT_TRUE(c.start(*Form));
    ASSERT_TRUE(WaitImports());
    const auto calls = Peer->CallsOf("Export_CSV_Data");
    ASSERT_EQ(calls.size(), 1);
    const RJob job = Job(c.job);
    // The GUID is compared with the one in the log row, which ties the cloud's request to the
    // till's job.
    EXPECT_EQ(calls[0].Sent, QJsonArray({c.package, "WH-1", job.GUID, "10004"}));
    EXPECT_EQ(job.Status, "SUCCESS");
    EXPECT_EQ(job.Response, "Number of records processed 0 Number of lines not imported 0");
    // The row goes on naming the file after a success, although the file itself is deleted.
    EXPECT_TRUE(job.File.startsWith(Home.Path("temp/"))) << job.File.toStdString();
    EXPECT_TRUE(job.File.endsWith(c.file)) << job.File.toStdString();
    EXPECT_FALSE(QFile::exists(job.File)) << "a package taken in is not kept";
    EXPECT_EQ(Panel(), ChoiceForm ? "Done" : "");
  }
}

TEST_F(SyncGetterTest, TheTillTellsWhatBecameOfTheJob) {
  // Panel() reads this global form and gives an empty text without it, so the panel checks need
  // one.
  ChoiceForm = new TChoiceForm;
  const struct {
    const char* why;
    bool signedIn;
    QByteArray package;
    // -1 announces the package's real length; 0 goes with the empty packages of the two cancelled
    // downloads.
    qint64 announced;
    // A refusal is a code and a text parted by a semicolon: "-300;No data for this store" reaches
    // the user as the text alone.
    QString reply;
    bool started;
    // Statuses are compared exactly: a start turned down at the till logs "cancelled", a download
    // that came to nothing logs "CANCELLED".
    QString status, panel, shown;
  } cases[] = {
      {"not signed in", false, {}, -1, {}, false, "cancelled", "Please sign in first", {}},
      {"the cloud refuses", true, {}, 0, "-300;No data for this store", true, "CANCELLED", "No data for this store",
       "No data for this store"},
      {"nothing to download", true, {}, 0, {}, true, "CANCELLED", "File could not be downloaded",
       "File could not be downloaded"},
      {"a package taken in", true, Zip(ClientsCsv({"Alpha Traders"})), -1, {}, true, "SUCCESS", "Done",
       "Number of records processed 1\r\n Number of lines not imported 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    NewPeer();
    SetSignedIn(c.signedIn);
    Serve(c.package, c.announced, c.reply);
    {
      testsupport::ScopedDialogs dialogs;
      if (!c.shown.isEmpty()) dialogs->ExpectMessage(c.shown);
      EXPECT_EQ(Form->Import_Updated_Clients(true), c.started);
      ASSERT_TRUE(WaitImports());
    }
    // Even the start that was turned down leaves a job row, so the log shows the attempt.
    EXPECT_EQ(Job("Import : clients updated").Status, c.status);
    EXPECT_EQ(Panel(), c.panel);
    if (!c.started) {
      EXPECT_EQ(Downloads(), 0) << "nothing is asked of the cloud";
    }
  }
  EXPECT_EQ(Clients("Alpha Traders"), 1);
  // The form is a global, so it is deleted and cleared here; a pointer left set would have later
  // tests read a destroyed form.
  delete ChoiceForm;
  ChoiceForm = nullptr;
}

TEST_F(SyncGetterTest, OneTakeInOfAKindAtATime) {
  // The delay keeps the first download open while the second start is tried.
  Peer->SetScript("Export_CSV_Data", {.Reply = QJsonArray{W::Stream(Zip("header\r\n")), W::LongInteger(Zip("header\r\n").size()), ""},
                                      .DelayMs = 1500});
  ASSERT_TRUE(Form->Import_Updated_Clients(false));
  EXPECT_FALSE(Form->Import_Updated_Clients(false)) << "a second start of the same kind";
  EXPECT_TRUE(Form->Get_Vosk_GRV(false, "full")) << "another kind runs beside it";
  ASSERT_TRUE(WaitImports());
  // Not waited for here: TearDown waits for running imports before the fixture goes.
  EXPECT_TRUE(Form->Import_Updated_Clients(false)) << "once the first has ended";
}

// The whole package or none of it: a failure after its lines leaves no client and the job pending with its
// file; the next start takes the file in whole, once, without asking the cloud again.
TEST_F(SyncGetterTest, AFailedTakeInLeavesNothingAndTheNextStartTakesItInOnce) {
  const QStringList names{"Delta One", "Delta Two", "Delta Three", "Delta Four"};
  Serve(Zip(ClientsCsv(names)));
  Db->MainTransaction.Commit();
  ExecSql(Db->QueltoDBConnection.Db(), "create exception E_TEST_INJECTED 'injected failure'");
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  // Fails the take-in at its last step: the lines are already in when the job is set to SUCCESS,
  // so finding no client afterwards proves that lines and status share one transaction.
  ExecSql(Db->QueltoDBConnection.Db(),
          "create trigger TEST_FAIL_SUCCESS for VOSK_SYNC_LOG before update as begin "
          "if (new.VSL_STATUS = 'SUCCESS') then exception E_TEST_INJECTED; end");
  Db->MainTransaction.StartTransaction();
  ASSERT_TRUE(Form->Import_Updated_Clients(false));
  ASSERT_TRUE(WaitImports());
  EXPECT_EQ(Clients("Delta"), 0) << "no line of the package is kept";
  RJob job = Job("Import : clients updated");
  EXPECT_EQ(job.Status, "pending");
  ASSERT_TRUE(QFile::exists(job.File)) << "the downloaded package waits for the next start";

  Db->MainTransaction.Commit();
  ExecSql(Db->QueltoDBConnection.Db(), "drop trigger TEST_FAIL_SUCCESS");
  Db->MainTransaction.StartTransaction();
  // The second pass must find nothing pending; it would otherwise take the package in again or
  // disturb the finished job.
  for (int start = 0; start < 2; ++start) {
    Form->Import_PendingPackages();
    ASSERT_TRUE(WaitImports());
  }
  EXPECT_EQ(Clients("Delta"), 4);
  EXPECT_EQ(Store("select count(*) from CLIENTDETAILS where GUID = 'G-DELTA ONE'").toInt(), 1) << "imported once";
  job = Job("Import : clients updated");
  EXPECT_EQ(job.Status, "SUCCESS");
  EXPECT_FALSE(QFile::exists(job.File));
  EXPECT_EQ(Downloads(), 1) << "the cloud saw one download";
}

TEST_F(SyncGetterTest, AJobDoneBeforeIsNotTakenInAgain) {
  Serve(Zip(ClientsCsv({"Echo Stores"})));
  ASSERT_TRUE(Form->Import_Updated_Clients(false));
  ASSERT_TRUE(WaitImports());
  // The same package file under the same job, as a killed till would find it pending after its commit.
  const RJob done = Job("Import : clients updated");
  const QString again = Home.Path("temp/again.zip");
  // The file holds one client more than the first package, so a second take-in would show as 2
  // clients instead of 1.
  Home.WriteBytes("temp/again.zip", Zip(ClientsCsv({"Echo Stores", "Echo Two"})));
  // The row is pending but carries the GUID of a finished job; that GUID is what marks the package
  // as already taken in.
  ExecSql(Db->QueltoDBConnection.Db(),
          "insert into VOSK_SYNC_LOG (VSL_ID, VSL_JOB_NAME, VSL_GUID, VSL_STATUS, VSL_FILENAME) values (-1, "
          "'Import : clients updated', ?, 'pending', ?)",
          {done.GUID, again});
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  Form->Import_PendingPackages();
  ASSERT_TRUE(WaitImports());
  EXPECT_EQ(Clients("Echo"), 1);
}

TEST_F(SyncGetterTest, GlobalSettingsReplaceTheFileOnlyWhenAWholeOneArrived) {
  platform::Registry().WriteBool("General", "VoskGlobalSettings", true);
  const QString config = Home.Path("files/settings.config");
  Home.WriteFile("files/settings.config", "old settings");
  // The store's file must end up holding the text inside the zip, not the zip itself.
  const QByteArray package = Zip("setting,value\r\nA,1\r\n", "settings.csv");
  const struct {
    const char* why;
    // Announcing 100 bytes more than are sent makes the download look cut off. That case runs
    // first, while the old settings are still there to be kept.
    qint64 announced;
    QByteArray after;
  } cases[] = {
      {"cut off", package.size() + 100, "old settings"},
      {"whole", package.size(), "setting,value\r\nA,1\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Serve(package, c.announced);
    Form->Import_Global_Settings(false);
    ASSERT_TRUE(WaitImports());
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), c.after);
  }
  // Neither the cut-off download nor the whole one may leave a file in temp/.
  EXPECT_TRUE(TempFiles().isEmpty()) << TempFiles().join(", ").toStdString();
}

// The location decides, whatever its case: "VOSK" and "vosk" are deleted, while "Main" and an
// empty location leave every row in place.
TEST_F(SyncGetterTest, OnlyACloudInvoiceIsDeleted) {
  const struct {
    const char* location;
    bool deleted;
  } cases[] = {{"VOSK", true}, {"vosk", true}, {"Main", false}, {"", false}};
  int id = 9100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    ++id;
    // An invoice, a sold line and the link between them share one id, so a single number checks
    // all three tables.
    ExecSql(Db->QueltoDBConnection.Db(), "insert into OPENTABEL (OPENTABLEID, LOCATION) values (?, ?)", {id, c.location});
    ExecSql(Db->QueltoDBConnection.Db(), "insert into PRODUCTSSOLD (PRODUCTSSOLDID) values (?)", {id});
    ExecSql(Db->QueltoDBConnection.Db(),
            "insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID) values (?, ?, ?)", {id, id, id});
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    {
      testsupport::ScopedDialogs dialogs;
      // The repair question comes up only after a deletion. It is answered No, and the rows must
      // be gone all the same.
      if (c.deleted) dialogs->ExpectMessage(accounting::kRepairQuestion, platform::mrNo);
      Form->DeleteVoskInvoice(id);
    }
    EXPECT_EQ(Store("select count(*) from OPENTABEL where OPENTABLEID = ?", {id}).toInt(), c.deleted ? 0 : 1);
    EXPECT_EQ(Store("select count(*) from SOLDLINKS where OPENTABLEID = ?", {id}).toInt(), c.deleted ? 0 : 1);
    // The sold line goes as well as its link; otherwise it would stay behind belonging to no
    // invoice.
    EXPECT_EQ(Store("select count(*) from PRODUCTSSOLD where PRODUCTSSOLDID = ?", {id}).toInt(), c.deleted ? 0 : 1);
  }
}

// The screens reach the getters: each press starts its kind's download.
TEST_F(SyncGetterTest, TheScreensStartTheirTakeIns) {
  // The presses below go through these hooks, so they are installed before the first one.
  cloudsync::InstallSyncImportHooks();
  // Scripted once for all cases, as every kind accepts a package with only a header.
  Serve(Zip("header\r\n"));
  const struct {
    const char* why;
    std::function<void()> press;
    QStringList answers;  // to the questions, in order
    QStringList jobs;
    bool shown = false;  // the reply is shown
  } cases[] = {
      {"client editor", [] { clients::TClientEditorLinks::ImportUpdatedClients(); }, {}, {"Import : clients updated"}, true},
      {"loyalty", [] { TLoyaltyHooks::Import_Updated_Clients(true); }, {}, {"Import : clients updated"}, true},
      {"client payments", [] { clients::TViewClientHooks::ImportVoskPayments(); }, {}, {"Import : transactions"}, true},
      {"home Vosk Payments", [] { cloudsync::AskVoskPayments(); }, {"Would you like import Payments from the Vosk?"},
       {"Import : transactions"}, true},
      {"home purchasing Vosk Sync", [] { cloudsync::ImportVoskDocuments(); }, {},
       {"Import : branch invoice", "Import : grv", "Import : transfer"}},
      {"home accounts Vosk Sync", [] { cloudsync::AskVoskTransactions(); }, {"Would you like import Vosk transactions?"},
       {"Import : transactions", "Import : vosk invoice"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // The first two cases share a job name, so without this a SUCCESS left by the client editor
    // would pass for the loyalty screen's.
    ExecSql(Db->QueltoDBConnection.Db(), "delete from VOSK_SYNC_LOG");
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    {
      testsupport::ScopedDialogs dialogs;
      for (const QString& q : c.answers) dialogs->ExpectMessage(q, platform::mrYes);
      if (c.shown) dialogs->ExpectMessage("Number of records processed 0");
      c.press();
      // The wait stays inside the dialogs' block because the reply is shown when the take-in ends,
      // not at the press.
      ASSERT_TRUE(WaitImports());
    }
    for (const QString& job : c.jobs) EXPECT_EQ(Job(job).Status, "SUCCESS") << job.toStdString();
  }
}

}  // namespace
