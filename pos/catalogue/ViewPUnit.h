#pragma once
// "Inventory": the back office's product list with cost and retail values, GP, holdings, codes and
// makes, coloured by kind; totals of the rows listed and of all stock; the current product's
// description, locations, codes, suppliers, batches and picture; views per supplier, all, by make or
// date; picture upload; imports; and the menus to the other stock screens. The grid reads a page of rows
// at a time; each total row is one aggregate, worked out off the screen's thread.

#include <QtCore/QDateTime>
#include <functional>
#include <optional>

#include "pos/catalogue/FinderReceivers.h"
#include "pos/catalogue/InventoryFlags.h"
#include "pos/catalogue/InventoryList.h"
#include "pos/catalogue/InventoryTotals.h"
#include "pos/catalogue/InventoryLabels.h"
#include "pos/catalogue/LabelReport.h"
#include "pos/catalogue/MarketplaceUpdates.h"
#include "pos/stockservices/ProductLabels.h"
#include "platform/Form.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSqlRecord;
class QTabWidget;
class QFrame;
class QTableWidget;
class QSqlDatabase;
class TSelectForm;
class TEcommTab;
class TTouchKeyboard;
namespace inventory {
enum class TProductList;
}

struct RMergeProduct {
  QString ToMerge;
  int ToMergeID = 0;
  QString Into;
  int IntoID = 0;
};

// What the picture upload hands the online store's worker.
struct REcommImageUpload {
  int ProviderID = 0;
  int UserID = -1;
  int WarehouseID = -1;
  QString WarehouseSyncID;
  QString Picture;   // Base64, percent-encoded
  QString FileName;  // without its folder
};

class TViewPForm : public platform::Form, public TViewPFormReceiver {
  Q_OBJECT
public:
  explicit TViewPForm(QWidget* owner = nullptr);
  ~TViewPForm() override;

  // The online store's upload call (`TEcommAPI_Worker.API_UploadImage`, off the screen's thread); its
  // answer text. Tests put a stand-in here; left empty, the upload says it is not available.
  static std::function<QString(const REcommImageUpload&)> API_UploadImage;

  // --- State ---
  int SearchInt = 0;
  QString CountedQueryString;  // empty or one of inventory::CountedConditions()
  QDateTime S_date, E_Date;
  bool fShowCreate = false;
  bool shifted = false;
  int sRecNo1 = 0, sRecNo2 = 0;  // 1-based row numbers
  int forColumnPos = 0;
  int forColumnSearchInt = 0;
  QString forColumnSearch;
  bool gQryCalculate = false;
  RMergeProduct gMergeProduct;
  platform::Currency TotSell_G, TotGp_G;

  // --- Controls ---
  QMenuBar* MainMenu;
  QTabWidget* PageControl1;
  QLineEdit* PhraseEdit;
  QComboBox* FieldBox;    // the field chooser
  QComboBox* CompareBox;  // "=", "<>", ...
  QLineEdit* FieldSearchEdit;
  QComboBox* Comp_ComboBox;  // the supplier chooser (item data: SUPPLIERID)
  QLabel* SupplierLabel;
  QRadioButton* rbPerSupplier;  // "View per supplier"
  QRadioButton* rbAllProducts;  // "View all products    or "
  QComboBox* MakeBox;
  QComboBox* rgOrderBy;  // "Order by Product" / "Order by Category"
  QLabel* laSortOrder;
  QLabel* ItemCountLabel;
  QLabel* CalcLabel;  // "Calculated for items displayed =>"
  QProgressBar* ProgressBar1;
  QLineEdit *CostEdit, *SellEdit, *GPEdit;
  QLineEdit *CostEdit2, *SellEdit2, *GPEdit2;
  TDBGrid* DBGrid1;
  QFrame* SidePanel;
  QLabel* NameLabel;
  QPlainTextEdit* MDescription;
  QTableWidget* LocationGrid;
  QTableWidget* CodeGrid;
  QTableWidget* SupplierGrid;
  QFrame* BatchPanel;
  QTableWidget* BatchGrid;
  QFrame* ImagePanel;
  QLabel* ProductImage;
  QLineEdit* edtImage_URL;
  QLineEdit* edtEcom_Image;
  QLineEdit* edtEcomName;
  QLineEdit* edtEcomPicture;
  QLineEdit* edtEcomTag;
  QCheckBox* cbSendTag;       // "Send Brand"
  QCheckBox* cbImagePreview;  // "Show Image Preview"
  QComboBox* TagBox;          // makes of the online-store page
  QProgressBar* ActivityIndicator1;
  QAction* AsBrandModel1;     // "As Brand + Model"
  QAction* KeepAsProductName1;
  QAction* ViewAllAtStartup1;  // "View all products at startup"
  QAction* SetPriceOnEnter1;
  QAction* SetDiscOnEnter1;

