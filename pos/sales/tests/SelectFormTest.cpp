// The till home menu on a real store database with the real sales screen: its keys, the lock state,
// starting a sale for a signed-in user and in till mode, the guarded commands (a supervisor's code
// authorises one action and leaves nobody signed in), the own password change, exit and the look.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <csignal>
#include <memory>
#include <optional>

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ProgramStartUp.h"
#include "pos/devices/tests/DeviceTestSupport.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/InPutKey3.h"
#include "pos/sales/PasswordU.h"
#include "pos/sales/SelectCommands.h"
#include "pos/sales/SelectU.h"
#include "pos/sales/TillUserU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/ScriptedDialogs.h"
#include "pos/devices/tests/DeviceTestSupport.h"
#include "pos/sales/tests/TillFixture.h"
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"

using namespace selectmenu;

namespace {

constexpr int kCarla = 10, kSam = 11, kSue = 12, kMissing = 99;

class SelectFormTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
    const tillfixture::RTillUser users[] = {
        {kCarla, "Carla", "1111", {}, true},
        {kSam, "Sam", "2222", {20, 21, 22, 23, 44, 47, 48, 51, 62, 78}, true},
        {kSue, "Sue", "3333", {47}, false},
    };
    for (const auto& u : users) tillfixture::AddTillUser(Main(), u);
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    tillfixture::StartTill(Main_, Cash, Home.Path("") + "/", Reg);
  }
  void TearDown() override {
    Menu.reset();
    SelectLinks = {};
    Input3Links = {};
    TCashFormHooks::ShowSelectForm = nullptr;
    CashForm = nullptr;
    Cash.reset();
    MainForm = nullptr;
    Main_.reset();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Main() { return Db->QueltoDBConnection.Db(); }
  TSelectForm& NewMenu(bool shown = false) {
    Menu = std::make_unique<TSelectForm>();
    if (shown) {
      Menu->show();
      QApplication::processEvents();
    }
    return *Menu;
  }
  QString StoredCodeOf(int user) {
    QSqlQuery q = ExecSql(Main(), "select USERKEY from USERS where USERID = ?", {user});
    return q.next() ? q.value(0).toString() : QString();
  }
  void SignIn(int user) {
    MainForm->The_UserID = user;
    MainForm->The_User_GrantAccess = user;
  }

  platform::Registry Reg;
  testsupport::ScopedDialogs Dialogs;
  std::unique_ptr<TMainForm> Main_;
  std::unique_ptr<TCashForm> Cash;
  std::unique_ptr<TSelectForm> Menu;
};

TEST(SelectKeys, KeyTable) {
  const Qt::KeyboardModifiers none, pad = Qt::KeypadModifier, ctrl = Qt::ControlModifier;
  const struct {
    int key;
    Qt::KeyboardModifiers mods;
    TKeyCommand expected;
  } cases[] = {
      {Qt::Key_1, none, TKeyCommand::NewSale},        {Qt::Key_1, pad, TKeyCommand::NewSale},
      {Qt::Key_Home, none, TKeyCommand::NewSale},     {Qt::Key_F2, none, TKeyCommand::NewSale},
      // The number rows ignore Ctrl, Shift and Alt.
      {Qt::Key_1, ctrl | Qt::ShiftModifier, TKeyCommand::NewSale},
      {Qt::Key_2, Qt::AltModifier, TKeyCommand::Reopen}, {Qt::Key_F4, none, TKeyCommand::Reopen},
      {Qt::Key_3, pad, TKeyCommand::Reprint},         {Qt::Key_F3, none, TKeyCommand::Reprint},
      {Qt::Key_4, none, TKeyCommand::Find},           {Qt::Key_PageDown, none, TKeyCommand::Find},
      {Qt::Key_5, pad, TKeyCommand::Exit},            {Qt::Key_6, none, TKeyCommand::ClientSale},
      {Qt::Key_7, pad, TKeyCommand::PayOut},          {Qt::Key_8, none, TKeyCommand::Menu},
      {Qt::Key_9, pad, TKeyCommand::Credit},          {Qt::Key_P, ctrl, TKeyCommand::ProgramOptions},
      {Qt::Key_F1, ctrl, TKeyCommand::ProgramOptions}, {Qt::Key_O, ctrl, TKeyCommand::OpenDrawer},
      {Qt::Key_Slash, ctrl | pad, TKeyCommand::OpenDrawer}, {Qt::Key_Escape, none, TKeyCommand::ClearUser},
      // Not commands: P and O without Ctrl, divide without Ctrl, F1 alone, 0.
      {Qt::Key_P, none, TKeyCommand::None},           {Qt::Key_O, none, TKeyCommand::None},
      {Qt::Key_Slash, pad, TKeyCommand::None},        {Qt::Key_F1, none, TKeyCommand::None},
      {Qt::Key_0, none, TKeyCommand::None},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeyCommand(c.key, c.mods), c.expected) << QKeySequence(c.key | c.mods.toInt()).toString().toStdString();
}

