// The user-code prompts on a real store database: what "PASSWORD" gives back for each way it ends, the
// till's user after a supervisor authorised one action, the floating key pad and a finger on the reader
// (the reader's simulator library) as other ways in, and the reopen prompt's sign-in.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/devices/Fingerprint.h"
#include "pos/sales/InPutKey3.h"
#include "pos/sales/KeyPadU.h"
#include "pos/sales/PasswordU.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"

namespace {

// Drives the user-code prompts with real key presses and clicks and checks the outcome both on the
// prompt and on the main form, where the signed-in user, the granting user and YesFlag are kept.
// The fixture stores five users whose rights and codes are chosen so that each refusal has a
// single cause. Tests show a prompt directly or let CheckAccess open it through a scripted dialog.
// The prompt reads its right number and mode when shown, so both are set before show().
constexpr int kCashier = 10, kSupervisor = 11, kSigner = 12, kInactive = 13, kClerk = 14;

class PasswordPromptTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
    const QSqlDatabase db = Db->QueltoDBConnection.Db();
    // Only Sam and Cleo are active holders of right 3. Ivan holds it too but is inactive, so a
    // refusal of his code is due to that alone. Sue has just right 0, the sign-in, and Carla has
    // neither 0 nor 3. Cleo's code contains blanks to show that codes are not trimmed.
    const struct {
      int id;
      const char* first;
      const char* code;
      bool active;
      std::vector<int> rights;
      const char* finger;
    } users[] = {
        {kCashier, "Carla", "1111", true, {20}, "finger-carla"},
        {kSupervisor, "Sam", "2222", true, {2, 3}, "finger-sam"},
        {kSigner, "Sue", "3333", true, {0}, nullptr},
        {kInactive, "Ivan", "4444", false, {0, 3}, "finger-ivan"},
        {kClerk, "Cleo", " 55 ", true, {3}, nullptr},
    };
    for (const auto& u : users) {
      // The code goes through StoredAccessCode before it is written, so the table holds the stored
      // form that a lookup compares with and not necessarily the typed text.
      ExecSql(db, "insert into USERS (USERID, FIRSTNAME, LASTNAME, USERKEY, UACTIVE) values (?, ?, 'L', ?, ?)",
              {u.id, u.first, StoredAccessCode(u.code), u.active});
      for (int r : u.rights) ExecSql(db, "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {u.id, r});
      // A null finger means that the user has no fingerprint row.
      if (u.finger)
        ExecSql(db,
                "insert into USER_FINGER (UF_ID, UF_USERID, UF_FINGER_ID, UF_TEMPLATE, UF_ACTIVE, UF_TYPE) "
                "values (-1, ?, 1, ?, true, 'user')",
                {u.id, QByteArray(u.finger)});
    }
    // The users are committed before the main form is made, so that other connections can read
    // them as well; the tests then go on in a new transaction.
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    Form = std::make_unique<TMainForm>();
    MainForm = Form.get();
    // The driver path comes from the registry, so pointing it at the simulator library lets the
    // reader code run without a device.
    platform::Registry().WriteString("CReg", devices::kFingerprintDriverValue, testsupport::SimLibrary("quelto_fingerprint_sim"));
  }
  // The key pad, its target names, the links and the clock are global and would carry over into
  // the next test. The links matter most: their lambdas hold references to locals of the test that
  // set them. The main form goes before the base class takes down the database.
  void TearDown() override {
    delete KeyPadF;
    KeyPadF = nullptr;
    KeyPad_FormName.clear();
    KeyPad_CompName.clear();
    Input3Links = {};
    MainForm = nullptr;
    Form.reset();
    platform::Clock::Reset();
    StoreDbTest::TearDown();
  }
  std::unique_ptr<TMainForm> Form;
};

// The tests show prompts with show() and not modally, so a set result or a hidden window counts as
// closed. A form that has not been shown yet would count as closed too.
bool Closed(const platform::Form& f) { return f.ModalResult() != platform::mrNone || !f.isVisible(); }

// The ways of working the prompt.
enum class Act { Login, Enter, Exit, Escape };
struct Step {
  QString typed;  // typed into PassEdit first (replacing what was there)
  Act act;
};

