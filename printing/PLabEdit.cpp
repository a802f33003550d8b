// Editing a label on its canvas with the mouse: the selection's handles, dragging and resizing, the
// draw tools, the clipboard and the stacking order. The editing state and the clipboard are one per
// program, shared by its canvases: only one canvas is edited at a time. Feedback (frames, rubber band,
// guide line, ruler marks) is kept as figures and drawn over the label image on each repaint.
#include <QtCore/QBuffer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <cmath>

#include "printing/PLMessages.h"
#include "printing/PLabStream.h"
#include "printing/PLabView.h"
#include "printing/PrElements.h"

namespace printworks {

namespace {

using Mode = TPLLabView::THandleMode;
using Target = TPLLabView::TDragTarget;

struct EditState {
  Mode mode = Mode::None;
  Target target = Target::Move;
  bool dragging = false;
  bool creating = false;
  QPoint bandStart, bandEnd, last, lastSnap{INT_MIN, INT_MIN};
  int dx = 0, dy = 0;
  TRect sel;
  TRect side[4];  // left, right, top, bottom
  TRect line[2];  // start, end
  QByteArray clip;
  TPLEle clipKind = dePoint;
  // The canvas whose handles and feedback show.
  const TPLLabView* canvas = nullptr;
};

EditState& State() {
  static EditState state;
  return state;
}

TRect Handle(QPoint centre) { return Rect(centre.x() - 3, centre.y() - 3, centre.x() + 4, centre.y() + 4); }
QPoint Centre(const TRect& handle) { return QPoint(handle.Left + 3, handle.Top + 3); }

// An outline as the engine's rectangles are: right and bottom edges outside.
void Outline(QPainter& painter, const TRect& r) {
  if (r.Width() == 0 && r.Height() == 0) return;
  const TRect n = r.Normalized();
  painter.drawRect(n.Left, n.Top, std::max(n.Width() - 1, 0), std::max(n.Height() - 1, 0));
}

bool IsFramedTool(TPLDrawTool tool) { return tool == dwLine || tool == dwRect || tool == dwImage || tool == dwParagraph; }

}  // namespace

TPLLabView::THandleMode TPLLabView::HandleMode() { return State().mode; }
TPLLabView::TDragTarget TPLLabView::DragTarget() { return State().target; }
bool TPLLabView::Dragging() { return State().dragging; }
bool TPLLabView::Creating() { return State().creating; }
TRect TPLLabView::SelRect() { return State().sel; }
TRect TPLLabView::SideHandle(int index) { return index >= 0 && index < 4 ? State().side[index] : TRect(); }
TRect TPLLabView::LineHandle(int index) { return index >= 0 && index < 2 ? State().line[index] : TRect(); }
bool TPLLabView::ClipboardEmpty() { return State().clip.isEmpty(); }

void TPLLabView::ForgetEditing(TPLLabView* canvas) {
  EditState& s = State();
  s.clip.clear();
  s.clipKind = dePoint;
  if (s.canvas == canvas) {
    // Its handles framed its elements: they go with it.
    s.canvas = nullptr;
    s.dragging = s.creating = false;
    s.mode = Mode::None;
    s.sel = TRect();
    for (TRect& r : s.side) r = TRect();
    for (TRect& r : s.line) r = TRect();
  }
}

void TPLLabView::SetDrawTool(TPLDrawTool value) {
  fDrawTool = value;
  State().mode = Mode::None;
  viewport()->update();
}

void TPLLabView::SetBorderStyle(TBorderStyle value) {
  if (value == fBorderStyle) return;
  fBorderStyle = value;
  setFrameShape(value == TBorderStyle::bsSingle ? QFrame::Box : QFrame::NoFrame);
  // The window's inside changed size: extents and image follow.
  fLab->UpdateZoom();
  RedrawAll();
}

void TPLLabView::SetSelColor(TColor value) {
  fLab->SelColor = value;
  viewport()->update();
}

void TPLLab::SwapElements(size_t a, size_t b) {
  if (a >= FElements.size() || b >= FElements.size()) return;
  std::swap(FElements[a], FElements[b]);
}

// Handles

void TPLLabView::ClearHandles() {
  EditState& s = State();
  s.sel = TRect();
  for (TRect& r : s.side) r = TRect();
  for (TRect& r : s.line) r = TRect();
  viewport()->update();
}

void TPLLabView::AdjustHandle() {
  RedrawLabel(false);
  EditState& s = State();
  if (TPLElement* e = fLab->Select) {
    s.canvas = this;
    if (e->ElementType() == deLine) {
      s.mode = Mode::Line;
      s.line[0] = Handle(QPoint(ToScreenX(e->FP1.x()), ToScreenY(e->FP1.y())));
      s.line[1] = Handle(QPoint(ToScreenX(e->FP2.x()), ToScreenY(e->FP2.y())));
    } else {
      const TPLEle kind = e->ElementType();
      s.mode = kind == deRect || kind == deImage || kind == deParagraph ? Mode::FrameSides : Mode::Frame;
      s.sel = e->FBorder;
      DrawSelFrame(QPoint(s.sel.Left, s.sel.Top), QPoint(s.sel.Right, s.sel.Bottom), true);
    }
  }
  viewport()->update();
}

void TPLLabView::DrawSelFrame(QPoint a, QPoint b, bool frame) {
  EditState& s = State();
  if (frame && s.mode == Mode::FrameSides) {
    const int mx = a.x() + (b.x() - a.x()) / 2, my = a.y() + (b.y() - a.y()) / 2;
    s.side[0] = Rect(a.x() - 6, my - 3, a.x(), my + 4);
    s.side[1] = Rect(b.x(), my - 3, b.x() + 6, my + 4);
    s.side[2] = Rect(mx - 3, a.y() - 6, mx + 4, a.y());
    s.side[3] = Rect(mx - 3, b.y(), mx + 4, b.y() + 6);
  }
  viewport()->update();
}

void TPLLabView::DrawRubberBand(QPoint, QPoint) { viewport()->update(); }
void TPLLabView::DrawGuideLine(QPoint) { viewport()->update(); }

void TPLLabView::DrawRulerMarks(QPoint p) {
  fRulerMark = p;
  viewport()->update();
}

QPoint TPLLabView::SnapToGrid(QPoint p) const {
  if (fLab->Snap != snGrid) return p;
  const int incX = fLab->Grid().FIncX, incY = fLab->Grid().FIncY;
  if (incX <= 0 || incY <= 0) return p;
  const int gx = int(std::nearbyint(double(FromScreenX(p.x())) / incX));
  const int gy = int(std::nearbyint(double(FromScreenY(p.y())) / incY));
  return QPoint(ToScreenX(gx * incX), ToScreenY(gy * incY));
}

void TPLLabView::PaintEditing(QPainter& painter) {
  const EditState& s = State();
  painter.save();
  painter.setBrush(Qt::NoBrush);
  // The ruler marks show where the pointer is, when it is over the label.
  const QPoint m = fRulerMark;
  if (fRulers->Visible() && m.x() >= 20 && m.y() >= 20 && m.x() >= LabLeft() && m.x() <= LabRight() &&
      m.y() >= LabTop() && m.y() <= LabBottom()) {
    painter.setPen(QPen(ToQColor(fRulers->MarkColor()), 1));
    painter.drawLine(m.x(), 0, m.x(), 18);
    painter.drawLine(0, m.y(), 18, m.y());
  }
  if (s.canvas == this) {
    const QPen sel(ToQColor(fLab->SelColor), 1);
    painter.setPen(sel);
    switch (s.mode) {
      case Mode::Line:
        Outline(painter, s.line[0]);
        Outline(painter, s.line[1]);
        if (s.dragging && (s.target == Target::LineStart || s.target == Target::LineEnd))
          painter.drawLine(s.bandStart, s.bandEnd);
        break;
      case Mode::Frame:
        Outline(painter, s.sel);
        break;
      case Mode::FrameSides:
        Outline(painter, s.sel);
        for (const TRect& r : s.side) Outline(painter, r);
        break;
      case Mode::AlignMarker:
        if (s.dragging) {
          painter.setPen(QPen(ToQColor(fRulers->TickColor()), 1));
          const QPoint p = s.last;
          if (s.target == Target::AlignLeft) {
            painter.drawPolygon(QPolygon({QPoint(p.x() - 4, 10), QPoint(p.x(), 19), QPoint(p.x() + 4, 10)}));
            painter.drawLine(p.x(), 4, p.x(), height());
          } else {
            painter.drawPolygon(QPolygon({QPoint(10, p.y() - 4), QPoint(19, p.y()), QPoint(10, p.y() + 4)}));
            painter.drawLine(4, p.y(), width(), p.y());
          }
        }
        break;
      case Mode::None:
        break;
    }
    if (s.creating) {
      painter.setPen(sel);
      if (fDrawTool == dwLine) painter.drawLine(s.bandStart, s.bandEnd);
      else if (IsFramedTool(fDrawTool))
        Outline(painter, Rect(s.bandStart.x(), s.bandStart.y(), s.bandEnd.x(), s.bandEnd.y()));
    }
  }
  painter.restore();
}

// Mouse

void TPLLabView::mousePressEvent(QMouseEvent* event) { EditMouseDown(event->button(), event->position().toPoint()); }
void TPLLabView::mouseMoveEvent(QMouseEvent* event) { EditMouseMove(event->position().toPoint()); }
void TPLLabView::mouseReleaseEvent(QMouseEvent* event) { EditMouseUp(event->position().toPoint()); }

void TPLLabView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  EditMouseDown(event->button(), p);
  if (!fAllowEdit || event->button() != Qt::LeftButton || fDrawTool != dwSelection) return;
  if (fLab->Select && fLab->Select->PointInObject(p)) {
    // The dialog takes the mouse: the press's drag ends here.
    State().dragging = false;
    ShowElementProp();
  }
}