TEST_F(SelectFormTest, LockStateTable) {
  const struct {
    int user;
    QString text;
    QColor colour;
    int userAfter;
  } cases[] = {
      {0, "Locked, password will be required", Qt::black, 0},
      {kSue, "Locked, please clock in", Qt::red, 0},  // signed in, not clocked in: signed out
      {kCarla, "Warning, please lock when not in use", Qt::red, kCarla},
  };
  TSelectForm& menu = NewMenu();
  for (const auto& c : cases) {
    SignIn(c.user);
    menu.CheckPass();
    EXPECT_EQ(menu.StatusBar2->text(), c.text) << c.user;
    EXPECT_TRUE(menu.StatusBar2->styleSheet().contains(c.colour.name())) << c.user;
    EXPECT_EQ(MainForm->The_UserID, c.userAfter) << c.user;
  }
  // A clock check that throws counts as not clocked in.
  EXPECT_TRUE(LockStateOf(kCarla, [](int) -> bool { throw std::runtime_error("no table"); }).SignOut);
}

TEST_F(SelectFormTest, NewSaleForTheSignedInUserTakesTheCurrentOrderNumberAndClosesTheMenu) {
  SignIn(kCarla);
  TSelectForm& menu = NewMenu(true);
  SignIn(kCarla);  // showing the menu forgot the user (AskForPass is off)
  menu.CashSale_B->click();
  EXPECT_TRUE(menu.closeFlag);
  EXPECT_FALSE(menu.isVisible());
  EXPECT_EQ(CashForm->ServerTableNum, "A41");
  EXPECT_EQ(CashForm->TnumPanel->text(), "A41");
  EXPECT_EQ(Reg.ReadInteger("Slip", "TableNumber", 0), 41);  // read mode: the counter stays
}

TEST_F(SelectFormTest, NewSaleRefusals) {
  // A signed-in user who is no longer in the users table is locked out; the menu stays.
  {
    TSelectForm& menu = NewMenu();
    SignIn(kMissing);
    menu.CashSaleClick();
    EXPECT_EQ(MainForm->The_UserID, 0);
    EXPECT_FALSE(menu.closeFlag);
  }
  // Nobody signed in: the user-code prompt of a new sale, which is not on this till yet.
  {
    TSelectForm& menu = NewMenu();
    SignIn(0);
    Dialogs->ExpectMessage("\"PASSWORD\" is not available");
    menu.CashSaleClick();
    EXPECT_FALSE(menu.closeFlag);
    int promptUser = 0;
    QString promptTNumber = "x";
    SelectLinks.UserCodePrompt = [&](TSelectForm&, const QString& t, int user, int) {
      promptUser = user;
      promptTNumber = t;
    };
    menu.CashSaleClick();
    EXPECT_EQ(promptUser, -1);
    EXPECT_EQ(promptTNumber, "");
  }
  // A closed month: no new sale.
  {
    QSqlQuery q = ExecSql(Main(), "update YOURINFO set LOCKDATE = ? where YOURKEY = 1",
                          {QDateTime::currentDateTime().addDays(2)});
    ASSERT_EQ(q.numRowsAffected(), 1);
    TSelectForm& menu = NewMenu();
    SignIn(kCarla);
    Dialogs->ExpectMessage(kMonthClosed);
    menu.CashSaleClick();
    EXPECT_FALSE(menu.closeFlag);
  }
}