  // The rows the grid lists.
  inventory::TInventoryRows& Rows() { return *fRows; }
  // The current row (0-based, -1 none) and its product id (0 none).
  int CurrentRow() const;
  int CurrentProductID() const;
  // Selected rows (0-based), in order.
  QList<int> SelectedGridRows() const;

  // --- Product list (ViewPUnitList.cpp) ---
  void ShowCreate() { fShowCreate = true; }
  void OpenProductList(const QString& pSupplierID = {}, const QString& pCreditQty = {},
                       const QString& pCategoryID = {}, const QString& pCategoryKind = {}, const QString& pByDate = {},
                       const QString& pByDateEnd = {}, const QString& pName = {}, const QString& pItemCode = {},
                       const QString& pPriceID = {}, const QString& pSpecialID = {}, const QString& pBelowBaseGP = {},
                       const QString& pEcomStatus = {});
  void RefreshQueries(bool pCategoryView = false, bool pAnswer = false);
  void ShowGridTotals();
  void ShowItemCount();
  void ShowStockValueTotals();
  void Set_PBAR1(int pSize);
  void Hide_Pbar1();
  void ShowDescriptionAndLocations();
  void ShowCodesAndSuppliers();
  void DoUpDate();
  // Total runs still out (each total row is worked out off the screen's thread).
  int TotalsRunning() const { return fTotalsRunning; }
  bool LocateProduct(int pProductID) override;
  void FillCategoryLists();

  // --- Grid (ViewPUnit.cpp) ---
  void DBGrid1CellClick(int pRow);
  void Click_Grid();
  void ShowProductBatches();
  void ShowImagePreview();
  void TotalGoodsinstock2Click();

  // --- Scale file, product list exports and purchasing (ViewPUnitExports.cpp) ---
  void ExportScaleFile(bool ToScaleFolder, const QString& Layout);
  void ExportRetailPrices();
  void ExportProductQuantities();
  void ExportSpecialPrices();
  void ExportItemCodes(bool Grouped);
  void ExportSinglePackCase1Click();
  void ExportButtonLinks1Click();
  void CreateGRV1Click();
  void GoodsReceived1Click();
  void GoodsButtonClick();
  void Create1Click();
  void Process1Click();
  // Adds "Create GRV..." to the grid pop-up's "Edit" menu.
  void AddGRVEntry(QMenu* pEdit);
  void BuildExportMenus();
  // --- Cloud catalogue commands (ViewPUnitCloud.cpp) ---
  void ReceiveVoskUpdates1Click();
  void Sync2Click();
  void Uploadallproductssincelastsync1Click();
  void Uploadmyproductstothevosk1Click();
  void Sync1Click();
  void Syncproducts1Click();
  void UpdateInsertAllProducts1Click();
  // One "vosk sync" audit row per product, in one unit off the screen's thread; "Done" once it committed.
  void SyncVoskWithPOS1Click();
  // "Vosk - Cloud", File > Import > "Vosk Update" and File > Export > "Products".
  void BuildCloudMenus();
  // The pop-up's "Delete..." > "Sync Vosk With POS".
  void AddCloudPopupEntries(QMenu* pPopup);
  void ExportProductList(inventory::TProductList pList);

