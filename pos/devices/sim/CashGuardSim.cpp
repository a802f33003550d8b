// Simulator of the cash recycler's library. Calls are recorded in QUELTO_CG_SIM_LOG; amountDueCG answers
// QUELTO_CG_SIM_DUE (default 0) with QUELTO_CG_SIM_NOTPAID cents left unpaid, and first reports
// QUELTO_CG_SIM_PRESENTED cents presented through the amount callback when that is set. Built with
// QUELTO_SIM_PARTIAL it lacks amountDueCG, as a broken library would.
#include <cstdint>
#include <string>

#include "pos/devices/sim/SimLog.h"

namespace {
constexpr const char* kLog = "QUELTO_CG_SIM_LOG";
void (*gAmount)(int32_t) = nullptr;
std::string Text(const char* s) { return s ? s : "(null)"; }
}  // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t registerEvents3CG(
    void (*amount)(int32_t), void (*)(int32_t, const char*, const char*),
    void (*)(int32_t, int32_t, int32_t, int32_t, int32_t, const char*), void (*)(int16_t, int32_t, const char*),
    const char* text) {
  gAmount = amount;
  sim::Record(kLog, "registerEvents3CG " + Text(text));
  return 0;
}

__attribute__((visibility("default"))) int32_t initCG(const char* connection, const char* options, const char* text) {
  sim::Record(kLog, "initCG " + Text(connection) + " " + Text(options) + " " + Text(text));
  return sim::Code("QUELTO_CG_SIM_INIT", 0);
}

__attribute__((visibility("default"))) int32_t loginStrCG(const char* cr, const char* cashier, const char* text) {
  sim::Record(kLog, "loginStrCG " + Text(cr) + "|" + Text(cashier) + "|" + Text(text));
  return 0;
}

#ifndef QUELTO_SIM_PARTIAL
__attribute__((visibility("default"))) int32_t amountDueCG(int32_t cents, const char* tranId, int32_t* notPaid,
                                                            const char16_t* text) {
  std::string word;
  for (const char16_t* c = text; c && *c; ++c) word += char(*c);
  sim::Record(kLog, "amountDueCG " + std::to_string(cents) + " " + Text(tranId) + " " + word);
  const int presented = sim::Code("QUELTO_CG_SIM_PRESENTED", -1);
  if (presented >= 0 && gAmount) gAmount(presented);
  if (notPaid) *notPaid = sim::Code("QUELTO_CG_SIM_NOTPAID", 0);
  return sim::Code("QUELTO_CG_SIM_DUE", 0);
}
#endif

__attribute__((visibility("default"))) int32_t regretCG(int32_t type, const char* text) {
  sim::Record(kLog, "regretCG " + std::to_string(type) + " " + Text(text));
  return 0;
}

__attribute__((visibility("default"))) int32_t logoutCG(const char* text) {
  sim::Record(kLog, "logoutCG " + Text(text));
  return 0;
}

__attribute__((visibility("default"))) int32_t exitCG(const char* text) {
  sim::Record(kLog, "exitCG " + Text(text));
  return 0;
}
}
