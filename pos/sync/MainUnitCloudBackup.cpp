// The main form's backups of the store database: the cloud backup as the upload of the data set
// "database" (its job, its resend and its confirmation are the uploads' own), the local backup kept on
// this PC and the restore into a new database; the sync screen's "Send again", and the initial sync.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/sync/CloudBackup.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/SetupIni.h"

using cloudsync::TUploadKind;

namespace {

const char* const kBackupMethod = "Cloud backup";
const QString kServerDatabase = QStringLiteral("Please backup your server");

QString StoreDatabase() { return dmDBConnection ? dmDBConnection->QueltoDBConnection.Database : QString(); }

// A child of the main form: a form that goes while a backup is being made waits for it to end, so that no
// thread outlives the program's objects.
class TBackupWaiter : public QObject {
public:
  TBackupWaiter(QObject* parent, QThread* thread) : QObject(parent), fThread(thread) {}
  ~TBackupWaiter() override {
    if (fThread) fThread->wait();
  }

private:
  QPointer<QThread> fThread;
};

}  // namespace

// ---- the cloud backup ----

void TMainForm::Cloudbackup() { StartCloudBackup(true); }

bool TMainForm::StartCloudBackup(bool pShowMessage) {
  if (!dmDBConnection) return false;
  // A till never backs up a server's database: only its server holds a consistent copy.
  if (!cloudsync::IsLocalDatabase(StoreDatabase())) {
    if (pShowMessage) platform::ShowMessage(kServerDatabase);
    else LogError(QStringLiteral("Backup refused: ") + kServerDatabase, -1, kBackupMethod);
    return false;
  }
  if (UploadRunning(TUploadKind::Database)) {
    if (pShowMessage) platform::ShowMessage("A backup is being sent to the Vosk already.");
    return false;
  }
  return StartUpload(TUploadKind::Database, std::nullopt, pShowMessage);
}

void TMainForm::BackupProgress(int pPercent) {
  // The lock panel's text reaches the sync screen's bar too.
  SetLockPanelText(QStringLiteral("Backing up the database: %1%").arg(pPercent));
}

void TMainForm::RunBackupWorker(std::function<void(const QString&, const QString&)> pDone) {
  const QString database = StoreDatabase();
  const QString folder = theApplocation;
  const QDate day = platform::Clock::Date();
  QPointer<TMainForm> self(this);
  auto result = std::make_shared<cloudsync::RDatabaseBackup>();
  QThread* worker = QThread::create([=] {
    int last = -10;
    *result = cloudsync::BackupDatabase(database, folder, day, [&](int p) {
      if (p / 10 == last / 10 && p != 100) return;
      last = p;
      QMetaObject::invokeMethod(qApp, [self, p] {
        if (self) self->BackupProgress(p);
      }, Qt::QueuedConnection);
    });
  });
  QPointer<QObject> waiter = new TBackupWaiter(this, worker);
  QObject::connect(worker, &QThread::finished, qApp, [self, worker, waiter, result, done = std::move(pDone)] {
    delete waiter.data();
    worker->deleteLater();
    if (!self) {
      // Nobody is left to send or keep it: the zip stays as a local copy.
      return;
    }
    done(result->Archive, result->Error);
  });
  worker->start();
}

void TMainForm::ExtractBackup() {
  const TUploadKind kind = TUploadKind::Database;
  RunBackupWorker([this, kind](const QString& archive, const QString& error) {
    if (archive.isEmpty()) {
      SetSyncStatusText(QStringLiteral("The backup could not be made"));
      EndUpload(kind, QStringLiteral("The backup could not be made: ") + error);
      return;
    }
    cloudsync::RSyncJob job;
    try {
      RunWriteUnit([&](const QSqlDatabase& db) {
        const QDateTime now = platform::Clock::Now();
        job = cloudsync::RecordJob(db, kind, false, now, archive, The_UserID, now);
      });
    } catch (const platform::Exception& e) {
      // No job holds it: it is not sent, and stays as a local copy.
      EndUpload(kind, e.Message());
      return;
    }
    SetSyncStatusText(QStringLiteral("Sending the backup to the Vosk..."));
    SendJob(kind, job, [this, kind] {
      const bool show = UploadSlot(kind).ShowMessage;
      EndUpload(kind, QString());
      SetLockPanelText(QStringLiteral("The backup was sent to the Vosk"));
      if (show) platform::ShowMessage("The backup was sent to the Vosk");
    });
  });
}

// ---- the local backup and restore ----

void TMainForm::LocalBackup1Click() {
  if (!dmDBConnection) return;
  if (!cloudsync::IsLocalDatabase(StoreDatabase())) {
    platform::ShowMessage(kServerDatabase);
    return;
  }
  if (fLocalBackupRunning) {
    platform::ShowMessage("A backup is being made already.");
    return;
  }
  fLocalBackupRunning = true;
  RunBackupWorker([this](const QString& archive, const QString& error) {
    fLocalBackupRunning = false;
    if (archive.isEmpty()) {
      SetLockPanelText(QStringLiteral("The backup could not be made"));
      LogError((QStringLiteral("Local backup: ") + error).left(150), The_UserID, kBackupMethod);
      platform::MessageDlg("The backup could not be made: " + error, platform::MsgType::Error, platform::mbOK);
      return;
    }
    fLastLocalBackup = archive;
    SetLockPanelText(QStringLiteral("Backup saved"));
    platform::ShowMessage("The backup was saved as " + QDir::toNativeSeparators(archive));
  });
}

