// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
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
  // The month-end stock valuation of the books for the month of pDate (pos/accounting/MainUnitBooks.cpp):
  // marks the month's earlier MONTHLYBALANCE rows replaced and writes new ones, as one unit. True when
  // saved; database errors reach the caller.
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
