// Numbered access rights: a right is held when ACCESS has a row for it and the user; a supervisor may
// authorise a missing right with a user code. Every check is logged in E_REPORT.
#include <QtCore/QSysInfo>
#include <QtSql/QSqlQuery>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"

namespace {

QSqlDatabase MainDb() { return dmDBConnection->QueltoDBConnection.Db(); }

// Names of the rights; 16, 38 and 81 to 88 have none and are shown as their number.
const QHash<int, QString>& AccessNames() {
  static const QHash<int, QString> names{
      {1, "Set product of the day"},
      {2, "Remove items from open invoice"},
      {3, "Discount invoice"},
      {4, "Setup cashregister"},
      {5, "Cash Off"},
      {6, "Enter petty cash"},
      {7, "Edit Goods Received"},
      {8, "Pay Staff"},
      {9, "View invoices - back office"},
      {10, "Reopen closed invoice"},
      {11, "Void transactions"},
      {12, "Adjust Clock in times"},
      {13, "Clock staff in/off"},
      {14, "Analyse Staff"},
      {15, "Add/Edit Staff"},
      {17, "View Income Statement"},
      {18, "View - Back office"},
      {19, "Change stock categories"},
      {20, "View stock data base"},
      {21, "View stock sold"},
      {22, "Edit program options"},
      {23, "Open drawer at any time"},
      {24, "View/Edit wages"},
      {25, "Add/Edit Stock codes"},
      {26, "Discount product"},
      {27, "View all staff invoices"},
      {28, "Override max discount"},
      {29, "Change Till User"},
      {30, "Sell Miscellaneous"},
      {31, "Credit a sale"},
      {32, "Add or Edit Details"},
      {33, "Move stock"},
      {34, "Change Qty"},
      {35, "Frame construction"},
      {36, "Delete products"},
      {37, "Edit/Delete received goods"},
      {39, "View Graphs"},
      {40, "Add/Edit product details"},
      {41, "Transfer invoice (Split)"},
      {42, "Save the invoice"},
      {43, "Open drawer after sale"},
      {44, "Pay out"},
      {45, "Airtime back office"},
      {46, "Change Payment method"},
      {47, "Change own password"},
      {48, "Exit POS System"},
      {49, "Remove after send order"},
      {50, "Open other staff member invoice"},
      {51, "Reprint Slip"},
      {52, "Give Staff Discount"},
      {53, "Do Stocktake"},
      {54, "Process Stocktake"},
      {55, "Resend Order"},
      {56, "Save Quote"},
      {57, "Save Proforma Invoice"},
      {58, "Print Bill before send order"},
      {59, "Print Bill"},
      {60, "Send Order"},
      {61, "Process Payment"},
      {62, "Receive POS Payment"},
      {63, "Back Office Payment"},
      {64, "Clear All Items"},
      {65, "Allow room charge"},
      {66, "Exchange Item"},
      {67, "Vosk Sync"},
      {68, "Allocate Price On Zero Item"},
      {69, "Override Negative Sales Qty"},
      {70, "View Variance Reports"},
      {71, "Do Loyalty Check"},
      {72, "Access All Buttons"},
      {73, "Allow selling via lookup"},
      {74, "Add item as No Charge"},
      {75, "Add Service Charge"},
      {76, "Rename Item Sold"},
      {77, "Do Client Sale"},
      {78, "Count Stock"},
      {79, "Edit Float"},
      {80, "Print Waiter Report"},
      {89, "Open locked months"},
  };
  return names;
}

bool HoldsRight(int right, int user) {
  return ExecSql(MainDb(), "select 1 from ACCESS where ACCESSNUMBER = ? and USERID = ?", {right, user}).next();
}

bool IsActiveUser(int user) {
  return ExecSql(MainDb(), "select 1 from USERS where USERID = ? and UACTIVE = true", {user}).next();
}

}  // namespace

QString TMainForm::Get_AccessName(int ch) { return AccessNames().value(ch, QString::number(ch)); }

