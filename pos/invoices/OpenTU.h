#pragma once
// "Invoices": the back office's browser of sale transactions of both sets of sale tables. It lists the
// headers of a period narrowed by state, staff, total, T-numbers, way of payment and drawer, finds one
// sale by number, reference, item code or product name, and shows the selected sale's payments, lines,
// orders and client. The list and detail logic is TBrowserState's; this form holds the widgets. Other
// screens drive it without showing it (LocateInv, A4_Reprint).
//
// Its methods are spread by concern: OpenTU.cpp (widgets and show), OpenTUList.cpp (the lists, finds and
// keys), OpenTUDetail.cpp (the detail panes), OpenTUReprint.cpp (the A4 copy and the print menu),
// OpenTUOpeners.cpp (the screens that open it).

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <functional>

#include "platform/Form.h"
#include "pos/core/DBGrid.h"
#include "pos/invoices/BrowserState.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolBox;
class QToolButton;

class TOpenTForm : public platform::Form {
  Q_OBJECT
public:
  explicit TOpenTForm(QWidget* owner = nullptr);
  ~TOpenTForm() override;

  // What the browser knows; the fields below are its members under the names the other screens use.
  invoices::TBrowserState State;
  QDateTime& TheDate = State.TheDate;
  QDateTime& StartDate = State.StartDate;
  QDateTime& EndDate = State.EndDate;
  QString& RadioString = State.RadioString;
  int32_t& sort_int = State.sort_int;
  bool& InvFlag = State.InvFlag;
  bool& Cashoff_Flag = State.Cashoff_Flag;
  bool& ShowVoids = State.ShowVoids;
  bool& FirstTime = State.FirstTime;
  bool& fpaymentupdate = State.fpaymentupdate;
  QString& SearchInv = State.SearchInv;
  platform::Currency& TableTot = State.Detail.TableTot;
  // File of the next PDF of the A4 invoice.
  QString pFileName;

  // --- Widgets ---
  QMenuBar* MainMenu;
  QAction *Exit1, *Details1, *Refresh1;
  QAction *A4invoice2, *Printoptions1;  // "Print" > "Preview" > "A4 invoice", "Print" > "Print options"
  QRadioButton *OpenRadio, *ClosedRadio, *AllRadio, *SalesOrdRadio, *CreditRadio, *QuoteRadio, *LaybuyRadio;
  QLineEdit* INVEdit;  // "Find inv no"
  QPushButton *InvGoBtn, *InvKeyboardBtn;
  QLabel *Tot_Label, *DiscLabel;
  QTabWidget* PageControl1;  // "Find...", "Advance"
  QWidget *FindPage, *AdvancePage;
  QDateEdit* DateTimePicker1;
  QPushButton *DateGoBtn, *PeriodBtn;
  QLabel* DateLabel;
  QLineEdit *RefEdit, *StockEdit, *ProductEdit;
  QPushButton *RefGoBtn, *StockGoBtn, *ProductGoBtn;
  QToolBox* AdvanceTabs;  // "Date/Time", "Staff", "Transaction Total", "T-Number", "Payment", "Drawer"
  QWidget *DateTimeTab, *StaffTab, *TotalTab, *TNumberTab, *PaymentTab, *DrawerTab;
  QPushButton *DateSortBtn, *StaffSortBtn, *TotalSortBtn, *TNumberSortBtn, *PaymentSortBtn, *DrawerSortBtn;
  QComboBox* StaffBox;  // "Select Staff Name": active users, key UserID
  QCheckBox* NameCheckBox;  // "Include Name"
  QLineEdit *FromEdit, *ToEdit;
  QCheckBox* TotalCheckBox;  // "Include Total", hidden
  QLineEdit* TNumberEdit;
  QCheckBox* NumberCheckBox;  // "Include Number"
  QComboBox* PaymentBox;      // "Way of payment"
  QCheckBox* PaymentCheckBox; // "Include Payment"
  QComboBox* DrawerBox;       // "Select drawer no"
  QCheckBox* DCheckBox;       // "Include drawer"
  QProgressBar* ProgressBar1;
  TDBGrid* DBGrid1;       // the transactions
  TDBGrid* WayOfPayGrid;  // payments
  QLabel* PayLabel;
  TDBGrid* DBGrid2;  // sold lines
  QLabel *TotalLabel, *StockLabel;
  TDBGrid* DBGrid3;  // kitchen orders
  QGroupBox* DetailGroup;
  QLabel *AccLabel, *lblAccBranch, *lblAccBranchRep, *CLabel, *VLabel;

