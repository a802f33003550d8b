#pragma once
// The stretch handle of the button layout editor: a transparent frame over the selected buttons of one
// panel. Dragging inside it moves them, dragging a grip of a single button resizes it, the arrow keys nudge
// them by a pixel. A click beside the selection is passed on to the button (or panel) below.

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <functional>

#include "platform/Exception.h"
#include "pos/entry/StretchGeometry.h"

class QRubberBand;

class EBadChild : public platform::Exception {
public:
  using platform::Exception::Exception;
};

class TStretchHandle : public QWidget {
  Q_OBJECT
public:
  explicit TStretchHandle(QWidget* AOwner = nullptr);
  ~TStretchHandle() override;

  void Attach(QWidget* ChildControl);
  void Detach();
  void ReleaseChild(QWidget* ChildControl);
  int IndexOf(QWidget* ChildControl) const;
  QWidget* GetChildControl(int idx) const;
  void BringToFront();
  void SendToBack();
  // Moves the handle and every attached control by the same deltas; nothing while locked.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  void SetColors(const QColor& Color1, const QColor& Color2);

  bool Attached() const { return !FChildList.isEmpty(); }
  int ChildCount() const { return int(FChildList.size()); }
  bool Locked() const { return FLocked; }
  void SetLocked(bool locked) { FLocked = locked; }
  int GridX() const { return FGridX; }
  int GridY() const { return FGridY; }
  void SetGridX(int step) { FGridX = std::clamp(step, 1, 32); }
  void SetGridY(int step) { FGridY = std::clamp(step, 1, 32); }
  bool SnapToGrid() const { return FGridX > 1 || FGridY > 1; }
  void SetSnapToGrid(bool on) { FGridX = FGridY = on ? 8 : 1; }
  QColor PrimaryColor() const { return FPrimaryColor; }
  QColor SecondaryColor() const { return FSecondaryColor; }
  entry::TDragStyle DragStyle() const { return FDragStyle; }
  bool Dragging() const { return FDragging; }
  // The outline shown while dragging (the area the controls will take); empty when none.
  QRect DragOutline() const;
  // The cursor number of the last hover test.
  entry::TCursorId CursorId() const { return FCursor; }

  // After a drag or nudge moved the selection.
  std::function<void()> OnMoved;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

private:
  QList<QRect> ChildRects() const;
  void StartDrag(const QPoint& p);
  void ShowOutline(const QRect& frame);
  void HideOutline();
  // A click that is not the handle's own goes to the button (or panel) under it.
  void PassOn(QMouseEvent* event);
  void Reframe();
  void ApplyCursor(entry::TCursorId id);

  QPoint FDragOffset;
  entry::TDragStyle FDragStyle = entry::TDragStyle::dsMove;
  bool FDragging = false;
  QRect FDragRect;
  bool FLocked = false;
  QColor FPrimaryColor{Qt::black};
  QColor FSecondaryColor{128, 128, 128};
  int FGridX = 1;
  int FGridY = 1;
  QList<QPointer<QWidget>> FChildList;
  entry::TCursorId FCursor = entry::crDefault;
  QPointer<QRubberBand> fBand;  // owned by the panel
  bool fGrabbed = false;
};
