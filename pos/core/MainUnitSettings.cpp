// The main form's settings: the registry key "CR", the terminal settings file, the program's folders and
// files, and the global settings file. The logic that needs no window is in RegistrySettings.cpp,
// SettingsFiles.cpp and GlobalSettingsFile.cpp.
#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStatusBar>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "pos/core/GlobalSettingsFile.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/core/SettingsFiles.h"
#include "pos/fiscal/PaymentDeviceSettings.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/SetupIni.h"

namespace {

// Each access opens the key afresh, so a value another screen or program wrote is seen at once.
bool RegBool(const char* section, const char* value) { return RegReadBool(platform::Registry(), section, value); }
int RegInt(const char* section, const char* value) { return RegReadInteger(platform::Registry(), section, value); }
QString RegText(const char* section, const char* value) { return RegReadText(platform::Registry(), section, value); }

platform::IniFile TerminalSettings() { return platform::IniFile(settings::TerminalSettingsFileName()); }

// Terminal settings file defaults.
constexpr int kDefaultTerminalCRegID = 1;
constexpr const char* kDefaultLocation = "Main Store";

}  // namespace

// --- Registry: general accessors ---

bool TMainForm::GetBool_RegInfo(const QString& ans1, const QString& ans2, bool ADefaultValue) const {
  return platform::Registry().ReadBool(ans1, ans2, ADefaultValue);
}

bool TMainForm::CReg_Global(const QString& pSection, const QString& pItem, bool pDefault) const {
  return GetBool_RegInfo(pSection, pItem, pDefault);
}

bool TMainForm::WriteBool_RegInfo(const QString& ans1, const QString& ans2, bool AValue) {
  platform::Registry().WriteBool(ans1, ans2, AValue);
  return true;
}

// --- Registry: named accessors ---

bool TMainForm::StockTakeShowInStock() const { return RegBool("CReg", "StockTakeShowInStock"); }
bool TMainForm::HideLoyaltyKeyPad() const { return RegBool("CReg", "HideLoyaltyKeyPad"); }
bool TMainForm::ForceStocktake() const { return RegBool("CReg", "ForceStocktake"); }
bool TMainForm::PrintCancelOrder() const { return RegBool("CReg", "PrintCancelOrder"); }
bool TMainForm::ForceUserCashupClockOut() const { return RegBool("CReg", "CashupClockOut"); }
bool TMainForm::DisableBackup() const { return RegBool("CReg", "AutoBackup"); }
bool TMainForm::LoyaltyPrompt() const { return RegBool("CReg", "LoyaltyPrompt"); }
bool TMainForm::ForceTenderAmount() const { return RegBool("CReg", "ForceTenderAmount"); }
bool TMainForm::DisableCheque() const { return RegBool("CReg", "DisableCheque"); }
bool TMainForm::DisableZapper() const { return RegBool("CReg", "DisableZapper"); }
bool TMainForm::DisableAccount() const { return RegBool("CReg", "DisableAccount"); }
bool TMainForm::DisableCash() const { return RegBool("CReg", "DisableCash"); }
bool TMainForm::DisableCard() const { return RegBool("CReg", "DisableCard"); }
bool TMainForm::DisableVoucher() const { return RegBool("CReg", "DisableVoucher"); }
bool TMainForm::DisableEFT() const { return RegBool("CReg", "DisableEFT"); }
bool TMainForm::DisableSnapscan() const { return RegBool("CReg", "DisableSnapscan"); }
bool TMainForm::DisableCashGuard() const { return RegBool("CReg", "DisableCashGuard"); }
bool TMainForm::DisableUserTender() const { return RegBool("CReg", "DisableUserTender"); }
bool TMainForm::DisableRoomCharge() const { return RegBool("CReg", "DisableRoomCharge"); }
bool TMainForm::MTCChange() const { return RegBool("CReg", "MTCChange"); }
bool TMainForm::CloseAddProduct() const { return RegBool("CReg", "CloseAddProduct"); }
int TMainForm::Buttons_GetPage() const { return RegInt("Buttons", "UpsellButtonPage"); }
QString TMainForm::Buttons_GetName() const { return RegText("Buttons", "UpsellButtons"); }
void TMainForm::Buttons_SetName(const QString& pName) {
  platform::Registry().WriteString("Buttons", "UpsellButtons", pName);
}
bool TMainForm::Buttons_Upsell_AutoRefresh() const { return RegBool("Buttons", "RefreshDaily"); }
bool TMainForm::Buttons_UpsellHomeScreen() const { return RegBool("Buttons", "ButtonsHomeScreen"); }

