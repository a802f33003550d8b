#pragma once
// The spend and voucher totals the client search's voucher entitlement reads, kept by the store as sales
// are written.

class TFDConnection;
class TFDTransaction;

// Per client, the spend of its sales and the quantities and totals of its "Loyalty Voucher" lines per
// product name (table CLIENTSPEND): one row per client for all time and one per day of sale, so that the
// entitlement reads the client's all-time row and the days from its cut-off on, never the whole history.
// Kept by triggers on the client transactions and on the sale headers, lines and sold products of the
// current and permanent tables; made and seeded from the sales already held when missing; true when made now.
bool EnsureClientSpendTotals(TFDConnection& connection, TFDTransaction& transaction);
// Builds the kept totals of every client again from the sales held (a repair; the triggers keep them).
void ReseedClientSpendTotals(TFDConnection& connection, TFDTransaction& transaction);
