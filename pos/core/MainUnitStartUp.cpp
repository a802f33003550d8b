// The main form comes to life: its create handler, the start-up its first showing runs, the version
// check with the hand-over to the schema updater, and the opening of the sales screen.
#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QScreen>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "pos/cashup/CashOffice.h"
#include "pos/core/MainUnit.h"
#include "pos/core/MoneyHelpers.h"
#include "pos/core/RegistrySettings.h"
#include "pos/core/SplashUnit.h"
#include "pos/core/UpdateArchive.h"
#include "pos/core/WriteUnit.h"
#include "pos/sync/SyncUploads.h"
#include "pos/devices/DeviceBytes.h"
#include "pos/fiscal/FiscalQueue.h"
#include "pos/fiscal/FiscalSale.h"
#include "pos/fiscal/FIRSBill.h"
#include "pos/fiscal/FIRSResend.h"
#include "pos/fiscal/IntegrationRegistry.h"
#include "pos/fiscal/ZRAStockReport.h"
#include "pos/sales/PasswordU.h"
#include "pos/sales/SelectCommands.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/InstallationSecrets.h"
#include "shared/Versions.h"

namespace {

// Dereferences dmDBConnection without a check, so it may be called only after StartUpConnect has
// found the connection object and opened the store database.
QSqlDatabase MainDb() { return dmDBConnection->QueltoDBConnection.Db(); }
bool RegBool(const char* section, const char* value) { return RegReadBool(platform::Registry(), section, value); }
QString RegText(const char* section, const char* value) { return RegReadText(platform::Registry(), section, value); }

// The version is spelled out in this text, separately from kRequiredDBVersion, which Check_version
// compares against. Raising one does not change the other.
constexpr const char* kUpdateMessage =
    "It is time for a database update.\nPlease click \"OK\" to continue.\nNew DB Version: 3.4.84.0";
// Appended directly to ProgramFolder() in HandOverToDataManager, so the folder text has to end
// with its separator. The name carries no extension.
constexpr const char* kDataManagerProgram = "QueltoDataManager";

// The serial library's names: "br9600", "dbEight", "sbOneStopBit".
bool KnownLineSettings(const devices::SerialSettings& s) {
  // Both lists are in lower case because the settings are lowered before the lookup: "dbEight"
  // becomes "dbeight" and matches.
  static const QStringList dataBits{"dbfive", "dbsix", "dbseven", "dbeight"};
  static const QStringList stopBits{"sbonestopbit", "sbone5stopbits", "sbtwostopbits"};
  const QString baud = s.BaudRate.trimmed();
  bool ok = false;
  // Skips the two-letter prefix: "br9600" gives 9600. An empty text or "brCustom" leaves ok false,
  // and a rate of 0 is refused as well. The prefix itself is tested in the return below, whatever
  // its case.
  const int rate = baud.mid(2).toInt(&ok);
  return baud.startsWith(QLatin1String("br"), Qt::CaseInsensitive) && ok && rate > 0 &&
         dataBits.contains(s.DataBits.trimmed().toLower()) && stopBits.contains(s.StopBits.trimmed().toLower());
}

}  // namespace

// The form is the timer's parent, so Qt deletes the timer with the form. It is returned stopped
// and with no handler connected; the caller sees to both.
QTimer* TMainForm::NewTimer(const char* pName, int pInterval) {
  auto* timer = new QTimer(this);
  timer->setObjectName(pName);
  timer->setInterval(pInterval);
  return timer;
}

// ---- create handler ----

void TMainForm::FormCreate() {
  // Both ids start at -1 rather than 0, because 0 can be a real key here: EnsurePlaceholderRows
  // writes rows with key 0.
  gZRA_Opentable_ID_VarTemp = -1;
  gZRA_STID_Temp = -1;
  gAuto_Sign_In = true;
  QDir().mkpath(platform::ProgramFolder() + "dataImport");

  Load_Branding();
  TheProductName = fProductName;
  TheEmail = fEmail;
  MyCompName = fWebsite;
  TheUnableToConnectStr = TheProductName + " was unable to establish a connection with the database. ";
  The_CL_Quelto = QColor(0xFB, 0xAD, 0x17);
  The_CL_Totals = QColor(0xF0, 0xC8, 0x91);
  // The OpenSSL libraries are the system's here, linked where they are used.
  theApplocation = platform::ProgramFolder();

  // An update the updater left for this start.
  const QString archive = platform::ProgramFile("Updates/updater/patchrun.zip");
  // Installing needs theApplocation, which is why the program folder is set just before. Without
  // an archive this whole step is passed over.
  if (QFileInfo::exists(archive)) {
    const TUpdateInstall update = InstallUpdateArchive(archive, theApplocation);
    // Skipped entries are logged whether or not the installation as a whole succeeded.
    for (const QString& name : update.Skipped)
      qWarning().noquote() << "The update archive's entry" << name << "lies outside the program folder; skipped";
    if (update.Installed) {
      // Removing the archive is what keeps the next start from installing the same update again.
      QFile::remove(archive);
    } else {
      // Kept for the next try or a look; the installed files are as they were.
      const QString message = QString("The update %1 could not be installed: %2\n"
                                      "The program files were left as they were and the update was kept.")
                                  .arg(QDir::toNativeSeparators(archive), update.Error);
      qWarning().noquote() << message;
      platform::ShowMessage(message);
    }
  }

  F_SIGNED_IN = false;
  TheVersion = FileVersionText(QCoreApplication::applicationFilePath());
  FileName = platform::ProgramFile("files/setup.ini");
  // The version is noted only in a setup.ini that already exists; a missing file is not created
  // here.
  if (QFileInfo::exists(FileName)) {
    try {
      platform::IniFile(FileName).WriteString("General", "version", TheVersion);
    } catch (const std::exception&) {
      // A read-only setup.ini only loses the note of the version.
    }
  }
  Reg_isopen = false;
  DrawFlag = false;
  Scale_Teraoka = false;
  Scale_Hisense = false;
  DisableShortcuts = false;
  DrawFlagCashOnly = false;
  setWindowTitle(TheProductName);
  setWindowState(Qt::WindowMaximized);
  // F12 was a system-wide hot key nothing acted on; there are none on this platform.
  id3 = 0;
  Numlock_On();
}

