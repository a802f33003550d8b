// Every benchmark program, run once on the smallest stores it makes (QUELTO_BENCH_QUICK), writes Google
// Benchmark's JSON report and nothing else on standard output, and every benchmark in it ran without an
// error: a program reading the figures can rely on both.
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/TestEnv.h"

namespace {

std::vector<std::string> Programs() {
  std::vector<std::string> names;
  for (const QString& n : QString(QUELTO_BENCHMARK_PROGRAMS).split(',', Qt::SkipEmptyParts)) names.push_back(n.toStdString());
  return names;
}

class BenchReport : public ::testing::TestWithParam<std::string> {};

TEST_P(BenchReport, StandardOutputIsItsJsonReportAndEveryBenchmarkRan) {
  const QString program = testsupport::BinFolder() + "/../bench/" + QString::fromStdString(GetParam());
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QUELTO_BENCH_QUICK", "1");
  p.setProcessEnvironment(env);
  p.start(program, {"--benchmark_format=json", "--benchmark_min_time=0"});
  ASSERT_TRUE(p.waitForStarted()) << qPrintable(program);
  ASSERT_TRUE(p.waitForFinished(280000)) << "still running";
  const QByteArray out = p.readAllStandardOutput();
  const QString err = QString::fromUtf8(p.readAllStandardError()).right(4000);
  ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << qPrintable(err);
  EXPECT_EQ(p.exitCode(), 0) << qPrintable(err);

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

INSTANTIATE_TEST_SUITE_P(Programs, BenchReport, ::testing::ValuesIn(Programs()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
