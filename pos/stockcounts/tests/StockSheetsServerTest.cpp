// Stock sheets through a Firebird server: a sheet started while the server is gone, a row posted while it
// is gone, and two tills starting a sheet of one name at once.
#include <QtCore/QThread>
#include <atomic>

#include "pos/stockcounts/tests/SheetFixture.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

using namespace sheettest;

class StockSheetsServerTest : public SheetTest {
protected:
  void SetUp() override {
    SheetTest::SetUp();
    Header({1, "Monday count"});
    Line({10, 1, 1, 5, 5.0, 0.0});
    Commit();
  }
  int Committed(const QString& sql) { return CommittedAt(Path, sql); }
  QString Path;
};

TEST_F(StockSheetsServerTest, ASheetStartedOrARowPostedWhileTheServerIsGoneIsSaidAndCanBeDoneAgain) {
  auto server = MoveToPrivateServer();
  Path = server->ServerPath(DbPath);
  TfrmStockTake& s = Open(1);
  stockcounts::TSheetLineList& list = Lines();
  const int row = list.RowOfLine(10);
  ASSERT_TRUE(list.SetValue(row, "COUNT_1", 3));

  server->Kill();
  Dialogs->ExpectMessage("The line was not changed.");
  EXPECT_FALSE(list.Post(row));
  EXPECT_TRUE(list.Editing(row));
  EXPECT_DOUBLE_EQ(list.Number(row, "QUANTITYTOTAL"), 5);
  // The new sheet first saves the one in hand, whose row still cannot be posted.
  Dialogs->ExpectMessage("The line was not changed.");
  Dialogs->ExpectInput("Enter name", "Shelf 2");
  Dialogs->ExpectInput("Note", std::nullopt);
  Dialogs->ExpectMessage("The stock sheet could not be made; nothing was stored.");
  EXPECT_NO_THROW(s.StartNewSheet({}, false));
  server->Restart();

  EXPECT_EQ(Committed("select count(*) from STOCKTAKES"), 1);
  // Once the server answers the same work goes through.
  EXPECT_TRUE(list.Post(row));
  EXPECT_DOUBLE_EQ(list.Number(row, "QUANTITYTOTAL"), 3);
  EXPECT_EQ(Committed("select COUNT_1 from TRACKQTYUPDATE where TRACKQTYID = 10"), 3);
  Dialogs->ExpectInput("Enter name", "Shelf 2");
  Dialogs->ExpectInput("Note", std::nullopt);
  s.StartNewSheet({}, false);
  EXPECT_EQ(Committed("select count(*) from STOCKTAKES where STOCKTAKE = 'Shelf 2'"), 1);
  EXPECT_EQ(s.cbStockNameBox->currentText(), "Shelf 2");
}

TEST_F(StockSheetsServerTest, TwoTillsStartingOneNameAtOnceGetOneSheet) {
  auto server = MoveToPrivateServer();
  Path = server->ServerPath(DbPath);
  TfrmStockTake& s = MakeScreen();

  // The other till makes the sheet and holds it uncommitted for a while, on a thread of its own.
  std::atomic<bool> held{false};
  std::atomic<int> theirs{0};
  std::unique_ptr<QThread> other(QThread::create([&] {
    auto till = testsupport::OpenTill(Path);
    till->MainTransaction.StartTransaction();
    stock::TStockServices services(till->QueltoDBConnection, till->MainTransaction);
    theirs = services.Get_StockTake_ID({"qtyStockTake", "Pending", "Night count", "MAIN STORE", "", "", "", false}, -1);
    held = true;
    QThread::msleep(400);
    till->MainTransaction.Commit();
  }));
  other->start();
  while (!held) QThread::msleep(5);
  const auto mine = s.AskAndCreateSheet(false, "Night count", "MAIN STORE", {}, {}, {}, true, -1);
  other->wait();
  ASSERT_TRUE(mine.Made);
  EXPECT_EQ(mine.ID, theirs.load());
  EXPECT_EQ(Committed("select count(*) from STOCKTAKES where STOCKTAKE = 'Night count'"), 1);
}

}  // namespace
