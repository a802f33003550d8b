// Pages "5. Other..." and "6. Client Terminal", the cell-number bounds and the FTP data dump on the demo
// store: each value read back by the till's own reader after a save, the stored texts the page turns into
// its choices, the FTP password never shown, the role and discovery actions and the set-up profiles.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtGui/QScreen>
#include <QtSql/QSqlQuery>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QUdpSocket>
#include <QtWidgets/QRadioButton>

#include "platform/AutoStart.h"
#include "pos/core/RegistrySettings.h"
#include "pos/settings/IntegrationSettings.h"
#include "pos/settings/SetupSettings.h"
#include "pos/settings/TerminalSettings.h"
#include "pos/settings/tests/OptionsPageFixture.h"
#include "shared/DMServerConnection.h"
#include "shared/FDConnection.h"
#include "shared/uEncrypt.h"
#include "testsupport/LayoutCheck.h"

namespace {

namespace row = options::row;

// Sets values on the options form, saves, and checks them where the till uses them: in the fields
// of MainForm and dmDBConnection, or in the registry text. Values to be loaded are written before
// the form is opened, and the form is opened again to check a second save. Handlers are called
// directly where a control is disabled or where setChecked alone would not run them. Other tests
// work against a second database on a loopback server, local TCP listeners and the setup file.
// Several tests end by clicking BitBtn1 under a ScopedDialogs object, which closes the form
// without going through Save.
QString Text(const char* section, const char* value) { return RegReadText(platform::Registry(), section, value); }

// Has no set-up of its own: tests open the form themselves, because some must first write what it
// loads.
class TerminalSettingsTest : public optionspage::OptionsPageTest {
protected:
  // Matches both object name and widget type, so line edits need the type spelled out. A failed
  // lookup is reported with EXPECT, since ASSERT works only in functions that return void.
  template <class T = QCheckBox>
  static T* Find(TProgramOptionForm& form, const char* name) {
    T* w = form.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Null is an ordinary answer here: the caller skips captions that have no box on the form.
  static QCheckBox* ByCaption(TProgramOptionForm& form, const QString& caption) {
    for (QCheckBox* b : form.findChildren<QCheckBox*>())
      if (b->text() == caption) return b;
    return nullptr;
  }
};

TEST_F(TerminalSettingsTest, SavedValuesReachTheTillsReaders) {
  auto form = Shown();
  Find(*form, row::ShowLogIn)->setChecked(false);
  Find(*form, row::AutoSync)->setChecked(true);
  Find(*form, row::RemindSignIn)->setChecked(false);
  Find(*form, "cbAutoLockPOS")->setChecked(true);
  Find(*form, row::Frames)->setChecked(true);
  Find(*form, "cbSendDaily")->setChecked(true);
  form->dpSendDaily->setTime(QTime(7, 30, 15));
  form->cbDoVoskVersionSync->setCurrentIndex(0);
  // Both bounds are exclusive. With 3 and 6, the four digits of "0821" pass, while three digits
  // and six digits are refused, which leaves lengths 4 and 5.
  Find<QLineEdit>(*form, row::CellLower)->setText("3");
  Find<QLineEdit>(*form, row::CellUpper)->setText("6");
  Find(*form, row::ClientTerminal)->setChecked(true);
  Save(*form);

  EXPECT_FALSE(RegReadBool(platform::Registry(), "General", "LogIn"));
  // A save must reach the running till as well as the registry: the flag is set and the timer
  // already runs, without a restart.
  EXPECT_TRUE(MainForm->fAutoSyncActive);
  EXPECT_TRUE(MainForm->Vosk_Sync_Timer->isActive());
  EXPECT_FALSE(MainForm->gAuto_Sign_In);
  EXPECT_TRUE(RegReadBool(platform::Registry(), "CReg", "AutoLockPOS"));
  // Frames is kept as the text "yes", not as a boolean, so the field and the registry are both
  // compared as text.
  EXPECT_EQ(MainForm->Frames, "yes");
  EXPECT_EQ(Text("TillMode", "frames"), "yes");
  EXPECT_TRUE(RegReadBool(platform::Registry(), "General", "SendDaily"));
  EXPECT_EQ(Text("General", "SendDailyAt"), "07:30:15");
  // The choice is stored as a version text and not as its index: entry 0 becomes "V1".
  EXPECT_EQ(Text("General", "Vosk_Sync_Version_2"), "V1");
  EXPECT_TRUE(MainForm->ValidCellNumber("0821"));
  EXPECT_FALSE(MainForm->ValidCellNumber("082"));
  EXPECT_FALSE(MainForm->ValidCellNumber("082123"));
  EXPECT_TRUE(dmDBConnection->fClient_Terminal);

  // "Auto Sync" off stops the timer at once.
  form = Shown();
  // The first save left the timer running, so this one has something to stop.
  Find(*form, row::AutoSync)->setChecked(false);
  Save(*form);
  EXPECT_FALSE(MainForm->Vosk_Sync_Timer->isActive());
}

TEST_F(TerminalSettingsTest, StoredTextsShowAsThePagesChoices) {
  // The saved text is also what the price group box must show. "PriceGroup0" comes up as "Retail"
  // and is saved that way, while "PriceGroup2" passes unchanged. "25:99" is no valid time, so
  // 23:00 is shown and "23:00:00" replaces it.
  const struct {
    const char* value;
    const char* stored;
    const char* saved;
  } cases[] = {{"SendDailyAt", "25:99", "23:00:00"},
               {"PriceGroup", "PriceGroup0", "Retail"},
               {"PriceGroup", "Retail", "Retail"},
               {"PriceGroup", "PriceGroup2", "PriceGroup2"},
               {"ServerOrClient", "server", "server"},
               {"ServerOrClient", "client", "client"},
               {"ServerOrClient", "odd", "odd"}};  // neither box ticked: left as it was
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " " + c.stored);
    // The price group lives in section CReg, the other values in General.
    const QString section = QString(c.value) == "PriceGroup" ? "CReg" : "General";
    platform::Registry().WriteString(section, c.value, c.stored);
    auto form = Shown();
    if (QString(c.value) == "SendDailyAt") {
      EXPECT_EQ(form->dpSendDaily->time(), QTime(23, 0));
    }
    if (QString(c.value) == "PriceGroup") {
      EXPECT_EQ(form->cbPriceGroup->currentText(), c.saved);
    }
    Save(*form);
    // The default "<absent>" tells a value that was removed from one saved as empty text.
    EXPECT_EQ(platform::Registry().ReadString(section, c.value, "<absent>"), c.saved);
  }
}