void TMainForm::Numlock_On() {
  // The keyboard's lock state belongs to the window system here; nothing to switch.
}

// ---- show handler ----

void TMainForm::CloseSplash() {
  // The program block owns the splash; hiding it and dropping the reference is all that is ours to do.
  if (SplashForm && SplashForm->isVisible()) SplashForm->hide();
  // With the reference null, a second call does nothing, so each start-up path can call this
  // without knowing whether the splash is already gone.
  SplashForm = nullptr;
}

// Kept in the registry, so the flag outlives the close that StartUpConnect makes right after
// setting it.
void TMainForm::Set_ShowLoginform(bool Show) { platform::Registry().WriteBool("General", "LogIn", Show); }

// Connects, starts the main transaction and fills in the terminal id. A failure in any of these
// steps, the YOURINFO query included, ends in the one catch block: the user is told, the window is
// asked to close and the result is false.
bool TMainForm::StartUpConnect() {
  try {
    if (gAuto_ServerConnect && gServer_or_Client == QLatin1String("client")) WaitForServerBroadcast(6000);
    // Thrown rather than returned, so a missing connection object gets the same message and
    // clean-up as a database that cannot be opened.
    if (!dmDBConnection) throw EDatabaseError("No store database connection");
    TFDConnection& connection = dmDBConnection->QueltoDBConnection;
    connection.Database = GetCurrentDBPath();
    connection.Open();
    // Started only when none is active, so a transaction that is already running is carried on.
    if (!dmDBConnection->MainTransaction.Active()) dmDBConnection->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(MainDb(), "select WAREHOUSE_SYNC_ID from YOURINFO where YOURKEY = 1");
    const QString syncId = q.next() ? q.value(0).toString().trimmed() : QString();
    platform::Registry registry;
    // The store's sync id only fills a gap: a till with terminal "3" keeps it even if the company
    // row says "7", and an empty sync id writes nothing.
    if (RegReadText(registry, "CReg", "terminal").isEmpty() && !syncId.isEmpty())
      registry.WriteString("CReg", "terminal", syncId);
    return true;
  } catch (const std::exception& e) {
    platform::MessageDlg(TheUnableToConnectStr + "\n" + QString::fromStdString(e.what()), platform::MsgType::Information,
                         platform::mbOK);
    CloseSplash();
    Set_ShowLoginform(true);
    // close() returns to this code, and FormCloseQuery may still refuse it. The false below is
    // what stops FormShowStartUp from going on without a database.
    close();
    return false;
  }
}

bool TMainForm::Check_version() {
  // An equal or newer database passes; only a lower version leads to the hand-over to the updater.
  return CompareVersions(Get_CompInfo("DBVersion"), QString::fromLatin1(kRequiredDBVersion)) >= 0;
}

double TMainForm::GetVersionAsFloat(const QString& pVersion) {
  QString digits = pVersion;
  digits.replace('.', '0');
  bool ok = false;
  const double value = digits.toDouble(&ok);
  return ok ? value : 0;
}

void TMainForm::HandOverToDataManager() {
  platform::MessageDlg(kUpdateMessage, platform::MsgType::Information, platform::mbOK);
  // Tells FormCloseQuery to leave the customer pole alone when the close below reaches it.
  close_B = true;
  try {
    // Close_All_Tables commits before it closes the tables, so it has to run while the connection
    // is open and before the transaction is reset. It has its own try block, so a failure here
    // does not keep the connection from being closed.
    Close_All_Tables();
  } catch (const std::exception&) {
  }
  try {
    // The connection is released before the updater starts. FormClose then finds the store
    // disconnected and returns before its own commit and table closing.
    dmDBConnection->MainTransaction.Reset();
    dmDBConnection->QueltoDBConnection.Close();
  } catch (const std::exception&) {
  }
  // The updater finds the database itself, through files/setup.ini.
  if (!StartProgram(platform::ProgramFolder() + kDataManagerProgram, {}))
    platform::MessageDlg("Use patchrun to ensure you have all the lates files", platform::MsgType::Error, platform::mbOK);
  close();
}

// Runs the start-up in a fixed order: connection, secrets, screen, database version, first
// administrator code, then the rest. A failed connection, secrets check or code prompt closes the
// program, an old database hands over to the updater, and an exception in the last two steps
// leaves the window open.
void TMainForm::FormShowStartUp() {
  // What an earlier search for a server left behind is cleared, and the server timer stopped,
  // before the till's role is read again from the registry.
  gServer_IP.clear();
  gServer_or_Client_Message = false;
  gServer_or_Client_found = false;
  IamAServer->stop();
  gAuto_ServerConnect = RegBool("General", "AutoServerConnect");
  gServer_or_Client = RegText("General", "ServerOrClient");
  if (!StartUpConnect()) return;
  try {
    // Codes set at another till hold here only under the same key: never make a new one for a store in use.
    CheckInstallationSecrets(MainDb());
  } catch (const platform::Exception& e) {
    CloseSplash();
    platform::MessageDlg(e.Message(), platform::MsgType::Error, platform::mbOK);
    // Set before close(), because FormCloseQuery reads it to decide whether to put the welcome
    // text on the pole.
    close_B = true;
    close();
    return;
  }

  CashFormVis = false;
  SetTheScreen();
  if (!Set_CompInfo("version", TheVersion)) CloseSplash();

  // Comes before the steps that read and write store tables in earnest, so a database below the
  // required version goes to the updater first.
  if (!Check_version()) {
    HandOverToDataManager();
    return;
  }
  try {
    if (!AskFirstAdministratorCode()) {
      close_B = true;
      close();
      return;
    }
    // An exception that leaves this call skips the start-up steps still to come; those that need
    // to survive a failure catch it themselves.
    StartUpAfterVersionCheck();
  } catch (const std::exception& e) {
    // What the program's exception display showed; the window stays.
    CloseSplash();
    platform::MessageDlg(QString::fromStdString(e.what()), platform::MsgType::Error, platform::mbOK);
  }
}

