#pragma once
// The stock item editor "Add edit stock or enter invoice details": one product created or changed, a
// supplier added or edited, the lines of a supplier invoice captured against the products. Three tabs:
// "Products..." (the product panel, the invoice line and the invoice details side by side), "Supplier..."
// and "Batch". The screens that open it prepare it through one opener (StockItemEditor.h), show it modally
// and free it; while it is open it is reachable through `UpProdDBForm`.
//
// What the panel decides lives in stock::TProductPanel and ProductEditorModel.h; the form shows it. Its
// methods are spread over files by concern: UpDateProductDBU.cpp (the form, menus, toolbar, life cycle,
// keys), UpDateProductDBUPanels.cpp and UpDateProductDBUTabs.cpp (the layout), UpDateProductDBULoad.cpp
// (finding and loading a product, a new product), UpDateProductDBUOptions.cpp (the option file),
// UpDateProductDBUCodes.cpp (item codes, categories, make, BOM), UpDateProductDBUPrices.cpp (prices),
// UpDateProductDBUSave.cpp (saving), UpDateProductDBUSupplier.cpp (the supplier tab),
// UpDateProductDBUInvoice.cpp (the invoice panels), UpDateProductDBUBatch.cpp (batches) and
// UpDateProductDBUMenus.cpp (the commands of the menus and the toolbar).

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/Form.h"
#include "pos/catalogue/FinderReceivers.h"
#include "pos/stockservices/InvoiceLine.h"
#include "pos/fiscal/ZambiaZRA.h"
#include "pos/stockservices/PanelPrices.h"
#include "pos/stockservices/ProductSave.h"
#include "pos/stockservices/ProductEditorModel.h"
#include "pos/stockservices/SupplierRecord.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTableWidget;
class QTabWidget;
class TAdvGlowButton;
class TDBGrid;
class TDBLookupBox;
class TframeProductBatch;

class TUpProdDBForm : public platform::Form, public TUpProdDBFormReceiver {
  Q_OBJECT
public:
  explicit TUpProdDBForm(QWidget* owner = nullptr);
  ~TUpProdDBForm() override;

  // --- The panel's state (stock::TProductPanel), under the names the other screens use ---
  stock::TProductPanel Panel;
  bool& New_Prod = Panel.New_Prod;
  bool& Update_Save = Panel.Update_Save;
  QString& Bar_1 = Panel.Bar_1;
  QString& Bar_2 = Panel.Bar_2;
  QString& Bar_3 = Panel.Bar_3;
  QString& Bar_4 = Panel.Bar_4;
  double& Curr1 = Panel.Curr1;
  double& Curr2 = Panel.Curr2;
  double& gProdCost = Panel.gProdCost;
  bool& CostUpDate = Panel.CostUpDate;
  int& CompID = Panel.CompID;
  int& Inv_for_Comp = Panel.Inv_for_Comp;
  QString& gCategory = Panel.gCategory;
  // The box that opened the category boxes' pop-up menu: 1 department, 2 category, 3 sub-category.
  int CatFocus = 0;
  // The invoice's GUID, the date touched, the number still to be checked, print after opening the register.
  QString gGRV_GUID;
  bool Date_set_flag = false;
  bool not_ask = false;
  bool gprintGRV = false;
  bool Sup_Vat = true;
  // The default maximum discount in percent (negative: none).
  double MAX_Defult_value = 0;
  // Opened by the frame construction screen: its button and medium box show.
  bool FrameUse = false;

