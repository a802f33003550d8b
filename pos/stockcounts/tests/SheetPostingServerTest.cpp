// Posting through a Firebird server: two tills posting one sheet at once post it once, and a server that
// goes away part-way leaves nothing half-written and the sheet to post again.
#include <QtCore/QThread>
#include <atomic>

#include "pos/stockcounts/tests/PostingFixture.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

using namespace sheettest;

class SheetPostingServerTest : public PostingTest {
protected:
  void SetUp() override {
    PostingTest::SetUp();
    Header({1, "Night count"});
    Pending(10, 1, 1, 5, 3, true);  // Cola: 5 at stock take, 3 counted
    Pending(11, 1, 2, 10, 8, true);
    Pending(12, 1, 3, 30, 31, true);
    Commit();
    Server = MoveToPrivateServer();
    Path = Server->ServerPath(DbPath);
  }
  // What another till reads once it is committed: one row of texts.
  QStringList Committed(const QString& sql) {
    auto till = testsupport::OpenTill(Path);
    till->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(till->QueltoDBConnection.Db(), sql);
    QStringList row;
    if (q.next())
      for (int i = 0; i < q.record().count(); ++i) row << q.value(i).toString();
    q.finish();
    till->MainTransaction.Commit();
    return row;
  }
  QStringList State() {
    return Committed("select (select list(Q, ';') from (select cast(QUANTITY as integer) Q from PRODUCT order by "
                     "PRODUCTID)), (select list(L, ';') from (select cast(QTY as integer) || '/' || cast(QTYVAR as "
                     "integer) L from TRACKQTYUPDATE order by TRACKQTYID)), PROCESS_STATUS from STOCKTAKES where "
                     "STOCKTAKEID = 1");
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  QString Path;
};

TEST_F(SheetPostingServerTest, TwoTillsPostingOneSheetPostItOnce) {
  TfrmStockTake& s = Open(1);
  // The other till posts the same sheet and holds its work uncommitted for a while.
  std::atomic<bool> held{false};
  std::unique_ptr<QThread> other(QThread::create([&] {
    auto till = testsupport::OpenTill(Path);
    till->MainTransaction.StartTransaction();
    const QSqlDatabase db = till->QueltoDBConnection.Db();
    ExecSql(db, "update STOCKTAKES set PROCESS_STATUS = 'Complete', LOCKSTOCKTAKE = true where STOCKTAKEID = 1");
    ExecSql(db, "update PRODUCT set QUANTITY = 3 where PRODUCTID = 1");
    held = true;
    QThread::msleep(400);
    till->MainTransaction.Commit();
  }));
  other->start();
  while (!held) QThread::msleep(5);
  Dialogs->ExpectMessage("ALL quantities will be update", platform::mrYes);
  Dialogs->ExpectMessage("This stock sheet is no longer pending");
  Press(s);
  other->wait();
  // Only the other till's posting stands: Cola once, the other products and the lines untouched.
  EXPECT_EQ(State(), (QStringList{"3;10;30", "3/-2;8/-2;31/1", "Complete"}));
  EXPECT_FALSE(s.gBusyWithProcess);
}

TEST_F(SheetPostingServerTest, AServerGonePartWayLeavesNothingHalfWrittenAndTheSheetPostsAfterwards) {
  Open(1);
  const QStringList before = State();
  stockcounts::TSheetPosting posting(Screen->PostingInput());
  posting.Progress = [&](int done, int) {
    if (done == 2) Server->Kill();
  };
  EXPECT_THROW(posting.Post(), platform::Exception);
  Server->Restart();
  EXPECT_EQ(State(), before);

  // The screen tells a server that is gone before anything is asked, then posts once it is back.
  Server->Kill();
  Dialogs->ExpectMessage("The stock sheet could not be read; nothing was processed.");
  Press(*Screen);
  Server->Restart();
  Process(1);
  EXPECT_EQ(State(), (QStringList{"3;8;31", "3/-2;8/-2;31/1", "Complete"}));
}

}  // namespace
