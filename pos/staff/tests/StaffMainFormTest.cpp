// The main form's staff services on a real store: the enrolled fingers are read once into the main form's
// list and matched from it, and the clock-outs a manager starts tell how they ended.
#include <QtCore/QCoreApplication>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/devices/Fingerprint.h"
#include "pos/staff/AutoClockOut.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/TestEnv.h"
#include "testsupport/WaitFor.h"

namespace {

using namespace backoffice;

const QDateTime kNow(QDate(2026, 5, 4), QTime(18, 0));

class StaffMainFormTest : public BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    platform::Clock::SetFixed(kNow);
  }
  void TearDown() override {
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  void AddFinger(int id, int owner, const QByteArray& finger, bool active, const QString& type) {
    ExecSql(Sql(),
            "insert into USER_FINGER (UF_ID, UF_USERID, UF_FINGER_ID, UF_TEMPLATE, UF_ACTIVE, UF_TYPE) "
            "values (?, ?, 1, ?, ?, ?)",
            {id, owner, finger, active, type});
    Commit();
  }
  // "owner kind" of the finger the reader reads, "none" when it matched nobody.
  static QString Match(const QByteArray& finger, const QString& filter) {
    ScopedEnv read("QUELTO_FINGER_SIM_FINGER", finger);
    int owner = 0;
    QString kind;
    if (!VerifyUserFinger(owner, kind, filter)) return "none";
    return QString("%1 %2").arg(owner).arg(kind);
  }
  QStringList Listed() const {
    QStringList out;
    for (const TMainForm::RFinger& f : Form->fingerDataset)
      out << QString("%1 %2 %3").arg(f.UserID).arg(f.UserType, QString::fromUtf8(f.Finger));
    return out;
  }
};

TEST_F(StaffMainFormTest, FingersAreReadOnceIntoTheListAndMatchedFromIt) {
  platform::Registry().WriteString("CReg", devices::kFingerprintDriverValue,
                                   testsupport::SimLibrary("quelto_fingerprint_sim"));
  AddFinger(1, kHolder, "finger-h", true, "user");
  AddFinger(2, kBoss, "finger-b", false, "user");  // switched off
  AddFinger(3, 500, "finger-c", true, "client");
  AddFinger(4, kNobody, "", true, "user");  // no template
  // The first match reads the list.
  EXPECT_EQ(Match("finger-h", "user"), "10 user");
  EXPECT_TRUE(Form->fFingersLoaded);
  EXPECT_EQ(Listed(), QStringList({"10 user finger-h", "500 client finger-c"}));
  EXPECT_EQ(Match("finger-b", "user"), "none");
  EXPECT_EQ(Match("finger-c", "user"), "none");
  EXPECT_EQ(Match("finger-c", "client"), "500 client");

  // A finger stored since (by another till) is matched once the list is read again.
  AddFinger(5, kNobody, "finger-n", true, "user");
  EXPECT_EQ(Match("finger-n", "user"), "none");
  Form->PopulateFingerPrint();
  EXPECT_EQ(Match("finger-n", "user"), "11 user");

  // A user switched off since the list was read no longer matches.
  ExecSql(Sql(), "update USERS set UACTIVE = false where USERID = ?", {kHolder});
  Commit();
  EXPECT_EQ(Match("finger-h", "user"), "none");
}

