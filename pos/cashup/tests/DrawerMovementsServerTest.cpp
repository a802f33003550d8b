// Two tills booking drawer movements at once through the loopback server.
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>
#include <atomic>
#include <gtest/gtest.h>

#include "pos/cashup/DrawerMovements.h"
#include "shared/FDConnection.h"
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"

namespace {

using namespace cashup;
using platform::Currency;

Currency M(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

// Two tills book on the same money account at the same moment through the server: neither booking is
// lost and the month's balance holds both.
class DrawerMovementsServerTest : public testsupport::ProgramFolderTest {};

// Each till runs on its own thread and opens its own connection there, since Qt allows a SQL
// connection only in the thread that made it. The UUID keeps the connection names apart.
TEST_F(DrawerMovementsServerTest, TwoTillsBookingAtOnceKeepBothAmounts) {
  const QString local = Home.Path("server.fdb");
  testsupport::CopyTemplateStoreDatabase(local);
  const QString path = testsupport::LoopbackFirebird::Instance().ServerPath(local);
  std::atomic<int> failures{0};
  const auto till = [&](int drawer) {
    return QThread::create([&, drawer] {
      TFDConnection c("drawer_till_" + QUuid::createUuid().toString(QUuid::WithoutBraces));
      c.Database = path;
      c.ReadCommitted = true;
      c.Open();
      TFDTransaction t(c);
      for (int i = 0; i < 10; ++i) {
        // A failed booking is rolled back whole before the retry, so no attempt can count twice.
        // Attempts 0 to 21 are made, then the movement counts as a failure.
        for (int attempt = 0;; ++attempt) {
          try {
            t.StartTransaction();
            RDrawerMovement m;
            // Direction and method stay at their defaults, which book cash going out, hence the
            // negative balance below.
            m.Amount = M("1.00");
            m.CashDrawer = drawer;
            m.Description = "move";
            BookDrawerMovement(c.Db(), m, "Corner Shop", 15);
            t.Commit();
            break;
          } catch (const platform::Exception&) {
            t.Rollback();
            if (attempt > 20) {
              ++failures;
              break;
            }
          }
        }
      }
      c.Close();
    });
  };
  QThread* a = till(1);
  QThread* b = till(2);
  a->start();
  b->start();
  // The threads must have ended before they are deleted and before the rows are counted.
  ASSERT_TRUE(a->wait(60000));
  ASSERT_TRUE(b->wait(60000));
  delete a;
  delete b;
  EXPECT_EQ(failures.load(), 0);
  TFDConnection reader("drawer_reader");
  reader.Database = path;
  reader.Open();
  QSqlQuery q = ExecSql(reader.Db(), "select count(*), sum(AMOUNT) from TRANSACT");
  ASSERT_TRUE(q.next());
  // Two tills with ten movements of 1.00 each give 20 rows and a balance of -20.
  EXPECT_EQ(q.value(0).toInt(), 20);
  QSqlQuery r = ExecSql(reader.Db(), "select CLOSINGBALANCE from BANKRECON where TYPE = 'pett'");
  ASSERT_TRUE(r.next());
  EXPECT_EQ(Currency::FromVariant(r.value(0)), M("-20"));
  // A second row would mean that the tills had not shared one balance.
  EXPECT_FALSE(r.next());
  reader.Close();
}

}  // namespace