bool TMainForm::CheckAccess(int ANum, int User, bool PromptF) {
  const QString name = Get_AccessName(ANum);
  LogUserAccess(name, "Access Check", User);
  const int userBefore = The_UserID, grantBefore = The_User_GrantAccess;
  bool result = false;
  if (HoldsRight(ANum, User)) {
    result = true;
    The_User_GrantAccess = The_UserID;
    LogUserAccess(name, "Access Granted", The_User_GrantAccess);
  } else {
    const int saved = User != 0 ? The_UserID : 0;
    if (PromptF) {
      const int refusedBefore = fRefusedAuthorisers;
      const bool userFound = AskUserCode ? AskUserCode(ANum) : [&] {
        // Stays open until a code's owner may authorise, or the user gives up; a wrong code says nothing.
        for (;;) {
          QString code;
          if (!platform::Dialogs::Instance().InputQuery("User Code", "Enter a user code that may authorise: " + name,
                                                        code, true))
            return false;
          if (AllowAccess(ANum, code)) return true;
        }
      }();
      if (userFound && HoldsRight(ANum, The_UserID)) {
        The_User_GrantAccess = The_UserID;
        result = true;
        if (User != 0) The_UserID = saved;
        // The home screen names whoever is signed in now, the supervisor only when nobody was before.
        Set_name_comment();
        LogUserAccess(name, "Access Granted", The_User_GrantAccess);
      } else {
        // A refused check signs nobody in, whichever prompt asked.
        The_UserID = userBefore;
        The_User_GrantAccess = grantBefore;
        // A code turned down for its owner was logged under that owner already.
        if (!userFound && fRefusedAuthorisers == refusedBefore) LogUserAccess(name, "Access not allowed", The_UserID);
      }
    }
    if (User != 0) The_UserID = saved;
  }
  // The user who acts must be active, also when a supervisor authorised (AllowAccess checked that one).
  if (!IsActiveUser(The_UserID)) {
    result = false;
    LogUserAccess(name, "Access User Not Active", The_UserID);
  }
  return result;
}

bool TMainForm::AllowAccess(int ANum, const QString& userPass) {
  YesFlag = false;
  if (userPass.isEmpty()) return false;
  const QString name = Get_AccessName(ANum);
  const RCodeOwner owner = FindCodeOwner(userPass, name);
  if (owner.UserID == 0) return false;
  // An inactive user's code authorises nothing and signs nobody in; the refusal names whose code it was.
  if (!owner.Active) {
    ++fRefusedAuthorisers;
    LogUserAccess(name, "Access User Not Active", owner.UserID);
    return false;
  }
  The_UserID = owner.UserID;
  The_User_GrantAccess = owner.UserID;
  if (!HoldsRight(ANum, owner.UserID)) {
    ++fRefusedAuthorisers;
    LogUserAccess(name, "Access not allowed", owner.UserID);
    return false;
  }
  UserCodePassed();
  YesFlag = true;
  Set_name_comment();
  return true;
}

// ---- user codes and the limit on guessing them ----

void TMainForm::WrongUserCode(const QString& pWhere) {
  const int lockSeconds = UserCodeLimit.Wrong();
  const QString till = QString("Till %1 on %2")
                           .arg(RegReadInteger(platform::Registry(), "General", "CregID"))
                           .arg(QSysInfo::machineHostName());
  LogError("Wrong User Code", The_UserID, pWhere, till,
           lockSeconds ? QString("Codes refused for %1 s").arg(lockSeconds) : QString());
}

namespace {

// False, with the wait shown, while wrong codes keep codes locked out on this till.
bool CodesTaken(const TUserCodeLimit& limit) {
  const int seconds = limit.SecondsLocked();
  if (seconds == 0) return true;
  platform::ShowMessage(TUserCodeLimit::LockedOutText(seconds));
  return false;
}

}  // namespace

TMainForm::RCodeOwner TMainForm::FindCodeOwner(const QString& pCode, const QString& pWhere) {
  RCodeOwner owner;
  if (!CodesTaken(UserCodeLimit)) {
    owner.LockedOut = true;
    return owner;
  }
  // Codes are unique; should two users share one, the active one is its owner.
  QSqlQuery q = ExecSql(MainDb(),
                        "select USERID, UACTIVE, FIRSTNAME from USERS where USERKEY = ? "
                        "order by case when UACTIVE then 0 else 1 end, USERID rows 1",
                        {StoredAccessCode(pCode)});
  if (q.next()) {
    owner.UserID = q.value(0).toInt();
    owner.Active = q.value(1).toBool();
    owner.FirstName = q.value(2).toString();
    return owner;
  }
  WrongUserCode(pWhere);
  return owner;
}

bool TMainForm::CheckUserCode(int pUser, const QString& pCode, const QString& pWhere) {
  // Nothing typed is no guess.
  if (pCode.isEmpty() || !CodesTaken(UserCodeLimit)) return false;
  QSqlQuery q = ExecSql(MainDb(), "select USERKEY from USERS where USERID = ?", {pUser});
  if (q.next() && q.value(0).toString() == StoredAccessCode(pCode)) {
    UserCodePassed();
    return true;
  }
  WrongUserCode(pWhere);
  return false;
}

void TMainForm::UserCodePassed() { UserCodeLimit.Passed(); }

bool TMainForm::UserCodesTaken() { return CodesTaken(UserCodeLimit); }
