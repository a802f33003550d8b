/*
 * Lays a frame over the selected controls of one panel and turns mouse and key input into new
 * bounds for them. Attach builds the selection; a move without the left button picks the drag
 * style, a move with it shows only an outline, and the release hands the final frame to SetBounds,
 * which the arrow keys call too. The handle's own geometry, in panel coordinates, is the base for
 * these steps, so it has to stay in step with the controls.
 */
#include "pos/entry/Handles.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QRubberBand>

using entry::TDragStyle;
using entry::TStretchGeometry;

TStretchHandle::TStretchHandle(QWidget* AOwner) : QWidget(AOwner) {
  setObjectName("StretchHandle1");
  resize(24, 24);
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt reports moves only while a button is down, and the hover branch of
  // mouseMoveEvent would not run.
  setMouseTracking(true);
  setEnabled(false);
  hide();
}

TStretchHandle::~TStretchHandle() {
  if (fGrabbed) releaseMouse();
}

QList<QRect> TStretchHandle::ChildRects() const {
  QList<QRect> rects;
  // The list holds QPointers, so a control deleted elsewhere reads as null and is left out.
  for (const QPointer<QWidget>& c : FChildList)
    if (c) rects << c->geometry();
  return rects;
}

void TStretchHandle::Attach(QWidget* ChildControl) {
  if (ChildControl && ChildControl->isWindow()) throw EBadChild("Handles can not be attached to a Form!");
  if (!ChildControl || IndexOf(ChildControl) >= 0) return;
  // All rectangles are in one panel's coordinates, so a control from another panel drops the old
  // selection first; Detach also lifts the lock.
  if (!FChildList.isEmpty() && ChildControl->parentWidget() != parentWidget()) Detach();
  if (FChildList.isEmpty()) {
    if (parentWidget() != ChildControl->parentWidget()) setParent(ChildControl->parentWidget());
    FDragRect = QRect();
    setEnabled(true);
    show();
    setGeometry(TStretchGeometry::FrameOf(ChildControl->geometry()));
  } else {
    setGeometry(TStretchGeometry::Grow(geometry(), ChildControl->geometry()));
  }
  FChildList << ChildControl;
  FDragStyle = TDragStyle::dsMove;
  raise();
  // With the grab, a left button that is already down can go straight on into a drag, which
  // mouseMoveEvent starts. fGrabbed keeps each release paired with a grab.
  if (isVisible() && !fGrabbed) {
    grabMouse();
    fGrabbed = true;
  }
  if (isVisible() && isEnabled()) setFocus(Qt::OtherFocusReason);
  update();
}

void TStretchHandle::Detach() {
  FChildList.clear();
  FLocked = false;
  if (fGrabbed) releaseMouse();
  fGrabbed = false;
  FDragging = false;
  HideOutline();
  resize(24, 24);
  setEnabled(false);
  hide();
  // The handle stays a child of its panel (the sales screen owns it), only unseen.
}

void TStretchHandle::ReleaseChild(QWidget* ChildControl) {
  const int i = IndexOf(ChildControl);
  if (i >= 0) FChildList.removeAt(i);
  if (FChildList.isEmpty()) {
    // Detach shrinks the handle to 24 x 24; releasing the last control keeps the former size
    // instead.
    const QSize keep = size();
    Detach();
    resize(keep);
    return;
  }
  Reframe();
}

void TStretchHandle::Reframe() {
  const QList<QRect> rects = ChildRects();
  if (!rects.isEmpty()) setGeometry(TStretchGeometry::FrameOf(rects));
  update();
}

int TStretchHandle::IndexOf(QWidget* ChildControl) const {
  for (int i = 0; i < FChildList.size(); ++i)
    if (FChildList[i] == ChildControl) return i;
  return -1;
}

QWidget* TStretchHandle::GetChildControl(int idx) const {
  if (FChildList.isEmpty() || idx < 0 || idx >= FChildList.size()) return nullptr;
  return FChildList[idx];
}

void TStretchHandle::BringToFront() {
  if (!Attached() || FLocked) return;
  // Raised in list order, so the control attached last ends uppermost; the handle goes above them
  // to keep receiving the mouse.
  for (const QPointer<QWidget>& c : FChildList)
    if (c) c->raise();
  raise();
  if (isVisible() && isEnabled()) setFocus(Qt::OtherFocusReason);
}

