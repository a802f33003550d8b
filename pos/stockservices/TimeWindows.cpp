#include "pos/stockservices/TimeWindows.h"

#include <QtCore/QDateTime>

namespace stock {

bool Check_Time_InWindow(const QTime& Start_Time, const QTime& The_Time, const QTime& End_Time) {
  // A missing time reads as midnight, as an empty time column always did.
  const int start = Start_Time.isValid() ? Start_Time.msecsSinceStartOfDay() : 0;
  const int now = The_Time.isValid() ? The_Time.msecsSinceStartOfDay() : 0;
  const int end = End_Time.isValid() ? End_Time.msecsSinceStartOfDay() : 0;
  if (start > end) return start < now || now < end;
  return start < now && now < end;
}

bool Check_Date_In_Window(const QDate& S_Date, const QDate& E_Date, const QDate& The_Date, const QTime& Start_Time,
                          const QTime& End_Time, const QTime& The_Time) {
  // A window without its dates is never open.
  if (!S_Date.isValid() || !E_Date.isValid() || !The_Date.isValid()) return false;
  const auto at = [](const QDate& d, const QTime& t) { return QDateTime(d, t.isValid() ? t : QTime(0, 0)); };
  const QDateTime now = at(The_Date, The_Time);
  return at(S_Date, Start_Time) < now && now < at(E_Date, End_Time);
}

}  // namespace stock