TEST_F(TerminalSettingsTest, FTPPasswordIsNeverShownAndKeptUntilChanged) {
  const QString stored = ScrambleText("secret", GeneralScrambleKey(), 0, 5);
  platform::Registry().WriteString("FTPDump", "FTPPassword", stored);
  auto form = Shown();
  auto* password = Find<QLineEdit>(*form, row::FTPPassword);
  EXPECT_EQ(password->text(), options::kFTPPasswordPlaceholder);
  Save(*form);
  // Saving with the placeholder still in the edit must keep the old entry; otherwise the
  // placeholder itself would become the password.
  EXPECT_EQ(Text("FTPDump", "FTPPassword"), stored);

  form = Shown();
  Find<QLineEdit>(*form, row::FTPPassword)->setText("n3w pass");
  Save(*form);
  // The registry holds the scrambled form, so the new password is compared after unscrambling.
  EXPECT_EQ(UnscrambleText(Text("FTPDump", "FTPPassword"), GeneralScrambleKey()), "n3w pass");
}

TEST_F(TerminalSettingsTest, ProfilesSetTheirBoxesOnTheUsersChoiceOnly) {
  for (const auto profile : {options::spFoodAndBeverage, options::spGeneralRetail}) {
    SCOPED_TRACE(int(profile));
    auto form = Shown();
    // A change made by code applies nothing.
    const bool before = form->ClientBox->isChecked();
    // The flipped box serves as a marker: it keeps its new state as long as no profile is applied.
    form->ClientBox->setChecked(!before);
    // Goes to the other of the two profiles first, so that the next line is a real change of
    // index. Setting an index that is already current would emit nothing and prove nothing.
    form->cbSetup->setCurrentIndex(1 - int(profile));
    form->cbSetup->setCurrentIndex(int(profile));
    EXPECT_EQ(form->ClientBox->isChecked(), !before);

    // This is the signal Qt sends for a user's choice, and setCurrentIndex does not send it. From
    // here the profile's ticks must appear.
    emit form->cbSetup->activated(int(profile));
    for (const options::RProfileBox& b : options::ProfileBoxes(profile))
      if (QCheckBox* box = ByCaption(*form, b.Caption)) {
        EXPECT_EQ(box->isChecked(), b.Ticked) << b.Caption;
      }
    EXPECT_FALSE(form->ClientBox->isChecked());
    // Interface 0 means scanning: BarcodeBox is ticked and the first radio button of MainG is on.
    // Any other value expects ButtonBox and the second one.
    const bool scan = options::ProfileInterface(profile) == 0;
    EXPECT_EQ(form->BarcodeBox->isChecked(), scan);
    EXPECT_EQ(form->ButtonBox->isChecked(), !scan);
    EXPECT_TRUE(form->MainG->findChildren<QRadioButton*>()[scan ? 0 : 1]->isChecked());
    testsupport::ScopedDialogs dialogs;
    form->BitBtn1->click();
  }
}

