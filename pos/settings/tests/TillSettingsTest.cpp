// Page "3.2 : Settings" on the demo store: every value set on the page and read back by the till's own
// reader, this till's cash drawer and location, the upsell page, and till mode with its dedicated user.
#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <functional>

#include "platform/Clock.h"
#include "pos/core/RegistrySettings.h"
#include "pos/settings/TillSettings.h"
#include "pos/settings/tests/OptionsPageFixture.h"
#include "shared/UserCodeLimit.h"
#include "testsupport/LayoutCheck.h"

namespace {

using optionspage::OptionsPageTest;

// The fixture adds one reader to the shared page fixture: plain registry booleans go through
// RegReadBool, while other values are asked of MainForm, the terminal file or the database.
class TillSettingsTest : public OptionsPageTest {
protected:
  bool Reg(const char* section, const char* value) { return RegReadBool(platform::Registry(), section, value); }
};

// Each box of the page, flipped and saved, then flipped back and saved, is what the till reads.
TEST_F(TillSettingsTest, EveryBoxOfThePageIsWhatTheTillReads) {
  // The boxes that follow till mode are enabled only with it on.
  MainForm->FlagForTilMode = true;
  MainForm->userIDForTillMode = Sam;
  // Each row pairs a box's object name with a reader. The reader is a function, so it runs after
  // the save, not while the table is built. Most rows expect true for a ticked box from a stored
  // boolean. CostBox reads text instead: whatever is not "no" counts as ticked.
  const struct {
    const char* box;
    std::function<bool()> read;
  } cases[] = {
      // The price look-up reads its columns as these do, at its creation (pos/catalogue/Unit1.cpp).
      {"ViewAllBox", [this] { return Reg("CReg", "ViewAll"); }},
      {"AskBox", [] { return MainForm->Ask_Flag; }},
      {"cbTilUserPass", [] { return MainForm->TillUserPasswordCheck(); }},
      {"PStockBox", [this] { return Reg("PriceList", "StockCodes"); }},
      {"PDescBox", [this] { return Reg("PriceList", "Description"); }},
      {"PLocBox", [this] { return Reg("PriceList", "Location"); }},
      {"LinksBox", [this] { return Reg("PriceList", "Links"); }},
      {"chkQTYBox", [this] { return Reg("CReg", "ShowQTY"); }},
      {"chkRetailBox", [this] { return Reg("CReg", "ShowRetailPrice"); }},
      {"CostBox", [this] { return Scalar("select COST from YOURINFO where YOURKEY = 1").toString() != "no"; }},
      {"cbStockTakeShowInStock", [] { return MainForm->StockTakeShowInStock(); }},
      {"cbPriceSearchClose", [] { return MainForm->CloseAddProduct(); }},
      {"cbBTAutoUpload", [] { return MainForm->BT_AutoUpload(); }},
      {"cbBTUsersImport", [] { return MainForm->BT_ImportUsers(); }},
      {"cbBTYourInfo", [] { return MainForm->BT_ImportYourInfo(); }},
      // The tender reads these with the same names and defaults (pos/tender/TenderModelPress.cpp).
      {"cbPaymentReference", [] { return platform::Registry().ReadBool("CReg", "ForcePayReference", false); }},
      {"cbPRefVoucherOnly", [] { return platform::Registry().ReadBool("CReg", "FPRef_VoucherOnly", false); }},
      {"cbRef_TID", [] { return platform::Registry().ReadBool("CReg", "Ref_TID", false); }},
      {"cbRef_BankName", [] { return platform::Registry().ReadBool("CReg", "Ref_BankName", false); }},
      {"cbRef_Section", [] { return platform::Registry().ReadBool("CReg", "Ref_Section", false); }},
      {"cDeductQTYLocation", [] { return MainForm->QtyAdjuFromLocation(); }},
      {"cbButtonsRefresh", [] { return MainForm->Buttons_Upsell_AutoRefresh(); }},
      {"cbButtonsHomeScreen", [] { return MainForm->Buttons_UpsellHomeScreen(); }},
  };
  // Two rounds check both directions. A box that starts unticked must read true after the first
  // and false after the second, so a reader stuck on one value fails in one of them.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "flipped" : "flipped back");
    // Kept outside the block because the comparison runs when the form is already gone, which
    // leaves the stored values as the only source.
    QHash<QString, bool> set;
    {
      auto form = Shown();
      for (const auto& c : cases) {
        auto* box = form->findChild<QCheckBox*>(c.box);
        // A missing box ends the test here, since the next lines go through the pointer.
        ASSERT_NE(box, nullptr) << c.box;
        // setChecked also works on a disabled box, so without this check the flip would pass for a
        // box that nobody at the till could click.
        EXPECT_TRUE(box->isEnabled()) << c.box;
        box->setChecked(!box->isChecked());
        // The state is taken right after the flip. If flipping a later box changed this one, the
        // value read back would no longer match.
        set.insert(c.box, box->isChecked());
      }
      Save(*form);
    }
    for (const auto& c : cases) EXPECT_EQ(c.read(), set.value(c.box)) << c.box;
  }
}

