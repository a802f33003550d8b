// Pages "3.1 : Settings" and "3.3 Settings", the tender form's boxes of page "8 Tender Types" and the
// tender switches of page "7. Integration" on the demo store: a fresh till shows what it reads and a save
// without edits changes none of it, every box read back by the till's own reader, the save rules of the
// pages, the boxes that move other boxes, the order numbers with the day-end reset, the cash-up program
// switch and the pages' pictures.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtWidgets/QRadioButton>
#include <QtTest/QTest>
#include <functional>

#include "cashup/MainU.h"
#include "platform/Clock.h"
#include "pos/cashup/tests/CashupDay.h"
#include "pos/core/RegistrySettings.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/sales/CashRounding.h"
#include "pos/settings/SetupSettings.h"
#include "pos/settings/tests/OptionsPageFixture.h"
#include "pos/tender/tests/TenderFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

namespace row = options::row;

// The main form with the programs it would start and the fingerprint reloads recorded.
class TSetupMainForm : public optionspage::TPageMainForm {
public:
  // The overrides below only record: no program is started and no template is loaded, and a test
  // reads the list and the counter afterwards. True tells the caller that the start succeeded.
  QStringList Started;
  int FingerPrintLoads = 0;
  bool StartProgram(const QString& pProgram, const QStringList&) override {
    Started << pProgram;
    return true;
  }
  void PopulateFingerPrint() override { ++FingerPrintLoads; }
};

// Asks the registry at each call instead of keeping a copy, so a reader built on it sees what the
// last save stored.
bool Reg(const char* section, const char* value) { return RegReadBool(platform::Registry(), section, value); }

