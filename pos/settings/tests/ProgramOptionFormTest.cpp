// The settings editor's window on the demo store: who may open it, closing and cancelling, the company
// page's actions, the link to a cloud warehouse (through a picker of the test's own), the shared settings
// file applied at the close, and its picture at the till's display sizes.
#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "datamanager/DemoStore.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/MoreU.h"
#include "pos/settings/ProgramOptionU.h"
#include "pos/settings/SelectDateU.h"
#include "shared/ConnectionUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace {

// The main form with the cloud's warehouse picker of the test's own.
class TOptionsMainForm : public TMainForm {
public:
  std::optional<RWarehouseChoice> Picked;  // nullopt: the picker was cancelled
  // Stands in for the picker window by answering from Picked. On a cancel it returns false and
  // leaves pChoice as the caller passed it, so a test must set Picked before pressing a link
  // button.
  bool ShowWarehousePicker(const QString&, const QString&, RWarehouseChoice& pChoice) override {
    if (!Picked) return false;
    pChoice = *Picked;
    return true;
  }
  // Does nothing, so the opener that starts the sales screen brings up no cash form in these
  // tests.
  void ShowCashForm(bool) override {}

protected:
  void FormShow() override {}
};

// Takes the right's name from the main form instead of spelling it out, so the expected prompt
// follows a renamed right 22.
QString Prompt() { return "Enter a user code that may authorise: " + TMainForm::Get_AccessName(22); }

