#pragma once
// The arithmetic of the button layout editor's stretch handle, without a screen: the frame around the
// selected buttons, the grips under the pointer, where a drag puts the frame and what that does to each
// button. All rectangles are left, top, width, height in the panel's coordinates unless said otherwise.

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>

namespace entry {

enum class TDragStyle {
  dsMove,
  dsSizeTopLeft,
  dsSizeTopRight,
  dsSizeBottomLeft,
  dsSizeBottomRight,
  dsSizeTop,
  dsSizeLeft,
  dsSizeBottom,
  dsSizeRight,
};

// The class library's cursor numbers the zones show.
enum TCursorId { crDefault = 0, crSizeNWSE = -8, crSizeNESW = -6, crSizeNS = -7, crSizeWE = -9, crDrag = -12,
                 crNo = -13 };

class TStretchGeometry {
public:
  // The frame stands 2 pixels off a button's left and top and 3 off its right and bottom.
  static constexpr int kInset = 2;
  static constexpr int kOutset = 3;
  // The frame never gets smaller than this.
  static constexpr int kMinSize = 5;

  // The frame of one button.
  static QRect FrameOf(const QRect& control);
  // The frame grown to take in one more button.
  static QRect Grow(const QRect& frame, const QRect& control);
  // The frame of several buttons (what attaching them one by one gives); empty for none.
  static QRect FrameOf(const QList<QRect>& controls);

  // The grip under pointer `p` (in the frame's own coordinates) of a frame of `size`, and its cursor. Only
  // a single button can be resized; with several every pointer means a move.
  static TDragStyle Zone(const QPoint& p, const QSize& size, int childCount, TCursorId* cursor = nullptr);

  // Whether the panel point lies on a selected button or within 2 pixels of one.
  static bool OnSelection(const QPoint& panelPoint, const QList<QRect>& controls);

  // The pointer (frame coordinates) held inside the panel.
  static QPoint Clamp(const QPoint& p, const QRect& frame, const QSize& panel);

  // Where a drag of `style` from `offset` to `p` (frame coordinates) puts the frame, snapped to the grid
  // steps and never below 5 by 5.
  static QRect Dragged(TDragStyle style, const QRect& frame, const QPoint& offset, const QPoint& p, int gridX,
                       int gridY);

  // A button's bounds once its frame moved from `from` to `to`: shifted and sized by the same deltas.
  static QRect Follow(const QRect& control, const QRect& from, const QRect& to);

  // The four corner grips of a button and, for a single button, the four mid-edge grips (frame coordinates).
  static QList<QRect> Grips(const QRect& control, const QRect& frame, bool single);
};

}  // namespace entry