  // --- Main menu and toolbar ---
  QMenuBar* MainMenu1;
  QMenu *File1, *Edit1, *View1, *Options1, *Invoice1, *Help1;
  QAction *New1, *Exit1;                                                    // File
  QAction *Productname1, *Description1, *Location1, *Discount1, *Stockcodes1, *GLAccount1, *Transferproduct1,
      *Linkproduct1, *Lockmonth1, *Category1, *Make1, *SetMAXDiscount1, *Serialnumber1, *DeleteProduct1;  // Edit
  QAction *ShowHideProductDetails1, *Productlinks1, *Listallproducts1, *Linkedtosupplier1, *Viewlabellist1,
      *Goodsreceived1, *Profitandloss1, *Expenses1, *Calculator1;          // View
  QMenu *Whenupdatingprice1, *Autocreateproductcodes1, *Focusyourcursor1, *Invoicecapturedefaultto1,
      *GoodsReceiveHide1;
  QAction *Fixedmarkup1, *Fixedcost1, *PrompBox, *UpdateBox, *Barcode1, *PartNo1, *ItemCode1, *CostCode1,
      *Itempriceupdate1, *Enternewstock, *StockandInv, *Rest1, *Retail1, *HideCaseQty1, *Hide2, *Bookinproducts1,
      *Move1;                                                               // Options
  QAction *ViewInvoice1, *Makepayment1, *Clearsaveddetails1;               // Invoice
  QAction *AddorEdit1, *GoodsReceiving1, *CreateSupplier1;                 // Help
  QWidget* ToolBar1;
  TAdvGlowButton *ToolButton8, *ToolButton11, *ToolButton12, *ToolButton9, *ToolButton5, *ToolButton3,
      *ToolButton2, *TBProp, *ToolButton1, *PaymentButton, *ToolButton6, *ToolButton14;
  // Pop-up menus of fields.
  QMenu *menItemCode, *PopupMenu1, *CatMenu, *ProdMenu1, *CalMenu, *pmBatchDetails;
  QAction *Getnextvalue1, *Category2, *Clear1, *AddMake1, *Cashflow1, *Clear2;

  QTabWidget* PageControl1;
  QWidget *TabSheet1, *TabSheet2, *TabSheet3;  // "Products...", "Supplier...", "Batch"

  // --- "Products...": the product panel "Inventory Item" ---
  QScrollArea* ProdScroll;
  QWidget* ProdPanel;
  QLabel* Prod_Label;  // "Product" / "NEW"
  QLabel* CompNameLabel;
  TDBLookupBox* CompNameBox;  // "Supplier"
  TAdvGlowButton* FindStockItem;
  QLabel* ProductBoxLabel;
  TDBLookupBox* ProductBox;  // "Product"
  QLineEdit* StockEdit;      // "Item search"
  TAdvGlowButton* AdvGlowButton12;  // "Search"
  QLineEdit* ProductNameEdit;
  TAdvGlowButton* AdvGlowButton14;  // "Edit Name"
  QLineEdit* INvoiceEdit;           // "Invoice description"
  QLabel* AddLabel;                 // "recipe exist..."
  TAdvGlowButton* AdvGlowButton9;   // "Recipe"
  QComboBox* UnitBox;
  QLabel* lbSoldUsed;  // "Sold" / "Used"
  QComboBox* cbBOM;    // "BOM"
  QLabel* lbBOM;
  QComboBox* VAT_Combo_Box;
  QLineEdit *ProdCaseEdit, *edtPackSize;  // "Items in a Case", "Pack Size"
  QLabel *lbCase, *lbPackSize;
  QLabel* CostLabel;
  QLineEdit* KostPriceEdit;
  QLabel* lbCostUnit;  // the unit caption beside the cost
  QLineEdit* AvgEdit;
  TAdvGlowButton* Button3;  // "AVG C"
  QLabel* lbRetail;
  QLineEdit* RetailPriceEdit;  // "Retail incl"
  QLabel* lbRetailUnit;        // the unit caption beside the retail
  TAdvGlowButton* btIncVAT;
  QLabel *lbMarkUp, *lbMinM, *lbDisc, *lbProfit, *lbProfitPer, *lbBaseGP;
  QLineEdit *MarkUpEdit, *MinMEdit, *Disc_Edit, *MaxD_Edit, *ProfitEdit, *ProfitPerEdit, *edtBaseGP;
  TAdvGlowButton* Max_DB;  // "Max disc %"
  QLabel *lbWholesale, *lbOther, *lbOther2, *lbRRP1, *lbRRP2, *lbSpecialPrice, *lbSpecialCost;
  QLineEdit *WholesaleEdit, *OtherEdit, *OtherEdit2, *edtRRP_1, *edtRRP_2, *edtSpecialPrice, *edtSpecialCost;
  QLabel* MakeLabel;  // "Product Make" / "Make / Artist"
  TDBLookupBox* MakeBox;
  QComboBox *DepCatBox, *CategoryBox, *SubCatBox;  // "Department", "Category", "Sub category"
  TAdvGlowButton* AdvGlowButton2;                  // the category screen
  QLineEdit *SCBarEdit, *SCSCEdit, *SCPartNumEdit, *SCCostCEdit;  // "Barcode", item code, "Part No", "Bin Location"
  TAdvGlowButton* QTYButton;  // "QTY": the stock quantity ("In Stock")
  QLineEdit* QtyEdit;
  QLabel* lbCredit;  // "Credit O/S"
  QLineEdit* CreditQTYEdit;
  QLabel *lbQLow, *lbMinMax, *lbReorder;
  QLineEdit *QLow_Edit, *edtQtyMin, *edtQtyMax, *edtQtyReorder;
  QLabel *lbSellBy, *lbUseBy;
  QLineEdit *edtSellBy, *edtUseBy;
  QLabel* lbConsignment;
  QComboBox* ConBox;     // "Consignment"
  QComboBox* SerialBox;  // "Serial or IME"
  QDateEdit* ProductDate;
  QLabel *lbBrand, *lbModel, *lbColour, *lbSize, *lbFlavour;
  QLineEdit *edtBrand, *edtModel, *edtColor, *edtSize, *edtFavour;
  TAdvGlowButton* Button5;  // "Set Units"
  TAdvGlowButton* FrameB;   // "&Add to frame construction"
  QLabel* lbMedium;         // "Select Medium"
  QComboBox* PMediumBox;
  TAdvGlowButton *UpdateProductButton, *NewProductButton, *BatchButton, *InvoiceButton, *ScaleButton;
  // "Save", "New", "Batch", "Invoice", "Item Code/Scale"

