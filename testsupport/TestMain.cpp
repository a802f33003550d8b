// main() of every test program: an offscreen QApplication (widget tests need one), then GoogleTest.
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include "testsupport/ScriptedDialogs.h"

int main(int argc, char** argv) {
  auto setDefault = [](const char* name, const char* value) {
    if (qEnvironmentVariableIsEmpty(name)) qputenv(name, value);
  };
  setDefault("QUELTO_TEMPLATE_DB", QUELTO_TEST_TEMPLATE_DB);
  setDefault("QUELTO_BIN_DIR", QUELTO_TEST_BIN_DIR);
  setDefault("QUELTO_FBSERVER_DIR", QUELTO_TEST_FBSERVER_DIR);
  setDefault("QUELTO_SOURCE_DIR", QUELTO_TEST_SOURCE_DIR);
  // Offscreen, with one screen of each till display size beside the default one (LayoutCheck.h).
  const QByteArray displays = qgetenv("QUELTO_SOURCE_DIR") + "/testsupport/tilldisplays.json";
  setDefault("QT_QPA_PLATFORM", ("offscreen:configfile=" + displays).constData());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // Every test starts with dialogs that fail on any unexpected question.
  ::testing::AddGlobalTestEnvironment(new testsupport::ScriptedDialogsEnvironment);
  return RUN_ALL_TESTS();
}
