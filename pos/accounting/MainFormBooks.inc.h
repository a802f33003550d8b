// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- The books' services (pos/accounting/MainUnitBooks.cpp; the month lock and the month-end totals,
  // declared with the money helpers and the menu commands, are defined there too) ---
  // The VAT pAmount holds on ledger account pCatID at the company's VAT rate; 0 where the account or the
  // company charges none (accounting::ExpenseCatVAT).
  platform::Currency CalculateExpenseCatVAT(int pCatID, platform::Currency pAmount);
  // The money account the ledger account stands for; -1 when none.
  int GetExpenseCatBank(int pCatID);
  // The financial year end's month name and year; "February" of next year when none is set.
  void FinancialYearEnd(QString& pMonth, QString& pYear);
  // The discounts of every sale header of both sets of sale tables stamped in the period (both ends
  // inclusive), whatever its state; only pUserID's sales when it is above 0 (accounting::GetDiscount).
  double GetDiscount(const QDateTime& pStart, const QDateTime& pEnd, int pUserID);
  // Column Col of the grid shows field Field_N under the title Cap, W pixels wide; an empty field and
  // title leave it blank. The grid grows to Col + 1 columns when it has fewer; the caller refreshes it.
  static void setGrid_Colums(TDBGrid* D_Grid, int Col, int W, const QString& Field_N, const QString& Cap);