void TPLLabView::EditMouseDown(Qt::MouseButton button, QPoint p) {
  if (!fAllowEdit) return;
  EditState& s = State();
  const int X = p.x(), Y = p.y();
  if (button == Qt::RightButton) {
    bool select = false;
    if (TPLElement* e = fLab->Select) {
      if (e->PointInObject(p)) {
        select = true;
      } else {
        s.creating = false;
        fDrawTool = dwSelection;
        s.mode = Mode::None;
        ClearHandles();
        RedrawLabel(true);
        fLab->Select = nullptr;
      }
    }
    if (OnRightMouse) OnRightMouse(*fLab, select, X, Y);
    return;
  }
  if (button != Qt::LeftButton) return;
  s.canvas = this;
  s.lastSnap = QPoint(INT_MIN, INT_MIN);
  if (fLeftMarker.Contains(p)) {
    s.dragging = true;
    s.target = Target::AlignLeft;
    s.mode = Mode::AlignMarker;
    s.last = p;
    return;
  }
  if (fTopMarker.Contains(p)) {
    s.dragging = true;
    s.target = Target::AlignTop;
    s.mode = Mode::AlignMarker;
    s.last = p;
    return;
  }
  switch (fDrawTool) {
    case dwText:
    case dwBarCode:
    case dwSymbol:
    case dwAddText: {
      const TPLEle kind = fDrawTool == dwText      ? deText
                          : fDrawTool == dwBarCode ? deBar
                          : fDrawTool == dwSymbol  ? deSymbol
                                                   : dePoliText;
      std::unique_ptr<TPLElement> element = NewElement(kind, *fLab);
      element->FP1 = QPoint(FromScreenX(X), FromScreenY(Y));
      fLab->Select = fLab->AddElement(std::move(element));
      RedrawLabel(true);
      OpenProperties();
      break;
    }
    case dwLine:
    case dwRect:
    case dwImage:
    case dwParagraph:
      s.creating = true;
      s.bandStart = s.bandEnd = p;
      break;
    case dwSelection: {
      const TRect sel = s.sel.Normalized();
      const bool sides = s.mode == Mode::FrameSides, lines = s.mode == Mode::Line;
      if (sel.Contains(p) && s.mode != Mode::None) {
        s.dragging = true;
        s.target = Target::Move;
        s.dx = X - s.sel.Left;
        s.dy = Y - s.sel.Top;
      } else if (sides && s.side[0].Contains(p)) {
        s.dragging = true;
        s.target = Target::Left;
        s.dx = X - s.sel.Left;
      } else if (sides && s.side[1].Contains(p)) {
        s.dragging = true;
        s.target = Target::Right;
        s.dx = X - s.sel.Right;
      } else if (sides && s.side[2].Contains(p)) {
        s.dragging = true;
        s.target = Target::Top;
        s.dy = Y - s.sel.Top;
      } else if (sides && s.side[3].Contains(p)) {
        s.dragging = true;
        s.target = Target::Bottom;
        s.dy = Y - s.sel.Bottom;
      } else if (lines && s.line[0].Contains(p)) {
        s.dragging = true;
        s.target = Target::LineStart;
        s.dx = X - s.line[0].Left;
        s.dy = Y - s.line[0].Top;
        s.bandStart = s.bandEnd = Centre(s.line[1]);
      } else if (lines && s.line[1].Contains(p)) {
        s.dragging = true;
        s.target = Target::LineEnd;
        s.dx = X - s.line[1].Left;
        s.dy = Y - s.line[1].Top;
        s.bandStart = s.bandEnd = Centre(s.line[0]);
      } else if (fLab->SelectAt(p)) {
        if (OnSelect) OnSelect(*fLab);
        ClearHandles();
        AdjustHandle();
      }
      break;
    }
  }
}

