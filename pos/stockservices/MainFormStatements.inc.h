// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Supplier statement dates, ageing periods and the till's clock check
  // (pos/stockservices/MainUnitStatements.cpp) ---
  // Stores the day of the month of ST_Day as the supplier's statement day; nothing for an unknown supplier.
  void Save_stDate_supplier(int SID, const QDateTime& ST_Day);
  // The supplier's next statement date (pos/stockservices/StatementDates.h); today for an unknown supplier.
  QDate get_stDate_supplier(int SID);
  // The dates of ageing period Acc_Days (0, 30, .. 150 days) at statement date StDate, the oldest reaching
  // back to System_StartDate; any other value gives the zero date to StDate.
  void Get_Period_Date(int Acc_Days, const QDate& StDate, QDate& S_Date, QDate& E_Date);
  // False, logged and told, when this till's last shift ended at or after the clock's now.
  bool GetfloatDate();
