#pragma once
// The loyalty totals the voucher-rule check reads, kept by the store as sales are written.

class TFDConnection;
class TFDTransaction;

// Per client and product, the quantities and weights sold to the client since the client's last
// "Loyalty Discount" (table LOYALTYTOTALS, summed over its rows of a client and product; the bound in
// LOYALTYBOUND), kept by triggers on the client transactions and on the sale headers, lines and sold
// products of the current and permanent tables; made and seeded from the sales already held when missing;
// true when made now.
bool EnsureLoyaltyTotals(TFDConnection& connection, TFDTransaction& transaction);
// Builds the kept totals of every client again from the sales held (a repair; the triggers keep them).
void ReseedLoyaltyTotals(TFDConnection& connection, TFDTransaction& transaction);