class SetupSettingsTest : public optionspage::OptionsPageTest {
protected:
  void SetUp() override {
    OptionsPageTest::SetUp();
    // Swaps the fixture's main form for the recording one. MainForm is moved first, so it already
    // points to the new form when the assignment to Main lets go of whatever it held. Setup keeps
    // the derived type, which the tests need to reach the recorders.
    auto main = std::make_unique<TSetupMainForm>();
    Setup = main.get();
    MainForm = Setup;
    Main = std::move(main);
    // These are members of the form object, so they have to be set after the swap. The printer
    // list is scripted to keep the tests independent of the machine they run on. ShowScanBarcode
    // is an in-memory copy of a stored value, so a test that deletes the registry file must set it
    // again itself.
    MainForm->theApplocation = Home.Path("") + "/";
    MainForm->InstalledPrinters = [] { return QStringList{"Front Desk"}; };
    MainForm->ReadTaxRates();
    MainForm->FlagForTilMode = false;
    MainForm->userIDForTillMode = 0;
    MainForm->ShowScanBarcode = Reg("Slip", "ShowScanBarcode");
  }
  // Looks a control up by its object name, as a check box unless told otherwise. ASSERT_NE cannot
  // be used in a function that returns a value, so a missing control is recorded as a failure
  // under its name and null goes back to the caller.
  template <class T = QCheckBox>
  static T* Find(TProgramOptionForm& form, const char* name) {
    T* w = form.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  TSetupMainForm* Setup = nullptr;
};

// What the till itself reads for each box: its accessors, its in-memory copies and the screens' readers.
struct RReader {
  // The object name of the check box on the form; a renamed box makes Find fail with this name.
  const char* box;
  std::function<bool()> read;
};
// One list serves both the fresh-till test and the flip test, so a box added here is checked for
// its default as well as for both of its states. The lambdas hold the main form that was current
// at the call, so the list must be built after SetUp has put its own form in place.
std::vector<RReader> TillReaders() {
  TMainForm* m = MainForm;
  return {
      {"PowerBox", [m] { return m->start_POS; }},
      {"cbAttendence", [] { return Reg("TillMode", "Attendence"); }},
      {"chbInstance", [] { return Reg("General", "Multiple"); }},
      {"cbPassToClosePOS", [] { return Reg("CReg", "PassToClosePOS"); }},
      {"cbAllowNegativeSale", [] { return Reg("CReg", "AllowNegativeSale"); }},
      {"PasswordBox", [] { return Reg("CReg", "AskForPass"); }},
      {"chbOnscreenCredits", [m] { return m->DisplayOnScreenCredits(); }},
      {"TotalBox", [] { return platform::Registry().ReadString("CReg", "TotalPos", "<absent>") == "left"; }},
      {"chkShowCaseSize", [m] { return m->gShowCase; }},
      {"chkBatchTracking", [m] { return m->gBatchTracking; }},
      {"TTypeBox", [] { return Reg("CReg", "AllCash"); }},
      {"ClientBox", [] { return Reg("CReg", "Client"); }},
      {"cbCCPrompt", [] { return Reg("CReg", "CC_Prompt"); }},
      {"chDeliveryNote", [] { return Reg("CReg", "ShowDeliveryNote"); }},
      {"cbStickyQTYScan", [m] { return m->ScanQtySticky(); }},
      {"KeyPadBox", [m] { return m->ShowKeyPad; }},
      {"cbBtnInterfaceImage", [m] { return m->BtnInterfaceImage; }},
      {"cbDisableShortcuts", [m] { return m->DisableShortcuts; }},
      {"cbBiometrics", [m] { return m->UseFingerPrint; }},
      {"cbClientFinger", [m] { return m->Use_Client_FingerPrint; }},
      {"cbClientAccSale", [m] { return m->ClientBioAccSale(); }},
      // The sale's rounding reads these four; "Round off," is its round-up rule.
      {"RoundBox", [] { return RCashRoundingSettings::Read().Round; }},
      {"cbCashRound", [m] { return m->CashOnlyRounding(); }},
      {"cbRoundUp", [] { return RCashRoundingSettings::Read().RoundUp; }},
      {"cbRoundUp_CreditOnly", [] { return RCashRoundingSettings::Read().RoundUpCreditOnly; }},
      {"cbTips", [] { return Reg("Slip", "TipPayout"); }},
      {"cbTipsPrompt", [m] { return m->TipPrompt(); }},
      {"cbPreventTip", [m] { return m->Prevent_Tip(); }},
      {"TBox", [] { return Reg("Slip", "TNum"); }},
      {"cbKitchenPrompt", [m] { return m->KitchenPrompt(); }},
      {"cbKitchenPromptForce", [m] { return m->KitchenPromptForce(); }},
      {"cbDefaultKitchen", [m] { return m->DefaultPrintKitchen(); }},
      {"cbShowReturn", [m] { return m->GetReturnGoods(); }},
      {"cbNoCharge", [m] { return m->GetNoCharge(); }},
      {"cbNoChargeSticky", [m] { return m->GetNoChargeSticky(); }},
      {"cbTakeOut", [m] { return m->TakeOutOption(); }},
      {"cbPricePrompt", [m] { return m->PreventPricePrompt(); }},
      {"cbForceLoyalty", [m] { return m->ForceLoyalty(); }},
      {"cbHideLoyaltyKeyPad", [m] { return m->HideLoyaltyKeyPad(); }},
      {"cbSMSCustomerOrder", [m] { return m->SMSCustomerOrder(); }},
      {"cbSMSCustomerTotal", [m] { return m->SMSCustomerTotal(); }},
      {"SelectReturnBox", [m] { return m->ReturnToSelect(); }},
      // Page "3.3 Settings".
      {"cbModTapNext", [m] { return m->ModTapNext(); }},
      {"cbExitModifiers", [] { return Reg("CReg", "ExitModifiers"); }},
      {"cbCancelOrder", [m] { return m->PrintCancelOrder(); }},
      {"cbNewSaleSendOrder", [m] { return m->SendOrderNewSale(); }},
      {"cbOrderSplit", [] { return Reg("Slip", "OrderSplit"); }},
      {"cbSendOrderViaLS", [m] {
         // The two values are filled by reference and dropped here; only the returned switch
         // belongs to the box. The host and the port are compared separately in the tests.
         int port = 0;
         QString host;
         return m->GetOrderServer(port, host);
       }},
      {"cbOrderNumReset", [] { return Reg("General", "ResetOrder"); }},
      {"cbCUOutCashup", [m] { return m->ForceUserCashupClockOut(); }},
      {"cbMoneyDrop", [m] { return m->EnableMoneyDrop(); }},
      {"cbForceCashuPrint", [m] { return m->ForceClockoffCheck(); }},
      {"cbForceMoneyCount", [] { return Reg("General", "ForceMoneyCount"); }},
      {"cb_ExCashup", [] { return cashuptool::CashupAllowedHere(); }},
      {"cbForceStocktake", [m] { return m->ForceStocktake(); }},
      {"cbEmailCasup", [] { return Reg("CReg", "EmailCasup"); }},
      {"cbEmailSummary", [] { return Reg("CReg", "EmailSummary"); }},
      {"cbVariance", [] { return Reg("CReg", "EmailVariance"); }},
      {"cbVariancePrice", [] { return Reg("CReg", "EmailPriceVariance"); }},
      {"cbBackupDaily", [] { return Reg("General", "BackupDaily"); }},
      // Page "8 Tender Types" and the tender switches of page "7. Integration".
      {"cbDisableCash", [m] { return m->DisableCash(); }},
      {"cbDisableCard", [m] { return m->DisableCard(); }},
      {"cbDisableAccount", [m] { return m->DisableAccount(); }},
      {"cbDisableVoucher", [m] { return m->DisableVoucher(); }},
      {"cbDisableCheque", [m] { return m->DisableCheque(); }},
      {"cbDisableEFT", [m] { return m->DisableEFT(); }},
      {"cbDisableSnapscan", [m] { return m->DisableSnapscan(); }},
      {"cbDisableZapper", [m] { return m->DisableZapper(); }},
      {"cbDisableRoomCharge", [m] { return m->DisableRoomCharge(); }},
      {"cbDisableCashGuard", [m] { return m->DisableCashGuard(); }},
      {"cbMTCChange", [m] { return m->MTCChange(); }},
      {"cbForceTenderAmount", [m] { return m->ForceTenderAmount(); }},
      {"cbLoyaltyPrompt", [m] { return m->LoyaltyPrompt(); }},
      {"cbSimpleView", [m] { return m->SimpleView(); }},
      {"cbSimpleViewSelectForm", [m] { return m->SelectSimpleView(); }},
      {"cbRewardTenderCheck", [m] { return m->RewardTenderCheck(); }},
      {"cbPriceUpdate", [m] { return m->TenderPriceUpdate(); }},
      {"cbDefaultRoomcharge", [] { return Reg("CReg", "DefaultRoomCharge"); }},
      {"cbPOSCashBack", [m] { return m->POSCashBack(); }},
      {"cbCardMaxMatchInv", [] { return Reg("CReg", "CardMaxMatchInv"); }},
  };
}

TEST_F(SetupSettingsTest, AFreshTillShowsWhatItReadsAndASaveWithoutEditsChangesNone) {
  // Turns the readers' answers, and the values that have no box, into one list of strings. Two
  // lists can then be compared in one step, and a difference shows up under its name, such as
  // "TBox=0" against "TBox=1".
  const auto read = [] {
    QStringList values;
    for (const RReader& r : TillReaders()) values << QString(r.box) + "=" + QString::number(r.read());
    int port = 0;
    QString host;
    MainForm->GetOrderServer(port, host);
    const RCashRoundingSettings rounding = RCashRoundingSettings::Read();
    QString prefix;
    values << QString("server %1:%2").arg(host).arg(port) << QString("step %1").arg(rounding.CentsToRound)
           << QString("main %1").arg(RegReadInteger(platform::Registry(), "CReg", "Main"))
           << QString("scan %1 buttons %2").arg(MainForm->ShowScanBarcode).arg(Reg("CReg", "ShowButons"))
           << QString("order %1 from %2").arg(MainForm->Table_Number(prefix, 0)).arg(RegReadInteger(platform::Registry(), "General", "OrderStartValue"))
           << "prefix " + prefix << QString("stock low %1").arg(MainForm->StockLow_B);
    return values;
  };
  // Taken before a form exists, so it holds what the till reads when nothing has been saved from
  // the page yet.
  const QStringList before = read();
  {
    auto form = Shown();
    // The page and the till each have to supply a value for a setting that is not stored. If their
    // defaults differed, the page would show one thing while the till did another, and an
    // untouched save would change the till.
    for (const RReader& r : TillReaders()) EXPECT_EQ(Find(*form, r.box)->isChecked(), r.read()) << r.box;
    // Rounding as the sale reads it, and the local server's address.
    EXPECT_FALSE(form->RoundBox->isChecked());
    EXPECT_EQ(form->edtRound->text(), "5");
    EXPECT_TRUE(Find(*form, "cbCashRound")->isChecked());
    EXPECT_TRUE(Find(*form, "cbTips")->isChecked());
    EXPECT_EQ(form->edtSendOrderIP->text(), "localhost");
    EXPECT_EQ(form->edtSendOrderPort->text(), "210");
    EXPECT_EQ(form->edtOrderStartValue->text(), "0");
    EXPECT_TRUE(Find<QRadioButton>(*form, "MainGScan")->isChecked());
    EXPECT_EQ(form->cbSetup->currentText(), "General Retail Setup");
    EXPECT_FALSE(form->StartBox->isChecked());
    EXPECT_FALSE(form->InvCheckBox->isEnabled());
    Save(*form);
  }
  // The save has written explicit values where there may have been none, so this shows that what
  // was written equals the defaults the till used before.
  EXPECT_EQ(read(), before);
  // And again from what the first save stored.
  {
    // The second form loads stored values instead of defaults, so this pass catches a value that
    // is written in one form and read back in another.
    auto form = Shown();
    Save(*form);
  }
  EXPECT_EQ(read(), before);
}

// Each box flipped and saved, then flipped back and saved, is what the till reads.
TEST_F(SetupSettingsTest, EveryBoxIsWhatTheTillReads) {
  // Starts both rounds from a till with nothing stored in the registry file.
  QFile::remove(Home.RegistryFile());
  // Two rounds take each box through both of its states. A single flip would miss a box whose
  // stored value is ignored in one direction, or a switch that is written only when ticked.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "flipped" : "flipped back");
    QHash<QString, bool> set;
    {
      auto form = Shown();
      for (const RReader& r : TillReaders()) {
        QCheckBox* box = Find(*form, r.box);
        ASSERT_NE(box, nullptr);
        // setChecked is used here because it emits toggled but not clicked, so the links that
        // follow a user's click stay out of the way. If one box moved another, the value noted for
        // an earlier box in the list would no longer hold at the save.
        box->setChecked(!box->isChecked());
        set.insert(r.box, box->isChecked());
      }
      Save(*form);
    }
    // Read after the form is gone, so the answers come from the registry or the main form's copies
    // and not from the controls.
    for (const RReader& r : TillReaders()) EXPECT_EQ(r.read(), set.value(r.box)) << r.box;
  }
}