  // --- Views and menus (ViewPUnitViews.cpp) ---
  void ViewPerSupplier();
  void ViewAllProducts();
  void FilterByDateCreated();
  void MakeBoxClick();
  void SetProductLabel();
  void LoadMakeTags();
  void UpdateCellClick();
  void SetSortLabel(const QString& pText);
  QString UploadProductImage(const QString& pFileName);
  void Imageupload1Click();
  void ImportFile1Click();
  void ImportQty1Click();
  void Barcode5Click();
  void Info1Click();
  void Barcode1Click();
  void Barcode2Click();
  void Design1Click();
  void Productoftheday1Click();
  void AnalyseProducts1Click();
  void StockLow1Click();
  void Manufacture1Click();
  void Create2Click();
  void AsBrandModel1Click();
  void SaveColums1Click();
  void SaveColumorder1Click();
  void PerSupplierMouseDown();
  void AllProductsMouseDown();
  // --- Product pictures and online-store settings (ViewPUnitPictures.cpp) ---
  QPushButton* Button19 = nullptr;  // "Hide" on the picture panel
  QComboBox* cbEcomStatus = nullptr;
  QPushButton* SpeedButton7 = nullptr;  // "Go" of the status filter
  QMenu* ImageMenu = nullptr;           // Products > "Image"
  void SelectImage1Click();
  void LinkURL1Click();
  void UploadimageandlinkURL1Click();
  void ClearImage1Click();
  void BulkRename1Click();
  void ClearAllImages1Click();
  void Button19Click();
  void KeepasProductName1Click();
  void cbSendTagClick();
  void SpeedButton7Click();
  // The status filter's list again, for the search that re-runs after a change.
  void EcomStatusSearch();
  // The filter on the listed rows (a make); none when unset.
  const std::optional<inventory::RFilter>& GridFilter() const { return fFilter; }

  // --- Searches and re-running the current one (ViewPUnitSearch.cpp) ---
  QComboBox* CategoryBox = nullptr;    // category names, upper case; filled when first dropped down
  QComboBox* DepartmentBox = nullptr;  // the departments (groups)
  QCheckBox* cbGroupBy = nullptr;      // "View grouped by Department, category and sub category"
  QLineEdit* ItemCodeEdit = nullptr;   // "Item code"
  void sortSearch();
  void FindName();
  void FieldBoxChange();
  void CatAllButtonClick();
  void OutS_Credits();
  void RunCountedFilter();
  void ReapplyColumnSort();
  void SortByColumn(int pColumn, bool pToggle);
  void DBGrid1TitleClick(int pColumn);
  void ResetFilter1Click();
  void GetBCode();
  bool FindItemCode(const QString& pCode);
  // The searches other screens' issues bring (modes 7, 8, 9, 11, 12, 14, 15 and 20).
  void OwnedSearch(int pMode);
  // The column sort in force: its field and direction; empty when the list is in its own order.
  QString SortField() const { return fSortActive ? forColumnSearch : QString(); }
  bool SortAscending() const { return fSortAscending; }

  // --- Product editing commands (ViewPUnitEdit.cpp) ---
  void OpenStockItemEditor(bool pInvoicePage);
  void OpenSupplierEditor();
  void EditProductLinks(int pRecipeType);
  void ChangeProductName();
  void Description1Click();
  void SetQtyInStock();
  void QuantityZero1Click();
  void OnHoldToggle1Click();
  void BaseGP1Click();
  void Setselecteditems1Click();
  void SetSelectedProductsField(const QString& pField, const QString& pValue);
  void ModifiersForProduct();
  void ModifiersGlobal();
  void PrintLabel1Click();
  void PrintSelectedLabels(const QString& pCodeType);
  QMenu* PopupMenu1 = nullptr;  // the grid's pop-up menu, made when first shown
  // The products of the selected rows, and every product of the list once.
  QList<int> SelectedProducts() const;
  QList<int> ShownProducts();
  void ExportDuplicateItemCodes();

