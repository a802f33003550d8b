#pragma once
// The staff members and their access rights as the store keeps them: reading, saving in one write unit,
// removing, and the rules that keep a store usable (one active owner per code, somebody who may still
// edit staff).

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>

namespace staff {

inline constexpr int kEditStaffRight = 15;  // "Add/Edit Staff"
inline constexpr int kWagesRight = 24;      // "View/Edit wages"
inline constexpr int kLastRight = 80;
// The rights every user is given when added.
inline const QList<int> kNewUserRights = {58, 59, 60, 61, 67, 73, 77};

inline constexpr const char* kCodeInUseText = "This code is in use, choose another";

struct RStaffMember {
  int UserID = 0;  // 0: a new member
  QString FirstName, LastName, Occupation, StaffRef;
  QString DateOfBirth, DateEmployed;
  QString TelHome, TelMobile, Email;
  QString PhysicalAddress, Building, City, PostalCode;
  double Disc = 0;
  double MonthlyWage = 0, HourlyWage = 0;
  bool Active = true;
  bool AutoClockOut = false;
  double ClockOutHours = 0;
  int CregName = 0;  // the till whose drawer the member uses; 0 none
  QString CregPort;
};

// The member with this id; UserID 0 when there is none.
RStaffMember ReadStaffMember(const QSqlDatabase& db, int pUserID);

// Writes the member in one unit: a new member gets its key, a GUID and the new-user rights with it. An
// empty pCode keeps the stored code (a new member needs one). Wages are written only when pWriteWages.
// Throws platform::Exception (kCodeInUseText for a code another active user holds); nothing is then
// written. `pAfterUser` runs inside the unit after the USERS row (tests use it to fail there).
int SaveStaffMember(RStaffMember& pMember, const QString& pCode, bool pWriteWages,
                    const std::function<void(const QSqlDatabase&)>& pAfterUser = {});

// Removes a member in one unit. One that sales, clock rows or payments refer to is made inactive
// instead (result false); otherwise the user, its rights and fingers go (result true). Refused
// (platform::Exception) when nobody active would be left who may edit staff.
bool RemoveStaffMember(int pUserID);

// Every user (pActiveOnly: the active ones) as id and "first last", by name.
QList<QPair<int, QString>> StaffNames(const QSqlDatabase& db, bool pActiveOnly);

QSet<int> UserRights(const QSqlDatabase& db, int pUserID);

// Gives the user exactly pRights (1 to kLastRight) in one unit: inserts the new ones, deletes the cleared
// ones and logs one line per change. Refused when no active user would keep the right to edit staff.
// Returns the number of changes.
int SaveUserRights(int pUserID, const QSet<int>& pRights, int pByUser);

}  // namespace staff
