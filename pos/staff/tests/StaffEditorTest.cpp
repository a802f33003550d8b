// The staff member editor, the access levels and the staff list on a real store: codes stored scrambled and
// never shared by two active users, wages behind their right, a user with history kept inactive, the
// user and its rights written together, and the store never left without somebody who may edit staff.
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/staff/AccesU.h"
#include "pos/staff/AddWaiterU.h"
#include "pos/staff/FingerEnrolment.h"
#include "pos/staff/ViewUserU.h"
#include "pos/staff/tests/ClockFixture.h"
#include "platform/Registry.h"
#include "pos/devices/Fingerprint.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/TestEnv.h"
#include <functional>

namespace {

using backoffice::kBoss;
using backoffice::kHolder;
using backoffice::kNobody;

// Shared helpers for the staff form tests. A test changes rows by SQL and commits them, drives a
// form as a given signed-in user, then reads the tables back, so what was stored is checked and
// not only what the form shows.
class StaffEditorTest : public backoffice::BackOfficeTest {
protected:
  // Gives 0 when no row matches, which the tests read as "no such member". The match is on the
  // whole first name, so "Rita" does not find "Rita Ann".
  int UserNamed(const QString& name) { return Scalar("select USERID from USERS where FIRSTNAME = ?", {name}).toInt(); }
  QString Key(int user) { return Scalar("select USERKEY from USERS where USERID = ?", {user}).toString(); }
  // Commits first, so the read runs in a new transaction and is not held to an older view of
  // ACCESS. The rights come back in ascending order and can be compared directly with a sorted
  // list.
  QList<int> Rights(int user) {
    Commit();
    QList<int> out;
    QSqlQuery q = ExecSql(Sql(), "select ACCESSNUMBER from ACCESS where USERID = ? order by 1", {user});
    while (q.next()) out << q.value(0).toInt();
    return out;
  }
  // An editor shown as the signed-in user sees it.
  std::unique_ptr<TAddWaiterForm> Editor(int signedIn) {
    // The user is set before the form is built, so whatever it checks while being built or shown
    // is checked for that user. Changing rights therefore means opening a new editor, as the wage
    // test does.
    Form->The_UserID = signedIn;
    auto f = std::make_unique<TAddWaiterForm>();
    f->show();
    QCoreApplication::processEvents();
    return f;
  }
  // Only fills the boxes; nothing is stored until SaveClick. Two empty codes mean "keep the stored
  // code" for an existing member and are refused for a new one.
  static void Type(TAddWaiterForm& f, const QString& name, const QString& code, const QString& again) {
    f.FirstNameEdit->setText(name);
    f.CodeEdit->setText(code);
    f.CodeAgainEdit->setText(again);
  }
};

TEST_F(StaffEditorTest, NewAndEditedMembersKeepTheirCodesScrambledAndUnshared) {
  auto f = Editor(kHolder);
  EXPECT_EQ(f->windowTitle(), "Sales representative");
  struct Step {
    const char* what;
    bool fresh;  // a new member, else the one shown
    const char* name;
    const char* code;
    const char* again;
    const char* message;  // nullptr: saved
  };
  // The order matters, as all steps share one editor. The refused first step must leave no row,
  // the second creates Rita, and the third edits her because she is still on screen. 1010 is the
  // code of kHolder, who is active at this point.
  const Step steps[] = {
      {"codes typed differently", true, "Rita", "4455", "4456", "The two codes differ: type the new code twice"},
      {"new member", true, "Rita", "4455", "4455", nullptr},
      {"edit with the code boxes empty", false, "Rita Ann", "", "", nullptr},
      {"another active user's code", true, "Tom", "1010", "1010",
       "The staff member was not saved.\nThis code is in use, choose another"},
      {"new member without a code", true, "Tom", "", "",
       "The staff member was not saved.\nEnter an access code for the new staff member"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Member 0 is the blank new member. Without this call the editor stays on the member the
    // previous step saved, and the typing edits that row.
    if (s.fresh) f->ShowMember(0);
    Type(*f, s.name, s.code, s.again);
    testsupport::ScopedDialogs dialogs;
    if (s.message) dialogs->ExpectMessage(s.message);
    EXPECT_EQ(f->SaveClick(), s.message == nullptr);
    // A saved member stays on the look-up box, the code boxes emptied.
    if (!s.message) {
      EXPECT_EQ(f->DBLookupComboBox1->currentText(), s.name);
      EXPECT_TRUE(f->CodeEdit->text().isEmpty());
    }
  }
  const int rita = UserNamed("Rita Ann");
  ASSERT_NE(rita, 0);
  EXPECT_EQ(UserNamed("Tom"), 0);
  // Counts "Rita" and "Rita Ann" together: one row shows that the mismatched codes stored nothing
  // and that the edit updated the member instead of adding a second one.
  EXPECT_EQ(Scalar("select count(*) from USERS where FIRSTNAME starting with 'Rita'").toInt(), 1);
  EXPECT_EQ(Key(rita), StoredAccessCode("4455")) << "the edit without a code kept it";
  EXPECT_NE(Key(rita), "4455");
  EXPECT_EQ(Rights(rita), staff::kNewUserRights);
  EXPECT_FALSE(Scalar("select GUID from USERS where USERID = ?", {rita}).toString().isEmpty());
  // The log never holds a code.
  EXPECT_EQ(Scalar("select count(*) from E_REPORT where ERRORLOG containing '4455' or ERP_OLDVALUE containing '4455' "
                   "or ERP_NEWVALUE containing '4455'")
                .toInt(),
            0);

  // An inactive user's code is free again; the member taking it keeps it once the old one comes back.
  ExecSql(Sql(), "update USERS set UACTIVE = false where USERID = ?", {kHolder});
  Commit();
  f->ShowMember(rita);
  // 1010 still stands in kHolder's row, but that user is now inactive, so Rita may take it.
  Type(*f, "Rita Ann", "1010", "1010");
  EXPECT_TRUE(f->SaveClick());
  f->ShowMember(kHolder);
  // No code is typed here. The clash comes from the stored codes: kHolder still has 1010 and Rita,
  // who is active, now has it too, so switching kHolder back on would give two active users one
  // code.
  f->ActiveCheck->setChecked(true);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("The staff member was not saved.\nThis code is in use, choose another");
    EXPECT_FALSE(f->SaveClick());
  }
  EXPECT_FALSE(Scalar("select UACTIVE from USERS where USERID = ?", {kHolder}).toBool());
}

TEST_F(StaffEditorTest, WagesNeedTheirRight) {
  ExecSql(Sql(), "update USERS set MONTHLYWAGE = 5000, HOURLYWAGE = 30 where USERID = ?", {kNobody});
  // Right 24 opens the wages. Only kBoss is given it, so the two editors below differ just in who
  // is signed in.
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 24)", {kBoss});
  Commit();
  {
    auto f = Editor(kHolder);  // no right 24
    f->ShowMember(kNobody);
    EXPECT_FALSE(f->MonthlyWageEdit->isVisible());
    EXPECT_EQ(f->MonthlyWageEdit->value(), 0) << "a hidden wage is not even loaded";
    // Changes something other than the wage, so the save really writes the row. The hidden wage
    // box holds 0, and the 5000 in the store must survive that save.
    f->OccupationEdit->setText("Chef");
    EXPECT_TRUE(f->SaveClick());
  }
  EXPECT_EQ(Scalar("select MONTHLYWAGE from USERS where USERID = ?", {kNobody}).toDouble(), 5000);
  EXPECT_EQ(Scalar("select OCCUPATION from USERS where USERID = ?", {kNobody}).toString(), "Chef");
  {
    auto f = Editor(kBoss);
    f->ShowMember(kNobody);
    EXPECT_TRUE(f->MonthlyWageEdit->isVisible());
    EXPECT_EQ(f->MonthlyWageEdit->value(), 5000);
    f->MonthlyWageEdit->setValue(6000);
    EXPECT_TRUE(f->SaveClick());
  }
  EXPECT_EQ(Scalar("select MONTHLYWAGE from USERS where USERID = ?", {kNobody}).toDouble(), 6000);
}