void TPLLabView::EditMouseMove(QPoint p) {
  EditState& s = State();
  const int X = p.x(), Y = p.y();
  const bool editing = fAllowEdit && s.canvas == this;
  if (editing && s.dragging && s.mode == Mode::AlignMarker) {
    s.last = p;
    DrawGuideLine(p);
    return;
  }
  if (fRulers->Visible()) {
    s.last = p;
    DrawRulerMarks(p);
  }
  Qt::CursorShape cursor = Qt::ArrowCursor;
  if (editing && s.dragging) {
    // A frame follows by its corner; a line end by its handle's centre, which is the end itself.
    const int centre = s.mode == Mode::Line ? 3 : 0;
    const QPoint q = SnapToGrid(QPoint(X - s.dx + centre, Y - s.dy + centre));
    // With the grid a step that lands on the same point shows nothing new.
    const bool same = fLab->Snap == snGrid && q == s.lastSnap;
    s.lastSnap = q;
    switch (s.mode) {
      case Mode::Line:
        if (same) return;
        if (s.target == Target::LineStart || s.target == Target::LineEnd) {
          TRect& handle = s.line[s.target == Target::LineStart ? 0 : 1];
          s.bandEnd = q;
          MoveRectTo(handle, q.x() - 3, q.y() - 3);
          DrawSelFrame(s.bandStart, s.bandEnd, false);
        }
        break;
      case Mode::Frame:
        if (same) return;
        MoveRectTo(s.sel, q.x(), q.y());
        DrawSelFrame(QPoint(s.sel.Left, s.sel.Top), QPoint(s.sel.Right, s.sel.Bottom), true);
        break;
      case Mode::FrameSides:
        switch (s.target) {
          case Target::Move: MoveRectTo(s.sel, q.x(), q.y()); break;
          case Target::Top: SetRectTop(s.sel, q.y()); break;
          case Target::Left: SetRectLeft(s.sel, q.x()); break;
          case Target::Bottom: SetRectBottom(s.sel, q.y()); break;
          case Target::Right: SetRectRight(s.sel, q.x()); break;
          default: break;
        }
        DrawSelFrame(QPoint(s.sel.Left, s.sel.Top), QPoint(s.sel.Right, s.sel.Bottom), true);
        break;
      default:
        break;
    }
  } else if (editing || fAllowEdit) {
    const bool sides = s.canvas == this && s.mode == Mode::FrameSides;
    const bool lines = s.canvas == this && s.mode == Mode::Line;
    if (fLeftMarker.Contains(p)) cursor = Qt::SizeHorCursor;
    if (fTopMarker.Contains(p)) cursor = Qt::SizeVerCursor;
    if (sides && (s.side[0].Contains(p) || s.side[1].Contains(p))) cursor = Qt::SizeHorCursor;
    if (sides && (s.side[2].Contains(p) || s.side[3].Contains(p))) cursor = Qt::SizeVerCursor;
    if (s.canvas == this && s.mode != Mode::None && s.sel.Normalized().Contains(p)) cursor = Qt::PointingHandCursor;
    if (lines && (s.line[0].Contains(p) || s.line[1].Contains(p))) cursor = Qt::PointingHandCursor;
  }
  viewport()->setCursor(cursor);
  if (editing && s.creating) {
    s.bandEnd = p;
    DrawRubberBand(s.bandStart, s.bandEnd);
  }
  if (OnMouseMove) OnMouseMove(X, Y);
}