  // --- "Products...": the invoice line "Add Invoice Item" and its header ---
  QScrollArea* GoodsScroll;
  QWidget* GoodsPanel;
  QLabel* Label19;  // the panel title: "Supplier Invoice", "Capture Invoice", ...
  QLabel *lbCreditBox, *lbSuppBox, *lbGoodsDate, *lbGInv, *lbLink, *lbGTotal;
  QComboBox* CreditBox;  // "Credit": "yes" (0) / "no" (1)
  TDBLookupBox* SuppBox;
  QDateEdit* GoodsDate;
  QLineEdit* GInvEdit;
  TAdvGlowButton* AdvGlowButton3;  // checks the number
  QLineEdit* LinkEdit;             // "Reference"
  QLineEdit* GTotalEdit;           // "This Invoice"
  TAdvGlowButton *Button8, *AdvGlowButton5, *AdvGlowButton1, *Button9;  // "Open Invoice", "New", "Complete Invoice", "clear"
  QLabel* lbGStock;
  QLineEdit* GStockEdit;  // "Search by code"
  TDBLookupBox* GProdBox;
  TAdvGlowButton* AdvGlowButton4;  // "Search"
  QLabel* lbGProdName;             // "Add Invoice Item" / "Invoice item"
  QLineEdit* GProdNameEdit;
  QLabel *lbCredBox, *lbGoodsCat;
  QComboBox* CredBox;  // "Change GL Account"
  TDBLookupBox* GoodsCatBox;
  QLabel *lbCaseQty, *lbCasePrice, *lbIncCase, *lbGQTY, *lbGBonus, *lbCreditEdit, *lbUEdit, *lbOtherCost, *lbDEdit,
      *lbGCost, *lbGRetail, *lbGNet, *lbGVat, *lbGGross;
  QLineEdit *CaseEdit, *CasePriceEdit, *IncCaseEdit, *GQTYEdit, *GBonusEdit, *CreditEdit, *UEdit, *OtherCostEdit,
      *DEdit, *G_CostEdit, *GRetailEdit, *GNetEdit, *GVatEdit, *GGrossEdit;
  TAdvGlowButton *btn_ExVat, *BitBtn3, *btnVAT, *AddButton, *ProductPanelButton;
  QCheckBox *ViewSuppBox, *LabelListBox;

