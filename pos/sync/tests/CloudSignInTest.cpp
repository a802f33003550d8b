// The cloud account sign-in against the fake cloud on 127.0.0.1 over TLS: each answer of the cloud and
// what the till keeps of it, the account this PC remembers, the sign-out, the store's cloud id, and the
// dialog's picture.
#include <QtCore/QElapsedTimer>
#include <QtGui/QAction>

#include "pos/core/StartUpUnit.h"
#include "pos/core/Unattended.h"
#include "pos/sync/tests/CloudFixture.h"
#include "shared/ConnectionThreadU.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace cloudtest;

class CloudSignInTest : public CloudTest {};

// Each row runs one sign-in from the menu and then compares four places: the form's flag, the
// company row, User.dat and the calls the fake cloud recorded.
TEST_F(CloudSignInTest, TheTillKeepsWhatTheCloudAnswered) {
  enum TCloud { Up, Down, Drops, Garbage, Stranger };
  const struct {
    const char* why;
    QString password;
    TCloud cloud;
    bool accepted;
    // Text of the message the row expects besides the dialog; left empty, no message is
    // registered.
    QString message;
  } cases[] = {
      {"right password", kKey, Up, true, {}},
      {"wrong password", "guess-9", Up, false, kRefused},
      {"cloud down", kKey, Down, false, kUnreachable},
      {"cloud hangs up", kKey, Drops, false, "the connection failed"},
      {"cloud answers garbage", kKey, Garbage, false, "could not be read"},
      // The link reports a certificate it cannot trust as a refusal.
      {"a server of another authority", kKey, Stranger, false, kRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    NewPeer();
    // The first row leaves kKey in User.dat, and later refused rows type the same key. Without the
    // removal, their check that the typed key was not stored could trip over that leftover.
    QFile::remove(UserFile());
    // A refusal must undo a signed-in state from before.
    SetSignedIn(!c.accepted);
    // Declared before the peer that uses it, so it is destroyed after that peer.
    testsupport::TestCertificates strangersAuthority;
    std::unique_ptr<testsupport::FakeServerMethodPeer> stranger;
    switch (c.cloud) {
      case Up: break;
      case Down: PointAt(testsupport::ClosedPort()); break;
      case Drops: Peer->SetScript("AuthMessage", {.Drop = true}); break;
      case Garbage: Peer->SetScript("AuthMessage", {.RawBody = QByteArray("<html>sign in here</html>")}); break;
      case Stranger:
        // Answers everything, but its certificate is not of the authority the till trusts.
        stranger = testsupport::FakeCloudPeer(strangersAuthority);
        // The stranger would accept the account, and no RequireAccount is set on it. A till that
        // ignored the certificate would therefore end up signed in and fail the row.
        stranger->Reply("AuthMessage", {"-101;Welcome Ann"});
        PointAt(stranger->Port());
        break;
    }
    {
      testsupport::ScopedDialogs dialogs;
      // SignInWith presses Cancel if the dialog is still open after the answer, so the refused
      // rows return from SignIn1Click as well.
      dialogs->ExpectModal("TfrmVoskSignIn", SignInWith(kUser, c.password));
      if (!c.message.isEmpty()) dialogs->ExpectMessage(c.message);
      Form->SignIn1Click();
    }
    // The check-in and the announcement can still be running when the click returns, so the calls
    // are counted only after both have ended.
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Form->F_SIGNED_IN, c.accepted);
    // Read through a second connection, so the new value has to be committed, not just set in the
    // form's own transaction.
    EXPECT_EQ(SignedIn(), c.accepted ? "true" : "false");
    if (c.accepted) {
      EXPECT_EQ(UserValue("user", "user1"), kUser);
      EXPECT_EQ(StoredKey(), kKey);
      EXPECT_EQ(UserValue("provider", "providerID"), "77");
    } else {
      EXPECT_NE(UserValue("user", "user1"), kUser) << "nothing of a refused account is kept";
      EXPECT_NE(StoredKey(), c.password);
    }
    if (stranger) EXPECT_TRUE(stranger->Calls().isEmpty()) << "no password goes to a server the till cannot trust";
    // The key is kept scrambled only, and never logged.
    QFile file(UserFile());
    // This holds for refused rows too: User.dat was removed above, so even a refused attempt has
    // to leave a readable file behind.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(c.password.toUtf8()));
    EXPECT_FALSE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // The password is bound once for each of the three columns, and a match anywhere inside the
    // text counts.
    EXPECT_EQ(Read("select count(*) from E_REPORT where ERRORLOG containing ? or ERP_OLDVALUE containing ? or "
                   "ERP_NEWVALUE containing ?",
                   {c.password, c.password, c.password})
                  .toInt(),
              0);
    // An accepted account checks this PC in, with its row, and announces the sign-in.
    const auto checkIns = Peer->CallsOf("TerminalCheckIn");
    // An assertion rather than an expectation, because the accepted branch below reads
    // checkIns[0].
    ASSERT_EQ(checkIns.size(), c.accepted ? 1 : 0);
    EXPECT_EQ(Notifications("pos_signin").size(), c.accepted ? 1 : 0);
    if (c.accepted) {
      const ServerTable table = ServerMethodWire::ToTable(checkIns[0].Sent.at(0));
      ASSERT_EQ(table.RecordCount(), 1);
      EXPECT_EQ(table.Value(0, "YT_MACHINEID").toString(), MachineId());
      // The PC name is expected cut to 40 characters: a host name of 50 arrives as its first 40, a
      // shorter one whole.
      EXPECT_EQ(table.Value(0, "YT_PCNAME").toString(), QSysInfo::machineHostName().left(40));
      EXPECT_EQ(table.Value(0, "TL_SignedIn").toString(), "true");
      EXPECT_EQ(checkIns[0].Sent.at(2).toString(), "WH-1");
      EXPECT_EQ(checkIns[0].User, kUser);
    }
  }
}

