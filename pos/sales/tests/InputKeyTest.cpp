// The user-code prompt of a new sale and the clock in/out form on a real store database with the real
// sales screen and till home menu: the prompt's outcomes, a clock-in and clock-out, and the whole road
// from the menu's "Cash Sale 1" through the code and the clock-in to the sale and back to the menu.
#include <QtSql/QSqlQuery>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <gtest/gtest.h>
#include <memory>

#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/InPutKey3.h"
#include "pos/sales/InputKeyU.h"
#include "pos/sales/SelectU.h"
#include "pos/staff/ClockInU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/ScriptedDialogs.h"
#include "pos/sales/tests/TillFixture.h"
#include "testsupport/StoreDb.h"

namespace {

// Runs the user-code prompt and the clock in/out form against a till that the fixture builds anew
// for each test. Sales state sits in the globals MainForm and CashForm, which the forms under test
// write and the checks read back. Dialogs are scripted: a test queues the expected message or
// modal handler before the click that raises it, and a pending count of zero afterwards proves it
// came up. Carla and Sam start clocked in and Sue does not, so Sue's code is the one that leads to
// the clock-in form.
constexpr int kCarla = 10, kSam = 11, kSue = 12;

class InputKeyTest : public testsupport::StoreDbTest {
protected:
  // The users are committed before the till starts, and a new transaction is opened for the test
  // itself. That way a rollback inside a test, as in the clock-in test, cannot take the users
  // away.
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
    // Sam holds right 31 ("Credit a sale").
    const tillfixture::RTillUser users[] = {
        {kCarla, "Carla", "1111", {}, true},
        {kSam, "Sam", "2222", {31}, true},
        {kSue, "Sue", "3333", {}, false},
    };
    for (const auto& u : users) tillfixture::AddTillUser(Main(), u);
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    tillfixture::StartTill(Main_, Cash, Home.Path("") + "/", Reg);
  }
  // Puts back the global hooks before the objects they work on go. OkOutcomes leaves a lambda in
  // ShowClockInForm that refers to a local of a finished loop pass, so it must be replaced here.
  // Each global form pointer is cleared before its owner is reset, and the sales screen goes
  // before the main form.
  void TearDown() override {
    TInputKeyForm::ShowClockInForm = [](QWidget* owner) { ShowClockInForm(owner); };
    SelectLinks = {};
    TCashFormHooks::ShowSelectForm = nullptr;
    CashForm = nullptr;
    Cash.reset();
    MainForm = nullptr;
    Main_.reset();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Main() { return Db->QueltoDBConnection.Db(); }
  // Gives the first column of the first row, or -1 when the query yields no row, which keeps "no
  // row" apart from a count of 0.
  int Count(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Main(), sql, params);
    return q.next() ? q.value(0).toInt() : -1;
  }

  platform::Registry Reg;
  testsupport::ScopedDialogs Dialogs;
  std::unique_ptr<TMainForm> Main_;
  std::unique_ptr<TCashForm> Cash;
};

