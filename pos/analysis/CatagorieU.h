#pragma once
// "Product Category": one modal list editor for the product category tree (departments, categories and
// sub-categories) and, read-only here, the lists of makes, extra charges, ledger accounts and expense
// suppliers. The opener picks the list by its mode word and reads what was chosen after the close.
// The tree's rules live in CategoryTree.h; this form is the widgets and the commands over them.

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>

#include "platform/Form.h"
#include "pos/core/DBGrid.h"

class QAction;
class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSqlDatabase;
class QWidget;

// What the caller asks ("category", "maker", "fextra", "ExpCategory" or "ExpSupp", the name to open on)
// and, after a choice, what was chosen: the key (the make's MAKERID, the account's EXPENSECATID, the
// supplier's SUPPLIERID, the category name) and the text shown for it.
struct RCatagorieChoice {
  QString MakerString;
  QString StartUpQuery;
  QVariant Key;
  QString Text;
};

// Shows the screen modally; true when something was chosen.
bool ShowCatagorieForm(RCatagorieChoice& pChoice);

namespace analysis {
// The inventory's category commands: choosing a category or a make, and editing the tree.
void InstallCategoryScreens();
// The cash-up's "Set cash off category": right 19, then the category tree.
void ShowCashOffCategories();
}  // namespace analysis

class TCatagorieForm : public platform::Form {
  Q_OBJECT
public:
  explicit TCatagorieForm(QWidget* owner = nullptr);
  ~TCatagorieForm() override;

  // Set by the opener before showing.
  QString MakerString;
  QString StartUpQuery;
  // The chosen row's key as text ("" until a choice); the opener reads it after the close.
  QString CatTransferName;
  int Cat_size = 40;
  QString CatString;
  // The grid clicked last: 1 categories (the main list), 2 departments, 3 sub-categories.
  int GridClicked = 1;
  bool TransferFlag = false;

  // Widgets with their names on the screen.
  QWidget *DepPanel, *SubPanel;
  QLabel *CatLabel, *Label2;
  QComboBox* CatBox;
  QLineEdit* CatEdit;  // the hidden name edit of the prompt's length rule
  TDBGrid *DBGrid1, *DBGrid2, *DBGrid3;
  TDBGrid* SomDBG;
  QPushButton *FindStockItem, *AdvGlowButton1, *AdvGlowButton2, *AdvGlowButton3, *AdvGlowButton4, *AdvGlowButton5,
      *CloseButton;
  QMenu *EditMenu, *CategoryMenu, *PopupMenu2, *CatPopUp, *PopupMenu3;
  QAction *Rename1, *Makealluppercase1, *Makealllowercase1, *Delete1, *Department1, *Category1, *Subcategory1, *Add6,
      *Add7, *Add8, *Rename2, *Delete2, *Delete3, *Delete4;
  // The departments, the current department's categories (or the mode's list) and the current category's
  // sub-categories, as shown.
  TClientDataSet Departments, MainList, SubCategories;

  // Commands.
  void Department1Click();
  void Category1Click();
  void Subcategory1Click();
  void Rename1Click();
  void Makealluppercase1Click();
  void Makealllowercase1Click();
  void Delete1Click();
  void CatBoxClick();
  void DBGrid1CellClick(int row);
  void DBGrid2CellClick(int row);
  void DBGrid3CellClick(int row);
  // The categories of department `pCatID_2` and the sub-categories of category `pCatID_3`, positions kept.
  void refreshCatView(int pCatID_2, int pCatID_3);

  // The current row's key in each tree grid (0 when the grid is empty).
  int CurrentDepartment() const;
  int CurrentCategory() const;
  int CurrentSubCategory() const;
  // Puts `grid` on the row whose key is `id`; false when it is not listed.
  bool SelectRow(TDBGrid* grid, int id);

protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void Build();
  void ApplyMode();
  void LoadDepartments();
  void LoadList(TClientDataSet& data, TDBGrid* grid, const QString& sql, const QVariantList& params,
                const QList<TColumn>& columns);
  void LoadCatBox();
  void SetCatBoxText(const QString& text);
  void ClickRow(TDBGrid* grid, int row);
  // The name prompt of every add: the name, or "" when cancelled or refused.
  QString GetNewCatName(const QString& noun, QString& group);
  void AddNode(int type);
  void ChangeCase(bool upper);
  // Right 40 with prompting, asked before any change of the tree.
  bool MayEdit();
  // Runs one write unit; false (after saying why) when it was refused or failed.
  bool Write(const std::function<void(const QSqlDatabase&)>& work);
  // Runs a read; false (after saying why) when the store could not be read.
  bool Read(const std::function<void(const QSqlDatabase&)>& work);
  bool fCategoryMode = false;
  bool fShown = false;