bool TMainForm::KDS_CustDisplay(const QString& pKDSNumber) const {
  // Every display number shares the default of the one the sales screen asks for.
  const QString value = "CustDisplay_" + pKDSNumber;
  const TRegSetting* listed = FindRegSetting("CReg", value);
  const bool def = listed ? QString(listed->Default) != "0" : RegDefaultBool("CReg", "CustDisplay_3");
  return platform::Registry().ReadBool("CReg", value, def);
}

bool TMainForm::SelectSimpleView() const { return RegBool("CReg", "SimpleViewSelect"); }
bool TMainForm::SimpleView() const { return RegBool("CReg", "SimpleView"); }
bool TMainForm::TenderPriceUpdate() const { return RegBool("CReg", "TenderPriceUpdate"); }
bool TMainForm::RoundUpCreditOnly() const { return RegBool("CReg", "RoundUpCreditOnly"); }
bool TMainForm::RoundUp() const { return RegBool("CReg", "RoundUp"); }
bool TMainForm::CashOnlyRounding() const { return RegBool("CReg", "RoundCashOnly"); }
bool TMainForm::ForceLoyalty() const { return RegBool("CReg", "ForceLoyalty"); }
bool TMainForm::EnableMoneyDrop() const { return RegBool("General", "EnableMoneyDrop"); }
bool TMainForm::TipPrompt() const { return RegBool("Slip", "TipPrompt"); }
bool TMainForm::Prevent_Tip() const { return RegBool("Slip", "PreventTip"); }
bool TMainForm::PreventPricePrompt() const { return RegBool("General", "PreventPricePrompt"); }
bool TMainForm::TakeOutOption() const { return RegBool("General", "TakeOutOption"); }
bool TMainForm::PerKg_InGrams() const { return RegBool("Scale", "MeasureInGrams"); }
bool TMainForm::ShowTara_PerKg() const { return RegBool("Scale", "ShowTara"); }
bool TMainForm::AutoClose_PerKg() const { return RegBool("Scale", "AutoClose"); }
bool TMainForm::Print_ClientPayout() const { return RegBool("Slip", "PrintClientPayout"); }
QString TMainForm::Read_Interswitch_Port() const { return RegText("Integration", "Interswitch_PORT"); }
void TMainForm::SaveStockOrderBy(int pIndex) { platform::Registry().WriteInteger("CReg", "StockViewOrderBy", pIndex); }
int TMainForm::ReadStockOrderBy() const { return RegInt("CReg", "StockViewOrderBy"); }
void TMainForm::SendStockTake(bool pFlag) { platform::Registry().WriteBool("CReg", "SendStockTakeOnProcess", pFlag); }
bool TMainForm::ReadSendStockTake() const { return RegBool("CReg", "SendStockTakeOnProcess"); }
void TMainForm::SaveClientLinkSearchIndex(int pIndex) {
  platform::Registry().WriteInteger("CReg", "ClientLinkIndex", pIndex);
}
int TMainForm::ReadClientLinkSearchIndex() const { return RegInt("CReg", "ClientLinkIndex"); }
bool TMainForm::SMSCustomerOrder() const { return RegBool("CReg", "SMSCustomerOrder"); }
bool TMainForm::SMSCustomerTotal() const { return RegBool("CReg", "SMSCustomerTotal"); }
bool TMainForm::RewardTenderCheck() const { return RegBool("CReg", "RewardTenderCheck"); }
bool TMainForm::ModTapNext() const { return RegBool("CReg", "ModTapNext"); }
bool TMainForm::TillUserPasswordCheck() const { return RegBool("CDraw", "TillUserCheckPass"); }
bool TMainForm::DefaultPrintKitchen() const { return RegBool("CReg", "DefaultPrintKitchen"); }
bool TMainForm::KitchenPrompt() const { return RegBool("CReg", "KitchenPrompt"); }
bool TMainForm::KitchenPromptForce() const { return RegBool("CReg", "KitchenPromptForce"); }
bool TMainForm::VoskClientSearch() const { return RegBool("General", "VoskClientSearch"); }
bool TMainForm::BT_AutoUpload() const { return RegBool("ButtonImport", "AutoUpload"); }
bool TMainForm::BT_ImportUsers() const { return RegBool("ButtonImport", "Users"); }
bool TMainForm::BT_ImportYourInfo() const { return RegBool("ButtonImport", "YourInfo"); }
bool TMainForm::Read_AutoSync() const { return RegBool("General", "AutoSync"); }
int TMainForm::Read_4CustProdName() const { return RegInt("Scale", "4CustProdName"); }
QString TMainForm::InvoiceHeader() const { return RegText("Invoice", "Header"); }
bool TMainForm::ForceVoskSync() const { return RegBool("CReg", "ForceVoskSync"); }

