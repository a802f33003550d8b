// The month end's books, the wages of the hours clocked, and the labels of the new products.
#include "pos/tests/StoreMonth.h"

void StoreMonthBooks(StoreMonthContext&) {}

void StoreMonthWages(StoreMonthContext&) {}

void StoreMonthLabels(StoreMonthContext&) {}
