#pragma once
// A store with three workers and their clock rows, for the clock-out tests: each row is read back as
// "user in out minutes auto", so a table of cases says what was closed, when, and with what minutes.
#include <QtCore/QCoreApplication>
#include <QtGui/QScreen>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/StoreDb.h"

namespace clocktest {

constexpr int kLong = 21;     // automatic clock-out after 8 hours, in 9 hours ago
constexpr int kShort = 22;    // automatic clock-out after 8 hours, in 7 hours ago
constexpr int kManual = 23;   // no automatic clock-out, in 9 hours ago
inline const QDateTime kNow(QDate(2026, 5, 4), QTime(18, 0));

class ClockTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    platform::Clock::SetFixed(kNow);
    Db->MainTransaction.StartTransaction();
    const struct {
      int user;
      bool automatic;
      int hoursAgo;
    } workers[] = {{kLong, true, 9}, {kShort, true, 7}, {kManual, false, 9}};
    for (const auto& w : workers) {
      ExecSql(Sql(),
              "insert into USERS (USERID, FIRSTNAME, LASTNAME, UACTIVE, AUTOCLOCKOUT, CLOCKOUTHOURS) "
              "values (?, ?, 'Worker', true, ?, 8)",
              {w.user, QString("W%1").arg(w.user), w.automatic});
      ExecSql(Sql(), "insert into CLOCKIN (USERID, CLOCKINDATE, GUID) values (?, ?, uuid_to_char(gen_uuid()))",
              {w.user, kNow.addSecs(-3600 * w.hoursAgo)});
    }
    Commit();
  }
  void TearDown() override {
    platform::Clock::Reset();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  // "user HH:mm minutes A" per clock row (out time empty while open, minutes from CLOCKINTIME, "-" when
  // none, "A" for an automatic clock-out); several CLOCKINTIME rows for one shift show joined by "+".
  QStringList Rows() {
    Commit();
    QStringList out;
    QSqlQuery q = ExecSql(Sql(),
                          "select c.USERID, c.CLOCKOUTDATE, coalesce(c.AUTOCLOCKOUT, false), "
                          "(select list(cast(t.TOTALTIME as integer), '+') from CLOCKINTIME t "
                          " where t.USERID = c.USERID and t.CLOCKINDATE = c.CLOCKINDATE) "
                          "from CLOCKIN c order by c.USERID, c.CLOCKINDATE");
    while (q.next())
      out << QString("%1 %2 %3%4")
                 .arg(q.value(0).toInt())
                 .arg(q.value(1).toDateTime().toString("HH:mm"))
                 .arg(q.value(3).isNull() ? "-" : q.value(3).toString())
                 .arg(q.value(2).toBool() ? " A" : "");
    return out;
  }
};

// The same store moved to a server of its own, for two tills working at once.
class ClockServerTest : public ClockTest {
protected:
  void SetUp() override {
    ClockTest::SetUp();
    Arrange();
    Commit();
    Server = MoveToPrivateServer();
  }
  void TearDown() override {
    ClockTest::TearDown();
    Server.reset();
  }
  // Rows a test adds before the store moves.
  virtual void Arrange() {}
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

// Shows a fresh form of type F on each of the till's screens, checks that it fits and leaves its picture
// at 1024x768 as `shot`; `prepare` sets the form up before it shows.
template <typename F>
void CheckOnTillScreens(const QString& shot, void (*prepare)(F&) = nullptr) {
  for (const QSize size : {QSize(1024, 768), QSize(1280, 800), QSize(1920, 1080)}) {
    SCOPED_TRACE(size.width());
    F f;
    if (prepare) prepare(f);
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    f.setScreen(screen);
    f.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(testsupport::CheckFits(f), QStringList());
    if (size == QSize(1024, 768)) testsupport::Screenshot(f, shot);
  }
}

}  // namespace clocktest
