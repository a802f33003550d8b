#pragma once
// The main window: an MDI frame with the back-office menu, and the hub of shared state and services that
// every screen reaches through the global `MainForm`.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QColor>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenuBar>
#include <memory>
#include <optional>

class QComboBox;
class QSqlRecord;
class QTimer;
class QUdpSocket;
class TinvoiceA4;
namespace stock {
class TStockServices;
struct RStockValue;
struct RLabelGrid;
}
// Stock sheets saved from a list and the stock-holding snapshot.
class TDataSet;
class QProgressBar;
class TRunSnapshot_Thread;

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/core/DBGrid.h"
#include "pos/core/GlowButton.h"
#include "pos/core/LanDiscovery.h"
#include "pos/devices/CashGuard.h"
#include "pos/payments/LoyaltyAPI.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/devices/CashDrawer.h"
#include "pos/devices/PoleDisplay.h"
#include "pos/devices/Scale.h"
#include "pos/fiscal/IntegrationRecords.h"
#include "pos/orders/ForecourtThread.h"
#include "pos/orders/CaselotU.h"
#include "pos/orders/Q2BU.h"
#include "pos/payments/Innervation.h"
#include "pos/payments/Loyalty_VetroU.h"
#include "pos/payments/Loyalty_ElectroLineU.h"
#include "pos/payments/Loyalty_InfinityU.h"
#include "shared/UserCodeLimit.h"
#include "shared/KDS_Comms_U.h"

namespace devices {
class DriverLibrary;
}
namespace orders {
class TOrderBox;
}
class TCaselotNotificationScreen;

class TMainForm : public platform::Form, public RIntegrationState {
  Q_OBJECT
public:
  explicit TMainForm(QWidget* owner = nullptr);
  ~TMainForm() override;

  QMenuBar* MainMenu;
  QMdiArea* MdiArea;

  // Branding.
  QString TheProductName = QStringLiteral("Quelto Point Of Sale");
  QString TheUnableToConnectStr;
  // Program folder, with a trailing "/".
  QString theApplocation;

  // The show handler has run its start-up (it runs once).
  bool StartedUp() const { return fStartedUp; }

  // --- Start-up (MainUnitStartUp.cpp) ---
  void FormCreate();
  // The real start-up, run once after the window is first shown: connects to the store database of
  // files/setup.ini, checks its version (handing over to QueltoDataManager when it is older), reads the
  // settings, configures the till devices and starts the timers.
  void FormShowStartUp();
  // The lowest store database version this program works with.
  static constexpr const char* kRequiredDBVersion = "3.4.84.0";
  // True when the company row's "DBVersion" is at least kRequiredDBVersion, compared part by part.
  bool Check_version();
  // The version text with every "." made "0", as a number; 0 when it does not convert.
  static double GetVersionAsFloat(const QString& pVersion);
  // The 800 by 600 offer on a smaller screen.
  void SetTheScreen();
  // Changes the display mode; 0 on success, else the failure code.
  virtual int SetScreenResolution(int Width, int Height);
  void Timer1Timer();
  void Numlock_On();
  // Opens the sales screen: setup mode when pSender is the "Setup" menu item, sale mode otherwise.
  void Start1Click(QObject* pSender = nullptr);
  void Setup1Click();
  // The first run of the program for this user: writes the registry defaults and sets the fields.
  void WriteFirstRunDefaults();
  // The settings a normal start reads from the registry, and the tax rates of the company row.
  void ReadStartUpSettings();
  void ReadTaxRates();
  // Drawer, pole display and scale ports from the fields; opens none. False when a setting failed.
  bool ConfigureComPorts();
  // The start-up load of the integration register (pos/fiscal/IntegrationRegistry.h) and the timers of
  // the services it switches on.
  void ReadIntegrationFlags();
  // True when the INTEGRATION row of that name exists and is active; fills that service's records and
  // refreshes fIP and fPort.
  bool IsIntegrationActive(const QString& pName);
  // This PC's own address, "127.0.0.1" when it has none.
  QString LocalIp() const;
  // Adds pQty to (pUseQtyVAR) or sets the product's quantity at a location, creating the LOCATION row;
  // false, changing nothing, for a blank location.
  bool UpdateProduct_Location_QTY(double& pLoc_QTY, int pPID, double pQty, const QString& pLocation,
                                  bool pUseQtyVAR);

  // Start-up state and settings held for the other screens.
  QString TheVersion;
  QString TheEmail;
  QString MyCompName;
  QString FileName;  // files/setup.ini
  QColor The_CL_Quelto{0xFB, 0xAD, 0x17};
  QColor The_CL_Totals{0xF0, 0xC8, 0x91};
  int gZRA_Opentable_ID_VarTemp = -1;
  int gZRA_STID_Temp = -1;
  bool F_SIGNED_IN = false;
  bool gAuto_Sign_In = true;
  bool CashFormVis = false;
  bool close_B = false;
  bool Reg_isopen = false;
  bool gAuto_ServerConnect = false;
  QString gServer_or_Client;
  QString gServer_IP;
  bool gServer_or_Client_found = false;
  bool gServer_or_Client_Message = false;
  int userIDForTillMode = 0;
  int COTDPID = 0;
  QString PortA = QStringLiteral("COM1"), PortB = QStringLiteral("COM3"), PortC = QStringLiteral("COM2");
  QString PortD = QStringLiteral("Com4");  // the user drawer's port, as the settings editor last saved it
  QString PBRate = QStringLiteral("br9600"), PDataBits = QStringLiteral("dbEight"),
          PStopBits = QStringLiteral("sbOneStopBit");
  QString PBRate2 = QStringLiteral("br9600"), PDataBits2 = QStringLiteral("dbEight"),
          PStopBits2 = QStringLiteral("sbOneStopBit");
  QString PBRate3 = QStringLiteral("br9600"), PDataBits3 = QStringLiteral("dbEight"),
          PStopBits3 = QStringLiteral("sbOneStopBit");
  bool DisableShortcuts = false;
  bool gBatchTracking = false;
  bool gShowCase = false;
  platform::Currency Float;
  // Fractions of an including price (rate / (rate + 100)) of VAT, the second tax and the service charge;
  // their percentages are Per_Vat, Per_Tax and Per_Tax2.
  double Vat = 15.0 / 115.0;
  double Tax1_factor = 0;
  double Tax2_factor = 0;
  bool Attendence = false;
  QDate System_StartDate;
  bool fAutoSyncActive = false;
  bool fAutoClockOut = false;
  int id3 = 0;
  int OldWidth = 0, OldHeight = 0;
  Qt::WindowStates Temp_wSate;
  // The main form's timers the start-up starts or stops (their work: the timer handlers).
  QTimer* Timer1 = NewTimer("Timer1", 8000);
  QTimer* IamAServer = NewTimer("IamAServer", 5000);
  QTimer* tmClientCheck = NewTimer("tmClientCheck", 1000);
  QTimer* Integration_Timer = NewTimer("Integration_Timer", 60000);
  QTimer* tmLoyaltyCheck = NewTimer("tmLoyaltyCheck", 15000);
  QTimer* Vosk_Sync_Timer = NewTimer("Vosk_Sync_Timer", 170000);
  QTimer* User_SignInCheck = NewTimer("User_SignInCheck", 120000);
  QTimer* tmStartAttendance = NewTimer("tmStartAttendance", 3000);
  // The "Setup" item of the main menu: Start1Click opens the sales screen in setup mode for it.
  QAction* Setup1 = new QAction(QStringLiteral("Setup"), this);

  // The home screen's part in the start-up and around the sales screen (MainUnitScreens.cpp); each does
  // nothing while there is no home screen.
  void ChoiceForm_SetCap();
  void ChoiceForm_ShowFramesButton(bool pVisible);
  void ChoiceForm_StartServer();
  void ChoiceForm_StopStartUpTimer();
  void ChoiceForm_InfoPanel_Open();
  void ChoiceForm_CreateForms();
  // True closes the home screen and removes the main menu (the sales screen opens); false brings both back.
  void Hide_ChoiceForm(bool ShowFlag);
  // --- Cash-up screen (MainUnitScreens.cpp) ---
  // Creates the cash-up screen, shows it modally (on the whole current month for the home screen's summary
  // entry) and frees it; tests record instead.
  virtual void ShowCashOffForm(bool pCurrentMonth);

  // --- Closing a shift: what the close asks of the main form (pos/cashup/MainUnitCashup.cpp) ---
  // The cloud notification on the fifth slot and the long form: handed to ServerNotify, which the cloud
  // link installs; without it nothing goes out.
  struct RServerNotify {
    QString MType, Subject, Message;
    QStringList Files;
    QString Email;
    bool Notify = false, ByPassFileCheck = false, DeleteFile = false;
  };
  std::function<void(const RServerNotify&)> ServerNotify;
  void SendServerNotifyMessage_5(const QString& pMType, const QString& pSubject, const QString& pMessage,
                                         const QString& pFileToSend1, const QString& pFileToSend2,
                                         const QString& pFileToSend3, const QString& pFileToSend4,
                                         const QString& pEmail, bool pNotify);
  void SendServerNotifyMessage(const QString& pMType, const QString& pSubject, const QString& pMessage,
                                       const QString& pFileToSend1, const QString& pFileToSend2,
                                       const QString& pFileToSend3, const QString& pFileToSend4,
                                       const QString& pEmail, bool pNotify, bool pByPassFileCheck, bool pDeleteFile);
  // Starts the stand-alone cash-up program (CReg\ExCashup, default on).
  void Run_Cashup();
  // Appends a STOCKHOLDING row when SaveStockHolding is set or pForce, and clears the flag; false, with the
  // failure logged and the flag kept, when the row could not be stored (pos/stockservices).
  bool Save_Stock_Holding(bool pForce);
  bool SaveStockHolding = false;
  // Clocks every clocked-in user out, as one unit (a forced automatic clock-out; pos/staff/MainUnitStaff.cpp).
  virtual void ClockoutAll();
  // The "temp" folder below the program folder, with a trailing "/", made when missing.
  QString TempFolder() const;
  // Main menu "Close Shift Silent": right 5 ("Cash Off") with the authorising prompt, then the silent close.
  void CloseShiftSileint1Click();

  // Says plainly that a screen is not part of this version.
  static void ScreenNotAvailable(const QString& pScreen);
  static QString ScreenNotAvailableText(const QString& pScreen);
  // Set while the supplier invoice register is showing; the home screen's settle buttons then only close.
  bool Goods_Vis = false;
  // Set while the inventory screen is open.
  bool Product_Vis = false;
  // Screens and jobs the start-up and the close hand work to. Each does nothing until its screen or job
  // is built; tests override them to see that they were asked.
  // The program options (pos/settings/MainUnitOptions.cpp): right 22 first, asking for an authorising
  // code; a code typed for it allows this one opening and signs nobody in. Creates, shows and frees the
  // editor; its modal result, 0 when refused.
  virtual int ShowProgramOptionForm();
  // Creates the sales screen, prepares it for sale or setup mode and shows it (tests record instead).
  virtual void ShowCashForm(bool pSetupMode);
  // The sales screen's Done step (the close query runs it instead of closing).
  virtual void CashForm_DoneButtonClick();
  // Hides the Online Orders window (pos/orders/frmCaselotNotificationU.cpp).
  virtual void CloseCaselotNotification();
  // Listens for the server PC's announcement on the LAN and pumps messages until one was handled or
  // pTimeout ms passed (MainUnitDiscovery.cpp); does nothing unless the start-up path names a server.
  virtual void WaitForServerBroadcast(int pTimeout);
  // Work of subsystems not built yet: each of these does nothing until the subsystem that fills it lands,
  // and none of them says so (they run from timers and the start-up).
  //   cloud sync jobs: Terminal_CheckIn, PerformServerCallBack, Import_POS_Users, Import_PayTypes,
  //     Import_Global_Settings, Cloudbackup, Vosk_Sync_TimerTimer, Server_CallBackTimer, SignOutTimerTimer,
  //     DoSummaryCheckTimer;
  //   staff, time and wages: Do_AutoClockOut (its forced run already clocks everybody out: ClockoutAll);
  //   the books: Auto_close_month, SetSystemExpCat;
  //   none (nothing is left to do): PopulateFingerPrint.
  virtual void Auto_close_month() {}
  virtual void SetSystemExpCat() {}
  virtual void Terminal_CheckIn() {}
  virtual void PerformServerCallBack() {}
  virtual void PopulateFingerPrint() {}
  // Bank account 1 (pos/staff/MainUnitStaff.cpp): its name, "N/A" when it is missing; renaming it shows
  // "Acc Name could not be changed" when that fails.
  QString GetAccName();
  void SetAccName(const QString& pName);
  virtual void Import_POS_Users(bool pShowMessage) { (void)pShowMessage; }
  virtual void Import_PayTypes(bool pShowMessage) { (void)pShowMessage; }
  virtual void Import_Global_Settings(bool pShowMessage) { (void)pShowMessage; }
  // Opens a web page of the maker in the desktop's browser.
  virtual void ShellOpen(const QString& pUrl);
  // Starts another program of the suite by its full path; false when it could not be started.
  virtual bool StartProgram(const QString& pProgram, const QStringList& pArguments);

