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
class TQueryProcess_Thread;
class TManageConnection;
class TLoadThread;
class QSqlRecord;
class QTimer;
class QUdpSocket;
class TinvoiceA4;
namespace purchasing {
struct RPortSource;
}
namespace stock {
class TStockServices;
struct RSheetProduct;
struct RStockValue;
struct RLabelGrid;
struct RSheetGridRow;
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
#include "pos/sync/SyncUploads.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sync/SyncImport.h"
#include "pos/sync/LedgerSource.h"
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

// The services of other subsystems, and some of pos/core's own, are declared in fragments MainForm*.inc.h
// of their folders, included below inside the class body.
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

#include "pos/cashup/MainFormCashup.inc.h"

  // Says plainly that a screen is not part of this version.
  static void ScreenNotAvailable(const QString& pScreen);
  static QString ScreenNotAvailableText(const QString& pScreen);
  // Set while the supplier invoice register is showing; the home screen's settle buttons then only close.
  bool Goods_Vis = false;
  // Set while the inventory screen is open.
  bool Product_Vis = false;
  // Screens and jobs the start-up and the close hand work to. Each does nothing until its screen or job
  // is built; tests override them to see that they were asked.
#include "pos/settings/MainFormOptions.inc.h"
  // Creates the sales screen, prepares it for sale or setup mode and shows it (tests record instead).
  virtual void ShowCashForm(bool pSetupMode);
  // The sales screen's Done step (the close query runs it instead of closing).
  virtual void CashForm_DoneButtonClick();
  // Listens for the server PC's announcement on the LAN and pumps messages until one was handled or
  // pTimeout ms passed (MainUnitDiscovery.cpp); does nothing unless the start-up path names a server.
  virtual void WaitForServerBroadcast(int pTimeout);
  // Work of subsystems not built yet: each of these does nothing until the subsystem that fills it lands,
  // and none of them says so (they run from timers and the start-up).
  //   cloud sync jobs: none left (the backups are in pos/sync/MainFormCloudBackup.inc.h, the job poll,
  //     the automatic sync, the sign-in, the terminal check-in and the sign-out in MainFormCloudSync.inc.h);
  //   staff, time and wages: Do_AutoClockOut (its forced run already clocks everybody out: ClockoutAll);
  //   the books: Auto_close_month, SetSystemExpCat.
  virtual void Auto_close_month() {}
  virtual void SetSystemExpCat() {}
  virtual void PerformServerCallBack();
#include "pos/staff/MainFormStaff.inc.h"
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
  // Hooks of other screens: the cloud's branch picker (true with the chosen branch's WH_SYNCID), and the
  // immediate end of the program.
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

#include "pos/core/MainFormTimers.inc.h"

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

#include "pos/fiscal/MainFormZRAItemRegister.inc.h"

#include "pos/payments/MainFormLoyalty.inc.h"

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
  // Asks for a month and locks it and every month before it for editing (pos/accounting/MainUnitBooks.cpp).
  // Closing further needs right 6, opening closed months again the right "Open locked months" and a yes.
  virtual void Set_Lock_Date();
  // True when CH lies after the lock date.
  bool Is_Date_OK(const QDateTime& CH);

#include "pos/core/MainFormDevices.inc.h"

#include "pos/core/MainFormServices.inc.h"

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

#include "pos/core/MainFormSettings.inc.h"

#include "pos/core/MainFormMenu.inc.h"

#include "pos/stockservices/MainFormStatements.inc.h"

#include "pos/stockservices/MainFormFuel.inc.h"

#include "pos/fiscal/MainFormEFT.inc.h"
#include "pos/fiscal/MainFormReference.inc.h"
#include "pos/fiscal/MainFormInvoiceNotify.inc.h"

#include "pos/stockservices/MainFormSwitches.inc.h"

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

#include "pos/stockservices/MainFormStock.inc.h"

#include "pos/stockservices/MainFormStockValue.inc.h"

#include "pos/stockservices/MainFormStockPrices.inc.h"

#include "pos/stockservices/MainFormLowStock.inc.h"

#include "pos/stockservices/MainFormQtyInStock.inc.h"
#include "pos/stockservices/MainFormManufacture.inc.h"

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

#include "pos/stockservices/MainFormLabels.inc.h"

#include "pos/stockservices/MainFormProductLabels.inc.h"

#include "pos/stockservices/MainFormProductRemoval.inc.h"

#include "pos/payments/MainFormVetro.inc.h"

#include "pos/payments/MainFormInfinity.inc.h"

#include "pos/payments/MainFormElectroLine.inc.h"

#include "pos/orders/MainFormCaselot.inc.h"

#include "pos/documents/MainFormKitchen.inc.h"

#include "pos/stockservices/MainFormSaveInStock.inc.h"

#include "pos/stockservices/MainFormStockReports.inc.h"
#include "pos/stockservices/MainFormCloudJobs.inc.h"
#include "pos/sync/MainFormCloudSync.inc.h"
#include "pos/sync/MainFormCloudUploads.inc.h"
#include "pos/sync/MainFormSyncStock.inc.h"
#include "pos/accounting/MainFormInvoiceRepair.inc.h"
#include "pos/accounting/MainFormBooks.inc.h"
#include "pos/stockcounts/MainFormStockHistory.inc.h"
#include "pos/analysis/MainFormExchange.inc.h"

