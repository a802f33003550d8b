#pragma once
// Sets the hooks of the client editor, the client list, the loyalty screen and the back office that take
// in cloud packages or delete a cloud invoice.

namespace cloudsync {

void InstallSyncImportHooks();

// The home screen's cloud take-ins. "Vosk Payments": asked first, the cloud's transactions since the last
// sync, with messages.
void AskVoskPayments();
// The purchasing page's "Vosk Sync": the branch invoices, goods received and transfers, all of them.
void ImportVoskDocuments();
// The accounts page's "Vosk Sync": asked first, all transactions and cloud invoices.
void AskVoskTransactions();
// "Import POS Buttons": warned, then from the cloud or from a file of this machine.
void AskImportPosData();

}  // namespace cloudsync
