#pragma once
// The main window: an MDI frame with the back-office menu, and the hub of shared state and services that
// every screen reaches through the global `MainForm`.

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenuBar>

#include "platform/Form.h"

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

  // --- Service helpers, access rights (MainUnitServices.cpp, MainUnitAccess.cpp) ---

  // --- Data-module refresh services (MainUnitData.cpp) ---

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