  // --- The lists and finds (OpenTUList.cpp) ---
  void DoSortQuery();
  void updateOpenTable();
  void AllRadioClick();
  bool LocateInv();
  void LocateRef();
  void Stock_enter();
  void On_Name_Enter();
  void CheckComment();
  void setTotLabel();
  void setDateLabel();
  void DateSortClick();
  void RefreshClick();
  void RadioButtonClick(invoices::TStateRadio radio);
  void DateTimePicker1Change();
  void PeriodBtnClick();
  void InvKeyboardBtnClick();
  // The "Sort" of a tab: its own check box in force for the run.
  void SortWith(QCheckBox* box, QWidget* focus);
  void TotalSortClick();

  // --- The selected sale (OpenTUDetail.cpp) ---
  void TableSelect();
  void DBGrid2CellClick();
  QString CaseCountText(double quantity, int productId) const;
  QString ZRAVatTypeColumn() const;
  // --- The A4 copy (OpenTUReprint.cpp) ---
  // The A4 copy of the selected sale: previewed, printed on the "inv_p" printer and counted (PrintFlag), or
  // written as a PDF to pFileName, asked for when empty (PrintFlag and pExport).
  void A4_Reprint(bool PrintFlag, bool pExport, const QString& pPrefix);
  void A4invoice2Click();
  void Printoptions1Click();
  // Opens the corrections report on the browser's period.
  void Correction_Void_Wastage();

  // ==== Exports, e-mail, the transaction report and the quick buttons (OpenTUExports.cpp) ====
  QAction* Print1;  // "Print" > "Print..."
  QToolButton *PriorBtn, *NextBtn, *SelectDateBtn, *PrintBtn;  // the list's side buttons
  QList<QPushButton*> QuickButtons;  // "Cash" ... "Snap Scan" beside the payment grid
  void ExportinvoicelisttoCSV1Click();
  void ExportToCSV2Click();
  void ExporttoCSV3Click();
  void ExportselectedinvoicetoPDF1Click();
  // One PDF "INV n.PDF" per selected row (every row when none is) into the folder picked once.
  void ExportinvoicelisttoPDF1Click();
  // The selected invoice as a PDF, e-mailed through the cloud to its client's address.
  void SendInvoice1Click();
  void Print1Click();
  void Selectall1Click();
  void Numberoftransactions1Click();
  void Calculator1Click();
  void Graphs1Click();
  // A quick button: the "Payment" tab's sort for the way of payment at that place of its list.
  void QuickPaymentClick(int position);
  void MoveInList(int step);
  // ==== end of exports ====

  // ==== Header corrections and check lists (OpenTUHeader.cpp, OpenTUChecks.cpp) ====
  // The transaction list's and the line grid's pop-up menus.
  QMenu *ListPopupMenu, *LinePopupMenu;
  // The selected sale's header: its time and day, the day of every listed sale or a shift of them all by
  // minutes, its T-number, total, patron count, drawer and user.
  void ChangeTransactionTime();
  void ChangeTransactionDate();
  void ChangeDateForAll(int pMinutes);
  void AddMinutesToDateForAll();
  void ChangeTNumber1Click();
  void ChangeTotal1Click();
  void ChangePatronCount1Click();
  void ChangeDrawer1Click();
  void ChangeServedBy();
  // The selected sold line: its name, its VAT-inclusive flag.
  void EditProductName1Click();
  void ToggleVATInclflag1Click();
  // The clean-ups of the permanent tables.
  void CloseOpenTransactions1Click();
  void DeleteInvoice1Click();
  void DeleteBalance1Click();
  void Reopeninvoice1Click();
  // The check lists of the "View" menu: the list of the period asked, narrowed by the list's condition
  // until a state button is clicked.
  void RunCheckList(invoices::TCheckList pList);
  void CreditslinkedtoInv1Click();
  void PrintEFTReceipt1Click();
  void ReprintAirtime1Click();
  void DeliveryNote1Click();
  void Fromcashdrawer1Click();
  void Discountsgiven1Click();
  void Allopentransactions1Click();
  void Stocksold1Click();
  void FIRS1Click();
  void Lockdate1Click();
  void RunfailedLoyalty1Click();
  // A menu of the menu bar by its caption, made (in the bar's usual order) when missing.
  QMenu* TopMenu(const QString& pCaption);
  // An entry of a menu, named, running `run`.
  QAction* MenuItem(QMenu* menu, const char* name, const QString& caption, std::function<void()> run);
  // ==== end of header corrections and check lists ====
  // ==== Payment, line and VAT corrections (OpenTUPayments.cpp, OpenTULines.cpp) ====
  // "Edit" > "Way of payment", "Payment Reference", "VAT re-calculate", "Balance..." and the pop-up menus
  // of the payment and line grids; made by BuildCorrectionMenus at the end of the constructor.
  QMenu *WayOfPayment1, *PaymentReference1, *VATrecalculate1;
  QAction *Addwayofpayment1, *Settocreditcard1, *Settocheque1, *SettoSnapScan1, *SettoZapper1, *SetVoucher1,
      *SettoRoomCharge1, *Resettocash1, *Settoaccount1, *ResetCashTips1;
  QAction *Cash1, *CreditCard1, *Cheque1, *SnapScan1, *Zapper1, *Voucher1;
  QAction* ZeroTip1;  // payment grid
  QAction *SetCategory1, *AdjustAmount1, *SetItemCost1, *Removelinkedproduct1;  // line grid
  QAction *RecalculateVAT1, *SetitemssoldVAT1, *Cleanup1;
  void BuildCorrectionMenus();
  // The submenu of that title, made when missing (other commands share them).
  QMenu* SubmenuNamed(QMenu* menu, const QString& title);