TEST_F(StaffEditorTest, AMemberWithHistoryIsMadeInactiveOthersAreRemoved) {
  // One clock row is enough history to keep kNobody from being deleted. User 40 has a right but no
  // history, so that removal must take the ACCESS row along with the user.
  ExecSql(Sql(), "insert into CLOCKIN (USERID, CLOCKINDATE) values (?, current_timestamp)", {kNobody});
  ExecSql(Sql(), "insert into USERS (USERID, FIRSTNAME, UACTIVE) values (40, 'Temp', true)");
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (40, 58)");
  Commit();
  auto f = Editor(kHolder);
  f->ShowMember(kNobody);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Remove F L?", platform::mrYes)
        .ExpectMessage("This staff member has sales, clock rows or payments and was made inactive instead");
    f->DeleteClick();
  }
  EXPECT_FALSE(Scalar("select UACTIVE from USERS where USERID = ?", {kNobody}).toBool());
  // The member made inactive stays selected, since the row still exists.
  EXPECT_EQ(f->DBLookupComboBox1->currentData().toInt(), kNobody);
  f->ShowMember(40);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Remove Temp?", platform::mrYes);
    f->DeleteClick();
  }
  EXPECT_EQ(Scalar("select count(*) from USERS where USERID = 40").toInt(), 0);
  EXPECT_TRUE(Rights(40).isEmpty());
}