void TPLLabView::EditMouseUp(QPoint p) {
  if (!fAllowEdit) return;
  EditState& s = State();
  if (s.canvas != this) return;
  const int X = p.x(), Y = p.y();
  if (s.dragging) {
    TPLElement* e = fLab->Select;
    switch (s.target) {
      case Target::Move:
      case Target::Top:
      case Target::Left:
      case Target::Bottom:
      case Target::Right:
        if (e) {
          s.sel = FitRect(s.sel, LabLeft(), LabTop(), LabRight(), LabBottom());
          const TRect& r = s.sel;
          QPoint anchor(INT_MIN, INT_MIN);
          switch (e->Angle) {
            case 0: anchor = QPoint(r.Left, r.Top); break;
            case 90: anchor = QPoint(r.Left, r.Bottom); break;
            case 180: anchor = QPoint(r.Right, r.Bottom); break;
            case 270: anchor = QPoint(r.Right, r.Top); break;
            default: break;
          }
          if (anchor.x() != INT_MIN) e->FP1 = QPoint(FromScreenX(anchor.x()), FromScreenY(anchor.y()));
          if (s.mode == Mode::FrameSides) e->FP2 = QPoint(FromScreenX(r.Right), FromScreenY(r.Bottom));
        }
        break;
      case Target::LineStart:
        if (e) e->FP1 = QPoint(FromScreenX(s.line[0].Left + 3), FromScreenY(s.line[0].Top + 3));
        break;
      case Target::LineEnd:
        if (e) e->FP2 = QPoint(FromScreenX(s.line[1].Left + 3), FromScreenY(s.line[1].Top + 3));
        break;
      case Target::AlignLeft:
        fLab->BackSurf().SetAlignLeft(Worldx(X));
        break;
      case Target::AlignTop:
        fLab->BackSurf().SetAlignTop(Worldy(Y));
        break;
    }
    s.dragging = false;
    AdjustHandle();
  }
  if (s.creating) {
    s.creating = false;
    const TRect r = FitRect(Rect(s.bandStart.x(), s.bandStart.y(), X, Y), LabLeft(), LabTop(), LabRight(), LabBottom());
    std::unique_ptr<TPLElement> element;
    switch (fDrawTool) {
      case dwLine:
        element = NewElement(deLine, *fLab);
        // A line keeps its ends where they were drawn.
        element->FP1 = QPoint(FromScreenX(s.bandStart.x()), FromScreenY(s.bandStart.y()));
        element->FP2 = QPoint(FromScreenX(X), FromScreenY(Y));
        break;
      case dwRect:
      case dwImage:
      case dwParagraph:
        element = NewElement(fDrawTool == dwRect ? deRect : fDrawTool == dwImage ? deImage : deParagraph, *fLab);
        element->FP1 = QPoint(FromScreenX(r.Left), FromScreenY(r.Top));
        element->FP2 = QPoint(FromScreenX(r.Right), FromScreenY(r.Bottom));
        break;
      default:
        break;
    }
    if (element) {
      fLab->Select = fLab->AddElement(std::move(element));
      if (fDrawTool == dwImage) ShowImageProp(true);
      else if (fDrawTool == dwParagraph) ShowParagraphProp();
    }
    RedrawLabel(true);
  }
}

