#pragma once
// This terminal's settings, free of any window: page "5. Other..." (general behaviour, the role on the
// store network, cloud sync, the day-end run and the client-invoice exchange), page "6. Client
// Terminal", the cell-number bounds of page "1: Company" and the FTP data dump of page "7. Integration";
// and the set-up profiles that fill the sales screen's boxes of pages "3.1" to "3.3" in one go.

#include <QtCore/QList>
#include <QtCore/QString>

#include "pos/settings/ProgramOptions.h"

namespace options {

namespace row {
inline constexpr const char* ShowLogIn = "OtherBox1";
inline constexpr const char* PriceGroup = "cbPriceGroup";
inline constexpr const char* Frames = "FrameBox";
inline constexpr const char* RoleServer = "cbThisIsAserver";
inline constexpr const char* RoleClient = "cbThisIsaClient";
inline constexpr const char* AutoSync = "cbAutoSync";
inline constexpr const char* RemindSignIn = "cbRemindSignIn";
inline constexpr const char* SyncVersion = "cbDoVoskVersionSync";
inline constexpr const char* SendDailyAt = "dpSendDaily";
inline constexpr const char* CellLower = "edtCellLower";
inline constexpr const char* CellUpper = "edtCellUpper";
inline constexpr const char* ClientTerminal = "cbClient";
inline constexpr const char* FTPPassword = "edtFTPPassword";
}  // namespace row

// What the FTP password field shows while a password is stored: the password itself is never shown.
inline constexpr const char* kFTPPasswordPlaceholder = "********";

// The price levels of "Terminal Price Group"; the first is stored as "Retail".
QStringList PriceGroups();
// The entry a stored "PriceGroup" selects: any text but "PriceGroup1" to "PriceGroup3" selects "Retail".
QString PriceGroupShown(const QString& stored);
// The day-end time as the picker shows it ("HH:mm:ss"): a text that is no time of day shows 23:00:00.
QString DayEndTimeShown(const QString& stored);

QList<TOptionRow> TerminalPageRows();
// The save's steps: the role left as stored with neither role box ticked, the FTP password rewritten only
// when its field was changed, and the main form's sync timer switched with "Auto Sync" at once.
void AddTerminalSteps(TProgramOptions& options);

// The set-up profiles of "cbSetup".
enum TSetupProfile { spFoodAndBeverage = 0, spGeneralRetail = 1 };
struct RProfileBox {
  const char* Caption;  // the box's caption on its page
  bool Ticked;
};
// Every box a profile sets, by caption, in the order it sets them: the boxes every profile sets, then the
// profile's own. "Return to default interface" is ProfileInterface.
QList<RProfileBox> ProfileBoxes(TSetupProfile profile);
// The default interface a profile chooses: 0 "Scan", 1 "Buttons".
int ProfileInterface(TSetupProfile profile);

// "Test Connection" of the client page: the server-path check through the server data module, the
// path stored in files/setup.ini first. The message to show.
QString TestServerConnection(TMainForm& main, const QString& path);

}  // namespace options
