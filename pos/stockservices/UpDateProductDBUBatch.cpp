// The stock item editor's "Batch" tab and the product's stock quantity.
#include "pos/stockservices/UpDateProductDBU.h"

// The product's active or inactive batches listed again.
void TUpProdDBForm::RefreshBatchList() {}
// "In Stock": the product's quantity set through the stock adjustment.
void TUpProdDBForm::QTYButtonClick() {}
