// Stock postings of two tills at once through the loopback Firebird server, and a posting that fails
// half-way: each till on its own connection, as the store's tills are.
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <atomic>

#include "pos/core/WriteUnit.h"
#include "pos/sales/StockDeduction.h"
#include "pos/stockservices/tests/StockFixture.h"

namespace {

using namespace stocktest;

// One till: its own connection to the server, its stock services, and the write unit a screen runs.
struct RTill {
  explicit RTill(const QString& path, int user) : Connection("till_" + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    Connection.Database = path;
    Connection.ReadCommitted = true;
    Connection.Open();
    Services = std::make_unique<stock::TStockServices>(Connection, Transaction);
    Services->UserID = user;
  }
  ~RTill() {
    Services.reset();
    if (Transaction.Active()) Transaction.Rollback();
    Connection.Close();
  }
  // As RunWriteUnit: committed whole, run again after another till's conflicting change (three tries, or
  // more for scanners that scan faster than any person).
  void Unit(const std::function<void()>& work, int tries = 3) {
    for (int attempt = 1;; ++attempt) {
      Transaction.StartTransaction();
      try {
        work();
        Transaction.Commit();
        return;
      } catch (const platform::Exception& e) {
        Transaction.Rollback();
        if (attempt >= tries || !IsUpdateConflict(e.Message())) throw;
        ++Retries;
      }
    }
  }
  // What a screen posts: the product's own change in one statement, its line, its linked products.
  void Post(int pid, double delta, int sheet, const QString& notes) {
    QSqlQuery q = ExecSql(Connection.Db(),
                          "update PRODUCT set QUANTITY = QUANTITY + ? where PRODUCTID = ? returning old.QUANTITY, "
                          "QUANTITY, PRODUCTNAME",
                          {delta, pid});
    q.next();
    RStockChange line;
    line.QTYold = line.QTYTold = q.value(0).toDouble();
    line.QTY = line.QTYT = q.value(1).toDouble();
    line.QtyVAR = delta;
    line.ProductID = pid;
    line.ProductName = q.value(2).toString();
    line.StockTakeID = sheet;
    line.Note = notes;
    q.finish();
    Services->TrackQTYUpdate(line);
    Services->Make_Update_Product_Qty(-1, pid, delta, "Main Store", sheet, -1, notes);
  }

  TFDConnection Connection;
  TFDTransaction Transaction{Connection};
  std::unique_ptr<stock::TStockServices> Services;
  int Retries = 0;
};

// Runs `work` on a thread of its own; the test goes on at once.
class TTillThread {
public:
  explicit TTillThread(std::function<void()> work)
      : fThread(QThread::create([this, work] {
          try {
            work();
          } catch (const std::exception& e) {
            fError = e.what();
          }
        })) {
    fThread->start();
  }
  ~TTillThread() { Join(); }
  // The till's failure, empty when it had none.
  std::string Join() {
    if (fThread) {
      fThread->wait(60000);
      fThread.reset();
    }
    return fError;
  }

private:
  std::unique_ptr<QThread> fThread;
  std::string fError;
};

class StockServerTest : public StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    Add({1, "Six-pack", 10});
    Add({2, "Can", 60});
    Link(1, 2, 6, "units");
    Sheet(1, "Shelf count", "qtyStockTake", "Pending");
    Commit();
    // The store is reached through the server from here on, by this test's main form and its tills.
    Db->MainTransaction.Rollback();
    Db->QueltoDBConnection.Close();
    Path = testsupport::LoopbackFirebird::Instance().ServerPath(DbPath);
    Db->QueltoDBConnection.Database = Path;
    Db->QueltoDBConnection.Open();
    Db->MainTransaction.StartTransaction();
  }
  // What another till would read now.
  QVariant Committed(const QString& sql, const QVariantList& params = {}) {
    RTill reader(Path, 0);
    reader.Transaction.StartTransaction();
    QSqlQuery q = ExecSql(reader.Connection.Db(), sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  // Till A holds its unit open while till B runs; A commits once B has had time to reach A's rows.
  void HoldThenCommit(RTill& a) {
    QThread::msleep(400);
    a.Transaction.Commit();
  }

  QString Path;
};

TEST_F(StockServerTest, TwoTillsPostingOneProductAtOnceKeepBothChangesAndBothLines) {
  RTill a(Path, 21);
  a.Transaction.StartTransaction();
  a.Post(1, 5, 1, "received");
  TTillThread other([&] {
    RTill till(Path, 22);
    till.Unit([&] { till.Post(1, -3, 1, "written off"); });
  });
  HoldThenCommit(a);
  EXPECT_EQ(other.Join(), "");
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 12);
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 2").toDouble(), 60 + 30 - 18);
  RTill reader(Path, 0);
  reader.Transaction.StartTransaction();
  QSqlQuery q = ExecSql(reader.Connection.Db(),
                        "select USERID, QTYOLD, QTY, QTYVAR from TRACKQTYUPDATE where PRODUCTID = 1 order by TRACKQTYID");
  QList<QList<double>> lines;
  while (q.next()) lines.append({q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()});
  const QList<QList<double>> expected{{21, 10, 15, 5}, {22, 15, 12, -3}};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(Committed("select count(*) from TRACKQTYUPDATE where PRODUCTID = 2").toInt(), 2);
}