  // --- First start of a store in which no user has a code (MainUnitStartUp.cpp) ---
  // When no active user has a code, asks the store's administrator (the first active user who may add
  // and edit staff) for a new code, as "Set Pass" does, until one is stored. False when given up: the
  // store cannot be used then.
  bool AskFirstAdministratorCode();
  // --- LAN discovery of the database server (MainUnitDiscovery.cpp) ---
  // The UDP component: the listener of a client till, the sender of the server PC.
  QUdpSocket* IdUDPServer_Client = NewUdpComponent();
  quint16 ServerPingPort = 1235;
  // Where the server PC's announcement goes (each network's broadcast address; tests: loopback).
  std::function<QList<discovery::RTarget>()> AnnouncementTargets;
  // The server PC: restarts the UDP component and sends the announcement; a failure is retried next tick.
  void IamAServerTimer();
  // A client till: each announcement. A proven one moves the till to its sender; an unproven one only
  // when a user who may change the program options confirms it (asked once per address); a forged one
  // is ignored. The move waits while a sale is open or the main transaction's work is not committed.
  void IdUDPServer_ClientUDPRead();
  // (Re)starts listening on ServerPingPort; false, with the reason logged, when the port cannot be had.
  bool StartServerListener();
  // Rewrites "db" of [General] and [StartUp] in files/setup.ini for the server at pAddress.
  void SetDBServerIP(const QString& pAddress);
  // Moves the store connection to the server at pHost; false when it has to wait (open sale, work that
  // cannot be committed on a server that still answers).
  bool SwitchDatabaseServer(const QString& pHost);
  // A server the till has been told about but could not move to yet; tried again on its next announcement.
  QString fPendingServer;
  // Unproven servers a user was asked about and did not accept; servers whose proof failed (logged once).
  QStringList fDeclinedServers;
  QStringList fRefusedServers;
  // Senders of plain announcements ignored under a store secret, with when that was last logged.
  QHash<QString, QDateTime> fUnsignedLogged;
  // The branch check of a client till, once after the start-up.
  void tmClientCheckTimer();
  // The branch the user picks in the cloud's warehouse picker; false (and empty) when none was chosen.
  bool SelectWarehouse(QString& pWarehouseSyncId);
  // Program options: "Find My Server" and "Broadcast Server IP".
  void FindMyServer();
  void BroadcastServerIP();
  // True while the sales screen holds a sale that is not finished.
  virtual bool SaleIsOpen() const;
  // Hooks of other screens: the cloud account sign-in, the cloud's branch picker (true with the chosen
  // branch's WH_SYNCID), and the immediate end of the program.
  virtual void DoUserSignIn(bool pSendNotify);
  // The warehouse the cloud's picker handed back: its name (empty when none was chosen) and, when the name
  // is in the account's list, its sync id and provider id.
  struct RWarehouseChoice {
    QString Name;
    bool Listed = false;
    QString SyncID;
    QString ProviderID;
  };
  virtual bool ShowWarehousePicker(const QString& pCloudIp, const QString& pCloudPort, RWarehouseChoice& pChoice);
  // Keeps the warehouse's provider id in the cloud account's user file ("User.dat") for product
  // pProductID; a provider id that is no number, or a file that cannot be written, is shown and not kept.
  virtual void SetCloudProviderID(const QString& pProductID, const QString& pProviderID);
  virtual void EndProgramNow();
private:
  QUdpSocket* NewUdpComponent();
  bool fReadingAnnouncement = false;
public:

  // --- Grid and CSV services (MainUnitGrids.cpp) ---
  // A quick filter on one column: FindStr up to its first apostrophe; a whole number or, without
  // pDirectMatch, any text matches every value that begins with it; pDirectMatch wants the value itself.
  void Filter_Grid(const QString& FilterOn, const QString& filterAns, const QString& FindStr, TClientDataSet* Data_Set,
                   bool pDirectMatch);
  // The sum of FName over the records; a record whose FName2 is exactly "credit" counts as minus its size.
  double GetGridTotal(TClientDataSet* TheDataSet, const QString& FName, const QString& FName2);
  // A grid's column layout in section "PGrid" of an INI file: Name, Caption, Width and Align per column.
  void saveColums(const QString& File_Name, TDBGrid* dbg);
  void ReadColums(const QString& File_Name, TDBGrid* dbg);
  void Del_Columns(const QString& File_Name);
  void SelectAllRows(TDBGrid* dbg);
  // Orders the data set by the field through the index FIELD__IdxA or FIELD__IdxD; false without the field.
  bool SortCustomClientDataSet(TClientDataSet* DataSet, const QString& FieldName, bool pToggle);
  // The CSV text of the next save, one record per line (the hidden list box of the Windows program).
  QStringList ListBox2;
  void ClearCSVBOX();
  // Appends the title, up to three header lines (pHeader split at ";"), the column titles and the
  // selected rows as CSV records (RFC 4180; values as they are, a formula made text). With GetBarcode each
  // row adds its product's first two suppliers and its item codes. False, after the title and headers,
  // when no row is selected.
  bool ExportToCSV(TDBGrid* dbg, const QString& RepTitle, bool GetBarcode, const QString& pHeader);
  // Asks where to save (suggesting FName) and writes the CSV text there; nothing when cancelled.
  void SaveCSV_FILE(const QString& FName);

  // --- Timers and scheduled work (MainUnitTimers.cpp) ---
  // Timers of the main form not started elsewhere; each fires on the UI thread. Those marked "on" run
  // from creation: the daily job every minute, the housekeeping every ten minutes and the cloud job poll.
  QTimer* tmSummaryReports = NewTimer("tmSummaryReports", 60000);   // on
  QTimer* HouseKeeping = NewTimer("HouseKeeping", 600000);          // on
  QTimer* tmMakeBackup = NewTimer("tmMakeBackup", 120000);
  QTimer* tmWaitForBackup = NewTimer("tmWaitForBackup", 60000);
  QTimer* tm_Say_Hello = NewTimer("tm_Say_Hello", 3600000);
  QTimer* Server_CallBack = NewTimer("Server_CallBack", 120000);    // on
  QTimer* SignOutTimer = NewTimer("SignOutTimer", 3000);
  QTimer* DoSummaryCheck = NewTimer("DoSummaryCheck", 10000);
  QTimer* tmLoadLoyalty = NewTimer("tmLoadLoyalty", 500);
  QTimer* RunZraTimer = NewTimer("RunZraTimer", 500);
  QTimer* RunZraTimer_Import = NewTimer("RunZraTimer_Import", 500);
  // Connects every timer to its handler and starts those that run from creation.
  void SetUpTimers();
  // The daily job: order-number reset at 04:00, then the daily summary once a day after "SendDailyAt".
  // A step that fails is logged and the timer always starts again.
  void tmSummaryReportsTimer();
  void HouseKeepingTimer();
  void tmMakeBackupTimer();
  void tmWaitForBackupTimer();
  void tm_Say_HelloTimer();
  void tmStartAttendanceTimer();
  // The cloud terminal check-in (also the menu's "Say Hello").
  void SayHello();
  // Closes the current shift without dialogs, then forgets the signed-in user.
  void AutoCloseShift();
  // "SendDailyLast" as stored (empty when absent); ClearReportDateSent makes the summary due again.
  QString GetReportDateSent() const;
  void ClearReportDateSent();
  // A date-time as the number the settings store (days since 30 December 1899, the time as fraction),
  // and back; nullopt for a text that is no such number or no valid moment.
  static QString DateTimeToSettingText(const QDateTime& pAt);
  static std::optional<QDateTime> SettingTextToDateTime(const QString& pText);
  // Work of other screens and jobs that these timers start; each does nothing until its screen or job is
  // built, and tests override them to see that they were asked.
  virtual void CloseShiftSilently();                           // the cash-up's silent close
  virtual void SendDailyStockReports();                        // the daily stock reports
  virtual void Cloudbackup() {}                                // cloud backup of the database
  virtual void Do_AutoClockOut(const QString& pMode) {
    if (pMode == QLatin1String("force_autoclockout")) ClockoutAll();
  }
  virtual void EL_EarnPoints_Processed_Failed();               // retry of failed loyalty postings
  virtual void Vosk_Sync_TimerTimer() {}                       // automatic cloud sync
  virtual void Server_CallBackTimer() {}                       // cloud job poll
  virtual void Integration_TimerTimer();                       // online-order check (pos/orders)
  // The cloud sign-in reminder: with no account signed in and automatic sign-in on, it stops and signs in
  // without the sign-in notification.
  void User_SignInCheckTimer();
  virtual void SignOutTimerTimer() {}                          // completes a cloud sign-out
  virtual void DoSummaryCheckTimer() {}                        // terminal summaries to the cloud
  virtual void tmLoyaltyCheckTimer();                          // pending loyalty postings
  virtual void tmLoadLoyaltyTimer();                           // creates the account of a card not found
  virtual void RunZraTimerTimer();                             // deferred tax-authority submissions
  virtual void RunZraTimer_ImportTimer();                      // deferred tax-authority imports

  // --- ZRA stock movements (pos/core/MainUnitZraStock.cpp) ---
  // Each does nothing while the ZRA link is off. Registers source document pID of kind pType ("sale",
  // "po", "stocktake", "imported") once; its counter row's key is its movement number.
  void Insert_ZRA_Counter(const QString& pType, int pID);
  // Report a registered document's stock movement; a document not registered is not reported. They
  // return once the report is on its way; a failure shows "Fail: " and its message and waits in the
  // fiscal queue. Database errors reach the caller.
  void DoZRAUpdate_Save_Sale(int pID);
  void DoZRAUpdate_Save_PO(int pID);
  void DoZRAUpdate_Save_StockTake(const QString& pInOut, const QString& pSType, int pID);
  // The end of a tender: the sale waits for RunZraTimer with every other sale finished before it fires.
  void ZRA_SaleFinished(int pOpenTableID);
  QList<int> gZRA_PendingSales;

  // --- ZRA item register (pos/fiscal/ZRAItemRegister.cpp) ---
  // The store's VAT type name of a ZRA tax class code ("standard" for "A"); empty for an unknown code.
  QString GetVATRate(const QString& pCode);

  // --- Loyalty log and cloud loyalty (pos/payments/MainUnitLoyalty.cpp) ---
  // One INT_LOYALTY row (key from the trigger; blank points or balance stored as 0), committed at once.
  // Database errors reach the caller and nothing of the row is stored.
  void Insert_Loyalty_Log(int pOpentableID, const QString& pCard_GUID, const QString& pCardType,
                          const QString& pTranType, const QString& pStatus, const QString& pCardNumber,
                          const QString& pMemberName, const QString& pPoints, const QString& pBalance,
                          const QString& pRef1, const QString& pRef2, const QString& pRef3);
  bool fLoyaltyRedeemSuccess = false;
  // The card of the last look-up, for the account creation.
  QString gQueltoLoylatyCreate;
  // A card look-up runs; its callers wait until it is false.
  bool gQueltoLoyalty_Bussy = false;
  // What the open sale holds of the cloud loyalty; a new sale starts from an empty one.
  struct RQueltoLoyaltySale {
    double gQuelto_RedeemVoucher_Bal = 0;  // available balance of the card last looked up
    double gQuelto_Redeem_Voucher = 0;     // what the cashier chose to redeem
    QString gQuelto_Voucher_Code;          // card number of the card last looked up
    QString gQuelto_Voucher_Type;          // its card type
  };
  RQueltoLoyaltySale fQueltoLoyaltySale;
  double& gQuelto_RedeemVoucher_Bal = fQueltoLoyaltySale.gQuelto_RedeemVoucher_Bal;
  double& gQuelto_Redeem_Voucher = fQueltoLoyaltySale.gQuelto_Redeem_Voucher;
  QString& gQuelto_Voucher_Code = fQueltoLoyaltySale.gQuelto_Voucher_Code;
  QString& gQuelto_Voucher_Type = fQueltoLoyaltySale.gQuelto_Voucher_Type;
  // The cloud loyalty request started last (null once it has ended).
  QPointer<TLoyalty_Thread> fQueltoLoyaltyThread;
  // True, with the reply's top-level member pGet as text, when the reply names pGet and parses.
  bool GetResponseStatus(const QString& pGet, const QString& pTheResponse, QString& pMessage);
  void SetDefaultValues(RLoyaltyBalance& outLoyaltyBal);
  // Reads a balance reply and logs it (not for pTest "test"); the error text, empty on success.
  QString LoyaltyGetBal(const QString& pResponse, RLoyaltyBalance& pLoyaltyBalance, int pOpentableID,
                        const QString& pTest);
  // Starts a redeem or load ("loyaltyredeem", "loyaltyload"); true when started. The caller then shows
  // Info_Form modally, which the answer closes with the outcome.
  bool RedeemCard(const QString& pCallType, const RSubmitData& pRedeem, bool pValidateTender);
  void RedeemCardTerminate(TLoyalty_Thread& pSender);
  // Reads and logs a redeem or load reply; the error text, empty on success.
  QString LoyaltyRedeemReply(const QString& pResponse, int pOpentableID, const QString& pCallType,
                             const RSubmitData& pSent);
  // Starts the balance look-up of a card; the answer arrives in QueltoLoyaltyTerminate.
  void Quelto_Loyalty_GetValue(const QString& pCellNumber);
  void QueltoLoyaltyTerminate(TLoyalty_Thread& pSender);
  void LoyaltyCreateTerminate(TLoyalty_Thread& pSender);
  // Puts the chosen loyalty amount on the sale as a discount line.
  void Apply_Loyalty_Quelto(bool pDoChecks, double pAmount, bool pVoucher, const QString& pQuelto_Voucher_Type,
                            const QString& pQuelto_Voucher_Code);

