#pragma once
// "Totals...": the cash-up screen. It shows the totals of one cash drawer for its current shift, or of all
// drawers for a period, and is where a shift is counted and closed. The same form also runs unseen
// (gSilent): the silent shift close, the cloud recalculation and the daily summary create it, prepare it
// with DoFormShow and call its operations. The figures come from cashup::TCashupTotals; this form only
// shows them.

#include <QtCore/QDateTime>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTabWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/Form.h"
#include "platform/Report.h"
#include "pos/cashup/CashupSlip.h"
#include "pos/cashup/CashupTotals.h"
#include "pos/cashup/ManagementSummary.h"
#include "pos/cashup/MoneyCountU.h"
#include "pos/core/DBGrid.h"
#include "pos/core/GlowButton.h"

class TCashOffForm : public platform::Form {
  Q_OBJECT
public:
  explicit TCashOffForm(QWidget* owner = nullptr);
  ~TCashOffForm() override;

  // --- State ---
  bool gSilent = false;
  bool gCanClose = false;
  bool fuserClicked = false;
  bool CurrentMonth = false;
  bool first_flag = true;
  bool Time_Flag = false;
  bool ShowStep = false;
  bool View_last = false;
  bool SavePDFReport = false;
  bool ShowCatProfit = false;
  int fMoneyCountID = -1;
  int gNextFloatID = -1;
  QString CoffFilter = QStringLiteral("NA");
  QString gPayment;
  int ViewInt = 1;
  QDateTime StartDate, EndDate;
  // Float of the closed shift being viewed.
  double Float = 0;
  // Every figure of the last computation, and the numbers kept for the day-end posting.
  cashup::RCashupFigures Figures;
  platform::Currency Total, TinTill;
  int Num_Off_Trans = 0, Num_Off_Credit_Trans = 0;
  double T_Cash = 0, T_CC = 0, T_CH = 0, T_RCS = 0, T_SnapScan = 0, T_Zapper = 0, T_RoomCharge = 0, T_bank = 0,
         T_Account = 0, T_UserTenders = 0, T_UserTenders_R = 0, T_Voucher = 0, GoodsFT = 0;

  // --- Controls ---
  QMenuBar* MainMenu;
  QLabel* OpenSalesLabel;  // info panel: open sales of all drawers
  TAdvGlowButton *InfoCloseShiftBtn, *PreviousCashupBtn, *FindInvoiceBtn;
  QLabel* PeriodLabel;
  TAdvGlowButton *TablesOpenBtn, *SendTotalsBtn;
  QTabWidget* PageControl1;
  QWidget *TabSold, *TabManual, *TabStaff, *TabCashOnHand, *TabManagement, *TabTop10, *TabTips;
  QComboBox* CRNameBox;
  QComboBox* CRNameBox2;
  QCheckBox* DateFilterBox;  // "Date Filter Per Drawer"
  QLabel* LocationLabel;
  // Figures of the "Sold" tab.
  QLineEdit *TotalVatEdit, *TotalEdit, *CreditFDraw;  // hidden
  QLineEdit *SMCEdit, *SMCVEdit, *VATSalesEdit, *NoVATSalesEdit, *SalesTotalEdit, *edtRefundTotal, *CreditVATEdit,
      *creditEdit, *CashEdit, *CREdit, *CreditCardEdit, *CCREdit, *ChequeEdit, *CHREdit, *VoucherEdit, *VREdit,
      *AccEdit, *ACCREdit, *BankEdit, *BankReEdit, *edtSnapScan, *edtSnapScan_C, *edtZapper, *edtZapper_C,
      *edtRoomCharge, *edtRoomCharge_C, *edtUserTenders, *edtUserRefunds;
  QLineEdit *Total_TillEdit, *Actual_Edit, *Dif_Edit, *edtTotal_Cash, *FloatEdit, *DiscountEdit, *Void_Edit,
      *Void_Correct_Edit, *Void_Wastage_Edit, *edtUnitsPerSale, *edtTurnOverTotal;
  QLabel *DifLabel, *FloatLabel;
  TAdvGlowButton *OpenDrawerBtn, *CombineDrawersBtn, *CloseShiftBtn, *CountCloseBtn, *ManagementBtn, *TipsBtn,
      *CorrectionsBtn, *ShiftButton1, *SaveChangesBtn, *SpeedButton1;
  // Lower pages of the "Sold" tab.
  QTabWidget* LowerPages;
  QTableWidget *CashGrid, *BankGrid, *CatGrid, *CurrencyGrid;
  QLineEdit *FromCDEdit, *edtDebtorTotal, *CatAmountEdit, *CatSoldEdit;
  // With no category marked for cash-off the grid lists what every category sold, and says so.
  QLabel* CatNoteLabel = nullptr;
  std::vector<cashup::RCategorySalesRow> fCategoryOverview;
  TAdvGlowButton *BitBtn1, *SpeedButton2, *SpeedButton3, *ViewDetailsBtn;
  QPlainTextEdit* UserTenderMemo;
  // "Manual Cashup".
  TAdvGlowButton *ShiftButton2, *ManualCloseBtn, *CalculateBtn, *MoneyCountBtn;
  QLabel* ManualStatusLabel;
  // "TIPS - Cash Back".
  QLabel* TipsNoteLabel;
  QLineEdit *edtServiceCharge, *edtCardTips, *edtCashTips, *edtTip, *edtTipCashSales, *edtTipPayouts, *edtCashOnHand,
      *edtTurnover_OH;
  QTableWidget* TipsGrid;
  // Menu items this screen answers itself.
  QAction *Exit1, *PrintItemsSold1, *ItemsSoldEmail1, *Totalsfromlastshift1, *Stilltocashoff1;

