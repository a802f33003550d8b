// The main form's automatic sync and the cloud's jobs for this terminal: every 170 s the kinds changed
// since their marks go up and the cloud's changes come down; every 120 s the waiting jobs are fetched and
// each runs once, logged before it starts. Screens that touched products, clients or totals start the
// sync of what they touched.
#include <QtCore/QTimer>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/cashup/CashOffU.h"
#include "pos/catalogue/InventorySetup.h"
#include "pos/core/MainUnit.h"
#include "pos/core/Unattended.h"
#include "pos/core/WriteUnit.h"
#include "pos/fiscal/FIRSResend.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/SelectU.h"
#include "pos/sync/CloudBackup.h"
#include "pos/sync/CloudJobs.h"
#include "pos/sync/CloudSignIn.h"
#include "pos/sync/TerminalCheckIn.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using cloudsync::TImportKind;
using cloudsync::TUploadKind;

namespace {

const char* const kAutoSyncMethod = "DoAutoSync";
const char* const kJobMethod = "PerformServerCallBack";
const char* const kSignInFirst = "please sign terminal in to sync data";
const char* const kNoSyncId = "This store has no Vosk Sync ID: nothing was sent.";

bool CloudAnswered(const QString& pReply) { return TManageConnection::getErrorCode(pReply).isEmpty(); }

bool NoSyncId(const QString& pId) { return pId.isEmpty() || pId == QLatin1String("N\\A"); }

}  // namespace

// ---- the timers ----

void TMainForm::Vosk_Sync_TimerTimer() {
  const TUnattendedWork unattended(*this);
  if (fAutoSyncActive) {
    User_SignInCheck->start();
    DoAutoSync(QStringLiteral("syncAll"));
  }
  TFIRSResend::Instance().SendFIRS();
}

void TMainForm::Server_CallBackTimer() {
  if (!fAutoSyncActive) return;
  const TUnattendedWork unattended(*this);
  PerformServerCallBack();
}

// ---- the automatic sync ----

bool TMainForm::DoAutoSync(const QString& pSyncType) {
  if (fAutoSyncRunning || !dmDBConnection) return false;
  const bool v2 = Do_Sync_V_2();
  if (!v2 && !F_SIGNED_IN) {
    // Nobody may be at the till: the home screen says it instead of a box every few minutes, and the
    // sign-in reminder the sync tick restarts does the signing in.
    if (gUnattendedReports) {
      SetLockPanelText(QString::fromLatin1(kSignInFirst));
      return false;
    }
    platform::ShowMessage(kSignInFirst);
    if (gAuto_Sign_In) DoUserSignIn(false);
    return false;
  }
  const QString syncId = Get_CompInfo("WAREHOUSE_SYNC_ID").trimmed();
  // Nothing goes up or comes down for a store the cloud does not know; who asked for it is told.
  const auto noSyncId = [this] {
    if (!gUnattendedReports) platform::ShowMessage(kNoSyncId);
    return false;
  };
  if (NoSyncId(syncId) && !F_SIGNED_IN) return noSyncId();
  const auto plan = cloudsync::SyncPlan(pSyncType);
  if (!plan) {
    LogError(("Automatic sync: no such sync type \"" + pSyncType + "\"").left(150), The_UserID, kAutoSyncMethod);
    return false;
  }
  if (NoSyncId(syncId)) return noSyncId();
  fAutoSyncRunning = true;
  fAutoSyncUploads.clear();
  fAutoSyncDownloads.clear();
  for (TUploadKind kind : plan->Uploads)
    if (StartUpload(kind, std::nullopt, false)) fAutoSyncUploads << kind;
  if (plan->ItemsSoldOfCashupPeriod && fSyncCashupStart.isValid() && fSyncCashupEnd.isValid() &&
      StartUpload(TUploadKind::ItemsSold, UploadPeriod(fSyncCashupStart, fSyncCashupEnd, false, true), false))
    fAutoSyncUploads << TUploadKind::ItemsSold;
  // A download of a till not signed in would only log a cancelled job.
  if (F_SIGNED_IN)
    for (TImportKind kind : plan->Downloads)
      if (StartCloudImport(kind, QStringLiteral("sync"), false)) fAutoSyncDownloads << kind;
  if (fAutoSyncUploads.isEmpty() && fAutoSyncDownloads.isEmpty()) {
    fAutoSyncRunning = false;
    return false;
  }
  if (!fAutoSyncWatch) {
    fAutoSyncWatch = new QTimer(this);
    fAutoSyncWatch->setInterval(200);
    connect(fAutoSyncWatch, &QTimer::timeout, this, &TMainForm::WatchAutoSync);
  }
  fAutoSyncWatch->start();
  return true;
}

void TMainForm::WatchAutoSync() {
  for (TUploadKind kind : fAutoSyncUploads)
    if (UploadRunning(kind)) return;
  for (TImportKind kind : fAutoSyncDownloads)
    if (CloudImportRunning(kind)) return;
  fAutoSyncWatch->stop();
  fAutoSyncUploads.clear();
  fAutoSyncDownloads.clear();
  fAutoSyncRunning = false;
}