  // --- The label list, labels and the label report (ViewPUnitLabels.cpp) ---
  void Addtolabellist1Click();
  void Addalltolabellist1Click();
  void Clearlabellist1Click();
  // One product's label, its count asked; refused when two or more rows are selected.
  void PrintLabel(const QString& pCodeType);
  void PrintOneLabelPerProduct(const QString& pCodeType);
  void PrintLabelsByQuantity(const QString& pCodeType);
  void PrintLabelReport(bool pPreview);
  // The grid as the label printing sees it.
  stock::RLabelGrid LabelGrid() const;
  std::vector<inventory::RProductPrint> gProductPrint;
  // Where the prepared label report goes; not set: the preview, or the label printer.
  static std::function<void(const platform::PreparedReport&, bool pPreview, int pCopies)> LabelReportOutput;
  // --- Product flags, low-stock, count and invoice-date fields, the Set Counted tab (ViewPUnitFlags.cpp) ---
  void SetSelectedProductsField(inventory::TProductField pField, const QString& pValue);
  void Custom1Click();
  void SoldWVAT(bool pWithVAT);
  void SetClientDiscount(bool pAllow);     // the current product
  void SetAllClientDiscount(bool pAllow);  // every listed product
  void Set4Click();
  void Disable1Click();
  void SetVolumeConstraint1Click();
  void Unitcount1Click();
  void SetQtyLowWarning(const QString& pYesAns);
  void QtyLowIndicator2Click();
  // Clears STOCKDATE or INVDATE of the current product, or of every listed one.
  void ClearDateField(inventory::TProductField pField, bool pAllListed);
  void Button10Click();
  void edtLastCountKeyDown(int pKey);
  void PageControl1Change();
  void ItemsNotCountedWithQty01Click();
  void RemoveByCount(inventory::TRemoval pKind);
  void QtyVariance1Click();
  void Addselecteditems1Click();
  QWidget* SetCountedTab = nullptr;
  QLineEdit* edtLastCount = nullptr;
  QLabel* lblLastCount = nullptr;   // the scan's result
  QCheckBox* cbSetQty = nullptr;    // "Set QTY"
  QPushButton* Button10 = nullptr;  // "Info"
  QPushButton* Button11 = nullptr;  // "Clear Last Count"
  QAction* InvoiceConstraint1 = nullptr;
  // A stock sheet chosen on the Movement tab (key -1: none).
  struct RChosenSheet {
    int ID = -1;
    QString Name;
    QDateTime Date;
    QString Type;
  };

  // --- Bulk commands: deletes, merges, suppliers, locations, renames, makes (ViewPUnitBulk.cpp) ---
  bool Rem_prod(bool pPromptDelete, bool pUseSelected, bool pCodesOnly);
  void DeleteProduct1Click();
  void DeleteDuplicateItemCodes1Click();
  void TransferItem1Click();
  void DBGrid1DblClick();
  void ChangeCompName(int pSupplierID);
  // Suppliers > "Change name": the supplier in the supplier box, when there is one.
  void ChangeName1Click();
  // Suppliers > "Transfer all products": the selected products linked to one more supplier, then the
  // supplier's list again.
  void Transfer1Click();
  // The product transfer dialog on the selected products (ViewPUnitFlags.cpp).
  void ShowProductTransfer();
  void DeleteSupplier1Click();
  void DeleteProducts1Click();
  void DeleteLocations1Click();
  void Location4Click();
  void Location1Click();
  void Delete1Click();
  void MergeProducts1Click();
  void ChangeProductNameCase(bool pUpper);
  void ChangeCompanyNameCase(bool pUpper);
  void AddLeadingCharacter();
  void SetProductMake();
  void ProductMakes1Click();
  void Discount1Click();
  void IntegrityTest1Click();
  void InvoiceConstraint1Click();
  void Saveentireproductholding1Click();
  void Track1Click();
  QString fConstraintVolume;
  // The Product Location form shown modally: the location chosen (empty: none). Not set: that form is
  // not part of this version.
  static std::function<QString(TViewPForm&)> ChooseLocation;
  // The category form in make mode: the make chosen (MAKERID, name); nullopt when none. Not set: not in
  // this version.
  static std::function<std::optional<std::pair<int, QString>>(TViewPForm&)> ChooseMake;
  // The description panel's pop-up ("Delete"), made with the bulk menus.
  QMenu* DescriptionMenu = nullptr;
  // The stock sheet "Save displayed items only" made last (-1 none).
  int fLastSnapshotSheet = -1;