  // --- Life cycle ---
  void FormCreate();
  // Prepares the screen for today's shift of this till's drawer; also run by callers that never show it.
  void DoFormShow();
  void Exit1Click();

  // --- Totals of a period ---
  void ShowPeriodTotals(bool pQuickOnly, bool pUseCurrentPeriod);
  void RunPeriodTotals(const QDateTime& pStart, const QDateTime& pEnd);
  void ShowPeriodCaption(const QString& pPrefix);
  void ShowCloseShiftControls(bool pVisible);
  void ReloadDrawers();
  bool CheckOpenSales();
  bool CheckDrawerOpenSales();
  // Computes and shows every figure of the selection; a database error reaches the caller after the
  // figures computed so far are shown.
  void updateTotals(const QString& Wait_Cap);
  void RunTenderQuery();
  void ShowCashHeld();
  platform::Currency GetCashOnHand(int pDrawer);

  // --- The drawer's current shift ---
  bool Get_Last_cashOff(QDateTime& COff_Date, bool Prompt_Flag);
  void From_last_shift(bool last_Date_Flag);
  bool ShiftHasActivity(bool Prompt_Flag);
  int Get_Current_FloatID();
  void CRNameBoxClick(QObject* pSender);
  void ShiftButton1Click();
  void Totalsfromlastshift1Click();
  void Stilltocashoff1Click();
  void BitBtn1Click();

  // --- Storing a cash-up ---
  void SaveShiftCashupTotals();

  // --- Small commands ---
  void SpeedButton1Click();
  void PrintItemsSold1Click();

  // --- Money counts: the counter for the shown shift, money drops and added cash, the count slip
  // (CashOffUMoneyCount.cpp) ---
  TAdvGlowButton *btnMoneyCount, *AdvGlowButton3;  // "Remove Cash", "Add  Cash"
  QTableWidget *MoneyCountGrid, *RunningBalanceGrid;
  QAction *MoneyCountShow1, *Print13;  // "Report" > "Money Count" > "Show", "Print"
  std::vector<cashup::RMoneyCountListRow> MoneyCountRows;
  // The counter's shift: -1 for a date range or the open shift, else the shift shown.
  int CounterShiftID() const;
  // Counts the money of the shown shift; true when the counter closed with OK asking to close the shift
  // (never while silent).
  bool CountMoneyAndClose();
  // Counts the shown shift's money and closes the shift when the counter asks for it.
  void CountMoneyThenClose();
  void PrintShiftMoneyCount(bool pSaveToFile);
  QString MoneyCountFileName() const;
  // Stores the counted value of a tender for the shift (-1: the open one) of the drawer and period.
  void UpdateTenderEdit(int pFloatID, int pDetailID, int pDrawer, const QDateTime& pStart, const QDateTime& pEnd,
                        const QString& pTender, platform::Currency pSystem, platform::Currency pUser);
  void btnMoneyCountClick();
  void AdvGlowButton3Click();
  // The drawer's counts of the period and its running balance, on the "Cash on Hand" tab.
  void RefreshMoneyCounts(const QDateTime& pStart, const QDateTime& pEnd);

