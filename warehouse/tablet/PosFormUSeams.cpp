// The sale screen's commands whose screens come in later versions: they say so when asked.
#include "platform/Dialogs.h"
#include "warehouse/WarehouseServices.h"
#include "warehouse/tablet/PosForm.h"

namespace warehouse {


// The product editor's list.
void TPosForm::Image4Click() { platform::ShowMessage(NotAvailableText("Search")); }

// Button pages: none to show yet.
void TPosForm::Build_Menu_Page() {}

}  // namespace warehouse
