#pragma once
// The store's queue of what the orphan clean-up must look at: the sales whose header went, whose lines
// were written without a header, or whose lines, total or payments changed (kind 'S', by OPENTABLEID),
// and the sold products written or left behind by a line (kind 'P', by PRODUCTSSOLDID). Triggers on
// OPENTABEL, SOLDLINKS, PRODUCTSSOLD and PAYMENT keep it; one row holds a run of nearby keys written by
// one transaction (CQ_FROM to CQ_TO), so a cash-up that moves a thousand sales adds a row or two, not a
// thousand. The clean-up probes every key of a row, so a key queued that turns out sound costs a probe
// and nothing else. A transaction that sets the context variable QUELTO_CLEANUP (USER_TRANSACTION) to
// '1' queues nothing: the clean-up itself, which checks what its own deletions leave. The clean-up's pass
// is the procedure CLEANUPQUEUE_CHECK, made with the queue.

class TFDConnection;
class TFDTransaction;

// Makes the queue, its procedure and its triggers, and fills it with what a full look at the store finds
// today (orphan lines, sold products no line names, closed sales that do not add up or have no payment),
// so that a store older than the queue is cleaned whole; true when it was made now. Safe to run again.
bool EnsureCleanupQueue(TFDConnection& connection, TFDTransaction& transaction);