TEST_F(StockServerTest, TwoTillsAskingForTheDaysPriceSheetAtOnceGetOneSheet) {
  const stock::RStockSheet sheet{"priceUpdate", "Complete", "Price updates 20/03/2026", "", "", "", "", false};
  // Every sheet is locked already, so the tills meet on nothing but the new name.
  ExecSql(Sql(), "update STOCKTAKES set LOCKSTOCKTAKE = true");
  Commit();
  RTill a(Path, 21);
  a.Transaction.StartTransaction();
  const int first = a.Services->Get_StockTake_ID(sheet, 0);
  std::atomic<int> second{0};
  TTillThread other([&] {
    RTill b(Path, 22);
    b.Unit([&] { second = b.Services->Get_StockTake_ID(sheet, 0); });
  });
  HoldThenCommit(a);
  EXPECT_EQ(other.Join(), "");
  EXPECT_EQ(second.load(), first);
  EXPECT_EQ(Committed("select count(*) from STOCKTAKES where STOCKTAKE = 'Price updates 20/03/2026'").toInt(), 1);
}

// The day's write-off sheet, asked for by a sale with waste on one till while a stock count on another asks
// for a sheet of the same name: whichever comes first, one sheet.
TEST_F(StockServerTest, AWriteOffAndAStockCountAskingForTheDaysSheetAtOnceGetOneSheet) {
  const QString name = "WriteOff " + platform::Clock::Date().toString("ddMMyyyy");
  const auto writeOff = [](RTill& till) {
    TStockChangeLog log(till.Connection);
    TStockDeduction deduction(till.Connection, till.Transaction, log);
    deduction.UserID = 21;
    return deduction.WriteOffSheetID("Main Store");
  };
  const auto stockCount = [&name](RTill& till) {
    return till.Services->Get_StockTake_ID({"qtyStockTake", "Pending", name, "Main Store", "", "", "", false}, 0);
  };
  const struct {
    const char* why;
    std::function<int(RTill&)> first, second;
  } cases[] = {{"the write-off first", writeOff, stockCount}, {"the stock count first", stockCount, writeOff}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ExecSql(Sql(), "delete from STOCKTAKES where STOCKTAKE = ?", {name});
    // Every sheet is locked already, so the tills meet on nothing but the new name.
    ExecSql(Sql(), "update STOCKTAKES set LOCKSTOCKTAKE = true");
    Commit();
    RTill a(Path, 21);
    a.Transaction.StartTransaction();
    const int first = c.first(a);
    std::atomic<int> second{0};
    TTillThread other([&] {
      RTill b(Path, 22);
      b.Unit([&] { second = c.second(b); });
    });
    HoldThenCommit(a);
    EXPECT_EQ(other.Join(), "");
    EXPECT_EQ(second.load(), first);
    EXPECT_EQ(Committed("select count(*) from STOCKTAKES where STOCKTAKE = ?", {name}).toInt(), 1);
  }
}

