// Simulator of the fingerprint reader's library. The finger laid on the reader is the text of
// QUELTO_FINGER_SIM_FINGER (none: the capture is cancelled); it matches the first template with the same
// bytes. QUELTO_FINGER_SIM_CODE, when set and not 0, makes every call a reader fault with that code.
// Calls are recorded in QUELTO_FINGER_SIM_LOG. Built with QUELTO_SIM_PARTIAL it lacks Verify_Finger.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pos/devices/sim/SimLog.h"

extern "C" {

#ifndef QUELTO_SIM_PARTIAL
__attribute__((visibility("default"))) int32_t Verify_Finger(const uint8_t* const* templates, const int32_t* sizes,
                                                             int32_t count, int32_t* match, char* message,
                                                             int32_t messageSize) {
  sim::Record("QUELTO_FINGER_SIM_LOG", "Verify_Finger " + std::to_string(count));
  *match = -1;
  if (const int code = sim::Code("QUELTO_FINGER_SIM_CODE", 0); code != 0) {
    if (message && messageSize > 0) {
      std::strncpy(message, "reader not connected", size_t(messageSize) - 1);
      message[messageSize - 1] = 0;
    }
    return code;
  }
  const char* finger = std::getenv("QUELTO_FINGER_SIM_FINGER");
  if (!finger || !*finger) return 0;
  const size_t length = std::strlen(finger);
  for (int32_t i = 0; i < count; ++i) {
    if (sizes[i] >= 0 && size_t(sizes[i]) == length && std::memcmp(templates[i], finger, length) == 0) {
      *match = i;
      break;
    }
  }
  return 0;
}
#endif

// Present in the partial build too, so that it still loads.
__attribute__((visibility("default"))) int32_t Fingerprint_Sim_Version() { return 1; }
}
