#pragma once
// A till on a real store database with the cloud loyalty on, and a fake loyalty service it is pointed at.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "platform/IniFile.h"
#include "pos/entry/tests/EntryFixture.h"
#include "pos/loyalty/CustomerLoyaltyU.h"
#include "pos/payments/CloudLoyalty.h"
#include "testsupport/FakeLoyaltyService.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/WaitFor.h"

namespace paymentstest {

// Pumps the UI thread's events until `done` or 20 s; true when done.
using testsupport::WaitFor;

// Points the loyalty API of the program folder at `url`, its certificates checked against `caFile`.
inline void PointLoyaltyAt(const QString& settingsFile, const QString& url, const QString& caFile) {
  platform::IniFile ini(settingsFile);
  ini.WriteString("Loyalty", "URL", url);
  ini.WriteString("server", "cafile", caFile);
}

class PaymentsTest : public entrytest::EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    InstallCloudLoyalty();
  }
  void TearDown() override {
    TCashFormHooks::ResetLoyaltyState = nullptr;
    TLoyaltyHooks::QueltoLoyalty = {};
    EntryTest::TearDown();
  }
  QVariant Value(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  QSqlRecord Row(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.record() : QSqlRecord();
  }
  int LoyaltyRows() { return Value("select count(*) from INT_LOYALTY").toInt(); }
};

}  // namespace paymentstest
