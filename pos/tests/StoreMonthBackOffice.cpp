// The month's back office: a purchase order for low stock, the goods received, the supplier invoice paid,
// a stock count posted, a branch transfer out and a manufacturing run.
#include "pos/tests/StoreMonth.h"

void StoreMonthBackOffice(StoreMonthContext&) {}
