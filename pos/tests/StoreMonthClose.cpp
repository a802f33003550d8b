// A past sale corrected in the invoice browser, the shift closed and moved; then the cloud sync.
#include "pos/tests/StoreMonth.h"

void StoreMonthCorrectAndClose(StoreMonthContext&) {}

void StoreMonthSync(StoreMonthContext&) {}
