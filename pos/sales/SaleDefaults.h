#pragma once
// The sale's current-product fields back to their defaults before the next entry.
class TOpenSale;
void SetSomeDefaultValues(TOpenSale& s);
