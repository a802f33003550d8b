// QueltoLabels started as a program: from a program folder it shows its frame and keeps running until it
// is ended.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtTest/QTest>

#include "platform/Paths.h"
#include "testsupport/TestEnv.h"

namespace {

class QueltoLabelsProgram : public testsupport::ProgramFolderTest {};

TEST_F(QueltoLabelsProgram, StartsFromTheProgramFolderAsTheTillStartsItAndRunsUntilEnded) {
  // The till starts it by its full path in its program folder, without arguments.
  ASSERT_TRUE(QFile::link(testsupport::BinFolder() + "/QueltoLabels", Home.Path("QueltoLabels")));
  QProcess program;
  program.setProgram(platform::ProgramFolder() + "QueltoLabels");
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start();
  ASSERT_TRUE(program.waitForStarted(5000)) << program.errorString().toStdString();
  // Still running: its frame is up and waits for the user.
  EXPECT_FALSE(program.waitForFinished(1500)) << program.readAll().toStdString();
  EXPECT_EQ(program.state(), QProcess::Running);
  program.terminate();
  if (!program.waitForFinished(5000)) {
    program.kill();
    program.waitForFinished(3000);
  }
  EXPECT_FALSE(program.readAll().contains("rror")) << "no error on its way";
}

}  // namespace