// Makes sure that at least one active user has an access code. False means that the prompt was
// left blank, and the caller then closes the program.
bool TMainForm::AskFirstAdministratorCode() {
  const QSqlDatabase db = MainDb();
  // One active user with a code is enough to skip the prompt. The coalesce makes a null USERKEY
  // count as blank, like an empty one.
  if (ExecSql(db, "select 1 from USERS where UACTIVE = true and coalesce(USERKEY, '') <> '' rows 1").next())
    return true;
  // Of the active users holding access number 15, the one with the lowest USERID is asked, so
  // repeated starts pick the same person while the staff list is unchanged.
  QSqlQuery admin = ExecSql(db,
                            "select USERID from USERS u where UACTIVE = true and exists (select 1 from ACCESS a "
                            "where a.USERID = u.USERID and a.ACCESSNUMBER = 15) order by USERID rows 1");
  // Nobody to give a code to; the staff screens are the place to mend that.
  if (!admin.next()) return true;
  const int user = admin.value(0).toInt();
  // The id is copied out above, so the query can be released before the prompt, which may stay
  // open for a long time, and before the commit.
  admin.finish();
  CloseSplash();
  const QString name = DoneBy(user, false);
  // Only two ways lead out of the loop: a blank answer returns false, a code stored and committed
  // returns true. A code that was not accepted, or could not be saved, brings the prompt back.
  for (;;) {
    QString code;
    const selectmenu::TNewCodeResult asked = AskNewUserCode(this, user, name, code);
    if (asked == selectmenu::TNewCodeResult::Blank) {
      platform::MessageDlg("The store cannot be used until its administrator has an access code.",
                           platform::MsgType::Information, platform::mbOK);
      return false;
    }
    if (asked != selectmenu::TNewCodeResult::Accepted) continue;
    try {
      // One row, the user's code, commits alone.
      if (selectmenu::StoreOwnCode(user, code) && CommitWork()) {
        platform::ShowMessage(name + " Your new password has been set");
        return true;
      }
      platform::ShowMessage("Password could not be set");
    } catch (const platform::Exception& e) {
      platform::ShowMessage("Password could not be set: " + e.Message());
    }
  }
}

void TMainForm::StartUpAfterVersionCheck() {
  ChoiceForm_SetCap();
  EnsurePlaceholderRows();
  CloseSplash();
  try {
    // Removes last-clocked rows whose user no longer exists. A failure is swallowed, since
    // start-up does not depend on this cleaning.
    ExecSql(MainDb(), "delete from LASTCLOCKED where not exists (select 1 from USERS where USERS.USERID = LASTCLOCKED.USERID)");
    // One statement, whole by itself, commits alone.
    CommitWork();
  } catch (const std::exception&) {
  }

  close_B = false;
  // WriteFirstRunDefaults sets this flag to true, so the first-run branch below is taken on a
  // till's first start and the settings are read on later ones.
  const bool normalStart = RegBool("TillMode", "getuser");
  dmDBConnection->fClient_Terminal = RegBool("CReg", "ClientTerminal");
  gAuto_Sign_In = RegBool("General", "RemindSignIn");
  if (normalStart) {
    ReadStartUpSettings();
    ReadTaxRates();
  } else {
    WriteFirstRunDefaults();
    ShellOpen(fIntroduction);
    ShellOpen(fTerms);
    ShowWelcome("Welcome to Quelto Retail!");
    // The editor shows and saves the devices' settings as the till holds them: read them first.
    ReadDeviceSettings();
    ShowProgramOptionForm();
    ChoiceForm_SetCap();
  }
  // Read after both branches, because the options form shown on a first run may have changed what
  // WriteFirstRunDefaults wrote.
  Frames = RegText("TillMode", "frames");
  Attendence = RegBool("TillMode", "Attendence");
  if (RegBool("General", "InStoreServer")) ChoiceForm_StartServer();
  // Unknown line settings only bring up this message; start-up goes on, and the settings have been
  // handed to the devices by then.
  if (!ConfigureComPorts())
    platform::MessageDlg("There was a error setting the Com port", platform::MsgType::Information, platform::mbOK);
  ChoiceForm_ShowFramesButton(Frames == QLatin1String("yes"));
  // On false the user has already been told, so the remaining start-up steps are dropped without a
  // second message.
  if (!CompanyRowCheck()) return;

  // Only a warning at this point: a closed month does not stop the start-up.
  if (!Is_Date_OK(platform::Clock::Now()))
    platform::MessageDlg("This month has been closed off and sales will not be allowed!", platform::MsgType::Information,
                         platform::mbOK);
  Auto_close_month();
  Close_All_Tables();
  SetSystemExpCat();
  // Adding a quantity of 0 changes no stock. What the call achieves is that the "Main Store" row
  // for product -999 exists, created with quantity 0 when it is missing.
  double mainStoreQty = 0;
  UpdateProduct_Location_QTY(mainStoreQty, -999, 0, "Main Store", true);
  EnsureMiscellaneousCategory();

  Terminal_CheckIn();
  PerformServerCallBack();
  PopulateFingerPrint();
  // Has to come before the sales screen opens at the end, because Start1Click tests the
  // online-order and case-lot flags set here.
  ReadIntegrationFlags();
  SyncLogHousekeeping();
  StartTimers();
  Import_PendingPackages();
  Import_POS_Users(false);
  Import_PayTypes(false);
  // Caught on its own, so that trouble with the automatic server connection does not cost the till
  // the global settings or its sales screen.
  try {
    if (gAuto_ServerConnect) {
      if (gServer_or_Client == QLatin1String("client")) tmClientCheck->start();
      if (gServer_or_Client == QLatin1String("server")) IamAServer->start();
    }
  } catch (const std::exception& e) {
    platform::ShowMessage("Auto Server Connect: " + QString::fromStdString(e.what()));
  }
  if (CReg_Global("General", "VoskGlobalSettings", false)) {
    Set_GlobalSetting(platform::ProgramFile("files/settings.config"));
    Import_Global_Settings(false);
  }
  // Last, once settings, flags and timers are in place. The null sender makes Start1Click open the
  // screen for selling, not for setup.
  if (start_POS) Start1Click(nullptr);
}

