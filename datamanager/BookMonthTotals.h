#pragma once
// The monthly sums of the books that the balance sheet reads, kept by the store as the books are written.

class TFDConnection;
class TFDTransaction;

// One row of BOOKMONTHS per (kind, day, month, category, way, slot), with the sums BM_TOTAL and BM_VAT:
// - kBookCash: the cash book (TRANSACT) by category (EXPENSECATID) and direction (PAYMENT): AMOUNT and VAT;
// - kBookSales: the sale headers of both tables by month of INVDATESTAMP and state (COMMENT): TOTAL, TABLEVAT;
// - kBookAccountSales: the sale headers of both tables with a client transaction "debit" (category 1) or
//   "credit" (2), each sale once per state, by OPENTABLEDATE and sale state: TOTAL and TABLEVAT;
// - kBookClientPaid: client payments not from a credit account (CLIENTPAYMENT joined to TRANSACT) by the
//   cash-book row's date and direction: AMOUNT + FROMACCBALANCE, and DISCOUNT.
// Month rows carry BM_DAY = kBookNoDay; the two kinds that add up from any day on also keep a row per day.
// Each transaction adds to rows of its own slot (BM_SLOT = its number), so that tills never write one row;
// the reader folds the rows of ended transactions into one per key.
constexpr int kBookCash = 1;
constexpr int kBookSales = 2;
constexpr int kBookAccountSales = 3;
constexpr int kBookClientPaid = 4;
constexpr int kBookAccountDebit = 1;
constexpr int kBookAccountCredit = 2;
#define QUELTO_BOOK_NO_DAY "1800-01-01"

// Makes the table, its procedure and triggers and counts the books already held into it when missing; true
// when made now. Safe to run again.
bool EnsureBookMonthTotals(TFDConnection& connection, TFDTransaction& transaction);
// Counts the kept sums again from the books held (a repair; the triggers keep them).
void ReseedBookMonthTotals(TFDConnection& connection, TFDTransaction& transaction);