  // The selected drawer (key of the look-up), 0 when none; its name.
  int DrawerID() const;
  QString DrawerName() const;
  // The settings the totals read, from the main form.
  static cashup::RCashupSettings CurrentSettings();

  // --- Closing a shift, recalculating saved totals, closed shifts and floats, the cash book and the
  // day-end reports (CashOffUClose.cpp, CashupRecalc.cpp, CashOffUReports.cpp) ---
  // Closes the selected drawer's current shift: refusals and questions first, then the shift and totals
  // rows, the money count, the VAT and the cash book as one unit (cashup::CloseShift); once that is
  // committed the slip and money-count files, the notifications, today's day totals and the summary.
  void DoUserCashupClick();
  // The cash-up slip of the figures shown: printed (PrintFlag), shown first (pPreview), saved as a
  // spreadsheet (pSaveToFile1) and as PDF (pSaveToFile2) when those names are given.
  void Print_SLip(bool PrintFlag, bool pShowDetails, const QString& pSaveToFile1, const QString& pSaveToFile2,
                  bool pPreview);
  // The file names of a closed shift, stamped with EndDate.
  QString SlipFileName(const QString& pExtension) const;
  QString ShiftMoneyCountFileName() const;
  // The answers of a close nobody attends; installed around DoUserCashupClick by the silent callers.
  static void CloseShiftSilent();
  // Recalculation of saved totals.
  void DoCashupRecalc(bool pPrompt);
  void DoCashupRecalc_Drawer(bool pPrompt);
  void RecalcTotals(const QDateTime& pStart, const QDateTime& pEnd, const QString& pType);
  void RecalcSavedTotals(const QDateTime& pStart, const QDateTime& pEnd, const QString& pType);
  void CashoffDate1Click() { DoCashupRecalc(true); }
  void Cashuptoalsperperiod1Click() { DoCashupRecalc_Drawer(true); }
  // Closed shifts and floats.
  void PreviousCashOff1Click();
  void SaveCounted_BClick();
  void MoneyDropFloatEdit1Click();
  void SetFloat1Click();
  // The money-count list of the "Cash on Hand" page the float edit works on: the selected count's key,
  // shift and float (filled by the money-count lists).
  struct RSelectedCount {
    int CHD_ID = 0, CHD_FLOATID = -1;
    platform::Currency CHD_FLOAT;
  };
  std::optional<RSelectedCount> SelectedMoneyCount;
  // Day-end and summary reports.
  void SummaryDayEndReport(const QDateTime& pStartDate, const QDateTime& pEndDate);
  void SendSummaryReport();
  void SummaryReport2Click();
  void SummaryReportMonthtodate1Click();
  // The combined totals of all drawers for StartDate..EndDate, then the summary's own figures.
  void DoPeriodTotals();
  // The summary report's figures beyond the cash-up's, and whether a summary has been computed.
  struct RSummaryFigures {
    std::map<QString, QString> Boxes;  // summary figures by report variable
  } Summary;
  bool fSummaryDone = false;
  QVariant frxUserSummaryGetValue(const QString& VarName) const;
  QVariant frxUserDataSet1GetValue(const QString& VarName) const;
  QVariant frxUserDataSet2GetValue(const QString& VarName) const;
  // The "Cashup Report": one row per day from StartDate to fEndDate.
  QDateTime fEndDate;
  platform::PreparedReport CashupReport(const QDateTime& pStart, const QDateTime& pEnd);
  // "Totals for period" and "Daily Total For Period": the "Cashup Report" of a chosen period.
  void Totalsforperiod1Click();
  // Stock-movement totals of StartDate..EndDate by sheet type: the sums of COSTNEG and COSTPOS.
  struct RMovementTotal {
    QString Type;
    platform::Currency CostNeg, CostPos;
  };
  std::vector<RMovementTotal> OpenMovementTotals();
  // The summary package's files of the last send.
  QStringList LastSummaryFiles;
  // What went wrong in the last close (shown and logged as well).
  QString LastCloseError;