void Work(TPassword_Form& p, const Step& s) {
  // A null string leaves the field as it is, whereas an empty one that is not null would clear it.
  // That is how a step can press Exit or Escape on the text left by the step before.
  if (!s.typed.isNull()) {
    p.PassEdit->clear();
    QTest::keyClicks(p.PassEdit, s.typed);
  }
  switch (s.act) {
    case Act::Login: QTest::mouseClick(p.Ok_Button, Qt::LeftButton); break;
    case Act::Enter: QTest::keyClick(p.PassEdit, Qt::Key_Return); break;
    case Act::Exit: QTest::mouseClick(p.AdvGlowButton2, Qt::LeftButton); break;
    case Act::Escape: QTest::keyClick(p.PassEdit, Qt::Key_Escape); break;
  }
}

TEST_F(PasswordPromptTest, PromptResultTable) {
  // No user has this ID, so finding 99 afterwards shows that a refused or cancelled prompt left
  // the earlier grant alone.
  constexpr int kGrantBefore = 99;  // the granting user left by an earlier check
  const QString none;               // nothing typed before the act
  // The first four fields set up the prompt and the last seven are what must hold after the steps.
  // In collect mode (getPassValue) the text is handed back without a lookup, so the result is mrOk
  // while no user is found. Exit empties the text but Escape keeps it, so a caller has to go by
  // the modal result and not by the text.
  const struct {
    const char* how;
    int passNum;
    bool getPassValue;
    int signedIn;
    std::vector<Step> steps;
    bool closed;
    int modalResult;
    bool userFound, yesFlag;
    int userAfter, grantAfter;
    QString text;
  } cases[] = {
      // A right authorised for one action: the till's user stays, the authoriser is on record.
      {"Login, owner holds the right", 3, false, kCashier, {{"2222", Act::Login}}, true, platform::mrOk, true, true,
       kCashier, kSupervisor, "2222"},
      {"Enter, owner holds the right", 2, false, kCashier, {{"2222", Act::Enter}}, true, platform::mrOk, true, true,
       kCashier, kSupervisor, "2222"},
      {"Login after wrong codes", 3, false, kCashier, {{"9999", Act::Login}, {"3333", Act::Login}, {"2222", Act::Login}},
       true, platform::mrOk, true, true, kCashier, kSupervisor, "2222"},
      {"nobody signed in: the authoriser is not signed in either", 3, false, 0, {{"2222", Act::Login}}, true,
       platform::mrOk, true, true, 0, kSupervisor, "2222"},
      // Right 0 is the sign-in of the home screen and of a new till user.
      {"sign-in with right 0", 0, false, kCashier, {{"3333", Act::Login}}, true, platform::mrOk, true, true, kSigner,
       kSigner, "3333"},
      {"sign-in by a user without right 0 signs nobody in", 0, false, kCashier,
       {{"2222", Act::Login}, {none, Act::Exit}}, true, platform::mrCancel, false, false, kCashier, kGrantBefore, ""},
      {"Exit after a code whose owner lacks the right", 3, false, kCashier, {{"3333", Act::Login}, {none, Act::Exit}},
       true, platform::mrCancel, false, false, kCashier, kGrantBefore, ""},
      {"Exit after an unknown code", 3, false, kCashier, {{"9999", Act::Login}, {none, Act::Exit}}, true,
       platform::mrCancel, false, false, kCashier, kGrantBefore, ""},
      {"Exit with nothing typed", 3, false, kCashier, {{none, Act::Exit}}, true, platform::mrCancel, false, false,
       kCashier, kGrantBefore, ""},
      {"Escape after a failed try keeps the text", 3, false, kCashier, {{"3333", Act::Login}, {none, Act::Escape}},
       true, platform::mrCancel, false, false, kCashier, kGrantBefore, "3333"},
      {"collect mode, Login", 3, true, kCashier, {{" 12 ", Act::Login}}, true, platform::mrOk, false, false, kCashier,
       kGrantBefore, " 12 "},
      {"collect mode, Enter", 3, true, kCashier, {{"77", Act::Enter}}, true, platform::mrOk, false, false, kCashier,
       kGrantBefore, "77"},
      {"collect mode, Escape keeps the text", 3, true, kCashier, {{"88", Act::Escape}}, true, platform::mrCancel,
       false, false, kCashier, kGrantBefore, "88"},
      // A wrong code never closes the prompt.
      {"blanks only count as empty", 3, false, kCashier, {{"   ", Act::Login}}, false, platform::mrNone, false, false,
       kCashier, kGrantBefore, "   "},
      {"owner lacks the right: stays open, nobody changed", 3, false, kCashier, {{"3333", Act::Login}}, false,
       platform::mrNone, false, false, kCashier, kGrantBefore, "3333"},
      {"an inactive owner authorises nothing", 3, false, kCashier, {{"4444", Act::Enter}}, false, platform::mrNone,
       false, false, kCashier, kGrantBefore, "4444"},
      {"looked up as typed: blanks around a code count", 3, false, kCashier, {{" 2222", Act::Login}}, false,
       platform::mrNone, false, false, kCashier, kGrantBefore, " 2222"},
      {"looked up as typed: a code with blanks of its own", 3, false, kCashier, {{" 55 ", Act::Login}}, true,
       platform::mrOk, true, true, kCashier, kClerk, " 55 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Form->The_UserID = c.signedIn;
    Form->The_User_GrantAccess = kGrantBefore;
    Form->YesFlag = true;  // left over from an earlier prompt; showing resets it
    // Each case gets a new prompt, while the main form is shared; that is why its three fields are
    // set again at the top of the loop.
    TPassword_Form p;
    p.PassNum = c.passNum;
    p.getPassValue = c.getPassValue;
    p.show();
    EXPECT_FALSE(Form->YesFlag);
    EXPECT_EQ(p.PassEdit->text(), "");
    for (const Step& s : c.steps) {
      // A prompt that closes too early is reported here, before the next step would act on a
      // closed form.
      EXPECT_FALSE(Closed(p)) << "closed before the last step";
      Work(p, s);
    }
    EXPECT_EQ(Closed(p), c.closed);
    EXPECT_EQ(p.ModalResult(), c.modalResult);
    EXPECT_EQ(p.UserFound, c.userFound);
    EXPECT_EQ(Form->YesFlag, c.yesFlag);
    EXPECT_EQ(Form->The_UserID, c.userAfter);
    EXPECT_EQ(Form->The_User_GrantAccess, c.grantAfter);
    EXPECT_EQ(p.PassEdit->text(), c.text);
  }
}

TEST_F(PasswordPromptTest, CheckAccessAsksThroughThePromptAndKeepsTheTillUser) {
  InstallUserCodePrompt(*Form);
  // Builds the handler that stands in for the modal run: it has to show the form, work it and
  // return the result. The code is captured by value because the handler runs after typeCode has
  // returned.
  auto typeCode = [](const QString& code) {
    return [code](platform::Form& f) {
      auto& p = dynamic_cast<TPassword_Form&>(f);
      p.show();
      QTest::keyClicks(p.PassEdit, code);
      QTest::keyClick(p.PassEdit, Qt::Key_Return);
      // A refused code leaves the prompt open with no result, so the handler presses Exit, as a
      // user who gives up would, and returns mrCancel.
      if (p.ModalResult() == platform::mrNone) QTest::mouseClick(p.AdvGlowButton2, Qt::LeftButton);
      return p.ModalResult();
    };
  };
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TPassword_Form", typeCode("2222"));
    Form->The_UserID = kCashier;
    EXPECT_TRUE(Form->CheckAccess(3, kCashier, true));
    EXPECT_EQ(Form->The_UserID, kCashier);
    EXPECT_EQ(Form->The_User_GrantAccess, kSupervisor);
  }
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TPassword_Form", typeCode("3333"));  // lacks the right: the user gives up
    Form->The_UserID = kCashier;
    EXPECT_FALSE(Form->CheckAccess(3, kCashier, true));
    EXPECT_EQ(Form->The_UserID, kCashier);
  }
  {
    // Nobody signed in: the authorising user becomes the signed-in user (back-office sign-in).
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TPassword_Form", typeCode("2222"));
    Form->The_UserID = 0;
    // The prompt alone leaves user 0 in place, as the table above shows. Becoming the signed-in
    // user is the work of CheckAccess, and it happens only when nobody was signed in.
    EXPECT_TRUE(Form->CheckAccess(3, 0, true));
    EXPECT_EQ(Form->The_UserID, kSupervisor);
  }
}

