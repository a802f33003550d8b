// "Log In" against the fake cloud: the input checks of each request, what each request sends, the reply
// codes the form acts on, one request at a time, sign-out, and pictures of its four pages.
#include <QtGui/QScreen>

#include "testsupport/LayoutCheck.h"
#include "warehouse/tests/CloudFixture.h"

namespace {

using warehouse::TfrmRegister;
using Call = testsupport::FakeServerMethodPeer::Call;

class CloudSignInTest : public whtest::CloudTest {
protected:
  TfrmRegister& Open(warehouse::TTabbedwithNavigationForm& form) {
    form.Button9->click();
    return *form.frmRegister;
  }
  bool WaitDone(TfrmRegister& f) { return QTest::qWaitFor([&] { return !f.Requesting(); }, 30000); }
};

TEST_F(CloudSignInTest, EachRequestChecksItsInputsAndSendsWhatTheCloudExpects) {
  Peer->Reply("CreateNewAccount", {"-104;Please activate your account"});
  Peer->Reply("requestUserName", {"-105;Sent"});
  Peer->Reply("AuthMessage", {"-110;Hello"});
  Peer->Reply("resendActivation", {"-103;Mail sent"});
  struct RCase {
    const char* Name;
    std::function<void(TfrmRegister&)> Fill;
    std::function<void(TfrmRegister&)> Press;
    QString Refusal;         // shown, and nothing sent
    QString Method;          // else the call that goes out
    std::function<void(const Call&)> Check = {};
  };
  const auto signUp = [](const QString& user, const QString& pass, const QString& again, const QString& mail) {
    return [=](TfrmRegister& f) {
      f.Edit3->setText(user);
      f.Edit4->setText(pass);
      f.Edit5->setText(again);
      f.Edit7->setText(mail);
    };
  };
  const auto reg = [](TfrmRegister& f) { f.Button2->click(); };
  const auto signIn = [](TfrmRegister& f) { f.Button3->click(); };
  const auto sendName = [](TfrmRegister& f) { f.Button5->click(); };
  const std::vector<RCase> cases{
      {"a user name of 2 characters", signUp("ab", "abcdefgh", "abcdefgh", "ann@example.com"), reg,
       "User Name is to short", {}},
      {"a user name of 3 blanks", signUp("   ", "abcdefgh", "abcdefgh", "ann@example.com"), reg,
       "Please enter a User Name", {}},
      {"a password of 7 characters", signUp("ann", "abcdefg", "abcdefg", "ann@example.com"), reg,
       "Your password is to short. Please enter a password", {}},
      {"passwords that differ", signUp("ann", "abcdefgh", "abcdefgX", "ann@example.com"), reg,
       "Your passwords does not match. Please retype", {}},
      {"no e-mail", signUp("ann", "abcdefgh", "abcdefgh", "  "), reg,
       "Please enter an e mail to validate your account", {}},
      {"an e-mail without a dot after the @", signUp("ann", "abcdefgh", "abcdefgh", "ann@example"), reg,
       "Incorrect e mail format", {}},
      {"3 characters and a password of 8 register", signUp(" an", "abcdefgh", "abcdefgh", " ann@example.com "), reg,
       {}, "CreateNewAccount",
       [](const Call& c) {
         EXPECT_EQ(c.User, "RegUser");
         EXPECT_EQ(Sent(c), "9F2D-70E1A6C35B8E");
         EXPECT_EQ(c.Sent.at(1).toString(), "an");
         EXPECT_EQ(UnscrambleText(c.Sent.at(2).toString(), GeneralScrambleKey()), "abcdefgh");
         EXPECT_EQ(c.Sent.at(3).toString(), "");
         EXPECT_EQ(c.Sent.at(4).toString(), "ann@example.com");
       }},
      {"a password of blanks only", [](TfrmRegister& f) { f.Edit1->setText(whtest::kUser); f.Edit2->setText("   "); },
       signIn, "Please enter user name and password", {}},
      {"a password with leading blanks", [](TfrmRegister& f) { f.Edit1->setText(whtest::kUser); f.Edit2->setText("  k-1234"); },
       signIn, {}, "ProviderDetails",
       [](const Call& c) {
         EXPECT_EQ(c.User, whtest::kUser);
         EXPECT_EQ(Sent(c), "  k-1234") << "sent as typed";
       }},
      {"neither cell nor e-mail", [](TfrmRegister& f) { f.Edit13->setText(" "); f.Edit12->setText(""); }, sendName,
       "Please enter your cell or e mail", {}},
      {"only an e-mail", [](TfrmRegister& f) { f.Edit13->setText(""); f.Edit12->setText(" ann@example.com"); },
       sendName, {}, "requestUserName",
       [](const Call& c) {
         EXPECT_EQ(c.User, "UserRequest");
         EXPECT_EQ(c.Sent, QJsonArray({"ann@example.com"}));
       }},
      {"an activation without a user name", [](TfrmRegister& f) { f.Edit1->setText("  "); },
       [](TfrmRegister& f) { f.Label1->click(); }, "Please enter your username", {}},
      {"an activation sent again", [](TfrmRegister& f) { f.Edit1->setText(" anne"); },
       [](TfrmRegister& f) { f.Label1->click(); }, {}, "resendActivation",
       [](const Call& c) {
         EXPECT_EQ(c.User, " anne");
         EXPECT_EQ(Sent(c), "MailPIN8086");
         EXPECT_EQ(c.Sent, QJsonArray({1, "anne"}));
       }},
      {"an OTP asked for", [](TfrmRegister& f) { f.Edit11->setText("anne"); },
       [](TfrmRegister& f) { f.Button1->click(); }, {}, "resendActivation",
       [](const Call& c) {
         EXPECT_EQ(c.User, "anne");
         EXPECT_EQ(c.Sent, QJsonArray({2, ""})) << "the user name travels only as the connection's user";
       }},
      {"reset without an OTP", [](TfrmRegister& f) { f.Edit11->setText("ann"); f.Edit8->clear(); },
       [](TfrmRegister& f) { f.Button4->click(); }, "Please enter OTP", {}},
  };
  auto form = StartCloud();
  TfrmRegister& f = Open(*form);
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto before = Peer->Calls().size();
    c.Fill(f);
    // The reply's text is shown, except for the sign-up's "-104", which the form acts on.
    const QString shown = !c.Refusal.isEmpty()                  ? c.Refusal
                          : c.Method == "requestUserName"       ? QStringLiteral("Sent")
                          : c.Method == "ProviderDetails"       ? QStringLiteral("Hello")
                          : c.Method == "resendActivation"      ? QStringLiteral("Mail sent")
                                                                : QString();
    if (!shown.isEmpty()) Dialogs->ExpectMessage(shown);
    c.Press(f);
    ASSERT_TRUE(WaitDone(f));
    const auto calls = Peer->Calls().mid(before);
    if (!c.Refusal.isEmpty()) {
      EXPECT_TRUE(calls.isEmpty());
      continue;
    }
    const auto it = std::find_if(calls.begin(), calls.end(), [&](const Call& k) { return k.Method == c.Method; });
    ASSERT_NE(it, calls.end());
    if (c.Method == "requestUserName") {
      EXPECT_EQ(calls.size(), 1) << "an empty cell number is not asked for";
    }
    c.Check(*it);
    EXPECT_EQ(Dialogs->Pending(), 0u);
    f.TabControl1->setCurrentWidget(f.TabItem1);
  }
}