  // --- Shutdown and close checks (MainUnitShutdown.cpp) ---
  // Running work that keeps the program open: the ledger build and stock snapshot workers, and the cloud
  // requests, each slot set while its request runs (a freed request clears its slot by itself).
  bool f_Build_GL_SyncThread_Running = false;
  bool f_Snapshot_Thread_Running = false;
  QPointer<QObject> fManageCon_CallBack, fManageCon_database, fManageCon_EditProd, fManageCon_products,
      fManageCon_clients, fManageCon_users, fManageCon_clock_users, fManageCon_soldItems_batch,
      fManageCon_soldItems_realtime, fManageCon_modifiers_realtime, fManageCon_modifiers_batch,
      fManageCon_Payouts, fManageCon_GRV, fManageCon_voids_realtime, fManageCon_Transfer,
      fManageCon_CashOffTotals, fManageCon_GLTotals, fManageCon_Summary, fManageCon_purchaseOrder,
      fManageCon_2, fManageCon_3, fManageCon_4, fManageCon_5;
  QPointer<QObject> fQueltoSendNotify, fQueltoSendNotify_2, fQueltoSendNotify_3, fQueltoSendNotify_4,
      fQueltoSendNotify_5;
  // True when no cloud request runs; else false with "Busy: " and the last busy slot's name. The database
  // upload counts only without pIgNorDB.
  bool CloseQueryCheck(QString& pMessage, bool pIgNorDB);
  // The same over the notification requests (and the database upload), for the cash-up screen.
  bool CloseQuery_CheckCashup(QString& pMessage, bool pIgNorDB);
  void FormCloseQuery(bool& CanClose) override;
  void FormClose() override;
  void FormDestroy();
  // Commits the main transaction and closes every table of the application data modules.
  void Close_All_Tables();
  // Whether the next start shows the log-in form.
  void Set_ShowLoginform(bool Show = true);

  // --- Money, VAT, rounding and date helpers (MainUnitMoney.cpp) ---
  // Tax percentages of the store: VAT, a first further tax and the service charge (company row's VAT,
  // TAX1 and SERVICECHARGE). The VAT functions add or remove all three.
  double Per_Vat = 15;
  double Per_Tax = 0;
  double Per_Tax2 = 0;
  // Amounts are doubles here, computed as the helpers in MoneyHelpers.h say; no rounding unless stated.
  double PInclVAT(double SomePrice, int qty) const;
  double PExclVAT(double SomePrice, int qty) const;
  double PExcl_VAT_Tax(double SomePrice, int qty) const;
  double GetDiscountP(double Retail, double Disc, double Qty) const;
  // `num` rounded to `DesimalP` places, halves away from zero.
  double CeilRound_Up(double num, int DesimalP) const;
  double RoundTo2dpTruncate(double Value) const;
  // Pack size and price of the product's most recent goods-received line; 1 and 0 when there is none.
  void GetPackSizePrice(int pProductID, double& pPackSize, double& pPackPrice);
  void GetMonthDates(QDateTime& StartD, QDateTime& EndD, int YearInt, int MonthInt, bool pKeepTime) const;
  // The company row's LOCKDATE; today minus 63 days when the row does not exist.
  QDateTime Get_LockDate();
  // Asks for and stores the month lock date; says that it is not available in this version until the
  // month-end screens are built.
  virtual void Set_Lock_Date();
  // True when CH lies after the lock date.
  bool Is_Date_OK(const QDateTime& CH);

  // --- Till devices (MainUnitDevices.cpp) ---
  // Cash drawers, slip-printer control codes, pole display and scales live in pos/devices; these are the
  // main form's names for them. A kick, cut or display write that does not go out is reported as failed.
  devices::TCashDrawer Drawer{[this] { return SlipRawPrinter(); }};
  devices::TPoleDisplay Pole;
  devices::TScale Scale;
  QSerialPort& cp_Drawer_G = Drawer.cp_Drawer_G;
  QSerialPort& cp_Drawer_User = Drawer.cp_Drawer_User;
  QSerialPort& cp_PoleDisplay = Pole.cp_PoleDisplay;
  QSerialPort& cp_Scale = Scale.cp_Scale;
  QString& PData = Drawer.PData;
  QString& USBData = Drawer.USBData;
  QString& gDrawer_Type = Drawer.gDrawer_Type;
  bool& DrawFlag = Drawer.DrawFlag;
  bool& DrawFlagCashOnly = Drawer.DrawFlagCashOnly;
  bool& Scale_Teraoka = Scale.Scale_Teraoka;
  bool& Scale_Hisense = Scale.Scale_Hisense;
  QString& ScrollString = Pole.ScrollString;
  int& PoleStep = Pole.PoleStep;
  // The start-up's reading of the device settings: drawer, pole and scale ports (not opened) and fields.
  void ReadDeviceSettings();
  // The slip printer as a raw target: "thermal" of "Slip" when it is tcp:// or a path, else the installed
  // printer of the role "slip_p"; empty when none.
  QString SlipRawPrinter();
  // True when the drawer's kick went out.
  bool OpenDrawer();
  bool Open_User_Drawer();
  bool PrintOUT(const QString& a1, const QString& a2, const QString& a3, const QString& a4, const QString& a5);
  // These return their setting as callers expect; a cut or kick that failed is logged.
  bool CutReceipt1();
  bool Open_ViaPrinter();
  // "poledisplay" or "cashdrawer" (exactly); nullptr for any other key.
  QSerialPort* GetDeviceComPort(const QString& pDevice);
  bool ShowPole();
  bool Scroll();
  bool DigiPolePole() const;
  bool ProLinePole() const;
  bool setPoleInfo(const QString& Info, const QString& Money);
  bool ClearPoleDisplay();
  bool SetPoleCommand(const QString& Command);
  bool ScrolleMessage(const QString& MesAns);
  QString ScrollText();
  bool ShowPoleWelcome();
  bool ReadScaleValues(QString& pWeight, QString& pTara, QString& pUnitPrice, QString& pAmount);
  QString Scale_Hisense_ReadScale(QString& pScaleValue);
  QString Scale_Hisense_SetTara(QString& pScaleValue, const QString& pSetValue);
  QString Scale_Hisense_ZeroTara();
  QString Scale_Hisense_Zero();
  QString Scale_Hisense_Default();
  // Till flags, read at each call.
  bool ForceClockoffCheck() const;
  bool ReturnToSelect() const;
  bool KDS_Active() const;
  bool KDS_Old() const;
  bool DisableKitchenPrinter() const;
  bool POSCashBack() const;
  QString FIRS_DEVICE() const;
  int GetSlipNumber() const;
  // True when the user may give PDisc percent; a refusal names the user's limit.
  bool CheckDiscount(double PDisc, int pUserID);
  // The sales screen's running totals for the print-counter trace (set by the sales screen).
  std::function<void(double& pTotal, double& pTableVat)> SaleTotalsForTrace;
  void UpdatePrintCounter(int pOTID, const QString& pCounter);
  int PrintCounter(int pOTID, const QString& pCounter);
  QString Create_New_GUID();
  QString ConvertVSDDate(const QString& pValue) const;
  void setFormPosition(const QString& pFormName, int& pTop, int& pLeft, const QString& pSetGet);

  // --- Service helpers, access rights (MainUnitServices.cpp, MainUnitAccess.cpp) ---
  // Branding and theme, set at creation (Load_Branding). Colours in the class library's notation.
  QString fFontColor = QStringLiteral("clBlack");
  QString fHotColor = QStringLiteral("$0017ADFB");
  QString fDownColor = QStringLiteral("$0071CCFD");
  QString fVoskURL = QStringLiteral("https://vosk.quelto.com/");
  QString fWebsite = QStringLiteral("https://www.quelto.com/");
  QString fEmail = QStringLiteral("support@quelto.com");
  QString fProductName = QStringLiteral("Quelto Point Of Sale");
  QString fTerms = QStringLiteral("https://www.quelto.com/terms");
  QString fIntroduction = QStringLiteral("https://help.quelto.com/introduction");
  void Load_Branding();

  // Commits the main transaction and leaves a new one open. A commit that fails twice is rolled back,
  // logged and shown, and the result is false: the caller's changes are gone. When the server has gone
  // away the connection is dropped, no transaction is left open, and the next piece of work connects
  // again; only a live connection that refuses to start a transaction throws.
  bool CommitWork();

  // A field of the company row (YOURINFO, YourKey 1) as text; "N\A" without that row. A field name that
  // is no column throws EDatabaseError.
  QString Get_CompInfo(const QString& FieldN);
  // Sets the field ("true"/"false" in any case as Booleans, anything else as text) and commits. False,
  // with the failure logged, when the row is missing or the write or commit failed.
  bool Set_CompInfo(const QString& FieldN, const QString& F_Value);

  // Appends one E_REPORT row (pUserID -1: the signed-in user) through the log's own connection and
  // transaction, so it survives a rollback of the main transaction and commits nothing of it. Texts
  // longer than their columns are cut. Never throws; false when the row could not be written.
  bool LogError(const QString& pDescription, int pUserID, const QString& pERP_METHOD,
                const QString& pERP_OLDVALUE = QString(), const QString& pERP_NEWVALUE = QString());
  // An access event: pWhat as description, pWhere as method.
  bool LogUserAccess(const QString& pWhere, const QString& pWhat, int pUserID);

  // --- Trace rows written together (MainUnitServices.cpp) ---
  // While a batch is open, "Journey" rows wait in memory (with the time of their call) and are written in
  // one transaction of the log connection when the outermost batch closes: one commit, one disk flush, per
  // save point instead of one per row. Any other row is written at once, after those waiting before it.
  // LogError's result for a waiting row is true.
  void BeginLogBatch();
  void EndLogBatch();
  // The waiting rows go into the transaction of `db`, a save unit about to commit: they commit with its
  // work, in its one disk flush, rather than in a transaction of their own. LogBatchUnitEnded tells how its
  // commit went: when it failed, they wait again (an error row logged meanwhile takes them with it, in
  // their order). A failure to write them here writes none of them and leaves them waiting: false.
  bool WriteLogBatchInto(const QSqlDatabase& db);
  void LogBatchUnitEnded(bool committed);

  // "First Last" of the user, "N\A" when there is none; with PromptFlag also shown to the user.
  QString DoneBy(int uid, bool PromptFlag);

  // Order (table) numbers. Read mode (pSetOrGet 0) gives "TableNumber" of "Slip"; advance mode takes the
  // next one from GEN_ORDERNUMBER ("GlobalOrderNum" on) or this till's own count, and stores it.
  // A generator that fails throws platform::Exception (logged) and stores nothing.
  int Table_Number(QString& pPrefix, int pSetOrGet);
  // Restarts the order-number generator at pValue and stores pValue as "TableNumber"; false on failure.
  bool Set_NextOrder_GenValue(int pValue);

  // Printers of the system, names in order (the last look-up's list; the Windows program's hidden
  // list box). InstalledPrinters gives the system's printers (tests replace it).
  QStringList ListBox1;
  std::function<QStringList()> InstalledPrinters;
  // The installed printer set for a printing role ("inv_p", "slip_p", "kitchen_p", "kitchen2_p" ..
  // "kitchen6_p"): true with its index in ListBox1. False, index unchanged, for a role without a printer;
  // false, shown to the user, for no printers at all or a configured printer that is not installed.
  bool GetPrinterIndex(int& P_Index, const QString& P_Name);
  bool GetPrinterIndex(int& P_Index, const QString& P_Name, QString& pSystemPrinter);
  bool getOverloadedPrinterIndex(int& P_Index, const QString& P_Name, QString& pSystemPrinter);