// ---- the job poll ----

QString TMainForm::ThisTerminalName() {
  const QString machine = cloudsync::ThisMachineId(MachineIdFile);
  TFDConnection reader(QStringLiteral("job-poll-terminal"));
  reader.Database = dmDBConnection->QueltoDBConnection.Database;
  reader.UserName = dmDBConnection->QueltoDBConnection.UserName;
  reader.Password = dmDBConnection->QueltoDBConnection.Password;
  reader.Open();
  TFDTransaction tran(reader);
  tran.StartTransaction();
  QSqlQuery q = ExecSql(reader.Db(), "select first 1 YT_PCNAME from YTERMINALS where YT_MACHINEID = ? order by YT_ID",
                        {machine});
  const QString name = q.next() ? q.value(0).toString().trimmed() : QString();
  q.finish();
  tran.Commit();
  return name;
}

void TMainForm::PerformServerCallBack() {
  if (fManageCon_CallBack || !dmDBConnection) return;
  const QString syncId = Get_CompInfo("WAREHOUSE_SYNC_ID").trimmed();
  if (NoSyncId(syncId)) return;
  QString terminal;
  try {
    terminal = ThisTerminalName();
  } catch (const std::exception& e) {
    LogError(QStringLiteral("Cloud job poll: %1").arg(QString::fromUtf8(e.what())).left(150), -1, kJobMethod);
    return;
  }
  // Another terminal's jobs are not this one's: no poll before the check-in made this PC's row.
  if (terminal.isEmpty()) return;
  TManageConnection* session = NewSyncSession(false);
  RDataRequest& r = session->fThreadType;
  r.RQType = Do_Sync_V_2() ? tcCallBackCheck_V2 : tcCallBack_Check;
  r.Database.Path = dmDBConnection->QueltoDBConnection.Database;
  r.Database.UserName = dmDBConnection->QueltoDBConnection.UserName;
  r.Database.Password = dmDBConnection->QueltoDBConnection.Password;
  r.SubmitRequest.pDisplay_Name = terminal;
  r.SubmitRequest.pFrom_WH = syncId;
  fManageCon_CallBack = session;
  QPointer<TLoadThread> thread;
  session->makeServerConnection(thread, session, [this, session](TLoadThread* t) {
    session->deleteLater();
    fManageCon_CallBack = nullptr;
    const QString reply = t->fServerResponse;
    if (!CloudAnswered(reply)) {
      // Logged once per failure, not on every poll of a line that stays down.
      if (reply != fLastCallBackError) LogError(("Cloud job poll: " + reply).left(150), -1, kJobMethod);
      fLastCallBackError = reply;
      return;
    }
    fLastCallBackError.clear();
    const RSubmitRequest& sr = t->fThreadType.SubmitRequest;
    RunCloudJobs(sr.pRequestRef, sr.pCallback);
  });
}

void TMainForm::RunCloudJobs(const QString& pRecordId, const QList<RCallback>& pJobs) {
  const TUnattendedWork unattended(*this);
  for (const RCallback& job : pJobs) {
    const QString key = cloudsync::JobKey(pRecordId, job);
    bool claimed = false;
    try {
      RunWriteUnit([&](const QSqlDatabase& db) {
        claimed = cloudsync::ClaimJob(db, pRecordId, job, The_UserID, platform::Clock::Now());
      });
    } catch (const platform::Exception& e) {
      // A job that cannot be logged is not run: the next poll brings it again.
      LogError(("Job " + job.Name + ": " + e.Message()).left(150), -1, kJobMethod);
      return;
    }
    if (!claimed) continue;
    QString status;
    try {
      status = RunCloudJob(job);
    } catch (const std::exception& e) {
      status = QStringLiteral("FAILED");
      LogError(("Job " + job.Name + ": " + QString::fromUtf8(e.what())).left(150), -1, kJobMethod);
    }
    try {
      RunWriteUnit([&](const QSqlDatabase& db) { cloudsync::FinishJob(db, key, status, platform::Clock::Now()); });
    } catch (const platform::Exception& e) {
      LogError(("Job " + job.Name + ": " + e.Message()).left(150), -1, kJobMethod);
    }
  }
}

// ---- the dispatcher ----