TEST_F(CloudSignInTest, TheFormActsOnTheReplyCodes) {
  auto form = StartCloud();
  TfrmRegister& f = Open(*form);
  f.show();
  // -101: accepted; the account's key is kept for the app's later requests.
  Peer->Reply("AuthMessage", {"-101;Welcome Ann"});
  f.Edit1->setText(whtest::kUser);
  f.Edit2->setText("k-99");
  f.Button3->click();
  ASSERT_TRUE(WaitDone(f));
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(f.Edit1->text().isEmpty() && f.Edit2->text().isEmpty());
  EXPECT_EQ(StoredKey(), "k-99");

  struct RCase {
    const char* Code;
    const char* Method;
    std::function<void()> Ask;
    std::function<void()> Check;
    QString Shown = {};
  };
  const auto signUp = [&] {
    f.Label3->setText("Register");
    f.Label3->click();
    f.Edit3->setText("anne");
    f.Edit4->setText("abcdefgh");
    f.Edit5->setText("abcdefgh");
    f.Edit7->setText("anne@example.com");
    f.Button2->click();
  };
  const auto reset = [&] {
    f.Label2->click();
    f.Edit11->setText("anne");
    f.Edit8->setText("4321");
    f.Edit9->setText("newpass99");
    f.Edit10->setText("newpass99");
    f.Button4->click();
  };
  const auto signedUp = [&] {
    EXPECT_EQ(f.TabControl1->currentWidget(), f.TabItem1);
    EXPECT_EQ(f.Edit1->text(), "anne");
    EXPECT_EQ(f.Edit2->text(), "abcdefgh");
    EXPECT_TRUE(f.Edit4->text().isEmpty() && f.Edit5->text().isEmpty());
  };
  const auto wasReset = [&] {
    EXPECT_EQ(f.TabControl1->currentWidget(), f.TabItem1);
    EXPECT_EQ(f.Edit1->text(), "anne");
    EXPECT_TRUE(f.Edit8->text().isEmpty() && f.Edit9->text().isEmpty() && f.Edit10->text().isEmpty());
  };
  const std::vector<RCase> cases{
      {"-104", "CreateNewAccount", signUp, signedUp},
      {"-106", "CreateNewAccount", signUp, signedUp},
      {"-102", "ResetPassword", reset, wasReset},
      {"-107", "ResetPassword", reset, wasReset},
      {"-202", "CreateNewAccount", signUp,
       [&] {
         EXPECT_EQ(f.TabControl1->currentWidget(), f.TabItem1);
         EXPECT_EQ(f.Edit1->text(), "anne");
         EXPECT_TRUE(f.Edit3->text().isEmpty() && f.Edit7->text().isEmpty());
       },
       "The user name is taken"},
      {"-201", "CreateNewAccount", signUp, [&] { EXPECT_TRUE(f.isVisible()); }, "The user name is taken"},
      {"-301", "ResetPassword", reset, [&] { EXPECT_EQ(f.TabControl1->currentWidget(), f.TabItem3); },
       "The user name is taken"},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.Code);
    f.show();
    f.Edit1->clear();
    f.Edit2->clear();
    Peer->Reply(c.Method, {QString(c.Code) + ";The user name is taken"});
    if (!c.Shown.isEmpty()) Dialogs->ExpectMessage(c.Shown);
    c.Ask();
    ASSERT_TRUE(WaitDone(f));
    EXPECT_EQ(Dialogs->Pending(), 0u);
    c.Check();
    EXPECT_FALSE(f.fQueltoConnection) << "the session is freed";
  }
}