// Operations on the selection

void TPLLabView::CutElement() {
  CopyElement();
  DeleteElement();
}

void TPLLabView::CopyElement() {
  TPLElement* e = fLab->Select;
  if (!e) return;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  TPLWriter writer(buffer);
  e->SaveToStream(writer);
  buffer.close();
  State().clip = bytes;
  State().clipKind = e->ElementType();
}

void TPLLabView::PasteElement() {
  const EditState& s = State();
  if (s.clip.isEmpty()) return;
  std::unique_ptr<TPLElement> element = NewElement(s.clipKind, *fLab);
  if (!element) return;
  QByteArray bytes = s.clip;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  buffer.seek(1);
  TPLReader reader(buffer);
  try {
    element->LoadFromStream(reader);
  } catch (const std::exception& e) {
    EngineMessage(QStringLiteral("The copied element could not be pasted: ") + QString::fromUtf8(e.what()));
    return;
  }
  TPLElement* pasted = fLab->AddElement(std::move(element));
  fLab->Select = pasted;
  // 2 mm, or a tenth of an inch, right and down from the copied element.
  pasted->Move(fLab->Units() == unINCH ? Point2D(0.1f, 0.1f) : Point2D(2, 2));
  RedrawLabel(true);
}

void TPLLabView::DeleteElement() {
  TPLElement* e = fLab->Select;
  if (!e) return;
  fLab->RemoveElement(e);
  fLab->Select = nullptr;
  ClearHandles();
  State().mode = Mode::None;
  RedrawLabel(true);
}

