// The main form's start-up on a real store database: the version check and the hand-over to the schema
// updater, the first run, the settings of a normal start, the till devices, the integration flags, the
// housekeeping of the sync log and the opening of the sales screen.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/MainUnit.h"
#include "pos/devices/CashDrawer.h"
#include "pos/sales/PasswordU.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/InstallationSecrets.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace {

// The main form with the screens that do not exist here answered and recorded.
class TRecordingMainForm : public TMainForm {
public:
  // The addresses the form wanted to open, in order; nothing is launched.
  QStringList Opened;
  int ProgramOptions = 0;
  QList<bool> CashForms;  // setup mode of each opening
  int DoneClicks = 0;
  void ShellOpen(const QString& pUrl) override { Opened << pUrl; }
  // The call is counted first and the answer is 1 whatever the count, so the start-up goes on
  // without a dialog.
  int ShowProgramOptionForm() override { return ++ProgramOptions, 1; }
  void ShowCashForm(bool pSetupMode) override { CashForms << pSetupMode; }
  void CashForm_DoneButtonClick() override { ++DoneClicks; }
};

// SetUp prepares a till that has run before, and a test then changes the registry, the program
// folder or, through Exec, the database. These changes have to come before Start, which builds the
// form and runs its start-up. Afterwards the test looks at the form's members, at Reg, and at
// Value for what was committed to the database.
class StartUpTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    ASSERT_TRUE(CreateApplicationDataModules(Modules));
    // A store that has run before; the first-run test clears this.
    platform::Registry().WriteBool("TillMode", "getuser", true);
    // Its administrator has a code; the first-code test clears it.
    Exec("update USERS set USERKEY = ? where USERID = 1", {StoredAccessCode("1234")});
    // The start-up checks the terminal in: its cloud is a closed port here, never the store's real one.
    Home.WriteFile("files/settings.ini", "[server]\nip=127.0.0.1\nport=1\n");
  }
  void TearDown() override {
    Form.reset();
    MainForm = nullptr;
    // A test may have fixed the clock for the whole process; without the reset the next tests
    // would run on that date.
    platform::Clock::Reset();
    Modules.Modules.clear();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Main() { return Db->QueltoDBConnection.Db(); }
  // Runs a statement in its own committed transaction, as another program would.
  void Exec(const QString& sql, const QVariantList& params = {}) {
    // A connection of its own keeps the change out of the main connection's transaction. It closes
    // when the function returns, so nothing stays open while the form starts.
    TFDConnection other("setup");
    other.Database = DbPath;
    other.Open();
    ExecSql(other.Db(), sql, params);
  }
  QVariant Value(const QString& sql, const QVariantList& params = {}) {
    TFDConnection other("reader");
    other.Database = DbPath;
    other.Open();
    QSqlQuery q = ExecSql(other.Db(), sql, params);
    // Gives the first column of the first row, seen from outside, so changes the form has not
    // committed are missing. With no row the result is a null QVariant, whose toInt is 0, the same
    // as a stored 0.
    return q.next() ? q.value(0) : QVariant();
  }
  // Shows a new main form and lets its start-up run.
  TRecordingMainForm& Start() {
    // The old form is destroyed before the new one is built. A plain assignment would build first,
    // and a test that starts twice would for a moment have two main forms.
    Form.reset();
    Form = std::make_unique<TRecordingMainForm>();
    MainForm = Form.get();
    Form->resize(1024, 768);
    Form->show();
    // The start-up runs from the event loop right after the first showing.
    QCoreApplication::processEvents();
    // A second pass picks up events that were posted while the first one ran.
    QCoreApplication::processEvents();
    // This must also hold when the start-up refuses the store and closes the form, since the tests
    // for those cases come through here too.
    EXPECT_TRUE(Form->StartedUp());
    return *Form;
  }
  QString Reg(const QString& section, const QString& name) {
    // The default text tells a value that was not written from one written as empty, as Slip/Tax1
    // is on a first run.
    return platform::Registry().ReadString(section, name, "<missing>");
  }

  TApplicationDataModules Modules;
  std::unique_ptr<TRecordingMainForm> Form;
};

// ---- version check ----

struct VersionCase {
  const char* version;
  // Whether the program accepts this database version and stays open, or hands over to the
  // updater.
  bool opens;
};