void TMainForm::Clear_User() {
  if (RegBool("CReg", "AskForPass")) return;
  The_UserID = 0;
  The_User_GrantAccess = 0;
  // The information line no longer names the user who signed out.
  ChoiceForm_InfoPanel_Open();
}

// --- Terminal identity ---

int TMainForm::Read_Till_CReg_ID() const {
  const int id = RegInt("General", "CregID");
  return id == -1 ? TerminalSettings().ReadInteger("CReg", "CRegID", kDefaultTerminalCRegID) : id;
}

int TMainForm::Read_CReg_ID() {
  const int id = Read_Till_CReg_ID();
  // A user may have a cash register of their own.
  if (!dmDBConnection) return id;
  TFDConnection& c = dmDBConnection->QueltoDBConnection;
  for (int attempt = 0; c.Connected() || c.LinkLost(); ++attempt) {
    try {
      // After a lost link this is the next piece of work: it connects again.
      if (!c.Connected()) dmDBConnection->MainTransaction.StartTransaction();
      QSqlQuery q = ExecSql(c.Db(), "select CREG_NAME,CREG_PORT from USERS where USERID = :userid", {The_UserID});
      const int userCReg = q.next() ? q.value(0).toInt() : 0;
      if (userCReg > 0) return userCReg;
      break;
    } catch (const ELinkLost&) {
      // A server restarted since the last piece of work: its dead link is dropped now, and the read runs
      // once more on a new one. ELinkLost when the server is still away.
      if (attempt > 0) throw;
    }
  }
  return id;
}

void TMainForm::Set_CReg_ID(int AnsID, const QString& pLocationName) {
  platform::Registry().WriteInteger("General", "CregID", AnsID);
  platform::IniFile ini = TerminalSettings();
  ini.WriteInteger("CReg", "CRegID", AnsID);
  ini.WriteString("CReg", "Location", pLocationName);
}

void TMainForm::Warn_CregID() {
  platform::MessageDlg("Please select the cash drawer name at step 4!", platform::MsgType::Information, platform::mbOK);
}

QString TMainForm::Read_CRegLocation() const {
  QString location = TerminalSettings().ReadString("CReg", "Location", QString());
  if (location.trimmed().isEmpty()) location = kDefaultLocation;
  return location.toUpper();
}

QString TMainForm::Get_LabelPrinter() const { return TerminalSettings().ReadString("Warehouse", "Printer", QString()); }
void TMainForm::Set_LabelPrinter(const QString& pPrinter) {
  TerminalSettings().WriteString("Warehouse", "Printer", pPrinter);
}
QString TMainForm::GetLabelFile() const { return TerminalSettings().ReadString("Warehouse", "Label", QString()); }
QString TMainForm::GetLabelListFile() const {
  return TerminalSettings().ReadString("Warehouse", "Label_List", QString());
}
void TMainForm::Set_LabelFile(const QString& pLabel) { TerminalSettings().WriteString("Warehouse", "Label", pLabel); }
void TMainForm::Set_LabelListFile(const QString& pLabel) {
  TerminalSettings().WriteString("Warehouse", "Label_List", pLabel);
}