TEST_F(SetupSettingsTest, TheTextsAndChoicesOfThePagesAreWhatTheTillReads) {
  // A start with the system stored by an older program is shown off and saved off.
  platform::Registry().WriteBool("TillMode", "win Startup", true);
  {
    auto form = Shown();
    // Shown off although the stored value is true; the save below then has to replace it with "0".
    EXPECT_FALSE(form->StartBox->isChecked());
    form->RoundBox->setChecked(true);
    form->edtRound->setText("50");
    form->edtSendOrderIP->setText("10.0.0.5");
    // The blanks around the number are typed on purpose: the save drops them, and both the till
    // and the reopened page give 8210.
    form->edtSendOrderPort->setText(" 8210 ");
    form->edtOrderPrefix->setText("KT");
    Find<QRadioButton>(*form, "MainGButtons")->setChecked(true);
    // Ticked together with the buttons radio, so that the buttons are both available and the sales
    // screen's first choice.
    form->ButtonBox->setChecked(true);
    Find(*form, "TotalBox")->setChecked(true);
    Save(*form);
  }
  EXPECT_EQ(platform::Registry().ReadString("TillMode", "win Startup", "<absent>"), "0");
  const RCashRoundingSettings rounding = RCashRoundingSettings::Read();
  EXPECT_TRUE(rounding.Round);
  EXPECT_EQ(rounding.CentsToRound, 50);
  int port = 0;
  QString host, prefix;
  MainForm->GetOrderServer(port, host);
  EXPECT_EQ(host, "10.0.0.5");
  EXPECT_EQ(port, 8210);
  MainForm->Table_Number(prefix, 0);
  EXPECT_EQ(prefix, "KT");
  EXPECT_EQ(RegReadInteger(platform::Registry(), "CReg", "Main"), 1) << "the sales screen opens on its buttons";
  EXPECT_EQ(platform::Registry().ReadString("CReg", "TotalPos", ""), "left");
  {
    auto form = Shown();
    // The setup name is not typed anywhere above; it follows from the saved choices, as a fresh
    // till shows "General Retail Setup".
    EXPECT_EQ(form->cbSetup->currentText(), "Food and Beverage Setup");
    EXPECT_TRUE(Find<QRadioButton>(*form, "MainGButtons")->isChecked());
    EXPECT_EQ(form->edtSendOrderPort->text(), "8210");
    Find(*form, "TotalBox")->setChecked(false);
    Save(*form);
  }
  // An unticked box is stored as the word "right", not as an empty or missing value.
  EXPECT_EQ(platform::Registry().ReadString("CReg", "TotalPos", ""), "right");
  // Any other stored side shows the box unticked.
  platform::Registry().WriteString("CReg", "TotalPos", "LEFT ");
  auto form = Shown();
  // The comparison is exact: "LEFT " differs from "left" in case and by a trailing blank, so it
  // does not count as left.
  EXPECT_FALSE(Find(*form, "TotalBox")->isChecked());
  testsupport::ScopedDialogs dialogs;
  form->BitBtn1->click();
}

