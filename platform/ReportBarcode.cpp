#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include "platform/ReportInternal.h"

namespace platform::report_detail {

QImage EncodeBarcode(ReportBarcodeType type, const QString& text, ReportQrLevel level, int quietZone) {
  if (text.isEmpty()) return {};
  quietZone = std::clamp(quietZone, 0, 100);
  try {
    ZXing::BitMatrix matrix;
    if (type == ReportBarcodeType::QRCode) {
      // The writer's levels run 0-8: L, M, Q and H lie at 0, 4, 6 and 8.
      static constexpr int kLevels[] = {0, 4, 6, 8};
      ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
      writer.setMargin(0).setEccLevel(kLevels[int(level)]).setEncoding(ZXing::CharacterSet::UTF8);
      matrix = writer.encode(text.toStdWString(), 0, 0);
    } else {
      // Code 128 and Code 39 (in its full-ASCII form for lower case and signs) carry ASCII only.
      for (QChar c : text)
        if (c.unicode() > 127) return {};
      ZXing::MultiFormatWriter writer(type == ReportBarcodeType::Code39 ? ZXing::BarcodeFormat::Code39
                                                                        : ZXing::BarcodeFormat::Code128);
      writer.setMargin(0);
      matrix = writer.encode(text.toStdWString(), 0, 1);
    }
    const int w = matrix.width(), h = type == ReportBarcodeType::QRCode ? matrix.height() : 1;
    if (w <= 0 || h <= 0) return {};
    // A linear code's single row of modules is stretched to the bars' height: its quiet zone is at the sides only.
    const int qy = type == ReportBarcodeType::QRCode ? quietZone : 0;
    QImage image(w + 2 * quietZone, h + 2 * qy, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (matrix.get(x, y)) image.setPixel(x + quietZone, y + qy, 1);
    return image;
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace platform::report_detail
