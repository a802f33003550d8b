// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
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