  // --- The cash-up slip, the reports, e-mails and CSV exports of the screen (CashOffUSlip.cpp,
  // CashOffUSend.cpp) ---
  // What the slip is built from: the texts the screen shows and its lists.
  cashup::RCashupSlipData SlipData() const;
  // The slip of the last Print_SLip.
  cashup::RCashupSlip LastSlip;
  QString StampText() const;                       // EndDate as "DDMMMYYYY_HHMMSS"
  QString TempFile(const QString& pName) const;    // a file in the program's temp folder
  // E-mails through the cloud notifications.
  void SendtoVosk1Click();
  void SendSoldReportsToVosk1Click();
  void EmailProductsSoldPerHour1Click();
  void EmailStockSoldA41Click();
  void EmailItemsSoldA4();
  void EmailStockMovementReport1Click();
  void EmailStockVarianceReport1Click();
  void EmailStockPriceVarianceReport1Click();
  void SendItemsSoldToVosk1Click();
  // The payments of one way of payment in the selection; the payments-recon report of them (false when
  // there are none, nothing shown).
  struct RTenderPaymentRow {
    int OpenTableID = 0;
    QString WayOfPayment;
    platform::Currency Total;
    QString FirstName;
  };
  std::vector<RTenderPaymentRow> TenderPayments(const QString& pPayment);
  bool PrintTenderPayments(bool pPrint, const QString& pPayment, const QString& pFileName);
  QStringList UserTenderMethods();
  void PaymentsRecon(const QString& pPayment, bool pPrint);
  void UserTendersRecon(bool pPrint);
  void PrintAll2Click();
  // The shared sales reports.
  void PrintItemsSold(const QString& pDrawer, const QDateTime& pStart, const QDateTime& pEnd, bool pPrint,
                      bool pPerDrawer, const QString& pFileName);
  void PrintMofifiersSold(const QString& pDrawer, const QDateTime& pStart, const QDateTime& pEnd, bool pPrint,
                          bool pPerDrawer, const QString& pFileName);
  void PrintCatturnover(bool pPrint);
  // CSV exports of the lists.
  void ExportGrid(QTableWidget* pGrid, bool pSelectAll, const QString& pTitle, const QString& pFileName);
  void ExportToCSV3Click();
  void ExportToCSV4Click();
  void ExportToCSV5Click();
  void ExporttoCSV2Click();
  void ExporttoCSV1Click();
  void ExportCSV1Click();
  void ExportCSV2Click();
  // A menu command by its path of captions; its handler, errors shown; a Preview/Print pair under it.
  QAction* MenuPath(const QStringList& pPath) const;
  void SetCommand(const QStringList& pPath, std::function<void()> pHandler);
  void SetPreviewPrint(const QStringList& pPath, std::function<void()> pPreview, std::function<void()> pPrint);
  void ConnectSendCommands();

