// The items-sold job of the tablet: the last job's outcome asked of the cloud, the extraction on its own
// thread, the upload, and the job rows of VOSK_SYNC_LOG. One job at a time; every step's completion runs
// on the main thread.
#include <QtCore/QFile>
#include <QtCore/QUuid>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "warehouse/tablet/DMPOS.h"
#include "warehouse/tablet/ItemsSoldUpload.h"

namespace warehouse {

namespace {

const QString kItemsSold = QStringLiteral("items sold");
constexpr quint16 kDefaultCloudPort = 211;

QString NewGuid() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }

// A fault of a step is said plainly; it never leaves the event loop.
template <typename F>
void Said(F&& work) {
  try {
    work();
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromUtf8(e.what()));
  }
}

// The same for a step that writes job rows: what it wrote before the fault is undone.
template <typename F>
void SaidAndUndone(TDM1& pDM, F&& work) {
  Said([&] {
    try {
      work();
    } catch (...) {
      if (pDM.Connected()) pDM.Rollback();
      throw;
    }
  });
}

}  // namespace

bool TDM1::ItemsSoldJobRunning() const { return fManageCon_soldItems || f_SoldItems_SyncThread; }

TManageConnection* TDM1::CreateSyncConnection() {
  quint16 port = kDefaultCloudPort;
  if (!f_VoskConn_Port.trimmed().isEmpty()) {
    bool ok = false;
    const uint n = f_VoskConn_Port.trimmed().toUInt(&ok);
    if (!ok || n == 0 || n > 65535)
      throw platform::Exception(QStringLiteral("'%1' is not a valid integer value").arg(f_VoskConn_Port));
    port = quint16(n);
  }
  auto* session = new TManageConnection(fQueltoProduct, QStringLiteral("3.0.0.1"), fJobContext.get());
  // The upload's zip stays for a retry unless the completion removes it.
  session->fFileCleanup = false;
  session->setServerConnection_IP(f_VoskConn);
  session->setServerConnection_Port(port);
  return session;
}

bool TDM1::Check_Status_andSync(const QString& pType, const QString& pWarehouseID) {
  // A job under way has the main connection closed or a request out: a second start does nothing.
  if (ItemsSoldJobRunning()) return false;
  SaidAndUndone(*this, [&] {
    fQueltoSyncID = pWarehouseID;
    if (!Connected() && !fFile.isEmpty()) Make_Connection(fFile);
    const QString job = pType == kItemsSold ? QString::fromLatin1(kItemsSoldJob) : QString();
    EnsureItemsSoldIndexes(Db());
    QSqlQuery last = Exec(
        "select VSL_GUID, VSL_STATUS from VOSK_SYNC_LOG where VSL_JOB_NAME = ? and VSL_STATUS in "
        "('PENDING', 'SUCCESS', 'NOT FOUND', 'PROCESSING') order by VSL_TRANSACTION_DATE desc, VSL_ID desc limit 1",
        {job});
    if (last.next()) {
      const QString guid = last.value(0).toString();
      const QString status = last.value(1).toString();
      last.finish();
      if (guid.trimmed().isEmpty() || status == QLatin1String("SUCCESS"))
        StartUploadOfKind(pType);
      else
        StartJobStatusCheck(pType, guid);
      return;
    }
    last.finish();
    const QDateTime now = platform::Clock::Now();
    Exec("insert into VOSK_SYNC_LOG (VSL_ID, VSL_JOB_NAME, VSL_GUID, VSL_TRANSACTION_DATE, VSL_STATUS, "
         "VSL_SERVER_RESPONSE, VSL_USER, VSL_LASTUPDATED) values (?, ?, ?, ?, 'SUCCESS', 'POS sync start', '1', ?)",
         {GetNewPrimaryKey("VOSK_SYNC_LOG", "VSL_ID"), job, NewGuid(), TabletStamp(now.addDays(-10)), TabletStamp(now)});
    CommitWork();
    StartUploadOfKind(pType);
  });
  return false;
}

