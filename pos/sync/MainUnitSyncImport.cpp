// The main form's take-in of cloud packages: each getter opens a pending sync-log job and starts the cloud
// link's download and import in the background (or the import of a package already downloaded); the end
// handler closes the job, tells the lock panel and, when asked, the user.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtSql/QSqlQuery>

#include <cstdio>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "pos/core/MainUnit.h"
#include "pos/core/StartUpUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/purchasing/PurchaseOrderU.h"
#include "pos/sync/CloudSignIn.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using cloudsync::TImportKind;

namespace {

const char* const kImportMethod = "Cloud import";

}  // namespace

void TMainForm::SetLockPanelText(const QString& pText) {
  if (ChoiceForm && ChoiceForm->InfoPanel) ChoiceForm->InfoPanel->setText(pText);
  // The sync screen's bar, while it is open, tells the same.
  SetSyncStatusText(pText);
}

bool TMainForm::AnyCloudImportRunning() const {
  for (const QPointer<QObject>& p : fManageCon_Import)
    if (p) return true;
  return false;
}

bool TMainForm::StartCloudImport(TImportKind pKind, const QString& pType, bool pShowMessage,
                                 const cloudsync::RPendingPackage* pPending) {
  QPointer<QObject>& slot = fManageCon_Import[int(pKind)];
  if (slot || !dmDBConnection) return false;
  const cloudsync::RImportKind& kind = cloudsync::ImportKind(pKind);
  QString syncId;
  try {
    syncId = Get_CompInfo("WAREHOUSE_SYNC_ID").trimmed();
  } catch (const platform::Exception& e) {
    LogError((QString::fromLatin1(kind.LogName) + ": " + e.Message()).left(150), The_UserID, kImportMethod);
    if (pShowMessage) platform::ShowMessage(e.Message());
    return false;
  }
  if (syncId == QLatin1String("N\\A")) syncId.clear();
  const QString folder = QDir::cleanPath(theApplocation + QStringLiteral("/temp"));
  cloudsync::RImportJob job =
      pPending ? cloudsync::RImportJob{pPending->GUID, QString::fromLatin1(kind.LogName), pPending->File, syncId, The_UserID}
               : cloudsync::NewImportJob(pKind, cloudsync::PackageFile(pKind, folder, platform::Clock::Now()), syncId,
                                         The_UserID);
  const auto logJob = [&](const QString& status) {
    try {
      RunWriteUnit([&](const QSqlDatabase& db) { cloudsync::InsertImportJob(db, job, status); });
      return true;
    } catch (const platform::Exception& e) {
      LogError((job.JobName + ": " + e.Message()).left(150), The_UserID, kImportMethod);
      if (pShowMessage) platform::ShowMessage(e.Message());
      return false;
    }
  };
  if (!pPending && !F_SIGNED_IN) {
    // The start-up's silent take-ins of a signed-out till leave no job and keep the lock panel's text.
    if (pShowMessage) {
      SetLockPanelText(QStringLiteral("Please sign in first"));
      logJob(QStringLiteral("cancelled"));
    }
    return false;
  }
  auto* session = new TManageConnection(QString::fromLatin1(cloudsync::kTillSystemID), TheVersion, this);
  session->fFileCleanup = false;
  session->fShowUserMessage = pShowMessage;
  RDataRequest& r = session->fThreadType;
  try {
    if (!pPending) {
      session->setServerConnection_IP(CloudHost());
      session->setServerConnection_Port(CloudPort());
      QDir().mkpath(folder);
    }
    const QString remembered = session->getUser().trimmed();
    if ((remembered.isEmpty() || remembered == QLatin1String("-1")) && !fCloudUser.isEmpty()) session->setUser(fCloudUser);
    bool ok = false;
    r.Database.AccountID = Get_CompInfo("MYINFOID").trimmed().toInt(&ok);
    if (!ok) r.Database.AccountID = -1;
  } catch (const platform::Exception& e) {
    delete session;
    LogError((job.JobName + ": " + e.Message()).left(150), The_UserID, kImportMethod);
    if (pShowMessage) platform::ShowMessage(e.Message());
    return false;
  }
  r.RQType = pPending ? tc_Ofline : tcWH_Data_Import;
  r.Purchase.QueltoProduct = QString::fromLatin1(cloudsync::kTillSystemID);
  r.SyncInfo.syncType = cloudsync::PackageOf(pKind, pType);
  r.SyncInfo.syncID = syncId;
  r.SyncInfo.syncGUID = job.GUID;
  r.SyncInfo.file_Name = job.File;
  r.SyncInfo.UserID = The_UserID;
  // The store's own account opens the thread's connection: no password travels with the request.
  r.Database.Path = dmDBConnection->QueltoDBConnection.Database;
  r.Database.Insert_Proc = QString::fromLatin1(kind.InsertProc);
  if (!pPending && !logJob(QStringLiteral("pending"))) {
    delete session;
    return false;
  }
  SetLockPanelText(pPending ? QStringLiteral("Importing ") + job.JobName.mid(9) : QStringLiteral("Connecting to the Vosk..."));
  slot = session;
  const bool offline = pPending != nullptr;
  QPointer<TLoadThread> thread;
  session->makeServerConnection(thread, this, [this, pKind, pShowMessage, offline](TLoadThread* t) {
    CloudImportDone(pKind, pShowMessage, offline, t);
  });
  return true;
}

