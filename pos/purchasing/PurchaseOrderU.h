#pragma once
// "Purchase Order" (`TfrmPurchaseOrder`): the one screen for purchase documents. The buyer creates an
// order for a supplier on the create page, line by line; finds orders in the pending and the other list of
// the order page; and prepares a chosen document on the processing page. The program makes the form once
// and shows it through its one instance with a start page (2 the create page, any other the order lists).
//
// The class is declared once, here; its methods are defined by concern:
//   PurchaseOrderU.cpp        the form, its pages and menus, showing and closing, moving between pages
//   PurchaseOrderULists.cpp   the two order lists, their period, "Edit reference", opening a document
//   PurchaseOrderUCreate.cpp  the order of the create page: its number, supplier, loading and "New"
//   PurchaseOrderULines.cpp   the entry and the lines grid: pricing, look-ups, adding, editing, deleting
//   PurchaseOrderUProcess.cpp the processing page: its lines, their VAT and category tools, its totals
//   PurchaseOrderUReceive.cpp the processing page's receiving: the editable lines, fixed markup, "Process
//                             Order", "Process All", the status commands and "Update GRV Date"
//   PurchaseOrderUDocuments.cpp the printed and e-mailed document, the lines' CSV and labels
//   PurchaseOrderUImports.cpp the order file, branch package and ZRA purchase imports
//   PurchaseOrderUZra.cpp     the ZRA purchase upload and its stock report, the cloud menu, run links
// The store work behind them is in PurchaseOrders.h, the arithmetic in OrderLinePricing.h.
//
// The form is also what the product finder hands its chosen products to in purchase-order mode (it
// fills the entry through TfrmPurchaseOrderReceiver's plain fields and calls CalcCostAndVAT, RestGLAcc
// and AddItemToPO).

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <functional>
#include <optional>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/catalogue/FinderReceivers.h"
#include "pos/core/DBGrid.h"
#include "pos/purchasing/PurchaseOrderDocuments.h"
#include "pos/purchasing/PurchaseOrders.h"
#include "pos/purchasing/PurchaseProcessing.h"
#include "shared/ConnectionUnit.h"

class QAction;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QTimer;
class TDBLookupBox;
class TLoadThread;
class T_ZambiaZRA_Thread;
class TWait_Form;

class TfrmPurchaseOrder : public platform::Form, public TfrmPurchaseOrderReceiver {
  Q_OBJECT
public:
  explicit TfrmPurchaseOrder(QWidget* owner = nullptr);
  ~TfrmPurchaseOrder() override;

  // --- Form state, kept between showings ---
  int StartIndex = 0;              // 2 opens the create page, any other value the order lists
  TDBGrid* fOrderGrid = nullptr;   // the order list last used; order commands act on its row
  QDateTime sDate, eDate;          // period of the order lists, on DATECREATED
  QString fUnique_Guid;            // the current order's GUID
  QString fSupplierName;
  int fSupplierID = -1;
  platform::Currency fCost_Total, fVAT_Total;
  QString fStatus = QStringLiteral("pending");
  QString fOrigin;
  int fBookOutID = 0;              // the current order's document, 0 before its first line
  // The item being entered: fUnit, fVATInc and fPO_ID of TfrmPurchaseOrderReceiver.

  // --- The top panel and the pages ---
  QMenuBar* MainMenu;
  QLabel* pInfopanel;              // the caption of the page in front
  QPushButton* btnNew;             // "New"
  QPushButton* btnEdit;            // "Edit"
  QPushButton* btnViewSupplierInvoice;  // "View Supplier Invoice"
  QPushButton* btnViewOrders;      // "View Orders"
  QPushButton* btnNext;            // "Next"
  QTabWidget* PageControl1;
  QWidget* tbCreate;
  QWidget* tbOrders;
  QWidget* tbProcess;

