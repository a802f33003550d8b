/*
 * Works out, from plain rectangles and pointer positions, the frame around the selected buttons
 * and what a drag does to it and to them. The functions keep no state, so the caller carries the
 * frame and the drag's starting offset from one call to the next. A drag runs from Zone, which
 * turns the pointer into a drag style, through Dragged, which gives the new frame, to Follow,
 * which passes the frame's change on to a button. The same two margins go into building the frame
 * and into snapping it, so they have to change together.
 */
#include "pos/entry/StretchGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace entry {

namespace {

// Snaps down to the grid step; integer division truncates toward zero as the layout always has.
int Snap(int v, int step) { return step <= 1 ? v : step * (v / step); }

}  // namespace

// Both margins go into the size: a button at 10, 10 of 100 by 50 gets a frame at 8, 8 of 105 by
// 55.
QRect TStretchGeometry::FrameOf(const QRect& control) {
  return QRect(control.left() - kInset, control.top() - kInset, control.width() + kInset + kOutset,
               control.height() + kInset + kOutset);
}

// Takes the outset off the old frame before comparing and adds it once at the end, otherwise the
// frame would widen with each button. A frame from 8 with width 105 and a button at 120 of width
// 100 give right edges 110 and 220, so the new width is 220 - 8 + 3 = 215.
QRect TStretchGeometry::Grow(const QRect& frame, const QRect& control) {
  const int left = std::min(frame.left(), control.left() - kInset);
  const int top = std::min(frame.top(), control.top() - kInset);
  const int right = std::max(frame.left() + frame.width() - kOutset, control.left() + control.width());
  const int bottom = std::max(frame.top() + frame.height() - kOutset, control.top() + control.height());
  return QRect(left, top, right - left + kOutset, bottom - top + kOutset);
}

QRect TStretchGeometry::FrameOf(const QList<QRect>& controls) {
  if (controls.isEmpty()) return {};
  // Starts from the first button because growing an empty rectangle would pull the frame to the
  // panel's origin.
  QRect frame = FrameOf(controls.first());
  for (qsizetype i = 1; i < controls.size(); ++i) frame = Grow(frame, controls[i]);
  return frame;
}

TDragStyle TStretchGeometry::Zone(const QPoint& p, const QSize& size, int childCount, TCursorId* cursor) {
  TDragStyle style = TDragStyle::dsMove;
  TCursorId shape = crDefault;
  if (childCount == 1) {
    const int x = p.x(), y = p.y(), w = size.width(), h = size.height();
    const auto near = [](int a, int b) { return std::abs(a - b) < 5; };
    // Halving as a floating-point number keeps the zone even on odd sizes: with a width of 105 the
    // middle is 52.5, and x from 50 to 55 counts.
    const auto mid = [](int a, int extent) { return std::fabs(a - extent / 2.0) < 3.0; };
    // Later tests win over earlier ones.
    if (near(x, 0) && near(y, 0)) style = TDragStyle::dsSizeTopLeft, shape = crSizeNWSE;
    if (near(x, w) && near(y, h)) style = TDragStyle::dsSizeBottomRight, shape = crSizeNWSE;
    if (near(x, w) && near(y, 0)) style = TDragStyle::dsSizeTopRight, shape = crSizeNESW;
    if (near(x, 0) && near(y, h)) style = TDragStyle::dsSizeBottomLeft, shape = crSizeNESW;
    // On a small frame the middle of an edge overlaps its corners and wins: with a width of 10, x
    // = 4 is near the left corner and also mid-edge.
    if (mid(x, w) && near(y, 0)) style = TDragStyle::dsSizeTop, shape = crSizeNS;
    if (mid(x, w) && near(y, h)) style = TDragStyle::dsSizeBottom, shape = crSizeNS;
    if (mid(y, h) && near(x, 0)) style = TDragStyle::dsSizeLeft, shape = crSizeWE;
    if (mid(y, h) && near(x, w)) style = TDragStyle::dsSizeRight, shape = crSizeWE;
  }
  if (cursor) *cursor = shape;
  return style;
}

// Tests the buttons one by one instead of their common frame, so a point in a wide gap between two
// selected buttons is not on the selection.
bool TStretchGeometry::OnSelection(const QPoint& panelPoint, const QList<QRect>& controls) {
  for (const QRect& c : controls) {
    const QRect grown = c.adjusted(-kInset, -kInset, kInset, kInset);
    if (grown.contains(panelPoint)) return true;
  }
  return false;
}

