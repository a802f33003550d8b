// The staff services of the main form: the name of bank account 1 (the settings editor), clocking
// everybody out, the enrolled fingers and the signed-in user on the home screen.
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/StartUpUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/staff/AutoClockOut.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

// Gives "N/A" both when no row has BANKACCID 1 and when the query throws; only the second case
// reaches the log. A row whose name is null gives an empty string instead.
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
    // Set inside the write unit and tested after it. An update that matches no row throws nothing,
    // so the affected row count is what tells a missing account from a rename. If the unit itself
    // throws, the test is skipped and the user gets the same message.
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

QList<TMainForm::RFinger> TMainForm::ReadActiveFingers() {
  QList<RFinger> out;
  QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                        "select UF_TEMPLATE, UF_USERID, UF_TYPE from USER_FINGER where UF_ACTIVE = true "
                        "order by UF_ID");
  while (q.next()) {
    RFinger f{q.value(0).toByteArray(), q.value(1).toInt(), q.value(2).toString().trimmed()};
    // A row without a template has nothing to match a finger against, so it is left out although
    // it is marked active.
    if (!f.Finger.isEmpty()) out.append(f);
  }
  return out;
}

void TMainForm::PopulateFingerPrint() {
  fingerDataset.clear();
  // Lowered before the read and raised only after it succeeds, so an empty list with the flag set
  // means no enrolled fingers, and with the flag clear a failed read.
  fFingersLoaded = false;
  try {
    fingerDataset = ReadActiveFingers();
    fFingersLoaded = true;
  } catch (const platform::Exception& e) {
    LogError("Fingerprints: " + e.Message(), -1, "PopulateFingerPrint");
  }
}

namespace {

// Users clocked out automatically while they still had open sales: their sales stay theirs, the log
// names them for the manager.
void LogOpenSales(TMainForm* form, const staff::RAutoClockOutResult& r, const QString& pMode) {
  if (!r.OpenSales.isEmpty())
    form->LogError("Clocked out with open tables: " + r.OpenSales.join(", "), -1, pMode);
}

// The finish message of a clock-out a manager asked for.
QString ClockOutReport(const staff::RAutoClockOutResult& r, const QString& pMode) {
  // An error hides the counts: no shift total or open tables are reported with it.
  if (!r.Error.isEmpty()) return "The staff could not be clocked out. Please try again.\n" + r.Error;
  QString text;
  if (r.Closed > 0)
    text = r.Closed == 1 ? QStringLiteral("1 shift was clocked out.")
                         : QString("%1 shifts were clocked out.").arg(r.Closed);
  else
    text = pMode == "force_autoclockout" ? QStringLiteral("Nobody was clocked in.")
                                         : QStringLiteral("Nobody was due to be clocked out.");
  if (!r.OpenSales.isEmpty()) text += "\nClocked out with open tables: " + r.OpenSales.join(", ");
  return text;
}

}  // namespace

void TMainForm::Do_AutoClockOut(const QString& pMode, bool pReport) {
  const bool started =
      staff::StartAutoClockOut(this, pMode, platform::Clock::Now(), [this, pMode, pReport](const auto& r) {
        // The callback holds its own copies of pMode and pReport, so it does not lean on this
        // call's arguments. Errors and open sales are logged even when no report was asked for.
        if (!r.Error.isEmpty()) LogError("Auto clock out: " + r.Error, -1, pMode);
        LogOpenSales(this, r, pMode);
        if (pReport) platform::ShowMessage(ClockOutReport(r, pMode));
      });
  if (!started && pReport) platform::ShowMessage("The staff are being clocked out already. Please wait a moment.");
}

void TMainForm::ClockoutAll() {
  const QString mode = "force_autoclockout";
  // Unlike Do_AutoClockOut, this uses the result directly in the next lines. Success shows no
  // message; a failure is logged and shown, and open sales are then not logged.
  const staff::RAutoClockOutResult r = staff::RunAutoClockOutWaiting(mode, platform::Clock::Now());
  if (!r.Error.isEmpty()) {
    LogError("Clock out all staff: " + r.Error, -1, "ClockoutAll");
    platform::ShowMessage(ClockOutReport(r, mode));
    return;
  }
  LogOpenSales(this, r, mode);
}

void TMainForm::Set_name_comment() {
  if (!ChoiceForm || !ChoiceForm->InfoPanel) return;
  // Nobody to name: the line says the till is locked.
  if (The_UserID == 0) {
    ChoiceForm->InfoPanel_Open();
    return;
  }
  QString name;
  try {
    // When the lookup throws, the name stays empty and the rest of the line is still shown.
    name = DoneBy(The_UserID, false);
  } catch (const platform::Exception& e) {
    LogError("Signed-in user's name: " + e.Message(), The_UserID, "Set_name_comment");
  }
  ChoiceForm->InfoPanel->setText(name + " press the lock button to clear your password");
  ChoiceForm->InfoPanel->setStyleSheet("color: red;");
}

QVariant TMainForm::frxUserEFTDataSetGetValue(const QString& pVarName) {
  // The one variable answered is "copy", in upper or lower case; other names get an invalid
  // QVariant.
  if (pVarName.compare("copy", Qt::CaseInsensitive) == 0) return fEFTCopy_Title;
  return {};
}
