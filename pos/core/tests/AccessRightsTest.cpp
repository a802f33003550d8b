// CheckAccess and AllowAccess on a real store database: rights held or missing, a supervisor's user code
// typed into the prompt, inactive users, nobody signed in, the E_REPORT rows each check writes, and the
// till's limit on guessing codes that every prompt shares.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <functional>
#include <optional>

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/staff/ClockInU.h"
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
    MainForm = nullptr;
    Form.reset();
    platform::Clock::Reset();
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
      // A refused authoriser is logged under the code's owner; a code nobody has as a wrong code.
      {"unknown code, then a code without the right, then given up", 3, kCashier, kCashier, true,
       {"9999", "4444", std::nullopt}, false, kCashier, 0,
       {{"Access Check", discount, kCashier},
        {"Wrong User Code", discount, kCashier},
        {"Access not allowed", discount, kClerk}}},
      {"a code without the right, then the supervisor", 3, kCashier, kCashier, true, {"4444", "2222"}, true,
       kCashier, kSupervisor,
       {{"Access Check", discount, kCashier},
        {"Access not allowed", discount, kClerk},
        {"Access Granted", discount, kSupervisor}}},
      {"inactive user holding the right", 20, kInactive, kInactive, true, {}, false, kInactive, kInactive,
       {{"Access Check", stock, kInactive},
        {"Access Granted", stock, kInactive},
        {"Access User Not Active", stock, kInactive}}},
      {"inactive supervisor cannot authorise", 3, kCashier, kCashier, true, {"3333", std::nullopt}, false, kCashier,
       0, {{"Access Check", discount, kCashier}, {"Access User Not Active", discount, kInactive}}},
      {"nobody signed in, supervisor authorises and stays", 3, 0, 0, true, {"2222"}, true, kSupervisor, kSupervisor,
       {{"Access Check", discount, 0}, {"Access Granted", discount, kSupervisor}}},
      {"nobody signed in, no prompt", 3, 0, 0, false, {}, false, 0, 0,
       {{"Access Check", discount, 0}, {"Access User Not Active", discount, 0}}},
      {"nobody signed in, unknown code, given up", 3, 0, 0, true, {"0000", std::nullopt}, false, 0, 0,
       {{"Access Check", discount, 0},
        {"Wrong User Code", discount, 0},
        {"Access not allowed", discount, 0},
        {"Access User Not Active", discount, 0}}},
      {"nobody signed in, a code without the right, given up: nobody stays signed in", 3, 0, 0, true,
       {"4444", std::nullopt}, false, 0, 0,
       {{"Access Check", discount, 0}, {"Access not allowed", discount, kClerk}, {"Access User Not Active", discount, 0}}},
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

// The issue at the till: five wrong codes, then a supervisor's right one. The fifth wrong code locks codes
// out, so the supervisor's code is refused with the wait shown, until the 30 s have passed.
TEST_F(AccessRightsTest, FiveWrongCodesLockCodesOutAtThePrompt) {
  const QDateTime t0(QDate(2024, 5, 17), QTime(10, 0));
  platform::Clock::SetFixed(t0);
  platform::Registry().WriteInteger("General", "CregID", 3);
  Form->The_UserID = kCashier;
  Mark();
  {
    testsupport::ScopedDialogs dialogs;
    for (const char* wrong : {"9001", "9002", "9003", "9004", "9005"}) dialogs->ExpectInput("User Code", QString(wrong));
    dialogs->ExpectInput("User Code", QString("2222"));
    dialogs->ExpectMessage("Too many wrong codes. Try again in 30 seconds.");
    dialogs->ExpectInput("User Code", std::nullopt);
    EXPECT_FALSE(Form->CheckAccess(3, kCashier, true));
  }
  EXPECT_EQ(Form->The_UserID, kCashier);

  // One row per wrong code, naming the place, the till and the time, never the code.
  TFDConnection reader("limitreader");
  reader.Database = DbPath;
  reader.Open();
  QSqlQuery q = ExecSql(reader.Db(),
                        "select ERRORTIME, ERP_METHOD, ERP_OLDVALUE, ERP_NEWVALUE, ERP_USERID from E_REPORT "
                        "where ERRORLOG = 'Wrong User Code' order by ERP_ID");
  int rows = 0;
  while (q.next()) {
    ++rows;
    EXPECT_EQ(q.value(0).toDateTime(), t0);
    EXPECT_EQ(q.value(1).toString(), "Discount invoice");
    EXPECT_TRUE(q.value(2).toString().startsWith("Till 3 on ")) << q.value(2).toString().toStdString();
    EXPECT_EQ(q.value(3).toString(), rows == 5 ? "Codes refused for 30 s" : "");
    EXPECT_EQ(q.value(4).toInt(), kCashier);
  }
  EXPECT_EQ(rows, 5);
  QSqlQuery typed = ExecSql(reader.Db(),
                            "select count(*) from E_REPORT where ERP_METHOD containing '900' or ERP_OLDVALUE "
                            "containing '900' or ERP_NEWVALUE containing '900' or ERRORLOG containing '900'");
  ASSERT_TRUE(typed.next());
  EXPECT_EQ(typed.value(0).toInt(), 0) << "a typed code is never logged";

  platform::Clock::Advance(30 * 1000);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectInput("User Code", QString("2222"));
  EXPECT_TRUE(Form->CheckAccess(3, kCashier, true));
  EXPECT_EQ(Form->The_User_GrantAccess, kSupervisor);
}

