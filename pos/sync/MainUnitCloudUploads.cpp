// The main form's cloud uploads: per kind, first the jobs the cloud has not confirmed (asked about by their
// GUID, sent again as they were when the cloud does not have them), then a new extraction since the
// kind's mark or of a period, its package sent under its job's GUID. A lost line leaves the job
// unconfirmed for the next run; nothing is extracted again while a job of the kind is unsettled.
#include <QtCore/QFile>
#include <QtCore/QTimer>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/sync/CloudSignIn.h"
#include "pos/sync/QueryProcessThread.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using cloudsync::TUploadKind;

namespace {

const char* const kUploadMethod = "Cloud upload";

// Day counts from 30.12.1899, as the cloud requests carry dates.
double DayCount(const QDate& pDay) { return double(QDate(1899, 12, 30).daysTo(pDay)); }

// A reply of the cloud itself, not of a failed line: no error code in front of it.
bool CloudAnswered(const QString& pReply) { return TManageConnection::getErrorCode(pReply).isEmpty(); }

}  // namespace

// ---- the services ----

std::optional<cloudsync::RUploadRange> TMainForm::UploadPeriod(const QDateTime& pStartDate, const QDateTime& pEndDate,
                                                               bool pSyncToday, bool pUseSetDate) const {
  cloudsync::RUploadRange range;
  range.Period = true;
  if (pSyncToday) {
    range.From = QDateTime(platform::Clock::Date(), QTime(0, 0));
    range.To = platform::Clock::Now();
    return range;
  }
  if (pUseSetDate) {
    range.From = QDateTime(pStartDate.date(), QTime(0, 0));
    range.To = QDateTime(pEndDate.date().addDays(1), QTime(0, 0));
    return range;
  }
  return std::nullopt;
}

void TMainForm::Send_ItemsSold_For_Period(const QDateTime& pStartDate, const QDateTime& pEndDate, bool pShowMessage,
                                          bool pSyncToday, bool pUseSetDate) {
  StartUpload(TUploadKind::ItemsSold, UploadPeriod(pStartDate, pEndDate, pSyncToday, pUseSetDate), pShowMessage);
}

void TMainForm::Send_Voids_and_Corrections(bool pLastUpdated, const QDateTime& pStartDate, const QDateTime& pEndDate,
                                           bool pShowMessage, bool pSyncToday, bool pUseSetDate) {
  StartUpload(TUploadKind::VoidsAndCorrections,
              pLastUpdated ? std::nullopt : UploadPeriod(pStartDate, pEndDate, pSyncToday, pUseSetDate), pShowMessage);
}

void TMainForm::Send_CashOff_Since_LastSync(const QDateTime& pStartDate, const QDateTime& pEndDate, bool pShowMessage,
                                            bool pFromLastSync, bool pSyncToday, bool pUseSetDate) {
  StartUpload(TUploadKind::CashoffTotals,
              pFromLastSync ? std::nullopt : UploadPeriod(pStartDate, pEndDate, pSyncToday, pUseSetDate), pShowMessage);
}

void TMainForm::Send_PayoutList(bool pSyncOnly, const QDateTime& pStartDate, const QDateTime& pEndDate,
                                bool pShowMessage, bool pSyncToday, bool pUseSetDate) {
  StartUpload(TUploadKind::PayoutList,
              pSyncOnly ? std::nullopt : UploadPeriod(pStartDate, pEndDate, pSyncToday, pUseSetDate), pShowMessage);
}

void TMainForm::Send_Clients_Since_LastSync(bool pShowMessage) {
  StartUpload(TUploadKind::Clients, std::nullopt, pShowMessage);
}

void TMainForm::SendLedgerToCloud(const QDate& pStart, const QDate& pEnd, bool pShowMessage) {
  // A store without the cloud builds its ledger for itself.
  const QString syncId = Get_CompInfo("WAREHOUSE_SYNC_ID").trimmed();
  if (syncId.isEmpty() || syncId == QLatin1String("N\\A")) return;
  StartUpload(TUploadKind::GeneralLedger, UploadPeriod(QDateTime(pStart, QTime(0, 0)), QDateTime(pEnd, QTime(0, 0)),
                                                       false, true),
              pShowMessage);
}

