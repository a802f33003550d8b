#include "printing/PLabView.h"

#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <QtWidgets/QScrollBar>
#include <algorithm>

#include "printing/PLDraw.h"
#include "printing/PlPrev.h"

namespace printworks {

// TPLRulers

TPLRulers::TPLRulers(TPLLabView& owner) : FOwner(&owner), FFont(QStringLiteral("Tahoma")) { FFont.setPixelSize(9); }

void TPLRulers::Assign(const TPLRulers& source) {
  FColor = source.FColor;
  FTickColor = source.FTickColor;
  FMarkColor = source.FMarkColor;
  FBorder = source.FBorder;
  FVisible = source.FVisible;
  FFont = source.FFont;
}

void TPLRulers::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  FOwner->RedrawAll();
}

void TPLRulers::SetTickColor(TColor value) {
  if (value == FTickColor) return;
  FTickColor = value;
  FOwner->RedrawAll();
}

void TPLRulers::SetBorder(bool value) {
  if (value == FBorder) return;
  FBorder = value;
  FOwner->RedrawAll();
}

void TPLRulers::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  TPLScreenMap map = FOwner->Lab().ScreenMap();
  map.LabPos = value ? kLabPosWithRulers : kLabPosWithoutRulers;
  FOwner->Lab().SetScreenMap(map);
  FOwner->RedrawAll();
}

void TPLRulers::SetFont(const QFont& value) {
  FFont = value;
  FOwner->RedrawAll();
}

// TPLLabView

TPLLabView::TPLLabView(QWidget* parent)
    : QAbstractScrollArea(parent), fLab(std::make_unique<TPLLab>()), fRulers(std::make_unique<TPLRulers>(*this)) {
  setFrameShape(QFrame::Box);
  setFocusPolicy(Qt::StrongFocus);
  resize(160, 120);
  fCorner = QImage(kRulerDepth, kRulerDepth, QImage::Format_RGB32);
  horizontalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setPageStep(10);
  verticalScrollBar()->setSingleStep(1);
  verticalScrollBar()->setPageStep(10);
  fLab->SetViewUpdate([this](TPLViewUpdate update) { Follow(update); });
  fLab->UpdateZoom();
  PlaceAlignMarkers();
  RenderOffScreen(TPLRulerChoice::Both);
  // A canvas lives in a program with windows: its label's preview opens the preview window.
  fLab->PreviewWindow = ShowLabelPreview;
  viewport()->setMouseTracking(true);
}

TPLLabView::~TPLLabView() {
  fLab->SetViewUpdate(nullptr);
  ForgetEditing(this);
}

void TPLLabView::Follow(TPLViewUpdate update) {
  switch (update) {
    case TPLViewUpdate::RedrawLabel:
      RedrawLabel(true);
      break;
    case TPLViewUpdate::RedrawAll:
      RedrawAll();
      break;
    case TPLViewUpdate::UpdateZoom:
      ApplyScrollBars();
      break;
    case TPLViewUpdate::AlignMarkers:
      PlaceAlignMarkers();
      break;
  }
}

void TPLLabView::SetZoom(TPLZoom value) {
  if (value == fLab->Zoom) return;
  fLab->Zoom = value;
  fLab->UpdateZoom();
  RedrawAll();
}

void TPLLabView::SetColor(TColor value) {
  fColor = value;
  RedrawAll();
}

float TPLLabView::Worldx(int xs) const {
  const auto& map = fLab->ScreenMap();
  if (fLab->Geometry().WidthLab == 0) return 0;
  return float(xs + map.HPosition - map.LabPos) * fLab->Measure().Width() / float(fLab->Geometry().WidthLab);
}

float TPLLabView::Worldy(int ys) const {
  const auto& map = fLab->ScreenMap();
  if (fLab->Geometry().HeightLab == 0) return 0;
  return float(ys + map.VPosition - map.LabPos) * fLab->Measure().Height() / float(fLab->Geometry().HeightLab);
}

