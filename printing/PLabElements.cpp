#include "printing/PLabElements.h"

#include <QtGui/QPainter>
#include <cmath>
#include <cstdlib>

#include "printing/PLDraw.h"
#include "printing/PLab.h"

namespace printworks {

namespace {

Qt::PenStyle QtPenStyle(TPenStyle style) {
  switch (style) {
    case psDash:
      return Qt::DashLine;
    case psDot:
      return Qt::DotLine;
    case psDashDot:
      return Qt::DashDotLine;
    case psDashDotDot:
      return Qt::DashDotDotLine;
    case psClear:
      return Qt::NoPen;
    case psSolid:
    case psInsideFrame:
      break;
  }
  return Qt::SolidLine;
}

}  // namespace

// TPLElement

bool TPLElement::PointInObject(QPoint Pu) const {
  // Tested normalised: a box drawn from right to left is hit too.
  return FBorder.Normalized().Contains(Pu);
}

void TPLElement::Properties() { FOwner->ElementProperties(*this); }

void TPLElement::Move(TPoint2D di) {
  const QPoint d(FOwner->ToTenthsOf(di.x), FOwner->ToTenthsOf(di.y));
  FP1 += d;
  FP2 += d;
}

void TPLElement::Align(TPLEleAlign Altype) {
  QPoint d;
  if (Altype == eaLeft) d.setX(FOwner->BackSurf().FAlignLeft - FP1.x());
  if (Altype == eaTop) d.setY(FOwner->BackSurf().FAlignTop - FP1.y());
  FP1 += d;
  FP2 += d;
}

float TPLElement::PenWidth() const { return TenthsToUser(FPenWidth, unMM); }

void TPLElement::SetPenWidth(float value) { FPenWidth = UserToTenths(value, unMM); }

TPoint2D TPLElement::P1() const { return Point2D(FOwner->FromTenthsOf(FP1.x()), FOwner->FromTenthsOf(FP1.y())); }

void TPLElement::SetP1(TPoint2D value) { FP1 = QPoint(FOwner->ToTenthsOf(value.x), FOwner->ToTenthsOf(value.y)); }

TPoint2D TPLElement::P2() const { return Point2D(FOwner->FromTenthsOf(FP2.x()), FOwner->FromTenthsOf(FP2.y())); }

void TPLElement::SetP2(TPoint2D value) { FP2 = QPoint(FOwner->ToTenthsOf(value.x), FOwner->ToTenthsOf(value.y)); }

void TPLElement::SetID(const QString& value) {
  if (value != FID) FID = value;
}

TRect TPLElement::Box(QPoint po) const {
  return Rect(po.x() + FP1.x(), po.y() + FP1.y(), po.x() + FP2.x(), po.y() + FP2.y());
}

TRect TPLElement::ScreenBox() const {
  return Rect(FOwner->ToScreenX(FP1.x()), FOwner->ToScreenY(FP1.y()), FOwner->ToScreenX(FP2.x()),
              FOwner->ToScreenY(FP2.y()));
}

void TPLElement::SetTurnedBorder(double w, double h) {
  const int wPixels = FOwner->ToScreenX(int(std::lround(w))) - FOwner->ToScreenX(0);
  const int hPixels = FOwner->ToScreenY(int(std::lround(h))) - FOwner->ToScreenY(0);
  RotatedRect(FBorder, Angle, FOwner->ToScreenX(FP1.x()), FOwner->ToScreenY(FP1.y()), wPixels, hPixels);
}

// TPLLine

bool TPLLine::PointInObject(QPoint Pu) const {
  const int64_t a = FOwner->ToScreenX(FP1.x()), b = FOwner->ToScreenY(FP1.y());
  const int64_t dx = FOwner->ToScreenX(FP2.x()) - a, dy = FOwner->ToScreenY(FP2.y()) - b;
  const int64_t px = Pu.x() - a, py = Pu.y() - b;
  const int64_t cross = dx * py - dy * px;
  // Two pixels either side, measured along the axis across the line, and nothing beyond its ends.
  if (std::llabs(dx) > 0 && std::llabs(dy) < std::llabs(dx))
    return dx * px >= 0 && std::llabs(px) <= std::llabs(dx) && std::llabs(cross) <= 2 * std::llabs(dx);
  if (std::llabs(dy) > 0)
    return dy * py >= 0 && std::llabs(py) <= std::llabs(dy) && std::llabs(cross) <= 2 * std::llabs(dy);
  return false;
}

void TPLLine::Draw(QPainter& canvas, QPoint po, TPLDrawType DrawType, bool) {
  if (Skipped(DrawType) || PenStyle == psClear) return;
  QPen pen(ToQColor(Color), std::max(FPenWidth, 0), QtPenStyle(PenStyle), Qt::RoundCap, Qt::RoundJoin);
  canvas.save();
  canvas.setPen(pen);
  canvas.drawLine(po + FP1, po + FP2);
  canvas.restore();
}

// TPLRect

void TPLRect::Draw(QPainter& canvas, QPoint po, TPLDrawType DrawType, bool) {
  if (Skipped(DrawType)) return;
  DrawFramed(canvas, Box(po), FPenWidth, BorderColor, Transparent ? std::nullopt : std::optional<TColor>(BackColor),
             Ellipse ? TPLShape::Ellipse : TPLShape::RoundRect, FRadio);
  if (DrawType == tdLab) FBorder = ScreenBox();
}

float TPLRect::Radio() const { return FOwner->FromTenthsOf(FRadio); }

void TPLRect::SetRadio(float value) { FRadio = FOwner->ToTenthsOf(value); }

// TPLData

float TPLData::Height() const { return FOwner->FromTenthsOf(FHeight); }

void TPLData::SetHeight(float value) { FHeight = FOwner->ToTenthsOf(value); }

QVariant TPLData::FieldValue() const {
  const TPLRecord* record = FOwner->Record();
  if (!record) throw TPLDataError("There is no record to print field '" + FieldName.toStdString() + "'");
  const std::optional<QVariant> value = record->Field(FieldName);
  if (!value) throw TPLDataError("Field '" + FieldName.toStdString() + "' not found");
  return *value;
}

// TPLSymbol

void TPLSymbol::Draw(QPainter& canvas, QPoint po, TPLDrawType DrawType, bool data) {
  if (Skipped(DrawType)) return;
  // A bound symbol prints only for a record whose field is true, and never without a record.
  if (Database && DrawType != tdLab && (!data || !FieldAsBoolean(FieldValue()))) return;
  TPLFontSpec spec;
  spec.Name = FontName;
  spec.Height = FHeight;
  spec.Bold = Bold;
  const TPLTextTool tool(spec);
  const QString text = QString(QChar(Caracter));
  tool.TextOut(canvas, po + FP1, taLeTo, Angle, text, Color,
               Transparent ? std::nullopt : std::optional<TColor>(BackColor));
  if (DrawType == tdLab) SetTurnedBorder(tool.Width(text), tool.CellHeight());
}

std::unique_ptr<TPLElement> NewElement(TPLEle kind, TPLLab& owner) {
  switch (kind) {
    case deLine:
      return std::make_unique<TPLLine>(owner);
    case deText:
      return std::make_unique<TPLText>(owner);
    case deBar:
      return std::make_unique<TPLBarCode>(owner);
    case deRect:
      return std::make_unique<TPLRect>(owner);
    case deSymbol:
      return std::make_unique<TPLSymbol>(owner);
    case dePoliText:
      return std::make_unique<TPLAddText>(owner);
    case deImage:
      return std::make_unique<TPLImage>(owner);
    case deParagraph:
      return std::make_unique<TPLParagraph>(owner);
    case dePoint:
      break;
  }
  return nullptr;
}

}  // namespace printworks