// Gives BEANSSOLD and FLOATINTILL one neutral row each when they are empty, and clears old
// placeholders from the two void tables. A table that already holds a row is left as it is.
void TMainForm::EnsurePlaceholderRows() {
  const QDateTime now = platform::Clock::Now();
  struct Placeholder {
    const char* table;
    const char* insert;
    QVariantList values;
  };
  // The key of each placeholder is the row count at that moment, so 0. The two void tables get none: a
  // void row without a product, quantity or reason would be counted and listed as a void that never was.
  const Placeholder rows[] = {
      {"BEANSSOLD", "insert into BEANSSOLD (BEANSID, OPENTABLEID, PRODUCTID) values (?, 0, 0)", {}},
      {"FLOATINTILL",
       "insert into FLOATINTILL (FLOATID, FLOATFORSHIFT, CREGNAMEID, SHIFTDATE, SHIFTTIME, ENDSHIFT, STARTSHIFT, USERID, "
       "ACTUALAMOUNT, AMOUNT, DIFFERENCE, CASHEDOFF) values (?, 0, 1, ?, ?, ?, ?, 0, 0, 0, 0, false)",
       {now, now, now, now}},
  };
  // The deletions and the insertions go through one RunWriteUnit call and use the connection it
  // passes in.
  RunWriteUnit([&](const QSqlDatabase& db) {
    // Those that earlier starts left go.
    ExecSql(db, "delete from VOIDTABLE where VOIDID = 0 and OPENTABLEID = 0 and PRODUCTSSOLDID = 0 and WHY is null");
    // The filter asks for the zero key together with the other placeholder values, so a void with
    // a real key is not touched.
    ExecSql(db, "delete from VOIDMISC where VOIDMISCID = 0 and OPENTABLEID = 0 and PRODUCTNAME = '0'");
    for (const Placeholder& p : rows) {
      // A table name cannot be bound as a parameter, so it is put into the text; it comes only
      // from the literals above.
      QSqlQuery count = ExecSql(db, QString("select count(*) from %1").arg(p.table));
      const qint64 n = count.next() ? count.value(0).toLongLong() : 0;
      if (n != 0) continue;
      // The count comes first, as the key, followed by the row's own values in the order of the
      // question marks. For FLOATINTILL that is 0 and four times now, five values for five marks.
      ExecSql(db, p.insert, QVariantList{n} + p.values);
    }
  });
}

namespace {
// The USB drawer simulator's file, as the build names it.
constexpr const char* kDemoDrawerDriver = "libquelto_usbcr_sim.so";
}  // namespace

