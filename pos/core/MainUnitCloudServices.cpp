// The automatic sync and the sync screen of the cloud jobs: not part of this version, each says so and starts
// nothing.
#include "pos/core/MainUnit.h"

bool TMainForm::DoAutoSync(const QString&) {
  ScreenNotAvailable("Automatic sync");
  return false;
}

void TMainForm::Sync1Click() { ScreenNotAvailable("Sync"); }