TEST_F(CloudSignInTest, RegisterPressedTwiceStartsOneRequestAndCloseWaitsForIt) {
  testsupport::FakeServerMethodPeer::Script slow;
  slow.DelayMs = 600;
  slow.Reply = QJsonArray{"-104;Check your mail"};
  Peer->SetScript("CreateNewAccount", slow);
  auto form = StartCloud();
  TfrmRegister& f = Open(*form);
  f.show();
  f.Edit3->setText("anne");
  f.Edit4->setText("abcdefgh");
  f.Edit5->setText("abcdefgh");
  f.Edit7->setText("anne@example.com");
  f.Button2->click();
  f.Button2->click();
  EXPECT_TRUE(f.Requesting());
  f.SpeedButton2->click();
  EXPECT_TRUE(f.isVisible()) << "Close waits for the request";
  ASSERT_TRUE(WaitDone(f));
  EXPECT_EQ(Peer->CallsOf("CreateNewAccount").size(), 1);
  // The form keeps the port of its first opening.
  form->edtPORTVosk->setText("1");
  f.close();
  form->Button9->click();
  EXPECT_EQ(form->frmRegister, &f);
  EXPECT_EQ(f.f_VoskConn_Port, QString::number(Peer->Port()));
  EXPECT_TRUE(f.Edit2->text().isEmpty()) << "closing empties the masked fields";
}

TEST_F(CloudSignInTest, APortThatIsNoNumberIsSaidAndTheRequestGoesToPort211) {
  auto form = StartCloud();
  form->edtPORTVosk->setText("x1");
  TfrmRegister& f = Open(*form);
  f.Edit1->setText(whtest::kUser);
  f.Edit2->setText(whtest::kKey);
  // Then what port 211 answers: here that nothing listens.
  Dialogs->ExpectMessage("Your port number is not correct: x1").ExpectMessage("");
  f.Button3->click();
  ASSERT_TRUE(WaitDone(f));
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_TRUE(Peer->Calls().isEmpty());
  // The exchanges say it in their own words.
  Dialogs->ExpectMessage("There is an issue with your port number: x1").ExpectMessage("");
  form->RequestWarehouseList();
  EXPECT_EQ(form->fManageCon_Import_Products->getServerConnection_Port(), 211);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->fManageCon_Import_Products; }, 30000));
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(CloudSignInTest, SignOutForgetsTheStoredKey) {
  auto form = StartCloud();
  Dialogs->ExpectMessage("You have been signed out");
  form->ClickMenu("Sign Out");
  EXPECT_NE(StoredKey(), whtest::kKey);
  EXPECT_TRUE(StoredKey().isEmpty() || !StoredKey().startsWith("k-"));
}

TEST_F(CloudSignInTest, PicturesOfTheFourPages) {
  auto form = StartCloud();
  TfrmRegister& f = Open(*form);
  for (const QSize& size : {QSize(1024, 768), QSize(800, 1280), QSize(1280, 800)}) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    f.hide();
    f.setScreen(screen);
    f.resize(qMin(size.width(), 720), qMin(size.height() - 80, 640));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Each page as its link opens it.
    const std::vector<std::pair<std::function<void()>, QString>> pages{
        {[&] { f.Label3->setText("Sign In"), f.Label3->click(); }, "login"},
        {[&] { f.Label4->click(); }, "signup"},
        {[&] { f.Label2->click(); }, "reset"},
        {[&] { f.Label6->click(); }, "username"}};
    for (const auto& [open, name] : pages) {
      open();
      QTest::qWait(20);
      EXPECT_TRUE(testsupport::Fits(f)) << name.toStdString();
      testsupport::Screenshot(f, "warehouse-signin-" + name + "-" + testsupport::SizeName(size));
    }
  }
  f.hide();
}

}  // namespace
