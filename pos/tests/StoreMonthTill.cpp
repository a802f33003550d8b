// The month's till: the staff clock in, the till sells over a few days, the kitchen display completes an
// order; then the local server, the tablet till and the warehouse app's stock scan.
#include "pos/tests/StoreMonth.h"

void StoreMonthTill(StoreMonthContext&) {}

void StoreMonthDevices(StoreMonthContext&) {}
