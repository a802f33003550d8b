// The registry key "CR" as the main form reads and writes it: one default per value, the storage form
// ("1"/"0", decimal text, text as written), names without case, and the terminal identity that also
// reads the terminal settings file.
#include <gtest/gtest.h>

#include <QtCore/QSet>
#include <functional>

#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"

namespace {

// Checks how a till's settings are listed, defaulted, read and written. The RegistrySettingsTable
// tests look at the setting table and the head-office list alone, without files. The tests on this
// class work in a program folder where Reg and Form share one registry file: a test plants text
// through Reg and reads it through an accessor of Form, or writes through Form and compares the
// raw file. The till number, the location, the label values and the card terminal values also
// involve the terminal settings file in that folder.
class RegistrySettingsTest : public testsupport::ProgramFolderTest {
 protected:
  // Lets a test plant text that is not in the form's own storage form, such as "yes" for a
  // boolean. Home comes from the base class and therefore exists before this initialiser runs.
  platform::Registry Reg{Home.RegistryFile()};
  TMainForm Form;

  QString RegistryText() const { return Home.ReadFile("registry/CR.ini"); }
};

// Turns accessor results into one type so that they fit one table. A string literal passed to Text
// would pick this overload, because a pointer converts to bool ahead of the conversion to QString,
// and would give "true"; pass a QString for text.
QString Text(bool b) { return b ? "true" : "false"; }
QString Text(int i) { return QString::number(i); }
QString Text(const QString& s) { return s; }

TEST(RegistrySettingsTable, EveryValueHasOneDefaultOfItsType) {
  QSet<QString> seen;
  for (const TRegSetting& s : RegistrySettings()) {
    const QString name = QString("%1\\%2").arg(s.Section, s.Value);
    // The folded names are compared, so "Creg\Round" beside "CReg\Round" would count as a
    // duplicate: a lookup without case could reach only one of them.
    EXPECT_FALSE(seen.contains(name.toCaseFolded())) << "listed twice: " << name.toStdString();
    seen.insert(name.toCaseFolded());
    ASSERT_NE(s.Default, nullptr) << name.toStdString();
    const QString def = s.Default;
    // A default of "true" would fail here: booleans are read as integers, and that word is not
    // one.
    if (s.Type == TRegType::Boolean) {
      EXPECT_TRUE(def == "0" || def == "1") << name.toStdString() << " = " << def.toStdString();
    }
    if (s.Type == TRegType::Integer) {
      bool ok = false;
      def.toInt(&ok);
      EXPECT_TRUE(ok) << name.toStdString() << " = " << def.toStdString();
    }
    // Looks the entry up in another spelling and compares addresses, so the lookup must return the
    // table's own entry and not an equal copy. The loop variable has to stay a reference for this
    // to hold.
    EXPECT_EQ(FindRegSetting(QString(s.Section).toUpper(), QString(s.Value).toLower()), &s) << name.toStdString();
  }
  // An unknown name is an ordinary null result for FindRegSetting, but the typed defaults throw on
  // it. They also throw on a wrong type: the default of TotalPos is the text "right".
  EXPECT_EQ(FindRegSetting("Creg", "NoSuchValue"), nullptr);
  EXPECT_THROW(RegDefaultBool("CReg", "NoSuchValue"), std::logic_error);
  EXPECT_THROW(RegDefaultInteger("CReg", "TotalPos"), std::logic_error) << "a text read as an integer";
}

TEST(RegistrySettingsTable, HeadOfficeMaySetOnlyListedValuesThatAreNotTheTillsOwn) {
  // An entry the head office may set must also be in the setting table, or it would have no type
  // and no default.
  for (const auto& [section, value] : HeadOfficeSettings()) {
    EXPECT_NE(FindRegSetting(section, value), nullptr) << section << "\\" << value << " is not in the table";
    EXPECT_TRUE(HeadOfficeMaySet(section, value)) << section << "\\" << value;
  }
  EXPECT_TRUE(HeadOfficeMaySet("creg", "round")) << "names compare without case";
  // Being in the setting table is not enough: General\CregID has an entry there, yet it is
  // refused. A name that is in no list is refused as well.
  const std::pair<const char*, const char*> tillsOwn[] = {
      {"General", "LogIn"},        {"General", "Multiple"},          {"CReg", "ClientTerminal"},
      {"CReg", "AskForPass"},      {"CReg", "PassToClosePOS"},       {"CDraw", "TillUserCheckPass"},
      {"CReg", "AutoLockPOS"},     {"CReg", "UseFingerPrint"},       {"ButtonImport", "Users"},
      {"General", "CregID"},       {"General", "VoskGlobalSettings"}, {"General", "ServerOrClient"},
      {"Slip", "thermal"},         {"CDraw", "Port"},                {"CDraw", "USBDriver"},
      {"CReg", "CashGuardDriver"}, {"Statement", "LogoLoc"},         {"General", "ScaleOutPut"},
      {"Program", "Location"},     {"General", "NoSuchValue"},
  };
  for (const auto& [section, value] : tillsOwn) EXPECT_FALSE(HeadOfficeMaySet(section, value)) << section << "\\" << value;
}

// Read_CReg_ID gives 1 although the table's default for CregID is -1: with no number in the
// registry or in a terminal settings file, the last fallback applies.
TEST_F(RegistrySettingsTest, EveryAccessorGivesItsDefaultOnAFreshRegistry) {
  using F = std::function<QString(TMainForm&)>;
  // Each row wraps one accessor in a lambda, which lets methods with different results and
  // parameters share a table. A new accessor needs its own row here to have its default checked.
  const struct {
    const char* name;
    F read;
    const char* expected;
  } cases[] = {
      {"StockTakeShowInStock", [](TMainForm& f) { return Text(f.StockTakeShowInStock()); }, "true"},
      {"HideLoyaltyKeyPad", [](TMainForm& f) { return Text(f.HideLoyaltyKeyPad()); }, "false"},
      {"ForceStocktake", [](TMainForm& f) { return Text(f.ForceStocktake()); }, "false"},
      {"PrintCancelOrder", [](TMainForm& f) { return Text(f.PrintCancelOrder()); }, "false"},
      {"ForceUserCashupClockOut", [](TMainForm& f) { return Text(f.ForceUserCashupClockOut()); }, "true"},
      {"DisableBackup", [](TMainForm& f) { return Text(f.DisableBackup()); }, "false"},
      {"LoyaltyPrompt", [](TMainForm& f) { return Text(f.LoyaltyPrompt()); }, "false"},
      {"ForceTenderAmount", [](TMainForm& f) { return Text(f.ForceTenderAmount()); }, "false"},
      {"DisableCheque", [](TMainForm& f) { return Text(f.DisableCheque()); }, "false"},
      {"DisableZapper", [](TMainForm& f) { return Text(f.DisableZapper()); }, "false"},
      {"DisableAccount", [](TMainForm& f) { return Text(f.DisableAccount()); }, "false"},
      {"DisableCash", [](TMainForm& f) { return Text(f.DisableCash()); }, "false"},
      {"DisableCard", [](TMainForm& f) { return Text(f.DisableCard()); }, "false"},
      {"DisableVoucher", [](TMainForm& f) { return Text(f.DisableVoucher()); }, "false"},
      {"DisableEFT", [](TMainForm& f) { return Text(f.DisableEFT()); }, "false"},
      {"DisableSnapscan", [](TMainForm& f) { return Text(f.DisableSnapscan()); }, "false"},
      {"DisableCashGuard", [](TMainForm& f) { return Text(f.DisableCashGuard()); }, "false"},
      {"DisableUserTender", [](TMainForm& f) { return Text(f.DisableUserTender()); }, "false"},
      {"DisableRoomCharge", [](TMainForm& f) { return Text(f.DisableRoomCharge()); }, "false"},
      {"MTCChange", [](TMainForm& f) { return Text(f.MTCChange()); }, "false"},
      {"CloseAddProduct", [](TMainForm& f) { return Text(f.CloseAddProduct()); }, "true"},
      {"Buttons_GetPage", [](TMainForm& f) { return Text(f.Buttons_GetPage()); }, "0"},
      {"Buttons_GetName", [](TMainForm& f) { return Text(f.Buttons_GetName()); }, ""},
      {"Buttons_Upsell_AutoRefresh", [](TMainForm& f) { return Text(f.Buttons_Upsell_AutoRefresh()); }, "false"},
      {"Buttons_UpsellHomeScreen", [](TMainForm& f) { return Text(f.Buttons_UpsellHomeScreen()); }, "false"},
      {"KDS_CustDisplay 3", [](TMainForm& f) { return Text(f.KDS_CustDisplay("3")); }, "false"},
      {"KDS_CustDisplay 1", [](TMainForm& f) { return Text(f.KDS_CustDisplay("1")); }, "false"},
      {"SelectSimpleView", [](TMainForm& f) { return Text(f.SelectSimpleView()); }, "false"},
      {"SimpleView", [](TMainForm& f) { return Text(f.SimpleView()); }, "false"},
      {"TenderPriceUpdate", [](TMainForm& f) { return Text(f.TenderPriceUpdate()); }, "false"},
      {"RoundUpCreditOnly", [](TMainForm& f) { return Text(f.RoundUpCreditOnly()); }, "false"},
      {"RoundUp", [](TMainForm& f) { return Text(f.RoundUp()); }, "false"},
      {"CashOnlyRounding", [](TMainForm& f) { return Text(f.CashOnlyRounding()); }, "true"},
      {"ForceLoyalty", [](TMainForm& f) { return Text(f.ForceLoyalty()); }, "false"},
      {"EnableMoneyDrop", [](TMainForm& f) { return Text(f.EnableMoneyDrop()); }, "false"},
      {"TipPrompt", [](TMainForm& f) { return Text(f.TipPrompt()); }, "false"},
      {"Prevent_Tip", [](TMainForm& f) { return Text(f.Prevent_Tip()); }, "false"},
      {"PreventPricePrompt", [](TMainForm& f) { return Text(f.PreventPricePrompt()); }, "false"},
      {"TakeOutOption", [](TMainForm& f) { return Text(f.TakeOutOption()); }, "false"},
      {"PerKg_InGrams", [](TMainForm& f) { return Text(f.PerKg_InGrams()); }, "false"},
      {"ShowTara_PerKg", [](TMainForm& f) { return Text(f.ShowTara_PerKg()); }, "false"},
      {"AutoClose_PerKg", [](TMainForm& f) { return Text(f.AutoClose_PerKg()); }, "false"},
      {"Print_ClientPayout", [](TMainForm& f) { return Text(f.Print_ClientPayout()); }, "true"},
      {"Read_Interswitch_Port", [](TMainForm& f) { return Text(f.Read_Interswitch_Port()); }, ""},
      {"ReadStockOrderBy", [](TMainForm& f) { return Text(f.ReadStockOrderBy()); }, "0"},
      {"ReadSendStockTake", [](TMainForm& f) { return Text(f.ReadSendStockTake()); }, "false"},
      {"ReadClientLinkSearchIndex", [](TMainForm& f) { return Text(f.ReadClientLinkSearchIndex()); }, "2"},
      {"SMSCustomerOrder", [](TMainForm& f) { return Text(f.SMSCustomerOrder()); }, "false"},
      {"SMSCustomerTotal", [](TMainForm& f) { return Text(f.SMSCustomerTotal()); }, "false"},
      {"RewardTenderCheck", [](TMainForm& f) { return Text(f.RewardTenderCheck()); }, "false"},
      {"ModTapNext", [](TMainForm& f) { return Text(f.ModTapNext()); }, "true"},
      {"TillUserPasswordCheck", [](TMainForm& f) { return Text(f.TillUserPasswordCheck()); }, "true"},
      {"DefaultPrintKitchen", [](TMainForm& f) { return Text(f.DefaultPrintKitchen()); }, "false"},
      {"KitchenPrompt", [](TMainForm& f) { return Text(f.KitchenPrompt()); }, "false"},
      {"KitchenPromptForce", [](TMainForm& f) { return Text(f.KitchenPromptForce()); }, "false"},
      {"VoskClientSearch", [](TMainForm& f) { return Text(f.VoskClientSearch()); }, "false"},
      {"BT_AutoUpload", [](TMainForm& f) { return Text(f.BT_AutoUpload()); }, "false"},
      {"BT_ImportUsers", [](TMainForm& f) { return Text(f.BT_ImportUsers()); }, "false"},
      {"BT_ImportYourInfo", [](TMainForm& f) { return Text(f.BT_ImportYourInfo()); }, "false"},
      {"Read_AutoSync", [](TMainForm& f) { return Text(f.Read_AutoSync()); }, "false"},
      {"Read_4CustProdName", [](TMainForm& f) { return Text(f.Read_4CustProdName()); }, "21"},
      {"InvoiceHeader", [](TMainForm& f) { return Text(f.InvoiceHeader()); }, "TAX INVOICE"},
      {"ForceVoskSync", [](TMainForm& f) { return Text(f.ForceVoskSync()); }, "false"},
      {"Read_FinYear", [](TMainForm& f) { return Text(f.Read_FinYear()); }, "2003"},
      {"Read_FinMonth", [](TMainForm& f) { return Text(f.Read_FinMonth()); }, "1"},
      {"Get_Slip_Logo", [](TMainForm& f) { return Text(f.Get_Slip_Logo()); }, ""},
      {"GetScalePath", [](TMainForm& f) { return Text(f.GetScalePath()); }, ""},
      {"GetReturnGoods", [](TMainForm& f) { return Text(f.GetReturnGoods()); }, "true"},
      {"GetNoCharge", [](TMainForm& f) { return Text(f.GetNoCharge()); }, "false"},
      {"GetNoChargeSticky", [](TMainForm& f) { return Text(f.GetNoChargeSticky()); }, "false"},
      {"ScanQtySticky", [](TMainForm& f) { return Text(f.ScanQtySticky()); }, "true"},
      {"CellLength",
       [](TMainForm& f) {
         // CellLength hands back two numbers through its reference parameters, so both are joined
         // into one text. They start at 0, and the expected "9,12" shows that both were set.
         int l = 0, u = 0;
         f.CellLength(l, u);
         return Text(l) + "," + Text(u);
       },
       "9,12"},
      {"Read_Q2B_Description", [](TMainForm& f) { return Text(f.Read_Q2B_Description()); }, "Room Charge"},
      {"ShowCountColumns", [](TMainForm& f) { return Text(f.ShowCountColumns()); }, "false"},
      {"QtyAdjuFromLocation", [](TMainForm& f) { return Text(f.QtyAdjuFromLocation()); }, "false"},
      {"SendOrderNewSale", [](TMainForm& f) { return Text(f.SendOrderNewSale()); }, "true"},
      {"Read_CReg_ID", [](TMainForm& f) { return Text(f.Read_CReg_ID()); }, "1"},
      {"Read_CRegLocation", [](TMainForm& f) { return Text(f.Read_CRegLocation()); }, "MAIN STORE"},
      {"Get_LabelPrinter", [](TMainForm& f) { return Text(f.Get_LabelPrinter()); }, ""},
      {"GetLabelFile", [](TMainForm& f) { return Text(f.GetLabelFile()); }, ""},
      {"GetLabelListFile", [](TMainForm& f) { return Text(f.GetLabelListFile()); }, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.read(Form), c.expected) << c.name;
  // If a read stored its default, the file would hold it from then on, and a later change of the
  // default would no longer reach this till.
  EXPECT_EQ(RegistryText(), "") << "reading writes nothing";
}

// The values the start-up and the screens read take the readers' defaults, also where the settings
// editor once showed another one.
TEST_F(RegistrySettingsTest, ValuesTheStartUpAndScreensReadKeepTheReadersDefaults) {
  // The table's text is compared, not a converted value, so "07" for CDraw\Data and "7" for
  // CDraw\USBData stay distinct. Slip\Vat with 15 and Calc\Options\VAT with 14 are separate
  // settings; changing one default leaves the other as it is.
  const struct {
    const char* section;
    const char* value;
    const char* expected;
  } cases[] = {
      {"General", "LogIn", "1"},
      {"General", "Multiple", "0"},
      {"General", "RemindSignIn", "1"},
      {"General", "CregID", "-1"},
      {"General", "ResetOrder", "1"},
      {"General", "SendDailyAt", "23:00:00"},
      {"General", "ResetOrder_date", "0"},
      {"CReg", "TotalPos", "right"},
      {"CReg", "Main", "0"},
      {"CReg", "ClearItems", "1"},
      {"CReg", "HideBPanel", "1"},
      {"CReg", "CentsToRound", "5"},
      {"Creg", "CheckOrderNum", "1"},
      {"Slip", "SlipNumber", "1"},
      {"Slip", "ShowScanBarcode", "1"},
      {"Slip", "Vat", "15"},
      {"Slip", "GlobalOrderNum", "1"},
      {"Slip", "kitchen4_name", "Bar 2"},
      {"TillMode", "getuser", "0"},
      {"TillMode", "UserInfo", "0"},
      {"TillMode", "IsTillMode", "1"},
      {"TillMode", "frames", "no"},
      {"CDraw", "Port", "COM1"},
      {"CDraw", "Port2", "COM3"},
      {"CDraw", "Data", "07"},
      {"CDraw", "USBData", "7"},
      {"CDraw", "OpenVia", "serial"},
      {"Scale", "Port3", "COM2"},
      {"Scale", "DP_Amount_2", "7"},
      {"Scale", "DP_UnitPrice_1", "21"},
      {"Float", "Amount", "0"},
      {"CompanyLogo", "Width", "500"},
      {"CompanyLogo", "AutoSize", "1"},
      {"Slip", "KDS_Old", "1"},
      {"Calc\\Options", "VAT", "14"},
      {"General", "SendDaily", "0"},
      {"CReg", "Round", "0"},
      {"CReg", "RoundUpCreditOnly", "0"},
      {"Slip", "TNum", "0"},
  };
  // Both sides are char pointers, so the check must compare characters; EXPECT_EQ would compare
  // addresses.
  for (const auto& c : cases)
    EXPECT_STREQ(RegSetting(c.section, c.value).Default, c.expected) << c.section << "\\" << c.value;
}

TEST_F(RegistrySettingsTest, StoredTextsReadByTheirType) {
  // Booleans read as integers: not 0 is true; anything else falls back to the default.
  const struct {
    const char* stored;
    bool roundUp;     // default false
    bool modTapNext;  // default true
  } booleans[] = {
      {"1", true, true},    {"0", false, false},   {"2", true, true}, {"-1", true, true},
      {"yes", false, true}, {"true", false, true}, {"", false, true}, {" 0 ", false, false},
  };
  // Each text is stored under two settings with opposite defaults, which tells a parsed value from
  // a fallback. "yes" gives false for RoundUp and true for ModTapNext, so each default applied. "
  // 0 " gives false for both, so the spaces are ignored and the 0 counts.
  for (const auto& c : booleans) {
    Reg.WriteString("CReg", "RoundUp", c.stored);
    Reg.WriteString("CReg", "ModTapNext", c.stored);
    EXPECT_EQ(Form.RoundUp(), c.roundUp) << "stored \"" << c.stored << "\"";
    EXPECT_EQ(Form.ModTapNext(), c.modTapNext) << "stored \"" << c.stored << "\"";
  }

  const struct {
    const char* stored;
    int expected;  // default 2
  } integers[] = {{"7", 7}, {"-3", -3}, {"abc", 2}, {"", 2}, {"1.5", 2}, {"99999999999", 2}};
  // A number has to be whole and fit an int: "1.5" is not cut to 1, and "99999999999", beyond 32
  // bits, is not clipped; both give the default 2. A stored -3 is passed on as it stands.
  for (const auto& c : integers) {
    Reg.WriteString("CReg", "ClientLinkIndex", c.stored);
    EXPECT_EQ(Form.ReadClientLinkSearchIndex(), c.expected) << "stored \"" << c.stored << "\"";
  }

  // A text that is there is read as it stands, even empty; a missing one gives the default.
  Reg.WriteString("Invoice", "Header", "");
  // The empty text must not turn into "TAX INVOICE", unlike an empty number above, which falls
  // back to its default.
  EXPECT_EQ(Form.InvoiceHeader(), "");
  Reg.WriteString("Invoice", "Header", "QUOTE");
  EXPECT_EQ(Form.InvoiceHeader(), "QUOTE");
  // Except the room-charge text, which is never blank.
  Reg.WriteString("Integration", "Q2BDescription", "   ");
  // Spaces alone count as blank here, so a test for an empty text would not be enough.
  EXPECT_EQ(Form.Read_Q2B_Description(), "Room Charge");
  Reg.WriteString("Integration", "Q2BDescription", "Charge to room");
  EXPECT_EQ(Form.Read_Q2B_Description(), "Charge to room");
}

TEST_F(RegistrySettingsTest, WritesStoreBooleansAsOneAndZeroAndNumbersAsDecimalText) {
  EXPECT_TRUE(Form.WriteBool_RegInfo("Creg", "CheckOrderNum", false));
  Form.SendStockTake(true);
  Form.SaveStockOrderBy(3);
  Form.SaveClientLinkSearchIndex(-1);
  Form.Write_FinYear(2025);
  Form.Write_FinMonth(3);
  Form.SaveShowCountColumns(true);
  Form.SaveScalePath("/srv/scale out");
  Form.Buttons_SetName("Upsell A");
  // Sections and keys stand in the order of their first write. STCountColumns is written after the
  // year values but still joins the section that already exists, rather than opening a second one.
  EXPECT_EQ(RegistryText(),
            "[Creg]\nCheckOrderNum=0\nSendStockTakeOnProcess=1\nStockViewOrderBy=3\nClientLinkIndex=-1\n"
            "STCountColumns=1\n"
            "[FinYear]\nYear=2025\nStartMonth=3\n"
            "[General]\nScaleOutPut=/srv/scale out\n"
            "[Buttons]\nUpsellButtons=Upsell A\n");

  // "Creg" and "CReg" are one section.
  EXPECT_FALSE(Form.GetBool_RegInfo("CReg", "CheckOrderNum", true));
  // The default passed is true, so a false result can only come from the stored 0 and shows that
  // it was found under another spelling.
  EXPECT_FALSE(Form.CReg_Global("creg", "checkordernum", true));
  EXPECT_TRUE(Form.ReadSendStockTake());
  EXPECT_EQ(Form.ReadStockOrderBy(), 3);
  EXPECT_EQ(Form.ReadClientLinkSearchIndex(), -1);
  EXPECT_EQ(Form.Read_FinYear(), 2025);
  EXPECT_EQ(Form.Read_FinMonth(), 3);
  EXPECT_TRUE(Form.ShowCountColumns());
  EXPECT_EQ(Form.GetScalePath(), "/srv/scale out");
  EXPECT_EQ(Form.Buttons_GetName(), "Upsell A");
  // A value another program writes is seen at the next read.
  platform::Registry(Home.RegistryFile()).WriteBool("CReg", "STCountColumns", false);
  // The form read true from the same key just before, so a value kept in memory would fail here.
  // The accessor has to go back to the file each time.
  EXPECT_FALSE(Form.ShowCountColumns());
}

TEST_F(RegistrySettingsTest, ClearUserForgetsTheUserUnlessAskForPassIsOn) {
  Form.The_UserID = 5;
  Form.The_User_GrantAccess = 7;
  // Clear_User reads AskForPass at each call, so a change takes effect without a new form. The
  // user and the access right are kept together or reset to 0 together.
  Reg.WriteBool("CReg", "AskForPass", true);
  Form.Clear_User();
  EXPECT_EQ(Form.The_UserID, 5);
  EXPECT_EQ(Form.The_User_GrantAccess, 7);
  Reg.WriteBool("CReg", "AskForPass", false);
  Form.Clear_User();
  EXPECT_EQ(Form.The_UserID, 0);
  EXPECT_EQ(Form.The_User_GrantAccess, 0);
}

// The default bounds 9 and 12 are themselves excluded, so 10 and 11 digits pass while 9 and 12
// fail. A single letter is enough to refuse a number of the right length.
TEST_F(RegistrySettingsTest, CellNumbersMustLieStrictlyBetweenTheBounds) {
  const struct {
    const char* input;
    bool valid;
  } cases[] = {{"0821234567", true},    {"08212345678", true}, {"082123456", false},
               {"082123456789", false}, {"08212x4567", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(Form.ValidCellNumber(c.input), c.valid) << c.input;
  // With bounds 3 and 6 only 4 or 5 digits pass, so the ten digits accepted above are now refused.
  Reg.WriteInteger("General", "CellLower", 3);
  Reg.WriteInteger("General", "CellUpper", 6);
  EXPECT_TRUE(Form.ValidCellNumber("1234"));
  EXPECT_FALSE(Form.ValidCellNumber("0821234567"));
}

TEST_F(RegistrySettingsTest, CustomerDisplayIsReadPerDisplayNumber) {
  // The display number becomes part of the value name, so "3" reads CustDisplay_3. Display 2 has
  // nothing stored and keeps the default, false.
  Reg.WriteBool("CReg", "CustDisplay_3", true);
  EXPECT_TRUE(Form.KDS_CustDisplay("3"));
  EXPECT_FALSE(Form.KDS_CustDisplay("2"));
}

TEST_F(RegistrySettingsTest, TillNumberComesFromTheRegistryElseTheTerminalSettingsFile) {
  // -1 means "not set": the terminal settings file decides, with 1 when it has no number either.
  Reg.WriteInteger("General", "CregID", -1);
  EXPECT_EQ(Form.Read_CReg_ID(), 1);
  // The file's 4 is used only because the registry still holds -1. The location is stored in lower
  // case and comes back in capitals, which code comparing locations must expect.
  Home.WriteFile("files/Settings.ini", "[CReg]\nCRegID=4\nLocation=back store\n");
  EXPECT_EQ(Form.Read_CReg_ID(), 4);
  EXPECT_EQ(Form.Read_CRegLocation(), "BACK STORE");
  // Treating 0 as unset would wrongly return the 4 from the file.
  Reg.WriteInteger("General", "CregID", 0);
  EXPECT_EQ(Form.Read_CReg_ID(), 0) << "a number in the registry wins, also 0 (no till)";

  // Set_CReg_ID writes both, in the file that is already there ("Settings.ini" is "settings.ini").
  Form.Set_CReg_ID(6, "Bar");
  EXPECT_EQ(Form.Read_CReg_ID(), 6);
  EXPECT_EQ(Form.Read_CRegLocation(), "BAR");
  EXPECT_EQ(Home.ReadFile("files/Settings.ini"), "[CReg]\nCRegID=6\nLocation=Bar\n");
  // The write must land in the existing file, or two files differing in case alone could disagree.
  // This check needs a file system that tells upper from lower case.
  EXPECT_FALSE(QFile::exists(Home.Path("files/settings.ini")));
  // The number goes to both places but the location only to the settings file, which keeps "Bar"
  // as given; the capitals are made on reading.
  EXPECT_EQ(RegistryText(), "[General]\nCregID=6\n");

  // An empty location reads as the default name, unlike an empty invoice header, which stays
  // empty.
  Form.Set_CReg_ID(6, "");
  EXPECT_EQ(Form.Read_CRegLocation(), "MAIN STORE");
}

TEST_F(RegistrySettingsTest, LabelAndCardTerminalSettingsGoToTheTerminalSettingsFile) {
  // The file starts with an unrelated section and a printer, so the comparison below shows that
  // the setters leave existing sections, keys and their order alone.
  Home.WriteFile("files/settings.ini", "[server]\nip=cloud.example\nport=211\n[Warehouse]\nPrinter=Zebra\n");
  EXPECT_EQ(Form.Get_LabelPrinter(), "Zebra");
  Form.Set_LabelFile("/labels/shelf.lbl");
  Form.Set_LabelListFile("/labels/list.lbl");
  EXPECT_EQ(Form.GetLabelFile(), "/labels/shelf.lbl");
  EXPECT_EQ(Form.GetLabelListFile(), "/labels/list.lbl");
  // The first text is stored as Terminal and the second as TJ_POS, though the file lists them the
  // other way round; swapping the two would still compile. The flags become Terminal_Active,
  // Terminal_TestMode and CashBackDefault, in that order.
  Form.Set_InnerTerminal("T-17", "POS-2", true, false, true);
  EXPECT_EQ(Home.ReadFile("files/settings.ini"),
            "[server]\nip=cloud.example\nport=211\n"
            "[Warehouse]\nPrinter=Zebra\nLabel=/labels/shelf.lbl\nLabel_List=/labels/list.lbl\n"
            "[Innervation]\nTJ_POS=POS-2\nTerminal=T-17\nTerminal_Active=1\nTerminal_TestMode=0\nCashBackDefault=1\n");
  // A copy in the registry would give these values a second place that could disagree with the
  // file.
  EXPECT_EQ(RegistryText(), "");
}

TEST_F(RegistrySettingsTest, WarnCregIdAsksForTheCashDrawerName) {
  testsupport::ScopedDialogs dialogs;
  // The expected message is set up before the call, since Warn_CregID shows it while it runs.
  dialogs->ExpectMessage("Please select the cash drawer name at step 4!");
  Form.Warn_CregID();
}

}  // namespace