TEST_F(StaffEditorTest, AFailureAfterTheUserRowLeavesNeitherUserNorRights) {
  staff::RStaffMember m;
  m.FirstName = "Half";
  // The callback runs once the user row is written, so throwing there cuts the save between the
  // user and the rights. The exception must reach the caller and the user row must be rolled back.
  EXPECT_THROW(staff::SaveStaffMember(m, "8181", false, [](const QSqlDatabase&) { throw platform::Exception("cut"); }),
               platform::Exception);
  // The record keeps id 0, so it still stands for a new member and does not point at a row that
  // was rolled back.
  EXPECT_EQ(m.UserID, 0);
  EXPECT_EQ(UserNamed("Half"), 0);
  // Looks for rights without an owner across the whole table, because the id the failed save used
  // is not known here.
  EXPECT_EQ(Scalar("select count(*) from ACCESS a where not exists (select 1 from USERS u where u.USERID = a.USERID)")
                .toInt(),
            0);
}

TEST_F(StaffEditorTest, EnrolledFingersAreStoredAsTheMembersOwn) {
  // The enrolment program's stand-in: two templates, then the report with its token.
  const QString program = Home.Path("Touchprint");
  QFile script(program);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // Files are named member_finger, so 31_1 and 31_6 are fingers 1 and 6 of enrolment number 31,
  // the number repeated in the report. The first argument is the member's name, which makes the
  // first template "left-F L". The shell fills in the report before exec, and exec keeps the
  // process id, so the sender given as $$ is also the id of the process that connects.
  script.write(R"(#!/bin/sh
printf 'left-%s' "$1" > "$QUELTO_ENROL_FOLDER/31_1.tmp"
printf 'right' > "$QUELTO_ENROL_FOLDER/31_6.tmp"
exec socat - "UNIX-CONNECT:$QUELTO_RECEIVER" <<EOF
{"sender": $$, "number": 31, "token": "$QUELTO_ENROL_TOKEN"}
EOF
)");
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // Cuts the ten letters of the program name and keeps the separator: "/home/Touchprint" becomes
  // "/home/". The form finds the program by this folder.
  Form->theApplocation = program.chopped(QString("Touchprint").size());
  // The list of fingers the till matches against was read before the enrolment.
  Form->PopulateFingerPrint();
  // The list must be loaded and empty beforehand. Otherwise the fingers found in it later could
  // come from a first read and not from the enrolment updating it.
  ASSERT_TRUE(Form->fFingersLoaded);
  ASSERT_TRUE(Form->fingerDataset.isEmpty());
  auto f = Editor(kHolder);
  f->ShowMember(kNobody);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Use program options to activate Biometric Finger Enrollment");
    f->FingerClick();
  }
  Form->UseFingerPrint = true;
  f->FingerClick();
  const auto fingers = [&] {
    return Scalar("select count(*) from USER_FINGER where UF_USERID = ? and UF_TYPE = 'user' and UF_ACTIVE",
                  {kNobody})
        .toInt();
  };
  // The report arrives from another process, so the wait has to keep the event loop running. It
  // gives up after 300 rounds of 10 ms, about three seconds, and the check below then fails.
  for (int i = 0; i < 300 && fingers() < 2; ++i) QTest::qWait(10);
  EXPECT_EQ(fingers(), 2);
  EXPECT_EQ(Scalar("select UF_TEMPLATE from USER_FINGER where UF_USERID = ? and UF_FINGER_ID = 1", {kNobody})
                .toByteArray(),
            "left-F L");
  EXPECT_EQ(Scalar("select count(*) from USER_FINGER where UF_TYPE <> 'user'").toInt(), 0);
  EXPECT_EQ(f->StatusLabel->text(), "2 finger(s) enrolled");
  // The till matches the new fingers at once, as the member's own.
  QStringList listed;
  for (const TMainForm::RFinger& finger : Form->fingerDataset)
    listed << QString("%1 %2 %3").arg(finger.UserID).arg(finger.UserType, QString::fromUtf8(finger.Finger));
  // Sorted so that the comparison does not depend on the order in which the fingers were added.
  listed.sort();
  EXPECT_EQ(listed, QStringList({QString("%1 user left-F L").arg(kNobody), QString("%1 user right").arg(kNobody)}));
  platform::Registry().WriteString("CReg", devices::kFingerprintDriverValue,
                                   testsupport::SimLibrary("quelto_fingerprint_sim"));
  // The simulated reader now reads "right", the exact bytes of the second template, so a match
  // proves the list was refreshed without another call to PopulateFingerPrint.
  ScopedEnv read("QUELTO_FINGER_SIM_FINGER", "right");
  int owner = 0;
  QString kind;
  EXPECT_TRUE(VerifyUserFinger(owner, kind, "user"));
  EXPECT_EQ(owner, kNobody);
  EXPECT_EQ(kind, "user");
}