  // --- "Products...": the invoice details "Invoice Details" ---
  QWidget* Panel1;
  TAdvGlowButton *AdvGlowButton8, *AdvGlowButton11, *AdvGlowButton6;  // "Edit", "Print", "Hide"
  QTableWidget* DBGrid2;
  QLineEdit* edtInvTotal;
  // The hidden export grid.
  TDBGrid* DBGrid1;

  // --- "Supplier..." ---
  TDBLookupBox* EditCompBox;  // "List of suppliers"
  QLabel* NameLabel;          // "NEW supplier name" / "Supplier name"
  QLineEdit *CompNameEdit, *SCodeEdit, *VatRegEdit, *CoRegEdit, *AccNoEdit, *StEdit, *edtConsignment, *PhoneEdit,
      *FaxEdit, *MobileEdit, *EmailEdit, *WebEdit, *ContactEdit, *CompAddEdit, *BuildingEdit, *CityPHEdit, *PCPHEdit,
      *PostalEdit, *CityPAEdit, *PCPAEdit, *StateEdit, *ZipEdit, *CountryEdit;
  QComboBox *VATBox, *TypeEdit;  // "VAT Reg?", "Creditor Acc"
  QLineEdit *BAccNameEdit, *BNameEdit, *AccTypeEdit, *AccNumEdit, *BCodeEdit;
  QWidget* SupplierDetailsPanel;
  TAdvGlowButton *Button4, *AddCompButton, *Button6, *Button1;  // "Add new supplier", "&Save", "<- edit", "Export"

  // --- "Batch" ---
  QLineEdit *edBatchProduct, *edBatchQTY;
  QRadioButton *rbBatchActive, *rbBatchNotActive;  // "View batch" (rgActiveBatch)
  TAdvGlowButton *BatchOptionsButton, *BatchBackButton;  // "Options...", "Back"
  TframeProductBatch* BatchFrame;
  QTableWidget* BatchGrid;  // the frame's grid: "Batch", "Qty", "Sell By", "Active"

  // --- Life cycle and keys ---
  void FormCreate();

  // --- Finding and loading a product (UpDateProductDBULoad.cpp) ---
  void CompNameBoxClick();
  void ProductBoxClick();
  void findproduct();
  bool GetProduct(const QString& Bans);
  void SetProduct(int PID, int SID);
  void SearchItemCode(QLineEdit* pFrom);
  void ToolButton8Click();
  void Set_Prod_New();
  void Set_Prod_Edit();
  void Clear_B_Temp() { Panel.Clear_B_Temp(); }
  int Set_Refreshed_Qty();
  void List_ALL_Products();
  void ApplyUnitOfSale();
  void Set_rental();
  void ProductNameEditChange();
  void FindStockItemClick();
  // The supplier box's supplier and the product box's product; -1 / 0 when none is shown.
  int ChosenSupplier() const;
  int ChosenProduct() const;
  // Points the product box (and the invoice product box when it follows the supplier) at the supplier's
  // products.
  void OpenSupplierProducts(int pSupplierID);

  // --- The option file (UpDateProductDBUOptions.cpp) ---
  void LoadSaveOptions(bool pLoad);
  stock::REditorOptions CurrentOptions() const;

  // --- Item codes, categories, make and BOM (UpDateProductDBUCodes.cpp) ---
  void FillNextItemCode(const QString& pType);
  void SelectCategoryByName(const QString& pName);
  void FillCategoryBoxes(int pDep, int pCat, int pSub);
  void ReloadCategories();
  void DepCatBoxChange();
  void CategoryBoxChange();
  void SubCatBoxChange();
  void CategoryClear();
  void CategoryScreen();
  void MakeScreen();
  void MakeClear();
  void cbBOMChange();
  void ApplyBOMMode();