class VersionCheckTest : public StartUpTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionCheckTest, OlderDatabaseHandsOverToTheUpdaterAndCloses) {
  const VersionCase c = GetParam();
  // A small shell script plays the updater. It writes its number of arguments to this file, so the
  // file shows that it ran and its content how it was called.
  const QString marker = Home.Path("updater-ran");
  Home.WriteFile("QueltoDataManager", "#!/bin/sh\necho \"args:$#\" > '" + marker + "'\n");
  // The script can be started only with the execute permission.
  QFile::setPermissions(Home.Path("QueltoDataManager"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  Exec("update YOURINFO set DBVERSION = ? where YOURKEY = 1", {c.version});
  // The start-up puts a placeholder row into BEANSSOLD. With the table emptied, a count of 1 means
  // that it went past the version check, and 0 that it stopped there.
  Exec("delete from BEANSSOLD");

  testsupport::ScopedDialogs dialogs;
  if (!c.opens) dialogs->ExpectMessage("It is time for a database update.\nPlease click \"OK\" to continue.\nNew DB Version: 3.4.84.0");
  TRecordingMainForm& form = Start();

  if (c.opens) {
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.close_B);
    EXPECT_TRUE(Db->QueltoDBConnection.Connected());
    // A process started by mistake would need a moment to write its file; without the wait its
    // absence would say little.
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_EQ(Value("select count(*) from BEANSSOLD").toInt(), 1);
  } else {
    EXPECT_FALSE(form.isVisible()) << "the main form closes, which ends the program";
    EXPECT_TRUE(form.close_B);
    // The program has let go of the database for the updater. The count below still works because
    // Value opens its own connection.
    EXPECT_FALSE(Db->QueltoDBConnection.Connected());
    // The updater is a separate process and may still be running when Start returns, hence the
    // wait. The shell creates the file before echo fills it, so the content gets a wait of its
    // own.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(Home.ReadFile("updater-ran").trimmed(), QString("args:0"), 2000);
    EXPECT_EQ(Value("select count(*) from BEANSSOLD").toInt(), 0) << "no other table is touched";
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionCheckTest,
                         ::testing::Values(VersionCase{"3.4.84.0", true}, VersionCase{"3.10.0.0", true},
                                           VersionCase{"3.4.100.0", true}, VersionCase{"4.0.0.0", true},
                                           VersionCase{"3.4.83.9", false}, VersionCase{"3.4.9.0", false},
                                           VersionCase{"3.0.0.01", false}),
                         [](const ::testing::TestParamInfo<VersionCase>& info) {
                           return QString(info.param.version).replace('.', '_').toStdString();
                         });

TEST_F(StartUpTest, MissingUpdaterIsReportedAndTheFormStillCloses) {
  Exec("update YOURINFO set DBVERSION = '3.4.80.0' where YOURKEY = 1");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("It is time for a database update");
  // The program folder holds no QueltoDataManager in this test, so the update notice is followed
  // by this second message.
  dialogs->ExpectMessage("Use patchrun to ensure you have all the lates files");
  TRecordingMainForm& form = Start();
  EXPECT_FALSE(form.isVisible());
}

TEST(VersionAsFloat, ReplacesDotsWithZeros) {
  EXPECT_EQ(TMainForm::GetVersionAsFloat("3.4.84.0"), 30408400);
  // A text that is no number after the replacement gives 0 and does not throw.
  EXPECT_EQ(TMainForm::GetVersionAsFloat("not a version"), 0);
}

// ---- first run and the placeholder rows ----

TEST_F(StartUpTest, AFirstRunBesideTheDrawerSimulatorOpensTheDrawerThroughItWithoutAWord) {
  // The missing TillMode/getuser value is what makes a start count as the first run.
  platform::Registry().DeleteValue("TillMode", "getuser");
  // The library in the program folder is what turns the drawer to usb; the first-run test without
  // it expects serial.
  ASSERT_TRUE(QFile::copy(testsupport::SimLibrary("quelto_usbcr_sim"), Home.Path("libquelto_usbcr_sim.so")));
  const QString log = Home.Path("usbcr.log");
  // The simulator writes its calls to the file named by this variable, so it is set before the
  // start-up can load the library.
  qputenv("QUELTO_USBCR_SIM_LOG", log.toUtf8());
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Welcome to Quelto Retail!\n\n");
  TRecordingMainForm& form = Start();
  EXPECT_EQ(Reg("CDraw", "OpenVia"), "usb");
  EXPECT_EQ(Reg("CDraw", "USBDriver"), "libquelto_usbcr_sim.so") << "found in the program folder";
  EXPECT_EQ(form.gDrawer_Type, "usb");
  // The welcome has been counted by now, so the same number after opening the drawer means that
  // the opening showed nothing.
  const size_t shown = dialogs->ShownDialogs().size();
  // A new drawer object reads its settings for itself, so this tests what the first run saved and
  // not what the form holds in memory.
  devices::TCashDrawer drawer;
  drawer.ReadSettings();
  EXPECT_EQ(drawer.OpenDrawer().Result, devices::TDeviceResult::Sent);
  EXPECT_EQ(dialogs->ShownDialogs().size(), shown) << "no port error";
  // One opening is a complete session with the device: open it, send the drawer command, close it.
  EXPECT_EQ(Home.ReadFile("usbcr.log").split('\n', Qt::SkipEmptyParts),
            QStringList({"OpenUSBcr", "DrawerOpen 7", "CloseUSBcr"}));
  // The environment belongs to the whole process and would otherwise reach the tests that follow.
  qunsetenv("QUELTO_USBCR_SIM_LOG");
}

TEST_F(StartUpTest, FirstRunWritesTheDefaultsOnceAndTheSecondRunReadsThem) {
  platform::Registry().DeleteValue("TillMode", "getuser");
  // The tables start out empty so that the rows counted later are the ones the start-up added.
  for (const char* t : {"VOIDMISC", "BEANSSOLD", "VOIDTABLE", "FLOATINTILL"}) Exec(QString("delete from %1").arg(t));
  // The void placeholders an earlier version left.
  Exec("insert into VOIDMISC (VOIDMISCID, OPENTABLEID, PRODUCTNAME, AMOUNT, USERID) values (0, 0, '0', 0, 0)");
  Exec("insert into VOIDTABLE (VOIDID, LASTUPDATED, OPENTABLEID, PRODUCTSSOLDID, USERID) values (0, current_timestamp, 0, 0, 0)");
  Exec("delete from CATEGORY where upper(CATEGORY) = 'MISCELLANEOUS'");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Welcome to Quelto Retail!\n\n");
    TRecordingMainForm& form = Start();
    EXPECT_TRUE(dialogs->Messages().value(0).endsWith("\nNext up, setting your program options..."));
    EXPECT_EQ(form.Opened.size(), 2) << "the welcome page and the user agreement";
    EXPECT_EQ(form.ProgramOptions, 1);
    // The first run writes COM3 to CDraw/Port2 but itself goes on with COM1. The second start
    // below reads the registry and gets COM3.
    EXPECT_EQ(form.PortB, "COM1") << "in memory for this run";
    EXPECT_FALSE(form.FlagForTilMode);
    EXPECT_EQ(form.Per_Vat, 15);
  }
  // Everything is read back as text, so a Boolean shows as 1 or 0. Once getuser is written, the
  // next start is no longer a first run.
  const std::pair<const char*, const char*> written[] = {
      {"TillMode/getuser", "1"}, {"TillMode/IsTillMode", "0"}, {"TillMode/frames", "no"}, {"FinYear/VATReg", "1"},
      {"Slip/Vat", "15"},        {"Slip/Tax1", ""},            {"COTD/COTDP6", "N\\A"},   {"CDraw/Port2", "COM3"},
      {"CDraw/Open", "1"},       {"CDraw/OpenVia", "serial"},  {"Float/Amount", "0"},     {"CReg/ShowKeyPad", "0"},
  };
  for (const auto& [key, value] : written) {
    const QStringList k = QString(key).split('/');
    EXPECT_EQ(Reg(k[0], k[1]), value) << key;
  }

  // Placeholders with key 0 (none in the void tables), the miscellaneous group and the main store, each once.
  const auto placeholders = [&] {
    // Builds one text from all the counts, using Firebird's one-row table RDB$DATABASE. A pair is
    // the rows with key 0 over all rows, in the order VOIDMISC, BEANSSOLD, VOIDTABLE, FLOATINTILL;
    // then come the miscellaneous category, which must be its own group, and the main store. "0/0
    // 1/1 0/0 1/1 1 1" therefore means that the old void rows are gone and each of the others
    // exists once.
    return Value("select (select count(*) from VOIDMISC where VOIDMISCID = 0) || '/' || (select count(*) from VOIDMISC)"
                 " || ' ' || (select count(*) from BEANSSOLD where BEANSID = 0) || '/' || (select count(*) from BEANSSOLD)"
                 " || ' ' || (select count(*) from VOIDTABLE where VOIDID = 0) || '/' || (select count(*) from VOIDTABLE)"
                 " || ' ' || (select count(*) from FLOATINTILL where FLOATID = 0 and CREGNAMEID = 1) || '/' ||"
                 " (select count(*) from FLOATINTILL) || ' ' ||"
                 " (select count(*) from CATEGORY where CATEGORY = 'MISCELLANEOUS' and CATGROUP = CATEGORYID"
                 "  and CATTYPE = 1) || ' ' ||"
                 " (select count(*) from LOCATION where TABLEID = -999 and LOCATION = 'MAIN STORE') from RDB$DATABASE")
        .toString();
  };
  EXPECT_EQ(placeholders(), "0/0 1/1 0/0 1/1 1 1");

  // No message is expected of the second start: the welcome belongs to the first run.
  testsupport::ScopedDialogs quiet;
  TRecordingMainForm& again = Start();
  EXPECT_EQ(again.ProgramOptions, 0);
  EXPECT_TRUE(again.Opened.isEmpty());
  EXPECT_EQ(again.PortB, "COM3") << "read from the registry now";
  EXPECT_FALSE(again.FlagForTilMode);
  EXPECT_EQ(placeholders(), "0/0 1/1 0/0 1/1 1 1") << "a second start adds nothing";
}

TEST_F(StartUpTest, TillWithoutNumberGetsTheWelcomeAndOptionsAndNoSalesScreen) {
  platform::Registry().WriteInteger("General", "CregID", 0);
  // This setting would open the sales screen at the start. With register number 0 the program
  // options come up in its place, which makes the second count below.
  platform::Registry().WriteBool("TillMode", "Startup", true);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Welcome to Quelto Point Of Sale!\n\n");
  TRecordingMainForm& form = Start();
  EXPECT_EQ(form.ProgramOptions, 2) << "once at start-up, once instead of the sales screen";
  EXPECT_TRUE(form.CashForms.isEmpty());
  EXPECT_FALSE(form.CashFormVis);
}

TEST_F(StartUpTest, SetupModeNeedsRightFour) {
  testsupport::ScopedDialogs dialogs;
  TRecordingMainForm& form = Start();
  // Answers the request for an authorising code with a refusal, so what counts is the right of the
  // signed-in user, and user 0 has none.
  form.AskUserCode = [](int) { return false; };  // nobody authorises
  form.The_UserID = 0;
  form.Setup1->trigger();
  EXPECT_TRUE(form.CashForms.isEmpty());
  EXPECT_FALSE(form.CashFormVis);

  form.The_UserID = 1;  // the administrator holds right 4
  // Switched on beforehand, so that the check below shows setup mode switching it off.
  form.ShowKeyPad = true;
  form.Setup1->trigger();
  // The single true says that the screen was opened once, in setup mode; the refused attempt above
  // left no entry.
  EXPECT_EQ(form.CashForms, QList<bool>{true});
  EXPECT_TRUE(form.CashFormVis);
  EXPECT_FALSE(form.ShowKeyPad);
  EXPECT_EQ(form.DoneClicks, 0) << "the done step belongs to sale mode";
  EXPECT_EQ(form.The_UserID, 0) << "setup forgets the user afterwards";
}

TEST_F(StartUpTest, StartupSettingOpensTheSalesScreenInSaleMode) {
  platform::Registry().WriteBool("TillMode", "Startup", true);
  platform::Registry().WriteBool("CReg", "ShowKeyPad", true);
  testsupport::ScopedDialogs dialogs;
  TRecordingMainForm& form = Start();
  // The single false is sale mode. In contrast to setup mode, the done step runs and the key pad
  // setting is kept.
  EXPECT_EQ(form.CashForms, QList<bool>{false});
  EXPECT_TRUE(form.CashFormVis);
  EXPECT_EQ(form.DoneClicks, 1);
  EXPECT_TRUE(form.ShowKeyPad);
}

// ---- settings of a normal start ----

struct RateCase {
  // The first four fields are the texts put into the till's registry; the rest are the values
  // expected on the form.
  const char* vat;
  const char* tax1;
  const char* service;
  const char* floatAmount;
  // vatFactor is the share of VAT in a price that includes it: at 14 percent, 14 / 114. perTax2 is
  // expected from the service charge text.
  double perVat, vatFactor, perTax, perTax2;
  // The float in cents, so 12550 stands for 125.50; the test divides by 100 before comparing.
  qint64 floatCents;
};

class RateTest : public StartUpTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateTest, EmptyCompanyRatesTakeTheTillsAndBadTextsFallBack) {
  const RateCase c = GetParam();
  // Rates in the company row would be used first. They are emptied so that the till's registry
  // values come into play.
  Exec("update YOURINFO set VAT = null, TAX1 = null, SERVICECHARGE = null where YOURKEY = 1");
  platform::Registry r;
  r.WriteString("Slip", "Vat", c.vat);
  r.WriteString("Slip", "Tax1", c.tax1);
  r.WriteString("Slip", "ServiceCharge", c.service);
  r.WriteString("Float", "Amount", c.floatAmount);
  testsupport::ScopedDialogs dialogs;
  TRecordingMainForm& form = Start();
  EXPECT_DOUBLE_EQ(form.Per_Vat, c.perVat);
  EXPECT_DOUBLE_EQ(form.Vat, c.vatFactor);
  EXPECT_DOUBLE_EQ(form.Per_Tax, c.perTax);
  EXPECT_DOUBLE_EQ(form.Per_Tax2, c.perTax2);
  EXPECT_EQ(form.Float, platform::Currency::FromDouble(c.floatCents / 100.0));
  // The company row now holds the rates, committed.
  EXPECT_EQ(Value("select VAT from YOURINFO where YOURKEY = 1").isNull(), QString(c.vat).toDouble() == 0);
}

