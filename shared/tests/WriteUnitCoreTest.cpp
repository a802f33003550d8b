// The one write unit on a connection of its own through the loopback server, as the cloud import, the
// server copy and the workers run it: another till's change of a row the unit writes runs the work again
// whole, on a fresh transaction; past its tries the conflict is passed on and nothing of the unit stays.
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <gtest/gtest.h>

#include "shared/ConnectionMemory.h"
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

// Started once another till has changed supplier 1's phone to "other till" and holds the row; it commits
// half a second later. What went wrong on its side lands in `failure`.
QThread* AnotherTillHoldsSupplierOne(const QString& path, std::string& failure) {
  auto holding = std::make_shared<std::atomic<bool>>(false);
  QThread* other = QThread::create([path, holding, &failure] {
    try {
      RConnection b(path);
      b.Transaction.StartTransaction();
      ExecSql(b.Connection.Db(), "update SUPPLIER set PHONE = 'other till' where SUPPLIERID = 1");
      *holding = true;
      QThread::msleep(500);
      b.Transaction.Commit();
    } catch (const std::exception& e) {
      failure = e.what();
      *holding = true;
    }
  });
  other->start();
  while (!*holding) QThread::msleep(10);
  return other;
}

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
    std::string otherFailure;
    QThread* other = AnotherTillHoldsSupplierOne(Path, otherFailure);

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

// A statement kept for the transaction of a till (ExecKept, run at every scanned line) through the server:
// it reads what another till commits meanwhile, starts over after its own commit or rollback, runs outside
// a transaction as a plain statement, and a unit that reads through it and then meets another till's
// change still takes the unit's retry path.
TEST_F(WriteUnitCoreTest, AStatementKeptForTheTransactionReadsOtherTillsAndStartsOverAfterItEnds) {
  const QString read = QStringLiteral("select PHONE from SUPPLIER where SUPPLIERID = ?");
  const auto phone = [&](const QSqlDatabase& db) {
    QSqlQuery& q = ExecKept(db, read, {1});
    return q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
  };
  const auto setPhone = [&](const QString& value) {
    RConnection b(Path);
    RunWriteUnit(b.Connection, b.Transaction, [&](const QSqlDatabase& db) {
      ExecSql(db, "update SUPPLIER set PHONE = ? where SUPPLIERID = 1", {value});
    });
  };
  RConnection a(Path);
  const QSqlDatabase db = a.Connection.Db();
  a.Transaction.StartTransaction();
  EXPECT_EQ(phone(db), "first");
  setPhone("second");
  EXPECT_EQ(phone(db), "second");
  const struct {
    const char* name;
    bool commit;
  } ends[] = {{"after a commit", true}, {"after a rollback", false}};
  for (const auto& end : ends) {
    SCOPED_TRACE(end.name);
    if (end.commit)
      a.Transaction.Commit();
    else
      a.Transaction.Rollback();
    setPhone(end.name);
    // Between transactions it runs as a plain statement.
    EXPECT_EQ(phone(db), end.name);
    a.Transaction.StartTransaction();
    EXPECT_EQ(phone(db), end.name);
    ExecSql(db, "update SUPPLIER set FAX = ? where SUPPLIERID = 1", {end.name});
    EXPECT_EQ(phone(db), end.name);
  }
  a.Transaction.Rollback();

  // Another till holds the row when the unit, having read through the kept statement, changes it.
  std::string otherFailure;
  QThread* other = AnotherTillHoldsSupplierOne(Path, otherFailure);
  QStringList seen;
  RunWriteUnit(
      a.Connection, a.Transaction,
      [&](const QSqlDatabase& db) {
        seen << phone(db);
        ExecSql(db, "update SUPPLIER set PHONE = ? where SUPPLIERID = 1", {"done " + seen.last()});
      },
      {3, true});
  other->wait(30000);
  delete other;
  ASSERT_EQ(otherFailure, "");
  EXPECT_EQ(seen.size(), 2);
  EXPECT_EQ(seen.value(1), "other till");
  EXPECT_EQ(Committed("select PHONE from SUPPLIER where SUPPLIERID = 1").toString(), "done other till");
}

