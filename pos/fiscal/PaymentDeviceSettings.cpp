#include "pos/fiscal/PaymentDeviceSettings.h"

#include "platform/IniFile.h"
#include "pos/core/SettingsFiles.h"

namespace paymentdevices {

namespace {

const QString kInner = QStringLiteral("Innervation");
const QString kCashGuard = QStringLiteral("CashGuard");

platform::IniFile File() { return platform::IniFile(settings::TerminalSettingsFileName()); }

}  // namespace

bool Get_InnerTerminal_Active() { return File().ReadBool(kInner, "Terminal_Active", false); }
QString Get_InnerTerminal() { return File().ReadString(kInner, "Terminal", QString()); }
QString Get_TJ_POS() { return File().ReadString(kInner, "TJ_POS", QString()); }
bool Get_InnerTerminal_TestMode() { return File().ReadBool(kInner, "Terminal_TestMode", false); }
bool Get_InnerCashBackDefault() { return File().ReadBool(kInner, "CashBackDefault", false); }

void Set_InnerTerminal(const QString& pTerminal, const QString& pPOS, bool pActive, bool pTestMode,
                       bool pCashBackDefault) {
  const QString on = QStringLiteral("1"), off = QStringLiteral("0");
  File().WriteStrings({{kInner, "TJ_POS", pPOS},
                       {kInner, "Terminal", pTerminal},
                       {kInner, "Terminal_Active", pActive ? on : off},
                       {kInner, "Terminal_TestMode", pTestMode ? on : off},
                       {kInner, "CashBackDefault", pCashBackDefault ? on : off}});
}

bool Is_CashGuard_Terminal_Active() { return File().ReadBool(kCashGuard, "TerminalActive", true); }
bool Is_CashGuard_Overpay_Active() { return File().ReadBool(kCashGuard, "Overpayment", false); }
void Set_CashGuard_Terminal_Active(bool pActive) { File().WriteBool(kCashGuard, "TerminalActive", pActive); }
void Set_CashGuard_Terminal_OverPay(bool pActive) { File().WriteBool(kCashGuard, "Overpayment", pActive); }

}  // namespace paymentdevices
