// Every benchmark program, run once on the smallest stores it makes (QUELTO_BENCH_QUICK), writes Google
// Benchmark's JSON report and nothing else on standard output, and every benchmark in it ran without an
// error: a program reading the figures can rely on both. It leaves nothing in its temporary folder, its fills
// grow no faster than their rows, and a program ended by a signal still leaves a whole report and neither a
// server nor a scratch folder behind.
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testsupport/TestEnv.h"

namespace {

QString ProgramPath(const std::string& name) {
  return testsupport::BinFolder() + "/../bench/" + QString::fromStdString(name);
}

// The seconds of each fill a program reports ("... made in 1.234 s"), in the order it made them.
std::vector<double> FillSeconds(const QString& err) {
  static const QRegularExpression made(QStringLiteral("made in ([0-9]+\\.[0-9]+) s"));
  std::vector<double> out;
  for (auto it = made.globalMatch(err); it.hasNext();) out.push_back(it.next().captured(1).toDouble());
  return out;
}

struct RQuickRun {
  bool Finished = false;
  int ExitCode = -1;
  QString Err;
};
// The program run once on its quick stores, `scale` times their rows.
RQuickRun RunQuick(const std::string& name, int scale) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QUELTO_BENCH_QUICK", QString::number(scale));
  p.setProcessEnvironment(env);
  p.setStandardOutputFile(QProcess::nullDevice());
  p.start(ProgramPath(name), {"--benchmark_format=json", "--benchmark_min_time=0"});
  RQuickRun run;
  run.Finished = p.waitForStarted() && p.waitForFinished(280000);
  if (!run.Finished) p.kill(), p.waitForFinished();
  run.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  run.Err = QString::fromUtf8(p.readAllStandardError());
  return run;
}

std::vector<std::string> Programs() {
  std::vector<std::string> names;
  for (const QString& n : QString(QUELTO_BENCHMARK_PROGRAMS).split(',', Qt::SkipEmptyParts)) names.push_back(n.toStdString());
  return names;
}

class BenchReport : public ::testing::TestWithParam<std::string> {};

// The names in `dir`, one a line; empty when it holds nothing.
QString Entries(const QString& dir) {
  QStringList names;
  for (QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
       it.hasNext();)
    names << it.next().mid(dir.size() + 1);
  return names.join('\n');
}

// The program also frees every scratch folder of its stores by itself: its temporary folder (TMPDIR, this
// test's own) holds nothing new afterwards, and the program did not have to remove a folder that its stores
// kept. (No folder of its own below this test's: the stores' paths stay as short as a server needs them.)
TEST_P(BenchReport, StandardOutputIsItsJsonReportAndEveryBenchmarkRan) {
  const QString program = ProgramPath(GetParam());
  const QString tmp = QDir::tempPath();
  const QString before = Entries(tmp);
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QUELTO_BENCH_QUICK", "1");
  p.setProcessEnvironment(env);
  p.start(program, {"--benchmark_format=json", "--benchmark_min_time=0"});
  ASSERT_TRUE(p.waitForStarted()) << qPrintable(program);
  ASSERT_TRUE(p.waitForFinished(280000)) << "still running";
  const QByteArray out = p.readAllStandardOutput();
  const QString wholeErr = QString::fromUtf8(p.readAllStandardError());
  const QString err = wholeErr.right(4000);
  ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << qPrintable(err);
  EXPECT_EQ(p.exitCode(), 0) << qPrintable(err);
  EXPECT_EQ(Entries(tmp), before) << "left in its temporary folder " << qPrintable(tmp);
  static const QRegularExpression left(QStringLiteral("left in the run's scratch folder[^\n]*"));
  EXPECT_EQ(left.match(wholeErr).captured(0), QString()) << "a store that does not free its own folder";

  QJsonParseError parse;
  const QJsonDocument doc = QJsonDocument::fromJson(out, &parse);
  ASSERT_EQ(parse.error, QJsonParseError::NoError)
      << qPrintable(parse.errorString()) << " at " << parse.offset << " of:\n" << out.left(2000).constData();
  ASSERT_TRUE(doc.isObject());
  EXPECT_TRUE(doc.object().value("context").isObject());
  const QJsonArray runs = doc.object().value("benchmarks").toArray();
  ASSERT_FALSE(runs.isEmpty()) << qPrintable(err);
  for (const QJsonValue& v : runs) {
    const QJsonObject run = v.toObject();
    EXPECT_FALSE(run.value("error_occurred").toBool())
        << qPrintable(run.value("name").toString()) << ": " << qPrintable(run.value("error_message").toString());
    EXPECT_GE(run.value("iterations").toInt(), 1) << qPrintable(run.value("name").toString());
  }
}