// Writes the first settings twice: to the registry for later starts and to the members for this
// run, since ReadStartUpSettings is not called on a first run. A setting added here needs its
// counterpart in the members below and in ReadStartUpSettings.
void TMainForm::WriteFirstRunDefaults() {
  platform::Registry r;
  for (const char* v : {"BtnInterfaceImage", "UseFingerPrint", "Use_Client_FingerPrint", "ShowKeyPad"})
    r.WriteBool("CReg", v, false);
  r.WriteBool("FinYear", "VATReg", true);
  // The mark that the first run has taken place: StartUpAfterVersionCheck reads it to choose
  // between reading the settings and writing these defaults.
  r.WriteBool("TillMode", "getuser", true);
  r.WriteString("TillMode", "UserInfo", "0");
  r.WriteBool("TillMode", "Startup", false);
  r.WriteBool("TillMode", "win Startup", false);
  r.WriteString("TillMode", "frames", "no");
  r.WriteBool("TillMode", "IsTillMode", false);
  r.WriteString("Float", "Amount", "0");
  r.WriteString("Slip", "Vat", "15");
  r.WriteString("Slip", "Tax1", "");
  r.WriteString("Slip", "ServiceCharge", "");
  r.WriteInteger("Slip", "TableNumber", 1);
  r.WriteBool("Slip", "ShowTel", false);
  r.WriteInteger("Slip", "SlipNumber", 1);
  r.WriteBool("Slip", "AskNumber", false);
  r.WriteBool("Slip", "ShowScanBarcode", true);
  r.WriteBool("Slip", "ShowStockLowB", false);
  // Writes the six values COTDP1 to COTDP6. The doubled backslash is C++ escaping; the text stored
  // is N\A.
  for (int i = 1; i <= 6; ++i) r.WriteString("COTD", QString("COTDP%1").arg(i), "N\\A");
  r.WriteInteger("COTD", "COTDPID", 0);
  r.WriteString("CDraw", "Port", "COM1");
  r.WriteString("CDraw", "Port2", "COM3");
  r.WriteString("CDraw", "Data", "07");
  r.WriteString("CDraw", "BaudRate", "br9600");
  r.WriteString("CDraw", "DataBits", "dbEight");
  r.WriteString("CDraw", "StopBits", "sbOneStopBit");
  r.WriteBool("CDraw", "Open", true);
  // A program folder holding the drawer simulator the build makes (the demo `./quelto run` sets up) opens
  // the drawer through it: no Linux till has a port named COM1, and the cashier would be told so at every
  // cash sale.
  const bool simulator = QFile::exists(platform::ProgramFile(QString::fromLatin1(kDemoDrawerDriver)));
  // One value serves the registry and gDrawer_Type below, so this run and the next open the drawer
  // in the same way.
  const QString via = simulator ? QStringLiteral("usb") : QStringLiteral("serial");
  r.WriteString("CDraw", "OpenVia", via);
  // The USB entries are written only together with "usb"; on a serial till they stay absent.
  if (simulator) {
    r.WriteString("CDraw", "USBDriver", QString::fromLatin1(kDemoDrawerDriver));
    r.WriteString("CDraw", "USBData", "7");
  }

  // In memory for the rest of this run.
  gDrawer_Type = via;
  Frames = "no";
  start_POS = false;
  Float = platform::Currency();
  FlagForTilMode = false;
  userIDForTillMode = 0;
  COTDPID = 0;
  Per_Vat = 15;
  Per_Tax = 0;
  Per_Tax2 = 0;
  SlipNumber = 1;
  Ask_Flag = false;
  ShowScanBarcode = true;
  BtnInterfaceImage = false;
  StockLow_B = false;
  PortA = "COM1";
  PortB = "COM1";
  PortC = "COM2";
  PData = "07";
  USBData = "7";
  PBRate = PBRate2 = PBRate3 = "br9600";
  PDataBits = PDataBits2 = PDataBits3 = "dbEight";
  PStopBits = PStopBits2 = PStopBits3 = "sbOneStopBit";
  Scale.DP_Weight_1 = 5;
  Scale.DP_Weight_2 = 6;
  Scale.DP_Tara_1 = 13;
  Scale.DP_Tara_2 = 6;
  Scale.DP_UnitPrice_1 = 21;
  Scale.DP_UnitPrice_2 = 6;
  Scale.DP_Amount_1 = 29;
  Scale.DP_Amount_2 = 7;
  DrawFlag = Scale_Teraoka = Scale_Hisense = DrawFlagCashOnly = DisableShortcuts = false;
  gBatchTracking = gShowCase = false;
}

// Reads back into the members what WriteFirstRunDefaults or the options stored. Ports and line
// settings are only loaded here; ConfigureComPorts hands them to the devices later.
void TMainForm::ReadStartUpSettings() {
  platform::Registry r;
  BtnInterfaceImage = RegReadBool(r, "CReg", "BtnInterfaceImage");
  UseFingerPrint = RegReadBool(r, "CReg", "UseFingerPrint");
  Use_Client_FingerPrint = RegReadBool(r, "CReg", "Use_Client_FingerPrint");
  ShowKeyPad = RegReadBool(r, "CReg", "ShowKeyPad");
  Frames = RegReadText(r, "TillMode", "frames");
  // Stored as text; an empty or non-numeric value becomes 0, the same as the first-run default.
  userIDForTillMode = RegReadText(r, "TillMode", "UserInfo").trimmed().toInt();
  start_POS = RegReadBool(r, "TillMode", "Startup");
  FlagForTilMode = RegReadBool(r, "TillMode", "IsTillMode");
  SlipNumber = RegReadInteger(r, "Slip", "SlipNumber");
  Ask_Flag = RegReadBool(r, "Slip", "AskNumber");
  ShowScanBarcode = RegReadBool(r, "Slip", "ShowScanBarcode");
  StockLow_B = RegReadBool(r, "Slip", "ShowStockLowB");
  COTDPID = RegReadInteger(r, "COTD", "COTDPID");
  Drawer.RTSTogle = RegReadBool(r, "CDraw", "RTSTogle");
  // The ports belong to devices by position: PortA to the drawer, PortB to the pole display, PortC
  // to the scale. ConfigureComPorts pairs them with the line settings of the same rank, and only
  // the third set is kept under "Scale".
  PortA = RegReadText(r, "CDraw", "Port");
  PortB = RegReadText(r, "CDraw", "Port2");
  PortC = RegReadText(r, "Scale", "Port3");
  PData = RegReadText(r, "CDraw", "Data");
  USBData = RegReadText(r, "CDraw", "USBData");
  PBRate = RegReadText(r, "CDraw", "BaudRate");
  PDataBits = RegReadText(r, "CDraw", "DataBits");
  PStopBits = RegReadText(r, "CDraw", "StopBits");
  PBRate2 = RegReadText(r, "CDraw", "BaudRate2");
  PDataBits2 = RegReadText(r, "CDraw", "DataBits2");
  PStopBits2 = RegReadText(r, "CDraw", "StopBits2");
  PBRate3 = RegReadText(r, "Scale", "BaudRate3");
  PDataBits3 = RegReadText(r, "Scale", "DataBits3");
  PStopBits3 = RegReadText(r, "Scale", "StopBits3");
  Scale.DP_Weight_1 = RegReadInteger(r, "Scale", "DP_Weight_1");
  Scale.DP_Weight_2 = RegReadInteger(r, "Scale", "DP_Weight_2");
  Scale.DP_Tara_1 = RegReadInteger(r, "Scale", "DP_Tara_1");
  Scale.DP_Tara_2 = RegReadInteger(r, "Scale", "DP_Tara_2");
  Scale.DP_UnitPrice_1 = RegReadInteger(r, "Scale", "DP_UnitPrice_1");
  Scale.DP_UnitPrice_2 = RegReadInteger(r, "Scale", "DP_UnitPrice_2");
  Scale.DP_Amount_1 = RegReadInteger(r, "Scale", "DP_Amount_1");
  Scale.DP_Amount_2 = RegReadInteger(r, "Scale", "DP_Amount_2");
  DrawFlagCashOnly = RegReadBool(r, "CDraw", "DrawFlagCashOnly");
  // "Open" exists in two sections: under "CDraw" it sets DrawFlag, under "Scale" it sets
  // Scale_Teraoka below. The section name is what keeps them apart.
  DrawFlag = RegReadBool(r, "CDraw", "Open");
  Scale_Teraoka = RegReadBool(r, "Scale", "Open");
  Scale_Hisense = RegReadBool(r, "Scale", "Hisense");
  gDrawer_Type = RegReadText(r, "CDraw", "OpenVia");
  DisableShortcuts = RegReadBool(r, "CReg", "DisableShortcuts");
  // An amount that cannot be parsed, an empty one included, falls back to the default Currency
  // value and raises no error.
  Float = platform::Currency::Parse(RegReadText(r, "Float", "Amount").trimmed()).value_or(platform::Currency());
  gBatchTracking = RegReadBool(r, "General", "BatchTracking");
  gShowCase = RegReadBool(r, "General", "ShowCaseSize");
}

