// "Clocked in status": the open shifts with name and time in, read when shown with its open-and-close
// flag, and everyone clocked out at once; the window fits the till's screens.
#include <QtCore/QCoreApplication>
#include <gtest/gtest.h>

#include "pos/staff/ClockStatusU.h"
#include "pos/staff/tests/ClockFixture.h"

namespace {

using namespace clocktest;

class ClockStatusTest : public ClockTest {
protected:
  static QStringList Shown(const TClockStatusForm& f) {
    QStringList out;
    for (int r = 0; r < f.StatusGrid->rowCount(); ++r)
      out << f.StatusGrid->item(r, 0)->text() + " " + f.StatusGrid->item(r, 1)->text();
    return out;
  }
};

TEST_F(ClockStatusTest, ListsWhoIsInAndClocksEveryoneOut) {
  ExecSql(Sql(), "insert into CLOCKIN (USERID, CLOCKINDATE, CLOCKOUTDATE) values (?, ?, ?)",
          {kShort, kNow.addSecs(-86400), kNow.addSecs(-86400 + 3600)});
  Commit();
  TClockStatusForm f;
  EXPECT_EQ(f.windowTitle(), "Clocked in status");
  f.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(Shown(f).isEmpty()) << "without its flag the form reads nothing by itself";
  f.close();
  f.OpenAndClose = true;
  f.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(Shown(f), QStringList({"W21 Worker 2026-05-04 09:00", "W23 Worker 2026-05-04 09:00",
                                   "W22 Worker 2026-05-04 11:00"}));
  EXPECT_EQ(f.CountLabel->text(), "3 clocked in");
  f.ClockoutAll();
  EXPECT_TRUE(Shown(f).isEmpty());
  EXPECT_EQ(Rows(), QStringList({"21 18:00 540 A", "22 19:00 -", "22 18:00 420 A", "23 18:00 540 A"}));
}

TEST_F(ClockStatusTest, FitsTheTillScreens) {
  CheckOnTillScreens<TClockStatusForm>("clocked-in-status", [](TClockStatusForm& f) { f.OpenAndClose = true; });
}

}  // namespace
