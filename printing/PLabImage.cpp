// The picture element: a jpg, png or bmp file, or a picture field of the record being printed.
#include <QtGui/QPainter>
#include <cmath>

#include "printing/PLDraw.h"
#include "printing/PLMessages.h"
#include "printing/PLab.h"
#include "printing/PLabElements.h"

namespace printworks {

namespace {

// A field's picture; an empty field is no picture, a value that is none raises.
QImage PictureOf(const QVariant& value) {
  if (value.isNull()) return QImage();
  if (value.metaType().id() == QMetaType::QImage) return value.value<QImage>();
  const QByteArray bytes = value.toByteArray();
  if (bytes.isEmpty()) return QImage();
  QImage picture;
  if (!picture.loadFromData(bytes)) throw TPLDataError("The field holds no picture");
  return picture;
}

}  // namespace

TRect AspectBox(const TRect& box, QSize picture) {
  const TRect b = box.Normalized();
  if (picture.width() <= 0 || picture.height() <= 0 || b.Width() <= 0 || b.Height() <= 0) return b;
  // Relatively wider than the picture: as high as the box, narrowed equally on both sides.
  if (int64_t(b.Width()) * picture.height() > int64_t(picture.width()) * b.Height()) {
    const int w = int(std::lround(double(b.Height()) * picture.width() / picture.height()));
    const int inset = (b.Width() - w) / 2;
    return Rect(b.Left + inset, b.Top, b.Left + inset + w, b.Bottom);
  }
  const int h = int(std::lround(double(b.Width()) * picture.height() / picture.width()));
  const int inset = (b.Height() - h) / 2;
  return Rect(b.Left, b.Top + inset, b.Right, b.Top + inset + h);
}

void TPLImage::SetFileImage(const QString& value) {
  if (Database) return;
  FFileImage = value;
  QImage picture;
  // Formats Qt cannot read (emf, wmf) fail here and show the placeholder with the name.
  FValid = !value.isEmpty() && picture.load(value);
  FPic = FValid ? picture : QImage();
  if (!FValid) EngineMessage(QStringLiteral("Invalid filename: ") + value);
}

void TPLImage::Draw(QPainter& canvas, QPoint po, TPLDrawType DrawType, bool data) {
  if (Skipped(DrawType)) return;
  QString placeholder = QStringLiteral("Invalid filename: ") + FFileImage;
  if (Database && data) {
    if (DrawType == tdLab) {
      placeholder = FieldName;
      FValid = false;
    } else {
      FValid = true;
      // A record whose picture cannot be read prints none, never the previous record's.
      FPic = QImage();
      try {
        FPic = PictureOf(FieldValue());
      } catch (const TPLDataError&) {
        EngineMessage(QStringLiteral("Invalid Field Name "));
      }
    }
  }
  TRect box = Box(po).Normalized();
  if (ShowBorder) {
    DrawFramed(canvas, box, FPenWidth, BorderColor, std::nullopt);
    box = Rect(box.Left + FPenWidth, box.Top + FPenWidth, box.Right - FPenWidth, box.Bottom - FPenWidth);
  }
  if (FValid) {
    if (Aspect) box = AspectBox(box, FPic.size());
    if (!FPic.isNull()) {
      canvas.save();
      canvas.setRenderHint(QPainter::SmoothPixmapTransform);
      if (AutoSize)
        canvas.drawImage(QPointF(po + FP1), FPic);
      else
        canvas.drawImage(box.ToQRectF(), FPic);
      canvas.restore();
    }
  } else {
    DrawFramed(canvas, box, FPenWidth, BorderColor, std::nullopt);
    TPLFontSpec spec;
    spec.Height = 30;
    const TRect inner = Rect(box.Left + 15, box.Top + 15, box.Right - 15, box.Bottom - 15);
    if (inner.Width() > 0 && inner.Height() > 0)
      TPLTextTool(spec).DrawWrapped(canvas, inner.ToQRectF(), Qt::AlignLeft, placeholder, clRed);
  }
  if (DrawType == tdLab) {
    if (AutoSize && FValid && FOwner->ScreenMap().Ratio > 0) {
      const int x = FOwner->ToScreenX(FP1.x()), y = FOwner->ToScreenY(FP1.y());
      const int ratio = FOwner->ScreenMap().Ratio;
      FBorder = Rect(x, y, x + FPic.width() / ratio, y + FPic.height() / ratio);
    } else {
      FBorder = ScreenBox();
    }
  }
}

}  // namespace printworks