// Every prompt that takes a code counts against the one limit of the till: the fifth wrong code locks
// out codes for 30 s, each further run of five doubles the wait, and a code that passes starts over.
TEST_F(AccessRightsTest, EveryPromptSharesTheTillsLimitOnGuessing) {
  MainForm = Form.get();
  platform::Clock::SetFixed(QDateTime(QDate(2024, 5, 17), QTime(10, 0)));
  Form->The_UserID = kCashier;
  const struct {
    const char* prompt;
    std::function<bool(const QString&)> typed;  // true when the code passed
  } prompts[] = {
      {"authorise a right", [this](const QString& code) { return Form->AllowAccess(3, code); }},
      {"sign in by code", [](const QString& code) { return UserOfAccessCode(code, "Clock In\\Out") == kSupervisor; }},
      {"a chosen user's code", [this](const QString& code) { return Form->CheckUserCode(kSupervisor, code, "Till user"); }},
  };
  // Wrong codes at each prompt, then the right code at the next one.
  for (size_t n = 0; n < std::size(prompts); ++n) {
    const auto& wrongAt = prompts[n];
    const auto& rightAt = prompts[(n + 1) % std::size(prompts)];
    {
      SCOPED_TRACE(std::string(wrongAt.prompt) + ", then " + rightAt.prompt);
      testsupport::ScopedDialogs dialogs;
      for (int wait : {30, 60}) {
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(wrongAt.typed("8888"));
        dialogs->ExpectMessage(QString("Try again in %1 seconds").arg(wait));
        EXPECT_FALSE(rightAt.typed("2222")) << "locked out";
        platform::Clock::Advance((wait - 1) * 1000);
        dialogs->ExpectMessage("Try again in 1 second.");
        EXPECT_FALSE(rightAt.typed("2222")) << "still locked out";
        platform::Clock::Advance(1000);
      }
      // Codes are taken again; a right one starts the count and the doubling over.
      EXPECT_TRUE(rightAt.typed("2222"));
      for (int i = 0; i < 4; ++i) EXPECT_FALSE(wrongAt.typed("8888"));
      EXPECT_TRUE(rightAt.typed("2222")) << "four wrong codes lock nothing";
      Form->The_UserID = kCashier;
    }
  }
}

// A code of a real user that is refused (no right, or inactive) is no guess: it neither counts nor
// resets, so a known code cannot be used to keep guessing.
TEST_F(AccessRightsTest, KnownCodesWithoutTheRightNeitherCountNorReset) {
  platform::Clock::SetFixed(QDateTime(QDate(2024, 5, 17), QTime(10, 0)));
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Form->AllowAccess(3, "8888"));
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(Form->AllowAccess(3, "4444"));  // the clerk lacks the right
    EXPECT_FALSE(Form->AllowAccess(3, "3333"));  // inactive
  }
  EXPECT_FALSE(Form->AllowAccess(3, "8888"));
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Try again in 30 seconds");
  EXPECT_FALSE(Form->AllowAccess(3, "2222"));
}

TEST(AccessNames, NumbersWithoutANameShowTheNumber) {
  EXPECT_EQ(TMainForm::Get_AccessName(1), "Set product of the day");
  EXPECT_EQ(TMainForm::Get_AccessName(67), "Vosk Sync");
  EXPECT_EQ(TMainForm::Get_AccessName(80), "Print Waiter Report");
  for (int n : {16, 38, 82, 88, 0}) EXPECT_EQ(TMainForm::Get_AccessName(n), QString::number(n));
}

}  // namespace