TEST_F(PasswordPromptTest, PromptNamesWhatTheCodeIsFor) {
  const struct {
    int passNum;
    bool collect;
    const char* says;  // empty: no prompt line
  } cases[] = {
      {3, false, "Enter a user code that may authorise: Discount invoice"},
      {22, false, "Enter a user code that may authorise: Edit program options"},
      {0, false, "Enter your user code to sign in"},
      {3, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.passNum);
    TPassword_Form p;
    p.PassNum = c.passNum;
    p.getPassValue = c.collect;
    p.show();
    EXPECT_EQ(p.PromptLabel->text(), c.says);
    // The first character is zero only for an empty text, so the label must be visible exactly
    // when a text is expected.
    EXPECT_EQ(p.PromptLabel->isVisible(), *c.says != 0);
    p.close();
  }
  // The access check's own prompt names the right it checks.
  InstallUserCodePrompt(*Form);
  testsupport::ScopedDialogs dialogs;
  QString shown;
  dialogs->ExpectModal("TPassword_Form", [&shown](platform::Form& f) {
    auto& p = dynamic_cast<TPassword_Form&>(f);
    p.show();
    shown = p.PromptLabel->text();
    // The cancel value is converted to int so that the handler returns a plain number. Cancelling
    // is enough here, since the test only needs the text the prompt showed.
    return int(platform::mrCancel);
  });
  Form->The_UserID = kCashier;
  // Right 2 is used so that the text has to come from the number passed to CheckAccess; the
  // expected name is looked up through Get_AccessName.
  EXPECT_FALSE(Form->CheckAccess(2, kCashier, true));
  EXPECT_EQ(shown, "Enter a user code that may authorise: " + TMainForm::Get_AccessName(2));
}