void TPLLabView::ApplyScrollBars() {
  const TPLViewGeometry& g = fLab->Geometry();
  fScrollUpdate = true;
  // A bar shows exactly when the window is smaller than the extent.
  setHorizontalScrollBarPolicy(width() < g.TotalWidth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(height() < g.TotalHeight ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  horizontalScrollBar()->setRange(0, std::max(0, g.TotalWidth - viewport()->width()));
  verticalScrollBar()->setRange(0, std::max(0, g.TotalHeight - viewport()->height()));
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
  fScrollUpdate = false;
}

namespace {

void SetScroll(QScrollBar& bar, int position, int minimum, int maximum) {
  if (maximum < minimum) throw EInvalidOperation(QString::fromLatin1(kScrollBarRange));
  position = std::clamp(position, minimum, maximum);
  if (minimum != bar.minimum() || maximum != bar.maximum()) bar.setRange(minimum, maximum);
  if (position != bar.value()) bar.setValue(position);
}

}  // namespace

void TPLLabView::SetHScroll(int position, int minimum, int maximum) {
  SetScroll(*horizontalScrollBar(), position, minimum, maximum);
}

void TPLLabView::SetVScroll(int position, int minimum, int maximum) {
  SetScroll(*verticalScrollBar(), position, minimum, maximum);
}

void TPLLabView::ScrollHTo(int position) {
  SetHScroll(position, horizontalScrollBar()->minimum(), horizontalScrollBar()->maximum());
}

void TPLLabView::ScrollVTo(int position) {
  SetVScroll(position, verticalScrollBar()->minimum(), verticalScrollBar()->maximum());
}

void TPLLabView::scrollContentsBy(int, int) {
  if (fScrollUpdate) return;
  TPLScreenMap map = fLab->ScreenMap();
  const bool horizontal = map.HPosition != horizontalScrollBar()->value();
  const bool vertical = map.VPosition != verticalScrollBar()->value();
  map.HPosition = horizontalScrollBar()->value();
  map.VPosition = verticalScrollBar()->value();
  fLab->SetScreenMap(map);
  // Only the band that moves is rebuilt.
  RedrawAll(horizontal && vertical ? TPLRulerChoice::Both
            : horizontal         ? TPLRulerChoice::TopOnly
                                 : TPLRulerChoice::LeftOnly);
  // The handles were placed in window pixels: after a scroll they frame nothing.
  ClearHandles();
}

void TPLLabView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  fLab->UpdateZoom();
  RedrawAll();
}

void TPLLabView::RedrawAll(TPLRulerChoice choice) {
  RenderOffScreen(choice);
  viewport()->update();
  PlaceAlignMarkers();
}

void TPLLabView::RedrawLabel(bool paint) {
  RenderOffScreen(TPLRulerChoice::None);
  if (paint) viewport()->update();
}

void TPLLabView::PlaceAlignMarkers() {
  fLeftMarker = Rect(AlignMarkX() - 4, 10, AlignMarkX() + 4, 19);
  fTopMarker = Rect(10, AlignMarkY() - 4, 19, AlignMarkY() + 4);
}

void TPLLabView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.drawImage(0, 0, fOffScreen);
  PaintEditing(painter);
}

void TPLLabView::RenderOffScreen(TPLRulerChoice choice) {
  const QSize size = viewport()->size().expandedTo(QSize(1, 1));
  if (fOffScreen.size() != size) {
    fOffScreen = QImage(size, QImage::Format_RGB32);
    choice = TPLRulerChoice::Both;
  }
  ++fRenders;
  fOffScreen.fill(ToQColor(fColor));
  {
    QPainter canvas(&fOffScreen);
    DrawLabel(canvas);
  }
  DrawRulers(choice);
}

void TPLLabView::DrawLabel(QPainter& canvas) {
  const int a = FromScreenX(0), b = FromScreenY(0);
  const TPLViewGeometry& g = fLab->Geometry();
  canvas.save();
  fLab->DrawBackground(canvas, QPoint(), Rect(LabLeft(), LabTop(), LabLeft() + g.WidthLab, LabTop() + g.HeightLab),
                       tdLab);
  // From here one logical unit is a tenth, the label's corner at (-a, -b).
  MapTenths(canvas, QSize(fLab->Measure().FWidth, fLab->Measure().FHeight), QSize(g.WidthLab, g.HeightLab));
  canvas.setRenderHint(QPainter::Antialiasing, false);
  fLab->DrawFrame(canvas, QPoint(-a, -b), tdLab);
  fLab->DrawElements(canvas, QPoint(-a, -b), tdLab, fLab->FVaDa);
  fLab->DrawGrid(canvas, QPoint(-a, -b));
  canvas.restore();
}

