// The sale screen's kitchen panel and its Print and Sync commands.
#include "platform/Dialogs.h"
#include "warehouse/WarehouseServices.h"
#include "warehouse/tablet/KitchenPanel.h"
#include "warehouse/tablet/ModifiersU.h"
#include "warehouse/tablet/PosForm.h"
#include "warehouse/tablet/PosFormUButtons.h"
#include "warehouse/tablet/TabletSlip.h"

namespace warehouse {

void TPosForm::BuildKitchenPanel() {
  // The panel is built on the invoice tab widget. The methods below use KitchenPanel without a
  // check, so this has to run before them.
  KitchenPanel = new TKitchenPanel(*this, tcInvoice);
  KitchenPanel->Host.OnItemsPanelClose = [this] { ShowMainMenuTab(); };
  tcInvoice->addTab(KitchenPanel, "Kitchen");
  // Buttons() is called at the press and not here, so building this panel does not create the
  // button area too early.
  connect(KitchenPanel->Image14, &QPushButton::clicked, this, [this] { Buttons().Image9Click(); });
}

void TPosForm::Add_To_Order_Box(bool pInsert, const QString& pDescription, const QString& pTime, const QString& pPID,
                                int pBID, int pQty) {
  // Kitchen holds the order and the panel draws it, so a change to the one is followed by Refresh
  // on the other.
  KitchenPanel->Kitchen.Add_To_Order_Box(pInsert, pDescription, pTime, pPID, pBID, pQty);
  KitchenPanel->Refresh();
}

void TPosForm::Image5Click() {
  // Only the command runs inside Guarded; the redraw and the order update stand outside it.
  Guarded([&] { KitchenPanel->Kitchen.Image5Click(); });
  KitchenPanel->Refresh();
  OrderChanged();
}

void TPosForm::Clear_Order_Grids() {
  KitchenPanel->Kitchen.Clear_Order_Grids();
  KitchenPanel->Refresh();
}

// Saves without a redraw, unlike the calls around it.
void TPosForm::Save_Order_Box(bool pSendOrder) { KitchenPanel->Kitchen.Save_Order_Box(pSendOrder); }

void TPosForm::Display_order() {
  KitchenPanel->Kitchen.Display_order();
  KitchenPanel->Refresh();
  OrderChanged();
}

void TPosForm::CorrectAndUpdateKitchOrder() {
  KitchenPanel->Kitchen.CorrectAndUpdateKitchOrder();
  KitchenPanel->Refresh();
}

void TPosForm::Image2Click() {
  // The host lives on the stack and the command gets it by reference, so it can be used only until
  // this method returns.
  TTabletOrderSlip host(*this);
  host.OnCloseMenu = [this] {
    ShowMainMenuTab();
    ShowMenu(false);
  };
  Guarded([&] { PrintCommand(host); });
  OrderChanged();
}

void TPosForm::Image7Click() {
  TTabletOrderSlip host(*this);
  Guarded([&] {
    // The menu panel closes when the command reports true; otherwise it stays open.
    if (SyncCommand(host)) ShowMenu(false);
  });
  OrderChanged();
}

TModifiersForm& TPosForm::Modifiers() {
  // Made at the first request and then reused, so later calls get the same form.
  if (!ModifiersForm) ModifiersForm = new TModifiersForm(*this, this);
  return *ModifiersForm;
}

void TPosForm::ShowModifiersDialog(int pPID, const QString& pCaption) { Modifiers().Open(pPID, pCaption); }

void TPosForm::SpeedButton3Click() { KitchenPanel->SpeedButton3Click(); }

void TPosForm::OpenDrawer() {}

void TPosForm::PrintCashUp(QListWidget*, platform::Currency) {}

}  // namespace warehouse
