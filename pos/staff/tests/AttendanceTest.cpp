// The attendance point with the reader's simulator: an enrolled finger clocks its owner in, the same
// finger later clocks them out with the minutes; an unknown finger changes nothing; a reader fault turns
// fingerprint sign-in off. The menu's reader check names the owner. The screen fits the till's screens.
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "pos/devices/Fingerprint.h"
#include "pos/staff/AttendanceU.h"
#include "pos/staff/tests/ClockFixture.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace clocktest;

// Prepares worker 23 as the only member with an enrolled finger and no open shift, so the first
// reading must clock him in. Workers 21 and 22 keep the open shifts the base fixture gave them,
// which is why they head each list of rows.
class AttendanceTest : public ClockTest {
protected:
  void SetUp() override {
    ClockTest::SetUp();
    platform::Registry().WriteString("CReg", devices::kFingerprintDriverValue,
                                     testsupport::SimLibrary("quelto_fingerprint_sim"));
    platform::Registry().WriteBool("CReg", "UseFingerPrint", true);
    // The base fixture clocks this worker in at 09:00; with that row left in place the first
    // reading would meet an open shift instead of starting one.
    ExecSql(Sql(), "delete from CLOCKIN where USERID = ?", {kManual});
    ExecSql(Sql(),
            "insert into USER_FINGER (UF_ID, UF_USERID, UF_FINGER_ID, UF_TEMPLATE, UF_ACTIVE, UF_TYPE) "
            "values (1, ?, 1, ?, true, 'user')",
            {kManual, QByteArray("finger-of-w23")});
    Commit();
  }
};

TEST_F(AttendanceTest, TheSameFingerClocksInAndThenOut) {
  TfrmAttendance f;
  EXPECT_EQ(f.windowTitle(), "Attendance");
  {
    ScopedEnv finger("QUELTO_FINGER_SIM_FINGER", "finger-of-w23");
    // 5400 seconds before 18:00 is 16:30, so the clock-out at 18:00 must leave 90 minutes.
    platform::Clock::SetFixed(kNow.addSecs(-5400));
    f.ReadButtonClick();
    EXPECT_EQ(f.StatusLabel->text(), "W23 Worker clocked in at 16:30");
    platform::Clock::SetFixed(kNow);
    f.ReadButtonClick();
    EXPECT_EQ(f.StatusLabel->text(), "W23 Worker clocked out at 18:00");
  }
  {
    ScopedEnv finger("QUELTO_FINGER_SIM_FINGER", "someone-else");
    f.ReadButtonClick();
    EXPECT_EQ(f.StatusLabel->text(), "No match");
  }
  // The row for 23 reads out at 18:00 with 90 minutes. The unknown finger, read last, neither
  // added a row nor reopened this one.
  EXPECT_EQ(Rows(), QStringList({"21  -", "22  -", "23 18:00 90"}));
}

TEST_F(AttendanceTest, AReaderFaultTurnsFingerprintSignInOff) {
  ScopedEnv finger("QUELTO_FINGER_SIM_FINGER", "finger-of-w23");
  // The finger is the enrolled one, so the "No match" below can only come from the fault.
  ScopedEnv fault("QUELTO_FINGER_SIM_CODE", "5");
  TfrmAttendance f;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Biometrics issue - Use fingerprint will be disabled ");
    f.ReadButtonClick();
  }
  EXPECT_EQ(f.StatusLabel->text(), "No match");
  // The default passed is true, so the check holds only if false was really written; a missing
  // value would fail it.
  EXPECT_FALSE(platform::Registry().ReadBool("CReg", "UseFingerPrint", true));
  EXPECT_EQ(Rows(), QStringList({"21  -", "22  -"}));
}

TEST_F(AttendanceTest, TheReaderCheckNamesTheOwnerOrNoMatch) {
  const struct {
    const char* finger;
    const char* shown;
  } cases[] = {{"finger-of-w23", "W23 Worker"}, {"someone-else", "No match"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.finger);
    ScopedEnv finger("QUELTO_FINGER_SIM_FINGER", c.finger);
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(c.shown);
    TestFingerprintReader();
  }
  // Even the recognised finger leaves no row for 23: the check names the owner without clocking.
  EXPECT_EQ(Rows(), QStringList({"21  -", "22  -"}));
}

TEST_F(AttendanceTest, FitsTheTillScreens) { CheckOnTillScreens<TfrmAttendance>("attendance"); }

}  // namespace