// Takes the rates from the company row when there is one and from this till's registry otherwise,
// then turns each into a percentage and a factor for calculation.
void TMainForm::ReadTaxRates() {
  platform::Registry r;
  QString vat = RegReadText(r, "Slip", "Vat");
  QString tax1 = RegReadText(r, "Slip", "Tax1");
  QString service = RegReadText(r, "Slip", "ServiceCharge");
  QSqlQuery q = ExecSql(MainDb(), "select VAT, TAX1, SERVICECHARGE from YOURINFO where YOURKEY = 1");
  if (q.next()) {
    // Only a null VAT marks the company row as unfilled. In that case all three rates are written
    // from the till, including TAX1 and SERVICECHARGE.
    if (q.value(0).isNull()) {
      // An empty company row takes the rates this till had; a text that is no number stays empty.
      const auto number = [](const QString& text) {
        // "15" gives 15; "" and "abc" give a null, so the database holds no rate rather than a
        // false 0.
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        return ok ? QVariant(value) : QVariant();
      };
      ExecSql(MainDb(), "update YOURINFO set VAT = ?, TAX1 = ?, SERVICECHARGE = ? where YOURKEY = 1",
              {number(vat), number(tax1), number(service)});
      // One row, the company's rates, commits alone.
      CommitWork();
      // Read again so that the rates used are those the database now holds; the new query has to
      // be moved onto its row before the values are taken.
      q = ExecSql(MainDb(), "select VAT, TAX1, SERVICECHARGE from YOURINFO where YOURKEY = 1");
      q.next();
    }
    vat = q.value(0).toString();
    tax1 = q.value(1).toString();
    service = q.value(2).toString();
  }
  // Without a usable VAT rate the till works with 15 percent. The factor is the tax contained in a
  // price that includes it: of 115.00, 115 * 15 / 115 = 15.00 is tax.
  if (!money::TaxRate(vat, Per_Vat, Vat)) {
    Per_Vat = 15;
    Vat = 15.0 / 115.0;
  }
  // The two other rates are optional, so an unusable text means no charge: percentage and factor
  // both become 0.
  if (!money::TaxRate(tax1, Per_Tax, Tax1_factor)) Per_Tax = Tax1_factor = 0;
  if (!money::TaxRate(service, Per_Tax2, Tax2_factor)) Per_Tax2 = Tax2_factor = 0;
}

bool TMainForm::ConfigureComPorts() {
  // The devices' own settings (kick data, drawer kind, pole layout, scale driver), then the ports as read here.
  ReadDeviceSettings();
  // The initializers follow the field order of SerialSettings: port, baud rate, data bits, stop
  // bits. The texts are all strings, so a swapped pair would still compile.
  const devices::SerialSettings drawer{PortA, PBRate, PDataBits, PStopBits};
  const devices::SerialSettings pole{PortB, PBRate2, PDataBits2, PStopBits2};
  const devices::SerialSettings scale{PortC, PBRate3, PDataBits3, PStopBits3};
  // Each device opens its port when it is first used.
  devices::ApplySerialSettings(cp_Drawer_G, drawer);
  // Settings are applied before they are checked; the return value only tells the caller whether
  // to warn. The check covers the line settings, not the port names.
  devices::ApplySerialSettings(cp_PoleDisplay, pole);
  devices::ApplySerialSettings(cp_Scale, scale);
  // RTS toggling ("RTSTogle") is done by the drawer's own write, around each kick.
  return KnownLineSettings(drawer) && KnownLineSettings(pole) && KnownLineSettings(scale);
}