// In the second case none of the texts is a number: VAT falls back to 15, so the factor is 15 /
// 115, while the tax, the service charge and the float become 0.
INSTANTIATE_TEST_SUITE_P(Rates, RateTest,
                         ::testing::Values(RateCase{"14", "2", "10", "125.50", 14, 14.0 / 114, 2, 10, 12550},
                                           RateCase{"abc", "", "x", "lots", 15, 15.0 / 115, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<RateCase>& info) {
                           return info.index == 0 ? std::string("Numbers") : std::string("NotNumbers");
                         });

TEST_F(StartUpTest, SerialPortsAreConfiguredButNotOpened) {
  platform::Registry r;
  // CDraw/Port belongs to the drawer, CDraw/Port2 to the pole display and Scale/Port3 to the
  // scale. Each device gets a different changed line setting, so a value that went to the wrong
  // port would show.
  r.WriteString("CDraw", "Port", "/dev/ttyQ1");
  r.WriteString("CDraw", "BaudRate", "br19200");
  r.WriteString("CDraw", "Port2", "/dev/ttyQ2");
  r.WriteString("CDraw", "DataBits2", "dbSeven");
  r.WriteString("Scale", "Port3", "/dev/ttyQ3");
  r.WriteString("Scale", "StopBits3", "sbTwoStopBits");
  testsupport::ScopedDialogs dialogs;
  TRecordingMainForm& form = Start();
  // QSerialPort gives the name without its folder, so /dev/ttyQ1 reads back as ttyQ1.
  EXPECT_EQ(form.cp_Drawer_G.portName(), "ttyQ1");
  EXPECT_EQ(form.cp_Drawer_G.baudRate(), 19200);
  EXPECT_EQ(form.cp_PoleDisplay.portName(), "ttyQ2");
  EXPECT_EQ(form.cp_PoleDisplay.dataBits(), QSerialPort::Data7);
  EXPECT_EQ(form.cp_Scale.portName(), "ttyQ3");
  EXPECT_EQ(form.cp_Scale.stopBits(), QSerialPort::TwoStop);
  // None of these devices has to exist: a start-up that opened its ports would depend on what is
  // plugged in.
  EXPECT_FALSE(form.cp_Drawer_G.isOpen() || form.cp_PoleDisplay.isOpen() || form.cp_Scale.isOpen());
}

TEST_F(StartUpTest, UnknownLineSettingIsReportedAndTheStartUpGoesOn) {
  platform::Registry().WriteString("Scale", "BaudRate3", "brFast");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("There was a error setting the Com port");
  TRecordingMainForm& form = Start();
  // The sign-in timer serves as the sign that the start-up reached its end after the message.
  EXPECT_TRUE(form.User_SignInCheck->isActive()) << "the start-up ran to its end";
}

TEST_F(StartUpTest, IntegrationFlagsAndTheirTimers) {
  // The rows cover an integration that is switched on, one that is present but switched off, and,
  // for online orders, no row at all; the last two must both read as not active.
  Exec("insert into INTEGRATION (INT_ID, INT_NAME, INT_ACTIVE) values (901, 'caselot', true)");
  Exec("insert into INTEGRATION (INT_ID, INT_NAME, INT_ACTIVE) values (902, 'vetroLoyalty', true)");
  Exec("insert into INTEGRATION (INT_ID, INT_NAME, INT_ACTIVE) values (903, 'innervation', false)");
  Exec("insert into INTEGRATION (INT_ID, INT_NAME, INT_ACTIVE) values (904, 'cashguard', true)");
  // The next test sets neither this nor any integration row, and finds the three timers checked
  // below switched off.
  platform::Registry().WriteBool("General", "AutoSync", true);
  testsupport::ScopedDialogs dialogs;
  TRecordingMainForm& form = Start();
  EXPECT_TRUE(form.fCaseLotActive);
  EXPECT_TRUE(form.fVetroLoyaltyActive);
  EXPECT_TRUE(form.fCashGuard);
  EXPECT_FALSE(form.fInnerGActie);
  EXPECT_FALSE(form.fInnerTActie);
  EXPECT_FALSE(form.fOnlineOrderActive) << "no row is not active";
  EXPECT_TRUE(form.Integration_Timer->isActive());
  EXPECT_TRUE(form.tmLoyaltyCheck->isActive());
  EXPECT_TRUE(form.Vosk_Sync_Timer->isActive());
  EXPECT_TRUE(form.fAutoSyncActive);
}

TEST_F(StartUpTest, NoIntegrationLeavesTheirTimersOff) {
  testsupport::ScopedDialogs dialogs;
  TRecordingMainForm& form = Start();
  EXPECT_FALSE(form.Integration_Timer->isActive());
  EXPECT_FALSE(form.tmLoyaltyCheck->isActive());
  EXPECT_FALSE(form.Vosk_Sync_Timer->isActive());
}

TEST_F(StartUpTest, SyncLogHousekeepingByDate) {
  // The limits below are counted from this day, so the clock is fixed before Start; TearDown
  // releases it.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
  // The rows sit on both sides of each limit. 20 March minus 15 days is 5 March, whose last minute
  // is still deleted, while midnight of the 6th is kept. Open entries are cancelled up to the end
  // of 18 March, and midnight of the 19th is spared.
  const struct {
    int id;
    QDateTime at;
    const char* status;
  } rows[] = {
      {1, QDateTime(QDate(2026, 3, 5), QTime(23, 59)), "DONE"},        // today minus 15: deleted
      {2, QDateTime(QDate(2026, 3, 6), QTime(0, 0)), "DONE"},          // kept
      {3, QDateTime(QDate(2026, 3, 18), QTime(23, 59)), "PENDING"},    // before yesterday: cancelled
      {4, QDateTime(QDate(2026, 3, 18), QTime(8, 0)), "PROCESSING"},   // cancelled
      {5, QDateTime(QDate(2026, 3, 19), QTime(0, 0)), "PENDING"},      // yesterday: stays
      {6, QDateTime(QDate(2026, 3, 10), QTime(0, 0)), "DONE"},         // stays as it is
  };
  for (const auto& r : rows)
    Exec("insert into VOSK_SYNC_LOG (VSL_ID, VSL_TRANSACTION_DATE, VSL_STATUS) values (?, ?, ?)", {r.id, r.at, r.status});
  testsupport::ScopedDialogs dialogs;
  Start();
  QStringList left;
  TFDConnection reader("log");
  reader.Database = DbPath;
  reader.Open();
  QSqlQuery q = ExecSql(reader.Db(), "select VSL_ID, VSL_STATUS from VOSK_SYNC_LOG order by VSL_ID");
  while (q.next()) left << q.value(0).toString() + ":" + q.value(1).toString();
  // Row 1 is gone. Rows 2 and 6 are older than yesterday as well but keep DONE: cancelling depends
  // on the status, not just the date.
  EXPECT_EQ(left, QStringList({"2:DONE", "3:CANCELLED", "4:CANCELLED", "5:PENDING", "6:DONE"}));
}

TEST_F(StartUpTest, LockedMonthIsToldAndTheStartUpGoesOn) {
  Exec("update YOURINFO set LOCKDATE = ? where YOURKEY = 1", {QDateTime(QDate(2030, 1, 1), QTime(0, 0))});
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("This month has been closed off and sales will not be allowed!");
  TRecordingMainForm& form = Start();
  EXPECT_TRUE(form.User_SignInCheck->isActive());
}

TEST_F(StartUpTest, MainWindowAfterStartUpIsDrawn) {
  testsupport::ScopedDialogs dialogs;
  TRecordingMainForm& form = Start();
  ASSERT_TRUE(form.isVisible());
  const QString folder = testsupport::ScreenshotFolder();
  const QString file = folder + "/main-window-after-start-up.png";
  // A picture from an earlier run is removed first, otherwise the checks below could pass on the
  // old file.
  QFile::remove(file);
  const QPixmap shot = form.grab();
  ASSERT_FALSE(shot.isNull());
  ASSERT_TRUE(shot.save(file, "PNG"));
  // Reading the file back shows that a usable picture was written, which the result of save alone
  // would not.
  const QImage image(file);
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(QFileInfo(file).size(), 0);
  // A loose lower limit, since Start asks for 1024 by 768: it catches a collapsed window without
  // tying the test to an exact size.
  EXPECT_GE(image.width(), 200);
  EXPECT_GE(image.height(), 200);
}

// ---- first start of a store in which nobody has a code ----

// A new store's administrator has no code. Before anything else the start-up asks for one, twice, with
// the rules of "Set Pass", and stores it as every code is stored; giving up closes the program.
// A till without the installation's secrets cannot check any code of a store in use: it says so, ends,
// and makes no key of its own that would not match the codes set at the other tills.
TEST_F(StartUpTest, AStoreWithUsersAndNoSecretsFileIsRefused) {
  Exec("delete from VOIDMISC");
  // SetUp stored the administrator's code while the secrets were there. Without the file the store
  // still has a code, but this till can no longer check it.
  ASSERT_TRUE(QFile::remove(InstallationSecretsFile()));
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("copy files/secrets.ini from the server PC or its backup");
    Start();
  }
  EXPECT_FALSE(Form->isVisible()) << "the program ends";
  EXPECT_FALSE(QFile::exists(InstallationSecretsFile())) << "no new key";
  EXPECT_EQ(Value("select count(*) from VOIDMISC").toInt(), 0) << "nothing else of the start-up ran";
  // Asking for a stored code must fail as well, and the check after it makes sure that the failed
  // call did not create the file.
  EXPECT_THROW(StoredAccessCode("1234"), platform::Exception);
  EXPECT_FALSE(QFile::exists(InstallationSecretsFile()));
}