  // A new GUID, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
  QString Get_System_Guid();
  // Empties a folder tree, keeping files whose names contain ".txt" or ".log" (any case).
  static void Clear_Folder(const QString& pPath);
  // The category's stock account when above 0, else pExpCatID.
  int GetGLAccountForCat(int pExpCatID, const QString& pCat);

  // Date and time pickers: true, with the chosen date (at midnight) or the chosen time, unless cancelled.
  bool GetDate(QDateTime& pDate);
  bool GetTime(QDateTime& pTime);
  // "Set user and T-Number": true when confirmed, with the typed T-number and the chosen user.
  bool GetTableNumAndUser(QString& AStr, int& lTableUserID);

  // After a warning, replaces this client terminal's master data with the server's (files/setup.ini).
  void SyncClientTerminalWithServer();

  // One shot, 5 s, started by the user cash-up: sends today's data to the cloud through SyncADate.
  QTimer* Sync_Date = NewSync_DateTimer();
  void Sync_DateTimer();
  // The cloud send of one date range; installed by the cloud sync jobs.
  std::function<void(const QDateTime& pStartDate, const QDateTime& pEndDate)> SyncADate;

  // Theme colours of the branding on a glow button (the mirror colour with pApplyMirror); a colour that
  // does not convert is left as it was.
  void Set_BtnColors(TAdvGlowButton* pButton, bool pApplyMirror);
  // The theme colours and the program's picture pImage (pos/core/ProgramPictures.h).
  void Set_BtnImage(TAdvGlowButton* pButton, const QString& pImage, bool pApplyMirror);
  // The program's picture pTheImage (the logo "QLT_LOGO_1", "GLB_IMG_LOCK") in an image control; needs no
  // main form.
  static void Set_Image(QLabel* pImage, const QString& pTheImage);

  // The cash recycler's connection (to fCashGuardAuth), made on first use and kept until the main form
  // closes.
  std::unique_ptr<TCashGuard_Connection> fCashGuard_Connection;
  TCashGuard_Connection* CashGuard_Terminal();

  // The credit-note link of the open sale: the sales screen's gCreditDetails while that screen exists.
  RCreditDetails* CashFormCreditDetails = nullptr;
  // Links the open sale to the credited sale ACreditID, dated with that sale's time stamp (now when the
  // sale is not found or ACreditID is 0).
  void SetCreditDate(int ACreditID);
  // "Inv Ref: <id> Date: <short date>", empty without a link.
  QString GetCreditDetailStr();

  // Access rights (MainUnitAccess.cpp). True when the user holds right ANum; with PromptF another user may
  // authorise with a user code. Every check is logged; an inactive user is always refused.
  bool CheckAccess(int ANum, int User, bool PromptF);
  // The test behind the user-code prompt: the code's owner becomes the signed-in user; true when the
  // owner is active and holds ANum (YesFlag then too).
  bool AllowAccess(int ANum, const QString& userPass);
  static QString Get_AccessName(int ch);
  bool YesFlag = false;
  // Asks for a user code that may authorise ANum; false when given up. The till's own prompt form
  // replaces this through the same seam.
  std::function<bool(int ANum)> AskUserCode;

  // --- User codes typed at any prompt, and this till's limit on guessing them (MainUnitAccess.cpp) ---
  struct RCodeOwner {
    int UserID = 0;  // 0: nobody has the code, or codes are locked out
    bool Active = false;
    QString FirstName;
    bool LockedOut = false;  // refused unseen while codes are locked out; the wait was shown
  };
  // The one look-up of a typed code. A code nobody has counts against the limit and writes a log row
  // naming pWhere, the till and the time, never the code. The caller calls UserCodePassed when the code
  // passes its own check.
  RCodeOwner FindCodeOwner(const QString& pCode, const QString& pWhere);
  // True when pCode is pUser's code (then the limit starts over); a wrong code counts as above.
  bool CheckUserCode(int pUser, const QString& pCode, const QString& pWhere);
  void UserCodePassed();
  // Counts a wrong code and logs it with the place, this till and the time (never the code).
  void WrongUserCode(const QString& pWhere);
  // False, with the wait shown, while wrong codes keep codes locked out on this till.
  bool UserCodesTaken();
  TUserCodeLimit UserCodeLimit;

private:
  // Codes AllowAccess turned down for their owner (inactive, or without the right); each was logged.
  int fRefusedAuthorisers = 0;

private:
  QTimer* NewSync_DateTimer();
  std::shared_ptr<class TFDConnection> fLogConnection;
  // The log's connection, opened on the main connection's database; null when it cannot be opened.
  TFDConnection* LogConnection();

  // Trace rows of an open log batch.
  struct RLogRow {
    QDateTime Time;
    QString Description;
    int UserID;
    QString Method, OldValue, NewValue;
  };
  int fLogBatchDepth = 0;
  QList<RLogRow> fPendingLog;
  QList<RLogRow> fUnitLog;  // written into a save unit that has not committed yet
  // Writes the rows in one transaction of the log connection; false (rows lost) when that failed.
  bool WriteLogRows(const QList<RLogRow>& rows);
  // Inserts the rows on db in its current transaction; throws EDatabaseError.
  static void InsertLogRows(const QSqlDatabase& db, const QList<RLogRow>& rows);

public:

  // --- Data-module refresh services (MainUnitData.cpp) ---
  // Commits the main transaction (and opens the next); an error goes to the standard error display.
  void OpenAllTables();
  // Reads the current product row again so that screens see quantities other code changed.
  void Refresf_Product_Qty();
  // Commits, then re-reads every open shared table data set in a fixed order; a database error ends the
  // refresh silently. Skipped after the commit on the partner edition unless its sync is forced.
  // Product template import (menu "Products" under "Import") and the duplicate clean-up it ends with.
  bool Import_ProductFile(const QString& pFileName, bool pForceDelete);
  void RemoveProductDups();
  void Importproducts1Click();
  void RefreshAllTables();

  // --- Registry settings, paths, files and settings accessors (MainUnitSettings.cpp) ---
  // Signed-in user and the user who granted the last right; Clear_User forgets both.
  int The_UserID = 0;
  int The_User_GrantAccess = 0;
  // System owner of the branding: "quelto" here, "norvique" on the partner edition.
  QString gSystemOwner = QStringLiteral("quelto");
  // Settings the start-up copies from the registry; Set_GlobalSetting reads them again.
  bool BtnInterfaceImage = false;
  bool UseFingerPrint = false;
  bool Use_Client_FingerPrint = false;
  bool ShowKeyPad = false;
  QString Frames = QStringLiteral("no");
  bool start_POS = false;
  bool FlagForTilMode = true;
  int SlipNumber = 1;
  bool Ask_Flag = false;
  bool ShowScanBarcode = true;
  bool StockLow_B = false;

  // Registry key "CR": every read opens the key, reads one value with its default from
  // RegistrySettings.h and closes it, so it sees what any screen wrote a moment earlier.
  bool GetBool_RegInfo(const QString& ans1, const QString& ans2, bool ADefaultValue) const;
  bool CReg_Global(const QString& pSection, const QString& pItem, bool pDefault) const;
  bool WriteBool_RegInfo(const QString& ans1, const QString& ans2, bool AValue);
  bool StockTakeShowInStock() const;
  bool HideLoyaltyKeyPad() const;
  bool ForceStocktake() const;
  bool PrintCancelOrder() const;
  bool ForceUserCashupClockOut() const;
  bool DisableBackup() const;
  bool LoyaltyPrompt() const;
  bool ForceTenderAmount() const;
  bool DisableCheque() const;
  bool DisableZapper() const;
  bool DisableAccount() const;
  bool DisableCash() const;
  bool DisableCard() const;
  bool DisableVoucher() const;
  bool DisableEFT() const;
  bool DisableSnapscan() const;
  bool DisableCashGuard() const;
  bool DisableUserTender() const;
  bool DisableRoomCharge() const;
  bool MTCChange() const;
  bool CloseAddProduct() const;
  int Buttons_GetPage() const;
  QString Buttons_GetName() const;
  void Buttons_SetName(const QString& pName);
  bool Buttons_Upsell_AutoRefresh() const;
  bool Buttons_UpsellHomeScreen() const;
  bool KDS_CustDisplay(const QString& pKDSNumber) const;
  bool SelectSimpleView() const;
  bool SimpleView() const;
  bool TenderPriceUpdate() const;
  bool RoundUpCreditOnly() const;
  bool RoundUp() const;
  bool CashOnlyRounding() const;
  bool ForceLoyalty() const;
  bool EnableMoneyDrop() const;
  bool TipPrompt() const;
  bool Prevent_Tip() const;
  bool PreventPricePrompt() const;
  bool TakeOutOption() const;
  bool PerKg_InGrams() const;
  bool ShowTara_PerKg() const;
  bool AutoClose_PerKg() const;
  bool Print_ClientPayout() const;
  QString Read_Interswitch_Port() const;
  void SaveStockOrderBy(int pIndex);
  int ReadStockOrderBy() const;
  void SendStockTake(bool pFlag);
  bool ReadSendStockTake() const;
  void SaveClientLinkSearchIndex(int pIndex);
  int ReadClientLinkSearchIndex() const;
  bool SMSCustomerOrder() const;
  bool SMSCustomerTotal() const;
  bool RewardTenderCheck() const;
  bool ModTapNext() const;
  bool TillUserPasswordCheck() const;
  bool DefaultPrintKitchen() const;
  bool KitchenPrompt() const;
  bool KitchenPromptForce() const;
  bool VoskClientSearch() const;
  bool BT_AutoUpload() const;
  bool BT_ImportUsers() const;
  bool BT_ImportYourInfo() const;
  bool Read_AutoSync() const;
  int Read_4CustProdName() const;
  QString InvoiceHeader() const;
  bool ForceVoskSync() const;
  // Forgets the signed-in and the granting user unless "AskForPass" is on.
  void Clear_User();

  // Terminal identity (registry and files/settings.ini).
  // The signed-in user's own cash register when set, else this till's number (registry, then the file).
  int Read_CReg_ID();
  // This till's own number, whoever is signed in: the registry's, else the settings file's.
  int Read_Till_CReg_ID() const;
  void Set_CReg_ID(int AnsID, const QString& pLocationName);
  void Warn_CregID();
  // This till's stock location in upper case; "MAIN STORE" when none is set.
  QString Read_CRegLocation() const;
  QString Get_LabelPrinter() const;
  void Set_LabelPrinter(const QString& pPrinter);
  QString GetLabelFile() const;
  QString GetLabelListFile() const;
  void Set_LabelFile(const QString& pLabel);
  void Set_LabelListFile(const QString& pLabel);
  // This till's card-terminal and cash-recycler settings (pos/fiscal/PaymentDeviceSettings.h), read from
  // files/settings.ini at every call.
  void Set_InnerTerminal(const QString& pTerminal, const QString& pPOS, bool pActive, bool pTestMode,
                         bool pCashBackDefault);
  bool Get_InnerTerminal_Active() const;
  QString Get_InnerTerminal() const;
  QString Get_TJ_POS() const;
  bool Get_InnerTerminal_TestMode() const;
  bool Get_InnerCashBackDefault() const;
  bool Is_CashGuard_Terminal_Active() const;
  bool Is_CashGuard_Overpay_Active() const;
  void Set_CashGuard_Terminal_Active(bool pActive);
  void Set_CashGuard_Terminal_OverPay(bool pActive);
  // "OnScreenCredits" of "General": removing a sent line leaves a credit line on the screen. Needs no
  // main form.
  static bool DisplayOnScreenCredits();
  static void Set_DisplayOnScreenCredits(bool pFlag);

  // Paths and files.
  // Makes sure temp/, files/ and files/settings.ini exist; "ip" or "port" of the cloud server, else "".
  QString LoadPath(const QString& ans);
  QString GetCurrentDBPath() const;
  QString GetServerPath() const;
  void SetServerPath(const QString& pPath);
  // Full path of `pFileName` in today's accounting export folder; "" when the folder cannot be made.
  QString ExportAccountingFiles(const QString& pFileName, bool pDeleteFolder);
  // True when a TCP connection to the service opens within 4 s.
  bool IsServerReachable(const QString& pHost, int pPort) const;
  // Shows the text in the status bar of the cloud sync window when that window is open.
  void SetSyncStatusText(const QString& pText);
  void ZipMaster1Tick();

