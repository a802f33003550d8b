#pragma once
// The back office on a real store database for the tests of the main menu, the launcher menus, quick find
// and the About box: the data modules, the main form with its home screen, a user holding every right the
// menus ask for and one holding none. Programs and web pages the commands start are recorded.
#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>
#include <gtest/gtest.h>

#include "pos/core/DataModuleBase.h"
#include "pos/core/MainUnit.h"
#include "pos/core/StartUpUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace backoffice {

constexpr int kHolder = 10;  // holds every right a menu asks for
constexpr int kNobody = 11;  // holds none
constexpr int kBoss = 12;    // holds every right, code "1212"
inline const int kRights[] = {5, 6, 7, 8, 9, 14, 15, 17, 18, 19, 20, 21, 22, 25, 32, 35, 39};

class TRecordingMainForm : public TMainForm {
public:
  QStringList Opened;    // web pages
  QStringList Started;   // programs
  int CashForms = 0;
  void ShellOpen(const QString& pUrl) override { Opened << pUrl; }
  bool StartProgram(const QString& pProgram, const QStringList&) override {
    Started << pProgram;
    return false;
  }
  void ShowCashForm(bool) override { ++CashForms; }
  QStringList ClockOuts;  // modes of the automatic clock-out started
  void Do_AutoClockOut(const QString& pMode, bool) override { ClockOuts << pMode; }

protected:
  void FormShow() override {}
};

class BackOfficeTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    ASSERT_TRUE(CreateApplicationDataModules(Modules));
    Db->MainTransaction.StartTransaction();
    for (int user : {kHolder, kNobody, kBoss})
      ExecSql(Sql(), "insert into USERS (USERID, FIRSTNAME, LASTNAME, USERKEY, UACTIVE) values (?, 'F', 'L', ?, true)",
              {user, StoredAccessCode(QString::number(user * 101))});
    for (int user : {kHolder, kBoss})
      for (int right : kRights) ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {user, right});
    Commit();
    Form = std::make_unique<TRecordingMainForm>();
    MainForm = Form.get();
    Form->resize(1024, 768);
    ChoiceForm = new TChoiceForm;
    ChoiceForm->PlaceIn(Form->MdiArea);
    Choice = ChoiceForm;
  }
  void TearDown() override {
    delete CashForm;
    Form.reset();
    MainForm = nullptr;
    Modules.Modules.clear();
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
  static QString NotAvailable(const QString& screen) { return TMainForm::ScreenNotAvailableText(screen); }
  static QString Prompt(int right) { return "Enter a user code that may authorise: " + TMainForm::Get_AccessName(right); }

  TApplicationDataModules Modules;
  std::unique_ptr<TRecordingMainForm> Form;
  TChoiceForm* Choice = nullptr;
};

}  // namespace backoffice
