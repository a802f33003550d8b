#pragma once
// The warehouse app in a world of its own: a program folder, a documents folder the app finds through the
// user's folder settings, scripted dialogs, and services that record what the shell hands out.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"
#include "warehouse/MainU.h"

namespace whtest {

struct RecordingServices : warehouse::IWarehouseServices {
  QStringList runs, urls;
  std::vector<warehouse::RTabletHandOver> touch, till;
  void OpenTouchPOS(const warehouse::RTabletHandOver& h) override { touch.push_back(h); }
  void OpenTill(const warehouse::RTabletHandOver& h) override { till.push_back(h); }
  void Run(const QString& caption) override { runs << caption; }
  void OpenURL(const QString& url) override { urls << url; }
  // (invoice reference, the server's reference) of each answered sale upload.
  std::vector<std::pair<QString, QString>> references;
  void StoreSaleReference(const QString& inv, const QString& ref) override { references.push_back({inv, ref}); }
};

class WarehouseTest : public testsupport::ProgramFolderTest {
public:
  void SetUp() override {
    Documents = Home.Path("Documents");
    QDir().mkpath(Documents);
    Home.WriteFile("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + Documents + "\"\n");
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), Documents);
  }
  // A file of the app's documents folder.
  QString Doc(const QString& name) const { return Documents + "/Quelto WH Docs/" + name; }
  void WriteSettings(const QString& text) const {
    QDir().mkpath(Doc(""));
    QFile f(Doc("settings.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
  }
  QString Ini(const QString& section, const QString& key) const {
    return platform::IniFile(Doc("settings.ini")).ReadString(section, key, "<none>");
  }
  std::unique_ptr<warehouse::TTabbedwithNavigationForm> Start(warehouse::IWarehouseServices* services = nullptr) {
    return std::make_unique<warehouse::TTabbedwithNavigationForm>(services ? services : &Services);
  }
  QString Documents;
  RecordingServices Services;
  testsupport::ScopedDialogs Dialogs;
};

}  // namespace whtest
