#pragma once
// "Supplier Invoices": the register of what the store bought from its suppliers and paid them, by
// period, supplier, invoice, product, category, user and stock code, with three totals and the printout.
// The views only read.
#include <QtCore/QString>
#include <optional>

#include "platform/Dialogs.h"
#include <functional>

#include "platform/Form.h"
#include "platform/Report.h"
#include "pos/core/DBGrid.h"
#include "pos/purchasing/ExchangeImport.h"
#include "pos/purchasing/GoodsRecievedViews.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QSqlDatabase;
class QLineEdit;
class QProgressBar;
class QAction;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class TGoodsReport;

class TGoodsRecievedForm : public platform::Form {
  Q_OBJECT
public:
  explicit TGoodsRecievedForm(QWidget* parent = nullptr);
  ~TGoodsRecievedForm() override;

  purchasing::RGoodsRegisterState St;
  TClientDataSet GoodsData;

  TDBGrid* GoodsGrid;
  QToolBar* ToolBar1;
  QWidget* SearchPanel;
  QTabWidget* SearchTabs;  // "Find Supplier", "Find Product", ...
  QComboBox* SupplierBox;  // key: SupplierID
  QComboBox* ProductBox;
  QComboBox* CategoryBox;
  QComboBox* UserBox;  // key: UserID
  QLineEdit* InvEdit;
  QLineEdit* StockCodeEdit;
  QCheckBox* CreditBox;  // "Search for credit notes..."
  QLabel* CaptionLabel;  // "Invoices for:" / "Credit Notes for:"
  QLabel* PeriodLabel;
  QLineEdit* TotalEdit;  // "TOTAL (excl VAT)"
  QLineEdit* VatEdit;    // "VAT"
  QLineEdit* TotIncEdit;  // "TOTAL (incl VAT)"
  QWidget* AgePanel;
  QWidget* BottomPanel;
  QLabel* PayTotalLabel;
  QLineEdit* Pay_Edit;
  QLabel* StLabel;

  void DoFormShow();
  void SortGoods();
  void RefreshView();
  void Product_BoxClick();
  void SaveInvFile(const QString& pFile);
  void PrintGoodsReceived(bool PrintF, const QString& pSaveToFile);
  void update_Totals();
  void SetInvGrid();
  void SetInvDetailGrid();
  void SetTotalGrid();
  void setGrid_Colums(int Col, int W, const QString& Field_N, const QString& Cap);

  // The search and view commands.
  void SupplierGoClick();
  void AllClick();
  void CategoryGoClick();
  void UserGoClick();
  void StockCodeGoClick();
  void CashDrawerClick();
  void OutstandingCreditsClick();
  void SupplierTotalsClick();
  void InvEditGo();
  void InvoiceDetailClick();
  void InvoiceHeaderClick();
  void ItemsForPeriodClick();
  void SelectDateClick();
  // The credit-note switch: re-runs the current view only when the user clicked it.
  void CreditBoxChanged(bool pByUser);
  // The ageing band of `pDays` days before the statement date.
  void AgeBand(int pDays, const QDate& pStatement);

  // Printing.
  void PrintPreview1Click() { PrintGoodsReceived(false, {}); }
  void Print1Click() { PrintGoodsReceived(true, {}); }
  void Print2Click();
  void PrintSelected1Click();
  void PrintSuppliersClick();
  void OnlineHelpClick();
  // The report as the register lays it out for what its grid shows (for the printout and its tests).
  TGoodsReport MakeReport() const;

  // The address "Online Help" opens (the setting "GoodsHelpAddress", else the maker's page).
  static QString HelpAddress();

protected:
  void FormShow() override;
  void FormClose() override;

private:
  bool fLoading = false;
  // `pWhat`, then why (a lost server as such), then "Please try again."
  static void ShowFailure(const QString& pWhat, const std::exception& e);
  bool RunGuarded(const std::function<purchasing::RViewOutcome(purchasing::RegisterViews&)>& pView);
  void ApplyLayout();
  void FillLookUps();
  void ReadSearchFields();
  int CurrentRowSupplier() const;
  QVariant CurrentValue(const QString& pField) const;

