// The stretch handle's arithmetic without a screen: frames, grips under the pointer, drag bounds with
// snapping and the 5-pixel floor, the pointer held inside the panel, and what a drag does to a button.
#include <gtest/gtest.h>

#include "pos/entry/StretchGeometry.h"

namespace {

using entry::TDragStyle;
using entry::TStretchGeometry;

std::string Text(const QRect& r) {
  return QString("(%1,%2 %3x%4)").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height()).toStdString();
}

TEST(StretchGeometry, FramesReachTwoPixelsBeforeAndThreeAfterTheirButtons) {
  const QRect a(10, 20, 120, 60), b(200, 10, 50, 50);
  EXPECT_EQ(Text(TStretchGeometry::FrameOf(a)), "(8,18 125x65)");
  // Growing by a second button gives the frame of both, the same as framing them together.
  const QRect both = TStretchGeometry::Grow(TStretchGeometry::FrameOf(a), b);
  EXPECT_EQ(Text(both), "(8,8 245x75)");
  EXPECT_EQ(TStretchGeometry::FrameOf(QList<QRect>{a, b}), both);
  EXPECT_EQ(TStretchGeometry::FrameOf(QList<QRect>{b, a}), both);
  EXPECT_TRUE(TStretchGeometry::FrameOf(QList<QRect>{}).isNull());
}

TEST(StretchGeometry, GripsUnderThePointerOfASingleButton) {
  const QSize frame(125, 65);
  const struct {
    QPoint at;
    int children;
    TDragStyle style;
    entry::TCursorId cursor;
  } cases[] = {
      {{0, 0}, 1, TDragStyle::dsSizeTopLeft, entry::crSizeNWSE},
      {{3, 4}, 1, TDragStyle::dsSizeTopLeft, entry::crSizeNWSE},
      {{125, 65}, 1, TDragStyle::dsSizeBottomRight, entry::crSizeNWSE},
      {{124, 1}, 1, TDragStyle::dsSizeTopRight, entry::crSizeNESW},
      {{1, 63}, 1, TDragStyle::dsSizeBottomLeft, entry::crSizeNESW},
      {{62, 0}, 1, TDragStyle::dsSizeTop, entry::crSizeNS},
      {{64, 64}, 1, TDragStyle::dsSizeBottom, entry::crSizeNS},
      {{0, 32}, 1, TDragStyle::dsSizeLeft, entry::crSizeWE},
      {{123, 34}, 1, TDragStyle::dsSizeRight, entry::crSizeWE},
      {{65, 0}, 1, TDragStyle::dsSizeTop, entry::crSizeNS},  // 2.5 off the middle is still within
      {{66, 0}, 1, TDragStyle::dsMove, entry::crDefault},
      {{60, 30}, 1, TDragStyle::dsMove, entry::crDefault},
      {{5, 5}, 1, TDragStyle::dsMove, entry::crDefault},
      // Several buttons: every pointer moves.
      {{0, 0}, 2, TDragStyle::dsMove, entry::crDefault},
      {{125, 32}, 3, TDragStyle::dsMove, entry::crDefault},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("(%1,%2) of %3").arg(c.at.x()).arg(c.at.y()).arg(c.children).toStdString());
    entry::TCursorId cursor = entry::crNo;
    EXPECT_EQ(TStretchGeometry::Zone(c.at, frame, c.children, &cursor), c.style);
    EXPECT_EQ(cursor, c.cursor);
  }
  // On a frame too small for separate zones the later tests win.
  EXPECT_EQ(TStretchGeometry::Zone({2, 2}, {5, 5}, 1), TDragStyle::dsSizeRight);
}

