// The main form's opening of the settings editor, for every opener: the menus, the start-up, the sales
// screen, the tender and the cash-up.
#include "pos/core/MainUnit.h"
#include "pos/settings/ProgramOptionU.h"

int TMainForm::ShowProgramOptionForm() {
  // The editor holds every credential of the till: right 22, whoever opens it. A supervisor's code
  // typed here allows this one opening; whoever was signed in before is signed in again afterwards.
  const TKeepSignedInUser kept(*this);
  if (!CheckAccess(22, The_UserID, true)) return 0;
  TProgramOptionForm form(this);
  return form.ShowModal();
}