// A fill that reads a whole table at every row it adds (a trigger reading through an index the fill turned
// off) takes sixteen times as long on four times the rows; a fill of rows costs four times. Each fill the
// program reports, on 4 times the quick rows, stays under 8 times its quick time (and a second of slack for a
// loaded machine on fills too short to time).
TEST_P(BenchReport, EachFillGrowsAtMostLinearlyWithItsRows) {
  const RQuickRun small = RunQuick(GetParam(), 1);
  ASSERT_TRUE(small.Finished && small.ExitCode == 0) << qPrintable(small.Err.right(3000));
  std::vector<double> base = FillSeconds(small.Err);
  if (base.empty()) GTEST_SKIP() << "the program reports no fill";
  const auto measureLarge = [&](std::vector<double>& grown) {
    const RQuickRun large = RunQuick(GetParam(), 4);
    ASSERT_TRUE(large.Finished) << "4 times the rows did not finish in time: a fill grows faster than its rows";
    ASSERT_EQ(large.ExitCode, 0) << qPrintable(large.Err.right(3000));
    grown = FillSeconds(large.Err);
    ASSERT_EQ(grown.size(), base.size()) << qPrintable(large.Err.right(3000));
  };
  std::vector<double> grown;
  ASSERT_NO_FATAL_FAILURE(measureLarge(grown));
  const auto over = [&] {
    for (size_t i = 0; i < base.size(); ++i)
      if (grown[i] > 8 * base[i] + 1.0) return true;
    return false;
  };
  // A loaded machine can stall one run: both sizes are timed once more, and each fill keeps its faster time.
  if (over()) {
    const RQuickRun again = RunQuick(GetParam(), 1);
    ASSERT_TRUE(again.Finished && again.ExitCode == 0) << qPrintable(again.Err.right(3000));
    const std::vector<double> base2 = FillSeconds(again.Err);
    ASSERT_EQ(base2.size(), base.size());
    std::vector<double> grown2;
    ASSERT_NO_FATAL_FAILURE(measureLarge(grown2));
    for (size_t i = 0; i < base.size(); ++i) {
      base[i] = std::min(base[i], base2[i]);
      grown[i] = std::min(grown[i], grown2[i]);
    }
  }
  for (size_t i = 0; i < base.size(); ++i)
    EXPECT_LE(grown[i], 8 * base[i] + 1.0) << "fill " << i + 1 << ": " << base[i] << " s on the quick rows, "
                                           << grown[i] << " s on 4 times as many";
}

INSTANTIATE_TEST_SUITE_P(Programs, BenchReport, ::testing::ValuesIn(Programs()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace

namespace {

// Ended by SIGTERM or SIGINT in the middle of its runs, a program that works through a loopback server closes
// its JSON report (holding the runs finished so far), stops its server, removes its scratch folders and ends
// with 128 + the signal; the database library's own shutdown would otherwise break the running benchmark's
// connection mid-report.
class BenchSignal : public ::testing::TestWithParam<int> {};

TEST_P(BenchSignal, StoppedRunLeavesAValidReportAndNoServerNorFolder) {
  const int signal = GetParam();
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("QUELTO_BENCH_QUICK");  // the full stores: still filling or running when the signal comes
  env.insert("TMPDIR", tmp.path());
  p.setProcessEnvironment(env);
  p.start(ProgramPath("bench_completion"), {"--benchmark_format=json"});
  ASSERT_TRUE(p.waitForStarted());
  // The server started: its folder holds the server's process number.
  const auto serverRuns = [&] {
    QDirIterator it(tmp.path(), {"pid"}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext();
  };
  for (int i = 0; i < 1200 && !serverRuns() && p.state() == QProcess::Running; ++i) p.waitForFinished(100);
  ASSERT_TRUE(serverRuns()) << qPrintable(QString::fromUtf8(p.readAllStandardError()).right(3000));
  p.waitForFinished(1500);
  ASSERT_EQ(p.state(), QProcess::Running);
  ::kill(pid_t(p.processId()), signal);
  ASSERT_TRUE(p.waitForFinished(60000)) << "still running after the signal";
  const QString err = QString::fromUtf8(p.readAllStandardError()).right(3000);
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << qPrintable(err);
  EXPECT_EQ(p.exitCode(), 128 + signal) << qPrintable(err);
  QJsonParseError parse;
  const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &parse);
  EXPECT_EQ(parse.error, QJsonParseError::NoError) << qPrintable(parse.errorString()) << "\n" << qPrintable(err);
  EXPECT_TRUE(doc.object().value("benchmarks").isArray());
  EXPECT_FALSE(serverRuns()) << "the server was left running";
  EXPECT_EQ(Entries(tmp.path()), QString()) << "left in its temporary folder";
}

INSTANTIATE_TEST_SUITE_P(Signals, BenchSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

}  // namespace
