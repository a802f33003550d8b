// The stock item editor: validating and saving the product panel.
#include "pos/stockservices/UpDateProductDBU.h"

// The button "Save": checks the panel and writes the product, its codes, discount and supplier link.
void TUpProdDBForm::UpdateProductButtonClick() {}
