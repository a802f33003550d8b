// main() of every test program: an offscreen QApplication (widget tests need one), then GoogleTest.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"

namespace {

// The program's start time as /proc counts it (field 22 of its stat line).
QByteArray StartTime() {
  QFile stat("/proc/self/stat");
  if (!stat.open(QIODevice::ReadOnly)) return {};
  const QByteArray line = stat.readAll();
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  return fields.size() > 19 ? fields[19] : QByteArray();
}

// Everything temporary the program makes goes in a folder of its own, which a detached watcher removes
// with the loopback servers in it once the program is gone, however it ends.
void TemporaryFolderOfTheRun() {
  const QByteArray tmp = qEnvironmentVariableIsEmpty("TMPDIR") ? QByteArray("/tmp") : qgetenv("TMPDIR");
  // What every test program of the machine shares (the servers' port reservations, the SSH account's lock)
  // stays in the machine's temporary folder.
  if (qEnvironmentVariableIsEmpty("QUELTO_SHARED_TMP")) qputenv("QUELTO_SHARED_TMP", tmp);
  QByteArray folder = tmp + "/quelto-test-XXXXXX";
  if (!mkdtemp(folder.data())) return;
  // Other accounts reach folders made below it for them (the SSH server's upload folder).
  chmod(folder.constData(), 0755);
  const QByteArray started = StartTime();
  QProcess reaper;
  reaper.setProgram(qEnvironmentVariable("QUELTO_SOURCE_DIR") + "/testsupport/reaper.sh");
  reaper.setArguments({QString::number(getpid()), QString::fromLatin1(started), QString::fromLocal8Bit(folder)});
  reaper.setStandardInputFile(QProcess::nullDevice());
  reaper.setStandardOutputFile(QProcess::nullDevice());
  reaper.setStandardErrorFile(QProcess::nullDevice());
  if (started.isEmpty() || !reaper.startDetached()) {
    rmdir(folder.constData());
    return;
  }
  qputenv("TMPDIR", folder);
}

bool OnlyListsTests(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  auto setDefault = [](const char* name, const char* value) {
    if (qEnvironmentVariableIsEmpty(name)) qputenv(name, value);
  };
  // The build's own paths, read from the file beside the build's programs.
  const auto fromBuild = [&](const char* name, const char* key) {
    setDefault(name, testsupport::BuildSetting(QString::fromLatin1(key)).toUtf8().constData());
  };
  fromBuild("QUELTO_TEMPLATE_DB", "TemplateDb");
  fromBuild("QUELTO_BIN_DIR", "BinDir");
  fromBuild("QUELTO_FBSERVER_DIR", "FbServerDir");
  fromBuild("QUELTO_SOURCE_DIR", "SourceDir");
  if (!OnlyListsTests(argc, argv)) TemporaryFolderOfTheRun();
  // Offscreen, with one screen of each till display size beside the default one (LayoutCheck.h).
  const QByteArray displays = qgetenv("QUELTO_SOURCE_DIR") + "/testsupport/tilldisplays.json";
  setDefault("QT_QPA_PLATFORM", ("offscreen:configfile=" + displays).constData());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // Every test starts with dialogs that fail on any unexpected question.
  ::testing::AddGlobalTestEnvironment(new testsupport::ScriptedDialogsEnvironment);
  return RUN_ALL_TESTS();
}
