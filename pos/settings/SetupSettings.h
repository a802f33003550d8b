#pragma once
// The till's setup options, free of any window: page "3.1 : Settings" (start-up, sale rules, the scan
// and button interfaces, key pad and fingerprints, tender, rounding, tips and kitchen prompts), page
// "3.3 Settings" (modifiers, sending orders, order numbers, the cash-up rules and its e-mails), the
// tender form's check boxes of page "8 Tender Types" and the three tender switches of page
// "7. Integration". Each value is a row of the editor's model (ProgramOptions.h), read and written
// with the one default of the settings table, so that a save takes effect at the next sale.

#include <QtCore/QList>
#include <QtCore/QString>

#include "pos/settings/ProgramOptions.h"

namespace options {

namespace row {
inline constexpr const char* LaunchAtStart = "StartBox";  // hidden; every save stores it off
inline constexpr const char* AllCash = "TTypeBox";
inline constexpr const char* ClientPrompt = "ClientBox";
inline constexpr const char* TotalLeft = "TotalBox";
inline constexpr const char* UserFinger = "cbBiometrics";
inline constexpr const char* ClientFinger = "cbClientFinger";
inline constexpr const char* SendOrderPort = "edtSendOrderPort";
inline constexpr const char* SendOrderIP = "edtSendOrderIP";
inline constexpr const char* OrderStartValue = "edtOrderStartValue";
inline constexpr const char* OrderPrefix = "edtOrderPrefix";
}  // namespace row

// The registry rows of pages "3.1 : Settings" and "3.3 Settings", the tender form's boxes of page
// "8 Tender Types" and the tender switches of page "7. Integration" (the interface, invoice check and
// rounding rows are the editor's own).
QList<TOptionRow> SetupPageRows();
// The pages' steps of the save: the local server's port, the order start value and the order prefix
// as they are stored (shown so afterwards too), and the fingerprint templates reloaded once the
// fingerprint switches are written, and once more when either is on.
void AddSetupSteps(TProgramOptions& options);

// The save rules of page "3.3 Settings": a port that is blank or no integer is 210; a start value that
// is blank or no integer is 0; a prefix is its first four characters, trimmed.
QString SendOrderPortText(const QString& typed);
QString OrderStartValueText(const QString& typed);
QString OrderPrefixText(const QString& typed);

}  // namespace options