// Gives each test a demo store with an open transaction and a main form reachable through the
// global MainForm. Tests change the store first, commit, and then call Shown(), because the editor
// reads its values while it opens.
class ProgramOptionFormTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    FillDemoStore(Db->QueltoDBConnection, StoredAccessCode);
    Db->MainTransaction.StartTransaction();
    Sam = Scalar("select USERID from USERS where FIRSTNAME = 'Sam'").toInt();
    Casey = Scalar("select USERID from USERS where FIRSTNAME = 'Casey'").toInt();
    // Scalar gives an invalid value when no row is found, and toInt turns that into 0. As 0 also
    // means nobody signed in here, a user absent from the demo store must stop the test instead of
    // passing as a case of its own.
    ASSERT_GT(Sam, 0);
    ASSERT_GT(Casey, 0);
    Main = std::make_unique<TOptionsMainForm>();
    // Main owns the form; the global is a plain pointer to it and has to be cleared again in
    // TearDown.
    MainForm = Main.get();
    // Makes the test's home the till's folder, so that a files/settings.config written through
    // Home is the one the editor's close applies.
    MainForm->theApplocation = Home.Path("") + "/";
    // A fixed list keeps the tests independent of the printers installed on the machine that runs
    // them.
    MainForm->InstalledPrinters = [] { return QStringList{"Front Desk"}; };
    MainForm->resize(1024, 768);
    // The start-up's reading of the rates, which fills an empty company row's.
    MainForm->ReadTaxRates();
  }
  void TearDown() override {
    // The global is cleared before the form is destroyed, so it does not point at a dead object,
    // and the form goes before the base fixture takes down its store.
    MainForm = nullptr;
    Main.reset();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Sql() const { return Db->QueltoDBConnection.Db(); }
  // Ends the current transaction, so that other transactions can see the changes, and starts the
  // next at once, so that the statements after it have one to run in.
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  // Returns the first column of the first row, or an invalid QVariant when there is no row. isNull
  // is true for both an invalid value and a stored null, so callers cannot tell the two apart by
  // it.
  QVariant Scalar(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  // Shows a null id as "<null>" to keep it apart from an empty text. A store without the company
  // row gives "<null>" as well.
  QString SyncId() {
    const QVariant v = Scalar("select WAREHOUSE_SYNC_ID from YOURINFO where YOURKEY = 1");
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
  }
  // The default "<absent>" separates a value that was not written from one written as empty text,
  // which is what unlinking leaves.
  QString Terminal() { return platform::Registry().ReadString("CReg", "terminal", "<absent>"); }
  // The provider id the cloud account remembers.
  int ProviderID() { return TManageConnection("10004", "3.4.84.0").get_ProviderID(); }
  // Handles the pending events before returning, so messages raised while the window appears come
  // up inside this call. A test that expects such a message has to script it before calling
  // Shown().
  std::unique_ptr<TProgramOptionForm> Shown() {
    auto form = std::make_unique<TProgramOptionForm>();
    form->show();
    QCoreApplication::processEvents();
    return form;
  }

  int Sam = 0, Casey = 0;
  std::unique_ptr<TOptionsMainForm> Main;
  // Points the configuration folder into the test's home, away from the settings of whoever runs
  // the tests. Home belongs to the base class and so already exists when this member is built,
  // which is before SetUp runs.
  ScopedEnv Config{"XDG_CONFIG_HOME", Home.Path("config").toUtf8()};
};

// Whoever opens the editor needs right 22; a supervisor's code allows that one opening and leaves the
// user signed in before (or nobody) signed in afterwards.
TEST_F(ProgramOptionFormTest, EveryOpeningNeedsRight22AndASupervisorsCodeSignsNobodyIn) {
  // A signedIn of 0 stands for nobody. Where asked is false no prompt is scripted, because the
  // supervisor's own right is enough.
  const struct {
    const char* who;
    int signedIn;
    bool asked;
  } cases[] = {{"the cashier", Casey, true}, {"nobody", 0, true}, {"the supervisor", Sam, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    MainForm->The_UserID = MainForm->The_User_GrantAccess = c.signedIn;
    testsupport::ScopedDialogs dialogs;
    if (c.asked) dialogs->ExpectInput(Prompt(), QString("1234"));
    // The callback plays the user inside the open editor, so it sees the rights as they are during
    // the opening. What it returns is the modal result that ShowProgramOptionForm hands on.
    dialogs->ExpectModal("TProgramOptionForm", [&](platform::Form&) {
      // The supervisor acts in the editor, as the cashier's till keeps the cashier.
      EXPECT_EQ(MainForm->The_User_GrantAccess, Sam);
      // With Casey signed in, The_UserID stays Casey and just the granting user becomes Sam. With
      // nobody signed in (0), Sam fills both for as long as the editor is open.
      EXPECT_EQ(MainForm->The_UserID, c.signedIn ? c.signedIn : Sam);
      return int(platform::mrCancel);
    });
    EXPECT_EQ(MainForm->ShowProgramOptionForm(), platform::mrCancel);
    // Both fields must be back at their starting value, 0 included, or the supervisor would stay
    // signed in at the till.
    EXPECT_EQ(MainForm->The_UserID, c.signedIn);
    EXPECT_EQ(MainForm->The_User_GrantAccess, c.signedIn);
  }
  // The cashier's own code does not open it.
  MainForm->The_UserID = MainForm->The_User_GrantAccess = Casey;
  testsupport::ScopedDialogs dialogs;
  // A code without the right brings the same prompt again, and nullopt then gives up at the second
  // one.
  dialogs->ExpectInput(Prompt(), QString("1111")).ExpectInput(Prompt(), std::nullopt);
  // The result 0 says that no editor was opened, unlike the mrCancel above from one that was
  // opened and cancelled.
  EXPECT_EQ(MainForm->ShowProgramOptionForm(), 0);
  EXPECT_EQ(MainForm->The_UserID, Casey);
}

// The menus and the sales screen's start without a cash register open it the same way: a cashier is asked
// for a code that may.
TEST_F(ProgramOptionFormTest, EveryOpenerAsksTheCashierForACode) {
  // The third opener needs this: with register number 0 the sales screen's start leads to the
  // editor. The other two do not depend on it.
  platform::Registry().WriteInteger("General", "CregID", 0);
  TMoreForm more;
  const struct {
    const char* opener;
    std::function<void()> open;
  } openers[] = {{"main menu", [] { MainForm->Programoptions1Click(); }},
                 {"More menu", [&more] { more.FormKeyDown('a'); }},
                 {"sales screen without a cash register", [] { MainForm->Start1Click(nullptr); }}};
  for (const auto& o : openers) {
    SCOPED_TRACE(o.opener);
    MainForm->The_UserID = MainForm->The_User_GrantAccess = Casey;
    testsupport::ScopedDialogs dialogs;
    // Giving up the code must end the opening there, so no modal form is scripted after the
    // prompt.
    dialogs->ExpectInput(Prompt(), std::nullopt);
    o.open();
    EXPECT_EQ(MainForm->The_UserID, Casey);
  }
}

TEST_F(ProgramOptionFormTest, SaveChangesNoKeepsTheEditorOpenAndCancelClosesUnasked) {
  // Read before the editor exists, so the comparison at the end also covers anything written by
  // opening it.
  const QString registry = Home.ReadFile("registry/CR.ini");
  auto form = Shown();
  EXPECT_TRUE(form->BitBtn1->isVisible());
  EXPECT_EQ(form->CompanyEdit->text(), "Quelto Demo Store");
  form->CompanyEdit->setText("Changed");
  {
    testsupport::ScopedDialogs dialogs;
    // No does not throw the edits away and close; it returns the user to the open editor.
    dialogs->ExpectMessage("Save changes?", platform::mrNo);
    form->close();
    EXPECT_TRUE(form->isVisible());
    // Escape asks too.
    dialogs->ExpectMessage("Save changes?", platform::mrNo);
    // The key event goes straight to the form, so the result does not depend on which window has
    // the keyboard focus.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &escape);
    EXPECT_TRUE(form->isVisible());
  }
  {
    // A fresh script with nothing in it: the cancel button has to close without a question
    // although the company name was edited.
    testsupport::ScopedDialogs dialogs;
    form->BitBtn1->click();
    EXPECT_FALSE(form->isVisible());
  }
  EXPECT_EQ(Scalar("select COMPANY from YOURINFO where YOURKEY = 1").toString(), "Quelto Demo Store");
  EXPECT_EQ(Home.ReadFile("registry/CR.ini"), registry) << "a cancelled editor writes nothing";
}

TEST_F(ProgramOptionFormTest, SavingAtTheCloseQuestionChecksFirstAndClosesOnceSaved) {
  auto form = Shown();
  form->CompanyEdit->setText("");
  testsupport::ScopedDialogs dialogs;
  // The order matters: the question comes first, and the refusal follows because Yes runs the
  // save's checks. The refused save also stops the close.
  dialogs->ExpectMessage("Save changes?", platform::mrYes).ExpectMessage("Please supply a company name");
  form->close();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->PageControl1->currentIndex(), options::pgCompany);
  EXPECT_EQ(Scalar("select COMPANY from YOURINFO where YOURKEY = 1").toString(), "Quelto Demo Store");

  form->CompanyEdit->setText("Corner Shop");
  // An empty tax is accepted where an empty company name was refused, so this time the question is
  // the one message expected.
  form->Tax1Edit->setText("");
  dialogs->ExpectMessage("Save changes?", platform::mrYes);
  form->close();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(Scalar("select COMPANY from YOURINFO where YOURKEY = 1").toString(), "Corner Shop");
  EXPECT_EQ(form->Tax1Edit->text(), "0") << "an empty tax is stored and shown as 0";
}

TEST_F(ProgramOptionFormTest, ARefusedSaveShowsItsPageAndKeepsEverything) {
  // The 20 is in the registry before the editor loads, so the refused value sits on a page the
  // user has not visited. The save checks loaded values as well as edited ones.
  platform::Registry().WriteString("CReg", "CentsToRound", "20");
  auto form = Shown();
  form->CompanyEdit->setText("Corner Shop");
  testsupport::ScopedDialogs dialogs;
  // The save button does not ask whether to save, so the refusal comes alone.
  dialogs->ExpectMessage("Rounding: Enter a value 5, 10, 50, 100 rounding - Step 3");
  form->BitBtn2->click();
  EXPECT_TRUE(form->isVisible());
  // The editor moves from the company page to the page that holds the rounding field, so the user
  // sees what has to be corrected.
  EXPECT_EQ(form->PageControl1->currentIndex(), options::pgSettings1);
  // The new company name was valid, yet it is not stored: one refused value holds back the whole
  // save.
  EXPECT_EQ(Scalar("select COMPANY from YOURINFO where YOURKEY = 1").toString(), "Quelto Demo Store");
  EXPECT_EQ(form->edtRound->text(), "20") << "what was typed stays";
  form->edtRound->setText("10");
  form->BitBtn2->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(Scalar("select COMPANY from YOURINFO where YOURKEY = 1").toString(), "Corner Shop");
}

// A store without company details: the editor cannot be left without saving them.
TEST_F(ProgramOptionFormTest, WithoutACompanyRowTheDetailsMustBeSavedFirst) {
  ExecSql(Sql(), "delete from YOURINFO");
  Commit();
  testsupport::ScopedDialogs dialogs;
  // Scripted before Shown() because the reminder appears while the editor opens.
  dialogs->ExpectMessage("Please complete Step 1,2,3 and 4 in the \"Program options\" form!");
  auto form = Shown();
  // Without a company row the cancel button is hidden, which leaves saving as the way out.
  EXPECT_FALSE(form->BitBtn1->isVisible());
  // With no stored start date, today is proposed, and the main form takes it as well as the
  // editor's field.
  EXPECT_EQ(MainForm->System_StartDate, platform::Clock::Date());
  EXPECT_EQ(form->System_DateEdit->date(), platform::Clock::Date());
  EXPECT_EQ(form->VATEdit->text(), "15");
  EXPECT_EQ(form->FinMonthBox->currentText(), "February");
  // Closing the window gives the reminder and then the usual question. Answering No keeps the
  // editor open, as it does with a company row.
  dialogs->ExpectMessage("Save your details first!").ExpectMessage("Save changes?", platform::mrNo);
  form->close();
  EXPECT_TRUE(form->isVisible());
  form->CompanyEdit->setText("New Shop");
  // The company name is the one value typed here; the proposed values are enough for the other
  // checks to pass.
  form->BitBtn2->click();
  EXPECT_FALSE(form->isVisible());
  // The row made by the save carries the program's own version.
  EXPECT_EQ(Scalar("select DBVERSION from YOURINFO where YOURKEY = 1").toString(), kProgramVersion);
}

TEST_F(ProgramOptionFormTest, LinkingTheLinkedWarehouseAsksOnceAndAnotherAsksFirst) {
  ExecSql(Sql(), "update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-1' where YOURKEY = 1");
  Commit();
  auto form = Shown();
  EXPECT_EQ(form->SyncIdEdit->text(), "WH-1");
  // Holds just the beginning of the question. Some expectations below add the warehouse name and
  // others use it as it is, so messages are matched on part of their text.
  const QString linkAsk = "Would you like to create a Vosk Sync ID for ";
  {
    testsupport::ScopedDialogs dialogs;
    // The picked id equals the stored WH-1, so there is no second warning. The link still does
    // work: it writes the registry's terminal value and the provider id 41, neither of which the
    // update above had set.
    Main->Picked = TMainForm::RWarehouseChoice{"Main Street", true, "WH-1", "41"};
    dialogs->ExpectMessage(linkAsk + "Main Street?", platform::mrYes);
    form->Button2->click();
    EXPECT_EQ(SyncId(), "WH-1");
    EXPECT_EQ(Terminal(), "WH-1");
    EXPECT_EQ(ProviderID(), 41);
  }
  {
    testsupport::ScopedDialogs dialogs;
    Main->Picked = TMainForm::RWarehouseChoice{"Branch Two", true, "WH-2", "42"};
    // WH-2 differs from the stored WH-1, so a warning follows the first Yes. No at that warning
    // must leave both the company row and the account's provider id 41 alone, so neither may be
    // written before the second answer.
    dialogs->ExpectMessage(linkAsk + "Branch Two?", platform::mrYes)
        .ExpectMessage("You are about to set a new Vosk Sync ID for Quelto Demo Store Please make sure", platform::mrNo);
    form->Button49->click();
    EXPECT_EQ(SyncId(), "WH-1");
    EXPECT_EQ(ProviderID(), 41);
    dialogs->ExpectMessage(linkAsk + "Branch Two?", platform::mrYes)
        .ExpectMessage("You are about to set a new Vosk Sync ID", platform::mrYes);
    form->Button49->click();
    // After both answers the row, the account, the registry and the field on the page all move to
    // the new warehouse together. If one lagged behind, the till would be linked to two warehouses
    // at once.
    EXPECT_EQ(SyncId(), "WH-2");
    EXPECT_EQ(ProviderID(), 42);
    EXPECT_EQ(Terminal(), "WH-2");
    EXPECT_EQ(form->SyncIdEdit->text(), "WH-2");
  }
  {
    // A cancelled picker, no warehouse chosen, one not in the account's list, and No: nothing changes.
    testsupport::ScopedDialogs dialogs;
    // The first three choices end silently, with no message scripted for them: a cancelled picker,
    // an empty choice and a name marked as not found. Just the fourth, a complete one, reaches the
    // question and is answered No.
    Main->Picked.reset();
    form->Button2->click();
    Main->Picked = TMainForm::RWarehouseChoice{};
    form->Button2->click();
    Main->Picked = TMainForm::RWarehouseChoice{"Gone", false, {}, {}};
    form->Button2->click();
    Main->Picked = TMainForm::RWarehouseChoice{"Main Street", true, "WH-1", "41"};
    dialogs->ExpectMessage(linkAsk, platform::mrNo);
    form->Button2->click();
    EXPECT_EQ(SyncId(), "WH-2");
    EXPECT_EQ(ProviderID(), 42);
  }
  {
    // A provider id that is no number is not kept; the account keeps the one it had.
    testsupport::ScopedDialogs dialogs;
    // The id is the WH-2 already linked, so the warning about a new id does not come in between.
    // "P-2" fails as a number and the account keeps 42.
    Main->Picked = TMainForm::RWarehouseChoice{"Branch Two", true, "WH-2", "P-2"};
    dialogs->ExpectMessage(linkAsk, platform::mrYes)
        .ExpectMessage("The warehouse's provider id \"P-2\" is not a number; it was not stored.");
    form->Button2->click();
    EXPECT_EQ(ProviderID(), 42);
  }
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Would you like to Un-Sync from the Vosk?", platform::mrNo);
    form->Button11->click();
    EXPECT_EQ(SyncId(), "WH-2");
    dialogs->ExpectMessage("Would you like to Un-Sync from the Vosk?", platform::mrYes);
    form->Button11->click();
    // Unlinking sets the column to null but leaves the registry value in place as empty text; a
    // removed value would read "<absent>".
    EXPECT_EQ(SyncId(), "<null>");
    EXPECT_EQ(Terminal(), "");
    EXPECT_EQ(form->SyncIdEdit->text(), "");
  }
  {
    // Without the company row there is nothing to link.
    ExecSql(Sql(), "delete from YOURINFO");
    // This block comes last because the steps above need the company row.
    Commit();
    testsupport::ScopedDialogs dialogs;
    // The missing row is reported after the Yes, not before the question, so both messages are
    // needed in this order.
    dialogs->ExpectMessage(linkAsk, platform::mrYes).ExpectMessage("You need to save your info before you can continue");
    form->Button2->click();
    dialogs->ExpectMessage("Would you like to Un-Sync from the Vosk?", platform::mrYes)
        .ExpectMessage("You need to save your info before you can continue");
    form->Button11->click();
    // Still the empty text left by the unlinking above: the link that failed wrote no terminal
    // value.
    EXPECT_EQ(Terminal(), "");
  }
  testsupport::ScopedDialogs dialogs;
  // The editor was opened with a company row, so its cancel button is still there. Pressing it now
  // brings the reminder, because the row has gone since.
  dialogs->ExpectMessage("Save your details first!");
  form->BitBtn1->click();
}