  // One-value settings of the main form.
  int Read_FinYear() const;
  void Write_FinYear(int pYear);
  int Read_FinMonth() const;
  void Write_FinMonth(int pMonth);
  QString Get_Slip_Logo() const;
  QString GetScalePath() const;
  void SaveScalePath(const QString& pPath);
  bool GetReturnGoods() const;
  bool GetNoCharge() const;
  bool GetNoChargeSticky() const;
  bool ScanQtySticky() const;
  void CellLength(int& pLower, int& pUpper) const;
  QString Read_Q2B_Description() const;
  bool ShowCountColumns() const;
  void SaveShowCountColumns(bool pFlag);
  bool QtyAdjuFromLocation() const;
  bool SendOrderNewSale() const;
  bool ValidCellNumber(const QString& Input) const;
  // Lists the products whose cost plus VAT is above retail in files/CostMoreThanRetail.csv and opens it;
  // true when none is listed.
  bool CheckProducts();

  // Global settings file: applies the lines of this branch to the company row and the registry, then
  // reads the start-up settings again. False when the file or the branch identifier is missing.
  bool Set_GlobalSetting(const QString& pFile);
  void ReadGlobalSettings1Click();

  // --- Back-office main menu and its maintenance commands (MainUnitMenu.cpp, MainUnitMaintenance.cpp) ---
  // Fills MainMenu; each item is a QAction named after its handler without "Click" ("RandomFix1").
  void BuildMainMenu();
  // The menu item of that name; nullptr when there is none.
  QAction* MenuAction(const QString& pName) const;
  void CheckforUpdates1Click();
  void ReadGlobalSettingsMenuClick();  // "Read Global Settings": right and confirmation first
  void OnlineQueltoMobile1Click();
  void KDSTest1Click();
  void RandomFix1Click();
  void RandomFix21Click();  // "Encrypt"
  void Decrypt1Click();
  void Exit1Click();
  void ViewInvoices1Click();
  void Graphs1Click();
  void Moneycount1Click();
  // Locked-till codes of the cash-up's own menu items.
  void Audittrails1Click();
  void MoneyCountAfterAccess();
  void Calculator1Click();
  void AddEditstock1Click();
  void Manufacture1Click();
  void Process1Click();
  void Stocksold1Click();
  void Editstockcode1Click();
  void S1Click();
  void Viewmonthendtotals1Click();
  void Show_MonthEndTotals();
  // The month-end stock valuation of the books for the month of pDate: marks the month's earlier
  // MONTHLYBALANCE rows replaced and writes new ones. The books are not in this version: it says so and
  // answers false.
  virtual bool DoMonthEND(const QDateTime& pDate);
  void Cashflow1Click();
  void Profitlost1Click();
  void Viewall1Click();
  void Addclient1Click();
  void Staff2Click();
  void Setup2Click();
  void ClockIN1Click();
  void Viewall2Click();
  void Frameworkout2Click();
  void SundrelLabels1Click();
  void Viewlabellist1Click();
  void Savedreports1Click();
  void Help2Click();
  void Printoptions1Click();
  void Programoptions1Click();
  void QueltoHome1Click();
  void OnlineHelp1Click();
  void About1Click();
  // Screens of later versions: the purchase order's "Create" page and the attendance screen (also opened
  // by the attendance timer at start).
  void Create1Click();
  virtual void Attendance1Click();
  // Opens fTerms: a web page (http or https) in the browser or a document file of the program folder in its
  // viewer; anything else, a program above all, is refused with a message.
  void UserAgreement1Click();
  void SayHello1Click();
  // Re-aligns the table generators with their highest keys (list 1); a failure is logged, not shown.
  void ResetGENs1Click();
  // The entry line that takes the calculator's answer ("Goods_Cost", "PO_cost", ...); empty: none.
  QString Cal_Focus;
  // Set while the first kitchen display's sender runs; "KDS Test" then sends nothing.
  bool g_KDS_Orders_Thread_Running_1 = false;
  // Where "KDS Test" sends its sample order: a kitchen display on this computer.
  QString KDSTestAddress = QStringLiteral("127.0.0.1");
  QString KDSTestPort = QStringLiteral("209");
  // The sample order of "KDS Test" in the kitchen-order JSON format.
  static QString KDSTestOrder();

private:
  // The screen pattern: the right (0: none), the screen, then forgetting the user and the lock panel.
  bool MenuScreen(int pRight, const QString& pScreen, bool pClear, bool pInfoPanel);
  // Right 22 and a Yes to pQuestion; false stops the command.
  bool ConfirmMaintenance(const QString& pQuestion);
  void RunNameScramble(bool pEncrypt);

public:
  // --- Supplier statement dates, ageing periods and the till's clock check
  // (pos/stockservices/MainUnitStatements.cpp) ---
  // Stores the day of the month of ST_Day as the supplier's statement day; nothing for an unknown supplier.
  void Save_stDate_supplier(int SID, const QDateTime& ST_Day);
  // The supplier's next statement date (pos/stockservices/StatementDates.h); today for an unknown supplier.
  QDate get_stDate_supplier(int SID);
  // The dates of ageing period Acc_Days (0, 30, .. 150 days) at statement date StDate, the oldest reaching
  // back to System_StartDate; any other value gives the zero date to StDate.
  void Get_Period_Date(int Acc_Days, const QDate& StDate, QDate& S_Date, QDate& E_Date);
  // False, logged and told, when this till's last shift ended at or after the clock's now.
  bool GetfloatDate();

  // --- Fuel settlement and card-terminal settings (pos/stockservices/MainUnitFuel.cpp) ---
  // Tells the forecourt controller that transaction pTranID is paid and returns at once; the controller's
  // answer is recorded on the transaction's INT_FUEL row when the worker ends: "complete" only when the
  // controller settled that transaction, else "fail" with the answer or error (logged), to be settled
  // again. A port that is no number throws platform::Exception and starts nothing.
  void SettleFuel(const QString& pTranID);
  // The program-wide reference to the running forecourt requests: the settlements, one worker each, and
  // the fuel pumps screen's request, which starts only while this is empty.
  QList<QPointer<T_Forecourt_Interface>> fForecourt_Interfaces;
  // Fills fInnerAuth and this till's card-terminal flag from the program settings. pInnerStaticIP is not
  // used: the host text says "local" or gives the address.
  void SetInnerValue(const QString& pIntegrationType, const QString& pMerchant_Inner, const QString& pTerminal,
                     const QString& pInnerHost, bool pInnerActive, bool pInnerStaticIP, bool pInnerLog,
                     bool pTenderDefault, bool pOverrideRPrompt, bool pTestMode, bool pCashBack,
                     const QString& pCashBackLimit, int pTimeOut, const QString& pPort, const QString& pPos,
                     const QString& pStore, const QString& pChain);

  // --- Card payment at the till (pos/fiscal/MainUnitEFT.cpp) ---
  // One card payment, refund or cash back on the store's terminal: true when approved, with the approved
  // amount in pTenderAmount and the outcome in pMessage. Every attempt past the amount checks leaves an
  // INT_RECEIPT row and prints merchant and customer copies, or a "CANCEL" slip. A second call while a
  // transaction runs is refused. A charged card stays approved when its row or print fails (logged, said).
  bool DoEFTPayment(int pOpentableID, const QDateTime& pInvDate, platform::Currency pAmount,
                    platform::Currency pPOSCashBack, const QString& pInvoiceNumber, const QString& pType,
                    QString& pMessage, platform::Currency& pTenderAmount, QWidget* pSender = nullptr);
  // The sale's newest card receipt (of that merchant reference, when one is given) on the "slip_p" printer,
  // or in a preview. Throws platform::Exception when no slip printer is set up.
  void PrintEFTReceipt(const QString& pCopy, int pOpentableID, const QString& pMerchantRef, bool pPrint);
  QString fEFTCopy_Title;
  // --- Payment reference and clock-out commands (pos/fiscal/MainUnitReference.cpp) ---
  // "Enter reference number": the trimmed reference, or empty when cancelled, blank, or already on a
  // payment of another sale than pOTID (0 refuses every used reference).
  QString GetpaymentReference(const QString& pValue, int pOTID);
  void RunAutoClockOut1Click();  // "Clock out all staff", right 14
  void Runautoclockout2Click();  // "Run auto clock out"
  // --- SMS and invoice e-mail through the cloud service (pos/fiscal/InvoiceNotify.cpp) ---
  void Send_SMSNotify(const QString& pTranType, const QString& pCellNumber, const QString& pClientName,
                      const QString& pClientID, const QString& pSms);
  void SendInv_Email(const QString& pFileToSend1, const QString& pUserEmail, const QString& pSMS,
                     const QString& pClientName, const QString& pClientID, const QString& pInsertComment,
                     const QString& pInvoiceID, const QDateTime& pInvoiceDate, platform::Currency pAmountDue,
                     bool pIncludeMeInMail);

  // --- Switches and look-ups (pos/stockservices/MainUnitSwitches.cpp) ---
  // True when cloud sync speaks version 2: "Vosk_Sync_Version_2" is "V2", and not on the partner edition
  // unless its sync is forced.
  bool Do_Sync_V_2() const;
  // "Zero" of "CReg": the sales screen removes an open sale with a zero total and no payments or lines.
  bool ForceZeroRemove() const;
  // With askFlak, asks whether the A4 invoice is a tax or a PROFORMA invoice and sets its title.
  void AskForInv_Title(bool askFlak, TinvoiceA4& pInvoice);
  // The user's e-mail address; empty for an unknown user.
  QString UserEmail(int UID);

private:
  void Forecourt_InterfaceTerminate(T_Forecourt_Interface& pWorker);

public:
  // --- Product entry services (MainUnitEntry.cpp) ---
  // The value and kind ("weight", else a price) embedded in the last scanned barcode; 0 when none.
  platform::Currency Barcode_Price;
  QString Barcode_Type = QStringLiteral("price");
  // The product's item code: its "Stock C" code, else "Part N", "Bar C" or "Cost C"; empty when none.
  QString getStockCode(int ans2);
  // Time and date windows of specials; the bounds lie outside (pos/stockservices/TimeWindows.h).
  bool Check_Time_InWindow(const QTime& Start_Time, const QTime& The_Time, const QTime& End_Time) const;
  bool Check_Date_In_Window(const QDate& S_Date, const QDate& E_Date, const QDate& The_Date, const QTime& Start_Time,
                            const QTime& End_Time, const QTime& The_Time) const;
  // False when the cost lies more than 0.1 above the retail price (without VAT when VAT is "yes"); a
  // retail price of 0 always passes. With pPrompt a refusal is shown.
  bool Retail_biggerCost(double Retail, double cost, const QString& VAT, bool pPrompt) const;
  // "ClientOverrideMaxDisc" of "CReg": a client's discount may pass the product's maximum.
  bool ClientOverrideMaxDisc() const;

  // --- Item codes and the scan tab (MainUnitEntry.cpp) ---
  // Adds or replaces (OldBar) one code of product SP_ID: trimmed, upper case, once per product and kind;
  // a code another row holds is refused, or asked about with "DuplicateItemCodes" on (cost codes repeat
  // freely). Commits.
  void Store_BarCode(const QString& OldBar, const QString& TheBarcode, const QString& B_Type, int SP_ID);
  // Deletes one code of the product after a question; true when one was deleted. Does not commit.
  bool Remove_BarCode(const QString& B_Type, int DP_ID, const QString& pBarcode);
  // The product-code part of a barcode with an embedded price or weight (empty when it is none); the
  // value goes into BarcodePrice and its kind into BarcodeType. A value that is no number is shown.
  QString Get_BarcodePrice(QString& BarcodeType, platform::Currency& BarcodePrice, const QString& Barcode,
                           bool secondTry);
  // "EscCancel" of "CReg": Esc on the scan tab drops the sale's unsaved mark.
  bool CanselEsc() const;