  // --- Prices (UpDateProductDBUPrices.cpp) ---
  QString GetVatRate() const;
  void SetVatRate(int pIndex);
  void RefreshProfitFields();
  void setretail();
  void set_retail_details();
  void Set_costDetails();
  void VAT_Combo_BoxChange();
  void SetRestaurantCaptions();

  // --- Saving (UpDateProductDBUSave.cpp) ---
  // Checks the panel, filling blank fields with their defaults; false (told, focus on the field) when it
  // may not be saved.
  bool check_ProductAdd();
  // Asks every question first, then writes the product with its codes, discount, supplier link, price
  // lines, price group and cost roll in one write unit. True when it was written.
  bool AddProduct(bool pPrompt);
  // The questions about the four item codes of product Bar_PID (0: a new one): the codes the save stores
  // or removes.
  QList<stock::RProductSave::RCode> SetBarodes(int Bar_PID);
  bool Save_P(bool pPrompt);
  void UpdateProductButtonClick();
  // Edit > "Delete Product": the product's links removed until it is gone, or told why it stays.
  void DeleteProduct1Click();
  // With "Add to label list" ticked, the saved product goes on the label list.
  void AddToLabelListIfTicked();
  // The columns the panel gives a save, in order; with pSave also the wholesale levels' conversion notes
  // and, with the tax-authority link on, the country and size shown where they were empty.
  stock::TColumns PanelColumns(bool pSave, QStringList* pNotes);
  // The product now on the panel, as loaded: what a later save compares against.
  void RememberLoaded(int pProductID);
  std::optional<stock::RLoadedProduct> LoadedProduct;

  // --- Registering a saved product with the tax authority (UpDateProductDBUSave.cpp) ---
  void SendZRAItem(const QString& pUnit, double pRetail, double pCost);
  QString GetZRAItemClass(const QString& pCategory);
  QString GetZRAPackUnit(const QString& pUnit) const;
  QString GetZRAQtyUnit(const QString& pUnit) const;
  // The request's end, on the user interface thread; uses nothing of the editor, which may have closed.
  static void ZRAItemSaved(const T_ZambiaZRA_Thread& pThread);

  // --- The supplier tab (UpDateProductDBUSupplier.cpp) ---
  void Button4Click();
  void EditCompBoxClick();
  void AddCompButtonClick();

  // --- The invoice panels (UpDateProductDBUInvoice.cpp) ---
  bool Set_net_Vat_Gross(bool Prom_Flag, bool UpDate_vat);
  void G_GName();
  void ClearInvoiceLine();
  void ApplyGLAccountChoice();
  void ApplyViewPerSupplier();
  void ReadSupplierVatReg();
  bool CheckInvoiceNumber();
  void SuppBoxClick();
  void GoodsDateChange();
  void ToggleInvoicePanels();
  bool InvoicePanelVisible() const;

  // --- Batches (UpDateProductDBUBatch.cpp) ---
  void RefreshBatchList();
  void QTYButtonClick();
  // "Add" (pAdd) or "Edit" of the batch menu, "Remove", "Set Active or Not".
  void EditBatch(bool pAdd);
  void RemoveBatchClick();
  void SetActiveBatchClick();
  // Edit menu "Serial number".
  void EditSerialN();