TEST_F(ProgramOptionFormTest, TheCompanyPagesActions) {
  // The lock is stored as a date, here the last day of the month, and the page shows it as month
  // and year.
  ExecSql(Sql(), "update YOURINFO set LOCKDATE = '2026-03-31 00:00:00' where YOURKEY = 1");
  // The next invoice number on the page comes from this sequence, so restarting it at 4711 gives
  // the field a known value.
  ExecSql(Sql(), "alter sequence GEN_OPENTABLETEMP_OPENTABLEID restart with 4711");
  Commit();
  auto form = Shown();
  EXPECT_EQ(form->LockEdit->text(), "March 2026");
  EXPECT_EQ(form->NextInvEdit->text(), "4711");
  // A store without a prefix shows "N/A" on the label.
  EXPECT_EQ(form->GRNLabel->text(), "N/A");
  EXPECT_EQ(form->AccNameLabel->text(), "CASH ON HAND");
  EXPECT_EQ(form->StartDateLabel->text(), MainForm->TheProductName + " start date");
  testsupport::ScopedDialogs dialogs;

  // Closing April too; the box shows the month the books are locked to.
  MainForm->The_UserID = Sam;
  dialogs
      ->ExpectModal("TSelectDateForm",
                    [](platform::Form& f) {
                      auto& picker = dynamic_cast<TSelectDateForm&>(f);
                      // The month list counts from 0, so index 3 is April, matching the "April
                      // 2026" expected below.
                      picker.MonthComboBox->setCurrentIndex(3);
                      picker.YearEdit->setValue(2026);
                      picker.MonthButtonClick();
                      return platform::mrOk;
                    })
      .ExpectMessage("All the prior months including the date selected will be locked for editing.");
  // The lock field opens the date picker when clicked, so a real mouse click is sent to it.
  QTest::mouseClick(form->LockEdit, Qt::LeftButton);
  EXPECT_EQ(form->LockEdit->text(), "April 2026");

  // The install date: a warning, the date, a confirmation; No at the warning changes nothing.
  dialogs->ExpectMessage("Warning? This date should be the date you installed this program!", platform::mrNo);
  form->System_DateEditClick();
  dialogs->ExpectMessage("Warning? This date should be", platform::mrOk)
      .ExpectMessage("Current install date : ")
      .ExpectModal("TSelectDateForm",
                   [](platform::Form& f) {
                     auto& picker = dynamic_cast<TSelectDateForm&>(f);
                     // Here the day can be picked, whereas the lock above was set by month and
                     // year.
                     EXPECT_TRUE(picker.DatePicker->isEnabled());
                     picker.DatePicker->setDate(QDate(2023, 8, 14));
                     picker.BitBtn3Click();
                     return int(platform::mrOk);
                   })
      .ExpectMessage("Would you like to change the install date?", platform::mrYes);
  form->System_DateEditClick();
  EXPECT_EQ(form->System_DateEdit->date(), QDate(2023, 8, 14));

  // The goods-received-note prefix: a blank answer changes nothing.
  dialogs->ExpectInput("Enter new prefix", QString("  "));
  form->GRNButton->click();
  EXPECT_EQ(form->GRNLabel->text(), "N/A");
  dialogs->ExpectInput("Enter new prefix", QString("GRV"));
  form->GRNButton->click();
  EXPECT_EQ(form->GRNLabel->text(), "GRV");

  // Bank account 1 is renamed at once.
  dialogs->ExpectInput("Enter New Name", QString("TILL CASH"));
  form->Button7Click();
  // Read before the save button is pressed, which shows that the rename does not wait for the
  // save.
  EXPECT_EQ(Scalar("select ACCNAME from BANKACC where BANKACCID = 1").toString(), "TILL CASH");
  EXPECT_EQ(form->AccNameLabel->text(), "TILL CASH");

  dialogs->ExpectMessage("Sync ID - allows Quelto to sync information with the Vosk \n- Real time product QTY update");
  form->Button22->click();

  form->BitBtn2->click();
  EXPECT_FALSE(form->isVisible());
  // The install date and the prefix are read from the row after the save, and the main form must
  // hold the new date too, without a restart.
  EXPECT_EQ(Scalar("select STARTDATE from YOURINFO where YOURKEY = 1").toDate(), QDate(2023, 8, 14));
  EXPECT_EQ(Scalar("select GRNPREFIX from YOURINFO where YOURKEY = 1").toString(), "GRV");
  EXPECT_EQ(MainForm->System_StartDate, QDate(2023, 8, 14));
}