  // --- Stock postings, stock sheets, costs and audit rows (pos/stockservices/MainUnitStock*.cpp) ---
  // Each writes on the main transaction as the caller left it and commits nothing: a screen puts its own
  // stock change and these calls in one RunWriteUnit, so that all of it commits or none of it does.
  // Database errors reach the caller. The services of pos/stockservices/StockServices.h, for the
  // signed-in user on the store connection.
  stock::TStockServices& StockServices();
  // One movement line on sheet STID (pUpdate: the sheet's line of the product, pTQTYID when 1 or more, is
  // updated when there is one). ListOnlyOne has no effect.
  bool TrackQTYUpdate(double QTY, double QTYT, double oldQ, double oldQT, double QTYVar, int TPID, int STID,
                      int pTQTYID, const QString& PNAME, const QString& PCat, const QString& BarCOde,
                      const QString& RetailString, platform::Currency CPriec, platform::Currency CostN,
                      platform::Currency CostP, platform::Currency ProdCostOld, platform::Currency ProdCostNew,
                      platform::Currency ProdRetailOld, platform::Currency ProdRetailNew, bool PriceUpdate,
                      bool ListOnlyOne, const QString& pVAT, int pOTID, double pQTY_SINGLE, double pQTY_PACK,
                      double pQTY_CASE, double pQTY_PALLET, const QString& pNotes, bool pUpdate);
  // The products linked to pProductIDBeingUpdated follow its signed change pQtySold, each with a line.
  void Make_Update_Product_Qty(int pOpentable_ID, int pProductIDBeingUpdated, double pQtySold,
                               const QString& pLocationQtyAdjust, int pSTID, int pTQTYID, const QString& pNotes);
  double GetStockLocQty(const QString& pLocation, int pPID);
  // The quantity-history window of a product.
  void Get_Prod_Quantities(int PID);
  // The "Qty in stock" window; says it is not available in this version until the stock counts have it.
  virtual void ShowQtyForm(int pPID);
  int Get_StockTake_ID(const QString& pType, const QString& pStatus, const QString& ans,
                       const QString& pFromLocation, const QString& pToLocation, const QString& pOutLocation,
                       const QString& pDescription, bool pIsTemplate, int pReplaceSTID);
  // pStockTakeDate is not used.
  bool CanEdit_StockTake(int pSTID, const QDateTime& pStockTakeDate, const QString& pFromLoc, const QString& pToLoc,
                         const QString& pOutLoc, bool pUpdateLoc, const QString& pSTOCKTAKE_TYPE,
                         const QString& pDescription);
  bool Add_PID_To_StockTake(int pPID, const QString& pProductName, double pQuantity, int pSTID,
                            const QDateTime& pStockTakeDate, const QString& pLocation, bool pGetQty, bool pForceNew,
                            bool pUserSet, bool pAddQty);
  // Puts the grid's selected products on the sheet (after a question with pPrompt), in one write unit of
  // its own; products already on it stay as they are. False when no row is selected or the unit failed
  // (shown); true otherwise, also when the sheet may not be edited or the answer was No.
  bool Add_DbGridToStockTake(bool pPrompt, TDBGrid* pDBGrid, int pSTID, const QDateTime& pStockTakeDate,
                             const QString& pLocation, bool pGetQty, const QString& pNotes, bool pStockTakeNoQty);
  // Rolls the product's new cost through its links and modifier options. A product left costing more
  // than its retail price is warned about once the screen's work is done, not while its rows are held.
  void Make_Update_Product_Cost(int pProductIDBeingUpdated, platform::Currency pNewCostPrice);
  void Update_Mod_Cost(int pProdID, platform::Currency pCost);
  // The modifier file import: not available in this version (says so).
  void Import_Modifier(const QString& pFileName);
  // The product notes and descriptions import: not available in this version (says so).
  void Import_Product_Notes(const QString& pFileName);
  // False when the cost lies more than 0.1 above the retail price (without VAT for pVat "yes"); a retail
  // price of 0 always passes. With pPrompt a refusal is shown.
  bool PriceCheck(const QString& pName, double pCost, double pRetail, const QString& pVat, bool pPrompt);
  // The price column stock is valued at.
  QString Get_Costing_Selling_Field() const { return QStringLiteral("RETAILPRICE"); }
  void Track_Product(int PID, int SID, const QString& pTranType, const QString& pNewName);
  void TrackInvoice(int GID, bool Replace);
  // Copies of a framing job's detail row, of one of its mounts and of one of its price-list lines, kept
  // before the row is deleted or overwritten; nothing when the id names no row.
  void TrackFDetail(int pOrderNumID);
  void TrackFMount(int pMountID);
  void TrackFPriceL(int pPList);

  // --- Stock valuation and stock-holding snapshots (pos/stockservices/MainUnitStockValue.cpp) ---
  // The stock total (products without links, own and location quantities) valued at cost and at the price
  // column pSellingPrice ("RETAILPRICE", "WHOLESALE" or "OTHER"). Database errors reach the caller.
  stock::RStockValue CostSellingInStock(const QString& pSellingPrice);
  // The quantities-used query of the stock reports (parameters SDate and EDate).
  QString Get_Sold_Inc_Mod_Recipe() const;
  // The snapshots of a period to the accounting export file; asks for the period unless pUseDates.
  void ExportStockHolding(bool pUseDates, const QDateTime& pStartDate, const QDateTime& pEndDate);

  // --- Price, markup and profit arithmetic (pos/stockservices/MainUnitStockPrices.cpp) ---
  // The rules of pos/stockservices/PriceArithmetic.h with this store's three tax rates and, where it
  // counts, the company's VAT registration (company field "VATReg").
  double GetDiscountP_excl(double cost, double Disc, double Qty) const;
  double AddPerP(platform::Currency Retail, double Per, int Qty) const;
  QString Get_Markup(double Retail_P, double Cost_P, const QString& Has_VAT);
  QString Get_Cost(platform::Currency Retail_P, platform::Currency Mark_up, const QString& Has_VAT) const;
  // A discount text that is no number throws platform::Exception.
  void SetProfitEdit(QString& ProfAns, QString& ProfPerAns, const QString& Has_Vat, const QString& Disc_S,
                     double Retail_P, double Cost_P);
  // The made products with their profit; its one parameter is the VAT percentage (Per_Vat).
  QString Get_Make_Q_SQL() const;
  // True when the company field "VATReg" is "yes".
  bool CompanyVatRegistered();
  // The company costs its stock at average cost (company field "USE_AVGCOST").
  bool Use_AvgCost();

private:
  std::shared_ptr<stock::TStockServices> fStockServices;
  const void* fStockServicesConnection = nullptr;
  QStringList fCostWarnings;
  void ShowCostWarnings();

public:
  // --- Low-stock settings and the quantity in stock (pos/stockservices/MainUnitLowStock.cpp) ---
  // QLOWWARNING := YesAns on every product selected in the grid (its data set's "ProductID"), after right
  // 40, in one write unit; "Product not found!" once per product gone. False when nothing was written
  // (refused, nothing selected, or a failure, which is shown).
  bool set_QLow(TDBGrid* pDbGrid, const QString& YesAns);
  bool set_QLow(const QList<int>& pSelectedProducts, const QString& YesAns);
  // The low-stock level of the data set's current product, with its warning on; committed. Nothing (and
  // no commit) for an empty data set or product 0.
  bool set_QLowIndi(TClientDataSet* DSet, double QtyAns);
  bool set_QLowIndi(int pProductID, double QtyAns);
  // The product's quantity in stock after a refresh; 0 when it does not exist.
  double Get_QTY_IN_Stock(int QPID);

  // --- A product's count and its serial numbers (pos/stockservices/MainUnitQtyInStock.cpp) ---
  // Asks for the product's count in the stock adjustment dialog (after right 34) and books it on the
  // chosen sheet as its difference from the quantity the dialog showed, with its linked products and
  // batch quantities, in one write unit. ASTID preselects a sheet (-1: none); AUnlock starts with
  // "Update Item Count" enabled. True when a count was booked.
  bool SetQTYInStock(int PP_ID, int ASTID, bool AUnlock);
  // The variance of one count of product pProductID at its cost price; ans is its barcode, else its
  // first code of any kind, else empty.
  void CalculateQtyVar(int pProductID, double QtyToSetTo, double QtyItWas, double& PCostPrice, double& CostN,
                       double& CostP, double& QTYVar, QString& ans);
  // A serial number of product PID (or, when it has that serial already, the offer to change it), and a
  // change of link SNID (or the offer to add it for gSerialProductID when it is gone). Each commits on
  // its own; serial and invoice numbers are stored in capitals.
  void Add_SN(const QString& SN_Ans, const QString& GInv_Ans, const QString& TInv_Ans, int PID);
  void Edit_SN(const QString& SN_Ans, const QString& GInv_Ans, const QString& TInv_Ans, int SNID);
  // The product of the serial-number list's current row, for Edit_SN's offer to add.
  int gSerialProductID = 0;
  // --- Production runs and purchase-order links (pos/stockservices/MainUnitManufacture.cpp) ---
  // Writes run pManNumber as "pending" with its lines from the formula lines, on the main transaction as
  // the caller left it; commits nothing. Returns an empty text; database errors reach the caller.
  QString UpdateManufactureTables(TDataSet* pFrom_BOM, const QString& pManNumber, int pPID, int pFormID,
                                  const QString& pFormName, const QString& pNotes, const QString& pDescription,
                                  bool pMultipleItems, double pProduceCost, double pProduceQuantiy, double pGPT,
                                  double pMarkupT, double pValueT);
  // Produces run pManNumber from its lines: the questions (pPrompt) and the checks that only read come
  // first, then the sheet, the run, the bookings and the new products of a unique run in one write unit.
  // True when produced; a refusal or a failed unit (told) leaves everything as it was.
  bool ManufactureItem(const QString& pProductName, double pRetailPrice, double pUnitCost, int p_PID,
                       TDataSet* pFormula, double pProduceQuantiy, bool pMultipleItems, bool pMultipleUnique,
                       const QString& pManNumber, const QString& pMemo, const QString& pManDesc,
                       bool pUpdateItemCost, double pProduceCost, double pGPT, double pMarkupT, double pValueT,
                       bool pPrompt);
  // The same run inside a unit the caller holds (a sale's final save): its writes join the caller's, and
  // a failure throws for the caller to roll back.
  bool ManufactureItemInUnit(const QString& pProductName, double pRetailPrice, double pUnitCost, int p_PID,
                             TDataSet* pFormula, double pProduceQuantiy, bool pMultipleItems, bool pMultipleUnique,
                             const QString& pManNumber, const QString& pMemo, const QString& pManDesc,
                             bool pUpdateItemCost, double pProduceCost, double pGPT, double pMarkupT,
                             double pValueT, bool pPrompt);
  // Link a purchase order to a run, or remove the link, after asking for both numbers (starting with
  // these); each in one write unit.
  void Add_PO_Link(const QString& pPONumber, const QString& pManNumber);
  void Del_PO_Link(const QString& pPONumber, const QString& pManNumber);

protected:
  void FormShow() override;

private:
  bool fStartedUp = false;
  // Start-up steps after the connection; false when the start-up stops there.
  bool StartUpConnect();
  void StartUpAfterVersionCheck();
  bool CompanyRowCheck();
  void ShowWelcome(const QString& pFirstLine);
  void EnsurePlaceholderRows();
  void EnsureMiscellaneousCategory();
  void SyncLogHousekeeping();
  void StartTimers();
  void HandOverToDataManager();
  void CloseSplash();
  QTimer* NewTimer(const char* pName, int pInterval);

public:
  // --- The label list, price categories and tax-class categories (pos/stockservices/MainUnitLabels.cpp) ---
  // Puts the product on the label print list, replacing the entry of the same name (ignoring case), in
  // one write unit; false (told) when the entry was not written.
  bool Add_to_LabelList(const QString& PName, const QString& Cat, const QString& Icode, const QString& Scode,
                        const QString& Bcode, const QString& Ccode, const QString& Retail, const QString& WHOLESALE,
                        const QString& OTHER);
  // Fills the box with the names of the price categories in number order.
  void SetPriceCat(QComboBox* B_Box);
  // The product category for tax-authority class pValue, made under "MAIN" when the class is known and no
  // category has it; pCatName (or the code) when nothing better is found or the store cannot be written.
  QString GetSetCategory(const QString& pCatName, const QString& pValue);

  // --- Product codes and shelf labels (pos/stockservices/MainUnitProductLabels.cpp) ---
  // The product's first code of that type; empty when it has none.
  QString Get_Prod_Barcode_Type(int pID, const QString& pBarType);
  // The code a label shows when no type is asked ("Stock C", "Part N", "Cost C", then "Bar C").
  QString Get_Prod_Barcode(int pID);
  // Prints labels of the grid's current row (no selection, or pqPromt: the count asked) or of its
  // selected rows (one each, or with pSelected_Quantiy each row's quantity) through the printing library.
  void PrintProductLabel(const QString& pBarcodeType, const stock::RLabelGrid& pDBGrid, bool pqPromt,
                         bool pSelected_Quantiy);
  // Loads the printing library for this one call and hands it the labels; false (told) when the library
  // or its export is missing.
  bool Run_Print_db_Labels(const QString& pPrinter, const QString& pLabelFile, const QString& pJson);

  // --- Deleting, merging and re-linking products (pos/stockservices/MainUnitProductRemoval.cpp) ---
  // Removes the product's link to supplier FromS_ID (0: its first supplier) after the refusal checks and,
  // with Promp_del, a question; the product itself goes, with its audit row and its own rows, once no
  // link is left (a product without a name goes at once). One write unit; true when a link or the product
  // was removed. A failed unit is shown and changes nothing.
  bool del_prod(int P_ID, int FromS_ID, bool Promp_del);
  // Product pMergID disappears into pIntID: its buttons, modifiers, recipe rows, item codes and the like
  // point to pIntID, its own rows go with it and its deletion is audited. Its stock is not carried over.
  // One write unit; merging a product into itself, or into a product that is not there, is refused.
  void MergeProduct(int pMergID, int pIntID);
  // The product's first supplier that exists; 0 when it has none. Database errors reach the caller.
  int getsupplier(int PID);
  // Links the product to a further supplier.
  void Trans_prod(int PID);
  // The "Link Product to Supplier" dialog; says it is not available in this version.
  virtual void ShowTransferForm(int pTPID, int pTSID);