// The save rules of the pages, one case each: what was typed, and what the till then reads, or the
// refusal with its message and nothing written.
TEST_F(SetupSettingsTest, TheSaveRulesOfThePages) {
  // A case with a refusal expects the message and an unchanged file, and leaves the stored list
  // empty. A case without one expects the form to close and each listed value to be in the
  // registry.
  struct RCase {
    const char* name;
    std::function<void(TProgramOptionForm&)> type;
    const char* refusal;  // nullptr: saved
    std::vector<std::tuple<const char*, const char*, const char*>> stored;
    const char* database = nullptr;
  };
  // Builds the step for a case that types into a single field. The lambda keeps the two pointers,
  // not copies of the text, so they must outlive the table; literals do.
  const auto text = [](const char* field, const char* typed) {
    return [field, typed](TProgramOptionForm& f) { f.findChild<QLineEdit*>(field)->setText(typed); };
  };
  // Unusable text is treated in two ways. Rounding refuses "5.0" and even "50 " with its trailing
  // blank, but takes a field of blanks alone as 10. The port and the start value do not refuse:
  // "21a" is stored as 210 and "x" as 0. A prefix loses its leading blank and is cut to four
  // characters, so "ABCDE" becomes "ABCD".
  const RCase cases[] = {
      {"no interface, default scan",
       [](TProgramOptionForm& f) {
         // With both interfaces off the sales screen would have nothing to show, so the save
         // switches the one chosen as default back on: ShowScanBarcode is stored as 1 and Main
         // stays 0.
         f.BarcodeBox->setChecked(false);
         f.ButtonBox->setChecked(false);
         f.findChild<QRadioButton*>("MainGScan")->setChecked(true);
       },
       nullptr, {{"Slip", "ShowScanBarcode", "1"}, {"CReg", "ShowButons", "0"}, {"CReg", "Main", "0"}}},
      {"buttons only",
       [](TProgramOptionForm& f) {
         // The radio buttons are left alone here, yet Main is stored as 1, because the buttons are
         // the only interface left to open on.
         f.BarcodeBox->setChecked(false);
         f.ButtonBox->setChecked(true);
       },
       nullptr, {{"Slip", "ShowScanBarcode", "0"}, {"CReg", "ShowButons", "1"}, {"CReg", "Main", "1"}}},
      {"rounding 50", text(row::RoundAmount, "50"), nullptr, {{"CReg", "CentsToRound", "50"}}},
      {"rounding 5.0", text(row::RoundAmount, "5.0"), "Only integer values is allowed for rounding - Step 3", {}},
      {"rounding 50 and a blank", text(row::RoundAmount, "50 "), "Only integer values is allowed for rounding - Step 3", {}},
      {"rounding blanks", text(row::RoundAmount, "   "), nullptr, {{"CReg", "CentsToRound", "10"}}},
      {"rounding 0 unticked",
       [](TProgramOptionForm& f) {
         // Zero is refused whether or not rounding is on, but by different checks: unticked gives
         // the general list of steps, ticked the message about auto rounding.
         f.RoundBox->setChecked(false);
         f.edtRound->setText("0");
       },
       "Rounding: Enter a value 5, 10, 50, 100 rounding - Step 3", {}},
      {"rounding 0 ticked",
       [](TProgramOptionForm& f) {
         f.RoundBox->setChecked(true);
         f.edtRound->setText("0");
       },
       "Auto rounding can not be set to 0", {}},
      {"prefix ABCDE", text(row::OrderPrefix, "ABCDE"), nullptr, {{"General", "OrderPrefix", "ABCD"}}},
      {"prefix with a blank first", text(row::OrderPrefix, " AB"), nullptr, {{"General", "OrderPrefix", "AB"}}},
      {"port 21a", text(row::SendOrderPort, "21a"), nullptr, {{"Slip", "SendOrderPort", "210"}}},
      {"port blank", text(row::SendOrderPort, " "), nullptr, {{"Slip", "SendOrderPort", "210"}}},
      {"start value 7", text(row::OrderStartValue, " 7"), nullptr, {{"General", "OrderStartValue", "7"}}},
      {"start value x", text(row::OrderStartValue, "x"), nullptr, {{"General", "OrderStartValue", "0"}}},
      {"start value blank", text(row::OrderStartValue, ""), nullptr, {{"General", "OrderStartValue", "0"}}},
      {"invoice check on a server database",
       [](TProgramOptionForm& f) {
         // The second tick is an ordinary edit that would be stored on its own; it shows that a
         // refusal over one box holds back the rest of the page too.
         f.InvCheckBox->setChecked(true);
         f.findChild<QCheckBox*>("cbTipsPrompt")->setChecked(true);
       },
       options::kInvoiceCheckCaption, {}, "\\\\server\\data\\store.fdb"},
      {"invoice check on this till's database", [](TProgramOptionForm& f) { f.InvCheckBox->setChecked(true); }, nullptr,
       {{"CReg", "InvCheck", "1"}}},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without stored values, so a value found at the end can only come from this
    // case.
    QFile::remove(Home.RegistryFile());
    // The database path is rewritten for each case, so the server path of one case does not leak
    // into the next. The temporary UTF-8 array lives until the end of the statement, long enough
    // for QString to copy it.
    Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + QString(c.database ? c.database : DbPath.toUtf8().constData()) + "\n");
    // This copy lives in the main form and is not reset by deleting the file; a previous case may
    // have switched it off.
    MainForm->ShowScanBarcode = true;
    auto form = Shown();
    c.type(*form);
    // Taken after the typing and right before the save, so anything written while the form opened
    // is not blamed on the save.
    const QString before = Home.ReadFile("registry/CR.ini");
    testsupport::ScopedDialogs dialogs;
    if (c.refusal) {
      dialogs->ExpectMessage(c.refusal);
      form->BitBtn2->click();
      EXPECT_TRUE(form->isVisible());
      EXPECT_EQ(Home.ReadFile("registry/CR.ini"), before) << "nothing is written";
      // Besides the message, this refusal unticks the box and turns to the page that holds it, so
      // the user sees what was rejected.
      if (c.database) {
        EXPECT_FALSE(form->InvCheckBox->isChecked());
        EXPECT_EQ(form->PageControl1->currentIndex(), options::pgSettings1);
      }
      form->BitBtn1->click();
    } else {
      form->BitBtn2->click();
      EXPECT_FALSE(form->isVisible()) << "the save was refused";
    }
    // The default "<absent>" keeps a missing value apart from an empty one or from "0".
    for (const auto& [section, value, stored] : c.stored)
      EXPECT_EQ(platform::Registry().ReadString(section, value, "<absent>"), stored) << section << "\\" << value;
  }
}

