// The stretch handle on the sales screen in move-and-resize mode, driven by mouse and keys: a drag, a
// nudge, a group, a click passed on to the button below, a lock, and the layout saved to BUTTONS.
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include "pos/entry/tests/ButtonEditFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace entrytest;

// Drives the real sales screen with simulated mouse and key events. Each test selects buttons,
// acts on the handle in its own coordinates, then checks button geometry in the panel's
// coordinates.
class StretchHandleTest : public ButtonEditTest {
protected:
  void SetUp() override {
    ButtonEditTest::SetUp();
    // A visible window, the right tab in front and processed events come before the mode is
    // switched on, because isVisible() holds only when every ancestor is shown too.
    ShowButtons(5, 3);
    Cash->resize(1024, 768);
    Cash->show();
    QApplication::processEvents();
    Cash->PageControl->setCurrentWidget(Cash->TabSheet1);
    QApplication::processEvents();
    Cash->Moveandresize();
    Handle = Cash->StretchHandle1;
  }
  // Borrowed from Cash, so no test deletes it.
  TStretchHandle* Handle = nullptr;
};

TEST_F(StretchHandleTest, ADragMovesTheButtonAndAClickBesideItSavesThePage) {
  EXPECT_TRUE(Cash->Flag_For_Drag);
  EXPECT_TRUE(Cash->Moveandresize2->isChecked());
  EXPECT_TRUE(Cash->Moveandresize3->isChecked());
  QTest::mouseClick(PB(2), Qt::LeftButton);
  ASSERT_EQ(Handle->ChildCount(), 1);
  EXPECT_EQ(Handle->parentWidget(), Cash->T1Panel);
  EXPECT_TRUE(Handle->isVisible());
  // Button 2 stands at (122,1), so its frame starts two pixels earlier and its top lies above the
  // panel at -1.
  EXPECT_EQ(Handle->geometry(), QRect(120, -1, 125, 65));

  // The pointer travels (30,15) and a move lands 2 short: the frame goes from (120,-1) to
  // (148,12), the button from (122,1) to (150,14).
  QTest::mousePress(Handle, Qt::LeftButton, {}, QPoint(50, 30));
  QTest::mouseMove(Handle, QPoint(80, 45));
  // The outline shows where the button will stand.
  EXPECT_EQ(Handle->DragOutline(), QRect(150, 14, 120, 60));
  QTest::mouseRelease(Handle, Qt::LeftButton, {}, QPoint(80, 45));
  EXPECT_EQ(PB(2)->geometry(), QRect(150, 14, 120, 60));
  EXPECT_EQ(Handle->geometry(), QRect(148, 12, 125, 65));
  EXPECT_TRUE(Handle->DragOutline().isNull());
  EXPECT_TRUE(Cash->Edit_Prod_ButtonFlag);
  // Not stored until the page is saved.
  EXPECT_EQ(Stored("BitBtn2", 5)->bounds, QRect(122, 1, 120, 60));

  // A click on the bare panel ends the selection, hides the handle and stores the page, which also
  // clears the edit flag.
  QTest::mouseClick(Cash->T1Panel, Qt::LeftButton, {}, QPoint(590, 770));
  EXPECT_FALSE(Handle->Attached());
  EXPECT_TRUE(Handle->isHidden());
  EXPECT_FALSE(Cash->Edit_Prod_ButtonFlag);
  EXPECT_EQ(Stored("BitBtn2", 5)->bounds, QRect(150, 14, 120, 60));
  // Another till sees it: it was committed.
  QSqlDatabase other = QSqlDatabase::cloneDatabase(Sql(), "other_till");
  ASSERT_TRUE(other.open());
  other.transaction();
  // LEFT is an SQL keyword, hence the quotes around the column name.
  QSqlQuery q = ExecSql(other, "select \"LEFT\", TOP from BUTTONS where NAME = 'BitBtn2' and PAGE = 5");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 150);
  other.rollback();
  other.close();
}

TEST_F(StretchHandleTest, ArrowKeysNudgeTheSelectionByAPixel) {
  QTest::mouseClick(PB(3), Qt::LeftButton);
  ASSERT_EQ(Handle->ChildCount(), 1);
  QApplication::setActiveWindow(Cash.get());
  Handle->setFocus();
  // Keys move by exact pixels, without the drag's 2-pixel loss: three right and one left give +2,
  // two down and one up give +1, so (242,1) becomes (244,2).
  for (int i = 0; i < 3; ++i) QTest::keyClick(Handle, Qt::Key_Right);
  QTest::keyClick(Handle, Qt::Key_Down);
  QTest::keyClick(Handle, Qt::Key_Down);
  QTest::keyClick(Handle, Qt::Key_Up);
  QTest::keyClick(Handle, Qt::Key_Left);
  EXPECT_EQ(PB(3)->geometry(), QRect(244, 2, 120, 60));
  EXPECT_EQ(Handle->geometry(), QRect(242, 0, 125, 65));
  Cash->Savebuttonpositions2Click();
  EXPECT_EQ(Stored("BitBtn3", 5)->bounds, QRect(244, 2, 120, 60));
}

