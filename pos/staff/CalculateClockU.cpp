/*
 * Reads shifts from the database, sums them per person, and lets an authorised manager correct the
 * minutes of one. WorkedTimes is the base read; WorkedDays widens dates to whole days for it, and
 * HoursPerPerson sums that result. The form's Refresh fills both grids from these and keeps the
 * day list in fDays, which AdjustButtonClick indexes by grid row. A correction goes through
 * CorrectWorkedDay in a write unit, after which Refresh reads everything again. Minutes are whole
 * numbers throughout, turned into h:mm text only for display and input.
 */
#include "pos/staff/CalculateClockU.h"

#include <QtCore/QMap>
#include <algorithm>
#include <cstdlib>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/accounting/BackOffice.h"
#include "pos/cashup/CashOffice.h"
#include "pos/staff/PayWaiterU.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/invoices/TableSelect.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace staff {

QList<RWorkedDay> WorkedTimes(const QSqlDatabase& db, const QDateTime& pFrom, const QDateTime& pTo) {
  QSqlQuery q = invoices::ExecNamedQuery(db, "TDataModule1", "All_UsersWorkTimes", {{"Sdate", pFrom}, {"Edate", pTo}});
  // Columns looked up once: the driver finds a name again on every call.
  const QSqlRecord r = q.record();
  const int user = r.indexOf("USERID"), person = r.indexOf("PERSON"), in = r.indexOf("CLOCKINDATE"),
            minutes = r.indexOf("MINUTES"), adjusted = r.indexOf("TIMEADJUSTED"), old = r.indexOf("MINUTES_OLD"),
            by = r.indexOf("UPDATEDBY"), when = r.indexOf("LASTUPDATED");
  QList<RWorkedDay> out;
  while (q.next()) {
    RWorkedDay d;
    d.UserID = q.value(user).toInt();
    d.Person = q.value(person).toString();
    // The id stands in for a missing name, so the row can still be recognised and sorted.
    if (d.Person.isEmpty()) d.Person = QString::number(d.UserID);
    d.ClockIn = q.value(in).toDateTime();
    d.Minutes = q.value(minutes).toInt();
    d.Adjusted = q.value(adjusted).toBool();
    d.OldMinutes = q.value(old).toInt();
    d.UpdatedBy = q.value(by).toString();
    d.LastUpdated = q.value(when).toDateTime();
    out.append(d);
  }
  // Two people of one name stay apart, each in clock-in order.
  std::stable_sort(out.begin(), out.end(), [](const RWorkedDay& a, const RWorkedDay& b) {
    // Names compare by the user's locale; the id decides between equal names, so one person's
    // shifts stay together instead of mixing with a namesake's.
    const int byName = QString::localeAwareCompare(a.Person, b.Person);
    if (byName != 0) return byName < 0;
    if (a.UserID != b.UserID) return a.UserID < b.UserID;
    return a.ClockIn < b.ClockIn;
  });
  return out;
}

QList<RWorkedDay> WorkedDays(const QSqlDatabase& db, const QDate& pFrom, const QDate& pTo) {
  // The query's end is inclusive, so it must be the last millisecond of the day: with pTo 31
  // March, a shift begun at 22:00 that evening still counts.
  return WorkedTimes(db, QDateTime(pFrom, QTime(0, 0)), QDateTime(pTo, QTime(23, 59, 59, 999)));
}

QList<RPersonHours> HoursPerPerson(const QSqlDatabase& db, const QDate& pFrom, const QDate& pTo) {
  QList<RPersonHours> out;
  // Maps a user id to its index in out. Entries are only appended, so an index stays valid, and
  // people keep the name order in which WorkedDays first gives them.
  QMap<int, qsizetype> at;
  for (const RWorkedDay& d : WorkedDays(db, pFrom, pTo)) {
    if (!at.contains(d.UserID)) {
      at.insert(d.UserID, out.size());
      out.append({d.UserID, d.Person, {}, {}, 0});
    }
    out[at.value(d.UserID)].Minutes += d.Minutes;
  }
  for (RPersonHours& p : out) {
    // Run once per person, after the summing. A null STAFFREF reads "NA"; when the user's row is
    // gone, both texts stay empty.
    QSqlQuery q = ExecSql(db, "select upper(coalesce(STAFFREF, 'NA')), OCCUPATION from USERS where USERID = ?",
                          {p.UserID});
    if (q.next()) {
      p.StaffRef = q.value(0).toString();
      p.Occupation = q.value(1).toString();
    }
  }
  return out;
}