void TStretchHandle::SendToBack() {
  if (!Attached() || FLocked) return;
  for (const QPointer<QWidget>& c : FChildList)
    if (c) c->lower();
  raise();
  if (isVisible() && isEnabled()) setFocus(Qt::OtherFocusReason);
}

void TStretchHandle::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (FLocked) return;
  // Must be read before the handle moves, as Follow works from the old and new frames together.
  // Equal frames return early, so a drag that snaps back to its start does not call OnMoved.
  const QRect from = geometry();
  const QRect to(ALeft, ATop, AWidth, AHeight);
  if (from == to) return;
  for (const QPointer<QWidget>& c : FChildList)
    if (c) c->setGeometry(TStretchGeometry::Follow(c->geometry(), from, to));
  setGeometry(to);
  update();
  if (OnMoved) OnMoved();
}

void TStretchHandle::SetColors(const QColor& Color1, const QColor& Color2) {
  FPrimaryColor = Color1;
  FSecondaryColor = Color2;
  update();
}

QRect TStretchHandle::DragOutline() const {
  if (FDragRect.isNull()) return {};
  // FDragRect is a handle frame; taking off kInset at the left and top and kOutset at the right
  // and bottom leaves the area of the controls.
  return QRect(FDragRect.left() + TStretchGeometry::kInset, FDragRect.top() + TStretchGeometry::kInset,
               FDragRect.width() - TStretchGeometry::kInset - TStretchGeometry::kOutset,
               FDragRect.height() - TStretchGeometry::kInset - TStretchGeometry::kOutset);
}

void TStretchHandle::ShowOutline(const QRect& frame) {
  FDragRect = frame;
  if (!parentWidget()) return;
  if (!fBand) fBand = new QRubberBand(QRubberBand::Rectangle, parentWidget());
  if (fBand->parentWidget() != parentWidget()) fBand->setParent(parentWidget());
  fBand->setGeometry(DragOutline());
  fBand->show();
  fBand->raise();
  raise();
}

void TStretchHandle::HideOutline() {
  FDragRect = QRect();
  if (fBand) fBand->hide();
}

void TStretchHandle::ApplyCursor(entry::TCursorId id) {
  FCursor = id;
  switch (id) {
    case entry::crSizeNWSE: setCursor(Qt::SizeFDiagCursor); break;
    case entry::crSizeNESW: setCursor(Qt::SizeBDiagCursor); break;
    case entry::crSizeNS: setCursor(Qt::SizeVerCursor); break;
    case entry::crSizeWE: setCursor(Qt::SizeHorCursor); break;
    case entry::crDrag: setCursor(Qt::ClosedHandCursor); break;
    case entry::crNo: setCursor(Qt::ForbiddenCursor); break;
    default: unsetCursor(); break;
  }
}

void TStretchHandle::paintEvent(QPaintEvent*) {
  if (!Attached()) return;
  QPainter painter(this);
  const bool single = ChildCount() == 1;
  const QColor brush = single ? FPrimaryColor : FSecondaryColor;
  for (const QRect& c : ChildRects())
    for (const QRect& grip : TStretchGeometry::Grips(c, geometry(), single)) painter.fillRect(grip, brush);
}

void TStretchHandle::StartDrag(const QPoint& p) {
  if (FLocked) return;
  // Kept in handle coordinates. The handle stays put until the release, so later positions compare
  // with it directly.
  FDragOffset = p;
  FDragging = true;
}

void TStretchHandle::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // ChildRects is in panel coordinates, so a press at (10, 5) on a handle at (100, 50) is tested
  // at (110, 55). Other buttons on the selection are consumed without a drag.
  if (TStretchGeometry::OnSelection(p + pos(), ChildRects())) {
    if (event->button() == Qt::LeftButton) StartDrag(p);
    event->accept();
    return;
  }
  ApplyCursor(entry::crDefault);
  PassOn(event);
}

