// This till's card-terminal and cash-recycler settings in files/settings.ini: defaults of a missing file
// or section, values that are no number, what the writers store, and the on-screen credits flag.
#include <QtCore/QFile>
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/fiscal/PaymentDeviceSettings.h"
#include "testsupport/TestEnv.h"

namespace {

using namespace paymentdevices;

// Reads and writes the card-terminal and cash-recycler settings through their getters and setters,
// using settings.ini in the test's own program folder. ReadAll collects all seven getters into one
// RSettings, which both file tests compare. No reload call stands between a change of the file and
// the next read, so the getters have to see the new contents by themselves. The last test covers a
// flag that is kept in the registry instead.
class PaymentDeviceSettingsTest : public testsupport::ProgramFolderTest {};

// ReadAll and the table of cases fill this by position, so the order of the fields must match in
// all three places.
struct RSettings {
  bool active, testMode, cashBackDefault;
  QString terminal, pos;
  bool recycler, overpay;
};

RSettings ReadAll() {
  return {Get_InnerTerminal_Active(), Get_InnerTerminal_TestMode(), Get_InnerCashBackDefault(), Get_InnerTerminal(),
          Get_TJ_POS(), Is_CashGuard_Terminal_Active(), Is_CashGuard_Overpay_Active()};
}

// Everything defaults to off or empty except the recycler, which is on unless the file holds a 0.
// The last case also shows that section and key names match in any letter case.
TEST_F(PaymentDeviceSettingsTest, ReadsWithTheirDefaults) {
  const struct {
    const char* what;
    const char* file;  // nullptr: no file
    RSettings expected;
  } cases[] = {
      {"no file", nullptr, {false, false, false, "", "", true, false}},
      {"no CashGuard section",
       "[Innervation]\nTerminal_Active=1\nTerminal=T-1\nTJ_POS=P-1\nTerminal_TestMode=1\nCashBackDefault=1\n",
       {true, true, true, "T-1", "P-1", true, false}},
      {"no Innervation section", "[CashGuard]\nTerminalActive=0\nOverpayment=1\n",
       {false, false, false, "", "", false, true}},
      {"\"yes\" is no number and reads as the default",
       "[Innervation]\nTerminal_Active=yes\nTerminal_TestMode=yes\n[CashGuard]\nTerminalActive=no\nOverpayment=yes\n",
       {false, false, false, "", "", true, false}},
      {"any number but 0 is on", "[innervation]\nterminal_active=-1\n[cashguard]\noverpayment=2\n",
       {true, false, false, "", "", true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removed before each case, so no value of the case before is left and the first one really
    // has no file.
    QFile::remove(Home.Path("files/settings.ini"));
    if (c.file) Home.WriteFile("files/settings.ini", c.file);
    const RSettings r = ReadAll();
    EXPECT_EQ(r.active, c.expected.active);
    EXPECT_EQ(r.testMode, c.expected.testMode);
    EXPECT_EQ(r.cashBackDefault, c.expected.cashBackDefault);
    EXPECT_EQ(r.terminal, c.expected.terminal);
    EXPECT_EQ(r.pos, c.expected.pos);
    EXPECT_EQ(r.recycler, c.expected.recycler);
    EXPECT_EQ(r.overpay, c.expected.overpay);
  }
}

TEST_F(PaymentDeviceSettingsTest, WrittenValuesReadBackAndKeepTheRestOfTheFile) {
  Home.WriteFile("files/settings.ini", "[server]\nip=cloud.example\n");
  Set_InnerTerminal("T-17", "POS-2", true, true, false);
  // The opposite of the default, so the false read back below can only come from the stored 0.
  Set_CashGuard_Terminal_Active(false);
  Set_CashGuard_Terminal_OverPay(true);
  RSettings r = ReadAll();
  EXPECT_TRUE(r.active);
  EXPECT_TRUE(r.testMode);
  EXPECT_FALSE(r.cashBackDefault);
  EXPECT_EQ(r.terminal, "T-17");
  EXPECT_EQ(r.pos, "POS-2");
  EXPECT_FALSE(r.recycler);
  EXPECT_TRUE(r.overpay);
  // The whole file is compared: the server section stays untouched, the new sections follow it,
  // and flags are stored as 1 or 0.
  EXPECT_EQ(Home.ReadFile("files/settings.ini"),
            "[server]\nip=cloud.example\n"
            "[Innervation]\nTJ_POS=POS-2\nTerminal=T-17\nTerminal_Active=1\nTerminal_TestMode=1\nCashBackDefault=0\n"
            "[CashGuard]\nTerminalActive=0\nOverpayment=1\n");
  Set_CashGuard_Terminal_Active(true);
  Set_CashGuard_Terminal_OverPay(false);
  r = ReadAll();
  EXPECT_TRUE(r.recycler);
  EXPECT_FALSE(r.overpay);
}

TEST_F(PaymentDeviceSettingsTest, OnScreenCreditsInTheRegistry) {
  EXPECT_FALSE(TMainForm::DisplayOnScreenCredits());
  TMainForm::Set_DisplayOnScreenCredits(true);
  EXPECT_TRUE(TMainForm::DisplayOnScreenCredits());
  // Stored as the text "1", under General.
  EXPECT_EQ(platform::Registry().ReadString("General", "OnScreenCredits", ""), "1");
  TMainForm::Set_DisplayOnScreenCredits(false);
  EXPECT_FALSE(TMainForm::DisplayOnScreenCredits());
}

}  // namespace
