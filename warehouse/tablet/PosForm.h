#pragma once
// The tablet till's sale screen "POS": the invoice tab with the open order's lines, the total, the
// reference, the slide-in menu (Save, New, Print, Pay, Sync) and the button area. The order itself is
// TTabletOrder; this form shows it and runs its commands.

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <functional>

#include "platform/Form.h"
#include "warehouse/tablet/TabletOrder.h"

namespace warehouse {

class TPosFormButtons;
class TKitchenPanel;
class TModifiersForm;

class TPosForm : public platform::Form, public TTabletOrder {
  Q_OBJECT
public:
  explicit TPosForm(TDM1& pDM1, QWidget* parent = nullptr);
  ~TPosForm() override;

  // Card-terminal fields the warehouse app hands over.
  QString fMoveKey, fMoveDevice, fMoveAddress;
  bool ClickFlag = true;

  // Tool bar.
  QFrame* ToolBar;
  QPushButton *MenuImage, *PayImage, *Image4, *Image5;
  QLabel *lbReference, *TotalEdit;
  // Slide-in menu panel.
  QFrame* mvMenu;
  QPushButton *Image10, *Image11, *Image2, *Image3, *Image7;
  // The invoice tab and the button pages beside it.
  QBoxLayout* BodyLayout;
  QTabWidget* tcInvoice;
  QWidget* tbInvoice;
  QListWidget* InvoiceBox;
  QTabWidget* tcButtons;
  QWidget *tbMainMenu, *tbItems, *tbProductDetails;
  QLabel* lbInfo;

  void OpenDbConnection();
  void CloseDbConnection();
  void ShowMenu(bool pOn);
  void ShowMainMenuTab();
  void ShowItemsTab();
  // Menu page 1 <-> 2, shown again.
  void Toggle_Page_Set();

  // Menu commands.
  void Image10Click();  // "Save"
  void Image11Click();  // "New"
  void Image2Click();   // "Print"
  void Image3Click();   // "Pay"
  void Image7Click();   // "Sync"
  void Image4Click();   // product search
  void Image5Click();   // "Send Order": the kitchen order

  // The first button page, shown at start-up.
  void Build_Menu_Page();
  // The button pages, their editor and the product details tab (PosFormUButtons.cpp), made on first use.
  TPosFormButtons& Buttons();
  TPosFormButtons* fButtons = nullptr;

  void OrderChanged() override;
  // A database fault becomes a message; it never leaves the event loop.
  void Guarded(const std::function<void()>& work);

  // The kitchen panel (PosFormUKitchen.cpp): the pending and the sent grid of the order.
  TKitchenPanel* KitchenPanel = nullptr;
  void BuildKitchenPanel();
  void Add_To_Order_Box(bool pInsert, const QString& pDescription, const QString& pTime, const QString& pPID,
                        int pBID, int pQty) override;
  void Clear_Order_Grids() override;
  void Save_Order_Box(bool pSendOrder) override;
  void Display_order();
  // Takes units removed from the order out of the pending grid.
  void CorrectAndUpdateKitchOrder();
  // The removal form, for the trash command on a product row of the pending grid.
  void ShowRemoveForm();
  // The kitchen panel's trash command (also the menu's Remove).
  void SpeedButton3Click();
  // The modifiers dialog over the screen, made on first use (PosFormUKitchen.cpp).
  TModifiersForm* ModifiersForm = nullptr;
  TModifiersForm& Modifiers();
  void ShowModifiersDialog(int pPID, const QString& pCaption) override;
  // The tablet has no drawer and prints no cash-up.
  void OpenDrawer();
  void PrintCashUp(QListWidget* pListView, platform::Currency pTotal);

protected:
  void FormShow() override;
  void FormClose() override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void BuildToolBar();
  void BuildMenuPanel();
  void BuildBody();
};

}  // namespace warehouse
