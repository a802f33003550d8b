// The sale screen's commands whose screens come in later versions: they say so when asked.
#include "platform/Dialogs.h"
#include "warehouse/WarehouseServices.h"
#include "warehouse/tablet/PosForm.h"

namespace warehouse {

// Tender.
void TPosForm::Image3Click() {
  ShowMainMenuTab();
  ShowMenu(false);
  platform::ShowMessage(NotAvailableText("Pay"));
}

// Slip printing.
void TPosForm::Image2Click() { platform::ShowMessage(NotAvailableText("Print")); }

// Sending and syncing.
void TPosForm::Image7Click() { platform::ShowMessage(NotAvailableText("Sync")); }

// The kitchen-order panel.
void TPosForm::Image5Click() { platform::ShowMessage(NotAvailableText("Send Order")); }

}  // namespace warehouse
