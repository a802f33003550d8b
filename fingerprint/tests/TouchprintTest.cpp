// Touchprint: the person and the hand-off number it takes, the reader library's failures, a failed
// enrolment, and the whole way from the till's enrolment through the real program and the simulated
// reader into USER_FINGER and back to a finger that signs the user in.
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QScreen>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "fingerprint/MainU.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "pos/devices/Fingerprint.h"
#include "pos/staff/FingerEnrolment.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace {

using touchprint::TfrmMain;

QByteArray Utf16(const QString& text) {
  QByteArray out;
  for (const QChar c : text) {
    out.append(char(c.unicode() & 0xFF));
    out.append(char(c.unicode() >> 8));
  }
  return out;
}

class TouchprintTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 8, 25)));
    UseLibrary("quelto_fingerprint_sim");
    QDir().mkpath(Home.Path("enrol"));
    QFile::setPermissions(Home.Path("enrol"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(Receiver.listen(Home.Path("enrol/receiver")));
    QObject::connect(&Receiver, &QLocalServer::newConnection, [this] {
      QLocalSocket* s = Receiver.nextPendingConnection();
      QObject::connect(s, &QLocalSocket::readyRead, [this, s] { Received += s->readAll(); });
    });
  }
  void TearDown() override {
    platform::Clock::Reset();
    StoreDbTest::TearDown();
  }
  void UseLibrary(const QString& sim) {
    platform::Registry().WriteString("CReg", devices::kFingerprintDriverValue, testsupport::SimLibrary(sim));
  }
  QStringList EnrolFiles() { return QDir(Home.Path("enrol")).entryList({"*.tmp"}, QDir::Files, QDir::Name); }
  QString SimLog() {
    QFile f(Home.Path("sim.log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  QLocalServer Receiver;
  QByteArray Received;
  testsupport::ScopedDialogs Dialogs;
  ScopedEnv Folder{"QUELTO_ENROL_FOLDER", Home.Path("enrol").toUtf8()};
  ScopedEnv Socket{"QUELTO_RECEIVER", Home.Path("enrol/receiver").toUtf8()};
  ScopedEnv Token{"QUELTO_ENROL_TOKEN", "t0ken"};
  ScopedEnv Log{"QUELTO_FINGER_SIM_LOG", Home.Path("sim.log").toUtf8()};
};

TEST_F(TouchprintTest, ThePersonAndTheHandOffNumber) {
  const std::pair<QStringList, QString> people[] = {
      {{"Night  Shift"}, "Night Shift"}, {{"Night", "Shift"}, "Night Shift"}, {{" Ann ", "", "Bee"}, "Ann Bee"}, {{}, ""}};
  for (const auto& [arguments, person] : people) EXPECT_EQ(TfrmMain(arguments).gMessage, person);
  const std::pair<QDateTime, int> numbers[] = {
      {QDateTime(QDate(2026, 3, 5), QTime(14, 8, 25)), 5140825},
      {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), 31235959},
      {QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0)), 1000000},
  };
  for (const auto& [when, number] : numbers) EXPECT_EQ(TfrmMain::HandOffNumber(when), number) << when.toString().toStdString();
}