TEST_F(StaffEditorTest, AccessLevelsWriteOnlyTheChangesAndKeepAnAdministrator) {
  ExecSql(Sql(), "insert into USERS (USERID, FIRSTNAME, LASTNAME, UACTIVE) values (30, 'Ann', 'Bee', true)");
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (30, 5)");
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (30, 58)");
  Commit();
  Form->The_UserID = kBoss;
  TAccesForm f;
  f.SelectUser(30);
  f.show();
  EXPECT_EQ(f.windowTitle(), "Access Levels - Users");
  EXPECT_EQ(f.DBLookupComboBox1->currentText(), "Ann Bee");
  // Rows count from 0 and rights from 1, so right n is in row n - 1: row 13 shows right 14, and
  // row 4 shows right 5.
  EXPECT_EQ(f.RightsList->item(13)->text(), "14 Analyse Staff");
  EXPECT_EQ(f.RightsList->item(66)->text(), "67 Vosk Sync");
  EXPECT_EQ(f.RightsList->item(4)->checkState(), Qt::Checked);
  const int logsBefore = Scalar("select count(*) from E_REPORT").toInt();
  // From {5, 58} to {21, 58}: one right is added, one is taken and 58 is untouched, so exactly two
  // log rows are due.
  f.SetRight(21, true);
  f.SetRight(5, false);
  EXPECT_TRUE(f.SaveClick());
  EXPECT_EQ(Rights(30), QList<int>({21, 58}));
  EXPECT_EQ(Scalar("select count(*) from E_REPORT").toInt() - logsBefore, 2);
  // A granted right is logged as the new value and a withdrawn one as the old value, each with
  // number and name. ERP_USERID is the user who made the change, kBoss, not user 30 whose rights
  // changed.
  EXPECT_EQ(Scalar("select count(*) from E_REPORT where ERP_METHOD = 'SaveUserRights' and ERP_USERID = ? and "
                   "ERP_NEWVALUE = '21 View stock sold'",
                   {kBoss})
                .toInt() +
                Scalar("select count(*) from E_REPORT where ERP_METHOD = 'SaveUserRights' and ERP_OLDVALUE = '5 Cash Off'")
                    .toInt(),
            2);

  // Only kBoss may still edit staff: clearing that right, or removing or deactivating kBoss, is refused.
  ExecSql(Sql(), "delete from ACCESS where ACCESSNUMBER = 15 and USERID <> ?", {kBoss});
  Commit();
  f.SelectUser(kBoss);
  f.SetRight(15, false);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("The access rights were not saved.\nNobody else may edit staff: \"Add/Edit Staff\" "
                           "cannot be taken from F L");
    EXPECT_FALSE(f.SaveClick());
  }
  EXPECT_TRUE(Rights(kBoss).contains(15));
  // After the refusal the list shows the stored rights again, so right 15 (row 14) is ticked
  // although it was cleared on screen.
  EXPECT_EQ(f.RightsList->item(14)->checkState(), Qt::Checked);
  EXPECT_THROW(staff::RemoveStaffMember(kBoss), platform::Exception);
  // Starts from the stored record, so Active is the only difference and the refusal can only be
  // about that.
  staff::RStaffMember boss = staff::ReadStaffMember(Sql(), kBoss);
  boss.Active = false;
  EXPECT_THROW(staff::SaveStaffMember(boss, {}, false), platform::Exception);
  EXPECT_TRUE(Scalar("select UACTIVE from USERS where USERID = ?", {kBoss}).toBool());
}