// Loads the signed-in state and the start date from the company row and opens the options form
// when the row or the register id is missing. Only an exception gives false.
bool TMainForm::CompanyRowCheck() {
  try {
    QSqlQuery q = ExecSql(MainDb(), "select SIGNEDIN, STARTDATE from YOURINFO where YOURKEY = 1");
    if (q.next()) {
      F_SIGNED_IN = q.value(0).toBool();
      System_StartDate = q.value(1).toDate();
      // A register id of 0 means that this till has not been set up; Start1Click tests the same
      // value and refuses to open the sales screen.
      if (Read_CReg_ID() == 0) {
        ShowWelcome("Welcome to Quelto Point Of Sale!");
        ShowProgramOptionForm();
      }
    } else {
      // With no row under key 1, the signed-in state comes from whichever company row is found,
      // and an empty table counts as not signed in.
      QSqlQuery first = ExecSql(MainDb(), "select first 1 SIGNEDIN from YOURINFO");
      F_SIGNED_IN = first.next() && first.value(0).toBool();
      ShowProgramOptionForm();
      ChoiceForm_SetCap();
    }
    return true;
  } catch (const std::exception&) {
    // Unlike StartUpConnect, this path does not close the window; it only ends the start-up
    // through the false below.
    platform::MessageDlg(TheUnableToConnectStr, platform::MsgType::Information, platform::mbOK);
    CloseSplash();
    Set_ShowLoginform(true);
    return false;
  }
}

void TMainForm::ShowWelcome(const QString& pFirstLine) {
  platform::MessageDlg(pFirstLine + "\n\n" +
                           "Sign in with the user access code set when this store was installed whenever the "
                           "password prompt is shown.\n" +
                           "Next up, setting your program options...",
                       platform::MsgType::Information, platform::mbOK);
}

void TMainForm::EnsureMiscellaneousCategory() {
  // Compared in upper case, so an existing "Miscellaneous" counts and no second category is added.
  QSqlQuery q = ExecSql(MainDb(), "select 1 from CATEGORY where upper(CATEGORY) = 'MISCELLANEOUS'");
  if (q.next()) return;
  // Fetched before the insert because the same number is bound twice: with 42, both CATEGORYID and
  // CATGROUP become 42.
  const qint64 id = NextGeneratorValue("CATEGORY", MainDb());
  // A group of its own: its group key is its own key.
  ExecSql(MainDb(),
          "insert into CATEGORY (CATEGORYID, CATEGORY, CASHOFFCAT, CATTYPE, SUBID, CATGROUP) "
          "values (?, 'MISCELLANEOUS', false, 1, 0, ?)",
          {id, id});
  // One row, the category, commits alone.
  CommitWork();
}