  // --- The screen's other commands, the cash-on-hand lists, the management summary and the staff totals
  // (CashOffUCommands.cpp, CashOffUSummary.cpp, CashOffUStaff.cpp) ---
  void ConnectScreenCommands();
  // "Tables Open": the open transactions of every till, modal.
  void btOpenTableClick();
  // "Corrections Voids Wastage": the corrections report of the period shown, previewed.
  void CorrectionsBtnClick();
  // "Reprint" of the cash and bank tabs: the pay-out slip of the selected till transaction again.
  void SpeedButton2Click();
  void SpeedButton3Click();
  // "Manual Cashup": the typed amounts and the three results.
  QLineEdit *edtManCash, *edtManCard, *edtManCheque, *edtManVoucher, *edtManAccount, *edtManBank, *edtManSnapScan,
      *edtManZapper, *edtManRoomCharge, *edtManTenderTotal, *edtManPayout, *edtManReceived, *edtManTotal,
      *edtManTurnover, *edtManBalance;
  void CalcManualCashup();
  // The boxes of the sheet not typed by hand get the shown shift's takings, pay-outs, receipts and turnover.
  void FillManualCashup();
  // The cash the shown drawer's open shift holds now: its count when counted, else what it expects.
  platform::Currency OpenShiftCash() const;
  // The hourly sales report of the period as PDF, sent when asked; its file name.
  QString MakeHourlySalesReport(bool pSend);
  void ViewInvoices(bool pShowVoids);
  void AdvGlowButton17Click();  // "Send totals to Vosk"
  bool fSummaryCheckStarted = false;
  // "Cash on Hand": cash in, drops and cash on hand per drawer.
  QTableWidget* CashOnHandGrid = nullptr;
  TAdvGlowButton *SearchCashOnHandBtn = nullptr, *PrintCashOnHandBtn = nullptr;
  void AdvGlowButton6Click();  // "Search"
  void AdvGlowButton5Click();  // print the selected money count
  void PrintStoredMoneyCount(int pCHD_ID);
  void Button1Click();         // "Open Drawer"
  void SeeProfit_1Click();
  void Itemssoldemailwithcashoff1Click();
  void CountTotals1Click();    // "View previous cash off"
  void AnalyseProducts1Click();
  void Button2Click();         // the multicurrency details
  QAction *SeeProfit_1 = nullptr;
  // "Management Summary".
  std::map<QString, QLineEdit*> SummaryBoxes;  // by box name (edtSumSale ...)
  QLabel* lbStockHolding = nullptr;
  TAdvGlowButton *btnSummaryRefresh = nullptr, *btnPrintSummary = nullptr;
  QWidget *HourChartView = nullptr, *DayChartView = nullptr;
  // "Sold Per Hour - Top 10": the period's top ten sellers, and the products of the hour picked in the box
  // or on the hourly chart.
  QTableWidget *TopTenGrid = nullptr, *HourProductsGrid = nullptr;
  QComboBox* HourBox = nullptr;
  std::vector<cashup::RProductsPerHourRow> HourProducts;
  void BuildTop10Tab();
  void ShowHourProducts();
  cashup::RManagementSummary LastSummary;
  void BuildSummaryTab();
  platform::PreparedReport ManagementSummaryReport() const;
  platform::PreparedReport CorrectionsReport() const;
  // Prints on the printer of a role; without one, says so (unless silent) and prints nothing.
  bool PrintOnRole(const QString& pRole, const std::vector<platform::PreparedReport>& pReports);
  void RefreshSummary();
  // The period the summary tabs and the staff totals last showed: a tab opened on another period fills
  // itself.
  std::pair<QDateTime, QDateTime> fSummaryShownFor, fStaffShownFor, fCashOnHandShownFor;
  void DoPeriodTotals(bool pAsk);
  void PrintSummaryReports(bool pPrint, const QString& pSummaryFile = {}, const QString& pCorrectionsFile = {});
  void PrintProductsPerHour(bool pPrint, const QString& pFile);
  QString SummaryBox(const QString& pName) const;
  // "Staff Totals".
  QComboBox* NameBox = nullptr;
  QCheckBox *cbPrintDetails = nullptr, *CheckBox1 = nullptr;
  TDBGrid *DBGrid3 = nullptr, *DBGrid4 = nullptr;
  std::unique_ptr<TClientDataSet> fStaffDetail, fStaffSummary;
  void RefreshStaffSales();
  void AdvGlowButton1Click();  // "View All"
  void AdvGlowButton4Click();  // Print
  void ExportStaffGrid(TDBGrid* pGrid, const QString& pTitle, const QString& pFileName);
  void BuildStaffTab();
  void ReloadStaff();
  // True, after saying so and offering the open sales, when the staff member still has open sales.
  bool StaffHasOpenTables(int pUserID);
  // The staff sales slip of the view and period: previewed, or printed on the slip printer.
  void PrintStaffSales(int pViewInt, const QString& pStaffMember, int pUserID, const QDateTime& pStart,
                       const QDateTime& pEnd, bool pDetails, bool pPreview);
  QString LastStaffSlip;

protected:
  void FormShow() override;
  void FormCloseQuery(bool& CanClose) override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void BuildSoldTab();
  void BuildOtherTabs();
  void BuildMenu();
  void ShowFigures();
  void ClearFigureBoxes();
  void ShowBalance(const QString& pCounted, const QString& pDifference);
  void SelectDrawer(int pID);
  QString TillLocation() const;
  // Runs a command of a later version: says so.
  void NotAvailable(const QString& pWhat);
  // The money-count controls and their commands (CashOffUMoneyCount.cpp).
  void BuildMoneyCountControls();
  std::unique_ptr<TMoneyCountForm> NewMoneyCounter(TMoneyCountHost& pHost);
  // A database failure of a command: shown, never past the screen.
  void ShowError(const QString& pWhat, const std::exception& e);
  // Wires the close, recalculation, closed-shift and report commands to their handlers.
  void ConnectCloseCommands();
  QList<QLineEdit*> fFigureBoxes;

  // "Report" > "Hourly Sales": the items-sold screen on its hourly report.
public:
  void SoldPerHour1Click();
};

// A text (a company name) as part of a file name: letters, digits, blanks, "-" and "_" only.
QString CashupSafeFileText(const QString& pText);