TEST_F(StaffEditorTest, TheStaffListShowsEveryMemberWithoutCodes) {
  ExecSql(Sql(), "update USERS set UACTIVE = false, TELMOBILE = '0821112222' where USERID = ?", {kNobody});
  Commit();
  TViewUserForm f;
  f.show();
  EXPECT_EQ(f.windowTitle(), "All staff");
  QStringList rows;
  for (int r = 0; r < f.UserGrid->rowCount(); ++r) {
    QStringList cells;
    // Joins each row's cells with bars, so empty columns show up as neighbouring bars and a whole
    // row can be compared as one text.
    for (int c = 0; c < f.UserGrid->columnCount(); ++c) cells << f.UserGrid->item(r, c)->text();
    rows << cells.join('|');
  }
  EXPECT_TRUE(rows.contains(QString("%1|F L||0821112222|||No").arg(kNobody))) << rows.join('\n').toStdString();
  EXPECT_TRUE(rows.contains(QString("%1|F L|||||Yes").arg(kBoss))) << rows.join('\n').toStdString();
  // 1212 is the code of kBoss, whose row is in the list. Even its scrambled form must not appear
  // in any cell.
  EXPECT_FALSE(rows.join('\n').contains(StoredAccessCode("1212")));
}

TEST_F(StaffEditorTest, TheHomeScreenNamesTheSignedInUserAndTheSlipItsCopy) {
  Form->The_UserID = kBoss;
  Form->Set_name_comment();
  EXPECT_EQ(Choice->InfoPanel->text(), "F L press the lock button to clear your password");
  EXPECT_TRUE(Choice->InfoPanel->styleSheet().contains("red"));
  // Renames the user in the store only. The later checks expect "Bo Sun", so the line must take up
  // the new name at the next sign-in.
  ExecSql(Sql(), "update USERS set FIRSTNAME = 'Bo', LASTNAME = 'Sun' where USERID = ?", {kBoss});
  Commit();
  const QString bo = "Bo Sun press the lock button to clear your password";
  const QString locked = "Locked, password will be required";
  // The fixture's codes are the user id times 101: kBoss is 12, which gives 1212.
  const QString boss = QString::number(kBoss * 101);
  // Nobody signed in: the supervisor whose code passes a check is signed in and named, until cleared or locked.
  struct Case {
    const char* what;
    std::function<void()> signOut;
  };
  const Case cases[] = {
      {"cleared after a screen", [&] { Form->Clear_User(); }},
      {"the lock button", [&] { Choice->SpeedButton9Click(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case with somebody signed in, so Clear_User has a user to sign out before the
    // supervisor's code is asked for.
    Form->The_UserID = kNobody;
    Form->Clear_User();
    EXPECT_EQ(Choice->InfoPanel->text(), locked);
    // Stands in for the code prompt and hands the supervisor's code straight to AllowAccess. It
    // refers to a local variable, so it is reset to nullptr before the test ends.
    Form->AskUserCode = [&](int right) { return Form->AllowAccess(right, boss); };
    EXPECT_TRUE(Form->CheckAccess(15, 0, true));
    EXPECT_EQ(Form->The_UserID, kBoss);
    EXPECT_EQ(Choice->InfoPanel->text(), bo);
    EXPECT_TRUE(Choice->InfoPanel->styleSheet().contains("red"));
    c.signOut();
    EXPECT_EQ(Form->The_UserID, 0);
    EXPECT_EQ(Choice->InfoPanel->text(), locked);
    EXPECT_TRUE(Choice->InfoPanel->styleSheet().contains("black"));
  }
  // A supervisor who authorises one action for the signed-in user leaves that user named, not the supervisor.
  // The settings editor opened on a supervisor's code signs nobody in, and the line says so afterwards.
  Form->The_UserID = 0;
  Choice->InfoPanel_Open();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TProgramOptionForm", [](platform::Form&) { return platform::mrCancel; });
    Form->ShowProgramOptionForm();
  }
  EXPECT_EQ(Form->The_UserID, 0);
  EXPECT_EQ(Choice->InfoPanel->text(), locked);
  Form->AskUserCode = nullptr;
  Form->fEFTCopy_Title = "Customer copy";
  EXPECT_EQ(Form->frxUserEFTDataSetGetValue("copy").toString(), "Customer copy");
  // A name the report data does not know gives an invalid value, not an empty text.
  EXPECT_FALSE(Form->frxUserEFTDataSetGetValue("other").isValid());
}

TEST_F(StaffEditorTest, TheStaffScreensFitTheTillScreens) {
  Form->The_UserID = kHolder;
  clocktest::CheckOnTillScreens<TAddWaiterForm>("staff-editor");
  clocktest::CheckOnTillScreens<TViewUserForm>("staff-list");
  // The access form is also given a step that selects a user, so its layout is checked with a user
  // chosen.
  clocktest::CheckOnTillScreens<TAccesForm>("access-levels", [](TAccesForm& f) { f.SelectUser(1); });
}

}  // namespace
