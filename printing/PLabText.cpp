// The text elements: single-line texts, compound texts and paragraphs.
#include <QtGui/QPainter>
#include <cmath>

#include "printing/PLDraw.h"
#include "printing/PLab.h"
#include "printing/PLabElements.h"

namespace printworks {

namespace {

TPLFontSpec FontOf(const TPLDataText& element) {
  TPLFontSpec spec;
  spec.Name = element.FontName;
  spec.Height = element.FHeight;
  spec.Bold = element.Bold;
  spec.Italic = element.Italic;
  spec.Underline = element.Underline;
  spec.Spacing = element.TextD;
  return spec;
}

std::optional<TColor> BackOf(const TPLElement& element) {
  return element.Transparent ? std::nullopt : std::optional<TColor>(element.BackColor);
}

}  // namespace

QString TPLDataText::DrawnText(TPLDrawType DrawType, bool data) {
  if (!Database || !data) return Text;
  // The design view shows which field the element prints.
  if (DrawType == tdLab) {
    Text = FieldName;
    return Text;
  }
  return FieldText();
}

void TPLText::Draw(QPainter& canvas, QPoint po, TPLDrawType DrawType, bool data) {
  if (Skipped(DrawType)) return;
  const QString text = DrawnText(DrawType, data);
  const TPLTextTool tool(FontOf(*this));
  tool.TextOut(canvas, po + FP1, Align, Angle, text, Color, BackOf(*this));
  if (DrawType == tdLab) SetTurnedBorder(tool.Width(text), tool.CellHeight());
}

void TPLAddText::Draw(QPainter& canvas, QPoint po, TPLDrawType DrawType, bool data) {
  if (Skipped(DrawType)) return;
  const QString text = Before + DrawnText(DrawType, data) + After;
  const TPLTextTool tool(FontOf(*this));
  tool.TextOut(canvas, po + FP1, Align, Angle, text, Color, BackOf(*this));
  if (DrawType == tdLab) SetTurnedBorder(tool.Width(text), tool.CellHeight());
}

void TPLParagraph::Draw(QPainter& canvas, QPoint po, TPLDrawType DrawType, bool data) {
  if (Skipped(DrawType)) return;
  const QString text = DrawnText(DrawType, data);
  const TPLTextTool tool(FontOf(*this));
  // Laid out unturned with P1 at the origin, then turned about P1 with the painter.
  const QPoint size = FP2 - FP1;
  const TRect frame = Rect(0, 0, size.x(), size.y()).Normalized();
  canvas.save();
  canvas.translate(po + FP1);
  if (Angle != 0) canvas.rotate(-Angle);
  if (!Transparent) canvas.fillRect(frame.ToQRectF(), ToQColor(BackColor));
  if (ShowBorder) DrawFramed(canvas, frame, FPenWidth, BorderColor, std::nullopt);
  if (Format == taJustify) {
    // Justified lines use the whole frame, unclipped.
    const auto width = [&tool](const QString& s) { return tool.Width(s); };
    for (const TPLJustifiedLine& line : JustifyLines(text, frame, FHeight, width)) {
      if (line.Drawn)
        tool.TextOut(canvas, QPointF(frame.Left, line.Top), Align, 0, line.Text, Color, std::nullopt, line.ExtraPerGap);
    }
  } else {
    // Half a millimetre inside the border's pen.
    const int inset = FPenWidth + 5;
    const QRectF inner = frame.ToQRectF().adjusted(inset, inset, -inset, -inset);
    const Qt::Alignment alignment = Format == tfRight    ? Qt::AlignRight
                                    : Format == tfCenter ? Qt::AlignHCenter
                                                         : Qt::AlignLeft;
    if (inner.isValid()) tool.DrawWrapped(canvas, inner, alignment, text, Color);
  }
  canvas.restore();
  if (DrawType == tdLab) {
    FBorder = TRect{};
    RotatedRect(FBorder, Angle, FOwner->ToScreenX(FP1.x()), FOwner->ToScreenY(FP1.y()),
                FOwner->ToScreenX(FP2.x()) - FOwner->ToScreenX(FP1.x()),
                FOwner->ToScreenY(FP2.y()) - FOwner->ToScreenY(FP1.y()));
  }
}

}  // namespace printworks
