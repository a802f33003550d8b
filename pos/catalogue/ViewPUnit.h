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
#include "pos/catalogue/InventoryList.h"
#include "pos/catalogue/InventoryTotals.h"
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
class QTabWidget;
class QFrame;
class QTableWidget;
class TSelectForm;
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

  // The online store's upload call (`TEcommAPI_Worker.API_UploadImage`); its answer text. Left empty:
  // the e-commerce worker is not available in this version.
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
  void PrintLabelsByQuantity(const QString& pCodeType);
  QMenu* PopupMenu1 = nullptr;  // the grid's pop-up menu, made when first shown
  // The products of the selected rows, and every product of the list once.
  QList<int> SelectedProducts() const;
  QList<int> ShownProducts();
  void ExportDuplicateItemCodes();

  // --- Bulk commands: deletes, merges, suppliers, locations, renames, makes (ViewPUnitBulk.cpp) ---
  bool Rem_prod(bool pPromptDelete, bool pUseSelected, bool pCodesOnly);
  void DeleteProduct1Click();
  void DeleteDuplicateItemCodes1Click();
  void TransferItem1Click();
  void DBGrid1DblClick();
  void ChangeCompName(int pSupplierID);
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
  // The main form's background snapshot and stock sheet of the listed products. Not set: not in this
  // version.
  static std::function<void()> Run_TheSnapshot;
  static std::function<bool(const QList<int>& pProducts)> Save_In_Stock;

protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildLayout();
  void BuildMenus();
  void BuildPictureControls();
  void NotAvailable(const QString& pScreen, int pRight = 0);
  void ReadyGrid();
  void RunTotals(bool pWholeStock);
  inventory::RListContext Context() const;
  QString ColumnFile() const;
  int RememberRecNo();
  void ReturnToRecNo(int pRecNo);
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
  // The supplier a row's delete removes: the supplier listed in a supplier view, else 0 (the first).
  int ListedSupplier() const;
  // The search of SearchInt, run again; and what follows the stock item editor.
  void RerunMode();
  void AfterEditor();
  // Opens the list of fArgs again with the filter and, when active, the column sort.
  void ReopenList();
  void SetGridControls(bool pEnabled);
  bool fCategoriesFilled = false;
  bool fSortActive = false;
  bool fSortAscending = true;
  // While sortSearch re-runs a search, the totals that search asks for wait for its end, and then
  // for the list to be drawn, so that they neither run twice nor compete with reading the list.
  bool fDeferTotals = false;
  bool fStockTotalsAsked = false;
};

// "Inventory" from the home screen and the launcher: the screen, maximised, freed when it closes.
void ShowInventoryScreen(QWidget* owner = nullptr, bool pShowCreate = false);
// Fills the launcher's link to the screen.
void InstallInventoryScreen();