TEST_F(ProgramOptionFormTest, BankAccountOneMissingIsNamedNA) {
  ExecSql(Sql(), "delete from BANKACC where BANKACCID = 1");
  Commit();
  EXPECT_EQ(MainForm->GetAccName(), "N/A");
  testsupport::ScopedDialogs dialogs;
  // Renaming an account that does not exist ends in a message to the user instead of passing
  // silently.
  dialogs->ExpectMessage("Acc Name could not be changed");
  MainForm->SetAccName("TILL CASH");
}

// With the shared settings switched on, the close applies files/settings.config to this branch.
TEST_F(ProgramOptionFormTest, TheCloseAppliesTheSharedSettingsWhenTheyAreOn) {
  ExecSql(Sql(), "update YOURINFO set WAREHOUSE_SYNC_ID = 'BR1' where YOURKEY = 1");
  Commit();
  // The first field names the branch, and BR1 matches the sync id given to the company row above.
  // The last three are section, value and content, so this line sets ShowKeyPad in CReg to 1.
  Home.WriteFile("files/settings.config", "BR1,-,settingbool,-,-,CReg,ShowKeyPad,1\n");
  // Off has to come first: the registry is kept between the rounds, and a 1 written by the on
  // round would spoil the "<absent>" expected for off.
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    platform::Registry().WriteBool("General", "VoskGlobalSettings", on);
    auto form = Shown();
    testsupport::ScopedDialogs dialogs;
    // The cancel button is used on purpose of the rule being tested: the shared settings are
    // applied by the close itself and need no save.
    form->BitBtn1->click();
    EXPECT_EQ(platform::Registry().ReadString("CReg", "ShowKeyPad", "<absent>"), on ? "1" : "<absent>");
    // The main form must follow the registry at once, so the till uses the setting without a
    // restart.
    EXPECT_EQ(MainForm->ShowKeyPad, on);
  }
}