void TPLLabView::DrawRulers(TPLRulerChoice choice) {
  if (!fRulers->Visible()) return;
  const int w = fOffScreen.width(), h = fOffScreen.height();
  const QColor band = ToQColor(fRulers->Color()), tick = ToQColor(fRulers->TickColor()), around = ToQColor(fColor);
  const QFontMetrics metrics(fRulers->Font());
  const TPLUnits units = fLab->Units();
  if (choice == TPLRulerChoice::Both || choice == TPLRulerChoice::TopOnly || fTopRuler.width() != w) {
    fTopRuler = QImage(std::max(w, 1), kRulerDepth, QImage::Format_RGB32);
    fTopRuler.fill(band);
    QPainter p(&fTopRuler);
    p.setFont(fRulers->Font());
    p.setPen(tick);
    for (const TPLRulerTick& t : RulerTicks(units, fLab->Measure().FWidth)) {
      const int x = ToScreenX(t.Tenths) - kRulerDepth;
      if (!t.Number.isEmpty()) p.drawText(x - metrics.horizontalAdvance(t.Number) / 2, metrics.ascent(), t.Number);
      p.drawLine(x, 17, x, t.Size == TPLRulerTick::Short ? 13 : 9);
    }
    if (fRulers->Border()) {
      p.setPen(around);
      p.drawLine(0, 18, w, 18);
      p.setPen(band);
      p.drawLine(0, 19, w, 19);
    }
    p.setPen(tick);
    p.setBrush(ToQColor(fLab->BackSurf().FAlignColor));
    const int m = AlignMarkX();
    p.drawPolygon(QPolygon({QPoint(m - 24, 12), QPoint(m - 20, 17), QPoint(m - 16, 12)}));
  }
  if (choice == TPLRulerChoice::Both || choice == TPLRulerChoice::LeftOnly || fLeftRuler.height() != h) {
    fLeftRuler = QImage(kRulerDepth, std::max(h, 1), QImage::Format_RGB32);
    fLeftRuler.fill(band);
    QPainter p(&fLeftRuler);
    p.setFont(fRulers->Font());
    p.setPen(tick);
    for (const TPLRulerTick& t : RulerTicks(units, fLab->Measure().FHeight)) {
      const int y = ToScreenY(t.Tenths) - kRulerDepth;
      if (!t.Number.isEmpty()) {
        // The number runs upwards along the band.
        p.save();
        p.translate(0, y + metrics.horizontalAdvance(t.Number) / 2 + 1);
        p.rotate(-90);
        p.drawText(0, metrics.ascent(), t.Number);
        p.restore();
      }
      p.drawLine(17, y, t.Size == TPLRulerTick::Short ? 13 : 9, y);
    }
    if (fRulers->Border()) {
      p.setPen(around);
      p.drawLine(18, 0, 18, h);
      p.setPen(band);
      p.drawLine(19, 0, 19, h);
    }
    p.setPen(tick);
    p.setBrush(ToQColor(fLab->BackSurf().FAlignColor));
    const int m = AlignMarkY();
    p.drawPolygon(QPolygon({QPoint(12, m - 24), QPoint(17, m - 20), QPoint(12, m - 16)}));
  }
  {
    fCorner.fill(band);
    QPainter p(&fCorner);
    p.setFont(fRulers->Font());
    p.setPen(tick);
    p.drawText(2, 4 + metrics.ascent(), units == unINCH ? QStringLiteral("inch") : QStringLiteral("mm"));
    if (fRulers->Border()) {
      p.setPen(around);
      p.drawLine(18, 18, 20, 18);
      p.drawLine(18, 18, 18, 20);
      p.setPen(band);
      p.drawPoint(19, 19);
    }
  }
  QPainter canvas(&fOffScreen);
  canvas.drawImage(0, kRulerDepth, fLeftRuler);
  canvas.drawImage(kRulerDepth, 0, fTopRuler);
  canvas.drawImage(0, 0, fCorner);
}

}  // namespace printworks