void TMainForm::SyncADateUpload(const QDateTime& pStartDate, const QDateTime& pEndDate) {
  Send_CashOff_Since_LastSync(pStartDate.addDays(-1), pEndDate, false, false, false, true);
  Send_Clients_Since_LastSync(false);
  if (!DoSummaryCheck->isActive()) {
    DoSummaryCheck->setSingleShot(true);
    DoSummaryCheck->start();
  }
}

void TMainForm::InstallCloudUploads() {
  SyncADate = [this](const QDateTime& pStartDate, const QDateTime& pEndDate) { SyncADateUpload(pStartDate, pEndDate); };
}

bool TMainForm::UploadRunning(TUploadKind pKind) const { return fUploadSlots[int(pKind)].Running; }

// ---- one kind's run ----

TManageConnection* TMainForm::NewSyncSession(bool pShowMessage) {
  auto* session = new TManageConnection(QString::fromLatin1(cloudsync::kTillSystemID), TheVersion, this);
  // The package stays until the cloud has confirmed its job.
  session->fFileCleanup = false;
  session->fShowUserMessage = pShowMessage;
  const QString remembered = session->getUser().trimmed();
  if ((remembered.isEmpty() || remembered == QLatin1String("-1")) && !fCloudUser.isEmpty()) session->setUser(fCloudUser);
  session->setServerConnection_IP(CloudHost());
  session->setServerConnection_Port(CloudPort());
  session->fThreadType.Purchase.QueltoProduct = QString::fromLatin1(cloudsync::kTillSystemID);
  session->fThreadType.SyncInfo.syncID = Get_CompInfo("WAREHOUSE_SYNC_ID").trimmed();
  return session;
}

bool TMainForm::StartUpload(TUploadKind pKind, std::optional<cloudsync::RUploadRange> pPeriod, bool pShowMessage,
                            bool pSaveToFile) {
  RUploadSlot& slot = UploadSlot(pKind);
  if (slot.Running || !dmDBConnection) return false;
  const QString syncId = Get_CompInfo("WAREHOUSE_SYNC_ID").trimmed();
  // A package kept as a file needs no cloud.
  if (!pSaveToFile && (syncId.isEmpty() || syncId == QLatin1String("N\\A"))) {
    if (pShowMessage) platform::ShowMessage("This store has no Vosk Sync ID: nothing was sent.");
    return false;
  }
  slot = RUploadSlot();
  slot.Running = true;
  slot.ShowMessage = pShowMessage;
  slot.SaveToFile = pSaveToFile;
  slot.Period = pPeriod;
  if (!pSaveToFile) {
    try {
      RunWriteUnit([&](const QSqlDatabase& db) { slot.ToSettle = cloudsync::UnconfirmedJobs(db, pKind); });
    } catch (const platform::Exception& e) {
      EndUpload(pKind, e.Message());
      return false;
    }
  }
  SettleNextJob(pKind);
  return true;
}

void TMainForm::SettleNextJob(TUploadKind pKind) {
  RUploadSlot& slot = UploadSlot(pKind);
  if (slot.ToSettle.isEmpty()) {
    // "Send again" settles its one job and makes no new one.
    if (slot.SettleOnly) EndUpload(pKind, QString());
    else ExtractUpload(pKind);
    return;
  }
  const cloudsync::RSyncJob job = slot.ToSettle.takeFirst();
  TManageConnection* session = NewSyncSession(false);
  slot.ManageCon = session;
  if (QPointer<QObject>* named = NamedUploadSlot(pKind)) *named = session;
  RDataRequest& r = session->fThreadType;
  r.RQType = Do_Sync_V_2() ? tcSyncResponse_V2 : tcSync_Response;
  r.SyncInfo.syncGUID = job.Guid;
  r.SyncInfo.syncType = cloudsync::KindName(pKind);
  session->makeServerConnection(slot.SyncThread, session, [this, pKind, job, session](TLoadThread* t) {
    session->deleteLater();
    const QString reply = t->fServerResponse;
    const QString status = t->fThreadType.SyncInfo.Status.trimmed();
    try {
      if (reply.isEmpty() && !status.isEmpty() && status.compare(QLatin1String("not found"), Qt::CaseInsensitive) != 0 &&
          status.compare(QLatin1String("error"), Qt::CaseInsensitive) != 0) {
        // The cloud has it: confirmed without sending it again.
        RunWriteUnit([&](const QSqlDatabase& db) {
          cloudsync::ConfirmJob(db, job.Guid, t->fThreadType.SyncInfo.Response, platform::Clock::Now());
        });
        QFile::remove(job.FileName);
        SettleNextJob(pKind);
        return;
      }
      if (!CloudAnswered(reply)) {
        EndUpload(pKind, reply);
        return;
      }
      if (job.FileName.isEmpty() || !QFile::exists(job.FileName)) {
        // Nothing to send again: the next extraction since the mark takes its rows.
        RunWriteUnit([&](const QSqlDatabase& db) {
          ExecSql(db, "update VOSK_SYNC_LOG set VSL_STATUS = 'CANCELLED', VSL_LASTUPDATED = ? where VSL_GUID = ?",
                  {platform::Clock::Now(), job.Guid});
        });
        SettleNextJob(pKind);
        return;
      }
      SendJob(pKind, job, [this, pKind] { SettleNextJob(pKind); });
    } catch (const platform::Exception& e) {
      EndUpload(pKind, e.Message());
    }
  });
}