  // --- Cloud catalogue services ---
  // The product download (pos/sync/MainUnitSyncImport.cpp) and the product uploads
  // (pos/sync/MainUnitSyncStock.cpp) start in the background and return true; false when one of the kind
  // runs already. The automatic sync (pos/sync/MainUnitAutoSync.cpp) likewise.
  virtual bool Import_VoskProducts(const QString& pUpdateKind, bool pShowMessage, bool pForceDelete);
  // Products changed since the last confirmed product upload ("products").
  virtual bool Send_Products_Since_Last_Sync(bool pShowMessage, const QString& pSyncType);
  // Product renames and deletions since the last confirmed upload of them ("editprod").
  virtual bool Send_ProdEdits_Since_LastSync(bool pShowMessage);
  // Duplicates removed, then every product ("products"); with pSaveToFile kept as a file, not sent.
  virtual bool SendAllProducts(bool pShowMessage, bool pSaveToFile);
  virtual bool DoAutoSync(const QString& pSyncType);
  // The upload of the processed branch transfers and requests (pos/sync/MainUnitSyncStock.cpp).
  virtual void Send_Branch_Transfers(bool pSyncOnly, const QDateTime& pStartDate, const QDateTime& pEndDate,
                                     bool pShowMessage, bool pSyncToday, bool pUseSetDate, const QString& pGUID);
  // The background download and import of the transfers and requests other stores addressed to this one
  // (pType "full" or "sync"); false when none was started (pos/sync/MainUnitSyncImport.cpp).
  virtual bool Get_BranchTransfers(bool pShowMessage, const QString& pType);
  // The cloud sync screen, after its own access check.
  virtual void Sync1Click();

#include "pos/sync/MainFormLedger.inc.h"

  // --- Main-menu commands and small services (pos/core/MainUnitMenu.cpp) ---
  // "Export > Products": right 20, then all products to the cloud service, saved to a file.
  void Products1Click();
  // Opens (pFlag) or closes the back office's nineteen tables; opening reloads its two look-ups.
  void OpenPetiTables(bool pFlag);
  // "ClientBioAccSale" of "CReg": an account sale needs the client's fingerprint.
  static bool ClientBioAccSale();

#include "pos/fiscal/MainFormBrenmoor.inc.h"

#include "pos/orders/MainFormQ2B.inc.h"

  // Cloud and local backups, the sync screen's commands and the initial sync.
#include "pos/sync/MainFormCloudBackup.inc.h"
};

extern TMainForm* MainForm;

// For a check whose supervisor's code allows one action only: whoever was signed in before it (or nobody)
// is signed in again when this ends, whatever happened in between.
class TKeepSignedInUser {
public:
  explicit TKeepSignedInUser(TMainForm& form)
      : fForm(form), fUser(form.The_UserID), fGrant(form.The_User_GrantAccess) {}
  ~TKeepSignedInUser() {
    const bool changed = fForm.The_UserID != fUser;
    fForm.The_UserID = fUser;
    fForm.The_User_GrantAccess = fGrant;
    // The home screen's line names whoever is signed in again, not the supervisor of the one action.
    if (changed) {
      try {
        fForm.Set_name_comment();
      } catch (...) {
      }
    }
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