void TMainForm::CloudImportDone(TImportKind pKind, bool pShowMessage, bool pOffline, TLoadThread* pThread) {
  QPointer<QObject>& slot = fManageCon_Import[int(pKind)];
  if (slot) slot->deleteLater();
  slot = nullptr;
  const RSyncInfo& s = pThread->fThreadType.SyncInfo;
  cloudsync::RJobOutcome outcome =
      cloudsync::JobOutcome(pOffline || F_SIGNED_IN, pThread->fServerResponse, pOffline || s.Downloaded);
  if (pKind == TImportKind::GlobalSettings && outcome.Status == QLatin1String("SUCCESS")) {
    const QString error = TakeGlobalSettings(s.file_Name_CSV);
    if (!error.isEmpty()) outcome = {QStringLiteral("CANCELLED"), error, error, error};
  }
  try {
    RunWriteUnit([&](const QSqlDatabase& db) { cloudsync::CloseImportJob(db, s.syncGUID, outcome); });
  } catch (const platform::Exception& e) {
    LogError((QString::fromLatin1(cloudsync::ImportKind(pKind).LogName) + ": " + e.Message()).left(150), The_UserID,
             kImportMethod);
  }
  // A package taken in (or refused by the cloud) is not kept; one still pending waits for the next start.
  if (outcome.Status != QLatin1String("pending")) {
    QFile::remove(s.file_Name);
    if (pKind == TImportKind::GlobalSettings) {
      QFile::remove(s.file_Name_CSV);
      QDir().rmdir(QFileInfo(s.file_Name_CSV).absolutePath());
    }
  }
  SetLockPanelText(outcome.Panel);
  if (pShowMessage && !outcome.Shown.isEmpty()) platform::ShowMessage(outcome.Shown);
  if (cloudsync::IsDocumentKind(pKind)) purchasing::CloudImportCompleted();
  const bool done = outcome.Status == QLatin1String("SUCCESS");
  // The staff come first, their rights after them.
  if (pKind == TImportKind::PosUsers && done && !pOffline) StartCloudImport(TImportKind::UserAccess, "full", pShowMessage);
  if (pOffline && done) Import_PendingPackages();
}

QString TMainForm::TakeGlobalSettings(const QString& pDownloaded) {
  if (!CReg_Global("General", "VoskGlobalSettings", false)) return {};
  if (pDownloaded.isEmpty() || !QFileInfo(pDownloaded).isFile()) return QStringLiteral("No settings file was found in the package");
  const QString target = platform::ProgramFile("files/settings.config");
  QDir().mkpath(QFileInfo(target).absolutePath());
  // One rename: the old file stays whole until the new one is in its place.
  if (std::rename(QFile::encodeName(pDownloaded).constData(), QFile::encodeName(target).constData()) != 0)
    return QStringLiteral("The settings file could not be replaced");
  Set_GlobalSetting(target);
  return {};
}

bool TMainForm::Get_Vosk_Transactions(bool pShowMessage, const QString& pType) {
  return StartCloudImport(TImportKind::Transactions, pType, pShowMessage);
}