  // Rewrites the payment of the selected sale as one row of way A_Type (after right 46; an amount is asked
  // for every way but "Cash" and "Account").
  void Set_P_To_Cash(const QString& A_Type, const QString& pReference);
  void Addwayofpayment1Click();
  void Settocreditcard1Click();
  void Settocheque1Click();
  void SettoSnapScan1Click();
  void SettoZapper1Click();
  void SetVoucher1Click();
  void SettoRoomCharge1Click();
  // "Payment Reference" entries: a reference not used yet is asked first.
  void PayWithReference(const QString& A_Type);
  void Cash1Click();
  void CreditCard1Click();
  void Cheque1Click();
  void SnapScan1Click();
  void Zapper1Click();
  void Voucher1Click();
  void Resettocash1Click();
  void Settoaccount1Click();
  void ZeroTip1Click();
  void ResetCashTips1Click();

  void SetItemCost1Click();
  void AdjustAmount1Click();
  void Removelinkedproduct1Click();
  void SetCategory1Click();
  void RecalculateVAT1Click();
  void SetitemssoldVAT1Click();
  void Cleanup1Click();

  // The right asked for (another user's code may be given); true without a main form.
  static bool Allowed(int pRight);
  // One correction as one write unit: true once committed. A failure is shown, pWhat first, and leaves the
  // store as it was.
  static bool RunCorrection(const QString& pWhat, const std::function<void(const QSqlDatabase& db)>& pWork);
  // The sale numbers of the listed rows, in list order.
  QList<int> ListedSales() const;
  // ==== end of the payment, line and VAT corrections ====

protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildLeftPane(QWidget* pane);
  void BuildAdvancePage();
  void BuildDetailPanes(QWidget* pane);
  void BuildPrintMenu();
  void BuildExportCommands();
  QWidget* BuildListButtons();
  QWidget* BuildQuickButtons(QWidget* parent);
  void ConnectHandlers();
  // Copies the boxes into State.Inputs, and shows what a command left.
  void ReadInputs();
  void ShowState();
  // A command of the state with the boxes as they stand, and its result shown.
  void Command(const std::function<void()>& run);
  void ShowDetail();
  void LoadStaffList();
  void ShowProgress(int position, int maximum);

  // ==== Header corrections and check lists ====
  void BuildHeaderMenus();
  void BuildCheckMenus();
  // Runs a command of these menus: a failure is told, never thrown past the screen.
  void Correct(const std::function<void()>& pCommand);
  // The selected sale, 0 for none; with `pRight` 46 checked first (another user's code may be asked).
  int SelectedSale(bool pRight46);
  // After a header changed: its audit row, then the list as the state query shows it.
  void Corrected(const QString& pDescription, const QString& pMethod, const QString& pOld, const QString& pNew);
  // The dates of every listed sale, once right 46 was granted: one day (0 minutes) or a shift.
  void ApplyDatesForAll(int pMinutes);
  // ==== end of header corrections and check lists ====
};

namespace invoices {

// "Invoices" from the back-office menus and the home screen: the browser on today, after right 9
// (another user's code may be asked). False when the right was refused.
bool OpenInvoiceBrowser(QWidget* owner = nullptr);
// The same for a caller that checked the right itself.
void ShowInvoiceBrowser(QWidget* owner = nullptr);
// The browser opened on one sale (the client screen's transactions): the number in the invoice box.
void OpenInvoiceBrowserOn(int openTableId, QWidget* owner = nullptr);
// The A4 copy of a stored sale through a browser that is never shown: found by its number, then
// previewed, printed or written to `fileName` as A4_Reprint does; nothing when it is not found.
void BrowserA4Reprint(int openTableId, bool print, bool exportPdf, const QString& fileName, const QString& prefix);

}  // namespace invoices