void TMainForm::Set_InnerTerminal(const QString& pTerminal, const QString& pPOS, bool pActive, bool pTestMode,
                                  bool pCashBackDefault) {
  paymentdevices::Set_InnerTerminal(pTerminal, pPOS, pActive, pTestMode, pCashBackDefault);
}
bool TMainForm::Get_InnerTerminal_Active() const { return paymentdevices::Get_InnerTerminal_Active(); }
QString TMainForm::Get_InnerTerminal() const { return paymentdevices::Get_InnerTerminal(); }
QString TMainForm::Get_TJ_POS() const { return paymentdevices::Get_TJ_POS(); }
bool TMainForm::Get_InnerTerminal_TestMode() const { return paymentdevices::Get_InnerTerminal_TestMode(); }
bool TMainForm::Get_InnerCashBackDefault() const { return paymentdevices::Get_InnerCashBackDefault(); }
bool TMainForm::Is_CashGuard_Terminal_Active() const { return paymentdevices::Is_CashGuard_Terminal_Active(); }
bool TMainForm::Is_CashGuard_Overpay_Active() const { return paymentdevices::Is_CashGuard_Overpay_Active(); }
void TMainForm::Set_CashGuard_Terminal_Active(bool pActive) { paymentdevices::Set_CashGuard_Terminal_Active(pActive); }
void TMainForm::Set_CashGuard_Terminal_OverPay(bool pActive) {
  paymentdevices::Set_CashGuard_Terminal_OverPay(pActive);
}
bool TMainForm::DisplayOnScreenCredits() { return RegBool("General", "OnScreenCredits"); }
void TMainForm::Set_DisplayOnScreenCredits(bool pFlag) {
  platform::Registry().WriteString("General", "OnScreenCredits", pFlag ? "1" : "0");
}

// --- Paths and files ---

QString TMainForm::LoadPath(const QString& ans) {
  settings::EnsureProgramFolders(theApplocation);
  const QString host = settings::DefaultCloudHost(gSystemOwner, ForceVoskSync());
  if (!settings::EnsureTerminalSettingsFile(host))
    platform::MessageDlg(TheProductName + " can not create settings file", platform::MsgType::Information,
                         platform::mbOK);
  return settings::CloudServerValue(ans, host);
}

QString TMainForm::GetCurrentDBPath() const { return StartUpDatabasePath(); }
QString TMainForm::GetServerPath() const { return ClientTerminalServerPath(); }
void TMainForm::SetServerPath(const QString& pPath) { SetClientTerminalServerPath(pPath); }

QString TMainForm::ExportAccountingFiles(const QString& pFileName, bool pDeleteFolder) {
  QString failed;
  const QString path =
      settings::PrepareAccountingExport(platform::UserDataFolder(), platform::Clock::Date(), pFileName, pDeleteFolder, failed);
  if (!failed.isEmpty()) platform::ShowMessage("Could not create :" + failed);
  return path;
}

bool TMainForm::IsServerReachable(const QString& pHost, int pPort) const {
  return settings::IsTcpServiceReachable(pHost, pPort, 4000);
}

void TMainForm::SetSyncStatusText(const QString& pText) {
  // The cloud sync window goes by its global's name while it exists.
  for (QWidget* w : QApplication::allWidgets()) {
    if (w->objectName() != "frmSyncVosk") continue;
    if (auto* bar = w->findChild<QStatusBar*>()) bar->showMessage(pText);
  }
}

void TMainForm::ZipMaster1Tick() { QCoreApplication::processEvents(); }

// --- One-value settings ---

int TMainForm::Read_FinYear() const { return RegInt("FinYear", "Year"); }
void TMainForm::Write_FinYear(int pYear) { platform::Registry().WriteInteger("FinYear", "Year", pYear); }
int TMainForm::Read_FinMonth() const { return RegInt("FinYear", "StartMonth"); }
void TMainForm::Write_FinMonth(int pMonth) { platform::Registry().WriteInteger("FinYear", "StartMonth", pMonth); }
QString TMainForm::Get_Slip_Logo() const { return RegText("Statement", "LogoLoc"); }
QString TMainForm::GetScalePath() const { return RegText("General", "ScaleOutPut"); }
void TMainForm::SaveScalePath(const QString& pPath) {
  platform::Registry().WriteString("General", "ScaleOutPut", pPath);
}
bool TMainForm::GetReturnGoods() const { return RegBool("General", "ReturnGoods"); }
bool TMainForm::GetNoCharge() const { return RegBool("General", "NoCharge"); }
bool TMainForm::GetNoChargeSticky() const { return RegBool("General", "NoChargeSticky"); }
bool TMainForm::ScanQtySticky() const { return RegBool("CReg", "ScanQtySticky"); }

