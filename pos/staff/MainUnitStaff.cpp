// The staff services of the main form: the name of bank account 1 (the settings editor) and clocking
// everybody out.
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/staff/StaffReports.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

QString TMainForm::GetAccName() {
  try {
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(), "select ACCNAME from BANKACC where BANKACCID = 1");
    if (q.next()) return q.value(0).toString();
  } catch (const platform::Exception& e) {
    LogError("Bank account name: " + e.Message(), -1, "GetAccName");
  }
  return QStringLiteral("N/A");
}

void TMainForm::SetAccName(const QString& pName) {
  try {
    bool renamed = false;
    RunWriteUnit([&](const QSqlDatabase& db) {
      renamed = ExecSql(db, "update BANKACC set ACCNAME = ? where BANKACCID = 1", {pName}).numRowsAffected() > 0;
    });
    if (renamed) return;
  } catch (const platform::Exception& e) {
    LogError("Bank account name: " + e.Message(), -1, "SetAccName");
  }
  platform::ShowMessage("Acc Name could not be changed");
}

void TMainForm::ClockoutAll() {
  const QDateTime now = platform::Clock::Now();
  try {
    RunWriteUnit([&](const QSqlDatabase& db) { staff::CloseClockRows(db, now, -1); });
  } catch (const platform::Exception& e) {
    LogError("Clock out all staff: " + e.Message(), -1, "ClockoutAll");
    platform::ShowMessage("The staff could not be clocked out. Please try again.\n" + e.Message());
  }
}