// Through the till's own prompt: an inactive user's code is logged under that user, and after five wrong
// codes even a supervisor's code is refused, with the wait shown and the prompt left open.
TEST_F(PasswordPromptTest, ThePromptNamesRefusedAuthorisersAndLocksOutGuessing) {
  InstallUserCodePrompt(*Form);
  Form->The_UserID = kCashier;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TPassword_Form", [](platform::Form& f) {
      auto& p = dynamic_cast<TPassword_Form&>(f);
      p.show();
      QTest::keyClicks(p.PassEdit, "4444");
      QTest::keyClick(p.PassEdit, Qt::Key_Return);
      QTest::mouseClick(p.AdvGlowButton2, Qt::LeftButton);
      return p.ModalResult();
    });
    EXPECT_FALSE(Form->CheckAccess(3, kCashier, true));
  }
  TFDConnection reader("reader");
  reader.Database = DbPath;
  reader.Open();
  // Sorted by ID, the rows show the order of events: first the check made for user 10, the
  // cashier, then the refusal under user 13, the owner of the typed code.
  QSqlQuery q = ExecSql(reader.Db(), "select ERRORLOG, ERP_USERID from E_REPORT order by ERP_ID");
  QStringList rows;
  while (q.next()) rows << q.value(0).toString() + " " + q.value(1).toString();
  EXPECT_EQ(rows, (QStringList{"Access Check 10", "Access User Not Active 13"}));

  // The clock is stopped before the wrong codes are typed, so a slow run cannot use up part of the
  // 30 seconds the message names.
  platform::Clock::SetFixed(QDateTime(QDate(2024, 5, 17), QTime(10, 0)));
  TPassword_Form p;
  p.PassNum = 3;
  p.show();
  for (const char* wrong : {"9001", "9002", "9003", "9004", "9005"}) Work(p, {wrong, Act::Enter});
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Too many wrong codes. Try again in 30 seconds.");
    // This code is correct and its owner holds right 3, so only the wait can be the reason it is
    // refused.
    Work(p, {"2222", Act::Enter});
  }
  EXPECT_FALSE(p.UserFound);
  EXPECT_FALSE(Closed(p));
  // The clock moves in milliseconds: 30 * 1000 is exactly the announced wait, after which the same
  // open prompt accepts the same code.
  platform::Clock::Advance(30 * 1000);
  Work(p, {"2222", Act::Enter});
  EXPECT_TRUE(p.UserFound);
}