  // --- Supplier commands, exports, item-code tools and product-link upkeep (ViewPUnitSuppliers.cpp) ---
  void Makeallcreditors1Click();
  void MakeallCOD1Click();
  void Goodsreceived2Click();
  void mnuProductsSoldClick();
  void Newproduct1Click();
  void Delete2Click();
  void PSuppGridDblClick();
  void Alltheselecteditemstp1Click();
  void ExporttoCSV1Click();
  void Exporttootherdatabase1Click();
  void Exportproducts1Click();
  void Print2Click();
  void Selectallrows1Click();
  void RemoveLeading1Click();
  void DeleteAllItemCodes1Click();
  // The item-code imports: per row (pPerColumn off) or as columns of one type (empty: grouped).
  void ImportItemCodes(bool pPerColumn, const QString& pType);
  void Buttons1Click();
  void RemoveDups1Click();
  void Edit4Click();
  void ViewImportedItems1Click();
  void Calculator1Click();
  void Validate1Click();
  void LinkBulk1Click();
  void Viewlinkedto1Click();
  void Linkedto2ormoresuppliers1Click();
  void LinkedtoFCNo1Click();
  void DeleteALLproductlinks1Click();
  void ViewProductLinks1Click();
  // How many rows the listing holds (every page, not only those read).
  int ListedCount() const;
  // --- Recipes: the file import, costs, the has-links flag, recipe and modifier exports (ViewPUnitRecipes.cpp) ---
  void RecipeImportoCSV1Click();
  // Imports a recipe file; with pPrompt off nothing is shown but the recalculation's issue list.
  void Import_Recipe_File(const QString& fileName, bool pPrompt);
  void RecalculateRecipeCost1Click();
  void RecalculateModifer1Click();
  void ResetRecipeFlag1Click();
  void RecepiItems1Click();
  void Modifier1Click();
  void ExporttoCSV2Click();
  void Cascadebeersingle1Click();
  void AllIncludingModifier1Click();
  void ModifierExporttoCSV1Click();
  void ExportModifer1Click();
  void BuildRecipeMenus();
  void AddRecipePopupEntries(QMenu* pPopup);
  // --- Mass price and markup updates, price column resets (ViewPUnitPrices.cpp) ---
  QPushButton* AdvGlowButton12 = nullptr;  // "Price Updates"
  QPushButton* Button20 = nullptr;         // the Specials tab's "Set Discount%"
  bool ChoosePriceColumn(QString& pColumn, int pPreset);
  void IncreasePricesByPercent();
  void SubtractPercentFromPrices(bool pFromRetail);
  void SetSpecialPriceDiscount();
  void SetMarkupOnCost();
  void AddToMarkup();
  void SubtractFromMarkup();
  void Updateretailprice1Click() { IncreasePricesByPercent(); }
  void Subtractretailprice1Click() { SubtractPercentFromPrices(false); }
  void DecreasePriceWith1Click() { SubtractPercentFromPrices(true); }
  void Button20Click() { SetSpecialPriceDiscount(); }
  void Setmarkup1Click() { SetMarkupOnCost(); }
  void Updatemarkup1Click() { AddToMarkup(); }
  void Subtractfrommarkup1Click() { SubtractFromMarkup(); }
  void AdvGlowButton12Click();
  void UpdateRetailPrice2Click() { ImportRetailPrices(false, false); }
  void UpdateSpecailPrice1Click() { ImportRetailPrices(true, false); }
  void UpdateRetailandWholesale1Click() { ImportRetailPrices(false, true); }
  void ResetToRetail1Click();
  void SetWholesale1Click();
  void Clearwholesale3ecomspecial1Click();
  void SetWholesaleandothertoretailprice1Click();
  void Clearwholesaleandother1Click();
  void ResetAvgCost1Click();
  void ItemsBelowBaseGP1Click();
  // --- Stock reports and audit views (ViewPUnitReports.cpp) ---
  void BuildReportMenus();
  void Stockholding2Click();
  void MainformSaveStockHolding1Click();
  void ViewStockholding1Click();
  void Button2Click();
  void StockRecon1Click();
  void Button18Click();
  void Audittrails2Click();
  void Productsdeleted1Click();
  void View5Click();
  void Email1Click();
  void ViewOScredits1Click();
  void SuggestedOrder1Click();
  void Stocktakes1Click();
  void Viewstocktakes1Click();
  void Cashflow1Click();
  // The supplier listing's calculated fields: GP% and stock value (the screen's totals stay 0).
  void StockQryCalcFields(QSqlRecord& pRow);
  // The stock report's calculated fields: GP%, stock value and the row's shares of the whole-stock totals
  // of the last ShowStockValueTotals.
  void ReportQCalcFields(QSqlRecord& pRow);