bool TMainForm::Get_VoskInv(bool pShowMessage, const QString& pType) {
  return StartCloudImport(TImportKind::VoskInvoices, pType, pShowMessage);
}

bool TMainForm::Get_Vosk_Branch_Transaction(bool pShowMessage, const QString& pType) {
  return StartCloudImport(TImportKind::BranchInvoices, pType, pShowMessage);
}

bool TMainForm::Get_Vosk_GRV(bool pShowMessage, const QString& pType) {
  return StartCloudImport(TImportKind::Grv, pType, pShowMessage);
}

bool TMainForm::Get_BranchTransfers(bool pShowMessage, const QString& pType) {
  return StartCloudImport(TImportKind::Transfers, pType, pShowMessage);
}

bool TMainForm::Import_Updated_Clients(bool pShowMessage) {
  return StartCloudImport(TImportKind::Clients, QStringLiteral("updated"), pShowMessage);
}

bool TMainForm::Import_VoskProducts(const QString& pUpdateKind, bool pShowMessage, bool pForceDelete) {
  if (CloudImportRunning(TImportKind::Products)) return false;
  const bool full = pUpdateKind.trimmed().compare(QLatin1String("full"), Qt::CaseInsensitive) == 0;
  if (full && pForceDelete) {
    // Clearing every product's log date touches the whole catalogue: it needs the right and a yes.
    if (!CheckAccess(36, The_UserID, true)) return false;
    if (platform::MessageDlg("Every product's log date will be cleared before the full product import. Continue?",
                             platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
      return false;
    try {
      RunWriteUnit([](const QSqlDatabase& db) { ExecSql(db, "update PRODUCT set LOGDATE = null"); });
    } catch (const platform::Exception& e) {
      platform::ShowMessage(e.Message());
      return false;
    }
  }
  return StartCloudImport(TImportKind::Products, pUpdateKind, pShowMessage);
}

void TMainForm::Import_POS_Users(bool pShowMessage) { StartCloudImport(TImportKind::PosUsers, "full", pShowMessage); }

void TMainForm::Import_PayTypes(bool pShowMessage) { StartCloudImport(TImportKind::PayTypes, "full", pShowMessage); }

void TMainForm::Import_Global_Settings(bool pShowMessage) {
  StartCloudImport(TImportKind::GlobalSettings, "full", pShowMessage);
}

void TMainForm::Import_PendingPackages() {
  if (!dmDBConnection) return;
  QList<cloudsync::RPendingPackage> pending;
  try {
    TFDConnection reader(QStringLiteral("pending-packages"));
    reader.Database = dmDBConnection->QueltoDBConnection.Database;
    reader.Open();
    TFDTransaction tran(reader);
    tran.StartTransaction();
    pending = cloudsync::PendingPackages(reader.Db());
    tran.Commit();
  } catch (const platform::Exception& e) {
    LogError(("Pending cloud packages: " + e.Message()).left(150), The_UserID, kImportMethod);
    return;
  }
  for (const cloudsync::RPendingPackage& p : pending) StartCloudImport(p.Kind, "full", false, &p);
}

void TMainForm::DeleteVoskInvoice(int pOpentableID) {
  bool deleted = false;
  RunWriteUnit([&](const QSqlDatabase& db) {
    QSqlQuery found = ExecSql(db, "select 1 from OPENTABEL where OPENTABLEID = ? and upper(trim(LOCATION)) = 'VOSK'",
                              {pOpentableID});
    deleted = found.next();
    found.finish();
    if (!deleted) return;
    ExecSql(db,
            "delete from PRODUCTSSOLD p where exists (select 1 from SOLDLINKS l where l.OPENTABLEID = ? and "
            "l.PRODUCTSSOLDID = p.PRODUCTSSOLDID) and not exists (select 1 from SOLDLINKS o where o.PRODUCTSSOLDID = "
            "p.PRODUCTSSOLDID and o.OPENTABLEID <> ?)",
            {pOpentableID, pOpentableID});
    ExecSql(db, "delete from SOLDLINKS where OPENTABLEID = ?", {pOpentableID});
    ExecSql(db, "delete from OPENTABEL where OPENTABLEID = ?", {pOpentableID});
  });
  if (deleted) OpentableCleanup(true);
}
