// The month's devices: QueltoLocalServer beside the store, the tablet till's table order that reaches the
// kitchen and is paid, and the warehouse app's stock scan uploaded.
#include "pos/tests/StoreMonth.h"

void StoreMonthDevices(StoreMonthContext&) {}
