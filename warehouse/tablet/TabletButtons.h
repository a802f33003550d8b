#pragma once
// The tablet till's touch buttons without widgets: 24 menu buttons and 65 item buttons whose faces come
// from the BUTTONS rows of the tablet file, the page numbering and back history, what a press does while
// selling, and the editor that renames, reveals, hides, links and makes sub-menus on the spot. The sale
// screen draws the faces and forwards its clicks here.
#include <QtCore/QList>
#include <QtCore/QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Currency.h"
#include "warehouse/tablet/DMPOS.h"

namespace warehouse {

inline constexpr int kMenuButtons = 24;
inline constexpr int kItemButtons = 65;
inline constexpr const char* kNextCaption = "next ==>";
inline constexpr const char* kBackCaption = "<== back";

// The three pages of the button tab control.
enum class TButtonTab { MainMenu = 0, Items = 1, ProductDetails = 2 };

// What one fixed control shows.
struct RButtonFace {
  QString Name;  // "Select5", "BitBtn12"
  QString Text;
  bool Visible = false;
  int Size = 0;
  bool Bold = false;
  int Color = 0;  // menu buttons only
};

// One BUTTONS row as the tablet reads it.
struct RButtonRow {
  qint64 RowId = 0;
  int BID = 0;
  QString Name;
  int Page = 0;
  QString Caption, Visible, SubMenu;
  int SubPageNum = 0;
  int ProductID = 0;
  QString ListPrice, PriceLocation, Hint;
  int Size = 0;
  QString Bold;
  int Color = 0;
};

// What the buttons need of the sale screen and its open order.
class ITabletSale {
public:
  virtual ~ITabletSale() = default;
  virtual bool AskUserRef() const = 0;
  virtual QString ServerTableNum() const = 0;
  virtual void SetServerTableNum(const QString& pRef) = 0;
  virtual int TableNumber() const = 0;
  virtual void SetTableNumber(int pNumber) = 0;
  // The reference dialog "Tabel Number": its answer becomes the order's reference; a cancel changes nothing.
  virtual void TabelNumberCheck() = 0;
  virtual platform::Currency Get_Location_Price(const QString& pPriceLocation, int pPID) = 0;
  virtual QString Get_Stock_Code(int pPID) = 0;
  virtual void Add_Product_To_Sale(int pPID, int pQty, platform::Currency pPrice, const QString& pStockCode,
                                   const QString& pCaption, int pButtonID) = 0;
  virtual bool OInsertFlag() const = 0;
  virtual void Add_To_Order_Box(bool pInsertFlag, const QString& pDesc, const QString& pDTime, const QString& pPID,
                                int pButtonID, int pQty) = 0;
};

// The screen's state of the buttons; kept apart so that a failed command can put it back whole.
struct RButtonPageFields {
  int SelectPage = 1;
  int PageNum = 1;
  QList<int> fLastPageNum;
  QString gSelectedButton = QStringLiteral("Select1");
  QString ButtonName, ButtonCaption;
  bool ClickFlag = true;
  bool g_ButtonEdit = false;
  // Editor state: kind 1 item button, 2 menu button.
  int fEdit_GButtonMenu = 2;
  int fEdit_SelectPage = 1;
  int fEdit_GPageNum = 1;
  int fEdit_fLastPageNum = 1;
  QString fEdit_btName = QStringLiteral("Select1");
  QString btNameEdit;  // the name box
  QString lbInfo;
  TButtonTab ActiveTab = TButtonTab::MainMenu;
  TButtonTab fReturnTab = TButtonTab::MainMenu;
  bool EditButtonPanelVisible = false;
  std::array<RButtonFace, kMenuButtons> MenuFaces;
  std::array<RButtonFace, kItemButtons> ItemFaces;
};

class TButtonPages : public RButtonPageFields {
public:
  TButtonPages(TDM1& pDM, ITabletSale& pSale);

  // Called after every command so the screen can redraw the faces, the tab and the boxes.
  std::function<void()> OnChanged;
  // Shows the product list for linking (the product editor's part of "Link Item").
  std::function<void()> OnShowProductList;

  // Navigation and presses.
  void Build_Menu_Page();
  bool Build_Item_Page(int& pPage, const RButtonFace* pSender);
  void Show_Category_Page();
  void Toggle_Page_Set();
  void Push_Page_History(int pPage);
  int Get_Back_Page();
  bool Ensure_Table_Reference();
  // A click on the control of that name; unknown names do nothing.
  void EditButtonExecuteExecute(const QString& pControl);
  void Press_Item_Button(const QString& pControl, int pQuantity);
  void HomeImageClick();
  // Starts the pages as the screen is shown: menu tab, menu page built.
  void ShowMenu();

  // The editor.
  void SetEditing(bool pOn);
  void Set_Edit_State(int pKind, int pMenuPage, int pPage, int pBackPage, const QString& pText, const QString& pName);
  void Action4Execute(const QString& pControl);
  void SaveButtonsClick();
  void Image17Click();  // "Add Button"
  void Image19Click();  // "Set Submenu"
  void Image20Click();  // "Set Back Button"
  void Image22Click();  // "Remove Button"
  void Image15Click();  // "Link Item"
  bool Set_Item_Button_Name(const QString& pCaption, const QString& pProductId, bool pCheck);
  void Rename_Menu_Button(const QString& pCaption);
  void Set_Menu_Button_Caption(const RButtonRow& pRow, const QString& pCaption);
  void Remove_Menu_Button();
  void Remove_Item_Button();
  void Level_Down_Menu();
  void Set_Menu_Back_Pair();
  void Make_Sub_Menu();
  // The list's add action while editing: links the checked product (its list text and id) to the selected
  // item button; pChecked false when nothing is checked.
  void LinkListProduct(bool pChecked, const QString& pText, int pProductID);
  // The number of the menu button the editor state refers to.
  int MenuButtonNumber() const;

  // The face of a control by its exact name, or nullptr.
  RButtonFace* Face(const QString& pControl);
  // The first BUTTONS row of that name (any case) and page.
  std::optional<RButtonRow> Locate(const QString& pName, int pPage);

  // One editor command as one unit: its writes commit together, or on any failure roll back with the
  // screen's state put back and the database's message shown. False when it failed.
  bool Command(const std::function<void()>& pWork, const QString& pFailureMessage = {});

private:
  void DisplayRow(RButtonFace& pFace, const RButtonRow& pRow, bool pMenu, bool pColour);
  void InsertDefaultRow(const QString& pName, int pPage, int pNumber, bool pMenu);
  void UpdateRow(qint64 pRowId, const QString& pAssignments, const QVariantList& pValues);
  int CountVisible(int pPage, const QString& pPrefix);
  void Changed();

  TDM1& fDM;
  ITabletSale& fSale;
  int fDepth = 0;
  // Work of the sale screen a press asks for, run after the press's own rows are stored.
  std::vector<std::function<void()>> fAfter;
};

// The panel modes in settings.ini of the documents folder, [Menu] "ItemMode" for "item", else "MenuMode";
// 1 docked, 3 drawer (the default).
int Read_Menu_Mode(const QString& pFolder, const QString& pKind);
void Write_Menu_Mode(const QString& pFolder, const QString& pKind, int pValue);

}  // namespace warehouse