  // --- The create page: the order header ---
  QLineEdit* edtReference;         // "PO Number"
  QPushButton* btnNewPONumber;     // "New PO Number"
  QDateEdit* dtpCreated;           // "Creation date", not stored
  QLineEdit* edtManEdit;           // "Manufacture Number (opt)"
  QPushButton* btnSuggestedOrder;  // "Suggested Order"
  QPushButton* btnNewProduct;      // "New Product"
  TDBLookupBox* dbComboSupplier;   // "Supplier"
  QPushButton* btnAddSupplier;
  QLineEdit* edtSupplierRef;       // "Reference - GRV"
  QComboBox* cbPOIsACredit;        // "Is a credit": "no", "yes"
  QTimer* tmReference;             // reloads the order 250 ms after a key in the PO number

  // --- The create page: the "Add Item" entry. The finder's plain fields of the same names (in
  // TfrmPurchaseOrderReceiver) are copied to and from these around its hand-off. ---
  QGroupBox* gbAddItem;
  QComboBox* cbItemType;           // "Item Type"
  QComboBox* edtCategory;          // "Inventory Category"
  QComboBox* CatBox;               // "Account", keyed by EXPENSECATID
  QLineEdit* edtPosFix;            // "Note - postfix"
  QComboBox* edtItemCodes;         // "Search Item Code"
  QLineEdit* edtUnitRetail;        // "Unit Retail"
  QLabel* lbUnitRetail;
  QLineEdit* edtUnitVAT;           // "VAT"
  QLineEdit* edtName;              // "Enter Description"
  QLineEdit* edtQTY;               // "Quantity"
  QLineEdit* edtBonus;             // "Bonus"
  QLineEdit* edtCase;              // "Pack Size"
  QLineEdit* edtPackPrice;         // "Pack Price"
  QLineEdit* edtUnitCost;          // "Unit Cost"
  QLabel* Label8;                  // the unit cost's caption
  QLineEdit* edtDiscPer;           // "Disc%"
  QLineEdit* edtOrderTotal;        // "Item Order Total"
  QLabel* lbUnitOfMeasure;         // "Unit of measure: "
  QLabel* lbCategory;
  QPushButton* btnAddItem;         // "Add Item": the product finder
  QPushButton* btnAdd;             // beside the entry (hint "Add Item"): the entry as a line
  QPushButton* btnEditLine;        // "Edit"
  QPushButton* btnDeleteLine;      // "Delete"

  // --- The create page: lines and footer ---
  TDBGrid* DBGrid3;
  TClientDataSet qCreateLines;
  QMenu* pmLines;
  QAction *Edit1, *Delete1, *ClearItemVAT1, *SetVAT1;
  QLineEdit* edtItems;             // "Items"
  QLineEdit* edtItemCount;         // "Item Count"
  QLineEdit* edtOrderTotalExcl;    // "Order Total Excl (VAT)"

  // --- The order page ---
  QPushButton* btnPeriod;          // the period search
  QComboBox* cbReportType;         // "Report Type": "Request For Quote", "Purchase Order"
  TDBGrid* DBGrid1;                // pending
  TClientDataSet qPending;
  QLabel* lbOther;                 // "Processed - Purchase Orders"
  TDBGrid* DBGrid2;                // every other status
  TClientDataSet qOther;
  QMenu* pmLists;
  QAction* Editreference1;

  // --- The processing page ---
  QLineEdit* edtSupplierRef_2;     // "Inv Number"
  TDBLookupBox* dbComboSupplier2;  // the document's supplier
  QLineEdit* edtDiscount;          // "Discount excl"
  QLineEdit* edtExpense;           // "Expense Description"
  QLineEdit* edtExpenseValue;      // "Value excl"
  QComboBox* GoodsCatBox;          // the expense's account, keyed by EXPENSECATID
  QLineEdit* edtCostExcl;          // "Cost excl VAT"
  QLineEdit* edtVATTotal;          // "VAT"
  QLineEdit* edtTotalIncl;         // "Total incl VAT"
  QPushButton* btnVATCalc;         // "VAT Calc"
  QPushButton* btnVATClear;        // "VAT Clear"
  QPushButton* btnRefreshTotals;   // "Refresh Totals"
  QPushButton* btnProcessDelete;   // "Delete"
  TDBGrid* gridProcess;
  TClientDataSet qProcessDetail;
  QMenu* pmProcess;
  QAction *CalculateselectedItemVAT1, *ClearselecteditemVAT1, *ClearVATforallitems1, *ChangeItemCategory1,
      *BrowseCategory1;