TEST_F(InputKeyTest, OkOutcomes) {
  ExecSql(Main(), "insert into OPENTABLETEMP (OPENTABLEID, COMMENT, TABLENUMBER) values (900, 'open', 'T7')");
  MainForm->CommitWork();
  // The expected user shows the order of the checks. A missing right or clock-in leaves the user
  // at 0, while a missing or open T-number is refused after the user is set, so Carla stays logged
  // in with the menu still open. T-numbers are put in capitals before the lookup: "t7" meets the
  // open T7, and "t8" is free and becomes T8. Without T-number mode the sale is named from the
  // counter, 41 giving A41.
  const struct {
    const char* name;
    bool tNumMode;
    int access;
    QString code;
    QString tNumber;
    QString message;  // empty: none
    bool clockFormShown;
    int userAfter;
    bool menuClosed;
    QString number;
  } cases[] = {
      {"unknown code", false, 0, "9999", "", "Password not valid!", false, 0, false, ""},
      {"not clocked in", false, 0, "3333", "", "Clock in first!", true, 0, false, ""},
      {"clocked in", false, 0, "1111", "", "", false, kCarla, true, "A41"},
      {"no T-number", true, 0, "1111", "  ", "You must specify a T-Number", false, kCarla, false, ""},
      {"T-number open", true, 0, "1111", "t7", "Transaction T7 already OPEN", false, kCarla, false, ""},
      {"T-number free", true, 0, "1111", "t8", "", false, kCarla, true, "T8"},
      {"right 31 missing", false, 31, "1111", "", "Access not allowed", false, 0, false, ""},
      {"right 31 held", false, 31, "2222", "", "", false, kSam, true, "A41"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reg.WriteBool("Slip", "TNum", c.tNumMode);
    // The main form and sales screen outlive the loop pass, so user, access grant, number and name
    // are reset. Otherwise a refused case could pass or fail on what the case before it left
    // behind.
    MainForm->The_UserID = 0;
    MainForm->The_User_GrantAccess = 0;
    CashForm->ServerTableNum.clear();
    CashForm->ServerName.clear();
    bool clockFormShown = false;
    TInputKeyForm::ShowClockInForm = [&](QWidget*) { clockFormShown = true; };  // the user walks away
    TSelectForm menu;
    // The menu has to be on screen first, or the later check that a refusal leaves it visible
    // would fail.
    menu.show();
    QApplication::processEvents();
    // The menu is handed to the prompt as its owner, and an accepted code closes that menu.
    TInputKeyForm prompt(&menu);
    prompt.Access = c.access;
    prompt.PassEdit->setText(c.code);
    prompt.Table_NumEdit->setText(c.tNumber);
    if (!c.message.isEmpty()) Dialogs->ExpectMessage(c.message);
    prompt.Ok_Button->click();
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_EQ(clockFormShown, c.clockFormShown);
    EXPECT_EQ(MainForm->The_UserID, c.userAfter);
    EXPECT_EQ(menu.closeFlag, c.menuClosed);
    EXPECT_EQ(menu.isVisible(), !c.menuClosed);
    EXPECT_EQ(CashForm->ServerTableNum, c.number);
    if (c.menuClosed) {
      EXPECT_EQ(prompt.ModalResult(), platform::mrOk);
      EXPECT_EQ(CashForm->TnumPanel->text(), c.number);
      EXPECT_EQ(CashForm->ServerName, c.userAfter == kSam ? "Sam" : "Carla");
    }
  }
  EXPECT_EQ(Reg.ReadInteger("Slip", "TableNumber", 0), 41);  // the prompt only reads the counter
}

TEST_F(InputKeyTest, ClockInThenOutWritesAndClosesTheRowAndTillWritesTheTillUser) {
  TClockInForm form;
  // A wrong code identifies nobody and writes nothing.
  form.CodeEdit->setText("9999");
  Dialogs->ExpectMessage("Password not valid!");
  form.Find_Button->click();
  EXPECT_EQ(form.UserID(), 0);
  EXPECT_FALSE(form.ClockIn_Button->isEnabled());

  form.CodeEdit->setText("3333");
  form.Find_Button->click();
  EXPECT_EQ(form.UserID(), kSue);
  EXPECT_TRUE(form.ClockIn_Button->isEnabled());
  EXPECT_FALSE(form.ClockOut_Button->isEnabled());
  EXPECT_FALSE(ClockedIN(kSue));

  form.ClockIn_Button->click();
  EXPECT_TRUE(ClockedIN(kSue));
  EXPECT_EQ(form.ModalResult(), platform::mrOk);
  EXPECT_FALSE(form.ClockIn_Button->isEnabled());
  EXPECT_TRUE(form.ClockOut_Button->isEnabled());
  // Committed: a rollback of the main transaction keeps it.
  Db->MainTransaction.Rollback();
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Count("select count(*) from CLOCKIN where USERID = ? and CLOCKOUTDATE is null and CLOCKINDATE is not null "
                  "and GUID is not null",
                  {kSue}),
            1);

  form.ClockOut_Button->click();
  EXPECT_FALSE(ClockedIN(kSue));
  // Still one row: clocking out completes the row that the clock-in wrote and adds no second one.
  EXPECT_EQ(Count("select count(*) from CLOCKIN where USERID = ?", {kSue}), 1);
  // Equal times are allowed, since both clicks can fall in the same instant.
  EXPECT_EQ(Count("select count(*) from CLOCKIN where USERID = ? and CLOCKOUTDATE >= CLOCKINDATE", {kSue}), 1);
  // Others' rows are untouched.
  EXPECT_TRUE(ClockedIN(kCarla));

  // The user found by code stays identified after clocking out, so the till entry receives Sue's
  // id, "12".
  form.Till_Button->click();
  EXPECT_EQ(Reg.ReadString("TillMode", "UserInfo", ""), QString::number(kSue));
}

