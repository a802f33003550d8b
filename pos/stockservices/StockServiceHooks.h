#pragma once
// Hands the main form's stock services to the screens that call them: the tender's fuel settlement and the
// till home menu's clock check.

namespace stock {

void InstallStockServiceHooks();

}  // namespace stock