TEST_F(TillSettingsTest, TheDrawerAndLocationAreThisTillsAndNoDrawerStoresOne) {
  ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION) values (-1, 1, 'BACK STORE')");
  // The new location is committed before the page opens, so it is there for a reader in another
  // transaction too.
  Commit();
  {
    auto form = Shown();
    // The list holds just the drawers of CREGNAME, with no blank line of its own. Having no drawer
    // is therefore index -1, which is used further down.
    EXPECT_EQ(form->CRNameBox->count(), Scalar("select count(*) from CREGNAME").toInt());
    EXPECT_EQ(form->CRNameBox->currentText(), "CDrawer01") << "a till without a number is cash register 1";
    EXPECT_EQ(form->LocBox->currentIndex(), -1) << "the main store is no listed location";
    // findText gives -1 for a name that is not listed. Nothing would then be selected, and the
    // number 3 expected below would not be stored.
    form->CRNameBox->setCurrentIndex(form->CRNameBox->findText("CDrawer03"));
    form->LocBox->setCurrentIndex(form->LocBox->findText("BACK STORE"));
    Save(*form);
  }
  EXPECT_EQ(MainForm->Read_CReg_ID(), 3);
  EXPECT_EQ(MainForm->Read_CRegLocation(), "BACK STORE");
  // The number and the location are kept in the terminal's file as well as where MainForm reads
  // them first, so both places are checked.
  EXPECT_EQ(TerminalFile("CReg", "CRegID"), "3");
  EXPECT_EQ(TerminalFile("CReg", "Location"), "BACK STORE");
  // The registry's number goes first; the file alone also gives it.
  platform::Registry().WriteInteger("General", "CregID", -1);
  // With -1 in the registry the 3 can only have come from the file.
  EXPECT_EQ(MainForm->Read_CReg_ID(), 3);
  {
    // The page is opened while the registry still holds -1, so it too has to find the drawer by
    // the file's number.
    auto form = Shown();
    EXPECT_EQ(form->CRNameBox->currentText(), "CDrawer03");
    EXPECT_EQ(form->LocBox->currentText(), "BACK STORE");
    // No drawer chosen, and the location cleared.
    form->CRNameBox->setCurrentIndex(-1);
    form->Button15->click();
    EXPECT_EQ(form->LocBox->currentIndex(), -1);
    Save(*form);
  }
  // Choosing no drawer stores 1, the same number that a till without one reads as. The old 3 must
  // not survive in either place.
  EXPECT_EQ(MainForm->Read_CReg_ID(), 1);
  EXPECT_EQ(TerminalFile("CReg", "CRegID"), "1");
  // An empty location reads as the main store, which is why the page showed no selection for it at
  // the start.
  EXPECT_EQ(MainForm->Read_CRegLocation(), "MAIN STORE");
}

TEST_F(TillSettingsTest, TheUpsellCaptionStoresItsButtonPageOrZero) {
  const QString caption =
      Scalar("select first 1 CAPTION from BUTTONS where NAME like 'Select%' order by BID").toString();
  // The filter and order are those of the caption query, so both values come from the same row.
  const int bid = Scalar("select first 1 BID from BUTTONS where NAME like 'Select%' order by BID").toInt();
  // An empty caption would turn the first and last cases into the empty case, which expects page 0
  // and not the button's key.
  ASSERT_FALSE(caption.isEmpty());
  // The caption is found whatever its case. Unknown or empty text gives page 0, and the exact
  // caption comes last to show that a page is stored again after a 0.
  const struct {
    QString typed;
    int page;
  } cases[] = {{caption.toLower(), bid}, {"No Such Page", 0}, {"", 0}, {caption, bid}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // The 77 is put back before each case, so a save that leaves the page number alone shows up
    // instead of passing on the previous case's result.
    platform::Registry().WriteInteger("Buttons", "UpsellButtonPage", 77);
    auto form = Shown();
    form->edtButtonsRefresh->setText(c.typed);
    Save(*form);
    // The text is kept as typed even when no page answers to it: "No Such Page" is stored beside
    // page 0, and the lower-case caption stays in lower case.
    EXPECT_EQ(MainForm->Buttons_GetName(), c.typed);
    EXPECT_EQ(MainForm->Buttons_GetPage(), c.page);
  }
}