void TMainForm::ExtractUpload(TUploadKind pKind) {
  RUploadSlot& slot = UploadSlot(pKind);
  if (pKind == TUploadKind::PosData) {
    ExtractPosData();
    return;
  }
  if (pKind == TUploadKind::Database) {
    ExtractBackup();
    return;
  }
  TQueryProcess_Thread::RSettings settings;
  settings.Database = dmDBConnection->QueltoDBConnection.Database;
  settings.UserName = dmDBConnection->QueltoDBConnection.UserName;
  settings.Password = dmDBConnection->QueltoDBConnection.Password;
  settings.Folder = platform::ProgramFile(QStringLiteral("temp"));
  settings.SyncId = Get_CompInfo("WAREHOUSE_SYNC_ID").trimmed();
  settings.UserId = The_UserID;
  settings.SaveFolder = platform::ProgramFile(QStringLiteral("files"));
  auto* worker = new TQueryProcess_Thread(settings, pKind, slot.Period, slot.ShowMessage, slot.SaveToFile);
  if (pKind == TUploadKind::Products || pKind == TUploadKind::EditProd) {
    const bool products = pKind == TUploadKind::Products;
    (products ? f_Product_SyncThread : f_EditProd_SyncThread) = worker;
    (products ? f_Product_SyncThread_Running : f_EditProd_SyncThread_Running) = true;
    worker->Run(this, [this, products](TQueryProcess_Thread* w) {
      if (products) ProductSyncThreadTerminate(w);
      else EditProdSyncThreadTerminate(w);
    });
    return;
  }
  worker->Run(this, [this, pKind](TQueryProcess_Thread* w) {
    RUploadSlot& s = UploadSlot(pKind);
    if (!w->fInfoWasFound) {
      EndUpload(pKind, w->fFailed ? w->fMessage : QString());
      if (!w->fFailed && s.ShowMessage) platform::ShowMessage(w->fMessage);
      return;
    }
    UploadDataSetFile(w, s.ManageCon, s.SyncThread, w->fUploadType, w->fShowMessage, w->fSaveToFile);
  });
}

void TMainForm::UploadDataSetFile(TQueryProcess_Thread* pThread, QPointer<TManageConnection>&,
                                  QPointer<TLoadThread>&, const QString&, bool pShowMessage, bool pSaveToFile) {
  const TUploadKind kind = pThread->fKind;
  if (pSaveToFile) {
    // Kept for the user: no job, nothing sent.
    fExportZipFile = pThread->fZipFile;
    EndUpload(kind, QString());
    return;
  }
  SendJob(kind, pThread->fJob, [this, kind, pShowMessage] {
    EndUpload(kind, QString());
    if (pShowMessage) platform::ShowMessage("Data was sent to the Vosk");
  });
}

