// The sync screen of the cloud jobs: not part of this version, it says so and starts nothing.
#include "pos/core/MainUnit.h"

void TMainForm::Sync1Click() { ScreenNotAvailable("Sync"); }
