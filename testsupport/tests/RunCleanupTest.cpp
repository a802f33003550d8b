// A test program that is killed part way (a sanitizer stop, a crash, a time-out) leaves neither its
// loopback Firebird server nor its temporary folder behind.
#include <gtest/gtest.h>
#include <signal.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include "testsupport/StoreDb.h"
#include "testsupport/WaitFor.h"

namespace {

const char* const kHoldFile = "QUELTO_RUN_CLEANUP_HOLD";

bool ProcessRuns(qint64 pid) {
  QFile stat(QString("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = stat.readAll();
  return !line.mid(line.lastIndexOf(')') + 2).startsWith('Z');
}

// The child's part: a server and a folder of its own, then waits to be killed.
TEST(RunCleanupTest, HoldsAServerUntilKilled) {
  const QString hold = qEnvironmentVariable(kHoldFile);
  if (hold.isEmpty()) GTEST_SKIP() << "run by KilledProgramLeavesNoServerOrFolder";
  testsupport::PrivateFirebird server;
  QTemporaryDir scratch;
  QFile(scratch.filePath("work.txt")).open(QIODevice::WriteOnly);
  QFile out(hold + ".part");
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(QDir::tempPath().toUtf8() + "\n" + QByteArray::number(server.Port()) + "\n");
  out.close();
  QFile::rename(hold + ".part", hold);
  for (int i = 0; i < 1200; ++i) QThread::msleep(100);
  FAIL() << "was not killed";
}

TEST(RunCleanupTest, KilledProgramLeavesNoServerOrFolder) {
  QTemporaryDir here;
  const QString hold = here.filePath("hold");
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kHoldFile, hold);
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RunCleanupTest.HoldsAServerUntilKilled"});
  ASSERT_TRUE(child.waitForStarted());
  ASSERT_TRUE(testsupport::WaitFor([&] { return QFile::exists(hold) || child.state() == QProcess::NotRunning; }, 120000));
  ASSERT_TRUE(QFile::exists(hold)) << "the child ended before it held its server";
  QFile in(hold);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QString folder = QString::fromUtf8(in.readLine()).trimmed();
  const int port = QString::fromUtf8(in.readLine()).trimmed().toInt();
  EXPECT_NE(folder, QDir::tempPath()) << "the child has a temporary folder of its own";
  EXPECT_GT(port, 0);

  // Its server runs in that folder.
  qint64 serverPid = 0;
  for (QDirIterator it(folder, {"pid"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    QFile f(it.next());
    if (f.open(QIODevice::ReadOnly)) serverPid = f.readAll().trimmed().toLongLong();
  }
  ASSERT_GT(serverPid, 0);
  EXPECT_TRUE(ProcessRuns(serverPid));

  ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
  ASSERT_TRUE(child.waitForFinished(30000));
  EXPECT_TRUE(testsupport::WaitFor([&] { return !ProcessRuns(serverPid) && !QFile::exists(folder); }, 30000))
      << "server " << serverPid << (ProcessRuns(serverPid) ? " still runs" : " ended") << ", folder "
      << folder.toStdString() << (QFile::exists(folder) ? " still there" : " gone");
  // Its port is free for the next server (which may have taken it already).
  QFile owner(qEnvironmentVariable("QUELTO_SHARED_TMP") + "/quelto-fbports/" + QString::number(port) + "/owner");
  if (owner.open(QIODevice::ReadOnly)) EXPECT_FALSE(QString::fromUtf8(owner.readAll()).startsWith(folder));
}

}  // namespace