// One form goes through cancelled, not found and found in turn, so each step starts from the state
// the last one left. A second form then reads what was stored.
TEST_F(TillSettingsTest, TillModeFindsTheUserByCodeOrLeavesItOff) {
  const QString staffAgain =
      "Staff still need to enter there Password and T-NUMBERS to gain access to the cash register.";
  const QString removes = "This will remove the Password and T-NUMBER prompt.";
  // The default "<absent>" tells a value that was never written from one written as "0" or left
  // empty.
  const auto stored = [] {
    return std::pair(platform::Registry().ReadString("TillMode", "IsTillMode", "<absent>"),
                     platform::Registry().ReadString("TillMode", "UserInfo", "<absent>"));
  };
  // The show ticks nothing and asks nothing: till mode is off.
  auto form = Shown();
  EXPECT_FALSE(form->TillBox->isChecked());
  EXPECT_EQ(form->UserEdit->text(), "No User selected");
  EXPECT_FALSE(form->AskBox->isEnabled());
  EXPECT_FALSE(form->ViewAllBox->isEnabled());

  {
    SCOPED_TRACE("cancelled");
    testsupport::ScopedDialogs dialogs;
    // The empty optional stands for a cancelled prompt. The box then unticks itself, and that
    // brings the same closing message as unticking it by hand.
    dialogs->ExpectMessage(removes).ExpectInput("Please enter the password!", std::nullopt).ExpectMessage(staffAgain);
    form->TillBox->click();
    // Index 1 is the prompt, as the message about the removal came first at index 0.
    EXPECT_TRUE(dialogs->ShownDialogs()[1].password) << "the code is typed hidden";
    EXPECT_FALSE(form->TillBox->isChecked());
    EXPECT_FALSE(MainForm->FlagForTilMode);
    EXPECT_EQ(stored().first, "0");
  }
  {
    SCOPED_TRACE("not found");
    testsupport::ScopedDialogs dialogs;
    // The stored form of Sam's code is no code.
    const QString storedForm = Scalar("select USERKEY from USERS where USERID = ?", {Sam}).toString();
    // The text of USERKEY finds nobody, while 1234 finds Sam below, so what is typed is not
    // compared with the column as it stands.
    dialogs->ExpectMessage(removes)
        .ExpectInput("Please enter the password!", storedForm)
        .ExpectMessage("Password could not be found")
        .ExpectMessage(staffAgain);
    form->TillBox->click();
    EXPECT_FALSE(form->TillBox->isChecked());
    EXPECT_EQ(form->UserEdit->text(), "No User selected");
    EXPECT_FALSE(MainForm->FlagForTilMode);
    EXPECT_EQ(stored().first, "0");
  }
  {
    SCOPED_TRACE("found");
    testsupport::ScopedDialogs dialogs;
    // Only two dialogs are expected here: the box stays ticked, so the closing message about
    // passwords does not come.
    dialogs->ExpectMessage(removes).ExpectInput("Please enter the password!", QString("1234"));
    form->TillBox->click();
    EXPECT_TRUE(form->TillBox->isChecked());
    EXPECT_EQ(form->UserEdit->text(), "Sam");
    EXPECT_TRUE(MainForm->FlagForTilMode);
    EXPECT_EQ(MainForm->userIDForTillMode, Sam);
    EXPECT_EQ(stored(), std::pair(QString("1"), QString::number(Sam)));
    EXPECT_TRUE(form->AskBox->isEnabled());
    EXPECT_TRUE(form->ViewAllBox->isEnabled());
    // Ticked but not saved, so the page has a change pending when it is cancelled next.
    form->AskBox->setChecked(true);
  }
  {
    SCOPED_TRACE("cancel keeps the box's writing");
    testsupport::ScopedDialogs dialogs;
    // The till mode box stored its values when it was clicked, not on saving, so leaving the page
    // this way does not undo them.
    form->BitBtn1->click();
    EXPECT_EQ(stored().first, "1");
  }
  {
    SCOPED_TRACE("shown again: the stored state, nothing asked");
    testsupport::ScopedDialogs dialogs;
    auto again = Shown();
    EXPECT_TRUE(again->TillBox->isChecked());
    EXPECT_EQ(again->UserEdit->text(), "Sam");
    // Filling the page ticks the box from the stored state. If that went the way of a click, it
    // would ask for the code each time the page opened.
    EXPECT_TRUE(dialogs->ShownDialogs().empty());
    // This trace is added to the one above, so a failure from here on names both.
    SCOPED_TRACE("unticked");
    dialogs->ExpectMessage(staffAgain);
    // Ticked first, so that clearing it along with till mode is a visible change.
    again->AskBox->setChecked(true);
    again->TillBox->click();
    EXPECT_FALSE(again->AskBox->isChecked());
    EXPECT_FALSE(again->AskBox->isEnabled());
    EXPECT_EQ(again->UserEdit->text(), "No User selected");
    EXPECT_FALSE(MainForm->FlagForTilMode);
    EXPECT_EQ(stored().first, "0");
    Save(*again);
  }
  // The cleared box has to reach both the running flag and the registry through the save.
  EXPECT_FALSE(MainForm->Ask_Flag);
  EXPECT_FALSE(RegReadBool(platform::Registry(), "Slip", "AskNumber"));
}