  // --- Menus and toolbar (UpDateProductDBUMenus.cpp) ---
  void SetRetailCaptions();
  void ApplyHideCaseQty();
  void ApplyHideOtherCostAndDisc();
  void ShowHideProductDetails();
  // "Item Code/Scale": the barcode flags.
  void ItemCodeScaleClick();
  void ToolButton9Click();   // "Description": the product note
  void TBPropClick();        // "Link products...": the recipe and links
  void ToolButton3Click();   // "Location"
  void ToolButton2Click();   // "Stock codes" (right 25)
  void ToolButton5Click();   // "Discount" (right 26)
  void ToolButton12Click();  // "Invoice..." (right 7)
  void ToolButton14Click();  // "Move Stock" (right 53)
  void ToolButton6Click();   // "Print Label"
  void ToolButton1Click();   // "Calculator"
  void Productname1Click();  // rename
  void GLAccount1Click();
  void Transferproduct1Click();
  void Linkproduct1Click();
  void Lockmonth1Click();
  void Productlinks1Click();
  void Linkedtosupplier1Click();
  void Viewlabellist1Click();
  void Profitandloss1Click();  // right 17
  void Expenses1Click();       // right 6
  void Cashflow1Click();
  void HelpPage(const QString& pPage);
  void Button5Click();  // "Set Units"
  void Button3Click();  // "AVG C"
  void FrameBClick();   // "&Add to frame construction"
  void INvoiceEditChange();
  // Puts the lines of the document on the invoice panel on stock sheet pSTID, each with its quantity, in
  // one write unit; returns how many went on (0: none, or "No items found for inv: " was said).
  int MoveInvoiceToSheet(int pSTID, const QDateTime& pSheetDate, const QString& pFromLocation);
  // The stock adjustment screen, shown modally; with pMove it first makes a "Move Stock" sheet (asking its
  // name) and puts this document's lines on it (MoveInvoiceToSheet).
  static std::function<void(TUpProdDBForm& pEditor, bool pMove)> ShowStockAdjustments;
  // Where the editor's help pages are.
  static QString HelpSite;

  // True while the supplier tab is the active page.
  bool IsSupplierTabActive() const;

protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void BuildMenus();
  void BuildToolBar();
  void BuildProductPanel();
  void BuildGoodsPanel();
  void BuildDetailsPanel();
  void BuildSupplierTab();
  void BuildBatchTab();
  void ConnectBatchTab();
  void ConnectProductPanel();
  void ArrangePanels();
  // From this width of the products tab the three panels stand side by side.
  static constexpr int kWideProductsTab = 1500;
  // The least height of the invoice line under each other with the details: what a framed window at 1024
  // by 768 above a task bar leaves it.
  static constexpr int kShortInvoiceLine = 400;
  class QGridLayout* fProductsLayout = nullptr;
  bool fArranged = false, fWide = false;
  void ConnectCodesAndCategories();
  void ConnectMenus();
  // Enter on `from` moves the focus on by `to` (which says where, or does something and returns nullptr).
  void OnEnter(QWidget* from, std::function<QWidget*()> to);
  // `w` when it can take the focus now (visible on the shown tab), else nullptr.
  static QWidget* IfVisible(QWidget* w);
  void FocusTo(QWidget* w);
  // Fills the panel's fields from a product and warns when its cost lies above its retail price.
  void ShowProduct(const stock::RProductView& v);
  bool fKeyPreview = false;
  // Set while a product fills the panel: the fields' own handlers stay out of it.
  bool fFilling = false;
  // The search box an item-code search came from.
  QLineEdit* fSearchFrom = nullptr;
  // The code field or box whose pop-up menu is open.
  QWidget* fMenuField = nullptr;
  QList<stock::RCategoryRow> fCategories;
  std::map<QObject*, std::function<QWidget*()>> fEnter;

  // --- Price arithmetic while the clerk types (UpDateProductDBUPrices.cpp) ---
public:
  void SetMaxD(bool bypass);
  bool checkMaxDisc();
  QString GetRetailFromGP(double GP, double Cost);
  void btIncVATClick();
  void Max_DBClick();
  void SetMAXDiscount1Click();
  // The price fields as the arithmetic sees them, with the store's rates, registration and options.
  stock::TPanelPrices ReadPrices();
  // Writes back what changed and says what the step said.
  void WritePrices(stock::TPanelPrices& m);

private:
  stock::RPriceSettings PriceSettings() const;
  void RunPrices(const std::function<void(stock::TPanelPrices&)>& step);
  void RetailPriceEditChange();
  void ConnectPrices();