TEST(StretchGeometry, DragBoundsPerGripWithSnapAndFloor) {
  const QRect frame(8, 18, 125, 65);
  const QPoint offset(50, 30);
  const struct {
    TDragStyle style;
    QPoint to;
    int grid;
    const char* bounds;
  } cases[] = {
      // A move lands 2 pixels short of the pointer's travel; an edge pulled ends 3 short.
      {TDragStyle::dsMove, {60, 45}, 1, "(16,31 125x65)"},
      {TDragStyle::dsSizeTopLeft, {60, 45}, 1, "(16,31 117x52)"},
      {TDragStyle::dsSizeTopRight, {60, 45}, 1, "(8,31 132x52)"},
      {TDragStyle::dsSizeBottomLeft, {60, 45}, 1, "(16,18 117x77)"},
      {TDragStyle::dsSizeBottomRight, {60, 45}, 1, "(8,18 132x77)"},
      {TDragStyle::dsSizeTop, {60, 45}, 1, "(8,31 125x52)"},
      {TDragStyle::dsSizeLeft, {60, 45}, 1, "(16,18 117x65)"},
      {TDragStyle::dsSizeBottom, {60, 45}, 1, "(8,18 125x77)"},
      {TDragStyle::dsSizeRight, {60, 45}, 1, "(8,18 132x65)"},
      // Steps of 8: the new left is a multiple of 8 minus 2; snapping truncates toward zero.
      {TDragStyle::dsMove, {60, 45}, 8, "(14,30 125x65)"},
      {TDragStyle::dsMove, {37, 30}, 8, "(-2,14 125x65)"},
      {TDragStyle::dsSizeBottomRight, {60, 45}, 8, "(8,18 125x77)"},
      // Never below 5 by 5.
      {TDragStyle::dsSizeBottomRight, {-500, -500}, 1, "(8,18 5x5)"},
      {TDragStyle::dsSizeTopLeft, {500, 500}, 1, "(456,486 5x5)"},
      // Released where it started: the same frame, less the move's 2 pixels.
      {TDragStyle::dsSizeRight, {50, 30}, 1, "(8,18 122x65)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("style %1 to (%2,%3) grid %4")
                     .arg(int(c.style)).arg(c.to.x()).arg(c.to.y()).arg(c.grid).toStdString());
    EXPECT_EQ(Text(TStretchGeometry::Dragged(c.style, frame, offset, c.to, c.grid, c.grid)), c.bounds);
  }
}

TEST(StretchGeometry, ButtonsFollowTheirFrameAndThePointerStaysInThePanel) {
  const QRect button(10, 20, 120, 60);
  const QRect frame = TStretchGeometry::FrameOf(button);
  EXPECT_EQ(Text(TStretchGeometry::Follow(button, frame, QRect(16, 31, 132, 77))), "(18,33 127x72)");
  // The bottom-right grip dragged far up and left leaves the button without width or height.
  EXPECT_EQ(Text(TStretchGeometry::Follow(button, frame, QRect(8, 18, 5, 5))), "(10,20 0x0)");

  const struct {
    QPoint p;
    QPoint held;
  } pointers[] = {
      {{-20, -30}, {-8, -18}}, {{700, 900}, {592, 762}}, {{40, 40}, {40, 40}}, {{592, -18}, {592, -18}}};
  for (const auto& c : pointers) {
    SCOPED_TRACE(QString("(%1,%2)").arg(c.p.x()).arg(c.p.y()).toStdString());
    EXPECT_EQ(TStretchGeometry::Clamp(c.p, frame, QSize(600, 780)), c.held);
  }
}

TEST(StretchGeometry, OnlyPointsOnOrBesideASelectedButtonBelongToTheSelection) {
  const QList<QRect> selected{QRect(10, 20, 120, 60), QRect(250, 20, 120, 60)};
  const struct {
    QPoint at;
    bool on;
  } cases[] = {{{8, 18}, true},    {{7, 18}, false}, {{131, 50}, true}, {{132, 50}, false},
               {{190, 50}, false},  // between them: inside the group's frame, not on a button
               {{248, 81}, true},  {{300, 82}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("(%1,%2)").arg(c.at.x()).arg(c.at.y()).toStdString());
    EXPECT_EQ(TStretchGeometry::OnSelection(c.at, selected), c.on);
  }
}

TEST(StretchGeometry, GripsStandAtTheCornersAndForOneButtonMidEdge) {
  const QRect button(10, 20, 120, 60);
  const QRect frame = TStretchGeometry::FrameOf(button);
  const QList<QRect> single = TStretchGeometry::Grips(button, frame, true);
  ASSERT_EQ(single.size(), 8);
  EXPECT_EQ(single[0], QRect(0, 0, 5, 5));
  EXPECT_EQ(single[2], QRect(119, 59, 5, 5));
  EXPECT_EQ(single[4], QRect(60, 0, 5, 5));   // top middle, flush with the edge
  EXPECT_EQ(single[7], QRect(119, 30, 5, 5));  // right middle
  EXPECT_EQ(TStretchGeometry::Grips(button, frame, false).size(), 4);
}

}  // namespace
