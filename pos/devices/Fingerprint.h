#pragma once
// The fingerprint reader's outside library, loaded at run time from the path in the setting
// "CReg"/"FingerprintDriver". It is reached only through the C export below; our simulator
// (pos/devices/sim/FingerprintSim.cpp) exports the same function, so tests and the demo load it like the
// real library.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <cstdint>
#include <optional>

extern "C" {
// Captures one finger and compares it with `count` enrolled templates (templates[i], sizes[i] bytes).
// Returns 0 when the reader worked; *match is then the index of the matching template, or -1 when none
// matched or the capture was cancelled. Any other value is a reader fault, described in `message`
// (UTF-8, zero-terminated, at most messageSize bytes).
using Verify_Finger_t = int32_t (*)(const uint8_t* const* templates, const int32_t* sizes, int32_t count,
                                    int32_t* match, char* message, int32_t messageSize);

// Enrols up to `fingers` fingers of `person` (UTF-16, zero-terminated) with the reader of kind `kind`
// ("dp_finger"). Sets *success when the enrolment succeeded, and then stores the template of finger f in
// templates[f] (UTF-16, lengths[f] code units) for f = 1 to `highest` - 1; slots it leaves alone stay null.
// The templates belong to the library: give each back through Release_Template. The return value carries
// nothing.
using Enroll_Finger_t = int32_t (*)(const char16_t* kind, int32_t fingers, uint8_t* success, const char16_t* person,
                                    char16_t** templates, int32_t* lengths, int32_t highest);
using Release_Template_t = void (*)(char16_t* text);
}

namespace devices {

// The library setting's value name and default.
inline constexpr const char* kFingerprintDriverSection = "CReg";
inline constexpr const char* kFingerprintDriverValue = "FingerprintDriver";
inline constexpr const char* kFingerprintDriverDefault = "libfingerprint.so";

// Reads one finger through the library named by `driverSetting` and gives the index of the matching
// template, -1 for none. A library that does not load, lacks the export or reports a fault throws
// platform::Exception with the reason.
int VerifyFinger(const QString& driverSetting, const QList<QByteArray>& templates);

}  // namespace devices

// The main form's fingerprint check (staff, time and wages): reads a finger and matches it against the
// active enrolled fingers of the kind `filter` ("user" or "client"), as the main form holds them
// (TMainForm::fingerDataset, read on first use; read afresh when there is no main form). True with the owner's id and kind when
// it matched an active owner. A library failure is shown as "Biometrics issue - Use fingerprint will be
// disabled " with the reason, switches fingerprint sign-in off (registry and main form) and gives false.
// Database errors reach the caller.
bool VerifyUserFinger(int& pUserID, QString& pUserType, const QString& filter);
// The client whose enrolled finger the reader reads (VerifyUserFinger with "client"); nullopt when none
// matched, the reader failed (shown there) or the finger was left behind by a client deleted since.
// Database errors reach the caller.
std::optional<int> VerifyClientFinger();
