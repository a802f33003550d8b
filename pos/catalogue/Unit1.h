#pragma once
// "Find...": the product finder every screen that needs a product opens. The opener creates it, sets one
// mode flag (and a preset), shows it modally and frees it. The user searches by name start, phrase, item
// code, code start, category, supplier, bin or date, filters by quantity, looks at a product's details
// and can search the cloud catalogue; the grid reads a page of rows at a time.

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <functional>

#include "platform/Form.h"
#include "pos/catalogue/ProductFinder.h"
#include "pos/core/DBGrid.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QFrame;
class TAdvGlowButton;
class TLoadThread;
class TTouchKeyboard;
class TManageConnection;
class TPriceListForm;

// Services of other screens the finder reaches. Each left empty says that it is not available in this
// version (the picture stays hidden without a word: it is asked on every move in the grid).
struct TPriceListHooks {
  // The item-code editor on a product, modal.
  static std::function<void(TPriceListForm&, int productId)> ShowItemCodes;
  // Loads the product's picture into the label; true when there is one.
  static std::function<bool(int productId, QLabel* picture)> GetProdImageURL;
};

class TPriceListForm : public platform::Form {
  Q_OBJECT
public:
  explicit TPriceListForm(QWidget* owner = nullptr);
  ~TPriceListForm() override;

  // --- Mode flags and presets, set by the opener before ShowModal ---
  bool AddProductFlag = false;
  bool gExchangeProduct = false;
  bool AddCregButtons = false;
  bool SpecialSearch = false;
  bool SpecialSearch_2 = false;
  bool TopingsFlag = false;
  bool LinkFlag = false;
  bool ManufactureFlag = false;
  bool PurchaseOrder = false;
  bool GRVAdd = false;
  bool StockTakeFlag = false;
  bool StockTakeNoQty = false;
  bool Book_Out_Flag = false;
  bool ViewProduct = false;
  bool AddModifier = false;
  QString SearchOn;
  QString fLocation;
  // Result: the name of the last grid row clicked or reached by keyboard.
  QString gProductName;

  // --- Controls ---
  QLineEdit* PhraseEdit;   // "Find Phrase"
  QLineEdit* FindEdit;     // "Name Start With"
  QLineEdit* BarcodeEdit;  // "Item Code"
  QLineEdit* SortEdit;     // "Code Start With"
  QComboBox* CatDBComboBox;
  QComboBox* cbBinLocation;
  QComboBox* SupplierLookup;
  QLineEdit* edtVosk;
  QCheckBox* cbVoskQty;
  QProgressBar* ActivityIndicator1;
  QComboBox* cbQtyFilter;
  QComboBox* FBox2;
  QLineEdit* edtSearch;
  QPushButton* SpeedButton1;  // "Go"
  QComboBox* MakeBox;         // kept hidden
  QLabel* MakeLabel;
  TAdvGlowButton* BitBtn1;    // add the chosen products
  TAdvGlowButton* DoneButton;
  TAdvGlowButton* SelectAllButton;
  TAdvGlowButton* ExitButton;
  TAdvGlowButton* KeyboardButton;
  TAdvGlowButton* RefreshButton;
  QPushButton* ByDateButton;
  QPushButton* DetailsButton;  // "Product Details (F2)"
  QPushButton* FrameButton;    // "Find frame construction"
  QPushButton* ItemCodesButton;
  QPushButton* DiscountButton;
  QPushButton* SaveColumnsButton;
  QPushButton* ResetColumnsButton;
  TDBGrid* DBGrid1;
  QLabel* Name_Panel;
  QProgressBar* ProgressBar1;
  TTouchKeyboard* TouchKeyboard1;
  QLabel* PicturePanel;
  QFrame* DLPanel;
  QFrame* DescPanel;
  QFrame* LocPanel;
  QFrame* StockPanel;
  QFrame* LinkPanel;
  TDBGrid* BatchGrid;
  TDBGrid* LocationGrid;
  TDBGrid* ItemCodeGrid;
  TDBGrid* LinkGrid;
  QTimer* SearchTimer;

  // The rows the grid shows.
  finder::TFinderRows& Rows() { return *fRows; }

  // --- Operations ---
  void LocateTheBarCode();
  // The chosen products to the screen that opened the finder (its owner), by the mode flag
  // (FinderHandOff.cpp).
  void Add_The_Product();
  void ViewAll();
  void NameStartSearch();
  void PhraseSearch();
  void SearchTimerTimer();
  void ItemCodeSearch();
  void CodeStartSearch();
  void CategoryFilter();
  void SupplierList();
  void BinLocationClick();
  void QuantityFilter();
  void ByDateClick();
  void ProductDetails();
  void ShowPicture();
  void SelectAll();
  void ItemCodesClick();
  void DiscountClick();
  void FrameClick();
  void KeyboardClick();
  void SaveColumnsClick();
  void ResetColumnsClick();
  void VoskSearch();
  // Whether the cloud search is in flight, and whether the grid shows its results.
  bool CloudSearchBusy() const;
  bool fVoskProducts = false;
  // The current grid row (-1 when none) and its product id.
  int CurrentRow() const;
  int CurrentProductID() const;
  // The rows selected in the grid, in grid order.
  QList<int> SelectedGridRows() const;

  // Period of the last "By date.." search.
  QDateTime StartDate, EndDate;

protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildLayout();
  void ShowStatement(const finder::RStatement& statement);
  bool RunItemCodeSearch(bool lookup);
  void ApplyColumnRules();
  void HideColumn(const QString& field);
  void FillLists();
  void SetStatus(const QString& text, const QColor& colour);
  void DetailPanels();
  void LinksPanel();
  void BatchesPanel();
  void ResetSaleProduct();
  void VoskSearchDone(TLoadThread* thread);
  void StopIndicator();
  QString ColumnFile() const;

  finder::TFinderRows* fRows;
  bool Links = true, PStock = true, PLoc = true, PDesc = true;
  bool ShowRetailPrice = true, ShowQTY = true, ShowBatch = false;
  bool fLocatedBeforeShow = false;
  QLineEdit* fTimerBox = nullptr;  // the box whose last key started the search timer
  bool shifted = false;
  int sRecNo1 = -1, sRecNo2 = -1;
  QPointer<TManageConnection> fManageCon_ItemSearch;
  QPointer<TLoadThread> fSyncThread_ItemSearch;
  TClientDataSet fBatches, fLocations, fItemCodes, fLinks;
  QLabel* fDescNote = nullptr;
};

// Fills the hooks of the screens that open the finder.
void InstallProductFinder();
