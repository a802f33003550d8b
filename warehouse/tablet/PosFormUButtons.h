#pragma once
// The sale screen's button area: the menu grid of 24 and the item grid of 65 in scroll boxes, the edit
// panel, the product details tab, the menu panel's own entries and the two panels' modes. The widgets
// draw TButtonPages and TTabletProducts and forward their clicks there.
#include <QtCore/QObject>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabWidget>

#include <array>

#include "warehouse/tablet/TabletProducts.h"

namespace warehouse {

class TPosForm;

class TPosFormButtons : public QObject, public ITabletSale {
  Q_OBJECT
public:
  explicit TPosFormButtons(TPosForm& pForm);

  TButtonPages Pages;
  TTabletProducts Products;

  // Menu and items tab.
  QScrollArea *MenuScroll, *ItemScroll;
  QWidget *GridLayout1, *GridLayout2;
  std::array<QPushButton*, kMenuButtons> Select{};
  std::array<QPushButton*, kItemButtons> BitBtn{};
  // Edit panel.
  QFrame* EditButtonPanel;
  QPushButton *Image16, *Image17, *SaveButtons, *Image19, *Image20, *Image22, *Image15;
  QLineEdit* btNameEdit;
  // Tool bar additions: the back arrow while editing and the items panel's opening button.
  QPushButton *CloseButtonEdit, *OpenItemsButton, *HomeImage;
  // Menu panel additions.
  QPushButton *Image12, *Image13, *Image1, *EnableButtonEdit, *Image8, *Image9;
  // The items panel that holds the invoice tab.
  QFrame* mvItems = nullptr;
  int fmodeItem = 3, fmodeMenu = 3;
  // Product details tab.
  QTabWidget* tConrolProducts;
  QWidget *TabItem7, *TabItem10;
  QLineEdit *edtProduct, *edtItemCode, *edtCost, *edtWholesale, *edtRetail, *edtQty;
  QComboBox* cb_Category;
  QPushButton *SpeedButton7, *SpeedButton11, *SpeedButton14, *ToListButton;
  QListWidget* ListView3;
  QPushButton *ToEditorButton, *SpeedButton12, *Image18;

  // At each show: the entry's page and mode, the panel modes, menu tab and menu page 1.
  void StartPages();
  void EnableButtonEditClick();
  // Home of the tool bar and of the edit panel: menu page 1, the menu panel closed.
  void HomeImageClick();
  void CloseButtonEditClick();
  void Image8Click();
  void Image9Click();
  void Image12Click();  // "Open"
  void Image13Click();  // "Remove"
  void Image1Click();   // "Exit"
  void SetMenuMode(int pMode);
  void SetItemMode(int pMode);
  void Size_Button_Grids();
  // Draws the pages' and the product editor's state.
  void Refresh();

  // ITabletSale over the form's open order.
  bool AskUserRef() const override;
  QString ServerTableNum() const override;
  void SetServerTableNum(const QString& pRef) override;
  int TableNumber() const override;
  void SetTableNumber(int pNumber) override;
  void TabelNumberCheck() override;
  platform::Currency Get_Location_Price(const QString& pPriceLocation, int pPID) override;
  QString Get_Stock_Code(int pPID) override;
  void Add_Product_To_Sale(int pPID, int pQty, platform::Currency pPrice, const QString& pStockCode,
                           const QString& pCaption, int pButtonID) override;
  bool OInsertFlag() const override;
  void Add_To_Order_Box(bool pInsertFlag, const QString& pDesc, const QString& pDTime, const QString& pPID,
                        int pButtonID, int pQty) override;

protected:
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
  void BuildGrids();
  void BuildEditPanel();
  void BuildProductTab();
  void BuildMenuEntries();
  void BuildItemsPanel();
  void PlaceGrid(QWidget* pGrid, QPushButton* const* pButtons, int pCount, int pColumns);
  void DrawFace(QPushButton* pButton, const RButtonFace& pFace, bool pMenu);
  void RefreshProducts();
  void ReadEditor();
  void SyncOrder();
  TPosForm& f;
  bool fRefreshing = false;
};

}  // namespace warehouse