// A lost cloud is said in the dialog, which stays open for another try.
TEST_F(CloudSignInTest, AfterALostCloudTheDialogTriesAgain) {
  Peer->SetScript("AuthMessage", {.Drop = true});
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TfrmVoskSignIn", [this](platform::Form& f) {
    auto& d = static_cast<TfrmVoskSignIn&>(f);
    d.show();
    d.edtUserName->setText(kUser);
    // The first pass meets the dropped connection and must leave ModalResult at 0, which keeps the
    // dialog open. The second gets the welcome and must close it with mrOk.
    for (bool cloudBack : {false, true}) {
      if (cloudBack) Peer->SetScript("AuthMessage", {.Reply = QJsonArray{"-101;Welcome Ann"}});
      // Typed again in each pass, because the dialog empties the field after every attempt.
      d.edtPassword->setText(kKey);
      d.btnSignIn->click();
      EXPECT_TRUE(QTest::qWaitFor([&d] { return !d.Requesting(); }, 30000));
      EXPECT_EQ(d.ModalResult(), cloudBack ? platform::mrOk : 0);
      EXPECT_TRUE(d.edtPassword->text().isEmpty()) << "the password is not kept in the dialog";
    }
    d.hide();
    return d.ModalResult();
  });
  // Registered before the click, since the whole dialog, including the failed first attempt, runs
  // inside SignIn1Click.
  dialogs->ExpectMessage("the connection failed");
  Form->SignIn1Click();
  ASSERT_TRUE(WaitIdle());
  EXPECT_TRUE(Form->F_SIGNED_IN);
  EXPECT_EQ(SignedIn(), "true");
  EXPECT_EQ(StoredKey(), kKey);
}

TEST_F(CloudSignInTest, TheRememberedAccountSignsInWithoutADialogOrAnAnnouncement) {
  RememberAnn();
  testsupport::ScopedDialogs dialogs;  // none
  // False asks for a sign-in without the announcement, so a check-in is expected but no
  // "pos_signin" notification.
  Form->DoUserSignIn(false);
  ASSERT_TRUE(WaitIdle());
  EXPECT_TRUE(Form->F_SIGNED_IN);
  EXPECT_EQ(SignedIn(), "true");
  EXPECT_EQ(Peer->CallsOf("AuthMessage").size(), 2) << "the account was checked";
  EXPECT_EQ(Peer->CallsOf("TerminalCheckIn").size(), 1);
  EXPECT_TRUE(Notifications("pos_signin").isEmpty());
}