  // --- Receiving (PurchaseOrderUReceive.cpp) ---
  QComboBox* cbProcess;            // the process option: "Create Supplier Inv", "Cancel", "Reopen"
  QDateEdit* DateTimePicker2;      // the supplier invoice's date
  QPushButton* AdvGlowButton10;    // "Process Order"
  QAction *ProcessAll1, *Processallorders1, *CorrectGRVDate1, *GoodsReceived1, *SetStatustoCancel1, *Pending1,
      *Orderedcostupdatecurrentcost1;
  // Set while a document or a list of them is being processed: the form does not close meanwhile.
  bool fProcessing = false;
  // --- end of receiving ---

  // --- Menus ---
  QAction *UpdateMasterFileInOut1, *Exit1, *Editinventoryitemname1, *FixMarkup1, *CreateGRVTotalsZero1,
      *CreateGRVTotals1, *Supplier1, *Calculator1, *CategoryChange1, *CategoryBrowse1;

  // --- What other screens and the finder call ---
  // Reloads both lists for sDate..eDate, each on its first row.
  void GetOrders();
  // Loads the purchase order numbered pRef into the create page.
  void UpdateCreate(const QString& pRef);
  // The edit rule for the order on the create page; says why not.
  bool CanEditOrder();
  // "New": an empty order on the create page with a new number.
  void NewOrder();
  // Forward: create, order lists, processing, create; back the other way round.
  void MovePage(bool pForward);
  // The current list's row into the processing page.
  void LoadChosenOrder();
  // The lines of a document into the processing page (key 0: none), its totals and its supplier.
  void LoadProcessDetail(const QString& pRef, int pBookOutID);
  void CalcProcessTotals();
  // Brings the order lists to the front and reloads them when the form is showing (the end of a cloud
  // import); runs on the form's thread.
  void CloudImportDone();

  // The finder's calls (TfrmPurchaseOrderReceiver).
  void CalcCostAndVAT(const QString& pVATInc) override;
  void AddItemToPO(bool pPrompt) override;
  void RestGLAcc() override;

  // --- Handlers ---
  void NewPONumberClick();
  void SupplierChosen();
  void ProcessSupplierChosen();
  void AddSupplierClick();
  void SuggestedOrderClick();
  void NewProductClick();
  void EditClick();
  void NextClick();
  void ViewOrdersClick();
  void ViewSupplierInvoiceClick();
  void OpenOrderForProcessing();
  void PeriodClick();
  void Editreference1Click();
  void ApplyItemType();
  void LookUpItemCode();
  void AddItemClick();       // the finder
  void AddButtonClick();     // the add button beside the entry
  void Edit1Click();
  void Delete1Click();
  void SetLineVat(bool pVat);  // "Clear Item VAT" / "Set VAT"
  void PackPriceChanged();
  void OrderTotalChanged();
  void PriceFieldChanged();
  void NameEdited();
  void ProcessVatCalc(bool pAll);
  void ProcessVatClear(bool pAll);
  void ChangeItemCategoryClick();
  void BrowseCategoryClick();
  void ProcessDeleteClick();
  void RefreshTotalsClick();
  void Editinventoryitemname1Click();
  void UpdateMasterFileInOut1Click();
  void CalculatorClick();
  void GRVTotalsClick(bool pZero);

