// The Stock Movement screen through a Firebird server of the test's own: a summary and a re-calculation
// while the server is gone are said, change nothing and go through once it answers.
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>

#include "pos/stockcounts/StockReconU.h"
#include "pos/stockcounts/tests/ReconFixture.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace {

using namespace recontest;

class StockReconServerTest : public ReconTest {
protected:
  void SetUp() override {
    ReconTest::SetUp();
    Add({7, "Fig", 10});
    Sheet(40, "Fig count", "qtyStockTake", At(11, 9));
    SheetLine(401, 40, 7, "Fig", 10, 0, 10, At(11, 9));
    Sheet(41, "Fig recount", "qtyStockTake", At(13, 9));
    // The recount stores 9 as the old quantity although the count before it left 10. That gap of
    // one is what a successful re-calculation changes, from 9 to 10.
    SheetLine(411, 41, 7, "Fig", 8, 9, -1, At(13, 9));
    Commit();
    Server = MoveToPrivateServer();
  }
  // Reads through the server path as another till would, so it sees only what was committed, not
  // what the screen still holds.
  QVariant Committed(const QString& sql) { return stocktest::CommittedOn(Server->ServerPath(DbPath), sql); }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  testsupport::ScopedDialogs Dialogs;
};

TEST_F(StockReconServerTest, WorkWhileTheServerIsGoneIsSaidChangesNothingAndGoesThroughLater) {
  TfrmStockRecon s;
  s.ResetMovementPeriod();
  s.dp_Start->setDate(QDate(2026, 3, 1));
  s.cbOpenBalance->setCurrentIndex(s.cbOpenBalance->findData(40));
  ASSERT_TRUE(s.RunMovementSummary());
  s.edtMoveForPeriod->setText("Fig");
  s.RunMovementDetail();
  // The detail is loaded once, while the server answers; both re-calculations below work from it
  // without running it again.
  ASSERT_EQ(s.DetailRows.RecordCount(), 2);

  Server->Kill();
  Dialogs->ExpectMessage("The stock movement could not be read.");
  EXPECT_FALSE(s.RunMovementSummary());
  // A failed run must leave the earlier result in place: the one Fig row, not an emptied list.
  EXPECT_EQ(s.SummaryRows.RecordCount(), 1) << "the summary stays as it was";
  Dialogs->ExpectMessage("The movement could not be re-calculated; nothing was changed.");
  EXPECT_NO_THROW(s.ReCalculateMovement());
  EXPECT_EQ(Dialogs->Pending(), 0u);

  Server->Restart();
  // Read before the second attempt, this shows that the failed one stored nothing.
  EXPECT_DOUBLE_EQ(Committed("select QTYOLD from TRACKQTYUPDATE where TRACKQTYID = 411").toDouble(), 9);
  // The same screen is used again without being reopened, so it must recover its connection by
  // itself after the restart.
  s.ReCalculateMovement();
  EXPECT_DOUBLE_EQ(Committed("select QTYOLD from TRACKQTYUPDATE where TRACKQTYID = 411").toDouble(), 10);
  EXPECT_TRUE(s.RunMovementSummary());
}

}  // namespace