// Adds pQty to a location's stock when pUseQtyVAR is true and replaces the stock with it
// otherwise. With 10 in stock and pQty -3, the first gives 7 and the second -3. pLoc_QTY returns
// the quantity read back afterwards.
bool TMainForm::UpdateProduct_Location_QTY(double& pLoc_QTY, int pPID, double pQty, const QString& pLocation,
                                           bool pUseQtyVAR) {
  pLoc_QTY = pQty;
  const QString location = pLocation.trimmed().toUpper();
  // A blank location writes nothing; pLoc_QTY then still holds pQty as set above, so the caller
  // has to look at the result.
  if (location.isEmpty()) return false;
  const QDateTime now = platform::Clock::Now();
  QSqlQuery q = ExecSql(MainDb(), "select RACKID from LOCATION where TABLEID = ? and upper(LOCATION) = ?", {pPID, location});
  if (!q.next()) {
    // The new row starts at 0, so the update below works for it in both modes: adding 5 and
    // setting 5 both end at 5.
    ExecSql(MainDb(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (?, ?, ?, 0)",
            {NextGeneratorValue("LOCATION", MainDb()), pPID, location});
    q = ExecSql(MainDb(), "select RACKID from LOCATION where TABLEID = ? and upper(LOCATION) = ?", {pPID, location});
    q.next();
  }
  // RACKID identifies the row from here on, whether it was found or just inserted.
  const QVariant rack = q.value(0);
  // One statement, so that two tills cannot overwrite each other's change.
  ExecSql(MainDb(),
          pUseQtyVAR ? "update LOCATION set QUANTITY = coalesce(QUANTITY, 0) + ?, QUANTITYADDED = ?, LASTUPDATED = ? "
                       "where RACKID = ?"
                     : "update LOCATION set QUANTITY = ?, QUANTITYADDED = ?, LASTUPDATED = ? where RACKID = ?",
          {pQty, pQty, now, rack});
  // The addition is done in the database, so the new quantity is known only by reading it back.
  QSqlQuery after = ExecSql(MainDb(), "select QUANTITY from LOCATION where RACKID = ?", {rack});
  pLoc_QTY = after.next() ? after.value(0).toDouble() : 0;
  return true;
}

bool TMainForm::IsIntegrationActive(const QString& pName) {
  return TIntegrationRegistry(MainDb(), *this).IsIntegrationActive(pName);
}

// The leading :: is needed: without it the name would resolve to this method and call itself
// without end.
QString TMainForm::LocalIp() const { return ::LocalIp(); }

// Reads the integration flags, then starts or stops the timers and queue that depend on them. The
// start and stop branches let it be run again after a flag has changed.
void TMainForm::ReadIntegrationFlags() {
  TIntegrationRegistry(MainDb(), *this).ReadAll();
  if (fCaseLotActive || fOnlineOrderActive) Integration_Timer->start();
  else Integration_Timer->stop();
  // Reports an outage left waiting go out on the queue's own timer, whatever the sync settings say.
  if (ZAR_Active) {
    // The senders are installed before the queue starts, so that its first tick already finds
    // them.
    InstallZRAQueueSender();
    zra::InstallStockQueueSenders(TFiscalQueue::Instance());
    TFiscalQueue::Instance().Start();
  } else {
    TFiscalQueue::Instance().Stop();
  }
  // Nigerian bills left waiting go out on the same timer, with or without automatic sync.
  if (FIRS_Active) {
    // This block must follow the one above: with ZAR_Active off and FIRS_Active on, the queue is
    // first stopped there and then started again here. In the opposite order the bills would stay
    // waiting.
    InstallFIRSQueueSender();
    // The unique connection matters because this method can run more than once; a second plain
    // connection would call SendFIRS twice on each tick.
    connect(&TFiscalQueue::Instance(), &TFiscalQueue::Ticked, &TFIRSResend::Instance(), &TFIRSResend::SendFIRS,
            Qt::UniqueConnection);
    TFiscalQueue::Instance().Start();
  }
  if (fVetroLoyaltyActive) tmLoyaltyCheck->start();
  else tmLoyaltyCheck->stop();
}

void TMainForm::SyncLogHousekeeping() {
  // The date is taken once, outside the unit, so the whole clean-up works with the same day even
  // around midnight.
  const QDate today = platform::Clock::Date();
  RunWriteUnit([&](const QSqlDatabase& db) { cloudsync::SyncLogHousekeeping(db, today); });
}

void TMainForm::StartTimers() {
  fAutoSyncActive = RegBool("General", "AutoSync");
  // Automatic sync depends on the till's setting and is stopped when that is off, while the
  // sign-in check below runs on each start.
  if (fAutoSyncActive) Vosk_Sync_Timer->start();
  else Vosk_Sync_Timer->stop();
  fAutoClockOut = true;
  User_SignInCheck->start();
  // Attendence was read in StartUpAfterVersionCheck before this call, which therefore has to stay
  // behind that line.
  if (Attendence) tmStartAttendance->start();
}

// ---- resolution offer ----

void TMainForm::SetTheScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QSize size = screen->size();
  // Both sides must be large enough: 1024 by 576 still leads to the offer, because the height is
  // below 600.
  if (size.width() >= 800 && size.height() >= 600) return;
  if (platform::MessageDlg(TheProductName + " is best viewed in a 800 by 600 screen resolution!" +
                               " Your current screen resulotion is " + QString::number(size.width()) + " by " +
                               QString::number(size.height()) + " Would you like to change it to 800 by 600?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  // Remembered before the change, because both Timer1Timer and the answer below need the old size
  // to go back to.
  OldWidth = size.width();
  OldHeight = size.height();
  // Any result but 0 means that the display mode was not changed, so there is nothing to confirm
  // or to restore.
  if (SetScreenResolution(800, 600) != 0) return;
  Timer1->start();
  const int answer = platform::MessageDlg("Would you like to keep this setting 800 by 600?",
                                          platform::MsgType::Confirmation, platform::mbYesNo);
  // An inactive timer means that Timer1Timer has already restored the old size while the question
  // was open, so it is not done a second time.
  if (answer != platform::mrYes && Timer1->isActive()) SetScreenResolution(OldWidth, OldHeight);
  Timer1->stop();
}

int TMainForm::SetScreenResolution(int Width, int Height) {
  (void)Width;
  (void)Height;
  // The display mode belongs to the window system here; the change is refused.
  return -1;
}

void TMainForm::Timer1Timer() {
  // Stopping first makes the timer act once and lets SetTheScreen see that the time has run out.
  Timer1->stop();
  SetScreenResolution(OldWidth, OldHeight);
}

// ---- the sales screen ----

void TMainForm::Start1Click(QObject* pSender) {
  if (fOnlineOrderActive || fCaseLotActive) CloseCaselotNotification();
  // A till without a register id gets the options form in place of the sales screen.
  if (Read_CReg_ID() == 0) {
    ChoiceForm_StopStartUpTimer();
    ShowProgramOptionForm();
    return;
  }
  Numlock_On();
  // The sender selects the mode: Setup1 means setup, while null or any other object means selling.
  const bool setupMode = pSender != nullptr && pSender == Setup1;
  // Checked before the cursor, the windows or CashFormVis are touched, so a refusal leaves nothing
  // to undo.
  if (setupMode && !CheckAccess(4, The_UserID, true)) return;

  // Override cursors are stacked by Qt, so this one needs the single restoreOverrideCursor below;
  // a return added in between would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Hide_ChoiceForm(true);
  // From now on FormCloseQuery treats a close of the main window as the end of the sale first.
  CashFormVis = true;
  Temp_wSate = windowState();
  // Adds the maximized flag to the current state and keeps the others; the state before it is
  // saved in Temp_wSate.
  setWindowState(windowState() | Qt::WindowMaximized);
  if (setupMode) {
    // Switched off in memory only. The registry keeps the till's choice, and opening the screen
    // for selling reads it back below.
    UseFingerPrint = false;
    Use_Client_FingerPrint = false;
    ShowKeyPad = false;
    ShowCashForm(true);
  } else {
    ShowCashForm(false);
    platform::Registry r;
    ShowKeyPad = RegReadBool(r, "CReg", "ShowKeyPad");
    UseFingerPrint = RegReadBool(r, "CReg", "UseFingerPrint");
    Use_Client_FingerPrint = RegReadBool(r, "CReg", "Use_Client_FingerPrint");
  }
  ChoiceForm_CreateForms();
  if (!setupMode) CashForm_DoneButtonClick();
  QApplication::restoreOverrideCursor();
  ChoiceForm_InfoPanel_Open();
}

void TMainForm::Setup1Click() {
  // Passing Setup1 itself is what puts Start1Click into setup mode. The two calls after it run
  // even when access was refused there.
  Start1Click(Setup1);
  Clear_User();
  ChoiceForm_InfoPanel_Open();
}

void TMainForm::ShellOpen(const QString& pUrl) { QDesktopServices::openUrl(QUrl(pUrl)); }

bool TMainForm::StartProgram(const QString& pProgram, const QStringList& pArguments) {
  // False for a missing file too, so the caller can show its own message in both cases.
  if (!QFileInfo(pProgram).isExecutable()) return false;
  // Started detached, so the program lives on after the till closes, with the program folder as
  // its working directory. True says only that it was started, not how it ended.
  return QProcess::startDetached(pProgram, pArguments, platform::ProgramFolder());
}