TEST_F(PasswordPromptTest, FloatingKeyPadTypesTheCodeIntoThePrompt) {
  Form->ShowKeyPad = true;
  KeyPadF = new TKeyPadF;
  TPassword_Form p;
  p.PassNum = 3;
  p.show();
  // Showing the prompt records its form and field names in two globals, which tell the key pad
  // where its keys go.
  EXPECT_EQ(KeyPad_FormName, "Password_Form");
  EXPECT_EQ(KeyPad_CompName, "PassEdit");
  KeyPadF->show();
  // Returns null when no key has the caption. The cast gives both return statements the same type,
  // which a lambda without a declared return type needs.
  auto key = [](const QString& caption) {
    for (QPushButton* k : KeyPadF->Keys)
      if (k->text() == caption) return k;
    return static_cast<QPushButton*>(nullptr);
  };
  // The first two digits are wiped by "clear", so just the four typed after it remain.
  for (const char* c : {"2", "9", "clear", "2", "2", "2", "2"}) QTest::mouseClick(key(c), Qt::LeftButton);
  EXPECT_EQ(p.PassEdit->text(), "2222");
  QTest::mouseClick(p.Ok_Button, Qt::LeftButton);
  EXPECT_TRUE(p.UserFound);
  // Closing the prompt closes the key pad.
  p.close();
  EXPECT_FALSE(KeyPadF->isVisible());
}

TEST_F(PasswordPromptTest, OnFormTouchPadTypesIntoThePrompt) {
  TPassword_Form p;
  p.PassNum = 2;
  p.show();
  for (const char* c : {"2", "2", "2", "2"}) QTest::mouseClick(p.TouchKeyboard1->Key(c), Qt::LeftButton);
  EXPECT_EQ(p.PassEdit->text(), "2222");
  // The pad's "Enter" key submits the code like the Login button. Right 2 is held by Sam alone, so
  // the accepted code must be his.
  QTest::mouseClick(p.TouchKeyboard1->Key("Enter"), Qt::LeftButton);
  EXPECT_TRUE(p.UserFound);
  EXPECT_TRUE(Form->YesFlag);
}

TEST_F(PasswordPromptTest, FingerOnTheReader) {
  const QString log = Home.Path("finger.log");
  // The simulator is told to log to this file, so the file's existence shows whether the prompt
  // asked the reader at all. It is removed before each case for that reason.
  ScopedEnv logEnv("QUELTO_FINGER_SIM_LOG", log.toUtf8());
  // recognised and userFound are separate because a known finger may belong to someone without the
  // right: Carla's is recognised but authorises nothing. Ivan's is stored as well, yet being
  // inactive he is not even recognised.
  const struct {
    const char* why;
    QByteArray finger;
    int passNum;
    bool getPassValue;
    bool readerAsked, recognised, userFound;
    int userAfter, grantAfter;
  } cases[] = {
      {"the supervisor's finger authorises", "finger-sam", 3, false, true, true, true, kCashier, kSupervisor},
      {"a finger whose owner lacks the right leaves the prompt open for typing", "finger-carla", 3, false, true, true,
       false, kCashier, 0},
      {"an inactive user's finger is not recognised", "finger-ivan", 3, false, true, false, false, kCashier, 0},
      {"an unknown finger", "finger-nobody", 3, false, true, false, false, kCashier, 0},
      {"collect mode skips the reader", "finger-sam", 3, true, false, false, false, kCashier, 0},
  };
  Form->UseFingerPrint = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    QFile::remove(log);
    ScopedEnv finger("QUELTO_FINGER_SIM_FINGER", c.finger);
    Form->The_UserID = kCashier;
    Form->The_User_GrantAccess = 0;
    TPassword_Form p;
    p.PassNum = c.passNum;
    p.getPassValue = c.getPassValue;
    p.show();
    EXPECT_EQ(QFile::exists(log), c.readerAsked);
    // A recognised finger blocks typing until the timer presses Login, so keys cannot change the
    // code in between.
    EXPECT_EQ(p.PassEdit->isEnabled(), !c.recognised);
    EXPECT_EQ(p.Timer1->isActive(), c.recognised);
    EXPECT_FALSE(Closed(p));  // "Login" is pressed half a second later
    // This waits in the event loop for up to three seconds, which lets the timer fire. When it
    // never started, the check passes at once.
    QTRY_VERIFY_WITH_TIMEOUT(!p.Timer1->isActive(), 3000);
    EXPECT_EQ(Closed(p), c.userFound);
    EXPECT_EQ(p.ModalResult(), c.userFound ? platform::mrOk : platform::mrNone);
    // If the finger did not authorise, the field must be usable again, or the cashier could not
    // type a code.
    EXPECT_TRUE(c.userFound || p.PassEdit->isEnabled());
    EXPECT_EQ(p.UserFound, c.userFound);
    EXPECT_EQ(Form->YesFlag, c.userFound);
    EXPECT_EQ(Form->The_UserID, c.userAfter);
    EXPECT_EQ(Form->The_User_GrantAccess, c.grantAfter);
    // An unknown or refused finger is not a fault, so the reader stays switched on.
    EXPECT_TRUE(Form->UseFingerPrint);
  }
}