TEST_F(TerminalSettingsTest, RoleActionsRefuseTheWrongRole) {
  auto form = Shown();
  testsupport::ScopedDialogs dialogs;
  form->cbThisIsAserver->click();
  EXPECT_FALSE(form->cbThisIsaClient->isChecked());
  // The state is remembered rather than assumed, because the refused action has to leave the
  // socket as it was, whatever that was.
  const auto state = MainForm->IdUDPServer_Client->state();
  dialogs->ExpectMessage("System setup as a server - this function can not be used");
  form->Button61->click();
  EXPECT_EQ(MainForm->IdUDPServer_Client->state(), state);
  EXPECT_FALSE(MainForm->gAuto_ServerConnect);

  // The two roles exclude each other, so this click also unticks the server box set above and
  // turns the refusals round.
  form->cbThisIsaClient->click();
  EXPECT_FALSE(form->cbThisIsAserver->isChecked());
  dialogs->ExpectMessage("System setup as a client - this function can not be used");
  form->Button62->click();
  EXPECT_FALSE(MainForm->IamAServer->isActive());

  // The client page's controls are disabled as designed: their handlers are reached directly.
  dialogs->ExpectMessage("First select - Set this terminal as a Client Terminal");
  form->cbClient->setChecked(false);
  form->Button17Click();

  dialogs->ExpectMessage("server path not set");
  // Blanks alone count as no path, so the handler must stop with the message instead of trying to
  // connect.
  form->edtServerPath->setText("  ");
  form->Button16Click();
  form->BitBtn1->click();
}

// A generator of a table whose keys a client terminal takes from the server.
TEST_F(TerminalSettingsTest, OnlyTickingServerRealignsTheGenerators) {
  // gen_id with a step of 0 reads the generator without advancing it, so the checks do not disturb
  // what they measure.
  const auto generator = [this] { return Scalar("select gen_id(GEN_ORDERS_ORDERINDEX, 0) from RDB$DATABASE").toLongLong(); };
  // An order keyed past the generator, as a copy from another database leaves it.
  ExecSql(Sql(), "insert into ORDERS (ORDERINDEX, PID, QTY, DESCRIPTION) values (900000, 0, '1', 'copied')");
  // At least 900000 because of the row just added; it is read back in case the store holds a
  // higher key.
  const qlonglong highest = Scalar("select coalesce(max(ORDERINDEX), 0) from ORDERS").toLongLong();
  // At 7 the generator lies far behind the highest key, so a realignment cannot be mistaken for
  // the old value.
  ExecSql(Sql(), "set generator GEN_ORDERS_ORDERINDEX to 7");
  Commit();
  auto form = Shown();
  form->cbClient->setChecked(true);  // the user ticks "client"
  // setChecked does not emit clicked, so the handler is called by hand. Ticking "client" must
  // leave the generator at 7.
  form->cbClientClick();
  EXPECT_FALSE(form->cbServer->isChecked());
  EXPECT_EQ(generator(), 7);
  form->cbServer->setChecked(true);  // the user ticks "server"
  form->cbServerClick();
  EXPECT_FALSE(form->cbClient->isChecked());
  // Ticking "server" lifts the generator from 7 to the highest key in use, so the next order gets
  // a key above it.
  EXPECT_EQ(generator(), highest);
  testsupport::ScopedDialogs dialogs;
  form->BitBtn1->click();
}

TEST_F(TerminalSettingsTest, TestConnectionReachesADatabaseOnTheLoopbackServer) {
  const QString second = Home.Path("server.fdb");
  testsupport::CopyTemplateStoreDatabase(second);
  const QString path = testsupport::LoopbackFirebird::Instance().ServerPath(second);
  {
    // Marks the second database with a version of its own, so the message expected later shows
    // which database was read. The block closes this connection before the form opens one.
    TFDConnection server("second_store");
    server.Database = path;
    server.Open();
    QSqlDatabase db = server.Db();
    db.transaction();
    ExecSql(db, "delete from YOURINFO");
    ExecSql(db, "insert into YOURINFO (MYINFOID, YOURKEY, DBVERSION) values (1, 1, '7.4.2')");
    db.commit();
    server.Close();
  }
  // The path is kept in files/setup.ini, which the test makes as an installation has it.
  QFile setup(Home.Path("files/setup.ini"));
  ASSERT_TRUE(setup.open(QIODevice::WriteOnly));
  setup.close();

  auto form = Shown();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Connected to Server with DB Version: 7.4.2");
  form->edtServerPath->setText(path);
  form->Button16Click();
  // A path that connected is also kept, and the till's own reader returns it.
  EXPECT_EQ(MainForm->GetServerPath(), path);
  dialogs->ExpectMessage("Error: ");
  // No database was made under this name, so the server is there but opening fails. DMServer must
  // then be null, with no connection object left over.
  form->edtServerPath->setText(testsupport::LoopbackFirebird::Instance().ServerPath(Home.Path("none.fdb")));
  form->Button16Click();
  EXPECT_EQ(DMServer, nullptr);
  form->BitBtn1->click();
}

