// A supervisor's code typed to allow one action signs nobody in: after the cash-up screen's "Open Drawer"
// and after the confirmation of an announced server, the till's user is the one signed in before.
#include <QtNetwork/QUdpSocket>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "pos/cashup/CashOffU.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "shared/SetupIni.h"

namespace {

using namespace backoffice;

constexpr int kDrawerRight = 23;  // "Open drawer at any time"

quint16 FreeUdpPort() {
  QUdpSocket probe;
  probe.bind(QHostAddress::LocalHost, 0);
  return probe.localPort();
}

class SupervisorCodeTest : public BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {kBoss, kDrawerRight});
    Commit();
    platform::Registry().WriteBool("CDraw", "Open", true);
  }
  // Rows of the access log for `right` with `event`, written by `user`.
  int Logged(int right, const QString& event, int user) {
    Commit();
    return Scalar("select count(*) from E_REPORT where ERRORLOG = ? and ERP_METHOD = ? and ERP_USERID = ?",
                  {event, TMainForm::Get_AccessName(right), user})
        .toInt();
  }
  // A client till without a store secret hears a plain announcement from loopback.
  void AnnounceServer() {
    Form->gServer_or_Client = "client";
    Form->gAuto_ServerConnect = true;
    Form->gServer_IP = "OLDPC";
    Form->fDeclinedServers.clear();
    Form->ServerPingPort = FreeUdpPort();
    ASSERT_TRUE(Form->StartServerListener());
    QUdpSocket sender;
    sender.writeDatagram("server_ping", QHostAddress::LocalHost, Form->ServerPingPort);
    QTest::qWait(200);
  }
};

TEST_F(SupervisorCodeTest, TheUserSignedInBeforeIsSignedInAfterwards) {
  const struct {
    const char* name;
    int right;
    std::function<void(testsupport::ScriptedDialogs&)> act;
    std::function<bool()> done;  // the action took place
  } actions[] = {
      {"cash-up Open Drawer", kDrawerRight,
       [this](testsupport::ScriptedDialogs& dialogs) {
         dialogs.ExpectInput("User Code", QString("1212"));
         // This till has no drawer wired; the code's check is what counts here.
         dialogs.ExpectMessage("The cash drawer did not open");
         TCashOffForm cashup;
         cashup.Button1Click();
       },
       [this] { return Logged(kDrawerRight, "Access Granted", kBoss) > 0; }},
      {"server confirmation", 22,
       [this](testsupport::ScriptedDialogs& dialogs) {
         dialogs.ExpectMessage("cannot prove that it is this store's server", platform::mrYes);
         dialogs.ExpectInput("User Code", QString("1212"));
         AnnounceServer();
         // The till moved; the test goes on with the store it had.
         Db->MainTransaction.Reset();
         Db->QueltoDBConnection.Close();
         Db->QueltoDBConnection.Database = DbPath;
         Db->QueltoDBConnection.Open();
         Db->MainTransaction.StartTransaction();
       },
       [this] {
         return platform::IniFile(SetupIniFileName()).ReadString("StartUp", "db", QString()).startsWith("127.0.0.1/");
       }},
  };
  const struct {
    const char* name;
    int user;
  } signedIn[] = {{"cashier signed in", kNobody}, {"nobody signed in", 0}};

  for (const auto& action : actions) {
    for (const auto& before : signedIn) {
      SCOPED_TRACE(std::string(action.name) + ", " + before.name);
      Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + DbPath + "\n");
      ExecSql(Sql(), "delete from E_REPORT");
      Commit();
      Form->The_UserID = before.user;
      Form->The_User_GrantAccess = before.user;
      {
        testsupport::ScopedDialogs dialogs;
        action.act(*dialogs);
        EXPECT_EQ(dialogs->Pending(), 0u);
      }
      EXPECT_TRUE(action.done()) << "the supervisor's code allowed the action";
      EXPECT_EQ(Form->The_UserID, before.user) << "the supervisor is not signed in";
      EXPECT_EQ(Form->The_User_GrantAccess, before.user);
    }
  }
}

}  // namespace
