// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Cloud jobs: the invoice repair (pos/accounting/MainUnitInvoiceRepair.cpp) ---
  // A balancing line for each closed sale whose lines do not add up, a cash payment for each closed sale
  // without one; one unit, an error-log row per sale changed. False when declined or failed.
  bool RepairMissingInvoiceItems(bool pPrompt);