QString TMainForm::RunCloudJob(const RCallback& pJob) {
  const QString name = pJob.Name.trimmed();
  const auto refuse = [&](const QString& why) {
    LogError(("Job " + name + " refused: " + why).left(150), -1, kJobMethod);
    return QStringLiteral("REFUSED");
  };
  const auto started = [](bool pStarted) { return pStarted ? QStringLiteral("SUCCESS") : QStringLiteral("FAILED"); };
  QDate start, end;
  const auto period = [&] { return cloudsync::JobPeriod(pJob, start, end); };
  const auto is = [&](const char* pName) { return name.compare(QLatin1String(pName), Qt::CaseInsensitive) == 0; };

  if (is("import delete product")) return RunDeleteProductJob(pJob);
  if (is("terminal cleanup")) {
    OpentableCleanup(false);
    return QStringLiteral("SUCCESS");
  }
  if (is("recalc cashup")) {
    if (const QString bad = period(); !bad.isEmpty()) return refuse(bad);
    return RunRecalcCashupJob(start, end);
  }
  if (is("backup") || is("database")) {
    // A server's database is backed up on its server: refused here.
    if (!cloudsync::IsLocalDatabase(dmDBConnection ? dmDBConnection->QueltoDBConnection.Database : QString()))
      return refuse(QStringLiteral("Please backup your server"));
    return started(StartCloudBackup(false));
  }
  if (cloudsync::SyncPlan(name)) return started(DoAutoSync(name));
  if (const auto kind = cloudsync::UploadKindNamed(name)) {
    if (*kind == TUploadKind::PosData) return started(StartUpload(*kind, std::nullopt, false));
    if (const QString bad = period(); !bad.isEmpty()) return refuse(bad);
    const auto range = UploadPeriod(QDateTime(start, QTime(0, 0)), QDateTime(end, QTime(0, 0)), false, true);
    return started(StartUpload(*kind, range, false));
  }
  if (const auto kind = cloudsync::ImportKindNamed(name)) {
    const bool full = name.compare(QLatin1String(cloudsync::ImportKind(*kind).FullPackage), Qt::CaseInsensitive) == 0;
    return started(StartCloudImport(*kind, full ? QStringLiteral("full") : QStringLiteral("sync"), false));
  }
  LogError(("Job " + name + ": NOT SUPPORTED").left(150), -1, kJobMethod);
  return QStringLiteral("NOT SUPPORTED");
}

QString TMainForm::RunDeleteProductJob(const RCallback& pJob) {
  const QString name = QString(pJob.Param1).remove(QStringLiteral("Param1:")).trimmed();
  const QString guid = QString(pJob.Param2).remove(QStringLiteral("Param2:")).trimmed();
  const auto refuse = [&](const QString& why) {
    LogError(("Job import delete product refused: " + why).left(150), -1, kJobMethod);
    return QStringLiteral("REFUSED");
  };
  if (name.isEmpty() || guid.isEmpty()) return refuse(QStringLiteral("a blank product name or GUID"));
  // Only the product both name: a name alone could be another product of the same name.
  const auto lookUp = [&] {
    std::optional<QString> found;
    RunWriteUnit([&](const QSqlDatabase& db) {
      QSqlQuery q = ExecSql(db, "select first 1 PRODUCTNAME from PRODUCT where GUID = ? order by PRODUCTID", {guid});
      if (q.next()) found = q.value(0).toString();
    });
    return found;
  };
  const std::optional<QString> product = lookUp();
  if (!product) return refuse("no product has the GUID " + guid);
  if (product->trimmed().compare(name, Qt::CaseInsensitive) != 0)
    return refuse("the product of GUID " + guid + " is \"" + *product + "\", not \"" + name + "\"");
  RemoveProduct(QString(), guid);
  return lookUp() ? QStringLiteral("FAILED") : QStringLiteral("SUCCESS");
}

QString TMainForm::RunRecalcCashupJob(const QDate& pStart, const QDate& pEnd) {
  const QDateTime start(pStart, QTime(0, 0)), end(pEnd, QTime(23, 59, 59, 999));
  {
    TCashOffForm form(this);
    form.gSilent = true;
    form.DoFormShow();
    form.StartDate = start;
    form.EndDate = end;
    form.DoCashupRecalc(false);
    // The day totals leave the screen on their last day.
    form.StartDate = start;
    form.EndDate = end;
    form.DoCashupRecalc_Drawer(false);
  }
  Send_CashOff_Since_LastSync(start, end, false, false, false, true);
  return QStringLiteral("SUCCESS");
}

// ---- the screens' hooks ----

void TMainForm::InstallAutoSync() {
  TCashFormHooks::DoAutoSync = [](const QString& pSyncType) {
    if (MainForm) MainForm->DoAutoSync(pSyncType);
  };
  // The till's "Vosk Sync": the cloud's clients, the whole sync and the waiting jobs, at once.
  SelectLinks.CloudSync = [] {
    if (!MainForm) return;
    if (!MainForm->Do_Sync_V_2()) MainForm->User_SignInCheck->start();
    if (MainForm->fCaseLotActive || MainForm->fOnlineOrderActive) MainForm->CheckCaselot();
    MainForm->Import_Updated_Clients(false);
    MainForm->DoAutoSync(QStringLiteral("syncAll"));
    MainForm->PerformServerCallBack();
  };
  SelectLinks.AutoSyncAfterCount = [] {
    if (MainForm) MainForm->DoAutoSync(QStringLiteral("Products_EditProd"));
  };
  inventory::TInventoryScreens::PollCloudJobs = [](TViewPForm&) {
    if (MainForm) MainForm->PerformServerCallBack();
  };
}
