// The settings page and settings.ini: defaults, the switches and the port rules.
#include "testsupport/SilentPort.h"
#include "warehouse/tablet/TabletServices.h"
#include "warehouse/tests/WarehouseFixture.h"

namespace {

using Form = warehouse::TTabbedwithNavigationForm;

// The fixture adds nothing of its own; it names the suite and serves as the base of
// TabletSettingsTest below, which needs a real tablet database.
class SettingsTest : public whtest::WarehouseTest {};

// Leaves an edit as the user does: its text typed, then the focus moves on.
void Leave(QLineEdit* edit, const QString& text) {
  // QLineEdit::setText never emits editingFinished, so the signal is emitted by hand. Without it
  // the rules that run on leaving an edit would not be exercised.
  edit->setText(text);
  emit edit->editingFinished();
}

TEST_F(SettingsTest, DefaultsAndRulesOfTheSettingsPage) {
  // act may be left empty when a case is about start-up alone; check is called without a test, so
  // each case must supply one.
  struct RCase {
    const char* name;
    const char* ini;
    std::function<void(Form&)> act;
    std::function<void(Form&, SettingsTest&)> check;
  };
  const std::vector<RCase> cases{
      {"a fresh device", "", {},
       [](Form& f, SettingsTest& t) {
         EXPECT_EQ(f.edtPORT->text(), "210");
         EXPECT_EQ(f.edtPORTVosk->text(), "211");
         EXPECT_EQ(f.edtIPVosk->text(), warehouse::DefaultCloudHost());
         EXPECT_EQ(f.Settings.GetLocation(), "Main Store");
         EXPECT_EQ(f.Settings.GetUserID(), -1);
         EXPECT_TRUE(f.cbVoskSync->isChecked());
         EXPECT_FALSE(f.cbPOSSync->isChecked());
         EXPECT_EQ(t.Ini("Server", "PORT"), "<none>") << "nothing is written at start";
       }},
      {"a location of blanks", "[Location]\nName=   \n", {},
       [](Form& f, SettingsTest&) {
         // The chooser keeps the blanks it was given; the fallback to "Main Store" shows in what
         // GetLocation returns, not on the page.
         EXPECT_TRUE(f.ComboBox3->currentText().trimmed().isEmpty());
         EXPECT_EQ(f.Settings.GetLocation(), "Main Store");
       }},
      {"a location", "[Location]\nName=Back Store\n[UserLocal]\nName=Ann Lee\nUserID=7\n", {},
       [](Form& f, SettingsTest&) {
         EXPECT_EQ(f.Settings.GetLocation(), "Back Store");
         EXPECT_EQ(f.Settings.GetUserID(), 7);
         EXPECT_EQ(f.ComboBox2->currentText(), "Ann Lee");
       }},
      {"PrintWhenAdd \"Yes\" is off", "[AppSettings]\nPrintWhenAdd=Yes\nGRV=yes\nQuantityAsk=1\n", {},
       [](Form& f, SettingsTest&) {
         // The value is compared by case: "yes" turns Switch3 on, while "Yes" leaves Switch2 off.
         // The "1" in QuantityAsk does not turn Switch1 on either.
         EXPECT_FALSE(f.Switch2->isChecked());
         EXPECT_TRUE(f.Switch3->isChecked());
         EXPECT_FALSE(f.Switch1->isChecked());
       }},
      {"POSSync on turns VoskSync off", "", [](Form& f) { f.cbPOSSync->click(); },
       [](Form& f, SettingsTest& t) {
         // From the defaults, VoskSync on and POSSync off, one click changes both boxes and writes
         // both keys. A change that saved just the clicked box would leave the file with two ones.
         EXPECT_FALSE(f.cbVoskSync->isChecked());
         EXPECT_EQ(t.Ini("Settings", "VoskSync"), "0");
         EXPECT_EQ(t.Ini("Settings", "POSSync"), "1");
       }},
      {"VoskSync off turns POSSync on", "", [](Form& f) { f.cbVoskSync->click(); },
       [](Form& f, SettingsTest& t) {
         // Switching one off must switch the other on, so that the two are never both off after a
         // click.
         EXPECT_TRUE(f.cbPOSSync->isChecked());
         EXPECT_EQ(t.Ini("Settings", "VoskSync"), "0");
         EXPECT_EQ(t.Ini("Settings", "POSSync"), "1");
       }},
      {"swSaveIP off: the device's address, IP not written", "[Server]\nIP=10.0.0.9\n",
       [](Form& f) { Leave(f.edtIP, "10.1.1.1"); },
       [](Form& f, SettingsTest& t) {
         // Leaving one edit saves the whole server group: both ports and the cloud address appear
         // although nobody typed them. IP alone keeps its old value, because SavedIP is not "yes"
         // in this file.
         EXPECT_EQ(t.Ini("Server", "IP"), "10.0.0.9");
         EXPECT_EQ(t.Ini("Server", "PORT"), "210");
         EXPECT_EQ(t.Ini("Server", "PORT_Vosk"), "211");
         EXPECT_EQ(t.Ini("Server", "IP_Vosk"), warehouse::DefaultCloudHost());
         (void)f;
       }},
      {"swSaveIP on: the saved address, written", "[AppSettings]\nSavedIP=yes\n[Server]\nIP=10.0.0.9\n",
       [](Form& f) {
         // This check stands in act because it must see the address as loaded; Leave replaces it
         // on the next line.
         EXPECT_EQ(f.edtIP->text(), "10.0.0.9");
         Leave(f.edtIP, "10.1.1.1");
       },
       [](Form&, SettingsTest& t) { EXPECT_EQ(t.Ini("Server", "IP"), "10.1.1.1"); }},
      {"a blank port saves nothing", "", [](Form& f) { Leave(f.edtPORT, ""); },
       [](Form& f, SettingsTest& t) {
         // Blank and invalid are different cases. A blank edit stays blank and writes nothing,
         // while "abc" in the next case is replaced by the default both on the page and in the
         // file.
         EXPECT_EQ(f.edtPORT->text(), "");
         EXPECT_EQ(t.Ini("Server", "PORT"), "<none>");
       }},
      {"\"abc\" becomes 210", "", [](Form& f) { Leave(f.edtPORT, "abc"); },
       [](Form& f, SettingsTest& t) {
         EXPECT_EQ(f.edtPORT->text(), "210");
         EXPECT_EQ(t.Ini("Server", "PORT"), "210");
       }},
      {"a port is saved as typed", "", [](Form& f) { Leave(f.edtPORT, "8210"); },
       [](Form&, SettingsTest& t) { EXPECT_EQ(t.Ini("Server", "PORT"), "8210"); }},
      {"a cloud port that is no number becomes 211", "", [](Form& f) { Leave(f.edtPORTVosk, "x1"); },
       [](Form& f, SettingsTest& t) {
         // Each port edit falls back to its own default: 211 for the cloud, 210 for the other one.
         EXPECT_EQ(f.edtPORTVosk->text(), "211");
         EXPECT_EQ(t.Ini("Server", "PORT_Vosk"), "211");
       }},
      {"the three switches of the till", "",
       [](Form& f) {
         // All three start off with an empty file, so one click each must turn them on. Two are
         // checked through the getters and the third through its key.
         f.Switch5->click();
         f.Switch6->click();
         f.Switch7->click();
       },
       [](Form& f, SettingsTest& t) {
         EXPECT_TRUE(f.Settings.GetPrinterActive());
         EXPECT_TRUE(f.Settings.GetAskReference());
         EXPECT_EQ(t.Ini("Settings", "RealTimeSync"), "1");
       }},
      {"\"Clear\" leaves \"Main Store\"", "[Location]\nName=Back Store\n", [](Form& f) { f.SpeedButton21->click(); },
       [](Form& f, SettingsTest& t) {
         EXPECT_EQ(f.ComboBox3->count(), 0);
         EXPECT_EQ(t.Ini("Location", "Name"), "");
         EXPECT_EQ(f.Settings.GetLocation(), "Main Store");
       }},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The form of the previous case was destroyed at the end of its pass and saved its page on
    // closing, so the file must go before this case writes its own. Otherwise one case's ports
    // would leak into the next.
    QFile::remove(Doc("settings.ini"));
    WriteSettings(c.ini);
    auto form = Start();
    // Calling an empty std::function throws std::bad_function_call, so cases without an action are
    // skipped here.
    if (c.act) c.act(*form);
    c.check(*form, *this);
  }
}

TEST_F(SettingsTest, WithoutSaveTheAddressShownIsTheDevicesOwn) {
  // SavedIP is absent, which counts as off: the address in the file is ignored in favour of the
  // one the device has now.
  WriteSettings("[Server]\nIP=10.0.0.9\n");
  auto form = Start();
  EXPECT_EQ(form->edtIP->text(), warehouse::GetLocalIP());
}

TEST_F(SettingsTest, TheAppSwitchesAndThePageAreKeptAtClose) {
  {
    // The form lives in this inner block so that it is closed before the file is read below. The
    // click is checked inside the block, since it must be saved without waiting for the close.
    auto form = Start();
    form->Switch2->click();
    form->edtVAT->setText("15");
    // No editingFinished is emitted here, so 9210 can reach the file only through the save at
    // close.
    form->edtPORT->setText("9210");  // not yet left
    EXPECT_EQ(Ini("AppSettings", "PrintWhenAdd"), "yes") << "a click saves at once";
  }
  EXPECT_EQ(Ini("AppSettings", "GRVVAT"), "15");
  // GRV was never touched, yet it is written: closing saves the state of the switches, not just
  // the changes. IP stays absent because saving the address is off.
  EXPECT_EQ(Ini("AppSettings", "GRV"), "no");
  EXPECT_EQ(Ini("Server", "PORT"), "9210");
  EXPECT_EQ(Ini("Server", "IP"), "<none>");
}

TEST_F(SettingsTest, ThePaymentKeyIsKeptScrambledAndAnOldPlainKeyStillRead) {
  // A key stored in plain text by hand must load unchanged, so reading has to accept both forms.
  WriteSettings("[Settings]\nMoveKey=plain-key-42\nMoveDevice=DEV1\n");
  auto form = Start();
  EXPECT_EQ(form->fMoveKey, "plain-key-42");
  EXPECT_EQ(form->edtMoveKey->echoMode(), QLineEdit::Password);
  EXPECT_EQ(form->fMoveDevice, "DEV1");
  form->edtMoveKey->setText("new-secret-77");
  form->edtMoveAddress->setText("192.168.1.50");
  form->Button10->click();
  // The raw bytes are searched, because a read through the settings class would return the key
  // already unscrambled. The old plain key must vanish too, while the address is kept readable.
  QFile f(Doc("settings.ini"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  EXPECT_FALSE(text.contains("new-secret-77"));
  EXPECT_FALSE(text.contains("plain-key-42"));
  EXPECT_TRUE(text.contains("MoveAddress=192.168.1.50"));
  EXPECT_EQ(form->fMoveKey, "new-secret-77") << "read back after the save";
  EXPECT_EQ(form->fMoveAddress, "192.168.1.50");
  // A second settings object has nothing but the file to work from, so this proves that the stored
  // form can be turned back into the key.
  EXPECT_EQ(warehouse::TWarehouseSettings(Doc("settings.ini")).ReadTerminalSettings().MoveKey, "new-secret-77");
}

TEST_F(SettingsTest, TheEpsonButtonsOnlySayWhatTheyAreFor) {
  auto form = Start();
  // The messages are queued before the clicks because each one is answered while its click is
  // still running.
  Dialogs->ExpectMessage("Used to setup EPSON TM M30 printer on Android")
      .ExpectMessage("Used to select EPSON TM M30 on Android")
      .ExpectMessage("Used to test EPSON TM M30 slip kick on Android");
  form->SpeedButton22->click();
  form->Button4->click();
  form->Button5->click();
}

TEST_F(SettingsTest, TheUserQuestionCancelDoesNothingAndNoWithoutATabletSaysSo) {
  WriteSettings(QString("[Server]\nIP=127.0.0.1\nPORT=%1\n[AppSettings]\nSavedIP=yes\n").arg(testsupport::ClosedPort()));
  auto form = Start();
  Dialogs->ExpectMessage("to check for Local user", platform::mrCancel)
      .ExpectMessage("to check for Local user", platform::mrNo)
      .ExpectMessage("User info error The tablet database is not connected");
  // The flag is raised by hand, so finding it false afterwards proves that the click handling
  // lowered it. The loop clicks twice: Cancel is the first answer and No the second.
  form->fSending = true;
  for (int i = 0; i < 2; ++i) form->SpeedButton19->click();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_TRUE(Services.runs.isEmpty());
  EXPECT_FALSE(form->fSending) << "a failed read is an answer like any other";
  // The form is never shown here, so isVisible would be false whatever happened. isVisibleTo asks
  // whether the indicator would show if the form did.
  EXPECT_FALSE(form->AniIndicator1->isVisibleTo(form.get()));
  // "Yes" asks the local server, here one that is not there.
  Dialogs->ExpectMessage("to check for Local user", platform::mrYes)
      .ExpectMessage("-201:Unable to reach the server.");
  form->SpeedButton19->click();
  // The click returns while the request is still under way, so the indicator is on. The wait below
  // keeps the event loop running until the failed answer hides it, for ten seconds at most.
  EXPECT_TRUE(form->AniIndicator1->isVisibleTo(form.get()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form->AniIndicator1->isVisibleTo(form.get()); }, 10000));
}

// The settings page over a real tablet file in the documents folder.
class TabletSettingsTest : public SettingsTest {
protected:
  // The folder is made first, since SQLite creates a missing file but not a missing folder. A
  // failed assertion here is fatal, so the test body does not run against a closed database.
  void SetUp() override {
    SettingsTest::SetUp();
    QDir().mkpath(Doc(""));
    Tablet.MakeTabletConnection(Doc("QueltoPosData.sqlite"));
    ASSERT_TRUE(Tablet.DM1.Connected());
  }
  // Runs the statement once per row, with the row's values bound to the question marks in order,
  // then commits them together.
  void Rows(const QString& sql, const QList<QVariantList>& rows) {
    for (const QVariantList& r : rows) Tablet.DM1.Exec(sql, r);
    Tablet.DM1.CommitWork();
  }
  QStringList Items(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
  }
  // A fixture member outlives the forms that the tests hold as locals, so the pointer passed to
  // Start stays valid until the form is gone.
  warehouse::TTabletServices Tablet;
};

TEST_F(TabletSettingsTest, TheLocationChooserListsTheTabletsLocationsAndSavesOnlyAPick) {
  WriteSettings("[Location]\nName=Front\n");
  auto form = Start(&Tablet);
  Dialogs->ExpectMessage("No location info found.");
  form->SpeedButton20->click();
  EXPECT_EQ(Items(form->ComboBox3), QStringList{"Front"}) << "nothing found leaves the chooser";

  // "Store B" is inserted twice with different TABLEID values, so four rows must give three
  // entries.
  Rows("insert into LOCATION (LOCATION, TABLEID) values (?, ?)",
       {{"Store B", 1}, {"Back Room", 1}, {"Store B", 2}, {"Annex", 3}});
  form->SpeedButton20->click();
  EXPECT_EQ(Items(form->ComboBox3), QStringList({"Annex", "Back Room", "Store B"})) << "distinct, sorted";
  EXPECT_EQ(form->ComboBox3->currentIndex(), -1) << "listed, none chosen";
  EXPECT_EQ(Ini("Location", "Name"), "Front") << "filling the list saves nothing";
  form->ComboBox3->hidePopup();
  // setCurrentIndex does not emit activated, which Qt keeps for a pick by the user, so the test
  // emits it. Saving hangs on that signal, which is why filling the list leaves "Front" in the
  // file. Index 1 of the sorted list is "Back Room".
  form->ComboBox3->setCurrentIndex(1);
  emit form->ComboBox3->activated(1);
  EXPECT_EQ(Ini("Location", "Name"), "Back Room");
  EXPECT_EQ(form->Settings.GetLocation(), "Back Room");
  form->SpeedButton21->click();
  EXPECT_EQ(form->ComboBox3->count(), 0);
  EXPECT_EQ(form->Settings.GetLocation(), "Main Store");

  // A tablet file that is gone says so; the chooser stays as it was.
  Tablet.DM1.DataModuleDestroy();
  Dialogs->ExpectMessage("The tablet database is not connected");
  form->SpeedButton20->click();
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(TabletSettingsTest, NoToTheUserQuestionFillsTheUserListFromTheTablet) {
  auto form = Start(&Tablet);
  // No staff yet: the tablet's own message.
  Dialogs->ExpectMessage("to check for Local user", platform::mrNo).ExpectMessage("No users was found");
  form->SpeedButton19->click();
  EXPECT_EQ(Dialogs->Pending(), 0u);

  // The rows go in with ids 9 and 4 and come back as 4 and 9, so the list follows neither the
  // insertion nor the names.
  Rows("insert into USERS (USERID, FIRSTNAME) values (?, ?)", {{9, "Ann Lee"}, {4, "Thandi Mokoena"}});
  form->fSending = true;
  Dialogs->ExpectMessage("to check for Local user", platform::mrNo);
  form->SpeedButton19->click();
  EXPECT_EQ(Items(form->ComboBox2), QStringList({"Thandi Mokoena", "Ann Lee"})) << "in the tablet's order";
  EXPECT_FALSE(form->fSending);
  EXPECT_FALSE(form->AniIndicator1->isVisibleTo(form.get()));
  form->ComboBox2->hidePopup();
  // The pick carries just the name; the form has to find the matching id, 9, and save both.
  emit form->ComboBox2->textActivated("Ann Lee");
  EXPECT_EQ(Ini("UserLocal", "Name"), "Ann Lee");
  EXPECT_EQ(Ini("UserLocal", "UserID"), "9");
}

}  // namespace