// The manager who clocks staff out hears how it ended: how many shifts closed, who still had open sales,
// or why nothing was clocked out.
TEST_F(StaffMainFormTest, ClockOutsAManagerStartsTellHowTheyEnded) {
  ExecSql(Sql(), "update USERS set AUTOCLOCKOUT = true, CLOCKOUTHOURS = 8 where USERID = ?", {kHolder});
  // The minutes cannot be written while CLOCK_FAULT holds a row.
  ExecSql(Sql(), "create table CLOCK_FAULT (ON_ integer)");
  ExecSql(Sql(), "create exception E_CLOCK_FAULT 'clock fault'");
  Commit();
  ExecSql(Sql(), "create trigger T_CLOCK_FAULT for CLOCKINTIME before insert as begin "
                 "if (exists (select 1 from CLOCK_FAULT)) then exception E_CLOCK_FAULT; end");
  Commit();
  const struct {
    const char* name;
    const char* mode;
    QList<int> inNineHoursAgo;  // users clocked in 9 hours ago
    bool openSale;              // kHolder has an open sale
    bool fault;                 // the minutes cannot be written
    QString message;
    int stillIn;
  } cases[] = {
      {"all out", "force_autoclockout", {kHolder, kBoss}, false, false, "2 shifts were clocked out.", 0},
      {"over their hours", "autoclockout", {kHolder, kBoss}, false, false, "1 shift was clocked out.", 1},
      {"nobody in", "force_autoclockout", {}, false, false, "Nobody was clocked in.", 0},
      {"nobody due", "autoclockout", {kBoss}, false, false, "Nobody was due to be clocked out.", 1},
      {"open sales", "force_autoclockout", {kHolder}, true, false,
       "1 shift was clocked out.\nClocked out with open tables: F L", 0},
      {"failure", "force_autoclockout", {kHolder, kBoss}, false, true,
       "The staff could not be clocked out. Please try again.\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int user : c.inNineHoursAgo)
      ExecSql(Sql(), "insert into CLOCKIN (USERID, CLOCKINDATE) values (?, ?)", {user, kNow.addSecs(-9 * 3600)});
    if (c.openSale)
      ExecSql(Sql(), "insert into OPENTABLETEMP (OPENTABLEID, USERID, COMMENT) values (900, ?, 'open')",
              {kHolder});
    if (c.fault) ExecSql(Sql(), "insert into CLOCK_FAULT (ON_) values (1)");
    Commit();
    {
      testsupport::ScopedDialogs dialogs;
      dialogs->ExpectMessage(c.message);
      Form->TMainForm::Do_AutoClockOut(c.mode, true);
      ASSERT_TRUE(testsupport::WaitFor([&] { return !staff::AutoClockOutRunning() && dialogs->Pending() == 0; }));
      ASSERT_EQ(dialogs->Messages().size(), 1);
      EXPECT_TRUE(dialogs->Messages()[0].startsWith(c.message)) << dialogs->Messages()[0].toStdString();
    }
    Commit();
    EXPECT_EQ(Scalar("select count(*) from CLOCKIN where CLOCKOUTDATE is null").toInt(), c.stillIn);
    if (c.fault) EXPECT_EQ(Scalar("select count(*) from CLOCKINTIME").toInt(), 0);
    for (const char* table : {"CLOCKINTIME", "CLOCKIN", "OPENTABLETEMP", "CLOCK_FAULT"}) ExecSql(Sql(), QString("delete from %1").arg(table));
    Commit();
  }
}

TEST_F(StaffMainFormTest, AClockOutAskedForWhileOneRunsSaysSoAndStartsNothing) {
  ExecSql(Sql(), "insert into CLOCKIN (USERID, CLOCKINDATE) values (?, ?)", {kBoss, kNow.addSecs(-3600)});
  Commit();
  testsupport::ScopedDialogs dialogs;
  // The running worker counts as running until its end is handled here.
  ASSERT_TRUE(staff::StartAutoClockOut(Form.get(), "autoclockout", kNow, nullptr));
  dialogs->ExpectMessage("The staff are being clocked out already. Please wait a moment.");
  Form->TMainForm::Do_AutoClockOut("force_autoclockout", true);
  ASSERT_TRUE(testsupport::WaitFor([] { return !staff::AutoClockOutRunning(); }));
  Commit();
  EXPECT_EQ(Scalar("select count(*) from CLOCKIN where CLOCKOUTDATE is null").toInt(), 1);
}

}  // namespace
