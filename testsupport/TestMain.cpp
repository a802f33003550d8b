// main() of every test program: an offscreen QApplication (widget tests need one), then GoogleTest.
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"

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
  // Offscreen, with one screen of each till display size beside the default one (LayoutCheck.h).
  const QByteArray displays = qgetenv("QUELTO_SOURCE_DIR") + "/testsupport/tilldisplays.json";
  setDefault("QT_QPA_PLATFORM", ("offscreen:configfile=" + displays).constData());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // Every test starts with dialogs that fail on any unexpected question.
  ::testing::AddGlobalTestEnvironment(new testsupport::ScriptedDialogsEnvironment);
  return RUN_ALL_TESTS();
}