void TStretchHandle::mouseMoveEvent(QMouseEvent* event) {
  QPoint p = event->position().toPoint();
  if (!(event->buttons() & Qt::LeftButton)) {
    entry::TCursorId cursor = entry::crDefault;
    const TDragStyle style = TStretchGeometry::Zone(p, size(), ChildCount(), &cursor);
    if (FLocked) cursor = entry::crNo;
    ApplyCursor(cursor);
    // The style is settled while hovering and held for the whole drag, so crossing a grip midway
    // does not turn a move into a resize.
    if (!FDragging) FDragStyle = style;
    if (fGrabbed) releaseMouse();
    fGrabbed = false;
    event->accept();
    return;
  }
  // No press reached the handle, as after a grab with the button already down, so the drag starts
  // from this point.
  if (!FDragging) {
    if (!FLocked) StartDrag(p);
    event->accept();
    return;
  }
  if (!parentWidget()) return;
  p = TStretchGeometry::Clamp(p, geometry(), parentWidget()->size());
  if (FDragStyle == TDragStyle::dsMove) ApplyCursor(entry::crDrag);
  ShowOutline(TStretchGeometry::Dragged(FDragStyle, geometry(), FDragOffset, p, FGridX, FGridY));
  event->accept();
}

void TStretchHandle::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !FDragging) {
    PassOn(event);
    return;
  }
  QPoint p = event->position().toPoint();
  if (parentWidget()) p = TStretchGeometry::Clamp(p, geometry(), parentWidget()->size());
  // A click without movement leaves the bounds alone. Otherwise the frame comes from the same
  // Clamp and Dragged calls as the outline, so both agree.
  if (p != FDragOffset) {
    const QRect frame = TStretchGeometry::Dragged(FDragStyle, geometry(), FDragOffset, p, FGridX, FGridY);
    SetBounds(frame.left(), frame.top(), frame.width(), frame.height());
  }
  HideOutline();
  if (parentWidget()) parentWidget()->update();
  update();
  if (isVisible() && isEnabled()) setFocus(Qt::OtherFocusReason);
  FDragging = false;
  ApplyCursor(entry::crDefault);
  if (fGrabbed) releaseMouse();
  fGrabbed = false;
  event->accept();
}

// Accepting the event keeps Qt from offering it to the panel as well, beside the copy sent here.
// The first plain child whose rectangle holds the point ends the search; if it is hidden, the
// panel is the target. With the point at (120, 60) and a button at (100, 50), the copy carries
// (20, 10).
void TStretchHandle::PassOn(QMouseEvent* event) {
  QWidget* parent = parentWidget();
  event->accept();
  if (!parent) return;
  const QPoint at = event->position().toPoint() + pos();
  QWidget* target = parent;
  QPoint local = at;
  for (QObject* o : parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || qobject_cast<TStretchHandle*>(w) || qobject_cast<QRubberBand*>(w) || w->isWindow()) continue;
    if (!w->geometry().contains(at)) continue;
    if (w->isVisible()) {
      target = w;
      local = at - w->pos();
    }
    break;
  }
  QMouseEvent copy(event->type(), QPointF(local), target->mapToGlobal(QPointF(local)), event->button(),
                   event->buttons(), Qt::NoModifier);
  // The click may rebuild the selection; a failure to deliver it changes nothing here.
  QCoreApplication::sendEvent(target, &copy);
  event->accept();
}

// Nudges are one pixel whatever the grid steps are. While locked, SetBounds does nothing but the
// arrow key is still consumed.
void TStretchHandle::keyPressEvent(QKeyEvent* event) {
  const QRect g = geometry();
  switch (event->key()) {
    case Qt::Key_Left: SetBounds(g.left() - 1, g.top(), g.width(), g.height()); break;
    case Qt::Key_Right: SetBounds(g.left() + 1, g.top(), g.width(), g.height()); break;
    case Qt::Key_Up: SetBounds(g.left(), g.top() - 1, g.width(), g.height()); break;
    case Qt::Key_Down: SetBounds(g.left(), g.top() + 1, g.width(), g.height()); break;
    default: QWidget::keyPressEvent(event); return;
  }
  event->accept();
}

bool TStretchHandle::event(QEvent* event) {
  // The arrow keys are the handle's own, before any shortcut of the window.
  if (event->type() == QEvent::ShortcutOverride) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}
