#pragma once
// Time and date windows of specials and other time-bound offers. The bounds themselves lie outside a
// window.

#include <QtCore/QDate>
#include <QtCore/QTime>

namespace stock {

// True when The_Time lies strictly between the two times; a start later than the end wraps past
// midnight (then strictly after the start or strictly before the end). Equal bounds open no window.
bool Check_Time_InWindow(const QTime& Start_Time, const QTime& The_Time, const QTime& End_Time);

// Each date joined with its time; true when the moment lies strictly between start and end.
bool Check_Date_In_Window(const QDate& S_Date, const QDate& E_Date, const QDate& The_Date, const QTime& Start_Time,
                          const QTime& End_Time, const QTime& The_Time);

}  // namespace stock