// The shift is found by user and exact clock-in time, so pClockIn must be the value read from the
// row, not one rebuilt from the minutes shown on screen.
bool CorrectWorkedDay(const QSqlDatabase& db, int pUserID, const QDateTime& pClockIn, int pMinutes, int pManager,
                      const QDateTime& pNow) {
  // The minutes first clocked are kept through later corrections; the change is counted from them. Every
  // value is set from the row as it was before this statement.
  const QString clocked = "case when coalesce(TIMEADJUSTED, false) then coalesce(TOTALTIME_OLD, TOTALTIME) "
                          "else TOTALTIME end";
  // Example: 450 minutes clocked and corrected to 480 stores old 450, new 480, change 30.
  // Correcting again to 420 finds TIMEADJUSTED set, so old stays 450 and the change becomes -30.
  // TOTALTIME takes the new minutes each time, which is why the clocked value must be saved beside
  // it. The bound values follow the order of the question marks.
  QSqlQuery q = ExecSql(db,
                        "update CLOCKINTIME set TOTALTIME_OLD = " + clocked + ", TOTALTIME_NEW = ?, TOTALTIME_ADJ = ? - " +
                            clocked + ", TIMEADJUSTED = true, UPDATEDBY = ?, LASTUPDATED = ?, TOTALTIME = ? "
                                      "where USERID = ? and CLOCKINDATE = ?",
                        {double(pMinutes), double(pMinutes), pManager, pNow, double(pMinutes), pUserID, pClockIn});
  return q.numRowsAffected() > 0;
}

QString HoursText(int pMinutes) {
  // The sign is written separately because -30 / 60 is 0 and would lose it. Hours are not wrapped
  // at 24: 6000 minutes give "100:00", and 485 give "8:05".
  const int m = std::abs(pMinutes);
  return QString("%1%2:%3").arg(pMinutes < 0 ? "-" : "").arg(m / 60).arg(m % 60, 2, 10, QLatin1Char('0'));
}

std::optional<int> ParseHours(const QString& pText) {
  // One to three digits of hours, then optionally exactly two digits of minutes up to 59. "7:5",
  // "7:60" and "-1:00" are refused; the largest input, "999:59", is 59999 minutes.
  static const QRegularExpression form(R"(^\s*(\d{1,3})(?::([0-5]\d))?\s*$)");
  const QRegularExpressionMatch m = form.match(pText);
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(1).toInt() * 60 + (m.captured(2).isEmpty() ? 0 : m.captured(2).toInt());
}

}  // namespace staff

namespace {

QTableWidget* Grid(QWidget* parent, const char* name, const QStringList& headers) {
  auto* g = new QTableWidget(0, int(headers.size()), parent);
  g->setObjectName(name);
  g->setHorizontalHeaderLabels(headers);
  g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Must follow the call for all columns, which would otherwise overwrite it. Column 1 is the name
  // in both grids, so a grid made here needs at least two columns.
  g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  g->verticalHeader()->hide();
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  return g;
}

// Cells go in by position, so their order must match the headers given to Grid.
void AddRow(QTableWidget* g, const QStringList& cells) {
  const int row = g->rowCount();
  g->insertRow(row);
  for (int c = 0; c < cells.size(); ++c) g->setItem(row, c, new QTableWidgetItem(cells[c]));
}

}  // namespace

TCalculateClockForm::TCalculateClockForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("CalculateClockForm");
  setWindowTitle("Staff...");
  const QDate today = platform::Clock::Now().date();
  // The period opens as the current month so far: on 17 May, from 1 May to 17 May.
  StartDate = new QDateEdit(QDate(today.year(), today.month(), 1), this);
  EndDate = new QDateEdit(today, this);
  for (QDateEdit* e : {StartDate, EndDate}) {
    e->setCalendarPopup(true);
    e->setDisplayFormat("yyyy-MM-dd");
  }
  RefreshButton = new TAdvGlowButton("Refresh", this);
  TotalsGrid = Grid(this, "TotalsGrid", {"Staff Ref", "Name", "Occupation", "Hours"});
  DaysGrid = Grid(this, "DaysGrid", {"Date", "Name", "In", "Hours", "Clocked", "Adjusted by", "On"});
  TotalLabel = new QLabel(this);
  TotalLabel->setObjectName("TotalLabel");
  AdjustButton = new TAdvGlowButton("Adjust Time", this);
  Close_Button = new TAdvGlowButton("Close", this);

  auto* period = new QHBoxLayout;
  period->addWidget(new QLabel("From", this));
  period->addWidget(StartDate);
  period->addWidget(new QLabel("To", this));
  period->addWidget(EndDate);
  period->addWidget(RefreshButton);
  period->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(TotalLabel, 1);
  buttons->addWidget(AdjustButton);
  buttons->addWidget(Close_Button);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(period);
  layout->addWidget(TotalsGrid, 1);
  layout->addWidget(DaysGrid, 2);
  layout->addLayout(buttons);

  connect(RefreshButton, &QAbstractButton::clicked, this, &TCalculateClockForm::Refresh);
  connect(AdjustButton, &QAbstractButton::clicked, this, &TCalculateClockForm::AdjustButtonClick);
  connect(Close_Button, &QAbstractButton::clicked, this, [this] { SetModalResult(platform::mrOk); });
  SetCancelButton(Close_Button);
  resize(900, 600);
  // Comes last because it reads the date fields and fills the grids and the total label, which
  // must exist by then.
  Refresh();
}

