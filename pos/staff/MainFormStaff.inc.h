// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // Bank account 1 (pos/staff/MainUnitStaff.cpp): its name, "N/A" when it is missing; renaming it shows
  // "Acc Name could not be changed" when that fails.
  QString GetAccName();
  void SetAccName(const QString& pName);