TEST_F(SetupSettingsTest, BoxesMoveOtherBoxesOnTheUsersClickOnly) {
  // Stored as a till could have them: the show moves none of them.
  platform::Registry r;
  // The values contradict what a click would produce: the buttons are the default but switched
  // off, and both AllCash and Client are on. If loading the page ran the click rules, the checks
  // after the show would fail.
  r.WriteInteger("CReg", "Main", 1);
  r.WriteBool("CReg", "ShowButons", false);
  r.WriteBool("CReg", "AllCash", true);
  r.WriteBool("CReg", "Client", true);
  MainForm->ShowScanBarcode = true;
  auto form = Shown();
  EXPECT_TRUE(Find<QRadioButton>(*form, "MainGButtons")->isChecked());
  EXPECT_TRUE(form->BarcodeBox->isChecked());
  EXPECT_FALSE(form->ButtonBox->isChecked());
  EXPECT_TRUE(form->TTypeBox->isChecked());
  EXPECT_TRUE(form->ClientBox->isChecked());
  // The user's clicks.
  form->PageControl1->setCurrentIndex(options::pgSettings1);
  QCoreApplication::processEvents();
  // The barcode box is ticked already, so choosing scan changes neither box here.
  Find<QRadioButton>(*form, "MainGScan")->click();
  EXPECT_TRUE(form->BarcodeBox->isChecked());
  EXPECT_FALSE(form->ButtonBox->isChecked());
  // Choosing the buttons exchanges the pair: the barcode box goes off and the button box on, so
  // the chosen default is available.
  Find<QRadioButton>(*form, "MainGButtons")->click();
  EXPECT_FALSE(form->BarcodeBox->isChecked());
  EXPECT_TRUE(form->ButtonBox->isChecked());
  // Client is still ticked, so this box may go off without touching the other.
  form->TTypeBox->click();
  EXPECT_FALSE(form->TTypeBox->isChecked());
  EXPECT_TRUE(form->ClientBox->isChecked());
  // This would leave both off, so the first box is ticked again: clearing the last of the two
  // moves the tick over.
  form->ClientBox->click();
  EXPECT_FALSE(form->ClientBox->isChecked());
  EXPECT_TRUE(form->TTypeBox->isChecked());
  // The boxes that were moved by clicks are saved just like those the user clicked himself, in the
  // registry and in the main form's copy.
  Save(*form);
  EXPECT_FALSE(MainForm->ShowScanBarcode);
  EXPECT_TRUE(Reg("CReg", "ShowButons"));
  EXPECT_TRUE(Reg("CReg", "AllCash"));
  EXPECT_FALSE(Reg("CReg", "Client"));
}