void TDM1::StartJobStatusCheck(const QString& pType, const QString& pGUID) {
  if (ItemsSoldJobRunning()) return;
  TManageConnection* session = CreateSyncConnection();
  fManageCon_soldItems = session;
  session->fShowUserMessage = false;
  RSyncInfo& s = session->fThreadType.SyncInfo;
  session->fThreadType.RQType = tcSync_Response;
  s.syncID = fQueltoSyncID;
  s.syncGUID = pGUID;
  s.syncType = pType;
  session->makeServerConnection(fSyncThread_soldItems, fJobContext.get(),
                                [this, pType](TLoadThread* t) { JobStatusDone(t, pType); });
}

void TDM1::JobStatusDone(TLoadThread* pThread, const QString& pType) {
  bool accepted = false;
  SaidAndUndone(*this, [&] {
    if (fManageCon_soldItems && fManageCon_soldItems->ServerMessage(pThread->fServerResponse) &&
        pThread->fServerResponse.isEmpty()) {
      const RSyncInfo& s = pThread->fThreadType.SyncInfo;
      accepted = true;
      if (!s.Status.trimmed().isEmpty())
        UpdateSyncJob(s.syncGUID, s.Response, s.Status);
      else
        UpdateSyncJob(s.syncGUID, QStringLiteral("Job not found"), QStringLiteral("not found"));
    }
    if (Connected()) CommitWork();
  });
  EndItemsSoldJob();
  if (accepted) Said([&] { StartUploadOfKind(pType); });
}

void TDM1::EndItemsSoldJob() {
  if (fManageCon_soldItems) fManageCon_soldItems->deleteLater();
  fManageCon_soldItems = nullptr;
  fSyncThread_soldItems = nullptr;
}

void TDM1::StartUploadOfKind(const QString& pKind) {
  if (pKind.trimmed() == kItemsSold) ExtractItemsSold(false);
}

void TDM1::ReleaseConnection() {
  if (fSaleScreenClose && fSaleScreenClose()) return;
  if (!Connected()) return;
  CommitWork();
  DataModuleDestroy();
}

void TDM1::ReopenConnection() {
  if (fSaleScreenOpen && fSaleScreenOpen()) return;
  if (!Connected() && !fFile.isEmpty()) Make_Connection(fFile);
}

void TDM1::ExtractItemsSold(bool pShowMessage) {
  if (ItemsSoldJobRunning()) return;
  const QString since = ItemsSoldSince(Db());
  const QString file = fFile;
  ReleaseConnection();
  auto* thread = new TQueryProcess_Thread(f_Applocation, file, kItemsSold, ItemsSoldQuery(),
                                          // No successful job yet: nothing is taken.
                                          {since.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(since)},
                                          pShowMessage,
                                          false, false);
  f_SoldItems_SyncThread = thread;
  QObject::connect(thread, &QThread::finished, fJobContext.get(), [this, thread] { ItemsSoldExtracted(thread); });
  thread->start();
}

void TDM1::ItemsSoldExtracted(TQueryProcess_Thread* pThread) {
  Said([&] { ReopenConnection(); });
  f_SoldItems_SyncThread = nullptr;
  if (pThread->fInfoWasFound) {
    Said([&] { UploadExtract(pThread); });
    // A job that did not start an upload is over here.
    if (!fManageCon_soldItems && fSaleScreenStopBusy) fSaleScreenStopBusy();
    return;
  }
  // A database fault of the extraction is said; an empty one ends quietly.
  if (!pThread->fMessage.isEmpty() && pThread->fMessage != QLatin1String("No information to send"))
    platform::ShowMessage(pThread->fMessage);
  if (fSaleScreenStopBusy) fSaleScreenStopBusy();
}

