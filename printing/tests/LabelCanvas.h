#pragma once
// What the label tests share: a white page of a label's size at a printer's resolution, mapped in tenths
// as the engine draws, the box its ink covers, and the engine's messages caught.

#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <cmath>
#include <functional>

#include "printing/PLDraw.h"
#include "printing/PLMessages.h"

namespace printworks::testing {

class LabelCanvas {
public:
  LabelCanvas(QSize tenths, int dpi)
      : fTenths(tenths),
        fImage(int(std::lround(tenths.width() * dpi / 254.0)), int(std::lround(tenths.height() * dpi / 254.0)),
               QImage::Format_RGB32) {
    fImage.fill(Qt::white);
    fImage.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    fImage.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
  }

  void Paint(const std::function<void(QPainter&)>& draw) {
    QPainter painter(&fImage);
    MapTenths(painter, fTenths, fImage.size());
    draw(painter);
  }

  // The box (in tenths) of every pixel that is not white; empty when the page is blank.
  QRectF Ink() const { return InkWhere([](QRgb c) { return c != qRgb(255, 255, 255); }); }
  // The same for pixels of one colour.
  QRectF InkOf(QColor color) const {
    return InkWhere([rgb = color.rgb()](QRgb c) { return (c & 0xFFFFFF) == (rgb & 0xFFFFFF); });
  }
  bool Blank() const { return Ink().isNull(); }
  QRgb PixelAt(QPointF tenths) const {
    return fImage.pixel(int(tenths.x() * fImage.width() / fTenths.width()),
                        int(tenths.y() * fImage.height() / fTenths.height()));
  }
  // The bands of rows holding ink, top to bottom, as (first, last) in tenths.
  std::vector<std::pair<double, double>> InkRows() const {
    std::vector<std::pair<double, double>> bands;
    int start = -1;
    for (int y = 0; y <= fImage.height(); ++y) {
      bool ink = false;
      for (int x = 0; y < fImage.height() && x < fImage.width() && !ink; ++x)
        ink = (fImage.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
      if (ink && start < 0) start = y;
      if (!ink && start >= 0) {
        bands.emplace_back(ToTenthsY(start), ToTenthsY(y));
        start = -1;
      }
    }
    return bands;
  }
  // One device pixel in tenths.
  double Pixel() const { return double(fTenths.width()) / fImage.width(); }
  const QImage& Image() const { return fImage; }

private:
  double ToTenthsY(int y) const { return double(y) * fTenths.height() / fImage.height(); }
  QRectF InkWhere(const std::function<bool(QRgb)>& ink) const {
    int left = fImage.width(), top = fImage.height(), right = -1, bottom = -1;
    for (int y = 0; y < fImage.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(fImage.constScanLine(y));
      for (int x = 0; x < fImage.width(); ++x) {
        if (!ink(line[x] | 0xFF000000)) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    if (right < 0) return QRectF();
    const double sx = double(fTenths.width()) / fImage.width(), sy = double(fTenths.height()) / fImage.height();
    return QRectF(QPointF(left * sx, top * sy), QPointF((right + 1) * sx, (bottom + 1) * sy));
  }

  QSize fTenths;
  QImage fImage;
};

// Writes a picture of one colour; false when it cannot.
inline bool WritePicture(const QString& file, QSize size, QColor color, const char* format = nullptr) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(color);
  return picture.save(file, format);
}

// Catches the engine's messages while it lives.
class MessageLog {
public:
  MessageLog() : fPrevious(SetMessageHandler([this](const QString& text) { fTexts << text; })) {}
  ~MessageLog() { SetMessageHandler(fPrevious); }
  const QStringList& Texts() const { return fTexts; }

private:
  QStringList fTexts;
  TPLMessageHandler fPrevious;
};

}  // namespace printworks::testing