void TCalculateClockForm::Refresh() {
  TotalsGrid->setRowCount(0);
  DaysGrid->setRowCount(0);
  // Emptied together with DaysGrid, so that after a failed read no grid row points at an old
  // shift.
  fDays.clear();
  int total = 0;
  try {
    const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
    for (const staff::RPersonHours& p : staff::HoursPerPerson(db, StartDate->date(), EndDate->date())) {
      AddRow(TotalsGrid, {p.StaffRef, p.Person, p.Occupation, staff::HoursText(p.Minutes)});
      total += p.Minutes;
    }
    fDays = staff::WorkedDays(db, StartDate->date(), EndDate->date());
    // Row n of DaysGrid is fDays[n]. Sorting the grid or skipping a shift here would make "Adjust
    // Time" correct the wrong one.
    for (const staff::RWorkedDay& d : fDays)
      AddRow(DaysGrid, {d.ClockIn.toString("yyyy-MM-dd"), d.Person, d.ClockIn.toString("HH:mm"),
                        staff::HoursText(d.Minutes), d.Adjusted ? staff::HoursText(d.OldMinutes) : QString(),
                        d.Adjusted ? d.UpdatedBy : QString(),
                        d.Adjusted ? d.LastUpdated.toString("yyyy-MM-dd HH:mm") : QString()});
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The hours worked could not be read.\n" + e.Message());
  }
  TotalLabel->setText("Total hours: " + staff::HoursText(total));
}

void TCalculateClockForm::AdjustButtonClick() {
  const int row = DaysGrid->currentRow();
  // Without a selection currentRow is -1, as after a refresh of an empty period.
  if (row < 0 || row >= fDays.size()) {
    platform::ShowMessage("Please select the day to adjust");
    return;
  }
  if (!MainForm || !MainForm->CheckAccess(12, MainForm->The_UserID, true)) return;
  // A copy, since Refresh clears fDays while the shift's id and clock-in time are still needed for
  // the update.
  const staff::RWorkedDay day = fDays.at(row);
  // Read after the access check has passed; this id is stored as the one who made the correction.
  const int manager = MainForm->The_User_GrantAccess;
  QString text = staff::HoursText(day.Minutes);
  if (!platform::Dialogs::Instance().InputQuery("Adjust Time",
                                                day.Person + " on " + day.ClockIn.toString("yyyy-MM-dd HH:mm") +
                                                    ": hours worked (h:mm)",
                                                text))
    return;
  // Parsed before the write unit starts, so unreadable text changes nothing.
  const std::optional<int> minutes = staff::ParseHours(text);
  if (!minutes) {
    platform::ShowMessage("Please enter the hours as h:mm, such as 7:30");
    return;
  }
  try {
    bool corrected = false;
    RunWriteUnit([&](const QSqlDatabase& db) {
      corrected = staff::CorrectWorkedDay(db, day.UserID, day.ClockIn, *minutes, manager, platform::Clock::Now());
    });
    // No exception but no row matched either: the shift was removed or its clock-in time changed
    // since the list was read.
    if (!corrected) platform::ShowMessage("This day is no longer there. The list is read again.");
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The time could not be adjusted. Please try again.\n" + e.Message());
  }
  // Runs after success, a missing shift and a failed write alike, so the grids show what is
  // stored.
  Refresh();
}

void ShowCalculateClockForm(QWidget* owner) {
  TCalculateClockForm form(owner);
  form.ShowModal();
}

void staff::InstallStaffScreens() {
  accounting::TBackOfficeScreens::ShowCalculateClockForm = [](QWidget* owner) {
    ShowCalculateClockForm(owner);
    return true;
  };
  // The pay-out window's and the till menu's "Pay Staff" (their right is asked by the caller).
  cashoffice::THooks::ShowPayWaiterForm = [] { ShowPayWaiterForm(MainForm); };
}
