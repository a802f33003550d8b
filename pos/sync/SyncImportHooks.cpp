// The screens that take in cloud packages reach the main form's getters through their hooks.
#include "platform/Dialogs.h"
#include "pos/accounting/BackOffice.h"
#include "pos/clients/AddClientU.h"
#include "pos/clients/ClientMaintenance.h"
#include "pos/clients/ViewClientU.h"
#include "pos/core/MainUnit.h"
#include "pos/loyalty/CustomerLoyaltyU.h"
#include "pos/sync/SyncImportHooks.h"

namespace cloudsync {

// Each hook reads MainForm when it is called, not when it is installed, so the hooks can be set
// before the form exists. A call made while MainForm is null does nothing.
void InstallSyncImportHooks() {
  clients::TClientEditorLinks::ImportUpdatedClients = [] {
    if (MainForm) MainForm->Import_Updated_Clients(true);
  };
  TLoyaltyHooks::Import_Updated_Clients = [](bool pShowMessage) {
    if (MainForm) MainForm->Import_Updated_Clients(pShowMessage);
  };
  // The client payments arrive with the cloud's transactions.
  clients::TViewClientHooks::ImportVoskPayments = [] {
    // This hook has no arguments, so the message flag and the "sync" type are fixed here; the back
    // office's hook passes its own.
    if (MainForm) MainForm->Get_Vosk_Transactions(true, QStringLiteral("sync"));
  };
  accounting::TBackOfficeScreens::Get_Vosk_Transactions = [](bool pShowMessage, const QString& pMode) {
    if (MainForm) MainForm->Get_Vosk_Transactions(pShowMessage, pMode);
  };
  accounting::TBackOfficeScreens::Get_VoskInv = [](bool pShowMessage, const QString& pMode) {
    if (MainForm) MainForm->Get_VoskInv(pShowMessage, pMode);
  };
  clients::TClientMaintenanceHooks::DeleteVoskInvoice = [](int pOpentableID) {
    if (MainForm) MainForm->DeleteVoskInvoice(pOpentableID);
  };
  TMainForm::InstallAutoSync();
}

// Any answer but Yes, closing the dialog included, imports nothing.
void AskVoskPayments() {
  if (!MainForm) return;
  if (platform::MessageDlg("Would you like import Payments from the Vosk?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  MainForm->Get_Vosk_Transactions(true, QStringLiteral("sync"));
}

// Asks no question. Without a form or a sync id it returns silently; otherwise the three requests
// are made in this order, each with the type "full".
void ImportVoskDocuments() {
  if (!MainForm || !MainForm->HasVoskSyncID()) return;
  MainForm->Get_Vosk_Branch_Transaction(false, QStringLiteral("full"));
  MainForm->Get_Vosk_GRV(false, QStringLiteral("full"));
  MainForm->Get_BranchTransfers(false, QStringLiteral("full"));
}

void AskVoskTransactions() {
  // The sync id is checked before the question, so a store without one is not asked at all.
  if (!MainForm || !MainForm->HasVoskSyncID()) return;
  if (platform::MessageDlg("Would you like import Vosk transactions?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  MainForm->Get_Vosk_Transactions(false, QStringLiteral("full"));
  MainForm->Get_VoskInv(false, QStringLiteral("full"));
}

// Up to three questions: No to the warning ends it, Yes to the second takes the cloud, and only
// after No there does the third offer the local machine. No to both sources changes nothing.
void AskImportPosData() {
  if (!MainForm) return;
  if (platform::MessageDlg("Warning - If you continue. All your products, recipes and modifiers will be impacted. Continue?",
                           platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
    return;
  if (platform::MessageDlg("Override your current POS data from the Vosk?", platform::MsgType::Confirmation,
                           platform::mbYesNo) == platform::mrYes) {
    MainForm->ReceivePOSDataFromVosk(true);
    // Without this return the local source would be offered straight after the cloud import.
    return;
  }
  if (platform::MessageDlg("Override your current POS data from Local Machine?", platform::MsgType::Confirmation,
                           platform::mbYesNo) == platform::mrYes)
    MainForm->ReceivePOSDataFromVosk(false);
}

}  // namespace cloudsync
