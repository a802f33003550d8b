// The stock item editor: validating and saving the product panel.
#include "pos/core/MainUnit.h"
#include "pos/stockservices/UpDateProductDBU.h"

// The button "Save": checks the panel and writes the product, its codes, discount and supplier link. Until
// then it says plainly that nothing is saved.
void TUpProdDBForm::UpdateProductButtonClick() { TMainForm::ScreenNotAvailable(QStringLiteral("Saving a product")); }
