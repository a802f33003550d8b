// Requests to the local server: the uploads of the scan and create lists, the connection test and the
// staff list, and the hand-back of every request on the main thread.
#include <QtCore/QFile>
#include <QtCore/QUrl>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "warehouse/MainU.h"
#include "warehouse/WarehouseScan.h"

namespace warehouse {

// Turns scan and create lists into CSV files and sends them, together with connection tests and
// staff queries, as requests to the local server. The usual path is to save the list, ask the user
// for a reference or a confirmation, and call StartLocalRequest, which copies the widget and
// settings values into a record for a worker. ProcessThreadResponse takes the result, ends the
// busy state, and deletes or imports the file. Callers switch the busy indicator on before they
// start a request. fSending marks a scan upload in progress and is shared by UploadScanFile,
// StopWait and ProcessThreadResponse.
void TTabbedwithNavigationForm::ShowBusy(bool on) {
  AniIndicator1->setVisible(on);
  AniIndicator1->setEnabled(on);
}

void TTabbedwithNavigationForm::StartLocalRequest(const QString& pConnection, const QString& pFileToUpload,
                                                  const QString& pGRVNote, const QString& pGRVVAT, bool pAddGRV,
                                                  const QString& pInvRef, bool pPrompt) {
  // Everything is copied out of the widgets and settings before the worker starts, so later edits
  // do not change a request under way.
  RLocalRequest r;
  r.pUserID = Settings.GetUserID();
  // Text that is not a number gives port 0 here, without a message.
  r.pPort = edtPORT->text().trimmed().toInt();
  r.pIP = edtIP->text().trimmed();
  r.pConnection = pConnection;
  r.pFileToUpload = pFileToUpload;
  r.pJsonString = fJsonString;
  r.pAddGRV = pAddGRV;
  r.pGRVNote = pGRVNote;
  r.pGRVVAT = pGRVVAT;
  r.pInvRef = pInvRef;
  r.pWarehouseID = Settings.GetWarehouseSyncID();
  r.pTableTime = r.pTableDate = platform::Clock::Now();
  r.pPrompt = pPrompt;
  r.pPassword = Settings.GetLocalServerPassword();
  new TLocalLoadThread(this, this, r);
}

void TTabbedwithNavigationForm::TestConnectionClick() {
  qInfo("User click Test connection");
  ShowBusy(true);
  // The request has already copied the address and port from the boxes, so the test uses what is
  // typed, whether or not the save below succeeds.
  StartLocalRequest("test", {}, {}, edtVAT->text(), false, {}, true);
  Guarded([this] { SaveServerSettings(); });
}

void TTabbedwithNavigationForm::LocalUserClick() {
  ShowBusy(true);
  StartLocalRequest("user", {}, {}, edtVAT->text(), false, {}, true);
}

void TTabbedwithNavigationForm::UploadPOSItemsClick() {
  if (!Settings.GetPOSSync()) {
    platform::ShowMessage("POS sync must be enabled. App is set to sync with Vosk only");
    return;
  }
  const QString file = SaveScanListAs("stocktake", "pos", "open", "Quelto_Scan_POS_");
  if (!file.isEmpty()) UploadFileTo_Scan_POS_Local_Server(file);
}

// Returns the name of the CSV, or an empty text when the list is empty or saving did not finish;
// callers take the empty text as a reason to stop.
QString TTabbedwithNavigationForm::SaveScanListAs(const QString& pFrom, const QString& pPurpose,
                                                  const QString& pStatus, const QString& pPrefix) {
  TWarehouseMemTable& t = Lists.mtStockTake;
  if (t.IsEmpty()) {
    platform::ShowMessage("There is no information to submit");
    return {};
  }
  // Every row goes as one kind: rows scanned for the other kind are turned over first.
  for (int r = 0; r < t.RecordCount(); ++r) {
    // Value and SetValue work on the current record, so the cursor has to move first. Record
    // numbers start at 0.
    t.SetRecNo(r);
    // Rows that already have the wanted purpose keep their STATUS. In a POS upload, a "stocktake"
    // row becomes "pos" and "open", while an existing "pos" row is left alone.
    if (t.Value("PURPOSE") == pFrom) {
      t.SetValue("PURPOSE", pPurpose);
      t.SetValue("STATUS", pStatus);
    }
  }
  QString file;
  Guarded([&] {
    // Saved after the loop, so the cache holds the rows with their new purpose.
    Lists.SaveScanCaches();
    const QString name = UploadFileName(fDoc_FilePath, pPrefix, platform::Clock::Now());
    t.SaveToCSV(name);
    // Set only once the CSV is written; if a step throws before this, file stays empty.
    file = name;
  });
  // Runs even when saving failed, because the rows in memory have changed by then.
  ShowScanList();
  return file;
}

void TTabbedwithNavigationForm::UploadFileTo_Scan_POS_Local_Server(const QString& pFile) {
  QString ref;
  // Cancelling sends nothing, and the CSV stays in the folder.
  if (!platform::Dialogs::Instance().InputQuery("Send To POS", "Reference", ref)) return;
  UploadScanFile(pFile, ref, {}, true);
}

void TTabbedwithNavigationForm::UploadScanFile(const QString& pFile, const QString& pRef, const QString& pInvRef,
                                               bool pPrompt) {
  fSending = true;
  ShowBusy(true);
  // The reference travels in the pGRVNote field, since the request has no field of its own for it.
  StartLocalRequest("pos", pFile, pRef.trimmed(), {}, false, pInvRef, pPrompt);
}

// Exports the list as it stands, without turning rows over as SaveScanListAs does. The returned
// text is empty in every case; the outcome arrives through ProcessThreadResponse.
QString TTabbedwithNavigationForm::Send_ScanList(const QString& pRef, const QString& pInvRef, bool pPrompt) {
  QString file;
  Guarded([&] {
    const QString name = UploadFileName(fDoc_FilePath, "Quelto_POS_", platform::Clock::Now());
    Lists.mtStockTake.SaveToCSV(name);
    file = name;
  });
  if (!file.isEmpty()) UploadScanFile(file, pRef, pInvRef, pPrompt);
  return {};
}

void TTabbedwithNavigationForm::UploadStocktakeClick() {
  const QString file = SaveScanListAs("pos", "stocktake", "pending", "Quelto_Scan_StockTake_");
  if (file.isEmpty()) return;
  // Vosk sync decides the target: on sends the file to Vosk, off asks for a reference and uses the
  // local server.
  if (Settings.GetVoskSync()) SendStockTakeToVosk(file);
  else UploadFileTo_Scan_StockTake_Local_Server(file);
}

void TTabbedwithNavigationForm::UploadFileTo_Scan_StockTake_Local_Server(const QString& pFile) {
  QString ref;
  if (!platform::Dialogs::Instance().InputQuery("Save Stock Take", "Reference", ref)) return;
  ShowBusy(true);
  StartLocalRequest("stockTake", pFile, ref.trimmed(), {}, false, {}, true);
}

void TTabbedwithNavigationForm::SendCreateListClick() {
  if (Lists.FDMemTable1.IsEmpty()) {
    platform::ShowMessage("There is no information to submit");
    return;
  }
  QString file;
  Guarded([&] {
    Lists.FDMemTable1.SaveToFile(Lists.DocFile(QString(kCreateCache) + ".JSON"));
    const QString name = UploadFileName(fDoc_FilePath, "Quelto_Products_", platform::Clock::Now());
    Lists.FDMemTable1.SaveToCSV(name);
    // Set before the cache copy is written, so a failure in that last step does not hold back the
    // upload.
    file = name;
    Lists.FDMemTable1.SaveToCSV(Lists.DocFile(QString(kCreateCache) + ".CSV"));
  });
  if (file.isEmpty()) return;
  UploadFileTo_Local_Server(file);
  if (QFile::exists(file)) Services->OpenURL(QUrl::fromLocalFile(fDoc_FilePath).toString());
  ShowMenu(false);
  platform::ShowMessage("A copy of your data can be found here: " + file);
}

void TTabbedwithNavigationForm::UploadFileTo_Local_Server(const QString& pFile) {
  // Any answer but Yes leaves the file on disk and sends nothing.
  if (platform::MessageDlg("Would you like to import the items directly into Quelto?", platform::MsgType::Information,
                           platform::mbYesNo) == platform::mrYes)
    UploadProductsFile(pFile);
}

void TTabbedwithNavigationForm::UploadProductsFile(const QString& pFile) {
  ShowBusy(true);
  StartLocalRequest("products", pFile, edtGRV->text(), edtVAT->text(), Switch3->isChecked(), {}, true);
}

// Changes the two flags only; the busy indicator stays as it is.
void TTabbedwithNavigationForm::StopWait() {
  fStop = true;
  fSending = false;
}

QString TTabbedwithNavigationForm::SyncWithServer(const QString& pButtonFile) {
  return Services->SyncWithServer(pButtonFile);
}

// Handles the end of a request by its type. Files of the types Stock_Local and POS_Local are data
// to import; a file named by any other type is removed from disk. A "user" result with an empty
// message carries the staff rows.
void TTabbedwithNavigationForm::ProcessThreadResponse(const QString& pType, const QString& pString,
                                                      const QString& pFileName, const QList<RStaffRow>& pdataset,
                                                      const QString& pRef, const QString& pInvRef, bool pPrompt) {
  ShowBusy(false);
  if (pPrompt && !pString.isEmpty()) {
    platform::ShowMessage(pString);
    if (pType == QLatin1String("POS_Local")) Services->Run("Update POS DB");
  }
  if (pType == QLatin1String("pos") && !pRef.trimmed().isEmpty()) Services->StoreSaleReference(pInvRef, pRef);
  if (!pFileName.isEmpty()) {
    if (pType == QLatin1String("Stock_Local") || pType == QLatin1String("POS_Local"))
      ImportProductFile(pFileName);
    else QFile::remove(pFileName);
  }
  // Ends here for all types but a successful staff query; only that one goes on to the list below.
  if (pType != QLatin1String("user") || !pString.isEmpty()) {
    fSending = false;
    Services->CommitTabletWork();
    return;
  }
  if (pdataset.isEmpty()) {
    if (pPrompt) platform::ShowMessage("No user info was found");
    return;
  }
  // Kept because ComboBox2 shows only names, and its handler needs these rows to find the USERID
  // of a pick.
  ClientDataSet2 = pdataset;
  ComboBox2->clear();
  for (const RStaffRow& r : pdataset) ComboBox2->addItem(r.Staff);
  ComboBox2->showPopup();
  fSending = false;
  Services->CommitTabletWork();
}

}  // namespace warehouse
