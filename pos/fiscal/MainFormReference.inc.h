// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Payment reference and clock-out commands (pos/fiscal/MainUnitReference.cpp) ---
  // "Enter reference number": the trimmed reference, or empty when cancelled, blank, or already on a
  // payment of another sale than pOTID (0 refuses every used reference).
  QString GetpaymentReference(const QString& pValue, int pOTID);
  void RunAutoClockOut1Click();  // "Clock out all staff", right 14
  void Runautoclockout2Click();  // "Run auto clock out"
