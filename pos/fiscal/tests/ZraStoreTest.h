/*
 * Gives a test an open store, a main form and a fake service that the form's ZRA settings point
 * to. SetUp works in a fixed order: the base opens the store, the connection moves to the server
 * if a subclass asks for it, the main transaction starts, and only then is the form made. TearDown
 * goes the other way and drops the form before the store. Tests read through Scalar and end their
 * own writes with Commit, both of which leave the main transaction started.
 */
#pragma once
// A real store (embedded, or through the loopback server) with the main form pointed at the fake ZRA
// service: the fixture the ZRA tests share.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

#include "platform/Clock.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/FakeZraService.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace zratest {

template <class F>
bool WaitFor(F done, int ms = 30000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

class ZraStoreTest : public testsupport::StoreDbTest {
protected:
  // A subclass returns true to run the same tests through the loopback server.
  virtual bool ThroughServer() const { return false; }
  void SetUp() override {
    StoreDbTest::SetUp();
    if (ThroughServer()) {
      // The database path is changed while the connection is closed and takes effect when it is
      // opened again.
      Db->QueltoDBConnection.Close();
      Db->QueltoDBConnection.Database = testsupport::LoopbackFirebird::Instance().ServerPath(DbPath);
      Db->QueltoDBConnection.Open();
    }
    Db->MainTransaction.StartTransaction();
    Form = std::make_unique<TMainForm>();
    MainForm = Form.get();
    Form->theApplocation = Home.Folder();
    Form->ZAR_Auth.HostAdd = Service.HostAdd();
    Form->ZAR_Auth.TPIN = "1002623668";
    Form->ZAR_Auth.Branch = "000";
  }
  void TearDown() override {
    // MainForm is a plain pointer to this object, so it is cleared as soon as the form is gone.
    Form.reset();
    MainForm = nullptr;
    platform::Clock::Reset();
    StoreDbTest::TearDown();
  }

  QSqlQuery Sql(const QString& sql, const QVariantList& params = {}) {
    return ExecSql(Db->QueltoDBConnection.Db(), sql, params);
  }
  // Read in the main transaction, started again when a commit ended it.
  QVariant Scalar(const QString& sql, const QVariantList& params = {}) {
    Db->MainTransaction.StartTransaction();
    QSqlQuery q = Sql(sql, params);
    // No row gives an invalid QVariant, as distinct from a row that holds null.
    return q.next() ? q.value(0) : QVariant();
  }
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }

  testsupport::FakeZraService Service;
  testsupport::ScopedDialogs Dialogs;
  std::unique_ptr<TMainForm> Form;
};

}  // namespace zratest
