#pragma once
// "Supplier Invoices": the register of what the store bought from its suppliers and paid them, by
// period, supplier, invoice, product, category, user and stock code, with three totals and the printout.
// The views only read.
#include <QtCore/QString>

#include <functional>

#include "platform/Form.h"
#include "platform/Report.h"
#include "pos/core/DBGrid.h"
#include "pos/purchasing/GoodsRecievedViews.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QAction;
class QMenu;
class QPushButton;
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

private:
  void BuildPaymentsPanel();
  void BuildCreditorsMenus();
  QMenu* TopMenu(const QString& pTitle);
  int CurrentPayID(const char* pField) const;
  void ReloadPayments();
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
