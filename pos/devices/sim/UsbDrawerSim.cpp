// Simulator of the USB cash-drawer driver. Calls are recorded in QUELTO_USBCR_SIM_LOG; the result codes
// of OpenUSBcr and DrawerOpen come from QUELTO_USBCR_SIM_OPEN and QUELTO_USBCR_SIM_DRAWER (default 0,
// success). Built with QUELTO_SIM_PARTIAL it lacks DrawerOpen, as a broken driver would.
#include <cstdint>
#include <string>

#include "pos/devices/sim/SimLog.h"

namespace {
constexpr const char* kLog = "QUELTO_USBCR_SIM_LOG";
}

extern "C" {

__attribute__((visibility("default"))) int32_t OpenUSBcr() {
  sim::Record(kLog, "OpenUSBcr");
  return sim::Code("QUELTO_USBCR_SIM_OPEN", 0);
}

#ifndef QUELTO_SIM_PARTIAL
__attribute__((visibility("default"))) int32_t DrawerOpen(int32_t address) {
  sim::Record(kLog, "DrawerOpen " + std::to_string(address));
  if (address < 0 || address > 7) return 1;
  return sim::Code("QUELTO_USBCR_SIM_DRAWER", 0);
}
#endif

__attribute__((visibility("default"))) int32_t CloseUSBcr() {
  sim::Record(kLog, "CloseUSBcr");
  return 0;
}
}