// Codes guessed in the till-mode box count against the till's limit as at the code prompt: the sixth wrong
// code is answered with the lock-out, and so is even the right code until the wait is over.
TEST_F(TillSettingsTest, SixWrongCodesInTheTillModeBoxLockOutAsTheCodePromptDoes) {
  // The clock stands still during the guesses, so the wait runs out only when the test advances
  // it, however long the test takes.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
  const QString removes = "This will remove the Password and T-NUMBER prompt.";
  const QString staffAgain =
      "Staff still need to enter there Password and T-NUMBERS to gain access to the cash register.";
  auto form = Shown();
  // Makes one attempt and expects four dialogs in order: the warning, the prompt, the given answer
  // and the closing message. The box must end up unticked.
  const auto guess = [&](const QString& code, const QString& answer) {
    testsupport::ScopedDialogs dialogs;
    // Left off again, the box says so as when it is unticked.
    dialogs->ExpectMessage(removes)
        .ExpectInput("Please enter the password!", code)
        .ExpectMessage(answer)
        .ExpectMessage(staffAgain);
    form->TillBox->click();
    // Nothing may be left pending, or an expected dialog that never came would go unnoticed.
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_FALSE(form->TillBox->isChecked());
  };
  // One text serves both locked-out attempts: no time passes between them, so the full first wait
  // is still to run.
  const QString lockedOut = TUserCodeLimit::LockedOutText(TUserCodeLimit::kFirstWaitSeconds);
  // The codes 901 to 905 are the five wrong ones that still get the ordinary answer; 906 is the
  // sixth.
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    guess(QString("90%1").arg(i), "Password could not be found");
  }
  guess("906", lockedOut);
  guess("1234", lockedOut);
  EXPECT_FALSE(MainForm->FlagForTilMode);
  // Once the wait is over the right code is taken.
  platform::Clock::Advance(TUserCodeLimit::kFirstWaitSeconds * 1000);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(removes).ExpectInput("Please enter the password!", QString("1234"));
    form->TillBox->click();
  }
  EXPECT_TRUE(form->TillBox->isChecked());
  EXPECT_EQ(MainForm->userIDForTillMode, Sam);
  // The clock is shared by the whole program, so later tests would run on the fixed time without
  // this. An ASSERT earlier in the test would return before reaching it.
  platform::Clock::Reset();
}

TEST_F(TillSettingsTest, ThePageFitsAndLeavesItsPicture) {
  ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION) values (-1, 1, 'BACK STORE')");
  Commit();
  // Till mode and the upsell caption are set before the page is shown, so the picture has the
  // dependent boxes enabled and the caption filled in.
  MainForm->FlagForTilMode = true;
  MainForm->userIDForTillMode = Sam;
  platform::Registry().WriteString("Buttons", "UpsellButtons", "Top Sellers");
  auto form = Shown();
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  // The form is hidden while it changes screens and shown again afterwards, so it is laid out on
  // the small screen.
  form->hide();
  form->setScreen(screen);
  form->move(screen->availableGeometry().topLeft());
  form->show();
  form->PageControl1->setCurrentIndex(options::pgSettings2);
  // Pending layout and paint events are handled first, so the fit is measured and the picture
  // taken from the finished page.
  QCoreApplication::processEvents();
  EXPECT_TRUE(testsupport::Fits(*form));
  testsupport::Screenshot(*form, "ProgramOptions-3.2-1024x768");
  testsupport::ScopedDialogs dialogs;
  form->BitBtn1->click();
}

}  // namespace
