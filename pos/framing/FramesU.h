#pragma once
// "Frame construction....": the framing workshop's job screen. One job on screen: its fields (page 1), its
// priced component list and mount sizes (page 2) and its client and maker (page 3). The pricing itself is
// in FramePricing.h; this form moves text between its widgets and those functions.

#include <functional>
#include <optional>
#include <utility>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/stockservices/FrameConstruction.h"

class QAction;
class QSqlDatabase;
class QSqlRecord;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolBar;
class TDBLookupBox;

namespace platform {
class PreparedReport;
}
namespace framing {
struct RComponentLine;
struct RDecidedCode;
}

class TFramesMainForm : public platform::Form, public TFramesMainScreen {
  Q_OBJECT
public:
  explicit TFramesMainForm(QWidget* owner = nullptr);
  ~TFramesMainForm() override;

  // TFramesMainScreen: the shop print text and a new component line.
  QString PTEdit() const override;
  void SetPTEdit(const QString& pTotal) override;
  void AddToSGrid(const QString& Desc, const QString& F_Code, const QString& Sup_Code, const QString& C_Code,
                  const QString& T_type, const QString& Medium, platform::Currency Tot, int P_PIDP) override;

  // The pages: the start page "Menu", then pages 1 to 3.
  QTabWidget* PageControl1;
  QWidget *MenuSheet, *TabSheet1, *TabSheet2, *TabSheet3;
  QTabWidget* SavePageControl;  // page 3: its "Save..." sub-page
  QMenuBar* MainMenu;
  QToolBar* ToolBar1;
  QAction *New1, *Open1, *Exit1, *ADDnewClient1, *EDITClient1, *ClearPriceList1, *Delete1, *AllClients1,
      *ExtraCharges1, *Goodsreceivenote1, *Quotation1, *SetupGenerateproducts1;
  QAction *NewTB, *FindTB, *GRNTB, *QuoteTB, *AddClientTB;
  QAction *DeleteSelected1, *ClearMount1;
  QPushButton *NewStartB, *FindStartB, *GRNStartB, *QuoteStartB;

  // Page 1: the job.
  QLineEdit* OrderEdit;
  QDateEdit *Date1, *DueDate2;
  QComboBox *UrgBox, *FTBox, *ToEdit, *FloatBox;
  QLineEdit *Edit_1, *Edit_2, *QtyEdit, *ConNoteEdit, *GRNEdit, *GotherEdit;
  QPushButton* GRNFindB;
  QPlainTextEdit *Desc_Memo, *SpecialMemo;
  QCheckBox* CheckBox11;
  QCheckBox *Check1Box, *Check2Box, *Check3Box, *Check4Box, *Check5Box, *Check6Box, *Check7Box, *Check8Box,
      *Check9Box;
  QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5;

  // Page 2: pricing.
  QLineEdit *UnitedEdit, *United2Edit;
  QComboBox *PriceBox, *MoldingBox, *MaterialBox, *ExtraBox;
  QLineEdit* PDescEdit;
  QPushButton *MoldingAddB, *MaterialAddB, *PDescAddB, *ExtraAddB, *AddPictureB;
  QTableWidget *SGrid, *UGridN;
  QLineEdit *TotExEdit, *DiscEdit, *DiscPEdit, *NewTEdit, *VATEdit, *fPTEdit, *TotalEdit, *Qty2Edit, *AllTotEdit;
  QLabel* NewTLabel;

  // Page 3: client, maker, save.
  QLineEdit* ONE_dit;
  TDBLookupBox *NameBox, *CompBox1, *StaffBox;
  QPushButton *AddClientB, *NewB3, *SaveB;

  // The job on screen.
  int FC_NO = 0;
  int CID = 0;
  int ProID = 0;
  bool Save_Flag = false;
  bool ProdS_Flag = false;
  bool New_Prod_Flag = false;
  bool Pro_prompt = true;
  platform::Currency Tot_Value, All_Tot_Value, G_total, P_Tot;

  // Pricing.
  platform::Currency Calculate_Molding();
  platform::Currency calculate_materials();
  int Check_Glass() const;
  void Glass_warn(bool WarnFlag);
  void GetSGridTotal();
  void GetUGrid_AD();
  void GetUGridTotal();
  void set_NewTot();
  void ClearSGrid();
  void ClearUGrid();
  void DeleteSGrid();
  void Set_New();
  void set_moldingBox();
  void set_PriceCodeBox();
  void set_MaterialBox();

