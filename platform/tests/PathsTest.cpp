/*
 * Checks that the program folder and the runtime folder follow their environment variables, and
 * that a path written with backslashes or in the wrong case finds the file on disk. The tests
 * share a fixture whose Home is the program folder, and the files must be written before a
 * look-up, since the spelling returned is the one found on disk.
 */
#include "platform/Paths.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <gtest/gtest.h>

#include "testsupport/TestEnv.h"

namespace {

using PathsTest = testsupport::ProgramFolderTest;

TEST_F(PathsTest, ProgramFolderFromEnvironmentElseExecutable) {
  EXPECT_EQ(platform::ProgramFolder(), Home.Folder());
  qunsetenv("QUELTO_HOME");  // the fixture puts it back
  EXPECT_EQ(platform::ProgramFolder(), QCoreApplication::applicationDirPath() + "/");
}

TEST_F(PathsTest, ProgramFileMatchesWithoutCase) {
  Home.WriteFile("files/Settings.ini", "");
  Home.WriteFile("Layouts/Grid/Sales.INI", "");
  // Two names that differ in case alone: each must come back as itself, so an exact match has to
  // be tried before a case-blind one.
  Home.WriteFile("files/a.txt", "");
  Home.WriteFile("files/A.txt", "");

  struct Case {
    const char* asked;
    const char* found;
  };
  const Case cases[] = {
      {"files\\settings.ini", "files/Settings.ini"},
      {"FILES/SETTINGS.INI", "files/Settings.ini"},
      {"\\Files\\Settings.ini", "files/Settings.ini"},
      {"layouts\\grid\\sales.ini", "Layouts/Grid/Sales.INI"},
      {"files/A.txt", "files/A.txt"},  // an exact match wins over a case-blind one
      {"files/a.txt", "files/a.txt"},
      {"Files\\New\\Setup.ini", "files/New/Setup.ini"},  // parts that do not exist stay as written
      {"layouts/grid/", "Layouts/Grid/"},
      {"files\\settings.ini\\x", "files/Settings.ini/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ProgramFile(c.asked), Home.Path(c.found)) << c.asked;
}

TEST_F(PathsTest, ResolveNoCaseAbsoluteAndRelative) {
  Home.WriteFile("files/Settings.ini", "");
  EXPECT_EQ(platform::ResolveNoCase(Home.Folder() + "FILES\\settings.ini"), Home.Path("files/Settings.ini"));

  // The current folder belongs to the whole process, so it is put back at the end for the tests
  // that follow.
  const QString oldCurrent = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(Home.Folder()));
  EXPECT_EQ(platform::ResolveNoCase("Files/SETTINGS.ini"), "files/Settings.ini");
  // A relative path stays relative and keeps its dot parts; FILES takes the spelling on disk,
  // while x.ini, which was not written, stays as asked.
  EXPECT_EQ(platform::ResolveNoCase("./files/../FILES/x.ini"), "./files/../files/x.ini");
  QDir::setCurrent(oldCurrent);
}

TEST_F(PathsTest, RuntimeFolderIsCreatedWhenMissing) {
  EXPECT_EQ(platform::RuntimeFolder(), Home.Path("runtime"));
  qputenv("XDG_RUNTIME_DIR", Home.Path("run/user").toUtf8());  // the fixture puts it back
  EXPECT_EQ(platform::RuntimeFolder(), Home.Path("run/user"));
  EXPECT_TRUE(QFileInfo(Home.Path("run/user")).isDir());
}

}  // namespace
