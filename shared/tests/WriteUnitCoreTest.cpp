// The one write unit on a connection of its own through the loopback server, as the cloud import, the
// server copy and the workers run it: another till's change of a row the unit writes runs the work again
// whole, on a fresh transaction; past its tries the conflict is passed on and nothing of the unit stays.
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>
#include <atomic>
#include <gtest/gtest.h>

#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/UpdateConflict.h"
#include "shared/WriteUnitCore.h"
#include "testsupport/StoreDb.h"

namespace {

struct RConnection {
  explicit RConnection(const QString& path) : Connection("unit_" + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    Connection.Database = path;
    Connection.ReadCommitted = true;
    Connection.Open();
  }
  ~RConnection() {
    try {
      Transaction.Rollback();
    } catch (const platform::Exception&) {
    }
    Connection.Close();
  }
  TFDConnection Connection;
  TFDTransaction Transaction{Connection};
};

class WriteUnitCoreTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    const QSqlDatabase db = Db->QueltoDBConnection.Db();
    Db->MainTransaction.StartTransaction();
    ExecSql(db, "insert into SUPPLIER (SUPPLIERID, COMPANYNAME, PHONE) values (1, 'Acme', 'first')");
    Db->MainTransaction.Commit();
    // From here on the store is reached through the server only.
    Db->QueltoDBConnection.Close();
    Path = testsupport::LoopbackFirebird::Instance().ServerPath(DbPath);
  }
  QVariant Committed(const QString& sql) {
    RConnection reader(Path);
    reader.Transaction.StartTransaction();
    QSqlQuery q = ExecSql(reader.Connection.Db(), sql);
    return q.next() ? q.value(0) : QVariant();
  }
  QString Path;
};

TEST_F(WriteUnitCoreTest, AnotherTillsChangeRunsTheUnitAgainWholeOrPassesTheConflictOn) {
  const struct {
    const char* name;
    int conflicts;
    bool stored;
  } cases[] = {
      {"three tries: the second run is stored", 3, true},
      {"one try: nothing of the unit stays", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      RConnection reset(Path);
      RunWriteUnit(reset.Connection, reset.Transaction, [](const QSqlDatabase& db) {
        ExecSql(db, "update SUPPLIER set PHONE = 'first' where SUPPLIERID = 1");
        ExecSql(db, "delete from SUPPLIER where SUPPLIERID <> 1");
      });
    }
    // Another till changes the row and holds it while this unit reaches it, then commits.
    std::atomic<bool> holding{false};
    std::string otherFailure;
    QThread* other = QThread::create([&] {
      try {
        RConnection b(Path);
        b.Transaction.StartTransaction();
        ExecSql(b.Connection.Db(), "update SUPPLIER set PHONE = 'other till' where SUPPLIERID = 1");
        holding = true;
        QThread::msleep(500);
        b.Transaction.Commit();
      } catch (const std::exception& e) {
        otherFailure = e.what();
        holding = true;
      }
    });
    other->start();
    while (!holding) QThread::msleep(10);

    RConnection a(Path);
    int runs = 0;
    QString failure;
    try {
      RunWriteUnit(
          a.Connection, a.Transaction,
          [&](const QSqlDatabase& db) {
            ++runs;
            // A row of its own first, so that a run that stops half-way has written something to undo.
            ExecSql(db, "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (2, 'Written by the unit')");
            ExecSql(db, "update SUPPLIER set PHONE = 'this till' where SUPPLIERID = 1");
          },
          {c.conflicts, true});
    } catch (const platform::Exception& e) {
      failure = e.Message();
    }
    other->wait(30000);
    delete other;
    ASSERT_EQ(otherFailure, "");

    EXPECT_EQ(runs, c.stored ? 2 : 1);
    EXPECT_EQ(failure.isEmpty(), c.stored) << failure.toStdString();
    if (!c.stored) {
      EXPECT_TRUE(IsUpdateConflict(failure)) << failure.toStdString();
    }
    EXPECT_EQ(Committed("select count(*) from SUPPLIER where SUPPLIERID = 2").toInt(), c.stored ? 1 : 0);
    EXPECT_EQ(Committed("select PHONE from SUPPLIER where SUPPLIERID = 1").toString(),
              c.stored ? "this till" : "other till");
    // The connection goes on with the next unit.
    RunWriteUnit(a.Connection, a.Transaction,
                 [](const QSqlDatabase& db) { ExecSql(db, "update SUPPLIER set FAX = 'next' where SUPPLIERID = 1"); });
    EXPECT_EQ(Committed("select FAX from SUPPLIER where SUPPLIERID = 1").toString(), "next");
  }
}

}  // namespace
