// The main form's date and till-user dialogs, the client terminal's sync with its server, the cloud send
// timer, button theming and pictures, the cash recycler connection and the credit-note link.
#include <QtCore/QTimer>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/TillUserU.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/DMServerConnection.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace {

// Calls TMainForm's methods directly against a store database and checks what they return, store
// or leave on the widgets. Dialogs are answered by scripts queued in Dialogs before the call that
// opens them. Settings come from the registry, setup.ini or the form's own fields, so a test
// writes them before the call that reads them. The clock stands at this moment throughout, which
// makes "now" an exact expected value.
const QDateTime kNow(QDate(2024, 5, 17), QTime(9, 30));

class ServicesRemainderTest : public testsupport::StoreDbTest {
protected:
  // The clock is fixed before the form is built, so a time read during construction is kNow as
  // well. The driver factory is static and outlives a test, hence the copy kept here.
  void SetUp() override {
    StoreDbTest::SetUp();
    platform::Clock::SetFixed(kNow);
    Db->MainTransaction.StartTransaction();
    Form = std::make_unique<TMainForm>();
    fLibraryFactory = TCashGuard_Connection::DriverFactory;
  }
  // Undoes SetUp in reverse: the form goes first, while the database is still open and the clock
  // still fixed.
  void TearDown() override {
    Form.reset();
    TCashGuard_Connection::DriverFactory = fLibraryFactory;
    platform::Clock::Reset();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Main() { return Db->QueltoDBConnection.Db(); }

  std::unique_ptr<TMainForm> Form;
  testsupport::ScopedDialogs Dialogs;
  // The factory as it was before the test. The cash recycler test also puts it back halfway, to go
  // through the library loading.
  std::function<std::unique_ptr<TCashGuardDriver>()> fLibraryFactory;
};

// ---- date and time pickers ----

TEST_F(ServicesRemainderTest, GetDateAndGetTimeShowOnlyTheirPickers) {
  // The lambda plays the user while GetDate waits in the dialog, and returns the modal result that
  // the click on BitBtn3 left.
  Dialogs->ExpectModal("TSelectDateForm", [](platform::Form& f) {
    auto& d = static_cast<TSelectDateForm&>(f);
    EXPECT_TRUE(d.CurrentDate);
    EXPECT_TRUE(d.DatePicker->isEnabled() && d.BitBtn3->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{d.FromPicker, d.ToPicker, d.BitBtn2, d.MonthComboBox,
                                                      d.MonthButton, d.YearEdit})
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    d.DatePicker->setDate(QDate(2024, 2, 29));
    d.BitBtn3->click();
    return d.ModalResult();
  });
  QDateTime date;
  EXPECT_TRUE(Form->GetDate(date));
  // A picked date comes back at midnight, without the fixed clock's 9:30.
  EXPECT_EQ(date, QDateTime(QDate(2024, 2, 29), QTime(0, 0)));

  // GetTime uses the same form class, but takes its answer from the end-time picker; the start
  // picker stays disabled.
  Dialogs->ExpectModal("TSelectDateForm", [](platform::Form& f) {
    auto& d = static_cast<TSelectDateForm&>(f);
    EXPECT_FALSE(d.dpStartTime->isEnabled());
    EXPECT_TRUE(d.dpEndTime->isEnabled());
    d.dpEndTime->setTime(QTime(14, 35));
    d.BitBtn3->click();
    return d.ModalResult();
  });
  QDateTime time;
  EXPECT_TRUE(Form->GetTime(time));
  EXPECT_EQ(time.time(), QTime(14, 35));

  // Cancelled: false, and the value is now.
  for (int i = 0; i < 2; ++i)
    Dialogs->ExpectModal("TSelectDateForm", [](platform::Form& f) {
      // Esc is sent to the picker inside the form, so cancelling has to work from a child control
      // too.
      QTest::keyClick(static_cast<TSelectDateForm&>(f).DatePicker, Qt::Key_Escape);
      return f.ModalResult();
    });
  // date still holds 29 February from the first call, so finding kNow shows that a cancelled
  // dialog overwrites the caller's value.
  EXPECT_FALSE(Form->GetDate(date));
  EXPECT_EQ(date, kNow);
  EXPECT_FALSE(Form->GetTime(time));
  EXPECT_EQ(time, kNow);
}

// ---- till user ----

class TillUserTest : public ServicesRemainderTest {
protected:
  // Gives user 2 the code 1234, stored in its StoredAccessCode form, and sets up one open and one
  // closed transaction. The registry value makes user 2 the till-mode user.
  void SetUp() override {
    ServicesRemainderTest::SetUp();
    ExecSql(Main(), "insert into USERS (USERID, FIRSTNAME, LASTNAME, USERKEY, UACTIVE) values (2, 'Ann', 'Lee', ?, true)",
            {StoredAccessCode("1234")});
    ExecSql(Main(), "insert into OPENTABLETEMP (OPENTABLEID, TABLENUMBER, COMMENT) values (50, 'T5', 'open')");
    ExecSql(Main(), "insert into OPENTABLETEMP (OPENTABLEID, TABLENUMBER, COMMENT) values (51, 'T9', 'closed')");
    platform::Registry().WriteString("TillMode", "UserInfo", "2");
    MainForm = Form.get();  // the dialog checks codes through the till's main form
  }
  // The global pointer is cleared before the base class destroys the form it points to.
  void TearDown() override {
    MainForm = nullptr;
    ServicesRemainderTest::TearDown();
  }
};

// One dialog takes three clicks on OK: "t5" is refused as open, "t9" with 9999 is refused for its
// password, and "t9" with 1234 is accepted.
TEST_F(TillUserTest, ConfirmsOnlyAFreeTNumberWithTheUsersPassword) {
  platform::Registry().WriteBool("CDraw", "TillUserCheckPass", true);
  Dialogs->ExpectModal("TfrmTillUser",
                       [this](platform::Form& f) {
                         auto& d = static_cast<TfrmTillUser&>(f);
                         EXPECT_TRUE(d.PasswordCheck);
                         EXPECT_EQ(d.cbUser->currentData().toInt(), 2) << "the till-mode user is preselected";
                         d.edtTNumber->setText("t5");  // open as "T5"
                         d.btnOk->click();
                         EXPECT_FALSE(d.ClickedOK);
                         d.edtTNumber->setText("t9");  // a closed sale does not count
                         d.edtPassword->setText("9999");
                         d.btnOk->click();
                         EXPECT_FALSE(d.ClickedOK) << "a wrong password keeps the dialog open";
                         // Two refusals but one message: the wrong password is turned down without
                         // a message box.
                         EXPECT_EQ(Dialogs->Messages(), QStringList{"Transaction T5 already OPEN"});
                         d.edtPassword->setText("1234");
                         d.btnOk->click();
                         return d.ModalResult();
                       })
      .ExpectMessage("Transaction T5 already OPEN");
  QString tNumber;
  int user = 0;
  EXPECT_TRUE(Form->GetTableNumAndUser(tNumber, user));
  // The number is returned as typed, although the comparison with the open "T5" ignored case.
  EXPECT_EQ(tNumber, "t9");
  EXPECT_EQ(user, 2);
}

// The first dialog is confirmed for user 1 with no password entered; the second is left through
// Exit.
TEST_F(TillUserTest, WithoutPasswordCheckAnyChoiceIsTakenAndExitGivesFalse) {
  platform::Registry().WriteBool("CDraw", "TillUserCheckPass", false);
  Dialogs->ExpectModal("TfrmTillUser", [](platform::Form& f) {
    auto& d = static_cast<TfrmTillUser&>(f);
    EXPECT_FALSE(d.PasswordCheck);
    d.SelectUser(1);
    d.edtTNumber->setText("Bar 4");
    d.btnOk->click();
    return d.ModalResult();
  });
  QString tNumber;
  int user = 0;
  EXPECT_TRUE(Form->GetTableNumAndUser(tNumber, user));
  EXPECT_EQ(tNumber, "Bar 4");
  EXPECT_EQ(user, 1);

  Dialogs->ExpectModal("TfrmTillUser", [](platform::Form& f) {
    auto& d = static_cast<TfrmTillUser&>(f);
    d.edtTNumber->setText("T7");
    d.btnExit->click();
    return d.ModalResult();
  });
  // tNumber and user still hold "Bar 4" and 1 here, so the checks below show that Exit replaces
  // both.
  EXPECT_FALSE(Form->GetTableNumAndUser(tNumber, user));
  EXPECT_EQ(tNumber, "");
  EXPECT_EQ(user, 2) << "the till-mode user stays when nothing was confirmed";
}

// ---- client terminal sync ----

TEST_F(ServicesRemainderTest, SyncClientTerminalAsksThenReportsTheOutcome) {
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  const QString server = Home.Path("db/SERVER.FDB");
  testsupport::CopyTemplateStoreDatabase(server);
  {
    // Product 700 is put only into the server's copy, so finding it in the till's store later
    // proves that data came across. The block ends this connection before the sync uses the file.
    TFDConnection edit("server-edit");
    edit.Database = server;
    edit.Open();
    ExecSql(edit.Db(), "insert into PRODUCT (PRODUCTID) values (700)");
  }
  // Rewrites the whole setup.ini, with the till's own database unchanged. The same form sees each
  // new path, so the file is read again at every sync.
  auto setServer = [&](const QString& path) {
    Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + DbPath + "\n[ClientTerminal]\nServer=" + path + "\n");
  };
  const QString warning = "Ensure you backup your data before doing this sync. The sync can not be reversed.\n"
                          "Would you like to override data on this machine?";