  // --- Receiving (PurchaseOrderUReceive.cpp) ---
  // Runs the process option on the document of the processing grid; with pPrompt it asks and reports.
  purchasing::RProcessOutcome ProcessPurchaseOrder(bool pPrompt);
  void AdvGlowButton10Click();      // "Process Order"
  void ProcessAll1Click();          // "Process All"
  void Processallorders1Click();    // "Process all orders"
  // With "Fix markup when updating cost" on: every line's retail price from its new cost, written.
  void ApplyFixedMarkup();
  void Orderedcostupdatecurrentcost1Click();
  void CorrectGRVDate1Click();      // "Update GRV Date"
  void GoodsReceived1Click();       // "Supplier Invoice - Goods Received"
  void SetStatustoCancel1Click();   // "Set Status" > "Cancel"
  void Pending1Click();             // "Set Status" > "Pending"
  // The status of a document, committed, both lists refreshed; false when it could not be written.
  bool SetOrderStatus(const QString& pStatus, int pBookOutID);
  // A cell typed on the processing grid: the line posted and written; false leaves the cell as it was.
  bool ProcessCellEdited(int pRow, const QString& pField, const QVariant& pValue);
  // --- end of receiving ---

  // --- Documents (PurchaseOrderUDocuments.cpp) ---
  QPushButton* btnPrint;           // "Print" of the order lists page
  QPushButton* btnEmail;           // "eMail"
  QPushButton* btnProcessPrint;    // "Print" of the processing page
  QAction *ExportCSV1, *LabelPrint1, *LabelPrintSelected1;
  platform::PreparedReport LastDocument;  // the document last previewed or exported
  // A report variable of the document of the current list's row.
  QVariant frxPOUserDataSetGetValue(const QString& pName);
  void PrintClick();        // preview of the current list's document
  void EmailClick();        // the document as PDF to the supplier
  void ExportCSV1Click();   // the processing lines as CSV
  void LabelPrint1Click(bool pSelectedOnly);
  // --- end of documents ---

  // --- Imports (PurchaseOrderUImports.cpp) ---
  QAction *ImportPO1, *Import1, *ImportZRA1;
  QPointer<TManageConnection> fImportConnection;  // held from an import's start to its end
  QPointer<TLoadThread> fImportThread;
  void ImportPO1Click();
  void Import1Click();
  void ImportPOFinished(TLoadThread* pSender);
  void ImportZRA1Click();
  void ZRAImportDone(T_ZambiaZRA_Thread& pThread);
  // --- end of imports ---

  // --- ZRA upload, cloud menu, manufacturing links (PurchaseOrderUZra.cpp) ---
  QAction *SendZRA1, *Refresh2, *Selectaperiod1, *Allitemssincelastsync1, *LinktoManufacturing1,
      *RemovefromManufacturing1;
  QTimer* tmSendZRA;               // 500 ms after a successful upload: its stock report
  int gSendBookout_ZRA = -1;       // the document of the last started upload
  void UploadPurchaseToZRA(int pBookOutID);
  void ZRAPurchaseUploadDone(T_ZambiaZRA_Thread& pThread);
  void tmSendZRATimer();
  void SendZRA1Click();
  void Refresh2Click();
  void Selectaperiod1Click();
  void Allitemssincelastsync1Click();
  void LinktoManufacturing1Click();
  void RemovefromManufacturing1Click();
  // --- end of ZRA ---

protected:
  void FormShow() override;
  void FormClose() override;
  void FormCloseQuery(bool& CanClose) override;  // receiving: no close while processing
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildCreatePage();
  void BuildEntry(QWidget* page);
  void BuildOrdersPage();
  void BuildProcessPage();
  void BuildMenus();
  void ConnectEntry();
  void ApplyStartPage();
  void ShowInfoCaption();
  void FillAccounts();
  void FillCategories();
  void SetCurrentList(TDBGrid* pGrid);
  // A grid's current row (its first while none is current), -1 when it is empty; a field of that row.
  static int GridRow(const TDBGrid* pGrid);
  static QVariant GridValue(const TDBGrid* pGrid, const char* pField);
  static void SetGridRow(TDBGrid* pGrid, int pRow);
  // The list row the order commands act on; -1 when the list is empty.
  int CurrentListRow() const;
  QVariant ListValue(const char* pField) const;
  // The lines grid's current line, -1 without one; its value of a field.
  int CurrentLine() const;
  QVariant LineValue(const char* pField) const;
  QVariant ProcessValue(const char* pField) const;
  void ShowFooter();
  void ReloadOrder();
  // Puts a number into the PO number field and loads its order (also when the field held it already).
  void LoadReference(const QString& pRef);
  // The VAT flag the entry's recalculations pass: the current line's, none without lines.
  QString CurrentLineVat() const;
  QString SupplierVATRegNow() const;
  double TaxPercent() const;
  QString ItemTypeCode() const;
  int AccountID() const;
  void SelectAccount(const QString& pName);
  void SelectAccountID(int pID);
  // The finder's plain fields to and from the entry.
  void EntryToReceiver();
  void ReceiverToEntry();
  // Writes the entry as a line, in place of line pReplaceLineID when it is 1 or more (one write unit).
  void AddEntryLine(bool pPrompt, int pReplaceLineID);
  void DeleteLine(int pBookOutID, int pLineID);
  // The cell colours of the lines grid and the processing grid; nullopt leaves a cell as the style has it.
public:
  std::optional<QColor> LineCellColour(int pRow, const QString& pField) const;
  std::optional<QColor> ProcessCellColour(int pRow, const QString& pField) const;

private:
  void ReloadProcess(int pKeepRow);
  // Runs one write unit of the screen and says what failed; true once it committed.
  bool Write(const std::function<void(const QSqlDatabase&)>& pWork);
  QSqlDatabase Db() const;

