// The main form's stock-side uploads: products and their edits, the whole catalogue, stock counts and
// variance, branch transfers, purchase orders, supplier invoices and the master data for the tablets. Each
// kind runs once at a time through the job log of the sales uploads (MainUnitCloudUploads.cpp), so that a
// document reaches the cloud once; a single document is a job of its own that moves no mark.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "shared/DMGlobal.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/sales/InfoU.h"
#include "pos/settings/SelectDateU.h"
#include "pos/sync/QueryProcessThread.h"
#include "shared/DBConnectionModU.h"

using cloudsync::TUploadKind;

namespace {

// Every row of the kind, stamped now.
cloudsync::RUploadRange Everything() {
  // Products are sent again whole through this range: From lies before the rows of interest and
  // All is set beside it, while To, the present moment, becomes the mark the extraction thread
  // records with the job.
  cloudsync::RUploadRange r;
  r.Period = true;
  r.All = true;
  r.From = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
  r.To = platform::Clock::Now();
  return r;
}

// From and To are both the present moment, so it is the Guid and not the dates that names the
// document. As the range is given, the extraction thread leaves the kind's stored mark unread.
cloudsync::RUploadRange OneDocument(const QString& pGuid) {
  cloudsync::RUploadRange r;
  r.Period = true;
  r.Guid = pGuid;
  r.From = r.To = platform::Clock::Now();
  return r;
}

// The master data as one file in "dataImport/" on a connection of its own; empty, with the reason, when
// none was made (the export leaves no partial file).
QString ExportPosData(TdmDBConnection& pDb, QString& pMessage) {
  // A second TDM_Global with the same database and login does the export, so the caller's own
  // connection is not used for its statements. A std::exception ends here and comes back as
  // pMessage, which lets callers reset their flags straight after the call.
  try {
    TDM_Global global;
    global.QueltoDBConnection.Database = pDb.QueltoDBConnection.Database;
    global.QueltoDBConnection.UserName = pDb.QueltoDBConnection.UserName;
    global.QueltoDBConnection.Password = pDb.QueltoDBConnection.Password;
    global.QueltoDBConnection.Open();
    const QString file = global.ExportMasterData(platform::ProgramFile(QStringLiteral("dataImport/")), pMessage);
    // The test is for the file on disk, not for a returned name: a name without a file counts as a
    // failure and falls through to the empty result.
    if (QFile::exists(file)) return file;
  } catch (const std::exception& e) {
    pMessage = QString::fromLocal8Bit(e.what());
  }
  return QString();
}

}  // namespace

// Gives the address of the form's field for the kind, so that the caller can both read and set it.
// Kinds without a field of their own, PosData among them, give null, which a caller has to test
// for.
QPointer<QObject>* TMainForm::NamedUploadSlot(TUploadKind pKind) {
  switch (pKind) {
    case TUploadKind::Products: return &fManageCon_products;
    case TUploadKind::EditProd: return &fManageCon_EditProd;
    case TUploadKind::BranchTransfer: return &fManageCon_Transfer;
    case TUploadKind::PurchaseOrder: return &fManageCon_purchaseOrder;
    case TUploadKind::SupplierInvoice: return &fManageCon_GRV;
    case TUploadKind::StockTake: return &fManageCon_stocktake_batch;
    case TUploadKind::VarianceReport: return &fManageCon_varianceReport_batch;
    default: return nullptr;
  }
}

// ---- products ----

bool TMainForm::Send_Products_Since_Last_Sync(bool pShowMessage, const QString&) {
  // No range means "since the last mark": the thread then works out both ends itself, from the
  // stored mark to a mark it takes at the start.
  return StartUpload(TUploadKind::Products, std::nullopt, pShowMessage);
}

bool TMainForm::Send_ProdEdits_Since_LastSync(bool pShowMessage) {
  return StartUpload(TUploadKind::EditProd, std::nullopt, pShowMessage);
}

// Refuses while a products upload runs, and does so before RemoveProductDups, so the catalogue is
// not altered under an extraction that is already reading it.
bool TMainForm::SendAllProducts(bool pShowMessage, bool pSaveToFile) {
  if (UploadRunning(TUploadKind::Products) || !dmDBConnection) return false;
  try {
    // Duplicates go before the range is made and the thread starts. If that fails nothing is sent,
    // and the user sees the reason even when pShowMessage is false.
    RemoveProductDups();
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
    return false;
  }
  // ProductUploadEnded judges a saved export by this path. Left over from an earlier run, it would
  // report the old file as the new one.
  fExportZipFile.clear();
  return StartUpload(TUploadKind::Products, Everything(), pShowMessage, pSaveToFile);
}

// Runs the shared ending first, so the information window stays up until the upload has been
// handed on or closed, and then lets that window close.
void TMainForm::ProductSyncThreadTerminate(TQueryProcess_Thread* pThread) {
  ProductUploadEnded(pThread, f_Product_SyncThread_Running);
  if (Info_Form && Info_Form->isVisible()) {
    Info_Form->fCanClose = true;
    Info_Form->close();
  }
}