void TMainForm::SendJob(TUploadKind pKind, const cloudsync::RSyncJob& pJob, std::function<void()> pThen) {
  RUploadSlot& slot = UploadSlot(pKind);
  TManageConnection* session = NewSyncSession(slot.ShowMessage);
  slot.ManageCon = session;
  if (QPointer<QObject>* named = NamedUploadSlot(pKind)) *named = session;
  RDataRequest& r = session->fThreadType;
  SetSyncStatusText(QStringLiteral("Upload : %1: sending to the Vosk...").arg(cloudsync::KindName(pKind)));
  const bool v2 = Do_Sync_V_2();
  r.RQType = v2 ? tcWH_Data_Upload_V2 : tcWH_DataUpload;
  r.SyncInfo.file_Name = pJob.FileName;
  r.SyncInfo.syncType = cloudsync::KindName(pKind);
  r.SyncInfo.syncGUID = pJob.Guid;
  session->makeServerConnection(slot.SyncThread, session, [this, pKind, pJob, session, v2, then = std::move(pThen)](TLoadThread* t) {
    session->deleteLater();
    // The REST interface answers an accepted upload with nothing; the server methods with their own
    // text, and a failed line or a refusal with a coded one.
    const bool accepted = v2 ? t->fServerResponse.isEmpty() : CloudAnswered(t->fServerResponse);
    const QString reply = accepted ? QString() : t->fServerResponse;
    try {
      RunWriteUnit([&](const QSqlDatabase& db) {
        if (accepted)
          cloudsync::ConfirmJob(db, pJob.Guid, t->fThreadType.SyncInfo.Status, platform::Clock::Now());
        else
          cloudsync::NoteJobReply(db, pJob.Guid, TManageConnection::MessageWithoutErrorCode(reply), platform::Clock::Now());
      });
    } catch (const platform::Exception& e) {
      EndUpload(pKind, e.Message());
      return;
    }
    if (!reply.isEmpty()) {
      // Kept for the next run: asked about first, then sent again under the same GUID.
      EndUpload(pKind, reply);
      return;
    }
    QFile::remove(pJob.FileName);
    then();
  });
}

void TMainForm::EndUpload(TUploadKind pKind, const QString& pMessage) {
  RUploadSlot& slot = UploadSlot(pKind);
  const bool show = slot.ShowMessage;
  slot.Running = false;
  slot.ToSettle.clear();
  SetSyncStatusText(QStringLiteral("Upload : %1: %2")
                        .arg(cloudsync::KindName(pKind),
                             pMessage.isEmpty() ? QStringLiteral("done") : TManageConnection::MessageWithoutErrorCode(pMessage)));
  if (pMessage.isEmpty()) return;
  LogError(QStringLiteral("Upload %1: %2").arg(cloudsync::KindName(pKind), pMessage).left(150), The_UserID,
           kUploadMethod);
  if (show) platform::ShowMessage(TManageConnection::MessageWithoutErrorCode(pMessage));
}

// ---- the terminal totals ----

void TMainForm::SendPeriodTotals(const QString& pKind, const QDate& pDay) {
  if (!dmDBConnection) return;
  TManageConnection* session = NewSyncSession(false);
  RDataRequest& r = session->fThreadType;
  r.RQType = tcTerminalTotals;
  r.Database.Path = dmDBConnection->QueltoDBConnection.Database;
  r.Database.UserName = dmDBConnection->QueltoDBConnection.UserName;
  r.Database.Password = dmDBConnection->QueltoDBConnection.Password;
  RSubmitRequest& sr = r.SubmitRequest;
  sr.pTranType = pKind;
  sr.pStart_Date = DayCount(pDay);
  sr.pEnnd_Date = DayCount(pDay);
  sr.pFrom_WH = r.SyncInfo.syncID;
  sr.pProvider_ID = session->get_ProviderID();
  QPointer<TLoadThread> thread;
  session->makeServerConnection(thread, session, [this, session, pKind](TLoadThread* t) {
    if (!t->fServerResponse.isEmpty() && !CloudAnswered(t->fServerResponse))
      LogError(QStringLiteral("Totals %1: %2").arg(pKind, t->fServerResponse).left(150), The_UserID, kUploadMethod);
    session->deleteLater();
  });
}

void TMainForm::DoSummaryCheckTimer() {
  DoSummaryCheck->stop();
  const QString syncId = Get_CompInfo("WAREHOUSE_SYNC_ID").trimmed();
  if (syncId.isEmpty() || syncId == QLatin1String("N\\A")) return;
  const QDate today = platform::Clock::Date();
  for (const char* kind : {"sales total period", "invoice total period", "payout total period", "cashup sales period"})
    SendPeriodTotals(QString::fromLatin1(kind), today);
}
