#pragma once
// The steps the schema updater runs after the release scripts, on a new database and on every update: the
// indexes that keep the till's everyday queries reading only the rows they return, and one-off data
// repairs. Each step is safe to run again; each reports what it did through the progress text.

#include <QtCore/QStringList>

#include "datamanager/LoyaltyTotals.h"
#include "datamanager/StoreDatabase.h"

class TFDConnection;
class TFDTransaction;

// Sales saved without a user (USERID 0) are given the lowest user, so that the lists that join the sale's
// user see them; commits and returns how many sale headers changed.
int RepairSalesWithoutUser(TFDConnection& connection, TFDTransaction& transaction);

// Key generators for tables whose keys the program once took as the highest plus one, each kept at or
// above the highest key; returns how many were made.
int EnsureKeyGenerators(TFDConnection& connection, TFDTransaction& transaction);

// The index step (IndexStep.h), then the repair, each reported through `progress` ("index step: ...",
// "repair: ...", "keys: ..."); "" or the first error.
// Makes the queue of tax-authority reports that wait for their link; true when it was made now.
bool EnsureFiscalQueue(TFDConnection& connection, TFDTransaction& transaction);
QString ApplyUpkeepSteps(TFDConnection& connection, TFDTransaction& transaction, const ProgressFn& progress = {});

// Makes the kitchen outbox: the tickets and display messages of each sent order, kept until delivered;
// true when it was made now.
bool EnsureKitchenOutbox(TFDConnection& connection, TFDTransaction& transaction);

// The columns the online shop's import queue writes into VOSK_SYNC_LOG (VSL_PVID, VSL_BP_SYSTEMID,
// VSL_FILENAME, VSL_WH_SYNCID, VSL_WH_ID), added when missing, and the rights the queue's database user
// "appserver" needs to insert a job row; returns how many columns were added.
int EnsureSyncJobColumns(TFDConnection& connection, TFDTransaction& transaction);


// The document-line writer P_IMPORT_PURCHASE_ORDER and BOOKOUTITEM.ITEMCODE take item codes of up to 150
// characters, as the other code columns do: the column is widened and the procedure put in its upkeep
// version (StoredProcedures.h) when the store holds another. Returns what it changed, empty when nothing.
QStringList EnsureBookOutItemCodes(TFDConnection& connection, TFDTransaction& transaction);

// The stand-alone cash-up's flag on YTERMINALS: who holds it (YT_CASHUP_HOLDER) and when its holder last
// renewed it (YT_CASHUP_RENEWED), added when missing; returns how many columns were added.
int EnsureCashupFlagColumns(TFDConnection& connection, TFDTransaction& transaction);

// The items-sold screen's transfer table TRANSFERSOLD: one row per product and month of supplier sales,
// its key TRANSFERSOLDID given by its trigger for -1; true when it was made now.
bool EnsureTransferSold(TFDConnection& connection, TFDTransaction& transaction);

// The turns in which sales take their stock rows (STOCKTURN, one row per slot, and its sequence
// GEN_STOCKTURN): each sale waits for the one before it, so tills selling the same products are served in
// the order they came; true when it was made now.
inline constexpr int kStockTurnSlots = 64;
bool EnsureStockTurns(TFDConnection& connection, TFDTransaction& transaction);

// The till's call that puts a new sale line into the current period (soldline), kept as the stored
// procedure SALE_NEW_LINE for the store's columns and generators; made again when the store holds another
// version. True when it was made now.
bool EnsureSaleLineProcedure(TFDConnection& connection, TFDTransaction& transaction);

// The cash-book row of a staff payment (PAYED.TRANSACTID), added when missing; returns how many columns
// were added.
int EnsureStaffPaymentColumns(TFDConnection& connection, TFDTransaction& transaction);

