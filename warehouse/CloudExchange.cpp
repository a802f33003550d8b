// The warehouse app's whole-data-set exchanges with the cloud service and the local POS: the entry points
// and their guards, the dispatcher, the four cloud slots and their completions, the database backup, the
// warehouse list, and the sign-in form and sign-out.
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QThreadPool>
#include <QtCore/QUuid>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ZipArchive.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "warehouse/MainU.h"
#include "warehouse/RegisterForm.h"
#include "warehouse/tablet/DMPOS.h"
#include "warehouse/tablet/ItemsSoldUpload.h"

namespace warehouse {

namespace {

constexpr quint16 kDefaultCloudPort = 211;
const char* const kVoskOff = "Vosk sync must be enabled. App is set to sync with POS only";
const char* const kPOSOff = "POS sync must be enabled. App is set to sync with Vosk only";
const char* const kNoWarehouse = "Please set your warehouse via settings";

// Names a package entry that would land outside the folder it is unpacked into; empty when all are safe.
QString UnsafeEntry(const QString& pZip) {
  platform::ZipReader zip(pZip);
  // A link entry is refused whatever its name, because a link can point outside the folder and a
  // later entry could then be written through it. The first such entry ends the search. A package
  // that cannot be read is expected to throw here, which VoskStockImportDone turns into its
  // refusal text.
  for (const platform::ZipEntry& e : zip.Entries())
    if (!platform::IsSafeZipEntryName(e.Name) || e.Link) return e.Name;
  return {};
}

}  // namespace

// The name is fixed, so one backup archive exists at a time; BackupPOSDatabase deletes the old one
// before it writes the next.
QString TTabbedwithNavigationForm::BackupZipFile() const {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/QueltoPosBackup.zip";
}

void TTabbedwithNavigationForm::OpenSignInForm() {
  // The form is built on the first call and reused while frmRegister is set. The addresses, ports
  // and passwords are copied in at that moment, so a later call just shows the form with the
  // values it already holds.
  if (!frmRegister) {
    frmRegister = new TfrmRegister(this);
    // The form has this window as its parent, which owns it; without the flag a child widget would
    // be drawn inside the parent instead of as a window of its own.
    frmRegister->setWindowFlag(Qt::Window);
    frmRegister->fQueltoProduct = QStringLiteral("10006");
    frmRegister->fWindowsConn = edtIP->text();
    frmRegister->f_VoskConn = edtIPVosk->text();
    frmRegister->fWindowsConn_Port = edtPORT->text();
    frmRegister->f_VoskConn_Port = edtPORTVosk->text();
    frmRegister->fPseudoPassword = PseudoAccountPassword(fDoc_FilePath + "settings.ini");
    frmRegister->fOTPPassword = OTPAccountPassword(fDoc_FilePath + "settings.ini");
  }
  frmRegister->show();
  frmRegister->raise();
  ShowMenu(false);
}

void TTabbedwithNavigationForm::SignOut() {
  // Signing out is ignored while the busy indicator is on, so it does not cut across a running
  // exchange. isVisibleTo asks about the indicator relative to this form, so the answer holds even
  // when the form itself is hidden.
  if (AniIndicator1->isVisibleTo(this)) return;
  ShowMenu(false);
  bool done = false;
  Guarded([&] {
    std::unique_ptr<TManageConnection> session(NewCloudConnection());
    session->sign_Out();
    done = true;
  });
  // A marker that could not be stored has said why; the account is then still remembered.
  if (done) platform::ShowMessage("You have been signed out");
}

TManageConnection* TTabbedwithNavigationForm::NewCloudConnection() {
  quint16 port = kDefaultCloudPort;
  const QString text = edtPORTVosk->text();
  bool ok = false;
  // The range is tested on the wide number before it is narrowed to quint16. " 8080 " gives 8080,
  // while "70000", "0", an empty box or letters bring up the message and the session goes on with
  // port 211.
  const uint n = text.trimmed().toUInt(&ok);
  if (ok && n > 0 && n <= 65535) port = quint16(n);
  else platform::ShowMessage("There is an issue with your port number: " + text);
  auto* session = new TManageConnection(QStringLiteral("10006"), QStringLiteral("3.0.0.1"), this);
  // Packages stay where they are unless a completion removes them.
  session->fFileCleanup = false;
  session->setServerConnection_IP(edtIPVosk->text().trimmed());
  session->setServerConnection_Port(port);
  return session;
}

// Callers first store the session in its slot and fill fThreadType, then call this. The slot is
// what makes a second request of the same kind turn back, and pDone must free it through FreeSlot,
// or that kind of request stays blocked.
void TTabbedwithNavigationForm::StartCloudRequest(TManageConnection* pSession, QPointer<TLoadThread>& pThread,
                                                  void (TTabbedwithNavigationForm::*pDone)(TLoadThread*)) {
  pSession->makeServerConnection(pThread, this, pDone);
}

// This is called from inside a completion, so the session is deleted later by the event loop and
// not under the code still running. Clearing both pointers at once lets the next request start
// without waiting for that deletion. A session that is already gone is accepted.
void TTabbedwithNavigationForm::FreeSlot(QPointer<TManageConnection>& pSession, QPointer<TLoadThread>& pThread) {
  if (pSession) pSession->deleteLater();
  pSession = nullptr;
  pThread = nullptr;
}

// --- Entry points ---

void TTabbedwithNavigationForm::SendItemsSold() {
  if (!Settings.GetVoskSync()) {
    platform::ShowMessage(kVoskOff);
    return;
  }
  // The guards run from the cheapest to the most specific. A missing warehouse also opens the
  // settings, since that is where the user can choose one.
  if (Settings.GetWarehouseSyncID().trimmed().isEmpty()) {
    platform::ShowMessage(kNoWarehouse);
    ShowSettings();
    return;
  }
  Services->CheckForDbUpdate();
  RunDataExchange("items sold");
  ShowMenu(false);
}

void TTabbedwithNavigationForm::SendStockTakeToVosk(const QString& pFile) {
  if (!Settings.GetVoskSync()) {
    platform::ShowMessage(kVoskOff);
    return;
  }
  if (Settings.GetWarehouseSyncID().trimmed().isEmpty()) {
    platform::ShowMessage(kNoWarehouse);
    ShowSettings();
    return;
  }
  if (!QFile::exists(pFile)) {
    platform::ShowMessage("Stocktake file not found");
    return;
  }
  // A stock take already on its way: no zip is made that would never be sent.
  if (fManageCon_Vosk_Stocktake) return;
  QDir().mkpath(fDoc_FilePath + "temp");
  // The time stamp keeps stock takes apart to the second: one made on 5 March 2024 at 14:07:09
  // becomes 05032024_140709_stocktake.zip. VoskStockTakeDone removes the file after an accepted
  // upload; after a reported error it stays in temp.
  const QString zip =
      fDoc_FilePath + "temp/" + platform::Clock::Now().toString("ddMMyyyy_HHmmss") + "_stocktake.zip";
  // The exception is dropped on purpose here, because the existence test below decides whether
  // there is anything to send and gives the user one message for it.
  try {
    platform::ZipSingleFile(zip, pFile);
  } catch (const std::exception&) {
  }
  if (!QFile::exists(zip)) {
    platform::ShowMessage("Stocktake not created");
    return;
  }
  Services->CheckForDbUpdate();
  RunDataExchange("Stocktake_Vosk", zip);
  ShowMenu(false);
}

void TTabbedwithNavigationForm::LoadVoskStock() {
  if (!Settings.GetVoskSync()) {
    platform::ShowMessage(kVoskOff);
    return;
  }
  RunDataExchange("Stock_Vosk");
  ShowMenu(false);
}

namespace {

// Both button imports replace the tablet's buttons: asked first, and only with POS sync on.
bool ButtonImportConfirmed(const TWarehouseSettings& pSettings, const QString& pFrom) {
  if (!pSettings.GetPOSSync()) {
    platform::ShowMessage(kPOSOff);
    return false;
  }
  // Any answer other than Yes counts as a refusal, so closing the dialog leaves the current
  // buttons alone.
  return platform::MessageDlg("Import " + pFrom + " Buttons. Current buttons will be replaced?",
                              platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes;
}

}  // namespace

void TTabbedwithNavigationForm::LoadLocalButtons() {
  if (!ButtonImportConfirmed(Settings, "Local")) return;
  Services->CheckForDbUpdate();
  RunDataExchange("POS_Local");
  ShowMenu(false);
  btnEscape->show();
}

void TTabbedwithNavigationForm::LoadVoskButtons() {
  if (!ButtonImportConfirmed(Settings, "Vosk")) return;
  Services->CheckForDbUpdate();
  RunDataExchange("POS_Vosk");
  ShowMenu(false);
}

void TTabbedwithNavigationForm::RequestWarehouseList() {
  // The list has no slot of its own but shares the one of the product import. While either runs, a
  // request for the other returns at once and without a message, and both completions free the
  // same pair of pointers.
  if (fManageCon_Import_Products) return;
  ShowBusy(true);
  TManageConnection* session = NewCloudConnection();
  fManageCon_Import_Products = session;
  session->fThreadType.RQType = tcWarehouseList;
  StartCloudRequest(session, fSyncThread_Import_Products, &TTabbedwithNavigationForm::VoskWarehouseListDone);
}

// --- The dispatcher ---

void TTabbedwithNavigationForm::RunDataExchange(const QString& pKind, const QString& pFileName) {
  const QString syncId = Settings.GetWarehouseSyncID();
  // Both local kinds go through the local request with the same CSV path and no cloud session or
  // slot. The kind string travels along unchanged and tells the two apart further on.
  if (pKind == QLatin1String("Stock_Local") || pKind == QLatin1String("POS_Local")) {
    ShowBusy(true);
    StartLocalRequest(pKind, fDoc_FilePath + "Quelto_WHApp_Products_Local.CSV", {}, {}, false, {}, true);
  } else if (pKind == QLatin1String("items sold")) {
    // Items sold are handed to Services, so no slot is taken and no completion of this form runs.
    // The early return also skips the page change at the end, leaving the user on the current
    // page.
    Services->Check_Status_andSync(HandOver(), pKind, syncId);
    platform::ShowMessage("Data will be send to the Vosk");
    return;
  } else if (pKind == QLatin1String("Stock_Vosk") || pKind == QLatin1String("POS_Vosk")) {
    const bool products = pKind == QLatin1String("Stock_Vosk");
    // The reference lets one branch serve two slots: the assignment below writes to the chosen
    // member itself. Products and buttons can therefore be fetched at the same time, but not two
    // of either.
    QPointer<TManageConnection>& slot = products ? fManageCon_Import_Products : fManageCon_Import_POS;
    if (slot) return;
    ShowBusy(true);
    TManageConnection* session = NewCloudConnection();
    slot = session;
    // s refers into the session, so what is set here is what the request carries. All of it has to
    // be in place before StartCloudRequest, and file_Name is also where the completion looks for
    // the download.
    RSyncInfo& s = session->fThreadType.SyncInfo;
    session->fThreadType.RQType = tcWH_Data_Import;
    s.syncType = products ? "products full" : "pos full";
    s.file_Name = fDoc_FilePath + (products ? "Quelto_WHApp_Products_Vosk.zip" : "Quelto_WHApp_POS_Vosk.zip");
    s.Status = "offline";
    s.syncID = syncId;
    if (products)
      StartCloudRequest(session, fSyncThread_Import_Products, &TTabbedwithNavigationForm::VoskStockImportDone);
    else
      StartCloudRequest(session, fSyncThread_Import_POS, &TTabbedwithNavigationForm::VoskPOSImportDone);
  } else if (pKind == QLatin1String("Stocktake_Vosk")) {
    // SendStockTakeToVosk has tested this already, before making its zip. The test here protects
    // the slot for a call that comes straight to the dispatcher, where a second session would
    // overwrite the pointer to the first.
    if (fManageCon_Vosk_Stocktake) return;
    ShowBusy(true);
    TManageConnection* session = NewCloudConnection();
    fManageCon_Vosk_Stocktake = session;
    RSyncInfo& s = session->fThreadType.SyncInfo;
    session->fThreadType.RQType = tcWH_DataUpload;
    s.syncType = "stocktake";
    s.file_Name = pFileName;
    s.Status = "offline";
    s.syncID = syncId;
    // The job is entered as pending before the upload starts, and its identifier goes with the
    // request, so the upload and the job entry share one GUID.
    s.syncGUID = Services->Submit_Vosk_Job("pending", "Sent to Vosk", "Upload : stocktake");
    StartCloudRequest(session, fSyncThread_Vosk_Stocktake, &TTabbedwithNavigationForm::VoskStockTakeDone);
  } else {
    // An unknown kind does nothing at all: no busy sign, no page change, no message.
    return;
  }
  ShowScanPage(tbScan_Find, false);
  ShowMenu(false);
}

// --- Completions ---

QString TTabbedwithNavigationForm::CloudReplyMessage(TLoadThread* pThread, bool pWhole) {
  // An empty result tells the completion to carry on; any text is shown to the user and ends the
  // exchange. With pWhole the reply comes back even over a good connection, which the uploads need
  // because their refusal arrives as reply text. The downloads leave it out and judge by the file
  // or data set they received.
  const QString reply = pThread->fServerResponse;
  if (pThread->AuthConnectionMade()) return pWhole ? reply : QString();
  // Replies have the form "code;text", so "-201;something" yields "-201". A reply without a
  // semicolon is compared as a whole, and other codes fall through to the last line, where the
  // downloads drop the code and the uploads keep it.
  const QString code = reply.section(QLatin1Char(';'), 0, 0);
  if (code == QLatin1String("-201")) return QStringLiteral("username or password not set");
  if (code == QLatin1String("-999")) return QStringLiteral("Error: Please ensure you are connected to the correct server");
  return pWhole ? reply : TManageConnection::MessageWithoutErrorCode(reply);
}

void TTabbedwithNavigationForm::VoskStockImportDone(TLoadThread* pThread) {
  const QString message = CloudReplyMessage(pThread);
  const QString file = pThread->fThreadType.SyncInfo.file_Name;
  if (!message.isEmpty()) {
    platform::ShowMessage(message);
  } else if (QFile::exists(file)) {
    QString unsafe;
    // Reading the package can throw when it is damaged. The error text then takes the place of the
    // entry name, so a damaged package and a refused one take the same path and neither is
    // imported.
    try {
      unsafe = UnsafeEntry(file);
    } catch (const std::exception& e) {
      unsafe = QString::fromUtf8(e.what());
    }
    if (!unsafe.isEmpty()) {
      // Nothing of a package that would write outside its folder is used; it stays for a look.
      platform::ShowMessage("The products package cannot be used: " + unsafe);
    } else {
      ImportProductFile(file);
      // The package goes once it is imported, so a later request that brings no file does not find
      // this one and import it again.
      QFile::remove(file);
    }
  } else {
    platform::ShowMessage("No information was found");
  }
  FreeSlot(fManageCon_Import_Products, fSyncThread_Import_Products);
  ShowBusy(false);
}

void TTabbedwithNavigationForm::VoskPOSImportDone(TLoadThread* pThread) {
  const QString message = CloudReplyMessage(pThread);
  const QString file = pThread->fThreadType.SyncInfo.file_Name;
  if (!message.isEmpty()) {
    ShowBusy(false);
    platform::ShowMessage(message);
  } else if (QFile::exists(file)) {
    // The busy sign is left on here, unlike in the other two branches: loading the package has yet
    // to finish, and LoadVoskPOSPackage turns the sign off at its end.
    LoadVoskPOSPackage(file);
  } else {
    ShowBusy(false);
    platform::ShowMessage("No information was found");
  }
  FreeSlot(fManageCon_Import_POS, fSyncThread_Import_POS);
}

void TTabbedwithNavigationForm::LoadVoskPOSPackage(const QString& pFile) {
  // The flag is set before the hand-over, so the closing callback cannot run first and leave it
  // set for good.
  fLoadingPOSPackage = true;
  SendInThread(pFile, [this] {
    fLoadingPOSPackage = false;
    ShowBusy(false);
  });
}

void TTabbedwithNavigationForm::VoskStockTakeDone(TLoadThread* pThread) {
  const QString message = CloudReplyMessage(pThread, true);
  const QString file = pThread->fThreadType.SyncInfo.file_Name;
  ShowBusy(false);
  if (!message.isEmpty()) {
    platform::ShowMessage(message);
  } else if (QFile::exists(file)) {
    // The zip is deleted only after the reply was empty, meaning the upload was accepted.
    QFile::remove(file);
    platform::ShowMessage("Info submitted to the Vosk");
  }
  FreeSlot(fManageCon_Vosk_Stocktake, fSyncThread_Vosk_Stocktake);
}

void TTabbedwithNavigationForm::VoskBackupDone(TLoadThread* pThread) {
  // A refused upload is no finished backup, whatever the connection did.
  const QString message = CloudReplyMessage(pThread, true);
  // The path comes from the finished request and not from BackupZipFile, so the file deleted below
  // is the one that was sent.
  const QString file = pThread->fThreadType.SyncInfo.file_Name;
  if (!message.isEmpty()) {
    platform::ShowMessage(message);
  } else if (QFile::exists(file)) {
    platform::ShowMessage("Your backup is complete");
    QFile::remove(file);
  } else {
    platform::ShowMessage("Backup file could not be removed");
  }
  FreeSlot(fManageCon_Backup_POS, fSyncThread_Backup_POS);
  ShowBusy(false);
}

void TTabbedwithNavigationForm::VoskWarehouseListDone(TLoadThread* pThread) {
  const QString message = CloudReplyMessage(pThread);
  if (!message.isEmpty()) {
    platform::ShowMessage(message);
  } else if (!pThread->fDataSet1Open) {
    // The two codes tell the cases apart: 456 means that no data set arrived, 654 that one arrived
    // without rows.
    platform::ShowMessage("No warehouse info was found. (code 456)");
  } else {
    // The whole set is kept, not just the names, because ComboBox1Change looks up the sync ID in
    // it later. It is stored before the box is refilled, so a lookup during the refill finds the
    // new rows. With no rows the box keeps its old names.
    ClientDataSet1 = pThread->fClientDataSet1;
    ClientDataSet1Open = true;
    if (ClientDataSet1.RecordCount() > 0) {
      ComboBox1->clear();
      for (int i = 0; i < ClientDataSet1.RecordCount(); ++i)
        ComboBox1->addItem(ClientDataSet1.Value(i, "WH_NAME").toVariant().toString());
    } else {
      platform::ShowMessage("No warehouse info was found (code 654)");
    }
  }
  FreeSlot(fManageCon_Import_Products, fSyncThread_Import_Products);
  ShowBusy(false);
}

void TTabbedwithNavigationForm::ComboBox1Change(const QString& pName) {
  if (!ClientDataSet1Open) return;
  for (int i = 0; i < ClientDataSet1.RecordCount(); ++i) {
    // The lookup goes by name, so if two warehouses share one, the first row's sync ID is saved. A
    // name that matches no row saves nothing.
    if (ClientDataSet1.Value(i, "WH_NAME").toVariant().toString() != pName) continue;
    const QString syncId = ClientDataSet1.Value(i, "WH_SYNCID").toVariant().toString();
    Guarded([&] { Settings.SaveWarehouse(pName, syncId); });
    return;
  }
}

// --- The database backup ---

void TTabbedwithNavigationForm::BackupPOSDatabase() {
  ShowMenu(false);
  const QString database = fDoc_FilePath + kTabletDatabaseFile;
  if (!QFile::exists(database)) {
    platform::ShowMessage("database file not found");
    return;
  }
  if (fManageCon_Backup_POS) return;
  const QString zip = BackupZipFile();
  // With the old archive out of the way, a failed run cannot leave last time's backup to be taken
  // for the new one.
  QFile::remove(zip);
  // The file is whole only with its connection closed; the tablet opens it again after.
  const bool closed = Services->CloseTabletDatabase();
  bool made = false;
  Guarded([&] {
    platform::ZipSingleFile(zip, database);
    made = true;
  });
  // This stands ahead of the test of made, so the tablet gets its database back even when the zip
  // failed, and it does not wait for the upload. The connection is reopened only if it was closed
  // above.
  if (closed) Services->MakeTabletConnection(database);
  if (!made) return;
  ShowBusy(true);
  TManageConnection* session = NewCloudConnection();
  fManageCon_Backup_POS = session;
  RSyncInfo& s = session->fThreadType.SyncInfo;
  session->fThreadType.RQType = tcWH_DataUpload;
  s.file_Name = zip;
  s.syncType = "database";
  s.syncID = Settings.GetWarehouseSyncID();
  // A database upload enters no job with Services, unlike a stock take, so it brings a fresh
  // identifier of its own.
  s.syncGUID = QUuid::createUuid().toString(QUuid::WithBraces);
  StartCloudRequest(session, fSyncThread_Backup_POS, &TTabbedwithNavigationForm::VoskBackupDone);
}

}  // namespace warehouse
