/*
 * Brings up a till with its store database, data modules and main form, and points the form's
 * room-charge settings at a fake HTTPS service started for the same test. Account and token are
 * set on both sides, so a request succeeds unless a test changes one of them. Tests drive the form
 * through the global MainForm, read the register back with Rows, and call Commit to begin a fresh
 * transaction before reading.
 */
#pragma once
// A till on a real store database with the room-charge link on, pointed at a fake room-charge service
// over HTTPS on loopback (its certificate checked against the test certificate authority).
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/FakeQ2BService.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"
#include "testsupport/WaitFor.h"

namespace q2btest {

using testsupport::WaitFor;

class Q2BTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    ASSERT_TRUE(CreateApplicationDataModules(Modules));
    Service = std::make_unique<testsupport::FakeQ2BService>(&Certificates);
    platform::IniFile(Home.Path("files/settings.ini")).WriteString("Q2B", "cafile", Certificates.CaFile());
    Form = std::make_unique<TMainForm>();
    MainForm = Form.get();
    MainForm->fQ2BActive = true;
    MainForm->fQ2BAuth = {"till", "secret", "password", "", "Pool Bar", Service->BaseUrl()};
    Service->SetAccount("till", "secret");
    Service->SetToken("tok-0");
    MainForm->fQ2BAuth.Token = "tok-0";
  }
  void TearDown() override {
    // The form owns the running request, so it may go only once fQ2B_Thread is empty. The check
    // for a null MainForm covers a SetUp that stopped at its ASSERT, since TearDown still runs
    // then.
    EXPECT_TRUE(WaitFor([] { return !MainForm || !MainForm->fQ2B_Thread; }));
    Form.reset();
    MainForm = nullptr;
    Modules.Modules.clear();
    platform::Clock::Reset();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Sql() const { return Db->QueltoDBConnection.Db(); }
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  // "NAME|TOKEN" of every row of the register, in key order.
  QStringList Rows() {
    QStringList rows;
    QSqlQuery q = ExecSql(Sql(), "select INT_NAME, INT_TOKEN from INTEGRATION order by INT_ID");
    while (q.next()) rows << q.value(0).toString() + "|" + q.value(1).toString();
    return rows;
  }
  // A sale line as the tender prepares it.
  static RQ2B_POS Line(const QString& item, const QString& qty, const QString& price, const QString& total,
                       const QString& vat, const QString& sale = "5012", const QString& date = {}) {
    // Every value is text, numbers included, as the posting code converts them itself. An empty
    // date makes the post use the clock's time.
    RQ2B_POS l;
    l.POS_Description = "Room Charge";
    l.ItemDescription = item;
    l.TransactionID = sale;
    l.Quantity = qty;
    l.UnitPrice = price;
    l.LineTotal = total;
    l.VAT = vat;
    l.TranDate = date;
    l.FOC = "false";
    l.FolioNo = "471";
    l.Category = "DRINKS";
    l.Location = "Pool Bar";
    return l;
  }

  // Declared before Service, which holds a pointer to it: members are destroyed in reverse order,
  // so the certificates outlive the service.
  testsupport::TestCertificates Certificates;
  std::unique_ptr<testsupport::FakeQ2BService> Service;
  TApplicationDataModules Modules;
  std::unique_ptr<TMainForm> Form;
  testsupport::ScopedDialogs Dialogs;
};

}  // namespace q2btest