TEST_F(SetupSettingsTest, TheFingerprintTemplatesFollowTheirSwitches) {
  const struct {
    bool user, client;
    // A save with both switches off loads once and a save with either of them on loads twice;
    // having both on adds no third load.
    int loads;
  } cases[] = {{false, false, 1}, {true, false, 2}, {false, true, 2}, {true, true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("user %1 client %2").arg(c.user).arg(c.client).toStdString());
    auto form = Shown();
    Find(*form, "cbBiometrics")->setChecked(c.user);
    Find(*form, "cbClientFinger")->setChecked(c.client);
    // Set to zero after the form is open and right before the save, so only the loads made by the
    // save are counted.
    Setup->FingerPrintLoads = 0;
    Save(*form);
    EXPECT_EQ(Setup->FingerPrintLoads, c.loads);
    EXPECT_EQ(MainForm->UseFingerPrint, c.user);
    EXPECT_EQ(MainForm->Use_Client_FingerPrint, c.client);
  }
}

TEST_F(SetupSettingsTest, TheOrderNumbersAndTheDayEndReset) {
  platform::Registry r;
  r.WriteString("General", "OrderPrefix", "A");
  r.WriteInteger("Slip", "TableNumber", 41);
  {
    auto form = Shown();
    // The label joins the prefix and the stored number: "A" and 41 give A41.
    EXPECT_EQ(form->OrderNoLabel->text(), "Next Ord/T: A41");
    form->edtOrderStartValue->setText("100");
    Find(*form, "cbOrderNumReset")->setChecked(true);
    Save(*form);
  }
  const struct {
    bool reset;
    int expected;
  } cases[] = {{true, 100}, {false, 7}};
  // Both passes start from number 7, so the switch alone decides: with the reset the next number
  // is the start value 100 saved above, without it 7 remains.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reset ? "reset daily" : "no reset");
    r.WriteBool("General", "ResetOrder", c.reset);
    r.WriteInteger("Slip", "TableNumber", 7);
    // The reset is due.
    r.WriteString("General", "ResetOrder_date", "0");
    // Calls the timer's handler directly, so the test neither waits for the timer nor depends on
    // the time of day.
    MainForm->tmSummaryReportsTimer();
    QString prefix;
    // The 0 asks for the number without moving it on; the snapshots of the fresh till ask the same
    // way and must stay equal.
    EXPECT_EQ(MainForm->Table_Number(prefix, 0), c.expected);
  }
  // gen_id with a step of 0 reads a Firebird generator without advancing it. The 100 was set by
  // the pass with the reset, and the pass without one has left it there.
  EXPECT_EQ(Scalar("select gen_id(GEN_ORDERNUMBER, 0) from RDB$DATABASE").toInt(), 100);
}

