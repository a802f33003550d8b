// Simulator of the Hisense counter-scale driver. Calls are recorded in QUELTO_HISENSE_SIM_LOG; the
// reading comes from QUELTO_HISENSE_SIM_READING (default "  1.235P0.000") and every result code from
// QUELTO_HISENSE_SIM_CODE (default 1). Built with QUELTO_SIM_PARTIAL it lacks read_standard and send_zero.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pos/devices/sim/SimLog.h"

namespace {
constexpr const char* kLog = "QUELTO_HISENSE_SIM_LOG";
int Result() { return sim::Code("QUELTO_HISENSE_SIM_CODE", 1); }
}  // namespace

extern "C" {

#ifndef QUELTO_SIM_PARTIAL
__attribute__((visibility("default"))) int32_t read_standard(char* buffer) {
  sim::Record(kLog, "read_standard");
  const char* reading = std::getenv("QUELTO_HISENSE_SIM_READING");
  std::strcpy(buffer, reading ? reading : "  1.235P0.000");
  return Result();
}

__attribute__((visibility("default"))) int32_t send_zero() {
  sim::Record(kLog, "send_zero");
  return Result();
}
#endif

// The tare arrives as UTF-16 code units; the end of the text is the first zero unit.
__attribute__((visibility("default"))) int32_t send_pre_tare(const char16_t* tare) {
  std::string text;
  for (const char16_t* p = tare; *p; ++p) text += static_cast<char>(*p < 0x80 ? *p : '?');
  sim::Record(kLog, "send_pre_tare " + text);
  return Result();
}

__attribute__((visibility("default"))) int32_t clear_tare() {
  sim::Record(kLog, "clear_tare");
  return Result();
}

__attribute__((visibility("default"))) int32_t read_baseinfo(char* buffer) {
  sim::Record(kLog, "read_baseinfo");
  std::strcpy(buffer, "HISENSE SIM");
  return Result();
}
}