void TMainForm::CellLength(int& pLower, int& pUpper) const {
  pLower = RegInt("General", "CellLower");
  pUpper = RegInt("General", "CellUpper");
}

QString TMainForm::Read_Q2B_Description() const {
  const QString text = RegText("Integration", "Q2BDescription");
  return text.trimmed().isEmpty() ? RegDefaultText("Integration", "Q2BDescription") : text;
}

bool TMainForm::ShowCountColumns() const { return RegBool("CReg", "STCountColumns"); }
void TMainForm::SaveShowCountColumns(bool pFlag) { platform::Registry().WriteBool("CReg", "STCountColumns", pFlag); }
bool TMainForm::QtyAdjuFromLocation() const { return RegBool("CReg", "QtyAdjuFromLocation"); }
bool TMainForm::SendOrderNewSale() const { return RegBool("CReg", "SendOrderNewSale"); }

bool TMainForm::ValidCellNumber(const QString& Input) const {
  int lower = 0, upper = 0;
  CellLength(lower, upper);
  return IsNumberOfLength(Input, lower, upper);
}

bool TMainForm::CheckProducts() {
  if (!dmDBConnection) throw EDatabaseError("No store database connection");
  // In the program's own files folder, wherever the current folder happens to be.
  const QString file = platform::ProgramFile("files/CostMoreThanRetail.csv");
  const int listed = settings::WriteCostAboveRetailFile(dmDBConnection->QueltoDBConnection.Db(), Per_Vat, file);
  QDesktopServices::openUrl(QUrl::fromLocalFile(file));
  return listed == 0;
}

// --- Global settings file ---

bool TMainForm::Set_GlobalSetting(const QString& pFile) {
  const QString file = platform::ResolveNoCase(pFile);
  if (!QFileInfo::exists(file)) return false;
  if (!dmDBConnection) throw EDatabaseError("No store database connection");
  const QString branch = CompanyBranchId(*dmDBConnection);
  if (branch.isEmpty()) return false;

  const TGlobalSettings found = ParseGlobalSettings(ReadGlobalSettingsLines(file), branch);
  for (const QString& refused : found.Refused) LogError("Global Setting Refused", -1, "settings.config", refused);
  platform::Registry registry;
  QStringList skipped = found.Skipped;
  // One setting the registry cannot hold must not keep the others, or the company row, from applying.
  for (const TGlobalSettings::Setting& setting : found.Settings) {
    TGlobalSettings one;
    one.Settings = {setting};
    try {
      ApplyGlobalRegistrySettings(one, registry);
    } catch (const std::exception& e) {
      skipped << QString("Global setting [%1] %2 skipped: %3").arg(setting.Section, setting.Name, e.what());
    }
  }
  for (const QString& reason : skipped) {
    qWarning().noquote() << reason;
    LogError(reason, -1, "Set_GlobalSetting");
  }
  WriteGlobalCompanyRow(*dmDBConnection, found, FileVersionText(QCoreApplication::applicationFilePath()));

  BtnInterfaceImage = RegReadBool(registry, "CReg", "BtnInterfaceImage");
  UseFingerPrint = RegReadBool(registry, "CReg", "UseFingerPrint");
  Use_Client_FingerPrint = RegReadBool(registry, "CReg", "Use_Client_FingerPrint");
  ShowKeyPad = RegReadBool(registry, "CReg", "ShowKeyPad");
  Frames = RegReadText(registry, "TillMode", "frames");
  start_POS = RegReadBool(registry, "TillMode", "Startup");
  FlagForTilMode = RegReadBool(registry, "TillMode", "IsTillMode");
  SlipNumber = RegReadInteger(registry, "Slip", "SlipNumber");
  Ask_Flag = RegReadBool(registry, "Slip", "AskNumber");
  ShowScanBarcode = RegReadBool(registry, "Slip", "ShowScanBarcode");
  StockLow_B = RegReadBool(registry, "Slip", "ShowStockLowB");
  return true;
}

void TMainForm::ReadGlobalSettings1Click() {
  // A menu command shows what went wrong, as the program's exception display did.
  try {
    Set_GlobalSetting(platform::ProgramFile("files/settings.config"));
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromStdString(e.what()));
  }
}