TEST_F(StockServerTest, TwoScannersCountingAProductFirstOnOneSheetMakeOneLine) {
  RTill a(Path, 21);
  a.Transaction.StartTransaction();
  a.Services->Add_PID_To_StockTake(2, "Can", 3, 1, "", false, false, false, true);
  TTillThread other([&] {
    RTill b(Path, 22);
    b.Unit([&] { b.Services->Add_PID_To_StockTake(2, "Can", 2, 1, "", false, false, false, true); });
  });
  HoldThenCommit(a);
  EXPECT_EQ(other.Join(), "");
  EXPECT_EQ(Committed("select count(*) from TRACKQTYUPDATE").toInt(), 1);
  EXPECT_DOUBLE_EQ(Committed("select QTY from TRACKQTYUPDATE").toDouble(), 5);
}

TEST_F(StockServerTest, TwoScannersAddingToOneCountAtOnceKeepEveryScan) {
  Form->Add_PID_To_StockTake(2, "Can", 4, 1, {}, "", false, false, false, false);
  Commit();
  const int scans = 40;
  const auto scanner = [&](int user) {
    RTill till(Path, user);
    for (int i = 0; i < scans; ++i)
      till.Unit([&] { till.Services->Add_PID_To_StockTake(2, "Can", 1, 1, "", false, false, false, true); }, 50);
  };
  TTillThread a([&] { scanner(21); });
  TTillThread b([&] { scanner(22); });
  EXPECT_EQ(a.Join(), "");
  EXPECT_EQ(b.Join(), "");
  EXPECT_EQ(Committed("select count(*) from TRACKQTYUPDATE").toInt(), 1);
  EXPECT_DOUBLE_EQ(Committed("select QTY from TRACKQTYUPDATE").toDouble(), 4 + 2 * scans);
}

TEST_F(StockServerTest, APostingThatFailsHalfWayLeavesNeitherTheChangeNorItsLines) {
  // The can's line cannot be written: the store refuses it after the six-pack and its line are written.
  ExecSql(Sql(), "create exception E_NO_LINE 'no line for the can'");
  Commit();
  ExecSql(Sql(), "create trigger T_NO_CAN_LINE for TRACKQTYUPDATE before insert as begin if (new.PRODUCTID = 2) then "
                 "exception E_NO_LINE; end");
  Commit();
  const auto post = [&] {
    RunWriteUnit([&](const QSqlDatabase& db) {
      ExecSql(db, "update PRODUCT set QUANTITY = QUANTITY - 2 where PRODUCTID = 1");
      Form->TrackQTYUpdate(8, 8, 10, 10, -2, 1, 1, -1, "Six-pack", "DRINKS", "", "RetailPrice", M("5"), M("10"), M("0"),
                           M("5"), M("5"), M("9"), M("9"), false, false, "yes", -1, 0, 0, 0, 0, "write-off", false);
      Form->Make_Update_Product_Qty(-1, 1, -2, "Main Store", 1, -1, "write-off");
    });
  };
  EXPECT_THROW(post(), platform::Exception);
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 10);
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 2").toDouble(), 60);
  EXPECT_EQ(Committed("select count(*) from TRACKQTYUPDATE").toInt(), 0);

  ExecSql(Sql(), "drop trigger T_NO_CAN_LINE");
  Commit();
  post();
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 8);
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 2").toDouble(), 48);
  EXPECT_EQ(Committed("select count(*) from TRACKQTYUPDATE").toInt(), 2);
}

}  // namespace