  // --- Set-up, the category and Movement tabs, the toolbar and its openers (ViewPUnitSetup.cpp) ---
  int gSTID = -1;  // the stock sheet chosen on the Movement tab
  int gDaysToDelivery = 0;
  int SHoldingDays = 0;
  QComboBox* DepCatBox = nullptr;  // the category tab: department, category, sub-category
  QComboBox* CatBox = nullptr;
  QComboBox* SubCatBox = nullptr;
  QPushButton* SpeedButton2 = nullptr;          // "Go" of the category tab
  QComboBox* dblkcbbStockNameBox = nullptr;     // the Movement tab's stock sheets (item data: STOCKTAKEID)
  QPushButton* btnStockTake = nullptr;          // "Stocktake"
  QPushButton* btn3 = nullptr;                  // "New"
  QPushButton* AdvGlowButton7 = nullptr;        // "Save Stock"
  QPushButton* AdvGlowButton8 = nullptr;        // "Print"
  QPushButton* AdvGlowButton4 = nullptr;        // "Find Item"
  QPushButton* AdvGlowButton13 = nullptr;       // "Recipe"
  QPushButton* AdvGlowButton24 = nullptr;       // "Forecast"
  QPushButton* AdvGlowButton6 = nullptr;        // "Global Modifier"
  QPushButton* AdvGlowButton9 = nullptr;        // "Check Vosk for changes"
  QPushButton* AdvGlowButton10 = nullptr;       // "Count"
  QPushButton* AdvGlowButton3 = nullptr;        // "Stock Per Location"
  QPushButton* AdvGlowButton14 = nullptr;       // "View More Details"
  TTouchKeyboard* TouchKeyboard1 = nullptr;
  void FormCreate();
  void ReadSendTagSetting();
  void SetCategory();
  void Edit3Click();
  void LoadCategoryBoxes();
  void DepCatBoxChange();
  void CatBoxChange();
  void SpeedButton2Click();
  void btnStockTakeClick();
  // The new sheet's key; -1 when none was made.
  int NewStockSheet();
  void btn3Click();
  void TabSheet5Show();
  void AdvGlowButton3Click();
  void AdvGlowButton7Click();
  void AdvGlowButton8Click();
  void LegacyMove1Click();
  void Cleanup1Click() {}
  void AdvGlowButton4Click();
  void AdvGlowButton9Click();
  void Refreshsellingandcost1Click() { ShowGridTotals(); }
  // --- The search panel: code and phrase searches, view toggles (ViewPUnitPanel.cpp) ---
  QLineEdit* ItemEdit = nullptr;          // "Codes starting..."
  QPushButton* SpeedButton1 = nullptr;    // "Go" of the field search
  QPushButton* SpeedButton3 = nullptr;    // "Go" of the makes
  QPushButton* SpeedButton4 = nullptr;    // "Go" of "Find Item Code"
  QPushButton* SpeedButton5 = nullptr;    // "Go" of "Find Phrase"
  QPushButton* SpeedButton6 = nullptr;    // "Go" of "Codes starting..."
  bool forColToggel = false;
  void FindByItemCode();
  void PhraseSearch();
  void Refresh1Click() { sortSearch(); }
  void Resetcolumns1Click();
  void ogglesearchpanel1Click();
  void AdvGlowButton14Click();
  void rgOrderByClick();
  bool DetailsShown() const { return fDetailsShown; }
  bool SearchPanelShown() const { return fPanelShown; }
  // --- Price groups and special groups (ViewPUnitPriceGroups.cpp) ---
  QWidget* TabSheet3 = nullptr;          // "Price group"
  QWidget* TabSheet4 = nullptr;          // "Specials"
  QComboBox* PriceGroupBox = nullptr;    // the price groups (item data: PRICESPECIALID), read when first dropped
  QComboBox* SpecialGroupBox = nullptr;  // the special groups, the same way
  QLineEdit* PGroupEdit = nullptr;       // "Enter new price group name"
  QLineEdit* edtSpecialRound = nullptr;  // "Round To"
  QCheckBox* cbSpecialPrice = nullptr;   // "Set Price On Enter"
  QCheckBox* cbSpecialDisc = nullptr;    // "Set Disc On Enter"
  QPushButton *Button3 = nullptr, *Button4 = nullptr, *Button5 = nullptr, *Button16 = nullptr, *Button17 = nullptr;
  QPushButton *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr, *Button9 = nullptr, *Button12 = nullptr,
              *Button13 = nullptr, *Button15 = nullptr, *Button23 = nullptr, *Button24 = nullptr;
  QPushButton *Button21 = nullptr, *Button22 = nullptr;  // the "Search..." tab's "Add To Price Group", "Add To Special"
  void LoadPriceGroups();
  void LoadSpecialGroups();
  void Button5Click();
  void PriceGroupBoxClick() { Button5Click(); }
  void Button4Click();
  void Button3Click();
  void Button16Click();
  void Addall1Click();
  void Button17Click() { Addall1Click(); }
  void Add1Click();
  void Removefromgroup1Click();
  void Button8Click();
  void SpecialGroupBoxClick() { Button8Click(); }
  void Button7Click();
  void Button9Click();
  void Button12Click();
  void Button6Click();
  void Button15Click();
  void Addselected1Click();
  void Button13Click() { Addselected1Click(); }
  void Addalltospecilagroup1Click();
  void Button22Click() { Addalltospecilagroup1Click(); }
  void Removefromgroup2Click();
  void Button23Click();
  void Button24Click();
  // Lists the products of the group of key pID (modes 8 and 9); the re-run lists the group last shown.
  void ShowGroupView(bool pPriceGroup, int pID);
  // --- The Caselot marketplace: product updates and the product file conversion (ViewPUnitMarketplace.cpp) ---
  // pKind: "qty", "price", "active" or "notactive".
  void SendMarketplaceUpdates(const QString& pKind);
  void SendTodaysChangesToMarketplace();
  void SendCaselotChanges() { SendTodaysChangesToMarketplace(); }
  void UpdateQty1Click() { SendMarketplaceUpdates("qty"); }
  void UpdatePrice1Click() { SendMarketplaceUpdates("price"); }
  void SetActive1Click() { SendMarketplaceUpdates("active"); }
  void SetNotActive1Click() { SendMarketplaceUpdates("notactive"); }
  void CaselotFile1Click();
  void ProductsFromCSVTemplateWithForceDelete1Click();
  static void Gettemplate1Click();  // also the main menu's Stock > Import > "Get template"
  void NotesDescription1Click();
  // Where the records go, pSender 0 for the main form's ProcessStockUpdates and 1 for ProcessStockUpdates2.
  // Not set: those senders.
  static std::function<void(int pSender, const QString& pRequest, const TProductArray& pProducts)> MarketplaceSender;
  void BuildMarketplaceMenus();
  void AddMarketplacePopupEntries(QMenu* pPopup);