void TPLLabView::ShowElementProp() {
  if (fLab->Select) OpenProperties();
}

void TPLLabView::ShowImageProp(bool) { OpenProperties(); }

void TPLLabView::OpenProperties() {
  TPLElement* e = fLab->Select;
  if (!e) return;
  if (fLab->HasPropertiesHook()) e->Properties();
  // Without a designer's own hook the element's dialog opens, modal over the canvas.
  else if (auto dialog = NewElementDialog(*e, *fLab, fLab->FVaDa)) {
    dialog->exec();
    // The dialog may have moved or resized the element.
    if (fLab->Select == e) AdjustHandle();
  }
}

void TPLLabView::Transparent() {
  if (TPLElement* e = fLab->Select) e->Transparent = !e->Transparent;
  RedrawLabel(true);
}

void TPLLabView::AlignLeft() {
  if (TPLElement* e = fLab->Select) e->Align(eaLeft);
  AdjustHandle();
}

void TPLLabView::AlignTop() {
  if (TPLElement* e = fLab->Select) e->Align(eaTop);
  AdjustHandle();
}

namespace {
std::optional<size_t> IndexOf(const TPLLab& lab, const TPLElement* e) {
  const auto& list = lab.Elements();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == e) return i;
  return std::nullopt;
}
}  // namespace

void TPLLabView::Front() {
  if (const auto i = IndexOf(*fLab, fLab->Select)) fLab->SwapElements(0, *i);
  RedrawLabel(true);
}

void TPLLabView::Back() {
  if (const auto i = IndexOf(*fLab, fLab->Select)) fLab->SwapElements(fLab->Elements().size() - 1, *i);
  RedrawLabel(true);
}

}  // namespace printworks
