#pragma once
// Supplier-invoice lines of earlier releases: their capture posted them to stock and cost but left UPLOAD
// false, so "Upload invoice" would have booked them a second time.

class TFDConnection;
class TFDTransaction;

// Once per store: every stored line that names a product and is not marked posted is marked posted, and
// the column's description is written with it as the mark that this was done. Lines stored afterwards
// are left as they are. Returns the lines marked, or -1 when it was done before.
int MarkCapturedLinesPosted(TFDConnection& connection, TFDTransaction& transaction);
