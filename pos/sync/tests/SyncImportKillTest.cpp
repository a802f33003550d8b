// A till killed (kill -9) in the middle of taking in a downloaded package, its store reached through the
// loopback Firebird server: the store keeps all of the package or none of it, the job stays pending when
// none, and the next run takes the package in whole, once.
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtCore/QUuid>

#include <csignal>
#include <iostream>
#include <random>

#include "pos/sync/tests/SyncImportFixture.h"

namespace {

using namespace synctest;

class SyncImportKillTest : public SyncImportTest {
protected:
  // A package of `names` downloaded under a pending job of its own; returns the job's GUID.
  QString PendingPackage(const QString& file, const QStringList& names) {
    Home.WriteBytes(file, Zip(ClientsCsv(names)));
    const QString guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    ExecSql(Db->QueltoDBConnection.Db(),
            "insert into VOSK_SYNC_LOG (VSL_ID, VSL_JOB_NAME, VSL_GUID, VSL_STATUS, VSL_FILENAME) values "
            "(-(select count(*) + 10 from VOSK_SYNC_LOG), 'Import : clients updated', ?, 'pending', ?)",
            {guid, Home.Path(file)});
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    return guid;
  }
  RJob JobOf(const QString& guid) {
    TFDConnection reader("kill-job-reader");
    reader.Database = Db->QueltoDBConnection.Database;
    reader.Open();
    TFDTransaction t(reader);
    t.StartTransaction();
    QSqlQuery q = ExecSql(reader.Db(), "select VSL_STATUS, VSL_SERVER_RESPONSE, VSL_FILENAME from VOSK_SYNC_LOG where VSL_GUID = ?", {guid});
    RJob job{"<none>", {}, {}, guid};
    if (q.next()) job = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), guid};
    q.finish();
    t.Commit();
    return job;
  }
  // The take-in of the package in a till of its own; `kill` says when, after its "ready", it is killed
  // (nothing: it runs to its end).
  QString TakeIn(const QString& file, const QString& guid, const std::function<void(QProcess&)>& kill = {}) {
    QProcess p;
    p.start(testsupport::BinFolder() + "/quelto_test_package_taker",
            {Db->QueltoDBConnection.Database, Home.Path(file), "clients updated", "P_CLIENT_IMPORT", guid,
             Form->Get_CompInfo("MYINFOID").trimmed()});
    if (!p.waitForStarted(10000)) return "not started";
    QByteArray out;
    while (!out.contains("ready\n") && p.state() == QProcess::Running) {
      p.waitForReadyRead(100);
      out += p.readAllStandardOutput();
    }
    if (kill) kill(p);
    p.waitForFinished(120000);
    out += p.readAllStandardOutput();
    const qsizetype ready = out.indexOf("ready\n");
    if (ready >= 0) out = out.mid(ready + 6);
    return QString::fromUtf8(out + p.readAllStandardError()).trimmed();
  }
  static QStringList Names(const QString& prefix, int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i) names << QString("%1 %2").arg(prefix).arg(i, 4, 10, QChar('0'));
    return names;
  }
};