TEST_F(SetupSettingsTest, TheCashupProgramRunsWhereTheSwitchIsOn) {
  // Puts a file of the program's name into the folder that theApplocation points to. Its content
  // does not matter, because StartProgram is overridden and only notes the name.
  Home.WriteFile("QueltoCashUp", "#!/bin/sh\n");
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    {
      auto form = Shown();
      Find(*form, "cb_ExCashup")->setChecked(on);
      Save(*form);
    }
    // The list belongs to the fixture and would otherwise carry a start from one pass to the next.
    Setup->Started.clear();
    MainForm->Run_Cashup();
    // Off must start nothing at all, even though the program file is present.
    EXPECT_EQ(Setup->Started.size(), on ? 1 : 0);
    // The stand-alone cash-up reads the same value.
    EXPECT_EQ(cashuptool::CashupAllowedHere(), on);
  }
}

TEST_F(SetupSettingsTest, ThePagesFitAndLeaveTheirPictures) {
  // Gives the order number label a prefix and a three-digit number, so the fit is measured with
  // text in it and not with an empty prefix.
  platform::Registry().WriteString("General", "OrderPrefix", "KT");
  platform::Registry().WriteInteger("Slip", "TableNumber", 214);
  auto form = Shown();
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  // The form is hidden while it changes screen, and moved as well, because setScreen alone does
  // not move a window between the screens of one virtual desktop.
  form->hide();
  form->setScreen(screen);
  form->move(screen->availableGeometry().topLeft());
  form->show();
  const struct {
    int page;
    const char* picture;
  } pages[] = {{options::pgSettings1, "ProgramOptions-3.1-1024x768"},
               {options::pgSettings3, "ProgramOptions-3.3-1024x768"},
               {options::pgTenderTypes, "ProgramOptions-8-TenderForm-1024x768"},
               {options::pgIntegration, "ProgramOptions-7-TenderOptions-1024x768"}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.picture);
    form->PageControl1->setCurrentIndex(p.page);
    // This page holds tabs of its own, so the inner one has to be brought forward too, or the
    // check would measure another tab.
    if (p.page == options::pgIntegration) form->IntegrationPages->setCurrentWidget(form->TenderOptionsTab);
    // Lets the page change and its layout finish before the form is measured and photographed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(*form));
    testsupport::Screenshot(*form, p.picture);
  }
  testsupport::ScopedDialogs dialogs;
  form->BitBtn1->click();
}

