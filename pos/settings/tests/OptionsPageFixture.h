#pragma once
// The settings editor on the demo store, for the tests of its pages and actions: the main form (with no
// window of its own), a helper to show the editor, and small readers of the store.
#include <QtCore/QCoreApplication>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

#include "datamanager/DemoStore.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/ProgramOptionU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace optionspage {

class TPageMainForm : public TMainForm {
public:
  void ShowCashForm(bool) override {}

protected:
  void FormShow() override {}
};

class OptionsPageTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    FillDemoStore(Db->QueltoDBConnection, StoredAccessCode);
    Db->MainTransaction.StartTransaction();
    Sam = Scalar("select USERID from USERS where FIRSTNAME = 'Sam'").toInt();
    ASSERT_GT(Sam, 0);
    Main = std::make_unique<TPageMainForm>();
    MainForm = Main.get();
    MainForm->theApplocation = Home.Path("") + "/";
    MainForm->InstalledPrinters = [] { return QStringList{"Front Desk"}; };
    MainForm->ReadTaxRates();
    MainForm->FlagForTilMode = false;
    MainForm->userIDForTillMode = 0;
  }
  void TearDown() override {
    MainForm = nullptr;
    Main.reset();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Sql() const { return Db->QueltoDBConnection.Db(); }
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  QVariant Scalar(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  // The editor, shown and loaded; every dialog of its show must be scripted before.
  std::unique_ptr<TProgramOptionForm> Shown() {
    auto form = std::make_unique<TProgramOptionForm>();
    form->show();
    QCoreApplication::processEvents();
    return form;
  }
  // Saves and closes the editor; the save must pass.
  void Save(TProgramOptionForm& form) {
    form.BitBtn2->click();
    ASSERT_FALSE(form.isVisible()) << "the save was refused";
  }
  QString TerminalFile(const QString& section, const QString& value) {
    return platform::IniFile(Home.Path("files/settings.ini")).ReadString(section, value, "<absent>");
  }

  int Sam = 0;
  std::unique_ptr<TPageMainForm> Main;
  ScopedEnv Config{"XDG_CONFIG_HOME", Home.Path("config").toUtf8()};
};

}  // namespace optionspage