  // --- Vetro loyalty at the till (pos/payments/MainUnitVetro.cpp) ---
  // The summary lines the slip prints.
  struct RVetroBalances {
    QString comment, earned, redeem, balance;
  };
  // What the open sale holds of Vetro; a new sale starts from an empty one. Money in Currency: ten crowns
  // are one unit.
  struct RVetroSale {
    QString gVetroLoyaltyCell;                // the cell number the sale's requests use
    QString gVetroLoyaltyMember;              // cell number of the member last answered; empty: none known
    platform::Currency gVetroRedeem_Points;   // money value of the crowns chosen for redemption
    platform::Currency gVetroRedeem_Points_Bal;  // money value of the member's balance, cut to cents
    platform::Currency gVetroRedeemVoucher;   // value of the redeemed voucher
    QString gVetroVoucherCode;
    QString gVetroToken;                      // id of the last earn or points redemption
    RVetroBalances gVetroSlipBalances;
    bool gVetroBussy = false;                 // a request started here has not been handled yet
    bool gVetroLoyaltySuccess = false;        // the Vetro steps of the tender have not failed
  };
  RVetroSale fVetroSale;
  QString& gVetroLoyaltyCell = fVetroSale.gVetroLoyaltyCell;
  QString& gVetroLoyaltyMember = fVetroSale.gVetroLoyaltyMember;
  platform::Currency& gVetroRedeem_Points = fVetroSale.gVetroRedeem_Points;
  platform::Currency& gVetroRedeem_Points_Bal = fVetroSale.gVetroRedeem_Points_Bal;
  platform::Currency& gVetroRedeemVoucher = fVetroSale.gVetroRedeemVoucher;
  QString& gVetroVoucherCode = fVetroSale.gVetroVoucherCode;
  QString& gVetroToken = fVetroSale.gVetroToken;
  RVetroBalances& gVetroSlipBalances = fVetroSale.gVetroSlipBalances;
  bool& gVetroBussy = fVetroSale.gVetroBussy;
  bool& gVetroLoyaltySuccess = fVetroSale.gVetroLoyaltySuccess;
  // The request the till started last (null once it has ended).
  QPointer<T_Loyalty_Vetro> fVetroThread;
  // Each starts one request whose answer VetroThreadTerminate takes; see the .cpp for when they do nothing.
  void VetroLoyalty_GetMember(const QString& pCellNumber);
  void VetroLoyalty_Reg(const QString& pCellNumber, const QString& pFName, const QString& pLastName);
  void VetroLoyalty_Voucher(const QString& pCellNumber, const QString& pVoucherCode);
  // True when the redemption was started.
  bool VetroLoyalty_RedeemPoints(const QString& pCellNumber);
  void VetroLoyalty_EarnPoints(const QString& pCellNumber);
  // Cancels a redeemed voucher; its reply is not used.
  void VetroCancelVoucher(const QString& pVoucherCode);
  // Confirms a pending earn or redemption ("vetro_redeem_voucher": a voucher); an empty token clears
  // gVetroBussy and starts nothing.
  void Do_Loyalty_Confirm(const QString& pToken, const QString& pType);
  // Puts the voucher (pVoucher) or the crowns chosen on the sale as a discount line.
  void ApplyVetroLoyalty_Vetro(bool pDoChecks, platform::Currency pAmount, bool pVoucher);
  // The open sale's lines for a request; order totals gross of the loyalty lines with pGross.
  void VetroLoyalty_BuildPOSItems(T_Loyalty_POS_Items& pItems, bool pGross) const;
  void VetroThreadTerminate(T_Loyalty_Vetro& pSender);
  // The "saved" rows of a save point of sale pOpentableID, on the save point's transaction.
  void VetroLoyalty_SavedRows(const QSqlDatabase& db, int pOpentableID) const;

private:
  void VetroStart(const QString& pKind, const R_Member& pMember, const T_Loyalty_POS_Items& pItems, bool pHandled);

public:
  // --- Infinity loyalty at the till (pos/payments/MainUnitInfinity.cpp) ---
  // What the open sale holds of Infinity; a new sale starts from an empty one.
  struct RInfinitySale {
    bool gInfinitySuccess = false;    // outcome of the last request
    RInfinityBalances gInfinitySlip;  // comment: the Infinity text the slip prints while that succeeded
    QString gInfinityToken;           // security token of the last successful balance look-up
    QString gInfinityCard;            // card number of the current member
  };
  RInfinitySale fInfinitySale;
  bool& gInfinitySuccess = fInfinitySale.gInfinitySuccess;
  RInfinityBalances& gInfinitySlip = fInfinitySale.gInfinitySlip;
  QString& gInfinityToken = fInfinitySale.gInfinityToken;
  QString& gInfinityCard = fInfinitySale.gInfinityCard;
  bool gInfinityBussy = false;       // a request started here runs; callers wait until it is false
  double gInfinity_Redeem = 0;       // the amount the customer loyalty screen chose to redeem
  double gInfinity_Redeem_Bal = 0;   // available balance of the last successful look-up
  // The request started last (null once it has ended).
  QPointer<T_Loyalty_Infinity> gInfinityThread;
  // The starters: nothing for a blank card number, the integration off or, but for the look-up, a credit
  // note on the sales screen. The outcome arrives in Infinity_Terminate.
  void Infinity_GetMember(const QString& pSearch);
  void InfinityLoyalty_RedeemPoints(const QString& pCardNumber, double pRedeem);
  void InfinityLoyalty_EarnPoints(const QString& pCardNumber);
  void InfinityLoyalty_GiftLoad(const QString& pCardNumber, double pGiftLoad);
  // Puts the chosen Infinity amount on the sale as a discount line.
  void ApplyVetroLoyalty_Inf(bool pDoChecks, double pAmount, bool pVoucher);
  // The lines of the sale on the sales screen as the service takes them.
  void Infinity_POS_Items(T_Loyalty_Inf_POS_Items& pItems);
  void Infinity_Terminate(T_Loyalty_Infinity& pSender);
  // The day-end upload of the period's rewarded closed sales; with pPromptDate the period picker may
  // replace the period. The outcome arrives in Infinity_Terminate.
  void InfinityDayEnd(bool pPromptDate, QDateTime pStartDate, QDateTime pEndDate, int pFloatID);
  // The rewarded closed sales of the period, both sale tables (qInfinityUpload). Database errors reach
  // the caller.
  void Infinity_DayEnd_Rows(T_Loyalty_Inf_DayEnd& pRows, const QDateTime& pStartDate, const QDateTime& pEndDate,
                            int pFloatID);

private:
  R_Inf_Token_Auth Infinity_Auth() const;
  void Infinity_Start(const QString& pKind, const R_Inf_Member& pMember, const T_Loyalty_Inf_POS_Items& pItems,
                      const T_Loyalty_Inf_DayEnd& pDayEnd);

public:
  // --- ElectroLine loyalty at the till (pos/payments/MainUnitElectroLine.cpp) ---
  // What the open sale holds of ElectroLine; a new sale starts from an empty one.
  struct RElectroLineSale {
    QString gEL_LoyaltyCell;            // cell number of the current member
    REL_Slip gEL_Slip;                  // the text of the last successful request
    double gEL_RedeemVoucher_Bal = 0;   // the member's reward-voucher balance
    double gEL_Redeem_Voucher = 0;      // the reward amount chosen for the sale
    QString gEL_Voucher_Code;           // value code of the reward voucher
    bool gEL_Bussy = false;             // a request of the till is running
    bool gEL_Success = false;           // outcome of the last request of the till
  };
  RElectroLineSale fElectroLineSale;
  QString& gEL_LoyaltyCell = fElectroLineSale.gEL_LoyaltyCell;
  REL_Slip& gEL_Slip = fElectroLineSale.gEL_Slip;
  double& gEL_RedeemVoucher_Bal = fElectroLineSale.gEL_RedeemVoucher_Bal;
  double& gEL_Redeem_Voucher = fElectroLineSale.gEL_Redeem_Voucher;
  QString& gEL_Voucher_Code = fElectroLineSale.gEL_Voucher_Code;
  bool& gEL_Bussy = fElectroLineSale.gEL_Bussy;
  bool& gEL_Success = fElectroLineSale.gEL_Success;
  // The request the till started last, and the retry running (null once they have ended).
  QPointer<T_Loyalty_ElectroLine> fELThread, fELRetryThread;
  // Starts a balance inquiry; the answer arrives in EL_Terminate.
  void EL_Loyalty_GetMember(const QString& pCellNumber);
  // Start the redemption of the sale's reward lines and the sale report; nothing for an empty cell
  // number, a credit note or the integration off.
  void EL_RedeemPoints(const QString& pCellNumber);
  void EL_EarnPoints(const QString& pCellNumber);
  // Puts the reward amount on the sale as a discount line.
  void Apply_Loyalty_EL(bool pDoChecks, double pAmount, bool pVoucher);
  // The lines of the open sale, or of a stored sale, for a request of the value code.
  void EL_POS_Items(T_Loyalty_EL_POS_Items& pItems, const QString& pValueCode) const;
  void EL_StoredSaleItems(T_Loyalty_EL_POS_Items& pItems, const QString& pValueCode,
                          const QList<REL_RewardLine>& pLines) const;
  // The lines of stored sale pOpentableID (qEL_Reward): current-period tables, then permanent ones.
  static QList<REL_RewardLine> EL_RewardLines(const QSqlDatabase& db, int pOpentableID);
  void EL_Terminate(T_Loyalty_ElectroLine& pSender);
  void EL_RetryTerminate(T_Loyalty_ElectroLine& pSender);

private:
  void EL_Start(const QString& pKind, const QString& pCellNumber, const T_Loyalty_EL_POS_Items& pItems);

public:
  // --- Online orders and the Caselot marketplace (pos/orders/MainUnitCaselot.cpp) ---
  // Each starts at most one request of its kind and returns at once; the outcome is handled on the UI
  // thread when the request ends (the log rows, the Online Orders screen, a message).
  void CheckCaselot();
  void ProcessOrderUpdate(const QString& pOrderNumber, const QString& pStatus, const QString& pDelivery);
  // A call while its slot's request runs is kept, the newest per slot, and sent when the slot frees.
  void ProcessStockUpdates(const QString& pUpdateType, const TProductArray& pProductArray, const QString& pValue1,
                           const QString& pValue2, bool pPrompt);
  void ProcessStockUpdates2(const QString& pUpdateType, const TProductArray& pProductArray, const QString& pValue1,
                            const QString& pValue2, bool pPrompt);
  // The product's marketplace code (its first barcode by type), empty when it has none.
  QString GetSKU(int pID);
  // The product's quantity in stock as text, "0" when there is no such product.
  QString GetInstock(int pPID);
  QString Get_Online_Int_Name() const;
  // The Online Orders window the operations report to, made on first use unless one was set.
  TCaselotNotificationScreen& frmCaselotNotification();
  void SetCaselotNotification(std::shared_ptr<TCaselotNotificationScreen> pScreen);
  // Whether the local application server (fIP, fPort) takes a connection within 4000 ms.
  bool Reach_Server() const;
  TOrderUpdate fupdateOrder;
  bool fCaseLotIsRunning = false;   // an order poll
  bool fCaseLotIsRunning2 = false;  // an order update
  bool fCaseLotIsRunning3 = false;  // a product update
  bool fCaseLotIsRunning4 = false;  // a product update of the second slot
  bool fcaselotPrompt = false;
  QPointer<TCaselot_Thread> fCaselotThread, fCaselotThread2, fCaselotThread3, fCaselotThread4;

private:
  struct RPendingProductUpdate {
    QString UpdateType;
    TProductArray Products;
    QString Value1, Value2;
    bool Prompt = false;
  };
  void StartProductUpdate(int pSlot, const QString& pUpdateType, const TProductArray& pProductArray,
                          const QString& pValue1, const QString& pValue2, bool pPrompt);
  void ProductUpdateTerminate(int pSlot, TCaselot_Thread& pSender);
  std::optional<RPendingProductUpdate> fPendingProductUpdate[2];
  std::shared_ptr<TCaselotNotificationScreen> fCaselotNotification;

public:
  // --- Kitchen displays and order tickets (pos/documents/MainUnitKitchen.cpp) ---
  // Address and port of kitchen display 1, 2 or 3 ("Slip" "KDS_IP", "KDS_IP2", ...). An address left unset
  // is this computer's own; an empty one means the display is not used.
  QString KDS_IP(int pDisplay) const;
  QString KDS_Port(int pDisplay) const;
  // The order as one line to each display with an address, 1 to 3; nothing waits for the senders. Each
  // sender's end is told to KDS_Delivered; a display whose port is no number gets no sender and is told
  // as not delivered at once, and the other displays still get theirs. pMessage comes back empty.
  void Send_KDS_Order(const QString& pTakeOut, int pRow, bool PreviewFlag, bool ResendFlag, bool ResendFlag_Cancel,
                      const QString& pPrinter, const QString& pServerTableNum, const QString& pGet_POS_Location,
                      const QString& pServerName, const QDateTime& pTableTime, const QDateTime& pTableDate,
                      int popentable_ID_Var, const orders::TOrderBox& pOrder_Box,
                      const orders::TOrderBox& pConfirmed_Box, QString& pMessage);
  // The running bill of the sales screen's sale to display 3, when it has a line to show.
  void Send_KDS_Cust_Bill(const QString& pTakeOut, const QString& pServerTableNum, const QString& pGet_POS_Location,
                          const QString& pServerName, const QDateTime& pTableTime, const QDateTime& pTableDate,
                          int popentable_ID_Var, const QString& pTotal, QString& pMessage);
  // The end of one display's sender: which display, and how its message ended.
  struct RKDSDelivery {
    int Display = 0;
    TKdsOutcome Outcome = TKdsOutcome::NotDelivered;
    QString Reason;  // empty when delivered
  };
  std::function<void(const RKDSDelivery&)> KDS_Delivered;
  // The last sender started per display, and whether one is running.
  QPointer<TSend_KDS_Orders_Thread> gSend_KDS_Orders_Thread_1, gSend_KDS_Orders_Thread_2, gSend_KDS_Orders_Thread_3;
  bool g_KDS_Orders_Thread_Running_2 = false;
  bool g_KDS_Orders_Thread_Running_3 = false;