  // Handlers.
  void NewClick();
  void FindClick();
  void GoodsReceiveClick();
  void QuotationClick();
  void AddNewClientClick();
  void EditClient1Click();
  void AllClients1Click();
  void SetupGenerateproducts1Click();
  void ExtraCharges1Click();
  void ClearPriceList1Click();
  void Delete1Click();
  void ClearMountClick();
  void GRNFindBClick();
  void AddPictureBClick();
  void SaveBClick();
  void MoldingAddBClick();
  void MaterialAddBClick();
  void PDescAddBClick();
  void ExtraAddBClick();
  void DiscEditChange();
  void DiscPEditChange();
  void QtyEditChange();
  void FloatBoxChange();
  void NameBoxClick();
  void CompBox1Click();
  void ShowPage(int page);

protected:
  void FormShow() override;
  void FormCloseQuery(bool& CanClose) override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void BuildMenus();
  QWidget* BuildStartPage();
  QWidget* BuildPage1();
  QWidget* BuildPage2();
  QWidget* BuildPage3();
  void ConnectJobFields();
  void ReloadClientLists();
  void FillExtraBox();
  void FillTypeBox();
  QList<framing::RComponentLine> ComponentLines() const;
  void Changed() { Save_Flag = true; }
  bool fLoading = false;
  bool fShown = false;

  // Job storage: the checks before a save, the save as one write unit, the load and the save prompt.
public:
  bool Check_for_Save();
  bool Save_Frame_con();
  bool Read_Frame_con(int ON_ID);
  bool Save_Promp();

private:
  int Save_Details(const QSqlDatabase& db, bool stored, bool replaceUser);
  void Save_Mount(const QSqlDatabase& db, int job);
  void save_PriceList(const QSqlDatabase& db, int job);
  void Read_Details(const QSqlRecord& row);
  void Read_Mount(const QSqlDatabase& db);
  void Read_PriceList(const QSqlDatabase& db);
  void ShowJobNumber();

  // The products the job makes: the "Edit product" page, the product list and totals of "Save...",
  // generation from the job, the product save with its codes and component link, removal from the job.
public:
  TDBLookupBox *CompNameBox, *MakeBox;
  QComboBox *CatDBComboBox, *VatComboBox, *ConBox;
  QLineEdit *ProductNameEdit, *InvoiceEdit, *SCBarEdit, *SCSCEdit, *SCCostCEdit, *KostPriceEdit, *RetailPriceEdit,
      *AddEdit, *LinkEdit;
  QPushButton *MakerButton, *Button6, *UpdateProductButton, *Button7, *Button9, *Button10, *Button5;
  QTableWidget* DBGrid1;  // the products linked to the job
  QAction *EditName1, *RemoveFromConstruction1, *DeleteProduct1;
  QAction *ViewStock1, *StockCodes1, *Categories1, *ProductLinks1;
  QPlainTextEdit* PDescMemo;  // "List the products you want generated..."
  QLineEdit *PNumEdit, *ProdTotalEdit;
  QWidget* EditProductSheet;
  QString Bar1, Bar2, Bar3, Bar4;  // the codes of each kind as loaded

  void Get_Prod_Details();
  void Clear_all();
  void Refresh_grid();
  void Load_Prod_details();
  void Get_Total();
  bool Save_Prod_Details();
  // The item codes the save writes for the product (0: a new one), each question asked here.
  QList<framing::RDecidedCode> SetBarodes(int The_PID);
  // Whether the product may name that component; a refusal is shown.
  bool Link_PID(int PPID, int PPLID);
  bool Generate_prod();
  int Get_userName() const;
  void RemoveFromConstructionClick();
  void DeleteProductClick();
  void EditNameClick();
  void RefreshProductClick();
  void ViewStockClick();
  void StockCodesClick();
  void CategoriesClick();
  void ProductLinksClick();
  void MakerButtonClick();
  void CategoryButtonClick();
  // The product row the grid stands on (ProductID, SupplierID); nullopt when the grid is empty.
  std::optional<std::pair<int, int>> GridProduct() const;

private:
  QWidget* BuildProductPage();
  void AddProductMenus();
  void AddProductList(QWidget* page, class QGridLayout* grid, int row);
  void FillCategoryBox();
  void ProductEdited() {
    if (!fLoadingProduct) ProdS_Flag = true;
  }
  void FocusProductField(int field);
  void FillProductDefaults(const QString& link, const QString& name, const QString& consignment);
  bool JobMakesProducts() const;
  bool fLoadingProduct = false;

  // The workshop sheet, made from what the screen shows; previewed or printed.
public:
  QAction *PrintPreview1, *Print1, *PreviewTB;
  void Workshop_Print(bool Print_Flag);
  void PrintPreviewClick();
  void PrintClick();
  // Where the sheet goes instead of the printer or the preview (tests).
  std::function<void(const platform::PreparedReport& report, bool print)> WorkshopOutput;
};

namespace framing {
// Opens the screen modally as the framing menu and the product options do; FramesMainForm is set while it
// shows.
void ShowFramesMainForm(QWidget* owner);
}  // namespace framing