  // A path of blanks counts as not set, and is reported before the backup question is asked.
  setServer("  ");
  Dialogs->ExpectMessage("server path not set");
  Form->SyncClientTerminalWithServer();

  setServer(server);
  // Answering No leaves the till's PRODUCT table empty.
  Dialogs->ExpectMessage(warning, platform::mrNo);
  Form->SyncClientTerminalWithServer();
  EXPECT_FALSE(ExecSql(Main(), "select 1 from PRODUCT").next());

  // Both paths name the till's own database. This is found only after the user has answered Yes.
  setServer(DbPath);
  Dialogs->ExpectMessage(warning, platform::mrYes)
      .ExpectMessage("Sync Error: Database must differ - server can not point to itself");
  Form->SyncClientTerminalWithServer();

  setServer(server);
  Dialogs->ExpectMessage(warning, platform::mrYes).ExpectMessage("Sync completed successfully");
  Form->SyncClientTerminalWithServer();
  EXPECT_TRUE(ExecSql(Main(), "select 1 from PRODUCT where PRODUCTID = 700").next());
  // The sync leaves no server data module behind in the global pointer.
  EXPECT_EQ(DMServer, nullptr);
}

// ---- cloud send timer ----

TEST_F(ServicesRemainderTest, SyncDateTimerSwitchesOffAndSendsToday) {
  EXPECT_EQ(Form->Sync_Date->interval(), 5000);
  EXPECT_FALSE(Form->Sync_Date->isActive());
  std::vector<std::pair<QDateTime, QDateTime>> sent;
  // A recorder takes the place of the real sending, so the test sees the range without any
  // network.
  Form->SyncADate = [&](const QDateTime& from, const QDateTime& to) { sent.emplace_back(from, to); };
  Form->Sync_Date->start();
  // The handler is called directly instead of waiting out the 5 seconds. The timer was started
  // first, so its being inactive afterwards is the handler's doing.
  Form->Sync_DateTimer();
  EXPECT_FALSE(Form->Sync_Date->isActive());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], std::make_pair(kNow, kNow));
}

