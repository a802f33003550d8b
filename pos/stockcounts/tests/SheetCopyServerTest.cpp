// Undo and copies through a Firebird server that goes away part-way: the user is told, nothing of the new
// sheet is left, and the same command goes through once the server answers again.
#include "pos/stockcounts/tests/SheetFixture.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

using namespace sheettest;

class SheetCopyServerTest : public SheetTest {
protected:
  void SetUp() override {
    SheetTest::SetUp();
    RHeader h{4, "Posted", "qtyStockTake", "Complete"};
    h.processed = QDateTime(QDate(2026, 3, 2), QTime(18, 0));
    Header(h);
    Line({40, 4, 1, 3, 5.0, 2.0});
    Line({41, 4, 2, 13, 10.0, -3.0});
    Commit();
  }
  // Asks the store through Path for what is committed; Path is empty until the test has moved the
  // store to its own server.
  int Committed(const QString& sql) { return CommittedAt(Path, sql); }
  // The answers stand in the order of the questions. The failure message comes last, since the
  // name and note are asked before anything is stored.
  void Undo(const QString& name, bool refused = false) {
    Dialogs->ExpectMessage("Create undo stock sheet from: Posted?", platform::mrYes);
    Dialogs->ExpectInput("Enter name", name);
    Dialogs->ExpectInput("Note", std::nullopt);
    if (refused) Dialogs->ExpectMessage("The stock sheet could not be made; nothing was stored.");
    Screen->UndoStockTake1Click();
  }
  QString Path;
};

TEST_F(SheetCopyServerTest, AnUndoWhileTheServerIsGoneLeavesNothingAndGoesThroughAfterwards) {
  auto server = MoveToPrivateServer();
  Path = server->ServerPath(DbPath);
  // The sheet is opened and its two lines are read while the server still runs, so the failure
  // falls on the undo itself.
  Open(4, "Complete");
  ASSERT_EQ(Lines().Count(), 2);
  server->Kill();
  EXPECT_NO_THROW(Undo("Undo posted", true));
  server->Restart();
  // The posted sheet and its two lines are what is left; a header stored before the break would
  // make 2 here.
  EXPECT_EQ(Committed("select count(*) from STOCKTAKES"), 1);
  EXPECT_EQ(Committed("select count(*) from TRACKQTYUPDATE"), 2);

  Undo("Undo posted");
  EXPECT_EQ(Committed("select count(*) from STOCKTAKES where STOCKTAKE = 'Undo posted' and PROCESS_STATUS = 'Pending'"),
            1);
  EXPECT_EQ(Committed("select count(*) from TRACKQTYUPDATE t join STOCKTAKES s on s.STOCKTAKEID = t.STOCKTAKEID "
                      "where s.STOCKTAKE = 'Undo posted'"),
            2);
}

}  // namespace