TEST_F(InputKeyTest, RoadFromTheHomeMenuThroughCodeAndClockInToASaleAndBack) {
  InstallSelectForm();
  Reg.WriteBool("Slip", "TNum", false);
  ASSERT_FALSE(ClockedIN(kSue));
  bool saleStarted = false;
  // The three handlers are queued from the outside in, because the dialogs nest. The click on the
  // menu opens the prompt, whose OK opens the clock-in form, and each handler returns only after
  // the inner ones have. OK is clicked once: a successful clock-in lets the prompt go on without
  // the code being typed again.
  Dialogs
      ->ExpectModal("TSelectForm",
                    [&](platform::Form& f) {
                      auto& menu = static_cast<TSelectForm&>(f);
                      menu.show();
                      QApplication::processEvents();
                      menu.CashSale_B->click();
                      // Read inside the handler, while the menu is still at hand.
                      saleStarted = menu.closeFlag && !menu.isVisible();
                      return platform::mrOk;
                    })
      .ExpectModal("TInputKeyForm",
                   [](platform::Form& f) {
                     auto& prompt = static_cast<TInputKeyForm&>(f);
                     prompt.PassEdit->setText("3333");
                     prompt.Ok_Button->click();
                     return prompt.ModalResult();
                   })
      .ExpectModal("TClockInForm", [](platform::Form& f) {
        auto& clock = static_cast<TClockInForm&>(f);
        clock.CodeEdit->setText("3333");
        clock.Find_Button->click();
        clock.ClockIn_Button->click();
        return clock.ModalResult();
      });
  MainForm->The_UserID = 0;
  TCashFormHooks::ShowSelectForm(*Cash);
  EXPECT_TRUE(saleStarted);
  EXPECT_TRUE(ClockedIN(kSue));
  EXPECT_EQ(MainForm->The_UserID, kSue);
  EXPECT_EQ(Cash->ServerTableNum, "A41");
  EXPECT_EQ(Cash->TnumPanel->text(), "A41");
  EXPECT_EQ(Cash->UserLabel->text(), "Sue");
  EXPECT_EQ(Dialogs->Pending(), 0u);

  // Done on the sales screen brings the till home menu back.
  bool menuAgain = false;
  Dialogs->ExpectModal("TSelectForm", [&](platform::Form&) {
    menuAgain = true;
    return platform::mrOk;
  });
  Cash->DoneFlag = true;
  Cash->SaleState.ShowSelect = true;
  // Grants whatever right is asked for, since Sue holds none and rights are not the subject here.
  Cash->Env.CheckAccess = [](int) { return true; };
  Cash->DoneButtonClick();
  EXPECT_TRUE(menuAgain);
}

// A message box that shows for real, taking the focus while it is open, as a message does on a till.
class FocusTakingMessages : public testsupport::ScriptedDialogs {
public:
  void ShowMessage(const QString& text) override {
    // The scripted base ticks off the expected message first; the box after it exists only to take
    // the focus.
    ScriptedDialogs::ShowMessage(text);
    QDialog box;
    box.setWindowTitle(text);
    // Queued before exec, which blocks; the box's own event loop then fires it and closes the box.
    QTimer::singleShot(0, &box, &QDialog::accept);
    box.exec();
  }
};

// After a refusal's message the prompt is in front again and its code field takes the keys: nobody else
// gives the focus back where no window manager runs.
TEST_F(InputKeyTest, TheCodeKeepsTheFocusAfterARefusal) {
  auto own = std::make_unique<FocusTakingMessages>();
  // Ownership moves to Install on the next line, so this reference is kept for scripting and
  // checking.
  FocusTakingMessages& messages = *own;
  std::unique_ptr<platform::Dialogs> previous = platform::Dialogs::Install(std::move(own));
  messages.ExpectMessage("Access not allowed").ExpectMessage("Password not valid!");
  TInputKeyForm prompt;
  prompt.Access = 31;
  bool inFront[2] = {}, focused[2] = {};
  // Must be queued before ExecModal, which does not return until the prompt gets a result.
  QTimer::singleShot(0, [&] {
    const char* codes[] = {"1111", "9999"};  // Carla, who may not credit a sale; nobody's code
    for (int i = 0; i < 2; ++i) {
      // The keys are sent straight to the field whether or not it has the focus, so typing proves
      // nothing about focus and hasFocus is recorded separately.
      QTest::keyClicks(prompt.PassEdit, codes[i]);
      QTest::mouseClick(prompt.Ok_Button, Qt::LeftButton);
      QCoreApplication::processEvents();
      inFront[i] = QApplication::activeWindow() == &prompt;
      focused[i] = prompt.PassEdit->hasFocus();
    }
    // Neither refusal closes the prompt, so the loop has to be ended by hand.
    prompt.SetModalResult(platform::mrCancel);
  });
  prompt.ExecModal();
  EXPECT_EQ(messages.Pending(), 0u);
  // The scripted messages end with this call, so their pending count is checked before it.
  platform::Dialogs::Install(std::move(previous));
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(inFront[i]) << i;
    EXPECT_TRUE(focused[i]) << i;
  }
  EXPECT_EQ(MainForm->The_UserID, 0);
}

}  // namespace
