// The sale screen's commands whose screens come in later versions: they say so when asked.
#include "platform/Dialogs.h"
#include "warehouse/WarehouseServices.h"
#include "warehouse/tablet/PosForm.h"

namespace warehouse {


}  // namespace warehouse
