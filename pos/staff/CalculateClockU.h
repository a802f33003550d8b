#pragma once
// "Staff...": the hours each person worked in a period, in total and day by day from the minutes the
// clock-outs wrote, and the correction of one day by a manager who may adjust clock-in times (right 12),
// which keeps the clocked minutes and names the manager.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <optional>
#include <QtSql/QSqlDatabase>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>

#include "platform/Form.h"
#include "pos/core/GlowButton.h"

namespace staff {

// One shift's minutes, counted on the day it was clocked in (a night shift belongs to its first day).
struct RWorkedDay {
  int UserID = 0;
  QString Person;
  QDateTime ClockIn;
  int Minutes = 0;
  bool Adjusted = false;
  int OldMinutes = 0;  // the minutes clocked, when adjusted
  QString UpdatedBy;   // the manager who adjusted them
  QDateTime LastUpdated;
};

// A person's minutes in the period.
struct RPersonHours {
  int UserID = 0;
  QString Person;
  QString StaffRef;
  QString Occupation;
  int Minutes = 0;
};

// The shifts clocked in from the first day to the last (whole days), by person and time. Database errors
// throw platform::Exception.
QList<RWorkedDay> WorkedDays(const QSqlDatabase& db, const QDate& pFrom, const QDate& pTo);
// The shifts clocked in from pFrom to pTo, both included, as the data modules' All_UsersWorkTimes gives
// them, by person and time.
QList<RWorkedDay> WorkedTimes(const QSqlDatabase& db, const QDateTime& pFrom, const QDateTime& pTo);
// The same period summed per person, by name.
QList<RPersonHours> HoursPerPerson(const QSqlDatabase& db, const QDate& pFrom, const QDate& pTo);

// Sets the minutes of the user's shift clocked in at pClockIn to pMinutes in one statement, keeping the
// minutes first clocked, the change and who made it when. False when the shift is no longer there.
bool CorrectWorkedDay(const QSqlDatabase& db, int pUserID, const QDateTime& pClockIn, int pMinutes, int pManager,
                      const QDateTime& pNow);

// "7:30" for 450 minutes; "-0:30" for -30.
QString HoursText(int pMinutes);
// Minutes from "7:30" or "7" (hours); nullopt for anything else.
std::optional<int> ParseHours(const QString& pText);

}  // namespace staff

class TCalculateClockForm : public platform::Form {
  Q_OBJECT
public:
  explicit TCalculateClockForm(QWidget* owner = nullptr);

  QDateEdit* StartDate;
  QDateEdit* EndDate;
  TAdvGlowButton* RefreshButton;  // "Refresh"
  QTableWidget* TotalsGrid;       // person, staff ref, occupation, hours
  QTableWidget* DaysGrid;         // date, person, in, hours, clocked, adjusted by, when
  QLabel* TotalLabel;
  TAdvGlowButton* AdjustButton;  // "Adjust Time"
  TAdvGlowButton* Close_Button;

  // Reads the period again; a failed read is a message and empty grids.
  void Refresh();
  // Corrects the chosen day: right 12 (another user may authorise), then the new hours.
  void AdjustButtonClick();
  const QList<staff::RWorkedDay>& Days() const { return fDays; }

private:
  QList<staff::RWorkedDay> fDays;
};

// Shows "Staff..." modally and frees it.
void ShowCalculateClockForm(QWidget* owner);

namespace staff {
// Lets the back office's "Staff Wages..." open "Staff...", and the pay-out window and the till menu open the
// payslip window.
void InstallStaffScreens();
}  // namespace staff
