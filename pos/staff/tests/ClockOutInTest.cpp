// The manager's staff list: as a picker it clocks nobody and gives -1 until someone is chosen; otherwise
// it clocks the chosen member in, then out with the minutes, and refuses while they have open sales.
#include <gtest/gtest.h>

#include "pos/staff/ClockOutInU.h"
#include "pos/staff/tests/ClockFixture.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace clocktest;

class ClockOutInTest : public ClockTest {};

TEST_F(ClockOutInTest, ThePickerGivesMinusOneUntilChosenAndClocksNobody) {
  TClockOutInForm picker;
  picker.StaffSelectFlag = true;
  picker.show();
  EXPECT_TRUE(picker.ClockInButton->isHidden());
  EXPECT_EQ(picker.UserID(), -1);
  ASSERT_TRUE(picker.SelectUser(kManual));
  EXPECT_EQ(picker.UserID(), kManual);
  EXPECT_EQ(picker.UserName(), "W23 Worker");
  picker.ClockOutButtonClick();
  EXPECT_EQ(Rows(), QStringList({"21  -", "22  -", "23  -"}));
}

TEST_F(ClockOutInTest, ClocksTheChosenMemberInAndOut) {
  ExecSql(Sql(), "delete from CLOCKIN where USERID = ?", {kManual});
  ExecSql(Sql(), "insert into OPENTABLETEMP (OPENTABLEID, USERID, COMMENT) values (902, ?, 'open')", {kLong});
  Commit();
  TClockOutInForm f;
  testsupport::ScopedDialogs dialogs;
  ASSERT_TRUE(f.SelectUser(kManual));
  dialogs->ExpectMessage("W23 Worker is not clocked in");
  f.ClockOutButtonClick();
  platform::Clock::SetFixed(kNow.addSecs(-3600));
  dialogs->ExpectMessage("W23 Worker clocked in at 17:00");
  f.ClockInButtonClick();
  dialogs->ExpectMessage("W23 Worker is already clocked in");
  f.ClockInButtonClick();
  platform::Clock::SetFixed(kNow);
  dialogs->ExpectMessage("W23 Worker clocked out at 18:00");
  f.ClockOutButtonClick();
  ASSERT_TRUE(f.SelectUser(kLong));
  dialogs->ExpectMessage("You still have open tables! Close these tables before clocking OUT!");
  f.ClockOutButtonClick();
  EXPECT_EQ(Rows(), QStringList({"21  -", "22  -", "23 18:00 60"}));
}

}  // namespace