// The limits are the panel's edges expressed in frame coordinates: with the frame at 48, an x of
// -60 becomes -48, which is panel position 0.
QPoint TStretchGeometry::Clamp(const QPoint& p, const QRect& frame, const QSize& panel) {
  int x = p.x(), y = p.y();
  if (frame.left() + x < 0) x = -frame.left();
  if (frame.top() + y < 0) y = -frame.top();
  if (frame.left() + x > panel.width()) x = panel.width() - frame.left();
  if (frame.top() + y > panel.height()) y = panel.height() - frame.top();
  return {x, y};
}

QRect TStretchGeometry::Dragged(TDragStyle style, const QRect& frame, const QPoint& offset, const QPoint& p,
                                int gridX, int gridY) {
  const int L = frame.left(), T = frame.top(), W = frame.width(), H = frame.height();
  const int dX = p.x() - offset.x(), dY = p.y() - offset.y();
  // Snaps first and takes the inset off afterwards, so that the button and not its frame lands on
  // the grid: frame left 38, dX 15 and step 10 give 50 - 2 = 48, and the button inside stands at
  // 50.
  const int movedLeft = Snap(L + dX, gridX) - kInset;
  const int movedTop = Snap(T + dY, gridY) - kInset;
  const int pulledWidth = Snap(W + dX, gridX) - kOutset;
  const int pulledHeight = Snap(H + dY, gridY) - kOutset;
  int l = L, t = T, w = W, h = H;
  switch (style) {
    case TDragStyle::dsMove:
      l = movedLeft, t = movedTop;
      break;
    case TDragStyle::dsSizeTopLeft:
      // What the left or top edge moves is taken from the size, so the opposite edge stays where
      // it was.
      l = movedLeft, t = movedTop, w = W - (l - L), h = H - (t - T);
      break;
    case TDragStyle::dsSizeTopRight:
      t = movedTop, w = pulledWidth, h = H - (t - T);
      break;
    case TDragStyle::dsSizeBottomLeft:
      l = movedLeft, w = W - (l - L), h = pulledHeight;
      break;
    case TDragStyle::dsSizeBottomRight:
      w = pulledWidth, h = pulledHeight;
      break;
    case TDragStyle::dsSizeTop:
      t = movedTop, h = H - (t - T);
      break;
    case TDragStyle::dsSizeLeft:
      l = movedLeft, w = W - (l - L);
      break;
    case TDragStyle::dsSizeBottom:
      h = pulledHeight;
      break;
    case TDragStyle::dsSizeRight:
      w = pulledWidth;
      break;
  }
  // A pull past the opposite edge would give a negative size; the minimum is applied last and
  // covers all styles.
  return QRect(l, t, std::max(w, kMinSize), std::max(h, kMinSize));
}

// The margins cancel out in the differences, so the button keeps its distance to the frame.
QRect TStretchGeometry::Follow(const QRect& control, const QRect& from, const QRect& to) {
  return QRect(control.left() + to.left() - from.left(), control.top() + to.top() - from.top(),
               control.width() + to.width() - from.width(), control.height() + to.height() - from.height());
}

QList<QRect> TStretchGeometry::Grips(const QRect& control, const QRect& frame, bool single) {
  const int left = control.left() - frame.left() - kInset;
  const int top = control.top() - frame.top() - kInset;
  const int right = control.left() - frame.left() + control.width() + kInset;
  const int bottom = control.top() - frame.top() + control.height() + kInset;
  // For a single button of width 100 in its own frame, left is 0 and right is 104, so the
  // right-hand grips cover 99 to 103.
  QList<QRect> grips{QRect(left, top, 5, 5), QRect(right - 5, top, 5, 5), QRect(right - 5, bottom - 5, 5, 5),
                     QRect(left, bottom - 5, 5, 5)};
  if (single) {
    const int mx = left + (right - left) / 2;
    const int my = top + (bottom - top) / 2;
    grips << QRect(mx - 2, top, 5, 5) << QRect(mx - 2, bottom - 5, 5, 5) << QRect(left, my - 2, 5, 5)
          << QRect(right - 5, my - 2, 5, 5);
  }
  return grips;
}

}  // namespace entry
