// The stock item editor's "Supplier..." tab: adding, loading, saving and renaming suppliers.
#include "pos/core/MainUnit.h"
#include "pos/stockservices/UpDateProductDBU.h"

// "Add new supplier": the tab emptied for a new supplier.
void TUpProdDBForm::Button4Click() {}
// The supplier chosen in the list loaded into the tab.
void TUpProdDBForm::EditCompBoxClick() {}
// "&Save": the supplier and its bank details checked and written. Until then it says plainly that nothing
// is saved.
void TUpProdDBForm::AddCompButtonClick() { TMainForm::ScreenNotAvailable(QStringLiteral("Saving a supplier")); }