void TMainForm::EditProdSyncThreadTerminate(TQueryProcess_Thread* pThread) {
  ProductUploadEnded(pThread, f_EditProd_SyncThread_Running);
}

// Common ending for the Products and EditProd threads. A package that was found goes on to
// UploadDataSetFile; a failure, an empty extraction or another upload under way has nothing to
// pass on, so the job is ended here. The thread's fields are read directly, so this must run
// before the thread object is deleted.
void TMainForm::ProductUploadEnded(TQueryProcess_Thread* pThread, bool& pRunning) {
  const TUploadKind kind = pThread->fKind;
  RUploadSlot& slot = UploadSlot(kind);
  if (pThread->fInfoWasFound) {
    UploadDataSetFile(pThread, slot.ManageCon,
                      kind == TUploadKind::Products ? fSyncThread_products : fSyncThread_EditProd,
                      pThread->fUploadType, pThread->fShowMessage, pThread->fSaveToFile);
  } else {
    // Read before EndUpload, so the answer does not depend on what ending the upload does to the
    // slot. A run that saves to a file stays quiet here because it reports its own result below.
    const bool show = slot.ShowMessage && !pThread->fSaveToFile;
    // A failure hands its text to EndUpload; "No information to send" is not a failure, so that
    // text is shown by the next line and only if messages were asked for.
    EndUpload(kind, pThread->fFailed ? pThread->fMessage : QString());
    if (!pThread->fFailed && show) platform::ShowMessage(pThread->fMessage);
  }
  // Also reached when nothing was extracted: fExportZipFile is then still as SendAllProducts
  // cleared it, and the user is told that no file was made.
  if (pThread->fSaveToFile) {
    if (!fExportZipFile.isEmpty() && QFile::exists(fExportZipFile)) {
      ShellOpen(QUrl::fromLocalFile(QFileInfo(fExportZipFile).absolutePath()).toString());
      platform::ShowMessage("Export file: " + fExportZipFile);
    } else {
      platform::ShowMessage("Export file could not be created");
    }
  }
  // Lowered last, after the message boxes, so the flag stays up while the user is still reading
  // the outcome.
  pRunning = false;
}

// ---- stock counts ----

void TMainForm::Send_StockCount_ForPeriod(const QDateTime& pStartDate, const QDateTime& pEndDate, bool pShowMessage,
                                          bool pSyncToday, bool pUseSetDate) {
  // UploadPeriod turns the dates and the two flags into one range. A range is passed in each case,
  // so this call does not ask for the rows since the mark.
  StartUpload(TUploadKind::StockTake, UploadPeriod(pStartDate, pEndDate, pSyncToday, pUseSetDate), pShowMessage);
}

void TMainForm::Send_VarianceReport_ForPeriod(const QDateTime& pStartDate, const QDateTime& pEndDate,
                                              bool pShowMessage, bool pSyncToday, bool pUseSetDate) {
  StartUpload(TUploadKind::VarianceReport, UploadPeriod(pStartDate, pEndDate, pSyncToday, pUseSetDate),
              pShowMessage);
}

// ---- documents ----

void TMainForm::Send_Branch_Transfers(bool pSyncOnly, const QDateTime& pStartDate, const QDateTime& pEndDate,
                                      bool pShowMessage, bool, bool, const QString& pGUID) {
  // Three cases in order of weight: a GUID sends that document even if pSyncOnly is set; otherwise
  // pSyncOnly false sends the named days; otherwise the range stays unset and the rows since the
  // mark go.
  std::optional<cloudsync::RUploadRange> range;
  if (!pGUID.trimmed().isEmpty()) range = OneDocument(pGUID.trimmed());
  // Not since the mark: the days the dates name.
  else if (!pSyncOnly) range = UploadPeriod(pStartDate, pEndDate, false, true);
  StartUpload(TUploadKind::BranchTransfer, range, pShowMessage);
}

void TMainForm::Send_PurchaseOrders_ForPeriod(bool pShowMessage, bool pSyncToday) {
  // Asked before the date picker opens, so the user does not choose dates for an upload that would
  // then be refused.
  if (UploadRunning(TUploadKind::PurchaseOrder)) return;
  if (pSyncToday) {
    StartUpload(TUploadKind::PurchaseOrder, UploadPeriod({}, {}, true, false), pShowMessage);
    return;
  }
  TSelectDateForm picker(this);
  // Cancelling, or closing the picker without a valid start date, sends nothing and gives no
  // message.
  if (picker.ShowModal() == platform::mrCancel || !picker.StartDate.isValid()) return;
  StartUpload(TUploadKind::PurchaseOrder, UploadPeriod(picker.StartDate, picker.EndDate, false, true), pShowMessage);
}

void TMainForm::Send_purchaseOrder_Since_LastSync(bool pShowMessage) {
  StartUpload(TUploadKind::PurchaseOrder, std::nullopt, pShowMessage);
}

