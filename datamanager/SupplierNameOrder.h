#pragma once
// A supplier's products in name order without reading them all: each RELATEDSUPPP row keeps its
// product's name in lower case (RS_NAMEKEY), indexed after the supplier (I_RELATEDSUPPP_NAMEKEY), so the
// finder's supplier list walks the index and reads only the rows of the page it shows. A trigger on
// RELATEDSUPPP sets the key from the product whenever a row is written; one on PRODUCT writes it again on
// the product's rows when its name changes.

class TFDConnection;
class TFDTransaction;

// Adds the column, its index and triggers and fills the keys of the rows already held; true when it did
// that now. Safe to run again.
bool EnsureSupplierNameOrder(TFDConnection& connection, TFDTransaction& transaction);
