// Simulator of the fingerprint reader's library. The finger laid on the reader is the text of
// QUELTO_FINGER_SIM_FINGER (none: the capture is cancelled); it matches the first template with the same
// bytes, as they are or as UTF-16 (how enrolled templates are stored). QUELTO_FINGER_SIM_CODE, when set and
// not 0, makes every call a reader fault with that code. An enrolment captures the fingers that
// QUELTO_FINGER_SIM_ENROL lists ("2,7"; none: the enrolment fails), each with the template "sim-finger-<f>".
// Calls are recorded in QUELTO_FINGER_SIM_LOG. Built with QUELTO_SIM_PARTIAL it lacks Verify_Finger and
// Enroll_Finger.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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
  std::string wide;  // the finger as UTF-16 little-endian (ASCII texts)
  for (size_t i = 0; i < length; ++i) wide += std::string{finger[i], '\0'};
  for (int32_t i = 0; i < count; ++i) {
    if (sizes[i] < 0) continue;
    const size_t size = size_t(sizes[i]);
    if ((size == length && std::memcmp(templates[i], finger, length) == 0) ||
        (size == wide.size() && std::memcmp(templates[i], wide.data(), size) == 0)) {
      *match = i;
      break;
    }
  }
  return 0;
}

namespace {

std::string Narrow(const char16_t* text) {
  std::string out;
  for (; text && *text; ++text) out += *text < 128 ? char(*text) : '?';
  return out;
}

}  // namespace

__attribute__((visibility("default"))) int32_t Enroll_Finger(const char16_t* kind, int32_t fingers, uint8_t* success,
                                                             const char16_t* person, char16_t** templates,
                                                             int32_t* lengths, int32_t highest) {
  sim::Record("QUELTO_FINGER_SIM_LOG", "Enroll_Finger " + Narrow(kind) + " " + std::to_string(fingers) + " " +
                                           std::to_string(highest) + " [" + Narrow(person) + "]");
  std::vector<int> chosen;
  if (const char* list = std::getenv("QUELTO_FINGER_SIM_ENROL")) {
    for (const char* p = list; *p;) {
      char* end = nullptr;
      const long f = std::strtol(p, &end, 10);
      if (end == p) break;
      if (f >= 1 && f < highest && f <= fingers) chosen.push_back(int(f));
      p = *end == ',' ? end + 1 : end;
    }
  }
  *success = chosen.empty() ? 0 : 1;
  for (const int f : chosen) {
    const std::string text = "sim-finger-" + std::to_string(f);
    auto* t = new char16_t[text.size() + 1];
    for (size_t i = 0; i < text.size(); ++i) t[i] = char16_t(text[i]);
    t[text.size()] = 0;
    templates[f] = t;
    lengths[f] = int32_t(text.size());
  }
  return 0;
}

__attribute__((visibility("default"))) void Release_Template(char16_t* text) { delete[] text; }
#endif

// Present in the partial build too, so that it still loads.
__attribute__((visibility("default"))) int32_t Fingerprint_Sim_Version() { return 1; }
}