  // --- The online shop's "Ecomm" tab and its toolbar buttons (ViewPUnitEcommTab.cpp) ---
  TEcommTab* EcommTab = nullptr;
  QPushButton* AdvGlowButton1 = nullptr;   // "Edit or Add Item"
  QPushButton* AdvGlowButton21 = nullptr;  // "Cascade"
  QPushButton* AdvGlowButton20 = nullptr;  // "Send updates to Vosk"
  void BuildEcommTab();
  void AdvGlowButton20Click();

protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The supplier commands' menus (ViewPUnitSuppliers.cpp).
  void BuildSupplierMenus();
  void AddSupplierPopupEntries(QMenu* pPopup);
  void ReplaceSupplierHistory(bool pProductsSold);
  // Runs a store-wide write as one unit off the screen's thread with the progress bar; "" or the failure.
  QString RunStoreUnit(int pSteps, std::function<void(const QSqlDatabase& db, const std::function<void(qint64, qint64)>& progress)> pWork);
  void BuildLayout();
  void BuildMenus();
  void BuildPictureControls();
  void BuildFlagControls();
  void AddFlagPopupEntries(QMenu* pPopup);
  void NotAvailable(const QString& pScreen, int pRight = 0);
  void ReadyGrid();
  void RunTotals(bool pWholeStock);
  inventory::RListContext Context() const;
  QString ColumnFile() const;
  int RememberRecNo();
  void ReturnToRecNo(int pRecNo);
  bool fReadingAbove = false;
  inventory::TInventoryRows* fRows;
  inventory::RListArgs fArgs;
  std::optional<inventory::RFilter> fFilter;
  int fTotalsRunning = 0;
  int fGridTotalsSerial = 0, fStockTotalsSerial = 0;
  inventory::TTotalsWorker* fTotals;
  // The opening's totals wait until the grid's first page is drawn, so they do not compete with it.
  bool fHoldTotals = false;
  QList<std::function<void()>> fHeldTotals;
  void ReleaseTotals();
  // Off while the screen opens on all products: the supplier's list would only be replaced.
  bool fSupplierListOnRefresh = true;
  // The search page (ViewPUnitSearch.cpp).
  void BuildSearchControls(QWidget* page, class QGridLayout* grid);
  void BuildEditMenus();
  void BuildSearchMenus();
  void BuildPopupMenu();
  void BuildBulkMenus();
  void AddBulkPopupEntries(QMenu* pPopup);
  void BuildLabelPopupEntries(QMenu* pLabels);
  void BuildLabelMainEntries(QMenu* pLabels);
  inventory::RLabelProduct LabelProduct(int pRow) const;
  // The supplier a row's delete removes: the supplier listed in a supplier view, else 0 (the first).
  int ListedSupplier() const;
  // The search of SearchInt, run again; and what follows the stock item editor.
  void RerunMode();
  void AfterEditor();
  // Opens the list of fArgs again with the filter and, when active, the column sort.
  void ReopenList();
  int ReopenListAt(int pProductID);  // the same, read at a product of a sorted list; its row or -1
  void SetGridControls(bool pEnabled);
  // The recipe commands' shared steps.
  void RecalculateListed(bool pPrompt);
  void ExportRecipes(int pExport);
  bool fCategoriesFilled = false;
  bool fSortActive = false;
  bool fSortAscending = true;
  // While sortSearch re-runs a search, the totals that search asks for wait for its end, and then
  // for the list to be drawn, so that they neither run twice nor compete with reading the list.
  // The mass price updates (ViewPUnitPrices.cpp).
  void BuildPriceControls();
  void ImportRetailPrices(bool pUpdateSpecial, bool pRetailAndWholesale);
  void RunPriceUpdate(int pCommand, const QString& pColumn, double pValue, const QList<int>& pProducts);
  // The three markup commands: their questions, the value asked with `pCaption`/`pPrompt`, then the update.
  void RunMarkupCommand(int pCommand, const QString& pCaption, const QString& pPrompt);
  void RunColumnReset(int pReset, const QString& pQuestion);
  void RunCatalogueReset(int pReset, const QString& pQuestion);
  // Off while a unit of the screen runs on a worker: nothing may start another meanwhile.
  void SetCommandsEnabled(bool pEnabled);
  bool fDeferTotals = false;
  bool fStockTotalsAsked = false;
  // The set-up and the search panel (ViewPUnitSetup.cpp, ViewPUnitPanel.cpp).
  void BuildToolbar();
  void BuildCategoryTab();
  void BuildMovementTab();
  void BuildSearchPanel();
  bool fDetailsShown = true;
  bool fPanelShown = true;
  bool fDepartmentsFilled = false;
  QList<QWidget*> fPanelHidden;  // what the search panel's toggle hid
  // Price groups and special groups (ViewPUnitPriceGroups.cpp).
  void BuildPriceGroupControls();
  void AddPriceGroupPopupEntries(QMenu* pPopup);
  // "Delete" of the price-group or the special-group tab.
  void DeleteGroupClick(bool pPriceGroup);
  QString RunGroupUnit(int pSteps, std::function<void(const QSqlDatabase& db, const std::function<void(qint64, qint64)>& progress)> pWork);
  int fViewedPriceGroup = -1;
  int fViewedSpecialGroup = 0;
  // The file imports: the screen's commands off while one runs.
  void RunImport(const std::function<void()>& pImport);
};

// "Inventory" from the home screen and the launcher: the screen, maximised, freed when it closes.
void ShowInventoryScreen(QWidget* owner = nullptr, bool pShowCreate = false);
// Fills the launcher's link to the screen.
void InstallInventoryScreen();
// The cloud recipe import: the recipe file imported without a shown screen or a message.
void ImportRecipeFileSilently(const QString& pFileName);