TEST_F(TouchprintTest, EnrolledFingersAreWrittenForTheTillAndHandedOver) {
  ScopedEnv enrol("QUELTO_FINGER_SIM_ENROL", "2,7");
  TfrmMain form({"Night  Shift"});
  form.show();
  EXPECT_EQ(form.gFileName, 5140825);
  form.StartButton->click();
  EXPECT_TRUE(SimLog().contains("Enroll_Finger dp_finger 10 11 [Night Shift]")) << SimLog().toStdString();
  EXPECT_EQ(EnrolFiles(), (QStringList{"5140825_2.tmp", "5140825_7.tmp"}));
  QFile two(Home.Path("enrol/5140825_2.tmp"));
  ASSERT_TRUE(two.open(QIODevice::ReadOnly));
  EXPECT_EQ(two.readAll(), Utf16("sim-finger-2"));
  EXPECT_EQ(two.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
  for (int i = 0; i < 100 && !Received.contains('\n'); ++i) QTest::qWait(10);
  const QJsonObject message = QJsonDocument::fromJson(Received.trimmed()).object();
  EXPECT_EQ(message.value("number").toInt(), 5140825);
  EXPECT_EQ(message.value("token").toString(), "t0ken");
  EXPECT_EQ(message.value("sender").toInteger(), QCoreApplication::applicationPid());
  EXPECT_FALSE(form.isVisible()) << "the program ends once the till has the fingers";
}

TEST_F(TouchprintTest, WhatStopsAnEnrolment) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    QString message;  // empty: nothing is said
  };
  const Case cases[] = {
      {"no library", [this] { platform::Registry().WriteString("CReg", devices::kFingerprintDriverValue, Home.Path("none.so")); },
       "fingerprint.dll not found / not loaded\n" + Home.Path("none.so")},
      {"a library without the export", [this] { UseLibrary("quelto_fingerprint_sim_partial"); },
       "\"Enroll_Finger\" function not found"},
      {"no success", [] {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    TfrmMain form({"Ann"});
    form.show();
    if (!c.message.isEmpty()) Dialogs->ExpectMessage(c.message);
    form.StartButton->click();
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_TRUE(EnrolFiles().isEmpty());
    EXPECT_TRUE(Received.isEmpty());
    EXPECT_TRUE(form.isVisible());
    UseLibrary("quelto_fingerprint_sim");
  }

  // A second try after a failed one keeps its number.
  TfrmMain form({"Ann"});
  form.show();
  form.StartButton->click();
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 9, 0)));
  ScopedEnv enrol("QUELTO_FINGER_SIM_ENROL", "1");
  form.StartButton->click();
  EXPECT_EQ(EnrolFiles(), QStringList{"5140825_1.tmp"});
}

TEST_F(TouchprintTest, StartedByHandItSaysWhoStartsItAndWritesNothing) {
  ScopedEnv noFolder("QUELTO_ENROL_FOLDER", "");
  ScopedEnv enrol("QUELTO_FINGER_SIM_ENROL", "2");
  TfrmMain form({"Ann"});
  form.show();
  Dialogs->ExpectMessage("Touchprint is started by the till");
  form.StartButton->click();
  EXPECT_TRUE(SimLog().isEmpty()) << "the reader is not even asked";
  EXPECT_TRUE(EnrolFiles().isEmpty());
}

TEST_F(TouchprintTest, TheTillsEnrolmentThroughTheRealProgramSignsTheUserInByFinger) {
  ExecSql(Db->QueltoDBConnection.Db(),
          "insert into USERS (USERID, FIRSTNAME, LASTNAME, UACTIVE) values (12, 'Night', 'Shift', true)");
  Db->MainTransaction.Commit();
  ScopedEnv enrol("QUELTO_FINGER_SIM_ENROL", "2,7");
  ScopedEnv autostart("QUELTO_ENROL_AUTOSTART", "1");
  enrolment::TFingerEnrolment till;
  QSignalSpy enrolled(&till, &enrolment::TFingerEnrolment::Enrolled);
  QString error;
  ASSERT_TRUE(till.Start(testsupport::BinFolder() + "/Touchprint", "Night  Shift", error)) << error.toStdString();
  ASSERT_TRUE(enrolled.wait(20000)) << SimLog().toStdString();
  const int number = enrolled.at(0).at(0).toInt();
  EXPECT_EQ(QDir(till.Folder()).entryList({"*.tmp"}, QDir::Files, QDir::Name),
            (QStringList{QString("%1_2.tmp").arg(number), QString("%1_7.tmp").arg(number)}));
  EXPECT_TRUE(SimLog().contains("[Night Shift]")) << SimLog().toStdString();

  EXPECT_EQ(enrolment::TouchprintFinger(till.Folder(), number, 12, "user"), 2);
  QSqlQuery q = ExecSql(Db->QueltoDBConnection.Db(),
                        "select UF_FINGER_ID, UF_TEMPLATE from USER_FINGER where UF_USERID = 12 order by UF_FINGER_ID");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 2);
  EXPECT_EQ(q.value(1).toByteArray(), Utf16("sim-finger-2"));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 7);
  q.finish();

  ScopedEnv finger("QUELTO_FINGER_SIM_FINGER", "sim-finger-7");
  int user = 0;
  QString kind;
  EXPECT_TRUE(VerifyUserFinger(user, kind, "user"));
  EXPECT_EQ(user, 12);
}

TEST_F(TouchprintTest, FitsEveryTillDisplay) {
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    TfrmMain form({"Ann Bee"});
    form.setScreen(screen);
    form.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(form));
    if (size == QSize(1024, 768)) testsupport::Screenshot(form, "Touchprint-1024x768");
  }
}

}  // namespace