TEST_F(StretchHandleTest, AGroupMovesTogetherAndAClickInsideItsFrameReachesTheButtonBelow) {
  EditPress(PB(1));
  EditPress(PB(3));
  ASSERT_EQ(Handle->ChildCount(), 2);
  EXPECT_EQ(Handle->geometry(), QRect(0, -1, 365, 65));
  // A grip's place means a move when several are selected.
  EXPECT_EQ(entry::TStretchGeometry::Zone({0, 0}, Handle->size(), Handle->ChildCount()), entry::TDragStyle::dsMove);

  // Button 2 lies inside the frame, not in the selection: the click is its own and selects it too.
  QTest::mouseClick(Handle, Qt::LeftButton, {}, QPoint(182, 32));
  ASSERT_EQ(Handle->ChildCount(), 3);
  // The new button is appended, so it comes last although it stands between the other two.
  EXPECT_EQ(Handle->GetChildControl(2), PB(2));

  // The press lands on button 1, so it starts a drag. No move event follows, so the release alone
  // must apply the travel: (12,42) less 2 shifts each button by (10,40).
  QTest::mousePress(Handle, Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseRelease(Handle, Qt::LeftButton, {}, QPoint(32, 62));
  EXPECT_EQ(PB(1)->geometry(), QRect(12, 41, 120, 60));
  EXPECT_EQ(PB(2)->geometry(), QRect(132, 41, 120, 60));
  EXPECT_EQ(PB(3)->geometry(), QRect(252, 41, 120, 60));

  // A button of the other panel starts a selection of its own there.
  EditPress(CB(1));
  EXPECT_EQ(Handle->ChildCount(), 1);
  EXPECT_EQ(Handle->parentWidget(), Cash->MainPanel);
}

TEST_F(StretchHandleTest, ADragReleasedWhereItStartedOrALockedHandleChangesNothing) {
  EditPress(PB(1));
  // Cleared so that the check below sees only what the drag does.
  Cash->Edit_Prod_ButtonFlag = false;
  QTest::mousePress(Handle, Qt::LeftButton, {}, QPoint(60, 30));
  // With no travel the move arithmetic would still shift the button by -2 each way, so this
  // release has to leave the geometry alone.
  QTest::mouseRelease(Handle, Qt::LeftButton, {}, QPoint(60, 30));
  EXPECT_EQ(PB(1)->geometry(), QRect(2, 1, 120, 60));
  EXPECT_FALSE(Cash->Edit_Prod_ButtonFlag);

  Handle->SetLocked(true);
  QTest::mouseMove(Handle, QPoint(60, 30));
  EXPECT_EQ(Handle->CursorId(), entry::crNo);
  QTest::mousePress(Handle, Qt::LeftButton, {}, QPoint(60, 30));
  EXPECT_FALSE(Handle->Dragging());
  QTest::mouseRelease(Handle, Qt::LeftButton, {}, QPoint(60, 30));
  Handle->setFocus();
  QTest::keyClick(Handle, Qt::Key_Right);
  // The lock also covers bounds set from code, not just mouse and keys.
  Handle->SetBounds(50, 50, 100, 100);
  EXPECT_EQ(PB(1)->geometry(), QRect(2, 1, 120, 60));
  EXPECT_FALSE(Cash->Edit_Prod_ButtonFlag);

  EXPECT_THROW(Handle->Attach(Cash.get()), EBadChild);
  // The refused control leaves the existing selection as it was.
  EXPECT_EQ(Handle->ChildCount(), 1);
}

TEST_F(StretchHandleTest, TheBottomRightGripPulledFarLeavesAButtonOfNoSize) {
  EditPress(PB(2));
  // Hovering already picks the grip, before any press.
  QTest::mouseMove(Handle, QPoint(122, 61));
  EXPECT_EQ(Handle->DragStyle(), entry::TDragStyle::dsSizeBottomRight);
  QTest::mousePress(Handle, Qt::LeftButton, {}, QPoint(122, 61));
  QTest::mouseRelease(Handle, Qt::LeftButton, {}, QPoint(-400, -400));
  // The frame stops at its 5-pixel floor, and a button is 5 smaller than its frame each way, which
  // leaves 0 by 0.
  EXPECT_EQ(Handle->size(), QSize(5, 5));
  EXPECT_EQ(PB(2)->size(), QSize(0, 0));
}

TEST_F(StretchHandleTest, TheEditorWithTheStretchHandleReadsWell) {
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  Cash->hide();
  Cash->setScreen(screen);
  Cash->setGeometry(screen->availableGeometry());
  Cash->show();
  ShowButtons(5, 12);
  QApplication::processEvents();
  EditPress(PB(7));
  QApplication::processEvents();
  // Without a visible handle the screenshot would not show what it is taken for.
  ASSERT_TRUE(Handle->isVisible());
  testsupport::Screenshot(*Cash, "button-layout-editor");
}

}  // namespace