// The tender form as the page sets it: a card button disabled on the page is closed at the next PAY.
class SetupTenderTest : public tendertest::TenderTest {};

TEST_F(SetupTenderTest, DisableCardClosesTheTendersCardButton) {
  ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop', VAT = 15 where YOURKEY = 1");
  MainForm->CommitWork();
  // Disabled comes first, so the second pass also proves that unticking the box undoes a stored
  // switch, not just that a fresh till leaves the card open.
  for (const bool disabled : {true, false}) {
    SCOPED_TRACE(disabled ? "disabled" : "enabled");
    {
      TProgramOptionForm form;
      form.show();
      QCoreApplication::processEvents();
      form.findChild<QCheckBox*>("cbDisableCard")->setChecked(disabled);
      form.BitBtn2->click();
      ASSERT_FALSE(form.isVisible()) << "the save was refused";
    }
    Scan(1, 1);
    tender::TTenderModel& m = Open();
    EXPECT_EQ(m.Fields[tender::tCard].ReadOnly, disabled);
    // The cash field is the control: it has to stay open in both passes, so the switch closes the
    // card and not the whole tender.
    EXPECT_FALSE(m.Fields[tender::tCash].ReadOnly);
    // Clears the model before the next pass, so that pass does not go on with read-only flags from
    // this one.
    Model.reset();
  }
}

// The cash-up's e-mails as the page's triggers set them: a silent shift close sends the cash-up with its
// files only with "Email Cashup" on (a silent close prints none, so then nothing), and the day's summary
// only with "Email Summary Report" on.
struct RTriggers {
  bool cashup, summary;
  QStringList sent;
};

class SetupCashupTest : public backoffice::BackOfficeTest, public ::testing::WithParamInterface<RTriggers> {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    // The day's records and the changes to them are committed before the form is used, so other
    // transactions can see them as well.
    cashupday::WriteDay(Sql());
    ExecSql(Sql(), "delete from OPENTABLETEMP where OPENTABLEID in (109, 110)");
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop', VAT = 15 where YOURKEY = 1");
    Commit();
    Form->Set_CReg_ID(1, "MAIN STORE");
    // Stands in for the server: nothing is sent, and the message types are kept in the order in
    // which they were raised.
    Form->ServerNotify = [this](const TMainForm::RServerNotify& n) { Sent << n.MType; };
    Form->InstalledPrinters = [] { return QStringList(); };
    // Pins the clock to the end of the prepared shift, so the close does not depend on the real
    // date. It is a static setting, which is why TearDown releases it before the base class cleans
    // up.
    platform::Clock::SetFixed(cashupday::kShiftEnd);
  }
  void TearDown() override {
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  QStringList Sent;
};

TEST_P(SetupCashupTest, TheCashupsEmailsFollowThePagesTriggers) {
  const RTriggers& c = GetParam();
  {
    testsupport::ScopedDialogs dialogs;
    TProgramOptionForm form;
    form.show();
    QCoreApplication::processEvents();
    form.findChild<QCheckBox*>("cbEmailCasup")->setChecked(c.cashup);
    form.findChild<QCheckBox*>("cbEmailSummary")->setChecked(c.summary);
    form.BitBtn2->click();
    ASSERT_FALSE(form.isVisible()) << "the save was refused";
  }
  // The options form is closed and destroyed by now, so the shift close works from the settings it
  // saved.
  Form->The_UserID = 0;
  {
    testsupport::ScopedDialogs dialogs;
    Form->CloseShiftSilently();
  }
  // List equality covers order and number as well as content, so a message sent twice or in
  // another order fails too.
  EXPECT_EQ(Sent, c.sent);
}

INSTANTIATE_TEST_SUITE_P(Triggers, SetupCashupTest,
                         ::testing::Values(RTriggers{true, true, {"pos_summaryreport"}},
                                           RTriggers{false, false, {"pos_cashup"}},
                                           RTriggers{false, true, {"pos_cashup", "pos_summaryreport"}},
                                           RTriggers{true, false, {}}));

}  // namespace