TEST_F(CloudSignInTest, ARememberedAccountTheCloudRefusesAsksForTheAccountWhenSomebodyIsThere) {
  // The fake cloud knows ann only with kKey, so this remembered key is refused.
  RememberAnn("an old key");
  SetSignedIn(true);
  // Unattended (the reminder): nobody is asked, the refusal is logged and recorded.
  {
    testsupport::ScopedDialogs dialogs;
    // Lives only to the end of this block; the second DoUserSignIn below runs attended and may
    // open the dialog.
    const TUnattendedWork unattended(*Form);
    Form->DoUserSignIn(false);
  }
  EXPECT_EQ(SignedIn(), "false");
  EXPECT_EQ(Read("select count(*) from E_REPORT where ERP_METHOD = 'DoUserSignIn' and ERRORLOG containing ?",
                 {kRefused})
                .toInt(),
            1);
  // Somebody at the till gets the dialog, with the remembered user name, and may type the right key.
  SetSignedIn(true);
  QString offered;
  {
    testsupport::ScopedDialogs dialogs;
    // SignInWith copies the offered name before it types kUser over it, so `offered` shows what
    // the dialog itself filled in.
    dialogs->ExpectModal("TfrmVoskSignIn", SignInWith(kUser, kKey, true, &offered));
    Form->DoUserSignIn(false);
  }
  EXPECT_EQ(offered, kUser);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(SignedIn(), "true");
  EXPECT_EQ(StoredKey(), kKey);
  EXPECT_TRUE(Notifications("pos_signin").isEmpty()) << "only the announced sign-in says so";
}

TEST_F(CloudSignInTest, TheDialogAlwaysShowsForTheMenuAndCancelChangesNothing) {
  RememberAnn();
  SetSignedIn(true);
  QString offered;
  testsupport::ScopedDialogs dialogs;
  // Scripted by hand because SignInWith always presses "Sign In", while this case must leave
  // without asking the cloud.
  dialogs->ExpectModal("TfrmVoskSignIn", [&offered](platform::Form& f) {
    auto& d = static_cast<TfrmVoskSignIn&>(f);
    d.show();
    offered = d.edtUserName->text();
    EXPECT_TRUE(d.chkRemember->isChecked());
    EXPECT_EQ(d.edtPassword->echoMode(), QLineEdit::Password);
    d.btnCancel->click();
    d.hide();
    return d.ModalResult();
  });
  Form->SignIn1Click();
  EXPECT_EQ(offered, kUser);
  EXPECT_TRUE(Form->F_SIGNED_IN);
  EXPECT_EQ(SignedIn(), "true");
  EXPECT_TRUE(Peer->Calls().isEmpty());
  EXPECT_EQ(StoredKey(), kKey);
}

TEST_F(CloudSignInTest, NotRememberingTheUserNameForgetsIt) {
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TfrmVoskSignIn", SignInWith(kUser, kKey, false));
  Form->SignIn1Click();
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(SignedIn(), "true");
  EXPECT_EQ(UserValue("user", "read1"), "0");
  // An empty value rather than "<missing>": the entry stays in User.dat with its name blanked.
  EXPECT_EQ(UserValue("user", "user1"), "");
  EXPECT_TRUE(cloudsync::TCloudSignIn::RememberedUser().isEmpty());
}

TEST_F(CloudSignInTest, SignOutForgetsTheKeyAndSaysSoAfterThreeSeconds) {
  RememberAnn();
  Form->DoUserSignIn(false);
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(SignedIn(), "true");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("You have been signed out");
  QElapsedTimer clock;
  // Started before the click, so the measured time covers the timer's whole run.
  clock.start();
  Form->Signout1Click();
  // The flag and the company row change at once; only the message waits for the timer.
  EXPECT_FALSE(Form->F_SIGNED_IN);
  EXPECT_EQ(SignedIn(), "false");
  EXPECT_TRUE(Form->SignOutTimer->isActive());
  EXPECT_EQ(Form->SignOutTimer->interval(), 3000);
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs->Pending() == 0; }, 10000));
  // Five percent of 3000 ms is 150, so the earliest firing is at 2850 ms; the limit leaves 50 ms
  // more.
  EXPECT_GE(clock.elapsed(), 2800);  // a coarse timer may fire up to 5% early
  EXPECT_FALSE(Form->SignOutTimer->isActive());
  // The next cloud session has no account to sign in with.
  EXPECT_TRUE(cloudsync::TCloudSignIn::RememberedUser().isEmpty());
  // Run gets neither a name nor a key and finds no remembered account, which must come back as a
  // refusal.
  cloudsync::TCloudSignIn next("localhost", Peer->Port(), "3.4.84.0");
  const cloudsync::RSignInOutcome outcome = next.Run(QString(), QString(), true);
  EXPECT_FALSE(outcome.Accepted);
  EXPECT_TRUE(outcome.Refused);
  // Its timer fired alone (as a timer walk does) says nothing.
  Form->SignOutTimer->start();
  // The one expected message is already used up, so the handler must stay silent when no sign-out
  // is waiting to be reported.
  Form->SignOutTimerTimer();
  EXPECT_FALSE(Form->SignOutTimer->isActive());
}

