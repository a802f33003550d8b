// The label canvas's own drawing (background, guide lines and frame, grid), its zoom and the loading of
// a label file.
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <algorithm>

#include "platform/Exception.h"
#include "printing/PLDraw.h"
#include "printing/PLab.h"
#include "printing/PLabData.h"

namespace printworks {

namespace {

// Windows' MulDiv: a × b / c rounded to nearest, halves away from zero.
int MulDiv(int a, int b, int c) {
  // The product is taken in 64 bits so that it cannot overflow. Division truncates, so the
  // remainder decides the rounding: 5 × 1 / 2 has quotient 2 and remainder 1 and returns 3; -5 × 1
  // / 2 has -2 and -1 and returns -3. c must not be zero.
  const long long p = (long long)a * b;
  const long long q = p / c, r = p % c;
  if (2 * std::llabs(r) >= std::llabs((long long)c)) return int(q + ((p < 0) != (c < 0) ? -1 : 1));
  return int(q);
}

// Step i of n from `from` to `to`, each of red, green and blue kept to its low byte; a gradient one step
// deep is its start colour.
QColor GradientColour(TColor from, TColor to, int i, int n) {
  const QColor a = ToQColor(from), b = ToQColor(to);
  if (n <= 1) return a;
  // Dividing by n - 1 makes step 0 the start colour and step n - 1 exactly the end colour. From 0
  // to 255 in 5 steps, step 2 is 510 / 4 = 127.5, rounded to 128. The return above keeps the
  // divisor from being zero.
  const auto part = [&](int x, int y) { return (x + MulDiv(i, y - x, n - 1)) & 0xFF; };
  return QColor(part(a.red(), b.red()), part(a.green(), b.green()), part(a.blue(), b.blue()));
}

}  // namespace

// Recomputes what depends on Zoom and the label's size, so LoadLab calls it after reading the
// file. Scrolling goes back to the start, and the notification comes last, when the new values are
// in place.
void TPLLab::UpdateZoom() {
  FScreen.Ratio = ZoomRatio(Zoom);
  FGeometry = ViewGeometry(Zoom, FMeasure->FWidth, FMeasure->FHeight, FScreen.LabPos);
  FScreen.HPosition = 0;
  FScreen.VPosition = 0;
  Notify(TPLViewUpdate::UpdateZoom);
}

// For tdLab the background fills screenArea; for the other draw types it covers the label's own
// size from origin, and is left out when FPrint is off.
void TPLLab::DrawBackground(QPainter& canvas, QPoint origin, const TRect& screenArea, TPLDrawType DrawType) {
  const TPLBackSurf& back = *FBackSurf;
  if (DrawType != tdLab && !back.FPrint) return;
  const TRect R = DrawType == tdLab ? screenArea
                                    : Rect(origin.x(), origin.y(), origin.x() + FMeasure->FWidth,
                                           origin.y() + FMeasure->FHeight);
  const int W = R.Width(), H = R.Height();
  const int radius = FMeasure->FInnerCircle;
  const bool round = FMeasure->FLabelType == ltCircle;
  canvas.save();
  const auto hole = [&](int inset) {
    const int r = DrawType == tdLab ? ToScreenX(radius) - ToScreenX(0) : radius;
    // A negative inset asks for one worked out from the inner radius: W 400 and r 100 give 100,
    // which leaves a hole 200 across.
    const int a = inset >= 0 ? inset : (W - 2 * r) / 2;
    QPen pen(ToQColor(clGray));
    pen.setStyle(DrawType == tdLab ? Qt::DotLine : Qt::NoPen);
    pen.setCosmetic(true);
    canvas.setPen(pen);
    canvas.setBrush(Qt::white);
    canvas.drawEllipse(QRectF(R.Left + a, R.Top + a, W - 2 * a, H - 2 * a));
  };
  switch (back.FStyle) {
    case biNone:
      canvas.setBrush(ToQColor(back.FColor));
      canvas.setPen(Qt::NoPen);
      if (!round) {
        canvas.drawRect(R.ToQRectF());
      } else {
        canvas.drawEllipse(R.ToQRectF());
        if (radius > 0) hole(-1);
      }
      break;
    case biImage:
      if (!back.FImage.isNull()) canvas.drawImage(R.ToQRectF(), back.FImage);
      break;
    case biGradHor:
      // One band per step, filled rather than stroked so that no gap shows between them on any device.
      canvas.setPen(Qt::NoPen);
      for (int i = 0; i < H; ++i) canvas.fillRect(QRectF(R.Left, R.Top + i, W, 1), GradientColour(back.FColor, back.FToColor, i, H));
      break;
    case biGradVer:
      canvas.setPen(Qt::NoPen);
      for (int i = 0; i < W; ++i) canvas.fillRect(QRectF(R.Left + i, R.Top, 1, H), GradientColour(back.FColor, back.FToColor, i, W));
      break;
    case biGraCircle: {
      canvas.setPen(Qt::NoPen);
      int a = 0;
      if (radius > 0) {
        const int r = DrawType == tdLab ? ToScreenX(radius) - ToScreenX(0) : radius;
        a = (W - 2 * r) / 2;
      }
      // Filled ellipses go from the rim inwards, each covering all but a thin ring of the one
      // before. With W 400 and a 100, n is 150: the ellipses run on past the hole's edge, so the
      // hole has to be painted after them.
      const int n = (W - a) / 2;
      for (int i = 0; i < n; ++i) {
        canvas.setBrush(GradientColour(back.FColor, back.FToColor, i, n));
        canvas.drawEllipse(QRectF(R.Left + i, R.Top + i, W - 2 * i, H - 2 * i));
      }
      if (radius > 0) hole(a);
      break;
    }
  }
  canvas.restore();
}

// Works in label units for every draw type, without the screen conversion that DrawBackground
// uses. The guide lines belong to tdLab alone and appear even when the frame style is fsNone.
void TPLLab::DrawFrame(QPainter& canvas, QPoint origin, TPLDrawType DrawType) {
  const int x = origin.x(), y = origin.y(), w = FMeasure->FWidth, h = FMeasure->FHeight;
  if (DrawType == tdLab && FBackSurf->FShowAlign) {
    canvas.save();
    QPen pen(ToQColor(FBackSurf->FAlignColor), 0);
    canvas.setPen(pen);
    canvas.drawLine(QPointF(x + FBackSurf->FAlignLeft, y), QPointF(x + FBackSurf->FAlignLeft, y + h));
    canvas.drawLine(QPointF(x, y + FBackSurf->FAlignTop), QPointF(x + w, y + FBackSurf->FAlignTop));
    canvas.restore();
  }
  const TPLFrame& frame = *FFrame;
  if (frame.FStyle == fsNone) return;
  const TPLShape shape = FMeasure->FLabelType == ltCircle ? TPLShape::Ellipse : TPLShape::RoundRect;
  TRect f = Rect(x + frame.FDist1, y + frame.FDist1, x + w - frame.FDist1, y + h - frame.FDist1);
  DrawFramed(canvas, f, frame.FPenWidth, frame.FColor, std::nullopt, shape, frame.FRadio);
  if (frame.FStyle == fsDoble) {
    // The insets add up: on a label 500 wide with FDist1 10 and FDist2 5, the outer frame spans 10
    // to 490 and the inner one 15 to 485.
    f = Rect(f.Left + frame.FDist2, f.Top + frame.FDist2, f.Right - frame.FDist2, f.Bottom - frame.FDist2);
    DrawFramed(canvas, f, frame.FPenWidth, frame.FColor, std::nullopt, shape, frame.FRadio);
  }
}

void TPLLab::DrawGrid(QPainter& canvas, QPoint origin) {
  const TPLGrid& grid = *FGrid;
  // The steps are divisors below, so a zero or negative one draws no grid.
  if (!grid.FShow || grid.FIncX <= 0 || grid.FIncY <= 0) return;
  // The count is rounded to nearest, so the last column may stop short of the edge or pass it by
  // up to half a step: width 1100 with step 400 gives 3, and points at 0, 400, 800 and 1200.
  const int c = int(std::nearbyint(double(FMeasure->FWidth) / grid.FIncX));
  const int e = int(std::nearbyint(double(FMeasure->FHeight) / grid.FIncY));
  canvas.save();
  QPen pen(ToQColor(grid.FColor), 0);
  canvas.setPen(pen);
  for (int i = 0; i <= c; ++i)
    for (int j = 0; j <= e; ++j) canvas.drawPoint(QPointF(origin.x() + i * grid.FIncX, origin.y() + j * grid.FIncY));
  canvas.restore();
}

bool TPLLab::LoadLab(const QString& FileName, QString* error) {
  // The hourglass only on the program's own thread: a print job may load its label on another.
  const bool cursor = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
                      QThread::currentThread() == QCoreApplication::instance()->thread();
  if (cursor) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  bool loaded = true;
  try {
    CloseData();
    Clear();
    ReadLabFile(FileName);
    // The result is not checked: a label whose data cannot be opened still counts as loaded.
    ValidData();
    UpdateZoom();
    AdjustPrint();
    PlaceAlignMarkers();
    RedrawAll();
  } catch (const platform::Exception& e) {
    loaded = false;
    if (error) *error = e.Message();
  } catch (const std::exception& e) {
    loaded = false;
    if (error) *error = QString::fromUtf8(e.what());
  } catch (...) {
    loaded = false;
    if (error) *error = QStringLiteral("The label file %1 cannot be read").arg(FileName);
  }
  if (!loaded) {
    // The label is left without elements; page settings read before the error keep their values.
    try {
      Clear();
    } catch (...) {
    }
  }
  // Reached on success and failure alike, since the handlers above let no exception out. Qt stacks
  // override cursors, so the one set above needs exactly one restore.
  if (cursor) QGuiApplication::restoreOverrideCursor();
  return loaded;
}

}  // namespace printworks
