#pragma once
// The main window: an MDI frame with the back-office menu, and the hub of shared state and services that
// every screen reaches through the global `MainForm`.

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenuBar>

#include "platform/Form.h"
#include "pos/devices/CashDrawer.h"
#include "pos/devices/PoleDisplay.h"
#include "pos/devices/Scale.h"

class TMainForm : public platform::Form {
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

  void FormCreate();
  // Connects to the store database of files/setup.ini; on failure tells the user, asks for the log-in form
  // at the next start and closes.
  void FormShowStartUp();
  // The next start shows the log-in form.
  void Set_ShowLoginform();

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

  // Commits the main transaction and always leaves a new one open. A commit that fails twice is rolled
  // back, logged and shown, and the result is false: the caller's changes are gone. Only a failure to
  // start the new transaction throws.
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

private:
  std::shared_ptr<class TFDConnection> fLogConnection;
  // The log's connection, opened on the main connection's database; null when it cannot be opened.
  TFDConnection* LogConnection();

public:

  // --- Data-module refresh services (MainUnitData.cpp) ---
  // Commits the main transaction (and opens the next); an error goes to the standard error display.
  void OpenAllTables();
  // Reads the current product row again so that screens see quantities other code changed.
  void Refresf_Product_Qty();
  // Commits, then re-reads every open shared table data set in a fixed order; a database error ends the
  // refresh silently. Skipped after the commit on the partner edition unless its sync is forced.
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
  void Set_CReg_ID(int AnsID, const QString& pLocationName);
  void Warn_CregID();
  // This till's stock location in upper case; "MAIN STORE" when none is set.
  QString Read_CRegLocation() const;
  QString Get_LabelPrinter() const;
  QString GetLabelFile() const;
  QString GetLabelListFile() const;
  void Set_LabelFile(const QString& pLabel);
  void Set_LabelListFile(const QString& pLabel);
  void Set_InnerTerminal(const QString& pTerminal, const QString& pPOS, bool pActive, bool pTestMode,
                         bool pCashBackDefault);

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

protected:
  void FormShow() override;

private:
  bool fStartedUp = false;
};

extern TMainForm* MainForm;