  // Whether tickets print through the local application server ("SendOrderViaServer"), with its port and host.
  bool GetOrderServer(int& pPort, QString& pHost) const;
  // How a ticket print ended, and where it went.
  struct ROrderPrint {
    enum class TPath { None, Server, Till };
    TPath Path = TPath::None;
    // Delivered: the server took the call, or the library printed. NotDelivered: nothing printed (the
    // reason says why). Unknown: the server had the call but its answer was lost; not printed again.
    TKdsOutcome Outcome = TKdsOutcome::NotDelivered;
    QString Reason;
  };
  // The order tickets through the local server, or through the printing library in this till when the
  // server cannot be reached or refuses the call. Times are the table's; streams are the two boxes'
  // snapshots (shared/OrderSnapshot.h). Messages of the printing side come back in pMessage.
  ROrderPrint Print_DLL_Orders(int pRow, bool PreviewFlag, bool ResendFlag, bool ResendFlag_Cancel,
                               const QString& pPrinter, const QString& pServerTableNum,
                               const QString& pGet_POS_Location, const QString& pServerName,
                               const QDateTime& pTableTime, const QDateTime& pTableDate, int popentable_ID_Var,
                               int pPatrons, const std::optional<QByteArray>& Stream_Order_Box,
                               const std::optional<QByteArray>& Stream_Confirmed_Box, const QString& pPrintTyp_Ins,
                               QString& pMessage);
  // The printing library while "freePrintDll" is off; nullptr while it is not loaded.
  std::shared_ptr<devices::DriverLibrary> fPrintDll;

public:
  // --- Stock sheets saved from a list, and the stock-holding snapshot (pos/stockservices/MainUnitSaveInStock.cpp,
  // pos/stockservices/MainUnitSnapshot.cpp) ---
  // The rows of pDBGrid as one stock sheet: pSTID, or with -1 a new sheet of type pST_Type and status pStatus
  // named pDescription and the time. The rows are copied first and written off the screen's thread in one
  // unit (all lines or none) while PBar1 (may be null) moves. False, with pStockTakeID -1, for an empty list
  // or a unit that failed (shown); rows whose product is gone are named once afterwards.
  bool Save_In_Stock(int& pStockTakeID, TDataSet& pDBGrid, QProgressBar* PBar1, const QString& pDescription,
                     const QString& pST_Type, const QString& pStatus, bool pTakeSnapShot, int pSTID, bool pUpdate);
  // Starts the stock-holding snapshot in the background; returns at once. The close is refused until every
  // snapshot started has ended.
  void Run_TheSnapshot();
  // The end of one snapshot, on the screen's thread: a failure goes to the error log; the last one to end
  // clears the running flags.
  void RunSnapshotDone(const QString& pError);
  int SnapshotsRunning() const { return fSnapshotsRunning; }
  // The last snapshot started, while it runs (the run frees itself).
  std::weak_ptr<TRunSnapshot_Thread> f_Snapshot_Thread;


public:
  // --- Stock movement queries, calculated GP fields and the e-mailed stock reports
  // (pos/stockservices/MainUnitStockReports.cpp) ---
  // Statements only: the caller binds SDate, EDate (and ProductName) and opens them. The movement list is
  // of all products when pName is empty; the sheet ids do not change it.
  QString Get_Stock_Move_Detail_Q(const QString& pName, const QString& pSTID_Adjust, const QString& pSTID_WriteOff,
                                  const QString& pSTID_Transfer, const QString& pSTID_Leftover,
                                  const QString& pSTID_Damage, const QString& pSTID_Wastage,
                                  const QString& pSTID_Consumption, const QString& pSTID_Manufacture);
  QString Get_Stock_Move_Qty();
  QString Get_Last_Stock_Move_Date();
  // The profit per unit of a price pair (the VAT taken out of a retail price "yes"), and GP its percentage.
  platform::Currency Get_GP(double& GP, double Cost, double Retail, const QString& VAT);
  // Fills "gp", "Value", "ValueRatio" and "GPRatio" of the row from its "CostPrice", "RetailPrice",
  // "VatInc" and "Quantity"; a field the row lacks is skipped.
  void QryCalculate(QSqlRecord& Qry, platform::Currency TotSell, platform::Currency TotGp);
  // The stock reports as files in the temp folder, sent through the notifications when asked; each gives
  // its file name, or empty when nothing was built.
  QString EmailStockMovement(bool pSendMail);
  QString EmailStockVariance(bool pSendMail);
  QString EmailPriceVariance(bool pSendMail);
  QString SendEmailItemsSoldA4(const QDateTime& pStartDate, const QDateTime& pEndDate, bool pSendMail);
  QString EmailStockNegatives();
  // While set (a timer, the start-up, the daily job, a silent cash-up: pos/core/Unattended.h), a screen
  // that is not in this version writes an error-log row instead of saying so.
  bool gUnattendedReports = false;
  // --- Cloud jobs: a product removed on the cloud's request, orphan sold lines and the invoice repair
  // (pos/stockservices/MainUnitCloudJobs.cpp, pos/accounting/MainUnitInvoiceRepair.cpp) ---
  // Deletes the first product of that name (any letter case) and the first of that GUID through del_prod,
  // without dialogs: what del_prod would have shown is logged, as is each deletion. Labels "Param1:" and
  // "Param2:" are dropped; a blank name or GUID looks nothing up.
  void RemoveProduct(const QString& pName, const QString& pGUID);
  // Sold lines without their sale, sold products without a line, then the invoice repair: one unit. With
  // pPrompt the repair's question comes first (No changes nothing) and "Checks completed" after.
  void OpentableCleanup(bool pPrompt);
  // A balancing line for each closed sale whose lines do not add up, a cash payment for each closed sale
  // without one; one unit, an error-log row per sale changed. False when declined or failed.
  bool RepairMissingInvoiceItems(bool pPrompt);

  // --- Cloud catalogue services (pos/core/MainUnitCloudServices.cpp) ---
  // Not in this version: each says so and returns false (nothing was started in the background).
  virtual bool Import_VoskProducts(const QString& pUpdateKind, bool pShowMessage, bool pForceDelete);
  virtual bool Send_Products_Since_Last_Sync(bool pShowMessage, const QString& pSyncType);
  virtual bool Send_ProdEdits_Since_LastSync(bool pShowMessage);
  virtual bool SendAllProducts(bool pShowMessage, bool pSaveToFile);
  virtual bool DoAutoSync(const QString& pSyncType);
  // The cloud sync screen, after its own access check.
  virtual void Sync1Click();

  // --- Main-menu commands and small services (pos/core/MainUnitMenu.cpp) ---
  // "Export > Products": right 20, then all products to the cloud service, saved to a file.
  void Products1Click();
  // Opens (pFlag) or closes the back office's nineteen tables; opening reloads its two look-ups.
  void OpenPetiTables(bool pFlag);
  // "ClientBioAccSale" of "CReg": an account sale needs the client's fingerprint.
  static bool ClientBioAccSale();

  // --- Brenmoor's sales and stock files and their SFTP upload (pos/fiscal/MainUnitBrenmoor.cpp) ---
  // The sales file of the period, or with pPrompt of the period the dialog gives; its full name, or empty
  // when no file was written. Written off the screen's thread while the screen waits.
  QString Export_ItemsSold_ForPeriod(bool pPrompt, const QDateTime& pStart, const QDateTime& pEnd);
  // The stock file, the same way.
  QString Custom_Export_Stock();
  // With "FTPBrenmoor" on: writes both files off the screen's thread and uploads them after any files
  // kept from a failed upload; returns at once. A second call while one runs waits its turn.
  void UploadBrenmoorSales(const QDateTime& pStartDate, const QDateTime& pEndDate);
  QString Get_FTPBranch() const;
  QString Get_FTPBranch_Number() const;
  // Where the files are written ("FTPDump" "ExportFolder", else the program folder's "export/").
  QString BrenmoorExportFolder() const;
  // Uploads running or waiting; the names the last one could not upload.
  int BrenmoorUploadsPending() const { return fBrenmoorQueue.size() + (fBrenmoorRunning ? 1 : 0); }
  QStringList gBrenmoorNotUploaded;

private:
  void StartNextBrenmoorUpload();
  QList<QPair<QDateTime, QDateTime>> fBrenmoorQueue;
  bool fBrenmoorRunning = false;

public:
  // --- Hotel room charge (pos/orders/MainUnitQ2B.cpp) ---
  // pNewToken false: the stored token of the "q2b" row ("Token not set" shown and empty when there is
  // none). pNewToken true: starts a token request with fQ2BAuth and returns empty at once; its end stores
  // the new token in the register and in fQ2BAuth ("New Q2B token created" with pPrompt).
  QString GetIntegrationToken(bool pNewToken, bool pPrompt);
  // The one running room-charge request (token, rooms or a charge).
  QPointer<TQ2B_Thread> fQ2B_Thread;
  // Sales whose charge may have reached the service without a clear answer, with the folio it went to.
  QHash<QString, int> fQ2BUnclearCharges;

private:
  void Q2B_ThreadTerminate(TQ2B_Thread& pThread);

private:
  int fSnapshotsRunning = 0;

private:
  // Starts display pDisplay's sender for pOrder, when the display has an address.
  void StartKDSSender(int pDisplay, const QString& pOrder);
  void KDS_Orders_Thread_Terminate(int pDisplay, TSend_KDS_Orders_Thread* pThread);
  ROrderPrint PrintThroughTill(int pRow, bool PreviewFlag, bool ResendFlag, bool ResendFlag_Cancel,
                               const QString& pPrinter, const QString& pServerTableNum,
                               const QString& pGet_POS_Location, const QString& pServerName,
                               const QDateTime& pTableTime, const QDateTime& pTableDate, int popentable_ID_Var,
                               int pPatrons, const std::optional<QByteArray>& Stream_Order_Box,
                               const std::optional<QByteArray>& Stream_Confirmed_Box, const QString& pPrintTyp_Ins,
                               QString& pMessage);
};

extern TMainForm* MainForm;

// For a check whose supervisor's code allows one action only: whoever was signed in before it (or nobody)
// is signed in again when this ends, whatever happened in between.
class TKeepSignedInUser {
public:
  explicit TKeepSignedInUser(TMainForm& form)
      : fForm(form), fUser(form.The_UserID), fGrant(form.The_User_GrantAccess) {}
  ~TKeepSignedInUser() {
    fForm.The_UserID = fUser;
    fForm.The_User_GrantAccess = fGrant;
  }
  TKeepSignedInUser(const TKeepSignedInUser&) = delete;
  TKeepSignedInUser& operator=(const TKeepSignedInUser&) = delete;

private:
  TMainForm& fForm;
  int fUser, fGrant;
};

// Programs the main menu starts from the program folder.
inline constexpr const char* kUpdaterProgram = "Patchrun";
inline constexpr const char* kLabelDesignerProgram = "QueltoLabels";
inline constexpr const char* kLabelListProgram = "LabelList";