// A store that cannot be read is not shown for editing: saving it would write blanks over it.
TEST_F(ProgramOptionFormTest, AStoreThatCannotBeReadClosesTheEditor) {
  // Closed before the editor is built, so its first reading of the store already fails.
  Db->QueltoDBConnection.Close();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("The program options could not be read: ");
  auto form = Shown();
  // Runs the event loop a little longer, so a close that is queued while the window appears can
  // still take place.
  QTest::qWait(50);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(ProgramOptionFormTest, ThePagesFitEveryTillDisplay) {
  // Fills the company fields with texts of ordinary length, because empty fields would say little
  // about whether the page fits.
  ExecSql(Sql(),
          "update YOURINFO set VATREGNO = '4123456789', COREGNO = '2019/123456/07', WEBADDRESS = 'www.quelto.com', "
          "EMAIL = 'shop@quelto.com', CELL = '082 555 0101', PHYSICALADDRESS = '12 Main Road', CITYPH = 'Springs', "
          "POSTALCODEPH = '1559', TEL = '011 555 0100', VAT = 15, VATREG = 'yes', STARTDATE = '2024-03-01' "
          "where YOURKEY = 1");
  Commit();
  auto form = Shown();
  // Stops here on a different number of pages, since the loops below use page numbers up to
  // kPageCount.
  ASSERT_EQ(form->PageControl1->count(), options::kPageCount);
  for (int p = 0; p < options::kPageCount; ++p)
    EXPECT_EQ(form->PageControl1->tabText(p), options::PageCaption(p));
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    // The window is hidden while it changes screen and position, then shown again, so that it is
    // laid out for the new display.
    form->hide();
    form->setScreen(screen);
    form->move(screen->availableGeometry().topLeft());
    form->show();
    QCoreApplication::processEvents();
    for (int p = 0; p < options::kPageCount; ++p) {
      // Each page is brought to the front before it is measured, as Qt does not lay out the pages
      // of a tab widget that are hidden.
      form->PageControl1->setCurrentIndex(p);
      QCoreApplication::processEvents();
      EXPECT_TRUE(testsupport::Fits(*form)) << options::PageCaption(p).toStdString();
    }
    form->PageControl1->setCurrentIndex(options::pgCompany);
    QCoreApplication::processEvents();
    if (size == QSize(1024, 768)) testsupport::Screenshot(*form, "ProgramOptions-1-1024x768");
  }
  testsupport::ScopedDialogs dialogs;
  // Paging through the editor changes no value, and the cancel button closes it with nothing
  // scripted.
  form->BitBtn1->click();
}

}  // namespace