  // Documents, imports and the ZRA: their buttons and menu entries.
  void BuildOrderButtons(QBoxLayout* pTop);
  void BuildProcessButtons(QBoxLayout* pButtons);
  void BuildDocumentMenus();
  void BuildImportMenus();
  void BuildZraMenus();
  // A menu of the menu bar (or a sub-menu) by its caption, made when missing.
  static QMenu* MenuNamed(QWidget* pParent, const QList<QAction*>& pActions, const QString& pCaption);
  // The supplier key and list name of the current list's row.
  purchasing::RSupplierBlocks CurrentSupplierBlocks();
  // The current list's document prepared; false when it could not be read.
  bool PrepareCurrentDocument();
  QList<int> fZraStockReports;     // documents whose upload succeeded, for the timer's stock reports

  // Receiving (PurchaseOrderUReceive.cpp).
  void BuildReceiving(QWidget* page, QBoxLayout* buttons);
  void BuildReceivingMenus();
  // A line's markup worked out again, and its retail price and totals as a changed line is posted.
  void CalcLineMarkup(int pRow);
  void PostProcessLine(int pRow);
  void RecalcBalance();
  // Writes the lines' values the buyer may change; false (shown) when the unit failed.
  bool SaveProcessLine(const QList<int>& pRows);
  // The MARKUP column added to the loaded lines and worked out.
  void AddMarkupColumn();
  // Every document of the pending list without questions, with the chosen option, stepping pWait (may be
  // null); the documents that failed, with why.
  QStringList ProcessPendingDocuments(TWait_Form* pWait);
  purchasing::TProcessOption ProcessOption() const;

  bool fInFinder = false;      // the finder is handing over: its plain fields are the entry's truth
  bool fTypingTotal = false;   // the buyer is typing "Item Order Total"
};

// The one form, made at start-up (or on first use when the start-up did not make it).
extern TfrmPurchaseOrder* frmPurchaseOrder;
TfrmPurchaseOrder& ThePurchaseOrderForm();

namespace purchasing {
// Shows the one form modally on start page pStartPage.
void ShowPurchaseOrder(int pStartPage);
// Makes the one form now, as the program does at start-up.
void InstallPurchaseOrder();
// The end of a cloud import, from any thread: the form shows its lists again on its own thread.
void CloudImportCompleted();
// The purchase of a processed document to the ZRA, through the one form (nothing while the link is off).
void UploadPurchaseToZRA(int pBookOutID);
}  // namespace purchasing
