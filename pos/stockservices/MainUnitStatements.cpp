// The main form's supplier statement dates, ageing periods and the till's clock check.
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/StatementDates.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

QSqlDatabase ReadDb() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

}  // namespace

// All or nothing; a store that cannot take it throws to the caller (ELinkLost when the server is gone).
void TMainForm::Save_stDate_supplier(int SID, const QDateTime& ST_Day) {
  RunWriteUnit([&](const QSqlDatabase& db) { stock::SaveStatementDay(db, SID, ST_Day.date()); });
}

QDate TMainForm::get_stDate_supplier(int SID) {
  return stock::NextStatementDate(ReadDb(), platform::Clock::Date(), SID);
}

void TMainForm::Get_Period_Date(int Acc_Days, const QDate& StDate, QDate& S_Date, QDate& E_Date) {
  platform::WaitCursor wait;
  stock::AgeingPeriod(Acc_Days, StDate, System_StartDate, S_Date, E_Date);
}

bool TMainForm::GetfloatDate() {
  if (stock::ClockAfterLastShift(ReadDb(), Read_CReg_ID(), platform::Clock::Now())) return true;
  LogError("System date is less than the cashup. Current userID " + QString::number(The_UserID), -1, "GetfloatDate");
  platform::MessageDlg("Please correct the system date. It is less than the previous cashup",
                       platform::MsgType::Information, platform::mbOK);
  return false;
}
