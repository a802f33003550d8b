// A supplier payment through a database server that dies while the payment is written: a clear message,
// no exception, nothing of the payment in the store, and the same payment saved whole once the server
// answers again. The server is the test's own, since it is stopped and started.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/cashup/DebitU.h"
#include "pos/core/tests/BackOfficeFixture.h"

namespace {

constexpr int kAcme = 7;

class SupplierPaymentServerTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop'");
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME, STDATE) values (?, 'Acme', '31')", {kAcme});
    ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID, DATERECEIVED, CREDITNOTE, TOTAL, VAT) "
                   "values (-1, 'A-1', ?, '2026-03-02 10:00:00', 'no', 80, 0)",
            {kAcme});
    Commit();
    Server = MoveToPrivateServer();
    Form->The_UserID = backoffice::kHolder;
  }
  void TearDown() override {
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
    Server.reset();
  }
  int Count(const QString& table) {
    TFDConnection reader("payment_reader");
    reader.Database = Server->ServerPath(DbPath);
    reader.Open();
    QSqlQuery q = ExecSql(reader.Db(), "select count(*) from " + table);
    const int n = q.next() ? q.value(0).toInt() : -1;
    q.finish();
    reader.Close();
    return n;
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(SupplierPaymentServerTest, ServerLostDuringAPaymentLeavesNothingAndTheRetrySavesIt) {
  TDebitForm f;
  ASSERT_TRUE(f.SelectSupplier(kAcme));
  f.SuppBoxClick();
  f.set_radio_group(0);
  f.SelectPayMethod(1);
  f.RefEdit->setText("R-1");
  f.AmountEdit->setText("80");
  // The server dies after the drawer movement and the payment rows are written, before the commit.
  f.PaymentRows = [this](const QSqlDatabase&) { Server->Kill(); };
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("now?", platform::mrYes).ExpectInput("Description", QString("March"))
        .ExpectMessage(kLostLinkMessage);
    bool saved = true;
    EXPECT_NO_THROW(saved = f.SavePayment(true));
    EXPECT_FALSE(saved);
    EXPECT_FALSE(f.fSuccess);
  }
  Server->Restart();
  for (const char* table : {"TRANSACT", "PETICASH", "GOODSDEBIT", "CREDITORDOWNPAY"}) EXPECT_EQ(Count(table), 0) << table;
  f.PaymentRows = nullptr;
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("now?", platform::mrYes).ExpectInput("Description", QString("March"));
  EXPECT_TRUE(f.SavePayment(true));
  for (const char* table : {"TRANSACT", "PETICASH", "GOODSDEBIT", "CREDITORDOWNPAY"}) EXPECT_EQ(Count(table), 1) << table;
}

}  // namespace
