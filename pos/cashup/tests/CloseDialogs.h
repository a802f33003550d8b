#pragma once
// An attended close first shows who is still clocked in; the cashier closes the list and goes on.
#include "platform/Form.h"
#include "testsupport/ScriptedDialogs.h"

namespace cashupclose {

inline testsupport::ScriptedDialogs& ExpectClockedInList(testsupport::ScriptedDialogs& dialogs) {
  return dialogs.ExpectModal("TClockStatusForm", [](platform::Form&) { return int(platform::mrOk); });
}

}  // namespace cashupclose