TEST_F(StartUpTest, FirstStartAsksForTheAdministratorsCode) {
  // One step of the dialogue: an entry typed into the prompt (nullopt gives up), or a message shown.
  struct Step {
    bool message;
    std::optional<QString> text;
  };
  // A null code becomes nullopt, the entry that cancels the prompt.
  const auto typed = [](const char* code) { return Step{false, code ? std::optional<QString>(code) : std::nullopt}; };
  const auto told = [](const char* text) { return Step{true, QString(text)}; };
  const char* const kSet = "ADMIN ADMIN Your new password has been set";
  const char* const kUnusable = "The store cannot be used until its administrator has an access code.";
  // The steps of a case are the dialogs in the order they must appear. When 4321 is followed by
  // 4322, the mismatch is told and both entries are asked for again, so 5678 typed twice is what
  // gets stored. A code already taken also starts the pair again, but is refused only after the
  // second entry.
  const struct {
    const char* why;
    std::vector<Step> steps;
    const char* stored;  // the administrator's code afterwards, nullptr for none
  } cases[] = {
      {"the same code twice", {typed("4321"), typed("4321"), told(kSet)}, "4321"},
      {"entries differ, then agree",
       {typed("4321"), typed("4322"), told("ADMIN ADMIN Your passwords do not match"), typed("5678"), typed("5678"),
        told(kSet)},
       "5678"},
      {"another user's code",
       {typed("9999"), typed("9999"), told("Password is not allowed! Please enter a new password"), typed("4321"),
        typed("4321"), told(kSet)},
       "4321"},
      {"given up", {typed(nullptr), told(kUnusable)}, nullptr},
      {"given up at the second entry", {typed("4321"), typed(nullptr), told(kUnusable)}, nullptr},
  };
  for (const auto& c : cases) {
    // Adds the name of the case to any failure inside the loop.
    SCOPED_TRACE(c.why);
    // An earlier case may have stored a code, and with one in place the prompt would not come.
    Exec("update USERS set USERKEY = null where USERID = 1");
    // An inactive user's code counts for nothing, but nobody may share it.
    Exec("update or insert into USERS (USERID, FIRSTNAME, LASTNAME, USERKEY, UACTIVE) values (7, 'Old', 'Hand', ?, "
         "false) matching (USERID)",
         {StoredAccessCode("9999")});
    // The placeholder row again shows how far the start-up went: 1 if it continued, 0 if it
    // stopped at the prompt.
    Exec("delete from BEANSSOLD");
    // Declared outside the inner block because the dialog handlers hold a reference to it and the
    // captions are checked after the dialogs are gone.
    QStringList captions;
    {
      testsupport::ScopedDialogs dialogs;
      for (const Step& step : c.steps) {
        if (step.message) {
          dialogs->ExpectMessage(*step.text);
          continue;
        }
        dialogs->ExpectModal("TPassword_Form", [&captions, entry = step.text](platform::Form& f) {
          // The cast relies on the form name given to ExpectModal, which lets this handler answer
          // that form.
          auto& p = static_cast<TPassword_Form&>(f);
          captions << p.windowTitle();
          EXPECT_TRUE(p.getPassValue);
          // Giving up closes the prompt with the field left untouched.
          if (!entry) return int(platform::mrCancel);
          p.PassEdit->setText(*entry);
          return int(platform::mrOk);
        });
      }
      // The same steps as in Start, but without its size and its StartedUp check.
      Form.reset();
      Form = std::make_unique<TRecordingMainForm>();
      MainForm = Form.get();
      Form->show();
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
    }
    // Entries come in pairs, so an even index is a first entry and an odd one its repetition.
    // After a mismatch or a refused code the pair starts over: index 2 asks for a new password
    // again.
    for (int i = 0; i < captions.size(); ++i)
      EXPECT_EQ(captions[i], i % 2 ? "ADMIN ADMIN Please re-enter your password" : "ADMIN ADMIN Enter new password");
    const QVariant key = Value("select USERKEY from USERS where USERID = 1");
    if (c.stored) {
      // The same code always gives the same stored text, so the two stored forms can be compared
      // directly.
      EXPECT_EQ(key.toString(), StoredAccessCode(c.stored));
      EXPECT_TRUE(Form->isVisible());
      EXPECT_EQ(Value("select count(*) from BEANSSOLD").toInt(), 1) << "the start-up went on";
      // The new code is also tried in use: it grants access and makes the administrator the
      // current user.
      EXPECT_TRUE(Form->AllowAccess(15, c.stored));
      EXPECT_EQ(Form->The_UserID, 1);
    } else {
      // A null key and an empty one both count as having no code.
      EXPECT_TRUE(key.isNull() || key.toString().isEmpty());
      EXPECT_FALSE(Form->isVisible()) << "the program ends";
      EXPECT_EQ(Value("select count(*) from BEANSSOLD").toInt(), 0) << "nothing else of the start-up ran";
    }
  }
}

}  // namespace
