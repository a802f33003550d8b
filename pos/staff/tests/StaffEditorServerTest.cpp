// The staff member editor through a database server: a code another till has just given away is refused,
// a member another till removed is said so, and a server lost while saving leaves nothing and the retry
// saves the member whole.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/staff/AddWaiterU.h"

namespace {

class StaffEditorServerTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    Server = MoveToPrivateServer();
    Form->The_UserID = backoffice::kHolder;
  }
  void TearDown() override {
    BackOfficeTest::TearDown();
    Server.reset();
  }
  // What another till sees, or does, on its own connection.
  QVariant OtherTill(const QString& sql, const QVariantList& params = {}) {
    TFDConnection other("other_till");
    other.Database = Server->ServerPath(DbPath);
    other.Open();
    QVariant out;
    {
      TFDTransaction t(other);
      t.StartTransaction();
      QSqlQuery q = ExecSql(other.Db(), sql, params);
      if (q.isSelect() && q.next()) out = q.value(0);
      q.finish();
      t.Commit();
    }
    other.Close();
    return out;
  }
  // Rita typed in as a new member with code 5566, not saved yet.
  static void NewRita(TAddWaiterForm& f) {
    f.show();
    f.ShowMember(0);
    f.FirstNameEdit->setText("Rita");
    f.CodeEdit->setText("5566");
    f.CodeAgainEdit->setText("5566");
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(StaffEditorServerTest, AnotherTillsChangeIsACleanRefusal) {
  TAddWaiterForm f;
  NewRita(f);
  // Meanwhile another till gives that code to somebody.
  OtherTill("update USERS set USERKEY = ? where USERID = ?", {StoredAccessCode("5566"), backoffice::kNobody});
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("The staff member was not saved.\nThis code is in use, choose another");
    EXPECT_FALSE(f.SaveClick());
  }
  EXPECT_EQ(OtherTill("select count(*) from USERS where FIRSTNAME = 'Rita'").toInt(), 0);

  // The member on screen is removed on another till before the edit is saved.
  f.ShowMember(backoffice::kBoss);
  OtherTill("delete from ACCESS where USERID = ?", {backoffice::kBoss});
  OtherTill("delete from USERS where USERID = ?", {backoffice::kBoss});
  f.OccupationEdit->setText("Owner");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("The staff member was not saved.\nThis staff member was removed on another till");
  EXPECT_FALSE(f.SaveClick());
  EXPECT_EQ(OtherTill("select count(*) from USERS where USERID = ?", {backoffice::kBoss}).toInt(), 0);
}

TEST_F(StaffEditorServerTest, ServerLostWhileSavingLeavesNothingAndTheRetrySaves) {
  TAddWaiterForm f;
  NewRita(f);
  f.AfterUserRow = [this](const QSqlDatabase&) { Server->Kill(); };
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(QString("The staff member was not saved.\n") + kLostLinkMessage);
    bool saved = true;
    EXPECT_NO_THROW(saved = f.SaveClick());
    EXPECT_FALSE(saved);
  }
  Server->Restart();
  EXPECT_EQ(OtherTill("select count(*) from USERS where FIRSTNAME = 'Rita'").toInt(), 0);
  f.AfterUserRow = nullptr;
  f.CodeEdit->setText("5566");
  f.CodeAgainEdit->setText("5566");
  EXPECT_TRUE(f.SaveClick());
  const int rita = OtherTill("select USERID from USERS where FIRSTNAME = 'Rita'").toInt();
  ASSERT_NE(rita, 0);
  EXPECT_EQ(OtherTill("select count(*) from ACCESS where USERID = ?", {rita}).toInt(), int(staff::kNewUserRights.size()));
}

}  // namespace