// ---- button theme and pictures ----

TEST(ColourText, ConvertsTheClassLibraryNotation) {
  struct Case {
    const char* text;
    std::optional<QColor> colour;
  };
  // Names need the "cl" prefix, in any case. Numbers hold blue, green and red from the high byte
  // down: $0017ADFB is blue 17, green AD, red FB, and decimal 255 is 0000FF, pure red.
  const Case cases[] = {
      {"clBlack", QColor(0, 0, 0)},         {"clred", QColor(255, 0, 0)},
      {"$0017ADFB", QColor(0xFB, 0xAD, 0x17)}, {"255", QColor(255, 0, 0)},
      {"$000000FF", QColor(255, 0, 0)},     {"$FF00000F", std::nullopt},  // a system colour
      {"orange", std::nullopt},             {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(StringToColor(c.text), c.colour) << c.text;
}

// Both buttons get the same font, pressed and hover colours; the flag decides only whether the
// mirror colour is set, and that equals the hover colour.
TEST_F(ServicesRemainderTest, ButtonColoursFollowTheBranding) {
  TAdvGlowButton plain, mirrored;
  Form->Set_BtnColors(&plain, false);
  Form->Set_BtnColors(&mirrored, true);
  // The hot colour text becomes the pressed colour, the down colour text the hover colour.
  for (TAdvGlowButton* b : {&plain, &mirrored}) {
    EXPECT_EQ(b->FontColor(), QColor(Qt::black));
    EXPECT_EQ(b->Appearance().ColorDown, QColor(0xFB, 0xAD, 0x17));
    EXPECT_EQ(b->Appearance().ColorHot, QColor(0xFD, 0xCC, 0x71));
  }
  EXPECT_FALSE(plain.Appearance().ColorMirror.isValid());
  EXPECT_EQ(mirrored.Appearance().ColorMirror, QColor(0xFD, 0xCC, 0x71));

  // A number is a font colour; a colour text that does not convert leaves the colour as it was.
  Form->fFontColor = "255";
  Form->fHotColor = "not a colour";
  Form->fDownColor = "";
  // The flag asks for a mirror, but the empty down colour gives none to use, so the mirror stays
  // unset. The pressed colour is still the one from the first call.
  Form->Set_BtnColors(&plain, true);
  EXPECT_EQ(plain.FontColor(), QColor(255, 0, 0));
  EXPECT_EQ(plain.Appearance().ColorDown, QColor(0xFB, 0xAD, 0x17));
  EXPECT_FALSE(plain.Appearance().ColorMirror.isValid());
  // As a colour text this would be blue, but the font colour takes plain numbers only. It falls
  // back to black, replacing the red set just before.
  Form->fFontColor = "$00FF0000";
  Form->Set_BtnColors(&plain, false);
  EXPECT_EQ(plain.FontColor(), QColor(Qt::black));
}

TEST_F(ServicesRemainderTest, PicturesComeFromTheIconThemeAndTheLogosAreDrawn) {
  QLabel splash, logo, lock, unknown;
  TMainForm::Set_Image(&splash, "QLT_SPLASH");
  EXPECT_EQ(splash.pixmap().size(), QSize(803, 470));
  TMainForm::Set_Image(&logo, "QLT_LOGO_4");
  EXPECT_EQ(logo.pixmap().size(), QSize(240, 80));
  TMainForm::Set_Image(&lock, "GLB_IMG_LOCK");
  EXPECT_EQ(lock.pixmap().size(), QSize(48, 48));
  // A name without a picture leaves the label with a null pixmap.
  TMainForm::Set_Image(&unknown, "QLT_NO_SUCH");
  EXPECT_TRUE(unknown.pixmap().isNull());

  TAdvGlowButton button;
  Form->Set_BtnImage(&button, "GLB_IMG_UP", false);
  EXPECT_FALSE(button.icon().isNull());
  EXPECT_EQ(button.PictureIcon(), "go-up");
  EXPECT_EQ(button.toolTip(), "Up") << "a button without a caption says what it does";
  // Set_BtnColors is not called in this test, so the branded hover colour came with the picture.
  EXPECT_EQ(button.Appearance().ColorHot, QColor(0xFD, 0xCC, 0x71));
}

// ---- cash recycler ----

TEST_F(ServicesRemainderTest, CashGuardConnectionIsMadeOnceFromTheStoredSettings) {
  TCashGuardSimulator* device = nullptr;
  // Ownership of the simulator passes to whoever calls the factory; device is a borrowed pointer
  // for reading its call log. The lambda refers to a local variable, so it must not stay installed
  // after the test.
  TCashGuard_Connection::DriverFactory = [&device] {
    auto sim = std::make_unique<TCashGuardSimulator>();
    device = sim.get();
    return sim;
  };
  Form->fCashGuardAuth.Host_IP = "127.0.0.1";
  Form->fCashGuardAuth.Host_PORT = "8000";
  TCashGuard_Connection* cg = Form->CashGuard_Terminal();
  ASSERT_TRUE(cg);
  // A second request returns the same object, not a new connection.
  EXPECT_EQ(Form->CashGuard_Terminal(), cg);
  EXPECT_EQ(cg->fCR, "1") << "an empty register number is 1";
  EXPECT_EQ(cg->fLogInState, 0);

  QString response;
  EXPECT_TRUE(cg->Make_CG_Connection(response));
  EXPECT_EQ(cg->fLogInState, 1);
  cg->Close_CGConnection();
  EXPECT_EQ(cg->fLogInState, 0);
  EXPECT_EQ(device->Calls, QStringList({"register", "init Type:RS232;Name:127.0.0.1:8000; AskPayOutAmountLimit:4900;",
                                        "login CR 1|Cashier 1", "logout", "exit"}));

  // The factory still supplies simulators here, so it is the empty port that makes this connection
  // fail.
  TCashGuard_Connection unreachable("127.0.0.1", "", "4");
  EXPECT_FALSE(unreachable.Make_CG_Connection(response));
  EXPECT_FALSE(response.isEmpty());
  EXPECT_EQ(unreachable.fLogInState, 0);

  // The vendor's library of the settings: one that is not there is named in the answer, and nothing crashes.
  TCashGuard_Connection::DriverFactory = fLibraryFactory;
  platform::Registry().WriteString("CReg", "CashGuardDriver", Home.Path("drivers/libcashguard.so"));
  TCashGuard_Connection noLibrary("127.0.0.1", "8000", "4");
  EXPECT_FALSE(noLibrary.Make_CG_Connection(response));
  EXPECT_TRUE(response.startsWith("The CashGuard library could not be loaded")) << response.toStdString();
  EXPECT_TRUE(response.contains("libcashguard.so")) << response.toStdString();
  EXPECT_EQ(noLibrary.fLogInState, 0);
  // Closing is tried on a connection that never logged in; it has to return normally.
  noLibrary.Close_CGConnection();

  // With no factory at all the answer differs from that of a library that fails to load. An empty
  // std::function throws when called, so it has to be tested first.
  TCashGuard_Connection::DriverFactory = nullptr;
  TCashGuard_Connection noDriver("127.0.0.1", "8000", "4");
  EXPECT_FALSE(noDriver.Make_CG_Connection(response));
  EXPECT_EQ(response, "The CashGuard library is not installed");
}

// ---- credit-note link ----

TEST_F(ServicesRemainderTest, CreditLinkTakesTheCreditedSalesDate) {
  // No sales screen: nothing happens.
  Form->SetCreditDate(5);
  // CashFormCreditDetails has not been set yet, so there is no link to describe.
  EXPECT_EQ(Form->GetCreditDetailStr(), "");

  const QDateTime stored(QDate(2024, 3, 5), QTime(10, 0));
  const QDateTime open(QDate(2024, 4, 1), QTime(8, 15));
  // One sale goes into each table, 77 into OPENTABEL and 78 into OPENTABLETEMP, so both lookups
  // are exercised.
  ExecSql(Main(), "insert into OPENTABEL (OPENTABLEID, INVDATESTAMP) values (77, ?)", {stored});
  ExecSql(Main(), "insert into OPENTABLETEMP (OPENTABLEID, INVDATESTAMP) values (78, ?)", {open});
  RCreditDetails credit;
  // The form writes through this pointer, so the results can be read straight from credit.
  Form->CashFormCreditDetails = &credit;
  EXPECT_EQ(Form->GetCreditDetailStr(), "");

  struct Case {
    int id;
    QDateTime date;
  };
  // 79 is in neither table and 0 is no sale; both get the current time as their date, while the id
  // is stored as given.
  for (const Case& c : {Case{77, stored}, Case{78, open}, Case{79, kNow}, Case{0, kNow}}) {
    Form->SetCreditDate(c.id);
    EXPECT_EQ(credit.CreditLink_OTID, c.id);
    EXPECT_EQ(credit.CreditDate, c.date) << c.id;
  }
  // The loop ended with id 0, which counts as no link, so the text is empty until 77 is set again.
  EXPECT_EQ(Form->GetCreditDetailStr(), "");
  Form->SetCreditDate(77);
  // The expected date is formatted with the default locale, so the check does not depend on the
  // machine's regional settings.
  EXPECT_EQ(Form->GetCreditDetailStr(), "Inv Ref: 77 Date: " + QLocale().toString(stored.date(), QLocale::ShortFormat));
}

}  // namespace
