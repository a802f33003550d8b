/*
 * Reads and writes USERS and ACCESS through SQL, with the changes to a member or its rights made
 * inside RunWriteUnit. Each write first runs its checks on the unit's own connection and throws
 * before the first statement that changes a row. Saving, removing and changing rights share
 * AdministratorLeft, which keeps at least one active user able to edit staff. The lambdas set
 * their outer results afresh at the start, so these hold the outcome of the latest run.
 */
#include "pos/staff/StaffStore.h"

#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>
#include <algorithm>

#include "platform/Clock.h"
#include "platform/Exception.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

namespace staff {

namespace {

// Tables whose rows name the user as the one who sold, clocked or was paid: such a user stays, inactive.
constexpr const char* kReferringTables[] = {"OPENTABEL", "TRANSACT", "SOLDLINKS", "CLOCKIN", "CLOCKINTIME",
                                            "PAYED", "CLIENTPAYMENT", "TIP"};

// Stops at the first table with a row for the user. The table name is put into the text because
// SQL takes no parameter there; the user id is bound.
bool Referred(const QSqlDatabase& db, int pUserID) {
  for (const char* table : kReferringTables)
    if (ExecSql(db, QString("select first 1 1 from %1 where USERID = ?").arg(table), {pUserID}).next()) return true;
  return false;
}

// Somebody active still holds the right to edit staff, apart from pExcept (0: nobody excepted).
bool AdministratorLeft(const QSqlDatabase& db, int pExcept) {
  // The join with UACTIVE = true leaves out holders who are inactive: if users 3 and 8 hold the
  // right and 8 is inactive, excepting 3 gives false.
  return ExecSql(db,
                 "select first 1 1 from ACCESS a join USERS u on u.USERID = a.USERID "
                 "where a.ACCESSNUMBER = ? and u.UACTIVE = true and a.USERID <> ?",
                 {kEditStaffRight, pExcept})
      .next();
}

// Writes on the connection it is handed, so a line logged inside a write unit belongs to the same
// unit as the change it describes.
void Log(const QSqlDatabase& db, const QString& pText, int pUserID, const QString& pMethod, const QString& pOld,
         const QString& pNew) {
  ExecSql(db,
          "insert into E_REPORT (ERP_ID, ERRORTIME, ERRORLOG, ERP_USERID, ERP_METHOD, ERP_OLDVALUE, ERP_NEWVALUE) "
          "values (-1, ?, ?, ?, ?, ?, ?)",
          {platform::Clock::Now(), pText, pUserID, pMethod, pOld, pNew});
}

QString Name(const QSqlDatabase& db, int pUserID) {
  QSqlQuery q = ExecSql(db, "select trim(coalesce(FIRSTNAME, '') || ' ' || coalesce(LASTNAME, '')) from USERS "
                            "where USERID = ?",
                        {pUserID});
  // A user without a row is named by its id, so a message or log line still says who is meant.
  return q.next() ? q.value(0).toString() : QString::number(pUserID);
}

}  // namespace

RStaffMember ReadStaffMember(const QSqlDatabase& db, int pUserID) {
  RStaffMember m;
  QSqlQuery q = ExecSql(db,
                        "select USERID, FIRSTNAME, LASTNAME, OCCUPATION, STAFFREF, DATEOFBIRTH, DATEEMPLOYED, TELHOME, "
                        "TELMOBILE, EMAIL, PHYSICALADDRESS, BUILDING, CITYPH, POSTALCODEPH, DISC, MONTHLYWAGE, "
                        "HOURLYWAGE, coalesce(UACTIVE, false), coalesce(AUTOCLOCKOUT, false), CLOCKOUTHOURS, CREG_NAME, "
                        "CREG_PORT from USERS where USERID = ?",
                        {pUserID});
  if (!q.next()) return m;
  int i = 0;
  m.UserID = q.value(i++).toInt();
  // Columns are taken by position, so this list must keep the order of the select: the 13 texts
  // are columns 1 to 13 and DISC follows as column 14. A column added in one place must be added
  // at the same place in the other.
  for (QString* s : {&m.FirstName, &m.LastName, &m.Occupation, &m.StaffRef, &m.DateOfBirth, &m.DateEmployed,
                     &m.TelHome, &m.TelMobile, &m.Email, &m.PhysicalAddress, &m.Building, &m.City, &m.PostalCode})
    *s = q.value(i++).toString();
  m.Disc = q.value(i++).toDouble();
  m.MonthlyWage = q.value(i++).toDouble();
  m.HourlyWage = q.value(i++).toDouble();
  m.Active = q.value(i++).toBool();
  m.AutoClockOut = q.value(i++).toBool();
  m.ClockOutHours = q.value(i++).toDouble();
  // A NULL till reads as 0, and SaveStaffMember writes 0 back as NULL.
  m.CregName = q.value(i++).toInt();
  m.CregPort = q.value(i++).toString();
  return m;
}

// The name and the presence of a code are checked before the unit starts. The rules that depend on
// other users are checked inside it, ahead of the insert or update.
int SaveStaffMember(RStaffMember& pMember, const QString& pCode, bool pWriteWages,
                    const std::function<void(const QSqlDatabase&)>& pAfterUser) {
  if (pMember.FirstName.trimmed().isEmpty()) throw platform::Exception("Enter the staff member's name");
  if (pMember.UserID == 0 && pCode.isEmpty()) throw platform::Exception("Enter an access code for the new staff member");
  // From here on an empty value means that the stored code stays; codes are compared and written
  // in their stored form.
  const QString stored = pCode.isEmpty() ? QString() : StoredAccessCode(pCode);
  int id = pMember.UserID;
  RunWriteUnit([&](const QSqlDatabase& db) {
    id = pMember.UserID;
    // Checked inside the unit: another till may have just given the code to somebody.
    if (!stored.isEmpty() &&
        ExecSql(db, "select first 1 1 from USERS where USERKEY = ? and UACTIVE = true and USERID <> ?",
                {stored, id})
            .next())
      throw platform::Exception(kCodeInUseText);
    // Example: user 7 is inactive and user 9 has since been given the same code. Making 7 active
    // without a new code would leave two active owners, so it is refused. With a new code the
    // check above has already covered this.
    if (pMember.Active && stored.isEmpty() && id != 0) {
      // Made active again with its old code: that code must still be its own.
      QSqlQuery own = ExecSql(db, "select USERKEY from USERS where USERID = ?", {id});
      const QString key = own.next() ? own.value(0).toString() : QString();
      if (!key.isEmpty() &&
          ExecSql(db, "select first 1 1 from USERS where USERKEY = ? and UACTIVE = true and USERID <> ?",
                  {key, id})
              .next())
        throw platform::Exception(kCodeInUseText);
    }
    // Making a member inactive is refused when the member holds the right to edit staff and no
    // other active user does. The second query runs only when the first finds nobody else.
    if (!pMember.Active && id != 0 && !AdministratorLeft(db, id) &&
        ExecSql(db, "select first 1 1 from ACCESS where USERID = ? and ACCESSNUMBER = ?", {id, kEditStaffRight}).next())
      throw platform::Exception("Nobody else may edit staff: this staff member must stay active");
    // These 19 values stand in the order of the 19 names in the column list below; both the insert
    // and the update pair them by position. The reference is cut to 15 characters and the port to
    // 10.
    const QVariantList values{pMember.FirstName.trimmed(), pMember.LastName.trimmed(), pMember.Occupation,
                              pMember.StaffRef.left(15), pMember.DateOfBirth, pMember.DateEmployed,
                              pMember.TelHome, pMember.TelMobile, pMember.Email, pMember.PhysicalAddress,
                              pMember.Building, pMember.City, pMember.PostalCode, pMember.Disc, pMember.Active,
                              pMember.AutoClockOut, pMember.ClockOutHours,
                              pMember.CregName ? QVariant(pMember.CregName) : QVariant(QMetaType(QMetaType::Int)),
                              pMember.CregPort.left(10)};
    const QString columns =
        "FIRSTNAME, LASTNAME, OCCUPATION, STAFFREF, DATEOFBIRTH, DATEEMPLOYED, TELHOME, TELMOBILE, EMAIL, "
        "PHYSICALADDRESS, BUILDING, CITYPH, POSTALCODEPH, DISC, UACTIVE, AUTOCLOCKOUT, CLOCKOUTHOURS, CREG_NAME, "
        "CREG_PORT";
    if (id == 0) {
      // The key is drawn before the insert because the ACCESS rows below need it too.
      id = int(TdmDBConnection::GetNextGenValue("USERS", db));
      QVariantList v = values;
      v.prepend(id);
      v << stored << QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
      QString names = "USERID, " + columns + ", USERKEY, GUID";
      if (pWriteWages) {
        names += ", MONTHLYWAGE, HOURLYWAGE";
        v << pMember.MonthlyWage << pMember.HourlyWage;
      }
      // One placeholder per value: 19 shared values with id, code and GUID make 22, so "?, " is
      // repeated 21 times and a last "?" closes the list. With the two wages it is 24.
      ExecSql(db, QString("insert into USERS (%1) values (%2)").arg(names, QString("?, ").repeated(v.size() - 1) + "?"),
              v);
      if (pAfterUser) pAfterUser(db);
      for (int right : kNewUserRights)
        ExecSql(db, "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {id, right});
    } else {
      QStringList sets;
      // The split needs exactly ", " between the column names. Each optional column below adds its
      // name and its value together, and the id goes in last for the where clause.
      for (const QString& c : columns.split(", ")) sets << c + " = ?";
      QVariantList v = values;
      if (!stored.isEmpty()) {
        sets << "USERKEY = ?";
        v << stored;
      }
      if (pWriteWages) {
        sets << "MONTHLYWAGE = ?" << "HOURLYWAGE = ?";
        v << pMember.MonthlyWage << pMember.HourlyWage;
      }
      v << id;
      // An update that matches no row is no database error, so the row count is what shows that
      // the user is gone.
      if (ExecSql(db, "update USERS set " + sets.join(", ") + " where USERID = ?", v).numRowsAffected() == 0)
        throw platform::Exception("This staff member was removed on another till");
      if (pAfterUser) pAfterUser(db);
    }
  });
  // The caller's record gets the new id after the unit has returned. If the unit throws, UserID
  // stays 0 and another save is again an insert.
  pMember.UserID = id;
  return id;
}

bool RemoveStaffMember(int pUserID) {
  bool deleted = false;
  RunWriteUnit([&](const QSqlDatabase& db) {
    deleted = false;
    // This check comes first because both ways out, making inactive and deleting, would take the
    // user from those who may edit staff.
    if (!AdministratorLeft(db, pUserID) &&
        ExecSql(db, "select first 1 1 from ACCESS where USERID = ? and ACCESSNUMBER = ?", {pUserID, kEditStaffRight})
            .next())
      throw platform::Exception("Nobody else may edit staff: this staff member cannot be removed");
    // A referred user keeps the USERS row, rights and fingers, so old sales and payments still
    // find a name; returning here leaves the result false.
    if (Referred(db, pUserID)) {
      ExecSql(db, "update USERS set UACTIVE = false where USERID = ?", {pUserID});
      return;
    }
    // The rows that hang on the user go before the user itself. The result is also false when no
    // USERS row had this id.
    ExecSql(db, "delete from ACCESS where USERID = ?", {pUserID});
    ExecSql(db, "delete from USER_FINGER where UF_USERID = ? and UF_TYPE = 'user'", {pUserID});
    deleted = ExecSql(db, "delete from USERS where USERID = ?", {pUserID}).numRowsAffected() > 0;
  });
  return deleted;
}

// Equal names are ordered by id, so the order is the same on each read. A NULL in UACTIVE counts
// as not active here, as it does in ReadStaffMember.
QList<QPair<int, QString>> StaffNames(const QSqlDatabase& db, bool pActiveOnly) {
  QList<QPair<int, QString>> out;
  QSqlQuery q = ExecSql(db, QString("select USERID, trim(coalesce(FIRSTNAME, '') || ' ' || coalesce(LASTNAME, '')) "
                                    "from USERS %1 order by FIRSTNAME, LASTNAME, USERID")
                                .arg(pActiveOnly ? "where UACTIVE = true" : ""));
  while (q.next()) out.append({q.value(0).toInt(), q.value(1).toString()});
  return out;
}

QSet<int> UserRights(const QSqlDatabase& db, int pUserID) {
  QSet<int> rights;
  QSqlQuery q = ExecSql(db, "select ACCESSNUMBER from ACCESS where USERID = ?", {pUserID});
  while (q.next()) rights.insert(q.value(0).toInt());
  return rights;
}

// Works on the difference between stored and wanted rights: from {15, 24} to {24, 58} it deletes
// 15, inserts 58, logs two lines and returns 2.
int SaveUserRights(int pUserID, const QSet<int>& pRights, int pByUser) {
  int changes = 0;
  RunWriteUnit([&](const QSqlDatabase& db) {
    changes = 0;
    // The rights are read inside the unit, so the difference is taken from the store and not from
    // what a screen showed earlier.
    const QSet<int> before = UserRights(db, pUserID);
    const QString name = Name(db, pUserID);
    if (before.contains(kEditStaffRight) && !pRights.contains(kEditStaffRight) && !AdministratorLeft(db, pUserID))
      throw platform::Exception("Nobody else may edit staff: \"" + TMainForm::Get_AccessName(kEditStaffRight) +
                                "\" cannot be taken from " + name);
    // Numbers outside 1 to kLastRight are passed over, whether stored or asked for.
    for (int right = 1; right <= kLastRight; ++right) {
      const bool had = before.contains(right), has = pRights.contains(right);
      if (had == has) continue;
      if (has)
        ExecSql(db, "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {pUserID, right});
      else
        ExecSql(db, "delete from ACCESS where USERID = ? and ACCESSNUMBER = ?", {pUserID, right});
      const QString right_ = QString("%1 %2").arg(right).arg(TMainForm::Get_AccessName(right));
      // The old value is filled for a right taken and the new value for a right given; the other
      // one stays empty.
      Log(db, QString("Access right %1 %2 %3 by user %4").arg(right_, has ? "given to" : "taken from", name).arg(pByUser),
          pByUser, "SaveUserRights", had ? right_ : QString(), has ? right_ : QString());
      ++changes;
    }
  });
  return changes;
}

}  // namespace staff
