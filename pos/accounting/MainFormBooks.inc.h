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
