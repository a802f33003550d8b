// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // Bank account 1 (pos/staff/MainUnitStaff.cpp): its name, "N/A" when it is missing; renaming it shows
  // "Acc Name could not be changed" when that fails.
  QString GetAccName();
  void SetAccName(const QString& pName);
  // The home screen's information line: the signed-in user and how to sign out, in red.
  void Set_name_comment();
  // Report values of the card slip's user data set: "copy" is the copy's title.
  QVariant frxUserEFTDataSetGetValue(const QString& pVarName);