TEST_F(TerminalSettingsTest, ServerPathIsWrittenOnlyWhereTheSetupFileExists) {
  // Removed first, so that the save meets no file and must not create one.
  QFile::remove(Home.Path("files/setup.ini"));
  auto form = Shown();
  form->edtServerPath->setText("10.0.0.9:/srv/store.fdb");
  Save(*form);
  EXPECT_FALSE(QFile::exists(Home.Path("files/setup.ini")));
  QFile setup(Home.Path("files/setup.ini"));
  // Opening for writing creates the file empty; its existence is enough for the next save to store
  // the path.
  ASSERT_TRUE(setup.open(QIODevice::WriteOnly));
  setup.close();
  form = Shown();
  form->edtServerPath->setText("10.0.0.9:/srv/store.fdb");
  Save(*form);
  EXPECT_EQ(MainForm->GetServerPath(), "10.0.0.9:/srv/store.fdb");
}

TEST_F(TerminalSettingsTest, TheStartAtLogOnEntryIsWrittenAndRemoved) {
  auto form = Shown();
  ASSERT_TRUE(form->RunOnStartup("CR", "/opt/quelto/pos", false));
  EXPECT_TRUE(platform::RunsAtLogOn("CR"));
  // Takes the entry out again under the same name, so the test leaves nothing to start at log-on.
  ASSERT_TRUE(form->DelFromReg("CR", "/opt/quelto/pos", false));
  EXPECT_FALSE(platform::RunsAtLogOn("CR"));
  testsupport::ScopedDialogs dialogs;
  form->BitBtn1->click();
}

TEST_F(TerminalSettingsTest, LocalServerProbe) {
  QTcpServer listener;
  ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
  // Listens once to obtain a free port number and then closes, which gives a port where nothing
  // answers. The first listener stays open for the "Connected" case.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 closedPort = closed.serverPort();
  closed.close();
  const struct {
    quint16 port;
    const char* message;
  } cases[] = {{listener.serverPort(), "Connected"}, {closedPort, "Not Connected"}};
  for (const auto& c : cases) {
    auto form = Shown();
    // The address and port go into the form's option rows without a save, so the probe has to use
    // what is on the page.
    form->Options.SetValue(row::LocalIP, "127.0.0.1");
    form->Options.SetValue(row::LocalPort, QString::number(c.port));
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(c.message);
    form->Button19->click();
    const QStringList shown = dialogs->Messages();
    // last() needs a list that is not empty, so this is checked first. The last message is
    // compared, as others may come before the result.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), c.message);
    form->BitBtn1->click();
  }
}

TEST_F(TerminalSettingsTest, ThePagesFitAndLeaveTheirPictures) {
  // Written before the form opens, so the pictures show a client terminal with a name.
  platform::Registry().WriteString("General", "ServerOrClient", "client");
  platform::Registry().WriteString("General", "TerminalName", "Till 2");
  auto form = Shown();
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  form->hide();
  form->setScreen(screen);
  form->move(screen->availableGeometry().topLeft());
  form->show();
  const struct {
    int page;
    int tab;
    const char* picture;
  } pages[] = {{options::pgOther, 0, "ProgramOptions-5-1024x768"},
               {options::pgOther, 1, "ProgramOptions-5-Actions-1024x768"},
               {options::pgClient, -1, "ProgramOptions-6-1024x768"}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.picture);
    form->PageControl1->setCurrentIndex(p.page);
    // A tab of -1 marks a page without inner tabs to switch.
    if (p.tab >= 0) form->OtherSettingsPages->setCurrentIndex(p.tab);
    // The page just selected gets its layout from pending events, so these must run before it is
    // measured.
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(*form));
    testsupport::Screenshot(*form, p.picture);
  }
  testsupport::ScopedDialogs dialogs;
  form->BitBtn1->click();
}

}  // namespace
