#pragma once
// A fresh world for one test: a temporary program folder (QUELTO_HOME) with its "files" folder, a
// registry file of its own (QUELTO_REGISTRY), a runtime folder for locks, a user settings folder of its
// own ("config", XDG_CONFIG_HOME: the cloud account's "User.dat"), and the real clock.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "testsupport/QtPrinters.h"

namespace testsupport {

class TempProgramFolder {
public:
  TempProgramFolder();
  ~TempProgramFolder();

  // The program folder, with a trailing "/".
  QString Folder() const;
  // A path below it ("files/setup.ini").
  QString Path(const QString& relative) const;
  QString RegistryFile() const;
  // Writes a text file below the program folder, creating folders as needed.
  void WriteFile(const QString& relative, const QString& text) const;
  QString ReadFile(const QString& relative) const;
  // The same for bytes as they stand (other encodings, damaged files).
  void WriteBytes(const QString& relative, const QByteArray& bytes) const;
  QByteArray ReadBytes(const QString& relative) const;

private:
  QTemporaryDir fDir;
  QByteArray fOldHome, fOldRegistry, fOldRuntime, fOldConfig, fOldData;
};

// A test fixture that gives each test its own program folder.
class ProgramFolderTest : public ::testing::Test {
protected:
  TempProgramFolder Home;
};

// The text of a PDF file as pdftotext lays it out; empty when it cannot be read.
QString PdfText(const QString& file);

// A path of this build from quelto-paths.txt in the build folder, which CMake writes ("TemplateDb",
// "BinDir", "FbServerDir", "SourceDir"); read at run time, so that no compile names a path of the checkout.
QString BuildSetting(const QString& key);
// Folder of the built programs (QueltoPointOfSale and the tools).
QString BinFolder();
// The source tree (for scripts the tests run).
QString SourceFolder();
// The template store database the build made, and the script of the loopback Firebird server.
QString TemplateStoreDatabase();
QString FbServerScript();
// Where tests leave pictures of screens (build/screenshots), made when missing.
QString ScreenshotFolder();
// Path of a device simulator library built beside the programs ("quelto_usbcr_sim").
QString SimLibrary(const QString& name);

}  // namespace testsupport