bool TMainForm::SendSupplierInvoice(int pSyncOnly, const QDate& pStartDate, const QDate& pEndDate, bool pShowMessage,
                                    bool pSyncToday, bool pUseSetDate, const QString& pLineGUID) {
  // pSyncOnly is a number here: 0 takes the dates, any other value leaves the range unset, and a
  // GUID outranks both. The last argument of UploadPeriod is true unless pSyncToday is set without
  // pUseSetDate, so with pSyncToday false the given dates count whatever pUseSetDate says.
  std::optional<cloudsync::RUploadRange> range;
  if (!pLineGUID.trimmed().isEmpty()) range = OneDocument(pLineGUID.trimmed());
  else if (pSyncOnly == 0)
    range = UploadPeriod(QDateTime(pStartDate, QTime(0, 0)), QDateTime(pEndDate, QTime(0, 0)), pSyncToday,
                         pUseSetDate || !pSyncToday);
  return StartUpload(TUploadKind::SupplierInvoice, range, pShowMessage);
}

// ---- the master data ----

void TMainForm::SendPOSDataTo_Vosk(bool pSendToVosk) {
  // One export at a time: ExtractPosData raises the same flag, so a local copy and an upload's
  // export do not start over each other from here.
  if (fPosDataExporting) return;
  if (pSendToVosk) {
    StartUpload(TUploadKind::PosData, std::nullopt, true);
    return;
  }
  if (!dmDBConnection) return;
  fPosDataExporting = true;
  QString message;
  const QString file = ExportPosData(*dmDBConnection, message);
  // Lowered before any message box, so a new export can be started while the result is still on
  // screen.
  fPosDataExporting = false;
  if (file.isEmpty()) {
    platform::ShowMessage("Data could not be extracted: " + message);
    return;
  }
  ShellOpen(QUrl::fromLocalFile(QFileInfo(file).absolutePath()).toString());
  platform::ShowMessage("Export file: " + file);
}

// Makes the export, moves it to "temp/" as the job's package, records the job and sends it. Each
// early return calls EndUpload first; without that the kind would still count as running and later
// uploads of it would be refused.
void TMainForm::ExtractPosData() {
  const TUploadKind kind = TUploadKind::PosData;
  fPosDataExporting = true;
  QString message;
  const QString file = ExportPosData(*dmDBConnection, message);
  fPosDataExporting = false;
  if (file.isEmpty()) {
    EndUpload(kind, QString());
    platform::ShowMessage("Data could not be extracted: " + message);
    return;
  }
  // The job keeps its own package, apart from any local copy made in the same second.
  const QString base = platform::ProgramFile(QStringLiteral("temp/")) + QFileInfo(file).completeBaseName();
  QString package = base + QStringLiteral(".PBF");
  // The first free name wins: if X.PBF exists, X_2.PBF is tried, then X_3.PBF. QFile::rename does
  // not overwrite, so a taken name would make the move fail.
  for (int n = 2; QFile::exists(package); ++n) package = base + QStringLiteral("_%1.PBF").arg(n);
  // The folder has to exist before the rename. If either step fails, the export is deleted from
  // "dataImport/" so that it is not left behind as if it were a local copy.
  if (!QDir().mkpath(QFileInfo(package).absolutePath()) || !QFile::rename(file, package)) {
    QFile::remove(file);
    EndUpload(kind, QString());
    platform::ShowMessage("Data could not be extracted: " + package + " could not be written.");
    return;
  }
  cloudsync::RSyncJob job;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      const QDateTime now = platform::Clock::Now();
      // One reading of the clock serves as both the mark and the time of recording. The false is
      // the flag the extraction thread fills from range.Period: this job is not tied to a chosen
      // period.
      job = cloudsync::RecordJob(db, kind, false, now, package, The_UserID, now);
    });
  } catch (const platform::Exception& e) {
    // No job holds it: the package goes too.
    QFile::remove(package);
    EndUpload(kind, e.Message());
    return;
  }
  // The kind is captured by value, so the closing step needs no local of this method. The show
  // flag is again read before EndUpload.
  SendJob(kind, job, [this, kind] {
    const bool show = UploadSlot(kind).ShowMessage;
    EndUpload(kind, QString());
    if (show) platform::ShowMessage("Data was sent to the Vosk");
  });
}

// The two questions are independent: both, one or neither may be answered yes. The upload is
// started first, and a local copy asked for while fPosDataExporting is still up is skipped without
// a message.
void TMainForm::ExportPosButtons() {
  platform::ShowMessage("You can send your buttons to your Vosk account or your Local Machine");
  if (platform::MessageDlg("Send POS data to the Vosk for Tablet Sync?", platform::MsgType::Confirmation,
                           platform::mbYesNo) == platform::mrYes)
    SendPOSDataTo_Vosk(true);
  if (platform::MessageDlg("Do you want to save a local copy?", platform::MsgType::Confirmation, platform::mbYesNo) ==
      platform::mrYes)
    SendPOSDataTo_Vosk(false);
}