TEST_F(SelectFormTest, TillModeSaleTable) {
  ExecSql(Main(), "insert into OPENTABLETEMP (OPENTABLEID, COMMENT, TABLENUMBER) values (900, 'open', 'T7')");
  MainForm->FlagForTilMode = true;
  Reg.WriteBool("Slip", "GlobalOrderNum", false);  // this till's own count
  const struct {
    const char* name;
    int tillUser;
    bool askFlag;
    QString typedTNumber;  // the "Set user and T-Number" dialog (ask mode)
    int chosenUser;
    QString message;       // expected box, empty for none
    bool closes;
    QString number;
    int userAfter;
    int counterAfter;
  } cases[] = {
      {"till user missing", kMissing, false, {}, 0, kTillUserMissing, false, {}, 0, 41},
      {"till user not clocked in", kSue, false, {}, 0, "Clock in first!", false, {}, 0, 41},
      {"order number, counter moves on", kCarla, false, {}, 0, {}, true, "A41", kCarla, 42},
      {"typed T-number and chosen user", kCarla, true, "t5", kSam, {}, true, "T5", kSam, 41},
      {"T-number already open", kCarla, true, "t7", kSam, "Transaction T7 already OPEN", false, {}, 0, 41},
      {"blank T-number: nothing", kCarla, true, "", kSam, {}, false, {}, 0, 41},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reg.WriteInteger("Slip", "TableNumber", 41);
    TSelectForm& menu = NewMenu(true);
    MainForm->userIDForTillMode = c.tillUser;
    MainForm->Ask_Flag = c.askFlag;
    SignIn(0);
    CashForm->ServerTableNum.clear();
    if (c.askFlag)
      Dialogs->ExpectModal("TfrmTillUser", [&](platform::Form& f) {
        auto& d = static_cast<TfrmTillUser&>(f);
        d.fTillTNumber = c.typedTNumber;
        d.fTillUser = c.chosenUser;
        d.ClickedOK = true;
        return platform::mrOk;
      });
    if (!c.message.isEmpty()) Dialogs->ExpectMessage(c.message);
    menu.CashSaleClick();
    EXPECT_EQ(menu.closeFlag, c.closes);
    EXPECT_EQ(menu.isVisible(), !c.closes);
    if (c.closes) {
      EXPECT_EQ(CashForm->ServerTableNum, c.number);
    }
    EXPECT_EQ(MainForm->The_UserID, c.userAfter);
    EXPECT_EQ(Reg.ReadInteger("Slip", "TableNumber", 0), c.counterAfter);
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
}

// The menu's client payment, as the program installs it: the tender in client-payment mode for the sale's
// client.
TEST_F(SelectFormTest, TheClientPaymentOpensTheTenderForTheSalesClient) {
  InstallSelectForm();
  ASSERT_TRUE(SelectLinks.ProcessClientPayment);
  QList<RTenderHandOff> tenders;
  TCashFormHooks::ShowTenderForm = [&tenders](TCashForm&, RTenderHandOff& t) { tenders << t; };
  SignIn(kSam);
  CashForm->SaleState.Process_ClientPayment = 1;
  CashForm->gClientDetails.ClientID = 7;
  CashForm->gClientDetails.Client_Name = "Acme Builders";
  CashForm->gClientDetails.Client_Status = "Active";
  SelectLinks.ProcessClientPayment();
  TCashFormHooks::ShowTenderForm = nullptr;
  ASSERT_EQ(tenders.size(), 1);
  EXPECT_TRUE(tenders[0].ClientPayment);
  EXPECT_EQ(tenders[0].DetailMemo, QStringList({"Acme Builders", "Account Status: Active"}));
  EXPECT_EQ(CashForm->opentable_ID_Var, 0);
}

TEST_F(SelectFormTest, ClientPaymentAsksForTheClientFirst) {
  const struct {
    const char* name;
    bool picker;     // the client picker is part of the program
    int chosen;      // the client the picker puts on the sale; 0: left without one
    bool paid;
  } cases[] = {
      {"without a picker it says so", false, 0, false},
      {"the picker left without a client keeps the menu", true, 0, false},
      {"the client chosen is paid for", true, 7, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSelectForm& menu = NewMenu(true);
    SignIn(kSam);
    int paidFor = 0, picked = 0;
    SelectLinks.ProcessClientPayment = [&] { paidFor = CashForm->gClientDetails.ClientID; };
    SelectLinks.PickClientForPayment = nullptr;
    if (c.picker)
      SelectLinks.PickClientForPayment = [&] {
        ++picked;
        CashForm->gClientDetails.ClientID = c.chosen;
        return c.chosen != 0;
      };
    if (!c.picker) Dialogs->ExpectMessage("Please select a client");
    menu.Client_B->click();
    EXPECT_EQ(picked, c.picker ? 1 : 0);
    EXPECT_EQ(paidFor, c.paid ? c.chosen : 0);
    EXPECT_TRUE(CashForm->gForceClientSale);
    // The menu stays open: its next sale is not a payment.
    EXPECT_EQ(CashForm->SaleState.Process_ClientPayment, 0);
    if (!c.paid) {
      EXPECT_FALSE(menu.closeFlag);
      EXPECT_TRUE(menu.isVisible());
    }
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
}

TEST_F(SelectFormTest, DrawerTable) {
  devicetests::RawPortListener printer;
  Reg.WriteString("CDraw", "OpenVia", "slipkick");
  for (const char* n : {"Esc1", "Esc2", "Esc3"}) Reg.WriteString("CDraw", n, "27");
  Reg.WriteString("Slip", "thermal", printer.Target());
  const struct {
    const char* name;
    bool drawFlag;
    int signedIn;
    std::optional<QString> code;  // asked for when the user lacks right 23; nullopt gives up
    bool askForPass;              // Clear_User keeps the user
    bool kicked;
    int userAfter;
  } cases[] = {
      // The mend: a supervisor's code opens the drawer and does not sign them in on the till.
      {"nobody signed in, supervisor authorises", true, 0, "2222", true, true, 0},
      {"cashier signed in, supervisor authorises", true, kCarla, "2222", true, true, kCarla},
      {"user holds the right, then signed out", true, kSam, std::nullopt, false, true, 0},
      {"nobody signed in, code given up", true, 0, std::nullopt, true, false, 0},
      {"no drawer", false, kCarla, std::nullopt, true, false, kCarla},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reg.WriteBool("CReg", "AskForPass", c.askForPass);
    MainForm->DrawFlag = c.drawFlag;
    TSelectForm& menu = NewMenu();
    SignIn(c.signedIn);
    const bool prompts = c.drawFlag && c.signedIn != kSam;
    if (prompts) Dialogs->ExpectInput("User Code", c.code);
    menu.OpenDrawer_B->click();
    // The kick's job is complete when the click returns; no connection within a moment is no kick.
    EXPECT_EQ(printer.NextJob(c.kicked ? 3000 : 100) != QByteArray("<no job>"), c.kicked);
    EXPECT_EQ(MainForm->The_UserID, c.userAfter);
  }
}

TEST_F(SelectFormTest, ReopenTable) {
  const struct {
    const char* name;
    void (TSelectForm::*command)();
    int signedIn;
    bool listOpensASale;  // the transactions list sets closeFlag
    QString message;
    bool listShown, floorPlan, closes;
  } cases[] = {
      {"reopen, a sale opened", &TSelectForm::ReopenButtonClick, kCarla, true, {}, true, false, true},
      {"reopen, list left without a sale", &TSelectForm::ReopenButtonClick, kCarla, false, {}, true, false, false},
      {"floor plan", &TSelectForm::FloorPlanClick, kCarla, true, {}, true, true, true},
      {"not clocked in", &TSelectForm::ReopenButtonClick, kSue, true, "Clock in first!", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSelectForm& menu = NewMenu(true);
    SignIn(c.signedIn);
    bool shown = false, floorPlan = false;
    SelectLinks.ShowReopenList = [&](TSelectForm& m, bool plan) {
      shown = true;
      floorPlan = plan;
      if (c.listOpensASale) m.closeFlag = true;
    };
    if (!c.message.isEmpty()) Dialogs->ExpectMessage(c.message);
    (menu.*c.command)();
    EXPECT_EQ(shown, c.listShown);
    EXPECT_EQ(floorPlan, c.floorPlan);
    EXPECT_EQ(menu.isVisible(), !c.closes);
    if (c.listShown) {
      EXPECT_EQ(CashForm->ServerName, "Carla");
    }
    EXPECT_EQ(MainForm->userIDForTillMode, 0);  // borrowed for the call only
    if (menu.isVisible()) {
      menu.closeFlag = true;
      menu.close();
    }
  }
}

TEST_F(SelectFormTest, DrawerThroughTheTillsOwnCodePromptLeavesNobodySignedIn) {
  InstallUserCodePrompt(*MainForm);
  Reg.WriteBool("CReg", "AskForPass", true);  // Clear_User alone would keep whoever is signed in
  MainForm->DrawFlag = true;
  bool opened = false;
  TSelectForm& menu = NewMenu();
  SignIn(0);
  Dialogs->ExpectModal("TPassword_Form", [&opened](platform::Form& f) {
    auto& p = static_cast<TPassword_Form&>(f);
    EXPECT_EQ(p.PassNum, 23);
    p.PassEdit->setText("2222");
    p.Ok_ButtonClick();
    opened = p.UserFound;
    return p.ModalResult();
  });
  Dialogs->ExpectMessage("The cash drawer did not open: no drawer port is set");
  menu.OpenDrawerClick();
  EXPECT_TRUE(opened);
  EXPECT_EQ(MainForm->The_UserID, 0);
  EXPECT_EQ(MainForm->The_User_GrantAccess, kSam);  // the authoriser stays on record
  menu.CheckPass();
  EXPECT_EQ(menu.StatusBar2->text(), "Locked, password will be required");
}

TEST_F(SelectFormTest, ReopenWithNobodySignedInAsksForTheCodeAndKeepsTheFloorPlanChoice) {
  InstallSelectForm();
  TSelectForm& menu = NewMenu(true);
  SignIn(0);
  bool floorPlan = false;
  Input3Links.ShowReopenList = [&](platform::Form&, bool plan) {
    floorPlan = plan;
    menu.closeFlag = true;  // the list opened a sale
  };
  Dialogs->ExpectModal("TInput3Form", [](platform::Form& f) {
    auto& p = static_cast<TInput3Form&>(f);
    p.Edit1->setText("1111");
    p.Ok_ButtonClick();
    return p.ModalResult();
  });
  menu.FloorPlanClick();
  EXPECT_TRUE(floorPlan);
  EXPECT_EQ(MainForm->The_UserID, kCarla);
  EXPECT_EQ(CashForm->ServerName, "Carla");
  EXPECT_FALSE(menu.isVisible());
}

TEST_F(SelectFormTest, OwnPasswordChangeTable) {
  const struct {
    const char* name;
    QString first, second;  // the two entries; the second is asked only after a first one
    QString message;        // the closing box, empty for none
    QString storedAfter;
    bool askedAgain = false;  // a new code is asked for after the message; a blank entry ends it
  } cases[] = {
      // Another user's code is refused, and the refusal names nobody.
      {"another user's code", "2222", "2222", kCodeNotAllowed, "3333", true},
      {"the own current code", "3333", "3333", "Sue L Your new password has been set", "3333"},
      {"a new code", "7777", "7777", "Sue L Your new password has been set", "7777"},
      {"entries differ", "7777", "7778", "Sue L Your passwords do not match", "3333"},
      {"blank first entry", "", {}, {}, "3333"},
      {"blank second entry", "7777", "", {}, "3333"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExecSql(Main(), "update USERS set USERKEY = ? where USERID = ?", {StoredAccessCode("3333"), kSue});
    TSelectForm& menu = NewMenu();
    SignIn(kCarla);  // locked first: the code typed now is whose password changes
    Dialogs->ExpectInput("User Code", "3333");
    QStringList titles;
    const auto entry = [&titles](const QString& typed) {
      return [&titles, typed](platform::Form& f) {
        auto& p = static_cast<TPassword_Form&>(f);
        titles << p.windowTitle();
        EXPECT_TRUE(p.getPassValue);
        p.PassEdit->setText(typed);
        return platform::mrOk;
      };
    };
    Dialogs->ExpectModal("TPassword_Form", entry(c.first));
    if (!c.first.isEmpty()) Dialogs->ExpectModal("TPassword_Form", entry(c.second));
    if (!c.message.isEmpty()) Dialogs->ExpectMessage(c.message);
    if (c.askedAgain) Dialogs->ExpectModal("TPassword_Form", entry(""));
    const int before = int(Dialogs->ShownDialogs().size());
    menu.SetPass_B->click();
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_EQ(titles.value(0), "Sue L Enter new password");
    if (!c.first.isEmpty()) {
      EXPECT_EQ(titles.value(1), "Sue L Please re-enter your password");
    }
    if (c.askedAgain) {
      EXPECT_EQ(titles.value(2), "Sue L Enter new password");
    }
    const auto& shown = Dialogs->ShownDialogs();
    for (size_t i = size_t(before); i < shown.size(); ++i) {
      if (shown[i].kind != testsupport::ScriptedDialogs::Kind::Message) continue;
      // No message tells whose code was typed.
      for (const char* other : {"Sam", "Carla"}) EXPECT_FALSE(shown[i].text.contains(other)) << shown[i].text.toStdString();
    }
    EXPECT_EQ(StoredCodeOf(kSue), StoredAccessCode(c.storedAfter));
    EXPECT_EQ(StoredCodeOf(kSam), StoredAccessCode("2222"));
    EXPECT_EQ(MainForm->The_UserID, 0);  // locked again afterwards
  }
}

TEST_F(SelectFormTest, AnotherUsersStoredCodeMatchesOnlyExactly) {
  const QString held = StoredAccessCode("7777");
  QString otherCase = held;
  for (QChar& c : otherCase) c = c.isUpper() ? c.toLower() : c.toUpper();
  ASSERT_NE(otherCase, held);
  ExecSql(Main(), "update USERS set USERKEY = ? where USERID = ?", {otherCase, kSam});
  EXPECT_FALSE(CodeHeldByOtherUser(kSue, "7777")) << "a stored code that differs in letter case is another code";
  ExecSql(Main(), "update USERS set USERKEY = ? where USERID = ?", {held, kSam});
  EXPECT_TRUE(CodeHeldByOtherUser(kSue, "7777"));
  EXPECT_FALSE(CodeHeldByOtherUser(kSam, "7777")) << "the user's own code is not another's";
}

// Trying other users' codes as the own new code is guessing codes: each try counts as a wrong code at the
// prompt does, the sixth answer is the lock-out, and the log shows the same rows.
TEST_F(SelectFormTest, TryingOtherUsersCodesAsTheOwnNewCodeLocksCodesOut) {
  const QDateTime start(QDate(2026, 3, 10), QTime(9, 0));
  platform::Clock::SetFixed(start);
  const auto wrongCodeRows = [this] {
    QList<QStringList> rows;
    MainForm->CommitWork();
    QSqlQuery q = ExecSql(Main(),
                          "select ERRORLOG, ERP_METHOD, ERP_OLDVALUE, coalesce(ERP_NEWVALUE, ''), ERP_USERID "
                          "from E_REPORT where ERRORLOG = 'Wrong User Code' order by ERP_ID");
    while (q.next())
      rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toString()};
    ExecSql(Main(), "delete from E_REPORT");
    MainForm->CommitWork();
    return rows;
  };
  const auto typed = [](const QString& code) {
    return [code](platform::Form& f) {
      static_cast<TPassword_Form&>(f).PassEdit->setText(code);
      return int(platform::mrOk);
    };
  };
  const QString lockedOut = "Too many wrong codes. Try again in 30 seconds.";

  // Six wrong codes at the code prompt of "Set Pass".
  TSelectForm& menu = NewMenu();
  for (int i = 1; i <= 5; ++i) Dialogs->ExpectInput("User Code", QString("900%1").arg(i));
  Dialogs->ExpectInput("User Code", QString("9006"));
  Dialogs->ExpectMessage(lockedOut);
  Dialogs->ExpectInput("User Code", std::nullopt);
  menu.SetPassClick();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  const QList<QStringList> atThePrompt = wrongCodeRows();
  ASSERT_EQ(atThePrompt.size(), 5) << "a code typed during the lock-out is not looked at";

  // The same six tries as Sue's new code, each another user's: Carla's and Sam's codes in turn.
  // An hour on; Sue's own code at the prompt starts the limit over, as any code that passes does.
  platform::Clock::SetFixed(start.addSecs(3600));
  Dialogs->ExpectInput("User Code", "3333");
  for (int i = 1; i <= 6; ++i) {
    const QString held = i % 2 ? "1111" : "2222";
    Dialogs->ExpectModal("TPassword_Form", typed(held));
    Dialogs->ExpectModal("TPassword_Form", typed(held));
    Dialogs->ExpectMessage(i < 6 ? QString(kCodeNotAllowed) : lockedOut);
  }
  menu.SetPassClick();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  const QStringList messages = Dialogs->Messages();
  EXPECT_EQ(messages.last(), lockedOut) << "the sixth answer is the lock-out";
  const QList<QStringList> asNewCode = wrongCodeRows();
  ASSERT_EQ(asNewCode.size(), atThePrompt.size());
  for (qsizetype i = 0; i < asNewCode.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(asNewCode[i].mid(0, 4), atThePrompt[i].mid(0, 4)) << "the rows of wrong codes at the prompt";
    EXPECT_EQ(asNewCode[i][4], QString::number(kSue)) << "the row names who tried";
  }
  EXPECT_EQ(StoredCodeOf(kSue), StoredAccessCode("3333"));
  EXPECT_EQ(MainForm->The_UserID, 0);

  // The lock-out holds at the prompt too.
  Dialogs->ExpectInput("User Code", "3333");
  Dialogs->ExpectMessage(lockedOut);
  Dialogs->ExpectInput("User Code", std::nullopt);
  menu.SetPassClick();
  platform::Clock::Reset();
}

TEST_F(SelectFormTest, OwnPasswordChangeRefusedWithoutTheRight) {
  TSelectForm& menu = NewMenu();
  // Carla lacks right 47: her code is not taken, and giving up changes nothing and leaves nobody in.
  Dialogs->ExpectInput("User Code", "1111");
  Dialogs->ExpectInput("User Code", std::nullopt);
  menu.SetPassClick();
  EXPECT_EQ(StoredCodeOf(kCarla), StoredAccessCode("1111"));
  EXPECT_EQ(MainForm->The_UserID, 0);
  EXPECT_EQ(MainForm->The_User_GrantAccess, 0);
}

TEST_F(SelectFormTest, GuardedScreensTable) {
  int opened = 0;
  const auto count = [&opened](TSelectForm&) { ++opened; };
  SelectLinks.ShowReprintForm = count;
  SelectLinks.ShowPayOutForm = count;
  SelectLinks.ShowViewPForm = count;
  SelectLinks.ShowStockTake = count;
  SelectLinks.ShowHourlySales = count;
  SelectLinks.ShowForecast = count;
  const struct {
    const char* name;
    void (TSelectForm::*command)();
    int signedIn;
    std::optional<QString> code;  // typed when the signed-in user lacks the right
    bool opens;
    int userAfter;
  } cases[] = {
      {"reprint, right held; locks afterwards", &TSelectForm::ReprintClick, kSam, std::nullopt, true, 0},
      {"reprint authorised for a cashier; locks", &TSelectForm::ReprintClick, kCarla, "2222", true, 0},
      {"reprint refused", &TSelectForm::ReprintClick, kCarla, std::nullopt, false, kCarla},
      {"pay out authorised, nobody left in", &TSelectForm::CashD_BClick, 0, "2222", true, 0},
      {"pay out refused", &TSelectForm::CashD_BClick, 0, std::nullopt, false, 0},
      {"supplier invoice", &TSelectForm::SupplierInvoiceClick, kCarla, "2222", true, kCarla},
      {"supplier invoice refused", &TSelectForm::SupplierInvoiceClick, kCarla, std::nullopt, false, kCarla},
      {"count stock", &TSelectForm::CountStockClick, kCarla, "2222", true, 0},
      {"hourly sales", &TSelectForm::HourlySalesClick, kCarla, "2222", true, kCarla},
      {"forecast refused", &TSelectForm::ForecastClick, kCarla, std::nullopt, false, kCarla},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    opened = 0;
    TSelectForm& menu = NewMenu();
    SignIn(c.signedIn);
    if (c.signedIn != kSam) Dialogs->ExpectInput("User Code", c.code);
    (menu.*c.command)();
    EXPECT_EQ(opened, c.opens ? 1 : 0);
    EXPECT_EQ(MainForm->The_UserID, c.userAfter);
  }
}

TEST_F(SelectFormTest, CommandsWithoutTheirScreenSaySo) {
  const struct {
    void (TSelectForm::*command)();
    const char* what;
  } cases[] = {
      {&TSelectForm::FindClick, "Find..."},
      {&TSelectForm::MenuClick, "Menu"},
      {&TSelectForm::RefundClick, "Credit a sale"},
      {&TSelectForm::ClockInClick, "Clock In\\Out"},
      {&TSelectForm::Top40Click, "Your Top 40 Items"},
      {&TSelectForm::CashupClick, "Cashup"},
      {&TSelectForm::PayOutPromptClick, "Payout or Gift Card Load"},
      {&TSelectForm::LogoImageDblClick, "Company Logo"},
      {&TSelectForm::ReprintClick, "Reprint Slip"},
  };
  for (const auto& c : cases) {
    TSelectForm& menu = NewMenu();
    SignIn(kSam);
    Dialogs->ExpectMessage(NotAvailable(c.what));
    (menu.*c.command)();
    EXPECT_EQ(Dialogs->Pending(), 0u) << c.what;
  }
}

TEST_F(SelectFormTest, ExitTable) {
  QObject backup;
  const struct {
    const char* name;
    bool viaButton;  // "Exit" tests for a running backup, digit 5 does not
    bool backupRunning;
    bool passToClose;
    std::optional<QString> code;
    QString message;
    bool closes;
  } cases[] = {
      {"button during a backup", true, true, false, std::nullopt, "Please wait a moment for backup to complete", false},
      {"digit 5 during a backup", false, true, false, std::nullopt, {}, true},
      {"button, no password needed", true, false, false, std::nullopt, {}, true},
      {"password needed and given", true, false, true, "2222", {}, true},
      {"password needed, given up", true, false, true, std::nullopt, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MainForm->fManageCon_database = c.backupRunning ? &backup : nullptr;
    Reg.WriteBool("CReg", "PassToClosePOS", c.passToClose);
    TSelectForm& menu = NewMenu(true);
    CashForm->SaleState.fCanClose = false;
    if (!c.message.isEmpty()) Dialogs->ExpectMessage(c.message);
    if (c.passToClose) Dialogs->ExpectInput("User Code", c.code);
    if (c.viaButton) menu.Exit_B->click();
    else menu.RunKey(Qt::Key_5, Qt::NoModifier);
    EXPECT_EQ(menu.closeFlag, c.closes);
    EXPECT_EQ(menu.isVisible(), !c.closes);
    EXPECT_EQ(CashForm->SaleState.fCanClose, c.closes);
    EXPECT_EQ(MainForm->The_UserID, 0);
    if (menu.isVisible()) {
      menu.closeFlag = true;
      menu.close();
    }
  }
  MainForm->fManageCon_database = nullptr;
}

// A service stop while the sales screen is open ends the sale and closes the screen and the program; a
// normal close would show the home menu again, which would keep the program running until it is killed.
TEST_F(SelectFormTest, TerminationSignalClosesTheSalesScreenWithoutShowingTheMenu) {
  InstallSelectForm();
  HandleTerminationSignals();
  CashForm->show();
  MainForm->CashFormVis = true;  // as the home screen's "Point Of Sale" leaves it
  ASSERT_EQ(::raise(SIGTERM), 0);
  QTRY_VERIFY_WITH_TIMEOUT(TerminationRequested(), 5000);
  // The main form's close, as the signal runs it on a shown main form.
  EXPECT_TRUE(MainForm->close());
  EXPECT_FALSE(CashForm->isVisible());
  EXPECT_FALSE(MainForm->CashFormVis);
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<TSelectForm*>(w) && w->isVisible());
}

TEST_F(SelectFormTest, TheMenuClosesOnlyWithCloseFlag) {
  TSelectForm& menu = NewMenu(true);
  menu.close();
  EXPECT_TRUE(menu.isVisible());
  SignIn(kCarla);
  menu.Lock_B->click();
  EXPECT_EQ(MainForm->The_UserID, 0);
  EXPECT_EQ(menu.StatusBar2->text(), "Locked, password will be required");
  EXPECT_TRUE(menu.isVisible());
}

TEST_F(SelectFormTest, SimpleViewHidesAllButFiveButtonsAndTheKeysStillWork) {
  Reg.WriteBool("CReg", "SimpleViewSelect", true);
  TSelectForm& menu = NewMenu(true);
  QStringList visible;
  for (TAdvGlowButton* b : menu.findChildren<TAdvGlowButton*>())
    if (b->isVisible()) visible << b->text();
  visible.sort();
  EXPECT_EQ(visible, QStringList({"Cash Sale 1", "Clock In", "Exit", "Lock", "Reopen 2"}));
  // Digit 3 still reaches the hidden reprint: it asks for right 51.
  SelectLinks.ShowReprintForm = [](TSelectForm&) {};
  Dialogs->ExpectInput("User Code", std::nullopt);
  QTest::keyClick(&menu, Qt::Key_3);
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(SelectFormTest, ShowSetsTheTitleAndTheLockStateAndRendersTheMenu) {
  SignIn(kCarla);
  TSelectForm& menu = NewMenu();
  menu.resize(1280, 800);
  menu.show();
  QApplication::processEvents();
  EXPECT_EQ(menu.windowTitle(), "Point of sale station");
  EXPECT_EQ(MainForm->The_UserID, 0);  // shown: the user is forgotten (AskForPass off)
  EXPECT_EQ(menu.StatusBar2->text(), "Locked, password will be required");
  EXPECT_FALSE(CashForm->tmLock->isActive());
  menu.Timer3Timer();
  EXPECT_TRUE(menu.LogoImage->isVisible());
  QApplication::processEvents();
  const QString png = testsupport::ScreenshotFolder() + "/till-home-menu.png";
  ASSERT_TRUE(menu.grab().save(png));
  EXPECT_GT(QFile(png).size(), 0);
}

}  // namespace
