// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Audit rows of the stock adjustments history's corrections (pos/stockcounts/MainUnitStockHistory.cpp) ---
  struct RCorrectionAudit {
    QString Description;
    QString Method, OldValue, NewValue;
  };
  // E_REPORT rows for the signed-in user, written on db in its open transaction: they commit or roll back
  // with the write unit that makes the correction, so the trace stands exactly when the change does. Texts
  // are cut to their columns as LogError cuts them. Throws EDatabaseError.
  void LogCorrectionsInto(const QSqlDatabase& db, const QList<RCorrectionAudit>& pRows);
