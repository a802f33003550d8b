#pragma once
// The bank batch's record of the lines it has put into the books, one row per batch line written in the
// same unit as the line's cash-book row, so that a line whose commit landed unheard is never posted again.

class TFDConnection;
class TFDTransaction;

// Makes BANKBATCHLINE (BBL_KEY, the batch line's key; BBL_TRANSACTID, its cash-book row; BBL_BANKACCID;
// BBL_POSTED) when the store lacks it; true when it was made now.
bool EnsureBankBatchLines(TFDConnection& connection, TFDTransaction& transaction);