void TDM1::UploadExtract(TQueryProcess_Thread* pThread) {
  fExportZipFile.clear();
  if (fManageCon_soldItems) return;
  CommitWork();
  QString syncId = fQueltoSyncID;
  if (pThread->fSaveToFile && syncId.trimmed().isEmpty()) syncId = QStringLiteral("local");
  if (syncId.trimmed().isEmpty() || !QFile::exists(pThread->fZipFile)) return;
  fExportZipFile = pThread->fZipFile;
  if (pThread->fSaveToFile) return;
  TManageConnection* session = CreateSyncConnection();
  RSyncInfo& s = session->fThreadType.SyncInfo;
  session->fThreadType.RQType = tcWH_DataUpload;
  s.file_Name = pThread->fZipFile;
  s.syncType = pThread->fUploadType;
  s.syncID = fQueltoSyncID;
  // The job is dated when its sales were read: a sale changed during the extraction goes with the next job.
  try {
    s.syncGUID = Submit_Vosk_Job(QStringLiteral("pending"), QStringLiteral("Sent to Vosk"),
                                 "Upload : " + pThread->fUploadType, pThread->fStartedAt);
    // The row survives a stop of the app; the next start asks the cloud for its outcome.
    CommitWork();
  } catch (...) {
    delete session;
    Rollback();
    throw;
  }
  s.Status.clear();
  s.Response.clear();
  session->fShowUserMessage = pThread->fShowMessage;
  fManageCon_soldItems = session;
  if (pThread->fUploadType == kItemsSold)
    session->makeServerConnection(fSyncThread_soldItems, fJobContext.get(),
                                  [this](TLoadThread* t) { ItemsSoldUploadDone(t); });
}

void TDM1::ItemsSoldUploadDone(TLoadThread* pThread) {
  SaidAndUndone(*this, [&] {
    const RSyncInfo& s = pThread->fThreadType.SyncInfo;
    if (fManageCon_soldItems && fManageCon_soldItems->ServerMessage(pThread->fServerResponse)) {
      if (pThread->fServerResponse.isEmpty()) QFile::remove(s.file_Name);
      UpdateSyncJob(s.syncGUID, s.Response, s.Status);
    }
    if (Connected()) CommitWork();
  });
  EndItemsSoldJob();
  if (fSaleScreenStopBusy) fSaleScreenStopBusy();
}

QString TDM1::Submit_Vosk_Job(const QString& pStatus, const QString& pResponse, const QString& pJob,
                              const QDateTime& pTransactionDate) {
  const QString guid = NewGuid();
  const QDateTime at = pTransactionDate.isValid() ? pTransactionDate : platform::Clock::Now();
  Exec("insert into VOSK_SYNC_LOG (VSL_ID, VSL_JOB_NAME, VSL_GUID, VSL_TRANSACTION_DATE, VSL_STATUS, "
       "VSL_SERVER_RESPONSE, VSL_USER) values (?, ?, ?, ?, ?, ?, ?)",
       {GetNewPrimaryKey("VOSK_SYNC_LOG", "VSL_ID"), pJob.toUpper(), guid, TabletStamp(at), pStatus.toUpper(),
        pResponse, QString::number(fUserID)});
  return guid;
}

void TDM1::UpdateSyncJob(const QString& pGUID, const QString& pResponse, const QString& pStatus) {
  if (pGUID.isEmpty()) return;
  const QString now = TabletStamp(platform::Clock::Now());
  if (!pStatus.trimmed().isEmpty())
    Exec("update VOSK_SYNC_LOG set VSL_STATUS = ? where VSL_GUID = ?", {pStatus.toUpper(), pGUID});
  if (!pResponse.trimmed().isEmpty())
    Exec("update VOSK_SYNC_LOG set VSL_SERVER_RESPONSE = ? where VSL_GUID = ?", {pResponse, pGUID});
  Exec("update VOSK_SYNC_LOG set VSL_LASTUPDATED = ? where VSL_GUID = ?", {now, pGUID});
}

}  // namespace warehouse