void TMainForm::LocalRestore1Click() {
  if (!dmDBConnection || !CheckAccess(22, The_UserID, true)) return;
  const QString current = StoreDatabase();
  const QString file = platform::Dialogs::Instance().OpenFileName(
      "Find backup files", theApplocation + QStringLiteral("db backup"),
      "Backups (*.zip *.ZIP *.fbk *.FBK *.bak *.BAK)");
  if (file.isEmpty()) {
    Clear_User();
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const cloudsync::RRestoreResult restored = cloudsync::RestoreBackup(file, current);
  QApplication::restoreOverrideCursor();
  if (restored.Database.isEmpty()) {
    LogError((QStringLiteral("Local restore: ") + restored.Error).left(150), The_UserID, kBackupMethod);
    if (restored.TargetExisted) platform::ShowMessage(restored.Error);
    else platform::MessageDlg("The backup could not be restored: " + restored.Error, platform::MsgType::Error,
                              platform::mbOK);
    Clear_User();
    return;
  }
  const QString shown = QDir::toNativeSeparators(restored.Database);
  if (platform::MessageDlg("The backup was restored into " + shown +
                               ".\nOpen this database when the program starts next?",
                           platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes) {
    try {
      // Every profile of the database open now, and the next start, move to the restored one.
      for (const RDbProfile& p : ReadProfiles())
        if (ProfileDatabase(p.Section, QString()).trimmed() == current.trimmed())
          SetProfileDatabase(p.Section, restored.Database);
      WriteStartUpDatabase(restored.Database, TheVersion);
      platform::ShowMessage(shown + " opens when the program starts next.");
    } catch (const std::exception& e) {
      platform::MessageDlg("The start-up database could not be changed: " + QString::fromLocal8Bit(e.what()),
                           platform::MsgType::Error, platform::mbOK);
    }
  }
  Clear_User();
}

// ---- the sync screen's "Send again" ----

bool TMainForm::ResendSyncJob(const QString& pGuid, QString* pWhy) {
  const auto refuse = [&](const QString& why) {
    if (pWhy) *pWhy = why;
    return false;
  };
  if (!dmDBConnection) return refuse(QStringLiteral("No database is open."));
  std::optional<TUploadKind> kind;
  cloudsync::RSyncJob job;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      QSqlQuery q = ExecSql(db,
                            "select VSL_ID, VSL_JOB_NAME, VSL_GUID, VSL_STATUS, VSL_FILENAME, VSL_TRANSACTION_DATE "
                            "from VOSK_SYNC_LOG where VSL_GUID = ? and upper(VSL_STATUS) in ('PENDING', 'PROCESSING', "
                            "'NOT FOUND')",
                            {pGuid});
      if (!q.next()) return;
      job = cloudsync::RSyncJob{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString(), q.value(4).toString(), q.value(5).toDateTime()};
      for (TUploadKind k : cloudsync::kUploadKinds)
        if (job.JobName.toUpper() == cloudsync::JobName(k, false) || job.JobName.toUpper() == cloudsync::JobName(k, true))
          kind = k;
    });
  } catch (const platform::Exception& e) {
    return refuse(e.Message());
  }
  if (!kind) return refuse(QStringLiteral("Only an upload the Vosk has not confirmed can be sent again."));
  if (job.FileName.isEmpty() || !QFile::exists(job.FileName))
    return refuse(QStringLiteral("Its file is no longer there: the next upload of its kind takes its rows."));
  if (UploadRunning(*kind)) return refuse(QStringLiteral("An upload of its kind is running: try again when it ends."));
  const QString syncId = Get_CompInfo("WAREHOUSE_SYNC_ID").trimmed();
  if (syncId.isEmpty() || syncId == QLatin1String("N\\A")) return refuse(QStringLiteral("This store has no Vosk Sync ID."));
  RUploadSlot& slot = UploadSlot(*kind);
  slot = RUploadSlot();
  slot.Running = true;
  slot.ShowMessage = false;
  slot.SettleOnly = true;
  slot.ToSettle = {job};
  SettleNextJob(*kind);
  return true;
}

// ---- the initial sync ----

void TMainForm::InitialSync1Click() {
  if (!HasVoskSyncID()) return;
  if (!F_SIGNED_IN) {
    platform::ShowMessage("Please sign in first");
    return;
  }
  if (platform::MessageDlg("Fill this terminal from the Vosk? Every package is taken in whole and all products are "
                           "sent to the Vosk.",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  const QString full = QStringLiteral("full");
  Get_Vosk_Transactions(false, full);
  Get_VoskInv(false, full);
  Get_Vosk_Branch_Transaction(false, full);
  Get_Vosk_GRV(false, full);
  Get_BranchTransfers(false, full);
  Import_Updated_Clients(false);
  Import_VoskProducts(full, false, false);
  Import_POS_Users(false);
  Import_PayTypes(false);
  Import_Global_Settings(false);
  SendAllProducts(false, false);
  platform::ShowMessage("Sync will run in background");
}
