// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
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
