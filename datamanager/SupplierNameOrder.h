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

// Writes again the keys that are not their products' names: a row written on one till while another
// renamed its product took the name that till's product had before. Run by each upkeep; the number of rows
// put back in their names' places. A row another till holds is left to the next run (-1: none written).
int RepairSupplierNameKeys(TFDConnection& connection, TFDTransaction& transaction);