TEST_F(CloudSignInTest, TheMenuAndTheHomeScreenReachTheSignIn) {
  ChoiceForm = new TChoiceForm;
  ChoiceForm->PlaceIn(Form->MdiArea);
  for (const auto& press : std::vector<std::function<void()>>{
           [this] { Form->findChild<QAction*>("SignIn1")->trigger(); },
           [] {
             // Button gives null for a page without a "Sign In" button, so those pages are passed
             // over.
             for (QWidget* page : ChoiceForm->Pages())
               if (TAdvGlowButton* b = ChoiceForm->Button(page, "Sign In")) b->click();
           }}) {
    // A new script for each way in, so the menu and the home screen each have to open the dialog
    // themselves.
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TfrmVoskSignIn", [](platform::Form&) { return platform::mrCancel; });
    press();
  }
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("You have been signed out");
    Form->findChild<QAction*>("Signout1")->trigger();
    // Calls the timer's handler directly, which shows the message without the three-second wait.
    Form->SignOutTimerTimer();
  }
}

TEST_F(CloudSignInTest, TheStoresCloudIdOrTheOfferToSetItUp) {
  const struct {
    const char* id;
    int answer;  // 0: no question
    bool has;
    // How often the program options open, as counted by TCloudMainForm's override; only an OK to
    // the question leads there. An id of blanks counts as no id.
    int opened;
  } cases[] = {
      {"WH-1", 0, true, 0},
      {"", platform::mrOk, false, 1},
      {"", platform::mrCancel, false, 0},
      {"  ", platform::mrCancel, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.id + "\" " + std::to_string(c.answer));
    ASSERT_TRUE(Form->Set_CompInfo("WAREHOUSE_SYNC_ID", c.id));
    // The form is shared by all rows, so the count restarts for each.
    Form->ProgramOptions = 0;
    testsupport::ScopedDialogs dialogs;
    if (c.answer) dialogs->ExpectMessage("This store has no Vosk Sync ID", c.answer);
    EXPECT_EQ(Form->HasVoskSyncID(), c.has);
    EXPECT_EQ(Form->ProgramOptions, c.opened);
  }
}

TEST_F(CloudSignInTest, TheSignInDialogFitsEveryDisplay) {
  RememberAnn();
  TfrmVoskSignIn dialog(Form.get());
  // The dialog is built here without SignIn1Click, so the test gives it the server address itself.
  dialog.fIP = "localhost";
  dialog.fPort = Peer->Port();
  testsupport::ShowOnEveryDisplay(dialog, dialog.size(), "cloud-sign-in");
  // Waiting for the cloud: the busy bar shows and nothing can be typed.
  Peer->SetScript("AuthMessage", {.Reply = QJsonArray{"-101;Welcome Ann"}, .DelayMs = 300});
  dialog.show();
  dialog.edtPassword->setText(kKey);
  dialog.btnSignIn->click();
  // The answer is held back 300 ms, so the request is still open here and the waiting state can be
  // checked.
  EXPECT_TRUE(dialog.Busy->isVisible());
  EXPECT_FALSE(dialog.edtUserName->isEnabled());
  // Checked again because the busy bar, now visible, takes part in the layout.
  EXPECT_TRUE(testsupport::Fits(dialog));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Requesting(); }, 30000));
  EXPECT_EQ(dialog.ModalResult(), platform::mrOk);
  EXPECT_FALSE(dialog.Busy->isVisible());
}

}  // namespace
