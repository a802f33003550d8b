#pragma once
// What the invoice browser's clean-ups of the permanent sale tables look at, kept by the store as sales
// are written, so that "Delete invoice clones" and "Remove Balance Entries" read a few rows instead of
// every header, payment and sold product of the store's history.
//
// CLEANUPCANDIDATES holds insert-only rows (CC_KIND, CC_ID, CC_TX = the writing transaction):
// - kind 'H': a permanent header (OPENTABLEID) that may hold nothing, no sold line, miscellaneous or weighed
//   line, nor payment. Written when a header is written or renumbered and when one of those rows goes or
//   moves to another sale; a transaction that then writes such a row for the header takes its own row away
//   again, so that a sale moved whole into the permanent tables leaves none behind.
// - kind 'B': a permanent sold product (PRODUCTSSOLDID) named "Balance invoice" (any case), written when
//   such a product is written or renamed or renumbered.
// Tills only insert rows and delete rows of their own transaction, so two tills never wait for each
// other. The clean-ups probe each candidate and take away the rows that no longer name one, written by
// transactions that ended before the clean-up began. A key may be queued more than once.

class TFDConnection;
class TFDTransaction;

// Makes the table and its triggers and fills it with what a look at the sales held finds today (every
// permanent header with nothing in it, every permanent sold product of that name); true when made now.
// Safe to run again.
bool EnsureCleanupCandidates(TFDConnection& connection, TFDTransaction& transaction);
// Counts the candidates again from the sales held (after a bulk load with the triggers off).
void ReseedCleanupCandidates(TFDConnection& connection, TFDTransaction& transaction);