// The kept statements of a connection whose server went away go with the link: after it is back the
// statement is prepared again on the new link.
TEST_F(WriteUnitCoreTest, AKeptStatementIsPreparedAgainOnTheLinkOpenedAfterTheServerCameBack) {
  testsupport::PrivateFirebird server;
  RConnection a(server.ServerPath(DbPath));
  const QSqlDatabase db = a.Connection.Db();
  const QString read = QStringLiteral("select PHONE from SUPPLIER where SUPPLIERID = ?");
  a.Transaction.StartTransaction();
  ASSERT_TRUE(ExecKept(db, read, {1}).next());
  server.Kill();
  // Its run may not reach the server yet; reading its rows does, and says the link is lost.
  EXPECT_THROW(
      {
        QSqlQuery& q = ExecKept(db, read, {1});
        while (q.next()) {
        }
        if (q.lastError().isValid()) ThrowStatementFailure(db, q, read);
      },
      ELinkLost);
  EXPECT_TRUE(a.Connection.LinkLost());
  server.Restart();
  a.Transaction.Reset();
  a.Transaction.StartTransaction();
  QSqlQuery& q = ExecKept(a.Connection.Db(), read, {1});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "first");
}

}  // namespace

// ---- the lines of an import in few transactions ----

// What a run of line units did: the units' runs in order, and the failures told.
struct RLineRun {
  QList<int> Runs;
  QStringList Failures;  // "unit:message"
};

class LineUnitsTest : public WriteUnitCoreTest {
protected:
  // Units that each write a supplier row 10 + unit; `extra(unit, db)` may do more or throw.
  RLineRun Run(const QString& path, int count, const RLineUnitBatch& batch,
               const std::function<void(int, const QSqlDatabase&)>& extra = {}) {
    RConnection a(path);
    RLineRun run;
    RunLineUnits(
        a.Connection, a.Transaction, count,
        [&](int unit, TPreparedStatements& sql) {
          run.Runs << unit;
          sql.Exec("insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (?, 'Line')", {10 + unit});
          if (extra) extra(unit, a.Connection.Db());
        },
        [&](int unit, const std::exception& e) {
          const auto* own = dynamic_cast<const platform::Exception*>(&e);
          run.Failures << QString("%1:%2").arg(unit).arg(own ? own->Message() : QString::fromUtf8(e.what()));
        },
        batch);
    return run;
  }
  QString Lines(const QString& path) {
    RConnection reader(path);
    reader.Transaction.StartTransaction();
    QSqlQuery q = ExecSql(reader.Connection.Db(), "select list(SUPPLIERID, ',') from (select SUPPLIERID from "
                                                  "SUPPLIER where SUPPLIERID >= 10 order by 1)");
    return q.next() ? q.value(0).toString() : QString();
  }
};

