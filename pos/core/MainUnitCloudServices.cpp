// The cloud sync screen, behind its right.
#include "pos/core/MainUnit.h"
#include "pos/sync/SyncVoskU.h"

void TMainForm::Sync1Click() {
  if (!CheckAccess(67, The_UserID, true)) return;
  cloudsync::ShowSyncScreen(this);
  // The manager who opened it is not left signed in.
  Clear_User();
}
