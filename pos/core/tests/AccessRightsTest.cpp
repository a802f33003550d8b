// CheckAccess and AllowAccess on a real store database: rights held or missing, a supervisor's user code
// typed into the prompt, inactive users, nobody signed in, and the E_REPORT rows each check writes.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <optional>

#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace {

constexpr int kCashier = 10, kSupervisor = 11, kInactive = 12, kClerk = 13;

struct Row {
  QString log, method;
  int user;
  bool operator==(const Row&) const = default;
};
void PrintTo(const Row& r, std::ostream* os) {
  *os << "{" << r.log.toStdString() << ", " << r.method.toStdString() << ", " << r.user << "}";
}

class AccessRightsTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
    const QSqlDatabase db = Db->QueltoDBConnection.Db();
    const struct {
      int id;
      const char* code;
      bool active;
      std::vector<int> rights;
    } users[] = {
        {kCashier, "1111", true, {20}},
        {kSupervisor, "2222", true, {3, 20}},
        {kInactive, "3333", false, {3, 20}},
        {kClerk, "4444", true, {}},
    };
    for (const auto& u : users) {
      ExecSql(db, "insert into USERS (USERID, FIRSTNAME, LASTNAME, USERKEY, UACTIVE) values (?, 'F', 'L', ?, ?)",
              {u.id, StoredAccessCode(u.code), u.active});
      for (int r : u.rights) ExecSql(db, "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {u.id, r});
    }
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    Form = std::make_unique<TMainForm>();
  }
  void TearDown() override {
    Form.reset();
    StoreDbTest::TearDown();
  }
  std::vector<Row> Log() {
    TFDConnection reader("reader");
    reader.Database = DbPath;
    reader.Open();
    std::vector<Row> rows;
    QSqlQuery q = ExecSql(reader.Db(), "select ERRORLOG, ERP_METHOD, ERP_USERID, ERP_ID from E_REPORT order by ERP_ID");
    while (q.next()) {
      if (q.value(3).toLongLong() > fMark) rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt()});
      fLast = std::max(fLast, q.value(3).toLongLong());
    }
    return rows;
  }
  // Log() gives the rows written after the last Mark().
  void Mark() {
    Log();
    fMark = fLast;
  }
  std::unique_ptr<TMainForm> Form;
  qint64 fMark = 0, fLast = 0;
};

TEST_F(AccessRightsTest, CheckAccessScenarios) {
  const QString stock = "View stock data base", discount = "Discount invoice";
  const struct {
    const char* why;
    int right, user, signedIn;
    bool prompt;
    std::vector<std::optional<QString>> codes;  // typed in order; nullopt gives up
    bool result;
    int userAfter, grantAfter;
    std::vector<Row> log;
  } cases[] = {
      {"right held", 20, kCashier, kCashier, true, {}, true, kCashier, kCashier,
       {{"Access Check", stock, kCashier}, {"Access Granted", stock, kCashier}}},
      {"missing, no prompt", 3, kCashier, kCashier, false, {}, false, kCashier, 0,
       {{"Access Check", discount, kCashier}}},
      {"missing, given up", 3, kCashier, kCashier, true, {std::nullopt}, false, kCashier, 0,
       {{"Access Check", discount, kCashier}, {"Access not allowed", discount, kCashier}}},
      {"supervisor authorises", 3, kCashier, kCashier, true, {"2222"}, true, kCashier, kSupervisor,
       {{"Access Check", discount, kCashier}, {"Access Granted", discount, kSupervisor}}},
      {"unknown code, then a code without the right, then given up", 3, kCashier, kCashier, true,
       {"9999", "4444", std::nullopt}, false, kCashier, kClerk,
       {{"Access Check", discount, kCashier}, {"Access not allowed", discount, kCashier}}},
      {"wrong codes, then the supervisor", 3, kCashier, kCashier, true, {"4444", "2222"}, true, kCashier,
       kSupervisor, {{"Access Check", discount, kCashier}, {"Access Granted", discount, kSupervisor}}},
      {"inactive user holding the right", 20, kInactive, kInactive, true, {}, false, kInactive, kInactive,
       {{"Access Check", stock, kInactive},
        {"Access Granted", stock, kInactive},
        {"Access User Not Active", stock, kInactive}}},
      {"inactive supervisor cannot authorise", 3, kCashier, kCashier, true, {"3333", std::nullopt}, false, kCashier,
       0, {{"Access Check", discount, kCashier}, {"Access not allowed", discount, kCashier}}},
      {"nobody signed in, supervisor authorises and stays", 3, 0, 0, true, {"2222"}, true, kSupervisor, kSupervisor,
       {{"Access Check", discount, 0}, {"Access Granted", discount, kSupervisor}}},
      {"nobody signed in, no prompt", 3, 0, 0, false, {}, false, 0, 0,
       {{"Access Check", discount, 0}, {"Access User Not Active", discount, 0}}},
      {"nobody signed in, unknown code, given up", 3, 0, 0, true, {"0000", std::nullopt}, false, 0, 0,
       {{"Access Check", discount, 0}, {"Access not allowed", discount, 0}, {"Access User Not Active", discount, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Mark();
    Form->The_UserID = c.signedIn;
    Form->The_User_GrantAccess = 0;
    {
      testsupport::ScopedDialogs dialogs;
      for (const auto& code : c.codes) dialogs->ExpectInput("User Code", code);
      EXPECT_EQ(Form->CheckAccess(c.right, c.user, c.prompt), c.result);
    }
    EXPECT_EQ(Form->The_UserID, c.userAfter);
    EXPECT_EQ(Form->The_User_GrantAccess, c.grantAfter);
    EXPECT_EQ(Log(), c.log);
  }
}

TEST_F(AccessRightsTest, AllowAccessFindsTheUserByCodeAlone) {
  EXPECT_TRUE(Form->AllowAccess(3, "2222"));
  EXPECT_TRUE(Form->YesFlag);
  EXPECT_EQ(Form->The_UserID, kSupervisor);
  // The owner is found and signed in even without the right.
  EXPECT_FALSE(Form->AllowAccess(3, "1111"));
  EXPECT_FALSE(Form->YesFlag);
  EXPECT_EQ(Form->The_UserID, kCashier);
  // Unknown, empty and inactive codes change nobody.
  for (const char* code : {"5555", "", "3333"}) {
    EXPECT_FALSE(Form->AllowAccess(20, code)) << code;
    EXPECT_EQ(Form->The_UserID, kCashier) << code;
  }
  // Codes are not kept in a readable form.
  QSqlQuery q = ExecSql(Db->QueltoDBConnection.Db(), "select USERKEY from USERS where USERID = ?", {kSupervisor});
  ASSERT_TRUE(q.next());
  EXPECT_NE(q.value(0).toString(), ScrambleAccessCode("2222"));
  EXPECT_FALSE(q.value(0).toString().contains("2222"));
}

TEST(AccessNames, NumbersWithoutANameShowTheNumber) {
  EXPECT_EQ(TMainForm::Get_AccessName(1), "Set product of the day");
  EXPECT_EQ(TMainForm::Get_AccessName(67), "Vosk Sync");
  EXPECT_EQ(TMainForm::Get_AccessName(80), "Print Waiter Report");
  for (int n : {16, 38, 82, 88, 0}) EXPECT_EQ(TMainForm::Get_AccessName(n), QString::number(n));
}

}  // namespace