TEST_F(LineUnitsTest, AFailedUnitIsUndoneAloneAndBatchesCommitAsTheyGo) {
  const struct {
    const char* name;
    int commitEveryMs;
    const char* seenDuringUnit3;  // what another connection reads meanwhile
  } cases[] = {
      {"one batch holds its units until the end", 60000, ""},
      {"a batch per unit commits each before the next", 0, "10,11"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RConnection reset(Path);
    RunWriteUnit(reset.Connection, reset.Transaction,
                 [](const QSqlDatabase& db) { ExecSql(db, "delete from SUPPLIER where SUPPLIERID >= 10"); });
    QString seen = "not read";
    const RLineRun run = Run(Path, 5, {c.commitEveryMs, 3}, [&](int unit, const QSqlDatabase&) {
      if (unit == 2) throw platform::Exception("refused");
      if (unit == 3) seen = Lines(Path);
      if (unit == 4) throw std::runtime_error("not a number");
    });
    EXPECT_EQ(run.Runs, QList<int>({0, 1, 2, 3, 4}));
    EXPECT_EQ(run.Failures, QStringList({"2:refused", "4:not a number"}));
    EXPECT_EQ(seen, c.seenDuringUnit3);
    EXPECT_EQ(Lines(Path), "10,11,13") << "the failed units' rows are undone, the others kept";
  }
}

TEST_F(LineUnitsTest, AUnitStoppedByAnotherTillRunsAgainAfterTheUnitsBeforeItAreKept) {
  const struct {
    const char* name;
    int conflicts;
    QList<int> runs;
    QStringList failures;
    const char* lines;
    const char* phone;
  } cases[] = {
      {"three tries: the unit runs again and is stored", 3, {0, 1, 1, 2}, {}, "10,11,12", "this till"},
      {"one try: the unit fails alone", 1, {0, 1, 2}, {"1:"}, "10,12", "other till"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      RConnection reset(Path);
      RunWriteUnit(reset.Connection, reset.Transaction, [](const QSqlDatabase& db) {
        ExecSql(db, "update SUPPLIER set PHONE = 'first' where SUPPLIERID = 1");
        ExecSql(db, "delete from SUPPLIER where SUPPLIERID >= 10");
      });
    }
    std::string otherFailure;
    QThread* other = AnotherTillHoldsSupplierOne(Path, otherFailure);
    const RLineRun run = Run(Path, 3, {60000, c.conflicts}, [](int unit, const QSqlDatabase& db) {
      if (unit == 1) ExecSql(db, "update SUPPLIER set PHONE = 'this till' where SUPPLIERID = 1");
    });
    other->wait(30000);
    delete other;
    ASSERT_EQ(otherFailure, "");
    EXPECT_EQ(run.Runs, c.runs);
    ASSERT_EQ(run.Failures.size(), c.failures.size());
    for (qsizetype i = 0; i < c.failures.size(); ++i) {
      EXPECT_TRUE(run.Failures[i].startsWith(c.failures[i])) << run.Failures[i].toStdString();
      EXPECT_TRUE(IsUpdateConflict(run.Failures[i])) << run.Failures[i].toStdString();
    }
    EXPECT_EQ(Lines(Path), c.lines);
    EXPECT_EQ(Committed("select PHONE from SUPPLIER where SUPPLIERID = 1").toString(), c.phone);
  }
}

TEST_F(LineUnitsTest, ABatchLostWithTheServerRunsAgainOnceElseItsUnitsFail) {
  const struct {
    const char* name;
    int kills;  // runs of unit 2 that end the server
    QList<int> runs;
    int failed;  // units told, 0 .. failed - 1
    const char* lines;
  } cases[] = {
      {"lost once: the batch runs again whole", 1, {0, 1, 2, 0, 1, 2, 3}, 0, "10,11,12,13"},
      {"lost twice: the batch's units fail, the next go on", 2, {0, 1, 2, 0, 1, 2, 3}, 3, "13"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::PrivateFirebird server;
    const QString path = server.ServerPath(DbPath);
    {
      RConnection reset(path);
      RunWriteUnit(reset.Connection, reset.Transaction,
                   [](const QSqlDatabase& db) { ExecSql(db, "delete from SUPPLIER where SUPPLIERID >= 10"); });
    }
    int kills = 0;
    const RLineRun run = Run(path, 4, {60000, 3}, [&](int unit, const QSqlDatabase& db) {
      if (unit != 2 || kills == c.kills) return;
      ++kills;
      server.Kill();
      server.Restart();
      ExecSql(db, "update SUPPLIER set PHONE = 'lost' where SUPPLIERID = 1");
    });
    EXPECT_EQ(run.Runs, c.runs);
    ASSERT_EQ(run.Failures.size(), c.failed);
    for (int i = 0; i < c.failed; ++i)
      EXPECT_TRUE(run.Failures[i].startsWith(QString("%1:").arg(i))) << run.Failures[i].toStdString();
    EXPECT_EQ(Lines(path), c.lines) << "each unit stored at most once";
  }
}