  // --- The supplier tab (UpDateProductDBUSupplier.cpp) ---
public:
  void Button6Click();
  void Button1Click();
  void CompNameEditExit();
  // "NEW supplier name" in red, or "Supplier name" in blue.
  void SetSupplierNameMode(bool pNew);
  // The supplier list's current row: the supplier shown in the list box (picked, or found by the typed
  // name); 0 for none.
  int SupplierListRow() const;

private:
  void ConnectSupplierTab();
  stock::RSupplierRecord SupplierFromTab() const;
  void SupplierToTab(const stock::RSupplierRecord& r);
  void ReopenSupplierList();

  // --- The invoice line being typed (UpDateProductDBUInvoiceLine.cpp) ---
public:
  // The line's arithmetic and its working values, under the names the other screens use.
  stock::TInvoiceLine InvoiceLine;
  double& GQ_ans = InvoiceLine.GQ_ans;
  double& GB_ans = InvoiceLine.GB_ans;
  double& GC_ans = InvoiceLine.GC_ans;
  double& Gcost_ans = InvoiceLine.Gcost_ans;
  double& GNet_ans = InvoiceLine.GNet_ans;
  double& GVAT_ans = InvoiceLine.GVAT_ans;
  void CalcUnitPrice();
  QString Get_Korting();
  void CaseToUnitPrice();
  void PackPriceToUnitPrice();
  void PrimeInvoiceLine();
  void SelectInvoiceItemProduct(bool SetSupplier);
  void SupProdBoxClick();
  void GProdBoxClick();
  void GProdNameEditExit();
  void NewProductFromInvoiceItem();
  void GVatEditChange();
  void btnVATClick();
  void BitBtn3Click();
  void btn_ExVatClick();
  void GRetailEditChange();
  void ViewSuppBoxClick();
  // "Search": the product finder in its goods-received mode; the product chosen there comes back through
  // TakeSupplierProduct.
  void AdvGlowButton4Click();
  void TakeSupplierProduct(int pProductID) override;
  // Enter on the last field of the line: the line is added.
  void AddLineFromKeyboard();

private:
  void ConnectInvoiceLine();
  // Runs one step of the line's arithmetic on the fields' texts and writes back what changed.
  void RunLine(const std::function<void(stock::TInvoiceLine&)>& step);
  // After the unit price gave a new cost per unit: the product panel's cost, markup and retail follow.
  void PanelFollowsLineCost();
  QLineEdit* LineEdit(stock::TLineField f) const;
  // The item-name caption: "Invoice item" in the brand colour, or red for an item not in the inventory.
  void SetItemCaption(const QString& text, bool found);
  // False when the last product choice could not read the store.
  bool fLineReadOk = true;

  // --- The invoice header, totals, completion and payment (UpDateProductDBUInvoice.cpp) and adding a
  // line with its posting (UpDateProductDBUInvoiceAdd.cpp) ---
public:
  bool CreditNoteMode() const;
  void CheckForCredit();
  void SetBookInMode();
  void ShowInvoiceMoneyFields(bool show);
  void Bookinproducts1Click();
  void InvoiceSupplierChanged();
  void Set_Comp_Click();
  // The document's GUID and total from its stored lines.
  void GetGoodsInv_Total();
  void RefreshInvoiceDetails();
  // The supplier-invoice register is not in this version: there is never one open to follow the header.
  void SyncGoodsReceivedRegister() {}
  void ToolButton11Click();    // "New invoice"
  void AdvGlowButton5Click();  // "New"
  void AdvGlowButton1Click();  // "Complete Invoice"
  void Button8Click();         // "Open Invoice"
  void Button9Click();         // "Clear saved details"
  void Makepayment1Click();
  // "Add Item": every check and the question first, then the line and its posting in one write unit.
  void AddButtonClick();

private:
  void ConnectInvoiceHeader();
  void MarkChanged(QWidget* w, bool changed);
  void GInvEditEnter();
  void GInvEditExit();
  void GInvEditTyped();
  bool fAdding = false;
};

// The one editor while it is open.
extern TUpProdDBForm* UpProdDBForm;
