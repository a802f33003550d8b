#pragma once
// Page "7. Integration" of the settings editor, free of any window: the store's outside services, one row
// each of the INTEGRATION table (pos/fiscal/IntegrationRegistry.h), and this till's card-terminal and
// cash-recycler keys of files/settings.ini. The load fills the page's values from the rows; the save
// checks the ports first, then writes all fifteen rows in one unit of work and has the main form read the
// register again, so the till works with what any till reads at its start.
//
// A stored password, key, token or terminal serial is never put into a value: the page shows
// kSecretPlaceholder instead, and the save rewrites the secret only when its value differs from it.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "pos/settings/ProgramOptions.h"

namespace options {

inline constexpr const char* kSecretPlaceholder = "rquv rbfy pb";
inline constexpr const char* kFIRSClientIdPlaceholder = "enter new client id";
inline constexpr const char* kFIRSClientSecretPlaceholder = "enter new secret";

// The rows in the order the save writes them.
QStringList IntegrationSaveOrder();
// The card-terminal services of "Integration Name", the first being the default.
QStringList InnerIntegrationTypes();

// "Timeout (ms)" as stored: 65000 for a blank field, text that is no whole number or more than
// 12000000; 30000 below 5000; otherwise the number typed.
int EFTTimeOut(const QString& pText);

namespace row {
// Local server.
inline constexpr const char* LocalStaticIP = "cbLocalStaticIP";
inline constexpr const char* LocalIP = "edtLocalIP";
inline constexpr const char* LocalPort = "edtLocalPort";
// The two marketplace tabs.
inline constexpr const char* CaselotActive = "ckbCaselotActive";
inline constexpr const char* CaselotUser = "edtCaselotUser";
inline constexpr const char* CaselotKey = "edtCaselotKey";
inline constexpr const char* CaselotLastOrder = "edtCaselotLastOrder";
inline constexpr const char* CaselotInventory = "cbCaselotInventory";
inline constexpr const char* OnlineActive = "ckbOnlineOrderActive";
inline constexpr const char* OnlineUser = "edtOnlineUser";
inline constexpr const char* OnlineKey = "edtOnlineKey";
inline constexpr const char* OnlineLastOrder = "edtOnlineLastOrder";
inline constexpr const char* OnlineInventory = "cbOnlineInventory";
// Loyalty, online payments.
inline constexpr const char* LoyaltyActive = "cbLoyaltyActive";
inline constexpr const char* LoyaltyBranch = "edtLoyaltyBranch";
inline constexpr const char* LoyaltyKey = "edtLoyaltyKey";
inline constexpr const char* OnlinePayActive = "cbOnlinePayActive";
inline constexpr const char* OnlinePayKey = "edtOnlinePayKey";
inline constexpr const char* OnlinePaySerial = "edtOnlinePaySerial";
inline constexpr const char* ElectroActive = "cbElectrolineActive";
inline constexpr const char* ElectroToken = "edtElectrolineToken";
inline constexpr const char* VetroActive = "cbVetroActive";
inline constexpr const char* VetroStore = "edtVetroStore";
inline constexpr const char* VetroUser = "edtVetroUser";
inline constexpr const char* VetroPassword = "edtVetroPassword";
inline constexpr const char* VetroToken = "edtVetroToken";
inline constexpr const char* InfinityActive = "cbInfinityActive";
inline constexpr const char* InfinityMerchant = "edtInfinityMerchant";
inline constexpr const char* InfinityStore = "edtInfinityStore";
inline constexpr const char* InfinityUser = "edtInfinityUser";
inline constexpr const char* InfinityPassword = "edtInfinityPassword";
// Room charge.
inline constexpr const char* Q2BActive = "cbQ2BActive";
inline constexpr const char* Q2BUser = "edtQ2BUser";
inline constexpr const char* Q2BPassword = "edtQ2BPassword";
inline constexpr const char* Q2BVenue = "edtQ2BVenue";
inline constexpr const char* Q2BDescription = "edtQ2BDescription";
// The two tax authorities.
inline constexpr const char* FIRSActive = "cbFIRSActive";
inline constexpr const char* FIRSUser = "edtFIRSUser";
inline constexpr const char* FIRSPassword = "edtFIRSPassword";
inline constexpr const char* FIRSClientId = "edtFIRSClientId";
inline constexpr const char* FIRSClientSecret = "edtFIRSClientSecret";
inline constexpr const char* FIRSTin = "edtFIRSTin";
inline constexpr const char* FIRSPlace = "edtFIRSPlace";
inline constexpr const char* FIRSDevice = "edtFIRSDevice";
inline constexpr const char* FIRSLive = "cbFirsLive";
inline constexpr const char* ZRAActive = "cbZRAActive";
inline constexpr const char* ZRATpin = "edtZRATpin";
inline constexpr const char* ZRABranch = "edtZRABranch";
inline constexpr const char* ZRADevice = "edtZRADevice";
inline constexpr const char* ZRAUrl = "edtZRAUrl";
inline constexpr const char* ZRASdcId = "edtZRASdcId";
// Cash recycler.
inline constexpr const char* CashGuardActive = "cbCashGuardActive";
inline constexpr const char* CashGuardIP = "edtCashGuardIP";
inline constexpr const char* CashGuardPort = "edtCashGuardPort";
inline constexpr const char* CashGuardDisable = "cbDisableCashGuardTerminal";  // beside the tender page's own box
inline constexpr const char* CashGuardOverpay = "cbCashGuardOverpay";
// Prepaid vending.
inline constexpr const char* GloCellActive = "cbGloCellActive";
inline constexpr const char* GloCellUrl = "edtGloCellUrl";
inline constexpr const char* GloCellKey = "edtGloCellKey";
// Card terminal.
inline constexpr const char* InnerActive = "cbInnerActive";
inline constexpr const char* InnerType = "cbInnerIntType";
inline constexpr const char* InnerMerchant = "edtInnerMerchant";
inline constexpr const char* InnerLog = "cbInnerLog";
inline constexpr const char* InnerStaticIP = "cbInnerStaticIP";
inline constexpr const char* InnerTenderDefault = "cbInnerTenderDefault";
inline constexpr const char* InnerOverride = "cbInnerOverridePrompt";
inline constexpr const char* InnerCashBack = "cbInnerCashBack";
inline constexpr const char* InnerCashBackLimit = "edtInnerCashBackLimit";
inline constexpr const char* InnerTimeOut = "edtInnerTimeOut";
inline constexpr const char* InnerPos = "edtInnerPos";
inline constexpr const char* InnerStore = "edtInnerStore";
inline constexpr const char* InnerChain = "edtInnerChain";
inline constexpr const char* InnerPort = "edtInnerPort";
inline constexpr const char* InnerHost = "edtInnerHost";
inline constexpr const char* InnerTerminal = "edtInnerTerminal";
inline constexpr const char* InnerTerminalActive = "cbInnerActiveTerminal";
inline constexpr const char* InnerTestMode = "cbInnerTestMode";
inline constexpr const char* InnerCashBackDefault = "cbInnerCashBackDefault";
// Fuel forecourt.
inline constexpr const char* FuelActive = "cbFuelActive";
inline constexpr const char* FuelIP = "edtFuelIP";
inline constexpr const char* FuelPort = "edtFuelPort";
// The names of the rows the load found, comma-separated: a secret left empty on a row that was not there
// is one never entered here, and another till's stays.
inline constexpr const char* IntegrationRowsLoaded = "IntegrationRowsLoaded";
}  // namespace row

// The page's values: the register's columns, this till's keys of files/settings.ini, and the registry
// values of its tabs ("Room charge description", "Business Device:", the Interswitch port in "Host IP").
QList<TOptionRow> IntegrationPageRows();
// The page's steps: the load of the rows once every other value is read, the port checks, the one write
// of the rows after the settings files, and the main form's register state read again.
void AddIntegrationSteps(TProgramOptions& options);

// The page's load and save on their own: the values from the rows, and the rows from the values (one unit
// of work; database errors reach the caller).
void LoadIntegrations(TMainForm& main, TProgramOptions& options);
void SaveIntegrations(TMainForm& main, const TProgramOptions& options);
// A port that is no whole number, named by its field; nothing when every port is one.
std::optional<TRefusal> CheckIntegrationPorts(TProgramOptions& options);

// "Edit" of "Last Order No:": the number into the main form and, when the marketplace's row exists, into
// its slot 3 at once. pIntegration is "caselot" or "onlineorder".
void SetLastOrderNo(TMainForm& main, const QString& pIntegration, const QString& pOrderNo);

}  // namespace options