  // The serial and barcode grids, the statement date, the export list, the report to the cloud, the search
  // panel's Print and the inventory screen.
public:
  QLineEdit* SerialEdit;  // serial number search
  TClientDataSet SNData, BarcodeData, ExportData, PortData;
  TDBGrid* SNGrid;
  TDBGrid* BarcodeGrid;
  TDBGrid* ExportGrid;  // the exchange wizard's list of what to send
  TDBGrid* PortGrid;    // the exchange wizard's list of what was queued
  QAction* StockCodes1;  // "View Stock Codes" / "View Payment Details"
  QAction* Barcodes1;    // "View Barcodes" / "Hide Barcodes"
  QPushButton* SearchPrint;
  void SerialGoClick();
  void ShowStockCode();
  void StockCodes1Click();
  void Barcodes1Click();
  // The serial grid's "Edit" and double-click: the editor on that row's product and serial.
  void Edit3Click();
  void SNGridDblClick() { Edit3Click(); }
  void SNFindInvoiceClick();
  void LoadExportList();
  void RemoveExportClick();
  void SendToVosk1Click();
  void SearchPrintClick();
  void Stock1Click();
  // The cloud report's file for one invoice number, in the program's temp folder.
  static QString VoskReportFile(const QString& pFolder, const QString& pInvoiceNo, const QDateTime& pAt);

private:
  void BuildDetailPanels();
  // The grid the column setter addresses (Selectedgrid: 1 the register, 2 the export list, 3 the queued).
  TDBGrid* AddressedGrid() const;
  bool fSerialsShown = false;
  // The exchange file: the "Products ported" wizard, the port-status commands and the file's import.
public:
  QWidget* PortedPage = nullptr;
  QStackedWidget* PortPages = nullptr;  // "Step1", "Step2", "View", "Import"
  QWidget *Step1 = nullptr, *Step2 = nullptr, *ViewPage = nullptr, *ImportPage = nullptr;
  TClientDataSet ImportQ;
  TDBGrid* DBGrid4 = nullptr;
  QLabel* Label4 = nullptr;     // "Batch reference"
  QLineEdit* Edit4 = nullptr;
  QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn5 = nullptr, *WizardClose = nullptr;  // the button row
  QWidget* WizardButtons = nullptr;
  QPushButton* BitBtn4 = nullptr;  // the View page's "Next =>"
  QCheckBox* chkUpdateRetailPrice = nullptr;
  QLabel* ImportSummary = nullptr;  // batch, export date and rows of the file
  QProgressBar* ImportProgress = nullptr;
  purchasing::RImportRecord gImportRecord;
  QList<purchasing::RPortItem> ImportRows;
  QDateTime fExportStart;
  void View2Click();
  void BitBtn4Click();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn5Click();
  bool AddToExportFile(const QString& pBatchReference, const QString& pExportType);
  bool DoTheExport(const QString& pLocation, const QString& pFileName, bool pPromptUser);
  void ClearPortTable();
  void Sendto1Click();
  void Button6Click();
  void Button4Click();
  void removeClick();
  void Button11Click();
  void Button1Click();
  void SetPortStatusDisplayed(const QString& pStatus, const QString& pMode);
  void SetPortStatusSelected(const QString& pStatus, const QString& pMode);
  void Import1Click();
  bool ExtractImportFile(const QString& pPath);
  void Button12Click();
  void Button15Click();
  void ImportPortItems();
  void foralldisplayed1Click() { SetPortStatusDisplayed("NONE", St.PostFlag ? "inv" : ""); }
  void forselected1Click() { SetPortStatusSelected("NONE", St.PostFlag ? "inv" : ""); }
  void foralldisplayed2Click() { SetPortStatusDisplayed("EXPORT", St.PostFlag ? "inv" : ""); }
  void forselected2Click() { SetPortStatusSelected("EXPORT", St.PostFlag ? "inv" : ""); }
  // The grid's "Port Status" menu and the hidden File commands "Import...", "Generate..." and
  // "View exported list".
  void InstallPortCommands();

private:
  void BuildPortedPage();
  void ShowPortedPage(QWidget* pPage);
  void LoadPortTable();
  void FillImportList();
  // The register's own widgets (toolbar, search, grid, totals) shown, or hidden for the ported page.
  void ShowRegisterParts(bool pOn);
  static void SetPortColumns(TDBGrid* pGrid, const QStringList& pFields);
  // The supplier-invoice CSV import, the CSV exports and the remaining menu items, buttons and grid events.
public:
  void Import2Click();
  // Needs right 37: it makes suppliers.
  void ImportSupplierInvoiceCSV(const QString& FileName);
  void Help2Click();
  void Help3Click();
  static QString ImportHelpAddress();
  static QString ExportHelpAddress();
  void ExportPurchasingReport1Click();
  void ExporttoCSV1Click();
  void Selectallrows1Click();
  void Button13Click();  // "GRV Items": "Details"
  void Button16Click();  // "Grouped"
  void Button17Click();  // "Export"
  void ViewALL1Click();
  void SupplierTotals1Click();
  void AdvGlowButton1Click();  // search bar "Refresh"
  void DBGrid1DblClick();
  void DBGrid1DrawColumnCell();
  void Posted1Click();
  void ToolButton7Click() { Stock1Click(); }
  void Calculator1Click();
  void Profitandloss1Click();
  void Lockmonth1Click();
  void ToolButton15Click();
  void Label11Click();
  void TabSheet1Show();
  QLabel* Label11 = nullptr;  // "Search Date:"
  QPushButton *Button13 = nullptr, *Button16 = nullptr, *Button17 = nullptr, *AdvGlowButton1 = nullptr;

private:
  void BuildCsvCommands();
  void RunSupplierCsvImport(const QString& FileName);
  void ShowGRVItems(bool pGrouped);
  // --- Corrections of captured lines, their posting to stock and cost, and the cloud hand-over ---
public:
  // Edit one line (right 37): outside the lines of an invoice or a period, that invoice's lines instead.
  void Edit2Click();
  void EditGoods1Click() { Edit2Click(); }
  void ToolButton5Click() { Edit2Click(); }
  // Delete the current line, or every shown line (right 37), stock put back for posted lines.
  void Delete1Click();
  void Delete2Click() { Delete1Click(); }
  void Empty1Click();
  void EmptyList1Click() { Empty1Click(); }
  // The current line was not paid from the till's money (right 3).
  void SetAllFromTill();
  // Every shown line's invoice date (Inv_F) or post date, or invoice number (right 37).
  void InvDateChange(bool Inv_F);
  void ChangeDates1Click() { InvDateChange(true); }
  void ChangeAllPostDates1Click() { InvDateChange(false); }
  void ChangeAllInvNo1Click();
  // Product costs from the shown invoice's lines, and the search period marked complete (right 37).
  void SetProductCostPrice1Click();
  void SetVoskStatusComplete1Click();
  // The serial-number editor on a product (0: the whole list), and the product audit.
  void EditSerialN(int pProductID = 0);
  void EditSerialNumber1Click() { EditSerialN(); }
  void Deleteditems1Click();
  // "Upload invoice" (right 7): posts each shown line not posted yet, asking line by line.
  void Uploadinvoice2Click();
  // "Send To Vosk", "Send report to Vosk", "Set Status To Complete - Vosk sync".
  void SendToVosk2Click();
  void StatusToCompleted1Click();
  // Uploads the supplier invoice of that line GUID to the cloud now, and tells how it went.
  static std::function<void(const QString& pGuid)> SendSupplierInvoice;
  // Where "Send report to Vosk" writes the printed invoice: temp/ of the program folder.
  QString ReportFileName() const;

private:
  void AddCorrectionCommands();
  static bool Asked(const QString& pText, platform::MsgType pType = platform::MsgType::Confirmation,
                    platform::MsgButtons pButtons = platform::mbYes | platform::mbNo);
  bool HeaderView() const;
  QList<qint64> ShownLineIDs() const;
  bool MayCorrect(int pRight);
  // One write unit; a failure is shown with pWhat and false returned.
  bool RunCorrection(const QString& pWhat, const std::function<void(const QSqlDatabase&)>& pWork);
  // False, said with the line editor's message, when a line or the new date lies in a closed month.
  bool MonthsOpen(const QList<qint64>& pIDs, const std::optional<QDateTime>& pNewDate = std::nullopt,
                  bool pPostDate = false);
  void ReturnToRow(int pRow);
  void AfterStockChange(int pRow);
  // The invoice-line capture screen, when it is open, shows its invoice's total again.
  void RecomputeCaptureTotal();
  // Supplier payments, the age panel and the creditors reports (GoodsRecievedUPayments.cpp,
  // GoodsRecievedUCreditors.cpp).
public:
  TClientDataSet PayData;
  TDBGrid* PayGrid = nullptr;
  QWidget* PaymentsPanel = nullptr;  // the payments list under the grid
  QWidget* I_Panel = nullptr;        // the age bands
  QLineEdit *DebTEdit = nullptr, *CurEdit = nullptr, *ThEdit = nullptr, *sixEdit = nullptr, *nEdit = nullptr,
            *onetEdit = nullptr, *onefEdit = nullptr;
  QAction* SplitPayment1 = nullptr;
  QAction* ReportShowallsuppliers1 = nullptr;
  // Where the reports go: preview or print; tests read them instead.
  std::function<void(const platform::PreparedReport&, bool pPrint)> ReportOutput;
  void FindPayment();
  void Find_All_Payment();
  void F_Payment();
  void F_Invoice();
  void Get_P_Total();
  void Set_Totals();
  void EditStDate();
  void PostToDate(const QString& S_Flag);
  void DeletePayment1Click();
  void ChangeCategory1Click();
  void FindInvForPostDate1Click();
  void VoskPayments1Click();
  void Doneby1Click();
  void Doneby2Click();
  void MakePayments1Click();
  void ToolButton9Click();  // "For period": the age panel
  void Payments1Click();    // View > "Payments...": the payments panel
  void FindPaymentClick();  // "Find Payment"
  // True when the key is swallowed (Delete).
  bool PayGridKeyDown(int pKey);
  void PayGridDblClick() { MakePayments1Click(); }
  void AgeBandClick(int pBand);
  bool PaymentsShown() const;
  bool AgeShown() const;
  void Deter_Report(bool PrintFlag, bool ShowZeros);
  void Creditors_Report(bool PrintFlag, bool UseSystemStartDate);
  void BalanceForPeriod1Click();
  void Export3Click();
  // The register's menu pTitle (or its sub-menu pSub) on its one menu bar, made where missing.
  QMenu* TopMenu(const QString& pTitle, const QString& pSub = QString());

private:
  void BuildPaymentsPanel();
  void BuildCreditorsMenus();
  int CurrentPayID(const char* pField) const;
  void ReloadPayments();
  // The payments of the period, of one supplier (-1: all), as FindPayment (2) or Find_All_Payment (1).
  void LoadPaymentList(int pSupplierID, int pFindPay);
  void OutputReport(const platform::PreparedReport& pReport, bool pPrint);
};

// The register currently open (nullptr when none).
extern TGoodsRecievedForm* GoodsRecievedForm;

namespace purchasing {
// The openers: modal from the menus and lists (with a product name: its product view first); on one
// invoice from the capture screens (non-modal, once; a register already open is only refreshed); the
// owing-suppliers run that is never shown.
void ShowGoodsRecievedModal(QWidget* pOwner, const QString& pProductName);
enum class TInvoiceOpen { Capture, PettyCash, Modal };
void ShowGoodsRecievedInvoice(QWidget* pOwner, const QString& pInvoiceNo, bool pCreditNote, int pSupplierID,
                              TInvoiceOpen pHow = TInvoiceOpen::Capture);
// Puts the register's PDF of one supplier invoice behind purchase-order processing.
void InstallGoodsRecieved();
// "Suppliers to settle": the register opened modally on its settlement report (the caller checks right 7
// and that no register is open).
void ShowSuppliersToSettle(QWidget* pOwner);
// "Owing Suppliers": the settlement report, zero balances included, from a register that is never shown.
void PreviewOwingSuppliers(QWidget* pOwner);
}  // namespace purchasing