TEST_F(PasswordPromptTest, ReaderFailuresLeaveTypingWorking) {
  // The first three cases fail in the driver, which switches fingerprint use off on the form and
  // in the registry alike. When only the stored fingers cannot be read, a message appears and the
  // setting stays on. The case that drops the table has to be last, because the table does not
  // come back.
  const struct {
    const char* why;
    QString library;
    QByteArray faultCode;
    bool dropTable;
    QString message;
    bool switchedOff;
  } cases[] = {
      {"reader fault", testsupport::SimLibrary("quelto_fingerprint_sim"), "5", false, "Biometrics issue - Use fingerprint will be disabled ", true},
      {"library lacks the export", testsupport::SimLibrary("quelto_fingerprint_sim_partial"), "", false,
       "Biometrics issue - Use fingerprint will be disabled ", true},
      {"library missing", "/nonexistent/libfingerprint.so", "", false,
       "Biometrics issue - Use fingerprint will be disabled ", true},
      {"the fingers cannot be read", testsupport::SimLibrary("quelto_fingerprint_sim"), "", true, "There is an issue with biometric setup", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    platform::Registry reg;
    reg.WriteString("CReg", devices::kFingerprintDriverValue, c.library);
    // The setting is written as true for each case, since the case before may have stored false.
    reg.WriteBool("CReg", "UseFingerPrint", true);
    Form->UseFingerPrint = true;
    ScopedEnv code("QUELTO_FINGER_SIM_CODE", c.faultCode);
    // Sam's finger would authorise if the reader worked, so the prompt staying open for typing
    // shows that the failure was noticed.
    ScopedEnv finger("QUELTO_FINGER_SIM_FINGER", "finger-sam");
    if (c.dropTable) {
      ExecSql(Db->QueltoDBConnection.Db(), "drop table USER_FINGER");
      Db->MainTransaction.Commit();
      Db->MainTransaction.StartTransaction();
      // The fingers are read again (as after the options were saved), and cannot be.
      Form->PopulateFingerPrint();
    }
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(c.message);
    Form->The_UserID = kCashier;
    TPassword_Form p;
    p.PassNum = 3;
    p.show();
    EXPECT_TRUE(p.PassEdit->isEnabled());
    EXPECT_EQ(Form->UseFingerPrint, !c.switchedOff);
    EXPECT_EQ(reg.ReadBool("CReg", "UseFingerPrint", true), !c.switchedOff);
    QTest::keyClicks(p.PassEdit, "2222");
    QTest::keyClick(p.PassEdit, Qt::Key_Return);
    EXPECT_TRUE(p.UserFound);
  }
}

class Input3Test : public PasswordPromptTest {};

TEST_F(Input3Test, ReopenPromptSignsTheUserIn) {
  const QSqlDatabase db = Db->QueltoDBConnection.Db();
  // An open clock-in has no clock-out time. Sam therefore counts as clocked in, while Carla, whose
  // row has both times, does not.
  ExecSql(db, "insert into CLOCKIN (USERID, CLOCKINDATE, CLOCKOUTDATE) values (?, current_timestamp, null)",
          {kSupervisor});
  ExecSql(db, "insert into CLOCKIN (USERID, CLOCKINDATE, CLOCKOUTDATE) values (?, current_timestamp, "
              "current_timestamp)", {kCashier});
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  // Unlike the prompt above, this one closes on an unknown or inactive code and leaves the earlier
  // user signed in. Only an empty field keeps it open. A user who is not clocked in is still
  // signed in and named as server, but does not get the list.
  const struct {
    const char* why;
    QString typed;
    const char* message;  // nullptr: none
    bool listShown, closed;
    int userAfter;
    QString serverName;
  } cases[] = {
      {"clocked in: the transactions list opens", "2222", nullptr, true, true, kSupervisor, "Sam"},
      {"not clocked in: signed in all the same", "1111", "Clock in first!", false, true, kCashier, "Carla"},
      {"unknown code", "9999", "Password not valid!", false, true, kSigner, ""},
      {"inactive user's code", "4444", "Password not valid!", false, true, kSigner, ""},
      {"nothing typed does nothing", "", nullptr, false, false, kSigner, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Form->The_UserID = kSigner;
    QString serverName;
    bool listShown = false;
    TInput3Form f;
    // The links are replaced on each pass because they hold references to this pass's form and
    // variables.
    Input3Links.SetServerName = [&](const QString& n) { serverName = n; };
    Input3Links.ShowFloorPlan = [] { return true; };
    Input3Links.ShowReopenList = [&](platform::Form& owner, bool floorPlan) {
      EXPECT_EQ(&owner, &f);
      EXPECT_TRUE(floorPlan);
      listShown = true;
    };
    testsupport::ScopedDialogs dialogs;
    if (c.message) dialogs->ExpectMessage(c.message);
    f.show();
    EXPECT_EQ(KeyPad_CompName, "Edit1");
    QTest::keyClicks(f.Edit1, c.typed);
    QTest::mouseClick(f.Ok_Button, Qt::LeftButton);
    EXPECT_EQ(listShown, c.listShown);
    EXPECT_EQ(Closed(f), c.closed);
    EXPECT_EQ(Form->The_UserID, c.userAfter);
    EXPECT_EQ(serverName, c.serverName);
  }
}

TEST_F(Input3Test, FingerSignsInAndExitCloses) {
  Form->UseFingerPrint = true;
  ScopedEnv finger("QUELTO_FINGER_SIM_FINGER", "finger-sam");
  testsupport::ScopedDialogs dialogs;
  // No clock-in is stored in this test, so Sam gets the message and is signed in all the same.
  dialogs->ExpectMessage("Clock in first!");
  Form->The_UserID = 0;
  TInput3Form f;
  f.show();
  EXPECT_FALSE(f.Edit1->isEnabled());
  QTRY_VERIFY_WITH_TIMEOUT(Closed(f), 3000);
  EXPECT_EQ(Form->The_UserID, kSupervisor);

  // The reader is turned off so that the second prompt is not answered by the finger still set in
  // the environment, and Escape alone ends it.
  Form->UseFingerPrint = false;
  TInput3Form g;
  g.show();
  QTest::keyClick(g.Edit1, Qt::Key_Escape);
  EXPECT_EQ(g.ModalResult(), platform::mrCancel);
}

TEST_F(PasswordPromptTest, Screenshot) {
  TPassword_Form p;
  p.PassNum = 3;
  p.show();
  QTest::keyClicks(p.PassEdit, "12");
  // Pending events are handled first, so that the typed text is painted before the picture is
  // taken.
  QCoreApplication::processEvents();
  const QImage image = p.grab().toImage();
  ASSERT_FALSE(image.isNull());
  const QString path = testsupport::ScreenshotFolder() + "/password.png";
  ASSERT_TRUE(image.save(path));
  EXPECT_GT(QFileInfo(path).size(), 0);
  // Two characters were typed and the field shows two asterisks, so the code itself does not
  // appear in the saved picture.
  EXPECT_EQ(p.PassEdit->displayText(), "**");
}

}  // namespace