  // ---- transfers, re-homing and re-link panels; stock account, group, cash-off flag and tax class ----
public:
  // The node whose transfer is armed: name, type, parent, department and key.
  QString actFrom;
  int CatType = 0, SubID = 0, CatGroup = 0, CATID = 0;
  QMenu* TransferMenu;
  QAction *TransferDepartment1, *TransferCategory1, *TransferSubCategory1, *Setcashoff1, *TransferCats2,
      *TransferSubs2, *TransferDeps2, *Setcashoffcategory1;
  QAction *Edit2, *EditGLStockAccount2, *EditGLStockAccount1, *EditGroup1, *EditGroup3, *EditGroup2,
      *SetClassification1, *SetClassification2, *SetClassificationCode1, *RemoveClassification1,
      *RemoveClassification2, *ClearClassification1;
  // The products that carry only a department's name, and the sub-categories straight under a department.
  QWidget *Panel1, *Panel4;
  QLabel *Panel1Text, *Panel4Text;
  TDBGrid* DBGrid4;
  QLineEdit *edtTransferName, *edtTransferCat;
  QPushButton *Button1, *Button2, *Button3, *Button4, *Button5;
  QMenu* DBGrid4Menu;
  QAction* SelectAll1;
  QComboBox* DBLookupComboBox1;
  TClientDataSet FDQuery1, FDQuery2;
  // The ZRA's class list and the class edits, shown only while that integration is on.
  QWidget *pnZRA, *pnClassCodes;
  QLineEdit *edtZRA_CCode, *edtZRA_Code;
  TDBGrid* DBGrid5;
  TClientDataSet qZRAClassification;

  void DepartMentGridExecute();
  void CategoryGridExecute();
  void SupCatGridExecute();
  void TransferDepartmentExecute();
  void TransferCategoryExecute();
  void TransferSubCatExecute();
  void ArmTransfer(TDBGrid* grid);
  void DropTransfer(TDBGrid* grid);
  void RefreshDepartmentProducts();
  void RefreshSubCatRelink();
  void DBGrid4CellClick(int row);
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void SelectAll1Click();
  void DBLookupComboBox1Click();

  void EditNodeStockAccount(int key);
  void EditNodeGroup(int key);
  void Setcashoff1Click();
  void StoreClassification(int key, const QString& code, const QString& title);
  void SetClassificationOf(TDBGrid* grid);
  void RemoveClassificationOf(TDBGrid* grid);
  void edtZRA_CCodeChange();
  void edtZRA_CodeChange();
  void DBGrid5CellClick(int row);
  // A tree row's class shown in the two edits (both empty when the list lacks it).
  void ShowClassification(TDBGrid* grid);

private:
  void BuildTransferPanels(QBoxLayout* root, QBoxLayout* panels);
  void ShowSidePanels();
  void CloseSidePanels();
  void RefreshTreeView();
  void ReloadAfterDrop();
  int KeyOf(TDBGrid* grid) const;
  bool fZraOn = false;

  // ---- edits of the ledger accounts, makes, extra charges and suppliers ----
public:
  QMenu *MakeMenu, *LedgerMenu, *SupplierMenu, *ExtraMenu, *PopupMenu1;
  QAction *Add2, *Add3, *Stockcostofsales2, *IncomeOther2, *Asset1, *LongTermAsset1, *Equity2, *LongTermLiabilities2,
      *BankLedger1, *CashOnHand1, *Expense2, *Stockcostofsales1, *IncomeOther1, *Asset2, *EQUITY1,
      *LongTermLiabilities1, *Add4, *More1, *Add5, *Expense1, *Stock1, *Income1, *CashFlow1, *YES1, *NO1,
      *FixedexpenseYES1, *FixedexpenseNO1;
  void Add2Click();
  void Add4Click();
  void Add5Click();
  void AdvGlowButton1Click();
  void More1Click();
  void Add3Click();
  void Stockcostofsales2Click();
  void IncomeOther2Click();
  void Asset1Click();
  void LongTermAsset1Click();
  void Equity2Click();
  void LongTermLiabilities2Click();
  void BankLedger1Click();
  void CashOnHand1Click();
  void SetAccountType(const QString& pType);
  void setVatTo(const QString& VAT_STr);
  void setFixed(const QString& F_STr);
  void Expense2Click() { SetAccountType("EXPENSE"); }
  void Expense1Click() { SetAccountType("EXPENSE"); }
  void Stockcostofsales1Click() { SetAccountType("STOCK"); }
  void Stock1Click() { SetAccountType("STOCK"); }
  void IncomeOther1Click() { SetAccountType("INCOME"); }
  void Income1Click() { SetAccountType("INCOME"); }
  void Asset2Click() { SetAccountType("CURRENT ASSETS"); }
  void EQUITY1Click() { SetAccountType("EQUITY"); }
  void LongTermLiabilities1Click() { SetAccountType("LONG TERM LIABILITIES"); }
  void CashFlow1Click() { SetAccountType("CASH FLOW"); }
  void YES1Click() { setVatTo("yes"); }
  void NO1Click() { setVatTo("no"); }
  void FixedexpenseYES1Click() { setFixed("yes"); }
  void FixedexpenseNO1Click() { setFixed("no"); }
  // The mode's list read again, with the row of `key` chosen (the first row when it is not listed).
  void ReloadList(const QVariant& key = {});

private:
  void BuildListMenus();
  void ApplyListMode();
  void AddAccount(int kind);
  void ListRename();
  void ListDelete();
  void ListChangeCase(bool upper);
  // Right 18 with prompting, asked before any change of the ledger accounts.
  bool MayEditLedger();
  bool WriteList(const std::function<void(const QSqlDatabase&)>& work);
  // The current row's key and name in the mode's list; false when the list is empty.
  bool CurrentListRow(int& key, QString& name) const;
  // Put into CatBox and CatTransferName as the screen's choice.
  void ChooseKey(int key, const QString& name);
};