TEST_F(SyncImportKillTest, ATillKilledInTheMiddleOfATakeInLeavesNoneOfItAndTheNextRunTakesItInOnce) {
  auto server = MoveToPrivateServer();
  // A client the package changes, held by another till so that the take-in waits on it, lines already in.
  Serve(Zip(ClientsCsv({"Kill Held"})));
  ASSERT_TRUE(Form->Import_Updated_Clients(false));
  ASSERT_TRUE(WaitImports());
  ASSERT_EQ(Clients("Kill"), 1);
  QStringList names = Names("Kill", 6);
  names.insert(3, "Kill Held");
  const QString guid = PendingPackage("temp/kill.zip", names);
  {
    TFDConnection other("other-till");
    other.Database = Db->QueltoDBConnection.Database;
    other.Open();
    TFDTransaction held(other);
    held.StartTransaction();
    ExecSql(other.Db(), "update CLIENTDETAILS set FIRSTNAME = 'Held' where GUID = 'G-KILL HELD'");
    const QString out = TakeIn("temp/kill.zip", guid, [&](QProcess& p) {
      // Killed while its statement waits on the held client, three lines into the package.
      ASSERT_TRUE(QTest::qWaitFor(
          [&] {
            return Store("select count(*) from MON$STATEMENTS s join MON$ATTACHMENTS a on a.MON$ATTACHMENT_ID = "
                         "s.MON$ATTACHMENT_ID where a.MON$REMOTE_PID = ? and s.MON$STATE = 1 and s.MON$SQL_TEXT "
                         "containing 'P_CLIENT_IMPORT'",
                         {p.processId()})
                       .toInt() > 0;
          },
          30000));
      ASSERT_EQ(::kill(pid_t(p.processId()), SIGKILL), 0);
    });
    EXPECT_FALSE(out.contains("done")) << out.toStdString();
    held.Rollback();
  }
  EXPECT_EQ(Clients("Kill"), 1) << "no line of the killed take-in is kept";
  RJob job = JobOf(guid);
  EXPECT_EQ(job.Status, "pending");
  ASSERT_TRUE(QFile::exists(job.File));

  // The next start finds the job pending and takes its file in.
  Form->Import_PendingPackages();
  ASSERT_TRUE(WaitImports());
  EXPECT_EQ(Clients("Kill"), 7);
  job = JobOf(guid);
  EXPECT_EQ(job.Status, "SUCCESS");
  EXPECT_EQ(job.Response, "Number of records processed 7 Number of lines not imported 0");
  EXPECT_EQ(Downloads(), 1) << "the killed package is not fetched again";
  // The package file left behind, taken in again by another till: nothing happens twice.
  Home.WriteBytes("temp/kill.zip", Zip(ClientsCsv(names)));
  const QString again = TakeIn("temp/kill.zip", guid);
  EXPECT_EQ(again, "done This package was imported before");
  EXPECT_EQ(Clients("Kill"), 7);
  EXPECT_EQ(JobOf(guid).Status, "SUCCESS");
}

// Killed at random moments of many take-ins: each package is in whole with its job done, or not at all
// with its job pending; a run over the pending ones afterwards brings every package in once.
TEST_F(SyncImportKillTest, AtAnyMomentOfTheKillThePackageIsInWholeOrNotAtAll) {
  auto server = MoveToPrivateServer();
  constexpr int kLines = 300;
  constexpr int kKills = 10;
  const QString first = PendingPackage("temp/timing.zip", Names("Time", kLines));
  QElapsedTimer timer;
  timer.start();
  ASSERT_TRUE(TakeIn("temp/timing.zip", first).startsWith("done Number of records processed"));
  const int took = std::max<int>(20, int(timer.elapsed()));
  std::random_device seed;
  const unsigned s = seed();
  std::mt19937 random(s);
  std::uniform_int_distribution<int> delay(0, took + took / 3);
  std::cout << "a take-in takes " << took << " ms; seed " << s << "\n";
  struct RRun {
    QString Prefix, File, GUID;
  };
  QList<RRun> runs;
  for (int i = 0; i < kKills; ++i) {
    const QString prefix = QString("Rand%1 ").arg(i, 2, 10, QChar('0'));
    const QString file = QString("temp/rand%1.zip").arg(i);
    runs.append({prefix, file, PendingPackage(file, Names(prefix.trimmed(), kLines))});
    const int wait = delay(random);
    TakeIn(file, runs.last().GUID, [wait](QProcess& p) {
      QThread::msleep(ulong(wait));
      p.kill();
    });
  }
  int whole = 0, none = 0;
  for (const RRun& r : runs) {
    SCOPED_TRACE(r.Prefix.toStdString());
    const int in = Clients(r.Prefix);
    const QString status = JobOf(r.GUID).Status;
    if (in == kLines) {
      ++whole;
      EXPECT_EQ(status, "SUCCESS");
    } else {
      ++none;
      EXPECT_EQ(in, 0) << "a part of a package is in the store";
      EXPECT_EQ(status, "pending");
    }
  }
  std::cout << whole << " packages in whole, " << none << " not at all\n";
  EXPECT_GT(none, 0) << "some kills fell in the middle of a take-in";
  for (const RRun& r : runs) TakeIn(r.File, r.GUID);
  for (const RRun& r : runs) {
    SCOPED_TRACE(r.Prefix.toStdString());
    EXPECT_EQ(Clients(r.Prefix), kLines);
    EXPECT_EQ(JobOf(r.GUID).Status, "SUCCESS");
  }
}

}  // namespace
